/*
 * Turns the description of a glTF accessor into an index view, and copies such a view into a
 * vector. makeIndexArray settles element size, stride and fit once, so the view's get has just the
 * position left to check. readIndexArray then tests the values against the vertex count, which the
 * view does not know.
 */
#include "geometry/intArrayBase.h"

#include "geometry/Log.h"
#include "geometry/intArray.h"

namespace {

// Size in bytes of a glTF index component type, 0 for a type we do not read.
uint64_t elementSize(int componentType) {
    switch (componentType) {
    case 5120:
    case 5121: return 1;
    case 5122:
    case 5123: return 2;
    case 5124:
    case 5125: return 4;
    default: return 0;
    }
}

}  // namespace

intArrayBase* makeIndexArray(int componentType, const unsigned char* buffer, uint64_t bufferSize,
                             uint64_t byteOffset, uint64_t count, uint64_t stride) {
    const uint64_t size = elementSize(componentType);
    if (size == 0) {
        SLOG_WARNING(Mesh) << "makeIndexArray" << " Component type " << componentType
                           << " is not an index type. Ignored.";
        return nullptr;
    }
    if (stride == 0) stride = size;  // glTF: no stride means tightly packed
    // The last element's end, offset + (count - 1) * stride + size, must not pass the buffer;
    // every step is checked for overflow since all three numbers come from the file.
    uint64_t end = 0;
    bool fits = buffer != nullptr || count == 0;
    // Skipped for an empty accessor, where count - 1 would wrap. Three unsigned shorts at offset 4
    // without a stride end at 2 * 2 + 4 + 2 = 10: a buffer of 10 bytes holds them, one of 9 does
    // not.
    if (fits && count > 0) {
        fits = !__builtin_mul_overflow(count - 1, stride, &end) &&
               !__builtin_add_overflow(end, byteOffset, &end) &&
               !__builtin_add_overflow(end, size, &end) && end <= bufferSize;
    }
    if (!fits) {
        SLOG_WARNING(Mesh) << "makeIndexArray" << " " << count << " elements of " << size
                           << " bytes at offset " << byteOffset << " with stride " << stride
                           << " do not fit a buffer of " << bufferSize << " bytes. Ignored.";
        return nullptr;
    }
    // For count 0 neither the buffer nor the offset was checked, so the offset is not added.
    const unsigned char* first = count > 0 ? buffer + byteOffset : buffer;
    switch (componentType) {
    case 5120: return new intArray<char>(first, count, stride);
    case 5121: return new intArray<unsigned char>(first, count, stride);
    case 5122: return new intArray<short>(first, count, stride);
    case 5123: return new intArray<unsigned short>(first, count, stride);
    case 5124: return new intArray<int>(first, count, stride);
    // Component type 5125: elementSize has turned down every other value by now.
    default: return new intArray<unsigned int>(first, count, stride);
    }
}

bool readIndexArray(const intArrayBase& view, uint64_t vertexCount, std::vector<uint32_t>& indices) {
    indices.clear();
    indices.reserve(view.size());
    for (uint64_t i = 0; i < view.size(); ++i) {
        const uint32_t index = view.get(i);
        // A negative stored index arrives as a large one (-1 as 4294967295), so this comparison
        // catches it as well.
        if (index >= vertexCount) {
            SLOG_WARNING(Mesh) << "readIndexArray" << " Index " << index << " at position " << i
                               << " is not below the vertex count " << vertexCount << ". Ignored.";
            indices.clear();
            return false;
        }
        indices.push_back(index);
    }
    return true;
}
