#pragma once
// The corpus bunny (file units metres, up axis +y) read into micrometres.
#include <botan/hash.h>

#include <fstream>
#include <iostream>
#include <string>

#include "geometry/MeshFacetAppender.h"
#include "geometry/MeshModel.h"
#include "geometry/StlReader.h"

namespace bench {

class BunnyReader : public StlReader<BunnyReader> {
public:
    BunnyReader() : appender(1e6) { _hash = Botan::HashFunction::create("SHA-1", ""); }
    void addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2, double z0, double z1,
                     double z2)
    {
        appender.add(x0, x1, x2, y0, y1, y2, z0, z1, z2);
    }
    MeshFacetAppender appender;
};

// False when the corpus (`modelsDir`, the benchmark's STL_MODELS_DIR) has no bunny; the
// reader's log is kept off the output.
inline bool readBunny(MeshModel& bunny, const std::string& modelsDir)
{
    const std::string path = modelsDir + "/objects/bunny.bin.stl";
    if (!std::ifstream(path))
        return false;
    BunnyReader reader;
    reader.appender.setTarget(&bunny);
    std::streambuf* out = std::cout.rdbuf(nullptr);
    reader.readStlFile(path.c_str());
    std::cout.rdbuf(out);
    return true;
}

} // namespace bench
