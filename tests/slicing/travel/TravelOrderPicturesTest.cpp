#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "slicing/travel/TravelOrder.h"
#include "slicing/travel/TravelOrderTree.h"

namespace {

const char* const kHeader = "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n";

// Two paths around an empty one: the empty path is drawn by neither writer.
const ClipperLib::Paths kPaths = {{{0, 0}, {100, 0}, {100, 100}}, {}, {{5, 6}}};

class TravelOrderPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)std::system("mkdir -p output");
        std::remove(file().c_str());
    }
    void TearDown() override { std::remove(file().c_str()); }
    static std::string file() { return "output/TravelOrderPicturesTest.svg"; }
    static std::string text()
    {
        std::ifstream in(file());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(TravelOrderPicturesTest, PathsAreClosedAndBlack)
{
    ASSERT_TRUE(writePathsPicture(kPaths, "TravelOrderPicturesTest"));
    EXPECT_EQ(text(), std::string(kHeader)
                          + "<path d=\"M 0 0 L 100 0 L 100 100 Z\" fill=\"none\" stroke=\"black\" "
                            "stroke-width=\"50\" />\n"
                            "<path d=\"M 5 6 Z\" fill=\"none\" stroke=\"black\" stroke-width=\"50\" />\n"
                            "</svg>\n");
    // appended, as the other pictures: a second call adds a second picture
    const std::string first = text();
    ASSERT_TRUE(writePathsPicture({}, "TravelOrderPicturesTest"));
    EXPECT_EQ(text(), first + kHeader + "</svg>\n");
}

TEST_F(TravelOrderPicturesTest, OrderPathsAreNumberedPerIsland)
{
    ASSERT_TRUE(writeOrderPicture(kPaths, "TravelOrderPicturesTest"));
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
    for (auto& island : item.node.islandGroups)
        island.resize(1, std::vector<TravelOrderPath>(1));
    item.node.islandGroups[0][0][0].paths = {{{1, 2}, {3, 4}}};
    item.node.islandGroups[5][0][0].paths = {{{7, 8}}};
    ASSERT_TRUE(writeIslandPicture(item, "TravelOrderPicturesTest"));
    const std::string drawn = text();
    EXPECT_EQ(drawn.rfind(kHeader, 0), 0u);
    EXPECT_NE(drawn.find("<!-- Island = 0 -->\n<!-- Children = 0 -->\n<!-- Insets = 0 -->\n"
                         "<path d=\"M 1 2 L 3 4 Z\" fill=\"none\" stroke=\"black\" stroke-width=\"50\" />\n"),
              std::string::npos);
    EXPECT_NE(drawn.find("<!-- Island = 5 -->\n<!-- Children = 0 -->\n<!-- Insets = 0 -->\n"
                         "<path d=\"M 7 8 Z\" fill=\"none\" stroke=\"blue\" stroke-width=\"50\" />\n"
                         "</svg>\n"),
              std::string::npos);
}

TEST_F(TravelOrderPicturesTest, AFileThatCannotBeOpenedIsReported)
{
    const std::string missing = "no-such-folder/TravelOrderPicturesTest";
    EXPECT_FALSE(writePathsPicture(kPaths, missing));
    EXPECT_FALSE(writeOrderPicture(kPaths, missing));
    EXPECT_FALSE(writeIslandPicture(TravelOrderItem(), missing));
}

} // namespace
