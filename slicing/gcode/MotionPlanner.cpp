/*
 * Times a queue of moves the way firmware with look-ahead does. plan() turns a move into a block
 * with limited speed, acceleration and entry speed; calculate() then fits the entry speeds of
 * neighbouring blocks to each other, rebuilds the speed profiles and sums their times. Each plan()
 * starts from the position and axis speeds the previous one left, so moves must come in print
 * order. After calculateAhead() the queue is gone and calculate() hands out stored totals until
 * reset().
 */
#include "slicing/gcode/MotionPlanner.h"

#include <algorithm>
#include <cmath>

#include "slicing/SlicerConfiguration.h"

void MotionPlanner::reset()
{
    extraTime = 0.0;
    ConcurrentTable<PlannerBlock>().swap(blocks);
    // Stored totals take precedence over the queue in calculate(), so leaving them here would hide
    // the moves planned next.
    _aheadTotals.clear();
    _aheadNext = 0;
}

void MotionPlanner::calculateAhead(int calls)
{
    // Collected in a local list, because calculate() returns stored totals as soon as the member
    // holds some. One is taken per call because calculate() starts from the entry speeds its last
    // run left, so repeated totals can differ.
    std::vector<double> totals;
    for (int k = 0; k < calls; ++k)
        totals.push_back(calculate());
    ConcurrentTable<PlannerBlock>().swap(blocks);
    _aheadTotals = std::move(totals);
    _aheadNext = 0;
}

void MotionPlanner::setDefaults()
{
    reset();
    // A fresh planner carries the initial values of the class, so the defaults stand in one place.
    // A new setting needs a line here and one in copySettings().
    const MotionPlanner defaults;
    MinimumPlannerSpeed = defaults.MinimumPlannerSpeed;
    MaxFeedRateX = defaults.MaxFeedRateX;
    MaxFeedRateY = defaults.MaxFeedRateY;
    MaxFeedRateZ = defaults.MaxFeedRateZ;
    MaxFeedRateE = defaults.MaxFeedRateE;
    MinimumFeedRate = defaults.MinimumFeedRate;
    Acceleration = defaults.Acceleration;
    MaxAccelerationX = defaults.MaxAccelerationX;
    MaxAccelerationY = defaults.MaxAccelerationY;
    MaxAccelerationZ = defaults.MaxAccelerationZ;
    MaxAccelerationE = defaults.MaxAccelerationE;
    MaxXYJerk = defaults.MaxXYJerk;
    MaxZJerk = defaults.MaxZJerk;
    MaxEJerk = defaults.MaxEJerk;
}

// Blocks already queued keep the limits they were planned with, so the settings have to be copied
// before the first plan().
void MotionPlanner::copySettings(const SlicerConfiguration& t) {
    MinimumPlannerSpeed = t.MinimumPlannerSpeed;
    MinimumFeedRate = t.MinimumFeedRate;
    Acceleration = t.Acceleration;
    MaxXYJerk = t.MaxXYJerk;
    MaxZJerk = t.MaxZJerk;
    MaxEJerk = t.MaxEJerk;
    MaxFeedRateX = t.MaxFeedRateX;
    MaxFeedRateY = t.MaxFeedRateY;
    MaxFeedRateZ = t.MaxFeedRateZ;
    MaxFeedRateE = t.MaxFeedRateE;
    MaxAccelerationX = t.MaxAccelerationX;
    MaxAccelerationY = t.MaxAccelerationY;
    MaxAccelerationZ = t.MaxAccelerationZ;
    MaxAccelerationE = t.MaxAccelerationE;
}

void MotionPlanner::setPosition(const double position[4])
{
    std::copy(position, position + 4, currentPosition);
}

// Splits a block into a ramp up, a plateau and a ramp down, each ramp being the difference of the
// squared speeds over twice the acceleration. At nominal 100, both factors 0.1, acceleration 1000
// and 20 mm, each ramp takes (10000 - 100) / 2000 = 4.95 mm, so accelerateUntil is 4.95 and
// decelerateAfter 15.05.
void MotionPlanner::calculateTrapezoid(PlannerBlock& b, double entryFactor, double exitFactor)
{
    const double initial = b.nominalFeedRate * entryFactor;
    const double final = b.nominalFeedRate * exitFactor;
    const double a = b.acceleration;
    double dA = 0.0;
    double dD = 0.0;
    const float af = static_cast<float>(a);
    if (af != 0.0f) {
        const float nominalF = static_cast<float>(b.nominalFeedRate);
        const float initialF = static_cast<float>(initial);
        const float finalF = static_cast<float>(final);
        const float accelerateSquares = nominalF * nominalF - initialF * initialF;
        const float decelerateSquares = finalF * finalF - nominalF * nominalF;
        dA = static_cast<float>(static_cast<double>(accelerateSquares) / (2.0 * af));
        dD = static_cast<float>(static_cast<double>(decelerateSquares) / (2.0 * -af));
    }
    double plateau = b.distance - dA - dD;
    // Too short to reach the nominal speed: the ramps meet at a peak instead. The same block with
    // 5 mm gives 10000 / 4000 = 2.5 mm, the middle.
    if (plateau < 0.0) {
        double reach = 0.0;
        if (a != 0.0)
            reach = (2.0 * a * b.distance - initial * initial + final * final) / (4.0 * a);
        // The meeting point falls outside the block when its length can't bridge the two speeds;
        // the clamp then makes the whole block a single ramp.
        dA = std::min(b.distance, std::max(0.0, reach));
        plateau = 0.0;
    }
    b.accelerateUntil = dA;
    b.decelerateAfter = dA + plateau;
    b.initialFeedRate = initial;
    b.finalFeedRate = final;
}

void MotionPlanner::plan(const double P[4], double F)
{
    PlannerBlock b;
    // per axis X, Y, Z, E
    double delta[4];
    double absDelta[4];
    double maxTravel = 0.0;
    for (int n = 0; n < 4; ++n) {
        delta[n] = P[n] - currentPosition[n];
        absDelta[n] = std::fabs(delta[n]);
        maxTravel = std::max(maxTravel, absDelta[n]);
    }
    if (!(maxTravel > 0.0))
        return;
    F = std::max(MinimumFeedRate, F);
    // a feed rate that is still not positive would divide by zero below
    if (!(F > 0.0))
        return;

    const double squares =
        absDelta[1] * absDelta[1] + absDelta[0] * absDelta[0] + absDelta[2] * absDelta[2];
    b.distance = std::sqrt(static_cast<float>(squares));
    // A move of E alone has no length in space, so its filament length stands in and the divisions
    // below stay valid.
    if (b.distance == 0.0)
        b.distance = absDelta[3];

    const double maxFeedRate[4] = {MaxFeedRateX, MaxFeedRateY, MaxFeedRateZ, MaxFeedRateE};
    const double maxAcceleration[4] = {MaxAccelerationX, MaxAccelerationY, MaxAccelerationZ,
                                       MaxAccelerationE};
    b.nominalFeedRate = F;
    double v[4];
    double factor = 1.0;
    for (int n = 0; n < 4; ++n) {
        v[n] = delta[n] * F / b.distance;
        if (std::fabs(v[n]) > maxFeedRate[n])
            factor = std::min(factor, maxFeedRate[n] / std::fabs(v[n]));
    }
    // One factor for all axes keeps the direction of the move. A pure Z move at 100 against a
    // limit of 50 gets factor 0.5 and runs at 50.
    if (factor < 1.0) {
        for (double& speed : v)
            speed *= factor;
        b.nominalFeedRate *= factor;
    }
    // an axis limited to no speed at all leaves nothing to time
    if (!(b.nominalFeedRate > 0.0))
        return;

    // An axis whose share would exceed its limit sets the acceleration of the whole block to that
    // limit. With the defaults, a move with half its length in Z asks 500 of Z and gets 100.
    double a = Acceleration;
    for (int n = 0; n < 4; ++n)
        if (a * (absDelta[n] / b.distance) > maxAcceleration[n])
            a = maxAcceleration[n];
    b.acceleration = a;

    // The speed at which the block may start from or come to a stop without a ramp: half the jerk,
    // 10 with the default XY setting, less when Z or E moves faster than half its own jerk.
    double j = MaxXYJerk / 2.0;
    if (std::fabs(v[2]) > MaxZJerk / 2.0)
        j = std::min(j, MaxZJerk / 2.0);
    if (std::fabs(v[3]) > MaxEJerk / 2.0)
        j = std::min(j, MaxEJerk / 2.0);
    j = std::min(j, b.nominalFeedRate);
    const double safeSpeed = j;

    // reset() keeps the previous speeds, so they count only when the queue holds the block they
    // belong to. The first block enters at the safe speed.
    if (!blocks.empty() && previousNominalFeedRate > 0.0001) {
        const double jx = v[0] - previousFeedRate[0];
        const double jy = v[1] - previousFeedRate[1];
        // The size of the change in direction and speed at the junction. A right-angle corner at
        // 100 gives 141.4; with a jerk of 20 the factor is 0.141 and the corner is taken at 14.1.
        // Straight on, the factor stays 1.
        const double xyJerk = std::sqrt(jx * jx + jy * jy);
        double k = 1.0;
        if (xyJerk > MaxXYJerk)
            k = MaxXYJerk / xyJerk;
        const double zJerk = std::fabs(v[2] - previousFeedRate[2]);
        if (zJerk > MaxZJerk)
            k = std::min(k, MaxZJerk / zJerk);
        const double eJerk = std::fabs(v[3] - previousFeedRate[3]);
        if (eJerk > MaxEJerk)
            k = std::min(k, MaxEJerk / eJerk);
        j = std::min(previousNominalFeedRate, b.nominalFeedRate * k);
    }

    b.maxEntrySpeed = j;
    const double vAllowable =
        std::sqrt(MinimumPlannerSpeed * MinimumPlannerSpeed + 2.0 * a * b.distance);
    b.entrySpeed = std::min(j, vAllowable);
    // Such a block can go from minimum to nominal speed within its own length, so the passes need
    // not look at its neighbour. At 1000 and 5 mm about 100 is reachable: true for a nominal 80,
    // false for 120.
    b.nominalLength = vAllowable >= b.nominalFeedRate;
    b.recalculate = true;

    std::copy(v, v + 4, previousFeedRate);
    previousNominalFeedRate = b.nominalFeedRate;
    std::copy(P, P + 4, currentPosition);

    // The exit speed is provisional: calculate() replaces it with the next block's entry speed, or
    // with the minimum speed for the last block.
    calculateTrapezoid(b, b.entrySpeed / b.nominalFeedRate, safeSpeed / b.nominalFeedRate);
    blocks.push_back(b);
}

double MotionPlanner::calculate()
{
    if (!_aheadTotals.empty()) {
        const double total = _aheadTotals[_aheadNext];
        if (_aheadNext + 1 < _aheadTotals.size())
            ++_aheadNext;
        return total;
    }
    const size_t count = blocks.size();
    // reverse pass: neither the newest nor the oldest block is the current one
    for (size_t k = count >= 2 ? count - 2 : 0; k >= 1 && k + 1 < count; --k) {
        PlannerBlock& current = blocks[k];
        const PlannerBlock& next = blocks[k + 1];
        if (current.entrySpeed != current.maxEntrySpeed) {
            // Runs from the newest block back, so the next entry speed is already settled. The
            // entry may be as fast as braking over the block allows: with 30 next, 1000 and 2 mm
            // that is sqrt(900 + 4000) = 70.
            if (!current.nominalLength && current.maxEntrySpeed > next.entrySpeed)
                current.entrySpeed =
                    std::min(current.maxEntrySpeed,
                             std::sqrt(next.entrySpeed * next.entrySpeed +
                                       2.0 * current.acceleration * current.distance));
            else
                current.entrySpeed = current.maxEntrySpeed;
            current.recalculate = true;
        }
    }
    // forward pass
    for (size_t k = 1; k < count; ++k) {
        const PlannerBlock& previous = blocks[k - 1];
        PlannerBlock& current = blocks[k];
        if (previous.nominalLength)
            continue;
        // Lowers an entry speed that the block before can't accelerate to, so it has to follow the
        // reverse pass, which raises them. From 10 at 1000 over 1 mm only 45.8 is reached, and an
        // entry of 60 drops to that.
        if (previous.entrySpeed < current.entrySpeed) {
            const double v = std::sqrt(previous.entrySpeed * previous.entrySpeed +
                                       2.0 * previous.acceleration * previous.distance);
            if (v < current.entrySpeed) {
                current.entrySpeed = v;
                current.recalculate = true;
            }
        }
    }
    // trapezoids
    for (size_t k = 1; k < count; ++k) {
        PlannerBlock& current = blocks[k - 1];
        const PlannerBlock& next = blocks[k];
        // The exit speed is the next block's entry speed, so a change in either block makes the
        // profile stale. Only the current flag is cleared; the next round still needs the other.
        if (current.recalculate || next.recalculate) {
            calculateTrapezoid(current, current.entrySpeed / current.nominalFeedRate,
                               next.entrySpeed / current.nominalFeedRate);
            current.recalculate = false;
        }
    }
    if (count > 0) {
        PlannerBlock& last = blocks[count - 1];
        calculateTrapezoid(last, last.entrySpeed / last.nominalFeedRate,
                           MinimumPlannerSpeed / last.nominalFeedRate);
        last.recalculate = false;
    }

    double total = extraTime;
    for (const PlannerBlock& b : blocks) {
        const double initial = b.initialFeedRate;
        const double final = b.finalFeedRate;
        const double a = b.acceleration;
        // with no acceleration the ramps have no length and count nothing
        if (a != 0.0)
            total += (std::sqrt(initial * initial + 2.0 * a * b.accelerateUntil) - initial) / a;
        // Ramps take the speed difference over the acceleration. The 20 mm block above from 10 to
        // 100 and back takes 0.09 s per ramp and 10.1 / 100 = 0.101 s between, 0.281 s in all.
        total += (b.decelerateAfter - b.accelerateUntil) / b.nominalFeedRate;
        if (a != 0.0)
            total += (std::sqrt(final * final + 2.0 * a * (b.distance - b.decelerateAfter)) -
                      final) /
                     a;
    }
    return total;
}
