#pragma once

#include <QVariant>

// Binding of row keys. Keys are bound signed: an unsigned -1 would reach SQLite as text,
// be stored as a real and read back as INT64_MIN, while -1 means "no row" in memory.
class DAOKey
{
public:
    static QVariant bind(qlonglong key) { return QVariant(key); }
    // An absent master stored as NULL; it reads back with toLongLong() as 0.
    static QVariant absent() { return QVariant(QVariant::LongLong); }
};
