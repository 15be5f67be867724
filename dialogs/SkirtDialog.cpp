#include "dialogs/SkirtDialog.h"

SkirtDialog::SkirtDialog(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
}

SkirtDialog::~SkirtDialog() = default;
