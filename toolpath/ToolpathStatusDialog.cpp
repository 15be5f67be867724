/*
 * Writes the values of an extruder and a print-order item into the form and remembers both
 * pointers, so that a change of the speed unit can fill the fields again without the caller. Each
 * update stores its pointer before testing it for null; after a null update, a unit change no
 * longer reads the object shown before.
 */
#include "toolpath/ToolpathStatusDialog.h"

#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/TravelOrderItem.h"

ToolpathStatusDialog::ToolpathStatusDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    ui.setupUi(this);
    pathViewer = nullptr;
    currentExtruder = nullptr;
    currentItem = nullptr;
    // after the form, so its checked box starts nothing
    connect(ui.checkBoxSpeedUnit, &QCheckBox::stateChanged, this, &ToolpathStatusDialog::onChangeSpeedUnit);
}

ToolpathStatusDialog::~ToolpathStatusDialog()
{
    pathViewer = nullptr;
    currentExtruder = nullptr;
    currentItem = nullptr;
}

void ToolpathStatusDialog::updateExtruderData(GCodeExtruder* extruder)
{
    currentExtruder = extruder;
    if (extruder == nullptr)
        return;
    // The extruder holds its speeds per minute. The division works on local copies, so switching
    // the unit back and forth does not alter the extruder: a speed of 3000 shows as 50 with the
    // box checked and as 3000 again without it.
    double printSpeed = double(extruder->writeSpeed);
    double moveSpeed = double(extruder->moveSpeed);
    double retractionSpeed = double(extruder->retraction.retractionSpeed);
    if (ui.checkBoxSpeedUnit->checkState() != Qt::Unchecked) {
        printSpeed /= 60.0;
        moveSpeed /= 60.0;
        retractionSpeed /= 60.0;
    }
    ui.printSpeed->setText(QString::number(printSpeed, 'g', 6));
    ui.xyMoveSpeed->setText(QString::number(moveSpeed, 'g', 6));
    ui.retractionSpeed->setText(QString::number(retractionSpeed, 'g', 6));
    ui.temperature->setText(QString::number(extruder->temperature, 'g', 6));
    ui.tool->setText(QString::fromUtf8(extruder->tool.c_str()));
}

void ToolpathStatusDialog::updateTravelOrder(TravelOrderItem* item)
{
    currentItem = item;
    if (item == nullptr)
        return;
    ui.printingPhase->setText(QString::fromUtf8(item->name.c_str()));
}

void ToolpathStatusDialog::updateData(TravelOrderItem* item, GCodeExtruder* extruder)
{
    updateTravelOrder(item);
    updateExtruderData(extruder);
}

void ToolpathStatusDialog::onChangeSpeedUnit(int)
{
    updateExtruderData(currentExtruder);
    updateTravelOrder(currentItem);
}
