// The tables as the slicer dialogs of a plate viewer embed them: menus by host, the
// exports they call and the edit form's bed model.
#include <QLineEdit>
#include <QTabWidget>

#include "TableFixtures.h"
#include "app/SlicerMain.h"
#include "tables/ProfileTables.h"
#include "tables/TableFrame.h"
#include "ui_printerConfDialog.h"
#include "support/ViewerTestTools.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/BedParametersDialog.h"
#include "viewer/tools/MaterialDialog.h"

#include <Ogre.h>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Holds one printer view and one bundle view next to a real window with a viewer. Tests switch the
// same two views from host to host with `host` and do not build new ones.
class ViewerTablesTest : public TableTest {
protected:
    ViewerTablesTest() : TableTest("viewer-tables") {}

    void SetUp() override {
        // A fatal failure in the base `SetUp` returns from that function alone; the wrapper stops
        // here too, before a window and views are built on a database that is not there.
        ASSERT_NO_FATAL_FAILURE(TableTest::SetUp());
        // The file is in place before the window is created.
        writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
        window.reset(new SlicerMain);
        window->resize(1000, 800);
        window->show();
        window->ProjectNew();
        viewer = window->currentViewer();
        // Fatal, because tests read through `viewer` without checking it again.
        ASSERT_NE(viewer, nullptr);
        printers.reset(new PrinterTable(db(), nullptr));
        // Printer 1 is the master, so this view lists bundles 10, 11 and 12. Row 0 of both views
        // is selected to give the menu entries a row to act on.
        bundles.reset(new PrinterConfTable(*db(), recordOf("printercore", 1), nullptr));
        printers->selectRow(0);
        bundles->selectRow(0);
    }
    // The views go first because they may hold a pointer to the viewer, which does not outlive the
    // window. All of it happens before the fixture's database is closed.
    void TearDown() override {
        printers.reset();
        bundles.reset();
        window.reset();
    }
    // Sets every host property on each call, so nothing is left over from the case before. Only
    // the bundle view takes tabs. By the cases below, 1 is the quick dialog, 2 the detailed one, 8
    // the adaptive one and 4 read-only, added to the others: 5 is quick and read-only.
    void host(OgreViewer* v, qint32 flags, QTabWidget* tabs) {
        printers->viewer = bundles->viewer = v;
        printers->hostFlags = bundles->hostFlags = flags;
        bundles->tabs = tabs;
    }

    std::unique_ptr<SlicerMain> window;
    // Borrowed from the window and not to be deleted; it is invalid once `window` is reset.
    OgreViewer* viewer = nullptr;
    std::unique_ptr<PrinterTable> printers;
    std::unique_ptr<PrinterConfTable> bundles;
};

}  // namespace

TEST_F(ViewerTablesTest, MenusFollowTheHost) {
    QTabWidget tabs;
    struct Host {
        const char* what;
        bool inViewer;
        qint32 flags;
        bool withTabs;
        QStringList bundleMenu;
        QStringList printerMenu;
    };
    // Flag 4 takes away the entries that change rows: compare 1 with 5, where just the export is
    // left, and 0 with 4, where "Slicing Profiles" stays. The export entry appears for hosts with
    // a viewer, the slicing profiles for the one with tabs.
    const Host hosts[] = {
        {"settings tab",
         false,
         0,
         true,
         {"Add New Entry", "Delete Entry", "-", "Slicing Profiles"},
         {"Add New Entry", "Delete Entry", "-", "Edit Entry"}},
        {"quick slicer dialog",
         true,
         1,
         false,
         {"Add New Entry", "Delete Entry", "Export All Profiles"},
         {"Add New Entry", "Delete Entry", "-", "Edit Entry", "Export All Profiles"}},
        {"detailed slicer dialog",
         true,
         2,
         false,
         {"Add New Entry", "Delete Entry", "Export All Profiles"},
         {"Add New Entry", "Delete Entry", "-", "Edit Entry", "Export All Profiles"}},
        {"quick dialog of a profile import",
         true,
         5,
         false,
         {"Export All Profiles"},
         {"Export All Profiles"}},
        {"settings tab, read-only", false, 4, true, {"-", "Slicing Profiles"}, {}},
    };
    for (const Host& h : hosts) {
        SCOPED_TRACE(h.what);
        host(h.inViewer ? viewer : nullptr, h.flags, h.withTabs ? &tabs : nullptr);
        EXPECT_EQ(menuOf(bundles.get()), h.bundleMenu);
        // An empty `printerMenu` means that the printer view is not checked for this host, not
        // that its menu is expected to be empty.
        if (!h.printerMenu.isEmpty()) EXPECT_EQ(menuOf(printers.get()), h.printerMenu);
    }
}

TEST_F(ViewerTablesTest, ExportAllProfilesCallsTheExportOfItsSlicerDialog) {
    struct Case {
        qint32 flags;
        int result;  // what the export answers
        std::vector<std::string> bundleCalls;
        std::vector<QString> bundleBoxes;
        std::vector<std::string> printerCalls;
        std::vector<QString> printerBoxes;
    };
    // An answer of 0 opens no box, while -1 opens "DB Issue" with the name of the export that
    // failed. The read-only cases answer -1 on purpose: a call made by mistake would show up both
    // in `calls` and as a box.
    const Case cases[] = {
        {1,
         0,
         {"ExportDBQuickSlicerProfileFullBundle"},
         {},
         {"ExportDBQuickSlicerProfileFullPrinter"},
         {}},
        {2, 0, {"ExportDBSlicerProfileFullBundle"}, {}, {"ExportDBSlicerProfileFullPrinter"}, {}},
        {1,
         -1,
         {"ExportDBQuickSlicerProfileFullBundle"},
         {"DB Issue|ExportDBQuickSlicerProfileFullBundle"},
         {"ExportDBQuickSlicerProfileFullPrinter"},
         {"DB Issue|ExportDBQuickSlicerProfileFullPrinter"}},
        {2,
         -1,
         {"ExportDBSlicerProfileFullBundle"},
         {"DB Issue|ExportDBSlicerProfileFullBundle"},
         {"ExportDBSlicerProfileFullPrinter"},
         {"DB Issue|ExportDBSlicerProfileFullPrinter"}},
        // the adaptive slicer dialog has no bulk export
        {8,
         0,
         {},
         {"Not Supported yet|TODO ExportDBSlicerProfileFullBundle"},
         {},
         {"Not Supported|TODO ExportDBSlicerProfileFullPrinter"}},
        // read-only: the entry is offered and does nothing
        {5, -1, {}, {}, {}, {}},
        {6, -1, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        SCOPED_TRACE(c.result);
        host(viewer, c.flags, nullptr);
        // Runs once per view with its own double and answerer, so the bundle view's calls and
        // boxes cannot be taken for the printer view's.
        auto exportFrom = [&](QTableView* table, const std::vector<std::string>& calls,
                              const std::vector<QString>& boxes) {
            // Registered for the length of one run; its destructor unregisters it, which is what
            // lets the program's own export run at the end of the test.
            RecordingExchange exchange;
            exchange.result = c.result;
            ModalAnswerer answerer;
            choose(table, "Export All Profiles");
            EXPECT_EQ(exchange.calls, calls);
            EXPECT_EQ(texts(answerer.boxes), boxes);
            // The loop passes on an empty list; the comparison of `calls` above is what makes sure
            // that an export took place.
            for (OgreViewer* passed : exchange.viewers) EXPECT_EQ(passed, viewer);
        };
        exportFrom(bundles.get(), c.bundleCalls, c.bundleBoxes);
        exportFrom(printers.get(), c.printerCalls, c.printerBoxes);
    }
    // without a double the program's own export runs: with no bundle selected it only warns
    host(viewer, 1, nullptr);
    ModalAnswerer answerer;
    choose(bundles.get(), "Export All Profiles");
    EXPECT_EQ(texts(answerer.boxes),
              std::vector<QString>{"Export Bundle QuickSlicer Profiles|Please select a bundle to export"});
}

TEST_F(ViewerTablesTest, SetPositionTakesTheFormsBedModelIntoTheViewersBed) {
    ModalAnswerer answerer;  // "plate.stl" cannot be opened
    host(viewer, 1, nullptr);
    // The entry is chosen before `editForm` is dereferenced, and the dialog does not block: the
    // test goes on to fill in the form while it is open.
    choose(printers.get(), "Edit Entry");
    Ui_printerConfDialog& form = *printers->editForm;
    form.enableModel->setChecked(true);
    form.filename->setText("plate.stl");
    form.material->setText("BaseWhite");
    form.positionX->setText("12.5");
    form.positionY->setText("-4");
    form.positionZ->setText("0.25");
    // Called directly, without the button and without connecting the bed dialog. The texts have to
    // reach the viewer's bed as numbers, "-4" as -4.0, even though the model file cannot be
    // loaded.
    printers->setPosition();
    EXPECT_TRUE(viewer->bed.enableMesh);
    EXPECT_EQ(viewer->bed.meshFile, "plate.stl");
    EXPECT_EQ(viewer->bed.meshMaterial, "BaseWhite");
    EXPECT_DOUBLE_EQ(viewer->bed.meshPositionX, 12.5);
    EXPECT_DOUBLE_EQ(viewer->bed.meshPositionY, -4);
    EXPECT_DOUBLE_EQ(viewer->bed.meshPositionZ, 0.25);
    printers->editDialog->hide();
}

TEST_F(ViewerTablesTest, TheEditFormsBedModelControlsDriveTheViewersBedDialog) {
    const std::string cube = env.work + "/printerbed.stl";
    writeCubeStl(cube, 10.0f);
    // Takes the place of `host` here: it sets the view's `viewer` and also links the form with the
    // viewer's bed dialog in both directions.
    printers->connectBedParametersDialog(viewer);
    EXPECT_EQ(printers->viewer, viewer);
    BedParametersDialog* bed = viewer->bedParametersDialog;
    choose(printers.get(), "Edit Entry");
    Ui_printerConfDialog& form = *printers->editForm;
    {
        // The switch acts as soon as it is toggled, so it is cleared with its signals blocked;
        // otherwise the viewer could be changed before the other fields are filled in.
        const QSignalBlocker quiet(form.enableModel);
        form.enableModel->setChecked(false);
    }
    form.filename->setText(QString::fromStdString(cube));
    form.material->setText("");
    form.positionX->setText("10");
    form.positionY->setText("20");
    form.positionZ->setText("0");
    // Set Position: the form's model into the dialog, applied and placed
    form.setPosition->click();
    // Fatal, since the next check reads the node's position.
    ASSERT_NE(bed->modelNode, nullptr);
    // The form's 10 and 20 arrive as 100 and 200, ten times the number typed, while `viewer->bed`
    // keeps the values as entered in the test above.
    EXPECT_EQ(bed->modelNode->getPosition(), Ogre::Vector3(100, 200, 0));
    EXPECT_EQ(bed->ui.filename->text(), QString::fromStdString(cube));
    // Placing and showing are separate: the node exists and is in position, but the switch is
    // still off.
    EXPECT_FALSE(bed->modelVisible());
    EXPECT_EQ(viewer->bed.meshFile, cube);
    // the model switch applies at once and shows the model
    form.enableModel->setChecked(true);
    EXPECT_TRUE(bed->modelVisible());
    EXPECT_TRUE(viewer->bed.enableMesh);
    // the dialog's material comes back into the form
    emit bed->materialChanged(bed->ui.material->text());
    // The form's material was left empty, so this name can only have come from the dialog.
    EXPECT_EQ(form.material->text(), "Template/Grey10");
    bed->ui.positionZ->setText("5");
    // The signal carries just the file name, yet once it has been handled the form also shows the
    // dialog's Z of 5 and keeps the model switched on.
    emit bed->filenameChanged(bed->ui.filename->text());
    EXPECT_EQ(form.positionZ->text(), "5");
    EXPECT_EQ(form.enableModel->checkState(), Qt::Checked);
    // Set Material confirms the field's material in the picker
    form.setMaterial->click();
    EXPECT_EQ(form.material->text(), "Template/Grey10");
    // The picker and the edit form are both still open at this point and are hidden before
    // `TearDown` destroys the views and the window.
    bed->materialDialog->hide();
    printers->editDialog->hide();
}
