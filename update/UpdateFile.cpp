#include "update/UpdateFile.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <ostream>

#include "geometry/Log.h"

namespace UpdateFile {

namespace {

// Bytes between the read position and the end of the stream; -1 when the stream cannot
// tell (it cannot seek).
std::streamoff updateBytesLeft(std::istream& in)
{
    std::streambuf* buffer = in.rdbuf();
    if (!buffer)
        return -1;
    const std::streampos here = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == std::streampos(-1))
        return -1;
    const std::streampos end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
    if (buffer->pubseekpos(here, std::ios::in) != here) {
        // lost our place: nothing more can be read
        in.setstate(std::ios::failbit);
        return 0;
    }
    if (end == std::streampos(-1))
        return -1;
    return end - here;
}

// Refuses a count like a short read: the flag and the stream's fail state are set.
void refuseCount(std::istream& in, bool& error)
{
    in.setstate(std::ios::failbit);
    error = true;
}

// A count that `left` bytes can hold, each item taking at least `leastBytes`.
bool countFits(int32_t count, int leastBytes, std::streamoff left)
{
    if (count < 0)
        return false;
    return left < 0 || int64_t(count) * leastBytes <= int64_t(left);
}

bool readUpdateInt32(std::istream& in, int32_t& value, bool& error)
{
    unsigned char bytes[4];
    in.read(reinterpret_cast<char*>(bytes), 4);
    if (!in) {
        error = true;
        return false;
    }
    value = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                    uint32_t(bytes[3]) << 24);
    return true;
}

void writeUpdateInt32(std::ostream& out, uint32_t value)
{
    const char bytes[4] = {char(value & 0xff), char((value >> 8) & 0xff),
                           char((value >> 16) & 0xff), char((value >> 24) & 0xff)};
    out.write(bytes, 4);
}

// The field keeps its value unless the whole string was read.
bool readUpdateString(std::istream& in, std::string& field, bool& error)
{
    int32_t count = 0;
    if (!readUpdateInt32(in, count, error))
        return false;
    const std::streamoff left = updateBytesLeft(in);
    if (!countFits(count, 1, left)) {
        refuseCount(in, error);
        return false;
    }
    // From a stream that cannot tell its size, in steps: the buffer never runs far ahead
    // of the bytes that arrived.
    const size_t step = left >= 0 ? size_t(count) : size_t(1) << 16;
    std::string bytes;
    while (bytes.size() < size_t(count)) {
        const size_t done = bytes.size();
        const size_t n = std::min(size_t(count) - done, step);
        bytes.resize(done + n);
        in.read(&bytes[done], std::streamsize(n));
        if (!in) {
            error = true;
            return false;
        }
    }
    field = std::move(bytes);
    return true;
}

void writeUpdateString(std::ostream& out, const std::string& value)
{
    writeUpdateInt32(out, uint32_t(value.size()));
    out.write(value.data(), std::streamsize(value.size()));
}

// Resizes the list to the stored count and loads every record; after a failure the stream
// stays failed, so the later records fail at their first read. False when the count itself
// could not be read or was refused.
template <class Record>
bool readUpdateList(std::istream& in, std::vector<Record>& list, bool& error)
{
    int32_t count = 0;
    if (!readUpdateInt32(in, count, error))
        return false;
    const std::streamoff left = updateBytesLeft(in);
    if (!countFits(count, Record::storedBytesAtLeast, left)) {
        refuseCount(in, error);
        return false;
    }
    if (left < 0) {
        // a stream that cannot tell its size: the list grows only by records that loaded
        list.clear();
        for (int32_t i = 0; i < count; ++i) {
            Record record;
            record.Load(in, error);
            if (!in)
                break;
            list.push_back(std::move(record));
        }
        return true;
    }
    list.resize(size_t(count));
    for (Record& record : list)
        record.Load(in, error);
    return true;
}

template <class Record>
bool updateListsEqual(const std::vector<Record>& a, const std::vector<Record>& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const Record& x, const Record& y) { return x.Equals(y); });
}

}  // namespace

void File::Load(std::istream& in, bool& error)
{
    if (!readUpdateString(in, description, error) || !readUpdateString(in, url, error))
        return;
    readUpdateString(in, sha1, error);
}

void File::Store(std::ostream& out, bool& error)
{
    writeUpdateString(out, description);
    writeUpdateString(out, url);
    writeUpdateString(out, sha1);
    if (!out.good())
        error = true;
}

void File::Dump()
{
    SLOG_DEBUG(Update) << "Dump" << ": start";
    SLOG_DEBUG(Update) << "description = " << description;
    SLOG_DEBUG(Update) << "url = " << url << " sha1 = " << sha1;
    SLOG_DEBUG(Update) << "Dump" << ": end";
}

bool File::Equals(const File& other) const
{
    return description == other.description && url == other.url && sha1 == other.sha1;
}

void Product::Load(std::istream& in, bool& error)
{
    if (!readUpdateString(in, name, error) || !readUpdateString(in, version, error) ||
        !readUpdateString(in, date, error) || !readUpdateString(in, description, error))
        return;
    readUpdateList(in, files, error);
}

void Product::Store(std::ostream& out, bool& error)
{
    writeUpdateString(out, name);
    writeUpdateString(out, version);
    writeUpdateString(out, date);
    writeUpdateString(out, description);
    writeUpdateInt32(out, uint32_t(files.size()));
    if (!out.good()) {
        error = true;
        return;
    }
    for (File& file : files)
        file.Store(out, error);
}

void Product::Dump()
{
    if (!logging::enabled(LogLevel::Debug, LogCategory::Update))
        return;
    SLOG_DEBUG(Update) << "Dump" << " : start";
    SLOG_DEBUG(Update) << "name = " << name << " version = " << version << " date = " << date;
    SLOG_DEBUG(Update) << "description = " << description;
    for (File& file : files)
        file.Dump();
    SLOG_DEBUG(Update) << "Dump" << " : end";
}

bool Product::Equals(const Product& other) const
{
    return name == other.name && version == other.version && date == other.date &&
           description == other.description && updateListsEqual(files, other.files);
}

void Message::Load(std::istream& in, bool& error)
{
    if (!readUpdateString(in, version, error) || !readUpdateList(in, products, error) ||
        !readUpdateList(in, obsoletes, error))
        return;
    readUpdateList(in, forbiddens, error);
}

void Message::Store(std::ostream& out, bool& error)
{
    writeUpdateString(out, version);
    if (!out.good()) {
        error = true;
        return;
    }
    for (std::vector<Product>* list : {&products, &obsoletes, &forbiddens}) {
        writeUpdateInt32(out, uint32_t(list->size()));
        if (!out.good()) {
            error = true;
            return;
        }
        for (Product& product : *list)
            product.Store(out, error);
    }
}

void Message::Dump()
{
    if (!logging::enabled(LogLevel::Debug, LogCategory::Update))
        return;
    SLOG_DEBUG(Update) << "Dump" << " : start";
    SLOG_DEBUG(Update) << "version = " << version;
    const std::pair<const char*, std::vector<Product>*> lists[] = {
        {"products[", &products}, {"obsoletes[", &obsoletes}, {"forbiddens[", &forbiddens}};
    for (const auto& [label, list] : lists) {
        for (size_t i = 0; i < list->size(); ++i) {
            SLOG_DEBUG(Update) << label << i << "]";
            (*list)[i].Dump();
        }
    }
    SLOG_DEBUG(Update) << "Dump" << " : end";
}

bool Message::Equals(const Message& other) const
{
    return version == other.version && updateListsEqual(products, other.products) &&
           updateListsEqual(obsoletes, other.obsoletes) &&
           updateListsEqual(forbiddens, other.forbiddens);
}

}  // namespace UpdateFile
