#pragma once

#include <QDialog>

class OgreViewer;
class QLabel;

// Facts about the selected mesh instance; refreshed whenever the viewer's selection changes.
class MeshPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit MeshPropertiesDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Keeps the viewer and follows its selection.
    void setViewer(OgreViewer* viewer);
    OgreViewer* viewer() const { return viewer_; }

    QLabel* selectionLabel = nullptr;
    int refreshes = 0;

signals:
    void modified();

public slots:
    void refresh();

private:
    OgreViewer* viewer_ = nullptr;
};
