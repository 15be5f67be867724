#pragma once

#include <QDialog>
#include <QProcess>

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;

// What one external program reports: its command line, start, output, end and error. The
// user of the dialog starts `process`; the dialog only shows, and kills on request.
class ProcessDetailsDialog : public QDialog
{
    Q_OBJECT
public:
    ProcessDetailsDialog(const QString& formName, const QString& title, QWidget* parent);
    ~ProcessDetailsDialog() override;

    QProcess* process = nullptr;  // child, deleted first by the destructor
    QTabWidget* tabWidget = nullptr;
    QCheckBox* started = nullptr;
    QLineEdit* finishedStatusCode = nullptr;
    QTextEdit* error = nullptr;
    QTextEdit* systemEnv = nullptr;
    QLineEdit* workingDir = nullptr;
    QPushButton* kill = nullptr;
    QTextEdit* cmdLine = nullptr;
    QTextEdit* stdOut = nullptr;
    QTextEdit* stdErr = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

public slots:
    void onKill();
    void onError(QProcess::ProcessError processError);
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onStdErr();
    void onStdOut();
    void onStarted();
};

// One post-processing command of one run.
class GCodePPDRunner : public ProcessDetailsDialog
{
    Q_OBJECT
public:
    explicit GCodePPDRunner(QWidget* parent = nullptr);
};

// The GPX converter of one slicer dialog, reused for every save.
class GPXGCodeProcess : public ProcessDetailsDialog
{
    Q_OBJECT
public:
    explicit GPXGCodeProcess(QWidget* parent = nullptr);
};
