// The mesh properties window on the plate: figures after "Check All", part highlights,
// exports of the highlighted parts, and what deleting an instance leaves of them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <Ogre.h>

#include <QDialogButtonBox>
#include <QMetaMethod>
#include <QProgressDialog>
#include <QSignalSpy>

#include "geometry/IndexModel.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "viewer/ImportFileErrorDialog.h"
#include "viewer/tools/MeshPropertiesDialog.h"
#include "ui_meshProperties.h"

namespace {

// Reads the facet count of a binary STL, the four bytes after the 80-byte header, in the machine's
// own byte order. A file that cannot be opened or ends within the header gives 0, because the
// second read then stores nothing.
uint32_t stlCount(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char header[80];
    in.read(header, 80);
    uint32_t count = 0;
    in.read(reinterpret_cast<char*>(&count), 4);
    return count;
}

class MeshPropertiesTest : public CubeWindowTest {
protected:
    MeshPropertiesTest() : CubeWindowTest("mesh-properties") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        // The qobject_cast gives null for other widget types, so the predicate accepts progress
        // dialogs and no other modal widget.
        answerer.otherModal = [](QWidget* modal) { return qobject_cast<QProgressDialog*>(modal) != nullptr; };
        // two separate cubes, the second with one facet missing: 2 parts, holes
        std::vector<StlTriangle> facets = boxTriangles({0, 0, 0, 10, 10, 10});
        std::vector<StlTriangle> second = boxTriangles({20, 0, 0, 30, 10, 10});
        // Dropping one of the 12 facets leaves 11 and opens the surface, yet all 8 corners are
        // still used by the remaining ones. The file therefore holds 23 facets on 16 distinct
        // corners.
        second.pop_back();
        facets.insert(facets.end(), second.begin(), second.end());
        twoCubes = env.work + "/two-cubes.stl";
        writeTrianglesStl(twoCubes, facets, "");
    }

    std::vector<Ogre::SceneNode*> import(const QStringList& files) { return importOntoPlate(viewer, files); }
    // Looked up through the viewer on each call; the fixture does not own the dialog.
    MeshPropertiesDialog* dialog() { return viewer->meshPropertiesDialog; }
    Ui::meshProperties* form() { return dialog()->ui; }
    // Sets the node without emitting selectedSceneNodeChanged, so the dialog has to be refreshed
    // by hand. The test of that signal assigns selectedNode itself instead of calling this.
    void select(Ogre::SceneNode* node)
    {
        viewer->selectedNode = node;
        dialog()->updateGUI();
    }
    // The pointer is good only until the next checkAll, which fills the list with new items, so
    // the tests fetch it again by row.
    QListWidgetItem* part(int row) { return form()->listMeshes->item(row); }
    // Calls the slot directly with the row's item. No mouse event is sent, so Qt does not change
    // the item's selected state; a test that needs that state sets it itself.
    void click(int row) { dialog()->updateSelectedMeshes(part(row)); }
    // Asks the scene and not the dialog's own map, so a highlight object left behind is found even
    // when the dialog has forgotten it. rfind with position 0 matches only names that begin with
    // the prefix.
    std::vector<std::string> highlightNames()
    {
        std::vector<std::string> names;
        for (const auto& entry : viewer->sceneManager->getMovableObjects("ManualObject"))
            if (entry.first.rfind("highlightMeshAtIndex_", 0) == 0)
                names.push_back(entry.first);
        return names;
    }
    std::string twoCubes;
    // Lives as long as the test, so boxes pile up over several calls; a test that counts later
    // ones clears the list first.
    ModalAnswerer answerer;
};

TEST_F(MeshPropertiesTest, FiguresComeWithCheckAllAndFollowTheScale)
{
    const std::vector<Ogre::SceneNode*> nodes = import({QString::fromStdString(twoCubes)});
    ASSERT_EQ(nodes.size(), 1u);
    select(nodes[0]);
    // Selecting a mesh computes nothing by itself: the fields stay blank until checkAll runs.
    for (QLineEdit* field : {form()->faces, form()->vertices, form()->meshes, form()->volume, form()->area})
        EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(form()->listMeshes->count(), 0);

    dialog()->checkAll();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Mesh Properties");
    EXPECT_EQ(answerer.boxes[0].text, "Check finished");
    // 12 facets of the whole cube and 11 of the open one.
    EXPECT_EQ(form()->faces->text(), "23");
    // The 69 facet corners are merged where they coincide, which leaves 8 for each cube.
    EXPECT_EQ(form()->vertices->text(), "16");
    EXPECT_EQ(form()->meshes->text(), "2");
    EXPECT_TRUE(form()->hasHoles->isChecked());
    ASSERT_EQ(form()->listMeshes->count(), 2);
    // Parts are labelled with their row, counted from 0.
    EXPECT_EQ(part(0)->text(), "0");
    EXPECT_EQ(part(1)->text(), "1");
    // These values serve as the base for the comparison after scaling, so here they only have to
    // be positive.
    const double volume = form()->volume->text().toDouble();
    const double area = form()->area->text().toDouble();
    EXPECT_GT(volume, 0.0);
    EXPECT_GT(area, 0.0);

    // Doubling all three axes multiplies the volume by 2 x 2 x 2 = 8 and the area by 2 x 2 = 4.
    // The figures have to be computed again for the node's new scale, hence the second checkAll.
    nodes[0]->setScale(2, 2, 2);
    dialog()->checkAll();
    EXPECT_NEAR(form()->volume->text().toDouble(), 8.0 * volume, 1e-3 * volume);
    EXPECT_NEAR(form()->area->text().toDouble(), 4.0 * area, 1e-3 * area);
}

TEST_F(MeshPropertiesTest, APartClickedTwiceIsHighlightedThenGone)
{
    const std::vector<Ogre::SceneNode*> nodes = import({QString::fromStdString(twoCubes)});
    ASSERT_EQ(nodes.size(), 1u);
    select(nodes[0]);
    dialog()->checkAll();
    // Row 1 is the cube with 11 facets, which the vertex count further down depends on.
    click(1);
    // The last number of the name is the part's row, and the first one tells the meshes apart, as
    // the test with two files shows.
    ASSERT_EQ(highlightNames(), std::vector<std::string>{"highlightMeshAtIndex_0_0_1"});
    Ogre::ManualObject* red = viewer->sceneManager->getManualObject("highlightMeshAtIndex_0_0_1");
    EXPECT_EQ(red->getRenderQueueGroup(), 102);
    EXPECT_EQ(red->getQueryFlags(), 16u);
    EXPECT_EQ(red->getSection(0)->getMaterialName(), "Voxel/Default");
    EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists("Voxel/Default"));
    // The highlight repeats three corners for each facet instead of sharing them: 33 vertices, not
    // 8.
    EXPECT_EQ(red->getSection(0)->getRenderOperation()->vertexData->vertexCount, 11u * 3u);
    // The highlight hangs on a node of its own, which has to take over the instance's position to
    // cover the part.
    EXPECT_EQ(red->getParentSceneNode()->getPosition(), nodes[0]->getPosition());
    // The same click takes the highlight away again, and its scene node must go with the object or
    // the name would stay taken.
    click(1);
    EXPECT_TRUE(highlightNames().empty());
    EXPECT_FALSE(viewer->sceneManager->hasSceneNode("highlightMeshAtIndex_0_0_1"));
}

TEST_F(MeshPropertiesTest, TheSelectionSignalRefreshesAndAMaterialGoesToTheSelectedHighlightsOnly)
{
    const std::vector<Ogre::SceneNode*> nodes = import({QString::fromStdString(twoCubes)});
    select(nodes.at(0));
    dialog()->checkAll();
    // Changed without updateGUI, so only the signal can bring the form up to date.
    viewer->selectedNode = nullptr;
    emit viewer->selectedSceneNodeChanged();
    EXPECT_TRUE(form()->faces->text().isEmpty());
    viewer->selectedNode = nodes[0];
    emit viewer->selectedSceneNodeChanged();
    // The figures return without another checkAll, so deselecting a mesh must not throw away its
    // results.
    EXPECT_EQ(form()->faces->text(), "23");

    // value(0) yields null for an empty result, which the ASSERT can report, where at(0) would be
    // an error in itself.
    QListWidgetItem* material = form()->listMaterials->findItems("KV/Metal1", Qt::MatchExactly).value(0);
    ASSERT_NE(material, nullptr);
    dialog()->onChangeMaterial(material);  // nothing highlighted: nothing changes
    click(0);
    click(1);
    // Both parts are highlighted but only row 0 is selected in the list, so the material may reach
    // just one of the two.
    part(0)->setSelected(true);
    part(1)->setSelected(false);
    dialog()->onChangeMaterial(material);
    Ogre::SceneManager* scene = viewer->sceneManager;
    EXPECT_EQ(scene->getManualObject("highlightMeshAtIndex_0_0_0")->getSection(0)->getMaterialName(), "KV/Metal1");
    EXPECT_EQ(scene->getManualObject("highlightMeshAtIndex_0_0_1")->getSection(0)->getMaterialName(), "Voxel/Default");
    // A null item has to be accepted without effect.
    dialog()->onChangeMaterial(nullptr);

    // Close clears every highlight
    dialog()->reject();
    EXPECT_TRUE(highlightNames().empty());
    // The map must be emptied together with the scene, or it would go on naming destroyed objects.
    EXPECT_TRUE(dialog()->highlightOf.empty());
}

// highlightOf is keyed by list item, and checkAll replaces the items while the highlight object
// stays in the scene. The next click on the same row has to move the entry to the new item.
TEST_F(MeshPropertiesTest, AHighlightFromBeforeCheckAllIsTakenOverByItsNewItem)
{
    const std::vector<Ogre::SceneNode*> nodes = import({QString::fromStdString(twoCubes)});
    select(nodes.at(0));
    dialog()->checkAll();
    click(1);
    dialog()->checkAll();  // new part items
    // Creating a second object under the existing name would make Ogre throw, so the click must
    // find the old highlight and adopt it.
    EXPECT_NO_THROW(click(1));
    EXPECT_EQ(highlightNames().size(), 1u);
    EXPECT_EQ(dialog()->highlightOf.size(), 1u);
    // part(1) is fetched after the second checkAll, so this proves that the key is the new item
    // and not the old pointer.
    EXPECT_EQ(dialog()->highlightOf.count(part(1)), 1u);
    click(1);  // and it goes with that item
    EXPECT_TRUE(highlightNames().empty());
}

TEST_F(MeshPropertiesTest, ExportsWriteTheHighlightedPartsOfEveryInstance)
{
    const QString file = QString::fromStdString(twoCubes);
    // The same file given twice yields two instances, and each can carry highlights of its own.
    const std::vector<Ogre::SceneNode*> nodes = import({file, file});
    ASSERT_EQ(nodes.size(), 2u);
    select(nodes[0]);
    dialog()->checkAll();
    const std::string none = env.work + "/none.stl";
    // Nothing to export counts as success for both formats, but they differ in what they leave:
    // STL writes no file, OBJ writes one with zero counts.
    EXPECT_TRUE(dialog()->exportSTL(QString::fromStdString(none)));
    EXPECT_FALSE(std::filesystem::exists(none));  // nothing highlighted: no file
    const std::string emptyObj = env.work + "/none.obj";
    EXPECT_TRUE(dialog()->exportOBJAll(QString::fromStdString(emptyObj)));
    {
        std::ifstream in(emptyObj);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("#Vertices = 0\n#Faces = 0\n"), std::string::npos);
        // The newline in the pattern limits the search to lines that begin with a v or f record,
        // so header text cannot match.
        EXPECT_EQ(text.str().find("\nv "), std::string::npos);
        EXPECT_EQ(text.str().find("\nf "), std::string::npos);
    }

    click(0);
    select(nodes[1]);
    // Row 0 is the whole cube on both instances, so the export holds 2 x 12 = 24 facets although
    // only the second node is selected.
    click(0);
    const std::string stl = env.work + "/parts.stl";
    EXPECT_TRUE(dialog()->exportSTL(QString::fromStdString(stl)));
    EXPECT_EQ(stlCount(stl), 24u);
    // 80 bytes of header, 4 of count and 50 for each facet make 84 + 1200 = 1284 bytes.
    EXPECT_EQ(std::filesystem::file_size(stl), 84u + 50u * 24u);
}

TEST_F(MeshPropertiesTest, AnObjOfOnePartAtTheOriginIsInMillimetresAndNumberedFromOne)
{
    const std::vector<Ogre::SceneNode*> nodes = import({QString::fromStdString(twoCubes)});
    nodes.at(0)->setPosition(Ogre::Vector3::ZERO);
    select(nodes[0]);
    dialog()->checkAll();
    click(0);
    const std::string obj = env.work + "/part.obj";
    ASSERT_TRUE(dialog()->exportOBJAll(QString::fromStdString(obj)));
    std::ifstream in(obj);
    std::string line;
    // The start values make gaps show: a count that is not in the file stays at -1, and the first
    // index read replaces both 1 << 30 and 0.
    int vertices = -1, faces = -1, vLines = 0, fLines = 0, lowest = 1 << 30, highest = 0;
    float xMin = 1e9f, xMax = -1e9f;
    while (std::getline(in, line)) {
        // The offsets are the lengths of the prefixes, 12 characters for the vertices and 9 for
        // the faces, so stoi starts at the number.
        if (line.rfind("#Vertices = ", 0) == 0)
            vertices = std::stoi(line.substr(12));
        else if (line.rfind("#Faces = ", 0) == 0)
            faces = std::stoi(line.substr(9));
        else if (line.rfind("v ", 0) == 0) {
            ++vLines;
            std::istringstream v(line.substr(2));
            // X alone is enough to measure the size, since part 0 spans 0 to 10 mm along it.
            float x = 0;
            v >> x;
            xMin = std::min(xMin, x);
            xMax = std::max(xMax, x);
        } else if (line.rfind("f ", 0) == 0) {
            ++fLines;
            std::istringstream f(line.substr(2));
            // Expects three plain numbers. In a form such as 1/1/1 the slash would stop the
            // extraction after the first index, and n is used only when it was read.
            for (int k = 0, n = 0; k < 3 && (f >> n); ++k) {
                lowest = std::min(lowest, n);
                highest = std::max(highest, n);
            }
        }
    }
    EXPECT_EQ(vertices, 8);
    EXPECT_EQ(faces, 12);
    // The counts announced in the header must agree with the lines that follow.
    EXPECT_EQ(vLines, vertices);
    EXPECT_EQ(fLines, faces);
    // OBJ numbers vertices from 1, so 8 vertices give indices 1 to 8; a 0 would mean that indices
    // were written as they are held in memory.
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, 8);
    // At 10 scene units per millimetre, an export without conversion would measure 100 here.
    EXPECT_NEAR(xMax - xMin, 10.0f, 1e-3f);  // the 10 mm cube, in millimetres
}

TEST_F(MeshPropertiesTest, ADeletedInstanceTakesItsHighlightsAndAnExportWritesTheOtherMesh)
{
    const std::vector<Ogre::SceneNode*> nodes = import({QString::fromStdString(twoCubes), QString::fromStdString(cube)});
    ASSERT_EQ(nodes.size(), 2u);
    select(nodes[0]);
    dialog()->checkAll();
    click(1);
    select(nodes[1]);
    // The single cube has just one part, which is row 0.
    click(0);
    ASSERT_EQ(highlightNames().size(), 2u);
    // The surviving highlight keeps the 1 in its name although its mesh is now the only one left.
    // The export must still resolve it to the cube: 12 facets, where the deleted mesh's part had
    // 11.
    viewer->onDeleteHelper(nodes[0]);
    EXPECT_EQ(highlightNames(), std::vector<std::string>{"highlightMeshAtIndex_1_0_0"});
    const std::string stl = env.work + "/after-delete.stl";
    EXPECT_TRUE(dialog()->exportSTL(QString::fromStdString(stl)));
    EXPECT_EQ(stlCount(stl), 12u);  // the cube, not a part of the deleted mesh
    // Clearing the bed has to remove the highlight of the last mesh as well, from the scene and
    // from the map.
    viewer->clearBed();
    EXPECT_TRUE(highlightNames().empty());
    EXPECT_TRUE(dialog()->highlightOf.empty());
}

TEST_F(MeshPropertiesTest, ATargetThatCannotBeWrittenIsNamedAndLeavesNoFile)
{
    const QString file = QString::fromStdString(twoCubes);
    const std::vector<Ogre::SceneNode*> nodes = import({file, file});
    select(nodes.at(0));
    dialog()->checkAll();
    // Something has to be highlighted, because an STL export with nothing to write reports success
    // without touching the target.
    click(0);
    select(nodes.at(1));
    click(1);
    // Drops the box that checkAll showed, so the count below covers the two exports alone.
    answerer.boxes.clear();
    const std::string folder = env.work + "/a-folder.stl";
    // A directory already standing under the target name cannot be opened as a file, which makes
    // both exports fail.
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(dialog()->exportSTL(QString::fromStdString(folder)));
    EXPECT_FALSE(dialog()->exportOBJAll(QString::fromStdString(folder)));
    ASSERT_EQ(answerer.boxes.size(), 2u);
    for (const ModalAnswerer::Box& box : answerer.boxes) {
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_TRUE(box.text.contains(QString::fromStdString(folder))) << box.text.toStdString();
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The failed exports must neither replace the folder nor leave a partial file inside it.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(MeshPropertiesTest, TheFormTheSignalAndSlotsInOrderAndPicturesOfBothDialogs)
{
    const QMetaObject& meta = MeshPropertiesDialog::staticMetaObject;
    // The order matters: Qt numbers the signals first and then the slots as declared. The default
    // argument of setModified adds a second entry without a parameter, so a new, removed or moved
    // slot means changing this table.
    const char* methods[] = {"modified()", "setModified(bool)", "setModified()", "checkAll()", "updateGUI()",
                             "updateSelectedMeshes(QListWidgetItem*)", "clearAll()", "clearSelection()",
                             "meshPropertiesContextMenu(QPoint)", "clearSelectedMeshes(QListWidgetItem*)",
                             "onChangeMaterial(QListWidgetItem*)", "exportCurrentSelectionSTL()",
                             "exportCurrentSelectionOBJ()", "exportCurrentSelectionOBJAll()"};
    // methodOffset skips the inherited methods, so only the dialog's own are counted.
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), int(std::size(methods)));
    for (int i = 0; i < int(std::size(methods)); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        EXPECT_EQ(method.methodSignature().toStdString(), methods[i]);
        EXPECT_EQ(method.methodType(), i == 0 ? QMetaMethod::Signal : QMetaMethod::Slot);
    }
    MeshPropertiesDialog* d = dialog();
    // qt_metacast returns null for a class name the object does not have.
    EXPECT_NE(d->qt_metacast("MeshPropertiesDialog"), nullptr);
    QSignalSpy spy(d, &MeshPropertiesDialog::modified);
    // Only a true value is announced. The two calls below each emit, which shows that the default
    // argument is true and that a repeated true is not held back.
    d->setModified(false);
    EXPECT_EQ(spy.count(), 0);
    d->setModified(true);
    d->setModified();
    EXPECT_EQ(spy.count(), 2);

    EXPECT_EQ(d->windowTitle(), "Mesh Properties");
    EXPECT_EQ(form()->tabWidget->currentIndex(), 0);
    EXPECT_EQ(form()->buttonBox->standardButtons(), QDialogButtonBox::Close);
    // With MultiSelection a click toggles one row and leaves the others, in step with the
    // highlights that clicks switch on and off.
    EXPECT_EQ(form()->listMeshes->selectionMode(), QAbstractItemView::MultiSelection);
    EXPECT_TRUE(form()->faces->isReadOnly());
    EXPECT_GT(form()->listMaterials->count(), 0);
    EXPECT_FALSE(form()->listMaterials->findItems("Voxel/Default", Qt::MatchExactly).isEmpty());

    const std::vector<Ogre::SceneNode*> nodes = import({QString::fromStdString(twoCubes)});
    select(nodes.at(0));
    dialog()->checkAll();
    d->show();
    // The picture is saved for viewing and checked only for not being uniform; no reference image
    // is compared.
    EXPECT_FALSE(isUniform(saveWindowPng(d, "mesh-properties")));
    d->hide();
    ImportFileErrorDialog repair;
    ImportFailure missing;
    missing.entry.name = env.work + "/missing.stl";
    ImportFailure present;
    // Index 1 points to the second element of the lists passed to setImportData, here
    // two-cubes.stl with its size of 1234. The other failure keeps its default index.
    present.fileIndex = 1;
    present.entry.name = twoCubes;
    present.entry.fileSize = 1234;
    // The names, checksums and sizes run in parallel, one element for each file, so they must have
    // the same length and order.
    repair.setImportData({QString::fromStdString(missing.entry.name), QString::fromStdString(twoCubes)}, {"AB", "CD"},
                         {10, 1234}, {missing, present});
    repair.show();
    EXPECT_FALSE(isUniform(saveWindowPng(&repair, "import-file-error-dialog")));
}

}  // namespace
