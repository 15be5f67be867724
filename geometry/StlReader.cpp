#include "geometry/StlReader.h"

#include "geometry/StlBinary.h"

#include <botan/hash.h>
#include <botan/hex.h>

#include <boost/lexical_cast.hpp>

#include <cstring>
#include <fstream>
#include <iostream>

namespace {

constexpr std::streamoff kHeaderSize = 80;
constexpr std::streamoff kRecordSize = 50;

template <class Sink>
void readBinary(std::ifstream& in, Sink&& sink) {
    in.seekg(0);
    char head[84];
    in.read(head, sizeof head);
    unsigned char rec[kRecordSize];
    double v[9];
    for (;;) {
        in.read(reinterpret_cast<char*>(rec), kRecordSize);
        if (in.eof() || !in) break;
        for (int vertex = 0; vertex < 3; ++vertex) {
            const unsigned char* p = rec + 12 + 12 * vertex;
            v[vertex] = readFloatLE(p);
            v[3 + vertex] = readFloatLE(p + 4);
            v[6 + vertex] = readFloatLE(p + 8);
        }
        sink(v);
    }
}

// Perl's \s.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

struct Token {
    const char* begin;
    size_t size;
};

// Searches the line like the expression "\s*vertex\s+(\S+)\s+(\S+)\s+(\S+)": the first
// "vertex" followed by three blank-separated tokens.
bool findVertex(const std::string& line, Token (&tokens)[3]) {
    const char* end = line.data() + line.size();
    for (size_t pos = line.find("vertex"); pos != std::string::npos;
         pos = line.find("vertex", pos + 1)) {
        const char* p = line.data() + pos + 6;
        int found = 0;
        for (; found < 3; ++found) {
            const char* blank = p;
            while (p < end && isSpace(*p)) ++p;
            if (p == blank) break;
            const char* start = p;
            while (p < end && !isSpace(*p)) ++p;
            if (p == start) break;
            tokens[found] = {start, size_t(p - start)};
        }
        if (found == 3) return true;
    }
    return false;
}

void trim(std::string& line) {
    size_t b = 0, e = line.size();
    while (b < e && isSpace(line[b])) ++b;
    while (e > b && isSpace(line[e - 1])) --e;
    if (b > 0 || e < line.size()) line = line.substr(b, e - b);
}

bool isIgnoredKeywordLine(const std::string& line) {
    return line.find("solid") != std::string::npos || line.find("facet") != std::string::npos ||
           line.find("endloop") != std::string::npos;
}

template <class Sink>
void readAscii(std::ifstream& in, Sink&& sink) {
    std::string line;
    std::getline(in, line);  // rest of the solid line: its name
    int k = 0;
    double slot[3][3];
    Token tokens[3];
    while (!in.eof()) {
        std::getline(in, line);
        trim(line);
        if (isIgnoredKeywordLine(line)) continue;
        if (line.find("outer loop") != std::string::npos) {
            k = 0;
            continue;
        }
        if (k > 2 || !findVertex(line, tokens)) continue;
        try {
            for (int a = 0; a < 3; ++a)
                slot[k][a] = boost::lexical_cast<double>(tokens[a].begin, tokens[a].size);
        } catch (const boost::bad_lexical_cast&) {
            std::cout << "WARNING: Can't parse vertex line:" << line;
            k = 10;
            continue;
        }
        if (++k == 3) {
            const double v[9] = {slot[0][0], slot[1][0], slot[2][0], slot[0][1], slot[1][1],
                                 slot[2][1], slot[0][2], slot[1][2], slot[2][2]};
            sink(v);
        }
    }
}

}  // namespace

StlReaderBase::StlReaderBase() = default;
StlReaderBase::~StlReaderBase() = default;

int StlReaderBase::read(const char* fileName, FacetSink sink, void* owner) {
    _fileName = fileName;
    std::ifstream a(fileName, std::ios::binary | std::ios::ate);
    std::ifstream b(fileName, std::ios::binary);
    if (!a.is_open() || !b.is_open()) {
        std::cerr << "ERROR: Can't open stl file:" << fileName << '\n';
        return -1;
    }
    auto deliver = [&](const double* v) { sink(owner, v); };

    const std::streamoff size = a.tellg();
    a.seekg(kHeaderSize);
    _facetCount = 0;
    unsigned char count[4];
    a.read(reinterpret_cast<char*>(count), 4);
    if (a.gcount() == 4) {
        _facetCount = readU32LE(count);
        // 32-bit arithmetic on purpose: the count field decides, as in every STL reader.
        const uint32_t expected = 84u + 50u * _facetCount;
        _binary = size >= 0 && uint64_t(size) == uint64_t(expected);
        a.seekg(0);
        char magic[5] = {};
        a.read(magic, 5);
        if (_binary)
            readBinary(a, deliver);
        else if (a.gcount() == 5 && std::memcmp(magic, "solid", 5) == 0)
            readAscii(a, deliver);
    } else {
        _binary = false;
    }
    a.close();

    if (!_hash) _hash = Botan::HashFunction::create_or_throw("SHA-1");
    char block[2048];
    while (b.good()) {
        b.read(block, sizeof block);
        if (b.gcount() > 0)
            _hash->update(reinterpret_cast<const uint8_t*>(block), size_t(b.gcount()));
    }
    b.close();
    _sha1 = Botan::hex_encode(_hash->final(), true);
    std::cout << "readStlFile" << " _sha1 = " << _sha1 << '\n';
    return 0;
}
