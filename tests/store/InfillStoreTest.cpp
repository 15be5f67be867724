// Infill configurations of every kind: rows, checksums and loads.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSqlQuery>

#include "store/DAOInfill.h"
#include "store/DAOLog.h"
#include "tests/store/InfillFixtures.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Every row in the order written, as "table:PK".
QStringList rowsWritten(QSqlDatabase* db)
{
    QStringList rows;
    QSqlQuery q(*db);
    // The rows come grouped in the order of the SELECTs below, one table name per row, and not by
    // the time of writing. The expected lists in the first test use the same grouping.
    q.exec("SELECT 'infillbaseconf', PK, rowid FROM infillbaseconf UNION ALL "
           "SELECT 'lineinfillconf', PK, rowid FROM lineinfillconf UNION ALL "
           "SELECT 'gridinfillconf', PK, rowid FROM gridinfillconf UNION ALL "
           "SELECT 'triangleinfillconf', PK, rowid FROM triangleinfillconf UNION ALL "
           "SELECT 'concentricinfillconf', PK, rowid FROM concentricinfillconf UNION ALL "
           "SELECT 'hexinfillconf', PK, rowid FROM hexinfillconf UNION ALL "
           "SELECT 'stronghexinfillconf', PK, rowid FROM stronghexinfillconf UNION ALL "
           "SELECT 'zigzaginfillconf', PK, rowid FROM zigzaginfillconf UNION ALL "
           "SELECT 'roundzigzaginfillconf', PK, rowid FROM roundzigzaginfillconf");
    while (q.next())
        rows << q.value(0).toString();
    return rows;
}

} // namespace

TEST(InfillStore, EveryKindRoundTripsWithEqualChecksums)
{
    // The number of rows follows from the parts. A grid has two line sets, which makes three
    // bases, two line rows and one grid row. A triangle has three, which makes four bases, three
    // line rows and one triangle row.
    struct Case {
        qlonglong kind;
        QStringList tables; // rows per table, in the order a save writes them (one table each)
    };
    const Case cases[] = {
        {0, {"infillbaseconf"}},
        {1, {"infillbaseconf", "lineinfillconf"}},
        {2, {"infillbaseconf", "infillbaseconf", "infillbaseconf", "lineinfillconf", "lineinfillconf",
             "gridinfillconf"}},
        {3, {"infillbaseconf", "infillbaseconf", "infillbaseconf", "infillbaseconf", "lineinfillconf",
             "lineinfillconf", "lineinfillconf", "triangleinfillconf"}},
        {4, {"infillbaseconf", "concentricinfillconf"}},
        {5, {"infillbaseconf", "hexinfillconf"}},
        {6, {"infillbaseconf", "zigzaginfillconf"}},
        {7, {"infillbaseconf", "stronghexinfillconf"}},
        {8, {"infillbaseconf", "roundzigzaginfillconf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new database for each kind, so that rowsWritten sees the rows of this one save.
        TestDatabase t("infill-kinds");
        ASSERT_TRUE(t.ok);
        const DAOInfillModel saved = infillOfKind(c.kind);
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        // A made-up key that the save has to replace. Both checks after the call are needed,
        // because 12345 would pass as greater than 0.
        qlonglong key = 12345;
        DAOLog::Capture quiet;
        ASSERT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 3, saved, key, &onSave), 0);
        ASSERT_GT(key, 0);
        ASSERT_NE(key, 12345);
        EXPECT_EQ(rowsWritten(t.db()), c.tables);
        EXPECT_EQ(scalar(t.db(), QString("SELECT FK_infilltype FROM infillbaseconf WHERE PK = %1").arg(key))
                      .toLongLong(), c.kind);

        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        DAOInfillModel loaded;
        DAOInfillShown shown;
        ASSERT_EQ(DAOInfill::LoadProfile_InfillBase(t.db(), key, loaded, &onLoad, &shown), 0);
        // Holds only if the load feeds the same texts in the same order as the save, down to the
        // way numbers are written. A change to one side has to be made on the other as well.
        EXPECT_EQ(onLoad.result().toHex().toStdString(), onSave.result().toHex().toStdString());
        EXPECT_TRUE(sameStoredInfill(loaded, saved));
        EXPECT_TRUE(shown.baseRead);
        EXPECT_EQ(shown.kind, c.kind);
        // Kind 0 has no entry in infilltype. The load still succeeds and returns the base, and
        // typeFound tells this apart from a known kind.
        EXPECT_EQ(shown.typeFound, c.kind != 0);
        EXPECT_EQ(DAOInfill::GetInfillType(t.db(), key), int(c.kind));
    }
}

TEST(InfillStore, SaveRowsKeepTheirOrderAndLinks)
{
    TestDatabase t("infill-grid-order");
    ASSERT_TRUE(t.ok);
    qlonglong key = -1;
    ASSERT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 3, infillOfKind(2), key, nullptr), 0);
    // horizontal base, its line, vertical base, its line, own base, grid row of distance 0.0
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(Name, ',') FROM (SELECT Name FROM infillbaseconf ORDER BY PK)")
                  .toString(), "H,V,Own");
    // Each line row points to the sub-base written just before it: base 1 has distance 3.0 and
    // base 2 has 4.0.
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(FK_infillbaseconf || '=' || distance, ',') FROM "
                             "(SELECT * FROM lineinfillconf ORDER BY PK)").toString(), "1=3.0,2=4.0");
    EXPECT_EQ(scalar(t.db(), "SELECT FK_horizontal_infillbaseconf || ',' || FK_vertical_infillbaseconf || ',' || "
                             "distance || ',' || FK_infillbaseconf FROM gridinfillconf").toString(),
              QString("1,2,0.0,%1").arg(key));
    // The sub-bases take keys 1 and 2, so the grid's own base becomes 3. The caller gets this base
    // key, not the key of the grid row.
    EXPECT_EQ(key, 3);
}

TEST(InfillStore, KindOneAddsEightPiecesOffsetBeforeOverlap)
{
    TestDatabase t("infill-pieces");
    ASSERT_TRUE(t.ok);
    DAOInfillModel m = infillOfKind(1);
    // The checksum runs over the joined texts without separators: Own, Own text, 0.5, 15, 45,
    // 0.42, 1 and 2 become one string. Only the order of the values and their written form matter,
    // so moving or reformatting one changes the result.
    QCryptographicHash h(QCryptographicHash::Sha1);
    qlonglong key = -1;
    ASSERT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 3, m, key, &h), 0);
    // Name, Description, offset, overlap, rotation, width, kind, distance
    EXPECT_EQ(h.result(), QCryptographicHash::hash("OwnOwn text0.51545"
                                                   "0.4212",
                                                   QCryptographicHash::Sha1));
    // SQLite shows the stored real as 15.0, while the checksum above uses 15. The checksum text is
    // therefore not the column's text form. The differing values also reveal it if the two columns
    // are swapped.
    EXPECT_EQ(scalar(t.db(), "SELECT offset || '/' || overlap FROM infillbaseconf").toString(), "0.5/15.0");
}

TEST(InfillStore, ANullDescriptionLoadsEmptyAndAddsNothing)
{
    TestDatabase t("infill-null");
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(exec(t.db(), "INSERT INTO infillbaseconf (Name, overlap, offset, rotation, extrusionWidth, "
                             "FK_infilltype, FK_printerconf) VALUES ('N', 15, 0.5, 0, 0.4, 4, 2)"));
    ASSERT_TRUE(exec(t.db(), "INSERT INTO concentricinfillconf (distance, FK_infillbaseconf) VALUES (1, 1)"));
    QCryptographicHash h(QCryptographicHash::Sha1);
    DAOInfillModel m;
    // An old text that must be gone after the load, so a NULL column overwrites the field rather
    // than leaving it alone.
    m.base.Description = "old";
    ASSERT_EQ(DAOInfill::LoadProfile_InfillBase(t.db(), 1, m, &h), 0);
    EXPECT_EQ(m.base.Description, "");
    // The pieces are N, 0.5, 15, 0, 0.4, 4 and the distance 1. The missing description leaves no
    // trace, not even a placeholder.
    EXPECT_EQ(h.result(), QCryptographicHash::hash("N0.51500.441", QCryptographicHash::Sha1));
}

TEST(InfillStore, MissingRowsAreReportedWithTheirKey)
{
    TestDatabase t("infill-missing");
    ASSERT_TRUE(t.ok);
    DAOInfillModel m;
    {
        DAOLog::Capture capture;
        // A missing base row is an error, unlike an unknown type on an existing row, which the
        // next test loads with 0.
        EXPECT_EQ(DAOInfill::LoadProfile_InfillBase(t.db(), 77, m, nullptr), -1);
        const QStringList lines = capture.text().split('\n');
        ASSERT_EQ(lines.size(), 5) << capture.text().toStdString();
        EXPECT_TRUE(lines[0].startsWith("SELECT Name, Description, overlap"));
        EXPECT_EQ(lines[3], "LoadProfile_InfillBaseHelper fk_infillbaseconf = 77");
    }
    {
        DAOLog::Capture capture;
        EXPECT_EQ(DAOInfill::GetInfillType(t.db(), 77), -1);
        EXPECT_EQ(capture.text().split('\n').size(), 5); // four lines
        EXPECT_TRUE(capture.text().endsWith("GetInfillType fk_infillbaseconf = 77\n"));
    }
    {
        DAOLog::Capture capture;
        // 9 is a marker: on failure the output keeps the caller's value, so the return code has to
        // be checked before the distance is used.
        double distance = 9;
        EXPECT_EQ(DAOInfill::LoadProfile_LineDistanceByKey(t.db(), 77, distance), -1);
        EXPECT_EQ(distance, 9);
        EXPECT_EQ(capture.text().split('\n').size(), 4);
    }
}

TEST(InfillStore, KindsOutsideTheTableLoadTheBaseAloneAndSaveNoKey)
{
    TestDatabase t("infill-kind9");
    ASSERT_TRUE(t.ok);
    // Type 9 has no entry in infilltype, so the row exists but its type cannot be resolved.
    // GetInfillType answers 0 for this, and -1 when the row itself is missing.
    ASSERT_TRUE(exec(t.db(), "INSERT INTO infillbaseconf (Name, FK_infilltype) VALUES ('Nine', 9)"));
    EXPECT_EQ(DAOInfill::GetInfillType(t.db(), 1), 0);
    DAOInfillModel m;
    QCryptographicHash h(QCryptographicHash::Sha1);
    DAOInfillShown shown;
    EXPECT_EQ(DAOInfill::LoadProfile_InfillBase(t.db(), 1, m, &h, &shown), 0);
    EXPECT_EQ(m.base.Name, "Nine");
    EXPECT_FALSE(shown.typeFound);
    // The base values are loaded but not added to the checksum, which equals that of no data at
    // all.
    EXPECT_EQ(h.result(), QCryptographicHash::hash("", QCryptographicHash::Sha1));

    DAOInfillModel nine = infillOfKind(9);
    qlonglong key = 5;
    DAOLog::Capture capture;
    // The save returns 0 although nothing was stored. The sign is the key, which is set to -1, so
    // a caller has to look at it as well as at the return value. Kind 0 behaves differently and
    // does write its base row.
    EXPECT_EQ(DAOInfill::SaveProfile_InsertInfillBase(t.db(), 1, nine, key, &h), 0);
    EXPECT_EQ(key, -1);
    EXPECT_EQ(capture.text(), "SaveProfile_InsertInfillBase Unknown kind of tab for infill....\n");
    EXPECT_EQ(scalar(t.db(), "SELECT COUNT(*) FROM infillbaseconf").toInt(), 1);
}

TEST(InfillStore, PatternInsertsHashBeforeTheyRunAndTagAsTheyShould)
{
    TestDatabase t("infill-tags");
    ASSERT_TRUE(t.ok);
    for (const char* table : {"gridinfillconf", "triangleinfillconf", "concentricinfillconf", "hexinfillconf",
                              "stronghexinfillconf", "zigzaginfillconf", "roundzigzaginfillconf", "lineinfillconf"})
        ASSERT_TRUE(exec(t.db(), QString("DROP TABLE %1").arg(table)));
    // With the tables dropped, every insert below fails, and one shared checksum collects what the
    // calls added before failing.
    QCryptographicHash h(QCryptographicHash::Sha1);
    qlonglong key = -1;
    // Unlike the other inserts, the linear one takes its distance from a variable and has no
    // checksum argument. That is why 1.5 does not turn up in the expected text.
    double d = 1.5;
    DAOLog::Capture capture;
    EXPECT_EQ(DAOInfill::SaveProfile_InsertGridInfill(t.db(), 1, 2, 3, 0.0, key, &h), -1);
    EXPECT_EQ(DAOInfill::SaveProfile_InsertTriangleInfill(t.db(), 1, 2, 3, 4, 0.0, key, &h), -1);
    EXPECT_EQ(DAOInfill::SaveProfile_InsertConcentricInfill(t.db(), 1, 1.0, key, &h), -1);
    EXPECT_EQ(DAOInfill::SaveProfile_InsertHexInfill(t.db(), 1, 2.0, key, &h), -1);
    EXPECT_EQ(DAOInfill::SaveProfile_InsertStrongHexInfill(t.db(), 1, 3.0, key, &h), -1);
    EXPECT_EQ(DAOInfill::SaveProfile_InsertZigZagInfill(t.db(), 1, 4.0, key, &h), -1);
    EXPECT_EQ(DAOInfill::SaveProfile_InsertRoundZigZagInfill(t.db(), 1, 5.0, key, &h), -1);
    EXPECT_EQ(DAOInfill::SaveProfile_InsertLinearInfill(t.db(), 1, d, key), -1);
    EXPECT_EQ(key, -1);
    // One digit per call in call order: 0 for the grid, 0 for the triangle, then 1 to 5. A value
    // that is added only after a successful insert would be missing.
    EXPECT_EQ(h.result(), QCryptographicHash::hash("0012345", QCryptographicHash::Sha1));
    QStringList lines = capture.text().split('\n');
    // Grid and triangle log four lines each and the other six calls one each, which makes 14, plus
    // the empty piece after the final newline.
    ASSERT_EQ(lines.size(), 15) << capture.text().toStdString();
    EXPECT_EQ(lines[0], "SaveProfile_InsertGridInfillError");
    EXPECT_TRUE(lines[1].startsWith("INSERT INTO gridinfillconf"));
    EXPECT_EQ(lines[4], "SaveProfile_InsertTriangleInfillError");
    EXPECT_TRUE(lines[5].startsWith("INSERT INTO triangleinfillconf"));
    EXPECT_EQ(lines[8], "SaveProfile_InsertConcentricInfill:Error");
    EXPECT_EQ(lines[9], "SaveProfile_InsertHexInfill:Error");
    EXPECT_EQ(lines[10], "SaveProfile_InsertStrongHexInfill:Error");
    EXPECT_EQ(lines[11], "SaveProfile_InsertZigZagInfillError");
    EXPECT_EQ(lines[12], "SaveProfile_InsertRoundZigZagInfillError");
    EXPECT_EQ(lines[13], "SaveProfile_InsertLinearInfillError");
}

TEST(InfillStore, SimpleLayoutChecksumsFollowTheLineRowsByKey)
{
    TestDatabase t("infill-simple");
    ASSERT_TRUE(t.ok);
    // a quick-profile grid: both line rows hang on the configuration's own base
    ASSERT_TRUE(exec(t.db(), "INSERT INTO infillbaseconf (Name, FK_infilltype) VALUES ('G', 2)"));
    ASSERT_TRUE(exec(t.db(), "INSERT INTO lineinfillconf (distance, FK_infillbaseconf) VALUES (4.5, 1)"));
    ASSERT_TRUE(exec(t.db(), "INSERT INTO lineinfillconf (distance, FK_infillbaseconf) VALUES (5.5, 1)"));
    ASSERT_TRUE(exec(t.db(), "INSERT INTO gridinfillconf (FK_horizontal_infillbaseconf, FK_vertical_infillbaseconf, "
                             "distance, FK_infillbaseconf) VALUES (2, 1, 4.0, 1)"));
    // The grid row names line row 2 as horizontal and 1 as vertical, the reverse of their
    // insertion. The checksum must follow these keys and read 5.5, then 4.5, then the grid's own
    // distance 4. Reading the line rows in table order would give 4.5 first.
    QCryptographicHash h(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOInfill::LoadProfile_SimpleInfill(t.db(), 1, 2, &h), 0);
    EXPECT_EQ(h.result(), QCryptographicHash::hash("5.54.54", QCryptographicHash::Sha1));
    QCryptographicHash none(QCryptographicHash::Sha1);
    // Kind 0 has no pattern to read, so the call succeeds without touching the checksum.
    EXPECT_EQ(DAOInfill::LoadProfile_SimpleInfill(t.db(), 1, 0, &none), 0);
    EXPECT_EQ(none.result(), QCryptographicHash::hash("", QCryptographicHash::Sha1));
    DAOLog::Capture quiet;
    EXPECT_EQ(DAOInfill::LoadProfile_SimpleInfill(t.db(), 1, 5, &none), -1); // no hex row
}
