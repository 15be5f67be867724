/*
 * Copies the contents of one dialog or form into another of the same kind. Dialogs with a model
 * hand it over and then redraw from it; plain forms are copied widget by widget through the
 * copyField overloads; trees and tables get newly made items, because a Qt item belongs to one
 * view. Pointers are used unchecked, so both sides must exist and have their widgets made.
 */
#include "dialogs/FormCopy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "app/GCodePPDialog.h"
#include "app/GPXDialog.h"
#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/travel/ExtruderModel.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_lineInfillDialog.h"

// setText emits textChanged but not textEdited, and clears the field's modified flag, so a copied
// text does not count as typed by the user.
void copyField(const QLineEdit* source, QLineEdit* destination) { destination->setText(source->text()); }
// Keeps a partially checked state. Through the QAbstractButton overload it would arrive as fully
// checked, since isChecked is true for it.
void copyField(const QCheckBox* source, QCheckBox* destination) { destination->setCheckState(source->checkState()); }
void copyField(const QComboBox* source, QComboBox* destination)
{
    // Copies the position, not the text, so both lists need the same entries in the same order.
    // Index -1 clears the selection.
    destination->setCurrentIndex(source->currentIndex());
}
void copyField(const QAbstractButton* source, QAbstractButton* destination)
{
    // In an exclusive group, unchecking the checked button has no effect; the change happens when
    // its sibling is checked, so copy every button of the group.
    destination->setChecked(source->isChecked());
}
void copyField(const QTextEdit* source, QTextEdit* destination)
{
    destination->setPlainText(source->toPlainText());
}
void copyField(const QPlainTextEdit* source, QPlainTextEdit* destination)
{
    destination->setPlainText(source->toPlainText());
}

void copyInfillDialog(InfillDialog* source, InfillDialog* destination)
{
    // The model must be set first, as setGUIFromModel shows whatever model the destination holds.
    destination->setModel(source->getModel());
    destination->setGUIFromModel();
    destination->updateSliceDialog();
}

void copyExtruderDialog(ExtruderDialog* source, ExtruderDialog* destination)
{
    // The model is the committed record, so edits typed in the source but not yet accepted with OK
    // are not copied.
    destination->setModel(source->getModel());
    destination->setGUIFromModel();
}

void copySkirtDialog(SkirtDialog* source, SkirtDialog* destination)
{
    const auto& s = source->ui;
    auto& d = destination->ui;
    copyField(s.Distance, d.Distance);
    copyField(s.Perimeters, d.Perimeters);
    copyField(s.Slices, d.Slices);
    copyField(s.AdditionalSlices, d.AdditionalSlices);
    copyField(s.Simplification, d.Simplification);
    copyField(s.SimplificationDistance, d.SimplificationDistance);
    copyField(s.PolygonMinimumLength, d.PolygonMinimumLength);
    copyField(s.Debug, d.Debug);
    copyField(s.ExtrusionWidth, d.ExtrusionWidth);
}

void copyBrimDialog(BrimDialog* source, BrimDialog* destination)
{
    const auto& s = source->ui;
    auto& d = destination->ui;
    copyField(s.Distance, d.Distance);
    copyField(s.Perimeters, d.Perimeters);
    copyField(s.Slices, d.Slices);
    copyField(s.AdditionalSlices, d.AdditionalSlices);
    copyField(s.Debug, d.Debug);
    copyField(s.ExtrusionWidth, d.ExtrusionWidth);
}

void copyRaftDialog(RaftDialog* source, RaftDialog* destination)
{
    const auto& s = source->ui;
    auto& d = destination->ui;
    // The list compiles only while all members named in it share one widget type; a field of
    // another type needs its own copyField call.
    for (auto field : {&Ui_dialogRaft::Distance, &Ui_dialogRaft::Perimeters, &Ui_dialogRaft::ThickSliceLayerHeight,
                       &Ui_dialogRaft::ThickSlices, &Ui_dialogRaft::ThinSliceLayerHeight, &Ui_dialogRaft::ThinSlices,
                       &Ui_dialogRaft::Slices, &Ui_dialogRaft::AdditionalSlices, &Ui_dialogRaft::Separation})
        copyField(s.*field, d.*field);
    copyField(s.Debug, d.Debug);
    copyField(s.PerimeterMinimumLength, d.PerimeterMinimumLength);
    copyField(s.PerimeterMinimumArea, d.PerimeterMinimumArea);
}

void copyLineInfillDialog(Ui_lineInfillDialog* source, Ui_lineInfillDialog* destination)
{
    copyField(source->overlap, destination->overlap);
    copyField(source->offset, destination->offset);
    copyField(source->rotation, destination->rotation);
    copyField(source->extrusionWidth, destination->extrusionWidth);
    copyField(source->distance, destination->distance);
    copyField(source->percentage, destination->percentage);
}

void copyTravelConfigurationDialog(TravelConfigurationDialog* source, TravelConfigurationDialog* destination)
{
    destination->setModel(source->getModel());
    destination->setGUIFromModel();
}

void copyTextEdit(Ui_gCodeSimpleEditor* source, Ui_gCodeSimpleEditor* destination)
{
    copyField(source->textEditGCode, destination->textEditGCode);
}

namespace {
// Recurses depth first and ends at items without children. Only the type and column texts are
// carried over, not icons, check states or other data.
void copyChildren(const QTreeWidgetItem* source, QTreeWidgetItem* destination)
{
    for (int i = 0; i < source->childCount(); ++i) {
        const QTreeWidgetItem* child = source->child(i);
        auto* copy = new QTreeWidgetItem(child->type());
        for (int c = 0; c < child->columnCount(); ++c)
            copy->setText(c, child->text(c));
        // The item has to be in the tree before setExpanded, which has no effect on a detached
        // item.
        destination->addChild(copy);
        destination->setExpanded(true);
        copy->setExpanded(true);
        copyChildren(child, copy);
    }
}
}  // namespace

// Items already in the destination stay and move below the copies: with two source items and one
// old item, the old one ends at index 2.
void copyTreeWidget(QTreeWidget* source, QTreeWidget* destination)
{
    for (int i = 0; i < source->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = source->topLevelItem(i);
        auto* copy = new QTreeWidgetItem(item->type());
        destination->insertTopLevelItem(i, copy);
        // Copying the display data rather than its text keeps the value's type, so a number stays
        // a number.
        for (int c = 0; c < item->columnCount(); ++c)
            copy->setData(c, Qt::DisplayRole, item->data(c, Qt::DisplayRole));
        copy->setExpanded(true);
    }
    // Relies on the first pass having put the copy of item i at index i, which needs a destination
    // without automatic sorting.
    for (int i = 0; i < source->topLevelItemCount(); ++i)
        copyChildren(source->topLevelItem(i), destination->topLevelItem(i));
}

void copyGPXDialog(GPXDialog* source, GPXDialog* destination)
{
    const auto& s = source->ui;
    auto& d = destination->ui;
    copyField(s.machineType, d.machineType);
    copyField(s.customMachineType, d.customMachineType);
    copyField(s.XAxisOffset, d.XAxisOffset);
    copyField(s.YAxisOffset, d.YAxisOffset);
    copyField(s.ZAxisOffset, d.ZAxisOffset);
    for (auto box : {&Ui_gpxOutputDialog::quiet, &Ui_gpxOutputDialog::verbose, &Ui_gpxOutputDialog::logToFile,
                     &Ui_gpxOutputDialog::reprapGCodeFlavor, &Ui_gpxOutputDialog::makerbotGCodeFlavor,
                     &Ui_gpxOutputDialog::rewrite5dExtrusionValue, &Ui_gpxOutputDialog::truncateFilename,
                     &Ui_gpxOutputDialog::overrideBuildPercentage})
        copyField(s.*box, d.*box);
    for (auto field : {&Ui_gpxOutputDialog::gpxPath, &Ui_gpxOutputDialog::gpxFilename,
                       &Ui_gpxOutputDialog::customMachineDef, &Ui_gpxOutputDialog::eepromSettings,
                       &Ui_gpxOutputDialog::outputPath, &Ui_gpxOutputDialog::outputFilename})
        copyField(s.*field, d.*field);
    // Copied after the options and paths, so the source's text replaces anything their change
    // signals may have written here.
    copyField(s.generatedCmdLine, d.generatedCmdLine);
    copyField(s.customCmdLine, d.customCmdLine);
}

void copyGCodePPDialog(GCodePPDialog* source, GCodePPDialog* destination)
{
    const QTableWidget* s = source->ui.tableWidget;
    QTableWidget* d = destination->ui.tableWidget;
    // Cells absent in the source are skipped below, so without this their old contents would
    // remain in the destination.
    d->clearContents();
    d->setRowCount(s->rowCount());
    for (int row = 0; row < s->rowCount(); ++row) {
        for (int column = 0; column < 4; ++column) {
            if (const QTableWidgetItem* cell = s->item(row, column))
                d->setItem(row, column, new QTableWidgetItem(cell->text()));
        }
    }
}

void copyAdvancedInfillDialog(AdvancedInfillDialog* source, AdvancedInfillDialog* destination)
{
    destination->clearEntries();
    // Also removes the header items, which is why the headers are written again at the end.
    destination->ui.tableWidget->clear();
    for (int i = 0; i < source->entryCount(); ++i) {
        // The entries were cleared first, so the one appended here has index i, as the calls below
        // expect.
        destination->appendEntry(source->entryInfill(i), source->entryExtruder(i));
        // the extruder as its form stores it back, as a copied dialog accepted
        ExtruderDialog* shown = destination->shownForms(i).extruder;
        // Passes the numbers through the form's six-digit texts: 0.48123456 is stored back as
        // 0.481235. The result must then be written to the entry, or the entry would keep the
        // unrounded model.
        shown->setModelFromGUI();
        destination->setEntryExtruder(i, shown->getModel());
    }
    QTableWidget* table = destination->ui.tableWidget;
    const char* const headers[] = {"Type", "Density", "Rotation", "Extrusion Width", "Tool"};
    for (int c = 0; c < 5; ++c) {
        // Null when no header item exists, as after clear(); the table owns the item once it is
        // set.
        QTableWidgetItem* header = table->horizontalHeaderItem(c);
        if (header == nullptr) {
            header = new QTableWidgetItem;
            table->setHorizontalHeaderItem(c, header);
        }
        // The English text is the translation key, so rewording a header also needs its
        // translations updated.
        header->setText(QCoreApplication::translate("advancedInfillDialog", headers[c]));
    }
}

// The layer thickness comes from the configuration's sliceInc; nothing else of the configuration
// is read here.
void SetGCodeExtruderFromModel(SlicerConfiguration* configuration, GCodeExtruder* extruder, ExtruderModel* model)
{
    model->SetExtruderConfiguration(*extruder, configuration->sliceInc);
}
