// Menu commands of the main window that act on the plate viewer of the current tab: the
// forwarded viewer commands, the STL exports, the project dialog and the print previews.
#include "app/SlicerMain.h"

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTabWidget>
#include <QTreeWidget>

#include "geometry/Log.h"
#include "store/DebugLog.h"
#include "app/PreferencesDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SlicerSubWindows.h"
#include "projects/ProjectDialog.h"
#include "ui_projectDialog.h"
#include "slicing/QuickSlicer.h"
#include "slicing/Slicer.h"
#include "store/DAOProject.h"
#include "toolpath/OgrePathViewer.h"
#include "ui_Preferences.h"
#include "viewer/OgreViewer.h"

namespace {

// Viewer slots that other parts of the viewer provide are reached by name, so a command
// whose slot is not there yet only logs that it did nothing.
void callViewerSlot(OgreViewer* viewer, const char* command, const char* slot,
                    QGenericArgument argument = QGenericArgument(nullptr))
{
    // The lookup fails at run time, with false, when no slot has this name and these parameters.
    // The direct connection runs the slot before the call returns, which matters because the
    // argument only points at the caller's value. Callers check the viewer for null first.
    if (!QMetaObject::invokeMethod(viewer, slot, Qt::DirectConnection, argument))
        SLOG_WARNING(App) << command << " : no viewer slot " << slot;
}

// A slicer dialog not made yet holds no result: neither is made here.
QuickSlicer* quickResult(OgreViewer* viewer)
{
    // A null viewer is accepted and gives null, so a non-null result tells the caller that the
    // viewer, its dialog and the result all exist.
    const QuickSliceDialog* dialog = viewer != nullptr ? viewer->quickSliceDialog.existing() : nullptr;
    // The pointer is borrowed: the dialog's shared pointer keeps the ownership. It is null when
    // the dialog holds no result.
    return dialog != nullptr ? dialog->quickSlicer.get() : nullptr;
}

// The counterpart of quickResult for the detailed slicer, with the same handling of null.
Slicer* detailedResult(OgreViewer* viewer)
{
    const SliceDialog* dialog = viewer != nullptr ? viewer->sliceDialog.existing() : nullptr;
    return dialog != nullptr ? dialog->slicer.get() : nullptr;
}

}  // namespace

// --- plain forwarding: each needs a viewer ---------------------------------------------

void SlicerMain::SettingsCamera()
{
    // With no plate viewer the command does nothing. On a toolpath tab currentViewer gives the
    // plate viewer behind it, so these commands work from a preview as well.
    if (OgreViewer* viewer = currentViewer())
        viewer->onCameraAction();
}

void SlicerMain::SettingsPresets()
{
    if (OgreViewer* viewer = currentViewer())
        viewer->showPresetsDialog();
}

void SlicerMain::SettingsBedParameters()
{
    if (OgreViewer* viewer = currentViewer())
        viewer->showBedParametersDialog();
}

void SlicerMain::SlicerClearPlater()
{
    if (OgreViewer* viewer = currentViewer())
        viewer->clearBed();
}

void SlicerMain::SlicerQuintrel()
{
    if (OgreViewer* viewer = currentViewer())
        viewer->showQuickSliceDialog2();
}

void SlicerMain::SlicerSlice()
{
    if (OgreViewer* viewer = currentViewer())
        viewer->showSliceDialog();
}

void SlicerMain::SlicerAdaptativeSlice()
{
    if (OgreViewer* viewer = currentViewer())
        viewer->showAdaptiveSliceDialog();
}

void SlicerMain::EditUndo()
{
    if (OgreViewer* viewer = currentViewer())
        viewer->onUndo();
}

void SlicerMain::EditRedo()
{
    if (OgreViewer* viewer = currentViewer())
        viewer->onRedo();
}

void SlicerMain::EditDuplicate()
{
    if (OgreViewer* viewer = currentViewer())
        viewer->onDuplicate();
}

void SlicerMain::EditDuplicateMany()
{
    if (OgreViewer* viewer = currentViewer())
        viewer->onDuplicateMany();
}

void SlicerMain::EditDelete()
{
    if (OgreViewer* viewer = currentViewer())
        viewer->onDelete();
}

void SlicerMain::EditGroup()
{
    if (OgreViewer* viewer = currentViewer())
        viewer->onGroup();
}

void SlicerMain::EditUnGroup()
{
    if (OgreViewer* viewer = currentViewer())
        viewer->onUnGroup();
}

void SlicerMain::EditRenameGroup()
{
    if (OgreViewer* viewer = currentViewer())
        viewer->onRenameGroup();
}

void SlicerMain::EditDeselectAll()
{
    if (OgreViewer* viewer = currentViewer())
        viewer->onDeselectAll();
}

// Called directly and not through the by-name macro below, which has no way to pass an argument.
void SlicerMain::AlignZZero()
{
    // the form that also refreshes the transform tab
    if (OgreViewer* viewer = currentViewer())
        viewer->onZZeroAlign(true);
}

// Defines one slot of the window per use. For AlignXMin with "onXMinAlign" it makes
// SlicerMain::AlignXMin, which calls that viewer slot and logs under the name "AlignXMin". Without
// a viewer nothing happens and nothing is logged.
#define SLICERMAIN_FORWARD_BY_NAME(command, slot)            \
    void SlicerMain::command()                               \
    {                                                        \
        if (OgreViewer* viewer = currentViewer())            \
            callViewerSlot(viewer, #command, slot);          \
    }

// The slot names are plain strings the compiler does not check: renaming a viewer slot without
// changing its string here shows only as a logged warning when the command is used.
SLICERMAIN_FORWARD_BY_NAME(EditAlignMeshesOrigins, "onAlignMeshesOrigins")
SLICERMAIN_FORWARD_BY_NAME(EditResetMeshesOrigins, "onResetMeshesOrigins")
SLICERMAIN_FORWARD_BY_NAME(AlignXMin, "onXMinAlign")
SLICERMAIN_FORWARD_BY_NAME(AlignYMin, "onYMinAlign")
SLICERMAIN_FORWARD_BY_NAME(AlignZMin, "onZMinAlign")
SLICERMAIN_FORWARD_BY_NAME(AlignXMax, "onXMaxAlign")
SLICERMAIN_FORWARD_BY_NAME(AlignYMax, "onYMaxAlign")
SLICERMAIN_FORWARD_BY_NAME(AlignZMax, "onZMaxAlign")
SLICERMAIN_FORWARD_BY_NAME(AlignXCenter, "onXCenterAlign")
SLICERMAIN_FORWARD_BY_NAME(AlignYCenter, "onYCenterAlign")
SLICERMAIN_FORWARD_BY_NAME(AlignZCenter, "onZCenterAlign")

#undef SLICERMAIN_FORWARD_BY_NAME

// --- windows of a result: each needs a viewer and its result ---------------------------

void SlicerMain::SlicerQuickSliceStatusReports()
{
    OgreViewer* viewer = currentViewer();
    // This one test also covers a null viewer, so the viewer can be used after it without a check
    // of its own.
    if (quickResult(viewer) != nullptr)
        viewer->ShowQuickSliceStatusReports();
}

void SlicerMain::SlicerSliceStatusReports()
{
    OgreViewer* viewer = currentViewer();
    // Asks for the detailed result, not the quick one: the two slicers keep separate dialogs and
    // results, and either can exist without the other.
    if (detailedResult(viewer) != nullptr)
        viewer->ShowSliceStatusReports();
}

void SlicerMain::SlicerQuickSliceStatistics()
{
    OgreViewer* viewer = currentViewer();
    if (quickResult(viewer) != nullptr)
        viewer->ShowQuickSliceStatistics();
}

void SlicerMain::SlicerSliceStatistics()
{
    OgreViewer* viewer = currentViewer();
    if (detailedResult(viewer) != nullptr)
        viewer->ShowSliceStatistics();
}

void SlicerMain::SlicerQuickSliceGCodePPR()
{
    OgreViewer* viewer = currentViewer();
    // The order of the tests matters: quickResult first proves that the viewer and its dialog
    // exist, and only then is the dialog reached through the viewer. The runner can still be null
    // while there is a result.
    if (quickResult(viewer) != nullptr && viewer->quickSliceDialog->gcodePPRunner != nullptr)
        viewer->quickSliceDialog->showGCodePPRDialog();
}

void SlicerMain::SlicerQuickSliceGPX()
{
    OgreViewer* viewer = currentViewer();
    // Same order of tests as for the runner above; the window is only brought up when it has been
    // made.
    if (quickResult(viewer) != nullptr && viewer->quickSliceDialog->gpxProcess != nullptr)
        slicersubwindows::showRaiseActivate(viewer->quickSliceDialog->gpxProcess);
}

// --- STL exports -----------------------------------------------------------------------

namespace {

// Makes the plate viewer the current tab again after a file dialog. Started from a toolpath tab,
// an export therefore ends on the plate the preview belongs to.
void bringForward(QTabWidget* tabs, OgreViewer* viewer)
{
    tabs->setCurrentWidget(viewer);
    viewer->setFocus();
    viewer->raise();
    viewer->show();
    // Paints at once instead of waiting for the event loop.
    viewer->repaint();
    viewer->activateWindow();
}

}  // namespace

void SlicerMain::SlicerExportBed()
{
    OgreViewer* viewer = currentViewer();
    if (viewer == nullptr)
        return;
    tabs->setFocus();
    // Cancelling returns an empty name, which skips the export below; the viewer is brought
    // forward either way.
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Export bed"), QString(), "STL (*.stl)",
                                                          nullptr, QFileDialog::DontUseNativeDialog);
    if (!fileName.isEmpty())
        callViewerSlot(viewer, "SlicerExportBed", "exportBedToSTL", Q_ARG(QString, fileName));
    bringForward(tabs.get(), viewer);
}

void SlicerMain::SlicerExportSelection()
{
    OgreViewer* viewer = currentViewer();
    if (viewer == nullptr)
        return;
    tabs->setFocus();
    // Tested before the file dialog opens, so nobody is asked for a name when there is nothing to
    // export. This way out leaves the current tab as it is.
    if (viewer->selectedNode == nullptr) {
        QMessageBox::information(this, tr("Export selection"), tr("Please select a model before"),
                                 QMessageBox::Ok);
        return;
    }
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Export selection"), QString(),
                                                          "STL (*.stl)", nullptr,
                                                          QFileDialog::DontUseNativeDialog);
    // The name is a local variable; it outlives the call because callViewerSlot runs the slot
    // directly.
    if (!fileName.isEmpty())
        callViewerSlot(viewer, "SlicerExportSelection", "exportSelectionToSTL", Q_ARG(QString, fileName));
    bringForward(tabs.get(), viewer);
}

// --- project dialog --------------------------------------------------------------------

void SlicerMain::ProjectLoad()
{
    // Loading and saving share one dialog, so the mode has to be set at every opening; otherwise
    // it would keep that of the last use.
    projectDialog->LoadMode();
    // Emptied before the list is read from the database again, so rows of an earlier opening do
    // not stay.
    projectDialog->ui->treeWidget->clear();
    DAOProject::updateProjectList(projectDialog->ui->treeWidget, &database);
    // Copies held from an earlier opening are dropped with the old rows.
    projectDialog->copiedItems.clear();
    slicersubwindows::showRaiseActivate(projectDialog);
}

void SlicerMain::ProjectSave()
{
    // The same steps as ProjectLoad, differing only in the mode.
    projectDialog->SaveMode();
    projectDialog->ui->treeWidget->clear();
    DAOProject::updateProjectList(projectDialog->ui->treeWidget, &database);
    projectDialog->copiedItems.clear();
    slicersubwindows::showRaiseActivate(projectDialog);
}

// --- print previews --------------------------------------------------------------------

namespace {

// Opens a toolpath tab on `result` of `viewer`; the caller set the wait cursor, which is
// restored on every way out.
void openPreview(SlicerMain* window, OgreViewer* viewer, const std::shared_ptr<CommonSlicer>& result)
{
    // Qt keeps override cursors on a stack, so the caller's one set must be matched by exactly one
    // restore. The flag lets the cursor be restored early without the destructor taking off a
    // second one.
    struct CursorGuard {
        bool set = true;
        void restore()
        {
            if (set)
                QApplication::restoreOverrideCursor();
            set = false;
        }
        ~CursorGuard() { restore(); }
    } cursor;
    // Stands after the guard on purpose: the callers pass null through, and this return then still
    // restores the cursor.
    if (viewer == nullptr || result == nullptr)
        return;
    // The material names below are read from the preference page's combo boxes, so these are
    // loaded first.
    window->preferencesDialog->loadPreferences();
    // Counted before the viewer is built, so a failed attempt uses up its number: if
    // "OgrePathViewer_3" throws, the next try is named "OgrePathViewer_4".
    ++window->previewCount;
    const std::string name = "OgrePathViewer_" + std::to_string(window->previewCount);
    const Ui::Preferences& p = *window->preferencesDialog->ui;
    auto text = [](const QComboBox* box) { return box->currentText().toUtf8().toStdString(); };
    OgrePathViewer* preview = nullptr;
    try {
        // no parent until the tab takes it, as a plate tab (the window's style sheet)
        preview = new OgrePathViewer(
            result, text(p.toolpathPlaterMaterial), text(p.toolpathInsetsMaterial), text(p.toolpathInfillMaterial),
            text(p.toolpathTopBottomMaterial), text(p.toolpathRaftInsetsMaterial),
            text(p.toolpathRaftInfillMaterial), text(p.toolpathBrimInsetsMaterial),
            text(p.toolpathSkirtInsetsMaterial), text(p.toolpathSupportBedInsetsMaterial),
            text(p.toolpathSupportBedInfillMaterial), text(p.toolpathSupportObjectInsetsMaterial),
            text(p.toolpathSupportObjectInfillMaterial), text(p.toolpathTopMaterial),
            text(p.toolpathBottomMaterial), text(p.toolpathSupportBedTopInfillsMaterial),
            text(p.toolpathSupportObjectTopInfillsMaterial), text(p.toolpathSupportObjectBottomInfillsMaterial),
            window->ogreCommon, name, viewer, nullptr);
    } catch (const std::exception& e) {
        // OGRE's exceptions derive from std::exception and end here too. Nothing has been listed
        // or added to the tabs yet, so returning leaves no trace but the log lines and the used
        // number.
        DebugLog::write("Exception");
        DebugLog::write(e.what());
        return;
    }
    // Listed twice: the window's list serves saving the layout and the destructor, the plate
    // viewer's own list ties the preview to its plate.
    window->previewViewers.append(preview);
    viewer->previewViewers.append(preview);
    QTabWidget* tabs = window->tabs.get();
    QString title = SlicerMain::tr("Preview: untitled");
    // Read before the new tab is added, while the current tab is still the one the command came
    // from. "Project: cube" becomes "Preview: cube"; from a preview tab the title has no "Project:
    // " and is taken unchanged.
    if (tabs->currentIndex() >= 0)
        title = tabs->tabText(tabs->currentIndex()).replace("Project: ", "Preview: ", Qt::CaseSensitive);
    // The tab widget becomes the preview's parent here; until then it had none.
    const int index = tabs->addTab(preview, title);
    dropQueuedPolishRequests();
    // Restored before the tab change, so the slots that follow that change run with the normal
    // cursor.
    cursor.restore();
    // Emits currentChanged, whose slots run within this call; once restoreWindowLayout has
    // connected its handler, the stored dock layout is applied here, before the last step.
    tabs->setCurrentIndex(index);
    preview->onToolpathSliceStartLineEdit();
}

}  // namespace

void SlicerMain::SlicerQuickSlicePrintPreview()
{
    // openPreview undoes this, so every path from here has to reach it, also with a null viewer or
    // result.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OgreViewer* viewer = currentViewer();
    std::shared_ptr<CommonSlicer> result;
    // Copying the shared pointer makes the preview a co-owner: the result stays alive for it even
    // if the dialog later lets go of its own.
    if (quickResult(viewer) != nullptr)
        result = viewer->quickSliceDialog->quickSlicer;
    openPreview(this, viewer, result);
}

void SlicerMain::SlicerSlicePrintPreview()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OgreViewer* viewer = currentViewer();
    std::shared_ptr<CommonSlicer> result;
    // Shares the detailed result in the same way; both kinds reach openPreview as their common
    // base, so one function serves the two commands.
    if (detailedResult(viewer) != nullptr)
        result = viewer->sliceDialog->slicer;
    openPreview(this, viewer, result);
}
