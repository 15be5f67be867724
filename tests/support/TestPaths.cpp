#include "support/TestPaths.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

std::string stlModel(const std::string& relative) {
    return std::string(STL_MODELS_DIR) + "/" + relative;
}

std::string testSchemaFile() { return SLICER_SCHEMA_FILE; }

std::string testSeedDir() { return SLICER_SEED_DIR; }

std::string scratchDir(const std::string& name) {
    namespace fs = std::filesystem;
    // Tests run in parallel processes: one folder per process and name.
    const fs::path dir = fs::temp_directory_path() / "quintrel3d-tests" /
                         (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}
