#pragma once

#include <QDialog>

#include "dialogs/RaftDialogForm.h"

// The raft settings of one configuration; the stores read and write its form in
// place. The dialog's checks and buttons grow here.
class RaftDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RaftDialog(QWidget* parent = nullptr);
    ~RaftDialog() override;

    Ui_dialogRaft ui;
};
