#pragma once

#include <QString>
#include <QtGlobal>

class QSqlDatabase;
class QWidget;

// What goes with a printer or a bundle when it is deleted: the bundles (of a printer), the
// quick, detailed and adaptive profiles of those bundles (and the adaptive profiles built on
// their quick profiles), and every row that belongs only to them: the sections of the
// profiles and the rows under the sections (infill patterns, extruders and their retraction,
// travel and travel order, supports, ...), the slicer configurations, the default choices
// naming any of them and, for a printer, its parts. Projects are never deleted with it: a
// printer or bundle that a project uses, or whose profiles one uses, stays.
struct PrinterCascade {
    enum class Owner { Printer, Bundle };

    Owner owner = Owner::Printer;
    qlonglong key = -1;
    int bundles = 0;
    int quickProfiles = 0;
    int detailedProfiles = 0;
    int adaptiveProfiles = 0;
    int otherRows = 0;  // section, part, link and default rows

    // Counts the projects that keep the printer or bundle `key`; false when a statement fails.
    static bool countProjects(QSqlDatabase& db, Owner owner, qlonglong key, int& projects);
    // Deletes the printer or bundle and everything that goes with it inside the caller's
    // transaction and counts what went; false (with the statement reported) when one fails.
    static bool remove(QSqlDatabase& db, Owner owner, qlonglong key, PrinterCascade& removed);
    // The lines the deletion question lists under "Really delete?".
    QString listing(const QString& name) const;

    // The delete a user asks for, titled "Deletion confirmation": refused with a box while a
    // project uses it; else the question lists what goes (counted by a deletion taken back at
    // once, so no write lock is held while it is open) and Yes deletes it all in one
    // transaction. A lock or a failed statement is named in a box and keeps every row. True
    // when it was deleted.
    static bool confirmAndRemove(QWidget* parent, QSqlDatabase& db, Owner owner, qlonglong key,
                                 const QString& name);
};
