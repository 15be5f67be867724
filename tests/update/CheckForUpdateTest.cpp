// The update check against an HTTPS server of the test's own: the decisions, forged and
// refused answers, the lines of a run, one run at a time, and where files are read and written.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextEdit>
#include <QUrl>

#include "update/CheckForUpdate.h"
#include "update/DownloadFile.h"
#include "update/UpdateTestSupport.h"

using UpdateFile::Message;
namespace fs = std::filesystem;

namespace {

// The tests compare these texts with the boxes' text character for character, so a change of
// wording in the dialog has to be made here too.
const char* const revokedText = "The use of this product with this specific version has been revoked.";
const char* const obsoleteText =
    "This version of this product has been marked as obsolete, we strongly advise to update your software.";
const char* const noneText = "No new version of the software";

// What a release dialog showed.
struct Release {
    QString product, version, date, description;
    std::vector<std::array<QString, 3>> rows;
    bool urlsWhole = true;  // the Url column is wide enough for every address
};

// Runs checks and records what they show.
class CheckRun {
    // Held by reference: the dialog has to outlive its CheckRun, which is why the tests declare
    // the dialog first.
    CheckForUpdate& dialog_;

public:
    // The error spy and the modal hook are in place from construction, so a CheckRun must exist
    // before the check it is to watch is started. With a picture name the release dialog is also
    // saved as an image under that name.
    explicit CheckRun(CheckForUpdate& dialog, const std::string& picture = std::string())
        : dialog_(dialog), errors(&dialog, &CheckForUpdate::signatureError)
    {
        // The picture name is captured by value, because a reference to the default argument would
        // dangle once the constructor has returned. Capturing this ties the hook to the address of
        // this object.
        answerer.otherModal = [this, picture](QWidget* modal) {
            // Returning false passes on any modal that is not the release dialog, so plain message
            // boxes end up in answerer.boxes and not in releases.
            if (modal->windowTitle() != "New Release Found")
                return false;
            Release r;
            r.product = modal->findChild<QLineEdit*>("product")->text();
            r.version = modal->findChild<QLineEdit*>("version")->text();
            r.date = modal->findChild<QLineEdit*>("creationDate")->text();
            r.description = modal->findChild<QTextEdit*>("description")->toPlainText();
            auto* table = modal->findChild<QTableWidget*>("tableWidget");
            for (int row = 0; row < table->rowCount(); ++row) {
                r.rows.push_back({table->item(row, 0)->text(), table->item(row, 1)->text(),
                                  table->item(row, 2)->text()});
                // The flag is accumulated with and: one address wider than column 1 keeps it
                // false, whatever the later rows measure.
                r.urlsWhole = r.urlsWhole && table->columnWidth(1) >= table->fontMetrics().horizontalAdvance(
                                                                          table->item(row, 1)->text());
            }
            if (!picture.empty())
                saveWindowPng(modal, picture);
            // The record is stored before the dialog is accepted, since run() takes a growing
            // releases list as a sign that the check has come to its decision.
            releases.push_back(r);
            static_cast<QDialog*>(modal)->accept();
            return true;
        };
    }

    // One run through to its end: both downloads idle and something shown or appended.
    bool run()
    {
        // Counts from before the start let one CheckRun watch several runs: a box left by an
        // earlier run does not count as the end of this one.
        const size_t boxesBefore = answerer.boxes.size();
        const size_t releasesBefore = releases.size();
        dialog_.runUpdateCheck();
        // Idle downloads alone do not prove the end, as the decision follows them. So a new box, a
        // new release or a line with "Cannot" is required as well; the last covers an unreadable
        // description, which is reported in the text without a box.
        const bool ended = processEventsUntil(
            [&] {
                return !dialog_.updateFileDownload->isDownloading() &&
                       !dialog_.updateFileSigDownload->isDownloading() &&
                       (answerer.boxes.size() > boxesBefore || releases.size() > releasesBefore ||
                        dialog_.textEdit->toPlainText().contains("Cannot"));
            },
            20000);
        // A little more event processing lets a second, unwanted box turn up, so that the tests'
        // exact counts can catch it.
        processEventsFor(60);
        return ended;
    }
    std::vector<QString> texts() const
    {
        std::vector<QString> t;
        for (const auto& box : answerer.boxes)
            t.push_back(box.text);
        return t;
    }

    ModalAnswerer answerer;
    std::vector<Release> releases;
    QSignalSpy errors;
};

// The two downloads run side by side and either may finish first, so both orders of the last two
// lines are right.
const QString bothOk[2] = {
    "Launched update check\nDownload Update File OK\nDownload Update File Signature OK",
    "Launched update check\nDownload Update File Signature OK\nDownload Update File OK"};

// Compares the whole text, so an extra line, a missing one or lines left from an earlier run make
// it false.
bool linesAreBothOk(const QString& text)
{
    return text == bothOk[0] || text == bothOk[1];
}

// Records the addresses handed to the desktop, by scheme.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder()
    {
        // The handler is called by the slot's name, so "open" has to stay a slot of this class
        // under that name. While it is set, these schemes reach the recorder and no browser is
        // started.
        for (const char* scheme : {"https", "http", "file", "javascript"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlRecorder() override
    {
        // QDesktopServices keeps a pointer to the handler object, so each scheme set in the
        // constructor is released before the object goes.
        for (const char* scheme : {"https", "http", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    std::vector<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

}  // namespace

// Adds nothing to its base; it gives the tests below a suite name of their own.
class CheckForUpdateTest : public UpdateServerTest {};

TEST_F(CheckForUpdateTest, DialogIsBuiltAsNamed)
{
    // This dialog is built with the fixture's settings still in place; the defaults are looked at
    // further down with a second one.
    CheckForUpdate dialog;
    EXPECT_EQ(dialog.objectName(), "checkUpdateDialog");
    EXPECT_EQ(dialog.windowTitle(), "Check for Update");
    EXPECT_EQ(dialog.size(), QSize(347, 275));
    auto* button = dialog.findChild<QPushButton*>("Check");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Check");
    EXPECT_NE(dialog.findChild<QTextEdit*>("textEdit"), nullptr);
    EXPECT_NE(dialog.findChild<QLayout*>("verticalLayout"), nullptr);
    EXPECT_NE(dialog.findChild<QLayout*>("horizontalLayout"), nullptr);
    EXPECT_TRUE(dialog.textEdit->toPlainText().isEmpty());
    // findChildren searches the whole tree, so exactly two downloads, description and signature,
    // exist anywhere under the dialog.
    EXPECT_EQ(dialog.findChildren<DownloadFile*>().size(), 2);
    EXPECT_EQ(dialog.ownProduct.name, "SLICER");
    // The version lists of the tests below are chosen around 1_1_0; if the program's own version
    // changes, their expected decisions change with it.
    EXPECT_EQ(dialog.ownProduct.version, "1_1_0");
    EXPECT_FALSE(dialog.updateFileDone || dialog.updateFileSigDone);

    // defaults: a placeholder https host, the key beside the program
    QSettings().remove("updateAddress");
    // Both settings are removed before the second dialog is built, because a dialog takes its
    // address and key path while it is constructed.
    QSettings().remove("updatePublicKey");
    CheckForUpdate plain;
    // Only the scheme and the path are pinned, so the default host can change without touching
    // this test.
    EXPECT_EQ(QUrl(QString::fromStdString(plain.updateAddress)).scheme(), "https");
    EXPECT_TRUE(QString::fromStdString(plain.updateAddress).endsWith("/updates/main"));
    EXPECT_EQ(plain.publicKeyFile,
              (QCoreApplication::applicationDirPath() + "/licenses/productKey").toStdString());
}

TEST_F(CheckForUpdateTest, VersionsCompareNumberByNumber)
{
    struct Case {
        const char* candidate;
        const char* than;
        bool newer;
    };
    // Parts are separated by underscores and compared as numbers, and a missing part counts as
    // zero: 1_1_1 is newer than 1_1, but 1_1_0 is not. The twenty-digit part is larger than a
    // 64-bit integer can hold, so the comparison must not depend on a fixed-width conversion. A
    // candidate with an empty part, a letter, a dot or a sign is not newer than anything tried
    // here.
    const Case cases[] = {
        {"1_2_0", "1_1_0", true},
        {"1_10_0", "1_1_0", true},   // bytewise, '0' < '_' would say older
        {"1_1_0", "1_1_0", false},
        {"1_0_9", "1_1_0", false},
        {"2", "1_1_0", true},
        {"1_1_0_1", "1_1_0", true},
        {"1_1", "1_1_0", false},
        {"1_1_0_0", "1_1_0", false},  // trailing zeros name the same version
        {"1_1_0_0_0", "1_1_0", false},
        {"1_1_00", "1_1_0", false},
        {"1_1_0", "1_1", false},
        {"1_1_0", "1_1_0_0", false},
        {"1_1_1", "1_1", true},
        {"1_1_0_0_1", "1_1_0", true},
        {"1_2", "1_1_0_9", true},
        {"01_2_0", "1_1_0", true},   // leading zeros are numbers too
        {"99999999999999999999_0", "1_1_0", true},
        {"1_2_0b", "1_1_0", false},
        {"2.0", "1_1_0", false},
        {"1__2", "1_1_0", false},
        {"", "1_1_0", false},
        {"_2", "1_1_0", false},
        {"-2", "1_1_0", false},
    };
    // The pair is printed on failure because the loop has no trace of its own, and EXPECT lets the
    // remaining pairs run.
    for (const Case& c : cases)
        EXPECT_EQ(CheckForUpdate::isNewerVersion(c.candidate, c.than), c.newer)
            << c.candidate << " than " << c.than;
}

TEST_F(CheckForUpdateTest, DecidesRevokedObsoleteNewerOrNone)
{
    // The first three values index the boxes table below, so they keep its order; Release has no
    // box and stays last.
    enum class Shown { Revoked, Obsolete, None, Release };
    struct Case {
        const char* name;
        Message message;
        Shown shown;
        const char* version;  // of the release
        const char* date;
        size_t rows;
    };
    // The own version stands in the revoked and obsolete lists and a newer product is offered too:
    // revocation has to win over both.
    Message revoked;
    revoked.forbiddens = {product("SLICER", "1_1_0")};
    revoked.obsoletes = {product("SLICER", "1_1_0")};
    revoked.products = {product("SLICER", "1_2_0")};
    // Entries in the forbidden list count only if name and version both match. Here one has the
    // right name with another version, the other the right version with another name, so the
    // obsolete warning remains.
    Message obsolete;
    obsolete.obsoletes = {product("SLICER", "1_1_0")};
    obsolete.forbiddens = {product("SLICER", "1_0_0"), product("OTHER", "1_1_0")};
    Message newer;
    newer.products = {product("SLICER", "1_2_0", "2026-02-03",
                              {releaseFile("Setup", "https://example.org/setup.exe", "ab12"),
                               releaseFile("Notes", "https://example.org/notes.txt", "cd34")})};
    // The highest version is offered, not the last or the bytewise largest: 10 beats 9 as a
    // number, while as text "1_9_0" would sort above "1_10_0".
    Message tens;
    tens.products = {product("SLICER", "1_10_0"), product("SLICER", "1_9_0")};
    Message equal;
    // The date fields serve as markers: with equal versions, the date shown tells which of the two
    // entries was taken.
    equal.products = {product("SLICER", "1_3_0", "first"), product("SLICER", "1_3_0", "second")};
    // Names are compared with their case, so "slicer" is another product, and the one entry of the
    // right name is older than 1_1_0.
    Message otherName;
    otherName.products = {product("OTHER", "9_9_9"), product("slicer", "9_9_9"),
                          product("SLICER", "1_0_0")};
    // A newer version is announced even if it lists no files; the table then has zero rows.
    Message noFiles;
    noFiles.products = {product("SLICER", "1_1_1")};
    // An equal version, an older one and two malformed ones: none of them may be offered, although
    // 1_2_0b and 2.0 look higher.
    Message none;
    none.products = {product("SLICER", "1_1_0"), product("SLICER", "1_0_9"),
                     product("SLICER", "1_2_0b"), product("SLICER", "2.0")};
    const Case cases[] = {
        {"revoked, also obsolete", revoked, Shown::Revoked, "", "", 0},
        {"obsolete", obsolete, Shown::Obsolete, "", "", 0},
        {"newer", newer, Shown::Release, "1_2_0", "2026-02-03", 2},
        {"newer by tens", tens, Shown::Release, "1_10_0", "2026-01-02", 0},
        {"first of two equal", equal, Shown::Release, "1_3_0", "first", 0},
        {"other names ignored", otherName, Shown::None, "", "", 0},
        {"no files", noFiles, Shown::Release, "1_1_1", "2026-01-02", 0},
        {"none newer", none, Shown::None, "", "", 0},
        {"empty list", Message(), Shown::None, "", "", 0},
    };
    // One dialog serves all the cases, so the loop also shows that a run leaves nothing behind
    // that alters the next decision.
    CheckForUpdate dialog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.message);
        // A new CheckRun for each case starts with empty lists and a fresh spy, which the exact
        // counts below rely on. Only the case with two rows saves a picture.
        CheckRun run(dialog, c.shown == Shown::Release && c.rows == 2 ? "update-release" : "");
        ASSERT_TRUE(run.run());
        EXPECT_TRUE(linesAreBothOk(dialog.textEdit->toPlainText())) << dialog.textEdit->toPlainText().toStdString();
        struct BoxShown {
            Shown shown;
            const char* text;
            QMessageBox::Icon icon;
            int errors;
        };
        // Of the three boxes, only revocation is also raised as an error signal; obsolete and none
        // emit nothing.
        const BoxShown boxes[] = {{Shown::Revoked, revokedText, QMessageBox::Critical, 1},
                                  {Shown::Obsolete, obsoleteText, QMessageBox::Warning, 0},
                                  {Shown::None, noneText, QMessageBox::Information, 0}};
        if (c.shown != Shown::Release) {
            // Shown::Revoked is 0, Obsolete 1 and None 2, so the value picks its own row of the
            // table.
            const BoxShown& box = boxes[int(c.shown)];
            EXPECT_TRUE(run.releases.empty());
            ASSERT_EQ(run.answerer.boxes.size(), 1u);
            EXPECT_EQ(run.answerer.boxes[0].title, "Check for Update");
            EXPECT_EQ(run.answerer.boxes[0].text, box.text);
            EXPECT_EQ(run.answerer.boxes[0].icon, box.icon);
            EXPECT_EQ(run.errors.count(), box.errors);
            continue;
        }
        EXPECT_TRUE(run.answerer.boxes.empty());
        ASSERT_EQ(run.releases.size(), 1u);
        EXPECT_EQ(run.releases[0].product, "SLICER");
        EXPECT_EQ(run.releases[0].version, c.version);
        EXPECT_EQ(run.releases[0].date, c.date);
        EXPECT_EQ(run.releases[0].description, QString("Release ") + c.version);
        // The count comes from the case, so a release without files is held to an empty table as
        // well.
        EXPECT_EQ(run.releases[0].rows.size(), c.rows);
        EXPECT_EQ(run.errors.count(), 0);
    }
    saveWindowPng(&dialog, "update-check-lines");
}

TEST_F(CheckForUpdateTest, ReleaseRowsHoldTheFilesInOrder)
{
    // The two files differ in all three texts, so swapped rows or swapped columns would both show
    // up in the comparison.
    Message newer;
    newer.products = {product("SLICER", "1_2_0", "2026-02-03",
                              {releaseFile("Setup", "https://example.org/setup.exe", "ab12"),
                               releaseFile("Notes", "https://example.org/notes.txt", "cd34")})};
    serve(newer);
    CheckForUpdate dialog;
    CheckRun run(dialog);
    ASSERT_TRUE(run.run());
    ASSERT_EQ(run.releases.size(), 1u);
    const std::array<QString, 3> first{"Setup", "https://example.org/setup.exe", "ab12"};
    const std::array<QString, 3> second{"Notes", "https://example.org/notes.txt", "cd34"};
    ASSERT_EQ(run.releases[0].rows.size(), 2u);
    EXPECT_EQ(run.releases[0].rows[0], first);
    EXPECT_EQ(run.releases[0].rows[1], second);
    // Read from the column width while the dialog was open: neither address was wider than its
    // column.
    EXPECT_TRUE(run.releases[0].urlsWhole);
}

TEST_F(CheckForUpdateTest, ForgedOrUnreadableDescriptionsMakeNoDecision)
{
    Message newer;
    newer.products = {product("SLICER", "1_2_0")};
    const QByteArray bytes = storedBytes(newer);
    QByteArray flipped = bytes;
    // One bit changes and the length stays the same, so nothing but the signature check can tell
    // these bytes from the signed ones.
    flipped[flipped.size() - 1] = char(flipped[flipped.size() - 1] ^ 1);
    // Here the description is intact and the signature is damaged in a single bit, the counterpart
    // of the case above.
    QByteArray flippedSignature = productKey().sign(bytes);
    flippedSignature[10] = char(flippedSignature[10] ^ 0x40);
    struct Case {
        const char* name;
        QByteArray served;
        QByteArray signature;
        bool missingKey;
        const char* box;     // or nothing
        const char* line;    // appended, or nothing
    };
    // The first three cases end in a box; the last gets past the signature check and fails only
    // when the bytes are read as a description, which adds a line instead.
    const Case cases[] = {
        {"flipped description byte", flipped, productKey().sign(bytes), false,
         "Bad signature for update file", nullptr},
        {"flipped signature byte", bytes, flippedSignature, false, "Bad signature for update file", nullptr},
        {"missing key", bytes, QByteArray(), true, "missing", nullptr},
        {"signed malformed", "abc", QByteArray(), false, nullptr, "\nCannot read update file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.served, c.signature);
        // Set before the dialog is built, since the key path is taken at construction.
        if (c.missingKey)
            QSettings().setValue("updatePublicKey", QString::fromStdString(env.root + "/none"));
        CheckForUpdate dialog;
        CheckRun run(dialog);
        ASSERT_TRUE(run.run());
        EXPECT_TRUE(run.releases.empty());
        // Every case emits the error signal exactly once, the malformed description included,
        // although that one shows no box.
        EXPECT_EQ(run.errors.count(), 1);
        if (c.box) {
            ASSERT_EQ(run.answerer.boxes.size(), 1u);
            EXPECT_EQ(run.answerer.boxes[0].title, "Check for Update");
            // a key that is not there is told as such, not as a forgery
            const QString box = c.missingKey ? "The public key file " + QString::fromStdString(env.root)
                                                   + "/none is missing: the update file cannot be checked"
                                             : QString(c.box);
            EXPECT_EQ(run.answerer.boxes[0].text, box);
            // Both downloads are reported as OK: the refusal comes from the check after them, not
            // from the transfer.
            EXPECT_TRUE(linesAreBothOk(dialog.textEdit->toPlainText()));
        } else {
            EXPECT_TRUE(run.answerer.boxes.empty());
            EXPECT_TRUE(dialog.textEdit->toPlainText().endsWith(c.line));
        }
        // The key is put back for the case that follows; without it, the signed malformed
        // description would be refused for the missing key and never be read.
        QSettings().setValue("updatePublicKey", QString::fromStdString(productKey().publicKey));
    }
}

TEST_F(CheckForUpdateTest, AFailedSignatureDownloadDecidesNothingAndTheNextRunStartsClear)
{
    Message none;
    serve(none);
    // The route is kept aside and taken off the server, so the first run fails on the signature
    // alone and the second can have it back.
    const TestRoute signature = server->routes["/updates/main.sig"];
    server->routes.erase("/updates/main.sig");
    CheckForUpdate dialog;
    CheckRun run(dialog);
    ASSERT_TRUE(run.run());
    ASSERT_EQ(run.answerer.boxes.size(), 1u);
    EXPECT_EQ(run.answerer.boxes[0].title, "Download failed");
    const QString text = dialog.textEdit->toPlainText();
    EXPECT_TRUE(text.contains("\nDownload Update File Signature KO"));
    EXPECT_TRUE(text.contains("\nDownload Update File OK"));
    // Two line breaks mean three lines: the start and one result for each download. No line about
    // a decision was added.
    EXPECT_EQ(text.count('\n'), 2);
    // Each flag stands for its own download, so the one that succeeded stays set although the
    // check as a whole failed.
    EXPECT_TRUE(dialog.updateFileDone);
    EXPECT_FALSE(dialog.updateFileSigDone);
    EXPECT_FALSE(QFile::exists(dialog.updateFileSigDownload->localFilePath));

    server->routes["/updates/main.sig"] = signature;
    dialog.runUpdateCheck();
    // Looked at right after the call, before any events are processed: flags and text are reset at
    // the start of the run, not when its first answer arrives.
    EXPECT_FALSE(dialog.updateFileDone || dialog.updateFileSigDone);
    EXPECT_EQ(dialog.textEdit->toPlainText(), "Launched update check");
    // The second box is the one of this run, as the first is still listed from the failed run.
    processEventsUntil([&] { return run.answerer.boxes.size() == 2; }, 20000);
    ASSERT_EQ(run.answerer.boxes.size(), 2u);
    EXPECT_EQ(run.answerer.boxes[1].text, noneText);
    EXPECT_TRUE(linesAreBothOk(dialog.textEdit->toPlainText()));
}

TEST_F(CheckForUpdateTest, RefusesUntrustedRedirectedTooManyAndOversized)
{
    Message none;
    const QByteArray bytes = storedBytes(none);
    // Its certificate is not the one the dialog is set up to trust. The first case gives it the
    // same routes, so the certificate is the only thing that can make that check fail.
    TlsTestServer untrusted(makeTestCertificate("untrusted"));
    auto redirect = [](const QByteArray& to) { return TestRoute{302, "moved", to, false}; };
    struct Case {
        const char* name;
        // Runs after the usual routes and address are set and before the dialog is built, so it
        // can change either of them.
        std::function<void()> arrange;
        bool descriptionFails;
        bool signatureFails;
        // Counts each request except those for the signature; a refused redirect target would
        // raise it.
        int descriptionRequests;  // on the trusted server
    };
    // A plain http address on the HTTPS server's own port; the last check of the loop makes sure
    // its path was never asked for.
    const QByteArray httpTarget =
        "http://localhost:" + QByteArray::number(server->serverPort()) + "/updates/plain";
    const Case cases[] = {
        {"untrusted certificate",
         [&] {
             untrusted.routes = server->routes;
             QSettings().setValue("updateAddress", untrusted.address("/updates/main"));
         },
         true, true, 0},
        {"https to http", [&] { server->routes["/updates/main"] = redirect(httpTarget); }, true, false, 1},
        {"https to file", [&] { server->routes["/updates/main"] = redirect("file:///etc/hostname"); },
         true, false, 1},
        {"a sixth redirect",
         [&] {
             // main leads to hop1 and hop1 to hop5 each lead to the next, six redirects in all.
             // Requests go to main and the five hops, which makes 6; the redirect to hop6 is the
             // one refused.
             server->routes["/updates/main"] = redirect("/updates/hop1");
             for (int i = 1; i <= 5; ++i)
                 server->routes["/updates/hop" + QByteArray::number(i)] =
                     redirect("/updates/hop" + QByteArray::number(i + 1));
             // The end of the chain would answer with a good description, so only the limit on
             // redirects can make this case fail.
             server->routes["/updates/hop6"] = TestRoute{200, bytes, {}, false};
         },
         true, false, 6},
        {"1 MiB and a byte",
         [&] {
             // 1048577 bytes, one above the cap; the test of exact caps further down shows that
             // 1048576 are still accepted.
             server->routes["/updates/main"] =
                 TestRoute{200, QByteArray((1 << 20) + 1, 'x'), {}, false};
         },
         true, false, 1},
        {"4 KiB and a byte",
         [&] { server->routes["/updates/main.sig"] = TestRoute{200, QByteArray(4097, 's'), {}, false}; },
         false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(bytes);
        // The server is shared by the cases, so its list of requests is emptied before each; the
        // counts below start from zero.
        server->paths.clear();
        // Undoes the address set by the first case, which would otherwise send the later ones to
        // the untrusted server.
        QSettings().setValue("updateAddress", server->address("/updates/main"));
        c.arrange();
        CheckForUpdate dialog;
        CheckRun run(dialog);
        ASSERT_TRUE(run.run());
        // Waits once more for both downloads to be idle, so that a late result is in the text
        // before it is examined.
        processEventsUntil([&] {
            return !dialog.updateFileDownload->isDownloading() && !dialog.updateFileSigDownload->isDownloading();
        }, 10000);
        processEventsFor(100);
        const QString text = dialog.textEdit->toPlainText();
        // The two patterns do not overlap: "File KO" is not part of "File Signature KO", so each
        // one tells of its own download.
        EXPECT_EQ(text.contains("Download Update File KO"), c.descriptionFails) << text.toStdString();
        EXPECT_EQ(text.contains("Download Update File Signature KO"), c.signatureFails) << text.toStdString();
        size_t failedBoxes = 0;
        for (const auto& box : run.answerer.boxes)
            failedBoxes += box.title == "Download failed";
        EXPECT_EQ(failedBoxes, 1u);  // one failed check, one box, whichever download failed
        // With the count above this leaves the failure box as the only one, so neither a signature
        // verdict nor "no new version" was shown.
        EXPECT_EQ(run.answerer.boxes.size(), failedBoxes);  // no decision
        EXPECT_TRUE(run.releases.empty());
        if (c.descriptionFails) {
            EXPECT_FALSE(QFile::exists(dialog.updateFileDownload->localFilePath));
        }
        EXPECT_EQ(int(server->paths.size()) - server->requestsFor("/updates/main.sig"),
                  c.descriptionRequests);
        EXPECT_EQ(server->requestsFor("/updates/plain"), 0);
    }
}

TEST_F(CheckForUpdateTest, AnswersOfExactlyTheirCapAreRead)
{
    // a description of 1 MiB: its version text fills what the empty lists leave
    Message full;
    // The text takes 1048560 characters and the rest of the stored message the remaining 16 bytes.
    // The assertion on the size catches a change of the format that would move the total off the
    // cap.
    full.version = std::string((1 << 20) - 16, 'v');
    const QByteArray bytes = storedBytes(full);
    ASSERT_EQ(bytes.size(), 1 << 20);
    struct Case {
        const char* name;
        QByteArray signature;
        const char* box;
    };
    // The 4096-byte signature is downloaded whole and fails only when it is verified. One byte
    // more, in the test above, fails as a download, so the two boxes mark both sides of the limit.
    const Case cases[] = {
        {"1 MiB description", productKey().sign(bytes), noneText},
        {"4 KiB signature", QByteArray(4096, 's'), "Bad signature for update file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve(bytes, c.signature);
        CheckForUpdate dialog;
        CheckRun run(dialog);
        ASSERT_TRUE(run.run());
        EXPECT_TRUE(linesAreBothOk(dialog.textEdit->toPlainText()));
        ASSERT_EQ(run.answerer.boxes.size(), 1u);
        EXPECT_EQ(run.answerer.boxes[0].text, c.box);
        EXPECT_EQ(QFileInfo(dialog.updateFileDownload->localFilePath).size(), 1 << 20);
    }
}

TEST_F(CheckForUpdateTest, FollowsThreeRedirectsAndKeepsItsLocalNames)
{
    Message none;
    serve(none);
    // Copied before the route is replaced, since the same answer is served again from the end of
    // the chain.
    const TestRoute description = server->routes["/updates/main"];
    server->routes["/updates/main"] = TestRoute{302, "", "/updates/hop1", false};
    // An absolute https address, between two relative ones; the three steps also use different
    // status codes.
    server->routes["/updates/hop1"] = TestRoute{301, "", "https://localhost:" + QByteArray::number(server->serverPort()) + "/updates/hop2", false};
    server->routes["/updates/hop2"] = TestRoute{307, "", "/updates/%2E%2E", false};
    // the dots are resolved away: what answers is the root, and the file is still "main"
    server->routes["/"] = description;
    CheckForUpdate dialog;
    CheckRun run(dialog);
    ASSERT_TRUE(run.run());
    ASSERT_EQ(run.answerer.boxes.size(), 1u);
    EXPECT_EQ(run.answerer.boxes[0].text, noneText);
    // Four requests for the description, namely main, hop1, hop2 and the root, and one for the
    // signature.
    ASSERT_EQ(server->paths.size(), 5u);
    EXPECT_EQ(server->requestsFor("/"), 1);
    // each request's progress window went with its request
    EXPECT_TRUE(dialog.updateFileDownload->findChildren<DownloadFileProgressDialog*>().isEmpty());
    EXPECT_TRUE(dialog.updateFileSigDownload->findChildren<DownloadFileProgressDialog*>().isEmpty());
    const QString folder = QString::fromStdString(env.userFolder()) + "updates/";
    // The local name comes from the configured address and not from where the redirects led. The
    // path is cleaned first, so that a different spelling of the same folder does not matter.
    EXPECT_EQ(QDir::cleanPath(dialog.updateFileDownload->localFilePath), folder + "main");
    EXPECT_EQ(QDir::cleanPath(dialog.updateFileSigDownload->localFilePath), folder + "main.sig");
    EXPECT_EQ(readFileBytes((folder + "main").toStdString()), description.body.toStdString());
    // Hidden files are counted too, so no temporary file of either download may remain beside the
    // two results.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(CheckForUpdateTest, OneRunAtATimeAndACancelIsNoError)
{
    Message none;
    QByteArray big = storedBytes(none);
    serve(big);
    // The stalled route keeps the description under way for as long as the test needs, while the
    // signature arrives normally.
    server->routes["/updates/main"] = TestRoute{200, QByteArray(200000, 'x'), {}, true};
    CheckForUpdate dialog;
    dialog.show();
    // Used here for its hook and its list of boxes only: run() would wait for the end, and this
    // test has to act in the middle.
    CheckRun run(dialog);
    QSignalSpy failures(dialog.updateFileDownload, &DownloadFile::downloadError);
    dialog.runUpdateCheck();
    // The signature's flag shows that the run is under way with one half finished; the description
    // is then still held by the server.
    ASSERT_TRUE(processEventsUntil([&] { return dialog.updateFileSigDone; }, 20000));
    processEventsFor(200);
    ASSERT_TRUE(dialog.updateFileDownload->isDownloading());
    EXPECT_EQ(server->paths.size(), 2u);
    const QString during = dialog.textEdit->toPlainText();

    // the menu command and the button start nothing and say why
    dialog.runUpdateCheck();
    dialog.findChild<QPushButton*>("Check")->click();
    processEventsFor(200);
    // Still the two requests of the first run, so neither attempt reached the server.
    EXPECT_EQ(server->paths.size(), 2u);
    EXPECT_EQ(dialog.textEdit->toPlainText(),
              during + "\nA check is under way: wait for its end\nA check is under way: wait for its end");

    auto progresses = dialog.updateFileDownload->findChildren<DownloadFileProgressDialog*>();
    ASSERT_EQ(progresses.size(), 1);
    EXPECT_TRUE(progresses[0]->isVisible());
    EXPECT_EQ(progresses[0]->windowTitle(), "Download Progress");
    EXPECT_TRUE(progresses[0]->labelText().startsWith("Downloading https://localhost:"));
    saveWindowPng(progresses[0], "update-progress");
    QPushButton* cancel = progresses[0]->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    processEventsUntil([&] { return !dialog.updateFileDownload->isDownloading(); }, 10000);
    processEventsFor(200);
    // The download reports the cancel through its error signal, so it is the dialog that must tell
    // a cancel from a failure and show no box.
    EXPECT_EQ(failures.count(), 1);
    EXPECT_EQ(dialog.textEdit->toPlainText(),
              during + "\nA check is under way: wait for its end\nA check is under way: wait for its end"
                       "\nDownload Update File canceled\nUpdate check canceled");
    EXPECT_FALSE(QFile::exists(dialog.updateFileDownload->localFilePath));
    EXPECT_TRUE(run.answerer.boxes.empty());  // a cancel is not an error
    EXPECT_FALSE(dialog.updateFileDone);
}

// Both answers held by the server: a cancel of either progress window stops the whole check,
// with no box.
TEST_F(CheckForUpdateTest, ACancelStopsBothDownloadsWithoutABox)
{
    // Both sizes are below their caps, so neither download can end because of its length before
    // the cancel.
    serve(QByteArray(200000, 'x'), QByteArray(4000, 's'));
    server->routes["/updates/main"].stall = true;
    server->routes["/updates/main.sig"].stall = true;
    CheckForUpdate dialog;
    CheckRun run(dialog);
    dialog.runUpdateCheck();
    // both under way: each request answered with its head and half its body
    ASSERT_TRUE(processEventsUntil([&] { return server->paths.size() == 2; }, 20000));
    processEventsFor(300);
    ASSERT_TRUE(dialog.updateFileDownload->isDownloading());
    ASSERT_TRUE(dialog.updateFileSigDownload->isDownloading());
    // The window of the signature is the one canceled, so the end of the description's download
    // can only come from the dialog stopping it too.
    const auto progresses = dialog.updateFileSigDownload->findChildren<DownloadFileProgressDialog*>();
    ASSERT_EQ(progresses.size(), 1);
    progresses[0]->findChild<QPushButton*>()->click();
    ASSERT_TRUE(processEventsUntil([&] {
        return !dialog.updateFileDownload->isDownloading() && !dialog.updateFileSigDownload->isDownloading();
    }, 10000));
    processEventsFor(200);
    EXPECT_TRUE(run.answerer.boxes.empty());
    const QString text = dialog.textEdit->toPlainText();
    EXPECT_TRUE(text.contains("\nDownload Update File Signature canceled")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nDownload Update File canceled")) << text.toStdString();
    // Each download has its own canceled line, but the line for the whole check is written once,
    // although two downloads ended.
    EXPECT_EQ(text.count("Update check canceled"), 1) << text.toStdString();
    EXPECT_FALSE(text.contains("KO")) << text.toStdString();
    EXPECT_FALSE(QFile::exists(dialog.updateFileDownload->localFilePath));
    // Half of each body had arrived by then; neither part may be left under the final name.
    EXPECT_FALSE(QFile::exists(dialog.updateFileSigDownload->localFilePath));
}

// A server that sends a byte now and then, each well within the stall limit: the check ends
// at the downloads' deadline with one box, not one per download.
TEST_F(CheckForUpdateTest, ATricklingServerEndsTheCheckAtItsDeadlineWithOneBox)
{
    serve(QByteArray(100000, 'x'), QByteArray(4000, 's'));
    server->routes["/updates/main"].trickleMs = 100;
    server->routes["/updates/main.sig"].trickleMs = 100;
    CheckForUpdate dialog;
    for (DownloadFile* download : {dialog.updateFileDownload, dialog.updateFileSigDownload}) {
        // The default is checked before it is shortened; only the test's own value lets it finish
        // quickly.
        EXPECT_GT(download->overallTimeoutMs, 0);  // a deadline by default
        // Set after construction and before the run. The 1500 milliseconds reappear in the box as
        // "1.5 seconds".
        download->overallTimeoutMs = 1500;
    }
    CheckRun run(dialog);
    dialog.runUpdateCheck();
    ASSERT_TRUE(processEventsUntil([&] {
        return !dialog.updateFileDownload->isDownloading() && !dialog.updateFileSigDownload->isDownloading();
    }, 15000));
    processEventsFor(300);
    // Both downloads reach the same deadline and each writes its KO line, yet the failure is told
    // only once.
    ASSERT_EQ(run.answerer.boxes.size(), 1u);
    EXPECT_EQ(run.answerer.boxes[0].title, "Download failed");
    EXPECT_EQ(run.answerer.boxes[0].text, "The download did not finish within 1.5 seconds");
    EXPECT_EQ(run.answerer.boxes[0].icon, QMessageBox::Critical);
    const QString text = dialog.textEdit->toPlainText();
    EXPECT_TRUE(text.contains("\nDownload Update File KO")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nDownload Update File Signature KO")) << text.toStdString();
    EXPECT_TRUE(run.releases.empty());
    EXPECT_FALSE(dialog.updateFileDone || dialog.updateFileSigDone);
}

TEST_F(CheckForUpdateTest, IgnoresTheWorkingDirectory)
{
    Message none;
    serve(none);
    // another key and a planted description where a relative path would look
    const TestSigningKey other("other", 1024);
    fs::create_directories(env.work + "/licenses");
    fs::copy_file(other.publicKey, env.work + "/licenses/productKey");
    fs::create_directories(env.work + "/updates");
    writeFileBytes(env.work + "/updates/main", "planted");
    {
        CheckForUpdate dialog;
        CheckRun run(dialog);
        ASSERT_TRUE(run.run());
        ASSERT_EQ(run.answerer.boxes.size(), 1u);
        EXPECT_EQ(run.answerer.boxes[0].text, noneText);
        // Unchanged content shows that the download was not written to a relative path; the next
        // two lines show where it went instead.
        EXPECT_EQ(readFileBytes(env.work + "/updates/main"), "planted");
        EXPECT_TRUE(fs::exists(env.userFolder() + "updates/main"));
        EXPECT_TRUE(fs::exists(env.userFolder() + "updates/main.sig"));
    }
    // the right key in the working directory, none or a relative one configured: not read
    fs::copy_file(productKey().publicKey, env.work + "/licenses/productKey",
                  fs::copy_options::overwrite_existing);
    // Now the key lying there would accept the signature, so reading it would give "no new
    // version". The box names the path beside the program instead, for both settings.
    for (const char* setting : {"", "licenses/productKey"}) {
        SCOPED_TRACE(setting);
        QSettings().setValue("updatePublicKey", setting);
        CheckForUpdate dialog;
        CheckRun run(dialog);
        ASSERT_TRUE(run.run());
        ASSERT_EQ(run.answerer.boxes.size(), 1u);
        EXPECT_EQ(run.answerer.boxes[0].text, "The public key file " + QCoreApplication::applicationDirPath()
                                                  + "/licenses/productKey is missing: the update file cannot be checked");
    }
}

TEST_F(CheckForUpdateTest, OpensOnlyWebAddressesOfTheUrlColumn)
{
    // Set up before the first OpenURL call, so that no address of this test reaches the real
    // desktop.
    UrlRecorder recorder;
    ModalAnswerer answerer;
    CheckForUpdate dialog;
    QTableWidget table(1, 3);
    struct Case {
        const char* text;
        int column;
        const char* opened;  // scheme, or nothing
    };
    const Case cases[] = {
        {"https://example.org/setup.exe", 1, "https"},
        {"http://example.org/setup.exe", 1, "http"},
        {"file:///etc/passwd", 1, nullptr},
        {"javascript:alert(1)", 1, nullptr},
        {"https://example.org/setup.exe", 0, nullptr},
        {"https://example.org/setup.exe", 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        recorder.urls.clear();
        answerer.boxes.clear();
        // The table takes ownership and deletes the item that was in the cell before, so the items
        // need no delete here.
        auto* item = new QTableWidgetItem(c.text);
        table.setItem(0, c.column, item);
        dialog.OpenURL(item);
        if (c.opened) {
            ASSERT_EQ(recorder.urls.size(), 1u);
            EXPECT_EQ(recorder.urls[0].scheme(), c.opened);
            EXPECT_TRUE(answerer.boxes.empty());
        } else {
            EXPECT_TRUE(recorder.urls.empty());
            // a refused address of the column is told; other columns open nothing silently
            if (c.column == 1) {
                ASSERT_EQ(answerer.boxes.size(), 1u);
                EXPECT_EQ(answerer.boxes[0].text, QString("Only web addresses are opened: ") + c.text);
            } else {
                EXPECT_TRUE(answerer.boxes.empty());
            }
        }
    }
    // An item outside any table has column -1, so even a good web address in it is not opened. It
    // lives on the stack because no table ever owns it.
    QTableWidgetItem loose("https://example.org/setup.exe");
    dialog.OpenURL(&loose);
    // A null item must be accepted without a crash and open nothing.
    dialog.OpenURL(nullptr);
    // The last case of the loop cleared the recorder and opened nothing, so an entry here could
    // only come from the two calls above.
    EXPECT_TRUE(recorder.urls.empty());
}

#include "CheckForUpdateTest.moc"
