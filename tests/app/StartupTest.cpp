#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include <QFileInfo>
#include <QSettings>
#include <QSqlQuery>

#include "app/SlicerMain.h"
#include "support/GuiTestEnv.h"
#include "support/TestPaths.h"
#include "tests/store/StoreFixtures.h"
#include "tests/store/UpgradeFixtures.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kMilestones = {"Before Ogre", "Before PreferencesDialog", "Before projectDialog",
                                              "Before openDB"};

std::vector<std::string> milestonesThen(std::vector<std::string> more)
{
    std::vector<std::string> lines = kMilestones;
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// Copies the seed database to `path` and, when `index` < 14, turns it into the older
// file of upgradeVersions()[index]; `extra` runs on it last.
void writeDatabase(const std::string& path, int index, const QString& extra = QString())
{
    fs::copy_file(storetest::seedFile("Core.db").toStdString(), path, fs::copy_options::overwrite_existing);
    storetest::Connection file(QString::fromStdString(path));
    ASSERT_TRUE(file.isOpen());
    if (index < 14) {
        ASSERT_TRUE(storetest::makeBeta0(file.db()).isEmpty());
        ASSERT_TRUE(storetest::advanceTo(file.db(), index));
    }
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
const QString kNotSupported = "DB version Issue";
const std::string kNotSupportedText = "The version of this DB is not supported by the version of this product.";

struct StartupCase {
    const char* name;
    // Prepares the working directory, the per-user folder and the settings.
    std::function<void(GuiTestEnv&)> prepare;
    std::vector<QMessageBox::StandardButton> answers;
    std::vector<QString> boxTitles;
    std::vector<std::string> log;
    bool perUserFile;  // the per-user "Core.db" is the one opened, else the configured one
    // Checks on the files afterwards.
    std::function<void(GuiTestEnv&, const std::string& opened)> check;
};

std::vector<StartupCase> startupCases()
{
    return {
        {"writable Core.db is opened in place",
         [](GuiTestEnv& env) { writeDatabase(env.work + "/Core.db", 14); },
         {},
         {},
         kMilestones,
         false,
         [](GuiTestEnv& env, const std::string&) {
             EXPECT_FALSE(fs::exists(env.userFolder() + "Core.db"));
         }},
        {"configured file missing: per-user copy of Core.db",
         [](GuiTestEnv& env) {
             writeDatabase(env.work + "/Core.db", 14);
             QSettings().setValue("startupDatabase", "missing.db");
         },
         {},
         {},
         milestonesThen({"DB File: startupDatabase cannot be written ...", "missing.db",
                         "Copy with success of Core.db to deploy directory"}),
         true,
         [](GuiTestEnv& env, const std::string& opened) {
             EXPECT_EQ(readFileBytes(opened), readFileBytes(env.work + "/Core.db"));
             EXPECT_FALSE(fs::exists(env.work + "/missing.db"));
         }},
        {"configured file missing while a per-user Core.db exists: no copy",
         [](GuiTestEnv& env) {
             writeDatabase(env.work + "/Core.db", 14);
             fs::create_directories(env.userFolder());
             writeDatabase(env.userFolder() + "Core.db", 14, "UPDATE DbVersion SET Version = 'R1_1_0'");
             QSettings().setValue("startupDatabase", "missing.db");
         },
         {},
         {},
         milestonesThen({"DB File: startupDatabase cannot be written ...", "missing.db"}),
         true,
         nullptr},
        {"no Core.db anywhere: an empty file whose version cannot be read",
         [](GuiTestEnv&) {},
         {QMessageBox::No},
         {kUnreadable, kOld, kNotSupported},
         milestonesThen({"DB File: startupDatabase cannot be written ...", "Core.db",
                         "Cannot load version of the DB", kNotSupportedText}),
         true,
         [](GuiTestEnv& env, const std::string& opened) {
             EXPECT_TRUE(fs::exists(opened));
             EXPECT_FALSE(fs::exists(env.work + "/Core.db"));
         }},
        {"BETA_13 and No: the file stays as it was",
         [](GuiTestEnv& env) {
             writeDatabase(env.work + "/Core.db", 13);
             fs::copy_file(env.work + "/Core.db", env.root + "/before.db");
         },
         {QMessageBox::No},
         {kOld, kNotSupported},
         milestonesThen({kNotSupportedText}),
         false,
         [](GuiTestEnv& env, const std::string& opened) {
             EXPECT_EQ(readFileBytes(opened), readFileBytes(env.root + "/before.db"));
             EXPECT_FALSE(fs::exists(env.work + "/Core_0.db"));
             EXPECT_EQ(versionOfFile(opened), "BETA_13");
         }},
        {"BETA_13 and Yes: backup beside the file, then R1_1_0",
         [](GuiTestEnv& env) {
             writeDatabase(env.work + "/Core.db", 13);
             fs::copy_file(env.work + "/Core.db", env.root + "/before.db");
         },
         {QMessageBox::Yes},
         {kOld},
         kMilestones,
         false,
         [](GuiTestEnv& env, const std::string& opened) {
             EXPECT_EQ(readFileBytes(env.work + "/Core_0.db"), readFileBytes(env.root + "/before.db"));
             EXPECT_EQ(versionOfFile(opened), "R1_1_0");
         }},
        {"BETA_11 whose upgrade fails: the file equals its backup",
         [](GuiTestEnv& env) {
             writeDatabase(env.work + "/Core.db", 11,
                           "CREATE INDEX fk_infill_hex ON hexinfillconf (FK_infillbaseconf)");
         },
         {QMessageBox::Yes},
         {kOld, kUpgrade, kNotSupported},
         {},  // checked below: the upgrade's details follow its milestone
         false,
         [](GuiTestEnv& env, const std::string& opened) {
             EXPECT_EQ(readFileBytes(opened), readFileBytes(env.work + "/Core_0.db"));
             EXPECT_EQ(versionOfFile(opened), "BETA_11");
             const std::vector<std::string> log = env.debugLogLines();
             ASSERT_GE(log.size(), 6u);
             EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4), kMilestones);
             EXPECT_EQ(log[4], "Error when performing the DB upgrade see details after");
             EXPECT_EQ(log[5], "CREATE INDEX fk_infill_hex ON hexinfillconf (FK_infillbaseconf)");
             EXPECT_EQ(log.back(), kNotSupportedText);
         }},
        {"a newer version: no question, not supported",
         [](GuiTestEnv& env) {
             writeDatabase(env.work + "/Core.db", 14, "UPDATE DbVersion SET Version = 'R2_0_0'");
         },
         {},
         {kNotSupported},
         milestonesThen({kNotSupportedText}),
         false,
         [](GuiTestEnv& env, const std::string& opened) {
             EXPECT_EQ(versionOfFile(opened), "R2_0_0");
             EXPECT_FALSE(fs::exists(env.work + "/Core_0.db"));
         }},
    };
}

}  // namespace

TEST(Startup, OpensTheDatabaseAndChecksItsVersion)
{
    for (const StartupCase& c : startupCases()) {
        SCOPED_TRACE(c.name);
        GuiTestEnv env("startup");
        c.prepare(env);
        std::string opened;
        std::vector<QString> titles;
        {
            ModalAnswerer answerer(c.answers);
            SlicerMain window;
            titles = answerer.titles();
            opened = window.database.databaseName().toStdString();
            EXPECT_TRUE(window.database.isOpen());
            EXPECT_EQ(window.windowTitle(), QString("Quintrel3D Slicer "));
        }
        EXPECT_EQ(titles, c.boxTitles);
        if (!c.log.empty()) {
            EXPECT_EQ(env.debugLogLines(), c.log);
        }
        EXPECT_EQ(opened, c.perUserFile ? env.userFolder() + "Core.db" : std::string("Core.db"));
        if (c.check)
            c.check(env, c.perUserFile ? opened : env.work + "/Core.db");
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
    };
    std::unique_ptr<storetest::Connection> locker;
    std::unique_ptr<storetest::UnwritableFolder> readOnly;
    const Case cases[] = {
        {"random bytes",
         [](GuiTestEnv& env) {
             std::string bytes(16384, '\0');
             unsigned state = 12345;
             for (char& b : bytes)
                 b = char((state = state * 1103515245u + 12345u) >> 16);
             writeFileBytes(env.work + "/Core.db", bytes);
         },
         [](const QString& file) { return "The file " + file + " is not a database."; }, false},
        {"truncated",
         [](GuiTestEnv& env) {
             writeDatabase(env.work + "/Core.db", 14);
             fs::resize_file(env.work + "/Core.db", fs::file_size(env.work + "/Core.db") / 3);
         },
         [](const QString& file) { return "The database " + file + " is damaged: "; }, true},
        {"locked by another program",
         [&locker](GuiTestEnv& env) {
             writeDatabase(env.work + "/Core.db", 14);
             locker = std::make_unique<storetest::Connection>(QString::fromStdString(env.work + "/Core.db"));
             ASSERT_TRUE(QSqlQuery(*locker->db()).exec("BEGIN EXCLUSIVE"));
         },
         [](const QString& file) {
             return "The database " + file + " is locked by another program. Please close it and start again.";
         },
         false},
        {"in a folder that cannot be written",
         [&readOnly](GuiTestEnv& env) {
             writeDatabase(env.work + "/Core.db", 14);
             readOnly = std::make_unique<storetest::UnwritableFolder>(QString::fromStdString(env.work));
         },
         [](const QString& file) {
             return "The database " + file + " or its folder cannot be written: nothing of this session can be "
                    "saved. Please set a writable startup database in Settings/Preferences";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiTestEnv env("startup-cause");
        c.prepare(env);
        if (readOnly && !readOnly->effective()) {
            readOnly.reset();
            continue;  // the file system keeps no immutable attribute
        }
        std::vector<ModalAnswerer::Box> boxes;
        {
            ModalAnswerer answerer({QMessageBox::Yes});
            SlicerMain window;
            boxes = answerer.boxes;
            EXPECT_TRUE(window.database.isOpen());
        }
        locker.reset();
        readOnly.reset();
        const QString file = QFileInfo(QString::fromStdString(env.work + "/Core.db")).absoluteFilePath();
        EXPECT_EQ(boxes.size(), 1u) << (boxes.empty() ? std::string() : boxes[0].text.toStdString());
        if (boxes.size() != 1u)
            continue;
        EXPECT_EQ(boxes[0].title, "Startup Database");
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
