#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <QByteArray>
#include <QSettings>

#include "support/GuiTestEnv.h"
#include "support/TestPaths.h"
#include "update/Signature.h"
#include "update/TlsTestServer.h"
#include "update/UpdateFile.h"

// The signing side of the update tests: one key pair per process (the private key under a
// pass phrase the test knows), and detached signatures of bytes.
struct TestSigningKey {
    std::string dir;
    std::string publicKey;
    std::unique_ptr<SignatureSigner> signer = std::make_unique<SignatureSigner>();

    explicit TestSigningKey(const std::string& name, size_t bits = 2048)
        : dir(scratchDir("signing-" + name)), publicKey(dir + "/productKey")
    {
        bool error = false;
        signer->keySize = bits;
        signer->GenerateKeyPair("update tests", dir + "/private.pem", publicKey, error);
    }
    QByteArray sign(const QByteArray& bytes) const
    {
        writeFileBytes(dir + "/data", bytes.toStdString());
        bool error = false;
        signer->SignFile(dir + "/data", dir + "/data.sig", error);
        return QByteArray::fromStdString(readFileBytes(dir + "/data.sig"));
    }
};

inline const TestSigningKey& productKey()
{
    static const TestSigningKey key("product");
    return key;
}

inline QByteArray storedBytes(UpdateFile::Message message)
{
    std::ostringstream out(std::ios::out | std::ios::binary);
    bool error = false;
    message.Store(out, error);
    return QByteArray::fromStdString(out.str());
}

inline UpdateFile::Product product(const std::string& name, const std::string& version,
                                   const std::string& date = "2026-01-02",
                                   std::vector<UpdateFile::File> files = {})
{
    UpdateFile::Product p;
    p.name = name;
    p.version = version;
    p.date = date;
    p.description = "Release " + version;
    p.files = std::move(files);
    return p;
}

inline UpdateFile::File releaseFile(const std::string& description, const std::string& url,
                                    const std::string& sha1)
{
    UpdateFile::File f;
    f.description = description;
    f.url = url;
    f.sha1 = sha1;
    return f;
}

// A test's world with a trusted server answering the update address, and the settings
// pointing at it and at the product key.
class UpdateServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QSslSocket::supportsSsl());
        ASSERT_FALSE(trustedCertificate().certificate.isNull());
        server = std::make_unique<TlsTestServer>(trustedCertificate());
        ASSERT_TRUE(server->isListening());
        QSettings settings;
        settings.setValue("updateAddress", server->address("/updates/main"));
        settings.setValue("updatePublicKey", QString::fromStdString(productKey().publicKey));
    }

    // Serves `bytes` as the description and `signature` (default: its own) as its signature.
    void serve(const QByteArray& bytes, const QByteArray& signature = QByteArray())
    {
        server->routes["/updates/main"] = TestRoute{200, bytes, {}, false};
        server->routes["/updates/main.sig"] =
            TestRoute{200, signature.isEmpty() ? productKey().sign(bytes) : signature, {}, false};
    }
    void serve(const UpdateFile::Message& message) { serve(storedBytes(message)); }

    GuiTestEnv env{"update-check"};
    std::unique_ptr<TlsTestServer> server;
};
