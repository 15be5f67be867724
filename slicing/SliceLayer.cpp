/*
 * Tears down a layer: records it owns are deleted, while the shared skirt, brim and raft pointers
 * are only reset. The release methods can also run earlier, one by one, since each leaves its part
 * empty and the destructor then finds nothing more to free there.
 */
#include "slicing/SliceLayer.h"

#include "slicing/MultiMaterialRecord.h"
#include "slicing/SliceInfillData.h"
#include "slicing/supports/SupportSlices.h"

SliceLayer::SliceLayer() { travelOrder.reset(); }

SliceLayer::~SliceLayer()
{
    releaseSegments();
    releaseContourLists();
    releaseIslands();
    releaseInfillData();
    // Needs the skirt and brim pointers, so it must come before they are reset below.
    emptySharedSkirtBrim(*this);
    for (SupportSlices** record : {&bedSupports, &objectSupports, &bedSupports2, &bedSupports3,
                                   &objectSupports2, &objectSupports3}) {
        delete *record;
        *record = nullptr;
    }
    skirt = nullptr;
    brim = nullptr;
    raft = nullptr;
    delete multiMaterial;
    multiMaterial = nullptr;
    travelOrder.clear();
}

void SliceLayer::releaseSegments()
{
    for (SegmentTable* table : segmentTables) {
        for (Line2D*& line : *table) {
            releaseLine(line);
            line = nullptr;
        }
        delete table;
    }
    segmentTables.clear();
    // Last, because the lines released above may lie inside these blocks.
    segmentBlocks.clear();
}

void SliceLayer::releaseContourLists()
{
    contours.openPolygons.clear();
    contours.closedPolygons.clear();
}

void SliceLayer::releaseIslands()
{
    islands.insets.clear();
    islands.outerInsetLine.clear();
}

void SliceLayer::releaseInfillData()
{
    delete infillData;
    infillData = nullptr;
}
