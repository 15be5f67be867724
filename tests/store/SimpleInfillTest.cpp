// The quick slicer's infills stored as the patterns it generates, and read back.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "store/DAOInfill.h"
#include "store/DAOLog.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

// Line spacing at full density is 0.4 / 0.20 = 2.0. The patterns that store several line
// directions widen it by their count, so kind 2 gets 4.0 and kind 3 gets 6.0.
TEST(SimpleInfill, RowsAndPiecesAtWidthPointFourAndDensityTwenty)
{
    struct Case {
        uint32_t kind;
        const char* rows;   // table: distances in insert order
        // Text fed to the checksum, one piece per stored row without separators. Kind 2 stores
        // three rows of 4.0 and each adds "4", giving "444", while SQLite prints the same value as
        // "4.0".
        QByteArray pieces;
    };
    const Case cases[] = {
        {1, "line 2.0", "2"},
        {2, "line 4.0,4.0 grid 4.0", "444"},
        {3, "line 6.0,6.0,6.0 triangle 6.0", "6666"},
        {4, "concentric 2.0", "2"},
        {6, "zigzag 2.0", "2"},
        {8, "roundzigzag 2.0", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new database for each case lets the literal base key 1 below mean the row inserted
        // next.
        TestDatabase t("simple-infill");
        ASSERT_TRUE(t.ok);
        ASSERT_TRUE(exec(t.db(), QString("INSERT INTO infillbaseconf (Name, FK_infilltype) VALUES ('B', %1)").arg(c.kind)));
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        ASSERT_EQ(DAOInfill::SaveProfile_SimpleInfill(t.db(), c.kind, 1, 0.4, 20, &onSave), 0);
        EXPECT_EQ(onSave.result(), QCryptographicHash::hash(c.pieces, QCryptographicHash::Sha1));
        QStringList rows;
        for (const char* table : {"line", "grid", "triangle", "concentric", "zigzag", "roundzigzag"}) {
            // The inner ORDER BY PK fixes the insert order before group_concat joins the values. A
            // table with no rows yields NULL, which becomes an empty string and is skipped.
            const QString list = scalar(t.db(), QString("SELECT group_concat(distance, ',') FROM (SELECT distance FROM "
                                                        "%1infillconf WHERE FK_infillbaseconf = 1 ORDER BY PK)")
                                                    .arg(table)).toString();
            if (!list.isEmpty())
                rows << QString(table) + " " + list;
        }
        EXPECT_EQ(rows.join(' '), c.rows);
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        // Loading takes the base key before the kind, the reverse of saving. Kind 1 alone would
        // not reveal a swap, as both arguments are then 1.
        ASSERT_EQ(DAOInfill::LoadProfile_SimpleInfill(t.db(), 1, c.kind, &onLoad), 0);
        EXPECT_EQ(onLoad.result(), onSave.result());
    }
}

TEST(SimpleInfill, HexagonsStoreTheirRadiusAndFailuresReturnTheInsertResult)
{
    TestDatabase t("simple-hex");
    ASSERT_TRUE(t.ok);
    QCryptographicHash h(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOInfill::SaveProfile_SimpleInfill(t.db(), 5, 1, 0.4, 20, &h), 0);
    EXPECT_GT(scalar(t.db(), "SELECT radius FROM hexinfillconf").toDouble(), 0.0);
    // The trigger makes only the insert fail and leaves the table readable, which the row count at
    // the end needs.
    ASSERT_TRUE(exec(t.db(), "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.hexinfillconf "
                             "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    DAOLog::Capture capture;
    EXPECT_EQ(DAOInfill::SaveProfile_SimpleInfill(t.db(), 5, 1, 0.4, 20, &h), -1);
    EXPECT_EQ(capture.text(), "SaveProfile_InsertHexInfill:Error\n");

    QCryptographicHash none(QCryptographicHash::Sha1);
    // Kind 0 succeeds without storing a pattern or adding to the checksum.
    EXPECT_EQ(DAOInfill::SaveProfile_SimpleInfill(t.db(), 0, 1, 0.4, 20, &none), 0);
    EXPECT_EQ(none.result(), QCryptographicHash::hash("", QCryptographicHash::Sha1));
    // Only the first save left a row; the refused one and kind 0 added none.
    EXPECT_EQ(scalar(t.db(), "SELECT COUNT(*) FROM hexinfillconf").toInt(), 1);
}
