#pragma once

#include <QString>

class QSqlDatabase;

// The schema version of a database file, as the caller holds it.
class DAODbVersionData
{
public:
    QString version; // such as "R1_1_0"; empty when made
};

// Table DbVersion (Version, PK). Every operation takes the record first, then the
// connection; the first row the table returns is the one read and written.
class DAODbVersion
{
public:
    // The flag is true exactly when no version text was read: a failed select writes its
    // statement report, an empty table writes nothing. The record is unchanged then.
    static void Load(DAODbVersionData& record, QSqlDatabase* db, bool& error);

    // The identical text: same length, same UTF-16 code units.
    static bool Equals(const DAODbVersionData& record, const QString& text);

    // Writes the text into the first row and into the record (the record takes it even when
    // the update then fails). An empty table changes nothing and counts as success.
    static void UpdateVersion(DAODbVersionData& record, QSqlDatabase* db, const QString& version,
                              bool& error);
};
