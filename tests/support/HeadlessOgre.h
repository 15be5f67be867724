#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include "support/TestPaths.h"
#include "viewer/OgreCommon.h"

// OGRE for tests that build scene objects but draw no frame: the program's own set-up made
// in an empty folder (so its root finds no "plugins.cfg" and loads no render system),
// software hardware buffers and the default materials. Scene managers, nodes, manual
// objects and plane meshes work; nothing renders. One lives per test: the root is a
// process singleton, and tests of the same program may start the real set-up afterwards.
class HeadlessOgre {
public:
    explicit HeadlessOgre(const std::string& name = "headless-ogre") {
        namespace fs = std::filesystem;
        const fs::path previous = fs::current_path();
        fs::current_path(scratchDir(name));
        try {
            common = std::make_unique<OgreCommon>();
        } catch (...) {
            fs::current_path(previous);
            throw;
        }
        fs::current_path(previous);
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
    }
    ~HeadlessOgre() {
        // The root takes its scene managers with it; their buffers go back to the buffer
        // manager, which therefore goes last.
        delete common->mRoot;
        common->mRoot = nullptr;
        buffers.reset();
    }
    HeadlessOgre(const HeadlessOgre&) = delete;
    HeadlessOgre& operator=(const HeadlessOgre&) = delete;

    Ogre::Root* root() const { return common->mRoot; }

    std::unique_ptr<OgreCommon> common;  // its builders work; selectRenderSystem would throw
private:
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
};

// One vertex of a manual object's section as stored in its vertex buffer.
struct SectionVertex {
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 normal = Ogre::Vector3::ZERO;
    Ogre::ColourValue colour = Ogre::ColourValue::ZERO;
    bool hasNormal = false;
    bool hasColour = false;
};

// The vertices of `data` in buffer order (an index list, if any, is not applied). Reads
// the buffers back, so it needs software buffers (HeadlessOgre) or buffers with a shadow copy.
inline std::vector<SectionVertex> readVertexData(const Ogre::VertexData* data) {
    std::vector<SectionVertex> vertices;
    if (data == nullptr || data->vertexCount == 0) return vertices;
    vertices.resize(data->vertexCount);
    const Ogre::VertexDeclaration::VertexElementList& elements =
        data->vertexDeclaration->getElements();
    for (const Ogre::VertexElement& element : elements) {
        const Ogre::HardwareVertexBufferSharedPtr& buffer =
            data->vertexBufferBinding->getBuffer(element.getSource());
        const auto* base =
            static_cast<const unsigned char*>(buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
        for (size_t k = 0; k < data->vertexCount; ++k) {
            const unsigned char* at =
                base + (data->vertexStart + k) * buffer->getVertexSize() + element.getOffset();
            SectionVertex& v = vertices[k];
            switch (element.getSemantic()) {
                case Ogre::VES_POSITION:
                    std::memcpy(v.position.ptr(), at, 3 * sizeof(float));
                    break;
                case Ogre::VES_NORMAL:
                    std::memcpy(v.normal.ptr(), at, 3 * sizeof(float));
                    v.hasNormal = true;
                    break;
                case Ogre::VES_DIFFUSE: {
                    v.hasColour = true;
                    Ogre::VertexElementType type = element.getType();
                    if (type == Ogre::VET_COLOUR)
                        type = Ogre::VertexElement::getBestColourVertexElementType();
                    if (type == Ogre::VET_FLOAT4) {
                        std::memcpy(v.colour.ptr(), at, 4 * sizeof(float));
                        break;
                    }
                    uint32_t packed = 0;
                    std::memcpy(&packed, at, sizeof packed);
                    if (type == Ogre::VET_COLOUR_ARGB)
                        v.colour.setAsARGB(packed);
                    else  // ABGR, and bytes R, G, B, A read as a little-endian word
                        v.colour.setAsABGR(packed);
                    break;
                }
                default:
                    break;
            }
        }
        buffer->unlock();
    }
    return vertices;
}

// The vertices of section `index` of `object`; empty when the object has no such section.
inline std::vector<SectionVertex> readSectionVertices(const Ogre::ManualObject* object,
                                                      size_t index = 0) {
    if (object == nullptr || index >= object->getSections().size()) return {};
    return readVertexData(object->getSections()[index]->getRenderOperation()->vertexData);
}
