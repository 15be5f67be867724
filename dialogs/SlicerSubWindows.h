#pragma once
// The windows both slicer dialogs own: statistics, status reports, post-processing and GPX.
#include <memory>

#include <QMessageBox>
#include <QTextEdit>
#include <QWidget>

#include "app/GCodePPDialog.h"
#include "app/GCodePPRunner.h"
#include "app/GPXDialog.h"
#include "app/ProcessDetailsDialog.h"
#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"
#include "app/WindowRaise.h"

namespace slicersubwindows {

// Makes each sub-window the dialog does not have yet, as its child.
template <class Dialog>
void create(Dialog* dialog)
{
    if (dialog->statDialog == nullptr)
        dialog->statDialog = new StatDialog(dialog);
    if (dialog->statusReportDialog == nullptr)
        dialog->statusReportDialog = new StatusReportDialog(dialog);
    if (dialog->gcodePPRunner == nullptr)
        dialog->gcodePPRunner = new GCodePPRunner(dialog);
    if (dialog->gpxProcess == nullptr)
        dialog->gpxProcess = new GPXGCodeProcess(dialog);
    if (dialog->gcodePPDialog == nullptr)
        dialog->gcodePPDialog = new GCodePPDialog(dialog);
    if (dialog->gpxDialog == nullptr)
        dialog->gpxDialog = new GPXDialog(dialog);
}

// The run of a job its dialog assembled (its windows made): the windows of the last run are emptied, the job
// runs with them and becomes the dialog's result and the one its statistics window shows.
// A replaced result lives on while a preview still shares it. Critical issues of the run
// are announced and their report shown.
template <class Dialog, class Job>
void runJob(Dialog* dialog, std::shared_ptr<Job>& current, std::shared_ptr<Job> job)
{
    dialog->statDialog->clearStatistics();
    dialog->statusReportDialog->clearReports();
    current = job;
    job->run(nullptr, dialog->statDialog->projectStatTable(), dialog->statDialog, nullptr,
             dialog->statusReportDialog);
    dialog->statDialog->textEdit->setPlainText(QString::fromStdString(job->runTimeReport));
    dialog->statDialog->result = job;
    if (!dialog->statusReportDialog->criticalTextEdit->toPlainText().isEmpty()) {
        QMessageBox::critical(dialog, QObject::tr("Slicing issue"),
                              QObject::tr("At least one critical slicing issue has been found, please check the "
                                          "associated status report and/or preview the generated toolpath"),
                              QMessageBox::Ok);
        dialog->ShowStatusReports();
    }
}

using ::showRaiseActivate;

}  // namespace slicersubwindows
