/*
 * Holds the data of a finished tour and draws it as SVG. The points are either the tour's own copy
 * or a view of paths kept elsewhere plus one tail point, and readers index both alike. A view
 * stores only pointers, so the viewed paths must stay alive and unchanged until the points are
 * reassigned or copied by an edit. Bit sets with step flags may be shorter than the tour, so they
 * are read here with a size check. For drawing, a stored tour is wrapped into picture steps, which
 * one shared writer appends to the file.
 */
#include "slicing/travel/TravelTSP.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "slicing/travel/BlockRoom.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/travel/TravelTSPPicture.h"
#include "slicing/travel/ClosedPathWithOffset.h"

std::string WipeRecord::text() const
{
    std::ostringstream out;
    for (const ClipperLib::IntPoint& p : points)
        out << "Point(" << p.X << "," << p.Y << "),";
    // Each segment length is cut to a whole number before it is added: (0,0), (1,1), (2,2), (3,3)
    // gives 1 + 1 + 1 = 3, although the line is 4.24 long. Fewer than two points give 0.
    int64_t half = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const double dx = double(points[i].X - points[i - 1].X);
        const double dy = double(points[i].Y - points[i - 1].Y);
        half += static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
    }
    out << " halfDistance = " << half;
    out << " endP = (" << stopPoint.X << "," << stopPoint.Y << ")";
    out << " repetition = " << repetition;
    return out.str();
}

// The argument is taken by value, so it survives the reset even when it was copied from this
// object's own points.
TourPoints& TourPoints::operator=(ClipperLib::Path points)
{
    *this = TourPoints();
    own_ = std::move(points);
    return *this;
}

TourPoints& TourPoints::operator=(std::initializer_list<ClipperLib::IntPoint> points)
{
    return *this = ClipperLib::Path(points);
}

void TourPoints::view(const ClipperLib::Paths& group, const ClipperLib::IntPoint& tail)
{
    *this = TourPoints();
    group_ = &group;
    tail_ = tail;
    size_t count = 1;
    // The first path's size is the candidate; the loop sets it to 0 at the first path that
    // differs, and it then stays 0. Sizes 4 and 4 need no table of starts: index 5 is point 1 of
    // path 1.
    uniform_ = group.empty() ? 0 : uint32_t(group.front().size());
    for (const ClipperLib::Path& path : group) {
        count += path.size();
        if (path.size() != uniform_)
            uniform_ = 0;
    }
    count_ = uint32_t(count);
    if (uniform_)
        return;
    // paths of different sizes (or empty ones, which hold no index): a start per path
    starts_.reserve(group.size());
    uint32_t start = 0;
    for (const ClipperLib::Path& path : group) {
        starts_.push_back(start);
        start += uint32_t(path.size());
    }
}

void TourPoints::view(const ClipperLib::Path& block, const ClipperLib::IntPoint& tail)
{
    *this = TourPoints();
    block_ = &block;
    tail_ = tail;
    count_ = uint32_t(block.size() + 1);
}

// Sizes 3, 0 and 2 give the starts 0, 3, 3: for index 3 the search runs to the end of the table,
// steps back to path 2 and reads its point 0. Operator [] has handled the tail index before.
const ClipperLib::IntPoint& TourPoints::lookUp(size_t i) const
{
    // the last path starting at or before i holds it: the empty ones before it start there too
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), uint32_t(i));
    const size_t p = size_t(next - starts_.begin()) - 1;
    return (*group_)[p][i - starts_[p]];
}

const ClipperLib::IntPoint& TourPoints::at(size_t i) const
{
    // Operator [] answers a too large index of a view with the tail, so the range has to be tested
    // first.
    if (i >= size())
        throw std::out_of_range("TourPoints::at");
    return (*this)[i];
}

ClipperLib::Path TourPoints::flat() const
{
    if (!isView())
        return own_;
    ClipperLib::Path out;
    out.reserve(count_);
    if (block_)
        out = *block_;
    else
        for (const ClipperLib::Path& path : *group_)
            out.insert(out.end(), path.begin(), path.end());
    out.push_back(tail_);
    return out;
}

ClipperLib::Path& TourPoints::owned()
{
    // flat() completes the copy before the assignment clears the view, and the tail becomes an
    // ordinary last point. Later edits change this copy, not the viewed paths.
    if (isView())
        *this = flat();
    return own_;
}

bool operator==(const TourPoints& a, const ClipperLib::Path& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

void* TravelTSP::operator new(size_t size) { return takeRoom<TravelTSP>(size); }

void TravelTSP::operator delete(void* room, size_t size) noexcept
{
    giveRoom<TravelTSP>(room, size);
}

// Defined here because the header only forward-declares ClosedPathWithOffset, and its unique_ptr
// needs the full type to delete it.
TravelTSP::TravelTSP() = default;
TravelTSP::TravelTSP(TravelTSP&&) noexcept = default;
TravelTSP& TravelTSP::operator=(TravelTSP&&) noexcept = default;
TravelTSP::~TravelTSP() = default;

void TravelTSP::reset() { *this = TravelTSP(); }

bool testBit(const TravelBits& bits, size_t i) { return i < bits.size() && bits.test(i); }

void setBit(TravelBits& bits, size_t i)
{
    // New bits start clear: setting bit 5 of a set of size 2 gives size 6 with bits 2 to 4 clear.
    if (bits.size() <= i)
        bits.resize(i + 1);
    bits.set(i);
}

bool retractionOf(const TravelTSP& paths, size_t s)
{
    return paths.retractions && testBit(*paths.retractions, s);
}

const TravelConf* confOf(const TravelTSP& paths)
{
    if (paths.travelConf)
        return paths.travelConf;
    return paths.item ? &paths.item->node.travelConf : nullptr;
}

namespace {

void writeClosedPath(std::ostream& out, const ClipperLib::Path& path, const char* colour)
{
    out << "<path d=\"M";
    for (size_t i = 0; i < path.size(); ++i)
        out << (i ? " L " : " ") << path[i].X << " " << path[i].Y;
    out << " Z\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"50\" />\n";
}

void writeClosedPaths(std::ostream& out, const ClipperLib::Paths* paths, const char* colour)
{
    if (paths)
        for (const ClipperLib::Path& path : *paths)
            if (!path.empty())
                writeClosedPath(out, path, colour);
}

} // namespace

void writeTourSteps(std::ostream& out, const TourPictureSteps& steps, uint32_t firstId)
{
    const std::vector<int32_t>& order = *steps.order;
    for (size_t i = 1; i < order.size(); ++i) {
        const ClipperLib::IntPoint& a = steps.pointAt(size_t(order[i - 1]));
        const ClipperLib::IntPoint& b = steps.pointAt(size_t(order[i]));
        const char* colour = "blue";
        // Flag i - 1 belongs to the step that leaves order[i - 1]. Printed wins over flagged, and
        // a step beyond the end of a set counts as clear there.
        if (i - 1 < steps.stepKinds->size() && (*steps.stepKinds)[i - 1])
            colour = "black";
        else if (steps.flaggedSteps && i - 1 < steps.flaggedSteps->size() && (*steps.flaggedSteps)[i - 1])
            colour = "red";
        const uint32_t id = firstId + uint32_t(i);
        out << "<path id=\"Order_" << id << "\" d=\"M " << a.X << " " << a.Y << " L " << b.X << " " << b.Y
            << (steps.closedSteps ? " Z" : "") << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\""
            << steps.strokeWidth << "\" />\n";
        // The label finds its line by id, so ids must be unique within a picture; callers that
        // write several tours into one move `firstId` on.
        out << "<text x=\"10\" y=\"100\" font-size=\"" << steps.fontSize << "\"><textPath xlink:href=\"#Order_" << id
            << "\">" << id << "</textPath></text>\n";
    }
}

bool writeTourPicture(const std::string& fileName, const TourPictureSteps& steps, bool writeHeader,
                      bool writeFooter, const ClipperLib::Paths* greenPaths, const ClipperLib::Paths* pinkPaths)
{
    // Appending lets several calls build one picture: the first writes the header, the last the
    // footer.
    std::ofstream out(fileName, std::ios::app);
    if (!out)
        return false;
    if (writeHeader)
        out << "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n";
    writeTourSteps(out, steps, 0);
    writeClosedPaths(out, greenPaths, "green");
    writeClosedPaths(out, pinkPaths, "pink");
    if (writeFooter)
        out << "</svg>\n";
    return bool(out);
}

bool writeTravelTSPSVG(const TravelTSP& tour, const std::string& fileName, uint32_t fontSize,
                       uint32_t strokeWidth, bool writeHeader, bool writeFooter,
                       const TravelBits* flaggedSteps, const ClipperLib::Paths* greenPaths,
                       const ClipperLib::Paths* pinkPaths)
{
    TourPictureSteps steps;
    // The lambda refers to the tour, which is enough as the steps live only for this call. A bad
    // order index throws std::out_of_range through at().
    steps.pointAt = [&tour](size_t i) -> const ClipperLib::IntPoint& { return tour.points.at(i); };
    steps.order = &tour.order;
    steps.stepKinds = &tour.stepKinds;
    steps.flaggedSteps = flaggedSteps;
    steps.fontSize = fontSize;
    steps.strokeWidth = strokeWidth;
    steps.closedSteps = true;
    return writeTourPicture(fileName, steps, writeHeader, writeFooter, greenPaths, pinkPaths);
}
