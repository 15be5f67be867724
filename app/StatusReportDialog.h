#pragma once

#include <QDialog>

#include "slicing/SlicingReport.h"

class QTextEdit;
class QTabWidget;

// The "Slicer Status Report" window: the critical and info reports of a slicing run as
// rich text. The run writes through the SlicingReport interface; OK and Cancel only close.
class StatusReportDialog : public QDialog, public SlicingReport {
    Q_OBJECT
public:
    explicit StatusReportDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~StatusReportDialog() override;

    std::string criticalHtml() const override;
    void setCriticalHtml(const std::string& html) override;
    std::string infoHtml() const override;
    void setInfoHtml(const std::string& html) override;

    // Empties both reports; called at the start of each run of the owning slicer dialog.
    void clearReports();

    QTabWidget* tabWidget = nullptr;
    QTextEdit* criticalTextEdit = nullptr;
    QTextEdit* infoTextEdit = nullptr;
};
