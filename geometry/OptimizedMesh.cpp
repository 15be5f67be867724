#include "geometry/OptimizedMesh.h"

#include <absl/container/flat_hash_map.h>

#include "geometry/StlBinary.h"
#include "geometry/HugePages.h"
#include "geometry/ParallelFrom.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <unordered_map>
#include <utility>

#include "geometry/MeshModel.h"

namespace {

// Beyond this a coordinate has no int64 value; such triangles are skipped by the merge.
constexpr double kGridLimit = 9.2e18;

bool onGrid(double v) { return std::isfinite(v) && std::fabs(v) < kGridLimit; }

bool isIdentity(const double m[16]) {
    for (int i = 0; i < 16; ++i)
        if (m[i] != ((i % 5 == 0) ? 1.0 : 0.0)) return false;
    return true;
}

// Low 32 bits of a grid coordinate as a signed 32-bit value.
int32_t low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// (v + h) / tol in wrapping 32-bit arithmetic, truncating toward zero.
int32_t cellOf(int64_t v, int32_t h, int32_t tol) {
    const int32_t shifted = static_cast<int32_t>(static_cast<uint32_t>(low32(v)) +
                                                 static_cast<uint32_t>(h));
    return shifted / tol;
}

int32_t cellKey(int32_t cx, int32_t cy, int32_t cz) {
    return static_cast<int32_t>(static_cast<uint32_t>(cx) ^ (static_cast<uint32_t>(cy) << 10) ^
                                (static_cast<uint32_t>(cz) << 20));
}

bool contains(const OptimizedNodeFaces& list, const OptimizedFace* f) {
    for (const OptimizedFace* g : list)
        if (g == f) return true;
    return false;
}

// The first face other than `self` on both node lists, or null (an open edge).
OptimizedFace* faceAcross(const OptimizedMesh& mesh, const OptimizedFace* self,
                          const OptimizedNode* p, const OptimizedNode* q) {
    const OptimizedNodeFaces across = mesh.facesOf(*q);
    for (OptimizedFace* g : mesh.facesOf(*p))
        if (g != self && contains(across, g)) return g;
    return nullptr;
}

}  // namespace

OptimizedMesh::~OptimizedMesh() = default;  // the blocks free every face and node

MeshModel* OptimizedMesh::transformedCopy(const MeshModel* source, const double m[16],
                                          bool& done) {
    done = false;
    if (isIdentity(m)) std::cout << "Identity matrix passed" << '\n';
    const MeshModel empty;
    MeshModel* copy = (source ? source : &empty)->transformedCopy(m);
    // A part mesh carries no import box.
    delete copy->originalBox;
    copy->originalBox = nullptr;
    box = copy->box;
    done = true;
    return copy;
}

void OptimizedMesh::mergeVertices(const MeshModel* placed) {
    const size_t count = placed ? placed->triangles.size() : 0;
    mergeTriangles(count, [placed](size_t t, MeshTriangle&) -> const MeshTriangle& {
        return placed->triangles[t];
    });
}

void OptimizedMesh::mergePlaced(const MeshModel* source, const double m[16], bool& done) {
    done = false;
    if (isIdentity(m)) std::cout << "Identity matrix passed" << '\n';
    const MeshModel empty;
    const MeshModel& from = source ? *source : empty;
    box = from.placedBox(m);
    done = true;
    mergeTriangles(from.triangles.size(),
                   [&from, m](size_t t, MeshTriangle& placed) -> const MeshTriangle& {
                       MeshModel::placeTriangle(m, from.triangles[t], placed);
                       return placed;
                   });
}

template <class TriangleAt>
void OptimizedMesh::mergeTriangles(size_t triangleCount, const TriangleAt& triangleAt) {
    if (mergeTolerance <= 0) {
        // The grid cell size divides every coordinate: zero or less cannot be used.
        std::cout << "mergeVertices" << " mergeTolerance " << mergeTolerance
                  << " is not positive, 1 micrometre used instead." << '\n';
        mergeTolerance = 1;
    }
    const int32_t tol = mergeTolerance;
    const int32_t h = tol / 2;
    const int64_t tol2 = int64_t(tol) * int64_t(tol);
    reserveHuge(faces, faces.size() + triangleCount);
    // Room for every triangle: the block never grows, so face addresses stay valid.
    _faceBlocks.emplace_back();
    std::vector<OptimizedFace>& block = _faceBlocks.back();
    reserveHuge(block, triangleCount);
    uint64_t skipped = 0;
    {
        // Cell key -> first and last node of its list; the lists run through `nextNode`
        // (node numbers in creation order), so no list needs an allocation of its own.
        // Both go before the node face table is made.
        constexpr uint32_t kEnd = 0xFFFFFFFFu;
        absl::flat_hash_map<int32_t, std::pair<uint32_t, uint32_t>> cells;
        cells.reserve(triangleCount / 2 + 16);  // about one node per two faces
        std::vector<uint32_t> nextNode(_nodes.size(), kEnd);
        reserveHuge(nextNode, _nodes.size() + triangleCount);

        auto nodeFor = [&](double x, double y, double z) {
            const int64_t xi = static_cast<int64_t>(x);
            const int64_t yi = static_cast<int64_t>(y);
            const int64_t zi = static_cast<int64_t>(z);
            const int32_t key =
                cellKey(cellOf(xi, h, tol), cellOf(yi, h, tol), cellOf(zi, h, tol));
            auto slot = cells.try_emplace(key, kEnd, kEnd).first;
            for (uint32_t i = slot->second.first; i != kEnd; i = nextNode[i]) {
                OptimizedNode* node = &_nodes[i];
                const int32_t dx =
                    static_cast<int32_t>(uint32_t(low32(node->x)) - uint32_t(low32(xi)));
                const int32_t dy =
                    static_cast<int32_t>(uint32_t(low32(node->y)) - uint32_t(low32(yi)));
                const int32_t dz =
                    static_cast<int32_t>(uint32_t(low32(node->z)) - uint32_t(low32(zi)));
                if (dx < -tol || dx > tol || dy < -tol || dy > tol || dz < -tol || dz > tol)
                    continue;
                if (int64_t(dx) * dx + int64_t(dy) * dy + int64_t(dz) * dz <= tol2) return node;
            }
            const uint32_t index = static_cast<uint32_t>(_nodes.size());
            _nodes.emplace_back();
            nextNode.push_back(kEnd);
            OptimizedNode* node = &_nodes.back();
            node->x = xi;
            node->y = yi;
            node->z = zi;
            if (slot->second.first == kEnd) {
                slot->second.first = index;
            } else {
                nextNode[slot->second.second] = index;
            }
            slot->second.second = index;
            return node;
        };

        MeshTriangle scratch;
        for (size_t t = 0; t < triangleCount; ++t) {
            const MeshTriangle& s = triangleAt(t, scratch);
            const double v[9] = {s.x0, s.y0, s.z0, s.x1, s.y1, s.z1, s.x2, s.y2, s.z2};
            bool usable = true;
            for (double c : v) usable = usable && onGrid(c);
            if (!usable) {
                ++skipped;
                continue;
            }
            OptimizedNode* a = nodeFor(s.x0, s.y0, s.z0);
            OptimizedNode* b = nodeFor(s.x1, s.y1, s.z1);
            OptimizedNode* c = nodeFor(s.x2, s.y2, s.z2);
            if (a == b || b == c || a == c) continue;
            OptimizedFace* face = &block.emplace_back();
            face->a = a;
            face->b = b;
            face->c = c;
            face->triangleIndex = static_cast<uint32_t>(t);
            faces.push_back(face);
        }
    }
    if (skipped > 0) {
        std::cout << "mergeVertices" << " " << skipped
                  << " triangles with coordinates off the integer grid skipped." << '\n';
    }

    linkFaces();

    if (debugOutput != 0) {
        std::cout << "Before " << '\n';
        std::cout << " Faces = " << triangleCount << '\n';
        std::cout << " Nodes = " << 3 * triangleCount << '\n';
        std::cout << "After " << '\n';
        std::cout << " Faces = " << faces.size() << '\n';
    }
}

void OptimizedMesh::linkFaces() {
    // Each node's list holds its faces in the order of `faces`, a, b and c of one face in
    // turn: counted first, then filled into one table.
    for (OptimizedNode& node : _nodes) node.faceCount = 0;
    for (const OptimizedFace* f : faces) {
        ++f->a->faceCount;
        ++f->b->faceCount;
        ++f->c->faceCount;
    }
    uint32_t next = 0;
    for (OptimizedNode& node : _nodes) {
        node.firstFace = next;
        next += node.faceCount;
        node.faceCount = 0;
    }
    reserveHuge(_nodeFaces, next);
    _nodeFaces.assign(next, nullptr);
    for (OptimizedFace* f : faces)
        for (OptimizedNode* node : {f->a, f->b, f->c})
            _nodeFaces[node->firstFace + node->faceCount++] = f;

    const int64_t n = static_cast<int64_t>(faces.size());
#pragma omp parallel for schedule(static) if (n >= kParallelFrom)
    for (int64_t i = 0; i < n; ++i) {
        OptimizedFace* f = faces[i];
        f->neighbourAB = faceAcross(*this, f, f->a, f->b);
        f->neighbourBC = faceAcross(*this, f, f->b, f->c);
        f->neighbourCA = faceAcross(*this, f, f->c, f->a);
    }
}

int OptimizedMesh::writeDebugSTL(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::cout << "writeDebugSTL" << " Cannot open file : " << path << '\n';
        return -1;
    }
    unsigned char head[84] = {};
    std::memcpy(head, "STL_export", 10);
    putU32LE(head + 80, static_cast<uint32_t>(faces.size()));
    bool ok = std::fwrite(head, 1, sizeof head, f) == sizeof head;
    unsigned char rec[50];
    for (size_t i = 0; ok && i < faces.size(); ++i) {
        std::memset(rec, 0, sizeof rec);
        const OptimizedNode* corners[3] = {faces[i]->a, faces[i]->b, faces[i]->c};
        for (int k = 0; k < 3; ++k) {
            const int64_t xyz[3] = {corners[k]->x, corners[k]->y, corners[k]->z};
            for (int a = 0; a < 3; ++a)
                putFloatLE(rec + 12 + 12 * k + 4 * a, float(double(low32(xyz[a])) / 1000.0));
        }
        ok = std::fwrite(rec, 1, sizeof rec, f) == sizeof rec;
    }
    const int closed = std::fclose(f);
    if (!ok) {
        std::cout << "writeDebugSTL" << " Write Error for file :" << path << '\n';
        return -1;
    }
    return closed;
}
