#pragma once

#include <QString>

class DAODbVersionData;
class QSqlDatabase;

// Backup copies of a database file and the schema upgrade from "BETA_0" to "R1_1_0".
// No state; GUI thread only.
class DAODbUpdate
{
public:
    // Copies the file beside itself under the first free name
    // <absolute folder>/<base name>_<n>.<complete suffix>, n from 0 up, and hands that name
    // back. Sets the flag when the copy fails (leaves it untouched otherwise); a failed copy
    // leaves no file under the new name.
    static void BackupDatabaseFile(const QString& fileName, bool& error, QString& backupName);

    // Runs the fourteen steps in one transaction, from the file's own version on, printing
    // one progress line per step. On any failure the whole run is rolled back and the flag
    // set; a failed statement appends its text, the database's and the driver's message to
    // errorText, each ended by "\n". A version that names no step commits unchanged.
    static void updateToLast(QSqlDatabase* db, bool& error, QString& errorText);

    // The steps, in the order updateToLast runs them. Each applies only to its own start
    // version and moves the record to its target version.
    static void updateTo_BETA01(DAODbVersionData& record, QSqlDatabase* db, bool& error, QString& errorText);
    static void updateTo_BETA02(DAODbVersionData& record, QSqlDatabase* db, bool& error, QString& errorText);
    static void updateTo_BETA03(DAODbVersionData& record, QSqlDatabase* db, bool& error, QString& errorText);
    static void updateTo_BETA04(DAODbVersionData& record, QSqlDatabase* db, bool& error, QString& errorText);
    static void updateTo_BETA05(DAODbVersionData& record, QSqlDatabase* db, bool& error, QString& errorText);
    static void updateTo_BETA06(DAODbVersionData& record, QSqlDatabase* db, bool& error, QString& errorText);
    static void updateTo_BETA07(DAODbVersionData& record, QSqlDatabase* db, bool& error, QString& errorText);
    static void updateTo_BETA08(DAODbVersionData& record, QSqlDatabase* db, bool& error, QString& errorText);
    static void updateTo_BETA09(DAODbVersionData& record, QSqlDatabase* db, bool& error, QString& errorText);
    static void updateTo_BETA10(DAODbVersionData& record, QSqlDatabase* db, bool& error, QString& errorText);
    static void updateTo_BETA11(DAODbVersionData& record, QSqlDatabase* db, bool& error, QString& errorText);
    static void updateTo_BETA12(DAODbVersionData& record, QSqlDatabase* db, bool& error, QString& errorText);
    static void updateTo_BETA13(DAODbVersionData& record, QSqlDatabase* db, bool& error, QString& errorText);
    static void updateTo_R1_1_0(DAODbVersionData& record, QSqlDatabase* db, bool& error, QString& errorText);
};
