// Tabs of the main window: the current plate viewer, enabled actions, title, closing.
#include "app/SlicerMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include "geometry/Log.h"
#include "store/DebugLog.h"
#include "app/PreferencesDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "toolpath/OgrePathViewer.h"
#include "ui_MainWindow.h"
#include "ui_Preferences.h"
#include "viewer/OgreViewer.h"

OgreViewer* SlicerMain::currentViewer()
{
    // Callers may come before the tab widget exists. With a tab widget but no page,
    // currentWidget() is null, both casts below give null and the result is the same.
    if (tabs == nullptr)
        return nullptr;
    // A toolpath tab belongs to the plate viewer whose result it shows.
    QWidget* widget = tabs->currentWidget();
    if (OgreViewer* viewer = qobject_cast<OgreViewer*>(widget))
        return viewer;
    if (OgrePathViewer* preview = qobject_cast<OgrePathViewer*>(widget))
        return preview->viewer;
    // Other pages, such as the settings browsers, have no plate.
    return nullptr;
}

void SlicerMain::updateActionsEnabled()
{
    // Going through currentViewer() keeps the plate actions enabled on a toolpath tab too, where
    // they apply to the viewer behind the preview.
    OgreViewer* viewer = currentViewer();
    const bool plate = viewer != nullptr;
    for (QAction* action : {ui->actionSlicerImportModel, ui->actionSlicerExportBed,
                            ui->actionSlicerClearPlater, ui->actionSlicerQuintrel,
                            ui->actionSlicerSlice})
        action->setEnabled(plate);
    ui->menuEdit->setEnabled(plate);
    // a slicer dialog not made yet holds no result
    const QuickSliceDialog* quick = plate ? viewer->quickSliceDialog.existing() : nullptr;
    const SliceDialog* detailed = plate ? viewer->sliceDialog.existing() : nullptr;
    // The two kinds of result are tracked apart: a plate with only a quick result gets the two
    // quick actions below, while the detailed preview and save stay disabled.
    const bool quickResult = quick != nullptr && quick->quickSlicer;
    const bool detailedResult = detailed != nullptr && detailed->slicer;
    ui->actionQuickSlicePrintPreview->setEnabled(plate && quickResult);
    ui->actionQuickSliceSaveGCode->setEnabled(plate && quickResult);
    ui->actionSlicePrintPreview->setEnabled(plate && detailedResult);
    ui->actionSliceSaveGCode->setEnabled(plate && detailedResult);
}

void SlicerMain::updateWindowTitle()
{
    // Without a current tab the index is -1 and tabText() returns an empty string, so that case
    // also ends in the plain title.
    const QString text = tabs != nullptr ? tabs->tabText(tabs->currentIndex()) : QString();
    if (text.isEmpty())
        setWindowTitle(tr("Quintrel3D Slicer"));
    else
        setWindowTitle(tr("Quintrel3D Slicer | ") + text);
}

void SlicerMain::createStatusBar() { statusBar()->showMessage(tr("Ready")); }

namespace {
// The eighteen tool actions and the viewer slot each one drives.
struct ToolConnection {
    // A pointer to member, not a QAction pointer, because this static table exists before any
    // window does. It is resolved against a window's own `ui` with (*ui).*c.action.
    QAction* Ui::MainWindow::*action;
    void (OgreViewer::*slot)();
};
// A toolbar action and its "Menu" twin name the same slot, so both routes do the same thing.
// currentTabIndex_ uses this table to disconnect as well as to connect, so an entry added here is
// handled in both directions.
const ToolConnection kToolConnections[] = {
    {&Ui::MainWindow::actionSelect, &OgreViewer::onSelectActionFromGUI},
    {&Ui::MainWindow::actionSelectMenu, &OgreViewer::onSelectActionFromGUI},
    {&Ui::MainWindow::actionTranslate, &OgreViewer::onTranslateActionFromGUI},
    {&Ui::MainWindow::actionTranslateMenu, &OgreViewer::onTranslateActionFromGUI},
    {&Ui::MainWindow::actionScale, &OgreViewer::onScaleActionFromGUI},
    {&Ui::MainWindow::actionScaleMenu, &OgreViewer::onScaleActionFromGUI},
    {&Ui::MainWindow::actionRotate, &OgreViewer::onRotateActionFromGUI},
    {&Ui::MainWindow::actionRotateMenu, &OgreViewer::onRotateActionFromGUI},
    {&Ui::MainWindow::actionArrange, &OgreViewer::onArrangeActionFromGUI},
    {&Ui::MainWindow::actionArrangeMenu, &OgreViewer::onArrangeActionFromGUI},
    {&Ui::MainWindow::actionGizmo, &OgreViewer::onGizmoAction},
    {&Ui::MainWindow::actionSelect_Face_Align_To_Bed, &OgreViewer::onFaceOrientationRayCastAction},
    {&Ui::MainWindow::actionSelect_Face_Align_To_BedMenu, &OgreViewer::onFaceOrientationRayCastAction},
    {&Ui::MainWindow::actionSupports, &OgreViewer::showSupportsDialogFromGUI},
    {&Ui::MainWindow::actionSupportsMenu, &OgreViewer::showSupportsDialogFromGUI},
    {&Ui::MainWindow::actionWipeTowers, &OgreViewer::showWipeTowersDialog},
    {&Ui::MainWindow::actionWipeTowersMenu, &OgreViewer::showWipeTowersDialog},
    {&Ui::MainWindow::actionMeshProperties, &OgreViewer::showMeshPropertiesDialog},
};
}  // namespace

// Brings actions, title, toolbar and tool connections in line with the current page. The index is
// not read: the page comes from tabs->currentWidget(), so a caller cannot pick another page
// through the argument.
void SlicerMain::currentTabIndex_(int)
{
    updateActionsEnabled();
    updateWindowTitle();
    ui->toolBar->hide();
    // This is a plain cast and not currentViewer(): on a toolpath tab the toolbar stays hidden,
    // although the plate actions remain enabled. The tool actions then keep their connections to
    // the viewer they last served.
    OgreViewer* viewer = qobject_cast<OgreViewer*>(tabs->currentWidget());
    if (viewer == nullptr)
        return;
    ui->toolBar->show();
    // The actions are shared by all viewers, so they are cut from each one first, the current one
    // included. Otherwise returning to a tab would connect it twice and one click would run the
    // slot twice. The null signal and method remove every connection between that action and that
    // viewer, also one made elsewhere. `viewers` must hold only live objects here.
    for (OgreViewer* other : viewers)
        for (const ToolConnection& c : kToolConnections)
            disconnect((*ui).*c.action, nullptr, other, nullptr);
    checkToolActions(viewer);
    for (const ToolConnection& c : kToolConnections)
        connect((*ui).*c.action, &QAction::triggered, viewer, c.slot);
}

void SlicerMain::restoreToolbarState(OgreViewer* viewer)
{
    // checkToolActions reads viewer->selectionMode without a check of its own, so null has to stop
    // here.
    if (viewer == nullptr)
        return;
    checkToolActions(viewer);
}

void SlicerMain::checkToolActions(OgreViewer* viewer)
{
    QAction* const modeActions[] = {ui->actionSelect, ui->actionTranslate, ui->actionScale, ui->actionRotate,
                                    ui->actionSelectMenu, ui->actionTranslateMenu, ui->actionScaleMenu,
                                    ui->actionRotateMenu, ui->actionSelect_Face_Align_To_Bed,
                                    ui->actionSelect_Face_Align_To_BedMenu};
    // All ten are cleared first, so at most one action and its menu twin end up checked.
    // setChecked() does not emit triggered, so the slots connected in currentTabIndex_ do not run
    // and the viewer's mode stays as it is.
    for (QAction* action : modeActions)
        action->setChecked(false);
    // The mode values do not follow the order of the buttons: 4 is rotate and 8 is scale. For mode
    // 4, actionRotate and actionRotateMenu are checked and the other eight stay clear.
    switch (viewer->selectionMode) {
    case 1:
        ui->actionSelect->setChecked(true);
        ui->actionSelectMenu->setChecked(true);
        break;
    case 2:
        ui->actionTranslate->setChecked(true);
        ui->actionTranslateMenu->setChecked(true);
        break;
    case 4:
        ui->actionRotate->setChecked(true);
        ui->actionRotateMenu->setChecked(true);
        break;
    case 8:
        ui->actionScale->setChecked(true);
        ui->actionScaleMenu->setChecked(true);
        break;
    case 128:
        ui->actionSelect_Face_Align_To_Bed->setChecked(true);
        ui->actionSelect_Face_Align_To_BedMenu->setChecked(true);
        break;
    // Known modes without a button in this set: everything stays unchecked and no warning is
    // logged.
    case 32:
    case 64:
        break;
    default:
        // The text names restoreToolbarState, but a tab change through currentTabIndex_ can lead
        // here as well.
        SLOG_WARNING(App) << "restoreToolbarState" << " : unknown kind of selectionMode ";
        break;
    }
}

// The one-argument form always asks the user first.
void SlicerMain::closeTab_(int index) { closeTab_(index, false); }

void SlicerMain::closeTab_(int index, bool force)
{
    if (!force) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, tr("Closing tab"), tr("Are you sure to close this tab ?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        // Anything but an explicit Yes, including dismissing the box, keeps the tab.
        if (answer != QMessageBox::Yes)
            return;
    }
    // The page is looked up only after the answer, because the message box runs its own event
    // loop. widget() returns null for an index out of range.
    QWidget* widget = tabs->widget(index);
    if (widget == nullptr)
        return;
    // Deleting the page also makes QTabWidget drop its tab, whereas removeTab() would leave the
    // widget alive. The loop in closeEvent relies on count() falling this way.
    delete widget;
}

void SlicerMain::closeEvent(QCloseEvent* event)
{
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, tr("Exiting"), tr("Are you sure ?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes) {
        // An ignored close event leaves the window open with its tabs untouched.
        event->ignore();
        return;
    }
    event->accept();
    // Tabs go from the last to the first, so the remaining indices do not shift: three tabs are
    // closed as 2, 1, 0. The close is forced because the one question above covers them all, and
    // the loop ends only because closeTab_ lowers count() each time.
    while (tabs->count() > 0) {
        const int last = tabs->count() - 1;
        currentTabIndex_(last);
        closeTab_(last, true);
    }
    // Asked for explicitly, so the event loop ends even if another top-level window is still open.
    QCoreApplication::quit();
}

void SlicerMain::ProjectNew()
{
    // Override cursors are stacked, so each way out of this method must restore exactly once: the
    // early return below and the common end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // All viewers share one ogreCommon. While at least one viewer exists it is reused as it
        // stands, since rebuilding it would pull it from under the open tabs.
        if (viewers.isEmpty()) {
            // No view holds the old root: build the set-up afresh.
            deleteOgreCommon();
            DebugLog::write("Before OgreCommon");
            createOgreCommon();
        }
    } catch (const std::exception& e) {
        // Leaving the slot would end the program: log it and add no tab.
        deleteOgreCommon();
        DebugLog::write("Exception");
        DebugLog::write(e.what());
        QApplication::restoreOverrideCursor();
        return;
    }
    // Counted before the viewer is built and not taken back on failure, so a name is not reused:
    // if building OgreViewer_3 throws, the next attempt is OgreViewer_4.
    ++viewerCount;
    const std::string name = "OgreViewer_" + std::to_string(viewerCount);
    DebugLog::write("Before loadPreferences");
    // Must come before the combo boxes are read, since the material names below are taken from the
    // dialog's widgets.
    preferencesDialog->loadPreferences();
    const Ui::Preferences& prefs = *preferencesDialog->ui;
    // The order is a contract with the OgreViewer constructor, which receives these as fourteen
    // positional strings. Swapping two entries still compiles but gives the viewer the wrong
    // materials.
    const std::string materials[14] = {
        prefs.viewerSolidMaterial->currentText().toStdString(),
        prefs.viewerWireframeMaterial->currentText().toStdString(),
        prefs.viewerPlaterMaterial->currentText().toStdString(),
        prefs.viewerSelectionMaterial->currentText().toStdString(),
        prefs.viewerLayerFromMaterial->currentText().toStdString(),
        prefs.viewerLayerToMaterial->currentText().toStdString(),
        prefs.viewerSplitLayerFromMaterial->currentText().toStdString(),
        prefs.viewerSplitLayerToMaterial->currentText().toStdString(),
        prefs.viewerSupportPillarMaterial->currentText().toStdString(),
        prefs.viewerSupportPlaterPillarMaterial->currentText().toStdString(),
        prefs.viewerSupportSelectionPillarMaterial->currentText().toStdString(),
        prefs.viewerSupportFaceMaterial->currentText().toStdString(),
        prefs.viewerSupportFaceObjMaterial->currentText().toStdString(),
        prefs.viewerSupportFacePlaterMaterial->currentText().toStdString(),
    };
    DebugLog::write("Before OgreViewer");
    try {
        // Built without a parent and given to the tab widget once done: under the window's
        // style sheet every form page added while building would be restyled as it comes.
        OgreViewer* viewer = new OgreViewer(
            &database, materials[0], materials[1], materials[2], materials[3], materials[4], materials[5],
            materials[6], materials[7], materials[8], materials[9], materials[10], materials[11], materials[12],
            materials[13], std::string(), std::vector<std::string>(), ogreCommon, name, statusBar(),
            preferencesDialog, nullptr);
        viewer->slicerMain = this;
        // The viewer joins the list before its tab becomes current, so a currentTabIndex_ run for
        // the new tab already finds it there.
        viewers.append(viewer);
        tabs->setCurrentIndex(tabs->addTab(viewer, tr("Project: untitled")));
        dropQueuedPolishRequests();
        viewer->setFocus();
        viewer->setModifiedCallbacks();
    } catch (const std::exception& e) {
        // If the constructor throws, neither `viewers` nor `tabs` has been touched. ogreCommon is
        // kept, unlike in the handler above, because other viewers may be using it, and control
        // falls through to restore the cursor.
        DebugLog::write("Exception");
        DebugLog::write(e.what());
    }
    QApplication::restoreOverrideCursor();
    DebugLog::write("End SlicerMain");
}
