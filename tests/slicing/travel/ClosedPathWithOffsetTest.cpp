/*
 * Checks ramps along a closed path whose coordinates are micrometres while its heights are
 * millimetres. A ramp is computed first, by computeZRamp or computeLinearRamp, which fills _zRamp,
 * _startIndex, _endIndex and _turns. The wipe offset calls come second and fill
 * _perimeterOffsetPosition for that ramp; samplePath, endPoint, the text dumps and writeSVG then
 * read the stored state. A _turns of 0 stands for no ramp, and samplePath and the dumps are empty
 * then. computeZRamp stores heights by step of the walk, computeLinearRamp by vertex index.
 */
#include <gtest/gtest.h>

#include <vector>

#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/ClosedPathWithOffset.h"
#include "slicing/travel/SvgDocument.h"
#include "support/TestPaths.h"
#include "support/LogCapture.h"

namespace {

// No closing vertex is repeated; the edge from vertex 3 back to 0 is implied. Each edge is 10000
// long and the way round 40000, which the expected vertex numbers and turn counts rest on.
const ClipperLib::Path kSquare = {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}};

std::vector<double> rampOf(double distance, uint32_t start = 0, double zRise = 0.2)
{
    ClosedPathWithOffset path(zRise, kSquare);
    const ClipperLib::IntPoint at(0, 0);
    path.computeZRamp(start, distance, &at, 0.0);
    return path._zRamp;
}

TEST(ClosedPathWithOffset, RampOnTheTenMillimetreSquare)
{
    ClosedPathWithOffset path(0.2, kSquare);
    const ClipperLib::IntPoint at(0, 0);
    path.computeZRamp(0, 10000, &at, 0.5);
    EXPECT_EQ(path._zRamp, (std::vector<double>{0.0, 0.2}));
    EXPECT_EQ(path._endIndex, 1u);
    EXPECT_EQ(path._turns, 1u);
    EXPECT_EQ(path._helicoidalOffset, 0.5);
    EXPECT_EQ(path.endPoint({7, 7}), ClipperLib::IntPoint(10000, 0));

    // The ramp stays flat over the first half of the distance, then rises evenly. With 20000 the
    // half is 10000, so the vertices at 0 and 10000 get 0 and the one at 20000 gets the full 0.2.
    EXPECT_EQ(rampOf(20000), (std::vector<double>{0.0, 0.0, 0.2}));
    // A distance of 0 is still a ramp: its single entry is the start vertex, already at full
    // height.
    EXPECT_EQ(rampOf(0), (std::vector<double>{0.2}));

    // 90000 is two rounds of 40000 and 10000 more, so a third turn is begun. Nine edges pass ten
    // vertices counting the start, and the walk ends on vertex 1.
    path.computeZRamp(0, 90000, &at, 0.0);
    EXPECT_EQ(path._turns, 3u);
    ASSERT_EQ(path._zRamp.size(), 10u);
    EXPECT_EQ(path._endIndex, 1u);
    EXPECT_DOUBLE_EQ(path._zRamp.back(), 0.2);

    // one edge longer than the distance ends the ramp at its end vertex
    EXPECT_EQ(rampOf(3000), (std::vector<double>{0.0, 0.2}));
}

TEST(ClosedPathWithOffset, NoRampWithoutDistanceOrPath)
{
    ClosedPathWithOffset path(0.2, kSquare);
    const ClipperLib::IntPoint at(0, 0);
    // A negative distance means no ramp, unlike 0, which gives one entry. endPoint then hands back
    // the point it was given.
    path.computeZRamp(0, -1, &at, 0.0);
    EXPECT_EQ(path._turns, 0u);
    EXPECT_TRUE(path.samplePath().empty());
    EXPECT_EQ(path.endPoint({7, 8}), ClipperLib::IntPoint(7, 8));
    ClosedPathWithOffset empty(0.2, {});
    empty.computeZRamp(0, 5000, &at, 0.0);
    EXPECT_EQ(empty._turns, 0u);
    EXPECT_TRUE(empty.samplePath().empty());
    empty.computeWipeOffset();
    EXPECT_TRUE(empty._perimeterOffsetPosition.empty());
}

TEST(ClosedPathWithOffset, SamplesAddTheStartHeight)
{
    ClosedPathWithOffset path(0.1, kSquare);
    // The ramp is written by hand so that samplePath runs without computeZRamp. _turns goes with
    // it, since 0 stands for no ramp.
    path._turns = 1;
    path._zRamp = {0.0, 0.05, 0.1};
    const double z0 = 0.3;
    const std::vector<PathSample> samples = path.samplePath(&z0);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_FLOAT_EQ(samples[0].z, 0.3f);
    EXPECT_FLOAT_EQ(samples[1].z, 0.35f);
    EXPECT_FLOAT_EQ(samples[2].z, 0.4f);
    EXPECT_FLOAT_EQ(samples[1].x, 10000.0f);
}

TEST(ClosedPathWithOffset, WrappedVerticesNeverStepUp)
{
    // Several of these walks pass from vertex 3 to 0, and 70000 goes round more than once. Entries
    // are stored per step, so a vertex passed twice has two heights and the later one does not
    // overwrite the earlier.
    for (uint32_t start = 0; start < 4; ++start)
        for (double distance : {15000.0, 35000.0, 70000.0}) {
            const std::vector<double> ramp = rampOf(distance, start);
            for (size_t m = 1; m < ramp.size(); ++m)
                EXPECT_GE(ramp[m], ramp[m - 1]) << start << " " << distance << " " << m;
            EXPECT_DOUBLE_EQ(ramp.back(), 0.2);
        }
}

TEST(ClosedPathWithOffset, WipeOffsets)
{
    const ClipperLib::IntPoint at(-500, -500);
    ClosedPathWithOffset two(0.2, kSquare);
    two.computeZRamp(0, 10000, &at, 0.0);
    captureLog();
    two.computeWipeOffset();
    const std::string log = capturedLog();
    ASSERT_EQ(two._perimeterOffsetPosition.size(), 2u);
    EXPECT_EQ(two._perimeterOffsetPosition[0], at);
    EXPECT_EQ(two._perimeterOffsetPosition[1], ClipperLib::IntPoint(10000, 0));
    EXPECT_NE(log.find("computeWipeOffset tlength = 10000"), std::string::npos);
    EXPECT_NE(log.find("_perimeterOffsetPosition[1] = 10000 0"), std::string::npos);
    // samples follow the offset positions
    EXPECT_FLOAT_EQ(two.samplePath()[0].x, -500.0f);

    // 40000 is one full round: five entries, the last on vertex 0 again, with the half at 20000,
    // which is vertex 2. Vertex 1 comes before the half. The edge leaving it runs towards +Y,
    // whose right-hand side is +X, so its position is moved outwards to X 10400.
    ClosedPathWithOffset half(0.2, kSquare);
    half.computeZRamp(0, 40000, &at, 0.0);
    half.computeWipeOffsetHalf();
    ASSERT_EQ(half._perimeterOffsetPosition.size(), 5u);
    // past half the walk the positions lie on the path
    EXPECT_EQ(half._perimeterOffsetPosition[2], kSquare[2]);
    EXPECT_EQ(half._perimeterOffsetPosition[3], kSquare[3]);
    EXPECT_EQ(half._perimeterOffsetPosition[4], kSquare[0]);
    // before, beside it on the right of the direction of travel
    EXPECT_EQ(half._perimeterOffsetPosition[1], ClipperLib::IntPoint(10000 + 400, 0));
}

TEST(ClosedPathWithOffset, AccessorsKeepWhatTheyAreGiven)
{
    ClosedPathWithOffset path(0.2, kSquare);
    EXPECT_EQ(path.getZRise(), 0.2);
    EXPECT_EQ(path.getPath(), kSquare);
    path.setZRise(0.35);
    const ClipperLib::Path triangle = {{0, 0}, {3000, 0}, {0, 4000}};
    path.setPath(triangle);
    EXPECT_EQ(path.getZRise(), 0.35);
    EXPECT_EQ(path.getPath(), triangle);
    // the ramp is computed on what was set
    const ClipperLib::IntPoint at(0, 0);
    // The first edge is exactly 3000 long, so one edge completes the ramp. The last entry of 0.35
    // shows the new rise in use instead of the constructor's 0.2.
    path.computeZRamp(0, 3000, &at, 0.0);
    EXPECT_EQ(path._zRamp, (std::vector<double>{0.0, 0.35}));
}

TEST(ClosedPathWithOffset, LinearRampByVertex)
{
    // This ramp spreads the rise over one whole round, closing edge included, so the last vertex
    // walked stays below the full rise. With four equal edges and a rise of 0.4 it gets 0.3; the
    // remaining 0.1 belongs to the edge back to the start.
    struct Case {
        uint32_t start;
        std::vector<double> ramp; // by vertex index
        uint32_t endIndex;        // the last vertex walked
    };
    const Case cases[] = {
        {0, {0.0, 0.1, 0.2, 0.3}, 3},
        // from vertex 2: 2 is 0, 3 a quarter, 0 half, 1 three quarters
        {2, {0.2, 0.3, 0.0, 0.1}, 1},
        {3, {0.1, 0.2, 0.3, 0.0}, 2},
    };
    for (const Case& c : cases) {
        ClosedPathWithOffset path(0.4, kSquare);
        path.computeLinearRamp(c.start);
        EXPECT_EQ(path._turns, 1u) << c.start;
        EXPECT_EQ(path._startIndex, c.start);
        EXPECT_EQ(path._endIndex, c.endIndex) << c.start;
        ASSERT_EQ(path._zRamp.size(), c.ramp.size()) << c.start;
        for (size_t v = 0; v < c.ramp.size(); ++v)
            EXPECT_DOUBLE_EQ(path._zRamp[v], c.ramp[v]) << c.start << " vertex " << v;
    }
    // edges of different lengths: the rise follows the length walked, not the vertex count
    ClosedPathWithOffset triangle(1.2, {{0, 0}, {3000, 0}, {0, 4000}});
    // The edges are 3000, 5000 and 4000 long, 12000 together, so vertex 1 gets a quarter of 1.2,
    // which is 0.3, and vertex 2 two thirds, which is 0.8.
    triangle.computeLinearRamp(0);
    ASSERT_EQ(triangle._zRamp.size(), 3u);
    EXPECT_DOUBLE_EQ(triangle._zRamp[1], 1.2 * 3000 / 12000);
    EXPECT_DOUBLE_EQ(triangle._zRamp[2], 1.2 * 8000 / 12000);
}

TEST(ClosedPathWithOffset, NoLinearRampWithoutLength)
{
    for (const ClipperLib::Path& shape : {ClipperLib::Path{}, ClipperLib::Path{{5, 5}, {5, 5}}}) {
        ClosedPathWithOffset path(0.2, shape);
        // Stands for a height left by an earlier ramp; it must be cleared even when no new ramp
        // comes about.
        path._zRamp = {9.0};
        path.computeLinearRamp(0);
        EXPECT_EQ(path._turns, 0u);
        EXPECT_TRUE(path._zRamp.empty());
        EXPECT_TRUE(path.samplePath().empty());
    }
    // a start beyond the path is no ramp either
    ClosedPathWithOffset path(0.2, kSquare);
    path.computeLinearRamp(4);
    EXPECT_EQ(path._turns, 0u);
}

} // namespace

namespace {

// The two text dumps follow the walk with the values of the ramp last computed.
TEST(ClosedPathWithOffset, RampDumps)
{
    struct Case {
        const char* what;
        bool linear;       // computeLinearRamp, else computeZRamp over `distance`
        uint32_t start;
        double distance;   // micrometres
        // Heights are micrometres too, so 0.2 mm is Z200. This dump adds a closing move back to
        // the start vertex at full rise, which the millimetre dump does not have.
        const char* microns;
        const char* millimetres; // F from the extruder's travel speed, 9000
    };
    const Case cases[] = {
        // flat over the first half of 20 mm, full at vertex 2
        {"ramp from 0", false, 0, 20000,
         "G1 X0 Y0 Z0\nG1 X10000 Y0 Z0\nG1 X10000 Y10000 Z200\n;Closing item\nG1 X0 Y0 Z200\n",
         "G1 X0.000 Y0.000 Z0.000 F9000\nG1 X10.000 Y0.000 Z0.000 F9000\n"
         "G1 X10.000 Y10.000 Z0.200 F9000\n"},
        // the walk wraps past the last vertex
        {"ramp from 3", false, 3, 10000, "G1 X0 Y10000 Z0\nG1 X0 Y0 Z200\n;Closing item\nG1 X0 Y10000 Z200\n",
         "G1 X0.000 Y10.000 Z0.000 F9000\nG1 X0.000 Y0.000 Z0.200 F9000\n"},
        // values stored by vertex, written in walk order from vertex 2
        {"linear from 2", true, 2, 0,
         "G1 X10000 Y10000 Z0\nG1 X0 Y10000 Z50\nG1 X0 Y0 Z100\nG1 X10000 Y0 Z150\n;Closing item\n"
         "G1 X10000 Y10000 Z200\n",
         "G1 X10.000 Y10.000 Z0.000 F9000\nG1 X0.000 Y10.000 Z0.050 F9000\n"
         "G1 X0.000 Y0.000 Z0.100 F9000\nG1 X10.000 Y0.000 Z0.150 F9000\n"},
        // no ramp, nothing to write
        {"negative distance", false, 0, -1, "", ""},
    };
    GCodeExtruder extruder;
    extruder.moveSpeed = 9000;
    for (const Case& c : cases) {
        ClosedPathWithOffset path(0.2, kSquare);
        const ClipperLib::IntPoint at(0, 0);
        if (c.linear)
            path.computeLinearRamp(c.start);
        else
            path.computeZRamp(c.start, c.distance, &at, 0.0);
        EXPECT_EQ(path.rampGCodeMicrons(), c.microns) << c.what;
        EXPECT_EQ(path.rampGCode(extruder), c.millimetres) << c.what;
    }
}

// The picture is one SVG document: the path, a red dot per sample with its height, a blue
// one per offset position, all inside the view box.
TEST(ClosedPathWithOffset, PictureOfPathSamplesAndOffsets)
{
    const std::string file = scratchDir("closed-path-svg") + "/ramp.svg";
    const ClipperLib::IntPoint at(-500, -500);
    ClosedPathWithOffset path(0.2, kSquare);
    path.computeZRamp(0, 40000, &at, 0.0);
    path.computeWipeOffsetHalf();
    writeFileBytes(file, "an older picture\n"); // replaced, not appended to
    ASSERT_TRUE(path.writeSVG(file));

    const SvgDocument svg = parseSvg(readFileBytes(file));
    ASSERT_TRUE(svg.wellFormed) << svg.error.toStdString();
    EXPECT_EQ(svg.roots, 1);
    for (const SvgElement& e : svg.elements)
        EXPECT_EQ(e.namespaceUri, kSvgNamespace) << e.name.toStdString();
    const std::vector<const SvgElement*> outline = svg.named("path");
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0]->attributes.value("d"), "M 0 0 L 10000 0 L 10000 10000 L 0 10000 Z");

    // the view box, in the mirrored frame of the group (Y up)
    const QStringList box = svg.elements.front().attributes.value("viewBox").toString().split(' ');
    ASSERT_EQ(box.size(), 4);
    // A viewBox holds min x, min y, width and height, so the far corner is a sum. SVG's Y grows
    // downwards and the group mirrors it, so cy is negated before it is compared: a dot at cy
    // 10000 lies at -10000 in the box.
    const double left = box[0].toDouble(), top = box[1].toDouble();
    const double right = left + box[2].toDouble(), bottom = top + box[3].toDouble();
    struct Dot {
        double x, y;
        QString fill;
    };
    std::vector<Dot> dots;
    QString fill;
    // The colour is read from the group and not from the circle: the fill of the last g element
    // passed applies to the circles after it, so the order of the elements matters.
    for (size_t i = 0; i < svg.elements.size(); ++i) {
        const SvgElement& e = svg.elements[i];
        if (e.name == "g" && e.attributes.hasAttribute("fill"))
            fill = e.attributes.value("fill").toString();
        if (e.name != "circle")
            continue;
        const Dot dot{e.attributes.value("cx").toDouble(), e.attributes.value("cy").toDouble(), fill};
        dots.push_back(dot);
        EXPECT_TRUE(dot.x >= left && dot.x <= right && -dot.y >= top && -dot.y <= bottom)
            << dot.x << " " << dot.y;
    }
    // Flat up to 20000; 30000 is halfway up the rise and 40000 the end, back on vertex 0. Five
    // samples and five offset positions make ten dots, samples first.
    const std::vector<PathSample> expectedSamples = {
        {0, 0, 0}, {10000, 0, 0}, {10000, 10000, 0}, {0, 10000, 0.1f}, {0, 0, 0.2f}};
    ASSERT_EQ(dots.size(), expectedSamples.size() + path._perimeterOffsetPosition.size());
    for (size_t i = 0; i < expectedSamples.size(); ++i) {
        EXPECT_EQ(dots[i].fill, "red") << i;
        EXPECT_EQ(dots[i].x, expectedSamples[i].x) << i;
        EXPECT_EQ(dots[i].y, expectedSamples[i].y) << i;
    }
    for (size_t i = 0; i < path._perimeterOffsetPosition.size(); ++i) {
        const Dot& dot = dots[expectedSamples.size() + i];
        EXPECT_EQ(dot.fill, "blue") << i;
        EXPECT_EQ(dot.x, path._perimeterOffsetPosition[i].X) << i;
        EXPECT_EQ(dot.y, path._perimeterOffsetPosition[i].Y) << i;
    }
    EXPECT_EQ(dots.front().x, 0.0); // the walk starts at vertex 0, the offsets at the nozzle
    EXPECT_EQ(dots[expectedSamples.size()].x, -500.0);

    EXPECT_FALSE(path.writeSVG(scratchDir("closed-path-svg") + "/no-such-folder/ramp.svg"));
}

} // namespace
