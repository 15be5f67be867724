#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/FieldChecks.h"

class QLineEdit;
class QWidget;

// What a loaded profile put into a form that no slice can use: a field showing a number that
// is not finite ("inf", "nan", a value beyond the double range), or a finite one outside the
// range the job's checks allow, named by its page and label.
namespace LoadedValueChecks {

struct Fault {
    QLineEdit* field = nullptr;
    QString page;   // the tab titles from the outer one in, joined by " / "
    QString label;  // the form label of the field, else its object name
    QString text;   // what the field shows
    // outside its range: the limits it breaks, as the job's check gives them
    std::optional<RangeField> range;
};

// Every such field under `root` (shown or not), in widget order.
std::vector<Fault> nonFiniteFields(QWidget* root);

// Every field of `limits` under `root` whose text is a finite number outside its range, in the
// order given. A field that may hold "not set" (`unsetUntilTyped`) passes empty or negative,
// as the job's check passes it before the user types there.
std::vector<Fault> outOfRangeFields(QWidget* root, const std::vector<RangeField>& limits);

// One line per fault: "<page>, <label>: <text>", for a value out of range followed by the
// range it breaks ("... : -5 is not within 0 to 150 °C").
QStringList describe(const std::vector<Fault>& faults);

// Brings the page of the fault forward in every tab widget above its field.
void bringForward(const Fault& fault);

}  // namespace LoadedValueChecks
