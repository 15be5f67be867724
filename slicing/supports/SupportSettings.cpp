/*
 * Manages the support records and the settings that the support passes share. fillFrom copies the
 * configuration, allocateSupportSlices creates one record per slice and kind, and
 * cleanupGenerateAllSupports deletes records of disabled sides after generation.
 * storeSupportSlices finally copies regions and infill into the slices, so it must run after both
 * are complete. SupportSettings owns the records in its six lists, and the slices own their
 * copies.
 */
#include "slicing/supports/SupportSettings.h"

#include <cmath>

#include "geometry/Log.h"
#include "slicing/SliceLayer.h"
#include "slicing/SupportConfiguration.h"

namespace {

// Leaves the list empty, unlike releaseSide, which keeps its length with null slots.
void releaseList(std::vector<SupportSlices*>& list)
{
    for (SupportSlices*& record : list) {
        delete record;
        record = nullptr;
    }
    list.clear();
}

void allocateList(std::vector<SupportSlices*>& list, size_t count)
{
    releaseList(list);
    list.resize(count);
    for (SupportSlices*& record : list)
        record = new SupportSlices();
}

// The length stays the same so that slice indexes remain valid; code that reads the list
// afterwards has to expect null. A second call on the same list only logs warnings.
void releaseSide(std::vector<SupportSlices*>& list)
{
    for (SupportSlices*& record : list) {
        if (!record) {
            SLOG_WARNING(Supports) << "cleanupGenerateAllSupports" << " double delete...";
            continue;
        }
        record->support.clear();
        delete record;
        record = nullptr;
    }
}

// A new record holding copies of the source's support and infill sets.
SupportSlices* storedCopy(const SupportSlices* source)
{
    auto* record = new SupportSlices();
    if (source) {
        record->support = source->support;
        record->infill = source->infill;
    }
    return record;
}

// The slice's previous record is deleted, so the slot must be null or own its record. An index
// beyond the list or a null source still yields a new, empty record, so the slot is not null
// afterwards.
void store(SupportSlices*& slot, const std::vector<SupportSlices*>& list, size_t i)
{
    delete slot;
    slot = storedCopy(i < list.size() ? list[i] : nullptr);
}

} // namespace

SupportSettings::~SupportSettings()
{
    for (std::vector<SupportSlices*>* list : kindLists())
        releaseList(*list);
}

std::vector<std::vector<SupportSlices*>*> SupportSettings::kindLists()
{
    return {&bottomObjectSupports, &bottomBedSupports, &pillarBedSupports,
            &pillarObjectSupports, &topBedSupports,    &topObjectSupports};
}

void SupportSettings::fillFrom(const SupportConfiguration& support, double layerHeight,
                               double scale)
{
    generateBedSupports = support.GenerateBedSupports;
    generateObjectSupports = support.GenerateObjectSupports;
    conicBase.enabled = support.bedConicBottom.Enabled;
    conicBase.enlargeFromLayer = support.bedConicBottom.Height;
    conicBase.coneAngle = support.bedConicBottom.ConeAngle;
    overhangAngle = support.OverhangAngle;
    debug = support.Debug;
    pillarBedClearance = support.bedPillars.Clearance;
    pillarObjectClearance = support.objectPillars.Clearance;
    offsetInOut = static_cast<double>(support.OffsetInOut);
    minLayerHeightThreshold = support.minLayerHeightThreshold;
    maxLayerHeightThreshold = support.maxLayerHeightThreshold;
    filterAccordingToUserSelection = support.FilterAccordingToUserSelection;
    generateBasedOnUserSelection = support.GenerateBasedOnUserSelection;
    // The patterns stay owned by the configuration, which must therefore outlive every use of
    // these pointers; nothing here deletes them.
    bottomObjectInfill = support.objectBottom.infill.get();
    bottomBedInfill = support.bedBottom.infill.get();
    pillarObjectInfill = support.objectPillars.infill.get();
    pillarBedInfill = support.bedPillars.infill.get();
    topObjectInfill = support.objectTop.infill.get();
    topBedInfill = support.bedTop.infill.get();
    topBedThickness = support.bedTop.Thickness;
    topObjectThickness = support.objectTop.Thickness;
    bottomBedThickness = support.bedBottom.Thickness;
    bottomObjectThickness = support.objectBottom.Thickness;
    topBedAirGap = support.bedTop.AirGap;
    topObjectAirGap = support.objectTop.AirGap;
    bottomObjectAirGap = support.objectBottom.AirGap;
    // The sideways reach of the overhang angle, in scaled units per unit of height. Example: 45
    // degrees with a scale of 1000 gives 1000, and a layer height of 0.2 then gives an
    // overhangOffset of 200. The value grows without bound as the angle nears 90 degrees.
    overhangOffsetPerMm = scale * std::tan(overhangAngle * M_PI / 180.0);
    overhangOffset = layerHeight * overhangOffsetPerMm;
    generateSupports = support.GenerateSupports;
}

void allocateSupportSlices(SupportSettings& s, size_t count)
{
    allocateList(s.bottomObjectSupports, count);
    allocateList(s.pillarObjectSupports, count);
    allocateList(s.topObjectSupports, count);
    allocateList(s.bottomBedSupports, count);
    allocateList(s.pillarBedSupports, count);
    allocateList(s.topBedSupports, count);
    // Clearing before resizing makes every element new; resize alone would keep the regions of the
    // elements already there.
    s.allSupportSlices.clear();
    s.allSupportSlices.resize(count);
}

// The pillar lists keep their records here; generateInfills and storeSupportSlices pass over a
// disabled side by its flag.
void cleanupGenerateAllSupports(SupportSettings& s)
{
    if (!s.generateObjectSupports) {
        releaseSide(s.bottomObjectSupports);
        releaseSide(s.topObjectSupports);
    }
    if (!s.generateBedSupports) {
        for (SupportSlices& record : s.allSupportSlices)
            record.support.clear();
        releaseSide(s.bottomBedSupports);
        releaseSide(s.topBedSupports);
    }
}

void storeSupportSlices(SupportSettings& s, SupportSliceTable& table)
{
    if (!s.generateSupports)
        return;
    const size_t n = std::min(table.size(), table.capacity());
    for (size_t i = 0; i < n; ++i) {
        SliceLayer* slice = table[i];
        // With a side disabled, its slots in the slices are left untouched, including records from
        // an earlier call.
        if (s.generateBedSupports) {
            store(slice->bedSupports2, s.topBedSupports, i);    // topBed
            store(slice->bedSupports, s.pillarBedSupports, i);  // pillarBed
            store(slice->bedSupports3, s.bottomBedSupports, i); // bottomBed
        }
        if (s.generateObjectSupports) {
            store(slice->objectSupports2, s.topObjectSupports, i);    // topObject
            store(slice->objectSupports, s.pillarObjectSupports, i);  // pillarObject
            store(slice->objectSupports3, s.bottomObjectSupports, i); // bottomObject
        }
    }
}

void dumpSupportSlices(const std::vector<SupportSlices*>& list)
{
    if (!logging::enabled(LogLevel::Debug, LogCategory::Supports))
        return;
    SLOG_DEBUG(Supports) << "dumpSupportSlices" << " size = " << list.size();
    for (size_t i = 0; i < list.size(); ++i) {
        const SupportSlices* record = list[i];
        // A null slot prints the same flag and size as an empty record; only the pointer tells
        // them apart.
        SLOG_DEBUG(Supports) << "i = " << i
                             << "SupportSlices * = " << static_cast<const void*>(record)
                             << " isBoundary = " << (record ? record->isBoundary : false)
                             << " support.size() = " << (record ? record->support.size() : 0);
    }
}
