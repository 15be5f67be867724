// The slice range controls and the playback of a toolpath tab, driven through its widgets
// on a hand-built job of 100 model slices (five write pieces each).
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "support/GuiTestEnv.h"
#include "support/ViewerTestTools.h"
#include "tests/toolpath/ToolpathFixtures.h"

using namespace toolpathfixtures;

namespace {

// Drives a toolpath tab through its own controls, found by object name, and then checks the slice
// range, the drawn slices and the timers kept in `preview`. SetUp opens a tab on 100 slices, so a
// test starts from that state unless it opens another job. The helpers type, slide and click as a
// user would, while `tick` calls a timer's handler directly, so playback steps don't depend on
// elapsed time. Ranges are half-open throughout: start 7 and end 8 show slice 7 alone.
class RangeAndPlaybackTest : public ToolpathWindowTest {
protected:
    void SetUp() override
    {
        // If the base set-up fails fatally, this returns at once, so no job is opened on a
        // half-built window.
        ASSERT_NO_FATAL_FAILURE(ToolpathWindowTest::SetUp());
        openSlices(100);
    }

    // May be called again within a test: the helpers read `preview` on each call, so after a
    // second call they act on the newly opened tab.
    void openSlices(uint32_t slices)
    {
        JobShape shape;
        shape.modelSlices = slices;
        open(shape);
        window.tabs->addTab(preview, "range");
        // The tab must be the current one, so that its widgets are on screen when mouse and key
        // events are sent to them.
        window.tabs->setCurrentWidget(preview);
    }

    // A name that matches no child of type W is recorded as a failure but doesn't end the test:
    // null comes back, and the helpers use the result straight away. Names must therefore match
    // the object names in the tab.
    template <class W>
    W* widget(const char* name) const
    {
        W* found = preview->findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void type(const char* field, const QString& text)
    {
        QLineEdit* edit = widget<QLineEdit>(field);
        edit->selectAll();
        // Typing an empty string would send no keys and leave the old text in place, so the
        // selection is deleted instead.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        // Return finishes the edit; without it the new text stays in the field and isn't applied.
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // The slider taken to `value` and let go, as a drag of its handle ends.
    void slide(const char* name, int value)
    {
        QSlider* slider = widget<QSlider>(name);
        // Holding the slider down first makes the last call emit `sliderReleased`, even when the
        // value set is the one it already had.
        slider->setSliderDown(true);
        slider->setValue(value);
        slider->setSliderDown(false);
    }

    void click(const char* button)
    {
        QTest::mouseClick(widget<QPushButton>(button), Qt::LeftButton);
    }

    // Treats a timer other than `sliceTimer` as the move timer. The check that it is active comes
    // first, so a step is not taken for playback that has stopped.
    void tick(QTimer* timer)
    {
        ASSERT_TRUE(timer->isActive());
        if (timer == preview->sliceTimer)
            preview->updatePlayTimer();
        else
            preview->updatePlaySliceTimer();
    }

    // Besides the expected values it checks the limits that hold after any action: start at least
    // 0, increment at least 1, end no higher than the slice count, and no override cursor left
    // behind. It doesn't require start to be below end, since the controls allow 99 with 50.
    void expectRange(int start, int end, int increment = 1)
    {
        EXPECT_EQ(preview->sliceStart, start);
        EXPECT_EQ(preview->maximumSlices, end);
        EXPECT_EQ(preview->sliceIncrement, increment);
        EXPECT_GE(preview->sliceStart, 0);
        EXPECT_GE(preview->sliceIncrement, 1);
        EXPECT_LE(preview->maximumSlices, preview->numberOfSlices);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
};

TEST_F(RangeAndPlaybackTest, ConstructionShowsSliceZeroAlone)
{
    EXPECT_EQ(preview->numberOfSlices, 100);
    expectRange(0, 1);
    EXPECT_EQ(drawn(), sliceRun(false, 0, 0, 1));
}

TEST_F(RangeAndPlaybackTest, TheClampRulesOfTheRangeFields)
{
    type("sliceStartLineEdit", "5");
    type("maximumSlicesLineEdit", "50");
    type("sliceIncrementLineEdit", "3");
    expectRange(5, 50, 3);

    type("sliceStartLineEdit", "500");  // refused, the field shows the start kept
    expectRange(5, 50, 3);
    EXPECT_EQ(widget<QLineEdit>("sliceStartLineEdit")->text(), "5");
    // The slider gets a different result from the field: 100 becomes 99, the last slice index, and
    // the end of 50 doesn't hold it back.
    slide("sliceStartHorizontalSlider", 100);
    expectRange(99, 50, 3);
    EXPECT_EQ(widget<QLineEdit>("sliceStartLineEdit")->text(), "99");
    // Text that isn't a number counts as 0 here, whereas the out-of-range 500 above left the old
    // start in place.
    type("sliceStartLineEdit", "abc");
    expectRange(0, 50, 3);

    // The end is clamped and not refused: -3 becomes 1, so one slice remains, and 500 becomes 100.
    type("maximumSlicesLineEdit", "-3");
    expectRange(0, 1, 3);
    type("maximumSlicesLineEdit", "500");
    expectRange(0, 100, 3);
    EXPECT_EQ(widget<QLineEdit>("maximumSlicesLineEdit")->text(), "100");
    EXPECT_EQ(widget<QSlider>("maximumSlicesHorizontalSlider")->value(), 100);
    // Moves the end away from 100 first, so that the slider has a change to make.
    type("maximumSlicesLineEdit", "7");
    slide("maximumSlicesHorizontalSlider", 100);
    expectRange(0, 100, 3);

    type("sliceIncrementLineEdit", "0");
    expectRange(0, 100, 3);
    EXPECT_EQ(widget<QLineEdit>("sliceIncrementLineEdit")->text(), "3");

    // With a single slice there is no room for a step of 5, and the increment ends as 1.
    openSlices(1);
    type("sliceIncrementLineEdit", "5");
    expectRange(0, 1, 1);
}

TEST_F(RangeAndPlaybackTest, ShowAllSlicesReachesTheTopSlice)
{
    click("showAllSlices");
    expectRange(0, 100);
    const std::vector<DrawnSlice> all = drawn();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), (DrawnSlice{false, 0, 99}));
    EXPECT_EQ(all.size(), 100u);
}

TEST_F(RangeAndPlaybackTest, ThePlayerSliceAloneOrAccumulated)
{
    // Going to 5 first makes the move to 0 a real change of value, even if the slider already
    // stood at 0.
    slide("sliceHorizontalSlider", 5);
    slide("sliceHorizontalSlider", 0);
    expectRange(0, 1);
    EXPECT_EQ(drawn(), sliceRun(false, 0, 0, 1));

    QCheckBox* accumulate = widget<QCheckBox>("AccumulateSlicesCheckBox");
    accumulate->setChecked(true);
    // At slider 0 both modes give 0 to 1; they part at 7, where accumulating gives 0 to 8 and the
    // slice alone 7 to 8.
    expectRange(0, 1);
    slide("sliceHorizontalSlider", 7);
    expectRange(0, 8);
    EXPECT_EQ(drawn(), sliceRun(false, 0, 0, 8));
    // the box alone runs the action again for the slider as it stands
    accumulate->setChecked(false);
    expectRange(7, 8);

    slide("sliceHorizontalSlider", 99);
    expectRange(99, 100);
    EXPECT_EQ(drawn(), sliceRun(false, 0, 99, 100));

    type("sliceLineEdit", "42");
    expectRange(42, 43);
}

TEST_F(RangeAndPlaybackTest, PlayWrapsToSliceOneAndPlayMovesGoesPieceByPiece)
{
    // From the top of the job the next tick goes to slice 1, not to slice 0.
    slide("sliceHorizontalSlider", 100);
    click("playButton");
    EXPECT_TRUE(preview->sliceTimer->isActive());
    EXPECT_FALSE(preview->moveTimer->isActive());
    // A limit of -1 draws slices whole; a positive limit is the number of pieces drawn so far.
    EXPECT_EQ(preview->playbackLimit, -1);
    tick(preview->sliceTimer);
    expectRange(1, 2);
    EXPECT_EQ(drawn(), sliceRun(false, 0, 1, 2));

    slide("sliceHorizontalSlider", 0);
    click("playSliceButton");
    EXPECT_FALSE(preview->sliceTimer->isActive());
    EXPECT_TRUE(preview->moveTimer->isActive());
    EXPECT_EQ(preview->playbackLimit, 1);
    // Each tick adds one piece, from 2 up to 5, while the range stays on slice 0.
    for (int64_t pieces = 2; pieces <= 5; ++pieces) {  // five pieces in a slice
        tick(preview->moveTimer);
        EXPECT_EQ(preview->pieceCounter, pieces);
        expectRange(0, 1);
    }
    // past the slice's last piece: the first piece of the next slice
    tick(preview->moveTimer);
    expectRange(1, 2);
    EXPECT_EQ(preview->playbackLimit, 1);
    EXPECT_EQ(preview->pieceCounter, 1);
    // Toolhead coordinates are ten times the millimetre value, hence the factor on the slice's top
    // height.
    EXPECT_FLOAT_EQ(preview->toolheadZ, float(10.0 * modelTop(0, 1)));

    click("stopButton");
    EXPECT_FALSE(preview->sliceTimer->isActive());
    EXPECT_FALSE(preview->moveTimer->isActive());
    EXPECT_EQ(preview->playbackLimit, -1);
}

TEST_F(RangeAndPlaybackTest, PauseStopsAndResumesTheTimerThatRan)
{
    click("pauseButton");  // nothing running, no flag: nothing
    EXPECT_FALSE(preview->sliceTimer->isActive());
    EXPECT_FALSE(preview->moveTimer->isActive());

    click("playSliceButton");
    click("pauseButton");
    EXPECT_FALSE(preview->sliceTimer->isActive());
    EXPECT_FALSE(preview->moveTimer->isActive());
    // Pause keeps the piece limit, so playback can go on from the same piece; Stop sets it back to
    // -1.
    EXPECT_EQ(preview->playbackLimit, 1);
    click("pauseButton");
    EXPECT_TRUE(preview->moveTimer->isActive());
    EXPECT_FALSE(preview->sliceTimer->isActive());

    // Play takes over from the running move timer, so the next two pauses stop and restart the
    // slice timer.
    click("playButton");
    click("pauseButton");
    EXPECT_FALSE(preview->sliceTimer->isActive());
    click("pauseButton");
    EXPECT_TRUE(preview->sliceTimer->isActive());
    click("stopButton");
}

// Pause resumes the playback that it paused, never one that Stop or another Play ended.
TEST_F(RangeAndPlaybackTest, PauseAfterStopOrAnotherPlayResumesOnlyThatPlay)
{
    struct Row {
        const char* what;
        std::vector<const char*> buttons;
        bool slices, moves;  // running after the buttons
    };
    // The first four rows form two pairs: the same presses, then one more Pause that must restart
    // the later playback. In the last row Stop has dropped the paused playback, so Pause starts
    // nothing.
    const Row rows[] = {
        {"moves paused, stopped, slices played and paused",
         {"playSliceButton", "pauseButton", "stopButton", "playButton", "pauseButton"}, false, false},
        {"... and resumed", {"playSliceButton", "pauseButton", "stopButton", "playButton", "pauseButton", "pauseButton"},
         true, false},
        {"slices paused, moves played and paused",
         {"playButton", "pauseButton", "playSliceButton", "pauseButton"}, false, false},
        {"... and resumed", {"playButton", "pauseButton", "playSliceButton", "pauseButton", "pauseButton"}, false,
         true},
        {"paused, stopped, pause", {"playSliceButton", "pauseButton", "stopButton", "pauseButton"}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const char* button : row.buttons)
            click(button);
        EXPECT_EQ(preview->sliceTimer->isActive(), row.slices);
        EXPECT_EQ(preview->moveTimer->isActive(), row.moves);
        // The rows share one preview, so each must leave no running or paused playback to the
        // next.
        click("stopButton");
    }
}

// Arrow keys and clicks on the groove move the range sliders without a drag: the range follows.
TEST_F(RangeAndPlaybackTest, KeysAndGrooveClicksOnTheRangeSlidersApply)
{
    // The end starts at 1, its lowest value, so it is raised to give the Left key room to step
    // down.
    type("maximumSlicesLineEdit", "50");
    struct Row {
        const char* slider;
        std::function<void(QSlider*)> act;
        // Points at the live field of `preview`, so reading it after the action gives the new
        // value.
        const int* value;
    };
    // Captures the key by value, because the action runs after this outer call has returned.
    const auto key = [](Qt::Key k) { return [k](QSlider* s) { QTest::keyClick(s, k); }; };
    // Three pixels from the right end lies beyond the handle of a slider standing near its low
    // end, so the click lands on the groove.
    const auto groove = [](QSlider* s) {
        QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, QPoint(s->width() - 3, s->height() / 2));
    };
    const Row rows[] = {
        {"sliceStartHorizontalSlider", key(Qt::Key_Right), &preview->sliceStart},
        {"sliceStartHorizontalSlider", groove, &preview->sliceStart},
        {"maximumSlicesHorizontalSlider", key(Qt::Key_Left), &preview->maximumSlices},
        {"sliceIncrementHorizontalSlider", key(Qt::Key_Up), &preview->sliceIncrement},
        {"sliceIncrementHorizontalSlider", groove, &preview->sliceIncrement},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slider);
        QSlider* slider = widget<QSlider>(row.slider);
        const int before = slider->value();
        row.act(slider);
        // Without a real move, the comparison below would hold even if the range had ignored the
        // slider.
        ASSERT_NE(slider->value(), before);
        EXPECT_EQ(*row.value, slider->value());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(RangeAndPlaybackTest, ThePlayTimerFieldSetsTheInterval)
{
    struct Case {
        const char* text;
        int interval;
    };
    // Empty or non-numeric text gives an interval of 0, and 25.7 is cut to 25, not rounded to 26.
    for (const Case& c : {Case{"", 0}, Case{"x", 0}, Case{"25.7", 25}}) {
        type("playTimer", c.text);
        click("playButton");
        EXPECT_EQ(preview->sliceTimer->interval(), c.interval) << c.text;
        click("playSliceButton");
        EXPECT_EQ(preview->moveTimer->interval(), c.interval) << c.text;
    }
    // The new interval reaches the running timer without another press of Play; the loop's last
    // click left the move timer active.
    type("playTimer", "40");  // while the move timer runs
    EXPECT_TRUE(preview->moveTimer->isActive());
    EXPECT_EQ(preview->moveTimer->interval(), 40);
    click("stopButton");
}

TEST_F(RangeAndPlaybackTest, TheHeightFieldsChangeWhenABuildEnds)
{
    QLineEdit* height = widget<QLineEdit>("HeightLineEdit");
    slide("sliceHorizontalSlider", 9);
    // The expected text has six significant digits, the same form as the field's own text.
    EXPECT_EQ(height->text(), QString::number(modelTop(0, 9), 'g', 6));
    // a field typed but not yet finished starts no build
    QLineEdit* slice = widget<QLineEdit>("sliceLineEdit");
    slice->selectAll();
    QTest::keyClicks(slice, "3");
    EXPECT_EQ(height->text(), QString::number(modelTop(0, 9), 'g', 6));
    QTest::keyClick(slice, Qt::Key_Return);
    EXPECT_EQ(height->text(), QString::number(modelTop(0, 3), 'g', 6));
}

TEST_F(RangeAndPlaybackTest, PicturesOfThePlayerAndViewerTabs)
{
    click("showAllSlices");
    QTabWidget* tabs = nullptr;
    // Tab widgets can be nested, so the one wanted is found by its "Player" page.
    for (QTabWidget* t : preview->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == "Player")
                tabs = t;
    ASSERT_NE(tabs, nullptr);
    for (const char* name : {"Player", "Viewer"}) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == name)
                tabs->setCurrentIndex(i);
        const QImage image = saveWindowPng(&window, std::string("toolpath-range-") + name);
        ASSERT_FALSE(image.isNull());
        // A picture of a single colour would mean that the page was not painted.
        EXPECT_FALSE(isUniform(image)) << name;
    }
}

}  // namespace
