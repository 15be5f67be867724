// The quick form's core sub-pages and adhesion pages: their start states, the infill-kind
// combo boxes and what a second retranslateUi does to them.
#include "tests/forms/QuickSliceFormObjects.h"
#include "tests/forms/QuickFormTestTools.h"

#include <map>
#include <set>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace quickformtest;

namespace {

TEST_F(QuickSliceFormTest, OnlyTheMergeAndUnionBoxesStartChecked)
{
    QuickSliceForm f;
    std::set<QString> checked;
    // findChildren descends through the nested tab widget, so boxes on its sub-pages are covered,
    // not just direct children of the page.
    for (QCheckBox* box : f.ui.tab->findChildren<QCheckBox*>())
        if (box->isChecked())
            checked.insert(box->objectName());
    EXPECT_EQ(checked, (std::set<QString>{"MergeTopAndBottomSurfaces", "PerformPolygonsUnion"}));
}

TEST_F(QuickSliceFormTest, TheAdvancedInsetRowsAndTheBottomRowsStartDisabled)
{
    QuickSliceForm f;
    struct Page {
        QWidget* page;
        std::set<QString> disabled;
    };
    // The names are compared as whole sets, so a widget that is disabled without being listed
    // fails just as one that is listed but enabled. The same widgets are wrapped in disabled() in
    // the object table; change both together.
    const std::vector<Page> pages{
        {f.ui.tab_44,
         {"label_156", "InsetsExtrusionWidths", "InsetsEnableExtrusionOverlaps", "insetsExtruderConfiguration",
          "InsetsUseDefaultExtruderAll", "InsetsUseDefaultExtruder"}},
        {f.ui.tab_33,
         {"label_122", "BottomInfillType", "label_124", "BottomInfillDensity", "label_126", "BottomInfillOverlap",
          "UseAdvancedBottomInfill", "SetAdvancedBottomInfill"}},
    };
    for (const Page& p : pages) {
        std::set<QString> disabled;
        // Tables and combo boxes carry helper widgets of Qt's own that become disabled along with
        // them. These are unnamed or have names beginning with qt_, and would otherwise swell the
        // set.
        for (QWidget* w : p.page->findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_") && !w->isEnabled())
                disabled.insert(w->objectName());
        EXPECT_EQ(disabled, p.disabled) << p.page->objectName().toStdString();
    }
    // The layer count and its label stand just above the disabled bottom rows but stay usable.
    EXPECT_TRUE(f.ui.label_128->isEnabled());
    EXPECT_TRUE(f.ui.BottomLayers->isEnabled());
}

TEST_F(QuickSliceFormTest, SixCoreFieldsHoldDefaultsAndTheRestAreEmpty)
{
    QuickSliceForm f;
    const std::map<QString, QString> defaults{{"InsetsCleanupMinimumLength", "400"},
                                              {"InsetsCleanupMinimumArea", "2400"},
                                              {"offsetMiterLimit", "5.0"},
                                              {"polygonCleanDistance", "10.0"},
                                              {"sliceFrom", "0.0"},
                                              {"sliceTo", "0.0"}};
    // Collecting the non-empty fields into a map lets one comparison check both halves: the six
    // values, and that no other line edit on the page holds a text.
    std::map<QString, QString> filled;
    for (QLineEdit* edit : f.ui.tab->findChildren<QLineEdit*>())
        if (!edit->text().isEmpty())
            filled[edit->objectName()] = edit->text();
    EXPECT_EQ(filled, defaults);
}

TEST_F(QuickSliceFormTest, TheInsetsTableHasTwoHeadersNoRowAndItsOwnContextMenu)
{
    QuickSliceForm f;
    QTableWidget* table = f.ui.InsetsExtrusionWidths;
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->rowCount(), 0);
    ASSERT_NE(table->horizontalHeaderItem(0), nullptr);
    ASSERT_NE(table->horizontalHeaderItem(1), nullptr);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Width");
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Overlap");
    // With this policy Qt emits customContextMenuRequested instead of showing a menu itself, which
    // leaves the menu to the code that uses the form.
    EXPECT_EQ(table->contextMenuPolicy(), Qt::CustomContextMenu);
}

// Items in InfillKind order with their icons by index; the raft offers no "RoundZigZag".
TEST_F(QuickSliceFormTest, InfillKindCombosOfferTheKindsInOrderWithTheirIcons)
{
    QuickSliceForm f;
    const QStringList kinds{"None", "Linear", "Grid", "Triangle", "Concentric", "Hex", "ZigZag", "StrongHex",
                            "RoundZigZag"};
    // Indexes 0, 6 and 8 have no entry, and the loop below then demands a null icon. Hex (5) and
    // StrongHex (7) share one picture.
    const std::map<int, const char*> icons{{1, ":/icons/two370.png"},    {2, ":/icons/table41.png"},
                                           {3, ":/icons/play98.png"},    {4, ":/icons/concentric.png"},
                                           {5, ":/icons/hexagon7.png"},  {7, ":/icons/hexagon7.png"}};
    // The number is the item count: 9 takes the whole list of kinds, 8 stops before its last
    // entry.
    const std::map<QString, int> combos{{"TopInfillType", 9},      {"BottomInfillType", 9},
                                        {"InfillType", 9},         {"RaftThinInfillType", 8},
                                        {"RaftThickInfillType", 8}};
    for (const auto& [name, count] : combos) {
        SCOPED_TRACE(name.toStdString());
        auto* box = f.top.findChild<QComboBox*>(name);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->count(), count);
        EXPECT_EQ(box->currentIndex(), 0);
        EXPECT_EQ(box->modelColumn(), 0);
        EXPECT_FALSE(box->isEditable());
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(box->itemText(i), kinds[i]) << i;
            const auto icon = icons.find(i);
            if (icon == icons.end()) {
                EXPECT_TRUE(box->itemIcon(i).isNull()) << i;
            } else {
                EXPECT_TRUE(showsResource(box->itemIcon(i), icon->second)) << i;
            }
        }
    }
    f.ui.InfillType->setCurrentText("RoundZigZag");
    EXPECT_EQ(f.ui.InfillType->currentIndex(), 8);
    // findText returns -1 for a text that is not among the items; the last raft item is index 7.
    EXPECT_EQ(f.ui.RaftThinInfillType->findText("RoundZigZag"), -1);
    EXPECT_EQ(f.ui.RaftThickInfillType->itemText(7), "StrongHex");
}

TEST_F(QuickSliceFormTest, ASecondRetranslateResetsTheEmptyDefaultsAndTheCoreKindsOnly)
{
    QuickSliceForm f;
    // TopLayers has an empty default that retranslateUi writes again, so the 5 is lost.
    // BottomLayers has no default at all and keeps its 5.
    f.ui.TopLayers->setText("5");
    f.ui.BottomLayers->setText("5");
    f.ui.InfillType->setCurrentIndex(5);
    f.ui.RaftThinInfillType->setCurrentIndex(3);
    f.ui.MergeTopAndBottomSurfaces->setChecked(false);

    f.ui.retranslateUi(&f.top);

    EXPECT_EQ(f.ui.TopLayers->text(), "");
    EXPECT_EQ(f.ui.BottomLayers->text(), "5");
    // The infill combo gets its first item selected again, from 5 back to 0, whereas the raft
    // combo is not touched and stays at 3.
    EXPECT_EQ(f.ui.InfillType->currentIndex(), 0);
    EXPECT_EQ(f.ui.RaftThinInfillType->currentIndex(), 3);
    EXPECT_FALSE(f.ui.MergeTopAndBottomSurfaces->isChecked());
    // The start state of the bottom rows must outlive the second call as well: retranslateUi sets
    // texts and may not enable anything.
    for (QWidget* w : {static_cast<QWidget*>(f.ui.label_122), static_cast<QWidget*>(f.ui.BottomInfillType),
                       static_cast<QWidget*>(f.ui.BottomInfillDensity),
                       static_cast<QWidget*>(f.ui.SetAdvancedBottomInfill)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(QuickSliceFormTest, AFreshFormShowsTheAdhesionBoxesOffOnTheirFirstPages)
{
    QuickSliceForm f;
    EXPECT_FALSE(f.ui.Skirt->isChecked());
    EXPECT_FALSE(f.ui.Brim->isChecked());
    EXPECT_FALSE(f.ui.Raft->isChecked());
    EXPECT_EQ(f.ui.tabWidget_6->currentWidget(), f.ui.tab_35);
    EXPECT_EQ(f.ui.tabWidget_8->currentWidget(), f.ui.tab_41);
    EXPECT_EQ(f.ui.RaftThinInfillType->currentText(), "None");
    EXPECT_EQ(f.ui.RaftThickInfillType->currentText(), "None");
}

// Sends one key press per character straight to the widget, so neither focus nor a visible window
// is needed. The key code is 0 because a line edit inserts the event's text. sendEvent returns
// after delivery, which is why the event can live on the stack.
void type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
    }
}

TEST_F(QuickSliceFormTest, TheRaftDensitiesTakeNoTypingButTheOverlapsDo)
{
    QuickSliceForm f;
    // A read-only line edit ignores key presses yet accepts setText. Checking both tells it apart
    // from a field that is merely empty: the user can't type a density, but code can fill it in.
    for (QLineEdit* density : {f.ui.RaftThinInfillDensity, f.ui.RaftThickInfillDensity}) {
        type(density, "42");
        EXPECT_EQ(density->text(), "") << density->objectName().toStdString();
        density->setText("42");
        EXPECT_EQ(density->text(), "42");
    }
    for (QLineEdit* overlap : {f.ui.RaftThinInfillOverlap, f.ui.RaftThickInfillOverlap}) {
        type(overlap, "15");
        EXPECT_EQ(overlap->text(), "15") << overlap->objectName().toStdString();
    }
}

TEST_F(QuickSliceFormTest, PicturesOfTheCoreAndAdhesionPages)
{
    QuickSliceForm f;
    // Each entry pairs the page to photograph with the tab switches that lead to it, outermost
    // first. The three raft pages need three switches: Adhesion, then Raft, then the page itself.
    expectPagesDrawn(f, {
        {f.ui.tab_29, {{f.ui.tabWidget, f.ui.tab}, {f.ui.tabWidget_5, f.ui.tab_29}}},
        {f.ui.tab_44, {{f.ui.tabWidget, f.ui.tab}, {f.ui.tabWidget_5, f.ui.tab_44}}},
        {f.ui.tab_33, {{f.ui.tabWidget, f.ui.tab}, {f.ui.tabWidget_5, f.ui.tab_33}}},
        {f.ui.tab_30, {{f.ui.tabWidget, f.ui.tab}, {f.ui.tabWidget_5, f.ui.tab_30}}},
        {f.ui.tab_31, {{f.ui.tabWidget, f.ui.tab}, {f.ui.tabWidget_5, f.ui.tab_31}}},
        {f.ui.tab_32, {{f.ui.tabWidget, f.ui.tab}, {f.ui.tabWidget_5, f.ui.tab_32}}},
        {f.ui.tab_35, {{f.ui.tabWidget, f.ui.tab_5}, {f.ui.tabWidget_6, f.ui.tab_35}}},
        {f.ui.tab_41, {{f.ui.tabWidget, f.ui.tab_5}, {f.ui.tabWidget_6, f.ui.tab_24}, {f.ui.tabWidget_8, f.ui.tab_41}}},
        {f.ui.tab_42, {{f.ui.tabWidget, f.ui.tab_5}, {f.ui.tabWidget_6, f.ui.tab_24}, {f.ui.tabWidget_8, f.ui.tab_42}}},
        {f.ui.tab_43, {{f.ui.tabWidget, f.ui.tab_5}, {f.ui.tabWidget_6, f.ui.tab_24}, {f.ui.tabWidget_8, f.ui.tab_43}}},
    });
}

}  // namespace
