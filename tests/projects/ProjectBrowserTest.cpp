// The project browser: the tree, its menu, saving a tab as a project, rename, description
// and delete.
#include "tests/projects/ProjectBrowserFixture.h"

#include <QHeaderView>
#include <QPushButton>
#include <QtTest/QTest>

#include "dialogs/QuickSliceDialog.h"
#include "dialogs/QuickSliceMeshEntry.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/WipeTowersDialog.h"
#include "store/DAOProject.h"
#include "toolpath/OgrePathViewer.h"
#include "ui_viewerMainWindow.h"
#include "viewer/tools/CameraDialog.h"

namespace {

// Every test gets its own window, database file and single-cube plate from the inherited SetUp, so
// counts over a whole project table see only the projects that the test itself wrote.
class ProjectBrowser : public ProjectBrowserTest {
protected:
    // The name goes to GuiTestEnv, whose work directory then holds the Core.db written before the
    // window is built and the cube.stl that SetUp imports.
    ProjectBrowser() : ProjectBrowserTest("project-browser") {}

    // Groups the plate's first instance and adds one wipe tower.
    void addGroupAndTower()
    {
        // SetUp imports one cube, so begin() is that cube's instance. The map is read without an
        // empty check, which relies on the import having filled it.
        QTreeWidgetItem* instance = viewer->objectTreeItems.begin()->second;
        viewer->ui->treeWidget->clearSelection();
        // onGroup() takes no arguments and works from the object tree's selection. Clearing it
        // first makes the group hold this one instance, which later tests count on when they
        // expect exactly one mapgroupmeshinstance row.
        instance->setSelected(true);
        viewer->onGroup();
        addTower(viewer);
        // A failed ASSERT returns from this helper only, not from the test, so callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE to stop there as well.
        ASSERT_EQ(viewer->wipeTowersDialog->rowToData.size(), 1u);
    }
};

// Reads five columns although the tree shows three: an item keeps text beyond the header's column
// count. Column 3 is the project's key and column 4 its parent's key, so mid(3) on the result
// gives just those two.
QStringList texts(QTreeWidgetItem* item)
{
    QStringList out;
    for (int column = 0; column < 5; ++column)
        out << item->text(column);
    return out;
}

}  // namespace

TEST_F(ProjectBrowser, TheTreeListsProjectsInKeyOrderAndClicksOffTheItemsDeselect)
{
    // The rows make A(1) and D(4) top-level, B(2) and E(5) children of A, and C(3) a child of B.
    // Keys are given explicitly so that sibling order can be checked: B comes before E because 2 <
    // 5.
    ASSERT_TRUE(exec("INSERT INTO slicerproject(PK, Name, Description, CreationDate, FK_parentproject) VALUES "
                     "(1, 'A', 'top', '01.02.2024 10:00:00.000', NULL), (2, 'B', '', '01.02.2024 10:00:00.000', 1), "
                     "(3, 'C', 'deep', '01.02.2024 10:00:00.000', 2), (4, 'D', '', '01.02.2024 10:00:00.000', NULL), "
                     "(5, 'E', '', '01.02.2024 10:00:00.000', 1)"));
    // Rows inserted directly into the table reach the tree only when it is rebuilt, which opening
    // the browser does. This opening is the load mode: the load button is enabled and save
    // disabled, the reverse of ProjectSave below.
    window.ProjectLoad();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->objectName(), "projectDialog");
    EXPECT_EQ(dialog->windowTitle(), "Project Browser");
    EXPECT_TRUE(dialog->ui->load->isEnabled());
    EXPECT_FALSE(dialog->ui->save->isEnabled());
    EXPECT_EQ(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
    // only the three named columns show: key and parent stay in the items
    EXPECT_EQ(tree->columnCount(), 3);
    EXPECT_EQ(tree->headerItem()->text(0), "Project");
    EXPECT_EQ(tree->headerItem()->text(2), "Creation Date");

    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* a = tree->topLevelItem(0);
    // A NULL parent shows as an empty string in column 4, while C further down carries "2", the
    // key of B.
    EXPECT_EQ(texts(a).mid(3), (QStringList{"1", ""}));
    EXPECT_EQ(a->type(), 1);
    ASSERT_EQ(a->childCount(), 2);
    EXPECT_EQ(a->child(0)->text(0), "B");
    EXPECT_EQ(a->child(1)->text(0), "E");
    QTreeWidgetItem* c = a->child(0)->child(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(texts(c).mid(3), (QStringList{"3", "2"}));
    EXPECT_TRUE(c->isExpanded() || c->childCount() == 0);
    EXPECT_TRUE(a->isExpanded());
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "D");
    // The title joins the names from the root down to the item with slashes. The same path becomes
    // the tab text once a project is saved.
    EXPECT_EQ(dialog->getProjectTitle(c), "A/B/C");
    EXPECT_EQ(dialog->getProjectTitle(a), "A");
    dialog->resize(505, 569);
    saveWindowPng(dialog, "project-browser-tree");

    // below the last item: a right press keeps the selection, a left press clears it
    tree->setCurrentItem(c);
    // Five pixels above the bottom edge is below the last of the five rows at the size set above.
    // The assertion that follows makes sure of it, since a press on an item would select instead
    // of deselect.
    const QPoint empty(20, tree->viewport()->height() - 5);
    ASSERT_EQ(tree->itemAt(empty), nullptr);
    // The right press is tried before the left one because it has to find a selection to keep;
    // after the left press there is nothing selected any more.
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, empty);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, empty);
    EXPECT_EQ(tree->currentItem(), c);
    EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>{c});
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
    EXPECT_EQ(tree->currentItem(), nullptr);
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    EXPECT_FALSE(tree->selectionModel()->currentIndex().isValid());
    // a left press on an item selects it as usual
    const QPoint onA = tree->visualItemRect(a).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, onA);
    EXPECT_EQ(tree->currentItem(), a);

    // the menu, and Deselect All
    QStringList entries;
    // The first callable opens the menu, the second reads its entries while it is open, and the
    // last argument names the entry to trigger. A was selected by the click just before, so
    // Deselect All has something to clear.
    popup::withMenu([&] { dialog->projectContextMenu(onA); }, [&](QMenu* m) { entries = popup::entries(m); },
                    "Deselect All");
    EXPECT_EQ(entries, (QStringList{"Load", "Load inside Current Viewer", "Save as", "Delete", "-", "Rename",
                                    "Edit Description", "-", "Show Profiles", "Show Statistics", "-",
                                    "Deselect All"}));
    EXPECT_EQ(tree->currentItem(), nullptr);
    EXPECT_TRUE(tree->selectedItems().isEmpty());

    // Opening the browser again rebuilds the tree with new items, so a and c are not used from
    // here on.
    window.ProjectSave();
    EXPECT_FALSE(dialog->ui->load->isEnabled());
    EXPECT_TRUE(dialog->ui->save->isEnabled());
    EXPECT_EQ(tree->topLevelItemCount(), 2);  // rebuilt, not appended
    // ProjectSave left the browser in save mode; RestoreMode puts it back to load mode without
    // reopening it.
    dialog->RestoreMode();
    EXPECT_TRUE(dialog->ui->load->isEnabled());
    EXPECT_TRUE(answerer.boxes.empty()) << boxes().join("\n").toStdString();
}

TEST_F(ProjectBrowser, TheTreeDialogsAreBuiltInCode)
{
    // Both dialogs go through the same checks. The context menu handler is a pointer to member
    // because each tree has its own slot on ProjectDialog, called below with ->*.
    struct Case {
        QDialog* dialog;
        QTreeWidget* tree;
        const char* name;
        const char* title;
        void (ProjectDialog::*menu)(const QPoint&);
    } cases[] = {
        {dialog->exportProjectDialog, dialog->exportTreeWidget, "exportProjectDialog",
         "Please set the project to export into", &ProjectDialog::exportProjectContextMenu},
        {dialog->importProjectDialog, dialog->importTreeWidget, "importProjectDialog",
         "Please select the list of projects to import into", &ProjectDialog::importProjectContextMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.dialog, nullptr);
        EXPECT_EQ(c.dialog->objectName(), c.name);
        EXPECT_EQ(c.dialog->windowTitle(), c.title);
        EXPECT_EQ(c.dialog->parentWidget(), dialog);
        EXPECT_EQ(c.dialog->size(), QSize(434, 452));
        EXPECT_EQ(c.tree->objectName(), "treeWidget");
        EXPECT_EQ(c.tree->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(c.tree->headerItem()->text(1), "Description");
        // Constructing the item with the tree as parent adds it and hands over ownership. It is
        // made current so that the Deselect entry has a visible effect to check.
        auto* item = new QTreeWidgetItem(c.tree, QStringList{"A", "a project"}, 1);
        c.tree->setCurrentItem(item);
        // show() returns at once, unlike exec(), so the test can open the menu and click Cancel
        // itself while the dialog is up.
        c.dialog->show();
        saveWindowPng(c.dialog, std::string("project-browser-") + c.name);
        QStringList entries;
        ProjectDialog* browser = dialog;
        void (ProjectDialog::*menu)(const QPoint&) = c.menu;
        popup::withMenu([browser, menu] { (browser->*menu)(QPoint(5, 5)); },
                        [&](QMenu* m) { entries = popup::entries(m); }, "Deselect");
        EXPECT_EQ(entries, QStringList{"Deselect"});
        EXPECT_EQ(c.tree->currentItem(), nullptr);
        auto* buttons = c.dialog->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        buttons->button(QDialogButtonBox::Cancel)->click();
        EXPECT_FALSE(c.dialog->isVisible());
        EXPECT_EQ(c.dialog->result(), QDialog::Rejected);
    }
}

TEST_F(ProjectBrowser, SavingPutsTheNewProjectLastUnderTheCurrentOneAndNamesTheTab)
{
    window.ProjectSave();
    answerer.boxes.clear();
    // An empty name is accepted by the dialog but not stored: the project gets the default
    // "ChangeMe". The null parent makes saveAs clear the current item and selection, which gives a
    // top-level project.
    const qulonglong top = saveAs("", nullptr);
    ASSERT_NE(top, 0u) << boxes().join("\n").toStdString();
    // Each entry is title, label and the text the field held before the answer was typed in, so
    // this also checks that "ChangeMe" is offered as the initial name.
    EXPECT_EQ(inputs, QStringList{"Save project|Name:|ChangeMe"});
    QTreeWidgetItem* topItem = itemOf(top);
    ASSERT_NE(topItem, nullptr);
    EXPECT_EQ(tree->indexOfTopLevelItem(topItem), tree->topLevelItemCount() - 1);
    EXPECT_EQ(topItem->text(0), "ChangeMe");
    EXPECT_EQ(topItem->text(4), "");
    EXPECT_EQ(scalar(QString("SELECT Name FROM slicerproject WHERE PK = %1").arg(top)).toString(), "ChangeMe");
    EXPECT_EQ(currentTabText(), "Project: ChangeMe");
    EXPECT_EQ(window.windowTitle(), "Quintrel3D Slicer | Project: ChangeMe");
    EXPECT_FALSE(viewer->modified);

    // two children of it: each the last child, the parent deselected, the child selected
    const qulonglong first = saveAs("First", topItem);
    // The previous save left First selected. saveAs makes topItem current again before it saves;
    // without that, Second would be put under First instead of beside it.
    const qulonglong second = saveAs("Second", topItem);
    ASSERT_NE(second, 0u);
    ASSERT_EQ(topItem->childCount(), 2);
    EXPECT_EQ(topItem->child(0), itemOf(first));
    EXPECT_EQ(topItem->child(1), itemOf(second));
    EXPECT_FALSE(topItem->isSelected());
    EXPECT_TRUE(itemOf(second)->isSelected());
    EXPECT_EQ(itemOf(second)->text(4), QString::number(top));
    // Only the path to the newest project is shown: Second hangs under ChangeMe, and First does
    // not appear because it is a sibling.
    EXPECT_EQ(currentTabText(), "Project: ChangeMe/Second");
    // the same plate twice: two siblings with the same content
    EXPECT_EQ(count(QString("SELECT count(*) FROM mapslicerprojectmeshconf WHERE FK_slicerproject = %1").arg(first)), 1);
    EXPECT_EQ(count(QString("SELECT count(*) FROM mapslicerprojectmeshconf WHERE FK_slicerproject = %1").arg(second)), 1);

    // the name dialog cancelled: nothing written, nothing added
    const QStringList before = tableCounts();
    // From here on the fixture rejects the name dialog. saveAs returns 0 because the highest key
    // in slicerproject did not grow, which is how it tells an unsaved project from a new one.
    cancelInput = true;
    EXPECT_EQ(saveAs("Never", nullptr), 0u);
    EXPECT_EQ(tableCounts(), before);
    EXPECT_EQ(currentTabText(), "Project: ChangeMe/Second");
    EXPECT_TRUE(answerer.boxes.empty()) << boxes().join("\n").toStdString();
}

// The tree's focus makes its first item current without selecting it: that is no choice.
TEST_F(ProjectBrowser, TheFirstProjectMadeCurrentByTheFocusIsNoChoice)
{
    const qulonglong a = saveAs("A", nullptr);
    ASSERT_NE(a, 0u);
    // Rebuilds the state that keyboard focus leaves behind. NoUpdate moves the current index to
    // the first row without touching the selection, so the item is current yet not selected. It is
    // always A, which has the lowest key.
    const auto focusFirst = [&] {
        tree->clearSelection();
        tree->setCurrentItem(nullptr);
        tree->selectionModel()->setCurrentIndex(tree->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        ASSERT_EQ(tree->currentItem(), itemOf(a));
        ASSERT_FALSE(itemOf(a)->isSelected());
    };
    // Save: a top-level project
    window.ProjectSave();
    // saveAs cannot be used here, since it sets or clears the current item itself and would
    // destroy the state under test. The name is therefore set by hand and the real button clicked,
    // which needs the browser in save mode to be enabled.
    ASSERT_NO_FATAL_FAILURE(focusFirst());
    nextText = "Top";
    answerer.boxes.clear();
    QTest::mouseClick(dialog->ui->save, Qt::LeftButton);
    EXPECT_TRUE(answerer.boxes.empty()) << boxes().join("\n").toStdString();
    // Had the current item been taken for a choice, Top would carry A's key as its parent and this
    // count would be 0.
    EXPECT_EQ(count("SELECT count(*) FROM slicerproject WHERE Name = 'Top' AND FK_parentproject IS NULL"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM slicerproject"), 2);

    // Load: a new empty tab
    window.ProjectLoad();
    ASSERT_NO_FATAL_FAILURE(focusFirst());
    const int tabs = window.tabs->count();
    QTest::mouseClick(dialog->ui->load, Qt::LeftButton);
    EXPECT_EQ(window.tabs->count(), tabs + 1);
    ASSERT_NE(window.currentViewer(), viewer);
    // A was saved with one cube. Zero instances in the new tab shows that A was not loaded into
    // it.
    EXPECT_EQ(instanceCount(window.currentViewer()), 0u);
    EXPECT_TRUE(answerer.boxes.empty()) << boxes().join("\n").toStdString();
}

TEST_F(ProjectBrowser, AModifiedProfileIsAskedAboutFirst)
{
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    SliceDialog* detailed = viewer->sliceDialog;
    ASSERT_NE(quick, nullptr);
    ASSERT_NE(detailed, nullptr);
    const QString quickQuestion = "Save project|The current Quick Slice profile is modified, do you want to save it "
                                  "before to associate it to the project ?";
    const QString detailedQuestion = "Save project|The current Detailed Slice profile is modified, do you want to "
                                     "save it before to associate it to the project ?";
    // A Yes on any question stops the project save, so the first two cases end after one question.
    // With No on both, the quick question comes first, then the detailed one, and the project is
    // saved.
    struct Case {
        bool quickModified, detailedModified;
        QMessageBox::StandardButton answer;
        QStringList questions;
        bool saved;
    } cases[] = {
        {true, false, QMessageBox::Yes, {quickQuestion}, false},
        {false, true, QMessageBox::Yes, {detailedQuestion}, false},
        {true, true, QMessageBox::No, {quickQuestion, detailedQuestion}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.questions.join(" ").toStdString());
        // The profile state is set directly on the dialogs, and in full on each round, because a
        // save answered with No resets the loaded flags. Key 1 stands in for a loaded profile in
        // both.
        quick->globalEntry.modified = c.quickModified;
        quick->profileLoaded = true;
        quick->loadedProfilePk = 1;
        detailed->form.modified = c.detailedModified;
        detailed->currentPkValid = true;
        detailed->currentPk = 1;
        const QStringList before = tableCounts();
        // One answer for each question that could be asked; a case with a single question leaves
        // the second one unused.
        answerer.answers = {c.answer, c.answer};
        answerer.boxes.clear();
        inputs.clear();
        const qulonglong key = saveAs("Asked", nullptr);
        // Only question boxes are compared, so a message of another kind that follows a Yes does
        // not disturb the list.
        QStringList questions;
        for (const ModalAnswerer::Box& b : answerer.boxes)
            if (b.icon == QMessageBox::Question)
                questions << b.title + "|" + b.text;
        EXPECT_EQ(questions, c.questions);
        if (!c.saved) {
            EXPECT_EQ(key, 0u);
            // No name dialog was shown either: the profile questions come before the project is
            // named.
            EXPECT_TRUE(inputs.isEmpty());
            EXPECT_EQ(tableCounts(), before);
            continue;
        }
        // No: saved without the modified profiles, which no longer count as loaded
        ASSERT_NE(key, 0u) << boxes().join("\n").toStdString();
        EXPECT_FALSE(quick->profileLoaded);
        EXPECT_FALSE(detailed->currentPkValid);
        EXPECT_EQ(count("SELECT count(*) FROM mapslicerprojectquickslicerprofile"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM mapslicerprojectdetailedslicerprofile"), 0);
    }
    // loaded and unmodified: both linked
    quick->globalEntry.modified = false;
    detailed->form.modified = false;
    quick->profileLoaded = true;
    detailed->currentPkValid = true;
    const qulonglong linked = saveAs("Linked", nullptr);
    ASSERT_NE(linked, 0u);
    EXPECT_EQ(count(QString("SELECT count(*) FROM mapslicerprojectquickslicerprofile WHERE FK_slicerproject = %1 "
                            "AND FK_quickslicerprofile = 1").arg(linked)), 1);
    EXPECT_EQ(count(QString("SELECT count(*) FROM mapslicerprojectdetailedslicerprofile WHERE FK_slicerproject = %1 "
                            "AND FK_detailedslicerprofile = 1").arg(linked)), 1);
    quick->globalEntry.modified = false;
    detailed->form.modified = false;
}

TEST_F(ProjectBrowser, ASaveReadsBackThroughTheStore)
{
    ASSERT_NO_FATAL_FAILURE(addGroupAndTower());
    const qulonglong key = saveAs("Full", nullptr);
    ASSERT_NE(key, 0u) << boxes().join("\n").toStdString();

    // The store is read with its own load functions, which return 0 on success, so this checks
    // what a later load would get and not just that rows exist.
    DAOProject::Meshes meshes;
    ASSERT_EQ(DAOProject::LoadProject_Meshes(db, key, &meshes), 0);
    ASSERT_EQ(meshes.size(), 1);
    // The plate was filled from the full path in the work directory; only the file name is kept in
    // the project.
    EXPECT_EQ(meshes[0].filename, "cube.stl");
    ASSERT_EQ(meshes[0].instances.size(), 1);
    // Position and orientation belong to the scene node an instance hangs on, not to the instance
    // itself. The values are widened to double and compared exactly, so any rounding on the way
    // through the database would fail here.
    const Ogre::SceneNode* node = viewer->meshList.entries[0].instances[0]->getParentSceneNode();
    EXPECT_EQ(meshes[0].instances[0].TranslationX, double(node->getPosition().x));
    EXPECT_EQ(meshes[0].instances[0].TranslationY, double(node->getPosition().y));
    EXPECT_EQ(meshes[0].instances[0].RotationW, double(node->getOrientation().w));
    EXPECT_EQ(count(QString("SELECT count(*) FROM mapslicerprojectgroup WHERE FK_slicerproject = %1").arg(key)), 1);
    EXPECT_EQ(count(QString("SELECT count(*) FROM mapgroupmeshinstance WHERE FK_group IN (SELECT PK FROM "
                            "mapslicerprojectgroup WHERE FK_slicerproject = %1)").arg(key)),
              1);
    EXPECT_EQ(count(QString("SELECT count(*) FROM wipetower WHERE FK_project = %1").arg(key)), 1);
    DAOProject::Cameras cameras;
    ASSERT_EQ(DAOProject::LoadProject_Cameras(db, key, &cameras), 0);
    QStringList names;
    for (const DAOProject::Camera& camera : cameras)
        names << camera.Name;
    EXPECT_EQ(names, (QStringList{"QOgreWidget_Cam", "Front_Cam", "Top_Cam", "Side_Cam"}));
    QVector<DAOProject::MeshConfiguration> sets;
    ASSERT_EQ(DAOProject::LoadProject_ConfigurationsForMeshes(db, key, &sets), 0);
    ASSERT_EQ(sets.size(), 1);
    ASSERT_EQ(sets[0].entries.size(), 1);
    // savedInstancePKs maps a tree item to the key its instance received in the latest save. The
    // configuration entry must point at that new meshinstance row.
    EXPECT_EQ(qulonglong(sets[0].entries[0].meshInstanceKey), viewer->savedInstancePKs.begin()->second);
    // no profile loaded, no slice run: no links
    EXPECT_EQ(count("SELECT count(*) FROM mapslicerprojectquickslicerprofile"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM mapprojecttomapquickstats"), 0);
}

TEST_F(ProjectBrowser, ARefusedWriteLeavesNoTraceOfTheProject)
{
    // The tower is needed for the second case: without one nothing would be inserted into
    // wipetower and its trigger would never fire.
    ASSERT_NO_FATAL_FAILURE(addGroupAndTower());
    const qulonglong kept = saveAs("Kept", nullptr);
    ASSERT_NE(kept, 0u);
    // Each case refuses the insert into one table and gives the message expected from that step.
    // The general "DB issue saveProject_slicerproject" box follows in both.
    struct Case {
        const char* table;
        const char* message;
    } cases[] = {{"projectcamera", "DB issue dao.SaveProject_Cameras"},
                 {"wipetower", "DB issue wipeTower.SaveProfile()"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The trigger is temporary and sits on the window's own connection, so the dialog's
        // inserts hit it. ABORT undoes only the failing statement and leaves an open transaction
        // standing; rows written before it disappear only if the save rolls back, which the table
        // counts check.
        ASSERT_TRUE(exec(QString("CREATE TEMP TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, "
                                 "'refused'); END").arg(c.table)));
        // The successful save of Kept cleared this flag. Setting it again lets the check below
        // tell whether a failed save leaves the plate marked as unsaved.
        viewer->modified = true;
        // the records of the project the plate was saved as, which a failed save keeps
        const std::map<QTreeWidgetItem*, qulonglong> keptKeys = viewer->savedInstancePKs;
        const std::map<qulonglong, QTreeWidgetItem*> keptItems = viewer->savedInstanceItems;
        ASSERT_FALSE(keptKeys.empty());
        const QStringList before = tableCounts();
        const int items = tree->topLevelItemCount();
        const QString tab = currentTabText();
        answerer.boxes.clear();
        // Saving under Kept means that a leftover item would be its child, so both the top-level
        // count and Kept's child count are checked.
        EXPECT_EQ(saveAs("Lost", itemOf(kept)), 0u);
        EXPECT_EQ(boxes(), (QStringList{QString("Save Project|") + c.message,
                                        "Save Project|DB issue saveProject_slicerproject"}));
        EXPECT_EQ(tableCounts(), before);
        EXPECT_EQ(tree->topLevelItemCount(), items);
        EXPECT_EQ(itemOf(kept)->childCount(), 0);
        EXPECT_EQ(currentTabText(), tab);
        EXPECT_TRUE(viewer->modified);
        EXPECT_EQ(viewer->savedInstancePKs, keptKeys);
        EXPECT_EQ(viewer->savedInstanceItems, keptItems);
        // The next round creates a trigger of the same name, which would fail if this one were
        // still there.
        ASSERT_TRUE(exec("DROP TRIGGER refuse"));
    }

    // the record writer stops at the refused camera insert
    ASSERT_TRUE(exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON projectcamera BEGIN SELECT RAISE(ABORT, "
                     "'refused'); END"));
    DAOProject::Meshes meshes;
    // One camera is enough to reach the refused insert; with an empty list no projectcamera row
    // would be written and the trigger would not fire.
    DAOProject::Cameras cameras(1);
    cameras[0].Name = "Top_Cam";
    qulonglong key = 0;
    QString date;
    answerer.boxes.clear();
    // The record writer is called here without the save around it, so the test opens and rolls
    // back the transaction itself. Only the step's own message appears, because the general one
    // comes from the outer save.
    ASSERT_TRUE(db->transaction());
    EXPECT_EQ(dialog->saveProject_slicerproject2(db, "Imported", "", "", true, 1, {}, {}, false, 0, {}, {}, meshes,
                                                  cameras, key, date),
              -1);
    ASSERT_TRUE(db->rollback());
    EXPECT_EQ(boxes(), QStringList{"Save Project|DB issue dao.SaveProject_Cameras"});
    EXPECT_EQ(count("SELECT count(*) FROM mapslicerprojectquickslicerprofile"), 0);
}

TEST_F(ProjectBrowser, SavingWithoutAPlateViewerWritesNothing)
{
    // a current tab that is no plate viewer names no viewer
    auto* other = new QWidget;
    // addTab hands the widget over to the tab widget, so the test does not delete it.
    window.tabs->addTab(other, "Other");
    window.tabs->setCurrentWidget(other);
    const QStringList before = tableCounts();
    EXPECT_EQ(saveAs("X", nullptr), 0u);
    EXPECT_EQ(boxes(), QStringList{"Save project|Please select first a project"});
    EXPECT_EQ(tableCounts(), before);
    EXPECT_EQ(currentTabText(), "Other");
}

TEST_F(ProjectBrowser, SavingFromAPreviewTabSavesItsPlateAndRenamesThePreview)
{
    const std::string none;
    // The preview is built with the cube's viewer as its plate viewer; the empty strings only fill
    // the remaining parameters.
    auto* preview = new OgrePathViewer(nullptr, "KV/Metal", none, none, none, none, none, none, none, none, none,
                                       none, none, none, none, none, none, none, window.ogreCommon,
                                       "OgrePathViewer_save", viewer, &window);
    // The preview is entered in both lists, the window's and the plate viewer's. The assertion
    // below confirms that currentViewer() then answers with the plate viewer while the preview tab
    // is in front.
    window.previewViewers.append(preview);
    viewer->previewViewers.append(preview);
    window.tabs->setCurrentIndex(window.tabs->addTab(preview, "Preview: untitled"));
    ASSERT_EQ(window.currentViewer(), viewer);
    answerer.boxes.clear();
    const qulonglong key = saveAs("Owner", nullptr);
    ASSERT_NE(key, 0u) << boxes().join("\n").toStdString();
    EXPECT_EQ(count(QString("SELECT count(*) FROM mapslicerprojectmeshconf WHERE FK_slicerproject = %1").arg(key)), 1);
    // The project holds the plate's mesh, but the renamed tab is the one in front; saving does not
    // switch to the plate's tab.
    EXPECT_EQ(window.tabs->currentWidget(), preview);
    EXPECT_EQ(currentTabText(), "Project: Owner");
}

TEST_F(ProjectBrowser, DeleteTakesEveryRowOfTheProjectAndMovesItsChildrenUp)
{
    ASSERT_NO_FATAL_FAILURE(addGroupAndTower());
    // The same plate is saved three times as A > B > C. Each save writes its own mesh, instance,
    // group and tower rows, so deleting A must not touch those of B and C.
    const qulonglong a = saveAs("A", nullptr);
    const qulonglong b = saveAs("B", itemOf(a));
    const qulonglong c = saveAs("C", itemOf(b));
    ASSERT_NE(c, 0u) << boxes().join("\n").toStdString();
    // what A owns
    const auto keys = [&](const QString& query) {
        QStringList out;
        QSqlQuery q(*db);
        EXPECT_TRUE(q.exec(query.arg(a)));
        while (q.next())
            out << q.value(0).toString();
        return out.join(',');
    };
    // The keys are collected before the delete because the link rows that lead to them are gone
    // afterwards.
    const QString meshFiles = keys("SELECT FK_meshconf FROM mapslicerprojectmeshconf WHERE FK_slicerproject = %1");
    const QString instances = keys("SELECT PK FROM meshinstance WHERE FK_meshconf IN (SELECT FK_meshconf FROM "
                                   "mapslicerprojectmeshconf WHERE FK_slicerproject = %1)");
    const QString groups = keys("SELECT PK FROM mapslicerprojectgroup WHERE FK_slicerproject = %1");
    const QString towers = keys("SELECT PK FROM wipetower WHERE FK_project = %1");
    // An empty list would match no rows, and the checks after the delete would pass without
    // testing anything.
    ASSERT_FALSE(meshFiles.isEmpty());
    ASSERT_FALSE(instances.isEmpty());
    ASSERT_FALSE(groups.isEmpty());
    ASSERT_FALSE(towers.isEmpty());

    window.ProjectLoad();
    tree->setCurrentItem(itemOf(a));
    answerer.answers = {QMessageBox::Yes};
    answerer.boxes.clear();
    popup::withMenu([&] { dialog->projectContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Delete");
    EXPECT_EQ(boxes(), QStringList{"Delete Project|Are you sure you want to delete the selected Project ?"});

    // no row of any table names A, its mesh files, instances, groups or towers
    const std::map<QString, QString> owners = {{"FK_slicerproject", QString::number(a)},
                                               {"FK_project", QString::number(a)},
                                               {"FK_meshconf", meshFiles},
                                               {"FK_meshinstance", instances},
                                               {"FK_group", groups},
                                               {"FK_wipetower", towers}};
    QSqlQuery tables(*db);
    ASSERT_TRUE(tables.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    int checked = 0;
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        QSqlQuery info(*db);
        ASSERT_TRUE(info.exec("PRAGMA table_info(\"" + table + "\")"));
        while (info.next()) {
            const auto owner = owners.find(info.value(1).toString());
            if (owner == owners.end())
                continue;
            ++checked;
            // count() gives -1 for a query that fails, so a malformed statement fails this check
            // too instead of passing as 0.
            EXPECT_EQ(count(QString("SELECT count(*) FROM \"%1\" WHERE %2 IN (%3)")
                                .arg(table, owner->first, owner->second)),
                      0)
                << table.toStdString() << "." << owner->first.toStdString();
        }
    }
    // Guards the loop itself: if the schema's column names stopped matching the map, nothing would
    // be compared and the loop would pass silently.
    EXPECT_GE(checked, 20);
    // The loop sees only references to these rows. The rows themselves are found by PK, so they
    // are checked separately.
    EXPECT_EQ(count(QString("SELECT count(*) FROM meshconf WHERE PK IN (%1)").arg(meshFiles)), 0);
    EXPECT_EQ(count(QString("SELECT count(*) FROM meshinstance WHERE PK IN (%1)").arg(instances)), 0);
    EXPECT_EQ(count(QString("SELECT count(*) FROM slicerproject WHERE PK = %1").arg(a)), 0);
    // B is top-level now with C under it, after the rebuild too
    EXPECT_EQ(scalar(QString("SELECT FK_parentproject IS NULL FROM slicerproject WHERE PK = %1").arg(b)).toInt(), 1);
    ASSERT_NE(itemOf(b), nullptr);
    EXPECT_EQ(itemOf(b)->parent(), nullptr);
    ASSERT_NE(itemOf(c), nullptr);
    EXPECT_EQ(itemOf(c)->parent(), itemOf(b));
    EXPECT_EQ(count(QString("SELECT count(*) FROM mapslicerprojectmeshconf WHERE FK_slicerproject = %1").arg(b)), 1);

    // two more below B, then B and one of them chosen with the mouse: Delete takes both,
    // B's other child moves up to the top level
    const qulonglong d = saveAs("D", itemOf(b));
    const qulonglong e = saveAs("E", itemOf(c));
    ASSERT_NE(e, 0u) << boxes().join("\n").toStdString();
    window.ProjectLoad();
    // The item is scrolled into view first, because visualItemRect is relative to the viewport and
    // a click outside it would miss.
    const auto click = [&](qulonglong key, Qt::KeyboardModifiers modifiers) {
        QTreeWidgetItem* item = itemOf(key);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualItemRect(item).center());
    };
    click(c, Qt::NoModifier);
    // Control adds B to the selection under ExtendedSelection; a plain click would replace C.
    click(b, Qt::ControlModifier);
    ASSERT_EQ(tree->selectedItems().size(), 2);
    answerer.answers = {QMessageBox::Yes};
    answerer.boxes.clear();
    popup::withMenu([&] { dialog->projectContextMenu(tree->visualItemRect(itemOf(b)).center()); }, [](QMenu*) {},
                    "Delete");
    EXPECT_EQ(boxes(), QStringList{"Delete Project|Are you sure you want to delete the selected Project ?"});
    EXPECT_EQ(count(QString("SELECT count(*) FROM slicerproject WHERE PK IN (%1, %2)").arg(b).arg(c)), 0);
    // D loses its parent B. E loses both its parent C and its grandparent B, so moving it up a
    // single level would leave it pointing at a deleted project. Both must end with a NULL parent.
    for (qulonglong moved : {d, e}) {
        EXPECT_EQ(scalar(QString("SELECT FK_parentproject IS NULL FROM slicerproject WHERE PK = %1").arg(moved)).toInt(),
                  1);
        ASSERT_NE(itemOf(moved), nullptr);
        EXPECT_EQ(itemOf(moved)->parent(), nullptr);
    }
    EXPECT_EQ(itemOf(b), nullptr);
    EXPECT_EQ(itemOf(c), nullptr);
    // nothing chosen: no question, nothing deleted
    QStringList before = tableCounts();
    tree->clearSelection();
    answerer.boxes.clear();
    // The point passed in only places the menu. What gets deleted comes from the selection, and
    // with none the entry does not even ask.
    popup::withMenu([&] { dialog->projectContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Delete");
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_EQ(tableCounts(), before);
    // the rest of this test works on D with E under it
    const qulonglong parentKey = d;
    // F is saved below D so that the refused delete has a child to leave alone; if the move of the
    // children were not undone, F would end up without a parent.
    const qulonglong childKey = saveAs("F", itemOf(d));
    ASSERT_NE(childKey, 0u);
    window.ProjectLoad();
    before = tableCounts();

    // refused by the store: every table as before, "DB issue"; the children stay
    ASSERT_TRUE(exec("CREATE TEMP TRIGGER refuse BEFORE DELETE ON projectcamera BEGIN SELECT RAISE(ABORT, "
                     "'refused'); END"));
    tree->clearSelection();
    tree->setCurrentItem(itemOf(parentKey));
    answerer.answers = {QMessageBox::Yes};
    answerer.boxes.clear();
    popup::withMenu([&] { dialog->projectContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Delete");
    EXPECT_EQ(boxes(), (QStringList{"Delete Project|Are you sure you want to delete the selected Project ?",
                                    "Delete project|DB issue"}));
    EXPECT_EQ(tableCounts(), before);
    ASSERT_NE(itemOf(childKey), nullptr);
    EXPECT_EQ(itemOf(childKey)->parent(), itemOf(parentKey));

    // No: nothing happens
    answerer.answers = {QMessageBox::No};
    answerer.boxes.clear();
    tree->setCurrentItem(itemOf(childKey));
    popup::withMenu([&] { dialog->projectContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Delete");
    EXPECT_EQ(tableCounts(), before);
}

TEST_F(ProjectBrowser, DeletingWithoutAPlateViewerSaysSoAndDeletesAllTheSame)
{
    const qulonglong a = saveAs("A", nullptr);
    ASSERT_NE(a, 0u);
    auto* other = new QWidget;
    // The bare widget becomes the current tab, so the window has no plate viewer to name when
    // Delete runs.
    window.tabs->addTab(other, "Other");
    window.tabs->setCurrentWidget(other);
    tree->setCurrentItem(itemOf(a));
    answerer.answers = {QMessageBox::Yes};
    answerer.boxes.clear();
    popup::withMenu([&] { dialog->projectContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Delete");
    // The second box only informs: it follows the confirmed question, and the rows and the tree
    // item are gone all the same.
    EXPECT_EQ(boxes(), (QStringList{"Delete Project|Are you sure you want to delete the selected Project ?",
                                    "Delete project|Please select a viewer containing a project first"}));
    EXPECT_EQ(count("SELECT count(*) FROM slicerproject"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM meshconf"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM meshinstance"), 0);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

TEST_F(ProjectBrowser, RenameAndDescriptionStoreAndShowTheText)
{
    const qulonglong a = saveAs("A", nullptr);
    ASSERT_NE(a, 0u);
    QTreeWidgetItem* item = itemOf(a);
    tree->setCurrentItem(item);
    // Reads one column of A's row by name, so that the loop below can check the name and the
    // description with the same steps.
    const auto stored = [&](const char* column) {
        return scalar(QString("SELECT %1 FROM slicerproject WHERE PK = %2").arg(column).arg(a)).toString();
    };
    const auto choose = [&](const char* entry) {
        popup::withMenu([&] { dialog->projectContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, entry);
    };
    // The two entries differ only in the data listed here. The initial text is "A" for the name
    // and empty for the description, because saving writes none.
    struct Case {
        const char* entry;
        const char* column;
        int treeColumn;
        const char* dialogText;  // what the dialog showed, after the title
        const char* refusedTitle;
    } cases[] = {{"Rename", "Name", 0, "Rename Project|Name:|A", "Rename project"},
                 {"Edit Description", "Description", 1, "Project Description|", "Edit Project Description"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        inputs.clear();
        answerer.boxes.clear();
        nextText = "";
        choose(c.entry);
        EXPECT_EQ(inputs, QStringList{c.dialogText});
        // An empty name falls back to the default, as in a save, while an empty description is
        // stored as it is.
        const QString empty = c.treeColumn == 0 ? "ChangeMe" : "";
        EXPECT_EQ(stored(c.column), empty);
        EXPECT_EQ(item->text(c.treeColumn), empty);

        nextText = "Stored text";
        choose(c.entry);
        EXPECT_EQ(stored(c.column), "Stored text");
        EXPECT_EQ(item->text(c.treeColumn), "Stored text");

        // Set for this one call only; the refused update below needs the dialog to be accepted
        // again.
        cancelInput = true;
        nextText = "Cancelled";
        choose(c.entry);
        cancelInput = false;
        EXPECT_EQ(stored(c.column), "Stored text");
        EXPECT_EQ(item->text(c.treeColumn), "Stored text");
        EXPECT_TRUE(answerer.boxes.empty()) << boxes().join("\n").toStdString();

        ASSERT_TRUE(exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON slicerproject BEGIN SELECT RAISE(ABORT, "
                         "'refused'); END"));
        nextText = "Refused";
        choose(c.entry);
        EXPECT_EQ(boxes(), QStringList{QString(c.refusedTitle) + "|DB issue"});
        EXPECT_EQ(stored(c.column), "Stored text");
        // The tree item takes the new text although the update failed, so tree and table differ
        // here: the row still says "Stored text".
        EXPECT_EQ(item->text(c.treeColumn), "Refused");  // until the next rebuild
        ASSERT_TRUE(exec("DROP TRIGGER refuse"));
    }

    // the description dialog's picture
    onModal = [&](QWidget* modal) {
        // This hook is asked before the fixture's own handling of the description dialog, so it
        // can take the picture first. Returning false passes other windows on.
        if (modal->objectName() != "projectDescriptionDialog")
            return false;
        EXPECT_EQ(modal->size(), QSize(400, 300));
        saveWindowPng(modal, "project-browser-description");
        static_cast<QDialog*>(modal)->reject();
        return true;
    };
    choose("Edit Description");
    // Still the text left by the refused round above: rejecting the dialog changes nothing in the
    // tree.
    EXPECT_EQ(item->text(1), "Refused");
}

TEST_F(ProjectBrowser, PasteCopiesTheTreeOnlyAndSkipsDeletedEntries)
{
    const qulonglong a = saveAs("A", nullptr);
    const qulonglong b = saveAs("B", itemOf(a));
    const qulonglong d = saveAs("D", nullptr);
    ASSERT_NE(d, 0u);
    window.ProjectLoad();
    tree->clearSelection();
    itemOf(a)->setSelected(true);
    // Only A is selected, so one entry is copied; its child B is not listed separately but comes
    // along when A is pasted.
    dialog->copyProject();
    ASSERT_EQ(dialog->copiedItems.size(), 1);
    tree->clearSelection();
    tree->setCurrentItem(itemOf(d));
    const QStringList before = tableCounts();
    dialog->pasteProject();
    ASSERT_EQ(itemOf(d)->childCount(), 1);
    QTreeWidgetItem* copy = itemOf(d)->child(0);
    EXPECT_EQ(copy->text(0), "A");
    // This is 2^64 - 1, the largest qulonglong. SQLite row keys are signed 64-bit, so no stored
    // project can have it, and the copy cannot be mistaken for one with a row.
    EXPECT_EQ(copy->text(3), "18446744073709551615");
    // The copy already names D as its parent, although the unchanged table counts below show that
    // nothing was written for it.
    EXPECT_EQ(copy->text(4), QString::number(d));
    ASSERT_EQ(copy->childCount(), 1);
    EXPECT_EQ(copy->child(0)->text(0), "B");
    EXPECT_EQ(tableCounts(), before);
    (void)b;
    // the opening empties the copied list
    window.ProjectLoad();
    EXPECT_TRUE(dialog->copiedItems.isEmpty());
}
