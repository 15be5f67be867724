#pragma once

#include <QDialog>

class QSqlDatabase;
class QTreeWidget;
class PreferencesDialog;
class SlicerMain;

// The project tree dialog. The main window sets the three pointers after construction;
// none is owned. Saving, loading, import and export of projects grow here with the
// project store.
class ProjectDialog : public QDialog {
    Q_OBJECT
public:
    ProjectDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    SlicerMain* slicerMain = nullptr;
    QSqlDatabase* database = nullptr;
    PreferencesDialog* preferencesDialog = nullptr;
    QTreeWidget* projectTree = nullptr;  // Qt child

public slots:
    void LoadMode();
    void SaveMode();
    void importProject();
    void exportProject();
};
