#pragma once
// Shows a window on top of the others and gives it the focus.
#include <QWidget>

inline void showRaiseActivate(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
