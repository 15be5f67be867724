#include "projects/DeSelectableTreeWidget.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

DeSelectableTreeWidget::DeSelectableTreeWidget(QWidget* parent) : QTreeWidget(parent) {}

void DeSelectableTreeWidget::mousePressEvent(QMouseEvent* event)
{
    // the index is taken before the base handling moves the current item
    const QModelIndex index = indexAt(event->pos());
    const bool right = (event->buttons() & Qt::RightButton) != 0;
    const bool offItems = index.row() == -1 && index.column() == -1;
    // the view clears an extended selection on a press off the items (at its release): a
    // right press there is left out, so the context menu acts on what was selected
    if (right && offItems)
        return;
    QTreeWidget::mousePressEvent(event);
    if (offItems) {
        clearSelection();
        setCurrentItem(nullptr);
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Select);
    }
}
