#include "projects/ImportQuickSlicerToSlicer.h"

#include <QBoxLayout>
#include <QDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SliceRangeFromQuickSlice.h"
#include "geometry/Log.h"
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
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("SaveProfile"));
    auto* import = window->findChild<QPushButton*>(QStringLiteral("pushButtonSlice"));
    if (cancel != nullptr)
        cancel->disconnect();
    if (import != nullptr)
        import->disconnect();
    window->setWindowTitle(tr("Quick Slicer - read only mode - ") + QStringLiteral("[*]"));
    if (cancel != nullptr) {
        cancel->setText(tr("Cancel"));
        cancel->setToolTip(tr("Cancel"));
    }
    if (import != nullptr) {
        import->setText(tr("Import"));
        import->setToolTip(tr("Import selected profile"));
    }
    firstLayerButton = new QPushButton(tr("Import Only First Layer"), window);
    firstLayerButton->setObjectName(QStringLiteral("importOnlyFirstLayer"));
    if (auto* top = window->findChild<QBoxLayout*>(QStringLiteral("verticalLayout_3")); top != nullptr)
        top->addWidget(firstLayerButton);
    if (cancel != nullptr) {
        cancel->setIcon(QIcon());
        connect(cancel, SIGNAL(released()), this, SLOT(reject()));
    }
    if (import != nullptr) {
        import->setIcon(QIcon());
        connect(import, SIGNAL(released()), this, SLOT(accept()));
    }
    connect(firstLayerButton, SIGNAL(released()), this, SLOT(acceptImportOnlyFirstLayer()));
    // Closing the window (title bar, Escape) is Cancel. Queued: the receiver of closedAndDone
    // may delete the window, which is still inside its close.
    connect(window, &QDialog::finished, this, &ImportQuickSlicerToSlicer::reject, Qt::QueuedConnection);
    if (quickDialog->printerTable != nullptr)
        quickDialog->printerTable->hostFlags |= TableHost::ReadOnly;
    if (quickDialog->printerConfTable != nullptr)
        quickDialog->printerConfTable->hostFlags |= TableHost::ReadOnly;
    if (quickDialog->quickProfileTable != nullptr)
        quickDialog->quickProfileTable->hostFlags |= 2;

    quickDialog->showQuickSliceDialog(true);
    // an empty plate gives the quick dialog nothing to show, but the import needs its window
    if (!window->isVisible()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

ImportQuickSlicerToSlicer::~ImportQuickSlicerToSlicer()
{
    if (quickDialog != nullptr && quickDialog->window != nullptr)
        quickDialog->window->disconnect(this);
    delete quickDialog;
}

void ImportQuickSlicerToSlicer::accept() { importProfile(true, false); }

void ImportQuickSlicerToSlicer::reject()
{
    if (quickDialog != nullptr && quickDialog->window != nullptr)
        quickDialog->window->hide();
    emit closedAndDone(this);
}

void ImportQuickSlicerToSlicer::importProfile(bool showConfirmation, bool firstLayer)
{
    if (sliceDialog == nullptr)
        return;
    // the form holds the quick dialog's defaults until a profile is loaded: those are no import
    if (quickDialog == nullptr || !quickDialog->profileLoaded) {
        QMessageBox::critical(quickDialog != nullptr ? quickDialog->window : nullptr, tr("Import QuickSlicer"),
                              tr("No profile loaded, please click on the Load button"));
        return;
    }
    QuickSliceMeshEntry* source = &quickDialog->globalEntry;
    SliceMeshEntry* destination = &sliceDialog->globalEntry;
    bool firstEntryNote = false;
    int written = 0;
    if (source->ui != nullptr) {
        for (int r : rows) {
            if (!sliceRangeAllocated(destination, r)) {
                SLOG_WARNING(Window) << "importProfile" << " : no layer range " << r << ", skipped";
                continue;
            }
            bool asFirstLayer = firstLayer;
            if (r == 0 && rows.size() > 1) {
                asFirstLayer = true;
                firstEntryNote = true;
            }
            SetSliceRangeFromQuickSliceEntry(source, destination, r, asFirstLayer);
            ++written;
        }
    } else {
        SLOG_ERROR(Window) << "importProfile" << " : no quick profile form, nothing imported";
    }
    if (written > 0)
        sliceDialog->setModified(true);
    if (quickDialog->window != nullptr)
        quickDialog->window->hide();
    // a success is said only for ranges that were written
    if (showConfirmation && written > 0) {
        QString text = tr("Import performed.");
        if (firstEntryNote)
            text += tr("NB: The first entry was imported as first layer.");
        QMessageBox::information(sliceDialog->form.window, tr("Import QuickSlicer"), text, QMessageBox::Ok);
    }
    // the receiver may delete this importer: nothing of it is touched after the signal
    emit closedAndDone(this);
}

void ImportQuickSlicerToSlicer::importFirstLayerProfile(bool showConfirmation) { importProfile(showConfirmation, true); }

void ImportQuickSlicerToSlicer::acceptImportOnlyFirstLayer() { importProfile(true, true); }
