#include "dialogs/SliceDialog.h"
#include "dialogs/SlicerSubWindows.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/SlicerMain.h"
#include "slicing/Slicer.h"
#include "viewer/OgreViewer.h"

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

void SliceDialog::createDialogs() { slicersubwindows::create(this); }

using slicersubwindows::showRaiseActivate;

void SliceDialog::showGCodePPDialog() { showRaiseActivate(gcodePPDialog); }
void SliceDialog::showGCodePPRDialog() { showRaiseActivate(gcodePPRunner); }
void SliceDialog::showGPXGCodeDialog() { showRaiseActivate(gpxDialog); }
void SliceDialog::showGPXGCodeProcessDialog() { showRaiseActivate(gpxProcess); }

void SliceDialog::showSliceDialog() { showRaiseActivate(this); }

void SliceDialog::ShowStatistics() { showRaiseActivate(statDialog); }

void SliceDialog::ShowStatusReports() { showRaiseActivate(statusReportDialog); }

void SliceDialog::runSliceJob(std::shared_ptr<Slicer> job)
{
    if (job == nullptr)
        return;
    slicersubwindows::runJob(this, slicer, std::move(job));
    if (viewer != nullptr && viewer->slicerMain != nullptr)
        viewer->slicerMain->updateActionsEnabled();
}
