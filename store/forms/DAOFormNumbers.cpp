/*
 * Runs the finite-number check over a list of edits before a save, going through the whole list so
 * that one attempt marks all bad fields, and logs at most one line.
 */
#include "store/forms/DAOFormNumbers.h"

#include "app/FieldChecks.h"
#include "store/DAOLog.h"

#include <QLineEdit>

bool daoformnumbers::refuseNonFinite(const char* operation, std::initializer_list<QLineEdit*> fields)
{
    bool refused = false;
    beginFieldCheck();
    for (QLineEdit* field : fields) {
        // Null stands for a field whose optional form is absent, such as the skirt's.
        if (!field)
            continue;
        bool error = false;
        checkFiniteIfNumber(field, error);  // no number reads 0 as before
        refused = refused || error;
    }
    if (refused)
        DAOLog::line(QLatin1String(operation)
                     + QStringLiteral(" A number is expected, please correct  highlighted fields."));
    return refused;
}
