// The value checks of one quick configuration set, tab by tab, stopping at the first tab
// that fails and bringing it forward.
#include "dialogs/QuickSliceDialog.h"

#include <initializer_list>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>

#include "app/FieldChecks.h"
#include "app/WindowRaise.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/DialogFieldChecks.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/QuickSliceToolChecks.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "tables/ProfileTables.h"
#include "ui_quickSlice.h"
#include "viewer/OgreViewer.h"

namespace {

using dialogfieldchecks::NumberField;
using dialogfieldchecks::NumberKind;

// Both texts are kept untranslated here and go through tr() when a box is shown. The field tabs,
// the scheduling tab and the adhesion checks share this one, while the next one is used by
// fieldTab for its sign check.
const char* const NumberExpected = "A number is expected, please correct  highlighted fields.";
const char* const GreaterThanZero = "The value must be greater than 0, please correct  highlighted fields.";

// A page of the main tab widget and, for a tab with an inner tab widget, its inner page.
struct TabPage {
    // A page of the form's outer tabWidget, so it must be a direct page of that widget and not a
    // nested one.
    QWidget* page;
    // Stays null when a TabPage is built from one value, as in {f->tab_2}; bringForward then
    // leaves the inner widgets alone. When it is set, innerPage must be one of its pages.
    QTabWidget* inner = nullptr;
    QWidget* innerPage = nullptr;
};

// Handles two levels of tabs. A field that sits one level deeper needs its own setCurrentWidget
// call afterwards, as checkValuesRaftOverlaps does with tabWidget_8.
void bringForward(Ui_quickSlice* f, const TabPage& at)
{
    f->tabWidget->setCurrentWidget(at.page);
    if (at.inner != nullptr)
        at.inner->setCurrentWidget(at.innerPage);
}

// Shorthand for the usual kind of field in the lists below. Counts and whole micrometres are
// written out as a NumberField with NumberKind::Whole instead.
NumberField decimal(QLineEdit* field)
{
    return {field, NumberKind::Decimal};
}

// Marks the fields of `positive` whose number is 0 or less; true when one is.
bool anyNotPositive(std::initializer_list<QLineEdit*> positive)
{
    // The loop does not stop at the first bad field, so each one is selected and asks for the
    // focus in turn. With 0 in the nozzle size and -0.2 in the layer height both are handled, and
    // the focus request made last is the layer height's.
    bool any = false;
    for (QLineEdit* field : positive) {
        // Text that is no number converts to 0 and would count as not positive here, which is why
        // fieldTab calls this after anyBadNumber has found nothing. Writing the test as "> 0,
        // skip" also catches nan, which compares false.
        if (field->text().toDouble() > 0.0)
            continue;
        field->selectAll();
        field->setFocus(Qt::OtherFocusReason);
        any = true;
    }
    return any;
}

// One field tab: every field checked, one box under `title` for the first kind of fault
// (numbers before signs), then the tab brought forward. True on a fault.
bool fieldTab(QWidget* owner, Ui_quickSlice* f, const char* title, std::initializer_list<NumberField> fields,
              const TabPage& at, std::initializer_list<QLineEdit*> positive = {})
{
    // Null means no fault so far. Since the sign check hangs on the else branch, a form with one
    // bad number and one zero gets the NumberExpected box first; the zero is reported on the next
    // attempt, once the number is readable.
    const char* text = nullptr;
    if (dialogfieldchecks::anyBadNumber(fields))
        text = NumberExpected;
    else if (anyNotPositive(positive))
        text = GreaterThanZero;
    if (text == nullptr)
        return false;
    // The box is modal, so this call waits until the user closes it and the tab changes after
    // that. The owner is the parent of the box.
    QMessageBox::critical(owner, QObject::tr(title), QObject::tr(text), QMessageBox::Ok);
    bringForward(f, at);
    return true;
}

}  // namespace

// Generates a check for a tab whose fields need to be readable numbers and nothing more. The
// arguments may use f because they are expanded after the local f is declared. A braced value with
// commas, such as a TabPage with three members, must be wrapped in parentheses, or the
// preprocessor splits it into several arguments. No list of positive fields is passed on, so zero
// and negative numbers pass; tabs that need a sign check are written out by hand.
#define QUICK_FIELD_TAB(slot, title, page, ...)                                            \
    void QuickSliceDialog::slot(QuickSliceMeshEntry* entry, bool& error)                   \
    {                                                                                      \
        error = false;                                                                     \
        if (entry == nullptr || entry->ui == nullptr)                                      \
            return;                                                                        \
        Ui_quickSlice* f = entry->ui;                                                      \
        error = fieldTab(this, f, title, {__VA_ARGS__}, page);                             \
    }

// Gives the problems as a list without showing a box, so the result can be used apart from
// checkValuesRanges. A missing entry or form yields an empty list, the same answer as a form with
// no problem.
QStringList QuickSliceDialog::rangeProblemsOf(QuickSliceMeshEntry* entry)
{
    if (entry == nullptr || entry->ui == nullptr)
        return {};
    return rangeProblems(QString(), rangeFieldsOf(entry));
}

// Builds the list from the current state of the form: which fields are included, and some of the
// limits, depend on other fields and check boxes. The result points at the form's own line edits,
// so it must not outlive entry->ui, and it should be built anew after the form changes.
std::vector<RangeField> QuickSliceDialog::rangeFieldsOf(QuickSliceMeshEntry* entry)
{
    if (entry == nullptr || entry->ui == nullptr)
        return {};
    Ui_quickSlice* f = entry->ui;
    // The first limit serves the extruder, standby and first layer extruder temperatures, the
    // second the two bed temperatures.
    constexpr double kHottest = 300.0, kHottestBed = 150.0;  // °C
    // Names and the degree unit are marked with QT_TR_NOOP, which lets the translation tools
    // collect them while the list keeps the source text. The last flag is set for the four first
    // layer values that may be negative; a new field of that sort needs it too.
    std::vector<RangeField> fields = {
        {f->ExtruderTemperature, QT_TR_NOOP("Extruder Temperature"), 0.0, kHottest, QT_TR_NOOP("°C")},
        {f->PlaterTemperature, QT_TR_NOOP("Bed Temperature"), 0.0, kHottestBed, QT_TR_NOOP("°C")},
        {f->FanSpeed, QT_TR_NOOP("Fan Speed"), 0.0, kFanSpeedStoredTop},
        {f->FanPercentage, QT_TR_NOOP("Fan Percentage"), 0.0, 100.0, "%"},
        // the first layer's own values: the program writes a negative one for "as the other layers"
        {f->FirstLayerExtruderTemperature, QT_TR_NOOP("First Layer Extruder Temperature"), 0.0, kHottest,
         QT_TR_NOOP("°C"), false, true},
        {f->FirstLayerPlaterTemperature, QT_TR_NOOP("First Layer Bed Temperature"), 0.0, kHottestBed,
         QT_TR_NOOP("°C"), false, true},
        {f->FirstLayerFanSpeed, QT_TR_NOOP("First Layer Fan Speed"), 0.0, kFanSpeedStoredTop, "", false, true},
        {f->FirstLayerFanSpeedPercentage, QT_TR_NOOP("First Layer Fan Speed Percentage"), 0.0, 100.0, "%", false,
         true},
        {f->CoolingMaximumSpeed, QT_TR_NOOP("Cooling Maximum Speed"), 0.0, kFanSpeedStoredTop},
        {f->CoolingMaximumSpeedPercentage, QT_TR_NOOP("Cooling Maximum Speed Percentage"), 0.0, 100.0, "%"},
    };
    // a form filled without a profile leaves the standby temperature empty: nothing to check
    if (!f->StandbyTemperature->text().trimmed().isEmpty())
        fields.insert(fields.begin() + 1,
                      {f->StandbyTemperature, QT_TR_NOOP("Standby Temperature"), 0.0, kHottest, QT_TR_NOOP("°C")});
    // the table's rows are the walls when it is on; the count is typed otherwise (one that
    // is no number is the general tab's to name)
    if (double count = 0.0; !f->UseAdvancedInsets->isChecked() && readFiniteNumber(f->InsetsCount->text(), count))
        fields.push_back({f->InsetsCount, QT_TR_NOOP("Insets Count"), 0.0, kMostInsets});
    // no layer thicker than 0.8 of the nozzle lays a line that holds
    double nozzle = 0.0;
    // The layer height limit is derived from the nozzle: a 0.4 mm nozzle gives 0.8 * 0.4 = 0.32 mm
    // for both layer heights. This needs a readable nozzle size above 0, since a nozzle of 0 would
    // put the upper limit at 0 and blame the layer heights for a fault in the nozzle field.
    if (readFiniteNumber(f->ExtruderNozzleSize->text(), nozzle) && nozzle > 0.0) {
        fields.push_back({f->LayerIncrement, QT_TR_NOOP("Layer Height"), 0.0, 0.8 * nozzle, "mm", true});
        fields.push_back({f->FirstLayerIncrement, QT_TR_NOOP("First Layer Height"), 0.0, 0.8 * nozzle, "mm", true});
    } else {
        // Without a usable nozzle size there is no limit to derive, so the nozzle field itself is
        // listed and the two layer heights are left out.
        fields.push_back({f->ExtruderNozzleSize, QT_TR_NOOP("Extruder Nozzle size"), 0.0, 10.0, "mm", true});
    }
    // The height comes from the viewer's bed, not from the form. With no viewer or a height of 0
    // the slice limits go unchecked here, because there is nothing to compare them with.
    const double bedHeight = viewer != nullptr ? viewer->bed.volumeZ : 0.0;  // mm; 0: unknown
    if (bedHeight > 0.0) {
        // SliceFrom is the check box and sliceFrom the line edit holding the height; the names
        // differ in the first letter's case alone, and SliceTo and sliceTo are paired the same
        // way. A height whose box is off is not range checked.
        if (f->SliceFrom->isChecked())
            fields.push_back({f->sliceFrom, QT_TR_NOOP("Slice From"), 0.0, bedHeight, "mm"});
        if (f->SliceTo->isChecked())
            fields.push_back({f->sliceTo, QT_TR_NOOP("Slice To"), 0.0, bedHeight, "mm"});
    }
    return fields;
}

// Unlike the tab checks, this hands the whole list of problems to refuseJob in one go and brings
// no tab forward itself, as the fields it covers are spread over several tabs.
void QuickSliceDialog::checkValuesRanges(QuickSliceMeshEntry* entry, bool& error)
{
    const QStringList problems = rangeProblemsOf(entry);
    error = !problems.isEmpty();
    if (error)
        refuseJob(this, tr("QuickSlice"), problems);
}

// Written by hand because the macro cannot pass fields that must be positive. Just the nozzle size
// and the layer increment are held above 0; the inset count and the shell thicknesses may be 0 as
// far as this check goes.
void QuickSliceDialog::checkValuesCoreGeneral(QuickSliceMeshEntry* entry, bool& error)
{
    error = false;
    if (entry == nullptr || entry->ui == nullptr)
        return;
    Ui_quickSlice* f = entry->ui;
    // a layer increment of 0 or less never ends the slice allocation; no nozzle, no width
    error = fieldTab(this, f, "QuickSliceDialog Core General",
                     {decimal(f->ExtruderNozzleSize), decimal(f->LayerIncrement), decimal(f->InsetsCount),
                      decimal(f->XYShellThickness), decimal(f->ZTopShellThickness),
                      decimal(f->ZBottomShellThickness)},
                     {f->tab, f->tabWidget_5, f->tab_29}, {f->ExtruderNozzleSize, f->LayerIncrement});
}

// The layer counts are of the Whole kind, while the densities and overlaps accept decimals.
QUICK_FIELD_TAB(checkValuesCoreTopBottom, "QuickSliceDialog Core TopBottom", (TabPage{f->tab, f->tabWidget_5, f->tab_33}),
                (NumberField{f->TopLayers, NumberKind::Whole}), decimal(f->TopInfillDensity),
                decimal(f->TopInfillOverlap), (NumberField{f->BottomLayers, NumberKind::Whole}),
                decimal(f->BottomInfillDensity), decimal(f->BottomInfillOverlap))
QUICK_FIELD_TAB(checkValuesCoreInfill, "QuickSliceDialog Core Infill", (TabPage{f->tab, f->tabWidget_5, f->tab_30}),
                decimal(f->InfillDensity), decimal(f->InfillOverlap))
QUICK_FIELD_TAB(checkValuesCoreFilament, "QuickSliceDialog Core Filament",
                (TabPage{f->tab, f->tabWidget_5, f->tab_31}), decimal(f->FilamentDiameter),
                decimal(f->FilamentExtruderFlow), decimal(f->FilamentDensity), decimal(f->FilamentCost))
// the two clean-up limits are stored and sliced as whole micrometres
QUICK_FIELD_TAB(checkValuesCoreAdvanced, "QuickSliceDialog Core Advanced",
                (TabPage{f->tab, f->tabWidget_5, f->tab_32}), decimal(f->polygonCleanDistance),
                (NumberField{f->InsetsCleanupMinimumLength, NumberKind::Whole}),
                (NumberField{f->InsetsCleanupMinimumArea, NumberKind::Whole}), decimal(f->offsetMiterLimit),
                decimal(f->sliceFrom), decimal(f->sliceTo))
void QuickSliceDialog::checkValuesTemperatures(QuickSliceMeshEntry* entry, bool& error)
{
    // The number checks come first and return on a fault, so the sign loop further down works on
    // text that has already passed them. The standby field is checked in a second call, since the
    // list given to fieldTab is fixed and cannot leave one field out.
    error = false;
    if (entry == nullptr || entry->ui == nullptr)
        return;
    Ui_quickSlice* f = entry->ui;
    const char* title = "QuickSliceDialog Temperatures";
    error = fieldTab(this, f, title,
                     {decimal(f->PlaterTemperature), decimal(f->ExtruderTemperature), decimal(f->FanSpeed)},
                     {f->tab_2});
    // a form filled without a profile leaves the standby temperature empty, which reads 0
    if (!error && !f->StandbyTemperature->text().trimmed().isEmpty())
        error = fieldTab(this, f, title, {decimal(f->StandbyTemperature)}, {f->tab_2});
    // Leaves after a bad number so the user does not get a second box from the sign loop for the
    // same tab.
    if (error)
        return;
    // no printer heats below zero: a negative temperature would be written as it stands
    const struct {
        // Holds what the loop needs to mark a field and name it in the message, so the three
        // temperatures share one piece of code.
        QLineEdit* field;
        const char* name;
    } temperatures[] = {{f->ExtruderTemperature, "Extruder Temperature"},
                        {f->StandbyTemperature, "Standby Temperature"},
                        {f->PlaterTemperature, "Plater Temperature"}};
    // Stops at the first temperature below 0, in the order extruder, standby, plater. An empty
    // standby field converts to 0 and passes, so it needs no exception here.
    for (const auto& t : temperatures) {
        if (t.field->text().toDouble() >= 0.0)
            continue;
        // The tab is shown before the field is selected and focused, and the box comes last, so
        // the user sees the field named in the message behind it. With -5 in the plater field the
        // first two passes continue and the third lands here.
        bringForward(f, {f->tab_2});
        t.field->selectAll();
        t.field->setFocus(Qt::OtherFocusReason);
        QMessageBox::critical(this, tr(title),
                              tr("The %1 cannot be below 0, please correct the highlighted field.").arg(tr(t.name)),
                              QMessageBox::Ok);
        error = true;
        return;
    }
}
// Tests whether the speeds can be read, not whether they are above 0. The speeds used for printing
// with the form's extruder are passed to extruderProblems later, in printableProblems.
QUICK_FIELD_TAB(checkValuesSpeeds, "QuickSliceDialog Speeds", (TabPage{f->tab_3}), decimal(f->AllPrintSpeed),
                decimal(f->XYMoveSpeed), decimal(f->ZMoveSpeed), decimal(f->RetractionSpeed),
                decimal(f->InsetSpeed), decimal(f->LastInsetSpeed), decimal(f->InfillSpeed), decimal(f->TopSpeed),
                decimal(f->BottomSpeed), decimal(f->XYAvoidCrossingPerimetersSpeed),
                decimal(f->RetractionRestartSpeed))
QUICK_FIELD_TAB(checkValuesAccelerations, "QuickSliceDialog Accelerations", (TabPage{f->tab_36}),
                decimal(f->printAcceleration), decimal(f->retractAcceleration), decimal(f->travelAcceleration),
                decimal(f->XJerk), decimal(f->YJerk), decimal(f->ZJerk), decimal(f->EJerk),
                decimal(f->JunctionDeviation))
QUICK_FIELD_TAB(checkValuesRetraction, "QuickSliceDialog Retraction", (TabPage{f->tab_4}),
                decimal(f->RetractionDistance), decimal(f->RetractionRestartDistance), decimal(f->RetractionLiftZ),
                decimal(f->RetractionMinimumTravelDistance), decimal(f->RetractionMinimumExtrusionDistance),
                decimal(f->RetractionToolChangeDistance), decimal(f->RetractionToolChangeRestartDistance))

void QuickSliceDialog::checkValuesFirstLayer(QuickSliceMeshEntry* entry, bool& error)
{
    // The first layer height must be above 0, but the temperatures and the fan speed are tested as
    // numbers only. A sign check on those would refuse the negative values that mean "as the other
    // layers".
    error = false;
    if (entry == nullptr || entry->ui == nullptr)
        return;
    Ui_quickSlice* f = entry->ui;
    error = fieldTab(this, f, "QuickSliceDialog First Layer",
                     {decimal(f->FirstLayerIncrement), decimal(f->FirstLayerExtruderFlow),
                      decimal(f->FirstLayerPlaterTemperature), decimal(f->FirstLayerExtruderTemperature),
                      decimal(f->FirstLayerFanSpeed), decimal(f->FirstLayerAllPrintSpeed),
                      decimal(f->FirstLayerInsetPrintSpeed), decimal(f->FirstLayerLastInsetPrintSpeed),
                      decimal(f->FirstLayerInfillPrintSpeed), decimal(f->FirstLayerTopPrintSpeed),
                      decimal(f->FirstLayerBottomPrintSpeed)},
                     {f->tab_12}, {f->FirstLayerIncrement});
}

// The support pages are nested in tabWidget_2, so each TabPage names the outer page, the inner
// widget and the inner page. runValueChecks runs these checks unconditionally, unlike the skirt,
// raft and brim ones, which depend on a check box.
QUICK_FIELD_TAB(checkValuesSupportGeneral, "QuickSliceDialog Support General",
                (TabPage{f->tab_8, f->tabWidget_2, f->tab_15}), decimal(f->overhangsAngle))
QUICK_FIELD_TAB(checkValuesSupportBedTop, "QuickSliceDialog Support Bed Top",
                (TabPage{f->tab_8, f->tabWidget_2, f->tab_16}), decimal(f->SupportAirGapLayers),
                decimal(f->SupportBedTopThickness), decimal(f->SupportBedTopInfillDensity),
                decimal(f->SupportBedTopOffsetDistance), decimal(f->SupportBedTopEnlargeSmallSurfaceTo))
QUICK_FIELD_TAB(checkValuesSupportBedBottom, "QuickSliceDialog Support Bed Bottom",
                (TabPage{f->tab_8, f->tabWidget_2, f->tab_22}), decimal(f->SupportBedBottomThickness),
                decimal(f->SupportBedBottomInfillDensity), decimal(f->SupportBedBottomOffsetDistance),
                decimal(f->SupportBedBottomEnlargeSmallSurfaceTo))
QUICK_FIELD_TAB(checkValuesSupportBedPillars, "QuickSliceDialog Support Bed Pillars",
                (TabPage{f->tab_8, f->tabWidget_2, f->tab_17}), decimal(f->SupportBedClearance),
                decimal(f->SupportBedInfillPercentage), decimal(f->SupportBedEnlargeFromLayer),
                decimal(f->coneOverhangsAngle), decimal(f->SupportBedOffsetDistance),
                decimal(f->SupportBedEnlargeSmallSurfaceTo))
QUICK_FIELD_TAB(checkValuesSupportObjTop, "QuickSliceDialog Support Object Top",
                (TabPage{f->tab_8, f->tabWidget_2, f->tab_18}), decimal(f->SupportObjTopAirGap),
                decimal(f->SupportObjTopThickness), decimal(f->SupportObjTopInfillDensity),
                decimal(f->SupportObjTopOffsetDistance), decimal(f->SupportObjTopEnlargeSmallSurfaceTo))
QUICK_FIELD_TAB(checkValuesSupportObjBottom, "QuickSliceDialog Support Object Bottom",
                (TabPage{f->tab_8, f->tabWidget_2, f->tab_19}), decimal(f->SupportObjBottomAirGap),
                decimal(f->SupportObjBottomThickness), decimal(f->SupportObjBottomInfillDensity),
                decimal(f->SupportObjBottomOffsetDistance), decimal(f->SupportObjBottomEnlargeSmallSurfaceTo))
QUICK_FIELD_TAB(checkValuesSupportObjPillars, "QuickSliceDialog Support Object Pillars",
                (TabPage{f->tab_8, f->tabWidget_2, f->tab_20}), decimal(f->SupportObjClearance),
                decimal(f->SupportObjInfillPercentage), decimal(f->SupportObjConicBottomHeight),
                decimal(f->SupportObjConeAngle), decimal(f->SupportObjOffsetDistance),
                decimal(f->SupportObjEnlargeSmallSurfaceTo))
QUICK_FIELD_TAB(checkValuesSupportAdvanced, "QuickSliceDialog Support Advanced",
                (TabPage{f->tab_8, f->tabWidget_2, f->tab_21}), decimal(f->SupportMinLayerHeightThreshold),
                decimal(f->SupportMaxLayerHeightThreshold), decimal(f->SupportOffsetInOutDistance))
QUICK_FIELD_TAB(checkValuesCooling, "QuickSliceDialog Cooling", (TabPage{f->tab_14}),
                decimal(f->CoolingMinimumXYMoveSpeed), decimal(f->CoolingMinimumPrintSpeed),
                decimal(f->CoolingThresholdSpeedLayerTime), decimal(f->CoolingMaximumSpeed),
                decimal(f->CoolingMaximumSpeedPercentage), decimal(f->CoolingThresholdFanLayerTime),
                decimal(f->CoolingFwdMaxSpeedRatio), decimal(f->CoolingBwdMaxSpeedRatio))
QUICK_FIELD_TAB(checkValuesGCodeGeneral, "QuickSliceDialog GCode General",
                (TabPage{f->tab_7, f->tabWidget_3, f->tab_23}), decimal(f->OriginX), decimal(f->OriginY),
                decimal(f->OriginZ))
QUICK_FIELD_TAB(checkValuesGCodeTool, "QuickSliceDialog GCode Tool", (TabPage{f->tab_7, f->tabWidget_3, f->tab_37}),
                decimal(f->gCodeOffsetX), decimal(f->gCodeOffsetY), decimal(f->gCodeOffsetZ))
QUICK_FIELD_TAB(checkValuesGCodeAdvanced, "QuickSliceDialog GCode Advanced",
                (TabPage{f->tab_7, f->tabWidget_3, f->tab_34}), decimal(f->GCodeXYPrecision),
                decimal(f->GCodeEPrecision), decimal(f->GCodeZPrecision))
QUICK_FIELD_TAB(checkValuesTimeEvaluation, "QuickSliceDialog Time Evaluation", (TabPage{f->tab_11}),
                decimal(f->TEMinimumPlannerSpeed), decimal(f->TEMinimumFeedRate), decimal(f->TEAcceleration),
                decimal(f->TEMaxXYJerk), decimal(f->TEMaxZJerk), decimal(f->TEMaxEJerk), decimal(f->TEMaxFeedRateX),
                decimal(f->TEMaxFeedRateY), decimal(f->TEMaxFeedRateZ), decimal(f->TEMaxFeedRateE),
                decimal(f->TEMaxAccelerationX), decimal(f->TEMaxAccelerationY), decimal(f->TEMaxAccelerationZ),
                decimal(f->TEMaxAccelerationE))

#undef QUICK_FIELD_TAB

void QuickSliceDialog::checkValuesScheduling(QuickSliceMeshEntry* entry, bool& error)
{
    // Does not use fieldTab, because the height clearance has a condition and a message of its
    // own.
    error = false;
    if (entry == nullptr || entry->ui == nullptr)
        return;
    Ui_quickSlice* f = entry->ui;
    const char* const title = "QuickSliceDialog Scheduling";
    const TabPage at{f->tab_9};
    // Taken before the mode is looked at, so both fields must be readable in either mode. The
    // result is kept for the second box below.
    const bool badNumber = dialogfieldchecks::anyBadNumber(
        {decimal(f->sequentialPrintingHeightClearance), decimal(f->sequentialPrintingClearance)});
    // only the sequential mode reads the height clearance; an unreadable one reads as 0
    if (f->sequentialPrintingMode->isChecked()
        && !(f->sequentialPrintingHeightClearance->text().toDouble() * 1000.0 > 0.0)) {
        // The negated comparison above also sends negative values and nan here, since neither is
        // greater than 0. In continuous mode a height of 0 is accepted.
        QMessageBox::critical(this, tr(title),
                              tr("The height clearance cannot be 0 please fix it or use the continuous mode."),
                              QMessageBox::Ok);
        bringForward(f, at);
        error = true;
    }
    // Independent of the test above: when both conditions hold, the user gets both boxes, one
    // after the other.
    if (badNumber) {
        QMessageBox::critical(this, tr(title), tr(NumberExpected), QMessageBox::Ok);
        bringForward(f, at);
        error = true;
    }
}

// The entry's own adhesion dialog checks itself with its box; a fault adds this dialog's
// box and brings the controller's dialog of that kind (the shown set's) forward.
#define QUICK_ADHESION_CHECK(slot, member, title)                                          \
    void QuickSliceDialog::slot(QuickSliceMeshEntry* entry, bool& error)                   \
    {                                                                                      \
        error = false;                                                                     \
        if (entry == nullptr || entry->member == nullptr)                                  \
            return;                                                                        \
        entry->member->checkValues();                                                      \
        error = entry->member->error;                                                      \
        if (!error)                                                                        \
            return;                                                                        \
        QMessageBox::critical(this, tr(title), tr(NumberExpected), QMessageBox::Ok);       \
        if (member != nullptr)                                                             \
            showRaiseActivate(member);                                                     \
    }

// A missing dialog in the entry counts as no fault. runValueChecks calls these three when the
// matching Skirt, Raft or Brim box is checked, so values left in the dialog of an unused adhesion
// type do not stop the job.
QUICK_ADHESION_CHECK(checkValuesSkirt, skirtDialog, "QuickSliceDialog Adhesion Skirt")
QUICK_ADHESION_CHECK(checkValuesRaft, raftDialog, "QuickSliceDialog Adhesion Raft")
QUICK_ADHESION_CHECK(checkValuesBrim, brimDialog, "QuickSliceDialog Adhesion Brim")

#undef QUICK_ADHESION_CHECK

void QuickSliceDialog::checkValuesRaftOverlaps(QuickSliceMeshEntry* entry, bool& error)
{
    // Runs after checkValuesRaft and looks at the overlaps of the two raft infill dialogs, which
    // are separate from the raft dialog checked there.
    error = false;
    if (entry == nullptr || entry->ui == nullptr)
        return;
    Ui_quickSlice* f = entry->ui;
    // the two summaries mirror their infill dialogs, whose shown pages the slice reads: an
    // overlap left there as nan or inf is refused like a field of the form
    const struct {
        // Source of the overlap text; a null dialog is skipped, and the other place is still
        // checked.
        InfillDialog* dialog;
        // The summary field on the form, used to show the user the refused value.
        QLineEdit* field;
        // The page of tabWidget_8 that holds the field.
        QWidget* page;
    } places[] = {{entry->raftThinInfillDialog, f->RaftThinInfillOverlap, f->tab_42},
                  {entry->raftThickInfillDialog, f->RaftThickInfillOverlap, f->tab_43}};
    for (const auto& p : places) {
        if (p.dialog == nullptr)
            continue;
        // The dialog may return several overlaps separated by spaces, so each part is tested
        // alone. For "15 nan" the parts are "15" and "nan", and the second one refuses the whole
        // text.
        const QString shown = p.dialog->getCurrentOverlap();
        bool refused = false;
        for (const QString& part : shown.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            refused = refused || readsNonFinite(part);
        if (!refused)
            continue;
        // The summary is overwritten with the dialog's text before it is selected, so that what is
        // highlighted is the value that was refused, even if the field showed something else.
        p.field->setText(shown);
        bringForward(f, {f->tab_5, f->tabWidget_6, f->tab_24});
        // The third level of tabs, beyond what a TabPage describes. It comes after bringForward,
        // so the path down to the field is opened from the outside in.
        f->tabWidget_8->setCurrentWidget(p.page);
        p.field->selectAll();
        p.field->setFocus(Qt::OtherFocusReason);
        QMessageBox::critical(this, tr("QuickSliceDialog Adhesion Raft"), tr(NumberExpected), QMessageBox::Ok);
        error = true;
        // One box per run: with both overlaps refused, the thin infill is reported now and the
        // thick one on the next attempt.
        return;
    }
}

QStringList QuickSliceDialog::printableProblems(QuickSliceMeshEntry* entry)
{
    QStringList problems;
    if (entry == nullptr || entry->ui == nullptr)
        return problems;
    Ui_quickSlice* f = entry->ui;
    // the form's extruder prints the insets, the infill and the surfaces of every layer
    const double diameter = f->FilamentDiameter->text().toDouble();
    // Shared by both branches below, because the filament and flow are the same for each feature
    // while the speed may differ.
    const double flow = f->FilamentExtruderFlow->text().toDouble();
    if (f->DetailedPrintSpeeds->isChecked()) {
        // With detailed speeds the check is split in two. The first call passes the real diameter
        // and flow with a speed of 1.0, and the calls in the loop pass 1.0 for those and the real
        // speed. A diameter of 0 is thus tested once under "Extruder" and not repeated for each of
        // the four features, while an infill speed of 0 is tested under "Infill".
        const struct {
            QLineEdit* field;
            const char* feature;
        } speeds[] = {{f->InsetSpeed, QT_TR_NOOP("Insets")},
                      {f->InfillSpeed, QT_TR_NOOP("Infill")},
                      {f->TopSpeed, QT_TR_NOOP("Top")},
                      {f->BottomSpeed, QT_TR_NOOP("Bottom")}};
        problems << extruderProblems(tr("Extruder"), diameter, flow, 1.0);
        for (const auto& s : speeds)
            problems << extruderProblems(tr(s.feature), 1.0, 1.0, s.field->text().toDouble());
    } else {
        // One speed serves the whole extruder here, so a single call covers diameter, flow and
        // speed together.
        problems << extruderProblems(tr("Extruder"), diameter, flow, f->AllPrintSpeed->text().toDouble());
    }
    // Filled by the helper below and then read by both tool checks, so the helper must run first.
    // Its error flag is dropped: this method uses the map alone, and checkValuesMultipleTools has
    // its own step in runValueChecks.
    OwnedToolChangeMap tools;
    bool ignored = false;
    checkValuesMultipleToolsHelper(entry, ignored, tools.map);
    const QString emptyTool = emptyToolProblem(tools.map);
    if (!emptyTool.isEmpty())
        problems << emptyTool;
    // The tools in the map are compared with the tool count of the printer selected in the table;
    // -1 is passed as the key when there is no printer table.
    problems << missingToolProblems(tools.map,
                                    printerToolCount(db, printerTable != nullptr ? printerTable->getCurrentPk() : -1));
    return problems;
}

// Shows the collected problems in one go. A missing form gives an empty list and so no error here;
// runValueChecks refuses that case before any step runs.
void QuickSliceDialog::checkValuesPrintable(QuickSliceMeshEntry* entry, bool& error)
{
    error = false;
    const QStringList problems = printableProblems(entry);
    if (problems.isEmpty())
        return;
    refuseJob(this, tr("QuickSlice"), problems);
    error = true;
}

// The full set of checks, including whether the configuration can be printed. Use runValueChecks
// with printable set to false to leave that one step out.
void QuickSliceDialog::checkValues(QuickSliceMeshEntry* entry, bool& error)
{
    runValueChecks(entry, error, true);
}

// Runs the steps of the table in order and stops at the first that fails, so the user deals with
// one tab at a time. The steps report through the same bool reference, and error is true after a
// fault and false when all steps that ran have passed. With printable false the
// checkValuesPrintable step is skipped and the rest is unchanged.
void QuickSliceDialog::runValueChecks(QuickSliceMeshEntry* entry, bool& error, bool printable)
{
    if (entry == nullptr || entry->ui == nullptr) {
        // The single checks treat a missing entry or form as no fault, so without this line such
        // an entry would pass the whole run.
        error = true;  // no form to read a configuration from
        return;
    }
    using Check = void (QuickSliceDialog::*)(QuickSliceMeshEntry*, bool&);
    const Ui_quickSlice* f = entry->ui;
    struct Step {
        Check check;
        // The state is read when the step's turn comes, not when the table is built.
        const QCheckBox* onlyWhen;  // null: always
    };
    // The order decides which fault the user sees first. Ranges come before the tabs, and the
    // printable step follows the tab checks of the speeds and the filament, whose texts it
    // converts without testing them. checkValuesRaftOverlaps shares the Raft condition with
    // checkValuesRaft. A new check must be added here to take part, since nothing else in this
    // table's loop finds it.
    const Step steps[] = {
        {&QuickSliceDialog::checkValuesRanges, nullptr},
        {&QuickSliceDialog::checkValuesCoreGeneral, nullptr},
        {&QuickSliceDialog::checkValuesCoreTopBottom, nullptr},
        {&QuickSliceDialog::checkValuesCoreInfill, nullptr},
        {&QuickSliceDialog::checkValuesCoreFilament, nullptr},
        {&QuickSliceDialog::checkValuesCoreAdvanced, nullptr},
        {&QuickSliceDialog::checkValuesTemperatures, nullptr},
        {&QuickSliceDialog::checkValuesSpeeds, nullptr},
        {&QuickSliceDialog::checkValuesRetraction, nullptr},
        {&QuickSliceDialog::checkValuesFirstLayer, nullptr},
        {&QuickSliceDialog::checkValuesSupportGeneral, nullptr},
        {&QuickSliceDialog::checkValuesSupportBedTop, nullptr},
        {&QuickSliceDialog::checkValuesSupportBedBottom, nullptr},
        {&QuickSliceDialog::checkValuesSupportBedPillars, nullptr},
        {&QuickSliceDialog::checkValuesSupportObjTop, nullptr},
        {&QuickSliceDialog::checkValuesSupportObjBottom, nullptr},
        {&QuickSliceDialog::checkValuesSupportObjPillars, nullptr},
        {&QuickSliceDialog::checkValuesSupportAdvanced, nullptr},
        {&QuickSliceDialog::checkValuesCooling, nullptr},
        {&QuickSliceDialog::checkValuesGCodeGeneral, nullptr},
        {&QuickSliceDialog::checkValuesGCodeTool, nullptr},
        {&QuickSliceDialog::checkValuesGCodeAdvanced, nullptr},
        {&QuickSliceDialog::checkValuesScheduling, nullptr},
        {&QuickSliceDialog::checkValuesTimeEvaluation, nullptr},
        {&QuickSliceDialog::checkValuesSkirt, f->Skirt},
        {&QuickSliceDialog::checkValuesRaft, f->Raft},
        {&QuickSliceDialog::checkValuesRaftOverlaps, f->Raft},
        {&QuickSliceDialog::checkValuesBrim, f->Brim},
        {&QuickSliceDialog::checkValuesPrintable, nullptr},
        {&QuickSliceDialog::checkValuesMultipleTools, nullptr},
        {&QuickSliceDialog::checkValuesAccelerations, nullptr},
    };
    for (const Step& step : steps) {
        if (step.onlyWhen != nullptr && !step.onlyWhen->isChecked())
            continue;
        if (!printable && step.check == &QuickSliceDialog::checkValuesPrintable)
            continue;
        // A fresh flag for each step keeps the caller's error untouched until the outcome is
        // known.
        bool failed = false;
        (this->*step.check)(entry, failed);
        if (failed) {
            error = true;
            return;
        }
    }
    // Set explicitly, so a true left in the caller's variable from an earlier run does not survive
    // a clean pass.
    error = false;
}
