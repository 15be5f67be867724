#include <gtest/gtest.h>

#include <botan/hash.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "geometry/MeshFacetAppender.h"
#include "geometry/MeshModel.h"
#include "geometry/StlReader.h"
#include "support/AddressSpaceCap.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

namespace {

using Facet = std::array<double, 9>;  // grouped by axis, as delivered

class RecordingOwner : public StlReader<RecordingOwner> {
public:
    RecordingOwner() { _hash = Botan::HashFunction::create("SHA-1", ""); }
    void addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2,
                     double z0, double z1, double z2) {
        facets.push_back({x0, x1, x2, y0, y1, y2, z0, z1, z2});
    }
    std::vector<Facet> facets;
    using StlReader<RecordingOwner>::readStlStream;
};

// A mesh-filling owner, as every real owner is.
class MeshOwner : public StlReader<MeshOwner> {
public:
    MeshOwner() { _hash = Botan::HashFunction::create("SHA-1", ""); }
    void addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2,
                     double z0, double z1, double z2) {
        appender.add(x0, x1, x2, y0, y1, y2, z0, z1, z2);
    }
    MeshFacetAppender appender;
};

void putFloat(std::string& s, float f) {
    char b[4];
    std::memcpy(b, &f, 4);
    s.append(b, 4);
}

void putU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i)));
}

// Binary STL whose record i has vertices (i, 10+i, 20+i), (i+1, ...), (i+2, ...).
std::string binaryStl(const std::string& header, uint32_t countField, int records) {
    std::string s = header;
    s.resize(80, ' ');
    putU32(s, countField);
    for (int i = 0; i < records; ++i) {
        for (int n = 0; n < 3; ++n) putFloat(s, 9.0f);  // normal: never read
        for (int v = 0; v < 3; ++v) {
            putFloat(s, float(i + v));
            putFloat(s, float(10 + i + v));
            putFloat(s, float(20 + i + v));
        }
        s.append(2, '\0');
    }
    return s;
}

const char* kTwoFacets =
    "solid name with words\n"
    "  facet normal 0 0 1\n"
    "    outer loop\n"
    "      vertex 1 2 3\n"
    "      vertex 4 5 6\n"
    "      vertex 7 8 9\n"
    "    endloop\n"
    "  endfacet\n"
    "  facet normal 0 0 -1\n"
    "    outer loop\n"
    "      vertex -1 -2 -3\n"
    "      vertex -4.5e1 -5 -6\n"
    "      vertex -7 -8 -9\n"
    "    endloop\n"
    "  endfacet\n"
    "endsolid name with words\n";

class StlReaderTest : public testing::Test {
protected:
    void SetUp() override { dir = scratchDir("StlReaderTest"); }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = dir + "/" + name;
        writeFileBytes(path, bytes);
        return path;
    }
    // `out` gets what the read printed on standard output, `logged` every line it logged
    int read(const std::string& path) {
        LogCapture capture;
        captureLog();
        const int r = owner.readStlFile(path.c_str());
        out = capturedLog();
        logged = capture.entries();
        return r;
    }
    std::string dir, out;
    std::vector<LogEntry> logged;
    RecordingOwner owner;
};

}  // namespace

TEST_F(StlReaderTest, BinaryFileGivesEveryRecordInOrderEvenWithASolidHeader) {
    const std::string path = write("solid.bin.stl", binaryStl("solid binary", 3, 3));
    ASSERT_EQ(read(path), 0);
    EXPECT_TRUE(owner._binary);
    EXPECT_EQ(owner._facetCount, 3u);
    ASSERT_EQ(owner.facets.size(), 3u);
    EXPECT_EQ(owner.facets[2], (Facet{2, 3, 4, 12, 13, 14, 22, 23, 24}));
    EXPECT_EQ(owner._sha1.size(), 40u);
    EXPECT_EQ(out, "readStlFile _sha1 = " + owner._sha1 + "\n");
}

TEST_F(StlReaderTest, AsciiFileGivesFacetsGroupedByAxisAndNeverItsNormals) {
    ASSERT_EQ(read(write("two.stl", kTwoFacets)), 0);
    EXPECT_FALSE(owner._binary);
    ASSERT_EQ(owner.facets.size(), 2u);
    EXPECT_EQ(owner.facets[0], (Facet{1, 4, 7, 2, 5, 8, 3, 6, 9}));
    EXPECT_EQ(owner.facets[1], (Facet{-1, -45, -7, -2, -5, -8, -3, -6, -9}));
}

TEST_F(StlReaderTest, FilesThatAreNeitherBinaryNorAsciiGiveNoFacets) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"count mismatch", binaryStl("binary", 7, 3)},
        {"leading blank", std::string(" ") + kTwoFacets},
        {"capital SOLID", std::string("SOLID") + (kTwoFacets + 5)},
        // a whole facet: read as ASCII it would give one
        {"shorter than 84 bytes", "solid s\nouter loop\nvertex 1 2 3\nvertex 1 2 3\nvertex 4 5 6\n"},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.facets.clear();
        ASSERT_EQ(read(write("case.stl", c.bytes)), 0);
        EXPECT_TRUE(owner.facets.empty());
        EXPECT_FALSE(owner._binary);
        EXPECT_EQ(owner._sha1.size(), 40u);
    }
}

TEST_F(StlReaderTest, AsciiLineVariants) {
    struct Case {
        const char* name;
        std::string body;  // between the solid line and the end
        std::vector<Facet> expected;
    };
    const Facet f123{1, 4, 7, 2, 5, 8, 3, 6, 9};
    const std::string loop = "outer loop\nvertex 1 2 3\nvertex 4 5 6\nvertex 7 8 9\nendloop\n";
    const Case cases[] = {
        {"CR LF and tabs",
         "\tfacet normal 0 0 1\r\n\t\touter loop\r\n\t\t\tvertex 1 2 3\r\n\t\t\tvertex 4 5 6\r\n"
         "\t\t\tvertex 7 8 9\r\n\t\tendloop\r\n\tendfacet\r\n",
         {f123}},
        {"word after the numbers",
         "outer loop\nvertex 1 2 3 extra\nvertex 4 5 6\nvertex 7 8 9 more words\nendloop\n",
         {f123}},
        {"four vertices", "outer loop\nvertex 1 2 3\nvertex 4 5 6\nvertex 7 8 9\nvertex 0 0 0\n",
         {f123}},
        {"two vertices then a full loop", "outer loop\nvertex 9 9 9\nvertex 9 9 9\n" + loop,
         {f123}},
        {"file ends inside a facet", loop + "outer loop\nvertex 1 1 1\n", {f123}},
        {"no final newline", "outer loop\nvertex 1 2 3\nvertex 4 5 6\nvertex 7 8 9", {f123}},
        {"vertex with two tokens ignored",
         "outer loop\nvertex 1 2\nvertex 1 2 3\nvertex 4 5 6\nvertex 7 8 9\n", {f123}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.facets.clear();
        // The padded name keeps every file longer than a binary header.
        const std::string text = "solid s" + std::string(90, ' ') + "\n" + c.body;
        ASSERT_EQ(read(write("variant.stl", text)), 0);
        EXPECT_EQ(owner.facets, c.expected);
    }
}

TEST_F(StlReaderTest, UnparsableVertexSkipsOnlyItsFacet) {
    const std::string text = std::string("solid s\n") +
                             "outer loop\nvertex 1 2 3\nvertex 4 5 six\nvertex 7 8 9\n"
                             "vertex 1 1 1\nendloop\n" + (kTwoFacets + 22);
    ASSERT_EQ(read(write("bad.stl", text)), 0);
    EXPECT_EQ(owner.facets.size(), 2u);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged[0].text, "WARNING: Can't parse vertex line:vertex 4 5 six");
    EXPECT_EQ(logged[0].level, LogLevel::Warning);
}

TEST_F(StlReaderTest, NumberTokens) {
    struct Case {
        const char* token;
        bool parses;
        double value;
    };
    const Case cases[] = {
        {"-inf", true, -INFINITY}, {"Infinity", true, INFINITY}, {"1e3", true, 1000},
        {"+2.5", true, 2.5},       {"1e", false, 0},              {"3-", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        owner.facets.clear();
        const std::string text = std::string("solid s") + std::string(90, ' ') +
                                 "\nouter loop\nvertex " + c.token + " 0 0\nvertex 0 0 0\n"
                                 "vertex 0 0 0\nendloop\n";
        ASSERT_EQ(read(write("token.stl", text)), 0);
        ASSERT_EQ(owner.facets.size(), c.parses ? 1u : 0u);
        if (c.parses) {
            EXPECT_EQ(owner.facets[0][0], c.value);
        }
    }
    owner.facets.clear();
    const std::string text = std::string("solid s") + std::string(90, ' ') +
                             "\nouter loop\nvertex nan 0 0\nvertex 0 0 0\nvertex 0 0 0\n";
    ASSERT_EQ(read(write("nan.stl", text)), 0);
    ASSERT_EQ(owner.facets.size(), 1u);
    EXPECT_TRUE(std::isnan(owner.facets[0][0]));
}

TEST_F(StlReaderTest, MissingFileIsReportedOnStandardError) {
    owner._sha1 = "previous";
    const std::string path = dir + "/does-not-exist.stl";
    captureLog();
    EXPECT_EQ(owner.readStlFile(path.c_str()), -1);
    EXPECT_EQ(capturedLog(), "ERROR: Can't open stl file:" + path + "\n");
    EXPECT_TRUE(owner.facets.empty());
    EXPECT_EQ(owner._sha1, "previous");
}

TEST_F(StlReaderTest, Sha1IsUpperCaseHexOfTheWholeFile) {
    // SHA-1 of "abc", a standard test vector; the file is not an STL at all.
    ASSERT_EQ(read(write("abc.stl", "abc")), 0);
    EXPECT_EQ(owner._sha1, "A9993E364706816ABA3E25717850C26C9CD0D89D");
    const std::string big = binaryStl("x", 100, 100);  // several 2048-byte blocks
    const std::string path = write("big.stl", big);
    ASSERT_EQ(read(path), 0);
    const std::string first = owner._sha1;
    ASSERT_EQ(read(path), 0);
    EXPECT_EQ(owner._sha1, first);
    EXPECT_NE(first, "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST_F(StlReaderTest, Sha1OfLargeFilesMatchesTheirBytes) {
    // Above a megabyte the digest is taken beside the parse; it must still cover every byte.
    for (const std::string& file : {std::string("objects/bunny.bin.stl"),
                                    std::string("objects/bunny.ascii.stl")}) {
        SCOPED_TRACE(file);
        const std::string path = stlModel(file);
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), size_t(1) << 20);
        auto hash = Botan::HashFunction::create_or_throw("SHA-1");
        hash->update(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        const std::vector<uint8_t> digest = hash->final_stdvec();
        std::string expected;
        for (uint8_t b : digest) {
            static const char* hex = "0123456789ABCDEF";
            expected += hex[b >> 4];
            expected += hex[b & 15];
        }
        ASSERT_EQ(read(path), 0);
        EXPECT_EQ(owner._sha1, expected);
        EXPECT_GT(owner.facets.size(), 60000u);
        owner.facets.clear();
    }
}

TEST_F(StlReaderTest, AppenderScalesToMicrometres) {
    const std::string text = std::string("solid s") + std::string(90, ' ') +
                             "\nouter loop\nvertex 1 2 3\nvertex 4 5 6\nvertex 7 8 9\nendloop\n";
    MeshOwner meshOwner;
    MeshModel mesh;
    meshOwner.appender.setTarget(&mesh);
    ASSERT_EQ(meshOwner.readStlFile(write("one.stl", text).c_str()), 0);
    EXPECT_TRUE(meshOwner.appender.finishFile());
    EXPECT_EQ(meshOwner.appender.appendedCount(), 1u);
    ASSERT_EQ(mesh.triangles.size(), 1u);
    EXPECT_EQ(mesh.triangles[0].x1, 4000);
    EXPECT_EQ(mesh.triangles[0].y0, 2000);
    EXPECT_EQ(mesh.box.xMin, 1000);
    EXPECT_EQ(mesh.box.zMax, 9000);
}

// The broken files of the stl-models corpus: none may crash the reader, and the
// appender must tell the caller when a file gave nothing usable.
TEST(StlReaderCorpusTest, RealFilesReadAsExpected) {
    struct Case {
        const char* file;
        uint64_t facets;
    };
    const Case cases[] = {
        {"objects/bunny.bin.stl", 69451},
        {"objects/bunny.ascii.stl", 69451},
        {"polytopes/cube.bin.stl", 12},
        {"polytopes/cube.ascii.stl", 12},
        {"broken/empty.stl", 0},
        {"broken/fourVertices.ascii.stl", 4},       // the fourth vertex is ignored
        {"broken/twoVertices.ascii.stl", 3},        // the two-vertex loop gives nothing
        {"broken/incorrectFaceCounter.bin.stl", 0}, // size does not fit the count
        {"broken/wrongHeader.bin.stl", 12},         // binary although it starts with solid
        {"broken/notANumberNormal.ascii.stl", 4},   // normals are never read
        {"broken/missingFace.ascii.stl", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MeshOwner owner;
        MeshModel mesh;
        owner.appender.setTarget(&mesh);
        ASSERT_EQ(owner.readStlFile(stlModel(c.file).c_str()), 0);
        EXPECT_EQ(owner.appender.appendedCount(), c.facets);
        EXPECT_EQ(mesh.triangles.size(), c.facets);
    }
}

// One rule in every format: a facet whose point is not finite, or lies more than 100 m from
// the origin once scaled, refuses the whole file, named by its place in the file (counted
// from 1); so does a mesh wider than 100 m. One log line names the file; a clean file
// logs nothing.
TEST_F(StlReaderTest, AFacetOutOfTheSaneRangeRefusesTheFileWithItsNumber) {
    const std::string good = "outer loop\nvertex 1 2 3\nvertex 4 5 6\nvertex 7 8 9\nendloop\n";
    auto ascii = [&](const std::string& bad) {
        return std::string("solid s") + std::string(90, ' ') + "\n" + good + good + "outer loop\n" + bad +
               "\nvertex 0 0 0\nvertex 0 0 0\nendloop\n" + good;
    };
    struct Case {
        const char* what;
        std::string bytes;
        double unitFactor;
        const char* reason;  // exactly; empty: the file is read
        size_t kept = 2;     // facets in the mesh: none after a refused one
    };
    const Case cases[] = {
        // NaN, as lexical_cast reads it
        {"nan", ascii("vertex nan 0 0"), 1000.0, "facet 3 has a point that is not a finite number"},
        {"-inf", ascii("vertex 0 -inf 0"), 1000.0, "facet 3 has a point that is not a finite number"},
        // finite in the file, infinite once scaled to micrometres
        {"3e306 mm", ascii("vertex 0 0 3e306"), 1000.0, "facet 3 has a point that is not a finite number"},
        // finite after the scale, but no printer's
        {"1e9 mm", ascii("vertex 1e9 0 0"), 1000.0, "facet 3 has a point that lies more than 100 m from the origin"},
        {"99 km in metres", ascii("vertex 0 99000 0"), 1e6, "facet 3 has a point that lies more than 100 m from the origin"},
        // each point within 100 m, the mesh wider than that
        {"150 m wide", ascii("vertex -75000 0 0") + "outer loop\nvertex 75000 0 0\nvertex 0 1 0\nvertex 0 0 1\nendloop\n",
         1000.0, "the mesh is 150 m across, more than the 100 m a mesh may be", 5},
        {"100 m, the limit", ascii("vertex -50000 0 0") + "outer loop\nvertex 50000 0 0\nvertex 0 1 0\nvertex 0 0 1\nendloop\n",
         1000.0, "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = write("range.stl", c.bytes);
        MeshOwner meshOwner;
        meshOwner.appender = MeshFacetAppender(c.unitFactor);
        MeshModel mesh;
        meshOwner.appender.setTarget(&mesh, path);
        captureLog();
        ASSERT_EQ(meshOwner.readStlFile(path.c_str()), 0);
        const bool usable = meshOwner.appender.finishFile();
        const std::string log = capturedLog();
        EXPECT_EQ(meshOwner.appender.failureReason(), c.reason);
        EXPECT_EQ(usable, *c.reason == '\0');
        if (*c.reason != '\0') {
            EXPECT_NE(log.find("MeshFacetAppender::finishFile File " + path + " : " + c.reason + ". File refused.\n"),
                      std::string::npos)
                << log;
            EXPECT_EQ(log.find("MeshFacetAppender"), log.rfind("MeshFacetAppender")) << "one line only";
        } else {
            EXPECT_EQ(log.find("MeshFacetAppender"), std::string::npos);
        }
        EXPECT_EQ(mesh.triangles.size(), c.kept);
    }
}

namespace {

// Hands out `good` bytes, then fails like a device error: the stream gets badbit, never
// eofbit.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string good) : _good(std::move(good)) {
        setg(_good.data(), _good.data(), _good.data() + _good.size());
    }

protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string _good;
};

}  // namespace

TEST_F(StlReaderTest, ReadErrorEndsTheFileWithTheFacetsSoFar) {
    // 64-byte lines and loops: the stream is read in 4096-byte blocks, and the block the
    // error strikes in is lost, so the first block's 63 facets remain
    const std::string loop = "outer loop\nvertex 1 2 3\nvertex 4 5 6\nvertex 7 8 9\nendloop" +
                             std::string(6, ' ') + "\n";
    ASSERT_EQ(loop.size(), 64u);
    std::string good = "solid s" + std::string(56, ' ') + "\n";
    for (int i = 0; i < 100; ++i) good += loop;
    good += "outer loop\nvertex 1 2 3\nver";
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    auto buffer = std::make_shared<FailingBuffer>(good);
    auto reader = std::make_shared<RecordingOwner>();
    auto result = std::make_shared<int>(1);
    auto log = std::make_shared<std::string>();
    LogCapture capture;
    std::thread reading([=] {
        {
            std::istream in(buffer.get());
            *result = reader->readStlStream(in, "failing.stl");
        }
        done->set_value();
    });
    if (finished.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the reader never ends on a stream that fails";
        std::_Exit(1);  // the reading thread spins on: nothing else can stop it
    }
    reading.join();
    *log = capture.text();
    EXPECT_EQ(*result, 0);
    EXPECT_EQ(reader->facets.size(), 63u);
    EXPECT_NE(log->find("readStlFile Read error in file failing.stl after 4096 bytes: the "
                        "facets before it are kept.\n"),
              std::string::npos)
        << *log;
    EXPECT_EQ(reader->_sha1.size(), 40u);
}

// Files the reader refuses, each with -1, its reason and no facet: FIFOs and folders
// (opened without waiting for a writer), and files past the limits, which are checked
// before any room is taken. A count that claims 2^31 + 1 facets in a 134-byte file is no
// binary file: 84 + 50 * count is taken in 64 bits.
TEST_F(StlReaderTest, NonRegularFilesAndFilesPastTheLimitsAreRefusedWithTheirReason) {
    const std::string fifo = dir + "/fifo.stl";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir + "/folder.stl";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    std::string threeAscii = "solid three\n";
    for (int i = 0; i < 3; ++i)
        threeAscii += " facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n"
                      "   vertex 0 1 0\n  endloop\n endfacet\n";
    struct Case {
        const char* what;
        std::string path;
        MeshFileLimits limits;
        int result;
        const char* reason;  // a part of _error; empty when the read gives 0
        size_t facets;
    };
    const MeshFileLimits standard;
    const MeshFileLimits twoFacets{2, standard.maxBytes};
    const MeshFileLimits hundredBytes{standard.maxTriangles, 100};
    const Case cases[] = {
        {"a FIFO without a writer", fifo, standard, -1, "is not a regular file", 0},
        {"a folder", folder, standard, -1, "is not a regular file", 0},
        {"a device", "/dev/zero", standard, -1, "is not a regular file", 0},
        {"binary, more facets than the limit", write("three.stl", binaryStl("b", 3, 3)), twoFacets, -1,
         "more facets than the limit of 2", 0},
        {"binary, at the limit", write("two.stl", binaryStl("b", 2, 2)), twoFacets, 0, "", 2},
        {"text, more facets than the limit", write("three-ascii.stl", threeAscii), twoFacets, -1,
         "more facets than the limit of 2", 2},
        {"more bytes than the limit", write("big.stl", binaryStl("b", 3, 3)), hundredBytes, -1,
         "more than the limit of 100", 0},
        {"a count of 2^31 + 1 in 134 bytes", write("lying.stl", binaryStl("b", 0x80000001u, 1)), standard, 0,
         "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingOwner reader;
        reader._limits = c.limits;
        const int result = reader.readStlFile(c.path.c_str());
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(reader.facets.size(), c.facets);
        if (*c.reason == '\0')
            EXPECT_TRUE(reader._error.empty()) << reader._error;
        else
            EXPECT_NE(reader._error.find(c.reason), std::string::npos) << reader._error;
    }
    RecordingOwner reader;
    reader.readStlFile((dir + "/lying.stl").c_str());
    EXPECT_FALSE(reader._binary);
}

// A binary file's count is checked against its size before a byte more is read: a sparse
// file claiming more facets than the limit is refused without being read or hashed (its
// digest stays as it was), with the count and the file's name in the reason; a file of no
// STL form says what it looks like.
TEST_F(StlReaderTest, ACountPastTheLimitIsRefusedBeforeTheFileIsReadOrHashed) {
    const std::string sparse = write("sparse.stl", std::string(80, ' ') + std::string("\x40\x42\x0f\x00", 4));
    ASSERT_EQ(truncate(sparse.c_str(), off_t(84 + 50 * uint64_t(1000000))), 0);  // 50 MB, a hole
    RecordingOwner reader;
    reader._limits.maxTriangles = 1000;
    reader._sha1 = "untouched";
    EXPECT_EQ(reader.readStlFile(sparse.c_str()), -1);
    EXPECT_EQ(reader._error, "sparse.stl claims 1000000 facets, more facets than the limit of 1000");
    EXPECT_EQ(reader._sha1, "untouched");
    EXPECT_TRUE(reader.facets.empty());

    const std::string obj = write("model.stl", "# exported\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n" + std::string(80, ' '));
    EXPECT_EQ(reader.readStlFile(obj.c_str()), 0);
    EXPECT_TRUE(reader._error.empty());
    EXPECT_NE(reader._formatNote.find("model.stl is not an STL file"), std::string::npos) << reader._formatNote;
    EXPECT_NE(reader._formatNote.find("it looks like an OBJ file"), std::string::npos) << reader._formatNote;
}

// What a mesh would take in memory is weighed before it is built: a binary file by its
// count, before a byte of it is read or hashed; a text file by its size, then by the facets
// its bytes hold, before the first facet is made. The reason gives the figure.
TEST_F(StlReaderTest, AFilePastTheMemoryBudgetIsRefusedBeforeItIsRead) {
    const std::string sparse =
        write("sparse.stl", std::string(80, ' ') + std::string("\x80\x84\x1e\x00", 4));
    ASSERT_EQ(truncate(sparse.c_str(), off_t(84 + 50 * uint64_t(2000000))), 0);  // 100 MB, a hole
    // short text facets: more of them than the file's size says
    std::string shortFacets = "solid short\n";
    for (int i = 0; i < 2000; ++i) shortFacets += "vertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n";
    struct Case {
        const char* what;
        std::string path;
        uint64_t budget;     // bytes
        const char* reason;  // _error; empty when the file is read
    };
    const Case cases[] = {
        {"binary, by its count", sparse, uint64_t(64) << 20,
         "sparse.stl would take about 957 MB of memory for 2000000 facets, more than the 64 MB "
         "free"},
        {"text, by the facets its bytes hold", write("short.stl", shortFacets), uint64_t(300) << 10,
         "short.stl would take about 883 KB of memory for 2000 facets, more than the 300 KB free"},
        {"text that fits", write("two.stl", kTwoFacets), uint64_t(300) << 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingOwner reader;
        reader._limits.maxMemoryBytes = c.budget;
        reader._sha1 = "untouched";
        EXPECT_EQ(reader.readStlFile(c.path.c_str()), *c.reason == '\0' ? 0 : -1);
        EXPECT_EQ(reader._error, c.reason);
        if (*c.reason != '\0') EXPECT_TRUE(reader.facets.empty());
    }
    RecordingOwner reader;
    reader._limits.maxMemoryBytes = uint64_t(64) << 20;
    reader._sha1 = "untouched";
    reader.readStlFile(sparse.c_str());
    EXPECT_EQ(reader._sha1, "untouched");
}

// The budget is the machine's: under an address-space limit of 256 MB more than the
// process has, a 200 MB file of four million facets is refused with its figure before it
// is read, instead of running out of memory part way.
TEST_F(StlReaderTest, TheAddressSpaceLimitBoundsTheBudget) {
    const std::string sparse =
        write("four-million.stl", std::string(80, ' ') + std::string("\x00\x09\x3d\x00", 4));
    ASSERT_EQ(truncate(sparse.c_str(), off_t(84 + 50 * uint64_t(4000000))), 0);
    expectWithinAddressSpaceCap([&] {
        RecordingOwner reader;
        return reader.readStlFile(sparse.c_str()) == -1 && reader.facets.empty() &&
               reader._error.find(
                   "four-million.stl would take about 1.9 GB of memory for 4000000 facets, more "
                   "than "
                   "the ") == 0;
    });
}
