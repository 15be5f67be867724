#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QVector>

#include "store/DAOProject.h"
#include "store/DAOStats.h"

class OgreViewer;
class PreferencesDialog;
class QDialogButtonBox;
class QuickSliceDialog;
class SliceDialog;
class QPoint;
class QSqlDatabase;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class SlicerMain;
class Ui_projectDialog;
class Ui_projectStatisticsDialog;

namespace projectbrowser {
// The tree's current item when it is selected, else null: the item the user chose.
QTreeWidgetItem* chosenItem(QTreeWidget* tree);

// The viewer's modified flag and its records of stored instances, taken before a project
// write so that a rolled-back one leaves the viewer as it found it.
class ViewerRecords {
public:
    explicit ViewerRecords(OgreViewer* viewer);
    void restore() const;

private:
    OgreViewer* viewer_;
    bool modified_;
    std::map<qulonglong, QTreeWidgetItem*> items_;
    std::map<QTreeWidgetItem*, qulonglong> keys_;
};
}  // namespace projectbrowser

// The project browser: the stored projects as a tree (items of type 1, columns name,
// description, local creation date, key, parent key) and every project operation. The main
// window sets `db`, `mainWindow` and `preferences` after construction; none is owned.
class ProjectDialog : public QDialog {
    Q_OBJECT
public:
    ProjectDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ProjectDialog() override;

    std::unique_ptr<Ui_projectDialog> ui;
    QSqlDatabase* db = nullptr;
    SlicerMain* mainWindow = nullptr;
    QList<QTreeWidgetItem*> copiedItems;  // an entry may be null
    QDialog* importProjectDialog = nullptr;
    QVBoxLayout* importProjectLayout = nullptr;
    QTreeWidget* importTreeWidget = nullptr;
    QDialogButtonBox* importButtonBox = nullptr;
    QDialog* exportProjectDialog = nullptr;
    QVBoxLayout* exportProjectLayout = nullptr;
    QTreeWidget* exportTreeWidget = nullptr;
    QDialogButtonBox* exportButtonBox = nullptr;
    PreferencesDialog* preferences = nullptr;
    QDialog* statisticsDialog = nullptr;  // the last statistics window, child of this dialog
    std::unique_ptr<Ui_projectStatisticsDialog> statisticsUi;

    // One profile to write into another database during an export or import.
    struct ProfileCopyRequest {
        bool quick = true;
        bool fromFile = false;          // import: the profile of sourceKey in source
        QSqlDatabase* source = nullptr;  // export: the tab's database
        qlonglong sourceKey = 0;
        QSqlDatabase* target = nullptr;
        QString name;
        QString description;
        qlonglong targetConfKey = 0;
        QuickSliceDialog* quickDialog = nullptr;  // the tab's (export) or the file's hidden one
        SliceDialog* detailedDialog = nullptr;    // likewise
    };
    // Writes the requested profile; 0 with its new key, else non-zero after its own message.
    // Null: the slicer dialogs' own profile save.
    std::function<int(const ProfileCopyRequest&, qlonglong& newKey)> profileWriter;

public slots:
    void exportProjectContextMenu(const QPoint& position);
    void importProjectContextMenu(const QPoint& position);
    void projectContextMenu(const QPoint& position);
    void RestoreMode();
    void LoadMode();
    void LoadProject(const QModelIndex& index);
    void LoadProject();
    // The current item of `tree` into `viewer`; false (nothing done) without a current
    // project item, else true with its key in projectKey, also when a step stopped it.
    bool loadProject(QSqlDatabase* database, QTreeWidget* tree, OgreViewer* viewer, qulonglong& projectKey);
    // "Load inside Current Viewer": into the current plate viewer (made when none).
    void loadProjectInCurrentViewer();
    void SaveMode();
    void SaveProject();
    void renameProject(QSqlDatabase* database, const QString& title);
    void commonSaveProject(QSqlDatabase* database, QTreeWidget* tree, const QString& title, bool flag = false);
    bool keepModifiedProfilesOut(OgreViewer* viewer, const QString& title);
    void saveProject(QSqlDatabase* database, const QString& title, bool flag = false);
    // From records (the import): stops at the first failure after its message and returns
    // its code; the caller owns the transaction.
    int saveProject_slicerproject2(QSqlDatabase* database, QString name, QString description, QString parentKey,
                                   bool quickUsed, qulonglong quickKey,
                                   QVector<DAOStats::StatEntry> quickProfileStats,
                                   QVector<DAOStats::StatEntry> quickProjectStats, bool detailedUsed,
                                   qulonglong detailedKey, QVector<DAOStats::StatEntry> detailedProfileStats,
                                   QVector<DAOStats::StatEntry> detailedProjectStats, DAOProject::Meshes& meshes,
                                   DAOProject::Cameras& cameras, qulonglong& projectKey, QString& creationDateText);
    // From the current plate viewer; the caller owns the transaction.
    int saveProject_slicerproject(QSqlDatabase* database, QString name, QString description, QString parentKey,
                                  bool quickUsed, qulonglong quickKey, QVector<DAOStats::StatEntry> quickProfileStats,
                                  QVector<DAOStats::StatEntry> quickProjectStats,
                                  std::map<QTreeWidgetItem*, qulonglong*>& quickMeshMap, bool detailedUsed,
                                  qulonglong detailedKey, QVector<DAOStats::StatEntry> detailedProfileStats,
                                  QVector<DAOStats::StatEntry> detailedProjectStats,
                                  std::map<QTreeWidgetItem*, qulonglong*>& detailedMeshMap, qulonglong& projectKey,
                                  QString& creationDateText);
    // 0 done or nothing to do, -1 when the store refused (nothing was changed).
    int deleteProject(QSqlDatabase* database, QTreeWidget* tree);
    void editProjectDescription(QSqlDatabase* database);
    void showProjectProfiles(QSqlDatabase* database, QTreeWidget* tree, bool loadMode, bool ask, OgreViewer* viewer);
    void copyProject();
    void copyProject_rec(QTreeWidgetItem* source, QTreeWidgetItem* newParent,
                         std::map<QTreeWidgetItem*, bool>& visited);
    void pasteProject();
    void exportProject();
    void importProject();
    QString getProjectTitle(QTreeWidgetItem* item);
    void showProjectStatistics(QSqlDatabase* database, QTreeWidget* tree);
    void ShowQuickSlicerStatisticsContextMenu(const QPoint& position);
    void ShowSlicerStatisticsContextMenu(const QPoint& position);

private:
    // The slicer dialogs' profile save for one copied profile.
    int writeProfileCopy(const ProfileCopyRequest& request, qlonglong& newKey);
    int writeDetailedProfileCopy(const ProfileCopyRequest& request, qlonglong& newKey);
    // The chosen projects of one opened file into db; non-zero: the import stops. Counts the
    // projects stored in `imported` and adds a line to `notImported` for each one left out.
    int importProjectsOfFile(QSqlDatabase* file, const QString& title, int& imported, QStringList& notImported);
    // The menu's "Delete": the question, the delete and the rebuilt tree.
    void deleteSelectedProject();
    // The tree cleared and refilled from db; false when the store failed.
    bool rebuildTree();
    void resizeTreeColumns();
    // "Show" in a statistics table's menu: the entry of the current row in a StatDialog.
    void showStatisticsEntry(const QPoint& position, bool quick);
};
