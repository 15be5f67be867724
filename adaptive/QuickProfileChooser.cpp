/*
 * Reuses the quick slice dialog as a read-only picker for a profile. openQuickDialog builds the
 * dialog, turns two of its buttons into Cancel and Set, and watches its window. Hiding that window
 * schedules the chooser for deletion, and the quick dialog goes with it. The chooser must
 * therefore live on the heap, and loadedProfile has to be called before that deletion runs.
 */
#include "adaptive/QuickProfileChooser.h"

#include <QEvent>
#include <QPushButton>
#include <QSqlDatabase>

#include "adaptive/AdaptiveSliceDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "geometry/Log.h"
#include "store/DAOPrinterCore.h"
#include "store/DAOQuickSlicer.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tables/TableFrame.h"
#include "viewer/OgreViewer.h"

QuickProfileChooser::QuickProfileChooser(AdaptiveSliceDialog* adaptive) : QObject(nullptr), adaptiveDialog(adaptive) {}

QuickProfileChooser::~QuickProfileChooser()
{
    // Without this, a hide during the teardown below would call deleteLater on a chooser already
    // in its destructor.
    if (quickDialog != nullptr && quickDialog->window != nullptr)
        quickDialog->window->removeEventFilter(this);
    delete quickDialog;
}

// Meant for one call per chooser: the destructor deletes only the dialog that quickDialog points
// to last.
void QuickProfileChooser::openQuickDialog()
{
    OgreViewer* plate = adaptiveDialog != nullptr ? adaptiveDialog->viewer : nullptr;
    quickDialog = new QuickSliceDialog(plate);
    quickDialog->viewer = plate;
    quickDialog->db = plate != nullptr ? plate->database : (adaptiveDialog != nullptr ? adaptiveDialog->database : nullptr);
    quickDialog->createWindow(plate);
    quickDialog->createDialogs();
    quickDialog->SetCore(true);
    quickDialog->readOnly = true;

    QDialog* window = quickDialog->window;
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("SaveProfile"));
    auto* set = window->findChild<QPushButton*>(QStringLiteral("pushButtonSlice"));
    if (cancel != nullptr) {
        // Drops the button's existing connections, so a click no longer starts the quick dialog's
        // own action beside the chooser's slot.
        cancel->disconnect();
        cancel->setText(tr("Cancel"));
        cancel->setToolTip(tr("Cancel"));
        cancel->setIcon(QIcon());
        connect(cancel, SIGNAL(released()), this, SLOT(reject()));
    }
    if (set != nullptr) {
        set->disconnect();
        set->setText(tr("Set"));
        set->setToolTip(tr("Set selected profile"));
        set->setIcon(QIcon());
        connect(set, SIGNAL(released()), this, SLOT(accept()));
    }
    window->setWindowTitle(tr("Quick Slicer - read only mode - ") + QStringLiteral("[*]"));
    if (quickDialog->printerTable != nullptr)
        quickDialog->printerTable->hostFlags |= TableHost::ReadOnly;
    if (quickDialog->printerConfTable != nullptr)
        quickDialog->printerConfTable->hostFlags |= TableHost::ReadOnly;
    if (quickDialog->quickProfileTable != nullptr)
        quickDialog->quickProfileTable->hostFlags |= 2;
    // Installed before the window is shown, so that its first hide is already noticed.
    window->installEventFilter(this);

    quickDialog->showQuickSliceDialog(true);
    // an empty plate gives the quick dialog nothing to show: the chooser needs its window anyway
    if (!window->isVisible()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

bool QuickProfileChooser::eventFilter(QObject* watched, QEvent* event)
{
    // Deletion is deferred because the window is still handling this event, and deleting the
    // chooser at once would delete its quick dialog too. The event itself is passed on.
    if (quickDialog != nullptr && watched == quickDialog->window && event->type() == QEvent::Hide)
        deleteLater();
    return QObject::eventFilter(watched, event);
}

// Walks upwards from the profile to its printer configuration and then to the printer, since each
// lookup needs the key found before it. The text comes last because it needs all three keys.
bool QuickProfileChooser::loadedProfile(LoadedProfile& out) const
{
    if (quickDialog == nullptr || !quickDialog->profileLoaded || quickDialog->db == nullptr)
        return false;
    QSqlDatabase db = *quickDialog->db;
    // Filled in a local copy, so a lookup that fails halfway leaves out unchanged.
    LoadedProfile found;
    found.profilePk = qlonglong(quickDialog->loadedProfilePk);
    // a lookup that finds no row leaves its key as it was: -1 here
    if (DAOQuickSlicer::LoadParentPrinterConf(db, found.profilePk, found.printerConfPk) != 0 || found.printerConfPk < 0
        || DAOPrinterConf::LoadParentPrinterCore(&db, found.printerConfPk, found.printerPk) != 0 || found.printerPk < 0
        || DAOQuickSlicer::LoadProfileWithPrinter(db, found.printerPk, found.printerConfPk, found.profilePk, found.text)
               != 0) {
        SLOG_ERROR(Window) << "loadedProfile Cannot find the loaded quick profile " << found.profilePk;
        return false;
    }
    out = found;
    return true;
}
