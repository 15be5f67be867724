// The support dialog over a plate: grid settings, show boxes, generation, single pillars,
// painted faces and the stored configurations of the selected instance.
#include <gtest/gtest.h>

#include <Ogre.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/MeshInstanceSupport.h"
#include "dialogs/SupportDialog.h"
#include "geometry/MeshModel.h"
#include "slicing/supports/FaceSupports.h"
#include "store/DAOSchema.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "tests/dialogs/DialogTestTools.h"
#include "tests/store/OtherConnectionLock.h"
#include "ui_saveSupportDialog.h"
#include "ui_supportsDialog.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"
#include "viewer/PolygonRayCaster.h"
#include "viewer/QOgreWidget.h"

namespace {

// Two instances of a 10 mm cube 10 mm above the bed, 40 mm apart: a 4 mm grid gives three
// cells a row under each.
class SupportDialogTest : public ProjectWindowTest {
protected:
    SupportDialogTest() : ProjectWindowTest("supportdialog") {}

    // One STL file imported twice becomes a single mesh entry with two instances, and each
    // instance is then placed by hand. The base class has to be set up first, because env.work and
    // the viewer used here come from it; if that fails, the wrapped assertion ends this function
    // too.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        const std::string path = env.work + "/raised.stl";
        writeBoxesStl(path, {{0, 0, 10, 10, 10, 20}}, "raised");
        QStringList files{QString::fromStdString(path), QString::fromStdString(path)};
        viewer->onImport(&files);
        ASSERT_EQ(viewer->meshList.entries.size(), 1u);
        ASSERT_EQ(viewer->meshList.entries[0].supports.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            MeshInstanceSupport* s = viewer->meshList.entries[0].supports[size_t(k)];
            ASSERT_NE(s, nullptr);
            // Scene units are a tenth of a millimetre here, so 400 puts the second instance 40 mm
            // along X and 100 lifts both by 10 mm.
            s->node->setPosition(Ogre::Vector3(float(400 * k), 0, 100));  // 10 mm up
            s->saveTransform();
        }
        dialog = viewer->supportsDialog;
        ASSERT_NE(dialog, nullptr);
        form = dialog->ui;
        dialog->show();
        // The pair is mesh entry and instance. The selection comes before selectedSupport(), which
        // answers for the selected pair, and every test starts with instance 0 selected.
        dialog->setSelectedMesh({0, 0});
        support = dialog->selectedSupport();
        ASSERT_NE(support, nullptr);
    }

    void TearDown() override
    {
        // the support modes' cursor stays on the stack until select mode comes back
        while (QApplication::overrideCursor() != nullptr)
            QApplication::restoreOverrideCursor();
        dialog->hide();
        // Set only when saveProject() ran. The viewer then points at the fixture's own db member,
        // which dies with the fixture, so the former pointer has to go back here.
        if (savedDatabase != nullptr)
            viewer->database = savedDatabase;
    }

    // A click into the field, all of it selected and replaced by the keys of `text`.
    static void typeInto(QLineEdit* edit, const QString& text)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // No Return key is sent, so the field reports editingFinished only once it loses the
        // focus, for example when a button is clicked next.
        QTest::keyClicks(edit, text);
    }

    MeshInstanceSupport* second() { return viewer->meshList.entries[0].supports[1]; }

    // Flattens the grid by row, cell and pillar; without an argument it takes the selected
    // instance. The pointers lead into the grid's own storage, so they must be fetched again after
    // a generation. An instance without a grid gives an empty list.
    std::vector<SupportPillar*> pillars(MeshInstanceSupport* s = nullptr)
    {
        s = s != nullptr ? s : support;
        std::vector<SupportPillar*> all;
        if (s->cGrid != nullptr)
            for (auto& row : s->cGrid->grid)
                for (SupportGridCell& cell : row)
                    for (SupportPillar& pillar : cell.pillars)
                        all.push_back(&pillar);
        return all;
    }
    // Counts in the instance that `support` points at, whatever the dialog has selected meanwhile.
    size_t enabledCount()
    {
        size_t n = 0;
        for (SupportPillar* p : pillars())
            n += p->enabled != 0;
        return n;
    }

    // Every displayed pillar shows exactly when it is on; says how many are displayed.
    size_t expectNodesAgree()
    {
        // Node table and grid share their indexes: the node at [r][c][k] belongs to
        // grid[r][c].pillars[k]. The loops run over the node table, so it must not be larger than
        // the grid in any dimension.
        size_t shown = 0;
        const auto& table = support->pillarNodeTable;
        for (size_t r = 0; r < table.size(); ++r)
            for (size_t c = 0; c < table[r].size(); ++c)
                for (size_t k = 0; k < table[r][c].size(); ++k) {
                    Ogre::SceneNode* node = table[r][c][k];
                    // A pillar that is not displayed has no node; it is neither checked nor
                    // counted, so callers can compare the result with the number of pillars.
                    if (node == nullptr)
                        continue;
                    ++shown;
                    const bool on = support->cGrid->grid[r][c].pillars[k].enabled != 0;
                    EXPECT_EQ(node->getAttachedObject(0)->isVisible(), on) << r << " " << c << " " << k;
                }
        return shown;
    }

    // Builds the grid of the selected instance with the settings in the dialog. `support` must be
    // that instance, since the assertions look at it. A failed assertion ends only this helper,
    // not the calling test.
    void generate()
    {
        form->generateSupportsSurface->click();
        ASSERT_NE(support->cGrid, nullptr);
        ASSERT_FALSE(pillars().empty());
    }

    // One configuration generated, saved as `name` and stored with the project.
    void storeOneConfiguration(const QString& name)
    {
        // The configuration is saved while the instance has never been stored, so the dialog asks
        // nothing about the database; saveProject() then writes it along with the plate.
        generate();
        answerSaveForm(name, "", false);
        form->save->click();
        ASSERT_NO_FATAL_FAILURE(saveProject());
    }

    // A project database holding this plate, on the viewer's connection.
    void saveProject()
    {
        // Writes an empty database from the schema file, opens it under a connection name, makes
        // it the viewer's database and stores the plate in it. Configurations made before this
        // call are stored too, which the last assertions require.
        QString error;
        const std::string path = env.work + "/project.db";
        ASSERT_TRUE(DAOSchema::writeDatabaseFile(SLICER_SCHEMA_FILE, QString::fromStdString(path), error))
            << error.toStdString();
        {
            // This handle is needed only to open the connection. The connection stays registered
            // under its name, and the member fetches it from there after the block.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "supportdialog");
            db.setDatabaseName(QString::fromStdString(path));
            ASSERT_TRUE(db.open());
        }
        db = QSqlDatabase::database("supportdialog");
        // Remembered before the pointer is replaced, so that TearDown() can put it back. The
        // viewer gets the address of a member, which stays valid for the whole test.
        savedDatabase = viewer->database;
        viewer->database = &db;
        ASSERT_EQ(viewer->Mesh_Save(db, 1), 0);
        ASSERT_TRUE(support->configurations->stored);
        for (const GridSupportConfiguration& c : support->configurations->configurations)
            ASSERT_TRUE(c.stored);  // what the dialog's database questions go by
    }

    // Answers the save form with these texts.
    void answerSaveForm(const QString& name, const QString& description, bool isDefault)
    {
        // The lambda runs later, when the click on a save button opens the form, so it captures
        // copies of the texts. It has to be installed before that click, because the modal form
        // would otherwise wait for input.
        answerer.otherModal = [=](QWidget* modal) {
            // False tells the answerer that this modal was not handled here; message boxes are
            // answered through `answers` instead.
            if (modal->objectName() != "saveSupportDialog")
                return false;
            auto* edit = modal->findChild<QLineEdit*>("name");
            modal->findChild<QTextEdit*>("description")->setPlainText(description);
            modal->findChild<QCheckBox*>("checkboxDefault")->setChecked(isDefault);
            edit->setText(name);
            // Accepting closes the form and lets the click that opened it return to the test.
            qobject_cast<QDialog*>(modal)->accept();
            return true;
        };
    }

    // What the database holds for one configuration: its grid step in micrometres, its name, and
    // how many pillars it has and how many of them are on.
    struct StoredRow {
        qlonglong gridXInc = 0;
        QString name;
        int pillars = 0, enabled = 0;
    };
    // Reads the row over the viewer's connection, past the dialog's own list. An unknown key or a
    // failed query leaves the defaults: zeros and an empty name.
    StoredRow storedRow(qlonglong key)
    {
        StoredRow row;
        QSqlQuery q(db);
        q.prepare("SELECT gridXInc, Name FROM gridsupportconf WHERE PK = ?");
        q.addBindValue(key);
        if (q.exec() && q.next()) {
            row.gridXInc = q.value(0).toLongLong();
            row.name = q.value(1).toString();
        }
        QSqlQuery p(db);
        // SQLite's total() gives 0 where sum() would give NULL for a configuration without
        // pillars. Adding up the 0 or 1 flags counts the pillars that are on.
        p.prepare("SELECT count(*), total(enabled) FROM gridsupportpillars WHERE FK_gridsupportconf = ?");
        p.addBindValue(key);
        if (p.exec() && p.next()) {
            row.pillars = p.value(0).toInt();
            row.enabled = p.value(1).toInt();
        }
        return row;
    }
    // A failed query gives -1, so it cannot pass for an empty table. The name is put into the text
    // because SQL cannot bind a table name as a value.
    int rowCount(const char* table)
    {
        QSqlQuery q(db);
        return q.exec(QString("SELECT count(*) FROM %1").arg(table)) && q.next() ? q.value(0).toInt() : -1;
    }

    // Replies to the modal windows that a click opens: `answers` holds the buttons for the coming
    // questions, `boxes` records what was displayed. Answers must be set before the click, as the
    // click returns only after the windows are closed.
    ModalAnswerer answerer;
    SupportDialog* dialog = nullptr;
    Ui::supportsDialog* form = nullptr;
    // The instance the helpers look at. It does not follow the dialog, so a test that selects
    // another instance has to assign it again.
    MeshInstanceSupport* support = nullptr;
    // Not a usable connection until saveProject() has run, so storedRow() and rowCount() need that
    // call first.
    QSqlDatabase db;
    // Null as long as the viewer still uses its own database.
    QSqlDatabase* savedDatabase = nullptr;
};

// The painted triangles of the support surface, as the painting caster keeps them.
void paintTriangles(PolygonRayCaster& caster, Ogre::MovableObject* surface, const std::vector<uint32_t>& triangles)
{
    // Indexing the map makes an empty entry for a surface never painted, which is filled just
    // below. An existing display is kept, so further calls add to the triangles painted before.
    std::unique_ptr<PickDisplay>& display = caster.displays[surface];
    if (!display) {
        display = std::make_unique<PickDisplay>();
        display->object = surface;
    }
    // The surface shares no vertices between triangles: triangle t owns the vertices 3t, 3t+1 and
    // 3t+2, each noted together with t. Triangle 2 gives {6,2}, {7,2} and {8,2}.
    for (uint32_t t : triangles)
        display->pickedIndexes.push_back({{3 * t, t}, {3 * t + 1, t}, {3 * t + 2, t}});
}

}  // namespace

// With no usable selection a click on a show box must warn under that box's own title and leave it
// unticked.
TEST_F(SupportDialogTest, EveryShowBoxResetsItselfWithoutASelection)
{
    struct Row {
        QCheckBox* box;
        const char* title;
    };
    const Row rows[] = {
        {form->showSupportsSurfaces, "Show Supports Surfaces"},
        {form->showPillarSupportsSurfaces, "Show Pillar Supports Surfaces"},
        {form->showReverseSupportsSurfaces, "Show Reverse Supports Surfaces"},
        {form->showBedPillars, "Show Bed Pillars"},
        {form->showObjPillars, "Show Object Pillars"},
        {form->showNormalValues, "Show Normal Values"},
    };
    // none yet, then a pair past the mesh list (an instance that went)
    for (bool stale : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.title);
            // Index 7 lies past the two instances of entry 0, so the dialog holds a pair that
            // leads nowhere; the other branch leaves it with no pair at all.
            if (stale)
                dialog->setSelectedMesh({0, 7});
            else
                dialog->selectedMesh.reset();
            answerer.boxes.clear();
            // The click ticks the box and the dialog's slot takes the tick off again. If that
            // second change ran the slot once more, a second warning would be recorded.
            row.box->click();
            EXPECT_FALSE(row.box->isChecked());
            ASSERT_EQ(answerer.boxes.size(), 1u);  // the reset runs no slot again
            EXPECT_EQ(answerer.boxes[0].title, row.title);
            EXPECT_EQ(answerer.boxes[0].text, "Please select first a model");
            EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Warning);
        }
    }
}

// An edit changes the instance's settings and raises the modified flag; the grid takes the new
// width only when something generates again, here a show box.
TEST_F(SupportDialogTest, AnEditedWidthMarksTheDialogAndTheNextShowRegenerates)
{
    generate();
    // The grid counts in whole micrometres and the field in millimetres, so 4 becomes 4000 and the
    // 5 typed below becomes 5000.
    EXPECT_EQ(support->cGrid->gridXInc, 4000);
    EXPECT_FALSE(dialog->modifiedFlag);
    int emitted = 0;
    QObject::connect(dialog, &SupportDialog::modified, [&] { ++emitted; });
    // setText() does not emit editingFinished, which is what the dialog listens to, so the signal
    // is sent by hand.
    form->width->setText("5");
    emit form->width->editingFinished();
    EXPECT_EQ(support->uiConf.gridXInc, 5000);
    EXPECT_TRUE(dialog->modifiedFlag);
    EXPECT_EQ(emitted, 1);
    // After the edit the column list must still match the columns of the existing grid, or a
    // chosen index could point outside its row.
    EXPECT_EQ(form->gridX->count(), int(support->cGrid->grid[0].size()));
    // the show box regenerates: the question about the existing grid answered Yes
    answerer.answers = {QMessageBox::Yes};
    // One click has to do both: rebuild the grid with the new width, which clears the flag, and
    // create the object for the box that was ticked.
    form->showNormalValues->click();
    EXPECT_EQ(support->cGrid->gridXInc, 5000);
    EXPECT_FALSE(dialog->modifiedFlag);
    EXPECT_NE(support->normalValuesObject, nullptr);
}

// One cell of 4 by 4 mm covers 16 square millimetres. An area of 17 can never be reached by a cell
// and warns, while exactly 16 still passes, so the comparison is strictly greater.
TEST_F(SupportDialogTest, TheAreaWarningComparesWithOneCell)
{
    struct Case {
        const char* area;
        bool warns;
    };
    for (const Case& c : {Case{"17", true}, Case{"16", false}, Case{"1", false}}) {
        SCOPED_TRACE(c.area);
        answerer.boxes.clear();
        form->minSupportSurfaceArea->setText(c.area);
        emit form->minSupportSurfaceArea->editingFinished();
        ASSERT_EQ(answerer.boxes.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_EQ(answerer.boxes[0].title, "Support");
            EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
            EXPECT_EQ(answerer.boxes[0].text,
                      "Warning ! Minimum Support Surface Area is greater than the surface of pillars, please reduce "
                      "it otherwise you will have no supports.");
        }
    }
}

// The menu entry acts on one grid row, with Y fixed and every X, and leaves the chosen cell as it
// was.
TEST_F(SupportDialogTest, EnableAllOnXAxisCoversTheRowAndKeepsGridX)
{
    generate();
    ASSERT_EQ(support->cGrid->grid[0].size(), 3u);
    // A second row is needed to tell "the whole row" from "the whole grid".
    ASSERT_GE(support->cGrid->grid.size(), 2u);
    // Everything goes off first, so whatever is on afterwards was switched on by the menu entry.
    answerer.answers = {QMessageBox::Yes};
    form->clearSupports->click();
    ASSERT_EQ(enabledCount(), 0u);
    dialog->show();
    form->tabWidget->setCurrentWidget(form->tab_4);
    form->gridY->setCurrentIndex(0);
    // Column 1 and not 0: if the action walked through the columns by way of the combo box, or
    // reset it, the index checked afterwards would differ.
    form->gridX->setCurrentIndex(1);
    ASSERT_GT(form->tablePillars->rowCount(), 0);
    form->tablePillars->setCurrentCell(0, 0);
    // The signal stands in for a right click. The second argument looks at the open menu, where
    // "-" marks a separator, and the last one names the entry to choose.
    popup::withMenu([&] { emit form->tablePillars->customContextMenuRequested(QPoint(5, 5)); },
                    [](QMenu* menu) {
                        EXPECT_EQ(popup::entries(menu),
                                  QStringList({"Enable", "Disable", "-", "Enable All", "Disable All", "-",
                                               "Enable All on X Axis", "Disable All on X Axis",
                                               "Enable All on Y Axis", "Disable All on Y Axis"}));
                    },
                    "Enable All on X Axis");
    EXPECT_EQ(form->gridX->currentIndex(), 1);
    // Checked over the whole grid: row 0 has to be on in all its columns, and the other rows have
    // to stay off.
    for (size_t r = 0; r < support->cGrid->grid.size(); ++r)
        for (const SupportGridCell& cell : support->cGrid->grid[r])
            for (const SupportPillar& pillar : cell.pillars)
                EXPECT_EQ(pillar.enabled != 0, r == 0) << r;
    expectNodesAgree();
    // The table must show the new state at once, without the cell being chosen again.
    EXPECT_EQ(form->tablePillars->item(0, 0)->text(), "Y");
}

// Walks one instance through full generation, bed-only generation, clearing and painted faces.
// After each change the enabled flags in the grid and the visible nodes in the scene have to tell
// the same story.
TEST_F(SupportDialogTest, GenerationClearingAndPaintedFacesKeepFlagsAndNodesTogether)
{
    generate();
    const size_t all = pillars().size();
    EXPECT_EQ(enabledCount(), all);
    EXPECT_TRUE(form->showBedPillars->isChecked());
    EXPECT_TRUE(form->showObjPillars->isChecked());
    EXPECT_EQ(expectNodesAgree(), all);
    // The pick map has one entry for each pillar, which is how a click in the scene finds its way
    // back to the grid.
    EXPECT_EQ(dialog->pickMap->size(), all);

    form->generateOnlyBedSupportsSurface->click();
    EXPECT_TRUE(form->showBedPillars->isChecked());
    EXPECT_FALSE(form->showObjPillars->isChecked());
    for (SupportPillar* p : pillars())
        EXPECT_EQ(p->startZ, 0);  // a box over the bed: only bed pillars
    expectNodesAgree();

    // Clear Supports: No keeps every pillar, Yes switches them off
    answerer.answers = {QMessageBox::No};
    form->clearSupports->click();
    ASSERT_FALSE(answerer.boxes.empty());
    EXPECT_EQ(answerer.boxes.back().title, "Clear Supports");
    // Still the count of the first generation: under a box over the bed each pillar starts on the
    // bed, so the bed-only generation dropped none.
    EXPECT_EQ(enabledCount(), all);
    answerer.answers = {QMessageBox::Yes};
    form->clearSupports->click();
    EXPECT_EQ(enabledCount(), 0u);
    expectNodesAgree();

    // painted faces: the pillars under one painted triangle come on, the nodes with them
    form->showSupportsSurfaces->click();
    // The painting caster files its triangles under this object, so it has to exist before
    // anything can be painted on it.
    ASSERT_NE(support->supportSurface, nullptr);
    form->usePaintedSupports->click();
    EXPECT_EQ(enabledCount(), 0u);  // nothing painted yet
    // The triangle goes straight into the caster's records, which spares the test mouse strokes
    // over the surface.
    paintTriangles(*viewer->supportPaintRayCaster, support->supportSurface, {0});
    form->usePaintedSupports->click();
    const size_t painted = enabledCount();
    // How many pillars lie under the triangle depends on how the surface is cut up, so only some
    // are required, and the number is kept for the check after clearing.
    EXPECT_GT(painted, 0u);
    expectNodesAgree();
    // the viewer's clear button forgets the painted triangles
    form->clearPaintedSupports->click();
    EXPECT_TRUE(viewer->supportPaintRayCaster->getDisplay(support->supportSurface)->pickedIndexes.empty());
    EXPECT_EQ(enabledCount(), painted);  // clearing paints switches nothing off
}

// Generate reads the fields itself: no editingFinished is sent here, so its own check has to
// refuse the text before any grid is made.
TEST_F(SupportDialogTest, ABadWidthStopsTheGeneration)
{
    // Three ways to have no step: no number at all, zero, and 0.0004 mm, which is 0.4 micrometres
    // and so less than one whole unit of the grid.
    for (const char* width : {"abc", "0", "0.0004"}) {
        SCOPED_TRACE(width);
        answerer.boxes.clear();
        form->width->setText(width);
        form->generateSupportsSurface->click();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Support");
        EXPECT_EQ(answerer.boxes[0].text, "A number is expected, please correct  highlighted fields.");
        EXPECT_EQ(support->cGrid, nullptr);
        // A refused generation must not tick the show boxes, as there is nothing to show.
        EXPECT_FALSE(form->showBedPillars->isChecked());
    }
    form->width->setText("0.001");  // one micrometre is a step
    form->generateSupportsSurface->click();
    // With one micrometre as the step the 10 mm cube gets about ten thousand columns, so the
    // length should stay coarse here to keep the grid affordable.
    EXPECT_NE(support->cGrid, nullptr);
}

// Typed into the width field and Generate clicked: a text that is no number is named by the
// generation's own check, with no word about the surface area.
TEST_F(SupportDialogTest, AWidthThatIsNoNumberIsNamedOnceByGenerate)
{
    // without a window manager the dialog gets the focus back only when asked, after each
    // box: a field's focus-out (which hands it to the dialog's record) needs it
    ASSERT_TRUE(showActive(dialog));
    typeInto(form->minSupportSurfaceArea, "1");  // below one 4 mm cell
    struct Case {
        const char* field;
        const char* typed;
    };
    // Each round has exactly one bad field, and the field is mended at the end of the round so
    // that the next box can only be about the next field.
    for (const Case& c : {Case{"width", "abc"}, Case{"length", "x1"}, Case{"minSupportSurfaceArea", "big"}}) {
        SCOPED_TRACE(c.field);
        QLineEdit* edit = dialog->findChild<QLineEdit*>(c.field);
        ASSERT_NE(edit, nullptr);
        answerer.boxes.clear();
        ASSERT_TRUE(showActive(dialog));
        typeInto(edit, c.typed);
        // A real click first takes the focus from the field, which runs the dialog's edit handler,
        // and then starts the generation. Both meet the bad text, yet only the generation may show
        // a box.
        QTest::mouseClick(form->generateSupportsSurface, Qt::LeftButton);
        processEventsUntil([&] { return !answerer.boxes.empty(); }, 1000);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Support");
        EXPECT_EQ(answerer.boxes[0].text, "A number is expected, please correct  highlighted fields.");
        EXPECT_EQ(support->cGrid, nullptr);
        ASSERT_TRUE(showActive(dialog));
        // Compared as std::string, since comparing the two char pointers would compare addresses.
        // The area gets 1, below the 16 square millimetres of a cell, and the grid sizes get 4
        // again.
        typeInto(edit, c.field == std::string("minSupportSurfaceArea") ? "1" : "4");
    }
    // numbers again: Generate builds the grid with no box
    answerer.boxes.clear();
    ASSERT_TRUE(showActive(dialog));
    QTest::mouseClick(form->generateSupportsSurface, Qt::LeftButton);
    // The streamed text is evaluated only when the check fails, that is when there is a first box
    // to read.
    EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0].title.toStdString() << ": "
                                        << answerer.boxes[0].text.toStdString();
    EXPECT_NE(support->cGrid, nullptr);
}

// Pillar boxes as wide and deep as a grid cell and as tall as their pillar, fractions of a
// millimetre included.
TEST_F(SupportDialogTest, PillarBoxesHaveTheCellsAndThePillarsSizes)
{
    // The half millimetre matters: with whole heights a box cut to full millimetres would look
    // right too.
    support->node->setPosition(Ogre::Vector3(0, 0, 105));  // 10.5 mm up
    support->saveTransform();
    ASSERT_TRUE(showActive(dialog));
    // Width and length differ so that a mix-up of X and Y shows.
    typeInto(form->width, "2.5");
    typeInto(form->length, "3.5");
    QTest::mouseClick(form->generateSupportsSurface, Qt::LeftButton);
    ASSERT_NE(support->cGrid, nullptr);
    const double s = viewer->sceneScale;
    size_t checked = 0;
    bool fractionalHeight = false;
    for (size_t r = 0; r < support->pillarNodeTable.size(); ++r)
        for (size_t c = 0; c < support->pillarNodeTable[r].size(); ++c)
            for (size_t k = 0; k < support->pillarNodeTable[r][c].size(); ++k) {
                Ogre::SceneNode* node = support->pillarNodeTable[r][c][k];
                if (node == nullptr)
                    continue;
                const SupportPillar& pillar = support->cGrid->grid[r][c].pillars[k];
                // The object's own bounding box, in scene units and without the node's transform;
                // the expected sizes in millimetres are therefore multiplied by the scene scale.
                const Ogre::Vector3 size =
                    static_cast<Ogre::MovableObject*>(node->getAttachedObject(0))->getBoundingBox().getSize();
                // Pillar ends are in micrometres: a pillar from 0 to 10500 is 10.5 mm high, and
                // its remainder of 0.5 counts as a fraction below.
                const double height = double(pillar.endZ - pillar.startZ) / 1000.0;
                fractionalHeight = fractionalHeight || std::fmod(height, 1.0) > 0.01;
                EXPECT_NEAR(size.x, 2.5 * s, 1e-3) << r << " " << c;
                EXPECT_NEAR(size.y, 3.5 * s, 1e-3) << r << " " << c;
                EXPECT_NEAR(size.z, height * s, 1e-2) << r << " " << c;
                ++checked;
            }
    // Without displayed pillars the loops would check nothing and the test would pass empty, so
    // both guards are needed.
    EXPECT_GT(checked, 0u);
    EXPECT_TRUE(fractionalHeight) << "no pillar of a fraction of a millimetre was checked";
}

// A click in the manual support mode goes the whole way: from a screen point to the hit object,
// from there through the pick map to the grid, and back to the combo boxes, the table and the
// node.
TEST_F(SupportDialogTest, AClickedPillarIsOffInTheGridAndReadsN)
{
    generate();
    form->tabWidget->setCurrentWidget(form->tab_4);
    viewer->manualSupportsDialog();
    ASSERT_EQ(viewer->selectionMode, 32);
    // Rendering a frame brings the nodes' world boxes and the camera up to date; the projection
    // below relies on both.
    viewer->ogreCommon->mRoot->renderOneFrame();
    // the middle of the middle cell's pillar, seen from the camera
    Ogre::SceneNode* target = support->pillarNodeTable.at(1).at(1).at(0);
    ASSERT_NE(target, nullptr);
    const Ogre::Vector3 centre = target->_getWorldAABB().getCenter();
    const QPoint at = projectToImage(viewer, centre.x, centre.y, centre.z);
    // The release event is handed directly to the selection job, so no press and no window system
    // are involved.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    viewer->selectionJob_SUPPORT(&release);

    const size_t all = pillars().size();
    ASSERT_EQ(enabledCount(), all - 1);
    expectNodesAgree();
    // Finds the pillar that went off instead of expecting the middle one, because the ray may meet
    // another pillar in front of it. The dialog must have moved to that cell, whichever it is.
    for (size_t r = 0; r < support->cGrid->grid.size(); ++r)
        for (size_t c = 0; c < support->cGrid->grid[r].size(); ++c)
            if (support->cGrid->grid[r][c].pillars[0].enabled == 0) {
                EXPECT_EQ(form->gridY->currentIndex(), int(r));
                EXPECT_EQ(form->gridX->currentIndex(), int(c));
                EXPECT_EQ(form->tablePillars->item(0, 0)->text(), "N");
            }
    // Shift brings it back
    QMouseEvent shifted(QEvent::MouseButtonRelease, QPointF(at), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    viewer->selectionJob_SUPPORT(&shifted);
    EXPECT_EQ(enabledCount(), all);
    EXPECT_EQ(form->tablePillars->item(0, 0)->text(), "Y");
    expectNodesAgree();

    // an object the dialog does not know is left alone
    dialog->pickMap->clear();
    // A release without Shift switched a pillar off before. With the pick map empty the same hit
    // leads to no pillar, and the count stays.
    viewer->selectionJob_SUPPORT(&release);
    EXPECT_EQ(enabledCount(), all);
}

// A pillar of the other instance, clicked while this one is selected, goes off in its own grid.
TEST_F(SupportDialogTest, AClickedPillarOfTheOtherInstanceIsOffInItsOwnGrid)
{
    MeshInstanceSupport* b = second();
    // Both instances need a grid. `support` is moved along with each selection because generate()
    // checks that pointer, and instance 0 is generated last so that it stays selected.
    dialog->setSelectedMesh({0, 1});
    support = b;
    generate();
    dialog->setSelectedMesh({0, 0});
    support = dialog->selectedSupport();
    generate();
    const size_t mine = pillars().size(), theirs = pillars(b).size();
    form->tabWidget->setCurrentWidget(form->tab_4);
    // The table is parked on cell 0,0 while the click aims at cell 1,1 of the other instance, so a
    // wrongly moved combo box would show.
    form->gridY->setCurrentIndex(0);
    form->gridX->setCurrentIndex(0);
    viewer->manualSupportsDialog();
    ASSERT_EQ(viewer->selectionMode, 32);
    viewer->ogreCommon->mRoot->renderOneFrame();
    Ogre::SceneNode* target = b->pillarNodeTable.at(1).at(1).at(0);
    ASSERT_NE(target, nullptr);
    // The pillars of an instance stay visible while another one is selected; otherwise there would
    // be nothing to click.
    ASSERT_TRUE(target->getAttachedObject(0)->isVisible());
    const Ogre::Vector3 centre = target->_getWorldAABB().getCenter();
    const QPoint at = projectToImage(viewer, centre.x, centre.y, centre.z);
    // The other instance stands 40 mm to the side, so its pillar might project outside the view,
    // where a click would prove nothing.
    ASSERT_TRUE(viewer->ogreWidget->rect().contains(at));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    viewer->selectionJob_SUPPORT(&release);

    // enabledCount() knows only the instance in `support`; here both have to be counted side by
    // side.
    auto enabledIn = [this](MeshInstanceSupport* s) {
        size_t n = 0;
        for (SupportPillar* p : pillars(s))
            n += p->enabled != 0;
        return n;
    };
    EXPECT_EQ(enabledIn(b), theirs - 1);
    EXPECT_EQ(enabledIn(support), mine);  // the selected instance keeps all of its own
    EXPECT_EQ(form->gridY->currentIndex(), 0);  // its table still shows its own cell
    EXPECT_EQ(form->gridX->currentIndex(), 0);
    EXPECT_EQ(form->tablePillars->item(0, 0)->text(), "Y");

    QMouseEvent shifted(QEvent::MouseButtonRelease, QPointF(at), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    viewer->selectionJob_SUPPORT(&shifted);
    EXPECT_EQ(enabledIn(b), theirs);
    EXPECT_EQ(enabledIn(support), mine);
}

// Selecting an instance copies its flags into the show boxes one after another. Ticking the first
// must not write the old state of the others back into the newly selected instance, so both flags
// are checked in the settings and in the form.
TEST_F(SupportDialogTest, SelectingAnInstanceKeepsAllItsShowFlags)
{
    MeshInstanceSupport* b = second();
    // Set directly in the settings of an instance that has no grid yet, without touching the form,
    // which still shows the first one.
    b->uiConf.showBedPillars = true;
    b->uiConf.showObjPillars = true;
    // A has every flag off
    for (QCheckBox* box : {form->showBedPillars, form->showObjPillars})
        ASSERT_FALSE(box->isChecked());
    dialog->setSelectedMesh({0, 1});
    EXPECT_TRUE(b->uiConf.showBedPillars);
    EXPECT_TRUE(b->uiConf.showObjPillars);
    EXPECT_TRUE(form->showBedPillars->isChecked());
    EXPECT_TRUE(form->showObjPillars->isChecked());
    // Flags that are on make the selection itself create the grid and the pillar objects, with no
    // click on Generate.
    EXPECT_NE(b->cGrid, nullptr);
    EXPECT_FALSE(b->pillarObjects.empty());
}

// Takes the configuration list through save, overwrite, rename, load and delete without a project
// database. The steps build on each other: the list, the current row and the width left by one
// step are the start of the next.
TEST_F(SupportDialogTest, ConfigurationsInMemory)
{
    // nothing to save without a grid
    form->save->click();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Nothing to save, generate supports first");
    generate();

    // a new one on an instance never stored: no database question, current row
    answerSaveForm("first", "one", true);
    answerer.boxes.clear();
    form->save->click();
    EXPECT_TRUE(answerer.boxes.empty());
    ASSERT_EQ(support->configurations->configurations.size(), 1);
    EXPECT_FALSE(support->configurations->configurations[0].stored);
    // The new configuration becomes the current row, which is why the next save asks whether to
    // overwrite it.
    EXPECT_EQ(form->tableWidget->currentRow(), 0);
    EXPECT_EQ(form->tableWidget->item(0, 0)->text(), "Y");
    EXPECT_EQ(form->tableWidget->item(0, 1)->text(), "first");

    // with a current row: No adds, Yes replaces and keeps the key
    answerSaveForm("second", "two", false);
    answerer.answers = {QMessageBox::No};
    form->save->click();
    ASSERT_EQ(support->configurations->configurations.size(), 2);
    EXPECT_EQ(form->tableWidget->currentRow(), 1);
    // A made-up key, so that the overwrite below can be seen to replace the contents and keep the
    // identity.
    support->configurations->configurations[1].PK = 77;
    form->width->setText("3");
    emit form->width->editingFinished();
    answerer.answers = {QMessageBox::Yes};  // regenerate
    generate();
    answerer.answers = {QMessageBox::Yes};  // overwrite
    answerSaveForm("second bis", "", false);
    form->save->click();
    ASSERT_EQ(support->configurations->configurations.size(), 2);
    EXPECT_EQ(support->configurations->configurations[1].PK, 77);
    EXPECT_EQ(support->configurations->configurations[1].gridXInc, 3000);
    // Column 4 shows the width in millimetres: 3000 reads as 3.
    EXPECT_EQ(form->tableWidget->item(1, 4)->text(), "3");

    // an empty name stops
    answerSaveForm("", "", false);
    answerer.answers = {QMessageBox::No};
    answerer.boxes.clear();
    form->save->click();
    // The form was accepted, but the empty name is turned down afterwards, so the list keeps its
    // two entries.
    EXPECT_EQ(answerer.titles().back(), "Save Support Configuration");
    EXPECT_EQ(answerer.boxes.back().text, "Please set a name");
    EXPECT_EQ(support->configurations->configurations.size(), 2);

    // renaming the first (not loaded: the grid is the second's) keeps its own settings and pillars
    const GridSupportConfiguration before = support->configurations->configurations[0];
    form->tableWidget->setCurrentCell(0, 1);
    answerSaveForm("renamed", "", false);
    dialog->editConfiguration();
    const GridSupportConfiguration& after = support->configurations->configurations[0];
    EXPECT_EQ(after.Name, "renamed");
    EXPECT_FALSE(after.isDefault);
    // The dialog still stands at 3 mm. Had the rename taken over the current settings, this would
    // read 3000.
    EXPECT_EQ(after.gridXInc, 4000);
    EXPECT_EQ(after.pillars.size(), before.pillars.size());
    EXPECT_TRUE(after.modified);

    // loading it takes its settings back
    form->tableWidget->setCurrentCell(0, 1);
    form->load->click();
    EXPECT_EQ(support->uiConf.gridXInc, 4000);
    EXPECT_EQ(form->width->text(), "4");

    // a stored pillar outside the grid: the message, the fitting ones take their flags
    GridSupportConfiguration odd = support->configurations->configurations[0];
    // A configuration with two marks: its first pillar is off, and a copy of that pillar sits in
    // row 99, far outside the grid. Loading has to report the second and still apply the first.
    odd.Name = "odd";
    odd.pillars[0].enabled = false;
    DAOGridSupportPillarData outside = odd.pillars[0];
    outside.YIndex = 99;
    odd.pillars.push_back(outside);
    support->configurations->configurations.push_back(odd);
    // The entry was pushed into the list behind the dialog's back; selecting the instance again
    // refills the table, so that row 2 exists.
    dialog->setSelectedMesh({0, 0});
    form->tableWidget->setCurrentCell(2, 1);
    answerer.boxes.clear();
    form->load->click();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Load Support Configuration");
    EXPECT_EQ(answerer.boxes[0].text, "Desynchronization with DB Data found, probable change at the model file, "
                                      "supports should be updated");
    EXPECT_EQ(support->cGrid->grid[size_t(odd.pillars[0].YIndex)][size_t(odd.pillars[0].XIndex)]
                  .pillars[size_t(odd.pillars[0].pillarIndex)]
                  .enabled,
              0);
    // Takes the odd entry out again and refills the table, so that the deletion at the end starts
    // from two configurations.
    support->configurations->configurations.removeLast();
    dialog->setSelectedMesh({0, 0});

    // load without a current row
    form->tableWidget->setCurrentItem(nullptr);
    answerer.boxes.clear();
    form->load->click();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Please select a configuration to load");

    // delete: Yes removes the row
    form->tableWidget->setCurrentCell(1, 1);
    answerer.answers = {QMessageBox::Yes};
    dialog->deleteConfiguration();
    // The list and the table have to shrink together, since table rows serve as indexes into the
    // list.
    EXPECT_EQ(support->configurations->configurations.size(), 1);
    EXPECT_EQ(form->tableWidget->rowCount(), 1);
}

// Once the project is stored, a save can also write to the database. New and overwritten
// configurations arrive there at once, while a deletion touches only the list in memory.
TEST_F(SupportDialogTest, StoredConfigurationsFollowWhatIsShown)
{
    generate();
    answerSaveForm("kept", "", true);
    form->save->click();
    ASSERT_NO_FATAL_FAILURE(saveProject());
    const int configurationsBefore = rowCount("gridsupportconf");

    // a new save answered Yes: its row and pillars under a new key
    form->tableWidget->setCurrentItem(nullptr);
    answerSaveForm("new", "", false);
    // One answer is enough: without a current row there is no overwrite question, only the one
    // about storing.
    answerer.answers = {QMessageBox::Yes};
    answerer.boxes.clear();
    form->save->click();
    ASSERT_EQ(support->configurations->configurations.size(), 2);
    // Points into the list's own storage, so it is fetched again after the next save.
    GridSupportConfiguration* made = &support->configurations->configurations[1];
    EXPECT_TRUE(made->stored);
    EXPECT_FALSE(made->modified);
    ASSERT_GT(made->PK, 0);
    EXPECT_EQ(rowCount("gridsupportconf"), configurationsBefore + 1);
    EXPECT_EQ(storedRow(made->PK).pillars, pillars().size());

    // overwrite with new settings and fewer pillars on: the row takes both
    form->width->setText("6");
    emit form->width->editingFinished();
    answerer.answers = {QMessageBox::Yes};
    generate();
    form->generateOnlyBedSupportsSurface->click();
    form->tableWidget->setCurrentCell(1, 1);
    answerSaveForm("new bis", "", false);
    // With a current row there are two questions: first whether to overwrite it, then whether to
    // store it.
    answerer.answers = {QMessageBox::Yes, QMessageBox::Yes};
    form->save->click();
    made = &support->configurations->configurations[1];
    const StoredRow row = storedRow(made->PK);
    EXPECT_EQ(row.gridXInc, 6000);
    EXPECT_EQ(row.name, "new bis");
    // The six millimetre grid has fewer cells, so the old pillar rows must have been replaced and
    // not merely added to.
    EXPECT_EQ(row.pillars, int(pillars().size()));
    EXPECT_EQ(row.enabled, int(enabledCount()));
    EXPECT_FALSE(made->modified);

    // a deletion leaves the database alone: the row comes back with the project
    form->tableWidget->setCurrentCell(0, 1);
    answerer.answers = {QMessageBox::Yes};
    dialog->deleteConfiguration();
    ASSERT_EQ(support->configurations->configurations.size(), 1);
    // The first name belongs to the deleted configuration. The second is read from the table now,
    // because clearing the bed removes the instance it comes from.
    const QString names[] = {"kept", form->tableWidget->item(0, 1)->text()};

    // the list comes back as stored
    viewer->clearBed();
    answerer.boxes.clear();
    ASSERT_EQ(viewer->Mesh_Load(db, 1), 0);
    // The load makes new instances, so `support` from the set-up must not be used from here on.
    MeshInstanceSupport* loaded = viewer->meshList.entries.at(0).supports.at(0);
    ASSERT_EQ(loaded->configurations->configurations.size(), 2);
    EXPECT_EQ(loaded->configurations->configurations[0].Name, names[0]);
    EXPECT_EQ(loaded->configurations->configurations[1].Name, names[1]);
    EXPECT_EQ(loaded->configurations->configurations[1].gridXInc, 6000);
}

// The database refuses part of a write. The rows must be as they were before, and the
// configuration in memory has to stay marked as modified so that it can be saved later.
TEST_F(SupportDialogTest, AFailedDatabaseWriteChangesNothingStored)
{
    ASSERT_NO_FATAL_FAILURE(storeOneConfiguration("kept"));
    const qlonglong keptKey = support->configurations->configurations[0].PK;
    const StoredRow keptBefore = storedRow(keptKey);
    QSqlQuery trigger(db);
    // Only the pillars are refused, not the configuration row, so a configuration row already
    // written has to be taken back as well. A TEMP trigger belongs to this connection and is not
    // kept in the project file; its text "refused" ends up in the message box.
    ASSERT_TRUE(trigger.exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON gridsupportpillars "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const int configurationsBefore = rowCount("gridsupportconf");
    const int pillarsBefore = rowCount("gridsupportpillars");

    // a new one
    form->tableWidget->setCurrentItem(nullptr);
    answerSaveForm("new", "", false);
    answerer.answers = {QMessageBox::Yes};
    answerer.boxes.clear();
    form->save->click();
    ASSERT_FALSE(answerer.boxes.empty());
    EXPECT_EQ(answerer.boxes.back().title, "Save Supports");
    EXPECT_EQ(answerer.boxes.back().text, "Cannot save the configuration: refused.");
    // The new configuration is kept in memory although it could not be stored.
    ASSERT_EQ(support->configurations->configurations.size(), 2);
    EXPECT_TRUE(support->configurations->configurations[1].modified);
    EXPECT_FALSE(support->configurations->configurations[1].stored);
    EXPECT_EQ(rowCount("gridsupportconf"), configurationsBefore);
    EXPECT_EQ(rowCount("gridsupportpillars"), pillarsBefore);

    // an overwrite of the stored one
    form->width->setText("6");
    emit form->width->editingFinished();
    answerer.answers = {QMessageBox::Yes};
    generate();
    form->tableWidget->setCurrentCell(0, 1);
    answerSaveForm("kept bis", "", false);
    answerer.answers = {QMessageBox::Yes, QMessageBox::Yes};
    answerer.boxes.clear();
    form->save->click();
    ASSERT_FALSE(answerer.boxes.empty());
    EXPECT_EQ(answerer.boxes.back().text, "Cannot update the configuration: refused.");
    EXPECT_TRUE(support->configurations->configurations[0].modified);
    const StoredRow keptAfter = storedRow(keptKey);
    // The overwrite asked for 6000 and another name. Old step, old name and old pillars together
    // show that nothing of it stayed behind.
    EXPECT_EQ(keptAfter.gridXInc, keptBefore.gridXInc);
    EXPECT_EQ(keptAfter.name, keptBefore.name);
    EXPECT_EQ(keptAfter.pillars, keptBefore.pillars);
    EXPECT_EQ(rowCount("gridsupportpillars"), pillarsBefore);

    // the edit's update fails too once its table refuses: modified stays, and it says so
    ASSERT_TRUE(trigger.exec("CREATE TEMP TRIGGER refuseEdit BEFORE UPDATE ON gridsupportconf "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    form->tableWidget->setCurrentCell(0, 1);
    answerSaveForm("renamed", "", false);
    answerer.answers = {QMessageBox::Yes};
    answerer.boxes.clear();
    dialog->editConfiguration();
    ASSERT_FALSE(answerer.boxes.empty());
    EXPECT_EQ(answerer.boxes.back().title, "Edit Supports");
    EXPECT_EQ(answerer.boxes.back().text, "Cannot update the configuration: refused.");
    EXPECT_TRUE(support->configurations->configurations[0].modified);
    EXPECT_EQ(storedRow(keptKey).name, keptBefore.name);
}

// Another program holding the project file: a new configuration, an overwrite and an edit
// each say so in one box as they begin, and the stored rows stay as they were; once the
// lock is gone the same edit is stored.
TEST_F(SupportDialogTest, ConfigurationWritesUnderAnotherProgramsLockSayWhyAndWriteNothing)
{
    ASSERT_NO_FATAL_FAILURE(storeOneConfiguration("kept"));
    const qlonglong keptKey = support->configurations->configurations[0].PK;
    const StoredRow keptBefore = storedRow(keptKey);
    const int configurationsBefore = rowCount("gridsupportconf");
    const int pillarsBefore = rowCount("gridsupportpillars");
    // The clicks below are real mouse events, so the tab with the table has to be in front.
    ASSERT_NO_FATAL_FAILURE(dialogtesttools::clickTabsTo(form->tableWidget));
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the table. The assertion leaves only the lambda, which is why the calls are wrapped.
    const auto clickRow = [&](int row) {
        QTableWidgetItem* cell = form->tableWidget->item(row, 1);
        QTest::mouseClick(form->tableWidget->viewport(), Qt::LeftButton, Qt::NoModifier,
                          form->tableWidget->visualItemRect(cell).center());
        ASSERT_EQ(form->tableWidget->currentRow(), row);
    };
    const auto edit = [&] {
        const QRect cell = form->tableWidget->visualItemRect(form->tableWidget->item(0, 1));
        popup::withMenu([&] { emit form->tableWidget->customContextMenuRequested(cell.center()); }, [](QMenu*) {},
                        "Edit");
    };
    const QString locked = ": the database is locked by another program.";
    enum class Write { New, Overwrite, Edit };
    struct Case {
        const char* name;
        const char* lock;                               // how the other program holds the file
        Write write;
        std::vector<QMessageBox::StandardButton> answers;  // to the dialog's questions
        QString box;                                    // the last box, title|text
    };
    // BEGIN IMMEDIATE still lets this connection read, so only its write is turned away, while
    // under BEGIN EXCLUSIVE its reads are blocked too. All three kinds of write have to end in the
    // same message either way.
    const Case cases[] = {
        // No to the overwrite: a new configuration, Yes to storing it
        {"new, reserved", "BEGIN IMMEDIATE", Write::New, {QMessageBox::No, QMessageBox::Yes},
         "Save Supports|Cannot save the configuration" + locked},
        {"overwrite, reserved", "BEGIN IMMEDIATE", Write::Overwrite, {QMessageBox::Yes, QMessageBox::Yes},
         "Save Supports|Cannot update the configuration" + locked},
        {"edit, reserved", "BEGIN IMMEDIATE", Write::Edit, {QMessageBox::Yes},
         "Edit Supports|Cannot update the configuration" + locked},
        // nobody else may even read
        {"new, exclusive", "BEGIN EXCLUSIVE", Write::New, {QMessageBox::No, QMessageBox::Yes},
         "Save Supports|Cannot save the configuration" + locked},
        {"overwrite, exclusive", "BEGIN EXCLUSIVE", Write::Overwrite, {QMessageBox::Yes, QMessageBox::Yes},
         "Save Supports|Cannot update the configuration" + locked},
        {"edit, exclusive", "BEGIN EXCLUSIVE", Write::Edit, {QMessageBox::Yes},
         "Edit Supports|Cannot update the configuration" + locked},
    };
    const QString projectFile = QString::fromStdString(env.work + "/project.db");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Chosen anew for each case, because a save of a new configuration leaves the appended row
        // current.
        ASSERT_NO_FATAL_FAILURE(clickRow(0));
        answerSaveForm(QString("renamed ") + c.name, "", false);
        answerer.answers = c.answers;
        answerer.boxes.clear();
        {
            // The block ends the other program's lock before the row counts are read; under the
            // exclusive lock those queries would fail.
            OtherConnectionLock other(projectFile, c.lock);
            ASSERT_TRUE(other.held());
            if (c.write == Write::Edit)
                edit();
            else
                form->save->click();
        }
        // One box for each question and a single one for the error: three for a save, two for an
        // edit.
        ASSERT_EQ(answerer.boxes.size(), c.answers.size() + 1);
        EXPECT_EQ(answerer.boxes.back().title + "|" + answerer.boxes.back().text, c.box);
        EXPECT_EQ(answerer.boxes.back().icon, QMessageBox::Critical);
        EXPECT_EQ(rowCount("gridsupportconf"), configurationsBefore);
        EXPECT_EQ(rowCount("gridsupportpillars"), pillarsBefore);
        const StoredRow kept = storedRow(keptKey);
        EXPECT_EQ(kept.name, keptBefore.name);
        EXPECT_EQ(kept.gridXInc, keptBefore.gridXInc);
        EXPECT_EQ(kept.pillars, keptBefore.pillars);
        // the configuration written keeps its changes for a later save
        const QVector<GridSupportConfiguration>& list = support->configurations->configurations;
        // A new configuration is the last in the list, and the list grows by one with each such
        // case; overwrite and edit work on the first.
        EXPECT_TRUE(list[c.write == Write::New ? list.size() - 1 : 0].modified);
    }
    ASSERT_NO_FATAL_FAILURE(clickRow(0));
    answerSaveForm("free", "", false);
    answerer.answers = {QMessageBox::Yes};
    answerer.boxes.clear();
    edit();
    // Only the question about storing; with the lock gone no error follows, and the modified mark
    // is cleared.
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(storedRow(keptKey).name, "free");
    EXPECT_FALSE(support->configurations->configurations[0].modified);
}
