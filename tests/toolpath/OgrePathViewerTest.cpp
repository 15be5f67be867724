// The toolpath viewer window: opening previews, its form, its scene, its context menu and
// its end, on quick results of a 10 mm cube in a shown main window.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <Ogre.h>
#include <OgreFontManager.h>
#include <OgreOverlaySystem.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMetaMethod>
#include <QTimer>

#include "slicing/Slicer.h"
#include "slicing/SliceLayer.h"
#include "support/LogCapture.h"
#include "tests/app/SlicedWindow.h"
#include "toolpath/OgrePathViewer.h"
#include "ui_viewerPresetsDialog.h"
#include "ui_toolpathMainWindow.h"
#include "viewer/OgreCommon.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/BedParametersDialog.h"
#include "viewer/CameraRigChecks.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/OgreViewerPresetsDialog.h"

namespace {

// The render-queue listeners of a scene (OGRE keeps them protected).
struct ListenerPeek : Ogre::SceneManager {
    // Naming the member through the derived class is what makes the protected access legal. The
    // resulting pointer to member has the type of the base class, so it applies to any scene
    // manager without a cast, and no ListenerPeek object is ever created.
    static const RenderQueueListenerList& of(const Ogre::SceneManager* scene)
    {
        return scene->*(&ListenerPeek::mRenderQueueListeners);
    }
};

// Looks for the very same listener object by address; an overlay system passed in converts to its
// listener base first.
bool listens(const Ogre::SceneManager* scene, Ogre::RenderQueueListener* listener)
{
    const auto& all = ListenerPeek::of(scene);
    return std::find(all.begin(), all.end(), listener) != all.end();
}

// Tests open previews through the window's own commands and then inspect the window, the plate's
// viewer and the preview side by side. The helpers here also drive menus and message boxes that
// would otherwise block a test.
class OgrePathViewerTest : public SlicedWindowTest {
protected:
    // Gives null when the tab in front is not a preview or when there is no tab, so callers assert
    // on the result before using it.
    OgrePathViewer* currentPreview() { return qobject_cast<OgrePathViewer*>(window.tabs->currentWidget()); }

    // A quick preview of a new cube result from the plate's tab.
    OgrePathViewer* openQuickPreview(bool raft = false)
    {
        // An earlier preview may still be the tab in front, so the plate's tab is brought back
        // before the command runs.
        window.tabs->setCurrentWidget(viewer);
        // The finished result is placed straight into the dialog, which is where the preview
        // command finds it; a test that leaves it there can open further previews of the same
        // result.
        viewer->quickSliceDialog->quickSlicer = sliceCube(true, raft);
        window.SlicerQuickSlicePrintPreview();
        return currentPreview();
    }

    // Counts the scenes of the shared OGRE root. Tests compare the number before and after a
    // preview ends to see that exactly its own scene went away.
    size_t sceneManagerCount() { return window.ogreCommon->mRoot->getSceneManagers().size(); }

    // Opens the view's context menu, records its entries and chooses `choose` by the
    // keyboard (Escape when empty); returns what the window printed meanwhile.
    std::string runContextMenu(OgrePathViewer* preview, const QString& choose, QStringList& entries)
    {
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        // The menu call below returns only once the menu is closed, so the menu has to be driven
        // from a timer that fires while that call is still running.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            // Stopped before the key is sent, so the handler cannot run a second time on a menu
            // that is just closing.
            poll.stop();
            seen = true;
            entries.clear();
            for (QAction* action : menu->actions())
                entries << action->text();
            // Escape is the default, so a name that matches no entry also closes the menu instead
            // of leaving the test waiting.
            int key = Qt::Key_Escape;
            for (QAction* action : menu->actions())
                if (!choose.isEmpty() && action->text() == choose) {
                    // Return triggers the active entry, so the wanted one has to be made active
                    // first.
                    menu->setActiveAction(action);
                    key = Qt::Key_Return;
                }
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(menu, &press);
        });
        poll.start();
        captureLog();
        preview->ogreShowContextMenu(QPoint(20, 20));
        const std::string out = capturedLog();
        // False when the call returned without a menu ever popping up; the recorded entries would
        // then be whatever the caller passed in.
        EXPECT_TRUE(seen);
        return out;
    }

    // Message boxes shown while `run` runs, with their buttons, answered with Ok here (the
    // fixture's answerer pauses meanwhile, so none escapes the record).
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    // Works for code that blocks in a modal box: the timer keeps firing in the box's own event
    // loop, records the box and closes it, and run can go on. Several boxes in a row are recorded
    // in the order they appear.
    std::vector<Box> boxesDuring(const std::function<void()>& run)
    {
        std::vector<Box> boxes;
        QTimer* answererTimer = answerer.findChild<QTimer*>();
        // Not an ASSERT, which cannot be used in a function that returns a value; the null checks
        // below let the helper carry on after the failure.
        EXPECT_NE(answererTimer, nullptr);
        if (answererTimer != nullptr)
            answererTimer->stop();
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Other modal widgets are left alone, and a box that is not visible yet is picked up
            // by a later tick.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            // Everything is copied before the click, because closing the box lets the code that
            // opened it continue and destroy it.
            boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
            // A box without an Ok button is rejected, so that run does not hang in it.
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
        poll.start();
        run();
        poll.stop();
        if (answererTimer != nullptr)
            answererTimer->start(20);
        return boxes;
    }
};

}  // namespace

TEST_F(OgrePathViewerTest, PreviewsOpenAsOftenAsWanted)
{
    OgrePathViewer* first = openQuickPreview();
    ASSERT_NE(first, nullptr);
    window.tabs->setCurrentWidget(viewer);
    window.SlicerQuickSlicePrintPreview();  // a second preview of the same result
    OgrePathViewer* second = currentPreview();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    // The dialog still holds the same result, so both previews must share one slicer object
    // instead of each having its own.
    EXPECT_EQ(second->slicer, first->slicer);

    // one overlay system and one font for all previews, each scene listening to it
    Ogre::OverlaySystem* overlay = window.ogreCommon->mOverlaySystem;
    ASSERT_NE(overlay, nullptr);
    {
        // held only here: the font goes with its set-up's overlay system
        Ogre::FontPtr font = Ogre::FontManager::getSingleton().getByName("BlueHighway", "Popular");
        ASSERT_TRUE(font);
        EXPECT_TRUE(font->isLoaded());
        EXPECT_EQ(font->getSource(), "bluehigh.ttf");
    }
    EXPECT_TRUE(listens(first->sceneManager, overlay));
    EXPECT_TRUE(listens(second->sceneManager, overlay));

    // Closing the first of two previews tells a running number from a count of open previews: a
    // name made from the count would be OgrePathViewer_2 again and collide with the one still
    // open.
    window.closeTab_(window.tabs->indexOf(first), true);
    window.tabs->setCurrentWidget(viewer);
    window.SlicerQuickSlicePrintPreview();
    OgrePathViewer* third = currentPreview();
    ASSERT_NE(third, nullptr);
    std::vector<QString> names;
    for (OgrePathViewer* preview : window.previewViewers)
        names.push_back(preview->objectName());
    EXPECT_EQ(names, (std::vector<QString>{"OgrePathViewer_2", "OgrePathViewer_3"}));
    // The render window carries the preview's name, and OGRE requires render window names to be
    // unique, so a reused number would make the opening fail.
    EXPECT_EQ(third->ogreWidget->getRenderWindow()->getName(), "OgrePathViewer_3");

    // every tab closed, then a new project on a new set-up: a preview still opens
    while (window.tabs->count() > 0)
        window.closeTab_(window.tabs->count() - 1, true);
    // The loop above closed the plate's tab as well, so the fixture's pointer is cleared and then
    // fetched again from the new project.
    viewer = nullptr;
    window.ProjectNew();
    viewer = window.currentViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(window.ogreCommon->mOverlaySystem, nullptr);
    OgrePathViewer* again = openQuickPreview();
    ASSERT_NE(again, nullptr);
    // The numbering runs on across projects: three previews were opened before, so this one is
    // number 4.
    EXPECT_EQ(again->objectName(), "OgrePathViewer_4");
    EXPECT_TRUE(listens(again->sceneManager, window.ogreCommon->mOverlaySystem));
    EXPECT_TRUE(Ogre::FontManager::getSingleton().getByName("BlueHighway", "Popular"));
}

TEST_F(OgrePathViewerTest, AResultWithoutSlicesShowsOneBoxAndStillOpens)
{
    struct Case {
        const char* what;
        // With 0 the list of tables itself is empty; with 1 there is a table that holds no slices.
        // Both have to count as nothing to show, so looking only at whether the list is empty is
        // not enough.
        size_t emptyTables;  // mesh-instance slice tables, all empty
    };
    const Case cases[] = {{"no slice table", 0}, {"an empty first table", 1}};
    for (const Case& c : cases) {
        window.tabs->setCurrentWidget(viewer);
        auto empty = std::make_shared<Slicer>();
        empty->slices.resize(c.emptyTables);
        // This case goes through the full slicing dialog and its own preview command, not through
        // the quick slice used by the other tests.
        viewer->sliceDialog->slicer = empty;
        const int tabs = window.tabs->count();
        const std::vector<Box> boxes = boxesDuring([&] { window.SlicerSlicePrintPreview(); });
        // Has to stop the test on failure, since boxes[0] is read next. It also catches a message
        // that is shown twice.
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].title, "PathViewer: not any slice found");
        EXPECT_EQ(boxes[0].text, "Cannot display any tool path, please check your slicing parameters");
        EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        OgrePathViewer* preview = currentPreview();
        ASSERT_NE(preview, nullptr) << c.what;
        // The message does not cancel the opening: exactly one tab is added even though there is
        // nothing to draw.
        EXPECT_EQ(window.tabs->count(), tabs + 1);
        EXPECT_EQ(preview->numberOfSlices, 0);
        EXPECT_EQ(preview->firstPrintOrderRoot, nullptr);
        EXPECT_TRUE(preview->shownItems.empty());
        EXPECT_TRUE(preview->pathManualObjects.empty());  // nothing to draw
        EXPECT_NE(preview->bed.floorEntity, nullptr);     // but the bed is there
        EXPECT_NE(preview->axesObject, nullptr);
        EXPECT_EQ(preview->ui->sliceStartLineEdit->text(), "0");
    }
}

TEST_F(OgrePathViewerTest, SliceBoundHoldsEveryRaftAndModelSlice)
{
    OgrePathViewer* plain = openQuickPreview();
    ASSERT_NE(plain, nullptr);
    const int modelSlices = int(plain->slicer->slices.at(0).size());
    ASSERT_GT(modelSlices, 10);
    EXPECT_EQ(plain->numberOfSlices, modelSlices);
    // The slider ends at the number of slices, one past the last index. With 40 slices it would
    // reach 40, while the top slice has index 39.
    EXPECT_EQ(plain->ui->sliceStartHorizontalSlider->maximum(), modelSlices);
    // the start field reaches the top slice
    plain->ui->sliceStartLineEdit->setText(QString::number(modelSlices - 1));
    // Setting the text from code does not count as finished editing, so the slot is called by
    // hand.
    plain->onToolpathSliceStartLineEdit();
    EXPECT_EQ(plain->sliceStart, modelSlices - 1);

    OgrePathViewer* rafted = openQuickPreview(true);
    ASSERT_NE(rafted, nullptr);
    // Protects the access to raftSlices[0] below.
    ASSERT_EQ(rafted->slicer->raftSlices.size(), 1u);
    const int raftSlices = int(rafted->slicer->raftSlices[0].size());
    EXPECT_GE(raftSlices, 3);  // thick, thin and top raft slices
    EXPECT_EQ(rafted->numberOfSlices, int(rafted->slicer->slices.at(0).size()) + raftSlices);

    // over instances: the largest raft count plus the largest model count
    Slicer two;
    // Built by hand without a window, which works because sliceBound is static. The model tables
    // get 2 and 5 slices and the raft tables 1 and 3, so the bound is 3 + 5 = 8.
    two.slices.resize(2);
    two.raftSlices.resize(2);
    for (int i = 0; i < 2; ++i)
        two.slices[0].push_back(two.makeSlice());
    for (int i = 0; i < 5; ++i)
        two.slices[1].push_back(two.makeSlice());
    two.raftSlices[0].push_back(two.makeSlice());
    for (int i = 0; i < 3; ++i)
        two.raftSlices[1].push_back(two.makeSlice());
    EXPECT_EQ(OgrePathViewer::sliceBound(&two), 3 + 5);
    // A missing result is allowed and counts as no slices.
    EXPECT_EQ(OgrePathViewer::sliceBound(nullptr), 0);
}

TEST_F(OgrePathViewerTest, FormStartsAsDesigned)
{
    OgrePathViewer* preview = openQuickPreview();
    ASSERT_NE(preview, nullptr);
    const Ui::toolpathMainWindow& ui = *preview->ui;
    EXPECT_EQ(preview->centralWidget(), preview->ogreWidget);  // in place of the form's
    EXPECT_EQ(ui.tabWidget->currentWidget(), ui.tab);
    EXPECT_EQ(ui.tabWidget->tabText(0), "Player");
    EXPECT_EQ(ui.tabWidget->tabText(1), "Viewer");
    EXPECT_EQ(ui.tabWidget->tabText(2), "Filter");
    EXPECT_TRUE(ui.viewLines->isChecked());
    EXPECT_FALSE(ui.viewLayers->isChecked());
    EXPECT_TRUE(ui.toolsCheckBox->isChecked());
    EXPECT_FALSE(ui.movesCheckBox->isChecked());
    EXPECT_FALSE(ui.AccumulateSlicesCheckBox->isChecked());
    EXPECT_TRUE(ui.SliceHeightlineEdit->isReadOnly());
    EXPECT_TRUE(ui.HeightLineEdit->isReadOnly());
    EXPECT_FALSE(ui.sliceLineEdit->isReadOnly());
    EXPECT_EQ(ui.dockWidget->features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    EXPECT_EQ(preview->dockWidgetArea(ui.dockWidget), Qt::LeftDockWidgetArea);
    QStringList modes;
    for (int i = 0; i < ui.viewMode->count(); ++i)
        modes << ui.viewMode->itemText(i);
    EXPECT_EQ(modes, (QStringList{"Printing Phases", "Speeds", "Tools", "Temperatures", "Layer Heights"}));
    // The text of the field, so the 25 is compared as a string.
    EXPECT_EQ(ui.playTimer->text(), "25");
    {
        // the form's own end text; the window's first range handlers then show slice 0 alone
        QMainWindow designed;
        // A second form on a bare window has no handlers connected to it, so it keeps the text
        // written in the form. The preview's own field has already been changed by its handlers,
        // which is why the two lines below expect different values.
        Ui::toolpathMainWindow form;
        form.setupUi(&designed);
        EXPECT_EQ(form.maximumSlicesLineEdit->text(), "100");
        EXPECT_EQ(ui.maximumSlicesLineEdit->text(), "1");
    }
    EXPECT_EQ(ui.treeWidget->headerItem()->text(0), "Name");
    EXPECT_EQ(ui.treeWidget->headerItem()->text(1), "Property");
    EXPECT_FALSE(ui.playButton->icon().isNull());
    // both bases answer the type test
    EXPECT_EQ(preview->qt_metacast("OgrePathViewer"), static_cast<void*>(preview));
    // With two base classes the handler part can lie at another address than the preview itself.
    // The expected value therefore goes through the base pointer first; a direct cast to void*
    // would give the address of the whole object.
    EXPECT_EQ(preview->qt_metacast("IOgreEventHandler"), static_cast<void*>(static_cast<IOgreEventHandler*>(preview)));
    // the tool dialogs serve this preview
    EXPECT_EQ(preview->bedDialog->pathViewer, preview);
    EXPECT_EQ(preview->presetsDialog->pathViewer, preview);
    EXPECT_EQ(preview->cameraDialog->parent(), preview);
}

TEST_F(OgrePathViewerTest, SceneHasTheBedOfThePlateAndTheLights)
{
    struct Case {
        int shape;
        bool floor, circle, hexagon;  // shown
    };
    // Shape 0 shows the floor, 1 the circle and 2 the hexagon, with the other two hidden each
    // time.
    const Case cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}};
    for (const Case& c : cases) {
        // Set on the plate's viewer before the preview opens, since the preview takes over the bed
        // when it is created.
        viewer->bed.bedShapeType = c.shape;
        viewer->bed.volumeX = 150.0;
        viewer->bed.volumeY = 150.0;  // a round bed takes the larger size
        OgrePathViewer* preview = openQuickPreview();
        ASSERT_NE(preview, nullptr);
        Ogre::SceneManager* scene = preview->sceneManager;
        EXPECT_EQ(preview->bed.bedShapeType, c.shape);
        EXPECT_EQ(preview->bedDialog->ui.bedShapeType->currentIndex(), c.shape);
        EXPECT_EQ(preview->bedDialog->ui.maxX->text(), "150");
        // All three bed objects exist for every shape and only their visibility differs, so they
        // can be looked up here whichever one is shown.
        ASSERT_TRUE(scene->hasEntity("Pfloor"));
        EXPECT_EQ(scene->getEntity("Pfloor")->isVisible(), c.floor) << c.shape;
        ASSERT_TRUE(scene->hasSceneNode("_Pcircle"));
        ASSERT_TRUE(scene->hasSceneNode("_Phexagon"));
        Ogre::MovableObject* circle = scene->getSceneNode("_Pcircle")->getAttachedObject("Pcircle");
        Ogre::MovableObject* hexagon = scene->getSceneNode("_Phexagon")->getAttachedObject("Phexagon");
        EXPECT_EQ(circle->isVisible(), c.circle) << c.shape;
        EXPECT_EQ(hexagon->isVisible(), c.hexagon) << c.shape;
        // radius: half the bed's X, in display units
        EXPECT_NEAR(static_cast<Ogre::ManualObject*>(circle)->getBoundingBox().getMaximum().x, 750.0f, 1.0f);
        // The count is 1 centre + 6 corners + the first corner once more to close the outline = 8.
        EXPECT_EQ(static_cast<Ogre::ManualObject*>(hexagon)->getSection(0)->getRenderOperation()->vertexData->vertexCount,
                  8u);  // centre and 6 sides, closed
        ASSERT_TRUE(scene->hasManualObject("Pgrid"));
        EXPECT_EQ(scene->getManualObject("Pgrid")->getSection(0)->getMaterialName(), "KV/Metal1");
        EXPECT_TRUE(scene->hasSceneNode("Pgrid"));
        EXPECT_FALSE(scene->hasEntity("floor"));  // the plate's names stay the plate's
    }

    // The preview opened last in the loop is still the tab in front.
    OgrePathViewer* preview = currentPreview();
    ASSERT_NE(preview, nullptr);
    struct LightRow {
        const char* name;
        Ogre::Vector3 position;
        bool attenuated;
    };
    const LightRow lights[] = {{"MainLight", {0, 0, 100000}, false},
                               {"MainLight2", {0, 0, -100000}, false},
                               {"MainLight3", {0, -100000, 0}, true},
                               {"MainLight4", {0, 100000, 0}, true}};
    // The plate's scene and the preview's scene must be lit alike, so one table is checked against
    // both.
    for (Ogre::SceneManager* scene : {preview->sceneManager, viewer->sceneManager}) {
        for (const LightRow& row : lights) {
            ASSERT_TRUE(scene->hasLight(row.name)) << row.name;
            Ogre::Light* light = scene->getLight(row.name);
            EXPECT_EQ(light->getType(), Ogre::Light::LT_POINT);
            // The light itself is not moved; its place is that of the node it hangs on.
            EXPECT_EQ(light->getParentSceneNode()->getPosition(), row.position) << row.name;
            EXPECT_EQ(light->getDiffuseColour(), Ogre::ColourValue(0.5f, 0.5f, 0.5f));
            EXPECT_EQ(light->getSpecularColour(), Ogre::ColourValue(1.0f, 1.0f, 0.0f));
            // Attenuation is compared only for the two lights on the Y axis; the rows for the Z
            // axis leave it open.
            if (row.attenuated) {
                EXPECT_FLOAT_EQ(light->getAttenuationRange(), 100000.0f);
                EXPECT_FLOAT_EQ(light->getAttenuationConstant(), 1.0f);
                EXPECT_FLOAT_EQ(light->getAttenuationLinear(), 0.045f);
                EXPECT_FLOAT_EQ(light->getAttenuationQuadric(), 0.0075f);
            }
        }
    }
    EXPECT_EQ(preview->sceneManager->getAmbientLight(), Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_TRUE(preview->sceneManager->hasManualObject("XYZ"));
}

TEST_F(OgrePathViewerTest, WithoutAPlateViewerTheDialogsTakeDefaults)
{
    const std::string plater = "KV/Metal";
    OgrePathViewer* preview = nullptr;
    {
        // The string lives only until the end of this block, so everything checked afterwards must
        // work without the preview still referring to it.
        const std::string none;
        preview = new OgrePathViewer(sliceCube(), plater, none, none, none, none, none, none, none, none, none, none,
                                     none, none, none, none, none, none, window.ogreCommon, "OgrePathViewer_alone",
                                     nullptr, &window);
    }
    // With no plate to copy from, the dialog shows its own defaults: a bed of 200, a grid of 10
    // and shape 0.
    EXPECT_EQ(preview->bedDialog->ui.maxX->text(), "200");
    EXPECT_EQ(preview->bedDialog->ui.gridY->text(), "10");
    EXPECT_EQ(preview->bedDialog->ui.bedShapeType->currentIndex(), 0);
    EXPECT_FALSE(preview->bedDialog->ui.enableModel->isChecked());
    // There is no valid presets database in this set-up, and the dialog must open all the same.
    EXPECT_FALSE(preview->presetsDialog->database.isValid());
    EXPECT_TRUE(preview->sceneManager->hasEntity("Pfloor"));
    preview->showPresetsDialog();
    EXPECT_TRUE(preview->presetsDialog->isVisible());
    // Counted while the preview is alive, so deleting it has to lower the number by exactly one.
    const size_t scenes = sceneManagerCount();
    // This preview was never put into a tab, so the test deletes it itself and no closing of a tab
    // does.
    delete preview;
    EXPECT_EQ(sceneManagerCount(), scenes - 1);
}

TEST_F(OgrePathViewerTest, ContextMenuOpensTheToolDialogs)
{
    OgrePathViewer* preview = openQuickPreview();
    ASSERT_NE(preview, nullptr);
    // The order matters too: the list is compared entry by entry with what the menu shows, on each
    // opening.
    const QStringList expected{"Bed Parameters", "Camera", "Presets", "Toolpath Status", "Show Statistics"};
    struct Case {
        QString choose;
        // A function instead of a pointer, so the dialog is looked up only when the case is
        // checked.
        std::function<QWidget*()> shown;  // null: nothing to show
        std::string printed;
    };
    const Case cases[] = {
        {"Camera", [&] { return static_cast<QWidget*>(preview->cameraDialog); }, ""},
        {"Presets", [&] { return static_cast<QWidget*>(preview->presetsDialog); }, ""},
        {"Bed Parameters", [&] { return static_cast<QWidget*>(preview->bedDialog); }, ""},
        {"Toolpath Status", nullptr, ""},
        {"Show Statistics", nullptr, ""},
        {"", nullptr, "Not selected\n"},  // dismissed
    };
    for (const Case& c : cases) {
        QStringList entries;
        const std::string printed = runContextMenu(preview, c.choose, entries);
        EXPECT_EQ(entries, expected) << c.choose.toStdString();
        EXPECT_EQ(printed, c.printed) << c.choose.toStdString();
        if (c.shown) {
            EXPECT_TRUE(c.shown()->isVisible()) << c.choose.toStdString();
            // Hidden again so that no dialog from one case stays open over the menu of the next.
            c.shown()->hide();
        }
    }
    // After six openings no menu may be left under the preview, so each one has to be freed once
    // it is closed.
    EXPECT_TRUE(preview->findChildren<QMenu*>().isEmpty());
}

TEST_F(OgrePathViewerTest, ClosingTheTabTakesItOffBothListsFirst)
{
    OgrePathViewer* preview = openQuickPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(window.previewViewers.contains(preview));
    ASSERT_TRUE(viewer->previewViewers.contains(preview));
    const size_t scenes = sceneManagerCount();
    // The name is copied now because the entity is gone after closing, while the mesh manager is
    // shared by all scenes and can still be asked for it.
    const std::string floorMesh = preview->bed.floorEntity->getMesh()->getName();
    ASSERT_TRUE(Ogre::MeshManager::getSingleton().resourceExists(floorMesh));
    // the camera dialog is the first thing the window frees
    std::vector<bool> listedThen;
    // Runs in the middle of the preview's destruction and notes whether the two lists still hold
    // it. The preview's pointer is captured by value and only compared, never followed, because
    // the object is already being taken apart.
    QObject::connect(preview->cameraDialog, &QObject::destroyed, [&, v = viewer, w = &window, p = preview] {
        listedThen = {w->previewViewers.contains(p), v->previewViewers.contains(p)};
    });
    window.closeTab_(window.tabs->indexOf(preview), true);
    // Also fails when the dialog was not destroyed at all, since the vector would then still be
    // empty.
    EXPECT_EQ(listedThen, (std::vector<bool>{false, false}));
    EXPECT_EQ(sceneManagerCount(), scenes - 1);
    EXPECT_TRUE(window.previewViewers.isEmpty());
    EXPECT_TRUE(viewer->previewViewers.isEmpty());
    // the floor mesh of that scene went with it
    EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists(floorMesh));
}

TEST_F(OgrePathViewerTest, PictureOfTheTabShowsTheBed)
{
    OgrePathViewer* preview = openQuickPreview();
    ASSERT_NE(preview, nullptr);
    const QImage image = saveWindowPng(&window, "toolpath-preview");
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(isUniform(image));
    // The picture shows the whole window, so the middle of the view is converted to window
    // coordinates before the pixel is read.
    const QPoint centre = preview->ogreWidget->mapTo(&window, preview->ogreWidget->rect().center());
    ASSERT_TRUE(image.rect().contains(centre));
    const QColor pixel = image.pixelColor(centre);
    const QColor background = QColor::fromRgbF(0.25, 0.27, 0.32);
    // Sums the differences of the three channels. A pixel that is 4 off in each gives 12 and still
    // counts as background, while 5 off in each gives 15 and counts as something drawn.
    const int distance = std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green()) +
                         std::abs(pixel.blue() - background.blue());
    EXPECT_GT(distance, 12) << pixel.name().toStdString();
}

// A window of the program moved across the preview leaves the bed drawn behind it.
TEST_F(OgrePathViewerTest, PictureOfTheTabAfterAWindowMovedAcrossIt)
{
    OgrePathViewer* preview = openQuickPreview();
    ASSERT_NE(preview, nullptr);
    QOgreWidget* view = preview->ogreWidget;
    // Reads the pixel back from the screen and not from the widget, so a window lying over the
    // view shows up in it. The middle is taken from the image's own size, which can differ from
    // the widget's on a scaled display.
    const auto centre = [view] {
        QScreen* screen = view->screen() != nullptr ? view->screen() : QGuiApplication::primaryScreen();
        const QImage image = screen->grabWindow(view->winId()).toImage();
        return image.pixel(image.width() / 2, image.height() / 2);
    };
    // Allows 8 steps in each channel, so small differences between two frames do not count as a
    // change.
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
               std::abs(qBlue(a) - qBlue(b)) <= 8;
    };
    // Waits until the centre is no longer black. A black reference would make the comparisons
    // below meaningless.
    ASSERT_TRUE(processEventsUntil([&] { return qGray(centre()) != 0; }, 5000)) << "nothing drawn at the centre";
    processEventsFor(300);  // the preview's first frames
    const QRgb drawn = centre();
    // With the preview as its parent the dialog is still a window of its own, and it stays in
    // front of the preview's window.
    QDialog cover(preview);
    QPalette palette = cover.palette();
    // A strong magenta that is far from the colours of the bed, so covered and uncovered are easy
    // to tell apart.
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    cover.setPalette(palette);
    cover.setAutoFillBackground(true);
    const QPoint middle = view->mapToGlobal(view->rect().center());
    // 300 by 200 pixels placed 150 left of and 100 above the middle, so the centre pixel lies
    // under the middle of the cover.
    cover.setGeometry(middle.x() - 150, middle.y() - 100, 300, 200);
    cover.show();
    // Proves that the cover really hid the centre. Otherwise the last check would pass without
    // anything having been covered.
    ASSERT_TRUE(processEventsUntil([&] { return !near(centre(), drawn); }, 5000)) << "the window does not cover it";
    // The view's left edge minus the cover's width of 300 and a gap of 20, so at the end no part
    // of the cover lies over the view.
    const int left = view->mapToGlobal(QPoint(0, 0)).x() - cover.width() - 20;
    // Moves in steps of 60 pixels and handles events after each one, so the view gets its chance
    // to repaint while it is being uncovered. The loop may end short of the target, and the move
    // after it sets the exact place.
    for (int x = cover.x(); x > left; x -= 60) {
        cover.move(x, cover.y());
        QApplication::processEvents();
    }
    cover.move(left, cover.y());
    // The cover must still be open here, so that it was moved off the view and not merely closed.
    ASSERT_TRUE(cover.isVisible());
    // The result is not used, because the check below repeats the comparison and prints both
    // colours when it fails.
    processEventsUntil([&] { return near(centre(), drawn); }, 3000);
    EXPECT_TRUE(near(centre(), drawn)) << std::hex << centre() << " instead of " << drawn;
}

// Reads only the static meta object, so it needs neither a window nor the fixture.
TEST(OgrePathViewerMeta, SlotsInTheirTableOrder)
{
    // The signatures are in Qt's normalised form and in the order moc stores them, which is the
    // order of declaration. A slot with a default argument gets a second entry without it, as in
    // updateToolpathCONTINUOUS. Adding, renaming or moving a slot means changing this list as
    // well.
    const QStringList expected{
        "onToolpathSliceStartLineEdit()", "ogreShowContextMenu(QPoint)", "showPresetsDialog()",
        "onChangeMaterial(QListWidgetItem*)", "onChangeMMaterial(QListWidgetItem*)",
        "onChangeRMaterial(QListWidgetItem*)", "onChangeWBRMaterial(QListWidgetItem*)",
        "onChangeWARMaterial(QListWidgetItem*)", "onChangeCADMaterial(QListWidgetItem*)",
        "onChangeWBDRMaterial(QListWidgetItem*)", "onChangeACPMaterial(QListWidgetItem*)",
        "onCloseMaterialDialog(bool)", "onCloseMaterialMDialog(bool)", "onCloseMaterialRDialog(bool)",
        "onCloseMaterialWBRDialog(bool)", "onCloseMaterialWARDialog(bool)", "onCloseMaterialCADDialog(bool)",
        "onCloseMaterialWBDRDialog(bool)", "onCloseMaterialACPDialog(bool)", "onViewerMode(int)",
        "updateToolpathCONTINUOUS(bool)", "updateToolpathCONTINUOUS()", "updateToolpathSEQMODELS()",
        "updateToolpathSEQFILES()", "updateToolpath(bool)", "onToolpathSliceStartHorizontalSlider()",
        "onToolpathMaximumSlicesLineEdit()", "onToolpathMaximumSlicesHorizontalSlider()",
        "onToolpathSliceIncrementLineEdit()", "onToolpathSliceIncrementHorizontalSlider()",
        "onToolpathMovesCheckBox(int)", "onToolpathToolsCheckBox(int)", "onToolpathSliceLineEdit()",
        "onToolpathSliceHorizontalSlider()", "onToolpathSliceHorizontalSlider2(int)",
        "onToolpathAccumulateSlices(int)", "toolpathDialogItemChanged(QTreeWidgetItem*,int)",
        "toolpathDialogContextMenu(QPoint)", "updatePlayTimer()", "updatePlaySliceTimer()", "play()",
        "playSlice()", "stop()", "pause()", "updateTimers()", "ogrePaintEvent(QPaintEvent*)",
        "ogreResizeEvent(QResizeEvent*)", "ogreUpdate()", "ogreMousePressEvent(QMouseEvent*)",
        "ogreMouseReleaseEvent(QMouseEvent*)", "ogreMouseMoveEvent(QMouseEvent*)",
        "ogreMouseDoubleClickEvent(QMouseEvent*)", "ogreWheelEvent(QWheelEvent*)",
        "ogreKeyPressEvent(QKeyEvent*)", "ogreKeyReleaseEvent(QKeyEvent*)", "changeViewMode(bool)",
        "onViewerShowAllSlices()", "showTextStatistics(bool)", "showTextStatistics()"};
    const QMetaObject& meta = OgrePathViewer::staticMetaObject;
    QStringList found;
    // Starting at methodOffset leaves out the methods inherited from QMainWindow and its bases.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        EXPECT_EQ(meta.method(i).methodType(), QMetaMethod::Slot) << i;  // no signals
        found << QString::fromLatin1(meta.method(i).methodSignature());
    }
    EXPECT_EQ(found, expected);
    EXPECT_STREQ(meta.superClass()->className(), "QMainWindow");
}

TEST_F(OgrePathViewerTest, ToolDialogsServeThePreviewNotThePlate)
{
    viewer->bed.bedShapeType = 0;
    // Differs from the default on purpose: the preview's dialog must show 1 further down, which
    // proves that it did not take the plate's 3.
    viewer->presets.ZoomIncrement = 3.0;
    OgrePathViewer* preview = openQuickPreview();
    ASSERT_NE(preview, nullptr);
    Ogre::SceneManager* scene = preview->sceneManager;

    // a hexagonal bed of 120 mm applied in the preview's bed dialog
    preview->bedDialog->ui.bedShapeType->setCurrentIndex(2);
    preview->bedDialog->ui.maxX->setText("120");
    preview->bedDialog->ui.maxY->setText("120");
    // Filling in the fields changes nothing yet; this slot applies them to the preview.
    preview->bedDialog->onBedParameters();
    EXPECT_EQ(preview->bed.bedShapeType, 2);
    EXPECT_EQ(preview->bed.volumeX, 120.0);
    EXPECT_TRUE(scene->getSceneNode("_Phexagon")->getAttachedObject("Phexagon")->isVisible());
    EXPECT_FALSE(scene->getSceneNode("_Pcircle")->getAttachedObject("Pcircle")->isVisible());
    EXPECT_FALSE(scene->getEntity("Pfloor")->isVisible());
    // Half of 120 mm at ten units to a millimetre is 600, so the hexagon was rebuilt for the new
    // size and not just made visible.
    EXPECT_NEAR(scene->getManualObject("Phexagon")->getBoundingBox().getMaximum().x, 600.0f, 1.0f);
    EXPECT_EQ(scene->getManualObject("Pgrid")->getSection(0)->getMaterialName(), "KV/Metal1");
    // the plate keeps its own bed
    EXPECT_EQ(viewer->bed.bedShapeType, 0);
    EXPECT_EQ(viewer->bed.volumeX, 200.0);
    EXPECT_TRUE(viewer->sceneManager->getEntity("floor")->isVisible());

    // the presets dialog shows the preview's step sizes, which start at the defaults
    preview->presets.StrafingIncrement = 4.0;
    preview->showPresetsDialog();
    EXPECT_EQ(preview->presetsDialog->ui->ZoomIncrement->text(), "1");
    EXPECT_EQ(preview->presetsDialog->ui->StrafingIncrement->text(), "4");
    EXPECT_EQ(viewer->presets.StrafingIncrement, 1.0);
}

TEST(OgreCommonOverlay, AFontThatCannotLoadIsLoggedAndLeftOut)
{
    GuiTestEnv env("overlay-font-missing");
    // The font is removed from this test's own working directory before the resources are set up,
    // so OGRE never finds it.
    std::filesystem::remove(env.work + "/bluehigh.ttf");
    OgreCommon common;
    common.setupResources();
    common.selectRenderSystem();
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    // Capturing starts only after the start-up calls, so the single entry expected below can come
    // from nothing but the overlay system's creation.
    LogCapture capture;
    common.createOverlaySystem();
    const std::string out = capture.text();
    // Searching backwards from position 0 can match only at the very start, so this tests what the
    // output begins with.
    EXPECT_EQ(out.rfind("OgreCommon::createOverlaySystem font BlueHighway not loaded", 0), 0u) << out;
    EXPECT_NE(out.find("Ignored."), std::string::npos) << out;
    ASSERT_EQ(capture.entries().size(), 1u) << out;
    EXPECT_EQ(capture.entries()[0].level, LogLevel::Warning);
    // A font that fails to load costs only the font; the overlay system itself must still be
    // there.
    ASSERT_NE(common.mOverlaySystem, nullptr);
    EXPECT_FALSE(Ogre::FontManager::getSingleton().resourceExists("BlueHighway", "Popular"));
    Ogre::OverlaySystem* first = common.mOverlaySystem;
    common.createOverlaySystem();  // once per set-up
    EXPECT_EQ(common.mOverlaySystem, first);
    // The overlay system goes before the root. Its pointer must be null afterwards, and the root
    // is deleted here by hand.
    common.destroyOverlaySystem();
    EXPECT_EQ(common.mOverlaySystem, nullptr);
    delete common.mRoot;
}

namespace {

// Delivers the event at once, without the event queue, so its effect can be checked right after
// the call. The button is the one that caused the event and held is the state after it: a press
// names both, a move has no button, and a release no longer holds the one let go.
void sendMouse(OgrePathViewer* preview, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, at, preview->ogreWidget->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(preview->ogreWidget, &event);
}

}  // namespace

TEST_F(OgrePathViewerTest, CameraRigStartsOnThePlatesBed)
{
    // Set before the preview opens, because the rig works out its starting poses from the bed it
    // finds then.
    viewer->bed.volumeX = 300.0;
    viewer->bed.volumeZ = 250.0;
    OgrePathViewer* preview = openQuickPreview();
    ASSERT_NE(preview, nullptr);
    // the stored poses see the bed of the plate, not a bed of 0 mm
    expectStartRig(preview->cameraDialog, "QOgreWidget_Cam2", 300.0, 250.0);
    EXPECT_EQ(preview->cameraDialog->pathViewer, preview);
    // The same dialog class can serve a preview or a plate's viewer; here only the preview may be
    // set.
    EXPECT_EQ(preview->cameraDialog->ogreViewer, nullptr);
}

TEST_F(OgrePathViewerTest, MouseAndWheelMoveTheRigsCamera)
{
    OgrePathViewer* preview = openQuickPreview();
    ASSERT_NE(preview, nullptr);
    CameraDialog* rig = preview->cameraDialog;
    Ogre::Camera* camera = rig->currentCamera;
    const QPoint start(200, 150);
    // Taken before the drag and still valid after it, since strafing shifts the camera without
    // turning it.
    const Ogre::Vector3 right = camera->getDerivedRight();

    // a left drag with Control alone: the first move arms, 3 px to the right move 30 to the left
    sendMouse(preview, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    Ogre::Vector3 before = poseOf(camera);
    sendMouse(preview, QEvent::MouseMove, start + QPoint(1, 0), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    // The first move only records where the drag starts. Without that the camera would jump by the
    // distance to the last known position.
    expectNear(poseOf(camera), before, 1e-3f);
    EXPECT_TRUE(preview->strafing);
    sendMouse(preview, QEvent::MouseMove, start + QPoint(4, 0), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    // From 1 to 4 the pointer travels 3 px, at ten units to a pixel that is 30, against the
    // camera's right axis.
    expectNear(poseOf(camera), before - 30.0f * right, 1e-2f);
    sendMouse(preview, QEvent::MouseButtonRelease, start + QPoint(4, 0), Qt::LeftButton, Qt::NoButton,
              Qt::ControlModifier);
    EXPECT_FALSE(preview->strafing);

    // Control and Shift: the controller orbits the camera
    const Ogre::Quaternion turn = camera->getDerivedOrientation();
    sendMouse(preview, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton,
              Qt::ControlModifier | Qt::ShiftModifier);
    // Sent at the starting point to arm the drag, so that the whole 40 px of the next move count
    // as turning.
    sendMouse(preview, QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    sendMouse(preview, QEvent::MouseMove, start + QPoint(40, 0), Qt::NoButton, Qt::LeftButton,
              Qt::ControlModifier | Qt::ShiftModifier);
    // Passes only if the orientation changed by more than one degree.
    EXPECT_FALSE(camera->getDerivedOrientation().equals(turn, Ogre::Degree(1.0f)));
    sendMouse(preview, QEvent::MouseButtonRelease, start + QPoint(40, 0), Qt::LeftButton, Qt::NoButton,
              Qt::NoModifier);

    // a middle drag strafes: 2 px down move the camera 20 down along its own up axis
    const Ogre::Vector3 up = camera->getDerivedUp();
    sendMouse(preview, QEvent::MouseButtonPress, start, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
    sendMouse(preview, QEvent::MouseMove, start, Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    before = poseOf(camera);
    sendMouse(preview, QEvent::MouseMove, start + QPoint(0, 2), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    // 2 px at ten units each make 20, against the up axis.
    expectNear(poseOf(camera), before - 20.0f * up, 1e-2f);
    sendMouse(preview, QEvent::MouseButtonRelease, start + QPoint(0, 2), Qt::MiddleButton, Qt::NoButton,
              Qt::NoModifier);

    // a wheel without vertical delta zooms out one step
    before = poseOf(camera);
    const Ogre::Vector3 direction = camera->getDerivedDirection();
    // The angle delta is zero in both directions. Only a positive vertical delta could mean
    // zooming in, so this event goes the other way.
    QWheelEvent wheel(QPointF(start), preview->ogreWidget->mapToGlobal(start), QPoint(), QPoint(0, 0), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview->ogreWidget, &wheel);
    // One step is 100 units backwards along the viewing direction, with the preview's step size at
    // its default of 1.
    expectNear(poseOf(camera), before - 100.0f * direction, 1e-2f);
}

TEST_F(OgrePathViewerTest, PictureOfTheTabFromTheTopCamera)
{
    OgrePathViewer* preview = openQuickPreview();
    ASSERT_NE(preview, nullptr);
    // Calls the slot that switches to the top camera directly, with no click on the dialog, which
    // need not be open.
    preview->cameraDialog->onCameraTop();
    const QImage image = saveWindowPng(&window, "camera-rig-top-preview");
    ASSERT_FALSE(image.isNull());
    const QPoint centre = preview->ogreWidget->mapTo(&window, preview->ogreWidget->rect().center());
    ASSERT_TRUE(image.rect().contains(centre));
    EXPECT_GT(qGray(image.pixel(centre)), 0) << "black at the centre: the bed is not in sight";
}
