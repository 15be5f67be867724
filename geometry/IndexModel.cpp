#include "geometry/IndexModel.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "geometry/MeshModel.h"
#include "geometry/HugePages.h"
#include "geometry/ParallelFrom.h"
#include "slicing/PerfTimer.h"

namespace {

// Truncation toward zero that stays defined for values no int64 can hold: NaN gives 0,
// the rest saturates. Finite mesh coordinates never come near the limits.
int64_t truncToInt64(double v) {
    if (!(v == v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Components agree when their truncated products with `factor` differ by at most 4.
bool normalsNearlyEqual(const IndexModel::Normal& a, const IndexModel::Normal& b, double factor) {
    for (int c = 0; c < 3; ++c) {
        const int64_t ta = truncToInt64(double(a[c]) * factor);
        const int64_t tb = truncToInt64(double(b[c]) * factor);
        const int64_t d = ta > tb ? ta - tb : tb - ta;
        if (d > 4) return false;
    }
    return true;
}

IndexModel::Normal unitCross(float ax, float ay, float az, float bx, float by, float bz) {
    IndexModel::Normal n = {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (len > 0.0f) {
        const float inv = 1.0f / len;
        n[0] *= inv;
        n[1] *= inv;
        n[2] *= inv;
    } else {
        n = {0.0f, 0.0f, 0.0f};
    }
    return n;
}

}  // namespace

size_t IndexedPositionHash::operator()(const IndexedPosition& p) const {
    const int64_t h = truncToInt64(p.x * 73856093.0) ^ truncToInt64(p.y * 19349663.0) ^
                      truncToInt64(p.z * 83492791.0);
    return static_cast<size_t>(h);
}

bool IndexedPositionEqual::operator()(const IndexedPosition& a, const IndexedPosition& b) const {
    return std::fabs(a.x - b.x) < 1e-8 && std::fabs(a.y - b.y) < 1e-8 &&
           std::fabs(a.z - b.z) < 1e-8;
}

IndexModel::IndexModel(MeshModel* source) : mesh(source) { compute(); }

IndexModel::~IndexModel() = default;

void IndexModel::compute() {
    vertices.clear();
    vertexLookup.clear();
    // printed together once every step is done
    std::vector<PerfTimer> timers;
    timers.reserve(5);
    timers.emplace_back("IndexModel : indexing");
    reserveHuge(faces, mesh ? mesh->triangles.size() : 0);
    faces.assign(mesh ? mesh->triangles.size() : 0, IndexedFace());
    indexCorners();
    timers.back().stop();
    timers.emplace_back("IndexModel : faces normal");
    computeFaceNormals();
    timers.back().stop();
    timers.emplace_back("IndexModel : vertices normal");
    computeVertexNormals();
    timers.back().stop();
    timers.emplace_back("IndexModel : isolate parts");
    isolateParts();
    timers.back().stop();
    timers.emplace_back("IndexModel : compute volume and area");
    updateVolumeAndArea();
    timers.back().stop();
    for (const PerfTimer& t : timers) t.print();
    checkForHoles();
}

void IndexModel::indexCorners() {
    if (!mesh) return;
    const std::vector<MeshTriangle>& tris = mesh->triangles;
    // A closed surface has about half as many vertices as faces; a little more covers the
    // borders of open meshes without doubling the arrays.
    const size_t expected = tris.size() / 2 + tris.size() / 32 + 3;
    vertexLookup.reserve(expected);
    reserveHuge(vertices, expected);
    // First the vertex of every corner and each vertex's corner count, then every face
    // list at its final size, filled in face order (one allocation per vertex).
    std::vector<uint32_t> cornerCounts;
    cornerCounts.reserve(expected);
    for (size_t t = 0; t < tris.size(); ++t) {
        const MeshTriangle& tri = tris[t];
        const IndexedPosition corners[3] = {
            {tri.x0, tri.y0, tri.z0}, {tri.x1, tri.y1, tri.z1}, {tri.x2, tri.y2, tri.z2}};
        uint64_t ids[3];
        for (int k = 0; k < 3; ++k) {
            auto inserted = vertexLookup.try_emplace(corners[k], vertices.size());
            ids[k] = inserted.first->second;
            if (inserted.second) {
                IndexedVertex v;
                v.x = corners[k].x;
                v.y = corners[k].y;
                v.z = corners[k].z;
                vertices.push_back(std::move(v));
                cornerCounts.push_back(0);
            }
            ++cornerCounts[ids[k]];
        }
        faces[t].vertex0 = ids[0];
        faces[t].vertex1 = ids[1];
        faces[t].vertex2 = ids[2];
        faces[t].part = 0;
    }
    for (size_t v = 0; v < vertices.size(); ++v) vertices[v].faces.reserve(cornerCounts[v]);
    for (size_t t = 0; t < faces.size(); ++t) {
        const IndexedFace& f = faces[t];
        vertices[f.vertex0].faces.push_back(t);
        vertices[f.vertex1].faces.push_back(t);
        vertices[f.vertex2].faces.push_back(t);
    }
}

void IndexModel::computeFaceNormals() {
    reserveHuge(faceNormals, faces.size());
    faceNormals.assign(faces.size(), Normal{0.0f, 0.0f, 0.0f});
    if (!mesh) return;
    const std::vector<MeshTriangle>& tris = mesh->triangles;
    const int64_t n = static_cast<int64_t>(static_cast<uint32_t>(tris.size()));
#pragma omp parallel for schedule(static) if (n >= kParallelFrom)
    for (int64_t t = 0; t < n; ++t) {
        const MeshTriangle& s = tris[t];
        const float x0 = float(s.x0), y0 = float(s.y0), z0 = float(s.z0);
        faceNormals[t] = unitCross(float(s.x1) - x0, float(s.y1) - y0, float(s.z1) - z0,
                                   float(s.x2) - x0, float(s.y2) - y0, float(s.z2) - z0);
    }
}

void IndexModel::computeVertexNormals() {
    reserveHuge(vertexNormals, vertices.size());
    vertexNormals.assign(vertices.size(), Normal{0.0f, 0.0f, 0.0f});
    const int64_t n = static_cast<int64_t>(static_cast<uint32_t>(vertices.size()));
#pragma omp parallel if (n >= kParallelFrom)
    {
        std::vector<Normal> distinct;  // per thread
        std::vector<char> flagged;
#pragma omp for schedule(static)
        for (int64_t v = 0; v < n; ++v) {
            const std::vector<uint64_t>& list = vertices[v].faces;
            distinct.clear();
            flagged.assign(list.size(), 0);
            for (size_t i = 0; i < list.size(); ++i) {
                if (flagged[i]) continue;
                flagged[i] = 1;
                const Normal& first = faceNormals[list[i]];
                distinct.push_back(first);
                for (size_t j = i + 1; j < list.size(); ++j) {
                    if (!flagged[j] && normalsNearlyEqual(first, faceNormals[list[j]], 100.0))
                        flagged[j] = 1;
                }
            }
            Normal sum = {0.0f, 0.0f, 0.0f};
            for (const Normal& d : distinct) {
                sum[0] += d[0];
                sum[1] += d[1];
                sum[2] += d[2];
            }
            const float len = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
            if (len > 0.0f) {
                sum[0] /= len;
                sum[1] /= len;
                sum[2] /= len;
            }
            vertexNormals[v] = sum;
        }
    }
}

void IndexModel::isolateParts() {
    // Faces that share a vertex are in one part: the vertices of each face are joined in
    // a union-find forest, then parts are numbered from 1 in the order of their first face.
    std::vector<uint32_t> root(vertices.size());
    for (size_t v = 0; v < root.size(); ++v) root[v] = static_cast<uint32_t>(v);
    auto find = [&root](uint32_t v) {
        while (root[v] != v) {
            root[v] = root[root[v]];  // path halving
            v = root[v];
        }
        return v;
    };
    auto join = [&](uint64_t a, uint64_t b) {
        const uint32_t ra = find(static_cast<uint32_t>(a));
        const uint32_t rb = find(static_cast<uint32_t>(b));
        if (ra != rb) root[std::max(ra, rb)] = std::min(ra, rb);
    };
    for (const IndexedFace& f : faces) {
        join(f.vertex0, f.vertex1);
        join(f.vertex0, f.vertex2);
    }
    std::vector<uint32_t> label(vertices.size(), 0);  // by root
    uint32_t count = 0;
    for (IndexedFace& f : faces) {
        uint32_t& l = label[find(static_cast<uint32_t>(f.vertex0))];
        if (l == 0) l = ++count;
        f.part = l;
    }
    partCount = count;
}

void IndexModel::updateVolumeAndArea() {
    computeVolumeAndArea(1.0, 1.0, 1.0, volume, area);
}

void IndexModel::computeVolumeAndArea(const double& sx, const double& sy, const double& sz,
                                      double& scaledVolume, double& scaledArea) const {
    double signedVolume = 0.0, sumArea = 0.0;
    for (const IndexedFace& f : faces) {
        const IndexedVertex& a = vertices[f.vertex0];
        const IndexedVertex& b = vertices[f.vertex1];
        const IndexedVertex& c = vertices[f.vertex2];
        const double p0[3] = {a.x * sx, a.y * sy, a.z * sz};
        const double p1[3] = {b.x * sx, b.y * sy, b.z * sz};
        const double p2[3] = {c.x * sx, c.y * sy, c.z * sz};
        // p0 . (p1 x p2) / 6: the signed tetrahedron from the origin.
        const double cx = p1[1] * p2[2] - p1[2] * p2[1];
        const double cy = p1[2] * p2[0] - p1[0] * p2[2];
        const double cz = p1[0] * p2[1] - p1[1] * p2[0];
        signedVolume += (p0[0] * cx + p0[1] * cy + p0[2] * cz) / 6.0;
        const double u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const double w[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        const double nx = u[1] * w[2] - u[2] * w[1];
        const double ny = u[2] * w[0] - u[0] * w[2];
        const double nz = u[0] * w[1] - u[1] * w[0];
        sumArea += std::sqrt(nx * nx + ny * ny + nz * nz) / 2.0;
    }
    scaledVolume = std::fabs(signedVolume);
    scaledArea = sumArea;
}

uint32_t IndexModel::countVertexNeighbours(uint64_t vertex) const {
    if (vertex >= vertices.size()) return 0;
    // Fans are small: a fixed buffer serves almost every vertex without an allocation.
    uint64_t local[64];
    std::vector<uint64_t> spill;
    size_t count = 0;
    auto seen = [&](uint64_t v) {
        for (size_t i = 0; i < count; ++i)
            if ((i < 64 ? local[i] : spill[i - 64]) == v) return true;
        return false;
    };
    for (uint64_t f : vertices[vertex].faces) {
        const IndexedFace& face = faces[f];
        for (uint64_t v : {face.vertex0, face.vertex1, face.vertex2}) {
            if (v == vertex || seen(v)) continue;
            if (count < 64) {
                local[count] = v;
            } else {
                spill.push_back(v);
            }
            ++count;
        }
    }
    return static_cast<uint32_t>(count);
}

void IndexModel::checkForHoles() {
    hasHoles = false;
    for (uint64_t i = 0; i < vertices.size(); ++i) {
        if (static_cast<uint32_t>(vertices[i].faces.size()) != countVertexNeighbours(i)) {
            hasHoles = true;
            std::cout << "checkForHoles" << " Hole found at verticeIndex = " << i << '\n';
        }
    }
}

std::vector<char> IndexModel::chosenParts(const std::vector<uint32_t>& parts) const {
    std::vector<char> chosen(size_t(partCount) + 1, 0);
    for (uint32_t p : parts)
        if (p < partCount) chosen[size_t(p) + 1] = 1;
    return chosen;
}

std::vector<std::unique_ptr<MeshModel>> IndexModel::extractParts() const {
    std::vector<size_t> sizes(size_t(partCount) + 1, 0);
    for (const IndexedFace& f : faces) ++sizes[f.part];
    std::vector<std::unique_ptr<MeshModel>> out(partCount);
    for (uint32_t p = 0; p < partCount; ++p) {
        out[p] = std::make_unique<MeshModel>();
        reserveHuge(out[p]->triangles, sizes[size_t(p) + 1]);
    }
    for (const IndexedFace& f : faces) {
        if (f.part == 0 || f.part > partCount) continue;
        MeshModel& m = *out[f.part - 1];
        const IndexedVertex& a = vertices[f.vertex0];
        const IndexedVertex& b = vertices[f.vertex1];
        const IndexedVertex& c = vertices[f.vertex2];
        m.triangles.push_back({a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z});
        m.box.extendTriangle(a.x, b.x, c.x, a.y, b.y, c.y, a.z, b.z, c.z);
    }
    return out;
}

MeshModel* IndexModel::extractPart(const std::vector<uint32_t>& parts) const {
    auto* out = new MeshModel;
    const std::vector<char> chosen = chosenParts(parts);
    for (const IndexedFace& f : faces) {
        if (!parts.empty() && (f.part >= chosen.size() || !chosen[f.part])) continue;
        const IndexedVertex& a = vertices[f.vertex0];
        const IndexedVertex& b = vertices[f.vertex1];
        const IndexedVertex& c = vertices[f.vertex2];
        out->triangles.push_back({a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z});
        out->box.extendTriangle(a.x, b.x, c.x, a.y, b.y, c.y, a.z, b.z, c.z);
    }
    return out;
}
