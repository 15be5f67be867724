#include "slicing/travel/ClosedPathWithOffset.h"

#include <cmath>
#include <iostream>

using ClipperLib::IntPoint;
using ClipperLib::Path;

namespace {

int64_t truncatedLength(const IntPoint& a, const IntPoint& b)
{
    const int64_t dx = b.X - a.X, dy = b.Y - a.Y;
    return int64_t(std::sqrt(double(dx * dx + dy * dy)));
}

} // namespace

ClosedPathWithOffset::ClosedPathWithOffset(double zRise, const Path& path)
    : _path(path), _zRise(zRise)
{
}

void ClosedPathWithOffset::computeZRamp(uint32_t start, double distance, const IntPoint* position,
                                        double helicoidalOffset)
{
    _zRamp.clear();
    _perimeterOffsetPosition.clear();
    _startPosition = position;
    _helicoidalOffset = helicoidalOffset;
    _startIndex = _endIndex = start;
    _turns = 1;
    const size_t n = _path.size();
    int64_t length = 0;
    for (size_t k = 0; k < n; ++k)
        length += truncatedLength(_path[k], _path[(k + 1) % n]);
    if (distance < 0.0 || n == 0 || length == 0 || start >= n) {
        _turns = 0;
        return;
    }
    if (distance > double(length))
        _turns = uint32_t(std::ceil(distance / double(length)));
    const double half = distance * 0.5;
    double acc = 0.0;
    bool first = true;
    uint32_t previous = start;
    for (uint32_t turn = 0; turn < _turns; ++turn)
        for (size_t step = 0; step < n; ++step) {
            const uint32_t v = uint32_t((start + step) % n);
            const double d = first ? 0.0 : double(truncatedLength(_path[previous], _path[v]));
            first = false;
            previous = v;
            acc = d > distance ? distance : acc + d;
            _endIndex = v;
            if (acc >= distance) {
                _zRamp.push_back(_zRise);
                return;
            }
            // the wrapped vertices 0 .. start - 1 follow the same rule as the others
            _zRamp.push_back(acc < half ? 0.0 : (acc - half) / half * _zRise);
        }
}

Path ClosedPathWithOffset::walkVertices() const
{
    Path vertices;
    const size_t n = _path.size();
    for (size_t m = 0; m < _zRamp.size() && n > 0; ++m)
        vertices.push_back(_path[(_startIndex + m) % n]);
    return vertices;
}

void ClosedPathWithOffset::computeOffsets(bool half)
{
    _perimeterOffsetPosition.clear();
    if (_turns == 0 || !_startPosition || _zRamp.empty())
        return;
    const Path r = walkVertices();
    int64_t total = 0;
    for (size_t i = 1; i < r.size(); ++i)
        total += truncatedLength(r[i - 1], r[i]);
    const char* name = half ? "computeWipeOffsetHalf" : "computeWipeOffset";
    if (!half) {
        std::cout << name << " tlength = " << total << std::endl;
        for (size_t i = 0; i < r.size(); ++i)
            std::cout << "ret[" << i << "] = " << r[i].X << " " << r[i].Y << std::endl;
    }
    if (r.size() >= 2) {
        const int64_t halfLength = total / 2;
        double c = half ? double(halfLength) : double(total);
        const double scale = half ? double(halfLength) : double(total);
        for (size_t i = 0; i + 1 < r.size(); ++i) {
            const double dx = double(r[i + 1].X - r[i].X), dy = double(r[i + 1].Y - r[i].Y);
            const double d = std::sqrt(dx * dx + dy * dy);
            double f = scale > 0.0 ? c / scale : 0.0;
            if (half && f <= 0.0)
                f = 0.0;
            std::cout << "currentLength = " << c << "tlength = " << (half ? halfLength : total)
                      << " ret[" << i << "] offset = " << (-800.0 * f) << std::endl;
            c -= d;
            IntPoint moved = r[i];
            if (d > 0.0) {
                moved.X += int64_t(800.0 * f * dy / d);
                moved.Y -= int64_t(800.0 * f * dx / d);
            }
            _perimeterOffsetPosition.push_back(moved);
        }
    }
    _perimeterOffsetPosition.push_back(r.back());
    _perimeterOffsetPosition.front() = *_startPosition;
    for (size_t i = 0; i < _perimeterOffsetPosition.size(); ++i)
        std::cout << "_perimeterOffsetPosition[" << i << "] = " << _perimeterOffsetPosition[i].X
                  << " " << _perimeterOffsetPosition[i].Y << std::endl;
}

void ClosedPathWithOffset::computeWipeOffset() { computeOffsets(false); }

void ClosedPathWithOffset::computeWipeOffsetHalf() { computeOffsets(true); }

IntPoint ClosedPathWithOffset::endPoint(const IntPoint& fallback) const
{
    return _turns != 0 && _endIndex < _path.size() ? _path[_endIndex] : fallback;
}
