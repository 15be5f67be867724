/*
 * Compares the main window built by SlicerMain with tables of what its form should hold: menu
 * entries, tool bar actions, signal connections, icons and style sheet. The fixture writes a
 * database before each test, and each test then builds its own window, so no state passes between
 * them through a window. Menus and tool bar are walked by position, so order counts as much as
 * content. Connections are counted against a second, bare copy of the form, and icons are compared
 * as pixels with the resource they should come from.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMetaMethod>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/SlicerMain.h"
#include "support/GuiTestEnv.h"
#include "ui_MainWindow.h"

namespace {

// One expected menu position. How much of a row is compared depends on its kind: a separator uses
// only objectName, a submenu objectName and text, and an action all six fields.
struct Entry {
    const char* objectName;  // action, "-" for a separator, or a submenu's object name
    const char* text;
    const char* shortcut;
    const char* icon;         // resource path, "" for none
    bool checkable;
    bool enabled;
};

// The menu field is the QMenu's object name, used for the lookup, not the title a user sees.
struct MenuRows {
    const char* menu;
    std::vector<Entry> entries;
};

// Only the "-" is read by the test; the other values just fill the row.
const Entry sep{"-", "", "", "", false, true};

std::vector<MenuRows> menuTable()
{
    // A submenu shows up twice: as an entry of its parent and, with its own contents, as a
    // separate row, as with menuExport_Models. menuImport_Recent_Files_2 has no row of its own
    // because the test checks its actions separately. Adjacent separators each take a position, so
    // the two in a row in menuSlicer both have to be listed.
    return {
        {"menuSlice",
         {{"actionProjectNew", "New", "Ctrl+N", "", false, true},
          {"actionProjectOpen", "Open", "Ctrl+O", "", false, true},
          {"actionProjectSave", "Save", "Ctrl+S", "", false, true},
          sep,
          {"actionSlicerImportModel", "Import Models", "Ctrl+I", ":/icons/import.png", false, true},
          {"actionImport_Models_keep_origin", "Import Models (keep origin)", "", ":/icons/import.png", false, true},
          {"menuImport_Recent_Files_2", "Import Recent Files", "", "", false, true},
          {"menuExport_Models", "Export Models", "", "", false, true},
          sep,
          {"actionSlicerImport", "Import from DB", "", "", false, true},
          {"actionSlicerExport", "Export to DB", "", "", false, true},
          sep,
          {"actionExit", "Exit", "Ctrl+Q", ":/icons/logout.png", false, true}}},
        {"menuExport_Models",
         {{"actionSlicerExportBed", "Export Bed", "", "", false, true},
          {"actionSlicerExportSelection", "Export Selection", "", "", false, true}}},
        {"menuEdit",
         {{"actionUndo", "Undo", "Ctrl+Z", "", false, true},
          {"actionRedo", "Redo", "Ctrl+Y", "", false, true},
          sep,
          {"actionDuplicate", "Duplicate", "", "", false, true},
          {"actionDuplicate_Many", "Duplicate Many", "", "", false, true},
          {"actionDelete", "Delete", "", "", false, true},
          sep,
          {"actionGroup", "Group", "", "", false, true},
          {"actionUnGroup", "UnGroup", "", "", false, true},
          {"actionRename_Group", "Rename Group", "", "", false, true},
          {"actionDeselect_All", "Deselect All", "", "", false, true},
          {"actionAlign_Meshes_Origins", "Align Meshes Origins", "", "", false, true},
          {"actionReset_Meshes_Origins", "Reset Meshes Origins", "", "", false, true},
          sep,
          {"menuAlign", "Align", "", "", false, true}}},
        {"menuAlign",
         {{"actionAlign_X_Min", "Align X Min", "", "", false, true},
          {"actionAlign_Y_Min", "Align Y Min", "", "", false, true},
          {"actionAlign_Z_Min", "Align Z Min", "", "", false, true},
          {"actionAlign_X_Max", "Align X Max", "", "", false, true},
          {"actionAlign_Y_Max", "Align Y Max", "", "", false, true},
          {"actionAlign_Z_Max", "Align Z Max", "", "", false, true},
          {"actionAlign_X_Center", "Align X Center", "", "", false, true},
          {"actionAlign_Y_Center", "Align Y Center", "", "", false, true},
          {"actionAlign_Z_Center", "Align Z Center", "", "", false, true},
          {"actionAlign_Z_Zero", "Align Z Zero", "", "", false, true}}},
        {"menuTools",
         {{"actionSelectMenu", "Select", "", ":/icons/arrow.png", false, true},
          {"actionGizmo", "Gizmo", "", "", false, true},
          {"actionTranslateMenu", "Translate", "", ":/icons/arrows86.png", false, true},
          {"actionScaleMenu", "Scale", "", ":/icons/arrows16.png", false, true},
          {"actionRotateMenu", "Rotate", "", ":/icons/rotating11.png", false, true},
          {"actionArrangeMenu", "Arrange", "", ":/icons/interface-design-structure-outline.png", false, true},
          {"actionSelect_Face_Align_To_BedMenu", "Select Face, Align to Bed", "", ":/icons/triangle4.png", false, true},
          {"actionSlicerClearPlater", "Clear Bed", "", "", false, false},
          sep,
          {"actionSupportsMenu", "Supports", "", ":/icons/house67.png", false, true},
          {"actionWipeTowersMenu", "WipeTowers", "", ":/icons/eraser.png", false, true},
          {"actionMeshProperties", "Mesh Properties", "", ":/icons/model.png", false, true}}},
        {"menuSlicer",
         {{"actionSlicerQuintrel", "Quick Slice", "F5", ":/icons/Meat_cleaver_128.png", false, false},
          {"actionQuickSlicePrintPreview", "Print Preview", "", ":/icons/preview.png", false, true},
          {"actionQuickSliceSaveGCode", "Save GCode", "", "", false, true},
          {"menuDetails", "Dialogs", "", "", false, true},
          sep,
          {"actionSlicerSlice", "Slice", "F6", ":/icons/Crossed_swords_128.png", false, false},
          {"actionSlicePrintPreview", "Print Preview", "", ":/icons/preview.png", false, true},
          {"actionSliceSaveGCode", "Save GCode", "", "", false, true},
          {"menuDialogs", "Dialogs", "", "", false, true},
          sep,
          sep,
          {"actionSlicerAdaptative", "Adaptive Slice", "F7", "", false, true},
          sep}},
        {"menuDetails",
         {{"actionQuickSliceStatusReports", "Status Reports", "", ":/icons/newspaper9.png", false, true},
          {"actionQuickSliceStatistics", "Statistics", "", ":/icons/pie-chart.png", false, true},
          sep,
          {"actionQuickSliceGPX", "GPX", "", "", false, true},
          {"actionQuickSliceGCodePPR", "GCode Post Processing", "", "", false, true}}},
        {"menuDialogs",
         {{"actionSliceStatusReports", "Status Reports", "", ":/icons/newspaper9.png", false, true},
          {"actionSliceStatistics", "Statistics", "", ":/icons/pie-chart.png", false, true}}},
        {"menuSettings",
         {{"actionSettingsPreferences", "Preferences", "", "", false, true},
          {"actionCamera", "Camera", "", ":/icons/video-camera.png", false, true},
          {"actionPresets", "Presets", "", "", false, true},
          {"actionBed_Parameters", "Bed Parameters", "", "", false, true},
          sep,
          // every settings page has its entry
          {"actionSettingsPrinters", "Printers", "", ":/icons/3d32.png", false, true},
          {"actionSettingsSlicing", "Slicing", "", ":/icons/Crossed_swords_128.png", false, true},
          {"actionSettingsFilaments", "Filaments", "", ":/icons/Filaments.jpg", false, true}}},
        {"menuHelp",
         {{"actionAbout", "About", "", "", false, true},
          {"actionCredits", "Credits", "", "", false, true},
          sep,
          {"actionWebSite", "WebSite", "", "", false, true},
          {"actionForum", "Forum", "", ":/icons/forum-message.png", false, true},
          sep,
          {"actionCheckForUpdate", "Check for Update", "", "", false, true}}},
    };
}

// Has a tool tip, which Entry lacks, and no enabled field, since the tool bar test does not
// compare that state.
struct ToolRow {
    const char* objectName;
    const char* text;
    const char* toolTip;
    const char* shortcut;
    const char* icon;
    bool checkable;
};

// Listed in tool bar order. Several tools have a separate action in the Tools menu:
// actionTranslate carries the shortcut T, while actionTranslateMenu in the menu table has none.
// actionSlicerImportModel and actionMeshProperties are the same action in both places, so a change
// to either has to be made in both tables.
const ToolRow toolBarTable[] = {
    {"actionSlicerImportModel", "Import Models", "Import Models", "Ctrl+I", ":/icons/import.png", false},
    {"actionSelect", "Select", "Select a model", "", ":/icons/arrow.png", true},
    {"actionTranslate", "actionTranslate", "Translate", "T", ":/icons/arrows86.png", true},
    {"actionScale", "actionScale", "Scale", "S", ":/icons/arrows16.png", true},
    {"actionRotate", "Rotate", "Rotate", "R", ":/icons/rotating11.png", true},
    {"actionArrange", "Arrange", "Arrange", "A", ":/icons/interface-design-structure-outline.png", false},
    {"actionSelect_Face_Align_To_Bed", "Select Face, Align To Bed", "Select Face, Align To Bed", "",
     ":/icons/triangle4.png", false},
    {"actionSupports", "Supports", "Supports", "U", ":/icons/house67.png", false},
    {"actionWipeTowers", "Wipe Towers", "Wipe Towers", "W", ":/icons/eraser.png", false},
    {"actionMeshProperties", "Mesh Properties", "Mesh Properties", "", ":/icons/model.png", false},
};

// Number of connections to an action's triggered(bool) signal.
struct ReceiverCount : QAction {
    // Counts by signal signature, so connections made with the string syntax and with function
    // pointers are both included.
    static int of(QAction* action)
    {
        // a member pointer reaches the protected count without a cast to this type
        int (QObject::*count)(const char*) const = &ReceiverCount::receivers;
        // The SIGNAL text has to match the declared signature, bool included; receivers() returns
        // 0 for a signal it does not know.
        return (action->*count)(SIGNAL(triggered(bool)));
    }
};

// Icons are compared by the pixels of the resource they were made from.
QImage iconImage(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

class MainWindowFormTest : public testing::Test {
protected:
    // The database has to exist before a SlicerMain is constructed, which is why it is written
    // here and the windows are built inside the tests. This fixture has no ModalAnswerer, so a
    // question at start-up would find nobody to answer it.
    void SetUp() override { writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0"); }
    GuiTestEnv env{"main-window-form"};
};

}  // namespace

TEST_F(MainWindowFormTest, MenusHoldTheirEntriesInOrder)
{
    SlicerMain window;
    const QList<QAction*> bar = window.ui->menubar->actions();
    const std::vector<QString> barTitles = {"Project", "Edit", "Tools", "Slicer", "Settings", "Help"};
    // Stops the test on a wrong count, because the loop below indexes bar by the size of the title
    // list.
    ASSERT_EQ(bar.size(), int(barTitles.size()));
    for (size_t i = 0; i < barTitles.size(); ++i)
        EXPECT_EQ(bar[int(i)]->text(), barTitles[i]);

    for (const MenuRows& rows : menuTable()) {
        SCOPED_TRACE(rows.menu);
        // findChild searches the whole object tree, so nested submenus are found as easily as
        // those on the menu bar.
        QMenu* menu = window.findChild<QMenu*>(rows.menu);
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        // A missing or extra entry ends the test here, before actions[i] could run past the end or
        // every later row be reported as shifted.
        ASSERT_EQ(actions.size(), int(rows.entries.size()));
        for (size_t i = 0; i < rows.entries.size(); ++i) {
            const Entry& e = rows.entries[i];
            QAction* a = actions[int(i)];
            SCOPED_TRACE(e.objectName);
            // Converted to std::string so that the characters are compared and not the two
            // pointers.
            if (std::string(e.objectName) == "-") {
                EXPECT_TRUE(a->isSeparator());
                continue;
            }
            // The action that stands for a submenu belongs to the QMenu, so name and title are
            // read from the menu. The row's shortcut, icon and state columns are not compared for
            // it.
            if (a->menu() != nullptr) {
                EXPECT_EQ(a->menu()->objectName(), QString(e.objectName));
                EXPECT_EQ(a->menu()->title(), QString(e.text));
                continue;
            }
            EXPECT_EQ(a->objectName(), QString(e.objectName));
            EXPECT_EQ(a->text(), QString(e.text));
            // PortableText gives the same spelling on every platform and in every language, so
            // "Ctrl+N" can be written literally in the table. An action without a shortcut yields
            // an empty string.
            EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QString(e.shortcut));
            EXPECT_EQ(a->isCheckable(), e.checkable);
            EXPECT_EQ(a->isEnabled(), e.enabled);
            // True when the path is not the empty string. An entry with "" must have no icon at
            // all, which the else branch checks.
            if (*e.icon) {
                EXPECT_EQ(iconImage(a->icon()), iconImage(QIcon(e.icon)));
            } else {
                EXPECT_TRUE(a->icon().isNull());
            }
        }
    }
    // The recent-file submenu: its separator, then the ten hidden recent-file actions.
    const QList<QAction*> recent = window.ui->menuImport_Recent_Files_2->actions();
    ASSERT_EQ(recent.size(), 11);
    EXPECT_TRUE(recent[0]->isSeparator());
    for (int i = 0; i < 10; ++i) {
        // Compares pointers, not texts: the separator takes position 0, so recent[1] must be
        // recentFileActions[0] and recent[10] must be recentFileActions[9].
        EXPECT_EQ(recent[i + 1], window.recentFileActions[i]);
        EXPECT_FALSE(recent[i + 1]->isVisible());
    }
    EXPECT_TRUE(window.ui->menuHelp->styleSheet().isEmpty());
}

TEST_F(MainWindowFormTest, ToolBarHoldsTheToolActions)
{
    SlicerMain window;
    const QList<QAction*> actions = window.ui->toolBar->actions();
    // Guards the indexing below and also catches a separator or an action added to the tool bar
    // without a table row.
    ASSERT_EQ(actions.size(), int(std::size(toolBarTable)));
    for (size_t i = 0; i < std::size(toolBarTable); ++i) {
        const ToolRow& r = toolBarTable[i];
        SCOPED_TRACE(r.objectName);
        QAction* a = actions[int(i)];
        EXPECT_EQ(a->objectName(), QString(r.objectName));
        EXPECT_EQ(a->text(), QString(r.text));
        EXPECT_EQ(a->toolTip(), QString(r.toolTip));
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QString(r.shortcut));
        EXPECT_EQ(a->isCheckable(), r.checkable);
        // Holds for the checkable tools too: in a window without a project tab no tool starts out
        // selected.
        EXPECT_FALSE(a->isChecked());
        EXPECT_EQ(iconImage(a->icon()), iconImage(QIcon(r.icon)));
    }
    EXPECT_EQ(window.ui->toolBar->windowTitle(), QString("toolBar"));
    EXPECT_EQ(window.ui->toolBar->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(51, 51, 51));
    EXPECT_EQ(window.ui->toolBar->palette().color(QPalette::Active, QPalette::Window), QColor(128, 128, 128));
}

TEST_F(MainWindowFormTest, EveryActionIsConnectedAndUnplacedOnesStandNowhere)
{
    SlicerMain window;
    // Direct children only, which leaves out actions owned by the menus, such as the ones that
    // stand for submenus.
    const QList<QAction*> all = window.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    int formActions = 0;
    for (QAction* a : all)
        if (a->objectName().startsWith("action"))
            ++formActions;
    // An exact count, so an action added to or removed from the form fails here until this number
    // and the tables that concern it are brought up to date.
    EXPECT_EQ(formActions, 79);

    // Actions that exist in the form but sit in no menu or tool bar, so the two position tables
    // cannot cover them.
    const struct {
        const char* name;
        const char* text;
        const char* icon;
        const char* shortcut;
    } unplacedRows[] = {
        {"actionFileImport", "Import", "", ""},
        {"actionTutorials", "Tutorials", ":/icons/classroom.png", "F1"},
        {"actionSupport", "Support", ":/icons/customer-service.png", ""},
        // the settings pages are in the Settings menu; Misc opens none
        {"actionSettingsMisc", "Misc", ":/icons/cogwheel9.png", ""},
    };
    for (const auto& r : unplacedRows) {
        SCOPED_TRACE(r.name);
        QAction* a = window.findChild<QAction*>(r.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString(r.text));
        EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QString(r.shortcut));
        // Unlike in the menu test, an empty path here means the icon is not looked at.
        if (*r.icon) {
            EXPECT_EQ(iconImage(a->icon()), iconImage(QIcon(r.icon)));
        }
        // associatedWidgets() lists the widgets an action was added to; empty means that no menu,
        // tool bar or other widget offers it.
        EXPECT_TRUE(a->associatedWidgets().isEmpty());
    }

    // Tool actions are attached to a plate viewer by the tab change, not here.
    const QStringList toolActions = {"actionSelect", "actionTranslate", "actionScale", "actionRotate",
                                     "actionArrange", "actionSupports", "actionWipeTowers", "actionSelectMenu",
                                     "actionGizmo", "actionTranslateMenu", "actionScaleMenu",
                                     "actionRotateMenu", "actionArrangeMenu", "actionSelect_Face_Align_To_Bed",
                                     "actionSelect_Face_Align_To_BedMenu", "actionSupportsMenu",
                                     "actionWipeTowersMenu", "actionMeshProperties"};
    // Menus and tool buttons listen to their actions too: compare with the bare form.
    QMainWindow bare;
    // The same form set up on a plain QMainWindow. Its actions carry just the connections that the
    // form's own widgets make, and that is the baseline to subtract.
    Ui::MainWindow bareForm;
    bareForm.setupUi(&bare);
    for (QAction* a : all) {
        if (!a->objectName().startsWith("action"))
            continue;
        SCOPED_TRACE(a->objectName().toStdString());
        QAction* twin = bare.findChild<QAction*>(a->objectName());
        ASSERT_NE(twin, nullptr);
        // What is left is what SlicerMain added itself. If the bare action had 2 receivers and the
        // window's had 3, extra would be 1.
        const int extra = ReceiverCount::of(a) - ReceiverCount::of(twin);
        // Exact in both directions: a forgotten connection gives 0 where 1 is expected, and one
        // made twice gives 2, which would run the command twice per click. A tool action must have
        // none as long as no viewer is attached.
        EXPECT_EQ(extra, toolActions.contains(a->objectName()) ? 0 : 1);
    }
    QMenu menu;
    // The baseline for the recent-file actions, which are not compared with the bare form: a plain
    // action placed in one menu, just as they are, has only the menu's own receivers.
    QAction* probe = menu.addAction("probe");
    for (QAction* a : window.recentFileActions)
        EXPECT_EQ(ReceiverCount::of(a), ReceiverCount::of(probe) + 1);
}

TEST_F(MainWindowFormTest, WindowPropertiesAndIconsLoad)
{
    SlicerMain window;
    EXPECT_EQ(iconImage(window.windowIcon()), iconImage(QIcon(":/icons/Logo3.png")));

    // Every image the windows name loads.
    QStringList names;
    // Lists the compiled-in resource folder itself, so a newly added image is decoded below
    // without being named in this test.
    for (const QString& file : QDir(":/icons").entryList())
        names << file;
    // A lower bound against an empty or cut-down listing, with which the decoding loop below would
    // pass having read little or nothing.
    EXPECT_GE(names.size(), 80);
    // Two icons made from an absent resource both give null images and compare equal, so the pixel
    // checks in the other tests mean something only if the files they name exist. A new icon in
    // one of those tables belongs in this list too.
    for (const char* required :
         {"Logo3.png", "import.png", "logout.png", "arrow.png", "arrows86.png", "arrows16.png", "rotating11.png",
          "interface-design-structure-outline.png", "triangle4.png", "house67.png", "eraser.png", "model.png",
          "Meat_cleaver_128.png", "preview.png", "newspaper9.png", "pie-chart.png", "Crossed_swords_128.png",
          "video-camera.png", "forum-message.png", "classroom.png", "customer-service.png", "3d32.png",
          "Filaments.jpg", "cogwheel9.png", "done.png", "down123.png", "radiobutton_unselected.png",
          "radiobutton_selected.png", "path4497.png"})
        EXPECT_TRUE(names.contains(required)) << required;
    for (const QString& name : names) {
        // read() decodes the whole image and returns a null one on failure, so a damaged file or a
        // format without a plugin is caught, not just a missing name.
        QImageReader reader(":/icons/" + name);
        EXPECT_FALSE(reader.read().isNull()) << name.toStdString();
    }
}

namespace {
// At namespace scope because qInstallMessageHandler takes a plain function pointer, which cannot
// carry a reference to a local list.
QStringList styleWarnings;
// Keeps just the style sheet parser's complaints. Other Qt messages are dropped while this handler
// is installed.
void collectWarnings(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.contains("Could not parse"))
        styleWarnings << message;
}
}  // namespace

TEST_F(MainWindowFormTest, StyleSheetParsesForEveryStyledWidgetKind)
{
    // The list outlives a single run of the test, so leftovers from a repeated run have to go
    // first.
    styleWarnings.clear();
    // Installed before the window exists, so that warnings raised while it is being constructed
    // are collected too.
    QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    {
        // The inner block destroys dialog and window while the handler is still in place. The
        // window is declared first, so the dialog, its child on the stack, is destroyed before it
        // and is not deleted by its parent.
        SlicerMain window;
        window.show();
        // A dialog of the window with one widget of every styled kind.
        QDialog dialog(&window);
        auto* layout = new QVBoxLayout(&dialog);
        auto* combo = new QComboBox(&dialog);
        combo->addItem("a");
        auto* editable = new QComboBox(&dialog);
        // An editable combo box contains a line edit and is drawn differently, so it counts as a
        // kind of its own.
        editable->setEditable(true);
        layout->addWidget(combo);
        layout->addWidget(editable);
        layout->addWidget(new QLineEdit(&dialog));
        layout->addWidget(new QLabel("label", &dialog));
        layout->addWidget(new QCheckBox("check", &dialog));
        layout->addWidget(new QRadioButton("radio", &dialog));
        layout->addWidget(new QPushButton("push", &dialog));
        layout->addWidget(new QListWidget(&dialog));
        layout->addWidget(new QSlider(Qt::Horizontal, &dialog));
        layout->addWidget(new QGroupBox("group", &dialog));
        dialog.show();
        // Style rules are applied when widgets are polished and painted, so the dialog needs some
        // running events before the warnings are judged.
        processEventsFor(200);
        saveWindowPng(&dialog, "main-window-style-dialog");
    }
    // Has to come before the check, so that later tests get their normal message output back
    // whatever the result is.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(styleWarnings.isEmpty()) << styleWarnings.join("\n").toStdString();
}
