#pragma once

#include <QString>
#include <QtGlobal>

class QSqlDatabase;

// Shared by the two template saves (the detailed one in the core, the quick one beside
// the forms).
namespace DAOInfillTemplates {

// "AdInfill_" + i: the name of template i's configuration and extruder.
inline QString templateName(int i)
{
    return QStringLiteral("AdInfill_") + QString::number(i);
}

// One mapinfilltemplateconf row; on failure the tag line and the statement report, -1.
int insertTemplateRow(QSqlDatabase* db, qlonglong templateKey, qlonglong owner, qlonglong gcodeKey);

} // namespace DAOInfillTemplates
