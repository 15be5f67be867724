#include "geometry/OptimizedMesh.h"

#include "geometry/Log.h"

#include <absl/container/flat_hash_map.h>
#include <omp.h>

#include "geometry/StlBinary.h"
#include "geometry/ParallelFrom.h"
#include "geometry/PlacedBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "geometry/IndexModel.h"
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

// End of a node list; no node or slot has this number.
constexpr uint32_t kEnd = 0xFFFFFFFFu;

bool usable(const MeshTriangle& s) {
    return onGrid(s.x0) && onGrid(s.y0) && onGrid(s.z0) && onGrid(s.x1) && onGrid(s.y1) &&
           onGrid(s.z1) && onGrid(s.x2) && onGrid(s.y2) && onGrid(s.z2);
}

int32_t cornerKey(int64_t xi, int64_t yi, int64_t zi, int32_t h, int32_t tol) {
    return cellKey(cellOf(xi, h, tol), cellOf(yi, h, tol), cellOf(zi, h, tol));
}

// Whether a corner at (x, y, z) merges into a node at (nx, ny, nz), both as the low 32 bits
// of the coordinates.
bool near(int32_t nx, int32_t ny, int32_t nz, int32_t x, int32_t y, int32_t z, int32_t tol,
          int64_t tol2) {
    const int32_t dx = static_cast<int32_t>(uint32_t(nx) - uint32_t(x));
    const int32_t dy = static_cast<int32_t>(uint32_t(ny) - uint32_t(y));
    const int32_t dz = static_cast<int32_t>(uint32_t(nz) - uint32_t(z));
    if (dx < -tol || dx > tol || dy < -tol || dy > tol || dz < -tol || dz > tol) return false;
    return int64_t(dx) * dx + int64_t(dy) * dy + int64_t(dz) * dz <= tol2;
}

void cornerOf(const MeshTriangle& t, uint32_t k, double& x, double& y, double& z) {
    if (k == 0) {
        x = t.x0, y = t.y0, z = t.z0;
    } else if (k == 1) {
        x = t.x1, y = t.y1, z = t.z1;
    } else {
        x = t.x2, y = t.y2, z = t.z2;
    }
}

// Corners split by cell key; shard numbers fit a byte next to the two tags.
constexpr uint32_t kShards = 128;
constexpr uint8_t kSkipped = 0xFF;  // corner of a triangle off the grid
constexpr uint8_t kCreator = 0xFE;  // corner that created its node

// Shard of a cell key. Key bits `shift` on, 10 + `shift` on and 20 + `shift` on hold
// 4 bits of cx, of cy and of cz (mixed with higher bits of the others), so one shard
// takes blocks of 2^shift cells a side: a triangle's corners mostly share one, and a
// shard reads the triangles of a few regions, not corners from everywhere.
struct ShardOf {
    int shift = 0;
    uint8_t operator()(int32_t key) const {
        const uint32_t k = uint32_t(key) >> shift;
        const uint32_t block = (k & 15u) | ((k >> 6) & 0xF0u) | ((k >> 12) & 0xF00u);
        return uint8_t(((block + 1) * 0x9E3779B1u) >> 25);
    }
};

// Blocks of 1/64 to 1/32 of the largest extent of `box`, in cells of `tol`; at most
// 2^8 cells, so the three nibbles stay within the 32 key bits.
ShardOf shardsFor(const BoundingBox& box, int32_t tol) {
    const double extent =
        std::max({box.xMax - box.xMin, box.yMax - box.yMin, box.zMax - box.zMin}) / tol;
    ShardOf shards;
    while (shards.shift < 8 && extent >= 64.0 * double(1u << shards.shift)) ++shards.shift;
    return shards;
}

// The passes of a sharded merge cut their element range into this many contiguous ranges;
// range r starts at chunkStart(n, r).
constexpr int kChunks = 256;
size_t chunkStart(size_t n, int r) {
    return n / kChunks * size_t(r) + std::min(n % kChunks, size_t(r));
}

// Whether a parallel region started here gets more than one thread. On one thread the
// merge and the face linking go element by element: their parallel forms cost more there.
bool teamAvailable() {
    return omp_get_max_threads() > 1 && omp_get_active_level() < omp_get_max_active_levels();
}

void sortByAddress(OptimizedFace** first, OptimizedFace** last) {
    if (last - first > 16) {
        std::sort(first, last, std::less<OptimizedFace*>());
        return;
    }
    for (OptimizedFace** i = first + 1; i < last; ++i) {
        OptimizedFace* f = *i;
        OptimizedFace** j = i;
        for (; j > first && std::less<OptimizedFace*>()(f, j[-1]); --j) *j = j[-1];
        *j = f;
    }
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

void prefetchBytes(const void* p, size_t bytes) {
    const char* first = static_cast<const char*>(p);
    __builtin_prefetch(first);
    __builtin_prefetch(first + bytes - 1);
}

// Corner k of `s` placed the way placeTriangle places it: the same arithmetic on a
// triangle of three copies of the corner.
void placeCorner(const double* m, double x, double y, double z, double& px, double& py,
                 double& pz) {
    MeshTriangle placed;
    MeshModel::placeTriangle(m, MeshTriangle{x, y, z, x, y, z, x, y, z}, placed);
    px = placed.x0, py = placed.y0, pz = placed.z0;
}

// Triangle sources of the merge: `at(t, scratch)` is triangle t placed (in `scratch` or
// not) and `corner` one corner of it placed. Reads out of order ask ahead: `prefetch(t)`
// for the triangle, then `prefetchCorner(t, k)` for what the corner reads through it.
struct PlacedTriangles {
    const MeshTriangle* triangles;
    const MeshTriangle& at(size_t t, MeshTriangle&) const { return triangles[t]; }
    void corner(size_t t, uint32_t k, double& x, double& y, double& z) const {
        cornerOf(triangles[t], k, x, y, z);
    }
    void prefetch(size_t t) const { prefetchBytes(triangles + t, sizeof(MeshTriangle)); }
    void prefetchCorner(size_t, uint32_t) const {}
};

struct PlacingTriangles {
    const MeshTriangle* triangles;
    const double* matrix;
    const MeshTriangle& at(size_t t, MeshTriangle& placed) const {
        MeshModel::placeTriangle(matrix, triangles[t], placed);
        return placed;
    }
    void corner(size_t t, uint32_t k, double& x, double& y, double& z) const {
        double sx, sy, sz;
        cornerOf(triangles[t], k, sx, sy, sz);
        placeCorner(matrix, sx, sy, sz, x, y, z);
    }
    void prefetch(size_t t) const { prefetchBytes(triangles + t, sizeof(MeshTriangle)); }
    void prefetchCorner(size_t, uint32_t) const {}
};

// Face faceIds[t] of an indexed model as triangle t, placed.
struct IndexedTriangles {
    const IndexedVertex* vertices;
    const IndexedFace* faces;
    const uint32_t* faceIds;
    const double* matrix;
    const MeshTriangle& at(size_t t, MeshTriangle& placed) const {
        const IndexedFace& f = faces[faceIds[t]];
        const IndexedVertex& a = vertices[f.vertex0];
        const IndexedVertex& b = vertices[f.vertex1];
        const IndexedVertex& c = vertices[f.vertex2];
        const MeshTriangle s{a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
        MeshModel::placeTriangle(matrix, s, placed);
        return placed;
    }
    uint64_t vertexOf(size_t t, uint32_t k) const {
        const IndexedFace& f = faces[faceIds[t]];
        return k == 0 ? f.vertex0 : k == 1 ? f.vertex1 : f.vertex2;
    }
    void corner(size_t t, uint32_t k, double& x, double& y, double& z) const {
        const IndexedVertex& v = vertices[vertexOf(t, k)];
        placeCorner(matrix, v.x, v.y, v.z, x, y, z);
    }
    void prefetch(size_t t) const { __builtin_prefetch(faces + faceIds[t]); }
    void prefetchCorner(size_t t, uint32_t k) const {
        __builtin_prefetch(vertices + vertexOf(t, k));
    }
};


}  // namespace

namespace {

void withdrawFaceList(const std::vector<OptimizedFace*>& faces) {
    withdrawHugePages(faces.data(), faces.capacity() * sizeof(OptimizedFace*));
}

// Room for `count` faces in the face list: a larger room asks for huge pages, the old
// room's advice taken back before it goes (the destructor takes back the last).
void reserveFaceList(std::vector<OptimizedFace*>& faces, size_t count) {
    if (count <= faces.capacity()) return;
    withdrawFaceList(faces);
    faces.reserve(count);
    adviseHugePages(faces.data(), faces.capacity() * sizeof(OptimizedFace*));
}

}  // namespace

OptimizedMesh::~OptimizedMesh() {
    withdrawFaceList(faces);
    freeFaceBlocks();
}

void OptimizedMesh::freeFaceBlocks() {
    for (const FaceBlock& block : _faceBlocks) {
        const int64_t n = static_cast<int64_t>(block.count);
#pragma omp parallel for schedule(static) if (n >= kParallelFrom)
        for (int64_t i = 0; i < n; ++i) block.first[i].~OptimizedFace();
        deleteHugePageRoom(block.first);
    }
    decltype(_faceBlocks)().swap(_faceBlocks);
}

void OptimizedMesh::releaseGeometry() {
    decltype(faces)().swap(faces);
    freeFaceBlocks();
    decltype(segmentIndex)().swap(segmentIndex);
    releaseNodeFaces();
    _nodes.clear();
}

MeshModel* OptimizedMesh::transformedCopy(const MeshModel* source, const double m[16],
                                          bool& done) {
    done = false;
    if (isIdentity(m) && logging::enabled(LogLevel::Debug, LogCategory::Mesh))
        logging::write(LogLevel::Debug, LogCategory::Mesh, "Identity matrix passed");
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
    const MeshModel empty;
    const MeshModel& from = placed ? *placed : empty;
    mergeTriangles(from.triangles.size(), PlacedTriangles{from.triangles.data()}, from.box);
}

void OptimizedMesh::mergePlaced(const MeshModel* source, const double m[16], bool& done) {
    done = false;
    if (isIdentity(m) && logging::enabled(LogLevel::Debug, LogCategory::Mesh))
        logging::write(LogLevel::Debug, LogCategory::Mesh, "Identity matrix passed");
    const MeshModel empty;
    const MeshModel& from = source ? *source : empty;
    box = from.placedBox(m);
    done = true;
    mergeTriangles(from.triangles.size(), PlacingTriangles{from.triangles.data(), m}, box);
}

void OptimizedMesh::mergeIndexed(const IndexModel& index, const uint32_t* faceIds, size_t count,
                                 const double m[16], bool& done, bool link,
                                 const std::function<void()>& readDone) {
    done = false;
    if (isIdentity(m) && logging::enabled(LogLevel::Debug, LogCategory::Mesh))
        logging::write(LogLevel::Debug, LogCategory::Mesh, "Identity matrix passed");
    const IndexedTriangles source{index.vertices.data(), index.faces.data(), faceIds, m};
    const bool dumped = logging::enabled(LogLevel::Debug, LogCategory::Mesh);
    if (dumped) logging::write(LogLevel::Debug, LogCategory::Mesh, placedbox::beforeText());
    box = placedbox::of(count, [&source](size_t t, MeshTriangle& scratch) -> const MeshTriangle& {
        return source.at(t, scratch);
    });
    if (dumped) logging::write(LogLevel::Debug, LogCategory::Mesh, placedbox::afterText(box));
    done = true;
    mergeTriangles(count, source, box, link, readDone);
}

template <class Source>
void OptimizedMesh::mergeTriangles(size_t triangleCount, const Source& source,
                                   const BoundingBox& extent, bool link,
                                   const std::function<void()>& readDone) {
    if (mergeTolerance <= 0) {
        // The grid cell size divides every coordinate: zero or less cannot be used.
        if (logging::enabled(LogLevel::Warning, LogCategory::Mesh))
            logging::write(LogLevel::Warning, LogCategory::Mesh, std::string("mergeVertices") + " mergeTolerance " +
                                       std::to_string(mergeTolerance) +
                                       " is not positive, 1 micrometre used instead.");
        mergeTolerance = 1;
    }
    // Corner numbers and node slots are 32-bit, local node numbers 31-bit.
    const bool sharded = int64_t(triangleCount) >= kParallelFrom && teamAvailable() &&
                         triangleCount < (size_t(1) << 31) / 3;
    uint64_t skipped = 0;
    if (sharded) {
        skipped = mergeSharded(triangleCount, source, extent, readDone);
    } else {
        skipped = mergeInOrder(triangleCount, source);
        if (readDone) readDone();
    }
    if (skipped > 0 && logging::enabled(LogLevel::Warning, LogCategory::Mesh)) {
        logging::write(LogLevel::Warning, LogCategory::Mesh, std::string("mergeVertices") + " " + std::to_string(skipped) +
                                   " triangles with coordinates off the integer grid skipped.");
    }

    if (link) linkFaces();

    if (debugOutput != 0 && logging::enabled(LogLevel::Debug, LogCategory::Mesh)) {
        logging::write(LogLevel::Debug, LogCategory::Mesh, "Before \n Faces = " + std::to_string(triangleCount) + "\n Nodes = " +
                                 std::to_string(3 * triangleCount) + "\nAfter \n Faces = " +
                                 std::to_string(faces.size()));
    }
}


OptimizedFace* OptimizedMesh::newFaceBlock(size_t count) {
    auto* first = static_cast<OptimizedFace*>(newHugePageRoom(count * sizeof(OptimizedFace)));
    _faceBlocks.push_back({first, 0});
    return first;
}

template <class Source>
uint64_t OptimizedMesh::mergeInOrder(size_t triangleCount, const Source& source) {
    const int32_t tol = mergeTolerance;
    const int32_t h = tol / 2;
    const int64_t tol2 = int64_t(tol) * int64_t(tol);
    reserveFaceList(faces, faces.size() + triangleCount);
    // Room for every triangle: the block never grows, so face addresses stay valid.
    OptimizedFace* block = newFaceBlock(triangleCount);
    size_t& made = _faceBlocks.back().count;
    uint64_t skipped = 0;
    // Cell key -> first and last node of its list; the lists run through `nextNode`
    // (node numbers in creation order), so no list needs an allocation of its own.
    absl::flat_hash_map<int32_t, std::pair<uint32_t, uint32_t>> cells;
    cells.reserve(triangleCount / 2 + 16);  // about one node per two faces
    std::vector<uint32_t> nextNode(_nodes.size(), kEnd);
    nextNode.reserve(_nodes.size() + triangleCount);

    auto nodeFor = [&](double x, double y, double z) {
        const int64_t xi = static_cast<int64_t>(x);
        const int64_t yi = static_cast<int64_t>(y);
        const int64_t zi = static_cast<int64_t>(z);
        auto slot = cells.try_emplace(cornerKey(xi, yi, zi, h, tol), kEnd, kEnd).first;
        for (uint32_t i = slot->second.first; i != kEnd; i = nextNode[i]) {
            OptimizedNode* node = &_nodes[i];
            if (near(low32(node->x), low32(node->y), low32(node->z), low32(xi), low32(yi),
                     low32(zi), tol, tol2))
                return node;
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
        const MeshTriangle& s = source.at(t, scratch);
        if (!usable(s)) {
            ++skipped;
            continue;
        }
        OptimizedNode* a = nodeFor(s.x0, s.y0, s.z0);
        OptimizedNode* b = nodeFor(s.x1, s.y1, s.z1);
        OptimizedNode* c = nodeFor(s.x2, s.y2, s.z2);
        if (a == b || b == c || a == c) continue;
        OptimizedFace* face = new (block + made) OptimizedFace;
        ++made;
        face->a = a;
        face->b = b;
        face->c = c;
        face->triangleIndex = static_cast<uint32_t>(t);
        faces.push_back(face);
    }
    return skipped;
}

// Corner c is corner c % 3 of triangle c / 3, the order of mergeInOrder. Every corner of
// one cell key goes to one shard; each shard walks its corners in ascending order with
// cell lists of its own, so each corner meets the nodes it meets in mergeInOrder, in the
// same order. Nodes are then numbered by creating corner, which is the creation order
// of mergeInOrder. Passes over corners or triangles go by kChunks fixed ranges: a count
// per range, then a fill per range from its prefix sum. Tables are allocated on the
// calling thread.
template <class Source>
uint64_t OptimizedMesh::mergeSharded(size_t triangleCount, const Source& source,
                                     const BoundingBox& extent,
                                     const std::function<void()>& readDone) {
    const int32_t tol = mergeTolerance;
    const int32_t h = tol / 2;
    const int64_t tol2 = int64_t(tol) * int64_t(tol);
    const size_t corners = 3 * triangleCount;
    const ShardOf shardOf = shardsFor(extent, tol);
    // Per corner: its shard, kSkipped or kCreator; its node slot, later its node number.
    // In shard order: the corner numbers, later the node number of each slot.
    RawTable<uint8_t> tag(corners);
    RawTable<uint32_t> slotOf(corners);
    RawTable<uint32_t> order(corners);
    std::vector<uint32_t> cursor(size_t(kChunks) * kShards, 0);  // per range and shard
    std::vector<uint32_t> shardStart(kShards + 1, 0);
    uint64_t skipped = 0;

    // Shard of each corner, counted per triangle range; then the corners scattered into
    // shard order, ranges in turn within each shard.
#pragma omp parallel for schedule(static) reduction(+ : skipped)
    for (int r = 0; r < kChunks; ++r) {
        uint32_t* mine = cursor.data() + size_t(r) * kShards;
        MeshTriangle scratch;
        const size_t tEnd = chunkStart(triangleCount, r + 1);
        for (size_t t = chunkStart(triangleCount, r); t < tEnd; ++t) {
            const MeshTriangle& s = source.at(t, scratch);
            uint8_t* corner = tag.data() + 3 * t;
            if (!usable(s)) {
                corner[0] = corner[1] = corner[2] = kSkipped;
                ++skipped;
                continue;
            }
            for (uint32_t k = 0; k < 3; ++k) {
                double x, y, z;
                cornerOf(s, k, x, y, z);
                const uint8_t shard = shardOf(cornerKey(static_cast<int64_t>(x),
                                                        static_cast<int64_t>(y),
                                                        static_cast<int64_t>(z), h, tol));
                corner[k] = shard;
                ++mine[shard];
            }
        }
    }
    uint32_t next = 0;
    for (uint32_t s = 0; s < kShards; ++s) {
        shardStart[s] = next;
        for (int r = 0; r < kChunks; ++r) {
            const uint32_t n = cursor[size_t(r) * kShards + s];
            cursor[size_t(r) * kShards + s] = next;
            next += n;
        }
    }
    shardStart[kShards] = next;
#pragma omp parallel for schedule(static)
    for (int r = 0; r < kChunks; ++r) {
        uint32_t* mine = cursor.data() + size_t(r) * kShards;
        const size_t cEnd = 3 * chunkStart(triangleCount, r + 1);
        for (size_t c = 3 * chunkStart(triangleCount, r); c < cEnd; ++c)
            if (tag[c] != kSkipped) order[mine[tag[c]]++] = static_cast<uint32_t>(c);
    }

    // The node lookup per shard. A shard's nodes take the slots of its corners' range
    // from its start on: each corner gets the slot of its node. The threads' scratch is
    // made here, on the calling thread, so its memory goes back to the heap it came from.
    struct Corner {
        int32_t x, y, z;  // low 32 bits of the truncated coordinates
        int32_t key;
    };
    struct LocalNode {
        int32_t x, y, z;
        uint32_t next;  // next node of its cell list
    };
    constexpr uint32_t kMade = 0x80000000u;  // on a corner's local node: the corner made it
    uint32_t largest = 0;
    for (uint32_t s = 0; s < kShards; ++s)
        largest = std::max(largest, shardStart[s + 1] - shardStart[s]);
    const size_t threads = size_t(omp_get_max_threads());
    RawTable<Corner> cornerScratch(threads * largest);
    RawTable<uint32_t> nodeOfScratch(threads * largest);
    RawTable<LocalNode> localScratch(threads * largest);
#pragma omp parallel
    {
        const size_t me = size_t(omp_get_thread_num());
        Corner* corner = cornerScratch.data() + me * largest;     // the shard's corners
        uint32_t* nodeOf = nodeOfScratch.data() + me * largest;   // local node of each
        LocalNode* local = localScratch.data() + me * largest;
        absl::flat_hash_map<int32_t, std::pair<uint32_t, uint32_t>> cells;
#pragma omp for schedule(dynamic, 1)
        for (int s = 0; s < int(kShards); ++s) {
            const uint32_t begin = shardStart[s], end = shardStart[s + 1];
            const uint32_t size = end - begin;
            constexpr uint32_t kAhead = 16;  // corners read ahead, twice for the corner's data
            for (uint32_t i = 0; i < size; ++i) {
                if (i + 2 * kAhead < size) source.prefetch(order[begin + i + 2 * kAhead] / 3);
                if (i + kAhead < size) {
                    const uint32_t ahead = order[begin + i + kAhead];
                    source.prefetchCorner(ahead / 3, ahead % 3);
                }
                const uint32_t c = order[begin + i];
                double x, y, z;
                source.corner(c / 3, c % 3, x, y, z);
                const int64_t xi = static_cast<int64_t>(x);
                const int64_t yi = static_cast<int64_t>(y);
                const int64_t zi = static_cast<int64_t>(z);
                corner[i] = {low32(xi), low32(yi), low32(zi), cornerKey(xi, yi, zi, h, tol)};
            }
            uint32_t made = 0;
            cells.clear();
            cells.reserve(size / 4 + 16);
            for (uint32_t i = 0; i < size; ++i) {
                const Corner& p = corner[i];
                auto slot = cells.try_emplace(p.key, kEnd, kEnd).first;
                uint32_t found = slot->second.first;
                for (; found != kEnd; found = local[found].next) {
                    const LocalNode& n = local[found];
                    if (near(n.x, n.y, n.z, p.x, p.y, p.z, tol, tol2)) break;
                }
                if (found != kEnd) {
                    nodeOf[i] = found;
                    continue;
                }
                found = made++;
                local[found] = {p.x, p.y, p.z, kEnd};
                if (slot->second.first == kEnd) {
                    slot->second.first = found;
                } else {
                    local[slot->second.second].next = found;
                }
                slot->second.second = found;
                nodeOf[i] = found | kMade;
            }
            for (uint32_t i = 0; i < size; ++i) {
                const uint32_t c = order[begin + i];
                slotOf[c] = begin + (nodeOf[i] & ~kMade);
                if (nodeOf[i] & kMade) tag[c] = kCreator;
            }
        }
    }
    cornerScratch.reset();
    nodeOfScratch.reset();
    localScratch.reset();

    // Node numbers in the order of the creating corners; each node gets the coordinates
    // of its creating corner.
    const size_t nodeBase = _nodes.size();
    std::vector<uint32_t> firstNode(size_t(kChunks) + 1, 0);
#pragma omp parallel for schedule(static)
    for (int r = 0; r < kChunks; ++r) {
        uint32_t made = 0;
        const size_t cEnd = chunkStart(corners, r + 1);
        for (size_t c = chunkStart(corners, r); c < cEnd; ++c)
            made += tag[c] == kCreator;
        firstNode[r + 1] = made;
    }
    for (int r = 0; r < kChunks; ++r) firstNode[r + 1] += firstNode[r];
    _nodes.extend(firstNode[kChunks]);
#pragma omp parallel for schedule(static)
    for (int r = 0; r < kChunks; ++r) {
        uint32_t number = firstNode[r];
        const size_t cEnd = chunkStart(corners, r + 1);
        for (size_t c = chunkStart(corners, r); c < cEnd; ++c) {
            if (tag[c] != kCreator) continue;
            order[slotOf[c]] = number;
            double x, y, z;
            source.corner(c / 3, uint32_t(c % 3), x, y, z);
            OptimizedNode* node = new (&_nodes[nodeBase + number]) OptimizedNode;
            node->x = static_cast<int64_t>(x);
            node->y = static_cast<int64_t>(y);
            node->z = static_cast<int64_t>(z);
            ++number;
        }
    }
    // the source's last read: what follows reads the corner tables only
    if (readDone) readDone();

    // A face per usable triangle with three distinct nodes, in triangle order.
    const size_t faceBase = faces.size();
    std::vector<size_t> firstFace(size_t(kChunks) + 1, 0);
#pragma omp parallel for schedule(static)
    for (int r = 0; r < kChunks; ++r) {
        size_t kept = 0;
        const size_t tEnd = chunkStart(triangleCount, r + 1);
        for (size_t t = chunkStart(triangleCount, r); t < tEnd; ++t) {
            if (tag[3 * t] == kSkipped) continue;
            if (t + 8 < tEnd && tag[3 * (t + 8)] != kSkipped) {  // slots read 8 ahead
                const uint32_t* ahead = slotOf.data() + 3 * (t + 8);
                for (int k = 0; k < 3; ++k) __builtin_prefetch(order.data() + ahead[k]);
            }
            uint32_t* n = slotOf.data() + 3 * t;  // from here on node numbers
            n[0] = order[n[0]];
            n[1] = order[n[1]];
            n[2] = order[n[2]];
            kept += n[0] != n[1] && n[1] != n[2] && n[0] != n[2];
        }
        firstFace[r + 1] = kept;
    }
    for (int r = 0; r < kChunks; ++r) firstFace[r + 1] += firstFace[r];
    order.reset();
    OptimizedFace* block = newFaceBlock(firstFace[kChunks]);
    _faceBlocks.back().count = firstFace[kChunks];
    reserveFaceList(faces, faceBase + firstFace[kChunks]);
    faces.resize(faceBase + firstFace[kChunks]);
#pragma omp parallel for schedule(static)
    for (int r = 0; r < kChunks; ++r) {
        size_t at = firstFace[r];
        const size_t tEnd = chunkStart(triangleCount, r + 1);
        for (size_t t = chunkStart(triangleCount, r); t < tEnd; ++t) {
            if (tag[3 * t] == kSkipped) continue;
            const uint32_t* n = slotOf.data() + 3 * t;
            if (n[0] == n[1] || n[1] == n[2] || n[0] == n[2]) continue;
            OptimizedFace* face = new (block + at) OptimizedFace;
            face->a = &_nodes[nodeBase + n[0]];
            face->b = &_nodes[nodeBase + n[1]];
            face->c = &_nodes[nodeBase + n[2]];
            face->triangleIndex = static_cast<uint32_t>(t);
            faces[faceBase + at] = face;
            ++at;
        }
    }
    return skipped;
}

void OptimizedMesh::linkFaces() {
    // Each node's list holds its faces in the order of `faces`, a, b and c of one face in
    // turn: counted first, then filled into one table.
    const int64_t faceCount = static_cast<int64_t>(faces.size());
    const size_t nodeCount = _nodes.size();
    _nodeFaces.reset();
    if (faceCount < kParallelFrom || !teamAvailable()) {
        for (size_t i = 0; i < nodeCount; ++i) _nodes[i].faceCount = 0;
        for (const OptimizedFace* f : faces) {
            ++f->a->faceCount;
            ++f->b->faceCount;
            ++f->c->faceCount;
        }
        uint32_t next = 0;
        for (size_t i = 0; i < nodeCount; ++i) {
            OptimizedNode& node = _nodes[i];
            node.firstFace = next;
            next += node.faceCount;
            node.faceCount = 0;
        }
        RawTable<OptimizedFace*>(next).swap(_nodeFaces);
        for (OptimizedFace* f : faces)
            for (OptimizedNode* node : {f->a, f->b, f->c})
                _nodeFaces[node->firstFace + node->faceCount++] = f;
    } else {
        // Filled in any order, then each list sorted by address: the faces of one node
        // come from one merge, whose block holds them in the order of `faces`.
        std::vector<uint32_t> firstOf(size_t(kChunks) + 1, 0);
#pragma omp parallel
        {
#pragma omp for schedule(static)
            for (int64_t i = 0; i < int64_t(nodeCount); ++i) _nodes[i].faceCount = 0;
#pragma omp for schedule(static)
            for (int64_t i = 0; i < faceCount; ++i) {
                const OptimizedFace* f = faces[i];
                for (OptimizedNode* node : {f->a, f->b, f->c})
                    __atomic_fetch_add(&node->faceCount, 1u, __ATOMIC_RELAXED);
            }
#pragma omp for schedule(static)
            for (int r = 0; r < kChunks; ++r) {
                uint32_t sum = 0;
                const size_t iEnd = chunkStart(nodeCount, r + 1);
                for (size_t i = chunkStart(nodeCount, r); i < iEnd; ++i)
                    sum += _nodes[i].faceCount;
                firstOf[r + 1] = sum;
            }
        }
        for (int r = 0; r < kChunks; ++r) firstOf[r + 1] += firstOf[r];
        RawTable<OptimizedFace*>(firstOf[kChunks]).swap(_nodeFaces);
#pragma omp parallel
        {
#pragma omp for schedule(static)
            for (int r = 0; r < kChunks; ++r) {
                uint32_t next = firstOf[r];
                const size_t iEnd = chunkStart(nodeCount, r + 1);
                for (size_t i = chunkStart(nodeCount, r); i < iEnd; ++i) {
                    OptimizedNode& node = _nodes[i];
                    node.firstFace = next;
                    next += node.faceCount;
                    node.faceCount = 0;
                }
            }
#pragma omp for schedule(static)
            for (int64_t i = 0; i < faceCount; ++i) {
                OptimizedFace* f = faces[i];
                for (OptimizedNode* node : {f->a, f->b, f->c}) {
                    const uint32_t k = __atomic_fetch_add(&node->faceCount, 1u, __ATOMIC_RELAXED);
                    _nodeFaces[node->firstFace + k] = f;
                }
            }
#pragma omp for schedule(static)
            for (int64_t i = 0; i < int64_t(nodeCount); ++i) {
                OptimizedFace** list = _nodeFaces.data() + _nodes[i].firstFace;
                sortByAddress(list, list + _nodes[i].faceCount);
            }
        }
    }

    const int64_t n = faceCount;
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
        SLOG_ERROR(Mesh) << "writeDebugSTL" << " Cannot open file : " << path;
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
        SLOG_ERROR(Mesh) << "writeDebugSTL" << " Write Error for file :" << path;
        return -1;
    }
    return closed;
}
