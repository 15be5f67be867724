#pragma once

#include <QFrame>
#include <QModelIndex>
#include <QSqlRecord>
#include <QString>

class QSqlDatabase;
class QSqlTableModel;
class QTabWidget;
class QTableView;

// A database table in a frame: one table view over a table model on the given connection.
// A detail view shows no rows until its master hands it a record; its filter is then the
// filter text with the master's key ("PK") in place of %1. The view's activated and
// clicked signals are passed on by the frame.
class ProfileTableView : public QFrame {
    Q_OBJECT
public:
    // `filterText` empty: the whole table, shown at once. `relatedTable` not empty: column 3
    // shows the Name of the row of that table it refers to. The connection and the tab
    // widget are borrowed; both may outlive the frame.
    ProfileTableView(QSqlDatabase* database, const QString& table, const QString& filterText,
                     QTabWidget* mainTabs, QWidget* parent, const QString& relatedTable = QString());

    // The record of the first selected row, empty when none is selected.
    QSqlRecord selectedRecord() const;

    QSqlTableModel* model = nullptr;  // child
    QTableView* view = nullptr;       // child
    QTabWidget* mainTabs = nullptr;   // borrowed

public slots:
    void updateMasterRecord(const QSqlRecord& master);

signals:
    void activated(const QModelIndex& index);
    void clicked(const QModelIndex& index);

protected:
    // The filter for a master key; TravelConfTable adds its type.
    virtual QString filterFor(qlonglong masterKey) const;
    QString filterText_;
};
