// A preview of the cube's quick job against the G-code the main window saves: the preview
// leaves the next file as it was, and its extruding pieces end where the file's extruding
// moves end.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QFile>

#include "slicing/QuickSlicer.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "support/GCodeReader.h"
#include "tests/app/SlicedWindow.h"
#include "toolpath/OgrePathViewer.h"

namespace {

std::string readFile(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PreviewAgainstGCodeTest : public SlicedWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SlicedWindowTest::SetUp());
        viewer->quickSliceDialog->quickSlicer = sliceCube();
        ASSERT_NE(viewer->quickSliceDialog->quickSlicer, nullptr);
    }

    // The bytes of the quick result saved through the main window as `name`.
    std::string save(const std::string& name)
    {
        answerNextFileDialog(work(name));
        window.SlicerQuickSliceSaveGCode();
        const QString saved = work(name + ".gcode");
        EXPECT_TRUE(QFile::exists(saved)) << name;
        return readFile(saved);
    }

    OgrePathViewer* openPreview()
    {
        window.tabs->setCurrentWidget(viewer);
        window.SlicerQuickSlicePrintPreview();
        return qobject_cast<OgrePathViewer*>(window.tabs->currentWidget());
    }

    static void build(OgrePathViewer* preview, int start, int end, int64_t limit)
    {
        preview->sliceStart = start;
        preview->maximumSlices = end;
        preview->sliceIncrement = 1;
        preview->playbackLimit = limit;
        preview->updateToolpath(false);
    }
};

// On one tool and on two (insets on T0, the rest on T1: the preview follows tool changes).
TEST_F(PreviewAgainstGCodeTest, APreviewLeavesTheNextFileAsItWas)
{
    for (uint32_t extruders : {1u, 2u}) {
        SCOPED_TRACE(extruders);
        viewer->quickSliceDialog->quickSlicer = sliceCube(true, false, extruders);
        const std::string tag = std::to_string(extruders);
        const std::string first = save("first " + tag);
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first == save("control " + tag)) << "two saves differ without a preview";

        OgrePathViewer* preview = openPreview();
        ASSERT_NE(preview, nullptr);
        const int slices = OgrePathViewer::sliceBound(preview->slicer.get());
        build(preview, 0, slices, -1);
        EXPECT_GT(preview->pathManualObjects.size(), 0u);
        for (int64_t limit : {1, 50, 400})  // a move playback
            build(preview, 0, slices, limit);
        EXPECT_TRUE(first == save("after preview " + tag)) << "the preview changed the saved file";
    }
}

// The ends of the first extruding pieces of slice 3, in playback order, are the ends of the
// extruding moves of that slice's block of the saved file.
TEST_F(PreviewAgainstGCodeTest, SliceThreeExtrudesWhereTheFileDoes)
{
    const gcodereader::Report report = gcodereader::readGCode(save("road"));
    ASSERT_TRUE(report.ok()) << report.errorText();
    int from = -1;
    int to = std::numeric_limits<int>::max();
    for (size_t b = 0; b < report.blocks.size(); ++b)
        if (!report.blocks[b].raft && report.blocks[b].layer == 3 && report.blocks[b].instance == 0) {
            from = report.blocks[b].line;
            if (b + 1 < report.blocks.size())
                to = report.blocks[b + 1].line;
            break;
        }
    ASSERT_GE(from, 0) << "no block of slice 3";
    std::vector<gcodereader::Extrusion> file;
    for (const gcodereader::Extrusion& e : report.extrusions)
        if (e.line > from && e.line < to && file.size() < 20)
            file.push_back(e);
    ASSERT_GE(file.size(), 10u);  // the cube's sparse slice holds fewer than 20

    OgrePathViewer* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    const auto* job = viewer->quickSliceDialog->quickSlicer.get();
    const double originX = job->homeOffsetX;
    const double originY = job->homeOffsetY;
    // step the playback through slice 3 alone; every extruding stop is one piece's end
    std::vector<std::pair<double, double>> drawn;  // mm, in the file's frame
    for (int64_t limit = 1; drawn.size() < file.size() && limit < 2000; ++limit) {
        build(preview, 3, 4, limit);
        if (preview->pieceCounter != limit)
            break;  // the slice has no more pieces
        if (!preview->toolheadExtruding)
            continue;
        const double offsetX = preview->toolheadExtruder != nullptr ? preview->toolheadExtruder->offsetX : 0.0;
        const double offsetY = preview->toolheadExtruder != nullptr ? preview->toolheadExtruder->offsetY : 0.0;
        drawn.emplace_back(preview->toolheadX / 10.0 + originX + offsetX, preview->toolheadY / 10.0 + originY + offsetY);
    }
    ASSERT_EQ(drawn.size(), file.size());
    for (size_t k = 0; k < file.size(); ++k) {
        EXPECT_NEAR(drawn[k].first, file[k].x, 0.001) << "piece " << k << ", line " << file[k].line;
        EXPECT_NEAR(drawn[k].second, file[k].y, 0.001) << "piece " << k << ", line " << file[k].line;
    }
}

}  // namespace
