#pragma once

#include <QDialog>

#include "app/GPXDialogForm.h"

// Settings of the external GPX converter. The form's widgets are the data; the stores
// read and write them in place. The command-line composition grows here.
class GPXDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GPXDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GPXDialog() override;

    Ui_gpxOutputDialog ui;
};
