// Profile saves and loads of the quick and detailed slicer windows as a user drives them:
// a file another program holds locked, a bundle that is missing or gone, lists that follow
// the window's own changes, and stored values no slice can use.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTabWidget>

#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "support/LogCapture.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tests/dialogs/DetailedRanges.h"
#include "tests/dialogs/QuickSliceTestTools.h"
#include "tests/store/OtherConnectionLock.h"
#include "tests/store/StoreFixtures.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

namespace {

using storetest::exec;
using storetest::scalar;

const char* const kLocked = "Cannot save the profile: the database is locked by another program.";
const char* const kNoBundle = "Please select a printer configuration to save the profile in.";

// Row counts of every table of the file.
std::map<QString, int> tableCounts(QSqlDatabase* db)
{
    std::map<QString, int> counts;
    QSqlQuery tables(*db);
    tables.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    while (tables.next())
        counts[tables.value(0).toString()] = 0;
    for (auto& [table, count] : counts)
        count = scalar(db, "SELECT COUNT(*) FROM \"" + table + "\"").toInt();
    return counts;
}

std::vector<QString> texts(const std::vector<ModalAnswerer::Box>& boxes)
{
    std::vector<QString> out;
    for (const ModalAnswerer::Box& b : boxes)
        out.push_back(b.title + "|" + b.text);
    return out;
}

// The answerer of a save: the name prompt gets `name` (null: Cancel).
void answerName(ModalAnswerer& answerer, const char* name)
{
    answerer.otherModal = [name](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        if (input == nullptr)
            return false;
        if (name == nullptr) {
            input->reject();
        } else {
            input->setTextValue(name);
            input->accept();
        }
        return true;
    };
}

// Chooses `entry` in the context menu of `view`, as a right click and the keyboard do.
void chooseInMenu(QTableView* view, const QString& entry)
{
    popup::withMenu([&] { emit view->customContextMenuRequested(QPoint(5, 5)); }, [](QMenu*) {}, entry);
}

class QuickProfileWritesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureGuiApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(store.ok) << store.error.toStdString();
        ASSERT_TRUE(exec(store.db(), "INSERT INTO PrinterCore(PK, Brand, Name) VALUES (1, 'Acme', 'P1'), "
                                     "(2, 'Acme', 'P2')"));
        ASSERT_TRUE(exec(store.db(), "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) "
                                     "VALUES (1, 'Bundle', '', 1), (2, 'Second', '', 2)"));
        dialog = std::make_unique<QuickSliceDialog>(nullptr, Qt::WindowFlags());
        dialog->db = store.db();
        dialog->createWindow(nullptr);
        dialog->createDialogs();
        dialog->SetCore(true);
        fillAsFirstOpening(*dialog);
        dialog->printerTable->selectRecord(1);
        dialog->printerConfTable->selectRecord(1);
    }
    void TearDown() override
    {
        if (dialog != nullptr)
            dialog->setModified(false);
    }
    // A stored profile of bundle 1, selected as after its save.
    qulonglong stored(const char* name = "First")
    {
        LogCapture quiet;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        qulonglong key = 0;
        store.db()->transaction();
        EXPECT_EQ(dialog->SaveProfile_Insert(*store.db(), name, "", 1, key, hash), 0);
        store.db()->commit();
        dialog->quickProfileTable->updateModel();
        dialog->quickProfileTable->selectRecord(qlonglong(key));
        dialog->loadedProfilePk = key;
        return key;
    }
    // A click on Save; the question answered with `answers`, the name prompt with `name`.
    std::vector<ModalAnswerer::Box> clickSave(std::vector<QMessageBox::StandardButton> answers, const char* name)
    {
        ModalAnswerer answerer(std::move(answers));
        answerName(answerer, name);
        LogCapture quiet;
        dialog->setModified(true);
        dialog->globalEntry.ui->SaveProfile->click();
        return answerer.boxes;
    }

    storetest::TestDatabase store{"quick-profile-writes"};
    std::unique_ptr<QuickSliceDialog> dialog;
};

// Another program holds the file: the save says so in one box, at once, and writes nothing;
// an overwritten profile stays where it was.
TEST_F(QuickProfileWritesTest, ASaveUnderAnotherProgramsLockWritesNothingAndSaysWhy)
{
    struct Case {
        const char* name;
        const char* lock;                     // how the other program holds the file
        QMessageBox::StandardButton answer;  // to "overwrite the selected profile ?"
        const char* typed;                    // the name prompt's answer
    };
    const Case cases[] = {
        // readers still come in: only writers are kept out
        {"overwrite, reserved", "BEGIN IMMEDIATE", QMessageBox::Yes, nullptr},
        {"new name, reserved", "BEGIN IMMEDIATE", QMessageBox::No, "Second"},
        // nobody else may even read
        {"overwrite, exclusive", "BEGIN EXCLUSIVE", QMessageBox::Yes, nullptr},
        {"new name, exclusive", "BEGIN EXCLUSIVE", QMessageBox::No, "Second"},
    };
    const qulonglong key = stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->quickProfileTable->selectRecord(qlonglong(key));
        const std::map<QString, int> before = tableCounts(store.db());
        std::vector<ModalAnswerer::Box> boxes;
        {
            OtherConnectionLock other(store.path, c.lock);
            ASSERT_TRUE(other.held());
            boxes = clickSave({c.answer}, c.typed);
        }
        EXPECT_EQ(texts(boxes), std::vector<QString>({"|Do you want to overwrite the selected profile ?",
                                                      QString("Save Profile|") + kLocked}));
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].icon, QMessageBox::Critical);
        EXPECT_EQ(tableCounts(store.db()), before);
        EXPECT_EQ(scalar(store.db(), "SELECT PK FROM quickslicerprofile").toULongLong(), key);
        EXPECT_TRUE(dialog->window->isWindowModified());
    }
    // the lock gone, the same click saves
    const std::vector<ModalAnswerer::Box> boxes = clickSave({QMessageBox::No}, "Second");
    EXPECT_EQ(texts(boxes), std::vector<QString>({"|Do you want to overwrite the selected profile ?"}));
    EXPECT_EQ(scalar(store.db(), "SELECT COUNT(*) FROM quickslicerprofile").toInt(), 2);
    EXPECT_FALSE(dialog->window->isWindowModified());
}

// A statement refused part way through the save: one box, the save's, with the cause in
// the user's words; no box naming the step, nothing kept.
TEST_F(QuickProfileWritesTest, AStepRefusedInsideTheSaveGivesOneBox)
{
    const std::map<QString, int> before = tableCounts(store.db());
    ASSERT_TRUE(exec(store.db(), "CREATE TEMP TRIGGER refusePolygon BEFORE INSERT ON polygonConf "
                                 "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END"));
    const std::vector<ModalAnswerer::Box> boxes = clickSave({}, "Refused");
    EXPECT_EQ(texts(boxes), std::vector<QString>({"Save Profile|Cannot save the profile: the file is read-only."}));
    EXPECT_EQ(tableCounts(store.db()), before);
    ASSERT_TRUE(exec(store.db(), "DROP TRIGGER refusePolygon"));
}

// The window that deletes or adds a printer lists what is left: no bundle or profile of the
// printer that went, none of the bundle chosen before after a new printer; a save then has
// no bundle to go to and says so.
TEST_F(QuickProfileWritesTest, TheChangingWindowsListsFollowItsPrinterDeleteAndAdd)
{
    stored("Kept");
    ASSERT_EQ(dialog->quickProfileTable->model->rowCount(), 1);
    PrinterTable* printers = dialog->printerTable;

    {
        ModalAnswerer answerer;
        LogCapture quiet;
        chooseInMenu(printers, "Add New Entry");
        EXPECT_TRUE(answerer.boxes.empty());
    }
    const qlonglong added = scalar(store.db(), "SELECT MAX(PK) FROM printercore").toLongLong();
    EXPECT_EQ(printers->getCurrentPk(), added);
    EXPECT_EQ(dialog->printerConfTable->model->rowCount(), 0);
    EXPECT_EQ(dialog->quickProfileTable->model->rowCount(), 0);  // not the profiles of bundle 1

    printers->selectRecord(1);
    dialog->printerConfTable->selectRecord(1);
    ASSERT_EQ(dialog->quickProfileTable->model->rowCount(), 1);
    {
        ModalAnswerer answerer({QMessageBox::Yes});
        LogCapture quiet;
        chooseInMenu(printers, "Delete Entry");
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_TRUE(answerer.boxes[0].text.startsWith("Really delete?")) << answerer.boxes[0].text.toStdString();
    }
    EXPECT_EQ(scalar(store.db(), "SELECT COUNT(*) FROM printercore WHERE PK = 1").toInt(), 0);
    EXPECT_EQ(dialog->printerConfTable->model->rowCount(), 0);
    EXPECT_EQ(dialog->quickProfileTable->model->rowCount(), 0);
    EXPECT_EQ(dialog->printerConfTable->getCurrentPk(), quint64(-1));

    const std::map<QString, int> before = tableCounts(store.db());
    const std::vector<ModalAnswerer::Box> boxes = clickSave({}, "Orphan");
    EXPECT_EQ(texts(boxes), std::vector<QString>({QString("Save Profile|") + kNoBundle}));
    EXPECT_EQ(tableCounts(store.db()), before);
    EXPECT_EQ(scalar(store.db(), "SELECT COUNT(*) FROM quickslicerprofile WHERE FK_PRINTERCONF NOT IN "
                                 "(SELECT PK FROM printerconf)")
                  .toInt(),
              0);
}

// Stored values no slice can use are said at load, with their page and field, instead of
// "Profile loaded, ready to slice"; the page is brought forward.
TEST_F(QuickProfileWritesTest, ALoadOfNonFiniteValuesNamesTheirPageAndField)
{
    struct Case {
        const char* column;   // of coolingconf
        const char* stored;   // SQL literal
        const char* field;    // the form's line edit
        const char* shown;    // its text after the load
    };
    const Case cases[] = {
        {"thresholdSpeedLayerTime", "1e999", "CoolingThresholdSpeedLayerTime", "inf"},
        {"thresholdFanLayerTime", "-1e999", "CoolingThresholdFanLayerTime", "-inf"},
        // SQLite keeps no NaN as a number: a text the driver reads as one
        {"fwdMaxSpeedRatio", "'nan'", "CoolingFwdMaxSpeedRatio", "nan"},
        {"bwdMaxSpeedRatio", "'inf'", "CoolingBwdMaxSpeedRatio", "inf"},
        // a text that is no number is no 0 either
        {"fwdMaxSpeedRatio", "'abc'", "CoolingFwdMaxSpeedRatio", "nan"},
    };
    Ui_quickSlice* ui = dialog->globalEntry.ui;
    const qulonglong key = stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        ASSERT_TRUE(exec(store.db(), QString("UPDATE coolingconf SET %1 = %2").arg(c.column, c.stored)));
        ui->tabWidget->setCurrentIndex(0);
        dialog->quickProfileTable->selectRecord(qlonglong(key));
        ModalAnswerer answerer({QMessageBox::Yes});
        {
            LogCapture quiet;
            ui->LoadProfile->click();
        }
        auto* field = ui->tabWidget->findChild<QLineEdit*>(c.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), c.shown);
        ASSERT_EQ(answerer.boxes.size(), 2u);
        EXPECT_EQ(answerer.boxes[0].text, "Are you sure you want to load this profile ?");
        const ModalAnswerer::Box& said = answerer.boxes[1];
        EXPECT_EQ(said.title, "Load Profile");
        EXPECT_EQ(said.icon, QMessageBox::Warning);
        EXPECT_TRUE(said.text.startsWith("The profile holds values that cannot be sliced:\n")) << said.text.toStdString();
        // the page, then the field's own label, then what it shows
        const QString page = ui->tabWidget->tabText(ui->tabWidget->currentIndex()).remove('&');
        EXPECT_TRUE(page.contains("Cooling")) << page.toStdString();
        EXPECT_TRUE(said.text.contains(page + ", ")) << said.text.toStdString();
        EXPECT_TRUE(said.text.contains(QString(": ") + c.shown + "\n")) << said.text.toStdString();
        EXPECT_FALSE(said.text.contains("::")) << said.text.toStdString();
        EXPECT_FALSE(said.text.contains(c.field)) << "a label, not the object name";
        EXPECT_TRUE(field->isVisibleTo(ui->tabWidget));
        ASSERT_TRUE(exec(store.db(), QString("UPDATE coolingconf SET %1 = 1").arg(c.column)));
    }
    // every value finite again: the usual word
    dialog->quickProfileTable->selectRecord(qlonglong(key));
    ModalAnswerer answerer({QMessageBox::Yes});
    {
        LogCapture quiet;
        ui->LoadProfile->click();
    }
    EXPECT_EQ(texts(answerer.boxes), std::vector<QString>({"Load Profile|Are you sure you want to load this profile ?",
                                                           "Load Profile|Profile loaded, ready to slice"}));
}

// The default choice of a new window is only read: another program holding the file does not
// keep it from being selected.
TEST_F(QuickProfileWritesTest, TheStoredDefaultIsSelectedWhileAnotherProgramWrites)
{
    const qulonglong key = stored();
    ASSERT_TRUE(exec(store.db(), QString("INSERT INTO defaultprofile(name, tablename, FK_tablename) VALUES "
                                         "('QuickSlice_DefaultPrinter', 'PrinterTable', 1), "
                                         "('QuickSlice_DefaultPrinter', 'PrinterConfTable', 1), "
                                         "('QuickSlice_DefaultPrinter', 'QuickProfileTable', %1)")
                                     .arg(key)));
    OtherConnectionLock other(store.path, "BEGIN IMMEDIATE");
    ASSERT_TRUE(other.held());
    auto fresh = std::make_unique<QuickSliceDialog>(nullptr, Qt::WindowFlags());
    fresh->db = store.db();
    fresh->createWindow(nullptr);
    fresh->createDialogs();
    ModalAnswerer answerer;
    {
        LogCapture quiet;
        fresh->SetCore(false);
    }
    EXPECT_EQ(fresh->quickProfileTable->getCurrentPk(), key);
    fresh->setModified(false);
}

class DetailedProfileWritesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureGuiApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(store.ok) << store.error.toStdString();
        ASSERT_TRUE(exec(store.db(), "INSERT INTO printercore(PK, Brand, Name) VALUES (1, 'Acme', 'P1')"));
        ASSERT_TRUE(exec(store.db(), "INSERT INTO printerconf(PK, Name, Description, FK_printercore) "
                                     "VALUES (1, 'Bundle', '', 1)"));
        owner = std::make_unique<QWidget>();
        dialog = std::make_unique<SliceDialog>();
        dialog->database = store.db();
        dialog->createWindow(owner.get());
        dialog->createDialogs();
        dialog->setCore(true);
        dialog->printerTable->selectRecord(1);
        dialog->printerConfTable->selectRecord(1);
        detailedranges::giveRanges(*dialog, detailedranges::kThreeRanges);
    }
    void TearDown() override
    {
        if (dialog != nullptr)
            dialog->setModified(false);
    }
    std::vector<ModalAnswerer::Box> clickSave(std::vector<QMessageBox::StandardButton> answers, const char* name)
    {
        ModalAnswerer answerer(std::move(answers));
        answerName(answerer, name);
        LogCapture quiet;
        dialog->setModified(true);
        dialog->form.ui.SaveProfile->click();
        return answerer.boxes;
    }

    storetest::TestDatabase store{"detailed-profile-writes"};
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<SliceDialog> dialog;
};

// No bundle chosen (a new printer has none): one box, no name asked, nothing written.
TEST_F(DetailedProfileWritesTest, ASaveWithoutItsBundleWritesNothing)
{
    ASSERT_TRUE(exec(store.db(), "INSERT INTO printercore(PK, Brand, Name) VALUES (2, 'Acme', 'New')"));
    dialog->printerTable->model->select();
    dialog->printerTable->selectRecord(2);
    ASSERT_EQ(dialog->printerConfTable->getCurrentPk(), quint64(-1));
    const std::map<QString, int> before = tableCounts(store.db());
    bool asked = false;
    ModalAnswerer answerer;
    answerer.otherModal = [&](QWidget* modal) {
        asked = asked || qobject_cast<QInputDialog*>(modal) != nullptr;
        return false;
    };
    {
        LogCapture quiet;
        dialog->setModified(true);
        dialog->form.ui.SaveProfile->click();
    }
    EXPECT_EQ(texts(answerer.boxes), std::vector<QString>({QString("Save Profile|") + kNoBundle}));
    EXPECT_FALSE(asked);
    EXPECT_EQ(tableCounts(store.db()), before);
    EXPECT_EQ(scalar(store.db(), "SELECT COUNT(*) FROM detailedslicerprofile WHERE FK_printerconf = -1").toInt(), 0);
    EXPECT_TRUE(dialog->form.modified);
}

TEST_F(DetailedProfileWritesTest, ASaveUnderAnotherProgramsLockWritesNothingAndSaysWhy)
{
    for (const char* lock : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
        SCOPED_TRACE(lock);
        const std::map<QString, int> before = tableCounts(store.db());
        std::vector<ModalAnswerer::Box> boxes;
        {
            OtherConnectionLock other(store.path, lock);
            ASSERT_TRUE(other.held());
            boxes = clickSave({}, "Locked");
        }
        EXPECT_EQ(texts(boxes), std::vector<QString>({QString("Save Profile|") + kLocked}));
        EXPECT_EQ(tableCounts(store.db()), before);
        EXPECT_TRUE(dialog->form.modified);
    }
    const std::vector<ModalAnswerer::Box> boxes = clickSave({}, "Free");
    EXPECT_TRUE(boxes.empty());  // success goes to the status bar
    EXPECT_EQ(scalar(store.db(), "SELECT COUNT(*) FROM detailedslicerprofile WHERE Name = 'Free'").toInt(), 1);
}

// The detailed load says which range, page and field hold a value no slice can use.
TEST_F(DetailedProfileWritesTest, ALoadOfANonFiniteValueNamesItsRangePageAndField)
{
    ASSERT_TRUE(clickSave({}, "Stored").empty());
    const qlonglong key = scalar(store.db(), "SELECT PK FROM detailedslicerprofile WHERE Name = 'Stored'").toLongLong();
    ASSERT_GT(key, 0);
    // the cooling of the second range only
    ASSERT_TRUE(exec(store.db(), QString("UPDATE coolingconf SET thresholdFanLayerTime = 1e999 WHERE PK = (SELECT "
                                         "FK_coolingconf FROM slicerconf WHERE PK = (SELECT FK_slicer FROM "
                                         "mapdetailedslicertoslicer WHERE FK_detailedslicerprofile = %1 ORDER BY "
                                         "FK_slicer LIMIT 1 OFFSET 1))")
                                     .arg(key)));
    dialog->detailedProfileTable->updateModel();
    dialog->detailedProfileTable->selectRecord(key);
    ModalAnswerer answerer({QMessageBox::Yes, QMessageBox::No});
    {
        LogCapture quiet;
        dialog->form.ui.LoadProfile->click();
    }
    ASSERT_FALSE(answerer.boxes.empty());
    const ModalAnswerer::Box& said = answerer.boxes.back();
    EXPECT_EQ(said.title, "Load Profile");
    EXPECT_EQ(said.icon, QMessageBox::Warning);
    EXPECT_TRUE(said.text.startsWith("The profile holds values that cannot be sliced:\nRange 2")) << said.text.toStdString();
    EXPECT_TRUE(said.text.contains("Cooling")) << said.text.toStdString();
    EXPECT_TRUE(said.text.contains(": inf\n")) << said.text.toStdString();
    EXPECT_FALSE(said.text.contains("Range 1")) << said.text.toStdString();
    for (const ModalAnswerer::Box& b : answerer.boxes)
        EXPECT_NE(b.text, "Profile loaded, ready to slice");
}

}  // namespace
