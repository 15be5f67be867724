#pragma once

// Small tools of the dialog tests: typing as a user does, and watching message boxes appear.
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QWidget>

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
