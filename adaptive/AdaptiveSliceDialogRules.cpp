// The range rules of the adaptive dialog's two slope tables.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <QMessageBox>
#include <QTableWidget>

#include "adaptive/AdaptiveSliceDialog.h"
#include "app/FieldChecks.h"
#include "store/DAOQuickSlicer.h"
#include "viewer/OgreViewer.h"

namespace {

// Text that is no number counts as 0.
double cellValue(const QTableWidgetItem* item) { return item != nullptr ? item->text().toDouble() : 0.0; }

void selectCell(QTableWidgetItem* item)
{
    // Callers pass null for an empty cell, and an item outside a table has no tableWidget. Both
    // are ignored here, so the message box that follows still appears.
    if (item == nullptr || item->tableWidget() == nullptr)
        return;
    QTableWidget* table = item->tableWidget();
    table->setCurrentItem(item);
}

// Sorts the rows by the numeric value of their From cell ("5" before "45"); equal values
// keep their order.
void sortRowsByFrom(QTableWidget* table)
{
    const int rows = table->rowCount();
    const int columns = table->columnCount();
    struct Row {
        double from;
        std::vector<QTableWidgetItem*> items;
    };
    std::vector<Row> all(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        // The key has to be read before the inner loop takes the cell out of column 0. Afterwards
        // item(r, 0) would be null and the row would sort as 0.
        all[size_t(r)].from = cellValue(table->item(r, 0));
        // takeItem hands the cell over without deleting it, so the items belong to this vector
        // until setItem gives them back. Moving the same objects keeps the data a cell carries
        // besides its text.
        for (int c = 0; c < columns; ++c)
            all[size_t(r)].items.push_back(table->takeItem(r, c));
    }
    std::stable_sort(all.begin(), all.end(), [](const Row& a, const Row& b) { return a.from < b.from; });
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (all[size_t(r)].items[size_t(c)] != nullptr)
                table->setItem(r, c, all[size_t(r)].items[size_t(c)]);
}

}  // namespace

// The first failing rule ends the test, so the user gets one box per attempt with the offending
// cell selected. For ordinary numbers a pass means 0 <= From < To <= 90 and a height of at least
// 0.001. A missing cell fails without a box.
bool AdaptiveSliceDialog::checkRangeRow(QTableWidgetItem* from, QTableWidgetItem* to, QTableWidgetItem* layerHeight)
{
    if (from == nullptr || to == nullptr || layerHeight == nullptr)
        return false;
    const double f = cellValue(from), t = cellValue(to), h = cellValue(layerHeight);
    struct Rule {
        bool fails;
        QTableWidgetItem* cell;
        const char* message;
    };
    // The order decides which message appears: 45 to 45 stops at the From and To comparison, a
    // height of 0 at the zero rule before the 0.001 one, and 90 to 95 at From before To.
    const Rule rules[] = {
        {f < 0, from, "From is negative, it should always be positive or zero"},
        {t < 0, to, "To is negative, it should always be positive"},
        {f >= t, from, "From cannot be greater than To"},
        {h <= 0, layerHeight, "LayerHeight cannot be zero or negative"},
        // a sweep step below a micrometre is zero and never ends
        {h < 0.001, layerHeight, "LayerHeight cannot be below 0.001 mm"},
        {f >= 90.0, from, "From cannot be >= 90.0"},
        {t > 90.0, to, "To cannot be > 90.0"},
    };
    for (const Rule& rule : rules) {
        if (!rule.fails)
            continue;
        selectCell(rule.cell);
        QMessageBox::critical(this, tr("Adaptive Slicer"), tr(rule.message), QMessageBox::Ok);
        return false;
    }
    return true;
}

bool AdaptiveSliceDialog::checkRangeContinuity(QTableWidgetItem* previousTo, QTableWidgetItem* nextFrom)
{
    // Both limits are compared as whole thousandths of a degree, truncated: 45.0004 and 45 both
    // give 45000 and match, while 45.01 does not match 45.
    const auto thousandths = [](const QTableWidgetItem* item) { return static_cast<int64_t>(cellValue(item) * 1000.0); };
    if (previousTo != nullptr && nextFrom != nullptr && thousandths(previousTo) == thousandths(nextFrom))
        return true;
    selectCell(nextFrom);
    QMessageBox::critical(this, tr("Adaptive Slicer"), tr("From of the layer must be equal to the To of the previous layer"),
                          QMessageBox::Ok);
    return false;
}

// Looks at the last row only, so the rows must already be sorted by From. The exact comparison
// works because 90 has an exact double value. A missing table, row or cell fails without a
// message.
bool AdaptiveSliceDialog::checkLastTo(QTableWidget* table)
{
    if (table == nullptr || table->rowCount() == 0)
        return false;
    QTableWidgetItem* last = table->item(table->rowCount() - 1, 1);
    if (last == nullptr)
        return false;
    if (cellValue(last) == 90.0)
        return true;
    selectCell(last);
    QMessageBox::critical(this, tr("Adaptive Slicer"), tr("Last to item must be equal to 90"), QMessageBox::Ok);
    return false;
}

// A profile counts as set when columns 4, 5 and 6 hold items; their text is not read. The table
// must not be null, which check has tested before.
bool AdaptiveSliceDialog::checkRangeProfile(QTableWidget* table, int row)
{
    if (table->item(row, 4) != nullptr && table->item(row, 5) != nullptr && table->item(row, 6) != nullptr)
        return true;
    selectCell(table->item(row, 0));
    QMessageBox::critical(this, tr("Adaptive Slicer"), tr("Profile not set for the selected record"), QMessageBox::Ok);
    return false;
}

bool AdaptiveSliceDialog::check(QTableWidget* table)
{
    if (table == nullptr)
        return false;
    // Continuity and the last To depend on row position, so sorting comes first. The table stays
    // reordered even when a rule fails afterwards.
    sortRowsByFrom(table);
    const int rows = table->rowCount();
    const auto rowPasses = [&](int r) {
        return checkRangeRow(table->item(r, 0), table->item(r, 1), table->item(r, 2));
    };
    // pairs of neighbours from the top; a single row gets the same rules on its own
    for (int i = 0; i < rows; ++i) {
        const bool pair = i + 1 < rows;
        if (!rowPasses(i))
            return false;
        if (pair && (!rowPasses(i + 1) || !checkRangeContinuity(table->item(i, 1), table->item(i + 1, 0))))
            return false;
        if (!checkLastTo(table) || !checkRangeProfile(table, i) || (pair && !checkRangeProfile(table, i + 1)))
            return false;
        // With three rows, i = 0 covers rows 0 and 1, i = 1 covers rows 1 and 2, and the loop
        // stops here. Going on to i = 2 would only repeat the tests of the last row.
        if (rows > 1 && i + 2 >= rows)
            break;  // the last pair covered the last row
    }
    return true;
}

bool AdaptiveSliceDialog::checkRangeTablesNotEmpty()
{
    if (ui.topRanges->rowCount() == 0) {
        QMessageBox::critical(this, tr("Adaptive Slicer"), tr("Sorry, you need at least an entry in the Top Ranges."),
                              QMessageBox::Ok);
        return false;
    }
    if (ui.bottomRanges->rowCount() == 0) {
        QMessageBox::critical(this, tr("Adaptive Slicer"),
                              tr("Sorry, you need at least an entry in the Bottom Ranges."), QMessageBox::Ok);
        return false;
    }
    return true;
}

bool AdaptiveSliceDialog::checkAll()
{
    // check passes a table without rows, so the last call is what rejects empty tables. Faults in
    // filled rows are therefore reported before an empty table is.
    return check(ui.topRanges) && check(ui.bottomRanges) && checkRangeTablesNotEmpty();
}

bool AdaptiveSliceDialog::checkFirstLayerHeight()
{
    // a first layer that is no number would be read as 0 and never end; none thicker than
    // 0.8 of its profile's nozzle lays a line that holds, as in the quick and detailed forms
    double thickest = viewer != nullptr && viewer->bed.volumeZ > 0.0 ? viewer->bed.volumeZ : 1e6;  // mm
    // A known nozzle replaces the bed height as the limit: 0.4 mm gives 0.32 mm. If the profile
    // cannot be loaded or has no nozzle diameter, the earlier limit stays.
    if (firstLayerProfileSet && database != nullptr) {
        DAOQuickProfileData profile;
        bool found = false;
        if (DAOQuickSlicer::LoadProfile_QuickSlice(*database, qlonglong(firstLayerQuickProfilePk), profile, found) == 0
            && found && profile.nozzleDiameter > 0.0)
            thickest = 0.8 * profile.nozzleDiameter;
    }
    const QStringList problems = rangeProblems(
        QString(), {{ui.firstLayerHeight, QT_TR_NOOP("First Layer Height"), 0.0, thickest, "mm", true}});
    if (problems.isEmpty())
        return true;
    QMessageBox::critical(this, tr("Adaptive Slicer"), problems.join("\n"), QMessageBox::Ok);
    return false;
}
