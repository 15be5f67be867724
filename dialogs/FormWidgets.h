#pragma once

#include <vector>

#include <QWidget>

// A form's own widgets, depth first, appended to out: the windows on it (sub-dialogs,
// range copies) and their children are left out.
inline void collectFormWidgets(QWidget* parent, std::vector<QWidget*>& out)
{
    for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        out.push_back(child);
        collectFormWidgets(child, out);
    }
}
