#include "store/ExtruderModel.h"

#include "store/DAOChecksum.h"

#include <QCryptographicHash>

void RetractionModel::Sha1(QCryptographicHash* sha1) const
{
    DAOChecksum::addInt(sha1, enabled);
    DAOChecksum::addDouble(sha1, minimumTravelDistance);
    DAOChecksum::addDouble(sha1, minimumExtrusionDistance);
    DAOChecksum::addDouble(sha1, liftZ);
    DAOChecksum::addInt(sha1, retractionSpeed);
    DAOChecksum::addDouble(sha1, retractionDistance);
    DAOChecksum::addDouble(sha1, retractionRestartDistance);
    DAOChecksum::addDouble(sha1, toolchangeDistance);
    DAOChecksum::addDouble(sha1, toolchangeRestartDistance);
    DAOChecksum::addInt(sha1, enableRetractionRestartSpeed);
    DAOChecksum::addInt(sha1, retractionRestartSpeed);
}

void ExtruderModel::copyMain(const ExtruderModel& other)
{
    const RetractionModel kept = retraction;
    *this = other;
    retraction = kept;
}

bool ExtruderModel::Equals(const ExtruderModel& /*other*/) const
{
    return true;
}

