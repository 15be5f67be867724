#include "app/GCodePPRunner.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/ProcessDetailsDialog.h"

namespace {
// A command that outlived its wait is ended before the next one starts; its details then
// tell the time-out (the kill's own report comes first and is replaced).
void killAfterTimeout(GCodePPDRunner* details)
{
    details->process->kill();
    details->process->waitForFinished(-1);
    details->error->setPlainText(GCodePPRunner::tr("Timedout : "));
}
}  // namespace

GCodePPRunner::GCodePPRunner(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("gcodePPRunnerDialog"));
    setWindowTitle(tr("GCode Post Processing"));
    resize(541, 339);
    auto* layout = new QVBoxLayout(this);
    tableWidget = new QTableWidget(0, 4, this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setHorizontalHeaderLabels({tr("Status"), tr("Name"), tr("Description"), tr("CmdLine")});
    tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(tableWidget);
    layout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

GCodePPRunner::~GCodePPRunner() = default;

bool GCodePPRunner::isEnabledText(const QString& text) { return text == QLatin1String("Y"); }

bool GCodePPRunner::isEnabledItem(const QTableWidgetItem* item) { return item != nullptr && isEnabledText(item->text()); }

void GCodePPRunner::setup(QTableWidget* table, QString fileName)
{
    tableWidget->setRowCount(0);
    qDeleteAll(detailsDialogs);  // ends commands of an earlier save that still run
    detailsDialogs.clear();
    configuredWords_.clear();
    fileName_ = fileName;
    if (table == nullptr)
        return;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (!isEnabledItem(table->item(r, 0)))
            continue;
        const int row = tableWidget->rowCount();
        tableWidget->insertRow(row);
        for (int c = 0; c < 4 && c < table->columnCount(); ++c) {
            QTableWidgetItem* source = table->item(r, c);
            if (source == nullptr)
                continue;
            QString text = source->text();
            if (c == 3)
                text.replace(fileNamePlaceholder, fileName);
            tableWidget->setItem(row, c, new QTableWidgetItem(text));
        }
        QTableWidgetItem* line = table->item(r, 3);
        configuredWords_.append(line != nullptr ? line->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                                : QStringList());
    }
}

void GCodePPRunner::runAll()
{
    qDeleteAll(detailsDialogs);
    detailsDialogs.clear();
    const int rows = tableWidget->rowCount();
    QList<QStringList> words;
    for (int r = 0; r < rows; ++r) {
        // split the configured line first, so a path with blanks stays one argument
        QStringList parts = r < configuredWords_.size() ? configuredWords_[r] : QStringList();
        for (QString& part : parts)
            part.replace(fileNamePlaceholder, fileName_);
        words.append(parts);
        auto* details = new GCodePPDRunner(this);
        details->hide();
        detailsDialogs.append(details);
    }
    if (!doubleClickConnected_) {
        connect(tableWidget, &QTableWidget::cellDoubleClicked, this, &GCodePPRunner::cellDoubleClicked);
        doubleClickConnected_ = true;
    }

    for (int r = 0; r < rows; ++r) {
        GCodePPDRunner* details = detailsDialogs[r];
        QTableWidgetItem* line = tableWidget->item(r, 3);
        details->cmdLine->setPlainText(line != nullptr ? line->text() : QString());
        bool ok = false;
        if (words[r].isEmpty()) {
            details->error->setPlainText(tr("No command to start"));
        } else {
            QProcess* process = details->process;
            process->start(words[r].first(), words[r].mid(1), QIODevice::ReadWrite);
            if (process->waitForStarted(startTimeoutMs)) {
                process->closeWriteChannel();  // a command that reads its input gets its end at once
                if (!process->waitForFinished(finishTimeoutMs))
                    killAfterTimeout(details);
            } else if (process->state() != QProcess::NotRunning) {
                killAfterTimeout(details);
            }
            ok = details->error->toPlainText().isEmpty() && process->exitStatus() == QProcess::NormalExit &&
                 process->exitCode() == 0 && details->started->isChecked();
        }
        QTableWidgetItem* status = tableWidget->item(r, 0);
        if (status == nullptr) {
            status = new QTableWidgetItem;
            tableWidget->setItem(r, 0, status);
        }
        status->setText(ok ? tr("Exit OK") : tr("Error"));
    }
}

void GCodePPRunner::cellDoubleClicked(int row, int)
{
    if (row < 0 || row >= detailsDialogs.size())
        return;
    detailsDialogs[row]->show();
    detailsDialogs[row]->raise();
    detailsDialogs[row]->activateWindow();
}
