/*
 * Compares what the three SVG writers put on disk, either as exact text or by parsing the file and
 * inspecting its elements. The writers append to a picture that already exists, so the fixture
 * removes the test's file before and after each run. The file name comes from the running test,
 * and its path is relative to the working folder. A writer returns false when it cannot open its
 * file, and writePathsPicture also does so when the file holds something other than a picture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

#include "slicing/travel/SvgDocument.h"
#include "slicing/travel/TravelOrder.h"
#include "slicing/travel/TravelOrderTree.h"

namespace {

// The xlink prefix must be declared on the root, because the number labels use xlink:href and
// would not parse with namespaces otherwise.
const char* const kHeader = "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\" "
                            "xmlns=\"http://www.w3.org/2000/svg\" "
                            "xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n";

// Two paths around an empty one: the empty path is drawn by neither writer.
const ClipperLib::Paths kPaths = {{{0, 0}, {100, 0}, {100, 100}}, {}, {{5, 6}}};

class TravelOrderPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)std::system("mkdir -p output");
        // A file left by an interrupted run would be appended to, and the exact comparisons would
        // then fail.
        std::remove(file().c_str());
    }
    void TearDown() override { std::remove(file().c_str()); }
    // one file per test: the shards of this program run side by side in one folder
    static std::string name()
    {
        // GoogleTest has a current test only while one is running, so this must not be called from
        // static initialisation.
        return std::string("TravelOrderPicturesTest_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    static std::string file() { return "output/" + name() + ".svg"; }
    static std::string text()
    {
        // Opens the file anew on each call, so it sees the latest append. A missing file reads as
        // an empty string.
        std::ifstream in(file());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(TravelOrderPicturesTest, PathsAreClosedAndBlack)
{
    ASSERT_TRUE(writePathsPicture(kPaths, name()));
    EXPECT_EQ(text(), std::string(kHeader)
                          + "<path d=\"M 0 0 L 100 0 L 100 100 Z\" fill=\"none\" stroke=\"black\" "
                            "stroke-width=\"50\" />\n"
                            "<path d=\"M 5 6 Z\" fill=\"none\" stroke=\"black\" stroke-width=\"50\" />\n"
                            "</svg>\n");
    // appended inside the one root: a second call adds its elements, not a second picture
    ASSERT_TRUE(writePathsPicture({{{1, 2}}}, name()));
    // The new element goes in before the closing tag, and neither the header nor the footer is
    // repeated.
    EXPECT_EQ(text(), std::string(kHeader)
                          + "<path d=\"M 0 0 L 100 0 L 100 100 Z\" fill=\"none\" stroke=\"black\" "
                            "stroke-width=\"50\" />\n"
                            "<path d=\"M 5 6 Z\" fill=\"none\" stroke=\"black\" stroke-width=\"50\" />\n"
                            "<path d=\"M 1 2 Z\" fill=\"none\" stroke=\"black\" stroke-width=\"50\" />\n"
                            "</svg>\n");
}

// Each writer, once and then appended to: the file stays one well-formed SVG document
// whose links resolve to the XLink namespace.
TEST_F(TravelOrderPicturesTest, PicturesStayOneDocumentWhenAppended)
{
    TravelOrderItem item;
    // One island with one child and one level, so that the index [0][0][0] below exists.
    item.node.islandGroups.resize(1, std::vector<std::vector<TravelOrderPath>>(1, std::vector<TravelOrderPath>(1)));
    item.node.islandGroups[0][0][0].paths = kPaths;
    // Hides the differing arguments of the writers behind one call, so that the loop can treat
    // them alike.
    struct Writer {
        const char* name;
        std::function<bool()> write;
        size_t pathsPerCall; // path elements one call adds
    };
    const Writer writers[] = {
        {"paths", [] { return writePathsPicture(kPaths, name()); }, 2},
        // the only one with links: its numbers are laid along its paths
        {"order", [] { return writeOrderPicture(kPaths, name()); }, 2},
        {"islands", [&] { return writeIslandPicture(item, name()); }, 2},
    };
    for (const Writer& w : writers) {
        // The writers share this test's file name, so each has to start without the file of the
        // one before.
        std::remove(file().c_str());
        // The first call creates the document and the next two append to it.
        for (int call = 1; call <= 3; ++call) {
            ASSERT_TRUE(w.write()) << w.name;
            SCOPED_TRACE(w.name);
            const SvgDocument svg = parseSvg(text());
            if (!svg.wellFormed) {
                ADD_FAILURE() << w.name << " call " << call << ": " << svg.error.toStdString();
                // Leaves only the loop over calls; the next writer is still tested.
                break;
            }
            EXPECT_EQ(svg.roots, 1) << w.name;
            ASSERT_FALSE(svg.elements.empty());
            EXPECT_EQ(svg.elements.front().name, "svg");
            for (const SvgElement& e : svg.elements)
                EXPECT_EQ(e.namespaceUri, kSvgNamespace) << w.name << " " << e.name.toStdString();
            // The count grows with each call: kPaths has two drawable paths, so the third call
            // must find 3 * 2 = 6.
            EXPECT_EQ(svg.named("path").size(), call * w.pathsPerCall) << w.name;
            // Runs zero times for a picture without links. The compared prefix "#Order_" is 7
            // characters long.
            for (const SvgElement* link : svg.named("textPath"))
                EXPECT_EQ(link->attributes.value(kXLinkNamespace, "href").left(7), "#Order_") << w.name;
        }
    }    // a file that holds something else is left as it is
    {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the writer opens the file.
        std::ofstream(file()) << "notes\n";
    }
    EXPECT_FALSE(writePathsPicture(kPaths, name()));
    EXPECT_EQ(text(), "notes\n");
}

// The number is the path's index in the input, with empty paths counted. Path 1 is empty and
// leaves only its comment, so the ids go from Order_0 to Order_2.
TEST_F(TravelOrderPicturesTest, OrderPathsAreNumberedPerIsland)
{
    ASSERT_TRUE(writeOrderPicture(kPaths, name()));
    EXPECT_EQ(text(),
              std::string(kHeader)
                  + "<!-- Island = 0 -->\n"
                    "<path id=\"Order_0\" d=\"M 0 0 L 100 0 L 100 100 Z\" fill=\"none\" "
                    "stroke=\"black\" stroke-width=\"50\" />\n"
                    "<text x=\"10\" y=\"100\" font-size=\"100\"><textPath xlink:href=\"#Order_0\">0"
                    "</textPath></text>\n"
                    "<!-- Island = 1 -->\n"
                    "<!-- Island = 2 -->\n"
                    "<path id=\"Order_2\" d=\"M 5 6 Z\" fill=\"none\" stroke=\"black\" "
                    "stroke-width=\"50\" />\n"
                    "<text x=\"10\" y=\"100\" font-size=\"100\"><textPath xlink:href=\"#Order_2\">2"
                    "</textPath></text>\n"
                    "</svg>\n");
}

TEST_F(TravelOrderPicturesTest, IslandGroupsColouredByIsland)
{
    TravelOrderItem item;
    // islands 0 and 5 (5 % 4 = 1, blue), one child each, one level
    item.node.islandGroups.resize(6);
    // Gives each of the six islands one child with one level. Those without paths set below stay
    // empty.
    for (auto& island : item.node.islandGroups)
        island.resize(1, std::vector<TravelOrderPath>(1));
    item.node.islandGroups[0][0][0].paths = {{{1, 2}, {3, 4}}};
    item.node.islandGroups[5][0][0].paths = {{{7, 8}}};
    ASSERT_TRUE(writeIslandPicture(item, name()));
    const std::string drawn = text();
    EXPECT_EQ(drawn.rfind(kHeader, 0), 0u);
    EXPECT_NE(drawn.find("<!-- Island = 0 -->\n<!-- Children = 0 -->\n<!-- Insets = 0 -->\n"
                         "<path d=\"M 1 2 L 3 4 Z\" fill=\"none\" stroke=\"black\" stroke-width=\"50\" />\n"),
              std::string::npos);
    // The match includes the closing tag, so island 5 must also be the last thing drawn.
    EXPECT_NE(drawn.find("<!-- Island = 5 -->\n<!-- Children = 0 -->\n<!-- Insets = 0 -->\n"
                         "<path d=\"M 7 8 Z\" fill=\"none\" stroke=\"blue\" stroke-width=\"50\" />\n"
                         "</svg>\n"),
              std::string::npos);
}

TEST_F(TravelOrderPicturesTest, AFileThatCannotBeOpenedIsReported)
{
    // The writers do not create the folder, so opening fails. An item without any island groups
    // has to report this as well.
    const std::string missing = "no-such-folder/TravelOrderPicturesTest";
    EXPECT_FALSE(writePathsPicture(kPaths, missing));
    EXPECT_FALSE(writeOrderPicture(kPaths, missing));
    EXPECT_FALSE(writeIslandPicture(TravelOrderItem(), missing));
}

} // namespace
