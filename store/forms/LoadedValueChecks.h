#pragma once

#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

// What a loaded profile put into a form that no slice can use: a field showing a number that
// is not finite ("inf", "nan", a value beyond the double range), named by its page and label.
namespace LoadedValueChecks {

struct Fault {
    QLineEdit* field = nullptr;
    QString page;   // the tab titles from the outer one in, joined by " / "
    QString label;  // the form label of the field, else its object name
    QString text;   // what the field shows
};

// Every such field under `root` (shown or not), in widget order.
std::vector<Fault> nonFiniteFields(QWidget* root);

// One line per fault: "<page>, <label>: <text>".
QStringList describe(const std::vector<Fault>& faults);

// Brings the page of the fault forward in every tab widget above its field.
void bringForward(const Fault& fault);

}  // namespace LoadedValueChecks
