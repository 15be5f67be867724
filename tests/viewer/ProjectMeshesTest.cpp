/*
 * Drives saving, loading and deleting a project's meshes against an SQLite file and checks both
 * the table rows and the rebuilt scene. The fixture writes the schema, opens one named connection
 * and answers modal dialogs from a callback, because the calls under test block while such a
 * dialog is open. A typical test imports cube files, saves them, clears the bed, loads them back
 * and compares. Test bodies and callback share `repairTo`, `repairRows` and `answerer`, so these
 * have to be set or cleared before the load they are meant for. The last test checks the choice of
 * a default support configuration without fixture or database.
 */
#include <gtest/gtest.h>

#include <Ogre.h>

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTimer>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVariant>

#include "app/SlicerMain.h"
#include "dialogs/MeshInstanceSupport.h"
#include "store/DAOLog.h"
#include "store/DAOSchema.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "viewer/ImportFileErrorDialog.h"
#include "ui_importFileErrorDialog.h"
#include "viewer/OgreViewer.h"

namespace {

// `viewer` and `env` are inherited. This class adds the database and the answers to modal dialogs.
class ProjectMeshesTest : public ProjectWindowTest {
protected:
    ProjectMeshesTest() : ProjectWindowTest("project-meshes") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        QString error;
        // The schema has to be in the file before the connection opens it, because SQLite would
        // otherwise create an empty database there and the tests would miss their tables.
        ASSERT_TRUE(DAOSchema::writeDatabaseFile(SLICER_SCHEMA_FILE, path, error)) << error.toStdString();
        {
            // This local handle hides the member of the same name. Its scope ends before the
            // member is assigned, while the connection itself stays registered with Qt under its
            // name.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "project-meshes");
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
        }
        // Fetched again by name, so the member and the local handle above refer to the same
        // connection.
        db = QSqlDatabase::database("project-meshes");
        // progress dialogs are modal too: leave them alone; the repair dialog is answered
        // by `repair` when set
        answerer.otherModal = [this](QWidget* modal) {
            // True reports the modal as dealt with, false as unknown to this callback. A progress
            // dialog therefore returns true without being touched.
            if (qobject_cast<QProgressDialog*>(modal) != nullptr)
                return true;
            auto* dialog = qobject_cast<ImportFileErrorDialog*>(modal);
            if (dialog == nullptr)
                return false;
            repairRows.push_back(dialog->ui->tableWidget->rowCount());
            // An empty `repairTo` plays the user who dismisses the dialog, so the missing files
            // stay unrepaired.
            if (repairTo.isEmpty()) {
                dialog->reject();
            } else {
                // every row to the new file, its present content accepted, outside this
                // poll so that the dialog's own "ready" box is answered too; that box is
                // not counted with the load's
                if (repairing)
                    return true;
                // Set before the timer is queued. If the callback is called again for the same
                // dialog before the repair has finished, it returns early and does not queue a
                // second repair.
                repairing = true;
                // Passing `dialog` as the context object makes Qt drop the call if the dialog is
                // destroyed before the timer fires, so the captured pointer is not used after
                // that.
                QTimer::singleShot(0, dialog, [this, dialog] {
                    // Remembers how many boxes were recorded so far. The later `resize` cuts the
                    // list back to that length, which removes what `onUpdateChecksum` added and
                    // keeps earlier boxes.
                    const size_t before = answerer.boxes.size();
                    // Only the name of each row changes here. The checksum has to be updated
                    // afterwards, when the rows already point to the new file.
                    for (ImportFailure& row : dialog->errorRows)
                        row.entry.name = repairTo.toStdString();
                    dialog->onUpdateChecksum();
                    answerer.boxes.resize(before);
                    dialog->accept();
                    repairing = false;
                });
            }
            return true;
        };
    }
    void TearDown() override
    {
        // Every handle has to be gone before `removeDatabase`, so the member is closed and
        // replaced by an empty handle first. Qt warns about a connection still in use otherwise,
        // and the next test registers the same name again.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("project-meshes");
    }
    // Returns false when SQLite refuses the statement, so callers wrap it in ASSERT_TRUE to stop
    // on a broken set-up.
    bool exec(const QString& statement)
    {
        QSqlQuery q(db);
        return q.exec(statement);
    }
    // Gives -1 when the query yields no row, for example because the table does not exist. An
    // empty table gives 0, so the two cases stay apart.
    int count(const QString& table)
    {
        QSqlQuery q(db);
        q.exec("SELECT count(*) FROM " + table);
        return q.next() ? q.value(0).toInt() : -1;
    }

    QString file(const char* name) const { return QString::fromStdString(env.work + "/" + name); }
    // Taken by value because `onImport` wants a pointer to a list. The pointer refers to this
    // local copy and is valid only during the call.
    void import(QStringList files) { viewer->onImport(&files); }
    // Instance nodes of the plate in entry and instance order.
    std::vector<Ogre::SceneNode*> instanceNodes() const
    {
        std::vector<Ogre::SceneNode*> out;
        for (const ProjectMeshEntry& entry : viewer->meshList.entries)
            for (Ogre::ManualObject* object : entry.instances)
                if (object != nullptr)
                    out.push_back(object->getParentSceneNode());
        return out;
    }
    // Walks the entries in the same order as `instanceNodes`. Index i means the same instance in
    // both results as long as neither list had a null slot to skip.
    std::vector<MeshInstanceSupport*> supports() const
    {
        std::vector<MeshInstanceSupport*> out;
        for (const ProjectMeshEntry& entry : viewer->meshList.entries)
            for (MeshInstanceSupport* support : entry.supports)
                if (support != nullptr)
                    out.push_back(support);
        return out;
    }
    // The cast is unchecked, so the node's first attached object has to be a ManualObject with at
    // least one section. Only the first section's material is reported.
    std::string materialOf(Ogre::SceneNode* node) const
    {
        auto* object = static_cast<Ogre::ManualObject*>(node->getAttachedObject(0));
        return object->getSection(0)->getMaterialName();
    }

    // The base class is constructed before this member, so `env.work` already holds its path here.
    QString path = QString::fromStdString(env.work + "/projects.db");
    QSqlDatabase db;
    ModalAnswerer answerer;
    QString repairTo;            // empty: the repair dialog is dismissed
    std::vector<int> repairRows; // rows of each repair dialog shown
    bool repairing = false;      // a repair is under way
};

}  // namespace

TEST_F(ProjectMeshesTest, DeleteRemovesOnlyTheProjectsMeshRowsAndTheirInstances)
{
    // project 1: meshes 1 (two instances) and 2; project 2: mesh 3
    ASSERT_TRUE(exec("INSERT INTO meshconf (PK, filename) VALUES (1, 'a.stl'), (2, 'b.stl'), (3, 'c.stl')"));
    ASSERT_TRUE(exec("INSERT INTO meshinstance (FK_meshconf) VALUES (1), (1), (2), (3)"));
    ASSERT_TRUE(exec("INSERT INTO mapslicerprojectmeshconf (FK_slicerproject, FK_meshconf) VALUES (1, 1), (1, 2), "
                     "(2, 3)"));
    // Project 1 owns meshes 1 and 2 with three instances together. What remains is mesh 3 and its
    // single instance.
    EXPECT_EQ(viewer->Mesh_Delete(db, 1), 0);
    EXPECT_EQ(count("meshconf"), 1);
    EXPECT_EQ(count("meshinstance"), 1);
    EXPECT_EQ(count("mapslicerprojectmeshconf"), 3); // the links stay
    // a project without meshes
    EXPECT_EQ(viewer->Mesh_Delete(db, 7), 0);
    EXPECT_EQ(count("meshconf"), 1);
}

TEST_F(ProjectMeshesTest, DeleteStopsAtTheFirstFailure)
{
    ASSERT_TRUE(exec("INSERT INTO meshconf (PK) VALUES (1), (2)"));
    ASSERT_TRUE(exec("INSERT INTO meshinstance (FK_meshconf) VALUES (1), (2)"));
    ASSERT_TRUE(exec("INSERT INTO mapslicerprojectmeshconf (FK_slicerproject, FK_meshconf) VALUES (1, 1), (1, 2)"));
    // RAISE(ABORT) makes the delete of mesh 2 fail while mesh 1 can still go. A TEMP trigger
    // belongs to this connection, so it acts only on statements run through `db` and disappears
    // when the connection closes.
    ASSERT_TRUE(exec("CREATE TEMP TRIGGER keep2 BEFORE DELETE ON meshconf WHEN old.PK = 2 BEGIN "
                     "SELECT RAISE(ABORT, 'kept'); END"));
    // In place before the delete, so that the message logged on failure ends up in `capture`.
    DAOLog::Capture capture;
    EXPECT_EQ(viewer->Mesh_Delete(db, 1), -1);
    EXPECT_TRUE(capture.text().contains("Mesh_Delete Error ")) << capture.text().toStdString();
    // The delete of mesh 1 is not rolled back when mesh 2 fails, so one row is left in each table.
    EXPECT_EQ(count("meshconf"), 1);     // the first went
    EXPECT_EQ(count("meshinstance"), 1);
}

TEST_F(ProjectMeshesTest, SavedMeshesComeBackWithTheirTransformsMaterialsAndOrder)
{
    writeCubeStl(env.work + "/a.stl", 10.0f);
    writeCubeStl(env.work + "/b.stl", 20.0f);
    import({file("a.stl"), file("b.stl"), file("a.stl")});
    // Three imported files but two entries, since a.stl was given twice and is one entry with two
    // instances.
    ASSERT_EQ(viewer->meshList.entries.size(), 2u);
    std::vector<Ogre::SceneNode*> nodes = instanceNodes();
    ASSERT_EQ(nodes.size(), 3u);
    const std::string materials[3] = {viewer->selectionMaterial, viewer->platerMaterial, viewer->solidMaterial};
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Each node gets its own values, so mixed-up instances would show. For i = 2 the position
        // is (21, -11, 2), the scale (3, 1.5, 2.5) and the rotation 90 degrees about Z.
        nodes[i]->setPosition(Ogre::Real(10 * i + 1), Ogre::Real(-5.5 * i), Ogre::Real(i));
        nodes[i]->setScale(Ogre::Real(1 + i), 1.5f, Ogre::Real(0.5 + i));
        nodes[i]->setOrientation(Ogre::Quaternion(Ogre::Degree(Ogre::Real(30 * (i + 1))), Ogre::Vector3::UNIT_Z));
        viewer->onChangeMaterial(nodes[i], materials[i], false);
    }
    // Holds copies of the values, because `clearBed` and the load replace the nodes they were read
    // from.
    struct Placement {
        Ogre::Vector3 position, scale;
        Ogre::Quaternion orientation;
        std::string material;
    };
    std::vector<Placement> before;
    for (Ogre::SceneNode* node : nodes)
        before.push_back({node->getPosition(), node->getScale(), node->getOrientation(), materialOf(node)});
    const std::vector<std::string> names = {viewer->meshList.entries[0].name, viewer->meshList.entries[1].name};

    viewer->setModified(true);
    ASSERT_EQ(viewer->Mesh_Save(db, 1), 0);
    EXPECT_FALSE(viewer->modified);
    // One key per instance, not per entry: a.stl counts twice and b.stl once. Both maps are filled
    // by the save and hold the same pairs in opposite directions.
    EXPECT_EQ(viewer->savedInstancePKs.size(), 3u);
    EXPECT_EQ(viewer->savedInstanceItems.size(), 3u);
    EXPECT_EQ(count("meshconf"), 2);
    EXPECT_EQ(count("meshinstance"), 3);

    viewer->clearBed();
    // Emptied after the import, so that whatever the list holds later was put there by the load.
    QSettings().setValue("recentImportFilesList", QStringList());
    // Set again so that the check after the load sees the flag being cleared and not merely left
    // false by the save.
    viewer->setModified(true);
    ASSERT_EQ(viewer->Mesh_Load(db, 1), 0);
    EXPECT_FALSE(viewer->modified);
    EXPECT_TRUE(repairRows.empty());
    EXPECT_TRUE(answerer.boxes.empty());
    ASSERT_EQ(viewer->meshList.entries.size(), 2u);
    EXPECT_EQ(viewer->meshList.entries[0].name, names[0]);
    EXPECT_EQ(viewer->meshList.entries[1].name, names[1]);
    nodes = instanceNodes();
    ASSERT_EQ(nodes.size(), 3u);
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Compared with a tolerance because the values went through the database. The material
        // name below has to match exactly.
        EXPECT_TRUE(nodes[i]->getPosition().positionEquals(before[i].position, 1e-4f)) << i;
        EXPECT_TRUE(nodes[i]->getScale().positionEquals(before[i].scale, 1e-5f)) << i;
        EXPECT_TRUE(nodes[i]->getOrientation().equals(before[i].orientation, Ogre::Radian(1e-4f))) << i;
        EXPECT_EQ(materialOf(nodes[i]), before[i].material) << i;
    }
    // every loaded instance maps to its tree item and back
    ASSERT_EQ(viewer->savedInstanceItems.size(), 3u);
    for (const auto& pair : viewer->savedInstanceItems) {
        ASSERT_NE(pair.second, nullptr);
        EXPECT_EQ(viewer->savedInstancePKs.at(pair.second), pair.first);
    }
    // a.stl is placed twice but may stand only once in the recent files.
    const QStringList recent = QSettings().value("recentImportFilesList").toStringList();
    EXPECT_EQ(recent.count(file("a.stl")), 1);
    EXPECT_EQ(recent.count(file("b.stl")), 1);
}

TEST_F(ProjectMeshesTest, AMovedFileIsRepairedPlacedInTheSameLoadAndStoredOnYes)
{
    writeCubeStl(env.work + "/a.stl", 10.0f);
    import({file("a.stl"), file("a.stl")});
    instanceNodes()[1]->setPosition(50, 0, 0);
    ASSERT_EQ(viewer->Mesh_Save(db, 1), 0);
    viewer->clearBed();
    // Renamed after the save, so the stored path now points to a file that is gone.
    ASSERT_TRUE(QFile::rename(file("a.stl"), file("moved.stl")));

    // No: placed now, but the next load asks again
    repairTo = file("moved.stl");
    answerer.answers = {QMessageBox::No};
    ASSERT_EQ(viewer->Mesh_Load(db, 1), 0);
    // `vector<int>{2}` is one element of value 2: a single dialog with two rows, one for each
    // instance of the missing file.
    ASSERT_EQ(repairRows, std::vector<int>{2});
    // Just the load's own question is left here, because the callback has cut off the box that the
    // repair dialog raised.
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Load");
    EXPECT_EQ(answerer.boxes[0].text, "Do you want to store permanently in the DB the entries that you fixed ?");
    std::vector<Ogre::SceneNode*> nodes = instanceNodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_FLOAT_EQ(nodes[1]->getPosition().x, 50.0f);  // the record's transform applies
    EXPECT_EQ(viewer->meshList.entries[0].name, repairTo.toStdString());

    viewer->clearBed();
    repairRows.clear();
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    ASSERT_EQ(viewer->Mesh_Load(db, 1), 0);
    // The dialog comes up again with both rows, which shows that the earlier No left the stored
    // path unchanged. This time Yes writes the new one.
    EXPECT_EQ(repairRows, std::vector<int>{2});
    EXPECT_EQ(instanceNodes().size(), 2u);
    {
        // `pathname` holds the full path and `filename` the last part alone, so the repair has to
        // update both columns. The scope ends the query before the next load.
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT pathname, filename FROM meshconf"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), repairTo);
        EXPECT_EQ(q.value(1).toString(), "moved.stl");
    }

    // stored: no dialog any more
    viewer->clearBed();
    repairRows.clear();
    answerer.boxes.clear();
    ASSERT_EQ(viewer->Mesh_Load(db, 1), 0);
    EXPECT_TRUE(repairRows.empty());
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_EQ(instanceNodes().size(), 2u);

    // dismissed: nothing placed, the rest of the load goes on
    viewer->clearBed();
    // The stored path now names a missing file again, and the cleared `repairTo` makes the
    // callback reject the dialog.
    ASSERT_TRUE(QFile::remove(file("moved.stl")));
    repairTo.clear();
    // Dismissing the dialog is not a failure: the load still returns 0 and clears the modified
    // flag, although no instance was placed.
    EXPECT_EQ(viewer->Mesh_Load(db, 1), 0);
    EXPECT_EQ(repairRows, std::vector<int>{2});
    EXPECT_TRUE(instanceNodes().empty());
    EXPECT_FALSE(viewer->modified);
}

TEST_F(ProjectMeshesTest, AFailedSaveSaysSoAndLeavesTheViewerModified)
{
    writeCubeStl(env.work + "/a.stl", 10.0f);
    import({file("a.stl")});
    // Refusing the instance row makes the save fail after its tables were found, and the flag set
    // below has to survive that failure.
    ASSERT_TRUE(exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON meshinstance BEGIN SELECT RAISE(ABORT, 'refused'); "
                     "END"));
    viewer->setModified(true);
    EXPECT_NE(viewer->Mesh_Save(db, 1), 0);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Cannot Save Project Meshes");
    EXPECT_EQ(answerer.boxes[0].text, "SaveProject_Meshes");
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(viewer->modified);

    // a failed load leaves the plate as it was
    answerer.boxes.clear();
    // Without the link table the project's meshes cannot be looked up. The cube imported at the
    // start must still be on the plate and the viewer still modified.
    ASSERT_TRUE(exec("DROP TABLE mapslicerprojectmeshconf"));
    EXPECT_NE(viewer->Mesh_Load(db, 1), 0);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Cannot Load Project Meshes");
    EXPECT_EQ(answerer.boxes[0].text, "LoadProject_Meshes");
    EXPECT_EQ(instanceNodes().size(), 1u);
    EXPECT_TRUE(viewer->modified);
}

TEST_F(ProjectMeshesTest, AFileMissingWhileSavingAndBackBeforeLoadingNeedsNoRepair)
{
    writeCubeStl(env.work + "/a.stl", 10.0f);
    import({file("a.stl")});
    ASSERT_TRUE(QFile::rename(file("a.stl"), file("away.stl")));
    // The save succeeds although the file is not there at that moment. Once the file is back under
    // its old name, the load accepts it without a dialog.
    ASSERT_EQ(viewer->Mesh_Save(db, 1), 0);
    ASSERT_TRUE(QFile::rename(file("away.stl"), file("a.stl")));
    viewer->clearBed();
    ASSERT_EQ(viewer->Mesh_Load(db, 1), 0);
    EXPECT_TRUE(repairRows.empty());
    EXPECT_EQ(instanceNodes().size(), 1u);
}

TEST_F(ProjectMeshesTest, OnlyTheInstanceWithADefaultSupportConfigurationGetsIt)
{
    writeCubeStl(env.work + "/a.stl", 10.0f);
    import({file("a.stl"), file("a.stl")});
    std::vector<Ogre::SceneNode*> nodes = instanceNodes();
    ASSERT_EQ(nodes.size(), 2u);
    nodes[1]->setPosition(80, 10, 30);  // lifted: its bottom needs support
    std::vector<MeshInstanceSupport*> states = supports();
    ASSERT_EQ(states.size(), 2u);
    GridSupportConfiguration plain;
    plain.Name = "plain";
    GridSupportConfiguration chosen;
    chosen.Name = "chosen";
    chosen.isDefault = true;
    chosen.gridXInc = chosen.gridYInc = 2500;
    // The first instance has a configuration that is not marked default, the second has one of
    // each kind. Only the marked one may be applied on load.
    states[0]->configurations->configurations = {plain};
    states[1]->configurations->configurations = {plain, chosen};
    ASSERT_EQ(viewer->Mesh_Save(db, 1), 0);

    viewer->clearBed();
    ASSERT_EQ(viewer->Mesh_Load(db, 1), 0);
    // Other boxes are tolerated here. Only the warning about several defaults, which has this
    // title, must be absent.
    for (const auto& box : answerer.boxes)
        EXPECT_NE(box.title, "Load Meshes");
    states = supports();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]->configurations->configurations.size(), 1);
    // The configuration itself came back, but without the default mark no grid and no support
    // objects are made from it.
    EXPECT_EQ(states[0]->cGrid, nullptr);
    EXPECT_TRUE(states[0]->supportObjects.empty());
    ASSERT_EQ(states[1]->configurations->configurations.size(), 2);
    ASSERT_NE(states[1]->cGrid, nullptr);
    EXPECT_EQ(states[1]->uiConf.gridXInc, 2500);
    EXPECT_EQ(states[1]->supportObjects.size(), 2u);  // bed and object pillars shown
    EXPECT_FLOAT_EQ(states[1]->referencePosition[0], 80.0f);
    EXPECT_FLOAT_EQ(states[1]->referencePosition[2], 30.0f);

    // two defaults on one instance: the last one, and a warning
    states[1]->configurations->configurations[0].isDefault = true;
    // A new value that tells the last configuration from the one loaded before, which had 2500.
    // Finding 3000 after the load proves that the last default won.
    states[1]->configurations->configurations[1].gridXInc = 3000;
    // Stored under project 2, so the rows of the first save are not what the next load reads.
    ASSERT_EQ(viewer->Mesh_Save(db, 2), 0);
    viewer->clearBed();
    answerer.boxes.clear();
    ASSERT_EQ(viewer->Mesh_Load(db, 2), 0);
    ASSERT_FALSE(answerer.boxes.empty());
    EXPECT_EQ(answerer.boxes.back().title, "Load Meshes");
    EXPECT_EQ(answerer.boxes.back().text,
              "At least a mesh is having multiple default configurations for supports, the last one has been loaded.");
    EXPECT_EQ(answerer.boxes.back().icon, QMessageBox::Warning);
    states = supports();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1]->uiConf.gridXInc, 3000);
}

TEST_F(ProjectMeshesTest, ASaveHandsTheNewSupportKeysToTheInstances)
{
    writeCubeStl(env.work + "/a.stl", 10.0f);
    import({file("a.stl"), file("a.stl")});
    std::vector<MeshInstanceSupport*> states = supports();
    ASSERT_EQ(states.size(), 2u);
    GridSupportConfiguration grid;
    grid.Name = "grid";
    states[1]->configurations->configurations = {grid};
    // The second save writes under another project and has to replace the key that the first one
    // handed out. A key kept from project 1 would fail the comparison.
    for (qulonglong project : {1u, 2u}) {
        SCOPED_TRACE(project);
        ASSERT_EQ(viewer->Mesh_Save(db, project), 0);
        QSqlQuery newest(db);
        // Each save stores a single grid configuration, so the highest key is the row just
        // written.
        ASSERT_TRUE(newest.exec("SELECT max(PK) FROM gridsupportconf") && newest.next());
        const GridSupportConfigurationStore& stored = *states[1]->configurations;
        ASSERT_EQ(stored.configurations.size(), 1);
        EXPECT_EQ(stored.configurations[0].PK, newest.value(0).toLongLong()); // the support dialog updates this row
        EXPECT_TRUE(stored.stored);
        EXPECT_TRUE(states[0]->configurations->configurations.isEmpty());
    }
}

TEST(FindDefaultSupportConfigurationTest, ReportsAnyDefaultAndTheLastOfSeveral)
{
    // `any` is true as soon as the list is not empty, even with no default in it. `index` is the
    // position of the last default, so {true, true, false, true} gives 3, and -1 stands for none.
    struct Case {
        const char* what;
        std::vector<bool> defaults;
        bool any, hasDefault, several;
        int index;
    };
    const Case cases[] = {
        {"empty", {}, false, false, false, -1},
        {"none default", {false, false}, true, false, false, -1},
        {"second default", {false, true}, true, true, false, 1},
        {"three defaults", {true, true, false, true}, true, true, true, 3},
    };
    for (const Case& c : cases) {
        QVector<GridSupportConfiguration> list;
        for (bool d : c.defaults) {
            GridSupportConfiguration g;
            g.isDefault = d;
            list.append(g);
        }
        // The outputs start as the opposite of what is expected, and the index as 99, so a value
        // the function forgot to write fails the check.
        bool any = !c.any, hasDefault = !c.hasDefault, several = !c.several;
        int index = 99;
        MeshInstanceSupport::findDefaultSupportConfiguration(list, any, hasDefault, several, index);
        EXPECT_EQ(any, c.any) << c.what;
        EXPECT_EQ(hasDefault, c.hasDefault) << c.what;
        EXPECT_EQ(several, c.several) << c.what;
        EXPECT_EQ(index, c.index) << c.what;
    }
}
