#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "app/SlicerMain.h"
#include "store/DAOLog.h"
#include "store/DAOSchema.h"
#include "support/GuiTestEnv.h"
#include "viewer/OgreViewer.h"

namespace {

class ProjectMeshesTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.ProjectNew();
        viewer = window.currentViewer();
        ASSERT_NE(viewer, nullptr);
        QString error;
        ASSERT_TRUE(DAOSchema::writeDatabaseFile(SLICER_SCHEMA_FILE, path, error)) << error.toStdString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "project-meshes");
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
        }
        db = QSqlDatabase::database("project-meshes");
    }
    void TearDown() override
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("project-meshes");
    }
    bool exec(const QString& statement)
    {
        QSqlQuery q(db);
        return q.exec(statement);
    }
    int count(const QString& table)
    {
        QSqlQuery q(db);
        q.exec("SELECT count(*) FROM " + table);
        return q.next() ? q.value(0).toInt() : -1;
    }

    struct StartupDatabase {
        explicit StartupDatabase(const GuiTestEnv& env) { writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0"); }
    };
    GuiTestEnv env{"project-meshes"};
    StartupDatabase startup{env};
    SlicerMain window;
    OgreViewer* viewer = nullptr;
    QString path = QString::fromStdString(env.work + "/projects.db");
    QSqlDatabase db;
};

}  // namespace

TEST_F(ProjectMeshesTest, DeleteRemovesOnlyTheProjectsMeshRowsAndTheirInstances)
{
    // project 1: meshes 1 (two instances) and 2; project 2: mesh 3
    ASSERT_TRUE(exec("INSERT INTO meshconf (PK, filename) VALUES (1, 'a.stl'), (2, 'b.stl'), (3, 'c.stl')"));
    ASSERT_TRUE(exec("INSERT INTO meshinstance (FK_meshconf) VALUES (1), (1), (2), (3)"));
    ASSERT_TRUE(exec("INSERT INTO mapslicerprojectmeshconf (FK_slicerproject, FK_meshconf) VALUES (1, 1), (1, 2), "
                     "(2, 3)"));
    EXPECT_EQ(viewer->Mesh_Delete(db, 1), 0);
    EXPECT_EQ(count("meshconf"), 1);
    EXPECT_EQ(count("meshinstance"), 1);
    EXPECT_EQ(count("mapslicerprojectmeshconf"), 3); // the links stay
    // a project without meshes
    EXPECT_EQ(viewer->Mesh_Delete(db, 7), 0);
    EXPECT_EQ(count("meshconf"), 1);
}

TEST_F(ProjectMeshesTest, DeleteStopsAtTheFirstFailure)
{
    ASSERT_TRUE(exec("INSERT INTO meshconf (PK) VALUES (1), (2)"));
    ASSERT_TRUE(exec("INSERT INTO meshinstance (FK_meshconf) VALUES (1), (2)"));
    ASSERT_TRUE(exec("INSERT INTO mapslicerprojectmeshconf (FK_slicerproject, FK_meshconf) VALUES (1, 1), (1, 2)"));
    ASSERT_TRUE(exec("CREATE TEMP TRIGGER keep2 BEFORE DELETE ON meshconf WHEN old.PK = 2 BEGIN "
                     "SELECT RAISE(ABORT, 'kept'); END"));
    DAOLog::Capture capture;
    EXPECT_EQ(viewer->Mesh_Delete(db, 1), -1);
    EXPECT_TRUE(capture.text().contains("Mesh_Delete Error ")) << capture.text().toStdString();
    EXPECT_EQ(count("meshconf"), 1);     // the first went
    EXPECT_EQ(count("meshinstance"), 1);
}
