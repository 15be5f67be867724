// Fuzz target of the typed index arrays: a component type, an offset, a count, a stride
// and a vertex count taken from the input, over a buffer made of the remaining bytes.
// A view that makeIndexArray hands out must read every element inside the buffer (the
// buffer is an allocation of exactly its size, so AddressSanitizer sees one byte past it).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "geometry/intArrayBase.h"

namespace {

// Takes fixed-size fields from the front of the input; missing bytes read as zero.
class FieldReader {
public:
    FieldReader(const uint8_t* data, size_t size) : data(data), size(size) {}
    template <class T>
    T take()
    {
        T value = 0;
        const size_t n = size < sizeof(T) ? size : sizeof(T);
        if (n > 0)
            std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
    const uint8_t* data;
    size_t size;
};

void expect(bool condition)
{
    if (!condition)
        std::abort();
}

// Small numbers most of the time, so that views fit often; any 64-bit value otherwise.
uint64_t takeLength(FieldReader& in)
{
    const uint8_t kind = in.take<uint8_t>();
    if (kind & 0x80)
        return in.take<uint64_t>();
    return in.take<uint16_t>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FieldReader in(data, size);
    const uint8_t typeByte = in.take<uint8_t>();
    const int componentType = 5118 + typeByte % 10;  // 5120..5125 and a few around them
    const bool nullBuffer = typeByte >= 0xF0;
    const uint64_t byteOffset = takeLength(in);
    const uint64_t count = takeLength(in);
    const uint64_t stride = takeLength(in);
    const uint64_t vertexCount = takeLength(in);
    const uint64_t probe = takeLength(in);

    const size_t bufferSize = nullBuffer ? 0 : in.size;
    std::unique_ptr<unsigned char[]> buffer;
    if (!nullBuffer) {
        buffer.reset(new unsigned char[bufferSize]);
        if (bufferSize > 0)
            std::memcpy(buffer.get(), in.data, bufferSize);
    }

    std::unique_ptr<intArrayBase> view(
        makeIndexArray(componentType, buffer.get(), bufferSize, byteOffset, count, stride));
    if (!view)
        return 0;
    expect(componentType >= 5120 && componentType <= 5125);
    expect(view->size() == count);

    std::vector<uint32_t> indices;
    const bool ok = readIndexArray(*view, vertexCount, indices);
    expect(ok ? indices.size() == count : indices.empty());
    for (uint32_t index : indices)
        expect(index < vertexCount);

    // Positions at and past the end raise, and the view stays usable.
    for (uint64_t index : {count, count + probe, probe}) {
        if (index < count) {
            view->get(index);
            continue;
        }
        bool raised = false;
        try {
            view->get(index);
        } catch (const std::out_of_range&) {
            raised = true;
        }
        expect(raised);
    }
    if (count > 0)
        view->get(count - 1);
    return 0;
}
