#include "toolpath/OgrePathViewer.h"

#include <algorithm>
#include <limits>
#include <map>

#include <Ogre.h>
#include <clipper.hpp>

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/SlicerMain.h"
#include "slicing/CommonSlicer.h"
#include "slicing/SliceInfillData.h"
#include "slicing/SliceLayer.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/OgreViewerPresetsDialog.h"

namespace {

// Index of each feature's material in `materials`.
enum MaterialIndex : size_t {
    kPlater = 0,
    kInsets = 1,
    kInfill = 2,
    kTopBottom = 3,
    kTop = 12,
    kBottom = 13,
};

constexpr double kSceneUnitsPerMicron = 0.01;  // one scene unit is 0.1 mm, as on the plate

// Segments of one material, as pairs of scene points.
using LineList = std::vector<Ogre::Vector3>;

void appendPaths(LineList& lines, const ClipperLib::Paths& paths, bool closed, double zMm)
{
    const float z = float(zMm * 1000.0 * kSceneUnitsPerMicron);
    for (const ClipperLib::Path& path : paths) {
        if (path.size() < 2)
            continue;
        const size_t n = closed ? path.size() : path.size() - 1;
        for (size_t i = 0; i < n; ++i) {
            const ClipperLib::IntPoint& a = path[i];
            const ClipperLib::IntPoint& b = path[(i + 1) % path.size()];
            lines.emplace_back(float(a.X * kSceneUnitsPerMicron), float(a.Y * kSceneUnitsPerMicron), z);
            lines.emplace_back(float(b.X * kSceneUnitsPerMicron), float(b.Y * kSceneUnitsPerMicron), z);
        }
    }
}

const SliceTable* tallestTable(const CommonSlicer* slicer)
{
    const SliceTable* tallest = nullptr;
    if (slicer == nullptr)
        return nullptr;
    for (const SliceTable& table : slicer->slices)
        if (tallest == nullptr || table.size() > tallest->size())
            tallest = &table;
    return tallest;
}

}  // namespace

OgrePathViewer::OgrePathViewer(
    std::shared_ptr<CommonSlicer> slicer_, const std::string& platerMaterial,
    const std::string& insetsMaterial, const std::string& infillMaterial,
    const std::string& topBottomMaterial, const std::string& raftInsetsMaterial,
    const std::string& raftInfillMaterial, const std::string& brimInsetsMaterial,
    const std::string& skirtInsetsMaterial, const std::string& supportBedInsetsMaterial,
    const std::string& supportBedInfillMaterial, const std::string& supportObjectInsetsMaterial,
    const std::string& supportObjectInfillMaterial, const std::string& topMaterial,
    const std::string& bottomMaterial, const std::string& supportBedTopInfillsMaterial,
    const std::string& supportObjectTopInfillsMaterial,
    const std::string& supportObjectBottomInfillsMaterial, OgreCommon* ogreCommon_,
    const std::string& renderWindowName, OgreViewer* viewer_, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), slicer(std::move(slicer_)), ogreCommon(ogreCommon_), viewer(viewer_)
{
    materials = {platerMaterial,
                 insetsMaterial,
                 infillMaterial,
                 topBottomMaterial,
                 raftInsetsMaterial,
                 raftInfillMaterial,
                 brimInsetsMaterial,
                 skirtInsetsMaterial,
                 supportBedInsetsMaterial,
                 supportBedInfillMaterial,
                 supportObjectInsetsMaterial,
                 supportObjectInfillMaterial,
                 topMaterial,
                 bottomMaterial,
                 supportBedTopInfillsMaterial,
                 supportObjectTopInfillsMaterial,
                 supportObjectBottomInfillsMaterial};
    setObjectName(QString::fromStdString(renderWindowName));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ogreWidget = new QOgreWidget(renderWindowName, ogreCommon->mRoot, this, this);
    ogreWidget->setMouseTracking(true);
    layout->addWidget(ogreWidget, 1);
    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(tr("First slice"), this));
    toolpathSliceStart = new QLineEdit(QStringLiteral("0"), this);
    toolpathSliceStart->setObjectName("toolpathSliceStart");
    toolpathSliceStart->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), toolpathSliceStart));
    toolpathSliceStart->setMaximumWidth(80);
    controls->addWidget(toolpathSliceStart);
    toolpathSliceSlider = new QSlider(Qt::Horizontal, this);
    toolpathSliceSlider->setObjectName("toolpathSliceSlider");
    toolpathSliceSlider->setRange(0, std::max(0, sliceCount() - 1));
    controls->addWidget(toolpathSliceSlider, 1);
    layout->addLayout(controls);
    connect(toolpathSliceStart, &QLineEdit::editingFinished, this, &OgrePathViewer::onToolpathSliceStartLineEdit);
    connect(toolpathSliceSlider, &QSlider::valueChanged, this, &OgrePathViewer::onToolpathSliceSlider);

    createScene();
    presetsDialog = new OgreViewerPresetsDialog(
        viewer != nullptr && viewer->database != nullptr ? *viewer->database : QSqlDatabase(), this);
    presetsDialog->pathViewer = this;
}

void OgrePathViewer::showPresetsDialog()
{
    presetsDialog->onShow();
    presetsDialog->show();
    presetsDialog->raise();
    presetsDialog->activateWindow();
}

OgrePathViewer::~OgrePathViewer()
{
    if (viewer != nullptr) {
        viewer->previewViewers.removeAll(this);
        if (viewer->slicerMain != nullptr)
            viewer->slicerMain->previewViewers.removeAll(this);
    }
    // The render window goes with the widget, before the scene its viewport shows.
    delete ogreWidget;
    ogreWidget = nullptr;
    if (sceneManager != nullptr && ogreCommon != nullptr && ogreCommon->mRoot != nullptr)
        ogreCommon->mRoot->destroySceneManager(sceneManager);
    sceneManager = nullptr;
    ogreCommon = nullptr;
}

int OgrePathViewer::sliceCount() const
{
    const SliceTable* table = tallestTable(slicer.get());
    return table != nullptr ? int(table->size()) : 0;
}

void OgrePathViewer::createScene()
{
    sceneManager = ogreCommon->mRoot->createSceneManager();
    sceneManager->setAmbientLight(Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f));
    camera = sceneManager->createCamera(objectName().toStdString() + "_Cam");
    camera->setNearClipDistance(5.0f);
    camera->setFarClipDistance(200000.0f);
    camera->setAutoAspectRatio(true);
    Ogre::SceneNode* cameraNode = sceneManager->getRootSceneNode()->createChildSceneNode();
    cameraNode->attachObject(camera);
    viewport = ogreWidget->getRenderWindow()->addViewport(camera);
    viewport->setBackgroundColour(Ogre::ColourValue(0.25f, 0.27f, 0.32f));

    toolpathNode = sceneManager->getRootSceneNode()->createChildSceneNode();
    toolpathObject = sceneManager->createManualObject();
    toolpathObject->setQueryFlags(0);
    toolpathNode->attachObject(toolpathObject);

    // Look at the bed from the front, above; the bed outline gives the extent.
    Ogre::AxisAlignedBox box;
    if (slicer != nullptr)
        for (const ClipperLib::Path& ring : slicer->_bedPolygons)
            for (const ClipperLib::IntPoint& p : ring)
                box.merge(Ogre::Vector3(float(p.X * kSceneUnitsPerMicron), float(p.Y * kSceneUnitsPerMicron), 0));
    if (box.isNull())
        box.setExtents(0, 0, 0, 2000, 2000, 0);
    const Ogre::Vector3 centre = box.getCenter();
    const float size = std::max(box.getSize().x, box.getSize().y);
    cameraNode->setPosition(centre + Ogre::Vector3(0, -0.9f * size, 0.8f * size));
    cameraNode->setFixedYawAxis(true, Ogre::Vector3::UNIT_Z);
    cameraNode->lookAt(centre, Ogre::Node::TS_WORLD);
    drawToolpath();
}

std::string OgrePathViewer::materialOrPlain(size_t index) const
{
    const std::string& name = index < materials.size() ? materials[index] : std::string();
    if (!name.empty() && Ogre::MaterialManager::getSingleton().resourceExists(name))
        return name;
    return "BaseWhiteNoLighting";
}

void OgrePathViewer::drawToolpath()
{
    toolpathObject->clear();
    std::map<size_t, LineList> lines;
    if (slicer != nullptr) {
        for (const ClipperLib::Path& ring : slicer->_bedPolygons)
            appendPaths(lines[kPlater], ClipperLib::Paths{ring}, true, 0.0);
        for (const SliceTable& table : slicer->slices) {
            for (size_t i = size_t(std::max(firstSlice, 0)); i < table.size(); ++i) {
                const SliceLayer* slice = table[i];
                if (slice == nullptr)
                    continue;
                for (const TravelOrderPath& ring : slice->islands.insets)
                    appendPaths(lines[kInsets], ring.paths, true, slice->accZHeight);
                if (const SliceInfillData* infill = slice->infillData) {
                    appendPaths(lines[kInfill], infill->infillPaths.paths, false, slice->accZHeight);
                    appendPaths(lines[kTopBottom], infill->topBottomPaths.paths, false, slice->accZHeight);
                    appendPaths(lines[kTop], infill->topPaths.paths, false, slice->accZHeight);
                    appendPaths(lines[kBottom], infill->bottomPaths.paths, false, slice->accZHeight);
                }
            }
        }
    }
    // OGRE refuses empty sections: only materials that have lines get one.
    for (const auto& entry : lines) {
        if (entry.second.empty())
            continue;
        toolpathObject->begin(materialOrPlain(entry.first), Ogre::RenderOperation::OT_LINE_LIST);
        for (const Ogre::Vector3& p : entry.second)
            toolpathObject->position(p);
        toolpathObject->end();
    }
}

void OgrePathViewer::onToolpathSliceStartLineEdit()
{
    bool ok = false;
    int value = toolpathSliceStart->text().toInt(&ok);
    if (!ok)
        value = 0;
    value = std::clamp(value, 0, std::max(0, sliceCount() - 1));
    toolpathSliceStart->setText(QString::number(value));
    const bool blocked = toolpathSliceSlider->blockSignals(true);
    toolpathSliceSlider->setValue(value);
    toolpathSliceSlider->blockSignals(blocked);
    firstSlice = value;
    drawToolpath();
    ogreWidget->update();
}

void OgrePathViewer::onToolpathSliceSlider(int value)
{
    toolpathSliceStart->setText(QString::number(value));
    onToolpathSliceStartLineEdit();
}

void OgrePathViewer::ogrePaintEvent(QPaintEvent*) {}
void OgrePathViewer::ogreResizeEvent(QResizeEvent*) {}
void OgrePathViewer::ogreUpdate() { ogreWidget->update(); }
void OgrePathViewer::ogreMousePressEvent(QMouseEvent*) {}
void OgrePathViewer::ogreMouseReleaseEvent(QMouseEvent*) {}
void OgrePathViewer::ogreMouseMoveEvent(QMouseEvent*) {}
void OgrePathViewer::ogreMouseDoubleClickEvent(QMouseEvent*) {}
void OgrePathViewer::ogreKeyPressEvent(QKeyEvent*) {}
void OgrePathViewer::ogreKeyReleaseEvent(QKeyEvent*) {}

void OgrePathViewer::ogreWheelEvent(QWheelEvent* event)
{
    // Closer or farther along the view direction, a tenth of the distance per notch.
    Ogre::SceneNode* node = camera->getParentSceneNode();
    const float notches = float(event->angleDelta().y()) / 120.0f;
    const Ogre::Vector3 direction = node->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
    const float distance = node->getPosition().length();
    node->translate(direction * distance * 0.1f * notches, Ogre::Node::TS_WORLD);
    ogreWidget->update();
}
