// The detailed slicer's default extruder copied over feature, inset, range and profile
// extruders, and the small slots that keep the fan, merge, vase and shell fields consistent.
#include "dialogs/SliceDialog.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTableWidget>

#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/FanFields.h"
#include "dialogs/FormCopy.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/SliceMeshEntry.h"
#include "geometry/Log.h"
#include "ui_extruderConfiguration.h"

namespace {

using E = SliceMeshEntry::Extruder;

// Six significant digits without trailing zeros, the way the form's texts are written: 0.4 gives
// "0.4" and 1.0 / 3 gives "0.333333".
QString g6(double value) { return QString::number(value, 'g', 6); }

// Yes and No, no default button, on the form's window.
bool askYes(QWidget* window, const char* title, const char* question) {
    // Anything but Yes, closing the box included, counts as a refusal. Both texts are keys that
    // tr() looks up in SliceDialog's context.
    return QMessageBox::question(window, SliceDialog::tr(title), SliceDialog::tr(question),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::NoButton) == QMessageBox::Yes;
}

// Cells (row, 0) and (row, 1) of `table` show `width` and "0"; missing cells are made.
void setInsetCells(QTableWidget* table, int row, const QString& width) {
    // A row outside the table is ignored, so callers may pass an index taken from the dialogs'
    // list.
    if (row < 0 || row >= table->rowCount()) return;
    for (int column = 0; column < 2; ++column) {
        QTableWidgetItem* cell = table->item(row, column);
        // A cell without an item has nowhere to put a text. The new item belongs to the table once
        // setItem has taken it, so it is not deleted here.
        if (cell == nullptr) {
            cell = new QTableWidgetItem;
            table->setItem(row, column, cell);
        }
        // Column 0 holds the extrusion width and column 1 the overlap, the same pair
        // onLayersUseDefaultExtruder writes to the stored records.
        cell->setText(column == 0 ? width : QStringLiteral("0"));
    }
}

// The range's cells that exist only: a stored range's table is not grown.
void setExistingInsetCells(QTableWidget* table, int row, const QString& width) {
    // The table returns null for a row it does not have as well as for an empty cell, so no
    // separate row check is needed.
    if (QTableWidgetItem* cell = table->item(row, 0)) cell->setText(width);
    if (QTableWidgetItem* cell = table->item(row, 1)) cell->setText(QStringLiteral("0"));
}

}  // namespace

// ---- copies into the range being edited -----------------------------------------------------

namespace {
// The default into each target that exists, in order.
void copyDefaultInto(ExtruderDialog* source, std::initializer_list<ExtruderDialog*> targets) {
    // Without a default extruder there is nothing to copy, and the targets keep what they hold.
    if (source == nullptr) return;
    for (ExtruderDialog* target : targets) {
        if (target != nullptr) copyExtruderDialog(source, target);
    }
}
}  // namespace

// Generates a slot that copies the default extruder into the listed dialogs of the range being
// edited. `showWarning` is false when a wider slot calls it that has already asked its own
// question. The targets go through as one list, so the same macro serves a single extruder and a
// group.
#define SLICE_FEATURE_DEFAULT(slot, title, question, ...)               \
    void SliceDialog::slot(bool showWarning) {                          \
        if (form.window == nullptr) return;                             \
        if (!showWarning || askYes(form.window, title, question))       \
            copyDefaultInto(form.defaultExtruderDialog, {__VA_ARGS__}); \
        setModified(true);                                              \
    }

// Shared by all the support slots, so the wording and its translation key stay the same for each
// of them. It is a macro because the literal is passed on as a macro argument, and it is dropped
// again after the last slot.
#define SUPPORT_QUESTION \
    "Do you want to replace existing support extruders configurations with the default extruder ?"

// Covers all six support extruders at once; each of the six slots after it takes one of them. A
// support extruder added later needs an entry here as well as a slot of its own.
SLICE_FEATURE_DEFAULT(onSupportUseDefaultExtruder, "Supports", SUPPORT_QUESTION,
                      form.extruderDialogs[E::SupportBedE], form.extruderDialogs[E::SupportObjE],
                      form.extruderDialogs[E::SupportBedTopE],
                      form.extruderDialogs[E::SupportObjTopE],
                      form.extruderDialogs[E::SupportBedBottomE],
                      form.extruderDialogs[E::SupportObjBottomE])
SLICE_FEATURE_DEFAULT(onSupportBedUseDefaultExtruder, "Supports", SUPPORT_QUESTION,
                      form.extruderDialogs[E::SupportBedE])
SLICE_FEATURE_DEFAULT(onSupportBedTopUseDefaultExtruder, "Supports", SUPPORT_QUESTION,
                      form.extruderDialogs[E::SupportBedTopE])
SLICE_FEATURE_DEFAULT(onSupportBedBottomUseDefaultExtruder, "Supports", SUPPORT_QUESTION,
                      form.extruderDialogs[E::SupportBedBottomE])
SLICE_FEATURE_DEFAULT(onSupportObjUseDefaultExtruder, "Supports", SUPPORT_QUESTION,
                      form.extruderDialogs[E::SupportObjE])
SLICE_FEATURE_DEFAULT(onSupportObjTopUseDefaultExtruder, "Supports", SUPPORT_QUESTION,
                      form.extruderDialogs[E::SupportObjTopE])
SLICE_FEATURE_DEFAULT(onSupportObjBottomUseDefaultExtruder, "Supports", SUPPORT_QUESTION,
                      form.extruderDialogs[E::SupportObjBottomE])
SLICE_FEATURE_DEFAULT(
    onAdhesionUseDefaultExtruder, "Adhesion",
    "Do you want to replace existing adhesion extruders configurations with the default extruder ?",
    form.extruderDialogs[E::BrimE], form.extruderDialogs[E::SkirtE],
    form.extruderDialogs[E::RaftPerimeterE], form.extruderDialogs[E::RaftThinE],
    form.extruderDialogs[E::RaftThickE])
SLICE_FEATURE_DEFAULT(onRaftThinUseDefaultExtruder, "Raft",
                      "Do you want to replace existing thin extruder with the default extruder ?",
                      form.extruderDialogs[E::RaftThinE])
SLICE_FEATURE_DEFAULT(onRaftThickUseDefaultExtruder, "Raft",
                      "Do you want to replace existing thick extruder with the default extruder ?",
                      form.extruderDialogs[E::RaftThickE])
SLICE_FEATURE_DEFAULT(
    onRaftPerimeterUseDefaultExtruder, "Raft",
    "Do you want to replace existing perimeter extruder with the default extruder ?",
    form.extruderDialogs[E::RaftPerimeterE])
SLICE_FEATURE_DEFAULT(onBrimUseDefaultExtruder, "Brim",
                      "Do you want to replace existing brim extruder with the default extruder ?",
                      form.extruderDialogs[E::BrimE])
SLICE_FEATURE_DEFAULT(onSkirtUseDefaultExtruder, "Skirt",
                      "Do you want to replace existing skirt extruder with the default extruder ?",
                      form.extruderDialogs[E::SkirtE])
#undef SUPPORT_QUESTION
#undef SLICE_FEATURE_DEFAULT

// Infill, Top and Bottom: the feature's extruder and every entry of its advanced infill.
#define SLICE_INFILL_DEFAULT(slot, title, question, extruder, advanced)                    \
    void SliceDialog::slot(bool showWarning) {                                             \
        if (form.window == nullptr) return;                                                \
        if (!showWarning || askYes(form.window, title, question)) {                        \
            copyDefaultInto(form.defaultExtruderDialog, {form.extruderDialogs[extruder]}); \
            if (form.advancedInfillDialogs[advanced] != nullptr)                           \
                form.advancedInfillDialogs[advanced]->useDefaultExtruder(                  \
                    form.defaultExtruderDialog, -1);                                       \
        }                                                                                  \
        setModified(true);                                                                 \
    }

SLICE_INFILL_DEFAULT(
    onInfillUseDefaultExtruder, "Infill",
    "Do you want to replace existing infill extruder configuration with the default extruder ?",
    E::InfillE, 0)
SLICE_INFILL_DEFAULT(
    onTopUseDefaultExtruder, "Top",
    "Do you want to replace existing top extruder configuration with the default extruder ?",
    E::TopE, 1)
SLICE_INFILL_DEFAULT(
    onBottomUseDefaultExtruder, "Bottom",
    "Do you want to replace existing bottom extruder configuration with the default extruder ?",
    E::BottomE, 2)
#undef SLICE_INFILL_DEFAULT

void SliceDialog::onRaftUseDefaultExtruder(bool showWarning) {
    // Needs no copying code of its own: the three raft slots do the work.
    if (form.window == nullptr) return;
    if (!showWarning ||
        askYes(form.window, "Raft",
               "Do you want to replace existing ALL raft extruders with the default extruder ?")) {
        // Called with false because the question above already covers all three; with true the
        // user would be asked again for each part.
        onRaftThinUseDefaultExtruder(false);
        onRaftThickUseDefaultExtruder(false);
        onRaftPerimeterUseDefaultExtruder(false);
    }
    setModified(true);
}

// Puts the default extruder into one inset row: the table's cells, the row's dialog and then the
// counts. It neither asks nor marks the form as modified; the slots that call it do that.
void SliceDialog::useDefaultExtruderInInsetRow(int row) {
    ExtruderDialog* source = form.defaultExtruderDialog;
    if (source == nullptr) return;
    // the width its last OK stored: the open form may hold a text that OK refused
    const QString width = g6(source->getModel().lineWidth);
    // The braces below limit the blocker's life: the table sends its signals again as soon as the
    // cells are written, before the dialog copy starts.
    QTableWidget* table = form.ui.InsetsExtrusionWidths;
    {
        // the cell-changed slot would read the whole model back from the form
        const QSignalBlocker block(table);
        setInsetCells(table, row, width);
    }
    // The table and the list of dialogs can differ in length, so the row is tested against the
    // list on its own, and a row without a dialog still gets its cells.
    if (row >= 0 && size_t(row) < form.insetExtruderDialogs.size() &&
        form.insetExtruderDialogs[size_t(row)] != nullptr) {
        // the stored model, shown: the row's dialog then holds its cell's width
        copyExtruderDialog(source, form.insetExtruderDialogs[size_t(row)]);
    }
    updateInsetCounts();
}

void SliceDialog::onInsetsUseDefaultExtruder(bool showWarning) {
    if (form.window == nullptr) return;
    // The table reports -1 when no row is current. The slot then ends before asking, as there is
    // no inset the question could be about.
    const int row = form.ui.InsetsExtrusionWidths->currentRow();
    if (row < 0) return;
    if (!showWarning || askYes(form.window, "Insets",
                               "Do you want to replace existing selected inset extruder "
                               "configuration with the default extruder ?"))
        useDefaultExtruderInInsetRow(row);
    setModified(true);
}

void SliceDialog::onInsetsUseDefaultExtruderAll(bool showWarning) {
    if (form.window == nullptr) return;
    if (!showWarning || askYes(form.window, "Insets",
                               "Do you want to replace existing ALL insets extruders "
                               "configurations with the default extruder ?")) {
        // Goes by the dialogs, not the table's rows: an inset without a dialog is not touched.
        for (size_t row = 0; row < form.insetExtruderDialogs.size(); ++row)
            useDefaultExtruderInInsetRow(int(row));
    }
    setModified(true);
}

// Asks once for the whole range and then runs the group slots with their questions switched off.
// The infill, top and bottom slots bring their advanced infills along, and the adhesion slot
// covers brim, skirt and raft.
void SliceDialog::onCurrentRangeUseDefaultExtruder(bool showWarning) {
    if (form.window == nullptr) return;
    if (!showWarning || askYes(form.window, "Current Range",
                               "Do you want to replace all existing extruders configurations of "
                               "this range with the default "
                               "extruder ?")) {
        onInsetsUseDefaultExtruderAll(false);
        onInfillUseDefaultExtruder(false);
        onTopUseDefaultExtruder(false);
        onBottomUseDefaultExtruder(false);
        onSupportUseDefaultExtruder(false);
        onAdhesionUseDefaultExtruder(false);
    }
    setModified(true);
}

// ---- every range ------------------------------------------------------------------------------

void SliceDialog::onLayersUseDefaultExtruder() {
    // Works on the dialogs of the range being edited and then on the models of the stored ranges.
    // Both the form and the default extruder are required up front, so the question is not asked
    // when nothing could be copied.
    if (form.window == nullptr || form.defaultExtruderDialog == nullptr) return;
    if (!askYes(form.window, "All layers",
                "Do you want to replace all existing extruders configurations for all ranges with "
                "the default "
                "extruder ?"))
        return;
    // No `showWarning` here: the question is asked each time, and a refusal returns before
    // anything is changed or marked as modified.
    ExtruderDialog* source = form.defaultExtruderDialog;
    // what its last OK stored, never a text its open form holds
    const ExtruderModel model = source->getModel();
    // The width as text for table cells; the stored records further down take the number itself,
    // without the rounding to six digits.
    const QString width = g6(model.lineWidth);
    // the range being edited
    for (size_t i = 0; i < form.insetExtruderDialogs.size(); ++i)
        useDefaultExtruderInInsetRow(int(i));
    // Goes over the whole array instead of naming features, so an extruder added to it is covered
    // without a change here.
    for (ExtruderDialog* target : form.extruderDialogs) {
        if (target != nullptr) copyExtruderDialog(source, target);
    }
    // Passes -1 as the feature slots do, so that every entry of the advanced infill takes the
    // default.
    for (AdvancedInfillDialog* advanced : form.advancedInfillDialogs) {
        if (advanced != nullptr) advanced->useDefaultExtruder(source, -1);
    }
    // every stored range: the set's own length, not the layers table's rows, which may differ
    SliceMeshEntry& set = globalEntry;
    // Ends up as the length of the shortest list, because the loop below indexes all of them with
    // the same r. With three inset lists but only two entries in one extruder list, two ranges are
    // updated.
    size_t ranges = set.insetsExtruders.size();
    for (const auto& list : set.extruders) ranges = std::min(ranges, list.size());
    ranges = std::min({ranges, set.advancedInfillModels.size(), set.advancedTopInfillModels.size(),
                       set.advancedBottomInfillModels.size()});
    for (size_t r = 0; r < ranges; ++r) {
        // Forms and inset records do not limit the count above; a range without one of them still
        // has its models updated, and the null pointer skips the missing part.
        Ui_slice* rangeForm = r < set.rangeForms.size() ? set.rangeForms[r] : nullptr;
        std::vector<ExtruderModel>& insets = set.insetsExtruders[r];
        // a stored range keeps its widths in its inset record, which the next load shows
        QList<DAOInsetEWConfData>* widths =
            r < set.insetConfs.size() ? &set.insetConfs[r].widths : nullptr;
        // An inset may have a model but no table row or no width record. Each of the three places
        // is therefore written only where it exists.
        for (size_t j = 0; j < insets.size(); ++j) {
            insets[j].copyMainAndRetraction(model);
            if (rangeForm != nullptr)
                setExistingInsetCells(rangeForm->InsetsExtrusionWidths, int(j), width);
            // The cells and the record get the same width and a zero overlap, so a range shows the
            // same values whichever of the two is read.
            if (widths != nullptr && int(j) < widths->size()) {
                (*widths)[int(j)].extrusionWidth = model.lineWidth;
                (*widths)[int(j)].extrusionOverlap = 0.0;
            }
        }
        // `list[r]` is within bounds because `ranges` was cut to the shortest of these lists.
        for (auto& list : set.extruders) list[r].copyMainAndRetraction(model);
        set.advancedInfillModels[r].setAllExtruders(model);
        set.advancedTopInfillModels[r].setAllExtruders(model);
        set.advancedBottomInfillModels[r].setAllExtruders(model);
    }
    setModified(true);
}

// ---- fan, merge, vase and shell fields --------------------------------------------------------

using fanfields::percentageToSpeed;
using fanfields::speedToPercentage;

// The speed leads and the percentage is computed from it; the next slot goes the other way. Which
// field the user edited decides which slot has to run, or the entered value would be the one
// overwritten.
void SliceDialog::onFanSpeedChange() {
    if (form.window != nullptr) speedToPercentage(form.ui.FanSpeed, form.ui.FanPercentage);
}

void SliceDialog::onFanPercentageChange() {
    if (form.window != nullptr) percentageToSpeed(form.ui.FanPercentage, form.ui.FanSpeed);
}

// The same pair of conversions for the cooling maximum, on its own two fields.
void SliceDialog::onFanCoolingSpeedChange() {
    if (form.window != nullptr)
        speedToPercentage(form.ui.CoolingMaximumSpeed, form.ui.CoolingMaximumSpeedPercentage);
}

void SliceDialog::onFanCoolingPercentageChange() {
    if (form.window != nullptr)
        percentageToSpeed(form.ui.CoolingMaximumSpeedPercentage, form.ui.CoolingMaximumSpeed);
}

// With merging on, the bottom surfaces have no settings of their own, so their fields are greyed
// out. Their contents are kept and are there again when merging is switched off.
void SliceDialog::onSliceMergeTopAndBottomSurfaces(int state) {
    if (form.window == nullptr) return;
    Ui_slice& u = form.ui;
    // `state` is the check box's Qt::CheckState as a number; 0 is Unchecked, so a partially
    // checked box also disables the bottom fields.
    const bool enabled = state == 0;
    // The list's type is spelled out because the widgets are of different classes and no common
    // element type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{
             u.label_15, u.BottomInfillType, u.label_37, u.BottomDensity, u.label_56,
             u.bottomInfillConfiguration, u.bottomExtruderConfiguration, u.BottomInfillOverlap,
             u.SetAdvancedBottomInfill, u.UseAdvancedBottomInfill})
        w->setEnabled(enabled);
    setModified(true);
}

// Sets the fields vase mode depends on. Switching it off writes fixed values, 100 for top and 15
// for infill, and switches merging on; what the user had before is not remembered, and the
// advanced top infill stays unchecked.
void SliceDialog::onSliceVaseMode(int state) {
    if (form.window == nullptr) return;
    Ui_slice& u = form.ui;
    // the merge box's change runs the merge slot, which sets the bottom rows
    if (state != 0) {
        // The box signals only a real change, so if it is already unchecked the merge slot does
        // not run and the bottom fields stay as they are.
        u.MergeTopAndBottomSurfaces->setCheckState(Qt::Unchecked);
        u.TopDensity->setText(QStringLiteral("0"));
        u.UseAdvancedTopInfill->setCheckState(Qt::Unchecked);
        u.InfillDensity->setText(QStringLiteral("0"));
    } else {
        u.TopDensity->setText(QStringLiteral("100"));
        u.MergeTopAndBottomSurfaces->setCheckState(Qt::Checked);
        u.InfillDensity->setText(QStringLiteral("15"));
        // the summaries mirror their infill dialogs, whose pages are sliced: the densities
        // go there, and the summaries show them back (0 % has no spacing: it stays a text)
        const std::pair<size_t, double> densities[] = {{SliceMeshEntry::InfillI, 15.0}, {SliceMeshEntry::TopI, 100.0}};
        // An infill dialog that does not exist is skipped; its summary keeps the text written
        // above.
        for (const auto& [k, percent] : densities) {
            if (form.infillDialogs[k] != nullptr)
                form.infillDialogs[k]->setShownDensity(percent);
        }
    }
    setModified(true);
}

namespace {
// Whole layers covering `thickness`, rounded up; a quotient a rounding error puts just above
// a whole number (1.1 / 0.1) counts as that number.
double layersFor(double thickness, double height) { return std::ceil(thickness / height - 1e-9); }
}  // namespace

// Turns the shell thicknesses into layer counts for the current layer height, then lets the
// millimetre slot and the fan slot bring their fields into line.
void SliceDialog::onSliceEditUpdateLayersInAmount() {
    if (form.window == nullptr) return;
    Ui_slice& u = form.ui;
    // An unreadable text reads as 0, so it ends in the same early return as a height of 0. The
    // test is written as `!(h > 0.0)` so that a NaN is caught too.
    const double h = u.layerHeight->text().toDouble();
    // without a layer height the counts would be infinite and the thicknesses not numbers
    if (!(h > 0.0)) {
        SLOG_WARNING(Window) << "onSliceEditUpdateLayersInAmount"
                             << " : layer height not above 0, shells left as they are";
        // Leaves before any field is written, so the counts, the thicknesses and the fan
        // percentage all keep their texts.
        return;
    }
    // Rounded up, so the shell is at least as thick as asked: 1.2 at a layer height of 0.25 is 4.8
    // layers and gives 5, while 0.8 at 0.2 gives 4.
    u.TopLayers->setText(g6(layersFor(u.ZTopShell->text().toDouble(), h)));
    u.BottomLayers->setText(g6(layersFor(u.ZBottomShell->text().toDouble(), h)));
    // Has to follow both counts, so that it finds the new numbers in their fields and not those of
    // the previous layer height.
    onSliceEditUpdateLayersInMM();
    onFanSpeedChange();
}
