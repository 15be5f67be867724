#include "store/DAODate.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace {

std::function<QDateTime()>& dateClock()
{
    static std::function<QDateTime()> c;
    return c;
}

} // namespace

QString DAODate::format()
{
    return QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz");
}

QString DAODate::toStored(const QDateTime& moment)
{
    return moment.toUTC().toString(format());
}

QDateTime DAODate::nowUtc()
{
    return dateClock() ? dateClock()().toUTC() : QDateTime::currentDateTimeUtc();
}

void DAODate::setClock(std::function<QDateTime()> c)
{
    dateClock() = std::move(c);
}

QString DAODate::nowStored()
{
    return nowUtc().toString(format());
}

QString DAODate::storedToLocal(const QString& stored)
{
    // date and time read apart and joined as UTC: read as local time first, a UTC instant
    // whose digits fall into a local clock gap would not exist
    const QStringList parts = stored.split(QLatin1Char(' '));
    if (parts.size() != 2)
        return QString();
    const QDate date = QDate::fromString(parts[0], QStringLiteral("dd.MM.yyyy"));
    const QTime time = QTime::fromString(parts[1], QStringLiteral("hh:mm:ss.zzz"));
    if (!date.isValid() || !time.isValid())
        return QString();
    return QDateTime(date, time, Qt::UTC).toLocalTime().toString(format());
}
