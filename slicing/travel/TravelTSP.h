#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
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

    // Back to the constructed state, freeing what it owns.
    void reset();

    ClipperLib::Path points;    // every vertex of the group, then the tool position
    std::vector<int32_t> order; // indices into `points`
    TravelBits stepKinds;       // set: step k prints; clear: travel (or last entry)
    std::unique_ptr<TravelBits> retractions; // set: the travel of step k retracts
    std::unique_ptr<WipeList> wipeBeforeRetraction;   // one slot per retraction flag
    std::unique_ptr<WipeList> wipeAfterRetraction;    // one slot per retraction flag
    std::unique_ptr<WipeList> wipeBeforeDeRetraction; // one slot per retraction flag
    std::unique_ptr<CutList> extrusionCuts;           // one slot per order entry
    std::unique_ptr<DetourList> combedTravels;        // one slot per order entry
    ClipperLib::IntPoint endPoint; // tool position after the tour
    bool closedLoops = false;      // the paths are closed loops
    const TravelConf* travelConf = nullptr;
    TravelOrderItem* item = nullptr;
    uint32_t insetLevel = 0;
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
