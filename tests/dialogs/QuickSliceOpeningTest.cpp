// Opening the quick slicer on the plate: the slicing project mirrored from the plate, the
// form filled once, per-mesh configurations through the tree's menu, and the save checks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <Ogre.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "dialogs/QuickSliceDialog.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "support/ProjectWindowTest.h"
#include "ui_quickSlice.h"

namespace {

class QuickSliceOpeningTest : public CubeWindowTest {
protected:
    QuickSliceOpeningTest() : CubeWindowTest("quickslice-opening") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        quick = viewer->quickSliceDialog;
        ASSERT_NE(quick, nullptr);
        ui = quick->globalEntry.ui;
    }
    void TearDown() override
    {
        if (quick != nullptr)
            quick->setModified(false);
    }

    void import(const std::string& path)
    {
        QStringList files{QString::fromStdString(path)};
        viewer->onImport(&files);
    }
    // The instance items of the quick tree, in tree order.
    std::vector<QTreeWidgetItem*> instanceItems() const
    {
        std::vector<QTreeWidgetItem*> items;
        for (QTreeWidgetItemIterator it(quick->cfgTreeMeshes); *it != nullptr; ++it)
            if ((*it)->type() == 2)
                items.push_back(*it);
        return items;
    }
    // The first opening on this database, which holds no profile: the profile load asks
    // for one.
    void openWithoutProfile()
    {
        ModalAnswerer answerer;
        quick->showQuickSliceDialog(false);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].text, "Please select a profile to load");
    }
    void menu(QTreeWidgetItem* item, const QString& entry)
    {
        quick->cfgTreeMeshes->setCurrentItem(item);
        popup::withMenu([&] { quick->cfgTreeMeshContextMenu(QPoint(5, 5)); },
                        [](QMenu* m) {
                            EXPECT_EQ(popup::entries(m),
                                      QStringList({"Use Current Configuration", "Edit Configuration"}));
                        },
                        entry);
        processEventsFor(50);
    }

    QuickSliceDialog* quick = nullptr;
    Ui_quickSlice* ui = nullptr;
};

TEST_F(QuickSliceOpeningTest, AnEmptyPlateShowsNothing)
{
    {
        ModalAnswerer answerer;
        quick->showQuickSliceDialog(true);
        processEventsFor(50);
        EXPECT_TRUE(answerer.boxes.empty());
    }
    EXPECT_FALSE(quick->window->isVisible());
    EXPECT_EQ(quick->slicerProject, nullptr);
    ModalAnswerer answerer;
    quick->showQuickSliceDialog(false);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "QuickSlice");
    EXPECT_EQ(answerer.boxes[0].text, "Nothing to slice, please import an object.");
    EXPECT_FALSE(quick->window->isVisible());
    EXPECT_EQ(quick->slicerProject, nullptr);
    EXPECT_EQ(quick->infillFactory, nullptr);
}

TEST_F(QuickSliceOpeningTest, TheProjectFollowsThePlateByPosition)
{
    ModalAnswerer answerer;
    import(cube);
    ui->LayerIncrement->setText("7");
    quick->showQuickSliceDialog(false);
    ASSERT_NE(quick->slicerProject, nullptr);
    ASSERT_EQ(quick->slicerProject->meshes.size(), 1u);
    EXPECT_EQ(quick->slicerProject->name, "Unamed");
    SlicerProjectMesh* first = quick->slicerProject->meshes[0];
    EXPECT_EQ(first->mesh, viewer->meshList.entries[0].mesh);
    ASSERT_EQ(first->instances.size(), 1u);
    EXPECT_EQ(first->instances[0]->owner, first);
    EXPECT_EQ(ui->LayerIncrement->text(), "0.1");  // a default configuration, filled in
    EXPECT_TRUE(quick->window->isVisible());
    EXPECT_FALSE(quick->modified);

    // a move moves the instance
    Ogre::ManualObject* object = viewer->meshList.entries[0].instances[0];
    object->getParentSceneNode()->setPosition(12.0f, 3.0f, 0.0f);
    quick->showQuickSliceDialog(false);
    EXPECT_DOUBLE_EQ(first->instances[0]->transform[3], 12.0);
    EXPECT_DOUBLE_EQ(first->instances[0]->transform[7], 3.0);

    // one more mesh: appended; an empty slot: no instance for it
    const std::string second = env.work + "/second.stl";
    writeCubeStl(second, 5.0f);
    import(second);
    viewer->meshList.entries[1].instances.insert(viewer->meshList.entries[1].instances.begin(), nullptr);
    viewer->meshList.entries[1].supports.insert(viewer->meshList.entries[1].supports.begin(), nullptr);
    quick->showQuickSliceDialog(false);
    viewer->meshList.entries[1].instances.erase(viewer->meshList.entries[1].instances.begin());
    viewer->meshList.entries[1].supports.erase(viewer->meshList.entries[1].supports.begin());
    ASSERT_EQ(quick->slicerProject->meshes.size(), 2u);
    EXPECT_EQ(quick->slicerProject->meshes[0], first);
    EXPECT_EQ(quick->slicerProject->meshes[1]->mesh, viewer->meshList.entries[1].mesh);
    EXPECT_EQ(quick->slicerProject->meshes[1]->instances.size(), 1u);

    // the first mesh replaced: its model and name follow the plate
    std::swap(viewer->meshList.entries[0].mesh, viewer->meshList.entries[1].mesh);
    quick->showQuickSliceDialog(false);
    std::swap(viewer->meshList.entries[0].mesh, viewer->meshList.entries[1].mesh);
    EXPECT_EQ(first->mesh, viewer->meshList.entries[1].mesh);
    // only the first opening asks for a profile: the database holds none
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Load Profile");
    EXPECT_EQ(answerer.boxes[0].text, "Please select a profile to load");
    quick->window->hide();
}

// A cleared plate keeps the form: what a profile load put there is not replaced by defaults.
TEST_F(QuickSliceOpeningTest, AClearedPlateKeepsTheFormsValues)
{
    ModalAnswerer answerer;
    import(cube);
    quick->showQuickSliceDialog(false);
    ui->LayerIncrement->setText("0.3");
    viewer->clearBed();
    EXPECT_EQ(quick->slicerProject, nullptr);
    import(cube);
    quick->showQuickSliceDialog(false);
    ASSERT_NE(quick->slicerProject, nullptr);
    EXPECT_EQ(ui->LayerIncrement->text(), "0.3");
    quick->window->hide();
}

TEST_F(QuickSliceOpeningTest, AnInstanceCarriesAndGivesBackItsConfiguration)
{
    import(cube);
    openWithoutProfile();
    const std::vector<QTreeWidgetItem*> items = instanceItems();
    ASSERT_EQ(items.size(), 1u);
    QTreeWidgetItem* item = items[0];
    {
        ModalAnswerer answerer;
        menu(item, "Edit Configuration");
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Edit issue");
        EXPECT_EQ(answerer.boxes[0].text, "The configuration is not set for this item, use current configuration first");
    }
    // stored in mm/s: brought back it keeps its texts and unit
    ui->SpeedUnitmms->setChecked(true);
    ui->AllPrintSpeed->setText("50");
    quick->globalEntry.profilePk = 42;
    quick->globalEntry.profileStored = true;
    quick->window->setWindowTitle("Quick Slicer - first[*]");
    menu(item, "Use Current Configuration");
    ASSERT_NE(quick->meshEntries[item], nullptr);
    EXPECT_EQ(item->foreground(0).color(), QColor(Qt::blue));
    EXPECT_EQ(item->text(1), "Quick Slicer - first[*]");
    EXPECT_EQ(quick->meshEntries[item]->profilePk, 42u);
    EXPECT_EQ(quick->meshEntries[item]->ui->AllPrintSpeed->text(), "50");

    {
        // asked again; No keeps what the instance has
        ModalAnswerer answerer({QMessageBox::No});
        quick->window->setWindowTitle("Quick Slicer - second[*]");
        menu(item, "Use Current Configuration");
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Use Configuration");
        EXPECT_EQ(answerer.boxes[0].text, "A configuration is already set on the mesh, are you sure to update it ?");
        EXPECT_EQ(item->text(1), "Quick Slicer - first[*]");
        EXPECT_EQ(item->foreground(0).color(), QColor(Qt::blue));
    }

    ui->SpeedUnitmmmin->setChecked(true);
    EXPECT_EQ(ui->AllPrintSpeed->text(), "3000");
    quick->globalEntry.profilePk = 7;
    menu(item, "Edit Configuration");
    EXPECT_EQ(quick->window->windowTitle(), "Quick Slicer - first[*]");
    EXPECT_TRUE(ui->SpeedUnitmms->isChecked());
    EXPECT_EQ(ui->AllPrintSpeed->text(), "50");
    EXPECT_EQ(quick->globalEntry.profilePk, 42u);
    quick->window->hide();
}

TEST_F(QuickSliceOpeningTest, SaveChecksVisitEveryInstance)
{
    import(cube);
    const std::string second = env.work + "/second.stl";
    writeCubeStl(second, 5.0f);
    import(second);
    openWithoutProfile();
    const std::vector<QTreeWidgetItem*> items = instanceItems();
    ASSERT_EQ(items.size(), 2u);

    ui->applyCfgAllMeshes->setChecked(true);
    std::map<QTreeWidgetItem*, qulonglong*> map;
    {
        ModalAnswerer answerer;
        EXPECT_FALSE(quick->checkAnyMeshModified());
        EXPECT_TRUE(quick->buildMapTreeWidgetItemToQuickSliceConfiguration(map));
        EXPECT_TRUE(map.empty());
        EXPECT_TRUE(answerer.boxes.empty());
    }
    ui->applyCfgAllMeshes->setChecked(false);

    // the first instance stored, the second never looked up: it fails all the same
    quick->globalEntry.profileStored = true;
    quick->globalEntry.profilePk = 5;
    quick->setModified(false);
    menu(items[0], "Use Current Configuration");
    ASSERT_EQ(quick->meshEntries.count(items[1]), 0u);
    {
        ModalAnswerer answerer;
        EXPECT_TRUE(quick->checkAnyMeshModified());
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Quick Slice Mesh Configuration");
        EXPECT_EQ(answerer.boxes[0].text, "At least a mesh is not having any slicer configuration, please correct it.");
        EXPECT_EQ(quick->cfgTreeMeshes->currentItem(), items[1]);
    }
    {
        ModalAnswerer answerer;
        EXPECT_FALSE(quick->buildMapTreeWidgetItemToQuickSliceConfiguration(map));
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].text, "There is at least a configuration not set for a mesh, please set it before");
    }
    menu(items[1], "Use Current Configuration");
    quick->meshEntries[items[1]]->profilePk = 6;
    {
        ModalAnswerer answerer;
        EXPECT_FALSE(quick->checkAnyMeshModified());
        EXPECT_TRUE(quick->buildMapTreeWidgetItemToQuickSliceConfiguration(map));
        EXPECT_TRUE(answerer.boxes.empty());
    }
    // each instance matched with its own: the viewer's item of each object
    ASSERT_EQ(map.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        Ogre::ManualObject* object = quick->itemObjects[items[i]];
        ASSERT_NE(map[viewer->objectTreeItems[object]], nullptr);
        EXPECT_EQ(*map[viewer->objectTreeItems[object]], 5u + i);
    }
    for (auto& m : map)
        delete m.second;

    quick->meshEntries[items[0]]->modified = true;
    ModalAnswerer answerer;
    EXPECT_TRUE(quick->checkAnyMeshModified());
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "At least a mesh is having a slicer configuration not saved");
    quick->window->hide();
}

TEST_F(QuickSliceOpeningTest, ChoosingAnInstanceSelectsItOnThePlate)
{
    import(cube);
    const std::string second = env.work + "/second.stl";
    writeCubeStl(second, 5.0f);
    import(second);
    const std::vector<QTreeWidgetItem*> items = instanceItems();
    ASSERT_EQ(items.size(), 2u);
    for (QTreeWidgetItem* item : items) {
        quick->cfgTreeMeshChangeSelectedItem(item, nullptr);
        Ogre::ManualObject* object = quick->itemObjects[item];
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(viewer->selectedNode, object->getParentSceneNode());
        EXPECT_EQ(object->getSection(0)->getMaterialName(), viewer->selectionMaterial);
    }
    // the first one got its own material back
    Ogre::ManualObject* first = quick->itemObjects[items[0]];
    EXPECT_EQ(first->getSection(0)->getMaterialName(), viewer->objectMaterials[first]);
    // a mesh item, or another mode than select, changes nothing
    Ogre::SceneNode* selected = viewer->selectedNode;
    quick->cfgTreeMeshChangeSelectedItem(items[0]->parent(), nullptr);
    EXPECT_EQ(viewer->selectedNode, selected);
    viewer->selectionMode = 2;
    quick->cfgTreeMeshChangeSelectedItem(items[0], nullptr);
    EXPECT_EQ(viewer->selectedNode, selected);
    viewer->selectionMode = 1;
}

}  // namespace
