#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "viewer/IOgreEventHandler.h"
#include "viewer/tools/OgreViewerPresets.h"

class CommonSlicer;
class OgreCommon;
class OgreViewer;
class OgreViewerPresetsDialog;
class QLineEdit;
class QOgreWidget;
class QSlider;

namespace Ogre {
class Camera;
class ManualObject;
class SceneManager;
class SceneNode;
class Viewport;
}  // namespace Ogre

// One print-preview tab: the toolpaths of a slicing result drawn layer by layer in its own
// scene. The result is shared, never copied: the tab keeps the result it was opened on
// alive while it lives, whatever the slicer dialog does with its next run. The plate
// viewer that opened it deletes it; its scene goes through the shared root while both the
// set-up and the scene pointers are set (the main window clears them when it frees the
// root first). GUI thread only.
class OgrePathViewer : public QWidget, public IOgreEventHandler {
    Q_OBJECT
public:
    // The material names come in the preferences' order: plater, insets, infill,
    // top/bottom, raft insets, raft infill, brim insets, skirt insets, support bed insets,
    // support bed infill, support object insets, support object infill, top, bottom,
    // support bed top infills, support object top infills, support object bottom infills.
    // An empty or unknown name draws with a plain material. OGRE's exceptions of the render
    // window creation pass through.
    OgrePathViewer(std::shared_ptr<CommonSlicer> slicer, const std::string& platerMaterial,
                   const std::string& insetsMaterial, const std::string& infillMaterial,
                   const std::string& topBottomMaterial, const std::string& raftInsetsMaterial,
                   const std::string& raftInfillMaterial, const std::string& brimInsetsMaterial,
                   const std::string& skirtInsetsMaterial, const std::string& supportBedInsetsMaterial,
                   const std::string& supportBedInfillMaterial,
                   const std::string& supportObjectInsetsMaterial,
                   const std::string& supportObjectInfillMaterial, const std::string& topMaterial,
                   const std::string& bottomMaterial, const std::string& supportBedTopInfillsMaterial,
                   const std::string& supportObjectTopInfillsMaterial,
                   const std::string& supportObjectBottomInfillsMaterial, OgreCommon* ogreCommon,
                   const std::string& renderWindowName, OgreViewer* viewer, QWidget* parent = nullptr,
                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~OgrePathViewer() override;

    // Slices of the tallest instance (the slider's range is 0 .. count - 1).
    int sliceCount() const;

    std::shared_ptr<CommonSlicer> slicer;  // the result shown, shared
    std::vector<std::string> materials;    // 17, in the constructor's order
    OgreCommon* ogreCommon = nullptr;      // borrowed; cleared by the main window
    Ogre::SceneManager* sceneManager = nullptr;  // owned, through the root
    OgreViewer* viewer = nullptr;          // the plate viewer this tab belongs to
    QOgreWidget* ogreWidget = nullptr;     // child
    QLineEdit* toolpathSliceStart = nullptr;  // first slice drawn
    QSlider* toolpathSliceSlider = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::Viewport* viewport = nullptr;
    Ogre::SceneNode* toolpathNode = nullptr;
    Ogre::ManualObject* toolpathObject = nullptr;  // one section per feature drawn
    int firstSlice = 0;  // applied value of toolpathSliceStart
    OgreViewerPresets presets;                         // step sizes, all 1.0 at start
    OgreViewerPresetsDialog* presetsDialog = nullptr;  // child

public slots:
    // Shows the presets dialog on this view's presets.
    void showPresetsDialog();
    // Reads the first-slice field, clamps it to the slices, moves the slider to it and
    // draws the toolpath again.
    void onToolpathSliceStartLineEdit();
    void onToolpathSliceSlider(int value);

    void ogrePaintEvent(QPaintEvent* pEvent) override;
    void ogreResizeEvent(QResizeEvent* rEvent) override;
    void ogreUpdate() override;
    void ogreMousePressEvent(QMouseEvent* event) override;
    void ogreMouseReleaseEvent(QMouseEvent* event) override;
    void ogreMouseMoveEvent(QMouseEvent* event) override;
    void ogreMouseDoubleClickEvent(QMouseEvent* event) override;
    void ogreWheelEvent(QWheelEvent* event) override;
    void ogreKeyPressEvent(QKeyEvent* event) override;
    void ogreKeyReleaseEvent(QKeyEvent* event) override;

private:
    void createScene();
    // Rebuilds the toolpath object from firstSlice to the top of every instance.
    void drawToolpath();
    std::string materialOrPlain(size_t index) const;
};
