#include "app/FieldChecks.h"

#include <cmath>

#include <QLineEdit>

namespace {
void markFailed(QLineEdit* field)
{
    field->selectAll();
    field->setFocus(Qt::OtherFocusReason);
}
}  // namespace

void beginFieldCheck() {}

void checkDoubleField(QLineEdit* field, bool& error)
{
    error = true;
    bool ok = false;
    const double value = field->text().toDouble(&ok);
    // Qt reads "nan" and "inf" as numbers; no field means them.
    if (ok && std::isfinite(value)) {
        error = false;
        return;
    }
    markFailed(field);
}

void checkIntField(QLineEdit* field, bool& error)
{
    error = true;
    bool ok = false;
    field->text().toInt(&ok, 10);
    if (ok) {
        error = false;
        return;
    }
    markFailed(field);
}
