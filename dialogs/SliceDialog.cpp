#include "dialogs/SliceDialog.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/GCodePPDialog.h"
#include "app/GCodePPRunner.h"
#include "app/GPXDialog.h"
#include "app/ProcessDetailsDialog.h"
#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"

#include "slicing/Slicer.h"

SliceDialog::SliceDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName("slice");
    cfgTreeMeshes = new QTreeWidget(this);
    cfgTreeMeshes->setObjectName("cfgTreeMeshes");
    (new QVBoxLayout(this))->addWidget(cfgTreeMeshes);
    createDialogs();
}

SliceDialog::~SliceDialog() = default;

void SliceDialog::clearPlater()
{
    cfgTreeMeshes->clear();
    objectTreeItems.clear();
    treeItemObjects.clear();
}

void SliceDialog::createDialogs()
{
    if (statDialog == nullptr)
        statDialog = new StatDialog(this);
    if (statusReportDialog == nullptr)
        statusReportDialog = new StatusReportDialog(this);
    if (gcodePPRunner == nullptr)
        gcodePPRunner = new GCodePPRunner(this);
    if (gpxGCodeProcess == nullptr)
        gpxGCodeProcess = new GPXGCodeProcess(this);
    if (gcodePPDialog == nullptr)
        gcodePPDialog = new GCodePPDialog(this);
    if (gpxDialog == nullptr)
        gpxDialog = new GPXDialog(this);
}

namespace {
void showRaiseActivate(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
}  // namespace

void SliceDialog::showGCodePPDialog() { showRaiseActivate(gcodePPDialog); }
void SliceDialog::showGCodePPRDialog() { showRaiseActivate(gcodePPRunner); }
void SliceDialog::showGPXGCodeDialog() { showRaiseActivate(gpxDialog); }
void SliceDialog::showGPXGCodeProcessDialog() { showRaiseActivate(gpxGCodeProcess); }

void SliceDialog::showSliceDialog()
{
    show();
    raise();
    activateWindow();
}

void SliceDialog::ShowStatistics()
{
    statDialog->show();
    statDialog->raise();
    statDialog->activateWindow();
}

void SliceDialog::ShowStatusReports()
{
    statusReportDialog->show();
    statusReportDialog->raise();
    statusReportDialog->activateWindow();
}
