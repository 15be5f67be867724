#pragma once

#include "store/DbVersionDialogs.h"

class QSqlDatabase;
class QWidget;

// The main window's boxes and debug-log milestones for the start-up check of the
// database's schema version. Boxes are modal, parented to `parent`, with the single button
// OK; the question has Yes and No and no default button. Given the connection, a version
// that cannot be read is first explained by the file itself: locked, damaged or no
// database at all; such a file is neither offered an upgrade nor called unsupported. A file
// the check refuses (that cause, or a version this product does not support) gets no box
// here: refusal() holds the text, which the main window shows with what the user can do.
class SlicerMainDbDialogs : public DbVersionDialogs {
public:
    explicit SlicerMainDbDialogs(QWidget* parent, QSqlDatabase* db = nullptr) : parent_(parent), db_(db) {}

    void versionUnreadable() override;
    bool askUpgrade(const QString& version) override;
    void backupFailed(const QString& backupName) override;
    void upgradeFailed(const QString& details) override;
    void notSupported(const QString& version) override;

    // Why the file was refused (the cause or the unsupported version); empty when it was not.
    QString refusal() const { return refusal_; }
    QString refusalTitle() const { return refusalTitle_; }
    // The refused file holds nothing of this product (empty, not a database, another
    // program's): a fresh copy of the seed may take its place.
    bool replaceable() const { return replaceable_; }

    // After the check: a usable file whose folder or file cannot be written gets a warning,
    // since nothing of the session could be saved.
    void warnIfNotWritable();

    // Why the open connection cannot be read (locked, damaged, not a database, ...); empty
    // when it reads. `notADatabase`, when given, says whether it is no database at all.
    static QString unreadableCause(QSqlDatabase& db, bool* notADatabase = nullptr);
    // Why a readable file without a version is not this product's database (empty, or
    // without the version table); empty when it has the table.
    static QString foreignCause(QSqlDatabase& db);

private:
    QWidget* parent_;
    QSqlDatabase* db_;
    bool unusable_ = false;
    bool replaceable_ = false;
    QString refusal_;
    QString refusalTitle_;
};
