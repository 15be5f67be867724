#include "viewer/tools/OgreViewerPresetsDialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/FieldChecks.h"
#include "toolpath/OgrePathViewer.h"
#include "ui_viewerPresetsDialog.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/PresetsProfileTable.h"

namespace {
// The fields in the order of their check, each with its step.
struct Field {
    QLineEdit* Ui::viewerPresetsDialog::*edit;
    double OgreViewerPresets::*step;
};
const Field fields[] = {
    {&Ui::viewerPresetsDialog::ZoomIncrement, &OgreViewerPresets::ZoomIncrement},
    {&Ui::viewerPresetsDialog::StrafingIncrement, &OgreViewerPresets::StrafingIncrement},
    {&Ui::viewerPresetsDialog::TranslateIncrement, &OgreViewerPresets::TranslateIncrement},
    {&Ui::viewerPresetsDialog::RotateIncrement, &OgreViewerPresets::RotateIncrement},
    {&Ui::viewerPresetsDialog::ScaleIncrement, &OgreViewerPresets::ScaleIncrement},
    {&Ui::viewerPresetsDialog::MouseTranslateIncrement, &OgreViewerPresets::MouseTranslateIncrement},
    {&Ui::viewerPresetsDialog::MouseRotateIncrement, &OgreViewerPresets::MouseRotateIncrement},
    {&Ui::viewerPresetsDialog::MouseScaleIncrement, &OgreViewerPresets::MouseScaleIncrement},
    {&Ui::viewerPresetsDialog::GizmoTranslateIncrement, &OgreViewerPresets::GizmoTranslateIncrement},
    {&Ui::viewerPresetsDialog::GizmoRotateIncrement, &OgreViewerPresets::GizmoRotateIncrement},
    {&Ui::viewerPresetsDialog::GizmoScaleIncrement, &OgreViewerPresets::GizmoScaleIncrement},
};
}  // namespace

OgreViewerPresetsDialog::OgreViewerPresetsDialog(QSqlDatabase database_, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), database(database_)
{
    ui = new Ui::viewerPresetsDialog;
    ui->setupUi(this);
    connect(ui->Apply, &QPushButton::released, this, &OgreViewerPresetsDialog::onApply);
    connect(ui->Cancel, &QPushButton::released, this, &OgreViewerPresetsDialog::onCancel);
    connect(ui->Ok, &QPushButton::released, this, &OgreViewerPresetsDialog::onOK);
    connect(ui->Reset, &QPushButton::released, this, &OgreViewerPresetsDialog::onReset);
    connect(ui->ResetSlow, &QPushButton::released, this, &OgreViewerPresetsDialog::onResetSlow);
    connect(ui->Load, &QPushButton::released, this, &OgreViewerPresetsDialog::onLoad);
    connect(ui->Save, &QPushButton::released, this, &OgreViewerPresetsDialog::onSave);
    profileTable = new PresetsProfileTable(database, this, this);
    ui->formLayout->setWidget(2, QFormLayout::FieldRole, profileTable);
}

OgreViewerPresetsDialog::~OgreViewerPresetsDialog() { delete ui; }

void OgreViewerPresetsDialog::copyToOwner(const OgreViewerPresets& presets)
{
    if (viewer != nullptr)
        viewer->presets = presets;
    if (pathViewer != nullptr)
        pathViewer->presets = presets;
}

void OgreViewerPresetsDialog::onShow()
{
    if (viewer != nullptr)
        savedPresets = workingPresets = viewer->presets;
    if (pathViewer != nullptr)
        savedPresets = workingPresets = pathViewer->presets;
    propagateFromModel(workingPresets);
}

void OgreViewerPresetsDialog::onReset()
{
    workingPresets.reset();
    propagateFromModel(workingPresets);
    propagateToModel(workingPresets);
}

void OgreViewerPresetsDialog::onResetSlow()
{
    workingPresets.setSlow();
    propagateFromModel(workingPresets);
    propagateToModel(workingPresets);
}

bool OgreViewerPresetsDialog::readFields()
{
    propagateToModel(workingPresets);
    return !checkValues();
}

void OgreViewerPresetsDialog::onApply()
{
    if (readFields())
        copyToOwner(workingPresets);
}

void OgreViewerPresetsDialog::onOK()
{
    if (!readFields())
        return;
    copyToOwner(workingPresets);
    hide();
}

void OgreViewerPresetsDialog::onCancel()
{
    copyToOwner(savedPresets);
    hide();
}

void OgreViewerPresetsDialog::onLoad() { profileTable->Load(); }

void OgreViewerPresetsDialog::onSave() { profileTable->Save(); }

void OgreViewerPresetsDialog::propagateToModel(OgreViewerPresets& model)
{
    for (const Field& field : fields)
        model.*field.step = (ui->*field.edit)->text().toDouble();  // QString converts in the C locale
}

void OgreViewerPresetsDialog::propagateFromModel(OgreViewerPresets model)
{
    for (const Field& field : fields)
        (ui->*field.edit)->setText(QString::number(model.*field.step, 'g', 6));
}

bool OgreViewerPresetsDialog::checkValues()
{
    beginFieldCheck();
    bool anyError = false;
    for (const Field& field : fields) {
        bool error = false;
        checkDoubleField(ui->*field.edit, error);
        anyError = anyError || error;
    }
    if (!anyError)
        return false;
    QMessageBox::critical(this, tr("Presets"), tr("A number is expected, please correct  highlighted fields."),
                          QMessageBox::Ok);
    return true;
}
