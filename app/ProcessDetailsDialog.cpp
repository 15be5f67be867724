#include "app/ProcessDetailsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
QTextEdit* textTab(QTabWidget* tabs, const char* name, const QString& title)
{
    auto* edit = new QTextEdit;
    edit->setObjectName(QLatin1String(name));
    tabs->addTab(edit, title);
    return edit;
}

// Bytes as UTF-8 text, ending at the first zero byte.
QString readText(const QByteArray& bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}
}  // namespace

ProcessDetailsDialog::ProcessDetailsDialog(const QString& formName, const QString& title, QWidget* parent)
    : QDialog(parent)
{
    process = new QProcess(this);
    setObjectName(formName);
    setWindowTitle(title);
    resize(608, 442);
    auto* layout = new QVBoxLayout(this);
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    auto* core = new QWidget;
    auto* form = new QFormLayout(core);
    started = new QCheckBox(tr("Started"));
    started->setObjectName(QStringLiteral("started"));
    form->addRow(started);
    finishedStatusCode = new QLineEdit;
    finishedStatusCode->setObjectName(QStringLiteral("finishedStatusCode"));
    form->addRow(tr("Finished Status Code:"), finishedStatusCode);
    error = new QTextEdit;
    error->setObjectName(QStringLiteral("error"));
    form->addRow(tr("Error:"), error);
    systemEnv = new QTextEdit;
    systemEnv->setObjectName(QStringLiteral("systemEnv"));
    form->addRow(tr("System Env:"), systemEnv);
    workingDir = new QLineEdit;
    workingDir->setObjectName(QStringLiteral("workingDir"));
    form->addRow(tr("Working Dir:"), workingDir);
    kill = new QPushButton(tr("Kill"));
    kill->setObjectName(QStringLiteral("kill"));
    form->addRow(QString(), kill);
    tabWidget->addTab(core, tr("Core"));
    cmdLine = textTab(tabWidget, "cmdLine", tr("CmdLine"));
    stdOut = textTab(tabWidget, "stdOut", tr("StdOut"));
    stdErr = textTab(tabWidget, "stdErr", tr("StdErr"));
    tabWidget->setCurrentIndex(0);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(tabWidget);
    layout->addWidget(buttonBox);

    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(kill, &QPushButton::released, this, &ProcessDetailsDialog::onKill);
    connect(process, &QProcess::errorOccurred, this, &ProcessDetailsDialog::onError);
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &ProcessDetailsDialog::onFinished);
    connect(process, &QProcess::readyReadStandardError, this, &ProcessDetailsDialog::onStdErr);
    connect(process, &QProcess::readyReadStandardOutput, this, &ProcessDetailsDialog::onStdOut);
    connect(process, &QProcess::started, this, &ProcessDetailsDialog::onStarted);
}

ProcessDetailsDialog::~ProcessDetailsDialog()
{
    // a process still running is killed and waited for here
    delete process;
    process = nullptr;
}

void ProcessDetailsDialog::onKill() { process->kill(); }

void ProcessDetailsDialog::onError(QProcess::ProcessError processError)
{
    QString text;
    switch (processError) {
    case QProcess::FailedToStart:
        text = tr("Failed to start : The process failed to start. Either the invoked program is missing, or you "
                  "may have insufficient permissions to invoke the program.");
        break;
    case QProcess::Crashed:
        text = tr("Crashed : The process crashed some time after starting successfully.");
        break;
    case QProcess::Timedout:
        text = tr("Timedout : ");
        break;
    case QProcess::ReadError:
        text = tr("ReadError : An error occurred when attempting to read from the process. For example, the "
                  "process may not be running.");
        break;
    case QProcess::WriteError:
        text = tr("WriteError : An error occurred when attempting to write to the process. For example, the "
                  "process may not be running, or it may have closed its input channel.");
        break;
    case QProcess::UnknownError:
        text = tr("An unknown error occurred");
        break;
    default:
        text = tr("Unknown process error");
        break;
    }
    error->setPlainText(text);
}

void ProcessDetailsDialog::onFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    QString status;
    if (exitStatus == QProcess::NormalExit)
        status = tr(" The process exited normally. ");
    else if (exitStatus == QProcess::CrashExit)
        status = tr(" The process crashed. ");
    else
        status = tr("Unknown exit status");
    finishedStatusCode->setText(tr("Exit code: ") + QString::number(exitCode) + tr(" Exit status = ") + status);
}

void ProcessDetailsDialog::onStdErr() { stdErr->append(readText(process->readAllStandardError())); }

void ProcessDetailsDialog::onStdOut() { stdOut->append(readText(process->readAllStandardOutput())); }

void ProcessDetailsDialog::onStarted() { started->setChecked(true); }

GCodePPDRunner::GCodePPDRunner(QWidget* parent)
    : ProcessDetailsDialog(QStringLiteral("GCodePPRDetailsDialog"), tr("GCode Post Processing"), parent)
{
}

GPXGCodeProcess::GPXGCodeProcess(QWidget* parent)
    : ProcessDetailsDialog(QStringLiteral("GPXGCodeProcessDialog"), tr("GPX GCode Runner"), parent)
{
}
