#pragma once

#include "geometry/PolygonOps.h"

// Polygon operations of the support steps.
namespace supportpolygons {
using namespace polygonops;
} // namespace supportpolygons
