#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <clipper.hpp>

// SVG pictures of the support steps (2000 x 2000 view box, raw micrometres), appended
// to their file; a file that cannot be opened is skipped. Empty paths draw nothing.

struct SupportDrawingSet {
    const ClipperLib::Paths* paths;
    const char* colour;
};

// Appends one picture of the given sets to `fileName`.
void drawSupportSets(const std::string& fileName, const std::vector<SupportDrawingSet>& sets);

// `name` + ".svg": upper red, lower blue, grown lower green, overhang black.
void drawOverhangs(const std::string& name, const ClipperLib::Paths& upper,
                   const ClipperLib::Paths& lower, const ClipperLib::Paths& grown,
                   const ClipperLib::Paths& overhang);
// prefix + "_" + signed index + ".svg": red, blue, green, black.
void drawFourSetsSigned(const std::string& prefix, int64_t index, const ClipperLib::Paths& a,
                        const ClipperLib::Paths& b, const ClipperLib::Paths& c,
                        const ClipperLib::Paths& d);
// prefix + "_" + unsigned index + ".svg": red, green, blue, black.
void drawFourSetsUnsigned(const std::string& prefix, uint64_t index, const ClipperLib::Paths& a,
                          const ClipperLib::Paths& b, const ClipperLib::Paths& c,
                          const ClipperLib::Paths& d);
// prefix + index + ".svg": red, blue, green, black.
void drawFourSets(const std::string& prefix, int64_t index, const ClipperLib::Paths& a,
                  const ClipperLib::Paths& b, const ClipperLib::Paths& c,
                  const ClipperLib::Paths& d);
// "output/GenerateUserSelection_" + index + ".svg": red.
void drawUserSelection(int64_t index, const ClipperLib::Paths& selection);
// "output/GenerateFUserSelection_" + index + ".svg": up to six sets, blue, green, red,
// black, pink, brown.
void drawFullUserSelection(int64_t index, const std::vector<const ClipperLib::Paths*>& sets);
