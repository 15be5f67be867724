/*
 * Loads a slicer configuration through the overload without a form and, if that succeeds and a
 * form is given, adds the record as one more row to the form's layer table.
 */
#include "store/DAOSlicerConf.h"

#include "store/DAOChecksum.h"
#include "ui_slice.h"

#include <cmath>

// Adds one row and never clears the table, so repeated loads pile up rows in call order. The table
// must already have its five columns, as only the row count grows here.
void DAOSlicerConf::appendLayerRow(const DAOSlicerConfData& record, Ui_slice* form)
{
    QTableWidget* table = form->layerWidget;
    const int row = table->rowCount();
    table->setRowCount(row + 1);
    // a layer height of 0 gives an infinite (or not a number) count, shown as such
    const double layers = std::ceil((record.sliceTo - record.sliceFrom) / record.sliceInc);
    // The array order is the column order: height, from, to, layer count, name. The loop bound of
    // 5 must follow its length.
    const QString texts[] = {DAOChecksum::textOf(record.sliceInc), DAOChecksum::textOf(record.sliceFrom),
                             DAOChecksum::textOf(record.sliceTo), DAOChecksum::textOf(layers), record.Name};
    for (int column = 0; column < 5; ++column)
        table->setItem(row, column, new QTableWidgetItem(texts[column]));
}

int DAOSlicerConf::LoadProfile_SlicerConf(QSqlDatabase db, qlonglong key, qlonglong& polygonKey,
                                          qlonglong& insetKey, qlonglong& skinKey,
                                          qlonglong& travelComputationKey, qlonglong& gcodeKey,
                                          qlonglong& coolingKey, bool& hasSkirt, qlonglong& skirtKey,
                                          bool& hasBrim, qlonglong& brimKey, bool& hasRaft, qlonglong& raftKey,
                                          bool& hasSupport, qlonglong& supportKey, DAOSlicerConfData& record,
                                          Ui_slice* form)
{
    const int status = LoadProfile_SlicerConf(db, key, polygonKey, insetKey, skinKey, travelComputationKey,
                                              gcodeKey, coolingKey, hasSkirt, skirtKey, hasBrim, brimKey,
                                              hasRaft, raftKey, hasSupport, supportKey, record);
    // form may be null for callers that want only the keys and the record. A failed load adds no
    // row.
    if (status == 0 && form)
        appendLayerRow(record, form);
    return status;
}
