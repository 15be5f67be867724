#include "dialogs/SplitSliceIntervalDialog.h"

#include <algorithm>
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

// Whether the cell's text is a finite number.
bool intervalCellIsNumber(const QTableWidgetItem* item)
{
    double value = 0.0;
    return readFiniteNumber(item->text(), value);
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
    // a text that is no number (nan and inf included) goes nowhere: read as 0 it would write
    // a number over the cell; the check names it where it was typed
    for (int c : {HeightC, FromC, ToC, column == LayersC ? LayersC : HeightC})
        if (const QTableWidgetItem* item = table->item(row, c); item != nullptr && !intervalCellIsNumber(item)) {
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
            // up to the next whole layer, but not past the machine's top: the last layer is
            // thinner there
            const int64_t top = machineTop();
            t = top > 0 && t <= top ? std::min(f + n * h, top) : f + n * h;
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
    const int64_t thickest = thickestLayer(), top = machineTop();
    paint(height, h >= 1 && (thickest <= 0 || h <= thickest));
    paint(from, !(f >= t || f < 0));
    paint(to, !(f >= t || t < 0 || (top > 0 && t > top)));
    paint(count, L >= 1);
    for (QTableWidgetItem* item : {height, from, to, count})
        if (item != nullptr)
            paint(item, intervalCellIsNumber(item));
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

QList<SplitSliceIntervalDialog::Fault> SplitSliceIntervalDialog::rowFaults(const QTableWidget& table, int row) const
{
    QList<Fault> faults;
    const auto fault = [&faults](int column, const QString& text) { faults.push_back({column, text}); };
    const char* const names[] = {QT_TR_NOOP("layerHeight"), QT_TR_NOOP("From"), QT_TR_NOOP("To"),
                                 QT_TR_NOOP("Layers")};
    // each cell's number, or why there is none
    double v[LayersC + 1] = {};
    bool known[LayersC + 1] = {};
    for (int c = HeightC; c <= LayersC; ++c) {
        const QTableWidgetItem* item = table.item(row, c);
        if (item == nullptr) {
            fault(c, c == LayersC ? tr(kBadLayers) : tr("Empty %1, please correct the highlighted cell.").arg(tr(names[c])));
            continue;
        }
        // Qt reads "nan" and "inf" as numbers, which no comparison below would refuse; an
        // empty count is derived from the bounds, nothing is sliced from it
        known[c] = readFiniteNumber(item->text(), v[c]);
        if (!known[c] && !(c == LayersC && item->text().trimmed().isEmpty()))
            fault(c, tr("%1 \"%2\" is not a number, please correct the highlighted cell.")
                         .arg(tr(names[c]), item->text()));
    }
    if (known[HeightC] && v[HeightC] <= 0.0)
        fault(HeightC, tr(kBadHeight));
    // the owner's table is checked with the rest of the job's values when it slices
    if (const int64_t thickest = &table == ui.tableWidget ? thickestLayer() : 0;
        known[HeightC] && thickest > 0 && micrometres(&table, row, HeightC) > thickest)
        fault(HeightC, tr("Incorrect layerHeight above %1 mm, 0.8 of the nozzle, please correct the highlighted cell.")
                           .arg(millimetres(thickest)));
    if (known[FromC] && v[FromC] < 0.0)
        fault(FromC, tr(kBadFrom));
    if (known[ToC] && v[ToC] < 0.0)
        fault(ToC, tr(kBadTo));
    // no layer is printed above the machine's reach
    if (const int64_t top = machineTop(); known[ToC] && top > 0 && micrometres(&table, row, ToC) > top)
        fault(ToC, tr("Incorrect To above the machine's height of %1 mm, please correct the highlighted cell.")
                       .arg(millimetres(top)));
    if (known[FromC] && known[ToC] && v[ToC] <= v[FromC])
        fault(FromC, tr("Incorrect Range From < To, please correct either From or/and To."));
    if (known[LayersC] && v[LayersC] < 0.0)
        fault(LayersC, tr(kBadLayers));
    // against the row above, numbered as the table shows the two rows
    const int above = row - 1;
    const auto number = [&table](int r, int c) {
        double value = 0.0;
        const QTableWidgetItem* item = table.item(r, c);
        return item != nullptr && readFiniteNumber(item->text(), value);
    };
    if (above < 0 || !number(above, FromC) || !number(above, ToC))
        return faults;
    const QString shown = QString::number(row + 1), shownAbove = QString::number(row);
    const auto pair = [&](int column, const char* message) { fault(column, tr(message).arg(shown, shownAbove)); };
    const double fromAbove = table.item(above, FromC)->text().toDouble();
    const double toAbove = table.item(above, ToC)->text().toDouble();
    if (known[FromC]) {
        if (v[FromC] <= fromAbove)
            pair(FromC, QT_TR_NOOP("Incorrect interval for From@%1 <= From@%2, please correct the highlighted row."));
        // contiguous in whole micrometres, as the colours compare: neither overlap nor gap
        const int64_t from = micrometres(&table, row, FromC), to = micrometres(&table, above, ToC);
        if (from < to)
            pair(FromC, QT_TR_NOOP("Incorrect interval for From@%1 < To@%2, please correct the highlighted row."));
        if (from > to)
            pair(FromC, QT_TR_NOOP("Incorrect interval for From@%1 > To@%2, please correct the highlighted row."));
    }
    if (known[ToC]) {
        if (v[ToC] <= fromAbove)
            pair(ToC, QT_TR_NOOP("Incorrect interval for To@%1 <= From@%2, please correct the highlighted row."));
        if (v[ToC] < toAbove)
            pair(ToC, QT_TR_NOOP("Incorrect interval for To@%1 < To@%2, please correct the highlighted row."));
    }
    return faults;
}

void SplitSliceIntervalDialog::checkSplitIntervals(QTableWidget& table, bool reportSuccess)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        const QList<Fault> faults = rowFaults(table, row);
        if (faults.isEmpty())
            continue;
        // the first range at fault, every fault of it in one box, its first cell current
        QStringList lines;
        for (const Fault& fault : faults)
            lines << tr("Range %1: %2").arg(row + 1).arg(fault.text);
        table.setCurrentCell(row, faults.front().column);
        QMessageBox::critical(this, tr("Interval"), lines.join(QLatin1Char('\n')), QMessageBox::Ok);
        error = true;
        return;
    }
    error = false;
    if (reportSuccess)
        QMessageBox::information(this, tr("Interval"), tr("Correct: the interval is contiguous."), QMessageBox::Ok);
}

int64_t SplitSliceIntervalDialog::machineTop() const
{
    const OgreViewer* viewer = sliceDialog != nullptr ? sliceDialog->viewer : nullptr;
    if (viewer == nullptr || !(viewer->bed.volumeZ > 0.0))
        return 0;
    return int64_t(std::trunc(viewer->bed.volumeZ * 1000.0));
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
    // the new range ends at the machine's top at the latest; none starts there
    const int64_t top = machineTop();
    if (top > 0 && from >= top) {
        QMessageBox::critical(this, tr("Interval"),
                              tr("Range %1 ends at the machine's height of %2 mm: no range fits above it.")
                                  .arg(current + 1)
                                  .arg(millimetres(top)),
                              QMessageBox::Ok);
        return;
    }
    const int64_t to = top > 0 ? std::min(from + height, top) : from + height;
    {
        const QSignalBlocker block(table);  // the rows below move with their texts
        table->insertRow(current + 1);
        setRowTexts(table, current + 1,
                    {above[HeightC], above[ToC], millimetres(to), QStringLiteral("1"), QStringLiteral("ChangeMe")});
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
