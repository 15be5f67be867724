#pragma once

#include <QDialog>

#include "app/GPXDialogForm.h"

// Settings of the external GPX converter. The form's widgets are the data; the stores
// read and write them in place. Whenever an option changes, the command line to run is
// composed again into `generatedCmdLine`; a custom command line replaces it.
class GPXDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GPXDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GPXDialog() override;

    Ui_gpxOutputDialog ui;

    // The code written after "-m " for each listed machine type, by item index.
    static QString machineCode(int index);

signals:
    void modified();

public slots:
    void setModified();
    void updateDialog();
};
