// The quick slicer's scheduling tree menu: moves, groupings and their split, inset order.
#include "dialogs/QuickSliceDialog.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "dialogs/SchedulingTreeEdits.h"
#include "slicing/travel/PrintPhase.h"
#include "ui_quickSlice.h"

// Shows the menu at the click position and passes the choice to one of the scheduling methods.
// Those methods show their own refusals and return nothing, so this one cannot tell whether the
// tree changed.
void QuickSliceDialog::schedulingTravelContextMenu(QPoint pos)
{
    QTreeWidget* tree = globalEntry.ui != nullptr ? globalEntry.ui->SchedulingTravel : nullptr;
    if (tree == nullptr)
        return;
    QMenu menu(window);
    QAction* moveUp = menu.addAction(tr("Move Up"));
    QAction* moveDown = menu.addAction(tr("Move Down"));
    menu.addSeparator();
    QAction* merge = menu.addAction(tr("Merge Paths"));
    QAction* sequentialLayer = menu.addAction(tr("Sequential on the Layer"));
    QAction* sequentialIsland = menu.addAction(tr("Sequential on each Island"));
    QAction* split = menu.addAction(tr("Split Paths"));
    menu.addSeparator();
    QAction* outsideIn = menu.addAction(tr("Outside to Inside Insets"));
    QAction* insideOut = menu.addAction(tr("Inside to Outside Insets"));
    QAction* chosen = menu.exec(tree->mapToGlobal(pos));
    // A dismissed menu returns null. Leaving here keeps the form from being marked as modified
    // when nothing was chosen.
    if (chosen == nullptr)
        return;
    if (chosen == moveUp)
        schedulingMove(tree, true);
    else if (chosen == moveDown)
        schedulingMove(tree, false);
    else if (chosen == merge)
        schedulingGroup(tree, TravelOrderItemMergePaths);
    else if (chosen == sequentialLayer)
        schedulingGroup(tree, TravelOrderItemSequentialLayer);
    else if (chosen == sequentialIsland)
        schedulingGroup(tree, TravelOrderItemSequentialIsland);
    else if (chosen == split)
        schedulingSplit(tree);
    else if (chosen == outsideIn || chosen == insideOut)
        schedulingInsetOrder(tree, chosen == outsideIn ? tr("Outside to Inside") : tr("Inside to Outside"));
    // whatever came of it
    setModified(true);
    // Moves, groups and new labels can change the text widths, so both columns are fitted again.
    tree->resizeColumnToContents(0);
    tree->resizeColumnToContents(1);
    tree->viewport()->update();
}

// Works on the tree's current item, whereas schedulingGroup works on the selected ones.
void QuickSliceDialog::schedulingMove(QTreeWidget* tree, bool up)
{
    schedulingtree::moveCurrent(tree, up);
}

// Puts the selected top-level items under one group of the given kind. Any kind other than merge
// or layer sequence is given the island texts, so a new group kind needs its own branch in the
// title and in the label below.
void QuickSliceDialog::schedulingGroup(QTreeWidget* tree, int kind)
{
    const bool merge = kind == TravelOrderItemMergePaths;
    const bool layer = kind == TravelOrderItemSequentialLayer;
    const QString title = merge ? tr("Scheduling - Merge Paths")
                          : layer ? tr("Scheduling - Sequential Layer")
                                  : tr("Scheduling - Sequential Island");
    const QList<QTreeWidgetItem*> items = tree->selectedItems();
    if (items.size() < 2) {
        QMessageBox::warning(tree, title, tr("At least two elements must be selected to be Merged."),
                             QMessageBox::Ok);
        return;
    }
    // every item is checked before any moves, so a refusal leaves the tree as it was
    const int firstKind = items.front()->type();
    // For a layer sequence this is the island kind, and for an island sequence the layer kind. A
    // merge also gets a value here but does not read it.
    const int otherSequence = layer ? TravelOrderItemSequentialIsland : TravelOrderItemSequentialLayer;
    for (QTreeWidgetItem* item : items) {
        QString refusal;
        // The order of the tests matters for merging. Two merge nodes have the same type, so the
        // test for different kinds would let them through; the merge test before it stops them.
        // For a sequence, a merge node or the other sequence kind is refused, while different
        // plain kinds may be mixed.
        if (item->parent() != nullptr)
            refusal = merge ? tr("We can merge only top level items.") : tr("We can sequentialize only top level items.");
        else if (merge && item->type() == TravelOrderItemMergePaths)
            refusal = tr("We cannot merge \"merge\" nodes. Please split the merge node and merge associated nodes if "
                         "needed.");
        else if (merge && item->type() != firstKind)
            refusal = tr("We cannot merge different kind of nodes.");
        else if (!merge && (item->type() == TravelOrderItemMergePaths || item->type() == otherSequence))
            refusal = tr("Not allowed");
        // The first refused item ends the whole action, so the user sees one box however many
        // items are unsuitable.
        if (!refusal.isEmpty()) {
            QMessageBox::warning(tree, title, refusal, QMessageBox::Ok);
            return;
        }
    }
    schedulingtree::groupTopLevel(
        tree, items, kind,
        merge ? tr("Merge paths") : layer ? tr("Sequential on the Layer") : tr("Sequential on each Island"));
}

// Takes the current item apart if it is a top-level group.
void QuickSliceDialog::schedulingSplit(QTreeWidget* tree)
{
    QTreeWidgetItem* group = tree->currentItem();
    // Having no current item is not treated as a mistake, so it ends silently, while the two
    // refusals below explain themselves in a box.
    if (group == nullptr || tree->currentIndex().row() < 0)
        return;
    if (group->parent() != nullptr) {
        QMessageBox::warning(tree, tr("Scheduling - Split Paths"), tr("We can split only top level items."),
                             QMessageBox::Ok);
        return;
    }
    if (!schedulingtree::isGroupKind(group->type())) {
        QMessageBox::warning(tree, tr("Scheduling - Split"), tr("Sorry, we can unmerge only merge/sequential items."),
                             QMessageBox::Ok);
        return;
    }
    // By now the item is known to be a group at the top level, which is what this call is given to
    // work on.
    schedulingtree::splitTopLevel(tree, group);
}

// Hands on the translated label itself and not a code, so the text passed depends on the language
// of the interface.
void QuickSliceDialog::schedulingInsetOrder(QTreeWidget* tree, const QString& order)
{
    schedulingtree::setInsetOrder(tree->currentItem(), order);
}
