/*
 * Runs a download as asynchronous steps on the GUI thread. startFromGUI chooses the local path,
 * opens the file and arms the deadline; startRequest sends one GET; httpReadyRead appends bytes;
 * httpFinished closes the file and then signals success, reports the failure or calls startRequest
 * again for a redirect. The cap, the two timers and a cancel only record their reason in `refusal`
 * or `canceled` and abort the reply, so httpFinished is the place that tells failure from cancel.
 * `currentTransfer` identifies the reply in progress, and signals from another reply are ignored.
 */
#include "update/DownloadFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QScopeGuard>

#include "geometry/Log.h"
#include "ui_downloadFileDialog.h"

namespace {

bool isHttps(const QUrl& url)
{
    return url.scheme() == QLatin1String("https");
}

// "/", "\" and ":" are outside the set, so whatever an address holds, the kept text stays a single
// path component.
bool isKeptNameCharacter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           u == '.' || u == '_' || u == '-';
}

}  // namespace

DownloadFile::DownloadFile(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(new Ui::downloadFileDialog),
      networkAccess(std::make_unique<QNetworkAccessManager>())
{
    ui->setupUi(this);
    // Calling start() on a running timer begins its interval again, so this one fires only after a
    // whole interval of silence.
    stallTimer.setSingleShot(true);
    connect(&stallTimer, &QTimer::timeout, this, &DownloadFile::stalled);
    deadlineTimer.setSingleShot(true);
    connect(&deadlineTimer, &QTimer::timeout, this, &DownloadFile::deadlinePassed);
    connect(ui->downloadUrl, &QLineEdit::editingFinished, this, &DownloadFile::setUrlFromGUI);
    connect(ui->downloadDirectory, &QLineEdit::editingFinished, this,
            &DownloadFile::setDownloadDirectoryFromGUI);
    connect(ui->start, &QPushButton::released, this, &DownloadFile::startFromGUI);
    connect(ui->cancel, &QPushButton::released, this, &DownloadFile::cancelFromGUI);
}

DownloadFile::~DownloadFile()
{
    if (currentTransfer) {
        // no signal from a transfer ending with us
        disconnect(currentTransfer, nullptr, this, nullptr);
        // networkAccess, which owns the reply, is a member and is destroyed after this body, so
        // the reply is still valid here.
        currentTransfer->abort();
    }
    if (openFile) {
        openFile->close();
        openFile->remove();  // a partial file
        delete openFile;
    }
    delete ui;
}

QString DownloadFile::fileNameFromUrl(const QUrl& url)
{
    QString name;
    for (const QChar c : url.fileName(QUrl::FullyDecoded))
        if (isKeptNameCharacter(c))
            name += c;
    // Tested after the filter, since dropping characters can bring a dot to the front: " .x"
    // becomes ".x". This also turns away "." and "..".
    if (name.startsWith(QLatin1Char('.')))
        return QString();
    return name;
}

void DownloadFile::setUrlFromGUI()
{
    bool error = false;
    setUrl(ui->downloadUrl->text(), error);
    if (error)
        QMessageBox::critical(this, tr("Error"), tr("URL Malformed"));
}

void DownloadFile::setUrl(const QString& text, bool& error)
{
    // The scheme is not judged here: fromUserInput makes "example.com/a" an http address, which is
    // accepted now and refused later by startRequest.
    const QUrl url = QUrl::fromUserInput(text);
    if (!url.isValid()) {
        QMessageBox::critical(this, tr("Download failed"),
                              QString("Invalid URL: %1: %2").arg(text, url.errorString()));
        error = true;
        return;
    }
    currentUrl = url;
    error = false;
}

void DownloadFile::setDownloadDirectoryFromGUI()
{
    bool error = false;
    setDownloadDirectory(ui->downloadDirectory->text(), error);
    if (error)
        QMessageBox::critical(this, tr("Error"), tr("Download directory issue"));
}

void DownloadFile::setDownloadDirectory(const QString& text, bool& error)
{
    if (text.isEmpty() || !QFileInfo(text).isDir()) {
        // Forgetting the earlier folder makes the next start stop, instead of writing into a
        // folder the user meant to replace.
        downloadDirectory.clear();
        error = true;
        return;
    }
    downloadDirectory = text;
    error = false;
}

// A start that returns before startRequest emits neither signal; isDownloading() is then still
// false.
void DownloadFile::startFromGUI()
{
    // The open file, the redirect count and the cancel flag exist once per object, so a second
    // start would overwrite those of the first.
    if (currentTransfer) {
        SLOG_WARNING(Update) << "startFromGUI a download is running. Ignored.";
        return;
    }
    QString fileName = localFileName.isEmpty() ? fileNameFromUrl(currentUrl) : localFileName;
    if (fileName.isEmpty()) {
        fileName = QStringLiteral("_mytmp");
        QMessageBox::warning(this, tr("Warning"), tr("Empty filename: using _mytmp"));
    }
    localFilePath = downloadDirectory + QLatin1Char('/') + fileName;
    // no folder accepted: nothing may be created, least of all at the root
    if (downloadDirectory.isEmpty()) {
        QMessageBox::critical(this, tr("Error"), tr("Problem creating file"));
        return;
    }
    if (QFile::exists(localFilePath))
        QFile::remove(localFilePath);
    bool error = false;
    openFile = openFileForWrite(localFilePath, error);
    if (error) {
        QMessageBox::critical(this, tr("Error"), tr("Problem creating file"));
        return;
    }
    // Reset here and not in startRequest, which runs again for each redirect of the same start.
    redirectsFollowed = 0;
    canceled = false;
    lastFailure.clear();
    // Armed once per start and not renewed by redirects: with 120000 ms, three redirects and the
    // final body share the same 120 seconds.
    if (overallTimeoutMs > 0)
        deadlineTimer.start(overallTimeoutMs);
    startRequest(currentUrl);
}

QFile* DownloadFile::openFileForWrite(const QString& path, bool& error)
{
    auto* file = new QFile(path);
    if (!file->open(QIODevice::WriteOnly)) {
        delete file;
        error = true;
        return nullptr;
    }
    error = false;
    return file;
}

// The first address and each redirect target both pass through here, so the https test covers them
// all. The byte count restarts too, so `maximumBytes` applies to each reply by itself.
void DownloadFile::startRequest(const QUrl& url)
{
    currentUrl = url;
    refusal.clear();
    bytesWritten = 0;
    if (!isHttps(url)) {
        // The path is saved and the file closed by deletion before failDownload removes it,
        // because some platforms do not remove an open file.
        const QString path = openFile ? openFile->fileName() : QString();
        delete openFile;
        openFile = nullptr;
        failDownload(path, tr("Only HTTPS addresses are downloaded: %1").arg(url.toDisplayString()));
        return;
    }
    QNetworkRequest request(url);
    // redirects are ours to check and count
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = networkAccess->get(request);
    currentTransfer = reply;
    connect(reply, &QNetworkReply::errorOccurred, this, &DownloadFile::httpError);
    connect(reply, &QNetworkReply::finished, this, &DownloadFile::httpFinished);
    connect(reply, &QIODevice::readyRead, this, &DownloadFile::httpReadyRead);
    // anything that arrives (the head, bytes, TLS progress) restarts the wait
    const auto alive = [this, reply] {
        // A late signal from an ended reply must not extend the wait of the one that replaced it.
        if (currentTransfer == reply)
            stallTimer.start(stallTimeoutMs);
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, alive);
    connect(reply, &QNetworkReply::downloadProgress, this, alive);
    connect(reply, &QNetworkReply::encrypted, this, alive);
    // The first wait is armed by hand, as a server that never answers triggers none of the signals
    // above.
    stallTimer.start(stallTimeoutMs);

    auto* progress = new DownloadFileProgressDialog(url, this);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progressWindow = progress;
    // its Cancel ends its own transfer, never a later one
    connect(progress, &QProgressDialog::canceled, this, [this, reply] { cancelTransfer(reply); });
    connect(reply, &QNetworkReply::downloadProgress, progress, &DownloadFileProgressDialog::networkReplyProgress);
    progress->show();
}

void DownloadFile::closeProgress()
{
    stallTimer.stop();
    DownloadFileProgressDialog* progress = progressWindow.data();
    // Cleared at once so that a second call for the same transfer, from httpFinished after
    // httpReadyRead, finds nothing to do.
    progressWindow.clear();
    if (progress == nullptr)
        return;
    if (currentTransfer != nullptr)
        disconnect(currentTransfer, nullptr, progress, nullptr);
    disconnect(progress, &QProgressDialog::canceled, this, nullptr);
    progress->hide();
    // Deletion is deferred because this can run inside the window's own canceled signal: Cancel
    // aborts the reply, and the abort leads to httpFinished and back here.
    progress->deleteLater();
}

void DownloadFile::stalled()
{
    // The first reason stands: once a refusal is recorded, the abort is already under way.
    if (currentTransfer == nullptr || !refusal.isEmpty())
        return;
    // Set before abort(), which can emit finished() before it returns; httpFinished reads the text
    // then. Dividing by 1000.0 keeps fractions: 1500 ms reads as 1.5 seconds.
    refusal = tr("Nothing arrived from the server for %1 seconds").arg(stallTimeoutMs / 1000.0);
    currentTransfer->abort();
}

void DownloadFile::deadlinePassed()
{
    if (currentTransfer == nullptr || !refusal.isEmpty())
        return;
    refusal = tr("The download did not finish within %1 seconds").arg(overallTimeoutMs / 1000.0);
    currentTransfer->abort();
}

void DownloadFile::cancelTransfer(QNetworkReply* reply)
{
    if (reply == nullptr || currentTransfer != reply)
        return;
    // Must precede the abort, for httpFinished tells a cancel from a network error by this flag.
    canceled = true;
    reply->abort();
}

bool DownloadFile::appendAvailable()
{
    const QByteArray bytes = currentTransfer->readAll();
    // The test comes before the write, so the file never passes the cap. With a cap of 4096 and
    // 4000 bytes written, 96 more are accepted, while a piece of 97 is refused whole.
    if (maximumBytes >= 0 && bytesWritten + bytes.size() > maximumBytes) {
        refusal = tr("The download is larger than %1 bytes").arg(maximumBytes);
        return false;
    }
    openFile->write(bytes);
    bytesWritten += bytes.size();
    return true;
}

void DownloadFile::httpReadyRead()
{
    SLOG_DEBUG(Update) << "httpReadyRead";
    if (openFile && currentTransfer && refusal.isEmpty() && !appendAvailable()) {
        closeProgress();  // Qt reports progress once more after the abort
        currentTransfer->abort();  // finishes with an error: the download fails
    }
}

// Only logs. finished() follows an error as well, and handling it there alone reports each failure
// once.
void DownloadFile::httpError()
{
    SLOG_DEBUG(Update) << "httpError";
}

void DownloadFile::httpFinished()
{
    SLOG_DEBUG(Update) << "httpFinished";
    QNetworkReply* reply = currentTransfer;
    // Lets through only the finished() signal of the current reply; a direct call, having no
    // sender, returns here too.
    if (reply == nullptr || sender() != reply)
        return;
    closeProgress();
    bool failed = reply->error() != QNetworkReply::NoError || !refusal.isEmpty();
    // Bytes may still be waiting in the reply when it finishes; they are written now, under the
    // same cap.
    if (!failed && openFile && !appendAvailable())
        failed = true;
    QString path;
    if (openFile) {
        path = openFile->fileName();
        openFile->close();
        delete openFile;
        openFile = nullptr;
    }
    const QString reason = refusal.isEmpty() ? reply->errorString() : refusal;
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    // Cleared before any box or signal below, so a slot connected to them sees no running download
    // and may start the next one.
    currentTransfer = nullptr;
    // Scheduled last: a box below runs an event loop, which would delete a reply whose
    // abort() may still be on the stack.
    const auto deleteReply = qScopeGuard([reply] { reply->deleteLater(); });
    // A recorded refusal outranks a cancel: if both happened, the download is reported as failed.
    if (failed && canceled && refusal.isEmpty()) {
        // the user's own choice: no failure to report
        deadlineTimer.stop();
        if (!path.isEmpty())
            QFile::remove(path);
        SLOG_INFO(Update) << "Download canceled.";
        emit downloadError();
        return;
    }
    if (failed) {
        failDownload(path, reason);
        return;
    }
    if (target.isNull()) {
        deadlineTimer.stop();
        emit downloadSuccess();
        return;
    }
    // With a limit of 5, the fifth redirect arrives at a count of 4 and is followed; the sixth
    // arrives at 5 and fails.
    if (redirectsFollowed >= maximumRedirects) {
        failDownload(path, tr("Too many redirects (more than %1)").arg(maximumRedirects));
        return;
    }
    ++redirectsFollowed;
    bool error = false;
    // Opening for writing truncates, which discards the body of the redirect reply. The local name
    // stays the one chosen at the start, whatever the target is called.
    openFile = openFileForWrite(localFilePath, error);
    if (error) {
        deadlineTimer.stop();
        lastFailure = tr("Problem creating file");
        emit downloadError();
        return;
    }
    startRequest(currentUrl.resolved(target.toUrl()));
}

void DownloadFile::failDownload(const QString& removePath, const QString& reason)
{
    deadlineTimer.stop();
    if (!removePath.isEmpty())
        QFile::remove(removePath);
    // Stored before the signal, so that a slot of downloadError() can already read it. The signal
    // comes last, after the box has been closed.
    lastFailure = reason;
    SLOG_ERROR(Update) << QString("Download failed:\n%1.").arg(reason).toStdString();
    if (showsFailureBox)
        QMessageBox::critical(this, tr("Download failed"), reason);
    emit downloadError();
}

void DownloadFile::cancelDownload() { cancelTransfer(currentTransfer); }

void DownloadFile::cancelFromGUI() {}

DownloadFileProgressDialog::DownloadFileProgressDialog(const QUrl& url, QWidget* parent)
    : QProgressDialog(parent)
{
    setWindowTitle(tr("Download Progress"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setLabelText(tr("Downloading %1.").arg(url.toDisplayString()));
    setMinimum(0);
    setValue(0);
    // Shows the window without the delay QProgressDialog otherwise applies to short operations.
    setMinimumDuration(0);
}

void DownloadFileProgressDialog::networkReplyProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    // The maximum goes first, because a progress bar ignores a value outside its current range.
    setMaximum(int(bytesTotal));
    setValue(int(bytesReceived));
}
