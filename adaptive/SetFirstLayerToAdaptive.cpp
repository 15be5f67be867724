/*
 * Copies the keys of the profile loaded in the quick dialog, and that form's first-layer height,
 * into the adaptive dialog when accept() runs. The constructor shows the window at once. accept()
 * changes nothing if either dialog is gone or the profile can't be read; reject() clears this
 * object's own keys and leaves the adaptive dialog's as they are.
 */
#include "adaptive/SetFirstLayerToAdaptive.h"

#include <QLineEdit>

#include "adaptive/AdaptiveSliceDialog.h"
#include "dialogs/QuickSliceDialog.h"

SetFirstLayerToAdaptive::SetFirstLayerToAdaptive(AdaptiveSliceDialog* adaptive) : QuickProfileChooser(adaptive)
{
    openQuickDialog();
}

void SetFirstLayerToAdaptive::accept()
{
    if (adaptiveDialog == nullptr || quickDialog == nullptr || !quickDialog->profileLoaded)
        return;
    LoadedProfile loaded;
    if (!loadedProfile(loaded))
        return;
    accepted = true;
    quickProfilePk = loaded.profilePk;
    printerConfPk = loaded.printerConfPk;
    printerPk = loaded.printerPk;
    adaptiveDialog->firstLayerPrinterPk = qulonglong(printerPk);
    adaptiveDialog->firstLayerProfileSet = true;
    adaptiveDialog->firstLayerPrinterConfPk = qulonglong(printerConfPk);
    adaptiveDialog->firstLayerQuickProfilePk = qulonglong(quickProfilePk);
    // Without such a field in the form, the height stays as it was.
    if (auto* height = quickDialog->window->findChild<QLineEdit*>(QStringLiteral("FirstLayerIncrement")))
        adaptiveDialog->ui.firstLayerHeight->setText(height->text());
    quickDialog->window->hide();
    // Called last, when the keys, flag and height are in place.
    adaptiveDialog->onUpdateFirstLayerProfile();
}

void SetFirstLayerToAdaptive::reject()
{
    if (quickDialog != nullptr)
        quickDialog->window->hide();
    accepted = false;
    quickProfilePk = -1;
    printerConfPk = -1;
    printerPk = -1;
}
