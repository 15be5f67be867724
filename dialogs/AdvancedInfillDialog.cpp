/*
 * Edits a list of infill and extruder pairs, one table row per pair, and can fill it with rotated
 * or shifted series. entries_ is the working list and advancedModel the stored one: OK checks the
 * entries and copies them over, Cancel loads them back. An entry starts as plain records and gets
 * its own two dialogs only when they are opened; until then a single spare pair is loaded with its
 * records whenever form texts, checks or slicer settings are needed. Table rows, entries_ and both
 * model lists are matched by index, so moves and deletions touch all of them.
 */
#include "dialogs/AdvancedInfillDialog.h"

#include "app/FieldChecks.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/FormCopy.h"
#include "dialogs/InfillDialog.h"
#include "geometry/Log.h"
#include "slicing/AdvancedInfillConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/infill/InfillBase2D.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>
#include <QMessageBox>
#include <QSet>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The cursor set for a generator's loop, restored on every road out.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and undo an override set by someone else.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// show() does nothing for a window that is already open, perhaps behind others, so it is also
// raised and activated.
void showRaised(QWidget* w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace

// The form the user sees is the separate dialog in window, not this object. Qt runs the slots of a
// signal in the order they were connected, so onAccept or onReject has stored or reloaded the
// entries before updateExtruders relinks the widths and rewrites the rows.
AdvancedInfillDialog::AdvancedInfillDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), window(new QDialog(parent))
{
    ui.setupUi(window);
    ui.tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui.tableWidget, &QWidget::customContextMenuRequested, this, &AdvancedInfillDialog::showContextMenu);
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &AdvancedInfillDialog::onAccept);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &AdvancedInfillDialog::onReject);
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &AdvancedInfillDialog::updateExtruders);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &AdvancedInfillDialog::updateExtruders);
    // Both are optional and set from outside. Without the check box an empty list only brings a
    // warning, and without the default extruder the menu leaves out its two entries.
    advancedInfillCheckBox = nullptr;
    defaultExtruderDialog = nullptr;
    // the Bouligand and shifted generators are made when first opened
}

AdvancedInfillDialog::~AdvancedInfillDialog()
{
    // Inner dialogs go before the window that is their parent; the other way round the parent
    // would free them first and they would be deleted twice. Generators never opened are null,
    // which delete accepts. clearEntries still uses the table, so window has to be alive until
    // after it.
    delete bouligandLineWindow;
    delete bouligandExtruder;
    delete bouligandWindow;
    delete shiftedExtruder;
    delete shiftedInfill;
    delete shiftedWindow;
    clearEntries();
    delete spare_.infill;
    delete spare_.extruder;
    // the window belongs to the parent; without one nothing else would free it
    if (!window->parent())
        delete window;
}

// Returns the stored lists. Changes accepted in an entry's own dialogs appear here only after
// setModelFromGUI has run.
AdvancedInfillModel AdvancedInfillDialog::getModel() const
{
    return advancedModel;
}

// Only stores the lists; the entries and the table follow when setGUIFromModel is called.
void AdvancedInfillDialog::setModel(const AdvancedInfillModel& model)
{
    advancedModel.infillModels = model.infillModels;
    advancedModel.extruderModels = model.extruderModels;
}

// Once an entry has dialogs their models count, and the record may lag behind until the next OK.
// at() throws for an index outside the list.
DAOInfillModel AdvancedInfillDialog::entryInfill(int i) const
{
    const Entry& e = entries_.at(size_t(i));
    return e.infillDialog ? e.infillDialog->getModel() : e.infill;
}

ExtruderModel AdvancedInfillDialog::entryExtruder(int i) const
{
    const Entry& e = entries_.at(size_t(i));
    return e.extruderDialog ? e.extruderDialog->getModel() : e.extruder;
}

// Writes the record and, if there is one, the dialog, because entryExtruder prefers the dialog and
// would otherwise return the old model. The table row is not rewritten here.
void AdvancedInfillDialog::setEntryExtruder(int i, const ExtruderModel& model)
{
    Entry& e = entries_.at(size_t(i));
    e.extruder = model;
    if (e.extruderDialog)
        e.extruderDialog->setModel(model);
}

// Null for an entry whose dialogs were never needed. Use infillDialogOf to have them made.
InfillDialog* AdvancedInfillDialog::builtInfillDialog(int i) const
{
    return entries_.at(size_t(i)).infillDialog;
}

ExtruderDialog* AdvancedInfillDialog::builtExtruderDialog(int i) const
{
    return entries_.at(size_t(i)).extruderDialog;
}

// Builds the pair if necessary, so the result is not null. It belongs to the entry and dies with
// it.
InfillDialog* AdvancedInfillDialog::infillDialogOf(int i)
{
    buildEntry(i);
    return entries_.at(size_t(i)).infillDialog;
}

ExtruderDialog* AdvancedInfillDialog::extruderDialogOf(int i)
{
    buildEntry(i);
    return entries_.at(size_t(i)).extruderDialog;
}

// Makes a linked pair of dialogs that belongs to no entry yet. The caller stores it in an entry or
// in spare_.
AdvancedInfillDialog::EntryForms AdvancedInfillDialog::newForms()
{
    EntryForms forms{new InfillDialog(window), new ExtruderDialog(window)};
    connect(forms.infill, &InfillDialog::modified, this, &AdvancedInfillDialog::setModified);
    connect(forms.extruder, &ExtruderDialog::modified, this, &AdvancedInfillDialog::setModified);
    // after the dialogs' own OK slots, which store their forms
    InfillDialog* infill = forms.infill;
    ExtruderDialog* extruder = forms.extruder;
    // The lambda keeps the dialog and not a row number, since rows move and disappear while
    // dialogs stay open. The row is looked up when OK is pressed, and a pair that belongs to no
    // entry gives -1 and is ignored.
    infill->watchOk(this, [this, infill] {
        const int i = entryOfDialog(infill);
        if (i >= 0)
            entryAccepted(i);
    });
    extruder->watchOk(this, [this, extruder] {
        const int i = entryOfDialog(extruder);
        if (i >= 0)
            entryAccepted(i);
    });
    infill->setExtruderDialog(extruder);
    extruder->infillDialog = infill;
    return forms;
}

// Fills a pair of forms from the records of entry i. The order of the steps decides which width
// each form ends up with.
void AdvancedInfillDialog::loadForms(const EntryForms& forms, int i)
{
    const Entry& e = entries_.at(size_t(i));
    InfillDialog* infill = forms.infill;
    ExtruderDialog* extruder = forms.extruder;
    {
        // loading is no edit of the user's
        const QSignalBlocker blockInfill(infill);
        const QSignalBlocker blockExtruder(extruder);
        // every page back to a new dialog's texts, then the record's page over them
        infill->setModel(DAOInfillModel());
        infill->setGUIFromModel();
        infill->setModel(e.infill);
        infill->setGUIFromModel();
        // the width the infill form took when the pair was last linked, which may be older
        // than the extruder's
        const bool older = e.linkedWidth && *e.linkedWidth != e.extruder.lineWidth;
        // Say the pair was linked at 0.4 and the extruder record now has 0.6. The extruder form is
        // first loaded with 0.4, the infill form takes that over, and then the extruder form gets
        // its 0.6 back. Without a linkedWidth the infill form keeps the width of its own record.
        ExtruderModel shown = e.extruder;
        if (older)
            shown.lineWidth = *e.linkedWidth;
        extruder->setModel(shown);
        extruder->setGUIFromModel();
        if (e.linkedWidth)
            infill->updateExtrusionWidthFromEDialog();
        extruder->setModel(e.extruder);
        if (older)
            extruder->setGUIFromModel();
    }
}

// Gives entry i dialogs of its own; a second call changes nothing. From then on they hold the
// entry's current values.
void AdvancedInfillDialog::buildEntry(int i)
{
    Entry& e = entries_.at(size_t(i));
    if (e.infillDialog)
        return;
    // Takes over the spare pair if there is one. spare_ must be emptied afterwards, or the next
    // entry shown would be loaded into dialogs that this one owns.
    EntryForms forms = spare_.infill ? spare_ : newForms();
    spare_ = EntryForms();
    loadForms(forms, i);
    e.infillDialog = forms.infill;
    e.extruderDialog = forms.extruder;
}

// Returns forms that show entry i without building dialogs for it. For an entry not built this is
// the spare pair, so the result holds only until the next such call for another entry loads over
// it. A long list thus needs one pair of dialogs, not one per row.
AdvancedInfillDialog::EntryForms AdvancedInfillDialog::shownForms(int i)
{
    const Entry& e = entries_.at(size_t(i));
    if (e.infillDialog)
        return EntryForms{e.infillDialog, e.extruderDialog};
    if (!spare_.infill)
        spare_ = newForms();
    loadForms(spare_, i);
    return spare_;
}

// Finds the entry by either of its dialogs. The argument must not be null, because entries not
// built hold null pointers and would match.
int AdvancedInfillDialog::entryOfDialog(const QObject* d) const
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].infillDialog == d || entries_[i].extruderDialog == d)
            return int(i);
    return -1;
}

// Runs after OK in one of the entry's dialogs and brings both records up to date. The stored lists
// stay as they are, so Cancel in the list window can still undo the edit.
void AdvancedInfillDialog::entryAccepted(int i)
{
    Entry& e = entries_.at(size_t(i));
    e.infill = e.infillDialog->getModel();
    e.extruder = e.extruderDialog->getModel();
    updateEntry(i);
}

// Makes the infill form take the extruder's width. With dialogs this happens at once; without them
// the width is only noted, and loadForms repeats the step when the forms are next filled.
void AdvancedInfillDialog::linkEntry(int i)
{
    Entry& e = entries_.at(size_t(i));
    if (e.infillDialog) {
        e.infillDialog->setExtruderDialog(e.extruderDialog);
        e.infillDialog->updateExtrusionWidthFromEDialog();
    } else {
        e.linkedWidth = e.extruder.lineWidth;
    }
}

// Reads the defaults from a temporary dialog once and keeps them, so a generator adding many
// entries does not construct a dialog for each.
const DAOInfillModel& AdvancedInfillDialog::freshInfillModel()
{
    if (!freshInfill_) {
        InfillDialog fresh;
        freshInfill_ = fresh.getModel();
    }
    return *freshInfill_;
}

const ExtruderModel& AdvancedInfillDialog::freshExtruderModel()
{
    if (!freshExtruder_) {
        const ExtruderDialog fresh;
        freshExtruder_ = fresh.getModel();
    }
    return *freshExtruder_;
}

// Brings dialogs and row back in line with the entry's records, which the caller has set.
void AdvancedInfillDialog::reloadEntry(int i)
{
    Entry& e = entries_.at(size_t(i));
    if (e.infillDialog) {
        e.infillDialog->hide();
        e.extruderDialog->hide();
        // Cleared so that loadForms shows the record's own width first; linkEntry below then takes
        // over the extruder's.
        e.linkedWidth.reset();
        loadForms(EntryForms{e.infillDialog, e.extruderDialog}, i);
    }
    linkEntry(i);
    QTableWidget* table = ui.tableWidget;
    // updateEntry leaves the first four cells alone when the kind is unknown, so texts of an
    // earlier entry would stay without this.
    for (int column = 0; column < table->columnCount(); ++column)
        if (QTableWidgetItem* item = table->item(i, column))
            item->setText(QString());
    updateEntry(i);
}

// Rebuilds the working list from the stored one. Open entry dialogs are hidden and loaded again,
// and edits that were not stored are lost.
void AdvancedInfillDialog::setGUIFromModel()
{
    const int count = advancedModel.infillModels.size();
    // surplus entries go; the others keep their dialogs, loaded again
    for (size_t i = size_t(count); i < entries_.size(); ++i) {
        delete entries_[i].infillDialog;
        delete entries_[i].extruderDialog;
    }
    // The dialogs of the surplus entries are already deleted, as an entry does not free them
    // itself. Growing the list adds entries without dialogs.
    entries_.resize(size_t(count));
    QTableWidget* table = ui.tableWidget;
    table->setRowCount(count);
    // New rows come without items, and updateEntry writes only into items that exist.
    for (int row = 0; row < count; ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            if (!table->item(row, column))
                table->setItem(row, column, new QTableWidgetItem);
    for (int i = 0; i < count; ++i) {
        Entry& e = entries_[size_t(i)];
        e.infill = advancedModel.infillModels.at(i);
        // a list written with fewer extruders: the entry keeps the form's defaults
        e.extruder = i < advancedModel.extruderModels.size() ? advancedModel.extruderModels.at(i)
                                                             : freshExtruderModel();
        e.linkedWidth.reset();
        reloadEntry(i);
    }
    if (count > 0)
        table->setCurrentCell(count - 1, 0);
    // Makes the extruder list as long as the infill list. With 3 infills and 1 extruder, the
    // extruders of entries 1 and 2, which are the form's defaults, are appended in turn.
    while (advancedModel.extruderModels.size() < count)
        advancedModel.extruderModels.append(entries_[size_t(advancedModel.extruderModels.size())].extruder);
    while (advancedModel.extruderModels.size() > count)
        advancedModel.extruderModels.removeLast();
}

// Stores the working list. It reads through entryInfill and entryExtruder, so entries with dialogs
// contribute what those hold.
void AdvancedInfillDialog::setModelFromGUI()
{
    advancedModel.infillModels.clear();
    advancedModel.extruderModels.clear();
    for (int i = 0; i < entryCount(); ++i) {
        advancedModel.infillModels.append(entryInfill(i));
        advancedModel.extruderModels.append(entryExtruder(i));
    }
}

// Frees the dialogs and empties the table. The stored lists are kept, so setGUIFromModel could
// bring the entries back.
void AdvancedInfillDialog::clearEntries()
{
    for (Entry& e : entries_) {
        delete e.infillDialog;
        delete e.extruderDialog;
    }
    entries_.clear();
    ui.tableWidget->setRowCount(0);
}

void AdvancedInfillDialog::showContextMenu(QPoint point)
{
    QMenu menu(this);
    QAction* moveUp = menu.addAction(tr("Move Up"));
    QAction* moveDown = menu.addAction(tr("Move Down"));
    menu.addSeparator();
    QAction* newEntry = menu.addAction(tr("New"));
    QAction* deleteOne = menu.addAction(tr("Delete"));
    QAction* deleteSelection = menu.addAction(tr("Delete Selection"));
    QAction* edit = menu.addAction(tr("Edit"));
    QAction* editExtruder = menu.addAction(tr("Edit Extruder"));
    QAction* useDefault = nullptr;
    QAction* useDefaultAll = nullptr;
    if (defaultExtruderDialog) {
        useDefault = menu.addAction(tr("Use Default Extruder"));
        useDefaultAll = menu.addAction(tr("Use Default Extruder for All Entries"));
    }
    menu.addSeparator();
    QAction* bouligand = menu.addAction(tr("Bouligand Infill Generator"));
    QAction* shifted = menu.addAction(tr("Shifted Infill Generator"));

    // Blocks until an action is picked; null means the menu was dismissed.
    QAction* chosen = menu.exec(ui.tableWidget->mapToGlobal(point));
    if (!chosen)
        return;
    QTableWidget* table = ui.tableWidget;
    const int r = table->currentRow();
    const int rows = table->rowCount();
    // currentRow is -1 when no cell is current, and a row may exist without an entry, so both are
    // tested before an index is used.
    const bool hasEntry = r >= 0 && r < rows && r < entryCount();
    if (chosen == moveUp) {
        if (hasEntry && r > 0) {
            swapEntries(r, r - 1);
            table->setCurrentCell(r - 1, table->currentColumn());
            emit modified();
        }
    } else if (chosen == moveDown) {
        if (hasEntry && r < rows - 1 && r + 1 < entryCount()) {
            swapEntries(r, r + 1);
            table->setCurrentCell(r + 1, table->currentColumn());
            emit modified();
        }
    } else if (chosen == newEntry) {
        if (roomForEntries(window, tr("AdvancedInfill"), 1))
            menuNew();
    } else if (chosen == deleteOne) {
        if (hasEntry) {
            deleteEntry(r);
            emit modified();
        }
    } else if (chosen == deleteSelection) {
        // The selection lists cells, so a row turns up once for each selected cell; the set
        // reduces that to once per row.
        QSet<int> selected;
        for (const QTableWidgetItem* item : table->selectedItems())
            selected.insert(item->row());
        if (!selected.isEmpty()) {
            std::vector<int> order(selected.begin(), selected.end());
            // Sorting through reverse iterators puts the highest row first. With rows 1 and 3
            // selected, 3 goes first and 1 keeps its number; the other way round, row 3 would have
            // moved to 2.
            std::sort(order.rbegin(), order.rend());
            for (int row : order)
                if (row < entryCount())
                    deleteEntry(row);
            emit modified();
        }
    } else if (chosen == edit) {
        if (hasEntry)
            showRaised(infillDialogOf(r));
    } else if (chosen == editExtruder) {
        if (hasEntry)
            showRaised(extruderDialogOf(r));
    } else if (useDefault && chosen == useDefault) {
        // The test for null is needed because the action exists only when a default extruder was
        // set.
        useDefaultExtruder(defaultExtruderDialog, hasEntry ? r : -1);
    } else if (useDefaultAll && chosen == useDefaultAll) {
        if (QMessageBox::question(window, tr("Use default extruder for all entries"),
                                  tr("Are you sure to use the default extruder ?"),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            useDefaultExtruder(defaultExtruderDialog, -1);
    } else if (chosen == bouligand) {
        showBouligandInfillDialog();
    } else if (chosen == shifted) {
        showShiftedInfillDialog();
    }
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
}

// Exchanges two rows together with their entries. Dialogs move along with their entry, so open
// ones stay attached to the right data.
void AdvancedInfillDialog::swapEntries(int r, int s)
{
    QTableWidget* table = ui.tableWidget;
    for (int column = 0; column < table->columnCount(); ++column) {
        // takeItem hands the item over without deleting it. Calling setItem on a filled cell would
        // delete the item there, so both cells are emptied first.
        QTableWidgetItem* a = table->takeItem(r, column);
        QTableWidgetItem* b = table->takeItem(s, column);
        table->setItem(r, column, b);
        table->setItem(s, column, a);
    }
    std::swap(entries_[size_t(r)], entries_[size_t(s)]);
    // The stored lists can be shorter than entries_, since appendEntry does not extend them, so
    // each is swapped only when it has both rows. A move made here outlasts Cancel.
    if (std::max(r, s) < advancedModel.infillModels.size())
        advancedModel.infillModels.swapItemsAt(r, s);
    if (std::max(r, s) < advancedModel.extruderModels.size())
        advancedModel.extruderModels.swapItemsAt(r, s);
}

// Removes row r from the table, the entries and both stored lists, so the rows after it still
// match. The index must be valid, and Cancel does not bring the entry back.
void AdvancedInfillDialog::deleteEntry(int r)
{
    ui.tableWidget->removeRow(r);
    delete entries_[size_t(r)].infillDialog;
    delete entries_[size_t(r)].extruderDialog;
    entries_.erase(entries_.begin() + r);
    if (r < advancedModel.infillModels.size())
        advancedModel.infillModels.removeAt(r);
    if (r < advancedModel.extruderModels.size())
        advancedModel.extruderModels.removeAt(r);
}

// Rewrites one table row from the form texts, so the table shows values the way the form does. For
// an entry not built this loads the spare pair.
void AdvancedInfillDialog::updateEntry(int row)
{
    QTableWidget* table = ui.tableWidget;
    if (row < 0 || row >= table->rowCount())
        return;
    // A row can be added without an entry behind it; it is logged and its cells stay as they are.
    if (row >= entryCount()) {
        SLOG_ERROR(Infill) << "updateEntry" << " index issue ";
        return;
    }
    const EntryForms shown = shownForms(row);
    InfillDialog* d = shown.infill;
    const InfillDialog::Forms& forms = *d->forms();
    const Ui_infillConfiguration& f = forms.ui;
    QString texts[4];
    // The kind follows from the page the form shows, not from the record.
    const int page = f.stackedWidget->currentIndex();
    const InfillKind kind = InfillDialog::kindOfPage(page);
    switch (kind) {
    case InfillKindParallelLine:
        texts[0] = tr("Line");
        texts[1] = f.LinePercentage->text();
        texts[2] = f.LineRotation->text();
        texts[3] = f.LineExtrusionWidth->text();
        break;
    case InfillKindGridLine:
        texts[0] = tr("Grid");
        texts[1] = f.GridPercentage->text();
        // Patterns made of several line sets list a value for each, as in "H = 0 V = 90".
        texts[2] = "H = " + forms.uiGridHorizontal.rotation->text() + " V = " + forms.uiGridVertical.rotation->text();
        texts[3] = "H = " + forms.uiGridHorizontal.extrusionWidth->text() + " V = "
                   + forms.uiGridVertical.extrusionWidth->text();
        break;
    case InfillKindTriangleLine:
        texts[0] = tr("Triangle");
        texts[1] = f.TrianglePercentage->text();
        texts[2] = "H = " + forms.uiTriangleHorizontal.rotation->text() + " V = "
                   + forms.uiTriangleVertical.rotation->text() + " C = " + forms.uiTriangleClosing.rotation->text();
        texts[3] = "H = " + forms.uiTriangleHorizontal.extrusionWidth->text() + " V = "
                   + forms.uiTriangleVertical.extrusionWidth->text() + " C = "
                   + forms.uiTriangleClosing.extrusionWidth->text();
        break;
    case InfillKindHex:
        texts[0] = tr("Hex");
        texts[1] = f.HexDensity->text();
        texts[2] = f.HexRotation->text();
        texts[3] = f.HexExtrusionWidth->text();
        break;
    case InfillKindConcentric:
        texts[0] = tr("Concentric");
        texts[1] = f.ConcentricPercentage->text();
        texts[2] = f.ConcentricRotation->text();
        texts[3] = f.ConcentricExtrusionWidth->text();
        break;
    case InfillKindZigZag:
        texts[0] = tr("ZigZag");
        texts[1] = f.ZigZagPercentage->text();
        texts[2] = f.ZigZagRotation->text();
        texts[3] = f.ZigZagExtrusionWidth->text();
        break;
    case InfillKindStrongHex:
        texts[0] = tr("Strong Hex");
        texts[1] = f.StrongHexDensity->text();
        texts[2] = f.StrongHexRotation->text();
        texts[3] = f.StrongHexExtrusionWidth->text();
        break;
    case InfillKindRoundZigZag:
        texts[0] = tr("Round ZigZag");
        texts[1] = f.RoundZigZagPercentage->text();
        texts[2] = f.RoundZigZagRotation->text();
        texts[3] = f.RoundZigZagExtrusionWidth->text();
        break;
    case InfillKindNone:
        SLOG_WARNING(Infill) << "updateEntry" << " : unknown kind of infill :  " << page;
        break;
    }
    if (kind != InfillKindNone)
        for (int column = 0; column < 4; ++column)
            if (QTableWidgetItem* item = table->item(row, column))
                item->setText(texts[column]);
    // The tool does not depend on the infill's kind, so it is written even when the kind is
    // unknown.
    if (QTableWidgetItem* item = table->item(row, 4))
        item->setText(shown.extruder->toolText());
}

void AdvancedInfillDialog::updateSelectedEntry()
{
    const int row = ui.tableWidget->currentRow();
    if (row >= 0)
        updateEntry(row);
}

// Adds a table row only. Its entry must already be in entries_, or updateEntry logs an index issue
// and the cells stay empty.
void AdvancedInfillDialog::addNewSelectedEntry()
{
    appendRow();
}

// The items are created and the new row is made current before the update, which writes only to
// existing items and takes its row from currentRow.
void AdvancedInfillDialog::appendRow()
{
    QTableWidget* table = ui.tableWidget;
    const int row = table->rowCount();
    table->insertRow(row);
    for (int column = 0; column < table->columnCount(); ++column)
        table->setItem(row, column, new QTableWidgetItem);
    table->setCurrentCell(row, 0);
    updateSelectedEntry();
}

void AdvancedInfillDialog::setAdvancedInfillConfiguration(AdvancedInfillConfiguration* configuration,
                                                          double layerThickness)
{
    // the record's holder owns what it pointed to
    configuration->infills.clear();
    configuration->extruders.clear();
    for (int i = 0; i < entryCount(); ++i) {
        // The pattern has to be made before the next turn, because shownForms may load another
        // entry into the same forms.
        int kind = 0;
        InfillBase2D* pattern = nullptr;
        shownForms(i).infill->SetSlicerConfiguration(kind, pattern);
        configuration->infills.emplace_back(pattern);
    }
    // One extruder is made per entry in the same order, so infills[i] and extruders[i] belong
    // together. The values come from the stored model and not from the form texts.
    for (int i = 0; i < entryCount(); ++i) {
        auto extruder = std::make_shared<GCodeExtruder>();
        entryExtruder(i).SetExtruderConfiguration(*extruder, layerThickness);
        configuration->extruders.push_back(std::move(extruder));
    }
}

// Returns true when something is wrong and the window must stay open. An empty list passes with a
// warning if there is no check box, fails if the box is ticked, and passes silently if it is not.
bool AdvancedInfillDialog::checkValues()
{
    if (entries_.empty()) {
        if (!advancedInfillCheckBox) {
            QMessageBox::warning(parentWidget(), tr("AdvancedInfill"),
                                 tr("You did not set any infill, are you sure ?."));
            return false;
        }
        if (advancedInfillCheckBox->checkState() != Qt::Unchecked) {
            QMessageBox::critical(parentWidget(), tr("AdvancedInfill"),
                                  tr("You did not set any infill and the AdvancedInfill checkbox is selected."));
            return true;
        }
    }
    // an entry not built is checked in the spare pair; one whose check shows its form
    // keeps that pair as its own
    const auto check = [this](int i, bool infill) {
        const EntryForms forms = shownForms(i);
        QDialog* checked = infill ? static_cast<QDialog*>(forms.infill) : forms.extruder;
        const bool failed = infill ? forms.infill->checkValues() : forms.extruder->checkValues();
        Entry& e = entries_[size_t(i)];
        // A check that shows its form leaves it open for the user to correct. The entry then takes
        // the pair over, since the next entry loaded into the spare forms would overwrite what is
        // on screen.
        if (!e.infillDialog && checked->isVisible()) {
            e.infillDialog = forms.infill;
            e.extruderDialog = forms.extruder;
            spare_ = EntryForms();
        }
        return failed;
    };
    // All infills are checked before the first extruder, and the first failure ends the search, so
    // one problem is reported at a time.
    for (int i = 0; i < entryCount(); ++i)
        if (check(i, true))
            return true;
    for (int i = 0; i < entryCount(); ++i)
        if (check(i, false))
            return true;
    return false;
}

// Copies the extruder of source into one entry, or into every entry when row is negative. It also
// writes the stored list, so Cancel does not undo it. The generator for shifted infill uses it
// too, with its own extruder dialog as source.
void AdvancedInfillDialog::useDefaultExtruder(ExtruderDialog* source, int32_t row)
{
    if (!source)
        return;
    // the infill forms keep the width they took until the next relink, as built pairs do
    const auto copyInto = [&](int i) {
        Entry& e = entries_[size_t(i)];
        e.extruder = source->getModel();
        if (e.extruderDialog)
            copyExtruderDialog(source, e.extruderDialog);
        updateEntry(i);
        // Comes after the copy into the dialog, as entryExtruder reads the dialog's model when
        // there is one.
        if (i < advancedModel.extruderModels.size())
            advancedModel.extruderModels[i] = entryExtruder(i);
    };
    if (row >= 0) {
        if (row >= entryCount())
            return;
        copyInto(row);
        emit modified();
        return;
    }
    for (int i = 0; i < entryCount(); ++i)
        copyInto(i);
    // Sent once after the whole list is done, not for each entry.
    emit modified();
}

// Runs after both OK and Cancel, so that every infill form takes the current width of its extruder
// and the rows show it.
void AdvancedInfillDialog::updateExtruders()
{
    for (int i = 0; i < entryCount(); ++i) {
        linkEntry(i);
        updateEntry(i);
    }
}

void AdvancedInfillDialog::setModified()
{
    emit modified();
}

// Adds an entry without touching the stored lists and without sending modified. OK stores it,
// while Cancel drops it as surplus. No width is linked, so the infill keeps the one in its record.
void AdvancedInfillDialog::appendEntry(const DAOInfillModel& infill, const ExtruderModel& extruder)
{
    Entry e;
    e.infill = infill;
    e.extruder = extruder;
    entries_.push_back(e);
    appendRow();
}

// Adds an entry with the form defaults. It must be in entries_ before the row is appended, because
// appendRow fills the row from it.
void AdvancedInfillDialog::menuNew()
{
    Entry e;
    e.infill = freshInfillModel();
    e.extruder = freshExtruderModel();
    entries_.push_back(e);
    linkEntry(entryCount() - 1);
    appendRow();
    emit modified();
    // new dialogs' stored models, so a Cancel right after keeps the form defaults
    advancedModel.infillModels.append(e.infill);
    advancedModel.extruderModels.append(e.extruder);
}

// Makes the generator's windows once; later calls return at once. The other functions of the
// generator call it first, so they can use the pointers whichever of them runs first.
void AdvancedInfillDialog::createBouligandInfillDialog()
{
    if (bouligandWindow != nullptr)
        return;
    bouligandWindow = new QDialog(window);
    uiBouligand.setupUi(bouligandWindow);
    connect(uiBouligand.cancelButton, &QPushButton::released, this, &AdvancedInfillDialog::hideBouligandInfillDialog);
    connect(uiBouligand.generateButton, &QPushButton::released, this,
            &AdvancedInfillDialog::generateBouligandInfillDialog);
    connect(uiBouligand.infillButton, &QPushButton::released, this,
            &AdvancedInfillDialog::showInfillBouligandInfillDialog);
    connect(uiBouligand.extruderButton, &QPushButton::released, this,
            &AdvancedInfillDialog::showExtruderBouligandInfillDialog);
    connect(uiBouligand.useDefaultExtruder, &QPushButton::released, this,
            &AdvancedInfillDialog::useDefaultExtruderBouligandInfillDialog);
    bouligandLineWindow = new QDialog(bouligandWindow);
    uiBouligandLine.setupUi(bouligandLineWindow);
    bouligandExtruder = new ExtruderDialog(bouligandWindow);
    // editingFinished is sent for the user's edits and not for setText, so the two handlers can
    // fill in each other's values without calling each other in a loop.
    connect(uiBouligandLine.extrusionWidth, &QLineEdit::editingFinished, this,
            &AdvancedInfillDialog::updatePercentageBouligand);
    connect(uiBouligandLine.percentage, &QLineEdit::editingFinished, this,
            &AdvancedInfillDialog::updateDistanceBouligand);
}

void AdvancedInfillDialog::showBouligandInfillDialog()
{
    createBouligandInfillDialog();
    showRaised(bouligandWindow);
}

void AdvancedInfillDialog::hideBouligandInfillDialog()
{
    createBouligandInfillDialog();
    bouligandWindow->hide();
}

// Tells whether n more entries fit, and shows the limit if not. Subtracting from the limit avoids
// the overflow that adding a huge n to the count could cause.
bool AdvancedInfillDialog::roomForEntries(QWidget* window, const QString& title, int n)
{
    const int room = kMaxEntries - entryCount();
    if (n <= room)
        return true;
    QMessageBox::critical(window, title,
                          tr("At most %1 entries are kept, one per layer: %2 more can be added.")
                              .arg(kMaxEntries)
                              .arg(std::max(room, 0)));
    // The message clamps the room at 0, since a loaded list is not held to the limit and may
    // already exceed it.
    return false;
}

// Adds n parallel line entries, each turned further than the one before. Everything is validated
// before the first is added, so a bad value leaves the list untouched.
void AdvancedInfillDialog::generateBouligandInfillDialog()
{
    createBouligandInfillDialog();
    bool badIncrement = false;
    bool badLayers = false;
    beginFieldCheck();
    checkDoubleField(uiBouligand.rotationIncrement, badIncrement);
    checkDoubleField(uiBouligand.lineEdit, badLayers);
    if (badIncrement) {
        QMessageBox::critical(bouligandWindow, tr("Bouligand Infill"), tr("A number is expected for the rotation increment."));
        return;
    }
    if (badLayers) {
        QMessageBox::critical(bouligandWindow, tr("Bouligand Infill"), tr("A number is expected for the layer increment."));
        return;
    }
    // toInt gives 0 for text that is not a whole number, such as 2.5, so the test below turns that
    // away too.
    const int n = uiBouligand.lineEdit->text().toInt(nullptr, 10);
    if (n <= 0) {
        QMessageBox::critical(bouligandWindow, tr("Bouligand Infill"), tr("Number of layers must be strictly positive"));
        return;
    }
    if (!roomForEntries(bouligandWindow, tr("Bouligand Infill"), n))
        return;
    // Takes the extruder fields as they stand now, even if the user did not press OK in that form.
    bouligandExtruder->setModelFromGUI();

    WaitCursor wait;
    const double increment = uiBouligand.rotationIncrement->text().toDouble();
    const double offset = uiBouligandLine.offset->text().toDouble();
    const double overlap = uiBouligandLine.overlap->text().toDouble();
    const double rotation = uiBouligandLine.rotation->text().toDouble();
    const double width = uiBouligandLine.extrusionWidth->text().toDouble();
    const double distance = uiBouligandLine.distance->text().toDouble();
    const ExtruderModel extruder = bouligandExtruder->getModel();
    double angle = 0.0;
    for (int k = 0; k < n; ++k) {
        // Appends an entry with defaults to all lists and then overwrites it. With rotation 10,
        // increment 15 and n = 3 the entries get 10, 25 and 40 degrees.
        menuNew();
        const int last = advancedModel.infillModels.size() - 1;
        DAOInfillModel& model = advancedModel.infillModels[last];
        model.base.kind = InfillKindParallelLine;
        model.base.offset = offset;
        model.base.overlap = overlap;
        model.base.rotation = rotation + angle;
        model.base.extrusionWidth = width;
        model.lineDistance = distance;
        advancedModel.extruderModels[last] = extruder;
        // the form shows the record's own width, as it did loaded over the new dialog's
        Entry& e = entries_.back();
        e.infill = model;
        e.extruder = extruder;
        e.linkedWidth.reset();
        // menuNew filled the row with the defaults, so it is written again from the new records.
        updateEntry(last);
        angle += increment;
    }
}

void AdvancedInfillDialog::showInfillBouligandInfillDialog()
{
    createBouligandInfillDialog();
    showRaised(bouligandLineWindow);
}

void AdvancedInfillDialog::hideInfillBouligandInfillDialog()
{
    createBouligandInfillDialog();
    bouligandLineWindow->hide();
}

void AdvancedInfillDialog::showExtruderBouligandInfillDialog()
{
    createBouligandInfillDialog();
    showRaised(bouligandExtruder);
}

void AdvancedInfillDialog::hideExtruderBouligandInfillDialog()
{
    createBouligandInfillDialog();
    bouligandExtruder->hide();
}

// Fills the extruder form of a generator, not that of an entry, so only entries generated
// afterwards are affected.
void AdvancedInfillDialog::askDefaultExtruderInto(ExtruderDialog* destination, const QString& title)
{
    const auto answer = QMessageBox::question(window, title, tr("Are you sure to use the default extruder ?"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer == QMessageBox::Yes && defaultExtruderDialog)
        copyExtruderDialog(defaultExtruderDialog, destination);
}

void AdvancedInfillDialog::useDefaultExtruderBouligandInfillDialog()
{
    createBouligandInfillDialog();
    askDefaultExtruderInto(bouligandExtruder, tr("Use default extruder"));
}

// Keeps the distance and works out the percentage: a width of 0.4 at a distance of 2 gives 100 *
// 0.4 / 2 = 20. If either field is empty nothing changes.
void AdvancedInfillDialog::updatePercentageBouligand()
{
    createBouligandInfillDialog();
    const QString distance = uiBouligandLine.distance->text();
    const QString width = uiBouligandLine.extrusionWidth->text();
    if (!distance.isEmpty() && !width.isEmpty())
        uiBouligandLine.percentage->setText(
            QString::number(100.0 * (width.toDouble() / distance.toDouble()), 'g', 6));
}

// The reverse of updatePercentageBouligand: a width of 0.4 at 20 percent gives a distance of 0.4 /
// 0.2 = 2.
void AdvancedInfillDialog::updateDistanceBouligand()
{
    createBouligandInfillDialog();
    const QString width = uiBouligandLine.extrusionWidth->text();
    const QString percentage = uiBouligandLine.percentage->text();
    if (!width.isEmpty() && !percentage.isEmpty())
        uiBouligandLine.distance->setText(
            QString::number(width.toDouble() / (percentage.toDouble() / 100.0), 'g', 6));
}

// Made once, like the Bouligand windows. The pattern comes from a complete infill dialog, so it is
// not limited to parallel lines.
void AdvancedInfillDialog::createShiftedInfillDialog()
{
    if (shiftedWindow != nullptr)
        return;
    shiftedWindow = new QDialog(window);
    uiShifted.setupUi(shiftedWindow);
    connect(uiShifted.cancelButton, &QPushButton::released, this, &AdvancedInfillDialog::hideShiftedInfillDialog);
    connect(uiShifted.generateButton, &QPushButton::released, this,
            &AdvancedInfillDialog::generateShiftedInfillDialog);
    connect(uiShifted.infillButton, &QPushButton::released, this,
            &AdvancedInfillDialog::showInfillShiftedInfillDialog);
    connect(uiShifted.extruderButton, &QPushButton::released, this,
            &AdvancedInfillDialog::showExtruderShiftedInfillDialog);
    connect(uiShifted.useDefaultExtruderButton, &QPushButton::released, this,
            &AdvancedInfillDialog::useDefaultExtruderShiftedInfillDialog);
    connect(uiShifted.alternateRotationPerLayer, &QCheckBox::stateChanged, this,
            &AdvancedInfillDialog::alternateRotationPerLayerShiftedInfillDialog);
    shiftedInfill = new InfillDialog(shiftedWindow);
    shiftedExtruder = new ExtruderDialog(shiftedWindow);
}

void AdvancedInfillDialog::showShiftedInfillDialog()
{
    createShiftedInfillDialog();
    showRaised(shiftedWindow);
}

void AdvancedInfillDialog::hideShiftedInfillDialog()
{
    createShiftedInfillDialog();
    shiftedWindow->hide();
}

// Adds n copies of one infill with a growing offset, optionally turning every second copy. As with
// the Bouligand generator, all checks come before the first entry is added.
void AdvancedInfillDialog::generateShiftedInfillDialog()
{
    createShiftedInfillDialog();
    bool badShift = false;
    bool badLayers = false;
    bool badAngle = false;
    beginFieldCheck();
    checkDoubleField(uiShifted.shiftPerLayer, badShift);
    checkDoubleField(uiShifted.layers, badLayers);
    checkDoubleField(uiShifted.alternateRotationAngle, badAngle);
    const QString title = tr("Shifted Infill");
    if (badShift) {
        QMessageBox::critical(shiftedWindow, title, tr("A number is expected for the shift per layer"));
        return;
    }
    if (badLayers) {
        QMessageBox::critical(shiftedWindow, title, tr("A number is expected for the layers"));
        return;
    }
    if (badAngle) {
        QMessageBox::critical(shiftedWindow, title, tr("A number is expected for alternate rotation"));
        return;
    }
    const int n = uiShifted.layers->text().toInt(nullptr, 10);
    if (n <= 0) {
        QMessageBox::critical(shiftedWindow, title, tr("Number of layers must be strictly positive"));
        return;
    }
    if (!roomForEntries(shiftedWindow, title, n))
        return;
    const double shift = uiShifted.shiftPerLayer->text().toDouble();
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // along with tiny shifts of either sign.
    if (!(std::fabs(shift) > 1e-07)) {
        QMessageBox::critical(shiftedWindow, title, tr("Shift per Layer is way too small"));
        return;
    }
    const bool alternate = uiShifted.alternateRotationPerLayer->checkState() != Qt::Unchecked;
    const double angle = alternate ? uiShifted.alternateRotationAngle->text().toDouble() : 0.0;

    WaitCursor wait;
    const DAOInfillModel base = shiftedInfill->getModel();
    double offset = 0.0;
    double added = 0.0;
    for (int k = 0; k < n; ++k) {
        menuNew();
        const int last = advancedModel.infillModels.size() - 1;
        DAOInfillModel model = base;
        // Offset and angle are added to the base pattern's own values, so the first entry is the
        // pattern unchanged.
        model.base.offset += offset;
        model.base.rotation += added;
        advancedModel.infillModels[last] = model;
        entries_.back().infill = model;
        // menuNew linked the default extruder's width; dropping the link lets the form show the
        // width of the copied pattern.
        entries_.back().linkedWidth.reset();
        useDefaultExtruder(shiftedExtruder, ui.tableWidget->rowCount() - 1);
        updateEntry(last);
        // When alternating, layers go in pairs with the same offset, the second one turned. A
        // shift of 0.2 and an angle of 90 give (0, 0), (0, 90), (0.2, 0), (0.2, 90); without
        // alternating the offsets are 0, 0.2, 0.4 and no layer is turned.
        if (!alternate) {
            offset += shift;
            added = 0.0;
        } else if (k % 2 == 0) {
            added = angle;
        } else {
            offset += shift;
            added = 0.0;
        }
    }
}

void AdvancedInfillDialog::showInfillShiftedInfillDialog()
{
    createShiftedInfillDialog();
    showRaised(shiftedInfill);
}

void AdvancedInfillDialog::hideInfillShiftedInfillDialog()
{
    createShiftedInfillDialog();
    shiftedInfill->hide();
}

void AdvancedInfillDialog::showExtruderShiftedInfillDialog()
{
    createShiftedInfillDialog();
    showRaised(shiftedExtruder);
}

void AdvancedInfillDialog::hideExtruderShiftedInfillDialog()
{
    createShiftedInfillDialog();
    shiftedExtruder->hide();
}

void AdvancedInfillDialog::useDefaultExtruderShiftedInfillDialog()
{
    createShiftedInfillDialog();
    askDefaultExtruderInto(shiftedExtruder, tr("Use default extruder"));
}

// state is the check box state, where 0 means unchecked. The angle and its label can be used only
// while the box is ticked, which is also when the generator applies the angle.
void AdvancedInfillDialog::alternateRotationPerLayerShiftedInfillDialog(int state)
{
    createShiftedInfillDialog();
    uiShifted.label_3->setEnabled(state != 0);
    uiShifted.alternateRotationAngle->setEnabled(state != 0);
}

// Goes back to the stored lists, which discards edits accepted in entry dialogs. Moves, deletions
// and entries added by the menu or a generator remain, as they were written to those lists at
// once.
void AdvancedInfillDialog::onReject()
{
    setGUIFromModel();
    hide();
}

// checkValues returns true on a problem; then nothing is stored and the window stays open.
void AdvancedInfillDialog::onAccept()
{
    if (!checkValues()) {
        setModelFromGUI();
        hide();
    }
}
