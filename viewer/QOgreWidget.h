#pragma once

#include <string>

#include <QWidget>

class IOgreEventHandler;

namespace Ogre {
class Root;
class RenderWindow;
}  // namespace Ogre

// Hosts one OGRE render window inside a view and forwards mouse, wheel and key events to
// the view's IOgreEventHandler unchanged. A paint event renders one frame of the whole
// root (every open view). The render window lives inside the widget's own native window
// (Qt 5 cannot adopt a foreign window as a widget), so Qt never learns that a window over
// it went away: the widget renders again when it is shown, resized or exposed, when any
// other window of the program hides or closes (dialogs, menus, progress windows), and on
// requestRender, one frame per event-loop turn.
class QOgreWidget : public QWidget {
    Q_OBJECT
public:
    // Throws std::runtime_error when `parent` is null; OGRE's exceptions of the render
    // window creation pass through. `renderWindowName` must be unique within the root.
    QOgreWidget(const std::string& renderWindowName, Ogre::Root* root,
                IOgreEventHandler* handler, QWidget* parent);
    ~QOgreWidget() override;

    Ogre::RenderWindow* getRenderWindow() const;

    QPaintEngine* paintEngine() const override { return nullptr; }

public slots:
    // A frame at the next turn of the event loop; requests until then make one frame.
    void requestRender();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Brings the render window's size in step with the widget's when they differ.
    void syncRenderWindowSize();
    void renderNow();

    Ogre::Root* mOgreRoot = nullptr;                  // shared, not owned
    Ogre::RenderWindow* mOgreRenderWindow = nullptr;  // ours, registered with the root
    IOgreEventHandler* mOgreEventHandler = nullptr;   // the view, not owned
    std::string mWindowName;
    bool mRenderPending = false;
};
