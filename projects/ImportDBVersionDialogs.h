#pragma once

#include <QString>

#include "store/DbVersionDialogs.h"

class QWidget;

// The boxes of the version check of a file opened for import, parented to `parent`: an
// unreadable version, the upgrade question, a failed copy or upgrade, a copy that does not
// open (titled `title`), and, when `reportNewer`, the refusal of a newer file.
class ImportDBVersionDialogs : public DbVersionDialogs {
public:
    ImportDBVersionDialogs(QWidget* parent, const QString& title, bool reportNewer)
        : parent_(parent), title_(title), reportNewer_(reportNewer) {}

    void versionUnreadable() override;
    bool askUpgrade(const QString& version) override;
    void backupFailed(const QString& backupName) override;
    void copyNotOpened(const QString& error) override;
    void upgradeFailed(const QString& details) override;
    void newerRefused(const QString& version) override;

private:
    QWidget* parent_;
    QString title_;
    bool reportNewer_;
};
