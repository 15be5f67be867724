// Stored support configurations of one mesh instance: regenerating the grid and taking a
// stored configuration back.
#include "dialogs/MeshInstanceSupport.h"

#include <iostream>
#include <memory>

#include <Ogre.h>

#include <QApplication>
#include <QMessageBox>

#include "geometry/MeshModel.h"
#include "slicing/supports/FaceSupports.h"
#include "viewer/OgreViewer.h"

void MeshInstanceSupport::generateFacesSupports(bool noQuestion)
{
    QWidget* parent = viewer;
    if (cGrid != nullptr) {
        if (!noQuestion &&
            QMessageBox::question(parent, QObject::tr("Generate Supports"),
                                  QObject::tr("Are you sure to regenerate the faces supports it will overwrite "
                                              "existing supports configuration ?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes)
            return;
        cGrid->clear();
        delete cGrid;
        cGrid = nullptr;
        delete placedModel;
        placedModel = nullptr;
    }
    if (viewer == nullptr)
        return;
    // The entry that holds this state: positions shift when an earlier file leaves the list.
    const ProjectMeshEntry* held = nullptr;
    size_t slot = 0;
    for (const ProjectMeshEntry& candidate : viewer->meshList.entries)
        for (size_t k = 0; k < candidate.supports.size() && held == nullptr; ++k)
            if (candidate.supports[k] == this) {
                held = &candidate;
                slot = k;
            }
    if (held == nullptr || held->mesh == nullptr || slot >= held->instances.size())
        return;
    const ProjectMeshEntry& entry = *held;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    cGrid = new FaceSupports();
    cGrid->init(uiConf.gridXInc, uiConf.gridYInc, uiConf.supportAngle, uiConf.bedMinimumZHeight,
                uiConf.modelMinimumZHeight, uiConf.mergeMaximumZHeight, uiConf.minSupportSurfaceArea);
    std::cout << "generateFacesSupports" << " gridXInc = " << uiConf.gridXInc << " gridYInc = " << uiConf.gridYInc
              << " supportAngle = " << uiConf.supportAngle << " bedMinimumZHeight = " << uiConf.bedMinimumZHeight
              << " modelMinimumZHeight = " << uiConf.modelMinimumZHeight
              << " mergeMaximumZHeight = " << uiConf.mergeMaximumZHeight
              << " minSupportSurfaceArea = " << uiConf.minSupportSurfaceArea << '\n';

    Ogre::Matrix4 transform = Ogre::Matrix4::IDENTITY;
    viewer->meshList.nodeTransform(transform, entry.instances[slot]);
    double matrix[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            matrix[r * 4 + c] = transform[r][c];
    // the placed copy stays with this state: the generator only borrows it
    setPlacedModel(entry.mesh->transformedCopy(matrix));
    cGrid->setModel(placedModel);
    cGrid->computeBasicModel();
    cGrid->buildGridCells();
    cGrid->computeSupportSurfaces();
    cGrid->prepareSurfaces();
    cGrid->generateSurfacesPillars();
    cGrid->computeSurfacesPillars();
    cGrid->applyZHeightFilters();
    QApplication::restoreOverrideCursor();

    if (!cGrid->hasFacesNeedingSupport())
        QMessageBox::information(parent, QObject::tr("Support"),
                                 QObject::tr("The model does not have any face needing a support"));
    if (!cGrid->hasSupportSurfaces())
        QMessageBox::information(parent, QObject::tr("Support"),
                                 QObject::tr("The model does not have any surface needing a support according to "
                                             "parameters"));
}

void MeshInstanceSupport::loadConfigurationAtIndex(int index, bool& desynchronized)
{
    if (index < 0 || index >= storedConfigurations.configurations.size()) {
        desynchronized = true;
        return;
    }
    // the displays of the old grid go with it
    if (sceneManager != nullptr) {
        for (Ogre::MovableObject* object : supportObjects)
            if (object != nullptr)
                sceneManager->destroyMovableObject(object);
        for (Ogre::SceneNode* shown : sceneNodes)
            if (shown != nullptr)
                sceneManager->destroySceneNode(shown);
    }
    supportObjects.clear();
    sceneNodes.clear();
    if (cGrid != nullptr) {
        cGrid->clear();
        delete cGrid;
        cGrid = nullptr;
    }
    delete placedModel;
    placedModel = nullptr;

    const GridSupportConfiguration& stored = storedConfigurations.configurations[index];
    uiConf.gridXInc = stored.gridXInc;
    uiConf.gridYInc = stored.gridYInc;
    uiConf.supportAngle = stored.supportAngle;
    uiConf.bedMinimumZHeight = stored.bedMinimumZHeight;
    uiConf.modelMinimumZHeight = stored.modelMinimumZHeight;
    uiConf.mergeMaximumZHeight = stored.mergeMaximumZHeight;
    uiConf.minSupportSurfaceArea = stored.minSupportSurfaceArea;
    generateFacesSupports(true);
    if (cGrid == nullptr) {
        desynchronized = !stored.pillars.isEmpty();
        return;
    }
    for (const DAOGridSupportPillarData& pillar : stored.pillars) {
        if (pillar.YIndex < 0 || size_t(pillar.YIndex) >= cGrid->grid.size()) {
            desynchronized = true;
            continue;
        }
        auto& row = cGrid->grid[size_t(pillar.YIndex)];
        if (pillar.XIndex < 0 || size_t(pillar.XIndex) >= row.size()) {
            desynchronized = true;
            continue;
        }
        auto& pillars = row[size_t(pillar.XIndex)].pillars;
        if (pillar.pillarIndex < 0 || size_t(pillar.pillarIndex) >= pillars.size()) {
            desynchronized = true;
            continue;
        }
        pillars[size_t(pillar.pillarIndex)].enabled = pillar.enabled ? 1 : 0;
    }
}

void MeshInstanceSupport::findDefaultSupportConfiguration(const QVector<GridSupportConfiguration>& configurations,
                                                          bool& any, bool& hasDefault, bool& severalDefaults,
                                                          int& index)
{
    any = !configurations.isEmpty();
    hasDefault = false;
    severalDefaults = false;
    index = -1;
    for (int i = 0; i < configurations.size(); ++i) {
        if (!configurations[i].isDefault)
            continue;
        severalDefaults = hasDefault;
        hasDefault = true;
        index = i;
    }
}
