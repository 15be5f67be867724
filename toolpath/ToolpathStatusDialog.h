#pragma once

#include <QDialog>

#include "ui_pathViewerExtruder.h"

class GCodeExtruder;
class OgrePathViewer;
class TravelOrderItem;

// The printer's state where playback stands: the print-order item, the extruder's tool,
// print, XY move and retraction speeds (mm/s while the unit box is checked, else mm/min)
// and temperature. It only shows: nothing typed into it is read back. The item and the
// extruder are read in place and belong to the result the preview shows, which outlives
// the dialog. GUI thread only.
class ToolpathStatusDialog : public QDialog {
    Q_OBJECT
public:
    explicit ToolpathStatusDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ToolpathStatusDialog() override;

    OgrePathViewer* pathViewer = nullptr;       // set by the window; not read here
    GCodeExtruder* currentExtruder = nullptr;   // shown last; not owned
    TravelOrderItem* currentItem = nullptr;     // shown last; not owned
    Ui_pathViewerExtruder ui;

public slots:
    // A null extruder only forgets the last one; the fields keep their text.
    void updateExtruderData(GCodeExtruder* extruder);
    // A null item only forgets the last one.
    void updateTravelOrder(TravelOrderItem* item);
    void updateData(TravelOrderItem* item, GCodeExtruder* extruder);
    // Shows the remembered extruder again in the unit now chosen; `value` is not read.
    void onChangeSpeedUnit(int value);
};
