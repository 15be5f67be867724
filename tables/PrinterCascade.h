#pragma once

#include <QString>
#include <QtGlobal>

class QSqlDatabase;

// What goes with a printer when it is deleted: its bundles, the quick, detailed and adaptive
// profiles of those bundles, and every row that carries one of its bundles (the sections of
// the profiles, the slicer configurations) or the printer itself (its parts). Projects are
// never deleted with it: a printer that a project uses, or whose profiles one uses, stays.
struct PrinterCascade {
    qlonglong printer = -1;
    int bundles = 0;
    int quickProfiles = 0;
    int detailedProfiles = 0;
    int adaptiveProfiles = 0;
    int otherRows = 0;  // section, part, link and default rows
    int projects = 0;   // projects using the printer, its bundles or their profiles

    // Counts the projects that keep `printer`; false when a statement fails.
    static bool countProjects(QSqlDatabase& db, qlonglong printer, int& projects);
    // Deletes the printer and everything that goes with it inside the caller's transaction
    // (which decides, once the user saw the counts, whether it stays) and counts what went;
    // false (with the statement reported) when one fails.
    static bool remove(QSqlDatabase& db, qlonglong printer, PrinterCascade& removed);
    // The lines the deletion question lists under "Really delete?".
    QString listing(const QString& printerName) const;
};
