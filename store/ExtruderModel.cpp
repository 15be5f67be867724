/*
 * Feeds retraction settings into a checksum, copies an extruder without its retraction, and
 * compares both kinds of record field by field. An extruder's own settings and its nested
 * retraction are handled apart: copyMain and EqualsMain leave the retraction out, while
 * ExtruderModel::Equals joins the two comparisons.
 */
#include "slicing/travel/ExtruderModel.h"

#include "store/DAOChecksum.h"

#include <QCryptographicHash>

// The digest depends on the order of these calls and on the add function chosen for each value, so
// moving a line or changing a type gives the same settings a different checksum. A new field
// counts only once it has a line here.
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
    // Must be taken before the assignment, which overwrites the retraction as well.
    const RetractionModel kept = retraction;
    *this = other;
    retraction = kept;
}

namespace {

// Doubles compare in thousandths; a value that is not a number differs from everything.
bool same(double a, double b)
{
    return a * 1000.0 == b * 1000.0;
}

} // namespace

// Values count even while their switch is off: two retractions with enabled at 0 but a different
// liftZ are unequal.
bool RetractionModel::Equals(const RetractionModel& o) const
{
    return enabled == o.enabled && same(minimumTravelDistance, o.minimumTravelDistance)
           && same(minimumExtrusionDistance, o.minimumExtrusionDistance) && same(liftZ, o.liftZ)
           && retractionSpeed == o.retractionSpeed && same(retractionDistance, o.retractionDistance)
           && same(retractionRestartDistance, o.retractionRestartDistance)
           && same(toolchangeDistance, o.toolchangeDistance)
           && same(toolchangeRestartDistance, o.toolchangeRestartDistance)
           && enableRetractionRestartSpeed == o.enableRetractionRestartSpeed
           && retractionRestartSpeed == o.retractionRestartSpeed;
}

// The fields are listed by hand, so unlike copyMain this needs a new term for each new field. The
// value behind a switch counts whatever the switch says: with hasFan 0 on both sides, fanSpeed 100
// and 120 still make the records differ.
bool ExtruderModel::EqualsMain(const ExtruderModel& o) const
{
    return Name == o.Name && Description == o.Description && same(nozzleSize, o.nozzleSize) && order == o.order
           && same(lineWidth, o.lineWidth) && same(layerThickness, o.layerThickness)
           && same(filamentDiameter, o.filamentDiameter) && same(flow, o.flow)
           && useFirmwareRetraction == o.useFirmwareRetraction && same(moveSpeed, o.moveSpeed)
           && same(writeSpeed, o.writeSpeed) && same(zMoveSpeed, o.zMoveSpeed)
           && same(temperature, o.temperature) && same(standbyTemperature, o.standbyTemperature)
           && blockUntilStandbyTemperature == o.blockUntilStandbyTemperature
           && useStandbyTemperatureOnTC == o.useStandbyTemperatureOnTC && same(overspeed, o.overspeed)
           && same(overspeedDistance, o.overspeedDistance) && enableOverspeed == o.enableOverspeed
           && same(offsetX, o.offsetX) && same(offsetY, o.offsetY) && same(offsetZ, o.offsetZ)
           && toolChange == o.toolChange && postToolChange == o.postToolChange && tool == o.tool
           && same(filamentCost, o.filamentCost) && same(filamentDensity, o.filamentDensity)
           && same(avoidCrossingPerimetersMoveSpeed, o.avoidCrossingPerimetersMoveSpeed)
           && firmwareRetraction == o.firmwareRetraction && firmwareDeRetraction == o.firmwareDeRetraction
           && hasPrintAcceleration == o.hasPrintAcceleration && same(printAcceleration, o.printAcceleration)
           && hasRetractAcceleration == o.hasRetractAcceleration && same(retractAcceleration, o.retractAcceleration)
           && hasTravelAcceleration == o.hasTravelAcceleration && same(travelAcceleration, o.travelAcceleration)
           && hasXJerk == o.hasXJerk && same(XJerk, o.XJerk) && hasYJerk == o.hasYJerk && same(YJerk, o.YJerk)
           && hasZJerk == o.hasZJerk && same(ZJerk, o.ZJerk) && hasEJerk == o.hasEJerk && same(EJerk, o.EJerk)
           && hasJunctionDeviation == o.hasJunctionDeviation && same(JunctionDeviation, o.JunctionDeviation)
           && hasFan == o.hasFan && same(fanSpeed, o.fanSpeed);
}

bool ExtruderModel::Equals(const ExtruderModel& other) const
{
    return EqualsMain(other) && retraction.Equals(other.retraction);
}

