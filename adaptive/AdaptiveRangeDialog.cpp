/*
 * Takes the owner's range boxes out of the viewer on close, hide and destruction, through one
 * helper that may run repeatedly.
 */
#include "adaptive/AdaptiveRangeDialog.h"

#include <QCloseEvent>
#include <QHideEvent>

#include "adaptive/AdaptiveSliceDialog.h"
#include "viewer/OgreViewer.h"

AdaptiveRangeDialog::AdaptiveRangeDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

AdaptiveRangeDialog::AdaptiveRangeDialog(AdaptiveSliceDialog* owner, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), owner(owner)
{
}

AdaptiveRangeDialog::~AdaptiveRangeDialog() { clearOwnerRanges(); }

void AdaptiveRangeDialog::closeEvent(QCloseEvent* event)
{
    clearOwnerRanges();
    QDialog::closeEvent(event);
}

void AdaptiveRangeDialog::hideEvent(QHideEvent* event)
{
    clearOwnerRanges();
    QDialog::hideEvent(event);
}

void AdaptiveRangeDialog::clearOwnerRanges()
{
    // The plain constructor leaves owner null, and the owner may have no viewer or scene, so each
    // link is tested first.
    if (owner != nullptr && owner->viewer != nullptr && owner->viewer->sceneManager != nullptr)
        owner->viewer->clearLayersRanges();
}
