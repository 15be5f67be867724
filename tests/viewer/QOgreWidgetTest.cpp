/*
 * Checks the widget that embeds an OGRE render window in a Qt view, and the helper that sets up
 * OGRE's root, resources and render system. The fixture builds the helper, and each view made
 * through it owns a widget whose render window is registered with the shared root. Events are sent
 * straight to the widget, and a recording view or a render listener shows what came out. Views
 * have to be destroyed before the root, and the root is deleted by the tests themselves. The tests
 * of the helper alone write their own configuration files before creating it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <Ogre.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include "support/GuiTestEnv.h"
#include "viewer/IOgreEventHandler.h"
#include "viewer/OgreCommon.h"
#include "viewer/QOgreWidget.h"

namespace {

// A view that records which handler operation received which event.
class RecordingView : public QMainWindow, public IOgreEventHandler {
public:
    // Holds bare pointers that are compared but not followed, since the events may be gone by
    // then. An update carries no event and is stored with null.
    std::vector<std::pair<std::string, QEvent*>> calls;
    void ogrePaintEvent(QPaintEvent* e) override { calls.emplace_back("paint", e); }
    void ogreResizeEvent(QResizeEvent* e) override { calls.emplace_back("resize", e); }
    void ogreUpdate() override { calls.emplace_back("update", nullptr); }
    void ogreMousePressEvent(QMouseEvent* e) override { calls.emplace_back("press", e); }
    void ogreMouseReleaseEvent(QMouseEvent* e) override { calls.emplace_back("release", e); }
    void ogreMouseMoveEvent(QMouseEvent* e) override { calls.emplace_back("move", e); }
    void ogreMouseDoubleClickEvent(QMouseEvent* e) override { calls.emplace_back("double", e); }
    void ogreWheelEvent(QWheelEvent* e) override { calls.emplace_back("wheel", e); }
    void ogreKeyPressEvent(QKeyEvent* e) override { calls.emplace_back("keyPress", e); }
    void ogreKeyReleaseEvent(QKeyEvent* e) override { calls.emplace_back("keyRelease", e); }
};

// Counts the updates of one render window.
struct UpdateCounter : Ogre::RenderTargetListener {
    int updates = 0;
    // OGRE calls this before each update of the window listened to, so the count is the number of
    // frames rendered into that window.
    void preRenderTargetUpdate(const Ogre::RenderTargetEvent&) override { ++updates; }
};

class QOgreWidgetTest : public testing::Test {
protected:
    void SetUp() override
    {
        common = new OgreCommon();
        // The order matters: the root and its list of renderers are available after
        // `setupResources`, and `selectRenderSystem` picks from that list.
        common->setupResources();
        common->selectRenderSystem();
    }
    void TearDown() override
    {
        // Widgets refer to render windows of the root, so the views go first. `OgreCommon` leaves
        // its root to the caller, hence the separate delete before its own.
        views.clear();
        delete common->mRoot;
        delete common;
    }
    // A shown view with a widget as its central widget, a scene and a coloured viewport.
    QOgreWidget* makeView(const std::string& name, const QSize& size, Ogre::ColourValue colour)
    {
        auto view = std::make_unique<RecordingView>();
        // The view serves as event handler and as parent. `setCentralWidget` then takes ownership,
        // so the returned pointer is valid only while the view stays in `views`.
        auto* widget = new QOgreWidget(name, common->mRoot, view.get(), view.get());
        view->setCentralWidget(widget);
        view->resize(size);
        Ogre::SceneManager* scene = common->mRoot->createSceneManager();
        Ogre::Camera* camera = scene->createCamera(name + "_camera");
        scene->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
        widget->getRenderWindow()->addViewport(camera)->setBackgroundColour(colour);
        view->show();
        // Showing a window only queues work. Running the event loop for a while lets the first
        // resize and paint happen before a test counts or measures.
        processEventsFor(150);
        views.push_back(std::move(view));
        return widget;
    }

    // Declared first and so destroyed last, after the views that live in this environment.
    GuiTestEnv env{"qogrewidget"};
    OgreCommon* common = nullptr;
    std::vector<std::unique_ptr<RecordingView>> views;
};

}  // namespace

TEST_F(QOgreWidgetTest, NeedsAParent)
{
    RecordingView handler;
    try {
        QOgreWidget widget("orphan", common->mRoot, &handler, nullptr);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Parent widget supplied was uninitialised!");
    }
    // The constructor has to throw before it registers a render window, otherwise the name would
    // stay taken in the root.
    EXPECT_EQ(common->mRoot->getRenderTarget("orphan"), nullptr);
}

TEST_F(QOgreWidgetTest, SmallWidgetGetsAtLeast640By480UntilItsFirstResize)
{
    RecordingView view;
    view.resize(300, 200);
    // Declared after `view`, so it is destroyed first and detaches itself from its parent. The
    // other order would make the view delete an object on the stack.
    QOgreWidget widget("small", common->mRoot, &view, &view);
    EXPECT_LT(widget.width(), 640);
    EXPECT_EQ(widget.getRenderWindow()->getWidth(), 640u);
    EXPECT_EQ(widget.getRenderWindow()->getHeight(), 480u);
    view.setCentralWidget(&widget);
    view.show();
    processEventsFor(150);
    // Once shown as the central widget, the render window follows the widget's real size and the
    // minimum of 640 by 480 no longer applies.
    EXPECT_EQ(int(widget.getRenderWindow()->getWidth()), widget.width());
    EXPECT_EQ(int(widget.getRenderWindow()->getHeight()), widget.height());
}

TEST_F(QOgreWidgetTest, InputEventsReachTheViewUnchangedPaintAndResizeNever)
{
    QOgreWidget* widget = makeView("input", QSize(700, 520), Ogre::ColourValue(0.2f, 0.3f, 0.8f));
    auto* view = static_cast<RecordingView*>(widget->parentWidget());
    // Drops the calls recorded while the view was being shown, so that only the events sent below
    // are compared.
    view->calls.clear();

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 20), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 20), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(11, 21), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(10, 20), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QKeyEvent keyPress(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent keyRelease(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QPaintEvent paint(QRect(0, 0, 10, 10));
    QResizeEvent resize(QSize(710, 530), widget->size());
    // `sendEvent` passes the object itself, so equal addresses prove that the view received the
    // very event and not a copy.
    const std::vector<std::pair<std::string, QEvent*>> sent = {
        {"press", &press}, {"release", &release}, {"move", &move}, {"double", &twice},
        {"wheel", &wheel}, {"keyPress", &keyPress}, {"keyRelease", &keyRelease}};
    for (const auto& item : sent)
        QCoreApplication::sendEvent(widget, item.second);
    // Paint and resize are missing from `sent`. The exact comparison below would fail if either
    // one reached the view.
    QCoreApplication::sendEvent(widget, &paint);
    QCoreApplication::sendEvent(widget, &resize);
    EXPECT_EQ(view->calls, sent);
}

TEST_F(QOgreWidgetTest, PaintOfOneViewRendersEveryViewAndFocusRendersAtOnce)
{
    QOgreWidget* first = makeView("first", QSize(700, 520), Ogre::ColourValue(0.8f, 0.1f, 0.1f));
    QOgreWidget* second = makeView("second", QSize(700, 520), Ogre::ColourValue(0.1f, 0.8f, 0.1f));
    UpdateCounter firstCount, secondCount;
    // Attached after both views were shown, so the frames of their first display are not counted.
    first->getRenderWindow()->addListener(&firstCount);
    second->getRenderWindow()->addListener(&secondCount);

    QPaintEvent paint(first->rect());
    // One paint sent to the first widget moves both counters from 0 to 1. The focus event below
    // moves only the second, from 1 to 2.
    QCoreApplication::sendEvent(first, &paint);
    EXPECT_EQ(firstCount.updates, 1);
    EXPECT_EQ(secondCount.updates, 1);

    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(second, &focus);
    EXPECT_EQ(firstCount.updates, 1);
    EXPECT_EQ(secondCount.updates, 2);
    // The counters are locals, while the windows live on until `TearDown`. A listener left
    // attached would dangle.
    first->getRenderWindow()->removeListener(&firstCount);
    second->getRenderWindow()->removeListener(&secondCount);

    // The frame shows the viewport's colour (read from the screen, not from the widget).
    Ogre::RenderWindow* window = second->getRenderWindow();
    // False means render without swapping. The frame is written to the file first and shown by
    // `swapBuffers` afterwards.
    window->update(false);
    const std::string file = std::string(SLICER_BUILD_DIR) + "/qogrewidget-green.png";
    window->writeContentsToFile(file);
    window->swapBuffers();
    const QImage image(QString::fromStdString(file));
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    // The second view's background of (0.1, 0.8, 0.1) is about (26, 204, 26) in bytes, so both
    // limits leave room for rounding. The first view's red would fail them.
    EXPECT_GT(centre.green(), 150);
    EXPECT_LT(centre.red(), 80);
}

TEST_F(QOgreWidgetTest, ClosedViewTakesItsRenderWindowAlong)
{
    // The first view closes first: its window was the first the root made.
    makeView("closed", QSize(700, 520), Ogre::ColourValue::Red);
    makeView("kept", QSize(700, 520), Ogre::ColourValue::Blue);
    // Destroys the first view with its widget, which has to remove the render window from the root
    // as well.
    views.erase(views.begin());
    EXPECT_EQ(common->mRoot->getRenderTarget("closed"), nullptr);
    ASSERT_NE(common->mRoot->getRenderTarget("kept"), nullptr);
    // Rendering must still work with the remaining window after the first one is gone.
    common->mRoot->renderOneFrame();
}

// The render system is chosen by its exact name; without it the set-up fails.
TEST(OgreCommon, WithoutTheGLPluginSelectRenderSystemThrows)
{
    GuiTestEnv env("ogrecommon-no-gl");
    {
        // The inner scope closes the stream, so the file is complete on disk before OGRE reads it.
        // It lists an image codec as its only plugin, so no renderer is available.
        std::ofstream cfg("plugins.cfg", std::ios::trunc);
        cfg << "PluginFolder=" << OGRE_PLUGIN_DIR_FOR_TESTS << "\nPlugin=Codec_STBI\n";
    }
    OgreCommon common;
    EXPECT_DOUBLE_EQ(common.mSceneScale, 10.0);
    common.setupResources();
    try {
        common.selectRenderSystem();
        // ADD_FAILURE lets the test go on, where FAIL would return and skip the delete of the root
        // below.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "We were unable to find the OpenGL renderer in ogre's list, cannot continue");
    }
    EXPECT_EQ(common.mRenderSystem, nullptr);
    delete common.mRoot;
}

TEST(OgreCommon, ResourceLocationsComeFromResourcesCfg)
{
    GuiTestEnv env("ogrecommon-resources");
    std::filesystem::create_directories(env.work + "/media-a");
    {
        std::ofstream cfg("resources.cfg", std::ios::trunc);
        cfg << "[Extra]\nFileSystem = " << env.work << "/media-a\n";
    }
    OgreCommon common;
    common.setupResources();
    common.selectRenderSystem();
    // Selecting a render system does not create a window.
    EXPECT_EQ(common.mRenderWindow, nullptr);
    EXPECT_EQ(common.mRenderSystem->getName(), "OpenGL Rendering Subsystem");
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    ASSERT_TRUE(groups.resourceGroupExists("Extra"));
    EXPECT_TRUE(groups.resourceLocationExists(env.work + "/media-a", "Extra"));
    // no background workers, whose shutdown can hang the root's destruction
    auto* queue = dynamic_cast<Ogre::DefaultWorkQueueBase*>(common.mRoot->getWorkQueue());
    ASSERT_NE(queue, nullptr);
    // Zero threads means that destroying the root has no worker to wait for.
    EXPECT_EQ(queue->getWorkerThreadCount(), 0u);
    delete common.mRoot;
}

// Only the renderer named exactly "OpenGL Rendering Subsystem" is taken, wherever it stands
// in the list; another OpenGL renderer alone is not.
TEST(OgreCommon, TheRenderSystemIsChosenByItsExactName)
{
    // `chosen` tells which way a case must end: with the renderer selected, or with an exception
    // and `mRenderSystem` still null.
    struct Case {
        const char* name;
        std::vector<const char*> plugins;  // in the order of "plugins.cfg"
        bool chosen;
    };
    const Case cases[] = {
        {"other renderer only", {"RenderSystem_GL3Plus"}, false},
        {"other renderer listed first", {"RenderSystem_GL3Plus", "RenderSystem_GL"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiTestEnv env("ogrecommon-renderer");
        {
            std::ofstream cfg("plugins.cfg", std::ios::trunc);
            cfg << "PluginFolder=" << OGRE_PLUGIN_DIR_FOR_TESTS << "\n";
            for (const char* plugin : c.plugins)
                cfg << "Plugin=" << plugin << "\n";
        }
        OgreCommon common;
        common.setupResources();
        ASSERT_EQ(common.mRoot->getAvailableRenderers().size(), c.plugins.size());
        // In both cases another renderer stands first, so code that simply took the first entry
        // would be caught.
        EXPECT_NE(common.mRoot->getAvailableRenderers()[0]->getName(), "OpenGL Rendering Subsystem");
        try {
            common.selectRenderSystem();
            // Reached only when nothing was thrown, which is wrong for a case that expects no
            // renderer.
            EXPECT_TRUE(c.chosen) << "no exception";
            ASSERT_NE(common.mRenderSystem, nullptr);
            EXPECT_EQ(common.mRenderSystem->getName(), "OpenGL Rendering Subsystem");
            EXPECT_EQ(common.mRoot->getRenderSystem(), common.mRenderSystem);
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(c.chosen) << e.what();
            EXPECT_EQ(common.mRenderSystem, nullptr);
        }
        // OGRE allows one root at a time, so it has to go before the next case creates its own.
        delete common.mRoot;
    }
}
