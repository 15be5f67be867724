/*
 * Makes a combo box and two line edits display-only without disabling them: the box gives up focus
 * and gets an event filter that swallows user input, while the fields use Qt's own read-only mode.
 */
#include "dialogs/ReadOnlySummary.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

void ReadOnlySummary::apply(QComboBox* kind, QLineEdit* density, QLineEdit* overlap)
{
    if (kind != nullptr)
        new ReadOnlySummary(kind);
    for (QLineEdit* field : {density, overlap}) {
        if (field != nullptr)
            field->setReadOnly(true);
    }
}

ReadOnlySummary::ReadOnlySummary(QComboBox* kind) : QObject(kind)
{
    kind->setFocusPolicy(Qt::NoFocus);
    kind->installEventFilter(this);
}

// Clicks, wheel, keys and the context menu never reach the box, so its list never opens.
bool ReadOnlySummary::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        // Returning true ends delivery; painting and other events pass through, so values set by
        // code still appear.
        return true;
    default:
        return false;
    }
}
