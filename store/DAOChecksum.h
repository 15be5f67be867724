#pragma once

#include <QtGlobal>

class QCryptographicHash;
class QString;

// Text forms in which a stored record enters a profile checksum: each value as the UTF-8
// bytes of its text, with nothing between values. A null hash adds nothing.
class DAOChecksum
{
public:
    static void addText(QCryptographicHash* hash, const QString& text); // "" adds nothing
    static void addInt(QCryptographicHash* hash, int value);            // "-3"
    static void addUInt(QCryptographicHash* hash, uint value);          // "7"
    static void addFlag(QCryptographicHash* hash, bool value);          // "1" or "0"
    // Keys as the unsigned digits of their 64 bits: -1 adds "18446744073709551615".
    static void addKey(QCryptographicHash* hash, qlonglong key);
    // General format, six significant digits: 1234567 adds "1.23457e+06", 1e-7 "1e-07".
    static void addDouble(QCryptographicHash* hash, double value);

    static QString textOf(double value);
    static QString textOfKey(qlonglong key);
};
