#include "viewer/tools/ViewerCommands.h"

#include <utility>

#include <Ogre.h>

#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"

namespace {
void renderFrame(OgreViewer* viewer) {
    if (viewer->ogreCommon != nullptr && viewer->ogreCommon->mRoot != nullptr)
        viewer->ogreCommon->mRoot->renderOneFrame();
}
}  // namespace

MaterialCommand::MaterialCommand(OgreViewer* viewer, Ogre::SceneNode* node, std::string oldMaterial,
                                 std::string newMaterial, QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("Material"), parent),
      viewer_(viewer),
      node_(node),
      oldMaterial_(std::move(oldMaterial)),
      newMaterial_(std::move(newMaterial)) {}

void MaterialCommand::undo() {
    viewer_->onChangeMaterial(node_, oldMaterial_, false);
    renderFrame(viewer_);
}

void MaterialCommand::redo() {
    viewer_->onChangeMaterial(node_, newMaterial_, false);
    renderFrame(viewer_);
}

TranslateCommand::TranslateCommand(OgreViewer* viewer, Ogre::SceneNode* node,
                                   const Ogre::Vector3& increment, bool updateSupports,
                                   QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("Translate"), parent),
      viewer_(viewer),
      node_(node),
      increment_(increment),
      updateSupports_(updateSupports) {}

void TranslateCommand::undo() {
    viewer_->onPerformTranslation(node_, -increment_, updateSupports_, false);
    done_ = false;
}

void TranslateCommand::redo() {
    if (done_) return;
    viewer_->onPerformTranslation(node_, increment_, updateSupports_, false);
    done_ = true;
}
