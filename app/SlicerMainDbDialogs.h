#pragma once

#include "store/DbVersionDialogs.h"

class QSqlDatabase;
class QWidget;

// The main window's boxes and debug-log milestones for the start-up check of the
// database's schema version. Boxes are modal, parented to `parent`, with the single button
// OK; the question has Yes and No and no default button. Given the connection, a version
// that cannot be read is first explained by the file itself: locked, damaged or no
// database at all; such a file is neither offered an upgrade nor called unsupported.
class SlicerMainDbDialogs : public DbVersionDialogs {
public:
    explicit SlicerMainDbDialogs(QWidget* parent, QSqlDatabase* db = nullptr) : parent_(parent), db_(db) {}

    void versionUnreadable() override;
    bool askUpgrade(const QString& version) override;
    void backupFailed(const QString& backupName) override;
    void upgradeFailed(const QString& details) override;
    void notSupported(const QString& version) override;

    // After the check: a usable file whose folder or file cannot be written gets a warning,
    // since nothing of the session could be saved.
    void warnIfNotWritable();

    // Why the open connection cannot be read (locked, damaged, not a database, ...); empty
    // when it reads.
    static QString unreadableCause(QSqlDatabase& db);

private:
    QWidget* parent_;
    QSqlDatabase* db_;
    bool unusable_ = false;
};
