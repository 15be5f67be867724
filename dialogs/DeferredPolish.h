#pragma once
// Every widget posts itself a polish request when it is made. A window that builds many
// hidden sub-dialogs would have each restyled by the next event loop pass, shown or not,
// and deleting one still unpolished scans the whole event queue once per widget. A widget
// is polished anyway when it is shown, so the builder drops the requests in one pass.
#include <QCoreApplication>
#include <QEvent>

inline void dropPendingPolishRequests()
{
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
}
