#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Botan {
class HashFunction;
}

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

protected:
    // Facets are delivered grouped by axis: x0, x1, x2, y0, y1, y2, z0, z1, z2.
    using FacetSink = void (*)(void* owner, const double* xyz);
    int read(const char* fileName, FacetSink sink, void* owner);
};

// Gives its owner readStlFile. The owner derives from StlReader<Owner>, provides
// addStlFacet(x0, x1, x2, y0, y1, y2, z0, z1, z2) in file units, and sets _hash
// before the first read. Returns 0 when the file was opened (whatever it held),
// -1 when it could not be opened.
template <class Owner>
class StlReader : public StlReaderBase {
public:
    int readStlFile(const char* fileName) { return read(fileName, &deliver, this); }

private:
    static void deliver(void* self, const double* v) {
        static_cast<Owner*>(static_cast<StlReader*>(self))
            ->addStlFacet(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    }
};
