// The cooling stage's fan value per layer.
#include <cmath>

#include "geometry/Log.h"
#include "slicing/SliceLayer.h"
#include "slicing/gcode/Cooling.h"

// Scales the base value in fanSpeeds[i][j] by threshold over layer time when the layer is shorter
// than the threshold, then caps it. A base of 100 with a threshold of 20 s and a time of 10 s
// gives 100 / 0.5 = 200, or maximumSpeed if that is lower. A result of -1 means there is no value
// to apply.
void Cooling::computeFanSpeed(uint32_t i, uint32_t j, int32_t& value)
{
    value = -1;
    if (i >= fanSpeeds.size() || j >= fanSpeeds[i].size() || !fanSpeeds[i][j])
        return;
    const CoolingSettings& S = settingsOf(i);
    const double lastTime =
        i < layers.size() && j < layers[i].size() ? layers[i][j].lastTime : 0.0;
    double v = static_cast<double>(*fanSpeeds[i][j]);
    if (S.thresholdFanLayerTime > lastTime)
        v = v / (lastTime / S.thresholdFanLayerTime);
    // a base of 0 at a time of 0: no value to convert, the slice keeps its own
    if (std::isnan(v))
        return;
    // Tested before the cast, which is undefined outside the int32_t range. A positive base over a
    // time of 0 gives infinity and ends here at the maximum.
    if (v >= 2147483647.0) {
        value = S.maximumSpeed;
        return;
    }
    if (v <= -2147483648.0)
        return;
    value = static_cast<int32_t>(std::trunc(v));
    // The cap also holds for layers at or above the threshold, whose base was not scaled.
    if (value >= S.maximumSpeed)
        value = S.maximumSpeed;
}

namespace {

// A new value for the slice, made from its current one; the slice takes it when the
// adjusted value is not negative.
void adjustSlice(Cooling& cooling, SliceLayer& s, uint32_t list, uint32_t j, const char* tag)
{
    SliceGCodes& g = s.GCodes;
    auto value = std::make_shared<int32_t>(g.fanSpeed ? *g.fanSpeed : 0);
    // Stored before the call below, because computeFanSpeed reads its base from this entry. If the
    // result is negative, the entry keeps the unadjusted copy and the slice is left untouched.
    cooling.fanSpeeds[list][j] = value;
    int32_t adjusted = -1;
    cooling.computeFanSpeed(list, j, adjusted);
    if (adjusted < 0)
        return;
    *value = adjusted;
    // The slice's shared pointer keeps the integer alive for the raw fanSpeed pointer set next, so
    // both must change together.
    g.coolingFanSpeed = value;
    g.fanSpeed = value.get();
    if (cooling.debug) {
        SLOG_DEBUG(GCode) << tag << "  *slices[i][j]->GCodes.fanSpeed  " << *g.fanSpeed;
        SLOG_DEBUG(GCode) << tag << " slices[i][j]->GCodes.fanSpeed "
                          << static_cast<const void*>(g.fanSpeed);
    }
}

} // namespace

void Cooling::Main_FanContinuousSlices(std::vector<SliceTable>& slices)
{
    // Every table uses list 0, so slices at the same index share one layer time and the settings
    // of instance 0. A later table replaces the entry, while earlier slices still hold their own
    // values.
    fanSpeeds.resize(1);
    fanSpeeds[0].resize(layers.empty() ? 0 : layers[0].size());
    for (SliceTable& table : slices)
        for (uint32_t j = 0; j < table.size() && j < fanSpeeds[0].size(); ++j)
            if (table[j] && !table[j]->insertedByMerger)
                adjustSlice(*this, *table[j], 0, j, "Main_FanContinuousSlices");
}

void Cooling::Main_FanContinuousSlicesIf(std::vector<SliceTable>& slices, bool fanRules)
{
    if (fanRules)
        Main_FanContinuousSlices(slices);
}

void Cooling::copyFanSpeeds(const std::vector<SliceTable>& slices)
{
    fanSpeeds.assign(slices.size(), {});
    for (size_t k = 0; k < slices.size(); ++k) {
        fanSpeeds[k].resize(slices[k].size());
        for (size_t j = 0; j < slices[k].size(); ++j) {
            const SliceLayer* s = slices[k][j];
            if (s && s->GCodes.fanSpeed)
                fanSpeeds[k][j] = std::make_shared<int32_t>(*s->GCodes.fanSpeed);
        }
    }
}

void Cooling::Main_FanFile(std::vector<SlicerProjectMesh*>&, std::vector<SliceTable>& slices)
{
    // Shaped like layers, one list per table, so that k and j select the matching layer time in
    // computeFanSpeed.
    fanSpeeds.resize(layers.size());
    for (size_t i = 0; i < layers.size(); ++i)
        fanSpeeds[i].resize(layers[i].size());
    for (uint32_t k = 0; k < slices.size() && k < fanSpeeds.size(); ++k) {
        if (!settingsOf(k).fanOverrides)
            continue;
        for (uint32_t j = 0; j < slices[k].size() && j < fanSpeeds[k].size(); ++j)
            if (slices[k][j] && !slices[k][j]->insertedByMerger)
                adjustSlice(*this, *slices[k][j], k, j, "Main_FanFile");
    }
}
