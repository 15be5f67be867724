// The print-order tree between the scheduling tree widget and travelorderconf.
#include "store/DAOTConf.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Turns a tree item into the record that is hashed and stored: column 0 is the name, column 1 the
// inset text.
DAOTOrderConfData rowOf(const QTreeWidgetItem* item)
{
    DAOTOrderConfData row;
    row.name = item->text(0);
    row.inset = item->text(1);
    row.debug = 0;
    // The type of a tree item is fixed at construction, so the load has to pass the stored value
    // to the constructor and cannot set it later.
    row.type = item->type();
    return row;
}

// Hashes the row, then inserts it; the new key or -1.
qlonglong insertRow(QSqlDatabase* db, qlonglong fk, const qlonglong* parentKey, const QTreeWidgetItem* item,
                    const char* operation, QCryptographicHash* sha1)
{
    const DAOTOrderConfData row = rowOf(item);
    // The checksum takes the same record that is bound below, and takes it before the insert, so a
    // row whose insert fails has already been hashed.
    DAOTConf::Sha1_TOrder(row, sha1);
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO travelorderconf(FK_travelcomputationconf, name, \"inset\", debug, "
                             "FK_parent, type) VALUES (:FK_travelcomputationconf, :name, :ii, :debug, :FK_parent, "
                             ":type)"));
    q.bindValue(QStringLiteral(":FK_travelcomputationconf"), DAOKey::bind(fk));
    q.bindValue(QStringLiteral(":name"), row.name);
    q.bindValue(QStringLiteral(":ii"), row.inset);
    q.bindValue(QStringLiteral(":debug"), 0);
    // A null parentKey marks a top-level row. loadTree finds those rows by FK_parent IS NULL,
    // while nested rows carry the key of the row above them.
    q.bindValue(QStringLiteral(":FK_parent"), parentKey ? DAOKey::bind(*parentKey) : DAOKey::absent());
    q.bindValue(QStringLiteral(":type"), row.type);
    if (!q.exec()) {
        DAOLog::line(QLatin1String(operation));
        DAOLog::statementReport(q);
        return -1;
    }
    // This key becomes FK_parent of the item's children, and the load sorts siblings by it.
    return q.lastInsertId().toLongLong();
}

// The nodes that loadTree must have at the end, noted as the rows come in at any depth. A slot
// still null after the load means that no row had that name, and the node is then made from
// another one.
struct Slots {
    QTreeWidgetItem* top = nullptr;
    QTreeWidgetItem* bottom = nullptr;
    QTreeWidgetItem* topBottom = nullptr;
    QTreeWidgetItem* raftThin = nullptr;
    QTreeWidgetItem* raftThick = nullptr;
};

// One row into a new item (already placed by the caller), the checksum and the slots.
void fillItem(QTreeWidgetItem* item, const QSqlQuery& q, QTreeWidgetItem*& top, QTreeWidgetItem*& bottom,
              QTreeWidgetItem*& topBottom, QTreeWidgetItem*& raftThin, QTreeWidgetItem*& raftThick,
              QCryptographicHash* sha1)
{
    // The value indexes follow the column order name, inset, type, debug of the SELECTs in
    // loadTree and LoadProfile_TOrder_rec; change all three together. debug is not shown in the
    // item but is part of the hashed record.
    DAOTOrderConfData row;
    row.name = q.value(0).toString();
    row.inset = q.value(1).toString();
    row.type = q.value(2).toInt();
    row.debug = q.value(3).toInt();
    item->setText(0, row.name);
    item->setText(1, row.inset);
    DAOTConf::Sha1_TOrder(row, sha1);
    // Names are compared whole, so "Top" does not match "Top/Bottom" and the order of the tests
    // does not matter. If a name occurs twice, the row read last takes the slot.
    if (row.name == QLatin1String("Top/Bottom"))
        topBottom = item;
    else if (row.name == QLatin1String("Top"))
        top = item;
    else if (row.name == QLatin1String("Bottom"))
        bottom = item;
    else if (row.name == QLatin1String("Raft Thin Infills"))
        raftThin = item;
    else if (row.name == QLatin1String("Raft Thick Infills"))
        raftThick = item;
}

// A copy of source's order text and type named name, beside source (or at the top level).
QTreeWidgetItem* completion(QTreeWidget* tree, const QTreeWidgetItem* source, const QString& name, bool topLevel)
{
    // Either constructor appends the new item, so a copy ends up last among its siblings, not
    // directly after source. A source that is itself at the top level gives a top-level copy even
    // when topLevel is false.
    QTreeWidgetItem* item = nullptr;
    if (!topLevel && source->parent())
        item = new QTreeWidgetItem(source->parent(), source->type());
    else
        item = new QTreeWidgetItem(tree, source->type());
    item->setText(0, name);
    item->setText(1, source->text(1));
    return item;
}

// Reads the whole order of one computation into the tree and returns 0, or -1 when a query fails
// or there are no rows. Completed nodes are added to the tree only; they are neither stored nor
// hashed here.
int loadTree(QSqlDatabase* db, qlonglong fk, QTreeWidget* tree, QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    // both forms read the top level by key, so the checksum follows the save's order
    q.prepare(QStringLiteral("SELECT name, inset, type, debug, PK FROM travelorderconf where "
                             "FK_travelcomputationconf = :fk AND FK_parent IS NULL ORDER BY PK ASC"));
    q.bindValue(QStringLiteral(":fk"), DAOKey::bind(fk));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("LoadProfile_TOrder") + QStringLiteral("Error"));
        return -1;
    }
    // Cleared only once the query has run, so a failed query leaves the shown tree as it was. An
    // empty result is noticed later, when the old items are already gone.
    tree->clear();
    Slots s;
    bool any = false;
    while (q.next()) {
        any = true;
        auto* item = new QTreeWidgetItem(tree, q.value(2).toInt());
        fillItem(item, q, s.top, s.bottom, s.topBottom, s.raftThin, s.raftThick, sha1);
        // Children are read before the next sibling, the order in which the save wrote and hashed
        // them. With A holding B and C, followed by D, both directions hash A, B, C, D; any other
        // order would change the checksum.
        if (const int r = DAOTConf::LoadProfile_TOrder_rec(db, fk, q.value(4).toLongLong(), item, s.top, s.bottom,
                                                           s.topBottom, s.raftThin, s.raftThick, sha1))
            return r;
    }
    // A computation without a single top-level row counts as a failed load, not as an empty order.
    if (!any) {
        DAOLog::statementReport(q);
        return -1;
    }
    if (!s.top && !s.topBottom) {
        // nothing to copy the top, bottom and raft nodes from
        DAOLog::line(QStringLiteral("LoadProfile_TOrder no \"Top\" or \"Top/Bottom\" node: completions skipped"));
        return 0;
    }
    // At least one of Top and Top/Bottom exists here, and these two steps make the other from it.
    // They must run first, because Bottom is copied from Top/Bottom and the raft nodes from Top. A
    // tree with only a Top node thus gains Top/Bottom, Bottom and both raft nodes, all with Top's
    // inset text and type.
    if (!s.topBottom)
        s.topBottom = completion(tree, s.top, QStringLiteral("Top/Bottom"), false);
    if (!s.top)
        s.top = completion(tree, s.topBottom, QStringLiteral("Top"), false);
    if (!s.bottom)
        s.bottom = completion(tree, s.topBottom, QStringLiteral("Bottom"), false);
    // The raft nodes go to the top level even when Top sits below another node.
    if (!s.raftThin)
        s.raftThin = completion(tree, s.top, QStringLiteral("Raft Thin Infills"), true);
    if (!s.raftThick)
        s.raftThick = completion(tree, s.top, QStringLiteral("Raft Thick Infills"), true);
    return 0;
}

} // namespace

// Writes the tree depth first, each row before its children, so keys that rise with insertion also
// record the order of siblings. Row positions are not stored in any other way.
int DAOTConf::SaveProfile_TOrder(QSqlDatabase* db, qlonglong fk, QTreeWidget* tree, QCryptographicHash* sha1)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        const qlonglong key = insertRow(db, fk, nullptr, item, "SaveProfile_TOrder", sha1);
        if (key == -1)
            return -1;
        for (int c = 0; c < item->childCount(); ++c) {
            if (const int r = SaveProfile_TOrder_rec(db, fk, key, item->child(c), sha1))
                return r;
        }
    }
    return 0;
}

// Saves one nested item and everything below it. The item's own row must exist before the
// recursion, because its children need the key.
int DAOTConf::SaveProfile_TOrder_rec(QSqlDatabase* db, qlonglong fk, qlonglong parentKey, QTreeWidgetItem* item,
                                     QCryptographicHash* sha1)
{
    const qlonglong key = insertRow(db, fk, &parentKey, item, "SaveProfile_TOrder_rec", sha1);
    if (key == -1)
        return -1;
    for (int c = 0; c < item->childCount(); ++c) {
        if (const int r = SaveProfile_TOrder_rec(db, fk, key, item->child(c), sha1))
            return r;
    }
    return 0;
}

int DAOTConf::LoadProfile_TOrder(QSqlDatabase* db, qlonglong fk, Ui_quickSlice* form, QCryptographicHash* sha1)
{
    return loadTree(db, fk, form->SchedulingTravel, sha1);
}

int DAOTConf::LoadProfile_TOrderDetailedSlice(QSqlDatabase* db, qlonglong fk, Ui_slice* form,
                                              QCryptographicHash* sha1)
{
    return loadTree(db, fk, form->SchedulingTravel, sha1);
}

// The slots are passed by reference down the recursion, so a Top or raft node found at any depth
// reaches loadTree, which decides what has to be completed.
int DAOTConf::LoadProfile_TOrder_rec(QSqlDatabase* db, qlonglong fk, qlonglong parentKey, QTreeWidgetItem* parentItem,
                                     QTreeWidgetItem*& top, QTreeWidgetItem*& bottom, QTreeWidgetItem*& topBottom,
                                     QTreeWidgetItem*& raftThin, QTreeWidgetItem*& raftThick, QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT name, inset, type, debug, PK FROM travelorderconf where "
                             "FK_travelcomputationconf = :fk AND FK_parent = :parent ORDER BY PK ASC"));
    q.bindValue(QStringLiteral(":fk"), DAOKey::bind(fk));
    q.bindValue(QStringLiteral(":parent"), DAOKey::bind(parentKey));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("LoadProfile_TOrder_rec") + QStringLiteral("Error"));
        return -1;
    }
    // An item without children yields no rows and returns 0, which ends the recursion; only the
    // top level treats an empty result as an error.
    while (q.next()) {
        auto* item = new QTreeWidgetItem(parentItem, q.value(2).toInt());
        fillItem(item, q, top, bottom, topBottom, raftThin, raftThick, sha1);
        if (const int r = LoadProfile_TOrder_rec(db, fk, q.value(4).toLongLong(), item, top, bottom, topBottom,
                                                 raftThin, raftThick, sha1))
            return r;
    }
    return 0;
}
