// The download dialog on its own: local names, replaced and removed files, refused starts
// and addresses, progress, and the launch box that opens nothing.
#include <gtest/gtest.h>

#include <functional>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>

#include "ui_downloadFileDialog.h"
#include "update/DownloadFile.h"
#include "update/UpdateTestSupport.h"

namespace {

// Records local files handed to the desktop.
class FileUrlRecorder : public QObject {
    Q_OBJECT
public:
    FileUrlRecorder() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~FileUrlRecorder() override { QDesktopServices::unsetUrlHandler("file"); }
    std::vector<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

}  // namespace

class DownloadFileTest : public UpdateServerTest {
protected:
    void SetUp() override
    {
        UpdateServerTest::SetUp();
        folder = QString::fromStdString(env.root + "/downloads");
        QDir().mkpath(folder);
    }
    // Starts a download of `path` on the server into `folder`; true when it ended with a
    // signal. The boxes go to `answerer`.
    bool download(DownloadFile& d, const QString& address)
    {
        successes = std::make_unique<QSignalSpy>(&d, &DownloadFile::downloadSuccess);
        errors = std::make_unique<QSignalSpy>(&d, &DownloadFile::downloadError);
        d.ui->downloadUrl->setText(address);
        d.ui->downloadDirectory->setText(folder);
        d.setUrlFromGUI();
        d.setDownloadDirectoryFromGUI();
        d.startFromGUI();
        const bool ended = processEventsUntil(
            [&] { return successes->count() + errors->count() > 0; }, 20000);
        processEventsFor(50);
        return ended;
    }

    QString folder;
    ModalAnswerer answerer;
    std::unique_ptr<QSignalSpy> successes;
    std::unique_ptr<QSignalSpy> errors;
};

TEST_F(DownloadFileTest, FormIsBuiltAsNamed)
{
    DownloadFile d;
    EXPECT_EQ(d.windowTitle(), "Download File");
    EXPECT_EQ(d.size(), QSize(425, 158));
    EXPECT_EQ(d.ui->launch->text(), "Launch when download finish");
    EXPECT_FALSE(d.ui->launch->isChecked());
    EXPECT_EQ(d.ui->close->text(), "Close");
    EXPECT_EQ(d.ui->cancel->text(), "Cancel");
    EXPECT_EQ(d.ui->start->text(), "Start");
    EXPECT_FALSE(d.isVisible());
}

TEST_F(DownloadFileTest, LocalNamesStayInTheFolder)
{
    struct Case {
        const char* address;
        const char* name;  // empty: "_mytmp"
    };
    const Case cases[] = {
        {"https://h.example/files/setup-1_2.zip", "setup-1_2.zip"},
        {"https://h.example/files/", ""},
        {"https://h.example/updates/%2E%2E", ""},
        {"https://h.example/a%5C..%5Cb", "a..b"},
        {"https://h.example/x/a%2F..%2Fb", "b"},
        {"https://h.example/.hidden", ""},
        {"https://h.example/r%C3%A9sum%C3%A9%20v1.pdf", "rsumv1.pdf"},
        {"https://h.example/a%00b", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadFile::fileNameFromUrl(QUrl(c.address)).toStdString(), c.name) << c.address;
}

TEST_F(DownloadFileTest, ReplacesAnExistingFileAndFallsBackToMytmp)
{
    server->routes["/files/a.bin"] = TestRoute{200, "fresh", {}, false};
    server->routes["/files/"] = TestRoute{200, "index", {}, false};
    writeFileBytes(folder.toStdString() + "/a.bin", "an older and longer content");
    DownloadFile d;
    ASSERT_TRUE(download(d, server->address("/files/a.bin")));
    EXPECT_EQ(successes->count(), 1);
    EXPECT_EQ(errors->count(), 0);
    EXPECT_EQ(d.localFilePath, folder + "/a.bin");
    EXPECT_EQ(readFileBytes(d.localFilePath.toStdString()), "fresh");
    EXPECT_TRUE(answerer.boxes.empty());

    ASSERT_TRUE(download(d, server->address("/files/")));
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Warning");
    EXPECT_EQ(answerer.boxes[0].text, "Empty filename: using _mytmp");
    EXPECT_EQ(readFileBytes(folder.toStdString() + "/_mytmp"), "index");
}

TEST_F(DownloadFileTest, AFailedTransferLeavesNoFile)
{
    writeFileBytes(folder.toStdString() + "/missing", "old");
    DownloadFile d;
    ASSERT_TRUE(download(d, server->address("/missing")));
    EXPECT_EQ(errors->count(), 1);
    EXPECT_EQ(successes->count(), 0);
    EXPECT_FALSE(QFile::exists(folder + "/missing"));
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Download failed");
    EXPECT_TRUE(answerer.boxes[0].text.contains("Not Found")) << answerer.boxes[0].text.toStdString();
}

TEST_F(DownloadFileTest, StalledAndOversizedTransfersFailAndTakeTheirProgressWindowsAlong)
{
    struct Case {
        const char* name;
        TestRoute route;
        qint64 cap;
        int deadlineMs;      // 0: the default
        const char* reason;  // of the failure box; null: a success
    };
    const QByteArray big(300000, 'x');
    const Case cases[] = {
        {"stalls after its head", TestRoute{200, big, {}, true}, -1, 0, "Nothing arrived from the server for 0.4 seconds"},
        {"stalls before its head", TestRoute{200, big, {}, false, true}, -1, 0,
         "Nothing arrived from the server for 0.4 seconds"},
        {"sends past its cap", TestRoute{200, big, {}, false}, 1000, 0, "The download is larger than 1000 bytes"},
        {"within its cap", TestRoute{200, "small", {}, false}, 1000, 0, nullptr},
        // a byte well within every stall limit, for ever: the deadline ends it
        {"trickles past its deadline", TestRoute{200, big, {}, false, false, 50}, -1, 1500,
         "The download did not finish within 1.5 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->routes["/file"] = c.route;
        answerer.boxes.clear();
        DownloadFile d;
        d.stallTimeoutMs = 400;
        d.maximumBytes = c.cap;
        if (c.deadlineMs > 0)
            d.overallTimeoutMs = c.deadlineMs;
        ASSERT_TRUE(download(d, server->address("/file")));
        processEventsFor(200);
        EXPECT_EQ(successes->count(), c.reason == nullptr ? 1 : 0);
        EXPECT_EQ(errors->count(), c.reason == nullptr ? 0 : 1);
        if (c.reason != nullptr) {
            ASSERT_EQ(answerer.boxes.size(), 1u);
            EXPECT_EQ(answerer.boxes[0].title, "Download failed");
            EXPECT_EQ(answerer.boxes[0].text, c.reason);
            EXPECT_EQ(d.lastFailure, c.reason);
            EXPECT_FALSE(d.wasCanceled());
            EXPECT_FALSE(QFile::exists(folder + "/file"));
        }
        EXPECT_FALSE(d.isDownloading());
        // the transfer's window went with it, and no late progress shows one again
        EXPECT_TRUE(d.findChildren<DownloadFileProgressDialog*>().isEmpty());
    }
}

// A cancel, from the progress window or by its owner, ends the download with its one
// signal, removes the partial file and shows no box: it is not an error.
TEST_F(DownloadFileTest, ACancelIsNoError)
{
    struct Case {
        const char* name;
        std::function<void(DownloadFile&, DownloadFileProgressDialog*)> cancel;
    };
    const Case cases[] = {
        {"its progress window's Cancel",
         [](DownloadFile&, DownloadFileProgressDialog* progress) { progress->findChild<QPushButton*>()->click(); }},
        {"cancelDownload", [](DownloadFile& d, DownloadFileProgressDialog*) { d.cancelDownload(); }},
    };
    server->routes["/file"] = TestRoute{200, QByteArray(300000, 'x'), {}, true};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerer.boxes.clear();
        DownloadFile d;
        QSignalSpy errors(&d, &DownloadFile::downloadError);
        QSignalSpy successes(&d, &DownloadFile::downloadSuccess);
        d.ui->downloadUrl->setText(server->address("/file"));
        d.ui->downloadDirectory->setText(folder);
        d.setUrlFromGUI();
        d.setDownloadDirectoryFromGUI();
        d.startFromGUI();
        // under way: half the body arrived and the server holds the rest
        ASSERT_TRUE(processEventsUntil([&] { return QFileInfo(folder + "/file").size() > 0; }, 20000));
        const auto progresses = d.findChildren<DownloadFileProgressDialog*>();
        ASSERT_EQ(progresses.size(), 1);
        c.cancel(d, progresses[0]);
        ASSERT_TRUE(processEventsUntil([&] { return !d.isDownloading(); }, 10000));
        processEventsFor(200);
        EXPECT_EQ(errors.count(), 1);
        EXPECT_EQ(successes.count(), 0);
        EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].text.toStdString();
        EXPECT_TRUE(d.wasCanceled());
        EXPECT_TRUE(d.lastFailure.isEmpty());
        EXPECT_FALSE(QFile::exists(folder + "/file"));
    }
}

TEST_F(DownloadFileTest, RefusesOtherSchemesWithoutARequest)
{
    for (const char* address : {"http://localhost:%1/plain", "file:///etc/hostname", "ftp://localhost:%1/x"}) {
        SCOPED_TRACE(address);
        answerer.boxes.clear();
        server->paths.clear();
        DownloadFile d;
        ASSERT_TRUE(download(d, QString(address).arg(server->serverPort())));
        EXPECT_EQ(errors->count(), 1);
        EXPECT_TRUE(server->paths.empty());
        EXPECT_FALSE(QFile::exists(d.localFilePath));
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Download failed");
    }
}

TEST_F(DownloadFileTest, RefusedFieldsShowTheirBoxes)
{
    DownloadFile d;
    bool error = false;
    d.setUrl("https://h.example/good", error);
    EXPECT_FALSE(error);
    d.ui->downloadUrl->setText("   ");  // the user-input parser takes almost anything else
    d.setUrlFromGUI();
    processEventsFor(60);
    ASSERT_EQ(answerer.boxes.size(), 2u);
    EXPECT_EQ(answerer.boxes[0].title, "Download failed");
    EXPECT_TRUE(answerer.boxes[0].text.startsWith("Invalid URL:    : "));
    EXPECT_EQ(answerer.boxes[1].title, "Error");
    EXPECT_EQ(answerer.boxes[1].text, "URL Malformed");

    for (const QString& dir : {QString(), folder + "/none", folder + "/file"}) {
        writeFileBytes(folder.toStdString() + "/file", "x");
        d.setDownloadDirectory(dir, error);
        EXPECT_TRUE(error) << dir.toStdString();
    }
    answerer.boxes.clear();
    d.ui->downloadDirectory->setText(folder + "/none");
    d.setDownloadDirectoryFromGUI();
    processEventsFor(60);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Download directory issue");

    // no accepted folder: nothing created anywhere, no request, no signal
    QSignalSpy errors(&d, &DownloadFile::downloadError);
    answerer.boxes.clear();
    d.startFromGUI();
    processEventsFor(60);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Problem creating file");
    EXPECT_EQ(errors.count(), 0);
    EXPECT_FALSE(d.isDownloading());
    EXPECT_FALSE(QFile::exists("/good"));
}

TEST_F(DownloadFileTest, LaunchOpensNothing)
{
    FileUrlRecorder recorder;
    server->routes["/files/run.sh"] = TestRoute{200, "#!/bin/sh\n", {}, false};
    DownloadFile d;
    d.ui->launch->setChecked(true);
    ASSERT_TRUE(download(d, server->address("/files/run.sh")));
    EXPECT_EQ(successes->count(), 1);
    EXPECT_TRUE(recorder.urls.empty());
}

TEST_F(DownloadFileTest, ProgressTakesAnUnknownTotalAsItIs)
{
    DownloadFileProgressDialog progress(QUrl("https://h.example/a b"), nullptr);
    EXPECT_EQ(progress.windowTitle(), "Download Progress");
    EXPECT_EQ(progress.labelText(), "Downloading https://h.example/a b.");
    EXPECT_FALSE(progress.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(progress.minimumDuration(), 0);
    progress.networkReplyProgress(10, 100);
    EXPECT_EQ(progress.maximum(), 100);
    EXPECT_EQ(progress.value(), 10);
    progress.networkReplyProgress(5, -1);
    EXPECT_EQ(progress.maximum(), -1);
}

#include "DownloadFileTest.moc"
