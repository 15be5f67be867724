#pragma once

#include <cstdint>

// G-code flavour of the printer. The numbers are those the profiles and saved files hold
// and the index of the forms' dialect box: never renumber.
enum class GCodeDialect : uint32_t {
    RepRap = 0,
    Makerbot = 1,   // heater commands name the tool; every tool has its own E axis
    UltiGCode = 2,  // the firmware heats and retracts
    Griffin = 3,    // a header block opens the file
};

// True for the number of one of the four dialects, which is then put into `dialect`;
// any other number returns false and leaves `dialect` as it was.
constexpr bool gcodeDialectFromNumber(int64_t number, GCodeDialect& dialect) {
    if (number < 0 || number > static_cast<int64_t>(GCodeDialect::Griffin)) return false;
    dialect = static_cast<GCodeDialect>(number);
    return true;
}

// The number of `dialect` as stored and as the dialect box's index.
constexpr uint32_t gcodeDialectNumber(GCodeDialect dialect) {
    return static_cast<uint32_t>(dialect);
}

// False for a value past the four dialects, which the writers report and write through.
constexpr bool isKnownGCodeDialect(GCodeDialect dialect) {
    return dialect <= GCodeDialect::Griffin;
}
