// The quick slicer's printer, bundle and profile tables, the stored default choice and the
// window title they give.
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QItemSelectionModel>
#include <QTreeWidgetItem>
#include <QSqlTableModel>

#include <iostream>
#include <sstream>

#include "support/LogCapture.h"
#include "dialogs/QuickSliceDialog.h"
#include "support/GuiTestEnv.h"
#include "tests/dialogs/FormCells.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tests/store/StoreFixtures.h"
#include "ui_quickSlice.h"

namespace {

using storetest::exec;
using storetest::scalar;

// Counts overlapping matches too, because the search resumes one character after the last hit:
// "aa" in "aaa" gives 2. The part must not be empty, since an empty string is found at each
// position.
int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Two printers (the second without brand), three bundles, three quick profiles.
bool fillPrinters(QSqlDatabase* db)
{
    // Parents go in before the rows that refer to them. Bundles 1 and 2 belong to printer 1 and
    // bundle 3 to printer 2; profiles 1 and 2 belong to bundle 1, profile 3 to bundle 3, and
    // bundle 2 has none. The tests' row counts and keys depend on this layout.
    for (const char* s :
         {"INSERT INTO PrinterCore(PK, Brand, Name) VALUES (1, 'Acme', 'P1'), (2, '', 'Plain')",
          "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (1, 'Bundle', '', 1), "
          "(2, 'Other', '', 1), (3, 'Own', '', 2)",
          "INSERT INTO quickslicerprofile(PK, name, description, FK_PRINTERCONF) VALUES (1, 'Fast', '', 1), "
          "(2, 'Fine', '', 1), (3, 'Solo', '', 3)"})
        if (!exec(db, s))
            return false;
    return true;
}

// Googletest builds a new fixture for each test, so rows changed by one test are not seen by the
// next. Dialogs keep a plain pointer to the database they are given and do not own it.
class QuickSliceTablesTest : public testing::Test {
protected:
    // Widgets can't be created without a GUI application, so it is set up once before the first
    // test of the suite.
    static void SetUpTestSuite() { ensureGuiApp(); }
    void SetUp() override
    {
        // A failed assertion here is fatal and keeps the test body from running on a missing or
        // half-filled store.
        ASSERT_TRUE(store.ok) << store.error.toStdString();
        ASSERT_TRUE(fillPrinters(store.db()));
    }
    // Builds the dialog in steps, with the database pointer set before the window and tables are
    // created and SetCore run last. With noDefault true, as most callers leave it, no stored
    // choice is applied and the test selects rows itself; false exercises the stored default.
    std::unique_ptr<QuickSliceDialog> make(QSqlDatabase* db, bool noDefault = true, std::string* log = nullptr)
    {
        auto d = std::make_unique<QuickSliceDialog>(nullptr, Qt::WindowFlags());
        d->db = db;
        d->createWindow(nullptr);
        d->createDialogs();
        // Capture starts only after the widgets exist, so the returned log holds what SetCore
        // wrote and nothing from construction.
        LogCapture capture;
        d->SetCore(noDefault);
        if (log != nullptr)
            *log = capture.text();
        return d;
    }
    // The three rows share one name and differ in tablename, which tells which table the key
    // belongs to. The keys are not checked against those tables, so a test can store a default
    // that points at nothing.
    bool storeDefault(qlonglong printer, qlonglong bundle, qlonglong profile)
    {
        const QString s = QStringLiteral("INSERT INTO defaultprofile(name, tablename, FK_tablename) VALUES "
                                         "('QuickSlice_DefaultPrinter', 'PrinterTable', %1), "
                                         "('QuickSlice_DefaultPrinter', 'PrinterConfTable', %2), "
                                         "('QuickSlice_DefaultPrinter', 'QuickProfileTable', %3)")
                              .arg(printer)
                              .arg(bundle)
                              .arg(profile);
        return exec(store.db(), s);
    }
    storetest::TestDatabase store{"quick-tables"};
};

TEST_F(QuickSliceTablesTest, TheTitleNamesAFullChoiceOnly)
{
    struct Case {
        const char* what;
        bool readOnly;
        qlonglong printer, bundle, profile;  // 0: none selected
        const char* title;
    };
    // A full choice gives brand, space, printer name, then bundle and profile split by slashes. An
    // empty brand still leaves its space, hence the two blanks before Plain. The [*] is Qt's
    // placeholder for the modified mark, and windowTitle() returns it unreplaced.
    const Case cases[] = {
        {"nothing", false, 0, 0, 0, "Quick Slicer[*]"},
        {"read only, full", true, 1, 1, 2, "Quick Slicer - read only mode : Acme P1/Bundle/Fine[*]"},
        {"empty brand", false, 2, 3, 3, "Quick Slicer :  Plain/Own/Solo[*]"},
        {"no profile", false, 1, 2, 0, "Quick Slicer[*]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog per case keeps the selection of the previous case from leaking into this
        // one.
        std::unique_ptr<QuickSliceDialog> d = make(store.db());
        d->readOnly = c.readOnly;
        // Selection runs from printer to bundle to profile because each table is filtered by the
        // one before: bundle 3 is listed only under printer 2.
        if (c.printer != 0)
            d->printerTable->selectRecord(c.printer);
        if (c.bundle != 0)
            d->printerConfTable->selectRecord(c.bundle);
        if (c.profile != 0)
            d->quickProfileTable->selectRecord(c.profile);
        d->updateWindowTitle();
        EXPECT_EQ(d->window->windowTitle().toStdString(), c.title);
    }
}

TEST_F(QuickSliceTablesTest, TheTablesSitOnTheProfilePageAndTheStoredDefaultIsSelectedInOrder)
{
    // Bundle 2 has no profile yet, so 0 holds the place until profile 4 is added below and the
    // stored row is pointed at it.
    ASSERT_TRUE(storeDefault(1, 2, 0));
    ASSERT_TRUE(exec(store.db(), "INSERT INTO quickslicerprofile(PK, name, description, FK_PRINTERCONF) "
                                 "VALUES (4, 'Second', '', 2)"));
    ASSERT_TRUE(exec(store.db(), "UPDATE defaultprofile SET FK_tablename = 4 WHERE tablename = 'QuickProfileTable'"));
    std::string log;
    std::unique_ptr<QuickSliceDialog> d = make(store.db(), false, &log);
    Ui_quickSlice* ui = d->globalEntry.ui;
    EXPECT_EQ(d->printerTable->parentWidget(), ui->tab_6);
    EXPECT_EQ(ui->formLayout_7->itemAt(0, QFormLayout::FieldRole)->widget(), d->printerTable);
    EXPECT_EQ(ui->formLayout_7->itemAt(1, QFormLayout::FieldRole)->widget(), d->printerConfTable);
    EXPECT_EQ(ui->formLayout_7->itemAt(2, QFormLayout::FieldRole)->widget(), d->quickProfileTable);
    EXPECT_EQ(d->printerTable->hostFlags, 1);
    EXPECT_EQ(d->printerConfTable->hostFlags, 1);
    // The default 1/2/4 differs from what the first rows would give, 1/1/1, so keys 2 and 4 show
    // that the stored choice was followed down the chain.
    EXPECT_EQ(d->printerTable->getCurrentPk(), 1);
    EXPECT_EQ(d->printerConfTable->getCurrentPk(), 2u);
    EXPECT_EQ(d->quickProfileTable->getCurrentPk(), 4u);
    EXPECT_EQ(log.find(" No default profile "), std::string::npos);
}

TEST_F(QuickSliceTablesTest, NoPrintersOrAGoneDefaultSelectNothing)
{
    // Declared before the dialog that uses it, so it is destroyed after that dialog.
    storetest::TestDatabase empty("quick-tables-empty");
    ASSERT_TRUE(empty.ok);
    std::string log;
    std::unique_ptr<QuickSliceDialog> bare = make(empty.db(), false, &log);
    // Exact counts are compared, so a message repeated once too often fails as well as a missing
    // one.
    EXPECT_EQ(occurrences(log, "SetCore : Empty \n"), 2);
    EXPECT_EQ(occurrences(log, "SetCore No default profile \n"), 1);
    EXPECT_EQ(bare->printerConfTable->model->rowCount(), 0);
    EXPECT_EQ(bare->quickProfileTable->model->rowCount(), 0);

    // Key 9 exists in none of the three tables.
    ASSERT_TRUE(storeDefault(9, 9, 9));
    std::unique_ptr<QuickSliceDialog> gone = make(store.db(), false, &log);
    // The largest unsigned 64-bit value is what getCurrentPk() gives when no row is selected.
    EXPECT_EQ(gone->quickProfileTable->getCurrentPk(), quint64(-1));
    // the first rows filter: the bundles of the first printer, the profiles of its first bundle
    EXPECT_EQ(gone->printerConfTable->model->rowCount(), 2);
    // Unfiltered, both tables would show 3 rows. Printer 1 leaves bundles 1 and 2, and bundle 1
    // leaves profiles 1 and 2.
    EXPECT_EQ(gone->quickProfileTable->model->rowCount(), 2);
}

TEST_F(QuickSliceTablesTest, SwitchingTheDatabaseRebindsTheThreeTables)
{
    std::unique_ptr<QuickSliceDialog> d = make(store.db());
    QSqlDatabase* first = d->db;
    // A null database is ignored: the pointer stays as it was and the two printers remain listed.
    d->SwitchToDB(nullptr);
    EXPECT_EQ(d->db, first);
    EXPECT_EQ(d->printerTable->model->rowCount(), 2);

    storetest::TestDatabase second("quick-tables-second");
    ASSERT_TRUE(second.ok);
    ASSERT_TRUE(exec(second.db(), "INSERT INTO PrinterCore(PK, Brand, Name) VALUES (5, 'B', 'Only')"));
    d->SwitchToDB(second.db());
    EXPECT_EQ(d->db, second.db());
    // Fatal, because the next line reads row 0. One row instead of two shows that the model now
    // reads the second database.
    ASSERT_EQ(d->printerTable->model->rowCount(), 1);
    EXPECT_EQ(d->printerTable->model->record(0).value(2).toString(), "Only");
}

TEST_F(QuickSliceTablesTest, DeletingTheSelectedProfileAsksNothingAndForgetsItsSets)
{
    std::unique_ptr<QuickSliceDialog> d = make(store.db());
    d->printerTable->selectRecord(1);
    d->printerConfTable->selectRecord(1);
    d->quickProfileTable->selectRecord(2);
    d->profileLoaded = true;
    d->globalEntry.profileStored = true;
    // a per-mesh set copied from that profile, and one from another
    QuickSliceMeshEntry* fromDeleted = new QuickSliceMeshEntry(nullptr, Qt::WindowFlags());
    fromDeleted->profileStored = true;
    fromDeleted->profilePk = 2;
    QuickSliceMeshEntry* fromOther = new QuickSliceMeshEntry(nullptr, Qt::WindowFlags());
    fromOther->profileStored = true;
    fromOther->profilePk = 1;
    // These items serve only as map keys and are never added to a tree.
    QTreeWidgetItem a, b;
    d->meshEntries[&a] = fromDeleted;
    d->meshEntries[&b] = fromOther;
    {
        // The answerer records message boxes while it lives; an empty list proves the deletion
        // asked for no confirmation. Its own block gives the second deletion a new list.
        ModalAnswerer answerer;
        d->SaveProfile_Delete();
        EXPECT_TRUE(answerer.boxes.empty());
    }
    EXPECT_EQ(scalar(store.db(), "SELECT COUNT(*) FROM quickslicerprofile WHERE PK = 2").toInt(), 0);
    EXPECT_FALSE(d->profileLoaded);
    EXPECT_FALSE(d->globalEntry.profileStored);
    EXPECT_FALSE(fromDeleted->profileStored);
    EXPECT_TRUE(fromOther->profileStored);

    // two rows: the table refuses, nothing goes, the flags are cleared all the same
    d->quickProfileTable->updateModel();
    ASSERT_EQ(d->quickProfileTable->model->rowCount(), 1);
    // Profile 6 joins bundle 1, so selecting all gives two rows, 1 and 6.
    ASSERT_TRUE(exec(store.db(), "INSERT INTO quickslicerprofile(PK, name, description, FK_PRINTERCONF) "
                                 "VALUES (6, 'Sixth', '', 1)"));
    d->quickProfileTable->updateModel();
    d->quickProfileTable->selectAll();
    // The first deletion cleared both flags, so they are set again to make the second clearing
    // visible.
    d->profileLoaded = true;
    d->globalEntry.profileStored = true;
    {
        ModalAnswerer answerer;
        d->SaveProfile_Delete();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].text, "Only a single selected entry is expected");
    }
    // Profiles 1, 3 and 6 are left, so the refused call removed none.
    EXPECT_EQ(scalar(store.db(), "SELECT COUNT(*) FROM quickslicerprofile").toInt(), 3);
    EXPECT_FALSE(d->profileLoaded);
    EXPECT_FALSE(d->globalEntry.profileStored);
    // Its profile 1 was among the selected rows, yet the refused deletion leaves the per-mesh flag
    // alone.
    EXPECT_TRUE(fromOther->profileStored);
    // The map is emptied before the entries are deleted and before its stack-allocated keys go out
    // of scope, so the dialog, destroyed last, holds no dangling pointers.
    d->meshEntries.clear();
    delete fromDeleted;
    delete fromOther;
}

}  // namespace

namespace {

TEST_F(QuickSliceTablesTest, TheProfilePageShowsItsThreeTablesFilled)
{
    std::unique_ptr<QuickSliceDialog> d = make(store.db());
    Ui_quickSlice* ui = d->globalEntry.ui;
    d->printerTable->selectRecord(1);
    d->printerConfTable->selectRecord(1);
    d->quickProfileTable->selectRecord(2);
    // A tab widget displays only its current page, so the profile page must be in front before the
    // window is captured.
    ui->tabWidget->setCurrentWidget(ui->tab_6);
    d->window->resize(900, 700);
    // Fatal, so no picture is taken of a window that failed to show.
    ASSERT_TRUE(showActive(d->window));
    EXPECT_EQ(d->printerConfTable->model->rowCount(), 2);
    EXPECT_EQ(d->quickProfileTable->model->rowCount(), 2);
    EXPECT_TRUE(formcells::notBlank(saveWindowPng(d->window, "quick-slice-profile-page")));
    d->window->hide();
}

}  // namespace
