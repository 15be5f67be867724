#pragma once

#include <cstdint>
#include <vector>

// A read-only view of the vertex indices of one glTF accessor, whatever their stored type:
// every element comes back as an unsigned 32-bit index.
class intArrayBase {
public:
    virtual ~intArrayBase() = default;
    // The element at `index`; throws std::out_of_range at or beyond size().
    virtual uint32_t get(uint64_t index) const = 0;
    virtual uint64_t size() const = 0;
};

// The view for glTF component type 5120..5125 over `count` elements that start `byteOffset`
// bytes into a buffer of `bufferSize` bytes, `stride` bytes apart (0: tightly packed).
// Null, with one line saying why, for another type or elements that do not fit the buffer.
// Owned by the caller.
intArrayBase* makeIndexArray(int componentType, const unsigned char* buffer, uint64_t bufferSize,
                             uint64_t byteOffset, uint64_t count, uint64_t stride);

// All elements of `view` in order. False, with one line and `indices` emptied, when one of
// them is not below `vertexCount`.
bool readIndexArray(const intArrayBase& view, uint64_t vertexCount, std::vector<uint32_t>& indices);
