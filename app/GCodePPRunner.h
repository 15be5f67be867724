#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class GCodePPDRunner;
class QDialogButtonBox;
class QTableWidget;
class QTableWidgetItem;

// Runs the enabled post-processing commands of one save on the saved file, one after the
// other, each as a program with an argument list (never through a shell), and lists them
// with an honest status and their run details.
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
