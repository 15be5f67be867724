// The number checks of the detailed slicer's form, tab by tab, and the run of them all that
// stops at the first tab that fails and brings it forward.
#include <initializer_list>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "app/FieldChecks.h"
#include "app/WindowRaise.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/DialogFieldChecks.h"
#include "dialogs/QuickSliceToolChecks.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SliceDialog.h"
#include "ui_slice.h"
#include "viewer/OgreViewer.h"

namespace {

using dialogfieldchecks::NumberField;
using dialogfieldchecks::NumberKind;

// Used as a translation key: the slots pass it through tr() when they build their box, so a
// changed wording also needs its translations changed.
const char* const kNumberExpected = "A number is expected, please correct  highlighted fields.";

// These two helpers keep the tab lists below short: each entry names a line edit and how its text
// must read.
NumberField decimalField(QLineEdit* field) { return {field, NumberKind::Decimal}; }
// counts, precisions and the clean-up limits are stored as whole numbers
NumberField wholeField(QLineEdit* field) { return {field, NumberKind::Whole}; }

// A page of the main tab widget and, for the support and G-code tabs, the inner page.
struct FormPage {
    // The page in `u.tabWidget` itself, which bringPageForward selects first.
    QWidget* page;
    // Stays null for a tab without inner pages, so `FormPage{u.tab_3}` is a complete value. When
    // it is set, innerPage must be one of its pages.
    QTabWidget* inner = nullptr;
    QWidget* innerPage = nullptr;
};

// Turns the form to the page that holds a fault. For `{u.tab_8, u.tabWidget_2, u.tab_17}` it
// selects tab_8 in the main widget and then tab_17 inside tabWidget_2; a plain tab needs the first
// step only.
void bringPageForward(Ui_slice& u, const FormPage& at)
{
    u.tabWidget->setCurrentWidget(at.page);
    if (at.inner != nullptr)
        at.inner->setCurrentWidget(at.innerPage);
}

// The fields a user can type into: a read-only one shows what a sub-dialog holds (empty
// while it holds no pattern) and is no input to correct.
bool anyBadInput(std::initializer_list<NumberField> fields)
{
    // Collects the result over the whole list instead of returning at the first bad field, so one
    // pass can mark all the faults of a tab. The check stands left of `||` for the same reason: on
    // the right it would be skipped once `any` is true.
    bool any = false;
    for (const NumberField& f : fields)
        if (!f.field->isReadOnly())
            any = dialogfieldchecks::anyBadNumber({f}) || any;
    return any;
}

// The line added to a box when the faulty form belongs to a stored range. The index counts from 0
// and the user's numbering from 1, so 2 gives "Layer range 3" on a new line; a negative index
// means no stored range is being checked and gives an empty text.
QString rangeNote(int range)
{
    return range < 0 ? QString() : "\n" + QObject::tr("Layer range %1").arg(range + 1);
}

// One tab's fields of a form, in the order its slot checks them.
using TabFields = bool (*)(Ui_slice& u);
// The checks that rangeNumbersBad runs on a stored range's form. Entries arrive during static
// initialization in the order their registrations stand in this file, which puts the raft overlaps
// first and the tabs after them.
std::vector<TabFields>& fieldTabs()
{
    // Built on the first call, so the vector exists before the first registration pushes into it,
    // wherever that registration stands.
    static std::vector<TabFields> tabs;
    return tabs;
}
// An object of this type exists for the effect of its constructor: defining one at namespace scope
// adds a check to fieldTabs() before the program uses the list. Nothing reads the object
// afterwards.
struct TabRegistration {
    explicit TabRegistration(TabFields f) { fieldTabs().push_back(f); }
};

// The raft infill overlaps hold what the infill dialog writes: one number per line set
// ("15 15" for a grid), "NoMatch" for a pattern without one, nothing before a pattern is
// chosen. Any other word (nan, inf, a typed text) is marked and refused.
struct OverlapField {
    // A pointer to member, not a widget, so that one table serves the shown form and the stored
    // range forms alike: `u.*f.field` picks the line edit of whichever form is passed.
    QLineEdit* Ui_slice::*field;
    const char* name;  // its label's text
    // The page inside `tabWidget_6` that shows this field, one level deeper than a FormPage
    // reaches.
    QWidget* Ui_slice::*page;
};
// Thin comes before thick, and badRaftOverlap reports the first bad one in this order. The labels
// are only marked for translation here; checkValuesRaftInfill translates them when it shows one.
const OverlapField kRaftOverlaps[] = {
    {&Ui_slice::RaftThinInfillOverlap, QT_TRANSLATE_NOOP("SliceDialog", "Thin Infill Overlap (%)"), &Ui_slice::tab_37},
    {&Ui_slice::RaftThickInfillOverlap, QT_TRANSLATE_NOOP("SliceDialog", "Thick Infill Overlap (%)"),
     &Ui_slice::tab_38},
};

// Tells whether the text has a word that is neither a finite number nor covered by the two
// exceptions. "15 15" splits into two words that both read, so it passes; "15 x" fails on its
// second word. Only readability is tested, not the size of the numbers.
bool overlapBad(QLineEdit* field)
{
    // Trimmed first, so a field of blanks counts as empty and "NoMatch" is recognised with blanks
    // around it.
    const QString text = field->text().trimmed();
    if (text.isEmpty() || text == QLatin1String("NoMatch"))
        return false;
    // Empty parts are skipped because two blanks between numbers would otherwise yield an empty
    // word to be read as a number.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Needed only as the place readFiniteNumber writes to; the number itself is not used.
        double value = 0.0;
        if (!readFiniteNumber(word, value)) {
            // The mark covers the whole text, not the bad word, so there is nothing to gain from
            // reading the remaining words. A caller that only wants the answer gets this selection
            // and focus change as well.
            field->selectAll();
            field->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

// The first bad overlap of a form, or null.
const OverlapField* badRaftOverlap(Ui_slice& u)
{
    // Stops at the first fault, so with both fields bad only the thin one is selected and named;
    // the thick one turns up in the next run.
    for (const OverlapField& f : kRaftOverlaps)
        if (overlapBad(u.*f.field))
            return &f;
    return nullptr;
}

// Gives the overlap test the signature fieldTabs() stores. The raft slot is written by hand
// further down, so no macro registers its fields, and without the next line stored ranges would
// skip them.
bool raftOverlapsBad(Ui_slice& u) { return badRaftOverlap(u) != nullptr; }
const TabRegistration raftOverlapsRegistered(&raftOverlapsBad);

}  // namespace

// Every field checked, then one box under `title` and the page brought forward on a fault.
// A tab whose fields a stored range form holds also checks such forms (`rangeNumbersBad`);
// the range's bounds, inset settings and clean distance live in its records instead.
#define SLICE_TAB_SLOT(slot, title, page, ...)                                                        \
    namespace {                                                                                       \
    bool slot##Bad(Ui_slice& u) { return anyBadInput({__VA_ARGS__}); }                                \
    }                                                                                                 \
    void SliceDialog::slot(bool& error)                                                               \
    {                                                                                                 \
        error = false;                                                                                \
        if (form.window == nullptr)                                                                   \
            return;                                                                                   \
        Ui_slice& u = form.ui;                                                                        \
        if (!slot##Bad(u))                                                                            \
            return;                                                                                   \
        error = true;                                                                                 \
        QMessageBox::critical(this, tr(title), tr(kNumberExpected) + rangeNote(checkedRange_),        \
                              QMessageBox::Ok);                                                       \
        bringPageForward(u, page);                                                                    \
    }
// The slot alone. Its fields stay out of fieldTabs(), so rangeNumbersBad does not look at them in
// a stored range's form.
#define SLICE_FORM_TAB(slot, title, page, ...) SLICE_TAB_SLOT(slot, title, page, __VA_ARGS__)
// The slot plus a registration, so the same field list checks the shown form through the slot and
// a stored range's form through rangeNumbersBad. A field added to such a list is therefore covered
// in both places.
#define SLICE_FIELD_TAB(slot, title, page, ...)                                                       \
    SLICE_TAB_SLOT(slot, title, page, __VA_ARGS__)                                                    \
    namespace {                                                                                       \
    const TabRegistration slot##Registered(&slot##Bad);                                               \
    }

// The page stands in parentheses because the preprocessor would split `FormPage{a, b, c}` at its
// commas into several macro arguments. The arguments must call the form `u`: that name is the
// parameter of the generated test and a local of the generated slot, and both expand them.
SLICE_FORM_TAB(checkValuesCurrentRange, "SliceDialog CurrentRange", (FormPage{u.tab_3}),
                decimalField(u.layerHeight), decimalField(u.layerStart), decimalField(u.layerEnd))
SLICE_FORM_TAB(checkValuesInsets, "SliceDialog Insets", (FormPage{u.tab_9}), wholeField(u.InsetsCount),
                decimalField(u.InsetsXYShellThickness), wholeField(u.InsetsCleanupMinimumLength),
                wholeField(u.InsetsCleanupMinimumArea), decimalField(u.offsetMiterLimit))
SLICE_FIELD_TAB(checkValuesInfill, "SliceDialog Infill", (FormPage{u.tab_12}), decimalField(u.InfillDensity))
SLICE_FIELD_TAB(checkValuesTop, "SliceDialog Top", (FormPage{u.tab_13}), wholeField(u.TopLayers),
                decimalField(u.ZTopShell), decimalField(u.TopDensity))
SLICE_FIELD_TAB(checkValuesBottom, "SliceDialog Bottom", (FormPage{u.tab_33}), wholeField(u.BottomLayers),
                decimalField(u.ZBottomShell), decimalField(u.BottomDensity))
SLICE_FIELD_TAB(checkValuesTemperatures, "SliceDialog Temperatures", (FormPage{u.tab_2}),
                decimalField(u.PlaterTemperature), decimalField(u.FanSpeed), decimalField(u.FanPercentage))
SLICE_FIELD_TAB(checkValuesSupportGeneral, "SliceDialog Support General",
                (FormPage{u.tab_8, u.tabWidget_2, u.tab_17}), decimalField(u.overhangsAngle))
SLICE_FIELD_TAB(checkValuesSupportBedTop, "SliceDialog Support Bed Top", (FormPage{u.tab_8, u.tabWidget_2, u.tab_18}),
                decimalField(u.SupportAirGapLayers), decimalField(u.SupportBedTopThickness),
                decimalField(u.SupportBedTopInfillDensity), decimalField(u.SupportBedTopOffsetDistance),
                decimalField(u.SupportBedTopEnlargeSmallSurfaceTo))
SLICE_FIELD_TAB(checkValuesSupportBedBottom, "SliceDialog Support Bed Bottom",
                (FormPage{u.tab_8, u.tabWidget_2, u.tab_24}), decimalField(u.SupportBedBottomThickness),
                decimalField(u.SupportBedBottomInfillDensity), decimalField(u.SupportBedBottomOffsetDistance),
                decimalField(u.SupportBedBottomEnlargeSmallSurfaceTo))
SLICE_FIELD_TAB(checkValuesSupportBedPillars, "SliceDialog Support Bed Pillars",
                (FormPage{u.tab_8, u.tabWidget_2, u.tab_19}), decimalField(u.SupportBedClearance),
                decimalField(u.SupportBedInfillPercentage), decimalField(u.SupportBedEnlargeFromLayer),
                decimalField(u.coneOverhangsAngle), decimalField(u.SupportBedOffsetDistance),
                decimalField(u.SupportBedEnlargeSmallSurfaceTo))
SLICE_FIELD_TAB(checkValuesSupportObjTop, "SliceDialog Support Object Top",
                (FormPage{u.tab_8, u.tabWidget_2, u.tab_20}), decimalField(u.SupportObjTopAirGap),
                decimalField(u.SupportObjTopThickness), decimalField(u.SupportObjTopInfillDensity),
                decimalField(u.SupportObjTopOffsetDistance), decimalField(u.SupportObjTopEnlargeSmallSurfaceTo))
SLICE_FIELD_TAB(checkValuesSupportObjBottom, "SliceDialog Support Object Bottom",
                (FormPage{u.tab_8, u.tabWidget_2, u.tab_21}), decimalField(u.SupportObjBottomAirGap),
                decimalField(u.SupportObjBottomThickness), decimalField(u.SupportObjBottomInfillDensity),
                decimalField(u.SupportObjBottomOffsetDistance), decimalField(u.SupportObjBottomEnlargeSmallSurfaceTo))
SLICE_FIELD_TAB(checkValuesSupportObjPillars, "SliceDialog Support Object Pillars",
                (FormPage{u.tab_8, u.tabWidget_2, u.tab_22}), decimalField(u.SupportObjClearance),
                decimalField(u.SupportObjInfillPercentage), decimalField(u.SupportObjConicBottomHeight),
                decimalField(u.SupportObjConeAngle), decimalField(u.SupportObjOffsetDistance),
                decimalField(u.SupportObjEnlargeSmallSurfaceTo))
SLICE_FIELD_TAB(checkValuesSupportAdvanced, "SliceDialog Support Advanced",
                (FormPage{u.tab_8, u.tabWidget_2, u.tab_23}), decimalField(u.SupportMinLayerHeightThreshold),
                decimalField(u.SupportMaxLayerHeightThreshold), decimalField(u.SupportOffsetInOutDistance))
SLICE_FIELD_TAB(checkValuesCooling, "SliceDialog Cooling", (FormPage{u.tab_15}),
                decimalField(u.CoolingMinimumXYMoveSpeed), decimalField(u.CoolingMinimumPrintSpeed),
                decimalField(u.CoolingThresholdSpeedLayerTime), decimalField(u.CoolingMaximumSpeed),
                decimalField(u.CoolingMaximumSpeedPercentage), decimalField(u.CoolingThresholdFanLayerTime),
                decimalField(u.CoolingFwdMaxSpeedRatio), decimalField(u.CoolingBwdMaxSpeedRatio))
SLICE_FIELD_TAB(checkValuesGCodeGeneral, "SliceDialog GCode General", (FormPage{u.tab_7, u.tabWidget_3, u.tab_25}),
                decimalField(u.OriginX), decimalField(u.OriginY), decimalField(u.OriginZ))
SLICE_FIELD_TAB(checkValuesGCodeAdvanced, "SliceDialog GCode Advanced", (FormPage{u.tab_7, u.tabWidget_3, u.tab_34}),
                wholeField(u.GCodeXYPrecision), wholeField(u.GCodeEPrecision), wholeField(u.GCodeZPrecision))
SLICE_FIELD_TAB(checkValuesTimeEvaluation, "SliceDialog Time Evaluation", (FormPage{u.tab_11}),
                decimalField(u.TEMinimumPlannerSpeed), decimalField(u.TEMinimumFeedRate), decimalField(u.TEAcceleration),
                decimalField(u.TEMaxXYJerk), decimalField(u.TEMaxZJerk), decimalField(u.TEMaxEJerk),
                decimalField(u.TEMaxFeedRateX), decimalField(u.TEMaxFeedRateY), decimalField(u.TEMaxFeedRateZ),
                decimalField(u.TEMaxFeedRateE), decimalField(u.TEMaxAccelerationX), decimalField(u.TEMaxAccelerationY),
                decimalField(u.TEMaxAccelerationZ), decimalField(u.TEMaxAccelerationE))
SLICE_FORM_TAB(checkValuesPolygon, "SliceDialog Polygon", (FormPage{u.tab}), decimalField(u.polygonCleanDistance))

#undef SLICE_FIELD_TAB
#undef SLICE_FORM_TAB
#undef SLICE_TAB_SLOT

namespace {
// The ends of the accepted temperatures. rangeRowProblems takes 300 itself as valid and reports
// anything above it.
constexpr double kHottest = 300.0, kHottestBed = 150.0;  // °C
}  // namespace

// The limits of one range's form, as field, label, lowest and highest value and, for some, a unit.
// The form is a parameter, so rangeValuesPass can ask for the shown form's fields or a stored
// range's with the same table.
std::vector<RangeField> SliceDialog::rangeFieldLimits(Ui_slice& range)
{
    // Fan values appear twice, as a speed up to kFanSpeedStoredTop and as a percentage up to 100,
    // so each pair needs two entries with different upper ends.
    return {{range.InsetsCount, QT_TR_NOOP("Insets Count"), 0.0, kMostInsets},
            {range.PlaterTemperature, QT_TR_NOOP("Bed Temperature"), 0.0, kHottestBed, QT_TR_NOOP("°C")},
            {range.FanSpeed, QT_TR_NOOP("Fan Speed"), 0.0, kFanSpeedStoredTop},
            {range.FanPercentage, QT_TR_NOOP("Fan Percentage"), 0.0, 100.0, "%"},
            {range.CoolingMaximumSpeed, QT_TR_NOOP("Cooling Maximum Speed"), 0.0, kFanSpeedStoredTop},
            {range.CoolingMaximumSpeedPercentage, QT_TR_NOOP("Cooling Maximum Speed Percentage"), 0.0, 100.0, "%"}};
}

// Checks the values of range k that are not line edits of its form: the extruder temperatures in
// globalEntry and the height and start in the layers table. The same k indexes the table's row and
// the extruder lists. Problems are collected, not shown, and an empty list means the row passes.
QStringList SliceDialog::rangeRowProblems(int k, const QString& prefix)
{
    QStringList problems;
    QTableWidget* table = form.ui.layerWidget;
    // the features every layer prints
    using E = SliceMeshEntry;
    // Each feature's extruder list is paired with the label its message uses.
    const std::pair<E::Extruder, const char*> features[] = {{E::InfillE, QT_TR_NOOP("Infill")},
                                                            {E::TopE, QT_TR_NOOP("Top")},
                                                            {E::BottomE, QT_TR_NOOP("Bottom")}};
    for (const auto& [feature, name] : features) {
        // The extruder lists may be shorter than the table; a feature without an entry for this
        // range is left out, not reported.
        if (size_t(k) >= globalEntry.extruders[feature].size())
            continue;
        const double t = globalEntry.extruders[feature][size_t(k)].temperature;
        // Written as a negated range test so that a NaN is reported too: it fails both
        // comparisons, while `t < 0 || t > 300` would let it through.
        if (!(t >= 0.0 && t <= kHottest))
            problems << outOfRangeText(prefix + tr(name) + " " + tr("Extruder Temperature"), QString::number(t), 0.0,
                                       kHottest, tr("°C"), false);
    }
    // the row's own layer height and bounds, against the range's nozzle and the bed
    const auto cell = [&](int column, double& value) {
        // The table returns null for a cell that was not given an item. Such a cell and an
        // unreadable text both give false, and the checks below then skip that value.
        const QTableWidgetItem* item = table->item(k, column);
        return item != nullptr && readFiniteNumber(item->text(), value);
    };
    // Messages quote the cell as it was typed, not the number read from it.
    const auto cellText = [&](int column) {
        const QTableWidgetItem* item = table->item(k, column);
        return item != nullptr ? item->text() : QString();
    };
    // Without a viewer the height stays 0, which switches the start check below off instead of
    // refusing each start above 0.
    const double bedHeight = viewer != nullptr ? viewer->bed.volumeZ : 0.0;  // mm; 0: unknown
    double height = 0.0, from = 0.0;
    // The infill extruder's nozzle stands for the range here. A missing entry gives 0, and the
    // height check is then skipped because there is no limit to derive.
    const double nozzle = size_t(k) < globalEntry.extruders[E::InfillE].size()
                              ? globalEntry.extruders[E::InfillE][size_t(k)].nozzleSize
                              : 0.0;
    // A layer may be at most 0.8 of the nozzle. With a 0.4 mm nozzle the limit is 0.32 mm, so 0.3
    // passes and 0.35 is reported. A height of 0 is refused, unlike a start of 0 below.
    if (cell(0, height) && nozzle > 0.0 && !(height > 0.0 && height <= 0.8 * nozzle))
        problems << outOfRangeText(prefix + tr("Layer Height"), cellText(0), 0.0, 0.8 * nozzle, "mm", true);
    // a range may end above the bed's height (the base range of a profile does), but it
    // must start within it
    if (bedHeight > 0.0 && cell(1, from) && !(from >= 0.0 && from <= bedHeight))
        problems << outOfRangeText(prefix + tr("From"), cellText(1), 0.0, bedHeight, "mm", false);
    return problems;
}

// The limits check over all ranges. Where checkValues stops at the first failing tab, this gathers
// the problems of every range it visits and hands them over together. Without an open form it
// reports failure, as there is nothing to read.
bool SliceDialog::rangeValuesPass()
{
    if (form.window == nullptr)
        return false;
    QTableWidget* table = form.ui.layerWidget;
    QStringList problems;
    // The layers table and the list of range forms may differ in length, so k has to stay inside
    // both.
    for (int k = 0; k < table->rowCount() && k < int(globalEntry.rangeForms.size()); ++k) {
        // the shown range's own fields, so that the marked ones are those the user sees
        Ui_slice* range = k == form.shownRange ? &form.ui : globalEntry.rangeForms[size_t(k)];
        // A range without a form is left out altogether, its table row and temperatures included.
        if (range == nullptr)
            continue;
        const QString prefix = tr("Layer range %1, ").arg(k + 1);  // numbered as the table shows it
        // Field limits first, then the row's values, so a range's problems stay together and in
        // range order in the list.
        problems << rangeProblems(prefix, rangeFieldLimits(*range));
        problems << rangeRowProblems(k, prefix);
    }
    if (problems.isEmpty())
        return true;
    // Reached with at least one problem; the whole list goes out in one call, so the user can
    // correct several ranges before trying again.
    refuseJob(form.window, tr("Slice"), problems);
    return false;
}

// Written out instead of generated because its box names the one bad field and its page lies three
// tab widgets deep.
void SliceDialog::checkValuesRaftInfill(bool& error)
{
    error = false;
    if (form.window == nullptr)
        return;
    Ui_slice& u = form.ui;
    const OverlapField* bad = badRaftOverlap(u);
    if (bad == nullptr)
        return;
    error = true;
    // The box reads as the general sentence, the field's label and, for a stored range, its
    // number, each on its own line.
    QMessageBox::critical(this, tr("SliceDialog Adhesion Raft"),
                          tr(kNumberExpected) + "\n" + tr(bad->name) + rangeNote(checkedRange_), QMessageBox::Ok);
    bringPageForward(u, FormPage{u.tab_5, u.tabWidget_5, u.tab_35});
    // The third level, after the two a FormPage covers. Focus is given again at the end, because
    // the box has taken it since overlapBad set it and the field's page may have been hidden then.
    u.tabWidget_6->setCurrentWidget(u.*bad->page);
    (u.*bad->field)->setFocus(Qt::OtherFocusReason);
}

// A check without a box on any range's form: it runs the registered tabs and stops at the first
// bad one. storedRangesPassChecks uses it to decide whether a range has to be loaded into the form
// at all.
bool SliceDialog::rangeNumbersBad(Ui_slice& range)
{
    for (TabFields bad : fieldTabs())
        if (bad(range))
            return true;
    return false;
}

// Checks the ranges that are not in the form. Each is first tested where it is stored; only a bad
// one is loaded, so that checkValues can show its box and page. After a fault that range stays in
// the form for the user to correct, and the ranges after it are not looked at.
bool SliceDialog::storedRangesPassChecks()
{
    QTableWidget* table = form.ui.layerWidget;
    for (int k = 0; k < int(globalEntry.rangeForms.size()) && k < table->rowCount(); ++k) {
        Ui_slice* range = globalEntry.rangeForms[size_t(k)];
        // The shown range is left to checkValues, which reads the form itself. The two cheap
        // conditions stand first, so a null form is not dereferenced.
        if (k == form.shownRange || range == nullptr || !rangeNumbersBad(*range))
            continue;
        // the range into the form, so that its box points at the field to correct
        table->setCurrentCell(k, 0);
        // It takes no row argument, so row k must already be the table's current one when it is
        // called.
        onEditSlice();
        // Set only around checkValues, whose slots read it through rangeNote: k = 2 adds "Layer
        // range 3" to the box.
        checkedRange_ = k;
        bool error = false;
        checkValues(error);
        // Reset before the result is looked at, so that both ways out leave it at -1. Otherwise a
        // later check of the form would still name this range.
        checkedRange_ = -1;
        if (error)
            return false;
    }
    return true;
}

// Has a rule of its own besides the number test, so it is not generated. In sequential mode an
// unreadable height clearance breaks both rules, and the user then gets two boxes: the one about 0
// first, then the one about numbers.
void SliceDialog::checkValuesScheduling(bool& error)
{
    error = false;
    if (form.window == nullptr)
        return;
    Ui_slice& u = form.ui;
    const char* const title = "SliceDialog Scheduling";
    // Runs before any box opens and in both printing modes, so the fields are judged as numbers
    // even where the mode does not use them.
    const bool badNumber = dialogfieldchecks::anyBadNumber(
        {decimalField(u.sequentialPrintingHeightClearance), decimalField(u.sequentialPrintingClearance)});
    // The number test sets the result and the clearance rule below can only raise it. That rule
    // looks at the sign alone, which the factor 1000 does not change: "5" passes, "0" and "-2" are
    // refused.
    error = badNumber;
    // only the sequential mode reads the height clearance; an unreadable one reads as 0
    if (u.sequentialPrintingMode->isChecked()
        && u.sequentialPrintingHeightClearance->text().toDouble() * 1000.0 <= 0.0) {
        QMessageBox::critical(this, tr(title),
                              tr("The height clearance cannot be 0 please fix it or use the continuous mode."),
                              QMessageBox::Ok);
        bringPageForward(u, FormPage{u.tab_4});
        error = true;
    }
    if (badNumber) {
        QMessageBox::critical(this, tr(title), tr(kNumberExpected), QMessageBox::Ok);
        bringPageForward(u, FormPage{u.tab_4});
    }
}

// The range's own skirt, raft or brim dialog checks itself with its own box and comes
// forward on a fault.
#define SLICE_ADHESION_CHECK(slot, member)                                                            \
    void SliceDialog::slot(bool& error)                                                               \
    {                                                                                                 \
        error = false;                                                                                \
        if (form.member == nullptr)                                                                   \
            return;                                                                                   \
        form.member->checkValues();                                                                   \
        error = form.member->error;                                                                   \
        if (error)                                                                                    \
            showRaiseActivate(form.member);                                                           \
    }

// A dialog that was not created has nothing to check and passes. The outcome is read from the
// dialog's `error` member after its checkValues() has run, so the two calls cannot change places.
SLICE_ADHESION_CHECK(checkValuesSkirt, skirtDialog)
SLICE_ADHESION_CHECK(checkValuesRaft, raftDialog)

#undef SLICE_ADHESION_CHECK

void SliceDialog::checkValuesBrim(bool& error)
{
    error = false;
    if (form.brimDialog == nullptr)
        return;
    // Same order as for skirt and raft, but the box is shown here, and the dialog is raised after
    // the user has closed it.
    form.brimDialog->checkValues();
    error = form.brimDialog->error;
    if (!error)
        return;
    QMessageBox::critical(this, tr("SliceDialog Adhesion Brim"), tr(kNumberExpected), QMessageBox::Ok);
    showRaiseActivate(form.brimDialog);
}

// Runs the checks one after another and reports the first failure. The slots it calls pass
// silently without a form, so the missing form has to be turned into an error here.
void SliceDialog::checkValues(bool& error)
{
    error = false;
    if (form.window == nullptr) {
        error = true;  // no form to read a configuration from
        return;
    }
    using Check = void (SliceDialog::*)(bool&);
    const Ui_slice& u = form.ui;
    // One check and the condition for running it.
    struct Step {
        Check check;
        const QCheckBox* onlyWhen;  // null: always; else only when not unchecked
    };
    // The order decides which fault the user sees first. The adhesion dialogs come last and depend
    // on their boxes in the form; a skirt, raft or brim that is switched off cannot block the
    // slicing with old values.
    const Step steps[] = {
        {&SliceDialog::checkValuesCurrentRange, nullptr},
        {&SliceDialog::checkValuesInsets, nullptr},
        {&SliceDialog::checkValuesInfill, nullptr},
        {&SliceDialog::checkValuesTop, nullptr},
        {&SliceDialog::checkValuesBottom, nullptr},
        {&SliceDialog::checkValuesTemperatures, nullptr},
        {&SliceDialog::checkValuesRaftInfill, nullptr},
        {&SliceDialog::checkValuesSupportGeneral, nullptr},
        {&SliceDialog::checkValuesSupportBedTop, nullptr},
        {&SliceDialog::checkValuesSupportBedBottom, nullptr},
        {&SliceDialog::checkValuesSupportBedPillars, nullptr},
        {&SliceDialog::checkValuesSupportObjTop, nullptr},
        {&SliceDialog::checkValuesSupportObjBottom, nullptr},
        {&SliceDialog::checkValuesSupportObjPillars, nullptr},
        {&SliceDialog::checkValuesSupportAdvanced, nullptr},
        {&SliceDialog::checkValuesCooling, nullptr},
        {&SliceDialog::checkValuesGCodeGeneral, nullptr},
        {&SliceDialog::checkValuesGCodeAdvanced, nullptr},
        {&SliceDialog::checkValuesScheduling, nullptr},
        {&SliceDialog::checkValuesTimeEvaluation, nullptr},
        {&SliceDialog::checkValuesPolygon, nullptr},
        {&SliceDialog::checkValuesSkirt, u.Skirt},
        {&SliceDialog::checkValuesRaft, u.Raft},
        {&SliceDialog::checkValuesBrim, u.Brim},
    };
    for (const Step& step : steps) {
        // A partially checked box counts as on, so its dialog is checked too.
        if (step.onlyWhen != nullptr && step.onlyWhen->checkState() == Qt::Unchecked)
            continue;
        bool failed = false;
        (this->*step.check)(failed);
        // The failing check has already shown its box and brought its page forward; running on
        // could cover that page with the next faulty one.
        if (failed) {
            error = true;
            return;
        }
    }
}
