#pragma once

#include <memory>

#include <QDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QTimer>
#include <QUrl>

class DownloadFileProgressDialog;
class QFile;
class QNetworkAccessManager;
class QNetworkReply;

namespace Ui {
class downloadFileDialog;
}

// Fetches one HTTPS address into a local folder with a GET, a progress window per request
// (deleted when the request ends; its Cancel aborts that request only), and one of two
// signals at the end. Only https addresses are requested, for the address
// and every redirect target; at most `maximumRedirects` redirects are followed. Nothing
// downloaded is ever opened: the form's `launch` box is not read. GUI thread only.
class DownloadFile : public QDialog {
    Q_OBJECT
public:
    DownloadFile(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~DownloadFile() override;

    Ui::downloadFileDialog* ui;  // owned
    QString localFilePath;       // the local file of the last start

    // Our limits: the largest body accepted in bytes (negative: none), past which the
    // transfer aborts as a failed one; and the local name to use instead of the address's.
    qint64 maximumBytes = -1;
    QString localFileName;
    static constexpr int maximumRedirects = 5;
    // A transfer from which nothing arrives for this long (before its head or after it)
    // aborts as a failed one.
    int stallTimeoutMs = 30000;
    // A start (its redirects included) that has not ended this long after it began aborts
    // as a failed one, however steadily bytes trickle in; 0: no deadline.
    int overallTimeoutMs = 120000;
    // Whether a failure shows its own "Download failed" box. An owner that tells the user
    // itself turns it off and reads `lastFailure`.
    bool showsFailureBox = true;
    // Why the last start failed, in words; empty after a success and after a cancel.
    QString lastFailure;
    // The last start was cancelled (its progress window's Cancel, or cancelDownload): it
    // ends with downloadError() but is no failure, and shows no box.
    bool wasCanceled() const { return canceled; }

    // The address from user input; an invalid one keeps the current address, shows
    // "Download failed" and sets the flag.
    void setUrl(const QString& text, bool& error);
    // An existing folder; anything else empties the download directory and sets the flag.
    void setDownloadDirectory(const QString& text, bool& error);
    // A transfer is running (between a start and its signal).
    bool isDownloading() const { return currentTransfer != nullptr; }
    // The local name an address gives: its last path segment, decoded, keeping only ASCII
    // letters, digits, ".", "_" and "-"; empty when nothing is left or it starts with a dot.
    static QString fileNameFromUrl(const QUrl& url);

signals:
    void downloadError();
    void downloadSuccess();

public slots:
    void httpReadyRead();
    void httpFinished();
    void httpError();
    // Aborts a running transfer as cancelled; its end emits the one downloadError(), no box.
    void cancelDownload();
    void setUrlFromGUI();
    void setDownloadDirectoryFromGUI();
    void startFromGUI();
    void cancelFromGUI();

private:
    // The file opened write-only (and owned by the caller); null with the flag set on failure.
    QFile* openFileForWrite(const QString& path, bool& error);
    void startRequest(const QUrl& url);
    // Appends what the transfer holds to the open file; false (with `refusal` set) when that
    // would pass `maximumBytes`.
    bool appendAvailable();
    // Ends a transfer that failed: no local file is left, the box, the signal.
    void failDownload(const QString& removePath, const QString& reason);
    // The current transfer's progress window goes; no later progress signal shows it again.
    void closeProgress();
    // Nothing arrived for stallTimeoutMs: the transfer is aborted as failed.
    void stalled();
    // overallTimeoutMs passed since the start: the transfer is aborted as failed.
    void deadlinePassed();
    // Aborts the current transfer as cancelled.
    void cancelTransfer(QNetworkReply* reply);

    std::unique_ptr<QNetworkAccessManager> networkAccess;
    QNetworkReply* currentTransfer = nullptr;  // owned by networkAccess
    QFile* openFile = nullptr;                 // owned
    QUrl currentUrl;
    QString downloadDirectory;
    int redirectsFollowed = 0;  // of the current start
    qint64 bytesWritten = 0;    // of the current request
    QString refusal;            // why we aborted the current transfer ourselves
    QPointer<DownloadFileProgressDialog> progressWindow;  // of the current transfer
    QTimer stallTimer;
    QTimer deadlineTimer;  // of the current start
    bool canceled = false;  // of the current start
};

// The progress window of one transfer.
class DownloadFileProgressDialog : public QProgressDialog {
    Q_OBJECT
public:
    DownloadFileProgressDialog(const QUrl& url, QWidget* parent);

public slots:
    // Both narrowed to int; a negative (unknown) total is passed on unchanged.
    void networkReplyProgress(qint64 bytesReceived, qint64 bytesTotal);
};
