// The scheduling tree of the detailed slicer: its default phases and its context menu.
#include "dialogs/SliceDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "dialogs/SchedulingTreeEdits.h"
#include "slicing/travel/PrintPhase.h"

namespace {

// One row of the default tree, kept as untranslated source text. The table is a namespace
// constant, so translating in its initialisers would fix the language before a translator could be
// installed; the lookup happens when the tree is built.
struct DefaultNode {
    // Must equal the first argument of the QT_TRANSLATE_NOOP calls in the same row. The lookup
    // uses this pair of context and text, and a mismatch shows the English source text without any
    // error.
    const char* context;
    const char* name;
    // Becomes the type() of the tree item. Merging and splitting decide by this number, so they
    // work the same in every language.
    int kind;
    // Text of column 1: a direction for inset rows, "NA" for infill rows.
    const char* order;
};

// Array order is row order in the tree. A new row needs the bound raised with it; raising the
// bound alone leaves a zeroed row whose strings are null pointers.
const DefaultNode kDefaultNodes[19] = {
    {"slice", QT_TRANSLATE_NOOP("slice", "Raft Insets"), TravelOrderItemInset, QT_TRANSLATE_NOOP("slice", "Inside to Outside")},
    {"slice", QT_TRANSLATE_NOOP("slice", "Raft Infills"), TravelOrderItemInfill, QT_TRANSLATE_NOOP("slice", "NA")},
    {"slice", QT_TRANSLATE_NOOP("slice", "Brim Insets"), TravelOrderItemInset, QT_TRANSLATE_NOOP("slice", "Inside to Outside")},
    {"slice", QT_TRANSLATE_NOOP("slice", "Skirt Insets"), TravelOrderItemInset, QT_TRANSLATE_NOOP("slice", "Outside to Inside")},
    {"slice", QT_TRANSLATE_NOOP("slice", "Supports Bed Insets"), TravelOrderItemInset, QT_TRANSLATE_NOOP("slice", "Inside to Outside")},
    {"slice", QT_TRANSLATE_NOOP("slice", "Supports Bed Infills"), TravelOrderItemInfill, QT_TRANSLATE_NOOP("slice", "NA")},
    {"slice", QT_TRANSLATE_NOOP("slice", "Supports Object Insets"), TravelOrderItemInset, QT_TRANSLATE_NOOP("slice", "Inside to Outside")},
    {"slice", QT_TRANSLATE_NOOP("slice", "Supports Object Infills"), TravelOrderItemInfill, QT_TRANSLATE_NOOP("slice", "NA")},
    {"quickSlice", QT_TRANSLATE_NOOP("quickSlice", "Supports Bed Top Infills"), TravelOrderItemInfill, QT_TRANSLATE_NOOP("quickSlice", "NA")},
    {"quickSlice", QT_TRANSLATE_NOOP("quickSlice", "Supports Bed Bottom Infills"), TravelOrderItemInfill, QT_TRANSLATE_NOOP("quickSlice", "NA")},
    {"quickSlice", QT_TRANSLATE_NOOP("quickSlice", "Supports Object Top Infills"), TravelOrderItemInfill, QT_TRANSLATE_NOOP("quickSlice", "NA")},
    {"quickSlice", QT_TRANSLATE_NOOP("quickSlice", "Supports Object Bottom Infills"), TravelOrderItemInfill, QT_TRANSLATE_NOOP("quickSlice", "NA")},
    {"slice", QT_TRANSLATE_NOOP("slice", "Insets"), TravelOrderItemInset, QT_TRANSLATE_NOOP("slice", "Inside to Outside")},
    {"slice", QT_TRANSLATE_NOOP("slice", "Infills"), TravelOrderItemInfill, QT_TRANSLATE_NOOP("slice", "NA")},
    {"slice", QT_TRANSLATE_NOOP("slice", "Top"), TravelOrderItemInfill, QT_TRANSLATE_NOOP("slice", "NA")},
    {"slice", QT_TRANSLATE_NOOP("slice", "Bottom"), TravelOrderItemInfill, QT_TRANSLATE_NOOP("slice", "NA")},
    {"slice", QT_TRANSLATE_NOOP("slice", "Top/Bottom"), TravelOrderItemInfill, QT_TRANSLATE_NOOP("slice", "NA")},
    {"slice", QT_TRANSLATE_NOOP("slice", "Raft Thin Infills"), TravelOrderItemInfill, QT_TRANSLATE_NOOP("slice", "NA")},
    {"slice", QT_TRANSLATE_NOOP("slice", "Raft Thick Infills"), TravelOrderItemInfill, QT_TRANSLATE_NOOP("slice", "NA")},
};

// Names a menu choice apart from its QAction, which exists only while the menu does. A new entry
// needs an action in the menu, a pair in the lookup table and a case in the switch.
enum class SchedulingAction {
    MoveUp, MoveDown, Merge, SequentialLayer, SequentialIsland, Split, OutsideToInside, InsideToOutside
};

}  // namespace

// Appends to whatever the tree already holds and clears nothing, so a second call on the same tree
// would give 38 rows instead of 19.
void SliceDialog::buildDefaultSchedulingTree(QTreeWidget* tree)
{
    if (tree == nullptr)
        return;
    for (const DefaultNode& node : kDefaultNodes) {
        // The kind has to be given here: Qt fixes an item's type at construction and offers no
        // setter for it.
        auto* item = new QTreeWidgetItem(node.kind);
        // For the first row this looks up "Raft Insets" in context "slice" for column 0, and the
        // next line looks up "Inside to Outside" in the same context for column 1.
        item->setText(0, QCoreApplication::translate(node.context, node.name));
        item->setText(1, QCoreApplication::translate(node.context, node.order));
        // The tree takes ownership of the item, so nothing here deletes it.
        tree->addTopLevelItem(item);
    }
    // Done once after the loop, so that the widths fit the longest text of all the rows.
    tree->resizeColumnToContents(0);
    tree->resizeColumnToContents(1);
}

// Shows the menu, runs the one handler that matches the choice, then refreshes the tree. The
// handlers do their own checks, so every entry is offered whatever is selected.
void SliceDialog::schedulingTravelContextMenu(const QPoint& pos)
{
    if (form.window == nullptr)
        return;
    QTreeWidget* tree = form.ui.SchedulingTravel;
    // Lives on the stack and owns its actions; the action pointers below are valid only inside
    // this function.
    QMenu menu(this);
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
    // Blocks until the user picks an entry or dismisses the menu, which gives null. The position
    // is relative to the tree, while exec expects screen coordinates.
    QAction* chosen = menu.exec(tree->mapToGlobal(pos));
    if (chosen == nullptr)
        return;
    const std::pair<QAction*, SchedulingAction> actions[] = {
        {moveUp, SchedulingAction::MoveUp},
        {moveDown, SchedulingAction::MoveDown},
        {merge, SchedulingAction::Merge},
        {sequentialLayer, SchedulingAction::SequentialLayer},
        {sequentialIsland, SchedulingAction::SequentialIsland},
        {split, SchedulingAction::Split},
        {outsideIn, SchedulingAction::OutsideToInside},
        {insideOut, SchedulingAction::InsideToOutside}};
    // Matches by pointer, not by label, so translated texts cannot affect the dispatch. Each
    // action is listed once, so at most one handler runs.
    for (const auto& [action, what] : actions) {
        if (action != chosen)
            continue;
        switch (what) {
        case SchedulingAction::MoveUp: schedulingMove(true); break;
        case SchedulingAction::MoveDown: schedulingMove(false); break;
        case SchedulingAction::Merge: schedulingMerge(); break;
        case SchedulingAction::SequentialLayer: schedulingSequential(TravelOrderItemSequentialLayer); break;
        case SchedulingAction::SequentialIsland: schedulingSequential(TravelOrderItemSequentialIsland); break;
        case SchedulingAction::Split: schedulingSplit(); break;
        case SchedulingAction::OutsideToInside: schedulingInsetDirection(QStringLiteral("Outside to Inside")); break;
        case SchedulingAction::InsideToOutside: schedulingInsetDirection(QStringLiteral("Inside to Outside")); break;
        }
    }
    // A group's label can be longer than the rows it replaces, so the widths are fitted again
    // after each handler.
    tree->resizeColumnToContents(0);
    tree->resizeColumnToContents(1);
    // The rows are painted on the viewport, so the repaint is requested there and not on the tree
    // widget itself.
    tree->viewport()->update();
}

void SliceDialog::schedulingMove(bool up)
{
    schedulingtree::moveCurrent(form.ui.SchedulingTravel, up);
    setModified(true);
}

// Checks the entire selection before touching the tree, so a refused merge leaves the rows as they
// were.
void SliceDialog::schedulingMerge()
{
    QTreeWidget* tree = form.ui.SchedulingTravel;
    const QString title = tr("Scheduling - Merge Paths");
    const QList<QTreeWidgetItem*> items = tree->selectedItems();
    if (items.size() < 2) {
        QMessageBox::warning(form.window, title, tr("At least two elements must be selected to be Merged."),
                             QMessageBox::Ok);
        return;
    }
    // The size test above guarantees a first element. Its kind is the reference for the others: an
    // inset row selected with an infill row is refused when the loop reaches the second of them.
    const int firstKind = items.front()->type();
    for (QTreeWidgetItem* item : items) {
        QString refusal;
        // The first matching test gives the message, so a child inside a group is refused as
        // nested even when its kind would fit.
        if (item->parent() != nullptr)
            refusal = tr("We can merge only top level items.");
        else if (item->type() == TravelOrderItemMergePaths)
            refusal = tr("We cannot merge \"merge\" nodes. Please split the merge node and merge associated nodes "
                         "if needed.");
        else if (item->type() != firstKind)
            refusal = tr("We cannot merge different kind of nodes.");
        if (!refusal.isEmpty()) {
            QMessageBox::warning(form.window, title, refusal, QMessageBox::Ok);
            setModified(true);
            return;
        }
    }
    schedulingtree::groupTopLevel(tree, items, TravelOrderItemMergePaths, tr("Merge paths"));
    setModified(true);
}

// Any kind other than TravelOrderItemSequentialLayer gets the island titles and refusals, but the
// value itself is passed on unchanged as the kind of the new group.
void SliceDialog::schedulingSequential(int kind)
{
    QTreeWidget* tree = form.ui.SchedulingTravel;
    const bool layer = kind == TravelOrderItemSequentialLayer;
    const QString title = layer ? tr("Scheduling - Sequential Layer") : tr("Scheduling - Sequential Island");
    const QList<QTreeWidgetItem*> items = tree->selectedItems();
    if (items.size() < 2) {
        QMessageBox::warning(form.window, title, tr("At least two elements must be selected to be Merged."),
                             QMessageBox::Ok);
        return;
    }
    // each Island refuses merges and layer groups; the Layer refuses merges and island groups
    const int refusedGroup = layer ? TravelOrderItemSequentialIsland : TravelOrderItemSequentialLayer;
    // Unlike a merge, kinds may mix here: an inset row and an infill row can form one sequence. A
    // group of the same sequential kind also passes.
    for (QTreeWidgetItem* item : items) {
        QString refusal;
        if (item->parent() != nullptr)
            refusal = tr("We can sequentialize only top level items.");
        else if (item->type() == TravelOrderItemMergePaths || item->type() == refusedGroup)
            refusal = tr("Not allowed");
        if (!refusal.isEmpty()) {
            QMessageBox::warning(form.window, title, refusal, QMessageBox::Ok);
            return;
        }
    }
    schedulingtree::groupTopLevel(tree, items, kind, layer ? tr("Sequential on the Layer") : tr("Sequential on each Island"));
    setModified(true);
}

// Each child goes back itself (kind, texts, children) to the group's row, in order.
void SliceDialog::schedulingSplit()
{
    QTreeWidget* tree = form.ui.SchedulingTravel;
    // Works on the current item rather than the selection, so one call splits one group. It is
    // null when the tree has no current item.
    QTreeWidgetItem* group = tree->currentItem();
    if (group == nullptr)
        return;
    if (group->parent() != nullptr) {
        QMessageBox::warning(form.window, tr("Scheduling - Split Paths"), tr("We can split only top level items."),
                             QMessageBox::Ok);
        return;
    }
    // Ordinary inset and infill rows stop here.
    if (!schedulingtree::isGroupKind(group->type())) {
        QMessageBox::warning(form.window, tr("Scheduling - Split"),
                             tr("Sorry, we can unmerge only merge/sequential items."), QMessageBox::Ok);
        return;
    }
    schedulingtree::splitTopLevel(tree, group);
    setModified(true);
}

// The set is marked modified only when setInsetOrder reports true.
void SliceDialog::schedulingInsetDirection(const QString& direction)
{
    if (schedulingtree::setInsetOrder(form.ui.SchedulingTravel->currentItem(), direction))
        setModified(true);
}
