#include "dialogs/RaftDialog.h"

RaftDialog::RaftDialog(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
}

RaftDialog::~RaftDialog() = default;
