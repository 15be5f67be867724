#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <boost/dynamic_bitset.hpp>
#include <clipper.hpp>

// The picture of a tour, shared by the stored tours and the solver. Step k runs from
// point order[k - 1] to point order[k], drawn black when printed, red when flagged in
// `flaggedSteps`, else blue, and labelled with its number from `firstId` + 1;
// `closedSteps` ends each step's path with Z.
struct TourPictureSteps {
    std::function<const ClipperLib::IntPoint&(size_t)> pointAt;
    const std::vector<int32_t>* order = nullptr;
    const boost::dynamic_bitset<uint32_t>* stepKinds = nullptr;
    const boost::dynamic_bitset<uint32_t>* flaggedSteps = nullptr;  // none: no step is red
    uint32_t fontSize = 100;
    uint32_t strokeWidth = 50;
    bool closedSteps = false;
};

// Writes the steps, the first numbered `firstId` + 1.
void writeTourSteps(std::ostream& out, const TourPictureSteps& steps, uint32_t firstId);

// The whole picture appended to `fileName`: header and footer when asked, the steps, then
// the non-empty green and pink paths closed with stroke width 50. False when the file
// cannot be opened.
bool writeTourPicture(const std::string& fileName, const TourPictureSteps& steps, bool writeHeader,
                      bool writeFooter, const ClipperLib::Paths* greenPaths, const ClipperLib::Paths* pinkPaths);
