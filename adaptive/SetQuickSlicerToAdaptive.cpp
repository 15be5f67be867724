/*
 * Takes the profile loaded in the quick dialog and writes it as text into cells of the range
 * tables. accept() stores the profile in chosen_, picks the target rows from the three flags and
 * calls setAcceptItems for each of them. The flags are read when accept() runs, so they can still
 * be set after the constructor has shown the window.
 */
#include "adaptive/SetQuickSlicerToAdaptive.h"

#include <QMessageBox>
#include <QTableWidget>

#include "adaptive/AdaptiveSliceDialog.h"
#include "dialogs/QuickSliceDialog.h"

SetQuickSlicerToAdaptive::SetQuickSlicerToAdaptive(AdaptiveSliceDialog* adaptive) : QuickProfileChooser(adaptive)
{
    openQuickDialog();
}

void SetQuickSlicerToAdaptive::accept()
{
    if (adaptiveDialog == nullptr || quickDialog == nullptr || !quickDialog->profileLoaded)
        return;
    // printer, configuration, key and text all of the loaded profile, whatever is selected now
    LoadedProfile loaded;
    if (!loadedProfile(loaded))
        return;
    accepted = true;
    // Must precede the setAcceptItems calls below, which read chosen_ and not the local copy.
    chosen_ = loaded;
    quickProfilePk = loaded.profilePk;
    QTableWidget* top = adaptiveDialog->ui.topRanges;
    QTableWidget* bottom = adaptiveDialog->ui.bottomRanges;
    // This flag is tested first: when it is set, bothTables has no effect and topTable picks the
    // table.
    if (thisRowOnly) {
        QTableWidget* table = topTable ? top : bottom;
        const int row = table->currentRow();
        if (row < 0) {
            QMessageBox::critical(quickDialog->window, tr("Adaptive Slicer"),
                                  topTable ? tr("Please select a row in the top ranges")
                                           : tr("Please select a row in the bottom ranges"),
                                  QMessageBox::Ok);
            // The window stays open, so a row can be selected and the choice confirmed again.
            return;
        }
        setAcceptItems(table, row);
    } else {
        if (bothTables || topTable)
            for (int row = 0; row < top->rowCount(); ++row)
                setAcceptItems(top, row);
        if (bothTables || !topTable)
            for (int row = 0; row < bottom->rowCount(); ++row)
                setAcceptItems(bottom, row);
    }
    quickDialog->window->hide();
}

void SetQuickSlicerToAdaptive::reject()
{
    if (quickDialog != nullptr)
        quickDialog->window->hide();
    accepted = false;
    quickProfilePk = -1;
}

void SetQuickSlicerToAdaptive::setAcceptItems(QTableWidget* table, int row)
{
    if (table == nullptr || row < 0 || row >= table->rowCount())
        return;
    const QString values[4] = {chosen_.text, QString::number(chosen_.printerPk),
                               QString::number(qulonglong(chosen_.printerConfPk)),
                               QString::number(qulonglong(chosen_.profilePk))};
    for (int k = 0; k < 4; ++k) {
        QTableWidgetItem* item = table->item(row, 3 + k);
        // A cell may have no item yet; the table owns the one made here. An existing item is
        // reused, which keeps its flags and other roles.
        if (item == nullptr) {
            item = new QTableWidgetItem(0);
            table->setItem(row, 3 + k, item);
        }
        item->setData(Qt::DisplayRole, values[k]);
    }
}
