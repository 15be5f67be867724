#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class GCodePPDRunner;
class QDialogButtonBox;
class QTableWidget;

// Runs the enabled post-processing commands of one save on the saved file, one after the
// other, each as a program with an argument list (never through a shell), and lists them
// with an honest status and their run details.
class GCodePPRunner : public QDialog
{
    Q_OBJECT
public:
    explicit GCodePPRunner(QWidget* parent = nullptr);
    ~GCodePPRunner() override;

    // Enabled texts that switch a row off: "n" or "no" in any case, blanks around them
    // ignored; anything else (the empty text too) leaves the row on.
    static bool isDisabledText(const QString& text);

    QTableWidget* tableWidget = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    const QString fileNamePlaceholder = QStringLiteral("${GCODE_FILENAME}");
    QList<GCodePPDRunner*> detailsDialogs;  // children; one per row of the latest run
    int startTimeoutMs = 30000;
    int finishTimeoutMs = 30000;

public slots:
    // Empties the table and the details of an earlier save, then takes the enabled rows of
    // `table` with the placeholder replaced by fileName.
    void setup(QTableWidget* table, QString fileName);
    void runAll();
    void cellDoubleClicked(int row, int column);

private:
    // Configured command lines of the current rows, split before the path went in.
    QList<QStringList> configuredWords_;
    QString fileName_;
    bool doubleClickConnected_ = false;
};
