#include "dialogs/QuickSliceDialog.h"

#include <QTreeWidget>
#include <QVBoxLayout>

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
}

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
