/*
 * Builds infill records with known values and decides whether two records hold the same stored
 * data. infillOfKind starts from infillBase and then sets just the fields that belong to the
 * requested kind, with sub-bases for grids and triangles. sameStoredInfill walks the same kinds
 * and compares the same fields, so a new kind needs a case in both switches. Otherwise the default
 * branch would accept two records whose pattern values differ.
 */
#pragma once

// Infill configurations of every kind for the store tests.
#include "store/DAOInfillModel.h"

namespace storetest {

// Takes offset before overlap. Both are doubles, so swapped arguments compile without a word.
inline DAOInfillBaseConfData infillBase(const char* name, qlonglong kind, double offset, double overlap,
                                        double rotation, double width)
{
    DAOInfillBaseConfData b;
    b.Name = name;
    b.Description = QString(name) + " text";
    b.offset = offset;
    b.overlap = overlap;
    b.rotation = rotation;
    b.extrusionWidth = width;
    b.kind = kind;
    return b;
}

// A configuration of the kind with values that differ field by field.
inline DAOInfillModel infillOfKind(qlonglong kind)
{
    DAOInfillModel m;
    m.base = infillBase("Own", kind, 0.5, 15, 45, 0.42);
    switch (kind) {
    case 1: m.lineDistance = 2.0; break;
    case 2:
        // The line sets of a grid or triangle are bases of kind 1, each with its own offset,
        // overlap and rotation, so that swapped sets are noticed.
        m.gridHorizontal = infillBase("H", 1, 0.1, 10, 0, 0.4);
        m.gridHorizontalDistance = 3.0;
        m.gridVertical = infillBase("V", 1, 0.2, 11, 90, 0.5);
        m.gridVerticalDistance = 4.0;
        break;
    case 3:
        m.triangleHorizontal = infillBase("TH", 1, 0.1, 10, 0, 0.4);
        m.triangleHorizontalDistance = 5.0;
        m.triangleVertical = infillBase("TV", 1, 0.2, 11, 60, 0.45);
        m.triangleVerticalDistance = 6.0;
        m.triangleClosing = infillBase("TC", 1, 0.3, 12, 120, 0.5);
        m.triangleClosingDistance = 7.0;
        break;
    case 4: m.concentricDistance = 1.25; break;
    case 5: m.hexRadius = 1.2345; break;
    case 6: m.zigZagDistance = 2.5; break;
    case 7: m.strongHexRadius = 2.0; break;
    case 8: m.roundZigZagDistance = 3.5; break;
    // Kinds without a case, such as 0 and 9 in the tests, get a base and no pattern value.
    default: break;
    }
    return m;
}

inline bool sameBase(const DAOInfillBaseConfData& a, const DAOInfillBaseConfData& b)
{
    return a.Name == b.Name && a.Description == b.Description && a.offset == b.offset &&
           a.overlap == b.overlap && a.rotation == b.rotation && a.extrusionWidth == b.extrusionWidth &&
           a.kind == b.kind;
}

// The fields that a configuration of its kind stores.
inline bool sameStoredInfill(const DAOInfillModel& a, const DAOInfillModel& b)
{
    if (!sameBase(a.base, b.base))
        return false;
    // Looking at a's kind is enough, because sameBase has already found both kinds equal.
    switch (a.base.kind) {
    case 1: return a.lineDistance == b.lineDistance;
    case 2:
        return sameBase(a.gridHorizontal, b.gridHorizontal) && a.gridHorizontalDistance == b.gridHorizontalDistance &&
               sameBase(a.gridVertical, b.gridVertical) && a.gridVerticalDistance == b.gridVerticalDistance;
    case 3:
        return sameBase(a.triangleHorizontal, b.triangleHorizontal) &&
               a.triangleHorizontalDistance == b.triangleHorizontalDistance &&
               sameBase(a.triangleVertical, b.triangleVertical) &&
               a.triangleVerticalDistance == b.triangleVerticalDistance &&
               sameBase(a.triangleClosing, b.triangleClosing) &&
               a.triangleClosingDistance == b.triangleClosingDistance;
    case 4: return a.concentricDistance == b.concentricDistance;
    case 5: return a.hexRadius == b.hexRadius;
    case 6: return a.zigZagDistance == b.zigZagDistance;
    case 7: return a.strongHexRadius == b.strongHexRadius;
    case 8: return a.roundZigZagDistance == b.roundZigZagDistance;
    default: return true;
    }
}

} // namespace storetest
