#include "viewer/tools/MaterialDialog.h"

#include <Ogre.h>

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

MaterialDialog::MaterialDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Select Material"));
    auto* layout = new QVBoxLayout(this);
    list = new QListWidget(this);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    if (Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr()) {
        QStringList names;
        Ogre::ResourceManager::ResourceMapIterator it = materials->getResourceIterator();
        while (it.hasMoreElements())
            names << QString::fromStdString(it.getNext()->getName());
        names.sort();
        list->addItems(names);
    }
    connect(list, &QListWidget::itemClicked, this, &MaterialDialog::itemClicked);
    connect(buttons, &QDialogButtonBox::accepted, this, &MaterialDialog::onOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &MaterialDialog::onCancel);
}

void MaterialDialog::onSetCancelMaterial(QString name) { cancelMaterial = name; }

void MaterialDialog::onSetMaterial(QString name)
{
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (item->text() != name)
            continue;
        list->setCurrentItem(item);
        emit itemClicked(item);
        emit materialChanged(item->text());
    }
    material = name;
}

void MaterialDialog::onOK()
{
    QListWidgetItem* current = list->currentItem();
    if (current == nullptr)
        return;
    material = current->text();
    onSetMaterial(material);
    emit OK();
}

void MaterialDialog::onCancel()
{
    onSetMaterial(cancelMaterial);
    emit Cancel();
}
