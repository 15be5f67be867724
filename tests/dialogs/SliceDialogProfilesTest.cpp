// Detailed profiles through the dialog: every layer range saved and loaded under one checksum.
#include <gtest/gtest.h>

#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QCryptographicHash>
#include <QInputDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogs/InfillDialog.h"
#include "dialogs/SliceDialog.h"
#include "store/DAODetailedSlicer.h"
#include "support/LogCapture.h"
#include "tests/dialogs/DetailedRanges.h"
#include "tests/dialogs/InfillRecordValues.h"
#include "support/GuiTestEnv.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tests/store/StoreFixtures.h"
#include "ui_slice.h"

namespace slicedialogprofilestest {

using storetest::exec;
using storetest::scalar;

// The running digests an operation printed, label by label in the order printed.
std::map<QString, std::vector<std::string>> digests(const std::string& output,
                                                    const QString& operation) {
    // Keyed by the printed label. A step printed once per range leaves one digest per range, and
    // index r is its r-th printing.
    std::map<QString, std::vector<std::string>> found;
    // The operation must start a line and be followed at once by " SHA1 ", so asking for
    // SaveProfile_Insert does not pick up the lines of SaveProfile_InsertRange. A line such as
    // "SaveProfile_InsertRange SHA1 Adv Infill = " plus 40 hex digits gives the label "Adv
    // Infill".
    const QRegularExpression line("(?:^|\\n)" + QRegularExpression::escape(operation) +
                                  " SHA1 ([A-Za-z ]+?) = ([0-9a-f]{40})");
    auto it = line.globalMatch(QString::fromStdString(output));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // A label gets its key at its first match and one that was not printed has none, so
        // callers check count() before at(), which throws on a missing key.
        found[m.captured(1)].push_back(m.captured(2).toStdString());
    }
    return found;
}

using detailedranges::giveRanges;
using detailedranges::kThreeRanges;
using detailedranges::Range;

// Members are destroyed in reverse order, so the dialog goes before the widget its window was
// created in. Move assignment runs the other way, owner first, so assign to an empty Made, as the
// tests do.
struct Made {
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<SliceDialog> dialog;
};

// Each test gets its own store and one dialog with the three ranges of kThreeRanges. Tests that
// load usually do so in a second dialog on the same store, so that what it shows must have come
// out of the database.
class SliceDialogProfilesTest : public testing::Test {
protected:
    // Qt widgets need the application object before the first of them is constructed. This runs
    // once, ahead of the suite's first test.
    static void SetUpTestSuite() { ensureGuiApp(); }
    void SetUp() override {
        ASSERT_TRUE(store.ok) << store.error.toStdString();
        // Both rows must be there before make(), which selects record 1 in the printer table and
        // in the printer configuration table. The configuration points at this core through
        // FK_printercore.
        ASSERT_TRUE(
            exec(store.db(), "INSERT INTO printercore(PK, Brand, Name) VALUES (1, 'Acme', 'P1')"));
        ASSERT_TRUE(exec(store.db(),
                         "INSERT INTO printerconf(PK, Name, Description, FK_printercore) "
                         "VALUES (1, 'Bundle', '', 1)"));
        made = make();
        dialog = made.dialog.get();
        // The first dialog alone gets the three ranges. A dialog fresh from make() starts with a
        // single range of its own.
        giveRanges(*dialog, kThreeRanges);
    }
    void TearDown() override {
        // The null test covers a test that made no second dialog, and a SetUp stopped by a failed
        // ASSERT, after which gtest still calls TearDown. A dialog held in a local variable is not
        // reached from here, so its test must clear the flag itself.
        for (Made* m : {&made, &other})
            if (m->dialog != nullptr) m->dialog->setModified(false);
    }

    // Every dialog made here works on the same database object, so a load in one sees what another
    // has saved.
    Made make() {
        Made m;
        m.owner = std::make_unique<QWidget>();
        m.dialog = std::make_unique<SliceDialog>();
        m.dialog->database = store.db();
        m.dialog->createWindow(m.owner.get());
        m.dialog->createDialogs();
        m.dialog->setCore(true);
        m.dialog->printerTable->selectRecord(1);
        m.dialog->printerConfTable->selectRecord(1);
        return m;
    }

    // SaveProfile_Insert in a committed transaction, as export and projects call it.
    qulonglong save(SliceDialog& d, const QString& name = "Profile", QString* digest = nullptr,
                    std::string* output = nullptr) {
        LogCapture capture;
        // The hash starts empty for every save and is fed by the insert. Its result, read after
        // the commit, is what the tests compare with the sha1 column.
        QCryptographicHash hash(QCryptographicHash::Sha1);
        DAODetailedProfileData record;
        record.Name = name;
        record.Description = "text";
        qulonglong key = 0;
        store.db()->transaction();
        // Zero means success. EXPECT is used because gtest's ASSERT macros return without a value
        // and do not compile in a function that returns one. After a failure the commit still runs
        // and the caller gets whatever the key holds by then.
        EXPECT_EQ(d.SaveProfile_Insert(*store.db(), record, 1, key, hash), 0);
        store.db()->commit();
        // Lower-case hex of 40 characters, the form of both the stored column and the printed
        // digests, so the three compare as plain strings.
        if (digest != nullptr) *digest = QString::fromLatin1(hash.result().toHex());
        if (output != nullptr) *output = capture.text();
        return key;
    }
    // LoadProfile as the export and the project dialogs call it; the boxes it showed.
    std::vector<ModalAnswerer::Box> load(SliceDialog& d, qulonglong key,
                                         std::vector<QMessageBox::StandardButton> answers = {},
                                         std::string* output = nullptr, int* result = nullptr) {
        // The answerer must live through the LoadProfile call, as it answers the boxes opened
        // there. Its record of them is returned, so a caller that expects a silent load just tests
        // for an empty list.
        ModalAnswerer answerer(answers);
        LogCapture capture;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        const int r = d.LoadProfile(*store.db(), key, hash);
        // A caller that passes `result` takes over the check of the return code. For all others a
        // code other than 0 fails the test here.
        if (result != nullptr)
            *result = r;
        else
            EXPECT_EQ(r, 0);
        if (output != nullptr) *output = capture.text();
        return answerer.boxes;
    }
    static bool asksChecksum(const std::vector<ModalAnswerer::Box>& boxes) {
        // The count is part of the test: a second question or a further message beside the right
        // one makes this false.
        return boxes.size() == 1 && boxes[0].title == "Checksum change" &&
               boxes[0].text == "The checksum of the profile changed, do you want to update it ?";
    }
    QString storedSha1(qulonglong key) {
        return scalar(store.db(),
                      "SELECT sha1 FROM detailedslicerprofile WHERE PK = " + QString::number(key))
            .toString();
    }
    // Table and condition are pasted into the statement unquoted, so text values in `where` must
    // bring their own SQL quotes. An empty condition counts the whole table.
    int rows(const QString& table, const QString& where = QString()) {
        return scalar(store.db(),
                      "SELECT COUNT(*) FROM " + table + (where.isEmpty() ? "" : " WHERE " + where))
            .toInt();
    }
    // Row counts of every table of the file.
    std::map<QString, int> allCounts() {
        std::map<QString, int> counts;
        QSqlQuery tables(*store.db());
        // SQLite's own tables are left out. Two of these maps compare equal when every table has
        // as many rows as before, but a value changed inside a row goes unseen, so tests that care
        // about one check it separately.
        tables.exec(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        while (tables.next()) counts[tables.value(0).toString()] = rows(tables.value(0).toString());
        return counts;
    }
    // The save slot with its name prompt answered by `name` (null: cancelled).
    std::vector<ModalAnswerer::Box> runSave(SliceDialog& d,
                                            std::vector<QMessageBox::StandardButton> answers,
                                            const char* name,
                                            std::vector<QString>* prompts = nullptr) {
        ModalAnswerer answerer(answers);
        // The lambda captures the parameters by reference, which holds because the answerer ends
        // with this call.
        answerer.otherModal = [&](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            // False tells that this modal was not handled here. Only the name prompt, a
            // QInputDialog, is dealt with in this lambda.
            if (input == nullptr) return false;
            // Stored as "title|label", for example "Please set the name of the Profile|Name".
            if (prompts != nullptr)
                prompts->push_back(input->windowTitle() + "|" + input->labelText());
            // Null and "" take different paths: null rejects the prompt, while "" accepts it with
            // an empty name.
            if (name == nullptr) {
                input->reject();
            } else {
                input->setTextValue(name);
                input->accept();
            }
            return true;
        };
        LogCapture quiet;
        // Set before the slot runs, so that a false checkCurrentModified() afterwards is the work
        // of the save and not the state it started from.
        d.setModified(true);
        d.SliceSaveProfile();
        return answerer.boxes;
    }
    void select(SliceDialog& d, qulonglong key) {
        // Tests write profiles past this table's model, so the model is read again first;
        // otherwise the new key might not be among its rows.
        d.detailedProfileTable->updateModel();
        d.detailedProfileTable->selectRecord(qlonglong(key));
    }

    // Declared before the dialogs and so destroyed after them, since they keep a pointer to its
    // database.
    storetest::TestDatabase store{"detailed-profiles"};
    Made made;
    // Empty until a test assigns make() to it.
    Made other;
    // A plain alias of made.dialog that owns nothing. It is valid from the end of SetUp until
    // `made` is destroyed.
    SliceDialog* dialog = nullptr;
};

// The hash runs on from section to section, so equal digests at a point mean that save and load
// fed the same bytes in the same order up to there. When they part, the first label that differs
// names the section to look at.
TEST_F(SliceDialogProfilesTest, SaveThenLoadAgreesAtEveryPointAndBringsEveryRangeBack) {
    QString saved;
    std::string saveOutput;
    const qulonglong key = save(*dialog, "Profile", &saved, &saveOutput);
    EXPECT_EQ(storedSha1(key), saved);
    // One slicerconf row and one link per range, but below a single default extruder row for the
    // whole profile.
    EXPECT_EQ(rows("slicerconf"), 3);
    EXPECT_EQ(
        rows("mapdetailedslicertoslicer", "FK_detailedslicerprofile = " + QString::number(key)), 3);
    EXPECT_EQ(rows("mapdefaultextruder"), 1);

    other = make();
    std::string loadOutput;
    // The checksum worked out while loading equals the stored one, so nothing is asked.
    EXPECT_TRUE(load(*other.dialog, key, {}, &loadOutput).empty());  // no question

    const auto onSave = digests(saveOutput, "SaveProfile_InsertRange");
    const auto onLoad = digests(loadOutput, "LoadProfile_MapDetailedSlice");
    // Pairs of save label and load label. They differ in one place: the save prints "Adv Infill"
    // where the load prints "Infill".
    const std::vector<std::pair<QString, QString>> points = {
        {"Polygon", "Polygon"},      {"Inset", "Inset"},
        {"Adv Infill", "Infill"},    {"TravelComputation", "TravelComputation"},
        {"GCode", "GCode"},          {"Cooling", "Cooling"},
        {"SlicerConf", "SlicerConf"}};
    for (const auto& [s, l] : points) {
        SCOPED_TRACE(s.toStdString());
        ASSERT_EQ(onSave.count(s), 1u);
        ASSERT_EQ(onLoad.count(l), 1u);
        // One digest for each of the three ranges. Comparing the whole lists also checks that the
        // ranges are read in the order they were written.
        EXPECT_EQ(onSave.at(s).size(), 3u);
        EXPECT_EQ(onSave.at(s), onLoad.at(l));
    }
    // The optional sections have no fixed number of digests here. The two lists only have to
    // agree, in length as well as in content.
    const auto optionalSave = digests(saveOutput, "SaveProfile_InsertOptional");
    const auto optionalLoad = digests(loadOutput, "LoadProfile_Optional");
    for (const char* section : {"Skirt", "Brim", "Raft", "Support"}) {
        SCOPED_TRACE(section);
        ASSERT_EQ(optionalSave.count(section), 1u);
        EXPECT_EQ(optionalSave.at(section), optionalLoad.at(section));
    }
    const auto endSave = digests(saveOutput, "SaveProfile_Insert");
    const auto endLoad = digests(loadOutput, "LoadProfile");
    ASSERT_EQ(endSave.count("Dft Extruder"), 1u);
    ASSERT_EQ(endLoad.count("Dft Extruder"), 1u);
    // The default extruder is the last thing fed on both sides: the running digest printed there
    // is already the final checksum.
    EXPECT_EQ(endSave.at("Dft Extruder")[0], saved.toStdString());
    EXPECT_EQ(endLoad.at("Dft Extruder")[0], saved.toStdString());

    // the ranges come back in their rows, each with its own sections
    SliceDialog& d = *other.dialog;
    QTableWidget* table = d.form.ui.layerWidget;
    ASSERT_EQ(table->rowCount(), 3);
    ASSERT_EQ(d.globalEntry.rangeForms.size(), 3u);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const Range& g = kThreeRanges[size_t(r)];
        // Columns are 0 height, 1 from, 2 to and 4 name. Column 3 holds the layer count, which is
        // worked out and not part of the given range.
        EXPECT_EQ(table->item(r, 0)->text(), g.height);
        EXPECT_EQ(table->item(r, 1)->text(), g.from);
        EXPECT_EQ(table->item(r, 2)->text(), g.to);
        EXPECT_EQ(table->item(r, 4)->text(), g.name);
        const Ui_slice* f = d.globalEntry.rangeForms[size_t(r)];
        EXPECT_EQ(f->Skirt->isChecked(), g.skirt);
        EXPECT_EQ(f->Brim->isChecked(), g.brim);
        EXPECT_EQ(f->Raft->isChecked(), g.raft);
        // These settings grow with the row so that swapped ranges would show: cleanDistance is
        // 0.01, 0.02, 0.03, miterLimit 2, 3, 4, the top layers 3, 4, 5. They have to stay in step
        // with what giveRanges() enters.
        EXPECT_DOUBLE_EQ(d.globalEntry.polygonConfs[size_t(r)].cleanDistance, 0.01 * (r + 1));
        EXPECT_DOUBLE_EQ(d.globalEntry.insetConfs[size_t(r)].miterLimit, 2 + r);
        EXPECT_EQ(f->TopLayers->text(), QString::number(3 + r));
        EXPECT_EQ(f->CoolingThresholdSpeedLayerTime->text(), QString::number(5 + r));
        EXPECT_EQ(f->overhangsAngle->text().toDouble(), 40 + r);
    }
}

// The slot's load: the question, the state it leaves, the rebuilt ranges.
TEST_F(SliceDialogProfilesTest, TheLoadSlotAsksReadsAndRecordsTheProfile) {
    QString saved;
    const qulonglong key = save(*dialog, "Profile", &saved);
    other = make();
    SliceDialog& d = *other.dialog;
    // One range against the three stored ones, so the row count alone tells whether the profile
    // was loaded.
    giveRanges(d, {{"0.2", "0", "1", "own", false, false, false}});
    // Selected while the profile table still has its name, because select() refreshes the model
    // first.
    select(d, key);
    {
        // No only passes the table's ranges through the form: nothing is read
        ASSERT_TRUE(exec(store.db(), "ALTER TABLE detailedslicerprofile RENAME TO hidden"));
        ModalAnswerer answerer({QMessageBox::No});
        LogCapture quiet;
        d.SliceLoadProfile();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(
            answerer.boxes[0].text,
            "Are you sure to load the selected profile, it will overwrite the current profile ?");
        EXPECT_FALSE(d.currentPkValid);
        EXPECT_EQ(d.form.ui.layerWidget->rowCount(), 1);
        // The name must be back before the next block, which does read the profile.
        ASSERT_TRUE(exec(store.db(), "ALTER TABLE hidden RENAME TO detailedslicerprofile"));
    }
    {
        ModalAnswerer answerer({QMessageBox::Yes});
        LogCapture quiet;
        // The dialog counts as modified before the load, so the false checkCurrentModified() below
        // shows that the load cleared it.
        d.setModified(true);
        d.SliceLoadProfile();
        std::vector<QString> texts;
        for (const auto& b : answerer.boxes) texts.push_back(b.title + "|" + b.text);
        EXPECT_EQ(texts, (std::vector<QString>{"Load Profile|Are you sure to load the selected "
                                               "profile, it will overwrite the current "
                                               "profile ?",
                                               "Load Profile|Profile loaded, ready to slice"}));
        EXPECT_TRUE(d.currentPkValid);
        EXPECT_EQ(d.currentPk, key);
        // The dialog remembers the checksum it loaded, here the same one the save produced.
        EXPECT_EQ(d.loadedProfileSha1, saved);
        EXPECT_FALSE(d.checkCurrentModified());
        EXPECT_EQ(d.form.ui.layerWidget->rowCount(), 3);
        for (size_t r = 0; r < 3; ++r) {
            // Each range also notes for itself that it came from a stored profile, and from which
            // key.
            EXPECT_TRUE(d.globalEntry.profileLoaded[r]);
            EXPECT_EQ(d.globalEntry.profilePk[r], key);
            // the bounds pass through the rows
            EXPECT_EQ(d.globalEntry.slicerConfs[r].sliceInc,
                      QString(kThreeRanges[r].height).toDouble());
        }
    }
    {
        // no row selected: nothing to load, the loaded profile stays. The first opening (forced)
        // says nothing; a Load asks for a choice in one box
        d.detailedProfileTable->clearSelection();
        // Both turns start from the profile loaded above and must leave its key and its three rows
        // alone. The forced turn has to stay silent although two answers are ready for it.
        for (bool forced : {true, false}) {
            SCOPED_TRACE(forced ? "forced" : "asked");
            ModalAnswerer answerer({QMessageBox::Yes, QMessageBox::Ok});
            LogCapture quiet;
            d.SliceLoadProfile(forced);
            std::vector<QString> texts;
            for (const auto& b : answerer.boxes) texts.push_back(b.title + "|" + b.text);
            if (forced)
                EXPECT_TRUE(texts.empty());
            else
                EXPECT_EQ(texts, (std::vector<QString>{"Load Profile|Are you sure to load the selected "
                                                       "profile, it will overwrite the current "
                                                       "profile ?",
                                                       "Load Profile|Please select a profile to load"}));
            EXPECT_TRUE(d.currentPkValid);
            EXPECT_EQ(d.currentPk, key);
            EXPECT_EQ(d.form.ui.layerWidget->rowCount(), 3);
        }
    }
}

// One fed column changed behind the program's back, section by section.
TEST_F(SliceDialogProfilesTest, AChangedStoredValueAsksAndYesStoresTheNewChecksum) {
    // `asks` tells whether the changed column takes part in the checksum. The profile's name and
    // description do not, its G-code prefix and a range's name do.
    struct Case {
        const char* section;
        const char* statement;
        bool asks;
    };
    // Most statements have no WHERE and so change the rows of earlier turns too. That does no
    // harm, as each turn saves and loads a new profile.
    const Case cases[] = {
        {"polygon", "UPDATE polygonConf SET cleanDistance = cleanDistance + 1", true},
        {"inset", "UPDATE insetconf SET miterLimit = miterLimit + 1", true},
        {"infill base", "UPDATE infillbaseconf SET overlap = overlap + 1", true},
        {"skin", "UPDATE skinconf SET upCount = upCount + 1", true},
        {"travel", "UPDATE travelconf SET bucketSize = bucketSize + 1", true},
        {"G-code", "UPDATE gcodeconf SET platerTemperature = platerTemperature + 1", true},
        {"extruder", "UPDATE gcodeextruderconf SET flow = flow + 1", true},
        {"cooling", "UPDATE coolingconf SET thresholdSpeedLayerTime = thresholdSpeedLayerTime + 1",
         true},
        {"skirt", "UPDATE skirtconf SET distance = distance + 1", true},
        {"brim", "UPDATE brimconf SET distance = distance + 1", true},
        {"raft", "UPDATE raftconf SET distance = distance + 1", true},
        {"support", "UPDATE supportconf SET OverhangAngle = OverhangAngle + 1", true},
        {"range renamed", "UPDATE slicerconf SET Name = 'renamed' WHERE Name = 'second'", true},
        {"printer mode", "UPDATE printermodeconf SET clearance = clearance + 1", true},
        {"profile prefix", "UPDATE detailedslicerprofile SET gcodePrefix = 'G28'", true},
        {"profile name", "UPDATE detailedslicerprofile SET Name = 'Other'", false},
        {"profile description", "UPDATE detailedslicerprofile SET Description = 'other'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        const qulonglong key = save(*dialog);
        QSqlQuery change(*store.db());
        ASSERT_TRUE(change.exec(c.statement)) << change.lastError().text().toStdString();
        // An UPDATE that matches no row also succeeds. Without this check a mistyped condition
        // would leave the data as it was.
        ASSERT_GT(change.numRowsAffected(), 0);
        // The statement went past the dialog, so the stored checksum is still the one of the save.
        // It is the mark against which No must change nothing and Yes must change something.
        const QString before = storedSha1(key);
        if (!c.asks) {
            EXPECT_TRUE(load(*dialog, key).empty());
            continue;
        }
        EXPECT_TRUE(asksChecksum(load(*dialog, key, {QMessageBox::No})));
        EXPECT_TRUE(asksChecksum(load(*dialog, key, {QMessageBox::No})));  // No keeps asking
        EXPECT_EQ(storedSha1(key), before);
        EXPECT_TRUE(asksChecksum(load(*dialog, key, {QMessageBox::Yes})));
        EXPECT_NE(storedSha1(key), before);
        EXPECT_TRUE(load(*dialog, key).empty());  // the next load is silent
        // The loads above have put the altered values into the dialog. The ranges are set anew so
        // that the next turn does not save them along.
        giveRanges(*dialog, kThreeRanges);
    }
}

// Links are rewritten in reverse, so the load can only give a, b, c by following the keys of the
// slicerconf rows and not the order in which they were linked.
TEST_F(SliceDialogProfilesTest, RangesComeBackInKeyOrderWithSixDigitsAndTheirLayerCounts) {
    giveRanges(*dialog, {{"0.3", "0", "1", "a", false, false, false},
                         {"0.2", "0", "5", "b", false, false, false},
                         {"0.2", "5", "6", "c", false, false, false}});
    const qulonglong key = save(*dialog);
    // the links inserted in the other order
    QSqlQuery q(*store.db());
    // In link order, which is the order of the save: slicers[0] is range "a" and slicers[2] is
    // range "c".
    ASSERT_TRUE(q.exec("SELECT FK_slicer FROM mapdetailedslicertoslicer ORDER BY PK"));
    std::vector<qlonglong> slicers;
    while (q.next()) slicers.push_back(q.value(0).toLongLong());
    ASSERT_EQ(slicers.size(), 3u);
    ASSERT_TRUE(exec(store.db(), "DELETE FROM mapdetailedslicertoslicer"));
    // The new links get their keys in the order c, b, a.
    for (auto it = slicers.rbegin(); it != slicers.rend(); ++it)
        ASSERT_TRUE(exec(store.db(),
                         QString("INSERT INTO mapdetailedslicertoslicer(FK_detailedslicerprofile, "
                                 "FK_slicer) VALUES (%1, %2)")
                             .arg(key)
                             .arg(*it)));
    // eight digits stored: six come back
    ASSERT_TRUE(
        exec(store.db(),
             QString("UPDATE slicerconf SET sliceTo = 6.12345678 WHERE PK = %1").arg(slicers[2])));
    other = make();
    // The changed upper bound no longer fits the stored checksum, hence the question. No declines
    // just the new checksum; the ranges are loaded all the same.
    EXPECT_TRUE(asksChecksum(load(*other.dialog, key, {QMessageBox::No})));
    QTableWidget* table = other.dialog->form.ui.layerWidget;
    ASSERT_EQ(table->rowCount(), 3);
    // The fourth column is the span divided by the height, rounded up: 1 / 0.3 = 3.3 gives 4, 5 /
    // 0.2 gives 25. The last range was 5 layers when it ended at 6; now 1.12346 / 0.2 = 5.6 gives
    // 6.
    const char* const expected[3][5] = {{"0.3", "0", "1", "4", "a"},
                                        {"0.2", "0", "5", "25", "b"},
                                        {"0.2", "5", "6.12346", "6", "c"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(table->item(r, c)->text(), expected[r][c]) << r << "," << c;
}

TEST_F(SliceDialogProfilesTest, SaveEdgeCases) {
    // no ranges: the record, its mode and its checksum only
    giveRanges(*dialog, {});
    QString empty;
    const qulonglong key = save(*dialog, "Empty", &empty);
    EXPECT_EQ(rows("detailedslicerprofile"), 1);
    // Whole tables can be counted here because this is the first save into the test's store. It
    // must stay ahead of the other saves in this test.
    EXPECT_EQ(rows("detailedslicerprintermodeconf"), 1);
    EXPECT_EQ(rows("printermodeconf"), 1);
    EXPECT_EQ(rows("slicerconf"), 0);
    EXPECT_EQ(rows("mapdetailedslicertoslicer"), 0);
    EXPECT_EQ(rows("mapdefaultextruder"), 0);
    EXPECT_EQ(storedSha1(key), empty);

    // merged surfaces: two bases a range; separate: three
    giveRanges(*dialog, {{"0.2", "0", "1", "m", false, false, false}});
    for (bool merged : {true, false}) {
        SCOPED_TRACE(merged);
        dialog->globalEntry.rangeForms[0]->MergeTopAndBottomSurfaces->setChecked(merged);
        // Counted before and after, because the rows of the first turn still match the pattern in
        // the second.
        const int before = rows("infillbaseconf", "Name LIKE 'DetailedSlicer%'");
        save(*dialog);
        EXPECT_EQ(rows("infillbaseconf", "Name LIKE 'DetailedSlicer%'") - before, merged ? 2 : 3);
        // An exact name, unlike the pattern above. Each turn looks for the row that only its own
        // mode writes, TopBottom when merged and Bottom when separate, so one row is expected both
        // times.
        EXPECT_EQ(rows("infillbaseconf", merged ? "Name = 'DetailedSlicer_TopBottom'"
                                                : "Name = 'DetailedSlicer_Bottom'"),
                  1);
    }

    // a range never stored from the form gets the default print order and loads back
    other = make();
    other.dialog->form.ui.layerWidget->setItem(0, 3, new QTableWidgetItem("10000"));
    // Makes sure of the case under test: with an empty travel list in the form, the save has no
    // order to take from there.
    ASSERT_EQ(other.dialog->globalEntry.rangeForms[0]->SchedulingTravel->topLevelItemCount(), 0);
    const qulonglong fresh = save(*other.dialog, "Fresh");
    EXPECT_GT(rows("travelorderconf"), 0);
    // Starts at a value that is not success, so a result that was never written cannot pass for 0.
    int result = -1;
    EXPECT_TRUE(load(*other.dialog, fresh, {}, nullptr, &result).empty());
    EXPECT_EQ(result, 0);

    // equal settings under two names: one checksum
    giveRanges(*dialog, kThreeRanges);
    QString a, b;
    save(*dialog, "A", &a);
    save(*dialog, "B", &b);
    // The name is not fed to the hash, in line with the "profile name" case that loads without a
    // question.
    EXPECT_EQ(a, b);
}

TEST_F(SliceDialogProfilesTest, TheSaveSlotAsksOverwritesAndNames) {
    const qulonglong first = save(*dialog, "Kept", nullptr);
    // save() writes "text" as the description. A different one here lets the overwrite below prove
    // that it keeps the record's own text.
    ASSERT_TRUE(exec(
        store.db(),
        QString("UPDATE detailedslicerprofile SET Description = 'desc' WHERE PK = %1").arg(first)));
    const int profiles = rows("detailedslicerprofile");
    std::vector<QString> prompts;

    // Cancel writes nothing
    select(*dialog, first);
    // "never" would turn up as a profile name if the prompt were shown. Cancel has to end the save
    // before that.
    auto boxes = runSave(*dialog, {QMessageBox::Cancel}, "never", &prompts);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Do you want to overwrite the selected profile ?");
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(rows("detailedslicerprofile"), profiles);

    // an empty name opens no transaction and writes nothing
    dialog->detailedProfileTable->clearSelection();
    // With no row selected there is nothing to overwrite, so the slot goes straight to the name
    // prompt.
    runSave(*dialog, {}, "", &prompts);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], "Please set the name of the Profile|Name");
    EXPECT_EQ(rows("detailedslicerprofile"), profiles);
    // SQLite refuses to begin a transaction inside another on the same connection, so success here
    // shows that the save left none open. It is rolled back at once to leave the connection as it
    // was.
    EXPECT_TRUE(store.db()->transaction());
    store.db()->rollback();
    // Null cancels the prompt, the second way to give no name.
    runSave(*dialog, {}, nullptr, &prompts);
    EXPECT_EQ(rows("detailedslicerprofile"), profiles);

    // No: a new profile beside the selected one
    select(*dialog, first);
    prompts.clear();
    boxes = runSave(*dialog, {QMessageBox::No, QMessageBox::Ok}, "Added", &prompts);
    EXPECT_EQ(prompts.size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);  // the question only: success goes to the status bar
    EXPECT_EQ(boxes[0].text, "Do you want to overwrite the selected profile ?");
    EXPECT_EQ(rows("detailedslicerprofile"), profiles + 1);
    EXPECT_EQ(rows("detailedslicerprofile", "PK = " + QString::number(first)), 1);
    // Taken now, because the overwrite further down moves currentPk to another key.
    const qulonglong added = dialog->currentPk;
    EXPECT_TRUE(dialog->currentPkValid);
    EXPECT_FALSE(dialog->checkCurrentModified());
    EXPECT_EQ(dialog->loadedProfileSha1, storedSha1(added));
    // The save also records its profile as the default one, by key, so this must be the key just
    // stored.
    EXPECT_EQ(
        scalar(store.db(),
               "SELECT FK_tablename FROM defaultprofile WHERE name = 'Slice_DefaultPrinter' AND "
               "tablename = 'DetailedProfileTable'")
            .toULongLong(),
        added);

    // Yes: the selected one replaced under its name and description, without a prompt
    select(*dialog, first);
    prompts.clear();
    runSave(*dialog, {QMessageBox::Yes, QMessageBox::Ok}, "never", &prompts);
    EXPECT_TRUE(prompts.empty());
    // An overwrite stores a new record and removes the old one, so the key changes. Whatever still
    // held `first` would point at nothing.
    EXPECT_EQ(rows("detailedslicerprofile", "PK = " + QString::number(first)), 0);
    const qulonglong replaced = dialog->currentPk;
    EXPECT_NE(replaced, first);
    EXPECT_EQ(scalar(store.db(), "SELECT Name FROM detailedslicerprofile WHERE PK = " +
                                     QString::number(replaced))
                  .toString(),
              "Kept");
    EXPECT_EQ(scalar(store.db(), "SELECT Description FROM detailedslicerprofile WHERE PK = " +
                                     QString::number(replaced))
                  .toString(),
              "desc");
}

// The save keeps what the window shows: the last edits of the form go into the range it
// shows without a "Set Current Layer Range", a row's typed height into its range's bounds.
TEST_F(SliceDialogProfilesTest, TheSaveSlotStoresTheShownFormAndRows) {
    Ui_slice& u = dialog->form.ui;
    // onEditSlice() works on the table's current row, so the row is set first.
    u.layerWidget->setCurrentCell(2, 0);
    dialog->onEditSlice();  // the third range into the form, as the table's Edit does
    u.PlaterTemperature->setFocus();
    // The old text is selected so that the typed digits replace it; otherwise 77 would be added to
    // what is there.
    u.PlaterTemperature->selectAll();
    QTest::keyClicks(u.PlaterTemperature, "77");
    u.layerWidget->item(1, 0)->setText("0.5");  // typed into the table: 1 to 2 mm in two layers
    dialog->detailedProfileTable->clearSelection();
    // Without a selected profile there is no overwrite question, so the Ok stays unused and the
    // list of boxes is empty.
    const auto boxes = runSave(*dialog, {QMessageBox::Ok}, "Shown");
    EXPECT_TRUE(boxes.empty());  // success goes to the status bar
    ASSERT_TRUE(dialog->currentPkValid);

    other = make();
    // No question means that the checksum was taken over the edited values, not over those from
    // before the typing.
    EXPECT_TRUE(load(*other.dialog, dialog->currentPk).empty());
    const SliceMeshEntry& loaded = other.dialog->globalEntry;
    ASSERT_EQ(loaded.rangeForms.size(), 3u);
    // The typed 77 belongs to the third range alone. The first keeps its 60, so the form was not
    // written into a range it did not show.
    EXPECT_EQ(loaded.rangeForms[2]->PlaterTemperature->text(), "77");
    EXPECT_EQ(loaded.rangeForms[0]->PlaterTemperature->text(), "60");
    const QTableWidget* rows = other.dialog->form.ui.layerWidget;
    ASSERT_EQ(rows->rowCount(), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(rows->item(1, c)->text().toDouble(), (std::array<double, 3>{0.5, 1.0, 2.0}[size_t(c)])) << c;
}

// A refused row stops the save at every level; an overwrite keeps the old profile then.
TEST_F(SliceDialogProfilesTest, AFailingSaveRollsEverythingBack) {
    {
        // A TEMP trigger belongs to this connection and is not stored in the file. ABORT fails the
        // insert with the text 'refused', which has to reach the user in the message of the box.
        ASSERT_TRUE(exec(store.db(),
                         "CREATE TEMP TRIGGER refuseSkirt BEFORE INSERT ON skirtconf "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // Taken with the trigger in place and right before the save, so that any row left behind
        // shows as a difference.
        const std::map<QString, int> before = allCounts();
        dialog->detailedProfileTable->clearSelection();
        const auto boxes = runSave(*dialog, {}, "Refused");
        std::vector<QString> texts;
        for (const auto& b : boxes) texts.push_back(b.title + "|" + b.text);
        // one box, the save's: no box per step that failed with it
        EXPECT_EQ(texts, (std::vector<QString>{"Save Profile|Cannot save the profile: refused."}));
        EXPECT_EQ(allCounts(), before);
        EXPECT_FALSE(dialog->currentPkValid);
        // Must go before the next save, which stores skirts too.
        ASSERT_TRUE(exec(store.db(), "DROP TRIGGER refuseSkirt"));
    }
    // an overwrite refused at the third range
    const qulonglong old = save(*dialog, "Old");
    const QString oldKey = QString::number(old);
    // Four rows now point at the old key: a project, a mesh instance, a statistics entry and the
    // default profile. They are what an overwrite has to carry over, since it gives the profile a
    // new key.
    ASSERT_TRUE(exec(store.db(),
                     "INSERT INTO mapslicerprojectdetailedslicerprofile(FK_slicerproject, "
                     "FK_detailedslicerprofile) VALUES (7, " +
                         oldKey + ")"));
    ASSERT_TRUE(
        exec(store.db(),
             "INSERT INTO projectmapslicerconftomeshinstances(FK_detailedslicerconf) VALUES (" +
                 oldKey + ")"));
    ASSERT_TRUE(
        exec(store.db(),
             "INSERT INTO mapdetailslicertostats(FK_detailslicerprofile, FK_statentry) VALUES (" +
                 oldKey + ", 3)"));
    ASSERT_TRUE(exec(store.db(),
                     "INSERT INTO defaultprofile(name, tablename, FK_tablename) VALUES "
                     "('Slice_DefaultPrinter', 'DetailedProfileTable', " +
                         oldKey + ")"));
    {
        // Only the range named 'third' is refused, so the save breaks off with the ranges before
        // it already inserted. The rollback then has real work to undo.
        ASSERT_TRUE(exec(store.db(),
                         "CREATE TEMP TRIGGER refuseThird BEFORE INSERT ON slicerconf "
                         "WHEN NEW.Name = 'third' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const std::map<QString, int> before = allCounts();
        select(*dialog, old);
        // A null name would cancel a prompt, but an overwrite takes the name from the selected
        // record and shows none.
        const auto boxes = runSave(*dialog, {QMessageBox::Yes}, nullptr);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, "Cannot save the profile: refused.");
        EXPECT_EQ(allCounts(), before);
        // Equal counts would also hold if the old profile had been swapped for another, so its key
        // is checked by itself.
        EXPECT_EQ(rows("detailedslicerprofile", "PK = " + oldKey), 1);
        ASSERT_TRUE(exec(store.db(), "DROP TRIGGER refuseThird"));
    }
    // a good overwrite moves every link to the new key
    select(*dialog, old);
    runSave(*dialog, {QMessageBox::Yes, QMessageBox::Ok}, nullptr);
    const QString newKey = QString::number(dialog->currentPk);
    // With equal keys the checks for moved links would pass without anything having moved.
    ASSERT_NE(newKey, oldKey);
    EXPECT_EQ(rows("mapslicerprojectdetailedslicerprofile", "FK_detailedslicerprofile = " + newKey),
              1);
    EXPECT_EQ(rows("projectmapslicerconftomeshinstances", "FK_detailedslicerconf = " + newKey), 1);
    EXPECT_EQ(rows("mapdetailslicertostats", "FK_detailslicerprofile = " + newKey), 1);
    EXPECT_EQ(
        rows("defaultprofile", "tablename = 'DetailedProfileTable' AND FK_tablename = " + newKey),
        1);
    // What belongs to the old profile itself is deleted, not moved: the new one was saved with its
    // own links and printer mode.
    for (const char* table : {"mapdetailedslicertoslicer", "detailedslicerprintermodeconf"})
        EXPECT_EQ(rows(table, "FK_detailedslicerprofile = " + oldKey), 0) << table;
    // Kept out of the loop above because this table names its key column differently.
    EXPECT_EQ(rows("mapdefaultextruder", "FK_detailedprofile = " + oldKey), 0);
    EXPECT_EQ(rows("detailedslicerprofile", "PK = " + oldKey), 0);
}

// The adaptive tool's size: every range back once, in its row. The stored ranges are the
// three of the fixture, the third linked 198 times.
TEST_F(SliceDialogProfilesTest, TwoHundredRangesLoadIntoTwoHundredRows) {
    const qulonglong key = save(*dialog);
    // Ranges are inserted in order, so the highest slicer key is the third range.
    const qlonglong third = scalar(store.db(),
                                   "SELECT MAX(FK_slicer) FROM mapdetailedslicertoslicer WHERE "
                                   "FK_detailedslicerprofile = " +
                                       QString::number(key))
                                .toLongLong();
    // One transaction for all 197 links, as SQLite would otherwise commit each insert by itself,
    // which is slow. With the three links of the save this makes 200.
    store.db()->transaction();
    for (int i = 0; i < 197; ++i)
        ASSERT_TRUE(exec(store.db(),
                         QString("INSERT INTO mapdetailedslicertoslicer(FK_detailedslicerprofile, "
                                 "FK_slicer) VALUES (%1, %2)")
                             .arg(key)
                             .arg(third)));
    store.db()->commit();
    other = make();
    const auto windowCount = [&] {
        return other.dialog->form.window
            ->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly)
            .size();
    };
    // Measured before the load, while the dialog has one range. Going to 200 ranges adds 199 times
    // ten dialogs, 1990 in all, and the check at the end allows no more.
    const int oneRange = windowCount();
    // The repeated links feed the third range 198 times, so the checksum cannot match the stored
    // one. No is enough, as the ranges are loaded either way.
    EXPECT_TRUE(asksChecksum(load(*other.dialog, key, {QMessageBox::No})));
    SliceMeshEntry& set = other.dialog->globalEntry;
    QTableWidget* table = other.dialog->form.ui.layerWidget;
    ASSERT_EQ(table->rowCount(), 200);
    ASSERT_EQ(set.rangeForms.size(), 200u);
    // A set keeps a pointer once: fewer than 200 entries would mean that two rows share a window.
    std::set<const void*> distinct;
    for (size_t r = 0; r < 200; ++r) {
        ASSERT_NE(set.rangeForms[r], nullptr) << r;
        distinct.insert(set.rangeWindows[r]);
    }
    EXPECT_EQ(distinct.size(), 200u);
    // Rows 0 and 1 hold the first two ranges, and every row from 2 to 199 comes from the third.
    EXPECT_EQ(table->item(0, 4)->text(), "first");
    EXPECT_EQ(table->item(1, 4)->text(), "second");
    EXPECT_EQ(table->item(199, 4)->text(), "third");
    EXPECT_TRUE(set.rangeForms[1]->Skirt->isChecked());
    EXPECT_FALSE(set.rangeForms[199]->Skirt->isChecked());
    // each range's ten windows once: nothing left over from a second allocation
    EXPECT_EQ(windowCount(), oneRange + 199 * 10);
}

}  // namespace slicedialogprofilestest

namespace slicedialogprofilestest {

// A pattern chosen in the infill dialogs that the form's buttons open, the dialogs left open
// without OK: the save stores what they show, and the loaded range shows it again.
TEST_F(SliceDialogProfilesTest, APatternChosenInTheFormIsSavedAndShownAgain) {
    Ui_slice& u = dialog->form.ui;
    // Row 1 is the second range. The same index is used again below, for the loaded models and for
    // the row shown in the second window.
    u.layerWidget->setCurrentCell(1, 0);
    dialog->onEditSlice();
    // Ties together the button, the form's box, the text shown, the feature's index and the kind
    // expected in the loaded record: Hex is stored as 5, Concentric as 4.
    const struct {
        QPushButton* opener;
        QComboBox* box;
        const char* shown;
        SliceMeshEntry::Infill feature;
        qlonglong kind;
    } choices[] = {{u.infillInfillConfiguration, u.InfillInfillType, "Hex", SliceMeshEntry::InfillI, 5},
                   {u.topInfillConfiguration, u.TopInfillType, "Concentric", SliceMeshEntry::TopI, 4}};
    for (const auto& c : choices) {
        {
            ModalAnswerer answerer;
            LogCapture quiet;
            // A real click goes through the button's own slot, as for a user, and leaves the
            // dialog open.
            QTest::mouseClick(c.opener, Qt::LeftButton);
        }
        InfillDialog* infill = dialog->form.infillDialogs[c.feature];
        ASSERT_TRUE(infill->isVisible());
        QComboBox* pages = infill->form()->comboBox;
        const int page = pages->findText(c.shown);
        ASSERT_GE(page, 0);
        // Nothing confirms the choice: no OK is pressed, so the save has to read the dialog as it
        // stands.
        pages->setCurrentIndex(page);  // the entry chosen in the dialog's list
        ASSERT_EQ(pages->currentText(), c.shown);
    }
    dialog->detailedProfileTable->clearSelection();
    const auto boxes = runSave(*dialog, {QMessageBox::Ok}, "Chosen");
    EXPECT_TRUE(boxes.empty());  // success goes to the status bar
    ASSERT_TRUE(dialog->currentPkValid);

    other = make();
    EXPECT_TRUE(load(*other.dialog, dialog->currentPk).empty());
    const SliceMeshEntry& loaded = other.dialog->globalEntry;
    ASSERT_EQ(loaded.rangeForms.size(), 3u);
    // The boxes of the form show one range at a time, so the second range is brought into it
    // before they are read.
    other.dialog->form.ui.layerWidget->setCurrentCell(1, 0);
    other.dialog->onEditSlice();
    for (const auto& c : choices) {
        SCOPED_TRACE(c.shown);
        // Indexed by feature first and by range second.
        const DAOInfillModel& model = loaded.infillModels[c.feature][1];
        EXPECT_EQ(model.base.kind, c.kind);
        EXPECT_GT(model.base.extrusionWidth, 0.0);
        // The widgets in `choices` belong to the first window. Their counterparts in the second
        // are found by object name.
        QComboBox* box = other.dialog->form.window->findChild<QComboBox*>(c.box->objectName());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->currentText(), c.shown);
    }
}

// A window holds eleven infill dialogs and a user opens few: making the window, saving and
// loading a profile make none of their forms. One opened after the load shows what it shows
// in a window whose infill forms were all made with it.
TEST_F(SliceDialogProfilesTest, TheInfillFormsAreMadeOnlyWhenADialogOpens) {
    // Counts dialogs, not widgets: an infill dialog without any child widget has not built its
    // form yet.
    const auto formsMade = [](const SliceDialog& d) {
        int count = 0;
        for (InfillDialog* infill : d.form.infillDialogs)
            count += infill->findChildren<QWidget*>().isEmpty() ? 0 : 1;
        return count;
    };
    EXPECT_EQ(formsMade(*dialog), 0);
    const qulonglong key = save(*dialog, "Profile");
    EXPECT_EQ(formsMade(*dialog), 0);

    other = make();
    // A local dialog that TearDown does not know, which is why its modified flag is cleared at the
    // end of this test.
    Made eager = make();
    // form() builds the form on demand, so this window has all of them before its load, the case
    // the other one is compared with.
    for (InfillDialog* infill : eager.dialog->form.infillDialogs) infill->form();
    for (Made* m : {&other, &eager}) {
        EXPECT_TRUE(load(*m->dialog, key).empty());
        m->dialog->form.ui.layerWidget->setCurrentCell(1, 0);
        m->dialog->onEditSlice();
    }
    EXPECT_EQ(formsMade(*other.dialog), 0);
    // Flattens what the window knows about infill into one list: per dialog the kind, the two
    // mirrored texts and its record, then the record of every feature and range. Reading it must
    // not build a form, or the counts below would be off.
    const auto summaries = [](const SliceDialog& d) {
        std::vector<QString> shown;
        for (InfillDialog* infill : d.form.infillDialogs) {
            shown.push_back(QString::number(infill->kindComboBox->currentIndex()));
            // A dialog may lack one of these mirrors. "none" holds its place so that the entries
            // of both windows stay aligned.
            for (const QLineEdit* mirror :
                 {infill->optionalLineEdit, infill->optionalLineEditOverlap})
                shown.push_back(mirror != nullptr ? mirror->text() : "none");
            const std::vector<QString> record = infilltest::recordValues(infill->getModel());
            shown.insert(shown.end(), record.begin(), record.end());
        }
        for (const auto& ranges : d.globalEntry.infillModels)
            for (const DAOInfillModel& m : ranges) {
                const std::vector<QString> record = infilltest::recordValues(m);
                shown.insert(shown.end(), record.begin(), record.end());
            }
        return shown;
    };
    // A load without forms must leave the same values behind as a load into finished ones.
    EXPECT_EQ(summaries(*other.dialog), summaries(*eager.dialog));

    // the user opens the main infill's dialog through its button
    std::vector<std::map<QString, QString>> opened;
    for (Made* m : {&other, &eager}) {
        {
            ModalAnswerer answerer;
            LogCapture quiet;
            QTest::mouseClick(m->dialog->form.ui.infillInfillConfiguration, Qt::LeftButton);
        }
        InfillDialog* infill = m->dialog->form.infillDialogs[SliceMeshEntry::InfillI];
        ASSERT_TRUE(infill->isVisible());
        std::map<QString, QString> shown;
        // Fields are keyed by parent and own name. Those that share a key are joined with ";" in
        // the order found, so none of them hides another.
        for (QLineEdit* field : infill->findChildren<QLineEdit*>())
            shown[field->parentWidget()->objectName() + "/" + field->objectName()] +=
                field->text() + ";";
        shown["page"] = QString::number(infill->form()->stackedWidget->currentIndex());
        shown["title"] = infill->windowTitle();
        opened.push_back(shown);
        // Closed by Cancel, so that opening the dialog changes no setting. The comparison of the
        // summaries below relies on it.
        infill->form()->buttonBox->button(QDialogButtonBox::Cancel)->click();
    }
    EXPECT_EQ(opened[0], opened[1]);
    // The one dialog opened by its button has built its form; the others are still without.
    EXPECT_EQ(formsMade(*other.dialog), 1);
    EXPECT_EQ(summaries(*other.dialog), summaries(*eager.dialog));
    // Done by hand before the local goes out of scope, as TearDown does for the two members.
    eager.dialog->setModified(false);
}

}  // namespace slicedialogprofilestest
