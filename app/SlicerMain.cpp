#include "app/SlicerMain.h"

#include <Ogre.h>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTextBrowser>

#include "store/DebugLog.h"
#include "app/PreferencesDialog.h"
#include "app/SlicerMainDbDialogs.h"
#include "app/StartupDatabase.h"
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
    : QMainWindow(parent, flags), ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);

    QDir().mkpath(QString::fromStdString(DebugLog::getUserFolder()));

    DebugLog::write("Before Ogre");
    // A failed set-up throws out of here: the members built so far free themselves, while
    // the application still lives.
    createOgreCommon();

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

    tabs = std::make_unique<QTabWidget>(this);
    tabs->setTabPosition(QTabWidget::South);
    tabs->setTabsClosable(true);
    setCentralWidget(tabs.get());
    connect(tabs.get(), &QTabWidget::tabCloseRequested, this, qOverload<int>(&SlicerMain::closeTab_));
    connect(tabs.get(), &QTabWidget::currentChanged, this, &SlicerMain::currentTabIndex_);

    DebugLog::write("Before openDB");
    Refusal refusal = openDatabase();
    setAcceptDrops(true);
    createGCodeSavedDialog();
    setMouseTracking(true);
    tabs->setMouseTracking(true);
    if (refusal.text.isEmpty())
        refusal = checkDatabaseVersion();
    // A refused file leaves no empty window behind: the user chooses another or quits.
    while (!refusal.text.isEmpty()) {
        const QString other = askForAnotherDatabase(refusal);
        if (other.isEmpty()) {
            quitRequested_ = true;
            break;
        }
        // kept as the preference, as the preferences' own button does
        preferencesDialog->ui->startupDatabase->setText(other);
        preferencesDialog->setPreferences();
        database.close();
        refusal = openDatabase();
        if (refusal.text.isEmpty())
            refusal = checkDatabaseVersion();
    }
    updateWindowTitle();
}

void dropQueuedPolishRequests() { QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest); }

SlicerMain::~SlicerMain()
{
    // Our slots follow no tab change from here on.
    disconnect(tabs.get(), nullptr, this, nullptr);
    dropQueuedPolishRequests();
    // The views borrow the members: those still open go first, as closing their tabs
    // would take them; a plate viewer takes its previews with it.
    while (!viewers.isEmpty())
        delete viewers.takeFirst();
    while (!previewViewers.isEmpty())
        delete previewViewers.takeFirst();
}

void SlicerMain::OgreShutdown::operator()(OgreCommon* common) const
{
    // OGRE aborts when the overlay system outlives the root.
    common->destroyOverlaySystem();
    delete common->mRoot;
    common->mRoot = nullptr;
    delete common;
}

void SlicerMain::createOgreCommon()
{
    ogreSetup_.reset(new OgreCommon());
    ogreCommon = ogreSetup_.get();
    ogreCommon->setupResources();
    ogreCommon->selectRenderSystem();
    // Parse the material scripts now: the preferences list and select the stored material
    // names from OGRE's material manager before any view exists.
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    ogreCommon->createOverlaySystem();
}

void SlicerMain::deleteOgreCommon()
{
    ogreCommon = nullptr;
    ogreSetup_.reset();
}

SlicerMain::Refusal SlicerMain::openDatabase()
{
    if (!database.isValid())
        database = QSqlDatabase::addDatabase("QSQLITE");
    const QString configured = preferencesDialog->ui->startupDatabase->text();
#ifdef Q_OS_WIN
    ++qt_ntfs_permission_lookup;
#endif
    // Never a silent switch: a file other than the configured one is named, with the reason.
    const StartupDatabase::Choice choice = StartupDatabase::choose(configured);
    for (const QString& line : choice.milestones)
        DebugLog::write(line.toStdString());
    if (!choice.refusal.isEmpty()) {
        DebugLog::write(choice.refusal.toStdString());
        return {tr("Startup Database"), choice.refusal};
    }
    database.setDatabaseName(choice.file);
    if (!database.open()) {
        DebugLog::write("DB File: startupDatabase not found cannot start ...");
        DebugLog::write(configured.toStdString());
        return {tr("Startup Database"), tr("Problem loading the startup database, please set the startup database "
                                           "in Settings/Preferences")};
    }
    if (!choice.notice.isEmpty())
        QMessageBox::warning(this, tr("Startup Database"), choice.notice, QMessageBox::Ok);
    return {};
}

SlicerMain::Refusal SlicerMain::checkDatabaseVersion()
{
    // The check backs up and upgrades the file the connection is open on; a file it
    // refuses is handed back for the user to choose another.
    SlicerMainDbDialogs dialogs(this, &database);
    DbVersionCheck::checkWorkingDatabase(&database, &dialogs);
    if (!dialogs.refusal().isEmpty())
        return {dialogs.refusalTitle(), dialogs.refusal()};
    dialogs.warnIfNotWritable();
    return {};
}

QString SlicerMain::askForAnotherDatabase(const Refusal& refusal)
{
    const QString file = QFileInfo(database.databaseName()).absoluteFilePath();
    for (;;) {
        QMessageBox box(QMessageBox::Critical, refusal.title, refusal.text, QMessageBox::Open | QMessageBox::Close,
                        this);
        QString details = tr("Choose another database file, or quit.");
        if (!database.databaseName().isEmpty())
            details = tr("Startup database: %1").arg(QDir::toNativeSeparators(file)) + "\n" + details;
        box.setInformativeText(details);
        box.button(QMessageBox::Open)->setText(tr("Choose Another File..."));
        box.button(QMessageBox::Close)->setText(tr("Quit"));
        box.setDefaultButton(QMessageBox::Open);
        box.setEscapeButton(QMessageBox::Close);
        box.exec();
        if (box.clickedButton() != box.button(QMessageBox::Open))
            return QString();
        const QString chosen = QFileDialog::getOpenFileName(this, tr("Open startup database"),
                                                            QFileInfo(file).absolutePath(), tr("Database (*.db)"));
        if (!chosen.isEmpty())
            return chosen;
    }
}

namespace {
const char* const kGeometryKey = "mainWindowGeometry";
const char* const kStateKey = "mainWindowState";
const char* const kPlateStateKey = "plateViewerState";
const char* const kPreviewStateKey = "toolpathViewerState";
const char* const kLayoutApplied = "quintrel3dLayoutApplied";

// Keeps the layout when the window is asked to close, before its tabs go.
class LayoutKeeper : public QObject {
public:
    explicit LayoutKeeper(SlicerMain* window) : QObject(window), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Close)
            window_->saveWindowLayout();
        return false;
    }

private:
    SlicerMain* window_;
};

// Applies a stored dock layout to a tab's window once, when it first becomes current.
void applyTabLayout(QMainWindow* tab, const char* key)
{
    if (tab == nullptr || tab->property(kLayoutApplied).toBool())
        return;
    tab->setProperty(kLayoutApplied, true);
    const QByteArray state = QSettings().value(key).toByteArray();
    if (!state.isEmpty())
        tab->restoreState(state);
}
}  // namespace

void SlicerMain::restoreWindowLayout()
{
    QSettings settings;
    if (!restoreGeometry(settings.value(kGeometryKey).toByteArray())) {
        // most of the screen, centred, never larger than it
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect free = screen->availableGeometry();
            resize(free.width() * 4 / 5, free.height() * 4 / 5);
            move(free.center() - rect().center());
        }
    }
    restoreState(settings.value(kStateKey).toByteArray());
    // the tool bar belongs to a current plate viewer, not to the stored layout
    ui->toolBar->setVisible(currentViewer() != nullptr);
    installEventFilter(new LayoutKeeper(this));
    // the plate and toolpath tabs take the docks' layout of the last session
    connect(tabs.get(), &QTabWidget::currentChanged, this, [this](int index) {
        QWidget* page = tabs->widget(index);
        if (auto* plate = qobject_cast<OgreViewer*>(page))
            applyTabLayout(plate, kPlateStateKey);
        else if (auto* preview = qobject_cast<OgrePathViewer*>(page))
            applyTabLayout(preview, kPreviewStateKey);
    });
}

void SlicerMain::saveWindowLayout() const
{
    QSettings settings;
    settings.setValue(kGeometryKey, saveGeometry());
    settings.setValue(kStateKey, saveState());
    if (!viewers.isEmpty())
        settings.setValue(kPlateStateKey, viewers.last()->saveState());
    if (!previewViewers.isEmpty())
        settings.setValue(kPreviewStateKey, previewViewers.last()->saveState());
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
