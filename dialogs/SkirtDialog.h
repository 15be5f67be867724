#pragma once

#include <QDialog>

#include "ui_dialogSkirt.h"

// The skirt settings of one configuration set. The form's texts and boxes are the settings:
// owners read and write them in place (millimetres as typed). The dialog reports every user
// edit through modified() and checks that the numeric fields hold numbers.
class SkirtDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SkirtDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SkirtDialog() override;

    Ui_dialogSkirt ui;
    // True when the last checkValues() found a field that is not a number.
    bool error = false;

signals:
    void modified();

public slots:
    // Runs after OK and Cancel (the dialog is hidden by then); on a bad field sets `error`
    // and shows one critical message.
    void checkValues();
    void setModified();
};
