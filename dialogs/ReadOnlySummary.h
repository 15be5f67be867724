#pragma once

#include <QObject>

class QComboBox;
class QEvent;
class QLineEdit;

// The kind box and the density and overlap fields beside an infill button mirror that
// button's infill dialog: they take no pick and no typing of the user's, and change only
// as the dialog writes them. What the program sets still shows.
class ReadOnlySummary : public QObject
{
public:
    // Any of the three may be null; the filter is owned by the kind box.
    static void apply(QComboBox* kind, QLineEdit* density, QLineEdit* overlap);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ReadOnlySummary(QComboBox* kind);
};
