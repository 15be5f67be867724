/*
 * Moves, groups and splits the items of a scheduling tree by taking them out of the widget and
 * inserting the same objects again, so kind, texts and children survive. Taking an item shifts the
 * rows behind it, so target positions are worked out before the first removal. Moving works at any
 * depth, grouping and splitting at the top level.
 */
#include "dialogs/SchedulingTreeEdits.h"

#include <algorithm>
#include <climits>

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "slicing/travel/PrintPhase.h"

namespace schedulingtree {

bool moveCurrent(QTreeWidget* tree, bool up)
{
    QTreeWidgetItem* item = tree->currentItem();
    const int row = tree->currentIndex().row();
    if (item == nullptr || row < 0)
        return false;
    QTreeWidgetItem* parent = item->parent();
    const int siblings = parent != nullptr ? parent->childCount() : tree->topLevelItemCount();
    const int target = up ? row - 1 : row + 1;
    if (target < 0 || target >= siblings)
        return false;
    // The item is taken out before the insertion, so `target` counts in the shortened list. Moving
    // A down in A B C leaves B C, and inserting at 1 gives B A C.
    if (parent != nullptr)
        parent->insertChild(target, parent->takeChild(row));
    else
        tree->insertTopLevelItem(target, tree->takeTopLevelItem(row));
    // The view forgets currency and expansion of an item that leaves it, so both are set again.
    tree->setCurrentItem(item);
    item->setExpanded(true);
    return true;
}

int topmostPosition(QTreeWidget* tree, const QList<QTreeWidgetItem*>& items)
{
    int position = INT_MAX;
    // An empty list leaves INT_MAX as the result.
    for (QTreeWidgetItem* item : items)
        position = std::min(position, tree->indexOfTopLevelItem(item));
    return position;
}

void groupTopLevel(QTreeWidget* tree, const QList<QTreeWidgetItem*>& items, int kind, const QString& label)
{
    const int position = topmostPosition(tree, items);
    // Looked up afresh for each item, because every removal may shift the others.
    for (QTreeWidgetItem* item : items)
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(item));
    auto* group = new QTreeWidgetItem(kind);
    group->setText(0, label);
    for (QTreeWidgetItem* item : items)
        group->addChild(item);
    tree->insertTopLevelItem(position, group);
    tree->setCurrentItem(group);
    group->setExpanded(true);
}

bool isGroupKind(int kind)
{
    return kind == TravelOrderItemMergePaths || kind == TravelOrderItemSequentialLayer
           || kind == TravelOrderItemSequentialIsland;
}

void splitTopLevel(QTreeWidget* tree, QTreeWidgetItem* group)
{
    const int row = tree->indexOfTopLevelItem(group);
    tree->takeTopLevelItem(row);
    // one place further for each child, so the members keep their print order
    const QList<QTreeWidgetItem*> children = group->takeChildren();
    for (int k = 0; k < children.size(); ++k) {
        tree->insertTopLevelItem(row + k, children[k]);
        children[k]->setExpanded(true);
    }
    // The children were detached above; an item deletes the children it still has.
    delete group;
}

bool setInsetOrder(QTreeWidgetItem* item, const QString& order)
{
    if (item == nullptr || !item->text(0).contains(QLatin1String("Inset")))
        return false;
    item->setText(1, order);
    return true;
}

}  // namespace schedulingtree
