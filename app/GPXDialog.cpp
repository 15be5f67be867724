#include "app/GPXDialog.h"

GPXDialog::GPXDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    ui.setupUi(this);
}

GPXDialog::~GPXDialog() = default;
