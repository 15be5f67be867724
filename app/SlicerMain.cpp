#include "app/SlicerMain.h"

#include <Ogre.h>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTextBrowser>

#include "store/DebugLog.h"
#include "app/PreferencesDialog.h"
#include "app/SlicerMainDbDialogs.h"
#include "projects/ProjectDialog.h"
#include "store/DbVersionCheck.h"
#include "ui_MainWindow.h"
#include "ui_Preferences.h"
#include "toolpath/OgrePathViewer.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"

#ifdef Q_OS_WIN
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;
#endif

void registerIconResources() { Q_INIT_RESOURCE(icons); }

SlicerMain::SlicerMain(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), ui(new Ui::MainWindow)
{
    ui->setupUi(this);

    QDir().mkdir(QString::fromStdString(DebugLog::getUserFolder()));

    DebugLog::write("Before Ogre");
    try {
        createOgreCommon();
    } catch (...) {
        // No destructor runs for a constructor that throws: free the set-up here, while
        // the application still lives.
        deleteOgreCommon();
        delete ui;
        ui = nullptr;
        throw;
    }

    DebugLog::write("Before PreferencesDialog");
    preferencesDialog = new PreferencesDialog(this);
    preferencesDialog->loadPreferences();

    DebugLog::write("Before projectDialog");
    projectDialog = new ProjectDialog(this);
    projectDialog->db = &database;
    projectDialog->mainWindow = this;
    projectDialog->preferences = preferencesDialog;

    createActions();
    createRecentFileMenu();
    ui->toolBar->hide();
    createStatusBar();

    tabs = new QTabWidget(this);
    tabs->setTabPosition(QTabWidget::South);
    tabs->setTabsClosable(true);
    setCentralWidget(tabs);
    connect(tabs, &QTabWidget::tabCloseRequested, this, qOverload<int>(&SlicerMain::closeTab_));
    connect(tabs, &QTabWidget::currentChanged, this, &SlicerMain::currentTabIndex_);

    DebugLog::write("Before openDB");
    openDatabase();
    setAcceptDrops(true);
    createGCodeSavedDialog();
    setMouseTracking(true);
    tabs->setMouseTracking(true);
    checkDatabaseVersion();
    updateWindowTitle();
}

void dropQueuedPolishRequests() { QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest); }

SlicerMain::~SlicerMain()
{
    database.close();
    delete preferencesDialog;
    preferencesDialog = nullptr;
    delete gcodeSavedDialog;
    gcodeSavedDialog = nullptr;
    // The root frees the scenes but not their queries: those go while the scenes live.
    for (OgreViewer* viewer : viewers) {
        if (viewer->sceneManager != nullptr && viewer->raySceneQuery != nullptr)
            viewer->sceneManager->destroyQuery(viewer->raySceneQuery);
        viewer->raySceneQuery = nullptr;
    }
    deleteOgreCommon();
    // The views still open go with the tab widget; they must not reach the freed root.
    for (OgreViewer* viewer : viewers) {
        viewer->sceneManager = nullptr;
        viewer->ogreCommon = nullptr;
        viewer->slicerMain = nullptr;
    }
    viewers.clear();
    for (OgrePathViewer* preview : previewViewers) {
        preview->sceneManager = nullptr;
        preview->ogreCommon = nullptr;
    }
    previewViewers.clear();
    dropQueuedPolishRequests();
    // Tabs go now, while this window's members still exist (and without tab-change calls).
    if (tabs != nullptr) {
        disconnect(tabs, nullptr, this, nullptr);
        delete tabs;
        tabs = nullptr;
    }
    delete ui;
    ui = nullptr;
}

void SlicerMain::createOgreCommon()
{
    ogreCommon = new OgreCommon();
    ogreCommon->setupResources();
    ogreCommon->selectRenderSystem();
    // Parse the material scripts now: the preferences list and select the stored material
    // names from OGRE's material manager before any view exists.
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    ogreCommon->createOverlaySystem();
}

void SlicerMain::deleteOgreCommon()
{
    if (ogreCommon == nullptr)
        return;
    // OGRE aborts when the overlay system outlives the root.
    ogreCommon->destroyOverlaySystem();
    delete ogreCommon->mRoot;
    ogreCommon->mRoot = nullptr;
    delete ogreCommon;
    ogreCommon = nullptr;
}

void SlicerMain::openDatabase()
{
    database = QSqlDatabase::addDatabase("QSQLITE");
    const QString configured = preferencesDialog->ui->startupDatabase->text();
    database.setDatabaseName(configured);
#ifdef Q_OS_WIN
    ++qt_ntfs_permission_lookup;
#endif
    if (!QFileInfo(configured).isWritable()) {
        DebugLog::write("DB File: startupDatabase cannot be written ...");
        DebugLog::write(configured.toStdString());
        const QString fallback = QString::fromStdString(DebugLog::getUserFolder()) + "Core.db";
        if (!QFileInfo::exists(fallback) && QFileInfo::exists("Core.db")) {
            if (QFile::copy("Core.db", fallback))
                DebugLog::write("Copy with success of Core.db to deploy directory");
            else
                DebugLog::write("Cannot copy Core.db in deploy directory");
        }
        database.setDatabaseName(fallback);
    }
    if (!database.open()) {
        DebugLog::write("DB File: startupDatabase not found cannot start ...");
        DebugLog::write(configured.toStdString());
        QMessageBox::critical(this, tr("Startup Database"),
                              tr("Problem loading the startup database, please set the startup "
                                 "database in Settings/Preferences"),
                              QMessageBox::Ok);
    }
}

void SlicerMain::checkDatabaseVersion()
{
    // The check backs up and upgrades the file the connection is open on, after any
    // fallback above; every outcome lets the start-up go on.
    SlicerMainDbDialogs dialogs(this, &database);
    DbVersionCheck::checkWorkingDatabase(&database, &dialogs);
    dialogs.warnIfNotWritable();
}

void SlicerMain::createGCodeSavedDialog()
{
    gcodeSavedDialog = new QDialog(this);
    gcodeSavedDialog->setObjectName("gcodeSavedDialog");
    gcodeSavedDialog->resize(400, 300);
    auto* layout = new QFormLayout(gcodeSavedDialog);
    auto* label = new QLabel(gcodeSavedDialog);
    label->setObjectName("label");
    openTargetPath = new QCheckBox(gcodeSavedDialog);
    openTargetPath->setObjectName("openTargetPath");
    openTargetPath->setChecked(true);
    path = new QTextBrowser(gcodeSavedDialog);
    path->setObjectName("path");
    buttonBox = new QDialogButtonBox(gcodeSavedDialog);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->setWidget(0, QFormLayout::LabelRole, label);
    layout->setWidget(0, QFormLayout::FieldRole, path);
    layout->setWidget(2, QFormLayout::FieldRole, openTargetPath);
    layout->setWidget(3, QFormLayout::FieldRole, buttonBox);
    gcodeSavedDialog->setWindowTitle(QCoreApplication::translate("gcodeSavedDialog", "GCode Saved Successfully"));
    label->setText(QCoreApplication::translate("gcodeSavedDialog", "Full Path:"));
    openTargetPath->setText(QCoreApplication::translate("gcodeSavedDialog", "Open Target Path"));
    connect(buttonBox, &QDialogButtonBox::accepted, gcodeSavedDialog, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, gcodeSavedDialog, &QDialog::reject);
    QMetaObject::connectSlotsByName(gcodeSavedDialog);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &SlicerMain::openTargetFolder);
}
