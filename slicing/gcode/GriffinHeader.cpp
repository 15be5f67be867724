/*
 * Writes the header block as key and value comment lines between a start and an end marker.
 * griffinHeaderText sets the order and calls the generator, extruder and print writers for their
 * sections; values are copied as they stand, with no state kept between calls.
 */
#include "slicing/gcode/GriffinHeader.h"

namespace {

// The key brings its own leading semicolon and closing colon. A value must hold no line break, or
// the rest of it would fall outside the comment.
std::string line(const std::string& key, const std::string& value) { return key + value + "\n"; }

} // namespace

std::string griffinGeneratorText(const GriffinGenerator& g)
{
    return line(";GENERATOR.NAME:", g.name) + line(";GENERATOR.VERSION:", g.version) +
           line(";GENERATOR.BUILD_DATE:", g.buildDate);
}

std::string griffinExtruderTrainText(const GriffinExtruderTrain& t, size_t index)
{
    // Index 0 with the default diameter gives ";EXTRUDER_TRAIN.0.NOZZLE.DIAMETER:0.4".
    const std::string key = ";EXTRUDER_TRAIN." + std::to_string(index);
    return line(key + ".INITIAL_TEMPERATURE:", t.initialTemperature) +
           line(key + ".MATERIAL.VOLUME_USED:", t.materialVolumeUsed) +
           line(key + ".MATERIAL.GUID:", t.materialGuid) +
           line(key + ".NOZZLE.DIAMETER:", t.nozzleDiameter) +
           line(key + ".NOZZLE.NAME:", t.nozzleName);
}

std::string griffinPrintText(const GriffinPrint& p)
{
    return line(";PRINT.TIME:", p.time) + line(";PRINT.SIZE.MIN.X:", p.minX) +
           line(";PRINT.SIZE.MIN.Y:", p.minY) + line(";PRINT.SIZE.MIN.Z:", p.minZ) +
           line(";PRINT.SIZE.MAX.X:", p.maxX) + line(";PRINT.SIZE.MAX.Y:", p.maxY) +
           line(";PRINT.SIZE.MAX.Z:", p.maxZ);
}

std::string griffinHeaderText(const GriffinHeader& h)
{
    std::string text = ";START_OF_HEADER\n";
    text += line(";HEADER_VERSION:", h.headerVersion);
    text += line(";FLAVOR:", h.flavor);
    text += griffinGeneratorText(h.generator);
    text += line(";TARGET_MACHINE.NAME:", h.targetMachineName);
    // Trains are numbered from 0 by their place in the vector; an empty vector writes no train
    // lines.
    for (size_t n = 0; n < h.extruderTrains.size(); ++n)
        text += griffinExtruderTrainText(h.extruderTrains[n], n);
    text += line(";BUILD_PLATE.INITIAL_TEMPERATURE:", h.buildPlateInitialTemperature);
    text += griffinPrintText(h.print);
    return text + ";END_OF_HEADER\n";
}
