#include "store/DAODate.h"

#include <QDateTime>
#include <QString>

QString DAODate::format()
{
    return QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz");
}

QString DAODate::toStored(const QDateTime& moment)
{
    return moment.toUTC().toString(format());
}

QString DAODate::nowStored()
{
    return QDateTime::currentDateTimeUtc().toString(format());
}

QString DAODate::storedToLocal(const QString& stored)
{
    QDateTime moment = QDateTime::fromString(stored, format());
    if (!moment.isValid())
        return QString();
    moment.setTimeSpec(Qt::UTC);
    return moment.toLocalTime().toString(format());
}
