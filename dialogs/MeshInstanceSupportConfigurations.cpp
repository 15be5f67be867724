// Stored support configurations of one mesh instance: regenerating the grid and taking a
// stored configuration back.
#include "dialogs/MeshInstanceSupport.h"

#include <memory>

#include <Ogre.h>

#include <QApplication>
#include <QMessageBox>

#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "slicing/supports/FaceSupports.h"
#include "viewer/OgreViewer.h"

namespace {

// The thirteen grid settings, which the record's settings and a stored configuration name
// alike, from one to the other.
template <class From, class To>
void copySettings(const From& from, To& to)
{
    // Assignment by equal member names lets one template run both ways: loadConfigurationAtIndex
    // copies a stored configuration into uiConf, buildConfiguration copies uiConf into a
    // configuration. A setting left out here would be lost on both roads.
    to.gridXInc = from.gridXInc;
    to.gridYInc = from.gridYInc;
    to.supportAngle = from.supportAngle;
    to.bedMinimumZHeight = from.bedMinimumZHeight;
    to.modelMinimumZHeight = from.modelMinimumZHeight;
    to.mergeMaximumZHeight = from.mergeMaximumZHeight;
    to.minSupportSurfaceArea = from.minSupportSurfaceArea;
    to.showSupportsSurfaces = from.showSupportsSurfaces;
    to.showPillarSupportsSurfaces = from.showPillarSupportsSurfaces;
    to.showReverseSupportsSurfaces = from.showReverseSupportsSurfaces;
    to.showBedPillars = from.showBedPillars;
    to.showObjPillars = from.showObjPillars;
    to.showNormalValues = from.showNormalValues;
}

}  // namespace

// Replaces the grid and its placed model by new ones computed from uiConf. Any answer but Yes
// keeps the old grid; when heldEntry finds no mesh, the old grid is already gone and cGrid stays
// null, which loadConfigurationAtIndex tests after its call.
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
        // The grid goes before the placed model it borrows. Both pointers are nulled because the
        // return below, taken without a mesh, would otherwise leave them dangling.
        cGrid->clear();
        delete cGrid;
        cGrid = nullptr;
        delete placedModel;
        placedModel = nullptr;
    }
    size_t slot = 0;
    const ProjectMeshEntry* held = heldEntry(slot);
    if (held == nullptr)
        return;
    const ProjectMeshEntry& entry = *held;

    // Qt stacks override cursors, so this call needs its one restoreOverrideCursor further down; a
    // return added between the two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cGrid = new FaceSupports();
    cGrid->init(uiConf.gridXInc, uiConf.gridYInc, uiConf.supportAngle, uiConf.bedMinimumZHeight,
                uiConf.modelMinimumZHeight, uiConf.mergeMaximumZHeight, uiConf.minSupportSurfaceArea);
    SLOG_DEBUG(Supports) << "generateFacesSupports" << " gridXInc = " << uiConf.gridXInc
                         << " gridYInc = " << uiConf.gridYInc << " supportAngle = " << uiConf.supportAngle
                         << " bedMinimumZHeight = " << uiConf.bedMinimumZHeight
                         << " modelMinimumZHeight = " << uiConf.modelMinimumZHeight
                         << " mergeMaximumZHeight = " << uiConf.mergeMaximumZHeight
                         << " minSupportSurfaceArea = " << uiConf.minSupportSurfaceArea;

    // the placed copy stays with this state: the generator only borrows it
    setPlacedModel(placedCopy(entry, slot));
    cGrid->setModel(placedModel);
    cGrid->computeBasicModel();
    cGrid->buildGridCells();
    cGrid->computeSupportSurfaces();
    cGrid->prepareSurfaces();
    cGrid->generateSurfacesPillars();
    cGrid->computeSurfacesPillars();
    cGrid->applyZHeightFilters();
    QApplication::restoreOverrideCursor();

    // Both boxes can appear in one run, as faces and surfaces are tested separately, and
    // noQuestion does not silence them.
    if (!cGrid->hasFacesNeedingSupport())
        QMessageBox::information(parent, QObject::tr("Support"),
                                 QObject::tr("The model does not have any face needing a support"));
    if (!cGrid->hasSupportSurfaces())
        QMessageBox::information(parent, QObject::tr("Support"),
                                 QObject::tr("The model does not have any surface needing a support according to "
                                             "parameters"));
}

// Regenerates the grid from the stored settings, then writes the stored on/off states onto the new
// pillars by row, cell and pillar index. On a full match desynchronized is not written, so the
// caller gives it its starting value.
void MeshInstanceSupport::loadConfigurationAtIndex(int index, bool& desynchronized)
{
    if (index < 0 || index >= configurations->configurations.size()) {
        desynchronized = true;
        return;
    }
    // the displays of the old grid go with it
    destroyPillarDisplay();
    destroyBedSupportSurfaces();
    destroyReverseSupportSurfaces();
    // With cGrid already null, generateFacesSupports skips its own removal block, so the placed
    // model has to be deleted here as well.
    if (cGrid != nullptr) {
        cGrid->clear();
        delete cGrid;
        cGrid = nullptr;
    }
    delete placedModel;
    placedModel = nullptr;

    // A copy, not a reference: generateFacesSupports can open message boxes, whose event loop runs
    // other code before the pillars are read below.
    const GridSupportConfiguration stored = configurations->configurations[index];
    copySettings(stored, uiConf);
    generateFacesSupports(true);
    // Without a grid no pillar can be matched, which counts as a mismatch only if the
    // configuration holds pillars.
    if (cGrid == nullptr) {
        desynchronized = !stored.pillars.isEmpty();
        return;
    }
    for (const DAOGridSupportPillarData& pillar : stored.pillars) {
        // The sign is tested before the cast, since size_t(-1) is the largest value of its type. A
        // pillar that does not fit is skipped and the rest are still applied.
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
        // Only the on/off state is taken back; the heights stay those just computed. Pillars the
        // configuration does not list keep the state the generator gave them.
        pillars[size_t(pillar.pillarIndex)].enabled = pillar.enabled ? 1 : 0;
    }
}

void MeshInstanceSupport::buildConfiguration(bool isDefault, const QString& name, const QString& description,
                                             GridSupportConfiguration& configuration) const
{
    // Starting from a fresh value keeps pillars already in the caller's object from mixing with
    // the new ones. Without a grid the result holds settings and texts but no pillars.
    configuration = GridSupportConfiguration();
    copySettings(uiConf, configuration);
    configuration.isDefault = isDefault;
    configuration.Name = name;
    configuration.Description = description;
    if (cGrid == nullptr)
        return;
    for (size_t r = 0; r < cGrid->grid.size(); ++r)
        for (size_t c = 0; c < cGrid->grid[r].size(); ++c) {
            const std::vector<SupportPillar>& pillars = cGrid->grid[r][c].pillars;
            for (size_t k = 0; k < pillars.size(); ++k) {
                DAOGridSupportPillarData pillar;
                // X is the cell and Y the row, as loadConfigurationAtIndex reads them: pillar 0 of
                // grid[2][5] is stored with XIndex 5, YIndex 2 and pillarIndex 0.
                pillar.XIndex = int(c);
                pillar.YIndex = int(r);
                pillar.startZ = int(pillars[k].startZ);
                pillar.endZ = int(pillars[k].endZ);
                pillar.enabled = pillars[k].enabled != 0;
                pillar.pillarIndex = int(k);
                configuration.pillars.push_back(pillar);
            }
        }
}

void MeshInstanceSupport::addConfiguration(bool isDefault, const QString& name, const QString& description)
{
    GridSupportConfiguration made;
    buildConfiguration(isDefault, name, description, made);
    configurations->configurations.push_back(made);
    currentConfiguration = configurations->configurations.size() - 1;
}

void MeshInstanceSupport::updateConfigurationAtIndex(int index, bool isDefault, const QString& name,
                                                     const QString& description)
{
    if (index < 0 || index >= configurations->configurations.size()) {
        SLOG_ERROR(Supports) << "updateConfigurationAtIndex" << " broken index invariant";
        return;
    }
    GridSupportConfiguration& old = configurations->configurations[index];
    GridSupportConfiguration made;
    buildConfiguration(isDefault, name, description, made);
    // buildConfiguration starts from a default value, so the key and the two state fields must be
    // carried over before the old entry is overwritten.
    made.PK = old.PK;
    made.modified = old.modified;
    made.stored = old.stored;
    old = made;
    currentConfiguration = index;
}

void MeshInstanceSupport::deleteConfigurationAtIndex(int index)
{
    if (index < 0 || index >= configurations->configurations.size()) {
        SLOG_ERROR(Supports) << "deleteConfigurationAtIndex" << " broken index invariant";
        return;
    }
    // Later entries move down by one: after entry 1 is removed, the former entry 2 is found at 1.
    configurations->configurations.removeAt(index);
}

// Reads only its argument, which hides the member of the same name. The last default wins: flags
// no, yes, no, yes give index 3 and severalDefaults true. Without a default, index is -1.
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
        // Takes the value hasDefault had before this entry, so it turns true at the second default
        // and stays true for further ones.
        severalDefaults = hasDefault;
        hasDefault = true;
        index = i;
    }
}
