#pragma once

// Every value of an infill record as text, for comparing records reached on two roads.
#include <vector>

#include <QString>

#include "store/DAOInfillModel.h"

namespace infilltest {

// The set flag, the six bases (names and kinds included), then every distance; numbers with
// all their digits.
inline std::vector<QString> recordValues(const DAOInfillModel& m)
{
    const auto number = [](double v) { return QString::number(v, 'g', 17); };
    std::vector<QString> out{QString::number(m.isSet)};
    for (const DAOInfillBaseConfData* b : {&m.base, &m.gridHorizontal, &m.gridVertical, &m.triangleHorizontal,
                                           &m.triangleVertical, &m.triangleClosing})
        out.insert(out.end(), {b->Name, b->Description, number(b->offset), number(b->overlap), number(b->rotation),
                               number(b->extrusionWidth), QString::number(b->kind)});
    for (double v : {m.gridHorizontalDistance, m.gridVerticalDistance, m.triangleHorizontalDistance,
                     m.triangleVerticalDistance, m.triangleClosingDistance, m.lineDistance, m.zigZagDistance,
                     m.concentricDistance, m.roundZigZagDistance, m.hexRadius, m.strongHexRadius})
        out.push_back(number(v));
    return out;
}

} // namespace infilltest
