#include "viewer/QOgreWidget.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include <Ogre.h>

#include <QApplication>
#include <QResizeEvent>
#include <QWindow>
#include <QTimer>

#include "viewer/IOgreEventHandler.h"

namespace {
QWidget* requireParent(QWidget* parent)
{
    if (parent == nullptr)
        throw std::runtime_error("Parent widget supplied was uninitialised!");
    return parent;
}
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
    (void)ogreWinId;
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // windows over the view closing, and exposures of our own windows
    qApp->installEventFilter(this);
}

QOgreWidget::~QOgreWidget()
{
    // Our render window goes with us while its root lives; once the root is gone (the
    // main window deletes it before the views) it already took the window with it.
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
