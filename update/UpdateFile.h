#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The records of the update description: a binary file of strings (a 32-bit byte count and
// the bytes) and counted lists of records, integers little-endian whatever the host, no
// header. Strings are raw bytes; nothing is converted.
//
// Error flags: an operation sets the flag when it fails and never clears it; the caller
// clears it before the call. Load refuses a count that the bytes left in the stream cannot
// hold (a negative count, a string longer than what is left, a list whose least size is
// larger) before anything is allocated, like a short read: the flag is set, the stream's
// fail state too, and Load stops. Streams are opened in binary mode by the caller.
// Not thread-safe; records are values.
namespace UpdateFile {

class LoadStoreInterface
{
public:
    virtual void Load(std::istream& in, bool& error) = 0;
    virtual void Store(std::ostream& out, bool& error) = 0;
    // Logs the record, line by line, at debug level.
    virtual void Dump() = 0;
    virtual ~LoadStoreInterface() = default;
};

// One downloadable file of a release.
class File : public LoadStoreInterface
{
public:
    std::string description;
    std::string url;
    std::string sha1;  // as published; shown, never computed here

    // Least bytes of a stored File: three empty strings.
    static constexpr int storedBytesAtLeast = 12;

    void Load(std::istream& in, bool& error) override;
    void Store(std::ostream& out, bool& error) override;
    void Dump() override;
    bool Equals(const File& other) const;
};

// One product at one version.
class Product : public LoadStoreInterface
{
public:
    std::string name;
    std::string version;
    std::string date;
    std::string description;
    std::vector<File> files;

    // Least bytes of a stored Product: four empty strings and a zero file count.
    static constexpr int storedBytesAtLeast = 20;

    void Load(std::istream& in, bool& error) override;
    void Store(std::ostream& out, bool& error) override;
    void Dump() override;
    bool Equals(const Product& other) const;
};

// The whole description.
class Message : public LoadStoreInterface
{
public:
    std::string version;
    std::vector<Product> products;
    std::vector<Product> obsoletes;   // only name and version matter
    std::vector<Product> forbiddens;  // only name and version matter

    void Load(std::istream& in, bool& error) override;
    void Store(std::ostream& out, bool& error) override;
    void Dump() override;
    bool Equals(const Message& other) const;
};

}  // namespace UpdateFile
