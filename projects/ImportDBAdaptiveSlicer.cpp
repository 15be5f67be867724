/*
 * Copies adaptive slicing profiles from another database file into the working one, together with
 * the quick profiles, bundles and printers they refer to. A read-only chooser dialog shows the
 * other file; the viewer's own adaptive dialog receives the form and saves it. Each action opens a
 * run, loads a profile into the chooser, translates its key triplets, saves through the target
 * dialog, and then commits or rolls back. Keys of one file mean nothing in the other, so the
 * translation has to come before the save. run_, runKeys_ and runSha1s_ hold the state of the
 * current run and are reset when the next one begins.
 */
#include "projects/ImportDBAdaptiveSlicer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include <QAbstractItemView>
#include <QCryptographicHash>
#include <QDialog>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlRecord>
#include <QTableWidget>

#include "adaptive/AdaptiveProfileTable.h"
#include "adaptive/AdaptiveSliceDialog.h"
#include "dialogs/ImportedCommands.h"
#include "dialogs/ProfileExchange.h"
#include "dialogs/QuickSliceDialog.h"
#include "geometry/Log.h"
#include "slicing/infill/InfillFactory.h"
#include "store/DAOAdaptiveSlicer.h"
#include "store/DAOPrinterCore.h"
#include "store/DAOLog.h"
#include "store/DAOQuickSlicer.h"
#include "store/DAOSchema.h"
#include "store/forms/WriteTransaction.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tables/TableFrame.h"
#include "viewer/OgreViewer.h"

namespace {

// Position of the stored checksum in a record of the adaptive profile table; the profile's key is
// at position 0.
constexpr int kSha1Column = 6;

// The index is left out of the comparison: it is a position that mapQuickProfiles fills in, not
// part of what a triplet names.
bool sameKeys(const QProfileTriplet& a, const QProfileTriplet& b)
{
    return a.printerKey == b.printerKey && a.bundleKey == b.bundleKey && a.quickProfileKey == b.quickProfileKey;
}

// Cells 4 to 6 of every row; false when one of them has no item.
bool tripletsOfTable(const QTableWidget* table, std::vector<QProfileTriplet>& out)
{
    out.clear();
    // Row order is kept, since writeTriplets later puts entry i back into row i. A cell whose text
    // is no number gives key 0.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* cells[3] = {table->item(row, 4), table->item(row, 5), table->item(row, 6)};
        if (cells[0] == nullptr || cells[1] == nullptr || cells[2] == nullptr)
            return false;
        QProfileTriplet t;
        t.printerKey = cells[0]->text().toULongLong(nullptr, 10);
        t.bundleKey = cells[1]->text().toULongLong(nullptr, 10);
        t.quickProfileKey = cells[2]->text().toULongLong(nullptr, 10);
        out.push_back(t);
    }
    return true;
}

// The way back from tripletsOfTable. The counts are compared before a cell is touched, so a list
// of the wrong length leaves the table as it was. Cells without an item get one, which the table
// then owns.
bool writeTriplets(const std::vector<QProfileTriplet>& mapped, QTableWidget* table)
{
    if (size_t(table->rowCount()) != mapped.size())
        return false;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QProfileTriplet& t = mapped[size_t(row)];
        const qulonglong keys[3] = {t.printerKey, t.bundleKey, t.quickProfileKey};
        for (int k = 0; k < 3; ++k) {
            QTableWidgetItem* item = table->item(row, 4 + k);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                table->setItem(row, 4 + k, item);
            }
            item->setText(QString::number(keys[k]));
        }
    }
    return true;
}

// The ranges name the quick profiles of `mapped`, in order.
bool rangesName(const DAOAdaptiveRanges& ranges, const std::vector<QProfileTriplet>& mapped)
{
    // The comparison goes by position: the same profiles in another order do not match. Heights
    // are not looked at here; equalProfile has compared the checksum of the ranges before it asks.
    if (ranges.size() != mapped.size())
        return false;
    for (size_t i = 0; i < ranges.size(); ++i)
        if (qulonglong(ranges[i].FK_printer) != mapped[i].printerKey
            || qulonglong(ranges[i].FK_printerconf) != mapped[i].bundleKey
            || qulonglong(ranges[i].FK_quickslicerprofile) != mapped[i].quickProfileKey)
            return false;
    return true;
}

// The auxiliary quick dialog goes without asking about its form.
struct QuickDialogDelete {
    void operator()(QuickSliceDialog* dialog) const
    {
        dialog->setModified(false);
        delete dialog;
    }
};

}  // namespace

ImportDBAdaptiveSlicer::ImportDBAdaptiveSlicer(const QString& fileName, OgreViewer* plateViewer)
    : ImportDBFrame(QStringLiteral("Import AdaptiveSlicer Profile"), plateViewer)
{
    // When another import window is open or the file cannot be opened, no chooser is built and the
    // window removes itself. deleteLater is used because the constructor is still running, and the
    // actions test chooser for null before they use it.
    if (raiseOpenImport() != nullptr || !openFile(fileName)) {
        deleteLater();
        return;
    }
    chooser = new AdaptiveSliceDialog(viewer, Qt::WindowFlags());
    // Set before createSliceDialog, because the build already loads from this database.
    chooser->database = &importDb;
    chooser->viewer = viewer;
    chooser->readOnly = true;  // before the build, whose loads would store a default into the file
    chooser->createSliceDialog();
    setImportMenus();
    chooser->showSliceDialog();
    dressButtons(chooser, "Slice", "verticalLayout_4");
    setImportMenus();
}

ImportDBAdaptiveSlicer::~ImportDBAdaptiveSlicer() { deleteChooser(); }

QDialog* ImportDBAdaptiveSlicer::chooserWindow() const { return chooser.data(); }

void ImportDBAdaptiveSlicer::deleteChooser()
{
    // Can be called again: the pointer is null once the dialog is gone.
    if (chooser == nullptr)
        return;
    chooser->setModified(false);  // its own form: nothing to save
    delete chooser.data();
    chooser = nullptr;
}

// The other file is only read: its tables take no edits and offer no entry that writes.
void ImportDBAdaptiveSlicer::setImportMenus()
{
    makeTablesReadOnly(chooser->printerTable, chooser->printerConfTable, chooser->adaptiveProfileTable);
    // The bit is added with an or, so the constructor's second call changes nothing and the other
    // flags stay as they are.
    if (chooser->adaptiveProfileTable != nullptr)
        chooser->adaptiveProfileTable->menuFlags |= 2;
}

// The viewer's own adaptive dialog, which gives the working database and the selected bundle and
// receives the imported form. It stays owned by the viewer; null when there is no viewer or the
// viewer has no such dialog.
AdaptiveSliceDialog* ImportDBAdaptiveSlicer::target() const
{
    return viewer != nullptr ? viewer->adaptiveSliceDialog.get() : nullptr;
}

// Looked up anew at each call through the target dialog, so it is null whenever target() is. The
// actions test it before beginRun, which dereferences it.
QSqlDatabase* ImportDBAdaptiveSlicer::working() const
{
    AdaptiveSliceDialog* to = target();
    return to != nullptr ? to->database : nullptr;
}

// Takes the overload with three arguments, which opens and closes a run of its own; the longer one
// expects a run that is already open.
void ImportDBAdaptiveSlicer::accept() { importSingleProfileFromDB(false, false, true); }

// ---- one action, one transaction -------------------------------------------------------------

// False after its box when the working file cannot be written now (another program's lock,
// a read-only file): the run then reads and writes nothing.
bool ImportDBAdaptiveSlicer::beginRun(bool noDuplicate)
{
    // The counters and checksum lists of an earlier run go first: they may describe another target
    // bundle, and importRecord would find duplicates that are not there.
    run_ = Run();
    run_.noDuplicate = noDuplicate;
    runKeys_.clear();
    runSha1s_.clear();
    QString cause;
    const DAOSchema::WriteStart start = DAOSchema::beginWrite(*working(), &cause);
    if (start == DAOSchema::WriteStart::Failed) {
        WriteTransaction::showFailure(chooser, tr("Import Profile"), tr("Cannot import the profile"), cause);
        return false;
    }
    // Just a transaction begun by this call is marked as open. With any other start that did not
    // fail the run goes on, but rollbackRun will not undo a transaction that the run did not
    // begin.
    run_.transactionOpen = start == DAOSchema::WriteStart::Own;
    return true;
}

// Hands `result` back, so that a failing action can undo and return in one statement. The mark is
// cleared, and a second call leaves the database alone.
int ImportDBAdaptiveSlicer::rollbackRun(int result)
{
    if (run_.transactionOpen)
        working()->rollback();
    run_.transactionOpen = false;
    return result;
}

// Fills the chooser's form with profile `key` of the other file. getProfileTriplets and copyFrom
// read that form afterwards, so the load has to come before both. The hash is an argument
// Profile_Load needs; its value is not used here.
int ImportDBAdaptiveSlicer::load(qulonglong key)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.reset();
    // the other file is only read: a changed stored checksum is left as it is, unasked
    return chooser->Profile_Load(importDb, key, hash, true);
}

// Expects target() not to be null, which the actions have checked. The selected bundle is the one
// whose profiles readTargetChecksums reads.
bool ImportDBAdaptiveSlicer::targetBundleSelected()
{
    AdaptiveSliceDialog* to = target();
    if (to->printerConfTable != nullptr && !to->printerConfTable->getSelectedRecord().isEmpty())
        return true;
    importIssue("Please select the bundle where the profile must be imported");
    return false;
}

// Gives two parallel lists for the selected target bundle: sha1s[i] belongs to keys[i]. Both are
// emptied first, so entries of an earlier call do not mix in. Returns -1 after showing a box when
// the bundle cannot be read.
int ImportDBAdaptiveSlicer::readTargetChecksums(QVector<qlonglong>& keys, QStringList& sha1s)
{
    keys.clear();
    sha1s.clear();
    if (DAOAdaptiveSlicer::LoadAll(working(), qlonglong(target()->printerConfTable->getCurrentPk()), keys, sha1s)
        == 0)
        return 0;
    WriteTransaction::showFailure(chooser, tr("Import Profile"), tr("Cannot read the profiles of the target bundle"),
                                 DAOSchema::failureCause(DAOLog::lastFailure()));
    return -1;
}

// ---- keys ------------------------------------------------------------------------------------

int ImportDBAdaptiveSlicer::getProfileTriplets(AdaptiveSliceDialog* dialog, std::vector<QProfileTriplet>& firstLayer,
                                               std::vector<QProfileTriplet>& top,
                                               std::vector<QProfileTriplet>& bottom)
{
    // The first layer's keys are fields of the dialog and count once firstLayerProfileSet says so;
    // the keys of the top and bottom ranges are read from their table cells. On success firstLayer
    // holds exactly one triplet, while top and bottom hold one per row and may be empty.
    if (dialog == nullptr || !dialog->firstLayerProfileSet)
        return -1;
    QProfileTriplet first;
    first.printerKey = dialog->firstLayerPrinterPk;
    first.bundleKey = dialog->firstLayerPrinterConfPk;
    first.quickProfileKey = dialog->firstLayerQuickProfilePk;
    firstLayer.assign(1, first);
    if (!tripletsOfTable(dialog->ui.topRanges, top) || !tripletsOfTable(dialog->ui.bottomRanges, bottom))
        return -1;
    return 0;
}

int ImportDBAdaptiveSlicer::setProfileTriplets(const std::vector<QProfileTriplet>& mappedFirstLayer,
                                               const std::vector<QProfileTriplet>& mappedTop,
                                               const std::vector<QProfileTriplet>& mappedBottom,
                                               AdaptiveSliceDialog* dialog)
{
    // Writes translated keys to the same places getProfileTriplets reads. The first-layer fields
    // change before the tables are checked, so after -1 the form can hold keys of both files and
    // must not be saved.
    if (dialog == nullptr || mappedFirstLayer.empty())
        return -1;
    dialog->firstLayerPrinterPk = mappedFirstLayer.front().printerKey;
    dialog->firstLayerPrinterConfPk = mappedFirstLayer.front().bundleKey;
    dialog->firstLayerQuickProfilePk = mappedFirstLayer.front().quickProfileKey;
    // a list that does not cover its table would save ranges under the other file's keys
    if (!writeTriplets(mappedTop, dialog->ui.topRanges) || !writeTriplets(mappedBottom, dialog->ui.bottomRanges))
        return -1;
    return 0;
}

// Translates the three lists into keys of the working file, copying a quick profile there when it
// has no equal yet. Each triplet is handled once however many ranges use it: a first layer A, top
// ranges A and B and a bottom range B make four entries but two imports. The mapped lists keep the
// length and order of their sources, which setProfileTriplets relies on.
int ImportDBAdaptiveSlicer::mapQuickProfiles(QSqlDatabase& from, const std::vector<QProfileTriplet>& firstLayer,
                                             const std::vector<QProfileTriplet>& top,
                                             const std::vector<QProfileTriplet>& bottom, QSqlDatabase& to,
                                             std::vector<QProfileTriplet>& mappedFirstLayer,
                                             std::vector<QProfileTriplet>& mappedTop,
                                             std::vector<QProfileTriplet>& mappedBottom)
{
    std::vector<QProfileTriplet> distinct(firstLayer);
    distinct.insert(distinct.end(), top.begin(), top.end());
    distinct.insert(distinct.end(), bottom.begin(), bottom.end());
    const size_t all = distinct.size();
    // by quick profile key; equal triplets side by side, kept once
    std::sort(distinct.begin(), distinct.end(), [](const QProfileTriplet& a, const QProfileTriplet& b) {
        return std::tie(a.quickProfileKey, a.printerKey, a.bundleKey)
               < std::tie(b.quickProfileKey, b.printerKey, b.bundleKey);
    });
    distinct.erase(std::unique(distinct.begin(), distinct.end(), sameKeys), distinct.end());
    SLOG_DEBUG(Store) << " Number of profiles = " << all << " After Optimization = " << distinct.size();

    std::vector<QProfileTriplet> mappedDistinct;
    // mappedDistinct runs parallel to distinct: entry i there is the working counterpart of entry
    // i here.
    const int r = importQuickProfiles(from, distinct, to, mappedDistinct);
    if (r != 0)
        return r;
    // Numbered after sorting and removing repeats, when the positions are final and agree with
    // mappedDistinct.
    for (size_t i = 0; i < distinct.size(); ++i)
        distinct[i].index = qint32(i);
    const auto translate = [&](const std::vector<QProfileTriplet>& list, std::vector<QProfileTriplet>& mapped) {
        mapped.clear();
        for (const QProfileTriplet& entry : list) {
            // The search cannot fail, since every entry of the three lists went into distinct; the
            // result is therefore used without a test against end().
            const auto found = std::find_if(distinct.begin(), distinct.end(),
                                            [&](const QProfileTriplet& d) { return sameKeys(d, entry); });
            mapped.push_back(mappedDistinct[size_t(found->index)]);
        }
    };
    translate(firstLayer, mappedFirstLayer);
    translate(top, mappedTop);
    translate(bottom, mappedBottom);
    return 0;
}

// Finds where a quick profile belongs in `to`. It climbs from the profile to its bundle and
// printer in `from`, then looks up the printer, the bundle and last the profile in `to`. With
// `insert` a missing printer or bundle is created; without it nothing is to be written. A return
// of 0 means that the lookup worked, not that the profile exists: callers test whether quickKey is
// below 0.
int ImportDBAdaptiveSlicer::placeQuickProfile(QSqlDatabase& from, qulonglong quickKey, QSqlDatabase& to, bool insert,
                                              QuickPlace& place, DAOQuickProfileData& record)
{
    place = QuickPlace();
    qlonglong bundle = -1, printer = -1;
    QString bundleName, bundleDescription;
    DAOPrinterCoreData printerRecord;
    if (DAOQuickSlicer::LoadParentPrinterConf(from, qlonglong(quickKey), bundle) != 0 || bundle < 0
        || DAOPrinterConf::LoadParentPrinterCore(&from, bundle, printer) != 0 || printer < 0
        || DAOPrinterConf::Load(&from, bundle, bundleName, bundleDescription) != 0
        || DAOPrinterCore::Load(&from, printer, printerRecord) != 0)
        return -1;
    if (ProfileExchange::exportPrinterCore(printerRecord, &to, place.printerFound, place.printerKey, insert) != 0)
        return -1;
    // A lookup ends here: without the printer there is no bundle to search, and `record` is left
    // unfilled.
    if (!place.printerFound && !insert)
        return 0;
    if (ProfileExchange::exportPrinterConf(place.printerKey, bundleName, bundleDescription, &to, place.bundleFound,
                                           place.bundleKey, insert)
        != 0)
        return -1;
    bool found = false;
    // Read even when the bundle is new, because importQuickProfiles takes the name and description
    // from the record.
    if (DAOQuickSlicer::LoadProfile_QuickSlice(from, qlonglong(quickKey), record, found) != 0 || !found)
        return -1;
    if (!place.printerFound || !place.bundleFound)
        return 0;  // a new bundle holds no profile yet
    QList<qlonglong> keys;
    QStringList sha1s;
    if (DAOQuickSlicer::LoadAll(to, place.bundleKey, keys, sha1s) != 0)
        return -1;
    // Profiles are matched by checksum alone, so one stored under another name is reused; the
    // first match wins.
    for (int i = 0; i < keys.size() && i < sha1s.size(); ++i)
        if (sha1s[i] == record.sha1) {
            place.quickKey = keys[i];
            break;
        }
    return 0;
}

// Each pass adds exactly one entry to `mapped` or ends the call with -1, which keeps `mapped`
// parallel to `distinct`. Printers, bundles and profiles stored before a failure are left to the
// caller's rollback.
int ImportDBAdaptiveSlicer::importQuickProfiles(QSqlDatabase& from, const std::vector<QProfileTriplet>& distinct,
                                                QSqlDatabase& to, std::vector<QProfileTriplet>& mapped)
{
    mapped.clear();
    // One hidden quick dialog serves all the profiles. Its deleter runs on every way out,
    // including the early returns.
    std::unique_ptr<QuickSliceDialog, QuickDialogDelete> quick(new QuickSliceDialog(viewer, Qt::WindowFlags()));
    quick->viewer = viewer;
    quick->db = &to;
    quick->createWindow(viewer);
    quick->createDialogs();
    quick->SetCore(true);
    if (quick->infillFactory == nullptr)
        quick->infillFactory = new InfillFactory;
    quick->onQuickSliceEditUpdateLayersInMM();

    for (const QProfileTriplet& entry : distinct) {
        QuickPlace place;
        DAOQuickProfileData record;
        if (placeQuickProfile(from, entry.quickProfileKey, to, true, place, record) != 0)
            return -1;
        QProfileTriplet out;
        out.printerKey = qulonglong(place.printerKey);
        out.bundleKey = qulonglong(place.bundleKey);
        // An equal profile in the target bundle is used as it is: no load, no question about its
        // commands, no second copy.
        if (place.quickKey >= 0) {
            SLOG_DEBUG(Store) << " Existing quickslice profile found in exportDB";
            out.quickProfileKey = qulonglong(place.quickKey);
            mapped.push_back(out);
            continue;
        }
        // copied through the quick dialog, so every section is written anew
        quick->SwitchToDB(&from);
        // Selected from the top down, as a bundle belongs to a printer and a profile to a bundle.
        quick->printerTable->selectRecord(qlonglong(entry.printerKey));
        quick->printerConfTable->selectRecord(qlonglong(entry.bundleKey));
        quick->quickProfileTable->selectRecord(qlonglong(entry.quickProfileKey));
        // The record's own name and description stand in when the table could not select the row.
        QString name = record.name, description = record.description;
        if (!quick->quickProfileTable->getSelectedRecord().isEmpty()) {
            name = quick->quickProfileTable->getCurrentName();
            description = quick->quickProfileTable->getCurrentDescription();
        }
        QCryptographicHash loadHash(QCryptographicHash::Sha1);
        loadHash.reset();
        // the source is only read: its stored checksums are not asked about
        if (quick->Profile_Load(from, entry.quickProfileKey, loadHash, true) != 0)
            return -1;
        // Loading is done; the dialog goes back to the working file and to the place found above
        // before the form is stored there.
        quick->SwitchToDB(&to);
        quick->printerTable->selectRecord(place.printerKey);
        quick->printerConfTable->selectRecord(place.bundleKey);
        // its commands run after every slice: the user decides before it is stored
        ImportedCommands::askAndApply(chooser, quick->globalEntry);
        QCryptographicHash saveHash(QCryptographicHash::Sha1);
        saveHash.reset();
        qulonglong key = 0;
        // A save that reports success but leaves the key at 0 counts as failed, because the ranges
        // need a real key to refer to.
        if (quick->SaveProfile_Insert(to, name, description, qulonglong(place.bundleKey), key, saveHash) != 0
            || key == 0)
            return -1;
        out.quickProfileKey = key;
        mapped.push_back(out);
    }
    return 0;
}

// Works out which keys the profile would get in the working file, without storing anything. It
// gives false as soon as one of its quick profiles has no equal there: the adaptive profile cannot
// be a duplicate then, since its ranges would name a profile still to be stored.
bool ImportDBAdaptiveSlicer::workingKeysOf(qulonglong key, Mapped& keys)
{
    DAOAdaptiveProfileData profile;
    DAOAdaptiveRanges top, bottom;
    bool found = false;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // An error ends the lookup when no profile was found; with one found, what was read is used.
    if (DAOAdaptiveSlicer::LoadProfile_AdaptiveSlice(&importDb, qlonglong(key), profile, top, bottom, found, &hash)
            != 0
        && !found)
        return false;
    // Remembers each quick profile already placed, so that ranges sharing one cost a single
    // lookup. Failures need no entry, as the first one ends the whole call.
    std::map<qlonglong, QProfileTriplet> placed;
    const auto placeOf = [&](qlonglong quickKey, QProfileTriplet& out) {
        const auto known = placed.find(quickKey);
        if (known != placed.end()) {
            out = known->second;
            return true;
        }
        QuickPlace place;
        DAOQuickProfileData record;
        if (placeQuickProfile(importDb, qulonglong(quickKey), *working(), false, place, record) != 0
            || place.quickKey < 0)
            return false;
        out.printerKey = qulonglong(place.printerKey);
        out.bundleKey = qulonglong(place.bundleKey);
        out.quickProfileKey = qulonglong(place.quickKey);
        placed[quickKey] = out;
        return true;
    };
    QProfileTriplet first;
    if (!placeOf(profile.PK_firstlayer_quickprofile, first))
        return false;
    keys.first.assign(1, first);
    const auto placeAll = [&](const DAOAdaptiveRanges& ranges, std::vector<QProfileTriplet>& out) {
        out.clear();
        for (const DAOAdaptiveRangeData& range : ranges) {
            QProfileTriplet t;
            if (!placeOf(range.FK_quickslicerprofile, t))
                return false;
            out.push_back(t);
        }
        return true;
    };
    // The bottom ranges are not looked up once a top range has failed. On false, `keys` may be
    // partly filled and is not to be used.
    return placeAll(top, keys.top) && placeAll(bottom, keys.bottom);
}

namespace {

// The first-layer height stored with adaptive profile `key` (its first-layer range); false
// when it has none (a profile saved before that row) or it cannot be read.
bool storedFirstLayerHeight(QSqlDatabase& db, qlonglong key, double& height) {
    DAOAdaptiveRangeData range;
    bool found = false;
    // `height` keeps its value on false, so the result has to be tested before the height is used.
    if (key < 0 || DAOAdaptiveSlicer::LoadFirstLayerRange(&db, key, range, found) != 0 || !found)
        return false;
    height = range.to;
    return true;
}

}  // namespace

// Gives the key of the first listed profile equal to the one being imported, or -1. The checksum
// sorts out most candidates without a read; the rest must also name the same quick profiles, in
// working keys, and agree in first-layer height. keys.sourceKey is the profile's key in the other
// file, where its height is looked up.
qlonglong ImportDBAdaptiveSlicer::equalProfile(const QVector<qlonglong>& listKeys, const QStringList& listSha1s,
                                               const QString& sha1, const Mapped& keys)
{
    for (int i = 0; i < listKeys.size() && i < listSha1s.size(); ++i) {
        if (listSha1s[i] != sha1)
            continue;
        // the checksum covers the ranges only: the quick profiles must be the same too
        DAOAdaptiveProfileData profile;
        DAOAdaptiveRanges top, bottom;
        bool found = false;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        if (DAOAdaptiveSlicer::LoadProfile_AdaptiveSlice(working(), listKeys[i], profile, top, bottom, found, &hash)
                != 0
            && !found)
            continue;
        // the checksum of profiles stored before it leaves the first-layer height out: two
        // heights stored are compared; a profile saved before that row matches as it did
        double mine = 0.0, theirs = 0.0;
        // Stored heights of 0.2 and 0.3 make two different profiles. When either side has none,
        // the height does not decide. The small tolerance absorbs rounding.
        const bool sameFirstLayer = !storedFirstLayerHeight(*working(), listKeys[i], mine) ||
                                    !storedFirstLayerHeight(importDb, keys.sourceKey, theirs) ||
                                    qAbs(mine - theirs) < 1e-9;
        // The test for an empty list comes first, since keys.first[0] is read right after it;
        // without a mapped first layer nothing matches.
        if (!keys.first.empty() &&
            qulonglong(profile.PK_firstlayer_quickprofile) == keys.first[0].quickProfileKey &&
            rangesName(top, keys.top) && rangesName(bottom, keys.bottom) && sameFirstLayer)
            return listKeys[i];
    }
    return -1;
}

// ---- the saving step -------------------------------------------------------------------------

int ImportDBAdaptiveSlicer::importSingleProfileFromDB(bool createPrinter, bool createBundle, bool noDuplicate,
                                                      const std::vector<QProfileTriplet>&,
                                                      const std::vector<QProfileTriplet>&,
                                                      const std::vector<QProfileTriplet>&,
                                                      const std::vector<QProfileTriplet>& mappedFirstProfile,
                                                      const std::vector<QProfileTriplet>& mappedTopProfiles,
                                                      const std::vector<QProfileTriplet>& mappedBottomProfiles,
                                                      bool displayMessage)
{
    // The saving step shared by the three actions. It expects an open run, the profile loaded in
    // the chooser and its row selected, and the triplets already mapped; the unmapped lists are
    // not used. With displayMessage it commits and announces the profile itself. Without it the
    // commit is left to the bundle or printer action, so that all profiles of the run stand or
    // fall together.
    AdaptiveSliceDialog* to = target();
    if (chooser == nullptr || to == nullptr || working() == nullptr)
        return -1;
    const QSqlRecord printer = chooser->printerTable->getSelectedRecord();
    const QSqlRecord bundle = chooser->printerConfTable->getSelectedRecord();
    const QSqlRecord profile = chooser->adaptiveProfileTable->getSelectedRecord();
    if (!selectionComplete(printer, bundle, profile, createPrinter, createBundle))
        return -1;
    // the profile is in the chooser already: its callers load it before they read its keys
    if (!targetBundleSelected())
        return -1;
    // The target's list is read anew here, unlike runKeys_, which dates from the start of the run.
    // A profile stored earlier in the same run is therefore compared as well.
    if (noDuplicate) {
        QVector<qlonglong> keys;
        QStringList sha1s;
        if (readTargetChecksums(keys, sha1s) != 0)
            return -1;
        const qlonglong existing =
            equalProfile(keys, sha1s, profile.value(kSha1Column).toString(),
                         Mapped{mappedFirstProfile, mappedTopProfiles, mappedBottomProfiles,
                                profile.value(0).toLongLong()});
        if (existing >= 0) {
            QMessageBox::information(chooser, tr("Import Profile"), tr("Existing profile found in the db and selected"),
                                     QMessageBox::Ok);
            to->adaptiveProfileTable->updateModel();
            to->adaptiveProfileTable->selectRecord(existing);
            return 0;
        }
    }
    const QString name = chooser->adaptiveProfileTable->getCurrentName();
    const QString description = chooser->adaptiveProfileTable->getCurrentDescription();
    // The order matters: copyFrom brings over the form of the other file, and setProfileTriplets
    // then replaces the keys in it. The other way round, the copied form could bring the other
    // file's keys back before the save.
    to->copyFrom(chooser);
    if (setProfileTriplets(mappedFirstProfile, mappedTopProfiles, mappedBottomProfiles, to) != 0)
        return -1;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.reset();
    qulonglong key = 0;
    if (to->SaveProfile_Insert(*working(), name, description, key, hash) != 0)
        return WriteTransaction::showStepFailure(chooser, tr("DB Issue"), tr("SaveProfile_Insert"), *working(), -1);
    if (displayMessage) {
        // stored for good before it is announced
        if (!commitRun(run_, working()))
            return -1;
        QMessageBox::information(chooser, tr("Import Profile"), tr("Profile imported successfully"), QMessageBox::Ok);
        to->adaptiveProfileTable->updateModel();
        to->adaptiveProfileTable->selectRecord(qlonglong(key));
    }
    return 0;
}

// ---- the three actions -----------------------------------------------------------------------

int ImportDBAdaptiveSlicer::importSingleProfileFromDB(bool createPrinter, bool createBundle, bool noDuplicate)
{
    // Imports the selected profile as a run of its own. The selection is checked inside the run,
    // so every refusal after beginRun leaves through rollbackRun.
    AdaptiveSliceDialog* to = target();
    if (chooser == nullptr || to == nullptr || working() == nullptr)
        return -1;
    if (!beginRun(noDuplicate))
        return -1;
    if (createPrinter && chooser->printerTable->getSelectedRecord().isEmpty()) {
        importIssue("Please select the printer to be imported");
        return rollbackRun(-1);
    }
    if (createBundle && chooser->printerConfTable->getSelectedRecord().isEmpty()) {
        importIssue("Please select the bundle to be imported");
        return rollbackRun(-1);
    }
    if (chooser->adaptiveProfileTable->getSelectedRecord().isEmpty()) {
        importIssue("Please select the profile to be imported");
        return rollbackRun(-1);
    }
    // the selected row's own keys: whatever was loaded before, it is loaded now
    if (load(chooser->adaptiveProfileTable->getCurrentPk()) != 0) {
        QMessageBox::critical(chooser, tr("DB Issue"), tr("Profile_Load"), QMessageBox::Ok);
        return rollbackRun(-1);
    }
    if (!targetBundleSelected())
        return rollbackRun(-1);
    std::vector<QProfileTriplet> first, top, bottom;
    Mapped mapped;
    if (getProfileTriplets(chooser, first, top, bottom) != 0)
        return rollbackRun(-1);
    // Settled before the mapping, which already writes printers, bundles and quick profiles; a
    // refusal here ends the run with nothing stored. The saving step later overwrites the target's
    // form.
    if (!targetMayBeReplaced(run_, to->modified, to))
        return rollbackRun(-1);
    const int r = mapQuickProfiles(importDb, first, top, bottom, *working(), mapped.first, mapped.top, mapped.bottom);
    if (r != 0)
        return rollbackRun(r);
    if (importSingleProfileFromDB(createPrinter, createBundle, noDuplicate, first, top, bottom, mapped.first,
                                  mapped.top, mapped.bottom, true)
        != 0)
        return rollbackRun(-1);
    // Closes the run when the saving step found an existing profile and returned 0 without a
    // commit. A newly stored profile was committed there, before its message.
    return commitRun(run_, working()) ? 0 : -1;
}

// The per-profile step of a bundle or printer run; -1 ends the run.
int ImportDBAdaptiveSlicer::importRecord(const QSqlRecord& record, int& examined)
{
    // Returns 0 for an empty record, a duplicate and a profile that does not load, so that the run
    // goes on to the next one. Empty records are not counted in `examined`; the other two are, and
    // reportRun subtracts them again.
    if (record.isEmpty())
        return 0;
    ++examined;
    const qulonglong key = record.value(0).toULongLong();
    const QString sha1 = record.value(kSha1Column).toString();
    // The tests run from cheap to costly: the lists in memory come first, and the database is read
    // for the keys just when the checksum occurs in the target. sourceKey lets equalProfile
    // compare the first-layer heights.
    const auto duplicate = [&] {
        Mapped keys;
        keys.sourceKey = qlonglong(key);
        return run_.noDuplicate && !runKeys_.isEmpty() && runSha1s_.contains(sha1) && workingKeysOf(key, keys)
               && equalProfile(runKeys_, runSha1s_, sha1, keys) >= 0;
    };
    // a stored checksum is tested before the load, an empty one after it
    if (!sha1.isEmpty() && duplicate()) {
        ++run_.duplicates;
        return 0;
    }
    if (load(key) != 0) {
        ++run_.loadErrors;
        return 0;
    }
    if (sha1.isEmpty() && duplicate()) {
        ++run_.duplicates;
        return 0;
    }
    // The saving step takes name, description, checksum and key from the selected row, so the row
    // has to follow the profile just loaded.
    chooser->adaptiveProfileTable->selectRecord(qlonglong(key));
    std::vector<QProfileTriplet> first, top, bottom;
    Mapped mapped;
    // Each step needs the one before it, and the first failure skips the rest: read the triplets,
    // settle whether the target's form may be replaced, map the keys, save. The last argument is
    // false, so neither a commit nor a success message comes after each profile.
    if (getProfileTriplets(chooser, first, top, bottom) != 0 || !targetMayBeReplaced(run_, target()->modified, target())
        || mapQuickProfiles(importDb, first, top, bottom, *working(), mapped.first, mapped.top, mapped.bottom) != 0
        || importSingleProfileFromDB(false, false, run_.noDuplicate, first, top, bottom, mapped.first, mapped.top,
                                     mapped.bottom, false)
               != 0)
        return -1;
    return 0;
}

// The target of a bundle or printer run: its bundle and, with duplicates refused, its
// profiles' checksums; -1 after a box.
int ImportDBAdaptiveSlicer::readRunChecksums()
{
    if (!targetBundleSelected())
        return -1;
    // Read once for the whole run. When duplicates are allowed the lists stay empty, as beginRun
    // left them.
    if (run_.noDuplicate && readTargetChecksums(runKeys_, runSha1s_) != 0)
        return -1;
    return 0;
}

// Stops at the first record that gives -1; the callers then roll back what the earlier records
// stored. `examined` is added to, not reset, so it can count across several bundles.
int ImportDBAdaptiveSlicer::importRecords(const std::vector<QSqlRecord>& records, int& examined)
{
    for (const QSqlRecord& record : records)
        if (importRecord(record, examined) != 0)
            return -1;
    return 0;
}

void ImportDBAdaptiveSlicer::reportRun(const QString& title, int examined)
{
    // With 10 examined, 1 load error and 3 duplicates, 6 are reported as imported.
    run_.imported = examined - run_.loadErrors - run_.duplicates;
    QMessageBox::information(chooser, title, run_.summary(), QMessageBox::Ok);
}

int ImportDBAdaptiveSlicer::importBundleProfilesFromDB(bool createPrinter, bool, bool noDuplicate)
{
    // Imports all profiles of the chooser's selected bundle in one run: a record that ends it with
    // -1 takes back the profiles stored before it.
    AdaptiveSliceDialog* to = target();
    if (chooser == nullptr || to == nullptr || working() == nullptr)
        return -1;
    if (!beginRun(noDuplicate))
        return -1;
    // the bundle is asked for whether or not it is to be created
    if (!bundleSelectionComplete(chooser->printerTable->getSelectedRecord(),
                                 chooser->printerConfTable->getSelectedRecord(), createPrinter, true))
        return rollbackRun(-1);
    const std::vector<QSqlRecord> records = chooser->adaptiveProfileTable->getAllRecords();
    // An empty bundle is no error: the run is closed and no report is shown.
    if (records.empty())
        return commitRun(run_, working()) ? 0 : -1;
    int examined = 0;
    if (readRunChecksums() != 0 || importRecords(records, examined) != 0)
        return rollbackRun(-1);
    to->adaptiveProfileTable->updateModel();
    if (!commitRun(run_, working()))
        return -1;
    // Reported after the commit, so the figures describe profiles that are stored.
    reportRun(tr("Import Profiles from Bundle"), examined);
    return 0;
}

int ImportDBAdaptiveSlicer::importPrinterProfilesFromDB(bool createPrinter, bool, bool noDuplicate)
{
    // Like the bundle action, but over the bundles of the selected printer, with one run and one
    // report for all of them.
    AdaptiveSliceDialog* to = target();
    if (chooser == nullptr || to == nullptr || working() == nullptr)
        return -1;
    if (!beginRun(noDuplicate))
        return -1;
    int examined = 0;
    // The first callback prepares the target's checksums, the second imports one bundle.
    // `examined` is captured by reference and sums up: bundles of 3 and 4 profiles give 7. The
    // result is above 0 for a printer without bundles, below 0 for a failure and 0 when the import
    // went through.
    const int gathered = importEveryBundle(
        run_, createPrinter, chooser->printerTable, chooser->printerConfTable,
        [this](Run&) { return readRunChecksums(); },
        [this, &examined](const QSqlRecord& bundle, Run&) {
            // The profile table must be turned to this bundle first; getAllRecords would otherwise
            // return the rows of the bundle shown before.
            chooser->adaptiveProfileTable->updateMasterRecord(bundle);
            return importRecords(chooser->adaptiveProfileTable->getAllRecords(), examined);
        });
    if (gathered > 0)  // a printer without bundles
        return commitRun(run_, working()) ? 0 : -1;
    if (gathered < 0)
        return rollbackRun(-1);
    if (!commitRun(run_, working()))
        return -1;
    to->adaptiveProfileTable->updateModel();
    reportRun(tr("Import Profiles from Printer"), examined);
    return 0;
}
