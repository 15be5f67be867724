// Tabs of the main window: the current plate viewer, enabled actions, title, closing.
#include "app/SlicerMain.h"

#include <iostream>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include "ui_MainWindow.h"

OgreViewer* SlicerMain::currentViewer() { return nullptr; }

void SlicerMain::updateActionsEnabled()
{
    OgreViewer* viewer = currentViewer();
    const bool plate = viewer != nullptr;
    for (QAction* action : {ui->actionSlicerImportModel, ui->actionSlicerExportBed,
                            ui->actionSlicerClearPlater, ui->actionSlicerQuintrel,
                            ui->actionSlicerSlice})
        action->setEnabled(plate);
    ui->menuEdit->setEnabled(plate);
    const bool quickResult = false;
    const bool detailedResult = false;
    ui->actionQuickSlicePrintPreview->setEnabled(plate && quickResult);
    ui->actionQuickSliceSaveGCode->setEnabled(plate && quickResult);
    ui->actionSlicePrintPreview->setEnabled(plate && detailedResult);
    ui->actionSliceSaveGCode->setEnabled(plate && detailedResult);
}

void SlicerMain::updateWindowTitle()
{
    const QString text = tabs != nullptr ? tabs->tabText(tabs->currentIndex()) : QString();
    if (text.isEmpty())
        setWindowTitle(tr("Quintrel3D Slicer "));
    else
        setWindowTitle(tr("Quintrel3D Slicer | ") + text);
}

void SlicerMain::createStatusBar() { statusBar()->showMessage(tr("Ready")); }

void SlicerMain::currentTabIndex_(int)
{
    updateActionsEnabled();
    updateWindowTitle();
    ui->toolBar->hide();
}

void SlicerMain::restoreToolbarState(OgreViewer* viewer)
{
    if (viewer == nullptr)
        return;
    checkToolActions(viewer);
}

void SlicerMain::checkToolActions(OgreViewer*)
{
}

void SlicerMain::closeTab_(int index) { closeTab_(index, false); }

void SlicerMain::closeTab_(int index, bool force)
{
    if (!force) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, tr("Closing tab"), tr("Are you sure to close this tab ?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        if (answer != QMessageBox::Yes)
            return;
    }
    QWidget* widget = tabs->widget(index);
    if (widget == nullptr)
        return;
    delete widget;
}

void SlicerMain::closeEvent(QCloseEvent* event)
{
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, tr("Exiting"), tr("Are you sure ?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    event->accept();
    while (tabs->count() > 0) {
        const int last = tabs->count() - 1;
        currentTabIndex_(last);
        closeTab_(last, true);
    }
    QCoreApplication::quit();
}

void SlicerMain::ProjectNew() {}
