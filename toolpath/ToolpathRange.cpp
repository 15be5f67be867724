// The shown slice range of a toolpath tab (start, exclusive end, increment, the single slice
// of the player) and its playback, slice by slice on one timer and piece by piece on the
// other.
#include <tbb/concurrent_vector.h>

#include "toolpath/OgrePathViewer.h"

#include <algorithm>

#include <QSignalBlocker>
#include <QTimer>

#include "ui_toolpathMainWindow.h"

namespace {

// Text that is not a number reads as 0, an empty field included.
int numberIn(const QLineEdit* field) { return field->text().toInt(nullptr, 10); }

// The member shown by both widgets of a pair; the slider's own signals stay quiet.
void showPair(QLineEdit* field, QSlider* slider, int value)
{
    field->setText(QString::number(value));
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
}

void setQuietly(QSlider* slider, int value)
{
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
}

}  // namespace

// Called after the members are written and before they are shown. It also mends results of n - 1:
// without slices a start of -1 becomes 0, and with a single slice an increment of 0 becomes 1.
void OgrePathViewer::keepRangeInvariant()
{
    sliceStart = std::max(sliceStart, 0);
    sliceIncrement = std::max(sliceIncrement, 1);
    maximumSlices = std::min(maximumSlices, numberOfSlices);
}

// An end at or above n shows every slice: the end is exclusive, so it may reach n.
int OgrePathViewer::clampedEnd(int v) const
{
    // With 10 slices, -3 gives 1, 25 gives 10 and 4 stays 4.
    const int n = numberOfSlices;
    if (v < 0)
        return 1;
    if (v > n)
        return n;
    // Without slices only a v of 0 gets this far, and it keeps the current end.
    return n > 0 ? v : maximumSlices;
}

int OgrePathViewer::clampedIncrement(int v) const
{
    // With 10 slices, 12 gives 9, 3 stays 3 and 0 keeps the current increment. With one slice n -
    // 1 is 0, which takeRangeValue raises to 1 through keepRangeInvariant.
    const int n = numberOfSlices;
    if (v < 0)
        return 1;
    if (v >= n)
        return n - 1;
    return n > 0 && v >= 1 ? v : sliceIncrement;
}

void OgrePathViewer::onToolpathSliceStartLineEdit()
{
    const int v = numberIn(ui->sliceStartLineEdit);
    // A typed start outside the slices is refused and the field goes back to the current start,
    // whereas the slider's handler clamps to the nearest slice.
    const bool taken = v >= 0 && v < numberOfSlices;
    if (taken)
        sliceStart = v;
    keepRangeInvariant();
    if (!taken)
        ui->sliceStartLineEdit->setText(QString::number(sliceStart));
    setQuietly(ui->sliceStartHorizontalSlider, sliceStart);
    updateToolpath(true);
}

void OgrePathViewer::onToolpathSliceStartHorizontalSlider()
{
    const int v = ui->sliceStartHorizontalSlider->value();
    const int n = numberOfSlices;
    if (v < 0)
        sliceStart = 0;
    else if (v >= n)
        sliceStart = n - 1;
    else if (n > 0)
        sliceStart = v;
    // Must come before the widgets are set: without slices the branch above leaves -1, which
    // becomes 0 here.
    keepRangeInvariant();
    showPair(ui->sliceStartLineEdit, ui->sliceStartHorizontalSlider, sliceStart);
    updateToolpath(true);
}

// A clamped value into its member, shown by both widgets of its pair, then one rebuild.
void OgrePathViewer::takeRangeValue(int& member, int value, QLineEdit* field, QSlider* slider)
{
    // `member` refers to maximumSlices or sliceIncrement itself, so the correction made by
    // keepRangeInvariant shows in it. The widgets therefore get `member` and not `value`.
    member = value;
    keepRangeInvariant();
    showPair(field, slider, member);
    updateToolpath(true);
}

void OgrePathViewer::onToolpathMaximumSlicesLineEdit()
{
    takeRangeValue(maximumSlices, clampedEnd(numberIn(ui->maximumSlicesLineEdit)), ui->maximumSlicesLineEdit,
                   ui->maximumSlicesHorizontalSlider);
}

void OgrePathViewer::onToolpathMaximumSlicesHorizontalSlider()
{
    takeRangeValue(maximumSlices, clampedEnd(ui->maximumSlicesHorizontalSlider->value()),
                   ui->maximumSlicesLineEdit, ui->maximumSlicesHorizontalSlider);
}

void OgrePathViewer::onToolpathSliceIncrementLineEdit()
{
    takeRangeValue(sliceIncrement, clampedIncrement(numberIn(ui->sliceIncrementLineEdit)),
                   ui->sliceIncrementLineEdit, ui->sliceIncrementHorizontalSlider);
}

void OgrePathViewer::onToolpathSliceIncrementHorizontalSlider()
{
    takeRangeValue(sliceIncrement, clampedIncrement(ui->sliceIncrementHorizontalSlider->value()),
                   ui->sliceIncrementLineEdit, ui->sliceIncrementHorizontalSlider);
}

void OgrePathViewer::onViewerShowAllSlices()
{
    // The fields are filled first because the two handlers read them, as if the user had typed the
    // values. Each handler updates the toolpath once.
    ui->sliceStartLineEdit->setText("0");
    ui->maximumSlicesLineEdit->setText(QString::number(numberOfSlices));
    onToolpathSliceStartLineEdit();
    onToolpathMaximumSlicesLineEdit();
}

void OgrePathViewer::onToolpathMovesCheckBox(int state)
{
    // Qt::Unchecked is 0, so a partly checked box would count as on too.
    showMoves = state != 0;
    updateToolpath(true);
}

void OgrePathViewer::onToolpathToolsCheckBox(int state)
{
    showTools = state != 0;
    updateToolpath(true);
}

// Steps 4 and 5 of the slice field and the slice action: the end after slice `s`, increment 1.
void OgrePathViewer::endAfterSlice(int s)
{
    // The end is exclusive: slice 4 needs an end of 5. With 10 slices, an `s` of 10 would need 11,
    // so the current end is kept instead.
    int e = s + 1;
    if (e >= 0 && e <= numberOfSlices && numberOfSlices > 0)
        maximumSlices = e;
    else
        e = maximumSlices;
    keepRangeInvariant();
    ui->maximumSlicesLineEdit->setText(QString::number(e));
    setQuietly(ui->maximumSlicesHorizontalSlider, maximumSlices);
    sliceIncrement = 1;
    ui->sliceIncrementLineEdit->setText("1");
}

void OgrePathViewer::onToolpathSliceLineEdit()
{
    int v = numberIn(ui->sliceLineEdit);
    if (ui->AccumulateSlicesCheckBox->isChecked()) {
        sliceStart = 0;
        ui->sliceStartLineEdit->setText("0");
        ui->sliceLineEdit->setText(QString::number(v));
        setQuietly(ui->sliceStartHorizontalSlider, 0);
        setQuietly(ui->sliceHorizontalSlider, v);
    } else {
        // With 10 slices and a start of 3, typing 12 puts 3 back into the fields, and the range
        // becomes slice 3 alone, with an end of 4.
        if (v >= 0 && v < numberOfSlices)
            sliceStart = v;
        else
            v = sliceStart;
        ui->sliceStartLineEdit->setText(QString::number(v));
        ui->sliceLineEdit->setText(QString::number(sliceStart));
        setQuietly(ui->sliceStartHorizontalSlider, sliceStart);
        setQuietly(ui->sliceHorizontalSlider, sliceStart);
    }
    // Read back from the field, because the branch above may have replaced the typed number with
    // the current start.
    endAfterSlice(numberIn(ui->sliceLineEdit));
    updateToolpath(true);
}

void OgrePathViewer::sliceAction()
{
    const int n = numberOfSlices;
    const int v = ui->sliceHorizontalSlider->value();
    // The slice clamped into the range: with 10 slices, 12 gives 9, and without slices it is 0.
    const int s = v < 0 ? 0 : v >= n ? std::max(n - 1, 0) : v;
    if (v >= 0 && v < n)
        sliceStart = v;
    if (ui->AccumulateSlicesCheckBox->isChecked()) {
        sliceStart = 0;
        ui->sliceStartLineEdit->setText("0");
        ui->sliceLineEdit->setText(QString::number(s));
        setQuietly(ui->sliceStartHorizontalSlider, 0);
        setQuietly(ui->sliceHorizontalSlider, s);
    } else {
        ui->sliceStartLineEdit->setText(QString::number(sliceStart));
        ui->sliceLineEdit->setText(QString::number(sliceStart));
        setQuietly(ui->sliceStartHorizontalSlider, sliceStart);
        setQuietly(ui->sliceHorizontalSlider, sliceStart);
    }
    endAfterSlice(s);
    updateToolpath(false);
}

// The three handlers share one action, which reads the slider and the check box itself, so their
// arguments are not needed.
void OgrePathViewer::onToolpathSliceHorizontalSlider() { sliceAction(); }
void OgrePathViewer::onToolpathSliceHorizontalSlider2(int) { sliceAction(); }
void OgrePathViewer::onToolpathAccumulateSlices(int) { sliceAction(); }

// --- playback ---

int OgrePathViewer::playInterval() const { return int(ui->playTimer->text().toDouble()); }

void OgrePathViewer::play()
{
    sliceTimer->stop();
    moveTimer->stop();
    slicePlaybackPaused = movePlaybackPaused = false;  // a new playback: nothing left to resume
    playbackLimit = -1;
    // An interval text that is not a number converts to 0, and a QTimer with interval 0 fires as
    // soon as the pending events are handled.
    sliceTimer->start(playInterval());
}

void OgrePathViewer::playSlice()
{
    sliceTimer->stop();
    moveTimer->stop();
    slicePlaybackPaused = movePlaybackPaused = false;
    playbackLimit = 1;
    moveTimer->start(playInterval());
}

void OgrePathViewer::stop()
{
    sliceTimer->stop();
    moveTimer->stop();
    slicePlaybackPaused = movePlaybackPaused = false;
    playbackLimit = -1;
}

// A running timer is restarted so that it takes the new interval at once. A paused one is left
// alone, since pause reads the interval again when it resumes.
void OgrePathViewer::updateTimers()
{
    if (moveTimer->isActive()) {
        moveTimer->stop();
        moveTimer->start(playInterval());
    }
    if (sliceTimer->isActive()) {
        sliceTimer->stop();
        sliceTimer->start(playInterval());
    }
}

void OgrePathViewer::updatePlayTimer()
{
    QSlider* slider = ui->sliceHorizontalSlider;
    const int s = slider->value();
    // With a slider maximum of 10, 8 goes on to 9, and 9 goes back to 1.
    slider->setValue(s + 1 < slider->maximum() ? s + 1 : 1);  // runs the slice action
}

void OgrePathViewer::updatePlaySliceTimer()
{
    // Must be raised before the drawing. Playback starts at 1, so the limit is at least 2 here,
    // and a 1 found at the end can only mean that the drawing started the range over.
    playbackLimit += 1;
    // one build per range, replayed piece by piece; a range the record cannot replay is built
    // for each piece
    if (!replayPlayback())
        buildToolpath(false);
    // the build starts over at 1 after the last piece of the range: on to the next slice
    if (playbackLimit == 1)
        updatePlayTimer();
}

// Pauses the running playback or resumes the paused one; the flags remember which timer to start
// again. With nothing running or paused it does nothing. playbackLimit is not touched, so playback
// by piece goes on from the piece where it stood.
void OgrePathViewer::pause()
{
    if (moveTimer->isActive()) {
        moveTimer->stop();
        sliceTimer->stop();
        movePlaybackPaused = true;
    } else if (movePlaybackPaused) {
        moveTimer->start(playInterval());
        sliceTimer->stop();
        movePlaybackPaused = false;
    }
    // Both branches above stop the slice timer, so it is found running here only while whole
    // slices are played.
    if (sliceTimer->isActive()) {
        sliceTimer->stop();
        moveTimer->stop();
        slicePlaybackPaused = true;
    } else if (slicePlaybackPaused) {
        sliceTimer->start(playInterval());
        moveTimer->stop();
        slicePlaybackPaused = false;
    }
}
