// Move playback piece by piece: every tick must show what a build stopped at that piece
// shows (the drawn pieces, the toolhead, the piece counter, the status dialog), while the
// range is built only once.
#include <map>
#include <string>
#include <vector>

#include <Ogre.h>
#include <QLineEdit>
#include <QTabWidget>

#include "slicing/gcode/GCodeExtruder.h"
#include "toolpath/ToolpathStatusDialog.h"
#include "tests/toolpath/ToolpathFixtures.h"

using namespace toolpathfixtures;

namespace {

// What a build shows at one playback position.
struct Shown {
    std::map<std::string, std::vector<Ogre::Vector3>> points;  // by piece kind and feature
    std::map<std::string, std::vector<Ogre::ColourValue>> colours;
    float x = 0, y = 0, z = 0;
    bool extruding = false, retracting = false;
    const GCodeExtruder* extruder = nullptr;
    const TravelTSP* path = nullptr;
    uint32_t segment = 0;
    int64_t pieces = 0;
    QString phase, tool, speed;
};

// Both tests below share this fixture. A snapshot taken from a stopped build and one taken during
// playback go through the same reader, so a difference between them comes from the preview and not
// from how it was read.
class MovePlaybackTest : public ToolpathWindowTest {
protected:
    // The base fixture's open has to come first, since it is the preview it leaves behind that
    // goes into the tab.
    void openShape(const JobShape& shape)
    {
        open(shape);
        window.tabs->addTab(preview, "playback");
        window.tabs->setCurrentWidget(preview);
    }

    // Copies positions, colours and texts by value, so a snapshot stays valid when the next build
    // replaces the scene objects. The extruder and the path are kept as bare pointers and later
    // compared by identity, which only works between snapshots of the same opened shape.
    Shown shown() const
    {
        Shown s;
        // The prefix keeps the eight maps apart in one result: the same feature name found in two
        // of them gives, for example, a "write " key and a "move " key.
        const std::pair<const char*, const std::map<std::string, Ogre::ManualObject*>*> maps[] = {
            {"write ", &preview->tubeObjects},
            {"move ", &preview->tubeMoveObjects},
            {"retract ", &preview->tubeRetractObjects},
            {"wipe before ", &preview->tubeWipeBeforeRetractionObjects},
            {"wipe after ", &preview->tubeWipeAfterRetractionObjects},
            {"cut ", &preview->tubeCutAtDistanceObjects},
            {"wipe de-retraction ", &preview->tubeWipeBeforeDeRetractionObjects},
            {"detour ", &preview->tubeAvoidCrossingPerimetersObjects}};
        for (const auto& [kind, map] : maps)
            for (const auto& [feature, object] : *map) {
                // A hidden object leaves no key at all, exactly like one that was never created.
                // Playback may therefore keep objects hidden where a stopped build has none, and
                // the two still compare equal.
                if (object == nullptr || !object->isVisible())
                    continue;
                // Vertices are appended in buffer order, so the comparison also fails when the
                // same pieces are drawn in another order.
                for (const SectionVertex& v : readSectionVertices(object)) {
                    s.points[kind + feature].push_back(v.position);
                    s.colours[kind + feature].push_back(v.colour);
                }
            }
        s.x = preview->toolheadX;
        s.y = preview->toolheadY;
        s.z = preview->toolheadZ;
        s.extruding = preview->toolheadExtruding;
        s.retracting = preview->toolheadRetracting;
        s.extruder = preview->toolheadExtruder;
        s.path = preview->toolheadPath;
        s.segment = preview->toolheadSegment;
        s.pieces = preview->pieceCounter;
        s.phase = preview->statusDialog->ui.printingPhase->text();
        s.tool = preview->statusDialog->ui.tool->text();
        s.speed = preview->statusDialog->ui.printSpeed->text();
        return s;
    }

    // Compares floats exactly, with no tolerance, because both ways must arrive at identical
    // values. The checks are EXPECTs so that one bad piece reports everything that differs; limit
    // only labels the messages.
    void expectSame(const Shown& replayed, const Shown& built, int64_t limit) const
    {
        EXPECT_EQ(replayed.points, built.points) << "piece " << limit;
        EXPECT_EQ(replayed.colours, built.colours) << "piece " << limit;
        EXPECT_EQ(replayed.x, built.x) << "piece " << limit;
        EXPECT_EQ(replayed.y, built.y) << "piece " << limit;
        EXPECT_EQ(replayed.z, built.z) << "piece " << limit;
        EXPECT_EQ(replayed.extruding, built.extruding) << "piece " << limit;
        EXPECT_EQ(replayed.retracting, built.retracting) << "piece " << limit;
        EXPECT_EQ(replayed.extruder, built.extruder) << "piece " << limit;
        EXPECT_EQ(replayed.path, built.path) << "piece " << limit;
        EXPECT_EQ(replayed.segment, built.segment) << "piece " << limit;
        EXPECT_EQ(replayed.pieces, built.pieces) << "piece " << limit;
        EXPECT_EQ(replayed.phase, built.phase) << "piece " << limit;
        EXPECT_EQ(replayed.tool, built.tool) << "piece " << limit;
        EXPECT_EQ(replayed.speed, built.speed) << "piece " << limit;
    }

    // Calls the timer's slot directly, so playback moves on without an event loop and without
    // waiting for real time.
    void tick()
    {
        preview->updatePlaySliceTimer();
    }
};

}  // namespace

TEST_F(MovePlaybackTest, EachTickShowsWhatABuildStoppedThereShows)
{
    struct Case {
        const char* what;
        JobShape shape;
        int32_t toolpathMode;
        bool moves;
    };
    JobShape twoTools;
    twoTools.instances = 2;
    twoTools.modelSlices = 3;
    twoTools.insetTool = "T0";
    twoTools.infillTool = "T1";  // a tool change in every slice, waiting for the other instance
    // The shapes below start as copies of an earlier one and change a few fields, so an edit to
    // twoTools reaches each shape derived from it.
    JobShape raft = twoTools;
    raft.raftSlices = 2;
    raft.instances = 1;
    JobShape sequential = twoTools;
    sequential.printMode = PrintModePartialSequentialMeshes;
    // a forced tower beside every slice's insets: a stop anywhere before a tower's path
    // reports that path too
    JobShape oneToolTowers;
    oneToolTowers.instances = 2;
    oneToolTowers.modelSlices = 3;
    oneToolTowers.towerTool = "T0";
    JobShape twoToolTowers = twoTools;
    twoToolTowers.towerTool = "T1";
    JobShape insetToolTowers = twoTools;
    insetToolTowers.towerTool = "T0";
    JobShape thirdToolTowers = twoTools;
    thirdToolTowers.towerTool = "T2";
    JobShape sequentialTowers = twoToolTowers;
    sequentialTowers.printMode = PrintModePartialSequentialMeshes;
    const Case cases[] = {
        {"two tools, two instances, lines", twoTools, 2, true},
        {"two tools, two instances, solid", twoTools, 3, false},
        {"raft and model slices", raft, 2, true},
        {"sequential print mode", sequential, 2, true},
        {"towers, one tool, lines", oneToolTowers, 2, true},
        {"towers, one tool, solid", oneToolTowers, 3, false},
        {"towers in the infill's tool", twoToolTowers, 2, true},
        {"towers in the insets' tool", insetToolTowers, 2, true},
        // a tower of its own tool waits for its turn in every slice
        {"towers in a third tool", thirdToolTowers, 2, true},
        {"towers, sequential print mode", sequentialTowers, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openShape(c.shape);
        // Mode and moves are set before the first build and stay the same for the whole case, so
        // the stopped builds and the playback draw under equal settings.
        preview->ToolpathMode = c.toolpathMode;
        preview->showMoves = c.moves;
        // Raft slices count as part of the range: the raft case has 2 + 3 = 5, so the build covers
        // 0 to 5.
        const int end = int(c.shape.raftSlices + c.shape.modelSlices);

        // the builds stopped at each piece, until a limit beyond the last piece
        std::vector<Shown> built;
        // The head has no end condition because the number of pieces is not known beforehand. With
        // N pieces, limits 1 to N are reached and stored, and limit N + 1 leaves the counter at N
        // and ends the loop. Hence built[k] belongs to limit k + 1.
        for (int64_t limit = 1;; ++limit) {
            preview->playbackLimit = limit;
            build(0, end);
            if (preview->pieceCounter < limit)
                break;
            built.push_back(shown());
        }
        // Protects the access to built[0] and keeps the comparison from passing on a handful of
        // pieces.
        ASSERT_GE(built.size(), 10u);

        // the same positions played tick by tick from a build at piece 1
        preview->playbackLimit = 1;
        build(0, end);
        expectSame(shown(), built[0], 1);
        for (size_t k = 1; k < built.size(); ++k) {
            tick();
            // An ASSERT, because once a tick advances by anything but one piece, each later
            // snapshot would be compared with the wrong build.
            ASSERT_EQ(preview->playbackLimit, int64_t(k + 1));
            expectSame(shown(), built[k], int64_t(k + 1));
        }
    }
}

// The range is built once for the whole playback: the objects of the first tick stay,
// with wipe towers too.
TEST_F(MovePlaybackTest, TicksKeepTheObjectsOfTheirFirstTick)
{
    struct Case {
        const char* what;
        std::string towerTool;  // empty: no towers
        std::string infillTool;
    };
    const Case cases[] = {
        {"no towers", "", "T0"},
        {"towers", "T0", "T0"},
        {"towers and a tool change in every slice", "T1", "T1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobShape shape;
        // Twenty slices leave enough pieces for the 41 ticks below; the counter check at the end
        // would fail if the playback ran out earlier.
        shape.modelSlices = 20;
        shape.towerTool = c.towerTool;
        shape.infillTool = c.infillTool;
        openShape(shape);
        preview->playbackLimit = 1;
        build(0, 20);
        tick();
        // Copied after the first tick and not after the build, since it is the objects of that
        // tick which have to last.
        const std::vector<Ogre::ManualObject*> objects = preview->pathManualObjects;
        ASSERT_FALSE(objects.empty());
        // The tag shows whether an object is still the same one. Comparing addresses would not do,
        // because a new object can be allocated where a freed one was.
        for (Ogre::ManualObject* object : objects)
            object->getUserObjectBindings().setUserAny("firstTick", Ogre::Any(true));
        size_t drawnBefore = drawn().size();
        for (int k = 0; k < 40; ++k) {
            tick();
            // Stops at the first change of count; the loop after it then looks for the tag on each
            // object, so a replaced object is noticed even when the count is unchanged.
            ASSERT_EQ(preview->pathManualObjects.size(), objects.size()) << k;
            for (Ogre::ManualObject* object : preview->pathManualObjects)
                EXPECT_FALSE(object->getUserObjectBindings().getUserAny("firstTick").isEmpty()) << k;
        }
        EXPECT_GT(drawn().size(), drawnBefore);  // and yet the playback went on
        // The build stops at piece 1, the first tick goes to 2 and the 40 ticks of the loop add
        // the rest: 2 + 40 = 42.
        EXPECT_EQ(preview->pieceCounter, 42);
    }
}
