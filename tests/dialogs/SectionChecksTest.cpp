// The support and slice-range checks on the quick slicer form: the messages they append, in
// order and run together.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QString>

#include "dialogs/SectionChecks.h"
#include "support/GuiTestEnv.h"
#include "ui_quickSlice.h"

namespace {

const QString kDisabledWarning =
    "Generate supports is disabled, while at least one generation option for supports is enabled\n";
const QString kNoKindWarning =
    "Generate supports is enabled however generation is disabled for both bed and object "
    "supports\n";
const QString kUserWarning =
    "Generation of supports based on user selection is enabled, while both bed and object supports "
    "are disabled";
const QString kAngleError = "Supports Overhang Angle should be a number in the range [0;90]";

class SectionChecksTest : public testing::Test {
protected:
    void SetUp() override { ui.setupUi(&host); }

    QString switchWarnings() {
        QString warnings = "before:";
        checkSupportSwitches(ui.SupportGenerateSupports, ui.SupportGenerateBedSupports,
                             ui.SupportGenerateObjectSupports, ui.SupportUserFiltering,
                             ui.SupportUserGeneration, warnings);
        return warnings.mid(7);
    }
    QString angleErrors(const QString& text) {
        ui.overhangsAngle->setText(text);
        QString errors;
        checkOverhangAngle(ui.overhangsAngle, errors);
        return errors;
    }

    GuiTestEnv env{"section-checks"};
    QDialog host;
    Ui_quickSlice ui;
};

// The five support switches and the warnings they give.
struct SwitchCase {
    bool generate, bed, object, filtering, userGeneration;
    QString warnings;
};

TEST_F(SectionChecksTest, SupportSwitchWarnings) {
    const SwitchCase cases[] = {
        {false, false, false, false, false, ""},               // nothing set
        {true, true, false, false, false, ""},                 // consistent
        {false, true, false, false, false, kDisabledWarning},  // bed without generation
        {false, false, false, true, false, kDisabledWarning},  // filtering alone
        {true, false, false, false, false, kNoKindWarning},    // generation of nothing
        {true, false, false, true, false, kNoKindWarning},
        {false, false, false, false, true, kDisabledWarning + kUserWarning},  // run together
        {true, false, false, false, true, kNoKindWarning + kUserWarning},
        {true, true, false, false, true, ""},  // user generation with bed
        {false, false, true, false, true, kDisabledWarning},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(QString("%1%2%3%4%5")
                         .arg(c.generate)
                         .arg(c.bed)
                         .arg(c.object)
                         .arg(c.filtering)
                         .arg(c.userGeneration)
                         .toStdString());
        ui.SupportGenerateSupports->setChecked(c.generate);
        ui.SupportGenerateBedSupports->setChecked(c.bed);
        ui.SupportGenerateObjectSupports->setChecked(c.object);
        ui.SupportUserFiltering->setChecked(c.filtering);
        ui.SupportUserGeneration->setChecked(c.userGeneration);
        EXPECT_EQ(switchWarnings(), c.warnings);
    }
}

TEST_F(SectionChecksTest, TheUserSelectionWarningNeverStandsAlone) {
    for (int bits = 0; bits < 32; ++bits) {
        ui.SupportGenerateSupports->setChecked(bits & 1);
        ui.SupportGenerateBedSupports->setChecked(bits & 2);
        ui.SupportGenerateObjectSupports->setChecked(bits & 4);
        ui.SupportUserFiltering->setChecked(bits & 8);
        ui.SupportUserGeneration->setChecked(bits & 16);
        const QString warnings = switchWarnings();
        if (warnings.endsWith(kUserWarning))
            EXPECT_TRUE(warnings == kDisabledWarning + kUserWarning ||
                        warnings == kNoKindWarning + kUserWarning)
                << bits;
        // at most one of the first two, each at most once
        EXPECT_LE(warnings.count(kDisabledWarning) + warnings.count(kNoKindWarning), 1) << bits;
    }
}

TEST_F(SectionChecksTest, APartlyCheckedSwitchCountsAsOn) {
    ui.SupportGenerateSupports->setChecked(false);
    ui.SupportGenerateBedSupports->setChecked(false);
    ui.SupportGenerateObjectSupports->setChecked(false);
    ui.SupportUserFiltering->setChecked(false);
    ui.SupportUserGeneration->setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(switchWarnings(), kDisabledWarning + kUserWarning);
}

TEST_F(SectionChecksTest, OverhangAngleTruncatedIntoZeroToNinety) {
    const struct {
        const char* text;
        bool passes;
    } cases[] = {
        {"0", true},    {"45", true},    {"90", true},    {"90.9", true},  // truncated to 90
        {"-0.5", true},                                                    // truncated to 0
        {"91", false},  {"-1", false},   {"x", false},    {"", false},     {"nan", false},
        {"inf", false}, {"-inf", false}, {"1e30", false}, {"45,5", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(angleErrors(c.text), c.passes ? QString() : kAngleError) << c.text;
}

TEST_F(SectionChecksTest, GeneralRunsTheSwitchesThenTheAngle) {
    ui.SupportGenerateSupports->setChecked(true);
    ui.SupportGenerateBedSupports->setChecked(false);
    ui.SupportGenerateObjectSupports->setChecked(false);
    ui.SupportUserFiltering->setChecked(false);
    ui.SupportUserGeneration->setChecked(false);
    ui.overhangsAngle->setText("120");
    QString warnings = "w:";
    QString errors = "e:";
    checkSupportGeneral(ui.SupportGenerateSupports, ui.SupportGenerateBedSupports,
                        ui.SupportGenerateObjectSupports, ui.SupportUserFiltering,
                        ui.SupportUserGeneration, ui.overhangsAngle, warnings, errors);
    EXPECT_EQ(warnings, "w:" + kNoKindWarning);
    EXPECT_EQ(errors, "e:" + kAngleError);
}

TEST_F(SectionChecksTest, SupportLayerValuesAtLeastZero) {
    QLineEdit* const fields[5] = {ui.SupportObjTopAirGap, ui.SupportObjTopThickness,
                                  ui.SupportObjTopOffsetDistance, ui.SupportObjClearance,
                                  ui.SupportObjEnlargeSmallSurfaceTo};
    const char* const messages[5] = {
        "AirGap should be greater than 0", "Thickness should be greater than 0",
        "OffsetDistance should be greater than 0", "Clearance should be greater than 0",
        "EnlargeSmallSurfaceTo should be greater than 0"};
    auto run = [&](bool withClearance) {
        QString errors;
        checkSupportLayerValues(fields[0], fields[1], fields[2],
                                withClearance ? fields[3] : nullptr, fields[4], errors);
        return errors;
    };
    for (QLineEdit* f : fields) f->setText("0");
    EXPECT_EQ(run(true), "");  // exactly 0 passes

    const struct {
        const char* text;
        bool passes;
    } values[] = {{"0.5", true},  {"-0.1", false}, {"x", false},
                  {"nan", false}, {"inf", false},  {"1e30", true}};
    for (int i = 0; i < 5; ++i) {
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(messages[i]) + " / " + v.text);
            fields[i]->setText(v.text);
            EXPECT_EQ(run(true), v.passes ? QString() : QString(messages[i]));
            fields[i]->setText("0");
        }
    }

    fields[1]->setText("-0.1");
    EXPECT_EQ(run(true), "Thickness should be greater than 0");
    fields[0]->setText("-1");
    EXPECT_EQ(run(true), "AirGap should be greater than 0Thickness should be greater than 0");
    fields[3]->setText("x");
    EXPECT_EQ(
        run(false),
        "AirGap should be greater than 0Thickness should be greater than 0");  // absent: not read
}

// The range switches, their texts and the errors expected.
struct RangeCase {
    bool fromOn, toOn;
    const char* from;
    const char* to;
    QString errors;
};

TEST_F(SectionChecksTest, SliceRange) {
    const QString fromError = "Slice From should be a number >= 0.0";
    const QString toError = "Slice To should be a number >= 0.0";
    const QString orderError = "Slice From should be less than Slice To";
    const RangeCase cases[] = {
        {true, true, "1", "5", ""},
        {false, false, "x", "-1", ""},
        {true, false, "5", "3", orderError},  // the order test ignores the SliceTo box
        {true, true, "5", "5", orderError},
        {false, true, "5", "3", ""},
        {true, true, "-1", "3", fromError},
        {true, true, "1", "-3", toError + orderError},
        {true, true, "nan", "3", fromError},
        {true, true, "1", "nan", toError},
        {true, true, "inf", "inf", fromError + toError},
        {true, true, "x", "y", fromError + toError},
        {false, true, "1", "inf", toError},
        {true, false, "2", "x", ""},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " .. " + c.to);
        ui.SliceFrom->setChecked(c.fromOn);
        ui.SliceTo->setChecked(c.toOn);
        ui.sliceFrom->setText(c.from);
        ui.sliceTo->setText(c.to);
        QString errors;
        checkSliceRange(ui.SliceFrom, ui.SliceTo, ui.sliceFrom, ui.sliceTo, errors);
        EXPECT_EQ(errors, c.errors);
    }
}

}  // namespace
