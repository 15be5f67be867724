#pragma once

#include <string>
#include <vector>

// The comment block that "Griffin" printers read at the top of a file. Fixed values:
// nothing is taken from the job.
struct GriffinGenerator {
    std::string name = "Quintrel3D";
    std::string version = "BETA";
    std::string buildDate = "08/03/2018";
};

struct GriffinExtruderTrain {
    std::string initialTemperature = "100";
    std::string materialVolumeUsed = "0";
    std::string materialGuid = "NO-GUID";
    std::string nozzleDiameter = "0.4";
    std::string nozzleName = "AA 0.4";
};

struct GriffinPrint {
    std::string time = "0";
    std::string minX = "0";
    std::string minY = "0";
    std::string minZ = "0";
    std::string maxX = "233";
    std::string maxY = "215";
    std::string maxZ = "200";
};

struct GriffinHeader {
    std::string headerVersion = "0.1";
    std::string flavor = "Griffin";
    GriffinGenerator generator;
    std::string targetMachineName = "Ultimaker 3";
    std::vector<GriffinExtruderTrain> extruderTrains{GriffinExtruderTrain()};
    std::string buildPlateInitialTemperature = "45";
    GriffinPrint print;
};

std::string griffinGeneratorText(const GriffinGenerator& generator);
std::string griffinExtruderTrainText(const GriffinExtruderTrain& train, size_t index);
std::string griffinPrintText(const GriffinPrint& print);
// ";START_OF_HEADER" ... ";END_OF_HEADER", one line each.
std::string griffinHeaderText(const GriffinHeader& header);
