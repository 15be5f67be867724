#pragma once

#include <QDialog>

#include "app/GCodePPDialogForm.h"

class QPoint;

// The post-processing command lines of one configuration: a table of Enabled, Name,
// Description and CmdLine, one row per command in run order. The table's items are the
// data; the stores and the runner read and write them in place.
class GCodePPDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GCodePPDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GCodePPDialog() override;

    Ui_gcodePProcessDialog ui;

signals:
    // A change made through the context menu; cell edits do not report one.
    void modified();

public slots:
    void setModified();
    // Move Up, Move Down, Insert, Delete, Duplicate and Edit on the current row.
    void gcodePPContextMenu(const QPoint& pos);
    // Asks for the cell's new value: a yes/no question for Enabled, a line for Name and
    // Description, a multi-line editor for CmdLine.
    void gcodePPCmdLineEditor(int row, int column);

private:
    QWidget* boxParent() const;
    void exchangeRows(int first, int second);
    // Adds a row at the end and moves rows from..last down by one, leaving row `from`
    // without items.
    void openRowAt(int from);
    void editEnabled(QTableWidgetItem*& item);
    void editLine(QTableWidgetItem*& item, const QString& title, const QString& label);
    void editCmdLine(QTableWidgetItem*& item);
};
