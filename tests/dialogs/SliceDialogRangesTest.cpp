// The detailed slicer's configuration sets: ranges allocated, resized, moved, cleared and
// freed with their forms, records and hidden sub-dialogs on the dialog's window.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QCheckBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QTableWidget>
#include <QTextEdit>

#include "app/GCodePPDialog.h"
#include "app/GPXDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SliceDialogWindowFixture.h"
#include "support/GuiTestEnv.h"
#include "support/LiveAllocations.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_slice.h"

namespace slicerangestest {

// The length of every list of the set, in declaration order; the flag lists last.
std::vector<size_t> lengths(SliceMeshEntry& set)
{
    // The lists hold different types, so a generic lambda visits them and keeps only their sizes.
    // Index k in the result is the k-th list that forEachList() passes, which is the number
    // allOfLength() prints on failure.
    std::vector<size_t> out;
    set.forEachList([&out](auto& list) { out.push_back(list.size()); });
    return out;
}
// The skip in allOfLength() counts back from the end by this number, so it holds only while
// forEachList() visits exactly this many flag lists and visits them last.
constexpr size_t kFlagLists = 3;

// Every list of the set holds n entries (the flag lists too unless `flags` is false).
::testing::AssertionResult allOfLength(SliceMeshEntry& set, size_t n, bool flags = true)
{
    const std::vector<size_t> all = lengths(set);
    for (size_t k = 0; k < all.size(); ++k) {
        // The addition stands on the left because the sizes are unsigned and all.size() -
        // kFlagLists would wrap for a short list. With 20 lists, for example, k = 17, 18 and 19
        // are skipped.
        if (!flags && k + kFlagLists >= all.size())
            continue;
        if (all[k] != n)
            return ::testing::AssertionFailure() << "list " << k << " holds " << all[k] << ", not " << n;
    }
    return ::testing::AssertionSuccess();
}

// The objects of range i, windows, dialogs and a widget of each plain form.
std::vector<QPointer<QObject>> objects(SliceMeshEntry& set, size_t i)
{
    // A QPointer turns null when its object is destroyed, so a list taken before an operation
    // still tells afterwards which objects were deleted. Range i must be allocated, because the
    // form and the four editors are dereferenced here. The forms are not QObjects themselves,
    // hence one widget stands for each.
    return {set.rangeWindows[i],
            set.rangeForms[i]->layerWidget,
            set.skirtDialogs[i],
            set.brimDialogs[i],
            set.raftDialogs[i],
            set.startLayerGCodeWindows[i],
            set.endLayerGCodeWindows[i],
            set.startGCodeWindows[i],
            set.endGCodeWindows[i],
            set.startLayerGCodeEditors[i]->textEditGCode,
            set.endLayerGCodeEditors[i]->textEditGCode,
            set.startGCodeEditors[i]->textEditGCode,
            set.endGCodeEditors[i]->textEditGCode,
            set.gpxDialogs[i],
            set.gcodePPDialogs[i]};
}

// The object slots of range i: all null, or all set.
bool slotsNull(SliceMeshEntry& set, size_t i)
{
    // True needs every slot to be null. False only says that at least one slot is set, so the
    // tests use allLive(objects(...)) where they need a complete range.
    return set.rangeForms[i] == nullptr && set.rangeWindows[i] == nullptr && set.skirtDialogs[i] == nullptr &&
           set.brimDialogs[i] == nullptr && set.raftDialogs[i] == nullptr &&
           set.startLayerGCodeEditors[i] == nullptr && set.endLayerGCodeEditors[i] == nullptr &&
           set.startGCodeEditors[i] == nullptr && set.endGCodeEditors[i] == nullptr &&
           set.startLayerGCodeWindows[i] == nullptr && set.endLayerGCodeWindows[i] == nullptr &&
           set.startGCodeWindows[i] == nullptr && set.endGCodeWindows[i] == nullptr &&
           set.gpxDialogs[i] == nullptr && set.gcodePPDialogs[i] == nullptr;
}

// Tells objects that were really destroyed from objects the set merely forgot. The list must come
// from an allocated range: a pointer that was null when taken, or an empty list, passes as well.
bool allGone(const std::vector<QPointer<QObject>>& list)
{
    for (const QPointer<QObject>& p : list) {
        if (p != nullptr)
            return false;
    }
    return true;
}

// Not the opposite of allGone(): a list of which only some objects were deleted fails both.
bool allLive(const std::vector<QPointer<QObject>>& list)
{
    for (const QPointer<QObject>& p : list) {
        if (p == nullptr)
            return false;
    }
    return true;
}

// Counts the polish and layout requests delivered to widgets of the windows on `window`
// (its own form not included).
class RequestCounter : public QObject {
public:
    // A filter on the application object sees the events of all widgets, so counting starts with
    // construction and ends with destruction. The window pointer is only compared, not
    // dereferenced.
    explicit RequestCounter(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~RequestCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The filter returns false on every path, so it observes the events and they still reach
        // their widgets.
        if (event->type() != QEvent::PolishRequest && event->type() != QEvent::LayoutRequest)
            return false;
        auto* widget = qobject_cast<QWidget*>(object);
        // QWidget::window() stops at the nearest window. A widget of the dialog's own form
        // therefore yields window_ and is left out, while a widget of a range window yields that
        // range window and goes on to the parent walk.
        if (widget == nullptr || widget->window() == window_)
            return false;
        // The QObject parent chain crosses window borders, which window() does not. The walk
        // starts at the parent, so a range window that is a direct child of window_ is counted
        // too, and the break counts an event once.
        for (QObject* o = widget->parent(); o != nullptr; o = o->parent()) {
            if (o == window_) {
                ++count;
                break;
            }
        }
        return false;
    }
    int count = 0;

private:
    QWidget* window_;
};

class SliceDialogRangesTest : public SliceDialogWindowFixture {
protected:
    void TearDown() override
    {
        // The objects of the set are children of the dialog's window, so the set lets go of them
        // while the dialog and its window are still there, before the base fixture takes down its
        // part.
        set.reset();
        SliceDialogWindowFixture::TearDown();
    }

    // A per-model set, as the tree makes it: no parent, no flags.
    SliceMeshEntry& fresh()
    {
        // The fixture owns one set at a time. Another call to fresh() or named() destroys the
        // former set, and references to it must not be used any more.
        set = std::make_unique<SliceMeshEntry>(nullptr, Qt::WindowFlags());
        return *set;
    }
    // A fresh set of n allocated ranges named by `names`.
    SliceMeshEntry& named(const std::vector<QString>& names)
    {
        SliceMeshEntry& s = fresh();
        // Resizing makes the slots and allocating fills them, so the order is fixed. The two
        // numbers given to allocateLayerRanges() are the first range and the one past the last: 0
        // and 3 cover ranges 0, 1 and 2.
        dialog->resizeLayerRanges(&s, int(names.size()));
        dialog->allocateLayerRanges(&s, 0, int(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
            s.slicerConfs[i].Name = names[i];
        return s;
    }
    // The names act as row labels: after ranges were inserted, erased or copied, their order shows
    // which record ended up where.
    std::vector<QString> names(SliceMeshEntry& s)
    {
        std::vector<QString> out;
        for (const DAOSlicerConfData& c : s.slicerConfs)
            out.push_back(c.Name);
        return out;
    }

    std::unique_ptr<SliceMeshEntry> set;
};

TEST_F(SliceDialogRangesTest, ANewSetHasNoRangesAndClearOrEmptyIntervalsChangeNothing)
{
    SliceMeshEntry& s = fresh();
    EXPECT_TRUE(allOfLength(s, 0));
    s.clear();
    EXPECT_TRUE(allOfLength(s, 0));

    dialog->resizeLayerRanges(&s, 3);
    // The end is exclusive, so 2 to 2 is empty, and 3 to 1 runs backwards. Neither may touch a
    // slot, even though 3 is already one past the last range.
    dialog->allocateLayerRanges(&s, 2, 2);
    dialog->allocateLayerRanges(&s, 3, 1);
    EXPECT_TRUE(allOfLength(s, 3));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(slotsNull(s, i)) << i;
        // Allocation writes the largest key value, as the next test shows, so a key of 0 confirms
        // that the range was not allocated.
        EXPECT_EQ(s.profilePk[i], 0u) << i;
    }
}

TEST_F(SliceDialogRangesTest, AllocatedRangesHaveHiddenObjectsOnTheWindowAndResetRecords)
{
    QCoreApplication::sendPostedEvents();  // the window's own requests
    SliceMeshEntry& s = fresh();
    dialog->resizeLayerRanges(&s, 3);
    dialog->allocateLayerRanges(&s, 0, 3);
    EXPECT_TRUE(allOfLength(s, 3));
    const ExtruderModel defaults;
    for (size_t i = 0; i < 3; ++i) {
        // The ten windows and dialogs of a range share one base class here, so one loop can check
        // parent and visibility. The null check is an ASSERT because the lines after it
        // dereference the pointer.
        std::vector<QWidget*> windows = {s.rangeWindows[i],          s.skirtDialogs[i],          s.brimDialogs[i],
                                         s.raftDialogs[i],           s.startLayerGCodeWindows[i], s.endLayerGCodeWindows[i],
                                         s.startGCodeWindows[i],     s.endGCodeWindows[i],       s.gpxDialogs[i],
                                         s.gcodePPDialogs[i]};
        for (size_t k = 0; k < windows.size(); ++k) {
            ASSERT_NE(windows[k], nullptr) << i << " " << k;
            EXPECT_EQ(windows[k]->parent(), dialog->form.window) << i << " " << k;
            EXPECT_TRUE(windows[k]->isHidden()) << i << " " << k;
        }
        // The form's table reports the range window as its window, so the form was set up inside
        // that window and is not left without a parent. The editor below is checked the same way.
        EXPECT_EQ(s.rangeForms[i]->layerWidget->window(), s.rangeWindows[i]);
        EXPECT_EQ(s.startGCodeEditors[i]->textEditGCode->window(), s.startGCodeWindows[i]);
        // Minus one converted to the unsigned type is its largest value. It tells an allocated
        // range from one that was only resized, whose key is 0.
        EXPECT_EQ(s.profilePk[i], qulonglong(-1)) << i;
        EXPECT_FALSE(s.profileLoaded[i]) << i;
        EXPECT_FALSE(s.modified[i]) << i;
        EXPECT_TRUE(s.slicerConfs[i].Name.isEmpty());
        EXPECT_TRUE(s.slicerConfs[i].Description.isEmpty());
        EXPECT_EQ(s.slicerConfs[i].sliceFrom, 0.0);
        EXPECT_EQ(s.slicerConfs[i].sliceTo, 0.0);
        EXPECT_EQ(s.slicerConfs[i].sliceInc, 0.0);
        // The extruder records are indexed by feature first and by range second, so f walks the
        // lists and i stays on the range.
        for (size_t f = 0; f < s.extruders.size(); ++f)
            EXPECT_TRUE(s.extruders[f][i].Equals(defaults)) << i << " " << f;
        EXPECT_TRUE(s.insetsExtruders[i].empty());
    }
    // no polish or layout request of a hidden range window waits for the event loop
    RequestCounter requests(dialog->form.window);
    // Delivers what is still queued. Three ranges with ten windows each make thirty windows that
    // could have left a request, and a single one would raise the count.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(requests.count, 0);
    // the global set of the window: its one "Base" range
    EXPECT_TRUE(allOfLength(dialog->globalEntry, 1));
    EXPECT_EQ(dialog->globalEntry.rangeWindows[0]->parent(), dialog->form.window);
}

TEST_F(SliceDialogRangesTest, AllocatingKeepsTheSlicerAndInsetRecordsAndTheAdvancedModels)
{
    SliceMeshEntry& s = named({"a"});
    // Five records get values that a reset one does not have, so the second allocation shows which
    // it resets: the slicer, inset and advanced infill records stay, the polygon and tConfs
    // records return to their defaults.
    s.insetConfs[0].count = 4;
    s.advancedInfillModels[0].infillModels.append(DAOInfillModel());
    s.polygonConfs[0].cleanDistance = 2.0;
    s.tConfs[SliceMeshEntry::TopT][0].Name = "top";
    dialog->allocateLayerRanges(&s, 0, 1);
    EXPECT_EQ(s.slicerConfs[0].Name, "a");
    EXPECT_EQ(s.insetConfs[0].count, 4);
    EXPECT_EQ(s.advancedInfillModels[0].infillModels.size(), 1);
    EXPECT_EQ(s.polygonConfs[0].cleanDistance, 0.0);
    EXPECT_TRUE(s.tConfs[SliceMeshEntry::TopT][0].Name.isEmpty());
}

TEST_F(SliceDialogRangesTest, ResizingAloneGivesNullSlotsAndKeyZero)
{
    SliceMeshEntry& s = named({"a"});
    dialog->resizeLayerRanges(&s, 3);
    EXPECT_TRUE(allOfLength(s, 3));
    // Growing from one range to three leaves range 0 with its objects and its key. Only the two
    // new ranges have null slots.
    EXPECT_FALSE(slotsNull(s, 0));
    EXPECT_EQ(s.profilePk[0], qulonglong(-1));
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(slotsNull(s, i)) << i;
        EXPECT_EQ(s.profilePk[i], 0u) << i;
        EXPECT_FALSE(s.profileLoaded[i]);
        EXPECT_FALSE(s.modified[i]);
    }
}

TEST_F(SliceDialogRangesTest, DeletingTheRangeObjectsKeepsLengthsRecordsAndFlags)
{
    SliceMeshEntry& s = named({"a", "b"});
    // The flags and the key differ from what allocation gives, and they sit in different ranges,
    // so a reset of either range would show.
    s.modified[1] = true;
    s.profileLoaded[0] = true;
    s.profilePk[0] = 7;
    const auto first = objects(s, 0);
    const auto second = objects(s, 1);
    dialog->deleteLayerRangeDialogs(&s);
    EXPECT_TRUE(allOfLength(s, 2));
    // Two separate checks: allGone() shows that the objects were destroyed, slotsNull() that the
    // set no longer points at them. Either one alone would miss a leak or a dangling pointer.
    EXPECT_TRUE(allGone(first));
    EXPECT_TRUE(allGone(second));
    EXPECT_TRUE(slotsNull(s, 0));
    EXPECT_TRUE(slotsNull(s, 1));
    EXPECT_EQ(names(s), (std::vector<QString>{"a", "b"}));
    EXPECT_TRUE(s.modified[1]);
    EXPECT_TRUE(s.profileLoaded[0]);
    EXPECT_EQ(s.profilePk[0], 7u);
    dialog->deleteLayerRangeDialogs(&s);  // safe on null slots
    EXPECT_TRUE(slotsNull(s, 0));
}

TEST_F(SliceDialogRangesTest, ClearEmptiesEveryListButTheFlagLists)
{
    SliceMeshEntry& s = named({"a", "b", "c"});
    s.modified = {true, false, true};
    s.profilePk = {5, 6, 7};
    const auto before = objects(s, 1);
    s.clear();
    EXPECT_TRUE(allGone(before));
    EXPECT_TRUE(allOfLength(s, 0, false));
    // After clear() the flag lists still have three entries while the other lists have none, so
    // the lists are out of step until the next resize.
    EXPECT_EQ(s.modified, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(s.profilePk, (std::vector<qulonglong>{5, 6, 7}));
    dialog->resizeLayerRanges(&s, 2);
    EXPECT_TRUE(allOfLength(s, 2));
    // The resize to 2 grows the emptied lists from 0 but cuts the flag lists from 3, so the first
    // two old flags and keys survive into the new ranges. A caller that wants fresh flags has to
    // allocate the ranges.
    EXPECT_EQ(s.modified, (std::vector<bool>{true, false}));
    EXPECT_EQ(s.profilePk, (std::vector<qulonglong>{5, 6}));
}

TEST_F(SliceDialogRangesTest, AllocatingARangeAgainDeletesItsFormerObjects)
{
    SliceMeshEntry& s = named({"a", "b"});
    const auto first = objects(s, 1);
    const auto untouched = objects(s, 0);
    // Covers range 1 alone, as 2 is the exclusive end. Range 0 must keep the very objects it had.
    dialog->allocateLayerRanges(&s, 1, 2);
    EXPECT_TRUE(allGone(first));
    EXPECT_TRUE(allLive(objects(s, 1)));
    EXPECT_TRUE(allLive(untouched));
    EXPECT_TRUE(allOfLength(s, 2));
}

TEST_F(SliceDialogRangesTest, InsertedAndErasedRangesMoveEveryListWithTheirRows)
{
    SliceMeshEntry& s = named({"a", "b", "c"});
    // The markers sit in lists of different kinds, a tConfs record of range 2 and a flag of range
    // 1, so a list left out of the move shows.
    s.tConfs[SliceMeshEntry::RaftInsetsT][2].bucketSize = 9;
    s.modified[1] = true;
    const auto a = objects(s, 0);
    const auto b = objects(s, 1);
    const auto c = objects(s, 2);

    dialog->insertLayerRanges(&s, 1, 2);
    EXPECT_TRUE(allOfLength(s, 5));
    EXPECT_EQ(names(s), (std::vector<QString>{"a", "", "", "b", "c"}));
    // QPointers compare by address, so equality means that the same objects moved along with their
    // rows and were not made anew.
    EXPECT_EQ(objects(s, 0), a);
    EXPECT_EQ(objects(s, 3), b);
    EXPECT_EQ(objects(s, 4), c);
    // Two ranges inserted at 1 push b from 1 to 3 and c from 2 to 4, and their flag and record go
    // with them.
    EXPECT_TRUE(s.modified[3]);
    EXPECT_EQ(s.tConfs[SliceMeshEntry::RaftInsetsT][4].bucketSize, 9);
    const auto inserted1 = objects(s, 1);
    const auto inserted2 = objects(s, 2);
    EXPECT_TRUE(allLive(inserted1));
    EXPECT_TRUE(allLive(inserted2));
    // Inserted ranges come out allocated, with live objects and the key of an allocated range, not
    // as bare resized slots.
    EXPECT_EQ(s.profilePk[1], qulonglong(-1));

    // The last number is a count here, unlike the exclusive end in allocateLayerRanges(): 1 and 2
    // remove ranges 1 and 2, whereas allocating with 1 and 2 touches range 1 alone.
    dialog->eraseLayerRanges(&s, 1, 2);
    EXPECT_TRUE(allOfLength(s, 3));
    EXPECT_EQ(names(s), (std::vector<QString>{"a", "b", "c"}));
    EXPECT_EQ(objects(s, 1), b);
    EXPECT_EQ(objects(s, 2), c);
    EXPECT_TRUE(allLive(b));
    EXPECT_TRUE(allGone(inserted1));
    EXPECT_TRUE(allGone(inserted2));
    EXPECT_TRUE(s.modified[1]);
    EXPECT_EQ(s.tConfs[SliceMeshEntry::RaftInsetsT][2].bucketSize, 9);

    // This replaces the fixture's set, so s and its ranges are gone from here on.
    SliceMeshEntry& t = named({"a", "b", "c"});
    const auto tb = objects(t, 1);
    const auto tc = objects(t, 2);
    dialog->eraseLayerRanges(&t, 1, 1);
    EXPECT_TRUE(allOfLength(t, 2));
    EXPECT_EQ(names(t), (std::vector<QString>{"a", "c"}));
    EXPECT_TRUE(allGone(tb));
    EXPECT_EQ(objects(t, 1), tc);

    // out of range: nothing
    dialog->eraseLayerRanges(&t, 2, 1);
    // With two ranges left, inserting accepts position 2, which appends, but not 3. Erasing at 2
    // has no range to remove.
    dialog->insertLayerRanges(&t, 3, 1);
    EXPECT_TRUE(allOfLength(t, 2));
    // at the end: appended
    dialog->insertLayerRanges(&t, 2, 1);
    EXPECT_EQ(names(t), (std::vector<QString>{"a", "c", ""}));
    EXPECT_TRUE(allLive(objects(t, 2)));
}

TEST_F(SliceDialogRangesTest, CopyingASetGivesTheTargetTheSourcesRangesWithNewObjects)
{
    auto source = std::make_unique<SliceMeshEntry>(dialog->form.window, Qt::WindowFlags());
    dialog->resizeLayerRanges(source.get(), 2);
    dialog->allocateLayerRanges(source.get(), 0, 2);
    source->slicerConfs[0].Name = "a";
    source->slicerConfs[1].Name = "b";
    source->slicerConfs[1].sliceTo = 4.5;
    // The changes cover records, nested lists, a key and a check box. The box's state is held by
    // the form widget, so copying the record lists alone would not carry it over.
    source->extruders[SliceMeshEntry::SkirtE][1].retraction.retractionDistance = 3.25;
    source->insetsExtruders[0].resize(2);
    source->insetConfs[1].count = 2;
    source->profilePk[1] = 42;
    source->rangeForms[1]->InsetsMergeThinWalls->setChecked(true);

    // The target is longer than the source, five ranges against two, so the copy has to shrink it
    // as well as replace its objects.
    SliceMeshEntry& target = named({"1", "2", "3", "4", "5"});
    std::vector<std::vector<QPointer<QObject>>> former;
    for (size_t i = 0; i < 5; ++i)
        former.push_back(objects(target, i));
    dialog->copyMeshEntry(source.get(), &target);
    EXPECT_TRUE(allOfLength(target, 2));
    for (const auto& list : former)
        EXPECT_TRUE(allGone(list));
    EXPECT_TRUE(allLive(objects(target, 0)));
    EXPECT_TRUE(allLive(objects(target, 1)));
    EXPECT_EQ(names(target), (std::vector<QString>{"a", "b"}));
    EXPECT_EQ(target.slicerConfs[1].sliceTo, 4.5);
    EXPECT_EQ(target.extruders[SliceMeshEntry::SkirtE][1].retraction.retractionDistance, 3.25);
    EXPECT_EQ(target.insetsExtruders[0].size(), 2u);
    EXPECT_EQ(target.insetConfs[1].count, 2);
    EXPECT_EQ(target.profilePk[1], 42u);
    EXPECT_TRUE(target.rangeForms[1]->InsetsMergeThinWalls->isChecked());
    // The target got objects of its own, so the source must still have its own set.
    EXPECT_TRUE(allLive(objects(*source, 1)));

    SliceMeshEntry empty(nullptr, Qt::WindowFlags());
    dialog->copyMeshEntry(&empty, &target);
    // An empty source leaves the flag lists empty too, which clear() alone does not do.
    EXPECT_TRUE(allOfLength(target, 0));
    source->clear();
}

TEST(SliceDialogRangesFreeing, ADialogWithThreeRangesFreesWhatItMade)
{
    // This test has no fixture, so it must see to the application object itself before the first
    // widget is made.
    ensureGuiApp();
    auto cycle = [] {
        auto owner = std::make_unique<QWidget>();
        auto dialog = std::make_unique<SliceDialog>();
        dialog->createWindow(owner.get());
        dialog->resizeLayerRanges(&dialog->globalEntry, 3);
        dialog->allocateLayerRanges(&dialog->globalEntry, 0, 3);
        // The dialog goes while the owner widget given to createWindow() still exists; the owner
        // follows.
        dialog.reset();
        owner.reset();
    };
    // what earlier tests left queued goes first; the style's and fonts' caches fill once
    const auto settle = settleEvents;
    settle();
    cycle();
    settle();
    // Qt's own threads (the X connection's reader, a session bus) allocate now and then,
    // more often on a loaded machine: a leak shows in every one of the cycles
    const int64_t least = liveallocations::leastLeftBehind([&] { cycle(); settle(); }, 10);
    // Where allocations cannot be counted, the test still runs the cycles but makes no claim about
    // leaks.
    if (liveallocations::available()) {
        EXPECT_EQ(least, 0);
    }
}

}  // namespace slicerangestest
