#include "dialogs/SliceDialog.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "slicing/Slicer.h"

SliceDialog::SliceDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName("slice");
    cfgTreeMeshes = new QTreeWidget(this);
    cfgTreeMeshes->setObjectName("cfgTreeMeshes");
    (new QVBoxLayout(this))->addWidget(cfgTreeMeshes);
}

SliceDialog::~SliceDialog() = default;

void SliceDialog::clearPlater()
{
    cfgTreeMeshes->clear();
    objectTreeItems.clear();
    treeItemObjects.clear();
}
