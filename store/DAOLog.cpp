/*
 * Sends report text either to a stream installed by a Capture or to the log. One static pointer
 * makes that choice, with null meaning the log. A second static keeps the error of the last
 * reported statement for lastFailure.
 */
#include "store/DAOLog.h"

#include <QSqlError>
#include <QSqlQuery>

#include <ostream>

std::ostream*& DAOLog::target()
{
    static std::ostream* stream = nullptr;
    return stream;
}

void DAOLog::line(const QString& text, LogLevel level)
{
    if (std::ostream* out = target()) {
        *out << text.toUtf8().constData() << '\n';
        out->flush();
        return;
    }
    if (logging::enabled(level, LogCategory::Store))
        logging::write(level, LogCategory::Store, text.toUtf8().constData());
}

namespace {

QSqlError& lastReportedError()
{
    static QSqlError error;
    return error;
}

}  // namespace

QSqlError DAOLog::lastFailure()
{
    return lastReportedError();
}

void DAOLog::clearLastFailure()
{
    lastReportedError() = QSqlError();
}

void DAOLog::statementReport(const QSqlQuery& query, LogLevel level)
{
    // Recorded before the routing and level checks, so lastFailure works even when the report is
    // captured or its level is switched off.
    lastReportedError() = query.lastError();
    if (target() != nullptr) {
        line(query.lastQuery());
        line(query.lastError().databaseText());
        line(query.lastError().driverText());
        return;
    }
    if (!logging::enabled(level, LogCategory::Store))
        return;
    logging::write(level, LogCategory::Store,
                   query.lastQuery().toStdString() + '\n' + query.lastError().databaseText().toStdString() + '\n'
                       + query.lastError().driverText().toStdString());
}

QString DAOLog::statementErrorText(const QSqlQuery& query)
{
    return query.lastQuery() + QLatin1Char('\n') + query.lastError().databaseText()
           + QLatin1Char('\n') + query.lastError().driverText() + QLatin1Char('\n');
}

// The old target is saved in the initializer, before the body replaces it. Nested captures must
// therefore end in reverse order of creation, or a target would point at a destroyed buffer.
DAOLog::Capture::Capture() : previous(target())
{
    target() = &buffer;
}

DAOLog::Capture::~Capture()
{
    target() = previous;
}

QString DAOLog::Capture::text() const
{
    return QString::fromUtf8(buffer.str().c_str());
}
