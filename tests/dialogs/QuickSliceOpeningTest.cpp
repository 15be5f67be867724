// Opening the quick slicer on the plate: the slicing project mirrored from the plate, the
// form filled once, per-mesh configurations through the tree's menu, and the save checks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <Ogre.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "dialogs/MeshInstanceSupport.h"
#include "dialogs/QuickSliceDialog.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/supports/FaceSupports.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "support/ProjectWindowTest.h"
#include "QuickSliceTestTools.h"
#include "ui_quickSlice.h"

namespace {

// The fixture works on the window's own quick slicer and its shared form. Imports go through the
// viewer, openings through showQuickSliceDialog, and the tests then read the project, the tree and
// the recorded message boxes directly.
class QuickSliceOpeningTest : public CubeWindowTest {
protected:
    QuickSliceOpeningTest() : CubeWindowTest("quickslice-opening") {}

    void SetUp() override
    {
        // A fatal failure in the base set-up only returns from the base function. The wrapper
        // stops this one too, before viewer is dereferenced.
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        quick = viewer->quickSliceDialog;
        ASSERT_NE(quick, nullptr);
        ui = quick->globalEntry.ui;
    }
    // Runs even when SetUp stopped early, hence the null check. Clearing the modified flag keeps
    // the dialog from asking about unsaved changes on closing, when no answerer is left to reply.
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
        // The iterator walks depth first, so a file's instances come right after its mesh item and
        // before the next file. With two files of one instance each, index 0 belongs to the first
        // file.
        for (QTreeWidgetItemIterator it(quick->cfgTreeMeshes); *it != nullptr; ++it)
            if ((*it)->type() == 2)
                items.push_back(*it);
        return items;
    }
    // The first opening on this database, which holds no profile: the profile load asks
    // for one.
    void openWithoutProfile()
    {
        // The answerer has to exist before the dialog opens, since it replies to the modal box. It
        // ends with this helper, so a test's later answerers start with an empty list.
        ModalAnswerer answerer;
        quick->showQuickSliceDialog(false);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].text, "Please select a profile to load");
    }
    // Picks an entry of the tree's context menu for one item. The menu opens at the same fixed
    // point whatever the item, so the item is made current first for the entry to act on it.
    void menu(QTreeWidgetItem* item, const QString& entry)
    {
        quick->cfgTreeMeshes->setCurrentItem(item);
        popup::withMenu([&] { quick->cfgTreeMeshContextMenu(QPoint(5, 5)); },
                        [](QMenu* m) {
                            // The same two entries are expected whether or not the item already
                            // has a configuration; a choice that does not apply is answered by a
                            // message box instead.
                            EXPECT_EQ(popup::entries(m),
                                      QStringList({"Use Current Configuration", "Edit Configuration"}));
                        },
                        entry);
        processEventsFor(50);
    }

    // Raises an instance 10 mm (its bottom needs pillars standing on the bed), takes that
    // placement as its supports' reference and generates its grid, every pillar on.
    static void raiseWithGrid(MeshInstanceSupport* support)
    {
        support->node->setPosition(support->node->getPosition() + Ogre::Vector3(0, 0, 100));
        // Saved between the raise and the generation, so the grid starts out matching its
        // reference and the next opening has nothing to warn about.
        support->saveTransform();
        support->generateFacesSupports(true);
    }
    // Exactly the first `count` pillars of the grid on.
    static void keepPillars(MeshInstanceSupport* support, size_t count)
    {
        // The counter runs on across rows, cells and pillars. With count 2 the pillars numbered 0
        // and 1 go on and the rest off; with count 0 all go off while the grid itself stays.
        size_t k = 0;
        for (auto& row : support->cGrid->grid)
            for (SupportGridCell& cell : row)
                for (SupportPillar& pillar : cell.pillars)
                    pillar.enabled = k++ < count ? 1 : 0;
    }
    // Sets an absolute orientation instead of adding to the present one, so a second call changes
    // nothing more. The position is left alone, which keeps this case apart from a plain move.
    static void turn(MeshInstanceSupport* support)
    {
        support->node->setOrientation(Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Z));
    }
    // Opens the dialog and counts the "Supports" warnings it shows.
    int supportWarnings(ModalAnswerer& answerer)
    {
        // Boxes of earlier openings are dropped first, so the result belongs to this opening alone
        // even though a test shares one answerer across many.
        answerer.boxes.clear();
        quick->showQuickSliceDialog(false);
        int warnings = 0;
        for (const auto& box : answerer.boxes) {
            // Other boxes may appear as well, such as the profile question of the first opening;
            // they do not count.
            if (box.title != "Supports")
                continue;
            EXPECT_EQ(box.text, "At least a model has been transformed, the support configuration is not correct "
                                "anymore and need to be updated.");
            ++warnings;
        }
        return warnings;
    }

    // Both pointers are borrowed and not deleted here. The null start value is what TearDown tests
    // for.
    QuickSliceDialog* quick = nullptr;
    // The form of the global entry, the one shown in the window. A configuration stored for an
    // instance has a form of its own, reached through meshEntries.
    Ui_quickSlice* ui = nullptr;
};

TEST_F(QuickSliceOpeningTest, AnEmptyPlateShowsNothing)
{
    {
        ModalAnswerer answerer;
        // With true an empty plate is passed over without a word; with false, as below, the same
        // plate brings up an explanation. Neither call may show the window or create a project.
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
    // One answerer spans the four openings of this test, so the box count at the end covers them
    // all.
    ModalAnswerer answerer;
    import(cube);
    // A marker value: the first opening has to overwrite it with the default 0.1. Without that
    // filling, the 7 would still be there.
    ui->LayerIncrement->setText("7");
    quick->showQuickSliceDialog(false);
    ASSERT_NE(quick->slicerProject, nullptr);
    ASSERT_EQ(quick->slicerProject->meshes.size(), 1u);
    EXPECT_EQ(quick->slicerProject->name, "Unamed");
    // Kept to show further down that later openings update this same mesh object in place instead
    // of building a new one.
    SlicerProjectMesh* first = quick->slicerProject->meshes[0];
    EXPECT_EQ(first->mesh, viewer->meshList.entries[0].mesh);
    ASSERT_EQ(first->instances.size(), 1u);
    EXPECT_EQ(first->instances[0]->owner, first);
    EXPECT_EQ(ui->LayerIncrement->text(), "0.1");  // a default configuration, filled in
    EXPECT_TRUE(quick->window->isVisible());
    EXPECT_FALSE(quick->modified);

    // a move moves the instance
    Ogre::ManualObject* object = viewer->meshList.entries[0].instances[0];
    // The node is moved behind the dialog's back; the project learns of it at the next opening,
    // which reads the placement again.
    object->getParentSceneNode()->setPosition(12.0f, 3.0f, 0.0f);
    quick->showQuickSliceDialog(false);
    // Elements 3 and 7 end the first two rows of the matrix and hold the x and y translation. They
    // are in the node's own units: 12 and 3 arrive unscaled.
    EXPECT_DOUBLE_EQ(first->instances[0]->transform[3], 12.0);
    EXPECT_DOUBLE_EQ(first->instances[0]->transform[7], 3.0);

    // one more mesh: appended; an empty slot: no instance for it
    const std::string second = env.work + "/second.stl";
    writeCubeStl(second, 5.0f);
    import(second);
    // The instances and supports lists run in parallel, so the empty slot goes into both at the
    // same index. The plate then lists two slots for this mesh, of which the project may take over
    // one.
    viewer->meshList.entries[1].instances.insert(viewer->meshList.entries[1].instances.begin(), nullptr);
    viewer->meshList.entries[1].supports.insert(viewer->meshList.entries[1].supports.begin(), nullptr);
    quick->showQuickSliceDialog(false);
    // The empty slots are needed during the opening alone and come out before the checks, so the
    // plate is whole again for the next step.
    viewer->meshList.entries[1].instances.erase(viewer->meshList.entries[1].instances.begin());
    viewer->meshList.entries[1].supports.erase(viewer->meshList.entries[1].supports.begin());
    ASSERT_EQ(quick->slicerProject->meshes.size(), 2u);
    EXPECT_EQ(quick->slicerProject->meshes[0], first);
    EXPECT_EQ(quick->slicerProject->meshes[1]->mesh, viewer->meshList.entries[1].mesh);
    EXPECT_EQ(quick->slicerProject->meshes[1]->instances.size(), 1u);

    // the first mesh replaced: its model and name follow the plate
    std::swap(viewer->meshList.entries[0].mesh, viewer->meshList.entries[1].mesh);
    quick->showQuickSliceDialog(false);
    // Swapped back at once, which is why the check below looks at entry 1: the mesh that stood in
    // slot 0 during the opening is back in slot 1, and the project's first mesh must still point
    // to it.
    std::swap(viewer->meshList.entries[0].mesh, viewer->meshList.entries[1].mesh);
    EXPECT_EQ(first->mesh, viewer->meshList.entries[1].mesh);
    // only the first opening asks for a profile: the database holds none
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Load Profile");
    EXPECT_EQ(answerer.boxes[0].text, "Please select a profile to load");
    quick->window->hide();
}

// The support grids of the instances as the project follows the plate: a rotated grid with
// pillars on is kept and warned about at every opening, one without is reset silently, a move
// moves the grid.
TEST_F(QuickSliceOpeningTest, SupportGridsFollowTheirInstances)
{
    ModalAnswerer answerer;  // the first opening asks for a profile too
    import(cube);
    import(cube);
    // The same file imported twice gives one entry with two instances, not two entries.
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    ProjectMeshEntry& entry = viewer->meshList.entries[0];
    ASSERT_EQ(entry.supports.size(), 2u);
    MeshInstanceSupport* rotated = entry.supports[0];
    MeshInstanceSupport* other = entry.supports[1];
    for (MeshInstanceSupport* support : {rotated, other}) {
        raiseWithGrid(support);
        ASSERT_NE(support->cGrid, nullptr);
        ASSERT_TRUE(support->hasEnabledPillars());
    }
    // The profile question does appear in this opening, but the helper leaves it out, so zero is
    // right for grids that match their references.
    EXPECT_EQ(supportWarnings(answerer), 0);
    ASSERT_NE(quick->slicerProject, nullptr);
    SlicerProjectMesh* mesh = quick->slicerProject->meshes.at(0);
    ASSERT_EQ(mesh->instances.size(), 2u);
    // Pointer equality: the project's instance refers to the very grid of the support record, so
    // changes to the pillars are seen on both sides.
    EXPECT_EQ(mesh->instances[0]->supportGrid, rotated->cGrid);
    EXPECT_EQ(mesh->instances[1]->supportGrid, other->cGrid);

    {
        SCOPED_TRACE("rotated, two pillars on: a warning at every opening, the grids kept");
        // Remembered so that the instance can be turned back to its reference orientation at the
        // end of this block.
        const Ogre::Quaternion before = rotated->node->getOrientation();
        keepPillars(rotated, 2);
        turn(rotated);
        // A copy, not a reference, so a change made to the second instance by the openings below
        // would show up in the comparison.
        const std::array<float, 4> otherReference = other->referenceOrientation;
        // Opened twice because a warning must not use itself up. Had the first opening taken the
        // turned placement as the new reference, the second would stay silent although the pillars
        // no longer fit.
        for (int opening = 0; opening < 2; ++opening) {
            EXPECT_EQ(supportWarnings(answerer), 1);
            EXPECT_TRUE(rotated->isTransformed());
            EXPECT_TRUE(rotated->hasEnabledPillars());
            EXPECT_FALSE(rotated->pillarsCleared);
            EXPECT_EQ(mesh->instances[0]->supportGrid, rotated->cGrid);
            EXPECT_EQ(mesh->instances[1]->supportGrid, other->cGrid);
            EXPECT_EQ(other->referenceOrientation, otherReference);
            EXPECT_FALSE(other->pillarsCleared);
        }
        // Turning the node back ends the warning without generating the grid again, since the old
        // reference was kept.
        rotated->node->setOrientation(before);
        EXPECT_EQ(supportWarnings(answerer), 0);
    }
    {
        SCOPED_TRACE("rotated, no pillar on: reset silently, the next opening silent too");
        // With no pillar on there is no support work to lose, so the opening may adopt the new
        // placement without asking.
        keepPillars(other, 0);
        turn(other);
        EXPECT_EQ(supportWarnings(answerer), 0);
        EXPECT_TRUE(other->pillarsCleared);
        EXPECT_FALSE(other->isTransformed());  // the new placement is the reference
        EXPECT_EQ(mesh->instances[1]->supportGrid, other->cGrid);
        // The reference now matches the node, so there is nothing left to reset or to report.
        EXPECT_EQ(supportWarnings(answerer), 0);
    }
    {
        SCOPED_TRACE("moved only: no warning, the grid moves");
        // Read before the move, because the opening shifts the grid's cells in place.
        const int64_t xMin = rotated->cGrid->grid.at(0).at(0).xMin;
        const int64_t yMin = rotated->cGrid->grid.at(0).at(0).yMin;
        rotated->node->setPosition(rotated->node->getPosition() + Ogre::Vector3(100, -50, 0));  // 10, -5 mm
        EXPECT_EQ(supportWarnings(answerer), 0);
        // The node counts 10 units to the millimetre and the grid 1000. A move of 100 units is 10
        // mm, or 10000 in the grid, and -50 units become -5000; the tolerance of 1 leaves room for
        // rounding.
        EXPECT_NEAR(double(rotated->cGrid->grid[0][0].xMin - xMin), 10000.0, 1.0);
        EXPECT_NEAR(double(rotated->cGrid->grid[0][0].yMin - yMin), -5000.0, 1.0);
        // The reference position moves along with the node, so the next opening finds no shift
        // left to apply a second time.
        EXPECT_FLOAT_EQ(rotated->referencePosition[0], rotated->node->getPosition().x);
        EXPECT_TRUE(rotated->hasEnabledPillars());
        EXPECT_DOUBLE_EQ(mesh->instances[0]->transform[3], double(rotated->node->getPosition().x));
    }
    {
        SCOPED_TRACE("one more mesh whose grid needs the warning: two warnings");
        const std::string second = env.work + "/second.stl";
        writeCubeStl(second, 5.0f);
        import(second);
        ASSERT_EQ(viewer->meshList.entries.size(), 2u);
        MeshInstanceSupport* added = viewer->meshList.entries[1].supports.at(0);
        raiseWithGrid(added);
        ASSERT_TRUE(added->hasEnabledPillars());
        turn(added);
        // Both warnings come from the added instance, as the two older ones match their references
        // by now. The opening that appends the mesh reports it twice, the following one once.
        EXPECT_EQ(supportWarnings(answerer), 2);
        ASSERT_EQ(quick->slicerProject->meshes.size(), 2u);
        EXPECT_EQ(quick->slicerProject->meshes[1]->instances.at(0)->supportGrid, added->cGrid);
        // then once per opening
        EXPECT_EQ(supportWarnings(answerer), 1);
    }
    quick->window->hide();
}

// Without a grid a transformed record is left alone by a build and reset by an update.
TEST_F(QuickSliceOpeningTest, ARecordWithoutGridIsResetOnlyByAnUpdate)
{
    ModalAnswerer answerer;
    import(cube);
    MeshInstanceSupport* support = viewer->meshList.entries.at(0).supports.at(0);
    ASSERT_EQ(support->cGrid, nullptr);
    turn(support);
    // No project exists yet, so this opening builds one; the next finds it and updates it. The two
    // paths treat a turned record without a grid differently.
    quick->showQuickSliceDialog(false);  // built
    ASSERT_NE(quick->slicerProject, nullptr);
    EXPECT_TRUE(support->isTransformed());
    EXPECT_FALSE(support->pillarsCleared);
    quick->showQuickSliceDialog(false);  // brought up to date
    EXPECT_FALSE(support->isTransformed());
    EXPECT_TRUE(support->pillarsCleared);
    EXPECT_EQ(quick->slicerProject->meshes.at(0)->instances.at(0)->supportGrid, nullptr);
    // Covers both openings. Other boxes are allowed, as the first opening asks for a profile.
    for (const auto& box : answerer.boxes)
        EXPECT_NE(box.title, "Supports");

    // the second of three instances removed: two left, in the order of the remaining nodes
    import(cube);
    import(cube);
    const ProjectMeshEntry& entry = viewer->meshList.entries.at(0);
    ASSERT_EQ(entry.instances.size(), 3u);
    // The objects are held by pointer because the indices shift once the middle instance is
    // deleted.
    Ogre::ManualObject* first = entry.instances[0];
    Ogre::ManualObject* third = entry.instances[2];
    quick->showQuickSliceDialog(false);
    ASSERT_EQ(quick->slicerProject->meshes.at(0)->instances.size(), 3u);
    viewer->onDeleteHelper(entry.instances[1]->getParentSceneNode());
    quick->showQuickSliceDialog(false);
    const std::vector<SlicerProjectInstance*>& instances = quick->slicerProject->meshes.at(0)->instances;
    ASSERT_EQ(instances.size(), 2u);
    // The positions tell which instance was dropped. If the project merely cut its last instance
    // and kept the old transforms, index 1 would still show the x of the deleted one.
    EXPECT_DOUBLE_EQ(instances[0]->transform[3], double(first->getParentSceneNode()->getPosition().x));
    EXPECT_DOUBLE_EQ(instances[1]->transform[3], double(third->getParentSceneNode()->getPosition().x));
    // Guards the two checks above: if both nodes stood at the same x, a wrong order would go
    // unnoticed.
    EXPECT_NE(instances[0]->transform[3], instances[1]->transform[3]);
    quick->window->hide();
}

// A cleared plate keeps the form: what a profile load put there is not replaced by defaults.
TEST_F(QuickSliceOpeningTest, AClearedPlateKeepsTheFormsValues)
{
    ModalAnswerer answerer;
    import(cube);
    quick->showQuickSliceDialog(false);
    // Stands in for a value put there by a profile load; it differs from the default 0.1, so a
    // refill would be noticed.
    ui->LayerIncrement->setText("0.3");
    viewer->clearBed();
    EXPECT_EQ(quick->slicerProject, nullptr);
    import(cube);
    // The project was dropped with the plate and is built anew here, but the form has been filled
    // once already and must not get its defaults again.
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
        // Nothing is stored for the item yet, so the entry has to be refused with a message and
        // the form left as it is.
        menu(item, "Edit Configuration");
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Edit issue");
        EXPECT_EQ(answerer.boxes[0].text, "The configuration is not set for this item, use current configuration first");
    }
    // stored in mm/s: brought back it keeps its texts and unit
    ui->SpeedUnitmms->setChecked(true);
    // Entered after the unit is chosen, because switching the unit converts the number in the
    // field.
    ui->AllPrintSpeed->setText("50");
    // The key 42 and the window title identify this set, so the later checks can tell it from what
    // the form holds by then.
    quick->globalEntry.profilePk = 42;
    quick->globalEntry.profileStored = true;
    quick->window->setWindowTitle("Quick Slicer - first[*]");
    menu(item, "Use Current Configuration");
    // Indexing the map creates a null entry for an unknown item, so a missing configuration fails
    // here instead of being dereferenced below.
    ASSERT_NE(quick->meshEntries[item], nullptr);
    EXPECT_EQ(item->foreground(0).color(), QColor(Qt::blue));
    EXPECT_EQ(item->text(1), "Quick Slicer - first[*]");
    EXPECT_EQ(quick->meshEntries[item]->profilePk, 42u);
    EXPECT_EQ(quick->meshEntries[item]->ui->AllPrintSpeed->text(), "50");

    {
        // asked again; No keeps what the instance has
        ModalAnswerer answerer({QMessageBox::No});
        // A different title makes a replacement visible: had No been ignored, the item's text
        // would now read "second".
        quick->window->setWindowTitle("Quick Slicer - second[*]");
        menu(item, "Use Current Configuration");
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Use Configuration");
        EXPECT_EQ(answerer.boxes[0].text, "A configuration is already set on the mesh, are you sure to update it ?");
        EXPECT_EQ(item->text(1), "Quick Slicer - first[*]");
        EXPECT_EQ(item->foreground(0).color(), QColor(Qt::blue));
    }

    ui->SpeedUnitmmmin->setChecked(true);
    // Switching the unit converts the text: 50 mm/s times 60 is 3000 mm/min. The form now differs
    // from the stored set in both unit and number.
    EXPECT_EQ(ui->AllPrintSpeed->text(), "3000");
    quick->globalEntry.profilePk = 7;
    menu(item, "Edit Configuration");
    EXPECT_EQ(quick->window->windowTitle(), "Quick Slicer - first[*]");
    EXPECT_TRUE(ui->SpeedUnitmms->isChecked());
    // Unit and text must come back together. Filling in 50 while the form is still in mm/min and
    // switching the unit afterwards would turn it into about 0.83.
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
        // The two checks answer in opposite senses: this one returns true when it finds a problem,
        // the map builder returns true on success. With one configuration for all meshes neither
        // looks at the instances, and the map stays empty.
        EXPECT_FALSE(quick->checkAnyMeshModified());
        EXPECT_TRUE(quick->buildMapTreeWidgetItemToQuickSliceConfiguration(map));
        EXPECT_TRUE(map.empty());
        EXPECT_TRUE(answerer.boxes.empty());
    }
    ui->applyCfgAllMeshes->setChecked(false);

    // the first instance stored, the second never looked up: it fails all the same
    quick->globalEntry.profileStored = true;
    quick->globalEntry.profilePk = 5;
    // The form counts as stored and unmodified before it is handed out, so the copies given to the
    // instances pass the save check further down.
    quick->setModified(false);
    menu(items[0], "Use Current Configuration");
    // Uses count because indexing would insert an entry for the second item and spoil the very
    // case being tested, an instance the map knows nothing about.
    ASSERT_EQ(quick->meshEntries.count(items[1]), 0u);
    {
        ModalAnswerer answerer;
        EXPECT_TRUE(quick->checkAnyMeshModified());
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Quick Slice Mesh Configuration");
        EXPECT_EQ(answerer.boxes[0].text, "At least a mesh is not having any slicer configuration, please correct it.");
        // The tree moves to the instance that failed, so the user sees which one to correct.
        EXPECT_EQ(quick->cfgTreeMeshes->currentItem(), items[1]);
    }
    {
        ModalAnswerer answerer;
        EXPECT_FALSE(quick->buildMapTreeWidgetItemToQuickSliceConfiguration(map));
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].text, "There is at least a configuration not set for a mesh, please set it before");
    }
    menu(items[1], "Use Current Configuration");
    // Both copies carry key 5 from the form. A different key for the second makes a mix-up between
    // the instances detectable.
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
        // The result is keyed by the viewer's tree items, not the quick slicer's. The way across
        // is quick item, scene object, viewer item; the keys expected are 5 for index 0 and 6 for
        // index 1.
        Ogre::ManualObject* object = quick->itemObjects[items[i]];
        ASSERT_NE(map[viewer->objectTreeItems[object]], nullptr);
        EXPECT_EQ(*map[viewer->objectTreeItems[object]], 5u + i);
    }
    // The map's values are allocated by the builder and belong to the caller, who has to delete
    // them.
    for (auto& m : map)
        delete m.second;

    // Both instances have a configuration at this point, so the unsaved change is the one thing
    // left to report, with a text of its own.
    quick->meshEntries[items[0]]->modified = true;
    ModalAnswerer answerer;
    EXPECT_TRUE(quick->checkAnyMeshModified());
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "At least a mesh is having a slicer configuration not saved");
    quick->window->hide();
}

// Per-mesh sets reach the instances they were given to, one by one, also for a duplicate of
// the first file imported after a second file: the tree lists it under its file's item.
TEST_F(QuickSliceOpeningTest, InstancesAreMatchedOneByOne)
{
    import(cube);
    const std::string second = env.work + "/second.stl";
    writeCubeStl(second, 5.0f);
    import(second);
    import(cube);
    openWithoutProfile();
    ASSERT_EQ(viewer->meshList.entries.size(), 2u);
    const ProjectMeshEntry& cubes = viewer->meshList.entries[0];
    ASSERT_EQ(cubes.instances.size(), 2u);
    // Ties a scene object to values no other instance has, so each result can be traced back to
    // the object it was meant for.
    struct Given {
        Ogre::ManualObject* object;
        int insets;  // what its own set says
        qulonglong pk;
    };
    // The order of giving differs from both the tree order and the import order. Matching by the
    // order in which sets were stored would therefore give wrong inset counts.
    const Given given[] = {{cubes.instances[1], 2, 12},  // the duplicate first
                           {viewer->meshList.entries[1].instances.at(0), 3, 13},
                           {cubes.instances[0], 1, 11}};
    fillAsFirstOpening(*quick);
    ui->ExtruderNozzleSize->setText("0.4");
    ui->applyCfgAllMeshes->setChecked(false);
    for (const Given& g : given) {
        // The shared form is changed for each instance and then copied by the menu entry, so a
        // stored set must keep its number when the next one is typed.
        ui->InsetsCount->setText(QString::number(g.insets));
        QTreeWidgetItem* item = quick->objectItems.at(g.object);
        menu(item, "Use Current Configuration");
        ASSERT_NE(quick->meshEntries[item], nullptr);
        // Marked directly as a saved profile with its own key, since the map built at the end
        // hands out these keys.
        quick->meshEntries[item]->profileStored = true;
        quick->meshEntries[item]->profilePk = g.pk;
        quick->meshEntries[item]->modified = false;
    }
    // the tree: the file's item holds the first instance, then the duplicate
    ASSERT_EQ(quick->cfgTreeMeshes->topLevelItemCount(), 2);
    EXPECT_EQ(quick->cfgTreeMeshes->topLevelItem(0)->child(0), quick->objectItems.at(cubes.instances[0]));
    EXPECT_EQ(quick->cfgTreeMeshes->topLevelItem(0)->child(1), quick->objectItems.at(cubes.instances[1]));

    ModalAnswerer answerer;
    // Brings the project up to date with the plate first, so its meshes and instances exist in
    // plate order before the configurations are assigned to them.
    quick->showQuickSliceDialog(false);
    bool error = false;
    quick->SetSlicerProjectFromQuickSliceDialogWithMeshes(*quick->slicerProject, *quick->infillFactory, error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(answerer.boxes.empty());
    auto insetsOf = [&](size_t mesh, size_t instance) {
        const SlicerProjectInstance* i = quick->slicerProject->meshes.at(mesh)->instances.at(instance);
        // An instance without a configuration counts as 0, so one that was missed fails its
        // comparison instead of being read out of range. There is one width per inset, so the size
        // is the inset count.
        return i->configurations.empty() ? size_t(0) : i->configurations[0]->insetExtrusionWidths.size();
    };
    // Read by mesh and instance: the first cube has 1 inset, its duplicate 2, and the second file
    // 3, whatever order they were given in.
    EXPECT_EQ(insetsOf(0, 0), 1u);
    EXPECT_EQ(insetsOf(0, 1), 2u);
    EXPECT_EQ(insetsOf(1, 0), 3u);

    std::map<QTreeWidgetItem*, qulonglong*> map;
    EXPECT_TRUE(quick->buildMapTreeWidgetItemToQuickSliceConfiguration(map));
    ASSERT_EQ(map.size(), 3u);
    for (const Given& g : given) {
        qulonglong* pk = map[viewer->objectTreeItems.at(g.object)];
        ASSERT_NE(pk, nullptr);
        EXPECT_EQ(*pk, g.pk);
    }
    for (auto& m : map)
        delete m.second;
    quick->slicerProject->releaseConfigurations();
    quick->window->hide();
}

TEST_F(QuickSliceOpeningTest, ChoosingAnInstanceSelectsItOnThePlate)
{
    import(cube);
    const std::string second = env.work + "/second.stl";
    writeCubeStl(second, 5.0f);
    import(second);
    // The dialog is not opened in this test; the imports alone have already filled its tree.
    const std::vector<QTreeWidgetItem*> items = instanceItems();
    ASSERT_EQ(items.size(), 2u);
    for (QTreeWidgetItem* item : items) {
        // The slot is called directly. Selecting passes from the tree item through its object to
        // the scene node, and shows on the plate as the selection material.
        quick->cfgTreeMeshChangeSelectedItem(item, nullptr);
        Ogre::ManualObject* object = quick->itemObjects[item];
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(viewer->selectedNode, object->getParentSceneNode());
        EXPECT_EQ(object->getSection(0)->getMaterialName(), viewer->selectionMaterial);
    }
    // the first one got its own material back
    Ogre::ManualObject* first = quick->itemObjects[items[0]];
    // The loop ended on the second instance, so choosing that one must have undone the highlight
    // of the first.
    EXPECT_EQ(first->getSection(0)->getMaterialName(), viewer->objectMaterials[first]);
    // a mesh item, or another mode than select, changes nothing
    Ogre::SceneNode* selected = viewer->selectedNode;
    quick->cfgTreeMeshChangeSelectedItem(items[0]->parent(), nullptr);
    EXPECT_EQ(viewer->selectedNode, selected);
    viewer->selectionMode = 2;
    // The first item is used because the second one is selected: if the mode were ignored, the
    // selected node would change here.
    quick->cfgTreeMeshChangeSelectedItem(items[0], nullptr);
    EXPECT_EQ(viewer->selectedNode, selected);
    viewer->selectionMode = 1;
}

}  // namespace
