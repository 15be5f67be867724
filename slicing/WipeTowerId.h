#pragma once

#include <string>
#include <tuple>

// Key of a wipe tower: tool, printing phase and mesh, ordered in that order as text.
struct WipeTowerId {
    std::string tool;
    std::string printingPhase;
    std::string mesh;

    bool operator<(const WipeTowerId& other) const
    {
        return std::tie(tool, printingPhase, mesh) <
               std::tie(other.tool, other.printingPhase, other.mesh);
    }
    // Tool, printing phase and mesh joined by "_"; an empty part keeps its separator.
    std::string toString() const { return tool + "_" + printingPhase + "_" + mesh; }
    bool operator==(const WipeTowerId& other) const
    {
        return tool == other.tool && printingPhase == other.printingPhase && mesh == other.mesh;
    }
};
