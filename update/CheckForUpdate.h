#pragma once

#include <QDialog>

class QTextEdit;

// The update-check dialog "checkUpdateDialog": a text area and a "Check" button.
// The download and signature check grow here.
class CheckForUpdate : public QDialog {
    Q_OBJECT
public:
    CheckForUpdate(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QTextEdit* textEdit = nullptr;  // Qt child

public slots:
    void runUpdateCheck();
};
