#pragma once

#include <memory>

#include <QList>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QString>

class CheckForUpdate;
class OgreCommon;
class OgrePathViewer;
class OgreViewer;
class PreferencesDialog;
class ProjectDialog;
class QAction;
class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QLockFile;
class QTabWidget;
class QTextBrowser;

namespace Ui {
class MainWindow;
}

// The one main window: owns the database connection, the OGRE set-up, the preferences
// and project dialogs and the tab widget of plate and toolpath viewers. The constructor
// runs the whole start-up (debug-log milestones, OGRE, preferences, database and its version
// check, and for a refused database the choice of another or quitting); it throws only when
// the OGRE set-up fails, after freeing what it built.
class SlicerMain : public QMainWindow {
    Q_OBJECT
public:
    explicit SlicerMain(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SlicerMain() override;

    // The user chose to quit when the start-up database was refused: the window is not
    // to be shown.
    bool quitRequested() const { return quitRequested_; }

    // The window's size and place and the tool bars' and docks' layout, kept in the
    // settings between starts; without a stored one the window takes most of the screen.
    void restoreWindowLayout();
    void saveWindowLayout() const;

    // The plate viewer of the current tab (also behind a toolpath tab), else null.
    OgreViewer* currentViewer();
    void updateActionsEnabled();
    void updateWindowTitle();
    void createStatusBar();
    void checkToolActions(OgreViewer* viewer);
    void setCurrentFile(const QString& fileName);
    void updateRecentFileActions();
    void createRecentFileMenu();
    void createActions();
    void createGCodeSavedDialog();

public slots:
    void FileExit();
    void FileImport();
    void FileImportKeepOrigin();
    void FileImportRecent();
    void SlicerImportModel();

    void ProjectNew();
    void closeTab_(int index, bool force);
    void closeTab_(int index);
    void currentTabIndex_(int index);
    void restoreToolbarState(OgreViewer* viewer);

    void ProjectLoad();
    void ProjectSave();
    void SlicerExportBed();
    void SlicerExportSelection();
    void SlicerClearPlater();
    void EditUndo();
    void EditRedo();
    void EditDuplicate();
    void EditDuplicateMany();
    void EditDelete();
    void EditGroup();
    void EditUnGroup();
    void EditRenameGroup();
    void EditDeselectAll();
    void EditAlignMeshesOrigins();
    void EditResetMeshesOrigins();
    void AlignXMin();
    void AlignYMin();
    void AlignZMin();
    void AlignXMax();
    void AlignYMax();
    void AlignZMax();
    void AlignXCenter();
    void AlignYCenter();
    void AlignZCenter();
    void AlignZZero();
    void SlicerQuintrel();
    void SlicerSlice();
    void SlicerAdaptativeSlice();
    void SlicerQuickSliceStatusReports();
    void SlicerSliceStatusReports();
    void SlicerQuickSliceStatistics();
    void SlicerSliceStatistics();
    void SlicerQuickSlicePrintPreview();
    void SlicerSlicePrintPreview();
    void SlicerQuickSliceGPX();
    void SlicerQuickSliceGCodePPR();
    void SettingsCamera();
    void SettingsPresets();
    void SettingsBedParameters();

    void SlicerQuickSliceSaveGCode();
    void SlicerSliceSaveGCode();
    void openTargetFolder();

    void SettingsPrinters();
    void SettingsSlicing();
    void SettingsFilaments();
    void SettingsMisc();
    void SettingsPreferences();

    void HelpAbout();
    void HelpCredits();
    void HelpTutorial();
    void HelpWebSite();
    void HelpForum();
    void HelpCheckForUpdate();
    void HelpSupport();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The plate viewer an import goes to: the current one, else a new project's; null when
    // none could be made.
    OgreViewer* importTargetViewer();
    // Builds the OGRE set-up in its fixed order and parses the material scripts; OGRE's
    // exceptions pass through (the set-up is then left for deleteOgreCommon). Only while
    // there is none.
    void createOgreCommon();
    // Shuts the OGRE set-up down; ogreCommon ends up null.
    void deleteOgreCommon();
    // A start-up database that cannot be worked on: the window's title and text.
    struct Refusal {
        QString title;
        QString text;              // empty: the file is accepted
        bool replaceable = false;  // holds nothing of this product: a fresh seed may replace it
    };
    // Opens the start-up database the preference names (StartupDatabase::choose); a file
    // other than the configured one is named in a box with the reason.
    Refusal openDatabase();
    Refusal checkDatabaseVersion();
    // Takes the lock beside `file`; a lock another program holds is named in a box that
    // offers opening the file read-only (true, the connection set so) or quitting (false,
    // quitRequested() then). A lock that cannot be made is logged and the file opened.
    bool lockDatabase(const QString& file);
    // The window of a refused start-up database: the reason, the file, and the choice of
    // another file (returned) or quitting (empty); for a replaceable per-user file also a
    // fresh copy of the seed in its place (returned, with `fresh` set; the connection is
    // closed and the refused file kept beside it).
    QString askForAnotherDatabase(const Refusal& refusal, bool& fresh);

    bool quitRequested_ = false;
    bool readOnlyDatabase_ = false;  // a second program's file, opened read-only

    // Shuts the OGRE set-up down: the overlay system, then the root, then the set-up.
    struct OgreShutdown {
        void operator()(OgreCommon* common) const;
    };
    // Closes the connection when it goes.
    struct DatabaseCloser {
        QSqlDatabase& database;
        ~DatabaseCloser() { database.close(); }
    };

    // The members go in the reverse order of their declaration: each outlives everything
    // declared after it. The database and the OGRE set-up outlive every view and page that
    // borrows them; the tabs go first. The dialogs and the form's widgets are Qt children
    // of the window and go after every member.
    // The lock beside the start-up database ("<file>.lock"), held while the window works on
    // it, so a second program on the same file is told; null when it is opened read-only.
    std::unique_ptr<QLockFile> databaseLock_;
public:
    QSqlDatabase database;  // closed when the window goes, after every member below
private:
    DatabaseCloser databaseCloser_{database};
    std::unique_ptr<OgreCommon, OgreShutdown> ogreSetup_;  // null after a failed set-up
public:
    OgreCommon* ogreCommon = nullptr;  // ogreSetup_'s, borrowed by the views
    std::unique_ptr<Ui::MainWindow> ui;
    PreferencesDialog* preferencesDialog = nullptr;  // child
    ProjectDialog* projectDialog = nullptr;          // child
    QDialog* gcodeSavedDialog = nullptr;             // child, with the three widgets below
    QCheckBox* openTargetPath = nullptr;
    QTextBrowser* path = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    CheckForUpdate* checkForUpdateDialog = nullptr;  // child, made when first asked for
    QAction* recentFileActions[10] = {};             // children
    QString currentFile;
    int viewerCount = 0;
    int previewCount = 0;
    // The open plate and toolpath viewers, on the tabs; each takes itself off its list when
    // it goes. The destructor deletes those still listed before any member goes.
    QList<OgreViewer*> viewers;
    QList<OgrePathViewer*> previewViewers;
    // The central widget, with the settings pages; goes before the window's Qt children.
    std::unique_ptr<QTabWidget> tabs;
};

// Every new widget queues a polish request for the next turn of the event loop, and every
// widget deleted searches the whole queue for its own events: a tab of some 17,000 widgets
// built and deleted in one call (or before the loop runs) spent half its time there. The
// requests can go: a widget is polished anyway when it is shown.
void dropQueuedPolishRequests();

// Makes the compiled-in icons (":/icons/...") available; the program entry calls it first.
void registerIconResources();
