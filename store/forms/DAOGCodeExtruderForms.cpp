/*
 * Turns the fields of the quick form, or of an extruder dialog, into an ExtruderModel and passes
 * it to the common extruder save. Both save paths fill the model through the same small readers,
 * so texts, boxes, retraction and motion limits are interpreted alike. Speeds are brought to
 * mm/min on the way, each form by its own unit switch, while distances, temperatures and
 * accelerations go through unscaled. The caller supplies the key of an existing gcodeconf row and
 * gets the key of the new extruder row back.
 */
#include "store/DAOGCode.h"

#include "dialogs/ExtruderDialog.h"
#include "ui_extruderConfiguration.h"
#include "store/DAOLog.h"
#include "store/DAONumbers.h"
#include "ui_quickSlice.h"

#include <QtMath>

namespace {

// A text that is no number gives 0. The conversion follows the C locale, so "1.5" reads 1.5 but
// "1,5" reads 0.
double number(const QLineEdit* edit)
{
    return edit->text().toDouble();
}

// A partially checked box counts as set here.
int flag(const QCheckBox* box)
{
    return box->checkState() != Qt::Unchecked ? 1 : 0;
}

// Retraction speeds are whole mm/min: a text such as "33.3333" shown in mm/s still
// stores 2000, rounded as the database reads a real into an integer.
int wholeSpeed(const QLineEdit* edit, double unit)
{
    // For "33.3333" in mm/s the product is 1999.998; cutting off the fraction would store 1999 and
    // let the speed creep down with each save.
    return daonumbers::rounded<int>(edit->text().toDouble() * unit);
}

// The unit factor touches the two speeds only. The remaining numbers are lengths and must not be
// multiplied.
template <class Form>
void readRetraction(const Form* f, double unit, RetractionModel& r)
{
    r.enabled = flag(f->RetractionEnabled);
    r.enableRetractionRestartSpeed = flag(f->UseRetractionRestartSpeed);
    r.minimumTravelDistance = number(f->RetractionMinimumTravelDistance);
    r.minimumExtrusionDistance = number(f->RetractionMinimumExtrusionDistance);
    r.liftZ = number(f->RetractionLiftZ);
    r.retractionDistance = number(f->RetractionDistance);
    r.retractionRestartDistance = number(f->RetractionRestartDistance);
    r.toolchangeDistance = number(f->RetractionToolChangeDistance);
    r.toolchangeRestartDistance = number(f->RetractionToolChangeRestartDistance);
    r.retractionSpeed = wholeSpeed(f->RetractionSpeed, unit);
    r.retractionRestartSpeed = wholeSpeed(f->RetractionRestartSpeed, unit);
}

// Each limit is stored as a flag and a number, and the number is kept even while its flag is off.
// The typed value thus survives switching a limit off, saving and loading.
template <class Form>
void readMotionLimits(const Form* f, ExtruderModel& m)
{
    m.hasPrintAcceleration = flag(f->hasPrintAcceleration);
    m.printAcceleration = number(f->printAcceleration);
    m.hasRetractAcceleration = flag(f->hasRetractAcceleration);
    m.retractAcceleration = number(f->retractAcceleration);
    m.hasTravelAcceleration = flag(f->hasTravelAcceleration);
    m.travelAcceleration = number(f->travelAcceleration);
    m.hasXJerk = flag(f->hasXJerk);
    m.XJerk = number(f->XJerk);
    m.hasYJerk = flag(f->hasYJerk);
    m.YJerk = number(f->YJerk);
    m.hasZJerk = flag(f->hasZJerk);
    m.ZJerk = number(f->ZJerk);
    m.hasEJerk = flag(f->hasEJerk);
    m.EJerk = number(f->EJerk);
    m.hasJunctionDeviation = flag(f->hasJunctionDeviation);
    m.JunctionDeviation = number(f->JunctionDeviation);
}

} // namespace

// Rows made from the quick form differ only in name, description, order and print speed; the other
// values are the same for each feature. speedKind chooses the speed field and matters only while
// detailed speeds are switched on.
int DAOGCode::SaveProfile_GCodeExtruderQuickSlice(QSqlDatabase db, qlonglong gcodeKey, Ui_quickSlice* f,
                                                  const QString& name, const QString& description, int order,
                                                  int speedKind, qlonglong& outKey, QCryptographicHash* sha1)
{
    // With mm/s selected a typed 50 is stored as 3000; otherwise the number is taken as mm/min
    // already.
    const double unit = f->SpeedUnitmms->isChecked() ? 60.0 : 1.0;
    ExtruderModel m;
    m.Name = name;
    m.Description = description;
    m.order = order;
    m.nozzleSize = number(f->ExtruderNozzleSize);
    // The nozzle size doubles as line width on this form. The load relies on it and puts lineWidth
    // back into the nozzle field.
    m.lineWidth = m.nozzleSize;
    m.layerThickness = number(f->LayerIncrement);
    m.filamentDiameter = number(f->FilamentDiameter);
    m.flow = number(f->FilamentExtruderFlow);
    m.useFirmwareRetraction = flag(f->UseFirmwareRetraction);
    m.moveSpeed = number(f->XYMoveSpeed) * unit;
    m.zMoveSpeed = number(f->ZMoveSpeed) * unit;
    m.avoidCrossingPerimetersMoveSpeed = number(f->XYAvoidCrossingPerimetersSpeed) * unit;
    // The common speed is the starting choice and stays in force when detailed speeds are off or
    // the kind is unknown. An unknown kind is only logged; the row is still saved.
    const QLineEdit* printSpeed = f->AllPrintSpeed;
    if (f->DetailedPrintSpeeds->checkState() != Qt::Unchecked) {
        switch (speedKind) {
        case InsetSpeedKind:
            printSpeed = f->InsetSpeed;
            break;
        case InfillSpeedKind:
            printSpeed = f->InfillSpeed;
            break;
        case TopSpeedKind:
        case TopBottomSpeedKind:
            printSpeed = f->TopSpeed;
            break;
        case BottomSpeedKind:
            printSpeed = f->BottomSpeed;
            break;
        default:
            DAOLog::line(QStringLiteral("SaveProfile_GCodeExtruder") + QStringLiteral(" : unknown type ... "));
            break;
        }
    }
    m.writeSpeed = number(printSpeed) * unit;
    m.temperature = number(f->ExtruderTemperature);
    m.standbyTemperature = number(f->StandbyTemperature);
    m.blockUntilStandbyTemperature = flag(f->BlockUntilStandbyTemperature);
    m.useStandbyTemperatureOnTC = flag(f->UseStandbyTemperatureTC);
    // Overspeed is not read from this form, so fixed numbers go in with the feature switched off.
    // The fan override below is handled the same way.
    m.overspeed = 5000.0;
    m.overspeedDistance = 40.0;
    m.enableOverspeed = 0;
    m.offsetX = number(f->gCodeOffsetX);
    m.offsetY = number(f->gCodeOffsetY);
    m.offsetZ = number(f->gCodeOffsetZ);
    m.toolChange = f->gCodeToolChange->toPlainText();
    m.postToolChange = f->gCodePostToolChange->toPlainText();
    m.tool = f->gCodeTool->text();
    m.filamentCost = number(f->FilamentCost);
    m.filamentDensity = number(f->FilamentDensity);
    m.firmwareRetraction = f->FirmwareRetraction->text();
    m.firmwareDeRetraction = f->FirmwareDeRetraction->text();
    readMotionLimits(f, m);
    m.hasFan = 0;
    m.fanSpeed = 0.0;
    readRetraction(f, unit, m.retraction);
    return SaveProfile_GCodeExtruder(db, gcodeKey, m, outKey, m.retraction, sha1);
}

// Nearly everything comes from the dialog, but the layer thickness and the firmware retraction
// flag are still read from the quick form. The dialog is dereferenced at once, so it must not be
// null. speedKind has no effect because the dialog offers a single print speed.
int DAOGCode::SaveProfile_GCodeExtruderDialog(QSqlDatabase db, qlonglong gcodeKey, Ui_quickSlice* f,
                                              const QString& name, const QString& description, int order,
                                              int /*speedKind*/, ExtruderDialog* dialog, qlonglong& outKey,
                                              QCryptographicHash* sha1)
{
    const Ui_extruderConfiguration* d = dialog->form();
    // The dialog has its own unit switch. It may show mm/s while the quick form shows mm/min, so
    // the factor must come from the form whose speeds are being read.
    const double unit = d->SpeedUnitmms->isChecked() ? 60.0 : 1.0;
    ExtruderModel m;
    m.Name = name;
    m.Description = description;
    m.order = order;
    m.nozzleSize = number(d->NozzleDiameter);
    m.lineWidth = number(d->ExtrusionWidth);
    m.layerThickness = number(f->LayerIncrement);
    m.filamentDiameter = number(d->FilamentDiameter);
    m.flow = number(d->ExtrusionFlow);
    m.useFirmwareRetraction = flag(f->UseFirmwareRetraction);
    m.moveSpeed = number(d->XYMoveSpeed) * unit;
    m.writeSpeed = number(d->PrintSpeed) * unit;
    m.zMoveSpeed = number(d->ZMoveSpeed) * unit;
    // Scaled like the other speeds, whereas the overspeed distance below is a length and stays as
    // typed.
    m.overspeed = number(d->overSpeedPrintSpeed) * unit;
    m.avoidCrossingPerimetersMoveSpeed = number(d->XYAvoidCrossingPerimetersSpeed) * unit;
    m.temperature = number(d->temperature);
    m.standbyTemperature = number(d->standbyTemperature);
    m.blockUntilStandbyTemperature = flag(d->BlockUntilStandbyTemperature);
    m.useStandbyTemperatureOnTC = flag(d->UseStandbyTemperatureTC);
    m.overspeedDistance = number(d->overSpeedDistance);
    m.enableOverspeed = flag(d->checkBoxEnableOverSpeed);
    m.offsetX = number(d->offsetX);
    m.offsetY = number(d->offsetY);
    m.offsetZ = number(d->offsetZ);
    m.toolChange = d->toolChange->toPlainText();
    m.postToolChange = d->postToolChange->toPlainText();
    m.tool = d->tool->text();
    m.filamentCost = number(d->FilamentCost);
    m.filamentDensity = number(d->FilamentDensity);
    m.firmwareRetraction = d->FirmwareRetraction->text();
    m.firmwareDeRetraction = d->FirmwareDeRetraction->text();
    readMotionLimits(d, m);
    m.hasFan = flag(d->FanOverride);
    m.fanSpeed = number(d->FanSpeed);
    readRetraction(d, unit, m.retraction);
    return SaveProfile_GCodeExtruder(db, gcodeKey, m, outKey, m.retraction, sha1);
}

void ExtruderModel::copyFromDialog(const ExtruderDialog& dialog)
{
    copyMainAndRetraction(dialog.getModel());
}
