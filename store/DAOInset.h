#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QCryptographicHash;
class QSqlDatabase;
class Ui_quickSlice;

// One inset's width entry; order 0 is the outermost inset.
class DAOInsetEWConfData
{
public:
    int order = 0;
    double extrusionWidth = 0.0;   // mm
    double extrusionOverlap = 0.0; // mm
    void dump(const QByteArray& header) const;
};

// One insetConf row with its entries. Every producer sets every field.
class DAOInsetConfData
{
public:
    QString Name;        // "QuickSlice" or "DetailedSlice"
    QString Description; // written empty
    int count = 0;
    int cleanupMinimumArea = 0;   // square micrometres
    int cleanupMinimumLength = 0; // micrometres
    int debug = 0;
    double miterLimit = 0.0;
    int advancedInset = 0; // 1: widths set inset by inset
    QList<DAOInsetEWConfData> widths; // outermost first
    void dump(const QByteArray& header) const;
};

// Entry comparison; every flag means "differs".
class DAOInsetEWDiff
{
public:
    bool countDiffers = false;
    QList<bool> widthDiffers;
    QList<bool> overlapDiffers;
};

// The inset section: one insetConf row and one insetextrusionwidthconf row per inset.
// 0 on success, -1 on failure. The form variants are built into the GUI library.
class DAOInset
{
public:
    // Name, Description, count, area, length, debug, miter limit, advanced flag.
    static void Sha1_Inset(const DAOInsetConfData& record, QCryptographicHash* sha1);
    static void Sha1_InsetEW(const DAOInsetEWConfData& entry, QCryptographicHash* sha1);

    // The section row alone; its widths are not used.
    static int SaveProfile_InsertInsetConf(QSqlDatabase* db, qlonglong fkPrinterConf, const DAOInsetConfData& record,
                                           qlonglong& key, QCryptographicHash* sha1);
    static int SaveProfile_InsertInsetEWConf(QSqlDatabase* db, qlonglong fkInsetConf, const DAOInsetEWConfData& entry,
                                             QCryptographicHash* sha1);
    static int SaveProfile_InsertInset(QSqlDatabase* db, qlonglong fkPrinterConf, const DAOInsetConfData& record,
                                       qlonglong& key, QCryptographicHash* sha1);
    // From the quick slicer form: every width the nozzle size unless advanced insets are on.
    static int SaveProfile_InsertInsetQuickSlice(QSqlDatabase* db, qlonglong fkPrinterConf, Ui_quickSlice* form,
                                                 qlonglong& key, QCryptographicHash* sha1);

    // Appends the entries in ascending order; a section without entries gives none and 0.
    static int LoadProfile_InsetEWConf(QSqlDatabase* db, qlonglong fkInsetConf, QList<DAOInsetEWConfData>& widths);
    // A key without a row gives -1 with nothing printed, written or hashed.
    static int LoadProfile_InsetQuickSlice(QSqlDatabase* db, qlonglong key, Ui_quickSlice* form,
                                           QCryptographicHash* sha1);
    static int LoadProfile_Inset(QSqlDatabase* db, qlonglong key, DAOInsetConfData& record, QCryptographicHash* sha1);

    // Six "differs" flags: count, length, area, debug, miter limit (x1000, truncated), advanced.
    static bool Equals(QSqlDatabase* db1, qlonglong key1, QSqlDatabase* db2, qlonglong key2, bool* differs);
    // Widths and overlaps by position (x1000, truncated); lists of different lengths differ.
    static bool Equals_ExtrusionWidths(QSqlDatabase* db1, qlonglong key1, QSqlDatabase* db2, qlonglong key2,
                                       DAOInsetEWDiff& differs);

    // The row's values into a record (entries not read); false without a row.
    static int readSection(QSqlDatabase* db, qlonglong key, DAOInsetConfData& section, bool& found);
};
