/*
 * Frees the parts a layer range holds by pointer. Two flags steer it: without ownsParts.value
 * nothing is deleted, and ownsParts.patterns decides whether the patterns and most sections go as
 * well.
 */
#include "slicing/SlicerConfiguration.h"

#include "slicing/AdvancedInfillConfiguration.h"
#include "slicing/BrimConfiguration.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/WipeTowerConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/travel/TravelOrderConfiguration.h"

namespace {

// The listed patterns and extruders go first, as they are reached only through the object deleted
// last.
void freeAdvanced(AdvancedInfillConfiguration* advanced) {
    if (!advanced) return;
    for (InfillBase2D* pattern : advanced->infills) delete pattern;
    for (GCodeExtruder* extruder : advanced->extruders) delete extruder;
    delete advanced;
}

}  // namespace

SlicerConfiguration::~SlicerConfiguration()
{
    if (!ownsParts.value)
        return;
    if (ownsParts.patterns) {
        delete skirt;
        delete brim;
        // The raft is tested for null because its two patterns are read through it before it is
        // deleted.
        if (raft) {
            delete raft->thickInfill;
            delete raft->thinInfill;
            delete raft;
        }
        // Only the patterns inside the support section go here; the section itself is deleted
        // further down.
        if (support) {
            for (SupportLayerSettings* s : {&support->bedTop, &support->bedBottom,
                                            &support->objectTop, &support->objectBottom})
                delete s->infill;
            delete support->bedPillars.infill;
            delete support->objectPillars.infill;
        }
        delete infill;
        delete topInfill;
        delete bottomInfill;
        delete topBottomInfill;
        freeAdvanced(advancedInfill);
        freeAdvanced(advancedTopInfill);
        freeAdvanced(advancedBottomInfill);
        freeAdvanced(advancedTopBottomInfill);
        if (wipeTowers) {
            for (WipeTowerEntry& tower : wipeTowers->towers) {
                delete tower.extruder;
                delete tower.infill;
            }
            delete wipeTowers;
        }
    }
    // Outside the patterns test: these two go whenever ownsParts.value is set, and without
    // ownsParts.patterns the support's infills are left alone.
    delete support;
    delete schedulingRoot;
}
