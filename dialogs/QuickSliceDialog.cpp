#include "dialogs/QuickSliceDialog.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "slicing/QuickSlicer.h"

QuickSliceDialog::QuickSliceDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName("quickSlice");
    cfgTreeMeshes = new QTreeWidget(this);
    cfgTreeMeshes->setObjectName("cfgTreeMeshes");
    (new QVBoxLayout(this))->addWidget(cfgTreeMeshes);
}

QuickSliceDialog::~QuickSliceDialog() = default;

void QuickSliceDialog::clearPlater()
{
    quickSlicer.reset();
    cfgTreeMeshes->clear();
    objectTreeItems.clear();
    treeItemObjects.clear();
}
