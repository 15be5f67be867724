// The remembered printer, configuration and profile of the slicer dialogs, through views
// that behave like master and detail tables.
#include <gtest/gtest.h>

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <utility>
#include <vector>

#include "store/DAODefaultProfile.h"
#include "store/DAOLog.h"
#include "support/LogCapture.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// A table view over rows (key, master key); it shows the rows of its current master, selects
// like the table views do and announces a selection to its detail view.
class FakeView : public DefaultSelectionView
{
public:
    // Saves and loads the remembered selection of three slicer dialogs through DAODefaultProfile,
    // then checks the rows of defaultprofile and the state of the views. Selecting a row in a
    // FakeView hands its key to the detail view, which then shows that master's rows and drops its
    // own selection. Selections therefore have to run from printers over configurations to
    // profiles, or a later one clears what was chosen below it. The array kinds holds each
    // dialog's names and its load and save calls, so a test can loop over them or pick one by
    // index.
    FakeView(std::vector<std::pair<qlonglong, qlonglong>> rows, qlonglong master, FakeView* detail)
        : rows(std::move(rows)), master(master), detail(detail)
    {
    }
    void selectRecord(qlonglong key) override
    {
        // Noted before the search, so tests can tell a key that was asked for from one that was
        // found.
        calls.push_back(key);
        for (const auto& row : rows) {
            // A key of another master is not found, and the earlier selection then stays as it
            // was.
            if (row.second == master && row.first == key) {
                selected = key;
                if (detail)
                    detail->showMaster(key);
            }
        }
    }
    QSqlRecord getSelectedRecord() override
    {
        QSqlRecord record;
        // With nothing selected the record has no fields at all, and a save then stores key 0.
        if (selected >= 0) {
            record.append(QSqlField("PK", QVariant::LongLong));
            record.setValue(0, selected);
        }
        return record;
    }
    // The change goes down one level only: a new printer clears the configuration, but the profile
    // view keeps its master and selection until a configuration is selected.
    void showMaster(qlonglong key)
    {
        master = key;
        selected = -1;
    }
    std::vector<std::pair<qlonglong, qlonglong>> rows;
    qlonglong master;
    FakeView* detail;
    // -1 means no selection; the rows used here have keys above 0.
    qlonglong selected = -1;
    std::vector<qlonglong> calls;
};

// Printers 1 and 2; configurations 10, 11 of printer 1 and 20 of printer 2; profiles 100
// of configuration 10 and 200, 201 of configuration 20. The views start on printer 1's first.
struct Dialog
{
    // Declared from detail to master, so that each view can take the address of one already built.
    // Master 10 makes profile 100 the only one visible at the start.
    FakeView profiles{{{100, 10}, {200, 20}, {201, 20}}, 10, nullptr};
    FakeView configurations{{{10, 1}, {11, 1}, {20, 2}}, 1, &profiles};
    FakeView printers{{{1, 0}, {2, 0}}, 0, &configurations};
};

// One dialog's rows in defaultprofile: name is the value of their name column, and profileTable is
// the tablename its profile is stored under. The tablenames for printer and configuration are the
// same in all the dialogs.
struct Kind
{
    const char* name;
    const char* profileTable;
    std::function<int(Dialog&, QSqlDatabase*)> load;
    std::function<int(Dialog&, QSqlDatabase*)> save;
};

// Tests use fixed indexes and spell out the matching table names, so the order of the entries
// matters.
const Kind kinds[] = {
    {"QuickSlice_DefaultPrinter", "QuickProfileTable",
     [](Dialog& d, QSqlDatabase* db) {
         return DAODefaultProfile::LoadDefaultProfile_PrinterQuickSlice(&d.printers, &d.configurations, &d.profiles, db);
     },
     [](Dialog& d, QSqlDatabase* db) {
         return DAODefaultProfile::SaveDefaultProfile_PrinterQuickSlice(&d.printers, &d.configurations, &d.profiles, db);
     }},
    {"Slice_DefaultPrinter", "DetailedProfileTable",
     [](Dialog& d, QSqlDatabase* db) {
         return DAODefaultProfile::LoadDefaultProfile_Printer(&d.printers, &d.configurations, &d.profiles, db);
     },
     [](Dialog& d, QSqlDatabase* db) {
         return DAODefaultProfile::SaveDefaultProfile_Printer(&d.printers, &d.configurations, &d.profiles, db);
     }},
    {"AdaptativeSlice_DefaultPrinter", "AdaptativeProfileTable",
     [](Dialog& d, QSqlDatabase* db) {
         return DAODefaultProfile::LoadDefaultProfile_PrinterAdaptativeSlice(&d.printers, &d.configurations,
                                                                            &d.profiles, db);
     },
     [](Dialog& d, QSqlDatabase* db) {
         return DAODefaultProfile::SaveDefaultProfile_PrinterAdaptativeSlice(&d.printers, &d.configurations,
                                                                            &d.profiles, db);
     }},
};

// Joins a dialog's rows in the order of their keys, which is the order they were inserted in, for
// example "PrinterTable=2,PrinterConfTable=20,QuickProfileTable=201". The inner select does the
// sorting before group_concat runs over it.
QString rowsOf(QSqlDatabase* db, const char* name)
{
    return scalar(db, QString("SELECT group_concat(tablename || '=' || FK_tablename, ',') FROM "
                              "(SELECT * FROM defaultprofile WHERE name = '%1' ORDER BY PK)")
                          .arg(name))
        .toString();
}

} // namespace

TEST(DefaultProfileStore, AnEmptyTableSelectsNothing)
{
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        TestDatabase t("default-empty");
        ASSERT_TRUE(t.ok);
        Dialog d;
        DAOLog::Capture out;
        EXPECT_EQ(kind.load(d, t.db()), -1);
        // The select itself worked, so both error texts are empty lines. The statement appears
        // once because the load gives up at the first missing row and does not go on to the
        // configuration.
        EXPECT_EQ(out.text(), "SELECT FK_tablename FROM defaultprofile WHERE name = :name AND tablename = :tablename\n\n\n");
        EXPECT_TRUE(d.printers.calls.empty());
        EXPECT_TRUE(d.configurations.calls.empty());
        EXPECT_TRUE(d.profiles.calls.empty());
    }
}

// No default stored yet is no failure: the report of the empty select is a debug line;
// a select that fails is an error.
TEST(DefaultProfileStore, NoStoredDefaultIsNoFailure)
{
    TestDatabase t("default-none");
    ASSERT_TRUE(t.ok);
    // A marker value: neither an empty result nor a failing select may overwrite the caller's key.
    qlonglong key = 7;
    {
        LogCapture log;
        EXPECT_EQ(DAODefaultProfile::LoadDefaultProfile(t.db(), "Slice_DefaultPrinter", "PrinterCore", &key), -1);
        EXPECT_EQ(log.text(), "SELECT FK_tablename FROM defaultprofile WHERE name = :name AND tablename = :tablename\n\n\n");
        EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    }
    // Without the table the same call fails in the statement itself, which is no longer the
    // harmless case above.
    ASSERT_TRUE(QSqlQuery(*t.db()).exec("DROP TABLE defaultprofile"));
    LogCapture log;
    EXPECT_EQ(DAODefaultProfile::LoadDefaultProfile(t.db(), "Slice_DefaultPrinter", "PrinterCore", &key), -1);
    EXPECT_EQ(log.count(LogLevel::Error), 1u) << log.text();
    EXPECT_EQ(key, 7);
}

TEST(DefaultProfileStore, SavedSelectionsComeBackMasterToDetail)
{
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        TestDatabase t("default-roundtrip");
        ASSERT_TRUE(t.ok);
        Dialog d;
        // The order matters: configuration 20 is visible only once printer 2 is selected, and
        // profile 201 only once configuration 20 is.
        d.printers.selectRecord(2);
        d.configurations.selectRecord(20);
        d.profiles.selectRecord(201);
        DAOLog::Capture out;
        ASSERT_EQ(kind.save(d, t.db()), 0);
        EXPECT_EQ(rowsOf(t.db(), kind.name), QString("PrinterTable=2,PrinterConfTable=20,%1=201").arg(kind.profileTable));
        // saving again leaves three rows, the second save's
        d.profiles.selectRecord(200);
        ASSERT_EQ(kind.save(d, t.db()), 0);
        EXPECT_EQ(rowsOf(t.db(), kind.name), QString("PrinterTable=2,PrinterConfTable=20,%1=200").arg(kind.profileTable));
        EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM defaultprofile").toInt(), 3);

        Dialog fresh; // starts on printer 1's first configuration
        // The fresh views show configuration 10 at first, so profile 200 can be found only if the
        // load selects 2, then 20, then 200.
        ASSERT_EQ(kind.load(fresh, t.db()), 0);
        EXPECT_EQ(fresh.printers.selected, 2);
        EXPECT_EQ(fresh.configurations.selected, 20);
        EXPECT_EQ(fresh.profiles.selected, 200);
        EXPECT_EQ(out.text(), "");
    }
}

TEST(DefaultProfileStore, NoProfileSelectedStoresZero)
{
    TestDatabase t("default-no-profile");
    ASSERT_TRUE(t.ok);
    Dialog d;
    d.printers.selectRecord(1);
    d.configurations.selectRecord(10);
    DAOLog::Capture out;
    ASSERT_EQ(kinds[0].save(d, t.db()), 0);
    // All three rows are written even without a profile; the 0 stands for no selection.
    EXPECT_EQ(rowsOf(t.db(), kinds[0].name), "PrinterTable=1,PrinterConfTable=10,QuickProfileTable=0");
    Dialog fresh;
    ASSERT_EQ(kinds[0].load(fresh, t.db()), 0);
    EXPECT_EQ(fresh.printers.selected, 1);
    EXPECT_EQ(fresh.configurations.selected, 10);
    // No profile has key 0, so the load succeeds and leaves the profile view without a selection.
    EXPECT_EQ(fresh.profiles.selected, -1);
}

TEST(DefaultProfileStore, ADeletedPrinterSelectsNothingAndTheRestIsLookedUpAsShown)
{
    TestDatabase t("default-deleted");
    ASSERT_TRUE(t.ok);
    // Printer 7 is not among the view's rows, which is how a printer deleted after the save looks
    // to the load.
    ASSERT_TRUE(exec(t.db(), "INSERT INTO defaultprofile(name, tablename, FK_tablename) VALUES "
                             "('Slice_DefaultPrinter', 'PrinterTable', 7), "
                             "('Slice_DefaultPrinter', 'PrinterConfTable', 11), "
                             "('Slice_DefaultPrinter', 'DetailedProfileTable', 100)"));
    Dialog d;
    DAOLog::Capture out;
    // A stored key that no view row matches is not an error. The load goes on and returns 0,
    // unlike the case of a missing defaultprofile row.
    ASSERT_EQ(kinds[1].load(d, t.db()), 0);
    EXPECT_EQ(d.printers.calls, std::vector<qlonglong>{7});
    EXPECT_EQ(d.printers.selected, -1);
    // configuration 11 is among printer 1's, which the view still shows
    EXPECT_EQ(d.configurations.selected, 11);
    EXPECT_EQ(d.profiles.selected, -1); // configuration 11 has no profile 100
}

TEST(DefaultProfileStore, TheKindsAreIndependent)
{
    TestDatabase t("default-kinds");
    ASSERT_TRUE(t.ok);
    Dialog d;
    d.printers.selectRecord(1);
    d.configurations.selectRecord(10);
    d.profiles.selectRecord(100);
    for (const Kind& kind : kinds)
        ASSERT_EQ(kind.save(d, t.db()), 0);
    // Choosing printer 2 and configuration 20 drops the selected profile 100, so the second save
    // of this dialog stores 0 for the profile.
    d.printers.selectRecord(2);
    d.configurations.selectRecord(20);
    ASSERT_EQ(kinds[0].save(d, t.db()), 0);
    EXPECT_EQ(rowsOf(t.db(), kinds[0].name), "PrinterTable=2,PrinterConfTable=20,QuickProfileTable=0");
    // The other dialogs keep what they saved first, so a save replaces only the rows under its own
    // name.
    EXPECT_EQ(rowsOf(t.db(), kinds[1].name), "PrinterTable=1,PrinterConfTable=10,DetailedProfileTable=100");
    EXPECT_EQ(rowsOf(t.db(), kinds[2].name), "PrinterTable=1,PrinterConfTable=10,AdaptativeProfileTable=100");
    // no views: nothing done
    EXPECT_EQ(DAODefaultProfile::SaveDefaultProfile_Printer(nullptr, nullptr, nullptr, t.db()), 0);
    EXPECT_EQ(DAODefaultProfile::LoadDefaultProfile_Printer(nullptr, nullptr, nullptr, t.db()), 0);
    // Three dialogs with three rows each make nine; the calls without views neither added nor
    // removed a row.
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM defaultprofile").toInt(), 9);
}

TEST(DefaultProfileStore, AFailingInsertStopsTheSave)
{
    TestDatabase t("default-failure");
    ASSERT_TRUE(t.ok);
    // The trigger lets the printer's row through and refuses the configuration's, so the save
    // fails at its second insert.
    ASSERT_TRUE(exec(t.db(), "CREATE TEMP TRIGGER f BEFORE INSERT ON defaultprofile WHEN NEW.tablename = "
                             "'PrinterConfTable' BEGIN SELECT RAISE(ABORT, 'x'); END"));
    Dialog d;
    d.printers.selectRecord(1);
    // Forgets the test's own selection above, so that the check further down sees only what the
    // save did.
    d.printers.calls.clear();
    DAOLog::Capture out;
    EXPECT_EQ(kinds[1].save(d, t.db()), -1);
    const QStringList lines = out.text().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[3], "SaveDefaultProfileError");
    // The printer's row written before the failure stays, and no profile row follows it.
    EXPECT_EQ(rowsOf(t.db(), kinds[1].name), "PrinterTable=1");
    EXPECT_TRUE(d.printers.calls.empty()); // nothing selected again
    ASSERT_TRUE(exec(t.db(), "DROP TABLE defaultprofile"));
    // The Capture made last receives the lines, although the earlier one still exists.
    DAOLog::Capture failure;
    EXPECT_EQ(DAODefaultProfile::DeleteDefaultProfile(t.db(), "x"), -1);
    // The tag is the fourth line, after the statement and its two error texts.
    EXPECT_EQ(failure.text().split('\n')[3], "DeleteDefaultProfileError");
}
