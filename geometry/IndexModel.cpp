#include "geometry/IndexModel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

#include <absl/container/flat_hash_map.h>
#include <omp.h>

#include "geometry/HugePages.h"
#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "geometry/ParallelFrom.h"
#include "geometry/PerfTimer.h"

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

// One block of huge-page room that the lookup shards take their tables from, front to
// back and from any thread; what does not fit, and every request while `room` is null,
// comes from the heap (and is counted in `heapBytes`). Freeing inside the block does
// nothing: it goes whole with the arena. Hundreds of small tables on fresh 4 KB pages
// otherwise fault page by page.
struct ShardArena {
    char* room = nullptr;
    size_t size = 0;
    std::atomic<size_t> used{0};
    size_t heapBytes = 0;  // only counted while `room` is null (one thread)

    ShardArena() = default;
    explicit ShardArena(size_t bytes)
        : room(static_cast<char*>(newHugePageRoom(bytes))), size(bytes) {}
    ShardArena(const ShardArena&) = delete;
    ShardArena& operator=(const ShardArena&) = delete;
    ~ShardArena() { deleteHugePageRoom(room); }

    static constexpr size_t kAlign = 16;
    static size_t rounded(size_t bytes) { return (bytes + kAlign - 1) & ~(kAlign - 1); }

    void* take(size_t bytes) {
        if (room) {
            const size_t n = rounded(bytes);
            const size_t at = used.fetch_add(n, std::memory_order_relaxed);
            if (at <= size && n <= size - at) return room + at;
        } else {
            heapBytes += rounded(bytes);
        }
        return ::operator new(bytes);
    }
    void give(void* p) {
        const char* c = static_cast<const char*>(p);
        if (room && c >= room && c < room + size) return;
        ::operator delete(p);
    }
};

template <class T>
struct ShardAllocator {
    using value_type = T;
    ShardArena* arena;
    explicit ShardAllocator(ShardArena* a) noexcept : arena(a) {}
    template <class U>
    ShardAllocator(const ShardAllocator<U>& other) noexcept : arena(other.arena) {}
    T* allocate(size_t n) {
        static_assert(alignof(T) <= ShardArena::kAlign, "the arena aligns to 16 bytes");
        return static_cast<T*>(arena->take(n * sizeof(T)));
    }
    void deallocate(T* p, size_t) noexcept { arena->give(p); }
    template <class U>
    bool operator==(const ShardAllocator<U>& o) const noexcept { return arena == o.arena; }
    template <class U>
    bool operator!=(const ShardAllocator<U>& o) const noexcept { return arena != o.arena; }
};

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

IndexModel::IndexModel(MeshModel* source, Contents contents) : mesh(source) { compute(contents); }

IndexModel::~IndexModel() {
    // indexCorners asked for huge pages under these two
    withdrawHugePages(faces.data(), faces.capacity() * sizeof(IndexedFace));
    withdrawHugePages(vertices.data(), vertices.capacity() * sizeof(IndexedVertex));
}

void IndexModel::compute(Contents contents) {
    const bool everything = contents == Contents::Everything;
    vertices.clear();
    decltype(_vertexFaces)().swap(_vertexFaces);
    // printed together once every step is done
    std::vector<PerfTimer> timers;
    timers.reserve(5);
    timers.emplace_back("IndexModel : indexing");
    indexCorners();
    timers.back().stop();
    if (everything) {
        timers.emplace_back("IndexModel : faces normal");
        computeFaceNormals();
        timers.back().stop();
        timers.emplace_back("IndexModel : vertices normal");
        computeVertexNormals();
        timers.back().stop();
    }
    timers.emplace_back("IndexModel : isolate parts");
    isolateParts();
    timers.back().stop();
    if (everything) {
        timers.emplace_back("IndexModel : compute volume and area");
        updateVolumeAndArea();
        timers.back().stop();
    }
    for (const PerfTimer& t : timers) t.print();
    checkForHoles();
}

void IndexModel::releaseVertexFaces() {
    for (IndexedVertex& v : vertices) v.faces = {};
    decltype(_vertexFaces)().swap(_vertexFaces);
}

void IndexModel::indexCorners() {
    const size_t triangleCount = mesh ? mesh->triangles.size() : 0;
    withdrawHugePages(faces.data(), faces.capacity() * sizeof(IndexedFace));
    std::vector<IndexedFace>().swap(faces);
    reserveOnHugePages(faces, triangleCount);
    faces.resize(triangleCount);
    if (triangleCount == 0) return;
    const MeshTriangle* tris = mesh->triangles.data();
    const size_t cornerCount = 3 * triangleCount;
    auto position = [tris](size_t c) -> IndexedPosition {
        const MeshTriangle& t = tris[c / 3];
        switch (c % 3) {
            case 0: return {t.x0, t.y0, t.z0};
            case 1: return {t.x1, t.y1, t.z1};
            default: return {t.x2, t.y2, t.z2};
        }
    };

    // Corners are split into shards by their hash, so equal positions meet in one shard;
    // each shard looks its corners up in ascending corner order in a table of its own, which
    // makes the same decisions as one table over all corners. Vertices are then numbered by
    // the corner that created them: the order of first appearance. The shard count is
    // fixed, so the result does not depend on the number of threads.
    const bool parallel =
        int64_t(triangleCount) >= kParallelFrom && cornerCount < size_t(UINT32_MAX);
    constexpr int kShardBits = 8;
    const uint32_t shardCount = parallel ? uint32_t(1) << kShardBits : 1;
    const int threads = parallel ? omp_get_max_threads() : 1;
    const IndexedPositionHash hash;
    auto shardOfPosition = [&](const IndexedPosition& p) {
        return uint8_t((uint64_t(hash(p)) * 0x9E3779B97F4A7C15ull) >> (64 - kShardBits));
    };

    using Lookup = absl::flat_hash_map<IndexedPosition, uint32_t, IndexedPositionHash,
                                       IndexedPositionEqual,
                                       ShardAllocator<std::pair<const IndexedPosition, uint32_t>>>;
    using Numbers = std::vector<uint32_t, ShardAllocator<uint32_t>>;
    struct Shard {
        Lookup lookup;
        Numbers firstCorner;  // by shard-local vertex
        Numbers cornerCount;  // by shard-local vertex
        Numbers global;       // by shard-local vertex
        explicit Shard(ShardArena* arena)
            : lookup(0, IndexedPositionHash(), IndexedPositionEqual(),
                     ShardAllocator<std::pair<const IndexedPosition, uint32_t>>(arena)),
              firstCorner(ShardAllocator<uint32_t>(arena)),
              cornerCount(ShardAllocator<uint32_t>(arena)),
              global(ShardAllocator<uint32_t>(arena)) {}
        // Looks corner c up; the vertex's shard-local number.
        uint32_t add(const IndexedPosition& p, size_t c) {
            const auto inserted = lookup.try_emplace(p, uint32_t(firstCorner.size()));
            if (inserted.second) {
                firstCorner.push_back(uint32_t(c));
                cornerCount.push_back(0);
            }
            ++cornerCount[inserted.first->second];
            return inserted.first->second;
        }
    };
    // A closed surface has about half as many vertices as faces, so a sixth of the
    // corners; a little more covers the borders of open meshes.
    const size_t perShard = cornerCount / shardCount;
    const size_t expected = perShard / 6 + perShard / 64 + 3;
    std::unique_ptr<ShardArena> arena;
    if (shardCount > 1) {
        // the room of one reserved table, asked of a counting arena, sizes the block
        ShardArena probe;
        {
            Lookup table(0, IndexedPositionHash(), IndexedPositionEqual(),
                         ShardAllocator<std::pair<const IndexedPosition, uint32_t>>(&probe));
            table.reserve(expected);
        }
        const size_t one = probe.heapBytes + 3 * ShardArena::rounded(expected * sizeof(uint32_t));
        arena = std::make_unique<ShardArena>(shardCount * one);
    } else {
        arena = std::make_unique<ShardArena>();
    }
    std::vector<Shard> shards;
    shards.reserve(shardCount);
    for (uint32_t k = 0; k < shardCount; ++k) shards.emplace_back(arena.get());
    for (Shard& s : shards) {
        s.lookup.reserve(expected);
        s.firstCorner.reserve(expected);
        s.cornerCount.reserve(expected);
    }
    // The shard and the shard-local vertex of every corner; later its vertex number.
    std::vector<uint32_t, HugePageAllocator<uint32_t>> vertexOf(cornerCount);
    std::vector<uint8_t> shardOf;
    if (shardCount == 1) {
        for (size_t c = 0; c < cornerCount; ++c) vertexOf[c] = shards[0].add(position(c), c);
    } else {
        // Block by block, the corners are sorted into their shards (ascending within each),
        // then every shard takes its own in order, reading them one after the other.
        struct Sorted {
            IndexedPosition position;
            uint32_t corner;
        };
        constexpr size_t kBlock = size_t(1) << 18;
        std::vector<Sorted> sorted(std::min(kBlock, cornerCount));
        shardOf.resize(cornerCount);
        std::vector<size_t> offsets(size_t(threads) * shardCount);
        std::vector<size_t> shardBegin(shardCount + 1);
        for (size_t blockBegin = 0; blockBegin < cornerCount; blockBegin += kBlock) {
            const int64_t blockEnd = int64_t(std::min(cornerCount, blockBegin + kBlock));
            // zeroed for every thread, including those a nested region does not start
            std::fill(offsets.begin(), offsets.end(), 0);
#pragma omp parallel num_threads(threads)
            {
                size_t* mine = offsets.data() + size_t(omp_get_thread_num()) * shardCount;
#pragma omp for schedule(static)
                for (int64_t c = int64_t(blockBegin); c < blockEnd; ++c) {
                    const uint8_t s = shardOfPosition(position(size_t(c)));
                    shardOf[size_t(c)] = s;
                    ++mine[s];
                }
#pragma omp single
                {
                    size_t next = 0;
                    for (uint32_t s = 0; s < shardCount; ++s) {
                        shardBegin[s] = next;
                        for (int t = 0; t < threads; ++t) {
                            size_t& k = offsets[size_t(t) * shardCount + s];
                            const size_t count = k;
                            k = next;
                            next += count;
                        }
                    }
                    shardBegin[shardCount] = next;
                }
                // the count's static split again: each thread fills the ranges it counted
#pragma omp for schedule(static)
                for (int64_t c = int64_t(blockBegin); c < blockEnd; ++c)
                    sorted[mine[shardOf[size_t(c)]]++] = {position(size_t(c)), uint32_t(c)};
#pragma omp for schedule(dynamic, 1)
                for (int64_t s = 0; s < int64_t(shardCount); ++s) {
                    Shard& shard = shards[size_t(s)];
                    for (size_t i = shardBegin[size_t(s)]; i < shardBegin[size_t(s) + 1]; ++i)
                        vertexOf[sorted[i].corner] = shard.add(sorted[i].position, sorted[i].corner);
                }
            }
        }
    }
    auto shardOfCorner = [&](size_t c) -> uint32_t { return shardOf.empty() ? 0 : shardOf[c]; };
    for (Shard& s : shards) s.global.resize(s.firstCorner.size());

    // Global numbers in the order of the first corners: each static chunk of corners counts
    // its first corners, then numbers them from the count of the chunks before it.
    std::vector<uint32_t> chunkFirsts(size_t(threads) + 1, 0);
    {
        auto isFirst = [&](size_t c) {
            return shards[shardOfCorner(c)].firstCorner[vertexOf[c]] == c;
        };
        const int64_t n = int64_t(cornerCount);
#pragma omp parallel num_threads(threads)
        {
            const int me = omp_get_thread_num();
            uint32_t mine = 0;
#pragma omp for schedule(static)
            for (int64_t c = 0; c < n; ++c) mine += isFirst(size_t(c)) ? 1 : 0;
            chunkFirsts[size_t(me) + 1] = mine;
#pragma omp barrier
#pragma omp single
            for (int t = 0; t < threads; ++t) chunkFirsts[size_t(t) + 1] += chunkFirsts[size_t(t)];
            uint32_t next = chunkFirsts[size_t(me)];
#pragma omp for schedule(static)
            for (int64_t c = 0; c < n; ++c)
                if (isFirst(size_t(c))) shards[shardOfCorner(size_t(c))].global[vertexOf[size_t(c)]] = next++;
#pragma omp for schedule(static)
            for (int64_t c = 0; c < n; ++c)
                vertexOf[size_t(c)] = shards[shardOfCorner(size_t(c))].global[vertexOf[size_t(c)]];
        }
    }
    const size_t vertexCount = chunkFirsts[size_t(threads)];
    decltype(shardOf)().swap(shardOf);

    // Each vertex's face list is its range of one table, in vertex order.
    withdrawHugePages(vertices.data(), vertices.capacity() * sizeof(IndexedVertex));
    std::vector<IndexedVertex>().swap(vertices);
    reserveOnHugePages(vertices, vertexCount);
    vertices.resize(vertexCount);
    std::vector<size_t> listStart(vertexCount + 1, 0);
    const int64_t shardTotal = shardCount;
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (int64_t s = 0; s < shardTotal; ++s) {
        const Shard& shard = shards[size_t(s)];
        for (size_t l = 0; l < shard.global.size(); ++l) {
            const uint32_t g = shard.global[l];
            const IndexedPosition p = position(shard.firstCorner[l]);
            vertices[g].x = p.x;
            vertices[g].y = p.y;
            vertices[g].z = p.z;
            listStart[size_t(g) + 1] = shard.cornerCount[l];
        }
    }
    shards.clear();
    arena.reset();
    for (size_t v = 0; v < vertexCount; ++v) listStart[v + 1] += listStart[v];
    _vertexFaces.resize(cornerCount);
    if (!parallel) {
        std::vector<uint32_t> filled(vertexCount, 0);
        for (size_t c = 0; c < cornerCount; ++c) {
            const uint32_t v = vertexOf[c];
            _vertexFaces[listStart[v] + filled[v]++] = c / 3;
        }
    } else {
        // Filled in any order, then each list sorted: the lists are short.
        std::unique_ptr<std::atomic<uint32_t>[]> filled(new std::atomic<uint32_t>[vertexCount]());
        const int64_t n = int64_t(cornerCount);
#pragma omp parallel num_threads(threads)
        {
#pragma omp for schedule(static)
            for (int64_t c = 0; c < n; ++c) {
                const uint32_t v = vertexOf[size_t(c)];
                const uint32_t k = filled[v].fetch_add(1, std::memory_order_relaxed);
                _vertexFaces[listStart[v] + k] = uint64_t(c) / 3;
            }
#pragma omp for schedule(static)
            for (int64_t v = 0; v < int64_t(vertexCount); ++v)
                std::sort(_vertexFaces.begin() + listStart[size_t(v)],
                          _vertexFaces.begin() + listStart[size_t(v) + 1]);
        }
    }
    const int64_t n = int64_t(triangleCount);
#pragma omp parallel num_threads(threads)
    {
#pragma omp for schedule(static) nowait
        for (int64_t v = 0; v < int64_t(vertexCount); ++v) {
            const uint64_t* list = _vertexFaces.data();
            vertices[size_t(v)].faces = {list + listStart[size_t(v)], list + listStart[size_t(v) + 1]};
        }
#pragma omp for schedule(static)
        for (int64_t t = 0; t < n; ++t) {
            IndexedFace& f = faces[size_t(t)];
            f.vertex0 = vertexOf[3 * size_t(t)];
            f.vertex1 = vertexOf[3 * size_t(t) + 1];
            f.vertex2 = vertexOf[3 * size_t(t) + 2];
        }
    }
}

void IndexModel::computeFaceNormals() {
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
    vertexNormals.assign(vertices.size(), Normal{0.0f, 0.0f, 0.0f});
    const int64_t n = static_cast<int64_t>(static_cast<uint32_t>(vertices.size()));
#pragma omp parallel if (n >= kParallelFrom)
    {
        std::vector<Normal> distinct;  // per thread
        std::vector<char> flagged;
#pragma omp for schedule(static)
        for (int64_t v = 0; v < n; ++v) {
            const ArrayView<uint64_t>& list = vertices[v].faces;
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
    // Counted on every thread, printed in vertex order.
    const int64_t n = int64_t(vertices.size());
    std::vector<char> hole(vertices.size(), 0);
#pragma omp parallel for schedule(static) if (n >= kParallelFrom)
    for (int64_t i = 0; i < n; ++i)
        hole[size_t(i)] = static_cast<uint32_t>(vertices[size_t(i)].faces.size()) !=
                          countVertexNeighbours(uint64_t(i));
    hasHoles = false;
    for (uint64_t i = 0; i < vertices.size(); ++i) {
        if (hole[i]) {
            hasHoles = true;
            SLOG_DEBUG(Mesh) << "checkForHoles" << " Hole found at verticeIndex = " << i;
        }
    }
}

std::vector<char> IndexModel::chosenParts(const std::vector<uint32_t>& parts) const {
    std::vector<char> chosen(size_t(partCount) + 1, 0);
    for (uint32_t p : parts)
        if (p < partCount) chosen[size_t(p) + 1] = 1;
    return chosen;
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
