#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>

class QDateTime;
class QSqlDatabase;
class QTableWidget;
class QTextEdit;

// The widgets of a statistics window that the statistics store reads and fills.
class StatWindowWidgets
{
public:
    QTextEdit* textEdit = nullptr;          // the run's log
    QTableWidget* tableCore = nullptr;      // Metric, Unit, Value
    QTableWidget* tableProject = nullptr;   // Metric, Unit, Value
    QTableWidget* tableSlices = nullptr;    // Slice
    QTableWidget* tableSliceDetail = nullptr;

    // Any window with these five widgets under these names.
    template <class Window>
    static StatWindowWidgets of(Window& window)
    {
        StatWindowWidgets w;
        w.textEdit = window.textEdit;
        w.tableCore = window.tableCore;
        w.tableProject = window.tableProject;
        w.tableSlices = window.tableSlices;
        w.tableSliceDetail = window.tableSliceDetail;
        return w;
    }
};

// Statistics of slicing runs: entries (statentry with their rows), their links to quick and
// detailed profiles and the links of projects to those. Texts are kept exactly as shown.
// Failures write one tag line ("<operation>" + a "Problem @" text); Save_SliceEntries adds
// the statement report. Rows are only ever added.
class DAOStats
{
public:
    class StatMetric
    {
    public:
        QString metric;
        QString unit;
        QString value;
    };
    class StatExtruder
    {
    public:
        QString name;
        QVector<StatMetric> metrics;
    };
    class StatSlice
    {
    public:
        QString slice; // "Slice " and the number
        QVector<StatMetric> totals;
        QVector<StatExtruder> extruders;
    };
    class StatEntry
    {
    public:
        QVector<StatMetric> core;
        QVector<StatMetric> project;
        QVector<StatSlice> slices;
        QString logs;
    };
    class StatLink
    {
    public:
        qlonglong fk_statentry = 0;
        QString datetime; // ISO 8601 in UTC, as stored
    };

    // Creates the indexes by owner of the statistics rows where a file lacks them; silent.
    static void ensureIndexes(QSqlDatabase* db);

    // The moment of a link as ISO 8601 in UTC ("2019-03-14T10:05:07Z"), taken from
    // QDateTime::currentDateTimeUtc(). Tests replace the clock; an empty one restores it.
    static QString now();
    static void setClock(std::function<QDateTime()> clock);

    static int SaveStats_QuickSlice(QSqlDatabase* db, qulonglong quickProfileKey, const StatEntry& entry,
                                    qulonglong& linkKey, qulonglong& entryKey);
    static int SaveStats_DetailedSlice(QSqlDatabase* db, qulonglong detailedProfileKey, const StatEntry& entry,
                                       qulonglong& linkKey, qulonglong& entryKey);
    static int SaveStats_Entry(QSqlDatabase* db, const StatEntry& entry, qulonglong& entryKey);
    // All slice rows, then all totals, then each extruder with its rows, in a transaction of
    // its own when none is open; inside a caller's transaction it neither commits nor rolls
    // back, so the caller's transaction stays the caller's.
    static int Save_SliceEntries(QSqlDatabase* db, qulonglong entryKey, const QVector<StatSlice>& slices);
    // tableName is "statcore" or "statproject".
    static int Save_EntryBases(QSqlDatabase* db, const QString& tableName, qulonglong entryKey,
                               const QVector<StatMetric>& rows);
    static int SaveStats_Project(QSqlDatabase* db, qulonglong projectKey, bool hasQuick, qulonglong quickLinkKey,
                                 bool hasDetailed, qulonglong detailedLinkKey);

    // A key without a row leaves the entry as it was and succeeds.
    static int LoadStats_Entry(QSqlDatabase* db, qulonglong entryKey, StatEntry& entry);
    static int Load_SliceEntries(QSqlDatabase* db, qulonglong entryKey, QVector<StatSlice>& slices);
    // Only the two metric tables are accepted as tableName; nothing runs for any other text.
    static int Load_EntryBases(QSqlDatabase* db, const QString& tableName, qulonglong entryKey,
                               QVector<StatMetric>& rows);
    static int LoadStats_QuickSlice(QSqlDatabase* db, qulonglong quickProfileKey, QVector<StatLink>& links);
    static int LoadStats_DetailedSlice(QSqlDatabase* db, qulonglong detailedProfileKey, QVector<StatLink>& links);
    static int LoadStats_QuickSliceEntries(QSqlDatabase* db, qulonglong quickProfileKey, QVector<StatEntry>& entries);
    static int LoadStats_DetailedSliceEntries(QSqlDatabase* db, qulonglong detailedProfileKey,
                                              QVector<StatEntry>& entries);
    static int LoadStats_Project(QSqlDatabase* db, qulonglong projectKey, QVector<StatLink>& quickLinks,
                                 QVector<StatLink>& detailedLinks);
    static int LoadStats_ProjectEntries(QSqlDatabase* db, qulonglong projectKey, QVector<StatEntry>& quickEntries,
                                        QVector<StatEntry>& detailedEntries);

    // --- statistics windows and selector tables (GUI library) ---

    // Replaces logs, appends the Core and Project rows.
    static int SetStatEntryFromStatDialog(const StatWindowWidgets& window, StatEntry& entry);
    static int SetEntryBasesFromTable(QTableWidget* table, QVector<StatMetric>& rows);
    static int SetStatDialogFromStatEntry(const StatEntry& entry, const StatWindowWidgets& window);
    static int SetTableFromEntryBases(const QVector<StatMetric>& rows, QTableWidget* table);
    static int SetSliceTableFromEntry(const QVector<StatSlice>& slices, QTableWidget* table);
    // Two columns "Date" and "fk_statentry", one row per link.
    static int SetStatSelectorFromEntry(const QVector<StatLink>& links, QTableWidget* table);
    static int SetStatSelectorFromEntry_Detailed(const QVector<StatLink>& links, QTableWidget* table);
};
