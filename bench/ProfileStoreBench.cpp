// Saving a quick profile (also whole, through the section writers with its digest), and
// loading a quick profile and a detailed profile of 50 ranges, in database files that hold
// 1, 100 and 1000 quick profiles: how the lookups grow with the stored profiles.
// A detailed profile of 50 and 200 ranges loaded and saved by the section writers: how they
// grow with the ranges.
// Before the runs, the query plan of every lookup that scans its table is printed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>

#include "store/DAOBrim.h"
#include "store/DAOCooling.h"
#include "store/DAODetailedSlicer.h"
#include "store/DAOInfill.h"
#include "store/DAOGCode.h"
#include "store/DAOInset.h"
#include "store/DAOLog.h"
#include "store/DAOPolygon.h"
#include "store/DAOPrinterMode.h"
#include "store/DAOQuickSlicer.h"
#include "store/DAORaft.h"
#include "store/DAOSchema.h"
#include "store/DAOSkirt.h"
#include "store/DAOSlicerConf.h"
#include "store/DAOSupport.h"
#include "store/DAOTConf.h"
#include "slicing/travel/ExtruderModel.h"

namespace {

// Each file built by storeFile gets one detailed profile of this many ranges beside its quick
// profiles. The name BM_LoadDetailedProfile50Ranges repeats the number, so the two change
// together; detailedFile takes its own count.
constexpr int kRanges = 50;

// Each call makes a query of its own and hands back nothing. A caller that needs the key of the
// new row reads it afterwards with a max(PK) query on the same connection.
void run(QSqlDatabase* db, const QString& statement)
{
    QSqlQuery q(*db);
    q.exec(statement);
}

// One slicer configuration with its inset, skin, travel, cooling and support rows.
qlonglong storeConfiguration(QSqlDatabase* db, double sliceInc)
{
    DAOInsetConfData inset;
    inset.Name = "QuickSlice";
    inset.count = 3;
    // The number of widths matches `count`, with orders 0, 1 and 2.
    for (int i = 0; i < 3; ++i) {
        DAOInsetEWConfData e;
        e.order = i;
        e.extrusionWidth = 0.4;
        inset.widths.append(e);
    }
    // Each key starts at -1 and is filled by the writer of its section. Rows that others refer to
    // go in first, because later writers take their keys as arguments. The null digest arguments
    // mean that nothing is hashed here, unlike in saveQuickProfileSections.
    qlonglong insetKey = -1, sparse = -1, top = -1, skin = -1, travel = -1, support = -1;
    DAOInset::SaveProfile_InsertInset(db, 1, inset, insetKey, nullptr);
    DAOInfillModel line;
    line.base.kind = 1;
    line.lineDistance = 2;
    DAOInfill::SaveProfile_InsertInfillBase(db, 1, line, sparse, nullptr);
    DAOInfill::SaveProfile_InsertInfillBase(db, 1, line, top, nullptr);
    // The skin row refers to the sparse and top patterns, so both must exist by now. No bottom
    // pattern is stored here: the argument after the top key is null.
    DAOInfill::SaveProfile_Infill(db, 1, sparse, &top, nullptr, nullptr,
                                  DAOInfill::skinRecord("QuickSlice", "3", "3", "15", 0, 0), skin);
    DAOTConf::SaveProfile_TravelComputation(db, 1, "QuickSlice", "", 0, &travel, nullptr);
    // One default record serves each feature key; the rows differ by key and share the travel key
    // as their owner.
    DAOTConfData t;
    for (const QString& key : DAOTConf::featureKeys())
        DAOTConf::SaveProfile_TConf(db, key, "QuickSlice", t, travel, nullptr);
    run(db, QString("INSERT INTO travelorderconf (FK_travelcomputationconf, name, inset, debug, FK_parent, type) "
                    "VALUES (%1, 'Top', '', 0, NULL, 2)").arg(travel));
    run(db, "INSERT INTO coolingconf (Name, Description, speedOverrides) VALUES ('Slice', '', 1)");
    // The cooling row went in by plain SQL, so its key is read back as the highest one. An
    // aggregate gives one row even for an empty table, with a NULL that converts to 0; -1 is left
    // only when the query gives no row.
    QSqlQuery last(*db);
    last.exec("SELECT max(PK) FROM coolingconf");
    const qlonglong coolingKey = last.next() ? last.value(0).toLongLong() : -1;
    // This call fills `support`, which the eight section rows below take as their owner, so it
    // must run first. The top, bottom and pillar sections also reuse the sparse infill key, while
    // the conic ones take no infill.
    DAOSupport::SaveSupportConf(db, 1, DAOSupportConfData(), support, nullptr);
    DAOSupport::SaveBedTopSupportConf(db, DAOSupportTopConfData(), sparse, support, nullptr);
    DAOSupport::SaveBedBottomSupportConf(db, DAOSupportBottomConfData(), sparse, support, nullptr);
    DAOSupport::SaveBedPillarSupportConf(db, DAOSupportPillarConfData(), sparse, support, nullptr);
    DAOSupport::SaveBedConicBottomSupportConf(db, DAOSupportConicBottomConfData(), support, nullptr);
    DAOSupport::SaveObjTopSupportConf(db, support, DAOSupportTopConfData(), sparse, nullptr);
    DAOSupport::SaveObjBottomSupportConf(db, support, DAOSupportTopConfData(), sparse, nullptr);
    DAOSupport::SaveObjPillarSupportConf(db, DAOSupportPillarConfData(), sparse, support, nullptr);
    DAOSupport::SaveObjConicBottomSupportConf(db, DAOSupportConicBottomConfData(), support, nullptr);
    // The slicer row is written last because it gathers the keys of the sections above. Polygon
    // and G-code are passed as 0, and skirt, brim and raft as null, since this configuration has
    // none of them.
    DAOSlicerConfData record;
    record.sliceInc = sliceInc;
    qlonglong key = -1;
    DAOSlicerConf::SaveProfile_SlicerConf(*db, 1, record, 0, insetKey, skin, travel, 0, coolingKey, nullptr, nullptr,
                                          nullptr, &support, key, nullptr);
    return key;
}

// Stores the configuration, then the profile, then the two rows that need the profile's key. It
// opens no transaction itself; both callers wrap it in one, storeFile to commit and
// BM_SaveQuickProfile to roll back.
qlonglong storeQuickProfile(QSqlDatabase* db)
{
    const qlonglong conf = storeConfiguration(db, 0.2);
    run(db, "INSERT INTO quickslicerprofile (name, FK_printerconf, CreationDate) VALUES ('q', 1, "
            "'01.01.2026 10:00:00.000')");
    // Reads the key of the row just inserted. This works before the commit because the query runs
    // on the same connection.
    QSqlQuery q(*db);
    q.exec("SELECT max(PK) FROM quickslicerprofile");
    const qlonglong profile = q.next() ? q.value(0).toLongLong() : -1;
    run(db, QString("INSERT INTO quickslicerfirstlayer (layerIncrement, PK_quickslicerprofile) VALUES (0.3, %1)")
                .arg(profile));
    run(db, QString("INSERT INTO mapQuickSlicerToSlicer (fk_slicerconf, fk_quickslicerprofile) VALUES (%1, %2)")
                .arg(conf).arg(profile));
    return profile;
}

// One scratch file per profile count, built once for the whole program.
struct StoreFile {
    QString name;
    QSqlDatabase db;
    qlonglong quickProfile = -1;   // the last one stored
    // Files made by detailedFile set only this key; their quickProfile stays -1.
    qlonglong detailedProfile = -1;
};

// A fresh schema file named after `key`, open on a connection of its own.
std::unique_ptr<StoreFile> newStoreFile(const QString& key)
{
    std::unique_ptr<StoreFile> file(new StoreFile);
    const QString path = QDir::temp().filePath(QString("profile-store-bench-%1.db").arg(key));
    // Rows left by an earlier run could add to the counts the benchmarks rely on, so an old file
    // goes first. When there is none, remove just returns false.
    QFile::remove(path);
    QString error;
    DAOSchema::writeDatabaseFile(QStringLiteral(SLICER_SCHEMA_FILE), path, error);
    // Qt replaces a connection whose name is added again, so names must differ. storeFile uses
    // keys such as 100 and detailedFile keys such as detailed-50, which keeps the two families
    // apart in both connection and file names.
    file->name = QString("bench_%1").arg(key);
    file->db = QSqlDatabase::addDatabase("QSQLITE", file->name);
    file->db.setDatabaseName(path);
    file->db.open();
    return file;
}

// One detailed profile of `ranges` ranges, each with its slicer configuration; its key.
qlonglong storeDetailedProfile(QSqlDatabase* db, int ranges)
{
    DAODetailedProfileData detailed;
    qlonglong key = -1;
    // Writes the profile row and fills `key`, which each link row in the loop needs.
    DAODetailedSlicer::SaveProfile_DetailedSlice(db, detailed, 1, key);
    for (int r = 0; r < ranges; ++r) {
        // The slice increment differs per range: 0.1 for the first, 0.149 for the 50th and 0.299
        // for the 200th.
        const qlonglong conf = storeConfiguration(db, 0.1 + r * 0.001);
        // This link row is what LoadProfile_MapDetailedSlice later finds to list the ranges of the
        // profile.
        run(db, QString("INSERT INTO mapdetailedslicertoslicer (FK_detailedslicerprofile, FK_slicer) VALUES "
                        "(%1, %2)").arg(key).arg(conf));
    }
    return key;
}

// Builds the file on the first request for a count and returns the same one afterwards. Benchmarks
// with equal counts therefore share a file, and one that writes must roll back or it changes what
// the others measure.
StoreFile& storeFile(int profiles)
{
    static std::map<int, std::unique_ptr<StoreFile>> files;
    // Indexing the map adds a null pointer for a new count, so a null slot means the file is not
    // built yet.
    auto& slot = files[profiles];
    if (slot)
        return *slot;
    slot = newStoreFile(QString::number(profiles));
    QSqlDatabase* db = &slot->db;
    DAOLog::Capture quiet;
    // One transaction spans all the inserts. Otherwise SQLite would commit each statement on its
    // own, which makes building 1000 profiles very slow.
    db->transaction();
    for (int i = 0; i < profiles; ++i)
        slot->quickProfile = storeQuickProfile(db);
    // The ranges add their own slicer configurations, so the files for 1, 100 and 1000 quick
    // profiles hold 51, 150 and 1050 of them.
    slot->detailedProfile = storeDetailedProfile(db, kRanges);
    db->commit();
    return *slot;
}

// The record loads of one slicer configuration, as a profile load runs them.
void loadConfiguration(QSqlDatabase* db, qlonglong conf, QCryptographicHash* sha1)
{
    // The slicer row is read first because it yields the keys that steer the loads below. Polygon,
    // G-code, skirt, brim and raft are not followed, as storeConfiguration stores none of them.
    qlonglong polygon, inset, skin, travel, gcode, cooling, skirt, brim, raft, support;
    bool hasSkirt, hasBrim, hasRaft, hasSupport;
    DAOSlicerConfData record;
    DAOSlicerConf::LoadProfile_SlicerConf(*db, conf, polygon, inset, skin, travel, gcode, cooling, hasSkirt, skirt,
                                          hasBrim, brim, hasRaft, raft, hasSupport, support, record);
    DAOInsetConfData insets;
    DAOInset::LoadProfile_Inset(db, inset, insets, sha1);
    DAOSkinConfData skinRecord;
    qlonglong infill, topBottom, top, bottom;
    bool shared;
    // The skin row gives the keys of its patterns; only the sparse one is loaded next.
    DAOInfill::LoadProfile_Skin(db, skin, skinRecord, infill, shared, topBottom, top, bottom);
    DAOInfillModel model;
    DAOInfill::LoadProfile_InfillBase(db, infill, model, sha1);
    // One record per feature. The callback uses the row's position as the index into this array,
    // so positions must stay below kFeatureCount.
    DAOTConfData records[DAOTConf::kFeatureCount];
    DAOTConf::loadTravelRows(db, travel, false, sha1, [&](int position, const QSqlQuery& q) {
        return DAOTConf::LoadProfile_TConf(records[position], q, sha1);
    });
    QString name, description;
    bool f1, f2, f3, f4, f5, found;
    int i1, i2, i3;
    double d1, d2, d3, d4;
    DAOCooling::LoadProfile_Cooling(db, cooling, &name, &description, &f1, &i1, &i2, &d1, &f2, &i3, &d2, &f3, &f4, &d3,
                                    &f5, &d4, &found);
    DAOSupportConfData supportRecord;
    DAOSupport::LoadSupportConf(db, support, supportRecord);
    // Of the support sections only the two top ones are read, for the bed and then the object,
    // into the same record.
    DAOSupportTopConfData topRecord;
    qlonglong base;
    DAOSupport::LoadBedTopSupportConf(db, support, topRecord, base);
    DAOSupport::LoadObjTopSupportConf(db, support, topRecord, base);
}

void BM_LoadQuickProfile(benchmark::State& state)
{
    // Fetched ahead of the loop, so the time to build the file stays out of the result.
    StoreFile& file = storeFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new hash in each pass makes the digest cover exactly one load.
        QCryptographicHash sha1(QCryptographicHash::Sha1);
        DAOQuickProfileData profile;
        DAOQuickFirstLayerData firstLayer;
        bool found = false;
        DAOQuickSlicer::LoadProfile_QuickSlice(file.db, file.quickProfile, profile, found);
        DAOQuickSlicer::LoadProfile_QuickSlicerFirstLayer(file.db, file.quickProfile, firstLayer, found);
        // The link row leads from the profile to its slicer configuration, so this lookup must
        // come before loadConfiguration.
        qlonglong conf = -1;
        DAOQuickSlicer::LoadProfile_Map(file.db, file.quickProfile, conf);
        loadConfiguration(&file.db, conf, &sha1);
        // Using the digest keeps the compiler from discarding the work that leads to it.
        benchmark::DoNotOptimize(sha1.result());
    }
}

void BM_LoadDetailedProfile50Ranges(benchmark::State& state)
{
    // The argument counts the quick profiles stored alongside; the loaded profile has 50 ranges
    // whatever its value. A rise in time thus comes from the size of the tables.
    StoreFile& file = storeFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QCryptographicHash sha1(QCryptographicHash::Sha1);
        DAODetailedProfileData profile;
        DAODetailedSlicer::LoadProfile_DetailedSlice(&file.db, file.detailedProfile, profile);
        // Collects the configuration keys first, then loads them one after another, 50 in this
        // file.
        QList<qlonglong> ranges;
        DAODetailedSlicer::LoadProfile_MapDetailedSlice(&file.db, file.detailedProfile, ranges);
        for (qlonglong conf : ranges)
            loadConfiguration(&file.db, conf, &sha1);
        benchmark::DoNotOptimize(sha1.result());
    }
}

// One more quick profile written by the section writers in one transaction, rolled back so
// the file keeps its count.
void BM_SaveQuickProfile(benchmark::State& state)
{
    StoreFile& file = storeFile(static_cast<int>(state.range(0)));
    DAOLog::Capture quiet;
    for (auto _ : state) {
        // Beginning and rolling back are timed along with the inserts. As nothing is committed,
        // the result leaves out the cost of a commit.
        file.db.transaction();
        benchmark::DoNotOptimize(storeQuickProfile(&file.db));
        file.db.rollback();
    }
}

// A file that holds one detailed profile of `ranges` ranges, built once per size.
StoreFile& detailedFile(int ranges)
{
    // This map is separate from the one in storeFile because its numbers count ranges, not quick
    // profiles. The load and save benchmarks of one size share the file.
    static std::map<int, std::unique_ptr<StoreFile>> files;
    auto& slot = files[ranges];
    if (slot)
        return *slot;
    slot = newStoreFile(QString("detailed-%1").arg(ranges));
    DAOLog::Capture quiet;
    slot->db.transaction();
    slot->detailedProfile = storeDetailedProfile(&slot->db, ranges);
    slot->db.commit();
    return *slot;
}

// A detailed profile of 50 and 200 ranges read by the section loaders: linear in ranges.
void BM_LoadDetailedProfileRanges(benchmark::State& state)
{
    StoreFile& file = detailedFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QCryptographicHash sha1(QCryptographicHash::Sha1);
        DAODetailedProfileData profile;
        DAODetailedSlicer::LoadProfile_DetailedSlice(&file.db, file.detailedProfile, profile);
        QList<qlonglong> ranges;
        DAODetailedSlicer::LoadProfile_MapDetailedSlice(&file.db, file.detailedProfile, ranges);
        for (qlonglong conf : ranges)
            loadConfiguration(&file.db, conf, &sha1);
        benchmark::DoNotOptimize(sha1.result());
    }
    // Gives the number of ranges as N for the linear fit requested where the benchmark is
    // registered.
    state.SetComplexityN(state.range(0));
}

// The same profile written again by the section writers in one transaction (rolled back).
void BM_SaveDetailedProfileRanges(benchmark::State& state)
{
    const int ranges = static_cast<int>(state.range(0));
    StoreFile& file = detailedFile(ranges);
    DAOLog::Capture quiet;
    for (auto _ : state) {
        file.db.transaction();
        // The file already holds one profile of this size, so each pass writes a second one beside
        // it, and the rollback removes it again.
        benchmark::DoNotOptimize(storeDetailedProfile(&file.db, ranges));
        file.db.rollback();
    }
    state.SetComplexityN(state.range(0));
}

// ---- a whole quick profile through the headless section writers, with its digest ----

// The quick save's sections in its order, each writer feeding the one digest: polygon, inset
// with three widths, three infill bases and the skin, travel with its feature rows and order
// nodes, G-code with the extruders of the quick form, cooling, skirt, brim, raft, support,
// slicer configuration, profile row, first layer, printer mode and the link. The rows whose
// writers take a form (cooling, profile, first layer, order nodes) are plain statements here,
// each prepared once.
qlonglong saveQuickProfileSections(QSqlDatabase* db, QCryptographicHash* sha1)
{
    // The digest is a running hash, so moving a section changes the stored value even if the rows
    // stay the same.
    DAOPolygonConfData polygon;
    polygon.Name = "QuickSlice";
    qlonglong polygonKey = -1;
    DAOPolygon::SaveProfile_InsertPolygon(db, 1, polygon, polygonKey, sha1);

    DAOInsetConfData inset;
    inset.Name = "QuickSlice";
    inset.count = 3;
    for (int i = 0; i < 3; ++i) {
        DAOInsetEWConfData e;
        e.order = i;
        e.extrusionWidth = 0.4;
        inset.widths.append(e);
    }
    qlonglong insetKey = -1;
    DAOInset::SaveProfile_InsertInset(db, 1, inset, insetKey, sha1);

    DAOInfillModel line;
    line.base.kind = 1;
    line.lineDistance = 2;
    qlonglong sparse = -1, top = -1, bottom = -1, skin = -1;
    DAOInfill::SaveProfile_InsertInfillBase(db, 1, line, sparse, sha1);
    DAOInfill::SaveProfile_InsertInfillBase(db, 1, line, top, sha1);
    // Unlike storeConfiguration, this save also writes a bottom pattern and passes its key to the
    // skin.
    DAOInfill::SaveProfile_InsertInfillBase(db, 1, line, bottom, sha1);
    DAOInfill::SaveProfile_Infill(db, 1, sparse, &top, &bottom, nullptr,
                                  DAOInfill::skinRecord("QuickSlice", "3", "3", "15", 0, 0), skin);

    qlonglong travel = -1;
    DAOTConf::SaveProfile_TravelComputation(db, 1, "QuickSlice", "", 0, &travel, sha1);
    DAOTConfData t;
    for (const QString& key : DAOTConf::featureKeys())
        DAOTConf::SaveProfile_TConf(db, key, "QuickSlice", t, travel, sha1);
    QSqlQuery node(*db);
    node.prepare("INSERT INTO travelorderconf (FK_travelcomputationconf, name, inset, debug, FK_parent, type) "
                 "VALUES (?, ?, '', 0, NULL, 2)");
    for (const QString& key : DAOTConf::featureKeys()) {
        // Values bind by position, the travel key first and the name second. Executing resets the
        // position, so the next pass starts at the first placeholder again.
        node.addBindValue(travel);
        node.addBindValue(key);
        node.exec();
        // The plain statement feeds no digest, so a record with the same name and type is hashed
        // separately. The 2 here must match the type in the SQL text.
        DAOTOrderConfData row;
        row.name = key;
        row.type = 2;
        DAOTConf::Sha1_TOrder(row, sha1);
    }

    DAOGCodeConfData gcode;
    qlonglong gcodeKey = -1;
    // Fills gcodeKey, which each extruder row below needs as its owner.
    DAOGCode::SaveProfile_GCode(*db, 1, -1, gcode, gcodeKey, sha1);
    // the quick form's extruders: three insets, infill, top, bottom, six supports, three raft,
    // skirt and brim
    for (int i = 0; i < 17; ++i) {
        // The count adds up as 3 + 1 + 1 + 1 + 6 + 3 + 1 + 1 = 17. BM_SaveQuickProfileSections
        // checks for the same number, so both must change together.
        ExtruderModel extruder;
        extruder.Name = QString("Extruder %1").arg(i);
        extruder.tool = "T0";
        qlonglong extruderKey = -1;
        DAOGCode::SaveProfile_GCodeExtruder(*db, gcodeKey, extruder, extruderKey, RetractionModel(), sha1);
    }

    QSqlQuery cooling(*db);
    cooling.exec("INSERT INTO coolingconf (Name, Description, speedOverrides) VALUES ('QuickSlice', '', 1)");
    // The key comes from the same query object that ran the insert, so no second lookup is needed.
    const qlonglong coolingKey = cooling.lastInsertId().toLongLong();

    // Each writer gets the address of its pointer and can set it to a key. A pointer that stays
    // null means the slicer row has no such section. This function deletes what the pointers hold.
    qlonglong* skirt = nullptr;
    qlonglong* brim = nullptr;
    qlonglong* raft = nullptr;
    DAOSkirt::SaveProfile_InsertSkirtValues(db, 1, 3, 0.4, 1, 1, 0, false, 0, 0, false, &skirt, sha1);
    DAOBrim::SaveProfile_InsertBrimValues(db, 1, 0, 0.4, 5, 1, 0, false, &brim, sha1);
    DAORaftValues raftValues;
    DAOInfillModel thin = line, thick = line;
    DAORaft::SaveProfile_InsertRaftValues(db, 1, raftValues, thin, thick, &raft, sha1);
    qlonglong support = -1;
    DAOSupport::SaveSupportConf(db, 1, DAOSupportConfData(), support, sha1);
    DAOSupport::SaveBedTopSupportConf(db, DAOSupportTopConfData(), sparse, support, sha1);
    DAOSupport::SaveBedBottomSupportConf(db, DAOSupportBottomConfData(), sparse, support, sha1);
    DAOSupport::SaveBedPillarSupportConf(db, DAOSupportPillarConfData(), sparse, support, sha1);
    DAOSupport::SaveBedConicBottomSupportConf(db, DAOSupportConicBottomConfData(), support, sha1);
    DAOSupport::SaveObjTopSupportConf(db, support, DAOSupportTopConfData(), sparse, sha1);
    DAOSupport::SaveObjBottomSupportConf(db, support, DAOSupportTopConfData(), sparse, sha1);
    DAOSupport::SaveObjPillarSupportConf(db, DAOSupportPillarConfData(), sparse, support, sha1);
    DAOSupport::SaveObjConicBottomSupportConf(db, DAOSupportConicBottomConfData(), support, sha1);

    DAOSlicerConfData range;
    range.sliceInc = 0.2;
    qlonglong conf = -1;
    // Needs the key of each section, so it follows them all. It also takes the skirt, brim and
    // raft pointers, so they may be deleted only after this call.
    DAOSlicerConf::SaveProfile_SlicerConf(*db, 1, range, polygonKey, insetKey, skin, travel, gcodeKey, coolingKey,
                                          skirt, brim, raft, &support, conf, sha1);
    // Deleting a null pointer does nothing, so a section without a key needs no test.
    delete skirt;
    delete brim;
    delete raft;

    QSqlQuery profile(*db);
    profile.exec("INSERT INTO quickslicerprofile (name, FK_printerconf, CreationDate) VALUES ('q', 1, "
                 "'01.01.2026 10:00:00.000')");
    const qlonglong profileKey = profile.lastInsertId().toLongLong();
    DAOQuickProfileData profileRecord;
    // The profile row was inserted by plain SQL, so its part of the digest is fed here from a
    // default record.
    DAOQuickSlicer::Sha1_QuickConf(profileRecord, sha1);
    QSqlQuery firstLayer(*db);
    firstLayer.prepare("INSERT INTO quickslicerfirstlayer (layerIncrement, PK_quickslicerprofile) VALUES (0.3, ?)");
    firstLayer.addBindValue(profileKey);
    firstLayer.exec();
    DAOQuickFirstLayerData firstLayerRecord;
    // Repeats the 0.3 of the SQL text above so that the hashed value matches the stored row.
    firstLayerRecord.layerIncrement = 0.3;
    DAOQuickSlicer::Sha1_FirstLayer(firstLayerRecord, sha1);
    DAOPrinterModeConfData mode;
    qlonglong modeKey = -1, modeLink = -1, link = -1;
    DAOPrinterMode::SaveProfile_PrinterModeConf(*db, 1, mode, modeKey, sha1);
    // The link needs both keys, so the profile row and the printer mode must be written already.
    DAOPrinterMode::SaveProfile_QuickSlicerPrinterModeConf(*db, profileKey, modeKey, modeLink);
    DAOQuickSlicer::SaveProfile_Map(*db, conf, profileKey, link);
    // Stores the digest in the profile row. It must follow each call that feeds the hash, or the
    // stored value would miss a section.
    DAOQuickSlicer::UpdateProfile_QuickConf(*db, profileKey, sha1);
    return profileKey;
}

// One whole profile saved in one transaction, rolled back so the file keeps its count.
void BM_SaveQuickProfileSections(benchmark::State& state)
{
    StoreFile& file = storeFile(static_cast<int>(state.range(0)));
    DAOLog::Capture quiet;
    // Without a buffer, std::cout drops what is written to it. The old buffer is kept in `out` and
    // must be put back on the way out, or later output would be lost too.
    std::streambuf* out = std::cout.rdbuf(nullptr);  // the writers' dumps
    {
        // every section written and the digest stored, once before the runs
        QCryptographicHash sha1(QCryptographicHash::Sha1);
        file.db.transaction();
        const qlonglong key = saveQuickProfileSections(&file.db, &sha1);
        QSqlQuery check(file.db);
        // Reads the digest length from the new profile and counts the extruders reached through
        // its link, slicer and G-code rows, so a break anywhere in that chain gives 0.
        check.exec(QString("SELECT length(p.sha1), (SELECT COUNT(*) FROM gcodeextruderconf e JOIN slicerconf c ON "
                           "e.FK_gcodeconf = c.FK_gcodeconf JOIN mapQuickSlicerToSlicer m ON m.fk_slicerconf = c.PK "
                           "WHERE m.fk_quickslicerprofile = p.PK) FROM quickslicerprofile p WHERE p.PK = %1")
                       .arg(key));
        // A SHA-1 digest is 20 bytes, or 40 characters in hex; 17 is the number of extruders
        // written above.
        const bool whole = check.next() && check.value(0).toInt() == 40 && check.value(1).toInt() == 17;
        // Ends the read before the transaction is rolled back.
        check.finish();
        file.db.rollback();
        // There is no return here: the timed loop then runs no passes, and control still reaches
        // the lines that restore std::cout.
        if (!whole)
            state.SkipWithError("the profile was not written whole");
    }
    for (auto _ : state) {
        QCryptographicHash sha1(QCryptographicHash::Sha1);
        file.db.transaction();
        benchmark::DoNotOptimize(saveQuickProfileSections(&file.db, &sha1));
        file.db.rollback();
        benchmark::DoNotOptimize(sha1.result());
    }
    std::cout.rdbuf(out);
    // Drops the error state that the stream takes on without a buffer, which would otherwise block
    // later output.
    std::cout.clear();
}

// The arguments are numbers of stored quick profiles and must be at least 1, or there would be no
// profile to load.
BENCHMARK(BM_LoadQuickProfile)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
// Here the arguments are numbers of ranges, and the times at 50 and 200 are fitted to a line.
BENCHMARK(BM_LoadDetailedProfileRanges)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SaveDetailedProfileRanges)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SaveQuickProfile)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveQuickProfileSections)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadDetailedProfile50Ranges)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The lookups by a key column of another table; "SCAN" means the whole table is read.
void printPlans()
{
    // This builds the largest file before the benchmarks start, and they reuse it.
    StoreFile& file = storeFile(1000);
    const char* const lookups[] = {
        "SELECT * FROM quickslicerfirstlayer WHERE PK_quickslicerprofile = 1",
        "SELECT * FROM mapQuickSlicerToSlicer WHERE fk_quickslicerprofile = 1",
        "SELECT * FROM quickslicerprintermodeconf WHERE FK_quickslicerprofile = 1",
        "SELECT FK_slicer FROM mapdetailedslicertoslicer WHERE FK_detailedslicerprofile = 1 ORDER BY FK_slicer",
        "SELECT * FROM mapdefaultextruder WHERE FK_detailedprofile = 1",
        "SELECT * FROM travelconf WHERE fk_travelcomputation = 1 ORDER BY PK",
        "SELECT * FROM travelorderconf WHERE FK_travelcomputationconf = 1 AND FK_parent = 1 ORDER BY PK",
        "SELECT * FROM insetextrusionwidthconf WHERE FK_insetconf = 1 ORDER BY \"order\"",
        "SELECT * FROM BedTopSupportConf WHERE fk_supportconf = 1",
        "SELECT * FROM adaptativesliceprofilerange WHERE FK_adaptativeslicerprofile = 1 AND Type = 0 ORDER BY PK",
    };
    for (const char* lookup : lookups) {
        QSqlQuery q(file.db);
        // SQLite only describes how it would run the lookup, so the key value 1 in the texts need
        // not exist.
        q.exec(QString("EXPLAIN QUERY PLAN ") + lookup);
        QStringList plan;
        // unused
        while (q.next())
            plan << q.value(3).toString();
        // Goes to stderr so that the plans do not mix with a benchmark report on standard output.
        std::fprintf(stderr, "%s\n    -> %s\n", lookup, plan.join("; ").toUtf8().constData());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before it loads the SQL driver plugin, so it comes ahead of
    // the first database use in printPlans.
    QCoreApplication app(argc, argv);
    // Runs before the arguments are parsed, so the plans appear whichever benchmarks are selected.
    printPlans();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
