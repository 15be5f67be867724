#pragma once

#include <functional>

class QDateTime;
class QString;

// Creation dates: "dd.MM.yyyy hh:mm:ss.zzz", always UTC in the file, local time on screen.
class DAODate
{
public:
    static QString format();
    // The moment converted to UTC, as stored.
    static QString toStored(const QDateTime& moment);
    static QString nowStored();
    // The current moment in UTC, from the clock set below or the system's.
    static QDateTime nowUtc();
    // Replaces the system clock (tests); an empty function restores it. Not thread-safe.
    static void setClock(std::function<QDateTime()> clock);
    // A stored UTC text as local time in the same format; a text that does not parse
    // gives the empty text.
    static QString storedToLocal(const QString& stored);
};
