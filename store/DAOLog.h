#pragma once

#include <QString>

#include <iosfwd>
#include <sstream>

class QSqlError;
class QSqlQuery;

// The one writer of the data-access layer's reports: statement reports and tag lines go to
// standard output, one flushed line each, a QString as its UTF-8 bytes. Tests swap the
// stream with a Capture. GUI thread only, like the data-access classes themselves.
class DAOLog
{
public:
    // Writes text and a line end, then flushes.
    static void line(const QString& text);

    // The three lines of a failed statement: lastQuery(), the database's error text and
    // the driver's error text (an empty text gives an empty line).
    static void statementReport(const QSqlQuery& query);

    // The error of the last statement reported (an empty error before any), so the window that
    // shows the failure can name its cause. clearLastFailure forgets it.
    static QSqlError lastFailure();
    static void clearLastFailure();

    // The same three pieces as one text, each followed by "\n" (the upgrade chain's error text).
    static QString statementErrorText(const QSqlQuery& query);

    // Routes every report into a buffer while it lives; the previous stream comes back after.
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
    static std::ostream*& target();
};
