#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "geometry/intArrayBase.h"

// The index view for one stored element type T (char, unsigned char, short, unsigned short,
// int, unsigned int). Signed values are sign-extended, so -1 reads as 4294967295. The view
// neither owns nor checks the buffer: makeIndexArray does the checking.
template <class T>
class intArray : public intArrayBase {
public:
    intArray(const unsigned char* data, uint64_t count, uint64_t stride)
        : data(data), count(count), stride(stride) {}

    uint32_t get(uint64_t index) const override {
        if (index >= count) {
            throw std::out_of_range(
                "Tried to access beyond the last element of an array adapter with count " +
                std::to_string(count) + " while getting elemnet number " + std::to_string(index));
        }
        // Little-endian and possibly unaligned; char is read as signed 8-bit everywhere.
        using Stored = std::conditional_t<std::is_same<T, char>::value, signed char, T>;
        using Bits = std::make_unsigned_t<Stored>;
        const unsigned char* p = data + index * stride;
        Bits bits = 0;
        for (size_t i = 0; i < sizeof(Bits); ++i) bits = Bits(bits | Bits(Bits(p[i]) << (8 * i)));
        Stored value;
        std::memcpy(&value, &bits, sizeof value);
        return static_cast<uint32_t>(static_cast<int64_t>(value));
    }

    uint64_t size() const override { return count; }

    const unsigned char* data;  // first element; not owned
    uint64_t count;             // elements
    uint64_t stride;            // bytes from one element to the next
};
