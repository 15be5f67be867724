#include "store/forms/WriteTransaction.h"


#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>

#include "geometry/Log.h"
#include "store/DAOLog.h"
#include "store/DAOSchema.h"

namespace {

// The cause the last step box named, for the box of the write it belonged to.
QString& lastStepCause()
{
    static QString cause;
    return cause;
}

// The writes begun and not yet gone: a step that fails inside one is told in the write's box.
int& openWrites()
{
    static int count = 0;
    return count;
}

// A step failed inside the open write and its box is still to be shown.
bool& stepUntold()
{
    static bool untold = false;
    return untold;
}

}  // namespace

WriteTransaction::WriteTransaction(QSqlDatabase& db, QWidget* parent, const QString& title, const QString& what)
    : db_(db), parent_(parent), title_(title), what_(what)
{
    QString cause;
    const DAOSchema::WriteStart start = DAOSchema::beginWrite(db_, &cause);
    if (start == DAOSchema::WriteStart::Failed) {
        showFailure(parent_, title_, what_, cause);
        return;
    }
    started_ = true;
    own_ = start == DAOSchema::WriteStart::Own;
    open_ = own_;
    DAOLog::clearLastFailure();
    lastStepCause().clear();
    stepUntold() = false;
    ++openWrites();
}

WriteTransaction::~WriteTransaction()
{
    if (open_)
        db_.rollback();
    if (!started_)
        return;
    --openWrites();
    // a failed step whose write never said so is said now, once
    if (stepUntold())
        showFailure();
}

bool WriteTransaction::commit()
{
    if (!started_)
        return false;
    if (!open_)
        return true;
    open_ = false;
    if (db_.commit())
        return true;
    const QSqlError error = db_.lastError();
    SLOG_ERROR(Store) << "WriteTransaction" << " : commit failed: " << error.text().toStdString() << ", rolled back";
    db_.rollback();
    showFailure(parent_, title_, what_, DAOSchema::failureCause(error, db_));
    return false;
}

void WriteTransaction::rollback()
{
    if (open_)
        db_.rollback();
    open_ = false;
}

void WriteTransaction::showFailure(const QString& cause) const
{
    stepUntold() = false;
    QString words = cause.isEmpty() ? lastStepCause() : cause;
    if (words.isEmpty()) {
        QSqlError last = DAOLog::lastFailure();
        if (last.type() == QSqlError::NoError)
            last = DAOSchema::connectionError(db_);
        words = last.type() != QSqlError::NoError ? DAOSchema::failureCause(last, db_)
                                                  : QStringLiteral("the database refused the change");
    }
    showFailure(parent_, title_, what_, words);
}

QString WriteTransaction::failureText(const QString& what, const QString& cause)
{
    return what + QStringLiteral(": ") + cause + QLatin1Char('.');
}

void WriteTransaction::showFailure(QWidget* parent, const QString& title, const QString& what, const QString& cause)
{
    QMessageBox::critical(parent, title, failureText(what, cause), QMessageBox::Ok);
}

int WriteTransaction::showStepFailure(QWidget* parent, const QString& title, const QString& step,
                                      const QSqlDatabase& db, int code)
{
    const QSqlError error = DAOSchema::connectionError(db);
    if (error.type() != QSqlError::NoError)
        lastStepCause() = DAOSchema::failureCause(error, db);
    // inside a write, the write's own box says it in the user's words: one box, not two
    if (openWrites() > 0) {
        SLOG_ERROR(Store) << step.toStdString() << " : "
                          << (lastStepCause().isEmpty() ? std::string("failed") : lastStepCause().toStdString())
                          << ", told in the write's box";
        stepUntold() = true;
        return code;
    }
    if (error.type() == QSqlError::NoError) {
        QMessageBox::critical(parent, title, step, QMessageBox::Ok);
        return code;
    }
    showFailure(parent, title, step, lastStepCause());
    return code;
}
