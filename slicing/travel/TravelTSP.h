#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/dynamic_bitset.hpp>
#include <clipper.hpp>

class ClosedPathWithOffset;
class ExtruderSelection;
class SliceLayer;
class TravelOrderItem;
struct TravelConf;

using TravelBits = boost::dynamic_bitset<uint32_t>;

// One wipe move of a travel step.
struct WipeRecord {
    ClipperLib::Path points;       // the wipe path
    ClipperLib::IntPoint stopPoint; // where the walk that built `points` stopped
    uint32_t repetition = 0;       // times the path is driven; 0: no wipe
    bool backAndForth = false;     // each repetition drives the path forward and back
    // Set only by the de-retraction wipe on loops: order indices and the wipe's end.
    uint32_t startIndex = 0;
    uint32_t endIndex = 0;
    uint32_t wipeIndex = 0;
    ClipperLib::IntPoint travelEnd;

    // "Point(x,y)," per point, the half distance, the stop point and the repetition.
    std::string text() const;
};

// The extrusion cut before a travel.
struct ExtrusionCut {
    bool active = false;  // the step runs without extrusion (or is cut, see `cutHere`)
    bool cutHere = false; // the extrusion stops inside the step at `cutPoint`
    ClipperLib::IntPoint cutPoint;
};

// The points of a tour, as its readers index them (`order` holds these indices): either the
// tour's own copy, or a view of the non-empty paths of its group (or of a block of points)
// followed by one tail point (the tool position at the start). A view keeps no vertex of its
// own: what it views must outlive the tour unchanged. Reading is the same for all; editing
// makes a view an own copy first.
class TourPoints {
public:
    TourPoints() = default;
    TourPoints(ClipperLib::Path points) : own_(std::move(points)) {}
    TourPoints(std::initializer_list<ClipperLib::IntPoint> points) : own_(points) {}
    TourPoints& operator=(ClipperLib::Path points);
    TourPoints& operator=(std::initializer_list<ClipperLib::IntPoint> points);

    // Views the non-empty paths of `group`, in order, then `tail`; drops the own copy.
    void view(const ClipperLib::Paths& group, const ClipperLib::IntPoint& tail);
    // Views every point of `block`, then `tail`; drops the own copy.
    void view(const ClipperLib::Path& block, const ClipperLib::IntPoint& tail);
    bool isView() const { return group_ != nullptr || block_ != nullptr; }

    size_t size() const { return isView() ? count_ : own_.size(); }
    bool empty() const { return size() == 0; }
    const ClipperLib::IntPoint& operator[](size_t i) const
    {
        if (!group_) {
            if (!block_)
                return own_[i];
            return i + 1 >= count_ ? tail_ : (*block_)[i];
        }
        if (i + 1 >= count_)
            return tail_;
        if (uniform_ == 2)
            return (*group_)[i >> 1][i & 1];
        if (uniform_)
            return (*group_)[i / uniform_][i % uniform_];
        return lookUp(i);
    }
    // std::out_of_range past the end.
    const ClipperLib::IntPoint& at(size_t i) const;
    const ClipperLib::IntPoint& front() const { return (*this)[0]; }
    const ClipperLib::IntPoint& back() const { return (*this)[size() - 1]; }
    // Every point in index order, as one path.
    ClipperLib::Path flat() const;
    // The own copy, for editing (a view is copied first).
    ClipperLib::Path& owned();
    void set(size_t i, const ClipperLib::IntPoint& p) { owned()[i] = p; }

private:
    const ClipperLib::IntPoint& lookUp(size_t i) const;

    ClipperLib::Path own_;                       // empty while viewing
    const ClipperLib::Paths* group_ = nullptr;   // not owned
    const ClipperLib::Path* block_ = nullptr;    // not owned
    std::vector<uint32_t> starts_; // first index of each path of the group; empty if uniform
    uint32_t uniform_ = 0; // every path of the group has this many points; 0: sizes differ
    uint32_t count_ = 0;   // viewed points plus the tail
    ClipperLib::IntPoint tail_;
};

bool operator==(const TourPoints& a, const ClipperLib::Path& b);
inline bool operator==(const ClipperLib::Path& a, const TourPoints& b) { return b == a; }

using WipeList = std::vector<std::unique_ptr<WipeRecord>>;
using CutList = std::vector<std::unique_ptr<ExtrusionCut>>;
using DetourList = std::vector<std::unique_ptr<ClipperLib::Path>>;

// The tour over one group of paths. Move-only: it owns its retraction, wipe, cut and
// detour data and its helicoidal move; the links to settings, item, extruders, contour
// and slice are not owned.
class TravelTSP {
public:
    TravelTSP();
    TravelTSP(const TravelTSP&) = delete;
    TravelTSP& operator=(const TravelTSP&) = delete;
    TravelTSP(TravelTSP&&) noexcept;
    TravelTSP& operator=(TravelTSP&&) noexcept;
    ~TravelTSP();

    // Tours made one by one come from a room of their own (BlockRoom).
    static void* operator new(size_t size);
    static void operator delete(void* room, size_t size) noexcept;

    // Back to the constructed state, freeing what it owns.
    void reset();

    TourPoints points;          // every vertex of the group, then the tool position
    std::vector<int32_t> order; // indices into `points`
    TravelBits stepKinds;       // set: step k prints; clear: travel (or last entry)
    std::unique_ptr<TravelBits> retractions; // set: the travel of step k retracts
    std::unique_ptr<WipeList> wipeBeforeRetraction;   // one slot per retraction flag
    std::unique_ptr<WipeList> wipeAfterRetraction;    // one slot per retraction flag
    std::unique_ptr<WipeList> wipeBeforeDeRetraction; // one slot per retraction flag
    std::unique_ptr<CutList> extrusionCuts;           // one slot per order entry
    std::unique_ptr<DetourList> combedTravels;        // one slot per order entry
    ClipperLib::IntPoint endPoint; // tool position after the tour
    const TravelConf* travelConf = nullptr;
    TravelOrderItem* item = nullptr;
    uint32_t insetLevel = 0;
    bool closedLoops = false; // the paths are closed loops
    ExtruderSelection* extruderSelection = nullptr;
    std::unique_ptr<ClosedPathWithOffset> helicoidalMove; // null when none
    const ClipperLib::Path* innermostContour = nullptr;   // into the slice's contours
    SliceLayer* slice = nullptr;
};

// Tours whose addresses stay put when one is appended.
using TourList = std::deque<TravelTSP>;

// Bit `i` of `bits`; bits beyond the set's size count as clear.
bool testBit(const TravelBits& bits, size_t i);
// Sets bit `i`, growing the set to hold it.
void setBit(TravelBits& bits, size_t i);
// The travel of step `s` retracts.
bool retractionOf(const TravelTSP& paths, size_t s);
// The tour's travel settings: its own, else its item's; null without either.
const TravelConf* confOf(const TravelTSP& paths);

// The tour picture of a stored tour, appended to `fileName`. Steps are black when
// printed, red when flagged in `flaggedSteps`, else blue; green and pink paths are
// drawn closed with stroke width 50. Returns false when the file cannot be opened.
bool writeTravelTSPSVG(const TravelTSP& tour, const std::string& fileName, uint32_t fontSize,
                       uint32_t strokeWidth, bool writeHeader, bool writeFooter,
                       const TravelBits* flaggedSteps, const ClipperLib::Paths* greenPaths,
                       const ClipperLib::Paths* pinkPaths);
