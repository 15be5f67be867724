#pragma once

#include <map>
#include <memory>

#include <QDialog>

class OgreViewer;
class GCodePPDialog;
class GCodePPRunner;
class GPXDialog;
class GPXGCodeProcess;
class QCheckBox;
class StatDialog;
class StatusReportDialog;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ogre {
class ManualObject;
}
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
    // Links between the instance objects and their "New instance" items of cfgTreeMeshes.
    std::map<Ogre::ManualObject*, QTreeWidgetItem*> objectTreeItems;
    std::map<QTreeWidgetItem*, Ogre::ManualObject*> treeItemObjects;

    // The plate was cleared: the trees, their maps and the last result (with the plate's project record) go.
    void clearPlater();

    // sub-windows: statistics and status reports of the runs, kept for the dialog's life
    StatDialog* statDialog = nullptr;                  // child
    StatusReportDialog* statusReportDialog = nullptr;  // child
    GCodePPDialog* gcodePPDialog = nullptr;            // child: the global post-processing commands
    GCodePPRunner* gcodePPRunner = nullptr;            // child
    GPXDialog* gpxDialog = nullptr;                    // child
    GPXGCodeProcess* gpxGCodeProcess = nullptr;        // child
    QCheckBox* UseGPX = nullptr;                       // child: the G-code save starts the converter
    void showGCodePPDialog();
    void showGCodePPRDialog();
    void showGPXGCodeDialog();
    void showGPXGCodeProcessDialog();
    void createDialogs();
    void showQuickSliceDialog(bool readOnly);
    void ShowStatistics();
    void ShowStatusReports();
    // Runs a job assembled from the dialog with the statistics and status report windows
    // emptied first; the job becomes the dialog's result and the main window's result
    // commands follow it.
    void runQuickSliceJob(std::shared_ptr<QuickSlicer> job);
    // end of sub-windows
};
