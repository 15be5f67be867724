/*
 * Verifies detached RSA signatures with Botan, and creates the keys and signatures for them. Both
 * CheckSignature overloads run checkSignatureSteps and differ only in the callback that supplies
 * the data. The signing side keeps one key in `privateKey`, which GenerateKeyPair or
 * LoadPrivateKey must fill before SavePublicKey or SignFile can succeed. Botan's exceptions are
 * caught and become the `error` flag. For a check, the returned bool is a verdict on the signature
 * only when `error` is false.
 */
#include "update/Signature.h"

#include "geometry/Log.h"

#include <botan/auto_rng.h>
#include <botan/pkcs8.h>
#include <botan/pubkey.h>
#include <botan/rsa.h>
#include <botan/x509_key.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <fstream>
#include <limits>
#include <new>
#include <utility>

namespace {

// PSS padding over a SHA-256 hash, in Botan's naming. Verifier and signer share it, and signatures
// made under one encoding do not verify under another.
const char* const signatureEncoding = "EMSA4(SHA-256)";

void logCheckSignature(const char* text)
{
    SLOG_ERROR(Update) << "CheckSignature" << text;
}

// Reads the whole file into `bytes`; false when the size cannot be taken or does not fit a
// signed 32-bit count, no buffer can be had, or the read falls short. `delivered`: bytes
// the read gave.
bool readWholeSignedFile(std::ifstream& in, std::vector<uint8_t>& bytes,
                         std::streamsize& delivered)
{
    // Set before the early returns, so a caller that logs the count prints 0 and not a leftover.
    delivered = 0;
    in.seekg(0, std::ios::end);
    // tellg() gives -1 on a failed stream, which the size test below turns away. A file of
    // 2147483647 bytes still passes, one byte more does not.
    const std::streamoff size = in.tellg();
    if (!in || size < 0 || size > std::numeric_limits<int32_t>::max())
        return false;
    in.seekg(0, std::ios::beg);
    try {
        // An empty file is no failure: nothing is allocated, the read of zero bytes succeeds and
        // the result is an empty vector.
        bytes.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    delivered = in.gcount();
    // A short read sets the stream's fail bit. If the file shrank from 100 to 60 bytes after it
    // was measured, the result is false with `delivered` at 60.
    return bool(in);
}

// An RSA public key from the key file; null when there is none. Other kinds are refused:
// an EC key loads but throws at the verdict.
std::unique_ptr<Botan::Public_Key> loadRsaPublicKey(const std::string& publicKeyFile)
{
    try {
        // load_key throws on a missing or malformed file. The handler swallows that, so the caller
        // gets the same null as for a key of another kind. The unique_ptr takes ownership of what
        // was loaded.
        std::unique_ptr<Botan::Public_Key> key(Botan::X509::load_key(publicKeyFile));
        if (key && key->algo_name() == "RSA")
            return key;
    } catch (const std::exception&) {
    }
    return nullptr;
}

// CheckSignature's steps around the data: `readData` gives the data (it may fill the
// storage it is handed), or prints why it cannot and gives null.
template <class ReadData>
bool checkSignatureSteps(const std::string& publicKeyFile, const std::string& signatureFile,
                         bool& error, ReadData readData)
{
    // Starts as true and is cleared only when all input has been read, so each early return counts
    // as a check that could not be made, not as a bad signature.
    error = true;
    try {
        const std::unique_ptr<Botan::Public_Key> key = loadRsaPublicKey(publicKeyFile);
        if (!key) {
            logCheckSignature(" cannot load public key");
            return false;
        }
        Botan::PK_Verifier verifier(*key, signatureEncoding, Botan::IEEE_1363);

        // Lives here and not in the callback, because the pointer that readData returns may point
        // into it and is used after the callback has ended.
        std::vector<uint8_t> storage;
        const std::vector<uint8_t>* data = readData(storage);
        if (!data)
            return false;
        verifier.update(*data);

        std::ifstream in(signatureFile, std::ios::binary);
        if (!in.is_open()) {
            logCheckSignature(" cannot open signature filename");
            return false;
        }
        std::vector<uint8_t> signature;
        std::streamsize delivered = 0;
        if (!readWholeSignedFile(in, signature, delivered)) {
            logCheckSignature(" cannot read file");
            SLOG_ERROR(Update) << "CheckSignature" << " read size = " << delivered;
            return false;
        }
        in.close();
        // From here on, false means that the signature does not match. Should check_signature
        // throw, the handler sets the flag again.
        error = false;
        return verifier.check_signature(signature);
    } catch (const std::exception&) {
        // Botan's refusals of a key it loaded; the verdict cannot be trusted
        logCheckSignature(" cannot load public key");
        error = true;
        return false;
    }
}

}  // namespace

bool SignatureVerifier::CheckSignature(const std::string& publicKeyFile,
                                       const std::string& dataFile,
                                       const std::string& signatureFile, bool& error)
{
    return checkSignatureSteps(publicKeyFile, signatureFile, error,
                               [&dataFile](std::vector<uint8_t>& storage) {
                                   // A typed null gives the lambda's returns one common type; a
                                   // bare nullptr would break the deduction of its return type.
                                   // The as_const in the last return serves the same end.
                                   const std::vector<uint8_t>* none = nullptr;
                                   std::ifstream in(dataFile, std::ios::binary);
                                   if (!in.is_open()) {
                                       logCheckSignature(" cannot open filename");
                                       return none;
                                   }
                                   std::streamsize delivered = 0;
                                   if (!readWholeSignedFile(in, storage, delivered)) {
                                       logCheckSignature(" cannot read filename");
                                       return none;
                                   }
                                   return &std::as_const(storage);
                               });
}

bool SignatureVerifier::CheckSignature(const std::string& publicKeyFile,
                                       const std::vector<uint8_t>& data,
                                       const std::string& signatureFile, bool& error)
{
    // The callback leaves the storage unused and returns the caller's own vector. The verdict
    // therefore covers exactly the bytes in memory, even if a file they came from has changed
    // since.
    return checkSignatureSteps(publicKeyFile, signatureFile, error,
                               [&data](std::vector<uint8_t>&) { return &data; });
}

SignatureSigner::SignatureSigner() = default;
SignatureSigner::~SignatureSigner() = default;

// The new key is written out, loaded back from its file, and the public key is derived from the
// loaded one. The pass phrase and the stored private key are thereby tried before a public key is
// written.
void SignatureSigner::GenerateKeyPair(const std::string& passPhrase,
                                      const std::string& privateKeyFile,
                                      const std::string& publicKeyFile, bool& error)
{
    try {
        Botan::AutoSeeded_RNG rng;
        const Botan::RSA_PrivateKey key(rng, keySize, 65537);
        // The 300 ms is the time Botan aims to spend deriving the encryption key from the pass
        // phrase, which makes each guess at the phrase slow.
        const std::string pem =
            Botan::PKCS8::PEM_encode(key, rng, passPhrase, std::chrono::milliseconds(300));
        std::ofstream out(privateKeyFile, std::ios::binary | std::ios::trunc);
        out.write(pem.data(), std::streamsize(pem.size()));
    } catch (const std::exception&) {
        // no key made: an older file must not be read back as if it were the new one
        privateKey.reset();
        error = true;
        return;
    }
    LoadPrivateKey(passPhrase, privateKeyFile, error);
    // The cast gives null both when loading failed and when the key is of another kind, so one
    // test covers the two.
    const auto* rsa = dynamic_cast<const Botan::RSA_PrivateKey*>(privateKey.get());
    if (!rsa) {
        error = true;
        return;
    }
    try {
        // Built from the modulus and the public exponent alone, so the object handed on to be
        // saved holds no private part.
        const Botan::RSA_PublicKey publicKey(rsa->get_n(), rsa->get_e());
        SavePublicKey(publicKey, publicKeyFile, error);
    } catch (const std::exception&) {
        error = true;
    }
}

void SignatureSigner::LoadPrivateKey(const std::string& passPhrase,
                                     const std::string& privateKeyFile, bool& error)
{
    // The earlier key goes first: after a failed load SignFile reports an error and does not sign
    // with a key the caller no longer means.
    privateKey.reset();
    try {
        Botan::AutoSeeded_RNG rng;
        privateKey.reset(Botan::PKCS8::load_key(privateKeyFile, rng, passPhrase));
    } catch (const std::exception&) {
        privateKey.reset();  // missing, malformed or under another pass phrase
    }
    error = !privateKey;
}

void SignatureSigner::SavePublicKey(const Botan::Public_Key& publicKey,
                                    const std::string& publicKeyFile, bool& error)
{
    // A private key must be loaded even though the key written is the argument.
    if (!privateKey) {
        error = true;
        return;
    }
    try {
        const std::string pem = Botan::X509::PEM_encode(publicKey);
        std::ofstream out(publicKeyFile, std::ios::binary | std::ios::trunc);
        out.write(pem.data(), std::streamsize(pem.size()));
        // Closed before the test because buffered bytes may reach the disk only now, and a full
        // disk shows up here. A file that could not be opened also ends in fail().
        out.close();
        error = out.fail();
    } catch (const std::exception&) {
        error = true;
    }
}

void SignatureSigner::SignFile(const std::string& dataFile, const std::string& signatureFile,
                               bool& error)
{
    if (!privateKey) {
        error = true;
        return;
    }
    try {
        // PSS mixes a random salt into each signature, so signing the same file twice gives
        // different bytes, and both verify.
        Botan::AutoSeeded_RNG rng;
        Botan::PK_Signer signer(*privateKey, rng, signatureEncoding, Botan::IEEE_1363);
        std::ifstream in(dataFile, std::ios::binary);
        std::vector<uint8_t> data;
        std::streamsize delivered = 0;
        if (!in.is_open() || !readWholeSignedFile(in, data, delivered)) {
            error = true;
            return;
        }
        signer.update(data);
        in.close();
        const std::vector<uint8_t> signature = signer.signature(rng);

        // Opened only once the signature exists, so an error in reading or signing leaves an
        // earlier signature file as it was.
        std::ofstream out(signatureFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(signature.data()),
                  std::streamsize(signature.size()));
        out.close();
        error = out.fail();
    } catch (const std::exception&) {
        error = true;
    }
}
