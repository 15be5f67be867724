#include "store/DAOLog.h"

#include <QSqlError>
#include <QSqlQuery>

#include <ostream>

#include "geometry/Log.h"

std::ostream*& DAOLog::target()
{
    static std::ostream* stream = nullptr;
    return stream;
}

void DAOLog::line(const QString& text)
{
    if (std::ostream* out = target()) {
        *out << text.toUtf8().constData() << '\n';
        out->flush();
        return;
    }
    SLOG_DEBUG(Store) << text.toUtf8().constData();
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

void DAOLog::statementReport(const QSqlQuery& query)
{
    lastReportedError() = query.lastError();
    if (target() != nullptr) {
        line(query.lastQuery());
        line(query.lastError().databaseText());
        line(query.lastError().driverText());
        return;
    }
    SLOG_ERROR(Store) << query.lastQuery().toUtf8().constData() << '\n'
                      << query.lastError().databaseText().toUtf8().constData() << '\n'
                      << query.lastError().driverText().toUtf8().constData();
}

QString DAOLog::statementErrorText(const QSqlQuery& query)
{
    return query.lastQuery() + QLatin1Char('\n') + query.lastError().databaseText()
           + QLatin1Char('\n') + query.lastError().driverText() + QLatin1Char('\n');
}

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
