// Loading and saving whole detailed profiles: the profile row, its printer mode, every layer
// range of the configuration for all models as one slicer configuration, the default
// extruder, all under one checksum.
#include "dialogs/SliceDialog.h"

#include <array>
#include <map>
#include <sstream>
#include <string>

#include <QCryptographicHash>
#include <QInputDialog>
#include <QMessageBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/GCodePPDialog.h"
#include "app/GPXDialog.h"
#include "app/PreferencesDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "geometry/Log.h"
#include "geometry/PerfTimer.h"
#include "slicing/gcode/PrintMode.h"
#include "store/DAOCooling.h"
#include "store/DAODefaultExtruder.h"
#include "store/DAODefaultProfile.h"
#include "store/DAODetailedSlicer.h"
#include "store/DAOGCode.h"
#include "store/DAOInfill.h"
#include "store/DAOInset.h"
#include "store/DAOPolygon.h"
#include "store/DAOPrinterMode.h"
#include "store/DAOProfileDigest.h"
#include "store/DAOSlicerConf.h"
#include "store/DAOSupport.h"
#include "store/DAOTConf.h"
#include "store/forms/DAOBrimForms.h"
#include "store/forms/DAORaftForms.h"
#include "store/forms/DAOSkirtForms.h"
#include "store/forms/LoadedValueChecks.h"
#include "store/forms/WriteTransaction.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tables/TableFrame.h"
#include "ui_gCodeSimpleEditor.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/BedParametersDialog.h"

namespace {

using I = SliceMeshEntry::Infill;
using E = SliceMeshEntry::Extruder;
using T = SliceMeshEntry::Travel;

// Marks a missing key in unsigned form. Cast to qlonglong it becomes -1, the value the DAO key
// variables start from, so 18446744073709551615 here and -1 there mean the same "no key", and the
// casts between the two types keep that meaning.
constexpr qulonglong kNoKey = qulonglong(-1);

// The travel rows of one range in the order they are written, with the range list each
// stands for.
struct TravelFeature {
    // Serves two ends: it is the feature name written with the row on a save, and on a load the
    // text looked up in DAOTConf::featureKeys() to find the row's position. A name changed here
    // alone would no longer match profiles already stored.
    const char* name;
    T list;
};
// A save walks this table top to bottom and hands each write the running checksum, so the order of
// entries matters as well as their names. The list in an entry decides which of the range's travel
// settings the row is taken from and put back into.
const TravelFeature kTravelFeatures[18] = {
    {"Insets", SliceMeshEntry::InsetsT},
    {"Infills", SliceMeshEntry::InfillsT},
    {"Top", SliceMeshEntry::TopT},
    {"Bottom", SliceMeshEntry::BottomT},
    {"BedPillarsSupportsInsets", SliceMeshEntry::BedSupportsInsetsT},
    {"BedPillarsSupportsInfills", SliceMeshEntry::BedSupportsInfillsT},
    {"ObjPillarsSupportsInsets", SliceMeshEntry::ObjSupportsInsetsT},
    {"ObjPillarsSupportsInfills", SliceMeshEntry::ObjSupportsInfillsT},
    {"BedTopSupportsInfills", SliceMeshEntry::BedTopSupportsInfillsT},
    {"ObjTopSupportsInfills", SliceMeshEntry::ObjTopSupportsInfillsT},
    {"ObjBottomSupportsInfills", SliceMeshEntry::ObjBottomSupportsInfillsT},
    {"BedBottomSupportsInfills", SliceMeshEntry::BedBottomSupportsInfillsT},
    {"SkirtInsets", SliceMeshEntry::SkirtInsetsT},
    {"BrimInsets", SliceMeshEntry::BrimInsetsT},
    {"RaftInsets", SliceMeshEntry::RaftInsetsT},
    {"RaftInfills", SliceMeshEntry::RaftInfillsT},
    {"RaftThinInfills", SliceMeshEntry::RaftThinInfillsT},
    {"RaftThickInfills", SliceMeshEntry::RaftThickInfillsT},
};

// The support section's six infill models of range k, in its order.
std::array<DAOInfillModel*, 6> supportModels(SliceMeshEntry& set, size_t k) {
    // The order is a contract between SaveSupportConfDetailedSlice and LoadProfile_Support, which
    // get bare pointers and no names: swapping two entries for one of them would exchange settings
    // without an error. The pointers lead into the set's own lists, so take them again after the
    // lists were resized.
    return {
        &set.infillModels[I::SupportBedTopI][k],     &set.infillModels[I::SupportBedPillarsI][k],
        &set.infillModels[I::SupportObjTopI][k],     &set.infillModels[I::SupportObjBottomI][k],
        &set.infillModels[I::SupportObjPillarsI][k], &set.infillModels[I::SupportBedBottomI][k]};
}

// Range k holds every object a save or load of it reaches.
bool rangeReady(const SliceMeshEntry& set, int range) {
    // Refused before the conversion, as a negative int turned into size_t would be a huge index.
    if (range < 0) return false;
    const size_t k = size_t(range);
    bool sized = true;
    // The cast is needed to call forEachList on a const set; the lambda takes each list as const
    // and reads its size and nothing more. One list too short for index k is enough to turn sized
    // false for good.
    const_cast<SliceMeshEntry&>(set).forEachList(
        [&](const auto& list) { sized = sized && k < list.size(); });
    // sized has to stay first: the && chain stops there, so no list is indexed with a k beyond its
    // end. The save steps index these lists and dereference these pointers without a further test,
    // which makes this the place to add any new per-range object they use.
    return sized && set.rangeForms[k] != nullptr && set.skirtDialogs[k] != nullptr &&
           set.brimDialogs[k] != nullptr && set.raftDialogs[k] != nullptr &&
           set.gpxDialogs[k] != nullptr && set.gcodePPDialogs[k] != nullptr &&
           set.startGCodeEditors[k] != nullptr && set.endGCodeEditors[k] != nullptr &&
           set.startLayerGCodeEditors[k] != nullptr && set.endLayerGCodeEditors[k] != nullptr;
}

QString cellText(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text() : QString();
}

// The hash comes in as const, so logging an intermediate digest does not disturb the running one.
// Labels such as " SHA1 Polygon = " are used by both the save and the load, so two logs can be
// compared to find the first section where the digests part.
void logHash(const char* operation, const char* label, const QCryptographicHash& hash) {
    DAOProfileDigest::logLine(operation, label, hash);
}

// Sums of the load's step timers over the ranges, one CSV line each at the end.
struct StepSeconds {
    const char* name;
    // Adds up over the ranges: three ranges of 0.2 s each end as 0.6. The step table in
    // LoadProfile_MapDetailedSlice gives names alone and relies on this zero as the start.
    double seconds = 0.0;
};

}  // namespace

// ---- saving ---------------------------------------------------------------------------

DAODetailedProfileData SliceDialog::profileRecordFromForm(const QString& name, const QString& description) const
{
    DAODetailedProfileData profile;
    profile.Name = name;
    profile.Description = description;
    // Editors 2 and 3 hold the text put before and after the whole job's G-code. Without an editor
    // the field keeps the record's default instead of failing the save.
    if (form.gcodeEditors[2].textEditGCode != nullptr)
        profile.gcodePrefix = form.gcodeEditors[2].textEditGCode->toPlainText();
    if (form.gcodeEditors[3].textEditGCode != nullptr)
        profile.gcodeSuffix = form.gcodeEditors[3].textEditGCode->toPlainText();
    profile.homeOffsetX = form.ui.OriginX->text().toDouble();
    profile.homeOffsetY = form.ui.OriginY->text().toDouble();
    profile.homeOffsetZ = form.ui.OriginZ->text().toDouble();
    return profile;
}

// Asks its questions before the transaction opens, so leaving one of them has nothing to undo.
// After that each failing step goes through the fail lambda and returns, and the dialog's own
// record of the current profile is brought in line with the new row before the commit.
void SliceDialog::SliceSaveProfile() {
    if (form.window == nullptr || database == nullptr) return;
    // the last edits of the form and the rows as shown are what is saved
    if (!storeShownRanges()) return;
    // a profile belongs to a bundle: stored without one it would be listed under none
    const qulonglong printerConfKey =
        printerConfTable != nullptr && TableFrame::firstSelectedRow(printerConfTable) >= 0
            ? qulonglong(printerConfTable->getCurrentPk())
            : kNoKey;
    if (printerConfKey == kNoKey) {
        SLOG_WARNING(Store) << "SliceSaveProfile" << " : no bundle selected, nothing saved";
        QMessageBox::critical(form.window, tr("Save Profile"),
                              tr("Please select a printer configuration to save the profile in."),
                              QMessageBox::Ok);
        return;
    }
    QString name;
    QString description;
    bool overwrite = false;
    qulonglong oldKey = kNoKey;
    if (detailedProfileTable != nullptr &&
        TableFrame::firstSelectedRow(detailedProfileTable) >= 0) {
        QMessageBox question(QMessageBox::Question, tr("Save Profile"),
                             tr("Do you want to overwrite the selected profile ?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, form.window);
        question.setDefaultButton(QMessageBox::Yes);
        const int answer = question.exec();
        // Cancel, or closing the box, ends the save. No goes on with overwrite still false and an
        // empty name, which leads to the name prompt below and a new profile.
        if (answer != QMessageBox::Yes && answer != QMessageBox::No) return;
        if (answer == QMessageBox::Yes) {
            overwrite = true;
            name = detailedProfileTable->getCurrentName();
            description = detailedProfileTable->getCurrentDescription();
            // Kept now because the row is deleted before its successor is written, and
            // RepointProfile later needs both the old and the new key.
            oldKey = detailedProfileTable->getCurrentPk();
        }
    }
    // Reached with an empty name when nothing was selected, when the answer was No, or when the
    // selected profile itself has no name. The check for a taken name sits inside this branch
    // because an overwrite reuses the name of the row it is about to delete, which would otherwise
    // count as taken.
    if (name.isEmpty()) {
        bool ok = false;
        name = QInputDialog::getText(form.window, tr("Please set the name of the Profile"),
                                     tr("Name"), QLineEdit::Normal, QString(), &ok);
        if (!ok || name.isEmpty()) return;
        if (TableFrame::refuseTakenName(
                form.window, *database, tr("Save Profile"), QStringLiteral("detailedslicerprofile"),
                QStringLiteral("FK_printerconf"), qlonglong(printerConfKey), name))
            return;
    }

    // one transaction from the deletion of an overwritten profile to the defaults: a save
    // that fails leaves the old profile and everything pointing at it as they were
    WriteTransaction write(*database, form.window, tr("Save Profile"),
                           tr("Cannot save the profile"));
    if (!write.started()) return;
    // The rollback comes first so that the refreshed table shows the rows as they are after it,
    // including a profile deleted for an overwrite. A null step means that the user has already
    // been told the cause, so neither the log line nor a second box follows.
    const auto fail = [this, &write](const char* step) {
        write.rollback();
        if (detailedProfileTable != nullptr) detailedProfileTable->updateModel();
        if (step == nullptr) return;
        SLOG_ERROR(Store) << "SliceSaveProfile" << " : " << step << " failed, nothing kept";
        write.showFailure();  // the cause of the refused statement
    };
    // The table needs no null test: overwrite becomes true only inside the branch that found a
    // table with a selected row.
    if (overwrite) detailedProfileTable->DeleteEntry(true, true);

    // One digest runs through the whole save. LoadProfile feeds the same sections in the same
    // order: profile record, printer mode, the ranges one by one, default extruder. A section
    // added, dropped or moved on one side alone makes a load compute another checksum than the
    // stored one and ask the user about it.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.reset();
    DAODetailedProfileData profile = profileRecordFromForm(name, description);
    qulonglong newKey = kNoKey;
    if (SaveProfile_Insert(*database, profile, printerConfKey, newKey, hash) != 0) {
        fail("SaveProfile_Insert");
        return;
    }
    // Must follow the insertion, since the new key exists only from then on. It is skipped for a
    // new profile, which has no old key to move references from.
    if (overwrite && oldKey != kNoKey &&
        DAODetailedSlicer::RepointProfile(database, qlonglong(oldKey), qlonglong(newKey)) != 0) {
        fail("RepointProfile");
        return;
    }
    // The default profile step below is given the tables and not a key, so the new row has to be
    // listed and selected before it runs.
    if (detailedProfileTable != nullptr) {
        detailedProfileTable->updateModel();
        detailedProfileTable->selectRecord(qlonglong(newKey));
    }
    if (printerTable != nullptr && printerConfTable != nullptr && detailedProfileTable != nullptr &&
        DAODefaultProfile::SaveDefaultProfile_Printer(printerTable, printerConfTable,
                                                      detailedProfileTable, database) != 0) {
        fail("SaveDefaultProfile_Printer");
        return;
    }
    // The state from here on describes the new row although the commit is still to come. If the
    // commit fails, the branch below takes back what matters: the key is declared invalid and the
    // form counts as modified again.
    setModified(false);
    currentPk = newKey;
    currentPkValid = true;
    currentProfileName = name;
    loadedProfileSha1 = DAOProfileDigest::hexText(hash);
    form.rangeProfileLoaded = true;
    form.rangeProfilePk = newKey;
    // The ranges share one profile, so they get the same key. The loop runs to the size of
    // profileLoaded and indexes profilePk with it, which needs both lists to be equally long.
    for (size_t r = 0; r < globalEntry.profileLoaded.size(); ++r) {
        globalEntry.profileLoaded[r] = true;
        globalEntry.profilePk[r] = newKey;
    }
    if (!write.commit()) {
        // the commit's box named the cause
        fail(nullptr);
        currentPkValid = false;
        setModified(true);
        return;
    }
    if (viewer != nullptr && viewer->statusBar != nullptr)
        viewer->statusBar->showMessage(tr("Profile saved"));
    updateWindowTitle();
}

// Writes the profile row first, because its key is needed by the links to the printer mode and the
// ranges, and the digest last, once the other parts have gone into it. It opens no transaction
// itself: the caller has to, or a failure halfway leaves the rows written so far. The return is 0
// on success, and profileKey is set only then.
int SliceDialog::SaveProfile_Insert(QSqlDatabase& db, DAODetailedProfileData& profile,
                                    qulonglong printerConfKey, qulonglong& profileKey,
                                    QCryptographicHash& hash) {
    if (form.window == nullptr) return -1;
    // Tells the user which step failed and hands back a value that becomes the method's own
    // result, so an error can be reported and returned in one statement.
    const auto failed = [this, &db](const char* step, int code) {
        return WriteTransaction::showStepFailure(form.window, tr("DB Issue"), tr(step), db, code);
    };
    const qlonglong printerConf = qlonglong(printerConfKey);
    qlonglong key = -1;
    int r = DAODetailedSlicer::SaveProfile_DetailedSlice(&db, profile, printerConf, key);
    if (r != 0) return failed("SaveProfile_DetailedSlice", r);
    // The insertion takes no hash, so the record is added to it here. LoadProfile does the same
    // right after reading the row, which makes this the first section of the digest on both sides.
    DAODetailedSlicer::Sha1_DetailedSlice(profile, &hash);

    // The printer mode is a row of its own under the bundle, tied to the profile by a second row.
    // Both keys must exist before the link can be written.
    const DAOPrinterModeConfData mode = DAOPrinterMode::readForm(&form.ui);
    qlonglong modeKey = -1;
    if ((r = DAOPrinterMode::SaveProfile_PrinterModeConf(db, printerConf, mode, modeKey, &hash)) !=
        0)
        return failed("SaveProfile_PrinterModeConf", r);
    qlonglong linkKey = -1;
    if ((r = DAOPrinterMode::SaveProfile_DetailedSlicerPrinterModeConf(db, key, modeKey,
                                                                       linkKey)) != 0)
        return failed("SaveProfile_DetailedSlicerPrinterModeConf", r);

    QTableWidget* table = form.ui.layerWidget;
    // The table decides how many ranges are saved, and row r stands for index r in the lists of
    // globalEntry: three rows write ranges 0, 1 and 2. Column 0 is the layer height and column 4
    // the range's name. A row without a ready range makes the whole save fail.
    for (int row = 0; row < table->rowCount(); ++row) {
        const double layerHeight = cellText(table, row, 0).toDouble();
        const QString rangeName = cellText(table, row, 4);
        qulonglong slicerKey = kNoKey;
        if ((r = SaveProfile_InsertRange(row, db, rangeName, layerHeight, printerConfKey, slicerKey,
                                         hash)) != 0)
            return failed("SaveProfile_InsertRange", r);
        // This link is how a load finds the range again. The load's log text gives ascending
        // FK_slicer as the reading order, so writing the rows from top to bottom brings the ranges
        // back in that order as long as new keys grow.
        QSqlQuery link(db);
        link.prepare(QStringLiteral(
            "INSERT INTO mapdetailedslicertoslicer(FK_detailedslicerprofile, FK_slicer) "
            "VALUES (:FK_detailedslicerprofile, :FK_slicer)"));
        link.bindValue(QStringLiteral(":FK_detailedslicerprofile"), key);
        link.bindValue(QStringLiteral(":FK_slicer"), qlonglong(slicerKey));
        if (!link.exec()) return failed("Error: mapdetailedslicertoslicer", -1);
    }
    // The default extruder is written with the form and layer editors of range 0. Index 0 can be
    // used here because a table with at least one row has already passed rangeReady for it in
    // SaveProfile_InsertRange.
    if (table->rowCount() > 0) {
        const SliceMeshEntry& set = globalEntry;
        if ((r = DAODefaultExtruder::SaveProfile_DefaultExtruder(
                 set.rangeForms[0], set.startLayerGCodeEditors[0], set.endLayerGCodeEditors[0], db,
                 printerConf, -1, key, form.defaultExtruderDialog, &hash)) != 0)
            return failed("SaveProfile_DefaultExtruder", r);
        logHash("SaveProfile_Insert", " SHA1 Dft Extruder = ", hash);
    }
    // The profile row was inserted without its final digest, which is complete only now. A section
    // hashed after this line would be missing from the stored checksum.
    if ((r = DAODetailedSlicer::UpdateProfile_DetailedSlice(&db, key, &hash)) != 0)
        return failed("UpdateProfile_DetailedSlice", r);
    profileKey = qulonglong(key);
    return 0;
}

// Writes the parts of one range first and the slicer configuration that refers to them last,
// because that row needs their keys. Some parts depend on each other too: the time evaluation row
// comes before the infill templates and the G-code, which both take its key.
int SliceDialog::SaveProfile_InsertRange(int range, QSqlDatabase& db, const QString& name,
                                         double layerHeight, qulonglong printerConfKey,
                                         qulonglong& slicerKey, QCryptographicHash& hash) {
    if (form.window == nullptr) return -1;
    const auto failed = [this, &db](const char* step, int code) {
        return WriteTransaction::showStepFailure(form.window, tr("DB Issue"), tr(step), db, code);
    };
    SliceMeshEntry& set = globalEntry;
    // Has to stand before the first use of k: the code below indexes the set and follows its
    // dialog pointers without testing them.
    if (!rangeReady(set, range)) {
        // a row without its range: nothing of it can be written
        SLOG_ERROR(Store) << "SaveProfile_InsertRange"
                          << " : no range " << range;
        return -1;
    }
    const size_t k = size_t(range);
    Ui_slice* rangeForm = set.rangeForms[k];
    const qlonglong printerConf = qlonglong(printerConfKey);
    const auto log = [&hash](const char* label) {
        logHash("SaveProfile_InsertRange", label, hash);
    };

    // Sets the name in the dialog's own model, not in a copy, so it stays there after the save.
    set.polygonConfs[k].Name = QStringLiteral("DetailedSlicer");
    qlonglong polygonKey = -1;
    int r = DAOPolygon::SaveProfile_InsertPolygon(&db, printerConf, set.polygonConfs[k], polygonKey,
                                                  &hash);
    if (r != 0) return failed("SaveProfile_InsertPolygon", r);
    log(" SHA1 Polygon = ");

    qlonglong insetKey = -1;
    if ((r = DAOInset::SaveProfile_InsertInset(&db, printerConf, set.insetConfs[k], insetKey,
                                               &hash)) != 0)
        return failed("SaveProfile_InsertInset", r);
    log(" SHA1 Inset = ");

    qlonglong timeEvalKey = -1;
    // No hash is passed, so the time evaluation takes no part in the checksum through this call.
    if ((r = DAOGCode::SaveProfile_TimeEvalDetailedSlice(db, rangeForm, timeEvalKey)) != 0)
        return failed("SaveProfile_TimeEval", r);

    DAOInfillModel& infill = set.infillModels[I::InfillI][k];
    DAOInfillModel& top = set.infillModels[I::TopI][k];
    DAOInfillModel& bottom = set.infillModels[I::BottomI][k];
    // Decides the shape of the infill rows. Merged, there are two bases, infill and top, the top
    // one standing for both surfaces while bottomKey stays -1. Otherwise there are three. In both
    // cases skinKey names the row that joins them, and it is the one infill key the slicer
    // configuration stores.
    const bool merged = rangeForm->MergeTopAndBottomSurfaces->isChecked();
    infill.base.Name = QStringLiteral("DetailedSlicer_Infill");
    qlonglong infillKey = -1, topKey = -1, bottomKey = -1, skinKey = -1;
    if ((r = DAOInfill::SaveProfile_InsertInfillBase(&db, printerConf, infill, infillKey, &hash)) !=
        0)
        return failed("SaveProfile_InsertInfillBase", r);
    if (merged) {
        top.base.Name = QStringLiteral("DetailedSlicer_TopBottom");
        // The || order matters: the second call uses the topKey that the first one fills in, and
        // it is not made when the first one failed.
        if ((r = DAOInfill::SaveProfile_InsertInfillBase(&db, printerConf, top, topKey, &hash)) !=
                0 ||
            (r = DAOInfill::SaveProfile_InfillDetailedSliceTopBottom(
                 &db, printerConf, infillKey, topKey, rangeForm, skinKey, &hash)) != 0)
            return failed("SaveProfile_InsertInfillBase", r);
    } else {
        top.base.Name = QStringLiteral("DetailedSlicer_Top");
        bottom.base.Name = QStringLiteral("DetailedSlicer_Bottom");
        if ((r = DAOInfill::SaveProfile_InsertInfillBase(&db, printerConf, top, topKey, &hash)) !=
                0 ||
            (r = DAOInfill::SaveProfile_InsertInfillBase(&db, printerConf, bottom, bottomKey,
                                                         &hash)) != 0)
            return failed("SaveProfile_InsertInfillBase", r);
        if ((r = DAOInfill::SaveProfile_InfillDetailedSliceTopAndBottom(
                 &db, printerConf, infillKey, topKey, bottomKey, rangeForm, skinKey, &hash)) != 0)
            return failed("SaveProfile_Infill", r);
    }
    log(" SHA1 Infill = ");

    // A partly checked box counts as on: anything but Qt::Unchecked gives 1.
    const int firmwareRetraction =
        rangeForm->UseFirmwareRetraction->checkState() != Qt::Unchecked ? 1 : 0;
    const auto templates = [&](qlonglong base, const AdvancedInfillModel& model) {
        return DAOInfill::SaveProfile_InsertAdvancedInfillDetailedSlice(
            &db, printerConf, base, model, layerHeight, firmwareRetraction, timeEvalKey, &hash);
    };
    // r is still 0 here, since an earlier failure would have returned. The three steps each run
    // only while it stays 0, so the first failure skips the rest and the single test after them
    // reports it. The key handed over decides which infill base the templates belong to.
    if (rangeForm->UseAdvancedInfill->isChecked())
        r = templates(infillKey, set.advancedInfillModels[k]);
    if (r == 0 && rangeForm->UseAdvancedTopInfill->isChecked())
        r = templates(topKey, set.advancedTopInfillModels[k]);
    // merged surfaces have no bottom base, and a load reads no bottom templates then
    if (r == 0 && !merged && rangeForm->UseAdvancedBottomInfill->isChecked())
        r = templates(bottomKey, set.advancedBottomInfillModels[k]);
    if (r != 0) return failed("SaveProfile_InsertAdvancedInfill", r);
    log(" SHA1 Adv Infill = ");

    qulonglong travelKey = kNoKey;
    if ((r = SaveProfile_TravelComputation(range, db, printerConfKey, travelKey, hash)) != 0)
        return failed("SaveProfile_TravelComputation", r);
    log(" SHA1 TravelComputation = ");

    // The position in this list is the inset's number: a load numbers the insets again from 0 in
    // the order it gets them back.
    QList<ExtruderModel> insets;
    for (const ExtruderModel& m : set.insetsExtruders[k]) insets.append(m);
    const auto x = [&](E e) -> const ExtruderModel& { return set.extruders[e][k]; };
    qlonglong gcodeKey = -1;
    // The extruder arguments all have the same type, so the compiler accepts them in a wrong
    // order. The order also differs from the load's: here brim, skirt and raft come before the
    // supports, while LoadProfile_GCodeDetailedSlice takes the bed and object supports right after
    // the bottom. Check each call against its own declaration when adding one.
    if ((r = DAOGCode::SaveProfile_GCodeDetailedSlice(
             rangeForm, set.slicerConfs[k], set.startLayerGCodeEditors[k],
             set.endLayerGCodeEditors[k], &set.skirtDialogs[k]->ui, &set.brimDialogs[k]->ui, insets,
             x(E::InfillE), x(E::TopE), x(E::BottomE), x(E::BrimE), x(E::SkirtE),
             x(E::RaftPerimeterE), x(E::RaftThinE), x(E::RaftThickE), x(E::SupportBedE),
             x(E::SupportObjE), x(E::SupportBedTopE), x(E::SupportObjTopE), x(E::SupportObjBottomE),
             x(E::SupportBedBottomE), set.gpxDialogs[k], set.gcodePPDialogs[k], db, printerConf,
             timeEvalKey, gcodeKey, &hash)) != 0)
        return failed("SaveProfile_GCode", r);
    log(" SHA1 GCode = ");

    qlonglong coolingKey = -1;
    if ((r = DAOCooling::SaveProfile_InsertCooling(&db, printerConf, nullptr, rangeForm, coolingKey,
                                                   &hash)) != 0)
        return failed("SaveProfile_InsertCooling", r);
    log(" SHA1 Cooling = ");

    qulonglong skirtKey = kNoKey, brimKey = kNoKey, raftKey = kNoKey, supportKey = kNoKey;
    if ((r = SaveProfile_InsertOptional(range, db, printerConfKey, skirtKey, brimKey, raftKey,
                                        supportKey, hash)) != 0)
        return failed("SaveProfile_InsertOptional", r);

    // A copy, so the row's name and the emptied description do not reach the configuration kept in
    // the dialog.
    DAOSlicerConfData record = set.slicerConfs[k];
    record.Name = name;
    record.Description = QString();
    // The writer takes the optional keys by address, so they need signed variables of their own
    // that live until the call is over.
    const qlonglong skirt = qlonglong(skirtKey), brim = qlonglong(brimKey),
                    raft = qlonglong(raftKey), support = qlonglong(supportKey);
    qlonglong key = -1;
    // A null pointer says that the range has no skirt, brim or raft; passing the address
    // regardless would store -1 as a key. Support has no such case, because
    // SaveProfile_InsertOptional fails unless the support writer succeeded, so its address is
    // passed without a test.
    if ((r = DAOSlicerConf::SaveProfile_SlicerConf(
             db, printerConf, record, polygonKey, insetKey, skinKey, qlonglong(travelKey), gcodeKey,
             coolingKey, skirtKey != kNoKey ? &skirt : nullptr, brimKey != kNoKey ? &brim : nullptr,
             raftKey != kNoKey ? &raft : nullptr, &support, key, &hash)) != 0)
        return failed("SaveProfile_SlicerConf", r);
    log(" SHA1 SlicerConf = ");
    slicerKey = qulonglong(key);
    return 0;
}

// Writes one head row, then the 18 feature rows of kTravelFeatures and the print order, which are
// tied to it by its key. The key goes back to the caller only after the last of them succeeded.
int SliceDialog::SaveProfile_TravelComputation(int range, QSqlDatabase& db,
                                               qulonglong printerConfKey, qulonglong& travelKey,
                                               QCryptographicHash& hash) {
    if (form.window == nullptr || !rangeReady(globalEntry, range)) return -1;
    const auto failed = [this, &db](const char* step, int code) {
        return WriteTransaction::showStepFailure(form.window, tr("DB Issue"), tr(step), db, code);
    };
    SliceMeshEntry& set = globalEntry;
    const size_t k = size_t(range);
    qlonglong key = -1;
    int r = DAOTConf::SaveProfile_TravelComputation(
        &db, qlonglong(printerConfKey), QStringLiteral("DetailedSlice"), QString(), 0, &key, &hash);
    if (r != 0) return failed("SaveProfile_TravelComputation", r);
    for (const TravelFeature& f : kTravelFeatures) {
        if ((r = DAOTConf::SaveProfile_TConf(&db, QString::fromLatin1(f.name),
                                             QStringLiteral("DetailedSlice"), set.tConfs[f.list][k],
                                             key, &hash)) != 0)
            return failed("SaveProfile_TConf", r);
    }
    // a range never stored from the form has no print order yet: it gets the one a store
    // would give it, so that the profile loads back
    QTreeWidget* tree = set.rangeForms[k]->SchedulingTravel;
    // Fills the range's own tree, so the default order is also what the form shows afterwards.
    if (tree->topLevelItemCount() == 0) buildDefaultSchedulingTree(tree);
    if ((r = DAOTConf::SaveProfile_TOrder(&db, key, tree, &hash)) != 0)
        return failed("SaveProfile_TOrder", r);
    travelKey = qulonglong(key);
    return 0;
}

int SliceDialog::SaveProfile_InsertOptional(int range, QSqlDatabase& db, qulonglong printerConfKey,
                                            qulonglong& skirtKey, qulonglong& brimKey,
                                            qulonglong& raftKey, qulonglong& supportKey,
                                            QCryptographicHash& hash) {
    if (form.window == nullptr || !rangeReady(globalEntry, range)) return -1;
    const auto failed = [this, &db](const char* step, int code) {
        return WriteTransaction::showStepFailure(form.window, tr("DB Issue"), tr(step), db, code);
    };
    const auto log = [&hash](const char* label) {
        logHash("SaveProfile_InsertOptional", label, hash);
    };
    SliceMeshEntry& set = globalEntry;
    const size_t k = size_t(range);
    Ui_slice* rangeForm = set.rangeForms[k];
    const qlonglong printerConf = qlonglong(printerConfKey);
    // a writer hands a new key back only when it wrote a row
    const auto take = [](qlonglong*& written, qulonglong& key) {
        // The writer's key is a heap object that this side owns. It is read, freed and set back to
        // null, because the next writer gets the same pointer: without the reset, a brim that
        // wrote no row would appear to have the skirt's key, already freed.
        key = written != nullptr ? qulonglong(*written) : kNoKey;
        delete written;
        written = nullptr;
    };
    qlonglong* written = nullptr;
    int r = DAOSkirt::SaveProfile_InsertSkirt(
        &db, printerConf, set.skirtDialogs[k]->ui.ExtrusionWidth->text().toDouble(),
        rangeForm->Skirt, &set.skirtDialogs[k]->ui, &written, &hash);
    // Comes before the test of r, so the key object is freed on a failed write as well. The brim
    // and the raft below follow the same order.
    take(written, skirtKey);
    if (r != 0) return failed("SaveProfile_InsertSkirt", r);
    log(" SHA1 Skirt = ");
    r = DAOBrim::SaveProfile_InsertBrim(&db, printerConf,
                                        set.brimDialogs[k]->ui.ExtrusionWidth->text().toDouble(),
                                        rangeForm->Brim, &set.brimDialogs[k]->ui, &written, &hash);
    take(written, brimKey);
    if (r != 0) return failed("SaveProfile_InsertBrim", r);
    log(" SHA1 Brim = ");
    r = DAORaft::SaveProfile_InsertRaft(&db, printerConf, rangeForm->Raft, &set.raftDialogs[k]->ui,
                                        set.infillModels[I::RaftThinI][k],
                                        set.infillModels[I::RaftThickI][k], &written, &hash);
    take(written, raftKey);
    if (r != 0) return failed("SaveProfile_InsertRaft", r);
    log(" SHA1 Raft = ");
    // Support is written through a plain key and not an optional one, so supportKey receives a
    // value whenever this method succeeds.
    const std::array<DAOInfillModel*, 6> supports = supportModels(set, k);
    qlonglong support = -1;
    r = DAOSupport::SaveSupportConfDetailedSlice(&db, printerConf, rangeForm, supports.data(),
                                                 support, &hash);
    if (r != 0) return failed("SaveProfile_Support", r);
    supportKey = qulonglong(support);
    log(" SHA1 Support = ");
    return 0;
}

// ---- loading --------------------------------------------------------------------------

void SliceDialog::SliceLoadProfile(bool forceLoading) {
    if (form.window == nullptr) return;
    // A forced load skips this question, the request to choose a profile and the closing "ready to
    // slice" box. Failures and values that cannot be sliced are still shown, since the user has to
    // know of them either way.
    if (!forceLoading) {
        QMessageBox question(QMessageBox::Question, tr("Load Profile"),
                             tr("Are you sure to load the selected profile, it will overwrite the "
                                "current profile ?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, form.window);
        question.setDefaultButton(QMessageBox::Yes);
        const int answer = question.exec();
        if (answer == QMessageBox::No) {
            // No keeps the current profile but still stores the ranges; Cancel leaves without
            // doing even that.
            storeAllLayerRanges();
            return;
        }
        if (answer != QMessageBox::Yes) return;
    }
    // A missing table gives kNoKey and leaves through the branch below, which is why the table can
    // be used without a test when its name is read for the load.
    const qulonglong key =
        detailedProfileTable != nullptr ? qulonglong(detailedProfileTable->getCurrentPk()) : kNoKey;
    if (key == kNoKey) {
        // nothing to load: the first opening on a printer without a profile says nothing,
        // a Load asks for a choice once; the ranges stay as they are
        SLOG_WARNING(Store) << "SliceLoadProfile" << " : no profile selected, nothing loaded";
        if (!forceLoading)
            QMessageBox::warning(form.window, tr("Load Profile"), tr("Please select a profile to load"),
                                 QMessageBox::Ok);
        return;
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.reset();
    // Withdrawn before the load starts. A load that stops halfway may already have replaced the
    // ranges, so the old key no longer describes what the form holds; loadStoredProfile makes it
    // valid again after success.
    currentPkValid = false;
    const int r = database != nullptr
                      ? loadStoredProfile(*database, key, detailedProfileTable->getCurrentName(), hash)
                      : -1;
    if (r != 0) {
        QMessageBox::critical(form.window, tr("DB Issue"), tr("Error, cannot load profile"),
                              QMessageBox::Ok);
        storeAllLayerRanges();
        return;
    }
    // a stored value no slice can use is said now, with its range and page, not first at Slice
    QStringList faults;
    const SliceMeshEntry& set = globalEntry;
    for (size_t k = 0; k < set.rangeForms.size(); ++k) {
        if (set.rangeForms[k] == nullptr) continue;
        const QTableWidgetItem* name = form.ui.layerWidget->item(int(k), 4);
        // Names the range as the user sees it, counted from 1: k = 1 with the name Base gives
        // "Range 2 (Base)", and without a name just "Range 2". Each fault line then follows after
        // a comma.
        const QString range = tr("Range %1").arg(int(k) + 1) +
                              (name != nullptr && !name->text().isEmpty()
                                   ? QStringLiteral(" (") + name->text() + QStringLiteral(")")
                                   : QString());
        // Both checks collect into one list before it is described, so a range's faults come out
        // together. The limits are asked for per range, as they are worked out from that range's
        // own form.
        std::vector<LoadedValueChecks::Fault> found = LoadedValueChecks::nonFiniteFields(set.rangeForms[k]->tabWidget);
        // and the values the job's check would refuse at Slice
        for (const LoadedValueChecks::Fault& f :
             LoadedValueChecks::outOfRangeFields(set.rangeForms[k]->tabWidget, rangeFieldLimits(*set.rangeForms[k])))
            found.push_back(f);
        for (const QString& line : LoadedValueChecks::describe(found))
            faults << range + QStringLiteral(", ") + line;
        faults << rangeRowProblems(int(k), range + QStringLiteral(", "));
    }
    if (!faults.isEmpty())
        QMessageBox::warning(form.window, tr("Load Profile"),
                             tr("The profile holds values that cannot be sliced:") +
                                 QStringLiteral("\n") + faults.join(QStringLiteral("\n")) +
                                 QStringLiteral("\n") + tr("Please correct them before slicing."),
                             QMessageBox::Ok);
    else if (!forceLoading)
        QMessageBox::information(form.window, tr("Load Profile"),
                                 tr("Profile loaded, ready to slice"), QMessageBox::Ok);
    if (viewer != nullptr && viewer->statusBar != nullptr)
        viewer->statusBar->showMessage(tr("Slice profile loaded"));
    updateWindowTitle();
    setModified(false);
}

// Loads a profile and then makes the dialog's records agree with it. The key, name and digest are
// set only after LoadProfile returned 0, so a failed load leaves currentPkValid false.
int SliceDialog::loadStoredProfile(QSqlDatabase& db, qulonglong profileKey, const QString& name,
                                   QCryptographicHash& hash) {
    currentPkValid = false;
    const int r = LoadProfile(db, profileKey, hash);
    if (r != 0) return r;
    currentPk = profileKey;
    currentPkValid = true;
    currentProfileName = name;
    // The digest computed from the rows just read, not the one stored with the profile. The two
    // differ when the user declined to update a changed checksum.
    loadedProfileSha1 = DAOProfileDigest::hexText(hash);
    form.rangeProfileLoaded = true;
    form.rangeProfilePk = profileKey;
    for (size_t i = 0; i < globalEntry.profileLoaded.size(); ++i) {
        globalEntry.profileLoaded[i] = true;
        globalEntry.profilePk[i] = profileKey;
        globalEntry.modified[i] = false;
    }
    storeAllLayerRanges();
    updateWindowTitle();
    // Follows storeAllLayerRanges, so a modified mark set while the ranges are stored does not
    // outlast the load.
    setModified(false);
    return 0;
}

// Reads in the order in which SaveProfile_Insert hashed, because the digest is built along the
// way. It stops at the first failing step and does not restore what was already put into the form,
// so the caller must treat a nonzero result as a form in an unknown state.
int SliceDialog::LoadProfile(QSqlDatabase& db, qulonglong profileKey, QCryptographicHash& hash) {
    if (form.window == nullptr) return -1;
    const auto failed = [this, &db](const char* step, int code) {
        return WriteTransaction::showStepFailure(form.window, tr("DB Issue"), tr(step), db, code);
    };
    const qlonglong key = qlonglong(profileKey);
    DAODetailedProfileData profile;
    int r = DAODetailedSlicer::LoadProfile_DetailedSlice(&db, key, profile);
    if (r != 0) return failed("LoadProfile_DetailedSlice", r);
    DAODetailedSlicer::Sha1_DetailedSlice(profile, &hash);

    qlonglong modeKey = -1;
    if ((r = DAOPrinterMode::LoadProfile_DetailedSlicerPrinterModeConf(db, key, modeKey)) != 0)
        return failed("LoadProfile_DetailedSlicerPrinterModeConf", r);
    DAOPrinterModeConfData mode;
    bool found = false;
    // Two failures meet here: the query went wrong, or it ran and found no row. The second leaves
    // r at 0, so -1 is put in its place; otherwise the load would return success.
    if ((r = DAOPrinterMode::LoadProfile_PrinterModeConf(db, modeKey, mode, found)) != 0 || !found)
        return failed("LoadProfile_PrinterModeConf", r != 0 ? r : -1);
    // Hashes the record as read, before the mode number is judged, so an unknown mode does not
    // alter the checksum.
    DAOPrinterMode::Sha1_PrinterModeConf(mode, &hash);
    PrintMode known = PrintModeContinuousSlices;
    // known receives the converted mode but is not used further; what counts is whether the number
    // stands for a mode at all.
    if (printModeFromNumber(mode.mode, known)) {
        DAOPrinterMode::writeForm(mode, &form.ui);
    } else {
        // the buttons stay as they are
        SLOG_WARNING(Store) << "LoadProfile"
                            << "Unknown kind of printmode";
        // The clearances do not depend on the mode, so they are shown even when it is unknown. The
        // format keeps six significant digits: 123.4567 appears as 123.457.
        form.ui.sequentialPrintingHeightClearance->setText(
            QString::number(mode.clearanceHeight, 'g', 6));
        form.ui.sequentialPrintingClearance->setText(QString::number(mode.clearance, 'g', 6));
    }

    // Has to run before the home offsets and the G-code texts are filled in below, as it deletes
    // the old range forms and creates those that receive them.
    if ((r = LoadProfile_MapDetailedSlice(db, profileKey, hash)) != 0)
        return failed("LoadProfile_MapDetailedSlice", r);
    if ((r = DAODefaultExtruder::LoadProfile_DefaultExtruder(db, key, form.defaultExtruderDialog,
                                                             &hash)) != 0)
        return failed("LoadProfile_DefaultExtruder", r);
    if (form.defaultExtruderDialog != nullptr) form.defaultExtruderDialog->setGUIFromModel();
    SliceMeshEntry& set = globalEntry;
    for (size_t k = 0; k < set.rangeForms.size(); ++k) {
        if (set.rangeForms[k] == nullptr) continue;
        // The home offset and the start and end G-code belong to the whole profile, so the same
        // values are copied to each range's form and editors.
        set.rangeForms[k]->OriginX->setText(QString::number(profile.homeOffsetX, 'g', 6));
        set.rangeForms[k]->OriginY->setText(QString::number(profile.homeOffsetY, 'g', 6));
        set.rangeForms[k]->OriginZ->setText(QString::number(profile.homeOffsetZ, 'g', 6));
        if (k < set.startGCodeEditors.size() && set.startGCodeEditors[k] != nullptr)
            set.startGCodeEditors[k]->textEditGCode->setPlainText(profile.gcodePrefix);
        if (k < set.endGCodeEditors.size() && set.endGCodeEditors[k] != nullptr)
            set.endGCodeEditors[k]->textEditGCode->setPlainText(profile.gcodeSuffix);
    }
    logHash("LoadProfile", " SHA1 Dft Extruder = ", hash);

    QString stored;
    // A failure here returns without naming the step; the message comes from the caller.
    if ((r = DAODetailedSlicer::LoadSha1(&db, key, stored)) != 0) return r;
    const QString computed = DAOProfileDigest::hexText(hash);
    // A difference does not stop the load. With No the stored checksum stays, the load goes on and
    // the question returns next time. The && chain makes the update run on Yes alone, and only a
    // failed update ends the load here.
    if (computed != stored) {
        SLOG_DEBUG(Store) << "LoadProfile"
                          << " Debug "
                          << " load = " << computed.toStdString() << " saved = " << stored.toStdString();
        if (QMessageBox::question(
                form.window, tr("Checksum change"),
                tr("The checksum of the profile changed, do you want to update it ?"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) == QMessageBox::Yes &&
            (r = DAODetailedSlicer::UpdateProfile_DetailedSlice(&db, key, &hash)) != 0)
            return failed("UpdateProfile_DetailedSlice", r);
    }

    if (printerTable != nullptr && printerConfTable != nullptr && detailedProfileTable != nullptr &&
        database != nullptr) {
        // a load reads: the choice is kept where the file takes it, and nothing waits on it
        DAODefaultProfile::KeepChoice(&DAODefaultProfile::SaveDefaultProfile_Printer, printerTable,
                                      printerConfTable, detailedProfileTable, database,
                                      "LoadProfile");
        double volumeX = 0, volumeY = 0, volumeZ = 0, gridX = 0, gridY = 0;
        double positionX = 0, positionY = 0, positionZ = 0;
        int bedShape = 0;
        bool enabledModel = false;
        QString file, material;
        // Brings the viewer's bed in line with the printer the profile is used on. The values come
        // from the selected printer row and not from the profile, so they have no part in the
        // checksum.
        printerTable->getCurrentBedProperties(volumeX, volumeY, volumeZ, gridX, gridY, bedShape,
                                              enabledModel, file, material, positionX, positionY,
                                              positionZ);
        if (viewer != nullptr && viewer->bedParametersDialog != nullptr) {
            BedParametersDialog* bed = viewer->bedParametersDialog;
            bed->updateProperties(volumeX, volumeY, volumeZ, gridX, gridY, bedShape);
            bed->updateModelProperties(
                enabledModel, file, material, QString::number(positionX, 'g', 6),
                QString::number(positionY, 'g', 6), QString::number(positionZ, 'g', 6));
            bed->onBedParameters();
            if (viewer->preferencesDialog != nullptr) viewer->preferencesDialog->setPreferences();
        }
    }
    return 0;
}

// Replaces the dialog's ranges with those of the profile, one per linked slicer configuration. The
// keys are read before anything is cleared, so a failing query leaves the ranges untouched; a
// failure after that leaves the ranges built so far.
int SliceDialog::LoadProfile_MapDetailedSlice(QSqlDatabase& db, qulonglong profileKey,
                                              QCryptographicHash& hash) {
    if (form.window == nullptr) return -1;
    const auto failed = [this, &db](const char* step, int code) {
        return WriteTransaction::showStepFailure(form.window, tr("DB Issue"), tr(step), db, code);
    };
    // Used both when the query fails and when it returns no row, since either way there is no
    // range to load.
    const auto noMap = [this]() {
        QMessageBox::information(form.window, tr("Load Profile"),
                                 tr("DB Issue mapdetailedslicertoslicer"), QMessageBox::Ok);
        return -1;
    };
    const auto log = [&hash](const char* label) {
        logHash("LoadProfile_MapDetailedSlice", label, hash);
    };
    PerfTimer full(" LoadProfile_MapDetailedSlice full ");
    QList<qlonglong> slicerKeys;
    if (DAODetailedSlicer::LoadProfile_MapDetailedSlice(&db, qlonglong(profileKey), slicerKeys) !=
        0)
        return noMap();

    SliceMeshEntry& set = globalEntry;
    QTableWidget* table = form.ui.layerWidget;
    // rows written by a load are no user's edits
    const QSignalBlocker blockTable(table);
    // The order matters: the dialogs are deleted while the lists still hold their pointers, and
    // the lists are emptied afterwards. Shrinking them first would lose the pointers to what has
    // to be deleted.
    table->clearContents();
    table->setRowCount(0);
    deleteLayerRangeDialogs(&set);
    resizeLayerRanges(&set, 0);

    // The code below addresses the steps by index, so keep the order. The first two receive the
    // same infill seconds, and "GCode and Cooling" is one timer over two loads.
    StepSeconds steps[] = {{" LoadProfile_Infill + AdvancedInfilDialog "},
                           {" LoadProfile_Infill Only "},
                           {" LoadProfile_TravelComputation "},
                           {"GCode and Cooling"},
                           {"Optional"}};
    const auto timed = [](StepSeconds& step, PerfTimer& timer) {
        step.seconds += timer.stop().seconds();
    };
    for (const qlonglong slicerKey : slicerKeys) {
        qlonglong polygonKey = -1, insetKey = -1, skinKey = -1, travelKey = -1, gcodeKey = -1,
                  coolingKey = -1;
        qlonglong skirtKey = -1, brimKey = -1, raftKey = -1, supportKey = -1;
        bool hasSkirt = false, hasBrim = false, hasRaft = false, hasSupport = false;
        DAOSlicerConfData record;
        // Gets the main form as well as the record, and must have added this range's row to the
        // layer table by the time it returns: the row count read next gives the index of the new
        // range.
        int r = DAOSlicerConf::LoadProfile_SlicerConf(
            db, slicerKey, polygonKey, insetKey, skinKey, travelKey, gcodeKey, coolingKey, hasSkirt,
            skirtKey, hasBrim, brimKey, hasRaft, raftKey, hasSupport, supportKey, record, &form.ui);
        if (r != 0) return failed("LoadProfile_SlicerConf", r);
        // one more range at the end; the ranges before it stay as they are
        const int n = table->rowCount();
        // For the second key the table has 2 rows: the lists grow to 2, only index 1 is allocated,
        // and k becomes 1. References and pointers into the lists are taken after this, as growing
        // a list may move its elements.
        resizeLayerRanges(&set, n);
        allocateLayerRanges(&set, n - 1, n);
        const size_t k = size_t(n - 1);
        Ui_slice* rangeForm = set.rangeForms[k];

        if ((r = DAOPolygon::LoadProfile_Polygon(&db, polygonKey, set.polygonConfs[k], &hash)) != 0)
            return failed("LoadProfile_Polygon", r);
        log(" SHA1 Polygon = ");
        if ((r = DAOInset::LoadProfile_Inset(&db, insetKey, set.insetConfs[k], &hash)) != 0)
            return failed("LoadProfile_Inset", r);
        log(" SHA1 Inset = ");

        PerfTimer infillTimer(steps[1].name);
        // Fills the three bases and their advanced templates from the skin key alone, which is why
        // a save stores no separate infill keys in the slicer configuration.
        r = DAOInfill::LoadProfile_Infill(
            &db, skinKey, rangeForm, set.infillModels[I::InfillI][k], set.infillModels[I::TopI][k],
            set.infillModels[I::BottomI][k], set.advancedInfillModels[k],
            set.advancedTopInfillModels[k], set.advancedBottomInfillModels[k], &hash);
        const double infillSeconds = infillTimer.stop().seconds();
        steps[0].seconds += infillSeconds;
        steps[1].seconds += infillSeconds;
        if (r != 0) return failed("LoadProfile_Infill", r);
        log(" SHA1 Infill = ");

        PerfTimer travelTimer(steps[2].name);
        std::array<DAOTConfData, DAOTConf::kFeatureCount> travel{};
        r = DAOTConf::LoadProfile_TravelComputation(&db, travelKey, rangeForm, travel.data(),
                                                    &hash);
        timed(steps[2], travelTimer);
        if (r != 0) return failed("LoadProfile_TravelComputation", r);
        for (const TravelFeature& f : kTravelFeatures) {
            // The loader returns the features in the order of featureKeys(), which need not be
            // that of kTravelFeatures, so they are matched by name. A name not found gives -1 and
            // leaves the range's setting as allocated.
            const int position = DAOTConf::featureKeys().indexOf(QString::fromLatin1(f.name));
            if (position >= 0) set.tConfs[f.list][k] = travel[size_t(position)];
        }
        log(" SHA1 TravelComputation = ");

        PerfTimer gcodeTimer(steps[3].name);
        QList<ExtruderModel> insets;
        const auto x = [&](E e) -> ExtruderModel& { return set.extruders[e][k]; };
        // The supports come before brim, skirt and raft here, unlike in the save call. Every
        // extruder is passed by reference and filled in, so a swapped pair would load without an
        // error into the wrong features.
        r = DAOGCode::LoadProfile_GCodeDetailedSlice(
            db, gcodeKey, rangeForm, set.startLayerGCodeEditors[k], set.endLayerGCodeEditors[k],
            insets, x(E::InfillE), x(E::TopE), x(E::BottomE), x(E::SupportBedE), x(E::SupportObjE),
            x(E::BrimE), x(E::SkirtE), x(E::SupportBedTopE), x(E::SupportObjTopE),
            x(E::SupportObjBottomE), x(E::SupportBedBottomE), x(E::RaftPerimeterE), x(E::RaftThinE),
            x(E::RaftThickE), set.gpxDialogs[k], set.gcodePPDialogs[k], &hash);
        if (r != 0) {
            // The timer normally stops after the cooling below, so on this early way out it is
            // stopped here.
            timed(steps[3], gcodeTimer);
            return failed("LoadProfile_GCode", r);
        }
        set.insetsExtruders[k].clear();
        for (int j = 0; j < insets.size(); ++j) {
            // The list holds bare values, so each inset is tied to its place again: number j, this
            // range's form and the width cell of row j. The cell belongs to the table and is null
            // if the G-code load made no such row, so this has to come after that load.
            ExtruderModel model = insets[j];
            model.insetNumber = j;
            model.sliceForm = rangeForm;
            model.widthCell = rangeForm->InsetsExtrusionWidths->item(j, 0);
            set.insetsExtruders[k].push_back(model);
        }
        log(" SHA1 GCode = ");
        r = DAOCooling::LoadProfile_Cooling(&db, coolingKey, nullptr, rangeForm, &hash);
        timed(steps[3], gcodeTimer);
        if (r != 0) return failed("LoadProfile_Cooling", r);
        log(" SHA1 Cooling = ");

        PerfTimer optionalTimer(steps[4].name);
        const std::array<DAOInfillModel*, 6> supports = supportModels(set, k);
        r = LoadProfile_Optional(db, hasSkirt, qulonglong(skirtKey), hasBrim, qulonglong(brimKey),
                                 hasRaft, qulonglong(raftKey), hasSupport, qulonglong(supportKey),
                                 rangeForm, set.skirtDialogs[k], set.brimDialogs[k],
                                 set.raftDialogs[k], set.infillModels[I::RaftThinI][k],
                                 set.infillModels[I::RaftThickI][k], supports.data(), hash);
        timed(steps[4], optionalTimer);
        if (r != 0) return failed("LoadProfile_Optional", r);

        // The record was read first but is hashed last, because a save can write and hash it only
        // after the parts it refers to. Hashing it where it is read would change the digest of
        // every range.
        DAOSlicerConf::Sha1_SlicerConf(record, &hash);
        log(" SHA1 SlicerConf = ");
    }
    // Tested after the loop, when the old ranges are already gone, so a profile without any range
    // leaves the dialog with an empty layer table.
    if (slicerKeys.isEmpty()) {
        SLOG_ERROR(Store) << "LoadProfile_MapDetailedSlice"
                          << " : SELECT FK_slicer  FROM mapdetailedslicertoslicer WHERE "
                             "FK_detailedslicerprofile = :fk "
                             "ORDER BY  FK_slicer ASC"
                          << " : no row for " << profileKey;
        return noMap();
    }
    full.stop();
    // Tested first so that the text is not put together when nobody reads it. The full time is
    // stopped before this, which keeps the logging out of the measurement.
    if (logging::enabled(LogLevel::Info, LogCategory::Timing)) {
        // the step timers, one line each
        std::ostringstream timers;
        timers << "LoadProfile_MapDetailedSlice" << "\n" << full.toCsvLine();
        for (const StepSeconds& s : steps) timers << s.name << "," << s.seconds << "\n";
        std::string text = timers.str();
        text.pop_back();  // the channel ends the line
        SLOG_INFO(Timing) << text;
    }
    return 0;
}

// Counterpart of SaveProfile_InsertOptional and bound to its order of skirt, brim, raft and
// support by the checksum. A part the range does not have arrives with its flag false and a key
// without meaning, so the flag has to be asked and not the key.
int SliceDialog::LoadProfile_Optional(
    QSqlDatabase& db, bool hasSkirt, qulonglong skirtKey, bool hasBrim, qulonglong brimKey,
    bool hasRaft, qulonglong raftKey, bool hasSupport, qulonglong supportKey, Ui_slice* rangeForm,
    SkirtDialog* skirt, BrimDialog* brim, RaftDialog* raft, DAOInfillModel& raftThin,
    DAOInfillModel& raftThick, DAOInfillModel* const* supportModels, QCryptographicHash& hash) {
    if (form.window == nullptr || rangeForm == nullptr || skirt == nullptr || brim == nullptr ||
        raft == nullptr)
        return -1;
    const auto failed = [this, &db](const char* step, int code) {
        return WriteTransaction::showStepFailure(form.window, tr("DB Issue"), tr(step), db, code);
    };
    const auto log = [&hash](const char* label) { logHash("LoadProfile_Optional", label, hash); };
    // Called even without a skirt: the loader receives the flag and the form and deals with the
    // missing part itself. Brim and raft work the same way.
    int r = DAOSkirt::LoadProfile_Skirt(&db, hasSkirt, qlonglong(skirtKey), nullptr, rangeForm,
                                        &skirt->ui, &hash);
    if (r != 0) return failed("LoadProfile_Skirt", r);
    log(" SHA1 Skirt = ");
    if ((r = DAOBrim::LoadProfile_Brim(&db, hasBrim, qlonglong(brimKey), nullptr, rangeForm,
                                       &brim->ui, &hash)) != 0)
        return failed("LoadProfile_Brim", r);
    log(" SHA1 Brim = ");
    if ((r = DAORaft::LoadProfile_Raft(&db, hasRaft, qlonglong(raftKey), nullptr, rangeForm,
                                       &raft->ui, raftThin, raftThick, &hash)) != 0)
        return failed("LoadProfile_Raft", r);
    log(" SHA1 Raft = ");
    // Unlike the three parts above, support is skipped entirely when the range has none: the flag
    // is tested first, so no query runs and nothing is added to the digest.
    if (hasSupport && (r = DAOSupport::LoadProfile_Support(&db, qlonglong(supportKey), rangeForm,
                                                           supportModels, &hash)) != 0)
        return failed("LoadProfile_Support", r);
    log(" SHA1 Support = ");
    return 0;
}
