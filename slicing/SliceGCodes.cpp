/*
 * Empties the working maps and the tool list of a slice; the extruders themselves are not deleted,
 * as the map only borrows them.
 */
#include "slicing/SliceGCodes.h"

void SliceGCodes::clearMaps()
{
    if (keepMaps)
        return;
    gcodeLines.clear();
    namedValues.clear();
}

void SliceGCodes::clearToolsMap(SliceToolsMap& toolsMap)
{
    toolsMap.tools.clear();
    toolsMap.current = nullptr;
}
