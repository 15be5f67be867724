// The step buttons and keys of the transform views and the gizmos, and their typed values.
// Filled with their tools; until then they change nothing.
#include "viewer/OgreViewer.h"

void OgreViewer::onXUpTranslate() {}
void OgreViewer::onXUpTranslate(double, double*) {}
void OgreViewer::onXDownTranslate() {}
void OgreViewer::onXDownTranslate(double, double*) {}
void OgreViewer::onYUpTranslate() {}
void OgreViewer::onYUpTranslate(double, double*) {}
void OgreViewer::onYDownTranslate() {}
void OgreViewer::onYDownTranslate(double, double*) {}
void OgreViewer::onZUpTranslate() {}
void OgreViewer::onZUpTranslate(double, double*) {}
void OgreViewer::onZDownTranslate() {}
void OgreViewer::onZDownTranslate(double, double*) {}
void OgreViewer::onXUpTranslateGroup(QTreeWidgetItem*, double) {}
void OgreViewer::onXDownTranslateGroup(QTreeWidgetItem*, double) {}
void OgreViewer::onYUpTranslateGroup(QTreeWidgetItem*, double) {}
void OgreViewer::onYDownTranslateGroup(QTreeWidgetItem*, double) {}
void OgreViewer::onZUpTranslateGroup(QTreeWidgetItem*, double) {}
void OgreViewer::onZDownTranslateGroup(QTreeWidgetItem*, double) {}
void OgreViewer::onXUpTranslateMesh(QTreeWidgetItem*, double) {}
void OgreViewer::onXDownTranslateMesh(QTreeWidgetItem*, double) {}
void OgreViewer::onYUpTranslateMesh(QTreeWidgetItem*, double) {}
void OgreViewer::onYDownTranslateMesh(QTreeWidgetItem*, double) {}
void OgreViewer::onZUpTranslateMesh(QTreeWidgetItem*, double) {}
void OgreViewer::onZDownTranslateMesh(QTreeWidgetItem*, double) {}
void OgreViewer::onXLineEditTranslate() {}
void OgreViewer::onYLineEditTranslate() {}
void OgreViewer::onZLineEditTranslate() {}
void OgreViewer::onXLineEditTranslateTRS() {}
void OgreViewer::onYLineEditTranslateTRS() {}
void OgreViewer::onZLineEditTranslateTRS() {}
void OgreViewer::onXLineEditTranslateDock() {}
void OgreViewer::onYLineEditTranslateDock() {}
void OgreViewer::onZLineEditTranslateDock() {}

void OgreViewer::onXUpRotate() {}
void OgreViewer::onXUpRotate(double, double*) {}
void OgreViewer::onXDownRotate() {}
void OgreViewer::onXDownRotate(double, double*) {}
void OgreViewer::onYUpRotate() {}
void OgreViewer::onYUpRotate(double, double*) {}
void OgreViewer::onYDownRotate() {}
void OgreViewer::onYDownRotate(double, double*) {}
void OgreViewer::onZUpRotate() {}
void OgreViewer::onZUpRotate(double, double*) {}
void OgreViewer::onZDownRotate() {}
void OgreViewer::onZDownRotate(double, double*) {}
void OgreViewer::onXUpRotateGroup(QTreeWidgetItem*, double) {}
void OgreViewer::onXDownRotateGroup(QTreeWidgetItem*, double) {}
void OgreViewer::onYUpRotateGroup(QTreeWidgetItem*, double) {}
void OgreViewer::onYDownRotateGroup(QTreeWidgetItem*, double) {}
void OgreViewer::onZUpRotateGroup(QTreeWidgetItem*, double) {}
void OgreViewer::onZDownRotateGroup(QTreeWidgetItem*, double) {}
void OgreViewer::onXUpRotateMesh(QTreeWidgetItem*, double) {}
void OgreViewer::onXDownRotateMesh(QTreeWidgetItem*, double) {}
void OgreViewer::onYUpRotateMesh(QTreeWidgetItem*, double) {}
void OgreViewer::onYDownRotateMesh(QTreeWidgetItem*, double) {}
void OgreViewer::onZUpRotateMesh(QTreeWidgetItem*, double) {}
void OgreViewer::onZDownRotateMesh(QTreeWidgetItem*, double) {}
void OgreViewer::onLineEditRotate() {}
void OgreViewer::onLineEditRotateTRS() {}
void OgreViewer::onLineEditRotateDock() {}

void OgreViewer::onScaleUp() {}
void OgreViewer::onScaleUp(double, double*) {}
void OgreViewer::onScaleDown() {}
void OgreViewer::onScaleDown(double, double*) {}
void OgreViewer::onScaleXUp() {}
void OgreViewer::onScaleXUp(double, double*) {}
void OgreViewer::onScaleXDown() {}
void OgreViewer::onScaleXDown(double, double*) {}
void OgreViewer::onScaleYUp() {}
void OgreViewer::onScaleYUp(double, double*) {}
void OgreViewer::onScaleYDown() {}
void OgreViewer::onScaleYDown(double, double*) {}
void OgreViewer::onScaleZUp() {}
void OgreViewer::onScaleZUp(double, double*) {}
void OgreViewer::onScaleZDown() {}
void OgreViewer::onScaleZDown(double, double*) {}
void OgreViewer::onScaleXYZLineEdit() {}
void OgreViewer::onScaleObjectWidthLineEdit() {}
void OgreViewer::onScaleObjectHeightLineEdit() {}
void OgreViewer::onScaleObjectLengthLineEdit() {}
void OgreViewer::onScaleXYZLineEditTRS() {}
void OgreViewer::onScaleObjectWidthLineEditTRS() {}
void OgreViewer::onScaleObjectHeightLineEditTRS() {}
void OgreViewer::onScaleObjectLengthLineEditTRS() {}
void OgreViewer::onScaleXYZLineEditDock() {}
void OgreViewer::onScaleObjectWidthLineEditDock() {}
void OgreViewer::onScaleObjectHeightLineEditDock() {}
void OgreViewer::onScaleObjectLengthLineEditDock() {}
