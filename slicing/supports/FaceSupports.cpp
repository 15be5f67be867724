#include "slicing/supports/FaceSupports.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "geometry/MeshModel.h"
#include "slicing/PerfTimer.h"

namespace {

void sub(const double a[3], const double b[3], double out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] - b[k];
}

void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

} // namespace

void FaceSupports::init(int64_t xInc, int64_t yInc, double angle, int64_t bedMinimum,
                        int64_t modelMinimum, int64_t mergeMaximum, int64_t minArea)
{
    gridXInc = xInc;
    gridYInc = yInc;
    supportAngle = angle;
    bedMinimumZHeight = bedMinimum;
    modelMinimumZHeight = modelMinimum;
    mergeMaximumZHeight = mergeMaximum;
    minSupportSurfaceArea = minArea;
    clear();
    model = nullptr;
}

void FaceSupports::clear()
{
    grid.clear();
    facesNeedingSupport.clear();
    normalValues.clear();
    reverseFaces.clear();
}

bool FaceSupports::rayTriangleIntersection(const double O[3], const double D[3],
                                           const double A[3], const double B[3],
                                           const double C[3], double& t, double& u,
                                           double& v) const
{
    double e1[3], e2[3], p[3], s[3], q[3];
    sub(B, A, e1);
    sub(C, A, e2);
    cross(D, e2, p);
    const double det = dot(e1, p);
    if (det < 1e-8)
        return false;
    const double inv = 1.0 / det;
    sub(O, A, s);
    u = dot(s, p) * inv;
    if (u < 0.0 || u > 1.0)
        return false;
    cross(s, e1, q);
    v = dot(D, q) * inv;
    if (v < 0.0 || u + v > 1.0)
        return false;
    t = dot(e2, q) * inv;
    return true;
}

void FaceSupports::computeBasicModel()
{
    PerfTimer timer("computeBasicModel");
    const size_t n = model ? model->triangles.size() : 0;
    const double angle = supportAngle * M_PI / 180.0;
    facesNeedingSupport.resize(n, false);
    reverseFaces.resize(n, false);
    normalValues.resize(n, 0.0);
    // one 32-face word per iteration: no two threads touch one word of the bit vectors
    const int64_t words = int64_t((n + 31) / 32);
#pragma omp parallel for schedule(static)
    for (int64_t w = 0; w < words; ++w) {
        const size_t end = std::min(n, size_t(w + 1) * 32);
        for (size_t i = size_t(w) * 32; i < end; ++i) {
            const MeshTriangle& f = model->triangles[i];
            const double a[3] = {f.x0, f.y0, f.z0}, b[3] = {f.x1, f.y1, f.z1},
                         c[3] = {f.x2, f.y2, f.z2};
            double ab[3], ac[3], N[3];
            sub(b, a, ab);
            sub(c, a, ac);
            cross(ab, ac, N);
            double t = 0, u = 0, v = 0;
            const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
            const double origin[3] = {a[0], a[1], 0.0};
            bool needs = false;
            if (rayTriangleIntersection(origin, up, a, b, c, t, u, v)) {
                const double length = std::sqrt(dot(N, N));
                const double theta = std::acos(dot(up, N) / std::max(1e-8, length));
                normalValues[i] = theta;
                needs = theta > angle + M_PI / 2.0;
            }
            facesNeedingSupport[i] = needs;
            bool reverse = false;
            for (const double* vertex : {a, b, c}) {
                const double from[3] = {vertex[0], vertex[1], 1.1 * vertex[2]};
                if (rayTriangleIntersection(from, down, a, b, c, t, u, v) && N[2] >= 1.0) {
                    reverse = true;
                    break;
                }
            }
            reverseFaces[i] = reverse;
        }
    }
    timer.stop();
    timer.print();
}

void FaceSupports::buildGridCells()
{
    if (facesNeedingSupport.empty() || !model)
        return;
    if (gridXInc <= 0 || gridYInc <= 0) {
        std::cout << "buildGridCells" << " Error : grid increments must be positive " << std::endl;
        grid.clear();
        return;
    }
    const int64_t xOrigin = int64_t(model->box.xMin), xLast = int64_t(model->box.xMax);
    const int64_t yOrigin = int64_t(model->box.yMin), yLast = int64_t(model->box.yMax);
    grid.clear();
    for (int64_t y = yOrigin; y <= yLast; y += gridYInc) {
        grid.emplace_back();
        for (int64_t x = xOrigin; x <= xLast; x += gridXInc) {
            SupportGridCell cell;
            cell.xMin = x;
            cell.yMin = y;
            cell.xMax = x + gridXInc;
            cell.yMax = y + gridYInc;
            grid.back().push_back(cell);
        }
    }
    for (size_t i = 0; i < model->triangles.size(); ++i) {
        const MeshTriangle& f = model->triangles[i];
        const double minX = std::min({f.x0, f.x1, f.x2}), maxX = std::max({f.x0, f.x1, f.x2});
        const double minY = std::min({f.y0, f.y1, f.y2}), maxY = std::max({f.y0, f.y1, f.y2});
        const int64_t r0 = int64_t((minY - double(yOrigin)) / double(gridYInc));
        const int64_t r1 = int64_t((maxY - double(yOrigin)) / double(gridYInc));
        const int64_t c0 = int64_t((minX - double(xOrigin)) / double(gridXInc));
        const int64_t c1 = int64_t((maxX - double(xOrigin)) / double(gridXInc));
        for (int64_t r = std::max<int64_t>(r0, 0); r <= r1 && r < int64_t(grid.size()); ++r)
            for (int64_t c = std::max<int64_t>(c0, 0); c <= c1 && c < int64_t(grid[r].size()); ++c)
                grid[size_t(r)][size_t(c)].faces.push_back(uint32_t(i));
    }
}
