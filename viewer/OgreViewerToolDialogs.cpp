// The plate viewer's tool dialogs: creation, the slots that show them, the two support
// modes, the modified callbacks of the transform forms, and the context menu of the 3D
// view and the mesh tree.
#include "viewer/OgreViewer.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include <Ogre.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QUndoStack>

#include "app/PreferencesDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/WipeTowersDialog.h"
#include "ui_combinedTRS.h"
#include "ui_mirrorDialog.h"
#include "ui_rotateDialog.h"
#include "ui_scaleDialog.h"
#include "ui_translateDialog.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreCommon.h"
#include "viewer/QOgreWidget.h"
#include "geometry/MeshModel.h"
#include "adaptive/AdaptiveSliceDialog.h"
#include "viewer/tools/Gizmo.h"
#include "viewer/tools/MeshPropertiesDialog.h"
#include "viewer/tools/OgreViewerPresetsDialog.h"
#include "dialogs/SupportDialog.h"
#include "ui_supportsDialog.h"
#include "app/WindowRaise.h"

namespace {

// One override cursor for the support modes: changed in place once set, so switching modes
// never stacks cursors.
void setModeCursor(Qt::CursorShape shape)
{
    // Qt keeps override cursors on a stack: setOverrideCursor adds one, while changeOverrideCursor
    // replaces the top one. Leaving a mode comes here too, with the arrow shape, so the override
    // itself stays in place.
    if (QApplication::overrideCursor() != nullptr)
        QApplication::changeOverrideCursor(QCursor(shape));
    else
        QApplication::setOverrideCursor(QCursor(shape));
}

// Every material the engine knows, one list entry each.
void fillMaterialList(QListWidget* list)
{
    // Emptied first, so that a second fill cannot list a material twice.
    list->clear();
    // The manager exists only once the engine has been started, and getSingleton may not be called
    // before that. A view made earlier simply gets an empty list.
    if (!Ogre::MaterialManager::getSingletonPtr())
        return;
    auto it = Ogre::MaterialManager::getSingleton().getResourceIterator();
    while (it.hasMoreElements()) {
        Ogre::ResourcePtr material = it.getNext();
        list->addItem(QString::fromStdString(material->getName()));
    }
}

// Buttons and line edits of a transform form whose edits mark the plate as changed.
const char* const translateEdits[] = {"pushButtonXUp", "pushButtonXDown", "pushButtonYUp", "pushButtonYDown",
                                      "pushButtonZUp", "pushButtonZDown", "lineEditX",     "lineEditY",
                                      "lineEditZ"};
// These names must equal the object names in the designer form. connectEdits passes over a name it
// cannot find without a word, so a renamed widget would stop marking the plate as changed.
const char* const scaleEdits[] = {"pushButtonReset",     "pushButtonScaleUp",    "pushButtonScaleDown",
                                  "pushButtonScaleXUp",  "pushButtonScaleXDown", "pushButtonScaleYUp",
                                  "pushButtonScaleYDown", "pushButtonScaleZUp",  "pushButtonScaleZDown",
                                  "lineEditScale",       "lineEditScaleX",       "lineEditScaleY",
                                  "lineEditScaleZ",      "lineEditWidth",        "lineEditLength",
                                  "lineEditHeight"};
const char* const mirrorEdits[] = {"pushButtonMirror", "pushButtonMirrorX", "pushButtonMirrorY",
                                   "pushButtonMirrorZ", "pushButtonReset"};
// Serves both the combined dialog and the dock, whose widgets share these names. The endings T, R,
// S and M keep apart widgets that occur on more than one page, such as the reset buttons.
const char* const combinedEdits[] = {
    "pushButtonXUpT",       "pushButtonXDownT",   "pushButtonYUpT",       "pushButtonYDownT",
    "pushButtonZUpT",       "pushButtonZDownT",   "pushButtonResetT",     "pushButtonXUpR",
    "pushButtonXDownR",     "pushButtonYUpR",     "pushButtonYDownR",     "pushButtonZUpR",
    "pushButtonZDownR",     "pushButtonResetR",   "pushButtonSetR",       "pushButtonScaleUp",
    "pushButtonScaleDown",  "pushButtonScaleXUp", "pushButtonScaleXDown", "pushButtonScaleYUp",
    "pushButtonScaleYDown", "pushButtonScaleZUp", "pushButtonScaleZDown", "pushButtonResetS",
    "pushButtonMirror",     "pushButtonMirrorX",  "pushButtonMirrorY",    "pushButtonMirrorZ",
    "pushButtonResetM",     "lineEditXT",         "lineEditYT",           "lineEditZT",
    "lineEditXR",           "lineEditYR",         "lineEditZR",           "lineEditScale",
    "lineEditScaleX",       "lineEditScaleY",     "lineEditScaleZ",       "lineEditWidth",
    "lineEditLength",       "lineEditHeight"};

// The array is taken by reference so that its length is deduced, which leaves no separate count to
// keep in step with the tables.
template <size_t N>
void connectEdits(OgreViewer* viewer, QWidget* form, const char* const (&names)[N])
{
    for (const char* name : names) {
        // Looks for a button first and for a line edit only if there is none. textEdited fires
        // when the user types but not on setText, so refreshing the fields from the scene does not
        // mark the plate as changed.
        if (auto* button = form->findChild<QPushButton*>(QLatin1String(name)))
            QObject::connect(button, &QPushButton::released, viewer, qOverload<>(&OgreViewer::setModified));
        else if (auto* edit = form->findChild<QLineEdit*>(QLatin1String(name)))
            QObject::connect(edit, &QLineEdit::textEdited, viewer, qOverload<>(&OgreViewer::setModified));
    }
}

// A dialog of the viewer with its designer form, both owned by the viewer.
template <class Form>
void makeFormDialog(OgreViewer* viewer, QDialog*& dialog, Form*& form)
{
    // The dialog is a child of the viewer, but the form is a plain object that only points at the
    // dialog's widgets. Qt does not free the form, so deleteToolDialogs has to delete it.
    dialog = new QDialog(viewer);
    form = new Form;
    form->setupUi(dialog);
}

// Runs a viewer slot by its name, for the align entries whose slots come with their tool;
// a slot that is not there does nothing.
std::function<void()> slotByName(OgreViewer* viewer, const char* name)
{
    // Only the pointer to the name is captured, so it must outlive the function object; the
    // callers pass string literals. The slot has to be known to Qt's meta-object system under
    // exactly this name, and a typing error shows only at run time.
    return [viewer, name] { QMetaObject::invokeMethod(viewer, name, Qt::DirectConnection); };
}

}  // namespace

// --- creation ---------------------------------------------------------------------------

namespace {

using ViewerSlot = void (OgreViewer::*)();

// One row of the wiring tables: the widget of each view that drives `slot` (null: the view
// has none). Buttons drive it with released(), line edits with editingFinished(). The Done
// buttons of the single dialogs are connected by their dialogs.
struct Wire {
    const char* single;
    const char* combined;
    const char* dock;
    // The type takes no arguments, so for an overloaded name such as onXUpTranslate the table
    // picks the version that uses the default step and the presets field.
    ViewerSlot slot;
};

// Buttons share one row and slot across the views, because the step does not depend on where it
// was pressed. Line edits have a row per view, since each slot reads its own view's field.
const Wire translateWires[] = {
    {"pushButtonXUp", "pushButtonXUpT", "pushButtonXUpT", &OgreViewer::onXUpTranslate},
    {"pushButtonXDown", "pushButtonXDownT", "pushButtonXDownT", &OgreViewer::onXDownTranslate},
    {"pushButtonYUp", "pushButtonYUpT", "pushButtonYUpT", &OgreViewer::onYUpTranslate},
    {"pushButtonYDown", "pushButtonYDownT", "pushButtonYDownT", &OgreViewer::onYDownTranslate},
    {"pushButtonZUp", "pushButtonZUpT", "pushButtonZUpT", &OgreViewer::onZUpTranslate},
    {"pushButtonZDown", "pushButtonZDownT", "pushButtonZDownT", &OgreViewer::onZDownTranslate},
    {"pushButtonReset", "pushButtonResetT", "pushButtonResetT", &OgreViewer::onResetTranslate},
    {"lineEditX", nullptr, nullptr, &OgreViewer::onXLineEditTranslate},
    {"lineEditY", nullptr, nullptr, &OgreViewer::onYLineEditTranslate},
    {"lineEditZ", nullptr, nullptr, &OgreViewer::onZLineEditTranslate},
    {nullptr, "lineEditXT", nullptr, &OgreViewer::onXLineEditTranslateTRS},
    {nullptr, "lineEditYT", nullptr, &OgreViewer::onYLineEditTranslateTRS},
    {nullptr, "lineEditZT", nullptr, &OgreViewer::onZLineEditTranslateTRS},
    {nullptr, nullptr, "lineEditXT", &OgreViewer::onXLineEditTranslateDock},
    {nullptr, nullptr, "lineEditYT", &OgreViewer::onYLineEditTranslateDock},
    {nullptr, nullptr, "lineEditZT", &OgreViewer::onZLineEditTranslateDock},
};

// The angle fields have no rows here: the three angles form one orientation, so they are applied
// together by the Set button and not one by one as each is finished.
const Wire rotateWires[] = {
    {"pushButtonXUp", "pushButtonXUpR", "pushButtonXUpR", &OgreViewer::onXUpRotate},
    {"pushButtonXDown", "pushButtonXDownR", "pushButtonXDownR", &OgreViewer::onXDownRotate},
    {"pushButtonYUp", "pushButtonYUpR", "pushButtonYUpR", &OgreViewer::onYUpRotate},
    {"pushButtonYDown", "pushButtonYDownR", "pushButtonYDownR", &OgreViewer::onYDownRotate},
    {"pushButtonZUp", "pushButtonZUpR", "pushButtonZUpR", &OgreViewer::onZUpRotate},
    {"pushButtonZDown", "pushButtonZDownR", "pushButtonZDownR", &OgreViewer::onZDownRotate},
    {"pushButtonReset", "pushButtonResetR", "pushButtonResetR", &OgreViewer::onResetRotate},
    {"pushButtonSet", nullptr, nullptr, &OgreViewer::onLineEditRotate},
    {nullptr, "pushButtonSetR", nullptr, &OgreViewer::onLineEditRotateTRS},
    {nullptr, nullptr, "pushButtonSetR", &OgreViewer::onLineEditRotateDock},
};

// The overall factor and the three axis factors of a view share a slot, which reads the fields
// that the check box makes valid. Sizes have a slot per field, because in uniform mode it matters
// which one was edited.
const Wire scaleWires[] = {
    {"pushButtonScaleUp", "pushButtonScaleUp", "pushButtonScaleUp", &OgreViewer::onScaleUp},
    {"pushButtonScaleDown", "pushButtonScaleDown", "pushButtonScaleDown", &OgreViewer::onScaleDown},
    {"pushButtonScaleXUp", "pushButtonScaleXUp", "pushButtonScaleXUp", &OgreViewer::onScaleXUp},
    {"pushButtonScaleYUp", "pushButtonScaleYUp", "pushButtonScaleYUp", &OgreViewer::onScaleYUp},
    {"pushButtonScaleZUp", "pushButtonScaleZUp", "pushButtonScaleZUp", &OgreViewer::onScaleZUp},
    {"pushButtonScaleXDown", "pushButtonScaleXDown", "pushButtonScaleXDown", &OgreViewer::onScaleXDown},
    {"pushButtonScaleYDown", "pushButtonScaleYDown", "pushButtonScaleYDown", &OgreViewer::onScaleYDown},
    {"pushButtonScaleZDown", "pushButtonScaleZDown", "pushButtonScaleZDown", &OgreViewer::onScaleZDown},
    {"pushButtonReset", "pushButtonResetS", "pushButtonResetS", &OgreViewer::onScaleReset},
    {nullptr, nullptr, "pushButtonFitToBed", &OgreViewer::onScaleFitToBed},
    {"lineEditScale", nullptr, nullptr, &OgreViewer::onScaleXYZLineEdit},
    {"lineEditScaleX", nullptr, nullptr, &OgreViewer::onScaleXYZLineEdit},
    {"lineEditScaleY", nullptr, nullptr, &OgreViewer::onScaleXYZLineEdit},
    {"lineEditScaleZ", nullptr, nullptr, &OgreViewer::onScaleXYZLineEdit},
    {"lineEditWidth", nullptr, nullptr, &OgreViewer::onScaleObjectWidthLineEdit},
    {"lineEditLength", nullptr, nullptr, &OgreViewer::onScaleObjectLengthLineEdit},
    {"lineEditHeight", nullptr, nullptr, &OgreViewer::onScaleObjectHeightLineEdit},
    {nullptr, "lineEditScale", nullptr, &OgreViewer::onScaleXYZLineEditTRS},
    {nullptr, "lineEditScaleX", nullptr, &OgreViewer::onScaleXYZLineEditTRS},
    {nullptr, "lineEditScaleY", nullptr, &OgreViewer::onScaleXYZLineEditTRS},
    {nullptr, "lineEditScaleZ", nullptr, &OgreViewer::onScaleXYZLineEditTRS},
    {nullptr, "lineEditWidth", nullptr, &OgreViewer::onScaleObjectWidthLineEditTRS},
    {nullptr, "lineEditLength", nullptr, &OgreViewer::onScaleObjectLengthLineEditTRS},
    {nullptr, "lineEditHeight", nullptr, &OgreViewer::onScaleObjectHeightLineEditTRS},
    {nullptr, nullptr, "lineEditScale", &OgreViewer::onScaleXYZLineEditDock},
    {nullptr, nullptr, "lineEditScaleX", &OgreViewer::onScaleXYZLineEditDock},
    {nullptr, nullptr, "lineEditScaleY", &OgreViewer::onScaleXYZLineEditDock},
    {nullptr, nullptr, "lineEditScaleZ", &OgreViewer::onScaleXYZLineEditDock},
    {nullptr, nullptr, "lineEditWidth", &OgreViewer::onScaleObjectWidthLineEditDock},
    {nullptr, nullptr, "lineEditLength", &OgreViewer::onScaleObjectLengthLineEditDock},
    {nullptr, nullptr, "lineEditHeight", &OgreViewer::onScaleObjectHeightLineEditDock},
};

// Reset goes to the same slot as the reset of the scale page. The finish button is wired by this
// table, so createMirrorDialog makes no connection of its own for it.
const Wire mirrorWires[] = {
    {"pushButtonMirror", "pushButtonMirror", "pushButtonMirror", &OgreViewer::onMirror},
    {"pushButtonMirrorX", "pushButtonMirrorX", "pushButtonMirrorX", &OgreViewer::onMirrorX},
    {"pushButtonMirrorY", "pushButtonMirrorY", "pushButtonMirrorY", &OgreViewer::onMirrorY},
    {"pushButtonMirrorZ", "pushButtonMirrorZ", "pushButtonMirrorZ", &OgreViewer::onMirrorZ},
    {"pushButtonReset", "pushButtonResetM", "pushButtonResetM", &OgreViewer::onScaleReset},
    {"pushButtonFinishMirror", nullptr, nullptr, &OgreViewer::onMirrorFinish},
};

// Chooses the column of a Wire row that connectWires reads.
enum class View { Single, Combined, Dock };

// Walks one table and connects the rows that have a name in the chosen column. Names that the view
// does not contain are ignored, so one table can serve views with different widgets.
template <size_t N>
void connectWires(OgreViewer* viewer, QWidget* view, View which, const Wire (&wires)[N])
{
    for (const Wire& wire : wires) {
        const char* name = which == View::Single ? wire.single : which == View::Combined ? wire.combined : wire.dock;
        if (name == nullptr)
            continue;
        // editingFinished comes when Return is pressed or the field loses focus, so half-typed
        // numbers are not applied to the model. That differs from connectEdits, which reacts to
        // each typed change but only sets the modified mark.
        if (auto* button = view->findChild<QPushButton*>(QLatin1String(name)))
            QObject::connect(button, &QPushButton::released, viewer, wire.slot);
        else if (auto* edit = view->findChild<QLineEdit*>(QLatin1String(name)))
            QObject::connect(edit, &QLineEdit::editingFinished, viewer, wire.slot);
    }
}

// The check box of a scale view enters the shared uniform-scale state.
void connectUniformBox(OgreViewer* viewer, QWidget* view)
{
    // stateChanged carries 0, 1 or 2 for unchecked, partly checked and checked, which is the range
    // that onScaleUniformScale accepts.
    if (auto* box = view->findChild<QCheckBox*>(QStringLiteral("checkBoxNonUniform")))
        QObject::connect(box, &QCheckBox::stateChanged, viewer, &OgreViewer::onScaleUniformScale);
}

// Every view but a single dialog of one tool: the combined dialog's pages and the dock.
void connectAllWires(OgreViewer* viewer, QWidget* view, View which)
{
    connectWires(viewer, view, which, translateWires);
    connectWires(viewer, view, which, rotateWires);
    connectWires(viewer, view, which, scaleWires);
    connectWires(viewer, view, which, mirrorWires);
    connectUniformBox(viewer, view);
    // The material list is optional: a view without it is left alone. It is filled once, here, so
    // materials loaded later do not appear in it by themselves.
    if (auto* list = view->findChild<QListWidget*>(QStringLiteral("materialListWidget"))) {
        fillMaterialList(list);
        QObject::connect(list, &QListWidget::itemClicked, viewer,
                         qOverload<QListWidgetItem*>(&OgreViewer::onChangeMaterial));
    }
}

}  // namespace

// The dialog and its form are made together, and the wiring follows because it searches the dialog
// for widgets that setupUi creates. The rotation and scaling dialogs are built in the same order.
void OgreViewer::createTranslationDialog()
{
    makeFormDialog(this, translationDialog, translateForm);
    connectWires(this, translationDialog, View::Single, translateWires);
    connect(translateForm->pushButtonFinishTranslation, &QPushButton::released, this,
            [this] { onCloseTranslationDialog(); });
}

void OgreViewer::createRotationDialog()
{
    makeFormDialog(this, rotationDialog, rotateForm);
    connectWires(this, rotationDialog, View::Single, rotateWires);
    connect(rotateForm->pushButtonFinishRotation, &QPushButton::released, this, [this] { onCloseRotationDialog(); });
}

void OgreViewer::createScalingDialog()
{
    makeFormDialog(this, scalingDialog, scaleForm);
    connectWires(this, scalingDialog, View::Single, scaleWires);
    // The check box is not part of the wire tables, because its signal carries a state and their
    // slots take no arguments.
    connectUniformBox(this, scalingDialog);
    connect(scaleForm->pushButtonFinishScaling, &QPushButton::released, this, [this] { onScaleFinish(); });
}

void OgreViewer::createMirrorDialog()
{
    makeFormDialog(this, mirrorDialog, mirrorForm);
    connectWires(this, mirrorDialog, View::Single, mirrorWires);
}

// Carries the pages of all four tools, so it gets all four tables with the combined column. It has
// no finish button to connect here.
void OgreViewer::createTRSDialog()
{
    makeFormDialog(this, trsDialog, trsForm);
    connectAllWires(this, trsDialog, View::Combined);
}

// The dock's widgets already exist in the main window's form, so nothing is created and only the
// wiring is done. The mesh tree's selection and context menu signals are connected here as well.
void OgreViewer::createTRSDock()
{
    connectAllWires(this, ui->dockWidgetTRS, View::Dock);
    // Without this policy the tree would not emit customContextMenuRequested, and the connection
    // below would stay silent.
    ui->treeWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->treeWidget, &QWidget::customContextMenuRequested, this, &OgreViewer::meshContextMenu);
    connect(ui->treeWidget, &QTreeWidget::itemSelectionChanged, this, &OgreViewer::meshChangeSelectedItems);
}

void OgreViewer::createAdaptiveSliceDialog()
{
    // Nothing is built yet: the first function makes the dialog and the second fills it in, both
    // when it is first asked for. They use the viewer's members as they are at that time, not as
    // they are now.
    adaptiveSliceDialog.setFactory([this] { return new AdaptiveSliceDialog(this); },
                                   [this](AdaptiveSliceDialog* dialog) {
                                       // The viewer and the database are handed over before
                                       // createSliceDialog, so that it can use them while it
                                       // builds the dialog.
                                       dialog->viewer = this;
                                       dialog->database = database;
                                       dialog->createSliceDialog();
                                       // Without a preferences dialog the range material is not
                                       // set from here. The same holds when the combo box cannot
                                       // be found under its name.
                                       if (preferencesDialog == nullptr)
                                           return;
                                       if (auto* box = preferencesDialog->findChild<QComboBox*>(
                                               QStringLiteral("viewerAdaptativeRangeMaterial")))
                                           dialog->setRangeMaterial(box->currentText().toStdString());
                                   });
}

void OgreViewer::createSupportsDialog()
{
    // Unlike the transform dialogs, this one is its own class, so the viewer hands it the picker
    // and the two pillar materials before any signal is connected.
    supportsDialog = new SupportDialog(this);
    supportsDialog->setViewer(this);
    supportsDialog->setPicker(supportPaintRayCaster);
    supportsDialog->supportMaterials[SupportDialog::ModelPillar] = supportPillarMaterial;
    supportsDialog->supportMaterials[SupportDialog::BedPillar] = supportPlaterPillarMaterial;
    // OK and Cancel lead to the same slot, so a support mode ends however the dialog is finished.
    connect(supportsDialog, &QDialog::accepted, this, &OgreViewer::onCloseSupportsDialog);
    connect(supportsDialog, &QDialog::rejected, this, &OgreViewer::onCloseSupportsDialog);
    connect(supportsDialog->ui->manualSupports, &QPushButton::released, this, &OgreViewer::manualSupportsDialog);
    connect(supportsDialog->ui->paintSupports, &QPushButton::released, this, &OgreViewer::paintSupportsDialog);
    connect(supportsDialog->ui->clearPaintedSupports, &QPushButton::released, this,
            &OgreViewer::clearPaintedSupportsDialog);
    connect(supportsDialog, &SupportDialog::modified, this, qOverload<>(&OgreViewer::setModified));
}

void OgreViewer::createWipeTowersDialog()
{
    wipeTowersDialog = new WipeTowersDialog(this);
    wipeTowersDialog->setViewer(this);
    // Connected by text, so the names are checked only at run time: renaming the signal or the
    // slot still compiles but breaks the link.
    connect(wipeTowersDialog, SIGNAL(modified()), this, SLOT(setModified()));
}

void OgreViewer::createMeshPropertiesDialog()
{
    meshPropertiesDialog = new MeshPropertiesDialog(this);
    meshPropertiesDialog->setViewer(this);
    connect(meshPropertiesDialog, &MeshPropertiesDialog::modified, this, qOverload<>(&OgreViewer::setModified));
}

void OgreViewer::createPresetsDialog()
{
    // With no database the dialog gets a default QSqlDatabase, which is not valid, instead of a
    // null pointer being followed.
    presetsDialog = new OgreViewerPresetsDialog(database != nullptr ? *database : QSqlDatabase(), this);
    presetsDialog->viewer = this;
}

// Deletes the tool dialogs and their forms and sets each pointer to null. The show and update
// methods of these dialogs test for null, so a late call returns early and does not reach a
// deleted widget. Deleting a null pointer does nothing, so this may run even if some dialogs were
// never made.
void OgreViewer::deleteToolDialogs()
{
    delete translationDialog;
    delete rotationDialog;
    delete scalingDialog;
    delete mirrorDialog;
    delete trsDialog;
    translationDialog = rotationDialog = scalingDialog = mirrorDialog = trsDialog = nullptr;
    // The forms only hold pointers to widgets that went with their dialogs. Deleting a form frees
    // the struct alone, so nothing is freed twice.
    delete translateForm;
    delete rotateForm;
    delete scaleForm;
    delete mirrorForm;
    delete trsForm;
    translateForm = nullptr;
    rotateForm = nullptr;
    scaleForm = nullptr;
    mirrorForm = nullptr;
    trsForm = nullptr;
    delete supportsDialog;
    supportsDialog = nullptr;
    delete wipeTowersDialog;  // its records; the towers' objects are the scene's
    wipeTowersDialog = nullptr;
}

// --- show slots -------------------------------------------------------------------------

// The slicer dialogs are made here on their first opening.
void OgreViewer::showQuickSliceDialog2()
{
    // `get` makes the dialog through its factory if there is none yet; the result is still tested,
    // since it may be null.
    if (QuickSliceDialog* dialog = quickSliceDialog.get())
        dialog->showQuickSliceDialog(false);
}

void OgreViewer::showSliceDialog()
{
    if (SliceDialog* dialog = sliceDialog.get())
        dialog->showSliceDialog();
}

void OgreViewer::showAdaptiveSliceDialog()
{
    if (AdaptiveSliceDialog* dialog = adaptiveSliceDialog.get())
        dialog->showSliceDialog();
}

void OgreViewer::showPresetsDialog()
{
    if (presetsDialog == nullptr)
        return;
    // onShow runs before the window is raised, so whatever it prepares is in place when the dialog
    // appears.
    presetsDialog->onShow();
    showRaiseActivate(presetsDialog);
}

void OgreViewer::showWipeTowersDialog()
{
    if (wipeTowersDialog != nullptr)
        showRaiseActivate(wipeTowersDialog);
}

void OgreViewer::showMeshPropertiesDialog()
{
    if (meshPropertiesDialog != nullptr)
        showRaiseActivate(meshPropertiesDialog);
}

// A dialog not made yet is made, to show what it shows without a result.
void OgreViewer::ShowQuickSliceStatistics()
{
    if (QuickSliceDialog* dialog = quickSliceDialog.get())
        dialog->ShowStatistics();
}

// The statistics and status report methods share one pattern: fetch the slicer dialog, then let it
// show its own data. Opening a report can therefore be what creates the dialog.
void OgreViewer::ShowSliceStatistics()
{
    if (SliceDialog* dialog = sliceDialog.get())
        dialog->ShowStatistics();
}

void OgreViewer::ShowQuickSliceStatusReports()
{
    if (QuickSliceDialog* dialog = quickSliceDialog.get())
        dialog->ShowStatusReports();
}

void OgreViewer::ShowSliceStatusReports()
{
    if (SliceDialog* dialog = sliceDialog.get())
        dialog->ShowStatusReports();
}

// --- supports ---------------------------------------------------------------------------

void OgreViewer::showSupportsDialog()
{
    // Supports belong to one model, so without a selected node the user gets a message and the
    // dialog stays closed.
    if (selectedNode == nullptr) {
        QMessageBox::information(this, tr("Supports"), tr("Please select a model before"), QMessageBox::Ok);
        return;
    }
    if (supportsDialog == nullptr)
        return;
    showRaiseActivate(supportsDialog);
    // The selected mesh is handed to the dialog before the pillars are asked for, so showPillars
    // does not start from the mesh of an earlier opening.
    updateSupportsDialog();
    supportsDialog->hidePillarsOnExit();
    supportsDialog->showPillars();
}

void OgreViewer::showSupportsDialogFromGUI()
{
    showSupportsDialog();
    // Draws a frame at once instead of waiting for the next render request.
    if (ogreCommon != nullptr)
        ogreCommon->mRoot->renderOneFrame();
}

// Finds the mesh behind selectedNode and passes its two indexes to the dialog. The first attached
// manual object that the mesh list knows wins. If there is none, the dialog keeps the mesh it had.
void OgreViewer::updateSupportsDialog()
{
    if (supportsDialog == nullptr || selectedNode == nullptr)
        return;
    for (Ogre::MovableObject* attached : selectedNode->getAttachedObjects()) {
        auto* object = dynamic_cast<Ogre::ManualObject*>(attached);
        // Cleared for each attached object, so that a failed lookup cannot leave numbers behind
        // for the next one.
        std::array<uint32_t, 2> indexes{};
        if (object != nullptr && meshList.findIndexesByNode(object, indexes)) {
            supportsDialog->setSelectedMesh({indexes[0], indexes[1]});
            return;
        }
    }
}

// Runs for both ways of closing the dialog and puts the viewer back into select mode, whichever
// support mode was on. The mode, the picked nodes, the title, the cursor and the toolbar are reset
// together; leaving one out would show a mode that is no longer active.
void OgreViewer::onCloseSupportsDialog()
{
    if (supportsDialog != nullptr) {
        supportsDialog->clearAllPillars();
        supportsDialog->showPillarsOnExit();
        if (ogreWidget != nullptr)
            ogreWidget->requestRender();
    }
    selectionMode = 1;
    // The pillars have just been cleared, so the viewer must not keep pointers to nodes that
    // belonged to them.
    pickedPillarNode = nullptr;
    hoveredPillarNode = nullptr;
    if (supportsDialog != nullptr)
        supportsDialog->setWindowTitle(tr("Supports"));
    setModeCursor(Qt::ArrowCursor);
    syncToolbarState();
}

namespace {
// A support mode's button: into the mode, or back to select mode when it is on.
void toggleSupportMode(OgreViewer* viewer, int mode, const QString& title, Qt::CursorShape cursor)
{
    // With mode 32 on, pressing its button again goes back to 1, while pressing the button for 256
    // switches straight over without passing through select mode. The picked and hovered nodes are
    // dropped only on the way back to 1. The dialog must exist, which both callers test first.
    if (viewer->selectionMode == mode) {
        viewer->selectionMode = 1;
        viewer->pickedPillarNode = nullptr;
        viewer->hoveredPillarNode = nullptr;
        viewer->supportsDialog->setWindowTitle(OgreViewer::tr("Supports"));
        setModeCursor(Qt::ArrowCursor);
    } else {
        viewer->selectionMode = mode;
        viewer->supportsDialog->setWindowTitle(title);
        setModeCursor(cursor);
    }
}
}  // namespace

void OgreViewer::manualSupportsDialog()
{
    if (supportsDialog != nullptr)
        toggleSupportMode(this, 32, tr("Supports - Manual Selection"), Qt::CrossCursor);
}

void OgreViewer::paintSupportsDialog()
{
    if (supportsDialog == nullptr)
        return;
    // The support surfaces are switched on before the mode is toggled, so that they are visible
    // when painting begins.
    supportsDialog->ui->showSupportsSurfaces->setCheckState(Qt::Checked);
    toggleSupportMode(this, 256, tr("Supports - Paint Selection"), Qt::OpenHandCursor);
}

void OgreViewer::clearPaintedSupportsDialog()
{
    if (supportsDialog != nullptr)
        supportsDialog->clearPaintedFaces();
}

// --- the views' own controls -----------------------------------------------------------

namespace {

QString shown(double value) { return QString::number(value, 'g', 6); }

// Millimetres of the node's own position.
void writePosition(const Ogre::SceneNode* node, double sceneScale, QLineEdit* x, QLineEdit* y, QLineEdit* z)
{
    // Dividing by sceneScale undoes the multiplication made when a typed position is applied, so a
    // position typed in is shown again as the same number, apart from rounding.
    const Ogre::Vector3 p = node->getPosition();
    x->setText(shown(double(p.x) / sceneScale));
    y->setText(shown(double(p.y) / sceneScale));
    z->setText(shown(double(p.z) / sceneScale));
}

// The orientation as the three angles the Set button composes, (qy * qx) * qz, so that Set
// with the fields as shown keeps it: degrees about X, Y and Z.
void writeRotation(const Ogre::SceneNode* node, QLineEdit* x, QLineEdit* y, QLineEdit* z)
{
    Ogre::Matrix3 m;
    node->getOrientation().ToRotationMatrix(m);
    Ogre::Radian yaw, pitch, roll;
    // The decomposition must use the same axis order as the composition. At a pitch of 90 or -90
    // degrees, yaw and roll turn about the same line, so the two shown are one of many pairs that
    // give this orientation.
    m.ToEulerAnglesYXZ(yaw, pitch, roll);
    x->setText(shown(pitch.valueRadians() * Ogre::Math::fRad2Deg));
    y->setText(shown(yaw.valueRadians() * Ogre::Math::fRad2Deg));
    z->setText(shown(roll.valueRadians() * Ogre::Math::fRad2Deg));
}

// Scale factors and the sizes of the unrotated mesh, on any of the three scale views.
template <class Form>
void writeScale(OgreViewer* viewer, const Ogre::SceneNode* node, Form* form)
{
    const Ogre::Vector3 s = node->getScale();
    form->lineEditScaleX->setText(shown(s.x));
    form->lineEditScaleY->setText(shown(s.y));
    form->lineEditScaleZ->setText(shown(s.z));
    // In uniform mode the overall field shows the X factor, which stands for all three while they
    // are equal. In per-axis mode no single number fits, so the field keeps its text.
    if (!form->checkBoxNonUniform->isChecked())
        form->lineEditScale->setText(shown(s.x));

    Ogre::ManualObject* object = nullptr;
    for (Ogre::MovableObject* attached : node->getAttachedObjects())
        if ((object = dynamic_cast<Ogre::ManualObject*>(attached)) != nullptr)
            break;
    const ProjectMeshEntry* entry = viewer->meshList.findEntryByNode(object);
    // The factors above are already written by now. Without a mesh entry there is no extent to
    // work from, and the three size fields keep their text.
    if (entry == nullptr || entry->mesh == nullptr)
        return;
    const BoundingBox& box = entry->mesh->box;
    // The reverse of scaleForSize: with a unitFactor of 1000, an extent of 25000 at a factor of 2
    // is shown as 50, and typing 50 leads back to 2.
    const float perMicrometre = float(1.0 / viewer->unitFactor);
    form->lineEditWidth->setText(shown(float(box.xMax - box.xMin) * perMicrometre * s.x));
    form->lineEditLength->setText(shown(float(box.yMax - box.yMin) * perMicrometre * s.y));
    form->lineEditHeight->setText(shown(float(box.zMax - box.zMin) * perMicrometre * s.z));
}

// Nothing selected: a view shows no values, none of a mesh that is gone.
void clearFields(std::initializer_list<QLineEdit*> fields)
{
    // Clearing from code does not emit textEdited, so emptying a view does not mark the plate as
    // changed.
    for (QLineEdit* field : fields)
        field->clear();
}

// The value fields of any of the three scale views.
template <class Form>
void clearScaleFields(Form* form)
{
    clearFields({form->lineEditScale, form->lineEditScaleX, form->lineEditScaleY, form->lineEditScaleZ,
                 form->lineEditWidth, form->lineEditLength, form->lineEditHeight});
}

// The uniform-scale state on one scale view: uniform enables the overall factor, per-axis
// the six axis buttons and three fields.
template <class Form>
void applyUniformState(Form* form, bool perAxis)
{
    // The two sets of widgets are always in opposite states, so a view offers either the common
    // factor or the axis factors. The width, length and height fields are not touched, because
    // they work in both modes.
    for (QWidget* w : std::initializer_list<QWidget*>{
             form->pushButtonScaleXUp, form->pushButtonScaleYUp, form->pushButtonScaleZUp, form->pushButtonScaleXDown,
             form->pushButtonScaleYDown, form->pushButtonScaleZDown, form->lineEditScaleX, form->lineEditScaleY,
             form->lineEditScaleZ})
        w->setEnabled(perAxis);
    for (QWidget* w :
         std::initializer_list<QWidget*>{form->pushButtonScaleUp, form->pushButtonScaleDown, form->lineEditScale})
        w->setEnabled(!perAxis);
    // Done last, since a real change emits stateChanged and re-enters onScaleUniformScale. Setting
    // a box to the state it already has emits nothing, and that is what ends the round.
    form->checkBoxNonUniform->setChecked(perAxis);
}

}  // namespace

// Fills the fields from selectedNode, or empties them when nothing is selected. With several items
// selected the view still shows that one node. The rotation and scaling updates work in the same
// way; a view that was not made yet is skipped.
void OgreViewer::updateTranslationDialog()
{
    if (translateForm == nullptr)
        return;
    if (selectedNode == nullptr)
        clearFields({translateForm->lineEditX, translateForm->lineEditY, translateForm->lineEditZ});
    else
        writePosition(selectedNode, sceneScale, translateForm->lineEditX, translateForm->lineEditY,
                      translateForm->lineEditZ);
}

void OgreViewer::updateRotationDialog()
{
    if (rotateForm == nullptr)
        return;
    if (selectedNode == nullptr)
        clearFields({rotateForm->lineEditX, rotateForm->lineEditY, rotateForm->lineEditZ});
    else
        writeRotation(selectedNode, rotateForm->lineEditX, rotateForm->lineEditY, rotateForm->lineEditZ);
}

void OgreViewer::updateScalingDialog()
{
    if (scaleForm == nullptr)
        return;
    if (selectedNode == nullptr)
        clearScaleFields(scaleForm);
    else
        writeScale(this, selectedNode, scaleForm);
}

void OgreViewer::updateTRSDialog()
{
    if (trsForm == nullptr)
        return;
    // All pages are cleared together and the method returns, because the three writers below read
    // the node without testing it for null.
    if (selectedNode == nullptr) {
        clearFields({trsForm->lineEditXT, trsForm->lineEditYT, trsForm->lineEditZT, trsForm->lineEditXR,
                     trsForm->lineEditYR, trsForm->lineEditZR});
        clearScaleFields(trsForm);
        return;
    }
    writePosition(selectedNode, sceneScale, trsForm->lineEditXT, trsForm->lineEditYT, trsForm->lineEditZT);
    writeRotation(selectedNode, trsForm->lineEditXR, trsForm->lineEditYR, trsForm->lineEditZR);
    writeScale(this, selectedNode, trsForm);
}

// The same three steps as updateTRSDialog, on the fields of the dock. The dock's fields belong to
// the main window's form, so `ui` takes the place of the dialog's form in the test.
void OgreViewer::updateTRSDock()
{
    if (ui == nullptr)
        return;
    if (selectedNode == nullptr) {
        clearFields({ui->lineEditXT, ui->lineEditYT, ui->lineEditZT, ui->lineEditXR, ui->lineEditYR,
                     ui->lineEditZR});
        clearScaleFields(ui);
        return;
    }
    writePosition(selectedNode, sceneScale, ui->lineEditXT, ui->lineEditYT, ui->lineEditZT);
    writeRotation(selectedNode, ui->lineEditXR, ui->lineEditYR, ui->lineEditZR);
    writeScale(this, selectedNode, ui);
}

void OgreViewer::onScaleUniformScale(int state)
{
    // A partly checked box counts as per-axis, like a checked one. A number outside 0 to 2 leaves
    // the views alone but still refreshes the scale tab.
    if (state >= 0 && state <= 2) {
        const bool perAxis = state != 0;
        // each box set here comes back through this slot and finds everything in place
        if (scaleForm != nullptr)
            applyUniformState(scaleForm, perAxis);
        if (trsForm != nullptr)
            applyUniformState(trsForm, perAxis);
        // The dock is updated without a null test, because its form is the main window's and does
        // not depend on a dialog having been made.
        applyUniformState(ui, perAxis);
    }
    onScaleTab();
}

void OgreViewer::onLineEditRotateMesh(QLineEdit* x, QLineEdit* y, QLineEdit* z, bool performUndoStack)
{
    // Acts on selectedNode alone, and only while selectionList is empty; otherwise the typed
    // angles are ignored.
    if (selectedNode == nullptr || !selectionList.empty())
        return;
    const Ogre::Quaternion qz(Ogre::Radian(typedRadians(z)), Ogre::Vector3::UNIT_Z);
    const Ogre::Quaternion qx(Ogre::Radian(typedRadians(x)), Ogre::Vector3::UNIT_X);
    const Ogre::Quaternion qy(Ogre::Radian(typedRadians(y)), Ogre::Vector3::UNIT_Y);
    // In a product of quaternions the rightmost turn comes first: roll, then pitch, then yaw. The
    // result is a complete orientation and not a turn to add, so the same angles typed twice leave
    // the model where the first time put it.
    onPerformAbsRotation(selectedNode, (qy * qx) * qz, true, performUndoStack);
}

void OgreViewer::onMirrorFinish()
{
    if (mirrorDialog != nullptr)
        mirrorDialog->hide();
    selectionMode = 1;
}

// --- modified callbacks -----------------------------------------------------------------

void OgreViewer::setModifiedCallbacks()
{
    // Call this after the dialogs have been made: one that does not exist yet is skipped and would
    // stay unconnected. Calling it twice would connect every widget twice, since Qt does not merge
    // equal connections by default.
    if (translationDialog != nullptr)
        connectEdits(this, translationDialog, translateEdits);
    if (rotationDialog != nullptr)
        connectEdits(this, rotationDialog, translateEdits);  // the same step buttons and fields
    if (scalingDialog != nullptr)
        connectEdits(this, scalingDialog, scaleEdits);
    if (mirrorDialog != nullptr)
        connectEdits(this, mirrorDialog, mirrorEdits);
    if (trsDialog != nullptr)
        connectEdits(this, trsDialog, combinedEdits);
    // The dock exists as soon as the main window's form does, so it needs no test. It uses the
    // combined table, like the combined dialog.
    connectEdits(this, ui->dockWidgetTRS, combinedEdits);
}

// --- context menu -----------------------------------------------------------------------

void OgreViewer::ogreShowContextMenu(const QPoint& pos) { showViewerContextMenu(ogreWidget->mapToGlobal(pos)); }

// The position arrives in the tree's coordinates, while the menu is opened in screen coordinates;
// ogreShowContextMenu does the same conversion for the 3D view.
void OgreViewer::meshContextMenu(const QPoint& pos) { showViewerContextMenu(ui->treeWidget->mapToGlobal(pos)); }

// Builds the whole menu anew on each opening, so the texts and the enabled states follow the
// present selection and the dialogs that are open. It runs the chosen entry itself, after the menu
// has closed, and then frees everything.
void OgreViewer::showViewerContextMenu(const QPoint& globalPos)
{
    std::unique_ptr<QMenu> menu(new QMenu(this));
    // Being a child of the menu only settles who deletes a submenu. It becomes an entry with
    // addMenu further down, which also fixes its place in the list.
    QMenu* editMenu = new QMenu(tr("Edit"), menu.get());
    QMenu* toolsMenu = new QMenu(tr("Tools"), menu.get());
    QMenu* showMenu = new QMenu(tr("Show and Hide"), menu.get());

    // The actions have the viewer as parent, so without these pointers they would live as long as
    // it does and pile up with every opening of the menu.
    std::vector<std::unique_ptr<QAction>> actions;
    // Maps each action to its work. No triggered signal is connected; the action that exec returns
    // is looked up here.
    std::map<QAction*, std::function<void()>> runs;
    // Makes one entry: creates the action, takes ownership of it, stores what it runs and adds it
    // to the given menu. The action is returned so that some entries can be disabled later; a null
    // icon gives an entry with text only.
    auto entry = [&](QMenu* into, const QString& text, const char* icon, std::function<void()> run) {
        auto* action = new QAction(text, this);
        if (icon != nullptr)
            action->setIcon(QIcon(QString::fromLatin1(icon)));
        actions.emplace_back(action);
        runs[action] = std::move(run);
        into->addAction(action);
        return action;
    };

    // Read before the menu opens, since these decide between the show and the finish or hide
    // texts. The same action runs in both cases, so the called method has to toggle by itself.
    const bool gizmoShown = gizmo != nullptr && gizmo->isVisible();
    const bool translateShown = translationDialog != nullptr && translationDialog->isVisible();
    const bool scaleShown = scalingDialog != nullptr && scalingDialog->isVisible();
    const bool rotateShown = rotationDialog != nullptr && rotationDialog->isVisible();

    entry(menu.get(), tr("Import Models"), ":/icons/import.png", [this] { onImport(); });
    entry(menu.get(), tr("Import Models (keep origin)"), ":/icons/import.png", [this] { onImportKeepOrigin(); });

    entry(editMenu, tr("Undo"), nullptr, [this] { onUndo(); });
    entry(editMenu, tr("Redo"), nullptr, [this] { onRedo(); });
    editMenu->addSeparator();
    entry(editMenu, tr("Duplicate"), nullptr, [this] { onDuplicate(); });
    entry(editMenu, tr("Duplicate Many"), nullptr, [this] { onDuplicateMany(); });
    entry(editMenu, tr("Delete"), ":/icons/delete.png", [this] { onDelete(); });
    editMenu->addSeparator();
    entry(editMenu, tr("Group"), nullptr, [this] { onGroup(); });
    entry(editMenu, tr("UnGroup"), nullptr, [this] { onUnGroup(); });
    entry(editMenu, tr("Rename Group"), nullptr, [this] { onRenameGroup(); });
    entry(editMenu, tr("Deselect All"), nullptr, [this] { onDeselectAll(); });
    // The origin and align entries go through slotByName, so this code compiles without
    // declarations for them. Z Zero at the end of the submenu calls its method directly, because
    // it needs an argument.
    entry(editMenu, tr("Align Meshes Origins"), nullptr, slotByName(this, "onAlignMeshesOrigins"));
    entry(editMenu, tr("Reset Meshes Origins"), nullptr, slotByName(this, "onResetMeshesOrigins"));
    editMenu->addSeparator();
    QMenu* alignMenu = editMenu->addMenu(tr("Align"));
    entry(alignMenu, tr("X Min"), nullptr, slotByName(this, "onXMinAlign"));
    entry(alignMenu, tr("Y Min"), nullptr, slotByName(this, "onYMinAlign"));
    entry(alignMenu, tr("Z Min"), nullptr, slotByName(this, "onZMinAlign"));
    entry(alignMenu, tr("X Max"), nullptr, slotByName(this, "onXMaxAlign"));
    entry(alignMenu, tr("Y Max"), nullptr, slotByName(this, "onYMaxAlign"));
    entry(alignMenu, tr("Z Max"), nullptr, slotByName(this, "onZMaxAlign"));
    entry(alignMenu, tr("X Center"), nullptr, slotByName(this, "onXCenterAlign"));
    entry(alignMenu, tr("Y Center"), nullptr, slotByName(this, "onYCenterAlign"));
    entry(alignMenu, tr("Z Center"), nullptr, slotByName(this, "onZCenterAlign"));
    entry(alignMenu, tr("Z Zero"), nullptr,
          [this] { onZZeroAlign(true); });

    // The toolbar is synchronised right after the reset, so that its buttons do not go on showing
    // a tool that has just been left.
    entry(toolsMenu, tr("Select"), ":/icons/arrow.png", [this] {
        onResetVisible();
        syncToolbarState();
    });
    entry(toolsMenu, gizmoShown ? tr("Hide Gizmo") : tr("Show Gizmo"), nullptr, [this] { onGizmoAction(); });
    QAction* translate = entry(toolsMenu, translateShown ? tr("Finish Translate") : tr("Translate"),
                               ":/icons/arrows86.png", [this] { onTranslateAction(); });
    QAction* scale = entry(toolsMenu, scaleShown ? tr("Finish Scale") : tr("Scale"), ":/icons/arrows16.png",
                           [this] { onScaleAction(); });
    QAction* rotate = entry(toolsMenu, rotateShown ? tr("Finish Rotate") : tr("Rotate"), ":/icons/rotating11.png",
                            [this] { onRotateAction(); });
    entry(toolsMenu, tr("Arrange"), ":/icons/interface-design-structure-outline.png",
          [this] { onArrangeAction(); });
    entry(toolsMenu, tr("Select Face, Align to Bed"), ":/icons/triangle4.png",
          [this] { onFaceOrientationRayCastAction(); });
    entry(toolsMenu, tr("Clear Bed"), nullptr, [this] { clearBed(); });
    QAction* supports = entry(toolsMenu, tr("Supports"), ":/icons/house67.png", [this] { showSupportsDialog(); });
    entry(toolsMenu, tr("Wipe Towers"), ":/icons/eraser.png", [this] { showWipeTowersDialog(); });
    entry(toolsMenu, tr("Mesh Properties"), ":/icons/model.png", [this] { showMeshPropertiesDialog(); });

    QAction* hideSelection = entry(showMenu, tr("Hide Selection"), nullptr, [this] { onHideSelection(); });
    entry(showMenu, tr("Hide All"), nullptr, [this] { onHideAll(); });
    QAction* hideAllExcept = entry(showMenu, tr("Hide All Except Selection"), nullptr,
                                   [this] { onHideAllExceptSelection(); });
    entry(showMenu, tr("Show All"), nullptr, [this] { onShowAll(); });
    QAction* showSelection = entry(showMenu, tr("Show Selection"), nullptr, [this] { onShowSelection(); });

    menu->addMenu(editMenu);
    menu->addMenu(toolsMenu);
    menu->addMenu(showMenu);
    entry(menu.get(), tr("Bed Parameters"), nullptr, [this] { showBedParametersDialog(); });
    entry(menu.get(), tr("Camera"), ":/icons/video-camera.png", [this] { onCameraAction(); });
    entry(menu.get(), tr("Show Presets"), nullptr, [this] { showPresetsDialog(); });

    // These entries need a selected node and are greyed out without one. This comes after the menu
    // is built, when all seven actions exist; the remaining entries stay enabled whatever is
    // selected.
    if (selectedNode == nullptr) {
        for (QAction* action : {translate, scale, rotate, supports, hideSelection, hideAllExcept, showSelection})
            action->setEnabled(false);
    }

    // Blocks until the user chooses or closes the menu, and returns null in the second case. The
    // work starts after that, so a dialog opened by an entry does not appear while the menu is
    // still up.
    QAction* chosen = menu->exec(globalPos);
    if (chosen != nullptr) {
        // Looked up with find and not with the index operator, which would add an empty function
        // for an unknown action and then throw when it is called.
        auto found = runs.find(chosen);
        if (found != runs.end())
            found->second();
    }
    // Requested even if nothing was chosen, so the 3D view is drawn again after the menu has
    // covered it.
    if (ogreWidget != nullptr)
        ogreWidget->requestRender();
    // actions first: the menus only refer to them
    actions.clear();
    menu.reset();
}
