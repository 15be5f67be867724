#include "viewer/QOgreWidget.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include <Ogre.h>

#include <QApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QSocketNotifier>
#include <QWindow>
#include <QTimer>

#include <xcb/xcb.h>

#include "viewer/IOgreEventHandler.h"

namespace {
QWidget* requireParent(QWidget* parent)
{
    if (parent == nullptr)
        throw std::runtime_error("Parent widget supplied was uninitialised!");
    return parent;
}

// The exposures of the render windows, read on an X connection of our own: OGRE's windows
// are children of ours that Qt's connection never hears of, so a window of another program
// moved off a view would leave its picture there. One per application, its child.
class ExposeWatcher : public QObject
{
public:
    // Null when the program does not run on X or the server cannot be reached.
    static ExposeWatcher* instance()
    {
        static QPointer<ExposeWatcher> watcher;
        if (watcher == nullptr && qApp != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
            xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
            if (xcb_connection_has_error(connection) == 0)
                watcher = new ExposeWatcher(connection);
            else
                xcb_disconnect(connection);
        }
        return watcher;
    }

    void watch(uint32_t window, QOgreWidget* widget)
    {
        widgets_[window] = widget;
        // our own event mask on the window: OGRE's connection keeps its own
        const uint32_t mask = XCB_EVENT_MASK_EXPOSURE;
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }

    void forget(const QOgreWidget* widget)
    {
        for (auto it = widgets_.begin(); it != widgets_.end();)
            it = it->second == widget || it->second == nullptr ? widgets_.erase(it) : std::next(it);
    }

    ~ExposeWatcher() override { xcb_disconnect(connection_); }

private:
    explicit ExposeWatcher(xcb_connection_t* connection) : QObject(qApp), connection_(connection)
    {
        notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { read(); });
    }

    void read()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // the last of a series of exposures; errors (a window already gone) are dropped
            if ((event->response_type & 0x7f) == XCB_EXPOSE) {
                const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
                const auto found = widgets_.find(expose->window);
                if (expose->count == 0 && found != widgets_.end() && found->second != nullptr)
                    found->second->requestRender();
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection_) != 0)
            notifier_->setEnabled(false);  // the server went away: nothing more to read
    }

    xcb_connection_t* connection_;
    QSocketNotifier* notifier_ = nullptr;
    std::map<uint32_t, QPointer<QOgreWidget>> widgets_;  // by render window
};
}  // namespace

QOgreWidget::QOgreWidget(const std::string& renderWindowName, Ogre::Root* root,
                         IOgreEventHandler* handler, QWidget* parent)
    : QWidget(requireParent(parent)), mOgreRoot(root), mOgreEventHandler(handler),
      mWindowName(renderWindowName)
{
    setAttribute(Qt::WA_NativeWindow, true);
    setAttribute(Qt::WA_PaintOnScreen, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFocusPolicy(Qt::StrongFocus);

    // OGRE makes its window a child of our own native window.
    Ogre::NameValuePairList params;
    params["parentWindowHandle"] = Ogre::StringConverter::toString(static_cast<size_t>(winId()));
    params["FSAA"] = "0";
    const unsigned int w = static_cast<unsigned int>(std::max(width(), 640));
    const unsigned int h = static_cast<unsigned int>(std::max(height(), 480));
    mOgreRenderWindow = mOgreRoot->createRenderWindow(renderWindowName, w, h, false, &params);
    mOgreRenderWindow->setActive(true);
    mOgreRenderWindow->setVisible(true);

    size_t ogreWinId = 0;
    mOgreRenderWindow->getCustomAttribute("WINDOW", &ogreWinId);
    assert(ogreWinId != 0 && "ogreWinId");
    if (ExposeWatcher* watcher = ExposeWatcher::instance(); watcher != nullptr && ogreWinId != 0)
        watcher->watch(uint32_t(ogreWinId), this);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // windows over the view closing, and exposures of our own windows
    qApp->installEventFilter(this);
}

QOgreWidget::~QOgreWidget()
{
    if (ExposeWatcher* watcher = ExposeWatcher::instance())
        watcher->forget(this);
    // Our render window goes with us while its root lives; once the root is gone (a view
    // made without a main window may outlive it) it already took the window with it.
    if (mOgreRenderWindow != nullptr && Ogre::Root::getSingletonPtr() == mOgreRoot &&
        mOgreRoot != nullptr && mOgreRoot->getRenderTarget(mWindowName) == mOgreRenderWindow)
        mOgreRoot->destroyRenderTarget(mOgreRenderWindow);
    mOgreRenderWindow = nullptr;
}

Ogre::RenderWindow* QOgreWidget::getRenderWindow() const
{
    assert(mOgreRenderWindow != nullptr && "mOgreRenderWindow");
    return mOgreRenderWindow;
}

void QOgreWidget::mousePressEvent(QMouseEvent* event) { mOgreEventHandler->ogreMousePressEvent(event); }
void QOgreWidget::mouseReleaseEvent(QMouseEvent* event) { mOgreEventHandler->ogreMouseReleaseEvent(event); }
void QOgreWidget::mouseDoubleClickEvent(QMouseEvent* event) { mOgreEventHandler->ogreMouseDoubleClickEvent(event); }
void QOgreWidget::mouseMoveEvent(QMouseEvent* event) { mOgreEventHandler->ogreMouseMoveEvent(event); }
void QOgreWidget::wheelEvent(QWheelEvent* event) { mOgreEventHandler->ogreWheelEvent(event); }
void QOgreWidget::keyPressEvent(QKeyEvent* event) { mOgreEventHandler->ogreKeyPressEvent(event); }
void QOgreWidget::keyReleaseEvent(QKeyEvent* event) { mOgreEventHandler->ogreKeyReleaseEvent(event); }

void QOgreWidget::focusInEvent(QFocusEvent*)
{
    if (mOgreRenderWindow == nullptr)
        return;
    mOgreRenderWindow->setActive(true);
    mOgreRenderWindow->setVisible(true);
    mOgreRenderWindow->update();
}

void QOgreWidget::paintEvent(QPaintEvent*) { renderNow(); }

void QOgreWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    requestRender();
}

void QOgreWidget::requestRender()
{
    if (mRenderPending)
        return;
    mRenderPending = true;
    QMetaObject::invokeMethod(this, &QOgreWidget::renderNow, Qt::QueuedConnection);
}

void QOgreWidget::renderNow()
{
    mRenderPending = false;
    // the main window frees the root before the views: ours may be gone
    if (mOgreRoot == nullptr || mOgreRenderWindow == nullptr || Ogre::Root::getSingletonPtr() != mOgreRoot)
        return;
    syncRenderWindowSize();
    mOgreRoot->renderOneFrame();
}

bool QOgreWidget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Hide:
    case QEvent::Close:
        // another window of the program went away, maybe from over the view
        if (watched->isWidgetType() && watched != window() && static_cast<QWidget*>(watched)->isWindow() &&
            isVisible()) {
            requestRender();
            // the server may unmap the window only after that frame, and the render window,
            // a child window of its own, gets no expose through Qt: draw once more then
            QTimer::singleShot(100, this, &QOgreWidget::requestRender);
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // another window of the program moved over the view uncovers what it leaves
        if (watched->isWidgetType() && watched != window() && static_cast<QWidget*>(watched)->isWindow() &&
            static_cast<QWidget*>(watched)->isVisible() && isVisible())
            requestRender();
        break;
    case QEvent::Expose:
        if (isVisible() && (watched == windowHandle() || watched == window()->windowHandle()))
            requestRender();
        break;
    default:
        break;
    }
    return false;
}

void QOgreWidget::syncRenderWindowSize()
{
    if (mOgreRenderWindow == nullptr)
        return;
    if (int(mOgreRenderWindow->getWidth()) != width() || int(mOgreRenderWindow->getHeight()) != height())
        mOgreRenderWindow->windowMovedOrResized();
}

void QOgreWidget::resizeEvent(QResizeEvent* event)
{
    if (event != nullptr)
        QWidget::resizeEvent(event);
    if (mOgreRenderWindow != nullptr) {
        // The render window is a child of our own window, so it sits at its origin.
        mOgreRenderWindow->reposition(0, 0);
        mOgreRenderWindow->resize(static_cast<unsigned int>(width()),
                                  static_cast<unsigned int>(height()));
        mOgreRenderWindow->windowMovedOrResized();
        // OGRE reads the size back from our native window through its own X connection,
        // which may not see Qt's pending resize yet: look again once Qt has sent it.
        QTimer::singleShot(0, this, &QOgreWidget::syncRenderWindowSize);
    }
    requestRender();
}
