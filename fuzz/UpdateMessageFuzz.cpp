// Fuzz target of the update description: the input is read as one message. A message that
// loads stores back as exactly the bytes it was read from, and those bytes load again into
// an equal message. (That forged counts ask for no large buffer is tested under an
// address-space cap in tests/update.)
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "update/UpdateFile.h"

namespace {

void expect(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input, std::ios::binary);
    UpdateFile::Message message;
    bool error = false;
    message.Load(in, error);
    if (error)
        return 0;
    const std::streamoff used = in.tellg();
    expect(used >= 0 && size_t(used) <= size);

    std::ostringstream out(std::ios::binary);
    message.Store(out, error);
    expect(!error);
    const std::string stored = out.str();
    expect(stored == input.substr(0, size_t(used)));  // the bytes behind it were not read

    std::istringstream again(stored, std::ios::binary);
    UpdateFile::Message reloaded;
    reloaded.Load(again, error);
    expect(!error);
    expect(reloaded.Equals(message));
    return 0;
}
