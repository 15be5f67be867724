// The designer forms and the declared signals and slots of the arrange, bed parameters, mesh
// properties and viewer presets dialogs, and the changes they report.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include "support/DeclaredMethods.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "ui_arrangeDialog.h"
#include "ui_viewerPresetsDialog.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/ArrangeDialog.h"
#include "viewer/tools/BedParametersDialog.h"
#include "viewer/tools/MaterialDialog.h"
#include "viewer/tools/MeshPropertiesDialog.h"
#include "viewer/tools/OgreViewerPresetsDialog.h"
#include "viewer/tools/PresetsProfileTable.h"

namespace {

using namespace declaredmethods;

// The four dialogs, each built on its own, serving no viewer.
struct FourDialogs {
    ArrangeDialog arrange;
    BedParametersDialog bed;
    MeshPropertiesDialog mesh;
    // A default-constructed QSqlDatabase is an invalid connection, so this dialog is built with no
    // database behind it; the tests here look at its form, its layout and its type, not at stored
    // profiles.
    OgreViewerPresetsDialog presets{QSqlDatabase()};

    // Looks a dialog up by the object name its form gives it, which need not match the member or
    // the class: the mesh properties dialog answers to "meshProperties", without "Dialog". An
    // unknown name gives nullptr.
    QDialog* byName(const std::string& name)
    {
        for (QDialog* d : std::vector<QDialog*>{&arrange, &bed, &mesh, &presets})
            if (d->objectName().toStdString() == name)
                return d;
        return nullptr;
    }
};

const char* const kNone = nullptr;
// QSizePolicy::Fixed is 0, so zero would be a real policy; -1 equals none of them and can mean
// that the row says nothing about policies.
constexpr int kNoPolicy = -1;
// isChecked() turns into 0 or 1, never into this. A QCheckBox row left at the default therefore
// fails, so a check box has to give its starting state.
constexpr int kNoCheck = -1;

// One widget of a form: where it sits and how it starts. A row of a QFormLayout gives the row
// and role; in a box layout the row is the widget's index.
struct FormWidget {
    const char* form;
    // Object name, searched below its own dialog. Names such as "label" and "buttonBox" repeat
    // from form to form without clashing, but inside one form a name has to lead to a single
    // widget.
    const char* name;
    // Compared with the name in the widget's own meta-object, so a subclass with a Q_OBJECT of its
    // own fails here even though a cast would accept it.
    const char* className;
    const char* text;       // label, line edit or button text, group title, combo's current text
    const char* page;       // the tab page holding it, or nullptr
    // Object name of the layout that holds the widget directly. Naming an outer layout fails,
    // since neither lookup in sitsAt() goes down into nested layouts.
    const char* layout;
    int row;
    QFormLayout::ItemRole role;
    // The default is checked too: a row that leaves it out claims that the widget has no tool tip.
    const char* toolTip = "";
    int horizontalPolicy = kNoPolicy;  // with a fixed vertical policy
    int checked = kNoCheck;
};

const QFormLayout::ItemRole L = QFormLayout::LabelRole;
const QFormLayout::ItemRole F = QFormLayout::FieldRole;
const QFormLayout::ItemRole S = QFormLayout::SpanningRole;
const int Min = QSizePolicy::Minimum;
const int Max = QSizePolicy::Maximum;
const int Exp = QSizePolicy::Expanding;  // a line edit's own policy

// Tips are compared as whole HTML strings, so punctuation, spacing and spelling count; a tip
// edited in the form has to be edited here letter by letter.
const char* const kFacesTip = "<html><head/><body><p>Number of faces in the selected mesh</p></body></html>";
const char* const kVolumeTip =
    "<html><head/><body><p>The volume of the selected mesh in mm^3 (It does not take in account the scale you may "
    "have applied !)</p></body></html>";
const char* const kAreaTip =
    "<html><head/><body><p>The area of the selected mesh in mm² (It does not take in account the scale you may "
    "have applied !)</p></body></html>";
const char* const kMeshesTip =
    "<html><head/><body><p>The number of distinct meshes (parts) in the selected mesh</p></body></html>";

// Trailing fields may be left out and take their defaults. Take maximumWidth: it must be a
// QLineEdit reading "200.0", in arrangeDialog's formLayout at row 0 in the field column, with no
// tool tip, horizontal policy Minimum and vertical policy Fixed; its page check is skipped. In a
// box layout the number counts items and the role is ignored, so a button box at 1 in
// verticalLayout is its second item. A widget not listed here goes unnoticed, as the test walks
// these rows and not the children of the form.
const FormWidget formWidgets[] = {
    // arrange: one form layout of six rows
    {"arrangeDialog", "label", "QLabel", "Maximum Width (mm):", kNone, "formLayout", 0, L},
    {"arrangeDialog", "maximumWidth", "QLineEdit", "200.0", kNone, "formLayout", 0, F, "", Min},
    {"arrangeDialog", "label_2", "QLabel", "Width  Margin (mm):", kNone, "formLayout", 1, L},
    {"arrangeDialog", "widthMargin", "QLineEdit", "5.0", kNone, "formLayout", 1, F, "", Min},
    {"arrangeDialog", "label_3", "QLabel", "Height Margin (mm):", kNone, "formLayout", 2, L},
    {"arrangeDialog", "heightMargin", "QLineEdit", "5.0", kNone, "formLayout", 2, F, "", Min},
    {"arrangeDialog", "label_4", "QLabel", "Home Offset X (mm):", kNone, "formLayout", 3, L},
    {"arrangeDialog", "homeOffsetX", "QLineEdit", "-100.0", kNone, "formLayout", 3, F, "", Min},
    {"arrangeDialog", "label_5", "QLabel", "Home Offset Y (mm):", kNone, "formLayout", 4, L},
    {"arrangeDialog", "homeOffsetY", "QLineEdit", "-100.0", kNone, "formLayout", 4, F, "", Min},
    {"arrangeDialog", "label_6", "QLabel", "Home Offset Z (mm):", kNone, "formLayout", 5, L},
    {"arrangeDialog", "homeOffsetZ", "QLineEdit", "0", kNone, "formLayout", 5, F, "", Max},
    {"arrangeDialog", "buttonBox", "QDialogButtonBox", "", kNone, "verticalLayout", 1, F},

    // bed parameters: tab "Bed"
    {"bedParametersDialog", "tabWidget", "QTabWidget", "", kNone, "verticalLayout", 0, F},
    {"bedParametersDialog", "label", "QLabel", "Max X (mm):", "tab", "formLayout", 0, L},
    {"bedParametersDialog", "maxX", "QLineEdit", "200", "tab", "formLayout", 0, F, "", Min},
    {"bedParametersDialog", "label_2", "QLabel", "Max Y (mm):", "tab", "formLayout", 1, L},
    {"bedParametersDialog", "maxY", "QLineEdit", "200", "tab", "formLayout", 1, F, "", Min},
    {"bedParametersDialog", "label_3", "QLabel", "Max Z (mm):", "tab", "formLayout", 2, L},
    {"bedParametersDialog", "maxZ", "QLineEdit", "200", "tab", "formLayout", 2, F, "", Min},
    {"bedParametersDialog", "label_6", "QLabel", "Bed Shape:", "tab", "formLayout", 3, L},
    {"bedParametersDialog", "bedShapeType", "QComboBox", "Rectangle", "tab", "formLayout", 3, F},
    {"bedParametersDialog", "label_4", "QLabel", "Grid X (mm):", "tab", "formLayout", 4, L},
    {"bedParametersDialog", "gridX", "QLineEdit", "10", "tab", "formLayout", 4, F, "", Min},
    {"bedParametersDialog", "label_5", "QLabel", "Grid Y (mm):", "tab", "formLayout", 5, L},
    {"bedParametersDialog", "gridY", "QLineEdit", "10", "tab", "formLayout", 5, F, "", Min},
    // tab "Model"
    {"bedParametersDialog", "enableModel", "QCheckBox", "Enable Model", "tab_2", "formLayout_2", 0, S, "", kNoPolicy, 0},
    {"bedParametersDialog", "label_7", "QLabel", "Filename:", "tab_2", "formLayout_2", 1, L},
    {"bedParametersDialog", "filename", "QLineEdit", "", "tab_2", "formLayout_2", 1, F, "", Exp},
    {"bedParametersDialog", "setFilename", "QPushButton", "Set Filename", "tab_2", "formLayout_2", 2, F},
    {"bedParametersDialog", "label_8", "QLabel", "Material:", "tab_2", "formLayout_2", 3, L},
    {"bedParametersDialog", "material", "QLineEdit", "", "tab_2", "formLayout_2", 3, F, "", Exp},
    {"bedParametersDialog", "setMaterial", "QPushButton", "Set Material", "tab_2", "formLayout_2", 4, F},
    {"bedParametersDialog", "label_10", "QLabel", "Position X:", "tab_2", "formLayout_2", 5, L},
    {"bedParametersDialog", "positionX", "QLineEdit", "0.0", "tab_2", "formLayout_2", 5, F, "", Min},
    {"bedParametersDialog", "label_9", "QLabel", "Position Y:", "tab_2", "formLayout_2", 6, L},
    {"bedParametersDialog", "positionY", "QLineEdit", "0.0", "tab_2", "formLayout_2", 6, F, "", Min},
    {"bedParametersDialog", "label_11", "QLabel", "Position Z:", "tab_2", "formLayout_2", 7, L},
    {"bedParametersDialog", "positionZ", "QLineEdit", "0.0", "tab_2", "formLayout_2", 7, F, "", Min},
    {"bedParametersDialog", "setPosition", "QPushButton", "Set Position", "tab_2", "formLayout_2", 8, F},
    {"bedParametersDialog", "buttonBox", "QDialogButtonBox", "", kNone, "verticalLayout", 1, F},

    // mesh properties: tab "Selected Mesh" (the vertices tip on its label only)
    {"meshProperties", "tabWidget", "QTabWidget", "", kNone, "verticalLayout", 0, F},
    {"meshProperties", "label", "QLabel", "Faces:", "tab", "formLayout", 0, L, kFacesTip},
    {"meshProperties", "faces", "QLineEdit", "", "tab", "formLayout", 0, F, kFacesTip},
    {"meshProperties", "label_2", "QLabel", "Vertices:", "tab", "formLayout", 1, L,
     "<html><head/><body><p>Number of vertices in the selected mesh</p></body></html>"},
    {"meshProperties", "vertices", "QLineEdit", "", "tab", "formLayout", 1, F, ""},
    {"meshProperties", "hasHoles", "QCheckBox", "Has Holes", "tab", "formLayout", 2, L,
     "<html><head/><body><p>If the mesh has holes</p></body></html>", kNoPolicy, 0},
    {"meshProperties", "label_3", "QLabel", "Volume (mm^3):", "tab", "formLayout", 3, L, kVolumeTip},
    {"meshProperties", "volume", "QLineEdit", "", "tab", "formLayout", 3, F, kVolumeTip},
    {"meshProperties", "label_5", "QLabel", "Area (mm²):", "tab", "formLayout", 4, L, kAreaTip},
    {"meshProperties", "area", "QLineEdit", "", "tab", "formLayout", 4, F, kAreaTip},
    {"meshProperties", "label_4", "QLabel", "Distinct Meshes:", "tab", "formLayout", 5, L, kMeshesTip},
    {"meshProperties", "meshes", "QLineEdit", "", "tab", "formLayout", 5, F, kMeshesTip},
    {"meshProperties", "checkAll", "QPushButton", "Check All", "tab", "formLayout", 6, F,
     "<html><head/><body><p>Evaluate all metrics for all meshes.</p></body></html>"},
    // tab "Distinct Meshes"
    {"meshProperties", "groupBox", "QGroupBox", "Material", "tab_2", "horizontalLayout_2", 0, F},
    {"meshProperties", "listMaterials", "QListWidget", "", "tab_2", "verticalLayout_4", 0, F},
    {"meshProperties", "grpBoxMesh", "QGroupBox", "Meshes", "tab_2", "horizontalLayout_2", 1, F},
    {"meshProperties", "listMeshes", "QListWidget", "", "tab_2", "horizontalLayout", 0, F},
    {"meshProperties", "buttonBox", "QDialogButtonBox", "", kNone, "verticalLayout", 1, F},

    // viewer presets: tab "General", in this form's order (Strafing second)
    {"viewerPresetsDialog", "tabWidget", "QTabWidget", "", kNone, "verticalLayout", 0, F},
    {"viewerPresetsDialog", "label", "QLabel", "Zoom Increment :", "tab", "formLayout_3", 0, L},
    {"viewerPresetsDialog", "ZoomIncrement", "QLineEdit", "", "tab", "formLayout_3", 0, F},
    {"viewerPresetsDialog", "label_12", "QLabel", "Strafing Increment :", "tab", "formLayout_3", 1, L},
    {"viewerPresetsDialog", "StrafingIncrement", "QLineEdit", "", "tab", "formLayout_3", 1, F},
    {"viewerPresetsDialog", "label_2", "QLabel", "Translate Increment :", "tab", "formLayout_3", 2, L},
    {"viewerPresetsDialog", "TranslateIncrement", "QLineEdit", "", "tab", "formLayout_3", 2, F},
    {"viewerPresetsDialog", "label_3", "QLabel", "Rotate Increment :", "tab", "formLayout_3", 3, L},
    {"viewerPresetsDialog", "RotateIncrement", "QLineEdit", "", "tab", "formLayout_3", 3, F},
    {"viewerPresetsDialog", "label_4", "QLabel", "Scale Increment :", "tab", "formLayout_3", 4, L},
    {"viewerPresetsDialog", "ScaleIncrement", "QLineEdit", "", "tab", "formLayout_3", 4, F},
    // tab "Mouse Sensitivity"
    {"viewerPresetsDialog", "label_5", "QLabel", "Translate Increment :", "tab_2", "formLayout_2", 0, L},
    {"viewerPresetsDialog", "MouseTranslateIncrement", "QLineEdit", "", "tab_2", "formLayout_2", 0, F},
    {"viewerPresetsDialog", "label_6", "QLabel", "Rotate Increment :", "tab_2", "formLayout_2", 1, L},
    {"viewerPresetsDialog", "MouseRotateIncrement", "QLineEdit", "", "tab_2", "formLayout_2", 1, F},
    {"viewerPresetsDialog", "label_7", "QLabel", "Scale Increment :", "tab_2", "formLayout_2", 2, L},
    {"viewerPresetsDialog", "MouseScaleIncrement", "QLineEdit", "", "tab_2", "formLayout_2", 2, F},
    {"viewerPresetsDialog", "label_8", "QLabel", "Gizmo Translate Increment:", "tab_2", "formLayout_2", 3, L},
    {"viewerPresetsDialog", "GizmoTranslateIncrement", "QLineEdit", "", "tab_2", "formLayout_2", 3, F},
    {"viewerPresetsDialog", "label_9", "QLabel", "Gizmo Rotate Increment:", "tab_2", "formLayout_2", 4, L},
    {"viewerPresetsDialog", "GizmoRotateIncrement", "QLineEdit", "", "tab_2", "formLayout_2", 4, F},
    {"viewerPresetsDialog", "label_10", "QLabel", "Gizmo Scale Increment:", "tab_2", "formLayout_2", 5, L},
    {"viewerPresetsDialog", "GizmoScaleIncrement", "QLineEdit", "", "tab_2", "formLayout_2", 5, F},
    // tab "Profiles": the table sits in the third row, the label in the first
    {"viewerPresetsDialog", "label_11", "QLabel", "Profile:", "tab_3", "formLayout", 0, L},
    {"viewerPresetsDialog", "Load", "QPushButton", "Load", "tab_3", "horizontalLayout_2", 0, F},
    {"viewerPresetsDialog", "Save", "QPushButton", "Save", "tab_3", "horizontalLayout_2", 1, F},
    // the bottom row, no button box
    {"viewerPresetsDialog", "Reset", "QPushButton", "Reset", kNone, "horizontalLayout", 0, F},
    {"viewerPresetsDialog", "ResetSlow", "QPushButton", "Slow", kNone, "horizontalLayout", 1, F},
    {"viewerPresetsDialog", "Apply", "QPushButton", "Apply", kNone, "horizontalLayout", 2, F},
    {"viewerPresetsDialog", "Ok", "QPushButton", "OK", kNone, "horizontalLayout", 3, F},
    {"viewerPresetsDialog", "Cancel", "QPushButton", "Cancel", kNone, "horizontalLayout", 4, F},
};

// Picks the text a user sees, by kind of widget. QPushButton and QCheckBox both land in the
// QAbstractButton case, while QListWidget, QTabWidget and QDialogButtonBox match no cast and fall
// through to the end.
QString textOf(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return group->title();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    // A null QString compares equal to an empty one, so rows with "" match it.
    return QString();
}

// Where `w` sits in `layout`: the form row and role, or the box index.
bool sitsAt(QLayout* layout, QWidget* w, int row, QFormLayout::ItemRole role)
{
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        int r = -1;
        // Left unset when the widget is not in the layout. The row is then -1, which equals no
        // table row, and the && below stops before the role is read.
        QFormLayout::ItemRole at;
        form->getWidgetPosition(w, &r, &at);
        return r == row && at == role;
    }
    // indexOf() gives -1 for a widget the layout does not hold directly, so a widget in the wrong
    // layout fails instead of passing for row 0.
    return layout->indexOf(w) == row;
}

struct DialogFrame {
    const char* name;
    const char* title;
    QSize size;
    const char* pages;  // tab page names and titles, "name:title|…", or "" without tabs
};
// Drives both the frame checks and the pictures, so a dialog added here needs its counterpart in
// FourDialogs, under the same object name.
const DialogFrame dialogFrames[] = {
    {"arrangeDialog", "Arrange", {400, 300}, ""},
    {"bedParametersDialog", "Bed Parameters", {374, 463}, "tab:Bed|tab_2:Model"},
    {"meshProperties", "Mesh Properties", {443, 430}, "tab:Selected Mesh|tab_2:Distinct Meshes"},
    {"viewerPresetsDialog", "Viewer Presets", {444, 266}, "tab:General|tab_2:Mouse Sensitivity|tab_3:Profiles"},
};

// Writes the tabs out in the notation of DialogFrame::pages, in tab order. The bed dialog's pages
// tab and tab_2, titled Bed and Model, give "tab:Bed|tab_2:Model", so a renamed page, a changed
// title or a swapped order shows in one comparison. Without tabs the result is empty.
QString pagesOf(QDialog* dialog)
{
    auto* tabs = dialog->findChild<QTabWidget*>("tabWidget");
    if (tabs == nullptr)
        return QString();
    QStringList pages;
    for (int i = 0; i < tabs->count(); ++i)
        pages << tabs->widget(i)->objectName() + ":" + tabs->tabText(i);
    return pages.join('|');
}

}  // namespace

// Goes from coarse to fine: the frame of each dialog, then the widget rows, and last the facts the
// tables cannot hold, such as combo entries, button sets and the window icon. The dialogs stay
// hidden throughout, so sizes and texts are those left by construction, before a window manager
// has had a say.
TEST(ToolDialogForms, EveryWidgetWhereItsFormPutsIt)
{
    // Declared before the dialogs, so it is destroyed after them.
    GuiTestEnv env("tool-dialog-forms");
    FourDialogs dialogs;
    for (const DialogFrame& frame : dialogFrames) {
        SCOPED_TRACE(frame.name);
        QDialog* dialog = dialogs.byName(frame.name);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), frame.title);
        EXPECT_EQ(dialog->size(), frame.size);
        EXPECT_EQ(pagesOf(dialog), frame.pages);
        // Skipped for the dialog without tabs. Elsewhere the first page must be in front,
        // whichever page was last open when the form was saved.
        if (auto* tabs = dialog->findChild<QTabWidget*>("tabWidget"))
            EXPECT_EQ(tabs->currentIndex(), 0);
    }
    for (const FormWidget& row : formWidgets) {
        SCOPED_TRACE(std::string(row.form) + " " + row.name);
        QDialog* dialog = dialogs.byName(row.form);
        ASSERT_NE(dialog, nullptr);
        // findChild() searches at any depth, so being found says nothing about the place; page and
        // layout are checked separately below.
        auto* w = dialog->findChild<QWidget*>(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), row.className);
        EXPECT_EQ(textOf(w), QString::fromUtf8(row.text));
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(row.toolTip));
        if (row.page != nullptr) {
            auto* page = dialog->findChild<QWidget*>(row.page);
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(page->isAncestorOf(w));
        }
        // Layouts are QObjects with names of their own, so the same search finds a nested one.
        auto* layout = dialog->findChild<QLayout*>(row.layout);
        ASSERT_NE(layout, nullptr) << row.layout;
        EXPECT_TRUE(sitsAt(layout, w, row.row, row.role));
        if (row.horizontalPolicy != kNoPolicy) {
            EXPECT_EQ(int(w->sizePolicy().horizontalPolicy()), row.horizontalPolicy);
            EXPECT_EQ(w->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        }
        if (auto* box = qobject_cast<QCheckBox*>(w))
            EXPECT_EQ(int(box->isChecked()), row.checked);
        // The forms put no filter on typing: neither a validator nor an input mask may restrict a
        // listed edit.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(edit->validator(), nullptr);
            EXPECT_TRUE(edit->inputMask().isEmpty());
        }
    }

    // what rows alone do not say
    const QStringList shapes = {"Rectangle", "Circle", "Hexagon"};
    // The count has to be right before the loop indexes the shapes, and it rules out a fourth
    // entry.
    ASSERT_EQ(dialogs.bed.ui.bedShapeType->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dialogs.bed.ui.bedShapeType->itemText(i), shapes[i]);
    EXPECT_EQ(dialogs.arrange.ui->buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(dialogs.bed.ui.buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The row loop has already asserted that this dialog has a buttonBox, so the pointer can be
    // used without another check.
    auto* close = dialogs.mesh.findChild<QDialogButtonBox*>("buttonBox");
    EXPECT_EQ(close->standardButtons(), QDialogButtonBox::Close);
    for (QDialogButtonBox* box : {dialogs.arrange.ui->buttonBox, dialogs.bed.ui.buttonBox, close})
        EXPECT_EQ(box->orientation(), Qt::Horizontal);
    // With MultiSelection a click toggles one item and leaves the others as they are, so several
    // meshes can be picked without a modifier key.
    EXPECT_EQ(dialogs.mesh.findChild<QListWidget*>("listMeshes")->selectionMode(), QAbstractItemView::MultiSelection);
    EXPECT_EQ(dialogs.presets.findChild<QDialogButtonBox*>(), nullptr);
    QFormLayout* profiles = dialogs.presets.ui->formLayout;
    // Rows count from 0: the label "Profile:" is in row 0 with nothing beside it, and the table is
    // in the field column of row 2.
    EXPECT_EQ(profiles->itemAt(0, QFormLayout::FieldRole), nullptr);
    ASSERT_NE(profiles->itemAt(2, QFormLayout::FieldRole), nullptr);
    EXPECT_EQ(profiles->itemAt(2, QFormLayout::FieldRole)->widget(), dialogs.presets.profileTable);

    // the icon loads
    EXPECT_TRUE(QFile::exists(":/icons/model.png"));
    // The two checks tell different failures apart: a resource missing from the program, and an
    // icon the dialog was not given or could not load, which yields a null pixmap.
    EXPECT_FALSE(dialogs.mesh.windowIcon().pixmap(32, 32).isNull());
}

// Takes one picture per page: 1 for arrange, 2 for bed, 2 for mesh properties and 3 for the
// presets, 8 in all. They are not compared with stored pictures; the test asks only that something
// was drawn.
TEST(ToolDialogForms, PicturesOfEveryTabAreNotBlank)
{
    GuiTestEnv env("tool-dialog-pictures");
    FourDialogs dialogs;
    for (const DialogFrame& frame : dialogFrames) {
        QDialog* dialog = dialogs.byName(frame.name);
        dialog->show();
        auto* tabs = dialog->findChild<QTabWidget*>("tabWidget");
        // A dialog without tabs still gets one pass, as tab 0.
        const int count = tabs != nullptr ? tabs->count() : 1;
        for (int tab = 0; tab < count; ++tab) {
            if (tabs != nullptr)
                tabs->setCurrentIndex(tab);
            // For the Model tab this gives "form-bedParametersDialog-1"; form and index together
            // keep the names apart.
            const std::string name = std::string("form-") + frame.name + "-" + std::to_string(tab);
            const QImage image = saveWindowPng(dialog, name);
            EXPECT_FALSE(image.isNull()) << name;
            EXPECT_FALSE(isUniform(image)) << name;
        }
        dialog->hide();
    }
}

// ---------------------------------------------------------------------------------------
// The meta-object tables.

TEST(ToolDialogMeta, SignalsAndSlotsInDeclaredOrder)
{
    // An entry holds the position among the class's own methods, the kind, the return type, the
    // signature and the parameter names. Positions start at 0 in each class, so inherited QDialog
    // methods are not counted, and moc puts signals ahead of slots. Moving a declaration in the
    // header therefore shifts the numbers and has to be followed here. The two
    // importFilesBasicArrange() overloads are separate entries, told apart by their parameter
    // types.
    expectDeclaredMethods(ArrangeDialog::staticMetaObject,
                          {{0, Signal, "void", "modified()", ""},
                           {1, Slot, "void", "onArrange()", ""},
                           {2, Slot, "void", "stripPackingFirstFitDecreasingHeight()", ""},
                           {3, Slot, "void", "importFilesBasicArrange(const std::string&,const std::string&)",
                            "sceneNodeName,manualObjectName"},
                           {4, Slot, "void", "importFilesBasicArrange(Ogre::SceneNode*,Ogre::ManualObject*)",
                            "sceneNode,manualObject"},
                           {5, Slot, "void", "checkValues()", ""}});
    // Two signals take 0 and 1, so the slots run from 2 to 21. setModelFilename() appears as 9
    // without an argument and as 10 with one. Entry 21 does take a parameter, but an unnamed one,
    // so its last column is empty just as for a method without parameters.
    expectDeclaredMethods(
        BedParametersDialog::staticMetaObject,
        {{0, Signal, "void", "filenameChanged(QString)", "filename"},
         {1, Signal, "void", "materialChanged(QString)", "material"},
         {2, Slot, "void", "onBedParameters()", ""},
         {3, Slot, "void", "updateProperties(double,double,double,double,double,int)",
          "volumeX,volumeY,volumeZ,gridX,gridY,bedShapeType"},
         {4, Slot, "void", "QuickSlice_Profile_Load(QSqlDatabase*,qulonglong)", "myDB,pk_quickslicerprofile"},
         {5, Slot, "void", "Slice_Profile_Load(QSqlDatabase*,qulonglong)", "myDB,pk_detailedslicerprofile"},
         {6, Slot, "ClipperLib::Paths", "getBedPolygons()", ""},
         {7, Slot, "void", "checkValues()", ""},
         {8, Slot, "void",
          "updateModelProperties(bool,const QString&,const QString&,const QString&,const QString&,const QString&)",
          "enabledModel,filename,materialName,positionX,positionY,positionZ"},
         {9, Slot, "void", "setModelFilename()", ""},
         {10, Slot, "void", "setModelFilename(const QString&)", "filename"},
         {11, Slot, "void", "setMaterial()", ""},
         {12, Slot, "void", "showModel()", ""},
         {13, Slot, "void", "hideModel()", ""},
         {14, Slot, "void", "onSetModelPosition()", ""},
         {15, Slot, "void", "setModelPosition(const Ogre::Vector3&)", "newPosition"},
         {16, Slot, "void", "setModelScale(const Ogre::Vector3&)", "scale"},
         {17, Slot, "bool", "modelVisible()", ""},
         {18, Slot, "void", "removeModel()", ""},
         {19, Slot, "void", "materialDialogOnOK()", ""},
         {20, Slot, "void", "materialDialogOnCancel()", ""},
         {21, Slot, "void", "materialDialogItemClicked(QListWidgetItem*)", ""}});
    expectDeclaredMethods(MeshPropertiesDialog::staticMetaObject,
                          {{0, Signal, "void", "modified()", ""},
                           {1, Slot, "void", "setModified(bool)", "value"},
                           {2, Slot, "void", "setModified()", ""},
                           {3, Slot, "void", "checkAll()", ""},
                           {4, Slot, "void", "updateGUI()", ""},
                           {5, Slot, "void", "updateSelectedMeshes(QListWidgetItem*)", "item"},
                           {6, Slot, "void", "clearAll()", ""},
                           {7, Slot, "void", "clearSelection()", ""},
                           {8, Slot, "void", "meshPropertiesContextMenu(const QPoint&)", "pos"},
                           {9, Slot, "void", "clearSelectedMeshes(QListWidgetItem*)", "item"},
                           {10, Slot, "void", "onChangeMaterial(QListWidgetItem*)", "materialItem"},
                           {11, Slot, "void", "exportCurrentSelectionSTL()", ""},
                           {12, Slot, "void", "exportCurrentSelectionOBJ()", ""},
                           {13, Slot, "void", "exportCurrentSelectionOBJAll()", ""}});
    // This dialog declares no signal, so its slots begin at 0. The signatures also pin that
    // propagateToModel() takes the presets by reference and propagateFromModel() by value.
    expectDeclaredMethods(OgreViewerPresetsDialog::staticMetaObject,
                          {{0, Slot, "void", "onShow()", ""},
                           {1, Slot, "void", "onReset()", ""},
                           {2, Slot, "void", "onResetSlow()", ""},
                           {3, Slot, "void", "onApply()", ""},
                           {4, Slot, "void", "onOK()", ""},
                           {5, Slot, "void", "onCancel()", ""},
                           {6, Slot, "void", "onLoad()", ""},
                           {7, Slot, "void", "onSave()", ""},
                           {8, Slot, "void", "propagateToModel(OgreViewerPresets&)", "model"},
                           {9, Slot, "void", "propagateFromModel(OgreViewerPresets)", "model"},
                           {10, Slot, "bool", "checkValues()", ""}});
    expectDeclaredMethods(PresetsProfileTable::staticMetaObject,
                          {{0, Slot, "void", "Load()", ""},
                           {1, Slot, "void", "Save()", ""},
                           {2, Slot, "void", "Delete()", ""},
                           {3, Slot, "void", "ShowContextMenu(const QPoint&)", "pos"},
                           {4, Slot, "qulonglong", "getCurrentPk()", ""}});
}

// qt_metacast() answers a type name with a pointer to that part of the object, or with null. The
// bed dialog has the reader as a further base, which does not start at the dialog's own address,
// so that pointer must come back adjusted. The second half calls two slots by name and collects
// their results.
TEST(ToolDialogMeta, TypeTestsAnswerTheirOwnNamesAndTheReaderPart)
{
    GuiTestEnv env("tool-dialog-metacast");
    FourDialogs d;
    struct Cast {
        QObject* object;
        const char* name;
        // A void pointer remembers no type, so a row has to convert to the wanted base before the
        // address is stored here; that is what the static_casts are for.
        void* expected;
    };
    // This upcast moves the address to the StlReader part; storing &d.bed itself as void* would
    // give the wrong expected value.
    StlReader<BedParametersDialog>* reader = &d.bed;
    // The rows cover an object's own name, an inherited one, the reader part and two wrong names
    // that must give null: a dialog asked for another dialog's class, and a dialog without a
    // reader asked for the reader.
    const Cast casts[] = {
        {&d.arrange, "ArrangeDialog", &d.arrange},
        {&d.arrange, "QDialog", static_cast<QDialog*>(&d.arrange)},
        {&d.bed, "BedParametersDialog", &d.bed},
        {&d.bed, "StlReader<BedParametersDialog>", reader},
        {&d.bed, "QDialog", static_cast<QDialog*>(&d.bed)},
        {&d.mesh, "MeshPropertiesDialog", &d.mesh},
        {&d.presets, "OgreViewerPresetsDialog", &d.presets},
        {d.presets.profileTable, "PresetsProfileTable", d.presets.profileTable},
        {d.presets.profileTable, "QTableView", static_cast<QTableView*>(d.presets.profileTable)},
        {&d.bed, "ArrangeDialog", nullptr},
        {&d.mesh, "StlReader<BedParametersDialog>", nullptr},
    };
    for (const Cast& c : casts)
        EXPECT_EQ(c.object->qt_metacast(c.name), c.expected) << c.object->metaObject()->className() << " " << c.name;
    // the reader part is not the dialog's first byte: the cast really moved
    EXPECT_NE(static_cast<void*>(reader), static_cast<void*>(&d.bed));

    // slots with a result hand it through the meta-object system
    d.bed.ui.maxX->setText("200");
    // The combo starts on the rectangle, and the corner checked below lies at half of each size:
    // 200 by 150 mm gives 100 by 75 mm, which at 1000 units per mm is (100000, 75000).
    d.bed.ui.maxY->setText("150");
    ClipperLib::Paths outline;
    // invokeMethod() returns false when it finds no slot fitting the name and return type, so the
    // ASSERT stops before an untouched outline is read.
    ASSERT_TRUE(QMetaObject::invokeMethod(&d.bed, "getBedPolygons", Q_RETURN_ARG(ClipperLib::Paths, outline)));
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(outline[0].size(), 5u);
    EXPECT_EQ(outline[0][2], ClipperLib::IntPoint(100000, 75000));
    // Starts as the opposite of the expected answer, so a false must have come from the slot.
    bool visible = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(&d.bed, "modelVisible", Q_RETURN_ARG(bool, visible)));
    EXPECT_FALSE(visible);
}

// ---------------------------------------------------------------------------------------
// What the dialogs report.

namespace {

class ToolDialogSignalsTest : public CubeWindowTest {
protected:
    ToolDialogSignalsTest() : CubeWindowTest("tool-dialog-signals") {}
};

// Gives nullptr for a dialog without a "buttonBox" and, as QDialogButtonBox::button() does, for a
// standard button the box lacks. Callers click the result at once, so they name a button their
// dialog has.
QAbstractButton* boxButton(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog->findChild<QDialogButtonBox*>("buttonBox");
    return box != nullptr ? box->button(which) : nullptr;
}

}  // namespace

// Covers three ways out of the dialog: Cancel, OK answered with No, and OK answered with Yes. All
// three close it, and Yes alone emits modified().
TEST_F(ToolDialogSignalsTest, ArrangeOkAsksAndOnlyYesTellsModified)
{
    ArrangeDialog* d = viewer->arrangeDialog;
    QSignalSpy modified(d, &ArrangeDialog::modified);
    d->show();
    boxButton(d, QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(modified.count(), 0);

    struct Case {
        QMessageBox::StandardButton answer;
        // A running total, since the spy is not cleared between the cases: 0 after No, then 1
        // after Yes. That makes their order matter; with Yes first, the later No would have to
        // expect 1 as well.
        int modifiedAfter;
    };
    for (const Case& c : {Case{QMessageBox::No, 0}, Case{QMessageBox::Yes, 1}}) {
        SCOPED_TRACE(c.answer == QMessageBox::Yes ? "Yes" : "No");
        d->show();
        {
            // Has to exist before the click: the question is modal, so click() returns after the
            // box has been answered. The block ends its life, and the next case gets a new one
            // with its own answer.
            ModalAnswerer answerer({c.answer});
            boxButton(d, QDialogButtonBox::Ok)->click();
            ASSERT_EQ(answerer.boxes.size(), 1u);
            EXPECT_EQ(answerer.boxes[0].title, "Arrange");
            EXPECT_EQ(answerer.boxes[0].text, "Are you sure you want to arrange all elements ?");
            EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Question);
        }
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(modified.count(), c.modifiedAfter);
    }
}

// Follows one material through the picker: Template/Grey10 on opening, Ogre/Tusks after a pick and
// OK, Template/Grey10 again on Cancel. takeFirst() empties the spy at each stage, so a count of 1
// belongs to that stage alone.
TEST_F(ToolDialogSignalsTest, BedPickerCancelTellsTheRestoredMaterial)
{
    BedParametersDialog* bed = viewer->bedParametersDialog;
    QListWidget* list = bed->materialDialog->materialListWidget;
    ASSERT_FALSE(list->findItems("Ogre/Tusks", Qt::MatchExactly).isEmpty());
    ASSERT_FALSE(list->findItems("Template/Grey10", Qt::MatchExactly).isEmpty());
    // Set before the picker opens, since the material at that moment is the one Cancel goes back
    // to.
    bed->ui.material->setText("Template/Grey10");
    QSignalSpy changed(bed, &BedParametersDialog::materialChanged);
    bed->setMaterial();  // opening confirms the field's material at once
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toString(), "Template/Grey10");

    // another pick, then OK: the field and the signal carry it
    QListWidgetItem* tusks = list->findItems("Ogre/Tusks", Qt::MatchExactly).at(0);
    list->setCurrentItem(tusks);
    // setCurrentItem() does not emit itemClicked(), which Qt sends for mouse clicks, so the test
    // emits it. The count of 1 after OK spans this click as well: pick and confirmation together
    // tell once.
    emit list->itemClicked(tusks);
    auto* pickerBox = bed->materialDialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(pickerBox, nullptr);
    pickerBox->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toString(), "Ogre/Tusks");
    EXPECT_EQ(bed->ui.material->text(), "Ogre/Tusks");

    // Cancel of the picker: back to the material of its opening, and still told
    pickerBox->button(QDialogButtonBox::Cancel)->click();
    // The picker was not opened again in between, so the value restored is the Grey10 of the
    // opening, although OK had already confirmed Tusks.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toString(), "Template/Grey10");
    EXPECT_EQ(bed->ui.material->text(), "Template/Grey10");
    bed->materialDialog->hide();
}

// Runs the file dialog twice, first cancelled and then accepted with the cube. The probe notes
// whether the model node exists at the moment of the signal, which the spy alone cannot tell.
TEST_F(ToolDialogSignalsTest, BedFileDialogTellsAChosenFileOnceAfterLoading)
{
    BedParametersDialog* bed = viewer->bedParametersDialog;
    QSignalSpy told(bed, &BedParametersDialog::filenameChanged);
    std::vector<bool> loadedWhenTold;
    // Sender and receiver share a thread, so the lambda runs inside the emit. It captures locals
    // by reference while the bed dialog belongs to the fixture's viewer, so the connection is cut
    // before those locals go out of scope.
    const QMetaObject::Connection probe = QObject::connect(bed, &BedParametersDialog::filenameChanged, bed, [&](const QString&) {
        loadedWhenTold.push_back(bed->modelNode != nullptr);
    });
    QString caption;
    bool nativeOff = false;
    // The handler reads it through a reference, so a new value here changes how the next file
    // dialog is answered.
    QString chosen;  // empty: cancel the file dialog
    ModalAnswerer answerer;
    answerer.otherModal = [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr)
            return false;
        caption = dialog->windowTitle();
        nativeOff = dialog->testOption(QFileDialog::DontUseNativeDialog);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"STL (*.stl)"});
        if (chosen.isEmpty()) {
            QMetaObject::invokeMethod(dialog, "reject");
            return true;
        }
        // The directory comes first: the bare name "cube.stl" is then taken relative to env.work,
        // and the path told must equal the fixture's full one.
        dialog->setDirectory(QString::fromStdString(env.work));
        // "fileNameEdit" is a child of Qt's own widget dialog; a native dialog has no such edit,
        // so this step depends on DontUseNativeDialog.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(chosen);
        // accept() is protected in QFileDialog, but the meta-object system reaches the slot by
        // name.
        QMetaObject::invokeMethod(dialog, "accept");
        return true;
    };

    bed->setModelFilename();
    EXPECT_EQ(caption, "Open files");
    EXPECT_TRUE(nativeOff);
    EXPECT_EQ(told.count(), 0);
    EXPECT_EQ(bed->modelNode, nullptr);

    chosen = "cube.stl";
    bed->setModelFilename();
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).toString(), QString::fromStdString(cube));
    EXPECT_EQ(loadedWhenTold, std::vector<bool>{true});
    EXPECT_EQ(bed->ui.filename->text(), QString::fromStdString(cube));
    EXPECT_TRUE(answerer.boxes.empty());
    QObject::disconnect(probe);
    bed->removeModel();
}

// Needs no main window: the dialog is built alone, so checkAll(), updateGUI() and clearAll() are
// also run here without a viewer.
TEST(ToolDialogSignals, MeshPropertiesTellsModifiedOnlyForTrue)
{
    GuiTestEnv env("tool-dialog-mesh-modified");
    MeshPropertiesDialog d;
    QSignalSpy modified(&d, &MeshPropertiesDialog::modified);
    struct Call {
        const char* what;
        void (*call)(MeshPropertiesDialog&);
        int emitted;
    };
    // The calls run in order on one dialog, so each meets what the earlier ones left.
    // setModified() without an argument counts as true, and the true that follows it emits again
    // rather than being dropped as no change.
    const Call calls[] = {
        {"setModified(false)", [](MeshPropertiesDialog& m) { m.setModified(false); }, 0},
        {"setModified()", [](MeshPropertiesDialog& m) { m.setModified(); }, 1},
        {"setModified(true)", [](MeshPropertiesDialog& m) { m.setModified(true); }, 1},
        {"checkAll() without a viewer", [](MeshPropertiesDialog& m) { m.checkAll(); }, 0},
        {"updateGUI() without a viewer", [](MeshPropertiesDialog& m) { m.updateGUI(); }, 0},
        {"clearAll()", [](MeshPropertiesDialog& m) { m.clearAll(); }, 0},
    };
    for (const Call& c : calls) {
        // Cleared before each call, so emitted is a count for that call and not a total as in the
        // arrange test.
        modified.clear();
        c.call(d);
        EXPECT_EQ(modified.count(), c.emitted) << c.what;
    }
}
