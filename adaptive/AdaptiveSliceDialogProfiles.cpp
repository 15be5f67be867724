// Saving and loading whole adaptive profiles, and copying one dialog's profile into another.
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTableWidget>

#include "adaptive/AdaptiveProfileTable.h"
#include "adaptive/AdaptiveSliceDialog.h"
#include "geometry/Log.h"
#include "store/DAOAdaptiveSlicer.h"
#include "store/DAODefaultProfile.h"
#include "tables/TableFrame.h"
#include "store/DAOPrinterCore.h"
#include "store/DAOQuickSlicer.h"
#include "store/DAOSchema.h"
#include "store/forms/WriteTransaction.h"
#include "viewer/OgreViewer.h"
#include "tables/ProfileTables.h"

namespace {

// Moves an adaptive profile between the dialog's widgets and the database, with the two range
// tables as the working copy: their cells hold heights and keys as text, which saving reads back
// and loading replaces. The first layer is kept outside those tables, in a set flag, three keys
// and a height field that have to travel together. Loading does its profile and first-layer
// lookups before it touches the dialog, so a failed one leaves the old contents in place. Saving
// checks the input and asks for a name first, then writes the profile, its first-layer row and its
// checksum through one WriteTransaction. Copying between dialogs takes the widgets' contents
// directly and needs no database.
QString profileNumber(double value) { return QString::number(value, 'g', 6); }

// A key cell as stored: signed; a cell written unsigned (-1 as all bits) keeps its value.
qlonglong keyOfCell(const QTableWidgetItem* item)
{
    // A missing cell means no key, which is -1 here as in the failed lookups below.
    if (item == nullptr)
        return -1;
    bool ok = false;
    // fillTable prints keys unsigned, so -1 stands in the cell as 18446744073709551615. That
    // overflows the signed parse and ok turns false; the unsigned parse then takes all 64 bits and
    // the cast gives -1 again. Text that is no number in either reading ends up as 0.
    const qlonglong key = item->text().toLongLong(&ok);
    return ok ? key : qlonglong(item->text().toULongLong());
}

// One range per table row, in row order, all tagged with the given type. Column 3, the profile's
// display text, is skipped because it is looked up again from the three keys on every load.
DAOAdaptiveRanges rangesOfTable(const QTableWidget* table, int type)
{
    DAOAdaptiveRanges ranges;
    for (int row = 0; row < table->rowCount(); ++row) {
        const auto value = [&](int column) {
            const QTableWidgetItem* item = table->item(row, column);
            return item != nullptr ? item->text().toDouble() : 0.0;
        };
        DAOAdaptiveRangeData range;
        range.type = type;
        range.from = value(0);
        range.to = value(1);
        range.layerHeight = value(2);
        range.FK_printer = keyOfCell(table->item(row, 4));
        range.FK_printerconf = keyOfCell(table->item(row, 5));
        range.FK_quickslicerprofile = keyOfCell(table->item(row, 6));
        ranges.push_back(range);
    }
    return ranges;
}

// Replaces all rows of the table. The column order is a contract with rangesOfTable: 0 to 2 are
// from, to and layer height, 3 is the profile text, 4 to 6 are the printer, configuration and
// quick profile keys.
void fillTable(QTableWidget* table, QSqlDatabase& db, const DAOAdaptiveRanges& ranges)
{
    table->clearContents();
    table->setRowCount(int(ranges.size()));
    for (int row = 0; row < int(ranges.size()); ++row) {
        const DAOAdaptiveRangeData& r = ranges[size_t(row)];
        QString text;
        // A quick profile that cannot be looked up does not fail the load: its text cell is left
        // empty, while the row keeps its bounds and keys and so can be saved again unchanged.
        if (DAOQuickSlicer::LoadProfileWithPrinter(db, r.FK_printer, r.FK_printerconf, r.FK_quickslicerprofile, text)
            != 0)
            text.clear();
        // The numbers are rounded to six significant digits, and saving reads these texts:
        // 1234.5678 is shown as 1234.57, and that is what the next save stores.
        const QString cells[7] = {profileNumber(r.from),
                                  profileNumber(r.to),
                                  profileNumber(r.layerHeight),
                                  text,
                                  QString::number(qulonglong(r.FK_printer)),
                                  QString::number(qulonglong(r.FK_printerconf)),
                                  QString::number(qulonglong(r.FK_quickslicerprofile))};
        for (int column = 0; column < 7; ++column)
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
}

// Makes the target's rows match the source's, copying the cell text only. Source and target must
// be different tables, since the target is cleared before the source is read.
void copyTable(QTableWidget* target, const QTableWidget* source)
{
    target->clearContents();
    target->setRowCount(source->rowCount());
    for (int row = 0; row < source->rowCount(); ++row)
        for (int column = 0; column < source->columnCount(); ++column) {
            const QTableWidgetItem* from = source->item(row, column);
            // A table owns its items and an item can belong to one table only, hence a new one for
            // each cell. A cell missing in the source becomes an empty item in the target.
            target->setItem(row, column, new QTableWidgetItem(from != nullptr ? from->text() : QString()));
        }
}

}  // namespace

// Returns 0 when the dialog shows the profile pk, or -1 or the failure helper's result when it was
// left as it was. With checkSumChange true a differing checksum is passed over silently; with
// false the user is asked, and answering No still loads the profile but leaves the stored checksum
// alone.
int AdaptiveSliceDialog::Profile_Load(QSqlDatabase& db, qulonglong pk, QCryptographicHash& loadSha1,
                                      bool checkSumChange)
{
    // The hash belongs to the caller and may have been used before; old data in it would make the
    // comparison with the stored checksum fail.
    loadSha1.reset();
    DAOAdaptiveProfileData profile;
    DAOAdaptiveRanges top, bottom;
    bool found = false;
    if (DAOAdaptiveSlicer::LoadProfile_AdaptiveSlice(&db, qlonglong(pk), profile, top, bottom, found, &loadSha1) != 0
        && !found) {
        QMessageBox::critical(this, tr("Adaptive Slicer"), tr("Cannot load the profile."), QMessageBox::Ok);
        return -1;
    }

    // The first layer changes only once all its lookups succeeded; a lookup that finds no
    // row leaves its key at -1 and fails too.
    const qlonglong firstLayerKey = profile.PK_firstlayer_quickprofile;
    // The keys are found from the bottom up, quick profile to configuration to printer, so each
    // lookup depends on the one before it.
    qlonglong printerConfKey = -1;
    if (DAOQuickSlicer::LoadParentPrinterConf(db, firstLayerKey, printerConfKey) != 0 || printerConfKey < 0) {
        QMessageBox::critical(this, tr("Adaptive Slicer"), tr("Cannot load the profile: LoadParentPrinterConf"),
                              QMessageBox::Ok);
        return -1;
    }
    qlonglong printerKey = -1;
    if (DAOPrinterConf::LoadParentPrinterCore(&db, printerConfKey, printerKey) != 0 || printerKey < 0) {
        QMessageBox::critical(this, tr("Adaptive Slicer"), tr("Cannot load the profile: LoadParentPrinterCore"),
                              QMessageBox::Ok);
        return -1;
    }
    // Needed even when the profile has its own stored height: the values supply the fallback
    // height, and a quick profile without first-layer settings fails the load here.
    DAOQuickFirstLayerData firstLayer;
    bool firstLayerFound = false;
    if (DAOQuickSlicer::LoadProfile_QuickSlicerFirstLayer(db, firstLayerKey, firstLayer, firstLayerFound) != 0
        || !firstLayerFound) {
        QMessageBox::critical(this, tr("Adaptive Slicer"),
                              tr("Cannot load the profile: LoadProfile_QuickSlicerFirstLayer"), QMessageBox::Ok);
        return -1;
    }
    // the first-layer height the profile was saved with; a profile saved without one takes
    // its first-layer quick profile's
    DAOAdaptiveRangeData firstLayerRange;
    bool firstLayerStored = false;
    if (DAOAdaptiveSlicer::LoadFirstLayerRange(&db, qlonglong(pk), firstLayerRange, firstLayerStored) != 0) {
        QMessageBox::critical(this, tr("Adaptive Slicer"), tr("Cannot load the profile: LoadFirstLayerRange"),
                              QMessageBox::Ok);
        return -1;
    }
    // asked before anything changes: a refused checksum update fails the load as a whole
    if (QString::fromLatin1(loadSha1.result().toHex()) != profile.sha1 && !checkSumChange
        && QMessageBox::question(this, tr("Checksum change"),
                                 tr("The checksum of the profile changed, do you want to update it ?"),
                                 QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes
        && DAOAdaptiveSlicer::UpdateSha1(&db, qlonglong(pk), &loadSha1) != 0)
        return WriteTransaction::showStepFailure(this, tr("DB Issue"), tr("UpdateProfile_QuickSlice"), db, -1);
    // No step below returns early, so flag, keys, height and tables change together.
    firstLayerProfileSet = true;
    firstLayerQuickProfilePk = qulonglong(firstLayerKey);
    firstLayerPrinterConfPk = qulonglong(printerConfKey);
    firstLayerPrinterPk = qulonglong(printerKey);
    // Runs after the three keys are set and before the height is written, so the height chosen
    // below is what the field ends up showing.
    onUpdateFirstLayerProfile();
    ui.firstLayerHeight->setText(
        profileNumber(firstLayerStored ? firstLayerRange.layerHeight : firstLayer.layerIncrement));

    fillTable(ui.topRanges, db, top);
    fillTable(ui.bottomRanges, db, bottom);
    // Comes after the fields and tables are filled, so a modified mark raised by filling them does
    // not outlast the load.
    setModified(false);
    updateAdaptiveSliceDialogTitle();
    return 0;
}

void AdaptiveSliceDialog::onLoadProfile()
{
    if (printerTable == nullptr || printerConfTable == nullptr || adaptiveProfileTable == nullptr
        || database == nullptr)
        return;
    const QSqlRecord profile = adaptiveProfileTable->getSelectedRecord();
    if (printerTable->getSelectedRecord().isEmpty() || printerConfTable->getSelectedRecord().isEmpty()
        || profile.isEmpty())
        return;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Column 0 of the selected record is the profile's key. Passing true means that loading from
    // the list never asks about a changed checksum.
    if (Profile_Load(*database, profile.value(0).toULongLong(), hash, true) != 0)
        return;
    // a read-only dialog shows another file: its choice is not that file's default
    if (readOnly)
        return;
    // a load reads: the choice is kept where the file takes it, and nothing waits on it
    DAODefaultProfile::KeepChoice(&DAODefaultProfile::SaveDefaultProfile_PrinterAdaptativeSlice,
                                  printerTable, printerConfTable, adaptiveProfileTable, database,
                                  "LoadProfile");
}

// Stores what the dialog shows as a new profile and returns 0, or -1 on failure. The fields are
// not validated here, so a caller that needs that runs checkAll first, as onSaveProfile does.
int AdaptiveSliceDialog::SaveProfile_Insert(QSqlDatabase& db, QString name, QString description, qulonglong& pk,
                                            QCryptographicHash& sha1)
{
    DAOAdaptiveProfileData profile;
    profile.name = name;
    profile.description = description;
    profile.date = QDateTime::currentDateTime().toUTC().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz"));
    profile.FK_printer = printerTable != nullptr ? printerTable->getCurrentPk() : -1;
    profile.FK_printerconf = printerConfTable != nullptr ? qlonglong(printerConfTable->getCurrentPk()) : -1;
    profile.PK_firstlayer_quickprofile = qlonglong(firstLayerQuickProfilePk);
    DAOAdaptiveRanges top = rangesOfTable(ui.topRanges, AdaptiveTopRange);
    DAOAdaptiveRanges bottom = rangesOfTable(ui.bottomRanges, AdaptiveBottomRange);

    // the first-layer height as shown, with the keys of the profile it came from; like those
    // keys it stays out of the checksum, so profiles saved before it had a row still match
    DAOAdaptiveRangeData firstLayer;
    firstLayer.type = AdaptiveFirstLayerRange;
    firstLayer.from = 0.0;
    // The first layer is stored as a range holding a single layer: a height of 0.3 gives from 0,
    // to 0.3 and layer height 0.3. Profile_Load reads back only the layer height.
    firstLayer.to = ui.firstLayerHeight->text().toDouble();
    firstLayer.layerHeight = firstLayer.to;
    firstLayer.FK_printer = qlonglong(firstLayerPrinterPk);
    firstLayer.FK_printerconf = qlonglong(firstLayerPrinterConfPk);
    firstLayer.FK_quickslicerprofile = qlonglong(firstLayerQuickProfilePk);

    // A caller's open transaction (the profile import) takes these rows: begin and end only our own.
    // Without either, nothing is written.
    WriteTransaction write(db, this, tr("Adaptive Slicer"), tr("Cannot save the profile"));
    if (!write.started())
        return -1;
    sha1.reset();
    qlonglong key = -1;
    if (DAOAdaptiveSlicer::SaveProfile_AdaptiveSlice(&db, profile, top, bottom, key, &sha1) != 0) {
        write.showFailure();
        return -1;
    }
    // The row must name its profile, and that key exists only once the insert above has succeeded.
    firstLayer.FK_adaptativeslicerprofile = key;
    if (DAOAdaptiveSlicer::InsertAdaptiveRange(&db, firstLayer) != 0) {
        write.showFailure();
        return -1;
    }
    SLOG_DEBUG(Window) << "SaveProfile_Insert" << " Saved SHA1 = " << sha1.result().toHex().constData();
    // The checksum is complete only after the profile and its ranges went through the hash, so it
    // is written as a separate last step, inside the same transaction.
    if (DAOAdaptiveSlicer::UpdateSha1(&db, key, &sha1) != 0) {
        write.showFailure();
        return -1;
    }
    // only now is the profile stored for good (a refused commit says why)
    if (!write.commit())
        return -1;
    if (viewer != nullptr && viewer->statusBar != nullptr)
        viewer->statusBar->showMessage(tr("Profile saved"));
    // Set only on success; after a failure the caller's pk still holds its old value.
    pk = qulonglong(key);
    return 0;
}

void AdaptiveSliceDialog::onSaveProfile()
{
    if (printerTable == nullptr || printerConfTable == nullptr || adaptiveProfileTable == nullptr
        || database == nullptr || !firstLayerProfileSet)
        return;
    // a profile belongs to a bundle: stored without one it would be listed under none
    if (printerTable->getSelectedRecord().isEmpty() || printerConfTable->getSelectedRecord().isEmpty()) {
        SLOG_WARNING(Window) << "onSaveProfile" << " : no bundle selected, nothing saved";
        QMessageBox::critical(this, tr("Save Profile"),
                              tr("Please select a printer configuration to save the profile in."), QMessageBox::Ok);
        return;
    }
    // Checked before the name is asked for, so the user does not type one for a profile that would
    // be refused.
    if (!checkAll())
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(adaptiveProfileTable, tr("Please set the name of the Profile"),
                                               tr("Name"), QLineEdit::Normal, QString(), &ok);
    // Cancelling and confirming an empty name both end here without a message.
    if (!ok || name.isEmpty())
        return;
    // The name is compared within the selected configuration only, so two configurations may each
    // have a profile of the same name.
    if (TableFrame::refuseTakenName(
            this, *database, tr("Save Profile"), QStringLiteral("adaptativesliceprofile"),
            QStringLiteral("FK_printerconf"), printerConfTable->getCurrentPk(), name))
        return;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    qulonglong key = 0;
    if (SaveProfile_Insert(*database, name, QString(), key, hash) != 0)
        return;
    // the new profile selected first, so the default names it
    adaptiveProfileTable->updateModel();
    // The list is refreshed first, because the new row has to be in it before it can be selected.
    adaptiveProfileTable->selectRecord(qlonglong(key));
    // The profile is already stored by now. If the default cannot be saved, the user is told, the
    // profile stays, and the modified mark and title are left as they were.
    if (DAODefaultProfile::SaveDefaultProfile_PrinterAdaptativeSlice(printerTable, printerConfTable,
                                                                     adaptiveProfileTable, database)
        != 0) {
        WriteTransaction::showStepFailure(this, tr("DB Issue"), tr("Cannot SaveDefaultProfile_Printer"), *database,
                                          -1);
        return;
    }
    setModified(false);
    updateAdaptiveSliceDialogTitle();
}

void AdaptiveSliceDialog::copyFrom(AdaptiveSliceDialog* other)
{
    // Copying a dialog onto itself would empty its range tables, as copyTable clears the target
    // before reading the source.
    if (other == nullptr || other == this)
        return;
    firstLayerProfileSet = other->firstLayerProfileSet;
    firstLayerPrinterPk = other->firstLayerPrinterPk;
    firstLayerPrinterConfPk = other->firstLayerPrinterConfPk;
    firstLayerQuickProfilePk = other->firstLayerQuickProfilePk;
    ui.firstLayerHeight->setText(other->ui.firstLayerHeight->text());
    ui.firstLayerProfile->setText(other->ui.firstLayerProfile->text());
    copyTable(ui.topRanges, other->ui.topRanges);
    copyTable(ui.bottomRanges, other->ui.bottomRanges);
    // The two arrays are paired by position, so a check box added to one needs its partner at the
    // same place in the other, and the count in the loop raised.
    const QCheckBox* const from[] = {other->ui.DebugTopFaces, other->ui.DebugBottomFaces, other->ui.DebugTopRanges,
                                     other->ui.DebugBottomRanges, other->ui.ShowRanges, other->ui.applyCfgAllMeshes};
    QCheckBox* const to[] = {ui.DebugTopFaces, ui.DebugBottomFaces, ui.DebugTopRanges,
                             ui.DebugBottomRanges, ui.ShowRanges, ui.applyCfgAllMeshes};
    for (size_t k = 0; k < 6; ++k)
        to[k]->setCheckState(from[k]->checkState());
}
