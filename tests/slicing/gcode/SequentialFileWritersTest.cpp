/*
 * Checks the writers that put a job with several instances into G-code, either one file per
 * instance or one file that changes between instances in bands of layers. The fixture builds
 * slices with heights but no paths, calls a writer and reads the file back. Most checks reduce the
 * text to its slice markers and compare them with an expected order put together by run and join.
 * The functions that turn a clearance height into bands are also called directly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "slicing/CommonSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SlicingReport.h"
#include "support/RecordingReport.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/gcode/SequentialFileWriters.h"
#include "support/TestPaths.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

class WriterJob : public CommonSlicer {
public:
    void slice(SlicingStatusBar*, SlicingProgressBar*) override {}
};

// The slice markers of a file, shortened: "r0.2" raft slice 2 of instance 0, "s1.10".
std::vector<std::string> markers(const std::string& text)
{
    std::vector<std::string> out;
    // Group 1 is set only for a raft, group 2 is the slice and group 3 the instance, so the output
    // swaps the last two: "Slice [10] for Mesh index [1]" becomes "s1.10".
    static const std::regex start(";Start (Raft )?Slice \\[(\\d+)\\] for Mesh index \\[(\\d+)\\]");
    for (std::sregex_iterator it(text.begin(), text.end(), start), end; it != end; ++it)
        out.push_back(std::string((*it)[1].matched ? "r" : "s") + (*it)[3].str() + "." +
                      (*it)[2].str());
    return out;
}

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Slices with empty trees: the layout is what the files then hold.
struct WriterTest : testing::Test {
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Stacks rafts[g] raft slices of 0.3 and then counts[g] model slices of 0.2 on each instance:
    // with one raft slice the first model slice ends at 0.5. A shorter rafts list means no raft
    // for the remaining instances.
    void build(const std::vector<uint32_t>& counts, const std::vector<uint32_t>& rafts = {})
    {
        job.slices.resize(counts.size());
        job.raftSlices.resize(rafts.size());
        for (size_t g = 0; g < counts.size(); ++g) {
            const uint32_t r = g < rafts.size() ? rafts[g] : 0;
            for (uint32_t L = 0; L < r; ++L)
                job.raftSlices[g].push_back(make(0.3 * (L + 1)));
            for (uint32_t L = 0; L < counts[g]; ++L)
                job.slices[g].push_back(make(0.3 * r + 0.2 * (L + 1)));
        }
        fs::create_directories(dir);
    }
    SliceLayer* make(double acc)
    {
        SliceLayer* s = job.makeSlice();
        s->zHeight = 0.2;
        s->accZHeight = acc;
        s->travelOrder.name = "Main";
        s->travelOrder.node.type = 4;
        return s;
    }
    bool partial(uint32_t bandSize)
    {
        const bool ok = GCodeWriteFile_PartialSequentialMeshes(job, file, "", "", bandSize, error);
        text = readFileBytes(file);
        return ok;
    }

    WriterJob job;
    std::string dir = testing::TempDir() + "sequential-writers-" + std::to_string(::getpid());
    std::string file = dir + "/part.gcode";
    std::string error;
    std::string text;
};

// Markers of one instance for the slices from "from" up to but not including "to": run("s", 1, 10,
// 12) gives s1.10 and s1.11.
std::vector<std::string> run(const char* prefix, uint32_t instance, uint32_t from, uint32_t to)
{
    std::vector<std::string> out;
    for (uint32_t L = from; L < to; ++L)
        out.push_back(prefix + std::to_string(instance) + "." + std::to_string(L));
    return out;
}

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST_F(WriterTest, SequentialWritesOneFilePerInstanceOnly)
{
    build({2, 3});
    job.slices[1][1]->insertedByMerger = 1;
    ASSERT_TRUE(GCodeWriteFile_SequentialMeshes(job, file, "", "", error)) << error;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::exists(dir + "/part_0.gcode"));
    EXPECT_FALSE(fs::exists(dir + "/part_2.gcode"));
    const std::string second = readFileBytes(dir + "/part_1.gcode");
    // The count line still says 3, and slice 2 keeps its index and its height of 0.6, although the
    // placeholder between is not written.
    EXPECT_NE(second.find(";Start Slices (3)\n;Start Slice [0] heights[0.2;0.2]\nG0 F1000 Z0.200\n"),
              std::string::npos)
        << second;
    // the placeholder leaves no trace, its index is skipped
    EXPECT_EQ(second.find("Slice [1]"), std::string::npos);
    EXPECT_NE(second.find(";End Slice [0] heights[0.2;0.2]\n;Start Slice [2] heights[0.2;0.6]\n"),
              std::string::npos);
    EXPECT_EQ(second.find("M486"), std::string::npos);
}

// Instance 1 has only two slices left for the second band and none for the third, so the file ends
// with instance 0 alone.
TEST_F(WriterTest, PartialSequentialBandsOfTen)
{
    build({25, 12});
    ASSERT_TRUE(partial(10)) << error;
    EXPECT_EQ(markers(text), join({run("s", 0, 0, 10), run("s", 1, 0, 10), run("s", 0, 10, 20),
                                   run("s", 1, 10, 12), run("s", 0, 20, 25)}));
    EXPECT_NE(text.find(";End Slice [24] for Mesh index [0] heights[0.2;5]\n;End Slices\n"),
              std::string::npos);
    // every slice starts by moving to its own height
    EXPECT_NE(text.find("heights[0.2;2.2]\n\nG0 F1000 Z2.200\n"), std::string::npos);
    EXPECT_EQ(count(text, "G0 F1000 Z"), 37u);
}

TEST_F(WriterTest, PartialSequentialRaftCountLinePerBand)
{
    build({2}, {3});
    ASSERT_TRUE(partial(10)) << error;
    // The count line appears twice, yet the markers show each of the three raft slices once.
    EXPECT_EQ(count(text, ";Start Raft Slices (3)\n"), 2u);
    EXPECT_EQ(markers(text), join({run("r", 0, 0, 3), run("s", 0, 0, 2)}));
}

TEST_F(WriterTest, PartialSequentialOneBandOrOneLayer)
{
    build({3, 2}, {1, 1});
    // The largest band size puts all model slices of an instance into one band. In both parts of
    // the test the raft slices of both instances come before the model slices.
    ASSERT_TRUE(partial(0xFFFFFFFFu)) << error;
    EXPECT_EQ(markers(text), join({run("r", 0, 0, 1), run("r", 1, 0, 1), run("s", 0, 0, 3),
                                   run("s", 1, 0, 2)}));
    // a band of no layers would never end: one layer per band
    ASSERT_TRUE(partial(0)) << error;
    EXPECT_EQ(markers(text), join({run("r", 0, 0, 1), run("r", 1, 0, 1), {"s0.0", "s1.0", "s0.1",
                                   "s1.1", "s0.2"}}));
}

TEST(PartialSequentialBandSize, WithinTheFirstLayerIsOneLayerAndReported)
{
    WriterJob job;
    auto* mesh = new SlicerProjectMesh();
    mesh->instances.push_back(new SlicerProjectInstance());
    job.meshes.push_back(mesh);
    job.slices.resize(1);
    for (int L = 0; L < 5; ++L) {
        SliceLayer* s = job.makeSlice();
        s->zHeight = 0.2;
        job.slices[0].push_back(s);
    }
    RecordingReport report;
    LogCapture capture;
    // A height of 0.1 ends inside the first layer of 0.2, so the band is raised to one layer, and
    // the change goes to both the log and the report.
    EXPECT_EQ(partialSequentialBandSize(job, 0.1, &report), 1u);
    EXPECT_EQ(capture.text().rfind("partialSequentialBandSize : ", 0), 0u);
    EXPECT_EQ(report.html.rfind("<h3>", 0), 0u);
    // above the first layer and at or below 0 the index stands as it is
    report.html.clear();
    // Two layers of 0.2 fit below 0.5. A height of 0 gives the largest uint32_t, which in practice
    // means one band for the whole job.
    EXPECT_EQ(partialSequentialBandSize(job, 0.5, &report), 2u);
    EXPECT_EQ(partialSequentialBandSize(job, 0.0, &report), 0xFFFFFFFFu);
    EXPECT_TRUE(report.html.empty());
    // the same numbers for the readers that report nothing
    for (const double height : {0.1, 0.5, 0.0})
        EXPECT_EQ(partialSequentialBandLayers(job, height), partialSequentialBandSize(job, height, nullptr))
            << height;
    report.html.clear();
    capture.clear();
    EXPECT_EQ(partialSequentialBandLayers(job, 0.1), 1u);
    EXPECT_EQ(capture.text(), "");
}

// Bands are cut by the clearance height: an instance of 0.3 mm layers gets six of them
// into the first 2 mm band where one of 0.2 mm layers gets ten.
TEST_F(WriterTest, PartialSequentialBandsByHeight)
{
    build({15, 10});
    double top = 0.0;
    for (SliceLayer* s : job.slices[1]) {
        s->zHeight = 0.3;
        s->accZHeight = top += 0.3;
    }
    // The height takes over from the band size of 10. Six layers of 0.3 end at 1.8 and a seventh
    // would end at 2.1, so instance 1 stops after six; by count it would have written all ten in
    // the first band.
    job.clearanceHeight = 2.0;
    ASSERT_TRUE(partial(10)) << error;
    EXPECT_EQ(markers(text), join({run("s", 0, 0, 10), run("s", 1, 0, 6), run("s", 0, 10, 15),
                                   run("s", 1, 6, 10)}));
    // Each entry is the band number of the slice at that index; by count, ten slices in bands of
    // four give 4, 4 and 2.
    EXPECT_EQ(partialSequentialBands(job.slices[1], 2.0, 10),
              (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1}));
    // without a height, bands of the layer count
    EXPECT_EQ(partialSequentialBands(job.slices[1], 0.0, 4),
              (std::vector<uint32_t>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2}));
}

// The bed is shared: its first-layer temperature is set once, at the start of the file,
// not again by the first layer of each later instance.
TEST_F(WriterTest, PartialSequentialFirstLayerBedOnce)
{
    build({3, 3, 3});
    SlicerConfiguration conf;
    conf.platerTemperature = 60.0;
    const double* regular = valueOrNull(conf.platerTemperature);
    for (SliceTable& table : job.slices)
        for (size_t L = 0; L < table.size(); ++L) {
            SliceGCodes& g = table[L]->GCodes;
            table[L]->configuration = &conf;
            g.firstLayerBedTemperature = 75.0;
            // The field is a pointer: first layers point into their own slice, the others at the
            // shared regular value. The address check below can therefore show that saving left it
            // alone.
            g.platerTemperature = L == 0 ? &g.firstLayerBedTemperature : regular;
        }
    ASSERT_TRUE(partial(2)) << error;
    EXPECT_EQ(count(text, "M140 S75\n"), 1u) << text;
    EXPECT_LT(text.find("M140 S75\n"), text.find(";Start Slice [1]"));
    // A repeated S75 on a later instance would need another S60 after it, so a single S60 confirms
    // that the bed is switched down once.
    EXPECT_EQ(count(text, "M140 S60\n"), 1u) << text;
    // the slices keep their own values for the next save
    EXPECT_EQ(job.slices[2][0]->GCodes.platerTemperature,
              &job.slices[2][0]->GCodes.firstLayerBedTemperature);
    // conf is local and job belongs to the fixture, which is destroyed later, so the slices'
    // configuration pointers are cleared while conf still exists.
    for (SliceTable& table : job.slices)
        for (SliceLayer* s : table)
            s->configuration = nullptr;
}
