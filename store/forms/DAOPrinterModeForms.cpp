/*
 * Moves the printing mode and its two clearances between a record and the widgets of either slicer
 * form. The two form types share widget names but no base, so the work sits in two templates and
 * the public overloads only pick the form type. Reading always yields one of the three known
 * modes, while writing can meet an unknown stored number and reports that by returning false.
 */
#include "store/DAOPrinterMode.h"

#include "slicing/gcode/PrintMode.h"
#include "store/DAOChecksum.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

namespace {

// Continuous printing is the fallback when neither sequential button is checked. A clearance text
// that is no number gives 0.
template <class Form>
DAOPrinterModeConfData readModeWidgets(const Form* form)
{
    DAOPrinterModeConfData record;
    if (form->sequentialFilesPrintingMode->isChecked())
        record.mode = PrintModeSequentialMeshes;
    else if (form->sequentialPrintingMode->isChecked())
        record.mode = PrintModePartialSequentialMeshes;
    else
        record.mode = PrintModeContinuousSlices;
    record.clearanceHeight = form->sequentialPrintingHeightClearance->text().toDouble();
    record.clearance = form->sequentialPrintingClearance->text().toDouble();
    return record;
}

// The clearances are written whatever the mode is, so they are already on the form when false
// comes back. Checking one button leaves it to the buttons' exclusivity to clear the others.
template <class Form>
bool writeModeWidgets(const DAOPrinterModeConfData& record, Form* form)
{
    form->sequentialPrintingHeightClearance->setText(DAOChecksum::textOf(record.clearanceHeight));
    form->sequentialPrintingClearance->setText(DAOChecksum::textOf(record.clearance));
    switch (record.mode) {
    case PrintModeContinuousSlices:
        form->continuousPrintingMode->setChecked(true);
        return true;
    case PrintModePartialSequentialMeshes:
        form->sequentialPrintingMode->setChecked(true);
        return true;
    case PrintModeSequentialMeshes:
        form->sequentialFilesPrintingMode->setChecked(true);
        return true;
    default:
        // no button: an auto-exclusive button refuses to uncheck itself, so lift that for
        // the moment
        for (QRadioButton* button :
             {form->continuousPrintingMode, form->sequentialPrintingMode, form->sequentialFilesPrintingMode}) {
            // Each button gets back the setting it had, rather than a plain true, so a button that
            // was not auto-exclusive stays that way.
            const bool exclusive = button->autoExclusive();
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(exclusive);
        }
        return false;
    }
}

} // namespace

DAOPrinterModeConfData DAOPrinterMode::readForm(const Ui_quickSlice* form)
{
    return readModeWidgets(form);
}

DAOPrinterModeConfData DAOPrinterMode::readForm(const Ui_slice* form)
{
    return readModeWidgets(form);
}

bool DAOPrinterMode::writeForm(const DAOPrinterModeConfData& record, Ui_quickSlice* form)
{
    return writeModeWidgets(record, form);
}

bool DAOPrinterMode::writeForm(const DAOPrinterModeConfData& record, Ui_slice* form)
{
    return writeModeWidgets(record, form);
}
