/*
 * Estimates print time as distance over set speed, with no regard to acceleration, and the volume,
 * weight and cost of the extruded filament. Travel, extrusion, lifts and retractions add to
 * running sums that totalTime() and add() combine. Coordinates are thousandths of a millimetre;
 * extruder speeds are per minute and are divided by 60 to give seconds.
 */
#include "slicing/gcode/NaiveTimeEstimator.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <sstream>

#include "geometry/Log.h"
#include "slicing/gcode/GCodeExtruder.h"

// Scales to millimetres before squaring: from (0, 0) to (3000, 4000) is 5 mm. Z plays no part.
double planarDistanceMm(const ClipperLib::IntPoint& from, const ClipperLib::IntPoint& to)
{
    const double dx = static_cast<double>(to.X - from.X) / 1000.0;
    const double dy = static_cast<double>(to.Y - from.Y) / 1000.0;
    return std::sqrt(dx * dx + dy * dy);
}

// Line width times extrusionPerMM is the E value per millimetre of path. With firmware retraction
// E is already a volume; otherwise it is a filament length and needs the filament's cross-section.
// For 0.4 of E and an area of 2.405 that is 0.4 or 0.962 mm³.
double extrudedVolume(double lengthMm, const GCodeExtruder& e)
{
    if (e.useFirmwareRetraction)
        return lengthMm * (e.lineWidth * e.extrusionPerMM);
    return lengthMm * (e.lineWidth * e.extrusionPerMM) * e.filamentArea;
}

void NaiveTimeEstimator::reset()
{
    moveTime = 0.0;
    writeTime = 0.0;
    liftZTime = 0.0;
    retractTime = 0.0;
    writeVolume = 0.0;
    writeCost = 0.0;
    writeWeight = 0.0;
    // Also switches the log output off, so debug has to be set after a reset.
    debug = false;
}

void NaiveTimeEstimator::moveFromTo(const ClipperLib::IntPoint& from,
                                    const ClipperLib::IntPoint& to, const GCodeExtruder& e)
{
    moveFromTo(from, to, static_cast<double>(e.moveSpeed) / 60.0);
}

void NaiveTimeEstimator::moveFromTo(const ClipperLib::IntPoint& from,
                                    const ClipperLib::IntPoint& to, double speedMmPerS)
{
    moveTime += planarDistanceMm(from, to) / speedMmPerS;
    if (debug)
        SLOG_DEBUG(GCode) << "moveFromTo" << " : moveTime = " << moveTime;
}

void NaiveTimeEstimator::addLiftZ(double distance, const GCodeExtruder& e)
{
    liftZTime += distance / (static_cast<double>(e.zMoveSpeed) / 60.0);
    if (debug)
        SLOG_DEBUG(GCode) << "liftZ" << " : liftZTime = " << liftZTime;
}

void NaiveTimeEstimator::addRetract(double distance, const GCodeExtruder& e)
{
    retractTime += distance / (static_cast<double>(e.retraction.retractionSpeed) / 60.0);
    if (debug)
        SLOG_DEBUG(GCode) << "retract" << " : retractTime = " << retractTime;
}

void NaiveTimeEstimator::addDeretract(double distance, const GCodeExtruder& e)
{
    // The separate restart speed counts only when enabled; otherwise the filament returns at the
    // retraction speed. Both directions share retractTime.
    const int64_t speed = e.retraction.enableRetractionRestartSpeed
                              ? e.retraction.retractionRestartSpeed
                              : e.retraction.retractionSpeed;
    retractTime += distance / (static_cast<double>(speed) / 60.0);
    if (debug)
        SLOG_DEBUG(GCode) << "deretract" << " : deretractTime = " << retractTime;
}

void NaiveTimeEstimator::liftZ(double distance, const GCodeExtruder& e) { addLiftZ(distance, e); }
void NaiveTimeEstimator::retract(double distance, const GCodeExtruder& e)
{
    addRetract(distance, e);
}
void NaiveTimeEstimator::deretract(double distance, const GCodeExtruder& e)
{
    addDeretract(distance, e);
}

void NaiveTimeEstimator::writeFromTo(const ClipperLib::IntPoint& from,
                                     const ClipperLib::IntPoint& to, const GCodeExtruder& e)
{
    const double d = planarDistanceMm(from, to);
    writeTime += d / (static_cast<double>(e.writeSpeed) / 60.0);
    const double v = extrudedVolume(d, e);
    writeVolume += v;
    // The division turns mm³ into cm³, and the one for the cost turns grams into kilograms: 2000
    // mm³ at density 1.25 weigh 2.5 g, and at a price of 20 cost 0.05.
    const double w = v * e.filamentDensity / 1000.0;
    writeWeight += w;
    writeCost += w * e.filamentCost / 1000.0;
    if (debug) {
        SLOG_DEBUG(GCode) << "writeFromTo" << " : writeTime = " << writeTime;
        SLOG_DEBUG(GCode) << "writeFromTo" << " : writeVolume = " << writeVolume;
        SLOG_DEBUG(GCode) << "writeFromTo" << " : writeWeight = " << writeWeight;
        SLOG_DEBUG(GCode) << "writeFromTo" << " : writeCost = " << writeCost;
    }
}

double NaiveTimeEstimator::totalTime() const
{
    return moveTime + writeTime + liftZTime + retractTime;
}

void NaiveTimeEstimator::add(const NaiveTimeEstimator& o)
{
    // copies first: adding a record to itself doubles it
    const NaiveTimeEstimator other = o;
    // debug is left out: it is a switch of the record, not a sum.
    moveTime += other.moveTime;
    writeTime += other.writeTime;
    liftZTime += other.liftZTime;
    retractTime += other.retractTime;
    writeVolume += other.writeVolume;
    writeCost += other.writeCost;
    writeWeight += other.writeWeight;
}

void NaiveTimeEstimator::Dump() const
{
    SLOG_DEBUG(GCode) << "Dump" << " : moveTime = " << moveTime;
    SLOG_DEBUG(GCode) << "Dump" << " : writeTime = " << writeTime;
    SLOG_DEBUG(GCode) << "Dump" << " : writeVolume = " << writeVolume;
    SLOG_DEBUG(GCode) << "Dump" << " : liftZTime = " << liftZTime;
    SLOG_DEBUG(GCode) << "Dump" << " : retractTime = " << retractTime;
}

// The title line is returned even when the total can't be split into days and hours.
std::string NaiveTimeEstimator::totalTimeString(const NaiveTimeEstimator& estimator)
{
    std::ostringstream out;
    out << "totalTimeString" << "\n";
    const double total = estimator.totalTime();
    // a negative, infinite or NaN total has no calendar form; neither has one past int64
    if (!std::isfinite(total) || total < 0.0 ||
        total >= static_cast<double>(std::numeric_limits<int64_t>::max()))
        return out.str();
    // The int64 maximum rounds up to 2^63 as a double, which no longer fits, hence the >= in the
    // test above. The cast drops fractions of a second.
    const auto seconds = static_cast<std::time_t>(static_cast<int64_t>(total));
    std::tm parts{};
    // Reads the duration as a moment after the epoch, in UTC because a local time zone would shift
    // the hours. 90061 s gives 1 day, 1 hour, 1 minute and 1 second, as tm_yday counts from 0.
    if (gmtime_r(&seconds, &parts)) {
        out << "days = " << parts.tm_yday << "\n";
        out << "hours = " << parts.tm_hour << "\n";
        out << "minutes = " << parts.tm_min << "\n";
        out << "seconds = " << parts.tm_sec << "\n";
    }
    return out.str();
}
