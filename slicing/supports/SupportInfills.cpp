/*
 * Fills the regions of the support records with infill, one kind of support at a time.
 * generateInfills pairs each list with its pattern and the flag of its side, and hands the enabled
 * ones to generateInfillsHelper, which writes the paths into each record that has a region. The
 * regions must be final by then, because the infill is computed from them once and does not follow
 * later changes.
 */
#include <algorithm>
#include <memory>

#include "geometry/Log.h"
#include "geometry/ParallelThresholds.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/supports/SupportGeneration.h"
#include "slicing/supports/SupportSettings.h"

void generateInfillsHelper(SupportSettings&, std::vector<SupportSlices*>& kind,
                           InfillBase2D* pattern)
{
    // A missing pattern is reported once per kind; the loop then skips every record and leaves its
    // infill as it was.
    if (!pattern)
        SLOG_WARNING(Supports) << "generateInfillsHelper" << " infill configuration not set ";
    const int64_t n = static_cast<int64_t>(kind.size());
    // below kParallelSlicesFrom regions the fork costs more than the work
    const int64_t regions = std::count_if(kind.begin(), kind.end(), hasRegion);
    std::vector<LogHold> lines(kind.size());  // the pattern's, per record
#pragma omp parallel for schedule(static) if (regions >= kParallelSlicesFrom)
    for (int64_t i = 0; i < n; ++i) {
        SupportSlices* record = kind[i];
        if (!pattern || !hasRegion(record))
            continue;
        const LogHold::Scope held(lines[size_t(i)]);
        // Threads handle different records at the same time, so each works on its own pattern
        // object and none is shared while getInfill runs.
        const std::unique_ptr<InfillBase2D> copy = pattern->clone();
        record->infill.paths = copy->getInfill(regionOf(*record), nullptr, 2);
    }
    releaseAll(lines);
}

void generateInfills(SupportSettings& s)
{
    struct Kind {
        std::vector<SupportSlices*>* list;
        InfillBase2D* pattern;
        const char* name;
        bool enabled;
    };
    const bool bed = s.generateBedSupports;
    const bool object = s.generateObjectSupports;
    const Kind kinds[] = {
        {&s.bottomObjectSupports, s.bottomObjectInfill, "bottomObjectSupports", object},
        {&s.bottomBedSupports, s.bottomBedInfill, "bottomBedSupports", bed},
        {&s.pillarBedSupports, s.pillarBedInfill, "pillarBedSupports", bed},
        {&s.pillarObjectSupports, s.pillarObjectInfill, "pillarObjectSupports", object},
        {&s.topBedSupports, s.topBedInfill, "topBedSupports", bed},
        {&s.topObjectSupports, s.topObjectInfill, "topObjectSupports", object},
    };
    for (const Kind& kind : kinds) {
        if (!kind.enabled)
            continue;
        SLOG_DEBUG(Supports) << "generateInfills" << kind.name;
        generateInfillsHelper(s, *kind.list, kind.pattern);
    }
}
