#include <gtest/gtest.h>

#include <filesystem>

#include "store/DebugLog.h"
#include "app/SlicerMain.h"
#include "support/GuiTestEnv.h"
#include "support/TestPaths.h"

TEST(DebugLog, LivesInTheUserFolderUnderHome)
{
    GuiTestEnv env("debug-log-name");
    EXPECT_EQ(DebugLog::getUserFolder(), env.home + "/.quintrel3d/");
    std::filesystem::create_directories(env.userFolder());
    DebugLog::write("first");
    DebugLog::write("second line");
    EXPECT_EQ(readFileBytes(env.home + "/.quintrel3d/quintrel3d_debugLogFile"), "first\nsecond line\n");
}

TEST(DebugLog, MissingFolderReportsOnStandardErrorAndWritesNothing)
{
    GuiTestEnv env("debug-log-missing");
    testing::internal::CaptureStderr();
    DebugLog::write("lost");
    DebugLog::write("lost too");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot open log file\nCannot open log file\n");
    EXPECT_FALSE(std::filesystem::exists(env.debugLogFile()));
}

TEST(DebugLog, TwoStartsAppendToOneFile)
{
    GuiTestEnv env("debug-log-two-runs");
    writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
    const std::vector<std::string> oneRun = {"Before Ogre", "Before PreferencesDialog", "Before projectDialog",
                                             "Before openDB"};
    { SlicerMain first; }
    EXPECT_EQ(env.debugLogLines(), oneRun);
    { SlicerMain second; }
    std::vector<std::string> twoRuns = oneRun;
    twoRuns.insert(twoRuns.end(), oneRun.begin(), oneRun.end());
    EXPECT_EQ(env.debugLogLines(), twoRuns);
}
