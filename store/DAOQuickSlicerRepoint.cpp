/*
 * Moves what refers to one quick profile key over to another by running a fixed table of
 * statements, the updates first and then the deletes of the old key's dependent rows. The
 * quickslicerprofile row itself is not touched. The first statement that fails ends the run with
 * -1, leaving the earlier changes for the caller's transaction to roll back.
 */
#include "store/DAOQuickSlicer.h"

#include <QSqlQuery>

#include "store/DAOKey.h"
#include "store/DAOLog.h"

namespace {

struct RepointStatement {
    const char* text;
    // False for the DELETE statements, whose text has no :newKey placeholder, so the loop must not
    // bind one.
    bool takesNewKey;
};

// Fixed statements only; both keys are bound.
const RepointStatement repointStatements[] = {
    {"UPDATE mapslicerprojectquickslicerprofile SET FK_quickslicerprofile = :newKey "
     "WHERE FK_quickslicerprofile = :oldKey",
     true},
    {"UPDATE projectmapslicerconftomeshinstances SET FK_quickslicerconf = :newKey "
     "WHERE FK_quickslicerconf = :oldKey",
     true},
    {"UPDATE mapquickslicertostats SET FK_quickslicerprofile = :newKey WHERE FK_quickslicerprofile = :oldKey",
     true},
    {"UPDATE adaptativesliceprofilerange SET FK_quicksliceprofile = :newKey WHERE FK_quicksliceprofile = :oldKey",
     true},
    {"UPDATE adaptativesliceprofile SET PK_firstlayer_quickprofile = :newKey "
     "WHERE PK_firstlayer_quickprofile = :oldKey",
     true},
    {"UPDATE defaultprofile SET FK_tablename = :newKey WHERE name = 'QuickSlice_DefaultPrinter' "
     "AND tablename = 'QuickProfileTable' AND FK_tablename = :oldKey",
     true},
    {"DELETE FROM mapQuickSlicerToSlicer WHERE fk_quickslicerprofile = :oldKey", false},
    {"DELETE FROM quickslicerfirstlayer WHERE PK_quickslicerprofile = :oldKey", false},
    {"DELETE FROM quickslicerprintermodeconf WHERE FK_quickslicerprofile = :oldKey", false},
};

}  // namespace

int DAOQuickSlicer::RepointProfile(QSqlDatabase db, qlonglong oldKey, qlonglong newKey)
{
    for (const RepointStatement& s : repointStatements) {
        QSqlQuery query(db);
        query.prepare(QString::fromLatin1(s.text));
        query.bindValue(QStringLiteral(":oldKey"), DAOKey::bind(oldKey));
        if (s.takesNewKey)
            query.bindValue(QStringLiteral(":newKey"), DAOKey::bind(newKey));
        // An UPDATE or DELETE that matches no row still succeeds: 0 tells that each statement ran,
        // not that rows changed.
        if (!query.exec()) {
            DAOLog::statementReport(query);
            DAOLog::line(QStringLiteral("RepointProfile") + QStringLiteral(" Error"), LogLevel::Error);
            return -1;
        }
    }
    return 0;
}
