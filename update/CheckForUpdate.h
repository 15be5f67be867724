#pragma once

#include <string>

#include <QDialog>
#include <QString>

#include "update/UpdateFile.h"

class DownloadFile;
class QHBoxLayout;
class QPushButton;
class QTableWidgetItem;
class QTextEdit;
class QVBoxLayout;

// The update-check dialog "checkUpdateDialog": each run downloads the update description
// and its detached signature over HTTPS into "updates/" of the per-user folder, verifies the
// signature with the public key file, and says whether this version is revoked, obsolete or
// superseded. Nothing downloaded is run or opened. One run at a time. GUI thread only.
//
// Settings (per user): "updateAddress", the description's https address (the signature's is
// it followed by ".sig"); "updatePublicKey", the public key file, relative paths taken from
// the program's folder. Empty or missing means the default. Both are read at every run.
class CheckForUpdate : public QDialog {
    Q_OBJECT
public:
    CheckForUpdate(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CheckForUpdate() override;

    QVBoxLayout* verticalLayout = nullptr;    // Qt child
    QTextEdit* textEdit = nullptr;            // Qt child
    QHBoxLayout* horizontalLayout = nullptr;  // Qt child
    QPushButton* checkButton = nullptr;       // Qt child, "Check"
    DownloadFile* updateFileDownload = nullptr;     // Qt child, the description
    DownloadFile* updateFileSigDownload = nullptr;  // Qt child, the signature
    std::string updateAddress;  // UTF-8
    UpdateFile::Product ownProduct;  // name and version of this program
    std::string publicKeyFile;  // UTF-8 path
    bool updateFileDone = false;
    bool updateFileSigDone = false;

    // Our caps on the two downloads, in bytes.
    static constexpr qint64 maximumUpdateFileBytes = qint64(1) << 20;
    static constexpr qint64 maximumSignatureBytes = 4096;

    static QString defaultUpdateAddress();
    // "licenses/productKey" in the program's folder.
    static QString defaultPublicKeyFile();
    // The folder the downloads land in: "updates/" of the per-user folder; empty when the
    // per-user folder is unknown.
    static QString updatesFolder();
    // Versions are "_"-separated decimal numbers compared number by number (a longer one
    // wins a tie of the shorter's numbers); a text of another form is never newer.
    static bool isNewerVersion(const std::string& candidate, const std::string& than);

signals:
    void downloadsFinished();
    void signatureError();

public slots:
    // Starts a run, unless one is under way (then nothing changes).
    void runUpdateCheck();
    void downloadUpdateFile_Err();
    void downloadUpdateFile_Ok();
    void downloadUpdateFileSig_Err();
    void downloadUpdateFileSig_Ok();
    void checkSignature();
    // Opens the address of a release dialog's "Url" cell; only http and https ones.
    void OpenURL(QTableWidgetItem* item);

private:
    void readSettings();
    void appendLine(const QString& message);
    // One download's outcome: its done flag, its line, and on success downloadsFinished().
    void downloadEnded(bool& done, bool succeeded, const QString& message);
    // A download of the run ended without its file: a cancel stops the other download and
    // shows no box; the run's first failure shows the one box of the run.
    void downloadFailed(DownloadFile* download, bool& done, const QString& failedLine, const QString& canceledLine);
    void decide(const UpdateFile::Message& message);

    bool deciding = false;  // a run is being started or decided
    bool runStopped = false;  // the run's first failure or cancel was told
};
