/*
 * Exports the plate or the selection of a real viewer window to binary STL files and checks what
 * lands on the disk, byte by byte. The fixture imports one cube twice and puts both instances at
 * the origin, so a test changes one of them, exports, and compares the facets with known numbers.
 * Message boxes are collected by the fixture's answerer, which lets a test demand either silence
 * or exactly one error. Failed writes are brought about with a folder as target and with a limit
 * on the size of files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include <sys/resource.h>

#include <Ogre.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTreeWidget>

#include "app/SlicerMain.h"
#include "geometry/MeshModel.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/CameraDialog.h"
#include "support/LogCapture.h"

namespace {

// Twelve floats, the first 48 bytes of a 50 byte STL record; the two attribute bytes after them
// are not read. `v` holds x, y, z of the three corners in turn, so an index divisible by 3 is an
// x.
struct Facet {
    float normal[3];
    float v[9];  // millimetres
};

// A binary STL file as written: header, count and facets, read back byte by byte.
struct StlFile {
    // The whole file. The readers below expect at least the 84 bytes of header and count, and
    // facet() an index within the file.
    std::string bytes;
    std::string header() const { return bytes.substr(0, 80); }
    uint32_t count() const {
        uint32_t n = 0;
        // Copied rather than cast, as the position in the string promises no alignment. The bytes
        // are taken in the machine's own order, which fits STL on a little-endian one.
        std::memcpy(&n, bytes.data() + 80, 4);
        return n;
    }
    // Worked out from the length alone, so that it can be held against the count the file states:
    // 734 bytes make 13 facets.
    size_t facetsInFile() const { return (bytes.size() - 84) / 50; }
    Facet facet(size_t i) const {
        Facet f{};
        std::memcpy(f.normal, bytes.data() + 84 + 50 * i, 12);
        std::memcpy(f.v, bytes.data() + 84 + 50 * i + 12, 36);
        return f;
    }
};

StlFile readStl(const std::string& path) {
    // Binary mode and a buffer iterator keep each byte, white space included. A file that cannot
    // be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::string(std::istreambuf_iterator<char>(in), {})};
}

bool exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

// Files may grow to `bytes` while it lives; a write beyond fails instead of stopping the
// process.
class FileSizeLimit {
public:
    // Only the soft limit is lowered; the hard one stays, so the destructor may raise it again
    // without special rights. With the signal ignored, a write past the limit returns an error,
    // where the default action would end the test process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit before_{};
    void (*previous_)(int) = nullptr;
};

// Two instances of one 20 mm cube (12 facets), the first at the origin.
class ExportTest : public ProjectWindowTest {
protected:
    ExportTest() : ProjectWindowTest("export") {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        answerer.otherModal = [](QWidget* modal) { return qobject_cast<QProgressDialog*>(modal) != nullptr; };
        writeCubeStl(env.work + "/cube.stl", 20.0f);
        const QString cube = QString::fromStdString(env.work + "/cube.stl");
        std::vector<Ogre::SceneNode*> nodes;
        std::vector<OgreViewer::InstanceKey> keys;
        OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
        OgreViewer::Fixes<qulonglong> sizeFixes;
        // The same path given twice makes two instances. Objects and nodes come back in matching
        // order, so objects[0] hangs on nodes[0], which selectFirst() relies on.
        viewer->importFiles({cube, cube}, {}, {}, objects, nodes, keys, true, fileFixes, sha1Fixes, sizeFixes,
                            true, nullptr);
        ASSERT_EQ(objects.size(), 2u);
        first = nodes[0];
        second = nodes[1];
        // Overrides the places chosen by the import: with both at the origin, any difference
        // between the instances comes from the test.
        first->setPosition(Ogre::Vector3::ZERO);
        second->setPosition(Ogre::Vector3::ZERO);
        out = env.work + "/out.stl";
    }

    // Goes through the tree, as a user would, and then makes sure that the viewer's own selection
    // followed.
    void selectFirst() {
        viewer->ui->treeWidget->clearSelection();
        viewer->objectTreeItems.at(objects[0])->setSelected(true);
        ASSERT_EQ(viewer->selectedNode, first);
    }

    QString outName() const { return QString::fromStdString(out); }

    ModalAnswerer answerer;
    std::vector<Ogre::ManualObject*> objects;
    Ogre::SceneNode* first = nullptr;
    Ogre::SceneNode* second = nullptr;
    std::string out;
};

}  // namespace

TEST_F(ExportTest, BedExportWritesEveryInstanceWithItsPlacementInMillimetres) {
    struct Case {
        const char* name;
        Ogre::Vector3 position;  // scene units, of the second instance
        Ogre::Vector3 scale;
        float expectedDx;  // mm, second minus first
        float factor;      // second over first, about the origin
    };
    const Case cases[] = {
        {"moved 10 units along x: 1 mm", {10, 0, 0}, {1, 1, 1}, 1.0f, 1.0f},
        {"scaled by 2", {0, 0, 0}, {2, 2, 2}, 0.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        second->setPosition(c.position);
        second->setScale(c.scale);
        viewer->exportBedToSTL(outName());
        const StlFile file = readStl(out);
        // 80 bytes of header, 4 of count and 24 facets of 50 bytes: 1284 in all.
        ASSERT_EQ(file.bytes.size(), 84u + 24u * 50u);
        EXPECT_EQ(file.count(), 24u);
        // The text has 29 characters, and 51 spaces fill it up to the 80 of the header.
        EXPECT_EQ(file.header(), std::string("Exported by Quintrel3D Slicer") + std::string(51, ' '));
        for (size_t i = 0; i < 12; ++i) {
            // Instances are written one after the other in the order of import, so facet i + 12 is
            // facet i of the second cube.
            const Facet a = file.facet(i), b = file.facet(i + 12);
            for (int k = 0; k < 9; ++k) {
                // The shift applies to x alone: a corner at -10 mm goes to -9 when moved and to
                // -20 when scaled. The normals stay the same in both cases, since they keep unit
                // length.
                const float expected = a.v[k] * c.factor + (k % 3 == 0 ? c.expectedDx : 0.0f);
                EXPECT_FLOAT_EQ(b.v[k], expected) << "facet " << i << " value " << k;
            }
            for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(b.normal[k], a.normal[k]);
        }
        // the centred 20 mm cube spans -10 .. 10 mm
        EXPECT_FLOAT_EQ(std::abs(file.facet(0).v[0]), 10.0f);
    }
}

// A successful export replaces an old file whole and keeps its permissions (a new file
// gets the permissions any new file gets); through a link, the link stays and its target
// gets the new content.
TEST_F(ExportTest, AnExportReplacesTheOldFileOrTheTargetOfALink) {
    const std::string target = env.work + "/target.stl";
    const std::string link = env.work + "/link.stl";
    const std::string fresh = env.work + "/fresh.stl";
    const std::string reference = env.work + "/reference.txt";
    // Shows which permissions a new file gets under the current umask, so the test need not assume
    // any.
    std::ofstream(reference) << "any new file";
    struct Case {
        const char* name;
        std::string named;    // what the user chose
        std::string written;  // where the content lands
        bool old;             // the file was there before
    };
    const Case cases[] = {
        {"a new file", fresh, fresh, false},
        {"a plain old file", out, out, true},
        {"a link to an old file", link, target, true},
    };
    // Qt reports the owner's rights a second time as those of the current user, so both sets are
    // needed for the comparison to match.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadUser | QFileDevice::WriteUser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString written = QString::fromStdString(c.written);
        if (c.old) {
            // Longer than the 1284 bytes of the export: if the old file were overwritten without
            // being cut, its tail would show in the size.
            std::ofstream(c.written) << std::string(5000, 'x');
            QFile::setPermissions(written, ownerOnly);
        }
        if (c.named != c.written) ASSERT_TRUE(QFile::link(written, QString::fromStdString(c.named)));
        viewer->exportBedToSTL(QString::fromStdString(c.named));
        EXPECT_EQ(readStl(c.written).bytes.size(), 84u + 24u * 50u);
        EXPECT_EQ(QFileInfo(QString::fromStdString(c.named)).isSymLink(), c.named != c.written);
        EXPECT_EQ(QFile::permissions(written), c.old ? ownerOnly : QFile::permissions(QString::fromStdString(reference)));
    }
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(ExportTest, AnEmptyPlateWritesNoFile) {
    viewer->clearBed();
    viewer->exportBedToSTL(outName());
    // No file at all, rather than one with a header and a count of zero.
    EXPECT_FALSE(exists(out));
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(ExportTest, SelectionExportNeedsASelectionInSelectMode) {
    viewer->exportSelectionToSTL(outName());
    EXPECT_FALSE(exists(out));  // nothing selected
    selectFirst();
    viewer->selectionMode = 2;  // translate
    viewer->exportSelectionToSTL(outName());
    EXPECT_FALSE(exists(out));
    viewer->selectionMode = 1;
    // If it were exported as well, the count would be 24 and its x values 0 and 20 mm in place of
    // 10.
    second->setPosition(100, 0, 0);  // not exported
    viewer->cameraDialog->onShowNormals();  // shown: a second manual object on the node
    viewer->exportSelectionToSTL(outName());
    const StlFile file = readStl(out);
    ASSERT_EQ(file.bytes.size(), 84u + 12u * 50u);
    EXPECT_EQ(file.count(), 12u);
    for (size_t i = 0; i < 12; ++i)
        for (int k = 0; k < 9; ++k) EXPECT_FLOAT_EQ(std::abs(file.facet(i).v[k]), 10.0f);
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(ExportTest, ADegenerateFacetGetsTheZeroNormal) {
    MeshTriangle point;
    // A triangle shrunk to one point. Mesh coordinates are a thousandth of a millimetre, so 500
    // must come out as 0.5 and -250 as -0.25.
    point.x0 = point.x1 = point.x2 = 500.0;
    point.y0 = point.y1 = point.y2 = -250.0;
    // Added to the mesh after the import, behind the cube's twelve facets, so it is exported as
    // number 12.
    viewer->meshList.entries.at(0).mesh->triangles.push_back(point);
    selectFirst();
    viewer->exportSelectionToSTL(outName());
    const StlFile file = readStl(out);
    ASSERT_EQ(file.count(), 13u);
    ASSERT_EQ(file.facetsInFile(), 13u);
    const Facet f = file.facet(12);
    // Dividing by the zero length of its cross product would give NaN, which equals nothing and
    // would fail here.
    for (float n : f.normal) EXPECT_EQ(n, 0.0f);
    EXPECT_FLOAT_EQ(f.v[0], 0.5f);
    EXPECT_FLOAT_EQ(f.v[1], -0.25f);
    const Facet cube = file.facet(0);
    EXPECT_FLOAT_EQ(cube.normal[0] * cube.normal[0] + cube.normal[1] * cube.normal[1] +
                        cube.normal[2] * cube.normal[2],
                    1.0f);
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsNamedAndNothingIsAppendedAfterIt) {
    const std::string folder = env.work + "/folder.stl";
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
    struct Case {
        const char* name;
        std::string target;
        bool bed;
        rlim_t sizeLimit;  // 0: none
        bool existsBefore;
        bool existsAfter;
        size_t failedWrites;
    };
    // The limit of 1000 bytes lies between one instance, 84 + 600 = 684 bytes, and both, 1284, so
    // the export fails after a good start.
    const Case cases[] = {
        // a folder as target: the box, nothing written, the folder stays
        {"folder, bed", folder, true, 0, true, true, 0},
        {"folder, selection", folder, false, 0, true, true, 0},
        // the second instance fails half-way: the partial file of this export goes
        {"new file cut short", out, true, 1000, false, false, 1},
        // a file that was there before keeps its content
        {"old file cut short", out, true, 1000, true, true, 1},
    };
    selectFirst();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, so that existsBefore alone decides whether there is an
        // old file.
        QFile::remove(QString::fromStdString(out));
        if (c.existsBefore && c.target == out) std::ofstream(out) << "kept";
        answerer.boxes.clear();
        captureLog();
        {
            // Kept to this block so that the limit is gone before the log is read and the files
            // are looked at.
            std::unique_ptr<FileSizeLimit> limit;
            if (c.sizeLimit != 0) limit = std::make_unique<FileSizeLimit>(c.sizeLimit);
            if (c.bed)
                viewer->exportBedToSTL(QString::fromStdString(c.target));
            else
                viewer->exportSelectionToSTL(QString::fromStdString(c.target));
        }
        const std::string log = capturedLog();
        // Lets pending events run first, so that a second box opened late would be counted too.
        processEventsFor(50);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(answerer.boxes[0].text.contains(QString::fromStdString(c.target))) << answerer.boxes[0].text.toStdString();
        EXPECT_EQ(exists(c.target), c.existsAfter);
        if (c.existsBefore && c.target == out) EXPECT_EQ(readStl(out).bytes, "kept");
        // stopped at the first failure: no append to what it left
        size_t failures = 0;
        // Each failed write leaves this word in the log once, so a second append after the first
        // failure would raise the count.
        for (size_t at = log.find("toSTL"); at != std::string::npos; at = log.find("toSTL", at + 1)) ++failures;
        EXPECT_EQ(failures, c.failedWrites) << log;
        // no temporary file stays behind
        EXPECT_EQ(QDir(QString::fromStdString(env.work)).entryList({".*.stl.*"}, QDir::Files | QDir::Hidden).size(), 0);
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder)).isDir());
}
