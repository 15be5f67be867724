#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "geometry/ArrayView.h"
#include "geometry/BoundingBox.h"
#include "geometry/HugePages.h"

class IndexModel;
class Line2D;
class MeshModel;
struct OptimizedFace;

// A merged vertex on the integer grid (micrometres, placed coordinates truncated toward
// zero). The faces that use it, in creation order, are `faceCount` entries of the mesh's
// node face table from `firstFace` on (OptimizedMesh::facesOf).
struct OptimizedNode {
    int64_t x = 0, y = 0, z = 0;
    uint32_t firstFace = 0;
    uint32_t faceCount = 0;
};

// Room for `size` elements of a type with no destructor, none constructed: the owner
// writes them first.
template <class T>
class RawTable {
public:
    RawTable() = default;
    explicit RawTable(size_t size)
        : _data(static_cast<T*>(newHugePageRoom(size * sizeof(T)))), _size(size) {}
    RawTable(const RawTable&) = delete;
    RawTable& operator=(const RawTable&) = delete;
    RawTable(RawTable&& other) noexcept : _data(other._data), _size(other._size) {
        other._data = nullptr;
        other._size = 0;
    }
    RawTable& operator=(RawTable&& other) noexcept {
        std::swap(_data, other._data);
        std::swap(_size, other._size);
        return *this;
    }
    ~RawTable() { deleteHugePageRoom(_data); }

    T* data() const { return _data; }
    size_t size() const { return _size; }
    T& operator[](size_t i) const { return _data[i]; }
    explicit operator bool() const { return _data != nullptr; }
    void reset() { RawTable().swap(*this); }
    void swap(RawTable& other) noexcept {
        std::swap(_data, other._data);
        std::swap(_size, other._size);
    }

private:
    T* _data = nullptr;
    size_t _size = 0;
};

// The nodes of one mesh in blocks, 256 nodes first, twice as many in each next one up to
// 65536: a node's address stays valid while more are added, and room for many can be
// made at once and filled on several threads.
class OptimizedNodes {
public:
    OptimizedNodes() = default;
    OptimizedNodes(const OptimizedNodes&) = delete;
    OptimizedNodes& operator=(const OptimizedNodes&) = delete;

    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    OptimizedNode& operator[](size_t i) { return *at(i); }
    const OptimizedNode& operator[](size_t i) const { return *at(i); }
    OptimizedNode& back() { return *at(_size - 1); }

    void emplace_back() {
        extend(1);
        new (at(_size - 1)) OptimizedNode;
    }
    // `count` nodes more at the end, not constructed: the caller constructs each one
    // (placement new) before anything reads it.
    void extend(size_t count) {
        _size += count;
        while (capacity(_blocks.size()) < _size) _blocks.emplace_back(blockSize(_blocks.size()));
    }

    class const_iterator {
    public:
        const_iterator(const OptimizedNodes* nodes, size_t i) : _nodes(nodes), _i(i) {}
        const OptimizedNode& operator*() const { return (*_nodes)[_i]; }
        const_iterator& operator++() {
            ++_i;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return _i == o._i; }
        bool operator!=(const const_iterator& o) const { return _i != o._i; }

    private:
        const OptimizedNodes* _nodes;
        size_t _i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, _size}; }

private:
    static constexpr size_t kFirstShift = 8, kGrowing = 8, kLastShift = kFirstShift + kGrowing;
    static constexpr size_t kInGrowing = ((size_t(1) << kGrowing) - 1) << kFirstShift;
    static size_t blockSize(size_t k) {
        return size_t(1) << (k < kGrowing ? kFirstShift + k : kLastShift);
    }
    // Nodes in blocks 0 .. blocks - 1.
    static size_t capacity(size_t blocks) {
        if (blocks <= kGrowing) return ((size_t(1) << blocks) - 1) << kFirstShift;
        return kInGrowing + ((blocks - kGrowing) << kLastShift);
    }
    OptimizedNode* at(size_t i) const {
        if (i < kInGrowing) {
            // block k holds nodes 256 * (2^k - 1) .. 256 * (2^(k + 1) - 1) - 1
            const size_t k = size_t(63 - __builtin_clzll((i >> kFirstShift) + 1));
            return _blocks[k].data() + (i - capacity(k));
        }
        const size_t j = i - kInGrowing;
        return _blocks[kGrowing + (j >> kLastShift)].data() +
               (j & ((size_t(1) << kLastShift) - 1));
    }

    std::vector<RawTable<OptimizedNode>> _blocks;
    size_t _size = 0;

public:
    // Frees every node (the nodes have no destructor).
    void clear() {
        decltype(_blocks)().swap(_blocks);
        _size = 0;
    }
};

// The faces of one node: a range of the mesh's node face table.
using OptimizedNodeFaces = ArrayView<OptimizedFace*>;

// The segments of one face, one per slice from the face's `firstSlice` on. Face slicing
// points the list at a range of its part's segment index; push_back copies the list into
// storage of its own first. Holds pointers only: the slices own the segments.
class FaceSegments {
public:
    FaceSegments() = default;
    FaceSegments(const FaceSegments&) = delete;
    FaceSegments& operator=(const FaceSegments&) = delete;
    FaceSegments(FaceSegments&& other) noexcept
        : _first(other._first), _count(other._count), _capacity(other._capacity) {
        other._first = nullptr;
        other._count = other._capacity = 0;
    }
    FaceSegments& operator=(FaceSegments&& other) noexcept {
        if (this != &other) {
            clear();
            std::swap(_first, other._first);
            std::swap(_count, other._count);
            std::swap(_capacity, other._capacity);
        }
        return *this;
    }
    ~FaceSegments() { clear(); }

    // Views `count` pointers from `first` on, which must outlive the list's use.
    void view(Line2D* const* first, uint32_t count) {
        clear();
        _first = const_cast<Line2D**>(first);
        _count = count;
    }
    void push_back(Line2D* line) {
        if (_count >= _capacity) {  // full, or a view
            const uint32_t capacity = _count < 2 ? 2 : 2 * _count;
            Line2D** grown = new Line2D*[capacity];
            std::copy(_first, _first + _count, grown);
            if (_capacity) delete[] _first;
            _first = grown;
            _capacity = capacity;
        }
        _first[_count++] = line;
    }
    void clear() {
        if (_capacity) delete[] _first;
        _first = nullptr;
        _count = _capacity = 0;
    }

    size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    Line2D* operator[](size_t i) const { return _first[i]; }
    Line2D* const* begin() const { return _first; }
    Line2D* const* end() const { return _first + _count; }

private:
    Line2D** _first = nullptr;
    uint32_t _count = 0;
    uint32_t _capacity = 0;  // non-zero: `_first` is owned
};

// A face over three distinct nodes, linked to the faces across its edges (null at an open
// edge). `segments` and `firstSlice` belong to face slicing, which owns the segments.
struct OptimizedFace {
    OptimizedNode* a = nullptr;
    OptimizedNode* b = nullptr;
    OptimizedNode* c = nullptr;
    OptimizedFace* neighbourAB = nullptr;
    OptimizedFace* neighbourBC = nullptr;
    OptimizedFace* neighbourCA = nullptr;
    FaceSegments segments;
    uint32_t firstSlice = 0;     // set by face slicing
    uint32_t triangleIndex = 0;  // source triangle in the placed mesh
};

// One separate part of one mesh instance, placed in the build volume, with merged
// vertices and face neighbours. Owns its faces and nodes. One object is used by one
// thread at a time; different objects may be built on different threads at once.
class OptimizedMesh {
public:
    OptimizedMesh() = default;
    OptimizedMesh(const OptimizedMesh&) = delete;
    OptimizedMesh& operator=(const OptimizedMesh&) = delete;
    ~OptimizedMesh();

    // A new mesh (owned by the caller) with every triangle of `source` placed by the
    // row-major `matrix` (translation column in scene units of 100 micrometres); sets `box`.
    // `done` is false while the copy is made and true once it is complete.
    MeshModel* transformedCopy(const MeshModel* source, const double matrix[16], bool& done);

    // Builds the nodes and faces of `placed`; corners within `mergeTolerance` in one grid
    // cell share a node, and collapsed triangles give no face. Triangles with a corner that
    // is not finite or beyond the integer grid are skipped, with one line saying how many.
    void mergeVertices(const MeshModel* placed);

    // transformedCopy and mergeVertices in one, without the placed copy: each triangle of
    // `source` is placed as it is read. Same nodes, faces, box and log lines.
    void mergePlaced(const MeshModel* source, const double matrix[16], bool& done);

    // mergePlaced of the part mesh of `count` faces of `index` (`faceIds`, in the order
    // extractPart gives them), read from the index itself: triangle t is face faceIds[t].
    // Same box, log lines, nodes and faces as mergePlaced(index.extractPart(...)). Without
    // `link` the faces are left for linkFaces, so that the index can go first.
    // `readDone`, when set, is called once the index and `faceIds` are read no more,
    // before the face table is made: the caller may free them there.
    void mergeIndexed(const IndexModel& index, const uint32_t* faceIds, size_t count,
                      const double matrix[16], bool& done, bool link = true,
                      const std::function<void()>& readDone = nullptr);
    // Node face table of every face, then the face neighbours (the merges do it).
    void linkFaces();

    // The faces that use `node` (a node of this mesh), in creation order; none once the
    // node face table is released.
    OptimizedNodeFaces facesOf(const OptimizedNode& node) const {
        if (!_nodeFaces) return {};
        OptimizedFace* const* base = _nodeFaces.data();
        return {base + node.firstFace, base + node.firstFace + node.faceCount};
    }

    // Binary STL of the faces (millimetres, zero normals). Returns 0 on success, -1 when
    // the file cannot be opened or closed cleanly.
    int writeDebugSTL(const std::string& path) const;

    const OptimizedNodes& nodes() const { return _nodes; }

    // Frees the node face table (facesOf finds nothing after): of the job's steps only the
    // merge's face linking reads it.
    void releaseNodeFaces() { _nodeFaces.reset(); }

    // Frees the faces, the nodes and the segment index, keeping the box: once the contours
    // are assembled the later steps read only the box of a part.
    void releaseGeometry();

    std::vector<OptimizedFace*> faces;  // owned (kept in a pool), in source triangle order
    // The faces' segment lists one after the other, in face order (set by face slicing).
    RawTable<Line2D*> segmentIndex;
    uint32_t debugOutput = 0;           // non-zero: counts log and debug file
    int32_t mergeTolerance = 30;        // micrometres, at least 1
    BoundingBox box;                    // of the placed mesh, set by transformedCopy

private:
    // Merges the corners of `count` triangles, triangle t given by `source.at(t, scratch)`;
    // `extent` (the placed box) only guides how the work is split.
    // `readDone` as for mergeIndexed.
    template <class Source>
    void mergeTriangles(size_t count, const Source& source, const BoundingBox& extent,
                        bool link = true, const std::function<void()>& readDone = nullptr);
    // The node lookup of mergeTriangles on the calling thread, in triangle order; returns
    // the number of skipped triangles.
    template <class Source>
    uint64_t mergeInOrder(size_t count, const Source& source);
    // The same nodes and faces with the corners split by cell key over all cores.
    template <class Source>
    uint64_t mergeSharded(size_t count, const Source& source, const BoundingBox& extent,
                          const std::function<void()>& readDone);
    // Room for `count` faces, none constructed yet; freed with the mesh.
    OptimizedFace* newFaceBlock(size_t count);
    void freeFaceBlocks();

    struct FaceBlock {
        OptimizedFace* first;
        size_t count;  // constructed faces from `first` on
    };

    OptimizedNodes _nodes;
    // Faces in one block per merge.
    std::vector<FaceBlock> _faceBlocks;
    RawTable<OptimizedFace*> _nodeFaces;  // node face lists one after the other
};
