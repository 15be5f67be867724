#pragma once

#include <clipper.hpp>

// A cheap exact test that lets a difference be skipped when its result is known to be empty.

// True only when every edge of `inner` keeps more than kContainmentMargin micrometres from
// every edge of `outer`, every path of `inner` lies inside `outer` and every path of `outer`
// lies outside `inner` (both by the even-odd rule). The even-odd difference inner - outer is
// then empty: no edge of either set can contribute to it, whatever the clipping library's
// rounding. False whenever that is not shown (near or crossing edges, either set empty,
// coordinates beyond 2^30): the caller then clips as usual. Reads its arguments only.
bool liesWellInside(const ClipperLib::Paths& inner, const ClipperLib::Paths& outer);

// Micrometres; far beyond the clipping library's half-unit rounding of edge positions.
constexpr ClipperLib::cInt kContainmentMargin = 8;
