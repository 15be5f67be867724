/*
 * Drives the project and mesh tables through their context menus and checks both what the views
 * show and what is stored. The fixture adds the rows and files, and answerFiles() plays the user
 * in the file dialog, keeping its caption and filters for the test to compare. A test has to arm
 * the answerer before it chooses the menu entry, because the dialog is modal and holds up the code
 * that opened it. Results are read by SQL as well as from the model, so a row shown but not stored
 * is noticed.
 */
#include <fstream>

#include <QFileDialog>
#include <QLineEdit>
#include <QTabWidget>

#include "TableFixtures.h"
#include "tables/ProfileTables.h"
#include "support/LogCapture.h"

namespace {

// Two projects, the first with a mesh; three files named .stl that are no meshes at all.
class ProjectTablesTest : public TableTest {
protected:
    // The base set-up goes first, as the rows below link to printer cores 1 and 2 and to bundle
    // 10, which are not inserted here.
    void SetUp() override {
        TableTest::SetUp();
        const char* rows[] = {
            "INSERT INTO slicerconf (PK, Name, FK_printerconf) VALUES (40, 'sc', 10)",
            "INSERT INTO slicerproject (PK, Name, Description, FK_printercore, FK_printerconf, "
            "FK_slicerconf) VALUES (1, 'alpha', 'first', 1, 10, 40), (2, 'beta', 'second', 2, "
            "NULL, NULL)",
            "INSERT INTO meshconf (PK, filename, pathname, FK_slicerproject) VALUES (1, "
            "'old.stl', '/tmp', 1)",
        };
        for (const char* row : rows) ASSERT_TRUE(storetest::exec(db(), row)) << row;
        for (const char* name : {"c.stl", "a.stl", "b.stl"})
            std::ofstream(env.work + "/" + name) << "not a mesh\n";
    }
    // Answers the file dialog with `typed` (quoted names, in this order), or cancels it.
    void answerFiles(ModalAnswerer& answerer, const QString& typed) {
        // The handler runs later, when the dialog is up, so it holds its own copy of typed.
        // Returning false leaves a modal that is no file dialog to the answerer.
        answerer.otherModal = [this, typed](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) return false;
            caption = dialog->windowTitle();
            filters = dialog->nameFilters();
            if (typed.isEmpty()) {
                QMetaObject::invokeMethod(dialog, "reject");
                return true;
            }
            // The directory is set before the names, because bare names such as "c.stl" are
            // resolved against it.
            dialog->setDirectory(QString::fromStdString(env.work));
            // fileNameEdit is the object name inside Qt's own file dialog; a native dialog has no
            // such child, and the lookup would give null.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
            // QFileDialog::accept() is protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
            return true;
        };
    }
    QString work() const { return QFileInfo(QString::fromStdString(env.work)).absoluteFilePath(); }

    QString caption;
    QStringList filters;
};

}  // namespace

TEST_F(ProjectTablesTest, ProjectsShowTheirLinksByNameAndAddWithoutThem) {
    QTabWidget tabs;
    SlicerProjectTable projects(*db(), &tabs);
    // Project 2 has no bundle and no slicer settings; an inner join on those links would drop it
    // from this list.
    ASSERT_EQ(keysOf(projects.model), std::vector<qlonglong>({1, 2}));
    EXPECT_EQ(hiddenColumns(projects), std::vector<int>({0}));
    const auto cell = [&](int row, int column) {
        return projects.model->data(projects.model->index(row, column)).toString();
    };
    EXPECT_EQ(cell(0, 3), "first");
    // Keys 10 and 40 of project 1 come out as names here, since the model shows the linked row's
    // name instead of the key.
    EXPECT_EQ(cell(0, 4), "b1");
    EXPECT_EQ(cell(0, 5), "sc");
    EXPECT_EQ(cell(1, 4), "");  // left join
    EXPECT_EQ(menuOf(&projects), QStringList({"Add New Entry", "Delete Entry", "-", "Import",
                                              "List Meshes", "-", "Show Slicing Profiles"}));
    choose(&projects, "Add New Entry");
    // mid(1, 5) skips the key, whose value is not fixed. The three links stay NULL, so a new
    // project refers to nothing until the user picks something.
    EXPECT_EQ(quoted("slicerproject", newest("slicerproject")).mid(1, 5),
              QStringList({"'ChangeMe'", "'ChangeMe'", "NULL", "NULL", "NULL"}));
    EXPECT_EQ(keysOf(projects.model).size(), 3u);
}

TEST_F(ProjectTablesTest, ImportAddsARowPerChosenFileInTheDialogsOrder) {
    SlicerProjectTable projects(*db(), nullptr);
    ModalAnswerer answerer;
    answerFiles(answerer, "\"c.stl\" \"a.stl\" \"b.stl\"");
    captureLog();
    choose(&projects, "Import");
    EXPECT_EQ(capturedLog(), "Import selected\nSelected\n");
    EXPECT_EQ(caption, "Import files");
    EXPECT_EQ(filters, QStringList({"Supported Files (*.stl)"}));
    EXPECT_TRUE(answerer.boxes.empty());
    // quote() turns NULL into the text "NULL"; a bare NULL would make the whole concatenation
    // NULL, and group_concat would leave that row out. PK > 2 skips the two projects of the
    // fixture.
    EXPECT_EQ(scalar("SELECT group_concat(Name || '/' || quote(Description) || '/' || "
                     "quote(FK_printercore), ' ') FROM slicerproject WHERE PK > 2")
                  .toString(),
              "c.stl/NULL/NULL a.stl/NULL/NULL b.stl/NULL/NULL");
    EXPECT_EQ(keysOf(projects.model).size(), 5u);

    // cancelled: nothing
    answerFiles(answerer, QString());
    choose(&projects, "Import");
    // Two stored projects and three imported ones; the cancelled dialog leaves the count at 5.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM slicerproject"), 5);
}

TEST_F(ProjectTablesTest, ImportMeshStoresFolderAndProjectAndGoesOnAfterARefusal) {
    QTabWidget tabs;
    MeshConfTable first(*db(), recordOf("slicerproject", 1), &tabs);
    MeshConfTable second(*db(), recordOf("slicerproject", 2), &tabs);
    EXPECT_EQ(keysOf(first.model), std::vector<qlonglong>({1}));
    EXPECT_EQ(hiddenColumns(first), std::vector<int>({0, 4}));
    EXPECT_EQ(menuOf(&second), QStringList({"Add New Entry", "Delete Entry", "-", "Import Mesh"}));

    // The trigger refuses the second of the three files only. ABORT undoes just the failing
    // statement, so the rows before and after it can stand, and being TEMP it lives no longer than
    // the connection.
    ASSERT_TRUE(storetest::exec(db(),
                                "CREATE TEMP TRIGGER refuse BEFORE INSERT ON meshconf "
                                "WHEN NEW.filename = 'a.stl' "
                                "BEGIN SELECT RAISE(ABORT, 'no a'); END"));
    ModalAnswerer answerer;
    answerFiles(answerer, "\"c.stl\" \"a.stl\" \"b.stl\"");
    choose(&second, "Import Mesh");
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "SQL Error");
    EXPECT_TRUE(answerer.boxes[0].text.contains("no a"));
    // c.stl and b.stl are there and a.stl is missing, so the loop went on after the error. The
    // folder is stored apart from the file name, and the last value is the key of project 2.
    EXPECT_EQ(scalar("SELECT group_concat(filename || '|' || pathname || '|' || "
                     "quote(sha1) || '|' || FK_slicerproject, ' ') FROM meshconf WHERE PK > 1")
                  .toString(),
              QString("c.stl|%1|NULL|2 b.stl|%1|NULL|2").arg(work()));
    EXPECT_EQ(keysOf(second.model).size(), 2u);
    // This model was loaded before the import, so it must select again; otherwise rows wrongly
    // filed under project 1 would go unnoticed.
    first.model->select();
    EXPECT_EQ(keysOf(first.model), std::vector<qlonglong>({1}));

    choose(&second, "Add New Entry");
    EXPECT_EQ(quoted("meshconf", newest("meshconf")).mid(1, 4),
              QStringList({"'ChangeMe'", "'ChangeMe'", "NULL", "2"}));
}

TEST_F(ProjectTablesTest, ListMeshesOpensATabPerSelectedProject) {
    QTabWidget tabs;
    // Declared after tabs and so destroyed before it. Once inserted as a page it is a child of
    // tabs, which would otherwise try to delete an object on the stack.
    SlicerProjectTable projects(*db(), &tabs);
    selectCell(&projects, 0, 1);
    selectCell(&projects, 1, 2);
    captureLog();
    choose(&projects, "List Meshes");
    EXPECT_EQ(capturedLog(), "Meshes selected\nSelected\n");
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.tabText(0), "Meshes for alpha/first");
    EXPECT_EQ(tabs.tabText(1), "Meshes for beta/second");
    // Tabs open in row order and the last one opened becomes current.
    EXPECT_EQ(tabs.currentIndex(), 1);
    auto* meshes = qobject_cast<MeshConfTable*>(tabs.widget(0));
    ASSERT_NE(meshes, nullptr);
    // The tab for row 0 is bound to the key of project 1, not to the row number.
    EXPECT_EQ(meshes->masterPk, 1u);
    EXPECT_EQ(keysOf(meshes->model), std::vector<qlonglong>({1}));
    EXPECT_TRUE(keysOf(qobject_cast<MeshConfTable*>(tabs.widget(1))->model).empty());

    // the slicing profiles are only traced
    captureLog();
    // Rows 0 and 1 are still selected, and the trace names these row numbers, not the keys 1 and
    // 2.
    choose(&projects, "Show Slicing Profiles");
    EXPECT_EQ(capturedLog(),
              "Show Slicing profiles selected\nShow slicing profile  0\nShow slicing profile  "
              "1\nSelected\n");
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM slicerproject"), 2);

    // the projects beside their meshes (the table goes before the tabs do)
    tabs.insertTab(0, &projects, "Projects");
    tabs.resize(800, 300);
    tabs.show();
    // Index 1 is now alpha's mesh tab, moved up from 0 by the page inserted before it.
    tabs.setCurrentIndex(1);
    saveWindowPng(&tabs, "tables-project-meshes");
}

TEST_F(ProjectTablesTest, WithoutTabsListMeshesOpensNothing) {
    SlicerProjectTable projects(*db(), nullptr);
    selectCell(&projects, 0, 1);
    choose(&projects, "List Meshes");
    // Had a mesh table been made anyway, as a child of the project table, it would be found here.
    EXPECT_TRUE(projects.findChildren<MeshConfTable*>().empty());
}
