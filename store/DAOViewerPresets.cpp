#include "store/DAOViewerPresets.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "viewer/tools/OgreViewerPresets.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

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
    read.zoomStep = q.value(0).toDouble();
    read.translateStep = q.value(1).toDouble();
    read.rotateStep = q.value(2).toDouble();
    read.scaleStep = q.value(3).toDouble();
    read.mouseScaleStep = q.value(4).toDouble();
    read.mouseTranslateStep = q.value(5).toDouble();
    read.mouseRotateStep = q.value(6).toDouble();
    read.gizmoRotateStep = q.value(7).toDouble();
    read.gizmoTranslateStep = q.value(8).toDouble();
    read.gizmoScaleStep = q.value(9).toDouble();
    read.strafingStep = q.value(12).toDouble();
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
    q.bindValue(QStringLiteral(":Zoom_inc"), p.zoomStep);
    q.bindValue(QStringLiteral(":Strafing_inc"), p.strafingStep);
    q.bindValue(QStringLiteral(":Translate_inc"), p.translateStep);
    q.bindValue(QStringLiteral(":Rotate_inc"), p.rotateStep);
    q.bindValue(QStringLiteral(":Scale_inc"), p.scaleStep);
    q.bindValue(QStringLiteral(":moveJob_Scale_Inc"), p.mouseScaleStep);
    q.bindValue(QStringLiteral(":moveJob_Translate_Inc"), p.mouseTranslateStep);
    q.bindValue(QStringLiteral(":moveJob_Rotate_Inc"), p.mouseRotateStep);
    q.bindValue(QStringLiteral(":moveJob_GRotate_Inc"), p.gizmoRotateStep);
    q.bindValue(QStringLiteral(":moveJob_GTranslate_Inc"), p.gizmoTranslateStep);
    q.bindValue(QStringLiteral(":moveJob_GScale_Inc"), p.gizmoScaleStep);
    q.bindValue(QStringLiteral(":name"), name);
    q.bindValue(QStringLiteral(":description"), description);
    if (!q.exec()) {
        errorText = QStringLiteral("Error \n") + DAOLog::statementErrorText(q);
        return -1;
    }
    newKey = q.lastInsertId().toLongLong();
    return 0;
}
