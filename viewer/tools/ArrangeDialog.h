#pragma once

#include <string>

#include <QDialog>

#include <OgrePrerequisites.h>

class OgreViewer;
class Ui_arrangeDialog;

// Arrangement of the meshes of one plate: all of them in rows on request, or one freshly
// imported mesh beside the others. Works on node positions without undo steps; the meshes
// are the manual objects of query flags exactly 1. GUI thread only.
class ArrangeDialog : public QDialog {
    Q_OBJECT
public:
    ArrangeDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ArrangeDialog() override;

    OgreViewer* viewer = nullptr;  // the owning plate viewer, set right after construction
    Ui_arrangeDialog* ui = nullptr;  // owned

signals:
    void modified();

public slots:
    // Checks the fields, asks, arranges every mesh, tells `modified()` and refreshes.
    void onArrange();
    // Rows along +X from the home corner, the deepest meshes first, each mesh's bottom at
    // the home Z; a new row along +Y whenever the next mesh would pass the maximum width.
    // The corner and the width are kept 10 mm inside the viewer's bed (the square inside a
    // round or hexagonal one), room for a skirt and a brim.
    void stripPackingFirstFitDecreasingHeight();
    // The named node and object of the viewer's scene; nothing when either is missing.
    void importFilesBasicArrange(const std::string& sceneNodeName, const std::string& manualObjectName);
    // Puts the node's world box centred on x = 0, y = 0 with its bottom at z = 0, kept there
    // when that is free room on the bed, else moved to free room as OgreViewer::placeInFreeRoom
    // finds it. With no room on the bed the mesh's name joins the viewer's importsWithoutRoom
    // and the box goes along +x while it overlaps (touching counts) another mesh, by half
    // that mesh's width; after 1000 steps, or a step too small to move a float, it jumps past
    // the rightmost mesh at once, so it ends whatever the sizes. A null or infinite box is
    // reported ("Import File") and the node stays where it is.
    void importFilesBasicArrange(Ogre::SceneNode* sceneNode, Ogre::ManualObject* manualObject);
    // Every bad field is selected and focused in turn, and one "Arrange" box says so.
    void checkValues();

private:
    // checkValues() telling whether all six fields are numbers.
    bool fieldsAreNumbers();
};

// True when b's world box is deeper along Y than a's (a null or infinite box counts as
// Y from 0 to 1).
bool compareNodesByDepth(Ogre::SceneNode* a, Ogre::SceneNode* b);
// Moves both corners of the box by `shift` and makes it finite.
void translateBox(Ogre::AxisAlignedBox& box, const Ogre::Vector3& shift);
