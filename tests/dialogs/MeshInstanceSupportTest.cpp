// The support state of one mesh instance on a plate: its transform test, its pillar
// operations, its grid following a translation and its configurations in memory.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <QMessageBox>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dialogs/MeshInstanceSupport.h"
#include "geometry/MeshModel.h"
#include "slicing/supports/FaceSupports.h"
#include "support/GuiTestEnv.h"
#include "support/HeadlessOgre.h"
#include "support/VertexExpectations.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "viewer/OgreViewer.h"
#include "viewer/PolygonRayCaster.h"

namespace {

// A 2 mm slab 10 mm up, 30 mm long, over a 5 mm block under its first third: pillars on the
// block under one part, pillars on the bed under the rest.
void writeSlabStl(const std::string& path)
{
    // Each box is given as its low corner, then its high corner, in millimetres. The block's top
    // is at 5 and the slab's underside at 10, so a pillar on the block has 5 mm to fill and one on
    // the bed, past X = 10, has the full 10 mm.
    writeBoxesStl(path, {{0, 0, 0, 10, 10, 5}, {0, 0, 10, 30, 10, 12}}, "slab");
}

// A 20 mm cube raised 10 mm above the bed: its bottom needs pillars standing on the bed.
class MeshInstanceSupportTest : public ProjectWindowTest {
protected:
    MeshInstanceSupportTest() : ProjectWindowTest("meshinstancesupport") {}

    // Builds the chosen STL, imports it through the viewer, then keeps the one support record and
    // the node that the import made. The asserts on exactly one entry with one record matter
    // because the tests index entry 0 directly, and object names such as supportSurface_t_0_0 are
    // expected to carry those zeros.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        const std::string cube = env.work + (slab ? "/slab.stl" : "/cube20.stl");
        if (slab)
            writeSlabStl(cube);
        else
            writeCubeStl(cube, 20.0f);
        QStringList files{QString::fromStdString(cube)};
        viewer->onImport(&files);
        ASSERT_EQ(viewer->meshList.entries.size(), 1u);
        ASSERT_EQ(viewer->meshList.entries[0].supports.size(), 1u);
        support = viewer->meshList.entries[0].supports[0];
        ASSERT_NE(support, nullptr);
        node = support->node;
        ASSERT_NE(node, nullptr);
        // The scene has ten units per millimetre, so 100 units lift the cube by 10 mm, while grid
        // coordinates are micrometres, 100 to a unit. The slab needs no lift because its gap is
        // part of the STL.
        if (!slab)
            node->setPosition(node->getPosition() + Ogre::Vector3(0, 0, 100));  // 10 mm up
        // The saved transform must be taken after the lift: isTransformed and updateGridPosition
        // measure against it, and a reference from before the move would make the lift look like a
        // later change.
        support->saveTransform();
    }

    // Lists the pillars by row, then cell, then position in the cell, and gives nothing while
    // there is no grid. The pointers lead into the grid's own storage, so writing enabled through
    // them changes the grid, and they must not be kept across a new generation or a replaced grid.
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
    // Clearing switches pillars off without removing them, so this count can fall to 0 while
    // pillars() keeps its size. The tests compare the two to tell all on from some on.
    size_t enabledCount()
    {
        size_t n = 0;
        for (SupportPillar* p : pillars())
            n += p->enabled != 0;
        return n;
    }

    // Lives as long as the fixture, so that a modal box raised by a generation is answered instead
    // of blocking the test. It also records the boxes, which lets a test check that no question
    // was asked.
    ModalAnswerer answerer;
    // Borrowed from the viewer's mesh list, like node below, and not to be used once the instance
    // has been deleted from the plate.
    MeshInstanceSupport* support = nullptr;
    Ogre::SceneNode* node = nullptr;
    bool slab = false;  // the slab over a block instead of the raised cube
};

// The only shape here that gives both kinds of pillar: those with startZ 0 stand on the bed, those
// with a higher startZ stand on the block.
class SlabSupportTest : public MeshInstanceSupportTest {
protected:
    // The flag has to be set in the constructor, since SetUp reads it to pick the STL and runs
    // before the test body.
    SlabSupportTest() { slab = true; }
};

TEST(MeshInstanceSupportRecord, ANewRecordHasTheDefaults)
{
    // Made on its own, with no import and no viewer, so the values below come from the record
    // itself. Lengths are micrometres: a grid step of 4000 is a 4 mm cell, or 40 scene units.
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
    // -1 stands for no configuration chosen, as 0 is already a valid index, the one the first
    // added configuration gets.
    EXPECT_EQ(record.currentConfiguration, -1);
    ASSERT_NE(record.configurations, nullptr);
    EXPECT_TRUE(record.configurations->configurations.isEmpty());
    // A record without a grid must answer this question too, with no pillars rather than a
    // failure.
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
        {1.0, {0, 1, 1, 1}},      // a whole band lies in the next one
        {1.5, {0, 1, 0.5f, 1}},
        {2.75, {0.75f, 1, 0, 1}},
        {3.25, {1, 0.75f, 0, 1}},
        {4.0, {1, 0, 0, 1}},     // the fifth band on: red
        {9.0, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The scale is cut into four bands of maximum / 4, and the remainder within the band moves
        // one channel. For 1.5 of 4 the band is the second and the remainder 0.5, so blue falls to
        // 1 - 0.5. For -0.5 the division truncates to band 0 and the remainder stays negative,
        // hence the green of -0.5.
        const std::array<float, 4> got = normalValueColour(4.0, c.value);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(got[size_t(k)], c.colour[size_t(k)]) << k;
    }
    // the remainder is not rescaled: bands wider than 1 leave the colour range
    EXPECT_FLOAT_EQ(normalValueColour(8.0, 7.5)[1], -0.5f);  // 1 - (7.5 - 6)
}

TEST_F(MeshInstanceSupportTest, WhatCountsAsTransformed)
{
    // The reference is a turned node, not an upright one, so a test against the identity instead
    // of the saved orientation would fail on the first case.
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
    // A move alone does not count, because updateGridPosition can shift the grid after it. A turn
    // or a scale changes which faces need support and where, so the grid no longer fits. The 1e-7
    // radian turn is of the size of float rounding and must be tolerated, whereas a scale off by
    // 0.0001 must not.
    const Case cases[] = {
        {"moved only", {500, -200, 100}, turned, Ogre::Vector3::UNIT_SCALE, false},
        {"turned by less than the float test", {0, 0, 100},
         Ogre::Quaternion(Ogre::Radian(Ogre::Degree(30)) + Ogre::Radian(1e-7f), Ogre::Vector3::UNIT_Z),
         Ogre::Vector3::UNIT_SCALE, false},
        {"turned by a degree", {0, 0, 100}, Ogre::Quaternion(Ogre::Degree(31), Ogre::Vector3::UNIT_Z),
         Ogre::Vector3::UNIT_SCALE, true},
        {"scaled a little", {0, 0, 100}, turned, {1, 1, 1.0001f}, true},
    };
    // Position, orientation and scale are all set in each round, so no case inherits anything from
    // the one before it.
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
    // With false the call may ask before it replaces a grid. There is none yet, so no box may
    // appear; the second call below, with a grid present, has to ask.
    support->generateFacesSupports(false);
    EXPECT_TRUE(answerer.boxes.empty()) << "no question on a first generation";
    ASSERT_NE(support->cGrid, nullptr);
    ASSERT_FALSE(pillars().empty());
    EXPECT_TRUE(support->hasEnabledPillars());
    for (SupportPillar* p : pillars())
        EXPECT_EQ(p->startZ, 0);  // under a raised cube everything stands on the bed

    // No keeps the grid
    FaceSupports* grid = support->cGrid;
    // The answer must be in place before the call, because the box is answered while
    // generateFacesSupports is still running. The first generation raised no box, so the size of 1
    // below counts this question alone.
    answerer.answers = {QMessageBox::No};
    support->generateFacesSupports(false);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Generate Supports");
    EXPECT_EQ(support->cGrid, grid);

    // restoring without clearing keeps the user's choice
    pillars()[0]->enabled = 0;
    // Counted after one pillar was switched off by hand. restorePillars acts only on a cleared
    // grid, so here it must leave that pillar off; switching everything on would raise the count
    // by one.
    const size_t chosen = enabledCount();
    support->restorePillars();
    EXPECT_EQ(enabledCount(), chosen);

    support->clearPillars();
    EXPECT_TRUE(support->pillarsCleared);
    EXPECT_FALSE(support->hasEnabledPillars());
    // After a clear, restoring switches on every pillar, including the one that was off by hand
    // before. The clear does not remember the earlier choice.
    support->restorePillars();
    EXPECT_FALSE(support->pillarsCleared);
    EXPECT_EQ(enabledCount(), pillars().size());

    // a bed filter above the pillars' height leaves none of them
    support->cGrid->bedMinimumZHeight = 20000;
    // The limit of 20000 is 20 mm, and pillars under the raised cube are about 10 mm high, so none
    // passes. Clearing first makes sure that a pillar counted afterwards can only have been
    // switched on by keepOnlyBedPillars.
    support->clearPillars();
    support->keepOnlyBedPillars();
    EXPECT_EQ(enabledCount(), 0u);
}

TEST_F(MeshInstanceSupportTest, TheGridFollowsATranslation)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    pillars()[0]->enabled = 0;
    // The cells are copied by value, since updateGridPosition shifts the grid in place and
    // pointers would show the new positions on both sides of the comparison. The pillar switched
    // off above would come back on if the grid were generated anew instead of moved.
    std::vector<SupportGridCell> before;
    for (const auto& row : support->cGrid->grid)
        before.insert(before.end(), row.begin(), row.end());
    const size_t enabled = enabledCount();

    // A shift of 100 and -50 scene units is 10000 and -5000 micrometres in the grid, and each cell
    // is compared against that to within one micrometre.
    node->setPosition(node->getPosition() + Ogre::Vector3(100, -50, 0));  // 10 mm, -5 mm
    EXPECT_FALSE(support->isTransformed());
    support->updateGridPosition();
    size_t k = 0;
    for (const auto& row : support->cGrid->grid)
        for (const SupportGridCell& cell : row) {
            // Stops before reading past the copy if the grid has gained cells; the count after the
            // loop catches a grid that has lost some.
            ASSERT_LT(k, before.size());
            EXPECT_NEAR(double(cell.xMin - before[k].xMin), 10000.0, 1.0);
            EXPECT_NEAR(double(cell.yMin - before[k].yMin), -5000.0, 1.0);
            EXPECT_EQ(cell.pillars.size(), before[k].pillars.size());
            ++k;
        }
    EXPECT_EQ(k, before.size());
    EXPECT_EQ(enabledCount(), enabled);
    // The reference has moved along with the node, so a second call shifts the grid by the new
    // movement only and not by the whole distance again.
    EXPECT_FLOAT_EQ(support->referencePosition[0], node->getPosition().x);

    // a grid step of 0 (a stored configuration) leaves the grid at once
    support->cGrid->gridXInc = 0;
    // With a step of 0 there is nothing to divide by and a loop stepping by it would not advance,
    // so the call must return early. The cell therefore keeps its xMin although the node moves
    // another 10 mm.
    const int64_t xMin = support->cGrid->grid[0][0].xMin;
    node->setPosition(node->getPosition() + Ogre::Vector3(100, 0, 0));
    support->updateGridPosition();
    EXPECT_EQ(support->cGrid->grid[0][0].xMin, xMin);
}

TEST_F(MeshInstanceSupportTest, ConfigurationsInMemory)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    // Set before the configuration is added, because addConfiguration copies the display flags of
    // uiConf as they are at that moment.
    support->uiConf.showBedPillars = true;
    support->addConfiguration(true, "first", "all pillars");
    EXPECT_EQ(support->currentConfiguration, 0);
    ASSERT_EQ(support->configurations->configurations.size(), 1);
    // This reference leads into the list and is not used after the next addConfiguration, which
    // may move the elements. Later checks fetch the element again by index.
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
    // i runs flat through the saved pillars while r, c and p walk the grid, so this fixes the
    // saved order. YIndex is the row and XIndex the cell in it; loading depends on the same order
    // because it takes the flags back by index.
    int i = 0;
    for (size_t r = 0; r < support->cGrid->grid.size(); ++r)
        for (size_t c = 0; c < support->cGrid->grid[r].size(); ++c)
            for (size_t p = 0; p < support->cGrid->grid[r][c].pillars.size(); ++p, ++i) {
                EXPECT_EQ(made.pillars[i].YIndex, int(r));
                EXPECT_EQ(made.pillars[i].XIndex, int(c));
                EXPECT_EQ(made.pillars[i].pillarIndex, int(p));
                EXPECT_EQ(made.pillars[i].endZ, int(support->cGrid->grid[r][c].pillars[p].endZ));
            }

    // Marks the record as if it had been saved and edited. The update below may replace the texts,
    // flags and pillars but must keep these three, or the link to the stored row would be lost.
    support->configurations->configurations[0].PK = 77;
    support->configurations->configurations[0].modified = true;
    support->configurations->configurations[0].stored = true;
    // Added while all pillars are still on and before they are cleared. This order gives the two
    // configurations different states: the second keeps the pillars on, the first is then updated
    // with all of them off.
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
        // Two configurations exist, so the valid indexes are 0 and 1; -1 is the value for no
        // choice and 2 the first one past the end. Both calls must ignore them.
        support->updateConfigurationAtIndex(bad, true, "x", "x");
        support->deleteConfigurationAtIndex(bad);
    }
    ASSERT_EQ(support->configurations->configurations.size(), 2);
    EXPECT_EQ(support->configurations->configurations[1].Name, "second");
    // The second configuration moves down to index 0, which is why it is loaded from there below.
    support->deleteConfigurationAtIndex(0);
    ASSERT_EQ(support->configurations->configurations.size(), 1);
    EXPECT_EQ(support->configurations->configurations[0].Name, "second");

    // taken back: the stored flags by index
    bool desynchronized = false;
    // The pillars are all off at this point, and the second configuration was recorded with all of
    // them on, so loading must bring back the full count. The flag stays false because the grid
    // still has the pillars that were recorded.
    support->loadConfigurationAtIndex(0, desynchronized);
    EXPECT_FALSE(desynchronized);
    EXPECT_EQ(enabledCount(), pillars().size());
    EXPECT_TRUE(support->uiConf.showBedPillars);
}

TEST_F(MeshInstanceSupportTest, ExitPillarsAreBoxesUnderTheSurfaces)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    // Under the raised cube each pillar starts on the bed, so the enabled count is also the number
    // of bed pillars the display must draw.
    const size_t bedPillars = enabledCount();
    ASSERT_GT(bedPillars, 0u);
    // Builds two objects, bed pillars first and model pillars second. The second is made even when
    // no pillar stands on the model, and then has no section.
    support->showPillarsOnExit(viewer, true, true, "BaseWhite", "BaseWhite");
    ASSERT_EQ(support->supportObjects.size(), 2u);
    ASSERT_EQ(support->sceneNodes.size(), 2u);
    auto* bed = static_cast<Ogre::ManualObject*>(support->supportObjects[0]);
    auto* model = static_cast<Ogre::ManualObject*>(support->supportObjects[1]);
    // Copied as a string, because the second showPillarsOnExit destroys this object and the name
    // is still needed to prove that it has gone.
    const std::string first = bed->getName();
    EXPECT_EQ(first.rfind("pillarExit_", 0), 0u);
    EXPECT_EQ(model->getName(), first + "_");
    EXPECT_EQ(bed->getQueryFlags(), 16u);
    EXPECT_EQ(model->getQueryFlags(), 16u);
    EXPECT_EQ(support->sceneNodes[0]->getName(), first);
    ASSERT_EQ(bed->getSections().size(), 1u);
    // All bed pillars share one section. A box takes 36 vertices: six sides of two triangles with
    // three vertices each, none of them shared.
    EXPECT_EQ(bed->getSections()[0]->getRenderOperation()->vertexData->vertexCount, 36 * bedPillars);
    EXPECT_TRUE(model->getSections().empty());  // no pillar stands on the model
    // from the bed up to the cube's bottom, 10 mm, in scene units
    const Ogre::AxisAlignedBox box = bed->getBoundingBox();
    // The 10 mm gap is 100 scene units. The upper tolerance of 10 units allows a pillar top to lie
    // up to 1 mm from the cube's underside.
    EXPECT_NEAR(box.getMinimum().z, 0.0f, 0.01f);
    EXPECT_NEAR(box.getMaximum().z, 100.0f, 10.0f);
    EXPECT_EQ(viewer->objectMaterials.at(bed), "BaseWhite");

    // twice: new names, nothing of the first call left
    const size_t recorded = viewer->objectMaterials.size();
    // An unchanged number of material entries shows that the replaced objects were also taken out
    // of the viewer's table, where their addresses would otherwise stay behind.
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
    // Ogre throws when an object or a node is created under a name already in use. The next number
    // is blocked here by an object and the one after it by a node with the trailing underscore, so
    // the search for a free name has to check both kinds and both spellings.
    viewer->sceneManager->createManualObject(next);
    viewer->sceneManager->getRootSceneNode()->createChildSceneNode(
        "pillarExit_" + std::to_string(MeshInstanceSupport::exitPillarCounter + 2) + "_");
    EXPECT_NO_THROW(support->showPillarsOnExit(viewer, true, true, "BaseWhite", "BaseWhite"));
    ASSERT_EQ(support->supportObjects.size(), 2u);
    // Kept as a string, as the object is destroyed together with the instance below. Neither
    // support nor node is used after that deletion.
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
    // The copy joins the same mesh entry as a second record with a grid of its own. No display
    // call is made in this test, so the pillars examined below were built by the duplication.
    viewer->onDuplicateHelper(node, 1, nullptr);
    ASSERT_EQ(viewer->meshList.entries[0].supports.size(), 2u);
    MeshInstanceSupport* copy = viewer->meshList.entries[0].supports[1];
    ASSERT_NE(copy->cGrid, nullptr);
    // The distance is in scene units and the cells in micrometres, hence the factor of 100 below;
    // a copy moved by 300 units must have its first cell 30000 further on.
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

// ---- scene displays ----

TEST_F(MeshInstanceSupportTest, TheSupportSurfaceShowsEveryFaceNeedingSupport)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    // The surface hangs on a node of its own below the instance's node, so it follows the instance
    // when that is moved. Its vertices come three to a face without sharing, which is what lets a
    // displayed triangle number stand for one face.
    support->buildSupportSurfaceDisplay("BaseWhite");
    Ogre::ManualObject* surface = support->supportSurface;
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->getName(), "supportSurface_t_0_0");
    EXPECT_EQ(surface->getRenderQueueGroup(), 102);
    EXPECT_EQ(surface->getQueryFlags(), 256u);
    EXPECT_EQ(viewer->objectMaterials.at(surface), "BaseWhite");
    EXPECT_EQ(surface->getParentSceneNode()->getParentSceneNode(), node);
    const size_t faces = support->cGrid->facesNeedingSupport.count();
    ASSERT_GT(faces, 0u);
    // This list translates the number of a displayed triangle into the index of its mesh face.
    // Painting relies on it, so it must have exactly as many entries as there are triangles shown.
    ASSERT_EQ(support->supportSurfaceFaces.size(), faces);
    const std::vector<SectionVertex> vertices = readSectionVertices(surface);
    ASSERT_EQ(vertices.size(), 3 * faces);
    for (const SectionVertex& v : vertices) {
        expectColour(v, Ogre::ColourValue::Red);
        EXPECT_NEAR(v.normal.z, -1.0f, 1e-5f);  // the cube's bottom, facing down
    }

    // rebuilt: the same name, the earlier object gone with its node
    Ogre::SceneNode* carrier = surface->getParentSceneNode();
    const size_t nodes = viewer->sceneManager->getRootSceneNode()->numChildren();
    support->buildSupportSurfaceDisplay("BaseWhite");
    EXPECT_EQ(support->supportSurface->getName(), "supportSurface_t_0_0");
    // The allocator may give the new object the address of the destroyed one. The table is keyed
    // by address, so an entry is expected only in that case.
    EXPECT_EQ(viewer->objectMaterials.count(surface), support->supportSurface == surface ? 1u : 0u);
    EXPECT_NE(support->supportSurface->getParentSceneNode(), nullptr);
    EXPECT_EQ(viewer->sceneManager->getRootSceneNode()->numChildren(), nodes);
    (void)carrier;

    // without a generator only the destruction remains
    support->destroySupportSurface();
    EXPECT_EQ(support->supportSurface, nullptr);
    EXPECT_TRUE(support->supportSurfaceFaces.empty());
    EXPECT_FALSE(viewer->sceneManager->hasManualObject("supportSurface_t_0_0"));
}

TEST_F(MeshInstanceSupportTest, AMeshNeedingNoSupportGivesAnEmptySurface)
{
    // Set on uiConf before generating, since the grid takes its settings from there at generation.
    support->uiConf.supportAngle = 90.0;  // even a face looking straight down is steep enough
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    ASSERT_FALSE(support->cGrid->hasFacesNeedingSupport());
    // The generation still leaves a grid behind, only without faces to support. Displays built on
    // it must therefore cope with an empty list, and the call below makes an object without
    // sections instead of failing.
    ASSERT_EQ(answerer.boxes.size(), 2u);  // no face, no surface: both boxes
    EXPECT_EQ(answerer.boxes[0].text, "The model does not have any face needing a support");
    EXPECT_EQ(answerer.boxes[1].text, "The model does not have any surface needing a support according to parameters");
    EXPECT_NO_THROW(support->buildSupportSurfaceDisplay("BaseWhite"));
    ASSERT_NE(support->supportSurface, nullptr);
    EXPECT_TRUE(support->supportSurface->getSections().empty());
    EXPECT_TRUE(support->supportSurfaceFaces.empty());
}

TEST_F(MeshInstanceSupportTest, SurfaceColoursCycleByCell)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    // one row: four surfaces in cell 0, one in each of cells 1 to 3, all of face 0
    SupportSurface one;
    // Face 0 exists in the mesh, which stays in place when the grid is swapped for the made-up
    // row, so a surface of this one face can be drawn with three vertices.
    one.faces = {0};
    std::vector<SupportGridCell> row(4);
    // Four surfaces against three colours make cell 0 wrap round to its first colour. The single
    // surfaces in cells 1 to 3 show the colour each cell starts with: the second, the first and
    // the third.
    row[0].supportSurfaces.assign(4, one);
    for (size_t c = 1; c < 4; ++c)
        row[c].supportSurfaces.assign(1, one);
    row[1].supportSurfaces.push_back(SupportSurface());  // an empty one: logged, empty object
    for (SupportGridCell& cell : row)
        cell.reverseSupportSurfaces = cell.supportSurfaces;
    support->cGrid->grid = {row};

    struct Case {
        const char* what;
        bool bed;
        std::vector<Ogre::ColourValue> colours;  // cell 0's four, then cells 1, 2, 3
    };
    const Ogre::ColourValue r1(0, 0.5f, 1, 1), r2(0.8f, 0, 0.5f, 1), r3(0.5f, 0.5f, 0, 1);
    const Case cases[] = {
        {"bed", true,
         {Ogre::ColourValue::Blue, Ogre::ColourValue::Red, Ogre::ColourValue::Green, Ogre::ColourValue::Blue,
          Ogre::ColourValue::Red, Ogre::ColourValue::Blue, Ogre::ColourValue::Green}},
        {"reverse", false, {r1, r2, r3, r1, r2, r1, r3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bed)
            support->showBedSupportSurfaces("BaseWhite");
        else
            support->showReverseSupportSurfaces("BaseWhite");
        const std::vector<Ogre::ManualObject*>& objects =
            c.bed ? support->bedSupportSurfaceObjects : support->reverseSupportSurfaceObjects;
        // Four surfaces in cell 0, two in cell 1 and one each in cells 2 and 3. The empty surface
        // counts as well, so positions in the object list keep matching positions in the grid.
        ASSERT_EQ(objects.size(), 8u);
        const std::string prefix = c.bed ? "facesBedSupportSurface_Mesh_0_0__" : "facesReverseSupportSurface_Mesh_0_0__";
        EXPECT_EQ(objects[0]->getName(), prefix + "0__0__0");
        EXPECT_EQ(objects[5]->getName(), prefix + "1__0__1");
        EXPECT_TRUE(objects[5]->getSections().empty());
        // Index 5 is left out: indexes 0 to 3 belong to cell 0, 4 and 5 to cell 1, and 5 is the
        // empty surface, which has no vertices to read.
        const size_t shown[7] = {0, 1, 2, 3, 4, 6, 7};
        for (size_t k = 0; k < 7; ++k) {
            Ogre::ManualObject* object = objects[shown[k]];
            EXPECT_EQ(object->getRenderQueueGroup(), 102);
            EXPECT_EQ(object->getQueryFlags(), 256u);
            const std::vector<SectionVertex> vertices = readSectionVertices(object);
            ASSERT_EQ(vertices.size(), 3u) << k;
            expectColour(vertices[0], c.colours[k]);
        }
    }
    // building again replaces; destroying empties
    support->showBedSupportSurfaces("BaseWhite");
    EXPECT_EQ(support->bedSupportSurfaceObjects.size(), 8u);
    support->destroyBedSupportSurfaces();
    support->destroyReverseSupportSurfaces();
    EXPECT_TRUE(support->bedSupportSurfaceObjects.empty());
    EXPECT_FALSE(viewer->sceneManager->hasManualObject("facesBedSupportSurface_Mesh_0_0__0__0__0"));
    EXPECT_FALSE(viewer->sceneManager->hasManualObject("facesReverseSupportSurface_Mesh_0_0__0__0__0"));
}

TEST_F(MeshInstanceSupportTest, FaceAnglesSkipTheUpwardFaces)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    support->buildSupportSurfaceDisplay("BaseWhite");
    // A copy to compare with afterwards. The angle display covers different faces, and if it
    // overwrote this list, painted triangles would be translated into the wrong mesh faces.
    const std::vector<uint32_t> surfaceFaces = support->supportSurfaceFaces;
    support->buildNormalValuesDisplay("BaseWhite");
    Ogre::ManualObject* angles = support->normalValuesObject;
    ASSERT_NE(angles, nullptr);
    EXPECT_EQ(angles->getName(), "supportNormalValues_t_0_0");
    EXPECT_EQ(angles->getQueryFlags(), 16u);
    EXPECT_EQ(angles->getRenderQueueGroup(), 102);
    const FaceSupports& grid = *support->cGrid;
    // The top of the colour scale in radians. At 45 degrees it is 0.785 + 1.571 = 2.356, which
    // gives four bands of about 0.589.
    const double maximum = grid.supportAngle * M_PI / 180.0 + M_PI / 2.0;
    std::vector<size_t> faces;
    // Collects the faces in ascending index order, the order the display must draw them in,
    // because vertex 3 * n is compared with the n-th face of this list.
    for (size_t i = 0; i < grid.facesNeedingSupport.size(); ++i)
        if (!grid.reverseFaces[i])
            faces.push_back(i);
    ASSERT_LT(faces.size(), grid.facesNeedingSupport.size()) << "the top faces up";
    const std::vector<SectionVertex> vertices = readSectionVertices(angles);
    ASSERT_EQ(vertices.size(), 3 * faces.size());
    for (size_t n = 0; n < faces.size(); ++n) {
        const std::array<float, 4> c = normalValueColour(maximum, grid.normalValues[faces[n]]);
        expectColour(vertices[3 * n], Ogre::ColourValue(c[0], c[1], c[2], c[3]));
    }
    EXPECT_EQ(support->supportSurfaceFaces, surfaceFaces);
    support->destroyNormalValues();
    EXPECT_EQ(support->normalValuesObject, nullptr);
    EXPECT_FALSE(viewer->sceneManager->hasManualObject("supportNormalValues_t_0_0"));
}

TEST_F(SlabSupportTest, PillarDisplayShowsTheAskedKindsAndHidesTheSwitchedOff)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    size_t bed = 0, model = 0;
    // Sorts by where the pillar starts: 0 is the bed, anything else the block. Both counts must be
    // above zero, or the checks on leaving one kind out would prove nothing.
    for (SupportPillar* p : pillars())
        (p->startZ == 0 ? bed : model) += 1;
    ASSERT_GT(bed, 0u);
    ASSERT_GT(model, 0u) << "pillars stand on the block";
    SupportPillar* off = nullptr;
    for (SupportPillar* p : pillars())
        if (p->startZ == 0)
            off = p;
    // Switched off before the display is built. The display must still make an object for this
    // pillar and only hide it, so that it can be shown later without a rebuild.
    off->enabled = 0;

    const auto pickMap = std::make_shared<PillarPickMap>();
    // Asks for the bed pillars only: the first material and its false belong to pillars on the
    // model, the second material and its true to those on the bed.
    support->buildPillarDisplay("BaseWhite", false, "BaseWhiteNoLighting", true, pickMap);
    ASSERT_EQ(support->pillarObjects.size(), bed);
    ASSERT_EQ(support->pillarNodes.size(), bed);
    ASSERT_EQ(pickMap->size(), bed);
    Ogre::SceneNode* hidden = nullptr;
    PillarReference hiddenAt;
    // The map leads from a scene object back to row, cell and pillar in the grid. Each entry is
    // checked against the grid because a click on a pillar can only be resolved through it.
    for (const auto& [object, at] : *pickMap) {
        const SupportGridCell& cell = support->cGrid->grid[at.row][at.cell];
        const SupportPillar& pillar = cell.pillars[at.pillar];
        EXPECT_EQ(pillar.startZ, 0);
        // The name gives the cell before the row, the reverse of the order used to index the grid
        // and the node table.
        EXPECT_EQ(object->getName(), "support_0_0_" + std::to_string(at.cell) + "_" + std::to_string(at.row) + "_" +
                                         std::to_string(at.pillar));
        EXPECT_EQ(object->getQueryFlags(), 32u);
        EXPECT_EQ(viewer->objectMaterials.at(object), "BaseWhiteNoLighting");
        Ogre::SceneNode* shown = support->pillarNodeTable[at.row][at.cell][at.pillar];
        ASSERT_EQ(object->getParentSceneNode(), shown);
        // Pillar nodes hang on the scene root and not on the instance, so moving the instance does
        // not carry them along by itself.
        EXPECT_EQ(shown->getParentSceneNode(), viewer->sceneManager->getRootSceneNode());
        // the node stands at its cell's corner, the box as high as the pillar
        EXPECT_NEAR(shown->getPosition().x, double(cell.xMin) / 100.0, 0.02);
        EXPECT_NEAR(shown->getPosition().y, double(cell.yMin) / 100.0, 0.02);
        EXPECT_NEAR(object->getBoundingBox().getMaximum().z, double(pillar.endZ - pillar.startZ) / 100.0, 10.0);
        EXPECT_EQ(object->isVisible(), &pillar != off);
        if (&pillar == off) {
            hidden = shown;
            hiddenAt = at;
        }
    }
    ASSERT_NE(hidden, nullptr);
    // shown later: the same node, no rebuild
    Ogre::MovableObject* first = support->pillarObjects[0];
    // Indexes in range return true and only change visibility. Row 99 does not exist and must give
    // false without touching the table.
    EXPECT_TRUE(support->showPillarNode(hiddenAt.row, hiddenAt.cell, hiddenAt.pillar, true));
    EXPECT_TRUE(hidden->getAttachedObject(0)->isVisible());
    EXPECT_EQ(support->pillarObjects[0], first);
    EXPECT_FALSE(support->showPillarNode(99, 0, 0, true));

    // both kinds; the earlier objects leave the map and the scene
    const std::string firstName = first->getName();
    support->buildPillarDisplay("BaseWhite", true, "BaseWhiteNoLighting", true, pickMap);
    EXPECT_EQ(pickMap->size(), bed + model);
    EXPECT_EQ(support->pillarObjects.size(), bed + model);
    EXPECT_TRUE(viewer->sceneManager->hasManualObject(firstName));  // rebuilt under its name
    support->destroyPillarDisplay();
    // The map belongs to the caller, so the display has to take its own entries out. An entry left
    // behind would point to a destroyed object.
    EXPECT_TRUE(pickMap->empty());
    EXPECT_TRUE(support->pillarNodeTable.empty());
    EXPECT_FALSE(viewer->sceneManager->hasManualObject(firstName));
    EXPECT_FALSE(viewer->sceneManager->hasSceneNode(firstName));

    // a map gone before the display (a closed dialog) is left alone
    {
        // The caller's only handle to the map goes out of scope before the display is destroyed,
        // which must not fail when it comes to remove its entries.
        const auto gone = std::make_shared<PillarPickMap>();
        support->buildPillarDisplay("BaseWhite", true, "BaseWhite", true, gone);
    }
    support->destroyPillarDisplay();
    EXPECT_TRUE(support->pillarObjects.empty());
}

TEST_F(SlabSupportTest, TakenNamesDoNotThrow)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    Ogre::SceneManager* scene = viewer->sceneManager;
    // Names the displays would pick for this instance are taken in advance, three by objects and
    // one by a bare node. Ogre refuses duplicates of either kind, so the builders must find
    // another name for both.
    scene->createManualObject("supportSurface_t_0_0");
    scene->createManualObject("supportNormalValues_t_0_0");
    scene->createManualObject("facesBedSupportSurface_Mesh_0_0__0__0__0");
    scene->getRootSceneNode()->createChildSceneNode("support_0_0_0_0_0");
    const auto pickMap = std::make_shared<PillarPickMap>();
    EXPECT_NO_THROW(support->buildSupportSurfaceDisplay("BaseWhite"));
    EXPECT_NO_THROW(support->buildNormalValuesDisplay("BaseWhite"));
    EXPECT_NO_THROW(support->showBedSupportSurfaces("BaseWhite"));
    EXPECT_NO_THROW(support->buildPillarDisplay("BaseWhite", true, "BaseWhite", true, pickMap));
    ASSERT_NE(support->supportSurface, nullptr);
    EXPECT_NE(support->supportSurface->getName(), "supportSurface_t_0_0");
    EXPECT_FALSE(support->pillarObjects.empty());
    // what others named stays theirs
    support->destroySupportSurface();
    // Destruction must go by the objects and nodes the record made, not by the expected names, or
    // it would remove the ones created above.
    support->destroyPillarDisplay();
    EXPECT_TRUE(scene->hasManualObject("supportSurface_t_0_0"));
    EXPECT_TRUE(scene->hasSceneNode("support_0_0_0_0_0"));
}

// The painted triangles of the support surface, as the support-painting caster keeps them.
void paint(PolygonRayCaster& caster, Ogre::MovableObject* surface, const std::vector<uint32_t>& triangles)
{
    // Held by reference, so that a display missing from the map is stored there on first use.
    // Later calls for the same surface add to what is already painted.
    std::unique_ptr<PickDisplay>& display = caster.displays[surface];
    if (!display) {
        display = std::make_unique<PickDisplay>();
        display->object = surface;
    }
    // Each painted triangle is stored as three pairs of vertex and triangle number. As vertices
    // are not shared, triangle 2 becomes 6, 7 and 8, each paired with 2.
    for (uint32_t t : triangles)
        display->pickedIndexes.push_back({{3 * t, t}, {3 * t + 1, t}, {3 * t + 2, t}});
}

TEST_F(SlabSupportTest, PaintedFacesSwitchOnThePillarsUnderThem)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    PolygonRayCaster* caster = viewer->supportPaintRayCaster;
    ASSERT_NE(caster, nullptr);
    support->enablePillarsUnderPaintedFaces(caster);  // no display yet: nothing
    support->buildSupportSurfaceDisplay("BaseWhite");
    ASSERT_FALSE(support->supportSurfaceFaces.empty());
    const MeshModel& model = *support->cGrid->model;
    // Heights are taken from the lowest point of the mesh, so the limits in the cases can be read
    // straight from the STL: the slab's underside is at 10000 and the block's at 0.
    const double bottom = model.box.zMin;

    struct Case {
        const char* what;
        double zLow, zHigh;   // micrometres above the mesh's bottom: where the painted face lies
        size_t cellsAtLeast;  // distinct cells along X with a pillar switched on
        bool someReachedStayOff; // a pillar of a reached cell lies above the face
    };
    // The slab's face is long enough to reach pillars in several cells. The block's underside lies
    // on the bed, and a pillar standing on the block starts 5000 above it, so its cell is reached
    // but the pillar must stay off.
    const Case cases[] = {
        {"the slab's bottom, over the block and past it", 9000, 11000, 2, false},
        {"the block's bottom on the bed: the pillars on the block stand above it", -1, 1000, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support->clearPillars();
        support->clearPaintedFaces(caster);
        // the face of that height reaching furthest along X
        uint32_t painted = 0;
        double widest = -1;
        // n is a position in the displayed surface, not a mesh face index. The caster counts
        // triangles in the same way, so n is what gets painted, and supportSurfaceFaces turns it
        // into the mesh face.
        for (uint32_t n = 0; n < support->supportSurfaceFaces.size(); ++n) {
            const MeshTriangle& t = model.triangles[support->supportSurfaceFaces[n]];
            const double z = std::min({t.z0, t.z1, t.z2}) - bottom;
            const double span = std::max({t.x0, t.x1, t.x2}) - std::min({t.x0, t.x1, t.x2});
            if (z > c.zLow && z < c.zHigh && span > widest) {
                widest = span;
                painted = n;
            }
        }
        // Also catches a search that found nothing, as widest is then still -1. The slab's long
        // triangles span 30000 and the block's 10000, both more than a step of 4000.
        ASSERT_GT(widest, double(support->cGrid->gridXInc)) << "the face spans cells";
        paint(*caster, support->supportSurface, {painted});
        support->enablePillarsUnderPaintedFaces(caster);

        const MeshTriangle& t = model.triangles[support->supportSurfaceFaces[painted]];
        const double minX = std::min({t.x0, t.x1, t.x2}), maxX = std::max({t.x0, t.x1, t.x2});
        const double minY = std::min({t.y0, t.y1, t.y2}), maxY = std::max({t.y0, t.y1, t.y2});
        // Heights are cut to whole micrometres before the comparison. A face at 10000.4 becomes
        // 10000, so a pillar ending at 10000 still counts as reaching it.
        const double minZ = std::trunc(std::min({t.z0, t.z1, t.z2})), maxZ = std::trunc(std::max({t.z0, t.z1, t.z2}));
        std::set<size_t> cellsOn;
        size_t on = 0, reachedOff = 0;
        for (size_t r = 0; r < support->cGrid->grid.size(); ++r)
            for (size_t k = 0; k < support->cGrid->grid[r].size(); ++k) {
                const SupportGridCell& cell = support->cGrid->grid[r][k];
                // A cell is reached by the rectangle around the triangle, not by its exact
                // outline. The limits differ: with a face from 0 to 30000, a cell ending at 0 is
                // not reached, while one starting at 30000 is.
                const bool reached = double(cell.xMin) <= maxX && double(cell.xMax) > minX &&
                                     double(cell.yMin) <= maxY && double(cell.yMax) > minY;
                for (const SupportPillar& pillar : cell.pillars) {
                    const bool overlaps = double(pillar.startZ) <= maxZ && double(pillar.endZ) >= minZ;
                    // Tested for every pillar and in both directions, so one switched on without
                    // cause fails just like one that was missed.
                    EXPECT_EQ(pillar.enabled != 0, reached && overlaps) << r << " " << k;
                    reachedOff += reached && !overlaps;
                    if (pillar.enabled) {
                        cellsOn.insert(k);
                        ++on;
                    }
                }
            }
        EXPECT_GE(cellsOn.size(), c.cellsAtLeast);
        EXPECT_EQ(reachedOff > 0, c.someReachedStayOff);

        // a triangle past the list ends the operation, switching nothing off
        paint(*caster, support->supportSurface, {uint32_t(support->supportSurfaceFaces.size())});
        // The painted list now holds the valid triangle followed by a number equal to the list's
        // size, one past its last entry. The earlier triangle still applies and the bad one must
        // be caught before it is used as an index.
        support->enablePillarsUnderPaintedFaces(caster);
        EXPECT_EQ(enabledCount(), on);
    }

    // a grid step of 0: nothing, at once
    support->clearPillars();
    support->cGrid->gridXInc = 0;
    support->enablePillarsUnderPaintedFaces(caster);
    EXPECT_EQ(enabledCount(), 0u);
    // Puts back the step the grid was generated with, so that the last check finds nothing because
    // nothing is painted and not because the step is 0.
    support->cGrid->gridXInc = support->uiConf.gridXInc;

    support->clearPaintedFaces(caster);
    EXPECT_TRUE(caster->getDisplay(support->supportSurface)->pickedIndexes.empty());
    support->enablePillarsUnderPaintedFaces(caster);
    EXPECT_EQ(enabledCount(), 0u);
}

TEST_F(SlabSupportTest, TheInstanceLeavesWithEveryDisplay)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    const auto pickMap = std::make_shared<PillarPickMap>();
    support->buildSupportSurfaceDisplay("BaseWhite");
    support->buildNormalValuesDisplay("BaseWhite");
    support->showBedSupportSurfaces("BaseWhite");
    support->showReverseSupportSurfaces("BaseWhite");
    support->buildPillarDisplay("BaseWhite", true, "BaseWhite", true, pickMap);
    // Names are gathered as strings while the objects still exist, because the pointers are
    // useless after the deletion.
    std::vector<std::string> names;
    for (Ogre::MovableObject* object : support->pillarObjects)
        names.push_back(object->getName());
    for (Ogre::ManualObject* object : support->bedSupportSurfaceObjects)
        names.push_back(object->getName());
    for (Ogre::ManualObject* object : support->reverseSupportSurfaceObjects)
        names.push_back(object->getName());
    names.push_back(support->supportSurface->getName());
    names.push_back(support->normalValuesObject->getName());
    const size_t materials = viewer->objectMaterials.size();
    ASSERT_GT(names.size(), 4u);

    viewer->onDeleteHelper(node);
    for (const std::string& name : names) {
        EXPECT_FALSE(viewer->sceneManager->hasManualObject(name)) << name;
        EXPECT_FALSE(viewer->sceneManager->hasSceneNode(name)) << name;
    }
    EXPECT_TRUE(pickMap->empty());
    // Each collected object had a material entry, so at least that many must go. The comparison is
    // not an equality because the instance may take entries of its own with it.
    EXPECT_LE(viewer->objectMaterials.size(), materials - names.size());
}

TEST_F(SlabSupportTest, MovedPillarsFollowTheInstance)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    const auto pickMap = std::make_shared<PillarPickMap>();
    support->buildPillarDisplay("BaseWhite", true, "BaseWhite", true, pickMap);
    ASSERT_FALSE(support->pillarNodes.empty());
    const Ogre::Vector3 before = support->pillarNodes[0]->getPosition();
    // A move of 50 and 20 scene units, made through the viewer and not on the node directly, since
    // it is the viewer's move that has to bring the pillar nodes along.
    viewer->onPerformTranslation(node, Ogre::Vector3(50, 20, 0), true, false);
    EXPECT_NEAR(support->pillarNodes[0]->getPosition().x, before.x + 50, 1e-3);
    EXPECT_NEAR(support->pillarNodes[0]->getPosition().y, before.y + 20, 1e-3);
    // rebuilt at the new place: the same positions
    const Ogre::Vector3 moved = support->pillarNodes[0]->getPosition();
    // A rebuild derives the positions from the grid cells, so matching positions show that the
    // grid has moved too and not just the nodes. The tolerance is wider here because cells are
    // kept in whole micrometres, 0.01 of a scene unit.
    support->buildPillarDisplay("BaseWhite", true, "BaseWhite", true, pickMap);
    EXPECT_NEAR(support->pillarNodes[0]->getPosition().x, moved.x, 0.02);
    EXPECT_NEAR(support->pillarNodes[0]->getPosition().y, moved.y, 0.02);
}

TEST_F(MeshInstanceSupportTest, AfterAnEarlierFileLeavesTheSecondGeneratesOnItsOwnMesh)
{
    const std::string slabFile = env.work + "/slab.stl";
    writeSlabStl(slabFile);
    QStringList files{QString::fromStdString(slabFile)};
    viewer->onImport(&files);
    ASSERT_EQ(viewer->meshList.entries.size(), 2u);
    MeshInstanceSupport* second = viewer->meshList.entries[1].supports.at(0);
    ASSERT_NE(second, nullptr);
    // Read while the slab is still entry 1. Deleting the cube moves it to entry 0, and a record
    // still using its old index would look past the end of a list of one.
    const size_t slabFaces = viewer->meshList.entries[1].mesh->triangles.size();
    viewer->onDeleteHelper(node);
    ASSERT_EQ(viewer->meshList.entries.size(), 1u);
    second->generateFacesSupports(true);
    ASSERT_NE(second->cGrid, nullptr);
    ASSERT_NE(second->cGrid->model, nullptr);
    // The number of triangles tells the two meshes apart, so a generation on the wrong one would
    // show here.
    EXPECT_EQ(second->cGrid->model->triangles.size(), slabFaces);
    EXPECT_FALSE(second->cGrid->grid.empty());

    // a grid step of 0 comes back at once
    second->uiConf.gridXInc = 0;
    // The step is set on uiConf this time, so it is the generation itself that has to refuse it,
    // not a later operation on a finished grid.
    EXPECT_NO_THROW(second->generateFacesSupports(true));
}

// Reads the render window; runs alone with the other screen tests.
class MeshInstanceSupportScreenTest : public MeshInstanceSupportTest {};

TEST_F(MeshInstanceSupportScreenTest, ABedPillarIsDrawnUntilThePillarsAreCleared)
{
    support->generateFacesSupports(true);
    ASSERT_NE(support->cGrid, nullptr);
    // Hidden before the first picture, so that both the empty picture and the later ones lack the
    // cube, and a changed pixel can only come from the pillars.
    node->setVisible(false);  // the instance hidden: only its pillars stand there
    const QImage empty = grabViewer(viewer, "supports-plate-empty");
    support->showPillarsOnExit(viewer, true, true, "BaseWhite", "BaseWhite");
    // The centre of the box round all bed pillars, projected once and used for all three pictures,
    // which are comparable because the camera does not move between them.
    const Ogre::Vector3 middle = support->supportObjects[0]->getBoundingBox().getCenter();
    const QPoint at = projectToImage(viewer, middle.x, middle.y, middle.z);
    ASSERT_TRUE(empty.rect().contains(at));
    const QImage shown = grabViewer(viewer, "supports-plate-pillars");
    EXPECT_NE(shown.pixel(at), empty.pixel(at));

    // Cleared pillars stay in the grid but are switched off, so the next display draws none and
    // the pixel must return to its colour on the empty plate.
    support->clearPillars();
    support->showPillarsOnExit(viewer, true, true, "BaseWhite", "BaseWhite");
    const QImage cleared = grabViewer(viewer, "supports-plate-cleared");
    EXPECT_EQ(cleared.pixel(at), empty.pixel(at));
}

}  // namespace
