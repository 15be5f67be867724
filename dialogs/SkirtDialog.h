#pragma once

#include <QDialog>

#include "dialogs/SkirtDialogForm.h"

// The skirt settings of one configuration; the stores read and write its form in
// place. The dialog's checks and buttons grow here.
class SkirtDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SkirtDialog(QWidget* parent = nullptr);
    ~SkirtDialog() override;

    Ui_dialogSkirt ui;
};
