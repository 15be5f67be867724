#include "viewer/tools/BedParametersDialog.h"

#include <Ogre.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/PreferencesDialog.h"
#include "toolpath/OgrePathViewer.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"

BedParametersDialog::BedParametersDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Bed Parameters"));
    auto* form = new QFormLayout(this);
    auto field = [this, form](const QString& label) {
        auto* edit = new QLineEdit(this);
        form->addRow(label, edit);
        return edit;
    };
    volumeX = field(tr("Volume X (mm)"));
    volumeY = field(tr("Volume Y (mm)"));
    volumeZ = field(tr("Volume Z (mm)"));
    gridX = field(tr("Grid X (mm)"));
    gridY = field(tr("Grid Y (mm)"));
    shapeType = new QComboBox(this);
    shapeType->addItems({tr("Rectangle"), tr("Circle"), tr("Hexagon")});
    form->addRow(tr("Shape"), shapeType);
    enableModel = new QCheckBox(tr("Bed model"), this);
    form->addRow(enableModel);
    modelFile = field(tr("Model file"));
    modelMaterial = field(tr("Model material"));
    modelPositionX = field(tr("Model X (mm)"));
    modelPositionY = field(tr("Model Y (mm)"));
    modelPositionZ = field(tr("Model Z (mm)"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Close, this);
    form->addRow(buttons);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &BedParametersDialog::onBedParameters);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
}

void BedParametersDialog::updateProperties(double vx, double vy, double vz, double gx, double gy, int shape)
{
    volumeX->setText(QString::number(vx, 'g', 6));
    volumeY->setText(QString::number(vy, 'g', 6));
    volumeZ->setText(QString::number(vz, 'g', 6));
    gridX->setText(QString::number(gx, 'g', 6));
    gridY->setText(QString::number(gy, 'g', 6));
    shapeType->setCurrentIndex(std::max(0, std::min(shape, 2)));
}

void BedParametersDialog::updateModelProperties(bool enable, const QString& file, const QString& material,
                                                const QString& x, const QString& y, const QString& z)
{
    enableModel->setChecked(enable);
    modelFile->setText(file);
    modelMaterial->setText(material);
    modelPositionX->setText(x);
    modelPositionY->setText(y);
    modelPositionZ->setText(z);
}

namespace {
void readNumber(const QLineEdit* edit, double& value)
{
    bool ok = false;
    const double read = QLocale::c().toDouble(edit->text(), &ok);
    if (ok)
        value = read;
}
}  // namespace

void BedParametersDialog::onBedParameters()
{
    if (pathViewer != nullptr) {
        readFields(pathViewer->bed);
        pathViewer->rebuildBedDisplay();
        if (QWidget* view = pathViewer->centralWidget())
            view->update();
        return;
    }
    if (viewer == nullptr)
        return;
    readFields(viewer->bed);
    viewer->rebuildBedDisplay();
    if (viewer->preferencesDialog != nullptr)
        viewer->preferencesDialog->setFromOgreBed(viewer->bed);
    viewer->updateOgreWidget();
}

void BedParametersDialog::readFields(OgreBed& bed) const
{
    readNumber(volumeX, bed.volumeX);
    readNumber(volumeY, bed.volumeY);
    readNumber(volumeZ, bed.volumeZ);
    readNumber(gridX, bed.gridX);
    readNumber(gridY, bed.gridY);
    bed.bedShapeType = shapeType->currentIndex();
    bed.enableMesh = enableModel->isChecked();
    bed.meshFile = modelFile->text().toStdString();
    bed.meshMaterial = modelMaterial->text().toStdString();
    readNumber(modelPositionX, bed.meshPositionX);
    readNumber(modelPositionY, bed.meshPositionY);
    readNumber(modelPositionZ, bed.meshPositionZ);
}
