/*
 * Turns typed values into text and passes them through addText, the one place that touches the
 * hash, so its null check covers every adder.
 */
#include "store/DAOChecksum.h"

#include <QCryptographicHash>
#include <QString>

void DAOChecksum::addText(QCryptographicHash* hash, const QString& text)
{
    if (hash)
        hash->addData(text.toUtf8());
}

void DAOChecksum::addInt(QCryptographicHash* hash, int value)
{
    addText(hash, QString::number(value));
}

void DAOChecksum::addUInt(QCryptographicHash* hash, uint value)
{
    addText(hash, QString::number(value));
}

void DAOChecksum::addFlag(QCryptographicHash* hash, bool value)
{
    addText(hash, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void DAOChecksum::addKey(QCryptographicHash* hash, qlonglong key)
{
    addText(hash, textOfKey(key));
}

void DAOChecksum::addDouble(QCryptographicHash* hash, double value)
{
    addText(hash, textOf(value));
}

QString DAOChecksum::textOf(double value)
{
    // Values equal to six digits hash alike: 0.2000001 and 0.2 both give "0.2". Another precision
    // would change stored digests.
    return QString::number(value, 'g', 6);
}

QString DAOChecksum::textOfKey(qlonglong key)
{
    return QString::number(static_cast<qulonglong>(key));
}
