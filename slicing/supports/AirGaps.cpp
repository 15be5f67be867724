/*
 * Opens gaps at support contacts by moving the contact regions away: down for top contacts, up for
 * bottom ones. generateAirGaps looks for boundary records, and generateAirGap or
 * generateBottomAirGap then counts slice thicknesses against the gap in micrometres. If the count
 * comes out at zero, an Equal helper moves the region to an existing slice; otherwise a NewSlice
 * helper may insert one. The slice table and the support lists are addressed by the same index, so
 * both must grow at the same position, and created reports an insertion to the calling loop.
 */
#include "slicing/supports/AirGaps.h"

#include <algorithm>
#include "geometry/Log.h"
#include "slicing/SliceLayer.h"
#include "slicing/supports/SupportPolygons.h"
#include "slicing/supports/SupportSettings.h"
#include "slicing/supports/SupportUtilities.h"

namespace {

using ClipperLib::Paths;

SupportSlices* at(SupportKindList& list, int64_t j)
{
    return list.at(static_cast<size_t>(j));
}

bool hasSupport(SupportKindList& list, int64_t j)
{
    return hasRegion(at(list, j));
}

// The list may be shorter than the slice table or hold null entries; both count as no boundary.
bool boundaryAt(const SupportKindList& list, size_t i)
{
    return i < list.size() && list[i] && list[i]->isBoundary;
}

double thicknessMicrons(const SupportSliceTable& slices, int64_t j)
{
    return slices[static_cast<size_t>(j)]->zHeight * 1000.0;
}

// Drops the fraction towards zero, so a remainder of less than one micrometre on either side
// becomes 0: -0.4 leads to an Equal helper instead of a new slice of almost no height.
int64_t truncated(double value) { return static_cast<int64_t>(value); }

// Unites the regions of contact records hi down to lo and empties their support lists.
// False when nothing was collected or the union is empty.
bool collectContacts(SupportKindList& contact, int64_t hi, int64_t lo, Paths& united)
{
    Paths all;
    bool added = false;
    for (int64_t j = hi; j >= lo; --j) {
        SupportSlices* record = at(contact, j);
        if (!hasRegion(record))
            continue;
        const Paths& region = regionOf(*record);
        // region is only a reference, so its paths are copied before the record's support list is
        // cleared.
        all.insert(all.end(), region.begin(), region.end());
        added = true;
        record->support.clear();
    }
    if (!added)
        return false;
    united = supportpolygons::unite(all);
    return !united.empty();
}

void subtractFromRegion(SupportSlices* record, const Paths& cut)
{
    if (hasRegion(record))
        regionOf(*record) = supportpolygons::difference(regionOf(*record), cut);
}

void subtractFromFirstGap(SupportSlices* record, const Paths& cut)
{
    if (record && !record->airGapRegions.empty())
        record->airGapRegions.front() =
            supportpolygons::difference(record->airGapRegions.front(), cut);
}

// The three places a thin slice's region is cut out of at slice j.
void subtractAt(SupportKindList& contact, SupportKindList* tableA, SupportKindList* tableB,
                int64_t j, const Paths& cut)
{
    subtractFromFirstGap(at(contact, j), cut);
    if (tableA)
        subtractFromRegion(at(*tableA, j), cut);
    if (tableB)
        subtractFromRegion(at(*tableB, j), cut);
}

// Equal routines: the range lo..hi of the contact list moves to `target`.
void moveContacts(const char* name, SupportSliceTable& slices, int64_t index, int64_t target,
                  int64_t lo, int64_t hi, SupportKindList* contact, SupportKindList* tableA,
                  SupportKindList* tableB)
{
    // The checks come before collectContacts because that call already empties the records;
    // leaving earlier changes nothing.
    if (supportTableSize(slices) == 0 || !contact || !hasSupport(*contact, index))
        return;
    if (hi < lo)
        return;
    Paths united;
    if (!collectContacts(*contact, hi, lo, united))
        return;
    // Each slice in the range remembers the whole united region as gap, including the slices whose
    // own contact covered just a part of it.
    for (int64_t j = lo; j <= hi; ++j)
        at(*contact, j)->airGapRegions.push_back(united);
    SupportSlices* moved = at(*contact, target);
    // The range includes the target and was emptied above, so a region found here is unexpected.
    // It is logged and the move goes on.
    if (hasRegion(moved))
        SLOG_ERROR(Supports) << name << " Broken invariant";
    pushRegion(*moved, united);
    // The target is now where the contact ends, so it has to carry the boundary mark.
    moved->isBoundary = true;
    // The other support kinds give up the same area in the whole range; otherwise they would fill
    // the gap or overlap the moved contact.
    for (SupportKindList* table : {tableA, tableB}) {
        if (!table)
            continue;
        for (int64_t j = lo; j <= hi; ++j)
            subtractFromRegion(at(*table, j), united);
    }
}

// Grows the slice table by one and puts `slice` at `position`.
void insertSlice(SupportSliceTable& slices, size_t position, SliceLayer* slice)
{
    const size_t n = supportTableSize(slices);
    slices.push_back(nullptr);
    // Moves the pointers from the end downwards, so that none is overwritten before it has been
    // copied. For three slices and position 1, slot 3 takes slot 2, slot 2 takes slot 1, and slot
    // 1 becomes free.
    for (size_t j = n; j > position; --j)
        slices[j] = slices[j - 1];
    slices[position] = slice;
}

} // namespace

void generateAirGaps(SupportSettings& s, SupportSliceTable& slices)
{
    size_t i = 0;
    // The size is read again on each turn because the calls below can lengthen the table.
    while (i < supportTableSize(slices)) {
        bool created = false;
        if (s.generateBedSupports && s.topBedAirGap > 0.0 && boundaryAt(s.topBedSupports, i))
            generateAirGap(s, slices, static_cast<uint32_t>(i), s.topBedAirGap, &s.topBedSupports,
                           created, &s.pillarBedSupports, &s.bottomBedSupports);
        // The insertion happens at or below i, so the record just handled is now at i + 1. With
        // two insertions at i = 5, c is 6 and the next i is 8, which is the slice that used to be
        // at 6.
        const size_t c = created ? i + 1 : i;
        created = false;
        if (s.generateObjectSupports && s.topObjectAirGap > 0.0 &&
            boundaryAt(s.topObjectSupports, c))
            generateAirGap(s, slices, static_cast<uint32_t>(c), s.topObjectAirGap,
                           &s.topObjectSupports, created, &s.pillarObjectSupports,
                           &s.bottomObjectSupports);
        i = created ? c + 2 : c + 1;
    }
    if (!s.generateObjectSupports)
        return;
    // Goes downwards because bottom gaps insert at or above j, which leaves the lower indexes
    // valid. The starting size includes the slices added by the first pass.
    for (int64_t j = int64_t(supportTableSize(slices)) - 1; j >= 0;) {
        bool created = false;
        if (s.bottomObjectAirGap > 0.0 && boundaryAt(s.bottomObjectSupports, size_t(j)))
            generateBottomAirGap(s, slices, static_cast<uint32_t>(j), s.bottomObjectAirGap,
                                 &s.bottomObjectSupports, created, &s.pillarObjectSupports,
                                 &s.topObjectSupports);
        j -= created ? 2 : 1;
    }
}

// Finds where the gap below a top contact ends. created is only ever set to true on the way, so
// the caller must pass it in as false.
void generateAirGap(SupportSettings& s, SupportSliceTable& slices, uint32_t index, double airGap,
                    SupportKindList* contact, bool& created, SupportKindList* tableA,
                    SupportKindList* tableB)
{
    const char* name = "generateAirGap";
    const int64_t n = int64_t(supportTableSize(slices));
    if (!contact || int64_t(index) >= n) {
        SLOG_ERROR(Supports) << name << " Broken invariant";
        return;
    }
    const int64_t G = truncated(airGap * 1000.0);
    SLOG_DEBUG(Supports) << name << " AirGap = " << G << " ( airGap = " << airGap << " mm ) ";
    SLOG_DEBUG(Supports) << name << " index = " << index
                         << " accZHeight = " << slices[index]->accZHeight;
    // A gap under one micrometre has been truncated to 0, and slice 0 has nothing below it to move
    // the contact to.
    if (G == 0 || index == 0)
        return;

    const int64_t i = index;
    auto T = [&](int64_t j) { return thicknessMicrons(slices, j); };
    // Despite the error text a new slice is still requested: index 0 is raised to 2 by the helper,
    // and the remainder d becomes its height.
    auto notHandled = [&](int64_t d) {
        SLOG_DEBUG(Supports) << name << " zDiff = " << d;
        SLOG_ERROR(Supports) << name << " ERROR NOT HANDLED ";
        generateAirGapHelper_NewSlice(s, slices, index, contact, 0, d, created, tableA, tableB);
    };
    auto newSliceAt = [&](int64_t newIndex, int64_t d) {
        // d is negative here, so the new height is what remains of the slice at newIndex.
        const int64_t H = truncated(T(newIndex) + d);
        SLOG_DEBUG(Supports) << name << " zDiff = " << d;
        SLOG_DEBUG(Supports) << name << " newIndex = " << newIndex << " layerHeight = " << H;
        generateAirGapHelper_NewSlice(s, slices, index, contact, uint32_t(newIndex), H, created,
                                      tableA, tableB);
    };
    // Called when the count has used up slice 0. For d = 0 the Equal helper gets k = 0, which is
    // an empty range, so no contact moves.
    auto reachedBottom = [&](int64_t d) {
        if (d == 0)
            generateAirGapHelper_Equal(s, slices, index, 0, contact, tableA, tableB);
        else if (d < 0)
            newSliceAt(1, d);
        else
            notHandled(d);
    };

    // d is the thickness counted so far minus the gap, and k the next slice to count. With slices
    // of 200, index 5 and a gap of 300, d is -100 at k = 4, then 100 at k = 3. Phase 2 makes it
    // -100 at k = 2, so a slice of height 200 - 100 = 100 is requested at index 3.
    int64_t d = truncated(T(i) - double(G));
    int64_t k = i - 1;
    // phase 1: the gap is deeper than what has been counted
    while (d < 0) {
        d = truncated(T(k) + double(d));
        k = k - 1;
        if (k < 0) {
            reachedBottom(d);
            return;
        }
    }
    if (k == 0) {
        if (d == 0)
            generateAirGapHelper_Equal(s, slices, index, 0, contact, tableA, tableB);
        else
            notHandled(d);
        return;
    }
    // With a gap of 200 in the same stack, d is 0 at once with k = 4, and the contact moves to
    // slice 3 without a new slice.
    if (d == 0) {
        generateAirGapHelper_Equal(s, slices, index, uint32_t(k), contact, tableA, tableB);
        return;
    }
    // phase 2: the gap ends inside a slice below
    while (d > 0) {
        d = truncated(double(d) - T(k));
        k = k - 1;
        if (k < 0) {
            reachedBottom(d);
            return;
        }
    }
    if (d == 0)
        generateAirGapHelper_Equal(s, slices, index, uint32_t(k), contact, tableA, tableB);
    else
        newSliceAt(k + 1, d);
}

// The upward counterpart, for contacts whose gap lies above them. As before, created must come in
// as false.
void generateBottomAirGap(SupportSettings& s, SupportSliceTable& slices, uint32_t index,
                          double airGap, SupportKindList* contact, bool& created,
                          SupportKindList* tableA, SupportKindList* tableB)
{
    const char* name = "generateBottomAirGap";
    const int64_t n = int64_t(supportTableSize(slices));
    if (!contact || int64_t(index) >= n) {
        SLOG_ERROR(Supports) << name << " Broken invariant";
        return;
    }
    const int64_t G = truncated(airGap * 1000.0);
    SLOG_DEBUG(Supports) << name << " BottomAirGap = " << G << " ( airGap = " << airGap << " mm ) ";
    SLOG_DEBUG(Supports) << name << " index = " << index
                         << " accZHeight = " << slices[index]->accZHeight;
    const int64_t i = index;
    // The last slice has nothing above it to move the contact to.
    if (G == 0 || i == n - 1)
        return;

    auto T = [&](int64_t j) { return thicknessMicrons(slices, j); };
    // The contact's own thickness is added to the gap before the slices above are taken off. With
    // slices of 200, index 5, a gap of 300 and enough slices above, d runs 500, 300, 100, -100 and
    // k ends at 9, so a slice of height 100 is requested at index 8.
    int64_t d = truncated(double(G) + T(i));
    int64_t k = i + 1;
    // When just one slice lies above, the loop is skipped and d stays positive, which ends in the
    // error branch below with nothing changed.
    if (i + 1 < n - 1) {
        do {
            d = truncated(double(d) - T(k));
            SLOG_DEBUG(Supports) << name << " Need to go up ... newIndex = " << k
                                 << " zDiff = " << d;
            k = k + 1;
        } while (d > 0 && k < n);
        if (k >= n)
            k = n - 1;
    }
    if (d == 0) {
        generateBottomAirGapHelper_Equal(s, slices, index, uint32_t(k), contact, tableA, tableB);
        return;
    }
    SLOG_DEBUG(Supports) << name << " zDiff = " << d;
    // The slices above are used up before the gap is. Unlike generateAirGap, this path creates
    // nothing.
    if (d > 0) {
        SLOG_ERROR(Supports) << name << " ERROR NOT HANDLED ";
        return;
    }
    const int64_t newIndex = k - 1;
    const int64_t H = truncated(T(newIndex) + double(d));
    SLOG_DEBUG(Supports) << name << " newIndex = " << newIndex << " layerHeight = " << H;
    generateBottomAirGapHelper_NewSlice(s, slices, index, contact, uint32_t(newIndex), H, created,
                                        tableA, tableB);
}

void generateAirGapHelper_Equal(SupportSettings&, SupportSliceTable& slices, uint32_t index,
                                uint32_t k, SupportKindList* contact, SupportKindList* tableA,
                                SupportKindList* tableB)
{
    // The subtraction wraps for k = 0 to the largest 32-bit value, so the lower end lies above
    // index and moveContacts returns early.
    const uint32_t t = k - 1; // k = 0 leaves the range empty
    moveContacts("generateAirGapHelper_Equal", slices, index, t, t, index, contact, tableA,
                 tableB);
}

void generateBottomAirGapHelper_Equal(SupportSettings&, SupportSliceTable& slices,
                                      uint32_t index, uint32_t k, SupportKindList* contact,
                                      SupportKindList* tableA, SupportKindList* tableB)
{
    // The target is the upper end of the range here: index 5 and k = 8 move the contacts of slices
    // 5 to 7 to slice 7.
    const uint32_t t = k - 1;
    moveContacts("generateBottomAirGapHelper_Equal", slices, index, t, index, t, contact, tableA,
                 tableB);
}

void generateAirGapHelper_NewSlice(SupportSettings& s, SupportSliceTable& slices, uint32_t index,
                                   SupportKindList* contact, uint32_t newIndex,
                                   int64_t layerHeight, bool& created, SupportKindList* tableA,
                                   SupportKindList* tableB)
{
    if (!contact || !hasSupport(*contact, index))
        return;
    const int64_t i = index;
    // The insert position is never below 2, so slices[n - 1] exists. A contact at index 0 or 1 is
    // therefore left as it is.
    const int64_t n = std::max<uint32_t>(newIndex, 2);
    if (i < n)
        return;
    Paths united;
    if (!collectContacts(*contact, i, n, united))
        return;
    // Must run before the insertion, while n to i still address the records whose contacts were
    // collected.
    for (int64_t j = n; j <= i; ++j)
        at(*contact, j)->airGapRegions.push_back(united);
    // From here the support lists have one more entry than the slice table, until insertSlice adds
    // the matching slice. Code that uses both by index must not run in between.
    insertSupportSlicesAt(s, size_t(n));
    SupportSlices* fresh = at(*contact, n);
    if (hasRegion(fresh))
        SLOG_ERROR(Supports) << "generateAirGapHelper_NewSlice" << " Broken invariant";
    pushRegion(*fresh, united);

    SliceLayer* slice = nullptr;
    bool smallLayer = true;
    // The slice below is at n - 1, which the insertion does not move. The slice is therefore built
    // from the same neighbour that it will lie on.
    generateAirGapHelper_NewSlice_Create(layerHeight, s.minLayerHeightThreshold,
                                         s.maxLayerHeightThreshold, slices[size_t(n - 1)], slice,
                                         smallLayer);
    insertSlice(slices, size_t(n), slice);
    // The slice's thickness includes the one below it, and the record is marked so that this can
    // be told from a slice with its own height.
    if (!smallLayer)
        fresh->mergedThinSlice = true;

    const Paths cut = regionOf(*fresh);
    // Starts above n because the fresh record holds the region itself and must keep it.
    for (int64_t j = n + 1; j <= i; ++j)
        subtractAt(*contact, tableA, tableB, j, cut);
    created = true;
}

void generateBottomAirGapHelper_NewSlice(SupportSettings& s, SupportSliceTable& slices,
                                         uint32_t index, SupportKindList* contact,
                                         uint32_t newIndex, int64_t layerHeight, bool& created,
                                         SupportKindList* tableA, SupportKindList* tableB)
{
    if (!contact || !hasSupport(*contact, index))
        return;
    const int64_t i = index;
    const int64_t n = newIndex;
    if (n < i)
        return;
    Paths united;
    // The range runs up from the contact to the insert position, the reverse of the top case: for
    // index 5 and newIndex 8 the contacts of slices 5 to 8 are united.
    if (!collectContacts(*contact, n, i, united))
        return;
    for (int64_t j = i; j <= n; ++j)
        at(*contact, j)->airGapRegions.push_back(united);
    insertSupportSlicesAt(s, size_t(n));
    SupportSlices* fresh = at(*contact, n);
    if (hasRegion(fresh))
        SLOG_ERROR(Supports) << "generateBottomAirGapHelper_NewSlice" << " Broken invariant";
    pushRegion(*fresh, united);
    fresh->isBoundary = true;

    SliceLayer* slice = nullptr;
    bool smallLayer = true;
    const SliceLayer* below = n > 0 ? slices[size_t(n - 1)] : nullptr;
    // slices[n] is read before insertSlice shifts it to n + 1, so the first argument is the slice
    // that will end up directly above the new one.
    generateBottomAirGapHelper_NewSlice_Create(slices[size_t(n)], below, layerHeight,
                                               s.minLayerHeightThreshold,
                                               s.maxLayerHeightThreshold, slice, smallLayer);
    insertSlice(slices, size_t(n), slice);

    const Paths cut = regionOf(*fresh);
    if (!smallLayer) {
        fresh->mergedThinSlice = true;
        // the merged slice also covers the slice above
        if (n + 1 < int64_t(supportTableSize(slices)))
            subtractAt(*contact, tableA, tableB, n + 1, cut);
    }
    // Stops below n so that the fresh record keeps its region; for n equal to i there is nothing
    // to cut.
    for (int64_t j = i; j <= n - 1; ++j)
        subtractAt(*contact, tableA, tableB, j, cut);
    created = true;
}
