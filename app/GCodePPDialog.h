#pragma once

#include <QDialog>

#include "app/GCodePPDialogForm.h"

// The post-processing command lines of one configuration: a table of Enabled, Name,
// Description and CmdLine, one row per command in run order. Its menu, cell editor and
// runner grow here.
class GCodePPDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GCodePPDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GCodePPDialog() override;

    Ui_gcodePProcessDialog ui;
};
