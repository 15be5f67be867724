/*
 * Turns the widgets and dialogs of a quick slicing form into one layer range of a detailed
 * configuration, filling both the range's own form and the models stored beside it.
 * SetSliceRangeFromQuickSliceEntry drives the work: it checks that the range exists, then goes
 * through insets, infill, shells, bed and fan, supports, cooling, G-code, scheduling and travel.
 * Widget values go across with copyField, while extruder and infill models are built from the
 * quick form or taken from the quick entry's dialogs. The first-layer values are written last into
 * a model, because they replace ordinary values set before them. The helpers keep no state of
 * their own, so the result depends on the two entries passed in and on the firstLayer flag.
 */
#include "dialogs/SliceRangeFromQuickSlice.h"

#include <algorithm>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "app/FieldChecks.h"
#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/FanFields.h"
#include "dialogs/FormCopy.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/QuickSliceMeshEntry.h"
#include "dialogs/SectionReaders.h"
#include "dialogs/SliceMeshEntry.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "geometry/Log.h"
#include "slicing/SaturatingCast.h"
#include "slicing/infill/GridLineInfill.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/infill/InfillFactory.h"
#include "slicing/infill/TriangleLineInfill.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

using sectionreaders::decimal;
using sectionreaders::whole;

namespace {

// A speed of the quick form in mm/min: shown in mm/s unless the form's mm/min unit is on.
double perMinute(double speed, const QAbstractButton* mmPerMinute)
{
    // With the mm/min button off, 50 becomes 3000; with it on, 3000 stays 3000. The print speeds
    // and the first-layer speeds have separate unit buttons, so the caller must pass the one that
    // belongs to the field it read.
    return mmPerMinute->isChecked() ? speed : speed * 60.0;
}

// The number in a table cell's text; 0 without a cell or a number.
double cellNumber(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* cell = table->item(row, column);
    return cell != nullptr ? cell->text().toDouble() : 0.0;
}

// Speed of inset row k of n, from the last (outermost, row 0) to the first inset (row n-1).
double insetSpeed(int k, int n, double last, double first)
{
    // This test comes first so that a single inset (n = 1, k = 0) takes the first-inset speed and
    // the division by n - 1 below is not reached with zero.
    if (k == n - 1)
        return first;
    if (k == 0)
        return last;
    // Linear steps between the two ends: with n = 4, last = 30 and first = 60, rows 0 to 3 get 30,
    // 40, 50 and 60. The product is a double before the division, so no step is lost to integer
    // rounding.
    return last + k * (first - last) / (n - 1);
}

// The first-layer speeds of the inset models: the first-layer print speed, or with detailed
// first-layer speeds the interpolation between the first-layer last and first inset speeds.
void applyFirstLayerInsetSpeeds(const Ui_quickSlice& q, std::vector<ExtruderModel>& models)
{
    // The row index is the position in the vector, so the models must already be in table order.
    // An empty vector leaves the loop without work.
    const int n = int(models.size());
    const bool detailed = q.FirstLayerDetailedPrintSpeeds->isChecked();
    for (int k = 0; k < n; ++k) {
        const double speed = detailed ? insetSpeed(k, n, decimal(q.FirstLayerLastInsetPrintSpeed),
                                                   decimal(q.FirstLayerInsetPrintSpeed))
                                      : decimal(q.FirstLayerAllPrintSpeed);
        // Replaces whatever speed the model held, using the first-layer unit button rather than
        // the one for ordinary speeds. Flow and temperature are not touched here.
        models[size_t(k)].writeSpeed = perMinute(speed, q.FSpeedUnitmmmin);
    }
}

// Ties a model to its row in the range's inset table. The width cell must already be in the table,
// since item() returns null for an unset cell, and the call must follow any assignment to the
// whole model, which would overwrite the three links.
void linkInsetModel(ExtruderModel& model, int row, Ui_slice* form)
{
    model.insetNumber = row;
    model.sliceForm = form;
    model.widthCell = form->InsetsExtrusionWidths->item(row, 0);
}

// The range's inset table, record and per-inset models from the quick insets.
void setInsets(QuickSliceMeshEntry* source, SliceMeshEntry* destination, size_t r, bool firstLayer)
{
    // The caller has already checked source, its form and the range, so the pointers are used here
    // without tests.
    const Ui_quickSlice& q = *source->ui;
    Ui_slice* form = destination->rangeForms[r];
    QTableWidget* table = form->InsetsExtrusionWidths;
    DAOInsetConfData record;
    record.count = whole(q.InsetsCount);
    record.cleanupMinimumArea = whole(q.InsetsCleanupMinimumArea);
    record.cleanupMinimumLength = whole(q.InsetsCleanupMinimumLength);
    record.debug = 0;
    record.miterLimit = decimal(q.offsetMiterLimit);
    std::vector<ExtruderModel> models;

    if (!q.UseAdvancedInsets->isChecked()) {
        record.advancedInset = 0;
        // A negative count gives zero rows, so the table, the width list and the model list all
        // end up empty.
        const int n = std::max(record.count, 0);
        // clearContents deletes the old cells, and models from an earlier conversion may still
        // point at them through widthCell. That is why the range's model list is replaced as a
        // whole at the end of this function.
        table->clearContents();
        table->setRowCount(n);
        const double nozzle = decimal(q.ExtruderNozzleSize);
        for (int k = 0; k < n; ++k) {
            // The cell shows the nozzle text exactly as typed, while the record gets the parsed
            // number. The table takes ownership of the new item.
            table->setItem(k, 0, new QTableWidgetItem(q.ExtruderNozzleSize->text()));
            DAOInsetEWConfData entry;
            entry.order = k;
            entry.extrusionWidth = nozzle;
            entry.extrusionOverlap = 0;
            record.widths.append(entry);
        }
        // A second pass, after the cells exist, because linkInsetModel looks up the cell of its
        // row. Without a feature speed, the models start with the general print speed, or with the
        // general first-layer speed when firstLayer is set.
        for (int k = 0; k < n; ++k) {
            ExtruderModel model;
            SetExtruderModelFromQuickSliceEntry(source, model, nullptr, firstLayer, nullptr);
            linkInsetModel(model, k, form);
            models.push_back(model);
        }
        // Detailed speeds spread the insets between the last-inset speed in row 0 and the
        // first-inset speed in the bottom row. They replace the general speed already in the
        // models.
        if (q.DetailedPrintSpeeds->isChecked()) {
            for (int k = 0; k < n; ++k)
                models[size_t(k)].writeSpeed =
                    perMinute(insetSpeed(k, n, decimal(q.LastInsetSpeed), decimal(q.InsetSpeed)), q.SpeedUnitmmmin);
        }
        // Must follow the detailed speeds above, so that on a first layer its own speeds win even
        // when ordinary detailed speeds are also on.
        if (firstLayer)
            applyFirstLayerInsetSpeeds(q, models);
    } else {
        record.advancedInset = 1;
        const QTableWidget* quickTable = q.InsetsExtrusionWidths;
        // In advanced mode the number of rows comes from the quick table itself, not from the
        // inset count field.
        const int n = quickTable->rowCount();
        table->clearContents();
        // Column 0 holds the extrusion width and column 1 the overlap, the same layout as the
        // quick table read below.
        table->setColumnCount(2);
        table->setRowCount(n);
        for (int k = 0; k < n; ++k) {
            const double width = cellNumber(quickTable, k, 0);
            const double overlap = cellNumber(quickTable, k, 1);
            // The cell text is written with six significant digits, so 0.1234567 shows as
            // 0.123457, while the record below keeps the full value. QString::number writes a
            // decimal point whatever the locale.
            table->setItem(k, 0, new QTableWidgetItem(QString::number(width, 'g', 6)));
            table->setItem(k, 1, new QTableWidgetItem(QString::number(overlap, 'g', 6)));
            DAOInsetEWConfData entry;
            entry.order = k;
            entry.extrusionWidth = width;
            entry.extrusionOverlap = overlap;
            record.widths.append(entry);
            ExtruderModel model;
            // The list of dialogs may be shorter than the table, so the index is checked before
            // use. A row past its end is treated like a row whose dialog is null.
            const ExtruderDialog* own =
                size_t(k) < source->insetExtruderDialogs.size() ? source->insetExtruderDialogs[size_t(k)] : nullptr;
            if (own != nullptr)
                model = own->getModel();
            else  // a row without its own dialog takes the form's extruder page
                SetExtruderModelFromQuickSliceEntry(source, model, nullptr, false, nullptr);
            models.push_back(model);
        }
        if (firstLayer)
            applyFirstLayerInsetSpeeds(q, models);
        // Linking comes last because a model taken from a dialog was assigned whole; this sets its
        // row, form and cell to those of this range.
        for (int k = 0; k < n; ++k)
            linkInsetModel(models[size_t(k)], k, form);
    }
    // The record and the models are built in locals and stored together, so both describe the same
    // rows as the table just filled.
    destination->insetConfs[r] = record;
    destination->insetsExtruders[r] = models;
}

// Whether every per-range member that the conversion writes exists for range r.
bool allocated(SliceMeshEntry* d, size_t r)
{
    // The sizes are checked first: the && chain below stops when a list is too short, so no list
    // is indexed past its end. The dialogs and editors tested there are later written without
    // further null checks.
    bool sized = true;
    d->forEachList([&](const auto& list) { sized = sized && r < list.size(); });
    return sized && d->rangeForms[r] != nullptr && d->skirtDialogs[r] != nullptr && d->brimDialogs[r] != nullptr &&
           d->raftDialogs[r] != nullptr && d->gpxDialogs[r] != nullptr && d->gcodePPDialogs[r] != nullptr &&
           d->startGCodeEditors[r] != nullptr && d->endGCodeEditors[r] != nullptr &&
           d->startLayerGCodeEditors[r] != nullptr && d->endLayerGCodeEditors[r] != nullptr;
}

}  // namespace

bool sliceRangeAllocated(SliceMeshEntry* destination, int32_t rangeIndex)
{
    // The null and sign tests run before the cast and before allocated(), which dereferences the
    // destination. A negative index therefore gives false instead of turning into a huge unsigned
    // one.
    return destination != nullptr && rangeIndex >= 0 && allocated(destination, size_t(rangeIndex));
}

// Overrides three fields of a model that is already filled: speed, flow and temperature. It does
// nothing for an ordinary layer, so callers can pass their flag straight through.
void SetFirstLayerExtruderModelFromQuickSliceEntry(QuickSliceMeshEntry* source, ExtruderModel& model,
                                                   bool firstLayer, const QLineEdit* firstLayerFeatureSpeed)
{
    if (!firstLayer || source == nullptr || source->ui == nullptr)
        return;
    const Ui_quickSlice& q = *source->ui;
    // The feature's own field counts only when it is given and detailed first-layer speeds are on;
    // otherwise the speed for the whole first layer is used.
    const QLineEdit* speed = firstLayerFeatureSpeed != nullptr && q.FirstLayerDetailedPrintSpeeds->isChecked()
                                 ? firstLayerFeatureSpeed
                                 : q.FirstLayerAllPrintSpeed;
    model.writeSpeed = perMinute(decimal(speed), q.FSpeedUnitmmmin);
    model.flow = decimal(q.FirstLayerExtruderFlow);
    model.temperature = decimal(q.FirstLayerExtruderTemperature);
}

// Reads the numbers as entered, converts the speeds together near the end, then lets the
// first-layer override run. Fields it does not assign, such as the inset links, keep their values,
// so it can be applied to a model already in use.
void SetExtruderModelFromQuickSliceEntry(QuickSliceMeshEntry* source, ExtruderModel& model,
                                         const QLineEdit* featureSpeed, bool firstLayer,
                                         const QLineEdit* firstLayerFeatureSpeed)
{
    if (source == nullptr || source->ui == nullptr)
        return;
    const Ui_quickSlice& q = *source->ui;
    model.nozzleSize = decimal(q.ExtruderNozzleSize);
    // The quick form gives no separate line width here, so lines are as wide as the nozzle.
    model.lineWidth = model.nozzleSize;
    model.filamentDiameter = decimal(q.FilamentDiameter);
    model.flow = decimal(q.FilamentExtruderFlow);
    model.filamentDensity = decimal(q.FilamentDensity);
    model.filamentCost = decimal(q.FilamentCost);
    // A reference, not a copy: the writes below, including the later unit conversion, land in the
    // model itself.
    RetractionModel& retraction = model.retraction;
    retraction.enabled = q.RetractionEnabled->isChecked() ? 1 : 0;
    retraction.retractionDistance = decimal(q.RetractionDistance);
    retraction.retractionRestartDistance = decimal(q.RetractionRestartDistance);
    retraction.liftZ = decimal(q.RetractionLiftZ);
    retraction.minimumTravelDistance = decimal(q.RetractionMinimumTravelDistance);
    retraction.minimumExtrusionDistance = decimal(q.RetractionMinimumExtrusionDistance);
    retraction.toolchangeDistance = decimal(q.RetractionToolChangeDistance);
    retraction.toolchangeRestartDistance = decimal(q.RetractionToolChangeRestartDistance);
    retraction.retractionSpeed = saturatingCast<int>(decimal(q.RetractionSpeed));
    retraction.retractionRestartSpeed = saturatingCast<int>(decimal(q.RetractionRestartSpeed));
    retraction.enableRetractionRestartSpeed = q.UseRetractionRestartSpeed->isChecked() ? 1 : 0;
    // Still in the form's unit at this point; the scaling further down brings it to mm/min along
    // with the other speeds.
    model.writeSpeed = decimal(featureSpeed != nullptr && q.DetailedPrintSpeeds->isChecked() ? featureSpeed
                                                                                             : q.AllPrintSpeed);
    model.moveSpeed = decimal(q.XYMoveSpeed);
    model.zMoveSpeed = decimal(q.ZMoveSpeed);
    model.avoidCrossingPerimetersMoveSpeed = decimal(q.XYAvoidCrossingPerimetersSpeed);
    // Overspeed is off, and its distance and speed get fixed values that do not pass through the
    // unit conversion below.
    model.enableOverspeed = 0;
    model.overspeedDistance = 20.0;
    model.overspeed = 4500.0;
    const auto flag = [](const QCheckBox* box) { return box->isChecked() ? 1 : 0; };
    model.hasPrintAcceleration = flag(q.hasPrintAcceleration);
    model.hasRetractAcceleration = flag(q.hasRetractAcceleration);
    model.hasTravelAcceleration = flag(q.hasTravelAcceleration);
    model.hasXJerk = flag(q.hasXJerk);
    model.hasYJerk = flag(q.hasYJerk);
    model.hasZJerk = flag(q.hasZJerk);
    model.hasEJerk = flag(q.hasEJerk);
    model.hasJunctionDeviation = flag(q.hasJunctionDeviation);
    model.printAcceleration = decimal(q.printAcceleration);
    model.retractAcceleration = decimal(q.retractAcceleration);
    model.travelAcceleration = decimal(q.travelAcceleration);
    model.XJerk = decimal(q.XJerk);
    model.YJerk = decimal(q.YJerk);
    model.ZJerk = decimal(q.ZJerk);
    model.EJerk = decimal(q.EJerk);
    model.JunctionDeviation = decimal(q.JunctionDeviation);
    model.temperature = decimal(q.ExtruderTemperature);
    model.standbyTemperature = decimal(q.StandbyTemperature);
    model.useStandbyTemperatureOnTC = flag(q.UseStandbyTemperatureTC);
    model.blockUntilStandbyTemperature = flag(q.BlockUntilStandbyTemperature);
    model.tool = q.gCodeTool->text();
    model.toolChange = q.gCodeToolChange->toPlainText();
    model.postToolChange = q.gCodePostToolChange->toPlainText();
    model.offsetX = decimal(q.gCodeOffsetX);
    model.offsetY = decimal(q.gCodeOffsetY);
    model.offsetZ = decimal(q.gCodeOffsetZ);
    model.useFirmwareRetraction = flag(q.UseFirmwareRetraction);
    model.firmwareRetraction = q.FirmwareRetraction->text();
    model.firmwareDeRetraction = q.FirmwareDeRetraction->text();
    // One unit button covers the print, travel and retraction speeds, so they are scaled together:
    // 60 mm/s becomes 3600. Accelerations, jerks and distances are left as entered. This block
    // must run once, after the speeds are read.
    if (!q.SpeedUnitmmmin->isChecked()) {
        model.writeSpeed *= 60.0;
        model.moveSpeed *= 60.0;
        model.zMoveSpeed *= 60.0;
        model.avoidCrossingPerimetersMoveSpeed *= 60.0;
        retraction.retractionSpeed = saturatingCast<int>(retraction.retractionSpeed * 60.0);
        retraction.retractionRestartSpeed = saturatingCast<int>(retraction.retractionRestartSpeed * 60.0);
    }
    // Must stay after the scaling: the first-layer speed is converted with its own unit button,
    // and running it earlier would multiply that speed by 60 a second time whenever the ordinary
    // unit is mm/s.
    SetFirstLayerExtruderModelFromQuickSliceEntry(source, model, firstLayer, firstLayerFeatureSpeed);
}

// Builds a temporary pattern through the factory, sets its overlap and hands it to the model
// together with the kind. Without a source or its form, the model stays unchanged.
void buildInfillFromQuickSlicer(QuickSliceMeshEntry* source, uint32_t kind, double density, double overlap,
                                DAOInfillModel& model)
{
    if (source == nullptr || source->ui == nullptr)
        return;
    if (kind == InfillKindNone) {
        SLOG_DEBUG(Infill) << "buildInfillFromQuickSlicer" << " : no infill ";
        model.SetFromSlicerConfiguration(kind, nullptr);
        return;
    }
    // Rejects unknown kinds before the switch, whose default branch would otherwise build a round
    // zigzag for them.
    if (kind > InfillKindRoundZigZag) {
        SLOG_WARNING(Infill) << "buildInfillFromQuickSlicer" << "Unknown kind of infill";
        model.SetFromSlicerConfiguration(kind, nullptr);
        return;
    }
    // The nozzle size is entered in millimetres, so 0.4 gives a line width of 400.
    const double width = decimal(source->ui->ExtruderNozzleSize) * 1000.0;  // micrometres
    InfillFactory factory;
    // The local pointer owns the pattern and deletes it on return, so the raw pointer passed to
    // the model at the end is valid only during that call.
    std::unique_ptr<InfillBase2D> pattern;
    switch (kind) {
    case InfillKindParallelLine: pattern.reset(factory.generateParallelLine(width, density, 45.0)); break;
    case InfillKindGridLine: pattern.reset(factory.generateGridLine(width, density)); break;
    case InfillKindTriangleLine: pattern.reset(factory.generateTriangleLine(width, density)); break;
    case InfillKindConcentric: pattern.reset(factory.generateConcentric(width, density)); break;
    case InfillKindHex: pattern.reset(factory.generateHex(width, density)); break;
    case InfillKindZigZag: pattern.reset(factory.generateZigZag(width, density, 45.0)); break;
    case InfillKindStrongHex: pattern.reset(factory.generateStrongHex(width, density)); break;
    // With "none" and the unknown kinds gone, the kind left for this branch is the round zigzag.
    default: pattern.reset(factory.generateRoundZigZag(width, density, 45.0)); break;
    }
    const uint32_t wholeOverlap = saturatingCast<uint32_t>(overlap);
    pattern->setOverlap(wholeOverlap);
    // Grid and triangle patterns are made of separate line sets that have their own overlap, so
    // the value is written to each set as well as to the outer pattern. A new pattern built from
    // several sets needs a branch here too.
    if (auto* grid = dynamic_cast<GridLineInfill*>(pattern.get())) {
        grid->horizontalLines().setOverlap(wholeOverlap);
        grid->verticalLines().setOverlap(wholeOverlap);
    } else if (auto* triangles = dynamic_cast<TriangleLineInfill*>(pattern.get())) {
        triangles->horizontalLines().setOverlap(wholeOverlap);
        triangles->verticalLines().setOverlap(wholeOverlap);
        triangles->closingLines().setOverlap(wholeOverlap);
    }
    model.SetFromSlicerConfiguration(kind, pattern.get());
}

// Steps are grouped by the sections of the form. Where the quick entry has no dialog for a
// feature, the range keeps what it had for that dialog, so converting into a used range does not
// reset those parts.
void SetSliceRangeFromQuickSliceEntry(QuickSliceMeshEntry* source, SliceMeshEntry* destination,
                                      std::optional<int32_t> rangeIndex, bool firstLayer)
{
    if (source == nullptr || source->ui == nullptr || destination == nullptr)
        return;
    const int32_t index = rangeIndex.value_or(0);
    // This check must come before the range's form is dereferenced below, and it is what allows
    // the rest of the function to index lists with r.
    if (!sliceRangeAllocated(destination, index)) {
        SLOG_WARNING(Window) << "SetSliceRangeFromQuickSliceEntry" << " : range " << index
                             << " is not allocated. Ignored.";
        return;
    }
    const size_t r = size_t(index);
    const Ui_quickSlice& q = *source->ui;
    Ui_slice& d = *destination->rangeForms[r];
    using E = SliceMeshEntry;
// Copies between widgets that have the same name in both forms; fields whose names differ call
// copyField directly. A renamed widget in either form shows up as a compile error.
#define COPY_SAME(name) copyField(q.name, d.name)

    // insets
    COPY_SAME(InsetsCount);
    COPY_SAME(InsetsCleanupMinimumLength);
    COPY_SAME(InsetsCleanupMinimumArea);
    COPY_SAME(offsetMiterLimit);
    copyField(q.XYShellThickness, d.InsetsXYShellThickness);
    setInsets(source, destination, r, firstLayer);

    // infill
    copyField(q.InfillType, d.InfillInfillType);
    COPY_SAME(InfillDensity);
    copyField(q.InfillOverlap, d.InfillInfillOverlap);
    d.InfillDebug->setCheckState(Qt::Unchecked);
    COPY_SAME(VaseMode);
    // The models are indexed by role first and by range second. The two line edits give this
    // feature's ordinary and first-layer speeds, which count only while the matching
    // detailed-speed box is on.
    SetExtruderModelFromQuickSliceEntry(source, destination->extruders[E::InfillE][r], q.InfillSpeed, firstLayer,
                                        q.FirstLayerInfillPrintSpeed);
    // The position in the combo box is used directly as the kind, so the order of its entries must
    // match the numbering of InfillKind. The same holds for the top and bottom infill below.
    buildInfillFromQuickSlicer(source, InfillKind(q.InfillType->currentIndex()), decimal(q.InfillDensity),
                               decimal(q.InfillOverlap), destination->infillModels[E::InfillI][r]);

    // top and bottom
    COPY_SAME(MergeTopAndBottomSurfaces);
    COPY_SAME(TopLayers);
    copyField(q.ZTopShellThickness, d.ZTopShell);
    COPY_SAME(TopInfillType);
    copyField(q.TopInfillDensity, d.TopDensity);
    COPY_SAME(TopInfillOverlap);
    SetExtruderModelFromQuickSliceEntry(source, destination->extruders[E::TopE][r], q.TopSpeed, firstLayer,
                                        q.FirstLayerTopPrintSpeed);
    buildInfillFromQuickSlicer(source, InfillKind(q.TopInfillType->currentIndex()), decimal(q.TopInfillDensity),
                               decimal(q.TopInfillOverlap), destination->infillModels[E::TopI][r]);
    COPY_SAME(BottomLayers);
    copyField(q.ZBottomShellThickness, d.ZBottomShell);
    COPY_SAME(BottomInfillType);
    copyField(q.BottomInfillDensity, d.BottomDensity);
    COPY_SAME(BottomInfillOverlap);
    SetExtruderModelFromQuickSliceEntry(source, destination->extruders[E::BottomE][r], q.BottomSpeed, firstLayer,
                                        q.FirstLayerBottomPrintSpeed);
    buildInfillFromQuickSlicer(source, InfillKind(q.BottomInfillType->currentIndex()),
                               decimal(q.BottomInfillDensity), decimal(q.BottomInfillOverlap),
                               destination->infillModels[E::BottomI][r]);

    // bed and fan: a first layer's own, as the quick job prints it
    if (firstLayer) {
        // a negative first-layer value means "as the other layers"
        const auto own = [](const QLineEdit* first, const QLineEdit* regular) {
            double value = 0.0;
            // A first-layer text of -1 selects the regular field, while 0 keeps the first-layer
            // field, so a fan can really be set to 0. Text that is not accepted as a number also
            // stays with the first-layer field.
            return readFiniteNumber(first->text(), value) && value < 0.0 ? regular : first;
        };
        copyField(own(q.FirstLayerPlaterTemperature, q.PlaterTemperature), d.PlaterTemperature);
        copyField(own(q.FirstLayerFanSpeed, q.FanSpeed), d.FanSpeed);
        copyField(q.FirstLayerFanSpeedPercentage, d.FanPercentage);
    } else {
        COPY_SAME(PlaterTemperature);
        COPY_SAME(FanSpeed);
        COPY_SAME(FanPercentage);
    }
    // the percentage shown beside the speed is the speed's own, whichever text the quick form held
    fanfields::speedToPercentage(d.FanSpeed, d.FanPercentage);

    // skirt, brim and raft
    COPY_SAME(Skirt);
    if (source->skirtDialog != nullptr)
        copySkirtDialog(source->skirtDialog, destination->skirtDialogs[r]);
    // Skirt and brim have no speed field of their own, so null is passed and they take the general
    // print speed, or the general first-layer speed.
    SetExtruderModelFromQuickSliceEntry(source, destination->extruders[E::SkirtE][r], nullptr, firstLayer, nullptr);
    COPY_SAME(Brim);
    if (source->brimDialog != nullptr)
        copyBrimDialog(source->brimDialog, destination->brimDialogs[r]);
    SetExtruderModelFromQuickSliceEntry(source, destination->extruders[E::BrimE][r], nullptr, firstLayer, nullptr);
    COPY_SAME(Raft);
    if (source->raftDialog != nullptr)
        copyRaftDialog(source->raftDialog, destination->raftDialogs[r]);
    // These lines and the support fields below fill the visible form; the matching infill and
    // extruder models are taken from the quick entry's dialogs near the end of the function.
    COPY_SAME(RaftThinInfillType);
    COPY_SAME(RaftThinInfillDensity);
    COPY_SAME(RaftThinInfillOverlap);
    COPY_SAME(RaftThickInfillType);
    COPY_SAME(RaftThickInfillDensity);
    COPY_SAME(RaftThickInfillOverlap);

    // supports
    COPY_SAME(SupportGenerateSupports);
    COPY_SAME(overhangsAngle);
    COPY_SAME(SupportGenerateBedSupports);
    COPY_SAME(SupportGenerateObjectSupports);
    COPY_SAME(SupportUserFiltering);
    COPY_SAME(SupportUserGeneration);
    COPY_SAME(SupportMinLayerHeightThreshold);
    COPY_SAME(SupportMaxLayerHeightThreshold);
    COPY_SAME(SupportAirGapLayers);
    COPY_SAME(SupportBedTopThickness);
    COPY_SAME(SupportBedTopOffsetDistance);
    COPY_SAME(SupportBedTopEnlargeSmallSurfaceTo);
    COPY_SAME(SupportBedTopInfillType);
    COPY_SAME(SupportBedTopInfillDensity);
    COPY_SAME(SupportBedBottomThickness);
    COPY_SAME(SupportBedBottomOffsetDistance);
    COPY_SAME(SupportBedBottomEnlargeSmallSurfaceTo);
    COPY_SAME(SupportBedBottomInfillType);
    COPY_SAME(SupportBedBottomInfillDensity);
    COPY_SAME(SupportBedClearance);
    COPY_SAME(SupportBedOffsetDistance);
    COPY_SAME(SupportBedEnlargeSmallSurfaceTo);
    COPY_SAME(SupportBedInfillType);
    COPY_SAME(SupportBedInfillPercentage);
    COPY_SAME(SupportBedConicBase);
    COPY_SAME(SupportBedEnlargeFromLayer);
    COPY_SAME(coneOverhangsAngle);
    COPY_SAME(SupportObjTopAirGap);
    COPY_SAME(SupportObjTopThickness);
    COPY_SAME(SupportObjTopOffsetDistance);
    COPY_SAME(SupportObjTopEnlargeSmallSurfaceTo);
    COPY_SAME(SupportObjTopInfillType);
    COPY_SAME(SupportObjTopInfillDensity);
    COPY_SAME(SupportObjBottomAirGap);
    COPY_SAME(SupportObjBottomThickness);
    COPY_SAME(SupportObjBottomOffsetDistance);
    COPY_SAME(SupportObjBottomEnlargeSmallSurfaceTo);
    COPY_SAME(SupportObjBottomInfillType);
    COPY_SAME(SupportObjBottomInfillDensity);
    COPY_SAME(SupportObjInfillType);
    COPY_SAME(SupportObjClearance);
    COPY_SAME(SupportObjOffsetDistance);
    COPY_SAME(SupportObjEnlargeSmallSurfaceTo);
    COPY_SAME(SupportObjInfillPercentage);
    COPY_SAME(SupportObjConicBase);
    COPY_SAME(SupportObjConicBottomHeight);
    COPY_SAME(SupportObjConeAngle);
    COPY_SAME(SupportDebug);
    COPY_SAME(SupportOffsetInOutDistance);

    // cooling
    COPY_SAME(CoolUnitmms);
    COPY_SAME(CoolUnitmmmin);
    COPY_SAME(CoolingSpeedOverrides);
    // The cooling speeds are copied as entered, without conversion, because the two unit buttons
    // above are copied with them.
    COPY_SAME(CoolingMinimumXYMoveSpeed);
    COPY_SAME(CoolingMinimumPrintSpeed);
    COPY_SAME(CoolingThresholdSpeedLayerTime);
    COPY_SAME(CoolingFanOverrides);
    COPY_SAME(CoolingMaximumSpeed);
    COPY_SAME(CoolingMaximumSpeedPercentage);
    COPY_SAME(CoolingThresholdFanLayerTime);
    COPY_SAME(CoolingFwdSliceSpeedSmoothing);
    COPY_SAME(CoolingFwdMaxSpeedRatio);
    COPY_SAME(CoolingBwdSliceSpeedSmoothing);
    COPY_SAME(CoolingBwdMaxSpeedRatio);

    // G-code
    copyTextEdit(source->startGCodeEditor, destination->startGCodeEditors[r]);
    copyTextEdit(source->endGCodeEditor, destination->endGCodeEditors[r]);
    copyTextEdit(source->startLayerGCodeEditor, destination->startLayerGCodeEditors[r]);
    copyTextEdit(source->endLayerGCodeEditor, destination->endLayerGCodeEditors[r]);
    COPY_SAME(OriginX);
    COPY_SAME(OriginY);
    COPY_SAME(OriginZ);
    COPY_SAME(UseFirmwareRetraction);
    COPY_SAME(FirmwareRetraction);
    COPY_SAME(FirmwareDeRetraction);
    COPY_SAME(gcodeDialect);
    COPY_SAME(ResetExtruderEachLayer);
    COPY_SAME(ResetExtruderEachToolChange);
    COPY_SAME(HasIndividualObjects);
    COPY_SAME(SliceFromBed);
    COPY_SAME(AvoidBurningPrintSurface);
    COPY_SAME(GCodeXYPrecision);
    COPY_SAME(GCodeZPrecision);
    COPY_SAME(GCodeEPrecision);
    COPY_SAME(GCodeVerbose);
    COPY_SAME(UseGPX);
    if (source->gpxDialog != nullptr)
        copyGPXDialog(source->gpxDialog, destination->gpxDialogs[r]);
    if (source->gcodePPDialog != nullptr)
        copyGCodePPDialog(source->gcodePPDialog, destination->gcodePPDialogs[r]);

    // scheduling
    d.SchedulingTravel->clear();
    // The tree was emptied just before, so entries from an earlier conversion cannot remain next
    // to the copied ones.
    copyTreeWidget(q.SchedulingTravel, d.SchedulingTravel);
    COPY_SAME(continuousPrintingMode);
    COPY_SAME(sequentialPrintingMode);
    COPY_SAME(sequentialFilesPrintingMode);
    COPY_SAME(sequentialPrintingHeightClearance);
    COPY_SAME(sequentialPrintingClearance);
    // expandAll acts on the items present at the time, so it has to follow the copy.
    d.SchedulingTravel->expandAll();

    // polygons
    COPY_SAME(polygonCleanDistance);
    COPY_SAME(PerformPolygonsUnion);
    COPY_SAME(KeepOnlyPolygonShells);
    d.DebugPolygons->setCheckState(Qt::Unchecked);

    // travel, in the order of the entries' travel lists
    const std::vector<TravelConfigurationDialog**> travel = source->travelDialogs();
    // The lists are matched by position and the loop stops at the shorter one. The entries are
    // pointers to dialog pointers, so the inner pointer is tested; a dialog that was not made
    // leaves the range's travel model as it was.
    for (size_t t = 0; t < travel.size() && t < destination->tConfs.size(); ++t)
        if (*travel[t] != nullptr)
            destination->tConfs[t][r] = (*travel[t])->getModel();

    // support and raft infill, then extruders, in the quick entry's place order
    const std::vector<QuickSliceMeshEntry::InfillPlace> places = source->infillPlaces();
    // Translates a position in infillPlaces() into a slot of the range: place 0 goes to
    // SupportBedTopI, place 6 to RaftThinI. The order here must follow infillPlaces(), and a new
    // place needs a new entry and a higher bound in the loop.
    const E::Infill infillOfPlace[8] = {E::SupportBedTopI, E::SupportBedBottomI, E::SupportBedPillarsI,
                                        E::SupportObjTopI, E::SupportObjBottomI, E::SupportObjPillarsI,
                                        E::RaftThinI,      E::RaftThickI};
    for (size_t p = 0; p < places.size() && p < 8; ++p)
        if (*places[p].infill != nullptr)
            destination->infillModels[infillOfPlace[p]][r] = (*places[p].infill)->getModel();

    // advanced infill: only where the quick entry made the dialog
    const struct {
        // Each row ties a quick dialog to the list that receives its model and to the check box
        // that switches it in both forms.
        AdvancedInfillDialog* dialog;
        std::vector<AdvancedInfillModel>* models;
        QCheckBox* quickBox;
        QCheckBox* rangeBox;
    } advanced[] = {{source->advancedInfillDialog, &destination->advancedInfillModels, q.UseAdvancedInfill,
                     d.UseAdvancedInfill},
                    {source->advancedTopDialog, &destination->advancedTopInfillModels, q.UseAdvancedTopInfill,
                     d.UseAdvancedTopInfill},
                    {source->advancedBottomDialog, &destination->advancedBottomInfillModels, q.UseAdvancedBottomInfill,
                     d.UseAdvancedBottomInfill}};
    for (const auto& a : advanced) {
        // Skips the model and the check box together, so the range's box is not changed without
        // the model that goes with it.
        if (a.dialog == nullptr)
            continue;
        (*a.models)[r] = a.dialog->getModel();
        copyField(a.quickBox, a.rangeBox);
    }

    const std::vector<ExtruderDialog**> extruders = source->placeExtruders();
    // The same position mapping for the support and raft extruders: place 2 goes to SupportBedE
    // and place 6 to RaftPerimeterE. It must follow the order of placeExtruders().
    const E::Extruder extruderOfPlace[9] = {E::SupportBedTopE, E::SupportBedBottomE, E::SupportBedE,
                                            E::SupportObjTopE, E::SupportObjBottomE, E::SupportObjE,
                                            E::RaftPerimeterE, E::RaftThinE,         E::RaftThickE};
    for (size_t p = 0; p < extruders.size() && p < 9; ++p) {
        if (*extruders[p] == nullptr)
            continue;
        ExtruderModel& model = destination->extruders[extruderOfPlace[p]][r];
        // Replaces the whole model, so the first-layer values have to be written after it.
        model = (*extruders[p])->getModel();
        if (firstLayer) {
            // Gives the same three values as SetFirstLayerExtruderModelFromQuickSliceEntry without
            // a feature speed: supports and raft use the general first-layer speed even while
            // detailed first-layer speeds are on.
            model.writeSpeed = perMinute(decimal(q.FirstLayerAllPrintSpeed), q.FSpeedUnitmmmin);
            model.flow = decimal(q.FirstLayerExtruderFlow);
            model.temperature = decimal(q.FirstLayerExtruderTemperature);
        }
    }
#undef COPY_SAME
}
