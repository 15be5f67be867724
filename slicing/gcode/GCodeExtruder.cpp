/*
 * Compares the settings of two extruders field by field and turns one extruder into text, either
 * as a debug dump or as a block of G-code comments. The extruder comparison hands the nested
 * retraction record to that record's own comparison and joins the two verdicts, while the caller's
 * diff keeps one flag per compared setting or group. Both texts go through the same stream helper,
 * so their numbers look the same under any locale. Nothing here changes an extruder, and no method
 * needs another to be called first.
 */
#include "slicing/gcode/GCodeExtruder.h"

#include <locale>
#include <sstream>

#include "geometry/Log.h"

namespace {

// Doubles compare at the thousandth; a NaN on either side differs.
bool differs(double a, double b) { return !(a * 1000.0 == b * 1000.0); }

// Gives both text methods a stream with fixed number punctuation. Other format settings stay at
// the stream defaults: doubles get six significant digits, so 2.85 prints as 2.85, 210.0 as 210
// and 1234567.0 as 1.23457e+06.
std::ostringstream classicStream()
{
    std::ostringstream out;
    // A new stream takes the global C++ locale. Under one with a decimal comma and digit grouping,
    // 0.4 could come out as 0,4 and 12000 as 12.000, so the classic locale is set before anything
    // is written.
    out.imbue(std::locale::classic());
    // A string stream can't be copied; it is moved or built in place in the caller, and the locale
    // set above goes with it.
    return out;
}

} // namespace

// Each flag is assigned, never merged with its old value, so a diff left from an earlier
// comparison can be passed again. Because a NaN differs from everything, a record holding one in a
// compared double is unequal even to itself.
bool GCodeExtruderRetraction::Equals(const GCodeExtruderRetraction& o,
                                     GCodeExtruderRetractionDiff& diff) const
{
    diff.dEnabled = enabled != o.enabled;
    diff.dMinimumTravelDistance = differs(minimumTravelDistance, o.minimumTravelDistance);
    diff.dMinimumExtrusionDistance = differs(minimumExtrusionDistance, o.minimumExtrusionDistance);
    diff.dLiftZ = differs(liftZ, o.liftZ);
    // Speeds are 64-bit integers and compare exactly; the lengths around them are doubles and go
    // through differs().
    diff.dRetractionSpeed = retractionSpeed != o.retractionSpeed;
    diff.dRetractionDistance = differs(retractionDistance, o.retractionDistance);
    diff.dRetractionRestartDistance =
        differs(retractionRestartDistance, o.retractionRestartDistance);
    diff.dToolchangeDistance = differs(toolchangeDistance, o.toolchangeDistance);
    diff.dToolchangeRestartDistance =
        differs(toolchangeRestartDistance, o.toolchangeRestartDistance);
    // The switch and the speed it governs are compared separately. Two records with the switch off
    // but restart speeds of 1800 and 2400 are therefore still reported as different.
    diff.dEnableRetractionRestartSpeed =
        enableRetractionRestartSpeed != o.enableRetractionRestartSpeed;
    diff.dRetractionRestartSpeed = retractionRestartSpeed != o.retractionRestartSpeed;

    // The result and the log are both built from this list. A new compared setting needs its
    // assignment above, an entry here and a label at the same position below; a flag left out here
    // would be set in the diff yet not affect the result.
    const bool flags[] = {diff.dEnabled,
                          diff.dMinimumTravelDistance,
                          diff.dMinimumExtrusionDistance,
                          diff.dLiftZ,
                          diff.dRetractionSpeed,
                          diff.dRetractionDistance,
                          diff.dRetractionRestartDistance,
                          diff.dToolchangeDistance,
                          diff.dToolchangeRestartDistance,
                          diff.dEnableRetractionRestartSpeed,
                          diff.dRetractionRestartSpeed};
    // Runs parallel to the flags: labels[i] names flags[i]. The logging loop takes its bound from
    // the flags alone, so this array must have at least as many entries, in the same order.
    const char* labels[] = {"diff.dEnabled =  ",
                            "diff.dMinimumTravelDistance = ",
                            "diff.dMinimumExtrusionDistance = ",
                            "diff.dLiftZ = ",
                            "diff.dRetractionSpeed = ",
                            "diff.dRetractionDistance = ",
                            "diff.dRetractionRestartDistance = ",
                            "diff.dToolchangeDistance = ",
                            "diff.dToolchangeRestartDistance = ",
                            "diff.dEnableRetractionRestartSpeed = ",
                            "diff.dRetractionRestartSpeed = "};
    bool same = true;
    for (size_t i = 0; i < sizeof(flags) / sizeof(flags[0]); ++i)
        same = same && !flags[i];
    // The level is tested once, so the loop over the labels is skipped when debug output is off.
    // Logging has no influence on the result, which is already settled.
    if (logging::enabled(LogLevel::Debug, LogCategory::GCode)) {
        SLOG_DEBUG(GCode) << "Equals" << "GCodeExtruderRetraction DEBUG BEGIN()";
        for (size_t i = 0; i < sizeof(flags) / sizeof(flags[0]); ++i)
            SLOG_DEBUG(GCode) << labels[i] << (flags[i] ? 1 : 0);
        SLOG_DEBUG(GCode) << "Equals" << "GCodeExtruderRetraction DEBUG END()";
    }
    return same;
}

// The implicit copy constructor does the work, so a new value member is copied without a change
// here. A raw pointer member would be shared between the two objects instead of duplicated.
GCodeExtruder* GCodeExtruder::clone() const { return new GCodeExtruder(*this); }

// No comparison stops at the first difference: all flags are filled before the verdict is formed,
// so the caller can see everything that changed and not just the first item.
bool GCodeExtruder::Equals(const GCodeExtruder& o, GCodeExtruderDiff& d) const
{
    d.dName = Name != o.Name;
    d.dNozzleSize = differs(nozzleSize, o.nozzleSize);
    d.dLineWidth = differs(lineWidth, o.lineWidth);
    d.dLayerThickness = differs(layerThickness, o.layerThickness);
    d.dFilamentDiameter = differs(filamentDiameter, o.filamentDiameter);
    d.dFlow = differs(flow, o.flow);
    d.dUseFirmwareRetraction = useFirmwareRetraction != o.useFirmwareRetraction;
    // The firmware, tool change and tool texts compare as plain strings, so a change of case or a
    // trailing space counts as a difference.
    d.dFirmwareRetraction = firmwareRetraction != o.firmwareRetraction;
    d.dFirmwareDeRetraction = firmwareDeRetraction != o.firmwareDeRetraction;
    d.dMoveSpeed = moveSpeed != o.moveSpeed;
    d.dWriteSpeed = writeSpeed != o.writeSpeed;
    d.dZMoveSpeed = zMoveSpeed != o.zMoveSpeed;
    d.dAvoidCrossingPerimetersMoveSpeed =
        avoidCrossingPerimetersMoveSpeed != o.avoidCrossingPerimetersMoveSpeed;
    d.dTemperature = differs(temperature, o.temperature);
    d.dStandbyTemperature = differs(standbyTemperature, o.standbyTemperature);
    d.dUseStandbyTemperatureOnTC = useStandbyTemperatureOnTC != o.useStandbyTemperatureOnTC;
    d.dBlockUntilStandbyTemperature =
        blockUntilStandbyTemperature != o.blockUntilStandbyTemperature;
    d.dOverspeedDistance = differs(overspeedDistance, o.overspeedDistance);
    d.dOverspeed = overspeed != o.overspeed;
    d.dEnableOverspeed = enableOverspeed != o.enableOverspeed;
    // Called on its own line rather than inside a short-circuit expression, so the nested diff is
    // filled, and its debug log written, even when a setting above already differs.
    const bool sameRetraction = retraction.Equals(o.retraction, d.retraction);
    d.dToolChange = toolChange != o.toolChange;
    d.dPostToolChange = postToolChange != o.postToolChange;
    d.dTool = tool != o.tool;
    // Three axes share one flag. Offsets (0, 0, 0) and (0, 0, 0.2) agree in X and Y, but Z
    // compares 0 with 200 after scaling, so the flag is set without telling which axis caused it.
    d.dOffset = differs(offsetX, o.offsetX) || differs(offsetY, o.offsetY) ||
                differs(offsetZ, o.offsetZ);
    // The has flags don't gate the values: with both flags off, print accelerations of 0 and 500
    // still make the extruders differ. The same holds for the jerks, the junction deviation and
    // the fan speed.
    d.dHasPrintAcceleration = hasPrintAcceleration != o.hasPrintAcceleration;
    d.dHasRetractAcceleration = hasRetractAcceleration != o.hasRetractAcceleration;
    d.dHasTravelAcceleration = hasTravelAcceleration != o.hasTravelAcceleration;
    d.dPrintAcceleration = differs(printAcceleration, o.printAcceleration);
    d.dRetractAcceleration = differs(retractAcceleration, o.retractAcceleration);
    d.dTravelAcceleration = differs(travelAcceleration, o.travelAcceleration);
    d.dHasXJerk = hasXJerk != o.hasXJerk;
    d.dHasYJerk = hasYJerk != o.hasYJerk;
    d.dHasZJerk = hasZJerk != o.hasZJerk;
    d.dHasEJerk = hasEJerk != o.hasEJerk;
    d.dHasJunctionDeviation = hasJunctionDeviation != o.hasJunctionDeviation;
    d.dXJerk = differs(XJerk, o.XJerk);
    d.dYJerk = differs(YJerk, o.YJerk);
    d.dZJerk = differs(ZJerk, o.ZJerk);
    d.dEJerk = differs(EJerk, o.EJerk);
    d.dJunctionDeviation = differs(JunctionDeviation, o.JunctionDeviation);
    d.dHasFan = hasFan != o.hasFan;
    d.dFanSpeed = differs(fanSpeed, o.fanSpeed);

    // every compared field counts, the layer thickness, offsets and accelerations too
    const bool flags[] = {d.dName, d.dNozzleSize, d.dLineWidth, d.dLayerThickness,
                          d.dFilamentDiameter, d.dFlow, d.dUseFirmwareRetraction,
                          d.dFirmwareRetraction, d.dFirmwareDeRetraction, d.dMoveSpeed,
                          d.dWriteSpeed, d.dZMoveSpeed, d.dAvoidCrossingPerimetersMoveSpeed,
                          d.dTemperature, d.dStandbyTemperature, d.dUseStandbyTemperatureOnTC,
                          d.dBlockUntilStandbyTemperature, d.dOverspeedDistance, d.dOverspeed,
                          d.dEnableOverspeed, d.dToolChange, d.dPostToolChange, d.dTool,
                          d.dOffset, d.dHasPrintAcceleration, d.dHasRetractAcceleration,
                          d.dHasTravelAcceleration, d.dPrintAcceleration,
                          d.dRetractAcceleration, d.dTravelAcceleration, d.dHasXJerk,
                          d.dHasYJerk, d.dHasZJerk, d.dHasEJerk, d.dHasJunctionDeviation,
                          d.dXJerk, d.dYJerk, d.dZJerk, d.dEJerk, d.dJunctionDeviation,
                          d.dHasFan, d.dFanSpeed};
    // Starts from the nested verdict because the retraction flags are not in the list above. If
    // only liftZ differs, say 0 against 0.4, every flag in the list is false and this value alone
    // makes the result false.
    bool same = sameRetraction;
    for (bool flag : flags)
        same = same && !flag;
    return same;
}

// Optional values are printed whether or not their has flag is set, with the flag beside them.
// Booleans appear as 0 or 1, the stream's default.
std::string GCodeExtruder::dump() const
{
    std::ostringstream out = classicStream();
    out << "name = " << Name << " description = " << Description << "\n"
        << "nozzleSize =" << nozzleSize << ", lineWidth = " << lineWidth
        << ", layerThickness " << layerThickness << ", filamentDiameter " << filamentDiameter
        << ", flow " << flow << "\n"
        << "useFirmwareRetraction = " << useFirmwareRetraction << " firmwareRetraction = "
        << firmwareRetraction << " firmwareDeRetraction = " << firmwareDeRetraction << "\n"
        << "filamentArea = " << filamentArea << ", extrusionPerMM = " << extrusionPerMM
        << ", totalExtrusionAmount = " << totalExtrusionAmount
        << ", lastContinuousExtrusionDistance = " << lastContinuousExtrusionDistance
        << ", retractionAmount = " << retractionAmount << "\n"
        << "moveSpeed = " << moveSpeed << ", writeSpeed = " << writeSpeed
        << ", zMoveSpeed = " << zMoveSpeed
        << ", avoidCrossingPerimetersMoveSpeed = " << avoidCrossingPerimetersMoveSpeed << "\n"
        << "temperature = " << temperature << ", standbyTemperature = " << standbyTemperature
        << ", useStandbyTemperatureOnTC = " << useStandbyTemperatureOnTC
        << ", blockUntilStandbyTemperature = " << blockUntilStandbyTemperature << "\n"
        << "overspeedDistance = " << overspeedDistance << ", overspeed = " << overspeed
        << ", enableOverspeed = " << enableOverspeed << "\n"
        << "toolChange = " << toolChange << "\n"
        << "postToolChange = " << postToolChange << "\n"
        << "tool = " << tool << " Offset(" << offsetX << "," << offsetY << "," << offsetZ
        << ")\n"
        << "Stats: Write XY distance = " << writeXYDistance
        << ", Move XY distance = " << moveXYDistance << ", Move Z distance = " << moveZDistance
        << ", Extrusion distance = " << extrusionDistance
        << ", Avoid crossing perimeters XY distance = " << avoidCrossingPerimetersXYDistance
        << "\n"
        << "filamentCost = " << filamentCost << ", filamentDensity = " << filamentDensity << "\n"
        << "hasPrintAcceleration = " << hasPrintAcceleration << " printAcceleration = "
        << printAcceleration << ", hasRetractAcceleration = " << hasRetractAcceleration
        << " retractAcceleration = " << retractAcceleration
        << ", hasTravelAcceleration = " << hasTravelAcceleration
        << " travelAcceleration = " << travelAcceleration << "\n"
        << "hasXJerk = " << hasXJerk << " XJerk = " << XJerk << ", hasYJerk = " << hasYJerk
        << " YJerk = " << YJerk << ", hasZJerk = " << hasZJerk << " ZJerk = " << ZJerk
        << ", hasEJerk = " << hasEJerk << " EJerk = " << EJerk << "\n"
        << "hasJunctionDeviation = " << hasJunctionDeviation
        << " JunctionDeviation = " << JunctionDeviation << "\n"
        << "hasFan = " << hasFan << " fanSpeed = " << fanSpeed << "\n";
    return out.str();
}

// Each line the method starts begins with a semicolon, which G-code readers take as a comment.
// Unlike the dump, it includes two speeds of the retraction record.
std::string GCodeExtruder::descriptionComment() const
{
    std::ostringstream out = classicStream();
    out << ";Start Extruder Description\n"
        << ";Name = " << Name << "\n"
        << ";Tool = " << tool << "\n"
        << ";lineWidth = " << lineWidth << ", layerThickness = " << layerThickness << "\n"
        << ";filamentDiameter = " << filamentDiameter << ", flow = " << flow << "\n"
        << ";moveSpeed = " << moveSpeed << ", writeSpeed = " << writeSpeed
        << ", zMoveSpeed = " << zMoveSpeed
        << ", retractionSpeed = " << retraction.retractionSpeed
        << ", retractionRestartSpeed = " << retraction.retractionRestartSpeed
        << ", avoidCrossingPerimetersMoveSpeed = " << avoidCrossingPerimetersMoveSpeed << "\n"
        << ";temperature = " << temperature << ", standbyTemperature = " << standbyTemperature
        << ", useStandbyTemperatureOnTC = " << (useStandbyTemperatureOnTC ? 1 : 0)
        << ", blockUntilStandbyTemperature = " << (blockUntilStandbyTemperature ? 1 : 0)
        << "\n"
        << ";filamentArea = " << filamentArea << " extrusionPerMM = " << extrusionPerMM << "\n";
    // Optional settings get a line only when their flag is set, so a missing line means not set,
    // while a value of 0 with the flag on is still shown. The number is the value, not the flag:
    // an acceleration of 1500 gives ";hasPrintAcceleration = 1500".
    if (hasPrintAcceleration)
        out << ";hasPrintAcceleration = " << printAcceleration << "\n";
    if (hasRetractAcceleration)
        out << ";hasRetractAcceleration = " << retractAcceleration << "\n";
    if (hasTravelAcceleration)
        out << ";hasTravelAcceleration = " << travelAcceleration << "\n";
    if (hasXJerk)
        out << ";hasXJerk XJerk = " << XJerk << "\n";
    if (hasYJerk)
        out << ";hasYJerk YJerk = " << YJerk << "\n";
    if (hasZJerk)
        out << ";hasZJerk ZJerk = " << ZJerk << "\n";
    if (hasEJerk)
        out << ";hasEJerk EJerk = " << EJerk << "\n";
    if (hasJunctionDeviation)
        out << ";hasJunctionDeviation JunctionDeviation = " << JunctionDeviation << "\n";
    // The fan speed is printed as stored, so 127.5 keeps its fraction here.
    if (hasFan)
        out << ";hasFan fanSpeed = " << fanSpeed << "\n";
    // Written unconditionally, so the start line has its matching end even when no optional
    // setting is present.
    out << ";End Extruder Description\n";
    return out.str();
}
