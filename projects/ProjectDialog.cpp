/*
 * Lets the user browse stored slicer projects in a tree and load, save, rename, describe, delete,
 * copy and inspect them. Tree items carry the database keys as column text, so most actions start
 * from the chosen item, turn its text into a key and hand that to the DAO classes. Loading fills
 * the current viewer in stages; saving reads the viewer and its slicer dialogs and writes inside
 * one transaction that commonSaveProject opens and closes. Statistics go through a shared dialog
 * whose tables hold the key of each entry. DAO calls report success as 0.
 */
#include "projects/ProjectDialog.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include <QAction>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/SlicerMain.h"
#include "app/StatDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/WipeTowersDialog.h"
#include "geometry/Log.h"
#include "projects/DeSelectableTreeWidget.h"
#include "projects/ProjectProfilesDialog.h"
#include "slicing/QuickSlicer.h"
#include "slicing/Slicer.h"
#include "store/DAOGroup.h"
#include "store/DAOStatsSlicer.h"
#include "store/DAOWipeTowers.h"
#include "ui_projectDialog.h"
#include "ui_projectStatisticsDialog.h"
#include "ui_slice.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/CameraDialog.h"

namespace {

// Tree items created without a type have type 0, so they fail the isProjectItem test and are
// ignored by the project actions. An item meant to act as a project has to be constructed with
// this type, as newProjectItem does.
constexpr int kProjectItemType = 1;
// Columns 0 to 2 hold name, description and date; the two key columns follow. Keys live in the
// item as decimal text, so renumbering a column here also means checking the literal indexes used
// in newProjectItem, renameProject and the copy functions.
constexpr int kKeyColumn = 3;
constexpr int kParentColumn = 4;

bool isProjectItem(const QTreeWidgetItem* item) { return item != nullptr && item->type() == kProjectItemType; }

QTreeWidgetItem* currentProjectItem(QTreeWidget* tree)
{
    QTreeWidgetItem* item = projectbrowser::chosenItem(tree);
    return isProjectItem(item) ? item : nullptr;
}

// The selected project items, each after its descendants.
std::vector<QTreeWidgetItem*> selectedProjectsDeepestFirst(QTreeWidget* tree)
{
    // Depth counts the ancestors: a top-level project has 0, its child 1, a grandchild 2. Sorting
    // by falling depth therefore yields grandchild, child, top level when all three are selected,
    // whatever order the selection was made in. The stable sort leaves projects of equal depth in
    // the order selectedItems gave them.
    std::vector<std::pair<int, QTreeWidgetItem*>> byDepth;
    for (QTreeWidgetItem* item : tree->selectedItems()) {
        if (!isProjectItem(item))
            continue;
        int depth = 0;
        for (const QTreeWidgetItem* at = item->parent(); at != nullptr; at = at->parent())
            ++depth;
        byDepth.emplace_back(depth, item);
    }
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<QTreeWidgetItem*> items;
    for (const auto& entry : byDepth)
        items.push_back(entry.second);
    return items;
}

// The item must not be null. Text that is empty or not a number converts to 0 without any error,
// so a caller cannot tell such an item from one whose key text is "0".
qulonglong keyOf(const QTreeWidgetItem* item) { return item->text(kKeyColumn).toULongLong(); }

// A project item with its five columns.
QTreeWidgetItem* newProjectItem(const QString& name, const QString& description, const QString& date,
                                const QString& key, const QString& parentKey)
{
    // The item is created without a tree or parent, so the caller owns it until it passes it to
    // addChild or addTopLevelItem. An empty parentKey is how a top-level project is written.
    auto* item = new QTreeWidgetItem(kProjectItemType);
    item->setText(0, name);
    item->setText(1, description);
    item->setText(2, date);
    item->setText(kKeyColumn, key);
    item->setText(kParentColumn, parentKey);
    return item;
}

// A tree dialog of the export or import: a single-selection tree and OK / Cancel.
void buildTreeDialog(ProjectDialog* owner, const QString& objectName, const QString& title, QDialog*& dialog,
                     QVBoxLayout*& layout, QTreeWidget*& tree, QDialogButtonBox*& buttons,
                     void (ProjectDialog::*menu)(const QPoint&))
{
    // The four reference parameters are outputs that point at the dialog's members. Qt parentage
    // owns the results: the owner deletes the dialog, and the dialog deletes its layout, tree and
    // buttons, so no caller has to.
    dialog = new QDialog(owner);
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    dialog->resize(434, 452);
    layout = new QVBoxLayout(dialog);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    tree = new QTreeWidget(dialog);
    tree->setObjectName(QStringLiteral("treeWidget"));
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setHeaderLabels({ProjectDialog::tr("Project"), ProjectDialog::tr("Description")});
    layout->addWidget(tree);
    buttons = new QDialogButtonBox(Qt::Horizontal, dialog);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The slot is a member of ProjectDialog, hence the owner as receiver; passing it as a member
    // pointer is what lets the export and import dialogs share this builder yet keep separate menu
    // handlers.
    QObject::connect(tree, &QWidget::customContextMenuRequested, owner, menu);
}

// A tree dialog's menu: "Deselect" alone.
void deselectMenu(QDialog* dialog, QTreeWidget* tree, const QPoint& position)
{
    QMenu menu(dialog);
    QAction* deselect = menu.addAction(ProjectDialog::tr("Deselect"));
    // The requested position is relative to the viewport, not to the whole tree widget with its
    // header, so it is mapped from the viewport. Closing the menu without a choice makes exec
    // return null, which differs from the action and leaves the selection alone.
    if (menu.exec(tree->viewport()->mapToGlobal(position)) == deselect) {
        tree->clearSelection();
        // clearSelection leaves the current item in place, so it is reset as well; otherwise
        // keyboard focus would stay on the row the user has just let go of.
        tree->setCurrentItem(nullptr);
    }
}

// Frees the profile keys that the slicer dialogs allocated into a per-mesh map.
void freeKeys(std::map<QTreeWidgetItem*, qulonglong*>& map)
{
    // The maps own their values as raw pointers. Emptying the map after the deletes means a second
    // call on it does nothing instead of deleting the same keys twice.
    for (auto& entry : map)
        delete entry.second;
    map.clear();
}

// The detailed per-mesh map. One configuration for all meshes gives an empty map; the
// dialog's own builder is asked only for per-mesh configurations.
bool buildDetailedMeshMap(SliceDialog* detailed, std::map<QTreeWidgetItem*, qulonglong*>& map)
{
    if (detailed->form.ui.applyCfgAllMeshes->isChecked())
        return true;
    return detailed->buildMapTreeWidgetItemToDetailedSliceConfiguration(map);
}

}  // namespace

// In a tree that allows several selected items, just the current one can be returned. If a
// Ctrl+click has deselected the current item, the result is null even though other items are still
// selected, so callers have to handle null as "nothing chosen".
QTreeWidgetItem* projectbrowser::chosenItem(QTreeWidget* tree)
{
    if (tree == nullptr)
        return nullptr;
    // the focus makes the first item current without selecting it: only a selected one was chosen
    QTreeWidgetItem* item = tree->currentItem();
    return item != nullptr && item->isSelected() ? item : nullptr;
}

// The viewer is dereferenced in the initializer list, so it must not be null, and it has to
// outlive this object because restore writes through the same pointer. The snapshot has to be
// taken before the save changes these records.
projectbrowser::ViewerRecords::ViewerRecords(OgreViewer* viewer)
    : viewer_(viewer), modified_(viewer->modified), items_(viewer->savedInstanceItems),
      keys_(viewer->savedInstancePKs)
{
}

void projectbrowser::ViewerRecords::restore() const
{
    // The three fields go back together: the modified flag and the two instance records describe
    // the same stored state, and putting back just one would leave them contradicting each other.
    viewer_->modified = modified_;
    viewer_->savedInstanceItems = items_;
    viewer_->savedInstancePKs = keys_;
}

ProjectDialog::ProjectDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(new Ui_projectDialog), statisticsUi(new Ui_projectStatisticsDialog)
{
    // setupUi creates the widgets that the connections below refer to, so it has to come first.
    ui->setupUi(this);
    ui->treeWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->treeWidget, &QWidget::customContextMenuRequested, this, &ProjectDialog::projectContextMenu);
    connect(ui->load, &QPushButton::released, this, qOverload<>(&ProjectDialog::LoadProject));
    connect(ui->save, &QPushButton::released, this, &ProjectDialog::SaveProject);
    // LoadProject has two overloads, so qOverload picks one for each connection. The index that a
    // double click delivers is not used: the click has already made its row the chosen item, and
    // the load reads that.
    connect(ui->treeWidget, &QTreeWidget::doubleClicked, this,
            qOverload<const QModelIndex&>(&ProjectDialog::LoadProject));
    // Both tree dialogs are built once here and live as long as this dialog, so their pointers are
    // valid for the menu handlers from the end of construction.
    buildTreeDialog(this, QStringLiteral("exportProjectDialog"), tr("Please set the project to export into"),
                    exportProjectDialog, exportProjectLayout, exportTreeWidget, exportButtonBox,
                    &ProjectDialog::exportProjectContextMenu);
    buildTreeDialog(this, QStringLiteral("importProjectDialog"),
                    tr("Please select the list of projects to import into"), importProjectDialog,
                    importProjectLayout, importTreeWidget, importButtonBox, &ProjectDialog::importProjectContextMenu);
}

ProjectDialog::~ProjectDialog() { copiedItems.clear(); }

// --- menus and modes ------------------------------------------------------------------

void ProjectDialog::exportProjectContextMenu(const QPoint& position)
{
    deselectMenu(exportProjectDialog, exportTreeWidget, position);
}

void ProjectDialog::importProjectContextMenu(const QPoint& position)
{
    deselectMenu(importProjectDialog, importTreeWidget, position);
}

void ProjectDialog::projectContextMenu(const QPoint& position)
{
    QTreeWidget* tree = ui->treeWidget;
    QMenu menu(this);
    QAction* load = menu.addAction(tr("Load"));
    QAction* loadInside = menu.addAction(tr("Load inside Current Viewer"));
    QAction* saveAs = menu.addAction(tr("Save as"));
    QAction* remove = menu.addAction(tr("Delete"));
    menu.addSeparator();
    QAction* rename = menu.addAction(tr("Rename"));
    QAction* describe = menu.addAction(tr("Edit Description"));
    menu.addSeparator();
    QAction* profiles = menu.addAction(tr("Show Profiles"));
    QAction* statistics = menu.addAction(tr("Show Statistics"));
    menu.addSeparator();
    QAction* deselect = menu.addAction(tr("Deselect All"));

    QAction* chosen = menu.exec(tree->viewport()->mapToGlobal(position));
    // Dismissing the menu gives null and ends here. The remaining actions are told apart by
    // pointer, which works because the menu, and with it its actions, lives until this function
    // returns.
    if (chosen == nullptr)
        return;
    if (chosen == load)
        LoadProject();
    else if (chosen == loadInside)
        loadProjectInCurrentViewer();
    else if (chosen == saveAs)
        commonSaveProject(db, tree, tr("Save Project"), true);
    else if (chosen == remove)
        deleteSelectedProject();
    else if (chosen == rename)
        renameProject(db, tr("Rename Project"));
    else if (chosen == describe)
        editProjectDescription(db);
    else if (chosen == profiles)
        showProjectProfiles(db, tree, false, false, mainWindow != nullptr ? mainWindow->currentViewer() : nullptr);
    else if (chosen == statistics)
        showProjectStatistics(db, tree);
    else if (chosen == deselect) {
        tree->clearSelection();
        tree->setCurrentItem(nullptr);
    }
}

// Each of the three modes sets both buttons, not just the one it is about, so they can follow one
// another in any order with no reset in between.
void ProjectDialog::RestoreMode()
{
    ui->load->setEnabled(true);
    ui->save->setEnabled(true);
}

void ProjectDialog::LoadMode()
{
    ui->load->setEnabled(true);
    ui->save->setEnabled(false);
}

void ProjectDialog::SaveMode()
{
    ui->load->setEnabled(false);
    ui->save->setEnabled(true);
}

void ProjectDialog::resizeTreeColumns()
{
    ui->treeWidget->resizeColumnToContents(0);
    ui->treeWidget->resizeColumnToContents(1);
}

// Returns true when the list was read. With no database the tree is still cleared, so the user
// sees an empty list and the caller gets false.
bool ProjectDialog::rebuildTree()
{
    ui->treeWidget->clear();
    return db != nullptr && DAOProject::updateProjectList(ui->treeWidget, db) == 0;
}

// Walking from the item up to its root and prepending each name gives the path from the top: Gear
// inside Parts inside Car becomes "Car/Parts/Gear". A null item gives an empty string.
QString ProjectDialog::getProjectTitle(QTreeWidgetItem* item)
{
    QStringList names;
    for (QTreeWidgetItem* at = item; at != nullptr; at = at->parent())
        names.prepend(at->text(0));
    return names.join(QLatin1Char('/'));
}

// --- loading ----------------------------------------------------------------------------

void ProjectDialog::LoadProject(const QModelIndex&) { LoadProject(); }

void ProjectDialog::LoadProject()
{
    if (mainWindow == nullptr)
        return;
    mainWindow->ProjectNew();
    // The viewer is fetched after ProjectNew, because that call may change which viewer is
    // current; a pointer taken earlier could name the one the user was working in before.
    OgreViewer* viewer = mainWindow->currentViewer();
    if (viewer == nullptr)
        return;
    qulonglong key = 0;
    // The viewer is tied to the stored project when loadProject returns true, which means that a
    // project was chosen and its load was begun, not that all its stages succeeded.
    if (loadProject(db, ui->treeWidget, viewer, key))
        viewer->setProjectPK(true, key);
}

void ProjectDialog::loadProjectInCurrentViewer()
{
    if (mainWindow == nullptr)
        return;
    OgreViewer* viewer = mainWindow->currentViewer();
    if (viewer == nullptr) {
        // Without a current viewer one is requested through ProjectNew and the lookup is repeated;
        // if that still finds none, there is nothing to load into.
        mainWindow->ProjectNew();
        viewer = mainWindow->currentViewer();
        if (viewer == nullptr)
            return;
    }
    qulonglong key = 0;
    loadProject(db, ui->treeWidget, viewer, key);
    // the plate is no longer one stored project
    viewer->setProjectPK(false, 0);
}

// False means that there was nothing to load: no chosen project, no viewer or no database, and
// projectKey is then untouched. Once loading has started the result is true, even when a stage
// fails, because the viewer may already hold part of the project. The stages run in the order
// meshes, groups, wipe towers, cameras, mesh configurations, and a failure in the groups, wipe
// towers or configurations skips what follows.
bool ProjectDialog::loadProject(QSqlDatabase* database, QTreeWidget* tree, OgreViewer* viewer,
                                qulonglong& projectKey)
{
    QTreeWidgetItem* item = currentProjectItem(tree);
    if (item == nullptr || viewer == nullptr || database == nullptr)
        return false;
    if (mainWindow != nullptr && mainWindow->tabs != nullptr) {
        mainWindow->tabs->setTabText(mainWindow->tabs->currentIndex(), tr("Project: ") + getProjectTitle(item));
        mainWindow->updateWindowTitle();
    }
    const qulonglong key = keyOf(item);
    projectKey = key;
    const QString title = tr("Load Project");

    // the viewer reports its own mesh problems; the load goes on
    viewer->Mesh_Load(*database, key);
    if (DAOGroup::Load(database, key, viewer->ui->treeWidget, viewer->savedInstanceItems) != 0) {
        QMessageBox::critical(this, title, tr("DB issue daoGroup"), QMessageBox::Ok);
        return true;
    }
    if (DAOWipeTowers::LoadProfile(database, key, viewer->wipeTowersDialog) != 0) {
        QMessageBox::critical(this, title, tr("DB issue wipeTowers"), QMessageBox::Ok);
        return true;
    }
    // Unlike the groups and wipe towers, a camera failure is reported but does not end the load.
    // The list is then passed to the camera dialog in whatever state the failed call left it.
    DAOProject::Cameras cameras;
    if (DAOProject::LoadProject_Cameras(database, key, &cameras) != 0)
        QMessageBox::critical(this, title, tr("DB issue p.LoadProject_Cameras"), QMessageBox::Ok);
    if (viewer->cameraDialog != nullptr)
        viewer->cameraDialog->setCameras(cameras);
    QVector<DAOProject::MeshConfiguration> sets;
    if (DAOProject::LoadProject_ConfigurationsForMeshes(database, key, &sets) != 0) {
        QMessageBox::critical(this, title, tr("DB issue meshConfs"), QMessageBox::Ok);
        return true;
    }
    // The view is refreshed before the profile question, which blocks, so the loaded plate is
    // requested for display while the user decides.
    viewer->updateOgreWidget();
    if (tree != nullptr)
        showProjectProfiles(database, tree, true, true, viewer);
    return true;
}

// Outside load mode the dialog opens even if the project has no profiles. In load mode it stays
// closed for an empty list, and with ask set it also needs a Yes, so that loading a project
// without profiles raises no question.
void ProjectDialog::showProjectProfiles(QSqlDatabase* database, QTreeWidget* tree, bool loadMode, bool ask,
                                        OgreViewer* viewer)
{
    QTreeWidgetItem* item = currentProjectItem(tree);
    if (item == nullptr)
        return;
    std::unique_ptr<ProjectProfilesDialog> dialog(new ProjectProfilesDialog(this));
    dialog->db = database;
    dialog->viewer = viewer;
    // Loading has to precede the isEmpty test below, which judges the profiles just read for this
    // key.
    dialog->load(keyOf(item));
    tree->resizeColumnToContents(0);
    tree->resizeColumnToContents(1);
    if (loadMode) {
        if (dialog->isEmpty())
            return;
        if (ask && QMessageBox::question(this, tr("Load Project"), tr("Do you want to use an already mapped profile ?"),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
            return;
    }
    dialog->exec();
}

// --- saving -----------------------------------------------------------------------------

void ProjectDialog::SaveProject()
{
    commonSaveProject(db, ui->treeWidget, tr("Save project"), false);
    resizeTreeColumns();
}

void ProjectDialog::saveProject(QSqlDatabase* database, const QString& title, bool flag)
{
    commonSaveProject(database, ui->treeWidget, title, flag);
}

// The two questions about modified slicer profiles: Yes opens that dialog to save it and
// stops (false); No leaves the profile out of what follows.
bool ProjectDialog::keepModifiedProfilesOut(OgreViewer* viewer, const QString& title)
{
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    SliceDialog* detailed = viewer->sliceDialog;
    const auto ask = [&](const QString& text) {
        return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               == QMessageBox::Yes;
    };
    // The quick profile is handled completely before the detailed one. If the user answers No to
    // the first question and Yes to the second, the quick profile has already been detached
    // although the save stops; the next save attempt starts from that state.
    if (quick != nullptr && quick->checkCurrentModified()) {
        if (ask(tr("The current Quick Slice profile is modified, do you want to save it before to associate it "
                   "to the project ?"))) {
            quick->showQuickSliceDialog(false);
            return false;
        }
        quick->disableCurrentPk();
    }
    if (detailed != nullptr && detailed->checkCurrentModified()) {
        if (ask(tr("The current Detailed Slice profile is modified, do you want to save it before to associate "
                   "it to the project ?"))) {
            detailed->showSliceDialog();
            return false;
        }
        detailed->disableCurrentPk();
    }
    return true;
}

// The checks and questions come first, then one transaction for all database work, and the tree
// and titles are changed last. A Yes to any question about modified profiles or meshes opens the
// dialog concerned and ends this save, so the user has to start it again afterwards.
void ProjectDialog::commonSaveProject(QSqlDatabase* database, QTreeWidget* tree, const QString& title, bool)
{
    OgreViewer* viewer = mainWindow != nullptr ? mainWindow->currentViewer() : nullptr;
    if (viewer == nullptr || database == nullptr || tree == nullptr) {
        QMessageBox::critical(this, title, tr("Please select first a project"), QMessageBox::Ok);
        resizeTreeColumns();
        return;
    }
    if (!keepModifiedProfilesOut(viewer, title))
        return;
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    SliceDialog* detailed = viewer->sliceDialog;
    const auto ask = [&](const QString& text) {
        return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               == QMessageBox::Yes;
    };
    const QString meshQuestion = tr("Do you want to modify Mesh slicer configurations before saving the project ?");
    // The order of the conditions matters: the question appears only if the dialog exists and
    // reports modified meshes. No lets the save go on with the mesh configurations as they are.
    if (quick != nullptr && quick->checkAnyMeshModified() && ask(meshQuestion)) {
        quick->showQuickSliceDialog(false);
        return;
    }
    if (detailed != nullptr && detailed->checkAnyMeshModified() && ask(meshQuestion)) {
        detailed->showSliceDialog();
        return;
    }

    // The chosen project becomes the parent of the new one. With nothing chosen parent is null,
    // the parent key stays empty and the project is saved at the top level.
    QTreeWidgetItem* parent = currentProjectItem(tree);
    bool ok = false;
    // Cancel and an empty name differ: cancel clears ok and abandons the save before any database
    // work, while OK with an empty field saves under the default name.
    QString name = QInputDialog::getText(this, title, tr("Name:"), QLineEdit::Normal, tr("ChangeMe"), &ok);
    if (!ok)
        return;
    if (name.isEmpty())
        name = QStringLiteral("ChangeMe");
    const QString parentKey = parent != nullptr ? parent->text(kKeyColumn) : QString();
    const QString saveTitle = tr("Save Project");

    // a rolled-back save leaves the viewer as it found it: its records of stored instances
    // still name the rows of the project it was loaded from
    const projectbrowser::ViewerRecords viewerBefore(viewer);
    std::map<QTreeWidgetItem*, qulonglong*> quickMap, detailedMap;
    // The single way out for failures after the transaction has begun. It undoes the rows, puts
    // back the viewer's records that would otherwise name those undone rows, and releases the keys
    // in both maps. An empty text skips the message box but not the clean-up.
    const auto fail = [&](const QString& text) {
        if (!text.isEmpty())
            QMessageBox::critical(this, saveTitle, text, QMessageBox::Ok);
        database->rollback();
        viewerBefore.restore();
        freeKeys(quickMap);
        freeKeys(detailedMap);
    };
    // A transaction that did not start has nothing to roll back, and both maps are still empty, so
    // this path returns without fail.
    if (!database->transaction()) {
        QMessageBox::critical(this, saveTitle, tr("DB issue transaction"), QMessageBox::Ok);
        return;
    }
    // The maps are filled inside the transaction, so a failure while building them is undone by
    // the same rollback as a failure while saving. A missing slicer dialog leaves its map empty,
    // which the save accepts.
    if (quick != nullptr && !quick->buildMapTreeWidgetItemToQuickSliceConfiguration(quickMap)) {
        fail(tr("DB issue buildMapTreeWidgetItemToQuickSliceConfiguration"));
        return;
    }
    if (detailed != nullptr && !buildDetailedMeshMap(detailed, detailedMap)) {
        fail(tr("DB issue buildMapTreeWidgetItemToDetailedSliceConfiguration"));
        return;
    }
    // The used flag, not the key, says whether a profile is linked. Key 0 is just a filler for the
    // unused case and must not be read as a profile.
    const bool quickUsed = quick != nullptr && quick->profileLoaded;
    const qulonglong quickKey = quickUsed ? qulonglong(quick->loadedProfilePk) : 0;
    const bool detailedUsed = detailed != nullptr && detailed->currentPkValid;
    const qulonglong detailedKey = detailedUsed ? detailed->currentPk : 0;
    qulonglong projectKey = 0;
    QString date;
    // The four statistics lists are passed empty, so the called method links the profiles but
    // stores no entries. The statistics already stored by the slicer dialogs are linked to the
    // project separately below, once its key is known.
    if (saveProject_slicerproject(database, name, QString(), parentKey, quickUsed, quickKey, {}, {}, quickMap,
                                  detailedUsed, detailedKey, {}, {}, detailedMap, projectKey, date)
        != 0) {
        fail(tr("DB issue saveProject_slicerproject"));
        return;
    }
    // the statistics each dialog stored for its current result
    const bool quickStats = quick != nullptr && quick->statsStored;
    const qulonglong quickStatsKey = quickStats ? quick->statsLinkKey : 0;
    const bool detailedStats = detailed != nullptr && detailed->statsStored;
    const qulonglong detailedStatsKey = detailedStats ? detailed->statsLinkKey : 0;
    // This has to stay ahead of the commit, so that a project and its links to statistics are
    // stored together or not at all.
    if (DAOStats::SaveStats_Project(database, projectKey, quickStats, quickStatsKey, detailedStats, detailedStatsKey)
        != 0) {
        fail(tr("DB issue daoStats.SaveStats_Project"));
        return;
    }
    if (!database->commit()) {
        fail(tr("DB issue commit"));
        return;
    }
    // From here the save has succeeded and fail is out of reach, so the keys are released
    // directly.
    freeKeys(quickMap);
    freeKeys(detailedMap);

    // The tree item is created after the commit, so a failed save leaves no trace in the tree. The
    // date is the one the DAO returned for the new row.
    QTreeWidgetItem* item = newProjectItem(name, QString(), date, QString::number(projectKey), parentKey);
    if (parent != nullptr) {
        parent->addChild(item);
        parent->setSelected(false);
    } else {
        tree->addTopLevelItem(item);
    }
    item->setExpanded(true);
    item->setSelected(true);
    // The item must already be in the tree, since the title is built from its ancestors: Gear
    // saved under Car gives "Project: Car/Gear". mainWindow cannot be null here, because the
    // viewer checked at the start came from it.
    if (mainWindow->tabs != nullptr)
        mainWindow->tabs->setTabText(mainWindow->tabs->currentIndex(), tr("Project: ") + getProjectTitle(item));
    mainWindow->updateWindowTitle();
    tree->resizeColumnToContents(0);
    tree->resizeColumnToContents(1);
}

// Writes a project from the current viewer and returns the first nonzero result, or 0. It neither
// opens nor ends a transaction: rows written before a failing step remain until the caller rolls
// back. The mesh maps stay the caller's property, so it has to free their keys.
int ProjectDialog::saveProject_slicerproject(
    QSqlDatabase* database, QString name, QString description, QString parentKey, bool quickUsed,
    qulonglong quickKey, QVector<DAOStats::StatEntry> quickProfileStats,
    QVector<DAOStats::StatEntry> quickProjectStats, std::map<QTreeWidgetItem*, qulonglong*>& quickMeshMap,
    bool detailedUsed, qulonglong detailedKey, QVector<DAOStats::StatEntry> detailedProfileStats,
    QVector<DAOStats::StatEntry> detailedProjectStats, std::map<QTreeWidgetItem*, qulonglong*>& detailedMeshMap,
    qulonglong& projectKey, QString& creationDateText)
{
    const QString title = tr("Save Project");
    const auto report = [&](const QString& text) { QMessageBox::critical(this, title, text, QMessageBox::Ok); };
    qulonglong key = 0;
    QString date;
    if (DAOProject::saveProject_slicerproject(database, name, description, parentKey, &key, &date) != 0) {
        report(tr("DB issue dao.saveProject_slicerproject"));
        return -1;
    }
    // The outputs are filled as soon as the project row exists. After a later failure they name a
    // row that the caller is about to roll back, so they count only when the result is 0.
    projectKey = key;
    creationDateText = date;
    OgreViewer* viewer = mainWindow != nullptr ? mainWindow->currentViewer() : nullptr;
    if (viewer == nullptr) {
        QMessageBox::critical(this, tr("Save project"), tr("Please select a viewer containing a project first"),
                              QMessageBox::Ok);
        return -1;
    }
    // The project key from the first insert is what ties the following rows together, so the row
    // has to exist before this. savedInstancePKs goes to the group step next and again to the mesh
    // configurations at the end, so it must describe the instances of this save by then.
    int r = viewer->Mesh_Save(*database, key);
    if (r != 0)
        return r;
    r = DAOGroup::Save_Group(database, key, viewer->ui->treeWidget, viewer->savedInstancePKs);
    if (r != 0) {
        report(tr("DB issue dao.Save_Group()"));
        return r;
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    r = DAOWipeTowers::SaveProfile(database, key, viewer->wipeTowersDialog, &hash);
    if (r != 0) {
        report(tr("DB issue wipeTower.SaveProfile()"));
        return r;
    }
    // Without a camera dialog the list stays empty, and the step still runs with it.
    DAOProject::Cameras cameras;
    if (viewer->cameraDialog != nullptr)
        viewer->cameraDialog->getCameras(cameras);
    r = DAOProject::SaveProject_Cameras(database, cameras, key);
    if (r != 0) {
        report(tr("DB issue dao.SaveProject_Cameras"));
        return r;
    }
    // Describes what differs between the quick and the detailed slicer, so that one loop serves
    // both. The statistics members are references to this method's parameters, so a Kind must not
    // outlive the call.
    struct Kind {
        bool used;
        qulonglong profileKey;
        int (*link)(QSqlDatabase*, qulonglong, qulonglong, qulonglong*);
        const char* linkText;
        int (*store)(QSqlDatabase*, qulonglong, const DAOStats::StatEntry&, qulonglong&, qulonglong&);
        const char* storeText;
        const QVector<DAOStats::StatEntry>& profileStats;
        const QVector<DAOStats::StatEntry>& projectStats;
    };
    const Kind kinds[] = {
        {quickUsed, quickKey, &DAOProject::saveProjectQuickSlice_map, "DB issue dao.saveProjectQuickSlice_map",
         &DAOStats::SaveStats_QuickSlice, "DB issue daoStats.SaveStats_QuickSlice", quickProfileStats,
         quickProjectStats},
        {detailedUsed, detailedKey, &DAOProject::saveProjectDetailedSlice_map,
         "DB issue dao.saveProjectDetailedSlice_map", &DAOStats::SaveStats_DetailedSlice,
         "DB issue daoStats.SaveStats_DetailedSlice", detailedProfileStats, detailedProjectStats},
    };
    for (const Kind& kind : kinds) {
        if (!kind.used)
            continue;
        // The kind is recognised by its address in the array, so the quick entry has to remain the
        // first one. Swapping the two entries would file quick statistics as detailed ones and the
        // reverse.
        const bool isQuick = &kind == &kinds[0];
        qulonglong linkKey = 0, entryKey = 0;
        r = kind.link(database, key, kind.profileKey, &linkKey);
        if (r != 0) {
            report(tr(kind.linkText));
            return r;
        }
        // Profile statistics are stored against the profile alone, whereas the project statistics
        // in the next loop are stored the same way and then linked to the project too.
        for (const DAOStats::StatEntry& entry : kind.profileStats) {
            r = kind.store(database, kind.profileKey, entry, linkKey, entryKey);
            if (r != 0) {
                report(tr(kind.storeText));
                return r;
            }
        }
        for (const DAOStats::StatEntry& entry : kind.projectStats) {
            r = kind.store(database, kind.profileKey, entry, linkKey, entryKey);
            if (r != 0) {
                report(tr(kind.storeText));
                return r;
            }
            // The flag and key pairs exclude each other. With a linkKey of 12, the quick pass
            // sends true, 12, false, 0 and the detailed pass sends false, 0, true, 12. store takes
            // linkKey by reference, so the value linked here is the one it holds after the entry
            // was stored.
            r = DAOStats::SaveStats_Project(database, key, isQuick, isQuick ? linkKey : 0, !isQuick,
                                            isQuick ? 0 : linkKey);
            if (r != 0) {
                report(tr("DB issue daoStats.SaveStats_Project"));
                return r;
            }
        }
    }
    // Comes last because it joins the instance keys with the per-mesh profile keys, and its result
    // becomes the result of the whole save.
    return DAOProject::SaveProject_ConfigurationsForMeshes(database, viewer->savedInstancePKs, quickMeshMap,
                                                           detailedMeshMap, key);
}

// The counterpart for callers that already hold the meshes and cameras as data: it reads no viewer
// and writes no groups, wipe towers or per-mesh configurations. As with the other variant, the
// transaction belongs to the caller, and the first nonzero result is returned after a message.
int ProjectDialog::saveProject_slicerproject2(
    QSqlDatabase* database, QString name, QString description, QString parentKey, bool quickUsed,
    qulonglong quickKey, QVector<DAOStats::StatEntry> quickProfileStats,
    QVector<DAOStats::StatEntry> quickProjectStats, bool detailedUsed, qulonglong detailedKey,
    QVector<DAOStats::StatEntry> detailedProfileStats, QVector<DAOStats::StatEntry> detailedProjectStats,
    DAOProject::Meshes& meshes, DAOProject::Cameras& cameras, qulonglong& projectKey, QString& creationDateText)
{
    const QString title = tr("Save Project");
    const auto report = [&](const QString& text) { QMessageBox::critical(this, title, text, QMessageBox::Ok); };
    qulonglong key = 0;
    QString date;
    if (DAOProject::saveProject_slicerproject(database, name, description, parentKey, &key, &date) != 0) {
        report(tr("DB issue dao.saveProject_slicerproject"));
        return -1;
    }
    projectKey = key;
    creationDateText = date;
    // SaveProject_Meshes requires both maps as outputs; they are local because no later step in
    // this variant looks up instances.
    MeshItemToInstanceKey itemToKey;
    InstanceKeyToMeshItem keyToItem;
    int r = DAOProject::SaveProject_Meshes(database, meshes, key, itemToKey, keyToItem);
    if (r != 0) {
        report(tr("DB issue dao.SaveProject_Meshes"));
        return r;
    }
    r = DAOProject::SaveProject_Cameras(database, cameras, key);
    if (r != 0) {
        report(tr("DB issue dao.SaveProject_Cameras"));
        return r;
    }
    // Does for one slicer what one turn of the loop does in the other variant: link the profile,
    // store its own statistics, then store and link those of the project. Captures by reference,
    // so key must already hold the new project's key when it is called.
    const auto writeKind = [&](bool isQuick, qulonglong profileKey, const QVector<DAOStats::StatEntry>& profileStats,
                               const QVector<DAOStats::StatEntry>& projectStats) {
        qulonglong linkKey = 0, entryKey = 0;
        int result = isQuick ? DAOProject::saveProjectQuickSlice_map(database, key, profileKey, &linkKey)
                             : DAOProject::saveProjectDetailedSlice_map(database, key, profileKey, &linkKey);
        if (result != 0) {
            report(isQuick ? tr("DB issue dao.saveProjectQuickSlice_map") : tr("DB issue dao.saveProjectDetailedSlice_map"));
            return result;
        }
        const QString storeText =
            isQuick ? tr("DB issue daoStats.SaveStats_QuickSlice") : tr("DB issue daoStats.SaveStats_DetailedSlice");
        const auto store = [&](const DAOStats::StatEntry& entry) {
            return isQuick ? DAOStats::SaveStats_QuickSlice(database, profileKey, entry, linkKey, entryKey)
                           : DAOStats::SaveStats_DetailedSlice(database, profileKey, entry, linkKey, entryKey);
        };
        for (const DAOStats::StatEntry& entry : profileStats)
            if ((result = store(entry)) != 0) {
                report(storeText);
                return result;
            }
        for (const DAOStats::StatEntry& entry : projectStats) {
            if ((result = store(entry)) != 0) {
                report(storeText);
                return result;
            }
            result = DAOStats::SaveStats_Project(database, key, isQuick, isQuick ? linkKey : 0, !isQuick,
                                                 isQuick ? 0 : linkKey);
            if (result != 0) {
                report(tr("DB issue daoStats.SaveStats_Project"));
                return result;
            }
        }
        return 0;
    };
    // The assignment inside the condition keeps the result for the return, and an unused kind is
    // skipped before anything is written. A failure in the quick part prevents the detailed part
    // from running.
    if (quickUsed && (r = writeKind(true, quickKey, quickProfileStats, quickProjectStats)) != 0)
        return r;
    if (detailedUsed && (r = writeKind(false, detailedKey, detailedProfileStats, detailedProjectStats)) != 0)
        return r;
    return 0;
}

// --- delete, rename, description ---------------------------------------------------------

void ProjectDialog::deleteSelectedProject()
{
    // An empty selection ends here, before the user is asked to confirm a deletion of nothing.
    if (selectedProjectsDeepestFirst(ui->treeWidget).empty())
        return;
    if (QMessageBox::question(this, tr("Delete Project"), tr("Are you sure you want to delete the selected Project ?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        != QMessageBox::Yes)
        return;
    if (deleteProject(db, ui->treeWidget) != 0)
        QMessageBox::critical(this, tr("Delete project"), tr("DB issue"), QMessageBox::Ok);
    // deleteProject changes the database but removes no items from the tree, so the list is read
    // again to show the result. This also happens after a failure, so that the tree matches what
    // is really stored.
    if (!rebuildTree())
        QMessageBox::critical(this, tr("Delete project"), tr("DB issue"), QMessageBox::Ok);
}

// Returns 0 when there is nothing to do as well as after a successful deletion, and -1 if the
// transaction could not be started, carried out or committed.
int ProjectDialog::deleteProject(QSqlDatabase* database, QTreeWidget* tree)
{
    if (tree == nullptr || database == nullptr)
        return 0;
    // every selected project, a child before its parent: the parent key its children move
    // to is then still a stored project
    const std::vector<QTreeWidgetItem*> items = selectedProjectsDeepestFirst(tree);
    if (items.empty())
        return 0;
    // A copied item that is about to be deleted is replaced by null, not removed from the list;
    // pasteProject passes over null entries.
    for (QTreeWidgetItem* item : items)
        for (QTreeWidgetItem*& copied : copiedItems)
            if (copied == item)
                copied = nullptr;
    if (mainWindow == nullptr || mainWindow->currentViewer() == nullptr)
        QMessageBox::critical(this, tr("Delete project"), tr("Please select a viewer containing a project first"),
                              QMessageBox::Ok);
    // children moved and every row deleted together, or nothing
    if (!database->transaction()) {
        SLOG_ERROR(Window) << "deleteProject" << " Error ";
        return -1;
    }
    for (QTreeWidgetItem* item : items) {
        // The parent key comes from the item's own column, not from its place in the tree. For a
        // chain A, B, C with A and B selected, B goes first and C moves to A, which still exists;
        // then A goes and its children move on to A's parent.
        if (DAOProject::deleteProject(database, keyOf(item), item->text(kParentColumn)) != 0) {
            database->rollback();
            SLOG_ERROR(Window) << "deleteProject" << " Error ";
            return -1;
        }
    }
    if (!database->commit()) {
        database->rollback();
        SLOG_ERROR(Window) << "deleteProject" << " Error ";
        return -1;
    }
    tree->resizeColumnToContents(0);
    tree->resizeColumnToContents(1);
    return 0;
}

void ProjectDialog::renameProject(QSqlDatabase* database, const QString& title)
{
    QTreeWidgetItem* item = currentProjectItem(ui->treeWidget);
    if (item == nullptr || database == nullptr)
        return;
    // Cancelling the input leaves both the database and the tree item as they were. The current
    // name is offered as the starting text.
    bool ok = false;
    QString name = QInputDialog::getText(this, title, tr("Name:"), QLineEdit::Normal, item->text(0), &ok);
    if (!ok)
        return;
    if (DAOProject::renameProject(database, keyOf(item), name) != 0)
        QMessageBox::critical(this, tr("Rename project"), tr("DB issue"), QMessageBox::Ok);
    if (name.isEmpty())
        name = QStringLiteral("ChangeMe");
    item->setText(0, name);
}

void ProjectDialog::editProjectDescription(QSqlDatabase* database)
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("projectDescriptionDialog"));
    dialog.resize(400, 300);
    dialog.setWindowTitle(tr("Project Description"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* text = new QTextEdit(&dialog);
    text->setObjectName(QStringLiteral("textEdit"));
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, &dialog);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QTreeWidgetItem* item = currentProjectItem(ui->treeWidget);
    if (item == nullptr || database == nullptr)
        return;
    // The description is set and read back as plain text, so markup in it is shown as typed and no
    // formatting from the editor reaches the database.
    text->setPlainText(item->text(1));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The item is updated first and the database call reads the text from it, so both receive the
    // same string. Cancel returns above and changes neither.
    item->setText(1, text->toPlainText());
    if (DAOProject::updateProjectDescription(database, keyOf(item), item->text(1)) != 0)
        QMessageBox::critical(this, tr("Edit Project Description"), tr("DB issue"), QMessageBox::Ok);
    resizeTreeColumns();
}

// --- copy and paste (tree only) --------------------------------------------------------

void ProjectDialog::copyProject()
{
    // Remembers pointers to the items, not their contents, so a project renamed between copy and
    // paste is pasted under its new name. Selected items that are not projects are kept as null
    // entries.
    copiedItems.clear();
    for (QTreeWidgetItem* item : ui->treeWidget->selectedItems())
        copiedItems.append(isProjectItem(item) ? item : nullptr);
}

void ProjectDialog::pasteProject()
{
    QTreeWidget* tree = ui->treeWidget;
    // With several items selected there is no single place to paste into, so nothing happens. One
    // selected item becomes the parent, and no selection means the top level.
    if (copiedItems.isEmpty() || tree->selectedItems().size() > 1)
        return;
    // The target is read once, before the loop deselects it, so that several copied projects all
    // land under the same parent.
    QTreeWidgetItem* target = projectbrowser::chosenItem(tree);
    // The largest 64-bit value, 18446744073709551615, marks items that exist in the tree but have
    // no database row. Nothing in the paste writes to the database.
    const QString unsaved = QString::number(std::numeric_limits<qulonglong>::max());
    std::map<QTreeWidgetItem*, bool> visited;
    for (QTreeWidgetItem* entry : copiedItems) {
        if (entry == nullptr)
            continue;
        QTreeWidgetItem* item = newProjectItem(entry->text(0), entry->text(1), QString(), unsaved,
                                               target != nullptr ? target->text(kKeyColumn) : QString());
        if (target != nullptr) {
            target->addChild(item);
            target->setSelected(false);
        } else {
            tree->addTopLevelItem(item);
        }
        item->setExpanded(true);
        item->setSelected(true);
        // The copy is marked before its source is walked. When a project is pasted into itself,
        // the copy is already one of the source's children, and without the mark it would be
        // copied into itself without end.
        visited[item] = true;
        copyProject_rec(entry, item, visited);
    }
}

// Copies the descendants of source below newParent, depth first. visited holds the copies made
// during one paste, not the sources. Example: B is a child of A, and A is pasted into B as A2. The
// walk copies B below A2, then meets A2 among B's children and skips it, which ends the recursion.
void ProjectDialog::copyProject_rec(QTreeWidgetItem* source, QTreeWidgetItem* newParent,
                                    std::map<QTreeWidgetItem*, bool>& visited)
{
    const QString unsaved = QString::number(std::numeric_limits<qulonglong>::max());
    // the children as they are now: copies added below are not walked again
    QList<QTreeWidgetItem*> children;
    for (int i = 0; i < source->childCount(); ++i)
        children.append(source->child(i));
    for (QTreeWidgetItem* child : children) {
        if (visited.count(child) != 0)
            continue;
        // The parent key is taken from the new parent, which is itself an unsaved copy, so nested
        // copies carry the marker value in both key columns.
        QTreeWidgetItem* item =
            newProjectItem(child->text(0), child->text(1), QString(), unsaved, newParent->text(kKeyColumn));
        newParent->addChild(item);
        item->setExpanded(true);
        visited[item] = true;
        copyProject_rec(child, item, visited);
    }
}

// Export and import: ProjectExchange.cpp.

// --- statistics -------------------------------------------------------------------------

void ProjectDialog::showProjectStatistics(QSqlDatabase* database, QTreeWidget* tree)
{
    QTreeWidgetItem* item = currentProjectItem(tree);
    if (item == nullptr || database == nullptr)
        return;
    // one window at a time: the previous one goes
    delete statisticsDialog;
    // statisticsUi is reused for each window: setupUi points its members at the widgets of the new
    // dialog, so they must not be used between the deletion of the old dialog and this call.
    statisticsDialog = new QDialog(this);
    statisticsUi->setupUi(statisticsDialog);
    const QString title = tr("Show Project Statistics");
    QVector<DAOStats::StatLink> quickLinks, detailedLinks;
    // A failure here or in the two table fills is reported, yet the window still opens with
    // whatever could be loaded, so one broken part does not hide the other.
    if (DAOStats::LoadStats_Project(database, keyOf(item), quickLinks, detailedLinks) != 0)
        QMessageBox::critical(this, title, tr("DB issue dao.LoadStats_Project"), QMessageBox::Ok);
    if (DAOStats::SetStatSelectorFromEntry(quickLinks, statisticsUi->tableQuickSlicer) != 0)
        QMessageBox::critical(this, title, tr("DB issue dao.SetStatSelectorFromEntry"), QMessageBox::Ok);
    if (DAOStats::SetStatSelectorFromEntry_Detailed(detailedLinks, statisticsUi->tableSlicer) != 0)
        QMessageBox::critical(this, title, tr("DB issue dao.SetStatSelectorFromEntry"), QMessageBox::Ok);
    for (QTableWidget* table : {statisticsUi->tableQuickSlicer, statisticsUi->tableSlicer})
        table->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tables are new with each dialog, so these connections are made anew each time and vanish
    // with the old tables; none accumulate.
    connect(statisticsUi->tableQuickSlicer, &QWidget::customContextMenuRequested, this,
            &ProjectDialog::ShowQuickSlicerStatisticsContextMenu);
    connect(statisticsUi->tableSlicer, &QWidget::customContextMenuRequested, this,
            &ProjectDialog::ShowSlicerStatisticsContextMenu);
    statisticsDialog->exec();
}

void ProjectDialog::ShowQuickSlicerStatisticsContextMenu(const QPoint& position) { showStatisticsEntry(position, true); }

void ProjectDialog::ShowSlicerStatisticsContextMenu(const QPoint& position) { showStatisticsEntry(position, false); }

void ProjectDialog::showStatisticsEntry(const QPoint& position, bool quick)
{
    if (statisticsDialog == nullptr)
        return;
    QTableWidget* table = quick ? statisticsUi->tableQuickSlicer : statisticsUi->tableSlicer;
    QMenu menu(statisticsDialog);
    menu.addAction(tr("Show"));
    // The menu has a single entry, so any non-null result means Show.
    if (menu.exec(table->viewport()->mapToGlobal(position)) == nullptr) {
        SLOG_DEBUG(Window) << "Nothing selected, bye !";
        return;
    }
    SLOG_DEBUG(Window) << "Show selected";
    // The entry shown is that of the table's current row; position serves just to place the menu.
    // An empty table or one without a current cell gives row -1, and a row without a cell in
    // column 1 also ends quietly.
    const int row = table->currentRow();
    const QTableWidgetItem* cell = row < 0 ? nullptr : table->item(row, 1);
    if (cell == nullptr)
        return;
    // Column 1 of both tables holds the key of the statistics entry as text.
    const qulonglong key = cell->text().toULongLong();

    StatDialog window(this);
    DAOStats::StatEntry entry;
    if (DAOStats::LoadStats_Entry(db, key, entry) != 0)
        QMessageBox::critical(this, quick ? tr("ShowQuickSlicerStatisticsContextMenu") : tr("ShowSlicerStatisticsContextMenu"),
                              tr("DB issue dao.LoadStats_Entry"), QMessageBox::Ok);
    // The widgets are filled before the job is attached and the window is run, so it opens with
    // the entry's values in place.
    DAOStats::SetStatDialogFromStatEntry(entry, StatWindowWidgets::of(window));
    // the window reads the job while it runs, when a slice row is picked
    if (quick) {
        // The slicer object is built just to carry the stored slice data into the window, and its
        // type has to match the table the entry came from. Shared ownership keeps it alive after
        // job goes out of scope at the end of this branch, while exec is still to come.
        auto job = std::make_shared<QuickSlicer>();
        SetSlicerFromStatSliceEntry(entry.slices, job.get());
        window.result = job;
    } else {
        auto job = std::make_shared<Slicer>();
        SetSlicerFromStatSliceEntry(entry.slices, job.get());
        window.result = job;
    }
    window.exec();
}
