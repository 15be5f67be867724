/*
 * Shows the files an import turned down as rows of a table and lets the user mend them by choosing
 * another file, another folder, a search by digest, or by accepting a file as it is now.
 * setImportData supplies the expected digests and sizes and the failed rows, and each row's
 * fileIndex points into those lists. The slots change only this data, then call updateGUI, which
 * rebuilds the table and ends with checkReadyToLoad. The cell texts then decide what passed:
 * generateForImportFiles reads the results from the table, so it needs updateGUI to have run after
 * the last change.
 */
#include "viewer/ImportFileErrorDialog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include <botan/hash.h>
#include <botan/hex.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QHeaderView>

#include "geometry/Log.h"
#include "ui_importFileErrorDialog.h"
#include "viewer/MeshFileFilter.h"

namespace {

// OBJ and glTF readers write their digests in lower case, the STL reader in upper case;
// the extension is compared as the import picks its reader.
bool lowerCaseDigest(const QString& path)
{
    // Only the text after the last dot counts, in any case: "part.v2.GLB" gives "glb" and a
    // lower-case digest, while "part.stl" or a name without a suffix gives an upper-case one. The
    // case matters because updateGUI compares digests exactly.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == "obj" || suffix == "gltf" || suffix == "glb";
}

// The whole text stays at hand as the cell's tool tip, whatever the column's width.
QTableWidgetItem* cell(const QString& text)
{
    // Created without an owner; the table takes it over in setItem and deletes it when the cell is
    // cleared or replaced.
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(text);
    return item;
}

// Widest a path or an error column may grow before its text wraps, in pixels: the six
// columns then fit a dialog on a small screen.
constexpr int kWidestTextColumn = 320;

// Opened without blocking, so a FIFO named by a row never holds the dialog. -1 when the
// path cannot be opened, or, with `regularOnly`, is no regular file.
int openForReading(const QString& path, bool regularOnly)
{
    // The caller owns the descriptor and must close it or hand it on. The file type is then asked
    // of the open descriptor rather than of the path, so it is the type of the very file that will
    // be read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd >= 0 && regularOnly && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

ImportFileErrorDialog::ImportFileErrorDialog(QWidget* parent) : QDialog(parent), ui(new Ui::importFileErrorDialog)
{
    // setupUi creates the widgets, so it has to come before any use of ui->. The form object
    // itself is no QObject child and is deleted in the destructor.
    ui->setupUi(this);
    // the buttons say what they do: rows still in error are left out, Cancel keeps nothing
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Import the Files That Passed"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Import None"));
    ui->tableWidget->setWordWrap(true);
    ui->tableWidget->setTextElideMode(Qt::ElideNone);
    connect(ui->retry, &QPushButton::released, this, &ImportFileErrorDialog::onRetry);
    connect(ui->selectFile, &QPushButton::released, this, &ImportFileErrorDialog::onSelectFile);
    connect(ui->selectDirectory, &QPushButton::released, this, &ImportFileErrorDialog::onSelectDirectory);
    connect(ui->updateChecksum, &QPushButton::released, this, &ImportFileErrorDialog::onUpdateChecksum);
    connect(ui->searchDirectory, &QPushButton::released, this, &ImportFileErrorDialog::onSearchDirectory);
}

ImportFileErrorDialog::~ImportFileErrorDialog() { delete ui; }

// The lists run in parallel: entry i of each describes the same file, and a row's fileIndex is
// such an i. An index outside a list is allowed and means that the row has nothing to be compared
// with there. The table is filled at once, so the "ready to load" message can already appear
// during this call.
void ImportFileErrorDialog::setImportData(const QStringList& newFiles, const QStringList& newExpectedSha1,
                                          const std::vector<qulonglong>& newExpectedSizes,
                                          const std::vector<ImportFailure>& newErrorRows)
{
    files = newFiles;
    expectedSha1 = newExpectedSha1;
    expectedSizes = newExpectedSizes;
    errorRows = newErrorRows;
    hasError = false;
    updateGUI();
}

void ImportFileErrorDialog::updateGUI()
{
    // Columns: 0 path, 1 file error, 2 digest, 3 digest error, 4 size, 5 size error. Other methods
    // address them by these numbers, and an empty text in an error column means no error, so a
    // change of order or of wording for the good case must be made there too.
    QTableWidget* table = ui->tableWidget;
    table->clearContents();
    table->setRowCount(int(errorRows.size()));
    table->setColumnCount(6);
    for (int row = 0; row < int(errorRows.size()); ++row) {
        const ImportFailure& failure = errorRows[size_t(row)];
        const int i = failure.fileIndex;
        const QString path = QString::fromStdString(failure.entry.name);
        const QString sha1 = QString::fromStdString(failure.entry.sha1);
        const qulonglong size = qulonglong(failure.entry.fileSize);

        QString fileError;
        if (!QFileInfo::exists(path))
            fileError += tr("Does not exist");
        const int probe = openForReading(path, false);
        if (probe < 0)
            fileError += tr("Is not readable");
        else
            ::close(probe);
        // The reason belongs to the file that was refused, so it goes away once the row names
        // another path. It is shown only when the file can be opened, as otherwise the more basic
        // error is already in the cell.
        if (fileError.isEmpty() && !failure.reason.empty() && failure.entry.name == failure.refusedName)
            fileError = tr("Refused: ") + QString::fromStdString(failure.reason);
        QString sha1Error;
        // An empty digest, as updateSHA1 leaves for a file it could not read, counts as wrong even
        // when the expected one is empty too.
        if (i >= 0 && i < expectedSha1.size() && (sha1.isEmpty() || sha1 != expectedSha1[i]))
            sha1Error = tr("Incorrect :") + expectedSha1[i];
        QString sizeError;
        if (i >= 0 && size_t(i) < expectedSizes.size() && expectedSizes[size_t(i)] != size)
            sizeError = tr("Size issue :") + QString::number(expectedSizes[size_t(i)]);

        const QString texts[6] = {path, fileError, sha1, sha1Error, QString::number(size), sizeError};
        const bool clean = fileError.isEmpty() && sha1Error.isEmpty() && sizeError.isEmpty();
        for (int column = 0; column < 6; ++column) {
            QTableWidgetItem* item = cell(texts[column]);
            if (clean)
                item->setBackground(Qt::green);
            table->setItem(row, column, item);
        }
    }
    // A long path or reason wraps inside its column instead of running past the dialog's
    // edge; the dialog then grows to show every column, within its screen.
    table->resizeColumnsToContents();
    // The digest and size columns, 2 and 4, keep their full width.
    for (int column : {0, 1, 3, 5})
        if (table->columnWidth(column) > kWidestTextColumn)
            table->setColumnWidth(column, kWidestTextColumn);
    // Row heights depend on how the text wraps, so they are computed after the column widths are
    // final.
    table->resizeRowsToContents();
    // the table's room as the dialog lays it out now, shown or not
    if (layout() != nullptr)
        layout()->activate();
    int wantedWidth = table->verticalHeader()->sizeHint().width() + 2 * table->frameWidth() +
                      table->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < table->columnCount(); ++column)
        wantedWidth += table->columnWidth(column);
    int wantedHeight = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth() +
                       table->horizontalScrollBar()->sizeHint().height();
    for (int row = 0; row < table->rowCount(); ++row)
        wantedHeight += table->rowHeight(row);
    const QRect screen = this->screen() != nullptr ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    // The dialog grows by what the table lacks. With a dialog 700 wide, a table 600 wide and 900
    // wanted, it becomes 700 + 300 = 1000, or the screen's width if that is less. A table with
    // room to spare gives max(0, ...) = 0, so the dialog is not shrunk to fit it.
    const int width = std::min(this->width() + std::max(0, wantedWidth - table->width()), screen.width());
    const int height = std::min(this->height() + std::max(0, wantedHeight - table->height()), screen.height());
    if (width != this->width() || height != this->height())
        resize(width, height);
    checkReadyToLoad();
}

void ImportFileErrorDialog::checkReadyToLoad()
{
    // Worked out anew from the cells just filled. Only the file and digest errors count; a size
    // difference is displayed but does not keep a row back, the same rule as in
    // generateForImportFiles.
    hasError = false;
    const QTableWidget* table = ui->tableWidget;
    for (int row = 0; row < table->rowCount() && !hasError; ++row)
        for (int column : {1, 3}) {
            const QTableWidgetItem* item = table->item(row, column);
            if (item != nullptr && !item->text().isEmpty())
                hasError = true;
        }
    if (!hasError)
        QMessageBox::information(this, tr("Import File Error"), tr("No error, ready to load."), QMessageBox::Ok);
}

void ImportFileErrorDialog::onRetry() { updateGUI(); }

QString ImportFileErrorDialog::fileSha1(const QString& path)
{
    const int fd = openForReading(path, true);
    QFile file;
    // Once open succeeds, the QFile owns the descriptor and closes it on destruction. Until then
    // it must be closed by hand. The empty string returned here is how callers recognise a file
    // that could not be opened.
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return QString();
    }
    const std::unique_ptr<Botan::HashFunction> hash = Botan::HashFunction::create_or_throw("SHA-1");
    char block[2048];
    for (qint64 n = file.read(block, sizeof block); n > 0; n = file.read(block, sizeof block))
        hash->update(reinterpret_cast<const uint8_t*>(block), size_t(n));
    // The second argument asks for upper case, so the same bytes give "AB12..." under an .stl name
    // and "ab12..." under an .obj name.
    return QString::fromStdString(Botan::hex_encode(hash->final(), !lowerCaseDigest(path)));
}

// Accepts the row's file as it is now: its digest and size go into the row and also replace the
// expected values, so the next updateGUI finds no difference. When the file cannot be opened, the
// expected values stay and the row's digest is emptied, which keeps the row in error if it has an
// expected digest.
void ImportFileErrorDialog::updateSHA1(int row)
{
    if (row < 0 || size_t(row) >= errorRows.size())
        return;
    ImportFailure& failure = errorRows[size_t(row)];
    const QString path = QString::fromStdString(failure.entry.name);
    const QString digest = fileSha1(path);
    if (digest.isEmpty()) {
        SLOG_ERROR(Mesh) << "ERROR: Can't open stl file:" << failure.entry.name;
        failure.entry.sha1.clear();
        return;
    }
    const qulonglong size = qulonglong(QFileInfo(path).size());
    failure.entry.sha1 = digest.toStdString();
    failure.entry.fileSize = size;
    const int i = failure.fileIndex;
    if (i >= 0 && i < expectedSha1.size())
        expectedSha1[i] = digest;
    if (i >= 0 && size_t(i) < expectedSizes.size())
        expectedSizes[size_t(i)] = size;
}

std::vector<int> ImportFileErrorDialog::selectedRows() const
{
    std::vector<int> rows;
    // One entry for each selected cell, not for each row: two cells selected in row 3 give {3, 3}.
    // Callers must cope with repeats and must not rely on the order.
    for (const QModelIndex& index : ui->tableWidget->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    return rows;
}

void ImportFileErrorDialog::onSelectFile()
{
    const std::vector<int> rows = selectedRows();
    if (rows.size() != 1) {
        QMessageBox::warning(this, tr("Import Files"), tr("Only one row must be selected"), QMessageBox::Ok);
        return;
    }
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Import file"), QString(), meshFileFilter(), nullptr,
                                                        QFileDialog::DontUseNativeDialog);
    // The selection comes from the table, so the row is checked against errorRows before it is
    // used as an index.
    if (chosen.isEmpty() || size_t(rows[0]) >= errorRows.size())
        return;
    errorRows[size_t(rows[0])].entry.name = chosen.toStdString();
    updateSHA1(rows[0]);
    updateGUI();
}

void ImportFileErrorDialog::onUpdateChecksum()
{
    const std::vector<int> rows = selectedRows();
    // No selection means every row, as in onSelectDirectory. A row listed twice is hashed twice
    // with the same outcome.
    if (rows.empty()) {
        for (int row = 0; row < int(errorRows.size()); ++row)
            updateSHA1(row);
    } else {
        for (int row : rows)
            updateSHA1(row);
    }
    updateGUI();
}

QString ImportFileErrorDialog::askFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select Directory"), QString(),
                                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // Cancelling and choosing something that is no folder both come back as an empty string, on
    // which the callers leave everything as it was.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    return folder;
}

void ImportFileErrorDialog::onSelectDirectory()
{
    const QString folder = askFolder();
    if (folder.isEmpty())
        return;
    std::vector<int> rows = selectedRows();
    if (rows.empty())
        for (int row = 0; row < int(errorRows.size()); ++row)
            rows.push_back(row);
    const QString base = QDir(folder).absolutePath() + QDir::separator();
    for (int row : rows) {
        if (size_t(row) >= errorRows.size())
            continue;
        std::string& name = errorRows[size_t(row)].entry.name;
        // Only the folder part changes: with "/new" chosen, "/old/part.stl" becomes
        // "/new/part.stl". Doing this twice for a repeated row gives the same path. The digest and
        // size of the row are not read again here.
        name = QDir::toNativeSeparators(base + QFileInfo(QString::fromStdString(name)).fileName()).toStdString();
    }
    updateGUI();
}

void ImportFileErrorDialog::onSearchDirectory()
{
    const QString folder = askFolder();
    if (folder.isEmpty())
        return;
    QProgressDialog progress(this);
    progress.setLabelText(tr("Scanning directory...please wait"));
    progress.setAutoClose(true);
    // The search runs inside this call and emits the signal as it goes; the direct connection
    // passes each count on at once instead of queueing it until the search is over.
    const QMetaObject::Connection shown = connect(this, &ImportFileErrorDialog::recurseDirectory, &progress,
                                                  &QProgressDialog::setValue, Qt::DirectConnection);
    searchDirectory(folder);
    disconnect(shown);
    // closed before the check, whose message box would open under it
    progress.reset();
    updateGUI();
}

// Looks below the folder for files whose content matches an expected digest, whatever their names,
// then points the matching rows at them. Rows without a match keep their path, digest and size.
void ImportFileErrorDialog::searchDirectory(const QString& folder)
{
    filesHashed = 0;
    std::vector<QString> foundPath(size_t(files.size()));  // empty: not found

    // only files of an expected size are hashed, each once
    std::multimap<qulonglong, int> indexesBySize;
    // Stops at the shorter list, so every index in the map is valid in both, and the code below
    // uses it on them unchecked. An expected size of 0 is not searched for.
    for (size_t i = 0; i < expectedSizes.size() && int(i) < expectedSha1.size(); ++i)
        if (expectedSizes[i] != 0)
            indexesBySize.emplace(expectedSizes[i], int(i));

    int counter = 0;
    auto scan = [&](const QString& dir, auto& self) -> void {
        std::vector<QString> subFolders;
        for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                             QDir::Name | QDir::IgnoreCase)) {
            if (info.isDir()) {
                // Linked folders are not entered, since a link to a parent folder would make the
                // recursion endless.
                if (!info.isSymLink())
                    subFolders.push_back(info.absoluteFilePath());
                continue;
            }
            // With expected sizes 500, 900 and 500, a file of 500 bytes is hashed once and
            // compared with entries 0 and 2, while one of 700 bytes is not read at all.
            const auto range = indexesBySize.equal_range(qulonglong(info.size()));
            if (range.first != range.second && info.isReadable()) {
                const QString path = info.absoluteFilePath();
                const QString digest = fileSha1(path);
                ++filesHashed;
                if (digest.isEmpty())
                    SLOG_ERROR(Mesh) << "ERROR: Can't open stl file:" << path.toStdString();
                // One file can serve several entries with the same digest. If several files match
                // one entry, the last one scanned stays. Case is ignored because the spelling
                // follows the extension, which may differ between the file found and the one
                // expected.
                for (auto it = range.first; it != range.second && !digest.isEmpty(); ++it)
                    if (digest.compare(expectedSha1[it->second], Qt::CaseInsensitive) == 0 &&
                        size_t(it->second) < foundPath.size())
                        foundPath[size_t(it->second)] = path;
            }
            emit recurseDirectory(++counter);
        }
        // Subfolders wait until the files of this folder are done. The lambda has no name to call
        // itself by, so it is passed to itself as an argument.
        for (const QString& sub : subFolders)
            self(sub, self);
    };
    scan(folder, scan);

    for (ImportFailure& failure : errorRows) {
        const int i = failure.fileIndex;
        if (i < 0 || size_t(i) >= foundPath.size() || foundPath[size_t(i)].isEmpty())
            continue;
        failure.entry.name = foundPath[size_t(i)].toStdString();
        // The expected spelling is copied rather than the computed one, so the exact comparison in
        // updateGUI succeeds even if the two differ in case.
        failure.entry.sha1 = expectedSha1[i].toStdString();
        failure.entry.fileSize = expectedSizes[size_t(i)];
    }
}

void ImportFileErrorDialog::generateForImportFiles(QStringList& outFiles, QStringList& sha1s,
                                                   std::vector<qulonglong>& sizes)
{
    outFiles.clear();
    sha1s.clear();
    sizes.clear();
    const QTableWidget* table = ui->tableWidget;
    auto text = [table](int row, int column) {
        const QTableWidgetItem* item = table->item(row, column);
        return item != nullptr ? item->text() : QString();
    };
    // OK imports what passed: a row still in error hands back an empty name, which the
    // import leaves out, and the rows keep their places
    for (int row = 0; row < table->rowCount(); ++row) {
        // For three rows with the second still in error, the files come out as {"a.stl", "",
        // "c.stl"} and the second size as 0. The three lists always have equal length, one entry
        // per table row.
        const bool passed = text(row, 1).isEmpty() && text(row, 3).isEmpty();
        outFiles.append(passed ? text(row, 0) : QString());
        sha1s.append(passed ? text(row, 2) : QString());
        sizes.push_back(passed ? text(row, 4).toULongLong() : 0);
    }
}
