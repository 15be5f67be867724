/*
 * Downloads an update description and its separate signature, checks the signature with a local
 * public key, and tells the user whether the running version is revoked, obsolete, behind or
 * current. runUpdateCheck starts both downloads, which may end in either order, and each success
 * sets its own flag and emits downloadsFinished. checkSignature goes on only once both flags are
 * set, and decide sees the parsed message only after the signature has passed. The deciding flag,
 * together with the state of the downloads, keeps a second check from starting during the first.
 */
#include "update/CheckForUpdate.h"

#include <sstream>
#include <vector>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSettings>
#include <QTableWidget>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "geometry/Log.h"
#include "store/DebugLog.h"
#include "ui_downloadFileDialog.h"
#include "ui_updateDialog.h"
#include "update/DownloadFile.h"
#include "update/Signature.h"

namespace {

// The decimal numbers of a version text; false when it is not of that form.
bool versionNumbers(const std::string& text, std::vector<std::string>& numbers)
{
    numbers.clear();
    std::string number;
    // The added '_' closes the last number, so no case is needed after the loop. "1_1_0" gives 1,
    // 1 and 0, while an empty text, "1__0" and "1.1" are refused.
    for (const char c : text + '_') {
        if (c == '_') {
            if (number.empty())
                return false;
            // Leading zeros go, so "007" becomes "7" and "000" becomes "0"; isNewerVersion
            // compares lengths and relies on this.
            const size_t first = number.find_first_not_of('0');
            numbers.push_back(first == std::string::npos ? "0" : number.substr(first));
            number.clear();
        } else if (c >= '0' && c <= '9') {
            number += c;
        } else {
            return false;
        }
    }
    return true;
}

// Reads the whole file when it holds at most `cap` bytes.
bool readFileWithin(const QString& path, qint64 cap, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte more than the cap is asked for, so a file that is too large shows itself by its
    // size without being read whole.
    bytes = file.read(cap + 1);
    return bytes.size() <= cap && file.error() == QFileDevice::NoError;
}

bool sameProduct(const UpdateFile::Product& a, const UpdateFile::Product& b)
{
    return a.name == b.name && a.version == b.version;
}

bool listsProduct(const std::vector<UpdateFile::Product>& list,
                  const UpdateFile::Product& product)
{
    for (const UpdateFile::Product& entry : list)
        if (sameProduct(entry, product))
            return true;
    return false;
}

}  // namespace

CheckForUpdate::CheckForUpdate(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    if (objectName().isEmpty())
        setObjectName("checkUpdateDialog");
    resize(347, 275);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    textEdit = new QTextEdit(this);
    textEdit->setObjectName("textEdit");
    textEdit->setReadOnly(true);
    verticalLayout->addWidget(textEdit);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName("horizontalLayout");
    checkButton = new QPushButton(this);
    checkButton->setObjectName("Check");
    horizontalLayout->addWidget(checkButton);
    verticalLayout->addLayout(horizontalLayout);
    setWindowTitle(QCoreApplication::translate("checkUpdateDialog", "Check for Update"));
    checkButton->setText(QCoreApplication::translate("checkUpdateDialog", "Check"));

    updateFileDownload = new DownloadFile(this);
    updateFileDownload->localFileName = QStringLiteral("main");
    updateFileDownload->maximumBytes = maximumUpdateFileBytes;
    updateFileSigDownload = new DownloadFile(this);
    updateFileSigDownload->localFileName = QStringLiteral("main.sig");
    updateFileSigDownload->maximumBytes = maximumSignatureBytes;
    // one failed check, one box: this dialog tells the failure of either download
    updateFileDownload->showsFailureBox = false;
    updateFileSigDownload->showsFailureBox = false;
    ownProduct.name = "SLICER";
    ownProduct.version = "1_1_0";
    readSettings();
    updateFileDone = false;
    updateFileSigDone = false;

    connect(checkButton, &QPushButton::released, this, &CheckForUpdate::runUpdateCheck);
    // Sender and receiver are the same object, so the call is direct: checkSignature runs inside
    // the emit in downloadEnded.
    connect(this, &CheckForUpdate::downloadsFinished, this, &CheckForUpdate::checkSignature);
    connect(updateFileDownload, &DownloadFile::downloadError, this,
            &CheckForUpdate::downloadUpdateFile_Err);
    connect(updateFileDownload, &DownloadFile::downloadSuccess, this,
            &CheckForUpdate::downloadUpdateFile_Ok);
    connect(updateFileSigDownload, &DownloadFile::downloadError, this,
            &CheckForUpdate::downloadUpdateFileSig_Err);
    connect(updateFileSigDownload, &DownloadFile::downloadSuccess, this,
            &CheckForUpdate::downloadUpdateFileSig_Ok);
}

// The widgets and both downloads were created with this dialog as parent, so nothing is deleted by
// hand here.
CheckForUpdate::~CheckForUpdate() = default;

QString CheckForUpdate::defaultUpdateAddress()
{
    return QStringLiteral("https://quintrel3d.example/updates/main");
}

QString CheckForUpdate::defaultPublicKeyFile()
{
    // Built from the program's own folder, so the key found does not depend on where the program
    // was started.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/licenses/productKey");
}

QString CheckForUpdate::updatesFolder()
{
    // The texts are joined as they are, so the user folder has to bring its own trailing slash. An
    // empty result makes runUpdateCheck skip creating the folder.
    const QString user = QString::fromStdString(DebugLog::getUserFolder());
    if (user.isEmpty())
        return QString();
    return user + QStringLiteral("updates/");
}

bool CheckForUpdate::isNewerVersion(const std::string& candidate, const std::string& than)
{
    std::vector<std::string> a;
    std::vector<std::string> b;
    // A version that cannot be read on either side counts as not newer, so decide does not offer
    // it.
    if (!versionNumbers(candidate, a) || !versionNumbers(than, b))
        return false;
    // a missing trailing number is a zero: "1_1_0_0" is "1_1_0"
    const std::string zero = "0";
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const std::string& x = i < a.size() ? a[i] : zero;
        const std::string& y = i < b.size() ? b[i] : zero;
        // The numbers stay text, so their size has no limit. Without leading zeros the longer one
        // is the larger, and equal lengths compare correctly as text: "1_10_0" is newer than
        // "1_9_0" because "10" is longer than "9".
        if (x.size() != y.size())
            return x.size() > y.size();
        if (x != y)
            return x > y;
    }
    return false;
}

void CheckForUpdate::readSettings()
{
    QSettings settings;
    QString address = settings.value("updateAddress").toString();
    if (address.isEmpty())
        address = defaultUpdateAddress();
    updateAddress = address.toUtf8().toStdString();
    QString key = settings.value("updatePublicKey").toString();
    if (key.isEmpty())
        key = defaultPublicKeyFile();
    // never the working directory's
    else if (QFileInfo(key).isRelative())
        key = QCoreApplication::applicationDirPath() + QLatin1Char('/') + key;
    publicKeyFile = key.toUtf8().toStdString();
}

void CheckForUpdate::appendLine(const QString& message)
{
    // Adds no line break of its own; the messages bring theirs at the front.
    textEdit->setPlainText(textEdit->toPlainText() + message);
}

void CheckForUpdate::runUpdateCheck()
{
    // `deciding` covers the time after both downloads have ended while checkSignature still has a
    // box open, since an open box goes on handling events.
    if (deciding || updateFileDownload->isDownloading() || updateFileSigDownload->isDownloading()) {
        SLOG_WARNING(Update) << "runUpdateCheck a check is under way. Ignored.";
        appendLine(tr("\nA check is under way: wait for its end"));
        return;
    }
    // The rollback restores the earlier value, not plain false, so a checkSignature that runs
    // within this call does not clear the flag too soon.
    const QScopedValueRollback<bool> busy(deciding, true);
    textEdit->setPlainText(tr("Launched update check"));
    // Cleared before either download starts; otherwise a success left from the last run could pair
    // with a file of this one.
    updateFileDone = false;
    updateFileSigDone = false;
    runStopped = false;
    // Read again for each check, so changed settings count without opening the dialog anew.
    readSettings();
    const QString folder = updatesFolder();
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    const QString address = QString::fromUtf8(updateAddress.c_str());
    for (DownloadFile* download : {updateFileDownload, updateFileSigDownload}) {
        // The download takes its input from its own form: the fields are filled first, then taken
        // over by the two setters, and only then is it started.
        download->ui->downloadDirectory->setText(folder);
        download->ui->downloadUrl->setText(download == updateFileDownload ? address
                                                                          : address + ".sig");
        download->ui->launch->setChecked(false);
        download->setUrlFromGUI();
        download->setDownloadDirectoryFromGUI();
        download->startFromGUI();
    }
}

void CheckForUpdate::downloadEnded(bool& done, bool succeeded, const QString& message)
{
    // a success counts before its line, a failure after it
    if (succeeded)
        done = true;
    appendLine(message);
    if (!succeeded) {
        done = false;
        return;
    }
    emit downloadsFinished();
}

void CheckForUpdate::downloadFailed(DownloadFile* download, bool& done, const QString& failedLine,
                                    const QString& canceledLine)
{
    if (download->wasCanceled()) {
        downloadEnded(done, false, canceledLine);
        if (runStopped)
            return;
        // Set before the other download is canceled: its cancel can come back into this function,
        // where it then adds its own line and returns.
        runStopped = true;
        appendLine(tr("\nUpdate check canceled"));
        // the check cannot decide without both files
        for (DownloadFile* other : {updateFileDownload, updateFileSigDownload})
            if (other != download)
                other->cancelDownload();
        return;
    }
    // The other download is left running after a failure. If it succeeds, checkSignature still
    // finds this flag false and returns.
    downloadEnded(done, false, failedLine);
    if (runStopped)
        return;
    // Set before the box opens, because a failure of the other download can arrive while it is
    // shown; that one adds its line but opens no second box.
    runStopped = true;
    QMessageBox::critical(this, tr("Download failed"), download->lastFailure);
}

void CheckForUpdate::downloadUpdateFile_Err()
{
    downloadFailed(updateFileDownload, updateFileDone, tr("\nDownload Update File KO"),
                   tr("\nDownload Update File canceled"));
}

void CheckForUpdate::downloadUpdateFile_Ok()
{
    downloadEnded(updateFileDone, true, tr("\nDownload Update File OK"));
}

void CheckForUpdate::downloadUpdateFileSig_Err()
{
    downloadFailed(updateFileSigDownload, updateFileSigDone, tr("\nDownload Update File Signature KO"),
                   tr("\nDownload Update File Signature canceled"));
}

void CheckForUpdate::downloadUpdateFileSig_Ok()
{
    downloadEnded(updateFileSigDone, true, tr("\nDownload Update File Signature OK"));
}

void CheckForUpdate::checkSignature()
{
    // The first of the two successes ends here, as the other flag is still false.
    if (!updateFileDone || !updateFileSigDone)
        return;
    const QScopedValueRollback<bool> busy(deciding, true);
    const QString dataPath = updateFileDownload->localFilePath;
    const QString signaturePath = updateFileSigDownload->localFilePath;

    // The description is read once, within its cap: the signature is checked over the bytes
    // that are then parsed.
    if (!QFileInfo::exists(QString::fromUtf8(publicKeyFile.c_str()))) {
        // Told apart from a bad signature, since the cause lies in this installation and not in
        // the download.
        QMessageBox::critical(this, tr("Check for Update"),
                              tr("The public key file %1 is missing: the update file cannot be checked")
                                  .arg(QString::fromUtf8(publicKeyFile.c_str())));
        emit signatureError();
        return;
    }
    QByteArray bytes;
    // The signature is handed on by its path, so only its size is tested here, while the
    // description is held in memory.
    bool verified = readFileWithin(dataPath, maximumUpdateFileBytes, bytes) &&
                    QFileInfo(signaturePath).size() <= maximumSignatureBytes;
    if (verified) {
        bool error = false;
        const std::vector<uint8_t> data(bytes.begin(), bytes.end());
        verified = SignatureVerifier::CheckSignature(
            publicKeyFile, data, signaturePath.toUtf8().toStdString(), error);
    }
    if (!verified) {
        QMessageBox::critical(this, tr("Check for Update"), tr("Bad signature for update file"));
        emit signatureError();
        return;
    }
    std::istringstream in(bytes.toStdString(), std::ios::in | std::ios::binary);
    UpdateFile::Message message;
    bool error = false;
    message.Load(in, error);
    if (error) {
        appendLine(tr("\nCannot read update file"));
        emit signatureError();
        return;
    }
    message.Dump();
    decide(message);
}

// The first match ends the check: a version listed as both forbidden and obsolete is reported as
// revoked, and neither case goes on to offer a release.
void CheckForUpdate::decide(const UpdateFile::Message& message)
{
    if (listsProduct(message.forbiddens, ownProduct)) {
        QMessageBox::critical(
            this, tr("Check for Update"),
            tr("The use of this product with this specific version has been revoked."));
        // This is the signal of a bad signature as well, so its receivers cannot tell the two
        // apart.
        emit signatureError();
        return;
    }
    if (listsProduct(message.obsoletes, ownProduct)) {
        QMessageBox::warning(this, tr("Check for Update"),
                             tr("This version of this product has been marked as obsolete, "
                                "we strongly advise to update your software."));
        return;
    }
    const UpdateFile::Product* best = nullptr;
    // Starting from the own version makes one comparison do both jobs: newer than this program and
    // newer than the best so far. From 1_1_0, a list of 1_2_0, 1_1_5 and 1_10_0 takes the first,
    // passes over the second and ends with the third. Of equal versions the one listed first
    // stays.
    std::string bestVersion = ownProduct.version;
    for (const UpdateFile::Product& product : message.products) {
        if (product.name == ownProduct.name && isNewerVersion(product.version, bestVersion)) {
            best = &product;
            bestVersion = product.version;
        }
    }
    if (best == nullptr) {
        QMessageBox::information(this, tr("Check for Update"),
                                 tr("No new version of the software"));
        return;
    }
    // exec returns only when the dialog is closed, so the form on the stack and `best`, which
    // points into `message`, stay valid while it is shown.
    QDialog release(this);
    Ui::updateDialog form;
    form.setupUi(&release);
    form.product->setText(QString::fromUtf8(ownProduct.name.c_str()));
    form.version->setText(QString::fromStdString(bestVersion));
    form.creationDate->setText(QString::fromStdString(best->date));
    form.description->setPlainText(QString::fromStdString(best->description));
    form.tableWidget->setRowCount(int(best->files.size()));
    for (int row = 0; row < int(best->files.size()); ++row) {
        const UpdateFile::File& file = best->files[size_t(row)];
        int column = 0;
        // The order sets the columns: description 0, address 1, checksum 2. OpenURL relies on the
        // address being in column 1.
        for (const std::string* text : {&file.description, &file.url, &file.sha1}) {
            auto* item = new QTableWidgetItem(QString::fromStdString(*text));
            item->setToolTip(item->text());
            // The table takes ownership of the item, so it is not deleted here.
            form.tableWidget->setItem(row, column++, item);
        }
    }
    // the whole address, not its elided start
    form.tableWidget->resizeColumnsToContents();
    connect(form.tableWidget, &QTableWidget::itemDoubleClicked, this, &CheckForUpdate::OpenURL);
    release.exec();
}

void CheckForUpdate::OpenURL(QTableWidgetItem* item)
{
    // Double clicks arrive from each column, but only column 1 holds an address.
    if (item == nullptr || item->tableWidget() == nullptr || item->column() != 1)
        return;
    const QUrl url(item->text(), QUrl::TolerantMode);
    // openUrl would hand other schemes, such as file, to whatever program the desktop has for
    // them. QUrl gives the scheme in lower case, so "HTTPS" passes, and a text without a scheme is
    // refused.
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) {
        SLOG_WARNING(Update) << "OpenURL not a web address. Ignored.";
        QMessageBox::warning(this, tr("Check for Update"), tr("Only web addresses are opened: %1").arg(item->text()));
        return;
    }
    QDesktopServices::openUrl(url);
}
