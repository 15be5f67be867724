/*
 * Turns the enabled rows of a configuration table into a queue of external programs and runs them
 * one at a time. The row number is the shared key: tableWidget, commands_ and detailsDialogs grow
 * together, so one index finds the shown row, its words and its process. setupThen queues the rows
 * of a save and runAll starts the queue. startNext launches a program, and the process's queued
 * signals bring control to commandEnded, which sets the status, tells the file's callbacks and
 * calls startNext again. next_ and current_ hold the position until endRun closes the run.
 */
#include "app/GCodePPRunner.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/ProcessDetailsDialog.h"

namespace {
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The characters a backslash keeps inside double quotes.
bool escapesInDoubleQuotes(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('$') || c == QLatin1Char('`');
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

    progress = new QProgressDialog(this);
    progress->setObjectName(QStringLiteral("gcodePPProgressDialog"));
    progress->setWindowTitle(tr("GCode Post Processing"));
    progress->setWindowFlags(progress->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    progress->setWindowModality(Qt::NonModal);  // the other windows stay usable
    // Reaching the maximum neither hides nor resets the window; endRun does both.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->reset();  // no showing by itself before a run
    progress->hide();
    connect(progress, &QProgressDialog::canceled, this, &GCodePPRunner::cancel);

    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, &GCodePPRunner::timedOut);
}

GCodePPRunner::~GCodePPRunner()
{
    // A process killed by its dialog's destruction reports its end: nothing may start then.
    timeout_.stop();
    commands_.clear();
    next_ = 0;
    current_ = -1;
    running_ = false;
    // The dialogs are children and would otherwise be deleted by the base class, after this
    // object's members are gone. Cutting the signals first keeps the end of a killed process from
    // reaching commandEnded.
    for (GCodePPDRunner* details : detailsDialogs)
        disconnect(details->process, nullptr, this, nullptr);
    qDeleteAll(detailsDialogs);
    detailsDialogs.clear();
}

bool GCodePPRunner::isEnabledText(const QString& text) { return text == QLatin1String("Y"); }

bool GCodePPRunner::isEnabledItem(const QTableWidgetItem* item) { return item != nullptr && isEnabledText(item->text()); }

int GCodePPRunner::enabledRowCount(const QTableWidget* table)
{
    int count = 0;
    if (table != nullptr)
        for (int r = 0; r < table->rowCount(); ++r)
            count += isEnabledItem(table->item(r, 0)) ? 1 : 0;
    return count;
}

// Reads the line once, character by character, with the open quote as its state. Quoted and bare
// pieces that touch form one word: x "a b"'c' "" gives the three words x, a bc and an empty one.
bool GCodePPRunner::splitCommandLine(const QString& line, QStringList& words, QString& error)
{
    enum class Quote { None, Single, Double };
    words.clear();
    error.clear();
    QString word;
    bool inWord = false;  // an empty quoted word is a word too
    Quote quote = Quote::None;
    const int size = line.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = line[i];
        const bool hasNext = i + 1 < size;
        switch (quote) {
        case Quote::Single:
            if (c == QLatin1Char('\''))
                quote = Quote::None;
            else
                word += c;
            break;
        case Quote::Double:
            // A backslash before any other character stays, so "a\b" yields a\b with its
            // backslash.
            if (c == QLatin1Char('"'))
                quote = Quote::None;
            else if (c == QLatin1Char('\\') && hasNext && escapesInDoubleQuotes(line[i + 1]))
                word += line[++i];
            else if (c == QLatin1Char('\\') && hasNext && line[i + 1] == QLatin1Char('\n'))
                ++i;  // a continued line
            else
                word += c;
            break;
        case Quote::None:
            if (isBlank(c)) {
                if (inWord)
                    words << word;
                word.clear();
                inWord = false;
            } else if (c == QLatin1Char('\'')) {
                quote = Quote::Single;
                inWord = true;
            } else if (c == QLatin1Char('"')) {
                quote = Quote::Double;
                inWord = true;
            } else if (c == QLatin1Char('\\') && hasNext) {
                // A continued line leaves inWord as it was: ab, backslash, line break, cd gives
                // the single word abcd.
                if (line[i + 1] != QLatin1Char('\n')) {  // else a continued line
                    word += line[i + 1];
                    inWord = true;
                }
                ++i;
            } else {
                // A backslash that ends the line has no next character and is taken as itself.
                word += c;
                inWord = true;
            }
            break;
        }
    }
    if (quote != Quote::None) {
        words.clear();
        error = quote == Quote::Single ? tr("The command line has a ' that is not closed")
                                       : tr("The command line has a \" that is not closed");
        return false;
    }
    if (inWord)
        words << word;
    return true;
}

// Rows that setupThen has queued do not count until runAll is called; cancel returns at once in
// that state.
bool GCodePPRunner::isRunning() const { return running_ || current_ >= 0; }

void GCodePPRunner::setup(QTableWidget* table, QString fileName) { setupThen(table, fileName, {}); }

void GCodePPRunner::setupThen(QTableWidget* table, const QString& fileName, std::function<void()> afterwards,
                              std::function<void(FileOutcome, const QString&)> ended)
{
    // Both conditions matter: two saves set up before one runAll leave next_ below the size, so
    // the second appends to the first instead of erasing it.
    if (!isRunning() && next_ >= int(commands_.size())) {
        // every row shown has ended: this save starts a new list
        tableWidget->setRowCount(0);
        qDeleteAll(detailsDialogs);
        detailsDialogs.clear();
        commands_.clear();
        next_ = 0;
    }
    const int firstRow = tableWidget->rowCount();
    if (table != nullptr)
        for (int r = 0; r < table->rowCount(); ++r)
            if (isEnabledItem(table->item(r, 0)))
                addRow(*table, r, fileName);
    // No row was added, so no process end would ever trigger the callbacks; they are called here,
    // even while an earlier save's commands run.
    if (tableWidget->rowCount() == firstRow) {
        if (ended)
            ended(FileOutcome::Processed, QString());
        if (afterwards)
            afterwards();
        return;
    }
    commands_.back().afterwards = std::move(afterwards);
    commands_.back().ended = std::move(ended);
    for (int row = firstRow; row < tableWidget->rowCount(); ++row)
        commands_[size_t(row)].fileFirstRow = firstRow;
    if (running_)
        showProgress();
}

void GCodePPRunner::addRow(const QTableWidget& table, int r, const QString& fileName)
{
    const int row = tableWidget->rowCount();
    tableWidget->insertRow(row);
    // The copied text of column 0, "Y", stands in the status column until setStatus replaces it.
    // Cells the source lacks stay absent.
    for (int c = 0; c < 4 && c < table.columnCount(); ++c) {
        const QTableWidgetItem* source = table.item(r, c);
        if (source == nullptr)
            continue;
        QString text = source->text();
        if (c == 3)
            text.replace(fileNamePlaceholder, fileName);
        tableWidget->setItem(row, c, new QTableWidgetItem(text));
    }

    Command command;
    command.fileName = fileName;
    // split the configured line first: the path is one argument whatever it holds
    const QTableWidgetItem* line = table.item(r, 3);
    const bool split = splitCommandLine(line != nullptr ? line->text() : QString(), command.words, command.error);
    // A missing cell or an empty line splits into no words, and "" gives an empty first word:
    // neither names a program.
    if (split && (command.words.isEmpty() || command.words.first().isEmpty()))
        command.error = tr("No command to start");
    // With the path My Part.gcode, the line tool -i ${GCODE_FILENAME} gives tool, -i and My
    // Part.gcode: three words, whatever blanks the path has.
    for (QString& word : command.words)
        word.replace(fileNamePlaceholder, fileName);
    const QTableWidgetItem* name = table.item(r, 1);
    if (name != nullptr && !name->text().trimmed().isEmpty())
        command.title = name->text();
    else
        command.title = command.words.isEmpty() ? tr("(no command)") : command.words.first();
    commands_.push_back(command);

    auto* details = new GCodePPDRunner(this);
    details->hide();
    const QTableWidgetItem* shown = tableWidget->item(row, 3);
    details->cmdLine->setPlainText(shown != nullptr ? shown->text() : QString());
    detailsDialogs.append(details);
    // queued: the dialog's own slots take the last output, exit code and error first
    const QPointer<GCodePPDRunner> guard(details);
    // A queued signal can arrive after its row has ended, or after setupThen has emptied the list
    // and given the row number to another dialog. The pointer goes null when the dialog is
    // deleted, and the comparison with detailsDialogs tells an old row 0 from a new one.
    const auto isCurrent = [this, row, guard] {
        return guard != nullptr && current_ == row && detailsDialogs.value(row) == guard;
    };
    connect(details->process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this, row, isCurrent] {
                if (isCurrent())
                    commandEnded(row);
            }, Qt::QueuedConnection);
    // Other errors are left alone here, since a crash is followed by finished and a read or write
    // error need not end the process.
    connect(details->process, &QProcess::errorOccurred, this,
            [this, row, isCurrent](QProcess::ProcessError error) {
                // a program that never started sends no finished signal
                if (error == QProcess::FailedToStart && isCurrent())
                    commandEnded(row);
            }, Qt::QueuedConnection);
}

void GCodePPRunner::runAll()
{
    if (!doubleClickConnected_) {
        connect(tableWidget, &QTableWidget::cellDoubleClicked, this, &GCodePPRunner::cellDoubleClicked);
        doubleClickConnected_ = true;
    }
    if (running_)
        return;
    running_ = true;
    cancelling_ = false;
    // When no row can start, this reaches endRun, and runsEnded is emitted before runAll returns.
    startNext();
}

// Goes round again just for rows that cannot start; a started process sets current_ and ends the
// loop. Since its signals are queued, even a program that fails to start at once reports after
// this method has returned.
void GCodePPRunner::startNext()
{
    while (current_ < 0 && next_ < int(commands_.size())) {
        // Moved on before the row is handled: cancel takes a file as untouched while its first row
        // is not below next_.
        const int row = next_++;
        const Command& command = commands_[size_t(row)];
        GCodePPDRunner* details = detailsDialogs[row];
        if (!command.error.isEmpty()) {
            details->error->setPlainText(command.error);
            setStatus(row, tr("Error"));
            runAfterwards(row);
            continue;
        }
        current_ = row;
        timedOut_ = false;
        setStatus(row, tr("Running"));
        showProgress();
        QProcess* process = details->process;
        // a command that reads its input gets its end at once
        process->setStandardInputFile(QProcess::nullDevice());
        process->start(command.words.first(), command.words.mid(1), QIODevice::ReadWrite);
        if (finishTimeoutMs > 0)
            timeout_.start(finishTimeoutMs);
    }
    if (current_ < 0)
        endRun();
}

void GCodePPRunner::commandEnded(int row)
{
    timeout_.stop();
    current_ = -1;
    GCodePPDRunner* details = detailsDialogs[row];
    QProcess* process = details->process;
    // cancel has already marked the waiting rows and collected the callbacks, so the run closes
    // here without startNext.
    if (cancelling_) {
        details->error->setPlainText(tr("Canceled : the run was cancelled and the command was stopped."));
        setStatus(row, tr("Canceled"));
        endRun();
        return;
    }
    // The text also makes ok false below. Dividing by 1000.0 keeps the fraction: 1500 reads 1.5 s.
    if (timedOut_)  // the kill's own report is replaced
        details->error->setPlainText(
            tr("Timedout : the command ran longer than %1 s and was stopped.").arg(finishTimeoutMs / 1000.0));
    // A program that never started can still show exit code 0 and a normal exit, so the error text
    // and the started box are tested too.
    const bool ok = details->error->toPlainText().isEmpty() && process->exitStatus() == QProcess::NormalExit &&
                    process->exitCode() == 0 && details->started->isChecked();
    // runAfterwards compares the cell with the same translated Exit OK, so the two texts must
    // change together.
    setStatus(row, ok ? tr("Exit OK") : tr("Error"));
    // Comes before startNext, so that the file's callbacks run before a command of the next file
    // starts.
    runAfterwards(row);
    startNext();
}

void GCodePPRunner::runAfterwards(int row)
{
    Command& command = commands_[size_t(row)];
    // Moved out and cleared before the call: each callback runs once, and one that calls setupThen
    // may grow commands_, which would leave the reference command dangling.
    std::function<void()> afterwards = std::move(command.afterwards);
    command.afterwards = nullptr;
    std::function<void(FileOutcome, const QString&)> ended = std::move(command.ended);
    command.ended = nullptr;
    QString failed;
    // Stops at the first row that did not succeed. With rows 2 to 4 and an error in row 3, ended
    // gets Failed and the title of row 3.
    for (int r = command.fileFirstRow; r <= row && failed.isEmpty(); ++r) {
        const QTableWidgetItem* status = tableWidget->item(r, 0);
        if (status == nullptr || status->text() != tr("Exit OK"))
            failed = commands_[size_t(r)].title;
    }
    if (ended)
        ended(failed.isEmpty() ? FileOutcome::Processed : FileOutcome::Failed, failed);
    if (afterwards)
        afterwards();
}

void GCodePPRunner::tellCancelled()
{
    // Works on its own list, since a callback may start and cancel a new run, which adds to
    // cancelledEnds_.
    std::vector<std::function<void()>> ends;
    ends.swap(cancelledEnds_);
    for (const std::function<void()>& tell : ends)
        tell();
}

void GCodePPRunner::timedOut()
{
    if (current_ < 0)
        return;
    // Set before the kill, whose end arrives later in commandEnded and is read there as a timeout.
    timedOut_ = true;
    detailsDialogs[current_]->process->kill();
}

void GCodePPRunner::cancel()
{
    if (!isRunning())
        return;
    // which file stands as it was saved and which one a command had begun on: told once
    // the stopped command has ended
    const QString stopped = current_ >= 0 ? commands_[size_t(current_)].title : QString();
    // Example: file A has rows 0 and 1, file B rows 2 and 3, and row 0 runs, so next_ is 1. A
    // starts at 0, below 1, and is told CancelledPartway with the title of row 0; B starts at 2
    // and is told CancelledUntouched with an empty title.
    for (int row = 0; row < int(commands_.size()); ++row) {
        Command& command = commands_[size_t(row)];
        if (!command.ended)
            continue;  // no file ends here, or it was told
        const bool untouched = command.fileFirstRow >= next_;
        const QString title = !untouched && current_ >= command.fileFirstRow && current_ <= row ? stopped : QString();
        cancelledEnds_.push_back([ended = std::move(command.ended), untouched, title] {
            ended(untouched ? FileOutcome::CancelledUntouched : FileOutcome::CancelledPartway, title);
        });
        command.ended = nullptr;
    }
    for (int row = next_; row < int(commands_.size()); ++row) {
        commands_[size_t(row)].afterwards = nullptr;
        detailsDialogs[row]->error->setPlainText(tr("Canceled : the run was cancelled before the command started."));
        setStatus(row, tr("Canceled"));
    }
    next_ = int(commands_.size());
    if (current_ < 0) {
        endRun();
        return;
    }
    // The kill takes effect later; until commandEnded sees the end, running_ stays true and the
    // callbacks wait.
    cancelling_ = true;
    commands_[size_t(current_)].afterwards = nullptr;
    timeout_.stop();
    detailsDialogs[current_]->process->kill();
}

void GCodePPRunner::endRun()
{
    // Cleared before the callbacks, which may then set up and start a new run.
    running_ = false;
    cancelling_ = false;
    progress->hide();
    progress->reset();
    tellCancelled();
    emit runsEnded();
}

void GCodePPRunner::setStatus(int row, const QString& text)
{
    QTableWidgetItem* status = tableWidget->item(row, 0);
    if (status == nullptr) {
        status = new QTableWidgetItem;
        tableWidget->setItem(row, 0, status);
    }
    status->setText(text);
}

void GCodePPRunner::showProgress()
{
    if (current_ < 0)
        return;
    const Command& command = commands_[size_t(current_)];
    // Counts the whole list, with rows of earlier saves that have ended: row 2 of 5 sets the bar
    // to 2 of 5 and reads command 3 of 5.
    progress->setMaximum(int(commands_.size()));
    progress->setValue(current_);
    progress->setLabelText(tr("Running %1 (command %2 of %3)\non %4")
                               .arg(command.title)
                               .arg(current_ + 1)
                               .arg(commands_.size())
                               .arg(command.fileName));
    if (!progress->isVisible())
        progress->show();
}

void GCodePPRunner::cellDoubleClicked(int row, int)
{
    if (row < 0 || row >= detailsDialogs.size())
        return;
    detailsDialogs[row]->show();
    detailsDialogs[row]->raise();
    detailsDialogs[row]->activateWindow();
}
