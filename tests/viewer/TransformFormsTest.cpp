// The plate viewer's window form and the five transform forms, widget by widget; their keys
// on the shown viewer and on shown dialogs; the viewer's slot table and its one signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDockWidget>
#include <QGridLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "support/ProjectWindowTest.h"
#include "ui_combinedTRS.h"
#include "ui_mirrorDialog.h"
#include "ui_rotateDialog.h"
#include "ui_scaleDialog.h"
#include "ui_translateDialog.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"

namespace {

// These names are compared as text with metaObject()->className(), so they must spell the exact Qt
// class. A widget promoted to a subclass with its own Q_OBJECT would report another name and fail
// its row.
constexpr const char* B = "QPushButton";
constexpr const char* E = "QLineEdit";
constexpr const char* L = "QLabel";
constexpr const char* C = "QCheckBox";
// Stands in the last place of a row, autoDefaultOff. Rows are filled by position, so a row that
// wants OFF must also spell out the enabled value before it, hence the frequent "true, OFF".
constexpr bool OFF = true;  // auto-default switched off
// Stands in the enabled place, one before OFF. Both are plain bools, so the compiler accepts them
// swapped: "DIS, OFF" means enabled false and autoDefaultOff true, while "OFF, DIS" would mean an
// enabled button that keeps its default.
constexpr bool DIS = false;  // created disabled
// A shortcut presses its button as an animated click, which ends 100 ms later.
constexpr int clickDelayMs = 250;

// One widget of a form, in creation order. Null text, key, tip or icon: none set.
struct W {
    // The object name, and the key by which the checks find the widget. It has to be unique over
    // all tables that are checked together on one form, because findChild returns a single match
    // and the order check gathers names in a set.
    std::string name;
    const char* cls;
    // The cell in the form's grid. Spans are not stored, since checkRows expects one row and one
    // column for each widget.
    int row, column;
    // The caption of a button, check box or label. For a line edit it stays null and is not read,
    // because checkRows expects an empty field there.
    const char* text;
    // The shortcut as QKeySequence spells it in PortableText, such as "PgUp" or "PgDown". The
    // comparison is by text, so another spelling of the same key would fail.
    const char* key;
    // The bare sentence. The rich text frame around it is added by richTip, so it must not be
    // repeated in the tables.
    const char* tip;
    // A resource path that starts with ":/". Null makes checkRows demand that a button has no icon
    // at all, so it is not a way to skip the check.
    const char* icon;
    // The two trailing members have defaults, so short rows may stop after the icon and still
    // describe an enabled widget with Qt's usual auto-default.
    bool enabled = true;
    bool autoDefaultOff = false;
};

// A null sentence gives a null QString, which compares equal to the empty tooltip of a widget that
// has none. A sentence such as "Length of the object in mm" comes back inside one paragraph of the
// html frame.
QString richTip(const char* sentence)
{
    return sentence == nullptr ? QString()
                               : QStringLiteral("<html><head/><body><p>%1</p></body></html>").arg(sentence);
}

// The icon shows the resource file's picture.
bool showsResource(const QIcon& icon, const char* path)
{
    // The expected picture is loaded straight from the resource path, so the test program must
    // have the icon resources linked in. A path that does not resolve leaves the image null.
    const QImage expected(QString::fromLatin1(path));
    // Without this test a missing resource and an empty icon could meet as two null images and
    // compare equal.
    if (expected.isNull() || icon.isNull())
        return false;
    // premultiplied: the colour of a transparent pixel does not count
    return icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
           expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Every row of `rows` under `root`, in the cell of `grid`, as the row says; buttons of a
// dialog keep Qt's dialog default unless switched off.
void checkRows(QWidget* root, QGridLayout* grid, const std::vector<W>& rows, bool inDialog)
{
    // An ASSERT in a helper returns from that helper alone. The calling test goes on to its next
    // table, so one missing grid does not hide the results of the others.
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->spacing(), 0);
    EXPECT_EQ(grid->sizeConstraint(), QLayout::SetMinAndMaxSize);
    // The count closes the check in the other direction: an item in the grid that no row names,
    // even a spacer, makes it larger than the table.
    EXPECT_EQ(grid->count(), static_cast<int>(rows.size()));
    for (const W& w : rows) {
        SCOPED_TRACE(w.name);
        // The search runs down from the whole window or dialog, not from the grid's page. Whether
        // the widget really sits in this grid is decided by indexOf below.
        QWidget* widget = root->findChild<QWidget*>(QString::fromStdString(w.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), w.cls);
        // indexOf gives -1 for a widget that lies in another layout, so a field that moved to
        // another page is found by name yet still fails here.
        const int index = grid->indexOf(widget);
        ASSERT_GE(index, 0) << "not in " << grid->objectName().toStdString();
        // The start values cannot match a correct row, so a call that left them alone would be
        // noticed: -1 is no cell and 0 is no span.
        int r = -1, c = -1, rs = 0, cs = 0;
        grid->getItemPosition(index, &r, &c, &rs, &cs);
        EXPECT_EQ(r, w.row);
        EXPECT_EQ(c, w.column);
        EXPECT_EQ(rs, 1);
        EXPECT_EQ(cs, 1);
        EXPECT_EQ(widget->toolTip(), richTip(w.tip));
        // richTip builds the expected text, so the comparison above trusts its frame. This line
        // holds the widget's own tooltip against the frame literally.
        if (w.tip != nullptr)
            EXPECT_TRUE(widget->toolTip().startsWith("<html><head/><body><p>"));
        // isEnabled() is the effective state: it is also false when a parent is disabled. An
        // enabled row therefore vouches for the enclosing page and window too.
        EXPECT_EQ(widget->isEnabled(), w.enabled);
        // QAbstractButton covers push buttons and check boxes alike, so the text, key and icon are
        // compared in one place for both.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), QString::fromUtf8(w.text));
            // A null key becomes an empty string, which is also the text of an empty key sequence.
            // Rows without a key thereby demand that the button has no shortcut.
            EXPECT_EQ(button->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(w.key));
            if (w.icon != nullptr)
                EXPECT_TRUE(showsResource(button->icon(), w.icon)) << w.icon;
            else
                EXPECT_TRUE(button->icon().isNull());
        }
        // Qt turns auto-default on by itself for a push button inside a QDialog, unless the form
        // has set it. In a dialog a plain row expects true and an OFF row false; in the main
        // window inDialog is false, so both expect false.
        if (auto* push = qobject_cast<QPushButton*>(widget))
            EXPECT_EQ(push->autoDefault(), inDialog && !w.autoDefaultOff);
        if (auto* check = qobject_cast<QCheckBox*>(widget))
            EXPECT_FALSE(check->isChecked());
        if (auto* label = qobject_cast<QLabel*>(widget))
            EXPECT_EQ(label->text(), QString::fromUtf8(w.text));
        // The fields start blank and take free text: with neither validator nor mask, whatever is
        // typed reaches the code that reads the field.
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_TRUE(edit->text().isEmpty());
            EXPECT_EQ(edit->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
            EXPECT_EQ(edit->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
            EXPECT_EQ(edit->validator(), nullptr);
            EXPECT_TRUE(edit->inputMask().isEmpty());
            EXPECT_FALSE(edit->isClearButtonEnabled());
        }
    }
}

// The tables' widgets meet in the focus chain in the tables' order (their creation order).
void checkCreationOrder(QWidget* root, const std::vector<const std::vector<W>*>& tables)
{
    // Expected order is table after table, row after row. Reordering the rows of a table, or the
    // tables in the caller's list, therefore changes what is tested.
    std::vector<std::string> expected;
    std::set<std::string> names;
    for (const auto* table : tables)
        for (const W& w : *table) {
            expected.push_back(w.name);
            names.insert(w.name);
        }
    std::vector<std::string> chain;
    // The focus chain is a ring. The walk starts after the root and ends when it comes round to it
    // again; Qt appends a new child widget at the end, which is why the ring shows creation order
    // as long as no tab order was set.
    for (QWidget* w = root->nextInFocusChain(); w != root && w != nullptr; w = w->nextInFocusChain()) {
        const std::string name = w->objectName().toStdString();
        // The ring also holds pages, docks, tab bars and other inner widgets. They are passed
        // over, so the comparison concerns the relative order of the table widgets alone.
        if (names.count(name) != 0)
            chain.push_back(name);
    }
    // Comparing whole vectors catches a missing name, a name met twice and a changed order at
    // once, and prints both sequences.
    EXPECT_EQ(chain, expected);
}

// Nothing beside the tables: every named button, field, label and box of the form is in one.
void checkNothingElse(QWidget* root, const std::vector<const std::vector<W>*>& tables)
{
    // checkRows goes from the table to the form; this goes from the form to the table. Together
    // they make the tables a full list of the form's named controls.
    std::set<std::string> names;
    for (const auto* table : tables)
        for (const W& w : *table)
            names.insert(w.name);
    // findChildren is recursive, so controls on hidden tab pages are examined as well.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Containers such as pages, docks and lists are skipped here; checkPage and the tests
        // themselves look at those.
        if (!qobject_cast<QPushButton*>(w) && !qobject_cast<QCheckBox*>(w) && !qobject_cast<QLineEdit*>(w) &&
            !qobject_cast<QLabel*>(w))
            continue;
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith("qt_"))
            continue;  // the toolkit's own parts
        // A set holds a name at most once, so the count is 1 for a listed widget and 0 for one
        // that no table mentions.
        EXPECT_EQ(names.count(name.toStdString()), 1u) << name.toStdString();
    }
}

// The page's vertical box holds exactly its grid (or list).
void checkPage(QTabWidget* tabs, int index, const char* page, const char* text, const char* icon,
               const char* boxName, const char* innerName)
{
    // The five calls run through the same lines, so the page name in the trace tells which of them
    // failed.
    SCOPED_TRACE(page);
    QWidget* w = tabs->widget(index);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), page);
    EXPECT_EQ(tabs->tabText(index), text);
    EXPECT_TRUE(showsResource(tabs->tabIcon(index), icon)) << icon;
    ASSERT_NE(w->layout(), nullptr);
    EXPECT_EQ(w->layout()->objectName(), boxName);
    EXPECT_STREQ(w->layout()->metaObject()->className(), "QVBoxLayout");
    // This has to be an ASSERT: itemAt(0) below is used at once and would be null for an empty
    // box.
    ASSERT_EQ(w->layout()->count(), 1);
    QLayoutItem* item = w->layout()->itemAt(0);
    // A layout item carries either a nested layout or a widget. The first four pages hold a grid
    // and take the left branch, the material page holds its list and takes the right one. A spacer
    // gives null for both and fails the next line.
    const QObject* inner = item->layout() != nullptr ? static_cast<QObject*>(item->layout()) : item->widget();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->objectName(), innerName);
}

// The five pages of a transform tab widget, the first one shown; the last two pages' names
// differ between the combined dialog and the dock.
void checkTabs(QTabWidget* tabs, const char* mirrorPage, const char* materialPage)
{
    // Checked first because the indexes 0 to 4 used below would otherwise reach pages that do not
    // exist.
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Plain "verticalLayout" belongs to the frame around the tabs, so the pages' boxes start at
    // _2. The grids start at "gridLayout" and end at "gridLayout_4", the names by which the tests
    // fetch them for checkRows.
    checkPage(tabs, 0, "translate", "Translation", ":/icons/arrows86.png", "verticalLayout_2", "gridLayout");
    checkPage(tabs, 1, "rotate", "Rotation", ":/icons/rotating11.png", "verticalLayout_3", "gridLayout_2");
    checkPage(tabs, 2, "scale", "Scaling", ":/icons/arrows16.png", "verticalLayout_4", "gridLayout_3");
    checkPage(tabs, 3, mirrorPage, "Mirror", ":/icons/mirror1.png", "verticalLayout_5", "gridLayout_4");
    checkPage(tabs, 4, materialPage, "Material", ":/icons/marker.png", "verticalLayout_6", "materialListWidget");
}

// --- the tables ---------------------------------------------------------------------------

const std::vector<W> dockTranslate = {
    {"pushButtonXDownT", B, 1, 0, "X-", "Left", "Translate on -X Axis, you can use your left arrow on the keyboard", ":/icons/left208.png", true, OFF},
    {"lineEditXT", E, 1, 2, nullptr, nullptr, nullptr, nullptr},
    {"lineEditZT", E, 5, 2, nullptr, nullptr, nullptr, nullptr},
    {"lineEditYT", E, 3, 2, nullptr, nullptr, nullptr, nullptr},
    {"pushButtonResetT", B, 6, 1, "Reset", nullptr, "Reset to default the translation, you can use R key on your keyboard", nullptr},
    {"pushButtonYUpT", B, 3, 1, "Y+", "Up", "Translate on +Y Axis, you can use your up arrow on the keyboard", ":/icons/up168.png", true, OFF},
    {"pushButtonYDownT", B, 3, 0, "Y-", "Down", "Translate on -Y Axis, you can use your down arrow on the keyboard", ":/icons/down120.png", true, OFF},
    {"pushButtonXUpT", B, 1, 1, "X+", "Right", "Translate on +X Axis, you can use your right arrow on the keyboard", ":/icons/right208.png", true, OFF},
    {"pushButtonZUpT", B, 5, 1, "Z+", "PgUp", "Translate on +Z Axis, you can use your page up on the keyboard", ":/icons/up164.png", true, OFF},
    {"pushButtonZDownT", B, 5, 0, "Z-", "PgDown", "Translate on -Z Axis, you can use your page down on the keyboard", ":/icons/two389.png", true, OFF},
};

// The rows stand in creation order, which is not the order of the cells; the fields come first
// here. Set is bound to "Enter", the keypad key, which Qt keeps apart from "Return". The grid's
// column 1 stays empty: buttons are in 0 and 2, fields in 3.
const std::vector<W> dockRotate = {
    {"lineEditYR", E, 2, 3, nullptr, nullptr, nullptr, nullptr},
    {"lineEditXR", E, 0, 3, nullptr, nullptr, nullptr, nullptr},
    {"lineEditZR", E, 4, 3, nullptr, nullptr, nullptr, nullptr},
    {"pushButtonResetR", B, 5, 2, "Reset", nullptr, "Reset to default the rotation, you can use R key on your keyboard", nullptr},
    {"pushButtonSetR", B, 5, 0, "Set", "Enter", "Set the rotation, you can use S key on your keyboard", nullptr},
    {"pushButtonYDownR", B, 2, 0, "Y-", "Down", "Rotate on -Y Axis, you can use your down arrow on the keyboard", ":/icons/curved34.png", true, OFF},
    // the arrow named in the tip is the other one
    {"pushButtonXDownR", B, 0, 0, "X-", "Left", "Rotate on -X Axis, you can use your right arrow on the keyboard", ":/icons/curved32.png", true, OFF},
    {"pushButtonXUpR", B, 0, 2, "X+", "Right", "Rotate on +X Axis, you can use your left arrow on the keyboard", ":/icons/curved29.png", true, OFF},
    {"pushButtonYUpR", B, 2, 2, "Y+", "Up", "Rotate on +Y Axis, you can use your up arrow on the keyboard", ":/icons/down118.png", true, OFF},
    {"pushButtonZUpR", B, 4, 2, "Z+", "PgUp", "Rotate on +Z Axis, you can use your page up on the keyboard", nullptr, true, OFF},
    {"pushButtonZDownR", B, 4, 0, "Z-", "PgDown", "Rotate on -Z Axis, you can use your page down on the keyboard", nullptr, true, OFF},
};

// Nine widgets start disabled: the three axis fields and the six axis buttons in rows 3 to 5. The
// common scale in row 1 and the sizes in rows 6 to 8 start enabled. DIS describes the form
// straight after setupUi, with the check box still unticked.
const std::vector<W> dockScale = {
    {"lineEditScaleX", E, 3, 2, nullptr, nullptr, nullptr, nullptr, DIS},
    {"lineEditScaleY", E, 4, 2, nullptr, nullptr, nullptr, nullptr, DIS},
    {"checkBoxNonUniform", C, 2, 0, "Non Uniform", nullptr, "Enable or disable the uniform scaling", nullptr},
    {"lineEditLength", E, 7, 2, nullptr, nullptr, "Length of the object in mm", nullptr},
    {"lineEditScale", E, 1, 2, nullptr, nullptr, nullptr, nullptr},
    {"label", L, 6, 1, "Width:", nullptr, "Width of the object in mm", nullptr},
    {"label_2", L, 7, 1, "Length:", nullptr, "Length of the object in mm", nullptr},
    {"lineEditWidth", E, 6, 2, nullptr, nullptr, nullptr, nullptr},
    {"label_3", L, 8, 1, "Height:", nullptr, "Height of the object in mm", nullptr},
    {"lineEditHeight", E, 8, 2, nullptr, nullptr, "Height of the object in mm", nullptr},
    {"lineEditScaleZ", E, 5, 2, nullptr, nullptr, nullptr, nullptr, DIS},
    {"pushButtonResetS", B, 9, 1, "Reset", nullptr, "Reset to default the scaling/mirroring, you can use R key on your keyboard", nullptr, true, OFF},
    {"pushButtonScaleDown", B, 1, 0, "-", "-", "Scale down, you can use the - key on the keyboard", ":/icons/resize1.png", true, OFF},
    {"pushButtonScaleUp", B, 1, 1, "+", "+", "Scale up, you can use the + key on the keyboard", ":/icons/expand1.png", true, OFF},
    {"pushButtonScaleXDown", B, 3, 0, "X-", "Left", "Scale X down, you can use the left arrow on the keyboard", ":/icons/left208.png", DIS, OFF},
    {"pushButtonScaleXUp", B, 3, 1, "X+", "Right", "Scale X up, you can use the right arrow on the keyboard", ":/icons/right208.png", DIS, OFF},
    {"pushButtonScaleYDown", B, 4, 0, "Y-", "Down", "Scale Y down, you can use the down arrow on the keyboard", ":/icons/down120.png", DIS, OFF},
    {"pushButtonScaleYUp", B, 4, 1, "Y+", "Up", "Scale Y up, you can use the up arrow on the keyboard", ":/icons/up168.png", DIS, OFF},
    {"pushButtonScaleZDown", B, 5, 0, "Z-", "PgDown", "Scale Z down, you can use the page down on the keyboard", ":/icons/two389.png", DIS, OFF},
    {"pushButtonScaleZUp", B, 5, 1, "Z+", "PgUp", "Scale Z up, you can use the page up on the keyboard", ":/icons/up164.png", DIS, OFF},
    {"pushButtonFitToBed", B, 9, 2, "Fit to Bed", nullptr, nullptr, nullptr},
};

// Reset is third because it was created third, although its cell is in row 5, below the others.
// Grid row 1 is empty. The letters M, X, Y and Z are plain keys without a modifier.
const std::vector<W> dockMirror = {
    {"pushButtonMirror", B, 0, 1, "Mirror", "M", "Mirror, you can use the M key on your keyboard", nullptr},
    {"pushButtonMirrorX", B, 2, 1, "Mirror X", "X", "Mirror on X, you can use the X key on your keyboard", nullptr},
    {"pushButtonResetM", B, 5, 1, "Reset", nullptr, "Reset to default the scaling/mirroring, you can use R key on your keyboard", nullptr, true, OFF},
    {"pushButtonMirrorY", B, 3, 1, "Mirror Y", "Y", "Mirror on Y, you can use the Y key on your keyboard", nullptr},
    {"pushButtonMirrorZ", B, 4, 1, "Mirror Z", "Z", "Mirror on Z, you can use the Z key on your keyboard", nullptr},
};

// In this dialog Left belongs to X Up and Right to X Down, while on the dock Left belongs to X-
// and Right to X+. The two tables must therefore not be merged. T is Done and R is Reset.
const std::vector<W> translateForm = {
    {"pushButtonXUp", B, 0, 0, "X Up", "Left", "Translate on +X Axis, you can use your left arrow on the keyboard", ":/icons/left208.png", true, OFF},
    {"pushButtonYDown", B, 1, 1, "Y Down", "Down", "Translate on -Y Axis, you can use your down arrow on the keyboard", ":/icons/down120.png", true, OFF},
    {"pushButtonXDown", B, 0, 1, "X Down", "Right", "Translate on -X Axis, you can use your right arrow on the keyboard", ":/icons/right208.png", true, OFF},
    {"pushButtonYUp", B, 1, 0, "Y Up", "Up", "Translate on +Y Axis, you can use your up arrow on the keyboard", ":/icons/up168.png", true, OFF},
    {"pushButtonZUp", B, 2, 0, "Z Up", "PgUp", "Translate on +Z Axis, you can use your page up on the keyboard", ":/icons/up164.png", true, OFF},
    {"lineEditY", E, 1, 2, nullptr, nullptr, nullptr, nullptr},
    {"pushButtonZDown", B, 2, 1, "Z Down", "PgDown", "Translate on -Z Axis, you can use your page down on the keyboard", ":/icons/two389.png", true, OFF},
    {"lineEditZ", E, 2, 2, nullptr, nullptr, nullptr, nullptr},
    {"lineEditX", E, 0, 2, nullptr, nullptr, nullptr, nullptr},
    {"pushButtonFinishTranslation", B, 3, 2, "Done", "T", "Done with translation, you can hit the space bar on your keyboard", nullptr},
    {"pushButtonReset", B, 3, 1, "Reset", "R", nullptr, nullptr},
};

// R belongs to Done here, which leaves Reset without a key; Set has none either. The combined
// dialog has no Done, and its page gives R to Reset and S to Set, so those two rows are replaced
// there.
const std::vector<W> rotateForm = {
    {"pushButtonXUp", B, 0, 0, "X Up", "Left", "Rotate on +X Axis, you can use your left arrow on the keyboard", ":/icons/left214.png", true, OFF},
    {"pushButtonYDown", B, 1, 1, "Y Down", "Down", "Rotate on -Y Axis, you can use your down arrow on the keyboard", ":/icons/curved34.png", true, OFF},
    {"pushButtonXDown", B, 0, 1, "X Down", "Right", "Rotate on -X Axis, you can use your right arrow on the keyboard", ":/icons/curved28.png", true, OFF},
    {"pushButtonYUp", B, 1, 0, "Y Up", "Up", "Rotate on +Y Axis, you can use your up arrow on the keyboard", ":/icons/down118.png", true, OFF},
    {"pushButtonZUp", B, 2, 0, "Z Up", "PgUp", "Rotate on +Z Axis, you can use your page up on the keyboard", nullptr, true, OFF},
    {"lineEditY", E, 1, 2, nullptr, nullptr, nullptr, nullptr},
    {"lineEditX", E, 0, 2, nullptr, nullptr, nullptr, nullptr},
    {"pushButtonZDown", B, 2, 1, "Z Down", "PgDown", "Rotate on -Z Axis, you can use your page down on the keyboard", nullptr, true, OFF},
    {"lineEditZ", E, 2, 2, nullptr, nullptr, nullptr, nullptr},
    {"pushButtonReset", B, 3, 1, "Reset", nullptr, "Reset to default the rotation, you can use R key on your keyboard", nullptr},
    {"pushButtonFinishRotation", B, 3, 2, "Done", "R", "Done with the rotation, you can hit the space bar of your keyboard.", nullptr},
    {"pushButtonSet", B, 3, 0, "Set", nullptr, "Set the rotation, you can use S key on your keyboard", nullptr},
};

// R stays with Reset here because Done uses Space. That is why the combined page can take the
// Reset row over unchanged but for its name. The same nine axis widgets as on the dock start
// disabled.
const std::vector<W> scaleForm = {
    {"pushButtonReset", B, 8, 1, "Reset", "R", "Reset to default the scaling/mirroring, you can use R key on your keyboard", nullptr, true, OFF},
    {"lineEditScale", E, 0, 2, nullptr, nullptr, nullptr, nullptr},
    {"pushButtonScaleYDown", B, 3, 1, "Scale Y Down", "Down", "Scale Y down, you can use the down arrow on the keyboard", ":/icons/down120.png", DIS, OFF},
    {"label_2", L, 6, 1, "Length:", nullptr, "Length of the object in mm", nullptr},
    {"lineEditLength", E, 6, 2, nullptr, nullptr, "Length of the object in mm", nullptr},
    {"pushButtonScaleZUp", B, 4, 0, "Scale Z Up", "PgUp", "Scale Z up, you can use the page up on the keyboard", ":/icons/up164.png", DIS, OFF},
    {"lineEditHeight", E, 7, 2, nullptr, nullptr, "Height of the object in mm", nullptr},
    {"label_3", L, 7, 1, "Height:", nullptr, "Height of the object in mm", nullptr},
    {"pushButtonScaleXDown", B, 2, 1, "Scale X Down", "Right", "Scale X down, you can use the right arrow on the keyboard", ":/icons/right208.png", DIS, OFF},
    {"pushButtonScaleXUp", B, 2, 0, "Scale X Up", "Left", "Scale X up, you can use the left arrow on the keyboard", ":/icons/left208.png", DIS, OFF},
    {"pushButtonScaleYUp", B, 3, 0, "Scale Y Up", "Up", "Scale Y up, you can use the up arrow on the keyboard", ":/icons/up168.png", DIS, OFF},
    {"pushButtonScaleZDown", B, 4, 1, "Scale Z Down", "PgDown", "Scale Z down, you can use the page down on the keyboard", ":/icons/two389.png", DIS, OFF},
    {"pushButtonFinishScaling", B, 8, 2, "Done", "Space", "Done with scaling, you can hit the space bar on your keyboard", nullptr},
    {"lineEditScaleX", E, 2, 2, nullptr, nullptr, nullptr, nullptr, DIS},
    {"pushButtonScaleDown", B, 0, 1, "Scale Down", "-", "Scale down, you can use the - key on the keyboard", ":/icons/resize1.png", true, OFF},
    {"lineEditScaleY", E, 3, 2, nullptr, nullptr, nullptr, nullptr, DIS},
    {"label", L, 5, 1, "Width:", nullptr, "Width of the object in mm", nullptr},
    {"pushButtonScaleUp", B, 0, 0, "Scale Up", "+", "Scale up, you can use the + key on the keyboard", ":/icons/expand1.png", true, OFF},
    {"lineEditWidth", E, 5, 2, nullptr, nullptr, "Width of the object in mm", nullptr},
    {"checkBoxNonUniform", C, 1, 0, "Non Uniform", nullptr, "Enable or disable the uniform scaling", nullptr},
    {"lineEditScaleZ", E, 4, 2, nullptr, nullptr, nullptr, nullptr, DIS},
};

// M belongs to Done, and the other five buttons have no key. On the dock and on the combined page,
// which have no Done, M belongs to Mirror.
const std::vector<W> mirrorForm = {
    {"pushButtonMirror", B, 0, 1, "Mirror", nullptr, "Mirror, you can use the M key on your keyboard", nullptr},
    {"pushButtonMirrorX", B, 2, 1, "Mirror X", nullptr, "Mirror on X, you can use the X key on your keyboard", nullptr},
    {"pushButtonMirrorY", B, 3, 1, "Mirror Y", nullptr, "Mirror on Y, you can use the Y key on your keyboard", nullptr},
    {"pushButtonMirrorZ", B, 4, 1, "Mirror Z", nullptr, "Mirror on Z, you can use the Z key on your keyboard", nullptr},
    {"pushButtonReset", B, 5, 1, "Reset", nullptr, "Reset to default the scaling/mirroring, you can use R key on your keyboard", nullptr, true, OFF},
    {"pushButtonFinishMirror", B, 6, 1, "Done", "M", "Done with mirroring, you can hit the space bar on your keyboard", nullptr},
};

// The combined dialog's pages: the single forms without Done, renamed and with their own
// differences.
std::vector<W> page(const std::vector<W>& form, const std::vector<std::string>& order,
                    const std::function<std::string(const std::string&)>& rename,
                    const std::vector<W>& changed)
{
    // The result follows `order`, not the form: creation order differs between a single dialog and
    // its page. A form row that `order` does not list, such as the Done button, simply drops out.
    std::vector<W> rows;
    for (const std::string& wanted : order) {
        // A row in `changed` wins over the form's row and is used whole. It is looked up by the
        // page's name, so it must already carry the renamed one, as in "pushButtonResetT".
        auto own = std::find_if(changed.begin(), changed.end(), [&](const W& w) { return w.name == wanted; });
        if (own != changed.end()) {
            rows.push_back(*own);
            continue;
        }
        // The names are turned from form to page and then compared: "pushButtonXUp" becomes
        // "pushButtonXUpT" and matches that wish. A wish that matches nothing adds no row, and the
        // shorter table then misses the count in checkRows if the grid does hold the widget.
        for (const W& w : form)
            if (rename(w.name) == wanted) {
                rows.push_back(w);
                // The copied row still has the form's name, which findChild would not find on the
                // page, so the wanted name replaces it.
                rows.back().name = wanted;
            }
    }
    return rows;
}

// The translate and rotate pages mark every name in this way, "lineEditY" becoming "lineEditYT" or
// "lineEditYR", since both forms use the same names and now share one window.
std::string suffixed(const std::string& name, const char* suffix) { return name + suffix; }

// Ten of the form's eleven rows are kept; Done is left out of the order. Only Reset has a row of
// its own, because it has a tip here and none in the single dialog.
const std::vector<W>& combinedTranslate()
{
    // Built once, at the first call, and kept for the whole run. The tests store the address of
    // the returned table in a list, so it has to be a lasting object and not a temporary.
    static const std::vector<W> rows = page(
        translateForm,
        {"pushButtonXUpT", "pushButtonYDownT", "pushButtonXDownT", "pushButtonYUpT", "pushButtonZUpT", "lineEditYT",
         "pushButtonZDownT", "lineEditZT", "lineEditXT", "pushButtonResetT"},
        [](const std::string& n) { return suffixed(n, "T"); },
        {{"pushButtonResetT", B, 3, 1, "Reset", "R", "Reset to default the translation, you can use R key on your keyboard", nullptr}});
    return rows;
}

// Eleven of the twelve rows remain. Reset and Set are replaced because they gain the keys R and S;
// the others differ from the single dialog by the suffix "R" alone.
const std::vector<W>& combinedRotate()
{
    static const std::vector<W> rows = page(
        rotateForm,
        {"pushButtonXUpR", "pushButtonYDownR", "pushButtonXDownR", "pushButtonYUpR", "pushButtonZUpR", "lineEditYR",
         "lineEditXR", "pushButtonZDownR", "lineEditZR", "pushButtonResetR", "pushButtonSetR"},
        [](const std::string& n) { return suffixed(n, "R"); },
        {{"pushButtonResetR", B, 3, 1, "Reset", "R", "Reset to default the rotation, you can use R key on your keyboard", nullptr},
         {"pushButtonSetR", B, 3, 0, "Set", "S", "Set the rotation, you can use S key on your keyboard", nullptr}});
    return rows;
}

// The scale names do not clash with the other pages, so they stay as they are, and just Reset is
// renamed. No row is changed otherwise: twenty of the form's twenty-one come over with their keys
// and disabled states.
const std::vector<W>& combinedScale()
{
    static const std::vector<W> rows = page(
        scaleForm,
        {"lineEditScaleY", "lineEditScaleX", "pushButtonScaleXDown", "lineEditLength", "lineEditScale",
         "pushButtonScaleUp", "pushButtonScaleYDown", "pushButtonScaleXUp", "pushButtonScaleDown",
         "checkBoxNonUniform", "pushButtonScaleYUp", "label", "label_2", "lineEditWidth", "pushButtonScaleZUp",
         "label_3", "lineEditHeight", "pushButtonScaleZDown", "lineEditScaleZ", "pushButtonResetS"},
        [](const std::string& n) { return n == "pushButtonReset" ? std::string("pushButtonResetS") : n; }, {});
    return rows;
}

// All five names in the order also stand in the changed list, so no row is really taken from
// mirrorForm. An edit to that form's table does not reach this page; both have to be edited.
const std::vector<W>& combinedMirror()
{
    // The table outlives this local pointer and keeps a copy of it. That works because the pointer
    // leads to a string literal, which lasts as long as the program.
    const char* tip = "Reset to default the scaling/mirroring, you can use R key on your keyboard";
    static const std::vector<W> rows = page(
        mirrorForm, {"pushButtonMirror", "pushButtonMirrorX", "pushButtonResetM", "pushButtonMirrorY", "pushButtonMirrorZ"},
        [](const std::string& n) { return n == "pushButtonReset" ? std::string("pushButtonResetM") : n; },
        {{"pushButtonMirror", B, 0, 1, "Mirror", "M", "Mirror, you can use the M key on your keyboard", nullptr},
         {"pushButtonMirrorX", B, 2, 1, "Mirror X", "X", "Mirror on X, you can use the X key on your keyboard", nullptr},
         {"pushButtonResetM", B, 5, 1, "Reset", "R", tip, nullptr, true, OFF},
         {"pushButtonMirrorY", B, 3, 1, "Mirror Y", "Y", "Mirror on Y, you can use the Y key on your keyboard", nullptr},
         {"pushButtonMirrorZ", B, 4, 1, "Mirror Z", "Z", "Mirror on Z, you can use the Z key on your keyboard", nullptr}});
    return rows;
}

// A form on a bare window of its own, without the viewer behind it. The window type defaults to
// QDialog and is replaced by QMainWindow for the viewer's form, whose setupUi needs one.
template <class Ui, class Window = QDialog>
struct Form {
    // Both members exist by the time the body runs, so setupUi can fill the window and note its
    // widgets in ui. The state seen by a test is exactly what the form sets up.
    Form() { ui.setupUi(&window); }
    // The window owns the widgets that setupUi creates, and they go with it. The pointers in ui
    // are valid for as long as the Form itself.
    Window window;
    Ui ui;
    // The word template is required because the window's type is a template parameter. The result
    // is null for an unknown name, which checkRows tests first.
    QGridLayout* grid(const char* name) { return window.template findChild<QGridLayout*>(QLatin1String(name)); }
};

// A single dialog's frame: name, title, size, icon, one vertical box holding its grid.
template <class F>
void checkFrame(F& f, const char* name, const char* title, QSize size, const char* icon)
{
    EXPECT_EQ(f.window.objectName(), name);
    EXPECT_EQ(f.window.windowTitle(), title);
    // The size is the one set by the form. It is read before the dialog is shown, when no layout
    // or window manager has had a chance to change it.
    EXPECT_EQ(f.window.size(), size);
    // Null means that the icon is not looked at. This differs from checkRows, where a null icon
    // demands that there is none.
    if (icon != nullptr)
        EXPECT_TRUE(showsResource(f.window.windowIcon(), icon));
    ASSERT_NE(f.window.layout(), nullptr);
    EXPECT_EQ(f.window.layout()->objectName(), "verticalLayout");
    ASSERT_EQ(f.window.layout()->count(), 1);
    // The comparison is of objects, not names: the grid found by name must be the very layout
    // inside the box.
    EXPECT_EQ(f.window.layout()->itemAt(0)->layout(), f.grid("gridLayout"));
}

// Base for tests that need forms alone. It opens no project window, which keeps them independent
// of the viewer and its data.
class TransformFormsTest : public testing::Test {
protected:
    // Qt allows no widget before the application object exists, so this must run before the first
    // Form is built.
    void SetUp() override { ensureGuiApp(); }
};

}  // namespace

namespace {
// One single dialog: its frame, its table, nothing else, in creation order.
template <class Ui>
void checkSingleForm(const char* name, const char* title, QSize size, const char* icon, const std::vector<W>& table)
{
    SCOPED_TRACE(name);
    // A fresh form for each call, so no check sees a state left by an earlier one.
    Form<Ui> f;
    checkFrame(f, name, title, size, icon);
    // The last argument says that the buttons sit in a QDialog, so rows without OFF expect
    // auto-default to be on.
    checkRows(&f.window, f.grid("gridLayout"), table, true);
    checkCreationOrder(&f.window, {&table});
    checkNothingElse(&f.window, {&table});
}
}  // namespace

// A null icon is passed for the scale and mirror dialogs, so nothing is stated about their window
// icons.
TEST_F(TransformFormsTest, SingleFormsHoldTheirTables)
{
    checkSingleForm<Ui_translateDialog>("translateDialog", "Translation", QSize(434, 189), ":/icons/arrows86.png",
                                        translateForm);
    checkSingleForm<Ui_rotateDialog>("rotateDialog", "Rotate", QSize(466, 205), ":/icons/rotating11.png", rotateForm);
    checkSingleForm<Ui_scaleDialog>("scaleDialog", "Scaling", QSize(403, 374), nullptr, scaleForm);
    checkSingleForm<Ui_mirrorDialog>("mirrorDialog", "Mirror", QSize(184, 230), nullptr, mirrorForm);
}

TEST_F(TransformFormsTest, CombinedFormRepeatsTheSingleFormsOnItsPages)
{
    Form<Ui_combinedTRS> f;
    EXPECT_EQ(f.window.objectName(), "combinedTRS");
    EXPECT_EQ(f.window.windowTitle(), "Properties");
    EXPECT_EQ(f.window.size(), QSize(492, 430));
    ASSERT_EQ(f.window.layout()->count(), 1);
    EXPECT_EQ(f.window.layout()->objectName(), "verticalLayout");
    EXPECT_EQ(f.window.layout()->itemAt(0)->widget(), f.ui.tabWidget);
    // The mirror and material pages are called "tab_2" and "tab" here, but "mirror" and "material"
    // on the dock. Code that looks pages up by name has to know which form it has.
    checkTabs(f.ui.tabWidget, "tab_2", "tab");
    EXPECT_EQ(f.ui.materialListWidget->count(), 0);
    // Each call searches the whole dialog by name, which works because the suffixes keep the
    // translate and rotate widgets apart and Reset ends in T, R, S or M.
    checkRows(&f.window, f.grid("gridLayout"), combinedTranslate(), true);
    checkRows(&f.window, f.grid("gridLayout_2"), combinedRotate(), true);
    checkRows(&f.window, f.grid("gridLayout_3"), combinedScale(), true);
    checkRows(&f.window, f.grid("gridLayout_4"), combinedMirror(), true);
    // The pages' order in this list matters: checkCreationOrder expects all translate widgets
    // first, then rotate, scale and mirror. The pointers refer to the lasting tables returned by
    // the functions.
    const std::vector<const std::vector<W>*> all = {&combinedTranslate(), &combinedRotate(), &combinedScale(),
                                                    &combinedMirror()};
    checkCreationOrder(&f.window, all);
    checkNothingElse(&f.window, all);
}

TEST_F(TransformFormsTest, ViewerWindowFormHoldsItsDocksAndTabs)
{
    Form<Ui::viewerMainWindow, QMainWindow> f;
    QMainWindow& w = f.window;
    EXPECT_EQ(w.objectName(), "viewerMainWindow");
    EXPECT_EQ(w.windowTitle(), "MainWindow");
    EXPECT_EQ(w.size(), QSize(658, 665));
    EXPECT_EQ(w.centralWidget(), f.ui.centralwidget);
    EXPECT_EQ(w.menuBar(), f.ui.menubar);
    // Read before show(), because a shown main window lays out its menu bar itself and would
    // change this rectangle.
    EXPECT_EQ(f.ui.menubar->geometry(), QRect(0, 0, 658, 29));
    EXPECT_TRUE(f.ui.menubar->actions().isEmpty());
    EXPECT_EQ(w.statusBar(), f.ui.statusbar);

    // One row for each dock, so that both go through the same checks. The number in a layout's
    // name tells nothing of its place: the browser's box is "verticalLayout_7", the properties
    // dock's is "verticalLayout".
    const struct {
        QDockWidget* dock;
        const char* title;
        QWidget* contents;
        const char* contentsName;
        const char* boxName;
    } docks[] = {{f.ui.dockWidgetMesh, "Model Browser", f.ui.dockWidgetContents_3, "dockWidgetContents_3", "verticalLayout_7"},
                 {f.ui.dockWidgetTRS, "Properties", f.ui.dockWidgetContents, "dockWidgetContents", "verticalLayout"}};
    for (const auto& d : docks) {
        SCOPED_TRACE(d.title);
        EXPECT_EQ(d.dock->windowTitle(), d.title);
        EXPECT_EQ(w.dockWidgetArea(d.dock), Qt::LeftDockWidgetArea);
        EXPECT_FALSE(d.dock->isFloating());
        // The flags are compared as a whole, so the absence of DockWidgetClosable counts too: the
        // user can move or float a dock but gets no close button.
        EXPECT_EQ(d.dock->features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        EXPECT_EQ(d.dock->widget(), d.contents);
        EXPECT_EQ(d.contents->objectName(), d.contentsName);
        EXPECT_EQ(d.contents->layout()->objectName(), d.boxName);
        EXPECT_EQ(d.contents->layout()->count(), 1);
    }
    // Both docks share the left area. An empty list shows that they are not stacked as tabs, which
    // the check of their positions at the end relies on.
    EXPECT_TRUE(w.tabifiedDockWidgets(f.ui.dockWidgetMesh).isEmpty());
    EXPECT_EQ(f.ui.dockWidgetContents_3->layout()->itemAt(0)->widget(), f.ui.treeWidget);
    EXPECT_EQ(f.ui.dockWidgetContents->layout()->itemAt(0)->widget(), f.ui.tabWidget);
    // With MultiSelection a click toggles one item and keeps the rest. The viewer's selection
    // depends on this, and a later test exercises it with real clicks.
    EXPECT_EQ(f.ui.treeWidget->selectionMode(), QAbstractItemView::MultiSelection);
    EXPECT_EQ(f.ui.treeWidget->headerItem()->text(0), "Model");
    EXPECT_EQ(f.ui.treeWidget->columnCount(), 1);

    checkTabs(f.ui.tabWidget, "mirror", "material");
    EXPECT_EQ(f.ui.materialListWidget->count(), 0);
    // inDialog is false: these buttons stand in a QMainWindow, where Qt's auto-default stays off
    // by itself.
    checkRows(&w, f.grid("gridLayout"), dockTranslate, false);
    checkRows(&w, f.grid("gridLayout_2"), dockRotate, false);
    checkRows(&w, f.grid("gridLayout_3"), dockScale, false);
    checkRows(&w, f.grid("gridLayout_4"), dockMirror, false);
    const std::vector<const std::vector<W>*> all = {&dockTranslate, &dockRotate, &dockScale, &dockMirror};
    checkCreationOrder(&w, all);
    checkNothingElse(&w, all);

    // the properties dock stands below the browser
    w.show();
    // Docks get their final places when the shown window is laid out, so events must run before
    // the positions are compared. Both y values are relative to the same main window.
    processEventsFor(50);
    EXPECT_GT(f.ui.dockWidgetTRS->y(), f.ui.dockWidgetMesh->y());
}

// --- on the shown viewer ------------------------------------------------------------------

namespace {

// Base for tests on a real viewer in a shown project window. Each test starts with that window
// active and the 3D view focused, the state in which the dock's shortcuts are meant to work.
class ViewerFormTest : public CubeWindowTest {
protected:
    ViewerFormTest() : CubeWindowTest("viewerform") {}

    void SetUp() override
    {
        // A fatal failure inside the base SetUp would only leave that function. The wrapper stops
        // this one as well, before it touches a window or viewer that may not have been set up.
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        ASSERT_TRUE(showActive(&window));
        // The focus is taken off the line edits, which would swallow keys such as minus as typed
        // text.
        viewer->ogreWidget->setFocus();
        processEventsFor(50);
    }
    QPushButton* dockButton(const char* name)
    {
        // The search is kept to the properties dock because names like pushButtonXDownT also occur
        // on the combined dialog. It gives null for an unknown name.
        return viewer->ui->dockWidgetTRS->findChild<QPushButton*>(QLatin1String(name));
    }
};

}  // namespace

TEST_F(ViewerFormTest, DockKeysActOnTheShownTabOnly)
{
    // The keys below are sent to the 3D view, so the test has no meaning unless the focus really
    // arrived there.
    ASSERT_EQ(QApplication::focusWidget(), viewer->ogreWidget);
    // Several of these buttons share a key: Left belongs to the first three. Watching all of them
    // in each case shows both that the right one was clicked and that the others were not.
    const char* watched[] = {"pushButtonXDownT", "pushButtonXDownR", "pushButtonScaleXDown", "pushButtonSetR",
                             "pushButtonScaleDown"};
    struct Case {
        const char* what;
        int tab;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* clicked;  // null: none of the watched buttons
    };
    // Qt lets a shortcut act only while its widget is visible and enabled, so the page in front
    // decides who gets Left. On Scaling nobody does, since the axis buttons start disabled. Enter
    // and Return are separate keys, and just the first is bound to Set.
    const Case cases[] = {
        {"Left on Translation", 0, Qt::Key_Left, Qt::NoModifier, "pushButtonXDownT"},
        {"Left on Rotation", 1, Qt::Key_Left, Qt::NoModifier, "pushButtonXDownR"},
        {"Left on Scaling: the axis buttons are disabled", 2, Qt::Key_Left, Qt::NoModifier, nullptr},
        {"keypad Enter on Rotation", 1, Qt::Key_Enter, Qt::KeypadModifier, "pushButtonSetR"},
        {"keypad Enter on Translation", 0, Qt::Key_Enter, Qt::KeypadModifier, nullptr},
        {"Return on Rotation", 1, Qt::Key_Return, Qt::NoModifier, nullptr},
        {"Return on Translation", 0, Qt::Key_Return, Qt::NoModifier, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        viewer->ui->tabWidget->setCurrentIndex(c.tab);
        ASSERT_TRUE(showActive(&window));  // shortcuts need their window active
        // Changing the page or activating the window can move the focus, so it is set anew before
        // each key.
        viewer->ogreWidget->setFocus();
        // QSignalSpy cannot be copied, hence the pointers. New spies in each round start at zero,
        // so no count carries over from the case before.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const char* name : watched) {
            ASSERT_NE(dockButton(name), nullptr) << name;
            spies.emplace_back(new QSignalSpy(dockButton(name), &QPushButton::clicked));
        }
        QTest::keyClick(viewer->ogreWidget, static_cast<Qt::Key>(c.key), c.modifiers);
        // The click is counted only when the animation ends. Waiting it out also keeps a late
        // click of this case from landing in the spies of the next.
        processEventsFor(clickDelayMs);
        // The null test comes first because a std::string must not be made from null. For "Left on
        // Rotation" the loop expects 1 at index 1, pushButtonXDownR, and 0 at the other four.
        for (size_t i = 0; i < spies.size(); ++i)
            EXPECT_EQ(spies[i]->count(), c.clicked != nullptr && std::string(c.clicked) == watched[i] ? 1 : 0)
                << watched[i];
    }
}

TEST_F(ViewerFormTest, MinusTypedIntoTheScaleFieldIsACharacter)
{
    // The scaling page must be in front: a field on a hidden page cannot take the focus, and its
    // buttons' shortcuts would be idle in any case.
    viewer->ui->tabWidget->setCurrentIndex(2);
    QLineEdit* edit = viewer->ui->lineEditScale;
    edit->setFocus();
    QApplication::processEvents();
    // One spy serves both halves, so its count runs on: 0 after typing into the field, 1 after the
    // same key on the 3D view.
    QSignalSpy down(dockButton("pushButtonScaleDown"), &QPushButton::clicked);
    // A focused line edit claims a printable key before the shortcuts are tried, so the minus ends
    // up as text although the scale-down button is bound to it.
    QTest::keyClick(edit, Qt::Key_Minus, Qt::NoModifier);
    // The wait is needed even though no click is expected. Without it a click still in its
    // animation would be missed and the zero below would prove nothing.
    processEventsFor(clickDelayMs);
    EXPECT_EQ(edit->text(), "-");
    EXPECT_EQ(down.count(), 0);
    // the same key with the 3D view focused is the button's
    viewer->ogreWidget->setFocus();
    QTest::keyClick(viewer->ogreWidget, Qt::Key_Minus, Qt::NoModifier);
    processEventsFor(clickDelayMs);
    EXPECT_EQ(down.count(), 1);
}

// The same letter means different things from dialog to dialog, so each case names the button that
// must react and the one most easily mistaken for it.
TEST_F(TransformFormsTest, DialogKeysBelongToTheirDoneButtons)
{
    struct Case {
        const char* what;
        QDialog* dialog;
        int key;
        const char* clicked;
        const char* notClicked;
    };
    Form<Ui_rotateDialog> rotate;
    Form<Ui_translateDialog> translate;
    Form<Ui_mirrorDialog> mirror;
    Form<Ui_combinedTRS> combined;
    // The mirror page must be in front for the last two cases. R is bound to the Reset of all four
    // pages, and visibility alone picks pushButtonResetM over pushButtonResetT.
    combined.ui.tabWidget->setCurrentIndex(3);
    const Case cases[] = {
        {"rotate R", &rotate.window, Qt::Key_R, "pushButtonFinishRotation", "pushButtonReset"},
        {"translate T", &translate.window, Qt::Key_T, "pushButtonFinishTranslation", "pushButtonReset"},
        {"translate R", &translate.window, Qt::Key_R, "pushButtonReset", "pushButtonFinishTranslation"},
        {"mirror M", &mirror.window, Qt::Key_M, "pushButtonFinishMirror", "pushButtonMirror"},
        {"combined Mirror page X", &combined.window, Qt::Key_X, "pushButtonMirrorX", "pushButtonMirror"},
        {"combined Mirror page R", &combined.window, Qt::Key_R, "pushButtonResetM", "pushButtonResetT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shortcuts go to the active window. Four dialogs are alive at once, so the one under test
        // has to be activated in each round.
        ASSERT_TRUE(showActive(c.dialog));
        auto* yes = c.dialog->findChild<QPushButton*>(QLatin1String(c.clicked));
        auto* no = c.dialog->findChild<QPushButton*>(QLatin1String(c.notClicked));
        ASSERT_NE(yes, nullptr);
        ASSERT_NE(no, nullptr);
        // The spies live for a single round. The translate and combined dialogs appear twice, and
        // counts from the first visit must not reach the second.
        QSignalSpy yesSpy(yes, &QPushButton::clicked);
        QSignalSpy noSpy(no, &QPushButton::clicked);
        QTest::keyClick(c.dialog, static_cast<Qt::Key>(c.key));
        processEventsFor(clickDelayMs);
        EXPECT_EQ(yesSpy.count(), 1);
        EXPECT_EQ(noSpy.count(), 0);
    }
}

// Slots connected by text are found by name and parameter types at run time, where a renamed or
// changed one fails without a compile error. This test looks each listed signature up in the
// class's meta object. A slot that is not listed passes unnoticed.
TEST_F(TransformFormsTest, EverySlotOfTheTableResolves)
{
    const QMetaObject& meta = OgreViewer::staticMetaObject;
    EXPECT_STREQ(meta.className(), "OgreViewer");
    EXPECT_EQ(meta.superClass(), &QMainWindow::staticMetaObject);
    // propertyOffset is the number of inherited properties, so equality means that the class
    // declares none of its own.
    EXPECT_EQ(meta.propertyCount(), meta.propertyOffset());
    // Qt enters a slot with default arguments once for each shorter way of calling it, so forms
    // such as "onImport(QStringList*)" and "onImport()" are separate entries and both are listed.
    // Types must be spelled as in the declaration.
    std::vector<std::string> signatures = {
        "updateTranslationDialog()", "updateRotationDialog()", "updateScalingDialog()", "updateTRSDialog()",
        "updateTRSDock()", "updateSupportsDialog()", "ogreShowContextMenu(const QPoint&)",
        "onChangeMaterial(QListWidgetItem*)", "onChangeMaterial(Ogre::SceneNode*,std::string,bool)",
        "onDelete()", "onDeleteHelper(Ogre::SceneNode*)", "onDeleteGroupHelper(QTreeWidgetItem*)", "onUndo()",
        "onRedo()", "onDuplicate()", "onDuplicateHelper(Ogre::SceneNode*,int,QTreeWidgetItem*)",
        "onDuplicateHelperNew(QTreeWidgetItem*,QTreeWidgetItem*)", "onDuplicateMany()", "onGroup()",
        "onUnGroup()", "onRenameGroup()", "onAlignMeshesOrigins()", "onResetMeshesOrigins()",
        "job_onResetMeshesOrigins(Ogre::ManualObject*,uint,MeshModel*)", "onHideSelection()", "onHideAll()",
        "onHideAllExceptSelection()", "onShowAll()", "onShowSelection()", "onDeselectAll()", "onResetVisible()",
        "onZZeroAlign(bool)", "onZZeroAlign()", "onZZeroAlignGroup(QTreeWidgetItem*)",
        "onZZeroAlignMesh(QTreeWidgetItem*)",
        "GETMESHINSTANCES(QTreeWidgetItem*,std::vector<Ogre::ManualObject*>&)",
        "GETAXISALIGNEDBOX(QTreeWidgetItem*,Ogre::AxisAlignedBox&)",
        "GETSINGLESELECTED(QTreeWidgetItem*&,QTreeWidgetItem*&)",
        "GETTREEITEM(Ogre::SceneNode*,QTreeWidgetItem*&,Ogre::ManualObject*&)",
        "generateFromSceneNode(Ogre::SceneNode*,uint,uint)",
        "getMeshesFromGroup(QTreeWidgetItem*,std::vector<QTreeWidgetItem*>&)",
        "onPerformTranslation(Ogre::SceneNode*,Ogre::Vector3,bool,bool)",
        "onPerformTranslation(Ogre::SceneNode*,Ogre::Vector3,bool)",
        "onPerformAbsTranslation(Ogre::SceneNode*,Ogre::Vector3,bool,bool,bool)",
        "onPerformAbsTranslation(Ogre::SceneNode*,Ogre::Vector3,bool,bool)",
        "onPerformAbsTranslation(Ogre::SceneNode*,Ogre::Vector3,bool)",
        "onCloseTranslationDialog(int)", "onCloseTranslationDialog()", "onResetTranslate()", "onTranslateTab()",
        "onPerformRotation(Ogre::SceneNode*,Ogre::Degree*,Ogre::Degree*,Ogre::Degree*,bool,bool)",
        "onPerformRotation(Ogre::SceneNode*,Ogre::Degree*,Ogre::Degree*,Ogre::Degree*,bool)",
        "onPerformAbsRotation(Ogre::SceneNode*,Ogre::Quaternion,bool,bool)",
        "onPerformAbsRotation(Ogre::SceneNode*,Ogre::Quaternion,bool)", "onLineEditRotate()",
        "onLineEditRotateTRS()", "onLineEditRotateDock()", "onResetRotate()", "onCloseRotationDialog(int)",
        "onCloseRotationDialog()", "onRotateTab()", "onScaleUp()", "onScaleUp(double,double*)", "onScaleDown()",
        "onScaleDown(double,double*)", "onScaleReset()", "onScaleFitToBed()", "onScaleUniformScale(int)",
        "onScaleFinish(int)", "onScaleFinish()", "onScaleTab()", "onScalePerformJob(Ogre::Vector3,bool,bool)",
        "onScalePerformJob(Ogre::Vector3,bool)",
        "onScalePerformJob_MESH(Ogre::Vector3,bool,QTreeWidgetItem*,bool)",
        "onScalePerformJob_MESH(Ogre::Vector3,bool,QTreeWidgetItem*)",
        "onScalePerformJob_GROUP(Ogre::Vector3,bool,QTreeWidgetItem*,bool)",
        "onScalePerformJob_GROUP(Ogre::Vector3,bool,QTreeWidgetItem*)",
        "onSetScalePerformJob(Ogre::SceneNode*,Ogre::Vector3,bool,bool)",
        "onSetScalePerformJob(Ogre::SceneNode*,Ogre::Vector3,bool)",
        "onSetScalePerformJob(Ogre::SceneNode*,Ogre::Vector3)", "onMirror()", "onMirrorX()", "onMirrorY()",
        "onMirrorZ()", "onMirrorFinish()", "showQuickSliceDialog2()", "showSliceDialog()",
        "showAdaptiveSliceDialog()", "showPresetsDialog()", "clearLayersRanges()",
        "addLayerRange(double,double,std::string)", "ShowQuickSliceStatistics()", "ShowSliceStatistics()",
        "ShowQuickSliceStatusReports()", "ShowSliceStatusReports()", "showSupportsDialog()",
        "showSupportsDialogFromGUI()", "onCloseSupportsDialog()", "manualSupportsDialog()",
        "paintSupportsDialog()", "clearPaintedSupportsDialog()", "showWipeTowersDialog()",
        "showMeshPropertiesDialog()", "ogrePaintEvent(QPaintEvent*)", "ogreResizeEvent(QResizeEvent*)",
        "ogreUpdate()", "ogreMousePressEvent(QMouseEvent*)", "ogreMouseReleaseEvent(QMouseEvent*)",
        "ogreMouseMoveEvent(QMouseEvent*)", "ogreMouseDoubleClickEvent(QMouseEvent*)",
        "ogreWheelEvent(QWheelEvent*)", "ogreKeyPressEvent(QKeyEvent*)", "ogreKeyReleaseEvent(QKeyEvent*)",
        "meshContextMenu(QPoint)", "meshChangeSelectedItems()", "meshChangeSelectedItems_DESELECTGROUPS()",
        "meshChangeSelectedItems_GROUP()", "meshChangeSelectedItemsCleanup()",
        "Mesh_Save(QSqlDatabase&,qulonglong)", "Mesh_Load(QSqlDatabase&,qulonglong)",
        "Mesh_Delete(QSqlDatabase&,qulonglong)", "onSelectActionFromGUI()", "onSelectAction()",
        "onGizmoAction()", "onTranslateActionFromGUI()", "onTranslateAction()", "onRotateActionFromGUI()",
        "onRotateAction()", "onScaleActionFromGUI()", "onScaleAction()", "onMirrorAction()",
        "onArrangeActionFromGUI()", "onArrangeAction()", "onCameraAction()", "onFaceOrientationRayCastAction()",
        "onImport(QStringList*)", "onImport()", "onImportKeepOrigin()", "setModified(bool)", "setModified()",
        "setModifiedCallbacks()"};
    // the families: nine alignments in three forms, the steps in their shapes, the typed values
    for (const char* axis : {"X", "Y", "Z"}) {
        // For each axis the families add 9 alignment entries, 16 for translate and rotate steps, 4
        // for scale steps and 3 for typed values, 32 in all. Three axes give 96, and the scale
        // fields after this loop add 12 more.
        for (const char* edge : {"Min", "Max", "Center"}) {
            // Gives names such as "onXMinAlign", followed by the Group and Mesh variants, which
            // take the tree item and a vector.
            const std::string name = std::string("on") + axis + edge + "Align";
            signatures.push_back(name + "()");
            signatures.push_back(name + "Group(QTreeWidgetItem*,Ogre::Vector3)");
            signatures.push_back(name + "Mesh(QTreeWidgetItem*,Ogre::Vector3)");
        }
        for (const char* way : {"Up", "Down"}) {
            for (const char* kind : {"Translate", "Rotate"}) {
                // Gives names such as "onXUpTranslate" or "onZDownRotate", each in four shapes:
                // plain, with a step and an output pointer, for a group and for a mesh.
                const std::string name = std::string("on") + axis + way + kind;
                signatures.push_back(name + "()");
                signatures.push_back(name + "(double,double*)");
                signatures.push_back(name + "Group(QTreeWidgetItem*,double)");
                signatures.push_back(name + "Mesh(QTreeWidgetItem*,double)");
            }
            // Here the axis follows the verb, "onScaleXUp", unlike the translate and rotate steps.
            // There are two shapes and no Group or Mesh variant, which is why scale is not part of
            // the loop above.
            signatures.push_back(std::string("onScale") + axis + way + "()");
            signatures.push_back(std::string("onScale") + axis + way + "(double,double*)");
        }
        // The empty suffix gives the slot "onXLineEditTranslate()", the others
        // "onXLineEditTranslateTRS()" and "onXLineEditTranslateDock()". The empty entry is a real
        // case and must stay in the list.
        for (const char* view : {"", "TRS", "Dock"})
            signatures.push_back(std::string("on") + axis + "LineEditTranslate" + view + "()");
    }
    for (const char* view : {"", "TRS", "Dock"})
        for (const char* field : {"XYZLineEdit", "ObjectWidthLineEdit", "ObjectHeightLineEdit", "ObjectLengthLineEdit"})
            signatures.push_back(std::string("onScale") + field + view + "()");

    for (const std::string& signature : signatures) {
        // The meta object stores normalised text and indexOfSlot compares exactly.
        // "ogreShowContextMenu(const QPoint&)", for example, is stored as
        // "ogreShowContextMenu(QPoint)" and would not be found as written.
        const QByteArray normalised = QMetaObject::normalizedSignature(signature.c_str());
        const int index = meta.indexOfSlot(normalised);
        // indexOfSlot also searches the base classes, whose methods have indexes below
        // methodOffset. The bound therefore demands a slot of OgreViewer itself, and it rejects
        // -1, the answer for an unknown signature.
        EXPECT_GE(index, meta.methodOffset()) << signature;
    }
    int signalCount = 0;
    // Starting at methodOffset leaves out the signals inherited from QMainWindow and its bases.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodType() != QMetaMethod::Signal)
            continue;
        ++signalCount;
        EXPECT_EQ(meta.method(i).methodSignature(), "selectedSceneNodeChanged()");
    }
    // The name check inside the loop would pass if there were no signal at all. The total makes
    // sure that there is exactly one.
    EXPECT_EQ(signalCount, 1);
}

TEST_F(ViewerFormTest, CastsConnectionsAndTheSelectionSignal)
{
    EXPECT_EQ(viewer->qt_metacast("OgreViewer"), static_cast<void*>(viewer));
    // With several base classes each base part may lie at its own address. The inner static_cast
    // moves the pointer to that part before it becomes void*; a direct cast would give the start
    // of the viewer instead.
    EXPECT_EQ(viewer->qt_metacast("IOgreEventHandler"), static_cast<void*>(static_cast<IOgreEventHandler*>(viewer)));
    EXPECT_EQ(viewer->qt_metacast("StlReader<OgreViewer>"),
              static_cast<void*>(static_cast<StlReader<OgreViewer>*>(viewer)));
    EXPECT_EQ(viewer->qt_metacast("QMainWindow"), static_cast<void*>(static_cast<QMainWindow*>(viewer)));
    // The interface is known by its full text, template argument included, so the bare template
    // name yields null.
    EXPECT_EQ(viewer->qt_metacast("StlReader"), nullptr);

    EXPECT_EQ(viewer->ui->tabWidget->currentIndex(), 0);
    EXPECT_EQ(viewer->ui->treeWidget->selectionMode(), QAbstractItemView::MultiSelection);

    // a click toggles one item and leaves the others
    QStringList files = {QString::fromStdString(cube), QString::fromStdString(cube)};
    // The same file is listed twice on purpose. The import is expected to make one mesh entry with
    // two instances, which gives two tree items to click.
    viewer->onImport(&files);
    // These must be fatal, since the lines below index the entry and both of its instances.
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    ASSERT_EQ(viewer->meshList.entries[0].instances.size(), 2u);
    QTreeWidget* tree = viewer->ui->treeWidget;
    // An item inside a collapsed parent has an empty rectangle, and a click at its centre would
    // miss it.
    tree->expandAll();
    // The tree items are reached through the viewer's map from instance to item. at() throws for
    // an instance without an item, which fails the test at this point.
    QTreeWidgetItem* a = viewer->objectTreeItems.at(viewer->meshList.entries[0].instances[0]);
    QTreeWidgetItem* b = viewer->objectTreeItems.at(viewer->meshList.entries[0].instances[1]);
    // Clicks toggle, so the test needs a known start. An item left selected by the import would be
    // switched off by its first click.
    tree->clearSelection();
    // The item is scrolled into view first, because its rectangle is measured in the viewport and
    // could lie outside it. The click goes to the viewport, the child widget in which an item view
    // receives its mouse events.
    auto click = [&](QTreeWidgetItem* item) {
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
        QApplication::processEvents();
    };
    click(a);
    click(b);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    // With both items selected, selectedNode is the node of the first instance and not of the one
    // clicked last.
    EXPECT_EQ(viewer->selectedNode, viewer->meshList.entries[0].instances[0]->getParentSceneNode());
    click(a);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());

    // a change that selects nothing still tells once
    QSignalSpy changed(viewer, &OgreViewer::selectedSceneNodeChanged);
    // One item is still selected at this point, so clearing is a real change. Clearing an empty
    // selection would not make the tree report anything.
    tree->clearSelection();
    QApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(viewer->selectedNode, nullptr);

    // the signal reaches the six refreshes
    int refresh = 0;
    // disconnect returns true only if the connection existed, which makes it a test for each one.
    // It also removes the connection, so this loop has to stay at the end: afterwards the viewer's
    // selection no longer refreshes these dialogs and the dock.
    for (void (OgreViewer::*slot)() : {&OgreViewer::updateTranslationDialog, &OgreViewer::updateRotationDialog,
                                       &OgreViewer::updateScalingDialog, &OgreViewer::updateTRSDialog,
                                       &OgreViewer::updateTRSDock, &OgreViewer::updateSupportsDialog})
        EXPECT_TRUE(QObject::disconnect(viewer, &OgreViewer::selectedSceneNodeChanged, viewer, slot)) << refresh++;
}

TEST_F(ViewerFormTest, PicturesOfTheDocksAndTheDialogs)
{
    // The scaling page is brought to the front so that the picture of the properties dock shows
    // it.
    viewer->ui->tabWidget->setCurrentIndex(2);
    struct Shot {
        const char* name;
        QWidget* widget;
    };
    // The dialogs are the viewer's own, not bare forms as above, so the pictures show them as the
    // viewer has set them up. The names go to saveWindowPng and must differ from one another.
    const Shot shots[] = {{"viewer-dock-browser", viewer->ui->dockWidgetMesh},
                          {"viewer-dock-properties", viewer->ui->dockWidgetTRS},
                          {"dialog-translate", viewer->translationDialog},
                          {"dialog-rotate", viewer->rotationDialog},
                          {"dialog-scale", viewer->scalingDialog},
                          {"dialog-mirror", viewer->mirrorDialog},
                          {"dialog-combined", viewer->trsDialog}};
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        // Fatal, because the widget is used straight away. It ends the whole test, so the pictures
        // after a missing dialog are not taken.
        ASSERT_NE(s.widget, nullptr);
        s.widget->show();
        const QImage image = saveWindowPng(s.widget, s.name);
        EXPECT_FALSE(image.isNull());
        // No reference picture is compared. The check asks just that there is an image and that it
        // is not uniform, so a changed style or font does not fail it.
        EXPECT_FALSE(isUniform(image));
        // The dialogs are windows of their own and are put away before the next picture. A docked
        // widget is not a window and stays visible in the viewer.
        if (s.widget->isWindow())
            s.widget->hide();
    }
}
