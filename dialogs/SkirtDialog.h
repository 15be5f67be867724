#pragma once

#include <QDialog>

#include "dialogs/DialogFieldChecks.h"
#include "ui_dialogSkirt.h"

class QShowEvent;

// The skirt settings of one configuration set. The form's texts and boxes are the settings:
// owners read and write them in place (millimetres as typed). The dialog reports every user
// edit through modified(), an edit in the open dialog once OK takes it (never after Cancel),
// and checks that the numeric fields hold numbers.
class SkirtDialog : public QDialog {
    Q_OBJECT
public:
    explicit SkirtDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SkirtDialog() override;

    Ui_dialogSkirt ui;
    // True when the last checkValues() found a field that is not a number.
    bool error = false;

    // OK: a field that is no number is refused in one box and the dialog stays open for it.
    void accept() override;
    // Cancel (and closing the window): the fields go back to what they held when the dialog
    // was shown, without a box.
    void reject() override;

signals:
    void modified();

public slots:
    // On a bad field sets `error` and shows one critical message (OK runs it; an owner may
    // before it slices).
    void checkValues();
    void setModified();

protected:
    void showEvent(QShowEvent* event) override;

private:
    dialogfieldchecks::FormSnapshot shown_;  // the fields as the dialog was shown
};
