/*
 * Opens the settings tabs of a real main window over a small seeded database and checks which rows
 * each table shows as its master rows are picked. The fixture writes the database, lets the window
 * open it and inserts linked rows; the tests then select rows and emit the views' signals, because
 * filtering hangs on those signals and not on selection alone. Picks run from printer to bundle to
 * section to sub-section, and each step needs the one before it. The expected counts come straight
 * from the rows inserted in SetUp, so changing a row there means checking the numbers in several
 * tests. The preferences dialog and the log trace of the misc entry are covered too.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTabWidget>
#include <QTableView>

#include "app/PreferencesDialog.h"
#include "app/SlicerMain.h"
#include "store/DAOSchema.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "tables/ProfileTables.h"
#include "ui_Preferences.h"
#include "support/LogCapture.h"

namespace {

// Holds the environment, the database file and the window for one test. Every test gets a fresh
// set, so rows and tabs do not carry over between tests.
class SettingsTabsTest : public testing::Test {
protected:
    // the window opens a database made from the schema file
    struct SchemaDatabase {
        // Runs as a member initialiser, before the window is built. The result is kept in ok
        // because a fatal assertion cannot be used in a constructor; SetUp asserts on it.
        explicit SchemaDatabase(const GuiTestEnv& env)
        {
            QString error;
            ok = DAOSchema::writeDatabaseFile(SLICER_SCHEMA_FILE, QString::fromStdString(env.work + "/Core.db"),
                                              error);
        }
        bool ok = false;
    };

    // Seeds the tables before any settings tab is opened. A fatal failure here keeps the test body
    // from running, so the tests can rely on every row being present.
    void SetUp() override
    {
        ASSERT_TRUE(schema.ok);
        ASSERT_TRUE(window.database.isOpen());
        // printers 1 and 2; bundles 10 (printer 1) and 20 (printer 2); insets 100, 101 of bundle 10
        const char* rows[] = {
            "INSERT INTO printercore (PK, Name) VALUES (1, 'first'), (2, 'second')",
            "INSERT INTO extrudercore (Name, FK_printercore) VALUES ('e1', 1), ('e2', 2)",
            "INSERT INTO printerconf (PK, Name, FK_printercore) VALUES (10, 'b1', 1), (20, 'b2', 2)",
            "INSERT INTO platercore (PK, Name, FK_printercore) VALUES (5, 'glass', 1)",
            "INSERT INTO platerconf (temperature, FK_printerconf, FK_platercore) VALUES (60, 10, 5)",
            "INSERT INTO insetconf (PK, Name, FK_printerconf) VALUES (100, 'i1', 10), (101, 'i2', 10)",
            "INSERT INTO insetextrusionwidthconf (extrusionWidth, FK_insetconf) VALUES (0.4, 100), (0.5, 100), "
            "(0.6, 101)",
            "INSERT INTO infillbaseconf (PK, Name, FK_printerconf) VALUES (200, 'f1', 10)",
            "INSERT INTO lineinfillconf (distance, FK_infillbaseconf) VALUES (2, 200)",
            "INSERT INTO travelcomputationconf (PK, Name, FK_printerconf) VALUES (300, 't1', 10)",
            "INSERT INTO travelconf (Name, FK_travelcomputation, FK_travelconftype) VALUES ('p', 300, 1), "
            "('i', 300, 2), ('tb', 300, 3), ('tb2', 300, 3)",
            "INSERT INTO filamentcore (Name) VALUES ('PLA'), ('PETG')",
            "INSERT INTO fancore (Name, fanType, FK_printercore) VALUES ('hotend', 'axial', 1)",
            "INSERT INTO printerspeedaccelcore (Name, speed, acceleration, FK_printercore) VALUES "
            "('fast', 80, 2000, 1)",
            "INSERT INTO chambercore (Name, maxTemperature, FK_printercore) VALUES ('box', 60, 1)",
            "INSERT INTO displaycore (Name, FK_printercore) VALUES ('lcd', 1)",
            "INSERT INTO soundcore (Name, FK_printercore) VALUES ('beeper', 1)",
            // bundle 21 of printer 2 has sections of its own
            "INSERT INTO printerconf (PK, Name, FK_printercore) VALUES (21, 'b3', 2)",
            "INSERT INTO insetconf (PK, Name, FK_printerconf) VALUES (102, 'j1', 21)",
            "INSERT INTO infillbaseconf (PK, Name, FK_infilltype, FK_printerconf) VALUES "
            "(201, 'g1', 2, 21), (202, 'far', 1, 21)",
            "INSERT INTO gridinfillconf (FK_horizontal_infillbaseconf, FK_vertical_infillbaseconf, "
            "distance, FK_infillbaseconf) VALUES (200, 201, 3.0, 200)",
            "INSERT INTO polygonconf (Name, FK_printerconf) VALUES ('p1', 10), ('p2', 10), "
            "('q1', 21)",
            "INSERT INTO skinconf (Name, downCount, upCount, FK_infill_infillbaseconf, FK_printerconf) "
            "VALUES ('skin', 3, 4, 200, 10)",
            "INSERT INTO gcodeconf (Name, filename, FK_printerconf) VALUES ('gc', 'out.gcode', 10)",
        };
        // Here rows is the local array, which hides the static helper of the same name inside this
        // function. Statements run in order, so a row that names a key comes after the row that
        // owns it; the grid infill, for example, follows infills 200 and 201.
        for (const char* row : rows) {
            QSqlQuery q(window.database);
            ASSERT_TRUE(q.exec(row)) << row;
        }
        window.resize(1000, 800);
        window.show();
    }

    // Selects row `row` of the view and clicks it as the user would.
    template <class Table>
    static void choose(Table* table, int row)
    {
        // Selecting from code does not emit clicked, so the signal is sent by hand afterwards. The
        // order matters to a handler that reads the selection instead of the index it is given.
        table->selectRow(row);
        emit table->clicked(table->model->index(row, 0));
    }
    // Finds the single table of type T anywhere below the page, for pages that hold several
    // tables. With no match the count check fails and value(0) gives null, so callers assert on
    // the pointer before using it.
    template <class T>
    static T* only(QWidget* page)
    {
        const QList<T*> found = page->findChildren<T*>();
        EXPECT_EQ(found.size(), 1);
        return found.value(0);
    }
    // Taking the base view type makes model() the Qt method; the table classes also have a field
    // called model, which the tests use directly. The pointer must not be null.
    static int rows(QTableView* table) { return table->model()->rowCount(); }

    // Members are built in this order and destroyed in reverse. The environment supplies the
    // directory, the schema writes Core.db into it, and only then can the window open that file;
    // moving window up would break this.
    GuiTestEnv env{"settings-tabs"};
    SchemaDatabase schema{env};
    SlicerMain window;
};

}  // namespace

TEST_F(SettingsTabsTest, PrintersTabChainsEveryPrinterTableToThePrinter)
{
    // Counts are compared with this starting value, so the test does not depend on how many tabs
    // the window opens with.
    const int before = window.tabs->count();
    window.SettingsPrinters();
    ASSERT_EQ(window.tabs->count(), before + 1);
    EXPECT_EQ(window.tabs->tabText(window.tabs->currentIndex()), "Printers");
    auto* inner = qobject_cast<QTabWidget*>(window.tabs->currentWidget());
    ASSERT_NE(inner, nullptr);
    const QStringList captions = {"Printers", "Extruders", "Fans", "Platers", "Speed/Acceleration",
                                  "Chambers", "Displays", "Sounds"};
    const std::vector<bool> icons = {true, true, true, false, false, false, false, true};
    ASSERT_EQ(inner->count(), captions.size());
    for (int i = 0; i < inner->count(); ++i) {
        EXPECT_EQ(inner->tabText(i), captions[i]);
        EXPECT_EQ(!inner->tabIcon(i).isNull(), icons[size_t(i)]) << i;
    }
    auto* printers = qobject_cast<PrinterTable*>(inner->widget(0));
    ASSERT_NE(printers, nullptr);
    EXPECT_EQ(rows(printers), 2);
    // Starts at 1 because the printer list itself is filled at once; the part tables stay empty
    // until a printer is chosen.
    for (int i = 1; i < inner->count(); ++i)
        EXPECT_EQ(rows(qobject_cast<QTableView*>(inner->widget(i))), 0) << i;

    auto* extruders = qobject_cast<ExtruderTable*>(inner->widget(1));
    ASSERT_NE(extruders, nullptr);
    // Row 1 is printer 2, whose only extruder is e2. Starting with the second printer shows that
    // the filter follows the chosen row and not just the first one.
    choose(printers, 1);
    ASSERT_EQ(rows(extruders), 1);
    EXPECT_EQ(extruders->model->record(0).value("Name").toString(), "e2");
    // activation picks the row as well
    printers->selectRow(0);
    // Only activated is emitted here, without clicked, so the return to e1 proves that this signal
    // is connected too.
    emit printers->activated(printers->model->index(0, 0));
    ASSERT_EQ(rows(extruders), 1);
    EXPECT_EQ(extruders->model->record(0).value("Name").toString(), "e1");
    EXPECT_EQ(rows(qobject_cast<QTableView*>(inner->widget(3))), 1);  // the plater of printer 1
    // The extruders were checked above, so the loop starts at the fans. SetUp gives printer 1
    // exactly one row in each of these tables.
    for (int i = 2; i < inner->count(); ++i) {
        auto* parts = qobject_cast<QTableView*>(inner->widget(i));
        EXPECT_EQ(rows(parts), 1) << i;
        // The page has to be the current one to appear in the picture.
        inner->setCurrentIndex(i);
        saveWindowPng(&window, "settings-printers-" + std::to_string(i));
    }
    // The table holds the window's tab widget, not the inner one it sits in, while its model is a
    // child of the inner widget and is deleted along with it.
    EXPECT_EQ(qobject_cast<FanTable*>(inner->widget(2))->tabs, window.tabs.get());
    EXPECT_EQ(qobject_cast<FanTable*>(inner->widget(2))->model->parent(), inner);
    inner->setCurrentIndex(0);

    // a settings tab leaves no current plate viewer
    EXPECT_EQ(window.currentViewer(), nullptr);
    saveWindowPng(&window, "settings-printers");
}

TEST_F(SettingsTabsTest, SlicingTabRunsPrinterBundleSectionSubSection)
{
    window.SettingsSlicing();
    EXPECT_EQ(window.tabs->tabText(window.tabs->currentIndex()), "Slicing settings");
    auto* inner = qobject_cast<QTabWidget*>(window.tabs->currentWidget());
    ASSERT_NE(inner, nullptr);
    // The tests fetch pages by their position in this list, so a page added or moved here shifts
    // the widget indexes used in the other slicing tests as well.
    const QStringList captions = {"Printers", "Bundles", "Platers", "Fans", "Chambers", "Insets",
                                  "Infills", "Skins", "Polygons", "Travels", "GCode"};
    ASSERT_EQ(inner->count(), captions.size());
    for (int i = 0; i < inner->count(); ++i)
        EXPECT_EQ(inner->tabText(i), captions[i]);
    EXPECT_FALSE(inner->tabIcon(0).isNull());

    auto* printers = qobject_cast<PrinterTable*>(inner->widget(0));
    auto* bundles = qobject_cast<PrinterConfTable*>(inner->widget(1));
    auto* platers = qobject_cast<PlaterConfTable*>(inner->widget(2));
    ASSERT_TRUE(printers && bundles && platers);
    // The inset, infill and travel pages contain more than one table, so those are looked up by
    // type instead of by casting the page.
    auto* insets = only<InsetConfTable>(inner->widget(5));
    auto* widths = only<InsetExtrusionWidthConfTable>(inner->widget(5));
    auto* infills = only<InfillConfTable>(inner->widget(6));
    auto* lines = only<LinearInfillConfTable>(inner->widget(6));
    auto* computations = only<TravelComputationTable>(inner->widget(9));
    ASSERT_TRUE(insets && widths && infills && lines && computations);
    QStringList infillBoxes, travelBoxes;
    for (QGroupBox* box : inner->widget(6)->findChildren<QGroupBox*>())
        infillBoxes << box->title();
    for (QGroupBox* box : inner->widget(9)->findChildren<QGroupBox*>())
        travelBoxes << box->title();
    EXPECT_EQ(infillBoxes, QStringList({"Linear", "Grid", "Triangle"}));
    EXPECT_EQ(travelBoxes, QStringList({"Perimeter", "Top/Bottom", "Infill"}));
    // The three travel tables share one type and can only be told apart by their order among the
    // children; the checks on travelConfType below pin that order.
    const QList<TravelConfTable*> travels = inner->widget(9)->findChildren<TravelConfTable*>();
    ASSERT_EQ(travels.size(), 3);

    // Before any choice only the printers have rows; everything else waits for a master.
    EXPECT_EQ(rows(printers), 2);
    EXPECT_EQ(rows(bundles), 0);
    EXPECT_EQ(rows(platers), 0);

    // a printer fills the bundles only
    choose(printers, 0);
    // Printer 1 owns bundle 10 alone. The sections remain empty, since choosing a printer does not
    // choose a bundle for the user.
    ASSERT_EQ(rows(bundles), 1);
    EXPECT_EQ(rows(platers), 0);
    EXPECT_EQ(rows(insets), 0);

    // a bundle fills every section
    choose(bundles, 0);
    EXPECT_EQ(rows(platers), 1);
    EXPECT_EQ(platers->model->data(platers->model->index(0, 3)).toString(), "glass");  // the core row's name
    // Bundle 10 owns insets 100 and 101.
    EXPECT_EQ(rows(insets), 2);
    EXPECT_EQ(rows(infills), 1);
    EXPECT_EQ(rows(computations), 1);
    // Filled sections do not select a row, so the sub-sections are still empty.
    EXPECT_EQ(rows(widths), 0);
    EXPECT_EQ(rows(lines), 0);

    // sub-sections follow their own master
    choose(insets, 0);
    // Row 0 is inset 100 with the widths 0.4 and 0.5; the 0.6 belongs to inset 101 and must stay
    // out.
    EXPECT_EQ(rows(widths), 2);
    choose(infills, 0);
    EXPECT_EQ(rows(lines), 1);
    choose(computations, 0);
    // perimeter (1), top/bottom (3), infill (2)
    EXPECT_EQ(travels[0]->travelConfType, 1);
    // The boxes are not in the order of the type numbers: top/bottom is type 3 but comes second,
    // ahead of infill with type 2.
    EXPECT_EQ(travels[1]->travelConfType, 3);
    EXPECT_EQ(travels[2]->travelConfType, 2);
    // Computation 300 has one row of type 1, two of type 3 and one of type 2, which gives 1, 2, 1
    // in box order. The unequal middle count would reveal a swapped filter.
    EXPECT_EQ(rows(travels[0]), 1);
    EXPECT_EQ(rows(travels[1]), 2);
    EXPECT_EQ(rows(travels[2]), 1);

    // another bundle refills the insets; the widths keep the old inset's rows until an
    // inset is chosen again
    choose(printers, 1);
    // Row 0 of printer 2 is bundle 20, which has no insets, so the inset list becomes empty while
    // both widths of inset 100 remain on show.
    choose(bundles, 0);
    EXPECT_EQ(rows(insets), 0);
    EXPECT_EQ(rows(widths), 2);
    saveWindowPng(&window, "settings-slicing");
}

TEST_F(SettingsTabsTest, BundlesRefilterTheSectionsAndTheSubSectionsWaitForTheirMaster)
{
    window.SettingsSlicing();
    auto* inner = qobject_cast<QTabWidget*>(window.tabs->currentWidget());
    ASSERT_NE(inner, nullptr);
    auto* printers = qobject_cast<PrinterTable*>(inner->widget(0));
    auto* bundles = qobject_cast<PrinterConfTable*>(inner->widget(1));
    auto* insets = only<InsetConfTable>(inner->widget(5));
    auto* widths = only<InsetExtrusionWidthConfTable>(inner->widget(5));
    auto* infills = only<InfillConfTable>(inner->widget(6));
    auto* lines = only<LinearInfillConfTable>(inner->widget(6));
    auto* grids = only<GridInfillConfTable>(inner->widget(6));
    auto* triangles = only<TriangleInfillConfTable>(inner->widget(6));
    auto* polygons = qobject_cast<PolygonConfTable*>(inner->widget(8));
    ASSERT_TRUE(printers && bundles && insets && widths && infills && lines && grids && triangles &&
                polygons);
    // every view gets the window's tabs, and its model the page's tab widget
    for (QObject* model : {insets->model, widths->model, infills->model, lines->model,
                           grids->model, triangles->model, polygons->model})
        EXPECT_EQ(model->parent(), inner);
    // Entries that open further tabs need the window's tab widget, so the nested tables are given
    // it as well.
    EXPECT_EQ(grids->tabs, window.tabs.get());
    EXPECT_EQ(widths->tabs, window.tabs.get());

    choose(printers, 0);
    choose(bundles, 0);
    EXPECT_EQ(rows(polygons), 2);
    EXPECT_EQ(rows(infills), 1);
    choose(insets, 0);
    choose(infills, 0);
    EXPECT_EQ(rows(widths), 2);
    EXPECT_EQ(rows(lines), 1);
    EXPECT_EQ(rows(grids), 1);
    // The grid row belongs to infill 200, but its vertical infill is 201 of bundle 21. Its name
    // still appears, so the name lookup is not limited to the chosen bundle.
    EXPECT_EQ(grids->model->data(grids->model->index(0, 2)).toString(), "g1");
    EXPECT_EQ(rows(triangles), 0);
    inner->setCurrentIndex(5);
    saveWindowPng(&window, "settings-slicing-insets");
    inner->setCurrentIndex(6);
    saveWindowPng(&window, "settings-slicing-infills");

    // printer 2's second bundle: the sections follow, the sub-sections wait for a row of theirs
    choose(printers, 1);
    // Row 1 is bundle 21, with inset 102, infills 201 and 202 and polygon q1. These give the
    // counts 1, 2 and 1 below.
    choose(bundles, 1);
    EXPECT_EQ(rows(insets), 1);
    EXPECT_EQ(rows(infills), 2);
    EXPECT_EQ(rows(polygons), 1);
    // These rows still belong to inset 100 and infill 200 of the previous bundle; changing the
    // bundle does not clear them.
    EXPECT_EQ(rows(widths), 2);
    EXPECT_EQ(rows(lines), 1);
    EXPECT_EQ(rows(grids), 1);
    choose(infills, 0);
    // Neither infill of this bundle owns a line or grid row. Infill 201 is named in the grid row
    // only as its vertical part, and that must not count as ownership.
    EXPECT_EQ(rows(lines), 0);
    EXPECT_EQ(rows(grids), 0);
    // Choosing an infill leaves the widths alone; they change only when an inset is chosen, and
    // inset 102 has none.
    EXPECT_EQ(rows(widths), 2);
    choose(insets, 0);
    EXPECT_EQ(rows(widths), 0);
}

TEST_F(SettingsTabsTest, TravelSkinAndGCodePagesShowTheBundlesRows)
{
    window.SettingsSlicing();
    auto* inner = qobject_cast<QTabWidget*>(window.tabs->currentWidget());
    ASSERT_NE(inner, nullptr);
    auto* printers = qobject_cast<PrinterTable*>(inner->widget(0));
    auto* bundles = qobject_cast<PrinterConfTable*>(inner->widget(1));
    auto* skins = qobject_cast<SkinConfTable*>(inner->widget(7));
    auto* gcodes = qobject_cast<GCodeConfTable*>(inner->widget(10));
    auto* computations = only<TravelComputationTable>(inner->widget(9));
    const QList<TravelConfTable*> travels = inner->widget(9)->findChildren<TravelConfTable*>();
    ASSERT_TRUE(printers && bundles && skins && gcodes && computations);
    ASSERT_EQ(travels.size(), 3);
    for (QObject* model : {skins->model, gcodes->model, computations->model, travels[0]->model})
        EXPECT_EQ(model->parent(), inner);
    EXPECT_EQ(computations->tabs, window.tabs.get());

    choose(printers, 0);
    choose(bundles, 0);
    ASSERT_EQ(rows(skins), 1);
    // The skin row stores key 200 for its infill, and the view shows that infill's name instead.
    EXPECT_EQ(skins->model->data(skins->model->index(0, 6)).toString(), "f1");
    EXPECT_EQ(rows(gcodes), 1);
    choose(computations, 0);
    EXPECT_EQ(rows(travels[1]), 2);
    inner->setCurrentIndex(7);
    saveWindowPng(&window, "settings-slicing-skins");
    inner->setCurrentIndex(9);
    saveWindowPng(&window, "settings-slicing-travels");
    inner->setCurrentIndex(10);
    saveWindowPng(&window, "settings-slicing-gcode");

    // the travel entries open their tabs in the window
    const int before = window.tabs->count();
    // choose() left the whole row selected. The selection is cleared so that only the one cell
    // selected next is in place when the menu opens.
    computations->clearSelection();
    computations->selectionModel()->select(computations->model->index(0, 1), QItemSelectionModel::Select);
    popup::withMenu([&] { emit computations->customContextMenuRequested(QPoint(5, 5)); }, [](QMenu*) {},
                    "Perimeter Travel Configuration");
    ASSERT_EQ(window.tabs->count(), before + 1);
    // The title carries the name of the selected computation, which ties the new tab to its row.
    EXPECT_EQ(window.tabs->tabText(window.tabs->currentIndex()), "Perimeter travel conf for t1/");
}

TEST_F(SettingsTabsTest, BundlesOpenTheirSlicerConfigurationsAsWindowTabs)
{
    window.SettingsSlicing();
    auto* inner = qobject_cast<QTabWidget*>(window.tabs->currentWidget());
    ASSERT_NE(inner, nullptr);
    auto* printers = qobject_cast<PrinterTable*>(inner->widget(0));
    auto* bundles = qobject_cast<PrinterConfTable*>(inner->widget(1));
    ASSERT_TRUE(printers && bundles);
    EXPECT_EQ(bundles->tabs, window.tabs.get());
    // Opened from the settings and not from a plate, the table has no viewer to work with.
    EXPECT_EQ(bundles->viewer, nullptr);
    choose(printers, 0);
    inner->setCurrentIndex(1);
    saveWindowPng(&window, "settings-slicing-bundles");

    const int before = window.tabs->count();
    // The bundle is only selected, not clicked: the menu entry needs the selection alone. After
    // printer 1 was chosen, row 0 is bundle b1.
    bundles->selectionModel()->select(bundles->model->index(0, 1), QItemSelectionModel::Select);
    QStringList menu;
    // The entries are copied while the menu is open, in the callback, and compared after it has
    // closed.
    popup::withMenu([&] { emit bundles->customContextMenuRequested(QPoint(5, 5)); },
                    [&](QMenu* shown) { menu = popup::entries(shown); }, "Slicing Profiles");
    EXPECT_EQ(menu, QStringList({"Add New Entry", "Delete Entry", "-", "Slicing Profiles"}));
    ASSERT_EQ(window.tabs->count(), before + 1);
    EXPECT_EQ(window.tabs->tabText(window.tabs->currentIndex()), "Slicer conf for b1/");
    // The table itself is the tab's page, with no tab widget around it as on the settings pages.
    EXPECT_NE(qobject_cast<SlicerConfTable*>(window.tabs->currentWidget()), nullptr);
}

TEST_F(SettingsTabsTest, FilamentsTabsAreIndependentAndMiscOnlyTraces)
{
    const int before = window.tabs->count();
    window.SettingsFilaments();
    // The second call must add another tab instead of returning to the first.
    window.SettingsFilaments();
    ASSERT_EQ(window.tabs->count(), before + 2);
    for (int i = before; i < before + 2; ++i) {
        EXPECT_EQ(window.tabs->tabText(i), "Filaments");
        EXPECT_TRUE(window.tabs->tabIcon(i).isNull());
        auto* filaments = qobject_cast<FilamentTable*>(window.tabs->widget(i));
        ASSERT_NE(filaments, nullptr);
        // Filaments belong to no printer, so both rows show without a choice being made.
        EXPECT_EQ(rows(filaments), 2);
    }
    EXPECT_NE(window.tabs->widget(before), window.tabs->widget(before + 1));
    EXPECT_EQ(window.tabs->currentIndex(), before + 1);
    saveWindowPng(&window, "settings-filaments");

    // Capturing starts only now, so the log compared below holds nothing from opening the filament
    // tabs.
    captureLog();
    window.SettingsMisc();
    EXPECT_EQ(capturedLog(), "SettingsMisc\n");
    // The misc entry writes its trace and opens no tab.
    EXPECT_EQ(window.tabs->count(), before + 2);
}

TEST_F(SettingsTabsTest, PreferencesShowTheStoredValuesOverUnsavedEdits)
{
    // The value is stored before the dialog is shown, because the fields are filled from the
    // settings at that moment.
    QSettings().setValue("bedGridX", "12.5");
    window.SettingsPreferences();
    PreferencesDialog* prefs = window.preferencesDialog;
    EXPECT_TRUE(prefs->isVisible());
    EXPECT_FALSE(prefs->isModal());
    EXPECT_EQ(prefs->ui->bedGridX->text(), "12.5");
    // The edit is hidden away without being saved. The dialog object is reused, so 99 would still
    // be in the field if showing it again did not reload the stored 12.5.
    prefs->ui->bedGridX->setText("99");
    prefs->hide();
    window.SettingsPreferences();
    EXPECT_EQ(prefs->ui->bedGridX->text(), "12.5");
    EXPECT_EQ(window.preferencesDialog, prefs);
    saveWindowPng(prefs, "settings-preferences");
    prefs->hide();
}
