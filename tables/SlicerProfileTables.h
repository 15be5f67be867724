#pragma once

#include <vector>

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTableView>

#include "store/DAODefaultProfile.h"
#include "ui_slicerStatisticsDialog.h"

class OgreViewer;
class QDialog;
class QSqlTableModel;
class QTabWidget;

// The stored slicing profiles of one printer configuration ("bundle"): quick profiles
// (one configuration for every mesh) and detailed profiles (layer ranges). Each view keeps
// its own copy of the connection, hands the chosen profile to the slicer dialogs and opens
// the stored statistics of a profile. `hostFlags` 2 makes the view read-only. Rows are
// identified by column 0, "PK"; without master `masterPk` has all bits set (no rows).
// GUI thread only.

class QuickProfileTable : public QTableView, public DefaultSelectionView {
    Q_OBJECT
public:
    QuickProfileTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                      QWidget* parent = nullptr);
    QuickProfileTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    ~QuickProfileTable() override;

    QSqlDatabase database;
    OgreViewer* viewer = nullptr;  // borrowed: the plate viewer of the embedding slicer dialog
    qint32 hostFlags = 0;
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;  // borrowed; null in the slicer dialogs (fewer columns shown)
    quint64 masterPk = quint64(-1);
    // The last statistics selector; deleted when its run ends, the pointer is kept.
    QDialog* statisticsDialog = nullptr;
    Ui_slicerStatisticsDialog statisticsForm{};  // set up on each selector

    // Rebinds the view to another database, same master key; null does nothing.
    void SwitchToDB(QSqlDatabase* database);
    // Column 0 of the first selected cell's row, all bits set when none is selected.
    quint64 getCurrentPk();
    // Columns 1 and 2, empty when none is selected.
    QString getCurrentName();
    QString getCurrentDescription();

signals:
    void quickProfileRowChanged(const QSqlRecord& record);

public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
    // Selects the rows of the same master again (the selection is lost).
    void updateModel();
    void quickProfileTableChanged(const QModelIndex& index);
    void selectRecord(qlonglong pk) override;
    QSqlRecord getSelectedRecord() override;
    std::vector<QSqlRecord> getAllRecords();
    // The context menu of the statistics selector.
    void ShowStatisticsContextMenu(const QPoint& pos);
    // `single`: a selection over several rows shows a message and deletes nothing.
    // `force`: no question. Each selected profile is removed once, at once, in the caller's
    // transaction when one is open.
    void DeleteEntry(bool single, bool force);
};

class DetailedProfileTable : public QTableView, public DefaultSelectionView {
    Q_OBJECT
public:
    DetailedProfileTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                         QWidget* parent = nullptr);
    DetailedProfileTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    ~DetailedProfileTable() override;

    QSqlDatabase database;
    OgreViewer* viewer = nullptr;  // borrowed: the plate viewer of the embedding slicer dialog
    qint32 hostFlags = 0;
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;  // borrowed, may be null
    quint64 masterPk = quint64(-1);
    // The last statistics selector; deleted when its run ends, the pointer is kept.
    QDialog* statisticsDialog = nullptr;
    Ui_slicerStatisticsDialog statisticsForm{};  // set up on each selector

    // As the quick table's, but an empty selection writes "<name> error " and gives -1
    // or "Error".
    quint64 getCurrentPk();
    QString getCurrentName();
    QString getCurrentDescription();

signals:
    void detailedProfileRowChanged(const QSqlRecord& record);

public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
    void updateModel();
    void detailedProfileTableChanged(const QModelIndex& index);
    void selectRecord(qlonglong pk) override;
    std::vector<QSqlRecord> getAllRecords();
    QSqlRecord getSelectedRecord() override;
    void ShowStatisticsContextMenu(const QPoint& pos);
    void DeleteEntry(bool single, bool force);

private:
    void addNewEntry();
};
