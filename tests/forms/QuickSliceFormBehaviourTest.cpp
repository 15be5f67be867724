// What the quick form does by itself: a second retranslateUi, the focus chain, the two
// unit pairs, the translation context of its texts and how its pages look.
#include "tests/forms/QuickSliceFormObjects.h"
#include "tests/forms/QuickFormTestTools.h"

#include <map>
#include <set>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

using namespace quickformtest;

namespace {

TEST_F(QuickSliceFormTest, ASecondRetranslatePutsTheRetractionDistanceBackAndNothingElse)
{
    QuickSliceForm f;
    // The two texts stand for the two sorts of field: the distance has a default in the form and
    // is rewritten, the fan percentage has none and keeps what was typed.
    f.ui.RetractionDistance->setText("9");
    f.ui.RetractionEnabled->setChecked(false);
    f.ui.FirstLayerFanSpeedPercentage->setText("50");
    f.ui.tabWidget->setCurrentIndex(6);
    f.ui.tabWidget_5->setCurrentIndex(3);

    f.ui.retranslateUi(&f.top);

    EXPECT_EQ(f.ui.RetractionDistance->text(), "2.0");
    EXPECT_FALSE(f.ui.RetractionEnabled->isChecked());
    EXPECT_EQ(f.ui.FirstLayerFanSpeedPercentage->text(), "50");
    EXPECT_EQ(f.ui.tabWidget->currentIndex(), 6);
    EXPECT_EQ(f.ui.tabWidget_5->currentIndex(), 3);
}

// Over every field of the table: defaults come back, other texts stay; no check state,
// enabled flag or current page moves.
TEST_F(QuickSliceFormTest, ASecondRetranslateRewritesOnlyTheDefaults)
{
    QuickSliceForm f;
    // Moves each widget away from its start state first, so that whatever retranslateUi writes
    // shows up as a difference afterwards. "edited" is no field's default.
    for (const QuickFormObject& o : quickFormObjects()) {
        QWidget* w = f.find(o.name);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText("edited");
        // Qt refuses to uncheck the checked button of an auto-exclusive set, so flipping radio
        // buttons depends on their order in the table. That is why the loop after retranslateUi
        // compares check boxes only and the unit pairs are looked at by name.
        if (auto* button = qobject_cast<QAbstractButton*>(w); button != nullptr && button->isCheckable())
            button->setChecked(!button->isChecked());
        if (auto* box = qobject_cast<QComboBox*>(w))
            box->setCurrentIndex(box->count() - 1);
        // Inverting the flag means that a widget enabled at the start is now disabled by itself,
        // so WA_ForceDisabled must equal o.enabled below.
        w->setEnabled(!o.enabled);
    }
    std::map<QString, int> pages;
    for (QTabWidget* tabs : f.top.findChildren<QTabWidget*>()) {
        tabs->setCurrentIndex(tabs->count() - 1);
        pages[tabs->objectName()] = tabs->currentIndex();
    }

    f.ui.retranslateUi(&f.top);

    for (const QuickFormObject& o : quickFormObjects()) {
        SCOPED_TRACE(o.name);
        QWidget* w = f.find(o.name);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(edit->text(), o.retranslated ? QString(o.text) : QString("edited"));
        }
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            EXPECT_EQ(box->isChecked(), !o.checked);
        }
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            // A combo box whose selection the form writes goes back to its first item; another one
            // must still be on its last.
            EXPECT_EQ(box->currentIndex(), o.retranslated ? 0 : box->count() - 1);
        }
        // the flag set on the widget itself (a disabled tab widget disables its pages too)
        EXPECT_EQ(w->testAttribute(Qt::WA_ForceDisabled), o.enabled);
    }
    // flipping both radio buttons of a pair leaves the second one checked
    EXPECT_TRUE(f.ui.SpeedUnitmms->isChecked());
    EXPECT_TRUE(f.ui.FSpeedUnitmms->isChecked());
    EXPECT_TRUE(f.ui.CoolUnitmms->isChecked());
    for (QTabWidget* tabs : f.top.findChildren<QTabWidget*>())
        EXPECT_EQ(tabs->currentIndex(), pages[tabs->objectName()]) << tabs->objectName().toStdString();
    EXPECT_EQ(f.ui.cfgTreeMeshes->headerItem()->text(0), "Model");
    EXPECT_EQ(f.top.windowTitle(), "Quick Slicer [*]");
}

// The widget that Tab moves to from `w`: the next one in the focus chain that takes focus
// by Tab (labels and frames in between take none).
QWidget* nextTabStop(QWidget* w)
{
    // The chain is a ring, so coming back to the start means that no other tab stop exists, and
    // the result is nullptr.
    for (QWidget* next = w->nextInFocusChain(); next != nullptr && next != w; next = next->nextInFocusChain())
        if ((next->focusPolicy() & Qt::TabFocus) != 0)
            return next;
    return nullptr;
}

TEST_F(QuickSliceFormTest, TheFocusChainHoldsTheElevenLinksInOrder)
{
    QuickSliceForm f;
    const char* chain[] = {"PlaterTemperature", "ExtruderTemperature", "FanSpeed", "AllPrintSpeed",
                           "XYMoveSpeed", "RetractionSpeed", "InsetSpeed", "InfillSpeed",
                           "TopSpeed", "DetailedPrintSpeeds", "RetractionEnabled", "RetractionDistance"};
    // Twelve names make eleven links: the last name is a target and never a start.
    for (size_t i = 0; i + 1 < std::size(chain); ++i) {
        QWidget* from = f.find(chain[i]);
        ASSERT_NE(from, nullptr) << chain[i];
        ASSERT_NE(nextTabStop(from), nullptr);
        EXPECT_EQ(nextTabStop(from)->objectName().toStdString(), chain[i + 1]) << chain[i];
    }
}

TEST_F(QuickSliceFormTest, TheMotionPagesStartEmptyInMillimetresPerMinute)
{
    QuickSliceForm f;
    for (const char* page : {"tab_2", "tab_3", "tab_36"}) {
        for (QLineEdit* edit : f.find(page)->findChildren<QLineEdit*>())
            EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
        for (QCheckBox* box : f.find(page)->findChildren<QCheckBox*>())
            EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    }
    // Pins the number of fields, so the emptiness check above can't pass just because it found
    // none.
    EXPECT_EQ(f.find("tab_3")->findChildren<QLineEdit*>().size(), 11);
    EXPECT_TRUE(f.ui.SpeedUnitmmmin->isChecked());
    EXPECT_FALSE(f.ui.SpeedUnitmms->isChecked());

    // Two of the twelve fields have no default and must be empty: the fan speed percentage and the
    // external inset speed.
    const std::vector<std::pair<QLineEdit*, QString>> firstLayer{
        {f.ui.FirstLayerIncrement, "0.2"},         {f.ui.FirstLayerExtruderFlow, "100"},
        {f.ui.FirstLayerPlaterTemperature, "55"},  {f.ui.FirstLayerExtruderTemperature, "210"},
        {f.ui.FirstLayerFanSpeed, "0"},            {f.ui.FirstLayerFanSpeedPercentage, ""},
        {f.ui.FirstLayerAllPrintSpeed, "1500"},    {f.ui.FirstLayerInsetPrintSpeed, "1500"},
        {f.ui.FirstLayerLastInsetPrintSpeed, ""},  {f.ui.FirstLayerInfillPrintSpeed, "1500"},
        {f.ui.FirstLayerTopPrintSpeed, "1500"},    {f.ui.FirstLayerBottomPrintSpeed, "1500"}};
    for (const auto& [edit, text] : firstLayer)
        EXPECT_EQ(edit->text(), text) << edit->objectName().toStdString();
    EXPECT_TRUE(f.ui.FSpeedUnitmmmin->isChecked());
}

// Each unit pair is its own set of auto-exclusive siblings: a click keeps exactly one of
// the pair checked and leaves the other pair alone.
TEST_F(QuickSliceFormTest, TheTwoUnitPairsSwitchApart)
{
    QuickSliceForm f;
    QRadioButton* speeds[] = {f.ui.SpeedUnitmmmin, f.ui.SpeedUnitmms};
    QRadioButton* firstLayer[] = {f.ui.FSpeedUnitmmmin, f.ui.FSpeedUnitmms};
    // autoExclusive works among siblings, so both buttons of a pair need the same parent, and a
    // third radio button directly on that page would join the pair. The count of 2 excludes that.
    for (QRadioButton* const* pair : {speeds, firstLayer}) {
        EXPECT_TRUE(pair[0]->autoExclusive());
        EXPECT_EQ(pair[0]->parentWidget(), pair[1]->parentWidget());
        EXPECT_EQ(pair[0]->parentWidget()->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly).size(),
                  2);
    }
    EXPECT_EQ(f.ui.SpeedUnitmms->parentWidget(), f.ui.tab_3);
    EXPECT_EQ(f.ui.FSpeedUnitmms->parentWidget(), f.ui.tab_12);

    struct Click {
        QRadioButton* button;
        bool speedsInMinutes;      // SpeedUnitmmmin checked afterwards
        bool firstLayerInMinutes;  // FSpeedUnitmmmin checked afterwards
    };
    // The clicks build on each other, so each row states the result of all clicks up to it. Both
    // pairs start in mm/min; the first click gives true, false, the third false, false, and the
    // fourth brings only the first-layer pair back: false, true. Moving a row changes what the
    // later ones must expect.
    const std::vector<Click> clicks{
        {f.ui.FSpeedUnitmms, true, false},  {f.ui.FSpeedUnitmms, true, false},  // a second click keeps it
        {f.ui.SpeedUnitmms, false, false},  {f.ui.FSpeedUnitmmmin, false, true},
        {f.ui.SpeedUnitmmmin, true, true},  {f.ui.SpeedUnitmmmin, true, true},
    };
    int step = 0;
    for (const Click& c : clicks) {
        SCOPED_TRACE(step++);
        c.button->click();
        EXPECT_EQ(f.ui.SpeedUnitmmmin->isChecked(), c.speedsInMinutes);
        EXPECT_EQ(f.ui.SpeedUnitmms->isChecked(), !c.speedsInMinutes);
        EXPECT_EQ(f.ui.FSpeedUnitmmmin->isChecked(), c.firstLayerInMinutes);
        EXPECT_EQ(f.ui.FSpeedUnitmms->isChecked(), !c.firstLayerInMinutes);
    }
}

TEST_F(QuickSliceFormTest, EveryTextIsTranslatedUnderTheFormsContext)
{
    formtesttools::RecordingTranslator recorder;
    // The form's constructor runs setupUi, so the recorder has to be in place before f exists. It
    // returns a null string for each lookup, which makes Qt fall back to the source text; the
    // widgets therefore still show the texts that are looked up below.
    QCoreApplication::installTranslator(&recorder);
    QuickSliceForm f;
    QCoreApplication::removeTranslator(&recorder);

    // Starts with texts written out by hand, such as the window title and the table headers, and
    // lets the two tables add theirs. A text that occurs twice does no harm, since each is just
    // looked up in the recorder's set.
    std::vector<QString> texts{"Quick Slicer [*]", "%p%", "Model", "Configuration", "Width", "Overlap", "Order", "Insets",
                               "<html><head/><body><p><br/></p></body></html>",
                               "<html><head/><body><p>General settings</p></body></html>"};
    for (const QuickFormPage& p : quickFormPages())
        texts.push_back(p.title);
    for (const QuickFormObject& o : quickFormObjects()) {
        QWidget* w = f.find(o.name);
        if (!w->toolTip().isEmpty())
            texts.push_back(w->toolTip());
        // The null check has to come before the dereference. Empty texts are skipped, and a line
        // edit's text counts only if retranslateUi writes it.
        if (o.text != nullptr && *o.text != '\0' && (o.retranslated || qobject_cast<QLineEdit*>(w) == nullptr))
            texts.push_back(QString::fromUtf8(o.text));
        if (auto* box = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < box->count(); ++i)
                texts.push_back(box->itemText(i));
    }
    for (const QString& text : texts)
        EXPECT_EQ(recorder.asked.count({"quickSlice", text}), 1u) << text.toStdString();
}

TEST_F(QuickSliceFormTest, PicturesOfTheFrameAndMotionPages)
{
    QuickSliceForm f;
    std::vector<PageShot> shots;
    // These pages sit directly in the outer tab widget, so one switch reaches each of them.
    for (const char* page : {"tab_6", "tab_13", "tab_2", "tab_3", "tab_36", "tab_4", "tab_12"})
        shots.push_back({f.find(page), {{f.ui.tabWidget, f.find(page)}}});
    expectPagesDrawn(f, shots);
}

}  // namespace
