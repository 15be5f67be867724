#pragma once

#include <vector>

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTableView>

#include "store/DAODefaultProfile.h"

class OgreViewer;
class QAction;
class QDialog;
class QLineEdit;
class QSqlRelationalTableModel;
class QSqlTableModel;
class QTabWidget;
class Ui_printerConfDialog;
namespace TableFrame {
struct TableSpec;
}

// The profile table views: each browses one table of the open database (rows identified
// by column 0, "PK"). A master view passes the record of the row the user chose on through
// its row signal; a detail view shows the rows of its master key (`masterPk`, all bits set
// before the first master: no rows) and is refilled by updateMasterRecord. The model's Qt
// parent is the parent widget given to the constructor (the view when none is given); the
// connection is copied. GUI thread only.

// Every change a printer table writes to the printers of a database file (a printer added,
// edited or deleted), said once to every window that shows printers.
class PrinterChanges : public QObject {
    Q_OBJECT
public:
    static PrinterChanges* instance();
signals:
    // `databaseName` is the file of the changed table; `source` the table that wrote it.
    void changed(const QString& databaseName, QObject* source);
};

// The printers. Brand, Name and Description are edited in the grid, the rest in the
// printer edit form that Edit Entry opens (not modal).
class PrinterTable : public QTableView, public DefaultSelectionView {
    Q_OBJECT
public:
    PrinterTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent = nullptr);
    ~PrinterTable() override;

    QSqlTableModel* model = nullptr;
    OgreViewer* viewer =
        nullptr;           // borrowed: the plate viewer of the embedding slicer dialog, or null
    qint32 hostFlags = 0;  // TableHost
    QTabWidget* tabs = nullptr;                // borrowed, not used
    QDialog* editDialog = nullptr;             // child
    Ui_printerConfDialog* editForm = nullptr;  // owned, set up on editDialog

    void SwitchToDB(QSqlDatabase* database);
    // Stores the viewer and wires the edit form's bed-model controls to its bed dialog.
    void connectBedParametersDialog(OgreViewer* plateViewer);
    // Column 0 of the selected printer, -1 when none is selected.
    qlonglong getCurrentPk();
    // The selected printer's bed (mm, except the shape: 0 rectangle, 1 circle, 2 hexagon);
    // nothing is written when no printer is selected.
    void getCurrentBedProperties(double& volumeX, double& volumeY, double& volumeZ, double& gridX,
                                 double& gridY, int& bedShapeType, bool& enableMesh,
                                 QString& meshFile, QString& meshMaterial, double& meshPositionX,
                                 double& meshPositionY, double& meshPositionZ);
    QString getCurrentBrand();
    QString getCurrentName();
    void loadEditForm(const QSqlRecord& record);
    // Column 0 gets the key of the printer the form was loaded from.
    void readEditForm(QSqlRecord& record);
    QSqlRecord newPrinterRecord();
    // Lists again, keeping the chosen printer, whenever another printer table changes the
    // printers of this table's database file.
    void followPrinterChanges();

signals:
    void printerRowChanged(const QSqlRecord& record);

public slots:
    void ShowContextMenu(const QPoint& pos);
    void printerTableChanged(const QModelIndex& index);
    void selectRecord(qlonglong pk) override;
    QSqlRecord getSelectedRecord() override;
    // OK of the edit form: writes the form into the printer it was loaded from. A field
    // that is not a number reopens the form on it, and a printer gone meanwhile is said;
    // both write nothing. A refusal shows "SQL Error".
    void acceptedUI();
    // The form's bed model into the viewer's bed dialog, then the viewer's bed rebuilt.
    void updateBedParametersDialog();
    // The bed dialog's model switch, file, material and position back into the form.
    void updateFromBedParametersDialog();
    void setPosition();

private:
    void addNewEntry();
    void editEntry();
    // The first field of the edit form that must hold a number and does not, or null.
    QLineEdit* firstNonNumber();
    // Tells the other printer tables that this one wrote the printers.
    void announceChange();
    void announceGridEdits();
    // The rows read again after another table's change, the chosen printer kept.
    void relist(const QString& databaseName, QObject* source);
    // The chosen printer to the detail tables, or an empty record when none is chosen.
    void announceChoice();
    // Delete Entry: each selected printer with everything that goes with it, in one
    // transaction after a question that lists it; a printer a project uses is refused.
    void deletePrinters();
    qlonglong editedPk_ = -1;  // the printer loaded into the edit form
};

// The printer configurations ("bundles") of one printer.
class PrinterConfTable : public QTableView, public DefaultSelectionView {
    Q_OBJECT
public:
    PrinterConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                     QWidget* parent = nullptr);
    PrinterConfTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);

    OgreViewer* viewer =
        nullptr;           // borrowed: the plate viewer of the embedding slicer dialog, or null
    qint32 hostFlags = 0;  // TableHost
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;  // borrowed: where Slicing Profiles opens its tabs; may be null
    quint64 masterPk = quint64(-1);

    // Rebinds the view to another database, same master key; null does nothing.
    void SwitchToDB(QSqlDatabase* database);
    // Column 0 of the first selected row, all bits set when none is selected.
    quint64 getCurrentPk();
    QString getCurrentName();

signals:
    void printerConfRowChanged(const QSqlRecord& record);

public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
    void printerConfTableChanged(const QModelIndex& index);
    void selectRecord(qlonglong pk) override;
    QSqlRecord getSelectedRecord() override;
    std::vector<QSqlRecord> getAllRecords();

private:
    void openSlicingProfiles();
    // The chosen bundle to the profile tables, or an empty record when none is chosen.
    void announceChoice();
};

// The filaments, unfiltered.
class FilamentTable : public QTableView {
    Q_OBJECT
public:
    FilamentTable(QSqlDatabase database, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
};

// The extruders of one printer.
class ExtruderTable : public QTableView {
    Q_OBJECT
public:
    ExtruderTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                  QWidget* parent = nullptr);
    ExtruderTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;  // borrowed, not used
    quint64 masterPk = quint64(-1);
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

// Every slicer configuration of the database, sections shown by name; new rows belong to
// the printer configuration given as master.
class SlicerConfTable : public QTableView {
    Q_OBJECT
public:
    SlicerConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                    QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;  // borrowed, not used
    quint64 masterPk = quint64(-1);
public slots:
    void ShowContextMenu(const QPoint& pos);
};

// The members below follow one frame: model, tabs (borrowed; may be null; only the views
// that open detail tabs use it) and masterPk, then the two menu entries every one of them
// offers, made once with the view. Their menus add rows with the member's defaults and
// delete the selected rows after a question each; the detail entries open one tab of
// `tabs` per selected cell and do nothing without `tabs`.

// The parts of one printer.
class PlaterTable : public QTableView {
    Q_OBJECT
public:
    PlaterTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                QWidget* parent = nullptr);
    PlaterTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;     // child
    QAction* deleteEntryAction = nullptr;  // child
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
    // Selects the shown row of `pk`, announcing nothing.
    void selectRecord(qlonglong pk);
};

class FanTable : public QTableView {
    Q_OBJECT
public:
    FanTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
             QWidget* parent = nullptr);
    FanTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

class ChamberTable : public QTableView {
    Q_OBJECT
public:
    ChamberTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                 QWidget* parent = nullptr);
    ChamberTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

class DisplayTable : public QTableView {
    Q_OBJECT
public:
    DisplayTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                 QWidget* parent = nullptr);
    DisplayTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

class SoundTable : public QTableView {
    Q_OBJECT
public:
    SoundTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
               QWidget* parent = nullptr);
    SoundTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

class PrinterSpeedAccelTable : public QTableView {
    Q_OBJECT
public:
    PrinterSpeedAccelTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                           QWidget* parent = nullptr);
    PrinterSpeedAccelTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

// The retraction sets of the printer given as master; shown by no page.
class RetractionTable : public QTableView {
    Q_OBJECT
public:
    RetractionTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                    QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
};

// The filament, extruder and retraction combinations of the printer given as master, each
// shown by name; the printer key stays visible. Shown by no page.
class FilamentExtruderTable : public QTableView {
    Q_OBJECT
public:
    FilamentExtruderTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                          QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
};

// The part choices of one printer configuration: the chosen part shown by name, chosen
// among the parts of every printer.
class PlaterConfTable : public QTableView {
    Q_OBJECT
public:
    PlaterConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                    QWidget* parent = nullptr);
    PlaterConfTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

class FanConfTable : public QTableView {
    Q_OBJECT
public:
    FanConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                 QWidget* parent = nullptr);
    FanConfTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

class ChamberConfTable : public QTableView {
    Q_OBJECT
public:
    ChamberConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                     QWidget* parent = nullptr);
    ChamberConfTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

// The inset settings of one printer configuration; "Extrusion Widths Settings" opens the
// widths of the selected insets.
class InsetConfTable : public QTableView {
    Q_OBJECT
public:
    InsetConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                   QWidget* parent = nullptr);
    InsetConfTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
signals:
    void insetConfRowChanged(const QSqlRecord& record);
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
    void insetConfTableChanged(const QModelIndex& index);
};

// The ordered extrusion widths (mm) of one inset setting.
class InsetExtrusionWidthConfTable : public QTableView {
    Q_OBJECT
public:
    InsetExtrusionWidthConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                                 QWidget* parent = nullptr);
    InsetExtrusionWidthConfTable(QSqlDatabase database, QTabWidget* tabs,
                                 QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

// The infill bases of one printer configuration, their kind shown by its text; the
// "Set ... Settings" entries open the pattern settings of the selected bases.
class InfillConfTable : public QTableView {
    Q_OBJECT
public:
    InfillConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                    QWidget* parent = nullptr);
    InfillConfTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
signals:
    // shares its name with the row slot: connect through qOverload
    void infillConfTableChanged(const QSqlRecord& record);
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
    void infillConfTableChanged(const QModelIndex& index);
};

// The line distance (mm) of one infill base.
class LinearInfillConfTable : public QTableView {
    Q_OBJECT
public:
    LinearInfillConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                          QWidget* parent = nullptr);
    LinearInfillConfTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

// The grid settings of one infill base, its two sub-infills shown by name.
class GridInfillConfTable : public QTableView {
    Q_OBJECT
public:
    GridInfillConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                        QWidget* parent = nullptr);
    GridInfillConfTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

// The triangle settings of one infill base, its three sub-infills shown by name.
class TriangleInfillConfTable : public QTableView {
    Q_OBJECT
public:
    TriangleInfillConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                            QWidget* parent = nullptr);
    TriangleInfillConfTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

// The polygon clean-up settings of one printer configuration.
class PolygonConfTable : public QTableView {
    Q_OBJECT
public:
    PolygonConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                     QWidget* parent = nullptr);
    PolygonConfTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

// The skin settings of one printer configuration, their two infill bases shown by name.
class SkinConfTable : public QTableView {
    Q_OBJECT
public:
    SkinConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                  QWidget* parent = nullptr);
    SkinConfTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

// The G-code settings of one printer configuration.
class GCodeConfTable : public QTableView {
    Q_OBJECT
public:
    GCodeConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                   QWidget* parent = nullptr);
    GCodeConfTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
};

// The skirts, brims and rafts of the printer configuration given as master (lengths in
// mm); shown by no page.
class SkirtConfTable : public QTableView {
    Q_OBJECT
public:
    SkirtConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                   QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
};

class BrimConfTable : public QTableView {
    Q_OBJECT
public:
    BrimConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                  QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
};

// Its two infill bases shown by name. The columns are found by their names in the table.
class RaftConfTable : public QTableView {
    Q_OBJECT
public:
    RaftConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                  QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
};

// The travel computations of one printer configuration; its travel entries open the
// perimeter, infill or top/bottom travel settings of the selected rows.
class TravelComputationTable : public QTableView {
    Q_OBJECT
public:
    TravelComputationTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                           QWidget* parent = nullptr);
    TravelComputationTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
signals:
    void travelComputationRowChanged(const QSqlRecord& record);
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);
    void travelComputationTableChanged(const QModelIndex& index);
};

// The travel settings of one kind of one travel computation (distances in micrometres).
// Delete Entry asks no question.
class TravelConfTable : public QTableView {
    Q_OBJECT
public:
    // `travelConfType`: 1 perimeter, 2 infill, 3 top/bottom.
    TravelConfTable(QSqlDatabase database, const QSqlRecord& master, quint64 travelConfType,
                    QTabWidget* tabs, QWidget* parent = nullptr);
    TravelConfTable(QSqlDatabase database, quint64 travelConfType, QTabWidget* tabs,
                    QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    quint64 travelConfType = 0;
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
    void updateMasterRecord(const QSqlRecord& record);

private:
    TableFrame::TableSpec spec() const;
};

// Every project, its printer, printer configuration and slicer configuration shown by name.
// "Import" adds a project per chosen STL file (named after it; the file is not read) and
// "List Meshes" opens the meshes of the selected projects.
class SlicerProjectTable : public QTableView {
    Q_OBJECT
public:
    SlicerProjectTable(QSqlDatabase& database, QTabWidget* tabs, QWidget* parent = nullptr);
    QSqlRelationalTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
};

// The meshes of the project given as master: file name and folder; "Import Mesh" adds a
// row per chosen STL file without reading it.
class MeshConfTable : public QTableView {
    Q_OBJECT
public:
    MeshConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs,
                  QWidget* parent = nullptr);
    QSqlTableModel* model = nullptr;
    QTabWidget* tabs = nullptr;
    quint64 masterPk = quint64(-1);
    QAction* addEntryAction = nullptr;
    QAction* deleteEntryAction = nullptr;
public slots:
    void ShowContextMenu(const QPoint& pos);
};
