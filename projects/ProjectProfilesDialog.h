#pragma once

#include <map>
#include <set>
#include <memory>
#include <vector>

#include <QDialog>
#include <QString>
#include <QVector>

#include "store/DAOMeshInstance.h"
#include "store/DAOProject.h"

class OgreViewer;
class QAbstractScrollArea;
class QPoint;
class QSqlDatabase;
class QTableWidget;
class QTreeWidgetItem;
class QuickSliceDialog;
class SliceDialog;
class Ui_showProjectProfilesDialog;

// The profiles of one project: its linked quick and detailed profiles and its per-mesh
// configuration sets. The opener sets `db` and `viewer` (null: no viewer entries in the
// menus), calls load(project key) and runs the dialog modally. GUI thread only.
class ProjectProfilesDialog : public QDialog {
    Q_OBJECT
public:
    ProjectProfilesDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // Deletes the two choosers (the detailed one may ask to save its modified profile).
    ~ProjectProfilesDialog() override;

    std::unique_ptr<Ui_showProjectProfilesDialog> ui;
    QSqlDatabase* db = nullptr;  // not owned
    qulonglong projectPK = 0;
    OgreViewer* viewer = nullptr;              // not owned; may be null
    QuickSliceDialog* quickChooser = nullptr;  // owned; made by the first quick insert
    SliceDialog* sliceChooser = nullptr;       // owned; made by the first detailed insert
    // top-level item of treeMesh to its set's key and to its position in meshConfigurations
    std::map<QTreeWidgetItem*, qulonglong> confPKByItem;
    std::map<QTreeWidgetItem*, int> confIndexByItem;
    QVector<DAOProject::MeshConfiguration> meshConfigurations;  // the sets as last loaded

    // Stores one new set from the three maps; on success reloads and shows the sets' tab, on
    // failure a critical box and nothing of the set stays. The profile keys stay the caller's.
    bool storeMeshConfiguration(const MeshItemToInstanceKey& instanceMap,
                                std::map<QTreeWidgetItem*, qulonglong*>& quickMap,
                                std::map<QTreeWidgetItem*, qulonglong*>& detailedMap);

public slots:
    void load(qulonglong projectKey);
    void loadQuickSliceProfiles(qulonglong projectKey);
    void loadSliceProfiles(qulonglong projectKey);
    void QuickSlicerMenu(const QPoint& position);
    void SlicerMenu(const QPoint& position);
    void insertQuickSliceProfile();
    void insertSliceProfile();
    void insertQuickSliceProfile_accept();
    void insertSliceProfile_accept();
    void insertQuickSliceProfile_reject();
    void insertSliceProfile_reject();
    void deleteQuickSliceProfile();
    void deleteSliceProfile();
    void openQuickSliceProfile();
    void openSliceProfile();
    void warningReadOnly();
    void setupTablesHeaders();
    bool isEmpty();

    void loadMeshConfigurations(qulonglong projectKey);
    void MeshMenu(const QPoint& position);
    void insertMeshConfiguration();
    void deleteMeshConfiguration();
    void loadMeshConfiguration();

private:
    struct MenuEntry {
        QString text;
        void (ProjectProfilesDialog::*action)();
        bool needsViewer;  // offered only with a viewer
    };
    // Pops the entries up at the widget's position; choosing nothing does nothing.
    void runMenu(QAbstractScrollArea* widget, const QPoint& position, const std::vector<MenuEntry>& entries);
    // The keys of the current row's columns 2, 4 and 7; false without a current item or
    // with one of the three cells missing.
    static bool currentRowKeys(QTableWidget* table, qlonglong& printerKey, qlonglong& printerConfKey,
                               qlonglong& profileKey);
    // The "Load Profile in Viewer" entries.
    void loadQuickSliceProfileInViewer();
    void loadSliceProfileInViewer();
    // Forgets the shown sets: tree, both maps and the list.
    void clearMeshConfigurations();
    // One set's tree rows; false when a mesh or printer lookup failed (the rebuild stops).
    bool addMeshConfigurationItems(QTreeWidgetItem* setItem, const DAOProject::MeshConfiguration& set);
    // Applies one profile of a set to the viewer's quick or detailed dialog; false when a
    // printer lookup failed (the whole apply ends). `skipped` gets the stored instance keys
    // of the rows whose instance is not on the plate.
    bool applyQuickProfile(const DAOProject::MeshConfiguration& set, qlonglong profileKey,
                           std::set<qlonglong>& skipped);
    bool applySliceProfile(const DAOProject::MeshConfiguration& set, qlonglong profileKey,
                           std::set<qlonglong>& skipped);
};
