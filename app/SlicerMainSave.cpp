// "Save GCode" of the quick and of the detailed slicer: write the file, run the
// post-processing commands, start the GPX converter, tell where the file went.
#include "app/SlicerMain.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextEdit>

#include "app/GCodePPDialog.h"
#include "app/GCodePPRunner.h"
#include "app/GPXDialog.h"
#include "app/ProcessDetailsDialog.h"
#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "ui_quickSlice.h"
#include "dialogs/SlicerSubWindows.h"
#include "slicing/QuickSlicer.h"
#include "slicing/Slicer.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/gcode/SequentialFileWriters.h"
#include "viewer/OgreViewer.h"

namespace {

// What one twin takes from its slicer dialog.
struct SaveItems {
    std::shared_ptr<CommonSlicer> result;
    StatusReportDialog* statusReport = nullptr;
    StatDialog* statistics = nullptr;  // quick slicer only
    GCodePPDialog* postProcessing = nullptr;
    GCodePPRunner* runner = nullptr;
    std::function<void()> showRunner;
    QCheckBox* useGpx = nullptr;
    GPXDialog* gpx = nullptr;
    GPXGCodeProcess* gpxProcess = nullptr;
    std::function<void()> showGpxDialog;
};

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    void restore()
    {
        if (set)
            QApplication::restoreOverrideCursor();
        set = false;
    }
    bool set = true;
};

// Writes the file through the writer of the result's print mode; false with the reason.
bool writeGCode(CommonSlicer& result, const QString& fileName, StatusReportDialog* report, std::string& error)
{
    try {
        result.runGCodeSetup(report);
        PrintModeRecord mode;
        mode.PrintMode = result.printMode;
        mode.partialSequentialHeight = result.clearanceHeight;
        return GCode(result, fileName.toUtf8().toStdString(), mode, result.gcodePrefix, result.gcodeSuffix, error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// The converter's command line of the GPX dialog, split at blanks (no quoting), with the
// G-code file as its last argument, started without waiting for its end.
void startGpx(const SaveItems& items, const QString& fileName)
{
    QStringList words = items.gpx->ui.generatedCmdLine->toPlainText().split(
        QRegularExpression("[ \t\r\n]+"), Qt::SkipEmptyParts);
    const bool hasProgram = !words.isEmpty();
    words.append(fileName);
    GPXGCodeProcess* details = items.gpxProcess;
    // One run at a time: the converter of an earlier save finishes its file first (its
    // last output reaches the dialog before the texts are emptied).
    const bool earlierRunEnded =
        details->process->state() == QProcess::NotRunning || details->process->waitForFinished(30000);
    slicersubwindows::showRaiseActivate(details);
    details->cmdLine->clear();
    details->stdErr->clear();
    details->stdOut->clear();
    details->error->clear();
    details->finishedStatusCode->clear();
    details->started->setChecked(false);
    for (const QString& word : words)
        details->cmdLine->append(word + " ");
    if (!earlierRunEnded) {
        details->error->setPlainText(
            QObject::tr("The converter of the previous save is still running: %1 was not converted").arg(fileName));
    } else if (hasProgram) {
        const QString program = words.takeFirst();
        details->process->start(program, words, QIODevice::ReadWrite);
        // a start that fails names its reason in the error text (the dialog's error slot)
        if (!details->process->waitForStarted(30000) && details->error->toPlainText().isEmpty())
            details->error->setPlainText(QObject::tr("The converter did not start: %1 was not converted").arg(fileName));
    } else {
        // the file itself must never be started as the program
        details->error->setPlainText(QObject::tr("No command to start"));
    }
    if (items.showGpxDialog)
        items.showGpxDialog();
}

void saveGCode(SlicerMain* window, const SaveItems& items)
{
    if (items.result == nullptr)
        return;
    QString fileName = QFileDialog::getSaveFileName(window, SlicerMain::tr("Save GCode file"), QString(),
                                                    "GCode (*.gcode)", nullptr,
                                                    QFileDialog::DontUseNativeDialog);
    if (fileName.isEmpty())
        return;
    if (!fileName.endsWith(".gcode", Qt::CaseSensitive))
        fileName += ".gcode";

    WaitCursor cursor;
    std::string error;
    if (!writeGCode(*items.result, fileName, items.statusReport, error)) {
        cursor.restore();
        QMessageBox::critical(window, SlicerMain::tr("Save GCode file"),
                              SlicerMain::tr("The GCode file %1 could not be written: %2")
                                  .arg(fileName, QString::fromStdString(error)),
                              QMessageBox::Ok);
        return;
    }
    if (items.statistics != nullptr)
        items.statistics->textEdit->append(QString::fromStdString(items.result->runTimeReport));
    // print mode 2 writes one file per instance and never the chosen one
    QStringList written(fileName);
    if (items.result->printMode == 2) {
        written.clear();
        for (const std::string& name : sequentialFileNames(*items.result, fileName.toUtf8().toStdString()))
            written.append(QString::fromUtf8(name.c_str()));
    }
    QTableWidget* table = items.postProcessing != nullptr ? items.postProcessing->ui.tableWidget : nullptr;
    if (table != nullptr && table->rowCount() > 0 && items.runner != nullptr)
        for (const QString& file : written) {
            items.runner->setup(table, file);
            items.showRunner();
            items.runner->runAll();
        }
    if (items.useGpx != nullptr && items.useGpx->isChecked() && items.gpx != nullptr && items.gpxProcess != nullptr)
        for (const QString& file : written)
            startGpx(items, file); // waits for the converter of the file before
    cursor.restore();

    window->path->setPlainText(fileName);
    slicersubwindows::showRaiseActivate(window->gcodeSavedDialog);
}

// The box that makes the save start the converter.
QCheckBox* useGpxBox(QuickSliceDialog* dialog) { return dialog->globalEntry.ui->UseGPX; }
QCheckBox* useGpxBox(SliceDialog* dialog) { return dialog->form.ui.UseGPX; }
GCodePPDialog* postProcessingOf(QuickSliceDialog* dialog) { return dialog->gcodePPDialog; }
GCodePPDialog* postProcessingOf(SliceDialog* dialog) { return dialog->gcodePPDialogMain; }
GPXDialog* gpxDialogOf(QuickSliceDialog* dialog) { return dialog->gpxDialog; }
GPXDialog* gpxDialogOf(SliceDialog* dialog) { return dialog->form.gpxDialog; }

// What both slice dialogs hold for saving, under the same names.
template <class Dialog>
SaveItems dialogSaveItems(Dialog* dialog)
{
    SaveItems items;
    items.statusReport = dialog->statusReportDialog;
    items.postProcessing = postProcessingOf(dialog);
    items.runner = dialog->gcodePPRunner;
    items.showRunner = [dialog] { dialog->showGCodePPRDialog(); };
    items.useGpx = useGpxBox(dialog);
    items.gpx = gpxDialogOf(dialog);
    items.gpxProcess = dialog->gpxProcess;
    items.showGpxDialog = [dialog] { dialog->showGPXGCodeDialog(); };
    return items;
}

}  // namespace

void SlicerMain::SlicerQuickSliceSaveGCode()
{
    OgreViewer* viewer = currentViewer();
    if (viewer == nullptr || viewer->quickSliceDialog == nullptr || !viewer->quickSliceDialog->quickSlicer)
        return;
    QuickSliceDialog* dialog = viewer->quickSliceDialog;
    SaveItems items = dialogSaveItems(dialog);
    items.result = dialog->quickSlicer;
    items.statistics = dialog->statDialog;
    saveGCode(this, items);
}

void SlicerMain::SlicerSliceSaveGCode()
{
    OgreViewer* viewer = currentViewer();
    if (viewer == nullptr || viewer->sliceDialog == nullptr || !viewer->sliceDialog->slicer)
        return;
    SliceDialog* dialog = viewer->sliceDialog;
    SaveItems items = dialogSaveItems(dialog);
    items.result = dialog->slicer;
    saveGCode(this, items);
}
