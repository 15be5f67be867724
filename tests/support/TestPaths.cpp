#include "support/TestPaths.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include <unistd.h>

std::string stlModel(const std::string& relative) {
    return std::string(STL_MODELS_DIR) + "/" + relative;
}

std::string testSchemaFile() { return SLICER_SCHEMA_FILE; }

std::string testSeedDir() { return SLICER_SEED_DIR; }

namespace {

// The folders this process made, removed when it ends.
class ScratchFolders {
public:
    ~ScratchFolders() {
        std::error_code ignored;
        for (const auto& dir : dirs_)
            std::filesystem::remove_all(dir, ignored);
    }
    void add(const std::filesystem::path& dir) {
        std::lock_guard<std::mutex> lock(mutex_);
        dirs_.push_back(dir);
    }

private:
    std::mutex mutex_;
    std::vector<std::filesystem::path> dirs_;
};

}  // namespace

std::string scratchDir(const std::string& name) {
    namespace fs = std::filesystem;
    static ScratchFolders made;
    // Tests run in parallel processes: one folder per process and name.
    const fs::path dir = fs::temp_directory_path() / "quintrel3d-tests" /
                         (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    made.add(dir);
    return dir.string();
}

std::string readFileBytes(const std::string& path) {
    // by its size in one read: a byte at a time costs much under the sanitizers
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    const std::streamoff size = in.tellg();
    if (size <= 0)
        return {};
    std::string bytes(size_t(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(size));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}
