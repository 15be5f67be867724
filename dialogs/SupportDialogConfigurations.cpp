// The configurations page of the support dialog: loading, saving, overwriting, editing and
// deleting the selected instance's stored configurations, and writing them to the database.
#include "dialogs/SupportDialog.h"


#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QTableWidget>

#include "geometry/Log.h"
#include "store/DAOGridSupport.h"
#include "store/forms/WriteTransaction.h"
#include "ui_saveSupportDialog.h"
#include "ui_supportsDialog.h"
#include "viewer/OgreViewer.h"

namespace {

// The save form in a modal dialog of its own.
struct SaveForm {
    // setupUi makes the widgets children of the dialog, so they live as long as this object and
    // can still be read after exec() has returned and the dialog is hidden.
    explicit SaveForm(QWidget* parent) : dialog(parent) { form.setupUi(&dialog); }
    void fill(bool isDefault, const QString& name, const QString& description)
    {
        form.checkboxDefault->setCheckState(isDefault ? Qt::Checked : Qt::Unchecked);
        form.name->setText(name);
        form.description->setPlainText(description);
    }
    // A partially checked box counts as default too, since only Unchecked gives false.
    bool isDefault() const { return form.checkboxDefault->checkState() != Qt::Unchecked; }
    QString name() const { return form.name->text(); }
    QString description() const { return form.description->toPlainText(); }

    QDialog dialog;
    Ui::saveSupportDialog form;
};

}  // namespace

// Asks for the item first, because a current cell may hold no item. Callers use the result
// directly as an index into the stored configurations, so the table rows have to keep the order of
// that list.
int SupportDialog::currentConfigurationRow() const
{
    return ui->tableWidget->currentItem() != nullptr ? ui->tableWidget->currentRow() : -1;
}

// `pos` is taken as a point of the table's viewport, which lies inside the frame and headers,
// hence the mapping through viewport() and not through the table itself. The actions belong to the
// local menu and stay valid for the comparisons below.
void SupportDialog::customMenuConfigurationsTab(QPoint pos)
{
    QMenu menu(this);
    QAction* loadAction = menu.addAction(tr("Load"));
    QAction* saveAction = menu.addAction(tr("Save"));
    QAction* deleteAction = menu.addAction(tr("Delete"));
    QAction* editAction = menu.addAction(tr("Edit"));
    QAction* chosen = menu.exec(ui->tableWidget->viewport()->mapToGlobal(pos));
    if (chosen == loadAction)
        load();
    else if (chosen == saveAction)
        save();
    else if (chosen == deleteAction)
        deleteConfiguration();
    else if (chosen == editAction)
        editConfiguration();
    else
        SLOG_ERROR(Supports) << "Error unmapped menu entry ... ";
}

// Takes the selected row as the configuration index, lets the record load it, then brings displays
// and form in line with the record. Without a selected instance it returns silently; without a
// selected row it tells the user.
void SupportDialog::load()
{
    MeshInstanceSupport* support = selectedSupport();
    if (support == nullptr)
        return;
    const int row = currentConfigurationRow();
    if (row < 0) {
        QMessageBox::critical(this, tr("Load Support Configuration"), tr("Please select a configuration to load"));
        return;
    }
    bool desynchronized = false;
    // The flag is an output of the call. When it comes back true the user is only warned, and the
    // rest of the loading goes on as usual.
    support->loadConfigurationAtIndex(row, desynchronized);
    if (desynchronized)
        QMessageBox::critical(this, tr("Load Support Configuration"),
                              tr("Desynchronization with DB Data found, probable change at the model file, supports "
                                 "should be updated"));
    // the grid was just computed from the loaded settings: the boxes below need not redo it
    modifiedFlag = false;
    showPillars();
    setShowBoxes(support->uiConf, true);
    updateGUIFromConfiguration(support);
}

// Works in two stages: the list in memory is changed first, then the database if the user agrees.
// Declining or failing in the second stage keeps the change in memory, and a failed write leaves
// the configuration marked modified.
void SupportDialog::save()
{
    MeshInstanceSupport* support = selectedSupport();
    if (support == nullptr)
        return;
    if (support->cGrid == nullptr) {
        QMessageBox::critical(this, tr("Save Support Configuration"), tr("Nothing to save, generate supports first"));
        return;
    }
    SaveForm form(this);
    // -1 stands for adding a new configuration. A selected row always prefills the form, but it is
    // replaced only after a Yes; after a No the prefilled texts serve as a starting point for a
    // new entry.
    int overwritten = -1;
    const int row = currentConfigurationRow();
    if (row >= 0) {
        // A cell without an item reads as an empty text. The columns used are 0 for the default
        // mark "Y", 1 for the name and 2 for the description.
        const auto text = [this, row](int column) {
            const QTableWidgetItem* item = ui->tableWidget->item(row, column);
            return item != nullptr ? item->text() : QString();
        };
        form.fill(text(0) == QStringLiteral("Y"), text(1), text(2));
        if (QMessageBox::question(this, tr("Save Support Configuration"),
                                  tr("Do you want to overwrite the selected configuration ?"),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            overwritten = row;
    }
    if (form.dialog.exec() != QDialog::Accepted)
        return;
    // Checked before the list is touched, so an empty name ends the save with nothing changed.
    if (form.name().isEmpty()) {
        QMessageBox::critical(&form.dialog, tr("Save Support Configuration"), tr("Please set a name"));
        return;
    }
    GridSupportConfigurationStore& store = *support->configurations;
    // an instance stored in the project: its list was loaded or saved with it
    const bool instanceStored = store.stored || (!store.configurations.isEmpty() && store.configurations[0].stored);
    // The list changes from here on, which is why instanceStored was worked out above: the first
    // entry added to an empty list would itself be configurations[0].
    if (overwritten < 0)
        support->addConfiguration(form.isDefault(), form.name(), form.description());
    else
        support->updateConfigurationAtIndex(overwritten, form.isDefault(), form.name(), form.description());
    // Relies on addConfiguration appending: with three entries before, the new one has index 3.
    const int index = overwritten < 0 ? store.configurations.size() - 1 : overwritten;
    updateGUIFromConfiguration(support);
    // Selected after the form was refilled, so that the row of an added configuration is there to
    // be made current.
    ui->tableWidget->setCurrentCell(index, 0);

    // Taken only after the addition, as growing the list may move its elements. The list must not
    // change while this reference is in use.
    GridSupportConfiguration& configuration = store.configurations[index];
    QSqlDatabase* db = viewer_ != nullptr ? viewer_->database : nullptr;
    if (db == nullptr)
        return;
    QWidget* parent = viewer_;
    // A new configuration is offered to the database only when its instance is already stored
    // there; otherwise it stays in memory and no question is asked.
    if (overwritten < 0) {
        if (!instanceStored ||
            QMessageBox::question(parent, tr("Save Supports"), tr("Do you want to save in the database this new "
                                                                  "configuration ?"),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // Opened once the question has been answered, so the transaction does not stay open while
        // the user decides.
        WriteTransaction write(*db, parent, tr("Save Supports"), tr("Cannot save the configuration"));
        if (!write.started()) {
            configuration.modified = true;
            configuration.stored = false;
            return;
        }
        // Zero means success here, as in the other store calls of this page.
        if (DAOGridSupport::Save(db, store.meshInstanceKey, configuration) != 0) {
            WriteTransaction::showStepFailure(parent, tr("Save Supports"), tr("DB Error when save configuration"), *db,
                                              -1);
            SLOG_ERROR(Supports) << "save" << " Cannot save configuration ";
            write.rollback();
            configuration.modified = true;
            configuration.stored = false;
            return;
        }
        if (!write.commit()) {
            configuration.modified = true;
            configuration.stored = false;
            return;
        }
        // The flags change only after the commit, so a configuration never counts as stored on the
        // strength of a write that was undone.
        configuration.modified = false;
        configuration.stored = true;
        return;
    }
    // An overwritten configuration that was never stored has no database entry to update, so it
    // stays a change in memory.
    if (!configuration.stored ||
        QMessageBox::question(parent, tr("Save Supports"), tr("Do you want to update the database with the edited "
                                                              "settings ?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    WriteTransaction write(*db, parent, tr("Save Supports"), tr("Cannot update the configuration"));
    if (!write.started()) {
        // `stored` is left alone, unlike for a new configuration: the database still holds the
        // earlier state, and `modified` records that memory differs from it.
        configuration.modified = true;
        return;
    }
    // the configuration took the current grid settings: they go with the new pillars
    if (DAOGridSupport::UpdateSettings(db, configuration) != 0) {
        SLOG_ERROR(Supports) << "save" << " Cannot update the configuration ";
        WriteTransaction::showStepFailure(parent, tr("Save Supports"), tr("DB Error when update the configuration"),
                                          *db, -1);
        write.rollback();
        configuration.modified = true;
        return;
    }
    // Shares the transaction with the settings above. If the pillars fail, the rollback takes the
    // settings back too, so the database does not end up with new settings beside old pillars.
    if (DAOGridSupport::UpdatePillars(db, configuration.PK, configuration.pillars) != 0) {
        WriteTransaction::showStepFailure(parent, tr("Save Supports"),
                                          tr("DB Error when update the pillars configuration"), *db, -1);
        SLOG_ERROR(Supports) << "save" << " Cannot update the pillars configuration ";
        write.rollback();
        configuration.modified = true;
        return;
    }
    if (!write.commit()) {
        configuration.modified = true;
        return;
    }
    configuration.modified = false;
}

// Returns silently when there is no instance, grid or valid row. The form is filled from the
// record itself, not from the table cells as in save().
void SupportDialog::editConfiguration()
{
    MeshInstanceSupport* support = selectedSupport();
    const int row = currentConfigurationRow();
    if (support == nullptr || support->cGrid == nullptr || row < 0 ||
        row >= support->configurations->configurations.size())
        return;
    SaveForm form(this);
    {
        const GridSupportConfiguration copy = support->configurations->configurations[row];
        form.fill(copy.isDefault, copy.Name, copy.Description);
    }
    if (form.dialog.exec() != QDialog::Accepted)
        return;
    // only the texts and the default flag: the settings and pillars stay the stored ones
    GridSupportConfiguration& configuration = support->configurations->configurations[row];
    configuration.isDefault = form.isDefault();
    configuration.Name = form.name();
    configuration.Description = form.description();
    support->currentConfiguration = row;
    // `configuration` is used again after this call, so refreshing the form must not add or remove
    // list entries.
    updateGUIFromConfiguration(support);
    ui->tableWidget->setCurrentCell(row, 0);
    // Stays set through each early return below; only a successful commit clears it.
    configuration.modified = true;

    QSqlDatabase* db = viewer_ != nullptr ? viewer_->database : nullptr;
    if (!configuration.stored || db == nullptr ||
        QMessageBox::question(viewer_, tr("Edit Supports"), tr("Do you want to update the database with the edited "
                                                               "settings ?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // another program's lock is told at once instead of after the connection's long wait
    WriteTransaction write(*db, viewer_, tr("Edit Supports"), tr("Cannot update the configuration"));
    if (!write.started())
        return;
    if (DAOGridSupport::Update(db, configuration) != 0) {
        SLOG_ERROR(Supports) << "editConfiguration" << " Cannot update the configuration ";
        WriteTransaction::showStepFailure(viewer_, tr("Edit Supports"), tr("DB Error when update the configuration"),
                                          *db, -1);
        return;
    }
    if (!write.commit())
        return;
    configuration.modified = false;
}

// Asks first, then removes the entry from the record and from the table.
void SupportDialog::deleteConfiguration()
{
    MeshInstanceSupport* support = selectedSupport();
    const int row = currentConfigurationRow();
    if (support == nullptr || row < 0)
        return;
    if (QMessageBox::question(this, tr("Delete Support Configuration"),
                              tr("Are you sure you want to delete this support configuration ?"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
        return;
    // Both removals take the same index, which keeps rows and list aligned: after deleting 1 out
    // of 0, 1, 2, the former 2 is 1 in both.
    support->deleteConfigurationAtIndex(row);
    ui->tableWidget->removeRow(row);
}
