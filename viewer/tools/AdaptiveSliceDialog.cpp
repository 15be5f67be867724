/*
 * Sets up a bare dialog and brings it to the front; createSliceDialog() may run again, as it adds
 * a layout only when none exists.
 */
#include "viewer/tools/AdaptiveSliceDialog.h"

#include <QVBoxLayout>

AdaptiveSliceDialog::AdaptiveSliceDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void AdaptiveSliceDialog::createSliceDialog()
{
    setObjectName(QStringLiteral("adaptiveSliceDialog"));
    setWindowTitle(tr("Adaptive Slicing"));
    if (layout() == nullptr)
        new QVBoxLayout(this);
}

void AdaptiveSliceDialog::showSliceDialog()
{
    show();
    raise();
    activateWindow();
}
