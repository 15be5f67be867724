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

bool readFiniteNumber(const QString& text, double& value)
{
    bool ok = false;
    const double read = text.toDouble(&ok);
    // Qt reads "nan" and "inf" as numbers; no field means them.
    if (!ok || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

void checkDoubleField(QLineEdit* field, bool& error)
{
    double value = 0.0;
    error = !readFiniteNumber(field->text(), value);
    if (error)
        markFailed(field);
}

bool readsNonFinite(const QString& text)
{
    // an overflow ("1e999") fails the conversion yet gives infinity
    return !std::isfinite(text.toDouble());
}

void checkFiniteIfNumber(QLineEdit* field, bool& error)
{
    error = readsNonFinite(field->text());
    if (error)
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
