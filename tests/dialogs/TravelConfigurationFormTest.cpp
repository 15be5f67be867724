// The travel configuration form as setupUi builds it: pages, inputs, texts and start states.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "support/GuiTestEnv.h"
#include "ui_TravelConfiguration.h"

namespace {

// Pairs the page's object name with its tab text, in tab order, so one list comparison catches a
// renamed page, a changed title and a swapped order. The third page of tabWidget_2 gives
// "tab_2:Avoid Crossing Perimeters".
QStringList pageTitles(const QTabWidget* tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->widget(i)->objectName() + ":" + tabs->tabText(i);
    return titles;
}

// "name=text" for a line edit, "name[text]" (+ "*" when checked) for a button, "-" for a
// missing cell, "!" after a disabled widget.
QString render(const QWidget* w)
{
    // rows() passes null for a cell without a widget, so this must come before the casts and the
    // isEnabled call.
    if (w == nullptr)
        return "-";
    QString s;
    // The casts go by base class: QAbstractButton covers check boxes and radio buttons alike. A
    // widget of another kind ends up as "?" plus its name, so it shows in the comparison instead
    // of vanishing.
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        s = e->objectName() + "=" + e->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        s = b->objectName() + "[" + b->text() + "]" + (b->isChecked() ? "*" : "");
    else if (auto* l = qobject_cast<const QLabel*>(w))
        s = l->objectName() + ":" + l->text();
    else if (auto* c = qobject_cast<const QComboBox*>(w))
        s = c->objectName() + "(" + QString::number(c->currentIndex()) + ")";
    else
        s = "?" + w->objectName();
    // isEnabled is the effective state: a widget also counts as disabled when a parent is. An edit
    // holding 10 in a disabled state reads "helicoidalXYDistance=10!".
    return w->isEnabled() ? s : s + "!";
}

// Turns a form layout into one text per row, top to bottom: "<widget>" for a widget across both
// columns, otherwise "label | field".
QStringList rows(const QFormLayout* form)
{
    QStringList out;
    for (int r = 0; r < form->rowCount(); ++r) {
        auto cell = [&](QFormLayout::ItemRole role) {
            // itemAt gives null for an empty cell, and an item holding a spacer or a nested layout
            // has a null widget. Both come out as "-", so a row without widgets still counts and
            // reads "- | -".
            QLayoutItem* item = form->itemAt(r, role);
            return item != nullptr ? item->widget() : nullptr;
        };
        // The spanning role has to be asked first: Qt also returns a spanning item for FieldRole,
        // so without this branch such a row would look like an ordinary one with an empty label.
        if (QWidget* spanning = cell(QFormLayout::SpanningRole))
            out << "<" + render(spanning) + ">";
        else
            out << render(cell(QFormLayout::LabelRole)) + " | " + render(cell(QFormLayout::FieldRole));
    }
    return out;
}

}  // namespace

// gtest builds a new fixture for each test, so both tests see a form that nothing has touched
// since setupUi.
class TravelConfigurationFormTest : public testing::Test {
protected:
    void SetUp() override { ui.setupUi(&dialog); }
    // Members are built in this order and destroyed in reverse, so the environment exists before
    // the dialog and outlives it.
    GuiTestEnv env{"travel-form"};
    QDialog dialog;
    // Holds plain pointers to widgets that the dialog owns as their parent; they are valid only
    // after setupUi and while the dialog lives.
    Ui_TravelConfiguration ui;
};

TEST_F(TravelConfigurationFormTest, TwoLevelsOfPagesOpenOnTheirFirst)
{
    EXPECT_EQ(dialog.objectName(), "TravelConfiguration");
    EXPECT_EQ(dialog.windowTitle(), "Travel Configuration");
    EXPECT_EQ(pageTitles(ui.tabWidget), QStringList({"tab:Move", "tab_3:Retraction"}));
    EXPECT_EQ(pageTitles(ui.tabWidget_3), QStringList({"tab_6:General", "tab_7:Z"}));
    EXPECT_EQ(pageTitles(ui.tabWidget_2),
              QStringList({"tab_4:General", "tab_5:Wipe", "tab_2:Avoid Crossing Perimeters"}));
    for (const QTabWidget* tabs : {ui.tabWidget, ui.tabWidget_3, ui.tabWidget_2})
        EXPECT_EQ(tabs->currentIndex(), 0) << tabs->objectName().toStdString();
    // The inner tab widgets sit directly on the outer pages: tabWidget_3 on Move, tabWidget_2 on
    // Retraction.
    EXPECT_EQ(ui.tabWidget_3->parentWidget(), ui.tab);
    EXPECT_EQ(ui.tabWidget_2->parentWidget(), ui.tab_3);
    EXPECT_EQ(ui.buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // indexOf returns -1 for a widget outside the layout, so these checks cover membership as well
    // as position.
    EXPECT_EQ(ui.verticalLayout->indexOf(ui.tabWidget), 0);
    EXPECT_EQ(ui.verticalLayout->indexOf(ui.buttonBox), 1);
    EXPECT_EQ(ui.verticalLayout_3->indexOf(ui.tabWidget_3), 0);
    EXPECT_EQ(ui.verticalLayout_2->indexOf(ui.tabWidget_2), 0);

    // 38 inputs: 22 check boxes, 13 line edits, 2 radio buttons, 1 combo box
    EXPECT_EQ(dialog.findChildren<QCheckBox*>().size(), 22);
    // The search is recursive, and an editable combo box would add a line edit of its own. The 13
    // are spread over the five form layouts below as 5 + 3 + 1 + 3 + 1, the 22 check boxes as 5 +
    // 3 + 4 + 5 + 5.
    EXPECT_EQ(dialog.findChildren<QLineEdit*>().size(), 13);
    EXPECT_EQ(dialog.findChildren<QRadioButton*>().size(), 2);
    EXPECT_EQ(dialog.findChildren<QComboBox*>().size(), 1);
    for (const QLineEdit* e : dialog.findChildren<QLineEdit*>()) {
        // With neither validator nor mask the fields take any text, letters included, so a check
        // for numbers has to happen after typing.
        EXPECT_EQ(e->validator(), nullptr);
        EXPECT_TRUE(e->inputMask().isEmpty());
    }
}

TEST_F(TravelConfigurationFormTest, FreshFormTextsAndStates)
{
    // Matched by position with the expected texts below: the sixth edit, helicoidalXYDistance,
    // goes with "10". Keep both lists in step when adding a field.
    const QList<QLineEdit*> edits = {
        ui.BucketSize, ui.GridGranularity, ui.GridNeighbourLevels, ui.FollowDirectionWeight,
        ui.CutExtrusionBeforeMoveDistance, ui.helicoidalXYDistance, ui.helicoidalOffset,
        ui.helicoidalXYSpeed, ui.MaximumNonRetractionMoveDistance, ui.WipeBeforeRetractionDistance,
        ui.WipeAfterRetractionDistance, ui.WipeBeforeDeRetractionDistance, ui.ACPAdditionalOffsetDistance};
    QStringList texts;
    for (const QLineEdit* e : edits)
        texts << e->text();
    EXPECT_EQ(texts, QStringList({"20000", "10000", "2", "1", "2", "10", "1", "20", "40", "5", "5", "5", "0.4"}));

    // Joined into one multi-line std::string because gtest prints a line diff for those, which
    // points at the row that changed. The fields stay enabled here even where the box above them
    // is unchecked, as GridGranularity does.
    EXPECT_EQ(rows(ui.formLayout).join("\n").toStdString(),
              QStringList({"UseLocalMoveMatrix[Use Local Move Matrix]* | -",
                           "label:Bucket Size: | BucketSize=20000",
                           "UseGridMoveMatrix[Use Grid Move Matrix] | -",
                           "label_8:Grid Granularity: | GridGranularity=10000",
                           "label_9:Grid Neighbour Levels: | GridNeighbourLevels=2",
                           "UseChebyshevDistance[Use Chebyshev Distance] | -",
                           "UseFollowDirection[Use Follow Direction]* | -",
                           "label_2:Follow Direction Weight: | FollowDirectionWeight=1",
                           "CutExtrusionBeforeMove[Cut Extrusion Before Move] | -",
                           "label_3:Cut Extrusion Before Move Distance (mm): | CutExtrusionBeforeMoveDistance=2"})
                  .join("\n")
                  .toStdString());
    // Only the spanning check box starts enabled; the other widgets of this layout carry "!" until
    // it is ticked, which is why the travel harness in TypedNonFiniteTest clicks it before typing.
    EXPECT_EQ(rows(ui.formLayout_5).join("\n").toStdString(),
              QStringList({"<helicoidalLayerChange[Helicoidal Layer Change]>",
                           "label_11:XY Distance (mm):! | helicoidalXYDistance=10!",
                           "helicoidalAdditionalOffset[Additional Offset]! | -",
                           "- | -",
                           "label_13:Offset (mm):! | helicoidalOffset=1!",
                           "helicoidalOverrideXYSpeed[Override XY Speed]! | -",
                           "label_12:XY Speed:! | helicoidalXYSpeed=20!",
                           "helicoidalUnitMmMin[Unit mm/min]! | helicoidalUnitMms[Unit mm/s]!",
                           "label_14:Mode:! | helicoidalMode(0)!"})
                  .join("\n")
                  .toStdString());
    EXPECT_EQ(rows(ui.formLayout_3).join("\n").toStdString(),
              QStringList({"MinimizeRetractions[Minimize Retractions]* | -",
                           "RetractBetweenLayers[Retract Between Layers] | -",
                           "ForceRetractionBetweenSeqIslands[Force Retraction Between Seq. Islands] | -",
                           "ForceRetractionsAboveDistance[Force Retractions Above Distance] | -",
                           "label_6:Maximum Non Retraction Move Distance (mm): | MaximumNonRetractionMoveDistance=40"})
                  .join("\n")
                  .toStdString());
    // A row may hold two check boxes, one in the label cell and its companion in the field cell.
    EXPECT_EQ(rows(ui.formLayout_4).join("\n").toStdString(),
              QStringList({"WipeBeforeRetraction[Wipe Before Retraction] | NonStationaryRetraction[Non Stationary Retraction]",
                           "label_4:Wipe Before Retraction Distance (mm): | WipeBeforeRetractionDistance=5",
                           "WipeAfterRetraction[Wipe After Retraction] | -",
                           "label_5:Wipe After Retraction Distance (mm): | WipeAfterRetractionDistance=5",
                           "WipeBeforeDeRetraction[Wipe Before DeRetraction] | NonStationaryDeRetraction[Non Stationary DeRetraction]",
                           "label_7:Wipe Before DeRetraction Distance (mm): | WipeBeforeDeRetractionDistance=5"})
                  .join("\n")
                  .toStdString());
    // The second stage box is the only disabled widget in this layout.
    EXPECT_EQ(rows(ui.formLayout_2).join("\n").toStdString(),
              QStringList({"AvoidCrossingPerimeters[Avoid crossing perimeters] | -",
                           "ACPAdditionalOffset[Additional Offset] | -",
                           "label_10:Offset Distance (mm): | ACPAdditionalOffsetDistance=0.4",
                           "ACPShortestOne[Shortest One] | ACPFollowPerimetersDirection[Follow Perimeters Direction]",
                           "AvoidCrossingPerimetersSecondStage[Second Stage]! | -"})
                  .join("\n")
                  .toStdString());

    QStringList modes;
    for (int i = 0; i < ui.helicoidalMode->count(); ++i)
        modes << ui.helicoidalMode->itemText(i);
    // Three entries: the last is a single text that contains a comma. The combo box starts at
    // index 0, so "Progressive Z" is the initial mode.
    EXPECT_EQ(modes, QStringList({"Progressive Z", "Progressive XYZ", "Progressive XY, Progressive Z"}));
    // the two units exclude each other: they share their page
    EXPECT_EQ(ui.helicoidalUnitMmMin->parentWidget(), ui.helicoidalUnitMms->parentWidget());
    // Qt applies autoExclusive among buttons with the same parent, so the flag needs the parent
    // check above to mean anything. Neither unit starts checked: both are rendered without "*".
    EXPECT_TRUE(ui.helicoidalUnitMmMin->autoExclusive());
}
