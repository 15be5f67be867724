/*
 * Reads and writes single rows of the viewerpresets table, one row being a named set of viewer
 * step sizes. Loading looks a row up by its primary key and hands back the step sizes, the name
 * and the description through reference parameters; saving always inserts a new row and returns
 * its key, which can later be passed to the load. Both return 0 on success and -1 on failure, and
 * keep no state between calls.
 */
#include "store/DAOViewerPresets.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "store/OgreViewerPresets.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

// Looks up one row by PK. A key that matches nothing is a failure too, with its own message, so a
// return of 0 means that a row was really read.
int DAOViewerPresets::Load(QSqlDatabase* db, qulonglong key, OgreViewerPresets& presets, QString& name,
                           QString& description, QString& errorText)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT Zoom_inc, Translate_inc, Rotate_inc, Scale_inc, moveJob_Scale_Inc, "
                             "moveJob_Translate_Inc, moveJob_Rotate_Inc, moveJob_GRotate_Inc, moveJob_GTranslate_Inc, "
                             "moveJob_GScale_Inc, Name, Description, Strafing_inc FROM viewerpresets  where PK = :pk"));
    q.bindValue(QStringLiteral(":pk"), DAOKey::bind(static_cast<qlonglong>(key)));
    if (!q.exec()) {
        errorText += QStringLiteral("Error");
        return -1;
    }
    if (!q.next()) {
        errorText += QStringLiteral("Error no record \n") + DAOLog::statementErrorText(q);
        return -1;
    }
    OgreViewerPresets read;
    read.ZoomIncrement = q.value(0).toDouble();
    read.TranslateIncrement = q.value(1).toDouble();
    read.RotateIncrement = q.value(2).toDouble();
    read.ScaleIncrement = q.value(3).toDouble();
    read.MouseScaleIncrement = q.value(4).toDouble();
    read.MouseTranslateIncrement = q.value(5).toDouble();
    read.MouseRotateIncrement = q.value(6).toDouble();
    read.GizmoRotateIncrement = q.value(7).toDouble();
    read.GizmoTranslateIncrement = q.value(8).toDouble();
    read.GizmoScaleIncrement = q.value(9).toDouble();
    // Indexes follow the SELECT list, not the order of these lines: Strafing_inc is selected last,
    // after Name (10) and Description (11), hence 12. A column added in the middle of the SELECT
    // would shift all later indexes.
    read.StrafingIncrement = q.value(12).toDouble();
    name = q.value(10).toString();
    description = q.value(11).toString();
    presets = read;
    return 0;
}

int DAOViewerPresets::Save_Insert(QSqlDatabase* db, const OgreViewerPresets& p, const QString& name,
                                  const QString& description, qint64& newKey, QString& errorText)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral(
        "INSERT INTO viewerpresets(Zoom_inc, Strafing_inc, Translate_inc, Rotate_inc, Scale_inc, moveJob_Scale_Inc, "
        "moveJob_Translate_Inc, moveJob_Rotate_Inc, moveJob_GRotate_Inc, moveJob_GTranslate_Inc, moveJob_GScale_Inc, "
        "Name, Description) VALUES (:Zoom_inc, :Strafing_inc, :Translate_inc, :Rotate_inc, :Scale_inc, "
        ":moveJob_Scale_Inc, :moveJob_Translate_Inc, :moveJob_Rotate_Inc, :moveJob_GRotate_Inc, "
        ":moveJob_GTranslate_Inc, :moveJob_GScale_Inc, :name, :description)"));
    q.bindValue(QStringLiteral(":Zoom_inc"), p.ZoomIncrement);
    q.bindValue(QStringLiteral(":Strafing_inc"), p.StrafingIncrement);
    q.bindValue(QStringLiteral(":Translate_inc"), p.TranslateIncrement);
    q.bindValue(QStringLiteral(":Rotate_inc"), p.RotateIncrement);
    q.bindValue(QStringLiteral(":Scale_inc"), p.ScaleIncrement);
    q.bindValue(QStringLiteral(":moveJob_Scale_Inc"), p.MouseScaleIncrement);
    q.bindValue(QStringLiteral(":moveJob_Translate_Inc"), p.MouseTranslateIncrement);
    q.bindValue(QStringLiteral(":moveJob_Rotate_Inc"), p.MouseRotateIncrement);
    q.bindValue(QStringLiteral(":moveJob_GRotate_Inc"), p.GizmoRotateIncrement);
    q.bindValue(QStringLiteral(":moveJob_GTranslate_Inc"), p.GizmoTranslateIncrement);
    q.bindValue(QStringLiteral(":moveJob_GScale_Inc"), p.GizmoScaleIncrement);
    q.bindValue(QStringLiteral(":name"), name);
    q.bindValue(QStringLiteral(":description"), description);
    if (!q.exec()) {
        errorText = QStringLiteral("Error \n") + DAOLog::statementErrorText(q);
        return -1;
    }
    // The key is read while this insert is still the latest one on the connection. On the failure
    // path newKey is not touched.
    newKey = q.lastInsertId().toLongLong();
    return 0;
}
