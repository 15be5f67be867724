// The support state of one mesh instance on a plate: its transform test, its pillar
// operations, its grid following a translation and its configurations in memory.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <QMessageBox>

#include <array>
#include <string>
#include <vector>

#include "dialogs/MeshInstanceSupport.h"
#include "slicing/supports/FaceSupports.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "viewer/OgreViewer.h"

namespace {

// A 20 mm cube raised 10 mm above the bed: its bottom needs pillars standing on the bed.
class MeshInstanceSupportTest : public ProjectWindowTest {
protected:
    MeshInstanceSupportTest() : ProjectWindowTest("meshinstancesupport") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        const std::string cube = env.work + "/cube20.stl";
        writeCubeStl(cube, 20.0f);
        QStringList files{QString::fromStdString(cube)};
        viewer->onImport(&files);
        ASSERT_EQ(viewer->meshList.entries.size(), 1u);
        ASSERT_EQ(viewer->meshList.entries[0].supports.size(), 1u);
        support = viewer->meshList.entries[0].supports[0];
        ASSERT_NE(support, nullptr);
        node = support->node;
        ASSERT_NE(node, nullptr);
        node->setPosition(node->getPosition() + Ogre::Vector3(0, 0, 100));  // 10 mm up
        support->saveTransform();
    }

    std::vector<SupportPillar*> pillars()
    {
        std::vector<SupportPillar*> all;
        if (support->cGrid != nullptr)
            for (auto& row : support->cGrid->grid)
                for (SupportGridCell& cell : row)
                    for (SupportPillar& pillar : cell.pillars)
                        all.push_back(&pillar);
        return all;
    }
    size_t enabledCount()
    {
        size_t n = 0;
        for (SupportPillar* p : pillars())
            n += p->enabled != 0;
        return n;
    }

    ModalAnswerer answerer;
    MeshInstanceSupport* support = nullptr;
    Ogre::SceneNode* node = nullptr;
};

TEST(MeshInstanceSupportRecord, ANewRecordHasTheDefaults)
{
    MeshInstanceSupport record;
    EXPECT_EQ(record.uiConf.gridXInc, 4000);
    EXPECT_EQ(record.uiConf.gridYInc, 4000);
    EXPECT_EQ(record.uiConf.supportAngle, 45.0);
    EXPECT_EQ(record.uiConf.bedMinimumZHeight, 0);
    EXPECT_EQ(record.uiConf.modelMinimumZHeight, 4000);
    EXPECT_EQ(record.uiConf.mergeMaximumZHeight, 4000);
    EXPECT_EQ(record.uiConf.minSupportSurfaceArea, 1000000);
    for (bool shown : {record.uiConf.showSupportsSurfaces, record.uiConf.showPillarSupportsSurfaces,
                       record.uiConf.showReverseSupportsSurfaces, record.uiConf.showBedPillars,
                       record.uiConf.showObjPillars, record.uiConf.showNormalValues})
        EXPECT_FALSE(shown);
    EXPECT_EQ(record.cGrid, nullptr);
    EXPECT_EQ(record.currentConfiguration, -1);
    ASSERT_NE(record.configurations, nullptr);
    EXPECT_TRUE(record.configurations->configurations.isEmpty());
    EXPECT_FALSE(record.hasEnabledPillars());
    EXPECT_FALSE(record.isTransformed());
}

TEST(MeshInstanceSupportRecord, FaceAngleColours)
{
    struct Case {
        double value;
        std::array<float, 4> colour;  // maximum 4: bands of 1
    };
    const Case cases[] = {
        {-1.5, {0, 0, 1, 1}},    // a band or more below the scale: blue
        {-0.5, {0, -0.5f, 1, 1}}, // less than a band below: truncated to the first band
        {0.25, {0, 0.25f, 1, 1}},
        {1.5, {0, 1, 0.5f, 1}},
        {2.75, {0.75f, 1, 0, 1}},
        {3.25, {1, 0.75f, 0, 1}},
        {4.0, {1, 0, 0, 1}},     // the fifth band on: red
        {9.0, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::array<float, 4> got = normalValueColour(4.0, c.value);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(got[size_t(k)], c.colour[size_t(k)]) << k;
    }
    // the remainder is not rescaled: bands wider than 1 leave the colour range
    EXPECT_FLOAT_EQ(normalValueColour(8.0, 7.5)[1], -0.5f);  // 1 - (7.5 - 6)
}

TEST_F(MeshInstanceSupportTest, WhatCountsAsTransformed)
{
    const Ogre::Quaternion turned(Ogre::Degree(30), Ogre::Vector3::UNIT_Z);
    node->setOrientation(turned);
    support->saveTransform();
    struct Case {
        const char* what;
        Ogre::Vector3 position;
        Ogre::Quaternion orientation;
        Ogre::Vector3 scale;
        bool transformed;
    };
    const Case cases[] = {
        {"moved only", {500, -200, 100}, turned, Ogre::Vector3::UNIT_SCALE, false},
        {"turned by less than the float test", {0, 0, 100},
         Ogre::Quaternion(Ogre::Radian(Ogre::Degree(30)) + Ogre::Radian(1e-7f), Ogre::Vector3::UNIT_Z),
         Ogre::Vector3::UNIT_SCALE, false},
        {"turned by a degree", {0, 0, 100}, Ogre::Quaternion(Ogre::Degree(31), Ogre::Vector3::UNIT_Z),
         Ogre::Vector3::UNIT_SCALE, true},
        {"scaled a little", {0, 0, 100}, turned, {1, 1, 1.0001f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        node->setPosition(c.position);
        node->setOrientation(c.orientation);
        node->setScale(c.scale);
        EXPECT_EQ(support->isTransformed(), c.transformed);
    }
}

TEST_F(MeshInstanceSupportTest, PillarOperations)
{
    support->generateFacesSupports(false);
    EXPECT_TRUE(answerer.boxes.empty()) << "no question on a first generation";
    ASSERT_NE(support->cGrid, nullptr);
    ASSERT_FALSE(pillars().empty());
    EXPECT_TRUE(support->hasEnabledPillars());
    for (SupportPillar* p : pillars())
        EXPECT_EQ(p->startZ, 0);  // under a raised cube everything stands on the bed

    // No keeps the grid
    FaceSupports* grid = support->cGrid;
    answerer.answers = {QMessageBox::No};
    support->generateFacesSupports(false);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Generate Supports");
    EXPECT_EQ(support->cGrid, grid);

    // restoring without clearing keeps the user's choice
    pillars()[0]->enabled = 0;
    const size_t chosen = enabledCount();
    support->restorePillars();
    EXPECT_EQ(enabledCount(), chosen);

    support->clearPillars();
    EXPECT_TRUE(support->pillarsCleared);
    EXPECT_FALSE(support->hasEnabledPillars());
    support->restorePillars();
    EXPECT_FALSE(support->pillarsCleared);
    EXPECT_EQ(enabledCount(), pillars().size());

    // a bed filter above the pillars' height leaves none of them
    support->cGrid->bedMinimumZHeight = 20000;
    support->clearPillars();
    support->keepOnlyBedPillars();
    EXPECT_EQ(enabledCount(), 0u);
}

TEST_F(MeshInstanceSupportTest, TheGridFollowsATranslation)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    pillars()[0]->enabled = 0;
    std::vector<SupportGridCell> before;
    for (const auto& row : support->cGrid->grid)
        before.insert(before.end(), row.begin(), row.end());
    const size_t enabled = enabledCount();

    node->setPosition(node->getPosition() + Ogre::Vector3(100, -50, 0));  // 10 mm, -5 mm
    EXPECT_FALSE(support->isTransformed());
    support->updateGridPosition();
    size_t k = 0;
    for (const auto& row : support->cGrid->grid)
        for (const SupportGridCell& cell : row) {
            ASSERT_LT(k, before.size());
            EXPECT_NEAR(double(cell.xMin - before[k].xMin), 10000.0, 1.0);
            EXPECT_NEAR(double(cell.yMin - before[k].yMin), -5000.0, 1.0);
            EXPECT_EQ(cell.pillars.size(), before[k].pillars.size());
            ++k;
        }
    EXPECT_EQ(k, before.size());
    EXPECT_EQ(enabledCount(), enabled);
    EXPECT_FLOAT_EQ(support->referencePosition[0], node->getPosition().x);

    // a grid step of 0 (a stored configuration) leaves the grid at once
    support->cGrid->gridXInc = 0;
    const int64_t xMin = support->cGrid->grid[0][0].xMin;
    node->setPosition(node->getPosition() + Ogre::Vector3(100, 0, 0));
    support->updateGridPosition();
    EXPECT_EQ(support->cGrid->grid[0][0].xMin, xMin);
}

TEST_F(MeshInstanceSupportTest, ConfigurationsInMemory)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    support->uiConf.showBedPillars = true;
    support->addConfiguration(true, "first", "all pillars");
    EXPECT_EQ(support->currentConfiguration, 0);
    ASSERT_EQ(support->configurations->configurations.size(), 1);
    const GridSupportConfiguration& made = support->configurations->configurations[0];
    EXPECT_TRUE(made.isDefault);
    EXPECT_EQ(made.Name, "first");
    EXPECT_EQ(made.Description, "all pillars");
    EXPECT_EQ(made.PK, 0);
    EXPECT_FALSE(made.modified);
    EXPECT_FALSE(made.stored);
    EXPECT_TRUE(made.showBedPillars);
    // rows, then cells, then pillars
    ASSERT_EQ(size_t(made.pillars.size()), pillars().size());
    int i = 0;
    for (size_t r = 0; r < support->cGrid->grid.size(); ++r)
        for (size_t c = 0; c < support->cGrid->grid[r].size(); ++c)
            for (size_t p = 0; p < support->cGrid->grid[r][c].pillars.size(); ++p, ++i) {
                EXPECT_EQ(made.pillars[i].YIndex, int(r));
                EXPECT_EQ(made.pillars[i].XIndex, int(c));
                EXPECT_EQ(made.pillars[i].pillarIndex, int(p));
                EXPECT_EQ(made.pillars[i].endZ, int(support->cGrid->grid[r][c].pillars[p].endZ));
            }

    support->configurations->configurations[0].PK = 77;
    support->configurations->configurations[0].modified = true;
    support->configurations->configurations[0].stored = true;
    support->addConfiguration(false, "second", "");
    support->clearPillars();
    support->updateConfigurationAtIndex(0, false, "renamed", "none on");
    EXPECT_EQ(support->currentConfiguration, 0);
    const GridSupportConfiguration& updated = support->configurations->configurations[0];
    EXPECT_EQ(updated.Name, "renamed");
    EXPECT_EQ(updated.PK, 77);
    EXPECT_TRUE(updated.modified);
    EXPECT_TRUE(updated.stored);
    for (const DAOGridSupportPillarData& p : updated.pillars)
        EXPECT_FALSE(p.enabled);  // the current state, not only the texts

    // bad indexes change nothing
    for (int bad : {-1, 2}) {
        support->updateConfigurationAtIndex(bad, true, "x", "x");
        support->deleteConfigurationAtIndex(bad);
    }
    ASSERT_EQ(support->configurations->configurations.size(), 2);
    EXPECT_EQ(support->configurations->configurations[1].Name, "second");
    support->deleteConfigurationAtIndex(0);
    ASSERT_EQ(support->configurations->configurations.size(), 1);
    EXPECT_EQ(support->configurations->configurations[0].Name, "second");

    // taken back: the stored flags by index
    bool desynchronized = false;
    support->loadConfigurationAtIndex(0, desynchronized);
    EXPECT_FALSE(desynchronized);
    EXPECT_EQ(enabledCount(), pillars().size());
    EXPECT_TRUE(support->uiConf.showBedPillars);
}

TEST_F(MeshInstanceSupportTest, ExitPillarsAreBoxesUnderTheSurfaces)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    const size_t bedPillars = enabledCount();
    ASSERT_GT(bedPillars, 0u);
    support->showPillarsOnExit(viewer, true, true, "BaseWhite", "BaseWhite");
    ASSERT_EQ(support->supportObjects.size(), 2u);
    ASSERT_EQ(support->sceneNodes.size(), 2u);
    auto* bed = static_cast<Ogre::ManualObject*>(support->supportObjects[0]);
    auto* model = static_cast<Ogre::ManualObject*>(support->supportObjects[1]);
    const std::string first = bed->getName();
    EXPECT_EQ(first.rfind("pillarExit_", 0), 0u);
    EXPECT_EQ(model->getName(), first + "_");
    EXPECT_EQ(bed->getQueryFlags(), 16u);
    EXPECT_EQ(model->getQueryFlags(), 16u);
    EXPECT_EQ(support->sceneNodes[0]->getName(), first);
    ASSERT_EQ(bed->getSections().size(), 1u);
    EXPECT_EQ(bed->getSections()[0]->getRenderOperation()->vertexData->vertexCount, 36 * bedPillars);
    EXPECT_TRUE(model->getSections().empty());  // no pillar stands on the model
    // from the bed up to the cube's bottom, 10 mm, in scene units
    const Ogre::AxisAlignedBox box = bed->getBoundingBox();
    EXPECT_NEAR(box.getMinimum().z, 0.0f, 0.01f);
    EXPECT_NEAR(box.getMaximum().z, 100.0f, 10.0f);
    EXPECT_EQ(viewer->objectMaterials.at(bed), "BaseWhite");

    // twice: new names, nothing of the first call left
    const size_t recorded = viewer->objectMaterials.size();
    support->showPillarsOnExit(viewer, true, true, "BaseWhite", "BaseWhite");
    EXPECT_EQ(viewer->objectMaterials.size(), recorded);
    EXPECT_NE(support->supportObjects[0]->getName(), first);
    EXPECT_FALSE(viewer->sceneManager->hasManualObject(first));
    EXPECT_FALSE(viewer->sceneManager->hasManualObject(first + "_"));
    EXPECT_FALSE(viewer->sceneManager->hasSceneNode(first));
}

TEST_F(MeshInstanceSupportTest, ExitPillarNamesAreNeverTakenAndGoWithTheInstance)
{
    support->generateFacesSupports(true);
    // the next names already in the scene
    const std::string next = "pillarExit_" + std::to_string(MeshInstanceSupport::exitPillarCounter + 1);
    viewer->sceneManager->createManualObject(next);
    viewer->sceneManager->getRootSceneNode()->createChildSceneNode(
        "pillarExit_" + std::to_string(MeshInstanceSupport::exitPillarCounter + 2) + "_");
    EXPECT_NO_THROW(support->showPillarsOnExit(viewer, true, true, "BaseWhite", "BaseWhite"));
    ASSERT_EQ(support->supportObjects.size(), 2u);
    const std::string built = support->supportObjects[0]->getName();
    EXPECT_NE(built, next);

    // the instance leaves the plate with its pillars
    viewer->onDeleteHelper(node);
    EXPECT_FALSE(viewer->sceneManager->hasManualObject(built));
    EXPECT_FALSE(viewer->sceneManager->hasManualObject(built + "_"));
    EXPECT_FALSE(viewer->sceneManager->hasSceneNode(built));
    for (const auto& entry : viewer->sceneManager->getMovableObjects("ManualObject"))
        EXPECT_TRUE(entry.first == next || entry.first.rfind("pillarExit_", 0) != 0) << entry.first;
}

TEST_F(MeshInstanceSupportTest, ADuplicateShowsItsPillarsUnderItself)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    viewer->onDuplicateHelper(node, 1, nullptr);
    ASSERT_EQ(viewer->meshList.entries[0].supports.size(), 2u);
    MeshInstanceSupport* copy = viewer->meshList.entries[0].supports[1];
    ASSERT_NE(copy->cGrid, nullptr);
    const Ogre::Vector3 offset = copy->node->getPosition() - node->getPosition();  // scene units
    ASSERT_GT(offset.length(), 1.0f) << "the copy stands elsewhere";
    const SupportGridCell& mine = support->cGrid->grid[0][0];
    const SupportGridCell& its = copy->cGrid->grid[0][0];
    EXPECT_NEAR(double(its.xMin - mine.xMin), offset.x * 100.0, 2.0);
    EXPECT_NEAR(double(its.yMin - mine.yMin), offset.y * 100.0, 2.0);
    const Ogre::AxisAlignedBox pillars = copy->supportObjects.at(0)->getBoundingBox();
    const Ogre::AxisAlignedBox instance = viewer->meshList.entries[0].instances[1]->getWorldBoundingBox(true);
    EXPECT_LE(std::abs(pillars.getCenter().x - instance.getCenter().x), 40.0f);  // within a cell
    EXPECT_LE(std::abs(pillars.getCenter().y - instance.getCenter().y), 40.0f);
}

// Reads the render window; runs alone with the other screen tests.
class MeshInstanceSupportScreenTest : public MeshInstanceSupportTest {};

TEST_F(MeshInstanceSupportScreenTest, ABedPillarIsDrawnUntilThePillarsAreCleared)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    node->setVisible(false);  // the instance hidden: only its pillars stand there
    const QImage empty = grabViewer(viewer, "supports-plate-empty");
    support->showPillarsOnExit(viewer, true, true, "BaseWhite", "BaseWhite");
    const Ogre::Vector3 middle = support->supportObjects[0]->getBoundingBox().getCenter();
    const QPoint at = projectToImage(viewer, middle.x, middle.y, middle.z);
    ASSERT_TRUE(empty.rect().contains(at));
    const QImage shown = grabViewer(viewer, "supports-plate-pillars");
    EXPECT_NE(shown.pixel(at), empty.pixel(at));

    support->clearPillars();
    support->showPillarsOnExit(viewer, true, true, "BaseWhite", "BaseWhite");
    const QImage cleared = grabViewer(viewer, "supports-plate-cleared");
    EXPECT_EQ(cleared.pixel(at), empty.pixel(at));
}

}  // namespace
