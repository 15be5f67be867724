#pragma once

#include <QSqlRecord>
#include <QString>
#include <QtGlobal>

class QSqlDatabase;

// What the default selections need of a printer, configuration or profile table view.
class DefaultSelectionView
{
public:
    virtual ~DefaultSelectionView() = default;
    // Selects every shown row whose column 0 equals key and announces it to the view's
    // detail view; no match selects nothing.
    virtual void selectRecord(qlonglong key) = 0;
    // The record of the first selected row, or an empty record.
    virtual QSqlRecord getSelectedRecord() = 0;
};

// The last printer, configuration and profile of each slicer dialog, three defaultprofile
// rows per dialog kind. The wrappers take the dialog's three views in master-to-detail
// order; a wrapper without views returns 0 and does nothing.
class DAODefaultProfile
{
public:
    // A missing row is a failure: the statement report (empty error lines) and -1, key unchanged.
    static int LoadDefaultProfile(QSqlDatabase* db, const QString& name, const QString& tableName, qlonglong* key);
    static int SaveDefaultProfile(QSqlDatabase* db, const QString& name, const QString& tableName,
                                  const qlonglong& key);
    static int DeleteDefaultProfile(QSqlDatabase* db, const QString& name);

    static int LoadDefaultProfile_PrinterQuickSlice(DefaultSelectionView* printers, DefaultSelectionView* configurations,
                                                    DefaultSelectionView* profiles, QSqlDatabase* db);
    static int LoadDefaultProfile_Printer(DefaultSelectionView* printers, DefaultSelectionView* configurations,
                                          DefaultSelectionView* profiles, QSqlDatabase* db);
    static int LoadDefaultProfile_PrinterAdaptativeSlice(DefaultSelectionView* printers,
                                                         DefaultSelectionView* configurations,
                                                         DefaultSelectionView* profiles, QSqlDatabase* db);

    // Delete, three inserts of the current selections (0 for none), then select them again.
    static int SaveDefaultProfile_PrinterQuickSlice(DefaultSelectionView* printers, DefaultSelectionView* configurations,
                                                    DefaultSelectionView* profiles, QSqlDatabase* db);
    static int SaveDefaultProfile_Printer(DefaultSelectionView* printers, DefaultSelectionView* configurations,
                                          DefaultSelectionView* profiles, QSqlDatabase* db);
    static int SaveDefaultProfile_PrinterAdaptativeSlice(DefaultSelectionView* printers,
                                                         DefaultSelectionView* configurations,
                                                         DefaultSelectionView* profiles, QSqlDatabase* db);

    // The choice a load leaves (one of the three wrappers above as `save`), kept where the
    // file can take it: in a write of its own (or the caller's open one), taken back when a
    // statement fails; a read-only connection is not tried. A choice not kept is logged in
    // one line starting with `caller`, and that is all: nothing a load does depends on it.
    // True when it was kept.
    using SaveChoice = int (*)(DefaultSelectionView*, DefaultSelectionView*, DefaultSelectionView*,
                               QSqlDatabase*);
    static bool KeepChoice(SaveChoice save, DefaultSelectionView* printers,
                           DefaultSelectionView* configurations, DefaultSelectionView* profiles,
                           QSqlDatabase* db, const char* caller);
};
