// The rebuild of a toolpath tab and its two traversals: which slices of which instance are
// walked, in the order the job's print mode prints them.
#include <tbb/concurrent_vector.h>

#include "toolpath/OgrePathViewer.h"

#include <algorithm>
#include <limits>
#include <new>

#include <Ogre.h>

#include <QApplication>

#include "geometry/Log.h"
#include "slicing/CommonSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/MultimaterialScheduling.h"
#include "slicing/gcode/SequentialFileWriters.h"
#include "toolpath/ToolheadModel.h"
#include "toolpath/ToolpathPlayback.h"
#include "toolpath/ToolpathStatusDialog.h"
#include "ui_toolpathMainWindow.h"
#include "viewer/OgreCommon.h"

namespace {

// The largest raft slice count over the instances.
int64_t largestTable(const std::vector<SliceTable>& tables)
{
    size_t largest = 0;
    for (const SliceTable& table : tables)
        largest = std::max(largest, table.size());
    return int64_t(largest);
}

// Instances may have tables of different lengths or none, so both indexes are checked. A true
// result still allows a null slice in that slot.
bool holdsSlice(const std::vector<SliceTable>& tables, uint32_t i, int64_t s)
{
    return i < tables.size() && s >= 0 && uint64_t(s) < tables[i].size();
}

// Slice `s` of instance `i`, null when the tables do not hold it.
const SliceLayer* sliceAt(const std::vector<SliceTable>& tables, uint32_t i, int64_t s)
{
    return holdsSlice(tables, i, s) ? tables[i][size_t(s)] : nullptr;
}

}  // namespace

void OgrePathViewer::updateToolpath(bool waitCursor)
{
    playback->clear();  // its objects go with this build
    buildToolpath(waitCursor);
}

// Returns true only when the drawing ran without one of the caught exceptions; false can also mean
// there was no scene to draw in. replayPlayback hands the result to the recording.
bool OgrePathViewer::buildToolpath(bool waitCursor)
{
    if (sceneManager == nullptr)
        return false;
    bool complete = true;
    if (waitCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // A failed build leaves what it drew; the next one destroys it.
    try {
        rebuildToolpath();
    } catch (const Ogre::Exception& e) {
        SLOG_ERROR(View) << "updateToolpath"
                         << " : " << e.getFullDescription() << ", the toolpath is drawn in part";
        complete = false;
    } catch (const std::bad_alloc&) {
        SLOG_ERROR(View) << "updateToolpath"
                         << " : out of memory, the toolpath is drawn in part";
        complete = false;
    }
    // Needed here as well as in the traversals, because an exception skips their own call.
    restoreExtruderFields();
    if (waitCursor)
        QApplication::restoreOverrideCursor();
    return complete;
}

// Shows the toolpath up to playbackLimit without a rebuild each time. An empty playback is first
// filled by one recorded build; after that a call only cuts the recording and copies the toolhead
// state of the chosen piece back into the viewer. False means nothing was replayed.
bool OgrePathViewer::replayPlayback()
{
    if (sceneManager == nullptr || slicer == nullptr || playbackLimit < 1)
        return false;
    if (playback->state() == ToolpathPlayback::State::Empty) {
        // every piece drawn and recorded; the frame waits for the cut below
        const int64_t limit = playbackLimit;
        // The saved limit is put back after the build: a continuous traversal resets playbackLimit
        // to 1 when it exceeds the pieces drawn, as this maximum does.
        playbackLimit = std::numeric_limits<int64_t>::max();
        playback->begin();
        recordingPlayback = true;
        const bool complete = buildToolpath(false);
        recordingPlayback = false;
        ToolpathPlayback::Toolhead end;
        end.extruder = toolheadExtruder;
        end.path = toolheadPath;
        end.segment = toolheadSegment;
        end.x = toolheadX;
        end.y = toolheadY;
        end.z = toolheadZ;
        end.extruding = toolheadExtruding;
        end.retracting = toolheadRetracting;
        // the continuous traversals start again at 1 after the last piece; the sequential one does not
        playback->finish(end, slicer->printMode == 0 || slicer->printMode == 2, complete);
        playbackLimit = limit;
    }
    if (playback->state() != ToolpathPlayback::State::Replayable)
        return false;

    playback->show(playbackLimit);
    // With 10 recorded pieces a limit of 4 gives 4 and a limit of 12 gives 10.
    pieceCounter = std::min(playbackLimit, playback->pieces());
    const ToolpathPlayback::Toolhead& head = playback->toolheadAt(playbackLimit);
    toolheadExtruder = head.extruder;
    toolheadPath = head.path;
    toolheadSegment = head.segment;
    toolheadX = head.x;
    toolheadY = head.y;
    toolheadZ = head.z;
    toolheadExtruding = head.extruding;
    toolheadRetracting = head.retracting;
    if (const ToolpathPlayback::Report* report = playback->reportAt(playbackLimit))
        if (report->made && statusDialog != nullptr) {
            // the dialog reads the tool the build had given the extruder at that piece
            std::string tool = report->tool;
            if (report->extruder != nullptr)
                std::swap(report->extruder->tool, tool);
            statusDialog->updateData(report->item, report->extruder);
            // The second swap gives the extruder back its present tool, so the recorded one is in
            // place only for the dialog call.
            if (report->extruder != nullptr)
                std::swap(report->extruder->tool, tool);
        }
    // Comes after the lookups above, which need the limit as it was asked for. With 10 pieces a
    // limit of 11 shows them all and then restarts at 1, while a limit of 10 stays.
    if (playback->wraps() && playbackLimit > playback->pieces())
        playbackLimit = 1;
    updateToolhead(0);
    if (ogreCommon != nullptr && ogreCommon->mRoot != nullptr)
        ogreCommon->mRoot->renderOneFrame();
    return true;
}

void OgrePathViewer::setReport(bool made, TravelOrderItem* item, GCodeExtruder* extruder)
{
    reportMade = made;
    reportItem = item;
    reportExtruder = extruder;
}

void OgrePathViewer::noteDrawn(Ogre::ManualObject* object)
{
    if (recordingPlayback)
        playback->drawn(object);
}

// Snapshots the toolhead fields and the current report into the recording, one entry per call. The
// tool is copied by value because the extruder's own one can change as the build goes on.
void OgrePathViewer::notePiece()
{
    if (!recordingPlayback)
        return;
    ToolpathPlayback::Toolhead head;
    head.extruder = toolheadExtruder;
    head.path = toolheadPath;
    head.segment = toolheadSegment;
    head.x = toolheadX;
    head.y = toolheadY;
    head.z = toolheadZ;
    head.extruding = toolheadExtruding;
    head.retracting = toolheadRetracting;
    ToolpathPlayback::Report report;
    report.made = reportMade;
    report.item = reportItem;
    report.extruder = reportExtruder;
    if (reportMade && reportExtruder != nullptr)
        report.tool = reportExtruder->tool;
    playback->piece(head, report);
}

// Destroys the last build's scene objects, walks the slices again by print mode, then closes the
// tube objects and draws a frame. The destroy loops read the lists, so these are cleared only
// afterwards.
void OgrePathViewer::rebuildToolpath()
{
    meshFaceCounter = 0;
    for (Ogre::SceneNode* node : pathSceneNodes)
        sceneManager->destroySceneNode(node);
    for (Ogre::ManualObject* object : pathManualObjects)
        sceneManager->destroyManualObject(object);
    for (Ogre::Entity* entity : pathEntityObjects)
        sceneManager->destroyEntity(entity);
    pathSceneNodes.clear();
    pathManualObjects.clear();
    pathEntityObjects.clear();

    std::map<std::string, Ogre::ManualObject*>* const tubeMaps[] = {
        &tubeObjects, &tubeMoveObjects, &tubeRetractObjects, &tubeWipeBeforeRetractionObjects,
        &tubeWipeAfterRetractionObjects, &tubeCutAtDistanceObjects, &tubeWipeBeforeDeRetractionObjects,
        &tubeAvoidCrossingPerimetersObjects};
    for (auto* map : tubeMaps)
        map->clear();
    featureNodes.clear();

    // Modes 0 and 2 share one traversal; the argument true gets mode 2 past its print mode check.
    // A mode outside 0 to 2 draws no paths.
    if (slicer != nullptr) {
        switch (slicer->printMode) {
        case 0: updateToolpathCONTINUOUS(false); break;
        case 1: updateToolpathSEQMODELS(); break;
        case 2: updateToolpathCONTINUOUS(true); break;
        default: break;
        }
    }

    // the objects stay open while the builders append to them
    if (ToolpathMode == 2 || ToolpathMode == 3)
        for (auto* map : tubeMaps)
            for (auto& [feature, object] : *map)
                if (object != nullptr)
                    object->end();
    if (recordingPlayback)
        return;  // the replay cuts the objects first
    updateToolhead(0);
    if (ogreCommon != nullptr && ogreCommon->mRoot != nullptr)
        ogreCommon->mRoot->renderOneFrame();
}

void OgrePathViewer::createToolheads()
{
    // The destructor of ToolheadModel leaves its node in the scene, where a second "My_Extruder_0"
    // would clash with it, so the scene objects go before the models do.
    for (std::unique_ptr<ToolheadModel>& toolhead : toolheads)
        toolhead->destroySceneObjects();
    toolheads.clear();
    toolheads.push_back(std::make_unique<ToolheadModel>(this, 0));
    toolheads.front()->createModels("extruder");
}

void OgrePathViewer::showToolheads()
{
    for (std::unique_ptr<ToolheadModel>& toolhead : toolheads)
        toolhead->show();
}

void OgrePathViewer::hideToolheads()
{
    for (std::unique_ptr<ToolheadModel>& toolhead : toolheads)
        toolhead->hide();
}

void OgrePathViewer::setToolheadPosition(const Ogre::Vector3& position, int index)
{
    if (index >= 0 && size_t(index) < toolheads.size())
        toolheads[size_t(index)]->setPosition(position);
}

void OgrePathViewer::updateToolhead(int index)
{
    if (index < 0 || size_t(index) >= toolheads.size())
        return;
    ToolheadModel& toolhead = *toolheads[size_t(index)];
    toolhead.setPosition(Ogre::Vector3(toolheadX, toolheadY, toolheadZ));
    // Models are attached before visibility is set, since setVisible reaches only what hangs on
    // the node at that moment; one attached later could keep the hidden state from its loading.
    // showTools applies to all toolheads, not just this index.
    toolhead.showExtruding(toolheadExtruding);
    toolhead.showRetracting(toolheadRetracting);
    if (showTools)
        showToolheads();
    else
        hideToolheads();
}

// Puts the scheduling, the piece counter and the toolhead state back to the start. It dereferences
// slicer, so callers check that first; it runs before their print mode check, so a refused
// traversal still leaves a counter of 0.
void OgrePathViewer::startTraversal(MultimaterialScheduling& schedule, uint8_t& stop, ToolStatePtr& holder,
                                    uint32_t& objectCounter)
{
    schedule = MultimaterialScheduling();
    schedule.active = true;
    stop = 0;
    holder.reset();
    resetAllPathsDone(*slicer);
    objectCounter = 0;
    pieceCounter = 0;
    toolheadExtruder = nullptr;
    toolheadPath = nullptr;
    toolheadSegment = 0;
    toolheadExtruding = false;
    toolheadRetracting = false;
    setReport(false, nullptr, nullptr);
}

// A layer that ended without a stop is expected to have used up its schedule; leftovers are logged
// and the walk goes on. After a stop the caller repeats the layer, so the pending entries are
// dropped.
void OgrePathViewer::checkAfterLayer(const char* traversal, MultimaterialScheduling& schedule, uint8_t stop)
{
    if (!schedule.active)
        return;
    if (stop == 0) {
        if (!schedule.pending.empty() || !schedule.laterEntries.empty())
            SLOG_ERROR(View) << traversal << " Major multimaterial scheduling error";
    } else {
        schedule.pending.clear();
    }
}

void OgrePathViewer::showHeights(double zHeight, double accZHeight)
{
    ui->SliceHeightlineEdit->setText(QString::number(zHeight, 'g', 6));
    ui->HeightLineEdit->setText(QString::number(accZHeight, 'g', 6));
}

// Walks one slice of each instance before the next slice, and the rafts before the models. The
// schedule, stop flag and tool holder are passed to each createLayerNew call, which is how one
// call's outcome reaches the next.
void OgrePathViewer::updateToolpathCONTINUOUS(bool forced)
{
    if (slicer == nullptr)
        return;
    MultimaterialScheduling schedule;
    uint8_t stop = 0;
    ToolStatePtr holder;
    uint32_t objectCounter = 0;
    startTraversal(schedule, stop, holder, objectCounter);
    if (slicer->printMode != 0 && !forced)
        return;

    // sliceStart and maximumSlices count raft and model slices in one sequence, rafts first. With
    // R = 3, a start of 5 and an end of 10, the raft loop is empty and the models run from slice 2
    // to 6, which is also their `last`.
    const int64_t R = largestTable(slicer->raftSlices);
    const int64_t end = maximumSlices;
    const int64_t raftEnd = std::min(end, R);
    const int64_t step = std::max(sliceIncrement, 1);  // a step of 0 would never end
    double zRunning = kNoHeight;
    double accRunning = kNoHeight;

    // One pass over the instances at slice L, again from instance 0 while a tool change had
    // to wait; `last` is the phase's last shown slice, whose heights the fields take.
    const auto layerPasses = [&](int64_t L, const std::vector<SliceTable>& tables, int64_t last) {
        do {
            // On a repeat the flag is lowered before the instances are walked, or the loop could
            // not end; the new round also starts without the old round's tool.
            if (stop != 0) {
                stop = 0;
                if (schedule.active)
                    schedule.roundTool.clear();
            }
            for (uint32_t i = 0; i < numberOfMeshInstances; ++i) {
                createLayerNew(int32_t(i), int32_t(L), &objectCounter, tables, &schedule, &stop, &holder);
                checkAfterLayer("updateToolpathCONTINUOUS", schedule, stop);
                if (const SliceLayer* top = sliceAt(tables, i, last)) {
                    // The highest value over the instances wins, and an instance too short to hold
                    // `last` adds nothing.
                    zRunning = std::max(zRunning, top->zHeight);
                    accRunning = std::max(accRunning, top->accZHeight);
                }
            }
        } while (stop != 0);
    };
    for (int64_t L = sliceStart; L < raftEnd; L += step)
        layerPasses(L, slicer->raftSlices, raftEnd - 1);
    for (int64_t L = std::max<int64_t>(0, sliceStart - R); L < end - raftEnd; L += step) {
        layerPasses(L, slicer->slices, end - R - 1);
        showHeights(zRunning, accRunning);
    }
    // Covers a range that ends within the rafts, where the model loop never ran.
    showHeights(zRunning, accRunning);
    restoreExtruderFields();

    // a limit beyond the last piece starts playback again
    if (playbackLimit > pieceCounter)
        playbackLimit = 1;
}

void OgrePathViewer::updateToolpathCONTINUOUS() { updateToolpathCONTINUOUS(false); }

void OgrePathViewer::updateToolpathSEQFILES() { updateToolpathCONTINUOUS(true); }

// Walks in bands: K slices of one instance, then the same K of the next. With K = 5 and instances
// of 12 and 7 slices, all in range, the order is 0-4 of both, 5-9 of the first, 5-6 of the second,
// then 10-11 of the first.
void OgrePathViewer::updateToolpathSEQMODELS()
{
    if (slicer == nullptr)
        return;
    // the writer's band: never 0, all bits set for one band of every slice
    const int64_t K = partialSequentialBandLayers(*slicer, slicer->clearanceHeight);
    MultimaterialScheduling schedule;
    uint8_t stop = 0;
    ToolStatePtr holder;
    uint32_t objectCounter = 0;
    startTraversal(schedule, stop, holder, objectCounter);
    if (slicer->printMode != 1) {
        showHeights(kNoHeight, kNoHeight);
        return;
    }

    const int64_t R = largestTable(slicer->raftSlices);
    const int64_t end = maximumSlices;
    const int64_t raftEnd = std::min(end, R);
    double zLast = kNoHeight;
    double accLast = kNoHeight;

    // Slices L to L + K - 1 of instance i, again while a tool change had to wait; the chunk
    // is not cut at the end of the range.
    const auto chunkPasses = [&](uint32_t i, int64_t L, const std::vector<SliceTable>& tables) {
        do {
            if (stop != 0) {
                stop = 0;
                if (schedule.active)
                    schedule.roundTool.clear();
            }
            // The table size is the bound, not the shown range: with K = 5 and a range ending at
            // 7, the chunk from 5 still walks up to slice 9 if the instance has it.
            for (int64_t l = L; l < L + K && uint64_t(l) < tables[i].size(); ++l) {
                createLayerNew(int32_t(i), int32_t(l), &objectCounter, tables, &schedule, &stop, &holder);
                checkAfterLayer("updateToolpathSEQMODELS", schedule, stop);
                if (const SliceLayer* slice = tables[i][size_t(l)]) {
                    // Takes the heights of the slice just walked, not a maximum as in the
                    // continuous traversal, so the fields can drop when the next instance begins
                    // lower.
                    zLast = slice->zHeight;
                    accLast = slice->accZHeight;
                    showHeights(zLast, accLast);
                }
            }
        } while (stop != 0);
        showHeights(zLast, accLast);
    };
    const auto phase = [&](int64_t from, int64_t to, const std::vector<SliceTable>& tables) {
        // An instance without slice L is passed over, which also guards the unchecked tables[i]
        // inside chunkPasses.
        for (int64_t L = from; L < to; L += K)
            for (uint32_t i = 0; i < numberOfMeshInstances; ++i)
                if (holdsSlice(tables, i, L))
                    chunkPasses(i, L, tables);
    };
    phase(sliceStart, raftEnd, slicer->raftSlices);
    phase(std::max<int64_t>(0, sliceStart - R), end - raftEnd, slicer->slices);
    showHeights(zLast, accLast);
    restoreExtruderFields();
}
