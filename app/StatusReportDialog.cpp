/*
 * Builds a two-tab dialog and passes report text between the slicing run's standard strings and
 * the two rich-text editors. The editors are the only store of the reports, so an edit made in the
 * window is returned by the next read.
 */
#include "app/StatusReportDialog.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

StatusReportDialog::StatusReportDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName("slicerReportDialog");
    setWindowTitle(tr("Slicer Status Report"));
    resize(507, 322);
    auto* layout = new QVBoxLayout(this);
    tabWidget = new QTabWidget(this);
    criticalTextEdit = new QTextEdit(tabWidget);
    criticalTextEdit->setObjectName("criticalTextEdit");
    infoTextEdit = new QTextEdit(tabWidget);
    infoTextEdit->setObjectName("infoTextEdit");
    tabWidget->addTab(criticalTextEdit, tr("Critical"));
    tabWidget->addTab(infoTextEdit, tr("Info"));
    tabWidget->setCurrentIndex(0);
    layout->addWidget(tabWidget);
    // Both buttons merely end the dialog; neither handler touches the report texts.
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

StatusReportDialog::~StatusReportDialog() = default;

// toHtml returns a whole HTML document generated by Qt, not the string last set. Even an empty
// report yields markup, so testing the result for emptiness does not detect one.
std::string StatusReportDialog::criticalHtml() const
{
    return criticalTextEdit->toHtml().toStdString();
}

void StatusReportDialog::setCriticalHtml(const std::string& html)
{
    criticalTextEdit->setHtml(QString::fromStdString(html));
}

std::string StatusReportDialog::infoHtml() const { return infoTextEdit->toHtml().toStdString(); }

// Replaces the whole report; to append, a caller has to read the old text first.
void StatusReportDialog::setInfoHtml(const std::string& html)
{
    infoTextEdit->setHtml(QString::fromStdString(html));
}

void StatusReportDialog::clearReports()
{
    criticalTextEdit->clear();
    infoTextEdit->clear();
}
