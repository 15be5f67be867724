#include "dialogs/SplitSliceIntervalDialog.h"

#include <cmath>
#include <cstdint>
#include <set>

#include <Ogre.h>

#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "app/FieldChecks.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/SliceDialog.h"
#include "ui_extruderConfiguration.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"

namespace {

enum Column { HeightC = 0, FromC, ToC, LayersC, NameC, ColumnCount };

const char* const kBadHeight = "Incorrect layerHeight <= 0.0, please correct the highlighted cell.";
const char* const kBadFrom = "Incorrect From <= 0.0, please correct the highlighted cell and/or translate on Z the "
                             "set of meshes accordingly.";
const char* const kBadTo = "Incorrect To <= 0.0, please correct the highlighted cell and/or translate on Z the set "
                           "of meshes accordingly.";
const char* const kBadLayers = "Incorrect number of layers, please correct the highlighted row.";

// A cell's number as the live conversions take it: nan and inf, which the check refuses,
// read 0 like a text that is no number, so the whole-number conversions stay defined.
double cellValue(const QTableWidgetItem* item)
{
    const double value = item->text().toDouble();
    return std::isfinite(value) ? value : 0.0;
}

// Whole micrometres of a millimetre cell, truncated toward zero; -1 for a missing cell.
int64_t micrometres(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? int64_t(std::trunc(cellValue(item) * 1000.0)) : -1;
}

// The Layers cell truncated toward zero; -1 when missing.
int64_t layers(const QTableWidget* table, int row)
{
    const QTableWidgetItem* item = table->item(row, LayersC);
    return item != nullptr ? int64_t(std::trunc(cellValue(item))) : -1;
}

QString millimetres(int64_t micrometres)
{
    return QString::number(double(micrometres) / 1000.0, 'g', 6);
}

void setText(QTableWidget* table, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = table->item(row, column))
        item->setText(text);
}

// The five texts of a row; empty where a cell is missing.
QStringList rowTexts(const QTableWidget* table, int row)
{
    QStringList texts;
    for (int c = 0; c < ColumnCount; ++c) {
        const QTableWidgetItem* item = table->item(row, c);
        texts << (item != nullptr ? item->text() : QString());
    }
    return texts;
}

void setRowTexts(QTableWidget* table, int row, const QStringList& texts)
{
    for (int c = 0; c < ColumnCount; ++c)
        table->setItem(row, c, new QTableWidgetItem(texts.value(c)));
}

}  // namespace

SplitSliceIntervalDialog::SplitSliceIntervalDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    ui.setupUi(this);
    connect(ui.tableWidget, &QWidget::customContextMenuRequested, this, &SplitSliceIntervalDialog::splitContextMenu);
    connect(ui.tableWidget, &QTableWidget::cellChanged, this, &SplitSliceIntervalDialog::splitCellChanged);
    // Return ends a cell's edit; only a click on OK splits (its edit is committed after the key)
    for (QPushButton* button : ui.buttonBox->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void SplitSliceIntervalDialog::splitCellChanged(int row, int column)
{
    commonLayersCellChanged(row, column, ui.tableWidget);
}

void SplitSliceIntervalDialog::commonLayersCellChanged(int row, int column, QTableWidget* table)
{
    if (table == nullptr || row < 0 || row >= table->rowCount())
        return;
    // a nan or inf goes nowhere: the check refuses it where it was typed
    if (const QTableWidgetItem* edited = table->item(row, column); edited != nullptr && readsNonFinite(edited->text())) {
        commonLayersCellChangedColors(row, column, table);
        return;
    }
    int64_t h = micrometres(table, row, HeightC);
    const int64_t f = micrometres(table, row, FromC);
    int64_t t = micrometres(table, row, ToC);
    const int64_t span = t - f;
    int64_t n = 0;
    if (h == 0) {
        h = 1;
        n = span;
    } else {
        n = span / h;
        if (span % h != 0) {
            ++n;
            t = f + n * h;  // up to the next whole layer
        }
    }
    if (table->item(row, LayersC) == nullptr)
        table->setItem(row, LayersC, new QTableWidgetItem(QString::number(n)));
    // each write below re-enters through the table's cell changes; an unchanged text ends it
    if (table->item(row, ToC) != nullptr) {
        switch (column) {
        case HeightC:
        case FromC:
            setText(table, row, LayersC, QString::number(n));
            setText(table, row, ToC, millimetres(t));
            break;
        case ToC:
            setText(table, row, ToC, millimetres(t));
            setText(table, row, LayersC, QString::number(n));
            break;
        case LayersC:
            setText(table, row, ToC, millimetres(f + layers(table, row) * h));
            break;
        default:
            break;
        }
    }
    commonLayersCellChangedColors(row, column, table);
}

void SplitSliceIntervalDialog::commonLayersCellChangedColors(int row, int, QTableWidget* table)
{
    if (table == nullptr || row < 0 || row >= table->rowCount())
        return;
    const QSignalBlocker block(table);  // painting is no edit
    std::set<QTableWidgetItem*> red;
    const auto paint = [&red](QTableWidgetItem* item, bool right) {
        if (item == nullptr)
            return;
        if (!right)
            red.insert(item);
        const bool wrong = red.count(item) != 0;  // red stays red for the run
        item->setBackground(QBrush(wrong ? Qt::red : Qt::green));
    };
    QTableWidgetItem* height = table->item(row, HeightC);
    QTableWidgetItem* from = table->item(row, FromC);
    QTableWidgetItem* to = table->item(row, ToC);
    QTableWidgetItem* count = table->item(row, LayersC);
    const int64_t h = micrometres(table, row, HeightC), f = micrometres(table, row, FromC),
                  t = micrometres(table, row, ToC), L = layers(table, row);
    for (QTableWidgetItem* item : {height, from, to, count})
        paint(item, true);
    const int64_t thickest = thickestLayer();
    paint(height, h >= 1 && (thickest <= 0 || h <= thickest));
    paint(from, !(f >= t || f < 0));
    paint(to, !(f >= t || t < 0));
    paint(count, L >= 1);
    if (row > 0 && from != nullptr) {
        if (QTableWidgetItem* previousFrom = table->item(row - 1, FromC)) {
            const bool right = micrometres(table, row - 1, FromC) < f;
            paint(previousFrom, right);
            paint(from, right);
        }
        if (QTableWidgetItem* previousTo = table->item(row - 1, ToC)) {
            const bool right = micrometres(table, row - 1, ToC) == f;
            paint(previousTo, right);
            paint(from, right);
        }
    }
    if (row + 1 < table->rowCount() && to != nullptr) {
        if (QTableWidgetItem* nextFrom = table->item(row + 1, FromC)) {
            const bool right = micrometres(table, row + 1, FromC) == t;
            paint(nextFrom, right);
            paint(to, right);
        }
        if (QTableWidgetItem* nextTo = table->item(row + 1, ToC)) {
            const bool right = micrometres(table, row + 1, ToC) > t;
            paint(nextTo, right);
            paint(to, right);
        }
    }
}

void SplitSliceIntervalDialog::checkSplitIntervals(QTableWidget& table, bool reportSuccess)
{
    const auto refuse = [&](int row, int column, const char* message) {
        table.setCurrentCell(row, column);
        QMessageBox::critical(this, tr("Interval"), tr(message), QMessageBox::Ok);
        error = true;
    };
    const auto value = [&table](int row, int column) { return table.item(row, column)->text().toDouble(); };
    const auto nonFinite = [&table](int row, int column) { return readsNonFinite(table.item(row, column)->text()); };
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.item(row, HeightC) == nullptr)
            return refuse(row, HeightC, "Empty layerHeight, please correct the highlighted cell.");
        if (table.item(row, FromC) == nullptr)
            return refuse(row, FromC, "Empty From, please correct the highlighted cell.");
        if (table.item(row, ToC) == nullptr)
            return refuse(row, ToC, "Empty To, please correct the highlighted cell.");
        if (table.item(row, LayersC) == nullptr)
            return refuse(row, LayersC, kBadLayers);
        // Qt reads "nan" and "inf" as numbers, which no comparison below would refuse
        if (nonFinite(row, HeightC))
            return refuse(row, HeightC, kBadHeight);
        if (nonFinite(row, FromC))
            return refuse(row, FromC, kBadFrom);
        if (nonFinite(row, ToC))
            return refuse(row, ToC, kBadTo);
        if (nonFinite(row, LayersC))
            return refuse(row, LayersC, kBadLayers);
        if (value(row, HeightC) <= 0.0)
            return refuse(row, HeightC, kBadHeight);
        // the owner's table is checked with the rest of the job's values when it slices
        if (const int64_t thickest = &table == ui.tableWidget ? thickestLayer() : 0;
            thickest > 0 && micrometres(&table, row, HeightC) > thickest) {
            table.setCurrentCell(row, HeightC);
            QMessageBox::critical(this, tr("Interval"),
                                  tr("Incorrect layerHeight above %1 mm, 0.8 of the nozzle, please correct the "
                                     "highlighted cell.")
                                      .arg(millimetres(thickest)),
                                  QMessageBox::Ok);
            error = true;
            return;
        }
        if (value(row, FromC) < 0.0)
            return refuse(row, FromC, kBadFrom);
        if (value(row, ToC) < 0.0)
            return refuse(row, ToC, kBadTo);
        if (value(row, ToC) <= value(row, FromC))
            return refuse(row, FromC, "Incorrect Range From < To, please correct either From or/and To.");
        if (value(row, LayersC) < 0.0)
            return refuse(row, LayersC, kBadLayers);
    }
    for (int i = 0; i + 1 < table.rowCount(); ++i) {
        if (value(i + 1, FromC) <= value(i, FromC))
            return refuse(i + 1, FromC, "Incorrect interval for From@1 <= From@0, please correct the highlighted row.");
        // contiguous in whole micrometres, as the colours compare: neither overlap nor gap
        const int64_t nextFrom = micrometres(&table, i + 1, FromC), to = micrometres(&table, i, ToC);
        if (nextFrom < to)
            return refuse(i + 1, FromC, "Incorrect interval for From@1 < To@0, please correct the highlighted row.");
        if (nextFrom > to)
            return refuse(i + 1, FromC, "Incorrect interval for From@1 > To@0, please correct the highlighted row.");
        if (value(i + 1, ToC) <= value(i, FromC))
            return refuse(i + 1, ToC, "Incorrect interval for To@1 <= From@0, please correct the highlighted row.");
        if (value(i + 1, ToC) < value(i, ToC))
            return refuse(i + 1, ToC, "Incorrect interval for To@1 < To@0, please correct the highlighted row.");
    }
    error = false;
    if (reportSuccess)
        QMessageBox::information(this, tr("Interval"), tr("Correct: the interval is contiguous."), QMessageBox::Ok);
}

int64_t SplitSliceIntervalDialog::thickestLayer() const
{
    if (sliceDialog == nullptr || sliceDialog->form.window == nullptr)
        return 0;
    const ExtruderDialog* infill = sliceDialog->form.extruderDialogs[0];
    if (infill == nullptr)
        return 0;
    double nozzle = 0.0;
    if (!readFiniteNumber(infill->nozzleDiameterText(), nozzle) || nozzle <= 0.0)
        return 0;
    return int64_t(std::trunc(0.8 * nozzle * 1000.0));
}

void SplitSliceIntervalDialog::insertInterval()
{
    QTableWidget* table = ui.tableWidget;
    if (table->rowCount() == 0)
        return;
    const int current = table->currentRow() >= 0 ? table->currentRow() : table->rowCount() - 1;
    const QStringList above = rowTexts(table, current);
    const int64_t from = micrometres(table, current, ToC), height = micrometres(table, current, HeightC);
    {
        const QSignalBlocker block(table);  // the rows below move with their texts
        table->insertRow(current + 1);
        setRowTexts(table, current + 1,
                    {above[HeightC], above[ToC], millimetres(from + height), QStringLiteral("1"),
                     QStringLiteral("ChangeMe")});
    }
    commonLayersCellChangedColors(current + 1, 0, table);
}

void SplitSliceIntervalDialog::deleteInterval()
{
    QTableWidget* table = ui.tableWidget;
    const int current = table->currentRow();
    if (current < 0)
        return;
    const QSignalBlocker block(table);
    table->removeRow(current);
}

void SplitSliceIntervalDialog::showIntervals(bool show)
{
    OgreViewer* viewer = sliceDialog != nullptr ? sliceDialog->viewer : nullptr;
    if (viewer == nullptr)
        return;
    viewer->clearLayersRanges();
    if (show)
        for (int row = 0; row < ui.tableWidget->rowCount(); ++row) {
            const QStringList texts = rowTexts(ui.tableWidget, row);
            viewer->addLayerRange(texts[FromC].toDouble(), texts[ToC].toDouble(), splitRangeMaterial);
        }
    if (viewer->ogreCommon != nullptr)
        viewer->ogreCommon->mRoot->renderOneFrame();
}

void SplitSliceIntervalDialog::splitContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    QAction* insert = menu.addAction(tr("Insert"));
    QAction* remove = menu.addAction(tr("Delete"));
    QAction* check = menu.addAction(tr("Check Intervals"));
    QAction* show = menu.addAction(tr("Show Intervals"));
    QAction* hide = menu.addAction(tr("Hide Intervals"));
    QAction* chosen = menu.exec(ui.tableWidget->viewport()->mapToGlobal(pos));
    if (chosen == insert)
        insertInterval();
    else if (chosen == remove)
        deleteInterval();
    else if (chosen == check)
        checkSplitIntervals(*ui.tableWidget, true);
    else if (chosen == show)
        showIntervals(true);
    else if (chosen == hide)
        showIntervals(false);
}

void SplitSliceIntervalDialog::accept()
{
    // a refused table stays open for its correction
    splitAccept();
    if (!error)
        QDialog::accept();
}

void SplitSliceIntervalDialog::splitAccept()
{
    checkSplitIntervals(*ui.tableWidget, false);
    const int k = ui.tableWidget->rowCount();
    // an empty table would shrink the owner's table and lose a range
    if (error || k == 0 || sliceDialog == nullptr)
        return;
    QTableWidget* owner = sliceDialog->form.ui.layerWidget;
    if (rangeIndex >= 0 && owner != nullptr && rangeIndex < owner->rowCount()) {
        // the split range into the form, to be stored into each of its intervals
        owner->setCurrentCell(rangeIndex, 0);
        sliceDialog->onEditSlice();
        {
            const QSignalBlocker block(owner);  // moved rows keep their texts
            for (int i = 1; i < k; ++i)
                owner->insertRow(rangeIndex + i);
            for (int i = 0; i < k; ++i)
                setRowTexts(owner, rangeIndex + i, rowTexts(ui.tableWidget, i));
        }
        // the new ranges' entries right after the split one: the ranges below keep theirs
        sliceDialog->insertLayerRanges(&sliceDialog->globalEntry, rangeIndex + 1, k - 1);
        if (sliceDialog->form.window != nullptr) {
            for (int i = 0; i < k; ++i)
                sliceDialog->globalEntry.storeLayerRangeFromUI(sliceDialog->form.window, sliceDialog->form,
                                                               rangeIndex + i);
            // the form shows the first interval, the range its Set would store
            owner->setCurrentCell(rangeIndex, 0);
            sliceDialog->onEditSlice();
        }
        {
            const QSignalBlocker block(ui.tableWidget);
            ui.tableWidget->clearContents();
            ui.tableWidget->setRowCount(0);
        }
    }
    if (sliceDialog->viewer != nullptr)
        sliceDialog->viewer->clearLayersRanges();
}
