// Printers and printer configurations, and finding or creating them in another file.
#include <gtest/gtest.h>

#include <QSqlField>
#include <QSqlRecord>
#include <QSqlTableModel>

#include "store/DAOLog.h"
#include "store/DAOPrinterCore.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Runs printers and their named configurations through DAOPrinterCore and DAOPrinterConf, within
// one database and from a source to a target. samplePrinter and expectSame supply and compare the
// records, and findOrCreate chains the store calls: from a configuration to its printer, then to a
// matching printer in the target, then to a configuration of the same name under it. Loading by
// key returns 0 even without a row and leaves its outputs alone, so a caller has to look at the
// outputs to know whether something was found.
DAOPrinterCoreData samplePrinter(const QString& brand, const QString& name)
{
    DAOPrinterCoreData d;
    d.Brand = brand;
    d.Name = name;
    d.Description = "desc";
    d.volumeX = 200.5;
    d.volumeY = 210;
    d.volumeZ = 180.25;
    d.maxExtruderTemp = 260;
    d.heatedBed = true;
    d.maxBedTemp = 110;
    d.heatedChamber = false;
    d.maxChamberTemp = 0;
    d.minLayerHeight = 0.05;
    d.minLayerInc = 0.01;
    d.homeDirectionX = -1;
    d.homeDirectionY = 1;
    d.homeDirectionZ = -1;
    d.offsetX = 1.5;
    d.offsetY = -2.5;
    d.offsetZ = 0.1;
    d.gridX = 10;
    d.gridY = 20;
    d.bedShapeType = 2;
    d.enableMesh = true;
    d.meshFile = "bed.stl";
    d.meshMaterial = "Mat";
    d.meshPositionX = 1;
    d.meshPositionY = 2;
    d.meshPositionZ = 3;
    return d;
}

// Uses EXPECT, so one run reports each compared field that differs instead of stopping at the
// first. Doubles are compared exactly: 0.05 or 0.1 must come back without any rounding.
void expectSame(const DAOPrinterCoreData& a, const DAOPrinterCoreData& b)
{
    EXPECT_EQ(a.Brand, b.Brand);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.volumeX, b.volumeX);
    EXPECT_EQ(a.volumeY, b.volumeY);
    EXPECT_EQ(a.volumeZ, b.volumeZ);
    EXPECT_EQ(a.maxExtruderTemp, b.maxExtruderTemp);
    EXPECT_EQ(a.heatedBed, b.heatedBed);
    EXPECT_EQ(a.maxBedTemp, b.maxBedTemp);
    EXPECT_EQ(a.heatedChamber, b.heatedChamber);
    EXPECT_EQ(a.minLayerHeight, b.minLayerHeight);
    EXPECT_EQ(a.minLayerInc, b.minLayerInc);
    EXPECT_EQ(a.homeDirectionX, b.homeDirectionX);
    EXPECT_EQ(a.homeDirectionY, b.homeDirectionY);
    EXPECT_EQ(a.homeDirectionZ, b.homeDirectionZ);
    EXPECT_EQ(a.offsetX, b.offsetX);
    EXPECT_EQ(a.offsetY, b.offsetY);
    EXPECT_EQ(a.offsetZ, b.offsetZ);
    EXPECT_EQ(a.gridX, b.gridX);
    EXPECT_EQ(a.gridY, b.gridY);
    EXPECT_EQ(a.bedShapeType, b.bedShapeType);
    EXPECT_EQ(a.enableMesh, b.enableMesh);
    EXPECT_EQ(a.meshFile, b.meshFile);
    EXPECT_EQ(a.meshMaterial, b.meshMaterial);
    EXPECT_EQ(a.meshPositionX, b.meshPositionX);
    EXPECT_EQ(a.meshPositionY, b.meshPositionY);
    EXPECT_EQ(a.meshPositionZ, b.meshPositionZ);
}

// The printer view's selection, as a table model of the source file gives it.
class ModelSelection : public PrinterRecordSource
{
public:
    // Set by the test. A default QSqlRecord, with no fields, stands for nothing being selected.
    QSqlRecord record;
    QSqlRecord getSelectedRecord() override { return record; }
};

// Finds the printer and configuration of a source configuration in the target, creating
// what is missing; returns the target configuration key.
qlonglong findOrCreate(QSqlDatabase* src, qlonglong srcConf, QSqlDatabase* tgt, bool& createdCore,
                       bool& createdConf)
{
    // The checks in here are EXPECT because gtest's ASSERT macros return without a value and so
    // need a void function. After a failed check the steps carry on with whatever the outputs
    // hold, such as -1.
    qlonglong srcCore = -1;
    EXPECT_EQ(DAOPrinterConf::LoadParentPrinterCore(src, srcConf, srcCore), 0);
    DAOPrinterCoreData core;
    EXPECT_EQ(DAOPrinterCore::Load(src, srcCore, core), 0);
    QString name, description;
    EXPECT_EQ(DAOPrinterConf::Load(src, srcConf, name, description), 0);

    QVector<qlonglong> keys;
    // Printers are matched by brand and name alone, since keys in one file mean nothing in the
    // other. The lookup lists the newest first, so keys.first() is the latest match.
    EXPECT_EQ(DAOPrinterCore::LoadByBrandAndName(tgt, core.Brand, core.Name, keys), 0);
    qlonglong tgtCore = -1;
    createdCore = keys.isEmpty();
    if (createdCore)
        EXPECT_EQ(DAOPrinterCore::Save_Insert(tgt, core, tgtCore), 0);
    else
        tgtCore = keys.first();
    // The search is limited to the printer just found or created. A new printer has no
    // configurations yet, so creating the printer leads to creating the configuration as well. The
    // list is shared by both lookups because each one replaces its content.
    EXPECT_EQ(DAOPrinterConf::LoadByName(tgt, name, tgtCore, keys), 0);
    qlonglong tgtConf = -1;
    createdConf = keys.isEmpty();
    if (createdConf)
        EXPECT_EQ(DAOPrinterConf::Save_Insert(tgt, name, description, tgtCore, tgtConf), 0);
    else
        tgtConf = keys.first();
    return tgtConf;
}

} // namespace

TEST(PrinterStore, APrinterRoundTripsAndFlagsAreStoredAsOne)
{
    TestDatabase t("printer-roundtrip");
    ASSERT_TRUE(t.ok);
    const DAOPrinterCoreData saved = samplePrinter("Acme", "P1");
    qlonglong key = -1;
    ASSERT_EQ(DAOPrinterCore::Save_Insert(t.db(), saved, key), 0);
    EXPECT_GT(key, 0);
    // The query joins heatedBed 1, enableMesh 1 and heatedChamber 0 into "110".
    EXPECT_EQ(scalar(t.db(), "SELECT heatedBed || enableMesh || heatedChamber FROM PrinterCore").toString(), "110");
    DAOPrinterCoreData loaded;
    ASSERT_EQ(DAOPrinterCore::Load(t.db(), key, loaded), 0);
    expectSame(loaded, saved);

    // There is one row, so no WHERE is needed. Setting 2 shows that a flag other than 0 or 1 still
    // loads as true.
    ASSERT_TRUE(exec(t.db(), "UPDATE PrinterCore SET heatedBed = 2, heatedChamber = 0"));
    ASSERT_EQ(DAOPrinterCore::Load(t.db(), key, loaded), 0);
    EXPECT_TRUE(loaded.heatedBed);
    EXPECT_FALSE(loaded.heatedChamber);
}

TEST(PrinterStore, LoadsWithoutARowLeaveTheirOutputs)
{
    TestDatabase t("printer-norow");
    ASSERT_TRUE(t.ok);
    DAOPrinterCoreData record = samplePrinter("Keep", "Me");
    EXPECT_EQ(DAOPrinterCore::Load(t.db(), 99, record), 0);
    expectSame(record, samplePrinter("Keep", "Me"));
    // With no row the call still returns 0 and 5 stays in place. A caller should preset a value
    // that is no real key, as findOrCreate does with -1.
    qlonglong core = 5;
    EXPECT_EQ(DAOPrinterConf::LoadParentPrinterCore(t.db(), 99, core), 0);
    EXPECT_EQ(core, 5);
    QString name = "n", description = "d";
    EXPECT_EQ(DAOPrinterConf::Load(t.db(), 99, name, description), 0);
    EXPECT_EQ(name, "n");
    EXPECT_EQ(description, "d");
}

TEST(PrinterStore, LookupsListNewestFirstAndOnlyUnderTheirCore)
{
    TestDatabase t("printer-lookups");
    ASSERT_TRUE(t.ok);
    qlonglong a = -1, b = -1, other = -1;
    ASSERT_EQ(DAOPrinterCore::Save_Insert(t.db(), samplePrinter("Acme", "P1"), a), 0);
    ASSERT_EQ(DAOPrinterCore::Save_Insert(t.db(), samplePrinter("Acme", "P2"), other), 0);
    ASSERT_EQ(DAOPrinterCore::Save_Insert(t.db(), samplePrinter("Acme", "P1"), b), 0);
    // The 42 must be gone after the lookup, which shows that the list is replaced.
    QVector<qlonglong> keys = {42};
    ASSERT_EQ(DAOPrinterCore::LoadByBrandAndName(t.db(), "Acme", "P1", keys), 0);
    // The two P1 rows come back latest first, and the P2 row inserted between them is left out.
    EXPECT_EQ(keys, QVector<qlonglong>({b, a}));

    qlonglong c1 = -1, c2 = -1;
    ASSERT_EQ(DAOPrinterConf::Save_Insert(t.db(), "Fine", "", a, c1), 0);
    ASSERT_EQ(DAOPrinterConf::Save_Insert(t.db(), "Fine", "", other, c2), 0);
    // Printer b has the same brand and name as a, but configurations belong to a printer's key, so
    // those of a are not found under it.
    ASSERT_EQ(DAOPrinterConf::LoadByName(t.db(), "Fine", b, keys), 0);
    EXPECT_TRUE(keys.isEmpty()); // exists only under other cores
    ASSERT_EQ(DAOPrinterConf::LoadByName(t.db(), "Fine", a, keys), 0);
    // Only c1 is listed; c2 has the same name but belongs to the other printer.
    EXPECT_EQ(keys, QVector<qlonglong>({c1}));
}

TEST(PrinterStore, FailuresReportTheirTagsAndEmptyTheLists)
{
    TestDatabase t("printer-fail");
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(exec(t.db(), "DROP TABLE PrinterCore"));
    ASSERT_TRUE(exec(t.db(), "DROP TABLE PrinterConf"));
    DAOLog::Capture capture;
    qlonglong key = 7;
    DAOPrinterCoreData record;
    EXPECT_EQ(DAOPrinterCore::Save_Insert(t.db(), record, key), -1);
    EXPECT_EQ(key, 7);
    EXPECT_EQ(DAOPrinterCore::Load(t.db(), 1, record), -1);
    QVector<qlonglong> keys = {1, 2};
    EXPECT_EQ(DAOPrinterCore::LoadByBrandAndName(t.db(), "a", "b", keys), -1);
    // A failed lookup empties the list, while the failed insert above leaves its key at 7.
    EXPECT_TRUE(keys.isEmpty());
    keys = {1};
    EXPECT_EQ(DAOPrinterConf::LoadByName(t.db(), "a", 1, keys), -1);
    EXPECT_TRUE(keys.isEmpty());
    QString n, d;
    EXPECT_EQ(DAOPrinterConf::Load(t.db(), 1, n, d), -1);
    qlonglong core = 0;
    EXPECT_EQ(DAOPrinterConf::LoadParentPrinterCore(t.db(), 1, core), -1);
    const QStringList lines = capture.text().split('\n');
    // The insert writes a three-line report and its tag, the five loads write one line each, and
    // the split adds an empty end: 4 + 5 + 1 = 10.
    ASSERT_EQ(lines.size(), 10) << capture.text().toStdString();
    EXPECT_EQ(lines[3], "Save_InsertError");
    EXPECT_EQ(lines[4], "Load Error ");
    EXPECT_EQ(lines[5], "LoadByBrandAndName Error ");
    EXPECT_EQ(lines[6], "LoadByName Error ");
    EXPECT_EQ(lines[7], "Load Error ");
    // The space at the end belongs to the message in the load tags; the insert tag has none.
    EXPECT_EQ(lines[8], "LoadParentPrinterCore Error ");
}

TEST(PrinterStore, FindOrCreateReusesTheNewestAndCreatesUnderTheRightCore)
{
    TestDatabase src("printer-src"), tgt("printer-tgt");
    ASSERT_TRUE(src.ok && tgt.ok);
    qlonglong srcCore = -1, srcConf = -1;
    ASSERT_EQ(DAOPrinterCore::Save_Insert(src.db(), samplePrinter("Acme", "P1"), srcCore), 0);
    ASSERT_EQ(DAOPrinterConf::Save_Insert(src.db(), "Fine", "0.1 mm", srcCore, srcConf), 0);

    bool createdCore = false, createdConf = false;
    const qlonglong first = findOrCreate(src.db(), srcConf, tgt.db(), createdCore, createdConf);
    EXPECT_TRUE(createdCore);
    EXPECT_TRUE(createdConf);
    qlonglong tgtCore = -1;
    // Goes back from the new configuration to its printer, which checks the stored link as well as
    // the copied record.
    DAOPrinterConf::LoadParentPrinterCore(tgt.db(), first, tgtCore);
    DAOPrinterCoreData copy;
    DAOPrinterCore::Load(tgt.db(), tgtCore, copy);
    expectSame(copy, samplePrinter("Acme", "P1"));

    // a second, newer printer of the same brand and name takes the configuration next time
    qlonglong newer = -1;
    // The configuration made by the first call stays under the older printer. The next call picks
    // this newer one, finds no "Fine" under it and creates only the configuration.
    ASSERT_EQ(DAOPrinterCore::Save_Insert(tgt.db(), samplePrinter("Acme", "P1"), newer), 0);
    const qlonglong second = findOrCreate(src.db(), srcConf, tgt.db(), createdCore, createdConf);
    EXPECT_FALSE(createdCore);
    EXPECT_TRUE(createdConf);
    qlonglong parent = -1;
    DAOPrinterConf::LoadParentPrinterCore(tgt.db(), second, parent);
    EXPECT_EQ(parent, newer);
    // and both are found as they are the third time
    EXPECT_EQ(findOrCreate(src.db(), srcConf, tgt.db(), createdCore, createdConf), second);
    EXPECT_FALSE(createdCore);
    EXPECT_FALSE(createdConf);
}

TEST(PrinterStore, CopiesTheSelectedRecordAndNothingWhenNoneIsSelected)
{
    TestDatabase src("printer-record-src"), tgt("printer-record-tgt");
    ASSERT_TRUE(src.ok && tgt.ok);
    qlonglong key = -1;
    ASSERT_EQ(DAOPrinterCore::Save_Insert(src.db(), samplePrinter("Acme", "P9"), key), 0);
    QSqlTableModel model(nullptr, *src.db());
    // SQLite ignores case in table names, so this is the PrinterCore table the other statements
    // use.
    model.setTable("printercore");
    // The model has no rows until select() has run, so this must come before rowCount() and
    // record().
    ASSERT_TRUE(model.select());
    ASSERT_EQ(model.rowCount(), 1);
    ModelSelection view;
    // record() returns a copy of the row, so the selection does not depend on the model
    // afterwards.
    view.record = model.record(0);
    // The row has one column more than the 28 fields samplePrinter sets. A column added to the
    // table shows up here first.
    ASSERT_EQ(view.record.count(), 29);

    qlonglong copied = -1;
    ASSERT_EQ(DAOPrinterCore::Save_InsertFromRecord(tgt.db(), &view, copied), 0);
    DAOPrinterCoreData loaded;
    ASSERT_EQ(DAOPrinterCore::Load(tgt.db(), copied, loaded), 0);
    expectSame(loaded, samplePrinter("Acme", "P9"));

    view.record = QSqlRecord();
    qlonglong untouched = 55;
    DAOLog::Capture capture;
    EXPECT_EQ(DAOPrinterCore::Save_InsertFromRecord(tgt.db(), &view, untouched), -1);
    EXPECT_EQ(untouched, 55);
    // With an empty record only the tag is logged, without the three-line statement report that a
    // failed insert writes.
    EXPECT_EQ(capture.text(), "Save_InsertFromRecordError\n");
    // The one row is the copy made above, so the refused call added nothing.
    EXPECT_EQ(scalar(tgt.db(), "SELECT COUNT(*) FROM PrinterCore").toInt(), 1);
}
