#pragma once

#include <map>
#include <string>
#include <vector>

#include <clipper.hpp>

#include <OgreVector.h>

#include <QDialog>
#include <QString>

#include "geometry/ProjectMeshList.h"
#include "geometry/StlReader.h"
#include "ui_bedParametersDialog.h"

class MaterialDialog;
class OgreBed;
class OgrePathViewer;
class OgreViewer;
class QListWidgetItem;
class QSqlDatabase;

namespace Ogre {
class ManualObject;
class MovableObject;
class SceneManager;
class SceneNode;
}  // namespace Ogre

// The bed of one view (size, grid, shape and an optional bed model). The fields hold the
// pending bed; OK copies them into the view's OgreBed and rebuilds its scene objects. The
// fields are also the source of the bed outline handed to the slicers.
class BedParametersDialog : public QDialog, public StlReader<BedParametersDialog> {
    Q_OBJECT
public:
    explicit BedParametersDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~BedParametersDialog() override;

    // Facet callback of the reader (millimetres): appended to the last bed mesh.
    void addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2, double z0, double z1,
                     double z2);

    Ui_bedParametersDialog ui;
    OgreViewer* viewer = nullptr;          // owning plate view, or null
    OgrePathViewer* pathViewer = nullptr;  // owning toolpath view, or null
    Ogre::SceneNode* modelNode = nullptr;  // "My_3DPrinter_", null without a bed model
    std::map<Ogre::SceneNode*, Ogre::ManualObject*> normalsOf;
    // One entry per loaded model file; a new load frees the mesh of the entry it replaces.
    ProjectMeshList bedMeshes;
    std::vector<Ogre::ManualObject*> modelObjects;
    std::map<Ogre::MovableObject*, std::string> materialOf;
    bool modelShown = false;
    MaterialDialog* materialDialog = nullptr;  // child

signals:
    void filenameChanged(QString filename);
    void materialChanged(QString material);

public slots:
    void onBedParameters();
    void updateProperties(double volumeX, double volumeY, double volumeZ, double gridX, double gridY,
                          int bedShapeType);
    void QuickSlice_Profile_Load(QSqlDatabase* myDB, qulonglong pk_quickslicerprofile);
    void Slice_Profile_Load(QSqlDatabase* myDB, qulonglong pk_detailedslicerprofile);
    // One closed path in micrometres around the bed centre, from the fields' texts.
    ClipperLib::Paths getBedPolygons();
    void checkValues();
    void updateModelProperties(bool enabledModel, const QString& filename, const QString& materialName,
                               const QString& positionX, const QString& positionY, const QString& positionZ);
    // Qt's own file dialog; a chosen name is loaded, then announced by `filenameChanged`.
    void setModelFilename();
    void setModelFilename(const QString& filename);
    void setMaterial();
    void showModel();
    void hideModel();
    void onSetModelPosition();
    void setModelPosition(const Ogre::Vector3& newPosition);
    void setModelScale(const Ogre::Vector3& scale);
    bool modelVisible();
    void removeModel();
    void materialDialogOnOK();
    void materialDialogOnCancel();
    void materialDialogItemClicked(QListWidgetItem*);

private:
    // After Cancel: the fields go back to the bed the view shows, so the outline stays the
    // applied one.
    void refillFromBed();
    void readBed(OgreBed& bed);
    void recordModel(OgreBed& bed);
    void loadModelFromFields();
    void repaintViews();
    void loadProfile(QSqlDatabase* db, qlonglong profileKey, const char* slotName, const char* profileQuery,
                     const char* profileBinding);
    Ogre::SceneManager* sceneManager() const;
    double sceneScale() const;
    double unitFactor() const;
};
