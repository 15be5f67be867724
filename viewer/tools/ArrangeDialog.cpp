#include "viewer/tools/ArrangeDialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <omp.h>

#include <Ogre.h>

#include <QFileInfo>
#include <QMessageBox>

#include "app/FieldChecks.h"
#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "ui_arrangeDialog.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"

ArrangeDialog::ArrangeDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags), ui(new Ui_arrangeDialog)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ArrangeDialog::onArrange);
}

ArrangeDialog::~ArrangeDialog() { delete ui; }

bool compareNodesByDepth(Ogre::SceneNode* a, Ogre::SceneNode* b)
{
    auto depth = [](Ogre::SceneNode* node) {
        const Ogre::AxisAlignedBox& box = node->_getWorldAABB();
        if (box.isNull() || box.isInfinite())
            return Ogre::Real(1);
        return box.getMaximum().y - box.getMinimum().y;
    };
    return depth(a) < depth(b);
}

void translateBox(Ogre::AxisAlignedBox& box, const Ogre::Vector3& shift)
{
    box.setExtents(box.getMinimum() + shift, box.getMaximum() + shift);
}

namespace {

// A number read as the arrangement reads it: text that is not a number counts as 0.
double fieldValue(const QLineEdit* field) { return field->text().toDouble(); }

// One mesh of one arrangement.
struct ArrangeItem {
    Ogre::SceneNode* node = nullptr;
    Ogre::ManualObject* object = nullptr;
    const MeshModel* mesh = nullptr;
    Ogre::Matrix4 transform;
    BoundingBox box;  // placed by `transform`, micrometres
};

double depthOf(const ArrangeItem& item) { return item.box.yMax - item.box.yMin; }

// Room kept free between the arranged meshes and the bed's edge, in millimetres: the skirt
// (5 mm away, two loops of 0.4 mm) and the brim (0.5 mm away, ten loops) of the shipped
// profiles both fit in it.
constexpr double kSkirtAndBrimRoomMm = 10.0;

// Half the sides of the rectangle the meshes may use on the bed (millimetres, centred on
// the origin): the bed itself, or the square inside a round or hexagonal one. False while
// the bed has no size.
bool usableBedHalfSides(const OgreBed& bed, double& halfX, double& halfY)
{
    if (!(bed.volumeX > 0.0) || !(bed.volumeY > 0.0))
        return false;
    if (bed.bedShapeType == 0) {
        halfX = bed.volumeX / 2;
        halfY = bed.volumeY / 2;
    } else {
        // the inscribed circle of the hexagon (or the circle itself), then its square
        const double radius = bed.volumeX / 2 * (bed.bedShapeType == 2 ? std::sqrt(3.0) / 2 : 1.0);
        halfX = halfY = radius / std::sqrt(2.0);
    }
    return true;
}

// Steps of the import placement before it jumps past every other mesh at once: a mesh far
// wider than its neighbours' half widths would otherwise take a step per half width.
constexpr int kMostPlacementSteps = 1000;

}  // namespace

void ArrangeDialog::checkValues() { fieldsAreNumbers(); }

bool ArrangeDialog::fieldsAreNumbers()
{
    beginFieldCheck();
    bool bad = false;
    for (QLineEdit* field : {ui->maximumWidth, ui->widthMargin, ui->heightMargin, ui->homeOffsetX, ui->homeOffsetY,
                             ui->homeOffsetZ}) {
        bool error = false;
        checkDoubleField(field, error);
        bad = bad || error;
    }
    if (bad)
        QMessageBox::critical(this, tr("Arrange"), tr("A number is expected, please correct  highlighted fields."),
                              QMessageBox::Ok);
    return !bad;
}

void ArrangeDialog::onArrange()
{
    if (viewer == nullptr || !fieldsAreNumbers())
        return;
    if (QMessageBox::question(this, tr("Arrange"), tr("Are you sure you want to arrange all elements ?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    stripPackingFirstFitDecreasingHeight();
    emit modified();
    if (viewer->ogreWidget != nullptr)
        viewer->ogreWidget->update();
    viewer->updateTRSDialog();
    viewer->updateTRSDock();
}

void ArrangeDialog::stripPackingFirstFitDecreasingHeight()
{
    if (viewer == nullptr || viewer->sceneManager == nullptr)
        return;
    std::vector<ArrangeItem> items;
    for (const auto& named : viewer->sceneManager->getMovableObjects("ManualObject")) {
        auto* object = dynamic_cast<Ogre::ManualObject*>(named.second);
        if (object == nullptr || object->getQueryFlags() != 1 || object->getParentSceneNode() == nullptr)
            continue;
        const ProjectMeshEntry* entry = viewer->meshList.findEntryByNode(object);
        if (entry == nullptr || entry->mesh == nullptr)
            continue;  // not one of the plate's meshes
        ArrangeItem item;
        item.node = object->getParentSceneNode();
        item.object = object;
        item.mesh = entry->mesh;
        item.transform.makeTransform(item.node->getPosition(), item.node->getScale(), item.node->getOrientation());
        items.push_back(item);
    }

    // Only the placed box is needed, which the mesh gives without a copy. With fewer items
    // than threads each box's own loop gets the threads instead.
    const long count = static_cast<long>(items.size());
#pragma omp parallel for schedule(static) if (count >= omp_get_max_threads())
    for (long i = 0; i < count; ++i) {
        ArrangeItem& item = items[size_t(i)];
        double matrix[16];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                matrix[r * 4 + c] = item.transform[r][c];
        item.box = item.mesh->placedBox(matrix);
    }

    std::sort(items.begin(), items.end(),
              [](const ArrangeItem& a, const ArrangeItem& b) { return depthOf(a) < depthOf(b); });

    const double scale = viewer->sceneScale;
    double maxWidth = fieldValue(ui->maximumWidth) * scale;
    const double widthMargin = fieldValue(ui->widthMargin) * scale;
    const double heightMargin = fieldValue(ui->heightMargin) * scale;
    double startX = fieldValue(ui->homeOffsetX) * scale;
    double startY = fieldValue(ui->homeOffsetY) * scale;
    // The rows stay on the bed with room for the skirt and the brim: the home corner and the
    // width are kept inside the bed less that room (the defaults span the whole bed).
    double halfX = 0.0, halfY = 0.0;
    if (usableBedHalfSides(viewer->bed, halfX, halfY)) {
        const double room = kSkirtAndBrimRoomMm * scale;
        startX = std::max(startX, -halfX * scale + room);
        startY = std::max(startY, -halfY * scale + room);
        maxWidth = std::min(maxWidth, halfX * scale - room - startX);
    }
    const float homeX = float(startX);
    const float homeY = float(startY);
    const float homeZ = float(fieldValue(ui->homeOffsetZ) * scale);

    double x = 0.0, y = 0.0;
    double stripDepth = items.empty() ? 0.0 : float(items.back().box.yMax / 100.0) - float(items.back().box.yMin / 100.0);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const float minX = float(it->box.xMin / 100.0), maxX = float(it->box.xMax / 100.0);
        const float minY = float(it->box.yMin / 100.0), maxY = float(it->box.yMax / 100.0);
        const float minZ = float(it->box.zMin / 100.0);
        const float w = maxX - minX, d = maxY - minY;
        if (x + w > maxWidth) {
            y = y + stripDepth + heightMargin;
            stripDepth = d;
            x = 0.0;
        }
        const Ogre::Vector3 target(homeX + float(x), homeY + float(y), homeZ);
        it->node->setPosition(it->node->getPosition() + (target - Ogre::Vector3(minX, minY, minZ)));
        x = x + w + widthMargin;
    }
}

void ArrangeDialog::importFilesBasicArrange(const std::string& sceneNodeName, const std::string& manualObjectName)
{
    Ogre::SceneManager* scene = viewer != nullptr ? viewer->sceneManager : nullptr;
    if (scene == nullptr || !scene->hasSceneNode(sceneNodeName) || !scene->hasManualObject(manualObjectName))
        return;
    importFilesBasicArrange(scene->getSceneNode(sceneNodeName), scene->getManualObject(manualObjectName));
}

void ArrangeDialog::importFilesBasicArrange(Ogre::SceneNode* node, Ogre::ManualObject* object)
{
    if (viewer == nullptr || node == nullptr || object == nullptr)
        return;
    const Ogre::AxisAlignedBox& own = object->getBoundingBox();
    if (own.isNull() || own.isInfinite()) {
        SLOG_ERROR(View) << "importFilesBasicArrange" << " Issue with bounding box on this mesh ";
        QMessageBox::critical(this, tr("Import File"),
                              tr("Issue with the mesh the axis aligned box is either null or infinite."),
                              QMessageBox::Ok);
        return;
    }
    node->_update(true, false);
    Ogre::AxisAlignedBox candidate = own;
    candidate.transform(node->_getFullTransform());
    const Ogre::Vector3 centre = candidate.getCenter();
    Ogre::Vector3 offset(-centre.x, -centre.y, -candidate.getMinimum().z);
    translateBox(candidate, offset);
    // centred, or in the bed's free room as copies are placed
    node->setPosition(node->getPosition() + offset);
    if (viewer->placeInFreeRoom(node))
        return;
    // no room: beside the others along +x, off the bed, and said so once the import ends
    std::string name;
    if (!viewer->meshList.nameOfNode(object, name))
        name = object->getName();
    viewer->importsWithoutRoom << QFileInfo(QString::fromStdString(name)).fileName();
    node->setPosition(node->getPosition() - offset);

    // The other meshes' world boxes, once: nothing moves them during the scan.
    std::vector<Ogre::AxisAlignedBox> others;
    for (const auto& named : viewer->sceneManager->getMovableObjects("ManualObject")) {
        auto* other = dynamic_cast<Ogre::ManualObject*>(named.second);
        if (other == nullptr || other->getQueryFlags() != 1 || other->getParentSceneNode() == nullptr ||
            other->getParentSceneNode() == node)
            continue;
        const Ogre::AxisAlignedBox& box = other->getBoundingBox();
        if (box.isNull() || box.isInfinite())
            continue;
        other->getParentSceneNode()->_update(true, false);
        Ogre::AxisAlignedBox world = box;
        world.transform(other->getParentSceneNode()->_getFullTransform());
        others.push_back(world);
    }
    int steps = 0;
    for (size_t i = 0; i < others.size();) {
        if (!candidate.intersects(others[i])) {  // touching counts as overlap
            ++i;
            continue;
        }
        // a neighbour of no X size still pushes us on, one unit at least
        const float step = std::max((others[i].getMaximum().x - others[i].getMinimum().x) / 2, 1.0f);
        if (++steps > kMostPlacementSteps || offset.x + step == offset.x) {
            // Past the rightmost mesh in one move: nothing lies beyond it, so the scan ends
            // however the sizes compare (a step too small to change a float included).
            float right = others[0].getMaximum().x;
            for (const Ogre::AxisAlignedBox& other : others)
                right = std::max(right, other.getMaximum().x);
            const float jump = std::max(right - candidate.getMinimum().x + 1.0f, 0.0f);
            offset.x += jump;
            translateBox(candidate, Ogre::Vector3(jump, 0, 0));
            break;
        }
        offset.x += step;
        translateBox(candidate, Ogre::Vector3(step, 0, 0));
        i = 0;  // scan again from the first
    }
    node->setPosition(node->getPosition() + offset);
}
