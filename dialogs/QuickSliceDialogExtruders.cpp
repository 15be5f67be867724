// The quick form's default extruder handed to the feature and inset extruders, and the inset
// widths table that keeps one extruder dialog per row.
#include "dialogs/QuickSliceDialog.h"

#include <algorithm>
#include <initializer_list>

#include <QMenu>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "app/FieldChecks.h"
#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/DialogFieldChecks.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/FormCopy.h"
#include "dialogs/SlicerSubWindows.h"
#include "ui_extruderConfiguration.h"
#include "ui_quickSlice.h"
#include "viewer/OgreViewer.h"

namespace {

// Rows count from 0, so the first row gives "Extruder Configuration: Inset @ 0[*]". The [*] is
// Qt's placeholder for the modified mark and is not shown while the window is unmodified.
QString insetTitle(int row)
{
    return QObject::tr("Extruder Configuration: Inset @ ") + QString::number(row) + QStringLiteral("[*]");
}

// Moves the items of row `from` into row `to` (empty before).
void moveRow(QTableWidget* table, int from, int to)
{
    // takeItem hands the item over without deleting it, so the same object ends up in the new row
    // and a dialog's pointer to its width cell stays valid. A copy with new items would break that
    // link. An empty source cell arrives as null and leaves the new cell empty.
    for (int column = 0; column < table->columnCount(); ++column)
        table->setItem(to, column, table->takeItem(from, column));
}

// Copies the text only if it reads as a finite number; otherwise the destination keeps what it
// had.
void copyNumber(const QLineEdit* source, QLineEdit* destination)
{
    // The parsed value serves the check alone. The text goes over as typed, so 0.40 stays 0.40 and
    // is not reformatted.
    double ignored = 0.0;
    if (readFiniteNumber(source->text(), ignored))
        copyField(source, destination);
}

// Six significant digits without trailing zeros: 0.4 gives "0.4" and 0.123456789 gives "0.123457".
// From a million on, the notation changes to an exponent, as in "1.23457e+06" for 1234567.
QString g6(double value)
{
    return QString::number(value, 'g', 6);
}

// The inset table's cell editor: remembers the text a cell held just before an edit is
// committed, the text a refused edit gives back.
class InsetCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text before the last committed edit of (row, column); empty for another cell.
    QString before(int row, int column) const
    {
        return row == row_ && column == column_ ? before_ : QString();
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Cell and text are noted before the base class writes the new value. That write makes the
        // table report the change at once, and the handler asks for the former text while this
        // call is still running.
        row_ = index.row();
        column_ = index.column();
        before_ = index.data(Qt::DisplayRole).toString();
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    // Mutable because Qt declares setModelData const. The start value -1 matches no real cell, so
    // before the first edit the remembered text is empty for all of them.
    mutable int row_ = -1;
    mutable int column_ = -1;
    mutable QString before_;
};

}  // namespace

// Installs the delegate on the global set's table. InsetsExtrusionWidthsCellChanged looks for it
// there; without it, a refused edit falls back to the stored width or to 0.
void QuickSliceDialog::watchInsetEdits()
{
    QTableWidget* table = globalEntry.ui->InsetsExtrusionWidths;
    // A view does not take ownership of its delegate, so the table is made its parent and deletes
    // it.
    table->setItemDelegate(new InsetCellDelegate(table));
}

// The values come from the global set's form fields, not from the default extruder dialog,
// whichever dialog is to be filled. A null dialog is accepted and ignored.
void QuickSliceDialog::setExtruderDialogFromDefaultExtruder(ExtruderDialog* e)
{
    copyDefaultExtruderFromForm(globalEntry.ui, e);
}

// Works in two stages: the dialog's form is filled from the quick form, then the dialog's model is
// read from its form. Numbers pass through copyNumber, while switches and code texts are copied
// without a check. The target may be the default extruder dialog itself or the dialog of a feature
// or an inset.
void QuickSliceDialog::copyDefaultExtruderFromForm(const Ui_quickSlice* q, ExtruderDialog* e)
{
    if (e == nullptr || q == nullptr)
        return;
    Ui_extruderConfiguration* d = e->form();
    // a number field the form's checks would refuse leaves the dialog's own value
    copyNumber(q->ExtruderNozzleSize, d->NozzleDiameter);
    // The nozzle size also becomes the extrusion width: a 0.4 nozzle gives a width of 0.4. A
    // caller that wants to keep a width of its own has to save it before and put it back after.
    copyNumber(q->ExtruderNozzleSize, d->ExtrusionWidth);
    copyNumber(q->FilamentDiameter, d->FilamentDiameter);
    copyNumber(q->FilamentCost, d->FilamentCost);
    copyNumber(q->FilamentDensity, d->FilamentDensity);
    copyNumber(q->FilamentExtruderFlow, d->ExtrusionFlow);
    copyNumber(q->AllPrintSpeed, d->PrintSpeed);
    copyNumber(q->XYMoveSpeed, d->XYMoveSpeed);
    copyNumber(q->ZMoveSpeed, d->ZMoveSpeed);
    copyNumber(q->XYAvoidCrossingPerimetersSpeed, d->XYAvoidCrossingPerimetersSpeed);
    // These settings are reset and not kept from the dialog: the switch goes off and the distance
    // to 80, while the speed below follows the general print speed.
    d->checkBoxEnableOverSpeed->setChecked(false);
    d->overSpeedDistance->setText(QStringLiteral("80"));
    copyNumber(q->AllPrintSpeed, d->overSpeedPrintSpeed);
    copyNumber(q->ExtruderTemperature, d->temperature);
    copyNumber(q->StandbyTemperature, d->standbyTemperature);
    copyField(q->UseStandbyTemperatureTC, d->UseStandbyTemperatureTC);
    copyField(q->BlockUntilStandbyTemperature, d->BlockUntilStandbyTemperature);
    copyField(q->gCodeTool, d->tool);
    copyField(q->gCodeToolChange, d->toolChange);
    copyField(q->gCodePostToolChange, d->postToolChange);
    copyNumber(q->gCodeOffsetX, d->offsetX);
    copyNumber(q->gCodeOffsetY, d->offsetY);
    copyNumber(q->gCodeOffsetZ, d->offsetZ);
    copyField(q->UseFirmwareRetraction, d->UseFirmwareRetraction);
    copyField(q->FirmwareRetraction, d->FirmwareRetraction);
    copyField(q->FirmwareDeRetraction, d->FirmwareDeRetraction);
    copyField(q->RetractionEnabled, d->RetractionEnabled);
    copyField(q->UseRetractionRestartSpeed, d->UseRetractionRestartSpeed);
    copyNumber(q->RetractionDistance, d->RetractionDistance);
    copyNumber(q->RetractionRestartDistance, d->RetractionRestartDistance);
    copyNumber(q->RetractionSpeed, d->RetractionSpeed);
    copyNumber(q->RetractionRestartSpeed, d->RetractionRestartSpeed);
    copyNumber(q->RetractionLiftZ, d->RetractionLiftZ);
    copyNumber(q->RetractionMinimumTravelDistance, d->RetractionMinimumTravelDistance);
    copyNumber(q->RetractionMinimumExtrusionDistance, d->RetractionMinimumExtrusionDistance);
    copyNumber(q->RetractionToolChangeDistance, d->RetractionToolChangeDistance);
    copyNumber(q->RetractionToolChangeRestartDistance, d->RetractionToolChangeRestartDistance);
    copyField(q->hasPrintAcceleration, d->hasPrintAcceleration);
    copyField(q->hasRetractAcceleration, d->hasRetractAcceleration);
    copyField(q->hasTravelAcceleration, d->hasTravelAcceleration);
    copyField(q->hasXJerk, d->hasXJerk);
    copyField(q->hasYJerk, d->hasYJerk);
    copyField(q->hasZJerk, d->hasZJerk);
    copyField(q->hasEJerk, d->hasEJerk);
    copyField(q->hasJunctionDeviation, d->hasJunctionDeviation);
    copyNumber(q->printAcceleration, d->printAcceleration);
    copyNumber(q->retractAcceleration, d->retractAcceleration);
    copyNumber(q->travelAcceleration, d->travelAcceleration);
    copyNumber(q->XJerk, d->XJerk);
    copyNumber(q->YJerk, d->YJerk);
    copyNumber(q->ZJerk, d->ZJerk);
    copyNumber(q->EJerk, d->EJerk);
    copyNumber(q->JunctionDeviation, d->JunctionDeviation);
    e->updateInfillDialog();
    // the copied speeds are in the quick form's unit: the dialog shows the same unit and
    // converts nothing; its model then holds them in mm/min
    const QSignalBlocker blockMin(d->SpeedUnitmmmin);
    // Both buttons are silenced, as checking one of an exclusive pair also changes the other. The
    // blocks last to the end of the function.
    const QSignalBlocker blockPerSecond(d->SpeedUnitmms);
    d->SpeedUnitmmmin->setChecked(q->SpeedUnitmmmin->isChecked());
    d->SpeedUnitmms->setChecked(q->SpeedUnitmms->isChecked());
    // Has to follow the unit buttons, because the model is read from texts and unit together. A
    // speed of 60 in mm/s becomes 3600 mm/min; read while the dialog still stood on mm/min, it
    // would be taken as 60.
    e->setModelFromGUI();
}

// Returns false only if the user was asked and did not answer Yes. Without showWarning the
// question is skipped and the targets are filled straight away. One answer covers the whole list,
// and null entries in it do no harm.
bool QuickSliceDialog::useDefaultExtruderIn(bool showWarning, const QString& title, const QString& question,
                                            std::initializer_list<ExtruderDialog*> targets)
{
    if (showWarning &&
        QMessageBox::question(window, title, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    for (ExtruderDialog* target : targets)
        setExtruderDialogFromDefaultExtruder(target);
    return true;
}

void QuickSliceDialog::onSupportsUseDefaultExtruder()
{
    // Takes no showWarning argument, so the question is put each time. One answer replaces all six
    // support extruders, and the set is marked as modified only after a Yes.
    const QuickSliceMeshEntry& e = globalEntry;
    if (useDefaultExtruderIn(true, tr("Supports"),
                             tr("Do you want to replace existing support extruders configurations with the default "
                                "extruder ?"),
                             {e.supportBedTopExtruderDialog, e.supportBedBottomExtruderDialog,
                              e.supportBedPillarsExtruderDialog, e.supportObjTopExtruderDialog,
                              e.supportObjBottomExtruderDialog, e.supportObjPillarsExtruderDialog}))
        setModified(true);
}

// Defines one slot for one feature. The last argument is a member name that is pasted after
// globalEntry, and the braces turn it into a list with a single target.
#define QUICK_FEATURE_DEFAULT(slot, title, question, target)                                    \
    void QuickSliceDialog::slot(bool showWarning)                                               \
    {                                                                                           \
        useDefaultExtruderIn(showWarning, tr(title), tr(question), {globalEntry.target});       \
        setModified(true);                                                                      \
    }
// Six slots for the supports and three for the raft follow. They take over the default's tool as
// well; a feature's own tool is kept only in onUseDefaultExtruder.
QUICK_FEATURE_DEFAULT(onSupportBedUseDefaultExtruder, "Supports",
                      "Do you want to replace existing support bed pillars extruder configuration with the default "
                      "extruder ?",
                      supportBedPillarsExtruderDialog)
QUICK_FEATURE_DEFAULT(onSupportBedTopUseDefaultExtruder, "Supports",
                      "Do you want to replace existing support bed top extruder configuration with the default "
                      "extruder ?",
                      supportBedTopExtruderDialog)
QUICK_FEATURE_DEFAULT(onSupportBedBottomUseDefaultExtruder, "Supports",
                      "Do you want to replace existing support bed bottom extruder configuration with the default "
                      "extruder ?",
                      supportBedBottomExtruderDialog)
QUICK_FEATURE_DEFAULT(onSupportObjUseDefaultExtruder, "Supports",
                      "Do you want to replace existing support obj pillars extruder configuration with the default "
                      "extruder ?",
                      supportObjPillarsExtruderDialog)
QUICK_FEATURE_DEFAULT(onSupportObjTopUseDefaultExtruder, "Supports",
                      "Do you want to replace existing support obj top extruder configuration with the default "
                      "extruder ?",
                      supportObjTopExtruderDialog)
QUICK_FEATURE_DEFAULT(onSupportObjBottomUseDefaultExtruder, "Supports",
                      "Do you want to replace existing support obj bottom extruder configuration with the default "
                      "extruder ?",
                      supportObjBottomExtruderDialog)
QUICK_FEATURE_DEFAULT(onRaftThinUseDefaultExtruder, "Raft",
                      "Do you want to replace existing thin extruder configuration with the default extruder ?",
                      raftThinExtruderDialog)
QUICK_FEATURE_DEFAULT(onRaftThickUseDefaultExtruder, "Raft",
                      "Do you want to replace existing thick extruder configuration with the default extruder ?",
                      raftThickExtruderDialog)
QUICK_FEATURE_DEFAULT(onRaftPerimeterUseDefaultExtruder, "Raft",
                      "Do you want to replace existing perimeter extruder configuration with the default extruder ?",
                      raftPerimeterExtruderDialog)
#undef QUICK_FEATURE_DEFAULT

void QuickSliceDialog::onRaftUseDefaultExtruder(bool showWarning)
{
    // The three raft extruders share one question here, while the slots generated above handle
    // them one by one.
    const QuickSliceMeshEntry& e = globalEntry;
    useDefaultExtruderIn(showWarning, tr("Raft"),
                         tr("Do you want to replace existing extruder configurations with the default extruder ?"),
                         {e.raftThinExtruderDialog, e.raftThickExtruderDialog, e.raftPerimeterExtruderDialog});
    setModified(true);
}

namespace {

// What a feature's extruder keeps when it takes the default extruder: a tool of its own
// (another than the default's), with its tool-change codes and its temperatures.
struct OwnTool {
    // False means there is nothing to give back, and the texts below are then empty and not used.
    bool own = false;
    QString tool, change, post, temperature, standby;
};

// Decides by the tool text, without surrounding blanks. With "T0" as default, " T0 " and an empty
// text do not count as a tool of its own, while "T1" does. Has to run before the default is copied
// in, since that overwrites the texts it saves.
OwnTool ownToolOf(ExtruderDialog* target, const QString& defaultTool) {
    OwnTool kept;
    if (target == nullptr) return kept;
    const QString tool = target->toolText().trimmed();
    if (tool.isEmpty() || tool == defaultTool.trimmed()) return kept;
    const Ui_extruderConfiguration* f = target->form();
    // The texts are taken as shown in the form, so they can be put back unchanged, even one that
    // is not a number.
    kept = {true,
            f->tool->text(),
            f->toolChange->toPlainText(),
            f->postToolChange->toPlainText(),
            f->temperature->text(),
            f->standbyTemperature->text()};
    return kept;
}

// Undoes the default's copy for the saved texts alone; speeds, retraction and filament stay those
// of the default extruder. Does nothing for a null dialog or one without a tool of its own.
void giveBack(ExtruderDialog* target, const OwnTool& kept) {
    if (target == nullptr || !kept.own) return;
    Ui_extruderConfiguration* f = target->form();
    f->tool->setText(kept.tool);
    f->toolChange->setPlainText(kept.change);
    f->postToolChange->setPlainText(kept.post);
    f->temperature->setText(kept.temperature);
    f->standbyTemperature->setText(kept.standby);
}

}  // namespace

void QuickSliceDialog::onUseDefaultExtruder()
{
    QuickSliceMeshEntry& e = globalEntry;
    if (QMessageBox::question(window, tr("Quick Slice"),
                              tr("Do you want to replace ALL existing extruders configurations with the default "
                                 "extruder ?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // the tool texts first: the features take them from the default extruder
    Ui_extruderConfiguration* d = e.defaultExtruderDialog->form();
    // Only the tool texts are brought over to the default extruder's dialog here; its other fields
    // are not touched by this slot.
    copyField(e.ui->gCodeTool, d->tool);
    copyField(e.ui->gCodeToolChange, d->toolChange);
    copyField(e.ui->gCodePostToolChange, d->postToolChange);
    // every feature from the default extruder, but a feature put on a tool of its own keeps
    // that tool, as the inset rows do
    const QString defaultTool = e.ui->gCodeTool->text();
    // The order matters: save, overwrite, restore. A support on "T1" at 230 degrees takes the
    // default's speeds and retraction but still shows "T1" and 230 afterwards. A null target
    // passes through all three calls without effect.
    const auto useDefault = [&](ExtruderDialog* target) {
        const OwnTool kept = ownToolOf(target, defaultTool);
        setExtruderDialogFromDefaultExtruder(target);
        giveBack(target, kept);
    };
    for (ExtruderDialog* target :
         {e.supportBedTopExtruderDialog, e.supportBedBottomExtruderDialog, e.supportBedPillarsExtruderDialog,
          e.supportObjTopExtruderDialog, e.supportObjBottomExtruderDialog, e.supportObjPillarsExtruderDialog,
          e.raftThinExtruderDialog, e.raftThickExtruderDialog, e.raftPerimeterExtruderDialog})
        useDefault(target);
    for (ExtruderDialog* row : e.insetExtruderDialogs) {
        // Rows can lack a dialog, since the list is filled up with null when the table grows past
        // it. The width is read directly from the dialog, so the null test has to come first.
        if (row == nullptr) continue;
        const QString width = row->extrusionWidthText();  // the row's own width stays
        useDefault(row);
        // The copy has just put the nozzle size into the width field. A row set to 0.6 with a 0.4
        // nozzle would otherwise fall to 0.4 and no longer match its table cell. Reading the model
        // again afterwards stores the restored width and tool texts.
        row->setExtrusionWidthText(width);
        row->setModelFromGUI();
    }
    // Any of the three advanced infill dialogs may not exist yet and is then passed over.
    for (AdvancedInfillDialog* advanced : {e.advancedInfillDialog, e.advancedTopDialog, e.advancedBottomDialog}) {
        if (advanced == nullptr)
            continue;
        // an entry not built takes it through the spare form, into its record
        for (int i = 0; i < advanced->entryCount(); ++i) {
            // A null result means that this entry has no dialog of its own; its settings are held
            // as a record only.
            if (ExtruderDialog* built = advanced->builtExtruderDialog(i)) {
                useDefault(built);
                continue;
            }
            ExtruderDialog* shown = advanced->shownForms(i).extruder;
            useDefault(shown);
            // Stored under its index before the loop goes on, because the spare form is used again
            // for the next entry that is not built.
            advanced->setEntryExtruder(i, shown->getModel());
        }
    }
    setModified(true);
}

// ---- the inset widths table ---------------------------------------------------------------

void QuickSliceDialog::onInsetsUseDefaultExtruder(bool showWarning)
{
    QTableWidget* table = globalEntry.ui->InsetsExtrusionWidths;
    // The current row is -1 when no cell is current, and there is nothing to replace then.
    const int row = table->currentRow();
    if (row < 0)
        return;
    // The question is evaluated only if showWarning is set; without it the row is replaced at
    // once.
    if (!showWarning ||
        QMessageBox::question(window, tr("Insets"),
                              tr("Do you want to replace existing selected inset extruder configuration with the "
                                 "default extruder ?"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        useDefaultExtruderInRow(row);
    setModified(true);
}

void QuickSliceDialog::onInsetsUseDefaultExtruderAll(bool showWarning)
{
    if (!showWarning ||
        QMessageBox::question(window, tr("Insets"),
                              tr("Do you want to replace existing ALL insets extruders configurations with the "
                                 "default extruder ?"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        // Runs over the dialogs and not over the table's rows, so the number of dialogs decides
        // which rows are reset.
        for (size_t row = 0; row < globalEntry.insetExtruderDialogs.size(); ++row)
            useDefaultExtruderInRow(int(row));
    }
    setModified(true);
}

// Unlike the feature slots, this copies the default extruder's dialog and does not read the quick
// form. The row's table cells are then set to match: the default's width and an overlap of 0. A
// row without a dialog still gets its cells.
void QuickSliceDialog::useDefaultExtruderInRow(int row)
{
    QTableWidget* table = globalEntry.ui->InsetsExtrusionWidths;
    ExtruderDialog* source = globalEntry.defaultExtruderDialog;
    if (size_t(row) < globalEntry.insetExtruderDialogs.size() && globalEntry.insetExtruderDialogs[size_t(row)] != nullptr)
        copyExtruderDialog(source, globalEntry.insetExtruderDialogs[size_t(row)]);
    // the dialog's stored width: its form may hold a text it has not taken
    const QString width = g6(source->getModel().lineWidth);
    for (int column = 0; column < 2; ++column) {
        QTableWidgetItem* cell = table->item(row, column);
        // A table cell has no item until one is set, so a missing one is made before its text is
        // written.
        if (cell == nullptr) {
            cell = new QTableWidgetItem;
            table->setItem(row, column, cell);
        }
        // Column 0 is the width and column 1 the overlap. A changed text makes the table emit
        // cellChanged, just as an edit by hand does.
        cell->setText(column == 0 ? width : QStringLiteral("0"));
    }
}

void QuickSliceDialog::showInsetsExtruderConfiguration()
{
    QTableWidget* table = globalEntry.ui->InsetsExtrusionWidths;
    // A negative result means that there is no row to configure, and nothing is opened.
    const int row = slicersubwindows::insetRowToConfigure(table, window);
    if (row < 0)
        return;
    // The table may have more rows than there are dialogs, so the index is checked before use.
    if (size_t(row) >= globalEntry.insetExtruderDialogs.size()) return;
    ExtruderDialog* dialog = globalEntry.insetExtruderDialogs[size_t(row)];
    QTableWidgetItem* width = table->item(row, 0);
    if (dialog == nullptr || width == nullptr)
        return;
    // The table is the reference for the width: the dialog opens with the cell's text, whatever
    // its own field held before.
    dialog->form()->ExtrusionWidth->setText(width->text());
    // Set again at each opening, because the item in the cell may have been replaced since the
    // last time.
    dialog->widthCell = width;
    // shown again, the dialog still writes its width once per OK
    connect(dialog, SIGNAL(accepted()), dialog, SLOT(updateExtrusionWidth()), Qt::UniqueConnection);
    // The dialog is not modal. If it is already open behind another window, the next two calls
    // bring it to the front and give it the focus.
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// Checks the changed cell first and only then passes the row's width on to its extruder dialog, so
// a refused text does not get into the dialog's model.
void QuickSliceDialog::InsetsExtrusionWidthsCellChanged(int row, int column)
{
    QTableWidget* table = globalEntry.ui->InsetsExtrusionWidths;
    std::vector<ExtruderDialog*>& dialogs = globalEntry.insetExtruderDialogs;
    if (QTableWidgetItem* cell = table->item(row, column)) {
        // a nan or inf would reach the row's extruder and the slice's inset widths
        QString previous;
        // The cast gives null if the table has another delegate; the fallbacks below then supply
        // the text.
        if (const auto* editor = dynamic_cast<const InsetCellDelegate*>(table->itemDelegate()))
            previous = editor->before(row, column);
        // Second choice for the text to give back. With a stored width of 0.45 and no remembered
        // text, the cell returns to "0.45". The overlap column has no such stored value here and
        // goes on to "0".
        if (previous.isEmpty() && column == 0 && row >= 0 && size_t(row) < dialogs.size()
            && dialogs[size_t(row)] != nullptr)
            previous = g6(dialogs[size_t(row)]->getModel().lineWidth);
        if (previous.isEmpty())
            previous = QStringLiteral("0");
        const QString field = column == 0 ? tr("Width") : tr("Overlap");
        // True means the text was refused. Stopping here keeps the row's extruder at its last
        // accepted width.
        if (dialogfieldchecks::refuseNonFiniteCell(
                cell, previous, tr("QuickSliceDialog Insets"),
                tr("The %1 of inset %2 must be a number, please correct the highlighted cell.").arg(field).arg(row)))
            return;
    }
    // The row may have no dialog, either because the list is shorter than the table or because its
    // place holds null.
    if (row < 0 || size_t(row) >= dialogs.size() || dialogs[size_t(row)] == nullptr)
        return;
    // The width is read from column 0 even if the overlap was the cell that changed, so the dialog
    // gets a width in both cases.
    const QTableWidgetItem* width = table->item(row, 0);
    if (width == nullptr)
        return;
    // The text goes into the form first and the model is read from the form after it; without the
    // second call the stored width would stay the old one.
    dialogs[size_t(row)]->setExtrusionWidthText(width->text());
    dialogs[size_t(row)]->setModelFromGUI();
    onQuickSliceEditUpdateLayersInAmount();
}

// Inserts below the current row. With no current row, which is -1, the new one becomes row 0. With
// 3 rows and row 1 current, last is 2 and added is 2: the old row 2 moves to 3 and the new one
// takes its place.
void QuickSliceDialog::insertInsetRow()
{
    QTableWidget* table = globalEntry.ui->InsetsExtrusionWidths;
    std::vector<ExtruderDialog*>& dialogs = globalEntry.insetExtruderDialogs;
    const int current = table->currentRow();
    const int last = table->rowCount() - 1;
    const int added = current + 1;
    {
        // Cells and dialogs are out of step until the insertion is complete, and a change handler
        // would write a width into the wrong row's extruder.
        const QSignalBlocker block(table);
        table->setRowCount(last + 2);
        table->setColumnCount(2);
        // Kept at one place per table row. Rows that had no dialog get null, which the loop and
        // the other methods test for.
        dialogs.resize(size_t(last + 2), nullptr);
        // Goes from the bottom up, so each row moves into one that is already free. From the top
        // down, the first move would overwrite the row below it.
        for (int r = last; r >= added; --r) {
            moveRow(table, r, r + 1);
            dialogs[size_t(r + 1)] = dialogs[size_t(r)];
            if (dialogs[size_t(r + 1)] != nullptr)
                dialogs[size_t(r + 1)]->row = r + 1;  // the title keeps its index
        }
        auto* width = new QTableWidgetItem(g6(globalEntry.defaultExtruderDialog->getModel().lineWidth));
        table->setItem(added, 0, width);
        table->setItem(added, 1, new QTableWidgetItem(QStringLiteral("0")));
        auto* dialog = new ExtruderDialog(viewer);
        dialog->setWindowTitle(insetTitle(added));
        // the row prints as the profile's default extruder does, its filament and its tool,
        // not with the form's own values; its own form is still made when first opened
        ExtruderDialog* source = globalEntry.defaultExtruderDialog;
        // The default extruder's dialog is brought up to date from the quick form first, so the
        // new row takes the values shown there now and not those of an earlier copy.
        setExtruderDialogFromDefaultExtruder(source);
        source->setModelFromGUI();
        dialog->setModel(source->getModel());
        // Model to form, then the width, then form to model: setting the width before the form was
        // filled would lose it again.
        dialog->setGUIFromModel();
        // The row's width is the text of its cell, so table and dialog start out equal even if the
        // refreshed default extruder has another width.
        dialog->setExtrusionWidthText(width->text());
        dialog->setModelFromGUI();
        connect(dialog, SIGNAL(accepted()), dialog, SLOT(updateExtrusionWidth()), Qt::UniqueConnection);
        // The links let the dialog find its table cell, its row and the form it belongs to.
        dialog->widthCell = width;
        dialog->row = added;
        dialog->quickSliceForm = globalEntry.ui;
        dialogs[size_t(added)] = dialog;
        // The new row becomes the current one, so a further insertion goes below it.
        table->setCurrentItem(width);
    }
}

// Returns false and changes nothing if no row is current. Otherwise the row's cells and its dialog
// are deleted, and the rows below move up by one. With 4 rows and row 1 current, rows 2 and 3
// become 1 and 2.
bool QuickSliceDialog::deleteInsetRow()
{
    QTableWidget* table = globalEntry.ui->InsetsExtrusionWidths;
    std::vector<ExtruderDialog*>& dialogs = globalEntry.insetExtruderDialogs;
    const int current = table->currentRow();
    if (current < 0)
        return false;
    const int count = table->rowCount();
    // Only ever lengthens the list: it gets at least one place per row, so the indexes used below
    // exist. Added places are null, which can be deleted without effect.
    dialogs.resize(size_t(std::max(count, int(dialogs.size()))), nullptr);
    const QSignalBlocker block(table);
    // takeItem passes the ownership to the caller, so the items have to be deleted here.
    for (int column = 0; column < table->columnCount(); ++column)
        delete table->takeItem(current, column);
    // The pointer left in the list is not used again: the next row's dialog overwrites it, or, if
    // this was the last row, the final resize drops it.
    delete dialogs[size_t(current)];
    // Goes from the top down, the reverse of the insertion, because the free row is now above the
    // ones that move.
    for (int r = current + 1; r < count; ++r) {
        moveRow(table, r, r - 1);
        dialogs[size_t(r - 1)] = dialogs[size_t(r)];
        if (ExtruderDialog* moved = dialogs[size_t(r - 1)]) {
            // The title takes the new row number here, whereas an insertion leaves the titles of
            // moved rows alone.
            moved->setWindowTitle(insetTitle(r - 1));
            moved->row = r - 1;
        }
    }
    table->setRowCount(count - 1);
    // After the shift, the last place still holds the same pointer as the one before it. Cutting
    // it off leaves each moved dialog in the list once.
    dialogs.resize(size_t(count - 1));
    return true;
}

void QuickSliceDialog::insetsExtrusionWidthsContextMenu(QPoint pos)
{
    QTableWidget* table = globalEntry.ui->InsetsExtrusionWidths;
    QMenu menu(this);
    QAction* insert = menu.addAction(tr("Insert"));
    QAction* remove = menu.addAction(tr("Delete"));
    // The position arrives in the table's coordinates, while the menu needs screen coordinates. A
    // menu closed without a choice gives null, and nothing is changed then.
    QAction* chosen = menu.exec(table->mapToGlobal(pos));
    if (chosen == nullptr)
        return;
    // A deletion without a current row returns early, so a menu call that did nothing does not
    // mark the set as modified.
    if (chosen == insert)
        insertInsetRow();
    else if (chosen == remove && !deleteInsetRow())
        return;
    setModified(true);
    // Called here because the table's signals were blocked during the change, so the cell handler,
    // which makes the same call, did not run.
    onQuickSliceEditUpdateLayersInAmount();
}
