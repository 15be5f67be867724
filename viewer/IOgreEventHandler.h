#pragma once

class QPaintEvent;
class QResizeEvent;
class QMouseEvent;
class QWheelEvent;
class QKeyEvent;

// Receiver of a QOgreWidget's input events. A handler is never deleted through this
// interface, so it declares no destructor. Paint, resize and update are part of the
// interface but never called by the widget, which paints and resizes on its own.
class IOgreEventHandler {
public:
    virtual void ogrePaintEvent(QPaintEvent* pEvent) = 0;
    virtual void ogreResizeEvent(QResizeEvent* rEvent) = 0;
    virtual void ogreUpdate() = 0;
    virtual void ogreMousePressEvent(QMouseEvent* event) = 0;
    virtual void ogreMouseReleaseEvent(QMouseEvent* event) = 0;
    virtual void ogreMouseMoveEvent(QMouseEvent* event) = 0;
    virtual void ogreMouseDoubleClickEvent(QMouseEvent* event) = 0;
    virtual void ogreWheelEvent(QWheelEvent* event) = 0;
    virtual void ogreKeyPressEvent(QKeyEvent* event) = 0;
    virtual void ogreKeyReleaseEvent(QKeyEvent* event) = 0;
};
