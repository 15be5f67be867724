#pragma once

#include <QDialog>

#include "dialogs/BrimDialogForm.h"

// The brim settings of one configuration; the stores read and write its form in
// place. The dialog's checks and buttons grow here.
class BrimDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BrimDialog(QWidget* parent = nullptr);
    ~BrimDialog() override;

    Ui_dialogBrim ui;
};
