// The adaptive dialog's slope displays lie on the plate mesh's faces: drawn after the mesh
// with vertices of the very same floats, they cover its faces instead of fighting with them.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include <Ogre.h>

#include "adaptive/AdaptiveSliceDialog.h"
#include "adaptive/AdaptiveTestFixture.h"
#include "adaptive/FaceMapping.h"
#include "geometry/MeshModel.h"
#include "support/HeadlessOgre.h"
#include "support/ViewerTestTools.h"

using namespace adaptivetest;

namespace {

class SlopeDisplayTest : public AdaptiveWindowTest {
protected:
    SlopeDisplayTest() : AdaptiveWindowTest("slope-display") {}
};

using Point = std::tuple<float, float, float>;

std::set<Point> pointsOf(const Ogre::ManualObject* object)
{
    std::set<Point> points;
    for (const SectionVertex& v : readSectionVertices(object))
        points.insert({v.position.x, v.position.y, v.position.z});
    return points;
}

}  // namespace

TEST_F(SlopeDisplayTest, TheDisplaysUseTheMeshsOwnVertices)
{
    // sizes and places in micrometres that a float product rounds otherwise than the mesh
    const std::string path = env.work + "/odd-cube.stl";
    writeCubeStlAt(path, 10.37f, 1.234f, 5.678f, 0.913f);
    const std::vector<Ogre::SceneNode*> nodes = importOntoPlate(viewer, {QString::fromStdString(path)});
    ASSERT_EQ(nodes.size(), 1u);
    const ProjectMeshEntry& entry = viewer->meshList.entries.at(0);
    ASSERT_EQ(entry.instances.size(), 1u);
    const std::set<Point> mesh = pointsOf(entry.instances[0]);
    ASSERT_FALSE(mesh.empty());

    std::vector<FaceMappingEntry> entries(1);
    entries[0].meshIndex = 0;
    entries[0].instanceIndex = 0;
    entries[0].triangles = std::make_unique<MeshModel>();
    entries[0].triangles->triangles = entry.mesh->triangles;
    entries[0].topRanges = {{0, 90, 0.2}};
    entries[0].bottomRanges = {{0, 90, 0.2}};
    entries[0].firstLayer = std::make_unique<SlopeRange>(SlopeRange{0.0, 0.3, 0.3});
    auto mapping = std::make_unique<FaceMapping>(std::move(entries));
    ASSERT_TRUE(mapping->compute());
    dialog->setFaceMapping(std::move(mapping));

    dialog->onDebugTopFaces(2);
    dialog->onDebugBottomFaces(2);
    for (const auto* objects : {&dialog->topFacesObjects, &dialog->bottomFacesObjects}) {
        ASSERT_EQ(objects->size(), 1u);
        const std::set<Point> display = pointsOf(objects->front());
        ASSERT_FALSE(display.empty());
        for (const Point& p : display)
            EXPECT_EQ(mesh.count(p), 1u) << std::get<0>(p) << " " << std::get<1>(p) << " " << std::get<2>(p);
    }
}
