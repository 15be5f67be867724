#pragma once

#include <cstdint>
#include <vector>

#include <QDialog>
#include <QStringList>

#include "geometry/ProjectMeshEntry.h"

class QTableWidget;

// A mesh file of an import that could not be used: its position in the import's list and
// what it gave (name, SHA-1 text, size; no mesh, no instances).
struct ImportFailure {
    uint32_t position = 0;
    ProjectMeshEntry entry;
};

// The repair dialog of an import: one row per failed file (File, Error, Sha1, Size) whose
// file name the user may change. Run with exec(): Accepted whenever the button box
// confirms, whether or not errors remain.
class ImportFileErrorDialog : public QDialog {
    Q_OBJECT
public:
    ImportFileErrorDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Fills the table: a row's SHA-1 and size are the expected ones when the import had
    // them (project loading), else what the file gave.
    void setImportErrors(const QStringList& files, const QStringList& expectedSha1s,
                         const std::vector<qulonglong>& expectedSizes, const std::vector<ImportFailure>& failures);

    // One value per row in row order; when a row names no existing file, the critical box
    // "At least an error found, please fix it." instead, and all three stay empty.
    void generateForImportFiles(QStringList& names, QStringList& sha1s, std::vector<qulonglong>& sizes);

    QTableWidget* table = nullptr;  // Qt child
    bool error = false;

private:
    QStringList files_, expectedSha1s_;
    std::vector<qulonglong> expectedSizes_;
    std::vector<ImportFailure> failures_;
};
