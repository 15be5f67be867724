#pragma once

#include <QSqlDatabase>
#include <QtGlobal>

class QCryptographicHash;

// One printermodeconf row without its keys.
class DAOPrinterModeConfData
{
public:
    double clearanceHeight = 0.0; // mm, used in partial sequential mode only
    double clearance = 0.0;       // mm, used in partial sequential mode only
    int mode = 0;                 // PrintMode: 0 continuous, 1 partial sequential, 2 sequential
};

// The print mode of a profile (printermodeconf) and its links to quick and detailed
// profiles. Takes the open database by value; 0 on success, -1 on failure.
class DAOPrinterMode
{
public:
    // Inserts the row; mode, clearanceHeight and clearance enter the hash while they are
    // bound, before the insert runs. The new key goes to newKey on success only.
    static int SaveProfile_PrinterModeConf(QSqlDatabase db, qlonglong printerConfKey,
                                           const DAOPrinterModeConfData& record, qlonglong& newKey,
                                           QCryptographicHash* hash);

    // Links a detailed profile to its printer-mode row.
    static int SaveProfile_DetailedSlicerPrinterModeConf(QSqlDatabase db, qlonglong detailedProfileKey,
                                                         qlonglong printerModeKey, qlonglong& newKey);
};
