#pragma once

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
    // A stored UTC text as local time in the same format; a text that does not parse
    // gives the empty text.
    static QString storedToLocal(const QString& stored);
};
