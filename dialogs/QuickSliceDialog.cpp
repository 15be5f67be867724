#include "dialogs/QuickSliceDialog.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/GCodePPDialog.h"
#include "app/GCodePPRunner.h"
#include "app/GPXDialog.h"
#include "app/ProcessDetailsDialog.h"
#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"

#include "slicing/QuickSlicer.h"

QuickSliceDialog::QuickSliceDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName("quickSlice");
    cfgTreeMeshes = new QTreeWidget(this);
    cfgTreeMeshes->setObjectName("cfgTreeMeshes");
    (new QVBoxLayout(this))->addWidget(cfgTreeMeshes);
    createDialogs();
}

QuickSliceDialog::~QuickSliceDialog() = default;

void QuickSliceDialog::clearPlater()
{
    quickSlicer.reset();
    cfgTreeMeshes->clear();
    objectTreeItems.clear();
    treeItemObjects.clear();
}

void QuickSliceDialog::createDialogs()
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

void QuickSliceDialog::showGCodePPDialog() { showRaiseActivate(gcodePPDialog); }
void QuickSliceDialog::showGCodePPRDialog() { showRaiseActivate(gcodePPRunner); }
void QuickSliceDialog::showGPXGCodeDialog() { showRaiseActivate(gpxDialog); }
void QuickSliceDialog::showGPXGCodeProcessDialog() { showRaiseActivate(gpxGCodeProcess); }

void QuickSliceDialog::showQuickSliceDialog(bool)
{
    show();
    raise();
    activateWindow();
}

void QuickSliceDialog::ShowStatistics()
{
    statDialog->show();
    statDialog->raise();
    statDialog->activateWindow();
}

void QuickSliceDialog::ShowStatusReports()
{
    statusReportDialog->show();
    statusReportDialog->raise();
    statusReportDialog->activateWindow();
}
