#pragma once
// Hand-built slicing results for the toolpath build, never run: mesh and instance records,
// raft and model slices of distinct heights, and in every slice a Sequential Layer root over
// an "Insets" and an "Infills" item with small tours. A drawn vertex tells where it comes
// from: its x the instance, its z the slice.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <Ogre.h>

#include "slicing/MultiMaterialRecord.h"
#include "slicing/SliceLayer.h"
#include "slicing/Slicer.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelOrderPath.h"
#include "slicing/travel/WipeTowerItem.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelOrderItem.h"
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

#include "support/HeadlessOgre.h"
#include "support/LogCapture.h"
#include "support/ProjectWindowTest.h"
#include "toolpath/OgrePathViewer.h"

namespace toolpathfixtures {

constexpr double kRaftThickness = 0.3;   // mm
constexpr double kModelThickness = 0.2;  // mm
constexpr int64_t kInstanceSpacing = 100000;  // micrometres between instances in x
constexpr int64_t kSquareSide = 2000;         // micrometres

struct JobShape {
    uint32_t instances = 1;
    uint32_t raftSlices = 0;   // per instance
    uint32_t modelSlices = 10; // per instance
    PrintMode printMode = PrintModeContinuousSlices;
    double clearanceHeight = 0.0;  // mm, the partial-sequential height
    std::string insetTool = "T0";
    std::string infillTool = "T0";
    std::string towerTool;  // not empty: the insets' record carries a forced tower of this tool
};

inline GCodeExtruder* extruderOfTool(const std::string& tool)
{
    auto* extruder = new GCodeExtruder;
    extruder->tool = tool;
    return extruder;
}

// A tour of `xy` printed in order; `extruded` (one per step) says which steps print.
inline void setTour(TravelTSP& tour, const ClipperLib::Path& xy, const std::vector<bool>& extruded)
{
    tour.points = xy;
    tour.order.clear();
    for (size_t i = 0; i < xy.size(); ++i)
        tour.order.push_back(int32_t(i));
    tour.stepKinds.resize(xy.size());
    for (size_t k = 0; k < extruded.size() && k < xy.size(); ++k)
        tour.stepKinds[k] = extruded[k];
    tour.retractions = std::make_unique<TravelBits>(xy.size());
}

// An item of `type` named `name` under `parent`.
inline TravelOrderItem* addItem(TravelOrderItem& parent, uint32_t type, const std::string& name)
{
    auto* item = new TravelOrderItem;
    item->parent = &parent;
    item->name = name;
    item->node.type = type;
    parent.children.push_back(item);
    return item;
}

// A tower whose paths all print with one extruder of `tool`: `insets` square outlines at
// x0 (one more side each), then, when `infill`, one line; `travel` adds a travel (a
// retracting one when `retract`) at the start of every path.
inline WipeTowerItem* makeTower(int64_t x0, int insets, bool infill, const std::string& tool, bool travel = false,
                         bool retract = false)
{
    auto* tower = new WipeTowerItem;
    tower->towerSelection = std::make_unique<ExtruderSelection>();
    tower->towerSelection->perimetersExtruder = new ExtruderList;
    for (int i = 0; i < insets; ++i)
        tower->towerSelection->perimetersExtruder->push_back(extruderOfTool(tool));
    tower->towerSelection->infillExtruder = extruderOfTool(tool);
    const auto fill = [&](TravelTSP& t, ClipperLib::Path points, bool perimeter, uint32_t level) {
        std::vector<bool> kinds(points.size() - 1, true);
        if (travel) {
            points.insert(points.begin(), {x0 - 500, -500});
            kinds.insert(kinds.begin(), false);
        }
        setTour(t, points, kinds);
        if (travel && retract)
            setBit(*t.retractions, 0);
        t.extruderSelection = tower->towerSelection.get();
        t.insetLevel = perimeter ? level : 0;
    };
    tower->towerInsetTours = std::make_unique<TourList>(size_t(insets));
    for (int i = 0; i < insets; ++i) {
        const int64_t d = 100 * i;
        fill((*tower->towerInsetTours)[size_t(i)],
             {{x0 + d, d}, {x0 + 1000 - d, d}, {x0 + 1000 - d, 1000 - d}, {x0 + d, 1000 - d}, {x0 + d, d}}, true,
             uint32_t(i));
    }
    if (infill) {
        tower->towerInfillTour = std::make_unique<TravelTSP>();
        fill(*tower->towerInfillTour, {{x0 + 300, 500}, {x0 + 700, 500}}, false, 0);
    }
    return tower;
}

// "Insets": one closed square at x0; "Infills": one line across it.
inline void fillSlice(SliceLayer& slice, int64_t x0, const JobShape& shape)
{
    TravelOrderItem& root = slice.travelOrder.root();
    root.name = "Sequential Layer";
    root.node.type = TravelOrderItemSequentialLayer;
    TravelOrderItem* insets = addItem(root, TravelOrderItemInset, "Insets");
    insets->node.insetTours = std::make_unique<TourList>(1);
    setTour(insets->node.insetTours->front(),
            {{x0, 0}, {x0 + kSquareSide, 0}, {x0 + kSquareSide, kSquareSide}, {x0, kSquareSide}, {x0, 0}},
            {true, true, true, true});
    insets->node.extruders.perimetersExtruder = new ExtruderList{extruderOfTool(shape.insetTool)};
    if (!shape.towerTool.empty()) {
        // two outlines and a line, beside the square
        std::vector<TravelOrderPath>& records = *insets->node.makeMergedInsets(1);
        records[0].appendForcedWipeTower(makeTower(x0 + 10000, 2, true, shape.towerTool, true));
        // the slice's tower record, as a job with towers has one
        if (slice.multiMaterial == nullptr) slice.multiMaterial = new MultiMaterialRecord();
        slice.multiMaterial->towers.emplace_back().id.tool = shape.towerTool;
    }
    TravelOrderItem* infill = addItem(root, TravelOrderItemInfill, "Infills");
    infill->node.infillTour = std::make_unique<TravelTSP>();
    setTour(*infill->node.infillTour, {{x0 + 500, 1000}, {x0 + 1500, 1000}}, {true});
    infill->node.extruders.infillExtruder = extruderOfTool(shape.infillTool);
}

// Slice tops: raft slice s at 0.3 (s + 1), model slice s at 0.3 R + 0.2 (s + 1).
inline double raftTop(uint32_t s) { return kRaftThickness * (s + 1); }
inline double modelTop(uint32_t raftSlices, uint32_t s) { return kRaftThickness * raftSlices + kModelThickness * (s + 1); }

inline std::shared_ptr<Slicer> buildJob(const JobShape& shape)
{
    auto job = std::make_shared<Slicer>();
    job->printMode = shape.printMode;
    job->clearanceHeight = shape.clearanceHeight;
    auto* mesh = new SlicerProjectMesh;
    job->meshes.push_back(mesh);
    for (uint32_t i = 0; i < shape.instances; ++i) {
        auto* instance = new SlicerProjectInstance;
        instance->owner = mesh;
        mesh->instances.push_back(instance);
        const int64_t x0 = int64_t(i) * kInstanceSpacing;
        job->raftSlices.emplace_back();
        for (uint32_t s = 0; s < shape.raftSlices; ++s) {
            SliceLayer* slice = job->makeSlice();
            slice->zHeight = kRaftThickness;
            slice->accZHeight = raftTop(s);
            fillSlice(*slice, x0, shape);
            job->raftSlices.back().push_back(slice);
        }
        job->slices.emplace_back();
        for (uint32_t s = 0; s < shape.modelSlices; ++s) {
            SliceLayer* slice = job->makeSlice();
            slice->zHeight = kModelThickness;
            slice->accZHeight = modelTop(shape.raftSlices, s);
            fillSlice(*slice, x0, shape);
            job->slices.back().push_back(slice);
        }
    }
    return job;
}

// Where a drawn line comes from.
struct DrawnSlice {
    bool raft = false;
    uint32_t instance = 0;
    uint32_t slice = 0;
    bool operator==(const DrawnSlice& o) const
    {
        return raft == o.raft && instance == o.instance && slice == o.slice;
    }
};

inline std::ostream& operator<<(std::ostream& out, const DrawnSlice& d)
{
    return out << (d.raft ? "raft " : "model ") << d.instance << ":" << d.slice;
}

// The slices of the lines of `object` (two vertices each), in drawing order, one entry per
// run of lines of the same slice.
inline std::vector<DrawnSlice> drawnSlices(const Ogre::ManualObject* object, uint32_t raftSlices)
{
    std::vector<DrawnSlice> drawn;
    if (object == nullptr)
        return drawn;
    const std::vector<SectionVertex> vertices = readSectionVertices(object);
    for (size_t v = 0; v < vertices.size(); v += 2) {
        const Ogre::Vector3& p = vertices[v].position;
        const double top = p.z / 10.0;  // mm
        DrawnSlice d;
        d.instance = uint32_t(std::lround(p.x * 100.0 / double(kInstanceSpacing)));
        d.raft = top < kRaftThickness * raftSlices + 1e-4;
        d.slice = d.raft ? uint32_t(std::lround(top / kRaftThickness) - 1)
                         : uint32_t(std::lround((top - kRaftThickness * raftSlices) / kModelThickness) - 1);
        if (drawn.empty() || !(drawn.back() == d))
            drawn.push_back(d);
    }
    return drawn;
}

// Model (or raft) slices `from`, `from` + `step`, … below `to` of one instance.
inline std::vector<DrawnSlice> sliceRun(bool raft, uint32_t instance, uint32_t from, uint32_t to, uint32_t step = 1)
{
    std::vector<DrawnSlice> run;
    for (uint32_t s = from; s < to; s += step)
        run.push_back({raft, instance, s});
    return run;
}

inline std::vector<DrawnSlice> operator+(std::vector<DrawnSlice> a, const std::vector<DrawnSlice>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A preview of `job` without plate viewer inside `parent`, drawn once by its constructor.
inline OgrePathViewer* openPreview(const std::shared_ptr<Slicer>& job, OgreCommon* common, QWidget* parent,
                                   const std::string& name = "OgrePathViewer_fixture")
{
    const std::string none;
    return new OgrePathViewer(job, none, none, none, none, none, none, none, none, none, none, none, none, none,
                              none, none, none, none, common, name, nullptr, parent);
}

struct FrameCounter : Ogre::FrameListener {
    int frames = 0;
    bool frameStarted(const Ogre::FrameEvent&) override
    {
        ++frames;
        return true;
    }
};

// A shown main window and one preview of a hand-built job inside it.
class ToolpathWindowTest : public ProjectWindowTest {
protected:
    ToolpathWindowTest() : ProjectWindowTest("toolpathwindow") {}

    void TearDown() override
    {
        delete preview;
        preview = nullptr;
    }

    // A preview of a new job of `shape` (the previous one closed), built once more after
    // `prepare` set its range.
    OgrePathViewer* open(const JobShape& shape)
    {
        delete preview;
        job = buildJob(shape);
        preview = openPreview(job, window.ogreCommon, &window);
        return preview;
    }

    // Builds with the range [start, end) in steps of `increment`; returns the lines the build
    // logged, each followed by a line feed.
    std::string build(int start, int end, int increment = 1)
    {
        preview->sliceStart = start;
        preview->maximumSlices = end;
        preview->sliceIncrement = increment;
        LogCapture capture;
        preview->updateToolpath(false);
        return capture.text();
    }

    // A preview of five slices whose insets are one wall across the bed centre, 60 mm long
    // and 40 mm wide, shown as solid pieces in the tab `tab` in `viewerMode` and built.
    void openWideWall(const QString& tab, int32_t viewerMode)
    {
        JobShape shape;
        shape.modelSlices = 5;
        open(shape);
        for (SliceLayer* slice : job->slices[0]) {
            TravelOrderItem* insets = slice->travelOrder.root().children[0];
            setTour(insets->node.insetTours->front(), {{-30000, 0}, {30000, 0}}, {true});
            insets->node.extruders.perimetersExtruder->front()->lineWidth = 40.0;
        }
        preview->shownItems[3] = false;  // the infill line on top
        window.tabs->addTab(preview, tab);
        window.tabs->setCurrentWidget(preview);
        preview->ToolpathMode = 3;
        preview->ViewerMode = viewerMode;
        build(0, 5);
    }

    Ogre::ManualObject* writeObject(const std::string& feature) const
    {
        const auto found = preview->tubeObjects.find(feature);
        return found == preview->tubeObjects.end() ? nullptr : found->second;
    }

    std::vector<DrawnSlice> drawn(const std::string& feature = "Insets", uint32_t raftSlices = 0) const
    {
        return drawnSlices(writeObject(feature), raftSlices);
    }

    // Ends the open objects of a builder called outside a build, as the build would.
    void endTubeObjects()
    {
        for (auto* map : {&preview->tubeObjects, &preview->tubeMoveObjects, &preview->tubeRetractObjects,
                          &preview->tubeWipeBeforeRetractionObjects, &preview->tubeWipeAfterRetractionObjects,
                          &preview->tubeCutAtDistanceObjects, &preview->tubeWipeBeforeDeRetractionObjects,
                          &preview->tubeAvoidCrossingPerimetersObjects})
            for (auto& entry : *map)
                entry.second->end();
    }

    size_t sceneManualObjects() const
    {
        return preview->sceneManager->getMovableObjects(Ogre::ManualObjectFactory::FACTORY_TYPE_NAME).size();
    }

    ModalAnswerer answerer;
    std::shared_ptr<Slicer> job;
    OgrePathViewer* preview = nullptr;
};

}  // namespace toolpathfixtures
