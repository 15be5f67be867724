// Loading a project into a tab, the profiles offered after a load, and the project
// statistics window.
#include "tests/projects/ProjectBrowserFixture.h"

#include <array>
#include <cmath>

#include <QTableWidget>

#include "app/StatDialog.h"
#include "slicing/QuickSlicer.h"
#include "slicing/Slicer.h"
#include "dialogs/WipeTowersDialog.h"
#include "projects/ProjectProfilesDialog.h"
#include "store/DAOStats.h"
#include "ui_projectStatisticsDialog.h"
#include "ui_viewerMainWindow.h"
#include "viewer/tools/CameraDialog.h"
#include "store/WipeTowerData.h"

namespace {

// Adds a richer plate and a plate comparison to the base fixture. Tests that don't call fillPlate
// work on the base fixture's plate, which holds one instance.
class ProjectLoad : public ProjectBrowserTest {
protected:
    ProjectLoad() : ProjectBrowserTest("project-load") {}

    // The cube twice and a gear: two meshes, three instances; the first instance grouped,
    // one wipe tower, the cameras moved.
    void fillPlate()
    {
        // The gear is a cube of another size under its own file name, so it counts as a second
        // mesh rather than another instance of the first.
        gear = env.work + "/gear.stl";
        writeCubeStl(gear, 12.0f);
        // The cube is already on the plate, so importing it again adds an instance but no mesh
        // entry: two entries, 1 + 2 = 3 instances.
        importOntoPlate(viewer, {QString::fromStdString(gear), QString::fromStdString(cube)});
        ASSERT_EQ(viewer->meshList.entries.size(), 2u);
        ASSERT_EQ(instanceCount(viewer), 3u);
        QTreeWidgetItem* instance = viewer->objectTreeItems.begin()->second;
        // onGroup works on the selection, so whatever the import left selected is dropped first;
        // otherwise the group could take in more than this one instance.
        viewer->ui->treeWidget->clearSelection();
        instance->setSelected(true);
        viewer->onGroup();
        addTower(viewer);
        ASSERT_EQ(viewer->wipeTowersDialog->rowToData.size(), 1u);
        DAOProject::Cameras cameras;
        viewer->cameraDialog->getCameras(cameras);
        // Shifts the cameras away from where they stood, so that a load which leaves a new tab's
        // cameras untouched can't pass for one that restores them. X and Z are the coordinates
        // expectSame compares.
        for (DAOProject::Camera& camera : cameras) {
            camera.positionX += 123.0;
            camera.positionZ += 45.0;
        }
        viewer->cameraDialog->setCameras(cameras);
    }

    // What a comparison of two plates reads: files, transforms, groups, towers, cameras.
    struct Plate {
        // In mesh list order; expectSame compares the lists position by position, so a load that
        // reorders meshes counts as a difference.
        QStringList files;
        // One row per instance: position at 0 to 2, scale at 3 to 5, orientation as w, x, y, z at
        // 6 to 9.
        std::vector<std::array<double, 10>> transforms;
        QStringList groups;  // "group:child count"
        std::vector<double> towerWidths;
        DAOProject::Cameras cameras;
    };
    // Copies values out of the viewer, so the result stays valid as a baseline after the viewer
    // changes or another tab is opened.
    static Plate plateOf(OgreViewer* v)
    {
        Plate p;
        for (const ProjectMeshEntry& entry : v->meshList.entries) {
            p.files << QString::fromStdString(entry.name);
            for (Ogre::ManualObject* object : entry.instances) {
                // The transform lives on the scene node, not on the mesh object, and these getters
                // return it relative to the node's parent.
                const Ogre::SceneNode* n = object->getParentSceneNode();
                const Ogre::Vector3 at = n->getPosition(), scale = n->getScale();
                const Ogre::Quaternion turn = n->getOrientation();
                p.transforms.push_back({double(at.x), double(at.y), double(at.z), double(scale.x),
                                        double(scale.y), double(scale.z), double(turn.w), double(turn.x),
                                        double(turn.y), double(turn.z)});
            }
        }
        // Walks the whole tree, nested items included; items of type 3 are the groups. A group
        // with a single member ends in ":1".
        for (QTreeWidgetItemIterator it(v->ui->treeWidget); *it != nullptr; ++it)
            if ((*it)->type() == 3)
                p.groups << (*it)->text(0) + ":" + QString::number((*it)->childCount());
        // Rows without a tower are skipped, so this list can be shorter than rowToData.
        for (const auto& row : v->wipeTowersDialog->rowToData)
            if (row.second != nullptr)
                p.towerWidths.push_back(row.second->width);
        v->cameraDialog->getCameras(p.cameras);
        return p;
    }
    // The ASSERT lines return from this helper alone; the calling test carries on after a size
    // mismatch.
    static void expectSame(const Plate& a, const Plate& b)
    {
        EXPECT_EQ(a.files, b.files);
        // Sizes must agree before the loop, which indexes b with a's range.
        ASSERT_EQ(a.transforms.size(), b.transforms.size());
        for (size_t i = 0; i < a.transforms.size(); ++i)
            for (size_t k = 0; k < 10; ++k)
                EXPECT_NEAR(a.transforms[i][k], b.transforms[i][k], 1e-9) << i << "," << k;
        EXPECT_EQ(a.groups, b.groups);
        // Widths are compared exactly, unlike the transforms (1e-9) and the camera positions
        // (1e-3), so they have to come back from the database without rounding.
        EXPECT_EQ(a.towerWidths, b.towerWidths);
        ASSERT_EQ(a.cameras.size(), b.cameras.size());
        // Name, X and Z are compared; a difference in another camera field goes unnoticed here.
        for (int i = 0; i < a.cameras.size(); ++i) {
            EXPECT_EQ(a.cameras[i].Name, b.cameras[i].Name);
            EXPECT_NEAR(a.cameras[i].positionX, b.cameras[i].positionX, 1e-3);
            EXPECT_NEAR(a.cameras[i].positionZ, b.cameras[i].positionZ, 1e-3);
        }
    }

    std::string gear;
};

}  // namespace

TEST_F(ProjectLoad, LoadWithNothingSelectedAddsOneEmptyTab)
{
    window.ProjectLoad();
    // Counted after ProjectLoad, so the difference below comes from the click on the load button
    // alone.
    const int tabs = window.tabs->count();
    tree->setCurrentItem(nullptr);
    dialog->ui->load->click();
    ASSERT_EQ(window.tabs->count(), tabs + 1);
    EXPECT_EQ(currentTabText(), "Project: untitled");
    OgreViewer* added = window.currentViewer();
    ASSERT_NE(added, viewer);
    EXPECT_EQ(instanceCount(added), 0u);
    // With no project behind the tab there is no key to carry.
    EXPECT_FALSE(added->projectPK.has_value());
    EXPECT_TRUE(answerer.boxes.empty()) << boxes().join("\n").toStdString();
}

TEST_F(ProjectLoad, ASavedPlateComesBackIntoANewTab)
{
    // A fatal failure inside fillPlate only returns from fillPlate; this wrapper makes it end the
    // test too.
    ASSERT_NO_FATAL_FAILURE(fillPlate());
    // Taken before the saves, so the loaded tab is compared with the plate as it was built.
    const Plate saved = plateOf(viewer);
    // Each save passes the previous project's item as parent, which gives the path A/B/C. The
    // plate doesn't change in between, so all three hold the same three instances.
    const qulonglong a = saveAs("A", nullptr);
    const qulonglong b = saveAs("B", itemOf(a));
    const qulonglong c = saveAs("C", itemOf(b));
    // A key of 0 means the save failed; the boxes then tell why.
    ASSERT_NE(c, 0u) << boxes().join("\n").toStdString();
    window.ProjectLoad();
    // Drops the boxes raised by the saves, so the check further down sees only those of the load.
    answerer.boxes.clear();

    // a double-click loads into a new tab named by the path
    QTreeWidgetItem* item = itemOf(c);
    // The current item has to be set first: the signal carries the current index, and emitting it
    // by hand doesn't select anything.
    tree->setCurrentItem(item);
    emit tree->doubleClicked(tree->currentIndex());
    OgreViewer* loaded = window.currentViewer();
    ASSERT_NE(loaded, viewer);
    EXPECT_EQ(currentTabText(), "Project: A/B/C");
    EXPECT_EQ(window.windowTitle(), "Quintrel3D Slicer | Project: A/B/C");
    ASSERT_TRUE(loaded->projectPK.has_value());
    EXPECT_EQ(*loaded->projectPK, c);
    expectSame(plateOf(loaded), saved);
    // no mapped profile: no question, no profiles dialog (the towers may warn about their tool)
    for (const QString& box : boxes())
        EXPECT_TRUE(box.startsWith("Wipe Towers|")) << box.toStdString();
    EXPECT_TRUE(others.isEmpty()) << others.join("\n").toStdString();
    saveWindowPng(&window, "project-load-tab");

    // into the current viewer: meshes added, towers replaced, cameras moved, key forgotten
    DAOProject::Cameras cameras;
    // Moves the loaded cameras 500 off their saved X, so finding them back there proves that the
    // second load set them.
    loaded->cameraDialog->getCameras(cameras);
    for (DAOProject::Camera& camera : cameras)
        camera.positionX -= 500.0;
    loaded->cameraDialog->setCameras(cameras);
    tree->setCurrentItem(itemOf(a));
    // The first callable opens the menu, the empty one has nothing to check in it, and the last
    // argument is the entry to choose.
    popup::withMenu([&] { dialog->projectContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Load inside Current Viewer");
    EXPECT_EQ(window.currentViewer(), loaded);
    // Three instances from C plus three from A.
    EXPECT_EQ(instanceCount(loaded), 6u);
    // Both projects hold one tower, so adding instead of replacing would give 2.
    EXPECT_EQ(plateOf(loaded).towerWidths.size(), 1u);
    EXPECT_NEAR(plateOf(loaded).cameras[0].positionX, saved.cameras[0].positionX, 1e-3);
    EXPECT_EQ(currentTabText(), "Project: A");
    // The tab takes A's name but no key, neither C's nor A's: its plate now holds the contents of
    // both.
    EXPECT_FALSE(loaded->projectPK.has_value());
}

TEST_F(ProjectLoad, LoadInsideWithoutATabMakesOne)
{
    const qulonglong a = saveAs("A", nullptr);
    ASSERT_NE(a, 0u);
    // The save above has to come first, as it stores the plate of the tab closed here.
    window.closeTab_(window.tabs->currentIndex(), true);
    ASSERT_EQ(window.currentViewer(), nullptr);
    window.ProjectLoad();
    tree->setCurrentItem(itemOf(a));
    popup::withMenu([&] { dialog->projectContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Load inside Current Viewer");
    OgreViewer* made = window.currentViewer();
    ASSERT_NE(made, nullptr);
    // The one instance that was on the plate when A was saved.
    EXPECT_EQ(instanceCount(made), 1u);
    EXPECT_EQ(currentTabText(), "Project: A");
}

TEST_F(ProjectLoad, MappedProfilesAreOfferedAfterALoad)
{
    // Rows go in from parent to child, each pointing at key 1 of the row before: core,
    // configuration, profile. The mapping row comes last because it also needs the key of the
    // saved project.
    ASSERT_TRUE(exec("INSERT INTO PrinterCore(PK, Brand, Name) VALUES (1, 'Acme', 'P1')"));
    ASSERT_TRUE(exec("INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (1, 'Bundle', 'b', 1)"));
    ASSERT_TRUE(exec("INSERT INTO quickslicerprofile(PK, name, description, FK_PRINTERCONF) VALUES (1, 'Fine', 'f', 1)"));
    const qulonglong a = saveAs("A", nullptr);
    ASSERT_NE(a, 0u);
    ASSERT_TRUE(exec(QString("INSERT INTO mapslicerprojectquickslicerprofile(FK_slicerproject, FK_quickslicerprofile) "
                             "VALUES (%1, 1)").arg(a)));
    QStringList profilesShown;
    // The handler closes the profiles dialog, so the modal call returns, and answers true for it;
    // false leaves other modals to the fixture.
    onModal = [&](QWidget* modal) {
        if (auto* profiles = qobject_cast<ProjectProfilesDialog*>(modal)) {
            // Two flags, form built and viewer set: "1:1" means both are there.
            profilesShown << QString::number(profiles->ui != nullptr) + ":" + QString::number(profiles->viewer != nullptr);
            profiles->reject();
            return true;
        }
        return false;
    };
    window.ProjectLoad();
    // Boxes are compared as "title|text".
    const QString question = "Load Project|Do you want to use an already mapped profile ?";

    // No: the question alone
    tree->setCurrentItem(itemOf(a));
    // One answer for the single question expected; the Yes case sets its own before loading again.
    answerer.answers = {QMessageBox::No};
    answerer.boxes.clear();
    dialog->LoadProject();
    EXPECT_EQ(boxes(), QStringList{question});
    EXPECT_TRUE(profilesShown.isEmpty());

    // Yes: the profiles dialog with the new tab's viewer
    answerer.answers = {QMessageBox::Yes};
    answerer.boxes.clear();
    dialog->LoadProject();
    EXPECT_EQ(boxes(), QStringList{question});
    // One entry in the list also shows that the dialog opened once.
    EXPECT_EQ(profilesShown, QStringList{"1:1"});

    // "Show Profiles": at once, without the question; nothing without a current project
    answerer.boxes.clear();
    profilesShown.clear();
    popup::withMenu([&] { dialog->projectContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Show Profiles");
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_EQ(profilesShown, QStringList{"1:1"});
    // Without a current item the same menu entry has no project to work on.
    tree->setCurrentItem(nullptr);
    profilesShown.clear();
    popup::withMenu([&] { dialog->projectContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Show Profiles");
    EXPECT_TRUE(profilesShown.isEmpty());
}

TEST_F(ProjectLoad, ATableThatCannotBeReadStopsOrIsReported)
{
    const qulonglong a = saveAs("A", nullptr);
    ASSERT_NE(a, 0u);
    struct Case {
        const char* table;
        QStringList boxes;
        bool groupsRead;
    } cases[] = {
        {"mapslicerprojectgroup", {"Load Project|DB issue daoGroup"}, false},
        {"projectcamera", {"Load Project|DB issue p.LoadProject_Cameras"}, true},
    };
    window.ProjectLoad();
    // The table is renamed away to make its query fail and renamed back at the end, so the next
    // case misses only its own table. The load gets past the failure: the tab is there, named and
    // with its mesh.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // arg replaces both places of %1, for example "ALTER TABLE projectcamera RENAME TO
        // projectcamera_away".
        ASSERT_TRUE(exec(QString("ALTER TABLE %1 RENAME TO %1_away").arg(c.table)));
        tree->setCurrentItem(itemOf(a));
        answerer.boxes.clear();
        dialog->LoadProject();
        // EXPECT rather than ASSERT from here on, so a mismatch doesn't skip the rename back.
        EXPECT_EQ(boxes(), c.boxes);
        OgreViewer* loaded = window.currentViewer();
        EXPECT_EQ(instanceCount(loaded), 1u);  // the meshes stay
        EXPECT_EQ(currentTabText(), "Project: A");
        ASSERT_TRUE(exec(QString("ALTER TABLE %1_away RENAME TO %1").arg(c.table)));
    }
}

TEST_F(ProjectLoad, TheStatisticsWindowListsTheProjectsSlices)
{
    const qulonglong empty = saveAs("Empty", nullptr);
    const qulonglong sliced = saveAs("Sliced", nullptr);
    ASSERT_NE(sliced, 0u);
    // a quick and a detailed slice stored with `sliced`
    DAOStats::StatEntry quick;
    quick.logs = "quick run";
    // A value is stored as name, unit and text.
    quick.core = {{"Layers", "", "42"}};
    DAOStats::StatSlice slice;
    slice.slice = "Slice 0";
    slice.totals = {{"Total Time", "s", "1.5"}};
    quick.slices = {slice};
    // Has logs but no slices, which gives the zeros in the last check of its window.
    DAOStats::StatEntry detailed;
    detailed.logs = "detailed run";
    qulonglong quickLink = 0, detailedLink = 0, entryKey = 0;
    // Returns 0 on success and hands back the key of the link row, not of the entry itself.
    // SaveStats_Project needs these link keys, so both slices are stored before it runs. entryKey
    // is overwritten by the second call.
    ASSERT_EQ(DAOStats::SaveStats_QuickSlice(db, 1, quick, quickLink, entryKey), 0);
    ASSERT_EQ(DAOStats::SaveStats_DetailedSlice(db, 1, detailed, detailedLink, entryKey), 0);
    ASSERT_EQ(DAOStats::SaveStats_Project(db, sliced, true, quickLink, true, detailedLink), 0);

    window.ProjectLoad();
    QStringList shown;  // "quick rows/detailed rows/current tab"
    // Reads the tables while the window is open, then rejects it so that showProjectStatistics can
    // return.
    onModal = [&](QWidget* modal) {
        if (modal->objectName() != "projectStatisticsDialog")
            return false;
        shown << QString("%1/%2/%3")
                     .arg(dialog->statisticsUi->tableQuickSlicer->rowCount())
                     .arg(dialog->statisticsUi->tableSlicer->rowCount())
                     .arg(dialog->statisticsUi->tabWidget->currentIndex());
        if (shown.size() == 1)
            saveWindowPng(modal, "project-statistics");
        static_cast<QDialog*>(modal)->reject();
        return true;
    };
    // nothing selected: nothing
    tree->setCurrentItem(nullptr);
    dialog->showProjectStatistics(db, tree);
    EXPECT_TRUE(shown.isEmpty());
    // The window is created on the first showing that has a project, not with the browser dialog.
    EXPECT_EQ(dialog->statisticsDialog, nullptr);

    tree->setCurrentItem(itemOf(empty));
    popup::withMenu([&] { dialog->projectContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Show Statistics");
    // No rows in either table and the first tab in front.
    EXPECT_EQ(shown, QStringList{"0/0/0"});
    ASSERT_NE(dialog->statisticsDialog, nullptr);
    EXPECT_EQ(dialog->statisticsDialog->windowTitle(), "Project Statistics");
    EXPECT_EQ(dialog->statisticsDialog->size(), QSize(757, 532));
    EXPECT_EQ(dialog->statisticsUi->tabWidget->tabText(0), "Quick Slicer");
    // "Show" on an empty table opens nothing
    QStringList statWindows;
    // Replaces the handler for the project window. That window is closed by now, but its form
    // still exists, so its table menu can be called directly.
    onModal = [&](QWidget* modal) {
        if (auto* stats = qobject_cast<StatDialog*>(modal)) {
            statWindows << stats->textEdit->toPlainText() + "|" + QString::number(stats->tableSlices->rowCount()) +
                               "|" + QString::number(stats->result != nullptr);
            stats->reject();
            return true;
        }
        return false;
    };
    popup::withMenu([&] { dialog->ShowQuickSlicerStatisticsContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Show");
    EXPECT_TRUE(statWindows.isEmpty());

    shown.clear();
    onModal = [&](QWidget* modal) {
        if (modal->objectName() != "projectStatisticsDialog")
            return false;
        shown << QString("%1/%2").arg(dialog->statisticsUi->tableQuickSlicer->rowCount())
                                 .arg(dialog->statisticsUi->tableSlicer->rowCount());
        static_cast<QDialog*>(modal)->reject();
        return true;
    };
    tree->setCurrentItem(itemOf(sliced));
    dialog->showProjectStatistics(db, tree);
    // One quick and one detailed row, and none left over from the empty project shown before in
    // the same window.
    EXPECT_EQ(shown, QStringList{"1/1"});
    // Column 1 holds the key of the statistics entry, which is looked up through the link row
    // because SaveStats_QuickSlice returned the link's key.
    EXPECT_EQ(dialog->statisticsUi->tableQuickSlicer->item(0, 1)->text(), QString::number(
        scalar(QString("SELECT FK_statentry FROM mapquickslicertostats WHERE PK = %1").arg(quickLink)).toLongLong()));

    // "Show" opens the row's entry once, with the stored values and a job holding its slices
    statWindows.clear();
    onModal = [&](QWidget* modal) {
        if (auto* stats = qobject_cast<StatDialog*>(modal)) {
            // Borrowed from the dialog, which still owns the job, so it is read before the reject.
            const CommonSlicer* job = stats->result.get();
            const auto* quickJob = dynamic_cast<const QuickSlicer*>(job);
            const auto* detailedJob = dynamic_cast<const Slicer*>(job);
            // The cast that succeeds tells which kind of job was built; 99 stands for neither, and
            // can't be mistaken for the 0 or 1 expected below.
            const size_t records = quickJob != nullptr      ? quickJob->sliceStatEntries.size()
                                   : detailedJob != nullptr ? detailedJob->sliceStatEntries.size()
                                                            : 99;
            statWindows << stats->textEdit->toPlainText() + "|" + QString::number(stats->tableSlices->rowCount()) +
                               "|" + QString::number(records) + (quickJob != nullptr ? "q" : detailedJob ? "d" : "-");
            stats->reject();
            return true;
        }
        return false;
    };
    // "Show" works on the current row, so one is chosen before the menu opens.
    dialog->statisticsUi->tableQuickSlicer->setCurrentCell(0, 0);
    popup::withMenu([&] { dialog->ShowQuickSlicerStatisticsContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Show");
    // Log text, one row in the slice table, one slice record in the job, and q for a QuickSlicer:
    // the single "Slice 0" stored above.
    EXPECT_EQ(statWindows, QStringList{"quick run|1|1q"});
    dialog->statisticsUi->tableSlicer->setCurrentCell(0, 0);
    popup::withMenu([&] { dialog->ShowSlicerStatisticsContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Show");
    // Stops before index 1 is read if the second window didn't open; a size of 3 would mean that
    // one opened twice.
    ASSERT_EQ(statWindows.size(), 2);
    EXPECT_EQ(statWindows[1], "detailed run|0|0d");
    EXPECT_TRUE(answerer.boxes.empty()) << boxes().join("\n").toStdString();

    // ten calls leave one window
    for (int i = 0; i < 10; ++i)
        dialog->showProjectStatistics(db, tree);
    int windows = 0;
    // findChildren also returns hidden dialogs, so a window left behind by an earlier call would
    // be counted.
    for (QDialog* child : dialog->findChildren<QDialog*>())
        windows += child->objectName() == "projectStatisticsDialog";
    EXPECT_EQ(windows, 1);

    // the links cannot be read: the message, the window all the same
    ASSERT_TRUE(exec("ALTER TABLE mapprojecttomapquickstats RENAME TO mapprojecttomapquickstats_away"));
    // Records only that the window came up, since the row counts don't matter once the links can't
    // be read.
    onModal = [&](QWidget* modal) {
        if (modal->objectName() != "projectStatisticsDialog")
            return false;
        shown << "shown";
        static_cast<QDialog*>(modal)->reject();
        return true;
    };
    shown.clear();
    answerer.boxes.clear();
    // The table stays renamed, so a step that reads the links has to go before this one.
    dialog->showProjectStatistics(db, tree);
    EXPECT_EQ(boxes(), QStringList{"Show Project Statistics|DB issue dao.LoadStats_Project"});
    // The failed read is reported in a box, yet the window still opens, once.
    EXPECT_EQ(shown.size(), 1);
}
