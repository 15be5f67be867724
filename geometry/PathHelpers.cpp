#include "geometry/PathHelpers.h"

#include <cmath>

namespace {

int64_t edgeLength(const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& q) {
    const int64_t dx = q.X - p.X;
    const int64_t dy = q.Y - p.Y;
    return static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

}  // namespace

int64_t closedPathLength(const ClipperLib::Path& path) {
    if (path.empty()) return 0;
    int64_t length = edgeLength(path.back(), path.front());
    for (size_t i = 1; i < path.size(); ++i) length += edgeLength(path[i - 1], path[i]);
    return length;
}

int64_t openPathLength(const ClipperLib::Path& path) {
    int64_t length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += edgeLength(path[i - 1], path[i]);
    return length;
}

int32_t pathStartIndex(const ClipperLib::Path& path) {
    if (path.empty()) return -1;
    int32_t best = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i].X < path[best].X && path[i].Y >= path[best].Y) best = int32_t(i);
    }
    return best;
}

void unitDirectionAndNormal(DirectionAndNormal& result, const ClipperLib::IntPoint& vector) {
    const double x = double(vector.X);
    const double y = double(vector.Y);
    const double len = std::sqrt(x * x + y * y);
    if (len == 0.0) {
        result = DirectionAndNormal{};
        return;
    }
    result.dx = x / len;
    result.dy = y / len;
    result.nx = -y / len;
    result.ny = x / len;
}
