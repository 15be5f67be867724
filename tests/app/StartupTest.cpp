/*
 * Starts the slicer's main window on prepared start-up databases and checks which file it opens,
 * which message boxes it shows, what reaches the debug log and whether the user's data keeps its
 * bytes. The tests share one order: create the environment, prepare files and settings, install
 * the answerer, then construct the window, because the boxes already appear during construction.
 * Box contents and the database name are copied out of an inner scope, so that files and log are
 * inspected only after the window is gone. The helpers at the top build databases of a chosen
 * version, and the larger tests run tables of cases through that sequence.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include "app/PreferencesDialog.h"
#include "app/SlicerMain.h"
#include "support/GuiTestEnv.h"
#include "tests/app/UserDatabase.h"
#include "support/TestPaths.h"
#include "tests/store/StoreFixtures.h"
#include "tests/store/UpgradeFixtures.h"
#include "ui_Preferences.h"

namespace fs = std::filesystem;

namespace {

// Logs are compared whole and in order, so these lines open each expected log and take up indices
// 0 to 3.
const std::vector<std::string> kMilestones = {"Before Ogre", "Before PreferencesDialog", "Before projectDialog",
                                              "Before openDB"};

std::vector<std::string> milestonesThen(const std::vector<std::string>& more)
{
    // Works on a copy so that the shared list stays at its four lines; one extra line gives an
    // expected log of five.
    std::vector<std::string> lines = kMilestones;
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// Copies the seed database to `path` and, when `index` < 14, turns it into the older
// file of upgradeVersions()[index]; `extra` runs on it last.
void writeDatabase(const std::string& path, int index, const QString& extra = QString())
{
    // Without overwrite_existing, copy_file throws when `path` is already there.
    fs::copy_file(storetest::seedFile("Core.db").toStdString(), path, fs::copy_options::overwrite_existing);
    storetest::Connection file(QString::fromStdString(path));
    // A failing ASSERT here leaves only this helper: the calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(file.isOpen());
    // An index of 14 keeps the seed's own version. A lower one first takes the copy back to the
    // oldest state and then steps it forward, so 13 ends at BETA_13.
    if (index < 14) {
        ASSERT_TRUE(storetest::makeBeta0(file.db()).isEmpty());
        ASSERT_TRUE(storetest::advanceTo(file.db(), index));
    }
    // Because this comes after the version steps, `extra` can also override the version they
    // leave, as the R2_0_0 case does.
    if (!extra.isEmpty()) {
        ASSERT_TRUE(QSqlQuery(*file.db()).exec(extra));
    }
}

QString versionOfFile(const std::string& path)
{
    storetest::Connection file(QString::fromStdString(path));
    return storetest::versionOf(file.db());
}

const QString kUnreadable = "DB version issue";
const QString kOld = "Old DB version found";
const QString kUpgrade = "DB Upgrade issue";
// Differs from kUnreadable only in the capital I, so the title comparison has to stay case
// sensitive.
const QString kNotSupported = "DB version Issue";
const std::string kNotSupportedText = "The version of this DB is not supported by the version of this product.";

// The debug-log line of the first start that takes the working folder's Core.db over.
std::string tookOver(const GuiTestEnv& env)
{
    return "Took over " + env.work + "/Core.db, the startup database of earlier versions in the working folder, as " +
           userDatabase(env) + "; the old file is left as it was.";
}

// Derived from the database path so that the two cannot drift apart; the upgrade's backup
// Core_0.db is looked for here too.
std::string userFolderOf(const GuiTestEnv& env) { return fs::path(userDatabase(env)).parent_path().string(); }

// Writes the per-user start-up database itself (a later start's state).
void writeUserDatabase(const GuiTestEnv& env, int index, const QString& extra = QString())
{
    // copy_file does not create missing parent folders, so the folder has to be there first; an
    // existing one is no error.
    fs::create_directories(userFolderOf(env));
    writeDatabase(userDatabase(env), index, extra);
}

// One row of the start-up table. The log and the checks are functions, not plain values, because
// the paths they need are known only once the row's environment exists.
struct StartupCase {
    const char* name;
    // Prepares the working directory, the per-user folders and the settings.
    std::function<void(GuiTestEnv&)> prepare;
    // Replies for the boxes in which the user has a choice to make. The list may be shorter than
    // boxTitles: the missing-file case shows one box and has no reply here.
    std::vector<QMessageBox::StandardButton> answers;
    // Compared as a whole and in order, so an additional, missing or swapped box fails the case.
    std::vector<QString> boxTitles;
    // The debug log after the four milestones; unchecked when it holds only "-".
    std::function<std::vector<std::string>(const GuiTestEnv&)> log;
    bool refused;  // the window says what to do and the user quits: the window is not shown
    // Checks on the files afterwards; `opened` is the per-user file.
    std::function<void(GuiTestEnv&, const std::string& opened)> check;
};

std::vector<StartupCase> startupCases()
{
    return {
        {"a Core.db in the working folder is taken over once",
         [](GuiTestEnv& env) { writeDatabase(env.work + "/Core.db", 14); },
         {},
         {},
         [](const GuiTestEnv& env) { return std::vector<std::string>{tookOver(env)}; },
         false,
         [](GuiTestEnv& env, const std::string& opened) {
             // Taking over means a byte-for-byte copy, with the old file still present to compare
             // against.
             EXPECT_EQ(readFileBytes(opened), readFileBytes(env.work + "/Core.db"));
             EXPECT_FALSE(fs::exists(opened + ".part"));
         }},
        {"an existing per-user file is opened as it is, the working folder's left alone",
         [](GuiTestEnv& env) {
             writeDatabase(env.work + "/Core.db", 14);
             // Both files come from the same seed, so the extra row is what makes them differ.
             // Without it the byte check could not tell a kept file from one overwritten by the
             // working folder's copy.
             writeUserDatabase(env, 14, "INSERT INTO DbVersion (Version) VALUES ('mine')");
             fs::copy_file(userDatabase(env), env.root + "/before.db");
         },
         {},
         {},
         [](const GuiTestEnv&) { return std::vector<std::string>{}; },
         false,
         [](GuiTestEnv& env, const std::string& opened) {
             EXPECT_EQ(readFileBytes(opened), readFileBytes(env.root + "/before.db"));
         }},
        {"configured file missing: the per-user file, named with the reason",
         [](GuiTestEnv& env) {
             writeDatabase(env.work + "/Core.db", 14);
             // The name is relative on purpose: the log expected below shows it resolved against
             // the working folder.
             QSettings().setValue("startupDatabase", "missing.db");
         },
         {},
         {"Startup Database"},
         [](const GuiTestEnv& env) {
             // The order matters: the configured name is reported first, then the take-over, then
             // the reason that is also meant for the user. With the milestones this makes eight
             // lines.
             return std::vector<std::string>{
                 "DB File: startupDatabase cannot be written ...", "missing.db", tookOver(env),
                 "The startup database " + env.work + "/missing.db does not exist. The slicer works on " +
                     userDatabase(env) + " instead; choose the startup database in Settings/Preferences."};
         },
         false,
         [](GuiTestEnv& env, const std::string& opened) {
             EXPECT_EQ(readFileBytes(opened), readFileBytes(env.work + "/Core.db"));
             // SQLite creates a missing file when it opens one for writing, so this shows that the
             // configured path was not simply opened.
             EXPECT_FALSE(fs::exists(env.work + "/missing.db"));
         }},
        {"the configured file is the seed: the per-user file, named with the reason",
         [](GuiTestEnv& env) {
             // the test programs' resources, the seed among them, are those of the working folder
             writeDatabase(env.work + "/Core.db", 14);
             QSettings().setValue("startupDatabase", QString::fromStdString(env.work + "/Core.db"));
         },
         {},
         {"Startup Database"},
         [](const GuiTestEnv& env) {
             return std::vector<std::string>{
                 tookOver(env), "The startup database " + env.work +
                                    "/Core.db is the slicer's seed database, which a build or an update replaces. "
                                    "The slicer works on " + userDatabase(env) + " instead."};
         },
         false,
         [](GuiTestEnv& env, const std::string& opened) {
             EXPECT_EQ(readFileBytes(opened), readFileBytes(env.work + "/Core.db"));
         }},
        {"no Core.db anywhere: refused before any file is made",
         [](GuiTestEnv&) {},
         {},
         {"Startup Database"},
         [](const GuiTestEnv& env) {
             // There is no take-over line here: with no seed to copy from, the reason follows the
             // milestones directly.
             return std::vector<std::string>{"The startup database " + userDatabase(env) +
                                             " cannot be created: the seed database " + env.work +
                                             "/Core.db is missing."};
         },
         true,
         [](GuiTestEnv& env, const std::string& opened) {
             // An empty database left here would pass for the user's own file at the next start.
             EXPECT_FALSE(fs::exists(opened));
             EXPECT_FALSE(fs::exists(env.work + "/Core.db"));
         }},
        {"BETA_13 and No: refused, the file stays as it was",
         [](GuiTestEnv& env) {
             writeUserDatabase(env, 13);
             // The snapshot is taken before the window runs, since the check has to compare
             // against the state before the question.
             fs::copy_file(userDatabase(env), env.root + "/before.db");
         },
         {QMessageBox::No},
         {kOld, kNotSupported},
         [](const GuiTestEnv&) { return std::vector<std::string>{kNotSupportedText}; },
         true,
         [](GuiTestEnv& env, const std::string& opened) {
             EXPECT_EQ(readFileBytes(opened), readFileBytes(env.root + "/before.db"));
             // Answering No must come before any upgrade work, so not even a backup may appear.
             EXPECT_FALSE(fs::exists(userFolderOf(env) + "/Core_0.db"));
             EXPECT_EQ(versionOfFile(opened), "BETA_13");
         }},
        {"BETA_13 and Yes: backup beside the file, then R1_1_0",
         [](GuiTestEnv& env) {
             writeUserDatabase(env, 13);
             fs::copy_file(userDatabase(env), env.root + "/before.db");
         },
         {QMessageBox::Yes},
         {kOld},
         [](const GuiTestEnv&) { return std::vector<std::string>{}; },
         false,
         [](GuiTestEnv& env, const std::string& opened) {
             // The backup must hold the bytes from before the upgrade, which is why it is compared
             // with the snapshot and not with the opened file.
             EXPECT_EQ(readFileBytes(userFolderOf(env) + "/Core_0.db"), readFileBytes(env.root + "/before.db"));
             EXPECT_EQ(versionOfFile(opened), "R1_1_0");
         }},
        {"BETA_11 whose upgrade fails: refused, the file equals its backup",
         [](GuiTestEnv& env) {
             // Index names are unique within an SQLite database. Planting this one in advance
             // makes the upgrade's own statement of the same text fail, part way through the steps
             // from BETA_11.
             writeUserDatabase(env, 11, "CREATE INDEX fk_infill_hex ON hexinfillconf (FK_infillbaseconf)");
         },
         {QMessageBox::Yes},
         {kOld, kUpgrade, kNotSupported},
         [](const GuiTestEnv&) {
             // The "-" ends the exact comparison after the error line, at index 4; the lines after
             // it are checked in the function below.
             return std::vector<std::string>{"Error when performing the DB upgrade see details after", "-"};
         },
         true,
         [](GuiTestEnv& env, const std::string& opened) {
             // A failed upgrade has to leave no partial change: the file equals the backup and
             // still carries its old version.
             EXPECT_EQ(readFileBytes(opened), readFileBytes(userFolderOf(env) + "/Core_0.db"));
             EXPECT_EQ(versionOfFile(opened), "BETA_11");
             const std::vector<std::string> log = env.debugLogLines();
             // Index 5 is read next: four milestones, the error line, then the failed statement.
             // The ASSERT leaves the function before a shorter log is read out of range.
             ASSERT_GE(log.size(), 6u);
             EXPECT_EQ(log[5], "CREATE INDEX fk_infill_hex ON hexinfillconf (FK_infillbaseconf)");
             EXPECT_EQ(log.back(), kNotSupportedText);
         }},
        {"a newer version: no question, refused",
         [](GuiTestEnv& env) { writeUserDatabase(env, 14, "UPDATE DbVersion SET Version = 'R2_0_0'"); },
         {},
         {kNotSupported},
         [](const GuiTestEnv&) { return std::vector<std::string>{kNotSupportedText}; },
         true,
         [](GuiTestEnv& env, const std::string& opened) {
             EXPECT_EQ(versionOfFile(opened), "R2_0_0");
             // Nothing was upgraded, so there must be no backup either.
             EXPECT_FALSE(fs::exists(userFolderOf(env) + "/Core_0.db"));
         }},
    };
}

}  // namespace

// Runs each row in an environment of its own; SCOPED_TRACE puts the row's name into the failure
// messages.
TEST(Startup, OpensTheDatabaseAndChecksItsVersion)
{
    for (const StartupCase& c : startupCases()) {
        SCOPED_TRACE(c.name);
        GuiTestEnv env("startup");
        c.prepare(env);
        std::string opened;
        std::vector<QString> titles;
        {
            // the window of a refused file is answered Quit (its escape button)
            ModalAnswerer answerer(c.answers);
            SlicerMain window;
            titles = answerer.titles();
            opened = window.database.databaseName().toStdString();
            EXPECT_EQ(window.quitRequested(), c.refused);
            // A database name and an open connection go together, also for a refused start: either
            // both are there or neither is.
            EXPECT_EQ(window.database.isOpen(), !opened.empty());
            EXPECT_EQ(window.windowTitle(), QString("Quintrel3D Slicer"));
        }
        EXPECT_EQ(titles, c.boxTitles);
        std::vector<std::string> log = env.debugLogLines();
        std::vector<std::string> expected = milestonesThen(c.log(env));
        // For the failed upgrade, `expected` has six entries, loses the "-" and keeps five, and
        // the log is cut to five as well. The min keeps a shorter log short, so that missing lines
        // still fail the comparison instead of being padded with empty ones.
        if (!expected.empty() && expected.back() == "-") {
            expected.pop_back();
            log.resize(std::min(log.size(), expected.size()));
        }
        EXPECT_EQ(log, expected);
        if (!opened.empty())
            EXPECT_EQ(opened, userDatabase(env));
        // Gets the expected path instead of the window's, so that it can also check for absence
        // when no database was opened.
        if (c.check)
            c.check(env, userDatabase(env));
    }
}

// A file that cannot be used is told by its cause, not as a version this product lacks.
TEST(Startup, AnUnusableDatabaseIsToldByItsCause)
{
    struct Case {
        const char* name;
        std::function<void(GuiTestEnv&)> prepare;
        // the one box's text, its start when `prefix`
        std::function<QString(const QString& file)> text;
        bool prefix;
        bool refused;  // the box offers another file or quitting (answered: quit)
    };
    // Both are declared outside the loop because they must outlast `prepare`, which fills them by
    // reference, and hold while the window starts.
    std::unique_ptr<storetest::Connection> locker;
    std::unique_ptr<storetest::UnwritableFolder> readOnly;
    const Case cases[] = {
        {"random bytes",
         [](GuiTestEnv& env) {
             std::string bytes(16384, '\0');
             // The fixed start value gives the same bytes on each run. The arithmetic is unsigned,
             // so its overflow wraps by definition, and each byte takes bits 16 to 23 of the
             // state.
             unsigned state = 12345;
             for (char& b : bytes)
                 b = char((state = state * 1103515245u + 12345u) >> 16);
             fs::create_directories(userFolderOf(env));
             writeFileBytes(userDatabase(env), bytes);
         },
         [](const QString& file) { return "The file " + file + " is not a database."; }, false, true},
        {"truncated",
         [](GuiTestEnv& env) {
             writeUserDatabase(env, 14);
             // The first third still holds the SQLite header, so the file is recognised as a
             // database but lacks pages its header counts on. That leads to the "damaged" text
             // instead of "not a database".
             fs::resize_file(userDatabase(env), fs::file_size(userDatabase(env)) / 3);
         },
         [](const QString& file) { return "The database " + file + " is damaged: "; }, true, true},
        {"locked by another program",
         [&locker](GuiTestEnv& env) {
             writeUserDatabase(env, 14);
             locker = std::make_unique<storetest::Connection>(QString::fromStdString(userDatabase(env)));
             // The transaction is left open, so the lock lasts as long as the `locker` connection
             // does.
             ASSERT_TRUE(QSqlQuery(*locker->db()).exec("BEGIN EXCLUSIVE"));
         },
         [](const QString& file) {
             return "The database " + file + " is locked by another program. Please close it and start again.";
         },
         false, true},
        {"in a folder that cannot be written",
         [&readOnly](GuiTestEnv& env) {
             writeUserDatabase(env, 14);
             // The folder matters as well as the file, because SQLite creates its journal beside
             // the database when it writes.
             readOnly = std::make_unique<storetest::UnwritableFolder>(QString::fromStdString(userFolderOf(env)));
         },
         [](const QString& file) {
             return "The database " + file + " or its folder cannot be written: nothing of this session can be "
                    "saved. Please set a writable startup database in Settings/Preferences";
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiTestEnv env("startup-cause");
        c.prepare(env);
        // Only the last row sets `readOnly`; for the others the pointer is null and the test goes
        // on.
        if (readOnly && !readOnly->effective()) {
            readOnly.reset();
            continue;  // the file system keeps no immutable attribute
        }
        std::vector<ModalAnswerer::Box> boxes;
        {
            ModalAnswerer answerer({QMessageBox::Yes});
            SlicerMain window;
            boxes = answerer.boxes;
            // Holds for the refused files too: SQLite reads the content only at the first access,
            // so an open connection does not yet mean a usable database.
            EXPECT_TRUE(window.database.isOpen());
            EXPECT_EQ(window.quitRequested(), c.refused);
        }
        // Released after the window is gone and before `env` ends with this pass, so that neither
        // the lock nor the protection outlasts its folder.
        locker.reset();
        readOnly.reset();
        const QString file = QString::fromStdString(userDatabase(env));
        EXPECT_EQ(boxes.size(), 1u) << (boxes.empty() ? std::string() : boxes[0].text.toStdString());
        // Skips to the next row instead of ending the test, and keeps boxes[0] from being read
        // when no box came.
        if (boxes.size() != 1u)
            continue;
        EXPECT_EQ(boxes[0].title, "Startup Database");
        // The damaged case fixes only the start of its text; the detail after the colon is left
        // open.
        if (c.prefix)
            EXPECT_TRUE(boxes[0].text.startsWith(c.text(file))) << boxes[0].text.toStdString();
        else
            EXPECT_EQ(boxes[0].text, c.text(file));
        // the cause reaches the debug log too
        const std::vector<std::string> log = env.debugLogLines();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(QString::fromStdString(log.back()), boxes[0].text);
    }
}

namespace {

// Answers the next file dialog with `file` typed into its name field, or cancels it when
// `file` is empty.
std::function<bool(QWidget*)> pickFile(const QString& file, int& dialogs)
{
    // Returns true when the modal is a file dialog and so is dealt with here, false for other
    // windows. `dialogs` is held by reference and has to outlive the returned function.
    return [file, &dialogs](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr)
            return false;
        // The handler can be called again while the same dialog is still open. The mark keeps it
        // from being counted or typed into twice.
        if (dialog->property("answered").toBool())
            return true;
        dialog->setProperty("answered", true);
        ++dialogs;
        if (file.isEmpty()) {
            dialog->reject();
            return true;
        }
        // the dialog selects its start file once the folder is read: type after
        QTimer::singleShot(300, dialog, [dialog, file] {
            // The dialog is also the timer's context object, so this does not run if the dialog is
            // destroyed within the 300 ms.
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) {
                name->clear();
                QTest::keyClicks(name, file);
            }
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        return true;
    };
}

}  // namespace

// A configured file that cannot be written is opened where it is and named; no copy takes
// its place without a word.
TEST(Startup, AReadOnlyDatabaseIsNamedNotSwitched)
{
    GuiTestEnv env("startup-read-only");
    // A usable seed lies in the working folder, so a fallback to the per-user file would be
    // possible; the checks at the end show that it did not happen.
    writeDatabase(env.work + "/Core.db", 14);
    const std::string mine = env.root + "/mine/Core.db";
    fs::create_directories(env.root + "/mine");
    writeDatabase(mine, 14);
    QSettings().setValue("startupDatabase", QString::fromStdString(mine));
    const std::string before = readFileBytes(mine);
    // Comes after the file is written and its bytes are read, and stays in force to the end of the
    // test.
    storetest::WriteProtected readOnly(QString::fromStdString(mine));
    if (!readOnly.effective())
        GTEST_SKIP() << "the file system keeps no immutable attribute";
    std::vector<ModalAnswerer::Box> boxes;
    {
        ModalAnswerer answerer;
        SlicerMain window;
        boxes = answerer.boxes;
        EXPECT_EQ(window.database.databaseName().toStdString(), mine);
        EXPECT_TRUE(window.database.isOpen());
        // An unwritable file is a warning, not a refusal: the start goes on even though nothing
        // can be saved.
        EXPECT_FALSE(window.quitRequested());
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Startup Database");
    EXPECT_EQ(boxes[0].text.toStdString(),
              "The database " + mine + " or its folder cannot be written: nothing of this session can be saved. "
                                       "Please set a writable startup database in Settings/Preferences");
    EXPECT_EQ(readFileBytes(mine), before);
    EXPECT_FALSE(fs::exists(userDatabase(env)));
    EXPECT_FALSE(fs::exists(env.userFolder() + "Core.db"));
    // The whole log is the milestones and the box's text, which also rules out a take-over line.
    EXPECT_EQ(env.debugLogLines(), milestonesThen({boxes[0].text.toStdString()}));
}

// The window of a refused file: another file chosen there is opened and kept as the
// preference; a cancelled choice comes back to the window, whose Quit ends the start.
TEST(Startup, ARefusedDatabaseOffersAnotherFileOrQuitting)
{
    // One way through the refusal window: `answers` are its buttons in turn, where Open leads to a
    // file dialog and Close is Quit.
    struct Case {
        const char* name;
        std::vector<QMessageBox::StandardButton> answers;
        bool choose;       // a file is picked in the first file dialog (else it is cancelled)
        size_t boxes;      // refusal windows shown
        bool quits;
    };
    // In the second row Open leads to a cancelled dialog, the window returns, and Close ends it:
    // two boxes but a single file dialog.
    const Case cases[] = {
        {"another file chosen", {QMessageBox::Open}, true, 1, false},
        {"choice cancelled, then Quit", {QMessageBox::Open, QMessageBox::Close}, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiTestEnv env("startup-refused");
        fs::create_directories(userFolderOf(env));
        // Bytes of nothing but 'x' lack the SQLite header, which gives the "not a database" text.
        writeFileBytes(userDatabase(env), std::string(8192, 'x'));
        const std::string other = env.root + "/other.db";
        // Made at the seed's own version so that choosing it raises no upgrade question, which
        // would add to the box count.
        writeDatabase(other, 14);
        int dialogs = 0;
        std::vector<ModalAnswerer::Box> boxes;
        std::string opened;
        bool quit = false;
        QString shownPreference;
        {
            ModalAnswerer answerer(c.answers);
            // Set before the window is constructed, since the file dialog opens during its
            // constructor; an empty name means cancel.
            answerer.otherModal = pickFile(c.choose ? QString::fromStdString(other) : QString(), dialogs);
            SlicerMain window;
            boxes = answerer.boxes;
            opened = window.database.databaseName().toStdString();
            quit = window.quitRequested();
            // Read while the window still exists, to show that the choice reaches the preferences
            // field and not only the stored setting.
            shownPreference = window.preferencesDialog->ui->startupDatabase->text();
        }
        EXPECT_EQ(dialogs, 1);
        ASSERT_EQ(boxes.size(), c.boxes);
        for (const ModalAnswerer::Box& box : boxes) {
            EXPECT_EQ(box.title, "Startup Database");
            EXPECT_EQ(box.text.toStdString(), "The file " + userDatabase(env) + " is not a database.");
        }
        EXPECT_EQ(quit, c.quits);
        if (c.quits) {
            EXPECT_EQ(opened, userDatabase(env));
            // Quitting must not store anything: with no default given, an absent key yields a null
            // value.
            EXPECT_TRUE(QSettings().value("startupDatabase").isNull());
        } else {
            EXPECT_EQ(opened, other);
            EXPECT_EQ(QSettings().value("startupDatabase").toString().toStdString(), other);
            EXPECT_EQ(shownPreference.toStdString(), other);
        }
    }
}

// The build writes the seed again (seeddb relinks after any change of the windows' code):
// the user's file, made from the earlier seed, keeps every byte and stays the one opened.
TEST(Startup, ARebuiltSeedLeavesTheUsersDatabaseAlone)
{
    GuiTestEnv env("startup-seed-rebuild");
    // the working folder as scripts/run.sh starts the program: the build folder with its seed
    fs::copy_file(testSeedDir() + "/Core.db", env.work + "/Core.db");
    {
        // The first start creates the per-user file from the seed without a box; the scope ends
        // the window before the file is edited.
        ModalAnswerer answerer;
        SlicerMain first;
        ASSERT_EQ(first.database.databaseName().toStdString(), userDatabase(env));
        EXPECT_TRUE(answerer.boxes.empty());
    }
    {
        storetest::Connection user(QString::fromStdString(userDatabase(env)));
        // Stands for the user's own work: it is what a fresh copy of the seed would lose.
        ASSERT_TRUE(QSqlQuery(*user.db()).exec("UPDATE PrinterCore SET Name = 'My printer'"));
    }
    // Taken after the edit and before the seed is rebuilt, so it is the state that both the
    // rebuild and the next start have to respect.
    const std::string before = readFileBytes(userDatabase(env));
    QProcess seeddb;
    seeddb.start(QString::fromStdString(std::string(SLICER_BUILD_DIR) + "/seeddb"),
                 {QString::fromStdString(testSchemaFile()), "--defaults", QString::fromStdString(env.work + "/Core.db"),
                  QString::fromStdString(env.work + "/TemplateDB.db")});
    // Also false when the program could not be started, so the exit code below is read only after
    // a finished run.
    ASSERT_TRUE(seeddb.waitForFinished(60000));
    ASSERT_EQ(seeddb.exitCode(), 0) << seeddb.readAllStandardError().toStdString();
    EXPECT_NE(readFileBytes(env.work + "/Core.db"), before);
    EXPECT_EQ(readFileBytes(userDatabase(env)), before);
    {
        ModalAnswerer answerer;
        SlicerMain second;
        ASSERT_EQ(second.database.databaseName().toStdString(), userDatabase(env));
        // Queries through the window's own connection, so the edited name is seen in the database
        // the slicer really works on.
        QSqlQuery name(second.database);
        ASSERT_TRUE(name.exec("SELECT Name FROM PrinterCore") && name.next());
        EXPECT_EQ(name.value(0).toString(), "My printer");
    }
}
