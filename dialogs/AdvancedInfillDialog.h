#pragma once

#include "store/AdvancedInfillModel.h"
#include "ui_advancedInfillDialog.h"
#include "ui_bouligandIDialog.h"
#include "ui_lineInfillDialog.h"
#include "ui_shiftedIDialog.h"

#include <QDialog>
#include <QPoint>

#include <cstdint>
#include <vector>

class AdvancedInfillConfiguration;
class ExtruderDialog;
class InfillDialog;
class QCheckBox;

// Edits a feature's ordered list of advanced-infill entries, one infill dialog and one
// extruder dialog per entry (entry i of both lists, of both model lists and row i of the
// table belong together), kept in its stored model. The object itself is never shown:
// `window` carries the form. Two generator windows append whole series of entries.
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
    // Rebuilds every entry (dialogs and rows) from the stored list; entries that exist keep
    // their dialogs, loaded as new ones would be. An infill without a stored extruder gets
    // the extruder form's defaults, stored too: both lists end with the entry count.
    void setGUIFromModel();
    // Refills the stored list from the entries' dialogs' stored models.
    void setModelFromGUI();
    // Deletes the entries' dialogs (their slots become null) and empties the table.
    void clearEntries();

    // The entries are used one per layer in turn: a list longer than the layers of a
    // tall print (200 mm in 0.2 mm layers) repeats nothing. Each entry keeps two dialogs.
    static constexpr int kMaxEntries = 1000;

    QDialog* window;  // belongs to the parent (to this dialog without one)
    Ui_advancedInfillDialog ui;
    std::vector<InfillDialog*> infillDialogs;  // owned, children of window
    std::vector<ExtruderDialog*> extruderDialogs;
    QCheckBox* advancedInfillCheckBox = nullptr;     // the owner's switch, not owned; may be null
    ExtruderDialog* defaultExtruderDialog = nullptr; // not owned; may be null

    Ui_bouligandIDialog uiBouligand;
    Ui_lineInfillDialog uiBouligandLine;
    QDialog* bouligandWindow = nullptr;      // owned, child of window
    QDialog* bouligandLineWindow = nullptr;  // owned, child of bouligandWindow
    ExtruderDialog* bouligandExtruder = nullptr;
    Ui_shiftedIDialog uiShifted;
    QDialog* shiftedWindow = nullptr;        // owned, child of window
    ExtruderDialog* shiftedExtruder = nullptr;
    InfillDialog* shiftedInfill = nullptr;

signals:
    void modified();

public slots:
    void showContextMenu(QPoint pos);
    // Row texts from the entry's dialogs as shown.
    void updateEntry(int index);
    void updateSelectedEntry();
    // A table row only: no dialogs, no model entries.
    void addNewSelectedEntry();
    // Empties the record (deleting nothing) and refills it: patterns from the infill forms
    // as shown, extruders from the extruder dialogs' stored models.
    void setAdvancedInfillConfiguration(AdvancedInfillConfiguration* a, double layerHeight);
    // True when the list must not be accepted. With no entry it asks the owner's check
    // box: none warns and passes, a checked one refuses, an unchecked one passes silently.
    bool checkValues();
    // The stored extruder of `d` into entry `index`, or into every entry for a negative
    // index. The default argument gives the meta-object a second, one-argument entry.
    void useDefaultExtruder(ExtruderDialog* d, int32_t index = -1);
    // Relinks every entry's infill dialog to its extruder, takes its width, refreshes the row.
    void updateExtruders();
    void setModified();
    // Appends an entry; its model entries are the new dialogs' stored models.
    void menuNew();
    void createBouligandInfillDialog();
    void showBouligandInfillDialog();
    void hideBouligandInfillDialog();
    void generateBouligandInfillDialog();
    void showInfillBouligandInfillDialog();
    void hideInfillBouligandInfillDialog();
    void showExtruderBouligandInfillDialog();
    void hideExtruderBouligandInfillDialog();
    void useDefaultExtruderBouligandInfillDialog();
    void updatePercentageBouligand();
    void updateDistanceBouligand();
    void createShiftedInfillDialog();
    void showShiftedInfillDialog();
    void hideShiftedInfillDialog();
    void generateShiftedInfillDialog();
    void showInfillShiftedInfillDialog();
    void hideInfillShiftedInfillDialog();
    void showExtruderShiftedInfillDialog();
    void hideExtruderShiftedInfillDialog();
    void useDefaultExtruderShiftedInfillDialog();
    void alternateRotationPerLayerShiftedInfillDialog(int state);
    void onReject();
    void onAccept();

private:
    // A new entry's two dialogs, connected and linked, with its table row (current).
    void appendEntryDialogs(InfillDialog* infill, ExtruderDialog* extruder);
    // Loads entry i's dialogs and row again from the stored list, as new dialogs show it.
    void reloadEntry(int i);
    // Exchanges entries r and s in the table, both dialog lists and both model lists.
    void swapEntries(int r, int s);
    // Deletes entry r everywhere.
    void deleteEntry(int r);
    // The question of the generators' default-extruder buttons; copies on Yes.
    void askDefaultExtruderInto(ExtruderDialog* destination, const QString& title);
    // Whether n more entries stay within kMaxEntries; else says so on `window`.
    bool roomForEntries(QWidget* window, const QString& title, int n);

    AdvancedInfillModel advancedModel;
};
