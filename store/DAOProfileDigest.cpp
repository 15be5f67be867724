/*
 * Renders the running hash of a profile as hexadecimal text for debug lines and for the check
 * against a stored checksum.
 */
#include "store/DAOProfileDigest.h"

#include <QCryptographicHash>

#include "geometry/Log.h"
QString DAOProfileDigest::hexText(const QCryptographicHash& hash)
{
    return QString::fromLatin1(hash.result().toHex());
}

void DAOProfileDigest::logLine(const char* operation, const char* label, const QCryptographicHash& hash)
{
    SLOG_DEBUG(Store) << operation << label << hash.result().toHex().constData();
}

bool DAOProfileDigest::differs(const QString& stored, const QCryptographicHash& computed)
{
    // The comparison is case-sensitive, so upper-case digits would count as different.
    return stored.isEmpty() || stored != hexText(computed);
}
