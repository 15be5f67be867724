/*
 * Imports real files through the viewer and checks what is left in the mesh list, the trees, the
 * scene and the recent files. Small writers put ASCII STL, OBJ and glTF models into the working
 * folder; most tests then go through onImport, as the window does, while a few call importFiles
 * directly to see the objects and the repairs it hands back. Modal dialogs are met by one hook,
 * which lets progress dialogs run and passes the others to the handler of the test, so that
 * handler must be set before the import starts. Expected digests are computed from the files
 * themselves, with the letter case depending on the reader.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include <Ogre.h>
#include <tiny_gltf.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSettings>
#include <QTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/SlicerMain.h"
#include "dialogs/MeshInstanceSupport.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "fuzz/HostileMeshFiles.h"
#include "geometry/MeshModel.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "ui_viewerMainWindow.h"
#include "viewer/ImportFileErrorDialog.h"
#include "ui_importFileErrorDialog.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/CameraDialog.h"
#include "support/LogCapture.h"

namespace {

// Lower-case hex, as Qt writes it. It is compared as it stands with the OBJ and glTF readers'
// digests and through upper() with those of the STL reader.
std::string digest(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex().toStdString();
}

std::string upper(std::string text)
{
    // The cast matters: toupper is undefined for a negative value, which a plain char above 127
    // can be.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Binary mode and the string's own length keep the bytes as given, zero bytes and line ends
// included, which the hostile files need.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Writes a cube from the origin to `s` on each axis, in the text form of STL. It has no shared
// corners: each of the 12 facets spells out its three vertices.
void writeAsciiCubeStl(const std::string& path, float s)
{
    // Corners 0 to 3 go round the bottom and 4 to 7 lie above them in the same order, so k + 4 is
    // the corner over k.
    const float v[8][3] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}, {0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s}};
    // Two triangles a side, wound counter-clockwise seen from outside. For {0, 2, 1} the edges (s,
    // s, 0) and (s, 0, 0) have a cross product pointing down, out of the bottom.
    const int f[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                          {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::ofstream out(path);
    out << "solid cube\n";
    for (const auto& face : f) {
        // The normal is written as zero, so the orientation of a facet is given by the order of
        // its vertices alone.
        out << " facet normal 0 0 0\n  outer loop\n";
        for (int k : face)
            out << "   vertex " << v[k][0] << " " << v[k][1] << " " << v[k][2] << "\n";
        out << "  endloop\n endfacet\n";
    }
    out << "endsolid cube\n";
}

// A square of two triangles, 10 mm a side, as glTF (text with the buffer embedded, or .glb).
void writeGltfSquare(const std::string& path, bool binary)
{
    const std::vector<float> positions = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0};
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
    tinygltf::Model model;
    tinygltf::Buffer buffer;
    // Four corners of three 4-byte floats take 48 bytes, six 2-byte indices take 12. The indices
    // follow the positions directly, hence the offset 48 in the second view.
    buffer.data.resize(48 + 12);
    std::memcpy(buffer.data.data(), positions.data(), 48);
    std::memcpy(buffer.data.data() + 48, indices.data(), 12);
    model.buffers.push_back(buffer);
    tinygltf::BufferView a, b;
    a.buffer = b.buffer = 0;
    a.byteLength = 48;
    b.byteOffset = 48;
    b.byteLength = 12;
    model.bufferViews = {a, b};
    tinygltf::Accessor p, i;
    p.bufferView = 0;
    p.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    p.type = TINYGLTF_TYPE_VEC3;
    p.count = 4;
    // glTF requires the bounds on an accessor used for positions; they must agree with the corners
    // above.
    p.minValues = {0, 0, 0};
    p.maxValues = {10, 10, 0};
    i.bufferView = 1;
    i.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    i.type = TINYGLTF_TYPE_SCALAR;
    i.count = 6;
    model.accessors = {p, i};
    tinygltf::Primitive primitive;
    // These are places in model.accessors, not in bufferViews: 0 is the positions, 1 the indices.
    primitive.attributes["POSITION"] = 0;
    primitive.indices = 1;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.primitives.push_back(primitive);
    model.meshes.push_back(mesh);
    // A mesh is placed by a node, and a node is reached through a scene, so both are needed for
    // the square to appear in the model.
    tinygltf::Node node;
    node.mesh = 0;
    model.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes = {0};
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    model.asset.version = "2.0";
    tinygltf::TinyGLTF writer;
    // The flags are: embed images, embed buffers, indent the text, write the binary form. An
    // assertion failing here ends this helper but not the test that called it.
    ASSERT_TRUE(writer.WriteGltfSceneToFile(&model, path, true, true, !binary, binary));
}

// Scene objects of the plate's mesh instances.
std::vector<Ogre::ManualObject*> instanceObjects(OgreViewer* viewer)
{
    // Query flag 1 marks the instances; the face-normals objects carry 0x10 and are passed over.
    // The cast holds because the scene manager was asked for the ManualObject type alone.
    std::vector<Ogre::ManualObject*> out;
    for (const auto& entry : viewer->sceneManager->getMovableObjects("ManualObject"))
        if (entry.second->getQueryFlags() == 1)
            out.push_back(static_cast<Ogre::ManualObject*>(entry.second));
    return out;
}

// An import fixture on top of the window with a 10 mm cube file. The hook for modals is installed
// once, in SetUp, and a test changes its behaviour by assigning `otherModal`, even between two
// imports.
class ImportTest : public CubeWindowTest {
protected:
    ImportTest() : CubeWindowTest("import") {}

    void SetUp() override
    {
        // Leaves SetUp when the base could not be set up, as the lines below and the tests use its
        // window.
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        // progress dialogs are modal too: leave them alone
        answerer.otherModal = [this](QWidget* modal) {
            if (qobject_cast<QProgressDialog*>(modal) != nullptr)
                return true;
            // Looked up at each call, so the handler set last is the one that answers. Without one
            // the modal is reported as not handled.
            return otherModal ? otherModal(modal) : false;
        };
    }

    QString file(const std::string& name) const { return QString::fromStdString(env.work + "/" + name); }

    // Takes the list by value because onImport wants a pointer to one, which a temporary in the
    // caller could not give.
    void import(QStringList files) { viewer->onImport(&files); }

    // importFiles as onImport calls it, keeping what it hands back.
    void importDirect(const QStringList& files, const QStringList& sha1s = {}, const std::vector<qulonglong>& sizes = {})
    {
        // Just the objects are emptied between calls. The lists of fixes go on growing through a
        // test, which the repair test counts on.
        objects.clear();
        viewer->importFiles(files, sha1s, sizes, objects, nodes, keys, true, fileFixes, sha1Fixes, sizeFixes, true,
                            nullptr);
    }

    // Keeps the message boxes shown; other modals go to its hook.
    ModalAnswerer answerer;
    std::function<bool(QWidget*)> otherModal;
    std::vector<Ogre::ManualObject*> objects;
    std::vector<Ogre::SceneNode*> nodes;
    std::vector<OgreViewer::InstanceKey> keys;
    // Pairs of a place in the imported list and the corrected value for it.
    OgreViewer::Fixes<QString> fileFixes, sha1Fixes;
    OgreViewer::Fixes<qulonglong> sizeFixes;
};

}  // namespace

// Three occurrences of one file in two imports must give one read, one mesh entry and three
// instances. The rest of the test walks through the lists, trees and maps that have to agree about
// those three.
TEST_F(ImportTest, OneReadPerNameAndOneInstanceWithItsItemsPerOccurrence)
{
    captureLog();
    import({QString::fromStdString(cube)});
    import({QString::fromStdString(cube), QString::fromStdString(cube)});
    const std::string log = capturedLog();
    // one read: the STL reader logs its digest once
    size_t reads = 0;
    // Each search starts one character past the last hit, so the loop ends when no further digest
    // line is found.
    for (size_t at = log.find("readStlFile _sha1 = "); at != std::string::npos; at = log.find("readStlFile _sha1 = ", at + 1))
        ++reads;
    EXPECT_EQ(reads, 1u);
    EXPECT_NE(log.find("Model already exists at index0"), std::string::npos);

    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    const ProjectMeshEntry& entry = viewer->meshList.entries[0];
    EXPECT_EQ(entry.instances.size(), 3u);
    EXPECT_EQ(entry.supports.size(), 3u);
    EXPECT_EQ(entry.fileSize, 84 + 12 * 50);
    EXPECT_EQ(entry.sha1, upper(digest(cube)));
    // the viewer's tree: a mesh item per instance
    QTreeWidget* tree = viewer->ui->treeWidget;
    // This tree repeats the file for each instance, with one child each; the dialogs' trees below
    // group the three under a single file item.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem* mesh = tree->topLevelItem(i);
        EXPECT_EQ(mesh->type(), 1);
        EXPECT_EQ(mesh->text(0), QString::fromStdString(cube));
        ASSERT_EQ(mesh->childCount(), 1);
        EXPECT_EQ(mesh->child(0)->type(), 2);
        EXPECT_EQ(mesh->child(0)->text(0), "New instance");
    }
    // the slicer dialogs' trees: the file's one mesh item holds the three instances
    for (QTreeWidget* dialogTree :
         {viewer->quickSliceDialog->cfgTreeMeshes, viewer->sliceDialog->form.ui.cfgTreeMeshes}) {
        ASSERT_EQ(dialogTree->topLevelItemCount(), 1);
        QTreeWidgetItem* mesh = dialogTree->topLevelItem(0);
        EXPECT_EQ(mesh->type(), 1);
        EXPECT_EQ(mesh->text(0), QString::fromStdString(cube));
        ASSERT_EQ(mesh->childCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(mesh->child(i)->type(), 2);
            EXPECT_EQ(mesh->child(i)->text(0), "New instance");
        }
    }
    EXPECT_EQ(viewer->quickSliceDialog->meshItems.at(entry.mesh), viewer->quickSliceDialog->cfgTreeMeshes->topLevelItem(0));
    EXPECT_EQ(viewer->sliceDialog->meshItems.at(entry.mesh),
              viewer->sliceDialog->form.ui.cfgTreeMeshes->topLevelItem(0));
    for (size_t i = 0; i < 3; ++i) {
        Ogre::ManualObject* object = entry.instances[i];
        // Object names count from 1 while the lists count from 0: instance 0 is "stlDebug1", and
        // its node is "stlDebug1_".
        EXPECT_EQ(object->getName(), "stlDebug" + std::to_string(i + 1));
        EXPECT_EQ(object->getParentSceneNode()->getName(), "stlDebug" + std::to_string(i + 1) + "_");
        // Checks this map and the reverse one on the next line together, since a click in the tree
        // and a click in the scene need opposite directions.
        EXPECT_EQ(viewer->objectTreeItems[object], viewer->ui->treeWidget->topLevelItem(int(i))->child(0));
        EXPECT_EQ(viewer->treeItemObjects[viewer->objectTreeItems[object]], object);
        EXPECT_EQ(viewer->quickSliceDialog->objectItems[object],
                  viewer->quickSliceDialog->cfgTreeMeshes->topLevelItem(0)->child(int(i)));
        EXPECT_EQ(viewer->quickSliceDialog->itemObjects[viewer->quickSliceDialog->objectItems[object]], object);
        // The support state knows its instance by its place in the list, so both lists have to
        // keep the same order.
        EXPECT_EQ(entry.supports[i]->instanceIndex, i);
        // the normals object waits, unattached, under the instance's node
        Ogre::ManualObject* normals = viewer->cameraDialog->faceNormals.at(object->getParentSceneNode());
        EXPECT_EQ(normals->getName(), object->getName() + "_QUINTREL3D_Normals");
        EXPECT_FALSE(normals->isAttached());
        // A flag other than 1, so the normals are not counted among the plate's instances.
        EXPECT_EQ(normals->getQueryFlags(), 0x10u);
    }
    EXPECT_TRUE(answerer.boxes.empty());
}

// The last extension decides: "CUBE.StL" is read, while "cube.stl.bak" leaves a line in the log
// and nothing else, even though its content is a good STL.
TEST_F(ImportTest, ExtensionsIgnoreCaseAndAnythingElseIsSkippedWithoutADialog)
{
    writeCubeStl(env.work + "/CUBE.StL", 5.0f);
    writeCubeStl(env.work + "/cube.stl.bak", 5.0f);
    captureLog();
    import({file("CUBE.StL"), file("cube.stl.bak")});
    const std::string log = capturedLog();
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    EXPECT_EQ(viewer->meshList.entries[0].name, env.work + "/CUBE.StL");
    EXPECT_NE(log.find("importFilesUnsupported filename = " + env.work + "/cube.stl.bak"), std::string::npos);
    EXPECT_EQ(instanceCount(viewer), 1u);
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(ImportTest, EveryKindIsReadWithTheDigestCaseOfItsReader)
{
    writeAsciiCubeStl(env.work + "/ascii.stl", 10.0f);
    writeText(env.work + "/quad.obj", "v 0 0 0\nv 20 0 0\nv 20 20 0\nv 0 20 0\nf 1 2 3 4\n");
    writeGltfSquare(env.work + "/square.gltf", false);
    writeGltfSquare(env.work + "/square.glb", true);
    // What a file should give: its triangles after reading, and whether its reader writes the
    // digest in upper case.
    struct Case {
        const char* name;
        size_t triangles;
        bool upperCase;
    };
    // The OBJ face has four corners and is split into two triangles; both STL cubes have two for
    // each of six sides.
    const Case cases[] = {{"cube.stl", 12, true}, {"ascii.stl", 12, true}, {"quad.obj", 2, false},
                          {"square.gltf", 2, false}, {"square.glb", 2, false}};
    QStringList names;
    for (const Case& c : cases)
        names << file(c.name);
    import(names);
    // Entries are expected in the order of the names, so the same index serves both lists below.
    ASSERT_EQ(viewer->meshList.entries.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ProjectMeshEntry& entry = viewer->meshList.entries[i];
        const std::string expected = digest(env.work + "/" + cases[i].name);
        EXPECT_EQ(entry.mesh->triangles.size(), cases[i].triangles) << cases[i].name;
        EXPECT_EQ(entry.sha1, cases[i].upperCase ? upper(expected) : expected) << cases[i].name;
        EXPECT_EQ(entry.instances.size(), 1u) << cases[i].name;
    }
    // nothing overlaps after the arrangement
    const std::vector<Ogre::ManualObject*> placed = instanceObjects(viewer);
    // Compares each pair once, which makes 10 checks for the five instances. Passing true has Ogre
    // work out the box from the node's present transform.
    for (size_t a = 0; a < placed.size(); ++a)
        for (size_t b = a + 1; b < placed.size(); ++b)
            EXPECT_FALSE(placed[a]->getWorldBoundingBox(true).intersects(placed[b]->getWorldBoundingBox(true)))
                << a << " " << b;
    const QImage frame = grabViewer(viewer, "import_three_kinds");
    EXPECT_FALSE(isUniform(frame));
}

TEST_F(ImportTest, ImportCentresKeepsTheBoxAndPlacesOnTheBedWithoutOverlap)
{
    import({QString::fromStdString(cube), QString::fromStdString(cube)});
    const ProjectMeshEntry& entry = viewer->meshList.entries.at(0);
    ASSERT_NE(entry.mesh->originalBox, nullptr);
    // Mesh coordinates are in micrometres: the 10 mm cube runs from 0 to 10000 as read and from
    // -5000 to 5000 once centred. The box as read is kept beside the new one.
    EXPECT_DOUBLE_EQ(entry.mesh->originalBox->xMin, 0.0);
    EXPECT_DOUBLE_EQ(entry.mesh->originalBox->xMax, 10000.0);
    EXPECT_DOUBLE_EQ(entry.mesh->box.xMin, -5000.0);
    EXPECT_DOUBLE_EQ(entry.mesh->box.zMax, 5000.0);
    // scene units: the 10 mm cube is 100 units; the first stands centred with its bottom on
    // the bed, the second beside it in the bed's free room
    const Ogre::AxisAlignedBox first = entry.instances[0]->getWorldBoundingBox(true);
    const Ogre::AxisAlignedBox second = entry.instances[1]->getWorldBoundingBox(true);
    // The box's middle is at the origin in x and y, but its lowest point is at zero in z, so the
    // cube stands on the bed and isn't cut by it.
    EXPECT_NEAR(first.getCenter().x, 0.0f, 1e-3);
    EXPECT_NEAR(first.getCenter().y, 0.0f, 1e-3);
    EXPECT_NEAR(first.getMinimum().z, 0.0f, 1e-3);
    EXPECT_NEAR(second.getMinimum().z, 0.0f, 1e-3);
    EXPECT_GT(second.getMinimum().x, first.getMaximum().x);
    // beside the first in free room, 10 mm apart as copies stand: 5 + 10 + 5 mm from the middle
    EXPECT_NEAR(second.getCenter().x, 200.0f, 1e-3);
    // the support state took the arranged transform as its reference
    EXPECT_FLOAT_EQ(entry.supports[1]->referencePosition[0], entry.instances[1]->getParentSceneNode()->getPosition().x);
    // every name joined the recent files
    EXPECT_EQ(QSettings().value("recentImportFilesList").toStringList(), QStringList(QString::fromStdString(cube)));
}

// Broken and hostile files, each imported twice as the window imports: the repair dialog
// names the reader's reason in the row's Error cell and never calls the row ready, and the
// plate keeps no entry, instance or tree item for the file. FIFOs and devices never block.
TEST_F(ImportTest, HostileFilesAreRefusedWithTheirReasonAndLeaveNoEntry)
{
    const std::string folder = env.work + "/model";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::string outside = env.work + "/outside.bin";  // a good buffer, outside the folder
    writeText(outside, hostile::trianglePositions());
    // A buffer that a model in this folder can name. Nothing ever writes to it, so a blocking read
    // would hang the import.
    ASSERT_EQ(mkfifo((folder + "/fifo-buffer.bin").c_str(), 0600), 0);

    // One line of the repair table, copied while the dialog is open so that it can be checked
    // after the import has returned.
    struct Row {
        QString error;
        bool green = false;
    };
    std::vector<Row> rows;
    otherModal = [&](QWidget* modal) {
        auto* dialog = qobject_cast<ImportFileErrorDialog*>(modal);
        if (dialog == nullptr)
            return false;
        QTableWidget* table = dialog->ui->tableWidget;
        for (int row = 0; row < table->rowCount(); ++row)
            rows.push_back({table->item(row, 1)->text(), table->item(row, 0)->background().color() == Qt::green});
        // Closes the dialog as "Import None" does, so what is checked afterwards is the plate
        // after a refused import.
        dialog->reject();
        return true;
    };
    for (const hostile::MeshFile& c : hostile::meshFiles(outside)) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        if (c.fifo)
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else
            writeText(path, c.bytes);
        // Extends the file to a large size without writing the data; the added part reads as
        // zeros.
        if (c.sparseSize != 0) {
            ASSERT_EQ(truncate(path.c_str(), off_t(c.sparseSize)), 0);
        }
        // The second attempt would behave differently if the first had left an entry, since a name
        // already in the list is not read again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            rows.clear();
            answerer.boxes.clear();
            import({QString::fromStdString(path)});
            // Exactly one row also means that the dialog came up once and that the record was
            // cleared for this attempt.
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_TRUE(rows[0].error.startsWith("Refused: ")) << rows[0].error.toStdString();
            EXPECT_TRUE(rows[0].error.contains(QString::fromStdString(c.reason))) << rows[0].error.toStdString();
            // An embedded buffer is a data URI with this word in it, so its presence would mean
            // that file content had got into the message.
            EXPECT_FALSE(rows[0].error.contains("base64")) << rows[0].error.toStdString();
            EXPECT_FALSE(rows[0].green);
            EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
            EXPECT_TRUE(viewer->meshList.entries.empty());
            EXPECT_EQ(instanceCount(viewer), 0u);
            EXPECT_EQ(viewer->ui->treeWidget->topLevelItemCount(), 0);
        }
    }
}

TEST_F(ImportTest, FileDialogCancelledOrAnsweredForBothImports)
{
    // cancelled: nothing changes, no recent file
    viewer->onImport();
    // No handler is set yet, so the hook declines the file dialog and the import gets no names.
    EXPECT_TRUE(viewer->meshList.entries.empty());
    EXPECT_TRUE(QSettings().value("recentImportFilesList").toStringList().isEmpty());

    writeCubeStl(env.work + "/other.stl", 4.0f);
    QString caption;
    otherModal = [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr)
            return false;
        caption = dialog->windowTitle();
        dialog->setDirectory(QString::fromStdString(env.work));
        // Several names go into the edit in quotes, separated by spaces. They are bare names,
        // which is why the directory is set first.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"cube.stl\" \"other.stl\"");
        QMetaObject::invokeMethod(dialog, "accept");
        return true;
    };
    // Answers the question about a group, which comes when more than one instance is new.
    answerer.answers = {QMessageBox::No};
    viewer->onImportKeepOrigin();
    EXPECT_EQ(caption, "Import files (keep origin)");
    ASSERT_EQ(viewer->meshList.entries.size(), 2u);
    for (const ProjectMeshEntry& entry : viewer->meshList.entries) {
        // Nothing was moved, so there is no earlier box to keep: the mesh stays in the file's
        // coordinates and its node at the origin.
        EXPECT_EQ(entry.mesh->originalBox, nullptr);
        EXPECT_DOUBLE_EQ(entry.mesh->box.xMin, 0.0);  // file coordinates kept
        EXPECT_EQ(entry.instances[0]->getParentSceneNode()->getPosition(), Ogre::Vector3::ZERO);
    }
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Import Models (keep origin)");
    EXPECT_EQ(answerer.boxes[0].text, "Do you want to create a group on top of imported models ?");

    // one new instance asks nothing
    answerer.boxes.clear();
    // Replaces the handler for both imports that follow; this time a single name is typed, without
    // quotes.
    otherModal = [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr)
            return false;
        caption = dialog->windowTitle();
        dialog->setDirectory(QString::fromStdString(env.work));
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("other.stl");
        QMetaObject::invokeMethod(dialog, "accept");
        return true;
    };
    viewer->onImportKeepOrigin();
    // The name is in the list already, so this adds a third instance to the two entries. The
    // import below, with the same handler, makes it four.
    EXPECT_EQ(instanceCount(viewer), 3u);
    EXPECT_TRUE(answerer.boxes.empty());
    viewer->onImport();
    EXPECT_EQ(caption, "Import files");
    EXPECT_EQ(instanceCount(viewer), 4u);
}

TEST_F(ImportTest, FailuresGoToTheRepairDialogOncePerOccurrence)
{
    // A value no table can have, to tell a dialog that didn't open from one without rows.
    int rows = -1;
    otherModal = [&](QWidget* modal) {
        auto* dialog = qobject_cast<ImportFileErrorDialog*>(modal);
        if (dialog == nullptr)
            return false;
        rows = dialog->ui->tableWidget->rowCount();
        dialog->reject();
        return true;
    };
    const QString missing = file("missing.stl");
    import({QString::fromStdString(cube), missing, missing, missing});
    // The same missing name given three times makes three rows, one for each instance that was
    // wanted.
    EXPECT_EQ(rows, 3);
    // dismissed ("Import None"): the good file is not left behind without an instance
    EXPECT_TRUE(viewer->meshList.entries.empty());
    EXPECT_EQ(viewer->ui->treeWidget->topLevelItemCount(), 0);
    // none left on the plate, none joins the recent files
    EXPECT_TRUE(QSettings().value("recentImportFilesList").toStringList().isEmpty());

    // so importing it again reads it and places it
    captureLog();
    import({QString::fromStdString(cube)});
    const std::string log = capturedLog();
    // The digest line appears when the file is read, so it shows that the dismissed import left no
    // entry to be reused.
    EXPECT_NE(log.find("readStlFile _sha1"), std::string::npos);
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    EXPECT_EQ(viewer->meshList.entries[0].instances.size(), 1u);
}

// Three imports share one handler, and the variables it reads by reference decide what each repair
// does: a good repair, one whose digest still differs, and one that names another missing file.
TEST_F(ImportTest, RepairedNamesAreReadAndPlacedInTheSameImport)
{
    writeCubeStl(env.work + "/moved.stl", 10.0f);
    const QString missing = file("missing.stl");
    QString repairTo = file("moved.stl");
    QString typedSha1;  // typed into every row's Sha1 cell after the repair, when set
    std::vector<ModalAnswerer::Box> repairBoxes;
    bool repairing = false;
    otherModal = [&](QWidget* modal) {
        auto* dialog = qobject_cast<ImportFileErrorDialog*>(modal);
        if (dialog == nullptr)
            return false;
        // every row to the new file, its present content accepted, outside this poll so
        // that the dialog's own boxes are answered too
        if (repairing)
            return true;
        // Set until the queued repair has run, so that further calls made for the same dialog
        // don't start another.
        repairing = true;
        // The pointer is captured by value because it is a local of the handler, which has
        // returned when the timer fires. The variables taken by reference belong to the test and
        // are still there.
        QTimer::singleShot(0, dialog, [&, dialog] {
            // Marks where the repair's own boxes begin. They are moved to `repairBoxes` and cut
            // from the record, so what remains in it comes from the import itself.
            const size_t before = answerer.boxes.size();
            for (ImportFailure& row : dialog->errorRows)
                row.entry.name = repairTo.toStdString();
            dialog->onUpdateChecksum();
            repairBoxes.assign(answerer.boxes.begin() + long(before), answerer.boxes.end());
            answerer.boxes.resize(before);
            // Column 2 is the Sha1 cell. The loop doesn't run at all while `typedSha1` is empty.
            for (int row = 0; row < dialog->ui->tableWidget->rowCount() && !typedSha1.isEmpty(); ++row)
                dialog->ui->tableWidget->item(row, 2)->setText(typedSha1);
            dialog->accept();
            repairing = false;
        });
        return true;
    };
    importDirect({missing, missing});
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    EXPECT_EQ(viewer->meshList.entries[0].name, env.work + "/moved.stl");
    EXPECT_EQ(viewer->meshList.entries[0].instances.size(), 2u);
    EXPECT_EQ(objects.size(), 2u);
    ASSERT_EQ(fileFixes.size(), 2u);
    // The first number is the place in the imported list, so the two occurrences get a fix each,
    // with the same new name.
    EXPECT_EQ(fileFixes[0], std::make_pair(0u, repairTo));
    EXPECT_EQ(fileFixes[1], std::make_pair(1u, repairTo));
    EXPECT_TRUE(answerer.boxes.empty());
    ASSERT_EQ(repairBoxes.size(), 1u);
    EXPECT_EQ(repairBoxes[0].text, "No error, ready to load.");

    // a repaired file that still does not match what is expected gets no instance
    viewer->clearBed();
    // The name fixes are emptied but the digest fixes are not, which matters for the count further
    // down.
    fileFixes.clear();
    typedSha1 = "0000";
    // Digest "0000" is expected and doesn't match the cube's. Typing the same text into the cell
    // must not make it pass: the file itself is what counts.
    importDirect({missing}, {"0000"}, {});
    EXPECT_TRUE(viewer->meshList.entries.empty());
    EXPECT_TRUE(objects.empty());
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Import STL");
    EXPECT_EQ(answerer.boxes[0].text, "Errors are still present");
    // Two from the first import and one from this one, so place 2 is the new fix.
    ASSERT_EQ(sha1Fixes.size(), 3u);
    EXPECT_EQ(sha1Fixes[2].second, "0000");  // the dialog keeps the expected digest

    // a row naming no file: OK leaves it out, as its button says, and places nothing
    answerer.boxes.clear();
    typedSha1.clear();
    repairTo = file("still-missing.stl");
    importDirect({missing});
    EXPECT_TRUE(objects.empty());
    EXPECT_TRUE(viewer->meshList.entries.empty());
    // Unlike the digest that doesn't match, a row left out on OK brings no "Errors are still
    // present" box.
    EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
}

// Passes expectations along with the name. An empty list means no check, so each of the two
// failing cases differs in one point alone.
TEST_F(ImportTest, ExpectedDigestAndSizeDecideTheRead)
{
    const std::string sha1 = upper(digest(cube));
    struct Case {
        const char* what;
        QStringList sha1s;
        std::vector<qulonglong> sizes;
        bool placed;
    };
    // Digests are compared letter by letter, and the STL reader gives upper case, so the
    // lower-case form is refused. Size 683 is one byte short of the file's 684.
    const Case cases[] = {
        {"both match", {QString::fromStdString(sha1)}, {684}, true},
        {"digest differs in case only", {QString::fromStdString(digest(cube))}, {}, false},
        {"size differs", {}, {683}, false},
    };
    for (const Case& c : cases) {
        // Takes the cube off the plate, as a name still in the list would not be read again.
        viewer->clearBed();
        importDirect({QString::fromStdString(cube)}, c.sha1s, c.sizes);
        EXPECT_EQ(objects.size(), c.placed ? 1u : 0u) << c.what;
    }
}

TEST_F(ImportTest, ClearBedTakesEveryInstanceOffThePlate)
{
    viewer->clearBed();  // empty plate: nothing to do
    import({QString::fromStdString(cube), QString::fromStdString(cube)});
    // Points the selection at a node that is about to be destroyed, to check that it is reset and
    // not left dangling.
    viewer->selectedNode = viewer->meshList.entries[0].instances[0]->getParentSceneNode();
    viewer->clearBed();
    EXPECT_TRUE(viewer->meshList.entries.empty());
    EXPECT_TRUE(instanceObjects(viewer).empty());
    EXPECT_EQ(viewer->selectedNode, nullptr);
    EXPECT_TRUE(viewer->selectionList.empty());
    // These maps are keyed by or hold pointers to the removed objects and items, so any entry left
    // would point to something gone.
    EXPECT_TRUE(viewer->objectTreeItems.empty());
    EXPECT_TRUE(viewer->treeItemObjects.empty());
    EXPECT_TRUE(viewer->objectMaterials.empty());
    EXPECT_TRUE(viewer->cameraDialog->faceNormals.empty());
    // Ogre refuses a second object or node of the same name, so the names must be gone from the
    // scene manager too.
    EXPECT_FALSE(viewer->sceneManager->hasManualObject("stlDebug1_QUINTREL3D_Normals"));
    EXPECT_FALSE(viewer->sceneManager->hasSceneNode("stlDebug1_"));
    EXPECT_EQ(viewer->ui->treeWidget->topLevelItemCount(), 0);
    EXPECT_EQ(viewer->quickSliceDialog->cfgTreeMeshes->topLevelItemCount(), 0);
    EXPECT_TRUE(viewer->sliceDialog->itemInstances.empty());
    // the bed and its own objects stay; names are never reused
    EXPECT_TRUE(viewer->sceneManager->hasManualObject("circle"));
    import({QString::fromStdString(cube)});
    // The two cubes before used 1 and 2, and clearing the bed doesn't set the count back.
    EXPECT_EQ(viewer->meshList.entries[0].instances[0]->getName(), "stlDebug3");
}
