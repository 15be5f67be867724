#pragma once

#include <QString>
#include <QtGlobal>

class OgreViewerPresets;
class QSqlDatabase;

// Named viewer presets. These operations log nothing: the report goes
// into errorText, which the presets dialog shows.
class DAOViewerPresets
{
public:
    // Appends to errorText on failure; the record, name and description keep their values.
    static int Load(QSqlDatabase* db, qulonglong key, OgreViewerPresets& presets, QString& name,
                    QString& description, QString& errorText);
    // Replaces errorText on failure.
    static int Save_Insert(QSqlDatabase* db, const OgreViewerPresets& presets, const QString& name,
                           const QString& description, qint64& newKey, QString& errorText);
};
