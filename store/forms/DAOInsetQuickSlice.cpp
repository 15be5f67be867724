// The inset section read from and written into the quick slicer form.
#include "store/DAOInset.h"

#include "ui_quickSlice.h"

namespace {

double cellNumber(QTableWidget* table, int row, int column)
{
    // a row or cell the table lacks stores 0, as a text that is no number does
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text().toDouble() : 0.0;
}

} // namespace

// Inserts the section row first, because each width row needs its key, then one width row per
// inset. InsetsCount decides the number of rows, not the table's length; a count of zero or less
// stores the section alone.
int DAOInset::SaveProfile_InsertInsetQuickSlice(QSqlDatabase* db, qlonglong fkPrinterConf, Ui_quickSlice* form,
                                                qlonglong& key, QCryptographicHash* sha1)
{
    DAOInsetConfData s;
    s.count = form->InsetsCount->text().toInt(nullptr, 10);
    s.Name = QStringLiteral("QuickSlice");
    // toInt accepts whole numbers only, so other text such as "2.5" gives 0.
    s.cleanupMinimumArea = form->InsetsCleanupMinimumArea->text().toInt(nullptr, 10);
    s.cleanupMinimumLength = form->InsetsCleanupMinimumLength->text().toInt(nullptr, 10);
    s.debug = 0;
    s.miterLimit = form->offsetMiterLimit->text().toDouble();
    s.advancedInset = form->UseAdvancedInsets->checkState() != Qt::Unchecked ? 1 : 0;
    if (const int r = SaveProfile_InsertInsetConf(db, fkPrinterConf, s, key, sha1))
        return r;
    const double nozzle = s.advancedInset ? 0.0 : form->ExtruderNozzleSize->text().toDouble();
    // In the simple mode a count of 3 with a 0.4 nozzle stores orders 0, 1 and 2, each with width
    // 0.4 and overlap 0. In the advanced mode, a count of 3 over a two-row table stores 0 for both
    // values of the third.
    for (int i = 0; i < s.count; ++i) {
        DAOInsetEWConfData e;
        e.order = i;
        if (s.advancedInset) {
            e.extrusionWidth = cellNumber(form->InsetsExtrusionWidths, i, 0);
            e.extrusionOverlap = cellNumber(form->InsetsExtrusionWidths, i, 1);
        } else {
            e.extrusionWidth = nozzle;
            e.extrusionOverlap = 0.0;
        }
        if (const int r = SaveProfile_InsertInsetEWConf(db, key, e, sha1))
            return r;
    }
    return 0;
}

int DAOInset::LoadProfile_InsetQuickSlice(QSqlDatabase* db, qlonglong key, Ui_quickSlice* form,
                                          QCryptographicHash* sha1)
{
    DAOInsetConfData s;
    bool found = false;
    // A missing row counts as a failure, and the form and the digest are still untouched at this
    // point.
    if (readSection(db, key, s, found) != 0 || !found)
        return -1;
    Sha1_Inset(s, sha1);
    form->InsetsCount->setText(QString::number(s.count));
    form->InsetsCleanupMinimumLength->setText(QString::number(s.cleanupMinimumLength));
    form->InsetsCleanupMinimumArea->setText(QString::number(s.cleanupMinimumArea));
    form->offsetMiterLimit->setText(QString::number(s.miterLimit, 'g', 6));
    // first the opposite state, then the stored one: the box's change signal fires on every load
    form->UseAdvancedInsets->setCheckState(s.advancedInset == 0 ? Qt::Checked : Qt::Unchecked);
    QList<DAOInsetEWConfData> list;
    if (LoadProfile_InsetEWConf(db, key, list) != 0)
        return -1;
    // The widths join the digest after the section and in list order, in both modes, even though
    // the simple mode shows none of them.
    for (const DAOInsetEWConfData& e : list)
        Sha1_InsetEW(e, sha1);
    QTableWidget* table = form->InsetsExtrusionWidths;
    if (s.advancedInset == 0) {
        form->UseAdvancedInsets->setCheckState(Qt::Unchecked);
        table->setRowCount(0);
        table->setColumnCount(2);
        return 0;
    }
    form->UseAdvancedInsets->setCheckState(Qt::Checked);
    // Sized by the rows found, not by the stored count, so the table shows exactly what was read.
    table->setRowCount(list.size());
    table->setColumnCount(2);
    for (int i = 0; i < list.size(); ++i) {
        // The table takes ownership of the new item, and an item it held in that cell before is
        // deleted.
        table->setItem(i, 0, new QTableWidgetItem(QString::number(list[i].extrusionWidth, 'g', 6)));
        table->setItem(i, 1, new QTableWidgetItem(QString::number(list[i].extrusionOverlap, 'g', 6)));
    }
    return 0;
}
