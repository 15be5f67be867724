#pragma once

#include <QDialog>
#include <QSqlDatabase>

#include "viewer/tools/OgreViewerPresets.h"

class OgrePathViewer;
class OgreViewer;
class QDoubleSpinBox;

// The step sizes of one 3D view: onShow copies the view's presets into the fields.
class OgreViewerPresetsDialog : public QDialog {
    Q_OBJECT
public:
    OgreViewerPresetsDialog(QSqlDatabase database, QWidget* parent = nullptr,
                            Qt::WindowFlags flags = Qt::WindowFlags());

    OgreViewer* viewer = nullptr;  // the plate viewer whose presets these are
    OgrePathViewer* pathViewer = nullptr;  // when set, the preview whose presets these are
    QSqlDatabase database;
    // One field per step size, in the record's order.
    QDoubleSpinBox* fields[11] = {};

public slots:
    void onShow();
};
