// The GPX converter dialog: the line it composes, the signals that rebuild it, and real
// runs of Debian's gpx started the way the G-code save starts it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include "app/GPXDialog.h"
#include "app/ProcessDetailsDialog.h"
#include "support/GuiTestEnv.h"

namespace {

// Sends a single key press straight to the widget, which needs neither focus nor a visible window.
// A line edit inserts the given text, so a letter needs it while Return does not.
void pressKey(QWidget* w, Qt::Key key, const QString& text = QString())
{
    // sendEvent() delivers before it returns and does not take ownership, so the event can live on
    // the stack; postEvent() would need one from the heap.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// Holds one dialog and counts its modified signals. The tests change the form fields directly and
// compare the composed line and the count after each step.
class GPXDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&dialog, &GPXDialog::modified, [this] { ++modifiedCount; });
    }
    QString line() const { return dialog.ui.generatedCmdLine->toPlainText(); }
    // The check boxes that can each add a flag to the line, in an order that differs from that of
    // the flags.
    std::vector<QCheckBox*> boxes() const
    {
        const Ui_gpxOutputDialog& f = dialog.ui;
        return {f.quiet, f.verbose, f.logToFile, f.reprapGCodeFlavor, f.makerbotGCodeFlavor, f.rewrite5dExtrusionValue,
                f.truncateFilename, f.overrideBuildPercentage};
    }
    // Includes the offsets and output fields, which do not appear in the line: finishing an edit
    // in them still rebuilds it.
    std::vector<QLineEdit*> lineEdits() const
    {
        const Ui_gpxOutputDialog& f = dialog.ui;
        return {f.customMachineType, f.XAxisOffset, f.YAxisOffset, f.ZAxisOffset, f.gpxPath, f.gpxFilename,
                f.customMachineDef, f.eepromSettings, f.outputPath, f.outputFilename};
    }

    GuiTestEnv env{"gpxdialog"};
    GPXDialog dialog;
    // Runs on through a test; steps that need an exact number set it back to 0 first.
    int modifiedCount = 0;
};

TEST_F(GPXDialogTest, FormStartsWithItsDefaultsAndNoLine)
{
    EXPECT_EQ(dialog.objectName(), "gpxOutputDialog");
    EXPECT_EQ(dialog.windowTitle(), "GPX GCode Output");
    EXPECT_EQ(dialog.size(), QSize(643, 376));
    auto* tabs = dialog.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->currentIndex(), 0);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    EXPECT_EQ(titles, QStringList({"Core", "Options", "Paths and Filenames", "Command Line"}));
    // Twelve listed machine types and, at index 12, the item for a custom one.
    EXPECT_EQ(dialog.ui.machineType->count(), 13);
    EXPECT_EQ(dialog.ui.machineType->currentIndex(), 0);
    EXPECT_EQ(dialog.ui.gpxFilename->text(), "gpx");
    EXPECT_EQ(dialog.ui.customMachineDef->text(), "gpx.ini");
    EXPECT_TRUE(dialog.ui.generatedCmdLine->isReadOnly());
    EXPECT_EQ(line(), "");  // nothing composed before the first rebuild
    dialog.updateDialog();
    EXPECT_EQ(line(), "gpx -c gpx.ini -m c3 ");
    // Neither building the form nor an explicit updateDialog() counts as a change by the user.
    EXPECT_EQ(modifiedCount, 0);
}

// One form setting and the exact line it must give, blanks included: a composed line ends with a
// blank.
struct LineCase {
    const char* name;
    std::function<void(Ui_gpxOutputDialog&)> set;
    const char* expected;
};

TEST_F(GPXDialogTest, ComposesTheLineInItsOrder)
{
    const std::vector<LineCase> cases = {
        {"defaults", [](Ui_gpxOutputDialog&) {}, "gpx -c gpx.ini -m c3 "},
        {"no path, no file name", [](Ui_gpxOutputDialog& f) { f.gpxFilename->setText(""); }, "./gpx -c gpx.ini -m c3 "},
        {"a path and no file name",
         [](Ui_gpxOutputDialog& f) {
             // The path and a slash are put before the name, and an empty name stands for "./gpx",
             // so "/opt/gpx" gives "/opt/gpx/./gpx".
             f.gpxPath->setText("/opt/gpx");
             f.gpxFilename->setText("");
         },
         "/opt/gpx/./gpx -c gpx.ini -m c3 "},
        {"a path ending in a separator gets a second one", [](Ui_gpxOutputDialog& f) { f.gpxPath->setText("/opt/"); },
         "/opt//gpx -c gpx.ini -m c3 "},
        {"no machine file, an EEPROM file",
         [](Ui_gpxOutputDialog& f) {
             // An empty file name drops its option altogether: -c disappears here and -e appears
             // only because its field is filled.
             f.customMachineDef->setText("");
             f.eepromSettings->setText("eeprom.ini");
         },
         "gpx -e eeprom.ini -m c3 "},
        {"listed type", [](Ui_gpxOutputDialog& f) { f.machineType->setCurrentIndex(9); }, "gpx -c gpx.ini -m r2 "},
        {"last listed type", [](Ui_gpxOutputDialog& f) { f.machineType->setCurrentIndex(11); }, "gpx -c gpx.ini -m r2x "},
        {"custom type",
         [](Ui_gpxOutputDialog& f) {
             // Index 12 has no code of its own, so the text of the custom field is used; left
             // empty, as in the next case, it leaves two blanks after -m.
             f.machineType->setCurrentIndex(12);
             f.customMachineType->setText("z9");
         },
         "gpx -c gpx.ini -m z9 "},
        {"custom item with no type", [](Ui_gpxOutputDialog& f) { f.machineType->setCurrentIndex(12); },
         "gpx -c gpx.ini -m  "},
        {"no current type",
         [](Ui_gpxOutputDialog& f) {
             // An index of -1 is handled like the custom item, since machineCode() is empty for
             // both.
             f.machineType->setCurrentIndex(-1);
             f.customMachineType->setText("q1");
         },
         "gpx -c gpx.ini -m q1 "},
        {"codes are tied to the index, not the item text",
         [](Ui_gpxOutputDialog& f) {
             f.machineType->setItemText(4, "Tom (sechs)");
             f.machineType->setCurrentIndex(4);
         },
         "gpx -c gpx.ini -m t6 "},
        {"every box, in the fixed order",
         [](Ui_gpxOutputDialog& f) {
             // The order of the flags is fixed and does not follow the order of ticking: the log
             // box is ticked third here, but its -l comes fifth.
             for (QCheckBox* b : {f.quiet, f.verbose, f.logToFile, f.reprapGCodeFlavor, f.makerbotGCodeFlavor,
                                  f.rewrite5dExtrusionValue, f.truncateFilename, f.overrideBuildPercentage})
                 b->setChecked(true);
         },
         "gpx -c gpx.ini -v -q -g -r -l -p -t -w -m c3 "},
        {"a partly checked box is not set",
         [](Ui_gpxOutputDialog& f) {
             f.quiet->setTristate(true);
             // QCheckBox::isChecked() is true for this state as well, so a line composed from it
             // would contain -q.
             f.quiet->setCheckState(Qt::PartiallyChecked);
             f.logToFile->setChecked(true);
         },
         "gpx -c gpx.ini -l -m c3 "},
        {"values with blanks are written unchanged",
         [](Ui_gpxOutputDialog& f) {
             // Nothing is trimmed or quoted: the blank after "my tools" stays before the slash,
             // and the one before "a b.ini" makes two after -c.
             f.gpxPath->setText("my tools ");
             f.customMachineDef->setText(" a b.ini");
         },
         "my tools /gpx -c  a b.ini -m c3 "},
        {"offsets and output fields take no part",
         [](Ui_gpxOutputDialog& f) {
             f.XAxisOffset->setText("1");
             f.YAxisOffset->setText("2");
             f.ZAxisOffset->setText("3");
             f.outputPath->setText("/out");
             f.outputFilename->setText("o.x3g");
         },
         "gpx -c gpx.ini -m c3 "},
        {"a custom line of blanks replaces it", [](Ui_gpxOutputDialog& f) { f.customCmdLine->setPlainText("  "); },
         "  "},
        {"a custom line is taken exactly",
         [](Ui_gpxOutputDialog& f) { f.customCmdLine->setPlainText("mygpx -x\n -m r2 "); }, "mygpx -x\n -m r2 "},
    };
    for (const LineCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        // A new dialog for each case, so no setting carries over to the next.
        GPXDialog fresh;
        tc.set(fresh.ui);
        // Needed because text set by program does not rebuild the line by itself.
        fresh.updateDialog();
        EXPECT_EQ(fresh.ui.generatedCmdLine->toPlainText(), tc.expected);
    }
}

TEST_F(GPXDialogTest, MachineCodesByIndex)
{
    const QStringList codes = {"c3", "c4", "cp4", "cpp", "t6", "t7", "t7d", "r1", "r1d", "r2", "r2h", "r2x"};
    for (int i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(GPXDialog::machineCode(i), codes[i]);
        // the item text starts with the same code in the untranslated form
        EXPECT_TRUE(dialog.ui.machineType->itemText(i).startsWith(codes[i] + " = "));
    }
    EXPECT_EQ(GPXDialog::machineCode(12), "");
    EXPECT_EQ(GPXDialog::machineCode(-1), "");
}

TEST_F(GPXDialogTest, WhatRebuildsTheLineAndWhatReportsAChange)
{
    // program changes of the type and of the custom line rebuild and report
    dialog.ui.machineType->setCurrentIndex(7);
    EXPECT_EQ(line(), "gpx -c gpx.ini -m r1 ");
    EXPECT_EQ(modifiedCount, 1);
    // A single blank already counts as a custom line and replaces the composed one; only an empty
    // field brings that back, with the chosen type kept.
    dialog.ui.customCmdLine->setPlainText(" ");
    EXPECT_EQ(line(), " ");
    EXPECT_EQ(modifiedCount, 2);
    dialog.ui.customCmdLine->clear();
    EXPECT_EQ(line(), "gpx -c gpx.ini -m r1 ");
    EXPECT_EQ(modifiedCount, 3);

    // a box or a text set by program reports only through the box's state
    modifiedCount = 0;
    dialog.ui.verbose->setChecked(true);
    dialog.ui.eepromSettings->setText("e.ini");
    // Both values are in the form now, but the line shows neither -v nor -e until something
    // rebuilds it. The one report comes from the box.
    EXPECT_EQ(line(), "gpx -c gpx.ini -m r1 ");
    EXPECT_EQ(modifiedCount, 1);
    // Turned off again so that every box starts unticked in the loop below, where the first click
    // must add a flag and the second must remove it.
    dialog.ui.verbose->setChecked(false);

    // a click rebuilds when released
    for (QCheckBox* box : boxes()) {
        SCOPED_TRACE(box->objectName().toStdString());
        modifiedCount = 0;
        box->click();
        // The line compared with is the one without flags. It has "-e e.ini" because the click's
        // rebuild also picks up the text set earlier by program.
        EXPECT_NE(line(), "gpx -c gpx.ini -e e.ini -m r1 ");
        EXPECT_TRUE(line().endsWith(" -m r1 "));
        EXPECT_EQ(modifiedCount, 1);
        box->click();
        EXPECT_EQ(line(), "gpx -c gpx.ini -e e.ini -m r1 ");
    }

    // typing reports at once; the line waits for the end of the edit
    for (QLineEdit* edit : lineEdits()) {
        SCOPED_TRACE(edit->objectName().toStdString());
        const QString before = line();
        // Puts the name of the current field into the line's first word, but only from the next
        // rebuild on. The line can then start with that name only if Return in this very field
        // caused the rebuild.
        dialog.ui.gpxFilename->setText(edit->objectName());
        modifiedCount = 0;
        const QString kept = edit->text();
        pressKey(edit, Qt::Key_X, "x");
        EXPECT_EQ(modifiedCount, 1);
        EXPECT_EQ(line(), before);  // unfinished edit
        // Takes the typed x back without a report, so that for instance an "x" left in the path
        // field does not come before the program name.
        edit->setText(kept);
        if (edit == dialog.ui.gpxFilename)
            edit->setText("gpxFilename");
        pressKey(edit, Qt::Key_Return);
        EXPECT_TRUE(line().startsWith(edit->objectName() + " ")) << line().toStdString();
        // Still the one report from typing: restoring the text and pressing Return add none.
        EXPECT_EQ(modifiedCount, 1);
    }
}

// A small G-code file the converter accepts.
QString writeGCode(const QString& path)
{
    std::ofstream(path.toStdString()) << "G21\nG90\nM82\nG1 X10 Y10 Z0.2 F3000\nG1 X20 E1\nG1 X20 Y20 E2\n";
    return path;
}

// Starts the converter the way the G-code save does: the line split at blanks, the file as
// the last argument; then waits for its end.
bool runConverter(GPXGCodeProcess& details, const QString& line, const QString& file)
{
    QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    words.append(file);
    details.cmdLine->clear();
    details.stdErr->clear();
    details.stdOut->clear();
    for (const QString& word : words)
        details.cmdLine->append(word + QLatin1Char(' '));
    QEventLoop loop;
    // Connected before the start so that the end of a fast converter is not missed. The timer
    // stops the wait after 10 s, and since the loop is its context, it goes with the loop if it is
    // still pending.
    QObject::connect(details.process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    details.process->start(words.first(), words.mid(1), QIODevice::ReadWrite);
    if (!details.process->waitForStarted(30000))
        return false;
    loop.exec();
    processEventsFor(50);  // the last reads
    // True says that the process ended, whatever its exit code; false says that it did not start
    // or was still running after the wait. The failing run below relies on this.
    return details.process->state() == QProcess::NotRunning;
}

TEST_F(GPXDialogTest, DebiansConverterRunsOnTheComposedLine)
{
    if (QStandardPaths::findExecutable("gpx").isEmpty())
        GTEST_SKIP() << "gpx is not installed (scripts/install-deps.sh installs it)";
    const QString dir = QString::fromStdString(env.work);
    QDir(dir).mkpath("out folder");
    const QString gcode = writeGCode(dir + "/out folder/part.gcode");

    // This change alone leaves the line as it was. The index set next rebuilds it and picks up the
    // empty field, so the two have to stay in this order.
    dialog.ui.customMachineDef->setText("");
    dialog.ui.machineType->setCurrentIndex(9);
    ASSERT_EQ(line(), "gpx -m r2 ");
    GPXGCodeProcess details;
    ASSERT_TRUE(runConverter(details, line(), gcode));
    EXPECT_TRUE(details.started->isChecked());
    EXPECT_EQ(details.finishedStatusCode->text(), "Exit code: 0 Exit status =  The process exited normally. ");
    EXPECT_EQ(details.cmdLine->toPlainText(), "gpx \n-m \nr2 \n" + gcode + " ");
    // The converter writes its result beside the input, with the suffix x3g in place of gcode.
    const QFileInfo x3g(dir + "/out folder/part.x3g");
    EXPECT_TRUE(x3g.exists());
    EXPECT_GT(x3g.size(), 0);
    details.show();
    details.resize(608, 442);
    EXPECT_FALSE(saveWindowPng(&details, "GPXGCodeProcess-run").isNull());

    // the default line wants a gpx.ini in the working directory
    dialog.ui.customMachineDef->setText("gpx.ini");
    dialog.ui.machineType->setCurrentIndex(0);
    ASSERT_EQ(line(), "gpx -c gpx.ini -m c3 ");
    ASSERT_FALSE(QFile::exists(dir + "/gpx.ini"));
    GPXGCodeProcess failing;
    // The relative name gpx.ini is looked up in this folder, which was just checked not to have
    // one.
    failing.process->setWorkingDirectory(dir);
    ASSERT_TRUE(runConverter(failing, line(), gcode));
    // Code 1 with a normal exit: the converter gave up by itself and did not crash.
    EXPECT_EQ(failing.finishedStatusCode->text(), "Exit code: 1 Exit status =  The process exited normally. ");
    EXPECT_TRUE(failing.stdErr->toPlainText().contains("gpx.ini")) << failing.stdErr->toPlainText().toStdString();
}

TEST_F(GPXDialogTest, Pictures)
{
    dialog.ui.machineType->setCurrentIndex(9);
    dialog.ui.verbose->setChecked(true);
    // Ticking the box by program does not rebuild the line, so the picture of the last tab would
    // lack its flag.
    dialog.updateDialog();
    dialog.show();
    QTabWidget* tabs = dialog.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // In the order of the tabs, one name for each; a further tab needs a further name, as the loop
    // runs to tabs->count().
    const char* names[] = {"GPXDialog-core", "GPXDialog-options", "GPXDialog-paths", "GPXDialog-cmdline"};
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        EXPECT_FALSE(saveWindowPng(&dialog, names[i]).isNull());
    }
}

}  // namespace
