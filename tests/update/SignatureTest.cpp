// Detached signatures: the verifier's results table, changed bytes, the signer's failures,
// and signatures and keys crossing over to and from openssl. Every key, signature and data
// file is made here.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <botan/pk_keys.h>
#include <botan/x509_key.h>

#include <sys/wait.h>
#include <unistd.h>

#include "support/LogCapture.h"
#include "support/TestPaths.h"
#include "update/Signature.h"
#include "update/UpdateFile.h"

namespace fs = std::filesystem;

namespace {

const char* const passPhrase = "correct horse battery staple";

// Runs a program with its arguments (no shell); standard output and error go to `output`.
int runProgram(const std::vector<std::string>& arguments, std::string& output)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    output.clear();
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void runOpenssl(const std::vector<std::string>& arguments, std::string& output)
{
    std::vector<std::string> command{"openssl"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ASSERT_EQ(runProgram(command, output), 0) << "openssl " << arguments[0] << ": " << output;
}

// openssl's PSS options matching "EMSA4(SHA-256)": SHA-256, MGF1 with SHA-256, 32-byte salt.
const std::vector<std::string> pssOptions{"dgst", "-sha256", "-sigopt", "rsa_padding_mode:pss",
                                          "-sigopt", "rsa_pss_saltlen:32"};

struct CheckOutcome {
    bool result = false;
    bool error = false;
    bool threw = false;
    std::string lines;  // logged
    bool allErrors = true;  // every line logged at error level
};

CheckOutcome check(const std::string& key, const std::string& data, const std::string& signature)
{
    CheckOutcome outcome;
    LogCapture capture;
    try {
        outcome.result = SignatureVerifier::CheckSignature(key, data, signature, outcome.error);
    } catch (...) {
        outcome.threw = true;
    }
    outcome.lines = capture.text();
    outcome.allErrors = capture.count(LogLevel::Error) == capture.entries().size();
    return outcome;
}

}  // namespace

// One key pair for the whole suite (generation and the calibrated key encryption take a
// while); each test gets its own folder.
class SignatureTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        keyDir = new std::string(scratchDir("signature-keys"));
        privateKey = new std::string(*keyDir + "/private.pem");
        publicKey = new std::string(*keyDir + "/public.pem");
        bool error = true;
        SignatureSigner signer;
        signer.GenerateKeyPair(passPhrase, *privateKey, *publicKey, error);
        generated = !error;
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(*keyDir);
        delete keyDir;
        delete privateKey;
        delete publicKey;
    }

    void SetUp() override
    {
        ASSERT_TRUE(generated);
        dir = scratchDir(testing::UnitTest::GetInstance()->current_test_info()->name());
        data = dir + "/data.bin";
        signature = dir + "/data.sig";
        writeFileBytes(data, std::string("update description \0\x01\x02", 22));
    }
    void TearDown() override { fs::remove_all(dir); }

    // A signer holding the suite's private key.
    static void sign(const std::string& dataFile, const std::string& signatureFile)
    {
        SignatureSigner signer;
        bool error = true;
        signer.LoadPrivateKey(passPhrase, *privateKey, error);
        ASSERT_FALSE(error);
        signer.SignFile(dataFile, signatureFile, error);
        ASSERT_FALSE(error);
    }

    static std::string* keyDir;
    static std::string* privateKey;
    static std::string* publicKey;
    static bool generated;
    std::string dir, data, signature;
};

std::string* SignatureTest::keyDir = nullptr;
std::string* SignatureTest::privateKey = nullptr;
std::string* SignatureTest::publicKey = nullptr;
bool SignatureTest::generated = false;

TEST_F(SignatureTest, ResultsTable)
{
    sign(data, signature);
    const std::string valid = readFileBytes(signature);
    ASSERT_EQ(valid.size(), 256u);  // a 2048-bit key's raw signature
    writeFileBytes(dir + "/malformed.pem",
                   "-----BEGIN PUBLIC KEY-----\nMIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8A\n"
                   "-----END PUBLIC KEY-----\n");
    writeFileBytes(dir + "/short.sig", valid.substr(0, 128));
    writeFileBytes(dir + "/long.sig", valid + "x");
    writeFileBytes(dir + "/empty.sig", "");
    // sizes past 31 bits, as sparse files: refused at once, never read
    const std::string huge = dir + "/huge.bin";
    writeFileBytes(huge, "");
    fs::resize_file(huge, uintmax_t(1) << 31);
    const std::string missing = dir + "/missing";

    struct Case {
        const char* situation;
        std::string key, data, signature;
        bool result, error;
        std::string lines;
    };
    const Case cases[] = {
        {"key file missing", missing, data, signature, false, true,
         "CheckSignature cannot load public key\n"},
        {"key file malformed", dir + "/malformed.pem", data, signature, false, true,
         "CheckSignature cannot load public key\n"},
        {"key file holds no key", data, data, signature, false, true,
         "CheckSignature cannot load public key\n"},
        {"data file missing", *publicKey, missing, signature, false, true,
         "CheckSignature cannot open filename\n"},
        {"data file of 2 GiB", *publicKey, huge, signature, false, true,
         "CheckSignature cannot read filename\n"},
        {"signature file missing", *publicKey, data, missing, false, true,
         "CheckSignature cannot open signature filename\n"},
        {"signature file of 2 GiB", *publicKey, data, huge, false, true,
         "CheckSignature cannot read file\nCheckSignature read size = 0\n"},
        {"valid", *publicKey, data, signature, true, false, ""},
        {"signature cut short", *publicKey, data, dir + "/short.sig", false, false, ""},
        {"signature one byte longer", *publicKey, data, dir + "/long.sig", false, false, ""},
        {"signature empty", *publicKey, data, dir + "/empty.sig", false, false, ""},
        {"signature of other data", *publicKey, *publicKey, signature, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        const CheckOutcome outcome = check(c.key, c.data, c.signature);
        EXPECT_FALSE(outcome.threw);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.lines, c.lines);
        EXPECT_TRUE(outcome.allErrors);
    }
}

TEST_F(SignatureTest, KeyIsLoadedBeforeTheDataFileIsOpened)
{
    // with both missing, only the key is reported: the data file was never looked at
    const CheckOutcome outcome = check(dir + "/no-key", dir + "/no-data", signature);
    EXPECT_FALSE(outcome.result);
    EXPECT_TRUE(outcome.error);
    EXPECT_EQ(outcome.lines, "CheckSignature cannot load public key\n");
}

TEST_F(SignatureTest, OneChangedByteOfDataOrSignatureFails)
{
    sign(data, signature);
    const std::string bytes = readFileBytes(data);
    const std::string valid = readFileBytes(signature);
    struct Flip {
        const char* file;
        size_t at;
    };
    for (const Flip& flip : {Flip{"data", 0}, Flip{"data", bytes.size() - 1},
                             Flip{"signature", 0}, Flip{"signature", 128},
                             Flip{"signature", valid.size() - 1}}) {
        SCOPED_TRACE(std::string(flip.file) + " byte " + std::to_string(flip.at));
        const bool inData = std::string(flip.file) == "data";
        std::string changed = inData ? bytes : valid;
        changed[flip.at] = char(changed[flip.at] ^ 0x01);
        writeFileBytes(inData ? data : signature, changed);
        const CheckOutcome outcome = check(*publicKey, data, signature);
        EXPECT_FALSE(outcome.result);
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(outcome.lines, "");
        writeFileBytes(inData ? data : signature, inData ? bytes : valid);
    }
    EXPECT_TRUE(check(*publicKey, data, signature).result);
}

TEST_F(SignatureTest, EmptyDataFileIsSignedAndVerified)
{
    writeFileBytes(data, "");
    sign(data, signature);
    const CheckOutcome outcome = check(*publicKey, data, signature);
    EXPECT_TRUE(outcome.result);
    EXPECT_FALSE(outcome.error);
}

// The verified bytes in memory are the ones parsed: a file changed after reading does not
// matter, the bytes read once are checked and loaded.
TEST_F(SignatureTest, BytesInMemoryAreVerifiedAndParsedAsRead)
{
    UpdateFile::Message message;
    message.version = "9";
    message.forbiddens.resize(1);
    message.forbiddens[0].name = "slicer";
    message.forbiddens[0].version = "1.0";
    {
        std::ofstream out(data, std::ios::binary | std::ios::trunc);
        bool error = false;
        message.Store(out, error);
        ASSERT_FALSE(error);
    }
    sign(data, signature);
    const std::string text = readFileBytes(data);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    writeFileBytes(data, "replaced after reading");

    bool error = true;
    {
        LogCapture capture;
        EXPECT_TRUE(SignatureVerifier::CheckSignature(*publicKey, bytes, signature, error));
        EXPECT_EQ(capture.text(), "");
    }
    EXPECT_FALSE(error);
    std::istringstream in(std::string(bytes.begin(), bytes.end()), std::ios::binary);
    UpdateFile::Message loaded;
    loaded.Load(in, error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(loaded.Equals(message));

    std::vector<uint8_t> changed = bytes;
    changed.back() ^= 0x80;
    EXPECT_FALSE(SignatureVerifier::CheckSignature(*publicKey, changed, signature, error));
    EXPECT_FALSE(error);

    struct Case {
        const char* situation;
        std::string key, signature;
        std::string lines;
    };
    for (const Case& c : {Case{"key missing", dir + "/no-key", signature,
                               "CheckSignature cannot load public key\n"},
                          Case{"signature missing", *publicKey, dir + "/no-sig",
                               "CheckSignature cannot open signature filename\n"}}) {
        SCOPED_TRACE(c.situation);
        error = false;
        LogCapture capture;
        EXPECT_FALSE(SignatureVerifier::CheckSignature(c.key, bytes, c.signature, error));
        EXPECT_EQ(capture.text(), c.lines);
        EXPECT_EQ(capture.count(LogLevel::Error), 1u);
        EXPECT_TRUE(error);
    }
}

TEST_F(SignatureTest, FreshSignerSetsTheFlagAndWritesNoFile)
{
    SignatureSigner signer;
    bool error = false;
    signer.SignFile(data, signature, error);
    EXPECT_TRUE(error);
    EXPECT_FALSE(fs::exists(signature));

    // a good public key, but the signer holds no private key
    const std::unique_ptr<Botan::Public_Key> key(Botan::X509::load_key(*publicKey));
    const std::string publicOut = dir + "/public.pem";
    error = false;
    signer.SavePublicKey(*key, publicOut, error);
    EXPECT_TRUE(error);
    EXPECT_FALSE(fs::exists(publicOut));
}

TEST_F(SignatureTest, WrongPassPhraseOrMissingKeyFileHoldsNoKey)
{
    writeFileBytes(dir + "/garbage.pem", "-----BEGIN ENCRYPTED PRIVATE KEY-----\nAAAA\n"
                                         "-----END ENCRYPTED PRIVATE KEY-----\n");
    struct Case {
        std::string pass, file;
    };
    const Case cases[] = {{"wrong", *privateKey},
                          {"", *privateKey},
                          {passPhrase, dir + "/missing.pem"},
                          {passPhrase, dir + "/garbage.pem"}};
    for (const auto& [pass, file] : cases) {
        SCOPED_TRACE(pass + " " + file);
        SignatureSigner signer;
        bool error = false;
        signer.LoadPrivateKey(passPhrase, *privateKey, error);
        ASSERT_FALSE(error);  // held, then replaced by nothing
        signer.LoadPrivateKey(pass, file, error);
        EXPECT_TRUE(error);
        error = false;
        signer.SignFile(data, signature, error);
        EXPECT_TRUE(error);
        EXPECT_FALSE(fs::exists(signature));
    }
}

TEST_F(SignatureTest, KeyFilesAreEncryptedPkcs8AndX509Pem)
{
    const std::string privateText = readFileBytes(*privateKey);
    const std::string publicText = readFileBytes(*publicKey);
    EXPECT_EQ(privateText.rfind("-----BEGIN ENCRYPTED PRIVATE KEY-----", 0), 0u);
    EXPECT_EQ(publicText.rfind("-----BEGIN PUBLIC KEY-----", 0), 0u);
    EXPECT_EQ(privateText.find(passPhrase), std::string::npos);
    std::string output;
    runOpenssl({"pkey", "-pubin", "-in", *publicKey, "-noout", "-text"}, output);
    EXPECT_NE(output.find("Public-Key: (2048 bit)"), std::string::npos) << output;
    EXPECT_NE(output.find("Exponent: 65537"), std::string::npos) << output;
}

TEST_F(SignatureTest, SignFileSignatureVerifiesWithOpenssl)
{
    sign(data, signature);
    std::vector<std::string> verify = pssOptions;
    verify.insert(verify.end(), {"-verify", *publicKey, "-signature", signature, data});
    std::string output;
    runOpenssl(verify, output);
    EXPECT_EQ(output, "Verified OK\n");
}

TEST_F(SignatureTest, OpensslSignatureVerifiesWithCheckSignature)
{
    const std::string passFile = dir + "/pass";
    writeFileBytes(passFile, passPhrase);
    std::vector<std::string> signCommand = pssOptions;
    signCommand.insert(signCommand.end(), {"-sign", *privateKey, "-passin", "file:" + passFile,
                                           "-out", signature, data});
    std::string output;
    runOpenssl(signCommand, output);
    const CheckOutcome outcome = check(*publicKey, data, signature);
    EXPECT_TRUE(outcome.result);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.lines, "");
}

// An EC public key in the same X.509 form loads in Botan, and would throw at the verdict.
TEST_F(SignatureTest, EcPublicKeyIsRefusedWithoutThrowing)
{
    sign(data, signature);
    const std::string ecPrivate = dir + "/ec.pem";
    const std::string ecPublic = dir + "/ec-public.pem";
    std::string output;
    runOpenssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out",
                ecPrivate},
               output);
    runOpenssl({"pkey", "-in", ecPrivate, "-pubout", "-out", ecPublic}, output);
    ASSERT_EQ(readFileBytes(ecPublic).rfind("-----BEGIN PUBLIC KEY-----", 0), 0u);

    // a real ECDSA signature over the data, so only the key kind decides
    const std::string ecSignature = dir + "/ec.sig";
    runOpenssl({"dgst", "-sha256", "-sign", ecPrivate, "-out", ecSignature, data}, output);
    for (const std::string& signatureFile : {signature, ecSignature}) {
        const CheckOutcome outcome = check(ecPublic, data, signatureFile);
        EXPECT_FALSE(outcome.threw);
        EXPECT_FALSE(outcome.result);
        EXPECT_TRUE(outcome.error);
        EXPECT_EQ(outcome.lines, "CheckSignature cannot load public key\n");
    }
}
