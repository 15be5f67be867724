#pragma once

#include "store/AdvancedInfillModel.h"

#include <QDialog>

#include <vector>

class ExtruderDialog;
class InfillDialog;
class QCheckBox;
class QTableWidget;

// Edits a feature's ordered list of advanced-infill entries, one infill dialog and one
// extruder dialog per entry (entry i of both lists and row i of the table belong together),
// kept in its stored model. The object itself is never shown: `window` carries the table.
// The entry menu, the entry rows' texts and the generators grow here.
class AdvancedInfillDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AdvancedInfillDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~AdvancedInfillDialog() override;

    // A copy of the stored list.
    AdvancedInfillModel getModel() const;
    // Replaces the stored list; the entries are rebuilt only by setGUIFromModel.
    void setModel(const AdvancedInfillModel& model);
    // Rebuilds every entry (dialogs and rows) from the stored list.
    void setGUIFromModel();
    // Refills the stored list from the entries' dialogs' stored models.
    void setModelFromGUI();
    // Deletes the entries' dialogs (their slots become null) and empties the table.
    void clearEntries();
    // True when the list must not be accepted. With no entry it asks the owner's check
    // box: none warns and passes, a checked one refuses, an unchecked one passes silently.
    bool checkValues();

    QDialog* window;                           // belongs to the parent (to this dialog without one)
    QTableWidget* tableWidget;                 // on window: Type, Density, Rotation, Extrusion Width, Tool
    std::vector<InfillDialog*> infillDialogs;  // owned, children of window
    std::vector<ExtruderDialog*> extruderDialogs;
    QCheckBox* advancedInfillCheckBox = nullptr;     // the owner's switch, not owned; may be null
    ExtruderDialog* defaultExtruderDialog = nullptr; // not owned; may be null

private:
    AdvancedInfillModel advancedModel;
};
