// The detailed slicer dialog's frame: built as the plate viewer builds it, its connections,
// its profile tables, the modified mark and the title, and what its destruction asks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/DialogTestTools.h"
#include "dialogs/FormCells.h"
#include "dialogs/SliceDialog.h"
#include "store/DAODefaultProfile.h"
#include "store/DAODetailedSlicer.h"
#include "support/DeclaredMethods.h"
#include "support/GuiTestEnv.h"
#include "support/LogCapture.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tables/TableFrame.h"
#include "tests/store/StoreFixtures.h"

namespace slicedialogtest {

// The profile rows of the tests: printer 1 (brand B, name P), its bundle 10 (C) and the
// bundle's detailed profile 100 (D).
struct Profiles {
    // The four texts are pasted between single quotes into the statements that insert builds, so
    // none of them may hold a single quote. Brand and printer share one printercore row, while the
    // bundle and the profile each get a row of their own.
    const char* brand = "B";
    const char* printer = "P";
    const char* bundle = "C";
    const char* profile = "D";
    // When this is false, insert returns right after the printer, bundle and profile rows, and
    // defaultProfile is not looked at.
    bool defaults = true;        // the three default rows of the detailed slicer
    // When this is false, the printer and bundle defaults are still written, which leaves the set
    // of defaults incomplete rather than empty. The rollback test relies on that difference.
    bool defaultProfile = true;  // of them, the profile's
};

// Fixture that owns a test database, a parent widget and the dialog under test. A test usually
// calls insert first and build second, because setCore looks for the default rows while the dialog
// is being built. gtest creates a new fixture object for each test, which matters here because the
// tests reuse the primary keys 1, 10 and 100.
class SliceDialogTest : public ::testing::Test {
protected:
    // The database is a member and so is already constructed when this runs. If the database check
    // fails, gtest skips the test body but still calls TearDown, which then resets pointers that
    // are still null.
    void SetUp() override
    {
        // A QWidget may only be created once a QApplication exists, so this has to come before the
        // owner is made.
        ensureGuiApp();
        ASSERT_TRUE(database.ok) << database.error.toStdString();
        owner = std::make_unique<QWidget>();
    }
    // Runs after the test body, while the database member is still alive, so a dialog that reaches
    // its database during destruction still finds it.
    void TearDown() override
    {
        // The dialog goes before the owner because the owner is the parent of the dialog's window
        // and deletes that window with itself. The reverse order would give the dialog a window
        // that is already gone, a case that has its own test with a separate parent.
        dialog.reset();
        owner.reset();
    }

    // Writes the rows parent first: printer 1, then bundle 10 that refers to printer 1, then
    // profile 100 that refers to bundle 10. An ASSERT that fails here returns from this helper
    // only, so the calling test goes on with whatever was written up to that point. The keys are
    // fixed, which means a second call needs the old rows deleted first.
    void insert(const Profiles& p)
    {
        QSqlDatabase* db = database.db();
        // The two-argument form of arg replaces both markers in one pass, so a brand text that
        // itself contained a marker would not be expanded again.
        ASSERT_TRUE(storetest::exec(db, QString("INSERT INTO printercore (PK, Brand, Name) VALUES (1, '%1', '%2')")
                                            .arg(p.brand, p.printer)));
        ASSERT_TRUE(storetest::exec(
            db, QString("INSERT INTO printerconf (PK, Name, FK_printercore) VALUES (10, '%1', 1)").arg(p.bundle)));
        ASSERT_TRUE(storetest::exec(
            db, QString("INSERT INTO detailedslicerprofile (PK, Name, Description, FK_printerconf) VALUES (100, '%1', "
                        "'', 10)")
                    .arg(p.profile)));
        if (!p.defaults)
            return;
        // The defaults are stored under one group name, with one entry per table name and the
        // primary key as the value: 1, 10 and 100 match the three rows inserted above.
        // SaveDefaultProfile returns 0 on success.
        ASSERT_EQ(DAODefaultProfile::SaveDefaultProfile(db, "Slice_DefaultPrinter", "PrinterTable", 1), 0);
        ASSERT_EQ(DAODefaultProfile::SaveDefaultProfile(db, "Slice_DefaultPrinter", "PrinterConfTable", 10), 0);
        // Skipping just this third entry produces the partial set of defaults that setCore has to
        // refuse.
        if (p.defaultProfile) {
            ASSERT_EQ(DAODefaultProfile::SaveDefaultProfile(db, "Slice_DefaultPrinter", "DetailedProfileTable", 100),
                      0);
        }
    }

    // The plate viewer's sequence, without a viewer.
    void build(bool noDefaultProfile = false, QWidget* windowParent = nullptr)
    {
        // A named local, so the check stays in force until build returns and covers the
        // connections made in each of the steps below. An unnamed temporary would end at this
        // line.
        const declaredmethods::FailOnConnectWarnings connections;
        // The new dialog is constructed before the assignment destroys the one held until now. A
        // test that builds twice must therefore clear the modified mark first, or the old dialog
        // asks its save question in the middle of this line. The dialog gets no parent here, so
        // the unique_ptr is its sole owner.
        dialog = std::make_unique<SliceDialog>();
        // Set before the remaining steps, since the last of them, setCore, works on the rows of
        // this database. The pointer is borrowed from the fixture, which outlives the dialog.
        dialog->database = database.db();
        // The window can be given another parent than the fixture's owner, so that a test can
        // destroy that parent while the dialog is still alive.
        dialog->createWindow(windowParent != nullptr ? windowParent : owner.get());
        dialog->createDialogs();
        // With true, the stored default rows are not required: tests pass it when they insert
        // nothing or when they select the rows themselves. With false, setCore needs all three
        // defaults and selects the rows they name.
        dialog->setCore(noDefaultProfile);
    }

    // Declared first and so destroyed last, after the dialog and the owner, which keeps the
    // connection available to both.
    storetest::TestDatabase database{"slicedialog"};
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<SliceDialog> dialog;
};

// Construction alone must have no visible effect. The window and the tables appear only in the
// later build steps, so the destructor has to cope with null pointers, and checkCurrentModified
// has to answer false without a window.
TEST_F(SliceDialogTest, AConstructedDialogHasNoWidgetAndDiesWithoutABox)
{
    // Created outside the inner block so that it is still recording when the dialog's destructor
    // runs at the end of that block.
    ModalAnswerer answerer;
    {
        // Lives on the stack with the owner as its parent, which works because it is destroyed at
        // the end of the block, long before the owner could try to delete it.
        SliceDialog constructed(owner.get());
        EXPECT_TRUE(constructed.findChildren<QWidget*>().isEmpty());
        EXPECT_EQ(constructed.form.window, nullptr);
        EXPECT_EQ(constructed.printerTable, nullptr);
        EXPECT_FALSE(constructed.checkCurrentModified());
    }
    EXPECT_TRUE(answerer.boxes.empty());
    // Looks at the parent rather than the dialog: a widget created by the destructor, or handed to
    // the parent earlier, would show up here.
    EXPECT_TRUE(owner->findChildren<QWidget*>().isEmpty());
}

// Checks the state right after the build and then goes through the connection table. Each row is
// proved by breaking it, so the state checks have to come first.
TEST_F(SliceDialogTest, TheViewersSequenceMakesEachConnectionOnce)
{
    insert({});
    build();
    QTableWidget* layers = dialog->form.ui.layerWidget;
    // A new dialog starts with a single layer range whose row header reads Base, although the
    // database holds just a bare profile row and nothing has been loaded from it.
    ASSERT_EQ(layers->rowCount(), 1);
    EXPECT_EQ(layers->verticalHeaderItem(0)->text(), "Base");
    EXPECT_FALSE(dialog->checkCurrentModified());
    EXPECT_EQ(dialog->form.window->parent(), owner.get());
    // The modified marks are kept per layer range, so one range gives exactly one false entry. A
    // vector of another length would fail as well.
    EXPECT_EQ(dialog->globalEntry.modified, std::vector<bool>{false});
    // Qt emits customContextMenuRequested only for widgets with this policy. Under another policy
    // the connections in rows 34, 35, 36 and 74 would exist but would never fire.
    for (const char* name : {"SchedulingTravel", "InsetsExtrusionWidths", "layerWidget", "cfgTreeMeshes"})
        EXPECT_EQ(dialog->form.window->findChild<QWidget*>(name)->contextMenuPolicy(), Qt::CustomContextMenu) << name;

    // One expected connection. The sender is given by object name and the signal and slot by the
    // strings of the SIGNAL and SLOT macros, because QObject::disconnect can look up connections
    // by those strings.
    struct Row {
        // Used only in the trace text, so that a failure can be matched to its row quickly.
        int number;
        const char* sender;
        const char* signal;
        const char* slot;
    };
    // A slot written without arguments, such as SliceLoadProfile(), is the entry that moc adds for
    // a slot with a default argument, and it must be named the same way here as in the connect
    // call. Spacing such as "const QPoint &" does not matter because Qt normalizes signatures.
    // Some senders occur twice with different signals, for example layerWidget in rows 36 and 67,
    // and some slots serve several senders, as in rows 7 to 9.
    const Row rows[] = {
        {1, "LoadProfile", SIGNAL(released()), SLOT(SliceLoadProfile())},
        {2, "SaveProfile", SIGNAL(released()), SLOT(SliceSaveProfile())},
        {3, "pushButtonEditStartGCode", SIGNAL(released()), SLOT(onSliceEditStartGCode())},
        {4, "pushButtonEditEndGCode", SIGNAL(released()), SLOT(onSliceEditEndGCode())},
        {5, "pushButtonEditStartLayerGCode", SIGNAL(released()), SLOT(onSliceEditStartLayerGCode())},
        {6, "pushButtonEditEndLayerGCode", SIGNAL(released()), SLOT(onSliceEditEndLayerGCode())},
        {7, "InsetsCount", SIGNAL(editingFinished()), SLOT(onSliceEditUpdateLayersInMM())},
        {8, "TopLayers", SIGNAL(editingFinished()), SLOT(onSliceEditUpdateLayersInMM())},
        {9, "BottomLayers", SIGNAL(editingFinished()), SLOT(onSliceEditUpdateLayersInMM())},
        {10, "ZTopShell", SIGNAL(editingFinished()), SLOT(onSliceEditUpdateLayersInAmount())},
        {11, "ZBottomShell", SIGNAL(editingFinished()), SLOT(onSliceEditUpdateLayersInAmount())},
        {12, "SkirtButton", SIGNAL(released()), SLOT(showSkirtConfiguration())},
        {13, "BrimButton", SIGNAL(released()), SLOT(showBrimConfiguration())},
        {14, "RaftButton", SIGNAL(released()), SLOT(showRaftConfiguration())},
        {15, "pushButtonSlice", SIGNAL(released()), SLOT(runSlice())},
        {16, "SchedulingInsets", SIGNAL(released()), SLOT(showInsetsTConfDialog())},
        {17, "SchedulingInfills", SIGNAL(released()), SLOT(showInfillsTConfDialog())},
        {18, "SchedulingTop", SIGNAL(released()), SLOT(showTopTConfDialog())},
        {19, "SchedulingBottom", SIGNAL(released()), SLOT(showBottomTConfDialog())},
        {20, "SchedulingBedSupportsInsets", SIGNAL(released()), SLOT(showBedSupportsInsetsTConfDialog())},
        {21, "SchedulingBedSupportsInfills", SIGNAL(released()), SLOT(showBedSupportsInfillsTConfDialog())},
        {22, "SchedulingObjectSupportsInsets", SIGNAL(released()), SLOT(showObjSupportsInsetsTConfDialog())},
        {23, "SchedulingObjectSupportsInfills", SIGNAL(released()), SLOT(showObjSupportsInfillsTConfDialog())},
        {24, "SchedulingSkirtInsets", SIGNAL(released()), SLOT(showSkirtInsetsTConfDialog())},
        {25, "SchedulingBrimInsets", SIGNAL(released()), SLOT(showBrimInsetsTConfDialog())},
        {26, "SchedulingRaftInsets", SIGNAL(released()), SLOT(showRaftInsetsTConfDialog())},
        {27, "SchedulingRaftInfills", SIGNAL(released()), SLOT(showRaftInfillsTConfDialog())},
        {28, "SchedulingRaftThinInfills", SIGNAL(released()), SLOT(showRaftThinInfillsTConfDialog())},
        {29, "SchedulingRaftThickInfills", SIGNAL(released()), SLOT(showRaftThickInfillsTConfDialog())},
        {30, "SchedulingBedTopSupportsInfills", SIGNAL(released()), SLOT(showBedTopSupportsInfillsTConfDialog())},
        {31, "SchedulingObjectTopSupportsInfills", SIGNAL(released()), SLOT(showObjTopSupportsInfillsTConfDialog())},
        {32, "SchedulingObjectBottomSupportsInfills", SIGNAL(released()), SLOT(showObjBottomSupportsInfillsTConfDialog())},
        {33, "SchedulingBedBottomSupportsInfills", SIGNAL(released()), SLOT(showBedBottomSupportsInfillsTConfDialog())},
        {34, "SchedulingTravel", SIGNAL(customContextMenuRequested(const QPoint &)), SLOT(schedulingTravelContextMenu(const QPoint&))},
        {35, "InsetsExtrusionWidths", SIGNAL(customContextMenuRequested(const QPoint &)), SLOT(insetsExtrusionWidthsContextMenu(const QPoint&))},
        {36, "layerWidget", SIGNAL(customContextMenuRequested(const QPoint &)), SLOT(layersContextMenu(const QPoint&))},
        {37, "infillInfillConfiguration", SIGNAL(released()), SLOT(showInfillInfillConfiguration())},
        {38, "topInfillConfiguration", SIGNAL(released()), SLOT(showTopInfillConfiguration())},
        {39, "bottomInfillConfiguration", SIGNAL(released()), SLOT(showBottomInfillConfiguration())},
        {40, "SupportBedPillarsInfillConfiguration", SIGNAL(released()), SLOT(showSupportBedPillarsInfillConfiguration())},
        {41, "SupportObjPillarsInfillConfiguration", SIGNAL(released()), SLOT(showSupportObjPillarsInfillConfiguration())},
        {42, "raftThickInfillConfiguration", SIGNAL(released()), SLOT(showRaftThickInfillConfiguration())},
        {43, "raftThinInfillConfiguration", SIGNAL(released()), SLOT(showRaftThinInfillConfiguration())},
        {44, "SupportBedTopInfillConfiguration", SIGNAL(released()), SLOT(showSupportBedTopInfillConfiguration())},
        {45, "SupportObjTopInfillConfiguration", SIGNAL(released()), SLOT(showSupportObjTopInfillConfiguration())},
        {46, "SupportObjBottomInfillConfiguration", SIGNAL(released()), SLOT(showSupportObjBottomInfillConfiguration())},
        {47, "SupportBedBottomInfillConfiguration", SIGNAL(released()), SLOT(showSupportBedBottomInfillConfiguration())},
        {48, "insetsExtruderConfiguration", SIGNAL(released()), SLOT(showInsetsExtruderConfiguration())},
        {49, "infillExtruderConfiguration", SIGNAL(released()), SLOT(showInfillExtruderConfiguration())},
        {50, "topExtruderConfiguration", SIGNAL(released()), SLOT(showTopExtruderConfiguration())},
        {51, "bottomExtruderConfiguration", SIGNAL(released()), SLOT(showBottomExtruderConfiguration())},
        {52, "skirtExtruderConfiguration", SIGNAL(released()), SLOT(showSkirtExtruderConfiguration())},
        {53, "raftThinExtruderConfiguration", SIGNAL(released()), SLOT(showRaftThinExtruderConfiguration())},
        {54, "raftThickExtruderConfiguration", SIGNAL(released()), SLOT(showRaftThickExtruderConfiguration())},
        {55, "raftPerimeterExtruderConfiguration", SIGNAL(released()), SLOT(showRaftPerimeterExtruderConfiguration())},
        {56, "brimExtruderConfiguration", SIGNAL(released()), SLOT(showBrimExtruderConfiguration())},
        {57, "SupportBedPillarsInfillExtruderConfiguration", SIGNAL(released()), SLOT(showSupportBedExtruderConfiguration())},
        {58, "SupportObjPillarsInfillExtruderConfiguration", SIGNAL(released()), SLOT(showSupportObjExtruderConfiguration())},
        {59, "SupportBedTopInfillExtruderConfiguration", SIGNAL(released()), SLOT(showSupportBedTopExtruderConfiguration())},
        {60, "SupportObjTopInfillExtruderConfiguration", SIGNAL(released()), SLOT(showSupportObjTopExtruderConfiguration())},
        {61, "SupportObjBottomInfillExtruderConfiguration", SIGNAL(released()), SLOT(showSupportObjBottomExtruderConfiguration())},
        {62, "SupportBedBottomInfillExtruderConfiguration", SIGNAL(released()), SLOT(showSupportBedBottomExtruderConfiguration())},
        {63, "InsetsExtrusionWidths", SIGNAL(cellChanged(int, int)), SLOT(InsetsExtrusionWidthsCellChanged(int, int))},
        {64, "setLayerRange", SIGNAL(released()), SLOT(setLayerRange())},
        {65, "setAllLayers", SIGNAL(released()), SLOT(setAllLayers())},
        {66, "LayersLoadQuickSliceProfile", SIGNAL(released()), SLOT(onLoadQuickSlice())},
        {67, "layerWidget", SIGNAL(cellChanged(int, int)), SLOT(layersCellChanged(int, int))},
        {68, "SetAdvancedInfill", SIGNAL(released()), SLOT(showAdvancedInfillDialog())},
        {69, "SetAdvancedTopInfill", SIGNAL(released()), SLOT(showAdvancedTopInfillDialog())},
        {70, "SetAdvancedBottomInfill", SIGNAL(released()), SLOT(showAdvancedBottomInfillDialog())},
        {71, "MergeTopAndBottomSurfaces", SIGNAL(stateChanged(int)), SLOT(onSliceMergeTopAndBottomSurfaces(int))},
        {72, "VaseMode", SIGNAL(stateChanged(int)), SLOT(onSliceVaseMode(int))},
        {73, "applyCfgAllMeshes", SIGNAL(stateChanged(int)), SLOT(UseCfgPerModel(int))},
        {74, "cfgTreeMeshes", SIGNAL(customContextMenuRequested(const QPoint &)), SLOT(cfgTreeMeshContextMenu(const QPoint&))},
        {75, "cfgTreeMeshes", SIGNAL(currentItemChanged(QTreeWidgetItem*, QTreeWidgetItem*)), SLOT(cfgTreeMeshChangeSelectedItem(QTreeWidgetItem*, QTreeWidgetItem*))},
        {76, "CoolUnitmmmin", SIGNAL(toggled(bool)), SLOT(onSliceCoolingChangeSpeedUnitmmmin(bool))},
        {77, "CoolUnitmms", SIGNAL(toggled(bool)), SLOT(onSliceCoolingChangeSpeedUnitmms(bool))},
        {78, "LayersEditDefaultExtruder", SIGNAL(released()), SLOT(showDefaultExtruder())},
        {79, "LayersUseDefaultExtruder", SIGNAL(released()), SLOT(onLayersUseDefaultExtruder())},
        {80, "CurrentRangeUseDefaultExtruder", SIGNAL(released()), SLOT(onCurrentRangeUseDefaultExtruder())},
        {81, "InsetsUseDefaultExtruder", SIGNAL(released()), SLOT(onInsetsUseDefaultExtruder())},
        {82, "InsetsUseDefaultExtruderAll", SIGNAL(released()), SLOT(onInsetsUseDefaultExtruderAll())},
        {83, "InfillUseDefaultExtruder", SIGNAL(released()), SLOT(onInfillUseDefaultExtruder())},
        {84, "TopUseDefaultExtruder", SIGNAL(released()), SLOT(onTopUseDefaultExtruder())},
        {85, "BottomUseDefaultExtruder", SIGNAL(released()), SLOT(onBottomUseDefaultExtruder())},
        {86, "SupportsUseDefaultExtruder", SIGNAL(released()), SLOT(onSupportUseDefaultExtruder())},
        {87, "SkirtDftExtruderConfiguration", SIGNAL(released()), SLOT(onSkirtUseDefaultExtruder())},
        {88, "BrimDftExtruderConfiguration", SIGNAL(released()), SLOT(onBrimUseDefaultExtruder())},
        {89, "raftThinDftExtruderConfiguration", SIGNAL(released()), SLOT(onRaftThinUseDefaultExtruder())},
        {90, "raftThickDftExtruderConfiguration", SIGNAL(released()), SLOT(onRaftThickUseDefaultExtruder())},
        {91, "raftPerimeterDftExtruderConfiguration", SIGNAL(released()), SLOT(onRaftPerimeterUseDefaultExtruder())},
        {92, "raftDftExtruderAll", SIGNAL(released()), SLOT(onRaftUseDefaultExtruder())},
        {93, "SupportBedTopInfillDftExtruderConfiguration", SIGNAL(released()), SLOT(onSupportBedTopUseDefaultExtruder())},
        {94, "SupportBedBottomInfillDftExtruderConfiguration", SIGNAL(released()), SLOT(onSupportBedBottomUseDefaultExtruder())},
        {95, "SupportBedPillarsInfillDftExtruderConfiguration", SIGNAL(released()), SLOT(onSupportBedUseDefaultExtruder())},
        {96, "SupportObjTopInfillDftExtruderConfiguration", SIGNAL(released()), SLOT(onSupportObjTopUseDefaultExtruder())},
        {97, "SupportObjBottomInfillDftExtruderConfiguration", SIGNAL(released()), SLOT(onSupportObjBottomUseDefaultExtruder())},
        {98, "SupportObjPillarsInfillDftExtruderConfiguration", SIGNAL(released()), SLOT(onSupportObjUseDefaultExtruder())},
        {99, "FanSpeed", SIGNAL(editingFinished()), SLOT(onFanSpeedChange())},
        {100, "FanPercentage", SIGNAL(editingFinished()), SLOT(onFanPercentageChange())},
        {101, "CoolingMaximumSpeed", SIGNAL(editingFinished()), SLOT(onFanCoolingSpeedChange())},
        {102, "CoolingMaximumSpeedPercentage", SIGNAL(editingFinished()), SLOT(onFanCoolingPercentageChange())},
    };
    // Pins the length of the table, so a row that gets lost in an edit fails here instead of
    // silently dropping its check. Change the number together with the rows.
    ASSERT_EQ(std::size(rows), 102u);
    for (const Row& r : rows) {
        // Adds the row number and the sender name to each failure inside the loop, for example "36
        // layerWidget".
        SCOPED_TRACE(std::to_string(r.number) + " " + r.sender);
        // Searched as plain QObject because the senders are of many classes: buttons, line edits,
        // tables and a tree. The search is recursive, so it does not matter on which page a widget
        // sits.
        QObject* sender = dialog->form.window->findChild<QObject*>(r.sender);
        ASSERT_NE(sender, nullptr);
        // Returns true if a matching connection existed and has now been broken, which makes it a
        // probe that needs no access to Qt's internals. The probe uses the connection up, so after
        // the loop the dialog no longer reacts to these signals.
        EXPECT_TRUE(QObject::disconnect(sender, r.signal, dialog.get(), r.slot));
        // and only once
        EXPECT_FALSE(QObject::disconnect(sender, r.signal, dialog.get(), r.slot));
    }
}

// Edits the inputs one after another and checks the whole chain each time: the window's modified
// flag, the asterisk in the title that is shown, and the marks of all ranges. It then checks that
// setModified(false) takes all of that back without touching an entry that is not the current one.
TEST_F(SliceDialogTest, EveryEditingSignalMarksTheShownTitleAndSetModifiedFalseClearsTheRanges)
{
    // Nothing has been inserted, so no names enter the title and the expected text stays the plain
    // "Detailed Slicer".
    build(true);
    QDialog* window = dialog->form.window;
    EXPECT_EQ(window->windowTitle(), "Detailed Slicer");  // no placeholder before the first update
    // Puts the [*] placeholder into the title. Without the placeholder Qt has no place for the
    // asterisk and the modified flag would not show.
    dialog->updateWindowTitle();
    // The window must be shown first, since windowHandle returns null until the native window has
    // been created.
    ASSERT_TRUE(showActive(window));
    // QWidget::windowTitle returns the raw text including the placeholder, whereas the QWindow
    // carries the text after Qt has resolved it. The checks below read the QWindow for that
    // reason.
    QWindow* shown = window->windowHandle();
    EXPECT_EQ(shown->title(), "Detailed Slicer");

    // A second entry that is not the current one. Its marks are mixed on purpose: setting them all
    // or clearing them all would both change {true, false}.
    SliceMeshEntry perModel(nullptr, Qt::WindowFlags());
    perModel.modified = {true, false};
    // The map stores the address of a local variable, so the entry has to be taken out again
    // before this test returns. Otherwise the dialog, which lives until TearDown, would keep a
    // pointer to a destroyed object.
    dialog->meshEntries[nullptr] = &perModel;
    // Three marks in place of one, to show that an edit marks every range and that the reset
    // clears every range, not just the first.
    dialog->globalEntry.modified = {false, false, false};

    // Checks the result of one edit and also restores the starting state, so the loops can call it
    // once per input. Because the mark is cleared at the end of each call, an input that is not
    // connected cannot pass on the mark left by the one before it.
    const auto expectMarked = [&](const QString& what) {
        SCOPED_TRACE(what.toStdString());
        // Handles the events that are pending after the edit before the title and the flags are
        // read.
        processEventsFor(0);
        EXPECT_TRUE(window->isWindowModified());
        EXPECT_TRUE(dialog->checkCurrentModified());
        // Compared as std::string so that gtest prints both titles readably when they differ. The
        // placeholder has become a plain asterisk here.
        EXPECT_EQ(shown->title().toStdString(), "Detailed Slicer*");
        EXPECT_EQ(dialog->globalEntry.modified, (std::vector<bool>{true, true, true}));
        // The reset goes through the dialog and not through the window, because it must clear the
        // range marks together with the window flag.
        dialog->setModified(false);
        EXPECT_FALSE(window->isWindowModified());
        EXPECT_FALSE(dialog->checkCurrentModified());
        EXPECT_EQ(shown->title().toStdString(), "Detailed Slicer");
        EXPECT_EQ(dialog->globalEntry.modified, (std::vector<bool>{false, false, false}));
        // The per-model entry keeps its marks both when the edit sets them and when the reset
        // clears them: setModified works on the current entry, which is the global one here.
        EXPECT_EQ(perModel.modified, (std::vector<bool>{true, false}));
    };
    const QStringList fields = {
        "layerHeight", "layerStart", "layerEnd", "InsetsCount", "InsetsXYShellThickness", "InsetsCleanupMinimumLength",
        "InsetsCleanupMinimumArea", "offsetMiterLimit", "TopLayers", "ZTopShell", "BottomLayers", "ZBottomShell",
        "PlaterTemperature", "FanSpeed", "FanPercentage", "overhangsAngle", "SupportAirGapLayers",
        "SupportBedTopThickness", "SupportBedTopOffsetDistance", "SupportBedTopEnlargeSmallSurfaceTo",
        "SupportBedBottomThickness", "SupportBedBottomOffsetDistance", "SupportBedBottomEnlargeSmallSurfaceTo",
        "SupportBedClearance", "SupportBedOffsetDistance", "SupportBedEnlargeFromLayer", "coneOverhangsAngle",
        "SupportObjTopAirGap", "SupportObjTopThickness", "SupportObjTopOffsetDistance",
        "SupportObjTopEnlargeSmallSurfaceTo", "SupportObjBottomAirGap", "SupportObjBottomThickness",
        "SupportObjBottomOffsetDistance", "SupportObjBottomEnlargeSmallSurfaceTo", "SupportObjClearance",
        "SupportObjOffsetDistance", "SupportObjEnlargeSmallSurfaceTo", "SupportObjConicBottomHeight",
        "SupportObjConeAngle", "SupportMinLayerHeightThreshold", "SupportMaxLayerHeightThreshold",
        "SupportOffsetInOutDistance", "CoolingMinimumXYMoveSpeed", "CoolingMinimumPrintSpeed",
        "CoolingThresholdSpeedLayerTime", "CoolingMaximumSpeed", "CoolingMaximumSpeedPercentage",
        "CoolingThresholdFanLayerTime", "CoolingFwdMaxSpeedRatio", "CoolingBwdMaxSpeedRatio", "OriginX", "OriginY",
        "OriginZ", "FirmwareRetraction", "FirmwareDeRetraction", "GCodeXYPrecision", "GCodeEPrecision",
        "GCodeZPrecision", "sequentialPrintingHeightClearance", "sequentialPrintingClearance", "polygonCleanDistance"};
    // Guards the list against lost names; a field added to the list needs this number raised as
    // well.
    ASSERT_EQ(fields.size(), 62);
    for (const QString& name : fields) {
        auto* field = window->findChild<QLineEdit*>(name);
        ASSERT_NE(field, nullptr) << name.toStdString();
        // some wait for their feature's box, one shows a computed value
        field->setEnabled(true);
        // A read-only line edit ignores typed text, so without this the field with the computed
        // value would never report an edit.
        field->setReadOnly(false);
        ASSERT_TRUE(field->isEnabled()) << name.toStdString();
        // Goes through the typing helper instead of setText, because setText does not emit
        // textEdited and so would not count as an edit made by a user.
        dialogtesttools::type(field, "7");
        expectMarked(name);
    }
    const QStringList boxes = {
        "InsetsEnableExtrusionOverlaps", "InsetsMergeThinWalls", "InsetsDebug", "UseAdvancedInfill", "VaseMode",
        "InfillDebug", "MergeTopAndBottomSurfaces", "UseAdvancedTopInfill", "UseAdvancedBottomInfill", "Skirt", "Raft",
        "Brim", "SupportGenerateSupports", "SupportGenerateBedSupports", "SupportGenerateObjectSupports",
        "SupportUserFiltering", "SupportUserGeneration", "SupportBedConicBase", "SupportObjConicBase", "SupportDebug",
        "CoolingSpeedOverrides", "CoolingFanOverrides", "CoolingFwdSliceSpeedSmoothing",
        "CoolingBwdSliceSpeedSmoothing", "ResetExtruderEachLayer", "ResetExtruderEachToolChange",
        "HasIndividualObjects", "UseFirmwareRetraction", "SliceFromBed", "AvoidBurningPrintSurface", "UseGPX",
        "GCodeVerbose", "GCodeDebug", "TravelDebug", "PerformPolygonsUnion", "KeepOnlyPolygonShells", "DebugPolygons"};
    ASSERT_EQ(boxes.size(), 37);
    for (const QString& name : boxes) {
        auto* box = window->findChild<QCheckBox*>(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        // Unlike click, toggle also works on a disabled box, so it does not matter which feature
        // is switched on at this point. It flips whatever state the box has, so the change signals
        // are emitted without the test knowing the initial state.
        box->toggle();
        expectMarked(name);
    }
    auto* dialect = window->findChild<QComboBox*>("gcodeDialect");
    ASSERT_NE(dialect, nullptr);
    // With fewer than two entries no different index could be chosen below, and the check would
    // have nothing to test.
    ASSERT_GT(dialect->count(), 1);
    // Setting the index that is already current emits nothing, so the other one is picked: 0
    // becomes 1, and 1 or any higher index becomes 0.
    dialect->setCurrentIndex(dialect->currentIndex() == 0 ? 1 : 0);
    expectMarked("gcodeDialect");
    for (const char* name : {"continuousPrintingMode", "sequentialFilesPrintingMode", "sequentialPrintingMode"}) {
        auto* radio = window->findChild<QRadioButton*>(name);
        ASSERT_NE(radio, nullptr) << name;
        // One of these buttons may be checked already. click still emits clicked in that case,
        // while toggled is emitted only when the state changes, so the mark is expected for all
        // three in turn.
        radio->click();
        expectMarked(name);
    }
    // Removes the pointer to perModel before that local goes out of scope. The dialog is destroyed
    // later, in TearDown, and must not find it there.
    dialog->meshEntries.clear();
}

// The complete case: all three defaults exist, each table selects its row, the log stays quiet and
// the database is left without an open transaction.
TEST_F(SliceDialogTest, SetCoreSelectsTheThreeDefaultRowsInOneCommittedTransaction)
{
    insert({});
    // Capturing starts after the insert and before the build, so the text collected is that of the
    // dialog's own steps.
    captureLog();
    build();
    const std::string out = capturedLog();
    // The messages that setCore logs in the failing cases carry its name, so the absence of the
    // name stands for the absence of those messages.
    EXPECT_EQ(out.find("setCore"), std::string::npos) << out;
    QFormLayout* rows = dialog->form.ui.formLayout_7;
    // Rows 0, 1 and 2 of this form layout hold the three tables in the order printer, bundle,
    // profile. The check compares pointers, so a table that was created but not placed in the
    // layout would fail.
    EXPECT_EQ(rows->itemAt(0, QFormLayout::FieldRole)->widget(), dialog->printerTable);
    EXPECT_EQ(rows->itemAt(1, QFormLayout::FieldRole)->widget(), dialog->printerConfTable);
    EXPECT_EQ(rows->itemAt(2, QFormLayout::FieldRole)->widget(), dialog->detailedProfileTable);
    EXPECT_EQ(dialog->printerTable->hostFlags, 2);
    EXPECT_EQ(dialog->printerConfTable->hostFlags, 2);
    // The keys are those insert wrote and stored as defaults: 1, 10 and 100. Getting all three
    // back shows that the selection went down the whole chain from printer to profile.
    EXPECT_EQ(dialog->printerTable->getCurrentPk(), 1);
    EXPECT_EQ(dialog->printerConfTable->getCurrentPk(), 10u);
    EXPECT_EQ(dialog->detailedProfileTable->getCurrentPk(), 100u);
    // committed: no transaction is left open
    EXPECT_TRUE(database.db()->transaction());
    // Ends the transaction that the probe above has just opened, so the test does not leave one
    // behind itself.
    database.db()->rollback();
}

// The defaults are taken as a set. The printer and bundle defaults exist here, yet nothing may be
// selected because the profile's default is missing.
TEST_F(SliceDialogTest, AMissingDefaultRowRollsBackAndSelectsNothing)
{
    Profiles withoutProfile;
    withoutProfile.defaultProfile = false;
    insert(withoutProfile);
    // Set up before the build so that a message box raised by setCore would be recorded; the
    // failure is expected in the log and not on the screen.
    ModalAnswerer answerer;
    captureLog();
    build();
    const std::string out = capturedLog();
    // The trailing space and the line break are part of the expected text.
    EXPECT_NE(out.find("setCore No default profile \n"), std::string::npos) << out;
    // A negative row means that nothing is selected. This is checked on the printer table although
    // its default row was stored, which is what tells all-or-nothing from a partial selection.
    EXPECT_LT(TableFrame::firstSelectedRow(dialog->printerTable), 0);
    EXPECT_LT(TableFrame::firstSelectedRow(dialog->detailedProfileTable), 0);
    EXPECT_TRUE(answerer.boxes.empty());
    // Beginning a transaction works again, so the failing path has closed its own one. This is the
    // counterpart of the same probe in the successful case.
    EXPECT_TRUE(database.db()->transaction());
    database.db()->rollback();
}

// Nothing is inserted, so the printer table has no rows. Passing true keeps missing defaults out
// of the picture, and the message found is the one about the empty table.
TEST_F(SliceDialogTest, AnEmptyPrinterTableIsReported)
{
    captureLog();
    build(true);
    const std::string out = capturedLog();
    EXPECT_NE(out.find("setCore : Empty \n"), std::string::npos) << out;
}

// The names appear in the title when a row is selected in all three tables. If one selection is
// missing, the title falls back to the bare text instead of showing part of the names.
TEST_F(SliceDialogTest, TheTitleNamesTheSelectedRowsOnly)
{
    // One round of the loop: the state to build and the raw title expected from it.
    struct Case {
        const char* what;
        // Whether the rows and their defaults are inserted at all. Without them the tables are
        // empty and there is nothing to select.
        bool rows;
        const char* profileName;
        // When false, the selection of the profile table is cleared after the build, while printer
        // and bundle stay selected.
        bool profileSelected;
        bool readOnly;
        const char* title;
    };
    // The names are joined as brand, space, printer, slash, bundle, slash, profile, so B, P, C and
    // D give "B P/C/D". The last case makes sure that a profile whose name is Error is treated
    // like any other name. The [*] remains in each text because windowTitle returns it unresolved.
    const Case cases[] = {
        {"no names, read only", false, "D", false, true, "Detailed Slicer - read only mode[*]"},
        {"all three selected", true, "D", true, false, "Detailed Slicer : B P/C/D[*]"},
        {"no profile row selected", true, "D", false, false, "Detailed Slicer[*]"},
        {"a profile really named Error", true, "Error", true, false, "Detailed Slicer : B P/C/Error[*]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The dialog of the previous round goes first, so that no table is still showing the rows
        // about to be deleted.
        dialog.reset();
        // The rows are removed from the dependent ones up to the printer, so no row refers to a
        // missing parent at any moment. They must go because insert uses the same keys in each
        // round and would otherwise collide with them.
        ASSERT_TRUE(storetest::exec(database.db(), "DELETE FROM defaultprofile"));
        ASSERT_TRUE(storetest::exec(database.db(), "DELETE FROM detailedslicerprofile"));
        ASSERT_TRUE(storetest::exec(database.db(), "DELETE FROM printerconf"));
        ASSERT_TRUE(storetest::exec(database.db(), "DELETE FROM printercore"));
        if (c.rows) {
            Profiles p;
            p.profile = c.profileName;
            insert(p);
        }
        // Uses the defaults, so after a round with rows all three tables have a selection, and the
        // case can then take one away.
        build();
        if (!c.profileSelected)
            dialog->detailedProfileTable->clearSelection();
        // Set directly on the dialog, so the title has to be refreshed by hand in the next line
        // before it is compared.
        dialog->readOnly = c.readOnly;
        dialog->updateWindowTitle();
        EXPECT_EQ(dialog->form.window->windowTitle().toStdString(), c.title);
    }
}

// Follows the key of the loaded profile through three calls of showSliceDialog: the first loads,
// the second does not because the key is still valid, and the third loads again after
// disableCurrentPk. The modified mark serves as the witness, since a load clears it and a mere
// show leaves it alone.
TEST_F(SliceDialogTest, ShowingLoadsTheSelectedProfileOnceUntilTheKeyIsDropped)
{
    insert({});
    // the default profile is a whole stored one, saved from a dialog's one range
    build(true);
    QSqlDatabase* db = database.db();
    // Only the name is filled in; the remaining values of the stored profile come from the dialog.
    DAODetailedProfileData record;
    record.Name = "D";
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Receives the primary key of the new profile from SaveProfile_Insert. The key is not known in
    // advance, so it is used below for both the default entry and the comparison.
    qulonglong key = 0;
    QTableWidget* rows = dialog->form.ui.layerWidget;
    const char* const cells[5] = {"0.2", "0", "1", "5", "Base"};
    // Fills the single layer range in row 0, one text per column. The table takes ownership of
    // each item and deletes the one it replaces. setItem also emits cellChanged, which the dialog
    // has connected to its own slot.
    for (int c = 0; c < 5; ++c)
        rows->setItem(0, c, new QTableWidgetItem(cells[c]));
    // Has to come after the cells are filled and before the insert, so that the stored profile is
    // made from the range entered here.
    dialog->storeAllLayerRanges();
    // The test opens and commits the transaction itself, around the call that inserts the profile.
    db->transaction();
    // Stores the profile under bundle 10, the same one the bundle default points to; otherwise the
    // default profile would not belong to the selected bundle.
    ASSERT_EQ(dialog->SaveProfile_Insert(*db, record, 10, key, hash), 0);
    db->commit();
    // The second build destroys this dialog. Destroying a modified dialog raises the save
    // question, and no answerer exists yet to reply to it.
    dialog->setModified(false);
    // Removes the bare row written by insert. It is also named D and belongs to the same bundle,
    // so afterwards D can only mean the complete profile.
    ASSERT_TRUE(storetest::exec(db, "DELETE FROM detailedslicerprofile WHERE PK = 100"));
    // Only the profile's default is replaced. The printer and bundle defaults stay, and with the
    // new entry below the set of three is complete again.
    ASSERT_TRUE(storetest::exec(db, "DELETE FROM defaultprofile WHERE tablename = 'DetailedProfileTable'"));
    ASSERT_EQ(DAODefaultProfile::SaveDefaultProfile(db, "Slice_DefaultPrinter", "DetailedProfileTable", qlonglong(key)),
              0);
    // A fresh dialog, so nothing is left of the values typed into the first one: what it shows
    // after loading comes from the database.
    build();
    ModalAnswerer answerer;
    // The mark is set before the first show so that its disappearance proves that a load took
    // place.
    dialog->setModified(true);
    dialog->showSliceDialog();
    EXPECT_TRUE(dialog->form.window->isVisible());
    EXPECT_TRUE(dialog->currentPkValid);
    // The key that was loaded is the one returned by the insert, not the 100 of the deleted row.
    EXPECT_EQ(dialog->currentPk, key);
    EXPECT_EQ(dialog->currentProfileName, "D");
    EXPECT_FALSE(dialog->checkCurrentModified());  // a load clears the mark
    EXPECT_EQ(dialog->form.window->windowTitle(), "Detailed Slicer : B P/C/D[*]");

    // The same start as before, with the key now valid. The mark has to survive this time.
    dialog->setModified(true);
    dialog->showSliceDialog();
    EXPECT_TRUE(dialog->checkCurrentModified());  // shown again, not loaded again

    // Drops the key and also the note that the default profile has been shown. Both checks below
    // matter, since the next show is expected to load the default profile again.
    dialog->disableCurrentPk();
    EXPECT_FALSE(dialog->currentPkValid);
    EXPECT_FALSE(dialog->defaultProfileShown);
    dialog->showSliceDialog();
    EXPECT_TRUE(dialog->currentPkValid);
    // The mark set before the second show is gone, so this call did load.
    EXPECT_FALSE(dialog->checkCurrentModified());
    // Two of the three calls loaded a profile over a dialog marked as modified, and none of them
    // raised a message box.
    EXPECT_TRUE(answerer.boxes.empty());
}

// A modified dialog asks before it goes away. No ends the matter; Yes leads on to the prompt for a
// profile name, which this test cancels. The window is not deleted along with the dialog in either
// case.
TEST_F(SliceDialogTest, DestroyingAModifiedDialogOffersToSave)
{
    // a bundle to save into: without one the save asks no name
    ASSERT_TRUE(storetest::exec(database.db(), "INSERT INTO printercore (PK, Brand, Name) VALUES (1, 'B', 'P')"));
    ASSERT_TRUE(storetest::exec(database.db(), "INSERT INTO printerconf (PK, Name, FK_printercore) VALUES (10, 'C', 1)"));
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer);
        // No defaults are stored in this test, so the build must not look for them and the rows
        // are selected by hand. The previous round has already reset the dialog, so nothing is
        // destroyed here.
        build(true);
        // The printer is selected before the bundle because the bundle belongs to it. No profile
        // is selected.
        dialog->printerTable->selectRecord(1);
        dialog->printerConfTable->selectRecord(10);
        dialog->updateWindowTitle();
        dialog->setModified(true);
        // A QPointer turns null by itself when the window is deleted, so it can be tested after
        // the dialog is gone. A plain pointer could not show whether the window still exists.
        QPointer<QDialog> window = dialog->form.window;
        // Created after the build, so the single box counted below can only come from the code
        // that follows.
        ModalAnswerer answerer({answer});
        std::vector<QString> prompts;
        bool windowShownAtPrompt = false;
        // Handles modal windows that are not message boxes. Returning false says that the window
        // was not dealt with here, and returning true that it was.
        answerer.otherModal = [&](QWidget* w) {
            auto* input = qobject_cast<QInputDialog*>(w);
            if (input == nullptr)
                return false;
            prompts.push_back(input->windowTitle() + "|" + input->labelText());
            // The test itself never shows the window. If it is visible while the name is being
            // asked for, the destruction has brought it up before prompting.
            windowShownAtPrompt = window != nullptr && window->isVisible();
            // Cancels the prompt, so the save gets no name and the modal loop ends; without an
            // answer the destructor would keep waiting.
            input->reject();
            return true;
        };
        // The step under test: the box and the prompt are both raised and answered inside this
        // call.
        dialog.reset();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Slice");
        EXPECT_EQ(answerer.boxes[0].text, "Do you want to save the modified profile ?");
        if (answer == QMessageBox::No) {
            // After No, asking for a name would be pointless, so no prompt may have appeared.
            EXPECT_TRUE(prompts.empty());
        } else {
            ASSERT_EQ(prompts.size(), 1u);
            // Title and label are joined with a bar by the handler, so one comparison covers both.
            EXPECT_EQ(prompts[0], "Please set the name of the Profile|Name");
            EXPECT_TRUE(windowShownAtPrompt);
        }
        // the window stays with its parent
        EXPECT_NE(window, nullptr);
        // The window is still a child of the fixture's owner. Deleting it here takes it out of the
        // owner's children, so the next round starts without a leftover window.
        delete window;
    }
}

// The opposite order of destruction: the parent takes the window away while the dialog still
// exists and is marked as modified. The dialog must notice that its window is gone and must not
// ask to save values that can no longer be read.
TEST_F(SliceDialogTest, AWindowWhoseParentDiedFirstIsLeftAlone)
{
    // A parent of its own instead of the fixture's owner, so that it can be destroyed in the
    // middle of the test.
    auto windowParent = std::make_unique<QWidget>();
    build(true, windowParent.get());
    dialog->updateWindowTitle();
    // Without the mark the test would prove little, since an unmodified dialog has no reason to
    // ask.
    dialog->setModified(true);
    ModalAnswerer answerer;
    windowParent.reset();  // takes the window and everything on it
    // Runs the destructor with the window already deleted. Touching a widget through a stale
    // pointer would go wrong here.
    dialog.reset();
    EXPECT_TRUE(answerer.boxes.empty());
}

// Goes through the pages of the tab widget and saves one picture of each, for people to look at.
// The automatic check asks only that a picture is not blank.
TEST_F(SliceDialogTest, PicturesOfTheWindowsPages)
{
    insert({});
    build();
    auto* tabs = dialog->form.window->findChild<QTabWidget*>("tabWidget");
    ASSERT_NE(tabs, nullptr);
    // The window has to be visible before its pages can be drawn and saved.
    ASSERT_TRUE(showActive(dialog->form.window));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // The page index goes into the file name, so the first page becomes slice-dialog-page-0
        // and no page overwrites another.
        EXPECT_TRUE(formcells::notBlank(saveWindowPng(dialog->form.window, "slice-dialog-page-" + std::to_string(i))))
            << i;
    }
}

// Compares the meta-object of the class with a written list and needs neither a window nor a
// database, hence no fixture. moc adds a second entry for a slot with a default argument, marked
// true in the last column, for example setCore() next to setCore(bool). There are 23 such entries,
// and 179 minus 23 gives the 156 slots of the name. A slot that is added, moved or renamed shifts
// the list and has to be entered at its place in declaration order.
TEST(SliceDialogMeta, NoSignalAnd156SlotsOf179Entries)
{
    using declaredmethods::Slot;
    // clang-format off
    const std::vector<declaredmethods::DeclaredMethod> table = {
        {0, Slot, "void", "showSliceDialog()", ""},
        {1, Slot, "void", "setCore(bool)", "noDefaultProfile"},
        {2, Slot, "void", "setCore()", "", true},
        {3, Slot, "void", "setModified(bool)", "value"},
        {4, Slot, "void", "setModified()", "", true},
        {5, Slot, "void", "setModifiedCallbacks()", ""},
        {6, Slot, "void", "setReadOnlyCallbacks()", ""},
        {7, Slot, "void", "setReadOnly()", ""},
        {8, Slot, "bool", "checkCurrentModified()", ""},
        {9, Slot, "void", "disableCurrentPk()", ""},
        {10, Slot, "void", "SliceLoadProfile(bool)", "forceLoading"},
        {11, Slot, "void", "SliceLoadProfile()", "", true},
        {12, Slot, "void", "SliceSaveProfile()", ""},
        {13, Slot, "void", "runSlice()", ""},
        {14, Slot, "void", "onEditSlice()", ""},
        {15, Slot, "void", "layersContextMenu(const QPoint&)", "pos"},
        {16, Slot, "void", "layersCellChanged(int,int)", "row,col"},
        {17, Slot, "void", "onSliceEditUpdateLayersInMM()", ""},
        {18, Slot, "void", "setLayerRange()", ""},
        {19, Slot, "void", "setAllLayers()", ""},
        {20, Slot, "void", "onLoadQuickSlice()", ""},
        {21, Slot, "void", "onLoadQuickSliceClose(ImportQuickSlicerToSlicer*)", "toClose"},
        {22, Slot, "void", "cfgTreeMeshContextMenu(const QPoint&)", "point"},
        {23, Slot, "void", "cfgTreeMeshChangeSelectedItem(QTreeWidgetItem*,QTreeWidgetItem*)", "current,previous"},
        {24, Slot, "bool", "buildMapTreeWidgetItemToDetailedSliceConfiguration(std::map<QTreeWidgetItem*, qulonglong*>&)", "mapTreeWidgetItemToDetailedSliceConfiguration"},
        {25, Slot, "void", "checkValuesCurrentRange(bool&)", "error"},
        {26, Slot, "void", "checkValuesInsets(bool&)", "error"},
        {27, Slot, "void", "checkValuesInfill(bool&)", "error"},
        {28, Slot, "void", "checkValuesTop(bool&)", "error"},
        {29, Slot, "void", "checkValuesBottom(bool&)", "error"},
        {30, Slot, "void", "checkValuesTemperatures(bool&)", "error"},
        {31, Slot, "void", "checkValuesSkirt(bool&)", "error"},
        {32, Slot, "void", "checkValuesRaft(bool&)", "error"},
        {33, Slot, "void", "checkValuesBrim(bool&)", "error"},
        {34, Slot, "void", "checkValuesSupportGeneral(bool&)", "error"},
        {35, Slot, "void", "checkValuesSupportBedTop(bool&)", "error"},
        {36, Slot, "void", "checkValuesSupportBedBottom(bool&)", "error"},
        {37, Slot, "void", "checkValuesSupportBedPillars(bool&)", "error"},
        {38, Slot, "void", "checkValuesSupportObjTop(bool&)", "error"},
        {39, Slot, "void", "checkValuesSupportObjBottom(bool&)", "error"},
        {40, Slot, "void", "checkValuesSupportObjPillars(bool&)", "error"},
        {41, Slot, "void", "checkValuesSupportAdvanced(bool&)", "error"},
        {42, Slot, "void", "checkValuesCooling(bool&)", "error"},
        {43, Slot, "void", "checkValuesGCodeGeneral(bool&)", "error"},
        {44, Slot, "void", "checkValuesGCodeAdvanced(bool&)", "error"},
        {45, Slot, "void", "checkValuesScheduling(bool&)", "error"},
        {46, Slot, "void", "checkValuesTimeEvaluation(bool&)", "error"},
        {47, Slot, "void", "checkValuesPolygon(bool&)", "error"},
        {48, Slot, "void", "checkValues(bool&)", "error"},
        {49, Slot, "void", "checkAllValues(bool&)", "error"},
        {50, Slot, "bool", "checkAnyMeshModified()", ""},
        {51, Slot, "void", "checkMultipleToolsHelper(SliceMeshEntry*,std::map<CheckValueToolChange, bool*>&,uint,bool&)", "currentE,f1,i,error"},
        {52, Slot, "void", "checkMultipleTools(SliceMeshEntry*,std::map<CheckValueToolChange, bool*>&,bool&,bool)", "currentE,f,error,noMessage"},
        {53, Slot, "void", "UseCfgPerModel(int)", "state"},
        {54, Slot, "void", "onSliceCoolingChangeSpeedUnitmmmin(bool)", "v"},
        {55, Slot, "void", "onSliceCoolingChangeSpeedUnitmms(bool)", "v"},
        {56, Slot, "void", "onSliceCoolingChangeSpeedUnit(int)", "state"},
        {57, Slot, "void", "showSkirtConfiguration()", ""},
        {58, Slot, "void", "showBrimConfiguration()", ""},
        {59, Slot, "void", "showRaftConfiguration()", ""},
        {60, Slot, "void", "showInsetsTConfDialog()", ""},
        {61, Slot, "void", "showInfillsTConfDialog()", ""},
        {62, Slot, "void", "showTopTConfDialog()", ""},
        {63, Slot, "void", "showBottomTConfDialog()", ""},
        {64, Slot, "void", "showBedSupportsInsetsTConfDialog()", ""},
        {65, Slot, "void", "showBedSupportsInfillsTConfDialog()", ""},
        {66, Slot, "void", "showObjSupportsInsetsTConfDialog()", ""},
        {67, Slot, "void", "showObjSupportsInfillsTConfDialog()", ""},
        {68, Slot, "void", "showSkirtInsetsTConfDialog()", ""},
        {69, Slot, "void", "showBrimInsetsTConfDialog()", ""},
        {70, Slot, "void", "showRaftInsetsTConfDialog()", ""},
        {71, Slot, "void", "showRaftInfillsTConfDialog()", ""},
        {72, Slot, "void", "showRaftThinInfillsTConfDialog()", ""},
        {73, Slot, "void", "showRaftThickInfillsTConfDialog()", ""},
        {74, Slot, "void", "showBedTopSupportsInfillsTConfDialog()", ""},
        {75, Slot, "void", "showObjTopSupportsInfillsTConfDialog()", ""},
        {76, Slot, "void", "showObjBottomSupportsInfillsTConfDialog()", ""},
        {77, Slot, "void", "showBedBottomSupportsInfillsTConfDialog()", ""},
        {78, Slot, "void", "showInfillInfillConfiguration()", ""},
        {79, Slot, "void", "showTopInfillConfiguration()", ""},
        {80, Slot, "void", "showBottomInfillConfiguration()", ""},
        {81, Slot, "void", "showSupportBedPillarsInfillConfiguration()", ""},
        {82, Slot, "void", "showSupportObjPillarsInfillConfiguration()", ""},
        {83, Slot, "void", "showRaftThinInfillConfiguration()", ""},
        {84, Slot, "void", "showRaftThickInfillConfiguration()", ""},
        {85, Slot, "void", "showSupportBedTopInfillConfiguration()", ""},
        {86, Slot, "void", "showSupportObjTopInfillConfiguration()", ""},
        {87, Slot, "void", "showSupportObjBottomInfillConfiguration()", ""},
        {88, Slot, "void", "showSupportBedBottomInfillConfiguration()", ""},
        {89, Slot, "void", "onCloseInfillInfillConfiguration()", ""},
        {90, Slot, "void", "onCloseTopInfillConfiguration()", ""},
        {91, Slot, "void", "onCloseBottomInfillConfiguration()", ""},
        {92, Slot, "void", "onCloseSupportBedPillarsInfillConfiguration()", ""},
        {93, Slot, "void", "onCloseSupportObjPillarsInfillConfiguration()", ""},
        {94, Slot, "void", "onCloseRaftThinInfillConfiguration()", ""},
        {95, Slot, "void", "onCloseRaftThickInfillConfiguration()", ""},
        {96, Slot, "void", "onCloseSupportBedTopInfillConfiguration()", ""},
        {97, Slot, "void", "onCloseSupportObjTopInfillConfiguration()", ""},
        {98, Slot, "void", "onCloseSupportObjBottomInfillConfiguration()", ""},
        {99, Slot, "void", "onCloseSupportBedBottomInfillConfiguration()", ""},
        {100, Slot, "void", "showInsetsExtruderConfiguration()", ""},
        {101, Slot, "void", "showInfillExtruderConfiguration()", ""},
        {102, Slot, "void", "showTopExtruderConfiguration()", ""},
        {103, Slot, "void", "showBottomExtruderConfiguration()", ""},
        {104, Slot, "void", "showBrimExtruderConfiguration()", ""},
        {105, Slot, "void", "showRaftThinExtruderConfiguration()", ""},
        {106, Slot, "void", "showRaftThickExtruderConfiguration()", ""},
        {107, Slot, "void", "showRaftPerimeterExtruderConfiguration()", ""},
        {108, Slot, "void", "showSkirtExtruderConfiguration()", ""},
        {109, Slot, "void", "showSupportBedExtruderConfiguration()", ""},
        {110, Slot, "void", "showSupportObjExtruderConfiguration()", ""},
        {111, Slot, "void", "showSupportBedTopExtruderConfiguration()", ""},
        {112, Slot, "void", "showSupportObjTopExtruderConfiguration()", ""},
        {113, Slot, "void", "showSupportObjBottomExtruderConfiguration()", ""},
        {114, Slot, "void", "showSupportBedBottomExtruderConfiguration()", ""},
        {115, Slot, "void", "showAdvancedInfillDialog()", ""},
        {116, Slot, "void", "showAdvancedTopInfillDialog()", ""},
        {117, Slot, "void", "showAdvancedBottomInfillDialog()", ""},
        {118, Slot, "void", "showGPXGCodeDialog()", ""},
        {119, Slot, "void", "showGCodePPDialog()", ""},
        {120, Slot, "void", "onSliceEditStartGCode()", ""},
        {121, Slot, "void", "onSliceEditEndGCode()", ""},
        {122, Slot, "void", "onSliceEditStartLayerGCode()", ""},
        {123, Slot, "void", "onSliceEditEndLayerGCode()", ""},
        {124, Slot, "void", "ShowStatistics()", ""},
        {125, Slot, "void", "ShowStatusReports()", ""},
        {126, Slot, "void", "onLayersUseDefaultExtruder()", ""},
        {127, Slot, "void", "showDefaultExtruder()", ""},
        {128, Slot, "void", "onCurrentRangeUseDefaultExtruder(bool)", "showWarning"},
        {129, Slot, "void", "onCurrentRangeUseDefaultExtruder()", "", true},
        {130, Slot, "void", "onInsetsUseDefaultExtruder(bool)", "showWarning"},
        {131, Slot, "void", "onInsetsUseDefaultExtruder()", "", true},
        {132, Slot, "void", "onInsetsUseDefaultExtruderAll(bool)", "showWarning"},
        {133, Slot, "void", "onInsetsUseDefaultExtruderAll()", "", true},
        {134, Slot, "void", "onInfillUseDefaultExtruder(bool)", "showWarning"},
        {135, Slot, "void", "onInfillUseDefaultExtruder()", "", true},
        {136, Slot, "void", "onTopUseDefaultExtruder(bool)", "showWarning"},
        {137, Slot, "void", "onTopUseDefaultExtruder()", "", true},
        {138, Slot, "void", "onBottomUseDefaultExtruder(bool)", "showWarning"},
        {139, Slot, "void", "onBottomUseDefaultExtruder()", "", true},
        {140, Slot, "void", "onSupportUseDefaultExtruder(bool)", "showWarning"},
        {141, Slot, "void", "onSupportUseDefaultExtruder()", "", true},
        {142, Slot, "void", "onAdhesionUseDefaultExtruder(bool)", "showWarning"},
        {143, Slot, "void", "onAdhesionUseDefaultExtruder()", "", true},
        {144, Slot, "void", "onRaftThinUseDefaultExtruder(bool)", "showWarning"},
        {145, Slot, "void", "onRaftThinUseDefaultExtruder()", "", true},
        {146, Slot, "void", "onRaftThickUseDefaultExtruder(bool)", "showWarning"},
        {147, Slot, "void", "onRaftThickUseDefaultExtruder()", "", true},
        {148, Slot, "void", "onRaftPerimeterUseDefaultExtruder(bool)", "showWarning"},
        {149, Slot, "void", "onRaftPerimeterUseDefaultExtruder()", "", true},
        {150, Slot, "void", "onRaftUseDefaultExtruder(bool)", "showWarning"},
        {151, Slot, "void", "onRaftUseDefaultExtruder()", "", true},
        {152, Slot, "void", "onBrimUseDefaultExtruder(bool)", "showWarning"},
        {153, Slot, "void", "onBrimUseDefaultExtruder()", "", true},
        {154, Slot, "void", "onSkirtUseDefaultExtruder(bool)", "showWarning"},
        {155, Slot, "void", "onSkirtUseDefaultExtruder()", "", true},
        {156, Slot, "void", "onSupportBedUseDefaultExtruder(bool)", "showWarning"},
        {157, Slot, "void", "onSupportBedUseDefaultExtruder()", "", true},
        {158, Slot, "void", "onSupportBedTopUseDefaultExtruder(bool)", "showWarning"},
        {159, Slot, "void", "onSupportBedTopUseDefaultExtruder()", "", true},
        {160, Slot, "void", "onSupportBedBottomUseDefaultExtruder(bool)", "showWarning"},
        {161, Slot, "void", "onSupportBedBottomUseDefaultExtruder()", "", true},
        {162, Slot, "void", "onSupportObjUseDefaultExtruder(bool)", "showWarning"},
        {163, Slot, "void", "onSupportObjUseDefaultExtruder()", "", true},
        {164, Slot, "void", "onSupportObjTopUseDefaultExtruder(bool)", "showWarning"},
        {165, Slot, "void", "onSupportObjTopUseDefaultExtruder()", "", true},
        {166, Slot, "void", "onSupportObjBottomUseDefaultExtruder(bool)", "showWarning"},
        {167, Slot, "void", "onSupportObjBottomUseDefaultExtruder()", "", true},
        {168, Slot, "void", "onFanSpeedChange()", ""},
        {169, Slot, "void", "onFanPercentageChange()", ""},
        {170, Slot, "void", "onFanCoolingSpeedChange()", ""},
        {171, Slot, "void", "onFanCoolingPercentageChange()", ""},
        {172, Slot, "void", "onSliceMergeTopAndBottomSurfaces(int)", "state"},
        {173, Slot, "void", "onSliceVaseMode(int)", "state"},
        {174, Slot, "void", "onSliceEditUpdateLayersInAmount()", ""},
        {175, Slot, "void", "schedulingTravelContextMenu(const QPoint&)", "pos"},
        {176, Slot, "void", "updateInsetCounts()", ""},
        {177, Slot, "void", "InsetsExtrusionWidthsCellChanged(int,int)", "row,column"},
        {178, Slot, "void", "insetsExtrusionWidthsContextMenu(const QPoint&)", "pos"},
    };
    // clang-format on
    ASSERT_EQ(table.size(), 179u);
    // Makes sure that the meta-object is the dialog's own. A class without the Q_OBJECT macro
    // would hand out that of its base class here.
    EXPECT_STREQ(SliceDialog::staticMetaObject.className(), "SliceDialog");
    // Receives the static meta-object, so no dialog is created for the comparison.
    declaredmethods::expectDeclaredMethods(SliceDialog::staticMetaObject, table);
}

}  // namespace slicedialogtest
