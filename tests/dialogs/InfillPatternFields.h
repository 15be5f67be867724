/*
 * Flattens a pattern into one row of doubles: four base numbers first, then whatever the object's
 * dynamic type adds, in a fixed order so that equal positions mean the same field.
 */
#pragma once

// The numbers of a pattern object, for comparing patterns built on two roads.
#include <vector>

#include "slicing/infill/ConcentricInfill.h"
#include "slicing/infill/GridLineInfill.h"
#include "slicing/infill/HexInfill.h"
#include "slicing/infill/ParallelLineInfill.h"
#include "slicing/infill/TriangleLineInfill.h"
#include "slicing/infill/ZigZagInfill.h"

namespace infilltest {

// Every field a pattern object carries: the base fields, then the line sets or the distance.
inline std::vector<double> patternFields(const InfillBase2D* p)
{
    // `p` is read before any cast, so it must not be null. The explicit casts are needed because
    // braces refuse a narrowing integer-to-double conversion.
    std::vector<double> out{double(p->getOverlap()), double(p->getOffset()), double(p->getExtrusionWidth()),
                            p->getRotation()};
    const auto line = [&out](const ParallelLineInfill& l) {
        for (double v : {double(l.getOverlap()), double(l.getOffset()), double(l.getExtrusionWidth()),
                         l.getRotation(), double(l.getDistance())})
            out.push_back(v);
    };
    // Each line set adds five numbers, so a grid gives 4 + 2 * 5 = 14 and a triangle 4 + 3 * 5 =
    // 19.
    if (auto* g = dynamic_cast<const GridLineInfill*>(p)) {
        line(g->horizontalLines());
        line(g->verticalLines());
    } else if (auto* t = dynamic_cast<const TriangleLineInfill*>(p)) {
        line(t->horizontalLines());
        line(t->verticalLines());
        line(t->closingLines());
    } else if (auto* h = dynamic_cast<const HexInfill*>(p)) {
        out.push_back(h->getRadius());
    } else if (auto* z = dynamic_cast<const ZigZagInfill*>(p)) {
        out.push_back(z->getDistance());
    } else if (auto* c = dynamic_cast<const ConcentricInfill*>(p)) {
        out.push_back(c->getDistance());
    } else if (auto* l = dynamic_cast<const ParallelLineInfill*>(p)) {
        // The other kinds give five numbers with no mark of the kind; an object that matches no
        // cast keeps just the four base numbers.
        out.push_back(l->getDistance());
    }
    return out;
}

}  // namespace infilltest
