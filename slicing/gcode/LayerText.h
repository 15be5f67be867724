#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SliceGCodes;
struct ToolState;
using ToolStatePtr = std::shared_ptr<ToolState>;

// The frame of a slice's text in a file: comment lines (verbose only), the user's layer
// start text, the bed temperature and fan commands when they change from the previous
// slice (`previous` may be null). The emission of the slice's tree goes between the two.
std::string layerPrefixText(SliceGCodes& g, uint32_t layerIndex, const SliceGCodes* previous);
std::string layerSuffixText(SliceGCodes& g, uint32_t layerIndex);

// Gives the slice the tool states of the previous slice (null allowed): the same records,
// keyed by tool, so that each tool's E runs on from slice to slice and pass to pass.
// `currentTool` is left to the caller.
void inheritToolStates(SliceGCodes& g, const SliceGCodes* previous);
// The same from a list taken before the slice's own lists were cleared.
void inheritToolStates(SliceGCodes& g, const std::vector<ToolStatePtr>& states);
