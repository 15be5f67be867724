#include "dialogs/BrimDialog.h"

BrimDialog::BrimDialog(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
}

BrimDialog::~BrimDialog() = default;
