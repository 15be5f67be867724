#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>

#include "support/GuiTestEnv.h"
#include "tests/app/UserDatabase.h"
#include "support/TestPaths.h"
#include "tests/store/StoreFixtures.h"

namespace fs = std::filesystem;

namespace {

// Runs xdotool and returns its standard output without the final line feed.
QString xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start("xdotool", arguments);
    tool.waitForFinished(10000);
    QString out = QString::fromUtf8(tool.readAllStandardOutput());
    while (out.endsWith('\n'))
        out.chop(1);
    return out;
}

// Waits up to `ms` for a shown window of `pid` whose name matches `pattern`.
QString waitForWindow(qint64 pid, const QString& pattern, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        const QString ids = xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(pid), "--name", pattern});
        if (!ids.isEmpty())
            return ids.split('\n').first();
        QThread::msleep(100);
    }
    return QString();
}

class ProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display";
        writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
        program.setWorkingDirectory(QString::fromStdString(env.work));
        program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }
    GuiTestEnv env{"program"};
    QProcess program;
};

}  // namespace

TEST_F(ProgramTest, ShowsTheMainWindowUntilEnded)
{
    program.start(SLICER_PROGRAM, QStringList());
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString window = waitForWindow(program.processId(), "^Quintrel3D Slicer$", 20000);
    EXPECT_FALSE(window.isEmpty());
    EXPECT_EQ(xdotool({"getwindowname", window}), QString("Quintrel3D Slicer"));
    // The render context's window stays hidden.
    EXPECT_TRUE(xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(program.processId()), "--name",
                         "ContextWindow|OGRE"})
                    .isEmpty());
    program.kill();
    EXPECT_TRUE(program.waitForFinished(5000));
}

// A desktop start: an empty working folder and a new user. The program finds its resources
// beside itself and makes the user's database from the seed; no box opens.
TEST_F(ProgramTest, FromAnEmptyFolderMakesTheUsersDatabaseFromTheSeed)
{
    const std::string empty = env.root + "/empty";
    fs::create_directories(empty);
    program.setWorkingDirectory(QString::fromStdString(empty));
    program.start(SLICER_PROGRAM, QStringList());
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString window = waitForWindow(program.processId(), "^Quintrel3D Slicer$", 20000);
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString();
    // give a late box the time to show, then count the shown windows: the main one only
    QThread::msleep(1000);
    const QString shown = xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(program.processId()),
                                   "--name", "."});
    EXPECT_EQ(shown, window);
    const std::string userFile = userDatabase(env);
    ASSERT_TRUE(fs::exists(userFile));
    {
        storetest::Connection user(QString::fromStdString(userFile));
        QSqlQuery version(*user.db());
        ASSERT_TRUE(version.exec("SELECT Version FROM DbVersion") && version.next());
        EXPECT_EQ(version.value(0).toString(), "R1_1_0");
        QSqlQuery printers(*user.db());
        ASSERT_TRUE(printers.exec("SELECT Name FROM PrinterCore"));
        ASSERT_TRUE(printers.next());
        EXPECT_EQ(printers.value(0).toString(), "200 mm RepRap");
    }
    program.kill();
    EXPECT_TRUE(program.waitForFinished(5000));
    // nothing lands in the folder it was started from
    EXPECT_TRUE(fs::is_empty(empty));
    // a quiet start: nothing on standard output; the milestones in the log file beside the
    // debug log, each line stamped with its level and category
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
    const std::string logFile = env.userFolder() + "quintrel3d.log";
    const std::string log = readFileBytes(logFile);
    EXPECT_NE(log.find(" info app: Before Ogre\n"), std::string::npos) << log;
    EXPECT_EQ(log.find(" debug "), std::string::npos) << log;
}

TEST_F(ProgramTest, WithoutTheGLPluginShowsWhyAndExitsWithOne)
{
    {
        std::ofstream cfg(env.work + "/plugins.cfg", std::ios::trunc);
        cfg << "PluginFolder=" << OGRE_PLUGIN_DIR_FOR_TESTS << "\nPlugin=Codec_STBI\n";
    }
    // A copy of the program away from the build folder's resources reads those of its
    // working folder.
    const std::string copy = env.root + "/bin/quintrel3d";
    fs::create_directories(env.root + "/bin");
    fs::copy_file(SLICER_PROGRAM, copy);
    program.start(QString::fromStdString(copy), QStringList());
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString box = waitForWindow(program.processId(), "^Graphics Start-up$", 20000);
    ASSERT_FALSE(box.isEmpty());
    // Press its OK button (bottom right) with the mouse: a key press can outlive the box
    // and land in the next window that takes the focus.
    const QStringList geometry = xdotool({"getwindowgeometry", "--shell", box}).split('\n');
    int width = 0, height = 0;
    for (const QString& line : geometry) {
        if (line.startsWith("WIDTH="))
            width = line.mid(6).toInt();
        if (line.startsWith("HEIGHT="))
            height = line.mid(7).toInt();
    }
    ASSERT_GT(width, 60);
    // Under load the box can be mapped before its button takes clicks: click again until it goes.
    bool finished = false;
    for (int attempt = 0; attempt < 10 && !finished; ++attempt) {
        xdotool({"windowraise", box});  // another test's window may cover it
        xdotool({"mousemove", "--window", box, "--sync", QString::number(width - 50), QString::number(height - 25)});
        xdotool({"click", "1"});
        finished = program.waitForFinished(2000);
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const std::string message = "We were unable to find the OpenGL renderer in ogre's list, cannot continue";
    EXPECT_NE(program.readAllStandardError().toStdString().find(message), std::string::npos);
    const std::vector<std::string> log = env.debugLogLines();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Before Ogre");
    EXPECT_EQ(log[1], message);
}
