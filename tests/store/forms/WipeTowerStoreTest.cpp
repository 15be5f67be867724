// A project's wipe towers stored from and loaded into wipe towers dialogs of one plate
// viewer, whose scene carries the towers' objects.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QTableWidget>
#include <QTreeWidget>

#include <memory>

#include "store/WipeTowerData.h"
#include "dialogs/WipeTowersDialog.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/infill/ConcentricInfill.h"
#include "slicing/infill/ParallelLineInfill.h"
#include "store/DAOLog.h"
#include "store/DAOWipeTowers.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "tests/store/StoreFixtures.h"
#include "ui_viewerMainWindow.h"

using namespace storetest;

namespace {

// Builds an extruder on the heap, which the caller has to free or pass on. The fields get
// particular values so that one lost or mixed up in the store shows in the comparison after a
// load.
GCodeExtruder* extruder(double nozzle, bool firmwareRetraction)
{
    auto* e = new GCodeExtruder;
    // Name and description are replaced when a tower's extruder is stored. These texts make that
    // visible, since they must not come back.
    e->Name = "own name";
    e->Description = "own description";
    e->nozzleSize = nozzle;
    e->lineWidth = nozzle * 1.2;
    // Differs on purpose from both tower layer heights, 0.2 and 0.3. After a load the thickness
    // equals the tower's height, and 0.33 would mean that it was not replaced.
    e->layerThickness = 0.33;
    e->filamentDiameter = 1.75;
    e->flow = 95;
    e->useFirmwareRetraction = firmwareRetraction;
    e->firmwareRetraction = "G10";
    e->moveSpeed = 9000;
    e->writeSpeed = 2400;
    e->temperature = 215;
    e->standbyTemperature = 170;
    // The line break inside the text has to survive the store too.
    e->toolChange = "T1\nG92 E0";
    e->tool = "T1";
    e->offsetX = 12.5;
    e->hasFan = true;
    e->fanSpeed = 128;
    e->retraction.enabled = false;
    e->retraction.retractionDistance = 4.5;
    e->retraction.retractionSpeed = 2700;
    return e;
}

// Builds one of two contrasting towers: a rectangular one of 20 by 10.5 with line infill, or a
// round one of 15 by 15 with concentric infill. The flags differ as well, so a pair of them covers
// both states. Extruder and infill are separate heap objects, and deleting the record does not
// free them.
WipeTowerData* tower(bool rectangular, const char* tool, const char* mesh)
{
    auto* t = new WipeTowerData;
    t->width = rectangular ? 20 : 15;
    t->length = rectangular ? 10.5 : 15;
    t->id.tool = tool;
    t->id.mesh = mesh;
    t->rectangular = rectangular;
    t->defaultLayerHeight = rectangular ? 0.2 : 0.3;
    t->insets = rectangular ? 2 : 3;
    t->reuseCurrentTool = !rectangular;
    t->extruder = extruder(rectangular ? 0.4 : 0.6, !rectangular);
    // Overrides the "T1" set by extruder(). A tower whose extruder names another tool would raise
    // a warning box when the dialog creates it.
    t->extruder->tool = tool;  // as the tower's: no warning on creation
    if (rectangular) {
        auto* lines = new ParallelLineInfill;
        lines->setDistance(2000);
        lines->setAngle(45);
        lines->setExtrusionWidth(400);
        lines->setOverlap(10);
        t->infillKind = InfillKindParallelLine;
        t->infill = lines;
    } else {
        auto* rings = new ConcentricInfill;
        rings->setExtrusionWidth(600);
        t->infillKind = InfillKindConcentric;
        t->infill = rings;
    }
    return t;
}

class WipeTowerStoreTest : public ProjectWindowTest
{
protected:
    WipeTowerStoreTest() : ProjectWindowTest("wipetowerstore") {}
    // Frees the dialogs at the end of each test, before the destructors of the fixture run.
    void TearDown() override { dialogs.clear(); }
    // A dialog of the plate beside the viewer's own, freed by the test.
    WipeTowersDialog* newDialog()
    {
        // The vector holds pointers, so when it grows the dialogs themselves stay where they are.
        // Pointers returned earlier remain valid until TearDown.
        dialogs.push_back(std::make_unique<WipeTowersDialog>());
        dialogs.back()->setViewer(viewer);
        return dialogs.back().get();
    }
    // The two towers of the tests, placed and coloured.
    WipeTowersDialog* twoTowers()
    {
        WipeTowersDialog* d = newDialog();
        d->createFromData({tower(true, "T1", "2"), tower(false, "T0", "")});
        EXPECT_EQ(d->ui.tableWidget->rowCount(), 2);
        // Placements are matched to the rows by index, so placed[0] belongs to the T1 tower and
        // placed[1] to the T0 tower. Fields that are not set keep their defaults.
        std::vector<DAOWipeTowers::DAOWTMI> placed(2);
        placed[0].TranslationX = 500;
        placed[0].TranslationY = -250.5;
        placed[0].ScaleZ = 2;
        placed[0].MaterialName = "Tower/Red";
        placed[1].TranslationZ = 10;
        // This quaternion is not of unit length: 0.5 and 0.5 give about 0.707. The scene node
        // normalises it, so both parts become about 0.707, and that is what gets saved.
        placed[1].RotationW = 0.5;
        placed[1].RotationZ = 0.5;
        placed[1].MaterialName = "Tower/Blue";
        d->setMeshes(placed);
        return d;
    }
    std::vector<std::unique_ptr<WipeTowersDialog>> dialogs;
};

WipeTowerData* recordOfRow(WipeTowersDialog* d, int row)
{
    // The maps are keyed by the item in the first column and not by the row number. at() throws if
    // the row has no entry, which fails the test instead of adding an empty one.
    return d->rowToData.at(d->ui.tableWidget->item(row, 0));
}

Ogre::SceneNode* nodeOfRow(WipeTowersDialog* d, int row)
{
    // The map gives the scene object. Position, scale and orientation belong to the node it is
    // attached to.
    return d->rowToObject.at(d->ui.tableWidget->item(row, 0))->getParentSceneNode();
}

} // namespace

TEST_F(WipeTowerStoreTest, TwoTowersComeBackAsSaved)
{
    TestDatabase t("forms-towers");
    ASSERT_TRUE(t.ok);
    WipeTowersDialog* saved = twoTowers();
    // Opened before the save and read after the load, so the check for an empty text covers both.
    DAOLog::Capture out;
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOWipeTowers::SaveProfile(t.db(), 4, saved, &sha1), 0);
    // Each tower gets a configuration row of its own, for the extruder here and for the infill
    // below. Two towers therefore make two of each, even though the names are the same.
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM gcodeconf WHERE Name = 'Wipe Tower GCode' AND FK_printerconf = -1")
                  .toInt(),
              2);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM infillbaseconf WHERE Name = 'Wipe Tower Infill'").toInt(), 2);

    WipeTowersDialog* loaded = newDialog();
    loaded->createFromData({tower(true, "T9", "")}); // replaced by the load
    // The name is kept rather than the node pointer, because the load removes the node and the
    // pointer would then dangle.
    const std::string replacedNode = nodeOfRow(loaded, 0)->getName();
    int modified = 0;
    QObject::connect(loaded, &WipeTowersDialog::modified, [&modified] { ++modified; });
    ASSERT_EQ(DAOWipeTowers::LoadProfile(t.db(), 4, loaded), 0);
    // Filling the dialog from the store must not count as an edit. The signals must also be
    // unblocked afterwards, or later edits would go unnoticed.
    EXPECT_EQ(modified, 0);
    EXPECT_FALSE(loaded->signalsBlocked());
    EXPECT_EQ(out.text(), "");
    ASSERT_EQ(loaded->ui.tableWidget->rowCount(), 2);
    // the replaced tower left the plate's scene and tree
    EXPECT_FALSE(viewer->sceneManager->hasSceneNode(replacedNode));
    EXPECT_EQ(viewer->ui->treeWidget->findItems("WipeTower_T9__", Qt::MatchExactly).size(), 0);

    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const WipeTowerData* a = recordOfRow(saved, row);
        const WipeTowerData* b = recordOfRow(loaded, row);
        EXPECT_EQ(b->width, a->width);
        EXPECT_EQ(b->length, a->length);
        EXPECT_EQ(b->rectangular, a->rectangular);
        EXPECT_EQ(b->id, a->id); // the mesh part too
        EXPECT_EQ(b->defaultLayerHeight, a->defaultLayerHeight);
        EXPECT_EQ(b->insets, a->insets);
        EXPECT_EQ(b->reuseCurrentTool, a->reuseCurrentTool);
        EXPECT_EQ(b->infillKind, a->infillKind);
        ASSERT_NE(b->infill, nullptr);
        EXPECT_EQ(b->infill->getExtrusionWidth(), a->infill->getExtrusionWidth());
        if (a->infillKind == InfillKindParallelLine) {
            // The kind alone is only a stored number. The cast shows that an object of the
            // matching class was created for it.
            auto* lines = dynamic_cast<ParallelLineInfill*>(b->infill);
            ASSERT_NE(lines, nullptr);
            EXPECT_EQ(lines->getDistance(), 2000u);
            EXPECT_DOUBLE_EQ(lines->getRotation(), 45);
        } else {
            EXPECT_NE(dynamic_cast<ConcentricInfill*>(b->infill), nullptr);
        }

        // the extruder field for field, but for the three the store sets
        ASSERT_NE(b->extruder, nullptr);
        const GCodeExtruder& x = *a->extruder;
        const GCodeExtruder& y = *b->extruder;
        EXPECT_EQ(y.Name, "Wipe Tower Infills");
        EXPECT_EQ(y.Description, "");
        // The thickness follows the tower: 0.33 went in, and 0.2 comes back for the first row and
        // 0.3 for the second.
        EXPECT_EQ(y.layerThickness, a->defaultLayerHeight);
        // A copy of the saved extruder takes over the three fields the store sets, so that Equals
        // compares all the others with their original values.
        GCodeExtruder expected = x;
        expected.Name = y.Name;
        expected.Description = y.Description;
        expected.layerThickness = y.layerThickness;
        GCodeExtruderDiff diff;
        EXPECT_TRUE(expected.Equals(y, diff));
        // These are compared one by one as well, so a difference in them is reported by name and
        // does not depend on what Equals looks at.
        EXPECT_EQ(y.useFirmwareRetraction, x.useFirmwareRetraction);
        EXPECT_EQ(y.retraction.enabled, x.retraction.enabled);
        EXPECT_EQ(y.retraction.retractionDistance, x.retraction.retractionDistance);
        EXPECT_EQ(y.filamentCost, x.filamentCost);
        EXPECT_EQ(y.toolChange, x.toolChange);

        // each row with its own placement and material
        Ogre::SceneNode* from = nodeOfRow(saved, row);
        Ogre::SceneNode* to = nodeOfRow(loaded, row);
        EXPECT_EQ(to->getPosition(), from->getPosition());
        EXPECT_EQ(to->getScale(), from->getScale());
        // the node normalises the quaternion again on load
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(to->getOrientation()[k], from->getOrientation()[k], 1e-6);
        EXPECT_EQ(viewer->objectMaterials.at(loaded->rowToObject.at(loaded->ui.tableWidget->item(row, 0))),
                  row == 0 ? "Tower/Red" : "Tower/Blue");
    }
    // Checked against the literal too: a mesh lost on both sides would still pass the comparison
    // of the two ids.
    EXPECT_EQ(recordOfRow(loaded, 0)->id.mesh, "2");
}

TEST_F(WipeTowerStoreTest, TheChecksumTakesTheTowerValuesAsBound)
{
    TestDatabase t("forms-towers-checksum");
    ASSERT_TRUE(t.ok);
    std::unique_ptr<WipeTowerData> one(tower(true, "T1", ""));
    // The record does not free its extruder and infill, so each gets an owner of its own here. No
    // dialog takes part in this test.
    std::unique_ptr<GCodeExtruder> e(one->extruder);
    std::unique_ptr<InfillBase2D> p(one->infill);
    // Starts with a stale key to show that a failed save hands back an empty list rather than old
    // keys.
    std::vector<qulonglong> keys{99};

    // only the tower row: its bytes alone, the project key not among them
    ASSERT_TRUE(exec(t.db(), "CREATE TEMP TRIGGER f BEFORE INSERT ON wipetower BEGIN SELECT RAISE(ABORT, 'x'); END"));
    QCryptographicHash bound(QCryptographicHash::Sha1);
    QCryptographicHash expected(QCryptographicHash::Sha1);
    // The tower's values joined in the order they are bound: width 20, length 10.5, type 0 for
    // rectangular, tool T1, layer height 0.2, insets 2 and 0 for not reusing the current tool. The
    // trigger stops the insert after these were added, so nothing of the extruder or infill
    // follows.
    expected.addData("2010.50T10.220");
    DAOLog::Capture out;
    EXPECT_EQ(DAOWipeTowers::SaveProfile(t.db(), 123456, {one.get()}, keys, &bound), -1);
    EXPECT_EQ(bound.result(), expected.result());
    EXPECT_TRUE(keys.empty());
    const QStringList lines = out.text().split('\n');
    // Checked before indexing: lines[3] must exist, and an additional report would change the
    // count.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[3], "SaveProfileError");
}

TEST_F(WipeTowerStoreTest, NoTowersAndTheCylinderType)
{
    TestDatabase t("forms-towers-none");
    ASSERT_TRUE(t.ok);
    WipeTowersDialog* empty = newDialog();
    DAOLog::Capture out;
    // Saving no towers is a success, and a null checksum is allowed.
    ASSERT_EQ(DAOWipeTowers::SaveProfile(t.db(), 1, empty, nullptr), 0);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM wipetower").toInt(), 0);
    WipeTowersDialog* d = twoTowers();
    // Project 1 has no towers, so loading it has to clear the two that the dialog shows. The map
    // must be emptied along with the table, since its keys are the table's items.
    ASSERT_EQ(DAOWipeTowers::LoadProfile(t.db(), 1, d), 0);
    EXPECT_EQ(d->ui.tableWidget->rowCount(), 0);
    EXPECT_TRUE(d->rowToData.empty());

    // any type but 0 reads back as a cylinder
    std::vector<qulonglong> keys;
    std::unique_ptr<WipeTowerData> one(tower(true, "T1", ""));
    std::unique_ptr<GCodeExtruder> e(one->extruder);
    std::unique_ptr<InfillBase2D> p(one->infill);
    ASSERT_EQ(DAOWipeTowers::SaveProfile(t.db(), 2, {one.get()}, keys, nullptr), 0);
    // The save wrote 0 for this rectangular tower. Changing it to 7 must turn the tower round on
    // load, without a failure or a message.
    ASSERT_TRUE(exec(t.db(), "UPDATE wipetower SET type = 7"));
    std::vector<WipeTowerData*> towers;
    ASSERT_EQ(DAOWipeTowers::LoadProfile(t.db(), 2, towers, keys), 0);
    ASSERT_EQ(towers.size(), 1u);
    EXPECT_FALSE(towers[0]->rectangular);
    // This overload of the load hands the records to the caller. The parts go first, because they
    // are reached through the record.
    delete towers[0]->extruder;
    delete towers[0]->infill;
    delete towers[0];
    EXPECT_EQ(out.text(), "");
}

TEST_F(WipeTowerStoreTest, AFailingInfillLinkOfTheSecondTower)
{
    TestDatabase t("forms-towers-failure");
    ASSERT_TRUE(t.ok);
    WipeTowersDialog* d = twoTowers();
    // The trigger fires only when the table already holds one link. The first tower's link finds 0
    // rows and passes, the second finds 1 and is aborted.
    ASSERT_TRUE(exec(t.db(), "CREATE TEMP TRIGGER f BEFORE INSERT ON mapwipetowerinfill WHEN "
                             "(SELECT count(*) FROM mapwipetowerinfill) = 1 BEGIN SELECT RAISE(ABORT, 'x'); END"));
    DAOLog::Capture out;
    EXPECT_EQ(DAOWipeTowers::SaveProfile(t.db(), 3, d, nullptr), -1);
    const QStringList lines = out.text().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("INSERT INTO mapwipetowerinfill"));
    EXPECT_EQ(lines[3], "SaveInfillError");
    // What was written before the failure stays, as the save does not take it back: both towers,
    // both extruder links, both infills and the first infill link. A caller that wants all or
    // nothing has to roll back itself.
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM wipetower").toInt(), 2);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM mapwipetowerextruder").toInt(), 2);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM infillbaseconf WHERE Name = 'Wipe Tower Infill'").toInt(), 2);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM mapwipetowerinfill").toInt(), 1);
    // Not even the first tower has a placement, so placements are written only after all the tower
    // records have been stored.
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM wipetowermeshinstance").toInt(), 0);
}

TEST_F(WipeTowerStoreTest, AFailedRecordLoadLeavesTheDialogAndFreesTheRecords)
{
    TestDatabase t("forms-towers-load-failure");
    ASSERT_TRUE(t.ok);
    WipeTowersDialog* d = twoTowers();
    ASSERT_EQ(DAOWipeTowers::SaveProfile(t.db(), 5, d, nullptr), 0);
    // The tower rows can still be read, but the infill links cannot, so the load breaks off part
    // way through.
    ASSERT_TRUE(exec(t.db(), "DROP TABLE mapwipetowerinfill"));
    WipeTowersDialog* other = newDialog();
    other->createFromData({tower(true, "T5", "")});
    // Blocked beforehand to tell restoring the caller's state from simply unblocking at the end.
    other->blockSignals(true);
    DAOLog::Capture out;
    EXPECT_EQ(DAOWipeTowers::LoadProfile(t.db(), 5, other), -1);
    EXPECT_TRUE(other->signalsBlocked()); // the caller's state comes back
    // The old tower is still there: the dialog is not cleared until all the records have been
    // read.
    EXPECT_EQ(other->ui.tableWidget->rowCount(), 1);
    EXPECT_EQ(recordOfRow(other, 0)->id.tool, "T5");
}

TEST_F(WipeTowerStoreTest, AFileWithoutTheMeshColumnGainsItAndLoads)
{
    TestDatabase t("forms-towers-old-file");
    ASSERT_TRUE(t.ok);
    WipeTowersDialog* d = twoTowers();
    // Brings the table into the shape it has in an older file.
    ASSERT_TRUE(exec(t.db(), "ALTER TABLE wipetower DROP COLUMN mesh"));
    ASSERT_FALSE(columns(t.db(), "wipetower").contains("mesh"));
    // loading reads the file as it is
    WipeTowersDialog* loaded = newDialog();
    // Nothing is stored for project 6 yet, so this load succeeds with no towers. What matters is
    // that it leaves the table's columns alone.
    ASSERT_EQ(DAOWipeTowers::LoadProfile(t.db(), 6, loaded), 0);
    EXPECT_FALSE(columns(t.db(), "wipetower").contains("mesh"));
    ASSERT_EQ(DAOWipeTowers::SaveProfile(t.db(), 6, d, nullptr), 0);
    // The save adds the missing column at the end of the table, and the mesh "2" then survives the
    // next load.
    EXPECT_EQ(columns(t.db(), "wipetower").last(), "mesh");
    ASSERT_EQ(DAOWipeTowers::LoadProfile(t.db(), 6, loaded), 0);
    ASSERT_EQ(loaded->ui.tableWidget->rowCount(), 2);
    EXPECT_EQ(recordOfRow(loaded, 0)->id.mesh, "2");

    // without the column, a tool-wide and a mesh tower of one tool come back equal: refused
    ASSERT_TRUE(exec(t.db(), "UPDATE wipetower SET tool = 'T0', mesh = NULL"));
    // The extruders need the same tool as their towers. Otherwise a second kind of box would
    // appear and the count of one below would not hold.
    ASSERT_TRUE(exec(t.db(), "UPDATE gcodeextruderconf SET tool = 'T0'"));  // no tool warning
    ASSERT_TRUE(exec(t.db(), "ALTER TABLE wipetower DROP COLUMN mesh"));
    // Has to exist before the load, because the load opens a message box that nobody else would
    // close.
    ModalAnswerer answers;
    // A refused tower is not a failed load: the result is still 0, the first tower stays and the
    // user is told about the second.
    ASSERT_EQ(DAOWipeTowers::LoadProfile(t.db(), 6, loaded), 0);
    EXPECT_EQ(loaded->ui.tableWidget->rowCount(), 1);
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].title, "Wipe Towers");
    EXPECT_EQ(answers.boxes[0].text, "You already set a wipe tower for this tool: T0__");
}

TEST_F(WipeTowerStoreTest, PlacementsFollowTheTowersThatAreShown)
{
    struct Case {
        const char* what;
        std::vector<const char*> tools;  // one tower each, tool-wide or of mesh "m<i>"
        bool dropMeshColumn;             // an older file: two towers of one tool become equal
        const char* deletePlacementOf;   // tool whose stored placement is gone, or null
        std::vector<int> shown;          // the saved towers that come back, in row order
        // Runs parallel to shown, with one entry for each row that comes back.
        std::vector<bool> placed;        // whether each shown row has its stored placement
    };
    // In the second case towers 0 and 1 become equal and tower 1 is refused, leaving towers 0 and
    // 2. Row 1 must then have x = 300 and Tower/2 from tower 2. Matching placements by row number
    // would give it 200 and Tower/1 instead.
    const Case cases[] = {
        {"all towers accepted", {"T0", "T1", "T2"}, false, nullptr, {0, 1, 2}, {true, true, true}},
        {"the second tower of a tool refused", {"T0", "T0", "T1"}, true, nullptr, {0, 2}, {true, true}},
        {"two pairs, the second of each refused", {"T0", "T0", "T1", "T1", "T2"}, true, nullptr, {0, 2, 4},
         {true, true, true}},
        {"a tower without its placement row", {"T0", "T1", "T2"}, false, "T1", {0, 1, 2}, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t("forms-towers-placements");
        ASSERT_TRUE(t.ok);
        WipeTowersDialog* saved = newDialog();
        std::vector<WipeTowerData*> records;
        for (size_t i = 0; i < c.tools.size(); ++i)
            records.push_back(tower(i % 2 == 0, c.tools[i], ("m" + std::to_string(i)).c_str()));
        saved->createFromData(records);
        // All the towers are accepted at this point, even two of one tool, because their meshes
        // m0, m1 and so on still tell them apart.
        ASSERT_EQ(saved->ui.tableWidget->rowCount(), int(c.tools.size()));
        std::vector<DAOWipeTowers::DAOWTMI> placed(c.tools.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            // Starts at 100 and not at 0, so a stored placement cannot be mistaken for a tower
            // left at the origin.
            placed[i].TranslationX = 100.0 * double(i + 1);
            placed[i].MaterialName = QString("Tower/%1").arg(i);
        }
        saved->setMeshes(placed);
        DAOLog::Capture out;
        ASSERT_EQ(DAOWipeTowers::SaveProfile(t.db(), 3, saved, nullptr), 0);
        // Done after the save, which would add the column again.
        if (c.dropMeshColumn)
            ASSERT_TRUE(exec(t.db(), "ALTER TABLE wipetower DROP COLUMN mesh"));
        // Removes the placement of one tower while its record stays. The towers after it must keep
        // their own and not move up by one.
        if (c.deletePlacementOf)
            ASSERT_TRUE(exec(t.db(), QString("DELETE FROM wipetowermeshinstance WHERE FK_wipetower IN "
                                             "(SELECT PK FROM wipetower WHERE tool = '%1')")
                                         .arg(c.deletePlacementOf)));

        WipeTowersDialog* loaded = newDialog();
        ModalAnswerer answers;
        ASSERT_EQ(DAOWipeTowers::LoadProfile(t.db(), 3, loaded), 0);
        ASSERT_EQ(loaded->ui.tableWidget->rowCount(), int(c.shown.size()));
        for (size_t row = 0; row < c.shown.size(); ++row) {
            SCOPED_TRACE(row);
            // Index of the saved tower that this row should show. It differs from the row once an
            // earlier tower was refused.
            const int from = c.shown[row];
            const WipeTowerData* record = recordOfRow(loaded, int(row));
            EXPECT_EQ(record->id.tool, c.tools[size_t(from)]);
            EXPECT_EQ(record->rectangular, from % 2 == 0); // the record of the tower, not a neighbour's
            const std::string material = viewer->objectMaterials.at(loaded->rowToObject.at(loaded->ui.tableWidget->item(int(row), 0)));
            if (c.placed[row]) {
                EXPECT_EQ(nodeOfRow(loaded, int(row))->getPosition().x, float(100.0 * (from + 1)));
                EXPECT_EQ(material, "Tower/" + std::to_string(from));
            } else {
                // Without a stored placement the tower is still shown, at the origin and in Ogre's
                // built-in plain white material.
                EXPECT_EQ(nodeOfRow(loaded, int(row))->getPosition(), Ogre::Vector3::ZERO);
                EXPECT_EQ(material, "BaseWhiteNoLighting");
            }
        }
    }
}
