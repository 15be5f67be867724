/*
 * Builds a quick slicer dialog, reworks it into a read-only picker and signals when the user is
 * done with it. The constructor does the whole setup: it creates the window, gives two of its
 * buttons a new role, adds a third, sets flags on the tables and then shows the window. The button
 * slots lead to reject or importProfile, which hide the window before they emit closedAndDone.
 */
#include "dialogs/ImportQuickSlicerToSlicer.h"

#include <iostream>

#include <QBoxLayout>
#include <QDialog>
#include <QIcon>
#include <QPushButton>

#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tables/TableFrame.h"
#include "viewer/OgreViewer.h"

ImportQuickSlicerToSlicer::ImportQuickSlicerToSlicer(OgreViewer* viewer) : QObject(nullptr)
{
    quickDialog = new QuickSliceDialog(viewer);
    quickDialog->viewer = viewer;
    quickDialog->db = viewer != nullptr ? viewer->database : nullptr;
    quickDialog->createWindow(viewer);
    quickDialog->createDialogs();
    quickDialog->SetCore(true);
    quickDialog->readOnly = true;

    QDialog* window = quickDialog->window;
    // Both buttons are looked up by object name, which works only once createWindow has made the
    // form. A name that is not found skips that button's setup.
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("SaveProfile"));
    auto* import = window->findChild<QPushButton*>(QStringLiteral("pushButtonSlice"));
    if (cancel != nullptr) {
        // Drops every connection of the button's signals, so a click no longer runs what the quick
        // dialog had attached to it. It must come before the connect below, which it would
        // otherwise remove too.
        cancel->disconnect();
        cancel->setText(tr("Cancel"));
        cancel->setToolTip(tr("Cancel"));
        cancel->setIcon(QIcon());
        connect(cancel, SIGNAL(released()), this, SLOT(reject()));
    }
    if (import != nullptr) {
        import->disconnect();
        import->setText(tr("Import"));
        import->setToolTip(tr("Import selected profile"));
        import->setIcon(QIcon());
        connect(import, SIGNAL(released()), this, SLOT(accept()));
        firstLayerButton = new QPushButton(tr("Import Only First Layer"), import->parentWidget());
        firstLayerButton->setObjectName(QStringLiteral("importOnlyFirstLayer"));
        connect(firstLayerButton, SIGNAL(released()), this, SLOT(acceptImportOnlyFirstLayer()));
        // indexOf gives -1 when the layout does not hold the import button directly; without the
        // test, -1 + 1 would put the new button at index 0. With import at index 2 it goes to 3,
        // right after it.
        if (auto* box = window->findChild<QBoxLayout*>(QStringLiteral("verticalLayout_3"));
            box != nullptr && box->indexOf(import) >= 0)
            box->insertWidget(box->indexOf(import) + 1, firstLayerButton);
    }
    window->setWindowTitle(tr("Quick Slicer - read only mode - ") + QStringLiteral("[*]"));
    if (quickDialog->printerTable != nullptr)
        quickDialog->printerTable->hostFlags |= TableHost::ReadOnly;
    if (quickDialog->printerConfTable != nullptr)
        quickDialog->printerConfTable->hostFlags |= TableHost::ReadOnly;
    if (quickDialog->quickProfileTable != nullptr)
        quickDialog->quickProfileTable->hostFlags |= 2;

    quickDialog->showQuickSliceDialog(true);
    // an empty plate gives the quick dialog nothing to show: the import needs its window anyway
    if (!window->isVisible()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

// If the viewer has already destroyed the quick dialog, the QPointer is null and the delete does
// nothing.
ImportQuickSlicerToSlicer::~ImportQuickSlicerToSlicer() { delete quickDialog; }

void ImportQuickSlicerToSlicer::accept() { importProfile(true, false); }

void ImportQuickSlicerToSlicer::acceptImportOnlyFirstLayer() { importProfile(true, true); }

void ImportQuickSlicerToSlicer::reject()
{
    if (quickDialog != nullptr && quickDialog->window != nullptr)
        quickDialog->window->hide();
    // Emitted last, because the listener may destroy this importer: no member may be touched after
    // it.
    emit closedAndDone(this);
}

void ImportQuickSlicerToSlicer::importProfile(bool message, bool firstLayer)
{
    Q_UNUSED(message);
    Q_UNUSED(firstLayer);
    // The QPointer is null before the caller sets it and again once the slicer dialog is
    // destroyed.
    if (sliceDialog == nullptr)
        return;
    // Writing a quick profile into a detailed range needs the quick-to-detailed range
    // conversion, which the profile store does not offer yet: no range is changed, and no
    // import is reported.
    for (int r : rows)
        std::cout << "importProfile" << " : no quick-to-detailed conversion yet, range " << r << " unchanged"
                  << std::endl;
    if (quickDialog != nullptr && quickDialog->window != nullptr)
        quickDialog->window->hide();
    emit closedAndDone(this);
}
