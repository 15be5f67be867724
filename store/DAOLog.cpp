#include "store/DAOLog.h"

#include <QSqlError>
#include <QSqlQuery>

#include <iostream>

std::ostream*& DAOLog::target()
{
    static std::ostream* stream = &std::cout;
    return stream;
}

void DAOLog::line(const QString& text)
{
    std::ostream& out = *target();
    out << text.toUtf8().constData() << '\n';
    out.flush();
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
    line(query.lastQuery());
    line(query.lastError().databaseText());
    line(query.lastError().driverText());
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
