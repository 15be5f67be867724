#include "geometry/StlReader.h"

#include "geometry/HugePages.h"
#include "geometry/Log.h"
#include "geometry/MeshMemoryBudget.h"
#include "geometry/StlBinary.h"

#include <botan/hash.h>
#include <botan/hex.h>

#include <boost/lexical_cast.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <istream>
#include <new>
#include <string>
#include <system_error>
#include <thread>

struct HugePageRoomFree {
    void operator()(char* room) const { deleteHugePageRoom(room); }
};

// The file's bytes, read in one go when the size is known.
struct FileBytes {
    std::unique_ptr<char, HugePageRoomFree> data;
    size_t size = 0;       // bytes obtained
    int64_t fileSize = 0;  // the stream's length, or the bytes obtained when it cannot tell
    bool readError = false;
};

namespace {

constexpr size_t kHeaderSize = 80;
constexpr size_t kRecordSize = 50;
// A text facet as most files write it ("facet normal", "outer loop", three "vertex" lines
// and their ends, numbers of about ten digits).
constexpr uint64_t kUsualAsciiFacetBytes = 256;
// Files from this size on are hashed beside the parse.
constexpr size_t kHashAsideFrom = size_t(1) << 20;


// Appends `n` more bytes of room, keeping what was read.
void grow(FileBytes& bytes, size_t& capacity, size_t n) {
    std::unique_ptr<char, HugePageRoomFree> bigger(
        static_cast<char*>(newHugePageRoom(capacity + n)));  // not zero-filled
    if (bytes.size) std::memcpy(bigger.get(), bytes.data.get(), bytes.size);
    bytes.data.swap(bigger);
    capacity += n;
}

// The file in one read of its whole length (more only if it grew meanwhile). A failing
// read() keeps the bytes of the reads before it.
FileBytes loadFile(int fd) {
    FileBytes bytes;
    struct stat info;
    size_t capacity = 0;
    const bool sized = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0;
    grow(bytes, capacity, sized ? size_t(info.st_size) + 1 : 65536);
    for (;;) {
        if (bytes.size == capacity) grow(bytes, capacity, capacity);
        const ssize_t got = ::read(fd, bytes.data.get() + bytes.size, capacity - bytes.size);
        if (got > 0) {
            bytes.size += size_t(got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            bytes.readError = true;
            break;
        }
    }
    bytes.fileSize = sized ? int64_t(info.st_size) : int64_t(bytes.size);
    return bytes;
}

// A stream in blocks until its end or a read error (a failed read that is not the end).
// libstdc++ loses the count of a block whose read throws, so a read error keeps the
// blocks before it.
FileBytes loadStream(std::istream& in) {
    constexpr size_t kBlock = 4096;
    FileBytes bytes;
    size_t capacity = 0;
    while (in) {
        if (capacity - bytes.size < kBlock) grow(bytes, capacity, std::max(capacity, kBlock));
        in.read(bytes.data.get() + bytes.size, std::streamsize(kBlock));
        bytes.size += size_t(in.gcount());
        if (in.bad() || (in.fail() && !in.eof())) bytes.readError = true;
    }
    if (!bytes.data) grow(bytes, capacity, 1);
    bytes.fileSize = int64_t(bytes.size);
    return bytes;
}

template <class Sink>
void readBinary(const FileBytes& bytes, Sink&& sink) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data.get());
    double v[9];
    for (size_t at = kHeaderSize + 4; at + kRecordSize <= bytes.size; at += kRecordSize) {
        const unsigned char* rec = p + at;
        for (int vertex = 0; vertex < 3; ++vertex) {
            const unsigned char* c = rec + 12 + 12 * vertex;
            v[vertex] = readFloatLE(c);
            v[3 + vertex] = readFloatLE(c + 4);
            v[6 + vertex] = readFloatLE(c + 8);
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

// A view on one trimmed line of the file.
struct Line {
    const char* begin;
    const char* end;
    bool contains(const char* word, size_t n) const {
        for (const char* p = begin; p + n <= end; ++p) {
            p = static_cast<const char*>(std::memchr(p, word[0], size_t(end - p)));
            if (!p || p + n > end) return false;
            if (std::memcmp(p, word, n) == 0) return true;
        }
        return false;
    }
};

// Searches the line like the expression "\s*vertex\s+(\S+)\s+(\S+)\s+(\S+)": the first
// "vertex" followed by three blank-separated tokens.
bool findVertex(const Line& line, Token (&tokens)[3]) {
    const char* end = line.end;
    for (const char* at = line.begin; at + 6 <= end; ++at) {
        at = static_cast<const char*>(std::memchr(at, 'v', size_t(end - at)));
        if (!at || at + 6 > end) return false;
        if (std::memcmp(at, "vertex", 6) != 0) continue;
        const char* p = at + 6;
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

// The whole token as a number, as lexical_cast reads it. from_chars gives the same
// correctly rounded doubles far faster; what it refuses (a leading '+', out-of-range
// exponents, odd spellings) goes to lexical_cast, which decides as before.
double parseNumber(const Token& t) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(t.begin, t.begin + t.size, value);
    if (error == std::errc() && end == t.begin + t.size) return value;
    return boost::lexical_cast<double>(t.begin, t.size);
}

// How many "vertex" words the text holds: three for each facet it can give.
uint64_t vertexWords(const FileBytes& bytes) {
    uint64_t found = 0;
    const char* p = bytes.data.get();
    const char* const end = p + bytes.size;
    while (p + 6 <= end) {
        p = static_cast<const char*>(std::memchr(p, 'v', size_t(end - p)));
        if (!p || p + 6 > end) break;
        if (std::memcmp(p, "vertex", 6) == 0) {
            ++found;
            p += 6;
        } else {
            ++p;
        }
    }
    return found;
}

// Stops at the first facet the sink refuses.
template <class Sink>
void readAscii(const FileBytes& bytes, Sink&& sink, std::string& text) {
    const char* p = bytes.data.get() + 5;  // after "solid"
    const char* const fileEnd = bytes.data.get() + bytes.size;
    auto nextLine = [&](Line& line) {
        if (p >= fileEnd) return false;
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(fileEnd - p)));
        const char* lineEnd = eol ? eol : fileEnd;
        line.begin = p;
        line.end = lineEnd;
        p = eol ? eol + 1 : fileEnd;
        while (line.begin < line.end && isSpace(*line.begin)) ++line.begin;
        while (line.end > line.begin && isSpace(line.end[-1])) --line.end;
        return true;
    };
    Line line;
    nextLine(line);  // rest of the solid line: its name
    int k = 0;
    double slot[3][3];
    Token tokens[3];
    while (nextLine(line)) {
        if (line.contains("solid", 5) || line.contains("facet", 5) ||
            line.contains("endloop", 7))
            continue;
        if (line.contains("outer loop", 10)) {
            k = 0;
            continue;
        }
        if (k > 2 || !findVertex(line, tokens)) continue;
        try {
            for (int a = 0; a < 3; ++a) slot[k][a] = parseNumber(tokens[a]);
        } catch (const boost::bad_lexical_cast&) {
            text.assign(line.begin, line.end);
            SLOG_WARNING(Mesh) << "WARNING: Can't parse vertex line:" << text;
            k = 10;
            continue;
        }
        if (++k == 3) {
            const double v[9] = {slot[0][0], slot[1][0], slot[2][0], slot[0][1], slot[1][1],
                                 slot[2][1], slot[0][2], slot[1][2], slot[2][2]};
            if (!sink(v)) return;
        }
    }
}

}  // namespace

StlReaderBase::StlReaderBase() = default;
StlReaderBase::~StlReaderBase() = default;

namespace {

// Runs one read: anything thrown inside ends it as a refusal.
template <class Read>
int guarded(const char* name, std::string& error, Read&& read) {
    return refuseThrown(error, read, [&] {
        SLOG_ERROR(Mesh) << "readStlFile" << " " << name << " : " << error << ". File refused.";
    });
}

}  // namespace

namespace {

// The last part of a path: the subject of a reason shown beside the whole path.
std::string baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? std::string(slash + 1) : std::string(path);
}

// What the first bytes of a file that is no STL look like, for its reason.
std::string lookalike(const FileBytes& bytes) {
    const char* p = bytes.data.get();
    const char* const end = p + bytes.size;
    if (bytes.size >= 4 && std::memcmp(p, "glTF", 4) == 0) return ": it looks like a binary glTF file";
    while (p < end && isSpace(*p)) ++p;
    if (p < end && *p == '{') return ": it looks like a glTF file";
    // an OBJ's lines start with a keyword; the first of them that is no comment decides
    while (p < end && *p == '#') {
        const void* eol = std::memchr(p, '\n', size_t(end - p));
        p = eol ? static_cast<const char*>(eol) + 1 : end;
        while (p < end && isSpace(*p)) ++p;
    }
    for (const char* keyword : {"v ", "vn ", "vt ", "f ", "o ", "g ", "mtllib ", "usemtl ", "s "})
        if (size_t(end - p) >= std::strlen(keyword) && std::memcmp(p, keyword, std::strlen(keyword)) == 0)
            return ": it looks like an OBJ file";
    return std::string();
}

}  // namespace

int StlReaderBase::read(const char* fileName, FacetSink sink, ReserveSink reserve,
                        void* owner) {
    _fileName = fileName;
    _error.clear();
    _formatNote.clear();
    const std::string subject = baseName(fileName);
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below
    const int fd = ::open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        _error = subject + " cannot be opened";
        SLOG_ERROR(Mesh) << "ERROR: Can't open stl file:" << fileName;
        return -1;
    }
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } closing{fd};
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        _error = subject + " is not a regular file";
        SLOG_ERROR(Mesh) << "ERROR: Can't open stl file:" << fileName << " (not a regular file)";
        return -1;
    }
    if (uint64_t(info.st_size) > _limits.maxBytes) {
        _error = subject + " has " + std::to_string(info.st_size) + " bytes, more than the limit of " +
                 std::to_string(_limits.maxBytes);
        SLOG_ERROR(Mesh) << "readStlFile" << " " << fileName << " " << _error << ". File refused.";
        return -1;
    }
    // A binary file's size and count decide before a byte more is read: a file that claims
    // too many facets (a sparse one costs nothing to make) is neither read nor hashed.
    unsigned char head[kHeaderSize + 4];
    bool binary = false;
    uint32_t count = 0;
    if (uint64_t(info.st_size) >= sizeof head && ::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head)) {
        count = readU32LE(head + kHeaderSize);
        binary = 84u + 50u * uint64_t(count) == uint64_t(info.st_size);
        if (binary && count > _limits.maxTriangles) {
            _facetCount = count;
            _binary = true;
            _error = subject + " claims " + std::to_string(count) + " facets, more facets than the limit of " +
                     std::to_string(_limits.maxTriangles);
            SLOG_ERROR(Mesh) << "readStlFile" << " " << fileName << " " << _error << ". File refused.";
            return -1;
        }
    }
    // The file's bytes are held while its facets are built: both must fit the memory free.
    // A text file is weighed here at the usual size of a facet, and again by its facets
    // once its bytes are in.
    const uint64_t facets = binary ? count : uint64_t(info.st_size) / kUsualAsciiFacetBytes;
    const std::string tooLarge = meshMemory::memoryProblem(facets, uint64_t(info.st_size), _limits.memoryBudget());
    if (!tooLarge.empty()) {
        _facetCount = count;
        _binary = binary;
        _error = subject + " " + tooLarge;
        SLOG_ERROR(Mesh) << "readStlFile" << " " << fileName << " " << _error << ". File refused.";
        return -1;
    }
    return guarded(fileName, _error, [&]() {
        const FileBytes bytes = loadFile(fd);
        return parse(bytes, fileName, sink, reserve, owner);
    });
}

int StlReaderBase::readStream(std::istream& in, const char* name, FacetSink sink,
                              ReserveSink reserve, void* owner) {
    _fileName = name;
    _error.clear();
    _formatNote.clear();
    return guarded(name, _error, [&]() { return parse(loadStream(in), name, sink, reserve, owner); });
}

int StlReaderBase::parse(const FileBytes& bytes, const char* name, FacetSink sink,
                         ReserveSink reserve, void* owner) {
    if (bytes.readError)
        SLOG_WARNING(Mesh) << "readStlFile" << " Read error in file " << name << " after " << bytes.size
                           << " bytes: the facets before it are kept.";
    // the facets of a text file are only counted as they come
    uint64_t delivered = 0;
    bool overLimit = false;
    std::string memoryRefusal;  // the facets would not fit the memory free
    auto deliver = [&](const double* v) {
        if (delivered >= _limits.maxTriangles) {
            overLimit = true;
            return false;
        }
        ++delivered;
        sink(owner, v);
        return true;
    };

    _facetCount = 0;
    _binary = false;
    if (!_hash) _hash = Botan::HashFunction::create_or_throw("SHA-1");
    {
        // A large file is hashed on a second thread while its facets are parsed; both only
        // read the bytes. The guard joins it however the parse ends.
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data.get());
        Botan::HashFunction& hash = *_hash;
        std::thread hashing;
        if (bytes.size >= kHashAsideFrom) {
            try {
                hashing = std::thread([&hash, data, &bytes] { hash.update(data, bytes.size); });
            } catch (const std::system_error&) {
                // no thread to be had: hashed below, after the parse
            }
        }
        struct Join {
            std::thread& t;
            ~Join() {
                if (t.joinable()) t.join();
            }
        } join{hashing};

        if (bytes.size >= kHeaderSize + 4) {
            _facetCount = readU32LE(reinterpret_cast<const unsigned char*>(bytes.data.get()) + 80);
            // 64 bits: in 32 a count of 2^31 + 1 claims a 134-byte file
            const uint64_t expected = 84u + 50u * uint64_t(_facetCount);
            _binary = bytes.fileSize >= 0 && uint64_t(bytes.fileSize) == expected;
            if (_binary && _facetCount > _limits.maxTriangles) {
                overLimit = true;  // refused before the room is taken
            } else if (_binary) {
                if (reserve) reserve(owner, _facetCount);
                readBinary(bytes, deliver);
            } else if (std::memcmp(bytes.data.get(), "solid", 5) == 0) {
                // a file of short facets gives more of them than its size said
                const uint64_t facets = vertexWords(bytes) / 3;
                const std::string tooLarge = meshMemory::memoryProblem(facets, 0, _limits.memoryBudget());
                if (!tooLarge.empty()) {
                    memoryRefusal = baseName(name) + " " + tooLarge;
                } else {
                    if (reserve) reserve(owner, bytes.size / kUsualAsciiFacetBytes);
                    std::string text;
                    readAscii(bytes, deliver, text);
                }
            } else {
                _formatNote = baseName(name) + " is not an STL file: " + std::to_string(bytes.size) +
                              " bytes do not fit the " + std::to_string(_facetCount) +
                              " facets its count field gives, and it does not begin with \"solid\"" +
                              lookalike(bytes);
            }
        } else {
            _formatNote = baseName(name) + " holds " + std::to_string(bytes.size) +
                          " bytes, too few for an STL file" + lookalike(bytes);
        }
        if (!hashing.joinable()) hash.update(data, bytes.size);
    }
    _sha1 = Botan::hex_encode(_hash->final(), true);
    SLOG_DEBUG(Mesh) << "readStlFile" << " _sha1 = " << _sha1;
    if (!memoryRefusal.empty()) {
        _error = memoryRefusal;
        SLOG_ERROR(Mesh) << "readStlFile" << " " << name << " " << _error << ". File refused.";
        return -1;
    }
    if (overLimit) {
        _formatNote.clear();
        _error = baseName(name) + " has more facets than the limit of " + std::to_string(_limits.maxTriangles);
        SLOG_ERROR(Mesh) << "readStlFile" << " " << name << " " << _error << ". File refused.";
        return -1;
    }
    return 0;
}
