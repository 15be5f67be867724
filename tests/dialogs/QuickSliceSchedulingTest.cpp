// The quick slicer's scheduling tree menu and its four G-code text editors, on the global
// form of a plate viewer's dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QCryptographicHash>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "dialogs/QuickSliceDialog.h"
#include "dialogs/QuickSliceTestTools.h"
#include "forms/QuickFormTestTools.h"
#include "slicing/SlicerProject.h"
#include "slicing/infill/InfillFactory.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "support/ProjectWindowTest.h"
#include "tests/store/StoreFixtures.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_quickSlice.h"

namespace quickslicescheduling {

// "name[kind,order](children)", the order only where it is not empty; top level joined by " ".
QString shape(const QTreeWidgetItem* item)
{
    // The number is the item's type, which in this tree is 1 for insets, 2 for the other features,
    // 3 for a merge, 4 for a sequence on the layer and 5 for one on each island. A plain feature
    // reads "Top[2,NA]".
    QString s = item->text(0) + QString("[%1").arg(item->type());
    if (!item->text(1).isEmpty())
        s += "," + item->text(1);
    s += "]";
    // Recurses, so a group inside a group shows its own members in nested parentheses.
    if (item->childCount() > 0) {
        QStringList children;
        for (int i = 0; i < item->childCount(); ++i)
            children << shape(item->child(i));
        s += "(" + children.join(" ") + ")";
    }
    return s;
}

QString shape(const QTreeWidget* tree)
{
    // Holds texts, types and order only. Selection, current item and expansion are not in it, so
    // the tests check those apart.
    QStringList tops;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tops << shape(tree->topLevelItem(i));
    return tops.join(" ");
}

// Works the scheduling tree's menu and the G-code editors as a user would, in the quick slicer
// dialog that belongs to the viewer. A test sets up the tree with select(), takes a menu entry
// with choose(), which hands back the warnings shown, and compares the tree through shape() before
// and after. The order of selection counts, because groups take their members in that order. Each
// choose() clears the modified marks first and expects them set afterwards, also when the entry
// was refused.
class QuickSliceSchedulingTest : public CubeWindowTest {
protected:
    QuickSliceSchedulingTest() : CubeWindowTest("quickslice-scheduling") {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function. The macro stops here
        // too, so that the viewer is not used half set up.
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        quick = viewer->quickSliceDialog;
        ASSERT_NE(quick, nullptr);
        tree = quick->globalEntry.ui->SchedulingTravel;
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp failed, so the dialog may never have been
        // fetched.
        if (quick != nullptr)
            quick->setModified(false);
    }

    QTreeWidgetItem* top(const QString& name) const
    {
        // Looks at the top level only, so a feature that has gone into a group is no longer found
        // here. Group names can occur more than once, and then the one nearest the top is
        // returned.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == name)
                return tree->topLevelItem(i);
        ADD_FAILURE() << "no top-level " << name.toStdString();
        return nullptr;
    }
    // Exactly these items selected, in this order; the current item is the first.
    void select(const std::vector<QTreeWidgetItem*>& items)
    {
        // The old selection goes first. NoUpdate then makes the item current without selecting it,
        // so that the loop alone decides the order of selection.
        tree->clearSelection();
        if (!items.empty())
            tree->setCurrentItem(items.front(), 0, QItemSelectionModel::NoUpdate);
        for (QTreeWidgetItem* item : items)
            item->setSelected(true);
    }
    // The menu at the tree, `entry` chosen; the boxes it showed.
    std::vector<ModalAnswerer::Box> choose(const QString& entry)
    {
        // Cleared so that the marks checked below can come only from this choice.
        quick->setModified(false);
        ModalAnswerer answerer;
        popup::withMenu([&] { quick->schedulingTravelContextMenu(QPoint(5, 5)); },
                        [&](QMenu* menu) {
                            // The whole menu is compared, "-" standing for a separator: its
                            // entries are the same whatever is selected, and an unfit choice is
                            // refused only after it is made.
                            EXPECT_EQ(popup::entries(menu),
                                      QStringList({"Move Up", "Move Down", "-", "Merge Paths",
                                                   "Sequential on the Layer", "Sequential on each Island",
                                                   "Split Paths", "-", "Outside to Inside Insets",
                                                   "Inside to Outside Insets"}));
                            EXPECT_EQ(menu->parentWidget(), quick->window);
                        },
                        entry);
        processEventsFor(30);
        // whatever came of it
        EXPECT_TRUE(quick->modified);
        EXPECT_TRUE(quick->globalEntry.modified);
        EXPECT_TRUE(quick->window->isWindowModified());
        return answerer.boxes;
    }

    // Both are borrowed: the dialog is the viewer's, and the tree is part of the dialog's global
    // form.
    QuickSliceDialog* quick = nullptr;
    QTreeWidget* tree = nullptr;
};

TEST_F(QuickSliceSchedulingTest, RefusalsWarnOverTheTreeAndChangeNothing)
{
    struct Refusal {
        const char* what;
        std::function<void()> prepare;  // selects, and builds the groups it needs
        const char* entry;
        const char* title;
        const char* text;
    };
    // The rows depend on their order, as they share one tree. The merge of Brim Insets and Raft
    // Insets made for "a child" is used again by the later rows that name "Merge paths", down to
    // the last one.
    const Refusal refusals[] = {
        {"an inset with an infill", [&] { select({top("Insets"), top("Infills")}); }, "Merge Paths",
         "Scheduling - Merge Paths", "We cannot merge different kind of nodes."},
        {"one item", [&] { select({top("Insets")}); }, "Merge Paths", "Scheduling - Merge Paths",
         "At least two elements must be selected to be Merged."},
        {"one item, sequentially", [&] { select({top("Insets")}); }, "Sequential on the Layer",
         "Scheduling - Sequential Layer", "At least two elements must be selected to be Merged."},
        {"split of a feature", [&] { select({top("Insets")}); }, "Split Paths", "Scheduling - Split",
         "Sorry, we can unmerge only merge/sequential items."},
        {"a child",
         [&] {
             // The first item selected becomes child 0, so Brim Insets is the child taken two
             // lines on.
             select({top("Brim Insets"), top("Raft Insets")});
             choose("Merge Paths");
             select({top("Merge paths")->child(0), top("Insets")});
         },
         "Merge Paths", "Scheduling - Merge Paths", "We can merge only top level items."},
        {"a merge node", [&] { select({top("Merge paths"), top("Skirt Insets")}); }, "Merge Paths",
         "Scheduling - Merge Paths",
         "We cannot merge \"merge\" nodes. Please split the merge node and merge associated nodes if needed."},
        {"a child, sequentially", [&] { select({top("Merge paths")->child(0), top("Insets")}); },
         "Sequential on each Island", "Scheduling - Sequential Island", "We can sequentialize only top level items."},
        {"split of a child", [&] { select({top("Merge paths")->child(1)}); }, "Split Paths",
         "Scheduling - Split Paths", "We can split only top level items."},
        {"each island over two items and a layer group",
         [&] {
             // Top and Bottom become a layer group, which is then selected with two plain items. A
             // sequence on each island may not take in a layer group, though it may take in
             // another island group.
             select({top("Top"), top("Bottom")});
             choose("Sequential on the Layer");
             select({top("Infills"), top("Insets"), top("Sequential on the Layer")});
         },
         "Sequential on each Island", "Scheduling - Sequential Island", "Not allowed"},
        {"the layer over a merge", [&] { select({top("Infills"), top("Merge paths")}); }, "Sequential on the Layer",
         "Scheduling - Sequential Layer", "Not allowed"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        r.prepare();
        // Taken after prepare(), which may build groups of its own; only the refused entry must
        // leave the tree as it was.
        const QString before = shape(tree);
        const std::vector<ModalAnswerer::Box> boxes = choose(r.entry);
        // One box exactly: the first objection ends the action.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, r.title);
        EXPECT_EQ(boxes[0].text, r.text);
        EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(shape(tree), before);
    }
}

TEST_F(QuickSliceSchedulingTest, GroupsKeepSelectionOrderAndSplitKeepsPrintOrder)
{
    ASSERT_EQ(tree->topLevelItemCount(), 19);
    const int skirtAt = tree->indexOfTopLevelItem(top("Skirt Insets"));
    // The next step needs Skirt Insets above Insets; otherwise "the earlier place" and "the first
    // selected" would be the same row and the check would prove nothing.
    ASSERT_LT(skirtAt, tree->indexOfTopLevelItem(top("Insets")));

    // the later item first: the group stands at the earlier place, members in selection order
    select({top("Insets"), top("Skirt Insets")});
    EXPECT_TRUE(choose("Merge Paths").empty());
    // Two items out and one group in: 19 becomes 18.
    ASSERT_EQ(tree->topLevelItemCount(), 18);
    QTreeWidgetItem* merged = tree->topLevelItem(skirtAt);
    EXPECT_EQ(shape(merged), "Merge paths[3](Insets[1,Inside to Outside] Skirt Insets[1,Outside to Inside])");
    EXPECT_EQ(tree->currentItem(), merged);
    EXPECT_TRUE(merged->isExpanded());
    {
        quick->window->resize(900, 800);
        quick->window->show();
        // Climbs from the tree to the tab page that holds it. A page's parent is the stack inside
        // the QTabWidget, so the tab widget is found two levels up.
        QWidget* page = tree;
        while (page->parentWidget() != nullptr && qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()) == nullptr)
            page = page->parentWidget();
        // Goes on up to the window and brings each page on the way to the front, so that the tree
        // is visible in the picture even when tab widgets are nested.
        for (QWidget* w = page; w != nullptr && w != quick->window; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() != nullptr ? w->parentWidget()->parentWidget()
                                                                                    : nullptr))
                tabs->setCurrentWidget(w);
        const QImage picture = saveWindowPng(quick->window, "quickslice-scheduling-after-merge");
        // A page that was left blank would not show more than four colours.
        EXPECT_GT(formtesttools::colourCount(picture, 4, 8), 4u);
    }

    // sequential groups take any kinds but the refused groups
    select({top("Raft Thin Infills"), top("Brim Insets")});
    EXPECT_TRUE(choose("Sequential on each Island").empty());
    EXPECT_EQ(shape(top("Sequential on each Island")),
              "Sequential on each Island[5](Raft Thin Infills[2,NA] Brim Insets[1,Inside to Outside])");

    // a split: the members, copies with both texts, back where the group was, in order
    select({merged});
    EXPECT_TRUE(choose("Split Paths").empty());
    // The island group took one row away, leaving 17; the split puts two items in place of one
    // group, so there are 18 again.
    ASSERT_EQ(tree->topLevelItemCount(), 18);
    // The members come back in the group's order, so Insets now stands before Skirt Insets, the
    // reverse of how the tree began. The row is still skirtAt because the island group took the
    // place of one item above it.
    EXPECT_EQ(shape(tree->topLevelItem(skirtAt)), "Insets[1,Inside to Outside]");
    EXPECT_EQ(shape(tree->topLevelItem(skirtAt + 1)), "Skirt Insets[1,Outside to Inside]");
    EXPECT_TRUE(tree->topLevelItem(skirtAt)->isExpanded());

    // a group of a group: the inner one is copied whole
    QTreeWidgetItem* island = top("Sequential on each Island");
    // The outer group will carry the same name as the inner one, so the row is used from here on
    // to tell them apart.
    const int islandAt = tree->indexOfTopLevelItem(island);
    select({island, top("Top")});
    EXPECT_TRUE(choose("Sequential on each Island").empty());
    QTreeWidgetItem* outer = tree->topLevelItem(islandAt);
    ASSERT_EQ(outer->childCount(), 2);
    select({outer});
    EXPECT_TRUE(choose("Split Paths").empty());
    // Only the outer level is undone: the inner group returns with both its children, and Top
    // follows it.
    EXPECT_EQ(shape(tree->topLevelItem(islandAt)),
              "Sequential on each Island[5](Raft Thin Infills[2,NA] Brim Insets[1,Inside to Outside])");
    EXPECT_EQ(shape(tree->topLevelItem(islandAt + 1)), "Top[2,NA]");
}

TEST_F(QuickSliceSchedulingTest, MovesAndInsetOrder)
{
    struct Step {
        const char* what;
        // A function and not a pointer, because the steps before it move items: the row or name
        // has to be looked up when the step runs.
        std::function<QTreeWidgetItem*()> current;
        const char* entry;
        std::function<void(const QString& before)> check;
    };
    QTreeWidgetItem* group = nullptr;
    select({top("Top"), top("Bottom")});
    choose("Merge Paths");
    // Looked up before the table is built, since currentIs below copies the pointer at that
    // moment. The members are Top, then Bottom.
    group = top("Merge paths");
    auto currentIs = [&](QTreeWidgetItem* item) { return [item] { return item; }; };
    // Counted after the merge and good for all steps: moves and inset orders leave the number of
    // top-level items alone.
    const int last = tree->topLevelItemCount() - 1;
    const Step steps[] = {
        {"outside to inside on an inset", [&] { return top("Brim Insets"); }, "Outside to Inside Insets",
         [&](const QString&) { EXPECT_EQ(top("Brim Insets")->text(1), "Outside to Inside"); }},
        {"inside to outside on it again", [&] { return top("Brim Insets"); }, "Inside to Outside Insets",
         [&](const QString&) { EXPECT_EQ(top("Brim Insets")->text(1), "Inside to Outside"); }},
        {"on an infill", [&] { return top("Infills"); }, "Outside to Inside Insets",
         [&](const QString& before) { EXPECT_EQ(shape(tree), before); }},
        {"on a merge", currentIs(group), "Outside to Inside Insets",
         [&](const QString& before) { EXPECT_EQ(shape(tree), before); }},
        {"up on the first item", [&] { return tree->topLevelItem(0); }, "Move Up",
         [&](const QString& before) { EXPECT_EQ(shape(tree), before); }},
        {"up on a group's first child", [&] { return group->child(0); }, "Move Up",
         [&](const QString& before) { EXPECT_EQ(shape(tree), before); }},
        {"down on the last item", [&] { return tree->topLevelItem(last); }, "Move Down",
         [&](const QString& before) { EXPECT_EQ(shape(tree), before); }},
        {"down on a group's last child", [&] { return group->child(1); }, "Move Down",
         [&](const QString& before) { EXPECT_EQ(shape(tree), before); }},
        {"down on a group's first child", [&] { return group->child(0); }, "Move Down",
         [&](const QString&) {
             // The two children have changed places, and the current item has gone along with the
             // one that moved.
             EXPECT_EQ(shape(group), "Merge paths[3](Bottom[2,NA] Top[2,NA])");
             EXPECT_EQ(tree->currentItem()->text(0), "Top");
         }},
        {"up on the second item", [&] { return tree->topLevelItem(1); }, "Move Up",
         [&](const QString&) {
             // Raft Infills goes from row 1 to row 0 and stays current. The next step takes it
             // from there back to row 1.
             EXPECT_EQ(tree->topLevelItem(0)->text(0), "Raft Infills");
             EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
         }},
        {"down on the first item", [&] { return tree->topLevelItem(0); }, "Move Down",
         [&](const QString&) {
             EXPECT_EQ(tree->topLevelItem(1)->text(0), "Raft Infills");
             EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        select({s.current()});
        const QString before = shape(tree);
        // No step shows a box, not even those that can do nothing: a move past either end or an
        // inset order on another kind is passed over silently.
        EXPECT_TRUE(choose(s.entry).empty());
        s.check(before);
    }
}

// The editor as a user works it: `typed` replaces the text (null: left as shown), then Ok
// or Cancel; what it showed first is kept.
struct EditorRun {
    const char* typed = nullptr;
    bool ok = true;
    // From here on, all but `picture` is filled in by runEditor; the caller sets the other fields
    // before the call.
    QString shown;
    // Stays false when no editor came up, which runEditor reports as a failure.
    bool seen = false;
    QString title;
    bool picture = false;
};

void runEditor(QuickSliceDialog* quick, const std::function<void()>& open, EditorRun& run)
{
    ModalAnswerer answerer;
    // Has to be in place before open(), because the editor is answered while open() is still
    // running.
    answerer.otherModal = [&](QWidget* modal) {
        auto* editor = modal->findChild<QTextEdit*>("textEditGCode");
        // A modal without this text field is not the G-code editor, so it is not handled here.
        if (editor == nullptr)
            return false;
        run.seen = true;
        run.title = modal->windowTitle();
        EXPECT_EQ(modal->parentWidget(), quick->window);
        // Read before the text is replaced, so that it is what the editor opened with.
        run.shown = editor->toPlainText();
        // Null and empty differ: null leaves the text alone, while "" clears it.
        if (run.typed != nullptr)
            editor->setPlainText(QString::fromUtf8(run.typed));
        if (run.picture) {
            const QImage picture = saveWindowPng(modal, "quickslice-gcode-editor");
            EXPECT_GT(formtesttools::colourCount(picture, 4, 8), 4u);
        }
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (run.ok)
            dialog->accept();
        else
            dialog->reject();
        return true;
    };
    open();
    EXPECT_TRUE(run.seen);
    EXPECT_TRUE(answerer.boxes.empty());
}

void runEditor(QuickSliceDialog* quick, void (QuickSliceDialog::*slot)(), EditorRun& run)
{
    // Wraps the slot in a function, so that an editor opened by a slot and one opened by a button
    // click go through the same steps.
    runEditor(quick, [quick, slot] { (quick->*slot)(); }, run);
}

TEST_F(QuickSliceSchedulingTest, EditorsKeepTheirTextsAsTyped)
{
    {
        ModalAnswerer answerer;  // the first opening asks for a profile
        QStringList files{QString::fromStdString(cube)};
        // With a model on the plate, the opening creates the record that the editors write into.
        viewer->onImport(&files);
        quick->showQuickSliceDialog(false);
    }
    ASSERT_NE(quick->infillFactory, nullptr);
    // Fetched once: the editors are expected to write into this same record through all the rows.
    InfillFactory* record = quick->infillFactory;
    struct Row {
        const char* what;
        void (QuickSliceDialog::*slot)();
        // Pointers to members let one loop cover the four editors: `text` picks the string in the
        // record, `hidden` the form's own editor that keeps a second copy.
        std::string InfillFactory::*text;
        Ui_gCodeSimpleEditor* QuickSliceMeshEntry::*hidden;
    };
    const Row rows[] = {
        {"start", &QuickSliceDialog::onQuickSliceEditStartGCode, &InfillFactory::gcodePrefix,
         &QuickSliceMeshEntry::startGCodeEditor},
        {"end", &QuickSliceDialog::onQuickSliceEditEndGCode, &InfillFactory::gcodeSuffix,
         &QuickSliceMeshEntry::endGCodeEditor},
        {"layer start", &QuickSliceDialog::onQuickSliceEditStartLayerGCode, &InfillFactory::layerStartGCode,
         &QuickSliceMeshEntry::startLayerGCodeEditor},
        {"layer end", &QuickSliceDialog::onQuickSliceEditEndLayerGCode, &InfillFactory::layerEndGCode,
         &QuickSliceMeshEntry::endLayerGCodeEditor},
    };
    // The two escaped bytes are one accented letter in UTF-8. The blanks before the line breaks
    // and the last line break must survive as well, so nothing may trim the text on its way.
    const char* accented = "; Temp\xc3\xa9rature  \nG1 X1 ; trailing blanks stay  \n";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QTextEdit* hidden = (quick->globalEntry.*r.hidden)->textEditGCode;
        quick->setModified(false);
        EditorRun typed;
        typed.typed = accented;
        // One picture is enough, so only the first row takes it.
        typed.picture = r.slot == &QuickSliceDialog::onQuickSliceEditStartGCode;
        runEditor(quick, r.slot, typed);
        EXPECT_EQ(typed.title, "GCode");
        // The record keeps the UTF-8 bytes and the hidden editor the decoded text; Ok must bring
        // both up to date.
        EXPECT_EQ(record->*r.text, std::string(accented));
        EXPECT_EQ(hidden->toPlainText(), QString::fromUtf8(accented));
        EXPECT_TRUE(quick->window->isWindowModified());

        // the next time it comes back as typed; Cancel after edits keeps everything
        quick->setModified(false);
        // Cancel must leave both copies and all the marks as they were. `shown` proves at the same
        // time that the text from the first run is what the editor opens with.
        EditorRun cancelled;
        cancelled.typed = "changed";
        cancelled.ok = false;
        runEditor(quick, r.slot, cancelled);
        EXPECT_EQ(cancelled.shown, QString::fromUtf8(accented));
        EXPECT_EQ(record->*r.text, std::string(accented));
        EXPECT_EQ(hidden->toPlainText(), QString::fromUtf8(accented));
        EXPECT_FALSE(quick->modified);
        EXPECT_FALSE(quick->window->isWindowModified());

        // Ok with the text unchanged marks the configuration all the same
        EditorRun unchanged;
        runEditor(quick, r.slot, unchanged);
        EXPECT_EQ(record->*r.text, std::string(accented));
        EXPECT_TRUE(quick->modified);
        EXPECT_TRUE(quick->globalEntry.modified);
        EXPECT_TRUE(quick->window->isWindowModified());

        // an emptied text is stored empty
        EditorRun emptied;
        // An empty string, not null, so the text is really cleared before Ok.
        emptied.typed = "";
        runEditor(quick, r.slot, emptied);
        EXPECT_EQ(record->*r.text, std::string());
        EXPECT_TRUE(hidden->toPlainText().isEmpty());
    }

    // the post-processor table's menu: one entry, which changes nothing
    quick->setModified(false);
    for (const QString& choice : {QString("Show Details"), QString()}) {
        // Checks the menu's single entry and its parent; the modified mark cleared above must
        // still be off after the loop.
        popup::withMenu([&] { quick->gcodePPRContextMenu(QPoint(2, 2)); },
                        [&](QMenu* menu) {
                            EXPECT_EQ(popup::entries(menu), QStringList({"Show Details"}));
                            EXPECT_EQ(menu->parentWidget(), quick->window);
                        },
                        choice);
    }
    EXPECT_FALSE(quick->modified);
    quick->window->hide();
}

// Without a record the text is kept by the hidden editor, and the next record takes it.
TEST_F(QuickSliceSchedulingTest, ATextEnteredOnAnEmptyPlateReachesTheNextRecord)
{
    // Nothing has been imported, so there is no record yet and the text can be kept only by the
    // form.
    ASSERT_EQ(quick->infillFactory, nullptr);
    EditorRun typed;
    typed.typed = "G28";
    runEditor(quick, &QuickSliceDialog::onQuickSliceEditStartGCode, typed);
    EXPECT_TRUE(typed.shown.isEmpty());
    EXPECT_TRUE(quick->modified);
    EXPECT_EQ(quick->globalEntry.startGCodeEditor->textEditGCode->toPlainText(), "G28");

    QStringList files{QString::fromStdString(cube)};
    // The first round shows that a new record takes the text over. The second shows that Clear Bed
    // drops the record but not the text, which then goes into the next one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first opening" : "after Clear Bed");
        {
            ModalAnswerer answerer;  // the first opening asks for a profile
            viewer->onImport(&files);
            quick->showQuickSliceDialog(false);
        }
        ASSERT_NE(quick->infillFactory, nullptr);
        EXPECT_EQ(quick->infillFactory->gcodePrefix, "G28");
        viewer->clearBed();
        EXPECT_EQ(quick->infillFactory, nullptr);
        // the editor opens on the kept text
        EditorRun reopened;
        // Nothing is typed, so this is Ok on the text as shown, and "G28" is still there for the
        // next round.
        runEditor(quick, &QuickSliceDialog::onQuickSliceEditStartGCode, reopened);
        EXPECT_EQ(reopened.shown, "G28");
    }
    quick->window->hide();
}

// An instance's own start G-code, brought back by "Edit Configuration": the editor shows it
// and the slice takes it, also after Ok on the text as shown.
TEST_F(QuickSliceSchedulingTest, AnInstancesStartGCodeIsTheTextShownAndSliced)
{
    {
        ModalAnswerer answerer;  // the first opening asks for a profile
        QStringList files{QString::fromStdString(cube)};
        viewer->onImport(&files);
        quick->showQuickSliceDialog(false);
    }
    ASSERT_NE(quick->infillFactory, nullptr);
    // The window must be up before the mouse click below can reach an item by its place on the
    // screen.
    ASSERT_TRUE(showActive(quick->window));
    QTreeWidget* meshes = quick->cfgTreeMeshes;
    QTreeWidgetItem* instance = nullptr;
    // Walks the items at every depth and keeps the one of type 2, the instance; the mesh items
    // above have another type.
    for (QTreeWidgetItemIterator it(meshes); *it != nullptr; ++it)
        if ((*it)->type() == 2)
            instance = *it;
    ASSERT_NE(instance, nullptr);
    // the "Models" page, per-model configurations on
    QWidget* page = quick->globalEntry.ui->tab_13;
    // The tab widget is two parents above its page, with the stack in between.
    qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget())->setCurrentWidget(page);
    // Turns the per-model configurations on; the check after it makes sure that the mesh tree has
    // become usable.
    quick->globalEntry.ui->applyCfgAllMeshes->click();
    ASSERT_TRUE(meshes->isEnabled());
    // Hides the fixture's choose(): this one works on the mesh tree. A failed ASSERT leaves only
    // the lambda, which is why the calls are wrapped in ASSERT_NO_FATAL_FAILURE.
    auto choose = [&](const QString& entry) {
        meshes->scrollToItem(instance);
        // Taken after the scrolling, since the rectangle is in viewport coordinates and changes
        // with the scroll position. The same point serves the click and the menu.
        const QPoint at = meshes->visualItemRect(instance).center();
        QTest::mouseClick(meshes->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(instance->isSelected());
        ModalAnswerer answerer;
        popup::withMenu([&] { quick->cfgTreeMeshContextMenu(at); }, [](QMenu*) {}, entry);
        processEventsFor(50);
        EXPECT_TRUE(answerer.boxes.empty());
    };
    auto edit = [&](EditorRun& run) {
        runEditor(quick, [&] { quick->globalEntry.ui->pushButtonEditStartGCode->click(); }, run);
    };

    // Two different texts make the source visible. The first is put into the instance by "Use
    // Current Configuration", and the second then replaces it in the global form only.
    EditorRun meshText;
    meshText.typed = "; the instance's start";
    edit(meshText);
    ASSERT_NO_FATAL_FAILURE(choose("Use Current Configuration"));
    EditorRun globalText;
    globalText.typed = "; the plate's start";
    edit(globalText);

    // Brings the instance's values back into the global form, so the editor must now show the
    // first text and not the plate's.
    ASSERT_NO_FATAL_FAILURE(choose("Edit Configuration"));
    EditorRun shown;  // Ok on the text as shown
    edit(shown);
    EXPECT_EQ(shown.shown, "; the instance's start");
    bool error = true;
    // The reading that fills the job settings from the global form; the prefix it stores has to be
    // the text the editor has just shown.
    quick->SetSlicerProjectFromQuickSliceDialog(quick->globalEntry, *quick->slicerProject, *quick->infillFactory,
                                                error);
    EXPECT_EQ(quick->infillFactory->gcodePrefix, shown.shown.toStdString());
    // The reading hung configurations on the plate's instances, and they are released before the
    // test ends.
    quick->slicerProject->releaseConfigurations();
    quick->window->hide();
}

// The tree after a merge and a split, stored with the profile and loaded into a fresh dialog.
TEST(QuickSliceSchedulingStore, TheTreeComesBackWithItsShape)
{
    // A plain TEST has no fixture to make the application, and widgets cannot be created without
    // one.
    ensureGuiApp();
    storetest::TestDatabase store{"quick-scheduling-store"};
    ASSERT_TRUE(store.ok) << store.error.toStdString();
    // The core row goes in first, because the configuration row refers to it through
    // FK_PRINTERCORE.
    ASSERT_TRUE(storetest::exec(store.db(), "INSERT INTO PrinterCore(PK, Brand, Name) VALUES (1, 'Acme', 'P1')"));
    ASSERT_TRUE(storetest::exec(store.db(), "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) "
                                            "VALUES (1, 'Bundle', '', 1)"));
    // Both dialogs are made the same way, so the fresh one starts with the default tree and can
    // get the saved shape only from the store.
    auto make = [&] {
        std::unique_ptr<QuickSliceDialog> d = makeQuickSliceDialog();
        d->db = store.db();
        fillAsFirstOpening(*d);
        return d;
    };
    std::unique_ptr<QuickSliceDialog> dialog = make();
    QTreeWidget* tree = dialog->globalEntry.ui->SchedulingTravel;
    // `rows` are the top-level rows at the time of the call, in the order of selection; the first
    // also becomes the current item.
    auto choose = [&](const std::vector<int>& rows, const QString& entry) {
        tree->clearSelection();
        tree->setCurrentItem(tree->topLevelItem(rows.front()), 0, QItemSelectionModel::NoUpdate);
        for (int row : rows)
            tree->topLevelItem(row)->setSelected(true);
        ModalAnswerer answerer;
        popup::withMenu([&] { dialog->schedulingTravelContextMenu(QPoint(5, 5)); }, [](QMenu*) {}, entry);
        // The message is put together only when the check fails, so boxes[0] is not touched while
        // the list is empty.
        EXPECT_TRUE(answerer.boxes.empty()) << entry.toStdString() << ": " << answerer.boxes[0].text.toStdString()
                                            << " in " << shape(tree).toStdString();
    };
    // The rows shift with each step. This group stands at row 3, the earlier of the two places.
    // Grouping rows 0 and 1 moves it up to row 2, and doing so again moves it to row 1, where the
    // last call splits it.
    choose({12, 3}, "Merge Paths");                 // Insets with Skirt Insets
    choose({0, 1}, "Sequential on the Layer");      // the raft's two
    choose({0, 1}, "Sequential on the Layer");      // the layer group with Brim Insets
    choose({1}, "Split Paths");                     // the merge, split again
    const QString saved = shape(tree);
    // Makes sure that a group inside a group is really there; otherwise the comparison at the end
    // would not cover nesting.
    ASSERT_TRUE(saved.startsWith("Sequential on the Layer[4](Sequential on the Layer[4](Raft Insets"));

    qulonglong key = 0;
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        store.db()->transaction();
        // Fills in `key`, under which the profile is loaded below.
        const int r = dialog->SaveProfile_Insert(*store.db(), "Ordered", "", 1, key, hash);
        // Committed before the result is checked, because a failed ASSERT returns at once and
        // would leave the transaction open.
        store.db()->commit();
        ASSERT_EQ(r, 0);
    }
    std::unique_ptr<QuickSliceDialog> fresh = make();
    {
        ModalAnswerer answerer;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // Loads into the second dialog with a hash of its own, so nothing is carried over from the
        // saving but the key.
        const int r = fresh->Profile_Load(*store.db(), key, hash, false);
        ASSERT_EQ(r, 0);
    }
    // Compares names, types, inset orders and nesting in one go.
    EXPECT_EQ(shape(fresh->globalEntry.ui->SchedulingTravel), saved);
    dialog->setModified(false);
    fresh->setModified(false);
}

}  // namespace quickslicescheduling
