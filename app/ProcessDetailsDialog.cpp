/*
 * Runs the display side of one external program: process signals arrive in the slots, and each
 * chunk of output goes through take, which writes it to a temporary file and appends it to a
 * bounded tail. A single-shot timer then lets showOutputs copy the tails into the tabs, so fast
 * output costs a few repaints a second and not one per chunk. The Starting state resets both
 * streams through beginOutputs before new bytes arrive. The process, both Output records and the
 * timer share the dialog's lifetime, and the process must be destroyed first because its signals
 * use the others.
 */
#include "app/ProcessDetailsDialog.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "geometry/Log.h"
#include "geometry/ByteSizeText.h"

// One output stream of the run: the shown tail and the file of the whole.
struct ProcessDetailsDialog::Output {
    QTextEdit* view = nullptr;
    QLabel* note = nullptr;
    QPushButton* open = nullptr;
    const char* name = "";  // of the file: "stdout", "stderr"
    std::unique_ptr<QTemporaryFile> whole;
    bool wholeFailed = false;  // the file could not be made or written: the tail only
    QByteArray tail;           // the last kShownOutputBytes at most
    // Counts the bytes as they were read, before the cut at a zero byte and the trimming of the
    // tail; showOutputs compares it with the tail's size to tell whether something is left out.
    qint64 total = 0;          // bytes the run wrote
    bool changed = false;      // since the last refresh
};

namespace {
// A tab of an output stream: its text, and under it the note and the button of its whole file.
QTextEdit* outputTab(QTabWidget* tabs, const char* name, const QString& title, QLabel*& note, QPushButton*& open)
{
    // The page has no parent yet; addTab below hands it to the tab widget, which then owns it with
    // everything in its layout. The note and the button go back to the caller through the
    // reference parameters.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QTextEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setAcceptRichText(false);
    layout->addWidget(edit);
    auto* row = new QHBoxLayout;
    note = new QLabel;
    // Child names derive from the tab's name: "stdOut" gives "stdOutNote" and "stdOutOpen".
    note->setObjectName(QLatin1String(name) + QLatin1String("Note"));
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    open = new QPushButton(QObject::tr("Open the Whole Output"));
    open->setObjectName(QLatin1String(name) + QLatin1String("Open"));
    open->setEnabled(false);
    row->addWidget(note, 1);
    row->addWidget(open);
    layout->addLayout(row);
    tabs->addTab(page, title);
    return edit;
}

QTextEdit* textTab(QTabWidget* tabs, const char* name, const QString& title)
{
    auto* edit = new QTextEdit;
    edit->setObjectName(QLatin1String(name));
    tabs->addTab(edit, title);
    return edit;
}

// Bytes up to the first zero byte: a stream's text ends there.
QByteArray beforeZero(const QByteArray& bytes)
{
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

// The last `most` bytes of `tail`, starting on a whole line where one begins in the last
// half, and never inside a UTF-8 sequence.
void keepLast(QByteArray& tail, int most)
{
    if (tail.size() <= most)
        return;
    // The earliest start that fits the limit. With a limit of 131072 and 131080 bytes held, from
    // is 8, and the search for a newline begins there.
    int from = tail.size() - most;
    const int line = tail.indexOf('\n', from);
    // A newline is taken only within the first half of what would be kept, so one very long line
    // cannot cost most of the tail: with a limit of 131072, about 65536 bytes or more remain.
    if (line >= 0 && line < from + most / 2)
        from = line + 1;
    // Bytes 0x80 to 0xBF continue a UTF-8 character. A cut in the middle of a line may land on
    // one, for example on the second byte of C3 A9, and skipping it lets the text begin with a
    // complete character.
    while (from < tail.size() && (uchar(tail[from]) & 0xC0) == 0x80)
        ++from;
    tail.remove(0, from);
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
    stdOut = outputTab(tabWidget, "stdOut", tr("StdOut"), stdOutNote, openStdOut);
    stdErr = outputTab(tabWidget, "stdErr", tr("StdErr"), stdErrNote, openStdErr);
    out_ = std::make_unique<Output>();
    err_ = std::make_unique<Output>();
    // showOutputs uses these three widgets without a null check, so both records must be complete
    // before a process signal can arrive.
    out_->view = stdOut, out_->note = stdOutNote, out_->open = openStdOut, out_->name = "stdout";
    err_->view = stdErr, err_->note = stdErrNote, err_->open = openStdErr, err_->name = "stderr";
    // The lambda keeps a plain pointer to the record. That holds because the records are created
    // once here and a new run only resets their contents; the button does nothing while there is
    // no file.
    for (Output* o : {out_.get(), err_.get()})
        connect(o->open, &QPushButton::clicked, this, [o] {
            if (o->whole)
                QDesktopServices::openUrl(QUrl::fromLocalFile(o->whole->fileName()));
        });
    refresh_ = new QTimer(this);
    // Single shot: take starts the timer again when new bytes come, so an idle process causes no
    // refreshes.
    refresh_->setSingleShot(true);
    refresh_->setInterval(200);
    connect(refresh_, &QTimer::timeout, this, &ProcessDetailsDialog::showOutputs);
    tabWidget->setCurrentIndex(0);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(tabWidget);
    layout->addWidget(buttonBox);

    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(kill, &QPushButton::released, this, &ProcessDetailsDialog::onKill);
    connect(process, &QProcess::errorOccurred, this, &ProcessDetailsDialog::onError);
    // QProcess::finished is overloaded in Qt 5, so the signature has to be picked explicitly.
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &ProcessDetailsDialog::onFinished);
    connect(process, &QProcess::readyReadStandardError, this, &ProcessDetailsDialog::onStdErr);
    connect(process, &QProcess::readyReadStandardOutput, this, &ProcessDetailsDialog::onStdOut);
    connect(process, &QProcess::started, this, &ProcessDetailsDialog::onStarted);
    // a new run's output begins afresh: as it starts, before any of its output can come (the
    // started signal may come after the first output)
    connect(process, &QProcess::stateChanged, this, [this](QProcess::ProcessState state) {
        if (state == QProcess::Starting)
            beginOutputs();
    });
}

// Deleting the process here, and not leaving it to the parent's cleanup of children, matters:
// waiting for its end can still emit signals into the slots, which need out_, err_ and the widgets
// alive. Members are destroyed only after this body.
ProcessDetailsDialog::~ProcessDetailsDialog()
{
    // a process still running is killed and waited for here
    delete process;
    process = nullptr;
}

// Does not wait: the end is reported later through the process's signals. On Unix a killed process
// counts as crashed, so onError and onFinished then show a crash.
void ProcessDetailsDialog::onKill() { process->kill(); }

void ProcessDetailsDialog::onError(QProcess::ProcessError processError)
{
    QString text;
    switch (processError) {
    // QProcess emits no finished signal in this case, so onFinished does not run and this text is
    // the only report of the failure.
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

// The exit code has a meaning only after a normal exit; after a crash, go by the status text. The
// closing showOutputs shows the last output at once, not up to 200 ms later.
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
    showOutputs();
}

// Reading everything empties the process's buffer for this channel, so each byte reaches take
// once.
void ProcessDetailsDialog::onStdErr() { take(QProcess::StandardError, process->readAllStandardError()); }

void ProcessDetailsDialog::onStdOut() { take(QProcess::StandardOutput, process->readAllStandardOutput()); }

void ProcessDetailsDialog::onStarted() { started->setChecked(true); }

void ProcessDetailsDialog::beginOutputs()
{
    for (Output* o : {out_.get(), err_.get()}) {
        // Dropping the QTemporaryFile also removes the file from disk, so a name obtained from
        // wholeOutputFile is valid only until the next start.
        o->whole.reset();
        o->wholeFailed = false;
        o->tail.clear();
        o->total = 0;
        // Set although nothing has come yet; otherwise showOutputs would skip the stream and leave
        // the previous run's text in the tab.
        o->changed = true;
    }
    showOutputs();
}

ProcessDetailsDialog::Output& ProcessDetailsDialog::output(QProcess::ProcessChannel channel) const
{
    // Any channel but StandardError means standard output. The method is const yet returns a
    // record that can be changed, since a const unique_ptr does not make its target const.
    return channel == QProcess::StandardError ? *err_ : *out_;
}

QString ProcessDetailsDialog::wholeOutputFile(QProcess::ProcessChannel channel) const
{
    const Output& o = output(channel);
    // Also empty after the file could not be made or written, when only the tail remains.
    return o.whole ? o.whole->fileName() : QString();
}

void ProcessDetailsDialog::take(QProcess::ProcessChannel channel, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    Output& o = output(channel);
    // The file is made with the first bytes, so a silent stream leaves none. After a failure
    // wholeFailed blocks another attempt until the next run, as a file begun midway would not hold
    // the whole stream.
    if (!o.whole && !o.wholeFailed) {
        o.whole = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/quintrel3d-XXXXXX-") +
                                                   QLatin1String(o.name) + QStringLiteral(".txt"));
        if (!o.whole->open()) {
            SLOG_WARNING(App) << "ProcessDetailsDialog::take" << " cannot make a file for the whole " << o.name
                              << ": only its end is kept.";
            o.whole.reset();
            o.wholeFailed = true;
        }
    }
    // The file gets the bytes uncut, zero bytes included. A short write discards the incomplete
    // file; total has not been raised yet, so the warning gives the amount kept before this chunk.
    if (o.whole && o.whole->write(bytes) != bytes.size()) {
        SLOG_WARNING(App) << "ProcessDetailsDialog::take" << " cannot write " << o.whole->fileName().toStdString()
                          << ": the whole " << o.name << " is not kept past " << o.total << " bytes.";
        o.whole.reset();
        o.wholeFailed = true;
    }
    // Flushed per chunk so that a viewer opening the file during the run finds everything received
    // so far.
    if (o.whole)
        o.whole->flush();
    o.total += bytes.size();
    o.tail += beforeZero(bytes);
    keepLast(o.tail, kShownOutputBytes);
    o.changed = true;
    // A running timer is left alone: restarting it with each chunk would put off the refresh for
    // as long as output kept coming.
    if (!refresh_->isActive())
        refresh_->start();
}

void ProcessDetailsDialog::showOutputs()
{
    // May be called directly while the timer is pending; this call shows everything, so the
    // pending refresh is not needed.
    refresh_->stop();
    for (Output* o : {out_.get(), err_.get()}) {
        if (!o->changed)
            continue;
        o->changed = false;
        // The whole tail is decoded anew each time, so a character split between two chunks comes
        // out right once its remaining bytes have arrived.
        o->view->setPlainText(QString::fromUtf8(o->tail));
        // setPlainText puts the cursor back at the start; moving it to the end keeps the newest
        // lines in view.
        o->view->moveCursor(QTextCursor::End);
        o->open->setEnabled(o->whole != nullptr);
        const QString size = QString::fromStdString(byteSizeText(uint64_t(o->total)));
        // After 300000 bytes of plain text the tail holds at most 131072, so the note speaks of
        // the last part; after 500 bytes both sizes agree and it only names the file.
        if (o->total > o->tail.size() && o->whole)
            o->note->setText(tr("The last %1 of %2 are shown; the whole output is in %3.")
                                 .arg(QString::fromStdString(byteSizeText(uint64_t(o->tail.size()))),
                                      size, o->whole->fileName()));
        else if (o->total > o->tail.size())
            o->note->setText(tr("The last %1 of %2 are shown; the whole output could not be kept.")
                                 .arg(QString::fromStdString(byteSizeText(uint64_t(o->tail.size()))),
                                      size));
        else if (o->whole)
            o->note->setText(tr("The whole output is also in %1.").arg(o->whole->fileName()));
        else
            o->note->clear();
    }
}

// Like the class below, this adds only a fixed object name and title; all behaviour is inherited.
GCodePPDRunner::GCodePPDRunner(QWidget* parent)
    : ProcessDetailsDialog(QStringLiteral("GCodePPRDetailsDialog"), tr("GCode Post Processing"), parent)
{
}

GPXGCodeProcess::GPXGCodeProcess(QWidget* parent)
    : ProcessDetailsDialog(QStringLiteral("GPXGCodeProcessDialog"), tr("GPX GCode Runner"), parent)
{
}
