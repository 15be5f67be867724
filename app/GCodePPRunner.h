#pragma once

#include <functional>
#include <vector>

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

class GCodePPDRunner;
class QDialogButtonBox;
class QProgressDialog;
class QTableWidget;
class QTableWidgetItem;

// Runs the enabled post-processing commands of the saved files, one after the other, each
// as a program with an argument list (never through a shell), and lists them with an honest
// status and their run details. The commands run in their own processes while the window
// goes on answering: a save queues its commands behind those of earlier saves still running,
// a progress window names the running command and its file, and its Cancel stops the run.
class GCodePPRunner : public QDialog
{
    Q_OBJECT
public:
    explicit GCodePPRunner(QWidget* parent = nullptr);
    ~GCodePPRunner() override;

    // The one rule for whether a post-processing row runs: its Enabled text is exactly "Y",
    // the text this program writes when the user enables the row. Anything else (empty,
    // "y", "yes", "1", " Y", a missing cell) is off.
    static bool isEnabledText(const QString& text);
    static bool isEnabledItem(const QTableWidgetItem* item);
    // The rows of a configuration table that run; 0 for none.
    static int enabledRowCount(const QTableWidget* table);

    // Splits a command line into words as a POSIX shell does, expanding nothing: blanks
    // (space, tab, line break) separate words; '...' keeps every character; "..." keeps every
    // character but \" \\ \$ \` (the character after the backslash); outside quotes a
    // backslash keeps the next character. False, with the reason, for a quote left open.
    static bool splitCommandLine(const QString& line, QStringList& words, QString& error);

    QTableWidget* tableWidget = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QProgressDialog* progress = nullptr;  // child; shown while commands run
    const QString fileNamePlaceholder = QStringLiteral("${GCODE_FILENAME}");
    QList<GCodePPDRunner*> detailsDialogs;  // children; one per row of the table
    // A command that runs longer than this is killed and reads "Error"; 0: no limit.
    int finishTimeoutMs = 0;

    // A command runs or waits its turn.
    bool isRunning() const;

    // What became of a file's commands.
    enum class FileOutcome {
        Processed,           // every command of the file exited with 0
        Failed,              // every command ended, one or more with an error
        CancelledUntouched,  // a Cancel stopped the run before any command of the file started
        CancelledPartway,    // a Cancel stopped the run once a command of the file had started
    };

    // As setup; `afterwards` runs once every command of this file has ended, at once when
    // the table enables none, and never when the run is cancelled first. `ended` runs once
    // for the file in every case: when its last command has ended (at once, Processed, when
    // the table enables none), or when a Cancel has stopped the run, once the stopped command
    // has ended; with the title of the command that failed or was stopped (empty when none).
    // `ended` runs before `afterwards`.
    void setupThen(QTableWidget* table, const QString& fileName, std::function<void()> afterwards,
                   std::function<void(FileOutcome, const QString&)> ended = {});

signals:
    // The last queued command ended (or the run was cancelled).
    void runsEnded();

public slots:
    // Takes the enabled rows of `table` with the placeholder replaced by fileName. While
    // nothing runs, the table and the details of an earlier save are emptied first;
    // otherwise the rows queue behind the running ones.
    void setup(QTableWidget* table, QString fileName);
    // Starts the queued commands unless they run already; returns at once.
    void runAll();
    // Kills the running command; the queued ones do not start and read "Canceled".
    void cancel();
    void cellDoubleClicked(int row, int column);

private:
    // One row of the table.
    struct Command {
        QStringList words;  // program and arguments, the path in place
        QString error;      // why it cannot start; empty when it can
        QString fileName;
        QString title;  // the row's name, or its program
        std::function<void()> afterwards;  // on the last row of its file only
        std::function<void(FileOutcome, const QString&)> ended;  // the same
        int fileFirstRow = 0;  // the first row of the same save of the same file
    };

    // Appends row r of the configuration table for fileName, with its details dialog.
    void addRow(const QTableWidget& table, int r, const QString& fileName);
    void startNext();
    void commandEnded(int row);
    void timedOut();
    void setStatus(int row, const QString& text);
    void showProgress();
    void endRun();
    void runAfterwards(int row);
    // The callbacks a Cancel ended, told once the run has ended.
    void tellCancelled();

    std::vector<Command> commands_;
    int next_ = 0;      // the first row not yet started
    int current_ = -1;  // the row whose command runs
    bool running_ = false;  // runAll started the queue and it has not ended
    bool cancelling_ = false;
    bool timedOut_ = false;
    int doneInRun_ = 0;  // rows ended since the queue was last idle
    std::vector<std::function<void()>> cancelledEnds_;
    QTimer timeout_;
    bool doubleClickConnected_ = false;
};
