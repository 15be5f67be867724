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
class Slicer;

// The detailed slicer dialog of one plate. The result of its last run is shared, so a
// toolpath view that shows it keeps it alive. Layer ranges and checks grow here.
class SliceDialog : public QDialog {
    Q_OBJECT
public:
    SliceDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SliceDialog() override;

    OgreViewer* viewer = nullptr;
    std::shared_ptr<Slicer> slicer;  // null before the first run
    QTreeWidget* cfgTreeMeshes = nullptr;  // Qt child
    // Links between the instance objects and their "New instance" items of cfgTreeMeshes.
    std::map<Ogre::ManualObject*, QTreeWidgetItem*> objectTreeItems;
    std::map<QTreeWidgetItem*, Ogre::ManualObject*> treeItemObjects;

    // The plate was cleared: the trees, their maps go.
    void clearPlater();

    // sub-windows: statistics and status reports of the runs, kept for the dialog's life
    StatDialog* statDialog = nullptr;                  // child
    StatusReportDialog* statusReportDialog = nullptr;  // child
    GCodePPDialog* gcodePPDialog = nullptr;            // child: the global post-processing commands
    GCodePPRunner* gcodePPRunner = nullptr;            // child
    GPXDialog* gpxDialog = nullptr;                    // child
    GPXGCodeProcess* gpxProcess = nullptr;        // child
    QCheckBox* UseGPX = nullptr;                       // child: the G-code save starts the converter
    void showGCodePPDialog();
    void showGCodePPRDialog();
    void showGPXGCodeDialog();
    void showGPXGCodeProcessDialog();
    void createDialogs();
    void showSliceDialog();
    void ShowStatistics();
    void ShowStatusReports();
    // Runs a job assembled from the dialog with the statistics and status report windows
    // emptied first; the job becomes the dialog's result and the main window's result
    // commands follow it.
    void runSliceJob(std::shared_ptr<Slicer> job);
    // end of sub-windows
};
