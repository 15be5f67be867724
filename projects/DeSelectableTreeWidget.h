#pragma once

#include <QTreeWidget>

class QMouseEvent;

// A tree whose selection a left click on empty space clears; a right click there keeps it,
// so a context menu still acts on the current item.
class DeSelectableTreeWidget : public QTreeWidget {
public:
    explicit DeSelectableTreeWidget(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
