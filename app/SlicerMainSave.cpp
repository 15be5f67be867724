// "Save GCode" of the quick and of the detailed slicer: write the file, run the
// post-processing commands, start the GPX converter, tell where the file went.
#include "app/SlicerMain.h"

#include <deque>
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
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextEdit>

#include "app/GCodePPDialog.h"
#include "app/GCodePPRunner.h"
#include "app/GPXDialog.h"
#include "app/PreferencesDialog.h"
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

// The conversions of one converter dialog, run one after the other while the window keeps
// answering; the main window's status bar says which file of how many runs. A child of the
// details dialog, so it goes with the dialog and its process.
class ConversionQueue : public QObject
{
public:
    ConversionQueue(GPXGCodeProcess* details, QStatusBar* status)
        : QObject(details), details_(details), status_(status)
    {
        setObjectName(QStringLiteral("conversionQueue"));
        // queued: the dialog's own slots take the run's last output and exit code first
        connect(details->process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
                [this](int exitCode, QProcess::ExitStatus exitStatus) {
                    runEnded(exitStatus == QProcess::NormalExit && exitCode == 0);
                }, Qt::QueuedConnection);
        connect(details->process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)  // no finished signal follows
                runEnded(false);
        }, Qt::QueuedConnection);
    }

    static ConversionQueue* of(GPXGCodeProcess* details, QStatusBar* status)
    {
        for (QObject* child : details->children())
            if (child->objectName() == QLatin1String("conversionQueue"))
                return static_cast<ConversionQueue*>(child);
        return new ConversionQueue(details, status);
    }

    // words: the converter's command line, the file last; starts at once when nothing runs.
    void add(const QStringList& words, const QString& fileName)
    {
        if (!running_ && pending_.empty())
            done_ = converted_ = total_ = 0;
        pending_.push_back({words, fileName});
        ++total_;
        if (!running_)
            startNext();
        else
            showProgress();
    }

private:
    struct Job {
        QStringList words;
        QString fileName;
    };

    void startNext()
    {
        while (!running_ && !pending_.empty()) {
            Job job = pending_.front();
            pending_.pop_front();
            current_ = job.fileName;
            slicersubwindows::showRaiseActivate(details_);
            details_->cmdLine->clear();
            details_->stdErr->clear();
            details_->stdOut->clear();
            details_->error->clear();
            details_->finishedStatusCode->clear();
            details_->started->setChecked(false);
            for (const QString& word : job.words)
                details_->cmdLine->append(word + " ");
            if (job.words.size() < 2) {
                // the file itself must never be started as the program
                details_->error->setPlainText(QObject::tr("No command to start"));
                ++done_;
                continue;
            }
            running_ = true;
            showProgress();
            const QString program = job.words.takeFirst();
            details_->process->start(program, job.words, QIODevice::ReadWrite);
        }
        if (!running_)
            showProgress();
    }

    void runEnded(bool converted)
    {
        if (!running_)
            return;
        running_ = false;
        ++done_;
        if (converted)
            ++converted_;
        startNext();
    }

    void showProgress()
    {
        if (status_ == nullptr)
            return;
        if (running_)
            status_->showMessage(QObject::tr("GPX converter: %1 (%2 of %3)").arg(current_).arg(done_ + 1).arg(total_));
        else
            status_->showMessage(QObject::tr("GPX converter: %1 of %2 files converted").arg(converted_).arg(total_));
    }

    GPXGCodeProcess* details_;
    QPointer<QStatusBar> status_;
    std::deque<Job> pending_;
    QString current_;
    bool running_ = false;
    int done_ = 0;       // runs ended since the queue was last idle
    int converted_ = 0;  // of them, runs that exited with 0
    int total_ = 0;
};

// The converter's command line of the GPX dialog, split at blanks (no quoting), with the
// G-code file as its last argument, queued behind the conversions of earlier saves.
void startGpx(SlicerMain* window, const SaveItems& items, const QString& fileName)
{
    QStringList words = items.gpx->ui.generatedCmdLine->toPlainText().split(
        QRegularExpression("[ \t\r\n]+"), Qt::SkipEmptyParts);
    words.append(fileName);
    ConversionQueue::of(items.gpxProcess, window->statusBar())->add(words, fileName);
    if (items.showGpxDialog)
        items.showGpxDialog();
}

// What a save has to tell once the post-processing of every file it wrote is over.
struct SaveTelling {
    QStringList written;
    QStringList notes;  // one a file, empty for a file processed (or with nothing to run)
    int left = 0;       // files whose commands have not ended yet
};

// Which file stands after its commands, in the user's words; empty when it was processed.
QString outcomeNote(const QString& file, GCodePPRunner::FileOutcome outcome, const QString& command)
{
    switch (outcome) {
    case GCodePPRunner::FileOutcome::Processed: return QString();
    case GCodePPRunner::FileOutcome::Failed:
        return SlicerMain::tr("%1 is as its post-processing left it: the command \"%2\" ended with an error.")
            .arg(file, command);
    case GCodePPRunner::FileOutcome::CancelledUntouched:
        return SlicerMain::tr("%1 stands as it was saved: no post-processing command ran on it.").arg(file);
    case GCodePPRunner::FileOutcome::CancelledPartway:
        if (command.isEmpty())
            return SlicerMain::tr("%1 stands as its first post-processing commands left it: the others did not run.")
                .arg(file);
        return SlicerMain::tr("%1 may be half processed: the command \"%2\" was stopped while it ran on it.")
            .arg(file, command);
    }
    return QString();
}

// "GCode Saved Successfully" once every file is processed, the status bar saying it too;
// otherwise one box saying, file by file, what stands.
void tellSaved(SlicerMain* window, const SaveTelling& telling)
{
    QStringList problems;
    for (const QString& note : telling.notes)
        if (!note.isEmpty())
            problems.append(note);
    if (!problems.isEmpty()) {
        window->statusBar()->showMessage(
            SlicerMain::tr("GCode saved, its post-processing did not finish: %1").arg(telling.written.join(", ")));
        QMessageBox::warning(window, SlicerMain::tr("Save GCode file"),
                             SlicerMain::tr("The GCode was saved, but its post-processing did not finish.") + "\n" +
                                 problems.join("\n"),
                             QMessageBox::Ok);
        return;
    }
    window->statusBar()->showMessage(SlicerMain::tr("GCode saved: %1").arg(telling.written.join(", ")));
    // every file written, one a line: print mode 2 never writes the chosen name itself
    window->path->setPlainText(telling.written.join("\n"));
    slicersubwindows::showRaiseActivate(window->gcodeSavedDialog);
}

void saveGCode(SlicerMain* window, const SaveItems& items)
{
    if (items.result == nullptr)
        return;
    if (slicersubwindows::printsNothing(*items.result)) {
        // an empty file would read as a finished print
        QMessageBox::critical(window, SlicerMain::tr("Save GCode file"),
                              slicersubwindows::nothingToPrintText() + "\n" + SlicerMain::tr("No file was written."),
                              QMessageBox::Ok);
        return;
    }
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
    if (items.result->printMode == PrintModeSequentialMeshes) {
        written.clear();
        for (const std::string& name : sequentialFileNames(*items.result, fileName.toUtf8().toStdString()))
            written.append(QString::fromUtf8(name.c_str()));
    }
    QTableWidget* table = items.postProcessing != nullptr ? items.postProcessing->ui.tableWidget : nullptr;
    const bool postProcess = items.runner != nullptr && GCodePPRunner::enabledRowCount(table) > 0;
    const bool convert = items.useGpx != nullptr && items.useGpx->isChecked() && items.gpx != nullptr &&
                         items.gpxProcess != nullptr;
    if (postProcess) {
        // The commands run in their own processes, queued behind those of earlier saves; a
        // file goes to the converter once its commands have ended, and the save is told
        // once every file's commands are over.
        if (window->preferencesDialog != nullptr)
            items.runner->finishTimeoutMs = window->preferencesDialog->postProcessingTimeoutMs();
        SaveItems later = items;
        later.result.reset();
        auto telling = std::make_shared<SaveTelling>();
        telling->written = written;
        telling->left = written.size();
        while (telling->notes.size() < written.size())
            telling->notes.append(QString());
        const QPointer<SlicerMain> guard(window);
        for (int i = 0; i < written.size(); ++i) {
            const QString file = written[i];
            std::function<void()> afterwards;
            if (convert)
                afterwards = [window, later, file] { startGpx(window, later, file); };
            auto ended = [guard, telling, i, file](GCodePPRunner::FileOutcome outcome, const QString& command) {
                telling->notes[i] = outcomeNote(file, outcome, command);
                if (--telling->left == 0 && guard != nullptr)
                    tellSaved(guard, *telling);
            };
            items.runner->setupThen(table, file, std::move(afterwards), std::move(ended));
        }
        cursor.restore();
        items.showRunner();
        items.runner->runAll();
        return;
    }
    cursor.restore();
    tellSaved(window, SaveTelling{written, QStringList(), 0});
    if (convert)
        for (const QString& file : written)
            startGpx(window, items, file);
}

// The box that makes the save start the converter.
QCheckBox* useGpxBox(QuickSliceDialog* dialog) { return dialog->globalEntry.ui->UseGPX; }
QCheckBox* useGpxBox(SliceDialog* dialog) { return dialog->form.ui.UseGPX; }
GCodePPDialog* postProcessingOf(QuickSliceDialog* dialog) { return dialog->gcodePPDialog; }
GCodePPDialog* postProcessingOf(SliceDialog* dialog) { return dialog->gcodePPDialogMain; }
GPXDialog* gpxDialogOf(QuickSliceDialog* dialog) { return dialog->gpxDialog; }
GPXDialog* gpxDialogOf(SliceDialog* dialog) { return dialog->form.gpxDialog; }

// A slicer window without a result (its last Slice refused, or none yet): nothing of an
// earlier slice is written for the settings it shows.
void tellNothingSliced(SlicerMain* window)
{
    QMessageBox::critical(window, SlicerMain::tr("Save GCode file"),
                          SlicerMain::tr("The settings shown were not sliced.") + "\n"
                              + SlicerMain::tr("No file was written."),
                          QMessageBox::Ok);
}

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
    if (viewer == nullptr)
        return;
    // a dialog not made yet has sliced nothing
    QuickSliceDialog* dialog = viewer->quickSliceDialog.existing();
    if (dialog == nullptr || !dialog->quickSlicer) {
        tellNothingSliced(this);
        return;
    }
    SaveItems items = dialogSaveItems(dialog);
    items.result = dialog->quickSlicer;
    items.statistics = dialog->statDialog;
    saveGCode(this, items);
}

void SlicerMain::SlicerSliceSaveGCode()
{
    OgreViewer* viewer = currentViewer();
    if (viewer == nullptr)
        return;
    SliceDialog* dialog = viewer->sliceDialog.existing();
    if (dialog == nullptr || !dialog->slicer) {
        tellNothingSliced(this);
        return;
    }
    SaveItems items = dialogSaveItems(dialog);
    items.result = dialog->slicer;
    saveGCode(this, items);
}
