#pragma once

#include <functional>
// A whole quick profile stored as the quick dialog saves one (every section, the first-layer
// row and the links), from a dialog whose form is filled as at its first opening.

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QString>

#include "dialogs/QuickSliceDialog.h"
#include "tests/dialogs/QuickSliceTestTools.h"
#include "ui_quickSlice.h"

struct StoredQuickProfile {
    qulonglong key = 0;  // 0: nothing stored
    QString sha1;        // what the profile row holds
};

// A quick dialog on `db` without a viewer and without a default profile.
inline void prepareQuickProfileDialog(QuickSliceDialog& dialog, QSqlDatabase& db)
{
    dialog.db = &db;
    dialog.createWindow(nullptr);
    dialog.createDialogs();
    dialog.SetCore(true);
}

// Stores the profile under `printerConf` and commits it; an open transaction of the caller is
// left to the caller.
inline StoredQuickProfile storeQuickProfile(QSqlDatabase& db, const QString& name, const QString& description,
                                            qulonglong printerConf,
                                            const std::function<void(QuickSliceDialog&)>& tweak = nullptr)
{
    QuickSliceDialog dialog(nullptr, Qt::WindowFlags());
    prepareQuickProfileDialog(dialog, db);
    fillAsFirstOpening(dialog);
    // every optional section on, so that each one is stored
    Ui_quickSlice* ui = dialog.globalEntry.ui;
    ui->Skirt->setChecked(true);
    ui->Brim->setChecked(true);
    ui->Raft->setChecked(true);
    if (tweak)
        tweak(dialog);
    StoredQuickProfile stored;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const bool own = db.transaction();
    if (dialog.SaveProfile_Insert(db, name, description, printerConf, stored.key, hash) != 0) {
        if (own)
            db.rollback();
        stored.key = 0;
    } else {
        if (own)
            db.commit();
        stored.sha1 = QString::fromLatin1(hash.result().toHex());
    }
    dialog.setModified(false);  // no save question when it goes
    return stored;
}

// Profile_Load of `key` into a fresh dialog; `digest` is the checksum the load computed.
inline int loadQuickProfile(QSqlDatabase& db, qulonglong key, QString& digest)
{
    QuickSliceDialog dialog(nullptr, Qt::WindowFlags());
    prepareQuickProfileDialog(dialog, db);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const int r = dialog.Profile_Load(db, key, hash, true);
    digest = QString::fromLatin1(hash.result().toHex());
    dialog.setModified(false);
    return r;
}
