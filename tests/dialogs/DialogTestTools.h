#pragma once

// Small tools of the dialog tests: typing as a user does, and watching message boxes appear.
#include <utility>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "support/GuiTestEnv.h"

namespace dialogtesttools {

// Replaces the field's text by typing in its shown, active window, then gives the focus to
// `next`, which ends the edit (editingFinished) as a user's move would. False when the window
// cannot become active.
inline bool typeThenLeave(QLineEdit* field, const QString& text, QWidget* next)
{
    if (!showActive(field->window()))
        return false;
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
    next->setFocus();
    QCoreApplication::processEvents();
    return true;
}

// One key press per character, sent to the widget (a line edit emits textEdited for each).
inline void type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
    }
}

// Brings the page holding `widget` forward in every tab widget above it, by clicks on the tabs.
inline void clickTabsTo(QWidget* widget)
{
    std::vector<std::pair<QTabWidget*, QWidget*>> path;
    for (QWidget* child = widget; child != nullptr && child->parentWidget() != nullptr; child = child->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget()->parentWidget()))
            if (tabs->indexOf(child) >= 0)
                path.emplace_back(tabs, child);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        QTabBar* bar = it->first->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(it->first->indexOf(it->second)).center());
        ASSERT_EQ(it->first->currentWidget(), it->second);
    }
}

// Types into a table cell as a user does: a click on it, F2, the text over the old one, Enter.
inline void typeIntoCell(QTableWidgetItem* cell, const QString& text)
{
    QTableWidget* table = cell->tableWidget();
    ASSERT_TRUE(showActive(table->window()));  // a menu or a new window may have taken it
    table->scrollToItem(cell);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualItemRect(cell).center());
    QTest::keyClick(table, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no cell editor opened; table enabled " << table->isEnabled() << " visible "
                               << table->isVisible() << " flags " << int(cell->flags());
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits the edit once the key is handled
}

// Records, at the moment each message box is shown, whether `watched` was visible then.
class BoxShowWatch : public QObject {
public:
    explicit BoxShowWatch(QWidget* watched) : watched_(watched) { qApp->installEventFilter(this); }
    ~BoxShowWatch() override { qApp->removeEventFilter(this); }

    std::vector<bool> watchedVisible;

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(object) != nullptr)
            watchedVisible.push_back(watched_ != nullptr && watched_->isVisible());
        return false;
    }

private:
    QPointer<QWidget> watched_;
};

}  // namespace dialogtesttools
