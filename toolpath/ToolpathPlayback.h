#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GCodeExtruder;
class TravelOrderItem;
class TravelTSP;

namespace Ogre {
class ManualObject;
}

// Move playback of one build: the build is made once with every piece and records, after
// each counted piece, how far each object it drew into reaches, where the toolhead stands
// and what the status dialog would be told by a build that stopped there. Showing the
// build stopped at a piece then only moves the drawn ends of the objects, so playing n
// pieces costs O(n) instead of a build per piece. The objects are the scene's; a new build
// destroys them, so it must clear the record first. GUI thread only.
class ToolpathPlayback {
public:
    // Where the toolhead stands after a piece; display units.
    struct Toolhead {
        GCodeExtruder* extruder = nullptr;
        const TravelTSP* path = nullptr;
        uint32_t segment = 0;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        bool extruding = false;
        bool retracting = false;
    };
    // The status dialog's last report of a build that stopped at a piece.
    struct Report {
        bool made = false;  // false: such a build tells the dialog nothing
        TravelOrderItem* item = nullptr;
        GCodeExtruder* extruder = nullptr;
        std::string tool;  // the extruder's tool while that build reported (a tool change renames it)
    };

    enum class State { Empty, Recording, Replayable, NotReplayable };

    void clear();
    State state() const { return state_; }

    // --- recording, during the build ---
    void begin();
    // `object` got vertices since the last counted piece.
    void drawn(Ogre::ManualObject* object);
    // A piece was counted: what a build stopped here shows.
    void piece(const Toolhead& head, const Report& report);
    // The build held something the record cannot replay; its pieces are built one build each.
    void refuse() { exact_ = false; }
    // A build stopped at any piece up to the ones counted so far would tell the dialog
    // `report` again later in its walk (a wipe tower's path after the stop). The last such
    // report of the walk is the one that stays.
    void lateReport(const Report& report);
    // `end`: the toolhead after the whole build; `wraps`: a limit beyond the last piece
    // starts playback again at 1. `complete`: the build drew everything it meant to.
    void finish(const Toolhead& end, bool wraps, bool complete);

    // --- replay, on a finished record ---
    int64_t pieces() const { return int64_t(steps_.size()); }
    bool wraps() const { return wraps_; }
    // Cuts every object drawn to its extent after piece `limit` (limit >= 1; a limit beyond
    // the last piece shows the whole build).
    void show(int64_t limit);
    const Toolhead& toolheadAt(int64_t limit) const;
    const Report* reportAt(int64_t limit) const;  // null beyond the last piece

private:
    struct Extent {
        Ogre::ManualObject* object;
        size_t vertices;
        size_t indices;
    };
    struct Step {
        Toolhead head;
        Report report;
        size_t firstExtent;  // this piece's extents start here in extents_
    };
    void flushDrawn();
    static void cut(Ogre::ManualObject* object, size_t vertices, size_t indices);

    State state_ = State::Empty;
    bool exact_ = true;
    bool wraps_ = false;
    std::vector<Ogre::ManualObject*> dirty_;  // drawn since the last piece
    std::vector<Extent> extents_;             // in piece order
    std::vector<Step> steps_;
    size_t tailStart_ = 0;                    // extents drawn after the last piece start here
    std::vector<Ogre::ManualObject*> objects_;  // every object of the extents, once
    Toolhead end_;
    int64_t shown_ = 0;  // the limit the objects are cut at; 0: nothing drawn
    bool late_ = false;  // a late report was made
    Report lateReport_;
    int64_t latePieces_ = 0;  // pieces counted before it: it overrides stops at 1 to this
};
