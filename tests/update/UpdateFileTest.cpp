// The update description's binary form: exact bytes, round trips, cut and forged input,
// failing output streams and the dump lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>

#include "support/AddressSpaceCap.h"
#include "update/UpdateFile.h"
#include "support/LogCapture.h"

using UpdateFile::File;
using UpdateFile::Message;
using UpdateFile::Product;

namespace {

// Builds the four bytes by shifts, so the expected data does not depend on the host's byte order:
// 258 gives 02 01 00 00.
std::string le32(uint32_t value)
{
    return {char(value & 0xff), char((value >> 8) & 0xff), char((value >> 16) & 0xff),
            char((value >> 24) & 0xff)};
}

File makeFile(const std::string& description, const std::string& url, const std::string& sha1)
{
    File file;
    file.description = description;
    file.url = url;
    file.sha1 = sha1;
    return file;
}

// The date is fixed and the description derived from the version, "2.1" giving "notes of 2.1"; the
// dump test spells out both.
Product makeProduct(const std::string& name, const std::string& version,
                    const std::vector<File>& files = {})
{
    Product product;
    product.name = name;
    product.version = version;
    product.date = "2024-03-01";
    product.description = "notes of " + version;
    product.files = files;
    return product;
}

// Two products of two files, one obsolete, one forbidden; raw bytes and empty strings too.
Message sampleMessage()
{
    Message message;
    message.version = "7";
    message.products = {
        makeProduct("slicer", "2.1", {makeFile("setup", "https://example.org/s.exe", "a1b2"),
                                      makeFile(std::string("z\0\xff", 3), "u", "")}),
        makeProduct("slicer-lite", "2.0", {makeFile("", "", ""), makeFile("d", "v", "x")})};
    message.obsoletes = {makeProduct("slicer", "1.9")};
    message.forbiddens = {makeProduct("slicer", "1.8.1")};
    return message;
}

// Fails the calling test if Store raises the flag, but still returns what was written. The
// reference is not const, so a test with a const message passes a copy.
std::string storeBytes(Message& message)
{
    std::ostringstream out(std::ios::binary);
    bool error = false;
    message.Store(out, error);
    EXPECT_FALSE(error);
    return out.str();
}

// Hands out its bytes but cannot seek, like a pipe.
class UnseekableBuffer : public std::streambuf
{
public:
    explicit UnseekableBuffer(std::string bytes) : bytes(std::move(bytes))
    {
        // The parameter has been moved from and hides the member, hence `this->`. The whole string
        // is the get area; the base class reports end of file behind it and refuses every seek, so
        // tellg() gives -1.
        char* begin = &this->bytes[0];
        setg(begin, begin, begin + this->bytes.size());
    }

private:
    std::string bytes;
};

// Takes `room` bytes, then refuses every write.
class LimitedSink : public std::streambuf
{
public:
    explicit LimitedSink(size_t room) : room(room) {}

protected:
    int_type overflow(int_type c) override
    {
        // An eof argument carries no character to store, and there is no put area to flush, so
        // this counts as success.
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (taken >= room)
            return traits_type::eof();
        ++taken;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        // `taken` never exceeds `room`, so the difference cannot wrap. With room for 6, two writes
        // of 4 bytes are accepted as 4 and 2; the short second count makes ostream::write set
        // badbit.
        const std::streamsize accepted = std::min<std::streamsize>(n, room - taken);
        taken += size_t(accepted);
        return accepted;
    }

private:
    size_t room;
    size_t taken = 0;
};

// The two kinds of input are loaded differently: only a seekable stream can tell how many bytes
// are left to check a count against.
enum class Source { Seekable, Unseekable };

bool loadFrom(Source source, const std::string& bytes, Message& message)
{
    bool error = false;
    if (source == Source::Seekable) {
        std::istringstream in(bytes, std::ios::binary);
        message.Load(in, error);
    } else {
        UnseekableBuffer buffer(bytes);
        std::istream in(&buffer);
        message.Load(in, error);
    }
    return error;
}

// A cut never leaves half a field: each string is empty or whole; a list is unread, of its
// stored size, or (from a stream that cannot seek) of the records that loaded.
void expectNoPartialField(const std::string& loaded, const std::string& original)
{
    EXPECT_TRUE(loaded.empty() || loaded == original);
}
// Declared ahead because products hold file lists: the record check for a product calls the list
// check, which calls the record check again.
template <class Record>
void expectNoPartialList(const std::vector<Record>& loaded, const std::vector<Record>& original);
void expectNoPartialRecord(const File& loaded, const File& original)
{
    expectNoPartialField(loaded.description, original.description);
    expectNoPartialField(loaded.url, original.url);
    expectNoPartialField(loaded.sha1, original.sha1);
}
void expectNoPartialRecord(const Product& loaded, const Product& original)
{
    expectNoPartialField(loaded.name, original.name);
    expectNoPartialField(loaded.version, original.version);
    expectNoPartialField(loaded.date, original.date);
    expectNoPartialField(loaded.description, original.description);
    expectNoPartialList(loaded.files, original.files);
}
// The body must stay below both expectNoPartialRecord overloads. The records live in namespace
// UpdateFile, so a lookup at instantiation would not find an overload declared later in this
// namespace.
template <class Record>
void expectNoPartialList(const std::vector<Record>& loaded, const std::vector<Record>& original)
{
    // Leaves the function on failure, which keeps original[i] in range below. Records that were
    // sized but not yet read pass, as their strings are empty.
    ASSERT_LE(loaded.size(), original.size());
    for (size_t i = 0; i < loaded.size(); ++i)
        expectNoPartialRecord(loaded[i], original[i]);
}

}  // namespace

TEST(UpdateFileTest, EmptyMessageIsSixteenZeroBytesBothWays)
{
    // Four counts of four bytes each: the length of the version and the sizes of the three lists.
    Message empty;
    EXPECT_EQ(storeBytes(empty), std::string(16, '\0'));

    Message loaded = sampleMessage();  // loading replaces every field and list
    EXPECT_FALSE(loadFrom(Source::Seekable, std::string(16, '\0'), loaded));
    EXPECT_TRUE(loaded.Equals(Message()));
}

TEST(UpdateFileTest, ProductBytesAreLittleEndianCountsAndRawStrings)
{
    // The length 258 has two different non-zero bytes, so a swapped order would show. The explicit
    // lengths of the literals keep their zero bytes, which would otherwise end the string.
    Product product = makeProduct("p", std::string(258, 'v'));
    product.date = "";
    product.description = std::string("\0\x01", 2);
    std::ostringstream out(std::ios::binary);
    bool error = false;
    product.Store(out, error);
    EXPECT_FALSE(error);
    // 258 = 0x0102: the low byte first, whatever the host
    const std::string expected = le32(1) + "p" + std::string("\x02\x01\0\0", 4) +
                                 std::string(258, 'v') + le32(0) + le32(2) +
                                 std::string("\0\x01", 2) + le32(0);
    EXPECT_EQ(out.str(), expected);
}

TEST(UpdateFileTest, RoundTripKeepsEveryFieldAndOrder)
{
    Message message = sampleMessage();
    const std::string bytes = storeBytes(message);
    // Both kinds of stream must give the same result. The single checks after Equals pin the order
    // and the raw bytes without relying on Equals alone.
    for (Source source : {Source::Seekable, Source::Unseekable}) {
        Message loaded;
        EXPECT_FALSE(loadFrom(source, bytes, loaded));
        EXPECT_TRUE(loaded.Equals(message));
        ASSERT_EQ(loaded.products.size(), 2u);
        EXPECT_EQ(loaded.products[1].name, "slicer-lite");
        EXPECT_EQ(loaded.products[0].files[1].description, std::string("z\0\xff", 3));
        EXPECT_EQ(loaded.forbiddens[0].version, "1.8.1");
    }
}

TEST(UpdateFileTest, TrailingBytesAreIgnored)
{
    Message message = sampleMessage();
    const std::string bytes = storeBytes(message);
    // Read as a count, the first four extra bytes would be 0x7fffffff, so a loader that went on
    // past the last list would fail.
    std::istringstream in(bytes + std::string("\xff\xff\xff\x7f trailing", 13), std::ios::binary);
    Message loaded;
    bool error = false;
    loaded.Load(in, error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(loaded.Equals(message));
    EXPECT_EQ(in.tellg(), std::streampos(bytes.size()));  // nothing behind it was read
}

TEST(UpdateFileTest, EveryProperPrefixSetsTheFlagAndLeavesNoPartialField)
{
    const Message message = sampleMessage();
    Message copy = message;
    const std::string bytes = storeBytes(copy);
    for (Source source : {Source::Seekable, Source::Unseekable}) {
        // The full size is left out, as that is a complete message. The version "7" fills bytes 0
        // to 4: a cut at 4 has its length but no text, so it must stay empty; a cut at 5 has it
        // whole but lacks the product count.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            SCOPED_TRACE(cut);
            Message loaded;
            EXPECT_TRUE(loadFrom(source, bytes.substr(0, cut), loaded));
            expectNoPartialField(loaded.version, message.version);
            expectNoPartialList(loaded.products, message.products);
            expectNoPartialList(loaded.obsoletes, message.obsoletes);
            expectNoPartialList(loaded.forbiddens, message.forbiddens);
        }
    }
}

namespace {

// The counts of a message of one product with one file.
enum class Count { None, Version, Products, ProductName, Files, FileUrl, Obsoletes, Forbiddens };

struct ForgedCount {
    Count count;
    const char* name;
};

// The message's bytes with `forged` replaced; every other byte stays as stored.
std::string messageWithCount(Count forged, int32_t value)
{
    // Swaps in the forged value at one place only; Count::None matches no field and gives a valid
    // message. A value of -1 becomes the bytes ff ff ff ff.
    auto count = [&](Count which, uint32_t real) {
        return le32(which == forged ? uint32_t(value) : real);
    };
    // The text keeps its real length even when its count is forged: a forged url count is still
    // followed by the 20 characters of the url.
    auto string = [&](Count which, const std::string& text) {
        return count(which, uint32_t(text.size())) + text;
    };
    auto plain = [](const std::string& text) { return le32(uint32_t(text.size())) + text; };
    return string(Count::Version, "3") + count(Count::Products, 1) +
           string(Count::ProductName, "slicer") + plain("2.0") + plain("today") +
           plain("notes") + count(Count::Files, 1) + plain("setup") +
           string(Count::FileUrl, "https://example.org/") + plain("ff00") +
           count(Count::Obsoletes, 0) + count(Count::Forbiddens, 0);
}

// The field of the forged count got no value and the list no size.
bool forgedFieldIsUntouched(const Message& loaded, Count forged)
{
    // A missing parent record leaves a null pointer, and the cases below then return false: the
    // load must have got as far as the forged field.
    const Product* product = loaded.products.empty() ? nullptr : &loaded.products[0];
    const File* file = product && !product->files.empty() ? &product->files[0] : nullptr;
    switch (forged) {
    case Count::Version: return loaded.version.empty();
    case Count::Products: return loaded.products.empty();
    case Count::ProductName: return product && product->name.empty();
    case Count::Files: return product && product->files.empty();
    case Count::FileUrl: return file && file->url.empty();
    case Count::Obsoletes: return loaded.obsoletes.empty();
    case Count::Forbiddens: return loaded.forbiddens.empty();
    case Count::None: break;
    }
    return false;
}

}  // namespace

// A forged count fails like a short read before anything is sized by it: no exception, no
// gigabyte request (the loads run under an address-space cap), the list left unsized.
TEST(UpdateFileTest, NegativeAndHugeCountsFailAtOnce)
{
    const ForgedCount counts[] = {
        {Count::Version, "version string"},    {Count::Products, "product list"},
        {Count::ProductName, "a product's name"}, {Count::Files, "file list"},
        {Count::FileUrl, "a file's url"},      {Count::Obsoletes, "obsolete list"},
        {Count::Forbiddens, "forbidden list"},
    };
    {
        // The control case: the bytes put together by hand must load when nothing is forged.
        // Otherwise the errors below could come from a wrong layout and not from the count.
        Message intact;
        ASSERT_FALSE(loadFrom(Source::Seekable, messageWithCount(Count::None, 0), intact));
        ASSERT_EQ(intact.products.size(), 1u);
        ASSERT_EQ(intact.products[0].files.size(), 1u);
    }
    for (const ForgedCount& forged : counts) {
        // -1 has all bits set and is negative as a signed count. 0x7fffffff is the largest
        // positive one, so a test of the sign alone lets it through; it has to be compared with
        // the bytes that are there.
        for (int32_t value : {-1, 0x7fffffff}) {
            for (Source source : {Source::Seekable, Source::Unseekable}) {
                SCOPED_TRACE(std::string(forged.name) + " " + std::to_string(value) +
                             (source == Source::Seekable ? " seekable" : " unseekable"));
                const std::string bytes = messageWithCount(forged.count, value);
                // The bytes are built before the capped call, which covers the load and its check.
                // For a seekable source both the flag and the untouched field count, for the other
                // the flag alone.
                expectWithinAddressSpaceCap([&] {
                    Message loaded;
                    const bool error = loadFrom(source, bytes, loaded);
                    // from a stream that cannot seek, a list grows by the records that load
                    return error && (source == Source::Unseekable ||
                                     forgedFieldIsUntouched(loaded, forged.count));
                });
            }
        }
    }
}

// The store tests the stream after each group of writes, so a sink that runs out of room at
// any byte is reported.
TEST(UpdateFileTest, StoreIntoAFailingStreamSetsTheFlag)
{
    Message message = sampleMessage();
    const size_t size = storeBytes(message).size();
    // Each room below the full size stops the store at a different byte, from the first count to
    // the last.
    for (size_t room = 0; room < size; ++room) {
        SCOPED_TRACE(room);
        LimitedSink sink(room);
        std::ostream out(&sink);
        bool error = false;
        message.Store(out, error);
        EXPECT_TRUE(error);
    }
    // Room for exactly the full size must succeed, which shows that the failures above come from
    // the missing room and not from the sink itself.
    LimitedSink roomy(size);
    std::ostream out(&roomy);
    bool error = false;
    message.Store(out, error);
    EXPECT_FALSE(error);
}

TEST(UpdateFileTest, ErrorFlagIsNeverCleared)
{
    Message message = sampleMessage();
    std::ostringstream out(std::ios::binary);
    // Starts as already failed. Since neither call resets the flag, a caller can pass one flag
    // through several calls and test it once at the end.
    bool error = true;
    message.Store(out, error);
    EXPECT_TRUE(error);
    std::istringstream in(out.str(), std::ios::binary);
    message.Load(in, error);
    EXPECT_TRUE(error);
}

TEST(UpdateFileTest, DumpOfOneProductWithOneFileIsTwelveLines)
{
    Message message;
    message.version = "5";
    message.products = {makeProduct("slicer", "2.1", {makeFile("setup", "https://x/s", "a1")})};
    captureLog();
    message.Dump();
    // The order shows the nesting: the file's lines come before the end of its product, and that
    // before the end of the message. The file's markers have no space before the colon, unlike the
    // other two, and the comparison is exact.
    EXPECT_EQ(capturedLog(),
              "Dump : start\n"
              "version = 5\n"
              "products[0]\n"
              "Dump : start\n"
              "name = slicer version = 2.1 date = 2024-03-01\n"
              "description = notes of 2.1\n"
              "Dump: start\n"
              "description = setup\n"
              "url = https://x/s sha1 = a1\n"
              "Dump: end\n"
              "Dump : end\n"
              "Dump : end\n");
}

TEST(UpdateFileTest, DumpIndexesEachListFromZero)
{
    Message message;
    message.obsoletes = {makeProduct("a", "1"), makeProduct("b", "2")};
    message.forbiddens = {makeProduct("c", "3")};
    captureLog();
    message.Dump();
    const std::string text = capturedLog();
    const size_t first = text.find("obsoletes[0]\n");
    const size_t second = text.find("obsoletes[1]\n");
    const size_t forbidden = text.find("forbiddens[0]\n");
    // npos is the largest size_t, so a missing line would pass as the right side of EXPECT_LT;
    // these checks must come first.
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(forbidden, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(second, forbidden);
    // An empty list leaves no line at all, not even a heading.
    EXPECT_EQ(text.find("products["), std::string::npos);
}
