// Menu actions of the main window: their connections, the exit command and the
// recent-file list.
#include "app/SlicerMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QTextBrowser>
#include <QUrl>

#include "app/PreferencesDialog.h"
#include "projects/ProjectDialog.h"
#include "ui_MainWindow.h"
#include "update/CheckForUpdate.h"

// Wires the window's menu actions to its slots and keeps the list of recently imported files. The
// constructor calls createActions first, which makes ten hidden actions, and then
// createRecentFileMenu, which puts them in their menu and fills them. The list itself lives in
// QSettings: setCurrentFile rewrites it and has each main window reread it through
// updateRecentFileActions, so the actions only mirror the stored list. The other slots close the
// window, open the folder of saved G-code and bring up the preferences. The form, the preferences
// dialog and the project dialog must exist before createActions runs.
void SlicerMain::createActions()
{
    connect(ui->actionExit, &QAction::triggered, this, &SlicerMain::FileExit);
    connect(ui->actionFileImport, &QAction::triggered, this, &SlicerMain::FileImport);
    connect(ui->actionImport_Models_keep_origin, &QAction::triggered, this,
            &SlicerMain::FileImportKeepOrigin);
    // The loop variable is a reference to the pointer, so each new action is stored in the member
    // array and not in a copy.
    for (QAction*& action : recentFileActions) {
        action = new QAction(this);
        // Stays hidden until updateRecentFileActions gives it a path, so unused places leave no
        // blank menu entries.
        action->setVisible(false);
        // All ten share one slot; what tells them apart is the path each carries as its text and
        // data.
        connect(action, &QAction::triggered, this, &SlicerMain::FileImportRecent);
    }

    // Each row pairs an action with a slot that takes no argument; Qt drops the checked flag that
    // triggered() sends. Connecting copies both pointers, so the table may be local. An action
    // listed twice would run its slot twice per click.
    const struct {
        QAction* action;
        void (SlicerMain::*slot)();
    } table[] = {
        {ui->actionProjectNew, &SlicerMain::ProjectNew},
        {ui->actionProjectOpen, &SlicerMain::ProjectLoad},
        {ui->actionProjectSave, &SlicerMain::ProjectSave},
        {ui->actionSlicerImportModel, &SlicerMain::SlicerImportModel},
        {ui->actionSlicerExportBed, &SlicerMain::SlicerExportBed},
        {ui->actionSlicerExportSelection, &SlicerMain::SlicerExportSelection},
        {ui->actionUndo, &SlicerMain::EditUndo},
        {ui->actionRedo, &SlicerMain::EditRedo},
        {ui->actionDuplicate, &SlicerMain::EditDuplicate},
        {ui->actionDuplicate_Many, &SlicerMain::EditDuplicateMany},
        {ui->actionDelete, &SlicerMain::EditDelete},
        {ui->actionGroup, &SlicerMain::EditGroup},
        {ui->actionUnGroup, &SlicerMain::EditUnGroup},
        {ui->actionRename_Group, &SlicerMain::EditRenameGroup},
        {ui->actionDeselect_All, &SlicerMain::EditDeselectAll},
        {ui->actionAlign_Meshes_Origins, &SlicerMain::EditAlignMeshesOrigins},
        {ui->actionReset_Meshes_Origins, &SlicerMain::EditResetMeshesOrigins},
        {ui->actionAlign_X_Min, &SlicerMain::AlignXMin},
        {ui->actionAlign_Y_Min, &SlicerMain::AlignYMin},
        {ui->actionAlign_Z_Min, &SlicerMain::AlignZMin},
        {ui->actionAlign_X_Max, &SlicerMain::AlignXMax},
        {ui->actionAlign_Y_Max, &SlicerMain::AlignYMax},
        {ui->actionAlign_Z_Max, &SlicerMain::AlignZMax},
        {ui->actionAlign_X_Center, &SlicerMain::AlignXCenter},
        {ui->actionAlign_Y_Center, &SlicerMain::AlignYCenter},
        {ui->actionAlign_Z_Center, &SlicerMain::AlignZCenter},
        {ui->actionAlign_Z_Zero, &SlicerMain::AlignZZero},
        {ui->actionSlicerClearPlater, &SlicerMain::SlicerClearPlater},
        {ui->actionSlicerQuintrel, &SlicerMain::SlicerQuintrel},
        {ui->actionSlicerSlice, &SlicerMain::SlicerSlice},
        {ui->actionSlicerAdaptative, &SlicerMain::SlicerAdaptativeSlice},
        {ui->actionQuickSliceStatusReports, &SlicerMain::SlicerQuickSliceStatusReports},
        {ui->actionSliceStatusReports, &SlicerMain::SlicerSliceStatusReports},
        {ui->actionQuickSliceStatistics, &SlicerMain::SlicerQuickSliceStatistics},
        {ui->actionSliceStatistics, &SlicerMain::SlicerSliceStatistics},
        {ui->actionSlicePrintPreview, &SlicerMain::SlicerSlicePrintPreview},
        {ui->actionQuickSlicePrintPreview, &SlicerMain::SlicerQuickSlicePrintPreview},
        {ui->actionSliceSaveGCode, &SlicerMain::SlicerSliceSaveGCode},
        {ui->actionQuickSliceSaveGCode, &SlicerMain::SlicerQuickSliceSaveGCode},
        {ui->actionQuickSliceGPX, &SlicerMain::SlicerQuickSliceGPX},
        {ui->actionQuickSliceGCodePPR, &SlicerMain::SlicerQuickSliceGCodePPR},
    };
    for (const auto& row : table)
        connect(row.action, &QAction::triggered, this, row.slot);

    // These two go straight to the project dialog without a slot of this window, so projectDialog
    // must already be set here.
    connect(ui->actionSlicerImport, &QAction::triggered, projectDialog, &ProjectDialog::importProject);
    connect(ui->actionSlicerExport, &QAction::triggered, projectDialog, &ProjectDialog::exportProject);

    const struct {
        QAction* action;
        void (SlicerMain::*slot)();
    } rest[] = {
        {ui->actionSettingsPrinters, &SlicerMain::SettingsPrinters},
        {ui->actionSettingsSlicing, &SlicerMain::SettingsSlicing},
        {ui->actionSettingsFilaments, &SlicerMain::SettingsFilaments},
        {ui->actionSettingsMisc, &SlicerMain::SettingsMisc},
        {ui->actionSettingsPreferences, &SlicerMain::SettingsPreferences},
        {ui->actionCamera, &SlicerMain::SettingsCamera},
        {ui->actionPresets, &SlicerMain::SettingsPresets},
        {ui->actionBed_Parameters, &SlicerMain::SettingsBedParameters},
        {ui->actionAbout, &SlicerMain::HelpAbout},
        {ui->actionCredits, &SlicerMain::HelpCredits},
        {ui->actionTutorials, &SlicerMain::HelpTutorial},
        {ui->actionWebSite, &SlicerMain::HelpWebSite},
        {ui->actionForum, &SlicerMain::HelpForum},
        {ui->actionSupport, &SlicerMain::HelpSupport},
        {ui->actionCheckForUpdate, &SlicerMain::HelpCheckForUpdate},
    };
    for (const auto& row : rest)
        connect(row.action, &QAction::triggered, this, row.slot);
}

void SlicerMain::FileExit() {
    // a close event as the window's close button sends, so the layout is kept before the
    // tabs go, as for any close
    close();
}

// Moves the file to the front of the stored list. With a, b, c stored, importing c gives c, a, b;
// importing a new d gives d, a, b, c.
void SlicerMain::setCurrentFile(const QString& fileName)
{
    currentFile = fileName;
    QSettings settings;
    QStringList files = settings.value("recentImportFilesList").toStringList();
    // Removing the name before prepending it keeps a file from appearing twice.
    files.removeAll(fileName);
    files.prepend(fileName);
    // Ten is the size of recentFileActions; the oldest names, at the end, are dropped. The loop
    // also shortens a stored list that was longer.
    while (files.size() > 10)
        files.removeLast();
    // Must be stored before the windows are refreshed, as each of them reads the list back from
    // the settings.
    settings.setValue("recentImportFilesList", files);
    // Top-level widgets include dialogs too; the cast yields null for whatever is not a main
    // window.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (SlicerMain* window = qobject_cast<SlicerMain*>(widget))
            window->updateRecentFileActions();
    }
}

void SlicerMain::updateRecentFileActions()
{
    QSettings settings;
    const QStringList files = settings.value("recentImportFilesList").toStringList();
    // With three stored files, actions 0 to 2 are filled and shown and 3 to 9 hidden. A missing
    // key reads as an empty list, so n is 0 and all are hidden. The cap keeps the index inside the
    // array.
    const int n = qMin(files.size(), 10);
    for (int i = 0; i < n; ++i) {
        recentFileActions[i]->setText(files[i]);
        recentFileActions[i]->setData(files[i]);
        recentFileActions[i]->setVisible(true);
    }
    for (int i = n; i < 10; ++i)
        recentFileActions[i]->setVisible(false);
}

// Needs the actions from createActions, as the refresh below dereferences every array entry. They
// are added to the menu once; later changes touch only their text, data and visibility.
void SlicerMain::createRecentFileMenu()
{
    for (QAction* action : recentFileActions)
        ui->menuImport_Recent_Files_2->addAction(action);
    updateRecentFileActions();
}

// Runs when the saved G-code dialog is accepted. The first line of the path box is enough to find
// the folder: "/out/a.gcode" gives "/out".
void SlicerMain::openTargetFolder()
{
    if (openTargetPath->isChecked()) {
        // the saved files, one a line, all in one folder
        const QString dir = QFileInfo(path->toPlainText().section('\n', 0, 0)).absoluteDir().absolutePath();
        QDesktopServices::openUrl(QUrl::fromLocalFile(dir));
    }
    // Hidden, not deleted, and whether or not the box was ticked: the window keeps this one dialog
    // for the next save.
    gcodeSavedDialog->hide();
}

void SlicerMain::SettingsPreferences()
{
    // Loaded again at each opening, before the dialog becomes visible.
    preferencesDialog->loadPreferences();
    preferencesDialog->show();
    // show() does nothing for a dialog that is already open, so raising and activating bring it
    // out from behind other windows.
    preferencesDialog->raise();
    preferencesDialog->activateWindow();
}
