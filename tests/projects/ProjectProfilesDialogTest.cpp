// The project profiles dialog: linked profiles, insert-mode choosers, read-only views and
// the per-mesh configuration sets, on a schema database with a plate loaded from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>

#include <QFile>
#include <QHeaderView>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVariant>

#include "support/LogCapture.h"
#include "app/SlicerMain.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "projects/ProjectProfilesDialog.h"
#include "projects/StoredDetailedProfile.h"
#include "projects/StoredQuickProfile.h"
#include "store/DAOSchema.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "support/TestPaths.h"
#include "support/ViewerTestTools.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "ui_quickSlice.h"
#include "ui_showProjectProfilesDialog.h"
#include "viewer/OgreViewer.h"

namespace {

// Runs the project profiles dialog on a SQLite file and checks its widgets, the rows in the
// database and the message boxes it raised against one another. The suite writes one template
// database; each test copies it, starts the main window on the copy, stores two meshes and loads
// them back, and adds two configuration sets before it opens a dialog. The tests call the dialog's
// slots directly or through its popup menus, and they share the window's connection, so a trigger
// or a dropped table made by a test is what the dialog meets next. The enum values are the page
// indexes of the dialog's tab widget, so they must follow the order of its pages.
enum Tab { QuickTab = 0, SlicerTab = 1, MeshTab = 2 };

}  // namespace

// Project 1 "Bracket": quick links to profiles 1 and 2, a detailed link to profile 1, its
// two meshes (bracket.stl, gear.stl) stored and loaded back onto the viewer, and two sets:
// set A (bracket: quick 1 and detailed 2; gear: quick 2 and detailed 1) and set B (gear:
// detailed 1). Project 2 has nothing, project 3 a set but no link, project 4 quick links only.
class ProjectProfilesTest : public testing::Test {
protected:
    // The schema database with the printer, the projects and the four whole profiles, stored
    // once for the suite through the dialogs; every test starts from a copy of that file.
    static void SetUpTestSuite()
    {
        // This environment ends with the function, but the tests copy the file under its root
        // later, so the file has to stay on disk after that.
        GuiTestEnv env{"project-profiles-template"};
        ModalAnswerer answerer{{QMessageBox::Yes}};
        const QString file = QString::fromStdString(env.root + "/Template.db");
        QString error;
        ASSERT_TRUE(DAOSchema::writeDatabaseFile(QString::fromStdString(testSchemaFile()), file, error))
            << error.toStdString();
        {
            // The block ends the life of the QSqlDatabase handle before removeDatabase runs below.
            // Qt warns about a connection that is still in use when it is removed, and queries
            // left on it stop working.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "project-profiles-template");
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            storeFixtureRows(db);
            db.close();
        }
        QSqlDatabase::removeDatabase("project-profiles-template");
        // An ASSERT inside storeFixtureRows returns from that function only, so control still gets
        // here after a failed insert. The path is published only when nothing fatal happened,
        // which keeps the tests from copying a half-filled database.
        if (!testing::Test::HasFatalFailure())
            templateFile() = file;
    }
    // A function-local static is made at its first call and lives on between tests, so the path
    // that the suite's set-up writes is still there for each test's TemplateStartup.
    static QString& templateFile()
    {
        static QString file;  // empty until the suite's file is complete
        return file;
    }
    // The explicit keys matter: the tests refer to printer, bundle and projects by these numbers.
    // The detailed link (1, 1) is inserted before detailed profile 1 exists, so this only works on
    // a connection that does not enforce a foreign key on that column.
    static void storeFixtureRows(QSqlDatabase& db)
    {
        for (const char* statement :
             {"INSERT INTO PrinterCore(PK, Brand, Name) VALUES (1, 'Acme', 'P1')",
              "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (1, 'Bundle', "
              "'b', 1)",
              "INSERT INTO slicerproject(PK, Name) VALUES (1, 'Bracket'), (2, 'Empty'), (3, "
              "'SetsOnly'), (4, 'Quick')",
              "INSERT INTO mapslicerprojectdetailedslicerprofile(FK_slicerproject, "
              "FK_detailedslicerprofile) "
              "VALUES (1, 1)",
              "INSERT INTO projectconfmapslicerconftomeshinstances(FK_slicerproject) VALUES (3)"}) {
            // Each statement has a query of its own, because the SQLite driver runs one statement
            // per exec call.
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(statement)) << statement;
        }
        // whole detailed profiles 1 and 2, as the viewer's detailed dialog loads them
        ASSERT_EQ(storeDetailedProfile(db, "Ranges", "two ranges", 1), 1u);
        // The returned keys are asserted because later tests use them as plain numbers: detailed 1
        // is Ranges and 2 is Coarse, quick 1 is Fine and 2 is Draft. A change in the order of
        // these calls would swap the names that the tests expect.
        ASSERT_EQ(storeDetailedProfile(db, "Coarse", "thick", 1), 2u);
        // whole quick profiles 1 and 2, as the viewer's quick dialog loads them
        ASSERT_EQ(storeQuickProfile(db, "Fine", "fine layers", 1).key, 1u);
        ASSERT_EQ(storeQuickProfile(db, "Draft", "fast", 1).key, 2u);
        // The quick links come last and give project 1 two table rows, row 0 for Fine and row 1
        // for Draft, and project 4 one row for Draft. Tests pick rows by these positions.
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("INSERT INTO mapslicerprojectquickslicerprofile(FK_slicerproject, FK_quickslicerprofile) "
                           "VALUES (1, 1), (1, 2), (4, 2)"));
    }

    // The window's start-up database: a copy of the suite's file.
    struct TemplateStartup {
        // The copy is made by a constructor so that it can run between two member initialisations,
        // after env has made its folder and before the window opens its database. These checks are
        // EXPECTs because a constructor cannot hold an ASSERT, which needs to return a value;
        // SetUp stops the test instead.
        explicit TemplateStartup(const GuiTestEnv& env)
        {
            const QString file = QString::fromStdString(env.work + "/Core.db");
            EXPECT_FALSE(templateFile().isEmpty()) << "the suite's database was not made";
            EXPECT_TRUE(QFile::copy(templateFile(), file));
            // QFile::copy gives the copy the permissions of its source. Write permission for the
            // owner is added so that a read-only source does not lead to a database that refuses
            // the test's inserts.
            QFile(file).setPermissions(QFile(file).permissions() | QFileDevice::WriteOwner);
        }
    };

    void SetUp() override
    {
        // The matching check in TemplateStartup does not end the test, so this one does, before
        // anything relies on the fixture rows.
        ASSERT_FALSE(templateFile().isEmpty());
        // the mesh load's progress dialog is modal too: leave it alone
        answerer.otherModal = [this](QWidget* modal) {
            // Returning true tells the answerer that the window has been dealt with. The progress
            // dialog must not be rejected, since that could break off the mesh load that SetUp is
            // waiting for.
            if (qobject_cast<QProgressDialog*>(modal) != nullptr)
                return true;
            // onModal is empty in most of a test's life and calling an empty std::function throws,
            // hence the check. False hands the window back to the answerer's own handling.
            return onModal ? onModal(modal) : false;
        };
        window.resize(1000, 800);
        window.show();
        // This points at the window's own connection rather than a second one. TEMP triggers exist
        // only on the connection that created them, so the failures that tests provoke reach the
        // dialog only because both use this object.
        db = &window.database;
        ASSERT_TRUE(db->isOpen());
        // the tab's slicer dialogs read the printers and profiles when they are made
        window.ProjectNew();
        viewer = window.currentViewer();
        ASSERT_NE(viewer, nullptr);

        writeCubeStl(env.work + "/bracket.stl", 10.0f);
        writeCubeStl(env.work + "/gear.stl", 12.0f);
        importOntoPlate(viewer, {QString::fromStdString(env.work + "/bracket.stl"),
                                 QString::fromStdString(env.work + "/gear.stl")});
        ASSERT_EQ(viewer->Mesh_Save(*db, 1), 0);
        // The plate is emptied and filled again from the database, so that the viewer ties its
        // tree items to stored instance keys. The sets refer to meshes by those keys.
        viewer->clearBed();
        ASSERT_EQ(viewer->Mesh_Load(*db, 1), 0);
        ASSERT_EQ(viewer->savedInstancePKs.size(), 2u);
        // The map is ordered by key, so its first entry is the instance with the lowest key and
        // its last the one with the highest. With two meshes imported as bracket then gear, these
        // are bracket and gear.
        bracket = qlonglong(viewer->savedInstanceItems.begin()->first);  // stored first
        gear = qlonglong(viewer->savedInstanceItems.rbegin()->first);
        // Each row reads instance, quick key, detailed key. Set A is stored before set B, so A is
        // at position 0 in the tree and B at position 1, which the tests rely on.
        setA = addSet(1, {{bracket, 1, 2}, {gear, 2, 1}});
        setB = addSet(1, {{gear, 0, 1}});
        // Boxes that came up during the set-up are dropped, so a test can compare the complete
        // list of boxes with what its own steps should raise.
        answerer.boxes.clear();
    }

    void TearDown() override
    {
        // a dialog that goes modified asks to save: No, and any other window is rejected
        answerer.answers.clear();
        // The handler passes windows on to onModal, which a test may have filled with a lambda
        // that refers to its local variables. Those are gone by now, while the window and its
        // dialogs are still to be destroyed.
        answerer.otherModal = nullptr;
    }

    // One mesh's entry in a set. Zero can stand for NULL because the stored profile keys start at
    // 1.
    struct Row {
        qlonglong instance;
        qlonglong quick;     // 0: NULL
        qlonglong detailed;  // 0: NULL
    };
    // Stores a set directly, past the dialog, and returns its key. Profile and instance keys are
    // not checked here, which lets tests add rows that name a missing profile such as 99 or an
    // instance such as 999. Since it returns a value it can only use EXPECT, so it carries on
    // after a failed insert.
    qlonglong addSet(qlonglong project, std::initializer_list<Row> rows)
    {
        QSqlQuery q(*db);
        q.prepare("INSERT INTO projectconfmapslicerconftomeshinstances(FK_slicerproject) VALUES (?)");
        q.addBindValue(project);
        EXPECT_TRUE(q.exec());
        // The key that SQLite gave the set row has to be read before the entries can be written,
        // because each entry names its set through FK_conf.
        const qlonglong key = q.lastInsertId().toLongLong();
        for (const Row& r : rows) {
            QSqlQuery e(*db);
            e.prepare(
                "INSERT INTO projectmapslicerconftomeshinstances(FK_conf, FK_meshinstance, "
                "FK_quickslicerconf, FK_detailedslicerconf) VALUES (?, ?, ?, ?)");
            e.addBindValue(key);
            e.addBindValue(r.instance);
            // A QVariant made from a type alone is a null of that type and is bound as NULL.
            // Binding the number 0 would store a key that names no profile, which is not the same
            // as having no profile.
            e.addBindValue(r.quick != 0 ? QVariant(r.quick) : QVariant(QVariant::LongLong));
            e.addBindValue(r.detailed != 0 ? QVariant(r.detailed) : QVariant(QVariant::LongLong));
            EXPECT_TRUE(e.exec());
        }
        return key;
    }
    bool exec(const QString& statement)
    {
        QSqlQuery q(*db);
        return q.exec(statement);
    }
    // Returns -1 when the statement fails or gives no row, so a broken query cannot pass for a
    // count of 0. The && binds before the ?:, so value(0) is read only after next() has succeeded.
    int count(const QString& query)
    {
        QSqlQuery q(*db);
        return q.exec(query) && q.next() ? q.value(0).toInt() : -1;
    }
    // Counts link rows and not distinct profiles, so the same profile linked twice counts as 2.
    // The table name is pasted into the text because SQL has no bound parameters for identifiers.
    int links(const char* table, qlonglong project)
    {
        return count(QString("SELECT count(*) FROM %1 WHERE FK_slicerproject = %2").arg(table).arg(project));
    }
    // A profiles dialog as the project browser opens it.
    std::unique_ptr<ProjectProfilesDialog> open(qulonglong project, bool withViewer = true)
    {
        // The window is the Qt parent, yet the unique_ptr owns the dialog. This works because a
        // QObject deleted first takes itself off its parent's child list, and the test's pointer
        // goes before the fixture's window does.
        auto dialog = std::make_unique<ProjectProfilesDialog>(&window);
        dialog->db = db;
        // The connection and the viewer must be set before load, which reads from the database. A
        // null viewer stands for a project that is not open on a plate.
        dialog->viewer = withViewer ? viewer : nullptr;
        dialog->load(project);
        return dialog;
    }
    // The windows of `dialog` that carry a slicer form holding a widget of that name.
    static int formWindows(QWidget* dialog, const char* formWidget)
    {
        // Only direct children are searched, so a dialog nested in a chooser is not counted. The
        // tests pass cfgTreeMeshes to find quick forms and layerWidget to find detailed ones.
        int n = 0;
        for (QDialog* child : dialog->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
            n += child->findChild<QWidget*>(formWidget) != nullptr;
        return n;
    }
    QStringList titles() const
    {
        // Joins each box as title|text in the order of appearance, so that one comparison checks
        // the wording, the order and that no other box came up.
        QStringList out;
        for (const ModalAnswerer::Box& b : answerer.boxes)
            out << b.title + "|" + b.text;
        return out;
    }

    // The order of these members is part of the set-up: the folder, then the database copied into
    // it, then the answerer, then the window that uses all three. Destruction runs the other way,
    // so the answerer is still there for questions asked while the window closes.
    GuiTestEnv env{"project-profiles"};
    TemplateStartup startup{env};
    // before the window: the boxes its dialogs show as they go are still answered
    ModalAnswerer answerer{{QMessageBox::Yes}};
    std::function<bool(QWidget*)> onModal;  // other modal windows, when set
    SlicerMain window;
    // The viewer and the connection belong to the window. Both pointers are null until SetUp has
    // run and are not deleted here.
    OgreViewer* viewer = nullptr;
    QSqlDatabase* db = nullptr;
    qlonglong bracket = 0, gear = 0, setA = 0, setB = 0;
};

TEST_F(ProjectProfilesTest, LinkedProfilesFillTheTablesAndChooseTheTab)
{
    struct Case {
        qulonglong project;
        bool empty;
        int tab;  // after load, the Mesh Configurations tab current before
        int quickRows, slicerRows;
    } cases[] = {
        {2, true, MeshTab, 0, 0},     // nothing: the tab stays
        {3, true, MeshTab, 0, 0},     // a set is no link
        {4, false, QuickTab, 1, 0},   // quick links only
        {1, false, SlicerTab, 2, 1},  // both kinds: the detailed list comes last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        // Built by hand instead of through open(), because the tab has to be changed between
        // construction and load.
        ProjectProfilesDialog dialog(&window);
        dialog.db = db;
        EXPECT_EQ(dialog.ui->tabWidget->currentIndex(), QuickTab);
        // Starts from a page that neither list selects. If the dialog began on the quick page, a
        // load that leaves the tab alone could not be told from one that chose the quick page.
        dialog.ui->tabWidget->setCurrentIndex(MeshTab);
        dialog.load(c.project);
        EXPECT_EQ(dialog.isEmpty(), c.empty);
        EXPECT_EQ(dialog.ui->tabWidget->currentIndex(), c.tab);
        EXPECT_EQ(dialog.ui->tableQuickSlicer->rowCount(), c.quickRows);
        EXPECT_EQ(dialog.ui->tableSlicer->rowCount(), c.slicerRows);
    }

    auto dialog = open(1);
    dialog->load(1);  // a reload clears the tables: the headers come back
    const QStringList common = {"Printer Brand", "Printer Name", "PrinterCorePK", "Bundle Name",
                                "PrinterConfPK", "Profile Name", "Description"};
    struct Table {
        QTableWidget* table;
        QString keyHeader;
    } tables[] = {{dialog->ui->tableQuickSlicer, "QuickSlicerProfilePK"},
                  {dialog->ui->tableSlicer, "DetailedSlicerProfilePK"}};
    for (const Table& t : tables) {
        SCOPED_TRACE(t.keyHeader.toStdString());
        ASSERT_EQ(t.table->columnCount(), 8);
        for (int column = 0; column < 8; ++column) {
            // QTableWidget::clear removes the header items as well as the cells, so a reload that
            // did not set them again would give null here and crash on the next line.
            ASSERT_NE(t.table->horizontalHeaderItem(column), nullptr);
            EXPECT_EQ(t.table->horizontalHeaderItem(column)->text(), column < 7 ? common[column] : t.keyHeader);
            // Columns 2, 4 and 7 hold database keys. They are hidden from the user but still
            // filled, as the row check below shows with its three cells that read 1.
            EXPECT_EQ(t.table->isColumnHidden(column), column == 2 || column == 4 || column == 7) << column;
        }
    }
    const QStringList firstQuick = {"Acme", "P1", "1", "Bundle", "1", "Fine", "fine layers", "1"};
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(dialog->ui->tableQuickSlicer->item(0, column)->text(), firstQuick[column]);
    EXPECT_EQ(dialog->ui->tableSlicer->item(0, 5)->text(), "Ranges");
    EXPECT_TRUE(answerer.boxes.empty()) << titles().join("\n").toStdString();

    dialog->resize(658, 582);
    dialog->show();
    const char* names[] = {"project-profiles-quick", "project-profiles-slicer", "project-profiles-meshes"};
    // The tab value is also the index into names, so that array must keep the order of the enum.
    for (int tab : {QuickTab, SlicerTab, MeshTab}) {
        dialog->ui->tabWidget->setCurrentIndex(tab);
        saveWindowPng(dialog.get(), names[tab]);
    }
}

TEST_F(ProjectProfilesTest, MenusOfferTheViewerEntriesOnlyWithAViewer)
{
    for (bool withViewer : {false, true}) {
        SCOPED_TRACE(withViewer);
        auto dialog = open(1, withViewer);
        dialog->show();
        QStringList quick, slicer, mesh;
        // The first callback raises the menu, and the second reads its entries while it is open.
        // The texts are copied to lists outside, since the menu itself may be gone once the call
        // returns.
        popup::withMenu([&] { dialog->QuickSlicerMenu(QPoint(5, 5)); }, [&](QMenu* m) { quick = popup::entries(m); });
        popup::withMenu([&] { dialog->SlicerMenu(QPoint(5, 5)); }, [&](QMenu* m) { slicer = popup::entries(m); });
        popup::withMenu([&] { dialog->MeshMenu(QPoint(5, 5)); }, [&](QMenu* m) { mesh = popup::entries(m); });
        QStringList profileEntries = {"Insert New Profile", "Delete Profile", "Open Profile in Read-Only Mode"};
        QStringList meshEntries = {"Insert New Configuration", "Delete Configuration"};
        // The viewer entry is expected last. The lists are compared in order, so moving an entry
        // within a menu fails the test just as removing it would.
        if (withViewer) {
            profileEntries << "Load Profile in Viewer";
            meshEntries << "Load Configuration in Viewer";
        }
        EXPECT_EQ(quick, profileEntries);
        EXPECT_EQ(slicer, profileEntries);
        EXPECT_EQ(mesh, meshEntries);
    }
}

TEST_F(ProjectProfilesTest, QuickInsertStoresTheLoadedProfileAndKeepsOneChooserWindow)
{
    // Project 2 starts without links, so the counts below are exactly the rows that this test
    // inserts.
    auto dialog = open(2);
    dialog->show();
    dialog->insertQuickSliceProfile();
    QuickSliceDialog* chooser = dialog->quickChooser;
    ASSERT_NE(chooser, nullptr);
    Ui_quickSlice* form = chooser->globalEntry.ui;
    EXPECT_TRUE(chooser->readOnly);
    EXPECT_EQ(chooser->db, db);
    // The dialog has a viewer here, but the chooser is not given it: it is there to pick a
    // profile, not to slice the plate.
    EXPECT_EQ(chooser->viewer, nullptr);
    EXPECT_EQ(chooser->window->windowTitle(), "Quick Slicer - insert mode");
    EXPECT_EQ(form->SaveProfile->text(), "Cancel");
    EXPECT_EQ(form->SaveProfile->toolTip(), "Cancel");
    EXPECT_EQ(form->pushButtonSlice->text(), "Insert");
    EXPECT_TRUE(form->pushButtonSlice->icon().isNull());
    EXPECT_TRUE(chooser->window->isVisible());
    form->tabWidget->setCurrentIndex(0);  // the profile page with the buttons
    saveWindowPng(chooser->window, "project-profiles-quick-chooser");

    // "Insert" before a load: the message, nothing stored
    form->pushButtonSlice->click();
    EXPECT_EQ(titles(), QStringList{"Quick Slicer - insert mode|No profile loaded, please click on the Load button"});
    EXPECT_EQ(links("mapslicerprojectquickslicerprofile", 2), 0);

    // what the chooser's Load button leaves behind, then two inserts
    chooser->profileLoaded = true;
    // Insert takes the profile from these two fields, so setting them stands in for a click on
    // Load. Inserting 2 and then 1 gives two link rows, and the second click works only because
    // the first left the chooser open.
    chooser->loadedProfilePk = 2;
    form->pushButtonSlice->click();
    chooser->loadedProfilePk = 1;
    form->pushButtonSlice->click();
    EXPECT_EQ(links("mapslicerprojectquickslicerprofile", 2), 2);
    EXPECT_EQ(dialog->ui->tableQuickSlicer->rowCount(), 2);
    EXPECT_EQ(dialog->ui->tabWidget->currentIndex(), QuickTab);
    EXPECT_TRUE(chooser->window->isVisible());  // stays open for the next one

    // three uses, one chooser with one window; Cancel only hides
    dialog->insertQuickSliceProfile();
    dialog->insertQuickSliceProfile();
    EXPECT_EQ(dialog->quickChooser, chooser);
    // Counts the windows as well as comparing the pointer, since a repeated insert could reuse the
    // chooser object and still build another window around its form.
    EXPECT_EQ(formWindows(dialog.get(), "cfgTreeMeshes"), 1);
    chooser->globalEntry.ui->SaveProfile->click();
    EXPECT_FALSE(chooser->window->isVisible());
    EXPECT_EQ(dialog->quickChooser, chooser);
    // The single box is the message from the click before a profile was loaded. The list was not
    // cleared after that, so the inserts, the reopening and Cancel raised nothing.
    EXPECT_EQ(answerer.boxes.size(), 1u);
}

TEST_F(ProjectProfilesTest, DetailedInsertStoresTheChoosersProfile)
{
    auto dialog = open(2);
    dialog->show();
    dialog->insertSliceProfile();  // its first showing loads the selection: none yet
    SliceDialog* chooser = dialog->sliceChooser;
    ASSERT_NE(chooser, nullptr);
    // Unlike the quick chooser this one is not read-only, so it can become modified and ask to
    // save when it is closed.
    EXPECT_FALSE(chooser->readOnly);
    EXPECT_EQ(chooser->form.window->windowTitle(), "Detailed Slicer - insert mode");
    EXPECT_EQ(chooser->form.ui.SaveProfile->text(), "Cancel");
    EXPECT_EQ(chooser->form.ui.pushButtonSlice->text(), "Insert");
    answerer.boxes.clear();

    chooser->form.ui.pushButtonSlice->click();
    EXPECT_EQ(titles(),
              QStringList{"Detailed Slicer - insert mode|No profile loaded, please click on the Load button"});
    EXPECT_EQ(links("mapslicerprojectdetailedslicerprofile", 2), 0);

    // Goes down the chain under which profile 2 is stored: printer 1, bundle 1, then the profile.
    // SliceLoadProfile then loads the selected record, and Insert links the profile that was
    // loaded.
    chooser->printerTable->selectRecord(1);
    chooser->printerConfTable->selectRecord(1);
    chooser->detailedProfileTable->selectRecord(2);
    chooser->SliceLoadProfile(true);
    chooser->form.ui.pushButtonSlice->click();
    // The same profile is inserted a second time on purpose. The link table takes duplicates, so
    // the count below is 2 and not 1.
    chooser->form.ui.pushButtonSlice->click();
    EXPECT_EQ(count("SELECT count(*) FROM mapslicerprojectdetailedslicerprofile WHERE FK_slicerproject = 2 "
                    "AND FK_detailedslicerprofile = 2"),
              2);
    EXPECT_EQ(dialog->ui->tabWidget->currentIndex(), SlicerTab);
    EXPECT_TRUE(chooser->form.window->isVisible());

    dialog->insertSliceProfile();
    dialog->insertSliceProfile();
    EXPECT_EQ(formWindows(dialog.get(), "layerWidget"), 1);
    chooser->form.ui.SaveProfile->click();
    EXPECT_FALSE(chooser->form.window->isVisible());
    EXPECT_EQ(answerer.boxes.size(), 1u) << titles().join("\n").toStdString();
}

TEST_F(ProjectProfilesTest, DeletingALinkRemovesEveryRowOfThatPair)
{
    // Project 1 now has three quick links, to profiles 1, 2 and 1 again. Deleting the pair (1, 1)
    // should therefore leave one row.
    ASSERT_TRUE(
        exec("INSERT INTO mapslicerprojectquickslicerprofile(FK_slicerproject, FK_quickslicerprofile) "
             "VALUES (1, 1)"));
    // Detailed profile 1 is now linked twice to project 1 and once to project 4, so a delete that
    // matched on the profile alone would also take the row of project 4.
    ASSERT_TRUE(
        exec("INSERT INTO mapslicerprojectdetailedslicerprofile(FK_slicerproject, "
             "FK_detailedslicerprofile) "
             "VALUES (1, 1), (4, 1)"));
    auto dialog = open(1);

    // the quick delete asks; No keeps the links
    answerer.answers = {QMessageBox::No};
    dialog->ui->tableQuickSlicer->setCurrentCell(0, 0);
    dialog->deleteQuickSliceProfile();
    EXPECT_EQ(titles(), QStringList{"Delete Profile|Do you want to delete this mapped profile ?"});
    EXPECT_EQ(links("mapslicerprojectquickslicerprofile", 1), 3);

    answerer.answers = {QMessageBox::Yes};
    // The row is chosen again so that the second attempt does not depend on the current cell
    // outliving the refused one.
    dialog->ui->tableQuickSlicer->setCurrentCell(0, 0);
    dialog->deleteQuickSliceProfile();
    EXPECT_EQ(count("SELECT count(*) FROM mapslicerprojectquickslicerprofile WHERE FK_slicerproject = 1 "
                    "AND FK_quickslicerprofile = 1"),
              0);
    // Of three links the delete removed both rows for profile 1 in one go: 3 - 2 = 1, the link to
    // profile 2.
    EXPECT_EQ(links("mapslicerprojectquickslicerprofile", 1), 1);
    EXPECT_EQ(dialog->ui->tableQuickSlicer->rowCount(), 1);
    EXPECT_EQ(dialog->ui->tabWidget->currentIndex(), QuickTab);

    // the detailed delete asks nothing; the other project's link stays
    answerer.boxes.clear();
    dialog->ui->tableSlicer->setCurrentCell(0, 0);
    dialog->deleteSliceProfile();
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_EQ(links("mapslicerprojectdetailedslicerprofile", 1), 0);
    EXPECT_EQ(links("mapslicerprojectdetailedslicerprofile", 4), 1);
    EXPECT_EQ(dialog->ui->tabWidget->currentIndex(), SlicerTab);
}

TEST_F(ProjectProfilesTest, ReadOnlyViewsDisableTheirButtonsAndStoreNothing)
{
    auto dialog = open(1);
    dialog->show();
    struct Case {
        QString title;
        std::function<void()> open;
        QString png;
    } cases[] = {
        {"Quick Slicer - read only mode",
         [&] {
             dialog->ui->tableQuickSlicer->setCurrentCell(1, 0);
             dialog->openQuickSliceProfile();
         },
         "project-profiles-quick-read-only"},
        {"Detailed Slicer - read only mode",
         [&] {
             dialog->ui->tableSlicer->setCurrentCell(0, 0);
             dialog->openSliceProfile();
         },
         "project-profiles-slicer-read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        QString seenTitle;
        std::vector<bool> enabled;
        // This runs while c.open() is still waiting for the modal view, so the view can only be
        // examined here. The findings go to variables outside the lambda and are checked after the
        // call has returned.
        onModal = [&](QWidget* modal) {
            auto* view = qobject_cast<QDialog*>(modal);
            // Only the first dialog is recorded. A later one goes back to the answerer, so it
            // cannot overwrite the title or add to the list of buttons.
            if (view == nullptr || !seenTitle.isEmpty())
                return false;
            seenTitle = view->windowTitle();
            for (const char* name : {"LoadProfile", "SaveProfile", "pushButtonSlice"}) {
                auto* button = view->findChild<QPushButton*>(name);
                // A button that is not found counts as enabled, so a renamed widget makes the
                // comparison with three false values fail instead of slipping through.
                enabled.push_back(button == nullptr || button->isEnabled());
            }
            if (auto* pages = view->findChild<QTabWidget*>("tabWidget"))
                pages->setCurrentIndex(0);  // the profile page with the buttons
            saveWindowPng(view, c.png.toStdString());
            // Closing the view ends its modal loop. Without this c.open() would not return.
            view->reject();
            return true;
        };
        // The counts are taken before the view opens, so the test states that viewing changes
        // nothing, whatever the numbers are.
        const int quickRows = dialog->ui->tableQuickSlicer->rowCount();
        const int slicerRows = dialog->ui->tableSlicer->rowCount();
        const int sets = dialog->ui->treeMesh->topLevelItemCount();
        const int quickLinks = links("mapslicerprojectquickslicerprofile", 1);
        c.open();
        EXPECT_EQ(seenTitle, c.title);
        EXPECT_EQ(enabled, std::vector<bool>({false, false, false}));
        EXPECT_EQ(dialog->ui->tableQuickSlicer->rowCount(), quickRows);
        EXPECT_EQ(dialog->ui->tableSlicer->rowCount(), slicerRows);
        EXPECT_EQ(dialog->ui->treeMesh->topLevelItemCount(), sets);
        EXPECT_EQ(links("mapslicerprojectquickslicerprofile", 1), quickLinks);
        // the view went with its action
        EXPECT_EQ(formWindows(dialog.get(), "cfgTreeMeshes"), 0);
        // The lambda holds references to this round's seenTitle and enabled, so it must not stay
        // in place once they go out of scope.
        onModal = nullptr;
    }
    EXPECT_TRUE(answerer.boxes.empty()) << titles().join("\n").toStdString();
    dialog->warningReadOnly();
    EXPECT_EQ(titles(), QStringList{"Read-only data|Read-only data"});
}

TEST_F(ProjectProfilesTest, LoadingAProfileInTheViewerShowsItsDialogAndHidesThisOne)
{
    auto dialog = open(1);
    dialog->show();
    // the detailed table's row: the viewer's detailed dialog loads profile 1
    dialog->ui->tableSlicer->setCurrentCell(0, 0);
    // The last argument names the entry to choose, so the path runs through the real menu and not
    // through a direct call of the slot.
    popup::withMenu([&] { dialog->SlicerMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Load Profile in Viewer");
    // The dialog need not be hidden yet when the menu call returns, so events are processed until
    // it is, with an upper limit on the wait.
    EXPECT_TRUE(processEventsUntil([&] { return !dialog->isVisible(); }, 2000));
    EXPECT_TRUE(viewer->sliceDialog->currentPkValid);
    EXPECT_EQ(viewer->sliceDialog->currentPk, 1u);
    EXPECT_TRUE(viewer->sliceDialog->form.window->isVisible());

    // the quick table's row: the viewer's quick dialog is shown
    dialog->show();
    dialog->ui->tableQuickSlicer->setCurrentCell(1, 0);
    popup::withMenu([&] { dialog->QuickSlicerMenu(QPoint(5, 5)); }, [](QMenu*) {}, "Load Profile in Viewer");
    EXPECT_TRUE(processEventsUntil([&] { return !dialog->isVisible(); }, 2000));
    EXPECT_TRUE(viewer->quickSliceDialog->window->isVisible());
}

TEST_F(ProjectProfilesTest, SetsAreListedByPositionWithTheQuickChildFirst)
{
    auto dialog = open(1);
    QTreeWidget* tree = dialog->ui->treeMesh;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    const QString b = QString::number(bracket) + ":bracket.stl", g = QString::number(gear) + ":gear.stl";
    // The outer list is by set and the inner one by child, each child giving the texts of columns
    // 1 and 2. A mesh with both kinds of profile has two children, so set A has 2 x 2 = 4, while
    // set B has one because its quick key is NULL.
    const std::vector<std::vector<QStringList>> expected = {{{b, "Q:Acme/P1/Bundle/Fine - fine layers"},
                                                             {b, "D:Acme/P1/Bundle/Coarse - thick"},
                                                             {g, "Q:Acme/P1/Bundle/Draft - fast"},
                                                             {g, "D:Acme/P1/Bundle/Ranges - two ranges"}},
                                                            {{g, "D:Acme/P1/Bundle/Ranges - two ranges"}}};
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem* set = tree->topLevelItem(i);
        EXPECT_EQ(set->text(0), QString::number(i));
        EXPECT_TRUE(set->isExpanded());
        // The two maps lead from a tree item to the set's database key and to its position. They
        // are keyed by pointer and therefore hold only for the items of the latest load.
        EXPECT_EQ(dialog->confPKByItem[set], qulonglong(i == 0 ? setA : setB));
        EXPECT_EQ(dialog->confIndexByItem[set], i);
        // An ASSERT, because the loop below indexes the expected list by child number.
        ASSERT_EQ(set->childCount(), int(expected[size_t(i)].size()));
        for (int k = 0; k < set->childCount(); ++k) {
            EXPECT_EQ(set->child(k)->text(1), expected[size_t(i)][size_t(k)][0]);
            EXPECT_EQ(set->child(k)->text(2), expected[size_t(i)][size_t(k)][1]);
        }
    }

    // a missing quick profile drops its row, also its detailed child; the next row shows
    // a missing detailed profile leaves the row's quick child
    const qlonglong broken = addSet(1, {{bracket, 99, 1}, {gear, 1, 98}});
    LogCapture out;
    dialog->load(1);
    EXPECT_NE(out.text().find("loadMeshConfigurations quickslice profile not found : pk = 99"), std::string::npos);
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    // One child is left of four possible ones. The bracket row names quick 99, so it goes
    // altogether, even though detailed 1 exists. The gear row keeps quick 1 and loses only
    // detailed 98.
    ASSERT_EQ(tree->topLevelItem(2)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(2)->child(0)->text(1), g);
    EXPECT_EQ(tree->topLevelItem(2)->child(0)->text(2), "Q:Acme/P1/Bundle/Fine - fine layers");
    EXPECT_NE(out.text().find("loadMeshConfigurations detailedslice profile not found : pk = 98"),
              std::string::npos);

    // deleting set "0" from one of its children: asked first, the rest renumbered from "0"
    answerer.answers = {QMessageBox::No, QMessageBox::Yes};
    dialog->ui->tabWidget->setCurrentIndex(QuickTab);
    // The current item is a child, not the set itself, so the delete has to find the set above it.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    dialog->deleteMeshConfiguration();
    EXPECT_EQ(titles(), QStringList{"Delete Profile|Do you want to delete this mapped configuration ?"});
    EXPECT_EQ(tree->topLevelItemCount(), 3);  // No: reloaded all the same
    EXPECT_EQ(dialog->ui->tabWidget->currentIndex(), MeshTab);
    // The refused delete reloaded the tree and replaced its items, so the selection has to be made
    // again on the new ones.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    dialog->deleteMeshConfiguration();
    // Before the delete the order was set A, set B and the broken set. With A gone, B moves to
    // position 0 and the broken set to position 1.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "0");
    EXPECT_EQ(dialog->confPKByItem[tree->topLevelItem(0)], qulonglong(setB));
    EXPECT_EQ(dialog->confPKByItem[tree->topLevelItem(1)], qulonglong(broken));
    EXPECT_EQ(count(QString("SELECT count(*) FROM projectmapslicerconftomeshinstances WHERE FK_conf = %1").arg(setA)),
              0);
}

TEST_F(ProjectProfilesTest, AFailedListingForgetsTheSetsShownBefore)
{
    auto dialog = open(1);
    ASSERT_EQ(dialog->ui->treeMesh->topLevelItemCount(), 2);
    ASSERT_TRUE(exec("DROP TABLE projectmapslicerconftomeshinstances"));
    LogCapture out;  // the store's report
    dialog->load(1);
    EXPECT_EQ(titles(), QStringList{"Load|Cannot load mesh configurations"});
    EXPECT_EQ(dialog->ui->treeMesh->topLevelItemCount(), 0);
    // These maps use tree items as keys. Entries kept after the tree is cleared would hold
    // pointers to deleted items.
    EXPECT_TRUE(dialog->confPKByItem.empty());
    EXPECT_TRUE(dialog->confIndexByItem.empty());
    EXPECT_TRUE(dialog->meshConfigurations.isEmpty());
    // nothing left to apply or delete
    dialog->loadMeshConfiguration();
    // With an empty tree there is no current item, so both calls must return without a question or
    // a message. The box count stays at the one from the failed load.
    dialog->deleteMeshConfiguration();
    EXPECT_EQ(answerer.boxes.size(), 1u);
}

TEST_F(ProjectProfilesTest, ARefusedEntryOrDeleteLeavesTheSetsAsTheyWere)
{
    auto dialog = open(1);
    const int sets = count("SELECT count(*) FROM projectconfmapslicerconftomeshinstances");
    const int entries = count("SELECT count(*) FROM projectmapslicerconftomeshinstances");
    // the second entry of a set is refused
    ASSERT_TRUE(
        exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON projectmapslicerconftomeshinstances "
             "WHEN (SELECT count(*) FROM projectmapslicerconftomeshinstances WHERE FK_conf = "
             "NEW.FK_conf) >= 1 "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The store call takes pointers to keys, one for each mesh item. Here all items share these
    // two variables, which must outlive both calls below.
    qulonglong quick = 1, detailed = 2;
    std::map<QTreeWidgetItem*, qulonglong*> quickMap, detailedMap;
    for (const auto& [item, key] : viewer->savedInstancePKs) {
        quickMap[item] = &quick;
        detailedMap[item] = &detailed;
    }
    LogCapture out;
    // The plate has two meshes. The trigger counts 0 entries for the new set at the first insert
    // and lets it pass, then counts 1 at the second and aborts. By then the set row and one entry
    // are written, so the unchanged counts below show that both were undone.
    EXPECT_FALSE(dialog->storeMeshConfiguration(viewer->savedInstancePKs, quickMap, detailedMap));
    EXPECT_EQ(titles(), QStringList{"Insert Mesh Configuration|Failure SaveProject_ConfigurationsForMeshes"});
    EXPECT_EQ(count("SELECT count(*) FROM projectconfmapslicerconftomeshinstances"), sets);
    EXPECT_EQ(count("SELECT count(*) FROM projectmapslicerconftomeshinstances"), entries);
    ASSERT_TRUE(exec("DROP TRIGGER refuse"));
    EXPECT_TRUE(dialog->storeMeshConfiguration(viewer->savedInstancePKs, quickMap, detailedMap));
    // Set A, set B and the set stored just now. The refused attempt has left no row that would
    // make it four.
    EXPECT_EQ(dialog->ui->treeMesh->topLevelItemCount(), 3);
    EXPECT_EQ(dialog->ui->tabWidget->currentIndex(), MeshTab);

    // a set row that cannot go keeps its entries too
    ASSERT_TRUE(
        exec("CREATE TEMP TRIGGER keep BEFORE DELETE ON projectconfmapslicerconftomeshinstances "
             "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    dialog->ui->treeMesh->setCurrentItem(dialog->ui->treeMesh->topLevelItem(0));
    dialog->deleteMeshConfiguration();
    // The capture that began before the refused store is still running, so the report of this
    // delete is found in it as well.
    EXPECT_NE(out.text().find("deleteMeshConfigurationError during DeleteProject_ConfigurationForMeshes"),
              std::string::npos);
    // Both entries of set A are still there, so a refused delete of the set row does not leave a
    // set without its contents.
    EXPECT_EQ(count(QString("SELECT count(*) FROM projectmapslicerconftomeshinstances WHERE FK_conf = %1").arg(setA)),
              2);
    EXPECT_EQ(dialog->ui->treeMesh->topLevelItemCount(), 3);

    // without a viewer nothing is stored
    dialog->viewer = nullptr;
    answerer.boxes.clear();
    dialog->insertMeshConfiguration();
    EXPECT_EQ(titles(), QStringList{"Insert Mesh Configuration|In order to insert a new configuration, you must first "
                                    "open the project and set the configuration for each mesh."});
}

TEST_F(ProjectProfilesTest, ApplyingASetConfiguresTheNamedMeshesOfEachDialog)
{
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    SliceDialog* detailed = viewer->sliceDialog;
    // Goes from the stored instance key to the viewer's tree item, then to its object on the
    // plate, then to the row in the quick dialog. Each step uses at(), which throws on a missing
    // key instead of adding an empty entry.
    auto quickItem = [&](qlonglong instance) {
        return quick->objectItems.at(
            viewer->treeItemObjects.at(viewer->savedInstanceItems.at(qulonglong(instance))));
    };
    auto detailedItem = [&](qlonglong instance) {
        return detailed->instanceItems.at(
            viewer->treeItemObjects.at(viewer->savedInstanceItems.at(qulonglong(instance))));
    };
    // a row naming an instance that is not on this plate is skipped
    const qlonglong elsewhere = addSet(1, {{999, 1, 1}, {gear, 0, 2}});
    auto dialog = open(1);
    QTreeWidget* tree = dialog->ui->treeMesh;

    struct Case {
        const char* what;
        int set;                                      // position in the tree
        bool quickPerMesh;                            // the quick dialog switched to per-mesh configurations
        std::map<qlonglong, QString> quickMeshes;     // configured, painted blue, the profile in the title
        std::map<qlonglong, QString> detailedMeshes;  // the same for the detailed dialog
        qulonglong lastDetailed;                      // loaded last: the keys are walked in ascending order
        QStringList boxes;                            // what the user is told
    } cases[] = {
        {"set B: only detailed", 1, false, {}, {{gear, "Ranges"}}, 1, {}},
        {"set A: both kinds, chosen through a child",
         0,
         true,
         {{bracket, "Fine"}, {gear, "Draft"}},
         {{bracket, "Coarse"}, {gear, "Ranges"}},
         2,
         {}},
        {"a row of another plate",
         2,
         true,
         {},
         {{gear, "Coarse"}},
         2,
         {"Load Mesh Configuration|1 mesh(es) of the set are not on the plate: their configurations were not "
          "applied, please reload the project."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answerer.boxes.clear();
        // Each case starts with one configuration for all meshes, so that a switch to per-mesh
        // mode comes from the set being applied and not from the case before.
        quick->globalEntry.ui->applyCfgAllMeshes->setChecked(true);
        detailed->form.ui.applyCfgAllMeshes->setChecked(true);
        for (QTreeWidgetItem* item : {quickItem(bracket), quickItem(gear), detailedItem(bracket), detailedItem(gear)}) {
            // Colour and title are wiped for the same reason: a mesh that the previous set had
            // configured would otherwise still look configured.
            item->setForeground(0, QBrush(Qt::black));
            item->setText(1, QString());
        }
        QTreeWidgetItem* set = tree->topLevelItem(c.set);
        // Set B has a single child, so the set item itself is chosen. Set A has four, so its
        // second child is chosen and the dialog has to find the set from it.
        tree->setCurrentItem(set->childCount() > 1 ? set->child(1) : set);
        dialog->loadMeshConfiguration();
        EXPECT_EQ(titles(), c.boxes);
        // Per-mesh mode is the unchecked state of this box, hence the comparison for inequality.
        EXPECT_NE(quick->globalEntry.ui->applyCfgAllMeshes->isChecked(), c.quickPerMesh);
        EXPECT_FALSE(detailed->form.ui.applyCfgAllMeshes->isChecked());
        // For set A the rows name detailed 2 for bracket and detailed 1 for gear. Loading goes by
        // ascending profile key, so 2 comes last and stays current, although its mesh is stored
        // first.
        EXPECT_EQ(detailed->currentPk, c.lastDetailed);
        for (qlonglong mesh : {bracket, gear}) {
            const bool q = c.quickMeshes.count(mesh) > 0;
            const bool d = c.detailedMeshes.count(mesh) > 0;
            // Compares in both directions: a mesh that the set names must be blue, and one that it
            // does not name must not be.
            EXPECT_EQ(quickItem(mesh)->foreground(0).color() == Qt::blue, q) << mesh;
            EXPECT_EQ(detailedItem(mesh)->foreground(0).color() == Qt::blue, d) << mesh;
            // Column 1 keeps the raw window title. The [*] in it is Qt's placeholder for the
            // modified mark, which Qt replaces only when it displays a title, so here it is plain
            // text.
            if (q) {
                // the title when that mesh's profile was loaded
                EXPECT_EQ(quickItem(mesh)->text(1), "Quick Slicer : Acme P1/Bundle/" + c.quickMeshes.at(mesh) + "[*]");
                EXPECT_NE(quick->meshEntries[quickItem(mesh)], nullptr);
            }
            if (d) {
                // the title when that mesh's profile was loaded
                EXPECT_EQ(detailedItem(mesh)->text(1),
                          "Detailed Slicer : Acme P1/Bundle/" + c.detailedMeshes.at(mesh) + "[*]");
                EXPECT_NE(detailed->meshEntries[detailedItem(mesh)], nullptr);
            }
        }
    }
    EXPECT_EQ(dialog->confPKByItem[tree->topLevelItem(2)], qulonglong(elsewhere));
    answerer.boxes.clear();

    // a modified plate is reported and the set applied all the same
    viewer->modified = true;
    // Checked again, because the cases above left it unchecked and the last check of this part
    // would otherwise hold even if the set had not been applied.
    detailed->form.ui.applyCfgAllMeshes->setChecked(true);
    tree->setCurrentItem(tree->topLevelItem(1));
    dialog->loadMeshConfiguration();
    EXPECT_EQ(titles(),
              QStringList{"Load Mesh Configuration|The current viewer is modified, please reload the project"});
    EXPECT_FALSE(detailed->form.ui.applyCfgAllMeshes->isChecked());

    dialog->viewer = nullptr;
    answerer.boxes.clear();
    dialog->loadMeshConfiguration();
    EXPECT_EQ(titles(), QStringList{"Load Mesh Configuration|In order to insert a new configuration, you must first "
                                    "open the project and set the configuration for each mesh."});
}

TEST_F(ProjectProfilesTest, AFailingLinkOperationShowsItsBoxAndReloads)
{
    // The statement breaks one table operation, the function runs the slot that needs it, and the
    // boxes are the whole of what the user should see, including the question that comes before a
    // quick delete.
    struct Case {
        const char* statement;  // makes the operation fail
        std::function<void(ProjectProfilesDialog&)> run;
        QStringList boxes;
    } cases[] = {
        {"DROP TABLE mapslicerprojectquickslicerprofile",
         [](ProjectProfilesDialog& d) { d.load(1); },
         {"loadQuickSliceProfiles|DB issue dao.select_mapslicerproject2quickslicer"}},
        {"DROP TABLE mapslicerprojectdetailedslicerprofile",
         [](ProjectProfilesDialog& d) { d.load(1); },
         {"loadSliceProfiles|DB issue dao.select_mapslicerproject2detailedslicer"}},
        {"CREATE TEMP TRIGGER f BEFORE INSERT ON mapslicerprojectquickslicerprofile "
         "BEGIN SELECT RAISE(ABORT, 'x'); END",
         [](ProjectProfilesDialog& d) {
             // The chooser is made by this call, so it must come before its fields are set. The
             // accept slot is then called directly, as a click on Insert would do.
             d.insertQuickSliceProfile();
             d.quickChooser->profileLoaded = true;
             d.quickChooser->loadedProfilePk = 1;
             d.insertQuickSliceProfile_accept();
         },
         {"insertQuickSliceProfile|DB issue dao.saveProjectQuickSlice_map"}},
        {"CREATE TEMP TRIGGER f BEFORE INSERT ON mapslicerprojectdetailedslicerprofile "
         "BEGIN SELECT RAISE(ABORT, 'x'); END",
         [](ProjectProfilesDialog& d) {
             d.insertSliceProfile();
             // Setting the key and its valid flag by hand gives the accept slot a profile to
             // store, so it gets as far as the insert that the trigger refuses.
             d.sliceChooser->currentPkValid = true;
             d.sliceChooser->currentPk = 2;
             d.insertSliceProfile_accept();
         },
         // the chooser's first showing finds no selected profile: it loads nothing, says nothing
         {"insertSliceProfile|DB issue dao.saveProjectDetailedSlice_map"}},
        {"CREATE TEMP TRIGGER f BEFORE DELETE ON mapslicerprojectquickslicerprofile "
         "BEGIN SELECT RAISE(ABORT, 'x'); END",
         [](ProjectProfilesDialog& d) {
             d.ui->tableQuickSlicer->setCurrentCell(0, 0);
             d.deleteQuickSliceProfile();
         },
         {"Delete Profile|Do you want to delete this mapped profile ?",
          "deleteQuickSliceProfile|DB issue dao.delete_mapslicerproject2quickslicer"}},
        {"CREATE TEMP TRIGGER f BEFORE DELETE ON mapslicerprojectdetailedslicerprofile "
         "BEGIN SELECT RAISE(ABORT, 'x'); END",
         [](ProjectProfilesDialog& d) {
             d.ui->tableSlicer->setCurrentCell(0, 0);
             d.deleteSliceProfile();
         },
         {"deleteSliceProfile|DB issue dao.delete_mapslicerproject2detailedslicer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        {
            // Each case has its own dialog, which is destroyed at the end of this block, before
            // the tables are put back.
            auto dialog = open(1);
            dialog->show();
            const int quickRows = dialog->ui->tableQuickSlicer->rowCount();
            const int slicerRows = dialog->ui->tableSlicer->rowCount();
            // Broken only after the dialog has loaded, so the expected boxes come from the
            // operation and not from opening the dialog.
            ASSERT_TRUE(exec(c.statement));
            answerer.boxes.clear();
            answerer.answers = {QMessageBox::Yes};
            LogCapture out;  // the store's reports
            c.run(*dialog);
            EXPECT_EQ(titles(), c.boxes) << titles().join("\n").toStdString();
            // Only the cases with a trigger still have both tables. After a DROP the list cannot
            // be read, so there are no stored rows to compare with.
            if (QString(c.statement).startsWith("CREATE")) {
                // reloaded: the rows as stored
                EXPECT_EQ(dialog->ui->tableQuickSlicer->rowCount(), quickRows);
                EXPECT_EQ(dialog->ui->tableSlicer->rowCount(), slicerRows);
                // The trigger has to go before the next case, which may create another one with
                // the same name f.
                EXPECT_TRUE(exec("DROP TRIGGER f"));
            }
        }
        // the dropped tables come back for the next case
        exec(
            "CREATE TABLE IF NOT EXISTS mapslicerprojectquickslicerprofile (PK INTEGER NOT NULL "
            "PRIMARY KEY "
            "AUTOINCREMENT, FK_slicerproject INTEGER, FK_quickslicerprofile INTEGER)");
        // After a case that used a trigger the tables still exist, and these statements do
        // nothing.
        exec(
            "CREATE TABLE IF NOT EXISTS mapslicerprojectdetailedslicerprofile (PK INTEGER NOT NULL "
            "PRIMARY KEY "
            "AUTOINCREMENT, FK_slicerproject INTEGER, FK_detailedslicerprofile INTEGER)");
        // Adds a row only if the table is empty. After the DROP case project 1 has one quick link
        // instead of two, which is enough for the delete case that selects row 0, and each case
        // reads its own row counts beforehand.
        exec(
            "INSERT INTO mapslicerprojectquickslicerprofile(FK_slicerproject, "
            "FK_quickslicerprofile) "
            "SELECT 1, 1 WHERE NOT EXISTS (SELECT 1 FROM mapslicerprojectquickslicerprofile)");
        exec(
            "INSERT INTO mapslicerprojectdetailedslicerprofile(FK_slicerproject, "
            "FK_detailedslicerprofile) "
            "SELECT 1, 1 WHERE NOT EXISTS (SELECT 1 FROM mapslicerprojectdetailedslicerprofile)");
    }
}

TEST_F(ProjectProfilesTest, OnlyTheDetailedChooserAsksToSaveWhenTheDialogGoes)
{
    auto dialog = open(2);
    dialog->insertQuickSliceProfile();
    dialog->insertSliceProfile();
    dialog->quickChooser->modified = true;  // read-only: asks nothing
    // The detailed chooser was marked through its setter and can be saved, so it is the one that
    // is expected to ask.
    dialog->sliceChooser->setModified(true);
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::No};
    // The choosers go with the dialog, so the question comes up inside this call. The answer No
    // must therefore be set beforehand.
    dialog.reset();
    EXPECT_EQ(titles(), QStringList{"Slice|Do you want to save the modified profile ?"});
}
