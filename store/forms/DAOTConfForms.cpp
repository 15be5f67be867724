// The travel computation read from and written into the slicer forms and travel dialogs.
#include "store/DAOTConf.h"

#include "dialogs/TravelConfigurationDialog.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

#include <QSqlQuery>

namespace {

// Widths are measured from the items present, so call this after the tree has been filled; on an
// empty tree only the headers would count.
void fitColumns(QTreeWidget* tree)
{
    tree->resizeColumnToContents(0);
    tree->resizeColumnToContents(1);
}

} // namespace

int DAOTConf::SaveProfile_TravelComputationQuickSlice(QSqlDatabase* db, qlonglong fkPrinterConf, const QString& name,
                                                      const QString& description, int debug, Ui_quickSlice* form,
                                                      TravelConfigurationDialog* const* dialogs, qlonglong* outKey,
                                                      QCryptographicHash* sha1)
{
    // The computation row comes first because its key, handed back through outKey, goes into the
    // feature and order rows below. A nonzero status ends the save at that step.
    if (const int r = SaveProfile_TravelComputation(db, fkPrinterConf, name, description, debug, outKey, sha1))
        return r;
    for (const QString& key : quickSaveOrder()) {
        // Rows are written in quickSaveOrder, but dialogs is indexed by position in featureKeys,
        // so each key must occur there too: indexOf gives -1 for an unknown one.
        const DAOTConfData model = dialogs[featureKeys().indexOf(key)]->getModel();
        if (const int r = SaveProfile_TConf(db, key, QStringLiteral("QuickSlice"), model, *outKey, sha1))
            return r;
    }
    return SaveProfile_TOrder(db, *outKey, form->SchedulingTravel, sha1);
}

int DAOTConf::LoadProfile_TConfQuickSlice(TravelConfigurationDialog* dialog, const QSqlQuery& query,
                                          QCryptographicHash* sha1)
{
    DAOTConfData record;
    const int r = LoadProfile_TConf(record, query, sha1);
    // The dialog takes the record whatever the status is; the caller learns of r only afterwards.
    dialog->setModel(record);
    dialog->setGUIFromModel();
    return r;
}

int DAOTConf::LoadProfile_TravelComputationQuickSlice(QSqlDatabase* db, qlonglong key, Ui_quickSlice* form,
                                                      TravelConfigurationDialog* const* dialogs,
                                                      QCryptographicHash* sha1)
{
    const int rows = loadTravelRows(db, key, true, sha1, [&](int position, const QSqlQuery& q) {
        return LoadProfile_TConfQuickSlice(dialogs[position], q, sha1);
    });
    if (rows != 0)
        return rows;
    // Done after all rows are in, since filling a dialog from the store is not a user's edit. A
    // failed row load has returned by now and leaves the marks as they are.
    for (int i = 0; i < kFeatureCount; ++i)
        dialogs[i]->setUnModified();
    const int r = LoadProfile_TOrder(db, key, form, sha1);
    if (r == 0)
        fitColumns(form->SchedulingTravel);
    return r;
}

int DAOTConf::LoadProfile_TravelComputation(QSqlDatabase* db, qlonglong key, Ui_slice* form, DAOTConfData* records,
                                            QCryptographicHash* sha1)
{
    // position indexes records directly, so the caller's array must cover each position that
    // loadTravelRows passes.
    const int rows = loadTravelRows(db, key, false, sha1, [&](int position, const QSqlQuery& q) {
        return LoadProfile_TConf(records[position], q, sha1);
    });
    if (rows != 0)
        return rows;
    const int r = LoadProfile_TOrderDetailedSlice(db, key, form, sha1);
    if (r == 0)
        fitColumns(form->SchedulingTravel);
    return r;
}
