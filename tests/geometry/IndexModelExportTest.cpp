/*
 * Exports an indexed mesh as STL and OBJ and checks what lands in the file: chosen parts, placed
 * and divided coordinates, normals, and the result when the file can't be opened. The fixture
 * fills a mesh with two boxes and indexes it; the tests then call toSTL or toOBJ on a scratch path
 * and compare the raw bytes, the text lines or a mesh read back. The part lists given to the
 * exporters count from 0, while the faces carry part numbers from 1.
 */
#include <gtest/gtest.h>

#include <tiny_obj_loader.h>

#include <array>
#include <cstring>
#include <type_traits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/IndexModel.h"
#include "geometry/MeshFixtures.h"
#include "geometry/MeshModel.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

using fixtures::addBox;
using fixtures::addTriangle;

namespace {

constexpr double kEdge = 10000.0;
constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Four rows of four with the translation in the last column, so 1, 2 and 3 sit at indices 3, 7 and
// 11.
constexpr double kShift[16] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};

// Copies the bytes rather than casting the pointer, because floats in the records sit at offsets
// such as 84 + 50 + 12 = 146, which isn't a multiple of 4. The value is read in the host's byte
// order.
float floatAt(const std::string& bytes, size_t offset) {
    float f;
    std::memcpy(&f, bytes.data() + offset, 4);
    return f;
}

// Builds the number from its lowest byte up, so the host's byte order doesn't matter. The unsigned
// char view keeps bytes of 0x80 and above from turning negative before the shifts.
uint32_t u32At(const std::string& bytes, size_t offset) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// rfind with position 0 can match at the start alone, which makes it a prefix test. The space in
// "v " matters: without it the "vn " lines would be counted too.
size_t countPrefix(const std::vector<std::string>& all, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& l : all) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// Wants the same triangles in the same order, with exactly equal coordinates. A failed ASSERT
// leaves this helper, not the test that called it.
void expectSameTriangles(const MeshModel& a, const MeshModel& b) {
    ASSERT_EQ(a.triangles.size(), b.triangles.size());
    for (size_t i = 0; i < a.triangles.size(); ++i) {
        const MeshTriangle& s = a.triangles[i];
        const MeshTriangle& t = b.triangles[i];
        const double u[9] = {s.x0, s.y0, s.z0, s.x1, s.y1, s.z1, s.x2, s.y2, s.z2};
        const double v[9] = {t.x0, t.y0, t.z0, t.x1, t.y1, t.z1, t.x2, t.y2, t.z2};
        for (int k = 0; k < 9; ++k) ASSERT_EQ(u[k], v[k]) << "triangle " << i << " value " << k;
    }
}

// Two 10 mm boxes, 20 mm apart: parts 1 (faces 0-11) and 2 (faces 12-23).
class IndexModelExportTest : public testing::Test {
protected:
    void SetUp() override {
        addBox(mesh, 0, 0, 0, kEdge, kEdge, kEdge);
        addBox(mesh, 3 * kEdge, 0, 0, 4 * kEdge, kEdge, 2 * kEdge);
        // Built after both boxes are in the mesh, since the constructor does the indexing and the
        // part count is read straight away.
        model = std::make_unique<IndexModel>(&mesh);
        ASSERT_EQ(model->partCount, 2u);
        header.fill(0);
        // The explicit length of 14 carries the copy past the zero after "line"; a string copy
        // would stop there and lose "tail".
        std::memcpy(header.data(), "head\nline\0tail", 14);  // zeros and a line feed inside
    }
    std::string path(const std::string& test, const std::string& file) {
        return scratchDir("IndexModelExport" + test) + "/" + file;
    }
    // Declared before model, so it is destroyed after it; the model was given this mesh's address.
    MeshModel mesh;
    std::unique_ptr<IndexModel> model;
    std::array<char, 80> header;
};

// Whether toSTL accepts `Header` as its header block.
template <class Header, class = void>
struct TakesHeader : std::false_type {};
// Picked when the toSTL call in decltype compiles for Header; otherwise substitution fails
// silently and the false template above stays. The call is never run. If the other arguments
// stopped matching toSTL, every type would give false, which the 80-byte case in the header test
// would reveal.
template <class Header>
struct TakesHeader<Header, std::void_t<decltype(std::declval<const IndexModel&>().toSTL(
                               "", std::declval<Header>(), 0u, 1.0, false, nullptr,
                               std::vector<uint32_t>()))>> : std::true_type {};

}  // namespace

TEST_F(IndexModelExportTest, StlChoosesFacesByPart) {
    struct Case {
        std::vector<uint32_t> parts;
        size_t records;
        const char* what;
    };
    const Case cases[] = {
        {{}, 24, "empty list: every face"},
        {{1}, 12, "second part only"},
        {{0, 1}, 24, "both parts"},
        {{7}, 0, "no such part: header and count only"},
    };
    const std::string file = path("Parts", "out.stl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Append is false, so the file starts afresh for each case and one path serves them all.
        // The count 10 also tests binary output: text mode on Windows would write its 0x0A as two
        // bytes and break the size check below.
        ASSERT_EQ(model->toSTL(file.c_str(), header, 10, 1000.0, false, nullptr, c.parts), 0);
        const std::string bytes = readFileBytes(file);
        // 80 header bytes, 4 for the count and 50 per record: {1} gives 84 + 600 = 684 bytes, {7}
        // gives 84.
        ASSERT_EQ(bytes.size(), 84 + 50 * c.records);
        EXPECT_EQ(bytes.substr(0, 80), std::string(header.data(), 80));
        EXPECT_EQ(u32At(bytes, 80), 10u);  // the count as given: 0x0A, a line-feed byte
    }
}

TEST(IndexModelExportHeader, HeaderBlockIsExactlyEightyBytes) {
    // a short text would be read past its end: only a whole 80-byte block is accepted
    EXPECT_FALSE((TakesHeader<const char*>::value));
    EXPECT_FALSE((TakesHeader<const char (&)[6]>::value));
    // An array of another length is an unrelated type with no conversion to the 80-byte one.
    EXPECT_FALSE((TakesHeader<const std::array<char, 40>&>::value));
    EXPECT_TRUE((TakesHeader<const std::array<char, 80>&>::value));
}

TEST_F(IndexModelExportTest, StlAppendWritesOnlyRecords) {
    const std::string file = path("Append", "new.stl");
    // Appending leaves out the header and the count even when the file is new, so 12 faces give
    // 600 bytes and not 684.
    ASSERT_EQ(model->toSTL(file.c_str(), header, 0, 1000.0, true, nullptr, {0}), 0);
    EXPECT_EQ(readFileBytes(file).size(), 12u * 50u);  // created, records only
    ASSERT_EQ(model->toSTL(file.c_str(), header, 0, 1000.0, true, nullptr, {5}), 0);
    EXPECT_EQ(readFileBytes(file).size(), 12u * 50u);  // nothing chosen: unchanged
}

TEST_F(IndexModelExportTest, StlPlacesAndDividesCoordinates) {
    struct Case {
        const double* matrix;
        double shift[3];  // micrometres
        const char* what;
    };
    const Case cases[] = {
        {nullptr, {0, 0, 0}, "no matrix: millimetres"},
        {kIdentity, {0, 0, 0}, "identity: the same values"},
        {kShift, {100, 200, 300}, "translation (1, 2, 3) in scene units of 100 um"},
    };
    const std::string file = path("Place", "out.stl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(model->toSTL(file.c_str(), header, 24, 1000.0, false, c.matrix, {}), 0);
        const std::string bytes = readFileBytes(file);
        ASSERT_EQ(bytes.size(), 84u + 24u * 50u);
        for (size_t f = 0; f < 24; ++f) {
            // A record opens with a 12-byte normal, followed by corners at 12, 24 and 36. The
            // checks below take x of the first corner (12), y of the second (24 + 4 = 28) and z of
            // the third (36 + 8 = 44), so mixed-up corners or axes show. With kShift, x = 30000
            // becomes (30000 + 100) / 1000 = 30.1.
            const size_t rec = 84 + 50 * f;
            const MeshTriangle& t = mesh.triangles[f];
            EXPECT_EQ(floatAt(bytes, rec + 12), float((t.x0 + c.shift[0]) / 1000.0)) << f;
            EXPECT_EQ(floatAt(bytes, rec + 28), float((t.y1 + c.shift[1]) / 1000.0)) << f;
            EXPECT_EQ(floatAt(bytes, rec + 44), float((t.z2 + c.shift[2]) / 1000.0)) << f;
            const float n2 = floatAt(bytes, rec) * floatAt(bytes, rec) +
                             floatAt(bytes, rec + 4) * floatAt(bytes, rec + 4) +
                             floatAt(bytes, rec + 8) * floatAt(bytes, rec + 8);
            // The squared length, which must be 1 up to float rounding, whatever the translation.
            EXPECT_NEAR(n2, 1.0f, 1e-6f);
        }
    }
}

TEST_F(IndexModelExportTest, StlDegenerateTriangleHasZeroNormal) {
    MeshModel flat;
    // The corners lie on one line, so the cross product of the edges is zero; dividing it by its
    // length would give NaN. The file must hold twelve zero bytes instead, and the corners must
    // still be written: the third has x = 2000 / 1000 = 2.
    addTriangle(flat, 0, 0, 0, 1000, 0, 0, 2000, 0, 0);
    IndexModel line(&flat);
    const std::string file = path("Degenerate", "out.stl");
    ASSERT_EQ(line.toSTL(file.c_str(), header, 1, 1000.0, false, nullptr, {}), 0);
    const std::string bytes = readFileBytes(file);
    ASSERT_EQ(bytes.size(), 134u);
    EXPECT_EQ(bytes.substr(84, 12), std::string(12, '\0'));
    EXPECT_EQ(floatAt(bytes, 84 + 36), 2.0f);
}

TEST_F(IndexModelExportTest, StlReadsBackAsTheSameFacets) {
    const std::string file = path("StlBack", "two.stl");
    // The first call writes the count of both parts, the second appends.
    ASSERT_EQ(model->toSTL(file.c_str(), header, 24, 1000.0, false, nullptr, {0}), 0);
    ASSERT_EQ(model->toSTL(file.c_str(), header, 0, 1000.0, true, nullptr, {1}), 0);
    MeshModel back;
    fixtures::StlMeshReader reader;
    ASSERT_TRUE(reader.readInto(file, back));
    // Exact equality can hold because the corners are whole multiples of 10 mm up to 40, which a
    // float stores without rounding.
    expectSameTriangles(back, mesh);
}

TEST_F(IndexModelExportTest, StlUnopenableFileIsReported) {
    // The "missing" folder isn't created here, so the open fails.
    const std::string file = path("StlFail", "missing/out.stl");
    captureLog();
    EXPECT_EQ(model->toSTL(file.c_str(), header, 0, 1000.0, false, nullptr, {}), -1);
    EXPECT_EQ(capturedLog(), "toSTL Cannot open file : " + file + "\n");
}

TEST_F(IndexModelExportTest, ObjOfOnePartIsRenumbered) {
    const std::string file = path("ObjPart", "part.obj");
    ASSERT_EQ(model->toOBJ(file.c_str(), {1}, nullptr, 1000.0), 0);
    const std::vector<std::string> out = lines(readFileBytes(file));
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[0], "#Generated by Quintrel3D Slicer");
    EXPECT_EQ(out[1], "#Vertices = 8");
    EXPECT_EQ(out[2], "#Faces = 12");
    EXPECT_EQ(out[3], "#Vertex List");
    // Part 1 in the list is the second box, which starts at x = 30000, and 30000 / 1000 = 30.
    EXPECT_EQ(out[4], "v 30 0 0");  // second box, millimetres
    EXPECT_EQ(countPrefix(out, "v "), 8u);
    EXPECT_EQ(countPrefix(out, "vn "), 8u);
    EXPECT_EQ(countPrefix(out, "f "), 12u);
    EXPECT_EQ(countPrefix(out, "#Vertex Normal List"), 1u);
    EXPECT_EQ(countPrefix(out, "#Face List"), 1u);
    EXPECT_EQ(countPrefix(out, "usemtl Default"), 1u);
    for (const std::string& l : out) {
        if (l.rfind("f ", 0) != 0) continue;
        std::istringstream in(l.substr(2));
        for (int k = 0; k < 3; ++k) {
            // A failed read leaves 0 here, so a face line with fewer than three plain numbers
            // fails the lower bound. OBJ counts vertices from 1 within the file, hence 1 to 8
            // although this box's vertices follow the first box's in the model.
            int i = 0;
            in >> i;
            EXPECT_GE(i, 1) << l;
            EXPECT_LE(i, 8) << l;
        }
    }
}

TEST_F(IndexModelExportTest, ObjWithoutPartsHasOnlyTheFixedLines) {
    const std::string file = path("ObjEmpty", "none.obj");
    // An empty list means no faces here, whereas toSTL takes it to mean every face.
    ASSERT_EQ(model->toOBJ(file.c_str(), {}, nullptr, 1000.0), 0);
    EXPECT_EQ(readFileBytes(file),
              "#Generated by Quintrel3D Slicer\n#Vertices = 0\n#Faces = 0\n#Vertex List\n"
              "#Vertex Normal List\n#Face List\nusemtl Default\n");
}

TEST_F(IndexModelExportTest, ObjTranslationLeavesNormalsUnchanged) {
    const std::string plain = path("ObjNormals", "plain.obj");
    const std::string moved = path("ObjNormalsMoved", "moved.obj");
    ASSERT_EQ(model->toOBJ(plain.c_str(), {0}, nullptr, 1000.0), 0);
    ASSERT_EQ(model->toOBJ(moved.c_str(), {0}, kShift, 1000.0), 0);
    const std::vector<std::string> a = lines(readFileBytes(plain));
    const std::vector<std::string> b = lines(readFileBytes(moved));
    // Equal line counts let line i of one file be compared with line i of the other.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].rfind("vn ", 0) == 0) {
            EXPECT_EQ(a[i], b[i]);
        }
    }
    EXPECT_EQ(a[4], "v 0 0 0");
    EXPECT_EQ(b[4], "v 0.1 0.2 0.3");
}

TEST_F(IndexModelExportTest, ObjReadsBackAsTheSameFacets) {
    const std::string file = path("ObjBack", "two.obj");
    ASSERT_EQ(model->toOBJ(file.c_str(), {0, 1}, nullptr, 1000.0), 0);
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    ASSERT_TRUE(tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, file.c_str()))
        << err;
    // Eight corners per box, three values each, in one flat array; more would mean that shared
    // corners were written repeatedly.
    ASSERT_EQ(attrib.vertices.size(), 16u * 3u);
    ASSERT_EQ(attrib.normals.size(), 16u * 3u);
    MeshModel back;
    for (const tinyobj::shape_t& shape : shapes) {
        const std::vector<tinyobj::index_t>& idx = shape.mesh.indices;
        ASSERT_EQ(idx.size() % 3, 0u);
        for (size_t i = 0; i < idx.size(); i += 3) {
            // Holds x, y, z of the three corners in turn, multiplied by 1000 to get from
            // millimetres back to the mesh's unit. The loader has already turned the file's
            // indices into ones that count from 0.
            double c[9];
            for (int k = 0; k < 3; ++k)
                for (int a = 0; a < 3; ++a)
                    c[3 * k + a] = double(attrib.vertices[3 * idx[i + k].vertex_index + a]) * 1000.0;
            addTriangle(back, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]);
        }
    }
    expectSameTriangles(back, mesh);
}

TEST_F(IndexModelExportTest, ObjUnopenableFileIsReported) {
    const std::string file = path("ObjFail", "missing/out.obj");
    // Unlike captureLog, this object also keeps the entries apart with their level, so the test
    // can tell an error from plain output.
    LogCapture capture;
    EXPECT_EQ(model->toOBJ(file.c_str(), {0}, nullptr, 1000.0), -1);
    EXPECT_EQ(capture.text(), "toOBJ Cannot open file : " + file + "\n");
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].level, LogLevel::Error);
}
