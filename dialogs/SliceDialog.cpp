#include "dialogs/SliceDialog.h"

#include <QTreeWidget>
#include <QVBoxLayout>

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
}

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
