#include "update/DownloadFile.h"

#include <iostream>

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QScopeGuard>

#include "ui_downloadFileDialog.h"

namespace {

bool isHttps(const QUrl& url)
{
    return url.scheme() == QLatin1String("https");
}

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
        downloadDirectory.clear();
        error = true;
        return;
    }
    downloadDirectory = text;
    error = false;
}

void DownloadFile::startFromGUI()
{
    if (currentTransfer) {
        std::cout << "startFromGUI a download is running. Ignored." << std::endl;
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
    redirectsFollowed = 0;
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

void DownloadFile::startRequest(const QUrl& url)
{
    currentUrl = url;
    refusal.clear();
    bytesWritten = 0;
    if (!isHttps(url)) {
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
    currentTransfer = networkAccess->get(request);
    connect(currentTransfer, &QNetworkReply::errorOccurred, this, &DownloadFile::httpError);
    connect(currentTransfer, &QNetworkReply::finished, this, &DownloadFile::httpFinished);
    connect(currentTransfer, &QIODevice::readyRead, this, &DownloadFile::httpReadyRead);

    auto* progress = new DownloadFileProgressDialog(url, this);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    connect(progress, &QProgressDialog::canceled, this, &DownloadFile::cancelDownload);
    connect(currentTransfer, &QNetworkReply::downloadProgress, progress,
            &DownloadFileProgressDialog::networkReplyProgress);
    connect(currentTransfer, &QNetworkReply::finished, progress, &QWidget::hide);
    progress->show();
}

bool DownloadFile::appendAvailable()
{
    const QByteArray bytes = currentTransfer->readAll();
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
    std::cout << "httpReadyRead" << std::endl;
    if (openFile && currentTransfer && refusal.isEmpty() && !appendAvailable())
        currentTransfer->abort();  // finishes with an error: the download fails
}

void DownloadFile::httpError()
{
    std::cout << "httpError" << std::endl;
}

void DownloadFile::httpFinished()
{
    std::cout << "httpFinished" << std::endl;
    QNetworkReply* reply = currentTransfer;
    if (reply == nullptr || sender() != reply)
        return;
    bool failed = reply->error() != QNetworkReply::NoError || !refusal.isEmpty();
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
    currentTransfer = nullptr;
    // Scheduled last: a box below runs an event loop, which would delete a reply whose
    // abort() may still be on the stack.
    const auto deleteReply = qScopeGuard([reply] { reply->deleteLater(); });
    if (failed) {
        failDownload(path, reason);
        return;
    }
    if (target.isNull()) {
        emit downloadSuccess();
        return;
    }
    if (redirectsFollowed >= maximumRedirects) {
        failDownload(path, tr("Too many redirects (more than %1)").arg(maximumRedirects));
        return;
    }
    ++redirectsFollowed;
    bool error = false;
    openFile = openFileForWrite(localFilePath, error);
    if (error) {
        emit downloadError();
        return;
    }
    startRequest(currentUrl.resolved(target.toUrl()));
}

void DownloadFile::failDownload(const QString& removePath, const QString& reason)
{
    if (!removePath.isEmpty())
        QFile::remove(removePath);
    std::cout << QString("Download failed:\n%1.").arg(reason).toStdString() << std::endl;
    QMessageBox::critical(this, tr("Download failed"), reason);
    emit downloadError();
}

void DownloadFile::cancelDownload()
{
    if (currentTransfer)
        currentTransfer->abort();
}

void DownloadFile::cancelFromGUI() {}

DownloadFileProgressDialog::DownloadFileProgressDialog(const QUrl& url, QWidget* parent)
    : QProgressDialog(parent)
{
    setWindowTitle(tr("Download Progress"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setLabelText(tr("Downloading %1.").arg(url.toDisplayString()));
    setMinimum(0);
    setValue(0);
    setMinimumDuration(0);
}

void DownloadFileProgressDialog::networkReplyProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    setMaximum(int(bytesTotal));
    setValue(int(bytesReceived));
}
