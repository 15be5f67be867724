#pragma once

#include <QString>

#include <iosfwd>
#include <sstream>

#include "geometry/Log.h"

class QSqlError;
class QSqlQuery;

// The one writer of the data-access layer's reports: statement reports and tag lines go to
// the log (category Store), a QString as its UTF-8 bytes; tag lines at the level their
// caller gives (debug by default), the report of a failed statement at error level. Tests
// swap in a Capture, which takes every report instead. GUI thread only, like the
// data-access classes themselves.
class DAOLog
{
public:
    // One line of text, a tag line at debug level unless `level` says otherwise.
    static void line(const QString& text, LogLevel level = LogLevel::Debug);

    // The three lines of a failed statement, as one entry (error unless `level` says
    // otherwise): lastQuery(), the database's error text and the driver's error text (an
    // empty text gives an empty line).
    static void statementReport(const QSqlQuery& query, LogLevel level = LogLevel::Error);

    // The error of the last statement reported (an empty error before any), so the window that
    // shows the failure can name its cause. clearLastFailure forgets it.
    static QSqlError lastFailure();
    static void clearLastFailure();

    // The same three pieces as one text, each followed by "\n" (the upgrade chain's error text).
    static QString statementErrorText(const QSqlQuery& query);

    // Routes every report into a buffer, line by line, while it lives (none reaches the
    // log); what was there before comes back after.
    class Capture
    {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        QString text() const;

    private:
        std::ostringstream buffer;
        std::ostream* previous;
    };

private:
    static std::ostream*& target(); // the capture's buffer, null for the log
};
