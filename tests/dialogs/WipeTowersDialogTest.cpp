// The plate's wipe towers dialog: keys, creation in the scene and the trees, the checks,
// replacing and deleting towers, and the form written from a record.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <QApplication>
#include <QComboBox>
#include <QMetaMethod>
#include <QMessageBox>
#include <QSignalSpy>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/QuickSliceTestTools.h"
#include "dialogs/SliceDialog.h"
#include "store/WipeTowerData.h"
#include "dialogs/WipeTowersDialog.h"
#include "slicing/WipeTowerId.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "ui_extruderConfiguration.h"
#include "ui_quickSlice.h"
#include "ui_MainWindow.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"
#include "viewer/TreeItemKind.h"
#include "viewer/tools/CameraDialog.h"

namespace {

// An empty phase or mesh stays an empty string and is part of the value, so key("T0", "", "")
// finds the tool-wide tower in idToObject and not the one of a mesh.
WipeTowerId key(const char* tool, const char* phase, const char* mesh)
{
    WipeTowerId id;
    id.tool = tool;
    id.printingPhase = phase;
    id.mesh = mesh;
    return id;
}

TEST(WipeTowerKeys, TextFormOrderAndSharedCopies)
{
    struct Case {
        WipeTowerId id;
        const char* text;
    };
    // The text joins tool, phase and mesh with two underscores, both kept when a part is empty:
    // "T0", "" and "" give "T0__". The table rows, tree items and messages checked further down
    // show this same text.
    const Case cases[] = {
        {key("T0", "", ""), "T0__"},           // the tool's unique tower
        {key("T0", "", "3"), "T0__3"},         // a mesh tower
        {key("T1", "Insets", "2"), "T1_Insets_2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.id.toString(), c.text);

    // a leading zero makes another key, sorted as bytes
    const WipeTowerId zero = key("T0", "", "01");
    const WipeTowerId one = key("T0", "", "1");
    EXPECT_FALSE(zero == one);
    // At the first differing character '0' sorts before '1', so "01" comes ahead of "1". Read as
    // numbers the two would be equal and two towers would share one key. The reverse comparison
    // must be false for the order to be strict.
    EXPECT_TRUE(zero < one);
    EXPECT_FALSE(one < zero);

    WipeTowerData first;
    GCodeExtruder extruder;
    first.id = one;
    first.extruder = &extruder;
    // The copy takes the key by value but the extruder as a bare pointer. Both records point at
    // one object on the stack here, which works only as long as destroying a WipeTowerData leaves
    // its extruder alone.
    WipeTowerData copy = first;
    copy.id.tool = "T5";
    EXPECT_EQ(first.id.tool, "T0");
    EXPECT_EQ(copy.extruder, first.extruder);
}

TEST(WipeTowersDialogInterface, SignalAndSlotsInDeclaredOrder)
{
    // This test has no fixture, and Qt cannot construct a widget before an application object
    // exists.
    ensureGuiApp();
    WipeTowersDialog dialog;
    // Signatures are in Qt's normalized form, where a const reference parameter is written as the
    // plain type. The signal stands first because moc numbers signals ahead of slots; the rest
    // follow the order of declaration, so a new slot needs its line at the matching position.
    const char* const expected[] = {
        "modified()", "setModified(bool)", "setModified()", "createWipeTower(WipeTowerData*)", "createWipeTower()",
        "removeWipeTower(Ogre::ManualObject*)", "removeAll()", "setWipeTower()", "itemSelected(int,int)",
        "itemMeshSelected(Ogre::ManualObject*)", "unselectAllItems()", "updateWipeTowerTab(QTableWidgetItem*)",
        "createFromData(std::vector<WipeTowerData*>)", "setMeshes(std::vector<DAOWipeTowers::DAOWTMI>)",
        "updateHeightsFromSlicer_Update(WipeTowerId,double)", "updateHeightsFromSlicer()",
        "getConfiguration(WipeTowerConfiguration*)", "showContextMenu(QPoint)", "showExtruderDialog()",
        "showInfillDialog()", "updateGUIFromData(WipeTowerData*)", "updateDataFromGUI(WipeTowerData*)",
        "deleteHelper()", "getTRS(Ogre::ManualObject*,Ogre::Vector3&,Ogre::Vector3&,Ogre::Quaternion&)",
        "checkValues()", "checkValuesDeeper()", "getErrorValue()", "singleToolChangeForEachMesh()",
        "wipeTowersStatus()", "checkReuseWipeTowerErrors(QString&)", "useQuickSlicerDefaultExtruder()",
        "useSlicerDefaultExtruder()"};
    const QMetaObject* meta = dialog.metaObject();
    // methodCount() includes what the base classes declare, and methodOffset() is the number of
    // those, so the difference is what the dialog itself adds. The check is fatal because the loop
    // below pairs the two lists by index.
    ASSERT_EQ(meta->methodCount() - meta->methodOffset(), int(std::size(expected)));
    for (int k = 0; k < int(std::size(expected)); ++k)
        EXPECT_EQ(meta->method(meta->methodOffset() + k).methodSignature().toStdString(), expected[k]) << k;
    EXPECT_EQ(dialog.windowTitle(), "Wipe Towers");
    EXPECT_EQ(dialog.materialName, "blue_widget");
    // The dialog is built standalone here, so the form defaults checked below have to come from
    // the dialog alone and not from a viewer.
    EXPECT_EQ(dialog.viewer, nullptr);
    EXPECT_FALSE(dialog.getErrorValue());
    EXPECT_EQ(dialog.ui.tableWidget->horizontalHeaderItem(0)->text(), "Tool");
    EXPECT_EQ(dialog.ui.tableWidget->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(dialog.ui.InfillType->count(), 9);
    EXPECT_EQ(dialog.ui.InfillType->itemText(4), "Concentric");
    EXPECT_EQ(dialog.ui.insets->text(), "2");
    EXPECT_EQ(dialog.ui.infillDensity->text(), "100");
    EXPECT_EQ(dialog.ui.defaultLayerHeight->text(), "0.2");
    EXPECT_TRUE(dialog.ui.rectangular->isChecked());
    EXPECT_EQ(dialog.extruderDialog->parent(), &dialog);
    EXPECT_EQ(dialog.infillDialog->parent(), &dialog);
    // These are comparisons of pointers: the infill dialog works on the tower form's own combo box
    // and line edits, not on copies, so both see the same kind, density and overlap at any moment.
    EXPECT_EQ(dialog.infillDialog->kindComboBox, dialog.ui.InfillType);
    EXPECT_EQ(dialog.infillDialog->optionalLineEdit, dialog.ui.infillDensity);
    EXPECT_EQ(dialog.infillDialog->optionalLineEditOverlap, dialog.ui.infillOverlap);
    EXPECT_EQ(dialog.extruderDialog->infillDialog, dialog.infillDialog);
}

// Message boxes as they are shown: parent, title and text.
class BoxParents : public QObject {
public:
    // A filter on the application object sees the events of all objects in the GUI thread, so a
    // box is noticed wherever it is opened. Recording lasts for the lifetime of this object, which
    // lets a test limit it to one action.
    BoxParents() { qApp->installEventFilter(this); }
    ~BoxParents() override { qApp->removeEventFilter(this); }
    struct Shown {
        QWidget* parent;
        QString text;
    };
    std::vector<Shown> shown;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The text is copied at the moment the box shows, since the box may be gone when the test
        // looks. The parent is kept as a pointer for comparison only.
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(object))
                shown.push_back({box->parentWidget(), box->text()});
        // False lets the event continue to its receiver, so recording does not change how the box
        // behaves.
        return false;
    }
};

// Runs the viewer's own dialog inside a project window, so towers land in the real scene and
// object tree. Boxes that open are collected in answerer.boxes, and a test that expects a question
// puts the reply in answerer.answers first. The dialog pointer is borrowed from the viewer.
class WipeTowersDialogTest : public CubeWindowTest {
protected:
    explicit WipeTowersDialogTest(const std::string& envName = "wipetowers",
                                  bool seedDatabase = false)
        : CubeWindowTest(envName, false, seedDatabase) {}

    void SetUp() override
    {
        // A fatal failure in a called function only returns from that function. Without this
        // wrapper a failed base setup would carry on to the viewer access on the next line.
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        dialog = viewer->wipeTowersDialog;
        ASSERT_NE(dialog, nullptr);
    }

    // The tower fields of the form; the extruder form takes the same tool (no warning).
    void fill(const QString& tool, const QString& mesh = "", const QString& width = "10",
              const QString& length = "20", bool rectangular = true)
    {
        dialog->ui.width->setText(width);
        dialog->ui.length->setText(length);
        dialog->ui.tool->setText(tool);
        // Cleared on each call, because a phase left in the form would enter the next key: after a
        // record with phase "Insets" was shown, fill("T0") must still lead to "T0__". Insets,
        // infill and layer height are not touched here, so a test that changes them has to restore
        // them itself.
        dialog->ui.printingPhase->setText("");
        dialog->ui.mesh->setText(mesh);
        (rectangular ? dialog->ui.rectangular : dialog->ui.cylinder)->setChecked(true);
        dialog->extruderDialog->form()->tool->setText(tool);
    }
    // The maps are keyed by the row's item and not by its number, so entries stay right when rows
    // above are deleted. operator[] returns null for a row without an entry, and adds that null
    // entry as a side effect.
    Ogre::ManualObject* objectOfRow(int row) { return dialog->rowToObject[dialog->ui.tableWidget->item(row, 0)]; }
    QStringList rowTexts()
    {
        // The texts are listed from top to bottom, so one comparison in a test covers the number
        // of towers, their keys and their order.
        QStringList texts;
        for (int row = 0; row < dialog->ui.tableWidget->rowCount(); ++row)
            texts << dialog->ui.tableWidget->item(row, 0)->text();
        return texts;
    }
    void selectRows(std::initializer_list<int> rows)
    {
        // A newly created tower leaves its row selected, so the old selection has to go before the
        // wanted rows are marked.
        dialog->ui.tableWidget->clearSelection();
        for (int row : rows)
            dialog->ui.tableWidget->item(row, 0)->setSelected(true);
    }
    // The box is in the object's local space: scale, turn and position of the node do not enter. A
    // tower 10 mm wide measures 100 here even when its node is scaled by 1.5.
    static Ogre::Vector3 size(Ogre::ManualObject* object) { return object->getBoundingBox().getSize(); }

    WipeTowersDialog* dialog = nullptr;
    ModalAnswerer answerer;
};

TEST_F(WipeTowersDialogTest, CreationMakesRowTreeItemAndKeyOnce)
{
    // Counts the notifications: a tower that is made adds one, a refused one adds none, so the
    // count is still 1 after the duplicate below.
    QSignalSpy modified(dialog, SIGNAL(modified()));
    fill("T0");
    dialog->createWipeTower();
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_EQ(modified.count(), 1);
    ASSERT_EQ(rowTexts(), QStringList{"T0__"});
    Ogre::ManualObject* tower = objectOfRow(0);
    ASSERT_NE(tower, nullptr);
    // One creation has to fill several lookups consistently: key to object, object to row and row
    // to object in the dialog, object to tree item and back in the viewer. Later steps such as
    // deleting start from any of them.
    EXPECT_EQ(dialog->idToObject[key("T0", "", "")], tower);
    EXPECT_EQ(dialog->objectToRow[tower], dialog->ui.tableWidget->item(0, 0));
    EXPECT_TRUE(dialog->ui.tableWidget->item(0, 0)->isSelected());
    QTreeWidgetItem* item = viewer->objectTreeItems.at(tower);
    EXPECT_EQ(item->type(), int(TreeItemWipeTower));
    EXPECT_EQ(item->text(0), "WipeTower_T0__");
    EXPECT_EQ(viewer->treeItemObjects.at(item), tower);
    // An Ogre scene query passes over objects whose query flags share no bit with the query's
    // mask, so this value decides which picks can hit the tower.
    EXPECT_EQ(tower->getQueryFlags(), 1u);
    EXPECT_EQ(viewer->objectMaterials.at(tower), "blue_widget");
    EXPECT_EQ(tower->getSections().at(0)->getMaterialName(), "blue_widget");
    // rfind with start position 0 can match only at the beginning, so a result of 0 means that the
    // name starts with the prefix.
    EXPECT_EQ(tower->getParentSceneNode()->getName().rfind("wipeTower_", 0), 0u);

    // Installed only now, so that the list holds nothing but the box of the second attempt. The
    // form is unchanged since the first one and therefore gives the same key again.
    BoxParents parents;
    dialog->createWipeTower();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Wipe Towers");
    EXPECT_EQ(answerer.boxes[0].text, "You already set a wipe tower for this tool: T0__");
    ASSERT_EQ(parents.shown.size(), 1u);
    // The box belongs to the viewer and not to the towers dialog, which this test never shows.
    EXPECT_EQ(parents.shown[0].parent, viewer);
    EXPECT_EQ(rowTexts(), QStringList{"T0__"});
    EXPECT_EQ(modified.count(), 1);

    // Mesh "0" is a mesh number and not the same as no mesh: the key becomes "T0__0", which
    // differs from "T0__", so the tower is accepted without another box.
    fill("T0", "0");
    dialog->createWipeTower();
    EXPECT_EQ(rowTexts(), (QStringList{"T0__", "T0__0"}));
    EXPECT_EQ(answerer.boxes.size(), 1u);
}

TEST_F(WipeTowersDialogTest, DisplaySizesAtTheViewersScale)
{
    // The sizes in the table below hold for 10 scene units per millimetre only, so the test stops
    // here if the scale is another one.
    ASSERT_EQ(viewer->displayScale, 10.0);
    struct Case {
        const char* what;
        const char* width;
        bool rectangular;
        Ogre::Vector3 size;  // scene units
    };
    // A box cuts its width to whole millimetres, so 10.9 gives 10 and then 100 units. A cylinder
    // keeps the fraction and uses the width as diameter on both axes, 109 by 109, and the length
    // of 20 plays no part. The height of 200 mm gives 2000 units in each case.
    const Case cases[] = {
        // createPillar(10, 20, 200): millimetres, times the scene scale
        {"box 10 by 20", "10", true, {100, 200, 2000}},
        {"box 10.9 by 20: the width truncated", "10.9", true, {100, 200, 2000}},
        {"cylinder 10: radius 50", "10", false, {100, 100, 2000}},
        {"cylinder 10.9: radius 54.5", "10.9", false, {109, 109, 2000}},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a tool of its own, T0 to T3, since the towers stay on the plate and a
        // repeated key would be refused.
        fill("T" + QString::number(made), "", c.width, "20", c.rectangular);
        dialog->createWipeTower();
        // The macro evaluates its arguments once, so the counter grows by one per case and made -
        // 1 is then the row of the new tower.
        ASSERT_EQ(dialog->ui.tableWidget->rowCount(), ++made);
        Ogre::ManualObject* tower = objectOfRow(made - 1);
        const Ogre::Vector3 s = size(tower);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(s[k], c.size[k], 0.01f) << k;
        Ogre::SceneNode* node = tower->getParentSceneNode();
        // placed on the bed beside the centre, where the new tower first stands
        EXPECT_NE(node->getPosition(), Ogre::Vector3::ZERO);
        const std::string name = node->getName();
        if (c.rectangular) {
            // A box is a single object that carries its node's name, with its lowest corner on the
            // node's origin. The node's position is therefore a corner of the tower and not its
            // middle.
            EXPECT_EQ(tower->getName(), name);
            EXPECT_EQ(tower->getBoundingBox().getMinimum(), Ogre::Vector3::ZERO);
            EXPECT_EQ(node->numAttachedObjects(), 1u);
            continue;
        }
        // A cylinder consists of three objects on one node. The side wall stands for the tower in
        // the table, and the discs can be found only by their names or through the node.
        EXPECT_EQ(tower->getName(), name + "_side");
        EXPECT_EQ(node->numAttachedObjects(), 3u);
        for (const char* disc : {"_top", "_bottom"}) {
            ASSERT_TRUE(viewer->sceneManager->hasManualObject(name + disc)) << disc;
            Ogre::ManualObject* d = viewer->sceneManager->getManualObject(name + disc);
            EXPECT_EQ(d->getParentSceneNode(), node);
            EXPECT_EQ(d->getQueryFlags(), 1u);
            EXPECT_EQ(viewer->objectMaterials.at(d), "blue_widget");
            // The discs have no row, so code that starts from a clicked disc cannot reach the
            // tower through this map. The lookup gives null for them.
            EXPECT_EQ(dialog->objectToRow[d], nullptr);
        }
    }
}

TEST_F(WipeTowersDialogTest, ChecksReportAndRefuse)
{
    struct Case {
        const char* what;
        QString width, insets, tool, extruderTool;
        std::vector<QString> texts;  // the boxes, in order
        bool made;
    };
    const Case cases[] = {
        {"a width that is no number",
         "abc",
         "2",
         "T0",
         "T0",
         {"A number is expected, please correct highlighted fields."},
         false},
        {"insets not an integer",
         "10",
         "2.5",
         "T0",
         "T0",
         {"An integer is expected, please correct highlighted field."},
         false},
        {"no tool",
         "10",
         "2",
         "",
         "",
         {"A tool must be set at least to create a wipe tower."},
         false},
        // the tower serves its tool: the extruder's follows it, no warning
        {"the extruder's tool differs: it takes the tower's", "10", "2", "T0", "T1", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Frees the key T0 and empties the table, so the row count below is 0 or 1 for this case
        // alone.
        dialog->removeAll();
        answerer.boxes.clear();
        fill(c.tool, "", c.width);
        // Set after fill(), which leaves the insets alone. The extruder's tool on the next line
        // has to come later too, because fill() has just made it equal to the tower's.
        dialog->ui.insets->setText(c.insets);
        dialog->extruderDialog->form()->tool->setText(c.extruderTool);
        dialog->createWipeTower();
        ASSERT_EQ(answerer.boxes.size(), c.texts.size());
        for (size_t k = 0; k < c.texts.size(); ++k) {
            EXPECT_EQ(answerer.boxes[k].title, "Wipe Towers");
            EXPECT_EQ(answerer.boxes[k].text, c.texts[k]);
        }
        // The flag describes the latest attempt: the fourth case must read false although the
        // three before it left it true, so a successful creation has to clear it.
        EXPECT_EQ(dialog->getErrorValue(), !c.made);
        EXPECT_EQ(dialog->ui.tableWidget->rowCount(), c.made ? 1 : 0);
        if (c.made) {
            const WipeTowerData* record = dialog->rowToData[dialog->ui.tableWidget->item(0, 0)];
            ASSERT_NE(record, nullptr);
            ASSERT_NE(record->extruder, nullptr);
            // In the last case the extruder form says T1 while the tower says T0. The record must
            // hold T0 both as the tool and as the tool change text, or the tower would be printed
            // with another tool than its own.
            EXPECT_EQ(record->extruder->tool, c.tool.toStdString());
            EXPECT_EQ(record->extruder->toolChange, c.tool.toStdString());
        }
    }
}

// On the shipped database, whose profile the quick slicer holds.
class WipeTowersSeedTest : public WipeTowersDialogTest {
protected:
    WipeTowersSeedTest() : WipeTowersDialogTest("wipetowersseed", true) {}
};

// Two towers as a user makes them: the dialog opens with a size and a tool, the extruder as
// the profile's default one; each Create puts its tower on the bed, clear of the cube at
// the centre and of the other tower, its extruder the profile's with the tower's tool.
TEST_F(WipeTowersSeedTest, TowersStartFromTheProfileAndStandApartOnTheBed) {
    QStringList files{QString::fromStdString(cube)};
    viewer->onImport(&files);
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    Ogre::ManualObject* model = viewer->meshList.entries[0].instances.at(0);
    Ogre::AxisAlignedBox cubeBox = model->getBoundingBox();
    // The box starts in the model's local space. Applying the node's full transform puts it into
    // world space, where it can be compared with the towers and the bed. The result is again axis
    // aligned and encloses the transformed box.
    cubeBox.transform(model->getParentSceneNode()->_getFullTransform());
    // the quick slicer opened as a user opens it: the shipped profile loads
    window.ui->actionSlicerQuintrel->trigger();
    QuickSliceDialog* quick = viewer->quickSliceDialog.existing();
    ASSERT_NE(quick, nullptr);
    // The streamed text is evaluated only when the assertion fails, and it fails only when a box
    // is present, so front() is never called on an empty list.
    ASSERT_TRUE(answerer.boxes.empty()) << answerer.boxes.front().text.toStdString();
    // not the extruder form's own 2.85 mm and standby 110
    ASSERT_EQ(quick->globalEntry.ui->FilamentDiameter->text(), "1.75");
    quick->window->hide();
    dialog->show();
    EXPECT_EQ(dialog->ui.width->text(), "10");
    EXPECT_EQ(dialog->ui.length->text(), "10");
    EXPECT_EQ(dialog->ui.tool->text(), "T0");
    dialog->createWipeTower();
    // Only the tool changes between the two creations. The size stays in the form, so the second
    // tower is as large as the first and would cover it if placement ignored existing towers.
    dialog->ui.tool->setText("T1");
    dialog->createWipeTower();
    EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes.front().text.toStdString();
    ASSERT_EQ(rowTexts(), (QStringList{"T0__", "T1__"}));

    std::vector<Ogre::AxisAlignedBox> boxes;
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        Ogre::ManualObject* tower = objectOfRow(row);
        ASSERT_NE(tower, nullptr);
        Ogre::AxisAlignedBox box = tower->getBoundingBox();
        box.transform(tower->getParentSceneNode()->_getFullTransform());
        // The bed is centred on the origin and its volume is converted by the scene scale: a width
        // of 200 at a scale of 10 would allow x from -1000 to 1000. Only x and y are checked, not
        // the height.
        const double halfX = viewer->bed.volumeX * 0.5 * viewer->sceneScale;
        const double halfY = viewer->bed.volumeY * 0.5 * viewer->sceneScale;
        EXPECT_GE(box.getMinimum().x, -halfX);
        EXPECT_LE(box.getMaximum().x, halfX);
        EXPECT_GE(box.getMinimum().y, -halfY);
        EXPECT_LE(box.getMaximum().y, halfY);
        boxes.push_back(box);

        const WipeTowerData* record = dialog->rowToData[dialog->ui.tableWidget->item(row, 0)];
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->extruder, nullptr);
        // Rows keep the order of creation, so row 0 must be T0 and row 1 T1.
        const std::string tool = "T" + std::to_string(row);
        EXPECT_EQ(record->extruder->tool, tool);
        EXPECT_EQ(record->extruder->toolChange, tool);
        // Compared with the text in the quick slicer's form and not with fixed numbers, so the
        // expectation follows the loaded profile.
        EXPECT_DOUBLE_EQ(record->extruder->filamentDiameter,
                         quick->globalEntry.ui->FilamentDiameter->text().toDouble());
        EXPECT_DOUBLE_EQ(record->extruder->standbyTemperature,
                         quick->globalEntry.ui->StandbyTemperature->text().toDouble());
    }
    // Two footprints are clear of each other when they do not overlap on x or do not overlap on y.
    // Touching counts as apart: x from 0 to 100 beside x from 100 to 200 passes. Height is
    // ignored, since one object above another would still collide on the bed.
    const auto apart = [](const Ogre::AxisAlignedBox& a, const Ogre::AxisAlignedBox& b) {
        return a.getMaximum().x <= b.getMinimum().x || b.getMaximum().x <= a.getMinimum().x ||
               a.getMaximum().y <= b.getMinimum().y || b.getMaximum().y <= a.getMinimum().y;
    };
    EXPECT_TRUE(apart(boxes[0], boxes[1]));
    EXPECT_TRUE(apart(boxes[0], cubeBox));
    EXPECT_TRUE(apart(boxes[1], cubeBox));
    dialog->hide();
}

TEST_F(WipeTowersDialogTest, SetSelectedTowerKeepsTheTransform)
{
    fill("T0");
    dialog->createWipeTower();
    Ogre::SceneNode* node = objectOfRow(0)->getParentSceneNode();
    // Position and scale have a different number on each axis, so an exchanged or dropped
    // component would show up after the replacement.
    const Ogre::Vector3 position(120, -40, 5);
    const Ogre::Vector3 scale(1.5f, 2, 0.5f);
    const Ogre::Quaternion orientation(Ogre::Degree(30), Ogre::Vector3::UNIT_Z);
    node->setPosition(position);
    node->setScale(scale);
    node->setOrientation(orientation);
    // Kept as a string, because the node is destroyed by the replacement and could not be asked
    // for its name afterwards.
    const std::string oldName = node->getName();

    fill("T0", "", "30", "20", false);
    selectRows({0});
    // The form's key equals that of the selected tower. This is no duplicate here, since that
    // tower is the one to be replaced, so no box may appear.
    dialog->setWipeTower();
    EXPECT_TRUE(answerer.boxes.empty());
    ASSERT_EQ(rowTexts(), QStringList{"T0__"});
    Ogre::ManualObject* made = objectOfRow(0);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(viewer->sceneManager->hasSceneNode(oldName));
    // A diameter of 30 mm gives 300 units. The node's scale of 1.5 is not part of the local box,
    // otherwise 450 would be measured.
    EXPECT_NEAR(size(made).x, 300.0f, 0.01f);  // the cylinder of the form
    Ogre::SceneNode* now = made->getParentSceneNode();
    EXPECT_EQ(now->getPosition(), position);
    EXPECT_EQ(now->getScale(), scale);
    // Position and scale are carried over exactly, while the four parts of the quaternion are
    // allowed a small rounding error.
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(now->getOrientation()[k], orientation[k], 1e-6f) << k;

    // two rows selected
    fill("T1");
    dialog->createWipeTower();
    selectRows({0, 1});
    // With two rows selected there is no single tower to replace, so the call ends with a box and
    // both rows remain, although the form's key T1 belongs to one of them.
    dialog->setWipeTower();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Please select only one wipe tower");
    EXPECT_EQ(rowTexts(), (QStringList{"T0__", "T1__"}));
}

// The form's key belongs to another tower: nothing is deleted, nothing replaced.
TEST_F(WipeTowersDialogTest, SetSelectedTowerToAnotherTowersKeyChangesNothing)
{
    fill("T0");
    dialog->createWipeTower();
    fill("T1");
    dialog->createWipeTower();
    Ogre::ManualObject* first = objectOfRow(0);
    Ogre::ManualObject* second = objectOfRow(1);
    const std::string firstNode = first->getParentSceneNode()->getName();

    fill("T1");  // the second tower's key
    selectRows({0});
    // The key has to be checked before the old tower is removed. In the opposite order T0 would
    // already be gone when T1 is refused, and the user would lose a tower to a mere message.
    dialog->setWipeTower();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "You already set a wipe tower for this tool: T1__");
    EXPECT_EQ(rowTexts(), (QStringList{"T0__", "T1__"}));
    // The same pointers as before prove that the towers were left alone and not deleted and built
    // again under their old keys.
    EXPECT_EQ(objectOfRow(0), first);
    EXPECT_EQ(objectOfRow(1), second);
    EXPECT_EQ(dialog->idToObject[key("T0", "", "")], first);
    EXPECT_TRUE(viewer->sceneManager->hasSceneNode(firstNode));
    EXPECT_EQ(viewer->objectTreeItems.count(first), 1u);
}

TEST_F(WipeTowersDialogTest, DeletingTowers)
{
    for (const char* tool : {"T0", "T1", "T2"}) {
        fill(tool);
        dialog->createWipeTower();
    }
    // After the deletion these pointers, and the row item below, serve only as map keys and must
    // not be dereferenced.
    Ogre::ManualObject* first = objectOfRow(0);
    Ogre::ManualObject* last = objectOfRow(2);
    QTableWidgetItem* firstRow = dialog->ui.tableWidget->item(0, 0);
    // The first and the last row are chosen because removing row 0 moves the others up: T2 is then
    // in row 1, and a deletion that went on with the old row number would miss it.
    selectRows({0, 2});
    dialog->deleteHelper();
    EXPECT_EQ(rowTexts(), QStringList{"T1__"});
    // the entries stay, emptied
    EXPECT_EQ(dialog->rowToObject.count(firstRow), 1u);
    // The count above has to be read first, as operator[] would itself add a missing entry. Since
    // emptied entries remain, code that walks these maps must test the value for null and not just
    // the presence of the key.
    EXPECT_EQ(dialog->rowToObject[firstRow], nullptr);
    EXPECT_EQ(dialog->rowToData[firstRow], nullptr);
    EXPECT_EQ(dialog->objectToRow[first], nullptr);
    EXPECT_EQ(dialog->idToObject[key("T2", "", "")], nullptr);
    // The viewer's maps work differently from the dialog's: their entries are erased together with
    // the object.
    EXPECT_EQ(viewer->objectTreeItems.count(first), 0u);
    EXPECT_EQ(viewer->objectTreeItems.count(last), 0u);
    // A selection that survived would point to a destroyed node.
    EXPECT_EQ(viewer->selectedNode, nullptr);

    // deleted in the 3D view: its key is free again
    Ogre::ManualObject* middle = objectOfRow(0);
    // The deletion starts in the viewer this time and has to reach the dialog as well. Otherwise
    // its row would remain and the new T1 below would be refused as a duplicate.
    viewer->onDeleteHelper(middle->getParentSceneNode());
    EXPECT_EQ(dialog->ui.tableWidget->rowCount(), 0);
    fill("T1");
    dialog->createWipeTower();
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_EQ(rowTexts(), QStringList{"T1__"});

    // an object that is no tower
    QStringList files{QString::fromStdString(cube)};
    viewer->onImport(&files);
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    // Created after the towers and the import, so it counts only the removal below. The signal
    // comes even though no tower matches the object, while the table stays as it is.
    QSignalSpy modified(dialog, SIGNAL(modified()));
    dialog->removeWipeTower(viewer->meshList.entries[0].instances.at(0));
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(rowTexts(), QStringList{"T1__"});
}

TEST_F(WipeTowersDialogTest, TheFormFromARecordAndPlacementsByRow)
{
    WipeTowerData record;
    record.width = 0.2;
    // The form shows six significant digits, so 1234567 appears as 1.23457e+06. Reading that text
    // back would give 1234570 and not the value of the record.
    record.length = 1234567;
    record.id = key("T3", "Insets", "4");
    record.rectangular = false;
    record.defaultLayerHeight = 0.3;
    record.insets = 5;
    record.reuseCurrentTool = true;
    dialog->updateGUIFromData(&record);
    EXPECT_EQ(dialog->ui.width->text(), "0.2");
    EXPECT_EQ(dialog->ui.length->text(), "1.23457e+06");
    EXPECT_EQ(dialog->ui.tool->text(), "T3");
    EXPECT_EQ(dialog->ui.printingPhase->text(), "Insets");
    EXPECT_EQ(dialog->ui.mesh->text(), "4");
    EXPECT_TRUE(dialog->ui.cylinder->isChecked());
    EXPECT_FALSE(dialog->ui.rectangular->isChecked());
    EXPECT_EQ(dialog->ui.defaultLayerHeight->text(), "0.3");
    EXPECT_EQ(dialog->ui.insets->text(), "5");
    EXPECT_TRUE(dialog->ui.ReuseCurrentToolForForcedWipeTowers->isChecked());

    fill("T0");
    dialog->createWipeTower();
    fill("T1");
    dialog->createWipeTower();
    // Placements are matched to rows by index, the first to T0 and the second to T1. Fields not
    // set here keep their defaults, which the checks below show as translation 0 and scale 1.
    std::vector<DAOWipeTowers::DAOWTMI> instances(2);
    instances[0].TranslationX = 300;
    instances[0].ScaleY = 2;
    instances[0].MaterialName = "Tower/Red";
    instances[1].TranslationY = -70;
    // W has to be set to zero explicitly because the default rotation is the identity with W = 1.
    // W = 0 and Z = 1 together are half a turn about the vertical axis.
    instances[1].RotationW = 0;
    instances[1].RotationZ = 1;
    instances[1].MaterialName = "Tower/Blue";
    dialog->setMeshes(instances);
    Ogre::SceneNode* a = objectOfRow(0)->getParentSceneNode();
    Ogre::SceneNode* b = objectOfRow(1)->getParentSceneNode();
    EXPECT_EQ(a->getPosition(), Ogre::Vector3(300, 0, 0));
    EXPECT_EQ(a->getScale(), Ogre::Vector3(1, 2, 1));
    EXPECT_EQ(b->getPosition(), Ogre::Vector3(0, -70, 0));
    // Ogre's constructor takes W first, so the last argument is Z.
    EXPECT_EQ(b->getOrientation(), Ogre::Quaternion(0, 0, 0, 1));
    EXPECT_EQ(viewer->objectMaterials.at(objectOfRow(0)), "Tower/Red");
    EXPECT_EQ(viewer->objectMaterials.at(objectOfRow(1)), "Tower/Blue");
}

TEST_F(WipeTowersDialogTest, DefaultExtruderQuestions)
{
    fill("T0");
    dialog->createWipeTower();
    const std::string tower = objectOfRow(0)->getParentSceneNode()->getName();
    struct Case {
        std::function<void()> slot;
        const char* text;
    };
    const Case cases[] = {
        {[this] { dialog->useQuickSlicerDefaultExtruder(); },
         "Do you want to replace existing extruder configurations with the default extruder from Quick Slicer ?"},
        {[this] { dialog->useSlicerDefaultExtruder(); },
         "Do you want to replace existing extruder configurations with the default extruder from Slicer ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        answerer.boxes.clear();
        // The reply is set before the slot runs, since the question blocks inside that call until
        // it is answered.
        answerer.answers = {QMessageBox::No};
        c.slot();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Wipe Towers");
        EXPECT_EQ(answerer.boxes[0].text, c.text);
        EXPECT_EQ(objectOfRow(0)->getParentSceneNode()->getName(), tower);  // No: the tower stays
    }
    // Yes: the slicer's default extruder goes into the tower's extruder form, and the tower
    // clicked in the table is built again with it
    // the slicer forms typed here are no profile edits to be asked about when the window
    // closes, also after a failed assertion
    struct Unmodified {
        OgreViewer* viewer;
        // A local object's destructor also runs when a failed ASSERT leaves the test early, and it
        // runs before the fixture is torn down, while the viewer still exists.
        ~Unmodified()
        {
            viewer->quickSliceDialog->setModified(false);
            viewer->sliceDialog->setModified(false);
        }
    } unmodified{viewer};
    ExtruderDialog* detailedDefault = viewer->sliceDialog->form.defaultExtruderDialog;
    ASSERT_NE(detailedDefault, nullptr);
    detailedDefault->form()->tool->setText("T0");
    // The detailed slicer gets a nozzle of 0.8 and the quick slicer 0.6, so the value found in the
    // tower tells which of the two defaults was taken.
    detailedDefault->form()->NozzleDiameter->setText("0.8");
    detailedDefault->form()->ExtrusionWidth->setText("0.9");
    detailedDefault->form()->buttonBox->button(QDialogButtonBox::Ok)->click();  // accepted there
    fillAsFirstOpening(*viewer->quickSliceDialog);
    Ui_quickSlice* quickForm = viewer->quickSliceDialog->globalEntry.ui;
    quickForm->ExtruderNozzleSize->setText("0.6");
    struct Yes {
        const char* what;
        QPushButton* button;
        const char* nozzle;
    };
    const Yes yeses[] = {{"detailed slicer", dialog->ui.useSlicerDftExtruder, "0.8"},
                         {"quick slicer", dialog->ui.useQuickSlicerDftExtruder, "0.6"}};
    // The dialog has to be visible, as the click below needs a table that is laid out and a button
    // that can be pressed.
    dialog->show();
    for (const Yes& y : yeses) {
        SCOPED_TRACE(y.what);
        const std::string before = objectOfRow(0)->getParentSceneNode()->getName();
        QTableWidget* table = dialog->ui.tableWidget;
        // An item view receives its mouse events in the viewport, and visualItemRect() is in
        // viewport coordinates. A real click is sent so that the dialog reacts as it does for a
        // user, which marking the row in code would not prove.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualItemRect(table->item(0, 0)).center());
        ASSERT_TRUE(table->item(0, 0)->isSelected());
        answerer.boxes.clear();
        answerer.answers = {QMessageBox::Yes};
        y.button->click();
        ASSERT_EQ(answerer.boxes.size(), 1u) << answerer.boxes.back().text.toStdString();
        EXPECT_EQ(dialog->extruderDialog->form()->NozzleDiameter->text(), y.nozzle);
        EXPECT_EQ(table->rowCount(), 1);
        // A new node name together with the missing old node shows that the tower was built again.
        // The row count of 1 shows that it replaced the old one and was not added beside it.
        EXPECT_NE(objectOfRow(0)->getParentSceneNode()->getName(), before);
        EXPECT_FALSE(viewer->sceneManager->hasSceneNode(before));
        // The row's item is fetched again after the rebuild and not reused from before, since the
        // maps are keyed by the item that is in the table now.
        const WipeTowerData* record = dialog->rowToData.at(table->item(0, 0));
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->extruder, nullptr);
        EXPECT_DOUBLE_EQ(record->extruder->nozzleSize, QString(y.nozzle).toDouble());
    }
    dialog->hide();
}

// The plate cleared, and the window closed, with three towers: each object is destroyed
// once, by the scene (the sanitizer build checks the rest).
TEST_F(WipeTowersDialogTest, ClearBedAndClosingWithThreeTowers)
{
    // A box and two cylinders, one of them with a mesh in its key, make seven scene objects in
    // all. The assertion inside returns only from the lambda, which is why its calls are wrapped
    // in ASSERT_NO_FATAL_FAILURE.
    auto three = [&] {
        fill("T0");
        dialog->createWipeTower();
        fill("T1", "", "10", "20", false);
        dialog->createWipeTower();
        fill("T2", "1", "8", "8", false);
        dialog->createWipeTower();
        ASSERT_EQ(dialog->ui.tableWidget->rowCount(), 3);
    };
    ASSERT_NO_FATAL_FAILURE(three());
    // The names are copied before the bed is cleared, because the nodes themselves do not survive
    // it.
    std::vector<std::string> nodes;
    for (int row = 0; row < 3; ++row)
        nodes.push_back(objectOfRow(row)->getParentSceneNode()->getName());
    viewer->clearBed();
    EXPECT_EQ(dialog->ui.tableWidget->rowCount(), 0);
    // Clearing the bed empties this map completely, while deleting selected rows leaves entries
    // with null behind.
    EXPECT_TRUE(dialog->rowToData.empty());
    for (const std::string& name : nodes)
        EXPECT_FALSE(viewer->sceneManager->hasSceneNode(name)) << name;
    // The discs and side walls carry the node's name as prefix, so this search also finds a part
    // of a cylinder that was left in the scene without its node.
    for (const auto& entry : viewer->sceneManager->getMovableObjects("ManualObject"))
        EXPECT_NE(entry.first.rfind("wipeTower_", 0), 0u) << entry.first;
    EXPECT_EQ(viewer->ui->treeWidget->topLevelItemCount(), 0);
    EXPECT_TRUE(answerer.boxes.empty());
    // The same keys are used again, so the count of three rows also proves that clearing released
    // them.
    ASSERT_NO_FATAL_FAILURE(three());  // left for the window's end
}

// Tests that read the screen; they run alone (the screen filter of the test list).
class WipeTowersScreenTest : public WipeTowersDialogTest {};

TEST_F(WipeTowersScreenTest, ATowerUnderTheCameraCentreIsDrawn)
{
    Ogre::Camera* camera = viewer->cameraDialog->viewport->getCamera();
    // Viewport coordinates run from 0 to 1, so this ray passes through the middle of the picture.
    // Its intersection with the plane z = 0 is the point of the bed that the centre pixel shows.
    const Ogre::Ray ray = camera->getCameraToViewportRay(0.5f, 0.5f);
    const std::pair<bool, Ogre::Real> hit = ray.intersects(Ogre::Plane(Ogre::Vector3::UNIT_Z, 0.0f));
    // There is no intersection when the camera looks along the bed or away from it, and the
    // distance in hit.second would then be meaningless.
    ASSERT_TRUE(hit.first);
    const QImage before = grabViewer(viewer, "wipeTowers-plate-before");
    ASSERT_FALSE(before.isNull());
    const QPoint centre(before.width() / 2, before.height() / 2);

    // A box would stand with its corner on the node, so the centre pixel might catch only its
    // edge. With 40 mm of diameter the cylinder covers the point on all sides.
    fill("T0", "", "40", "40", false);  // a cylinder, centred on its node
    dialog->createWipeTower();
    ASSERT_EQ(dialog->ui.tableWidget->rowCount(), 1);
    // Creation puts the tower on a free place of the bed, so it has to be moved under the ray. The
    // camera is not touched, which keeps the two pictures comparable.
    objectOfRow(0)->getParentSceneNode()->setPosition(ray.getPoint(hit.second));
    const QImage after = grabViewer(viewer, "wipeTowers-plate-tower");
    EXPECT_NE(after.pixel(centre), before.pixel(centre));
}

TEST_F(WipeTowersScreenTest, PicturesOfBothTabs)
{
    fill("T0");
    dialog->createWipeTower();
    dialog->ui.tabWidget->setCurrentIndex(0);
    ASSERT_TRUE(showActive(dialog));
    // A picture of one single colour would mean that nothing was painted. The content itself is
    // not compared, only saved as an image.
    EXPECT_FALSE(isUniform(saveWindowPng(dialog, "wipeTowers-list")));
    dialog->ui.tabWidget->setCurrentIndex(1);
    EXPECT_FALSE(isUniform(saveWindowPng(dialog, "wipeTowers-tower")));
    dialog->hide();
}

}  // namespace
