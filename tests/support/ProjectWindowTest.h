#pragma once
// Fixtures with a shown main window holding one project tab. The start-up database is
// written into the test's working directory before the window opens it.

#include <gtest/gtest.h>

#include <string>

#include <QAction>

#include "app/SlicerMain.h"
#include "store/DAOSchema.h"
#include "support/LogCapture.h"
#include "support/GuiTestEnv.h"
#include "support/TestPaths.h"
#include "support/ViewerTestTools.h"
#include "viewer/OgreViewer.h"

class ProjectWindowTest : public testing::Test {
protected:
    // `envName` names the test's private folders; `seedDatabase` starts on a copy of the
    // built seed Core.db instead.
    explicit ProjectWindowTest(const std::string& envName, bool schemaDatabase = false, bool seedDatabase = false)
        : env(envName), startup(env, schemaDatabase, seedDatabase) {}

    void SetUp() override
    {
        window.resize(1000, 800);
        window.show();
        window.ProjectNew();
        viewer = window.currentViewer();
        ASSERT_NE(viewer, nullptr);
    }

    // Triggers a menu entry of the window, its printing hidden and its boxes answered.
    static void triggerQuietly(QAction* entry)
    {
        LogCapture quiet;
        ModalAnswerer opening;
        entry->trigger();
    }

    // A database holding only its version, every table of the schema file, or the seed.
    struct StartupDatabase {
        StartupDatabase(const GuiTestEnv& env, bool schema, bool seed)
        {
            const std::string path = env.work + "/Core.db";
            if (seed) {
                writeFileBytes(path, readFileBytes(testSeedDir() + "/Core.db"));
                return;
            }
            if (!schema) {
                writeVersionOnlyDatabase(path, "R1_1_0");
                return;
            }
            QString error;
            EXPECT_TRUE(DAOSchema::writeDatabaseFile(QString::fromStdString(testSchemaFile()),
                                                     QString::fromStdString(path), error))
                << error.toStdString();
        }
    };

    GuiTestEnv env;
    StartupDatabase startup;
    SlicerMain window;
    OgreViewer* viewer = nullptr;  // the project tab's
};

// The same with a 10 mm cube file, `cube`, in the working directory.
class CubeWindowTest : public ProjectWindowTest {
protected:
    explicit CubeWindowTest(const std::string& envName, bool schemaDatabase = false, bool seedDatabase = false)
        : ProjectWindowTest(envName, schemaDatabase, seedDatabase) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        cube = env.work + "/cube.stl";
        writeCubeStl(cube, 10.0f);
    }

    std::string cube;
};

// The instances on the viewer's plate.
inline size_t instanceCount(const OgreViewer* viewer)
{
    size_t n = 0;
    for (const ProjectMeshEntry& entry : viewer->meshList.entries)
        for (Ogre::ManualObject* object : entry.instances)
            n += object != nullptr;
    return n;
}
