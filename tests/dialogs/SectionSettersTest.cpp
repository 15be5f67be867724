// The section setters on the real forms: values typed into the widgets, read back from the
// configuration sections in the stored units.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTextEdit>

#include "dialogs/DialogTestTools.h"
#include "dialogs/QuickSliceMeshEntry.h"
#include "dialogs/SectionSetters.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "slicing/BrimConfiguration.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/infill/InfillFactory.h"
#include "store/DAOTConf.h"
#include "support/GuiTestEnv.h"
#include "support/LiveAllocations.h"
#include "support/LogCapture.h"
#include "ui_dialogBrim.h"
#include "ui_dialogRaft.h"
#include "ui_dialogSkirt.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

// Replaces the text as a user does: the old text selected, the new one typed over it. A field
// the form shows disabled (its switch off, or its page's) is enabled for the typing only.
void typeInto(QLineEdit* field, const QString& text) {
    std::vector<std::pair<QWidget*, bool>> states;
    for (QWidget* w = field; w != nullptr; w = w->parentWidget())
        states.emplace_back(w, w->isEnabled());
    for (auto it = states.rbegin(); it != states.rend(); ++it) it->first->setEnabled(true);
    field->selectAll();
    if (text.isEmpty())
        field->del();
    else
        dialogtesttools::type(field, text);
    for (const auto& [w, enabled] : states) w->setEnabled(enabled);
    ASSERT_EQ(field->text(), text);
}

template <typename Ui>
struct FormOn {
    FormOn() { ui.setupUi(&host); }
    QDialog host;
    Ui ui;
};

class SectionSettersTest : public testing::Test {
protected:
    GuiTestEnv env{"section-setters"};
    FormOn<Ui_dialogSkirt> skirt;
    FormOn<Ui_dialogBrim> brim;
    FormOn<Ui_dialogRaft> raft;
    FormOn<Ui_TravelConfiguration> travel;
};

// One typed text and the field it must give.
struct SkirtCase {
    const char* widget;
    const char* text;
    std::function<int64_t(const SkirtConfiguration&)> field;
    int64_t expected;
};

TEST_F(SectionSettersTest, SkirtFieldsInMicrometresTruncatedAndClamped) {
    const std::vector<SkirtCase> cases = {
        {"Distance", "5", [](const SkirtConfiguration& s) { return s.distance; }, 5000},
        {"Distance", "0.0004", [](const SkirtConfiguration& s) { return s.distance; },
         0},  // truncated
        {"Distance", " 2.5 ", [](const SkirtConfiguration& s) { return s.distance; },
         2500},  // blanks ignored
        {"Distance", "x", [](const SkirtConfiguration& s) { return s.distance; }, 0},
        {"Distance", "1e30", [](const SkirtConfiguration& s) { return s.distance; }, kInt32Max},
        {"Distance", "-1e30", [](const SkirtConfiguration& s) { return s.distance; },
         std::numeric_limits<int32_t>::min()},
        {"Distance", "nan", [](const SkirtConfiguration& s) { return s.distance; }, 0},
        {"Perimeters", "2.9", [](const SkirtConfiguration& s) { return s.perimeters; }, 2},
        {"Perimeters", "-2.9", [](const SkirtConfiguration& s) { return s.perimeters; }, -2},
        {"Perimeters", "1e30", [](const SkirtConfiguration& s) { return s.perimeters; }, kInt32Max},
        {"Slices", "7", [](const SkirtConfiguration& s) { return s.slices; }, 7},
        {"AdditionalSlices", "3.99", [](const SkirtConfiguration& s) { return s.additionalSlices; },
         3},
        {"ExtrusionWidth", "0.45", [](const SkirtConfiguration& s) { return s.extrusionWidth; },
         450},
        // beyond 32 bits, into the 64-bit field
        {"PolygonMinimumLength", "5000000",
         [](const SkirtConfiguration& s) { return s.minimumLength; }, int64_t{5000000000}},
        {"PolygonMinimumLength", "1e30",
         [](const SkirtConfiguration& s) { return s.minimumLength; }, kInt64Max},
    };
    for (const SkirtCase& c : cases) {
        SCOPED_TRACE(std::string(c.widget) + " = " + c.text);
        typeInto(skirt.host.findChild<QLineEdit*>(c.widget), c.text);
        SkirtConfiguration section;
        SetSkirtConfiguration(&section, &skirt.ui);
        EXPECT_EQ(c.field(section), c.expected);
    }
}

TEST_F(SectionSettersTest, SkirtFlagsAndTheDoubleDistance) {
    typeInto(skirt.ui.SimplificationDistance, "0.1234");
    skirt.ui.Simplification->setCheckState(Qt::PartiallyChecked);  // not unchecked: on
    skirt.ui.Debug->setChecked(false);
    SkirtConfiguration section;
    section.debug = true;
    SetSkirtConfiguration(&section, &skirt.ui);
    EXPECT_DOUBLE_EQ(section.simplificationDistance, 123.4);
    EXPECT_TRUE(section.simplification);
    EXPECT_FALSE(section.debug);
}

TEST_F(SectionSettersTest, NumbersReadWithADotUnderAnyLocale) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    SkirtConfiguration section;
    typeInto(skirt.ui.ExtrusionWidth, "0.4");
    SetSkirtConfiguration(&section, &skirt.ui);
    EXPECT_EQ(section.extrusionWidth, 400);
    typeInto(skirt.ui.ExtrusionWidth, "0,4");
    SetSkirtConfiguration(&section, &skirt.ui);
    EXPECT_EQ(section.extrusionWidth, 0);
    QLocale::setDefault(previous);
}

TEST_F(SectionSettersTest, NullSectionsStayNullAndTheFormIsNotRead) {
    // the forms' widgets are gone: a setter that read them would crash
    Ui_dialogSkirt noSkirt{};
    Ui_dialogBrim noBrim{};
    Ui_dialogRaft noRaft{};
    SetSkirtConfiguration(nullptr, &noSkirt);
    SetBrimConfiguration(nullptr, &noBrim);
    SetRaftConfiguration(nullptr, &noRaft);
    SetSupportConfigurationQuickSlice(nullptr, nullptr);
    SetSupportConfigurationDetailedSlice(nullptr, nullptr);
}

TEST_F(SectionSettersTest, BrimFields) {
    typeInto(brim.ui.ExtrusionWidth, "0.5");
    typeInto(brim.ui.Perimeters, "4.7");
    typeInto(brim.ui.Slices, "2");
    typeInto(brim.ui.AdditionalSlices, "1.2");
    typeInto(brim.ui.Distance, "1.25");
    brim.ui.Debug->setChecked(true);
    BrimConfiguration section;
    SetBrimConfiguration(&section, &brim.ui);
    EXPECT_TRUE(section.debug);
    EXPECT_EQ(section.extrusionWidth, 500);
    EXPECT_EQ(section.perimeters, 4);
    EXPECT_EQ(section.slices, 2);
    EXPECT_EQ(section.additionalSlices, 1);
    EXPECT_EQ(section.distance, 1250);
}

TEST_F(SectionSettersTest, RaftFieldsLeaveWidthKindsAndPatterns) {
    typeInto(raft.ui.Perimeters, "2.5");
    typeInto(raft.ui.Slices, "3");
    typeInto(raft.ui.AdditionalSlices, "4");
    typeInto(raft.ui.ThinSlices, "5.9");
    typeInto(raft.ui.ThickSlices, "6");
    typeInto(raft.ui.ThickSliceLayerHeight, "0.35");
    typeInto(raft.ui.ThinSliceLayerHeight, "0.15");
    typeInto(raft.ui.Distance, "2");
    typeInto(raft.ui.PerimeterMinimumLength, "8000.7");
    typeInto(raft.ui.PerimeterMinimumArea, "12345.5");
    typeInto(raft.ui.Separation, "0.25");
    raft.ui.Debug->setChecked(true);
    RaftConfiguration section;
    section.extrusionWidth = 777;
    section.thickInfillKind = InfillKindConcentric;
    section.thinInfillKind = InfillKindHex;
    const std::shared_ptr<InfillBase2D> marker(InfillFactory::generateParallelLine(400.0, 20.0, 45.0));
    section.thickInfill = marker;
    section.thinInfill = marker;
    SetRaftConfiguration(&section, &raft.ui);
    EXPECT_TRUE(section.debug);
    EXPECT_EQ(section.perimeters, 2);
    EXPECT_EQ(section.slices, 3);
    EXPECT_EQ(section.additionalSlices, 4);
    EXPECT_EQ(section.thinSlices, 5);
    EXPECT_EQ(section.thickSlices, 6);
    EXPECT_DOUBLE_EQ(section.thickSliceHeight, 0.35);
    EXPECT_DOUBLE_EQ(section.thinSliceHeight, 0.15);
    EXPECT_EQ(section.distance, 2000);
    EXPECT_EQ(section.minimumLength, 8000);  // no unit conversion
    EXPECT_DOUBLE_EQ(section.minimumArea, 12345.5);
    EXPECT_DOUBLE_EQ(section.separation, 0.25);
    EXPECT_EQ(section.extrusionWidth, 777);
    EXPECT_EQ(section.thickInfillKind, 4u);
    EXPECT_EQ(section.thinInfillKind, 5u);
    EXPECT_EQ(section.thickInfill, marker);
    EXPECT_EQ(section.thinInfill, marker);
    section.thickInfill = section.thinInfill = nullptr;
}

TEST_F(SectionSettersTest, TravelHelicoidalSpeedInMmPerMinute) {
    typeInto(travel.ui.helicoidalXYSpeed, "30");
    travel.ui.helicoidalUnitMms->setChecked(true);
    TravelConf conf;
    SetTravelConf(conf, &travel.ui);
    EXPECT_DOUBLE_EQ(conf.helicoidalXYSpeed, 1800.0);
    travel.ui.helicoidalUnitMmMin->setChecked(true);
    SetTravelConf(conf, &travel.ui);
    EXPECT_DOUBLE_EQ(conf.helicoidalXYSpeed, 30.0);
}

TEST_F(SectionSettersTest, TravelFieldsFromTheForm) {
    travel.ui.UseLocalMoveMatrix->setChecked(true);
    travel.ui.UseGridMoveMatrix->setChecked(false);
    typeInto(travel.ui.BucketSize, "1500");
    typeInto(travel.ui.GridGranularity, "2.5");  // whole: a decimal reads 0
    typeInto(travel.ui.GridNeighbourLevels, "3");
    typeInto(travel.ui.FollowDirectionWeight, "7");
    typeInto(travel.ui.CutExtrusionBeforeMoveDistance, "0.2");
    typeInto(travel.ui.WipeBeforeRetractionDistance, "0.3");
    typeInto(travel.ui.WipeAfterRetractionDistance, "0.4");
    typeInto(travel.ui.MaximumNonRetractionMoveDistance, "3000000");  // beyond 32 bits in µm
    typeInto(travel.ui.WipeBeforeDeRetractionDistance, "0.6");
    typeInto(travel.ui.ACPAdditionalOffsetDistance, "1e30");
    typeInto(travel.ui.helicoidalXYDistance, "1.5");
    typeInto(travel.ui.helicoidalOffset, "0.0005");  // a double: not truncated
    travel.ui.helicoidalMode->setCurrentIndex(travel.ui.helicoidalMode->count() - 1);
    TravelConf conf;
    SetTravelConf(conf, &travel.ui);
    EXPECT_TRUE(conf.useLocalMoveMatrix);
    EXPECT_FALSE(conf.useGridMoveMatrix);
    EXPECT_EQ(conf.bucketSize, 1500u);
    EXPECT_EQ(conf.gridGranularity, 0u);
    EXPECT_EQ(conf.gridNeighbourLevels, 3u);
    EXPECT_EQ(conf.followDirectionWeight, 7u);
    EXPECT_EQ(conf.cutExtrusionBeforeMoveDistance, 200);
    EXPECT_EQ(conf.wipeBeforeRetractionDistance, 300);
    EXPECT_EQ(conf.wipeAfterRetractionDistance, 400);
    EXPECT_EQ(conf.maxNonRetractionMoveDistance, int64_t{3000000000});
    EXPECT_EQ(conf.wipeBeforeDeRetractionDistance, 600);
    EXPECT_EQ(conf.additionalOffsetDistance, std::numeric_limits<uint32_t>::max());
    EXPECT_DOUBLE_EQ(conf.helicoidalDistance, 1500.0);
    EXPECT_DOUBLE_EQ(conf.helicoidalOffset, 0.5);
    EXPECT_EQ(conf.helicoidalMode, static_cast<uint32_t>(travel.ui.helicoidalMode->count() - 1));
}

TEST_F(SectionSettersTest, TravelFromAStoredRecordAsItIs) {
    DAOTConfData model;
    model.bucketSize = 4321;
    model.wipeAfterRetractionDistance = 1234;  // micrometres already
    model.additionalOffsetDistance = 77;
    model.helicoidalDistance = 0.5;
    model.helicoidalXYSpeed = 2400;
    model.helicoidalMode = 2;
    model.acpShortestOne = true;
    TravelConf conf;
    SetTravelConfFromModel(conf, model);
    EXPECT_EQ(conf.bucketSize, 4321u);
    EXPECT_EQ(conf.wipeAfterRetractionDistance, 1234);
    EXPECT_EQ(conf.additionalOffsetDistance, 77u);
    EXPECT_DOUBLE_EQ(conf.helicoidalDistance, 0.5);
    EXPECT_DOUBLE_EQ(conf.helicoidalXYSpeed, 2400.0);
    EXPECT_EQ(conf.helicoidalMode, 2u);
    EXPECT_TRUE(conf.acpShortestOne);
    EXPECT_FALSE(conf.useLocalMoveMatrix);  // the record's, not the default's
}

// The phase of each `travelConfs` slot, named as the travel dialogs are.
const char* const kSlotDialogNames[19] = {"Insets",
                                          "Infills",
                                          "Top",
                                          "Top",
                                          "Bottom",
                                          "Bed Pillars Supports Insets",
                                          "Bed Pillars Supports Infills",
                                          "Object Pillars Supports Insets",
                                          "Object Pillars Supports Infills",
                                          "Bed Top Supports Infills",
                                          "Object Top Supports Infills",
                                          "Object Bottom Supports Infills",
                                          "Bed Bottom Supports Infills",
                                          "Skirt Insets",
                                          "Brim Insets",
                                          "Raft Insets",
                                          "Raft Infills",
                                          "Raft Thin Infills",
                                          "Raft Thick Infills"};

int dialogIndexOfName(const QString& name) {
    for (int i = 0; i < 18; ++i)
        if (name == QuickSliceMeshEntry::travelNames[i]) return i;
    return -1;
}

TEST_F(SectionSettersTest, EachTravelSlotTakesItsPhaseOnBothSides) {
    QuickSliceMeshEntry entry(nullptr, Qt::WindowFlags());
    std::vector<TravelConfigurationDialog**> dialogs = entry.travelDialogs();
    ASSERT_EQ(dialogs.size(), 18u);
    std::array<DAOTConfData, 18> records;
    std::array<const DAOTConfData*, 18> recordPointers{};
    for (int i = 0; i < 18; ++i) {
        typeInto((*dialogs[i])->form().BucketSize, QString::number(1000 + i));
        records[i].bucketSize = 2000 + i;
        recordPointers[i] = &records[i];
    }
    SlicerConfiguration quick;
    SlicerConfiguration detailed;
    SetTravelConfigurationsQuickSlice(quick, entry);
    SetTravelConfigurationsDetailedSlice(detailed, recordPointers);
    for (int slot = 0; slot < 19; ++slot) {
        SCOPED_TRACE(slot);
        const int phase = dialogIndexOfName(kSlotDialogNames[slot]);
        ASSERT_GE(phase, 0);
        // the entry's dialogs are titled after their phase
        EXPECT_TRUE((*dialogs[phase])->windowTitle().contains(kSlotDialogNames[slot]));
        EXPECT_EQ(quick.travelConfs[slot].bucketSize, 1000u + phase);
        EXPECT_EQ(detailed.travelConfs[slot].bucketSize, 2000u + phase);
    }
}

// ---- quick and detailed twins on the slicer forms ----

class SlicerFormTwinsTest : public SectionSettersTest {
protected:
    FormOn<Ui_quickSlice> quickForm;
    FormOn<Ui_slice> detailedForm;

    // The same text typed in the widget of that name on both forms.
    void typeBoth(const char* name, const QString& text) {
        for (QDialog* host : {&quickForm.host, &detailedForm.host}) {
            QLineEdit* field = host->findChild<QLineEdit*>(name);
            ASSERT_NE(field, nullptr) << name;
            typeInto(field, text);
        }
    }
    void checkBoth(const char* name, bool on) {
        for (QDialog* host : {&quickForm.host, &detailedForm.host}) {
            QAbstractButton* box = host->findChild<QAbstractButton*>(name);
            ASSERT_NE(box, nullptr) << name;
            box->setChecked(on);
        }
    }
    void chooseBoth(const char* name, int index) {
        for (QDialog* host : {&quickForm.host, &detailedForm.host}) {
            QComboBox* combo = host->findChild<QComboBox*>(name);
            ASSERT_NE(combo, nullptr) << name;
            combo->setCurrentIndex(index);
        }
    }
};

// A support field and the widget it is read from (distinct values per widget).
struct SupportRow {
    const char* widget;
    std::function<double(const SupportConfiguration&)> field;
};

const std::vector<SupportRow>& supportRows() {
    using S = SupportConfiguration;
    static const std::vector<SupportRow> rows = {
        {"overhangsAngle", [](const S& s) { return s.OverhangAngle; }},
        {"SupportAirGapLayers", [](const S& s) { return s.bedTop.AirGap; }},
        {"SupportBedTopThickness", [](const S& s) { return s.bedTop.Thickness; }},
        {"SupportBedTopOffsetDistance", [](const S& s) { return s.bedTop.OffsetDistance; }},
        {"SupportBedTopEnlargeSmallSurfaceTo",
         [](const S& s) { return s.bedTop.EnlargeSmallSurfaceTo; }},
        {"SupportBedBottomThickness", [](const S& s) { return s.bedBottom.Thickness; }},
        {"SupportBedBottomOffsetDistance", [](const S& s) { return s.bedBottom.OffsetDistance; }},
        {"SupportBedBottomEnlargeSmallSurfaceTo",
         [](const S& s) { return s.bedBottom.EnlargeSmallSurfaceTo; }},
        {"SupportBedClearance", [](const S& s) { return s.bedPillars.Clearance; }},
        {"SupportBedOffsetDistance", [](const S& s) { return s.bedPillars.OffsetDistance; }},
        {"SupportBedEnlargeSmallSurfaceTo",
         [](const S& s) { return s.bedPillars.EnlargeSmallSurfaceTo; }},
        {"SupportBedEnlargeFromLayer", [](const S& s) { return s.bedConicBottom.Height; }},
        {"coneOverhangsAngle", [](const S& s) { return s.bedConicBottom.ConeAngle; }},
        {"SupportObjTopAirGap", [](const S& s) { return s.objectTop.AirGap; }},
        {"SupportObjTopThickness", [](const S& s) { return s.objectTop.Thickness; }},
        {"SupportObjTopOffsetDistance", [](const S& s) { return s.objectTop.OffsetDistance; }},
        {"SupportObjTopEnlargeSmallSurfaceTo",
         [](const S& s) { return s.objectTop.EnlargeSmallSurfaceTo; }},
        {"SupportObjBottomAirGap", [](const S& s) { return s.objectBottom.AirGap; }},
        {"SupportObjBottomThickness", [](const S& s) { return s.objectBottom.Thickness; }},
        {"SupportObjBottomOffsetDistance",
         [](const S& s) { return s.objectBottom.OffsetDistance; }},
        {"SupportObjBottomEnlargeSmallSurfaceTo",
         [](const S& s) { return s.objectBottom.EnlargeSmallSurfaceTo; }},
        {"SupportObjClearance", [](const S& s) { return s.objectPillars.Clearance; }},
        {"SupportObjOffsetDistance", [](const S& s) { return s.objectPillars.OffsetDistance; }},
        {"SupportObjEnlargeSmallSurfaceTo",
         [](const S& s) { return s.objectPillars.EnlargeSmallSurfaceTo; }},
        {"SupportObjConicBottomHeight", [](const S& s) { return s.objectConicBottom.Height; }},
        {"SupportObjConeAngle", [](const S& s) { return s.objectConicBottom.ConeAngle; }},
    };
    return rows;
}

// Every field of the section, for comparing the twins' results.
std::vector<double> supportValues(const SupportConfiguration& s) {
    std::vector<double> values;
    for (const SupportRow& row : supportRows()) values.push_back(row.field(s));
    for (bool flag : {s.GenerateSupports, s.GenerateBedSupports, s.GenerateObjectSupports,
                      s.FilterAccordingToUserSelection, s.GenerateBasedOnUserSelection, s.Debug,
                      s.bedConicBottom.Enabled, s.objectConicBottom.Enabled})
        values.push_back(flag ? 1.0 : 0.0);
    for (const SupportLayerSettings* l : {&s.bedTop, &s.bedBottom, &s.objectTop, &s.objectBottom})
        values.push_back(l->infillKind);
    values.push_back(s.bedPillars.infillKind);
    values.push_back(s.objectPillars.infillKind);
    values.push_back(s.bedBottom.AirGap);
    values.push_back(static_cast<double>(s.OffsetInOut));
    values.push_back(static_cast<double>(s.minLayerHeightThreshold));
    values.push_back(static_cast<double>(s.maxLayerHeightThreshold));
    return values;
}

TEST_F(SlicerFormTwinsTest, SupportFromEitherFormAlike) {
    const std::vector<SupportRow>& rows = supportRows();
    for (size_t i = 0; i < rows.size(); ++i) typeBoth(rows[i].widget, QString::number(0.25 + i));
    typeBoth("SupportOffsetInOutDistance", "0.35");
    typeBoth("SupportMinLayerHeightThreshold", "50.9");
    typeBoth("SupportMaxLayerHeightThreshold", "300");
    const char* boxes[] = {"SupportGenerateSupports",       "SupportGenerateBedSupports",
                           "SupportGenerateObjectSupports", "SupportUserFiltering",
                           "SupportUserGeneration",         "SupportDebug",
                           "SupportBedConicBase",           "SupportObjConicBase"};
    for (size_t i = 0; i < std::size(boxes); ++i) checkBoth(boxes[i], i % 3 != 1);
    const char* combos[] = {"SupportBedTopInfillType", "SupportBedBottomInfillType",
                            "SupportObjTopInfillType", "SupportObjBottomInfillType",
                            "SupportBedInfillType",    "SupportObjInfillType"};
    for (size_t i = 0; i < std::size(combos); ++i) chooseBoth(combos[i], static_cast<int>(i) + 2);

    const std::shared_ptr<InfillBase2D> marker(InfillFactory::generateParallelLine(400.0, 20.0, 45.0));
    SupportConfiguration quick;
    SupportConfiguration detailed;
    for (SupportConfiguration* s : {&quick, &detailed}) {
        s->bedBottom.AirGap = 9.0;
        for (SupportLayerSettings* l : {&s->bedTop, &s->bedBottom, &s->objectTop, &s->objectBottom})
            l->infill = marker;
        s->bedPillars.infill = s->objectPillars.infill = marker;
        s->supportGrid = reinterpret_cast<FaceSupports*>(this);
    }
    SetSupportConfigurationQuickSlice(&quick, &quickForm.ui);
    SetSupportConfigurationDetailedSlice(&detailed, &detailedForm.ui);

    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_DOUBLE_EQ(rows[i].field(quick), 0.25 + i) << rows[i].widget;
    EXPECT_EQ(quick.OffsetInOut, 350);
    EXPECT_EQ(quick.minLayerHeightThreshold, 50);
    EXPECT_EQ(quick.maxLayerHeightThreshold, 300);
    EXPECT_TRUE(quick.GenerateSupports);
    EXPECT_FALSE(quick.GenerateBedSupports);
    EXPECT_TRUE(quick.GenerateObjectSupports);
    EXPECT_TRUE(quick.FilterAccordingToUserSelection);
    EXPECT_FALSE(quick.GenerateBasedOnUserSelection);
    EXPECT_TRUE(quick.Debug);
    EXPECT_TRUE(quick.bedConicBottom.Enabled);
    EXPECT_FALSE(quick.objectConicBottom.Enabled);
    EXPECT_EQ(quick.bedTop.infillKind, 2u);
    EXPECT_EQ(quick.bedBottom.infillKind, 3u);
    EXPECT_EQ(quick.objectTop.infillKind, 4u);
    EXPECT_EQ(quick.objectBottom.infillKind, 5u);
    EXPECT_EQ(quick.bedPillars.infillKind, 6u);
    EXPECT_EQ(quick.objectPillars.infillKind, 7u);
    EXPECT_EQ(quick.bedBottom.AirGap, 0.0);
    for (const SupportConfiguration* s : {&quick, &detailed}) {
        for (const SupportLayerSettings* l :
             {&s->bedTop, &s->bedBottom, &s->objectTop, &s->objectBottom})
            EXPECT_EQ(l->infill, nullptr);
        EXPECT_EQ(s->bedPillars.infill, nullptr);
        EXPECT_EQ(s->objectPillars.infill, nullptr);
        EXPECT_EQ(s->supportGrid, reinterpret_cast<FaceSupports*>(this));  // left alone
    }
    EXPECT_EQ(supportValues(quick), supportValues(detailed));
}

// Cooling, time-estimation and G-code fields, for comparing the twins' results.
std::vector<double> outputValues(const SlicerConfiguration& c) {
    return {double(c.coolingDebug),
            double(c.speedOverrides),
            double(c.minimumXYMoveSpeed),
            double(c.minimumPrintSpeed),
            c.thresholdSpeedLayerTime,
            double(c.fanOverrides),
            double(c.maximumSpeed),
            c.thresholdFanLayerTime,
            double(c.fwdSliceSpeedSmoothing),
            c.fwdMaxSpeedRatio,
            double(c.bwdSliceSpeedSmoothing),
            c.bwdMaxSpeedRatio,
            c.MinimumPlannerSpeed,
            c.MinimumFeedRate,
            c.Acceleration,
            c.MaxXYJerk,
            c.MaxZJerk,
            c.MaxEJerk,
            c.MaxFeedRateX,
            c.MaxFeedRateY,
            c.MaxFeedRateZ,
            c.MaxFeedRateE,
            c.MaxAccelerationX,
            c.MaxAccelerationY,
            c.MaxAccelerationZ,
            c.MaxAccelerationE,
            *c.platerTemperature,
            double(*c.fanSpeed),
            c.homeOffsetX,
            c.homeOffsetY,
            c.homeOffsetZ,
            double(c.sliceFromBed),
            double(c.avoidBurningPrintSurface),
            double(gcodeDialectNumber(c.dialect)),
            double(c.resetExtruderLayer),
            double(c.resetExtruderToolChange),
            double(c.hasIndividualObjects),
            double(c.XYPrecision),
            double(c.ZPrecision),
            double(c.EPrecision),
            double(c.verbose)};
}

const char* const kTimeEstimationWidgets[14] = {
    "TEMinimumPlannerSpeed", "TEMinimumFeedRate",  "TEAcceleration",
    "TEMaxXYJerk",           "TEMaxZJerk",         "TEMaxEJerk",
    "TEMaxFeedRateX",        "TEMaxFeedRateY",     "TEMaxFeedRateZ",
    "TEMaxFeedRateE",        "TEMaxAccelerationX", "TEMaxAccelerationY",
    "TEMaxAccelerationZ",    "TEMaxAccelerationE"};

TEST_F(SlicerFormTwinsTest, CoolingTimeEstimateAndGCodeFromEitherFormAlike) {
    typeBoth("CoolingMinimumXYMoveSpeed", "25");
    typeBoth("CoolingMinimumPrintSpeed", "20");
    typeBoth("CoolingThresholdSpeedLayerTime", "12.5");
    typeBoth("CoolingMaximumSpeed", "200");
    typeBoth("CoolingThresholdFanLayerTime", "14.5");
    typeBoth("CoolingFwdMaxSpeedRatio", "1.7");
    typeBoth("CoolingBwdMaxSpeedRatio", "2.5");
    checkBoth("CoolingSpeedOverrides", false);
    checkBoth("CoolingFanOverrides", true);
    checkBoth("CoolingFwdSliceSpeedSmoothing", false);
    checkBoth("CoolingBwdSliceSpeedSmoothing", true);
    checkBoth("CoolUnitmms", true);
    for (int i = 0; i < 14; ++i) typeBoth(kTimeEstimationWidgets[i], QString::number(1.5 + i));
    typeBoth("PlaterTemperature", "62.5");
    typeBoth("FanSpeed", "128");
    typeBoth("OriginX", "1.5");
    typeBoth("OriginY", "-2.5");
    typeBoth("OriginZ", "0.25");
    checkBoth("SliceFromBed", false);
    checkBoth("AvoidBurningPrintSurface", true);
    chooseBoth("gcodeDialect", 3);
    checkBoth("ResetExtruderEachLayer", true);
    checkBoth("ResetExtruderEachToolChange", true);
    checkBoth("HasIndividualObjects", true);
    typeBoth("GCodeXYPrecision", "4");
    typeBoth("GCodeZPrecision", "2");
    typeBoth("GCodeEPrecision", "5");
    checkBoth("GCodeVerbose", false);

    FormOn<Ui_gCodeSimpleEditor> layerStart, layerEnd;
    layerStart.ui.textEditGCode->setPlainText("; start \u00b0C");
    layerEnd.ui.textEditGCode->setPlainText("; end");
    InfillFactory jobSettings;
    jobSettings.layerStartGCode = "; start \u00b0C";
    jobSettings.layerEndGCode = "; end";

    SlicerConfiguration quick;
    SlicerConfiguration detailed;
    for (SlicerConfiguration* c : {&quick, &detailed})
        c->coolingDebug = true;
    SetCoolingConfigurationQuickSlice(quick, &quickForm.ui);
    SetTimeEstimationConfigurationQuickSlice(quick, &quickForm.ui);
    SetGCodeConfigurationQuickSlice(quick, &jobSettings, &quickForm.ui);
    SetCoolingConfigurationDetailedSlice(detailed, &detailedForm.ui);
    SetTimeEstimationConfigurationDetailedSlice(detailed, &detailedForm.ui);
    SetGCodeConfigurationDetailedSlice(detailed, &detailedForm.ui, &layerStart.ui, &layerEnd.ui);

    EXPECT_FALSE(quick.coolingDebug);
    EXPECT_EQ(quick.minimumXYMoveSpeed, 1500);
    EXPECT_EQ(quick.minimumPrintSpeed, 1200);
    EXPECT_DOUBLE_EQ(quick.thresholdSpeedLayerTime, 12.5);
    EXPECT_FALSE(quick.speedOverrides);
    EXPECT_EQ(quick.maximumSpeed, 200);
    EXPECT_DOUBLE_EQ(quick.thresholdFanLayerTime, 14.5);
    EXPECT_TRUE(quick.fanOverrides);
    EXPECT_FALSE(quick.fwdSliceSpeedSmoothing);
    EXPECT_DOUBLE_EQ(quick.fwdMaxSpeedRatio, 1.7);
    EXPECT_TRUE(quick.bwdSliceSpeedSmoothing);
    EXPECT_DOUBLE_EQ(quick.bwdMaxSpeedRatio, 2.5);
    const double limits[14] = {
        quick.MinimumPlannerSpeed, quick.MinimumFeedRate,  quick.Acceleration,
        quick.MaxXYJerk,           quick.MaxZJerk,         quick.MaxEJerk,
        quick.MaxFeedRateX,        quick.MaxFeedRateY,     quick.MaxFeedRateZ,
        quick.MaxFeedRateE,        quick.MaxAccelerationX, quick.MaxAccelerationY,
        quick.MaxAccelerationZ,    quick.MaxAccelerationE};
    for (int i = 0; i < 14; ++i) EXPECT_DOUBLE_EQ(limits[i], 1.5 + i) << kTimeEstimationWidgets[i];
    ASSERT_TRUE(quick.platerTemperature);
    ASSERT_TRUE(quick.fanSpeed);
    ASSERT_TRUE(detailed.platerTemperature);
    ASSERT_TRUE(detailed.fanSpeed);
    EXPECT_DOUBLE_EQ(*quick.platerTemperature, 62.5);
    EXPECT_EQ(*quick.fanSpeed, 128);
    EXPECT_DOUBLE_EQ(quick.homeOffsetY, -2.5);
    EXPECT_FALSE(quick.sliceFromBed);
    EXPECT_TRUE(quick.avoidBurningPrintSurface);
    EXPECT_EQ(quick.dialect, GCodeDialect::Griffin);
    EXPECT_TRUE(quick.resetExtruderLayer);
    EXPECT_TRUE(quick.resetExtruderToolChange);
    EXPECT_TRUE(quick.hasIndividualObjects);
    EXPECT_EQ(quick.XYPrecision, 4);
    EXPECT_EQ(quick.ZPrecision, 2);
    EXPECT_EQ(quick.EPrecision, 5);
    EXPECT_FALSE(quick.verbose);
    EXPECT_EQ(detailed.layerStart, "; start \u00b0C");  // UTF-8
    EXPECT_EQ(detailed.layerEnd, "; end");
    EXPECT_EQ(quick.layerStart, detailed.layerStart);
    EXPECT_EQ(quick.layerEnd, detailed.layerEnd);
    EXPECT_EQ(outputValues(quick), outputValues(detailed));
}

TEST_F(SlicerFormTwinsTest, CoolingSpeedsAsTypedUnderMmPerMinute) {
    typeBoth("CoolingMinimumPrintSpeed", "20");
    checkBoth("CoolUnitmmmin", true);
    SlicerConfiguration c;
    SetCoolingConfigurationQuickSlice(c, &quickForm.ui);
    EXPECT_EQ(c.minimumPrintSpeed, 20);
    checkBoth("CoolUnitmms", true);
    SetCoolingConfigurationDetailedSlice(c, &detailedForm.ui);
    EXPECT_EQ(c.minimumPrintSpeed, 1200);
}

TEST_F(SlicerFormTwinsTest, QuickLayerTextsOnlyWithJobSettings) {
    SlicerConfiguration c;
    c.layerStart = "kept start";
    c.layerEnd = "kept end";
    SetGCodeConfigurationQuickSlice(c, nullptr, &quickForm.ui);
    EXPECT_EQ(c.layerStart, "kept start");
    EXPECT_EQ(c.layerEnd, "kept end");
}

TEST_F(SlicerFormTwinsTest, ADialectOutsideTheListIsLoggedAndLeft) {
    for (QComboBox* combo : {quickForm.ui.gcodeDialect, detailedForm.ui.gcodeDialect})
        combo->setCurrentIndex(-1);
    FormOn<Ui_gCodeSimpleEditor> layerStart, layerEnd;
    SlicerConfiguration c;
    c.dialect = GCodeDialect::UltiGCode;
    captureLog();
    SetGCodeConfigurationQuickSlice(c, nullptr, &quickForm.ui);
    SetGCodeConfigurationDetailedSlice(c, &detailedForm.ui, &layerStart.ui, &layerEnd.ui);
    const std::string line = "SetGCodeConfiguration: Error gcodeDialect no such kind of dialect \n";
    EXPECT_EQ(capturedLog(), line + line);
    EXPECT_EQ(c.dialect, GCodeDialect::UltiGCode);
}

TEST_F(SlicerFormTwinsTest, TheGCodeSetterRunTwiceKeepsOneValueOfEach) {
    ASSERT_TRUE(liveallocations::available());
    FormOn<Ui_gCodeSimpleEditor> layerStart, layerEnd;
    typeBoth("PlaterTemperature", "60");
    typeBoth("FanSpeed", "100");
    auto* c = new SlicerConfiguration;
    SetGCodeConfigurationQuickSlice(*c, nullptr, &quickForm.ui);
    const int64_t afterOne = liveallocations::count();
    SetGCodeConfigurationQuickSlice(*c, nullptr, &quickForm.ui);
    SetGCodeConfigurationDetailedSlice(*c, &detailedForm.ui, &layerStart.ui, &layerEnd.ui);
    EXPECT_EQ(liveallocations::count(), afterOne);
    EXPECT_DOUBLE_EQ(*c->platerTemperature, 60.0);
    EXPECT_EQ(*c->fanSpeed, 100);
    delete c;
}

}  // namespace
