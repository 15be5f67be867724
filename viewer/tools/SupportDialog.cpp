/*
 * Builds the support dialog's widgets in one column and hands them out through public pointers.
 * Only OK and Cancel are wired here, to accept and reject; the other controls do nothing until
 * code holding those pointers connects them.
 */
#include "viewer/tools/SupportDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

SupportDialog::SupportDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName(QStringLiteral("supportDialog"));
    setWindowTitle(tr("Supports"));
    // Constructing the layout on the dialog installs it, and each widget has the dialog as parent,
    // so Qt deletes them all with it.
    auto* layout = new QVBoxLayout(this);
    manualSupports = new QPushButton(tr("Manual Selection"), this);
    // Object names stay untranslated, so lookups by name work in any language.
    manualSupports->setObjectName(QStringLiteral("manualSupports"));
    paintSupports = new QPushButton(tr("Paint Supports"), this);
    paintSupports->setObjectName(QStringLiteral("paintSupports"));
    clearPaintedSupports = new QPushButton(tr("Clear Painted Supports"), this);
    clearPaintedSupports->setObjectName(QStringLiteral("clearPaintedSupports"));
    showSupportsSurfaces = new QCheckBox(tr("Show Supports Surfaces"), this);
    showSupportsSurfaces->setObjectName(QStringLiteral("showSupportsSurfaces"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(manualSupports);
    layout->addWidget(paintSupports);
    layout->addWidget(clearPaintedSupports);
    layout->addWidget(showSupportsSurfaces);
    layout->addWidget(buttons);
}
