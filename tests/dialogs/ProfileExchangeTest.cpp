// Profile export into other database files and the import pickers: what the target file
// holds afterwards, the summaries, and the roads out that leave no file, connection or
// cursor behind.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include <QApplication>
#include <QCryptographicHash>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QTest>

#include "app/PreferencesDialog.h"
#include "dialogs/ProfileExchange.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "projects/StoredQuickProfile.h"
#include "store/DAODetailedSlicer.h"
#include "store/DAOProfileDigest.h"
#include "projects/StoredDetailedProfile.h"
#include "support/LogCapture.h"
#include "support/FileConnection.h"
#include "support/GuiTestEnv.h"
#include "support/LogCapture.h"
#include "support/ProjectWindowTest.h"
#include "support/TestPaths.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tests/dialogs/DetailedRanges.h"
#include "tests/store/forms/FormFixtures.h"
#include "ui_Preferences.h"
#include "ui_slice.h"

namespace {

// The exports' operations by name.
using Operation = int (ProfileExchange::*)(OgreViewer*);

// First line of the summary box of the quick and the detailed bundle export; the tests append the
// expected counts to it. The printer-wide export has a different first line.
const char* const kSummaryStart = "All Profiles attached to the bundle are successfully exported";

// Detailed load and save stand-ins: a load records the key and gives its stored checksum,
// a save writes the profile row only (with the record's texts and a checksum of its own).
class DetailedDouble : public ProfileExchange {
public:
    // Loads and saves in the order they happen. It grows until a test clears it, so clear it
    // between two exports whose calls are compared.
    QStringList calls;
    // When set, a load is still written to `calls` before it fails with -1.
    bool refuseLoad = false;
    // For key 41 this gives "sha1-of-41", the text that is fed into the hash, not the resulting
    // digest.
    QString checksumOf(qulonglong key) const { return QString("sha1-of-%1").arg(key); }
    // the checksum text a load of `key` gives
    QString digestOf(qulonglong key) const
    {
        // Hashes the text once more, because a load adds `checksumOf(key)` to a SHA-1 and the
        // exporter sees the hex of that. A target row must hold this digest, not the "sha1-of-41"
        // text, to be recognised as the same profile.
        return QString::fromLatin1(QCryptographicHash::hash(checksumOf(key).toUtf8(), QCryptographicHash::Sha1).toHex());
    }

protected:
    // Stands in for reading the ranges into the form. It leaves texts and offsets in the form
    // untouched, so values a test typed there survive the load and turn up in a later save.
    int loadDetailedProfile(SliceDialog* dialog, QSqlDatabase&, qulonglong key, const QString&,
                            QCryptographicHash& hash) override
    {
        // Recorded ahead of the refusal check, so a refused load is visible in `calls` too.
        calls << QString("load %1").arg(key);
        if (refuseLoad)
            return -1;
        // Makes the dialog claim this key as its loaded profile. `loadedDetailedChecksum` reads
        // `currentPk`, so the checksum of the loaded profile follows from this assignment.
        dialog->currentPkValid = true;
        dialog->currentPk = key;
        hash.addData(checksumOf(key).toUtf8());
        return 0;
    }
    // Writes one row and no ranges, and leaves the passed hash alone. -1 reports a refused insert.
    int saveDetailedProfile(SliceDialog*, QSqlDatabase& target, const DAODetailedProfileData& p, qulonglong conf,
                            qulonglong& key, QCryptographicHash&) override
    {
        // Gives, for example, "save Ranges|two ranges|START|END|2.5", which lets a test see
        // whether the texts came from the form or from the table.
        calls << QString("save %1|%2|%3|%4|%5").arg(p.Name, p.Description, p.gcodePrefix, p.gcodeSuffix)
                     .arg(p.homeOffsetX);
        // The query runs on the target's connection, inside whatever transaction the exporter has
        // open there.
        QSqlQuery q(target);
        q.prepare("INSERT INTO detailedslicerprofile(Name, Description, gcodePrefix, gcodeSuffix, sha1, "
                  "FK_PRINTERCONF) VALUES (:n, :d, :p, :s, :h, :c)");
        q.bindValue(":n", p.Name);
        q.bindValue(":d", p.Description);
        q.bindValue(":p", p.gcodePrefix);
        q.bindValue(":s", p.gcodeSuffix);
        // A fixed text that equals no `digestOf` result. A test that wants the row to be found as
        // a duplicate has to update its sha1 first.
        q.bindValue(":h", "written");
        q.bindValue(":c", qlonglong(conf));
        if (!q.exec())
            return -1;
        // The new row's key goes back to the exporter through the reference parameter.
        key = q.lastInsertId().toULongLong();
        return 0;
    }
    // Derived from `currentPk` at the time of the call, so a test that sets the key by hand gets
    // the matching checksum without any load.
    QString loadedDetailedChecksum(SliceDialog* dialog) override { return digestOf(dialog->currentPk); }
};

// Fixture for the export and picker tests: a project window whose database holds one printer with
// three configurations and four quick profiles. `run` performs an operation while `answerer`
// replies to the modal windows it opens, and leaves the boxes and file dialogs behind for the test
// to compare.
class ProfileExchangeTest : public ProjectWindowTest {
protected:
    ProfileExchangeTest() : ProjectWindowTest("profile-exchange", true) {}

    void SetUp() override
    {
        // Returns from here if the base set-up failed, which leaves `quick` and `detailed` null;
        // `TearDown` relies on that to know what to reset.
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        db = &window.database;
        quick = viewer->quickSliceDialog;
        detailed = viewer->sliceDialog;
        ASSERT_NE(quick, nullptr);
        ASSERT_NE(detailed, nullptr);
        // The empty database that a new export file is copied from. The path is kept so that tests
        // can point the preference elsewhere and put it back.
        templateFile = QString::fromStdString(testSeedDir() + "/TemplateDB.db");
        ASSERT_TRUE(QFile::exists(templateFile));
        viewer->preferencesDialog->ui->templateDatabase->setText(templateFile);
        // Configuration 1 gets two different profiles, 2 stays empty and 3 gets two profiles with
        // equal checksums. The keys are fixed because the tests select configurations by number.
        for (const char* statement :
             {"INSERT INTO PrinterCore(PK, Brand, Name, volumeX) VALUES (1, 'Acme', 'P1', 200)",
              "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (1, 'Bundle', 'b', 1), "
              "(2, 'Empty', 'e', 1), (3, 'Pair', 'p', 1)"})
            ASSERT_TRUE(exec(statement)) << statement;
        fine = storeProfile("Fine", "fine layers", 1, nullptr);
        // One changed form value is enough to give this profile a checksum of its own.
        coarse = storeProfile("Coarse", "wide nozzle", 1, [](Ui_quickSlice* ui) { ui->ExtruderNozzleSize->setText("0.6"); });
        twinA = storeProfile("Twin A", "a", 3, nullptr);
        twinB = storeProfile("Twin B", "b", 3, nullptr);
        ASSERT_NE(fine.key, 0u);
        ASSERT_NE(coarse.key, 0u);
        // The twins differ in name and description and `fine` even sits in another configuration,
        // so the equal checksums show that none of these enter the hash. The duplicate cases below
        // depend on it.
        ASSERT_EQ(twinA.sha1, twinB.sha1);
        ASSERT_EQ(twinA.sha1, fine.sha1);  // same form: same checksum
        ASSERT_NE(coarse.sha1, fine.sha1);
        // The lambda reads `chosenFile` when the dialog opens, so a test may change the choice
        // between runs without installing a new handler.
        answerer.otherModal = [this](QWidget* modal) { return answerFileDialog(modal); };
    }

    // A set-up that stopped early (no project tab, as on a platform without X windows for
    // the 3D view) set no dialogs: only those it set are reset.
    void TearDown() override
    {
        // Clears the edited state a test may have left, so that the form does not count as having
        // unsaved changes afterwards.
        if (quick != nullptr)
            quick->setModified(false);
        if (detailed != nullptr)
            detailed->setModified(false);
        answerer.answers.clear();
        // The handler captured `this`, so it is dropped before the fixture is destroyed.
        answerer.otherModal = nullptr;
    }

    // Saves one quick profile into configuration `conf` and returns its key and hex checksum. A
    // failed save returns key 0. `tweak` may be null; otherwise it edits the form before the save.
    StoredQuickProfile storeProfile(const QString& name, const QString& description, qulonglong conf,
                                    const std::function<void(Ui_quickSlice*)>& tweak)
    {
        // A dialog of its own, so that storing profiles leaves the loaded profile of the window's
        // `quick` dialog alone.
        QuickSliceDialog dialog(nullptr, Qt::WindowFlags());
        prepareQuickProfileDialog(dialog, *db);
        fillAsFirstOpening(dialog);
        Ui_quickSlice* ui = dialog.globalEntry.ui;
        // Turns the skirt on for each stored profile; the refused-save test puts its trigger on
        // inserts into skirtconf and needs a profile that writes there.
        ui->Skirt->setChecked(true);
        if (tweak)
            tweak(ui);
        StoredQuickProfile stored;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // The insert spans several tables, so it runs in one transaction and a failure half way
        // leaves no partial profile.
        db->transaction();
        if (dialog.SaveProfile_Insert(*db, name, description, conf, stored.key, hash) != 0) {
            db->rollback();
            // The save may already have set the key before it failed, so it is reset to the value
            // callers take as failure.
            stored.key = 0;
        } else {
            db->commit();
            // The hash was filled by the save itself, so this is the checksum of what was just
            // written.
            stored.sha1 = DAOProfileDigest::hexText(hash);
        }
        dialog.setModified(false);
        return stored;
    }

    // Runs one statement on the main database and only reports success or failure; callers wrap it
    // in ASSERT_TRUE.
    bool exec(const QString& statement)
    {
        QSqlQuery q(*db);
        return q.exec(statement);
    }

    // Replies to a file dialog with `chosenFile`, or cancels it when that is empty. False tells
    // the answerer that the modal window was not a file dialog and is still unanswered.
    bool answerFileDialog(QWidget* modal)
    {
        auto* files = qobject_cast<QFileDialog*>(modal);
        if (files == nullptr)
            return false;
        // Logged as "title|filters", for example "Export QuickSlicer Profile|DB (*.db)". Logging
        // comes before the cancel branch, so a cancelled dialog counts as opened.
        fileDialogs << files->windowTitle() + "|" + files->nameFilters().join(";");
        if (chosenFile.isEmpty()) {
            files->reject();
            return true;
        }
        // Finds the name field by the object name Qt gives it in its own widget dialog; a native
        // platform dialog has no such child.
        files->findChild<QLineEdit*>("fileNameEdit")->setText(chosenFile);
        // `accept` is protected in QFileDialog but is a slot, so it can be invoked by name.
        QMetaObject::invokeMethod(files, "accept");
        return true;
    }

    // A path in the test's work directory; nothing is created.
    QString fileIn(const char* name) const { return QString::fromStdString(env.work + "/") + name; }

    // The quick dialog shows the printer and the configuration `conf`.
    void selectBundle(SliceDialog* d, qulonglong conf) { selectIn(d->printerTable, d->printerConfTable, conf); }
    // The same for the quick dialog. Configuration 0 means that no configuration is selected.
    void selectBundle(qulonglong conf) { selectIn(quick->printerTable, quick->printerConfTable, conf); }
    // Selects printer 1, the one printer of the fixture, and then the configuration. The two
    // public-facing variants differ only in whose tables they pass.
    void selectIn(PrinterTable* printers, PrinterConfTable* confs, qulonglong conf)
    {
        // The printer was inserted by plain SQL behind the model's back, so the model has to read
        // its table again before the record can be found.
        printers->model->select();
        printers->selectRecord(1);
        if (conf != 0)
            confs->selectRecord(qlonglong(conf));
        else
            confs->clearSelection();
    }

    // Loads a stored profile straight from the main database. The ASSERT leaves this helper only,
    // so a failed load does not by itself end the calling test.
    void loadIntoQuick(qulonglong key)
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        ASSERT_EQ(quick->Profile_Load(*db, key, hash, true), 0);
    }

    // Runs `op` with `file` chosen (empty: none) and the queued box answers; checks that no
    // connection of `title` and no wait cursor is left behind.
    int run(Operation op, const QString& file, const QString& title,
            std::vector<QMessageBox::StandardButton> answers = {QMessageBox::Yes}, ProfileExchange* exchange = nullptr)
    {
        // The choice, the logs and the answers are reset before the call, so what a test reads
        // afterwards belongs to this run alone.
        chosenFile = file;
        fileDialogs.clear();
        answerer.boxes.clear();
        answerer.answers = answers;
        ProfileExchange own;
        // Without an `exchange` the real class does the work. With a `DetailedDouble` the same
        // member pointer is called on it, and its overridden load, save and checksum take effect
        // inside the export.
        const int r = ((exchange != nullptr ? *exchange : own).*op)(viewer);
        // The exports use their window title as connection name too. The pickers are run with
        // their caption as `title`, which is not the importer's connection name, so an import
        // still open does not fail here.
        EXPECT_FALSE(QSqlDatabase::contains(title)) << title.toStdString();
        // A wait cursor set by the operation has to be restored on each road out, including the
        // early returns.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        return r;
    }

    // The boxes in the order shown, as "title|text", so one comparison covers their number, order,
    // titles and texts.
    std::vector<QString> boxTexts() const
    {
        std::vector<QString> out;
        for (const ModalAnswerer::Box& b : answerer.boxes)
            out.push_back(b.title + "|" + b.text);
        return out;
    }

    // The last box's text.
    QString lastText() const { return answerer.boxes.empty() ? QString() : answerer.boxes.back().text; }

    // Every quick profile of `file` loads with no checksum question and gives its stored sha1.
    void expectLoadableWithoutQuestion(const QString& file)
    {
        // Reads the exported file over a separate connection, so the check sees what was committed
        // to disk and not the exporter's state.
        FileConnection target(file);
        QSqlQuery q(target.db());
        q.exec("SELECT PK, sha1 FROM quickslicerprofile");
        int n = 0;
        while (q.next()) {
            ++n;
            // A fresh dialog per row keeps one profile's values from masking something missing in
            // the next.
            QuickSliceDialog dialog(nullptr, Qt::WindowFlags());
            prepareQuickProfileDialog(dialog, target.db());
            // Cleared per profile so that a question raised by this load is not confused with an
            // earlier box.
            answerer.boxes.clear();
            QCryptographicHash hash(QCryptographicHash::Sha1);
            EXPECT_EQ(dialog.Profile_Load(target.db(), q.value(0).toULongLong(), hash, false), 0);
            // The hash is recomputed from the rows just loaded; equality with the stored sha1
            // shows that the sections arrived complete and unaltered.
            EXPECT_EQ(DAOProfileDigest::hexText(hash), q.value(1).toString());
            EXPECT_TRUE(answerer.boxes.empty()) << (answerer.boxes.empty() ? "" : lastText().toStdString());
            dialog.setModified(false);
        }
        // Without this an empty file, or a query that failed, would pass without checking
        // anything.
        EXPECT_GT(n, 0);
    }

    ModalAnswerer answerer;
    // These three pointers are borrowed from the project window. They stay null if the set-up
    // stops early.
    QSqlDatabase* db = nullptr;
    QuickSliceDialog* quick = nullptr;
    SliceDialog* detailed = nullptr;
    QString templateFile;
    QString chosenFile;
    // One "title|filters" entry per file dialog opened during the last `run`.
    QStringList fileDialogs;
    StoredQuickProfile fine, coarse, twinA, twinB;
};

// Each title serves three purposes in the checks: caption of the file dialog, title of the boxes
// and name of the database connection.
const QString kSingle = "Export QuickSlicer Profile";
const QString kBundle = "Export Bundle QuickSlicer Profiles";
const QString kPrinter = "Export Printer QuickSlicer Profiles";

// Runs the exits one after another on the same window. Stepping out by refusal, cancel or "No"
// gives 0; of these rows only the template that cannot be copied gives -1.
TEST_F(ProfileExchangeTest, RoadsOutLeaveNoFileAndTheTemplateCopyFailureIsReported)
{
    struct Row {
        const char* name;
        Operation op;
        QString title;
        bool load;                   // a profile loaded into the quick dialog
        bool modify;                 // and edited since
        qulonglong bundle;           // selected configuration (0: none)
        bool choose;                 // a file is chosen
        QMessageBox::StandardButton newDb;
        bool missingTemplate;
        int result;
        QString box;                 // the one box shown, empty: none
        bool fileDialog;             // the file dialog opened
    };
    // Each row sets up one exit. The rows share the dialogs, so the loop puts back the loaded and
    // modified state and the template path every time.
    const Row rows[] = {
        // the first mend: nothing loaded is refused before any file is asked for
        {"nothing loaded", &ProfileExchange::ExportDBQuickSlicerProfile, kSingle, false, false, 1, true,
         QMessageBox::Yes, false, 0, "Please load a profile to export", false},
        // the second mend: an edited form is never written under the loaded profile's name
        {"modified", &ProfileExchange::ExportDBQuickSlicerProfile, kSingle, true, true, 1, true, QMessageBox::Yes,
         false, 0, "Please save the profile before exporting it", false},
        {"no bundle", &ProfileExchange::ExportDBQuickSlicerProfileFullBundle, kBundle, false, false, 0, true,
         QMessageBox::Yes, false, 0, "Please select a bundle to export", false},
        {"no file", &ProfileExchange::ExportDBQuickSlicerProfile, kSingle, true, false, 1, false, QMessageBox::Yes,
         false, 0, "", true},
        {"no new file", &ProfileExchange::ExportDBQuickSlicerProfileFullBundle, kBundle, false, false, 1, true,
         QMessageBox::No, false, 0, "Do you want to create a new empty DB ?", true},
        {"missing template", &ProfileExchange::ExportDBQuickSlicerProfileFullPrinter, kPrinter, false, false, 1,
         true, QMessageBox::Yes, true, -1, "Cannot copy the Template DB to the file", true},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = fileIn("road.db");
        // All rows use the same path. A leftover file would suppress the new-file question and
        // spoil the check that none was created.
        QFile::remove(file);
        // An earlier row may have loaded a profile: "no bundle" follows "modified", which loaded
        // `fine`.
        quick->profileLoaded = false;
        if (row.load)
            loadIntoQuick(fine.key);
        // Set after the load, so that the edited state belongs to the profile just loaded.
        if (row.modify)
            quick->setModified(true);
        selectBundle(row.bundle);
        viewer->preferencesDialog->ui->templateDatabase->setText(row.missingTemplate ? fileIn("none.db")
                                                                                     : templateFile);
        const QString title = row.title;
        // An empty name makes the file dialog cancel. The one queued answer is for the question
        // whether to create a new database.
        EXPECT_EQ(run(row.op, row.choose ? file : QString(), title, {row.newDb}), row.result);
        // Also holds for the failed template copy, which must not leave an empty file at the
        // chosen path.
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(fileDialogs.size(), row.fileDialog ? 1 : 0);
        if (row.box.isEmpty()) {
            EXPECT_TRUE(answerer.boxes.empty());
        } else {
            // the failed copy comes after the new-file question
            ASSERT_EQ(answerer.boxes.size(), row.missingTemplate ? 2u : 1u);
            EXPECT_EQ(answerer.boxes.back().title, title);
            EXPECT_EQ(answerer.boxes.back().text, row.box);
        }
        // The "modified" row would otherwise make the following single export stop at its unsaved
        // changes instead of reaching the file dialog.
        quick->setModified(false);
        ++n;
    }
    // The last row pointed the preference at a file that does not exist.
    viewer->preferencesDialog->ui->templateDatabase->setText(templateFile);
    // no printer selected
    quick->printerTable->clearSelection();
    EXPECT_EQ(run(&ProfileExchange::ExportDBQuickSlicerProfileFullPrinter, fileIn("road.db"), kPrinter), 0);
    EXPECT_EQ(boxTexts(), std::vector<QString>{kPrinter + "|Please select a printer to export"});
    // The missing printer has to be noticed before a file is asked for.
    EXPECT_TRUE(fileDialogs.isEmpty());
}

// The row the user clicked is exported, whatever profile the dialog holds, and the dialog is
// left holding that one; a row that cannot be loaded exports nothing and says no success.
TEST_F(ProfileExchangeTest, ASingleExportWritesTheClickedRowOnceUnderItsOwnName)
{
    // `fine` is loaded while the row of `coarse` is selected, so the two candidates for the export
    // differ and the written name shows which one was taken.
    loadIntoQuick(fine.key);
    selectBundle(1);
    quick->quickProfileTable->selectRecord(qlonglong(coarse.key));  // the row clicked
    // Guards the premise: if the selection had not moved, the checks below would not tell the
    // clicked row from the loaded one.
    ASSERT_EQ(quick->quickProfileTable->getCurrentPk(), coarse.key);
    const QString file = fileIn("single.db");
    EXPECT_EQ(run(&ProfileExchange::ExportDBQuickSlicerProfile, file, kSingle), 0);
    // The file does not exist yet, so the question comes first and the success message second.
    EXPECT_EQ(boxTexts(), (std::vector<QString>{kSingle + "|Do you want to create a new empty DB ?",
                                                kSingle + "|Profile successfully exported"}));
    EXPECT_EQ(fileDialogs, QStringList{kSingle + "|DB (*.db)"});
    {
        FileConnection target(file);
        EXPECT_EQ(target.column("SELECT Brand || '/' || Name FROM PrinterCore"), QStringList{"Acme/P1"});
        // The source printer has three configurations, but a single export brings along just the
        // one its profile belongs to.
        EXPECT_EQ(target.column("SELECT Name || '/' || Description FROM PrinterConf"), QStringList{"Bundle/b"});
        // The checksum is carried over unchanged from the source, which is what lets the next
        // export recognise the profile.
        EXPECT_EQ(target.column("SELECT name || '/' || description || '/' || sha1 FROM quickslicerprofile"),
                  QStringList{"Coarse/wide nozzle/" + coarse.sha1});
    }
    expectLoadableWithoutQuestion(file);
    // the dialog is left as it was
    EXPECT_TRUE(quick->profileLoaded);
    EXPECT_EQ(quick->loadedProfilePk, fine.key);
    EXPECT_EQ(quick->loadedProfileSha1, fine.sha1);

    // an existing file is opened as it is; the same profile again writes nothing
    FileConnection before(file);
    // Row counts over a connection that stays open across the following exports and sees what they
    // commit.
    const QStringList counts = before.counts();
    EXPECT_EQ(run(&ProfileExchange::ExportDBQuickSlicerProfile, file, kSingle), 0);
    // One box: an existing file raises no creation question.
    EXPECT_EQ(boxTexts(), std::vector<QString>{kSingle + "|Profile already found in the target database"});
    EXPECT_EQ(before.counts(), counts);

    // the loaded profile's own row goes into the same configuration
    quick->quickProfileTable->selectRecord(qlonglong(fine.key));
    EXPECT_EQ(run(&ProfileExchange::ExportDBQuickSlicerProfile, file, kSingle), 0);
    EXPECT_EQ(lastText(), "Profile successfully exported");
    // In key order, so `Fine` was appended and the earlier row was not replaced.
    EXPECT_EQ(before.column("SELECT name FROM quickslicerprofile ORDER BY PK"), (QStringList{"Coarse", "Fine"}));
    EXPECT_EQ(before.count("PrinterConf"), 1);

    // a clicked row whose sections are gone: its load fails, nothing is written, no success
    ASSERT_TRUE(exec("INSERT INTO quickslicerprofile(PK, name, description, sha1, FK_PRINTERCONF) VALUES "
                     "(91, 'Broken', 'x', 'zz', 1)"));
    // The row was inserted by plain SQL, so the table has to read again before it can be selected.
    quick->quickProfileTable->updateModel();
    quick->quickProfileTable->selectRecord(91);
    // Taken anew, because `counts` dates from before `Fine` was added.
    const QStringList kept = before.counts();
    {
        LogCapture quiet;
        // A profile that cannot be loaded is a failure, unlike the refusals that return 0.
        EXPECT_EQ(run(&ProfileExchange::ExportDBQuickSlicerProfile, file, kSingle), -1);
    }
    for (const ModalAnswerer::Box& box : answerer.boxes)
        EXPECT_NE(box.text, "Profile successfully exported");
    // No file dialog appeared, so the load is tried before a file is asked for.
    EXPECT_TRUE(fileDialogs.isEmpty());
    EXPECT_EQ(before.counts(), kept);
    EXPECT_TRUE(quick->profileLoaded);
    // The failed load of the clicked row must not cost the user the profile that was loaded before
    // it.
    EXPECT_EQ(quick->loadedProfilePk, fine.key);
    ASSERT_TRUE(exec("DELETE FROM quickslicerprofile WHERE PK = 91"));
}

// Checks how the exports match what a target already holds: printers and configurations by their
// descriptive values, profiles by checksum within their configuration. A matched profile counts as
// exported but not as created.
TEST_F(ProfileExchangeTest, BundleAndPrinterExportsReuseDefinitionsAndCountProfiles)
{
    struct Row {
        const char* name;
        Operation op;
        QString title;
        qulonglong bundle;
        // statements run on a fresh template copy first (empty: no file before the export)
        QStringList prepare;
        // Compared in full, so the order and wording of the counters are part of the check.
        QString summary;  // after the summary's first line
        QStringList profiles;  // the target's profiles afterwards, "conf/name"
    };
    // Equal to the checksum of `fine` as well, since all three come from the same form.
    const QString twinSha1 = twinA.sha1;
    // The printer row adds up like this: configurations Bundle, Empty and Pair make 3, of which
    // Pair is reused and 2 are created. The four profiles all count as exported; Twin A matches
    // "Old", so 3 are created. Fine has the same checksum as "Old" but goes into another
    // configuration, so it is written.
    const Row rows[] = {
        {"two profiles into a new file", &ProfileExchange::ExportDBQuickSlicerProfileFullBundle, kBundle, 1, {},
         "\nPrinter definition created\nBundle definition created\nTotal profiles:2\nExported successfully:2\n"
         "Exported failures:0\nCreated:2",
         {"Bundle/Fine", "Bundle/Coarse"}},
        // a new configuration has no list to compare with: both equal profiles are written
        {"two equal profiles into a new configuration", &ProfileExchange::ExportDBQuickSlicerProfileFullBundle,
         kBundle, 3, {},
         "\nPrinter definition created\nBundle definition created\nTotal profiles:2\nExported successfully:2\n"
         "Exported failures:0\nCreated:2",
         {"Pair/Twin A", "Pair/Twin B"}},
        {"two equal profiles into a configuration holding one", &ProfileExchange::ExportDBQuickSlicerProfileFullBundle,
         kBundle, 3,
         {"INSERT INTO PrinterCore(PK, Brand, Name) VALUES (7, 'Acme', 'P1')",
          "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (9, 'Pair', 'p', 7)",
          "INSERT INTO quickslicerprofile(name, sha1, FK_PRINTERCONF) VALUES ('Old', '" + twinSha1 + "', 9)"},
         "\nPrinter definition reused\nBundle definition reused\nTotal profiles:2\nExported successfully:2\n"
         "Exported failures:0\nCreated:0",
         {"Pair/Old"}},
        // the printer-wide export sets a matched profile aside: one reused, one written
        {"the printer export into a configuration holding one", &ProfileExchange::ExportDBQuickSlicerProfileFullPrinter,
         kPrinter, 3,
         {"INSERT INTO PrinterCore(PK, Brand, Name) VALUES (7, 'Acme', 'P1')",
          "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (9, 'Pair', 'p', 7)",
          "INSERT INTO quickslicerprofile(name, sha1, FK_PRINTERCONF) VALUES ('Old', '" + twinSha1 + "', 9)"},
         "\nPrinter definition reused\nTotal bundles:3\nReused successfully:1\nCreated:2\nTotal profiles:4\n"
         "Exported successfully:4\nExported failures:0\nCreated:3",
         {"Pair/Old", "Bundle/Fine", "Bundle/Coarse", "Pair/Twin B"}},
        {"a printer under another configuration name", &ProfileExchange::ExportDBQuickSlicerProfileFullBundle,
         kBundle, 1,
         {"INSERT INTO PrinterCore(PK, Brand, Name) VALUES (7, 'Acme', 'P1')",
          "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (9, 'Other', 'o', 7)"},
         "\nPrinter definition reused\nBundle definition created\nTotal profiles:2\nExported successfully:2\n"
         "Exported failures:0\nCreated:2",
         {"Bundle/Fine", "Bundle/Coarse"}},
        {"an empty bundle", &ProfileExchange::ExportDBQuickSlicerProfileFullBundle, kBundle, 2, {},
         "\nPrinter definition created\nBundle definition created\nTotal profiles:0\nExported successfully:0\n"
         "Exported failures:0\nCreated:0",
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = fileIn("bundle.db");
        QFile::remove(file);
        // Prepared rows start from a template copy holding keys 7 and 9, while the source uses 1
        // and 3. Reuse therefore cannot come from equal keys.
        if (!row.prepare.isEmpty()) {
            ASSERT_TRUE(QFile::copy(templateFile, file));
            // QFile::copy takes over the permissions of the source, so a copy of a read-only
            // template has to be made writable first.
            QFile(file).setPermissions(QFile(file).permissions() | QFileDevice::WriteOwner);
            // Lives in this block, so the connection is closed before the export opens the file.
            FileConnection target(file);
            for (const QString& s : row.prepare)
                target.exec(s);
        }
        selectBundle(row.bundle);
        ASSERT_EQ(run(row.op, file, row.title), 0);
        // The printer-wide export reports under another first line than the bundle exports.
        const QString first = row.op == &ProfileExchange::ExportDBQuickSlicerProfileFullPrinter
                                  ? "All Profiles attached to the printer are successfully exported"
                                  : kSummaryStart;
        EXPECT_EQ(lastText(), first + row.summary);
        EXPECT_EQ(answerer.boxes.back().title, row.title);
        // A new file shows the question and the summary, a prepared one just the summary.
        EXPECT_EQ(answerer.boxes.size(), row.prepare.isEmpty() ? 2u : 1u);  // the new-file question
        {
            FileConnection target(file);
            // Joined through the target's own keys, so a profile attached to the wrong
            // configuration shows up as a wrong prefix.
            EXPECT_EQ(target.column("SELECT c.Name || '/' || p.name FROM quickslicerprofile p JOIN PrinterConf c ON "
                                    "c.PK = p.FK_PRINTERCONF ORDER BY p.PK"),
                      row.profiles);
            // A printer is created once or reused, even when several configurations below it are
            // exported.
            EXPECT_EQ(target.count("PrinterCore"), 1);
        }
        // Skipped for prepared targets, because a row such as "Old" has a name and a checksum but
        // no sections to load. The empty bundle is skipped too, since the helper insists on at
        // least one profile.
        if (!row.profiles.isEmpty() && row.prepare.isEmpty())
            expectLoadableWithoutQuestion(file);
    }
    // the dialog holds the last profile loaded, the table the last configuration
    EXPECT_TRUE(quick->profileLoaded);
}

// Two kinds of failure with opposite results: a source profile that cannot be loaded is skipped
// and counted, while a save the target refuses undoes the whole export.
TEST_F(ProfileExchangeTest, AnUnloadableProfileIsCountedAndARefusedSaveRollsBack)
{
    // a profile row without any section cannot be loaded
    ASSERT_TRUE(exec("INSERT INTO quickslicerprofile(PK, name, description, sha1, FK_PRINTERCONF) VALUES "
                     "(90, 'Broken', 'x', 'zz', 1)"));
    selectBundle(1);
    const QString file = fileIn("failures.db");
    LogCapture out;
    // 0 despite the failed profile; the count in the summary and the log line are what tell of it.
    EXPECT_EQ(run(&ProfileExchange::ExportDBQuickSlicerProfileFullBundle, file, kBundle), 0);
    EXPECT_NE(out.text().find("ExportDBQuickSlicerProfileFullBundle Problem with Profile_Load skipping "),
              std::string::npos);
    // Fine, Coarse and Broken make 3; two are written and one fails to load.
    EXPECT_EQ(lastText(), QString(kSummaryStart) +
                              "\nPrinter definition created\nBundle definition created\nTotal profiles:3\n"
                              "Exported successfully:2\nExported failures:1\nCreated:2");
    {
        FileConnection target(file);
        // The skipped profile leaves no row, and the two before it are kept.
        EXPECT_EQ(target.column("SELECT name FROM quickslicerprofile ORDER BY PK"), (QStringList{"Fine", "Coarse"}));
    }
    // the last load failed part way: no profile is loaded, so none is exported under a name
    EXPECT_FALSE(quick->profileLoaded);
    EXPECT_EQ(run(&ProfileExchange::ExportDBQuickSlicerProfile, fileIn("after.db"), kSingle), 0);
    EXPECT_EQ(boxTexts(), std::vector<QString>{kSingle + "|Please load a profile to export"});
    ASSERT_TRUE(exec("DELETE FROM quickslicerprofile WHERE PK = 90"));

    // an ordinary trigger of the target refuses the skirt rows: the save's boxes, nothing kept
    const QString refused = fileIn("refused.db");
    ASSERT_TRUE(QFile::copy(templateFile, refused));
    QFile(refused).setPermissions(QFile(refused).permissions() | QFileDevice::WriteOwner);
    QStringList before;
    {
        FileConnection target(refused);
        // The abort strikes in the middle of a profile, after an export into this otherwise empty
        // file has had to provide a printer and a configuration.
        target.exec("CREATE TRIGGER refuseSkirt BEFORE INSERT ON skirtconf BEGIN SELECT RAISE(ABORT, 'refused'); "
                    "END");
        // Counted after the trigger is in place, so these are the numbers the file must return to.
        before = target.counts();
    }
    selectBundle(1);
    // Unlike a failed load, a failed save ends the export with -1.
    EXPECT_EQ(run(&ProfileExchange::ExportDBQuickSlicerProfileFullBundle, refused, kBundle), -1);
    ASSERT_FALSE(answerer.boxes.empty());
    for (const ModalAnswerer::Box& box : answerer.boxes) {
        // No summary or success message may appear among the boxes, since those are not critical
        // ones.
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_NE(box.text, "Exported successfully");
    }
    EXPECT_EQ(answerer.boxes.back().title, "DB Issue");
    FileConnection target(refused);
    // Covers the printer and configuration rows too, which have to be rolled back together with
    // the profile.
    EXPECT_EQ(target.counts(), before);

    // the single export of a loaded profile the same way
    loadIntoQuick(fine.key);
    // Loads `fine` again first, because the refused bundle export may have left another profile in
    // the dialog.
    EXPECT_EQ(run(&ProfileExchange::ExportDBQuickSlicerProfile, refused, kSingle), -1);
    EXPECT_EQ(answerer.boxes.back().title, "DB Issue");
    EXPECT_EQ(target.counts(), before);
}

// Uses `DetailedDouble` to watch which loads and saves the detailed exports request and which
// texts they pass, without building any ranges.
TEST_F(ProfileExchangeTest, DetailedExportsGoThroughTheDialogsLoadAndSave)
{
    ASSERT_TRUE(exec("INSERT INTO detailedslicerprofile(PK, Name, Description, gcodePrefix, gcodeSuffix, sha1, "
                     "FK_PRINTERCONF) VALUES (41, 'Ranges', 'two ranges', 'G28', 'M84', 'sha1-of-41', 1), "
                     "(42, 'Other', 'o', 'G1', 'M2', 'sha1-of-42', 1)"));
    DetailedDouble exchange;
    const QString single = "Export Slicer Profile";
    const QString bundle = "Export Bundle Slicer Profiles";

    // nothing loaded
    detailed->currentPkValid = false;
    // The double must not be reached here; the export stops at the dialog's missing key.
    EXPECT_EQ(run(&ProfileExchange::ExportDBSlicerProfile, fileIn("d.db"), single, {QMessageBox::Yes}, &exchange), 0);
    EXPECT_EQ(boxTexts(), std::vector<QString>{single + "|Please load a profile to export"});

    // the loaded profile under its own name, the form's texts and offsets
    selectBundle(detailed, 1);
    detailed->detailedProfileTable->selectRecord(41);  // the loaded row clicked
    // Set by hand in place of a load, so that the dialog appears to hold profile 41.
    detailed->currentPkValid = true;
    detailed->currentPk = 41;
    detailed->setModified(false);
    // Editors 2 and 3 feed the prefix and the suffix. The typed texts differ from the stored "G28"
    // and "M84", so the recorded save shows which were used.
    detailed->form.gcodeEditors[2].textEditGCode->setPlainText("START");
    detailed->form.gcodeEditors[3].textEditGCode->setPlainText("END");
    detailed->form.ui.OriginX->setText("2.5");
    const QString file = fileIn("detailed.db");
    EXPECT_EQ(run(&ProfileExchange::ExportDBSlicerProfile, file, single, {QMessageBox::Yes}, &exchange), 0);
    EXPECT_EQ(lastText(), "Profile successfully exported");
    // No "load" entry: the loaded profile is written from the form as it stands.
    EXPECT_EQ(exchange.calls, QStringList{"save Ranges|two ranges|START|END|2.5"});
    exchange.calls.clear();
    // the bundle: the table's texts; the profile already present only counted
    {
        FileConnection target(file);
        // The file holds one profile so far, so no WHERE is needed. Its sha1 becomes the digest a
        // load of 41 gives, which makes it count as present.
        target.exec("UPDATE detailedslicerprofile SET sha1 = '" + exchange.digestOf(41) + "'");
    }
    selectBundle(detailed, 1);
    EXPECT_EQ(run(&ProfileExchange::ExportDBSlicerProfileFullBundle, file, bundle, {QMessageBox::Yes}, &exchange), 0);
    // Both profiles are loaded to learn their checksums, but 41 is found and only 42 is saved. Its
    // texts come from the table, while the offset 2.5 is still the one in the form, which the
    // double's load does not change.
    EXPECT_EQ(exchange.calls, (QStringList{"load 41", "load 42", "save Other|o|G1|M2|2.5"}));
    EXPECT_EQ(lastText(), QString(kSummaryStart) +
                              "\nPrinter definition reused\nBundle definition reused\nTotal profiles:2\n"
                              "Exported successfully:2\nExported failures:0\nCreated:1");

    // the last loaded profile (42) is there under its checksum
    {
        FileConnection target(file);
        // Replaces the double's fixed "written" with the digest of 42, so the next single export
        // can find it.
        target.exec("UPDATE detailedslicerprofile SET sha1 = '" + exchange.digestOf(42) + "' WHERE Name = 'Other'");
    }
    // The bundle export leaves its last loaded profile in the dialog, and the single export that
    // follows works from it.
    EXPECT_EQ(detailed->currentPk, 42u);
    EXPECT_EQ(run(&ProfileExchange::ExportDBSlicerProfile, file, single, {QMessageBox::Yes}, &exchange), 0);
    EXPECT_EQ(lastText(), "Profile already found in the target database");

    // without the dialog's own load every profile counts as a failure; nothing is created
    exchange.refuseLoad = true;
    exchange.calls.clear();
    const QString fresh = fileIn("fresh.db");
    // Failed loads alone do not fail the export: the result is 0 and both profiles are counted as
    // failures.
    EXPECT_EQ(run(&ProfileExchange::ExportDBSlicerProfileFullBundle, fresh, bundle, {QMessageBox::Yes}, &exchange), 0);
    EXPECT_NE(lastText().indexOf("Exported failures:2\nCreated:0"), -1) << lastText().toStdString();
    // the modified dialog is refused by the single export
    detailed->setModified(true);
    // The dialog still has a valid key, so the unsaved changes are what stops the export.
    EXPECT_EQ(run(&ProfileExchange::ExportDBSlicerProfile, file, single, {QMessageBox::Yes}, &exchange), 0);
    EXPECT_EQ(boxTexts(), std::vector<QString>{single + "|Please save the profile before exporting it"});
    detailed->setModified(false);
}

// Takes the real load and save, without the double, to check that the ranges travel along and that
// the written checksum finds the profile again.
TEST_F(ProfileExchangeTest, ALoadedDetailedProfileIsExportedWholeUnderItsChecksum)
{
    const qulonglong key = storeDetailedProfile(*db, "Whole", "all ranges", 1);
    ASSERT_NE(key, 0u);
    selectBundle(detailed, 1);
    // The profile was stored past the table's model, so the model has to read again before the row
    // can be selected.
    detailed->detailedProfileTable->model->select();
    detailed->detailedProfileTable->selectRecord(qlonglong(key));
    answerer.boxes.clear();
    detailed->SliceLoadProfile(true);
    ASSERT_TRUE(detailed->currentPkValid);
    ASSERT_EQ(detailed->currentPk, key);
    // SHA-1 gives 20 bytes, written as 40 hex characters. An empty text here would make the later
    // comparison worthless.
    ASSERT_EQ(detailed->loadedProfileSha1.size(), 40);

    const QString single = "Export Slicer Profile";
    const QString file = fileIn("whole.db");
    EXPECT_EQ(run(&ProfileExchange::ExportDBSlicerProfile, file, single), 0);
    EXPECT_EQ(lastText(), "Profile successfully exported");
    // Counts the rows linking a profile to its ranges. The whole table may be counted on both
    // sides because each database holds a single detailed profile.
    const QString ranges = "SELECT count(*) FROM mapdetailedslicertoslicer";
    const int stored = FileConnection(db->databaseName()).column(ranges).value(0).toInt();
    // Without ranges in the source, the comparison below would be 0 with 0.
    ASSERT_GT(stored, 0);
    {
        FileConnection target(file);
        EXPECT_EQ(target.column("SELECT Name || '/' || Description || '/' || sha1 FROM detailedslicerprofile"),
                  QStringList{"Whole/all ranges/" + detailed->loadedProfileSha1});
        EXPECT_EQ(target.column(ranges).value(0).toInt(), stored);
    }
    // the same profile again is found by its checksum and writes nothing
    FileConnection before(file);
    const QStringList counts = before.counts();
    EXPECT_EQ(run(&ProfileExchange::ExportDBSlicerProfile, file, single), 0);
    EXPECT_EQ(boxTexts(), std::vector<QString>{single + "|Profile already found in the target database"});
    // The target is unchanged in its row counts, so neither the profile nor any range was written
    // twice.
    EXPECT_EQ(before.counts(), counts);
}

// Cancelling must start nothing. Choosing a file must return at once and leave an import window
// running, which holds its connection until it is closed.
TEST_F(ProfileExchangeTest, ThePickersAskForAFileAndStartAnImport)
{
    struct Row {
        Operation op;
        const char* caption;
        // Not derivable from the caption: the adaptive importer writes "AdaptiveSlicer" as one
        // word where its caption has two.
        const char* importer;      // its connection's name
        const char* chooserTitle;  // the import's own window
        bool fileInTitle;          // the chosen file and "[*]" follow; else the dialog's own title
    };
    const Row rows[] = {
        {&ProfileExchange::ImportDBQuickSlicerProfile, "Import QuickSlicer Profile - Please choose a DB",
         "Import QuickSlicer Profile", "Quick Slicer - read only mode: ", true},
        {&ProfileExchange::ImportDBSlicerProfile, "Import Slicer Profile - Please choose a DB", "Import Slicer Profile",
         "Detailed Slicer - read only mode: ", true},
        {&ProfileExchange::ImportDBAdaptiveSlicerProfile, "Import Adaptive Slicer Profile - Please choose a DB",
         "Import AdaptiveSlicer Profile", "Adaptive Slicer - read only mode[*]", false},
    };
    const QString file = fileIn("source.db");
    // A copy, so that the import opens a file of the test and not the shared template.
    ASSERT_TRUE(QFile::copy(templateFile, file));
    QFile(file).setPermissions(QFile(file).permissions() | QFileDevice::WriteOwner);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        {
            LogCapture out;
            // No file and no queued answers: the picker has to end quietly with 0 after the one
            // file dialog.
            EXPECT_EQ(run(row.op, QString(), row.caption, {}), 0);
            EXPECT_EQ(fileDialogs, QStringList{QString(row.caption) + "|DB (*.db)"});
            EXPECT_EQ(out.text().find(row.importer), std::string::npos);
            EXPECT_FALSE(QSqlDatabase::contains(row.importer));
        }
        EXPECT_EQ(run(row.op, file, row.caption, {}), 0);
        // Lets the events run that the import needs to show its window.
        processEventsFor(50);
        // the import runs on its own: its chooser is open on the file
        EXPECT_TRUE(QSqlDatabase::contains(row.importer));
        // `windowTitle()` returns the text as it was set, so the "[*]" placeholder for the
        // modified mark is still in it.
        const QString title = row.fileInTitle ? row.chooserTitle + file + "[*]" : QString(row.chooserTitle);
        QWidget* chooser = nullptr;
        // The chooser is not handed back by the picker, so it is looked up by its title among the
        // visible top-level windows.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == title)
                chooser = w;
        ASSERT_NE(chooser, nullptr);
        chooser->close();
        // Objects released with deleteLater are not destroyed by plain event processing at this
        // level, so these events are sent explicitly. The connection can be gone only after that.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        processEventsFor(50);
        EXPECT_FALSE(QSqlDatabase::contains(row.importer));
    }
}

}  // namespace

namespace {

// The detailed exports and the import on the shipped seed database, through the detailed
// dialog's own load and save: what they write is compared row by row with what the save of
// the source profiles wrote.
class DetailedRoundTripTest : public ProjectWindowTest {
protected:
    DetailedRoundTripTest() : ProjectWindowTest("detailed-round-trip", false, true) {}

    // The rows of every table, by table, that came after `keys` (the highest keys of an
    // earlier moment), without their keys; the profile row without its creation time.
    using Rows = std::map<QString, QStringList>;
    using Keys = std::map<QString, qlonglong>;

    // The highest key per table, 0 for an empty one. Tables without a PK column are left out here
    // and in `rowsAfter`.
    static Keys lastKeys(QSqlDatabase* db)
    {
        Keys keys;
        for (const QString& table : db->tables()) {
            if (!storetest::columns(db, table).contains("PK"))
                continue;
            QSqlQuery q(*db);
            q.exec("SELECT COALESCE(MAX(PK), 0) FROM \"" + table + "\"");
            // Lower case, because the keys of one database file are later applied to another and
            // the names have to meet whatever their spelling.
            keys[table.toLower()] = q.next() ? q.value(0).toLongLong() : 0;
        }
        return keys;
    }
    // Collects the rows above the remembered keys. Taking `keys` just before an operation and
    // calling this afterwards gives what the operation added, provided it inserts with rising
    // keys.
    static Rows rowsAfter(QSqlDatabase* db, const Keys& keys)
    {
        Rows rows;
        for (const QString& table : db->tables()) {
            const QString name = table.toLower();
            if (!storetest::columns(db, table).contains("PK"))
                continue;
            // A table absent from `keys` counts from 0, so all of its rows are taken as new.
            const QString where = "PK > " + QString::number(keys.count(name) != 0 ? keys.at(name) : 0);
            QStringList found;
            // The columns are named one by one. This leaves out the creation time and the
            // configuration key, so a profile can be compared after it moved to another
            // configuration.
            if (name == "detailedslicerprofile") {
                QSqlQuery q(*db);
                q.exec("SELECT Name, Description, sha1, gcodePrefix, gcodeSuffix, homeOffsetX, homeOffsetY, homeOffsetZ "
                       "FROM detailedslicerprofile WHERE " + where + " ORDER BY PK");
                while (q.next()) {
                    QStringList values;
                    for (int i = 0; i < 8; ++i)
                        values << q.value(i).toString();
                    found << values.join('|');
                }
            } else {
                found = storedValues(db, table, where);
            }
            // Tables without new rows do not appear, so a lookup with `at` throws if nothing was
            // written there.
            if (!found.isEmpty())
                rows[name] = found;
        }
        return rows;
    }
    // Two profiles' rows one after the other, table by table.
    static Rows joined(const Rows& first, const Rows& second)
    {
        // Lists are appended in the order given. It has to be the order in which the profiles were
        // written, since `rowsAfter` sorts by key and `expectSameRows` compares in sequence.
        Rows all = first;
        for (const auto& [table, rows] : second)
            all[table] += rows;
        return all;
    }
    // Works on its own copy; names that are not present are ignored. They have to be given in
    // lower case like the keys of the map.
    static Rows without(Rows rows, std::initializer_list<const char*> tables)
    {
        for (const char* t : tables)
            rows.erase(t);
        return rows;
    }
    // Each table's difference, for a readable failure.
    static void expectSameRows(const Rows& expected, const Rows& actual)
    {
        // Collects the tables of both sides, so one that appears on a single side is reported as a
        // difference instead of being overlooked.
        std::set<QString> tables;
        for (const auto& entry : expected)
            tables.insert(entry.first);
        for (const auto& entry : actual)
            tables.insert(entry.first);
        for (const QString& table : tables) {
            const QStringList e = expected.count(table) != 0 ? expected.at(table) : QStringList();
            const QStringList a = actual.count(table) != 0 ? actual.at(table) : QStringList();
            // Compared as text with one row per line, and not fatal, so a failure shows the
            // differing rows of every affected table.
            EXPECT_EQ(a.join('\n').toStdString(), e.join('\n').toStdString()) << table.toStdString();
        }
    }

    // A click on the row of `view` whose first column holds `pk`.
    static void clickRecord(QTableView* view, qlonglong pk)
    {
        // Goes through the view with a real click, so the dialog reacts as it does for a user. The
        // key is read from column 0 and the click lands in column 1.
        QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toLongLong() == pk) {
                const QModelIndex cell = model->index(row, 1);
                // A row outside the visible part has no place in the viewport to click on, so it
                // is brought into view first.
                view->scrollTo(cell);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
                return;
            }
        ADD_FAILURE() << "no row " << pk;
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        db = &window.database;
        detailed = viewer->sliceDialog;
        ASSERT_NE(detailed, nullptr);
        viewer->preferencesDialog->ui->templateDatabase->setText(
            QString::fromStdString(testSeedDir() + "/TemplateDB.db"));
        QSqlQuery q(*db);
        // The seed's first configuration by key supplies both the later import target and the
        // printer used throughout.
        ASSERT_TRUE(q.exec("SELECT c.PK, c.FK_printercore FROM PrinterConf c ORDER BY c.PK") && q.next());
        seedConf = q.value(0).toLongLong();
        printer = q.value(1).toLongLong();
        // A new configuration under the same printer, so that the bundle export holds just the
        // profiles this test stores.
        ASSERT_TRUE(q.exec("INSERT INTO PrinterConf(Name, Description, FK_PRINTERCORE) VALUES ('Round', 'trip', "
                           + QString::number(printer) + ")"));
        conf = q.lastInsertId().toLongLong();
        FileConnection blank(QString::fromStdString(testSeedDir() + "/TemplateDB.db"));
        // A new export file starts as a copy of this template, so rows above these keys were
        // written by the export.
        templateKeys = lastKeys(&blank.db());
        // Has no cancel branch: `chosenFile` must be set before an operation opens a file dialog.
        answerer.otherModal = [this](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (files == nullptr)
                return false;
            files->findChild<QLineEdit*>("fileNameEdit")->setText(chosenFile);
            QMetaObject::invokeMethod(files, "accept");
            return true;
        };
    }
    void TearDown() override
    {
        if (detailed != nullptr)
            detailed->setModified(false);
        answerer.otherModal = nullptr;
    }

    // A profile of `ranges` saved into the new configuration as the dialog saves one; the
    // rows the save wrote.
    Rows storeSource(const QString& name, const std::vector<detailedranges::Range>& ranges, const char* prefix)
    {
        // Declared before the dialog, so it is destroyed after it and outlives the window created
        // on it.
        QWidget owner;
        SliceDialog dialog;
        dialog.database = db;
        dialog.createWindow(&owner);
        dialog.createDialogs();
        detailedranges::giveRanges(dialog, ranges);
        dialog.form.gcodeEditors[2].textEditGCode->setPlainText(prefix);
        dialog.form.ui.OriginX->setText("1.5");
        // Read after the dialog is built and just before the save, so the difference holds the
        // save's own rows.
        const Keys before = lastKeys(db);
        // The description is derived from the name: "Ranges" gets "Ranges text".
        DAODetailedProfileData record = dialog.profileRecordFromForm(name, name + " text");
        QCryptographicHash hash(QCryptographicHash::Sha1);
        qulonglong key = 0;
        db->transaction();
        // EXPECT, not ASSERT, so the transaction is still closed after a failure.
        EXPECT_EQ(dialog.SaveProfile_Insert(*db, record, qulonglong(conf), key, hash), 0);
        EXPECT_TRUE(db->commit());
        dialog.setModified(false);
        return rowsAfter(db, before);
    }

    // The configuration list belongs to a printer, so the printer is clicked first. The check at
    // the end stops a wrong selection from going unnoticed.
    void showBundle(qlonglong bundle)
    {
        detailed->printerTable->model->select();
        clickRecord(detailed->printerTable, printer);
        clickRecord(detailed->printerConfTable, bundle);
        ASSERT_EQ(qlonglong(detailed->printerConfTable->getCurrentPk()), bundle);
    }

    int runExport(Operation op, const QString& file)
    {
        chosenFile = file;
        answerer.boxes.clear();
        // Answers the question whether to create a new file; the exports of this fixture go to
        // files that do not exist yet.
        answerer.answers = {QMessageBox::Yes};
        ProfileExchange own;
        LogCapture quiet;
        return (own.*op)(viewer);
    }
    QString lastText() const { return answerer.boxes.empty() ? QString() : answerer.boxes.back().text; }
    QString fileIn(const char* name) const { return QString::fromStdString(env.work + "/") + name; }

    ModalAnswerer answerer;
    QSqlDatabase* db = nullptr;
    SliceDialog* detailed = nullptr;
    // `conf` receives the stored profiles; `seedConf` is where the exported file is imported
    // later.
    qlonglong printer = 0, seedConf = 0, conf = 0;
    QString chosenFile;
    Keys templateKeys;  // what a new export file holds
};

// One chain: two profiles are saved, exported as a bundle, exported singly and imported into
// another configuration. At each stage the new rows are compared with those the first save wrote.
TEST_F(DetailedRoundTripTest, ExportsAndTheImportWriteEveryRangeAsTheSourceHoldsIt)
{
    using detailedranges::kThreeRanges;
    const Rows ranges = storeSource("Ranges", kThreeRanges, "G28 ; three");
    const Rows plain = storeSource("Plain", {{"0.15", "0", "3", "only", true, false, false}}, "G28 ; one");
    // One slicerconf row per range. Checking this first makes sure the source is complete before
    // it serves as the reference.
    ASSERT_EQ(ranges.at("slicerconf").size(), 3);
    ASSERT_EQ(plain.at("slicerconf").size(), 1);

    // the user loads the three ranges, then exports the whole configuration
    showBundle(conf);
    // The profiles were saved through a separate dialog, so this table has to read them before one
    // can be clicked.
    detailed->detailedProfileTable->updateModel();
    clickRecord(detailed->detailedProfileTable,
                storetest::scalar(db, "SELECT PK FROM detailedslicerprofile WHERE Name = 'Ranges'").toLongLong());
    answerer.answers = {QMessageBox::Yes};
    {
        LogCapture quiet;
        detailed->form.ui.LoadProfile->click();
    }
    ASSERT_TRUE(detailed->currentPkValid);
    // The load really filled the form with the three ranges, so the exports start from a dialog
    // with content.
    ASSERT_EQ(detailed->form.ui.layerWidget->rowCount(), 3);

    const QString bundle = fileIn("bundle.db");
    ASSERT_EQ(runExport(&ProfileExchange::ExportDBSlicerProfileFullBundle, bundle), 0);
    EXPECT_EQ(lastText(), QString(kSummaryStart) +
                              "\nPrinter definition created\nBundle definition created\nTotal profiles:2\n"
                              "Exported successfully:2\nExported failures:0\nCreated:2");
    {
        FileConnection target(bundle);
        // `Ranges` was stored before `Plain`, and the export is expected to keep that order.
        // Printer and configuration rows are dropped because the reference holds only what saving
        // a profile wrote.
        expectSameRows(joined(ranges, plain),
                       without(rowsAfter(&target.db(), templateKeys), {"printercore", "printerconf"}));
    }

    // the selected profile's export writes the row selected, under its own name
    const QString selected = detailed->detailedProfileTable->getCurrentName();
    const QString single = fileIn("single.db");
    ASSERT_EQ(runExport(&ProfileExchange::ExportDBSlicerProfile, single), 0);
    EXPECT_EQ(lastText(), "Profile successfully exported");
    QString exported;
    {
        FileConnection target(single);
        exported = target.column("SELECT Name FROM detailedslicerprofile").value(0);
        const Rows written = without(rowsAfter(&target.db(), templateKeys), {"printercore", "printerconf"});
        // Which of the two profiles was written is read from the file, and its rows are compared
        // with that profile's reference.
        expectSameRows(exported == "Ranges" ? ranges : plain, written);
    }
    EXPECT_EQ(exported, selected.isEmpty() ? QString("Plain") : selected);  // else the one the bundle export loaded last

    // the bundle file imported into the seed's own configuration of the main database
    showBundle(seedConf);
    // Taken after the export and before the import, so the comparison at the end sees just the
    // imported rows.
    const Keys beforeImport = lastKeys(db);
    chosenFile = bundle;
    ProfileExchange own;
    EXPECT_EQ(own.ImportDBSlicerProfile(viewer), 0);
    processEventsFor(50);
    // Clears itself if the window is deleted, which can happen while the events after the import
    // click are processed.
    QPointer<QDialog> chooser;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle().startsWith("Detailed Slicer - read only mode: "))
            chooser = qobject_cast<QDialog*>(w);
    ASSERT_NE(chooser, nullptr);
    SliceDialog* from = nullptr;
    // The import's dialog object is reached through its window, because its tables have to be
    // clicked before importing.
    for (SliceDialog* d : viewer->findChildren<SliceDialog*>())
        if (d->form.window == chooser.data())
            from = d;
    ASSERT_NE(from, nullptr);
    from->printerTable->model->select();
    // In the exported file, printer and configuration were the first rows written to their tables,
    // so both have key 1.
    clickRecord(from->printerTable, 1);
    clickRecord(from->printerConfTable, 1);
    answerer.boxes.clear();
    {
        LogCapture quiet;
        QTest::mouseClick(chooser->findChild<QPushButton*>("importFromBundleButton"), Qt::LeftButton);
        processEventsFor(50);
    }
    // The seed's configuration holds neither profile, so both are imported and none is counted as
    // a duplicate.
    EXPECT_EQ(lastText(), "Imported profiles :2\nDuplicates :0\nLoad Errors :0\n");
    // The imported rows match the originals although they went through a file and into another
    // configuration. Rows in defaultprofile are not part of a profile's save, so they are left
    // out.
    expectSameRows(joined(ranges, plain), without(rowsAfter(db, beforeImport), {"defaultprofile"}));
    // Deferred deletions are carried out here, while the window and the database the import used
    // still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    processEventsFor(20);
}

}  // namespace
