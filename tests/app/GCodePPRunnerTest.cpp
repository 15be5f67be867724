// The post-processing runner and the run-details dialogs, with real processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <signal.h>
#include <functional>
#include <string>

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

#include "app/GCodePPDialog.h"
#include "app/GCodePPRunner.h"
#include "app/GPXDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "app/ProcessDetailsDialog.h"
#include "support/GuiTestEnv.h"

namespace {

// Runs small real commands through a GCodePPRunner and checks what they received, how they ended
// and what the dialogs show. A test fills the configuration table, hands it with a G-code path to
// setup, starts the queue and lets the event loop turn until it has ended; then it compares the
// status column, the per-row details dialogs and a file the commands wrote. The order matters:
// setup reads the table, so the rows must be in place before it. The tests after the fixture's own
// check the command-line splitting, a details dialog with its process, and the ownership of the
// slicer windows.
class GCodePPRunnerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ensureGuiApp();
        QDir(dir()).mkpath("dir with blank");
        // writes each argument on its own line to the file named first
        script = dir() + "/args.sh";
        // The first argument is shifted off as the output path and the rest are appended, so
        // several commands that share one file leave their lines in the order they ran. The stream
        // is a temporary: it is flushed and closed at the end of this statement, before the script
        // is made executable or started.
        std::ofstream(script.toStdString()) << "#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$out\"\n";
        // Commands are started as programs and not through a shell, so the script needs its
        // execute bit and the #! line.
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    }

    QString dir() const { return QString::fromStdString(env.work); }
    // A file that can't be opened gives an empty list, just as an empty file does. Empty lines are
    // dropped, so an empty argument would not show up in a comparison.
    QStringList linesOf(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // A configuration table of (Enabled, Name, Description, CmdLine); a null Enabled text
    // leaves the cell without an item.
    struct Row {
        const char* enabled;
        QString cmdLine;
    };
    // Row r is named "name" plus r, which tells a test which configuration rows the runner kept.
    // Column 2, the description, gets no item in any row. The table owns the items given to
    // setItem.
    void fill(const std::vector<Row>& rows)
    {
        // Deletes the items of an earlier fill; without it a row with a null Enabled text would
        // keep the old cell.
        config.clear();
        config.setColumnCount(4);
        config.setRowCount(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r) {
            if (rows[r].enabled != nullptr)
                config.setItem(r, 0, new QTableWidgetItem(rows[r].enabled));
            config.setItem(r, 1, new QTableWidgetItem(QString("name%1").arg(r)));
            config.setItem(r, 3, new QTableWidgetItem(rows[r].cmdLine));
        }
    }
    // Column 0 of the runner's table holds the Enabled text until the row starts and its state
    // afterwards. The row must exist, as the item is used without a null check; tests therefore
    // assert the row count or know it from fill.
    QString status(int row) const { return runner.tableWidget->item(row, 0)->text(); }
    // Starts the queued commands and waits for their end; runAll itself returns at once.
    bool runAndWait(int ms = 20000)
    {
        runner.runAll();
        const bool ended = processEventsUntil([this] { return !runner.isRunning(); }, ms);
        // Handles events still queued after the runner reports its end, so that the dialogs are up
        // to date when they are read.
        processEventsFor(20);
        return ended;
    }

    // Declared first, so it is constructed before the widgets below and destroyed after them.
    GuiTestEnv env{"gcodepprunner"};
    QString script;
    QTableWidget config;
    GCodePPRunner runner;
};

TEST_F(GCodePPRunnerTest, OnlyRowsLeftOnRunAndTheirLinesGetThePath)
{
    const QString out = dir() + "/out.txt";
    // The paths stand unquoted in the command line, so these tests need a work directory without
    // blanks. The blank at the end makes whatever is appended a word of its own.
    const QString line = script + " " + out + " ";
    fill({{"Y", line + "Y"},
          {"", line + "empty"},
          {"N", line + "N"},
          {nullptr, line + "noitem"},
          {"Y", line + "second ${GCODE_FILENAME}"}});
    runner.setup(&config, dir() + "/part.gcode");
    // Rows 0 and 4 of the five have "Y"; they move up to rows 0 and 1 and keep their names.
    ASSERT_EQ(runner.tableWidget->rowCount(), 2);
    EXPECT_EQ(runner.tableWidget->item(0, 1)->text(), "name0");
    EXPECT_EQ(runner.tableWidget->item(1, 1)->text(), "name4");
    EXPECT_EQ(runner.tableWidget->item(0, 2), nullptr);
    ASSERT_TRUE(runAndWait());
    // The first command has no placeholder and gets nothing added: its only argument is "Y". The
    // path arrives only where ${GCODE_FILENAME} stood.
    EXPECT_EQ(linesOf(out), QStringList({"Y", "second", dir() + "/part.gcode"}));
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(status(r), "Exit OK");
}

TEST_F(GCodePPRunnerTest, OnlyTheEnabledTextThisProgramWritesTurnsARowOn)
{
    // the Enabled editor writes "Y" or "N"; other spellings come from files of elsewhere
    struct Case {
        const char* enabled;
        bool runs;
    };
    const Case cases[] = {
        {"Y", true},     {"N", false},   {"", false},  {"  ", false}, {"y", false},    {"yes", false},
        {"YES", false},  {"1", false},   {" Y", false}, {"Y ", false}, {"true", false}, {"n", false},
        {"no", false},   {"none", false}, {nullptr, false},
    };
    const QString out = dir() + "/out.txt";
    std::vector<Row> rows;
    QStringList expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The argument is the index of the case, so the output file names exactly the rows that
        // ran.
        rows.push_back({cases[i].enabled, script + " " + out + " " + QString::number(i)});
        if (cases[i].runs)
            expected << QString::number(i);
        // A null text stands for a cell without an item and has no text to ask about; that case is
        // covered through setup alone.
        if (cases[i].enabled != nullptr)
            EXPECT_EQ(GCodePPRunner::isEnabledText(cases[i].enabled), cases[i].runs) << i;
    }
    fill(rows);
    runner.setup(&config, dir() + "/part.gcode");
    ASSERT_EQ(runner.tableWidget->rowCount(), expected.size());
    ASSERT_TRUE(runAndWait());
    EXPECT_EQ(linesOf(out), expected);
}

TEST_F(GCodePPRunnerTest, ThePathIsOneArgumentAndNothingReachesAShell)
{
    const QString out = dir() + "/out.txt";
    const QString gcode = dir() + "/dir with blank/part.gcode";
    // The path holds blanks and is put in bare, behind an x and inside quotes; the lower-case name
    // is no placeholder and must stay. A shell would create ran and ran2 from the two touch
    // commands.
    fill({{"Y", script + " " + out + "  ${GCODE_FILENAME} x${GCODE_FILENAME} ${gcode_filename} \"${GCODE_FILENAME}\" "
                    "; | $(touch " + dir() + "/ran) `touch " + dir() + "/ran2` &&"}});
    runner.setup(&config, gcode);
    // The table shows the path put in as it is, without quotes. Splitting this text would cut the
    // bare path at its blanks, so it can't serve as the source of the arguments checked below.
    EXPECT_EQ(runner.tableWidget->item(0, 3)->text(),
              QString(script + " " + out + "  " + gcode + " x" + gcode + " ${gcode_filename} \"" + gcode + "\" ; | $(touch " +
                      dir() + "/ran) `touch " + dir() + "/ran2` &&"));
    ASSERT_TRUE(runAndWait());
    EXPECT_EQ(status(0), "Exit OK");
    // the quotes are read as a shell reads them; nothing is expanded or run
    EXPECT_EQ(linesOf(out), QStringList({gcode, "x" + gcode, "${gcode_filename}", gcode, ";", "|",
                                         "$(touch", dir() + "/ran)", "`touch", dir() + "/ran2`", "&&"}));
    EXPECT_FALSE(QFile::exists(dir() + "/ran"));
    EXPECT_FALSE(QFile::exists(dir() + "/ran2"));
    // the run details show the substituted line
    EXPECT_EQ(runner.detailsDialogs[0]->cmdLine->toPlainText(), runner.tableWidget->item(0, 3)->text());
}

TEST_F(GCodePPRunnerTest, StatusIsHonestAndEveryRowRunsInTurn)
{
    const QString out = dir() + "/out.txt";
    // Short enough that "sleep 5" runs into it, while the other commands end well within it.
    runner.finishTimeoutMs = 300;
    // Rows 0 and 1 exit with code 1, row 2 can't start, row 4 runs too long, row 6 reads its
    // standard input and row 7 has no word at all. Rows 3 and 5 come right after a failure and
    // show that the queue goes on.
    fill({{"Y", "sh -c false"},
          {"Y", "false"},
          {"Y", dir() + "/no-such-program"},
          {"Y", script + " " + out + " after-missing"},
          {"Y", "sleep 5"},
          {"Y", script + " " + out + " after-sleep"},
          {"Y", "cat"},
          {"Y", "   "}});
    runner.setup(&config, dir() + "/part.gcode");
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runAndWait());
    // The limit also lies below the 5 seconds of the sleep, so it holds only if the timeout cut
    // that command short.
    EXPECT_LT(clock.elapsed(), 4000);  // cat got the end of its input at once
    EXPECT_EQ(status(0), "Error");
    EXPECT_EQ(status(1), "Error");
    EXPECT_EQ(status(2), "Error");
    EXPECT_TRUE(runner.detailsDialogs[2]->error->toPlainText().startsWith("Failed to start : "));
    EXPECT_EQ(status(3), "Exit OK");
    EXPECT_EQ(status(4), "Error");
    EXPECT_TRUE(runner.detailsDialogs[4]->error->toPlainText().startsWith("Timedout : "));
    // A command that timed out must be stopped, not just reported.
    EXPECT_EQ(runner.detailsDialogs[4]->process->state(), QProcess::NotRunning);
    EXPECT_EQ(status(5), "Exit OK");
    EXPECT_EQ(linesOf(out), QStringList({"after-missing", "after-sleep"}));
    EXPECT_EQ(status(6), "Exit OK");
    EXPECT_EQ(status(7), "Error");
    // A line of blanks yields no program, so no process was started for it.
    EXPECT_FALSE(runner.detailsDialogs[7]->started->isChecked());
}

// A command that never ends: runAll returns at once, the event loop goes on ticking while
// the command runs, the progress window names the command and the file, and its Cancel stops
// the command and the one queued behind it.
TEST_F(GCodePPRunnerTest, ACommandThatNeverEndsLeavesTheWindowAnsweringAndCancelStopsIt)
{
    const QString out = dir() + "/out.txt";
    const QString gcode = dir() + "/part.gcode";
    fill({{"Y", "sleep 1000"}, {"Y", script + " " + out + " behind"}});
    // Has to come before setup; the progress window names the command by this text.
    config.setItem(0, 1, new QTableWidgetItem("forever"));
    runner.setup(&config, gcode);
    runner.show();
    // Connected before the run starts, so that no signal is missed.
    QSignalSpy ended(&runner, &GCodePPRunner::runsEnded);
    // The details dialogs belong to the rows, so the pointer can be taken only after setup.
    QProcess* process = runner.detailsDialogs[0]->process;
    int ticksWhileRunning = 0;
    QTimer ticker;
    // Counts only ticks that come while the process runs; a runner that blocked the event loop
    // would leave the count at 0.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (process->state() == QProcess::Running)
            ++ticksWhileRunning;
    });
    ticker.start(10);
    runner.runAll();
    // The process may still be starting at this point, so the check is for "not idle" and not for
    // Running.
    EXPECT_NE(process->state(), QProcess::NotRunning);  // runAll did not wait for it
    // Twenty ticks at 10 ms mean about 200 ms of a live event loop beside the command.
    ASSERT_TRUE(processEventsUntil([&] { return ticksWhileRunning >= 20; }, 10000)) << ticksWhileRunning;
    EXPECT_TRUE(runner.isRunning());
    EXPECT_EQ(status(0), "Running");
    EXPECT_EQ(status(1), "Y");  // waits its turn
    ASSERT_TRUE(runner.progress->isVisible());
    EXPECT_FALSE(runner.progress->isModal());
    EXPECT_TRUE(runner.progress->labelText().contains("forever")) << runner.progress->labelText().toStdString();
    EXPECT_TRUE(runner.progress->labelText().contains(gcode)) << runner.progress->labelText().toStdString();
    saveWindowPng(runner.progress, "GCodePPRunner-progress");

    QPushButton* cancel = runner.progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ASSERT_TRUE(processEventsUntil([&] { return !runner.isRunning(); }, 10000));
    // Gives a command started by mistake time to write its file, and a second runsEnded time to
    // arrive, before both are checked.
    processEventsFor(100);
    EXPECT_EQ(process->state(), QProcess::NotRunning);
    EXPECT_EQ(status(0), "Canceled");
    EXPECT_EQ(status(1), "Canceled");
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(runner.progress->isVisible());
    // The signal comes once for the whole queue, not once per row, also when the queue is
    // canceled.
    EXPECT_EQ(ended.count(), 1);
}

// The Kill button of a running command's details is reachable and ends that command only.
TEST_F(GCodePPRunnerTest, KillInTheDetailsEndsOnlyItsCommand)
{
    const QString out = dir() + "/out.txt";
    fill({{"Y", "sleep 1000"}, {"Y", script + " " + out + " next"}});
    runner.setup(&config, dir() + "/part.gcode");
    runner.show();
    runner.runAll();
    // Stands in for the user's double click: the signal opens the details of row 0 while its
    // command runs.
    emit runner.tableWidget->cellDoubleClicked(0, 3);
    GCodePPDRunner* details = runner.detailsDialogs[0];
    ASSERT_TRUE(details->isVisible());
    // Kill needs a process that is up, so wait until the dialog has noted the start.
    ASSERT_TRUE(processEventsUntil([&] { return details->started->isChecked(); }, 5000));
    details->kill->click();
    ASSERT_TRUE(processEventsUntil([&] { return !runner.isRunning(); }, 10000));
    // A killed command counts as failed, unlike one stopped by the progress window's Cancel, which
    // reads "Canceled"; the row behind it still runs.
    EXPECT_EQ(status(0), "Error");
    EXPECT_TRUE(details->finishedStatusCode->text().contains("The process crashed."));
    EXPECT_EQ(status(1), "Exit OK");
    EXPECT_EQ(linesOf(out), QStringList{"next"});
}

// A slicer dialog that goes (its tab closed) while a command runs takes the command along,
// and nothing queued behind it starts.
TEST_F(GCodePPRunnerTest, ARunnerThatGoesEndsItsCommandAndStartsNoOther)
{
    const QString out = dir() + "/out.txt";
    fill({{"Y", "sleep 1000"}, {"Y", script + " " + out + " never"}});
    // Not the fixture's runner, since this one has to be destroyed in the middle of a run.
    auto owned = std::make_unique<GCodePPRunner>();
    owned->setup(&config, dir() + "/part.gcode");
    owned->runAll();
    QProcess* process = owned->detailsDialogs[0]->process;
    // The process id is 0 until the process has started, so wait for Running before reading it.
    ASSERT_TRUE(processEventsUntil([process] { return process->state() == QProcess::Running; }, 5000));
    // Copied now because the process object goes with the runner and must not be touched after the
    // reset.
    const qint64 pid = process->processId();
    ASSERT_GT(pid, 0);
    owned.reset();
    // Time for the queued command to write its file, had it been started.
    processEventsFor(300);
    // Signal 0 sends nothing and only asks whether the process exists. A dead child that nobody
    // has waited for still counts as existing, so a failure here shows both that it ended and that
    // it was collected.
    EXPECT_NE(::kill(pid_t(pid), 0), 0);  // ended and reaped
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(GCodePPRunnerTest, AProgramWhosePathHoldsABlankRunsWhenQuoted)
{
    const QString program = dir() + "/dir with blank/args.sh";
    // The copy has to keep the execute bit of the original, or the quoted cases could not start
    // it.
    ASSERT_TRUE(QFile::copy(script, program));
    QString escaped = program;
    // Puts a backslash before each blank, the third way to keep the path one word.
    escaped.replace(' ', "\\ ");
    const QString out = dir() + "/out.txt";
    struct Case {
        QString line;
        const char* status;
        const char* error;  // the start of the details' error; null: none
    };
    // An unclosed quote fails the row before anything starts, even when the program's own word is
    // complete. In the last line the first word is an empty pair of quotes, so there is a word but
    // no program name.
    const Case cases[] = {
        {"\"" + program + "\" " + out + " double", "Exit OK", nullptr},
        {"'" + program + "' " + out + " single", "Exit OK", nullptr},
        {escaped + " " + out + " backslash", "Exit OK", nullptr},
        // unquoted, the path is two words: ".../dir" is no program
        {program + " " + out + " unquoted", "Error", "Failed to start : "},
        {"'" + program + " " + out + " open", "Error", "The command line has a ' that is not closed"},
        {"\"" + program + "\" " + out + " \"open", "Error", "The command line has a \" that is not closed"},
        {"\"\" " + out, "Error", "No command to start"},
    };
    std::vector<Row> rows;
    for (const Case& c : cases)
        rows.push_back({"Y", c.line});
    fill(rows);
    runner.setup(&config, dir() + "/part.gcode");
    ASSERT_TRUE(runAndWait());
    // Only the three properly quoted lines wrote; the four others left no trace in the file.
    EXPECT_EQ(linesOf(out), QStringList({"double", "single", "backslash"}));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].line.toStdString());
        EXPECT_EQ(status(int(i)), cases[i].status);
        const QString error = runner.detailsDialogs[int(i)]->error->toPlainText();
        if (cases[i].error == nullptr) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        } else {
            EXPECT_TRUE(error.startsWith(cases[i].error)) << error.toStdString();
        }
    }
}

TEST(SplitCommandLine, ReadsQuotesAsAShellDoesAndExpandsNothing)
{
    struct Case {
        const char* line;
        QStringList words;
        bool ok;
    };
    // The literals carry C++ escapes on top of the quoting under test, so a doubled backslash here
    // is a single one in the line. A backslash with nothing after it is kept, while an open quote
    // is an error and leaves no words, not even those read before it.
    const Case cases[] = {
        {"a  b\tc\nd", {"a", "b", "c", "d"}, true},           // runs of blanks, tabs and line breaks separate
        {"  ", {}, true},                                      // blanks only: no word
        {"\"/opt/my tools/post\" -x", {"/opt/my tools/post", "-x"}, true},
        {"'/opt/my tools/post' -x", {"/opt/my tools/post", "-x"}, true},
        {"/opt/my\\ tools/post", {"/opt/my tools/post"}, true},  // an escaped blank
        {"a\"b c\"d'e f'", {"ab cde f"}, true},                  // quotes join the word around them
        {"\"\" ''", {"", ""}, true},                              // empty quoted words stay
        {"\"a \\\"b\\\" \\\\ \\$x \\n\"", {"a \"b\" \\ $x \\n"}, true},  // in "": only \" \\ \$ \` escape
        {"'a \\\" b'", {"a \\\" b"}, true},                     // in '': nothing is special
        {"$HOME `id` $(id) ~ * ; | &&", {"$HOME", "`id`", "$(id)", "~", "*", ";", "|", "&&"}, true},  // nothing expands
        {"a \\\nb", {"a", "b"}, true},                            // a continued line
        {"trailing\\", {"trailing\\"}, true},
        {"'open", {}, false},
        {"a \"open", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A leftover word shows whether the list is replaced: the blank line and both failing
        // lines expect it empty, not merely untouched.
        QStringList words{"stale"};
        QString error;
        EXPECT_EQ(GCodePPRunner::splitCommandLine(QString::fromUtf8(c.line), words, error), c.ok);
        EXPECT_EQ(words, c.words);
        // The error text is set exactly when the call returns false.
        EXPECT_EQ(error.isEmpty(), c.ok);
    }
}

TEST_F(GCodePPRunnerTest, ASecondSaveRunsOnlyItsOwnRowsAndADoubleClickShowsDetails)
{
    const QString out = dir() + "/out.txt";
    fill({{"Y", script + " " + out + " first ${GCODE_FILENAME}"}});
    // The file need not exist: the runner passes the path on as text.
    runner.setup(&config, "/a.gcode");
    ASSERT_TRUE(runAndWait());
    fill({{"Y", script + " " + out + " second ${GCODE_FILENAME}"}});
    runner.setup(&config, "/b.gcode");
    ASSERT_TRUE(runAndWait());
    // The script appends, so a first row that ran again on the second save would show up as
    // another "first".
    EXPECT_EQ(linesOf(out), QStringList({"first", "/a.gcode", "second", "/b.gcode"}));
    ASSERT_EQ(runner.tableWidget->rowCount(), 1);
    // The second setup replaces the details dialogs along with the rows instead of adding to them.
    ASSERT_EQ(runner.detailsDialogs.size(), 1);
    emit runner.tableWidget->cellDoubleClicked(0, 2);
    EXPECT_TRUE(runner.detailsDialogs[0]->isVisible());
    // The table has one row, so row 5 must be turned away before it is used as an index into the
    // dialogs.
    runner.cellDoubleClicked(5, 0);  // no such row: nothing
}

TEST_F(GCodePPRunnerTest, PicturesAfterARun)
{
    const QString out = dir() + "/out.txt";
    // One row that succeeds, one that fails and one that writes to its standard output, so the
    // pictures show each.
    fill({{"Y", script + " " + out + " ${GCODE_FILENAME}"}, {"Y", "false"}, {"Y", "echo converted ${GCODE_FILENAME}"}});
    runner.setup(&config, dir() + "/part.gcode");
    runner.show();
    ASSERT_TRUE(runAndWait());
    EXPECT_FALSE(saveWindowPng(&runner, "GCodePPRunner-after-run").isNull());
    emit runner.tableWidget->cellDoubleClicked(2, 0);
    ASSERT_TRUE(runner.detailsDialogs[2]->isVisible());
    processEventsFor(50);
    EXPECT_FALSE(saveWindowPng(runner.detailsDialogs[2], "GCodePPRDetails-core").isNull());
    // Tab 2 is the one with the standard output.
    runner.detailsDialogs[2]->tabWidget->setCurrentIndex(2);
    EXPECT_FALSE(saveWindowPng(runner.detailsDialogs[2], "GCodePPRDetails-stdout").isNull());
}

TEST(ProcessDetailsDialog, WhatTheProcessReports)
{
    ensureGuiApp();
    {
        GCodePPDRunner details;
        EXPECT_EQ(details.objectName(), "GCodePPRDetailsDialog");
        EXPECT_EQ(details.windowTitle(), "GCode Post Processing");
        // A process that can't start never emits finished, so this text must still be there
        // afterwards.
        details.finishedStatusCode->setText("before");
        details.process->start("/no/such/program", QStringList());
        details.process->waitForStarted(3000);
        EXPECT_TRUE(details.error->toPlainText().startsWith("Failed to start : The process failed to start."));
        EXPECT_FALSE(details.started->isChecked());
        EXPECT_EQ(details.finishedStatusCode->text(), "before");
    }
    {
        GPXGCodeProcess details;
        EXPECT_EQ(details.objectName(), "GPXGCodeProcessDialog");
        EXPECT_EQ(details.windowTitle(), "GPX GCode Runner");
        details.process->start("sh", {"-c", "echo one; echo two; exit 3"});
        // No event loop runs here; the dialog is filled by slots called directly while this call
        // waits and reads.
        ASSERT_TRUE(details.process->waitForFinished(5000));
        EXPECT_TRUE(details.started->isChecked());
        EXPECT_EQ(details.finishedStatusCode->text(), "Exit code: 3 Exit status =  The process exited normally. ");
        // one read or two, the two lines arrive
        EXPECT_EQ(details.stdOut->toPlainText().split('\n', Qt::SkipEmptyParts), QStringList({"one", "two"}));
        EXPECT_TRUE(details.error->toPlainText().isEmpty());
    }
    {
        GCodePPDRunner details;
        // The pause splits "half" over two writes, so the output is likely to arrive in two reads.
        // The error output is an a, a zero byte and a b.
        details.process->start("sh", {"-c", "printf 'hal'; sleep 0.3; printf 'f\\n'; printf 'a\\000b' >&2"});
        ASSERT_TRUE(details.process->waitForFinished(5000));
        // The pieces are joined without a line break of the dialog's own: "hal" and "f" give one
        // line.
        EXPECT_EQ(details.stdOut->toPlainText(), "half\n");  // as written, whatever the reads
        // What is shown stops at the zero byte, so the b does not appear.
        EXPECT_EQ(details.stdErr->toPlainText(), "a");
    }
    {
        GCodePPDRunner details;
        details.process->start("sleep", {"30"});
        ASSERT_TRUE(details.process->waitForStarted(3000));
        details.kill->click();
        ASSERT_TRUE(details.process->waitForFinished(5000));
        // QProcess reports a process ended by a kill as crashed, so there is no normal exit status
        // to show.
        EXPECT_TRUE(details.finishedStatusCode->text().contains("The process crashed."));
    }
}

// A command that floods its standard output: the window keeps answering (a timer's ticks
// are never far apart), the tab holds only the end of the output, and the whole of it is in
// the file the tab names, which its button opens.
TEST(ProcessDetailsDialog, AFloodOfOutputKeepsTheWindowAnsweringAndGoesWholeToAFile)
{
    ensureGuiApp();
    GCodePPDRunner details;
    details.show();
    // 50 MB: 500 000 lines of 100 bytes, numbered
    details.process->start("sh", {"-c", "seq -f '%099g' 1 500000; echo last >&2"});
    ASSERT_TRUE(details.process->waitForStarted(3000));
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0, longestGap = 0;
    QTimer tick;
    // The gap is taken before lastTick is moved on; the other way round it would come out as 0
    // each time.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    tick.start(10);
    // A real event loop and not waitForFinished, which would block the timer and make the gaps
    // meaningless.
    QEventLoop loop;
    QObject::connect(details.process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    // A limit of two minutes; if it ends the loop, the state check after it fails instead of the
    // test hanging. With the loop as its context the timer can't fire once the loop is gone.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    // If the process had already ended, finished would have been emitted before and the loop would
    // sit out the whole limit.
    if (details.process->state() != QProcess::NotRunning)
        loop.exec();
    ASSERT_EQ(details.process->state(), QProcess::NotRunning);
    EXPECT_LT(longestGap, 1000) << "the window did not answer for " << longestGap << " ms while the output came";
    // the StdOut tab opened once it is all in
    lastTick = clock.elapsed();
    longestGap = 0;
    details.tabWidget->setCurrentIndex(2);
    processEventsFor(300);
    tick.stop();
    EXPECT_LT(longestGap, 1000) << "the window did not answer for " << longestGap << " ms as the tab opened";

    const QString shown = details.stdOut->toPlainText();
    EXPECT_LE(shown.size(), ProcessDetailsDialog::kShownOutputBytes);
    // Rebuilds the last line as seq wrote it: 500000 padded with zeros to 99 characters.
    EXPECT_TRUE(shown.endsWith(QString("%1\n").arg(500000, 99, 10, QChar('0')))) << shown.right(120).toStdString();
    EXPECT_TRUE(shown.startsWith(QChar('0')));  // a whole line
    QFile whole(details.wholeOutputFile(QProcess::StandardOutput));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly)) << whole.fileName().toStdString();
    // The file holds all 50 000 000 bytes, not only the part cut from the tab.
    EXPECT_EQ(whole.size(), 500000 * 100);
    EXPECT_TRUE(details.stdOutNote->text().contains(whole.fileName())) << details.stdOutNote->text().toStdString();
    // 50 000 000 bytes divided by 1 048 576 is about 47.7, which the note rounds to 48 MB.
    EXPECT_TRUE(details.stdOutNote->text().startsWith("The last 128 KB of 48 MB are shown"))
        << details.stdOutNote->text().toStdString();
    EXPECT_TRUE(details.openStdOut->isEnabled());
    EXPECT_EQ(details.stdErr->toPlainText(), "last\n");

    // a new run begins afresh
    details.process->start("sh", {"-c", "echo again"});
    ASSERT_TRUE(details.process->waitForFinished(5000));
    EXPECT_EQ(details.stdOut->toPlainText(), "again\n");
    // The "last" of the run before is gone although this command writes nothing to its error
    // output, so both tabs are cleared at the start and not at the first new output.
    EXPECT_TRUE(details.stdErr->toPlainText().isEmpty());
}

TEST(SlicerDialogs, KeepOneRunnerConverterAndTheirConfigurationsAsChildren)
{
    ensureGuiApp();
    QuickSliceDialog quick;
    quick.createDialogs();
    SliceDialog detailed;
    // Must come before createDialogs, whose dialogs become children of this window.
    detailed.createWindow(nullptr);
    detailed.createDialogs();
    // The window was made without a parent, so the test has to delete it. Declared after detailed,
    // it goes first and takes its child dialogs along.
    std::unique_ptr<QDialog> detailedWindow(detailed.form.window);
    // The entries of shows pair by index with the list of windows below, whose order differs from
    // that of the parameters: configuration, runner, GPX configuration, GPX process.
    auto check = [](QWidget* owner, QWidget* runner, QWidget* gpx, QWidget* pp, QWidget* gpxDialog,
                    const std::vector<std::function<void()>>& shows) {
        const std::vector<QWidget*> windows = {pp, runner, gpxDialog, gpx};
        for (size_t i = 0; i < windows.size(); ++i) {
            // A failed assertion returns from this lambda only; the test goes on with the other
            // slicer dialog.
            ASSERT_NE(windows[i], nullptr);
            EXPECT_EQ(windows[i]->parent(), owner);
            // Creating a dialog must not show it, and showing the ones before it must not bring it
            // up either.
            EXPECT_FALSE(windows[i]->isVisible());
            shows[i]();
            EXPECT_TRUE(windows[i]->isVisible());
        }
    };
    // The quick dialog is itself the parent of its four windows.
    check(&quick, quick.gcodePPRunner, quick.gpxProcess, quick.gcodePPDialog, quick.gpxDialog,
          {[&] { quick.showGCodePPDialog(); }, [&] { quick.showGCodePPRDialog(); }, [&] { quick.showGPXGCodeDialog(); },
           [&] { quick.showGPXGCodeProcessDialog(); }});
    // Here the parent is the window inside the form, not the SliceDialog object.
    check(detailed.form.window, detailed.gcodePPRunner, detailed.gpxProcess, detailed.gcodePPDialogMain,
          detailed.form.gpxDialog,
          {[&] { detailed.showGCodePPDialog(); }, [&] { detailed.showGCodePPRDialog(); },
           [&] { detailed.showGPXGCodeDialog(); }, [&] { detailed.showGPXGCodeProcessDialog(); }});
}

}  // namespace
