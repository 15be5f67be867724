#include "dialogs/ExtruderDialog.h"

#include "dialogs/ExtruderDialogForm.h"
#include "store/DAOGCode.h"

ExtruderDialog::ExtruderDialog(QWidget* parent) : QDialog(parent), ui(new Ui_extruderConfiguration)
{
    ui->setupUi(this);
}

ExtruderDialog::~ExtruderDialog() = default;

ExtruderModel ExtruderDialog::getModel() const
{
    return model;
}

void ExtruderDialog::setModel(const ExtruderModel& m)
{
    model.copyMainAndRetraction(m);
}

int ExtruderDialog::saveModelToDB(ExtruderDialog* other, QSqlDatabase* db, qlonglong gcodeKey, const QString& name,
                                  const QString& description, int order, double layerThickness,
                                  int* useFirmwareRetraction, QCryptographicHash* hash)
{
    model.Name = name;
    model.Description = description;
    model.order = order;
    model.layerThickness = layerThickness;
    if (useFirmwareRetraction)
        model.useFirmwareRetraction = *useFirmwareRetraction != 0 ? 1 : 0;
    else
        model.useFirmwareRetraction =
            other && other->ui->UseFirmwareRetraction->checkState() != Qt::Unchecked ? 1 : 0;
    qlonglong key = -1;
    return DAOGCode::SaveProfile_GCodeExtruder(*db, gcodeKey, model, key, model.retraction, hash);
}
