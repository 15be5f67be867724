#pragma once
// A whole detailed profile stored as the detailed dialog saves one (the profile row, its
// printer mode, one range of every section, the default extruder), from a fresh dialog.

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QString>
#include <QTableWidget>
#include <QWidget>

#include "dialogs/SliceDialog.h"
#include "store/DAODetailedSlicer.h"
#include "ui_slice.h"

// Stores the profile under `printerConf` and commits it; the key, or 0 when nothing was stored.
inline qulonglong storeDetailedProfile(QSqlDatabase& db, const QString& name, const QString& description,
                                       qulonglong printerConf)
{
    QWidget owner;
    qulonglong key = 0;
    {
        SliceDialog dialog;
        dialog.database = &db;
        dialog.createWindow(&owner);
        dialog.createDialogs();
        // the form's one row with its layer count, passed into its range
        dialog.form.ui.layerWidget->setItem(0, 3, new QTableWidgetItem(QStringLiteral("10000")));
        dialog.storeAllLayerRanges();
        DAODetailedProfileData record;
        record.Name = name;
        record.Description = description;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        const bool own = db.transaction();
        if (dialog.SaveProfile_Insert(db, record, printerConf, key, hash) != 0) {
            if (own)
                db.rollback();
            key = 0;
        } else if (own) {
            db.commit();
        }
        dialog.setModified(false);  // no save question when it goes
    }
    return key;
}
