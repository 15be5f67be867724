// The travel computation and its print-order tree between the forms, the travel dialogs
// and the file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "dialogs/TravelConfigurationDialog.h"
#include "store/DAOLog.h"
#include "store/DAOTConf.h"
#include "ui_quickSlice.h"
#include "tests/store/StoreFixtures.h"
#include "ui_TravelConfiguration.h"
#include "ui_slice.h"

using namespace storetest;

namespace {

struct Quick {
    // The page comes first, so it is destroyed last, after the dialogs; the widgets of ui belong
    // to it.
    QWidget page;
    Ui_quickSlice ui;
    // The dialogs have no parent, so these pointers are their sole owners. The plain pointers
    // below hold the same dialogs at the same indices, because the store functions take an array
    // of raw pointers.
    std::array<std::unique_ptr<TravelConfigurationDialog>, DAOTConf::kFeatureCount> owned;
    std::array<TravelConfigurationDialog*, DAOTConf::kFeatureCount> dialogs{};
    Quick()
    {
        ui.setupUi(&page);
        for (int i = 0; i < DAOTConf::kFeatureCount; ++i) {
            owned[i].reset(new TravelConfigurationDialog);
            dialogs[i] = owned[i].get();
        }
    }
    QTreeWidget* tree() { return ui.SchedulingTravel; }
};

// Appends a top-level item, which the tree then owns. The type can only be given at construction;
// column 0 holds the name and column 1 the order text.
QTreeWidgetItem* node(QTreeWidget* tree, const QString& name, const QString& order, int type)
{
    auto* item = new QTreeWidgetItem(tree, type);
    item->setText(0, name);
    item->setText(1, order);
    return item;
}

// The same for a child: it is appended to the parent, so siblings stand in the order of the calls.
QTreeWidgetItem* node(QTreeWidgetItem* parent, const QString& name, const QString& order, int type)
{
    auto* item = new QTreeWidgetItem(parent, type);
    item->setText(0, name);
    item->setText(1, order);
    return item;
}

// "name[type,order](children)" for a whole tree, the order text only where it is not empty.
QString shape(const QTreeWidgetItem* item)
{
    // Works recursively. A Top/Bottom node of type 2 with two plain children gives
    // "Top/Bottom[2](Top[2] Bottom[2])", so a changed type, order, nesting or sequence changes the
    // text.
    QString s = item->text(0) + QString("[%1").arg(item->type());
    if (!item->text(1).isEmpty())
        s += "," + item->text(1);
    s += "]";
    if (item->childCount()) {
        QStringList children;
        for (int i = 0; i < item->childCount(); ++i)
            children << shape(item->child(i));
        s += "(" + children.join(" ") + ")";
    }
    return s;
}

QString shape(const QTreeWidget* tree)
{
    QStringList tops;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tops << shape(tree->topLevelItem(i));
    return tops.join(" ");
}

// Rows written straight into the file: name, order text, type, parent row number (0 for none).
struct Row {
    const char* name;
    const char* order;
    int type;
    // Counts from 1 within the same list, and the parent has to stand before its children, as its
    // key is looked up when the child is inserted.
    int parent;
};

// The assertion inside needs a function that returns void, and a failure leaves this function
// only, not the calling test. The texts go into the SQL as they are, so they must not contain a
// single quote.
void store(QSqlDatabase* db, qlonglong fk, const std::vector<Row>& rows)
{
    QList<qlonglong> keys;
    for (const Row& r : rows) {
        // Parent 1 reads keys[0], the real key of the list's first row; 0 becomes SQL NULL.
        const QString parent = r.parent ? QString::number(keys[r.parent - 1]) : QString("NULL");
        ASSERT_TRUE(exec(db, QString("INSERT INTO travelorderconf (FK_travelcomputationconf, name, inset, debug, "
                                     "FK_parent, type) VALUES (%1, '%2', '%3', 0, %4, %5)")
                                 .arg(fk).arg(r.name).arg(r.order).arg(parent).arg(r.type)));
        // The highest key is taken as that of the row just inserted, which holds as long as keys
        // rise with each insert.
        keys << scalar(db, "SELECT max(PK) FROM travelorderconf").toLongLong();
    }
}

// Derives distinct settings from the seed. Seed 4 gives bucket size 1004, cut distance 2004, no
// local move matrix, no helicoidal change, distance 4.5 and mode 1.
DAOTConfData model(int seed)
{
    DAOTConfData r;
    r.Name = QString("feature %1").arg(seed);
    r.useLocalMoveMatrix = seed % 2;
    r.bucketSize = 1000 + seed;
    r.cutExtrusionBeforeMoveDistance = 2000 + seed;
    r.retractBetweenLayers = true;
    r.hasHelicoidalLayerChange = seed % 3 == 0;
    r.helicoidalDistance = 0.5 + seed;
    r.helicoidalXYSpeed = 1200;
    r.helicoidalMode = seed % 3;
    return r;
}

} // namespace

TEST(TravelForms, TheFiveNodeTreeRoundTrips)
{
    TestDatabase t("order-five");
    ASSERT_TRUE(t.ok);
    Quick saved;
    QTreeWidgetItem* tb = node(saved.tree(), "Top/Bottom", "", 2);
    node(tb, "Top", "", 2);
    node(tb, "Bottom", "", 2);
    node(saved.tree(), "Raft Thin Infills", "", 2);
    // One node differs in type and has an order text, so both columns and the type are exercised.
    node(saved.tree(), "Raft Thick Infills", "Outside to Inside", 1);
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOTConf::SaveProfile_TOrder(t.db(), 6, saved.tree(), &onSave), 0);
    // Parents are written before their children: Top/Bottom gets key 1, which Top and Bottom then
    // refer to, and N marks a top-level row.
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(name || ':' || ifnull(FK_parent, 'N'), ',') FROM "
                             "(SELECT * FROM travelorderconf ORDER BY PK)").toString(),
              "Top/Bottom:N,Top:1,Bottom:1,Raft Thin Infills:N,Raft Thick Infills:N");
    // Each piece is the order text, the debug flag 0 and the computation key 6. An empty order
    // text thus gives "06".
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(inset || debug || FK_travelcomputationconf, ',') FROM "
                             "travelorderconf").toString(), "06,06,06,06,Outside to Inside06");

    Quick loaded;
    // The load must replace the tree's content and not add to it, so this item has to be gone
    // afterwards.
    node(loaded.tree(), "stale", "", 1);
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOTConf::LoadProfile_TOrder(t.db(), 6, &loaded.ui, &onLoad), 0);
    EXPECT_EQ(shape(loaded.tree()), shape(saved.tree()));
    EXPECT_EQ(onLoad.result().toHex(), onSave.result().toHex());
}

TEST(TravelForms, LoadsCompleteTheNodesATreeLacks)
{
    struct Case {
        const char* what;
        std::vector<Row> rows;
        const char* shown;
    };
    // The expected shapes show the rules. Without Top, it and Bottom are added with the type and
    // order text of Top/Bottom. Missing raft nodes take after Top, not Top/Bottom: in the second
    // case they get type 3 where Top/Bottom has 2. A missing Top/Bottom is added beside Top, here
    // inside the merge group and after its children. With neither Top nor Top/Bottom there is
    // nothing to copy, so the tree stays as stored.
    const Case cases[] = {
        {"Top/Bottom alone",
         {{"Insets", "Inside to Outside", 1, 0}, {"Top/Bottom", "x", 2, 0}},
         "Insets[1,Inside to Outside] Top/Bottom[2,x] Top[2,x] Bottom[2,x] Raft Thin Infills[2,x] "
         "Raft Thick Infills[2,x]"},
        {"no raft nodes",
         {{"Top/Bottom", "", 2, 0}, {"Top", "", 3, 1}, {"Bottom", "", 2, 1}, {"Insets", "", 1, 0}},
         "Top/Bottom[2](Top[3] Bottom[2]) Insets[1] Raft Thin Infills[3] Raft Thick Infills[3]"},
        {"Top in a merge group",
         {{"Merge", "", 3, 0}, {"Top", "", 2, 1}, {"Bottom", "", 2, 1},
          {"Raft Thin Infills", "", 2, 0}, {"Raft Thick Infills", "", 2, 0}},
         "Merge[3](Top[2] Bottom[2] Top/Bottom[2]) Raft Thin Infills[2] Raft Thick Infills[2]"},
        {"neither Top nor Top/Bottom", {{"Insets", "", 1, 0}, {"Bottom", "", 2, 0}}, "Insets[1] Bottom[2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t("order-complete");
        ASSERT_TRUE(t.ok);
        store(t.db(), 2, c.rows);
        // A tree under another key in the same table must not leak into the load of key 2.
        store(t.db(), 3, {{"Other", "", 1, 0}});
        QWidget page;
        Ui_slice detailed;
        detailed.setupUi(&page);
        QCryptographicHash h(QCryptographicHash::Sha1);
        DAOLog::Capture capture;
        ASSERT_EQ(DAOTConf::LoadProfile_TOrderDetailedSlice(t.db(), 2, &detailed, &h), 0);
        EXPECT_EQ(shape(detailed.SchedulingTravel), c.shown);
        // The log mentions skipped completions in the last case and in none of the others.
        EXPECT_EQ(capture.text().contains("completions skipped"), QString(c.what).startsWith("neither"));

        // the completions stay out of the checksum
        QByteArray text;
        // Each stored row adds its name, order text, debug flag 0 and type, so the first row gives
        // "InsetsInside to Outside01". The parent is not part of the text.
        for (const Row& r : c.rows)
            text += QByteArray(r.name) + r.order + "0" + QByteArray::number(r.type);
        EXPECT_EQ(h.result(), QCryptographicHash::hash(text, QCryptographicHash::Sha1));
    }
}

TEST(TravelForms, NoStoredTreeClearsTheWidget)
{
    TestDatabase t("order-none");
    ASSERT_TRUE(t.ok);
    Quick f;
    node(f.tree(), "Insets", "", 1);
    DAOLog::Capture capture;
    // A missing tree is reported as a failure, yet the widget is emptied first, so callers cannot
    // count on the old tree after a -1.
    EXPECT_EQ(DAOTConf::LoadProfile_TOrder(t.db(), 5, &f.ui, nullptr), -1);
    EXPECT_EQ(f.tree()->topLevelItemCount(), 0);
    // The failed load writes exactly three lines to the log.
    EXPECT_EQ(capture.text().count('\n'), 3);
}

TEST(TravelForms, TheQuickSectionRoundTripsThroughTheDialogs)
{
    TestDatabase t("travel-quick");
    ASSERT_TRUE(t.ok);
    Quick saved;
    // Each dialog gets its own seed, so settings that land in the wrong dialog are noticed.
    for (int i = 0; i < DAOTConf::kFeatureCount; ++i)
        saved.dialogs[i]->setModel(model(i));
    QTreeWidgetItem* tb = node(saved.tree(), "Top/Bottom", "", 2);
    node(tb, "Top", "", 2);
    node(tb, "Bottom", "", 2);
    node(saved.tree(), "Raft Thin Infills", "", 2);
    node(saved.tree(), "Raft Thick Infills", "", 2);
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    qlonglong key = -1;
    ASSERT_EQ(DAOTConf::SaveProfile_TravelComputationQuickSlice(t.db(), 1, "QuickSlice", "", 0, &saved.ui,
                                                                saved.dialogs.data(), &key, &onSave), 0);
    // The rows are written in the order of quickSaveOrder, and their names come from there too,
    // not from the "feature" names the models carry.
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(Name, ',') FROM (SELECT Name FROM travelconf ORDER BY PK)")
                  .toString(), DAOTConf::quickSaveOrder().join(","));

    Quick loaded;
    // The flag is raised beforehand because a load has to clear it; on a new dialog the check
    // below would pass by itself.
    for (auto* d : loaded.dialogs)
        d->setWindowModified(true);
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOTConf::LoadProfile_TravelComputationQuickSlice(t.db(), key, &loaded.ui, loaded.dialogs.data(),
                                                                &onLoad), 0);
    EXPECT_EQ(onLoad.result().toHex(), onSave.result().toHex());
    for (int i = 0; i < DAOTConf::kFeatureCount; ++i) {
        SCOPED_TRACE(i);
        TravelConfigurationDialog* d = loaded.dialogs[i];
        const DAOTConfData m = d->getModel();
        // The name read back is the feature's key at the dialog's index, and the description is
        // the text passed to the save. Both replace what model set.
        EXPECT_EQ(m.Name, DAOTConf::featureKeys()[i]);
        EXPECT_EQ(m.Description, "QuickSlice");
        EXPECT_EQ(m.bucketSize, 1000 + i);
        EXPECT_FALSE(d->isWindowModified());
        // "[*]" is Qt's placeholder for the modified mark, which has to be in the title for
        // setWindowModified to show anything.
        EXPECT_EQ(d->windowTitle(), "Travel Configuration: " + DAOTConf::featureKeys()[i] + "[*]");
        EXPECT_EQ(d->form().BucketSize->text(), QString::number(1000 + i));
        // The form shows a thousandth of the stored number: 2000 appears as "2" and 2001 as
        // "2.001".
        EXPECT_EQ(d->form().CutExtrusionBeforeMoveDistance->text(), QString::number((2000 + i) / 1000.0, 'g', 6));
        EXPECT_EQ(d->form().UseLocalMoveMatrix->checkState(), i % 2 ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(d->form().helicoidalMode->currentIndex(), i % 3);
    }
    EXPECT_EQ(shape(loaded.tree()), shape(saved.tree()));
}

TEST(TravelForms, UnusualRowsAndMissingParts)
{
    TestDatabase t("travel-rows");
    ASSERT_TRUE(t.ok);
    qlonglong key = -1;
    ASSERT_EQ(DAOTConf::SaveProfile_TravelComputation(t.db(), 1, "DetailedSlice", "", 0, &key, nullptr), 0);
    const DAOTConfData shared = model(4);
    ASSERT_EQ(DAOTConf::SaveProfile_TConf(t.db(), "TopBottom", "DetailedSlice", shared, key, nullptr), 0);
    // Lower-case "insets" is not a known row name, so both loads below report it and go on.
    ASSERT_EQ(DAOTConf::SaveProfile_TConf(t.db(), "insets", "DetailedSlice", model(5), key, nullptr), 0);

    // detailed records: "TopBottom" fills the top and the bottom entry and is hashed twice
    QWidget page;
    Ui_slice detailed;
    detailed.setupUi(&page);
    node(detailed.SchedulingTravel, "kept", "", 1);
    DAOTConfData records[DAOTConf::kFeatureCount];
    // A marker for a feature that has no row: the load must leave its record as it was.
    records[0].bucketSize = 77;
    QCryptographicHash h(QCryptographicHash::Sha1);
    {
        DAOLog::Capture capture;
        // No tree was stored for this key, hence the -1. The records are filled before the tree is
        // read, so they hold loaded values despite the failure.
        EXPECT_EQ(DAOTConf::LoadProfile_TravelComputation(t.db(), key, &detailed, records, &h), -1); // no tree
        EXPECT_TRUE(capture.text().contains("LoadProfile_TravelComputation unknown kind of travelconf insets\n"));
    }
    // The single "TopBottom" row lands in the entries at index 2 and 3.
    EXPECT_EQ(records[2].bucketSize, shared.bucketSize);
    EXPECT_EQ(records[3].Name, "TopBottom");
    EXPECT_EQ(records[0].bucketSize, 77); // no row: kept
    QCryptographicHash expected(QCryptographicHash::Sha1);
    // The computation itself comes first in the checksum: its name, an empty text and the 0 from
    // the save above.
    expected.addData("DetailedSlice0");
    DAOTConfData asRead = shared;
    // Hashing uses the stored name and description, so the shared model has to be adjusted before
    // it can serve as the expectation.
    asRead.Name = "TopBottom";
    asRead.Description = "DetailedSlice";
    DAOTConf::Sha1_TConf(asRead, &expected);
    // The second call is intended: the row counts once for the top and once for the bottom. The
    // unknown "insets" row adds nothing.
    DAOTConf::Sha1_TConf(asRead, &expected);
    EXPECT_EQ(h.result(), expected.result());

    // quick dialogs: filled and set unmodified before the tree load fails
    Quick q;
    for (auto* d : q.dialogs)
        d->setWindowModified(true);
    {
        DAOLog::Capture capture;
        EXPECT_EQ(DAOTConf::LoadProfile_TravelComputationQuickSlice(t.db(), key, &q.ui, q.dialogs.data(), nullptr),
                  -1);
        // The quick load words its message with a colon before the name, unlike the detailed one.
        EXPECT_TRUE(capture.text().contains("LoadProfile_TravelComputation unknown kind of travelconf :insets\n"));
    }
    EXPECT_EQ(q.dialogs[3]->getModel().Name, "TopBottom");
    // Dialog 0 has no matching row, and its modified flag is cleared all the same.
    EXPECT_FALSE(q.dialogs[0]->isWindowModified());

    // a computation without travel rows leaves the tree alone
    qlonglong empty = -1;
    ASSERT_EQ(DAOTConf::SaveProfile_TravelComputation(t.db(), 1, "DetailedSlice", "", 0, &empty, nullptr), 0);
    // A tree does exist for this computation, so the failure below can only come from the missing
    // travel rows.
    store(t.db(), empty, {{"Top", "", 2, 0}});
    EXPECT_EQ(detailed.SchedulingTravel->topLevelItemCount(), 0); // the failed tree load above cleared it
    node(detailed.SchedulingTravel, "kept", "", 1);
    DAOLog::Capture capture;
    EXPECT_EQ(DAOTConf::LoadProfile_TravelComputation(t.db(), empty, &detailed, records, nullptr), -1);
    // Without travel rows the load returns before it touches the tree: the stored Top is not shown
    // and the old item stays. Compare the missing tree above, which clears the widget.
    EXPECT_EQ(shape(detailed.SchedulingTravel), "kept[1]");
    // No computation has key 99, and that fails in the same way.
    EXPECT_EQ(DAOTConf::LoadProfile_TravelComputation(t.db(), 99, &detailed, records, nullptr), -1);
}
