// Quick profile import from another database file: the opening with its version check and
// upgraded copy, the chooser, the single, bundle and printer imports into the target bundle,
// and the question about the commands an imported profile would run.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QMessageBox>
#include <QCryptographicHash>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableWidget>
#include <QTimer>

#include "tests/store/OtherConnectionLock.h"
#include "app/GCodePPDialog.h"
#include "app/GCodePPRunner.h"
#include "app/GPXDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "projects/ImportDBQuickSlicer.h"
#include "projects/StoredQuickProfile.h"
#include "store/DAOProfileDigest.h"
#include "support/FileConnection.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "support/TestPaths.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tests/store/UpgradeFixtures.h"
#include "ui_quickSlice.h"

namespace {

// First column of the first row as a number, or -1 when the query fails or has no row. A broken
// query therefore can't pass for a count of 0.
int countOf(QSqlDatabase& db, const QString& query)
{
    QSqlQuery q(db);
    return q.exec(query) && q.next() ? q.value(0).toInt() : -1;
}

// First column of every row. The result of exec is not looked at, so a failed query gives an empty
// list, the same as a query without rows.
QStringList columnOf(QSqlDatabase& db, const QString& query)
{
    QStringList out;
    QSqlQuery q(db);
    q.exec(query);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Every table's row count, "table=n".
QStringList countsOf(QSqlDatabase& db)
{
    QStringList out;
    // SQLite's own tables are left out and the names sorted, so two lists taken at different
    // moments can be compared as a whole to show that no table gained or lost rows.
    for (const QString& t :
         columnOf(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"))
        out << t + "=" + QString::number(countOf(db, "SELECT count(*) FROM \"" + t + "\""));
    return out;
}

// A quick profile saved by a dialog on `db`, the form as at a first opening, changed by `tweak`.
StoredQuickProfile storeProfile(QSqlDatabase& db, const QString& name, qulonglong conf,
                                const std::function<void(QuickSliceDialog&)>& tweak)
{
    // The profile goes through a real dialog instead of plain SQL, so its rows and checksum are
    // those that the dialog's own save writes.
    QuickSliceDialog dialog(nullptr, Qt::WindowFlags());
    prepareQuickProfileDialog(dialog, db);
    fillAsFirstOpening(dialog);
    if (tweak)
        tweak(dialog);
    StoredQuickProfile stored;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // One transaction around the save: a save that fails halfway leaves no rows behind.
    db.transaction();
    if (dialog.SaveProfile_Insert(db, name, name + " text", conf, stored.key, hash) != 0) {
        db.rollback();
        // The key may have been filled in before the failure. 0 is what callers test for, so it is
        // set again here and sha1 stays as constructed.
        stored.key = 0;
    } else {
        db.commit();
        stored.sha1 = DAOProfileDigest::hexText(hash);
    }
    dialog.setModified(false);
    return stored;
}

// Calls `shown` for every message box as it is shown, before anyone can answer it.
class ShowWatch : public QObject {
public:
    // The filter sits on the application object, so it sees events for widgets it has no pointer
    // to, such as message boxes built inside the import.
    explicit ShowWatch(std::function<void(QWidget*)> shown) : shown_(std::move(shown)) { qApp->installEventFilter(this); }
    ~ShowWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event reaches the box before its modal loop starts, so the callback sees the
        // program as it stands when the question appears.
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                shown_(box);
        // False lets the event go on to the box. True would swallow it.
        return false;
    }

private:
    std::function<void(QWidget*)> shown_;
};

// Deferred deletes run, then pending events.
void settle()
{
    // processEvents leaves deferred deletes alone, so an object that called deleteLater would
    // outlive the test step without this explicit send. The second send below takes those
    // requested while the pending events ran.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    processEventsFor(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The nozzle size is what the tests vary to make profiles differ: another size means another
// checksum, so the profile is no duplicate.
void nozzle(QuickSliceDialog& d, const char* size) { d.globalEntry.ui->ExtruderNozzleSize->setText(size); }

// Two enabled post-processing rows, one disabled, and the GPX conversion on.
void withCommands(QuickSliceDialog& d)
{
    nozzle(d, "0.5");
    QTableWidget* table = d.globalEntry.gcodePPDialog->ui.tableWidget;
    // Column 0 is the enabled flag, 1 the label and 3 the command. The question about commands
    // shows label and command, as in "Strip: strip.sh".
    const char* rows[][4] = {{"Y", "Strip", "s", "strip.sh"}, {"N", "Off", "o", "off.sh"}, {"Y", "Upload", "u", "up.sh"}};
    // The row count comes first, because setItem needs an existing row. The table owns the items
    // it is given.
    table->setRowCount(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    d.globalEntry.ui->UseGPX->setChecked(true);
}

// Fixture with two databases: the project window's own one is the target, and a file opened by the
// import is the source. Tests select a target bundle, open the source, pick a bundle in the
// chooser, call an import method and then compare the message boxes, the target's rows and the
// source's bytes.
class ImportDBQuickSlicerTest : public ProjectWindowTest {
protected:
    ImportDBQuickSlicerTest() : ProjectWindowTest("import-db-quick", true) {}

    void SetUp() override
    {
        // A fatal failure in the base set-up would only return from that function. The wrapper
        // stops here too, before the window and viewer are used.
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        db = &window.database;
        target = viewer->quickSliceDialog;
        ASSERT_NE(target, nullptr);
        templateFile = QString::fromStdString(testSeedDir() + "/TemplateDB.db");
        // the target: printer "B N" with bundle "T" holding the default profile
        for (const char* s : {"INSERT INTO PrinterCore(PK, Brand, Name) VALUES (1, 'B', 'N')",
                              "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (1, 'T', 't', 1)"}) {
            QSqlQuery q(*db);
            ASSERT_TRUE(q.exec(s)) << s;
        }
        // No tweak: the form stays as at a first opening. The source's "Equal" is stored the same
        // way, which is what makes it a duplicate of this one.
        targetDefault = storeProfile(*db, "Target default", 1, nullptr);
        ASSERT_NE(targetDefault.key, 0u);
        answerer.otherModal = nullptr;
    }

    void TearDown() override
    {
        // The pointer is null when the import has already ended by itself. Otherwise its
        // connection is released here and settle() runs the deletes that follow.
        if (import)
            import->releaseDB();
        settle();
        // An import into a modified target asks whether to save first, so the flag is cleared
        // rather than left set on the dialog.
        target->setModified(false);
        answerer.answers.clear();
    }

    QString fileIn(const QString& name) const { return QString::fromStdString(env.work + "/") + name; }

    // The source: printer "B N" keyed apart from the target's, bundle C1 of three profiles
    // (the first equal to the target's default, the second with commands), C2 of two.
    // Stored by the first test that asks (each profile goes through a whole dialog), then
    // copied: every test starts from the same file and the same keys.
    QString makeSource(const QString& name)
    {
        struct Made {
            QString file;  // empty until stored
            StoredQuickProfile equal, commands, third;
        };
        // Static, because gtest builds a new fixture for each test and members would be lost
        // between them.
        static Made made;
        if (made.file.isEmpty()) {
            const QString file = QString::fromStdString(scratchDir("import-db-quick-source") + "/source.db");
            storeSource(file);
            // Returns before `made` is filled, so a source that failed to store is not kept and
            // the next test that asks tries again.
            if (HasFailure())
                return QString();
            made = {file, c1Equal, c1Commands, c1Third};
        }
        const QString file = fileIn(name);
        // QFile::copy does not overwrite, so an existing file of that name has to go first.
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(made.file, file));
        // A copy takes over the permissions of its original. The owner's write bit is added so
        // that a test can still change the file before importing it.
        QFile(file).setPermissions(QFile(file).permissions() | QFileDevice::WriteOwner);
        // The members are new in each test, so keys and checksums are put back from the stored
        // set. They hold for the copy because it has the same rows.
        c1Equal = made.equal;
        c1Commands = made.commands;
        c1Third = made.third;
        // The duplicate tests rest on this. It also shows that name, description and bundle are
        // not part of the checksum, since "Equal" and "Target default" differ in all three.
        EXPECT_EQ(c1Equal.sha1, targetDefault.sha1);
        return file;
    }
    void storeSource(const QString& file)
    {
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(templateFile, file));
        QFile(file).setPermissions(QFile(file).permissions() | QFileDevice::WriteOwner);
        // The connection object lives until this function returns, so makeSource copies the file
        // only after it is gone.
        FileConnection source(file);
        // Printer 5 and bundles 7 and 8, where the target has printer 1 and bundle 1: an import
        // that carried a source key over would show up in the wrong place.
        source.exec("INSERT INTO PrinterCore(PK, Brand, Name) VALUES (5, 'B', 'N')");
        source.exec("INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (7, 'C1', 'c1', 5), "
                    "(8, 'C2', 'c2', 5)");
        c1Equal = storeProfile(source.db(), "Equal", 7, nullptr);
        // "Commands" has nozzle 0.5, and the later ones 0.6, 0.7 and 0.8. Each gets a checksum of
        // its own, so "Equal" is the one duplicate in a fresh target.
        c1Commands = storeProfile(source.db(), "Commands", 7, withCommands);
        c1Third = storeProfile(source.db(), "Third", 7, [](QuickSliceDialog& d) { nozzle(d, "0.6"); });
        storeProfile(source.db(), "C2 first", 8, [](QuickSliceDialog& d) { nozzle(d, "0.7"); });
        storeProfile(source.db(), "C2 second", 8, [](QuickSliceDialog& d) { nozzle(d, "0.8"); });
    }

    void selectTargetBundle(bool select)
    {
        // SetUp inserted the printer with plain SQL, so the table model has to read again before
        // the record can be selected. The printer goes before the bundle that belongs to it.
        target->printerTable->model->select();
        target->printerTable->selectRecord(1);
        if (select)
            target->printerConfTable->selectRecord(1);
        else
            target->printerConfTable->clearSelection();
    }

    // The import is held by a guarded pointer and ends itself: after settle() a null `import`
    // means that it refused the file or has finished.
    void open(const QString& file)
    {
        import = new ImportDBQuickSlicer(file, viewer);
        settle();
    }

    // The chooser shows bundle `conf` of printer 5.
    void chooseBundle(qlonglong conf)
    {
        ASSERT_TRUE(import && import->chooser);
        QuickSliceDialog* c = import->chooser;
        // Same order as for the target: read again, then the printer, then one of its bundles.
        c->printerTable->model->select();
        c->printerTable->selectRecord(5);
        c->printerConfTable->selectRecord(conf);
    }

    QStringList targetNames()
    {
        // Ordered by key, which is the order of insertion here, so a comparison checks the order
        // of the imports as well as the names.
        return columnOf(*db, "SELECT name FROM quickslicerprofile WHERE FK_PRINTERCONF = 1 ORDER BY PK");
    }

    // Title and text joined as "title|text". Comparing the whole list checks the number, order and
    // wording of the boxes at once.
    std::vector<QString> boxTexts() const
    {
        std::vector<QString> out;
        for (const ModalAnswerer::Box& b : answerer.boxes)
            out.push_back(b.title + "|" + b.text);
        return out;
    }

    // `boxes` collects what was shown and `answers` holds the replies to give. Tests clear `boxes`
    // before a step so that the comparison covers that step alone.
    ModalAnswerer answerer;
    // Points at the window's own database object. The fixture does not own it.
    QSqlDatabase* db = nullptr;
    QuickSliceDialog* target = nullptr;
    QString templateFile;
    // Guarded, because the import object deletes itself. A plain pointer would dangle after Cancel
    // or a refused file.
    QPointer<ImportDBQuickSlicer> import;
    // `targetDefault` holds a key of the target database. The other three hold keys of the source
    // file, so the two kinds must not be mixed.
    StoredQuickProfile targetDefault, c1Equal, c1Commands, c1Third;
};

// Name of the Qt connection the import opens on the source. While QSqlDatabase knows this name the
// source is still attached, and it must be gone once the import has ended.
const QString kName = "Import QuickSlicer Profile";

// Each row builds a file from the template, sets its version, opens it and checks the boxes, the
// chooser, the copy and the clean-up. Whatever the outcome, the chosen file must keep its bytes
// and the connection must be gone.
TEST_F(ImportDBQuickSlicerTest, TheOpeningChecksTheVersionAndReadsAnOlderFileThroughACopy)
{
    struct Row {
        const char* name;
        const char* file;       // the chosen file's name
        const char* version;    // null: no version row; "BETA_0": a real older file
        QMessageBox::StandardButton answer;
        bool chooser;           // a chooser opens
        const char* copy;       // the copy it reads, empty: none
        std::vector<QString> boxes;
    };
    const QString newer = "DB version issue|The version of the provided DB is newer than this version of the product "
                          "supports.";
    const QString ask = "Old DB version found|The version of the provided DB is an older version that this version "
                        "does not support. Can we upgrade it in a temporary DB to allow the import ?";
    const QString unreadable = "DB version issue|Cannot load the DB version, this is not supported by the version of "
                               "this product";
    // Versions compare by number: R1_10_0 is later than R1_1_0, though as text it sorts earlier
    // because '0' comes before '_'. A name of no known form, "Zeta", counts as newer. The copy
    // gets its number before the first dot, so a.b.db becomes a_0.b.db, and the number goes up
    // while a file of that name exists, so profiles_0.db leads to profiles_1.db.
    const Row rows[] = {
        {"current", "profiles.db", "R1_1_0", QMessageBox::Yes, true, "", {}},
        {"later minor", "profiles.db", "R1_2_0", QMessageBox::Yes, false, "", {newer}},
        {"later by number, earlier as text", "profiles.db", "R1_10_0", QMessageBox::Yes, false, "", {newer}},
        {"unknown", "profiles.db", "Zeta", QMessageBox::Yes, false, "", {newer}},
        {"older, declined", "profiles.db", "BETA_3", QMessageBox::No, false, "", {ask}},
        {"no version row, declined", "profiles.db", nullptr, QMessageBox::No, false, "", {unreadable, ask}},
        {"older, upgraded beside an earlier copy", "profiles.db", "BETA_0", QMessageBox::Yes, true, "profiles_1.db",
         {ask}},
        {"several dots", "a.b.db", "BETA_0", QMessageBox::Yes, true, "a_0.b.db", {ask}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = fileIn(row.file);
        // Rows share file names, so the file of the previous row is replaced.
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(templateFile, file));
        QFile(file).setPermissions(QFile(file).permissions() | QFileDevice::WriteOwner);
        {
            FileConnection source(file);
            // A changed version text is enough for rows that stop at a box. The BETA_0 rows go on
            // to a real upgrade, so their file is turned into an actual older database.
            if (row.version == nullptr)
                source.exec("DELETE FROM DbVersion");
            else if (QString(row.version) == "BETA_0")
                ASSERT_TRUE(storetest::makeBeta0(&source.db()).isEmpty());
            else
                source.exec(QString("UPDATE DbVersion SET Version = '%1'").arg(row.version));
        }
        // Put back for every row, so that "profiles_0.db" is taken and the upgrade has to choose
        // the next number.
        QFile::remove(fileIn("profiles_0.db"));
        ASSERT_TRUE(QFile::copy(templateFile, fileIn("profiles_0.db")));  // an earlier copy
        // Read after the version was changed and before the import opens the file, so any later
        // difference comes from the import.
        const std::string bytes = readFileBytes(file.toStdString());
        answerer.boxes.clear();
        answerer.answers = {row.answer};
        open(file);
        EXPECT_EQ(boxTexts(), row.boxes);
        EXPECT_EQ(bool(import), row.chooser);
        // An empty name stays empty. Passing it to fileIn would give the work directory instead
        // and the comparison with the import's own file name would fail.
        const QString copy = QString(row.copy).isEmpty() ? QString() : fileIn(row.copy);
        if (row.chooser) {
            ASSERT_NE(import->chooserWindow(), nullptr);
            EXPECT_TRUE(import->chooserWindow()->isVisible());
            // The title names the chosen file even when a copy is being read. "[*]" is Qt's place
            // for the modified mark, and windowTitle() returns it as written.
            EXPECT_EQ(import->chooserWindow()->windowTitle(), "Quick Slicer - read only mode: " + file + "[*]");
            EXPECT_EQ(import->usesTemporaryCopy, !copy.isEmpty());
            EXPECT_EQ(import->temporaryCopyFileName, copy);
            EXPECT_TRUE(QSqlDatabase::contains(kName));
            if (!copy.isEmpty()) {
                EXPECT_TRUE(QFile::exists(copy));
            }
            // Cancel: the chooser, the connection and the copy go
            auto* cancel = import->chooserWindow()->findChild<QPushButton*>("SaveProfile");
            ASSERT_NE(cancel, nullptr);
            // The chooser is a quick slice dialog with its buttons given other tasks: the one
            // named SaveProfile cancels here.
            EXPECT_EQ(cancel->text(), "Cancel");
            cancel->click();
            settle();
            EXPECT_FALSE(import);
        }
        // Checked for refused files as well as for cancelled choosers: no path may leave the
        // connection registered.
        EXPECT_FALSE(QSqlDatabase::connectionNames().contains(kName));
        // Both possible copy names are checked in every row, so a copy made where none is expected
        // would be noticed too.
        EXPECT_FALSE(QFile::exists(fileIn("profiles_1.db")));
        EXPECT_FALSE(QFile::exists(fileIn("a_0.b.db")));
        EXPECT_EQ(readFileBytes(file.toStdString()), bytes);
    }
}

// An import can end through its window, through the loss of its chooser, or because another of its
// kind is already open. In each case the connection name must become free for the next one.
TEST_F(ImportDBQuickSlicerTest, TheChooserClosesLikeCancelAndASecondImportRaisesIt)
{
    const QString file = makeSource("source.db");
    open(file);
    ASSERT_TRUE(import);
    QDialog* window = import->chooserWindow();
    EXPECT_EQ(window->findChild<QPushButton*>("pushButtonSlice")->text(), "Import");
    EXPECT_EQ(window->findChild<QPushButton*>("pushButtonSlice")->toolTip(), "Import selected profile");
    EXPECT_EQ(import->importFromBundleButton->text(), "Import from Bundle");
    EXPECT_EQ(import->importFromPrinterButton->text(), "Import from Printer");
    // No cell can be edited in place, in keeping with a source that is only read.
    EXPECT_EQ(import->chooser->quickProfileTable->editTriggers(), QAbstractItemView::NoEditTriggers);
    saveWindowPng(window, "import-quick-chooser");
    // a second import of the same kind raises the first one
    QPointer<ImportDBQuickSlicer> second = new ImportDBQuickSlicer(file, viewer);
    // The second object finds the first one alive, and is itself deleted in this call.
    settle();
    EXPECT_FALSE(second);
    EXPECT_TRUE(import);
    // the title-bar close is Cancel
    window->close();
    settle();
    EXPECT_FALSE(import);
    EXPECT_FALSE(QSqlDatabase::connectionNames().contains(kName));

    // a chooser its viewer took ends its import: the next one opens anew
    open(file);
    ASSERT_TRUE(import);
    // Deletes the chooser from outside, so the import gets no Cancel. The next import is built
    // before settle() runs, at a moment when the old object may still be around, and must not take
    // it for a running one.
    delete import->chooser.data();
    QPointer<ImportDBQuickSlicer> third = new ImportDBQuickSlicer(file, viewer);
    settle();
    EXPECT_FALSE(import);
    ASSERT_TRUE(third);
    // `import` takes over the third one below, so that TearDown releases it.
    EXPECT_NE(third->chooserWindow(), nullptr);
    import = third;
}

// Goes through the outcomes in order: no target bundle, a lone duplicate, a bundle with one
// duplicate and two new profiles, and the same bundle again. Each step relies on the rows left by
// the one before.
TEST_F(ImportDBQuickSlicerTest, SingleAndBundleImportsSkipDuplicatesAndAskAboutCommands)
{
    const QString file = makeSource("source.db");
    const std::string sourceBytes = readFileBytes(file.toStdString());
    open(file);
    ASSERT_TRUE(import);
    chooseBundle(7);

    // no target bundle: the chooser stays open
    selectTargetBundle(false);
    import->chooser->quickProfileTable->selectRecord(qlonglong(c1Third.key));
    answerer.boxes.clear();
    import->accept();
    EXPECT_EQ(boxTexts(),
              std::vector<QString>{"Import issue|Please select the bundle where the profile must be imported"});
    EXPECT_TRUE(import->chooserWindow()->isVisible());

    // the duplicate is only selected
    selectTargetBundle(true);
    import->chooser->quickProfileTable->selectRecord(qlonglong(c1Equal.key));
    answerer.boxes.clear();
    // A duplicate counts as success: the result is 0, no row is added, and the target's selection
    // moves to the profile with the same checksum, whatever its name.
    EXPECT_EQ(import->importSingleProfileFromDB(false, false, true), 0);
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Import Profile|Existing profile found in the db and selected"});
    EXPECT_EQ(target->quickProfileTable->getCurrentPk(), targetDefault.key);
    EXPECT_EQ(targetNames(), QStringList{"Target default"});

    // the bundle: the commands box lists both enabled rows and the GPX line; kept
    int targetRowsWhileAsked = -1;
    answerer.otherModal = nullptr;
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    bool summaryPictured = false;
    // Declared after the variables it captures by reference, so it is destroyed before them. It
    // stays active until the test ends, hence the two guards that keep the first values.
    ShowWatch watch([&](QWidget* shown) {
        // Counts the target's profiles at the moment of the question. -1 means that it was not
        // asked yet.
        if (shown->windowTitle() == "Imported commands" && targetRowsWhileAsked < 0)
            targetRowsWhileAsked = countOf(*db, "SELECT count(*) FROM quickslicerprofile");
        if (shown->windowTitle() == "Import Profiles from Bundle" && !summaryPictured) {
            summaryPictured = true;
            // The box may be answered and gone by the time the timer fires, so the callback holds
            // a guarded pointer and checks it.
            QPointer<QWidget> box = shown;
            // A zero timer puts the picture off until the event loop runs again, when the show
            // event has been dealt with.
            QTimer::singleShot(0, [box] {
                if (box)
                    saveWindowPng(box, "import-quick-summary");
            });
        }
    });
    EXPECT_EQ(import->importBundleProfilesFromDB(false, false, true), 0);
    // Just "Target default": the question comes before the first profile is written.
    EXPECT_EQ(targetRowsWhileAsked, 1);
    // One question for the whole bundle and one summary. "Equal" and "Third" have no commands to
    // ask about.
    ASSERT_EQ(answerer.boxes.size(), 2u);
    EXPECT_EQ(answerer.boxes[0].title, "Imported commands");
    EXPECT_NE(answerer.boxes[0].text.indexOf("Strip: strip.sh\nUpload: up.sh\nGPX: "), -1)
        << answerer.boxes[0].text.toStdString();
    EXPECT_EQ(answerer.boxes[0].text.indexOf("off.sh"), -1);
    // The three numbers add up to the bundle: 2 new, 1 duplicate and 0 errors for its 3 profiles.
    EXPECT_EQ(boxTexts()[1], "Import Profiles from Bundle|Imported profiles :2\nDuplicates :1\nLoad Errors :0\n");
    EXPECT_EQ(targetNames(), (QStringList{"Target default", "Commands", "Third"}));
    EXPECT_EQ(target->quickProfileTable->getCurrentPk(),
              columnOf(*db, "SELECT max(PK) FROM quickslicerprofile").value(0).toULongLong());
    // the target's form holds the last stored profile, now its loaded one
    EXPECT_FALSE(target->modified);
    EXPECT_EQ(target->loadedProfilePk, target->quickProfileTable->getCurrentPk());
    // kept as in the source: the same checksum, the rows enabled
    EXPECT_EQ(columnOf(*db, "SELECT sha1 FROM quickslicerprofile WHERE name = 'Commands'"),
              QStringList{c1Commands.sha1});
    // The disabled row was imported as well but is not counted here: three rows stored, two of
    // them with 'Y'.
    EXPECT_EQ(countOf(*db, "SELECT count(*) FROM gcodepostprocess WHERE Enabled = 'Y'"), 2);
    EXPECT_EQ(countOf(*db, "SELECT count(*) FROM gcodegpx"), 1);
    // a second run finds them all
    answerer.boxes.clear();
    // "Commands" was kept unchanged and so has its source checksum in the target. It now counts as
    // a duplicate, and with nothing new to store there is no question either.
    EXPECT_EQ(import->importBundleProfilesFromDB(false, false, true), 0);
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Import Profiles from Bundle|Imported profiles :0\nDuplicates :3\n"
                                               "Load Errors :0\n"});
    saveWindowPng(import->chooserWindow(), "import-quick-after-bundle");
    // the source was only read
    import->releaseDB();
    settle();
    EXPECT_EQ(readFileBytes(file.toStdString()), sourceBytes);
}

// Ties the question to what really happens: the same imported rows are compared with the text of
// the box and then run. A spelling that one side took as enabled and the other did not would make
// the test fail.
TEST_F(ImportDBQuickSlicerTest, TheConsentListsExactlyTheImportedRowsThatRun)
{
    // one row per Enabled spelling another file may hold; each row writes its number when run
    struct Case {
        const char* enabled;  // null: stored as NULL
        bool runs;
    } cases[] = {{"Y", true},   {"", false},   {"y", false}, {"yes", false}, {"1", false},
                 {" Y", false}, {"true", false}, {"N", false}, {nullptr, false}};
    const QString out = fileIn("ran.txt");
    const QString script = fileIn("mark.sh");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Called as "mark.sh FILE N", the script adds N to FILE, so the file ends up listing the
        // rows that ran, in order.
        f.write("#!/bin/sh\necho \"$2\" >> \"$1\"\n");
    }
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    const QString file = fileIn("spellings.db");
    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(templateFile, file));
    QFile(file).setPermissions(QFile(file).permissions() | QFileDevice::WriteOwner);
    // Declared outside the block because its key is needed after the source connection is gone.
    StoredQuickProfile spelled;
    {
        FileConnection source(file);
        ASSERT_TRUE(source.exec("INSERT INTO PrinterCore(PK, Brand, Name) VALUES (5, 'B', 'N')"));
        ASSERT_TRUE(source.exec("INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (7, 'C1', 'c1', 5)"));
        spelled = storeProfile(source.db(), "Spelled", 7, [&](QuickSliceDialog& d) {
            QTableWidget* table = d.globalEntry.gcodePPDialog->ui.tableWidget;
            table->setRowCount(int(std::size(cases)));
            for (int r = 0; r < int(std::size(cases)); ++r) {
                // A table item holds text and can't stand for NULL, and the empty text is a case
                // of its own. "X" marks the row until the UPDATE below turns it into NULL.
                table->setItem(r, 0, new QTableWidgetItem(cases[r].enabled != nullptr ? cases[r].enabled : "X"));
                table->setItem(r, 1, new QTableWidgetItem(QString("row%1").arg(r)));
                // Each command carries its own row number, so the output tells which row ran.
                // Column 2 gets no item.
                table->setItem(r, 3, new QTableWidgetItem(script + " " + out + " " + QString::number(r)));
            }
        });
        ASSERT_NE(spelled.key, 0u);
        ASSERT_TRUE(source.exec("UPDATE gcodepostprocess SET Enabled = NULL WHERE Enabled = 'X'"));
    }
    open(file);
    ASSERT_TRUE(import);
    chooseBundle(7);
    selectTargetBundle(true);
    import->chooser->quickProfileTable->selectRecord(qlonglong(spelled.key));
    answerer.boxes.clear();
    // the NULL written behind the profile's back changed its checksum: the source is only
    // read, so nothing asks about it
    answerer.answers = {QMessageBox::Yes};
    ASSERT_EQ(import->importSingleProfileFromDB(false, false, true), 0);

    QStringList listed, ran;
    for (size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].runs) {
            // The first arg() fills both %1 places, the second %2 and %3. Row 0 becomes "row0:
            // SCRIPT OUT 0", the label and command stored above.
            listed << QString("row%1: %2 %3 %1").arg(i).arg(script, out);
            ran << QString::number(i);
        }
    ASSERT_EQ(answerer.boxes.size(), 2u);
    EXPECT_EQ(answerer.boxes[0].title, "Imported commands");
    // The whole text is compared, so an extra row that will not run fails the test just as a
    // missing one does.
    EXPECT_EQ(answerer.boxes[0].text, "The imported profile runs these commands after each slice:\n\n" + listed.join('\n')
                                          + "\n\nKeep them enabled ?");
    // the target's table after the import is what its next G-code save runs
    QTableWidget* imported = target->globalEntry.gcodePPDialog->ui.tableWidget;
    // Rows that do not run are imported too. They are left out of the question, not out of the
    // profile.
    ASSERT_EQ(imported->rowCount(), int(std::size(cases)));
    GCodePPRunner runner;
    runner.setup(imported, fileIn("part.gcode"));
    runner.runAll();
    // The runner works through the event loop, so events are processed until it is done, for at
    // most 20 seconds.
    EXPECT_TRUE(processEventsUntil([&runner] { return !runner.isRunning(); }, 20000));
    QFile ranFile(out);
    QStringList lines;
    // If no command ran there is no file. `lines` then stays empty and the comparison below fails.
    if (ranFile.open(QIODevice::ReadOnly))
        lines = QString::fromUtf8(ranFile.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, ran);
}

TEST_F(ImportDBQuickSlicerTest, TheSourceFileIsOnlyReadByteForByte)
{
    // a source without the lookup indexes: a writable connection would add them
    const QString file = makeSource("unindexed.db");
    {
        FileConnection source(file);
        for (const char* index : {"lookupidx_quickslicer_firstlayer", "lookupidx_quickslicer_slicer",
                                  "lookupidx_quickslicer_printermode"})
            source.exec(QString("DROP INDEX IF EXISTS %1").arg(index));
    }
    // Read after the indexes were dropped: adding one of them again would change these bytes.
    const std::string bytes = readFileBytes(file.toStdString());
    selectTargetBundle(true);
    open(file);
    ASSERT_TRUE(import);
    chooseBundle(7);
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    EXPECT_EQ(import->importBundleProfilesFromDB(false, false, true), 0);
    ASSERT_FALSE(answerer.boxes.empty());
    EXPECT_EQ(answerer.boxes.back().text, "Imported profiles :2\nDuplicates :1\nLoad Errors :0\n");
    EXPECT_EQ(targetNames(), (QStringList{"Target default", "Commands", "Third"}));
    import->releaseDB();
    settle();
    EXPECT_EQ(readFileBytes(file.toStdString()), bytes);
    // SQLite keeps these files beside a database while writing, the first in rollback mode and the
    // second in write-ahead mode. Either one left over would be a trace of a write.
    EXPECT_FALSE(QFile::exists(file + "-journal"));
    EXPECT_FALSE(QFile::exists(file + "-wal"));
}

// Three obstacles one after another: a closed database, one locked against writing and one locked
// against reading too. Each time the import must return -1, name the cause and leave the target's
// rows as they were.
TEST_F(ImportDBQuickSlicerTest, AnImportThatCannotStartItsTransactionChangesNothing)
{
    const QString file = makeSource("source.db");
    open(file);
    ASSERT_TRUE(import);
    chooseBundle(7);
    selectTargetBundle(true);
    import->chooser->quickProfileTable->selectRecord(qlonglong(c1Third.key));
    // An import loads the source profile into the target's form, so the form's own text is kept
    // here to show that a refused import did not get that far.
    const QString nozzle = target->globalEntry.ui->ExtruderNozzleSize->text();
    // "Third" has nozzle 0.6. If the target showed the same, an unchanged form would prove
    // nothing.
    ASSERT_NE(nozzle, "0.6");
    db->close();  // the working file gone from under the target
    answerer.boxes.clear();
    EXPECT_EQ(import->importSingleProfileFromDB(false, false, false), -1);
    // Opened again before the checks, since targetNames() reads through this same connection.
    ASSERT_TRUE(db->open());
    ASSERT_FALSE(answerer.boxes.empty());
    EXPECT_EQ(answerer.boxes.back().title, "Import Profile");
    EXPECT_EQ(answerer.boxes.back().text, "Cannot import the profile: the database is not open.");
    // the target's form still shows its own profile
    EXPECT_EQ(target->globalEntry.ui->ExtruderNozzleSize->text(), nozzle);
    EXPECT_EQ(targetNames(), QStringList{"Target default"});

    // another program holding the working file: the write says so at once and nothing changes
    {
        // BEGIN IMMEDIATE takes the write lock but still lets others read, so the import fails at
        // its own write and not at reading the target.
        OtherConnectionLock other(db->databaseName(), "BEGIN IMMEDIATE");
        // Without the lock in place the import would simply succeed, so this has to hold first.
        ASSERT_TRUE(other.held());
        answerer.boxes.clear();
        EXPECT_EQ(import->importSingleProfileFromDB(false, false, false), -1);
        ASSERT_FALSE(answerer.boxes.empty());
        EXPECT_EQ(answerer.boxes.back().title, "Import Profile");
        EXPECT_EQ(answerer.boxes.back().text, "Cannot import the profile: the database is locked by another program.");
    }
    EXPECT_EQ(target->globalEntry.ui->ExtruderNozzleSize->text(), nozzle);
    EXPECT_EQ(targetNames(), QStringList{"Target default"});
    // the duplicate check reads the target first: a file no program can read is named too
    {
        // BEGIN EXCLUSIVE keeps readers out as well. Here the last argument is true, so the import
        // fails at the duplicate check and gives the message about reading.
        OtherConnectionLock other(db->databaseName(), "BEGIN EXCLUSIVE");
        ASSERT_TRUE(other.held());
        // Remembers the connection's own wait time, to be put back after the check.
        const int busy = [&] {
            QSqlQuery q(*db);
            q.exec("PRAGMA busy_timeout");
            return q.next() ? q.value(0).toInt() : -1;
        }();
        // however long the connection waits for a lock, the check tells it at once
        QSqlQuery(*db).exec("PRAGMA busy_timeout = 60000");
        answerer.boxes.clear();
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(import->importSingleProfileFromDB(false, false, true), -1);
        // With a wait of 60000 ms set, an import that waited for the lock would need a full
        // minute. Staying under 30000 ms shows that it did not, with room for a slow machine.
        EXPECT_LT(clock.elapsed(), 30000);
        // Put back while the lock is still held, so later statements wait as long as before.
        QSqlQuery(*db).exec(QString("PRAGMA busy_timeout = %1").arg(busy));
        ASSERT_FALSE(answerer.boxes.empty());
        EXPECT_EQ(answerer.boxes.back().title, "Import Profile");
        EXPECT_EQ(answerer.boxes.back().text,
                  "Cannot read the profiles of the target bundle: the database is locked by another program.");
    }
    // Read after the block, when the lock object is gone. Under the exclusive lock this query
    // would give an empty list.
    EXPECT_EQ(targetNames(), QStringList{"Target default"});
}

// Answering No changes the stored profile, and with it the checksum that later runs compare. The
// later steps build on the resulting four profiles and check that a stopped or failed run leaves
// every table's count as it was.
TEST_F(ImportDBQuickSlicerTest, CommandsTurnedOffMakeAnotherProfileAndARefusedInsertKeepsNothing)
{
    const QString file = makeSource("source.db");
    open(file);
    ASSERT_TRUE(import);
    chooseBundle(7);
    selectTargetBundle(true);
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::No};
    EXPECT_EQ(import->importBundleProfilesFromDB(false, false, true), 0);
    EXPECT_EQ(answerer.boxes.front().title, "Imported commands");
    EXPECT_EQ(countOf(*db, "SELECT count(*) FROM gcodepostprocess WHERE Enabled = 'Y'"), 0);
    // All three rows are kept, the two turned off by the answer and the one that was off already.
    // The GPX conversion has no such flag here, so its row is missing altogether.
    EXPECT_EQ(countOf(*db, "SELECT count(*) FROM gcodepostprocess WHERE Enabled = 'N'"), 3);
    EXPECT_EQ(countOf(*db, "SELECT count(*) FROM gcodegpx"), 0);
    const QStringList commandsSha1 = columnOf(*db, "SELECT sha1 FROM quickslicerprofile WHERE name = 'Commands'");
    ASSERT_EQ(commandsSha1.size(), 1);
    // The enabled flags are part of the checksum, so turning them off makes a profile the source
    // does not have.
    EXPECT_NE(commandsSha1[0], c1Commands.sha1);
    // so a second run adds it again (and asks again)
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::No};
    EXPECT_EQ(import->importBundleProfilesFromDB(false, false, true), 0);
    EXPECT_EQ(answerer.boxes.front().title, "Imported commands");
    // "Equal" and "Third" are found. "Commands" is not, because the target holds it under the
    // checksum with its commands off, so a second row of that name is added.
    EXPECT_EQ(boxTexts().back(), "Import Profiles from Bundle|Imported profiles :1\nDuplicates :2\nLoad Errors :0\n");

    // a modified target profile: Yes shows the target and imports nothing
    target->setModified(true);
    // Bundle 8 has no profile in the target yet, so an import that went on would add rows and
    // change the counts.
    chooseBundle(8);
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    // Taken with four profiles in the target. It is compared again after the failed printer run
    // below.
    const QStringList before = countsOf(*db);
    EXPECT_EQ(import->importBundleProfilesFromDB(false, false, true), -1);
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Import Profile|Do you want to save the modified profile ?"});
    EXPECT_EQ(countsOf(*db), before);
    // Cleared so that the printer run is not stopped by the same question.
    target->setModified(false);

    // the third insert of a printer run refused: every insert of the run goes, no summary
    {
        QSqlQuery q(*db);
        // The target has 4 profiles and the run has 3 to add: "Commands", "C2 first" and "C2
        // second". The first two inserts see 4 and 5 rows and pass, the third sees 6 and is
        // refused. ABORT undoes just that one statement, so the other two disappear only if the
        // import rolls its transaction back. A TEMP trigger belongs to this connection and is not
        // written to the file.
        ASSERT_TRUE(q.exec("CREATE TEMP TRIGGER refuseThird BEFORE INSERT ON quickslicerprofile WHEN (SELECT "
                           "count(*) FROM quickslicerprofile) >= 6 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    // The trigger's limit of 6 depends on this number. With another count a different insert would
    // be refused.
    ASSERT_EQ(countOf(*db, "SELECT count(*) FROM quickslicerprofile"), 4);
    chooseBundle(7);
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    EXPECT_EQ(import->importPrinterProfilesFromDB(false, false, true), -1);
    EXPECT_EQ(countsOf(*db), before);
    for (const ModalAnswerer::Box& box : answerer.boxes)
        EXPECT_FALSE(box.title.startsWith("Import Profiles from"));
    // The last box names the step that failed instead of giving a summary.
    EXPECT_EQ(boxTexts().back(), "DB Issue|SaveProfile_Insert");
    EXPECT_TRUE(import->chooserWindow()->isVisible());
    QSqlQuery drop(*db);
    drop.exec("DROP TRIGGER refuseThird");
}

}  // namespace

namespace {

// Bundle 9 is empty and one checksum in bundle 8 is deliberately wrong. The test follows both
// through a printer run and a later bundle run.
TEST_F(ImportDBQuickSlicerTest, PrinterRunsGatherEveryBundleAndTheSourceIsOnlyRead)
{
    const QString file = makeSource("source.db");
    {
        FileConnection source(file);
        source.exec("INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) VALUES (9, 'C3', 'empty', 5)");
        // No computed checksum can equal 'stale', so this profile matches nothing in the target
        // however often it is imported.
        source.exec("UPDATE quickslicerprofile SET sha1 = 'stale' WHERE name = 'C2 first'");
    }
    selectTargetBundle(true);

    // an empty bundle closes the chooser without a word
    open(file);
    ASSERT_TRUE(import);
    chooseBundle(9);
    answerer.boxes.clear();
    import->acceptBundle();
    settle();
    EXPECT_TRUE(answerer.boxes.empty());
    // With nothing to import the run still counts as done, so the import ends and frees its
    // connection instead of staying open.
    EXPECT_FALSE(import);
    EXPECT_FALSE(QSqlDatabase::contains(kName));

    // the printer: both bundles into the one target bundle; the stale checksum is not asked about
    open(file);
    ASSERT_TRUE(import);
    chooseBundle(7);
    // Read after the stale checksum was written, so it is the state that both later comparisons
    // expect.
    const std::string before = readFileBytes(file.toStdString());
    answerer.boxes.clear();
    answerer.answers = {QMessageBox::Yes};
    EXPECT_EQ(import->importPrinterProfilesFromDB(false, false, true), 0);
    std::vector<QString> titles;
    for (const ModalAnswerer::Box& b : answerer.boxes)
        titles.push_back(b.title);
    // A question about the stale checksum would appear here as a third title.
    EXPECT_EQ(titles, (std::vector<QString>{"Imported commands", "Import Profiles from Printer"}));
    // Five profiles in the two bundles: "Equal" is a duplicate and the other four are new. The
    // empty bundle adds nothing to the numbers.
    EXPECT_EQ(answerer.boxes.back().text, "Imported profiles :4\nDuplicates :1\nLoad Errors :0\n");
    EXPECT_EQ(targetNames(), (QStringList{"Target default", "Commands", "Third", "C2 first", "C2 second"}));
    EXPECT_EQ(target->quickProfileTable->getCurrentPk(),
              columnOf(*db, "SELECT max(PK) FROM quickslicerprofile").value(0).toULongLong());
    EXPECT_EQ(readFileBytes(file.toStdString()), before);

    // the kept commands make the same profile: "Import" finds it
    chooseBundle(7);
    import->chooser->quickProfileTable->selectRecord(qlonglong(c1Commands.key));
    answerer.boxes.clear();
    // "Commands" was imported with its commands kept, so its source checksum is in the target and
    // the import just selects it. No commands question comes up for a duplicate.
    EXPECT_EQ(import->importSingleProfileFromDB(false, false, true), 0);
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Import Profile|Existing profile found in the db and selected"});

    // the stale profile again: its stored checksum matches nothing, so it comes once more,
    // and the source still holds what it held
    chooseBundle(8);
    answerer.boxes.clear();
    answerer.answers = {};
    EXPECT_EQ(import->importBundleProfilesFromDB(false, false, true), 0);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    // "C2 second" is found by its checksum. "C2 first" is looked up as 'stale', is not found and
    // is added again.
    EXPECT_EQ(answerer.boxes.back().text, "Imported profiles :1\nDuplicates :1\nLoad Errors :0\n");
    import->releaseDB();
    settle();
    EXPECT_EQ(readFileBytes(file.toStdString()), before);
    // Opened after the byte comparison, so this connection can't affect it.
    FileConnection source(file);
    EXPECT_EQ(columnOf(source.db(), "SELECT sha1 FROM quickslicerprofile WHERE name = 'C2 first'"),
              QStringList{"stale"});
    // Both imported copies have one checksum between them, computed when they were saved and not
    // taken from the source. DISTINCT therefore gives a single row.
    const QStringList sha1 = columnOf(*db, "SELECT DISTINCT sha1 FROM quickslicerprofile WHERE name = 'C2 first'");
    ASSERT_EQ(sha1.size(), 1);
    // A SHA-1 has 20 bytes, so 40 hex digits; 'stale' would have 5 characters.
    EXPECT_EQ(sha1.value(0).size(), 40);
    EXPECT_EQ(countOf(*db, "SELECT count(*) FROM quickslicerprofile WHERE name = 'C2 first'"), 2);
}

}  // namespace
