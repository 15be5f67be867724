#pragma once

#include <QDialog>
#include <QSqlDatabase>

#include "store/OgreViewerPresets.h"

class OgrePathViewer;
class OgreViewer;
class PresetsProfileTable;

namespace Ui {
class viewerPresetsDialog;
}

// The step sizes of one 3D view, edited in eleven fields and kept as named profiles in the
// database. Modeless; the view that serves as owner sets `viewer` or `pathViewer` right
// after construction, and the owner's presets change only on Apply, OK or Cancel.
class OgreViewerPresetsDialog : public QDialog {
    Q_OBJECT
public:
    OgreViewerPresetsDialog(QSqlDatabase database, QWidget* parent = nullptr,
                            Qt::WindowFlags flags = Qt::WindowFlags());
    ~OgreViewerPresetsDialog() override;

    Ui::viewerPresetsDialog* ui = nullptr;  // owned
    OgreViewer* viewer = nullptr;           // the plate viewer served, or null
    OgrePathViewer* pathViewer = nullptr;   // the toolpath viewer served, or null
    OgreViewerPresets workingPresets;       // what the fields showed when last read or written
    OgreViewerPresets savedPresets;         // the owner's presets when the dialog was last shown
    QSqlDatabase database;                  // the owner's connection
    PresetsProfileTable* profileTable = nullptr;  // child

public slots:
    // Takes the owner's presets as saved and working presets and shows them.
    void onShow();
    // Working presets = the defaults (the "Slow" steps), shown and read back.
    void onReset();
    void onResetSlow();
    // Reads the fields; when all are numbers, the owner takes the working presets.
    void onApply();
    // As Apply, then hides the dialog; a bad field keeps it open.
    void onOK();
    // The owner gets back its presets of the last showing; hides the dialog.
    void onCancel();
    void onLoad();
    void onSave();
    // Fields to record ("C" locale; text that is not a number gives 0).
    void propagateToModel(OgreViewerPresets& model);
    // Record to fields (general format, 6 significant digits).
    void propagateFromModel(OgreViewerPresets model);
    // True when a field is not a number, after the "Presets" message; each bad field gets
    // its text selected and the focus.
    bool checkValues();

public:
    // Reads the fields into the working presets and checks them (the message included);
    // true when all are numbers. The owner is not touched.
    bool readFields();

private:
    void copyToOwner(const OgreViewerPresets& presets);
};
