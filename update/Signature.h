#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Botan {
class Private_Key;
class Public_Key;
}  // namespace Botan

// Detached RSA signatures: PSS with SHA-256 ("EMSA4(SHA-256)"), the raw IEEE 1363 form
// (256 bytes for a 2048-bit key). Public keys are X.509 PEM files, private keys encrypted
// PKCS #8 PEM files. Paths are byte strings. Files are read whole; a file whose size does
// not fit a signed 32-bit count counts as unreadable. No exception leaves these classes.

// Verifies a file against its detached signature. Stateless.
class SignatureVerifier
{
public:
    // True when the signature file holds a valid signature of the data file under the
    // public key (an RSA key only). The error flag is set at entry and cleared only when both
    // files were read whole: false with the flag clear is a signature that does not verify.
    // A failure prints one line "CheckSignature" + its text (" cannot load public key",
    // " cannot open filename", ...). The key is loaded before the data file is opened.
    static bool CheckSignature(const std::string& publicKeyFile, const std::string& dataFile,
                               const std::string& signatureFile, bool& error);

    // The same over data already in memory, so that a caller parses exactly the bytes that
    // were verified. Lines and flag as above (the data lines cannot occur).
    static bool CheckSignature(const std::string& publicKeyFile, const std::vector<uint8_t>& data,
                               const std::string& signatureFile, bool& error);
};

// The producing side: key pairs and signatures. Pass phrases are always arguments.
class SignatureSigner
{
public:
    SignatureSigner();
    ~SignatureSigner();
    SignatureSigner(const SignatureSigner&) = delete;
    SignatureSigner& operator=(const SignatureSigner&) = delete;

    // A new RSA key pair (exponent 65537): the private key file encrypted under the pass
    // phrase, the held key read back from it, then the public key file. Existing files are
    // replaced. The flag ends set when the key cannot be read back or the public key file
    // cannot be written.
    void GenerateKeyPair(const std::string& passPhrase, const std::string& privateKeyFile,
                         const std::string& publicKeyFile, bool& error);
    // The held key becomes the one in the file; none is held when it cannot be read.
    void LoadPrivateKey(const std::string& passPhrase, const std::string& privateKeyFile,
                        bool& error);
    // Writes the key as X.509 PEM; only while a private key is held.
    void SavePublicKey(const Botan::Public_Key& publicKey, const std::string& publicKeyFile,
                       bool& error);
    // Writes the detached signature of the whole data file with the held key.
    void SignFile(const std::string& dataFile, const std::string& signatureFile, bool& error);

    size_t keySize = 2048;  // modulus bits of GenerateKeyPair

private:
    std::unique_ptr<Botan::Private_Key> privateKey;  // owned; null until a key is held
};
