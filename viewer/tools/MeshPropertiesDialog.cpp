#include "viewer/tools/MeshPropertiesDialog.h"

#include <Ogre.h>

#include <QLabel>
#include <QVBoxLayout>

#include "viewer/OgreViewer.h"

MeshPropertiesDialog::MeshPropertiesDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName(QStringLiteral("meshPropertiesDialog"));
    setWindowTitle(tr("Mesh Properties"));
    auto* layout = new QVBoxLayout(this);
    selectionLabel = new QLabel(this);
    selectionLabel->setObjectName(QStringLiteral("selectionLabel"));
    layout->addWidget(selectionLabel);
}

void MeshPropertiesDialog::setViewer(OgreViewer* viewer)
{
    if (viewer_ != nullptr)
        disconnect(viewer_, &OgreViewer::selectedSceneNodeChanged, this, &MeshPropertiesDialog::refresh);
    viewer_ = viewer;
    if (viewer_ != nullptr)
        connect(viewer_, &OgreViewer::selectedSceneNodeChanged, this, &MeshPropertiesDialog::refresh);
}

void MeshPropertiesDialog::refresh()
{
    ++refreshes;
    if (viewer_ == nullptr || viewer_->selectedNode == nullptr) {
        selectionLabel->clear();
        return;
    }
    selectionLabel->setText(QString::fromStdString(viewer_->selectedNode->getName()));
}
