#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <string>

// What one mesh file may produce before its reader refuses it. Both bounds are checked
// before the memory they stand for is allocated.
struct MeshFileLimits {
    uint64_t maxTriangles = 50'000'000;
    uint64_t maxBytes = uint64_t(4) << 30;  // the file and every file it names, together
};

// Runs one read of a mesh file: anything thrown inside ends it as a refusal, with its
// reason in `error`, told by `tell`, and -1 returned.
template <class Read, class Tell>
int refuseThrown(std::string& error, Read&& read, Tell&& tell)
{
    try {
        return read();
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read the file";
    } catch (const std::exception& e) {
        error = std::string("the file cannot be read: ") + e.what();
    } catch (...) {
        error = "the file cannot be read";
    }
    tell();
    return -1;
}
