#include <gtest/gtest.h>

#include <filesystem>

#include "store/DebugLog.h"
#include "app/SlicerMain.h"
#include "support/GuiTestEnv.h"
#include "tests/app/UserDatabase.h"
#include "support/TestPaths.h"
#include "support/LogCapture.h"

TEST(DebugLog, LivesInTheUserFolderUnderHome)
{
    GuiTestEnv env("debug-log-name");
    EXPECT_EQ(DebugLog::getUserFolder(), env.home + "/.quintrel3d/");
    std::filesystem::create_directories(env.userFolder());
    DebugLog::write("first");
    DebugLog::write("second line");
    EXPECT_EQ(readFileBytes(env.home + "/.quintrel3d/quintrel3d_debugLogFile"), "first\nsecond line\n");
}

// Each milestone is an info line of the program's log too; a folder that is missing gives
// an error line per write and no file.
TEST(DebugLog, MissingFolderReportsAnErrorAndWritesNothing)
{
    GuiTestEnv env("debug-log-missing");
    LogCapture capture;
    DebugLog::write("lost");
    DebugLog::write("lost too");
    EXPECT_EQ(capture.text(), "lost\nCannot open log file\nlost too\nCannot open log file\n");
    ASSERT_EQ(capture.entries().size(), 4u);
    EXPECT_EQ(capture.entries()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.entries()[1].level, LogLevel::Error);
    EXPECT_FALSE(std::filesystem::exists(env.debugLogFile()));
}

TEST(DebugLog, TwoStartsAppendToOneFile)
{
    GuiTestEnv env("debug-log-two-runs");
    writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
    const std::vector<std::string> oneRun = {"Before Ogre", "Before PreferencesDialog", "Before projectDialog",
                                             "Before openDB"};
    { SlicerMain first; }
    // the first start takes the working folder's Core.db over as the user's file, once
    std::vector<std::string> firstRun = oneRun;
    firstRun.push_back("Took over " + env.work + "/Core.db, the startup database of earlier versions in the "
                       "working folder, as " + userDatabase(env) + "; the old file is left as it was.");
    EXPECT_EQ(env.debugLogLines(), firstRun);
    { SlicerMain second; }
    std::vector<std::string> twoRuns = firstRun;
    twoRuns.insert(twoRuns.end(), oneRun.begin(), oneRun.end());
    EXPECT_EQ(env.debugLogLines(), twoRuns);
}
