/*
 * Stores one flat list of extents in which each counted piece owns a consecutive run, and replays
 * by writing the stored counts back into the render operations. A recording goes through begin,
 * then drawn and piece in turn, then finish; outside Recording those later calls do nothing. A
 * record that finish accepts starts with its objects hidden. From there show applies just the runs
 * between the old limit and the new one.
 */
#include "toolpath/ToolpathPlayback.h"

#include <algorithm>

#include <Ogre.h>

void ToolpathPlayback::clear()
{
    state_ = State::Empty;
    exact_ = true;
    wraps_ = false;
    dirty_.clear();
    extents_.clear();
    steps_.clear();
    objects_.clear();
    tailStart_ = 0;
    end_ = Toolhead();
    shown_ = 0;
    late_ = false;
    lateReport_ = Report();
    latePieces_ = 0;
}

void ToolpathPlayback::begin()
{
    clear();
    state_ = State::Recording;
}

void ToolpathPlayback::drawn(Ogre::ManualObject* object)
{
    if (state_ != State::Recording || object == nullptr)
        return;
    // a piece touches one or two objects: a short look back is enough
    if (std::find(dirty_.begin(), dirty_.end(), object) == dirty_.end())
        dirty_.push_back(object);
}

void ToolpathPlayback::flushDrawn()
{
    // The counts are the object's totals so far, not the piece's share, so one entry is enough to
    // cut an object whatever came before.
    for (Ogre::ManualObject* object : dirty_)
        extents_.push_back({object, object->getCurrentVertexCount(), object->getCurrentIndexCount()});
    dirty_.clear();
}

void ToolpathPlayback::piece(const Toolhead& head, const Report& report)
{
    if (state_ != State::Recording)
        return;
    // The start index is taken before the flush, so the objects drawn since the previous piece
    // become this piece's run.
    steps_.push_back({head, report, extents_.size()});
    flushDrawn();
}

void ToolpathPlayback::lateReport(const Report& report)
{
    if (state_ != State::Recording)
        return;
    late_ = true;
    lateReport_ = report;
    latePieces_ = pieces();
}

void ToolpathPlayback::finish(const Toolhead& end, bool wraps, bool complete)
{
    if (state_ != State::Recording)
        return;
    tailStart_ = extents_.size();
    flushDrawn();
    end_ = end;
    wraps_ = wraps;
    state_ = exact_ && complete ? State::Replayable : State::NotReplayable;
    if (state_ != State::Replayable)
        return;
    for (const Extent& extent : extents_)
        objects_.push_back(extent.object);
    std::sort(objects_.begin(), objects_.end());
    objects_.erase(std::unique(objects_.begin(), objects_.end()), objects_.end());
    // show only adds runs to what is already visible, so the full-length objects must be cut to
    // nothing before shown_ may be 0.
    for (Ogre::ManualObject* object : objects_)
        cut(object, 0, 0);
    shown_ = 0;
}

void ToolpathPlayback::cut(Ogre::ManualObject* object, size_t vertices, size_t indices)
{
    // one section per object: the build begins each object once
    if (object->getSections().empty())
        return;
    Ogre::RenderOperation* operation = object->getSections().front()->getRenderOperation();
    if (operation->vertexData != nullptr)
        operation->vertexData->vertexCount = vertices;
    if (operation->useIndexes && operation->indexData != nullptr)
        operation->indexData->indexCount = indices;
    object->setVisible(vertices > 0);  // nothing of it is drawn yet
}

void ToolpathPlayback::show(int64_t limit)
{
    if (state_ != State::Replayable || limit < 1)
        return;
    const int64_t last = pieces();
    const int64_t target = std::min(limit, last + 1);  // last + 1: everything, the tail too
    // Going back cannot be done by undoing runs, as an entry does not hold the object's earlier
    // counts: hide everything and apply from the first piece.
    if (target < shown_) {
        for (Ogre::ManualObject* object : objects_)
            cut(object, 0, 0);
        shown_ = 0;
    }
    // Piece p sits at steps_[p - 1], so steps_[p] is the next piece. With runs starting at 0, 2
    // and 3 and the tail at 5, piece 1 ends at 2 and piece 3 at 5.
    const auto extentsEnd = [&](int64_t p) {  // end of piece p's extents, p from 1
        return p < last ? steps_[size_t(p)].firstExtent : p == last ? tailStart_ : extents_.size();
    };
    const size_t from = shown_ == 0 ? 0 : extentsEnd(shown_);
    const size_t to = target == 0 ? 0 : extentsEnd(target);
    for (size_t e = from; e < to; ++e)
        cut(extents_[e].object, extents_[e].vertices, extents_[e].indices);
    shown_ = target;
}

const ToolpathPlayback::Toolhead& ToolpathPlayback::toolheadAt(int64_t limit) const
{
    return limit >= 1 && limit <= pieces() ? steps_[size_t(limit - 1)].head : end_;
}

const ToolpathPlayback::Report* ToolpathPlayback::reportAt(int64_t limit) const
{
    if (limit < 1 || limit > pieces())
        return nullptr;
    // a build stopped there walks on to the late report and tells it last
    if (late_ && limit <= latePieces_)
        return &lateReport_;
    return &steps_[size_t(limit - 1)].report;
}
