/*
 * Narrows large pillar paths in the middle of the height they span while their ends keep their
 * full outline. Paths above an area threshold are picked per slice, linked to overlapping ones in
 * the slice above and followed upwards into chains. An offsetter then shrinks each chain member by
 * its distance to the nearer chain end, adds material for contacts and copies the other paths
 * unchanged. The order is fixed: links hold positions in the picked lists, chains need the links,
 * and the offsetter reads the old records, which are replaced last.
 */
#include "slicing/supports/BigSurfaceReduction.h"

#include <algorithm>
#include <cmath>
#include "geometry/Log.h"
#include "geometry/PerfTimer.h"
#include "slicing/supports/SupportPolygons.h"

namespace sp = supportpolygons;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

Paths shrink(const Paths& paths, double by) { return sp::offset(paths, -by); }

// Clipper gives a signed area that depends on orientation, so the absolute value lets holes and
// outlines be measured alike.
double absArea(const Path& path) { return std::fabs(ClipperLib::Area(path)); }

ClipperLib::IntRect bounds(const Path& path)
{
    ClipperLib::IntRect r{0, 0, 0, 0};
    if (path.empty())
        return r;
    r = {path[0].X, path[0].Y, path[0].X, path[0].Y};
    for (const ClipperLib::IntPoint& p : path) {
        // In Clipper's IntRect top holds the smaller Y and bottom the larger one, and boxesMeet
        // relies on this.
        r.left = std::min(r.left, p.X);
        r.right = std::max(r.right, p.X);
        r.top = std::min(r.top, p.Y);
        r.bottom = std::max(r.bottom, p.Y);
    }
    return r;
}

// Boxes that just touch count as meeting, so this test only rules out pairs; the exact clipping
// decides the rest.
bool boxesMeet(const ClipperLib::IntRect& a, const ClipperLib::IntRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Shrinks path q by d0, or by less, one step at a time, until the result keeps enough.
Paths shrunkMember(const Path& path, double d0, double step, double minReducedArea,
                   double areaRatio, bool& vanished)
{
    // The area to keep comes from the unshrunk path. With a0 = 8e6, areaRatio 4 and minReducedArea
    // 1e6, a result passes from 2e6 upwards.
    const double a0 = absArea(path);
    Paths r = sp::offset({path}, d0);
    double a = r.empty() ? 0.0 : absArea(r.front());
    double d = d0;
    for (int j = 1;; ++j) {
        if (!r.empty() && a >= minReducedArea && a >= a0 / areaRatio)
            break;
        // The loop ends here at the latest: d0 is a negative multiple of step, so d reaches
        // exactly 0. From -300 with step 100 the tries are -300, -200, -100 and 0. A d0 of -0.0
        // also compares equal to 0.
        if (d == 0.0)
            break;
        d = d0 + j * step;
        r = sp::offset({path}, d);
        if (!r.empty())
            a = absArea(r.front());
    }
    // If even the last try leaves nothing, the original path is handed back whole, and the flag
    // tells the caller to unite nothing with it.
    vanished = r.empty();
    if (vanished)
        r = {path};
    return r;
}

// Shared walk of both offsetters; `extra(s, member)` gives what is united with a member.
template <class Extra>
void offsetMembers(const char* name, const SupportRecordList& pillar,
                   const std::vector<BigSurfaceInterval>& intervals, double minReducedArea,
                   double offsetStep, double areaRatio, SupportRecordList& out, Extra extra)
{
    // `out` must already hold one record per pillar slice. A slice without a region is skipped and
    // leaves its new record empty.
    const size_t n = pillar.size();
    for (size_t s = 0; s < n; ++s) {
        if (!hasRegion(pillar[s]))
            continue;
        const Paths& region = regionOf(*pillar[s]);
        // Marks the paths that a chain has handled, so that the loop after the chains copies just
        // the rest.
        std::vector<uint8_t> used(region.size(), 0);
        for (size_t m = 0; m < intervals.size(); ++m) {
            const BigSurfaceInterval& chain = intervals[m];
            if (s < chain.start || s > chain.stop)
                continue;
            const uint32_t u = uint32_t(s) - chain.start;
            const uint32_t L = chain.stop - chain.start;
            // The shrink grows by one step per slice away from the nearer end. For a chain from
            // slice 2 to 10 at slice 5, u = 3 and L = 8, so nearer = 3 and with a step of 100 d0 =
            // -300. At slices 2 and 10 it is 0.
            const uint32_t nearer = std::min(u, L - u);
            const double d0 = -double(nearer) * offsetStep;
            SLOG_DEBUG(Supports) << name << " intervals[" << m << "]";
            SLOG_DEBUG(Supports) << " start = " << chain.start << " stop = " << chain.stop
                                 << " _offsetDistance = " << d0;
            if (u >= chain.members.size())
                continue;
            for (uint32_t q : chain.members[u]) {
                if (q >= region.size())
                    continue;
                bool vanished = false;
                Paths r =
                    shrunkMember(region[q], d0, offsetStep, minReducedArea, areaRatio, vanished);
                if (!vanished)
                    r = extra(s, r, region[q]);
                // A path can belong to two chains, or appear twice in one. Each result is
                // appended, and the union at the end of the slice merges them, so the least shrunk
                // form prevails.
                used[q] = 1;
                Paths& target = ensureRegion(*out[s]);
                target.insert(target.end(), r.begin(), r.end());
            }
        }
        // Paths below the area threshold, and others outside the chains, go through unshrunk.
        for (size_t q = 0; q < region.size(); ++q)
            if (!used[q])
                ensureRegion(*out[s]).push_back(region[q]);
        if (hasRegion(out[s]))
            regionOf(*out[s]) = sp::unite(regionOf(*out[s]));
    }
}

// Overwrites the pointers in `out` without deleting what they refer to, so pass a list that owns
// nothing. The new records belong to the caller.
void newRecords(size_t n, SupportRecordList& out)
{
    out.assign(n, nullptr);
    for (SupportSlices*& record : out)
        record = new SupportSlices();
}

} // namespace

void helperReduceBigSurface_FindBigSurface(const SupportRecordList& pillar, double threshold,
                                           size_t index, std::vector<uint32_t>& pillarIndex)
{
    if (index >= pillar.size() || !hasRegion(pillar[index]))
        return;
    const Paths& region = regionOf(*pillar[index]);
    // Appends indexes in ascending order, and a path exactly at the threshold is not picked.
    // `pillarIndex` should come in empty.
    for (size_t q = 0; q < region.size(); ++q)
        if (absArea(region[q]) > threshold)
            pillarIndex.push_back(uint32_t(q));
}

void helperReduceBigSurface_LinkSlices(const SupportRecordList& pillar, size_t index,
                                       std::vector<BigSurfaceSlice>& slices)
{
    const size_t n = slices.size();
    if (index + 2 >= n || !hasRegion(pillar[index]) || !hasRegion(pillar[index + 1]))
        return;
    const Paths& here = regionOf(*pillar[index]);
    const Paths& next = regionOf(*pillar[index + 1]);
    BigSurfaceSlice& slice = slices[index];
    const std::vector<uint32_t>& above = slices[index + 1].pillarIndex;
    // Writes only this slice's links and reads the next slice's pillarIndex, so slices can be
    // linked in parallel once every pillarIndex is filled.
    slice.links.assign(slice.pillarIndex.size(), {});
    std::vector<ClipperLib::IntRect> aboveBoxes;
    for (uint32_t b : above)
        aboveBoxes.push_back(bounds(next[b]));
    for (size_t a = 0; a < slice.pillarIndex.size(); ++a) {
        const Path& path = here[slice.pillarIndex[a]];
        const ClipperLib::IntRect box = bounds(path);
        for (size_t b = 0; b < above.size(); ++b) {
            // boxes apart: no overlap without clipping
            if (!boxesMeet(box, aboveBoxes[b]))
                continue;
            if (!sp::intersection({path}, {next[above[b]]}).empty())
                slice.links[a].push_back(uint32_t(b));
        }
    }
}

void helperReduceBigSurface_CreateIntervals(std::vector<BigSurfaceSlice>& slices,
                                            std::vector<BigSurfaceInterval>& intervals)
{
    const size_t n = slices.size();
    for (BigSurfaceSlice& slice : slices)
        slice.visited.assign(slice.pillarIndex.size(), 0);
    // Slices are scanned from the lowest up, so a path not yet visited starts a new chain, and
    // every picked path is visited exactly once.
    for (size_t s = 0; s < n; ++s) {
        for (size_t a = 0; a < slices[s].pillarIndex.size(); ++a) {
            if (slices[s].visited[a])
                continue;
            BigSurfaceInterval chain;
            chain.start = chain.stop = uint32_t(s);
            chain.pillarIndex = uint32_t(a);
            slices[s].visited[a] = 1;
            chain.members.push_back({slices[s].pillarIndex[a]});
            // `links` is empty for a slice that the linking step left early; the chain then ends
            // at this slice.
            std::vector<uint32_t> cur =
                a < slices[s].links.size() ? slices[s].links[a] : std::vector<uint32_t>();
            for (size_t k = s + 1; k < n && !cur.empty(); ++k) {
                BigSurfaceSlice& slice = slices[k];
                chain.members.resize(k - s + 1);
                // Paths visited earlier are recorded as members too, but they neither extend the
                // chain nor move `stop`. If a slice has only such paths, its members lie beyond
                // `stop` and offsetMembers does not read them.
                for (uint32_t b : cur)
                    chain.members[k - s].push_back(slice.pillarIndex[b]);
                std::vector<uint32_t> next;
                // Where a surface forks, all branches stay in one chain. Where two join, the
                // shared path may occur twice in `cur`, and the visited flag lets only the first
                // occurrence pass on its links.
                for (uint32_t b : cur) {
                    if (slice.visited[b])
                        continue;
                    slice.visited[b] = 1;
                    chain.stop = uint32_t(k);
                    if (b < slice.links.size())
                        next.insert(next.end(), slice.links[b].begin(), slice.links[b].end());
                }
                cur = std::move(next);
            }
            intervals.push_back(std::move(chain));
        }
    }
}

// Bisection works because paths that have vanished stay gone when shrunk further. With n = 10 and
// paths that survive 6 steps, mid runs 5, 7, 6 and the result is 6. Empty paths give 0.
uint32_t helperReduceBigSurface_OffsetDepth(const Paths& paths, uint32_t n, double step)
{
    if (n == 0)
        return 0;
    if (!shrink(paths, n * step).empty())
        return n;
    uint32_t lo = 0, hi = n; // shrink(lo) keeps something (or lo = 0), shrink(hi) nothing
    while (hi - lo > 1) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (shrink(paths, mid * step).empty())
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

void helperReduceBigSurface_PolygonOffsetter2(
    const SupportRecordList& pillar, const SupportRecordList& tops,
    const SupportRecordList& bottoms, const std::vector<BigSurfaceInterval>& intervals,
    double minReducedArea, double offsetStep, double bottomOffsetStep, double areaRatio,
    SupportRecordList& out)
{
    const size_t n = pillar.size();
    newRecords(n, out);
    std::vector<Paths> T(n), B(n);
    for (size_t k = 0; k < n && k < tops.size(); ++k) {
        if (!hasRegion(tops[k]))
            continue;
        const Paths& contact = regionOf(*tops[k]);
        // At most k steps, so the index k - 1 - t below never drops under slice 0. A contact at
        // slice 5 with depth 3 and step 100 adds to slices 4, 3 and 2, shrunk by 100, 200 and 300.
        const int64_t depth = helperReduceBigSurface_OffsetDepth(contact, uint32_t(k), offsetStep);
#pragma omp parallel for schedule(static)
        // Each t writes a different slice, so the threads share no entry. The loop over k stays
        // serial because several contacts can add to the same slice.
        for (int64_t t = 0; t < depth; ++t) {
            const Paths step = shrink(contact, double(t + 1) * offsetStep);
            Paths& into = T[k - 1 - size_t(t)];
            into.insert(into.end(), step.begin(), step.end());
        }
    }
    for (size_t k = 0; k < n && k < bottoms.size(); ++k) {
        if (!hasRegion(bottoms[k]))
            continue;
        const Paths& footprint = regionOf(*bottoms[k]);
        // The mirror image going upwards: at most n - 1 - k steps, so the last index is n - 1.
        // With n = 10 and k = 2 that is 7 steps, up to slice 9.
        const int64_t depth =
            helperReduceBigSurface_OffsetDepth(footprint, uint32_t(n - 1 - k), bottomOffsetStep);
#pragma omp parallel for schedule(static)
        for (int64_t t = 0; t < depth; ++t) {
            const Paths step = shrink(footprint, double(t + 1) * bottomOffsetStep);
            Paths& into = B[k + 1 + size_t(t)];
            into.insert(into.end(), step.begin(), step.end());
        }
    }
    const int64_t count = int64_t(n);
#pragma omp parallel for schedule(static)
    for (int64_t k = 0; k < count; ++k) {
        T[size_t(k)] = sp::unite(T[size_t(k)]);
        B[size_t(k)] = sp::unite(B[size_t(k)]);
    }
    // Tapers enter the output only together with a shrunk chain member. A slice without one keeps
    // just its own paths.
    offsetMembers("helperReduceBigSurface_PolygonOffsetter2", pillar, intervals, minReducedArea,
                  offsetStep, areaRatio, out, [&](size_t s, const Paths& r, const Path&) {
                      if (T[s].empty() && B[s].empty())
                          return r;
                      Paths all = r;
                      all.insert(all.end(), T[s].begin(), T[s].end());
                      all.insert(all.end(), B[s].begin(), B[s].end());
                      return sp::unite(all);
                  });
}

void helperReduceBigSurface_PolygonOffsetter(const SupportRecordList& pillar,
                                             const SupportRecordList& tops,
                                             const std::vector<BigSurfaceInterval>& intervals,
                                             double minReducedArea, double offsetStep,
                                             double areaRatio, uint32_t lookAhead,
                                             SupportRecordList& out)
{
    const size_t n = pillar.size();
    newRecords(n, out);
    offsetMembers("helperReduceBigSurface_PolygonOffsetter", pillar, intervals, minReducedArea,
                  offsetStep, areaRatio, out, [&](size_t s, const Paths& r, const Path& member) {
                      Paths contacts;
                      // Looks only at slices above s. With s = 3 and lookAhead 10 these are slices
                      // 4 to 13, cut off at the end of the lists.
                      for (size_t k = s + 1; k <= s + lookAhead && k < n && k < tops.size(); ++k)
                          if (hasRegion(tops[k]))
                              contacts.insert(contacts.end(), regionOf(*tops[k]).begin(),
                                              regionOf(*tops[k]).end());
                      if (contacts.empty())
                          return r;
                      // Clips against the unshrunk member, so area that the shrink removed comes
                      // back where a contact lies above it, but never beyond the old outline.
                      const Paths under = sp::intersection({member}, sp::unite(contacts));
                      return sp::unite(r, under);
                  });
}

void reduceBigSurface(ReduceBigSurfaceSettings& s)
{
    const size_t n = s.pillarBedSupports.size();
    if (s.generateBedSupports) {
        PerfTimer timer("Support.ReduceBigSurface.BedSupports");
        std::vector<BigSurfaceSlice> work(n);
        const int64_t count = int64_t(n);
#pragma omp parallel for schedule(static)
        for (int64_t i = 0; i < count; ++i)
            helperReduceBigSurface_FindBigSurface(s.pillarBedSupports, s.bed.bigSurfaceArea,
                                                  size_t(i), work[size_t(i)].pillarIndex);
#pragma omp parallel for schedule(static)
        // A separate loop, because linking slice i needs the finished pillarIndex of slice i + 1.
        for (int64_t i = 0; i < count; ++i)
            helperReduceBigSurface_LinkSlices(s.pillarBedSupports, size_t(i), work);
        std::vector<BigSurfaceInterval> intervals;
        helperReduceBigSurface_CreateIntervals(work, intervals);
        SupportRecordList reduced;
        helperReduceBigSurface_PolygonOffsetter2(
            s.pillarBedSupports, s.topBedSupports, s.bottomBedSupports, intervals,
            s.bed.minReducedArea, s.bed.offsetStep, s.bed.bottomOffsetStep, s.bed.areaRatio,
            reduced);
        // The old records can go only now, since the offsetter read them. Ownership of the new
        // ones passes to the settings, and `reduced` merely drops its pointers.
        for (size_t i = 0; i < n; ++i) {
            delete s.pillarBedSupports[i];
            s.pillarBedSupports[i] = reduced[i];
        }
        timer.stop();
        timer.print();
    }
    if (s.generateObjectSupports) {
        PerfTimer timer("Support.ReduceBigSurface.ObjectSupports");
        timer.stop();
        timer.print();
    }
}

void debugReduceBigSurface_FindBigSurface(const SupportRecordList& pillar, size_t index,
                                          const std::vector<uint32_t>& pillarIndex)
{
    // An index out of range or a null record prints a size of 0.
    SLOG_DEBUG(Supports) << "debugReduceBigSurface_FindBigSurface"
                         << " index = " << index << " pillarIndex.size() = " << pillarIndex.size()
                         << " pillar[index]->support.size()  = "
                         << (index < pillar.size() && pillar[index] ? pillar[index]->support.size()
                                                                    : 0);
}

void debugReduceBigSurface_CreateIntervals(const std::vector<BigSurfaceInterval>& intervals)
{
    // Checked once up front so that the loop over all intervals is skipped when debug output is
    // off.
    if (!logging::enabled(LogLevel::Debug, LogCategory::Supports))
        return;
    SLOG_DEBUG(Supports) << "debugReduceBigSurface_CreateIntervals" << " BEGIN ";
    for (size_t k = 0; k < intervals.size(); ++k) {
        SLOG_DEBUG(Supports) << " Interval = " << k;
        SLOG_DEBUG(Supports) << " start = " << intervals[k].start;
        SLOG_DEBUG(Supports) << " stop = " << intervals[k].stop;
        SLOG_DEBUG(Supports) << " pillarIndex = " << intervals[k].pillarIndex;
    }
    SLOG_DEBUG(Supports) << "debugReduceBigSurface_CreateIntervals" << " END ";
}
