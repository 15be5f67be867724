#include "viewer/ImportFileErrorDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QTableWidget>
#include <QVBoxLayout>

ImportFileErrorDialog::ImportFileErrorDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName("importFileErrorDialog");
    setWindowTitle(tr("Mesh files not found or changed"));
    table = new QTableWidget(0, 4, this);
    table->setHorizontalHeaderLabels({tr("File"), tr("Error"), tr("Sha1"), tr("Size")});
    table->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addWidget(buttons);
    resize(800, 300);
}

void ImportFileErrorDialog::setImportErrors(const QStringList& files, const QStringList& expectedSha1s,
                                            const std::vector<qulonglong>& expectedSizes,
                                            const std::vector<ImportFailure>& failures)
{
    files_ = files;
    expectedSha1s_ = expectedSha1s;
    expectedSizes_ = expectedSizes;
    failures_ = failures;
    error = false;
    table->setRowCount(int(failures.size()));
    for (int row = 0; row < int(failures.size()); ++row) {
        const ImportFailure& failure = failures[size_t(row)];
        const int i = int(failure.position);
        const QString name = QString::fromStdString(failure.entry.name);
        const QString sha1 = i < expectedSha1s.size() ? expectedSha1s[i] : QString::fromStdString(failure.entry.sha1);
        const qulonglong size = size_t(i) < expectedSizes.size() ? expectedSizes[size_t(i)] : qulonglong(failure.entry.fileSize);
        QString reason;
        if (!QFileInfo::exists(name))
            reason = tr("File not found");
        else if (i < expectedSha1s.size() && expectedSha1s[i].toStdString() != failure.entry.sha1)
            reason = tr("SHA-1 differs");
        else if (size_t(i) < expectedSizes.size() && expectedSizes[size_t(i)] != qulonglong(failure.entry.fileSize))
            reason = tr("Size differs");
        else
            reason = tr("Cannot read the file");
        auto fixed = [](const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            return item;
        };
        table->setItem(row, 0, new QTableWidgetItem(name));
        table->setItem(row, 1, fixed(reason));
        table->setItem(row, 2, fixed(sha1));
        table->setItem(row, 3, fixed(QString::number(size)));
    }
    table->resizeColumnsToContents();
}

void ImportFileErrorDialog::generateForImportFiles(QStringList& names, QStringList& sha1s,
                                                   std::vector<qulonglong>& sizes)
{
    names.clear();
    sha1s.clear();
    sizes.clear();
    error = false;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* file = table->item(row, 0);
        if (file == nullptr || file->text().isEmpty() || !QFileInfo(file->text()).isFile())
            error = true;
    }
    if (error) {
        QMessageBox::critical(this, tr("Import File Error"), tr("At least an error found, please fix it."),
                              QMessageBox::Ok);
        return;
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        names.append(table->item(row, 0)->text());
        sha1s.append(table->item(row, 2)->text());
        sizes.push_back(table->item(row, 3)->text().toULongLong());
    }
}
