// The slope debug displays and the range overview of the adaptive dialog's face mapping.
#include <Ogre.h>

#include <cmath>
#include <string>

#include <QSignalBlocker>
#include <QTableWidget>

#include "adaptive/AdaptiveRangeDialog.h"
#include "adaptive/AdaptiveSliceDialog.h"
#include "adaptive/FaceMapping.h"
#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "viewer/OgreViewer.h"

namespace {

constexpr double kDisplayPi = 3.141592653589793;
const char* const kDisplayMaterial = "Voxel/Default";

// The entry's mesh and instance on the plate, or nulls when the plate no longer matches
// the mapping (a mesh or instance removed, a mesh with another triangle count).
struct PlateMatch {
    const MeshModel* mesh = nullptr;
    Ogre::SceneNode* node = nullptr;
};

// The mapping refers to the plate by index and the plate may have changed since, so every index is
// checked before use. The result has both pointers or neither. The last test compares triangle
// counts, not coordinates.
PlateMatch matchPlate(const OgreViewer* viewer, const FaceMappingEntry& entry, const FaceMappingResult& result)
{
    PlateMatch match;
    const auto& entries = viewer->meshList.entries;
    if (entry.meshIndex >= entries.size())
        return match;
    const ProjectMeshEntry& meshEntry = entries[entry.meshIndex];
    if (meshEntry.mesh == nullptr || entry.instanceIndex >= meshEntry.instances.size())
        return match;
    Ogre::ManualObject* instance = meshEntry.instances[entry.instanceIndex];
    // An instance that is not attached to a node offers no place to hang the display on.
    if (instance == nullptr || instance->getParentSceneNode() == nullptr)
        return match;
    // Equal sizes here are what let buildDisplay index slopeAngle and topFlag by the triangle
    // number of the plate mesh.
    const size_t count = meshEntry.mesh->triangles.size();
    if (entry.triangles == nullptr || entry.triangles->triangles.size() != count || result.slopeAngle.size() != count
        || result.topFlag.size() != count)
        return match;
    match.mesh = meshEntry.mesh;
    match.node = instance->getParentSceneNode();
    return match;
}

}  // namespace

void AdaptiveSliceDialog::destroyObjects(std::vector<Ogre::ManualObject*>& objects)
{
    // The materials entry is keyed by the object's address, so it is erased while the object still
    // exists; a later object at the same address must not find it. Without a scene manager the
    // pointers are merely dropped, since manual objects belong to the manager that created them.
    if (viewer != nullptr && viewer->sceneManager != nullptr)
        for (Ogre::ManualObject* object : objects) {
            object->detachFromParent();
            viewer->objectMaterials.erase(object);
            viewer->sceneManager->destroyManualObject(object);
        }
    objects.clear();
}

void AdaptiveSliceDialog::clearBottomFacesDisplay() { destroyObjects(bottomFacesObjects); }
void AdaptiveSliceDialog::clearTopFacesDisplay() { destroyObjects(topFacesObjects); }
void AdaptiveSliceDialog::clearTopRangesDisplay() { destroyObjects(topRangesObjects); }
void AdaptiveSliceDialog::clearBottomRangesDisplay() { destroyObjects(bottomRangesObjects); }

void AdaptiveSliceDialog::clearSceneObjects()
{
    clearBottomFacesDisplay();
    clearTopFacesDisplay();
    clearTopRangesDisplay();
    clearBottomRangesDisplay();
    if (viewer != nullptr && viewer->sceneManager != nullptr)
        viewer->clearLayersRanges();
}

void AdaptiveSliceDialog::buildTopFacesDisplay() { buildDisplay(Display::TopFaces); }
void AdaptiveSliceDialog::buildBottomFacesDisplay() { buildDisplay(Display::BottomFaces); }
void AdaptiveSliceDialog::buildTopRangesDisplay() { buildDisplay(Display::TopRanges); }
void AdaptiveSliceDialog::buildBottomRangesDisplay() { buildDisplay(Display::BottomRanges); }

// Builds one of the four displays from the stored mapping. A faces display makes one object per
// mapped instance, while a ranges display makes one per slope range. Each object is attached to
// the instance's node and recorded in the list that destroyObjects later empties.
void AdaptiveSliceDialog::buildDisplay(Display display)
{
    if (!faceMapping || viewer == nullptr || viewer->sceneManager == nullptr)
        return;
    std::vector<Ogre::ManualObject*>* objects = nullptr;
    switch (display) {
    case Display::TopFaces: objects = &topFacesObjects; break;
    case Display::BottomFaces: objects = &bottomFacesObjects; break;
    case Display::TopRanges: objects = &topRangesObjects; break;
    case Display::BottomRanges: objects = &bottomRangesObjects; break;
    }
    // The old objects go first because the new ones reuse their names, and Ogre throws on a
    // duplicate. It also comes before the test for empty results, so an empty mapping leaves no
    // outdated display.
    destroyObjects(*objects);
    const std::vector<FaceMappingResult>& results = faceMapping->results;
    if (results.empty())
        return;
    // the plate mesh's own scale and rounding (SceneMeshBuilder): the same depths, so the
    // display drawn after it covers every pixel of its faces instead of fighting with them
    const double scale = viewer->sceneScale / viewer->unitFactor;
    const std::string suffix = sceneNameSuffix();
    const bool top = display == Display::TopFaces || display == Display::TopRanges;
    const bool ranges = display == Display::TopRanges || display == Display::BottomRanges;

    // Result e belongs to entry e; the double limit covers lists of different length.
    for (size_t e = 0; e < results.size() && e < faceMapping->entries.size(); ++e) {
        const FaceMappingEntry& entry = faceMapping->entries[e];
        const FaceMappingResult& result = results[e];
        const PlateMatch plate = matchPlate(viewer, entry, result);
        // Only this entry is skipped, and the others are still drawn.
        if (plate.mesh == nullptr) {
            SLOG_WARNING(View) << "buildDisplay Entry " << e << " no longer matches the plate, skipped";
            continue;
        }
        const std::string base = std::string(top ? "adaptativeTop" : "adaptativeBottom")
                                 + (ranges ? "Range_" : "Faces_") + std::to_string(entry.meshIndex) + "_"
                                 + std::to_string(entry.instanceIndex);
        const auto& rangeFaces = top ? result.topRangeFaces : result.bottomRangeFaces;
        const size_t objectCount = ranges ? rangeFaces.size() : 1;
        for (size_t k = 0; k < objectCount; ++k) {
            // For mesh 2, instance 0 and the second top range, a read-only dialog may build
            // adaptativeTopRange_2_0_1_readOnly1. Mesh, instance and range together keep the names
            // distinct within one display.
            const std::string name = base + (ranges ? "_" + std::to_string(k) : std::string()) + suffix;
            Ogre::ColourValue extra(0, 0, 0, 0);
            // The tints set neighbouring ranges apart and repeat every six. For top ranges, k = 0
            // adds red and green, 1 nothing, 2 red, 3 green, 4 red and 5 nothing; bottom ranges
            // add blue in place of red.
            if (ranges) {
                if (k % 2 == 0)
                    extra += top ? Ogre::ColourValue::Red : Ogre::ColourValue::Blue;
                if (k % 3 == 0)
                    extra += Ogre::ColourValue::Green;
            }
            Ogre::ManualObject* object = viewer->sceneManager->createManualObject(name);
            // Only a starting size for the buffers; a ManualObject grows beyond it as needed.
            object->estimateVertexCount(100);
            viewer->objectMaterials[object] = kDisplayMaterial;
            object->begin(kDisplayMaterial, Ogre::RenderOperation::OT_TRIANGLE_LIST,
                          Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
            // Counts the triangles written to this object, which differs from the mesh index t
            // because triangles are left out. Each gets three vertices of its own, so its normal
            // and colour stay flat: with drawn at 2, the indices are 6, 7 and 8.
            uint32_t drawn = 0;
            const auto draw = [&](size_t t) {
                // Range faces come from the mapping as plain indices, so they are bounded here
                // before any array is read.
                if (t >= plate.mesh->triangles.size())
                    return;
                const MeshTriangle& tri = plate.mesh->triangles[t];
                const Ogre::Vector3 a(float(tri.x0 * scale), float(tri.y0 * scale), float(tri.z0 * scale));
                const Ogre::Vector3 b(float(tri.x1 * scale), float(tri.y1 * scale), float(tri.z1 * scale));
                const Ogre::Vector3 c(float(tri.x2 * scale), float(tri.y2 * scale), float(tri.z2 * scale));
                // A degenerate triangle has a zero cross product and keeps that zero vector as its
                // normal.
                Ogre::Vector3 normal = (b - a).crossProduct(c - a);
                if (normal.length() > 0)
                    normal.normalise();
                // Scales the angle from radians, with pi as full brightness: pi / 2 gives 0.5,
                // which is half blue for a top face and half red for a bottom one.
                const float s = float(result.slopeAngle[t] / kDisplayPi);
                Ogre::ColourValue colour = top ? Ogre::ColourValue(0, 0, s, 1) : Ogre::ColourValue(s, 0, 0, 1);
                colour += extra;
                // the packed vertex colour holds 0 to 1 only: a sum above 1 would wrap
                colour.saturate();
                for (const Ogre::Vector3& v : {a, b, c}) {
                    object->position(v);
                    object->normal(normal);
                    object->colour(colour);
                }
                object->triangle(3 * drawn, 3 * drawn + 1, 3 * drawn + 2);
                ++drawn;
            };
            if (ranges) {
                for (uint32_t t : rangeFaces[k])
                    draw(t);
            } else {
                // A face is drawn in exactly one of the two faces displays, as its flag is either
                // zero or not.
                for (size_t t = 0; t < result.topFlag.size(); ++t)
                    if ((result.topFlag[t] != 0) == top)
                        draw(t);
            }
            object->end();
            // Ogre renders queue groups in ascending order; covering the mesh as described above
            // needs a group later than the mesh's own.
            object->setRenderQueueGroup(102);
            object->setQueryFlags(16);
            // Sharing the instance's node makes the display follow its position, rotation and
            // scale, which is why the vertices above stay in mesh coordinates.
            plate.node->attachObject(object);
            objects->push_back(object);
        }
    }
}

void AdaptiveSliceDialog::toggleDisplay(Display display, int state)
{
    if (!faceMapping)
        return;
    try {
        // Any state but unchecked builds the display, and building again replaces the present one.
        if (state != 0) {
            buildDisplay(display);
        } else {
            switch (display) {
            case Display::TopFaces: clearTopFacesDisplay(); break;
            case Display::BottomFaces: clearBottomFacesDisplay(); break;
            case Display::TopRanges: clearTopRangesDisplay(); break;
            case Display::BottomRanges: clearBottomRangesDisplay(); break;
            }
        }
    } catch (const Ogre::Exception& error) {
        // Logged and not passed on, because this runs inside a Qt slot and an exception must not
        // travel through the event loop. The redraw below still happens.
        SLOG_ERROR(View) << "toggleDisplay " << error.getDescription();
    }
    if (viewer != nullptr)
        viewer->updateOgreWidget();
}

void AdaptiveSliceDialog::onDebugTopFaces(int state) { toggleDisplay(Display::TopFaces, state); }
void AdaptiveSliceDialog::onDebugBottomFaces(int state) { toggleDisplay(Display::BottomFaces, state); }
void AdaptiveSliceDialog::onDebugTopRanges(int state) { toggleDisplay(Display::TopRanges, state); }
void AdaptiveSliceDialog::onDebugBottomRanges(int state) { toggleDisplay(Display::BottomRanges, state); }

// ---- range overview ----

void AdaptiveSliceDialog::onShowRanges(int state)
{
    if (!faceMapping)
        return;
    // Unchecking does not close the range dialog: it relists the meshes, empties the ranges and
    // shows the dialog all the same.
    if (state != 0)
        updateShowRanges();
    else
        fillRangeMeshes();
    showRangeDialog();
}

void AdaptiveSliceDialog::fillRangeMeshes()
{
    if (rangeDialog == nullptr)
        return;
    // blocked from the start: emptying a selected table would refill the ranges
    const QSignalBlocker blocker(rangeUi.tableMeshes);
    rangeUi.tableMeshes->clearContents();
    rangeUi.tableRanges->clearContents();
    // clearContents deletes the items but keeps the rows, so the count is reset as well.
    rangeUi.tableRanges->setRowCount(0);
    if (viewer != nullptr && viewer->sceneManager != nullptr)
        viewer->clearLayersRanges();
    if (!faceMapping)
        return;
    const int count = int(faceMapping->results.size());
    rangeUi.tableMeshes->setRowCount(count);
    for (int n = 0; n < count; ++n)
        rangeUi.tableMeshes->setItem(n, 0, new QTableWidgetItem(tr("Mesh_") + QString::number(n)));
    // Leaves no mesh current, so currentRow is -1 and the next updateShowRanges falls back to mesh
    // 0.
    rangeUi.tableMeshes->setCurrentItem(nullptr);
}

void AdaptiveSliceDialog::updateShowRanges()
{
    if (!faceMapping || rangeDialog == nullptr)
        return;
    rangeUi.tableRanges->clearContents();
    const int count = int(faceMapping->results.size());
    int m = rangeUi.tableMeshes->currentRow();
    // Covers both no selection and a row left over from a longer mapping: with 2 results, row 3
    // falls back to 0.
    if (m < 0 || m >= count) {
        const QSignalBlocker blocker(rangeUi.tableMeshes);  // no second fill from inside
        rangeUi.tableMeshes->setCurrentCell(0, 0);
        // Set by hand and not read back, since the table may have no rows yet and would then keep
        // -1.
        m = 0;
    }
    // Tested after the fallback, because results[0] does not exist in an empty mapping.
    if (count == 0)
        return;
    const std::vector<AdaptiveLayerRange>& layers = faceMapping->results[size_t(m)].layerRanges;
    rangeUi.tableRanges->setRowCount(int(layers.size()));
    for (int j = 0; j < int(layers.size()); ++j) {
        const AdaptiveLayerRange& range = layers[size_t(j)];
        rangeUi.tableRanges->setItem(j, 0, new QTableWidgetItem(QString::number(range.zFrom, 'g', 6)));
        rangeUi.tableRanges->setItem(j, 1, new QTableWidgetItem(QString::number(range.zTo, 'g', 6)));
        rangeUi.tableRanges->setItem(j, 2, new QTableWidgetItem(QString::number(range.layerHeight, 'g', 6)));
        // Yes stands for every source other than Bottom, so a new LayerRangeSource value would
        // show as Yes too.
        rangeUi.tableRanges->setItem(
            j, 3, new QTableWidgetItem(range.source != LayerRangeSource::Bottom ? tr("Yes") : tr("No")));
        rangeUi.tableRanges->setItem(j, 4, new QTableWidgetItem(QString::number(range.rangeIndex)));
    }
}
