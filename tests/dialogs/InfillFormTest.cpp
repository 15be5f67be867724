// The infill forms as a user sees them (cells, pages and kinds, tooltips, plain fields, the
// modified mark) and the infill dialog's declared signals and slots.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

#include <memory>
#include <vector>

#include "dialogs/FormCells.h"
#include "dialogs/InfillDialog.h"
#include "support/DeclaredMethods.h"
#include "support/GuiTestEnv.h"
#include "ui_infillConfiguration.h"
#include "ui_lineInfillDialog.h"

namespace infillformtest {

using declaredmethods::Signal;
using declaredmethods::Slot;
using formcells::FormCell;

// Builds the complete markup a tooltip is compared with, so the tables can name a sentence once
// and share it between a label and its field. For example "Rotate" becomes the same html, head and
// body shell with Rotate inside the p element. The characters are read as Latin-1, so a sentence
// with UTF-8 accents would come out wrong.
QString rich(const char* sentence)
{
    return QStringLiteral("<html><head/><body><p>%1</p></body></html>").arg(QLatin1String(sentence));
}

// These are std::string objects at namespace scope because the cell tables take their c_str()
// pointers. The storage has to outlive every table; a pointer into a temporary toStdString()
// result would dangle as soon as the row was built.
const std::string kWidthTip = rich("Set the extrusion width").toStdString();
const std::string kDistanceTip = rich("Set the distance between lines (density)").toStdString();
const std::string kRotationTip = rich("Set a rotation angle").toStdString();
const std::string kOverlapTip = rich("Set the overlap with the XY Shell").toStdString();
const std::string kDensityTip = rich("Density in percentage").toStdString();

// GoogleTest makes a new fixture object for each TEST_F, so every test starts with its own freshly
// built dialog and may type into it or turn pages without disturbing the others.
class InfillFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: Qt aborts when a QWidget is constructed before the application object
        // exists.
        ensureGuiApp();
        // Declared before the dialog so that it is in scope for both the constructor and form(),
        // where the connections are made. It ends with SetUp(), so the test bodies run without it.
        const declaredmethods::FailOnConnectWarnings connections;
        dialog = std::make_unique<InfillDialog>();
        dialog->form();  // made as the dialog opens, its connections with it
    }

    // The dialog and its five line windows.
    std::vector<QWidget*> windows() const
    {
        // The pointers are borrowed and go stale with the dialog. The order is the dialog first
        // and then the five line windows, two for the grid and three for the triangle; the field
        // count in the typing test depends on this set being complete.
        const InfillDialog::Forms& f = *dialog->forms();
        return {dialog.get(),           f.dialogGridHorizontal,  f.dialogGridVertical, f.dialogTriangleHorizontal,
                f.dialogTriangleVertical, f.dialogTriangleClosing};
    }

    // Destroyed with the fixture, after the test body has returned and its local variables are
    // gone.
    std::unique_ptr<InfillDialog> dialog;
};

TEST_F(InfillFormTest, TheTrickyCellsOfThePatternPages)
{
    // Each row gives object name, class, text and tooltip. Keep the three button rows in front:
    // the last check of this test reuses the range from begin() to begin() + 3, rows 0 to 2, on
    // the real dialog. Row 3 is GridPercentage, whose text the dialog computes, so a row moved or
    // inserted above it changes what that check covers.
    const std::vector<FormCell> cells = {
        // the grid's button has no trailing blank, the triangle's has one
        {"gridHorizontalLineInfill", "QPushButton", "Horizontal Line Infill",
         "<html><head/><body><p>Configure the horizontal lines of the grid</p></body></html>"},
        {"triangleHorizontalLineInfill", "QPushButton", "Horizontal Line Infill ",
         "<html><head/><body><p>Configure the horizontal lines of the triangle</p></body></html>"},
        {"triangleClosingLineInfill", "QPushButton", "Closing Line Infill",
         "<html><head/><body><p>Configure the closing lines of the grid</p></body></html>"},
        {"GridPercentage", "QLineEdit", "100",
         "<html><head/><body><p>Density of the grid infill in percentage (read-only)</p></body></html>"},
        {"TrianglePercentage", "QLineEdit", "100",
         "<html><head/><body><p>Set the triangle infill density in percentage (read-only)</p></body></html>"},
        // no leading zero
        {"LineExtrusionWidth", "QLineEdit", ".4", kWidthTip.c_str()},
        {"LineDistance", "QLineEdit", ".4", kDistanceTip.c_str()},
        {"label", "QLabel", "Overlap (%):", kOverlapTip.c_str()},
        {"label_36", "QLabel", "Density (%):", nullptr},
        // the radius comes before the width on both hexagon pages
        {"label_23", "QLabel", "Radius (mm):", kDistanceTip.c_str()},
        {"RadiusDistance", "QLineEdit", "3", kDistanceTip.c_str()},
        {"label_22", "QLabel", "Extrusion Width (mm):", kWidthTip.c_str()},
        {"label_25", "QLabel", "Radius (mm):", kDistanceTip.c_str()},
        {"StrongRadiusDistance", "QLineEdit", "4", kDistanceTip.c_str()},
        {"label_27", "QLabel", "Extrusion Width (mm):", kWidthTip.c_str()},
        {"RoundZigZagDistance", "QLineEdit", "2", kDistanceTip.c_str()},
        {"label_29", "QLabel", "Distance (mm):", kDistanceTip.c_str()},
        // rotations 45 on line, zigzag and round zigzag, 0 elsewhere
        {"LineRotation", "QLineEdit", "45", kRotationTip.c_str()},
        {"ZigZagRotation", "QLineEdit", "45", kRotationTip.c_str()},
        {"RoundZigZagRotation", "QLineEdit", "45", kRotationTip.c_str()},
        {"HexRotation", "QLineEdit", "0", kRotationTip.c_str()},
        {"ConcentricRotation", "QLineEdit", "0", kRotationTip.c_str()},
        {"StrongHexRotation", "QLineEdit", "0", kRotationTip.c_str()},
        {"comboBox", "QComboBox", "",
         "<html><head/><body><p>Select the infill you want to use, then set associated properties "
         "downwards</p></body></html>"},
    };
    // a fresh form, before the dialog computes the grid and triangle densities
    QDialog window;
    // The struct only holds pointers. setupUi() parents the widgets to the window, which deletes
    // them, so the form may be used no longer than the window lives.
    Ui_infillConfiguration form;
    form.setupUi(&window);
    formcells::expectCells(&window, cells);
    // windowTitle() returns the raw text with the [*] placeholder still in it. Qt replaces the
    // placeholder only in the title handed to the native window, which is what the typing test
    // reads.
    EXPECT_EQ(window.windowTitle(), "Infill Configuration [*]");
    // the rotation sentence is also the what's-this of two rotation labels
    EXPECT_EQ(form.label_16->whatsThis().toStdString(), kRotationTip);
    EXPECT_EQ(form.label_30->whatsThis().toStdString(), kRotationTip);
    EXPECT_TRUE(form.label_21->whatsThis().isEmpty());
    // Rows count from zero, so this pins the radius field to the fourth row of its page. The
    // object names alone would not reveal two rows that had changed places.
    EXPECT_EQ(form.formLayout_4->itemAt(3, QFormLayout::FieldRole)->widget(), form.RadiusDistance);
    EXPECT_EQ(form.formLayout_7->itemAt(3, QFormLayout::FieldRole)->widget(), form.StrongRadiusDistance);
    // the page buttons stand in the field column with no label
    EXPECT_EQ(form.formLayout_2->itemAt(0, QFormLayout::FieldRole)->widget(), form.gridHorizontalLineInfill);
    // QFormLayout::itemAt() returns null for an empty cell. The tooltip test relies on the same
    // result to skip the button rows.
    EXPECT_EQ(form.formLayout_2->itemAt(0, QFormLayout::LabelRole), nullptr);
    // the dialog built on the same form shows the same cells but the densities it computes
    formcells::expectCells(dialog.get(), {cells.begin(), cells.begin() + 3});
}

TEST_F(InfillFormTest, TheLineFormHasAnOverlapWithoutUnitAndAnEmptyDensity)
{
    // The label named "label" also exists on the main form, where it reads "Overlap (%):". Object
    // names are unique within one form at most, so cells have to be looked up in the right window.
    const std::vector<FormCell> cells = {
        {"label", "QLabel", "Overlap:", kOverlapTip.c_str()},
        {"overlap", "QLineEdit", "15", ""},
        {"label_3", "QLabel", "Rotation (Deg):", kRotationTip.c_str()},
        {"rotation", "QLineEdit", "0", ""},
        {"extrusionWidth", "QLineEdit", ".4", ""},
        {"label_5", "QLabel", "Distance (mm):", kDistanceTip.c_str()},
        {"distance", "QLineEdit", "1", ""},
        {"label_6", "QLabel", "Density (%):", kDensityTip.c_str()},
    };
    // a fresh form, before the dialog computes the density
    QDialog window;
    Ui_lineInfillDialog form;
    form.setupUi(&window);
    formcells::expectCells(&window, cells);
    EXPECT_EQ(form.percentage->text(), "");
    // There is no [*] placeholder here, so a line window's title has no place for a modified mark;
    // edits made in it are marked on the main dialog instead.
    EXPECT_EQ(window.windowTitle(), "Line Infill");
    // the dialog spaces a new grid's and triangle's line sets for a sparse infill
    for (QWidget* w : {dialog->forms()->dialogGridHorizontal, dialog->forms()->dialogGridVertical})
        formcells::expectCells(w, {{"distance", "QLineEdit", "4", ""}, {"label", "QLabel", "Overlap:", nullptr}});
    // The untouched form has a distance of 1, as the table above shows, so the 4 of the grid
    // windows and the 6 of these three can only have been set by the dialog.
    for (QWidget* w : {dialog->forms()->dialogTriangleHorizontal, dialog->forms()->dialogTriangleVertical,
                       dialog->forms()->dialogTriangleClosing})
        formcells::expectCells(w, {{"distance", "QLineEdit", "6", ""}, {"label", "QLabel", "Overlap:", nullptr}});
}

TEST_F(InfillFormTest, EachLabelCarriesItsFieldsTooltip)
{
    const Ui_infillConfiguration& u = *dialog->form();
    // Listed by hand, one layout for each page. A new page has to be added here and to the
    // expected count at the end, or its labels go unchecked.
    const std::vector<QFormLayout*> layouts = {u.formLayout,   u.formLayout_2, u.formLayout_3, u.formLayout_4,
                                               u.formLayout_5, u.formLayout_6, u.formLayout_7, u.formLayout_8};
    int labelled = 0;
    for (QFormLayout* layout : layouts) {
        for (int row = 0; row < layout->rowCount(); ++row) {
            QLayoutItem* label = layout->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* field = layout->itemAt(row, QFormLayout::FieldRole);
            // The buttons that open line windows occupy the field column alone. Such rows have no
            // label to compare and do not count as labelled.
            if (label == nullptr)
                continue;
            SCOPED_TRACE(label->widget()->objectName().toStdString());
            // Needed besides the comparison below, since two missing tooltips would compare equal
            // and pass.
            EXPECT_FALSE(label->widget()->toolTip().isEmpty());
            EXPECT_EQ(label->widget()->toolTip(), field->widget()->toolTip());
            ++labelled;
        }
    }
    // Six pages have six labelled rows each, and the grid and triangle pages have one each, which
    // makes 38. The count also keeps the loop honest: with empty layouts it would check nothing
    // and still pass.
    EXPECT_EQ(labelled, 6 * 6 + 2);
}

TEST_F(InfillFormTest, PagesAndKindsGoThroughOneTable)
{
    // One row ties together what must agree for a page: the selector's text and icon, the names of
    // the page and its layout, and the kind number. The row's position in the array is the page
    // index.
    struct Page {
        const char* item;
        bool icon;
        const char* page;
        const char* layout;
        // The number passed to and from kindOfPage() and pageOfKind(), and also the index in the
        // owner's box. It is not the page index: Hex is page 3 but kind 5.
        int kind;
    };
    const Page pages[] = {
        {"Line", true, "line", "formLayout", 1},
        {"Grid", true, "grid", "formLayout_2", 2},
        {"Triangle", true, "triangle", "formLayout_3", 3},
        {"Hex", true, "hex", "formLayout_4", 5},  // not 4: hexagons come before concentric
        {"Concentric", true, "concentric", "formLayout_5", 4},
        {"ZigZag", false, "zigzag", "formLayout_6", 6},
        {"Strong Hex", true, "stronghex", "formLayout_7", 7},
        {"Round ZigZag", false, "roundzigzag", "formLayout_8", 8},
    };
    QComboBox mirror;  // the owner's box: "None" first, index = kind
    mirror.addItems({"None", "Line", "Grid", "Triangle", "Concentric", "Hex", "ZigZag", "Strong Hex", "Round ZigZag"});
    // From here on updateSliceDialog() has a box to write the kind to. The dialog gets the address
    // of a local variable, so the pointer has to be cleared before the test returns.
    dialog->kindComboBox = &mirror;
    // ASSERT rather than EXPECT, because the loop uses indexes 0 to 7 without further checks, and
    // widget(i) returns null for an index the stack lacks.
    ASSERT_EQ(dialog->form()->comboBox->count(), 8);
    ASSERT_EQ(dialog->form()->stackedWidget->count(), 8);
    // The first pass of the loop selects index 0, which is already current, so the combo box emits
    // no change signal then. That pass holds only because the stack starts on page 0 too.
    EXPECT_EQ(dialog->form()->stackedWidget->currentIndex(), 0);
    for (int i = 0; i < 8; ++i) {
        const Page& p = pages[i];
        SCOPED_TRACE(p.item);
        EXPECT_EQ(dialog->form()->comboBox->itemText(i), p.item);
        EXPECT_EQ(!dialog->form()->comboBox->itemIcon(i).isNull(), p.icon);
        QWidget* page = dialog->form()->stackedWidget->widget(i);
        EXPECT_EQ(page->objectName(), p.page);
        ASSERT_NE(page->layout(), nullptr);
        EXPECT_EQ(page->layout()->objectName(), p.layout);
        EXPECT_NE(qobject_cast<QFormLayout*>(page->layout()), nullptr);
        EXPECT_EQ(InfillDialog::kindOfPage(i), p.kind);
        // The two functions must be inverses over the eight pages. For i = 3, kindOfPage gives 5
        // and pageOfKind(5) gives 3 again; for i = 4 both directions give 4.
        EXPECT_EQ(InfillDialog::pageOfKind(p.kind), i);

        dialog->form()->comboBox->setCurrentIndex(i);  // choosing an item turns the page
        EXPECT_EQ(dialog->form()->stackedWidget->currentWidget(), page);
        dialog->updateSliceDialog();
        EXPECT_EQ(mirror.currentIndex(), p.kind);
        // Checks the text as well as the index, so the item names and their order in both boxes
        // have to match. Page 3 must select item 5 of the mirror, and that item must read "Hex".
        EXPECT_EQ(mirror.currentText(), p.item);
    }
    // The values outside the table: kind 0 is "None" and has no page, hence -1, while index 8 is
    // one past the last page and falls back to kind 0.
    EXPECT_EQ(InfillDialog::pageOfKind(0), -1);
    EXPECT_EQ(InfillDialog::kindOfPage(8), 0);
    // turning the page from code moves the selector
    dialog->form()->stackedWidget->setCurrentIndex(4);
    // The loop left both widgets at index 7, so a 4 in the selector must have come from the
    // stack's own change.
    EXPECT_EQ(dialog->form()->comboBox->currentIndex(), 4);
    EXPECT_EQ(dialog->form()->stackedWidget->currentWidget()->objectName(), "concentric");
    // The mirror is a local and dies before the fixture's dialog does, so the dialog must not keep
    // its address.
    dialog->kindComboBox = nullptr;
}

TEST_F(InfillFormTest, EveryFieldKeepsTypedLettersAndMarksTheTitleUntilCancel)
{
    // All six windows are shown up front. A widget normally has no native window, and
    // windowHandle() returns null, until it has been created by showing it.
    for (QWidget* window : windows())
        window->show();
    ASSERT_TRUE(showActive(dialog.get()));
    QWindow* shown = dialog->windowHandle();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->title().contains('*'));
    int fields = 0;
    for (QWidget* window : windows()) {
        formcells::expectPlainFields(window);
        for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
            // findChildren() searches recursively and also enters child windows. Without this
            // filter, a field of a line window parented to the dialog would be visited for the
            // dialog and again for its own window, and the total would be too high.
            if (e->window() != window)
                continue;
            SCOPED_TRACE(e->objectName().toStdString());
            ++fields;
            // Selecting first makes the typed letters replace the initial text; otherwise "45"
            // would end up as a mixture. QTest sends the keys straight to the widget, so fields on
            // pages that are not current are reached as well.
            e->selectAll();
            QTest::keyClicks(e, "abc");
            EXPECT_EQ(e->text(), "abc");
            // Tested on the main dialog even when the field belongs to a line window, so an edit
            // in any of the six windows has to reach the one shared mark.
            EXPECT_TRUE(dialog->isWindowModified());
            // Qt puts an asterisk where [*] stands while the window is modified and nothing
            // otherwise. The blank before the placeholder remains, which is why the title expected
            // after Cancel ends in a space.
            EXPECT_EQ(shown->title(), "Infill Configuration *");
            {
                // Has to exist before the click, because click() runs its handlers synchronously
                // and would not return while a modal box waited for an answer. The inner scope
                // ends it before the next checks.
                ModalAnswerer answerer;  // a line window's Cancel checks and reports the letters
                dialog->form()->buttonBox->button(QDialogButtonBox::Cancel)->click();
            }
            // Also the starting point for the next field: if the flag stayed set, the check after
            // typing would pass there without the field having done anything.
            EXPECT_FALSE(dialog->isWindowModified());
            EXPECT_EQ(shown->title(), "Infill Configuration ");
            dialog->show();
        }
    }
    // 38 fields on the dialog, the same number as its labelled rows, plus six on each of the five
    // line windows, 68 in total. A field added to either form changes this sum.
    EXPECT_EQ(fields, 6 * 6 + 2 + 5 * 6);
}

TEST(InfillFormTexts, RetranslationPutsTheInitialTextsBackInTheFormsContext)
{
    // This test does not use the fixture, so no SetUp() has prepared the application for the
    // widgets created below.
    ensureGuiApp();
    formcells::expectRetranslationRestores(formcells::formUnderTest<Ui_infillConfiguration>("infillConfiguration"));
    formcells::expectRetranslationRestores(formcells::formUnderTest<Ui_lineInfillDialog>("lineInfillDialog"));
}

// Works on the static meta-object alone, so no dialog is built. The rows give index, kind, return
// type, signature and parameter names. moc numbers signals before slots and follows declaration
// order within each, so a slot inserted in the middle of the class shifts the index of every later
// row.
TEST(InfillDialogMeta, OneSignalAndFortyOneSlotsAsDeclared)
{
    // clang-format off
    const std::vector<declaredmethods::DeclaredMethod> table = {
        {0, Signal, "void", "modified()", ""},
        {1, Slot, "void", "showGridHorizontalLineInfill()", ""},
        {2, Slot, "void", "showGridVerticalLineInfill()", ""},
        {3, Slot, "void", "showTriangleHorizontalLineInfill()", ""},
        {4, Slot, "void", "showTriangleVerticalLineInfill()", ""},
        {5, Slot, "void", "showTriangleClosingLineInfill()", ""},
        {6, Slot, "void", "updatePercentage()", ""},
        {7, Slot, "void", "updateLinePercentage()", ""},
        {8, Slot, "void", "updateLP(Ui_lineInfillDialog&)", "l"},
        {9, Slot, "void", "updateDistance()", ""},
        {10, Slot, "void", "updateLineDistance()", ""},
        {11, Slot, "void", "updateLD(Ui_lineInfillDialog&)", "l"},
        {12, Slot, "void", "updateHexPercentage()", ""},
        {13, Slot, "void", "updateHexRadius()", ""},
        {14, Slot, "void", "onUpdate()", ""},
        {15, Slot, "void", "onButtonBox()", ""},
        {16, Slot, "void", "updateSliceDialog()", ""},
        {17, Slot, "QString", "getCurrentPercentage()", ""},
        {18, Slot, "QString", "getCurrentOverlap()", ""},
        {19, Slot, "void", "setOptionalLineEdit(QLineEdit*)", "lineEdit"},
        {20, Slot, "void", "setOptionalLineEditOverlap(QLineEdit*)", "lineEdit"},
        {21, Slot, "void", "SetFromSlicerConfiguration(int,InfillBase2D*)", "infillType,infillConf"},
        {22, Slot, "void", "SetSlicerConfiguration(int&,InfillBase2D*&)", "infillType,conf"},
        {23, Slot, "bool", "checkValues()", ""},
        {24, Slot, "bool", "getErrorValue()", ""},
        {25, Slot, "bool", "checkLineInfillDialog(Ui_lineInfillDialog&)", "v"},
        {26, Slot, "void", "onButtonBoxGH()", ""},
        {27, Slot, "void", "onButtonBoxGV()", ""},
        {28, Slot, "void", "onButtonBoxTH()", ""},
        {29, Slot, "void", "onButtonBoxTV()", ""},
        {30, Slot, "void", "onButtonBoxTC()", ""},
        {31, Slot, "void", "updateExtrusionWidthFromEDialog()", ""},
        // two declarations, not a default argument: neither is a clone
        {32, Slot, "void", "updateExtrusionWidthToEDialog(QString)", "newExtrusionWidth"},
        {33, Slot, "void", "updateExtrusionWidthToEDialog()", ""},
        {34, Slot, "void", "setModified()", ""},
        {35, Slot, "void", "setUnModified()", ""},
        {36, Slot, "void", "setModel(DAOInfillModel)", "modelData"},
        {37, Slot, "DAOInfillModel", "getModel()", ""},
        {38, Slot, "void", "setModelFromGUI()", ""},
        {39, Slot, "void", "setGUIFromModel()", ""},
        {40, Slot, "void", "onReject()", ""},
        {41, Slot, "void", "onAccept()", ""},
    };
    // clang-format on
    ASSERT_EQ(table.size(), 42u);
    // The signatures are in Qt's normalized form, which reduces a const reference to the plain
    // type but keeps a non-const one. So row 32 reads QString, and the lookup below finds it from
    // "const QString &", while row 8 keeps its ampersand.
    declaredmethods::expectDeclaredMethods(InfillDialog::staticMetaObject, table);
    // the form a string connection names
    EXPECT_GE(InfillDialog::staticMetaObject.indexOfSlot(
                  QMetaObject::normalizedSignature("updateExtrusionWidthToEDialog(const QString &)")),
              0);
}

}  // namespace infillformtest
