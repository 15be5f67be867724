// "Save GCode" of both slicers: the file, post-processing, the GPX converter and the
// "GCode Saved Successfully" dialog, with real processes.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTest>

#include "app/GCodePPDialog.h"
#include "app/GCodePPRunner.h"
#include "app/GPXDialog.h"
#include "app/PreferencesDialog.h"
#include "app/ProcessDetailsDialog.h"
#include "app/StatDialog.h"
#include "slicing/Slicer.h"
#include "support/GCodeReader.h"
#include "tests/app/SlicedWindow.h"
#include "ui_Preferences.h"
#include "ui_quickSlice.h"

namespace {

// Records the URLs the program asks the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Filled in the order of the calls and not emptied between two saves of one test, so a test
    // that counts openings has to clear it before each case.
    std::vector<QUrl> urls;
public slots:
    // QDesktopServices finds this slot by the name given to setUrlHandler and passes the URL as
    // its one argument. A rename has to change the string "open" in SetUp too, which the compiler
    // would not notice.
    void open(const QUrl& url) { urls.push_back(url); }
};

// Copies the whole stream buffer at once. A file that cannot be opened gives an empty string, just
// like an empty file, so a test can poll a log that a script has yet to create.
std::string readFile(const QString& path)
{
    std::ifstream in(path.toStdString());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One entry for each text block, without line ends. A QTextDocument keeps one empty block even
// after it is cleared, so the list has at least one entry and first() and last() have something to
// return.
QStringList paragraphs(const QTextEdit* edit)
{
    QStringList result;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        result << b.text();
    return result;
}

// Puts a sliced cube into the quick slicer dialog and routes file URLs to a recorder, so a test
// can go straight to saving. A test first fills in setRows() and useGpx() as needed, queues the
// answer for the file dialog, calls the save slot of the window and then looks at files, processes
// and dialogs.
class GCodeSaveTest : public SlicedWindowTest {
protected:
    void SetUp() override
    {
        // Comes first because the lines below use the viewer and sliceCube() of the base class.
        SlicedWindowTest::SetUp();
        quick = viewer->quickSliceDialog;
        quick->quickSlicer = sliceCube();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs with a
        // null slicer; TearDown is still called.
        ASSERT_NE(quick->quickSlicer, nullptr);
        QDesktopServices::setUrlHandler("file", &urls, "open");
    }
    // The handler is registered for the whole process and refers to the urls member, so it is
    // taken out before the fixture is destroyed.
    void TearDown() override { QDesktopServices::unsetUrlHandler("file"); }

    // Post-processing rows of (Enabled, CmdLine).
    void setRows(const std::vector<std::pair<QString, QString>>& rows)
    {
        QTableWidget* table = quick->gcodePPDialog->ui.tableWidget;
        // Setting the count first also drops the rows of an earlier, longer call. The table owns
        // the items it is given and deletes the ones they replace.
        table->setRowCount(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r) {
            table->setItem(r, 0, new QTableWidgetItem(rows[r].first));
            // The name follows the position in this table, counted from 0. The tests find it again
            // in the runner's list and in the message texts, as in the command "row 0".
            table->setItem(r, 1, new QTableWidgetItem(QString("row %1").arg(r)));
            table->setItem(r, 3, new QTableWidgetItem(rows[r].second));
        }
    }

    void useGpx(const QString& line)
    {
        quick->globalEntry.ui->UseGPX->setChecked(true);
        // Written straight into the field that the dialog composes its line into, so the form
        // takes no part. A later rebuild by the dialog would overwrite it.
        quick->gpxDialog->ui.generatedCmdLine->setPlainText(line);
        quick->setModified(false);  // set up by the test: no save question when the tab closes
    }

    // True means only that no converter is running now, not that one ran or succeeded, so callers
    // also check the exit code or the written file. It waits for the current process and knows
    // nothing of conversions still queued.
    bool waitForGpx()
    {
        QProcess* process = quick->gpxProcess->process;
        // waitForFinished() returns false for a process that has already ended, so a quick
        // converter would look like a time-out without this test.
        if (process->state() == QProcess::NotRunning)
            return true;
        const bool finished = process->waitForFinished(20000);
        processEventsFor(50);  // the details dialog reads the last output
        return finished;
    }

    // Borrowed from the viewer in SetUp; the fixture does not delete it.
    QuickSliceDialog* quick = nullptr;
    UrlRecorder urls;
};

}  // namespace

TEST_F(GCodeSaveTest, TheFileGetsItsSuffixAndReadsBack)
{
    struct Case {
        const char* typed;
        const char* saved;
    };
    const Case cases[] = {
        {"a", "a.gcode"},
        {"b.gcode", "b.gcode"},
        {"c.GCODE", "c.GCODE.gcode"},  // the test is case-sensitive
    };
    for (const Case& c : cases) {
        // The answer has to be queued before the save, because the save asks for its file name
        // before it returns.
        answerNextFileDialog(work(c.typed));
        window.SlicerQuickSliceSaveGCode();
        const QString saved = work(c.saved);
        ASSERT_TRUE(QFile::exists(saved)) << c.typed;
        // Checks that the bare name was not written as well. It applies to "a" and "c.GCODE"; for
        // "b.gcode" both names are equal and the first half is false. The std::string makes this a
        // comparison of characters, not of two pointers.
        EXPECT_FALSE(c.saved != std::string(c.typed) && QFile::exists(work(c.typed))) << c.typed;
        const gcodereader::Report report = gcodereader::readGCode(readFile(saved));
        EXPECT_TRUE(report.ok()) << c.typed << "\n" << report.errorText();
        // A report without errors is not enough; the file must also hold blocks.
        EXPECT_FALSE(report.blocks.empty());
        EXPECT_TRUE(window.gcodeSavedDialog->isVisible());
        EXPECT_EQ(window.path->toPlainText(), saved);
        EXPECT_EQ(window.statusBar()->currentMessage(), "GCode saved: " + saved);
        // An override cursor left behind by the save would stay over the whole application, so it
        // must be gone by the time the slot returns.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(fileDialogCaptions.front(), "Save GCode file");
    EXPECT_EQ(fileDialogFilters.front(), "GCode (*.gcode)");
    EXPECT_EQ(window.gcodeSavedDialog->windowTitle(), "GCode Saved Successfully");
    saveWindowPng(window.gcodeSavedDialog, "gcode-saved");

    // cancelled: nothing written, nothing shown
    window.gcodeSavedDialog->hide();
    answerNextFileDialog(QString());
    window.SlicerQuickSliceSaveGCode();
    // The last case left the dialog showing and it was hidden just before this save, so a visible
    // dialog could only come from the cancelled one.
    EXPECT_FALSE(window.gcodeSavedDialog->isVisible());
}

TEST_F(GCodeSaveTest, OkOpensTheFolderOnlyWhenAsked)
{
    QDir(work()).mkpath("target");
    struct Case {
        const char* what;
        bool checked;
        QDialogButtonBox::StandardButton button;
        bool opens;
    };
    // The folder opens only for the pair of a ticked box and OK. Each of the other two cases
    // changes one half of that pair, so neither the box nor the button can be enough alone.
    const Case cases[] = {
        {"OK", true, QDialogButtonBox::Ok, true},
        {"OK unchecked", false, QDialogButtonBox::Ok, false},
        {"Cancel", true, QDialogButtonBox::Cancel, false},
    };
    for (const Case& c : cases) {
        // Without this the URL recorded for the first case would still be there in the two that
        // expect none.
        urls.urls.clear();
        answerNextFileDialog(work("target/part"));
        window.SlicerQuickSliceSaveGCode();
        ASSERT_TRUE(window.gcodeSavedDialog->isVisible()) << c.what;
        window.openTargetPath->setChecked(c.checked);
        // click() runs the connected slots before it returns, so the dialog state and the recorded
        // URL can be checked at once without an event loop.
        window.buttonBox->button(c.button)->click();
        EXPECT_FALSE(window.gcodeSavedDialog->isVisible()) << c.what;
        if (c.opens) {
            ASSERT_EQ(urls.urls.size(), 1u) << c.what;
            // The URL is that of the folder, not of the file: saving target/part.gcode opens
            // target.
            EXPECT_EQ(urls.urls[0], QUrl::fromLocalFile(work("target"))) << c.what;
        } else {
            EXPECT_TRUE(urls.urls.empty()) << c.what;
        }
        QFile::remove(work("target/part.gcode"));  // no overwrite question next time
    }
}

TEST_F(GCodeSaveTest, PostProcessingRunsOnlyWithRows)
{
    QDir(work()).mkpath("out dir");
    // writes its argument count and its first argument
    const QString script = work("args.sh");
    // The temporary stream is closed at the end of the statement, so the script is complete on
    // disk before anything can run it. The path it writes to is fixed in the script text and does
    // not depend on the working directory of the runner.
    std::ofstream(script.toStdString()) << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > \""
                                        << env.work << "/received\"\n";
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    const QString received = work("received");

    // no rows: no runner
    answerNextFileDialog(work("out dir/none"));
    window.SlicerQuickSliceSaveGCode();
    EXPECT_FALSE(quick->gcodePPRunner->isVisible());

    // rows but none enabled: no runner window, nothing runs
    setRows({{"N", script + " ${GCODE_FILENAME}"}, {"no", script + " ${GCODE_FILENAME}"}});
    // "N" and "no" both count as not enabled; the last part of this test shows the same for an
    // empty cell.
    answerNextFileDialog(work("out dir/disabled"));
    window.SlicerQuickSliceSaveGCode();
    EXPECT_FALSE(quick->gcodePPRunner->isVisible());
    EXPECT_FALSE(quick->gcodePPRunner->isRunning());
    // Gives a wrongly started script time to write its file, since a check made at once could pass
    // before the script got that far.
    processEventsFor(100);
    EXPECT_FALSE(QFile::exists(received));
    EXPECT_TRUE(window.gcodeSavedDialog->isVisible());

    // the runner lists exactly the enabled rows; the saved path with its blank is one argument
    setRows({{"N", "touch " + work("disabled-ran")},
             {"Y", script + " ${GCODE_FILENAME}"},
             {"", "touch " + work("empty-ran")}});
    // Hidden again because the save before left it open; otherwise the later check that it is
    // visible would say nothing about this save.
    window.gcodeSavedDialog->hide();
    answerNextFileDialog(work("out dir/part"));
    window.SlicerQuickSliceSaveGCode();
    GCodePPRunner* runner = quick->gcodePPRunner;
    EXPECT_TRUE(runner->isVisible());
    // Three rows went in and one comes out: the "Y" row, still called "row 1" from its place in
    // the full table. A fatal check, as item(0, 1) would be null in an empty list.
    ASSERT_EQ(runner->tableWidget->rowCount(), 1);
    EXPECT_EQ(runner->tableWidget->item(0, 1)->text(), "row 1");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(processEventsUntil([runner] { return !runner->isRunning(); }, 20000));
    EXPECT_EQ(runner->tableWidget->item(0, 0)->text(), "Exit OK");
    EXPECT_TRUE(window.gcodeSavedDialog->isVisible());
    // The script writes $# and $1 on a line each. With the path split at the blank of "out dir"
    // the count would be 2 and the first argument would end in "out".
    EXPECT_EQ(QString::fromStdString(readFile(received)), "1\n" + work("out dir/part.gcode") + "\n");
    EXPECT_FALSE(QFile::exists(work("disabled-ran")));
    EXPECT_FALSE(QFile::exists(work("empty-ran")));
}

// A command that would run for ever: the save returns and the window answers; without a
// time-out in the preferences (the default) it runs until cancelled, with one typed into the
// preferences it is stopped when its time is up.
TEST_F(GCodeSaveTest, TheTimeOutOfThePreferencesIsOffByDefaultAndStopsACommand)
{
    setRows({{"Y", "sleep 1000"}});
    GCodePPRunner* runner = quick->gcodePPRunner;
    QSpinBox* timeout = window.preferencesDialog->ui->postProcessingTimeout;
    // The value 0 means no limit and is displayed as "None"; it reaches the runner as a
    // finishTimeoutMs of 0.
    EXPECT_EQ(timeout->value(), 0);
    EXPECT_EQ(timeout->text(), "None");
    answerNextFileDialog(work("endless"));
    window.SlicerQuickSliceSaveGCode();
    EXPECT_FALSE(window.gcodeSavedDialog->isVisible());  // not while its command runs
    EXPECT_EQ(runner->finishTimeoutMs, 0);
    // The ticker shows that the event loop keeps turning while the command runs. At 10 ms it could
    // fire about 150 times in 1500 ms; asking for 20 leaves room for a slow machine, while a save
    // that blocked would give next to none.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10);
    processEventsFor(1500);
    EXPECT_GE(ticks, 20);
    EXPECT_TRUE(runner->isRunning());
    EXPECT_EQ(runner->tableWidget->item(0, 0)->text(), "Running");
    ASSERT_TRUE(runner->progress->isVisible());
    // Takes the push button of the progress dialog, whose click cancels the running command.
    runner->progress->findChild<QPushButton*>()->click();
    ASSERT_TRUE(processEventsUntil([runner] { return !runner->isRunning(); }, 10000));
    EXPECT_EQ(runner->tableWidget->item(0, 0)->text(), "Canceled");
    // The box may come a little after the runner reports that it has stopped, so it gets a wait of
    // its own.
    ASSERT_TRUE(processEventsUntil([this] { return !answerer.boxes.empty(); }, 5000));
    EXPECT_EQ(answerer.boxes[0].text, "The GCode was saved, but its post-processing did not finish.\n" +
                                          work("endless.gcode") +
                                          " may be half processed: the command \"row 0\" was stopped while it ran on it.");
    EXPECT_FALSE(window.gcodeSavedDialog->isVisible());
    // The second save looks at boxes[0] again, so the box of the cancelled one must go first.
    answerer.boxes.clear();

    // the user types a time-out of 1 s into the preferences and presses OK
    window.SettingsPreferences();
    ASSERT_TRUE(window.preferencesDialog->isVisible());
    timeout->setFocus();
    // With the shown text "None" selected, the typed digit replaces it instead of being added to
    // it.
    timeout->selectAll();
    QTest::keyClicks(timeout, "1");
    window.preferencesDialog->ui->buttonBox->button(QDialogButtonBox::Ok)->click();
    // The settings hold whole seconds as typed; the runner gets milliseconds, so 1 becomes 1000
    // after the next save.
    EXPECT_EQ(QSettings().value("postProcessingTimeout").toString(), "1");
    answerNextFileDialog(work("stopped"));
    window.SlicerQuickSliceSaveGCode();
    EXPECT_EQ(runner->finishTimeoutMs, 1000);
    ASSERT_TRUE(processEventsUntil([runner] { return !runner->isRunning(); }, 10000));
    // Row 0 now belongs to this save: the list started afresh because the earlier command was
    // over. A time-out is shown as "Error", a press of Cancel as "Canceled", and the two lead to
    // different message texts.
    EXPECT_EQ(runner->tableWidget->item(0, 0)->text(), "Error");
    EXPECT_TRUE(runner->detailsDialogs[0]->error->toPlainText().startsWith("Timedout : "))
        << runner->detailsDialogs[0]->error->toPlainText().toStdString();
    // The process itself has ended; with 1000 s to sleep it cannot have finished by its own doing.
    EXPECT_EQ(runner->detailsDialogs[0]->process->state(), QProcess::NotRunning);
    ASSERT_TRUE(processEventsUntil([this] { return !answerer.boxes.empty(); }, 5000));
    EXPECT_TRUE(answerer.boxes[0].text.endsWith(work("stopped.gcode") +
                                                " is as its post-processing left it: the command \"row 0\" ended "
                                                "with an error."))
        << answerer.boxes[0].text.toStdString();
}

// A Cancel stops the command of the first save and the queued one of the second: each save
// says which of its files stands as it was saved and which may be half processed.
TEST_F(GCodeSaveTest, ACancelSaysWhichFileStands)
{
    setRows({{"Y", "sleep 1000"}});
    GCodePPRunner* runner = quick->gcodePPRunner;
    answerNextFileDialog(work("first"));
    window.SlicerQuickSliceSaveGCode();
    answerNextFileDialog(work("second"));
    window.SlicerQuickSliceSaveGCode();
    // One enabled row and two saves make two entries, because a save made while a command runs
    // adds to the list instead of replacing it.
    ASSERT_EQ(runner->tableWidget->rowCount(), 2);
    // Cancel has to meet a command that is really under way; only then does the first message say
    // that it was stopped while it ran on the file.
    ASSERT_TRUE(processEventsUntil([runner] { return runner->tableWidget->item(0, 0)->text() == "Running"; }, 5000));
    runner->progress->findChild<QPushButton*>()->click();
    // One box for each save, in the order of the saves. The single Cancel ends both, but the
    // second command had not started, so second.gcode is reported as unchanged.
    ASSERT_TRUE(processEventsUntil([this] { return answerer.boxes.size() == 2; }, 10000));
    const QString head = "The GCode was saved, but its post-processing did not finish.\n";
    EXPECT_EQ(answerer.boxes[0].text,
              head + work("first.gcode") + " may be half processed: the command \"row 0\" was stopped while it ran on it.");
    EXPECT_EQ(answerer.boxes[1].text,
              head + work("second.gcode") + " stands as it was saved: no post-processing command ran on it.");
    EXPECT_EQ(answerer.boxes[1].title, "Save GCode file");
    EXPECT_FALSE(window.gcodeSavedDialog->isVisible());
    EXPECT_TRUE(window.statusBar()->currentMessage().startsWith("GCode saved, its post-processing did not finish"));
}

// The converter takes a file only once its post-processing has ended, while the window
// goes on answering.
TEST_F(GCodeSaveTest, TheConverterTakesAFileAfterItsPostProcessing)
{
    // The script waits until this file exists, so the test decides when post-processing ends and
    // no sleep has to be tuned.
    const QString go = work("go");
    // Both scripts append to the same log, so the order of its lines is the order in which they
    // got there.
    const QString log = work("log");
    const QString post = work("post.sh");
    // Once released, the script adds the line "processed" to the saved file itself and only then
    // writes its entry in the log.
    std::ofstream(post.toStdString()) << "#!/bin/sh\nwhile [ ! -e \"" << go.toStdString()
                                      << "\" ]; do sleep 0.05; done\necho processed >> \"$1\"\nprintf 'post %s\\n' \"$1\" >> \""
                                      << log.toStdString() << "\"\n";
    const QString converter = work("converter.sh");
    // Logs the last line of the file it was given. If that is "processed", the converter saw the
    // file after post-processing and not as it was first saved.
    std::ofstream(converter.toStdString()) << "#!/bin/sh\nprintf 'convert %s %s\\n' \"$1\" \"$(tail -n 1 \"$1\")\" >> \""
                                           << log.toStdString() << "\"\n";
    for (const QString& script : {post, converter})
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    setRows({{"Y", post + " ${GCODE_FILENAME}"}});
    useGpx(converter);
    answerNextFileDialog(work("part"));
    window.SlicerQuickSliceSaveGCode();
    // The gate is still closed, so after these 300 ms the command must be running and the
    // converter must not have been started.
    processEventsFor(300);
    EXPECT_TRUE(quick->gcodePPRunner->isRunning());
    // the save is told once its post-processing is over
    EXPECT_FALSE(window.gcodeSavedDialog->isVisible());
    EXPECT_NE(window.statusBar()->currentMessage(), "GCode saved: " + work("part.gcode"));
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_EQ(quick->gpxProcess->process->state(), QProcess::NotRunning);
    std::ofstream(go.toStdString()) << "\n";
    const QString file = work("part.gcode");
    const QString expected = "post " + file + "\nconvert " + file + " processed\n";
    // Polled with events processed in between, as the converter is started only after the runner
    // has seen its command end. A log read half written does not match and is read again.
    ASSERT_TRUE(processEventsUntil([&] { return QString::fromStdString(readFile(log)) == expected; }, 20000))
        << readFile(log);
    // The log line is written before the converter process exits, so its end is awaited
    // separately.
    EXPECT_TRUE(waitForGpx());
    EXPECT_EQ(quick->gcodePPRunner->tableWidget->item(0, 0)->text(), "Exit OK");
    EXPECT_TRUE(window.gcodeSavedDialog->isVisible());
    EXPECT_EQ(window.path->toPlainText(), file);
}

// Print mode 2 writes one file per instance and not the chosen one: each written file
// goes through the post-processing once, the chosen name never.
TEST_F(GCodeSaveTest, SequentialFilesArePostProcessedEach)
{
    const QString script = work("append.sh");
    // Adds one line for each run, so a file that is processed twice or left out shows up in the
    // comparison at the end.
    std::ofstream(script.toStdString()) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \""
                                        << env.work << "/received\"\n";
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    quick->quickSlicer->printMode = PrintModeSequentialMeshes;
    setRows({{"Y", script + " ${GCODE_FILENAME}"}});
    answerNextFileDialog(work("seq"));
    window.SlicerQuickSliceSaveGCode();
    GCodePPRunner* runner = quick->gcodePPRunner;
    ASSERT_TRUE(processEventsUntil([runner] { return !runner->isRunning(); }, 20000));
    QString expected;
    // Files are numbered from 0 after the chosen base name: "seq" gives seq_0.gcode, then
    // seq_1.gcode and so on, one for each entry of slices.
    for (size_t k = 0; k < quick->quickSlicer->slices.size(); ++k) {
        const QString file = work("seq_%1.gcode").arg(k);
        EXPECT_TRUE(QFile::exists(file)) << k;
        expected += file + "\n";
    }
    EXPECT_FALSE(QFile::exists(work("seq.gcode")));
    // With no slices the loop would check nothing and an absent "received" file would read as the
    // same empty text, so the test would pass without having tested anything.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(QString::fromStdString(readFile(work("received"))), expected);
}

TEST_F(GCodeSaveTest, GpxGetsTheFileAsOneLastArgument)
{
    if (QStandardPaths::findExecutable("gpx").isEmpty())
        GTEST_SKIP() << "gpx is not installed";
    QDir(work()).mkpath("out dir");
    // The double and the trailing blank must not turn into empty arguments: the line gives gpx, -m
    // and r2, and the saved path follows whole although it contains a blank.
    useGpx("gpx  -m r2 ");
    answerNextFileDialog(work("out dir/part"));
    window.SlicerQuickSliceSaveGCode();
    const QString saved = work("out dir/part.gcode");
    GPXGCodeProcess* details = quick->gpxProcess;
    EXPECT_TRUE(details->isVisible());
    EXPECT_TRUE(quick->gpxDialog->isVisible());
    EXPECT_TRUE(window.gcodeSavedDialog->isVisible());
    EXPECT_EQ(details->process->program(), "gpx");
    EXPECT_EQ(details->process->arguments(), (QStringList{"-m", "r2", saved}));
    // The dialog shows each word as a paragraph of its own with a blank after it.
    EXPECT_EQ(paragraphs(details->cmdLine), (QStringList{"gpx ", "-m ", "r2 ", saved + " "}));
    ASSERT_TRUE(waitForGpx());
    EXPECT_EQ(details->process->exitCode(), 0) << details->stdErr->toPlainText().toStdString();
    EXPECT_TRUE(QFile::exists(work("out dir/part.x3g")));

    // the next save empties the run's texts first
    answerNextFileDialog(work("out dir/again"));
    window.SlicerQuickSliceSaveGCode();
    ASSERT_TRUE(waitForGpx());
    EXPECT_EQ(paragraphs(details->cmdLine).last(), work("out dir/again.gcode") + " ");
    // Four paragraphs again, not eight: the words of the first run were cleared.
    EXPECT_EQ(paragraphs(details->cmdLine).size(), 4);
    EXPECT_TRUE(QFile::exists(work("out dir/again.x3g")));
}

// A save while the converter of the previous save still runs: the save returns at once and
// the window goes on answering; the earlier run finishes its file, then this save's file is
// converted, and the dialog shows this run.
TEST_F(GCodeSaveTest, ASecondSaveWhileTheConverterRunsConvertsBothFiles)
{
    // converts only once the test lets it go, so nothing here depends on timing
    const QString converter = work("held-converter.sh");
    const QString go = work("go");
    std::ofstream(converter.toStdString()) << "#!/bin/sh\nwhile [ ! -e \"" << go.toStdString()
                                           << "\" ]; do sleep 0.05; done\ncp \"$1\" \"$1.converted\"\necho done\n";
    QFile::setPermissions(converter, QFile::permissions(converter) | QFileDevice::ExeOwner);
    useGpx(converter);
    GPXGCodeProcess* details = quick->gpxProcess;
    answerNextFileDialog(work("first"));
    window.SlicerQuickSliceSaveGCode();
    ASSERT_NE(details->process->state(), QProcess::NotRunning);
    answerNextFileDialog(work("second"));
    window.SlicerQuickSliceSaveGCode();
    EXPECT_TRUE(window.gcodeSavedDialog->isVisible());
    EXPECT_EQ(window.path->toPlainText(), work("second.gcode"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The process still has the first file as its argument; the second save only joined the queue,
    // which the "(1 of 2)" in the status bar counts already.
    EXPECT_EQ(details->process->arguments(), QStringList{work("first.gcode")});
    EXPECT_EQ(window.statusBar()->currentMessage(),
              "GPX converter: " + work("first.gcode") + " (1 of 2)");

    // the window answers while the first run waits
    bool answered = false;
    // A timer of 0 ms fires only when the event loop runs, so it would stay silent if the save or
    // the queue blocked the window.
    QTimer::singleShot(0, &window, [&answered] { answered = true; });
    processEventsFor(100);
    EXPECT_TRUE(answered);
    EXPECT_EQ(details->process->state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(work("first.gcode.converted")));

    std::ofstream(go.toStdString()) << "\n";
    // NotRunning alone would also hold in the gap between the two runs, when the arguments are
    // still those of the first file. The closing status text is awaited too, as the checks below
    // read it.
    ASSERT_TRUE(processEventsUntil([&] {
        return details->process->arguments() == QStringList{work("second.gcode")} &&
               details->process->state() == QProcess::NotRunning &&
               window.statusBar()->currentMessage().endsWith("files converted");
    }, 20000)) << window.statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(QFile::exists(work("first.gcode.converted")));
    EXPECT_TRUE(QFile::exists(work("second.gcode.converted")));
    EXPECT_EQ(window.statusBar()->currentMessage(), "GPX converter: 2 of 2 files converted");
    EXPECT_EQ(details->process->exitCode(), 0);
    EXPECT_TRUE(details->started->isChecked());
    EXPECT_TRUE(details->error->toPlainText().isEmpty()) << details->error->toPlainText().toStdString();
    // Both runs print "done", so an output field that was not cleared between them would hold it
    // twice.
    EXPECT_EQ(details->stdOut->toPlainText().trimmed(), "done");  // this run's output only
}

// Three saves while the converter is held: the files are converted in the order saved, one
// that fails counts as not converted and the next still runs.
TEST_F(GCodeSaveTest, QueuedConversionsRunInTurnAndCountFailures)
{
    const QString converter = work("held-converter.sh");
    const QString go = work("go");
    // Every file is noted before the exit code is chosen, so b.gcode appears in the list although
    // its run ends with code 3.
    std::ofstream(converter.toStdString()) << "#!/bin/sh\nwhile [ ! -e \"" << go.toStdString()
                                           << "\" ]; do sleep 0.05; done\nprintf '%s\\n' \"$1\" >> \""
                                           << env.work << "/converted\"\ncase \"$1\" in *b.gcode) exit 3;; esac\n";
    QFile::setPermissions(converter, QFile::permissions(converter) | QFileDevice::ExeOwner);
    useGpx(converter);
    for (const char* name : {"a", "b", "c"}) {
        answerNextFileDialog(work(name));
        window.SlicerQuickSliceSaveGCode();
    }
    EXPECT_EQ(window.statusBar()->currentMessage(), "GPX converter: " + work("a.gcode") + " (1 of 3)");
    std::ofstream(go.toStdString()) << "\n";
    // All three runs are over, but b.gcode is not counted: 2 of 3.
    const QString done = "GPX converter: 2 of 3 files converted";
    ASSERT_TRUE(processEventsUntil([&] { return window.statusBar()->currentMessage() == done; }, 20000))
        << window.statusBar()->currentMessage().toStdString();
    EXPECT_EQ(QString::fromStdString(readFile(work("converted"))),
              work("a.gcode") + "\n" + work("b.gcode") + "\n" + work("c.gcode") + "\n");
    EXPECT_EQ(quick->gpxProcess->process->arguments(), QStringList{work("c.gcode")});
}

TEST_F(GCodeSaveTest, AnEmptyGpxLineStartsNothing)
{
    // Splitting a line of blanks gives no words, which leaves the saved file as the only entry of
    // the list.
    useGpx("   ");
    answerNextFileDialog(work("blank"));
    window.SlicerQuickSliceSaveGCode();
    GPXGCodeProcess* details = quick->gpxProcess;
    EXPECT_EQ(details->process->state(), QProcess::NotRunning);
    EXPECT_TRUE(details->process->program().isEmpty());  // the file is never the program
    // The path is still shown although nothing was started, and the error field tells why; the
    // save itself counts as done.
    EXPECT_EQ(paragraphs(details->cmdLine), QStringList{work("blank.gcode") + " "});
    EXPECT_FALSE(details->error->toPlainText().isEmpty());
    EXPECT_TRUE(window.gcodeSavedDialog->isVisible());
}

TEST_F(GCodeSaveTest, AFileThatCannotBeWrittenIsReportedAndNothingElseRuns)
{
    // "x" becomes "x.gcode", a folder
    QDir(work()).mkpath("x.gcode");
    // Each command would leave a file behind if it ran, so the absence of both files shows that
    // the failed save stopped before either step.
    setRows({{"Y", "touch " + work("postprocessed")}});
    useGpx("touch " + work("converted"));
    // Kept to show later that a failed save adds nothing to the statistics.
    const QString log = quick->statDialog->textEdit->toPlainText();
    answerNextFileDialog(work("x"));
    window.SlicerQuickSliceSaveGCode();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(answerer.boxes[0].text.contains(work("x.gcode"))) << answerer.boxes[0].text.toStdString();
    EXPECT_FALSE(window.gcodeSavedDialog->isVisible());
    EXPECT_FALSE(quick->gcodePPRunner->isVisible());
    EXPECT_FALSE(quick->gpxProcess->isVisible());
    EXPECT_EQ(quick->gpxProcess->process->state(), QProcess::NotRunning);
    // Time for a wrongly started command to leave its file before the checks.
    processEventsFor(200);
    EXPECT_FALSE(QFile::exists(work("postprocessed")));
    EXPECT_FALSE(QFile::exists(work("converted")));
    EXPECT_EQ(quick->statDialog->textEdit->toPlainText(), log);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(QFileInfo(work("x.gcode")).isDir());  // the folder is left as it was

    // a name that can be written afterwards works as before
    answerNextFileDialog(work("y"));
    // The rows and the converter line set above are still in place, so this save has to run both.
    window.SlicerQuickSliceSaveGCode();
    EXPECT_TRUE(QFile::exists(work("y.gcode")));
    GCodePPRunner* runner = quick->gcodePPRunner;
    EXPECT_TRUE(processEventsUntil([runner] { return !runner->isRunning(); }, 20000));
    EXPECT_TRUE(window.gcodeSavedDialog->isVisible());
    EXPECT_TRUE(QFile::exists(work("postprocessed")));
    EXPECT_TRUE(waitForGpx());
    EXPECT_TRUE(QFile::exists(work("converted")));
}

TEST_F(GCodeSaveTest, OnlyTheQuickSaveAppendsToItsStatistics)
{
    const std::string report = quick->quickSlicer->runTimeReport;
    ASSERT_FALSE(report.empty());
    quick->statDialog->textEdit->setPlainText("before");
    answerNextFileDialog(work("quick"));
    window.SlicerQuickSliceSaveGCode();
    // The old text must still be the first paragraph: the report is appended, not put in its
    // place.
    EXPECT_EQ(paragraphs(quick->statDialog->textEdit).first(), "before");
    EXPECT_TRUE(quick->statDialog->textEdit->toPlainText().contains(
        QString::fromStdString(report).split('\n').first()));
    EXPECT_GT(paragraphs(quick->statDialog->textEdit).size(), 1);

    // the detailed twin: its own result, its statistics window untouched
    SliceDialog* detailed = viewer->sliceDialog;
    detailed->slicer = std::make_shared<Slicer>();
    // A text of its own, which would show up in the statistics window if this save appended its
    // report as the quick one does.
    detailed->slicer->runTimeReport = "detailed run";
    detailed->slicer->toolUse["T0"].filamentMm = 1.0;  // a result that lays filament is saved
    detailed->statDialog->textEdit->setPlainText("kept");
    answerNextFileDialog(work("detailed"));
    window.SlicerSliceSaveGCode();
    EXPECT_TRUE(QFile::exists(work("detailed.gcode")));
    EXPECT_EQ(detailed->statDialog->textEdit->toPlainText(), "kept");
    // Both slicers report through the same saved dialog, so its path now names the detailed file.
    EXPECT_EQ(window.path->toPlainText(), work("detailed.gcode"));
}

#include "GCodeSaveTest.moc"
