/*
 * Shows the quick and detailed slicer profiles linked to one project, plus its per-mesh
 * configuration sets, and lets the user insert, delete, view or load them through context menus.
 * load() keeps the project key and rebuilds both tables and the set tree from the database; the
 * insert and delete handlers write through the DAO classes and then call load() again, so the
 * widgets follow the stored data. Keys travel in hidden table columns, and two maps tie tree items
 * to their sets. Slicer dialogs are reused in three ways: as insert-mode choosers, as short-lived
 * read-only views, and as the viewer's own dialogs, into which a profile or a whole set is loaded.
 * The db pointer must be set before load(), while viewer may stay null, which leaves out the menu
 * entries that need it.
 */
#include "projects/ProjectProfilesDialog.h"

#include <set>

#include <QAbstractScrollArea>
#include <QAction>
#include <QCryptographicHash>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/WindowRaise.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/QuickSliceMeshEntry.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SliceMeshEntry.h"
#include "geometry/Log.h"
#include "slicing/infill/InfillFactory.h"
#include "store/DAODetailedSlicer.h"
#include "store/DAOMeshConf.h"
#include "store/DAOMeshInstance.h"
#include "store/DAOPrinterCore.h"
#include "store/DAOQuickSlicer.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "ui_quickSlice.h"
#include "ui_showProjectProfilesDialog.h"
#include "viewer/OgreViewer.h"

namespace {

// The columns that hold keys, read back as decimal text.
constexpr int kPrinterKeyColumn = 2;
// These positions must agree with the header order in setupProfileTable and with the cell order of
// the rows the project DAO delivers; currentRowKeys and the delete handlers read the cells by
// these numbers.
constexpr int kPrinterConfKeyColumn = 4;
// One position serves both tables: it holds a quick profile key in tableQuickSlicer and a detailed
// profile key in tableSlicer, and only the header text differs.
constexpr int kProfileKeyColumn = 7;

// Runs once from the constructor and again after every load(), since filling a table drops its
// header labels. Repeating it is harmless: the column count stays 8 and the same columns are
// hidden again.
void setupProfileTable(QTableWidget* table, const QString& profileKeyHeader)
{
    // The count comes before the labels, because setHorizontalHeaderLabels only labels columns
    // that exist.
    table->setColumnCount(8);
    table->setHorizontalHeaderLabels(
        {ProjectProfilesDialog::tr("Printer Brand"), ProjectProfilesDialog::tr("Printer Name"),
         QStringLiteral("PrinterCorePK"), ProjectProfilesDialog::tr("Bundle Name"), QStringLiteral("PrinterConfPK"),
         ProjectProfilesDialog::tr("Profile Name"), ProjectProfilesDialog::tr("Description"), profileKeyHeader});
    // Hidden columns keep their items, so the keys can still be read with item(row, column) though
    // the user does not see them.
    for (int column : {kPrinterKeyColumn, kPrinterConfKeyColumn, kProfileKeyColumn})
        table->hideColumn(column);
}

// The table takes the cells over.
void fillProfileTable(QTableWidget* table, const DAOProject::ProfileRows& rows)
{
    // clear() deletes the earlier cells and the header items but keeps the column count, so the
    // new cells find their columns while the labels have to be set again by the caller.
    table->clear();
    // With no rows this leaves an empty table, which is what isEmpty() tests for.
    table->setRowCount(rows.size());
    // setItem hands each cell to the table, which deletes it at the next clear(); the row list
    // still holds the pointers afterwards and must not be used to fill a second table or to delete
    // them.
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column)
            table->setItem(row, column, rows[row][column]);
    }
}

// A chooser's two buttons lose every connection and become "Cancel" and "Insert".
void makeInsertButtons(QPushButton* cancel, QPushButton* insert)
{
    for (QPushButton* button : {cancel, insert}) {
        // This drops what the slicer dialog wired to its own save and slice buttons, so the caller
        // has to connect its handlers after this call, or they would be lost as well.
        button->disconnect();
        button->setIcon(QIcon());
    }
    const QString cancelText = ProjectProfilesDialog::tr("Cancel");
    const QString insertText = ProjectProfilesDialog::tr("Insert");
    cancel->setText(cancelText);
    cancel->setToolTip(cancelText);
    insert->setText(insertText);
    insert->setToolTip(insertText);
}

// A read-only view's three buttons: disconnected, disabled, each a warning.
void makeReadOnlyButtons(ProjectProfilesDialog* dialog, std::initializer_list<QPushButton*> buttons)
{
    for (QPushButton* button : buttons) {
        // The dialog's own handlers go first, so that a read-only view cannot load, save or slice
        // through these buttons. A disabled button does not react to clicks, so the warning only
        // shows if something enables the button again.
        button->disconnect();
        button->setEnabled(false);
        QObject::connect(button, &QPushButton::released, dialog, &ProjectProfilesDialog::warningReadOnly);
    }
}

// "Brand/Name/configuration/profile - description"; false when a printer lookup fails.
bool profileLabel(QSqlDatabase* db, const QString& prefix, qlonglong printerConfKey, const QString& name,
                  const QString& description, QString& label)
{
    // The lookups form a chain: the configuration gives its name, then the key of its printer, and
    // that key gives the printer record. The first failure stops the chain and leaves label as the
    // caller passed it.
    QString confName, confDescription;
    qlonglong printerKey = 0;
    DAOPrinterCoreData printer;
    if (DAOPrinterConf::Load(db, printerConfKey, confName, confDescription) != 0
        || DAOPrinterConf::LoadParentPrinterCore(db, printerConfKey, printerKey) != 0
        || DAOPrinterCore::Load(db, printerKey, printer) != 0)
        return false;
    // With prefix "Q:", brand "B1", printer "P1", configuration "Fine", profile "Base" and
    // description "test", the label reads "Q:B1/P1/Fine/Base - test". The prefix tells quick
    // profiles ("Q:") from detailed ones ("D:").
    label = prefix + printer.Brand + "/" + printer.Name + "/" + confName + "/" + name + " - " + description;
    return true;
}

// Column 0 stays blank on a child, because there the set items show their index. The constructor
// of QTreeWidgetItem attaches the child to setItem, so the tree owns it and the returned pointer
// is only valid until the tree is cleared.
QTreeWidgetItem* addChild(QTreeWidgetItem* setItem, const QString& meshLabel, const QString& profile)
{
    auto* child = new QTreeWidgetItem(setItem);
    child->setText(1, meshLabel);
    child->setText(2, profile);
    child->setExpanded(true);
    return child;
}

// Widths are taken from the contents present at the time of the call, so it belongs after the
// items have been filled in.
void resizeTreeColumns(QTreeWidget* tree, int columns)
{
    for (int column = 0; column < columns; ++column)
        tree->resizeColumnToContents(column);
}

// The set item of a tree item: its parent when it has one.
QTreeWidgetItem* setItemOf(QTreeWidgetItem* item)
{
    // One step up is enough: the mesh tree has two levels, sets at the top and their profile rows
    // below.
    return item->parent() != nullptr ? item->parent() : item;
}

// A viewer's cfgTreeMeshes item of a stored instance, through the viewer's mesh tree item
// and scene object; null when the instance is not on this plate.
QTreeWidgetItem* configurationItem(OgreViewer* viewer, const std::map<Ogre::ManualObject*, QTreeWidgetItem*>& items,
                                   qlonglong instanceKey)
{
    // The stored key is followed in three steps: instance key to mesh tree item, mesh tree item to
    // scene object, scene object to configuration item. Each step uses find() and not operator[],
    // so a failed lookup does not add an empty entry to the viewer's maps.
    const auto meshItem = viewer->savedInstanceItems.find(qulonglong(instanceKey));
    if (meshItem == viewer->savedInstanceItems.end() || meshItem->second == nullptr)
        return nullptr;
    const auto object = viewer->treeItemObjects.find(meshItem->second);
    if (object == viewer->treeItemObjects.end() || object->second == nullptr)
        return nullptr;
    const auto item = items.find(object->second);
    return item == items.end() ? nullptr : item->second;
}

// Marks a mesh as having its own configuration: blue text in column 0 and, in column 1, the title
// of the slicer window it was configured from.
void paintConfigured(QTreeWidgetItem* item, const QString& title)
{
    item->setForeground(0, QBrush(Qt::blue));
    item->setText(1, title);
}

// Selects printer, configuration and profile in a slicer dialog's three tables (each that
// exists), so that each selection filters the next table.
template <class ProfileTable>
void selectProfile(PrinterTable* printers, PrinterConfTable* configurations, ProfileTable* profiles,
                   qlonglong printerKey, qlonglong printerConfKey, qlonglong profileKey)
{
    // The order is printer, configuration, profile. Selecting a later record first would search a
    // table that still shows the rows of another printer or configuration.
    if (printers != nullptr)
        printers->selectRecord(printerKey);
    if (configurations != nullptr)
        configurations->selectRecord(printerConfKey);
    if (profiles != nullptr)
        profiles->selectRecord(profileKey);
}

}  // namespace

// setupUi must come first, since it creates the widgets that the rest of the constructor uses. The
// custom context menu policy is what makes the three widgets emit customContextMenuRequested. The
// final header setup gives both tables their eight columns before any load() puts cells in them.
ProjectProfilesDialog::ProjectProfilesDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui_showProjectProfilesDialog>())
{
    ui->setupUi(this);
    ui->tableQuickSlicer->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->tableSlicer->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->treeMesh->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->tableQuickSlicer, &QWidget::customContextMenuRequested, this, &ProjectProfilesDialog::QuickSlicerMenu);
    connect(ui->tableSlicer, &QWidget::customContextMenuRequested, this, &ProjectProfilesDialog::SlicerMenu);
    connect(ui->treeMesh, &QWidget::customContextMenuRequested, this, &ProjectProfilesDialog::MeshMenu);
    setupTablesHeaders();
}

ProjectProfilesDialog::~ProjectProfilesDialog()
{
    delete quickChooser;
    quickChooser = nullptr;
    // the detailed dialog leaves its window to the window's parent, this dialog
    if (sliceChooser != nullptr) {
        // The window pointer is copied out before the delete, because form goes away together with
        // the chooser. QPointer turns null if the window is destroyed on the way, and deleting
        // null does nothing.
        QPointer<QDialog> window = sliceChooser->form.window;
        delete sliceChooser;
        sliceChooser = nullptr;
        delete window.data();
    }
    meshConfigurations.clear();
    confPKByItem.clear();
    confIndexByItem.clear();
}

void ProjectProfilesDialog::setupTablesHeaders()
{
    setupProfileTable(ui->tableQuickSlicer, QStringLiteral("QuickSlicerProfilePK"));
    setupProfileTable(ui->tableSlicer, QStringLiteral("DetailedSlicerProfilePK"));
}

// Counts linked profiles only: a project that has mesh configuration sets but no linked profile is
// reported as empty. The answer reflects the last load(), not the database at the time of the
// call.
bool ProjectProfilesDialog::isEmpty()
{
    return ui->tableQuickSlicer->rowCount() == 0 && ui->tableSlicer->rowCount() == 0;
}

// The key is kept because insert, delete and store work on projectPK later. Each of the two table
// loads brings its tab to the front when it finds rows, so with rows in both the detailed tab
// wins, and with rows in neither the current tab stays. Handlers that want a certain tab therefore
// select it after calling load(). Cells and tree items held from before this call are gone
// afterwards.
void ProjectProfilesDialog::load(qulonglong projectKey)
{
    projectPK = projectKey;
    loadQuickSliceProfiles(projectKey);
    loadSliceProfiles(projectKey);
    loadMeshConfigurations(projectKey);
    setupTablesHeaders();  // clearing the tables dropped their headers
}

void ProjectProfilesDialog::loadQuickSliceProfiles(qulonglong projectKey)
{
    DAOProject::ProfileRows rows;
    if (DAOProject::select_mapslicerproject2quickslicer(db, projectKey, &rows) != 0)
        QMessageBox::critical(this, tr("loadQuickSliceProfiles"),
                              tr("DB issue dao.select_mapslicerproject2quickslicer"));
    // The table is refilled even after a failed query, so rows of the previously loaded project do
    // not stay on screen under the new key.
    fillProfileTable(ui->tableQuickSlicer, rows);
    if (!rows.isEmpty())
        ui->tabWidget->setCurrentWidget(ui->tab);
}

void ProjectProfilesDialog::loadSliceProfiles(qulonglong projectKey)
{
    DAOProject::ProfileRows rows;
    if (DAOProject::select_mapslicerproject2detailedslicer(db, projectKey, &rows) != 0)
        QMessageBox::critical(this, tr("loadSliceProfiles"), tr("DB issue dao.select_mapslicerproject2detailedslicer"));
    fillProfileTable(ui->tableSlicer, rows);
    // This runs after the quick load and so overrides its choice of tab when both kinds of profile
    // exist.
    if (!rows.isEmpty())
        ui->tabWidget->setCurrentWidget(ui->tab_2);
}

// Reads the three hidden keys of the row that holds the current cell, whichever column was
// clicked. On false, with no current cell or a missing key cell, the three outputs are left
// untouched. Text that is not a number is read as 0 and still counts as success.
bool ProjectProfilesDialog::currentRowKeys(QTableWidget* table, qlonglong& printerKey, qlonglong& printerConfKey,
                                           qlonglong& profileKey)
{
    QTableWidgetItem* current = table->currentItem();
    if (current == nullptr)
        return false;
    const int row = current->row();
    QTableWidgetItem* printer = table->item(row, kPrinterKeyColumn);
    QTableWidgetItem* printerConf = table->item(row, kPrinterConfKeyColumn);
    QTableWidgetItem* profile = table->item(row, kProfileKeyColumn);
    if (printer == nullptr || printerConf == nullptr || profile == nullptr)
        return false;
    printerKey = printer->text().toLongLong(nullptr, 10);
    printerConfKey = printerConf->text().toLongLong(nullptr, 10);
    profileKey = profile->text().toLongLong(nullptr, 10);
    return true;
}

// ---- context menus ------------------------------------------------------------------------

void ProjectProfilesDialog::runMenu(QAbstractScrollArea* widget, const QPoint& position,
                                    const std::vector<MenuEntry>& entries)
{
    // Builds the menu, runs it and then calls the handler of the chosen entry. The menu lives on
    // the stack, so its actions stay valid until the handler has returned, even if that handler
    // opens dialogs of its own or rebuilds the tables.
    QMenu menu(this);
    std::vector<std::pair<QAction*, void (ProjectProfilesDialog::*)()>> actions;
    for (const MenuEntry& entry : entries) {
        // Entries that need the viewer are left out, not greyed out. Positions in the menu can
        // then differ from positions in entries, which is why each action is stored together with
        // its handler.
        if (entry.needsViewer && viewer == nullptr)
            continue;
        actions.emplace_back(menu.addAction(entry.text), entry.action);
    }
    // A scroll area reports the menu position in viewport coordinates, so the viewport does the
    // mapping; mapping through the widget itself would be off by the frame and headers. exec()
    // blocks and returns null when the menu is dismissed, which matches none of the actions, so
    // nothing runs.
    QAction* chosen = menu.exec(widget->viewport()->mapToGlobal(position));
    for (const auto& [action, slot] : actions) {
        if (action == chosen)
            (this->*slot)();
    }
}

// The last field of each entry says whether it needs a viewer; here only loading into the viewer
// does, as the other three work on the database and on dialogs made by this class.
void ProjectProfilesDialog::QuickSlicerMenu(const QPoint& position)
{
    runMenu(ui->tableQuickSlicer, position,
            {{tr("Insert New Profile"), &ProjectProfilesDialog::insertQuickSliceProfile, false},
             {tr("Delete Profile"), &ProjectProfilesDialog::deleteQuickSliceProfile, false},
             {tr("Open Profile in Read-Only Mode"), &ProjectProfilesDialog::openQuickSliceProfile, false},
             {tr("Load Profile in Viewer"), &ProjectProfilesDialog::loadQuickSliceProfileInViewer, true}});
}

void ProjectProfilesDialog::SlicerMenu(const QPoint& position)
{
    runMenu(ui->tableSlicer, position,
            {{tr("Insert New Profile"), &ProjectProfilesDialog::insertSliceProfile, false},
             {tr("Delete Profile"), &ProjectProfilesDialog::deleteSliceProfile, false},
             {tr("Open Profile in Read-Only Mode"), &ProjectProfilesDialog::openSliceProfile, false},
             {tr("Load Profile in Viewer"), &ProjectProfilesDialog::loadSliceProfileInViewer, true}});
}

// Inserting stays available without a viewer: its handler then explains that the project has to be
// opened first.
void ProjectProfilesDialog::MeshMenu(const QPoint& position)
{
    runMenu(ui->treeMesh, position,
            {{tr("Insert New Configuration"), &ProjectProfilesDialog::insertMeshConfiguration, false},
             {tr("Delete Configuration"), &ProjectProfilesDialog::deleteMeshConfiguration, false},
             {tr("Load Configuration in Viewer"), &ProjectProfilesDialog::loadMeshConfiguration, true}});
}

// ---- insert-mode choosers ----------------------------------------------------------------

void ProjectProfilesDialog::insertQuickSliceProfile()
{
    if (quickChooser == nullptr)
        quickChooser = new QuickSliceDialog(this);
    // The chooser is created once and kept for later uses, but it is cut off from any viewer and
    // given the current database each time, in case db has changed since the last use.
    quickChooser->viewer = nullptr;
    quickChooser->db = db;
    // The earlier use's window goes once the new one holds the form and the sub-dialogs
    // (which replace the earlier ones), so uses do not pile up windows.
    QPointer<QDialog> earlier = quickChooser->window != quickChooser ? quickChooser->window : nullptr;
    // Window, sub-dialogs and core are set up in this order for every use, which also gives fresh
    // buttons without the connections of the previous use.
    quickChooser->createWindow(this);
    quickChooser->createDialogs();
    quickChooser->SetCore(true);
    // The check against the new window matters if createWindow kept the old one: deleting it would
    // destroy the window about to be shown. A window that is the chooser itself was already ruled
    // out above, since deleting it would delete the chooser.
    if (earlier != nullptr && earlier != quickChooser->window)
        delete earlier.data();
    quickChooser->readOnly = true;
    quickChooser->window->setWindowTitle(tr("Quick Slicer - insert mode"));
    // The dialog holds the factory through a plain pointer, so the old one is deleted before it is
    // replaced; otherwise each use would leak one.
    delete quickChooser->infillFactory;
    quickChooser->infillFactory = new InfillFactory;
    quickChooser->onQuickSliceEditUpdateLayersInMM();

    Ui_quickSlice* form = quickChooser->globalEntry.ui;
    // The save button now cancels and the slice button now inserts. The load button is left alone,
    // since the user has to load a profile with it before inserting.
    makeInsertButtons(form->SaveProfile, form->pushButtonSlice);
    connect(form->SaveProfile, &QPushButton::released, this, &ProjectProfilesDialog::insertQuickSliceProfile_reject);
    connect(form->pushButtonSlice, &QPushButton::released, this,
            &ProjectProfilesDialog::insertQuickSliceProfile_accept);
    showRaiseActivate(quickChooser->window);
}

// Links the profile loaded in the chooser to the project. Without a loaded profile it reports that
// and returns, so the user can load one and try again. The chooser window is not closed here, so
// further profiles can be linked one after another.
void ProjectProfilesDialog::insertQuickSliceProfile_accept()
{
    if (quickChooser == nullptr)
        return;
    if (!quickChooser->profileLoaded) {
        QMessageBox::critical(quickChooser->window, tr("Quick Slicer - insert mode"),
                              tr("No profile loaded, please click on the Load button"));
        return;
    }
    qulonglong linkKey = 0;
    if (DAOProject::saveProjectQuickSlice_map(db, projectPK, quickChooser->loadedProfilePk, &linkKey) != 0)
        QMessageBox::critical(this, tr("insertQuickSliceProfile"), tr("DB issue dao.saveProjectQuickSlice_map"));
    // The reload happens after a failed save too, so the table shows what is really stored. It may
    // switch tabs, hence the explicit choice that follows.
    load(projectPK);
    ui->tabWidget->setCurrentWidget(ui->tab);
}

// Hides the window without destroying it; the next insert replaces it, and the destructor deals
// with the chooser itself.
void ProjectProfilesDialog::insertQuickSliceProfile_reject()
{
    if (quickChooser != nullptr && quickChooser->window != nullptr)
        quickChooser->window->hide();
}

void ProjectProfilesDialog::insertSliceProfile()
{
    if (sliceChooser == nullptr)
        sliceChooser = new SliceDialog(this);
    sliceChooser->viewer = nullptr;
    sliceChooser->database = db;
    // Remembered before createWindow replaces the pointer in form. On the first use there may be
    // no window yet, which the null check further down allows for.
    QPointer<QDialog> earlier = sliceChooser->form.window;
    sliceChooser->createWindow(this);
    sliceChooser->createDialogs();
    sliceChooser->setCore(true);
    if (earlier != nullptr && earlier != sliceChooser->form.window)
        delete earlier.data();
    sliceChooser->form.window->setWindowTitle(tr("Detailed Slicer - insert mode"));

    Ui_slice& form = sliceChooser->form.ui;
    // Must run before the two connects below, because it removes every connection of both buttons.
    makeInsertButtons(form.SaveProfile, form.pushButtonSlice);
    connect(form.SaveProfile, &QPushButton::released, this, &ProjectProfilesDialog::insertSliceProfile_reject);
    connect(form.pushButtonSlice, &QPushButton::released, this, &ProjectProfilesDialog::insertSliceProfile_accept);
    sliceChooser->showSliceDialog();
}

void ProjectProfilesDialog::insertSliceProfile_accept()
{
    if (sliceChooser == nullptr)
        return;
    // currentPk only has a meaning while currentPkValid is set, so this test keeps a leftover key
    // from being linked to the project.
    if (!sliceChooser->currentPkValid) {
        QMessageBox::critical(sliceChooser->form.window, tr("Detailed Slicer - insert mode"),
                              tr("No profile loaded, please click on the Load button"));
        return;
    }
    qulonglong linkKey = 0;
    if (DAOProject::saveProjectDetailedSlice_map(db, projectPK, sliceChooser->currentPk, &linkKey) != 0)
        QMessageBox::critical(this, tr("insertSliceProfile"), tr("DB issue dao.saveProjectDetailedSlice_map"));
    load(projectPK);
    ui->tabWidget->setCurrentWidget(ui->tab_2);
}

void ProjectProfilesDialog::insertSliceProfile_reject()
{
    if (sliceChooser != nullptr && sliceChooser->form.window != nullptr)
        sliceChooser->form.window->hide();
}

// ---- link removal ------------------------------------------------------------------------

void ProjectProfilesDialog::deleteQuickSliceProfile()
{
    if (QMessageBox::question(this, tr("Delete Profile"), tr("Do you want to delete this mapped profile ?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The current cell is read after the question, so the row deleted is the one that is current
    // once the user has answered.
    QTableWidgetItem* current = ui->tableQuickSlicer->currentItem();
    if (current == nullptr)
        return;
    QTableWidgetItem* key = ui->tableQuickSlicer->item(current->row(), kProfileKeyColumn);
    // A row without a key cell cannot be tied to a link, so it is logged and left alone instead of
    // sending a made-up key to the database.
    if (key == nullptr) {
        SLOG_ERROR(Window) << "deleteQuickSliceProfile"
                           << " Error broken invariant ";
        return;
    }
    // The project key and the profile key together name the link to remove; the profile key alone
    // would not say which project it is taken from.
    if (DAOProject::delete_mapslicerproject2quickslicer(db, projectPK, key->text().toLongLong(nullptr, 10)) != 0)
        QMessageBox::critical(this, tr("deleteQuickSliceProfile"),
                              tr("DB issue dao.delete_mapslicerproject2quickslicer"));
    // Rebuilding the table deletes its cells, so current and key must not be used after this line.
    load(projectPK);
    ui->tabWidget->setCurrentWidget(ui->tab);
}

void ProjectProfilesDialog::deleteSliceProfile()
{
    QTableWidgetItem* current = ui->tableSlicer->currentItem();
    if (current == nullptr)
        return;
    QTableWidgetItem* key = ui->tableSlicer->item(current->row(), kProfileKeyColumn);
    if (key == nullptr) {
        SLOG_ERROR(Window) << "deleteSliceProfile"
                           << " Error broken invariant ";
        return;
    }
    // The key comes from the same hidden column as in the quick table, but here it is a detailed
    // profile key, so it has to go to the detailed link call.
    if (DAOProject::delete_mapslicerproject2detailedslicer(db, projectPK, key->text().toLongLong(nullptr, 10)) != 0)
        QMessageBox::critical(this, tr("deleteSliceProfile"),
                              tr("DB issue dao.delete_mapslicerproject2detailedslicer"));
    load(projectPK);
    ui->tabWidget->setCurrentWidget(ui->tab_2);
}

// ---- read-only views ---------------------------------------------------------------------

void ProjectProfilesDialog::openQuickSliceProfile()
{
    if (ui->tableQuickSlicer->currentItem() == nullptr)
        return;
    qlonglong printerKey = 0, printerConfKey = 0, profileKey = 0;
    if (!currentRowKeys(ui->tableQuickSlicer, printerKey, printerConfKey, profileKey))
        return;
    // The view is a local object: it lives as long as the modal exec() at the end blocks, and
    // every early return destroys it without having shown it.
    QuickSliceDialog view(this);
    view.viewer = nullptr;
    view.db = db;
    view.createWindow(this);
    view.createDialogs();
    view.SetCore(true);
    view.readOnly = true;
    Ui_quickSlice* form = view.globalEntry.ui;
    makeReadOnlyButtons(this, {form->LoadProfile, form->SaveProfile, form->pushButtonSlice});
    view.window->setWindowTitle(tr("Quick Slicer - read only mode"));
    delete view.infillFactory;
    view.infillFactory = new InfillFactory;
    // Only sets the three tables so that they show where the profile belongs; the profile's values
    // come from the Profile_Load call below, which gets the key directly.
    selectProfile(view.printerTable, view.printerConfTable, view.quickProfileTable, printerKey, printerConfKey,
                  profileKey);
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    sha1.reset();
    if (view.Profile_Load(*db, qulonglong(profileKey), sha1, false) != 0) {
        QMessageBox::warning(this, tr("QuickSlice Profile"), tr("Error while loading the profile"));
        return;
    }
    // Runs after the load, so that it works from the loaded values and not from the defaults of a
    // new dialog.
    view.onQuickSliceEditUpdateLayersInMM();
    view.window->exec();
}

void ProjectProfilesDialog::openSliceProfile()
{
    if (ui->tableSlicer->currentItem() == nullptr)
        return;
    qlonglong printerKey = 0, printerConfKey = 0, profileKey = 0;
    if (!currentRowKeys(ui->tableSlicer, printerKey, printerConfKey, profileKey))
        return;
    // Declared outside the inner block so that it outlives the view: the dialog object must be
    // destroyed before its window is deleted. QPointer also covers the case that the window is
    // already gone by then.
    QPointer<QDialog> window;
    {
        SliceDialog view(this);
        view.viewer = nullptr;
        view.database = db;
        view.createWindow(this);
        view.createDialogs();
        view.setCore(true);
        view.readOnly = true;
        window = view.form.window;
        // This reference points into view, so it is only usable inside the block.
        Ui_slice& form = view.form.ui;
        makeReadOnlyButtons(this, {form.LoadProfile, form.SaveProfile, form.pushButtonSlice});
        window->setWindowTitle(tr("Detailed Slicer - read only mode"));
        selectProfile(view.printerTable, view.printerConfTable, view.detailedProfileTable, printerKey, printerConfKey,
                      profileKey);
        // The detailed dialog's own load of a chosen profile: the selection made above.
        view.SliceLoadProfile(true);
        // Set a second time so that the title still says read-only, whatever the load did to it.
        window->setWindowTitle(tr("Detailed Slicer - read only mode"));
        window->exec();
    }
    // the detailed dialog leaves its window to the window's parent, this dialog
    delete window.data();
}

void ProjectProfilesDialog::warningReadOnly()
{
    QMessageBox::warning(this, tr("Read-only data"), tr("Read-only data"));
}

// ---- loading into the viewer -------------------------------------------------------------

void ProjectProfilesDialog::loadQuickSliceProfileInViewer()
{
    // The menu already hides this entry without a viewer; the check also covers a viewer whose
    // quick dialog has not been created.
    if (viewer == nullptr || viewer->quickSliceDialog == nullptr)
        return;
    qlonglong printerKey = 0, printerConfKey = 0, profileKey = 0;
    if (!currentRowKeys(ui->tableQuickSlicer, printerKey, printerConfKey, profileKey))
        return;
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    // The selection has to precede LoadProfile, which works on the profile chosen in the tables
    // and is given no key of its own.
    selectProfile(quick->printerTable, quick->printerConfTable, quick->quickProfileTable, printerKey, printerConfKey,
                  profileKey);
    quick->LoadProfile(true);
    viewer->showQuickSliceDialog2();
    // Steps out of the way of the slicer dialog; the dialog is only hidden, so its tables and
    // current project remain.
    hide();
}

// Same path as for a quick profile, with the viewer's detailed dialog: read the keys, select them
// in its tables, load the selection, show it and hide this dialog. Any missing piece ends it
// before anything has changed.
void ProjectProfilesDialog::loadSliceProfileInViewer()
{
    if (viewer == nullptr || viewer->sliceDialog == nullptr)
        return;
    qlonglong printerKey = 0, printerConfKey = 0, profileKey = 0;
    if (!currentRowKeys(ui->tableSlicer, printerKey, printerConfKey, profileKey))
        return;
    SliceDialog* detailed = viewer->sliceDialog;
    selectProfile(detailed->printerTable, detailed->printerConfTable, detailed->detailedProfileTable, printerKey,
                  printerConfKey, profileKey);
    detailed->SliceLoadProfile(true);
    viewer->showSliceDialog();
    hide();
}

// ---- per-mesh configuration sets ---------------------------------------------------------

void ProjectProfilesDialog::clearMeshConfigurations()
{
    // The four are emptied together because they depend on each other: both maps are keyed by tree
    // items, which clear() deletes, and confIndexByItem holds positions in meshConfigurations.
    ui->treeMesh->clear();
    confPKByItem.clear();
    confIndexByItem.clear();
    meshConfigurations.clear();
}

// Reads all sets of the project and builds one top-level item per set, with one child per mesh and
// profile. A failed read empties everything, so the menu handlers find no set to act on.
void ProjectProfilesDialog::loadMeshConfigurations(qulonglong projectKey)
{
    meshConfigurations.clear();
    if (DAOProject::LoadProject_ConfigurationsForMeshes(db, projectKey, &meshConfigurations) != 0) {
        // nothing shown may name a set the list no longer holds
        clearMeshConfigurations();
        QMessageBox::critical(this, tr("Load"), tr("Cannot load mesh configurations"));
        return;
    }
    // The tree and both maps go together: a new item could be allocated at the address of a
    // deleted one and would then inherit its old key or index.
    ui->treeMesh->clear();
    confPKByItem.clear();
    confIndexByItem.clear();
    for (int i = 0; i < meshConfigurations.size(); ++i) {
        auto* setItem = new QTreeWidgetItem(ui->treeMesh);
        setItem->setText(0, QString::number(i, 10));
        setItem->setExpanded(true);
        // The item is registered before its children are added, so a set whose children could not
        // all be built can still be found for deleting or loading.
        confPKByItem[setItem] = qulonglong(meshConfigurations[i].key);
        // The index shown in column 0 and stored here is the position in the list, starting at 0,
        // not the database key. After a set is deleted, the reload renumbers the ones behind it.
        confIndexByItem[setItem] = i;
        if (!addMeshConfigurationItems(setItem, meshConfigurations[i]))
            return;  // the tree stays as far as it was built
    }
    resizeTreeColumns(ui->treeMesh, 3);
}

// An entry with both a quick and a detailed profile yields two children with the same mesh label.
// False means that a mesh or printer lookup failed, and the caller then stops building the tree; a
// profile that cannot be loaded is only logged and does not stop it.
bool ProjectProfilesDialog::addMeshConfigurationItems(QTreeWidgetItem* setItem,
                                                      const DAOProject::MeshConfiguration& set)
{
    for (const DAOProject::MeshConfigurationEntry& entry : set.entries) {
        qlonglong meshConfKey = 0;
        MeshConfRecord mesh;
        if (DAOMeshInstance::LoadMeshConfKey(db, entry.meshInstanceKey, meshConfKey) != 0
            || DAOMeshConf::Load(db, meshConfKey, mesh) != 0)
            return false;
        // For instance key 42 and file "cube.stl" the label is "42:cube.stl"; the key keeps two
        // instances of the same file apart.
        const QString meshLabel = QString::number(entry.meshInstanceKey, 10) + ":" + mesh.filename;
        // the quick child first; a missing detailed profile leaves it shown
        if (entry.hasQuick) {
            DAOQuickProfileData profile;
            bool found = false;
            if (DAOQuickSlicer::LoadProfile_QuickSlice(*db, entry.quickProfileKey, profile, found) != 0) {
                SLOG_WARNING(Window) << "loadMeshConfigurations"
                                     << " quickslice profile not found : pk = " << entry.quickProfileKey;
                continue;  // no child for this row, not even its detailed one
            }
            qlonglong printerConfKey = 0;
            QString label;
            if (DAOQuickSlicer::LoadParentPrinterConf(*db, entry.quickProfileKey, printerConfKey) != 0
                || !profileLabel(db, QStringLiteral("Q:"), printerConfKey, profile.name, profile.description,
                                 label))
                return false;
            addChild(setItem, meshLabel, label);
        }
        // Reached for entries without a quick profile too, so a set may mix meshes that have one
        // kind of profile, the other, or both.
        if (entry.hasDetailed) {
            DAODetailedProfileData profile;
            if (DAODetailedSlicer::LoadProfile_DetailedSlice(db, entry.detailedProfileKey, profile) != 0) {
                SLOG_WARNING(Window) << "loadMeshConfigurations"
                                     << " detailedslice profile not found : pk = " << entry.detailedProfileKey;
                continue;  // the next row
            }
            qlonglong printerConfKey = 0;
            QString label;
            if (DAODetailedSlicer::LoadParentPrinterConf(db, entry.detailedProfileKey, printerConfKey) != 0
                || !profileLabel(db, QStringLiteral("D:"), printerConfKey, profile.Name, profile.Description,
                                 label))
                return false;
            addChild(setItem, meshLabel, label);
        }
    }
    return true;
}

// Saves the viewer's per-mesh choices as a set of the current project. On failure nothing is
// reloaded and the tree stays as it was. The maps and the keys they point to remain the caller's
// to free.
bool ProjectProfilesDialog::storeMeshConfiguration(const MeshItemToInstanceKey& instanceMap,
                                                   std::map<QTreeWidgetItem*, qulonglong*>& quickMap,
                                                   std::map<QTreeWidgetItem*, qulonglong*>& detailedMap)
{
    if (DAOProject::SaveProject_ConfigurationsForMeshes(db, instanceMap, quickMap, detailedMap, projectPK) != 0) {
        QMessageBox::critical(this, tr("Insert Mesh Configuration"), tr("Failure SaveProject_ConfigurationsForMeshes"));
        return false;
    }
    load(projectPK);
    ui->tabWidget->setCurrentWidget(ui->tab_3);
    return true;
}

void ProjectProfilesDialog::insertMeshConfiguration()
{
    const QString title = tr("Insert Mesh Configuration");
    if (viewer == nullptr || viewer->quickSliceDialog == nullptr || viewer->sliceDialog == nullptr) {
        QMessageBox::critical(this, title,
                              tr("In order to insert a new configuration, you must first open the project and set "
                                 "the configuration for each mesh."));
        return;
    }
    // the keys the two dialogs allocate are freed on every way out
    std::map<QTreeWidgetItem*, qulonglong*> quickMap, detailedMap;
    // Holds references to the maps and is declared after them, so its destructor runs while they
    // still exist. It frees the keys on success, on each early return and when a build call fails
    // with its map half filled; entries without a key are null, and deleting null does nothing.
    struct FreeKeys {
        std::map<QTreeWidgetItem*, qulonglong*>& a;
        std::map<QTreeWidgetItem*, qulonglong*>& b;
        ~FreeKeys()
        {
            for (auto* map : {&a, &b})
                for (auto& entry : *map)
                    delete entry.second;
        }
    } freeKeys{quickMap, detailedMap};

    // Both maps are built before the user is asked anything, so a dialog that cannot deliver its
    // configuration ends the insert early.
    if (!viewer->quickSliceDialog->buildMapTreeWidgetItemToQuickSliceConfiguration(quickMap)) {
        QMessageBox::critical(this, title, tr("Cannot create buildMapTreeWidgetItemToQuickSliceConfiguration"));
        return;
    }
    if (!viewer->sliceDialog->buildMapTreeWidgetItemToDetailedSliceConfiguration(detailedMap)) {
        QMessageBox::critical(this, title, tr("Cannot create buildMapTreeWidgetItemToDetailedSliceConfiguration"));
        return;
    }
    // The question only comes up when the viewer has changes; answering No leaves the database
    // untouched.
    if (viewer->modified
        && QMessageBox::question(this, title,
                                 tr("The current viewer is modified, are you sure you want to insert "
                                    "the configuration ?"),
                                 QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::No)
        return;
    // A local copy of the viewer's links from mesh items to stored instance keys, so that the save
    // does not depend on the viewer's own map staying unchanged.
    const MeshItemToInstanceKey instanceMap = viewer->savedInstancePKs;
    // A ticked box means one configuration for all meshes. Only when both dialogs say so is there
    // nothing per mesh to store; one unticked box is enough to go on.
    if (viewer->quickSliceDialog->globalEntry.ui->applyCfgAllMeshes->isChecked()
        && viewer->sliceDialog->form.ui.applyCfgAllMeshes->isChecked()) {
        QMessageBox::critical(this, title,
                              tr("There is not any multimesh configuration set in the Quick Slicer or the Detailed "
                                 "Slicer."));
        return;
    }
    storeMeshConfiguration(instanceMap, quickMap, detailedMap);
}

void ProjectProfilesDialog::deleteMeshConfiguration()
{
    QTreeWidgetItem* current = ui->treeMesh->currentItem();
    if (current == nullptr)
        return;
    // Choosing a child row acts on the whole set it belongs to, since the database call removes a
    // set by its key and not a single row.
    QTreeWidgetItem* setItem = setItemOf(current);
    if (QMessageBox::question(this, tr("Delete Profile"), tr("Do you want to delete this mapped configuration ?"),
                              QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes) {
        // find() leaves an item without a known key alone, where operator[] would have created an
        // entry with key 0 and sent that to the database.
        const auto key = confPKByItem.find(setItem);
        if (key != confPKByItem.end() && DAOProject::DeleteProject_ConfigurationForMeshes(db, key->second) != 0)
            SLOG_ERROR(Window) << "deleteMeshConfiguration"
                               << "Error during DeleteProject_ConfigurationForMeshes";
    }
    // The reload runs after a No or a failed delete as well. It deletes the tree items, so current
    // and setItem are invalid from here on.
    load(projectPK);
    ui->tabWidget->setCurrentWidget(ui->tab_3);
}

void ProjectProfilesDialog::loadMeshConfiguration()
{
    const QString title = tr("Load Mesh Configuration");
    if (viewer == nullptr) {
        QMessageBox::critical(this, title,
                              tr("In order to insert a new configuration, you must first open the project and set "
                                 "the configuration for each mesh."));
        return;
    }
    if (viewer->modified)
        QMessageBox::critical(this, title, tr("The current viewer is modified, please reload the project"));
    QTreeWidgetItem* current = ui->treeMesh->currentItem();
    if (current == nullptr)
        return;
    // A child row stands for its whole set here as well. The range check keeps an index that no
    // longer fits the list from being used.
    const auto index = confIndexByItem.find(setItemOf(current));
    if (index == confIndexByItem.end() || index->second < 0 || index->second >= meshConfigurations.size())
        return;
    const DAOProject::MeshConfiguration& set = meshConfigurations[index->second];
    // Each distinct profile is loaded into the slicer dialog once, however many meshes use it:
    // entries with quick profiles 5, 9 and 5 give the keys 5 and 9, so two loads and not three.
    std::set<qlonglong> quickKeys, detailedKeys;  // ascending
    for (const DAOProject::MeshConfigurationEntry& entry : set.entries) {
        if (entry.hasQuick)
            quickKeys.insert(entry.quickProfileKey);
        if (entry.hasDetailed)
            detailedKeys.insert(entry.detailedProfileKey);
    }
    // Being a set, it counts a mesh once even if both its quick and its detailed profile could not
    // be placed: instance 7 missing for both still adds one to the number in the message.
    std::set<qlonglong> skipped;  // instance keys
    bool applied = true;
    // The first call that returns false stops the remaining quick profiles and all detailed ones;
    // what was applied before it stays in the viewer's dialogs.
    for (qlonglong key : quickKeys)
        if (applied)
            applied = applyQuickProfile(set, key, skipped);
    for (qlonglong key : detailedKeys)
        if (applied)
            applied = applySliceProfile(set, key, skipped);
    // a configuration that reaches no mesh is not applied: the user must know
    if (!skipped.empty())
        QMessageBox::warning(this, title,
                             tr("%n mesh(es) of the set are not on the plate: their configurations were not "
                                "applied, please reload the project.",
                                nullptr, int(skipped.size())));
}

// Loads one profile into the viewer's quick dialog and copies the resulting global settings to
// each mesh of the set that uses it. The copying has to happen in this pass, because the next
// profile's load replaces the global settings. True means the profile was processed, even if all
// its meshes ended up in skipped; false means the dialog or a printer lookup was missing.
bool ProjectProfilesDialog::applyQuickProfile(const DAOProject::MeshConfiguration& set, qlonglong profileKey,
                                              std::set<qlonglong>& skipped)
{
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    qlonglong printerConfKey = 0, printerKey = 0;
    if (quick == nullptr || DAOQuickSlicer::LoadParentPrinterConf(*db, profileKey, printerConfKey) != 0
        || DAOPrinterConf::LoadParentPrinterCore(db, printerConfKey, printerKey) != 0)
        return false;
    selectProfile(quick->printerTable, quick->printerConfTable, quick->quickProfileTable, printerKey, printerConfKey,
                  profileKey);
    quick->LoadProfile(true);
    Ui_quickSlice* form = quick->globalEntry.ui;
    // While this box is ticked, the dialog stands for one configuration for all meshes, the state
    // insertMeshConfiguration treats as having nothing per mesh, so it is unticked before separate
    // entries are filled.
    form->applyCfgAllMeshes->setChecked(false);
    for (const DAOProject::MeshConfigurationEntry& entry : set.entries) {
        // Rows with another profile wait for their own call. For a set using profiles 5, 9 and 5,
        // the call for 5 handles the first and third rows and the call for 9 the second.
        if (!entry.hasQuick || entry.quickProfileKey != profileKey)
            continue;
        QTreeWidgetItem* item = configurationItem(viewer, quick->objectItems, entry.meshInstanceKey);
        if (item == nullptr) {
            SLOG_WARNING(Window) << "loadMeshConfiguration"
                                 << " mesh instance not on the plate : pk = " << entry.meshInstanceKey << " skipped";
            skipped.insert(entry.meshInstanceKey);
            continue;
        }
        // The reference points at the map's own slot, so the new entry is stored in the map by the
        // assignment below. operator[] creates a null slot for a mesh configured for the first
        // time; a later load reuses the entry and overwrites its settings.
        QuickSliceMeshEntry*& meshEntry = quick->meshEntries[item];
        if (meshEntry == nullptr)
            meshEntry = new QuickSliceMeshEntry(quick, quick->windowFlags());
        quick->copyMeshEntry(&quick->globalEntry, meshEntry);
        paintConfigured(item, quick->window->windowTitle());
    }
    resizeTreeColumns(form->cfgTreeMeshes, 2);
    return true;
}

// The detailed counterpart of applyQuickProfile, with the same steps and the same meaning of its
// result. It adds to the same skipped set, so meshes missed in either pass end up in one warning.
bool ProjectProfilesDialog::applySliceProfile(const DAOProject::MeshConfiguration& set, qlonglong profileKey,
                                              std::set<qlonglong>& skipped)
{
    SliceDialog* detailed = viewer->sliceDialog;
    qlonglong printerConfKey = 0, printerKey = 0;
    if (detailed == nullptr || DAODetailedSlicer::LoadParentPrinterConf(db, profileKey, printerConfKey) != 0
        || DAOPrinterConf::LoadParentPrinterCore(db, printerConfKey, printerKey) != 0)
        return false;
    selectProfile(detailed->printerTable, detailed->printerConfTable, detailed->detailedProfileTable, printerKey,
                  printerConfKey, profileKey);
    // Fills the dialog's global entry from the selection just made; the copies below take their
    // values from it, so it must come before the loop.
    detailed->SliceLoadProfile(true);
    detailed->form.ui.applyCfgAllMeshes->setChecked(false);
    for (const DAOProject::MeshConfigurationEntry& entry : set.entries) {
        if (!entry.hasDetailed || entry.detailedProfileKey != profileKey)
            continue;
        // The detailed dialog keeps its own map from scene objects to configuration items, so an
        // item found for the quick dialog cannot be used here.
        QTreeWidgetItem* item = configurationItem(viewer, detailed->instanceItems, entry.meshInstanceKey);
        if (item == nullptr) {
            SLOG_WARNING(Window) << "loadMeshConfiguration"
                                 << " mesh instance not on the plate : pk = " << entry.meshInstanceKey << " skipped";
            skipped.insert(entry.meshInstanceKey);
            continue;
        }
        // As in the quick case, this is a reference to the map's slot: a missing entry is created
        // in place, an existing one is kept and overwritten by the copy.
        SliceMeshEntry*& meshEntry = detailed->meshEntries[item];
        if (meshEntry == nullptr)
            meshEntry = new SliceMeshEntry(detailed->form.window, Qt::WindowFlags());
        detailed->copyMeshEntry(&detailed->globalEntry, meshEntry);
        paintConfigured(item, detailed->form.window->windowTitle());
    }
    resizeTreeColumns(detailed->form.ui.cfgTreeMeshes, 2);
    return true;
}
