// A slicing configuration shown in the detailed slicer's form: the infill kind boxes, the
// adhesion sections, the merged surfaces, the fan texts, the travel forms, the signals held
// back, and a configuration assembled from one form, shown in another and assembled again.
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>

#include "dialogs/BrimDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SliceDialogWindowFixture.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "slicing/BrimConfiguration.h"
#include "slicing/DetailedJobAssembly.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SupportConfiguration.h"
#include "store/DAOInfillModel.h"
#include "support/Borrowed.h"
#include "support/GuiTestEnv.h"
#include "support/LogCapture.h"
#include "tests/dialogs/InfillPatternFields.h"
#include "tests/dialogs/SliceRangeCompare.h"
#include "ui_TravelConfiguration.h"
#include "ui_dialogBrim.h"
#include "ui_dialogRaft.h"
#include "ui_dialogSkirt.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_slice.h"

namespace slicedialogfromconfigurationtest {

using E = SliceMeshEntry;

// A new pattern of `kind` (1 to 8) whose distances or radii are `size` mm; the caller owns it.
InfillBase2D* makePattern(InfillKind kind, double size, double width = 0.4)
{
    // The pattern is made through the stored model, not by naming a class. Each size field of the
    // model gets the same `size` whatever the kind, so one code path serves all eight kinds and
    // the model picks the fields that its kind needs.
    DAOInfillModel m;
    m.base.kind = kind;
    m.base.extrusionWidth = width;
    m.base.rotation = 30.0;
    m.base.overlap = 10.0;
    m.lineDistance = m.zigZagDistance = m.concentricDistance = m.roundZigZagDistance = size;
    m.hexRadius = m.strongHexRadius = size;
    // Grid and triangle lines carry base data of their own beside m.base. Their rotation 45 and
    // overlap 5 are kept apart from the 30 and 10 set above, so a value taken from the wrong base
    // record has a different number.
    for (DAOInfillBaseConfData* line : {&m.gridHorizontal, &m.gridVertical, &m.triangleHorizontal,
                                        &m.triangleVertical, &m.triangleClosing}) {
        line->extrusionWidth = width;
        line->rotation = 45.0;
        line->overlap = 5.0;
    }
    m.gridHorizontalDistance = m.gridVerticalDistance = size;
    m.triangleHorizontalDistance = m.triangleVerticalDistance = m.triangleClosingDistance = size;
    // Both are filled by the call. The kind written to `made` is dropped because callers already
    // hold the kind they asked for; `pattern` starts as null, so it stays null if the model sets
    // none.
    uint32_t made = 0;
    InfillBase2D* pattern = nullptr;
    m.SetSlicerConfiguration(made, pattern);
    return pattern;
}

// The class and every number of a pattern, "none" for no pattern.
std::string patternText(const InfillBase2D* p)
{
    // The null case has to leave before typeid(*p), which throws std::bad_typeid for a null
    // pointer to a polymorphic class. The text "none" also makes two missing patterns compare as
    // equal.
    if (p == nullptr)
        return "none";
    // Applied to the object, typeid gives the class actually built and not InfillBase2D, so two
    // kinds with the same numbers still give different texts. The name's spelling depends on the
    // compiler: compare these texts with one another, not with a literal.
    std::string out = typeid(*p).name();
    // std::to_string writes six decimals, so 0.4 becomes "0.400000" and a difference well below a
    // millionth is not seen. The order of the numbers is that of patternFields, and it has to be
    // the same for both patterns compared.
    for (double v : infilltest::patternFields(p))
        out += " " + std::to_string(v);
    return out;
}

// What the infill dialog's shown page builds.
std::string shownPattern(InfillDialog* d, int* kind = nullptr)
{
    // The dialog builds a new pattern that this function owns, so the text is taken first and the
    // pattern deleted after it. The caller gets only the text, and the kind if it passed a pointer
    // for it.
    int shownKind = 0;
    InfillBase2D* p = nullptr;
    d->SetSlicerConfiguration(shownKind, p);
    const std::string text = patternText(p);
    delete p;
    if (kind != nullptr)
        *kind = shownKind;
    return text;
}

// Field by field comparison of two configurations over every value the form shows; a
// section present on one side only counts as one difference.
struct Comparison {
    // `checked` holds the name of each comparison made and `differing` the subset that failed.
    // Keeping both lets the round trip ask the opposite question too: which names were compared
    // and found alike.
    std::vector<std::string> checked;
    std::vector<std::string> differing;

    template <class T>
    void same(const std::string& name, const T& a, const T& b)
    {
        // The comparison is an exact ==, for doubles as well. A number that passes through a text
        // field therefore has to come back bit for bit, which is why the values typed by the round
        // trip are short decimals.
        checked.push_back(name);
        if (!(a == b))
            differing.push_back(name);
    }
    void pattern(const std::string& name, uint32_t kindA, const InfillBase2D* a, uint32_t kindB,
                 const InfillBase2D* b)
    {
        // The kind number and the pattern object are stored separately and could disagree, so they
        // are recorded under two names, such as "infill kind" and "infill". A pattern may be null
        // on either side; patternText turns that into "none".
        same(name + " kind", kindA, kindB);
        same(name, patternText(a), patternText(b));
    }
    // False when the section is missing on a side (counted once).
    template <class T>
    bool both(const std::string& name, const T* a, const T* b)
    {
        if (a != nullptr && b != nullptr)
            return true;
        // At least one side is null here. If both are, true is compared with true and the section
        // counts as alike; if one is, true meets false and one difference is recorded. The return
        // value tells the caller not to dereference either side.
        same(name, a == nullptr, b == nullptr);
        return false;
    }
    template <class T>
    void optional(const std::string& name, const std::optional<T>& a, const std::optional<T>& b)
    {
        // Values are compared only when both are set. Otherwise presence is compared: 60 against
        // nothing is a difference, nothing against nothing is not.
        if (a && b)
            same(name, *a, *b);
        else
            same(name, a.has_value(), b.has_value());
    }
};

// Records the fields of one travel slot under the slot's name, for example "travel 3 bucketSize",
// so that a failure tells which phase went wrong and the same field in two slots does not share a
// name.
void compareTravel(Comparison& k, const std::string& slot, const TravelConf& a, const TravelConf& b)
{
    // Takes a pointer to member, so one lambda reads the field from both sides whatever its type.
    // The name is written by hand next to the pointer; the two have to be kept in step or a
    // failure would name the wrong field.
    const auto f = [&](const char* name, auto field) { k.same(slot + " " + name, a.*field, b.*field); };
    f("minimizeRetraction", &TravelConf::minimizeRetraction);
    f("useLocalMoveMatrix", &TravelConf::useLocalMoveMatrix);
    f("bucketSize", &TravelConf::bucketSize);
    f("useChebyshevDistance", &TravelConf::useChebyshevDistance);
    f("useFollowDirection", &TravelConf::useFollowDirection);
    f("followDirectionWeight", &TravelConf::followDirectionWeight);
    f("enableCutExtrusionBeforeMove", &TravelConf::enableCutExtrusionBeforeMove);
    f("cutExtrusionBeforeMoveDistance", &TravelConf::cutExtrusionBeforeMoveDistance);
    f("retractBetweenLayers", &TravelConf::retractBetweenLayers);
    f("forceRetractionBetweenSeqIslands", &TravelConf::forceRetractionBetweenSeqIslands);
    f("forceRetractionAboveDistance", &TravelConf::forceRetractionAboveDistance);
    f("maxNonRetractionMoveDistance", &TravelConf::maxNonRetractionMoveDistance);
    f("nonStationaryRetraction", &TravelConf::nonStationaryRetraction);
    f("enableWipeBeforeRetraction", &TravelConf::enableWipeBeforeRetraction);
    f("wipeBeforeRetractionDistance", &TravelConf::wipeBeforeRetractionDistance);
    f("nonStationaryDeRetraction", &TravelConf::nonStationaryDeRetraction);
    f("enableWipeBeforeDeRetraction", &TravelConf::enableWipeBeforeDeRetraction);
    f("wipeBeforeDeRetractionDistance", &TravelConf::wipeBeforeDeRetractionDistance);
    f("enableWipeAfterRetraction", &TravelConf::enableWipeAfterRetraction);
    f("wipeAfterRetractionDistance", &TravelConf::wipeAfterRetractionDistance);
    f("avoidCrossingPerimeters", &TravelConf::avoidCrossingPerimeters);
    f("additionalOffset", &TravelConf::additionalOffset);
    f("additionalOffsetDistance", &TravelConf::additionalOffsetDistance);
    f("acpShortestOne", &TravelConf::acpShortestOne);
    f("acpFollowPerimetersDirection", &TravelConf::acpFollowPerimetersDirection);
    f("avoidCrossingPerimetersSecondStage", &TravelConf::avoidCrossingPerimetersSecondStage);
}

// Every field the form view writes, but the two debug flags no assembly reads.
Comparison compare(const SlicerConfiguration& a, const SlicerConfiguration& b)
{
    Comparison k;
// The macro turns the member's own name into the recorded name, so the two cannot drift apart. It
// relies on the parameters being called a and b, and is undefined at the end of the function to
// keep it from the rest of the file.
#define SAME(field) k.same(#field, a.field, b.field)
    SAME(cleanDistance);
    SAME(polygonDebug);
    SAME(performPolygonsUnion);
    SAME(miterLimit);
    SAME(keepShellOnly);
    SAME(cleanupMinimumLength);
    SAME(cleanupMinimumArea);
    SAME(insetExtrusionWidths);
    SAME(insetExtrusionOverlaps);
    SAME(insetDebug);
    SAME(skinDebug);
    SAME(vaseMode);
    SAME(upCount);
    SAME(downCount);
    // The comparison only looks at the patterns through raw pointers; the configurations keep
    // ownership. The merged pattern below is a fourth entry of its own, since merged and separate
    // surfaces are stored in different members.
    k.pattern("infill", a.infillKind, a.infill.get(), b.infillKind, b.infill.get());
    k.pattern("topInfill", a.topInfillKind, a.topInfill.get(), b.topInfillKind, b.topInfill.get());
    k.pattern("bottomInfill", a.bottomInfillKind, a.bottomInfill.get(), b.bottomInfillKind, b.bottomInfill.get());
    k.pattern("topBottomInfill", a.topBottomInfillKind, a.topBottomInfill.get(), b.topBottomInfillKind,
              b.topBottomInfill.get());
    // The references inside are taken only after both() has found the section on the two sides. A
    // section missing on one side is one difference and not one per field, which keeps the failure
    // list short. Brim, raft and support follow the same pattern.
    if (k.both("skirt", a.skirt.get(), b.skirt.get())) {
        const SkirtConfiguration& p = *a.skirt;
        const SkirtConfiguration& q = *b.skirt;
        k.same("skirt debug", p.debug, q.debug);
        k.same("skirt distance", p.distance, q.distance);
        k.same("skirt extrusionWidth", p.extrusionWidth, q.extrusionWidth);
        k.same("skirt perimeters", p.perimeters, q.perimeters);
        k.same("skirt slices", p.slices, q.slices);
        k.same("skirt additionalSlices", p.additionalSlices, q.additionalSlices);
        k.same("skirt simplification", p.simplification, q.simplification);
        k.same("skirt simplificationDistance", p.simplificationDistance, q.simplificationDistance);
        k.same("skirt minimumLength", p.minimumLength, q.minimumLength);
    }
    if (k.both("brim", a.brim.get(), b.brim.get())) {
        const BrimConfiguration& p = *a.brim;
        const BrimConfiguration& q = *b.brim;
        k.same("brim debug", p.debug, q.debug);
        k.same("brim distance", p.distance, q.distance);
        k.same("brim extrusionWidth", p.extrusionWidth, q.extrusionWidth);
        k.same("brim perimeters", p.perimeters, q.perimeters);
        k.same("brim slices", p.slices, q.slices);
        k.same("brim additionalSlices", p.additionalSlices, q.additionalSlices);
    }
    if (k.both("raft", a.raft.get(), b.raft.get())) {
        const RaftConfiguration& p = *a.raft;
        const RaftConfiguration& q = *b.raft;
        k.same("raft debug", p.debug, q.debug);
        k.same("raft distance", p.distance, q.distance);
        k.same("raft perimeters", p.perimeters, q.perimeters);
        k.same("raft slices", p.slices, q.slices);
        k.same("raft additionalSlices", p.additionalSlices, q.additionalSlices);
        k.same("raft minimumLength", p.minimumLength, q.minimumLength);
        k.same("raft minimumArea", p.minimumArea, q.minimumArea);
        k.same("raft separation", p.separation, q.separation);
        k.same("raft thickSliceHeight", p.thickSliceHeight, q.thickSliceHeight);
        k.same("raft thinSliceHeight", p.thinSliceHeight, q.thinSliceHeight);
        k.same("raft thickSlices", p.thickSlices, q.thickSlices);
        k.same("raft thinSlices", p.thinSlices, q.thinSlices);
        // The raft's two patterns belong to the raft record, not to the configuration itself, so
        // they are compared inside this block and only when both rafts exist.
        k.pattern("raft thick", p.thickInfillKind, p.thickInfill.get(), q.thickInfillKind, q.thickInfill.get());
        k.pattern("raft thin", p.thinInfillKind, p.thinInfill.get(), q.thinInfillKind, q.thinInfill.get());
    }
    if (k.both("support", a.support.get(), b.support.get())) {
        const SupportConfiguration& p = *a.support;
        const SupportConfiguration& q = *b.support;
        k.same("support Debug", p.Debug, q.Debug);
        k.same("support GenerateSupports", p.GenerateSupports, q.GenerateSupports);
        k.same("support GenerateBedSupports", p.GenerateBedSupports, q.GenerateBedSupports);
        k.same("support GenerateObjectSupports", p.GenerateObjectSupports, q.GenerateObjectSupports);
        k.same("support FilterAccordingToUserSelection", p.FilterAccordingToUserSelection,
               q.FilterAccordingToUserSelection);
        k.same("support GenerateBasedOnUserSelection", p.GenerateBasedOnUserSelection,
               q.GenerateBasedOnUserSelection);
        k.same("support OffsetInOut", p.OffsetInOut, q.OffsetInOut);
        // The flag leaves out the air gap of the bed bottom layer, for which the form has no
        // field: the round trip fills air gaps only for the bed top, the object top and the object
        // bottom.
        const auto layer = [&](const std::string& name, const SupportLayerSettings& x, const SupportLayerSettings& y,
                               bool airGap) {
            if (airGap)
                k.same(name + " AirGap", x.AirGap, y.AirGap);
            k.same(name + " Thickness", x.Thickness, y.Thickness);
            k.same(name + " OffsetDistance", x.OffsetDistance, y.OffsetDistance);
            k.same(name + " EnlargeSmallSurfaceTo", x.EnlargeSmallSurfaceTo, y.EnlargeSmallSurfaceTo);
            k.pattern(name, x.infillKind, x.infill.get(), y.infillKind, y.infill.get());
        };
        layer("bedTop", p.bedTop, q.bedTop, true);
        layer("bedBottom", p.bedBottom, q.bedBottom, false);
        layer("objectTop", p.objectTop, q.objectTop, true);
        layer("objectBottom", p.objectBottom, q.objectBottom, true);
        // Pillars have a clearance where the layers have a thickness and an air gap, hence a
        // second helper. The pattern is recorded under the bare name, so "bedPillars" and
        // "bedPillars kind" both appear in the list.
        const auto pillars = [&](const std::string& name, const SupportPillarSettings& x,
                                 const SupportPillarSettings& y) {
            k.same(name + " Clearance", x.Clearance, y.Clearance);
            k.same(name + " OffsetDistance", x.OffsetDistance, y.OffsetDistance);
            k.same(name + " EnlargeSmallSurfaceTo", x.EnlargeSmallSurfaceTo, y.EnlargeSmallSurfaceTo);
            k.pattern(name, x.infillKind, x.infill.get(), y.infillKind, y.infill.get());
        };
        pillars("bedPillars", p.bedPillars, q.bedPillars);
        pillars("objectPillars", p.objectPillars, q.objectPillars);
        const auto conic = [&](const std::string& name, const SupportConicBottom& x, const SupportConicBottom& y) {
            k.same(name + " Enabled", x.Enabled, y.Enabled);
            k.same(name + " Height", x.Height, y.Height);
            k.same(name + " ConeAngle", x.ConeAngle, y.ConeAngle);
        };
        conic("bedConicBottom", p.bedConicBottom, q.bedConicBottom);
        conic("objectConicBottom", p.objectConicBottom, q.objectConicBottom);
    }
    SAME(homeOffsetX);
    SAME(homeOffsetY);
    SAME(homeOffsetZ);
    // These two may be unset, which the form shows as an empty field, so they go through
    // optional() and not through SAME.
    k.optional("platerTemperature", a.platerTemperature, b.platerTemperature);
    k.optional("fanSpeed", a.fanSpeed, b.fanSpeed);
    SAME(layerStart);
    SAME(layerEnd);
    SAME(sliceFromBed);
    SAME(avoidBurningPrintSurface);
    SAME(dialect);
    SAME(resetExtruderLayer);
    SAME(resetExtruderToolChange);
    SAME(hasIndividualObjects);
    SAME(verbose);
    SAME(XYPrecision);
    SAME(ZPrecision);
    SAME(EPrecision);
    // The slots of b are indexed by the size of a, so both configurations must have the same
    // number of them. Slots are paired by position, not by the phase they stand for.
    for (size_t s = 0; s < a.travelConfs.size(); ++s)
        compareTravel(k, "travel " + std::to_string(s), a.travelConfs[s], b.travelConfs[s]);
    SAME(speedOverrides);
    SAME(fanOverrides);
    SAME(minimumXYMoveSpeed);
    SAME(minimumPrintSpeed);
    SAME(thresholdSpeedLayerTime);
    SAME(maximumSpeed);
    SAME(thresholdFanLayerTime);
    SAME(fwdSliceSpeedSmoothing);
    SAME(fwdMaxSpeedRatio);
    SAME(bwdSliceSpeedSmoothing);
    SAME(bwdMaxSpeedRatio);
    SAME(MinimumPlannerSpeed);
    SAME(MinimumFeedRate);
    SAME(Acceleration);
    SAME(MaxXYJerk);
    SAME(MaxZJerk);
    SAME(MaxEJerk);
    SAME(MaxFeedRateX);
    SAME(MaxFeedRateY);
    SAME(MaxFeedRateZ);
    SAME(MaxFeedRateE);
    SAME(MaxAccelerationX);
    SAME(MaxAccelerationY);
    SAME(MaxAccelerationZ);
    SAME(MaxAccelerationE);
#undef SAME
    return k;
}

// One name per line for a failure message; an empty list gives an empty text.
std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += n + "\n";
    return out;
}

// Fixture around one slice dialog with its sub-dialogs created. show() carries a configuration
// into the form and assemble() carries the form back into a configuration; the tests check the
// widgets between the two, or compare what went in with what came out.
class SliceDialogFromConfigurationTest : public SliceDialogWindowFixture {
protected:
    void SetUp() override
    {
        // The base class has to run first, because the dialog it prepares is used on the next
        // line. The sub-dialogs made there are the ones the tests reach through dialog->form.
        SliceDialogWindowFixture::SetUp();
        dialog->createDialogs();
    }
    void TearDown() override
    {
        // no question about saving on the way out
        dialog->setModified(false);
        SliceDialogWindowFixture::TearDown();
    }

    Ui_slice& u() { return dialog->form.ui; }
    // The enumerator is used directly as the array index, so the order of E::Infill and the order
    // of form.infillDialogs have to match. A value inserted in only one of them would make the
    // tests look at the wrong dialog.
    InfillDialog* infill(E::Infill f) { return dialog->form.infillDialogs[size_t(f)]; }

    // The configuration shown, with the standard output it wrote.
    std::string show(const SlicerConfiguration& c)
    {
        // The capture has to exist before the form is filled, and its text is taken while it is
        // still alive. Callers that do not care about the output drop the returned text.
        LogCapture out;
        dialog->SetGUIFromSlicerConfiguration(c);
        return out.text();
    }

    // Range 0 stored from the form, its sub-dialogs' forms taken as their OK takes them, and
    // assembled as the Slice button assembles it; the project owns the result.
    const SlicerConfiguration* assemble()
    {
        // The commits come before the range is stored and assembled. fill() writes the travel
        // values straight into the widgets and relies on this step to move them into the models.
        for (InfillDialog* d : dialog->form.infillDialogs)
            d->setModelFromGUI();
        for (TravelConfigurationDialog* d : dialog->form.travelDialogs)
            d->setModelFromGUI();
        dialog->globalEntry.storeLayerRangeFromUI(dialog->form.window, dialog->form, 0);
        // Created on first use and kept, so a second call in the same test adds to the same
        // project. The round trip depends on this: it still reads its first configuration after
        // two more calls.
        if (dialog->project == nullptr)
            dialog->project = new SlicerProject;
        // A new instance for each call means that its list holds this call's result alone. With
        // one shared instance the second call would find two entries and the size check at the end
        // would return null.
        instances.push_back(std::make_unique<SlicerProjectInstance>());
        DetailedJobSettings settings;
        bool error = false;
        // It is in place before the assembly starts, so that a message box does not stop the test
        // run. The boxes it recorded are turned into failures below, each with its title and text.
        ModalAnswerer answerer;
        LogCapture out;
        dialog->SetSlicerConfigurationFromGUI(&dialog->globalEntry, instances.back().get(), &settings, error);
        EXPECT_FALSE(error) << out.text();
        for (const ModalAnswerer::Box& box : answerer.boxes)
            ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
        const auto& made = instances.back()->configurations;
        // Range 0 alone has to give exactly one configuration; any other number is reported as
        // null, so callers check the pointer before they use it.
        return made.size() == 1 ? made[0] : nullptr;
    }

    // Held by pointer, so the instances keep their addresses when the vector grows. As a member it
    // outlives the call that filled it and is destroyed only after TearDown has run.
    std::vector<std::unique_ptr<SlicerProjectInstance>> instances;
};

// ---- infill kinds ----------------------------------------------------------------------------

TEST_F(SliceDialogFromConfigurationTest, InfillKindsSelectTheirIndexAndAnOtherKindLeavesTheBox)
{
    // a box of its own: a change of the form's boxes makes the infill dialogs show their kinds
    QComboBox own;
    for (int k = 0; k < u().InfillInfillType->count(); ++k)
        own.addItem(u().InfillInfillType->itemText(k));
    // Nine items give the indices 0 to 8, one for each kind tried below. The check stops the test
    // here if an item is added, because kind 9 would then be a valid index and the second half
    // would lose its sense.
    ASSERT_EQ(own.count(), 9);
    QComboBox* box = &own;
    for (uint32_t kind = 0; kind <= 8; ++kind) {
        // The box starts on an index other than the expected one: 4 for kind 3, and 3 for the
        // rest. Without this, a call that changed nothing would pass for kind 3.
        box->setCurrentIndex(kind == 3 ? 4 : 3);
        LogCapture out;
        SliceDialog::SetInfillType(kind, box);
        EXPECT_EQ(box->currentIndex(), int(kind));
        EXPECT_EQ(out.text(), "");
    }
    // 9 is the first value past the list and 0xffffffff the largest 32-bit one. Converted to int
    // the latter is -1, which QComboBox takes as no selection, so this also checks that such a
    // value is not simply handed on to setCurrentIndex.
    for (InfillKind kind : {InfillKind(9), InfillKind(0xffffffffu)}) {
        box->setCurrentIndex(2);
        LogCapture out;
        SliceDialog::SetInfillType(kind, box);
        EXPECT_EQ(box->currentIndex(), 2) << kind;
        EXPECT_EQ(out.text(), "SetInfillType : not such kind of infill type \n");
    }

    // the whole form: kind 9 for the infill leaves its box as it was, and says so
    SlicerConfiguration c;
    c.infillKind = static_cast<InfillKind>(9);  // no kind
    {
        // Held back because a change of this box would otherwise reach its infill dialog. The
        // blocker ends with the braces, so show() below runs with the form's signals in their
        // usual state.
        const QSignalBlocker block(u().InfillInfillType);
        u().InfillInfillType->setCurrentIndex(5);
    }
    const std::string log = show(c);
    EXPECT_EQ(u().InfillInfillType->currentIndex(), 5);
    // Searched for and not compared as a whole, since filling the complete form may write other
    // lines too.
    EXPECT_NE(log.find("SetInfillType : not such kind of infill type \n"), std::string::npos) << log;
}

// ---- skirt, brim and raft --------------------------------------------------------------------

TEST_F(SliceDialogFromConfigurationTest, AdhesionSectionsSwitchTheirBoxesAndOnlyPresentOnesFillTheirDialogs)
{
    struct Case {
        const char* label;
        bool skirt, brim, raft;
    };
    // No case has two sections at once. A value written into the dialog of a section that is
    // absent therefore shows up as a change in a snapshot that has to stay equal.
    const Case cases[] = {
        {"none", false, false, false},
        {"a brim, no raft", false, true, false},
        {"a raft, no brim", false, false, true},
        {"a skirt only", true, false, false},
    };
    SkirtDialog* skirt = dialog->form.skirtDialog;
    BrimDialog* brim = dialog->form.brimDialog;
    RaftDialog* raft = dialog->form.raftDialog;
    for (const Case& t : cases) {
        SCOPED_TRACE(t.label);
        // every box on, every dialog field a text no configuration gives
        for (QCheckBox* box : {u().Skirt, u().Brim, u().Raft})
            box->setCheckState(Qt::Checked);
        for (QWidget* d : std::initializer_list<QWidget*>{skirt, brim, raft})
            for (QLineEdit* line : d->findChildren<QLineEdit*>())
                line->setText("untouched");
        {
            // The two type boxes go to 0, which is neither of the expected indices 1 and 6, and do
            // so silently so that the infill dialogs do not follow.
            const QSignalBlocker thickBlock(u().RaftThickInfillType);
            const QSignalBlocker thinBlock(u().RaftThinInfillType);
            u().RaftThickInfillType->setCurrentIndex(0);
            u().RaftThinInfillType->setCurrentIndex(0);
        }
        // Taken after the texts were overwritten, so "untouched" is part of each snapshot. A
        // setter that cleared or defaulted the fields of an absent section would then differ from
        // it.
        const auto skirtBefore = slicerangecompare::widgetValues(skirt);
        const auto brimBefore = slicerangecompare::widgetValues(brim);
        const auto raftBefore = slicerangecompare::widgetValues(raft);

        SlicerConfiguration c;
        // The sections are local objects lent to the configuration through borrowed(), so they
        // have to stay alive until show() has read them. All three are filled in every case; only
        // the flags of the case decide which are attached.
        SkirtConfiguration s;
        // Skirt and brim lengths are kept in thousandths of a millimetre: 5000 has to appear as 5,
        // the width 450 as 0.45 and the minimum length 7500 as 7.5.
        s.distance = 5000;
        s.extrusionWidth = 450;
        s.perimeters = 2;
        s.slices = 3;
        s.additionalSlices = 1;
        s.simplification = true;
        s.simplificationDistance = 250.0;
        s.minimumLength = 7500;
        s.debug = true;
        BrimConfiguration b;
        b.distance = 2500;
        b.extrusionWidth = 350;
        b.perimeters = 4;
        b.slices = 2;
        b.additionalSlices = 0;
        b.debug = true;
        RaftConfiguration r;
        r.debug = true;
        r.distance = 3000;
        r.perimeters = 2;
        r.slices = 4;
        r.additionalSlices = 1;
        // The raft mixes units. Its distance of 3000 is shown as 3, but the minimum length and
        // area appear with the number stored here, and separation and slice heights are already in
        // millimetres.
        r.minimumLength = 12000;
        r.minimumArea = 2.5e6;
        r.separation = 0.25;
        r.thickSliceHeight = 0.3;
        r.thinSliceHeight = 0.15;
        r.thickSlices = 2;
        r.thinSlices = 3;
        r.thickInfillKind = InfillKindParallelLine;
        r.thinInfillKind = InfillKindZigZag;
        // makePattern hands over ownership, which the shared pointer takes at once. The local
        // pointers are kept beside the raft's own because the checks at the end compare the
        // dialogs with these same objects.
        std::shared_ptr<InfillBase2D> thick(makePattern(InfillKindParallelLine, 1.5));
        std::shared_ptr<InfillBase2D> thin(makePattern(InfillKindZigZag, 0.8));
        r.thickInfill = thick;
        r.thinInfill = thin;
        c.skirt = t.skirt ? borrowed(s) : nullptr;
        c.brim = t.brim ? borrowed(b) : nullptr;
        c.raft = t.raft ? borrowed(r) : nullptr;
        show(c);

        // All three boxes were checked beforehand, so an absent section shows that its box is
        // switched off, while a present one shows that its box is left on.
        EXPECT_EQ(u().Skirt->checkState(), t.skirt ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(u().Brim->checkState(), t.brim ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(u().Raft->checkState(), t.raft ? Qt::Checked : Qt::Unchecked);
        if (!t.skirt) {
            EXPECT_EQ(slicerangecompare::widgetValues(skirt), skirtBefore);
        }
        if (!t.brim) {
            EXPECT_EQ(slicerangecompare::widgetValues(brim), brimBefore);
        }
        if (!t.raft) {
            EXPECT_EQ(slicerangecompare::widgetValues(raft), raftBefore);
            // The type boxes sit on the main form and not in the raft dialog, so the snapshot does
            // not cover them and they are checked on their own.
            EXPECT_EQ(u().RaftThickInfillType->currentIndex(), 0);
            EXPECT_EQ(u().RaftThinInfillType->currentIndex(), 0);
        }
        if (t.skirt) {
            const Ui_dialogSkirt& d = skirt->ui;
            // lengths in the millimetres the skirt setter reads
            EXPECT_EQ(d.Distance->text(), "5");
            EXPECT_EQ(d.ExtrusionWidth->text(), "0.45");
            EXPECT_EQ(d.SimplificationDistance->text(), "0.25");
            EXPECT_EQ(d.PolygonMinimumLength->text(), "7.5");
            EXPECT_EQ(d.Perimeters->text(), "2");
            EXPECT_EQ(d.Slices->text(), "3");
            EXPECT_EQ(d.AdditionalSlices->text(), "1");
            EXPECT_EQ(d.Simplification->checkState(), Qt::Checked);
            EXPECT_EQ(d.Debug->checkState(), Qt::Checked);
        }
        if (t.brim) {
            const Ui_dialogBrim& d = brim->ui;
            EXPECT_EQ(d.Distance->text(), "2.5");
            EXPECT_EQ(d.ExtrusionWidth->text(), "0.35");
            EXPECT_EQ(d.Perimeters->text(), "4");
            EXPECT_EQ(d.Slices->text(), "2");
            EXPECT_EQ(d.AdditionalSlices->text(), "0");
            EXPECT_EQ(d.Debug->checkState(), Qt::Checked);
        }
        if (t.raft) {
            const Ui_dialogRaft& d = raft->ui;
            EXPECT_EQ(d.Distance->text(), "3");
            EXPECT_EQ(d.PerimeterMinimumLength->text(), "12000");  // as typed, no unit
            EXPECT_EQ(d.PerimeterMinimumArea->text(), "2.5e+06");
            EXPECT_EQ(d.Separation->text(), "0.25");
            EXPECT_EQ(d.ThickSliceLayerHeight->text(), "0.3");
            EXPECT_EQ(d.ThinSliceLayerHeight->text(), "0.15");
            EXPECT_EQ(d.Perimeters->text(), "2");
            EXPECT_EQ(d.Slices->text(), "4");
            EXPECT_EQ(d.AdditionalSlices->text(), "1");
            EXPECT_EQ(d.ThickSlices->text(), "2");
            EXPECT_EQ(d.ThinSlices->text(), "3");
            EXPECT_EQ(d.Debug->checkState(), Qt::Checked);
            EXPECT_EQ(u().RaftThickInfillType->currentIndex(), 1);
            EXPECT_EQ(u().RaftThinInfillType->currentIndex(), 6);
            // The main form's box shows only the kind. Building a pattern from the dialog and
            // comparing class and numbers shows that the distance, width and the other values
            // arrived as well.
            EXPECT_EQ(shownPattern(infill(E::RaftThickI)), patternText(thick.get()));
            EXPECT_EQ(shownPattern(infill(E::RaftThinI)), patternText(thin.get()));
        }
    }
}

// ---- top and bottom surfaces ------------------------------------------------------------------

TEST_F(SliceDialogFromConfigurationTest, MergedSurfacesShowTheMergedPatternOnTopAndBottom)
{
    // Three different kinds with three different sizes, so a pattern shown on the wrong surface
    // differs both in its index and in its text.
    std::shared_ptr<InfillBase2D> merged(makePattern(InfillKindGridLine, 1.25));
    std::shared_ptr<InfillBase2D> top(makePattern(InfillKindZigZag, 0.45));
    std::shared_ptr<InfillBase2D> bottom(makePattern(InfillKindRoundZigZag, 0.6));
    struct Case {
        const char* label;
        bool merged;
        Qt::CheckState before;
    };
    // The merge box starts in the state opposite to the expected one, so each case needs a real
    // change: unchecked becomes checked for merged surfaces, and checked becomes unchecked for
    // separate ones.
    for (const Case& t : {Case{"merged", true, Qt::Unchecked}, Case{"separate", false, Qt::Checked}}) {
        SCOPED_TRACE(t.label);
        u().MergeTopAndBottomSurfaces->setCheckState(t.before);
        {
            const QSignalBlocker topBlock(u().TopInfillType);
            const QSignalBlocker bottomBlock(u().BottomInfillType);
            u().TopInfillType->setCurrentIndex(0);
            u().BottomInfillType->setCurrentIndex(0);
        }
        SlicerConfiguration c;
        // The merged pattern is set in both cases. With separate surfaces it stands beside the top
        // and bottom patterns and must not win over them, so its presence alone does not mean
        // merged surfaces.
        c.topBottomInfillKind = InfillKindGridLine;
        c.topBottomInfill = merged;
        if (!t.merged) {
            c.topInfillKind = InfillKindZigZag;
            c.topInfill = top;
            c.bottomInfillKind = InfillKindRoundZigZag;
            c.bottomInfill = bottom;
        }
        show(c);
        EXPECT_EQ(u().MergeTopAndBottomSurfaces->checkState(), t.merged ? Qt::Checked : Qt::Unchecked);
        // Indices equal kind numbers: 2 is the grid, 6 the zigzag and 8 the round zigzag. The
        // boxes started at 0, so none of these can be left over.
        EXPECT_EQ(u().TopInfillType->currentIndex(), t.merged ? 2 : 6);
        EXPECT_EQ(u().BottomInfillType->currentIndex(), t.merged ? 2 : 8);
        int kind = -1;
        EXPECT_EQ(shownPattern(infill(E::TopI), &kind), patternText(t.merged ? merged.get() : top.get()));
        EXPECT_EQ(kind, t.merged ? 2 : 6);
        EXPECT_EQ(shownPattern(infill(E::BottomI), &kind), patternText(t.merged ? merged.get() : bottom.get()));
        EXPECT_EQ(kind, t.merged ? 2 : 8);
        // the bottom rows follow the merge box as its slot would set them
        EXPECT_EQ(u().BottomInfillType->isEnabled(), !t.merged);
        EXPECT_EQ(u().bottomInfillConfiguration->isEnabled(), !t.merged);
    }
}

// ---- fan and bed temperature --------------------------------------------------------------

TEST_F(SliceDialogFromConfigurationTest, FanValuesShowTheirPercentageAndMissingValuesEmptyTheirFields)
{
    SlicerConfiguration c;
    // 128 of 255 is 50.2 percent, shown as 50. The same number is used for the cooling maximum so
    // that both percentage fields are held to the same rounding.
    c.fanSpeed = 128;
    c.platerTemperature = 60.5;
    c.maximumSpeed = 128;
    show(c);
    EXPECT_EQ(u().FanSpeed->text(), "128");
    EXPECT_EQ(u().FanPercentage->text(), "50");
    EXPECT_EQ(u().PlaterTemperature->text(), "60.5");
    EXPECT_EQ(u().CoolingMaximumSpeed->text(), "128");
    EXPECT_EQ(u().CoolingMaximumSpeedPercentage->text(), "50");

    // Shown over the form that the first half filled, so the empty texts prove that an unset fan
    // speed or temperature clears its field. 77 of 255 is 30.2 percent and gives 30.
    SlicerConfiguration none;
    none.maximumSpeed = 77;
    show(none);
    EXPECT_EQ(u().FanSpeed->text(), "");
    EXPECT_EQ(u().FanPercentage->text(), "");
    EXPECT_EQ(u().PlaterTemperature->text(), "");
    EXPECT_EQ(u().CoolingMaximumSpeedPercentage->text(), "30");  // 30 % of 255 is 77 again
}

// ---- supports ------------------------------------------------------------------------------

TEST_F(SliceDialogFromConfigurationTest, NoSupportRecordSwitchesSupportsOffAndLeavesTheirFields)
{
    // These values are put in before a configuration without support is shown. Only the main
    // switch may change; the bed switch, the thickness and the pattern index have to survive.
    u().SupportGenerateSupports->setCheckState(Qt::Checked);
    u().SupportGenerateBedSupports->setCheckState(Qt::Checked);
    u().SupportBedTopThickness->setText("untouched");
    {
        const QSignalBlocker block(u().SupportBedTopInfillType);
        u().SupportBedTopInfillType->setCurrentIndex(3);
    }
    show(SlicerConfiguration());
    EXPECT_EQ(u().SupportGenerateSupports->checkState(), Qt::Unchecked);
    EXPECT_EQ(u().SupportGenerateBedSupports->checkState(), Qt::Checked);
    EXPECT_EQ(u().SupportBedTopThickness->text(), "untouched");
    EXPECT_EQ(u().SupportBedTopInfillType->currentIndex(), 3);

    // Now a record is present, and it has to overwrite what the first half left alone.
    // GenerateBedSupports is not set here, so its box goes from checked to unchecked by the
    // record's default.
    SupportConfiguration s;
    s.GenerateSupports = true;
    s.OffsetInOut = 1500;
    s.bedTop.Thickness = 0.8;
    // The bed top's air gap appears in SupportAirGapLayers, a field whose name does not mention
    // the bed top. It is shown in the unit it is stored in, while OffsetInOut is divided by 1000.
    s.bedTop.AirGap = 0.2;
    s.bedTop.infillKind = InfillKindConcentric;
    std::shared_ptr<InfillBase2D> pattern(makePattern(InfillKindConcentric, 2.0));
    s.bedTop.infill = pattern;
    SlicerConfiguration c;
    c.support = borrowed(s);
    show(c);
    // Ends the loan as soon as the form has been filled. The checks below read only the form and
    // the pattern, which is held by its own shared pointer.
    c.support = nullptr;
    EXPECT_EQ(u().SupportGenerateSupports->checkState(), Qt::Checked);
    EXPECT_EQ(u().SupportGenerateBedSupports->checkState(), Qt::Unchecked);
    EXPECT_EQ(u().SupportOffsetInOutDistance->text(), "1.5");  // millimetres, as the setter reads
    EXPECT_EQ(u().SupportBedTopThickness->text(), "0.8");
    EXPECT_EQ(u().SupportAirGapLayers->text(), "0.2");
    EXPECT_EQ(u().SupportBedTopInfillType->currentIndex(), 4);
    EXPECT_EQ(shownPattern(infill(E::SupportBedTopI)), patternText(pattern.get()));
}

// ---- travel ------------------------------------------------------------------------------------

TEST_F(SliceDialogFromConfigurationTest, TravelFormsShowMillimetresAndKeepTheirGridAndHelicoidalFields)
{
    TravelConfigurationDialog* d = dialog->form.travelDialogs[0];
    Ui_TravelConfiguration& f = d->form();
    // Fields of the form that a travel configuration does not fill. The marker text is no number,
    // so any value written by the setter would replace it visibly; the two boxes and the mode
    // below are the same check for widgets without text.
    QLineEdit* const kept[] = {f.GridGranularity, f.GridNeighbourLevels, f.helicoidalXYDistance, f.helicoidalOffset,
                               f.helicoidalXYSpeed};
    for (QLineEdit* line : kept)
        line->setText("kept");
    f.UseGridMoveMatrix->setCheckState(Qt::Checked);
    f.helicoidalLayerChange->setCheckState(Qt::Checked);
    f.helicoidalMode->setCurrentIndex(1);
    int modifiedCount = 0;
    // Connected after the widgets were prepared, so the count covers the setter call alone.
    QObject::connect(d, &TravelConfigurationDialog::modified, [&] { ++modifiedCount; });

    TravelConf t;
    // Six distances get the same 1500 and are all expected as 1.5. The bucket size and the weight
    // are shown without scaling: 2500 stays 2500.
    t.cutExtrusionBeforeMoveDistance = 1500;
    t.maxNonRetractionMoveDistance = 1500;
    t.wipeBeforeRetractionDistance = 1500;
    t.wipeBeforeDeRetractionDistance = 1500;
    t.wipeAfterRetractionDistance = 1500;
    t.additionalOffsetDistance = 1500;
    t.bucketSize = 2500;
    t.followDirectionWeight = 7;
    // Flipped from the default instead of set to a fixed value, so these two boxes are tested with
    // something other than a default-made TravelConf would give.
    t.minimizeRetraction = !t.minimizeRetraction;
    t.acpShortestOne = !t.acpShortestOne;
    SliceDialog::SetTravelGUIFromTravelConf(&f, t);
    for (QLineEdit* line : {f.CutExtrusionBeforeMoveDistance, f.MaximumNonRetractionMoveDistance,
                            f.WipeBeforeRetractionDistance, f.WipeBeforeDeRetractionDistance,
                            f.WipeAfterRetractionDistance, f.ACPAdditionalOffsetDistance})
        EXPECT_EQ(line->text(), "1.5") << line->objectName().toStdString();
    EXPECT_EQ(f.BucketSize->text(), "2500");
    EXPECT_EQ(f.FollowDirectionWeight->text(), "7");
    EXPECT_EQ(f.MinimizeRetractions->checkState(), t.minimizeRetraction ? Qt::Checked : Qt::Unchecked);
    EXPECT_EQ(f.ACPShortestOne->checkState(), t.acpShortestOne ? Qt::Checked : Qt::Unchecked);
    for (QLineEdit* line : kept)
        EXPECT_EQ(line->text(), "kept") << line->objectName().toStdString();
    EXPECT_EQ(f.UseGridMoveMatrix->checkState(), Qt::Checked);
    EXPECT_EQ(f.helicoidalLayerChange->checkState(), Qt::Checked);
    EXPECT_EQ(f.helicoidalMode->currentIndex(), 1);
    EXPECT_EQ(modifiedCount, 0);

    // through the whole form: each dialog shows its own phase's slot, "Top" the slot after
    // "Top/Bottom", which no dialog shows
    SlicerConfiguration c;
    // Each slot is marked with its own number, 100 plus its index, so the text in a dialog tells
    // which slot it was filled from.
    for (size_t s = 0; s < c.travelConfs.size(); ++s)
        c.travelConfs[s].bucketSize = uint32_t(100 + s);
    show(c);
    // Position is the dialog, value minus 100 the slot. Dialogs 0 and 1 show slots 0 and 1, dialog
    // 2 already shows slot 3, dialogs 8 to 13 show 13 to 18 and the last four go back to 9 to 12.
    // The table has to change with the order of either side.
    const int expected[18] = {100, 101, 103, 104, 105, 106, 107, 108, 113,
                              114, 115, 116, 117, 118, 109, 110, 111, 112};
    for (size_t k = 0; k < 18; ++k)
        EXPECT_EQ(dialog->form.travelDialogs[k]->form().BucketSize->text(), QString::number(expected[k])) << k;
}

// ---- no modification -----------------------------------------------------------------------

TEST_F(SliceDialogFromConfigurationTest, ShowingAConfigurationRunsNoEditSlotAndMarksNothingModified)
{
    dialog->setModified(false);
    // Two densities, a speed and the mm/s unit are placed so that a slot run by mistake would
    // leave a trace in them. The configuration shown below turns on vase mode and needs the other
    // unit, the two changes that could set such slots off.
    u().TopDensity->setText("42");
    u().InfillDensity->setText("17");
    u().CoolingMinimumPrintSpeed->setText("10");
    u().CoolUnitmms->setChecked(true);
    int skirtModified = 0;
    QObject::connect(dialog->form.skirtDialog, &SkirtDialog::modified, [&] { ++skirtModified; });

    SlicerConfiguration c;
    SkirtConfiguration skirt;
    BrimConfiguration brim;
    RaftConfiguration raft;
    SupportConfiguration support;
    c.skirt = borrowed(skirt);
    c.brim = borrowed(brim);
    c.raft = borrowed(raft);
    c.support = borrowed(support);
    // Qt's check boxes signal only when their state changes, so a few flags are flipped away from
    // their defaults to give the setters something that could be signalled.
    skirt.simplification = !skirt.simplification;
    skirt.debug = !skirt.debug;
    c.vaseMode = true;
    c.polygonDebug = !c.polygonDebug;
    c.dialect = GCodeDialect::UltiGCode;
    c.minimumPrintSpeed = 900;
    c.insetExtrusionWidths = {450, 400, 350};
    // The literal is split after \xa9 because a hex escape runs on over every hex digit that
    // follows, and the b of "but" is one. The two bytes form one UTF-8 letter, which has to reach
    // the editor as a single character.
    c.layerStart = "G92 E0 ; d\xc3\xa9" "but";
    show(c);
    c.skirt = nullptr;
    c.brim = nullptr;
    c.raft = nullptr;
    c.support = nullptr;

    EXPECT_FALSE(dialog->form.modified);
    EXPECT_FALSE(dialog->form.window->isWindowModified());
    EXPECT_EQ(skirtModified, 0);
    // the vase-mode slot would have changed these, the unit slot converted the speed
    EXPECT_EQ(u().TopDensity->text(), "42");
    EXPECT_EQ(u().InfillDensity->text(), "17");
    EXPECT_TRUE(u().CoolUnitmmmin->isChecked());
    EXPECT_FALSE(u().CoolUnitmms->isChecked());
    // The speed is expected exactly as stored. A conversion between the units on the way would
    // have multiplied or divided 900 by 60.
    EXPECT_EQ(u().CoolingMinimumPrintSpeed->text(), "900");
    EXPECT_EQ(u().gcodeDialect->currentIndex(), 2);
    EXPECT_EQ(u().VaseMode->checkState(), Qt::Checked);
    // the inset table in millimetres, no overlaps without advanced insets
    QTableWidget* table = u().InsetsExtrusionWidths;
    // An assertion and not an expectation, because item() returns null for a row that does not
    // exist and the next lines dereference it.
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 0)->text(), "0.45");
    EXPECT_EQ(table->item(2, 0)->text(), "0.35");
    EXPECT_EQ(table->item(1, 1), nullptr);
    EXPECT_EQ(u().InsetsCount->text(), "3");
    EXPECT_EQ(dialog->form.gcodeEditors[0].textEditGCode->toPlainText(),
              QString::fromUtf8("G92 E0 ; d\xc3\xa9" "but"));
}

// ---- the round trip ------------------------------------------------------------------------

// One form's values: `a` for the form assembled first, `b` for the form it is shown in.
struct Texts {
    QLineEdit* field;
    QString a, b;
};
// The same pair of values for a check box. Neither struct owns its widget; the form does.
struct Flags {
    QCheckBox* box;
    bool a, b;
};

// Adds fill(), which puts one of two sets of values into the whole form. One form object plays
// both parts: it is filled with the first set and assembled, then overwritten with the second
// before the first configuration is shown in it.
class SliceDialogRoundTripTest : public SliceDialogFromConfigurationTest {
protected:
    // Every value the form view writes, as a user sets it, signals held back so that no
    // slot rewrites one; `first` chooses the a or b column. Sub-dialog forms are committed
    // by assemble().
    void fill(bool first, bool merged)
    {
        Ui_slice& f = u();
        // The two columns have to differ for any value that compare() looks at, otherwise the test
        // reports the name as alike. A field added to compare() therefore needs a pair here, or an
        // entry in one of the lists below.
        std::vector<Texts> texts = {
            {f.polygonCleanDistance, "12.5", "7"},
            {f.offsetMiterLimit, "3", "4.5"},
            {f.InsetsCleanupMinimumLength, "450", "300"},
            {f.InsetsCleanupMinimumArea, "2600", "1800"},
            {f.TopLayers, "5", "3"},
            {f.BottomLayers, "4", "7"},
            {f.OriginX, "1.5", "-2"},
            {f.OriginY, "2", "3.25"},
            {f.OriginZ, "0.3", "0"},
            {f.PlaterTemperature, "60", "70.5"},
            {f.FanSpeed, "128", "200"},
            {f.GCodeXYPrecision, "3", "4"},
            {f.GCodeZPrecision, "2", "3"},
            {f.GCodeEPrecision, "5", "6"},
            {f.CoolingMinimumXYMoveSpeed, "1200", "900"},
            {f.CoolingMinimumPrintSpeed, "600", "20"},
            {f.CoolingThresholdSpeedLayerTime, "25", "12.5"},
            {f.CoolingMaximumSpeed, "200", "100"},
            {f.CoolingThresholdFanLayerTime, "35", "8"},
            {f.CoolingFwdMaxSpeedRatio, "1.4", "1.1"},
            {f.CoolingBwdMaxSpeedRatio, "2.5", "1.7"},
            {f.SupportOffsetInOutDistance, "1.5", "0.5"},
            {f.overhangsAngle, "45", "45"},  // not shown: both forms pass the angle check
        };
        // Plain numeric fields whose exact value does not matter. They get generated numbers, so
        // adding one here needs no values to be thought up.
        QLineEdit* const decimals[] = {
            f.TEMinimumPlannerSpeed, f.TEMinimumFeedRate, f.TEAcceleration, f.TEMaxXYJerk, f.TEMaxZJerk,
            f.TEMaxEJerk, f.TEMaxFeedRateX, f.TEMaxFeedRateY, f.TEMaxFeedRateZ, f.TEMaxFeedRateE,
            f.TEMaxAccelerationX, f.TEMaxAccelerationY, f.TEMaxAccelerationZ, f.TEMaxAccelerationE,
            f.SupportAirGapLayers, f.SupportBedTopThickness, f.SupportBedTopOffsetDistance,
            f.SupportBedTopEnlargeSmallSurfaceTo, f.SupportBedBottomThickness, f.SupportBedBottomOffsetDistance,
            f.SupportBedBottomEnlargeSmallSurfaceTo, f.SupportBedClearance, f.SupportBedOffsetDistance,
            f.SupportBedEnlargeSmallSurfaceTo, f.SupportBedEnlargeFromLayer, f.coneOverhangsAngle,
            f.SupportObjTopAirGap, f.SupportObjTopThickness, f.SupportObjTopOffsetDistance,
            f.SupportObjTopEnlargeSmallSurfaceTo, f.SupportObjBottomAirGap, f.SupportObjBottomThickness,
            f.SupportObjBottomOffsetDistance, f.SupportObjBottomEnlargeSmallSurfaceTo, f.SupportObjClearance,
            f.SupportObjOffsetDistance, f.SupportObjEnlargeSmallSurfaceTo, f.SupportObjConicBottomHeight,
            f.SupportObjConeAngle};
        // Column a starts at 0.5 and rises by 0.25, column b starts at 20 and rises by 1; the 39
        // entries take a up to 10, so the columns never meet. Neighbouring fields differ as well,
        // which exposes two fields swapped. Quarters are exact in binary and short as text, so
        // they survive the exact comparison.
        for (size_t i = 0; i < std::size(decimals); ++i)
            texts.push_back({decimals[i], QString::number(0.5 + 0.25 * double(i)), QString::number(20.0 + double(i))});
        // Most pairs are opposites. The merge box takes the wanted state in form a and the reverse
        // in form b, so over the two runs of the test showing a configuration has to switch it in
        // both directions. The three advanced infill boxes stay off in both forms.
        const std::vector<Flags> flags = {
            {f.DebugPolygons, true, false}, {f.PerformPolygonsUnion, false, true},
            {f.KeepOnlyPolygonShells, true, false}, {f.InsetsDebug, true, false},
            {f.InfillDebug, true, false}, {f.VaseMode, true, false},
            {f.MergeTopAndBottomSurfaces, merged, !merged},
            // every section on in both forms, so that each of their fields is compared
            {f.Skirt, true, true}, {f.Brim, true, true}, {f.Raft, true, true},
            {f.SupportGenerateSupports, true, true}, {f.SupportDebug, true, false},
            {f.SupportGenerateBedSupports, true, false}, {f.SupportGenerateObjectSupports, false, true},
            {f.SupportUserFiltering, true, false}, {f.SupportUserGeneration, true, false},
            {f.SupportBedConicBase, true, false}, {f.SupportObjConicBase, false, true},
            {f.SliceFromBed, false, true}, {f.AvoidBurningPrintSurface, true, false},
            {f.ResetExtruderEachLayer, true, false}, {f.ResetExtruderEachToolChange, true, false},
            {f.HasIndividualObjects, true, false}, {f.GCodeVerbose, false, true},
            {f.CoolingSpeedOverrides, false, true}, {f.CoolingFanOverrides, true, false},
            {f.CoolingFwdSliceSpeedSmoothing, false, true}, {f.CoolingBwdSliceSpeedSmoothing, true, false},
            {f.UseAdvancedInfill, false, false}, {f.UseAdvancedTopInfill, false, false},
            {f.UseAdvancedBottomInfill, false, false}};
        // A blocker works as long as it exists, so they are collected in a local vector and these
        // widgets stay silent until fill() returns. A blocker made inside the loops would release
        // its widget before the later fields are set.
        std::vector<QSignalBlocker> held;
        for (const Texts& t : texts) {
            held.emplace_back(t.field);
            t.field->setText(first ? t.a : t.b);
        }
        for (const Flags& t : flags) {
            held.emplace_back(t.box);
            t.box->setCheckState((first ? t.a : t.b) ? Qt::Checked : Qt::Unchecked);
        }
        // These are changed below by other calls than setText or setCheckState, so they are not in
        // the two lists and need their blockers before the first change.
        for (QWidget* w : std::initializer_list<QWidget*>{f.CoolUnitmmmin, f.CoolUnitmms, f.gcodeDialect,
                                                          f.continuousPrintingMode, f.InsetsExtrusionWidths})
            held.emplace_back(w);
        // b in mm/s: a form view that did not select mm/min would read its speeds times 60
        (first ? f.CoolUnitmmmin : f.CoolUnitmms)->setChecked(true);
        f.gcodeDialect->setCurrentIndex(first ? 2 : 1);
        f.continuousPrintingMode->setChecked(true);

        // insets in mm: width and overlap
        const std::vector<std::pair<const char*, const char*>> insets =
            first ? std::vector<std::pair<const char*, const char*>>{{"0.45", "0.05"}, {"0.4", "0.1"}, {"0.5", "0"}}
                  : std::vector<std::pair<const char*, const char*>>{{"0.3", "0.2"}, {"0.35", "0.15"}};
        // The row count is set before the items, since an item can only be placed in an existing
        // cell. The table takes ownership of the new items. Three rows in one form and two in the
        // other also make the shown table change its length.
        QTableWidget* table = f.InsetsExtrusionWidths;
        table->clearContents();
        table->setRowCount(int(insets.size()));
        for (size_t r = 0; r < insets.size(); ++r) {
            table->setItem(int(r), 0, new QTableWidgetItem(insets[r].first));
            table->setItem(int(r), 1, new QTableWidgetItem(insets[r].second));
        }

        // the adhesion dialogs
        const Ui_dialogSkirt& s = dialog->form.skirtDialog->ui;
        const Ui_dialogBrim& b = dialog->form.brimDialog->ui;
        const Ui_dialogRaft& r = dialog->form.raftDialog->ui;
        // The units differ between the fields: the skirt distance "5" is assembled to 5000, while
        // the raft's minimum length is typed as 12000 without a unit.
        const std::vector<Texts> adhesion = {
            {s.Distance, "5", "2"}, {s.Perimeters, "2", "5"}, {s.Slices, "3", "1"}, {s.AdditionalSlices, "1", "4"},
            {s.SimplificationDistance, "0.5", "0.3"}, {s.PolygonMinimumLength, "6", "2.5"},
            {s.ExtrusionWidth, "0.45", "0.35"},
            {b.Distance, "1.5", "0.5"}, {b.Perimeters, "4", "7"}, {b.Slices, "2", "1"},
            {b.AdditionalSlices, "3", "0"}, {b.ExtrusionWidth, "0.5", "0.4"},
            {r.Distance, "2.5", "1"}, {r.Perimeters, "2", "1"}, {r.Slices, "3", "2"}, {r.AdditionalSlices, "1", "2"},
            {r.PerimeterMinimumLength, "12000", "800"}, {r.PerimeterMinimumArea, "2000000", "350"},
            {r.Separation, "0.25", "0.1"}, {r.ThickSliceLayerHeight, "0.3", "0.25"},
            {r.ThinSliceLayerHeight, "0.15", "0.12"}, {r.ThickSlices, "2", "4"}, {r.ThinSlices, "3", "1"}};
        for (const Texts& t : adhesion)
            t.field->setText(first ? t.a : t.b);
        for (const Flags& t : std::vector<Flags>{{s.Simplification, true, false}, {s.Debug, true, false},
                                                 {b.Debug, true, false}, {r.Debug, false, true}})
            t.box->setCheckState((first ? t.a : t.b) ? Qt::Checked : Qt::Unchecked);

        // the eleven infill dialogs, each a kind of its own
        const InfillKind kindsA[11] = {InfillKindParallelLine, InfillKindGridLine,     InfillKindRoundZigZag,
                                       InfillKindGridLine,     InfillKindTriangleLine, InfillKindZigZag,
                                       InfillKindParallelLine, InfillKindConcentric,   InfillKindHex,
                                       InfillKindStrongHex,    InfillKindRoundZigZag};
        // Differs from kindsA at each index, because the kind is compared under a name of its own.
        // kindsA uses all eight kinds, so the round trip takes each of them through a dialog at
        // least once.
        const InfillKind kindsB[11] = {InfillKindZigZag,       InfillKindParallelLine, InfillKindParallelLine,
                                       InfillKindParallelLine, InfillKindParallelLine, InfillKindParallelLine,
                                       InfillKindZigZag,       InfillKindParallelLine, InfillKindParallelLine,
                                       InfillKindParallelLine, InfillKindParallelLine};
        for (size_t k = 0; k < 11; ++k) {
            const InfillKind kind = first ? kindsA[k] : kindsB[k];
            // Sizes are 1.0, 1.5, 2.0 and so on for form a and 4, 5, 6 for form b, so no dialog
            // has the same size in both. The pattern lives for this turn of the loop only; the
            // dialog has to take its numbers during the call.
            std::shared_ptr<InfillBase2D> pattern(
                makePattern(kind, first ? 1.0 + 0.5 * double(k) : 4.0 + double(k), first ? 0.4 : 0.5));
            dialog->form.infillDialogs[k]->SetFromSlicerConfiguration(int(kind), pattern.get());
            // the form's type box shows it, as the dialog's OK leaves it
            dialog->form.infillDialogs[k]->onUpdate();
        }

        // travel: every phase its own values
        for (size_t k = 0; k < dialog->form.travelDialogs.size(); ++k) {
            Ui_TravelConfiguration& t = dialog->form.travelDialogs[k]->form();
            // In form a the even dialogs have their boxes on and the odd ones off, in form b the
            // other way round: for a and k = 3 this is true == false, so off. Each box then
            // differs between the two forms, and also between neighbouring dialogs.
            const bool on = first == (k % 2 == 0);
            for (QCheckBox* box : {t.MinimizeRetractions, t.UseLocalMoveMatrix, t.UseChebyshevDistance,
                                   t.UseFollowDirection, t.CutExtrusionBeforeMove, t.RetractBetweenLayers,
                                   t.ForceRetractionBetweenSeqIslands, t.ForceRetractionsAboveDistance,
                                   t.NonStationaryRetraction, t.WipeBeforeRetraction, t.NonStationaryDeRetraction,
                                   t.WipeBeforeDeRetraction, t.WipeAfterRetraction, t.AvoidCrossingPerimeters,
                                   t.ACPAdditionalOffset, t.ACPShortestOne, t.ACPFollowPerimetersDirection,
                                   t.AvoidCrossingPerimetersSecondStage}) {
                const QSignalBlocker block(box);
                box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            }
            // Adding k gives each dialog its own number, so values that end up in another phase's
            // slot are noticed. The bases 1000 and 3000, and 2 and 40 for the weight, keep the two
            // forms apart.
            t.BucketSize->setText(QString::number(first ? 1000 + int(k) : 3000 + int(k)));
            t.FollowDirectionWeight->setText(QString::number(first ? 2 + int(k) : 40 + int(k)));
            // Form a reaches 5.75 at dialog 17 and form b starts at 6.0, so the ranges do not
            // overlap. The steps of a quarter and a half pass through the text without loss.
            const double mm = first ? 1.5 + 0.25 * double(k) : 6.0 + 0.5 * double(k);
            for (QLineEdit* line : {t.CutExtrusionBeforeMoveDistance, t.MaximumNonRetractionMoveDistance,
                                    t.WipeBeforeRetractionDistance, t.WipeBeforeDeRetractionDistance,
                                    t.WipeAfterRetractionDistance, t.ACPAdditionalOffsetDistance})
                line->setText(QString::number(mm));
        }

        // the layer G-code editors
        dialog->form.gcodeEditors[0].textEditGCode->setPlainText(first ? QString::fromUtf8("G92 E0 ; d\xc3\xa9" "but")
                                                                       : QString());
        // The first editor is empty in form b, so showing configuration a has to fill an empty
        // text there, while this one has to replace a text by another.
        dialog->form.gcodeEditors[1].textEditGCode->setPlainText(first ? "M400" : "; other end");
    }
};

// Assembles form a, assembles form b to prove that the two differ, then shows a's configuration in
// the form that still holds b and assembles once more. The first and last configuration have to be
// equal in each value compared.
TEST_F(SliceDialogRoundTripTest, AConfigurationShownInAnotherFormAssemblesToTheSameValues)
{
    for (const bool merged : {false, true}) {
        SCOPED_TRACE(merged ? "merged surfaces" : "separate surfaces");
        fill(true, merged);
        // The pointer is read again at the end of the turn, after two more assemblies. That works
        // because assemble() uses a new instance for each call and keeps the earlier ones.
        const SlicerConfiguration* original = assemble();
        ASSERT_NE(original, nullptr);
        ASSERT_NE(original->skirt, nullptr);
        ASSERT_NE(original->raft, nullptr);
        ASSERT_NE(original->support, nullptr);
        // A few values are checked against what fill() typed, 5 mm as 5000 and 0.45 mm as 450.
        // Comparing configurations alone would not notice a conversion that goes wrong in the same
        // way each time.
        EXPECT_EQ(original->skirt->distance, 5000);
        EXPECT_EQ(original->insetExtrusionWidths, (std::vector<int32_t>{450, 400, 500}));
        // With merged surfaces the assembly leaves the top pattern null, with separate ones it is
        // set. This confirms that the two turns of the loop really take the two different paths.
        EXPECT_EQ(original->topInfill == nullptr, merged);

        // the other form's own configuration differs in every value compared
        fill(false, merged);
        const SlicerConfiguration* other = assemble();
        ASSERT_NE(other, nullptr);
        const Comparison apart = compare(*original, *other);
        std::vector<std::string> alike;
        // A name is alike when it was checked but is not among the differing ones; the set serves
        // that lookup. A value equal in both forms would pass the last comparison even if showing
        // the configuration never wrote it.
        const std::set<std::string> differing(apart.differing.begin(), apart.differing.end());
        for (const std::string& name : apart.checked)
            // a support record of the detailed assembly always generates supports
            if (differing.count(name) == 0 && name != "support GenerateSupports")
                alike.push_back(name);
        EXPECT_TRUE(alike.empty()) << "the two forms agree on:\n" << joined(alike);

        // Cleared after the two fills, so the check of the flag below speaks about show() alone.
        dialog->setModified(false);
        // The form still holds the b values here. Any field that showing the configuration fails
        // to write keeps its b value and appears by name in the last comparison.
        const std::string log = show(*original);
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        EXPECT_FALSE(dialog->form.modified);
        const SlicerConfiguration* again = assemble();
        ASSERT_NE(again, nullptr);
        const Comparison back = compare(*original, *again);
        EXPECT_TRUE(back.differing.empty()) << "changed on the way back:\n" << joined(back.differing);
        // Guards against a comparison that has quietly become short, for an empty list of
        // differences would then mean little. Travel gives the bulk: 26 fields a slot make 494
        // names for 19 slots, and the other sections have to bring the total above 500.
        EXPECT_GT(back.checked.size(), 500u);
    }
}

}  // namespace slicedialogfromconfigurationtest
