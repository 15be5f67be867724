// The quick form's support pages and cooling page: their rows, start states, odd texts and
// what a second retranslateUi does to their infill-kind combo boxes.
#include "tests/forms/QuickSliceFormObjects.h"
#include "tests/forms/QuickFormTestTools.h"

#include <map>
#include <set>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace quickformtest;

namespace {

// The pages inside tabWidget_2, shared by the tooltip test and the picture test. A new support
// page must be added here to be covered by those two; the tests that search tab_8 find its widgets
// without it.
const char* const supportPages[] = {"tab_15", "tab_16", "tab_22", "tab_17", "tab_18", "tab_19", "tab_20", "tab_21"};

TEST_F(QuickSliceFormTest, TheFeaturePagesRunTheirRowsWithTheGapsTheySay)
{
    QuickSliceForm f;
    struct Page {
        const char* layout;
        int rows;
        const char* first;   // field of row 0
        int emptyRow;        // -1: none
        // This row holds the two buttons side by side; a third button follows alone in the row
        // below.
        int buttonsRow;      // the infill and extruder buttons
        const char* conic;   // nullptr: no conic bottom
    };
    // The rows differ in length and gaps, so the row numbers of one page can't be reused for
    // another. In formLayout_15 the empty row 6 moves the buttons to row 7, while formLayout_18
    // has them at row 6.
    const std::vector<Page> pages{
        {"formLayout_14", 9, "SupportAirGapLayers", -1, 7, nullptr},
        {"formLayout_21", 8, "SupportBedBottomThickness", -1, 6, nullptr},  // no air gap
        {"formLayout_15", 12, "SupportBedClearance", 6, 7, "SupportBedConicBase"},
        {"formLayout_16", 9, "SupportObjTopAirGap", -1, 7, nullptr},
        {"formLayout_17", 9, "SupportObjBottomAirGap", -1, 7, nullptr},
        {"formLayout_18", 11, "SupportObjClearance", -1, 6, "SupportObjConicBase"},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.layout);
        auto* form = f.find<QFormLayout>(p.layout);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->rowCount(), p.rows);
        EXPECT_EQ(nameAt(form, 0, QFormLayout::FieldRole), p.first);
        for (int row = 0; row < form->rowCount(); ++row) {
            // Compares both ways, so a missing gap fails as well as an extra one. With emptyRow -1
            // no row matches, and all rows must be filled.
            EXPECT_EQ(isEmptyRow(form, row), row == p.emptyRow) << row;
        }
        // Just a part of the name is searched for, because the names begin differently from page
        // to page. "InfillConfiguration" doesn't occur in "InfillExtruderConfiguration", so
        // swapped buttons would be noticed.
        EXPECT_NE(nameAt(form, p.buttonsRow, QFormLayout::LabelRole).indexOf("InfillConfiguration"), -1);
        EXPECT_NE(nameAt(form, p.buttonsRow, QFormLayout::FieldRole).indexOf("InfillExtruderConfiguration"), -1);
        EXPECT_NE(nameAt(form, p.buttonsRow + 1, QFormLayout::FieldRole).indexOf("InfillDftExtruderConfiguration"),
                  -1);
        // The third button has nothing in the label column beside it.
        EXPECT_EQ(form->itemAt(p.buttonsRow + 1, QFormLayout::LabelRole), nullptr);
        if (p.conic != nullptr) {
            // the conic bottom follows the buttons, its two fields under it
            EXPECT_EQ(nameAt(form, p.buttonsRow + 2, QFormLayout::LabelRole), p.conic);
            // Five rows from the buttons on: two with buttons, the conic box and its two fields.
            // For formLayout_15 that is 7 + 5 = 12, for formLayout_18 it is 6 + 5 = 11.
            EXPECT_EQ(form->rowCount(), p.buttonsRow + 5);
        }
        // the form layout lays out the page's group box
        auto* box = qobject_cast<QGroupBox*>(form->parentWidget());
        ASSERT_NE(box, nullptr);
        // parentWidget() would also give the box for a layout nested deeper; this comparison shows
        // that the form is the box's own layout.
        EXPECT_EQ(box->layout(), form);
    }
    // The expression isn't anchored, so a line edit with "AirGap" anywhere in its name would be
    // found, at any depth of the page.
    EXPECT_TRUE(f.ui.tab_22->findChildren<QLineEdit*>(QRegularExpression("AirGap")).isEmpty());
}

TEST_F(QuickSliceFormTest, OnlyTheThresholdsOfTheSupportPagesStartEmpty)
{
    QuickSliceForm f;
    std::set<QString> empty;
    std::map<QString, QString> filled;
    // tab_8 contains all the support pages, so one recursive search reaches their fields without
    // going through the page list.
    for (QLineEdit* edit : f.ui.tab_8->findChildren<QLineEdit*>()) {
        if (edit->text().isEmpty())
            empty.insert(edit->objectName());
        else
            filled[edit->objectName()] = edit->text();
    }
    EXPECT_EQ(empty, (std::set<QString>{"SupportMinLayerHeightThreshold", "SupportMaxLayerHeightThreshold"}));
    // With the two empty ones this makes 41 line edits. The check must come before the loop below,
    // whose filled[name] would add an entry for an unknown name.
    EXPECT_EQ(filled.size(), 39u);
    // A sample and not the full list of 39; the fields left out are just known to hold some text
    // here.
    const std::map<QString, QString> some{
        {"overhangsAngle", "45"},          {"SupportAirGapLayers", "0.2"},        {"SupportBedTopThickness", "0.4"},
        {"SupportObjTopOffsetDistance", "0.0"}, {"SupportBedEnlargeSmallSurfaceTo", "4.0"},
        {"SupportBedInfillPercentage", "30"},   {"SupportObjInfillOverlap", "15"}, {"SupportBedEnlargeFromLayer", "10"},
        {"coneOverhangsAngle", "30"},      {"SupportObjConeAngle", "30"},         {"SupportOffsetInOutDistance", "4"}};
    // A name missing from the map yields an empty string, which differs from the expected texts
    // and so fails.
    for (const auto& [name, text] : some)
        EXPECT_EQ(filled[name], text) << name.toStdString();
}

TEST_F(QuickSliceFormTest, SupportPagesStartUncheckedWithOffsetsDisabledAndInfillsReadOnly)
{
    QuickSliceForm f;
    for (QCheckBox* box : f.ui.tab_8->findChildren<QCheckBox*>())
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    std::set<QString> disabled;
    std::set<QString> readOnly;
    for (QWidget* w : f.ui.tab_8->findChildren<QWidget*>()) {
        // Inner parts of a disabled widget also report themselves disabled and would get into the
        // set, so they are left out.
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        if (!w->isEnabled())
            disabled.insert(w->objectName());
        // A read-only field can still be enabled, so the two states are collected in separate
        // sets.
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit != nullptr && edit->isReadOnly())
            readOnly.insert(edit->objectName());
    }
    // by the labels of their rows
    std::set<QString> offsets;
    std::set<QString> infills;
    for (QFormLayout* form : f.ui.tab_8->findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
            // The label column can be empty or hold a button or check box; in these cases label is
            // null and the row is skipped.
            auto* label = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
            if (label == nullptr)
                continue;
            const QString field = nameAt(form, row, QFormLayout::FieldRole);
            if (label->text() == "Offset Distance (mm):" || label->text().startsWith("Enlarge small surface")) {
                // Label and field are both expected to be disabled, so both names go in: twelve
                // rows give the 24 names checked below.
                offsets.insert(label->objectName());
                offsets.insert(field);
            }
            if (label->text().startsWith("Infill Density") || label->text().contains("Overlap"))
                infills.insert(field);
        }
    }
    EXPECT_EQ(offsets.size(), 24u);
    // Equality of the whole sets also shows that nothing else on the support pages starts
    // disabled.
    EXPECT_EQ(disabled, offsets);
    EXPECT_EQ(infills.size(), 12u);
    // Code can still write to a read-only field with setText(); just the user's typing is blocked.
    EXPECT_EQ(readOnly, infills);
}

TEST_F(QuickSliceFormTest, SupportTextsKeepTheirOddLettersAndBlanks)
{
    QuickSliceForm f;
    // The captions are compared as they stand, three l's included, so changing the text of
    // label_133 means changing this test.
    std::set<QString> tripleL;
    for (QLabel* label : f.ui.tab_8->findChildren<QLabel*>())
        if (label->text().contains("Infilll"))
            tripleL.insert(label->objectName());
    EXPECT_EQ(tripleL, std::set<QString>{"label_133"});
    std::set<QString> leadingBlank;
    for (QPushButton* button : f.ui.tab_8->findChildren<QPushButton*>())
        if (button->text().startsWith(' '))
            leadingBlank.insert(button->objectName());
    // Two buttons begin with a blank. Code that compares or searches captions must allow for it.
    EXPECT_EQ(leadingBlank, (std::set<QString>{"SupportBedPillarsInfillExtruderConfiguration",
                                               "SupportObjPillarsInfillExtruderConfiguration"}));
    EXPECT_EQ(f.ui.SupportBedPillarsInfillExtruderConfiguration->text(), " Infill Extruder Configuration");
    EXPECT_EQ(f.ui.label_137->text(), QString::fromUtf8("Minimum Layer Height Threshold (µm) :"));
    EXPECT_EQ(f.ui.label_138->text(), QString::fromUtf8("Maximum Layer Height Threshold (µm) :"));
}

// A label and the field beside it carry one tooltip; the "Enlarge…" and overlap rows none.
TEST_F(QuickSliceFormTest, SupportRowsShareOneTooltipBetweenLabelAndField)
{
    QuickSliceForm f;
    // The count shows that rows were really compared; an empty result from labelledRows() would
    // otherwise pass.
    int rows = 0;
    for (const char* page : supportPages) {
        for (const LabelledRow& r : labelledRows(f.find(page))) {
            SCOPED_TRACE(r.label->objectName().toStdString());
            ++rows;
            EXPECT_EQ(r.label->toolTip(), r.field->toolTip());
            const bool untipped = r.label->text().startsWith("Enlarge") || r.label->text().contains("Overlap");
            // A tooltip missing from another row fails, and so does one added to an "Enlarge" or
            // overlap row.
            EXPECT_EQ(r.label->toolTip().isEmpty(), untipped);
        }
    }
    // general 1, advanced 3, interfaces 7 7 6 7, pillars 8 8
    EXPECT_EQ(rows, 47);
}

TEST_F(QuickSliceFormTest, ASecondRetranslatePutsNoneBackInTheSixSupportCombos)
{
    QuickSliceForm f;
    QComboBox* combos[] = {f.ui.SupportBedTopInfillType, f.ui.SupportBedBottomInfillType, f.ui.SupportBedInfillType,
                           f.ui.SupportObjTopInfillType, f.ui.SupportObjBottomInfillType, f.ui.SupportObjInfillType};
    const QStringList kinds{"None", "Linear", "Grid", "Triangle", "Concentric", "Hex", "ZigZag", "StrongHex",
                            "RoundZigZag"};
    for (QComboBox* box : combos) {
        // Nine items, checked first because the loop and the icon checks use fixed positions up to
        // 8.
        ASSERT_EQ(box->count(), 9);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(box->itemText(i), kinds[i]);
        EXPECT_TRUE(showsResource(box->itemIcon(7), ":/icons/hexagon7.png"));
        // The last kind has no icon, so an item without one isn't an error here.
        EXPECT_TRUE(box->itemIcon(8).isNull());
        // On a combo box that can't be edited, setCurrentText() selects the item with that text
        // and does nothing if there is none. The index check below proves that the box really left
        // "None" before the next step.
        box->setCurrentText("Hex");
        EXPECT_EQ(box->currentIndex(), 5);
    }
    // The call takes the boxes from index 5 back to 0. Code that retranslates a form in use must
    // therefore save these six choices and set them again.
    f.ui.retranslateUi(&f.top);
    for (QComboBox* box : combos) {
        EXPECT_EQ(box->currentText(), "None") << box->objectName().toStdString();
        EXPECT_EQ(box->currentIndex(), 0);
    }
}

TEST_F(QuickSliceFormTest, TheCoolingPageStartsWithItsOverridesOnAndTheirSpeedsEmpty)
{
    QuickSliceForm f;
    auto* form = f.find<QFormLayout>("formLayout_13");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(f.ui.tab_14->layout(), form);
    // Fifteen rows, including the two empty ones, 8 and 9.
    EXPECT_EQ(form->rowCount(), 15);
    for (int row : {8, 9}) {
        EXPECT_TRUE(isEmptyRow(form, row)) << row;
    }
    EXPECT_TRUE(f.ui.CoolingSpeedOverrides->isChecked());
    EXPECT_TRUE(f.ui.CoolingFanOverrides->isChecked());
    // The field rows under the two override boxes. The boxes start checked, but no speeds are
    // filled in, so a reader of these fields must handle empty text.
    for (int row : {1, 2, 5, 6}) {
        auto* edit = qobject_cast<QLineEdit*>(form->itemAt(row, QFormLayout::FieldRole)->widget());
        // The cast gives null if the field in this row isn't a line edit.
        ASSERT_NE(edit, nullptr) << row;
        EXPECT_EQ(edit->text(), "") << row;
    }
    std::set<QString> unchecked;
    for (QCheckBox* box : f.ui.tab_14->findChildren<QCheckBox*>())
        if (!box->isChecked())
            unchecked.insert(box->objectName());
    EXPECT_EQ(f.ui.tab_14->findChildren<QCheckBox*>().size(), 4);
    // One of the four boxes is off, so the other three start checked.
    EXPECT_EQ(unchecked, std::set<QString>{"CoolingBwdSliceSpeedSmoothing"});

    // The two blanks between the words are part of the caption.
    EXPECT_EQ(f.ui.CoolingSpeedOverrides->text(), "Speed  Overrides");
    // The text is compared with its trailing zero; "1.3" would fail.
    EXPECT_EQ(f.ui.CoolingFwdMaxSpeedRatio->text(), "1.30");
    EXPECT_EQ(f.ui.CoolingBwdMaxSpeedRatio->text(), "2.00");
    EXPECT_EQ(f.ui.CoolingThresholdSpeedLayerTime->text(), "30");
    EXPECT_EQ(f.ui.CoolingThresholdFanLayerTime->text(), "30");

    const QString bwd = f.ui.CoolingBwdSliceSpeedSmoothing->toolTip();
    // Fixed wording and markup are searched for in the HTML source, so a change to the inline
    // style fails just like a change of words.
    EXPECT_TRUE(bwd.contains("the temperature. <span style=\" font-weight:600;\">NB:</span> All extrusion flow rates "
                             "between printing phases inside each slice are not modified.</p>"))
        << bwd.toStdString();
    EXPECT_TRUE(bwd.contains("Backward Slice Smoothing reduces uniformally speeds from one layer to the previous layer "
                             "if the speed difference is above the given ratio."));
    EXPECT_TRUE(f.ui.CoolingFwdSliceSpeedSmoothing->toolTip().contains(
        "build up progressively the temperature. <span style=\" font-weight:600;\">NB:</span>"));
    // tooltips on the labels; on a field only for the two ratios
    for (QLineEdit* edit : f.ui.tab_14->findChildren<QLineEdit*>()) {
        // Fields are told apart by pointer. The two ratio fields must have a tooltip, and the
        // remaining line edits of the page must have none.
        const bool ratio = edit == f.ui.CoolingFwdMaxSpeedRatio || edit == f.ui.CoolingBwdMaxSpeedRatio;
        EXPECT_EQ(edit->toolTip().isEmpty(), !ratio) << edit->objectName().toStdString();
    }
}

TEST_F(QuickSliceFormTest, TheCoolingUnitsExcludeEachOtherByThemselves)
{
    QuickSliceForm f;
    EXPECT_EQ(f.ui.tab_14->findChildren<QRadioButton*>().size(), 2);
    // Radio buttons exclude each other among children of one parent. The unit pair relies on being
    // directly on the page, with no other radio button beside it.
    EXPECT_EQ(f.ui.CoolUnitmms->parentWidget(), f.ui.tab_14);
    EXPECT_TRUE(f.ui.CoolUnitmmmin->isChecked());
    f.ui.CoolUnitmms->click();
    EXPECT_TRUE(f.ui.CoolUnitmms->isChecked());
    EXPECT_FALSE(f.ui.CoolUnitmmmin->isChecked());
    // the other pairs stay where they were
    EXPECT_TRUE(f.ui.SpeedUnitmmmin->isChecked());
    // The two other unit pairs keep their choice, so the click didn't reach beyond the cooling
    // page.
    EXPECT_TRUE(f.ui.FSpeedUnitmmmin->isChecked());
    // Clicking back checks the exclusion in the other direction as well.
    f.ui.CoolUnitmmmin->click();
    EXPECT_TRUE(f.ui.CoolUnitmmmin->isChecked());
    EXPECT_FALSE(f.ui.CoolUnitmms->isChecked());
}

TEST_F(QuickSliceFormTest, PicturesOfTheSupportAndCoolingPages)
{
    QuickSliceForm f;
    std::vector<PageShot> shots;
    // The same page is used twice in an entry: as the picture's subject and as the last tab
    // choice, after tab_8 in the outer tab widget.
    for (const char* page : supportPages)
        shots.push_back({f.find(page), {{f.ui.tabWidget, f.ui.tab_8}, {f.ui.tabWidget_2, f.find(page)}}});
    // The cooling page is directly in the outer tab widget, so one choice is enough to show it.
    shots.push_back({f.ui.tab_14, {{f.ui.tabWidget, f.ui.tab_14}}});
    expectPagesDrawn(f, shots);
}

}  // namespace
