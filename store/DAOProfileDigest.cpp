#include "store/DAOProfileDigest.h"

#include <QCryptographicHash>

#include <iostream>

QString DAOProfileDigest::hexText(const QCryptographicHash& hash)
{
    return QString::fromLatin1(hash.result().toHex());
}

void DAOProfileDigest::logLine(const char* operation, const char* label, const QCryptographicHash& hash)
{
    std::cout << operation << label << hash.result().toHex().constData() << std::endl;
}

bool DAOProfileDigest::differs(const QString& stored, const QCryptographicHash& computed)
{
    return stored.isEmpty() || stored != hexText(computed);
}
