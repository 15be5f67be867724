/*
 * Lists the names of Ogre's materials and announces a choice by signal, so a listener can follow
 * it while the dialog is still open. A click reports through onChangeMaterial; OK and Cancel go
 * through onSetMaterial, which reselects the matching row and reports it the same way before the
 * closing signal is emitted.
 */
#include "viewer/tools/MaterialDialog.h"

#include <Ogre.h>

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "ui_materialDialog.h"

MaterialDialog::MaterialDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // the form connects the buttons to accept() and reject() first, so a button hides the
    // dialog before our slots run
    Ui::materialDialog form;
    form.setupUi(this);
    verticalLayout = form.verticalLayout;
    materialListWidget = form.materialListWidget;
    buttonBox = form.buttonBox;
    // Without a material manager the list stays empty; materials created later are not added.
    if (Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr()) {
        // the iterator walks the resources by handle: the order of their creation
        Ogre::ResourceManager::ResourceMapIterator it = materials->getResourceIterator();
        while (it.hasMoreElements())
            materialListWidget->addItem(QString::fromUtf8(it.getNext()->getName().c_str()));
    }
    connect(materialListWidget, &QListWidget::itemClicked, this, &MaterialDialog::onChangeMaterial);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &MaterialDialog::onOK);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &MaterialDialog::onCancel);
}

MaterialDialog::~MaterialDialog() = default;

void MaterialDialog::onChangeMaterial(QListWidgetItem* item)
{
    emit itemClicked(item);
    emit materialChanged(item->text());
}

void MaterialDialog::onSetCancelMaterial(QString name) { cancelMaterial = name; }

void MaterialDialog::onSetMaterial(QString name)
{
    for (int row = 0; row < materialListWidget->count(); ++row) {
        QListWidgetItem* item = materialListWidget->item(row);
        if (item->text() != name)
            continue;
        materialListWidget->setCurrentItem(item);
        // setCurrentItem does not emit the list's itemClicked, so the choice is reported by hand.
        onChangeMaterial(item);
    }
    // Stored even when no row matches, in which case nothing was emitted.
    material = name;
}

void MaterialDialog::onOK()
{
    QListWidgetItem* current = materialListWidget->currentItem();
    if (current == nullptr)
        return;
    material = current->text();
    onSetMaterial(material);
    emit OK();
}

void MaterialDialog::onCancel()
{
    // Undoes previewed clicks by reporting the name given to onSetCancelMaterial, which must have
    // been called beforehand.
    onSetMaterial(cancelMaterial);
    emit Cancel();
}
