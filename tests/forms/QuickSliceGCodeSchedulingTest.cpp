// The quick form's G-code, scheduling, travel and time evaluation pages and its slice
// button: the rows that stand alone, the print-mode buttons, the tree and the fonts.
#include "tests/forms/QuickSliceFormObjects.h"
#include "tests/forms/QuickFormTestTools.h"

#include <set>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

using namespace quickformtest;

namespace {

TEST_F(QuickSliceFormTest, TheGCodePagesStartWithTheirScriptsEmptyAndOnlySliceFromBedChecked)
{
    QuickSliceForm f;
    // The scripts and the tool name are compared as start values; T0 is the one text here that
    // isn't empty.
    EXPECT_EQ(f.ui.FirmwareRetraction->text(), "");
    EXPECT_EQ(f.ui.FirmwareDeRetraction->text(), "");
    // toPlainText() is used because the HTML of a rich text editor is never empty, even when the
    // editor holds no text.
    EXPECT_EQ(f.ui.gCodeToolChange->toPlainText(), "");
    EXPECT_EQ(f.ui.gCodePostToolChange->toPlainText(), "");
    EXPECT_EQ(f.ui.gCodeTool->text(), "T0");
    // Names are collected over the whole page, nested tabs included, and compared as a set. A box
    // wrongly checked and one wrongly unchecked both fail, and the message names them.
    std::set<QString> checked;
    for (QCheckBox* box : f.ui.tab_7->findChildren<QCheckBox*>())
        if (box->isChecked())
            checked.insert(box->objectName());
    EXPECT_EQ(checked, std::set<QString>{"SliceFromBed"});
    // the four G-code texts live in the dialog: the two scripts are the page's only editors
    std::set<QString> editors;
    for (QTextEdit* edit : f.ui.tab_7->findChildren<QTextEdit*>())
        editors.insert(edit->objectName());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // The one-element set above needs none.
    EXPECT_EQ(editors, (std::set<QString>{"gCodeToolChange", "gCodePostToolChange"}));
    // Rich text is accepted, so pasted formatting stays in the editor; the script itself has to be
    // read with toPlainText().
    EXPECT_TRUE(f.ui.gCodeToolChange->acceptRichText());

    const std::map<QString, QString> precisions{
        {"GCodeXYPrecision", "3"}, {"GCodeEPrecision", "6"}, {"GCodeZPrecision", "3"}};
    for (const auto& [name, text] : precisions)
        EXPECT_EQ(f.find<QLineEdit>(name.toUtf8().constData())->text(), text);
    EXPECT_EQ(f.ui.tabWidget_3->currentWidget(), f.ui.tab_23);
    EXPECT_EQ(f.ui.tabWidget_7->currentWidget(), f.ui.tab_38);
}

TEST_F(QuickSliceFormTest, TheGCodeRowsThatStandAloneAndTheEmptyRow)
{
    QuickSliceForm f;
    auto* general = f.find<QFormLayout>("formLayout_4");
    ASSERT_NE(general, nullptr);
    // Rows 0 to 12, including the empty row 2 and the last row, which has a field but no label.
    EXPECT_EQ(general->rowCount(), 13);
    EXPECT_TRUE(isEmptyRow(general, 2));
    EXPECT_EQ(nameAt(general, 12, QFormLayout::FieldRole), "HasIndividualObjects");
    // itemAt() gives null for a cell without an item, so this shows that the check box has no
    // label beside it.
    EXPECT_EQ(general->itemAt(12, QFormLayout::LabelRole), nullptr);

    auto* change = f.find<QFormLayout>("formLayout_32");
    ASSERT_NE(change, nullptr);
    // The script editor of row 0 does have a label; it is one of the two scripts counted in the
    // tooltip test below.
    EXPECT_EQ(nameAt(change, 0, QFormLayout::FieldRole), "gCodeToolChange");
    EXPECT_EQ(nameAt(change, 1, QFormLayout::FieldRole), "ResetExtruderEachToolChange");
    EXPECT_EQ(change->itemAt(1, QFormLayout::LabelRole), nullptr);

    auto* post = f.find<QFormLayout>("formLayout_22");
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->itemAt(0, QFormLayout::LabelRole), nullptr);
    EXPECT_EQ(nameAt(post, 0, QFormLayout::FieldRole), "gcodePostProcessing");
}

// Where a row has a label and a field, both carry one tooltip; the "Advanced" rows none.
TEST_F(QuickSliceFormTest, GCodeRowsShareOneTooltipBetweenLabelAndField)
{
    QuickSliceForm f;
    // Counts the compared rows. Without the total at the end, the test would also pass if
    // labelledRows() returned nothing.
    int rows = 0;
    for (const LabelledRow& r : labelledRows(f.ui.tab_7)) {
        SCOPED_TRACE(r.label->objectName().toStdString());
        ++rows;
        EXPECT_EQ(r.label->toolTip(), r.field->toolTip());
        // Holds in both directions: rows of formLayout_29 must have no tooltip, and rows of the
        // other forms must have one.
        EXPECT_EQ(r.label->toolTip().isEmpty(), r.form->objectName() == "formLayout_29");
    }
    // origins 3, dialect, firmware 2, tool 4, the two scripts, precisions 3
    EXPECT_EQ(rows, 15);
}

TEST_F(QuickSliceFormTest, TheDialectBoxOffersFourPlainItemsOnTheFirst)
{
    QuickSliceForm f;
    QComboBox* box = f.ui.gcodeDialect;
    // The loop reads items 0 to 3, so a shorter list ends the test here.
    ASSERT_EQ(box->count(), 4);
    const QStringList dialects{"RepRap", "Makerbot", "UltiGCode", "Griffin"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(box->itemText(i), dialects[i]);
        // These items carry no icons, unlike most of the infill kinds in the support combos.
        EXPECT_TRUE(box->itemIcon(i).isNull()) << i;
    }
    EXPECT_EQ(box->currentIndex(), 0);
    // retranslateUi leaves the chosen dialect alone
    box->setCurrentIndex(3);
    // The choice of item 3 survives the call. The support pages' infill combos behave differently:
    // there the same call goes back to "None".
    f.ui.retranslateUi(&f.top);
    EXPECT_EQ(box->currentIndex(), 3);
}

TEST_F(QuickSliceFormTest, TheToolTooltipHoldsTheQuoteEntity)
{
    QuickSliceForm f;
    // toolTip() returns the HTML source and not the rendered text, so the entity is searched for
    // letter by letter. A bare quote mark would look the same on screen but fail here.
    EXPECT_TRUE(f.ui.label_61->toolTip().contains("<p>The &quot;real&quot; tool must be set in the Tool Change.</p>"))
        << f.ui.label_61->toolTip().toStdString();
    EXPECT_EQ(f.ui.gCodeTool->toolTip(), f.ui.label_61->toolTip());
}

TEST_F(QuickSliceFormTest, ExactlyOnePrintModeIsCheckedWhateverIsClicked)
{
    QuickSliceForm f;
    // The positions in this array are what the click list refers to: 0 continuous, 1 sequential
    // files, 2 sequential.
    QRadioButton* modes[] = {f.ui.continuousPrintingMode, f.ui.sequentialFilesPrintingMode,
                             f.ui.sequentialPrintingMode};
    // Three radio buttons on the whole page means that the array above leaves none out.
    EXPECT_EQ(f.ui.tab_9->findChildren<QRadioButton*>().size(), 3);
    EXPECT_TRUE(f.ui.continuousPrintingMode->isChecked());
    // Starting from mode 0, the list goes through all six changes from one mode to another: 0-2,
    // 2-1, 1-0, 0-1, 1-2 and 2-0. The repeated 2 and 0 check that clicking a checked button
    // doesn't uncheck it.
    const int clicks[] = {2, 2, 1, 0, 1, 2, 0, 0};
    int step = 0;
    for (int i : clicks) {
        // The trace shows the position in the list, because the mode number alone would be
        // ambiguous: modes occur several times.
        SCOPED_TRACE(step++);
        // click() follows the path of a user's click, including the exclusion of the other
        // buttons, and does nothing on a disabled button.
        modes[i]->click();
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(modes[j]->isChecked(), i == j) << j;
    }
    // the unit pairs are not part of it
    EXPECT_TRUE(f.ui.SpeedUnitmmmin->isChecked());
    EXPECT_TRUE(f.ui.CoolUnitmmmin->isChecked());
}

// Both clearances of the sequential modes are the user's to set.
TEST_F(QuickSliceFormTest, TheClearanceAndTheHeightClearanceAreEnabled)
{
    QuickSliceForm f;
    // The fields are enabled although continuous printing is the checked mode, so their state
    // doesn't follow the mode at start.
    EXPECT_TRUE(f.ui.label_84->isEnabled());
    EXPECT_TRUE(f.ui.sequentialPrintingClearance->isEnabled());
    EXPECT_TRUE(f.ui.label_83->isEnabled());
    EXPECT_TRUE(f.ui.sequentialPrintingHeightClearance->isEnabled());
    // This compares text and not numbers: "0" or "0.00" would fail.
    EXPECT_EQ(f.ui.sequentialPrintingClearance->text(), "0.0");
    EXPECT_EQ(f.ui.sequentialPrintingHeightClearance->text(), "0.0");
    EXPECT_TRUE(f.ui.continuousPrintingMode->toolTip().endsWith("XY movements.<br/></p></body></html>"));
}

TEST_F(QuickSliceFormTest, TheSchedulingTreeStartsEmptyWithTwoHeadersAndNoDragging)
{
    QuickSliceForm f;
    QTreeWidget* tree = f.ui.SchedulingTravel;
    EXPECT_EQ(tree->columnCount(), 2);
    EXPECT_EQ(tree->headerItem()->text(0), "Order");
    EXPECT_EQ(tree->headerItem()->text(1), "Insets");
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_FALSE(tree->dragEnabled());
    // The mode is checked besides dragEnabled(), because it also covers drops onto the tree.
    EXPECT_EQ(tree->dragDropMode(), QAbstractItemView::NoDragDrop);
    // Several rows can be selected at once, so code that acts on the selection must handle more
    // than one item.
    EXPECT_EQ(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Under the default policy the tree doesn't emit customContextMenuRequested; code that wants
    // that signal must set the policy itself.
    EXPECT_EQ(tree->contextMenuPolicy(), Qt::DefaultContextMenu);
    // the tree, then the print modes
    auto* page = f.find<QVBoxLayout>("verticalLayout_7");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->count(), 2);
    EXPECT_EQ(page->itemAt(0)->widget(), tree);
    // An item holds either a widget or a layout, so layout() is null for the tree's item and set
    // for this one.
    EXPECT_EQ(page->itemAt(1)->layout(), f.find<QLayout>("formLayout_35"));
}

TEST_F(QuickSliceFormTest, TheSupportTravelButtonsPutPillarsFirstAndBedBeforeObject)
{
    QuickSliceForm f;
    auto* form = f.find<QFormLayout>("formLayout_23");
    ASSERT_NE(form, nullptr);
    // The empty row 0 is included, which leaves four rows of buttons.
    EXPECT_EQ(form->rowCount(), 5);
    EXPECT_TRUE(isEmptyRow(form, 0));
    // Each pair gives the button in the label column and then the one in the field column; here
    // the label column holds push buttons.
    const char* rows[][2] = {{"SchedulingBedPillarsSupportsInsets", "SchedulingBedPillarsSupportsInfills"},
                             {"SchedulingBedTopSupportsInfills", "SchedulingBedBottomSupportsInfills"},
                             {"SchedulingObjectPillarsSupportsInsets", "SchedulingObjectPillarsSupportsInfills"},
                             {"SchedulingObjectTopSupportsInfills", "SchedulingObjectBottomSupportsInfills"}};
    for (int row = 1; row <= 4; ++row) {
        // Row 0 is empty, so form row 1 reads rows[0] and form row 4 reads rows[3].
        EXPECT_EQ(nameAt(form, row, QFormLayout::LabelRole), rows[row - 1][0]);
        EXPECT_EQ(nameAt(form, row, QFormLayout::FieldRole), rows[row - 1][1]);
    }
    const QList<QPushButton*> buttons = f.ui.tab_10->findChildren<QPushButton*>();
    // The search covers all nested pages of tab_10; eight of the 18 buttons are those listed
    // above.
    EXPECT_EQ(buttons.size(), 18);
    for (QPushButton* b : buttons)
        EXPECT_TRUE(b->toolTip().isEmpty()) << b->objectName().toStdString();
}

TEST_F(QuickSliceFormTest, TheTimeEvaluationPageIsShownNotEdited)
{
    QuickSliceForm f;
    auto* columns = f.find<QHBoxLayout>("horizontalLayout_5");
    ASSERT_NE(columns, nullptr);
    // Both items are dereferenced below, so the count must be right before going on.
    ASSERT_EQ(columns->count(), 2);
    EXPECT_EQ(columns->itemAt(0)->layout(), f.find<QLayout>("formLayout_12"));
    EXPECT_EQ(columns->itemAt(1)->layout(), f.find<QLayout>("formLayout_11"));
    const QList<QLineEdit*> fields = f.ui.tab_11->findChildren<QLineEdit*>();
    EXPECT_EQ(fields.size(), 14);
    // Labels are included, not just the fields. Unnamed and "qt_" widgets are Qt's inner parts and
    // are passed over.
    for (QWidget* w : f.ui.tab_11->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(w->toolTip().isEmpty()) << w->objectName().toStdString();
    }
    // The user can't type into these disabled fields, so the form has to supply a value for them
    // from the start.
    for (QLineEdit* edit : fields)
        EXPECT_FALSE(edit->text().isEmpty()) << edit->objectName().toStdString();
    // The blank after the colon is part of the caption.
    EXPECT_EQ(f.ui.label_74->text(), "Max FeedRate E (mm/sec): ");
    EXPECT_EQ(f.ui.TEMaxAccelerationE->text(), "10000");
    EXPECT_EQ(f.ui.TEMinimumPlannerSpeed->text(), "0.05");
}

TEST_F(QuickSliceFormTest, TheSliceButtonIsBoldAtElevenPointsButItsTooltipIsNot)
{
    QuickSliceForm f;
    QPushButton* slice = f.ui.pushButtonSlice;
    EXPECT_EQ(slice->text(), "Slice !");
    // pointSize() gives -1 for a font sized in pixels, so this also checks that the size was set
    // in points.
    EXPECT_EQ(slice->font().pointSize(), 11);
    EXPECT_TRUE(slice->font().bold());
    // 75 is QFont::Bold on Qt 5's weight scale; Qt 6 uses 700 for it. bold() is true for other
    // heavy weights too, so this line fixes the exact one.
    EXPECT_EQ(slice->font().weight(), 75);
    // 400 is the normal weight in CSS, which sets the tooltip's text apart from the bold caption.
    EXPECT_TRUE(slice->toolTip().contains("<span style=\" font-weight:400;\">Slice it !</span>"));
    EXPECT_TRUE(showsResource(slice->icon(), ":/icons/Meat_cleaver_128.png"));
    // Index 2 is the last of the top layout's three items.
    EXPECT_EQ(f.top.layout()->indexOf(slice), 2);
}

TEST_F(QuickSliceFormTest, PicturesOfTheGCodeSchedulingTravelAndTimePages)
{
    QuickSliceForm f;
    // An entry gives the page to draw and the tab choices that bring it to the front, from the
    // outermost inwards. For tab_38 these are tab_7 in tabWidget, tab_37 in tabWidget_3 and tab_38
    // in tabWidget_7. tab_37 has no entry of its own and serves as a step on the way to the three
    // pages inside it.
    expectPagesDrawn(f, {
        {f.ui.tab_23, {{f.ui.tabWidget, f.ui.tab_7}, {f.ui.tabWidget_3, f.ui.tab_23}}},
        {f.ui.tab_38, {{f.ui.tabWidget, f.ui.tab_7}, {f.ui.tabWidget_3, f.ui.tab_37}, {f.ui.tabWidget_7, f.ui.tab_38}}},
        {f.ui.tab_39, {{f.ui.tabWidget, f.ui.tab_7}, {f.ui.tabWidget_3, f.ui.tab_37}, {f.ui.tabWidget_7, f.ui.tab_39}}},
        {f.ui.tab_40, {{f.ui.tabWidget, f.ui.tab_7}, {f.ui.tabWidget_3, f.ui.tab_37}, {f.ui.tabWidget_7, f.ui.tab_40}}},
        {f.ui.tab_25, {{f.ui.tabWidget, f.ui.tab_7}, {f.ui.tabWidget_3, f.ui.tab_25}}},
        {f.ui.tab_34, {{f.ui.tabWidget, f.ui.tab_7}, {f.ui.tabWidget_3, f.ui.tab_34}}},
        {f.ui.tab_9, {{f.ui.tabWidget, f.ui.tab_9}}},
        {f.ui.tab_26, {{f.ui.tabWidget, f.ui.tab_10}, {f.ui.tabWidget_4, f.ui.tab_26}}},
        {f.ui.tab_28, {{f.ui.tabWidget, f.ui.tab_10}, {f.ui.tabWidget_4, f.ui.tab_28}}},
        {f.ui.tab_27, {{f.ui.tabWidget, f.ui.tab_10}, {f.ui.tabWidget_4, f.ui.tab_27}}},
        {f.ui.tab_11, {{f.ui.tabWidget, f.ui.tab_11}}},
    });
}

}  // namespace
