// The plate draws itself again whenever a window over it goes away: what the screen shows
// is checked, without any mouse event over the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QScreen>

#include <xcb/xcb.h>

#include "support/ProjectWindowTest.h"
#include "viewer/QOgreWidget.h"

namespace {

class PlateRedrawTest : public ProjectWindowTest {
protected:
    PlateRedrawTest() : ProjectWindowTest("plateredraw") {}

    // The view's centre pixel as the screen shows it.
    QRgb centreOnScreen()
    {
        QOgreWidget* view = viewer->ogreWidget;
        QScreen* screen = view->screen() != nullptr ? view->screen() : QGuiApplication::primaryScreen();
        const QImage image = screen->grabWindow(view->winId()).toImage();
        return image.pixel(image.width() / 2, image.height() / 2);
    }
    static bool near(QRgb a, QRgb b)
    {
        return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
               std::abs(qBlue(a) - qBlue(b)) <= 8;
    }
    // A window of one colour over the middle of the view.
    void placeOverTheView(QWidget* window)
    {
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor(255, 0, 255));
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        const QPoint centre = viewer->ogreWidget->mapToGlobal(viewer->ogreWidget->rect().center());
        window->setGeometry(centre.x() - 150, centre.y() - 100, 300, 200);
    }
};

}  // namespace

TEST_F(PlateRedrawTest, ClosingAWindowOverThePlateShowsTheBedAgain)
{
    // other tests' windows may come and go on the same display: wait for the plate
    ASSERT_TRUE(processEventsUntil([this] { return qGray(centreOnScreen()) != 0; }, 5000))
        << "the bed is not drawn at the centre";
    const QRgb bed = centreOnScreen();

    struct Case {
        const char* what;
        std::function<QWidget*()> make;
    };
    const Case cases[] = {
        {"dialog", [this] { return new QDialog(viewer); }},
        {"menu", [this] {
             auto* menu = new QMenu(viewer);
             menu->addAction("Import Models");
             return static_cast<QWidget*>(menu);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* window = c.make();
        placeOverTheView(window);
        window->show();
        ASSERT_TRUE(processEventsUntil([&] { return !near(centreOnScreen(), bed); }, 5000))
            << "the window does not cover the view's centre";
        window->close();
        delete window;
        // no mouse event: only the view's own redraw can bring the bed back
        processEventsUntil([&] { return near(centreOnScreen(), bed); }, 3000);
        const QRgb after = centreOnScreen();
        EXPECT_TRUE(near(after, bed)) << std::hex << after << " instead of the bed's " << bed;
        EXPECT_NE(qGray(after), 0);
    }
}

TEST_F(PlateRedrawTest, AWindowMovedAcrossThePlateLeavesTheBedBehindIt)
{
    ASSERT_TRUE(processEventsUntil([this] { return qGray(centreOnScreen()) != 0; }, 5000))
        << "the bed is not drawn at the centre";
    const QRgb bed = centreOnScreen();
    QDialog window(viewer);
    placeOverTheView(&window);
    window.show();
    ASSERT_TRUE(processEventsUntil([&] { return !near(centreOnScreen(), bed); }, 5000))
        << "the window does not cover the view's centre";
    // across the view in steps and off it, shown all along
    const QRect view(viewer->ogreWidget->mapToGlobal(QPoint(0, 0)), viewer->ogreWidget->size());
    for (int x = window.x(); x > view.left() - window.width() - 20; x -= 60) {
        window.move(x, window.y());
        QApplication::processEvents();
    }
    window.move(view.left() - window.width() - 20, window.y());
    ASSERT_TRUE(window.isVisible());
    processEventsUntil([&] { return near(centreOnScreen(), bed); }, 3000);
    const QRgb after = centreOnScreen();
    EXPECT_TRUE(near(after, bed)) << std::hex << after << " instead of the bed's " << bed;
}

// A window of another program: its own X connection, so Qt hears nothing of it, and the
// view only learns of the uncovered area from the server's exposures of OGRE's window.
TEST_F(PlateRedrawTest, AnotherProgramsWindowMovedAcrossThePlateLeavesTheBedBehindIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    ASSERT_TRUE(processEventsUntil([this] { return qGray(centreOnScreen()) != 0; }, 5000))
        << "the bed is not drawn at the centre";
    const QRgb bed = centreOnScreen();

    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
    const xcb_window_t window = xcb_generate_id(other);
    const QPoint centre = viewer->ogreWidget->mapToGlobal(viewer->ogreWidget->rect().center());
    const QRect view(viewer->ogreWidget->mapToGlobal(QPoint(0, 0)), viewer->ogreWidget->size());
    // magenta, placed by itself: no window manager is asked
    const uint32_t values[] = {0xff00ff, 1};
    xcb_create_window(other, XCB_COPY_FROM_PARENT, window, screen->root, int16_t(centre.x() - 150),
                      int16_t(centre.y() - 100), 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(other, window);
    xcb_flush(other);
    ASSERT_TRUE(processEventsUntil([&] { return !near(centreOnScreen(), bed); }, 5000))
        << "the window does not cover the view's centre";

    // across the view in steps and off it, mapped all along
    int x = centre.x() - 150;
    for (; x > view.left() - 300 - 20; x -= 60) {
        const uint32_t at[] = {uint32_t(x), uint32_t(centre.y() - 100)};
        xcb_configure_window(other, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
        xcb_flush(other);
        QApplication::processEvents();
    }
    const uint32_t off[] = {uint32_t(view.left() - 300 - 20), uint32_t(centre.y() - 100)};  // sign-extended
    xcb_configure_window(other, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, off);
    xcb_flush(other);
    processEventsUntil([&] { return near(centreOnScreen(), bed); }, 3000);
    const QRgb after = centreOnScreen();
    EXPECT_TRUE(near(after, bed)) << std::hex << after << " instead of the bed's " << bed;
    xcb_destroy_window(other, window);
    xcb_disconnect(other);
}
