/*
 * Checks how the records of a quick print form become one configuration per mesh instance, and how
 * the finished project is handed to a slicer job. The usual path is to fill a QuickEntryRecords,
 * build the project from it, then let FillQuickJob move the configurations into a QuickSlicer and
 * add the bed and job-wide values. Much of the checking is about ownership: configurations must
 * share no part with each other or with the form, and rebuilding or destroying must free what came
 * before. Live allocation counts back this up where counting is available. The rest covers single
 * form sections, the pattern builder, the round trip through InfillFactory and the filling in of
 * empty tool names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "slicing/AdvancedInfillConfiguration.h"
#include "slicing/QuickJobAssembly.h"
#include "slicing/QuickSlicer.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/infill/InfillFactory.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "support/LiveAllocations.h"
#include "support/LogCapture.h"

namespace {

// Two meshes of two instances each; every instance has a grid of its own (never read here).
struct TwoByTwo {
    TwoByTwo() {
        for (int m = 0; m < 2; ++m) {
            auto* mesh = new SlicerProjectMesh();
            mesh->name = "mesh" + std::to_string(m);
            for (int i = 0; i < 2; ++i) {
                auto* instance = new SlicerProjectInstance();
                instance->owner = mesh;
                // Slot 2 * m + i gives each instance a different address, for example 2 for the
                // first instance of the second mesh. The address serves as an identity to compare
                // and must not be dereferenced, as there is just an int behind it.
                instance->supportGrid = reinterpret_cast<FaceSupports*>(&grids[2 * m + i]);
                mesh->instances.push_back(instance);
            }
            project.meshes.push_back(mesh);
        }
    }
    // The configurations go first, while the instances that point to them still exist. After a
    // hand-over to a job the project has none left, and the meshes are still deleted here.
    ~TwoByTwo() {
        project.releaseConfigurations();
        for (SlicerProjectMesh* mesh : project.meshes) delete mesh;
    }
    // Lists mesh by mesh, so index 3 is the second instance of the second mesh.
    std::vector<SlicerProjectInstance*> instances() const {
        std::vector<SlicerProjectInstance*> all;
        for (SlicerProjectMesh* mesh : project.meshes)
            all.insert(all.end(), mesh->instances.begin(), mesh->instances.end());
        return all;
    }
    SlicerProject project;
    int grids[4] = {};
};

// The kind is just a label here: the pattern is made of parallel lines whatever kind is given.
// Tests that compare kinds therefore check that the label is carried along, not the geometry.
PatternPrototype lines(uint32_t kind, double density) {
    return PatternPrototype::of(kind, InfillFactory::generateParallelLine(400.0, density, 45.0));
}

// A form with the skirt off, brim and raft on, supports off, no tower, a two-node tree.
QuickEntryRecords usualEntry() {
    QuickEntryRecords e;
    e.sliceInc = 0.15;
    e.insetsCount = 3;
    e.insetWidth = 450.0;
    // The flag tells whether the form has an overlap field, and the number after it is the
    // overlap.
    e.infill = {InfillKindGridLine, 20.0, 450.0, true, 30};
    e.top = {InfillKindZigZag, 100.0, 450.0, true, 15};
    // With the flag off the 0 is not used, and the built pattern is expected to keep the
    // generator's overlap of 15.
    e.bottom = {InfillKindParallelLine, 100.0, 450.0, false, 0};
    // Creating the record is what switches a section on. The skirt is never created, so it must
    // come out null.
    e.brim.emplace().perimeters = 4;
    RaftRecord& raft = e.raft.emplace();
    raft.thin = lines(InfillKindParallelLine, 100.0);
    raft.thick = lines(InfillKindZigZag, 50.0);
    raft.perimeterExtrusionWidth = 500.0;
    e.support.values.OverhangAngle = 55.0;
    // Filled in although supports are off, so that finding no patterns in the configuration proves
    // they were left out on purpose and not for want of input.
    for (PatternPrototype* p :
         {&e.support.bedPillars, &e.support.objectPillars, &e.support.bedTop, &e.support.objectTop,
          &e.support.bedBottom, &e.support.objectBottom})
        *p = lines(InfillKindParallelLine, 20.0);
    e.sections.values.EPrecision = 4;
    e.sections.values.platerTemperature = 55.0;
    // One tree is shared by the form, and each configuration has to get a copy of its own from it.
    auto tree = std::make_shared<TravelOrderConfiguration>("Main");
    tree->addChild(new TravelOrderConfiguration("Insets"));
    tree->addChild(new TravelOrderConfiguration("Infills"));
    e.scheduling.prebuilt = tree;
    return e;
}

// The order is relied on by index elsewhere: position 3 is the top pattern of the object supports.
std::vector<InfillBase2D*> supportPatterns(const SupportConfiguration& s) {
    return {s.bedPillars.infill.get(), s.objectPillars.infill.get(), s.bedTop.infill.get(),
            s.objectTop.infill.get(),  s.bedBottom.infill.get(),     s.objectBottom.infill.get()};
}

TEST(QuickJobAssembly, TwoMeshesOfTwoInstancesGetFourEqualConfigurationsSharingNothing) {
    TwoByTwo job;
    const QuickEntryRecords entry = usualEntry();
    BuildQuickProject(job.project, entry);
    ASSERT_EQ(job.project.configurations.size(), 4u);
    // Addresses of all parts go into a set while a counter tracks how many were added. If two
    // configurations shared a part, the set would end up smaller than the count.
    std::set<const void*> parts;
    size_t partCount = 0;
    auto own = [&](const void* p) {
        ASSERT_NE(p, nullptr);
        parts.insert(p);
        ++partCount;
    };
    for (SlicerProjectInstance* instance : job.instances()) {
        ASSERT_EQ(instance->configurations.size(), 1u);
        const SlicerConfiguration& c = *instance->configurations[0];
        EXPECT_EQ(c.sliceInc, 0.15);
        // Three insets of 450.0 become three whole numbers, one width per inset.
        EXPECT_EQ(c.insetExtrusionWidths, std::vector<int32_t>(3, 450));
        EXPECT_FALSE(c.advancedInset);
        EXPECT_EQ(c.infillKind, InfillKindGridLine);
        EXPECT_EQ(c.infill->getOverlap(), 30u);
        EXPECT_EQ(c.topInfill->getOverlap(), 15u);
        EXPECT_EQ(c.bottomInfill->getOverlap(), 15u);  // no overlap field: the generator's
        EXPECT_EQ(c.topBottomInfill, nullptr);
        EXPECT_EQ(c.skirt, nullptr);
        EXPECT_EQ(c.brim->perimeters, 4);
        EXPECT_EQ(c.raft->extrusionWidth, 500);
        EXPECT_EQ(c.raft->thickInfillKind, InfillKindZigZag);
        EXPECT_EQ(c.wipeTowers, nullptr);
        EXPECT_EQ(c.EPrecision, 4);
        EXPECT_EQ(*c.platerTemperature, 55.0);
        ASSERT_NE(c.support, nullptr);
        EXPECT_EQ(c.support->OverhangAngle, 55.0);
        // The grid is the exception to the no-sharing rule: it is borrowed from the instance, so
        // the same pointer is expected.
        EXPECT_EQ(c.support->supportGrid, instance->supportGrid);
        // With supports off the values such as the angle are still carried over, but no pattern is
        // made.
        for (InfillBase2D* p : supportPatterns(*c.support)) EXPECT_EQ(p, nullptr);
        ASSERT_EQ(c.schedulingRoot->children.size(), 2u);
        for (const void* p :
             {(const void*)c.infill.get(), (const void*)c.topInfill.get(), (const void*)c.bottomInfill.get(),
              (const void*)c.brim.get(), (const void*)c.raft.get(), (const void*)c.raft->thinInfill.get(),
              (const void*)c.raft->thickInfill.get(), (const void*)c.support.get(),
              (const void*)c.schedulingRoot.get()})
            own(p);
    }
    // The form's own raft patterns join the set without being counted, so a configuration that
    // merely pointed to them would show up too. Nine parts for each of four configurations plus
    // these two make 38 different addresses.
    for (const PatternPrototype* p : {&entry.raft->thin, &entry.raft->thick})
        parts.insert(p->pattern.get());
    EXPECT_EQ(parts.size(), partCount + 2) << "a part is shared";
}

TEST(QuickJobAssembly, RebuildingKeepsOneConfigurationAndFreesTheEarlierOnes) {
    TwoByTwo job;
    const QuickEntryRecords entry = usualEntry();
    BuildQuickProject(job.project, entry);
    // The level to return to: a second build that left the earlier configurations alive would
    // raise the count.
    const int64_t afterFirst = liveallocations::count();
    BuildQuickProject(job.project, entry);
    for (SlicerProjectInstance* instance : job.instances())
        EXPECT_EQ(instance->configurations.size(), 1u);
    EXPECT_EQ(job.project.configurations.size(), 4u);
    if (liveallocations::available()) EXPECT_EQ(liveallocations::count(), afterFirst);
    // one instance rebuilt on its own replaces its configuration only
    SlicerProjectInstance& first = *job.instances()[0];
    // Kept to show that rebuilding the first instance leaves its neighbour's configuration in
    // place, not replaced by an equal one.
    SlicerConfiguration* other = job.instances()[1]->configurations[0];
    BuildInstanceConfiguration(job.project, first, entry, QuickRoad::perMesh);
    // Still four: the new configuration takes the place of the old one in the project's list as
    // well as in the instance.
    EXPECT_EQ(job.project.configurations.size(), 4u);
    EXPECT_EQ(job.instances()[1]->configurations[0], other);
    if (liveallocations::available()) EXPECT_EQ(liveallocations::count(), afterFirst);
}

// Each case changes the usual form and checks one configuration of the all-meshes road
// (or of the per-mesh road).
struct SectionCase {
    const char* what;
    QuickRoad road;
    // Plain function pointers, so the lambdas in the table cannot capture anything and work on
    // their arguments alone.
    void (*change)(QuickEntryRecords&);
    // Receives the form as well, so that a check can compare a made pattern with the one it was
    // copied from.
    void (*check)(const SlicerConfiguration&, const QuickEntryRecords&);
};

const SectionCase kSectionCases[] = {
    {"supports on: six patterns of their own with the dialogs' kinds", QuickRoad::allMeshes,
     [](QuickEntryRecords& e) {
         e.support.values.GenerateSupports = true;
         e.support.objectTop = lines(InfillKindZigZag, 30.0);
     },
     [](const SlicerConfiguration& c, const QuickEntryRecords& e) {
         const std::vector<InfillBase2D*> made = supportPatterns(*c.support);
         for (size_t k = 0; k < made.size(); ++k) EXPECT_NE(made[k], nullptr) << k;
         // Must be a copy of the dialog's pattern, not the same object.
         EXPECT_NE(made[3], e.support.objectTop.pattern.get());
         EXPECT_EQ(c.support->objectTop.infillKind, InfillKindZigZag);
     }},
    {"merged surfaces: the top trio into the merged pattern only", QuickRoad::allMeshes,
     [](QuickEntryRecords& e) {
         e.mergeTopAndBottom = true;
         e.advancedTop.on = true;
         e.advancedTop.infills.push_back(lines(InfillKindParallelLine, 40.0));
         e.advancedTop.extruders.emplace_back();
     },
     [](const SlicerConfiguration& c, const QuickEntryRecords&) {
         EXPECT_EQ(c.topInfill, nullptr);
         EXPECT_EQ(c.bottomInfill, nullptr);
         ASSERT_NE(c.topBottomInfill, nullptr);
         // The usual form has zigzag on top and parallel lines at the bottom, so this kind shows
         // that the top's settings win when the two are merged.
         EXPECT_EQ(c.topBottomInfillKind, InfillKindZigZag);
         EXPECT_EQ(c.advancedTopInfill, nullptr);
         ASSERT_NE(c.advancedTopBottomInfill, nullptr);
         EXPECT_EQ(c.advancedTopBottomInfill->infills.size(), 1u);
     }},
    {"towers: each configuration its own extruder and pattern", QuickRoad::allMeshes,
     [](QuickEntryRecords& e) {
         TowerRecord& t = e.towers.emplace_back();
         t.extruder.emplace().tool = "T1";
         t.infill = lines(InfillKindParallelLine, 100.0);
     },
     [](const SlicerConfiguration& c, const QuickEntryRecords& e) {
         ASSERT_NE(c.wipeTowers, nullptr);
         ASSERT_EQ(c.wipeTowers->towers.size(), 1u);
         EXPECT_EQ(c.wipeTowers->towers[0].extruder->tool, "T1");
         // The tower's pattern must also be a copy, so the form can be reused or dropped without
         // touching the configuration.
         EXPECT_NE(c.wipeTowers->towers[0].infill.get(), e.towers[0].infill.pattern.get());
     }},
    {"advanced insets on the all-meshes road: the table's rows", QuickRoad::allMeshes,
     [](QuickEntryRecords& e) {
         e.useAdvancedInsets = true;
         // Widths and overlaps are typed in millimetres and stored as whole micrometres.
         e.advancedInsets = {{0.45, 0.05}, {0.4, 0.0299999}};
     },
     [](const SlicerConfiguration& c, const QuickEntryRecords&) {
         EXPECT_TRUE(c.advancedInset);
         // The table's two rows replace the form's count of three insets.
         EXPECT_EQ(c.insetExtrusionWidths, (std::vector<int32_t>{450, 400}));
         // Fractions are cut off, not rounded: 0.0299999 mm is 29.9999 micrometres and becomes 29.
         EXPECT_EQ(c.insetExtrusionOverlaps, (std::vector<int32_t>{50, 29}));
     }},
    {"per mesh: no inset table, the entry's own layer texts", QuickRoad::perMesh,
     [](QuickEntryRecords& e) {
         // The same switch that fills the widths on the all-meshes road has no effect here, so the
         // three equal insets of the form remain.
         e.useAdvancedInsets = true;
         e.advancedInsets = {{0.45, 0.05}};
         e.sections.values.layerStart = "; job start";
         e.layerStart = "; entry start";
     },
     [](const SlicerConfiguration& c, const QuickEntryRecords&) {
         EXPECT_FALSE(c.advancedInset);
         EXPECT_EQ(c.insetExtrusionWidths, std::vector<int32_t>(3, 450));
         // Both texts are set to different values so that the result tells which one was taken.
         EXPECT_EQ(c.layerStart, "; entry start");
     }},
    {"slice range boxes off: 0 whatever was typed", QuickRoad::allMeshes,
     [](QuickEntryRecords& e) {
         // Typed without switching its box on, unlike the upper limit below. The lower limit must
         // therefore fall back to 0 while 5.0 is kept.
         e.sliceFrom = 2.0;
         e.sliceTo = 5.0;
         e.sliceToOn = true;
     },
     [](const SlicerConfiguration& c, const QuickEntryRecords&) {
         EXPECT_EQ(c.sliceFrom, 0.0);
         EXPECT_EQ(c.sliceTo, 5.0);
     }},
};

TEST(QuickJobAssembly, SectionsFollowTheForm) {
    for (const SectionCase& k : kSectionCases) {
        SCOPED_TRACE(k.what);
        TwoByTwo job;
        // A new form for each case, so that one case's change cannot leak into the next.
        QuickEntryRecords entry = usualEntry();
        k.change(entry);
        // All four instances are built before any is checked, so a later build that disturbed an
        // earlier configuration would be noticed.
        for (SlicerProjectInstance* instance : job.instances())
            BuildInstanceConfiguration(job.project, *instance, entry, k.road);
        for (SlicerProjectInstance* instance : job.instances())
            k.check(*instance->configurations.at(0), entry);
    }
}

TEST(QuickJobAssembly, ThePrintOrderWalkBuildsTheTreeWithoutAPrebuiltOne) {
    TwoByTwo job;
    QuickEntryRecords entry = usualEntry();
    // Without a ready-made tree the items below are walked instead, in their order, under a root
    // named "Main".
    entry.scheduling.prebuilt.reset();
    entry.scheduling.items = {{"Insets", "Outside to Inside", {}}, {"Infills", "NA", {}}};
    BuildQuickProject(job.project, entry);
    for (SlicerProjectInstance* instance : job.instances()) {
        const TravelOrderConfiguration* root = instance->configurations[0]->schedulingRoot.get();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->Name, "Main");
        ASSERT_EQ(root->children.size(), 2u);
        EXPECT_EQ(root->children[0]->Name, "Insets");
    }
}

TEST(QuickJobAssembly, PatternChoicesAsTheFormBuildsThem) {
    // Starts at a value other than the expected 0, so the check proves that the call wrote it.
    InfillKind kind = static_cast<InfillKind>(9);
    std::shared_ptr<InfillBase2D> pattern;
    captureLog();
    // Choosing no infill is a valid result: it is logged, the kind is set to 0 and no pattern is
    // left.
    buildPattern({InfillKindNone, 20.0, 400.0, true, 15}, kind, pattern);
    EXPECT_EQ(capturedLog(),
              "setInfillConfigurationFromGUI : no infill \n");
    EXPECT_EQ(kind, 0u);
    EXPECT_EQ(pattern, nullptr);
    // The overlap of 40 differs from the generator's 15, which shows that it was applied. The
    // width loses its fraction, from 400.9 to 400.
    buildPattern({InfillKindHex, 20.0, 400.9, true, 40}, kind, pattern);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(kind, InfillKindHex);
    EXPECT_EQ(pattern->getOverlap(), 40u);
    EXPECT_EQ(pattern->getExtrusionWidth(), 400u);
}

TEST(QuickJobAssembly, TheFillHandsTheProjectOverWithTheBedAndTheJobValues) {
    // Taken before the inner block, at whose end the plate, the form and both jobs are gone and
    // the count must be back at this value.
    const int64_t start = liveallocations::count();
    {
        TwoByTwo plate;
        // Declared before the jobs and so destroyed after them, which matters because a job keeps
        // a pointer to the first layer values in here.
        QuickJobValues values;
        values.form.homeOffsetX = 5.0;
        values.form.firstLayer.layerIncrement = 0.3;
        values.mode = {PrintModePartialSequentialMeshes, 12.0, 3.0};
        values.gcodePrefix = "G28\n";
        values.layerStartGCode = ";LAYER\n";
        auto first = std::make_unique<QuickSlicer>();
        auto second = std::make_unique<QuickSlicer>();
        const QuickEntryRecords entry = usualEntry();
        for (QuickSlicer* job : {first.get(), second.get()}) {
            // The hand-over empties the project, so the same plate is built again for the second
            // job. Both jobs point to meshes of the same kind but must hold configurations of
            // their own.
            BuildQuickProject(plate.project, entry);
            FillQuickJob(*job, plate.project, values, {{{0, 0}, {200000, 0}, {200000, 100000}}},
                         180.0);
            // Ownership has moved: the project lists none, and the four are now counted among the
            // job's own.
            EXPECT_TRUE(plate.project.configurations.empty());
            ASSERT_EQ(job->meshes.size(), 2u);
            EXPECT_EQ(job->ownConfigurations.size(), 4u);
            // The second instance of the second mesh is number 3 in the flat list, and its grid
            // pointer must be carried over unchanged.
            EXPECT_EQ(job->meshes[1]->instances[1]->supportGrid, plate.instances()[3]->supportGrid);
            // The same address, not an equal copy: the values must outlive the job.
            EXPECT_EQ(job->firstLayer, &values.form.firstLayer);
            EXPECT_EQ(job->_bedPolygons.at(0).size(), 3u);
            EXPECT_EQ(job->bedMaxZ, 180.0);
            EXPECT_EQ(job->printMode, 1u);
            EXPECT_EQ(job->clearanceHeight, 12.0);
            EXPECT_EQ(job->clearance, 3.0);
            EXPECT_EQ(job->homeOffsetX, 5.0);
            EXPECT_EQ(job->gcodePrefix, "G28\n");
            EXPECT_EQ(job->layerStartGCode, ";LAYER\n");
        }
        // Filling the second job must not have replaced or reused the first one's records.
        EXPECT_NE(first->meshes[0]->instances[0]->configurations[0],
                  second->meshes[0]->instances[0]->configurations[0]);
        first.reset();  // the older result first: the newer keeps its own records
        // Reads through the newer job after the older one is destroyed, which would touch freed
        // memory if the two shared a configuration.
        EXPECT_EQ(second->meshes[0]->instances[0]->configurations[0]->brim->perimeters, 4);
    }
    if (liveallocations::available()) EXPECT_EQ(liveallocations::count(), start);
}

TEST(QuickJobAssembly, JobValuesGoIntoTheFactoryAndBack) {
    QuickJobValues values;
    values.form.homeOffsetZ = 1.5;
    values.form.lastInsetPrintSpeed = 1200.0;
    values.form.firstLayer.fanSpeed = 128.0;
    values.form.firstLayer.enableAllPrintSpeed = false;
    values.mode = {PrintModeSequentialMeshes, 0.0, 0.0};
    values.layerEndGCode = ";END\n";
    InfillFactory factory;
    // The factory uses other names for several of these values, such as originZ for homeOffsetZ,
    // so each pair is checked by hand.
    values.writeInto(factory);
    EXPECT_EQ(factory.originZ, 1.5);
    EXPECT_EQ(factory.lastInsetSpeed, 1200.0);
    EXPECT_EQ(factory.firstLayerFanSpeed, 128.0);
    EXPECT_FALSE(factory.oneFirstLayerSpeed);
    EXPECT_EQ(factory.printMode, 2u);
    // A fresh object, so that what is found in it can have come from the factory alone.
    QuickJobValues back;
    back.readFrom(factory);
    EXPECT_EQ(back.form.homeOffsetZ, 1.5);
    EXPECT_EQ(back.form.firstLayer.fanSpeed, 128.0);
    EXPECT_FALSE(back.form.firstLayer.enableAllPrintSpeed);
    EXPECT_EQ(back.mode.printMode, 2u);
    EXPECT_EQ(back.layerEndGCode, ";END\n");
}

}  // namespace

// A job that prints with one tool names it on every extruder left without one, and keeps
// no tower (nothing changes tool); a job of several tools keeps its empty ones, but a
// tower's extruder without a tool takes the tool of the tower's key.
TEST(QuickJobAssembly, AnEmptyToolBecomesTheJobsOneTool) {
    struct Case {
        std::vector<std::string> tools;  // insets, infills, advanced infill, tower
        std::vector<std::string> expected;
        bool tower;            // the job keeps its tower
        std::string towerKey;  // the tower's key tool, when not the tower's own
    };
    // When no place names a tool, "T0" is used. The tower's tool does not count as one the job
    // prints with: in the sixth row T1 appears on the tower alone, so the tower is dropped.
    const Case cases[] = {
        {{"", "T0", "", ""}, {"T0", "T0", "T0", "T0"}, false, ""},
        {{"", "", "", ""}, {"T0", "T0", "T0", "T0"}, false, ""},
        {{"T2", "", "T2", ""}, {"T2", "T2", "T2", "T2"}, false, ""},
        {{"", "T0", "T1", ""}, {"", "T0", "T1", ""}, true, ""},
        {{"T1", "T0", "T0", "T1"}, {"T1", "T0", "T0", "T1"}, true, ""},
        // a tower for T1 on the plate of a job printing with T0 alone
        {{"T0", "T0", "T0", "T1"}, {"T0", "T0", "T0", "T1"}, false, ""},
        // the tower's extruder names no tool, its key does
        {{"T1", "T0", "T0", ""}, {"T1", "T0", "T0", "T1"}, true, "T1"},
    };
    for (const Case& c : cases) {
        const std::string label = "insets \"" + c.tools[0] + "\", infills \"" + c.tools[1] + "\", advanced \"" +
                                  c.tools[2] + "\", tower \"" + c.tools[3] + "\"";
        TwoByTwo plate;
        QuickEntryRecords entry = usualEntry();
        auto tree = std::make_shared<TravelOrderConfiguration>("Main");
        TravelOrderConfiguration* insets = tree->addChild(new TravelOrderConfiguration("Insets"));
        // The insets hold a list of extruders while the infills hold a single one, so the empty
        // name has to be filled in on both forms.
        insets->extruders.perimetersExtruder = new ExtruderList{new GCodeExtruder()};
        insets->extruders.perimetersExtruder->front()->tool = c.tools[0];
        TravelOrderConfiguration* infills = tree->addChild(new TravelOrderConfiguration("Infills"));
        infills->extruders.infillExtruder = new GCodeExtruder();
        infills->extruders.infillExtruder->tool = c.tools[1];
        entry.scheduling.prebuilt = tree;
        // Adds a third place that can name a tool, next to the insets and the infills in the tree.
        entry.advancedInfill.on = true;
        entry.advancedInfill.infills = {lines(InfillKindParallelLine, 20.0)};
        entry.advancedInfill.extruders.emplace_back().tool = c.tools[2];
        TowerRecord& tower = entry.towers.emplace_back();
        // The key normally repeats the tower's own tool. In the last row the extruder is left
        // empty and the key says T1, so both must read T1 afterwards.
        tower.entry.id.tool = c.towerKey.empty() ? c.tools[3] : c.towerKey;
        tower.extruder.emplace().tool = c.tools[3];
        BuildQuickProject(plate.project, entry);
        QuickJobValues values;
        QuickSlicer job;
        // Needed before checking, since the configurations are read from the finished job. No bed
        // outline is given, as the tools do not depend on it.
        FillQuickJob(job, plate.project, values, {}, 200.0);
        for (SlicerProjectMesh* mesh : job.meshes)
            for (SlicerProjectInstance* instance : mesh->instances) {
                const SlicerConfiguration* made = instance->configurations.at(0);
                const TravelOrderConfiguration* root = made->schedulingRoot.get();
                ASSERT_NE(root, nullptr);
                ASSERT_EQ(root->children.size(), 2u);
                ASSERT_NE(made->advancedInfill, nullptr);
                EXPECT_EQ(root->children[0]->extruders.perimetersExtruder->at(0)->tool, c.expected[0]) << label;
                EXPECT_EQ(root->children[1]->extruders.infillExtruder->tool, c.expected[1]) << label;
                EXPECT_EQ(made->advancedInfill->extruders.at(0)->tool, c.expected[2]) << label;
                // In these rows the fourth expected tool is not read: there is no tower left to
                // compare, and the loop goes on with the next instance.
                if (!c.tower) {
                    EXPECT_EQ(made->wipeTowers, nullptr) << label;
                    continue;
                }
                ASSERT_NE(made->wipeTowers, nullptr) << label;
                const WipeTowerEntry& madeTower = made->wipeTowers->towers.at(0);
                ASSERT_NE(madeTower.extruder, nullptr);
                EXPECT_EQ(madeTower.extruder->tool, c.expected[3]) << label;
                // Key and extruder must agree in the end, whichever of the two named the tool.
                EXPECT_EQ(madeTower.id.tool, c.expected[3]) << label;
            }
    }
}
