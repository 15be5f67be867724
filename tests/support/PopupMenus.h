#pragma once
// Context menus in GUI tests: a menu run with exec() is caught while it is shown, read,
// and closed or answered by the keyboard, as a user would.

#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "support/LogCapture.h"
#include "support/GuiTestEnv.h"

namespace popup {

// A click on the menu's title in the window's menu bar, then on `entry` (which must be
// enabled), then 20 ms of events; what the entry prints is not shown.
inline void chooseFromMenuBar(QMainWindow& window, QMenu* menu, QAction* entry)
{
    QMenuBar* bar = window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(processEventsUntil([menu] { return menu->isVisible(); }, 3000)) << menu->title().toStdString();
    ASSERT_TRUE(entry->isEnabled()) << entry->text().toStdString();
    LogCapture quiet;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    processEventsFor(20);
}

// A key press and release, as the keyboard sends them.
inline void pressKey(QWidget* widget, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Every action of the menu and its sub-menus, separators left out.
inline QList<QAction*> allActions(QMenu* menu) {
    QList<QAction*> out;
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr)
            out << allActions(action->menu());
        else if (!action->isSeparator())
            out << action;
    }
    return out;
}

// Every entry in menu order, sub-menus opened in place: "Edit/Undo", "-" for separators.
inline QStringList entries(QMenu* menu, const QString& prefix = QString()) {
    QStringList out;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            out << prefix + "-";
        else if (action->menu() != nullptr)
            out << entries(action->menu(), prefix + action->text() + "/");
        else
            out << prefix + action->text();
    }
    return out;
}

// Chooses an entry by the keyboard, as a user would, opening its sub-menu first.
inline bool chooseEntry(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) {
            if (!allActions(action->menu()).isEmpty()) {
                for (QAction* inner : allActions(action->menu()))
                    if (inner->text() == text && inner->parent() != nullptr) {
                        menu->setActiveAction(action);
                        pressKey(menu, Qt::Key_Right);
                        return chooseEntry(action->menu(), text);
                    }
            }
        } else if (action->text() == text) {
            menu->setActiveAction(action);
            pressKey(menu, Qt::Key_Return);
            return true;
        }
    }
    return false;
}

// Opens the context menu through `open`, hands the popup to `look` and closes it with
// Escape, or with `choose` pressed when given. A popup that closed before it was seen
// (a window shown just before may take the focus from it) is opened again.
inline void withMenu(const std::function<void()>& open, const std::function<void(QMenu*)>& look,
                     const QString& choose = QString()) {
    bool seen = false;
    QTimer poll;  // ends with this call, so it never fires into a later menu
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        poll.stop();
        seen = true;
        look(menu);
        if (!choose.isEmpty() && chooseEntry(menu, choose)) return;
        menu->close();
    });
    for (int attempt = 0; attempt < 5 && !seen; ++attempt) {
        poll.start();
        open();
        poll.stop();
    }
    EXPECT_TRUE(seen);
}

}  // namespace popup
