#pragma once

#include <cstdint>

// Print mode of a job; the values are the numbers the forms and the stored profiles hold.
// A number becomes a mode only through printModeFromNumber.
enum PrintMode : uint32_t {
    PrintModeContinuousSlices = 0,         // layer after layer across all instances
    PrintModePartialSequentialMeshes = 1,  // bands of layers, instance after instance
    PrintModeSequentialMeshes = 2,         // each instance whole; one file per instance
};

// True for the number of one of the three modes, which is then put into `mode`; any
// other number returns false and leaves `mode` as it was.
constexpr bool printModeFromNumber(int64_t number, PrintMode& mode) {
    if (number < 0 || number > PrintModeSequentialMeshes) return false;
    mode = static_cast<PrintMode>(number);
    return true;
}
