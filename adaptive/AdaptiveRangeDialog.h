#pragma once

#include <QDialog>

class AdaptiveSliceDialog;

// The layer ranges of the adaptive dialog's last face mapping, one instance at a time; its
// owner fills the widgets (Ui_rangeDialog) and draws the chosen range as a box. Hiding,
// closing or destroying it removes the owner's range boxes from the plate viewer.
class AdaptiveRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit AdaptiveRangeDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    AdaptiveRangeDialog(AdaptiveSliceDialog* owner, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~AdaptiveRangeDialog() override;

    AdaptiveSliceDialog* owner = nullptr;  // not owned; null with the plain constructor

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void clearOwnerRanges();
};
