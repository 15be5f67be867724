#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SlicerSubWindows.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/SlicerMain.h"
#include "slicing/QuickSlicer.h"
#include "viewer/OgreViewer.h"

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

void QuickSliceDialog::createDialogs() { slicersubwindows::create(this); }

using slicersubwindows::showRaiseActivate;

void QuickSliceDialog::showGCodePPDialog() { showRaiseActivate(gcodePPDialog); }
void QuickSliceDialog::showGCodePPRDialog() { showRaiseActivate(gcodePPRunner); }
void QuickSliceDialog::showGPXGCodeDialog() { showRaiseActivate(gpxDialog); }
void QuickSliceDialog::showGPXGCodeProcessDialog() { showRaiseActivate(gpxGCodeProcess); }

void QuickSliceDialog::showQuickSliceDialog(bool) { showRaiseActivate(this); }

void QuickSliceDialog::ShowStatistics() { showRaiseActivate(statDialog); }

void QuickSliceDialog::ShowStatusReports() { showRaiseActivate(statusReportDialog); }

void QuickSliceDialog::runQuickSliceJob(std::shared_ptr<QuickSlicer> job)
{
    if (job == nullptr)
        return;
    slicersubwindows::runJob(this, quickSlicer, std::move(job));
    if (viewer != nullptr && viewer->slicerMain != nullptr)
        viewer->slicerMain->updateActionsEnabled();
}
