#pragma once

#include <memory>

#include <QDialog>

class OgreViewer;
class QTreeWidget;
class QuickSlicer;

// The quick slicer dialog of one plate. The result of its last run is shared, so a
// toolpath view that shows it keeps it alive. The dialog's pages and checks grow here.
class QuickSliceDialog : public QDialog {
    Q_OBJECT
public:
    QuickSliceDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QuickSliceDialog() override;

    OgreViewer* viewer = nullptr;
    std::shared_ptr<QuickSlicer> quickSlicer;  // null before the first run
    bool profileLoaded = false;
    QTreeWidget* cfgTreeMeshes = nullptr;  // Qt child
};
