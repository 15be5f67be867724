#pragma once
// The windows both slicer dialogs own: statistics, status reports, post-processing and GPX.
#include <QCheckBox>
#include <QLayout>
#include <QWidget>

#include "app/GCodePPDialog.h"
#include "app/GCodePPRunner.h"
#include "app/GPXDialog.h"
#include "app/ProcessDetailsDialog.h"
#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"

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
    if (dialog->gpxGCodeProcess == nullptr)
        dialog->gpxGCodeProcess = new GPXGCodeProcess(dialog);
    if (dialog->gcodePPDialog == nullptr)
        dialog->gcodePPDialog = new GCodePPDialog(dialog);
    if (dialog->gpxDialog == nullptr)
        dialog->gpxDialog = new GPXDialog(dialog);
    if (dialog->UseGPX == nullptr) {
        dialog->UseGPX = new QCheckBox(QObject::tr("Use GPX"), dialog);
        dialog->UseGPX->setObjectName("UseGPX");
        if (dialog->layout() != nullptr)
            dialog->layout()->addWidget(dialog->UseGPX);
    }
}

inline void showRaiseActivate(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace slicersubwindows
