#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "store/DebugLog.h"
#include "app/SlicerMain.h"
#include "support/GuiTestEnv.h"
#include "tests/app/UserDatabase.h"
#include "support/TestPaths.h"
#include "support/LogCapture.h"

// The logs go to the user's state folder: XDG_STATE_HOME when it is an absolute path (the
// base directory rule: a relative one is ignored), else ~/.local/state.
TEST(DebugLog, LivesInTheStateFolder)
{
    GuiTestEnv env("debug-log-name");
    const std::string state = env.root + "/state";
    const std::string underHome = env.home + "/.local/state/quintrel3d/";
    const struct {
        const char* stateHome;  // nullptr: unset
        std::string folder;
    } cases[] = {
        {nullptr, underHome},
        {"", underHome},
        {"relative/state", underHome},
        {state.c_str(), state + "/quintrel3d/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stateHome == nullptr ? "unset" : c.stateHome);
        if (c.stateHome == nullptr)
            ::unsetenv("XDG_STATE_HOME");
        else
            ::setenv("XDG_STATE_HOME", c.stateHome, 1);
        EXPECT_EQ(DebugLog::getUserFolder(), c.folder);
    }
    std::filesystem::create_directories(state + "/quintrel3d");
    DebugLog::write("first");
    DebugLog::write("second line");
    EXPECT_EQ(readFileBytes(state + "/quintrel3d/quintrel3d_debugLogFile"), "first\nsecond line\n");
    EXPECT_FALSE(std::filesystem::exists(env.home + "/.local/state"));
}

// Each milestone is an info line of the program's log too; a folder that is missing gives
// an error line per write and no file.
TEST(DebugLog, MissingFolderReportsAnErrorAndWritesNothing)
{
    GuiTestEnv env("debug-log-missing");
    LogCapture capture;
    DebugLog::write("lost");
    DebugLog::write("lost too");
    const std::string cannot = "Cannot open log file " + env.debugLogFile() + ": the line is lost.\n";
    EXPECT_EQ(capture.text(), "lost\n" + cannot + "lost too\n" + cannot);
    ASSERT_EQ(capture.entries().size(), 4u);
    EXPECT_EQ(capture.entries()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.entries()[1].level, LogLevel::Error);
    EXPECT_FALSE(std::filesystem::exists(env.debugLogFile()));
}

// A start makes the state folder; the folder of earlier versions under HOME is left as it
// was, neither read nor written.
TEST(DebugLog, TwoStartsAppendToOneFile)
{
    GuiTestEnv env("debug-log-two-runs");
    writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
    const std::string legacy = env.home + "/.quintrel3d/";
    std::filesystem::create_directories(legacy);
    writeFileBytes(legacy + "quintrel3d_debugLogFile", "Before Ogre\n");
    writeFileBytes(legacy + "quintrel3d.log", "an earlier run\n");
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
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(legacy))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"quintrel3d.log", "quintrel3d_debugLogFile"}));
    EXPECT_EQ(readFileBytes(legacy + "quintrel3d_debugLogFile"), "Before Ogre\n");
    EXPECT_EQ(readFileBytes(legacy + "quintrel3d.log"), "an earlier run\n");
}
