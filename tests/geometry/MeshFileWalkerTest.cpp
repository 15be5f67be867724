/*
 * Reads OBJ and glTF input through one walker and checks the result code, triangles, bounding box,
 * digest, error text and log. Many glTF cases start from a small valid model in memory, which a
 * lambda changes in one place before tinygltf writes it and the walker reads it back; other input
 * is put together as text or bytes. Files are in millimetres, triangles in micrometres. A read
 * returns 0 or -1. The walker keeps its digest, error and limits between reads, so cases that
 * share one must set the limits they rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <tiny_gltf.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fuzz/HostileMeshFiles.h"
#include "geometry/MeshFileWalker.h"
#include "geometry/MeshModel.h"
#include "support/LogCapture.h"

namespace {

// Works out the digest with Qt, apart from the walker, as 40 lower-case hex digits, so the two can
// be compared as strings.
std::string fileSha1(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex().toStdString();
}

// Binary mode keeps the bytes as given, which the digests and the binary files need. The stream is
// a temporary: it is flushed and closed at the end of the statement, so the next line can read the
// whole file. An existing file is replaced.
void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// One mesh of one primitive: `positions` (mm) as float VEC3, `indices` as unsigned 16-bit,
// both in buffer 0; node 0 shows the mesh and is scene 0's only root.
tinygltf::Model makeModel(const std::vector<float>& positions, const std::vector<uint16_t>& indices, int mode = 4)
{
    tinygltf::Model model;
    tinygltf::Buffer buffer;
    // Positions come first at 4 bytes a float, then the indices at 2 bytes each. The square has 12
    // floats and 6 indices: bytes 0 to 47 and 48 to 59. A test below changes byte 48 to reach the
    // first index.
    buffer.data.resize(positions.size() * 4 + indices.size() * 2);
    std::memcpy(buffer.data.data(), positions.data(), positions.size() * 4);
    std::memcpy(buffer.data.data() + positions.size() * 4, indices.data(), indices.size() * 2);
    model.buffers.push_back(buffer);

    tinygltf::BufferView positionView;
    positionView.buffer = 0;
    positionView.byteOffset = 0;
    positionView.byteLength = positions.size() * 4;
    tinygltf::BufferView indexView;
    indexView.buffer = 0;
    indexView.byteOffset = positions.size() * 4;
    indexView.byteLength = indices.size() * 2;
    model.bufferViews = {positionView, indexView};

    tinygltf::Accessor positionAccessor;
    positionAccessor.bufferView = 0;
    positionAccessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    positionAccessor.type = TINYGLTF_TYPE_VEC3;
    // Counts whole points, not floats: 12 floats make 4 points.
    positionAccessor.count = positions.size() / 3;
    positionAccessor.minValues = {0, 0, 0};
    positionAccessor.maxValues = {1, 1, 1};
    tinygltf::Accessor indexAccessor;
    indexAccessor.bufferView = 1;
    indexAccessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    indexAccessor.type = TINYGLTF_TYPE_SCALAR;
    indexAccessor.count = indices.size();
    model.accessors = {positionAccessor, indexAccessor};

    tinygltf::Primitive primitive;
    // Both this attribute and `indices` name accessors by their place in the list above: 0 for the
    // positions, 1 for the indices.
    primitive.attributes["POSITION"] = 0;
    primitive.indices = 1;
    primitive.mode = mode;
    tinygltf::Mesh mesh;
    mesh.primitives.push_back(primitive);
    model.meshes.push_back(mesh);

    tinygltf::Node node;
    node.mesh = 0;
    node.name = "cube";
    model.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes = {0};
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    model.asset.version = "2.0";
    return model;
}

// A unit square from two triangles: four corners, six indices.
tinygltf::Model squareModel()
{
    // The triangles are 0 1 2 and 0 2 3, so the last corner of the second one is (0, 1, 0), which
    // the tests look for as x2 = 0 and y2 = 1000.
    return makeModel({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 1, 2, 0, 2, 3});
}

// GoogleTest makes a new fixture for each test, so folder and walker are not shared between tests.
// Within one test both stay, along with what earlier cases left in them.
class MeshFileWalkerTest : public testing::Test {
protected:
    std::string path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    // Writes `model` as text glTF with its buffer embedded (or as .glb) and reads it back.
    int writeAndRead(const tinygltf::Model& model, MeshModel& mesh, bool binary = false)
    {
        // The name is the same on each call, so a loop over cases overwrites the file of the case
        // before.
        const std::string file = path(binary ? "model.glb" : "model.gltf");
        tinygltf::TinyGLTF writer;
        // EXPECT and not ASSERT, because an ASSERT returns without a value and does not compile in
        // a function that returns int. The flags embed images and buffers, indent the text form
        // and choose the binary one.
        EXPECT_TRUE(writer.WriteGltfSceneToFile(&model, file, true, true, !binary, binary));
        return walker.readGltfFile(file, mesh);
    }

    // Deletes the folder and all in it when the test ends.
    QTemporaryDir dir;
    MeshFileWalker walker;
};

}  // namespace

TEST_F(MeshFileWalkerTest, ObjQuadGivesTwoTrianglesInMicrometresAndABoxOverEveryVertex)
{
    const std::string file = path("quad.obj");
    // OBJ counts vertices from 1. The face of four corners has to be split in two, and the top of
    // the box comes from the third vertex, the only one with z = 1.
    writeText(file, "v 0 0 0\nv 2 0 0\nv 2 3 1\nv 0 3 1\nf 1 2 3 4\n");
    MeshModel mesh;
    ASSERT_EQ(walker.readObjFile(file, mesh), 0);
    ASSERT_EQ(mesh.triangles.size(), 2u);
    EXPECT_DOUBLE_EQ(mesh.triangles[0].x1, 2000.0);
    EXPECT_DOUBLE_EQ(mesh.box.xMin, 0.0);
    EXPECT_DOUBLE_EQ(mesh.box.xMax, 2000.0);
    EXPECT_DOUBLE_EQ(mesh.box.yMax, 3000.0);
    EXPECT_DOUBLE_EQ(mesh.box.zMax, 1000.0);
    EXPECT_EQ(walker.sha1, fileSha1(file));
    EXPECT_EQ(walker.sha1.size(), 40u);
    // The digest is compared as text elsewhere, so the case of its letters matters.
    EXPECT_EQ(walker.sha1.find_first_of("ABCDEF"), std::string::npos);
}

TEST_F(MeshFileWalkerTest, ObjFaultsAndEmptyFiles)
{
    struct Case {
        const char* text;
        int result;
        size_t triangles;
    };
    // A negative index counts back from the latest position: with three read, -1 -2 -3 means
    // vertices 3, 2 and 1. One index out of range refuses the whole file, not just its face.
    const Case cases[] = {
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\n", 0, 0},       // no faces: an empty mesh
        {"v 0 0 0\nv 1 0 0\nf 1 2 7\n", -1, 0},      // index past the positions
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf -1 -2 -3\n", 0, 1},  // relative indices
    };
    for (const Case& c : cases) {
        const std::string file = path("case.obj");
        writeText(file, c.text);
        MeshModel mesh;
        EXPECT_EQ(walker.readObjFile(file, mesh), c.result) << c.text;
        // For a refused file only the result is checked, not what the mesh holds.
        if (c.result == 0) {
            EXPECT_EQ(mesh.triangles.size(), c.triangles) << c.text;
        }
    }
    MeshModel mesh;
    // The digest is set even when the file cannot be opened, so the one from the case before does
    // not linger.
    EXPECT_EQ(walker.readObjFile(path("missing.obj"), mesh), -1);
    // the hash of no bytes
    EXPECT_EQ(walker.sha1, "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST_F(MeshFileWalkerTest, TextAndBinaryGltfGiveTheSameTrianglesAndTheirFileDigest)
{
    for (const bool binary : {false, true}) {
        // A new capture for each format, so the binary pass does not find the log lines of the
        // text pass.
        LogCapture capture;
        MeshModel mesh;
        ASSERT_EQ(writeAndRead(squareModel(), mesh, binary), 0);
        const std::string log = capture.text();
        // the text attempt's failure is a warning: the binary read follows
        EXPECT_EQ(log.find("Failed to load ASCII glTF: ") != std::string::npos, binary);
        // Falling back from text to binary is a normal path and must not log an error.
        EXPECT_EQ(capture.count(LogLevel::Error), 0u) << log;
        // Two booleans that must differ: the line is there for the text file and absent for the
        // binary one.
        EXPECT_NE(log.find("Loaded glTF: ") != std::string::npos, binary);
        ASSERT_EQ(mesh.triangles.size(), 2u);
        EXPECT_DOUBLE_EQ(mesh.triangles[1].x2, 0.0);
        EXPECT_DOUBLE_EQ(mesh.triangles[1].y2, 1000.0);
        EXPECT_DOUBLE_EQ(mesh.box.xMax, 1000.0);
        EXPECT_EQ(walker.sha1, fileSha1(path(binary ? "model.glb" : "model.gltf")));
    }
}

TEST_F(MeshFileWalkerTest, PrimitiveModesTurnIndicesIntoTriangles)
{
    // four corners of a square; x of corner k is k, so triangles name their corners
    const std::vector<float> corners = {0, 0, 0, 1, 0, 0, 2, 1, 0, 3, 1, 0};
    struct Case {
        const char* what;
        int mode;
        std::vector<uint16_t> indices;
        std::vector<std::array<int, 3>> triangles;
    };
    // In a strip, each second triangle swaps two corners so that all face the same way: 1 2 3
    // becomes 1 3 2. In a fan all share the first corner. Eight indices make two triangles and the
    // last two are dropped. Lines give no triangles, yet the file still counts as read.
    const Case cases[] = {
        {"strip", 5, {0, 1, 2, 3}, {{0, 1, 2}, {1, 3, 2}}},
        {"fan", 6, {0, 1, 2, 3}, {{0, 1, 2}, {0, 2, 3}}},
        {"eight indices", 4, {0, 1, 2, 1, 2, 3, 0, 1}, {{0, 1, 2}, {1, 2, 3}}},
        {"lines", 1, {0, 1, 2, 3}, {}},
        {"line strip", 3, {0, 1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        MeshModel mesh;
        ASSERT_EQ(writeAndRead(makeModel(corners, c.indices, c.mode), mesh), 0) << c.what;
        // ASSERT, since the loop below indexes the triangles by the expected count.
        ASSERT_EQ(mesh.triangles.size(), c.triangles.size()) << c.what;
        for (size_t t = 0; t < c.triangles.size(); ++t) {
            const MeshTriangle& got = mesh.triangles[t];
            // Corner k lies at x = k mm, which is k * 1000 micrometres, so the division gives the
            // corner's number back.
            EXPECT_EQ(int(got.x0 / 1000), c.triangles[t][0]) << c.what << " " << t;
            EXPECT_EQ(int(got.x1 / 1000), c.triangles[t][1]) << c.what << " " << t;
            EXPECT_EQ(int(got.x2 / 1000), c.triangles[t][2]) << c.what << " " << t;
        }
    }
}

TEST_F(MeshFileWalkerTest, NodesScenesAndMatrices)
{
    struct Case {
        const char* what;
        // Changes a fresh square before it is written; the cases do not build on one another.
        std::function<void(tinygltf::Model&)> change;
        size_t triangles;
        double xMin;  // micrometres
    };
    const Case cases[] = {
        {"plain", [](tinygltf::Model&) {}, 2, 0.0},
        {"a mesh in two nodes is read twice",
         [](tinygltf::Model& m) {
             // Node 1 shows the same mesh as node 0 and becomes a second root: 2 triangles read
             // twice make 4, in the same place, so xMin stays 0.
             m.nodes.push_back(m.nodes[0]);
             m.scenes[0].nodes.push_back(1);
         },
         4, 0.0},
        {"the default scene 1 only",
         [](tinygltf::Model& m) {
             tinygltf::Node empty;
             empty.name = "empty";  // the writer turns a node without fields into null
             m.nodes.push_back(empty);
             tinygltf::Scene other;
             // Scene 1 holds just the empty node, so any triangle found would have come from scene
             // 0.
             other.nodes = {1};
             m.scenes.push_back(other);
             m.defaultScene = 1;
         },
         0, 0.0},
        {"no default scene: scene 0", [](tinygltf::Model& m) { m.defaultScene = -1; }, 2, 0.0},
        {"a node matrix moving 10 mm",
         [](tinygltf::Model& m) {
             // glTF stores matrices by column, so the move is in the last four values: x = 0 goes
             // to 10 mm, or 10000 micrometres.
             m.nodes[0].matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
         },
         2, 10000.0},
        {"a parent matrix applies to its child, parent first",
         [](tinygltf::Model& m) {
             tinygltf::Node parent;
             // scale x by 2, then the child moves 5 mm: 2 * 5 = 10 mm
             parent.matrix = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
             parent.children = {0};
             // In the wrong order the point would be scaled first and then moved, and xMin would
             // come out as 5000 instead of 10000.
             m.nodes[0].matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
             m.nodes.push_back(parent);
             // The parent is the only root. Were the child still listed, it would be read a second
             // time without the parent's matrix.
             m.scenes[0].nodes = {1};
         },
         2, 10000.0},
        {"translation is only logged", [](tinygltf::Model& m) { m.nodes[0].translation = {10, 0, 0}; }, 2, 0.0},
    };
    for (const Case& c : cases) {
        tinygltf::Model model = squareModel();
        c.change(model);
        MeshModel mesh;
        ASSERT_EQ(writeAndRead(model, mesh), 0) << c.what;
        EXPECT_EQ(mesh.triangles.size(), c.triangles) << c.what;
        // With no triangles there is no box worth comparing.
        if (c.triangles > 0) {
            EXPECT_NEAR(mesh.box.xMin, c.xMin, 1e-6) << c.what;
        }
    }
}

TEST_F(MeshFileWalkerTest, BrokenReferencesRefuseTheFile)
{
    struct Case {
        const char* what;
        std::function<void(tinygltf::Model&)> change;
    };
    // Each case breaks one thing in a valid file. Byte 48 is the low byte of the first index; the
    // value 4 is the first one past the positions 0 to 3. A count of 40 asks for 80 bytes of
    // indices where the view has 12, or 480 bytes of positions where it has 48.
    const Case cases[] = {
        {"an index equal to the position count", [](tinygltf::Model& m) { m.buffers[0].data[48] = 4; }},
        {"no scene", [](tinygltf::Model& m) { m.scenes.clear(); m.defaultScene = -1; }},
        {"default scene past the scenes", [](tinygltf::Model& m) { m.defaultScene = 3; }},
        {"root node past the nodes", [](tinygltf::Model& m) { m.scenes[0].nodes = {5}; }},
        {"child past the nodes", [](tinygltf::Model& m) { m.nodes[0].children = {9}; }},
        {"mesh past the meshes", [](tinygltf::Model& m) { m.nodes[0].mesh = 4; }},
        {"index accessor past the accessors", [](tinygltf::Model& m) { m.meshes[0].primitives[0].indices = 7; }},
        {"position accessor past the accessors",
         [](tinygltf::Model& m) { m.meshes[0].primitives[0].attributes["POSITION"] = 7; }},
        {"view past the views", [](tinygltf::Model& m) { m.accessors[1].bufferView = 6; }},
        {"buffer past the buffers", [](tinygltf::Model& m) { m.bufferViews[0].buffer = 2; }},
        {"indices past their view", [](tinygltf::Model& m) { m.accessors[1].count = 40; }},
        {"positions past their view", [](tinygltf::Model& m) { m.accessors[0].count = 40; }},
        {"a view past its buffer", [](tinygltf::Model& m) { m.bufferViews[1].byteLength = 4000; }},
        {"a node that is its own child", [](tinygltf::Model& m) { m.nodes[0].children = {0}; }},
        {"two nodes in a cycle",
         [](tinygltf::Model& m) {
             // Copied before the children are set, so both nodes show the mesh and each names the
             // other. A walk that did not notice the cycle would not end.
             m.nodes.push_back(m.nodes[0]);
             m.nodes[0].children = {1};
             m.nodes[1].children = {0};
         }},
    };
    for (const Case& c : cases) {
        tinygltf::Model model = squareModel();
        c.change(model);
        MeshModel mesh;
        EXPECT_EQ(writeAndRead(model, mesh), -1) << c.what;
    }
    MeshModel mesh;
    EXPECT_EQ(walker.readGltfFile(path("missing.gltf"), mesh), -1);
}

TEST_F(MeshFileWalkerTest, DeepNodeChainsAreRefusedWithoutExhaustingTheStack)
{
    tinygltf::Model model = squareModel();
    const int chain = 60000;  // far past the depth a recursive walk survives
    // Each node has the one before it as its child, which puts the square's node 0 at the very
    // bottom.
    for (int i = 1; i <= chain; ++i) {
        tinygltf::Node node;
        node.children = {i - 1};
        model.nodes.push_back(node);
    }
    // The root is the last node, an index that exists, and no node repeats: it is the depth that
    // gets the file refused, not a bad reference or a cycle.
    model.scenes[0].nodes = {chain};
    MeshModel mesh;
    EXPECT_EQ(writeAndRead(model, mesh), -1);
}

// Files made to hurt a reader: deep JSON that a recursive parser cannot survive, material
// libraries that name devices or files outside the model's folder.
TEST_F(MeshFileWalkerTest, HostileFilesAreRefusedOrReadWithoutHarm)
{
    tinygltf::Model model = squareModel();
    tinygltf::TinyGLTF writer;
    ASSERT_TRUE(writer.WriteGltfSceneToFile(&model, path("plain.gltf"), true, true, true, false));
    std::ifstream in(path("plain.gltf"), std::ios::binary);
    const std::string plain((std::istreambuf_iterator<char>(in)), {});
    const size_t asset = plain.find("\"asset\"");
    ASSERT_NE(asset, std::string::npos);
    // Just past the opening brace of the asset object. The extras go in there with a comma after
    // them, which is valid JSON because the object already holds other fields:
    // {"extras":[[]],"version":...
    const size_t assetBody = plain.find('{', asset) + 1;
    // the square with `extras` (JSON text) in its asset
    auto withExtras = [&](const std::string& extras) {
        return plain.substr(0, assetBody) + "\"extras\":" + extras + "," + plain.substr(assetBody);
    };
    // A depth of 2 gives [[]].
    auto nested = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
    // the same JSON as the only chunk of a binary file (its buffer stays a data URI)
    auto binary = [](std::string json) {
        // Chunks of a binary glTF are whole 4-byte words, and the JSON one is filled up with
        // spaces, which a JSON parser skips.
        while (json.size() % 4 != 0)
            json.push_back(' ');
        std::string out = "glTF";
        // Appends a number low byte first, as the format asks: 2 becomes the bytes 2, 0, 0, 0.
        auto put = [&out](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(char(v >> (8 * i)));
        };
        put(2);
        // The total length: 12 bytes of file header and 8 of chunk header come before the JSON.
        put(uint32_t(20 + json.size()));
        put(uint32_t(json.size()));
        put(0x4E4F534Au);
        return out + json;
    };

    struct GltfCase {
        const char* what;
        std::string bytes;
        int result;
    };
    // 600 levels are past the bound of 512 and 100 are within it. Braces directly inside braces
    // are not valid JSON, so the nesting message for that case shows that depth is checked before
    // parsing. In the last case, a scan that took the escaped quote for the end of the string
    // would count the 20000 braces after it.
    const GltfCase gltfCases[] = {
        {"20000 nested arrays in the extras", withExtras(nested(20000)), -1},
        {"the same in a binary file", binary(withExtras(nested(20000))), -1},
        {"nested objects past the bound", withExtras(std::string(600, '{') + std::string(600, '}')), -1},
        {"nesting within the bound", withExtras(nested(100)), 0},
        {"brackets inside a string do not count", withExtras("\"" + std::string(20000, '[') + "\""), 0},
        {"an escaped quote keeps the string open", withExtras("\"\\\"" + std::string(20000, '{') + "\""), 0},
    };
    for (const GltfCase& c : gltfCases) {
        SCOPED_TRACE(c.what);
        // A binary file starts with "glTF", a text one with its JSON.
        const std::string file = path(c.bytes.compare(0, 4, "glTF") == 0 ? "hostile.glb" : "hostile.gltf");
        writeText(file, c.bytes);
        MeshModel mesh;
        LogCapture capture;
        EXPECT_EQ(walker.readGltfFile(file, mesh), c.result);
        const std::string log = capture.text();
        if (c.result == 0)
            EXPECT_EQ(mesh.triangles.size(), 2u);
        else
            EXPECT_NE(log.find("JSON nested deeper than 512"), std::string::npos) << log;
        // and from memory, as the fuzz target reads
        MeshModel fromBytes;
        // The same bytes without a file must give the same result.
        EXPECT_EQ(walker.readGltfBytes(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(),
                                       fromBytes),
                  c.result);
    }

    // OBJ material libraries come from the model's own folder only, and only regular files
    ASSERT_TRUE(QDir(dir.path()).mkpath("model"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("elsewhere"));
    // A folder whose name ends like a library: it lies in the right place but is not a regular
    // file.
    ASSERT_TRUE(QDir(dir.path()).mkpath("model/folder.mtl"));
    writeText(path("model/beside.mtl"), "newmtl a\nKd 1 0 0\n");
    writeText(path("outside.mtl"), "newmtl b\nKd 0 1 0\n");
    writeText(path("elsewhere/beside.mtl"), "newmtl c\nKd 0 0 1\n");
    struct ObjCase {
        const char* what;
        const char* mtllib;
        bool ignored;  // the library is refused with a warning
    };
    const ObjCase objCases[] = {
        {"a device", "/dev/zero", true},
        {"a path out of the folder", "../outside.mtl", true},
        {"a folder beside the model", "folder.mtl", true},
        {"a missing file", "missing.mtl", true},
        {"a file beside the model, whatever the working directory", "beside.mtl", false},
    };
    // The working directory belongs to the whole process. The loop below checks with EXPECT, which
    // does not leave the test, so the old one is restored at the end.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(path("elsewhere"))));
    for (const ObjCase& c : objCases) {
        SCOPED_TRACE(c.what);
        const std::string file = path("model/square.obj");
        writeText(file, std::string("mtllib ") + c.mtllib + "\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
        MeshModel mesh;
        LogCapture capture;
        // A refused library costs only the materials: the model itself still reads, with both its
        // triangles.
        EXPECT_EQ(walker.readObjFile(file, mesh), 0);
        const std::string log = capture.text();
        EXPECT_EQ(capture.count(LogLevel::Warning) != 0, c.ignored) << log;
        EXPECT_EQ(mesh.triangles.size(), 2u);
        EXPECT_EQ(log.find("Ignored") != std::string::npos, c.ignored) << log;
        // A missing library is reported as ignored like the others, not in the words "not found".
        EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    }
    QDir::setCurrent(before);
}

// The limits are checked from the counts before the triangles are made: the amplified file
// (50 M triangles asked for in 130 kB) is refused with nothing allocated, as is a file
// past a lowered limit; at the limit the file reads.
TEST_F(MeshFileWalkerTest, FilesPastTheLimitsAreRefusedBeforeTheirTrianglesAreMade)
{
    writeText(path("amplified.glb"), hostile::amplifiedGlb());
    writeText(path("quad.obj"), "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
    tinygltf::TinyGLTF writer;
    const tinygltf::Model square = squareModel();
    ASSERT_TRUE(writer.WriteGltfSceneToFile(&square, path("square.gltf"), true, true, true, false));
    const MeshFileLimits standard;
    MeshFileLimits fiveHundredBytes;  // of memory: less than two facets take
    fiveHundredBytes.maxMemoryBytes = 500;
    struct Case {
        const char* what;
        const char* file;
        MeshFileLimits limits;
        const char* reason;  // a part of `error`; empty when the file reads
    };
    // The braces give the triangle limit first and the byte limit second; the other limits keep
    // their defaults. Limits are inclusive: the two triangles of the square are refused at 1 and
    // read at 2.
    const Case cases[] = {
        {"50 M triangles asked for", "amplified.glb", standard, "52426400 triangles, more than the limit of 50000000"},
        {"glTF past a lowered limit", "square.gltf", {1, standard.maxBytes}, "more than the limit of 1"},
        {"glTF at the limit", "square.gltf", {2, standard.maxBytes}, ""},
        {"OBJ past a lowered limit", "quad.obj", {1, standard.maxBytes}, "more than the limit of 1"},
        {"OBJ at the limit", "quad.obj", {2, standard.maxBytes}, ""},
        {"more bytes than the limit", "square.gltf", {standard.maxTriangles, 100}, "more than the limit of 100"},
        {"glTF past the memory free", "square.gltf", fiveHundredBytes, "square.gltf would take about "},
        {"OBJ past the memory free", "quad.obj", fiveHundredBytes,
         "quad.obj would take about 904 bytes of memory for 2 facets, more than the 500 bytes free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces all the limits at once, so none lowered by an earlier case remains.
        walker.limits = c.limits;
        MeshModel mesh;
        const std::string file = path(c.file);
        // The length is tested first because size() - 4 on a shorter name would wrap round to a
        // huge position.
        const bool obj = file.size() > 4 && file.compare(file.size() - 4, 4, ".obj") == 0;
        const int result = obj ? walker.readObjFile(file, mesh) : walker.readGltfFile(file, mesh);
        if (*c.reason == '\0') {
            EXPECT_EQ(result, 0) << walker.error;
            // The walker is shared by the cases, so a good read has to clear the error left by an
            // earlier refusal.
            EXPECT_TRUE(walker.error.empty());
            EXPECT_EQ(mesh.triangles.size(), 2u);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_NE(walker.error.find(c.reason), std::string::npos) << walker.error;
            // Capacity rather than size: not even room for the triangles may have been reserved.
            EXPECT_EQ(mesh.triangles.capacity(), 0u);
        }
    }
}

// Buffer files are read only when they are regular files inside the model's folder,
// sub-folders included; a link that leads out of it counts as outside. Bytes in memory
// name no file at all, whatever the working directory holds.
TEST_F(MeshFileWalkerTest, BufferFilesComeOnlyFromInsideTheModelsFolder)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("model/bin"));
    writeText(path("model/beside.bin"), hostile::trianglePositions());
    writeText(path("model/bin/below.bin"), hostile::trianglePositions());
    writeText(path("outside.bin"), hostile::trianglePositions());
    // By its name the link lies inside the model's folder; only following it shows that it leads
    // out.
    ASSERT_EQ(symlink(path("outside.bin").c_str(), path("model/link.bin").c_str()), 0);
    struct Case {
        const char* uri;
        bool read;
    };
    // The path through bin starts in a real sub-folder and still climbs out, so looking at how a
    // path begins is not enough.
    const Case cases[] = {
        {"beside.bin", true},     {"bin/below.bin", true},  {"./beside.bin", true},
        {"link.bin", false},      {"../outside.bin", false}, {"bin/../../outside.bin", false},
        {"missing.bin", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        writeText(path("model/named.gltf"), hostile::gltfNaming(c.uri));
        MeshModel mesh;
        const int result = walker.readGltfFile(path("model/named.gltf"), mesh);
        EXPECT_EQ(result, c.read ? 0 : -1) << walker.error;
        // The buffer holds one triangle, and a refused file must leave the mesh empty.
        EXPECT_EQ(mesh.triangles.size(), c.read ? 1u : 0u);
    }

    const std::string named = hostile::gltfNaming("beside.bin");
    const QString before = QDir::currentPath();
    // Here "beside.bin" does exist in the working directory, so the refusal has to come from the
    // rule and not from a missing file.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(path("model"))));
    MeshModel mesh;
    const int result = walker.readGltfBytes(reinterpret_cast<const unsigned char*>(named.data()), named.size(), mesh);
    // Restored before the checks, so a failed one cannot leave the process in a folder about to be
    // deleted.
    QDir::setCurrent(before);
    EXPECT_EQ(result, -1);
    EXPECT_NE(walker.error.find("lies outside the model's folder"), std::string::npos) << walker.error;
}

// The OBJ and glTF files of the import's hostile table, read by the walker itself (the
// sanitizer pass has no window): each refused with its reason, nothing past the limits
// made. Sparse files and FIFOs are the window test's.
TEST_F(MeshFileWalkerTest, HostileFilesAreRefusedWithTheirReason)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("model"));
    writeText(path("outside.bin"), hostile::trianglePositions());
    // Opening a FIFO that has no writer blocks, so a walker that opened this one would hang the
    // test instead of failing it.
    ASSERT_EQ(mkfifo(path("model/fifo-buffer.bin").c_str(), 0600), 0);
    for (const hostile::MeshFile& c : hostile::meshFiles(path("outside.bin"))) {
        const bool obj = c.name.size() > 4 && c.name.compare(c.name.size() - 4, 4, ".obj") == 0;
        // Matches both .gltf and .glb.
        const bool gltf = c.name.find(".gl") != std::string::npos;
        // Other formats are passed over, and so are the cases refused for holding no triangle: for
        // the walker an OBJ file without faces reads as an empty mesh with result 0.
        if (c.fifo || c.sparseSize != 0 || (!obj && !gltf) || c.reason == "no triangle")
            continue;
        SCOPED_TRACE(c.name);
        const std::string file = path("model/" + c.name);
        writeText(file, c.bytes);
        MeshModel mesh;
        LogCapture capture;
        const int result = obj ? walker.readObjFile(file, mesh) : walker.readGltfFile(file, mesh);
        const std::string log = capture.text();
        EXPECT_GE(capture.count(LogLevel::Error), 1u) << log;
        EXPECT_EQ(result, -1);
        EXPECT_NE(walker.error.find(c.reason), std::string::npos) << walker.error;
        // Data URIs carry this word, so finding it would mean that the file's own content had
        // spilled into the message.
        EXPECT_EQ(walker.error.find("base64"), std::string::npos) << walker.error;
        // The log gives the full path, then the same reason that `error` holds.
        EXPECT_NE(log.find(file + " : " + walker.error + ". File refused."), std::string::npos) << log;
    }
}

// What a glTF's JSON would make is bounded before the library parses it, in bytes: a valid
// file of many numbers is refused under a lowered limit and read under the standard one.
TEST_F(MeshFileWalkerTest, WhatTheJsonWouldMakeIsBoundedBeforeItIsParsed)
{
    const std::string text = hostile::gltfWithExtras(100000);  // 200 kB of text
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // Read before the limit is lowered, since the walker keeps its limits for the next read.
    MeshModel read;
    EXPECT_EQ(walker.readGltfBytes(bytes, text.size(), read), 0) << walker.error;
    walker.limits.maxBuiltBytes = 16 << 20;  // 100 000 values take about 25 MB
    MeshModel refused;
    EXPECT_EQ(walker.readGltfBytes(bytes, text.size(), refused), -1);
    // The message counts in units of 1 << 20 bytes, so 25 million bytes come out as about 24 MB.
    EXPECT_EQ(walker.error, "its JSON would take about 24 MB once read, more than the limit of 16 MB");
    EXPECT_TRUE(refused.triangles.empty());
    EXPECT_EQ(read.triangles.size(), 1u);
}

// The range is that of the placed points: a triangle 10 km out in the file that its node
// brings back to 1 km is still refused, one brought back to 1 m is read.
TEST_F(MeshFileWalkerTest, TheRangeIsCheckedOnThePointsAsTheirNodePlacesThem)
{
    // 1e7 mm is 10 km. Floats of this size are 1 apart, so 1e7 + 10 is held exactly and the
    // triangle keeps its 10 mm sides.
    const float far[9] = {1e7f, 0, 0, 1e7f + 10, 0, 0, 1e7f, 10, 0};  // millimetres
    struct Case {
        const char* what;
        const char* scale;
        int result;
    };
    // 1e7 mm times 1e-1 is 1e6 mm, or 1 km, past the 100 m allowed; times 1e-4 it is 1000 mm, or 1
    // m.
    const Case cases[] = {{"to 1 km", "1e-1", -1}, {"to 1 m", "1e-4", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string s = c.scale;
        // The scale stands on the diagonal of the matrix for x, y and z. The 36 is the buffer's
        // length: three points of 12 bytes.
        const std::string text = hostile::gltfJson(
            hostile::dataUri(hostile::positions(far)), 36,
            "[{\"mesh\":0,\"matrix\":[" + s + ",0,0,0,0," + s + ",0,0,0,0," + s + ",0,0,0,0,1]}]",
            hostile::onePrimitive());
        MeshModel mesh;
        const int result =
            walker.readGltfBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size(), mesh);
        EXPECT_EQ(result, c.result) << walker.error;
        if (c.result == 0) {
            ASSERT_EQ(mesh.triangles.size(), 1u);
            EXPECT_NEAR(mesh.triangles[0].x0, 1e6, 1.0);  // 1 m in micrometres
        } else {
            EXPECT_EQ(walker.error, "node 0 places a point that lies more than 100 m from the origin");
        }
    }
}

// A binary glTF whose header or chunks lie is refused in the program's own words, naming
// the file: what the header says against what the file holds.
TEST_F(MeshFileWalkerTest, ALyingGlbIsRefusedInOwnWordsNamingTheFile)
{
    const std::string good = hostile::glb(hostile::gltfJson("", 36, hostile::oneNode(), hostile::onePrimitive()),
                                          hostile::trianglePositions());
    // The JSON starts at byte 20, after both headers, and its length is stored low byte first from
    // byte 12. Two of the four length bytes are read, which is enough for JSON under 65536 bytes.
    // The result is where the header of the binary chunk starts.
    const size_t jsonEnd = 20 + (size_t(uint8_t(good[12])) | size_t(uint8_t(good[13])) << 8);
    // Overwrites four bytes, low byte first, in a copy; `good` stays as it was for the next case.
    auto with = [&good](size_t at, uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = char(value >> (8 * i));
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;  // after "lying.glb is not a glTF binary file this program reads: "
    };
    // The offsets follow the layout: version at 4, total length at 8, JSON length at 12 and its
    // type at 16, then the binary chunk's length at jsonEnd and its type 4 bytes later. A length
    // of 35 is not a multiple of 4. A length of 40 is, so it passes that check and is refused for
    // running past the end.
    const Case cases[] = {
        {"too short", good.substr(0, 16), "it holds 16 bytes, too few for the header and the JSON chunk (20 at least)"},
        {"version 1", with(4, 1), "it is a glTF binary file of version 1; only version 2 is read"},
        {"a length past the file", with(8, uint32_t(good.size() + 100)),
         "its header gives a length of " + std::to_string(good.size() + 100) + " bytes, but the file holds " +
             std::to_string(good.size())},
        {"no JSON chunk first", with(16, 0x004E4942u), "its first chunk is not the JSON chunk"},
        {"a JSON chunk past the length", with(12, uint32_t(good.size())),
         "its JSON chunk of " + std::to_string(good.size()) + " bytes does not fit the " + std::to_string(good.size()) +
             " bytes its header gives"},
        {"a binary chunk not of whole words", with(jsonEnd, 35),
         "its binary chunk is 35 bytes long, not a whole number of 4-byte words"},
        {"a binary chunk past the length", with(jsonEnd, 40),
         "its binary chunk of 40 bytes runs past the " + std::to_string(good.size()) + " bytes its header gives"},
        {"no binary chunk second", with(jsonEnd + 4, 0x4E4F534Au), "its second chunk is not a binary chunk"},
    };
    MeshModel mesh;
    writeText(path("lying.glb"), good);
    // The unchanged file must read first; otherwise the refusals below could come from something
    // other than the one changed field.
    ASSERT_EQ(walker.readGltfFile(path("lying.glb"), mesh), 0) << walker.error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(path("lying.glb"), c.bytes);
        MeshModel refused;
        LogCapture quiet;
        EXPECT_EQ(walker.readGltfFile(path("lying.glb"), refused), -1);
        // Compares the whole message, which names the file without its folder.
        EXPECT_EQ(walker.error, "lying.glb is not a glTF binary file this program reads: " + c.reason);
        EXPECT_TRUE(refused.triangles.empty());
    }
}
