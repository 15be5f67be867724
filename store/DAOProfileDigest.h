#pragma once

#include <QString>

class QCryptographicHash;

// The running digest of a profile checksum as the profile savers and loaders show and store
// it: the hash goes on accepting data after each reading.
class DAOProfileDigest
{
public:
    // 40 lower-case hexadecimal digits of what was added so far.
    static QString hexText(const QCryptographicHash& hash);
    // One debug line: operation, label, hexText.
    static void logLine(const char* operation, const char* label, const QCryptographicHash& hash);
    // A stored text that is not the computed digest; an empty stored text always differs.
    static bool differs(const QString& stored, const QCryptographicHash& computed);
};
