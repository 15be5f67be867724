#include "store/forms/DAOFormNumbers.h"

#include "app/FieldChecks.h"
#include "store/DAOLog.h"

#include <QLineEdit>

#include <cmath>

bool daoformnumbers::refuseNonFinite(const char* operation, std::initializer_list<QLineEdit*> fields)
{
    bool refused = false;
    beginFieldCheck();
    for (QLineEdit* field : fields) {
        if (!field)
            continue;
        bool ok = false;
        const double value = field->text().toDouble(&ok);
        if (!ok || std::isfinite(value))
            continue; // no number reads 0 as before
        bool error = false;
        checkDoubleField(field, error);
        refused = refused || error;
    }
    if (refused)
        DAOLog::line(QLatin1String(operation)
                     + QStringLiteral(" A number is expected, please correct  highlighted fields."));
    return refused;
}
