// Every object of the quick form's window and of the pages built so far: where it stands
// and how it starts.
#include "tests/forms/QuickSliceFormObjects.h"

#include <set>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

using namespace quickformtest;

namespace {

// The casts are tried in turn, and the QAbstractButton branch serves push buttons, check boxes and
// radio buttons alike. A widget of a kind without a branch, such as a tree, gives a null QString,
// which compares equal to "", so a table row that states a non-empty text for it fails.
QString captionOf(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    // For a combo box the caption is just the current item; the item lists are compared in the
    // tests of the G-code and support pages.
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->currentText();
    if (auto* box = qobject_cast<QGroupBox*>(w))
        return box->title();
    return QString();
}

// The name of the group box that `w` stands in, "" outside one.
QString groupOf(const QWidget* w)
{
    // The walk begins at the parent, so a group box reports the box around it and not itself. With
    // nested boxes the innermost one wins.
    for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget())
        if (qobject_cast<QGroupBox*>(p) != nullptr)
            return p->objectName();
    return QString();
}

TEST_F(QuickSliceFormTest, EveryObjectStandsWhereItsRowSaysAndStartsAsItSays)
{
    // The form is local to the test, so clicks and edits made by one test can't leak into another.
    QuickSliceForm f;
    for (const QuickFormObject& o : quickFormObjects()) {
        // Puts the row's object name into the failure messages below, which otherwise show just
        // the compared values.
        SCOPED_TRACE(o.name);
        QWidget* w = f.find(o.name);
        // All later checks dereference w, so a name that isn't found ends the whole test and the
        // rows after it stay unchecked.
        ASSERT_NE(w, nullptr);
        // Compares the exact class name as characters. A subclass of the listed class fails here,
        // though a qobject_cast would accept it.
        EXPECT_STREQ(w->metaObject()->className(), o.className);
        const QWidget* page = pageOf(w);
        // A widget outside the tab pages has no page; the null QString then equals the "" of its
        // row.
        EXPECT_EQ(page != nullptr ? page->objectName() : QString(), QString(o.page));
        EXPECT_EQ(groupOf(w), QString(o.group));
        QLayout* layout = layoutHolding(f.top, w);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->objectName(), QString(o.layout));
        // Both numbers are compared as one pair. The third item of a box layout, for example, must
        // give (2, -1), and a field in form row 4 must give (4, 1).
        EXPECT_EQ(placeIn(layout, w), std::make_pair(o.row, o.column));
        // nullptr skips the check, while "" demands that the caption or text is really empty.
        if (o.text != nullptr) {
            EXPECT_EQ(captionOf(w), QString::fromUtf8(o.text));
        }
        // The marker is recognised by its value, so no row may use that same string as an exact
        // tooltip.
        if (o.tooltip == anyTip) {
            EXPECT_TRUE(isRichText(w->toolTip())) << w->toolTip().toStdString();
        } else {
            // A row without a tooltip states an empty string, so an unexpected tooltip on the
            // widget fails here too.
            EXPECT_EQ(w->toolTip(), o.tooltip);
        }
        // isEnabled() also reports false when a parent is disabled, so the table has to give the
        // effective state and not just the widget's own flag.
        EXPECT_EQ(w->isEnabled(), o.enabled);
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // Push buttons must be plain, and the other buttons, such as check boxes and radio
            // buttons, must be checkable.
            EXPECT_EQ(button->isCheckable(), qobject_cast<QPushButton*>(w) == nullptr);
            EXPECT_EQ(button->isChecked(), o.checked);
            // An empty path is a claim as well: the button must then have no icon at all.
            if (*o.icon == '\0') {
                EXPECT_TRUE(button->icon().isNull());
            } else {
                EXPECT_TRUE(showsResource(button->icon(), o.icon));
            }
        }
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            // With two states only, the isChecked() comparison above tells everything about the
            // box.
            EXPECT_FALSE(box->isTristate());
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(edit->isReadOnly(), o.readOnly);
            // Without validator and input mask the form accepts whatever is typed or set, so code
            // that reads a field must cope with text that isn't a number.
            EXPECT_EQ(edit->validator(), nullptr);
            EXPECT_TRUE(edit->inputMask().isEmpty());
        }
    }
}

// The table is the whole content of the form: no widget more, none left out (the nested
// tab widgets and their pages are the page table's).
TEST_F(QuickSliceFormTest, ThePagesHoldNothingButTheirRows)
{
    QuickSliceForm f;
    // Names are kept once. Two widgets that share a listed name both pass the lookup below, but
    // they raise the counter twice and so break the final count.
    std::set<QString> listed;
    for (const QuickFormObject& o : quickFormObjects())
        listed.insert(o.name);
    // Page widgets are found by findChildren() as well, so their names are needed to pass over
    // them.
    std::set<QString> pages;
    for (const QuickFormPage& p : quickFormPages())
        pages.insert(p.page);
    // Counts the widgets that aren't skipped. The lookup in the loop catches widgets that the
    // table lacks; the count catches names in the table that no widget has.
    int seen = 0;
    // The search is recursive and leaves out f.top itself, so the window needs no row.
    for (QWidget* w : f.top.findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // Qt's own parts of the widgets (the tree's viewport, header and scroll bars, the
        // tab bars' buttons) are unnamed, named "qt_..." or children of a tab bar
        if (name.isEmpty() || name.startsWith("qt_") || pages.count(name) > 0 ||
            qobject_cast<QTabWidget*>(w) != nullptr || qobject_cast<QTabBar*>(w->parentWidget()) != nullptr)
            continue;
        ++seen;
        EXPECT_EQ(listed.count(name), 1u) << name.toStdString();
    }
    // tabWidget is listed among the window's widgets
    EXPECT_EQ(seen + 1, int(listed.size()));
}

TEST_F(QuickSliceFormTest, FifteenPagesInTabOrderWithTitlesIconsAndLayouts)
{
    QuickSliceForm f;
    for (const QuickFormPage& p : quickFormPages()) {
        SCOPED_TRACE(p.page);
        QWidget* page = f.find(p.page);
        ASSERT_NE(page, nullptr);
        auto* tabs = f.find<QTabWidget>(p.tabWidget);
        ASSERT_NE(tabs, nullptr);
        // indexOf() gives -1 for a page that isn't in this tab widget, so one comparison checks
        // both the owner and the position.
        EXPECT_EQ(tabs->indexOf(page), p.index);
        EXPECT_EQ(tabs->tabText(p.index), QString(p.title));
        if (*p.icon == '\0') {
            EXPECT_TRUE(tabs->tabIcon(p.index).isNull());
        } else {
            EXPECT_TRUE(showsResource(tabs->tabIcon(p.index), p.icon));
        }
        EXPECT_STREQ(page->metaObject()->className(), "QWidget");
        // The two checks below dereference the layout.
        ASSERT_NE(page->layout(), nullptr);
        EXPECT_EQ(page->layout()->objectName(), QString(p.layout));
        EXPECT_STREQ(page->layout()->metaObject()->className(), p.layoutClass);
    }
    // The loop above proves that the listed pages exist, but not that the list is complete.
    // Counting the rows of the outer tab widget and comparing with its real page count closes that
    // gap; each comparison adds 0 or 1.
    int pages = 0;
    for (const QuickFormPage& p : quickFormPages())
        pages += QString(p.tabWidget) == "tabWidget";
    EXPECT_EQ(pages, 15);
    EXPECT_EQ(f.ui.tabWidget->count(), 15);
}

TEST_F(QuickSliceFormTest, NestedTabWidgetsStandInTheirLayoutsOnTheirFirstPage)
{
    QuickSliceForm f;
    struct Nested {
        const char* name;
        const char* layout;  // the layout that holds it
        int pages;
        const char* tooltip;
    };
    // The first row is the outer tab widget. It goes through the same checks and differs in its
    // start page.
    const std::vector<Nested> table{
        {"tabWidget", "verticalLayout_3", 15, "<html><head/><body><p><br/></p></body></html>"},
        {"tabWidget_5", "verticalLayout_2", 6, "<html><head/><body><p>General settings</p></body></html>"},
        {"tabWidget_6", "horizontalLayout_3", 2, ""},
        {"tabWidget_8", "verticalLayout_19", 3, ""},
        {"tabWidget_2", "verticalLayout_16", 8, ""},
        {"tabWidget_3", "verticalLayout_8", 4, ""},
        {"tabWidget_7", "verticalLayout_20", 3, ""},
        {"tabWidget_4", "verticalLayout_11", 3, ""},
    };
    // A tab widget that the table doesn't list would make this count differ. The cast avoids
    // comparing a signed with an unsigned size.
    EXPECT_EQ(f.top.findChildren<QTabWidget*>().size(), int(table.size()));
    for (const Nested& n : table) {
        SCOPED_TRACE(n.name);
        auto* tabs = f.find<QTabWidget>(n.name);
        ASSERT_NE(tabs, nullptr);
        QLayout* layout = layoutHolding(f.top, tabs);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->objectName(), QString(n.layout));
        EXPECT_EQ(tabs->count(), n.pages);
        EXPECT_EQ(tabs->tabPosition(), QTabWidget::North);
        EXPECT_EQ(tabs->toolTip(), QString(n.tooltip));
        // The outer widget opens on its third page, the nested ones on their first.
        EXPECT_EQ(tabs->currentIndex(), QString(n.name) == "tabWidget" ? 2 : 0);
    }
    // "Adhesion" lays its tabs out in a box layout inside its page layout.
    EXPECT_EQ(f.find<QLayout>("horizontalLayout_3")->parent(), f.find<QLayout>("horizontalLayout"));
}

TEST_F(QuickSliceFormTest, TheWindowAndItsTopLayout)
{
    QuickSliceForm f;
    EXPECT_EQ(f.top.objectName(), "quickSlice");
    EXPECT_EQ(f.top.size(), QSize(753, 706));
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it unreplaced, while
    // the title bar shows an asterisk or nothing in its place, depending on isWindowModified().
    EXPECT_EQ(f.top.windowTitle(), "Quick Slicer [*]");
    ASSERT_NE(f.top.layout(), nullptr);
    EXPECT_EQ(f.top.layout()->objectName(), "verticalLayout_3");
    EXPECT_STREQ(f.top.layout()->metaObject()->className(), "QVBoxLayout");
    // The three items are the tab widget, the progress bar and the slice button. A spacer or a
    // nested layout would count as well.
    EXPECT_EQ(f.top.layout()->count(), 3);
    // The casts give the braced list one element type; the three members have different pointer
    // types, from which none could be deduced.
    for (QWidget* w : {static_cast<QWidget*>(f.ui.tabWidget), static_cast<QWidget*>(f.ui.progressBar),
                       static_cast<QWidget*>(f.ui.pushButtonSlice)})
        EXPECT_EQ(w->parentWidget(), &f.top) << w->objectName().toStdString();

    // The profile page leaves the selector cells of its three rows to the dialog.
    auto* rows = f.find<QFormLayout>("formLayout_7");
    ASSERT_NE(rows, nullptr);
    // A row counts even though just its label cell is filled.
    EXPECT_EQ(rows->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_NE(rows->itemAt(row, QFormLayout::LabelRole), nullptr);
        // A null item means a free cell. A widget placed there by the form would take the place
        // that the dialog fills.
        EXPECT_EQ(rows->itemAt(row, QFormLayout::FieldRole), nullptr) << row;
    }
    // A layout nested in another has that outer layout as its QObject parent, so this checks the
    // nesting.
    EXPECT_EQ(f.find<QLayout>("formLayout_7")->parent(), f.find<QLayout>("verticalLayout"));
    EXPECT_EQ(f.find<QLayout>("horizontalLayout_2")->parent(), f.find<QLayout>("verticalLayout"));
}

TEST_F(QuickSliceFormTest, AFreshFormShowsCoreGeneralTheModelsBoxAndAnIdleBar)
{
    QuickSliceForm f;
    EXPECT_EQ(f.ui.tabWidget->currentIndex(), 2);
    EXPECT_EQ(f.ui.tabWidget->currentWidget()->objectName(), "tab");
    EXPECT_EQ(f.ui.tabWidget_5->currentWidget()->objectName(), "tab_29");

    EXPECT_TRUE(f.ui.applyCfgAllMeshes->isChecked());
    // The tree starts disabled while the box is checked; the two start states belong together and
    // have to be changed together.
    EXPECT_FALSE(f.ui.cfgTreeMeshes->isEnabled());
    EXPECT_EQ(f.ui.cfgTreeMeshes->columnCount(), 2);
    EXPECT_EQ(f.ui.cfgTreeMeshes->headerItem()->text(0), "Model");
    EXPECT_EQ(f.ui.cfgTreeMeshes->headerItem()->text(1), "Configuration");
    EXPECT_EQ(f.ui.cfgTreeMeshes->topLevelItemCount(), 0);

    EXPECT_FALSE(f.ui.progressBar->isEnabled());
    EXPECT_EQ(f.ui.progressBar->minimum(), 0);
    EXPECT_EQ(f.ui.progressBar->maximum(), 10);
    EXPECT_EQ(f.ui.progressBar->value(), 0);
    EXPECT_EQ(f.ui.progressBar->format(), "%p%");
    // text() is the format with %p replaced by the percentage of the range: 0 of 0 to 10 gives
    // "0%", and a value of 3 would give "30%".
    EXPECT_EQ(f.ui.progressBar->text(), "0%");
}

TEST_F(QuickSliceFormTest, ATopWidgetWithANameKeepsIt)
{
    QWidget top;
    // The name has to be set before setupUi(), which names a top widget "quickSlice" when it has
    // none, as the fixture's window shows.
    top.setObjectName("x");
    Ui_quickSlice ui;
    ui.setupUi(&top);
    EXPECT_EQ(top.objectName(), "x");
    // The widgets are children of top, so top deletes them; ui merely points to them.
    EXPECT_EQ(ui.tabWidget->parentWidget(), &top);
}

}  // namespace
