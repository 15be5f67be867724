/*
 * Walks along the point order of a tour to work out which stretch of path, of a given length,
 * belongs to each flagged retraction, and which steps ahead of a travel are to be cut. One pair of
 * entry points fills a list with one slot per retraction flag, using loop walks for closed loops
 * and back-and-forth walks for open paths. The retraction side can reach into the previous tour
 * for flag 0, and the cut pass continues into it when the current tour is too short. The walks
 * share one pattern: add step lengths until the target is met, then place the end point inside the
 * step that crossed it.
 */
#include "slicing/travel/TravelWipes.h"

#include <cmath>

#include "geometry/Log.h"
#include "slicing/travel/TravelConf.h"

using ClipperLib::IntPoint;

namespace {

// Entry k of the order, resolved to its point. There is no range check, so k must be below
// order.size() and the stored index must not be negative.
const IntPoint& pointAt(const TravelTSP& tour, size_t k)
{
    return tour.points[size_t(tour.order[k])];
}

double stepLength(const IntPoint& a, const IntPoint& b)
{
    // The squares are summed in 64-bit integers before the conversion, so each coordinate
    // difference has to stay below 2^31 for the sum to fit.
    const int64_t dx = b.X - a.X;
    const int64_t dy = b.Y - a.Y;
    return std::sqrt(double(dx * dx + dy * dy));
}

// The point `s` along the segment from `from` toward `to` of length `length`,
// each coordinate truncated.
IntPoint alongSegment(const IntPoint& from, const IntPoint& to, double length, double s)
{
    // Coinciding points would otherwise divide by zero below.
    if (length <= 0.0)
        return from;
    const double ux = double(to.X - from.X) / length;
    const double uy = double(to.Y - from.Y) / length;
    return IntPoint(static_cast<ClipperLib::cInt>(double(from.X) + ux * s),
                    static_cast<ClipperLib::cInt>(double(from.Y) + uy * s));
}

// Where the step that made `acc` reach `target` ends the wipe.
IntPoint wipeEnd(const IntPoint& entry, const IntPoint& exit, double length, double acc,
                 double target)
{
    // The overshoot is measured back from the exit of the step. With a step of length 1000 that
    // raises acc from 500 to 1500 and a target of 1200, the overshoot is 300 and the end lies 700
    // from the entry.
    const double over = acc - target;
    const double s = std::trunc(length - std::trunc(over));
    return alongSegment(entry, exit, length, s);
}

// Tells whether step k stops a walk along an open path. A set bit in stepKinds is walked over; k
// must be within stepKinds.
bool travelEndsWalk(const TravelTSP& tour, size_t k)
{
    if (tour.stepKinds[k])
        return false;
    // Without retraction flags a clear step bit is enough to stop. With them, only a flagged step
    // stops the walk, so an unflagged travel is crossed and its length counts like any other.
    return !tour.retractions || (k < tour.retractions->size() && (*tour.retractions)[k]);
}

// Forward over the steps first..last of `tour` (order indices), again from `first` while
// the distance is not reached; a pass that adds no length ends the walk.
void walkLoopForward(const TravelTSP& tour, size_t first, size_t last, double target,
                     WipeRecord& record)
{
    // Written as last + 1 so that a last of 0 - 1 wraps round to 0 and also counts as an empty
    // range.
    if (first >= last + 1)
        return;
    double acc = 0.0;
    while (true) {
        double added = 0.0;
        for (size_t k = first; k <= last; ++k) {
            const IntPoint& a = pointAt(tour, k);
            const IntPoint& b = pointAt(tour, k + 1);
            const double length = stepLength(a, b);
            // Only the start of the step is stored, since the next step stores its end. On a
            // square with sides of 10 and a target of 50, the first pass stores four corners, and
            // the second stores the first corner again and ends on the second.
            record.points.push_back(a);
            acc += length;
            added += length;
            if (acc >= target) {
                record.points.push_back(wipeEnd(a, b, length, acc, target));
                return;
            }
        }
        // If all points coincide, acc never grows and the loop would not end.
        if (added <= 0.0)
            return;
    }
}

// Backward from entry `from` over steps from-1 down to 0 with the integer accumulation.
// Returns the accumulated length; `stoppedAt` is the step where the walk stopped, -1 when
// it ran past step 0.
int64_t walkOpenBackward(const TravelTSP& tour, size_t from, double target, WipeRecord& record,
                         int64_t& stoppedAt)
{
    int64_t acc = 0;
    stoppedAt = -1;
    for (int64_t k = int64_t(from) - 1; k >= 0; --k) {
        // Tested before the length is added, so the stopping step adds neither length nor a point;
        // only its index is reported.
        if (travelEndsWalk(tour, size_t(k))) {
            stoppedAt = k;
            break;
        }
        const IntPoint& a = pointAt(tour, size_t(k) + 1);
        const IntPoint& b = pointAt(tour, size_t(k));
        const double length = stepLength(a, b);
        // The fraction is dropped after every step: two steps of 10.7 give 10, then 20, not 21.
        acc = static_cast<int64_t>(double(acc) + length);
        if (double(acc) >= target) {
            record.points.push_back(wipeEnd(a, b, length, double(acc), target));
            stoppedAt = k;
            break;
        }
        // Only the far end is stored; the caller has already stored the point the walk starts
        // from.
        record.points.push_back(b);
    }
    return acc;
}

// Sets how often a short back-and-forth path is repeated to approach the target, rounding down but
// never below 1. A target of 1000 over a path of 300 gives 3; a path of 600, or one of zero
// length, gives 1.
void setRepetition(WipeRecord& record, double target, double acc)
{
    record.repetition = 1;
    record.backAndForth = true;
    if (acc > 0.0) {
        const auto r = static_cast<int32_t>(target / acc);
        if (r > 1)
            record.repetition = uint32_t(r);
    }
}

// The entry before `from` (down to 0) whose point equals `p`, -1 when none.
int64_t findBackward(const TravelTSP& tour, int64_t from, const IntPoint& p)
{
    for (int64_t j = from; j >= 0; --j)
        if (pointAt(tour, size_t(j)) == p)
            return j;
    return -1;
}

} // namespace

// Entry i closes a loop, so the nearest earlier entry with the same point is taken as its start,
// and the steps from there up to entry i are walked forward. Needs i of at least 1, because i - 1
// is the last step; flag 0 is handled by the previous-tour helper.
void computeWipeRetractionsInset(uint32_t i, int64_t distance, const TravelTSP& tour,
                                 const WipeList* previousRecords, WipeRecord& record)
{
    const IntPoint& pi = pointAt(tour, i);
    int64_t j = findBackward(tour, int64_t(i) - 1, pi);
    if (j < 0) {
        SLOG_WARNING(Travel) << "computeWipeRetractionsInset"
                             << " Error : Start of the loop not found";
        j = 0;
    }
    // A non-empty record in the same slot moves the starting entry to where that record ended. If
    // that point is not in the order, the loop start found above is kept.
    if (previousRecords && i < previousRecords->size() && (*previousRecords)[i] &&
        !(*previousRecords)[i]->points.empty()) {
        const int64_t found =
            findBackward(tour, int64_t(i) - 1, (*previousRecords)[i]->points.back());
        if (found >= 0)
            j = found;
        else
            SLOG_WARNING(Travel) << "computeWipeRetractionsInset"
                                 << " Error : Start of the loop not found";
    }
    record.backAndForth = false;
    record.repetition = 1;
    walkLoopForward(tour, size_t(j), i - 1, double(distance), record);
}

void computeWipeRetractionsInfill(uint32_t i, int64_t distance, const TravelTSP& tour,
                                  WipeRecord& record)
{
    // Half the distance, because the path is covered back and forth: 2000 asks for 1000 one way.
    const double target = double(distance) * 0.5;
    record.points.push_back(pointAt(tour, i));
    int64_t stoppedAt = -1;
    const int64_t acc = walkOpenBackward(tour, i, target, record, stoppedAt);
    if (acc == 0)
        SLOG_WARNING(Travel) << "computeWipeRetractionsInfill" << " : Problem newDist = 0 ";
    setRepetition(record, target, double(acc));
    // stopPoint stays as constructed when the walk ran past the first entry, since no step stopped
    // it.
    if (stoppedAt >= 0)
        record.stopPoint = pointAt(tour, size_t(stoppedAt));
}

// Flag 0 has no earlier steps in its own tour, so the walk runs over the end of the previous tour,
// as a loop or as an open path depending on that tour's closedLoops.
void computeWipeRetractionsPreviousHelper(int64_t distance, const TravelTSP& tour,
                                          const TravelTSP* previous,
                                          const WipeList* previousRecords, WipeRecord& record)
{
    // With nothing printed before, the record holds just the first point of this tour, and
    // repetition 0 marks that there is no path to repeat. The tour itself must not be empty.
    if (!previous || previous->order.empty()) {
        record.points.push_back(pointAt(tour, 0));
        record.stopPoint = pointAt(tour, 0);
        record.repetition = 0;
        record.backAndForth = true;
        return;
    }
    const double target = double(distance) * 0.5;
    const size_t n = previous->order.size();
    const IntPoint& last = pointAt(*previous, n - 1);
    if (previous->closedLoops) {
        int64_t j = findBackward(*previous, int64_t(n) - 2, last);
        if (j < 0) {
            SLOG_WARNING(Travel) << "computeWipeRetractionsPreviousHelper"
                                 << " Error : Start of the loop not found";
            j = 0;
        }
        if (previousRecords && !previousRecords->empty() && (*previousRecords)[0] &&
            !(*previousRecords)[0]->points.empty()) {
            const int64_t found =
                findBackward(*previous, int64_t(n) - 2, (*previousRecords)[0]->points.back());
            if (found >= 0)
                j = found;
            else
                SLOG_WARNING(Travel) << "computeWipeRetractionsPreviousHelper"
                                     << " Error : Start of the loop not found";
        }
        record.backAndForth = false;
        record.repetition = 1;
        // A single entry has no step, and n - 2 would wrap; the record then stays without points.
        if (n >= 2)
            walkLoopForward(*previous, size_t(j), n - 2, target, record);
        return;
    }
    record.points.push_back(last);
    int64_t acc = 0;
    int64_t stoppedAt = -1;
    if (n == 1) {
        SLOG_WARNING(Travel) << "computeWipeRetractionsPreviousHelper" << " : Problem newDist = 0 ";
    } else {
        acc = walkOpenBackward(*previous, n - 1, target, record, stoppedAt);
        if (acc == 0)
            SLOG_WARNING(Travel) << "computeWipeRetractionsPreviousHelper"
                                 << " : Problem newDist = 0 ";
    }
    setRepetition(record, target, double(acc));
    if (stoppedAt >= 0)
        record.stopPoint = pointAt(*previous, size_t(stoppedAt));
}

// Builds the path for the loop that begins at entry i + 1 by walking it in reverse from its
// closing entry. The points therefore run from the loop start outwards, and the last one becomes
// travelEnd. The record stays without points if no later entry repeats the start point.
void computeWipeDeRetractionsInset(uint32_t i, int64_t distance, const TravelTSP& tour,
                                   WipeRecord& record)
{
    record.backAndForth = false;
    record.repetition = 1;
    const size_t n = tour.order.size();
    // Also keeps the read of entry i + 1 below in range.
    if (size_t(i) + 2 >= n)
        return;
    const IntPoint& start = pointAt(tour, i + 1);
    size_t m = 0;
    for (size_t k = i + 2; k < n; ++k)
        if (pointAt(tour, k) == start) {
            m = k;
            break;
        }
    if (m == 0)
        return;
    const double target = double(distance);
    double acc = 0.0;
    while (true) {
        double added = 0.0;
        // k cannot wrap below zero because the lower bound is at least 2. For i = 4, a square loop
        // at entries 5 to 9 with sides of 10 and a target of 15, the walk goes 9 to 8, then half
        // way from 8 to 7, giving startIndex 6, endIndex 9 and wipeIndex 8.
        for (size_t k = m; k >= size_t(i) + 2; --k) {
            const IntPoint& entry = pointAt(tour, k);
            const IntPoint& exit = pointAt(tour, k - 1);
            const double length = stepLength(entry, exit);
            record.points.push_back(entry);
            acc += length;
            added += length;
            if (acc >= target) {
                const IntPoint q = wipeEnd(entry, exit, length, acc, target);
                record.points.push_back(q);
                if (m == size_t(i) + 2)
                    SLOG_WARNING(Travel) << "computeWipeDeRetractionsInset"
                                         << " : Error startIndex == endIndex ";
                record.travelEnd = q;
                record.startIndex = i + 2;
                record.endIndex = uint32_t(m);
                record.wipeIndex = uint32_t(k);
                return;
            }
        }
        // The loop is one step between equal points, so another pass could not add length.
        if (m == size_t(i) + 2) {
            SLOG_WARNING(Travel) << "computeWipeDeRetractionsInset"
                                 << " : Error startIndex == endIndex ";
            return;
        }
        if (added <= 0.0)
            return;
    }
}

// Walks forward from entry i + 1 over the open path that follows, for half the distance. Unlike
// the backward walk, it accumulates in floating point without truncation.
void computeWipeDeRetractionsInfill(uint32_t i, int64_t distance, const TravelTSP& tour,
                                    WipeRecord& record)
{
    const size_t nb = tour.stepKinds.size();
    if (size_t(i) + 1 >= nb || size_t(i) + 2 >= nb) {
        record.repetition = 0;
        return;
    }
    // Here i + 2 is the last step index, which the walk below leaves out, so there would be
    // nothing to measure.
    if (size_t(i) + 2 >= nb - 1) {
        SLOG_WARNING(Travel) << "computeWipeDeRetractionsInfill" << " : Problem newDist = 0 ";
        record.repetition = 0;
        return;
    }
    const double target = double(distance) * 0.5;
    double acc = 0.0;
    size_t k = size_t(i) + 2;
    for (; k < nb - 1; ++k) {
        if (travelEndsWalk(tour, k))
            break;
        const IntPoint& a = pointAt(tour, k - 1);
        const IntPoint& b = pointAt(tour, k);
        const double length = stepLength(a, b);
        acc += length;
        record.points.push_back(a);
        if (acc >= target) {
            record.points.push_back(wipeEnd(a, b, length, acc, target));
            break;
        }
    }
    // Reached when the first step already stops the walk or the walked points coincide; repetition
    // is 0 here, where the retraction counterpart keeps 1.
    if (acc == 0.0) {
        SLOG_WARNING(Travel) << "computeWipeDeRetractionsInfill" << " : Problem newDist = 0 ";
        record.repetition = 0;
        return;
    }
    setRepetition(record, target, acc);
    record.stopPoint = pointAt(tour, k);
}

// Fills one slot per retraction flag and leaves the slots of unflagged steps empty, so readers
// must test a slot before using it. previousRecords must not point to the list that field owns on
// entry, because that list is destroyed before the records are read.
void computeWipeRetractions(int64_t distance, std::unique_ptr<WipeList>& field, TravelTSP& tour,
                            const TravelTSP* previous, const WipeList* previousRecords)
{
    const size_t flags = tour.retractions ? tour.retractions->size() : 0;
    field = std::make_unique<WipeList>(flags);
    for (size_t i = 0; i < flags; ++i) {
        if (!(*tour.retractions)[i])
            continue;
        auto record = std::make_unique<WipeRecord>();
        // Flag 0 comes first whatever the kind of tour, because the other two walks need an entry
        // before i. A flag beyond the end of the order gets a record as constructed.
        if (i == 0)
            computeWipeRetractionsPreviousHelper(distance, tour, previous, previousRecords,
                                                 *record);
        else if (i < tour.order.size() && tour.closedLoops)
            computeWipeRetractionsInset(uint32_t(i), distance, tour, previousRecords, *record);
        else if (i < tour.order.size())
            computeWipeRetractionsInfill(uint32_t(i), distance, tour, *record);
        (*field)[i] = std::move(record);
    }
}

// Same slot layout as for the retractions, but these walks look ahead of the flag, so flag 0 needs
// no special case and no previous tour is involved.
void computeWipeDeRetractions(int64_t distance, std::unique_ptr<WipeList>& field,
                              TravelTSP& tour)
{
    const size_t flags = tour.retractions ? tour.retractions->size() : 0;
    field = std::make_unique<WipeList>(flags);
    for (size_t i = 0; i < flags; ++i) {
        if (!(*tour.retractions)[i])
            continue;
        auto record = std::make_unique<WipeRecord>();
        if (tour.closedLoops)
            computeWipeDeRetractionsInset(uint32_t(i), distance, tour, *record);
        else
            computeWipeDeRetractionsInfill(uint32_t(i), distance, tour, *record);
        (*field)[i] = std::move(record);
    }
}

namespace {

// Backward from `cp` over the entries `from` down to 0 of `tour`; false when the walk
// ended inside this tour.
bool cutWalk(TravelTSP& tour, int64_t from, IntPoint& cp, int64_t& acc, int64_t distance)
{
    // A previous tour may have no list, as its own pass drops it when nothing is to be cut. An
    // existing list is kept, so marks made earlier survive.
    if (!tour.extrusionCuts)
        tour.extrusionCuts = std::make_unique<CutList>(tour.order.size());
    CutList& cuts = *tour.extrusionCuts;
    if (cuts.size() < tour.order.size())
        cuts.resize(tour.order.size());
    for (int64_t j = from; j >= 0; --j) {
        auto cut = std::make_unique<ExtrusionCut>();
        cut->active = true;
        // The slot is replaced before the retraction test, so the flagged step that ends the walk
        // is marked active too. Where walks overlap, the later one overwrites the earlier mark,
        // including its cut point.
        ExtrusionCut& stored = *(cuts[size_t(j)] = std::move(cut));
        if (tour.retractions && size_t(j) < tour.retractions->size() &&
            (*tour.retractions)[size_t(j)])
            return false;
        const IntPoint& pj = pointAt(tour, size_t(j));
        const double length = stepLength(cp, pj);
        acc = static_cast<int64_t>(double(acc) + length);
        if (acc >= distance) {
            stored.cutHere = true;
            // Distance left to go from cp. With 900 covered, a step of 400 and a distance of 1000,
            // acc becomes 1300 and the cut lies 100 along the step.
            const double s = std::trunc(length - double(acc - distance));
            stored.cutPoint = alongSegment(cp, pj, length, s);
            return false;
        }
        // cp and acc belong to the caller, so a walk that runs out of entries can go on in the
        // previous tour from the same place and length.
        cp = pj;
    }
    return true;
}

} // namespace

// Marks the steps within the configured distance before each travel. Tours have to be handled in
// printing order: the walk may write marks into the previous tour, and running this for that tour
// afterwards would discard them.
void computeCutExtrusionBeforeMove(const TravelConf& conf, TravelTSP& tour, TravelTSP* previous)
{
    // no list at all when nothing is cut: its readers take a missing list as one of empty
    // slots, and a later tour's walk back into this one makes it
    tour.extrusionCuts.reset();
    if (!conf.enableCutExtrusionBeforeMove || tour.order.empty())
        return;
    tour.extrusionCuts = std::make_unique<CutList>(tour.order.size());
    const int64_t distance = conf.cutExtrusionBeforeMoveDistance;
    for (size_t k = 0; k < tour.order.size(); ++k) {
        // An entry beyond the end of stepKinds is treated as a travel.
        if (k < tour.stepKinds.size() && tour.stepKinds[k])
            continue;
        IntPoint cp = pointAt(tour, k);
        int64_t acc = 0;
        // For k = 0 the walk has no entries and returns true at once, so the whole distance is
        // taken from the previous tour.
        if (!cutWalk(tour, int64_t(k) - 1, cp, acc, distance))
            continue;
        if (previous && !previous->order.empty())
            cutWalk(*previous, int64_t(previous->order.size()) - 1, cp, acc, distance);
    }
}
