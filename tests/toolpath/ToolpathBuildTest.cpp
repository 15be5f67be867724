// The toolpath build: the traversal of each print mode, the shown range, hidden items,
// the height fields, the playback wrap and repeated builds, read from the drawn lines.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QApplication>
#include <QLineEdit>

#include "tests/toolpath/ToolpathFixtures.h"
#include "ui_toolpathMainWindow.h"
#include "viewer/OgreCommon.h"

using namespace toolpathfixtures;

namespace {

using ToolpathBuildTest = ToolpathWindowTest;

// Instance and slice are read back from the drawn vertices (x gives the instance, z the slice), so
// comparing the lists checks both what was drawn and in which order. The range ends at 20 while
// the job has 5 slices: the build must stop at the last slice.
TEST_F(ToolpathBuildTest, PrintModeChoosesTheTraversal)
{
    JobShape shape;
    shape.instances = 2;
    shape.modelSlices = 5;
    open(shape);
    build(0, 20);
    const std::vector<DrawnSlice> continuous = drawn();
    // continuous: slice by slice, every instance in each
    std::vector<DrawnSlice> expected;
    // Gives 0:0, 1:0, 0:1, 1:1 and so on, written instance:slice. Walking one instance to its top
    // first would give 0:0, 0:1 and fail.
    for (uint32_t s = 0; s < 5; ++s)
        expected = expected + std::vector<DrawnSlice>{{false, 0, s}, {false, 1, s}};
    EXPECT_EQ(continuous, expected);
    EXPECT_EQ(drawn("Infills"), expected);

    job->printMode = PrintModeSequentialMeshes;  // sequential files draw as continuous slices
    build(0, 20);
    EXPECT_EQ(drawn(), continuous);

    // an unknown mode: the last build is gone, nothing new, yet a frame
    job->printMode = static_cast<PrintMode>(3);
    FrameCounter counter;
    // The counter is a local object and Ogre keeps a plain pointer to it, so it has to be removed
    // again before the test ends.
    window.ogreCommon->mRoot->addFrameListener(&counter);
    build(0, 20);
    window.ogreCommon->mRoot->removeFrameListener(&counter);
    EXPECT_EQ(counter.frames, 1);
    EXPECT_TRUE(preview->pathManualObjects.empty());
    EXPECT_TRUE(preview->pathSceneNodes.empty());
    EXPECT_TRUE(preview->tubeObjects.empty());
    EXPECT_TRUE(preview->featureNodes.empty());
    // The name must be free again as well, because the next build gives it to its first write
    // object.
    EXPECT_FALSE(preview->sceneManager->hasManualObject("tube_1"));
}

// One range and the slices it must draw. start and end count through the raft first and then the
// model, while the expected entries number raft and model slices separately.
struct RangeCase {
    const char* what;
    int start;
    int end;  // exclusive
    int increment;
    std::vector<DrawnSlice> slices;
};

// With 3 raft slices, index 5 of the range is model slice 2 and the exclusive end 20 is model
// slice 17. A step of 3 from index 0 takes raft slice 0 alone, then model slices 0, 3, 6, 9, 12
// and 15.
TEST_F(ToolpathBuildTest, ContinuousRangeCountsRaftSlicesFirst)
{
    JobShape shape;
    shape.raftSlices = 3;
    shape.modelSlices = 100;
    open(shape);
    const RangeCase cases[] = {
        {"from the bed", 0, 20, 1, sliceRun(true, 0, 0, 3) + sliceRun(false, 0, 0, 17)},
        {"from above the raft", 5, 20, 1, sliceRun(false, 0, 2, 17)},
        // each phase from its own first index
        {"every third", 0, 20, 3, sliceRun(true, 0, 0, 1) + sliceRun(false, 0, 0, 17, 3)},
        {"every third from 5", 5, 20, 3, sliceRun(false, 0, 2, 17, 3)},
        {"within the raft", 1, 3, 1, sliceRun(true, 0, 1, 3)},
        {"an increment of 0 steps by 1", 0, 5, 0, sliceRun(true, 0, 0, 3) + sliceRun(false, 0, 0, 2)},
        {"an empty range", 4, 4, 1, {}},
    };
    for (const RangeCase& c : cases) {
        build(c.start, c.end, c.increment);
        // The raft count has to be passed here: drawn lines are told apart by height alone, and
        // with the default of 0 the raft lines would be read as model slices.
        EXPECT_EQ(drawn("Insets", 3), c.slices) << c.what;
        EXPECT_EQ(drawn("Infills", 3), c.slices) << c.what;
    }
}

struct ChunkCase {
    const char* what;
    double height;  // mm
    int end;
    std::vector<DrawnSlice> slices;
};

// A chunk is as many slices as fit below the clearance height. Slice tops lie at 0.2, 0.4 and so
// on, so 2.1 mm holds ten slices (the tenth top is 2.0, the next 2.2). Each instance prints one
// chunk before any instance starts the next. A chunk that starts before the range's end is drawn
// whole: with end 15 the second chunk still runs to slice 19.
TEST_F(ToolpathBuildTest, PartialSequentialDrawsChunksOfEachInstanceInTurn)
{
    JobShape shape;
    shape.instances = 2;
    shape.modelSlices = 30;
    shape.printMode = PrintModePartialSequentialMeshes;
    open(shape);
    const std::vector<DrawnSlice> chunksOf10 = sliceRun(false, 0, 0, 10) + sliceRun(false, 1, 0, 10) +
                                               sliceRun(false, 0, 10, 20) + sliceRun(false, 1, 10, 20);
    // Chunks of a single slice give the same order as the continuous mode, here for three slices.
    std::vector<DrawnSlice> chunksOf1;
    for (uint32_t s = 0; s < 3; ++s)
        chunksOf1 = chunksOf1 + std::vector<DrawnSlice>{{false, 0, s}, {false, 1, s}};
    const ChunkCase cases[] = {
        {"chunks of 10", 2.1, 20, chunksOf10},
        {"a chunk reaches past the end", 2.1, 15, chunksOf10},
        // the height of the first slice: the writer's bands of one layer
        {"inside the first slice", 0.1, 3, chunksOf1},
        {"at the bed: every instance whole", 0.0, 20, sliceRun(false, 0, 0, 30) + sliceRun(false, 1, 0, 30)},
        {"above every slice", 100.0, 5, sliceRun(false, 0, 0, 30) + sliceRun(false, 1, 0, 30)},
    };
    for (const ChunkCase& c : cases) {
        // The preview shares this job, so the new height takes effect at the next build without
        // opening the preview again.
        job->clearanceHeight = c.height;
        build(0, c.end);
        EXPECT_EQ(drawn(), c.slices) << c.what;
    }
}

// Keys of shownItems number the items of a slice's tree in walking order from 1: the root is 1,
// "Insets" 2 and "Infills" 3. The same keys apply to each slice, so an item that only a later
// slice has gets the next free key, here 4.
TEST_F(ToolpathBuildTest, HiddenTreeIndicesDrawNothing)
{
    JobShape shape;
    shape.modelSlices = 3;
    open(shape);
    // slice 1 has one item more than the first slice's tree
    SliceLayer* second = job->slices[0][1];
    TravelOrderItem* skirt = addItem(second->travelOrder.root(), TravelOrderItemInset, "Skirt Insets");
    skirt->node.insetTours = std::make_unique<TourList>(1);
    setTour(skirt->node.insetTours->front(), {{-5000, 0}, {-4000, 0}}, {true});
    ASSERT_EQ(preview->shownItems.size(), 3u);

    build(0, 20);
    EXPECT_EQ(drawn(), sliceRun(false, 0, 0, 3));
    EXPECT_EQ(writeObject("Skirt Insets"), nullptr);
    // Asserted first because at() throws on a key that was never entered.
    ASSERT_EQ(preview->shownItems.count(4), 1u);  // entered hidden
    EXPECT_FALSE(preview->shownItems.at(4));

    preview->shownItems[2] = false;  // "Insets": the later items keep their indices
    build(0, 20);
    EXPECT_EQ(writeObject("Insets"), nullptr);
    EXPECT_EQ(drawn("Infills"), sliceRun(false, 0, 0, 3));

    // Key 3 is still shown here, so this also checks that a hidden parent keeps its children from
    // being drawn.
    preview->shownItems[1] = false;  // the root of every slice
    build(0, 20);
    EXPECT_TRUE(preview->tubeObjects.empty());
    EXPECT_TRUE(preview->pathManualObjects.empty());
}

// One job and the text expected in the two height fields. The texts are compared as strings, so
// the number format counts too.
struct HeightCase {
    const char* what;
    uint32_t raftSlices;
    PrintMode printMode;
    double clearanceHeight;
    int end;
    const char* zHeight;
    const char* accZHeight;
};

// The fields show running maxima over the drawn slices. Twenty model slices of 0.2 mm reach 4;
// three raft slices and 17 model slices reach 0.9 + 3.4 = 4.3, with the raft's 0.3 as the largest
// thickness. In partial-sequential mode the end 15 falls inside the chunk of slices 10 to 19, so
// the height is again 4.
TEST_F(ToolpathBuildTest, HeightFieldsShowTheLastShownSlice)
{
    const HeightCase cases[] = {
        {"continuous", 0, PrintModeContinuousSlices, 0.0, 20, "0.2", "4"},
        // raft and model share the running maxima
        {"continuous over a raft", 3, PrintModeContinuousSlices, 0.0, 20, "0.3", "4.3"},
        {"partial sequential: the chunk's last slice", 0, PrintModePartialSequentialMeshes, 2.1, 15,
         "0.2", "4"},
    };
    for (const HeightCase& c : cases) {
        JobShape shape;
        shape.instances = 2;
        shape.raftSlices = c.raftSlices;
        shape.modelSlices = 30;
        shape.printMode = c.printMode;
        shape.clearanceHeight = c.clearanceHeight;
        open(shape);
        // Opening the preview has already run a build, so the fields are cleared to make sure the
        // texts come from the build below.
        preview->ui->SliceHeightlineEdit->clear();
        preview->ui->HeightLineEdit->clear();
        build(0, c.end);
        EXPECT_EQ(preview->ui->SliceHeightlineEdit->text(), c.zHeight) << c.what;
        EXPECT_EQ(preview->ui->HeightLineEdit->text(), c.accZHeight) << c.what;
    }
    // the partial-sequential traversal of another mode shows its start values
    preview->ui->HeightLineEdit->clear();
    job->printMode = PrintModeContinuousSlices;
    preview->updateToolpathSEQMODELS();
    // This is the smallest positive normal double in six digits, the value the running maxima
    // start from. It stays when no slice raises it.
    EXPECT_EQ(preview->ui->HeightLineEdit->text(), "2.22507e-308");
    EXPECT_EQ(preview->ui->SliceHeightlineEdit->text(), "2.22507e-308");

    // a result without slices (its critical box answered)
    JobShape empty;
    empty.modelSlices = 0;
    open(empty);
    preview->ui->SliceHeightlineEdit->clear();
    preview->ui->HeightLineEdit->clear();
    build(0, 20);
    EXPECT_EQ(preview->ui->SliceHeightlineEdit->text(), "2.22507e-308");
    EXPECT_EQ(preview->ui->HeightLineEdit->text(), "2.22507e-308");
    EXPECT_TRUE(preview->pathManualObjects.empty());
}

// The limit wraps to 1 only when it is greater than the number of pieces counted: 51 of 50 wraps,
// 50 of 50 stays. With the roots hidden the count is 0, so a limit of 5 is already beyond it.
TEST_F(ToolpathBuildTest, PlaybackLimitBeyondTheLastPieceWrapsInContinuousBuildsOnly)
{
    const struct {
        PrintMode printMode;
        bool hidden;    // the roots hidden: nothing counted
        int64_t set;    // playback limit before the build
        int64_t limit;  // after it
    } cases[] = {{PrintModeContinuousSlices, true, 5, 1},
                 {PrintModeSequentialMeshes, true, 5, 1},
                 {PrintModePartialSequentialMeshes, true, 5, 5},
                 // ten slices of four inset writes and one infill write: 50 pieces
                 {PrintModeContinuousSlices, false, 51, 1},
                 {PrintModeContinuousSlices, false, 50, 50},
                 {PrintModePartialSequentialMeshes, false, 51, 51}};
    for (const auto& c : cases) {
        JobShape shape;
        shape.printMode = c.printMode;
        // Gives the partial-sequential cases a chunk height. With one instance the chunks follow
        // each other directly, so the total stays at 50 pieces.
        shape.clearanceHeight = 1.0;
        open(shape);
        preview->shownItems[1] = !c.hidden;
        preview->playbackLimit = c.set;
        build(0, 20);
        // Counting stops at the limit or at the last piece, whichever comes first, hence the
        // minimum.
        EXPECT_EQ(preview->pieceCounter, c.hidden ? 0 : std::min<int64_t>(c.set, 50)) << c.printMode;
        EXPECT_EQ(preview->playbackLimit, c.limit) << c.printMode << " " << c.set;
    }
    preview->playbackLimit = -1;  // nothing plays
    job->printMode = PrintModeContinuousSlices;
    build(0, 20);
    EXPECT_EQ(preview->playbackLimit, -1);
}

// Runs the same build twice and compares vertices, scene objects and nodes, so that both a changed
// drawing and leftovers of the first build show up.
TEST_F(ToolpathBuildTest, ABuildReplacesTheLastOne)
{
    JobShape shape;
    shape.instances = 2;
    shape.raftSlices = 2;
    shape.modelSlices = 6;
    open(shape);
    build(0, 20);
    // The vertices are copied out because the second build replaces the objects they are read
    // from.
    std::vector<std::vector<SectionVertex>> first;
    for (Ogre::ManualObject* object : preview->pathManualObjects)
        first.push_back(readSectionVertices(object));
    // The scene may hold manual objects that are not part of the toolpath, so the totals are
    // compared with each other and not with a fixed number.
    const size_t objects = sceneManualObjects();
    const size_t nodes = preview->sceneManager->getRootSceneNode()->numChildren();
    const size_t listed = preview->pathManualObjects.size();
    ASSERT_EQ(listed, 2u);  // one write object per feature
    EXPECT_EQ(preview->pathSceneNodes.size(), 2u);

    build(0, 20);
    ASSERT_EQ(preview->pathManualObjects.size(), listed);
    for (size_t k = 0; k < listed; ++k) {
        const std::vector<SectionVertex> again = readSectionVertices(preview->pathManualObjects[k]);
        // The sizes have to match before the loop below may index both lists.
        ASSERT_EQ(again.size(), first[k].size());
        for (size_t v = 0; v < again.size(); ++v)
            EXPECT_EQ(again[v].position, first[k][v].position);
    }
    EXPECT_EQ(sceneManualObjects(), objects);
    EXPECT_EQ(preview->sceneManager->getRootSceneNode()->numChildren(), nodes);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Insets on tool A and infill on tool B in two instances: the second pass draws what had
// to wait for tool B, and playback follows the tool changes.
TEST_F(ToolpathBuildTest, PlaybackWalksTheToolsInPrintOrder)
{
    JobShape shape;
    shape.instances = 2;
    shape.modelSlices = 1;
    shape.insetTool = "A";
    shape.infillTool = "B";
    open(shape);
    std::vector<std::string> walked;
    // Ten pieces in all: four inset sides and one infill line in each of two instances. Each limit
    // needs a build of its own, which leaves the toolhead at the piece with that number.
    for (int64_t limit = 1; limit <= 10; ++limit) {
        preview->playbackLimit = limit;
        const std::string log = build(0, 1);
        EXPECT_EQ(log.find("Major multimaterial scheduling error"), std::string::npos) << log;
        ASSERT_NE(preview->toolheadExtruder, nullptr);
        // A display unit is 0.1 mm, so times 100 gives micrometres. The squares are 2000 wide and
        // the instances 100000 apart, so rounding yields the instance index wherever in the square
        // the toolhead stands.
        const long instance = std::lround(preview->toolheadX * 100.0 / double(kInstanceSpacing));
        walked.push_back(preview->toolheadExtruder->tool + std::to_string(instance));
    }
    const std::vector<std::string> expected = {"A0", "A0", "A0", "A0", "A1", "A1", "A1", "A1", "B0", "B1"};
    EXPECT_EQ(walked, expected);
}

// Ogre throws when a manual object is created under a name already in use, which gives a reliable
// way to make a build fail halfway.
TEST_F(ToolpathBuildTest, AnOgreErrorIsLoggedAndLeavesNoWaitCursor)
{
    JobShape shape;
    open(shape);
    // A build with the roots hidden creates no write objects, so the name is free for the foreign
    // object.
    preview->shownItems[1] = false;
    build(0, 20);
    ASSERT_FALSE(preview->sceneManager->hasManualObject("tube_1"));
    // a foreign object takes the name the build gives its first write object
    preview->sceneManager->createManualObject("tube_1");
    preview->shownItems[1] = true;
    LogCapture capture;
    // Called directly and not through build(), because the test needs the capture itself to count
    // entries by level.
    EXPECT_NO_THROW(preview->updateToolpath(true));
    const std::string log = capture.text();
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // log begins.
    EXPECT_EQ(log.rfind("updateToolpath : ", 0), 0u) << log;
    EXPECT_EQ(capture.count(LogLevel::Error), 1u) << log;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
