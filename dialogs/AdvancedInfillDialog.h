#pragma once

#include "store/AdvancedInfillModel.h"
#include "ui_advancedInfillDialog.h"
#include "ui_bouligandIDialog.h"
#include "ui_lineInfillDialog.h"
#include "ui_shiftedIDialog.h"

#include <QDialog>
#include <QPoint>

#include <cstdint>
#include <optional>
#include <vector>

class AdvancedInfillConfiguration;
class ExtruderDialog;
class InfillDialog;
class QCheckBox;

// Edits a feature's ordered list of advanced-infill entries, kept in its stored model. Each
// entry is a record (its infill model and its extruder model, entry i of both model lists
// and row i of the table belong together); its infill and extruder dialogs are built only
// when the user opens one of them (Edit, Edit Extruder, or a check that must show it), and
// from then on hold the entry. The object itself is never shown: `window` carries the form.
// Two generator windows append whole series of entries; each is made by its create slot,
// which opening it or any of its slots calls first, so a window never opened costs nothing.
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
    // Rebuilds every entry (records and rows) from the stored list; entries whose dialogs
    // exist keep them, loaded as new ones would be. An infill without a stored extruder gets
    // the extruder form's defaults, stored too: both lists end with the entry count.
    void setGUIFromModel();
    // Refills the stored list from the entries (their dialogs' stored models once built).
    void setModelFromGUI();
    // Deletes every entry and its dialogs and empties the table.
    void clearEntries();

    // The entries are used one per layer in turn: a list longer than the layers of a
    // tall print (200 mm in 0.2 mm layers) repeats nothing.
    static constexpr int kMaxEntries = 1000;

    int entryCount() const { return int(entries_.size()); }
    // Entry i's infill and extruder as their dialogs store them (the records until built).
    DAOInfillModel entryInfill(int i) const;
    ExtruderModel entryExtruder(int i) const;
    // Replaces entry i's extruder record (a built dialog's stored model; its form is left
    // as it is).
    void setEntryExtruder(int i, const ExtruderModel& model);
    // Entry i's dialogs when built, else null.
    InfillDialog* builtInfillDialog(int i) const;
    ExtruderDialog* builtExtruderDialog(int i) const;
    // Entry i's dialogs, built from its records when they are not yet (what Edit opens).
    InfillDialog* infillDialogOf(int i);
    ExtruderDialog* extruderDialogOf(int i);
    // Entry i's two forms as its dialogs show them: its own once built, else a spare pair
    // loaded from its records, valid until the next call and never shown.
    struct EntryForms {
        InfillDialog* infill = nullptr;
        ExtruderDialog* extruder = nullptr;
    };
    EntryForms shownForms(int i);
    // Appends an entry of these records with its row (current); the stored list stays.
    // Its infill form shows the record's own widths until the entries are relinked.
    void appendEntry(const DAOInfillModel& infill, const ExtruderModel& extruder);

    QDialog* window;  // belongs to the parent (to this dialog without one)
    Ui_advancedInfillDialog ui;
    QCheckBox* advancedInfillCheckBox = nullptr;     // the owner's switch, not owned; may be null
    ExtruderDialog* defaultExtruderDialog = nullptr; // not owned; may be null

    Ui_bouligandIDialog uiBouligand;
    Ui_lineInfillDialog uiBouligandLine;
    QDialog* bouligandWindow = nullptr;      // owned, child of window; null until made
    QDialog* bouligandLineWindow = nullptr;  // owned, child of bouligandWindow
    ExtruderDialog* bouligandExtruder = nullptr;
    Ui_shiftedIDialog uiShifted;
    QDialog* shiftedWindow = nullptr;        // owned, child of window; null until made
    ExtruderDialog* shiftedExtruder = nullptr;
    InfillDialog* shiftedInfill = nullptr;

signals:
    void modified();

public slots:
    void showContextMenu(QPoint pos);
    // Row texts from the entry's forms as shown (shownForms).
    void updateEntry(int index);
    void updateSelectedEntry();
    // A table row only: no entry, no model entries.
    void addNewSelectedEntry();
    // Empties the record (deleting nothing) and refills it: patterns from the entries'
    // infill forms as shown, extruders from their stored models.
    void setAdvancedInfillConfiguration(AdvancedInfillConfiguration* a, double layerHeight);
    // True when the list must not be accepted. With no entry it asks the owner's check
    // box: none warns and passes, a checked one refuses, an unchecked one passes silently.
    bool checkValues();
    // The stored extruder of `d` into entry `index`, or into every entry for a negative
    // index. The default argument gives the meta-object a second, one-argument entry.
    void useDefaultExtruder(ExtruderDialog* d, int32_t index = -1);
    // Relinks every entry's infill to its extruder, takes its width, refreshes the row.
    void updateExtruders();
    void setModified();
    // Appends an entry; its records and model entries are new dialogs' stored models.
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
    struct Entry {
        DAOInfillModel infill;     // the infill dialog's stored model until it is built
        ExtruderModel extruder;    // the extruder dialog's stored model until it is built
        // The extruder width (mm) the infill form took from its extruder when they were last
        // linked, as a built pair shares it; none: the form shows the record's own widths.
        std::optional<double> linkedWidth;
        InfillDialog* infillDialog = nullptr;      // owned, child of window; null until built
        ExtruderDialog* extruderDialog = nullptr;  // built with infillDialog
    };

    // A new pair of entry dialogs, connected and linked, not yet any entry's.
    EntryForms newForms();
    // Loads entry i's records into `forms` as a new pair of dialogs would show them.
    void loadForms(const EntryForms& forms, int i);
    // Entry i's dialogs from the spare pair (or new ones), loaded from its records.
    void buildEntry(int i);
    // The entry whose dialogs `d` is (infill or extruder), or -1.
    int entryOfDialog(const QObject* d) const;
    // One of entry i's dialogs was accepted: its stored models become the records, row refreshed.
    void entryAccepted(int i);
    // Entry i linked to its extruder as shown: its infill takes the extruder's width.
    void linkEntry(int i);
    // Models of a new infill and extruder dialog (built once).
    const DAOInfillModel& freshInfillModel();
    const ExtruderModel& freshExtruderModel();
    // A new row after the last, made current, its texts from its entry when there is one.
    void appendRow();
    // Loads entry i's dialogs (when built) and row again from the stored list.
    void reloadEntry(int i);
    // Exchanges entries r and s in the table, the entries and both model lists.
    void swapEntries(int r, int s);
    // Deletes entry r everywhere.
    void deleteEntry(int r);
    // The question of the generators' default-extruder buttons; copies on Yes.
    void askDefaultExtruderInto(ExtruderDialog* destination, const QString& title);
    // Whether n more entries stay within kMaxEntries; else says so on `window`.
    bool roomForEntries(QWidget* window, const QString& title, int n);

    AdvancedInfillModel advancedModel;
    std::vector<Entry> entries_;
    EntryForms spare_;  // owned, children of window; both null or both set
    std::optional<DAOInfillModel> freshInfill_;
    std::optional<ExtruderModel> freshExtruder_;
};
