// The detailed slicer's scheduling tree: its default phases and its context menu.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QTranslator>
#include <QTreeWidget>

#include "dialogs/SliceDialog.h"
#include "dialogs/SliceDialogWindowFixture.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"

namespace slicedialogschedulingtest {

// One expected row of the tree: the text in column 0, the value returned by
// QTreeWidgetItem::type(), and the text in column 1. The rows below use kind 1 for insets, which
// carry a direction, and kind 2 for infills, which carry "NA".
struct Node {
    QString name;
    int kind;
    QString order;
};

// The order is part of the expectation. Tests address rows by number, such as 3 for Skirt Insets,
// 6 for Supports Object Insets, 12 for Insets and 16 for Top/Bottom, so inserting or moving an
// entry here means changing those numbers as well.
const std::vector<Node> kDefault = {
    {"Raft Insets", 1, "Inside to Outside"},        {"Raft Infills", 2, "NA"},
    {"Brim Insets", 1, "Inside to Outside"},        {"Skirt Insets", 1, "Outside to Inside"},
    {"Supports Bed Insets", 1, "Inside to Outside"}, {"Supports Bed Infills", 2, "NA"},
    {"Supports Object Insets", 1, "Inside to Outside"}, {"Supports Object Infills", 2, "NA"},
    {"Supports Bed Top Infills", 2, "NA"},          {"Supports Bed Bottom Infills", 2, "NA"},
    {"Supports Object Top Infills", 2, "NA"},       {"Supports Object Bottom Infills", 2, "NA"},
    {"Insets", 1, "Inside to Outside"},             {"Infills", 2, "NA"},
    {"Top", 2, "NA"},                               {"Bottom", 2, "NA"},
    {"Top/Bottom", 2, "NA"},                        {"Raft Thin Infills", 2, "NA"},
    {"Raft Thick Infills", 2, "NA"}};

// "name" for a phase, "[label: child, child]" for a group, top level joined by " | ".
QString describe(QTreeWidgetItem* item)
{
    // A childless item ends the recursion. A phase that has been given a child is therefore
    // printed in brackets like a group, which the split test relies on for "[Skirt Insets:
    // inner]".
    if (item->childCount() == 0)
        return item->text(0);
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children << describe(item->child(i));
    return "[" + item->text(0) + ": " + children.join(", ") + "]";
}

// Gives one string per top-level row, so a whole tree can be compared with a QStringList in a
// single check. On a tree without groups it equals the plain list of names.
QStringList topLevel(QTreeWidget* tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << describe(tree->topLevelItem(i));
    return out;
}

// Records the context of every text asked for.
class RecordingTranslator : public QTranslator {
public:
    // A QTranslator with no file loaded reports itself empty, and installTranslator() looks at
    // that. The override presents this object as one with content.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        if (context != nullptr && source != nullptr)
            seen[source].push_back(context);
        // A null string means "no translation here", so Qt goes on to the next translator and
        // finally to the source text. Recording therefore leaves the visible texts as they were.
        return QString();
    }
    // Maps source text to its contexts in the order of the lookups, so back() is the latest one.
    // It is mutable because translate() is const.
    mutable std::map<std::string, std::vector<std::string>> seen;
};

class SliceDialogSchedulingTest : public SliceDialogWindowFixture {
protected:
    // GoogleTest runs this even after a failed ASSERT, so the flag is cleared wherever a test
    // stopped. It has to happen before the base fixture tears the window down.
    void TearDown() override
    {
        dialog->setModified(false);  // no save question
        SliceDialogWindowFixture::TearDown();
    }
    QTreeWidget* tree() { return dialog->form.ui.SchedulingTravel; }
    // Despite the name, the search is recursive and also finds phases inside groups, as well as a
    // group by its own label. The whole text in column 0 must match: "Insets" does not find "Raft
    // Insets". The result is null when nothing matches.
    QTreeWidgetItem* top(const QString& name)
    {
        const auto found = tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.isEmpty() ? nullptr : found.front();
    }
    void select(const QStringList& names)
    {
        tree()->clearSelection();
        for (const QString& n : names) {
            QTreeWidgetItem* item = top(n);
            // ASSERT returns from this helper alone, so after an unknown name the calling test
            // carries on with a partial selection and a recorded failure.
            ASSERT_NE(item, nullptr) << n.toStdString();
            item->setSelected(true);
        }
        // The first name becomes the current item. NoUpdate keeps the selection built above;
        // without it, moving the current item could replace the multiple selection with a single
        // one.
        if (!names.isEmpty())
            tree()->setCurrentItem(top(names.front()), 0, QItemSelectionModel::NoUpdate);
    }
    // Chooses `entry` from the tree's menu; the warnings go to the answerer.
    void choose(const QString& entry, ModalAnswerer& answerer)
    {
        (void)answerer;
        // The parameter is not read here, but it makes each caller hold a live ModalAnswerer
        // before the menu action can raise a warning.
        popup::withMenu([&] { dialog->schedulingTravelContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, entry);
        // Lets pending events run before the caller looks at the tree, the flag and the recorded
        // boxes.
        processEventsFor(30);
    }
};

TEST_F(SliceDialogSchedulingTest, TheWindowStartsWithTheNineteenDefaultPhases)
{
    // Must be fatal: the loop uses the tree's row number as an index into kDefault, and extra rows
    // would read past its end.
    ASSERT_EQ(tree()->topLevelItemCount(), int(kDefault.size()));
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree()->topLevelItem(i);
        EXPECT_EQ(item->text(0), kDefault[size_t(i)].name) << i;
        EXPECT_EQ(item->type(), kDefault[size_t(i)].kind) << i;
        EXPECT_EQ(item->text(1), kDefault[size_t(i)].order) << i;
        EXPECT_EQ(item->childCount(), 0) << i;
    }
    EXPECT_GT(tree()->columnWidth(0), 0);
    // Filling the tree while the window is set up must not count as a user change.
    EXPECT_FALSE(dialog->form.modified);
}

TEST_F(SliceDialogSchedulingTest, DefaultTextsPassTheTranslatorInTheirContexts)
{
    RecordingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // A separate tree is filled while the recorder is installed, because the dialog's own tree was
    // built before that and its lookups were missed.
    QTreeWidget fresh;
    SliceDialog::buildDefaultSchedulingTree(&fresh);
    QCoreApplication::removeTranslator(&translator);
    ASSERT_EQ(fresh.topLevelItemCount(), 19);
    for (size_t i = 0; i < kDefault.size(); ++i) {
        // Rows 8 to 11, the top and bottom infills of the supports, expect another context than
        // the rest. Row 8 gives "quickSlice", row 12 (Insets) gives "slice".
        const std::string expected = i >= 8 && i <= 11 ? "quickSlice" : "slice";
        const auto& contexts = translator.seen[kDefault[i].name.toStdString()];
        // operator[] creates an empty list for a text that was never looked up. This check turns
        // that into a failure and protects the back() call below.
        ASSERT_FALSE(contexts.empty()) << i;
        EXPECT_EQ(contexts.back(), expected) << i;
    }
    // "NA" is shared by infill rows of both contexts, so the latest lookup says nothing about the
    // others. Both contexts are searched for in the list.
    const auto& na = translator.seen["NA"];
    EXPECT_NE(std::find(na.begin(), na.end(), "quickSlice"), na.end());
    EXPECT_NE(std::find(na.begin(), na.end(), "slice"), na.end());
}

TEST_F(SliceDialogSchedulingTest, TheMenuHoldsItsEntriesInOrder)
{
    QStringList seen;
    popup::withMenu([&] { dialog->schedulingTravelContextMenu(QPoint(5, 5)); },
                    [&](QMenu* m) { seen = popup::entries(m); });
    EXPECT_EQ(seen, QStringList({"Move Up", "Move Down", "-", "Merge Paths", "Sequential on the Layer",
                                 "Sequential on each Island", "Split Paths", "-", "Outside to Inside Insets",
                                 "Inside to Outside Insets"}));
    // Opening the menu without choosing an entry leaves the dialog unmodified.
    EXPECT_FALSE(dialog->form.modified);
}

// One row of the table below. The expected flag is given separately from the tree check because
// the two do not go together: merging an inset with an infill is refused and leaves the tree
// unchanged, yet expects modified to be true, while merging a single item expects false.
struct ActionCase {
    const char* label;
    QStringList selection;  // the first is current
    const char* action;
    QStringList warning;    // title, text; empty: none
    bool modified;
    std::function<void(const QStringList&, QTreeWidget*)> check;
};

TEST_F(SliceDialogSchedulingTest, ActionsOnTheSelectionGiveTreeWarningAndModifiedState)
{
    QStringList defaults;
    for (const Node& n : kDefault)
        defaults << n.name;
    // Captures the names by value. In this and the other check lambdas, the parameter tree hides
    // the fixture's tree() method.
    const auto unchanged = [defaults](const QStringList& tree, QTreeWidget*) { EXPECT_EQ(tree, defaults); };
    const std::vector<ActionCase> cases = {
        {"one item merged", {"Insets"}, "Merge Paths",
         {"Scheduling - Merge Paths", "At least two elements must be selected to be Merged."}, false, unchanged},
        {"inset with infill merged", {"Insets", "Infills"}, "Merge Paths",
         {"Scheduling - Merge Paths", "We cannot merge different kind of nodes."}, true, unchanged},
        {"inset and infill sequential on the layer", {"Insets", "Infills"}, "Sequential on the Layer", {}, true,
         [](const QStringList& t, QTreeWidget* tree) {
             // Two of the 19 rows go into one new group: 19 - 2 + 1 = 18. The group takes row 12,
             // so Top moves from row 14 to row 13.
             ASSERT_EQ(t.size(), 18);
             EXPECT_EQ(t[12], "[Sequential on the Layer: Insets, Infills]");
             EXPECT_EQ(tree->topLevelItem(12)->type(), 4);
             EXPECT_EQ(t[13], "Top");
             EXPECT_EQ(tree->currentItem(), tree->topLevelItem(12));
         }},
        {"one item sequential on each island", {"Insets"}, "Sequential on each Island",
         {"Scheduling - Sequential Island", "At least two elements must be selected to be Merged."}, false,
         unchanged},
        {"raft insets with insets merged", {"Raft Insets", "Insets"}, "Merge Paths", {}, true,
         [defaults](const QStringList& t, QTreeWidget* tree) {
             QStringList expected = defaults;
             // removeAll() compares whole strings, so "Raft Insets" stays. The group then replaces
             // it at row 0, and the later rows close up.
             expected.removeAll("Insets");
             expected[0] = "[Merge paths: Raft Insets, Insets]";
             EXPECT_EQ(t, expected);
             EXPECT_EQ(tree->topLevelItem(0)->type(), 3);
             EXPECT_EQ(tree->topLevelItem(0)->child(1)->type(), 1);
         }},
        {"Move Up on the first node", {"Raft Insets"}, "Move Up", {}, true, unchanged},
        {"Move Down on the last node", {"Raft Thick Infills"}, "Move Down", {}, true, unchanged},
        {"Move Down on the first node", {"Raft Insets"}, "Move Down", {}, true,
         [defaults](const QStringList& t, QTreeWidget* tree) {
             QStringList expected = defaults;
             expected.swapItemsAt(0, 1);
             EXPECT_EQ(t, expected);
             EXPECT_EQ(tree->currentItem()->text(0), "Raft Insets");
         }},
        {"Move Up on Insets", {"Insets"}, "Move Up", {}, true,
         [defaults](const QStringList& t, QTreeWidget*) {
             QStringList expected = defaults;
             // Insets starts at row 12 and trades places with Supports Object Bottom Infills at
             // row 11.
             expected.swapItemsAt(11, 12);
             EXPECT_EQ(t, expected);
         }},
        {"outside to inside on Top/Bottom", {"Top/Bottom"}, "Outside to Inside Insets", {}, false,
         [unchanged](const QStringList& t, QTreeWidget* tree) {
             unchanged(t, tree);
             // Top/Bottom is an infill, so the direction does not apply: the text stays "NA" and
             // the flag stays false.
             EXPECT_EQ(tree->topLevelItem(16)->text(1), "NA");
         }},
        {"outside to inside on object insets", {"Supports Object Insets"}, "Outside to Inside Insets", {}, true,
         [](const QStringList&, QTreeWidget* tree) {
             EXPECT_EQ(tree->topLevelItem(6)->text(1), "Outside to Inside");
         }},
        {"inside to outside on skirt insets", {"Skirt Insets"}, "Inside to Outside Insets", {}, true,
         [](const QStringList&, QTreeWidget* tree) {
             // Skirt Insets is the one default phase that starts as "Outside to Inside", so here
             // this action has a visible effect.
             EXPECT_EQ(tree->topLevelItem(3)->text(1), "Inside to Outside");
         }},
        {"inside to outside on Top/Bottom", {"Top/Bottom"}, "Inside to Outside Insets", {}, false, unchanged},
        {"split of a phase", {"Insets"}, "Split Paths",
         {"Scheduling - Split", "Sorry, we can unmerge only merge/sequential items."}, false, unchanged},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from a rebuilt default tree, so cases do not depend on each other. The
        // flag is reset after the rebuild, so that it reflects the chosen action alone.
        tree()->clear();
        SliceDialog::buildDefaultSchedulingTree(tree());
        dialog->setModified(false);
        select(c.selection);
        ModalAnswerer answerer;
        choose(c.action, answerer);
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(answerer.boxes.empty());
        } else {
            // Fatal because boxes[0] is read next. It ends the whole test, so later cases do not
            // run.
            ASSERT_EQ(answerer.boxes.size(), 1u);
            EXPECT_EQ(answerer.boxes[0].title, c.warning[0]);
            EXPECT_EQ(answerer.boxes[0].text, c.warning[1]);
            EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Warning);
        }
        EXPECT_EQ(dialog->form.modified, c.modified);
        c.check(topLevel(tree()), tree());
    }
}

TEST_F(SliceDialogSchedulingTest, GroupRefusalsLeaveEveryItemWhereItWas)
{
    // a merge group, then a selection that holds one of its children
    select({"Raft Insets", "Brim Insets"});
    {
        ModalAnswerer answerer;
        choose("Merge Paths", answerer);
        ASSERT_TRUE(answerer.boxes.empty());
    }
    // Snapshot taken after the merge. The refusals below are compared with it, not with the
    // default order.
    const QStringList grouped = topLevel(tree());
    ASSERT_EQ(grouped[0], "[Merge paths: Raft Insets, Brim Insets]");
    struct Refusal {
        QStringList selection;
        const char* action;
        const char* title;
        const char* text;
        bool modified;
    };
    // The selections name both nested phases and the group itself, with the group once as the
    // current item and once as the second one. Refused merges expect the flag to be set; the
    // refused sequential and split actions expect it clear.
    const Refusal refusals[] = {
        {{"Insets", "Brim Insets"}, "Sequential on the Layer", "Scheduling - Sequential Layer",
         "We can sequentialize only top level items.", false},
        {{"Insets", "Raft Insets"}, "Sequential on each Island", "Scheduling - Sequential Island",
         "We can sequentialize only top level items.", false},
        {{"Insets", "Merge paths"}, "Sequential on each Island", "Scheduling - Sequential Island", "Not allowed",
         false},
        {{"Merge paths", "Insets"}, "Sequential on the Layer", "Scheduling - Sequential Layer", "Not allowed", false},
        {{"Insets", "Brim Insets"}, "Merge Paths", "Scheduling - Merge Paths", "We can merge only top level items.",
         true},
        {{"Merge paths", "Skirt Insets"}, "Merge Paths", "Scheduling - Merge Paths",
         "We cannot merge \"merge\" nodes. Please split the merge node and merge associated nodes if needed.", true},
        {{"Brim Insets"}, "Split Paths", "Scheduling - Split Paths", "We can split only top level items.", false},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.selection.join("+").toStdString() + " " + r.action);
        dialog->setModified(false);
        select(r.selection);
        ModalAnswerer answerer;
        choose(r.action, answerer);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, r.title);
        EXPECT_EQ(answerer.boxes[0].text, r.text);
        EXPECT_EQ(dialog->form.modified, r.modified);
        // The tree is not rebuilt between refusals, so each one must leave it intact for the next
        // as well as for this check.
        EXPECT_EQ(topLevel(tree()), grouped);
    }
    // an inset phase inside a group is redirected too
    select({"Brim Insets"});
    ModalAnswerer answerer;
    choose("Outside to Inside Insets", answerer);
    EXPECT_EQ(top("Brim Insets")->text(1), "Outside to Inside");
}

TEST_F(SliceDialogSchedulingTest, SplitPutsEachChildItselfBackAtTheGroupsRow)
{
    QStringList defaults;
    for (const Node& n : kDefault)
        defaults << n.name;
    // two inset phases merged at row 3
    select({"Skirt Insets", "Supports Object Insets"});
    {
        ModalAnswerer answerer;
        choose("Merge Paths", answerer);
        ASSERT_TRUE(answerer.boxes.empty());
    }
    ASSERT_EQ(tree()->topLevelItem(3)->text(0), "Merge paths");
    QTreeWidgetItem* skirt = top("Skirt Insets");
    // Gives the phase a child of its own before the split. Together with the saved pointer, this
    // tells moving the item from making a new one with the same texts. The tree item takes
    // ownership of the child.
    skirt->addChild(new QTreeWidgetItem(QStringList({"inner", "x"}), 2));
    dialog->setModified(false);
    tree()->setCurrentItem(tree()->topLevelItem(3));
    ModalAnswerer answerer;
    choose("Split Paths", answerer);
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_TRUE(dialog->form.modified);
    // The merge left 18 rows; the split removes the group and returns two phases: 18 - 1 + 2 = 19.
    ASSERT_EQ(tree()->topLevelItemCount(), 19);
    // Compares addresses: the very same item must be back, not an equal copy.
    EXPECT_EQ(tree()->topLevelItem(3), skirt);
    EXPECT_EQ(tree()->topLevelItem(3)->text(0), "Skirt Insets");
    EXPECT_EQ(tree()->topLevelItem(3)->text(1), "Outside to Inside");
    EXPECT_EQ(tree()->topLevelItem(3)->type(), 1);
    ASSERT_EQ(tree()->topLevelItem(3)->childCount(), 1);
    EXPECT_EQ(tree()->topLevelItem(3)->child(0)->text(0), "inner");
    EXPECT_EQ(tree()->topLevelItem(4)->text(0), "Supports Object Insets");
    EXPECT_EQ(tree()->topLevelItem(4)->text(1), "Inside to Outside");
    EXPECT_EQ(tree()->topLevelItem(4)->type(), 1);
    EXPECT_TRUE(tree()->findItems("Merge paths", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    QStringList expected = defaults;
    // The second child does not return to its old row 6. Both children are placed one after the
    // other from the group's row, 3 and 4, which pushes Supports Bed Insets and Supports Bed
    // Infills down to rows 5 and 6.
    expected.move(6, 4);
    expected[3] = "[Skirt Insets: inner]";
    EXPECT_EQ(topLevel(tree()), expected);
}

TEST_F(SliceDialogSchedulingTest, TheSchedulingPageWithAGroupIsDrawn)
{
    select({"Insets", "Infills"});
    {
        ModalAnswerer answerer;
        choose("Sequential on the Layer", answerer);
    }
    dialog->form.ui.tabWidget->setCurrentWidget(dialog->form.ui.tab_4);
    ASSERT_TRUE(showActive(dialog->form.window));
    const QImage image = saveWindowPng(dialog->form.window, "slice_dialog_scheduling");
    // Must hold before pixel(0, 0) is read, since a null image has no pixels.
    ASSERT_FALSE(image.isNull());
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    // Samples every seventh pixel in both directions and stops at the first one that differs from
    // the corner. An image of a single colour leaves varied false and fails the test.
    for (int y = 0; y < image.height() && !varied; y += 7)
        for (int x = 0; x < image.width() && !varied; x += 7)
            varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied);
    dialog->form.window->hide();
}

}  // namespace slicedialogschedulingtest
