#pragma once

#include <string>

#include <clipper.hpp>

class GCodeExtruder;

// Print time, volume, weight and cost of one slice from straight-line lengths and the
// extruder's speeds, without acceleration. Points in micrometres, speeds of the extruder
// in mm/min (divided by 60 before use), times in seconds. A plain copyable value.
class NaiveTimeEstimator {
public:
    // Zeroes the seven accumulators and clears `debug`.
    void reset();

    // Travel at the extruder's move speed, or at `speedMmPerS`.
    void moveFromTo(const ClipperLib::IntPoint& from, const ClipperLib::IntPoint& to,
                    const GCodeExtruder& extruder);
    void moveFromTo(const ClipperLib::IntPoint& from, const ClipperLib::IntPoint& to,
                    double speedMmPerS);
    void liftZ(double distanceMm, const GCodeExtruder& extruder);
    void retract(double distanceMm, const GCodeExtruder& extruder);
    void deretract(double distanceMm, const GCodeExtruder& extruder);
    // Extrusion at the write speed: time, then volume, weight and cost.
    void writeFromTo(const ClipperLib::IntPoint& from, const ClipperLib::IntPoint& to,
                     const GCodeExtruder& extruder);

    double totalTime() const;
    // Adds the other record's accumulators; `debug` is untouched.
    void add(const NaiveTimeEstimator& other);
    void Dump() const;

    // "totalTimeString" and the days (of the year), hours, minutes and seconds of the
    // total, one per line; only the tag line when the total is negative or not finite.
    static std::string totalTimeString(const NaiveTimeEstimator& estimator);

    double moveTime = 0.0;    // s
    double writeTime = 0.0;   // s
    double liftZTime = 0.0;   // s
    double retractTime = 0.0; // s, retractions and restarts
    double writeVolume = 0.0; // cubic mm
    double writeCost = 0.0;   // filament cost units
    double writeWeight = 0.0; // g
    bool debug = false;       // one log line per accumulating call

protected:
    // Shared by the firmware-style estimator.
    void addLiftZ(double distanceMm, const GCodeExtruder& extruder);
    void addRetract(double distanceMm, const GCodeExtruder& extruder);
    void addDeretract(double distanceMm, const GCodeExtruder& extruder);
};

// XY length in mm between two micrometre points.
double planarDistanceMm(const ClipperLib::IntPoint& from, const ClipperLib::IntPoint& to);

// Extruded volume in cubic mm of a line of `lengthMm` by the extruder: for firmware
// retraction E already counts volume, so the filament area is not applied again.
double extrudedVolume(double lengthMm, const GCodeExtruder& extruder);
