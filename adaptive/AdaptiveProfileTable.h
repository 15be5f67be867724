#pragma once

#include <vector>

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTableView>

#include "store/DAODefaultProfile.h"

class QSqlTableModel;
class QTabWidget;

// The stored adaptive profiles ("adaptativesliceprofile") of one printer configuration, the
// master. Columns 0, 1, 2 and 7 (keys) are hidden. Edits are written at once. `menuFlags`
// 2 leaves the context menu empty. Rows are identified by column 0, "PK". GUI thread only.
class AdaptiveProfileTable : public QTableView, public DefaultSelectionView {
    Q_OBJECT
public:
    AdaptiveProfileTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                         QWidget* parent = nullptr);

    QSqlDatabase database;
    QWidget* importParent = nullptr;  // parent of the import file dialog; not owned
    qint32 menuFlags = 0;
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;  // kept, not used
    quint64 masterPk = quint64(-1);

    // Column 0 of the first selected cell's row, all bits set when none is selected.
    quint64 getCurrentPk();
    // Columns 3 (Name) and 4 (Description), empty when none is selected.
    QString getCurrentName();
    QString getCurrentDescription();

signals:
    void adaptativeProfileRowChanged(const QSqlRecord& record);

public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
    void updateModel();
    void adaptativeProfileTableChanged(const QModelIndex& index);
    // Selects every row of `pk`, announcing each; an unknown key does nothing.
    void selectRecord(qlonglong pk) override;
    QSqlRecord getSelectedRecord() override;
    std::vector<QSqlRecord> getAllRecords();
    // `singleOnly`: cells of several rows show a message and delete nothing. `noQuestion`:
    // no "Really delete?". Rows go from the highest down.
    void DeleteEntry(bool singleOnly, bool noQuestion);
};
