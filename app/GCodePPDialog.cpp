#include "app/GCodePPDialog.h"

GCodePPDialog::GCodePPDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    ui.setupUi(this);
}

GCodePPDialog::~GCodePPDialog() = default;
