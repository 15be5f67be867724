#pragma once
// Edits of a slicer form's scheduling tree that both slicer dialogs make the same way; each
// dialog keeps its own menu, refusals and modified rules.
#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace schedulingtree {

// Moves the current item one place up or down among its siblings; false when it cannot.
bool moveCurrent(QTreeWidget* tree, bool up);

// The smallest top-level position among `items` (all top-level).
int topmostPosition(QTreeWidget* tree, const QList<QTreeWidgetItem*>& items);

// Takes `items` out of the top level and puts them, in that order, under a new group of
// `kind` labelled `label`, standing where the topmost of them stood; the group becomes current.
void groupTopLevel(QTreeWidget* tree, const QList<QTreeWidgetItem*>& items, int kind, const QString& label);

// Whether `kind` is a group the split undoes (merge or sequential).
bool isGroupKind(int kind);

// Puts each child of the top-level `group` back itself (kind, texts, children) at the
// group's row, in order, and deletes the empty group.
void splitTopLevel(QTreeWidget* tree, QTreeWidgetItem* group);

// Sets the order column of an inset item; false for any other item or none.
bool setInsetOrder(QTreeWidgetItem* item, const QString& order);

}  // namespace schedulingtree
