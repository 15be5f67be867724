#include "geometry/ProjectMeshList.h"

#include <Ogre.h>

#include <algorithm>

#include "dialogs/MeshInstanceSupport.h"
#include "geometry/IndexModel.h"
#include "geometry/MeshModel.h"

namespace {

// Everything an entry owns; the entry keeps its name until the caller clears it.
void releaseEntry(ProjectMeshEntry& entry) {
    delete entry.mesh;
    entry.mesh = nullptr;
    delete entry.indexModel;
    entry.indexModel = nullptr;
    for (MeshInstanceSupport*& support : entry.supports) {
        delete support;
        support = nullptr;
    }
}

}  // namespace

ProjectMeshList::~ProjectMeshList() {
    for (ProjectMeshEntry& entry : entries) releaseEntry(entry);
}

bool ProjectMeshList::findByName(const std::string& name, uint32_t& index) const {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name == name) {
            index = static_cast<uint32_t>(i);
            return true;
        }
    }
    return false;
}

void ProjectMeshList::stlDebug(std::string& firstName, std::string& secondName) {
    ++stlDebugCounter;
    firstName = "stlDebug" + std::to_string(stlDebugCounter);
    secondName = firstName + "_";
}

ProjectMeshEntry* ProjectMeshList::findEntryByNode(const Ogre::ManualObject* object) {
    std::array<uint32_t, 2> at;
    return findIndexesByNode(object, at) ? &entries[at[0]] : nullptr;
}

bool ProjectMeshList::findIndexesByNode(const Ogre::ManualObject* object,
                                        std::array<uint32_t, 2>& indexes) const {
    if (!object) return false;
    for (size_t e = 0; e < entries.size(); ++e) {
        const std::vector<Ogre::ManualObject*>& instances = entries[e].instances;
        for (size_t k = 0; k < instances.size(); ++k) {
            if (instances[k] == object) {
                indexes = {static_cast<uint32_t>(e), static_cast<uint32_t>(k)};
                return true;
            }
        }
    }
    return false;
}

bool ProjectMeshList::nameOfNode(const Ogre::ManualObject* object, std::string& name) const {
    std::array<uint32_t, 2> at;
    if (!findIndexesByNode(object, at)) return false;
    name = entries[at[0]].name;
    return true;
}

void ProjectMeshList::nodeTransform(Ogre::Matrix4& matrix, const Ogre::ManualObject* object) const {
    if (!object) return;
    // An object not attached to any node has no placement to give.
    const Ogre::SceneNode* node = object->getParentSceneNode();
    if (!node) return;
    matrix.makeTransform(node->getPosition(), node->getScale(), node->getOrientation());
}

void ProjectMeshList::removeNode(const Ogre::ManualObject* object) {
    if (!object || entries.empty()) return;
    for (ProjectMeshEntry& entry : entries) {
        size_t remaining = 0;
        for (size_t k = 0; k < entry.instances.size(); ++k) {
            if (entry.instances[k] == object) {
                entry.instances[k] = nullptr;
                if (k < entry.supports.size() && entry.supports[k]) {
                    delete entry.supports[k];
                    entry.supports[k] = nullptr;
                }
            }
            if (entry.instances[k]) ++remaining;
        }
        if (remaining == 0) {
            releaseEntry(entry);
            entry.name.clear();
        }
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const ProjectMeshEntry& e) { return e.mesh == nullptr; }),
                  entries.end());
}
