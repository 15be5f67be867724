// The layers table of the detailed slicer: setting one or all ranges, its context menu
// (split, join, edit, quick profile import, interval check and boxes) and the import.
#include <cmath>
#include <cstdint>
#include <set>

#include <Ogre.h>

#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableWidget>

#include "geometry/Log.h"
#include "projects/ImportQuickSlicerToSlicer.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SliceDialogRangeValues.h"
#include "dialogs/SplitSliceIntervalDialog.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"

namespace {

enum LayerColumn { HeightColumn = 0, FromColumn, ToColumn, LayersColumn, NameColumn, LayerColumns };

QString layerNumber(double value) { return QString::number(value, 'g', 6); }

double layerCell(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text().toDouble() : 0.0;
}

// Writes a cell through the table, so that its cell change runs the recomputation.
void writeLayerCell(QTableWidget* table, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = table->item(row, column))
        item->setText(text);
    else
        table->setItem(row, column, new QTableWidgetItem(text));
}

bool rangeAllocated(const SliceMeshEntry& set, int row)
{
    return row >= 0 && size_t(row) < set.rangeForms.size() && set.rangeForms[size_t(row)] != nullptr;
}

}  // namespace

void SliceDialog::layersCellChanged(int row, int col)
{
    if (form.window == nullptr)
        return;
    // the row's Layers or To follows the edited cell, then the row is recoloured
    if (splitDialog != nullptr)
        splitDialog->commonLayersCellChanged(row, col, form.ui.layerWidget);
    // the bounds are stored with the profile: an edit must not be dropped unasked
    setModified(true);
}

void SliceDialog::setLayerRange()
{
    if (form.window == nullptr)
        return;
    Ui_slice& u = form.ui;
    QTableWidget* table = u.layerWidget;
    if (u.layerStart->text().isEmpty() || u.layerEnd->text().isEmpty()) {
        QMessageBox::critical(form.window, tr("Slice"), tr("Incorrect range, please correct it."), QMessageBox::Ok);
        return;
    }
    if (table->currentItem() == nullptr) {
        QMessageBox::critical(form.window, tr("Slice"), tr("No layer, selected please correct it."), QMessageBox::Ok);
        return;
    }
    if (QMessageBox::question(form.window, tr("Slice"),
                              tr("Are you sure you want to update the slicer configuration for this Layer Range ?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const int r = table->currentItem()->row();
    if (rangeAllocated(globalEntry, r)) {
        globalEntry.storeLayerRangeFromUI(form.window, form, r);
        form.shownRange = r;  // the form is this range's now
    } else {
        SLOG_WARNING(Window) << "setLayerRange" << " : no range for row " << r;
    }
    form.boundsEdited = false;
    writeLayerCell(table, r, FromColumn, u.layerStart->text());
    writeLayerCell(table, r, ToColumn, u.layerEnd->text());
    writeLayerCell(table, r, HeightColumn, u.layerHeight->text());
    onSliceEditUpdateLayersInMM();
    onFanSpeedChange();
    // the layers table itself; a refusal is a box, the success a line in the status bar
    if (splitDialog != nullptr) {
        splitDialog->checkSplitIntervals(*table, false);
        if (!splitDialog->error && viewer != nullptr && viewer->statusBar != nullptr)
            viewer->statusBar->showMessage(tr("Correct: the interval is contiguous."));
    }
    setModified(true);
}

void SliceDialog::deriveLayerCounts()
{
    if (form.window == nullptr)
        return;
    QTableWidget* table = form.ui.layerWidget;
    // in whole micrometres, as the recomputation counts
    const QSignalBlocker block(table);
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem* count = table->item(r, LayersColumn);
        if ((count != nullptr && !count->text().isEmpty()) || table->item(r, HeightColumn) == nullptr
            || table->item(r, FromColumn) == nullptr || table->item(r, ToColumn) == nullptr)
            continue;
        const int64_t h = int64_t(std::trunc(layerCell(table, r, HeightColumn) * 1000.0));
        const int64_t span = int64_t(std::trunc(layerCell(table, r, ToColumn) * 1000.0))
                             - int64_t(std::trunc(layerCell(table, r, FromColumn) * 1000.0));
        if (h <= 0 || span <= 0)
            continue;  // the interval check names the row
        writeLayerCell(table, r, LayersColumn, QString::number(span / h + (span % h != 0 ? 1 : 0)));
    }
}

bool SliceDialog::storeShownRanges()
{
    if (form.window == nullptr)
        return false;
    Ui_slice& u = form.ui;
    QTableWidget* table = u.layerWidget;
    const int shown = form.shownRange;
    if (shown >= 0 && shown < table->rowCount() && rangeAllocated(globalEntry, shown)) {
        globalEntry.storeLayerRangeFromUI(form.window, form, shown);
        if (form.boundsEdited) {
            const QString from = u.layerStart->text(), to = u.layerEnd->text(), height = u.layerHeight->text();
            writeLayerCell(table, shown, FromColumn, from);
            writeLayerCell(table, shown, ToColumn, to);
            writeLayerCell(table, shown, HeightColumn, height);
            form.boundsEdited = false;
        }
    }
    // the print mode is the job's: every range takes the one the form shows, or a range stored
    // while another was shown would decide the job (its last range does)
    for (int r = 0; r < table->rowCount(); ++r)
        if (r != shown && rangeAllocated(globalEntry, r))
            slicerangevalues::copyValues(slicerangevalues::kPrintModeValues, u,
                                         *globalEntry.rangeForms[size_t(r)]);
    deriveLayerCounts();
    if (splitDialog != nullptr) {
        splitDialog->checkSplitIntervals(*table, false);
        if (splitDialog->error)
            return false;
    }
    // ranges beyond the last row are shown nowhere: they are not sliced or saved
    if (int(globalEntry.rangeForms.size()) > table->rowCount())
        eraseLayerRanges(&globalEntry, table->rowCount(), int(globalEntry.rangeForms.size()) - table->rowCount());
    for (int r = 0; r < table->rowCount(); ++r) {
        if (!rangeAllocated(globalEntry, r)) {
            table->setCurrentCell(r, HeightColumn);
            QMessageBox::critical(form.window, tr("Slice"),
                                  tr("Layer range %1 has no configuration, please set it.").arg(r + 1), QMessageBox::Ok);
            return false;
        }
        DAOSlicerConfData& range = globalEntry.slicerConfs[size_t(r)];
        range.sliceInc = layerCell(table, r, HeightColumn);
        range.sliceFrom = layerCell(table, r, FromColumn);
        range.sliceTo = layerCell(table, r, ToColumn);
    }
    // one file, one dialect: the one the form shows
    const int dialect = u.gcodeDialect->currentIndex();
    for (Ui_slice* range : globalEntry.rangeForms)
        if (range != nullptr)
            range->gcodeDialect->setCurrentIndex(dialect);
    // the model the form edits slices what the form shows
    const auto edited = editedModel != nullptr ? meshEntries.find(editedModel) : meshEntries.end();
    if (edited != meshEntries.end() && edited->second != nullptr) {
        edited->second->clear();
        copyMeshEntry(&globalEntry, edited->second);
    }
    return true;
}

void SliceDialog::setAllLayers()
{
    if (form.window == nullptr)
        return;
    if (QMessageBox::question(form.window, tr("Slice"),
                              tr("Are you sure you want to apply this slicing parameters to ALL Layer Ranges ?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QTableWidget* table = form.ui.layerWidget;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (rangeAllocated(globalEntry, r))
            globalEntry.storeLayerRangeFromUI(form.window, form, r);
        else
            SLOG_WARNING(Window) << "setAllLayers" << " : no range for row " << r;
    }
    for (int r = 0; r < table->rowCount(); ++r) {
        writeLayerCell(table, r, HeightColumn, form.ui.layerHeight->text());
        onSliceEditUpdateLayersInMM();
        onFanSpeedChange();
    }
    setModified(true);
    QMessageBox::information(form.window, tr("Slice"),
                             tr("Setting all ranges is performed. Do not forget to check From,To,Layers"),
                             QMessageBox::Ok);
}

std::vector<int> SliceDialog::selectedLayerRows() const
{
    std::set<int> rows;
    if (form.window != nullptr)
        for (const QTableWidgetItem* item : form.ui.layerWidget->selectedItems())
            rows.insert(item->row());
    return std::vector<int>(rows.begin(), rows.end());
}

void SliceDialog::layersContextMenu(const QPoint& pos)
{
    if (form.window == nullptr)
        return;
    QTableWidget* table = form.ui.layerWidget;
    QMenu menu(this);
    QAction* split = menu.addAction(tr("Split"));
    QAction* join = menu.addAction(tr("Join"));
    QAction* edit = menu.addAction(tr("Edit"));
    menu.addSeparator();
    QAction* quick = menu.addAction(tr("Load Quick Slice Profile"));
    menu.addSeparator();
    QAction* check = menu.addAction(tr("Check Intervals"));
    QAction* show = menu.addAction(tr("Show Intervals"));
    QAction* hide = menu.addAction(tr("Hide Intervals"));
    QAction* chosen = menu.exec(table->viewport()->mapToGlobal(pos));
    if (chosen == nullptr)
        return;
    if (chosen == split) {
        splitLayerRange();
    } else if (chosen == join) {
        joinLayerRanges();
    } else if (chosen == edit) {
        SLOG_DEBUG(Window) << "layersContextMenu" << " Edit selected ";
        onEditSlice();
    } else if (chosen == quick) {
        onLoadQuickSlice();
    } else if (chosen == check) {
        if (splitDialog != nullptr)
            splitDialog->checkSplitIntervals(*table, true);
    } else if (chosen == show) {
        showLayerRanges();
    } else if (chosen == hide) {
        if (viewer != nullptr)
            viewer->clearLayersRanges();
    } else {
        SLOG_WARNING(Window) << "layersContextMenu" << " : no such menu entry ";
    }
}

// The selected rows go into the split table, cell by cell, each followed by its row's
// recomputation; the split dialog's OK replaces the current row by the table's rows.
void SliceDialog::splitLayerRange()
{
    QTableWidget* table = form.ui.layerWidget;
    if (splitDialog == nullptr)
        return;
    splitDialog->rangeIndex = table->currentRow();
    if (splitDialog->rangeIndex < 0)
        return;
    const std::vector<int> rows = selectedLayerRows();
    if (!rows.empty()) {
        QTableWidget* intervals = splitDialog->ui.tableWidget;
        {
            const QSignalBlocker block(intervals);
            intervals->clearContents();
            intervals->setRowCount(int(rows.size()));
        }
        for (int k = 0; k < int(rows.size()); ++k)
            for (int c = 0; c < LayerColumns; ++c) {
                const QTableWidgetItem* cell = table->item(rows[size_t(k)], c);
                if (cell == nullptr)
                    continue;
                {
                    const QSignalBlocker block(intervals);  // the copy, then one recomputation
                    intervals->setItem(k, c, new QTableWidgetItem(cell->text()));
                }
                splitDialog->commonLayersCellChanged(k, c, intervals);
            }
    }
    splitDialog->exec();  // shows it; shown before, it would not be modal
    splitDialog->hide();
    setModified(true);
}

// Consecutive selected rows become one row from the first From to the last To, at the
// first row's height or the nearest thinner one that gives whole layers; the ranges of the
// other joined rows go with them.
void SliceDialog::joinLayerRanges()
{
    QTableWidget* table = form.ui.layerWidget;
    const std::vector<int> rows = selectedLayerRows();
    if (rows.size() < 2)
        return;
    const int first = rows.front();
    const double from = layerCell(table, first, FromColumn);
    double to = 0.0;
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i] != rows[i - 1] + 1) {
            QMessageBox::critical(form.window, tr("Join"), tr("Cannot merge non contiguous intervals."),
                                  QMessageBox::Ok);
            return;
        }
        to = layerCell(table, rows[i], ToColumn);
        SLOG_DEBUG(Window) << "layersContextMenu" << " To = " << to;
    }
    // the texts of the ends as they stand: read back and written again they could move
    const QString fromText = table->item(first, FromColumn) != nullptr ? table->item(first, FromColumn)->text()
                                                                        : layerNumber(from);
    const QString toText = table->item(rows.back(), ToColumn) != nullptr ? table->item(rows.back(), ToColumn)->text()
                                                                          : layerNumber(to);
    const int64_t firstHeight = table->item(first, HeightColumn) != nullptr
                                    ? int64_t(std::trunc(layerCell(table, first, HeightColumn) * 1000.0))
                                    : 100;
    {
        const QSignalBlocker block(table);  // the rows below move up with their texts
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            for (int c = 0; c < LayerColumns; ++c)
                delete table->takeItem(*row, c);
        for (size_t i = rows.size() - 1; i >= 1; --i)
            table->removeRow(rows[i]);
    }
    eraseLayerRanges(&globalEntry, first + 1, int(rows.size()) - 1);
    // whole layers from the first From to the last To, in whole micrometres as the
    // recomputation counts: the first row's height, or the nearest thinner one that fills the
    // span exactly, so the joined row still meets the row below
    const int64_t span = int64_t(std::trunc(to * 1000.0)) - int64_t(std::trunc(from * 1000.0));
    int64_t height = firstHeight > 0 ? firstHeight : 1;
    int64_t count = span > 0 ? span / height + (span % height != 0 ? 1 : 0) : 0;
    if (span > 0) {
        while (span % count != 0)
            ++count;
        height = span / count;
    }
    {
        const QSignalBlocker block(table);  // written as computed, not recomputed cell by cell
        table->setItem(first, HeightColumn, new QTableWidgetItem(layerNumber(double(height) / 1000.0)));
        table->setItem(first, FromColumn, new QTableWidgetItem(fromText));
        table->setItem(first, ToColumn, new QTableWidgetItem(toText));
        table->setItem(first, LayersColumn, new QTableWidgetItem(QString::number(count)));
        table->setItem(first, NameColumn, new QTableWidgetItem(QStringLiteral("ChangeMe")));
    }
    if (splitDialog != nullptr)
        splitDialog->commonLayersCellChangedColors(first, HeightColumn, table);
    // the form shows the range its Set would store: the joined one when it showed one of
    // the joined rows
    table->setCurrentCell(first, 0);
    if (form.shownRange < 0) {
        onEditSlice();
    } else if (form.shownRange == first && form.window != nullptr) {
        // its edits stay; only the bounds are the joined row's, as its cells now read
        Ui_slice& u = form.ui;
        u.layerHeight->setText(table->item(first, HeightColumn)->text());
        u.layerStart->setText(table->item(first, FromColumn)->text());
        u.layerEnd->setText(table->item(first, ToColumn)->text());
        form.boundsEdited = false;
        onSliceEditUpdateLayersInMM();
    }
    setModified(true);
}

void SliceDialog::showLayerRanges()
{
    if (viewer == nullptr)
        return;
    viewer->clearLayersRanges();
    if (splitDialog != nullptr) {
        for (std::string* name : {&splitDialog->detailedRangeMaterial, &splitDialog->splitRangeMaterial})
            if (name->empty())
                *name = "layer_red_widget";
        QTableWidget* table = form.ui.layerWidget;
        for (int r = 0; r < table->rowCount(); ++r)
            viewer->addLayerRange(layerCell(table, r, FromColumn), layerCell(table, r, ToColumn),
                                  splitDialog->detailedRangeMaterial);
    }
    if (viewer->ogreCommon != nullptr && viewer->ogreCommon->mRoot != nullptr)
        viewer->ogreCommon->mRoot->renderOneFrame();
}

void SliceDialog::onLoadQuickSlice()
{
    if (form.window == nullptr)
        return;
    const QList<QTableWidgetItem*> selected = form.ui.layerWidget->selectedItems();
    if (selected.isEmpty()) {
        QMessageBox::warning(form.window, tr("Slice"), tr("Please select at least a range of layers"),
                             QMessageBox::Ok);
        return;
    }
    std::vector<int> rows;
    for (const QTableWidgetItem* item : selected)
        rows.push_back(item->row());
    delete quickImporter;  // one import at a time
    quickImporter = new ImportQuickSlicerToSlicer(viewer);
    quickImporter->rows = rows;
    quickImporter->sliceDialog = this;
    connect(quickImporter, &ImportQuickSlicerToSlicer::closedAndDone, this, &SliceDialog::onLoadQuickSliceClose);
}

void SliceDialog::onLoadQuickSliceClose(ImportQuickSlicerToSlicer* toClose)
{
    if (toClose == nullptr)
        return;
    // it is still inside its own signal: it goes once that returns
    toClose->deleteLater();
}
