// Alignment of the selection, its groups and meshes; Fit to Bed and the scale jobs of whole
// groups; the mesh origins. Filled with their tools; until then they change nothing.
#include "viewer/OgreViewer.h"

void OgreViewer::onXMinAlign() {}
void OgreViewer::onXMaxAlign() {}
void OgreViewer::onXCenterAlign() {}
void OgreViewer::onYMinAlign() {}
void OgreViewer::onYMaxAlign() {}
void OgreViewer::onYCenterAlign() {}
void OgreViewer::onZMinAlign() {}
void OgreViewer::onZMaxAlign() {}
void OgreViewer::onZCenterAlign() {}
void OgreViewer::onXMinAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onXMaxAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onXCenterAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onYMinAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onYMaxAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onYCenterAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onZMinAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onZMaxAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onZCenterAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onXMinAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onXMaxAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onXCenterAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onYMinAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onYMaxAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onYCenterAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onZMinAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onZMaxAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onZCenterAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onZZeroAlignGroup(QTreeWidgetItem*) {}
void OgreViewer::onZZeroAlignMesh(QTreeWidgetItem*) {}

void OgreViewer::onScaleFitToBed() {}
void OgreViewer::onScalePerformJob(Ogre::Vector3, bool, bool) {}
void OgreViewer::onScalePerformJob_MESH(Ogre::Vector3, bool, QTreeWidgetItem*, bool) {}
void OgreViewer::onScalePerformJob_GROUP(Ogre::Vector3, bool, QTreeWidgetItem*, bool) {}

void OgreViewer::onAlignMeshesOrigins() {}
void OgreViewer::onResetMeshesOrigins() {}
void OgreViewer::job_onResetMeshesOrigins(Ogre::ManualObject*, uint, MeshModel*) {}
