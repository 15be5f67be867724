#pragma once

#include <memory>

#include <QDialog>
#include <QProcess>

class QCheckBox;
class QLabel;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTimer;

// What one external program reports: its command line, start, output, end and error. The
// user of the dialog starts `process`; the dialog only shows, and kills on request. Of each
// output stream the tabs show the last kShownOutputBytes, refreshed a few times a second
// however fast it comes; the whole stream of the run goes to a temporary file, which the tab
// names and opens. A new start begins both afresh.
class ProcessDetailsDialog : public QDialog
{
    Q_OBJECT
public:
    ProcessDetailsDialog(const QString& formName, const QString& title, QWidget* parent);
    ~ProcessDetailsDialog() override;

    static constexpr int kShownOutputBytes = 128 * 1024;

    // The temporary file holding the whole standard output (or error) of the run; empty
    // before the run has written to it.
    QString wholeOutputFile(QProcess::ProcessChannel channel) const;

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
    QLabel* stdOutNote = nullptr;  // how much is shown, and where the whole output is
    QLabel* stdErrNote = nullptr;
    QPushButton* openStdOut = nullptr;  // opens the whole output's file
    QPushButton* openStdErr = nullptr;

public slots:
    void onKill();
    void onError(QProcess::ProcessError processError);
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onStdErr();
    void onStdOut();
    void onStarted();

private:
    struct Output;
    Output& output(QProcess::ProcessChannel channel) const;
    void take(QProcess::ProcessChannel channel, const QByteArray& bytes);
    void showOutputs();
    void beginOutputs();

    std::unique_ptr<Output> out_, err_;
    QTimer* refresh_ = nullptr;  // shows what came since the last refresh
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
