#pragma once

#include <QString>

class QSqlDatabase;
class QWidget;

// One write of a window: its own transaction, or the one the connection already has open
// (whose opener commits). A write that cannot begin shows one critical box titled `title`
// saying `what` and the cause in words ("the database is locked by another program", ...),
// and must not run. An own transaction neither committed nor rolled back is rolled back when
// the object goes. GUI thread only.
class WriteTransaction {
public:
    WriteTransaction(QSqlDatabase& db, QWidget* parent, const QString& title, const QString& what);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool started() const { return started_; }
    bool own() const { return own_; }

    // Commits an own transaction; a joined one is left to its opener. A refused commit is
    // rolled back and shown with its cause; false then.
    bool commit();
    void rollback();

    // The box of a step that failed inside the write, naming the cause of the last statement
    // the data-access layer reported (or `cause` when given).
    void showFailure(const QString& cause = QString()) const;

    // The box text: "<what>: <cause>."
    static QString failureText(const QString& what, const QString& cause);
    static void showFailure(QWidget* parent, const QString& title, const QString& what, const QString& cause);

    // The box of one step of a window's read that returned `code`: under `title`, the step's
    // own name and the cause of the statement that failed on `db` in words ("<step>: the
    // disk is full."), or the name alone when no statement failed (a row that is not there).
    // Inside a write no box is shown: the cause is kept for the write's box ("<what>: the
    // disk is full."), which the write shows at the latest when it goes. Returns code.
    static int showStepFailure(QWidget* parent, const QString& title, const QString& step, const QSqlDatabase& db,
                               int code);

private:
    QSqlDatabase& db_;
    QWidget* parent_;
    QString title_;
    QString what_;
    bool started_ = false;
    bool own_ = false;
    bool open_ = false;
};
