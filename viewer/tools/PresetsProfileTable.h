#pragma once

#include <QSqlDatabase>
#include <QTableView>

class OgreViewerPresetsDialog;
class QSqlTableModel;

// The stored viewer presets (table "viewerpresets") of a presets dialog: only their names
// and descriptions show, both editable in place; Load and Save go through the dialog's
// working presets, Delete removes one row at once.
class PresetsProfileTable : public QTableView {
    Q_OBJECT
public:
    PresetsProfileTable(QSqlDatabase database, OgreViewerPresetsDialog* dialog, QWidget* parent = nullptr);

    QSqlTableModel* model = nullptr;            // child of the view's parent
    OgreViewerPresetsDialog* dialog = nullptr;  // borrowed
    QSqlDatabase database;

public slots:
    // The selected preset becomes the dialog's working presets (the viewer is not changed).
    void Load();
    // Reads and checks the dialog's fields, then stores its working presets under a name
    // asked from the user; a bad field or no name stores nothing.
    void Save();
    // Removes the one selected preset after a question.
    void Delete();
    void ShowContextMenu(const QPoint& pos);
    // PK of the first selected row; all bits set when nothing is selected.
    qulonglong getCurrentPk();
};
