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

Ogre::SceneNode* liveInstanceNode(OgreViewer* viewer, const std::string& nodeName) {
    if (viewer == nullptr || viewer->sceneManager == nullptr || nodeName.empty()) return nullptr;
    return viewer->sceneManager->getSceneNode(nodeName, false);
}

MaterialCommand::MaterialCommand(OgreViewer* viewer, Ogre::SceneNode* node, std::string oldMaterial,
                                 std::string newMaterial, QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("Material"), parent),
      viewer_(viewer),
      nodeName_(node != nullptr ? node->getName() : std::string()),
      oldMaterial_(std::move(oldMaterial)),
      newMaterial_(std::move(newMaterial)) {}

void MaterialCommand::apply(const std::string& material) {
    Ogre::SceneNode* node = liveInstanceNode(viewer_, nodeName_);
    if (node == nullptr) {
        setObsolete(true);
        return;
    }
    viewer_->onChangeMaterial(node, material, false);
    renderFrame(viewer_);
}

void MaterialCommand::undo() { apply(oldMaterial_); }

void MaterialCommand::redo() { apply(newMaterial_); }

TranslateCommand::TranslateCommand(OgreViewer* viewer, Ogre::SceneNode* node,
                                   const Ogre::Vector3& increment, bool updateSupports,
                                   QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("Translate"), parent),
      viewer_(viewer),
      nodeName_(node != nullptr ? node->getName() : std::string()),
      increment_(increment),
      updateSupports_(updateSupports) {}

void TranslateCommand::apply(const Ogre::Vector3& increment) {
    Ogre::SceneNode* node = liveInstanceNode(viewer_, nodeName_);
    if (node == nullptr) {
        setObsolete(true);
        return;
    }
    viewer_->onPerformTranslation(node, increment, updateSupports_, false);
}

void TranslateCommand::undo() {
    apply(-increment_);
    done_ = false;
}

void TranslateCommand::redo() {
    if (done_) return;
    apply(increment_);
    done_ = true;
}
