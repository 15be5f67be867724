#pragma once

#include <cstdint>

#include <string>

#include <QDialog>
#include <QList>
#include <QString>

#include "ui_splitLayerDialog.h"

class QPoint;
class QTableWidget;
class SliceDialog;

// Cuts one layer range of the detailed slicer dialog into consecutive intervals, and serves
// any table of the five interval columns (layer height, From, To, Layers, Name; millimetre
// texts) with the recomputation after an edit, the row colours and the interval check.
class SplitSliceIntervalDialog : public QDialog {
    Q_OBJECT
public:
    explicit SplitSliceIntervalDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    SliceDialog* sliceDialog = nullptr;  // the owner; not owned
    bool error = false;                  // the last checkSplitIntervals refused a row
    int rangeIndex = -1;                 // the owner's layers-table row being split
    Ui_splitLayerDialog ui;
    std::string detailedRangeMaterial = "layer_red_widget";  // the owner's range boxes
    std::string splitRangeMaterial = "layer_red_widget";     // this table's interval boxes

    // OK: the intervals checked, then split into the owner's table; refused ones keep the
    // dialog open.
    void accept() override;

public slots:
    void splitCellChanged(int row, int column);
    void splitContextMenu(const QPoint& pos);
    // The first range at fault has every fault named in one box ("Interval"), each line
    // numbered as the table shows the rows (from 1), and its first faulty cell selected;
    // a text that is no number is named as such, a To above the machine's height is refused.
    // `error` tells.
    void checkSplitIntervals(QTableWidget& table, bool reportSuccess);
    // Replaces the owner's range rangeIndex by this table's rows; nothing for a refused
    // check or an empty table.
    void splitAccept();
    // Layers and To of `row` follow the edited cell, then the row is recoloured; re-entered
    // through the table's cell changes until a write changes nothing.
    void commonLayersCellChanged(int row, int column, QTableWidget* table);
    // Green and red backgrounds of `row` and of its neighbours' From and To, the table's
    // signals blocked meanwhile; `column` is not used.
    void commonLayersCellChangedColors(int row, int column, QTableWidget* table);

private:
    struct Fault {
        int column;    // the cell to correct
        QString text;  // the message, without the range's number
    };
    // Every broken rule of `row`, its own cells and its meeting with the row above.
    QList<Fault> rowFaults(const QTableWidget& table, int row) const;
    // The owner's machine height in micrometres; 0 when unknown.
    int64_t machineTop() const;

    void insertInterval();
    void deleteInterval();
    void showIntervals(bool show);

    // The thickest layer the owner's nozzle lays (0.8 of the infill extruder's nozzle shown
    // in its form), in micrometres; 0 when no nozzle is known.
    int64_t thickestLayer() const;
};
