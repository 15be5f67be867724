/*
 * Runs a small HTTPS server inside the test process and makes the certificates it presents. A test
 * calls trustedCertificate(), which also adds the certificate to the default TLS configuration,
 * builds a server with it, fills `routes` and hands address() to the client. An accepted
 * connection becomes an encrypted socket that gathers the request, records its path and is
 * answered at once, slowly, in half or not at all. All this runs on Qt signals, so the server's
 * thread must turn its event loop while a client waits.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QString>
#include <QTcpServer>
#include <QTimer>

#include "support/TestPaths.h"

// A certificate for "localhost" and 127.0.0.1 with its RSA key, made by openssl.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;
};

// Lets openssl write two PEM files into a scratch directory and reads them back. A file that
// cannot be opened leaves its member null, so callers test certificate.isNull() before use.
inline TestCertificate makeTestCertificate(const std::string& name)
{
    const QString dir = QString::fromStdString(scratchDir("tls-" + name));
    QProcess openssl;
    // -nodes leaves the key without a pass phrase, so QSslKey can read it below. The client
    // compares the host of its URL with subjectAltName, which must therefore cover the name used
    // by address().
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                              "/CN=localhost", "-addext",
                              "subjectAltName=DNS:localhost,IP:127.0.0.1", "-days", "2",
                              "-keyout", dir + "/key.pem", "-out", dir + "/cert.pem"});
    openssl.waitForFinished(60000);
    TestCertificate made;
    QFile cert(dir + "/cert.pem");
    QFile key(dir + "/key.pem");
    if (cert.open(QIODevice::ReadOnly))
        made.certificate = QSslCertificate(cert.readAll(), QSsl::Pem);
    if (key.open(QIODevice::ReadOnly))
        made.key = QSslKey(key.readAll(), QSsl::Rsa, QSsl::Pem);
    return made;
}

// The certificate every client of this process trusts, as a CA of the default configuration.
inline const TestCertificate& trustedCertificate()
{
    // The static runs the lambda once per process, so repeated calls add no second entry. A socket
    // takes the default configuration when it is created: call this before the client makes its
    // first one.
    static const TestCertificate made = [] {
        TestCertificate c = makeTestCertificate("trusted");
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        QList<QSslCertificate> cas = config.caCertificates();
        cas.append(c.certificate);
        config.setCaCertificates(cas);
        QSslConfiguration::setDefaultConfiguration(config);
        return c;
    }();
    return made;
}

// One answer of the server.
struct TestRoute {
    int status = 200;
    QByteArray body;
    QByteArray location;  // sent as "Location" when not empty
    bool stall = false;   // sends the head and half the body, then holds the connection
    bool silent = false;  // reads the request and sends nothing, holding the connection
    int trickleMs = 0;    // when above 0: sends the head, then one byte of the body per period
};

// An HTTPS/1.1 server on 127.0.0.1: one request per connection, answered from `routes` by
// the request's raw path (404 for others), then closed. Counts the requests it read.
class TlsTestServer : public QTcpServer {
public:
    explicit TlsTestServer(const TestCertificate& certificate) : certificate_(certificate)
    {
        // With no port given the system picks a free one, which address() reads back. A failed
        // listen shows only in isListening().
        listen(QHostAddress(QHostAddress::LocalHost));
    }

    std::map<QByteArray, TestRoute> routes;
    std::vector<QByteArray> paths;  // of every request, in arrival order

    QString address(const QString& path) const
    {
        return QString("https://localhost:%1%2").arg(serverPort()).arg(path);
    }
    int requestsFor(const QByteArray& path) const
    {
        int n = 0;
        for (const QByteArray& p : paths)
            n += p == path;
        return n;
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(certificate_.certificate);
        socket->setPrivateKey(certificate_.key);
        // The request head may arrive in several pieces, so they are gathered here, in one buffer
        // per connection, until the blank line.
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, received] {
            received->append(socket->readAll());
            if (!received->contains("\r\n\r\n"))
                return;
            // "GET /a HTTP/1.1" gives the path "/a"; a line without a space gives an empty path,
            // which is still recorded.
            const QList<QByteArray> words = received->left(received->indexOf("\r\n")).split(' ');
            received->clear();
            const QByteArray path = words.size() > 1 ? words[1] : QByteArray();
            paths.push_back(path);
            const auto found = routes.find(path);
            answer(socket, found == routes.end() ? TestRoute{404, "not here", {}, false}
                                                 : found->second);
        });
        QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    static void answer(QSslSocket* socket, const TestRoute& route)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) +
                          (route.status == 200 ? " OK" : route.status == 404 ? " Not Found" : " Found") +
                          "\r\n";
        if (!route.location.isEmpty())
            head += "Location: " + route.location + "\r\n";
        head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        // When several modes are set, silent wins over trickleMs, and trickleMs over stall.
        if (route.silent)
            return;
        if (route.trickleMs > 0) {
            socket->write(head);
            auto* timer = new QTimer(socket);
            auto sent = std::make_shared<int>(0);
            // The timer outlives this call, while `route` may be a temporary of the caller, so the
            // lambda needs its own copy.
            const QByteArray body = route.body;
            QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body] {
                // A body of 3 bytes takes four periods: three send a byte each, the fourth closes
                // the connection.
                if (*sent >= body.size()) {
                    timer->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(body.mid((*sent)++, 1));
            });
            timer->start(route.trickleMs);
            return;
        }
        if (route.stall) {
            socket->write(head + route.body.left(route.body.size() / 2));
            return;
        }
        socket->write(head + route.body);
        // Closing waits until the bytes written above have been sent.
        socket->disconnectFromHost();
    }

    TestCertificate certificate_;
};
