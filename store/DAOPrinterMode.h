#pragma once

#include <QSqlDatabase>
#include <QtGlobal>

class QCryptographicHash;
class Ui_quickSlice;
class Ui_slice;

// One printermodeconf row without its keys.
class DAOPrinterModeConfData
{
public:
    double clearanceHeight = 0.0; // mm, used in partial sequential mode only
    double clearance = 0.0;       // mm, used in partial sequential mode only
    int mode = 0;                 // PrintMode: 0 continuous, 1 partial sequential, 2 sequential
};

// What Equals found different; each flag is set when its field differs.
class DAOPrinterModeDiff
{
public:
    bool dClearanceHeight = false;
    bool dClearance = false;
    bool dMode = false;
};

// The print mode of a profile (printermodeconf) and its links to quick and detailed
// profiles. Takes the open database by value; 0 on success, -1 on failure.
class DAOPrinterMode
{
public:
    // A key without a row is a failure here: three report lines, -1, record untouched.
    static int LoadProfile_PrinterModeConf(QSqlDatabase db, qlonglong key,
                                           DAOPrinterModeConfData& record, bool& found);
    // mode, clearanceHeight, clearance.
    static void Sha1_PrinterModeConf(const DAOPrinterModeConfData& record, QCryptographicHash* hash);

    // Inserts the row; mode, clearanceHeight and clearance enter the hash while they are
    // bound, before the insert runs. The new key goes to newKey on success only.
    static int SaveProfile_PrinterModeConf(QSqlDatabase db, qlonglong printerConfKey,
                                           const DAOPrinterModeConfData& record, qlonglong& newKey,
                                           QCryptographicHash* hash);

    // The links: a profile without one is a failure, reported with its key.
    static int LoadProfile_QuickSlicerPrinterModeConf(QSqlDatabase db, qlonglong quickProfileKey,
                                                      qlonglong& printerModeKey);
    static int SaveProfile_QuickSlicerPrinterModeConf(QSqlDatabase db, qlonglong quickProfileKey,
                                                      qlonglong printerModeKey, qlonglong& newKey);
    static int LoadProfile_DetailedSlicerPrinterModeConf(QSqlDatabase db, qlonglong detailedProfileKey,
                                                         qlonglong& printerModeKey);
    static int SaveProfile_DetailedSlicerPrinterModeConf(QSqlDatabase db, qlonglong detailedProfileKey,
                                                         qlonglong printerModeKey, qlonglong& newKey);

    // Compares the row keyA of db with the row keyB of dbB (clearances x1000, mode exactly).
    // A failed load is reported and the comparison goes on.
    static bool Equals(QSqlDatabase db, QSqlDatabase dbB, qlonglong keyA, qlonglong keyB,
                       DAOPrinterModeDiff& diff);

    // The five print-mode widgets of either slicer form (GUI library).
    // Reading: mode 2 when sequentialFilesPrintingMode is checked, else 1 when
    // sequentialPrintingMode is, else 0; an unreadable clearance gives 0.
    static DAOPrinterModeConfData readForm(const Ui_quickSlice* form);
    static DAOPrinterModeConfData readForm(const Ui_slice* form);
    // Showing: the clearances, and the button of the mode; false for a mode outside 0 to 2,
    // which checks no button.
    static bool writeForm(const DAOPrinterModeConfData& record, Ui_quickSlice* form);
    static bool writeForm(const DAOPrinterModeConfData& record, Ui_slice* form);
};
