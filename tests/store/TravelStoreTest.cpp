// Travel rows, computation rows and the stored print-order trees compared.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSqlQuery>

#include "slicing/travel/TravelOrderConfiguration.h"
#include "store/DAOLog.h"
#include "store/DAOTConf.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Every field different from zero and from its neighbours.
DAOTConfData sample(bool helicoidal)
{
    // Flags that are not set below, such as useFollowDirection, keep their defaults and stand as 0
    // in the digest text of the first test. A changed default therefore changes that digest.
    DAOTConfData r;
    // SaveProfile_TConf takes the name and the description as arguments and stores those, not
    // these two. The texts are chosen so that they would stand out if they reached a row.
    r.Name = "ignored";
    r.Description = "ignored too";
    r.useLocalMoveMatrix = true;
    r.bucketSize = 20000;
    r.useChebyshevDistance = true;
    r.followDirectionWeight = 3;
    r.minimizeRetraction = true;
    r.cutExtrusionBeforeMoveDistance = 2000;
    r.wipeBeforeRetractionDistance = 5100;
    r.wipeAfterRetractionDistance = 5200;
    r.retractBetweenLayers = true;
    r.maxNonRetractionMoveDistance = 40000;
    r.wipeBeforeDeRetractionDistance = 5300;
    r.gridGranularity = 10000;
    r.gridNeighbourLevels = 2;
    r.avoidCrossingPerimeters = true;
    r.additionalOffsetDistance = 400;
    // This switch decides whether the helicoidal settings are hashed. The six values after it are
    // set in both cases, so a digest that took them in with the switch off would not match.
    r.hasHelicoidalLayerChange = helicoidal;
    r.helicoidalDistance = 1.25;
    r.hasHelicoidalOffset = true;
    r.helicoidalOffset = 0.3;
    r.hasHelicoidalOverrideSpeed = true;
    r.helicoidalXYSpeed = 1800;
    r.helicoidalMode = 2;
    return r;
}

QByteArray digest(const QByteArray& text) { return QCryptographicHash::hash(text, QCryptographicHash::Sha1); }

// Inserts count rows named after the feature keys, in the given order of positions.
void insertRows(QSqlDatabase* db, qlonglong computation, const QList<int>& positions, const DAOTConfData& r)
{
    // The order of positions is the order of insertion, which lets a test store the same rows back
    // to front. A failed ASSERT_EQ leaves this helper but not the calling test, which goes on with
    // the rows stored so far.
    for (int p : positions)
        ASSERT_EQ(DAOTConf::SaveProfile_TConf(db, DAOTConf::featureKeys()[p], "QuickSlice", r, computation, nullptr),
                  0);
}

} // namespace

TEST(TravelStore, ARecordHashes31TextsOr38WithTheHelicoidalChange)
{
    // fields 3 to 31 of sample(), in declaration order
    const QByteArray base = QStringList({"Name", "Desc", "1", "20000", "1", "0", "3", "1", "0", "2000", "0", "5100",
                                         "0", "5200", "1", "0", "0", "40000", "0", "0", "0", "5300", "0", "10000",
                                         "2", "1", "0", "400", "0", "0", "0"})
                                .join("")
                                .toUtf8();
    // Sha1_TConf reads both names from the record itself, unlike the save, so the placeholder
    // texts of sample() are replaced first.
    DAOTConfData off = sample(false);
    off.Name = "Name";
    off.Description = "Desc";
    QCryptographicHash h(QCryptographicHash::Sha1);
    DAOTConf::Sha1_TConf(off, &h);
    EXPECT_EQ(h.result(), digest(base));

    // With the switch on, seven texts follow the 31: the switch itself, 1.25, 1, 0.3, 1, 1800 and
    // 2. With it off nothing is added, not even a 0 for the switch.
    DAOTConfData on = off;
    on.hasHelicoidalLayerChange = true;
    QCryptographicHash g(QCryptographicHash::Sha1);
    DAOTConf::Sha1_TConf(on, &g);
    EXPECT_EQ(g.result(), digest(base + "1" "1.25" "1" "0.3" "1" "1800" "2"));
}

TEST(TravelStore, ARowReadBackHashesAsInserted)
{
    // Both settings are run because the switch changes how many texts are hashed, and the save and
    // the load have to agree on that.
    for (bool helicoidal : {false, true}) {
        SCOPED_TRACE(helicoidal);
        TestDatabase t("travel-row");
        ASSERT_TRUE(t.ok);
        const DAOTConfData saved = sample(helicoidal);
        QCryptographicHash onSave(QCryptographicHash::Sha1);
        ASSERT_EQ(DAOTConf::SaveProfile_TConf(t.db(), "Insets", "QuickSlice", saved, 4, &onSave), 0);
        // One text checks four columns at once: the flag is stored as 1, the computation key is
        // the 4 that was passed, and both names come from the arguments and not from the record.
        EXPECT_EQ(scalar(t.db(), "SELECT useChebyshevDistance || '/' || fk_travelcomputation || '/' || Name || '/' "
                                 "|| Description FROM travelconf").toString(), "1/4/Insets/QuickSlice");
        EXPECT_TRUE(scalar(t.db(), "SELECT FK_travelconftype FROM travelconf").isNull());

        QSqlQuery q(*t.db());
        // The 38 columns are listed in the order in which their texts are hashed, from Name to
        // helicoidalMode. LoadProfile_TConf is handed this query already standing on a row, so
        // next() has to be called before it.
        ASSERT_TRUE(q.exec("SELECT Name, Description, useLocalMoveMatrix, bucketSize, useChebyshevDistance, "
                           "useFollowDirection, followDirectionWeight, minimizeRetraction, "
                           "enableCutExtrusionBeforeMove, cutExtrusionBeforeMoveDistance, enableWipeBeforeRetraction, "
                           "wipeBeforeRetractionDistance, enableWipeAfterRetraction, wipeAfterRetractionDistance, "
                           "retractBetweenLayers, forceRetractionBetweenSeqIslands, forceRetractionAboveDistance, "
                           "maxNonRetractionMoveDistance, nonStationaryRetraction, nonStationaryDeRetraction, "
                           "enableWipeBeforeDeRetraction, wipeBeforeDeRetractionDistance, useGridMoveMatrix, "
                           "gridGranularity, gridNeighbourLevels, avoidCrossingPerimeters, additionalOffset, "
                           "additionalOffsetDistance, acpShortestOne, acpFollowPerimetersDirection, "
                           "avoidCrossingPerimetersSecondStage, hasHelicoidalLayerChange, helicoidalDistance, "
                           "hasHelicoidalOffset, helicoidalOffset, hasHelicoidalOverrideSpeed, helicoidalXYSpeed, "
                           "helicoidalMode FROM travelconf"));
        ASSERT_TRUE(q.next());
        DAOTConfData loaded;
        QCryptographicHash onLoad(QCryptographicHash::Sha1);
        EXPECT_EQ(DAOTConf::LoadProfile_TConf(loaded, q, &onLoad), 0);
        // Equal digests compare all hashed fields at once, and a double has to give the same text
        // after its trip through the database. With the switch off the helicoidal values are not
        // hashed, so the checks of helicoidalOffset and helicoidalXYSpeed below are what covers
        // them then.
        EXPECT_EQ(onLoad.result(), onSave.result());
        EXPECT_EQ(loaded.Name, "Insets");
        EXPECT_EQ(loaded.wipeBeforeDeRetractionDistance, 5300);
        EXPECT_DOUBLE_EQ(loaded.helicoidalOffset, 0.3);
        EXPECT_EQ(loaded.helicoidalXYSpeed, 1800);
    }
}

TEST(TravelStore, MoveAssignmentSwapsTheTexts)
{
    DAOTConfData a = sample(true), b;
    a.Name = "A";
    b.Name = "B";
    b.Description = "dB";
    // The record moved from is read again below. That is sound here because this assignment
    // exchanges the texts, so a holds the former texts of b and not some unspecified leftover.
    b = std::move(a);
    EXPECT_EQ(b.Name, "A");
    EXPECT_EQ(a.Name, "B");
    EXPECT_EQ(a.Description, "dB");
    EXPECT_EQ(b.helicoidalMode, 2);
    EXPECT_EQ(a.helicoidalMode, 2); // the numbers are copied
}

TEST(TravelStore, ComputationRowHashesBeforeItsInsert)
{
    TestDatabase t("travel-computation");
    ASSERT_TRUE(t.ok);
    QCryptographicHash h(QCryptographicHash::Sha1);
    qlonglong key = -1;
    ASSERT_EQ(DAOTConf::SaveProfile_TravelComputation(t.db(), 3, "QuickSlice", "", 0, &key, &h), 0);
    EXPECT_GT(key, 0);
    // The name, the empty description and the number 0 are hashed; the printer key 3 is not.
    EXPECT_EQ(h.result(), digest("QuickSlice0"));
    ASSERT_TRUE(exec(t.db(), "DROP TABLE travelcomputationconf"));
    QCryptographicHash f(QCryptographicHash::Sha1);
    // A value that no insert here would give, so a key written in spite of the failure is noticed.
    // The caller's variable may change only when a row exists.
    qlonglong untouched = 77;
    DAOLog::Capture capture;
    EXPECT_EQ(DAOTConf::SaveProfile_TravelComputation(t.db(), 3, "N", "D", 1, &untouched, &f), -1);
    EXPECT_EQ(untouched, 77);
    // The texts are in the hash although the insert failed, the reverse of the support rows. After
    // -1 the digest covers a row that was not stored, so it says nothing about the file.
    EXPECT_EQ(f.result(), digest("ND1"));
    EXPECT_EQ(capture.text(), "SaveProfile_TravelComputationError\n");
}

TEST(TravelStore, TravelRowsCompareByName)
{
    TestDatabase one("travel-equals-a");
    TestDatabase two("travel-equals-b", "other.db");
    ASSERT_TRUE(one.ok && two.ok);
    QList<int> all;
    for (int i = 0; i < DAOTConf::kFeatureCount; ++i)
        all << i;
    // The same 18 rows inserted back to front. A comparison that paired rows by position would set
    // the first feature against the last; pairing by name makes the files equal.
    QList<int> reversed(all.rbegin(), all.rend());
    DAOLog::Capture quiet;
    insertRows(one.db(), 1, all, sample(true));
    insertRows(two.db(), 1, reversed, sample(true));
    TConfDiff same;
    EXPECT_TRUE(DAOTConf::Equals_TConf(one.db(), two.db(), 1, 1, same));
    EXPECT_EQ(same.configs.size(), 18u);

    // 17 rows against 18: unequal, no per-index result
    insertRows(two.db(), 2, all.mid(1), sample(true));
    TConfDiff shorter;
    EXPECT_FALSE(DAOTConf::Equals_TConf(one.db(), two.db(), 1, 2, shorter));
    EXPECT_TRUE(shorter.configs.empty());

    // one setting in one row, retractBetweenLayers included
    struct Change {
        const char* column;
        int value;
    };
    // Each value differs from the one in sample(), where retractBetweenLayers is true, bucketSize
    // is 20000 and helicoidalMode is 2, so the update always makes a real difference.
    const Change changes[] = {{"retractBetweenLayers", 0}, {"bucketSize", 1}, {"helicoidalMode", 1}};
    for (const Change& c : changes) {
        SCOPED_TRACE(c.column);
        // c is a reference into the array, so the pointer difference is its index and the keys are
        // 10, 11 and 12. Every change gets its own 18 rows and does not disturb those of another
        // computation in the same file.
        const qlonglong key = 10 + (&c - changes);
        insertRows(two.db(), key, all, sample(true));
        ASSERT_TRUE(exec(two.db(), QString("UPDATE travelconf SET %1 = %2 WHERE fk_travelcomputation = %3 AND "
                                           "Name = 'Top'").arg(c.column).arg(c.value).arg(key)));
        TConfDiff d;
        EXPECT_FALSE(DAOTConf::Equals_TConf(one.db(), two.db(), 1, key, d));
        ASSERT_EQ(d.configs.size(), 18u);
        // The position of a feature in the result is looked up and not assumed: srcNames and
        // configs share their index.
        const int top = d.srcNames.indexOf("Top");
        EXPECT_FALSE(d.configs[top].first);
        // The row after Top, or the first one if Top is the last, must still be equal: one changed
        // setting may not mark other rows.
        EXPECT_TRUE(d.configs[(top + 1) % 18].first);
    }
}

TEST(TravelStore, StoredTreesCompareNodeByNode)
{
    TestDatabase one("order-equals-a");
    TestDatabase two("order-equals-b", "other.db");
    ASSERT_TRUE(one.ok && two.ok);
    // computation 1: Main group with Insets and Top/Bottom children, then Infills
    auto tree = [](QSqlDatabase* db, qlonglong fk, const QString& insetText, bool extraChild) {
        const QString s = QString("INSERT INTO travelorderconf (FK_travelcomputationconf, name, inset, debug, "
                                  "FK_parent, type) VALUES ");
        ASSERT_TRUE(exec(db, s + QString("(%1, 'Merge', '', 0, NULL, 3)").arg(fk)));
        // The children need the key of their parent. It is read straight after the insert, while
        // the Merge row still has the highest key; a row inserted in between would become the
        // parent instead.
        const qlonglong merge = scalar(db, "SELECT max(PK) FROM travelorderconf").toLongLong();
        ASSERT_TRUE(exec(db, s + QString("(%1, 'Insets', '%2', 0, %3, 1)").arg(fk).arg(insetText).arg(merge)));
        ASSERT_TRUE(exec(db, s + QString("(%1, 'Top/Bottom', '', 0, %2, 2)").arg(fk).arg(merge)));
        if (extraChild) {
            ASSERT_TRUE(exec(db, s + QString("(%1, 'Skirt', '', 0, %2, 1)").arg(fk).arg(merge)));
        }
        ASSERT_TRUE(exec(db, s + QString("(%1, 'Infills', '', 0, NULL, 2)").arg(fk)));
    };
    // Trees are picked by computation key. Source 1 has two children under Merge and source 4 has
    // three; targets 1 and 2 have two and target 3 has three. The inset text differs in targets 1
    // and 2, but only target 2 names another order, so the comparison has to go by the meaning of
    // the text and not by its letters.
    tree(one.db(), 1, "Inside to Outside", false);
    tree(two.db(), 1, "Inside to Outside (fast)", false); // same print order
    tree(two.db(), 2, "Outside to Inside", false);
    tree(two.db(), 3, "Inside to Outside", true);
    tree(one.db(), 4, "Inside to Outside", true);
    DAOLog::Capture quiet;
    {
        // Nodes without a parent are the tops, and srcVisit holds the descendants of each top
        // under the same index. Here that is two tops, Merge with Insets and Top/Bottom below it,
        // and Infills with none. The parent pointers lead to nodes held by d, so they are good
        // only as long as d lives.
        TOrderDiff d;
        EXPECT_TRUE(DAOTConf::Equals_Order(one.db(), two.db(), 1, 1, d));
        ASSERT_EQ(d.srcTops.size(), 2u);
        ASSERT_EQ(d.srcVisit[0].size(), 2u);
        EXPECT_EQ(d.srcVisit[0][1]->Name, "Top/Bottom");
        EXPECT_EQ(d.srcVisit[0][1]->parent, d.srcTops[0].get());
        EXPECT_EQ(d.srcVisit[0][0]->Type, 1u);
        EXPECT_TRUE(d.srcVisit[1].empty());
    }
    {
        // results runs beside srcVisit: entry [0][0] is the pair of Insets nodes, whose second
        // part tells which setting differs. The target node shows the order that was read from its
        // text.
        TOrderDiff d;
        EXPECT_FALSE(DAOTConf::Equals_Order(one.db(), two.db(), 1, 2, d));
        ASSERT_EQ(d.results[0].size(), 2u);
        EXPECT_FALSE(d.results[0][0].first);
        EXPECT_TRUE(d.results[0][0].second.dOutsideToInsidePerimeters);
        EXPECT_TRUE(d.tgtVisit[0][0]->OutsideToInsidePerimeters);
    }
    // a descendant more on either side
    TOrderDiff longerTarget, longerSource;
    // Two children against three, then three against two. A walk along the source list alone would
    // miss the extra node in the first call, and a walk along the target list would miss it in the
    // second. The last call also compares two trees within one file.
    EXPECT_FALSE(DAOTConf::Equals_Order(one.db(), two.db(), 1, 3, longerTarget));
    EXPECT_FALSE(DAOTConf::Equals_Order(one.db(), one.db(), 4, 1, longerSource));
    // a missing tree on one side
    TOrderDiff missing, bothEmpty;
    EXPECT_FALSE(DAOTConf::Equals_Order(one.db(), two.db(), 1, 9, missing));
    // Nothing on both sides counts as equal, so a true result does not prove that a tree exists.
    EXPECT_TRUE(DAOTConf::Equals_Order(one.db(), two.db(), 8, 9, bothEmpty));
}

TEST(TravelStore, SchemaColumns)
{
    TestDatabase t("travel-schema");
    ASSERT_TRUE(t.ok);
    // The helicoidal columns have to be the last seven of the table, in the order in which the
    // digest adds their texts.
    const QStringList travel = columns(t.db(), "travelconf");
    EXPECT_EQ(travel.mid(travel.size() - 7),
              QStringList({"hasHelicoidalLayerChange", "helicoidalDistance", "hasHelicoidalOffset", "helicoidalOffset",
                           "hasHelicoidalOverrideSpeed", "helicoidalXYSpeed", "helicoidalMode"}));
    EXPECT_TRUE(travel.contains("FK_travelconftype"));
    EXPECT_EQ(columns(t.db(), "travelorderconf"),
              QStringList({"PK", "FK_travelcomputationconf", "name", "inset", "debug", "FK_parent", "type"}));
    EXPECT_TRUE(columns(t.db(), "travelcomputationconf").contains("FK_printerconf"));
}
