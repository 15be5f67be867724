#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <type_traits>

#include "geometry/MeshFileLimits.h"

namespace Botan {
class HashFunction;
}

struct FileBytes;

// The state and the file handling of the STL reader, shared by every owner.
class StlReaderBase {
public:
    StlReaderBase();
    StlReaderBase(const StlReaderBase&) = delete;
    StlReaderBase& operator=(const StlReaderBase&) = delete;
    ~StlReaderBase();

    bool _binary = false;         // last file was taken as binary STL
    uint32_t _facetCount = 0;     // the count at byte offset 80 of the last file
    const char* _fileName = nullptr;  // valid only during readStlFile
    std::string _sha1;            // upper-case hex SHA-1 of the last file opened
    std::unique_ptr<Botan::HashFunction> _hash;  // created by the owner ("SHA-1")
    MeshFileLimits _limits;       // a file past them is refused before it is read
    std::string _error;           // why the last read gave -1; empty after a read that gave 0
    // Why the last file that gave 0 held no facet by its form (neither binary by its size
    // nor text STL), naming the file; empty when it was read as binary or text STL.
    std::string _formatNote;

protected:
    // Facets are delivered grouped by axis: x0, x1, x2, y0, y1, y2, z0, z1, z2.
    using FacetSink = void (*)(void* owner, const double* xyz);
    // Told how many facets are about to come (a hint, may be null).
    using ReserveSink = void (*)(void* owner, uint64_t facets);
    int read(const char* fileName, FacetSink sink, ReserveSink reserve, void* owner);
    // The file is read once into memory, then parsed and hashed from there. A read error
    // ends the file: the facets of the bytes obtained are kept and one line naming the file
    // is logged. readStream does the same on a stream positioned at the file's start (in
    // blocks: a read error keeps the blocks before it). Returns 0, or -1 with `_error` for
    // a file past `_limits`; nothing is thrown out.
    int readStream(std::istream& in, const char* name, FacetSink sink, ReserveSink reserve,
                   void* owner);

private:
    int parse(const FileBytes& bytes, const char* name, FacetSink sink, ReserveSink reserve,
              void* owner);
};

// Gives its owner readStlFile. The owner derives from StlReader<Owner>, provides
// addStlFacet(x0, x1, x2, y0, y1, y2, z0, z1, z2) in file units, and sets _hash
// before the first read. An owner may also provide reserveStlFacets(uint64_t) to be told
// the number of facets before they come. Returns 0 when the file was opened (whatever it
// held), -1 with the reason in `_error` when it could not be opened, is no regular file
// (never opened so that it blocks: a FIFO or a device), or is past `_limits`; a binary
// file whose count field asks for more facets than `_limits` is refused from its size and
// count alone, before it is read or hashed. Every `_error` names the file.
template <class Owner>
class StlReader : public StlReaderBase {
public:
    int readStlFile(const char* fileName) { return read(fileName, &deliver, reserveSink(), this); }

protected:
    int readStlStream(std::istream& in, const char* name) {
        return readStream(in, name, &deliver, reserveSink(), this);
    }

private:
    template <class O, class = void>
    struct HasReserve : std::false_type {};
    template <class O>
    struct HasReserve<O, std::void_t<decltype(std::declval<O&>().reserveStlFacets(uint64_t()))>>
        : std::true_type {};

    static ReserveSink reserveSink() {
        if constexpr (HasReserve<Owner>::value)
            return &reserve;
        else
            return nullptr;
    }
    static void deliver(void* self, const double* v) {
        static_cast<Owner*>(static_cast<StlReader*>(self))
            ->addStlFacet(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    }
    static void reserve(void* self, uint64_t facets) {
        if constexpr (HasReserve<Owner>::value)
            static_cast<Owner*>(static_cast<StlReader*>(self))->reserveStlFacets(facets);
    }
};
