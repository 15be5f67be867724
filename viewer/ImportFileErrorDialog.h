#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>
#include <QStringList>

#include "geometry/ProjectMeshEntry.h"

namespace Ui {
class importFileErrorDialog;
}

// A mesh file of an import in trouble: its index in the import's lists and what it gave
// (its path as name, the SHA-1 of its present content, empty when unreadable, its size in
// bytes; no mesh, no instances).
struct ImportFailure {
    int32_t fileIndex = 0;
    ProjectMeshEntry entry;
    std::string reason;       // why the reader refused the file; empty when it read it
    std::string refusedName;  // the path the reason is about: it holds while the row names it
};

// The repair table of an import's missing or changed mesh files: one row per failure,
// with what the file gives and what the import expects. The user points rows to another
// file or folder, searches a folder tree for the expected content, or accepts the present
// content. Run with exec(); on Accepted ("Import the Files That Passed"), `generateForImportFiles`
// hands the rows back; Rejected ("Import None") imports none of the import's files.
// Digests are 40 hexadecimal digits in the case the file's reader gives them: lower-case
// for OBJ and glTF files, upper-case for STL. GUI thread only.
class ImportFileErrorDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportFileErrorDialog(QWidget* parent = nullptr);
    ~ImportFileErrorDialog() override;

    // Copies the import's lists (by file index; the expected ones empty when nothing is
    // expected) and its failures, then refreshes the table.
    void setImportData(const QStringList& files, const QStringList& expectedSha1, const std::vector<qulonglong>& expectedSizes,
                       const std::vector<ImportFailure>& errorRows);
    // Scans `folder` for the files of the error rows by expected size and SHA-1 and points
    // every row whose file is found there; no refresh. A found file serves every index it
    // matches.
    void searchDirectory(const QString& folder);
    // The SHA-1 of a file's bytes as its reader writes it; empty when it cannot be opened.
    static QString fileSha1(const QString& path);

    Ui::importFileErrorDialog* ui = nullptr;  // owned
    QStringList files;
    QStringList expectedSha1;
    std::vector<qulonglong> expectedSizes;
    std::vector<ImportFailure> errorRows;
    bool hasError = false;
    uint64_t filesHashed = 0;  // by the last search

signals:
    // The number of files the folder search has examined so far.
    void recurseDirectory(int count);

public slots:
    void updateGUI();
    void checkReadyToLoad();
    void onRetry();
    void onSelectFile();
    void onSelectDirectory();
    void onUpdateChecksum();
    void onSearchDirectory();
    void updateSHA1(int row);
    // Empties the lists, then fills them with one value per table row in row order (file,
    // SHA-1, size); a row with an error left gives an empty name, an empty SHA-1 and 0,
    // which the import leaves out (OK imports the files that passed).
    void generateForImportFiles(QStringList& files, QStringList& sha1s, std::vector<qulonglong>& sizes);

private:
    QString askFolder();
    std::vector<int> selectedRows() const;
};
