// The plate's editing commands on the road a user takes: the seed database's main window,
// Project > Import Models with the part chosen in the file dialog, clicks on the rows of the
// mesh tree, on the dock's fields and on the Edit, Tools and Settings menus. What Duplicate
// places, what the transform views show after Delete and Clear Bed, where the combined
// gizmo stands after a bed change, and what a tree click selects in gizmo mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>
#include <QStatusBar>

#include "dialogs/MeshInstanceSupport.h"
#include "slicing/supports/FaceSupports.h"
#include "support/LogCapture.h"
#include "support/PopupMenus.h"
#include "support/ProjectWindowTest.h"
#include "ui_MainWindow.h"
#include "ui_bedParametersDialog.h"
#include "ui_combinedTRS.h"
#include "ui_rotateDialog.h"
#include "ui_scaleDialog.h"
#include "ui_translateDialog.h"
#include "ui_viewerMainWindow.h"
#include "viewer/tools/BedParametersDialog.h"
#include "viewer/tools/Gizmo.h"

namespace {

constexpr float kScenePerMm = 10.0f;
constexpr float kHalfBedMm = 100.0f;  // the seed printer's 200 mm bed, centred on the origin
constexpr float kClearanceMm = 10.0f;  // kept by every copy: the skirt reaches 5.8 mm, the brim 4.5

class PlateEditRoadTest : public ProjectWindowTest {
protected:
    PlateEditRoadTest() : ProjectWindowTest("plateedit", false, true) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        answerer.otherModal = [this](QWidget* modal) { return answerDialog(modal); };
    }

    // The file dialog gets the next name typed in; the count dialog of Duplicate Many the count.
    bool answerDialog(QWidget* modal)
    {
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            if (fileAnswers.empty()) {
                files->reject();
                return true;
            }
            files->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(fileAnswers.front()));
            fileAnswers.erase(fileAnswers.begin());
            QMetaObject::invokeMethod(files, "accept");
            return true;
        }
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            auto* spin = input->findChild<QSpinBox*>();
            if (spin == nullptr)
                return false;
            QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(spin, QString::number(copiesAsked));
            QTest::mouseClick(input->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            return true;
        }
        return false;
    }

    // A click on the menu's title in the menu bar, then on the entry.
    void choose(QMenu* menu, QAction* entry) { popup::chooseFromMenuBar(window, menu, entry); }

    // A box of `size` millimetres, imported through the Project menu; its instance node.
    Ogre::SceneNode* importBox(const std::array<float, 3>& size)
    {
        const std::string path = env.work + "/box" + std::to_string(++boxes) + ".stl";
        writeBoxesStl(path, {{0, 0, 0, size[0], size[1], size[2]}}, "box");
        return importFile(path);
    }

    Ogre::SceneNode* importFile(const std::string& path)
    {
        fileAnswers.push_back(path);
        const std::vector<Ogre::ManualObject*> before = objects();
        choose(window.ui->menuSlice, window.ui->actionSlicerImportModel);
        for (Ogre::ManualObject* object : objects())
            if (std::find(before.begin(), before.end(), object) == before.end())
                return object->getParentSceneNode();
        ADD_FAILURE() << "nothing imported from " << path;
        return nullptr;
    }

    std::vector<Ogre::ManualObject*> objects() const
    {
        std::vector<Ogre::ManualObject*> result;
        for (const ProjectMeshEntry& entry : viewer->meshList.entries)
            for (Ogre::ManualObject* object : entry.instances)
                if (object != nullptr)
                    result.push_back(object);
        return result;
    }

    QTreeWidgetItem* rowOf(Ogre::SceneNode* node) const
    {
        for (const auto& [object, item] : viewer->objectTreeItems)
            if (object->getParentSceneNode() == node)
                return item;
        return nullptr;
    }

    // A click on the node's "New instance" row: selects it, or deselects it when selected.
    void clickRow(Ogre::SceneNode* node)
    {
        QTreeWidget* tree = viewer->ui->treeWidget;
        QTreeWidgetItem* row = rowOf(node);
        ASSERT_NE(row, nullptr);
        tree->scrollToItem(row);
        LogCapture quiet;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
    }

    // Clicked, its text replaced, and Return when asked (in a dialog Return presses OK).
    void type(QLineEdit* field, const QString& text, bool pressReturn = true)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        if (!pressReturn)
            return;
        LogCapture quiet;
        QTest::keyClick(field, Qt::Key_Return);
    }

    // The dock's Translation tab clicked, then X typed in (millimetres) for the selected mesh.
    void typeDockX(float mm)
    {
        QTabBar* tabs = viewer->ui->tabWidget->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        type(viewer->ui->lineEditXT, QString::number(double(mm)));
    }

    // Settings > Bed Parameters, the sizes typed in, the shape picked when given, OK.
    void changeBed(const char* x, const char* y, const QString& shape = QString())
    {
        choose(window.ui->menuSettings, window.ui->actionBed_Parameters);
        BedParametersDialog* dialog = viewer->bedParametersDialog;
        ASSERT_TRUE(dialog->isVisible());
        type(dialog->ui.maxX, x, false);
        type(dialog->ui.maxY, y, false);
        if (!shape.isEmpty()) {
            QComboBox* shapes = dialog->ui.bedShapeType;
            QTest::mouseClick(shapes, Qt::LeftButton);  // the list opens
            ASSERT_TRUE(shapes->view()->isVisible());
            const int row = shapes->findText(shape);
            ASSERT_GE(row, 0);
            QTest::keyClick(shapes->view(), Qt::Key_Home);
            for (int down = 0; down < row; ++down)
                QTest::keyClick(shapes->view(), Qt::Key_Down);
            QTest::keyClick(shapes->view(), Qt::Key_Return);
            ASSERT_EQ(shapes->currentText(), shape);
        }
        LogCapture quiet;
        QTest::mouseClick(dialog->ui.buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    static Ogre::AxisAlignedBox worldBox(Ogre::ManualObject* object)
    {
        Ogre::SceneNode* node = object->getParentSceneNode();
        node->_update(true, false);
        Ogre::AxisAlignedBox box = object->getBoundingBox();
        box.transform(node->_getFullTransform());
        return box;
    }

    // Every part inside the bed by the clearance, and every two parts apart by it.
    void expectOnTheBedApart()
    {
        const float inner = (kHalfBedMm - kClearanceMm) * kScenePerMm + 0.01f;
        const std::vector<Ogre::ManualObject*> parts = objects();
        for (size_t i = 0; i < parts.size(); ++i) {
            const Ogre::AxisAlignedBox a = worldBox(parts[i]);
            SCOPED_TRACE("part " + std::to_string(i));
            EXPECT_GE(a.getMinimum().x, -inner);
            EXPECT_LE(a.getMaximum().x, inner);
            EXPECT_GE(a.getMinimum().y, -inner);
            EXPECT_LE(a.getMaximum().y, inner);
            for (size_t j = i + 1; j < parts.size(); ++j) {
                const Ogre::AxisAlignedBox b = worldBox(parts[j]);
                const float gap = std::max({b.getMinimum().x - a.getMaximum().x, a.getMinimum().x - b.getMaximum().x,
                                            b.getMinimum().y - a.getMaximum().y, a.getMinimum().y - b.getMaximum().y});
                EXPECT_GE(gap, kClearanceMm * kScenePerMm - 0.01f) << "to part " << j;
            }
        }
    }

    // The value fields of the five views that show a transform.
    std::vector<QLineEdit*> valueFields() const
    {
        Ui::viewerMainWindow* d = viewer->ui;
        Ui_combinedTRS* c = viewer->trsForm;
        Ui_scaleDialog* s = viewer->scaleForm;
        return {viewer->translateForm->lineEditX, viewer->translateForm->lineEditY, viewer->translateForm->lineEditZ,
                viewer->rotateForm->lineEditX,    viewer->rotateForm->lineEditY,    viewer->rotateForm->lineEditZ,
                s->lineEditScale,   s->lineEditScaleX,  s->lineEditScaleY,  s->lineEditScaleZ,
                s->lineEditWidth,   s->lineEditLength,  s->lineEditHeight,
                c->lineEditXT,      c->lineEditYT,      c->lineEditZT,      c->lineEditXR,
                c->lineEditYR,      c->lineEditZR,      c->lineEditScale,   c->lineEditScaleX,
                c->lineEditScaleY,  c->lineEditScaleZ,  c->lineEditWidth,   c->lineEditLength,
                c->lineEditHeight,
                d->lineEditXT,      d->lineEditYT,      d->lineEditZT,      d->lineEditXR,
                d->lineEditYR,      d->lineEditZR,      d->lineEditScale,   d->lineEditScaleX,
                d->lineEditScaleY,  d->lineEditScaleZ,  d->lineEditWidth,   d->lineEditLength,
                d->lineEditHeight};
    }

    void expectEveryViewEmpty(const char* when)
    {
        SCOPED_TRACE(when);
        for (QLineEdit* field : valueFields())
            EXPECT_EQ(field->text().toStdString(), "") << field->objectName().toStdString();
    }

    // The dock, the combined dialog and the scale dialog show the width of the selected box.
    void expectWidthShown(const char* width)
    {
        for (QLineEdit* field : {viewer->ui->lineEditWidth, viewer->trsForm->lineEditWidth,
                                 viewer->scaleForm->lineEditWidth})
            EXPECT_EQ(field->text().toStdString(), width);
        EXPECT_EQ(viewer->ui->lineEditScaleX->text().toStdString(), "1");
    }

    ModalAnswerer answerer;
    std::vector<std::string> fileAnswers;
    int copiesAsked = 1;
    int boxes = 0;
};

// Duplicate finds room beside the part inside the bed, with the clearance kept from the
// edge and from every part, or says in one box that the bed holds no more.
TEST_F(PlateEditRoadTest, DuplicatesStandOnTheBedWithRoomForSkirtAndBrim)
{
    struct Case {
        const char* what;
        std::array<float, 3> size;  // mm
        float x;                    // mm, typed into the dock before copying
        int copies;                 // 1: Edit > Duplicate; more: Edit > Duplicate Many
        size_t partsAfter;
        bool refused;  // one "Duplicate" box tells what was not copied
    };
    const Case cases[] = {
        // pushed along X the copy stood at 80-160 mm from the middle, off the bed
        {"a wide part in the middle", {80, 40, 10}, 0, 1, 2, false},
        // pushed along X from the middle, past the part, the copy left the bed
        {"a part near the edge", {60, 30, 10}, 55, 1, 2, false},
        // in a row along X the third copy stood on the bed's edge
        {"three copies of a small part", {20, 20, 10}, 0, 3, 4, false},
        // the ring of eight places around the part is all the bed holds
        {"more copies than the bed holds", {40, 40, 10}, 0, 9, 9, true},
        {"a part that leaves no room", {150, 150, 10}, 0, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        choose(window.ui->menuTools, window.ui->actionSlicerClearPlater);
        ASSERT_TRUE(objects().empty());
        answerer.boxes.clear();
        Ogre::SceneNode* part = importBox(c.size);
        ASSERT_NE(part, nullptr);
        clickRow(part);
        ASSERT_EQ(viewer->selectedNode, part);
        if (c.x != 0) {
            typeDockX(c.x);
            ASSERT_FLOAT_EQ(part->getPosition().x, c.x * kScenePerMm);
        }
        copiesAsked = c.copies;
        if (c.copies == 1)
            choose(window.ui->menuEdit, window.ui->actionDuplicate);
        else
            choose(window.ui->menuEdit, window.ui->actionDuplicate_Many);
        EXPECT_EQ(objects().size(), c.partsAfter);
        expectOnTheBedApart();
        ASSERT_EQ(answerer.boxes.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(answerer.boxes[0].title, "Duplicate");
            EXPECT_TRUE(answerer.boxes[0].text.contains("box")) << answerer.boxes[0].text.toStdString();
        }
        // the copies keep the part's height and stay unselected
        for (Ogre::ManualObject* object : objects())
            EXPECT_FLOAT_EQ(object->getParentSceneNode()->getPosition().z, part->getPosition().z);
        EXPECT_EQ(viewer->selectedNode, part);
    }
}

// On a round or hexagonal bed the copies keep the clearance from that outline (a corner of
// the bed's square holds none of them), and the rest are refused.
TEST_F(PlateEditRoadTest, DuplicatesKeepToARoundOrHexagonalBed)
{
    struct Case {
        const char* shape;
        int sides;  // of the outline the slicers get: 0 a circle, 6 a hexagon with a corner on +X
    };
    const Case cases[] = {{"Circle", 0}, {"Hexagon", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        choose(window.ui->menuTools, window.ui->actionSlicerClearPlater);
        ASSERT_NO_FATAL_FAILURE(changeBed("200", "200", c.shape));
        ASSERT_EQ(viewer->bed.bedShapeType, c.sides == 0 ? 1 : 2);
        answerer.boxes.clear();
        Ogre::SceneNode* part = importBox({20, 20, 10});
        ASSERT_NE(part, nullptr);
        clickRow(part);
        copiesAsked = 40;  // more than the bed holds
        choose(window.ui->menuEdit, window.ui->actionDuplicate_Many);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Duplicate");
        EXPECT_GT(objects().size(), 8u);
        expectOnTheBedApart();
        // every corner of every part inside the outline shrunk by the clearance
        const double radius = kHalfBedMm * kScenePerMm;
        const double inner = (c.sides == 0 ? radius : radius * std::cos(M_PI / 6)) - kClearanceMm * kScenePerMm;
        for (Ogre::ManualObject* object : objects()) {
            const Ogre::AxisAlignedBox box = worldBox(object);
            for (const Ogre::Vector3& corner : box.getAllCorners()) {
                if (c.sides == 0) {
                    EXPECT_LE(std::hypot(corner.x, corner.y), inner + 0.01);
                    continue;
                }
                for (int k = 0; k < 6; ++k) {
                    const double a = M_PI / 6 + k * M_PI / 3;
                    EXPECT_LE(corner.x * std::cos(a) + corner.y * std::sin(a), inner + 0.01);
                }
            }
        }
    }
}

// After Delete, and after Clear Bed and a new import, no view shows the numbers of a mesh
// that is gone; the next selection shows its own.
TEST_F(PlateEditRoadTest, TransformViewsShowTheSelectedMeshOrNothing)
{
    Ogre::SceneNode* first = importBox({12, 20, 5});
    Ogre::SceneNode* second = importBox({30, 10, 8});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    clickRow(first);
    ASSERT_EQ(viewer->selectedNode, first);
    typeDockX(-40);
    expectWidthShown("12");
    EXPECT_EQ(viewer->translateForm->lineEditX->text(), "-40");
    EXPECT_EQ(viewer->trsForm->lineEditXT->text(), "-40");

    choose(window.ui->menuEdit, window.ui->actionDelete);
    ASSERT_EQ(objects().size(), 1u);
    ASSERT_EQ(viewer->selectedNode, nullptr);
    expectEveryViewEmpty("after Delete");
    clickRow(second);
    expectWidthShown("30");

    choose(window.ui->menuTools, window.ui->actionSlicerClearPlater);
    ASSERT_TRUE(objects().empty());
    expectEveryViewEmpty("after Clear Bed");
    Ogre::SceneNode* third = importBox({25, 15, 6});
    ASSERT_NE(third, nullptr);
    expectEveryViewEmpty("after the new import");
    clickRow(third);
    expectWidthShown("25");
}

// Over the selection before and after a bed change; with nothing selected, outside the
// new bed's corner with the axes.
TEST_F(PlateEditRoadTest, TheCombinedGizmoFollowsTheBed)
{
    Ogre::SceneNode* part = importBox({20, 20, 10});
    ASSERT_NE(part, nullptr);
    clickRow(part);
    typeDockX(40);
    choose(window.ui->menuTools, window.ui->actionGizmo);
    ASSERT_TRUE(viewer->gizmo->isVisible());
    Ogre::SceneNode* gizmoNode = viewer->gizmo->gizmoNode;
    auto expectOverThePart = [&](const char* when) {
        SCOPED_TRACE(when);
        part->_update(true, false);
        EXPECT_FLOAT_EQ(gizmoNode->getPosition().x, part->getPosition().x);
        EXPECT_FLOAT_EQ(gizmoNode->getPosition().y, part->getPosition().y);
        EXPECT_GT(gizmoNode->getPosition().z, part->_getWorldAABB().getMaximum().z);
    };
    expectOverThePart("gizmo mode on");

    changeBed("300", "300");
    EXPECT_EQ(viewer->axesNode->getPosition(), Ogre::Vector3(-1600, -1600, -100));
    expectOverThePart("after the bed change");

    clickRow(part);  // deselected
    ASSERT_EQ(viewer->selectedNode, nullptr);
    changeBed("250", "250");
    EXPECT_EQ(gizmoNode->getPosition(), Ogre::Vector3(-1350, -1350, -100));
}

// In gizmo mode a click on a row selects its mesh, so Duplicate has something to copy.
TEST_F(PlateEditRoadTest, ATreeClickInGizmoModeSelectsWhatDuplicateCopies)
{
    Ogre::SceneNode* part = importBox({20, 20, 10});
    ASSERT_NE(part, nullptr);
    choose(window.ui->menuTools, window.ui->actionGizmo);
    ASSERT_EQ(viewer->selectionMode, 64);
    clickRow(part);
    EXPECT_TRUE(rowOf(part)->isSelected());
    ASSERT_EQ(viewer->selectedNode, part);
    EXPECT_FLOAT_EQ(viewer->gizmo->gizmoNode->getPosition().x, part->getPosition().x);
    EXPECT_EQ(viewer->ui->lineEditWidth->text(), "20");

    choose(window.ui->menuEdit, window.ui->actionDuplicate);
    EXPECT_EQ(objects().size(), 2u);
    expectOnTheBedApart();
    EXPECT_EQ(viewer->selectionMode, 64);
}

// A copy takes the source's support grid and shows it under itself, also when the source
// stands on the bed where the copy's import first put it.
TEST_F(PlateEditRoadTest, ACopysSupportsStandUnderTheCopy)
{
    const std::string slab = env.work + "/slab.stl";  // a plate over a post: an overhang
    writeBoxesStl(slab, {{0, 0, 0, 10, 10, 5}, {0, 0, 10, 30, 10, 12}}, "slab");
    Ogre::SceneNode* part = importFile(slab);
    ASSERT_NE(part, nullptr);
    MeshInstanceSupport* source = viewer->supportOfNode(part);
    ASSERT_NE(source, nullptr);
    {
        LogCapture quiet;
        source->generateFacesSupports(true);
    }
    ASSERT_NE(source->cGrid, nullptr);
    clickRow(part);
    choose(window.ui->menuEdit, window.ui->actionDuplicate);
    ASSERT_EQ(objects().size(), 2u);
    expectOnTheBedApart();
    MeshInstanceSupport* copy = viewer->meshList.entries.at(0).supports.at(1);
    ASSERT_NE(copy->cGrid, nullptr);
    const Ogre::Vector3 offset = copy->node->getPosition() - part->getPosition();  // scene units
    ASSERT_GT(offset.length(), 1.0f);
    const SupportGridCell& mine = source->cGrid->grid.at(0).at(0);
    const SupportGridCell& its = copy->cGrid->grid.at(0).at(0);
    EXPECT_NEAR(double(its.xMin - mine.xMin), offset.x * 100.0, 2.0);  // micrometres
    EXPECT_NEAR(double(its.yMin - mine.yMin), offset.y * 100.0, 2.0);
}

}  // namespace

// Delete, Clear Bed and Duplicate are undo steps as a move is: Edit > Undo brings back what
// Delete and Clear Bed took, where it stood and as it was turned, and takes away the copy;
// the earlier move still undoes after them; Redo does each again; the status bar names the
// step undone, or says there is none.
TEST_F(PlateEditRoadTest, DeleteClearBedAndDuplicateAreUndoSteps)
{
    Ogre::SceneNode* a = importBox({12, 20, 5});
    Ogre::SceneNode* b = importBox({30, 10, 8});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    viewer->undoStack->clear();
    const Ogre::Vector3 aStart = a->getPosition();
    clickRow(a);
    typeDockX(-40);
    const Ogre::Vector3 aMoved = a->getPosition();
    ASSERT_NE(aMoved, aStart);
    const Ogre::Vector3 bAt = b->getPosition();
    // where each part stands now, by its size
    const auto standing = [this] {
        std::vector<std::pair<float, Ogre::Vector3>> parts;
        for (Ogre::ManualObject* object : objects()) {
            const Ogre::AxisAlignedBox box = worldBox(object);
            parts.emplace_back(box.getSize().x / kScenePerMm, object->getParentSceneNode()->getPosition());
        }
        std::sort(parts.begin(), parts.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
        return parts;
    };
    const auto undo = [this] { choose(window.ui->menuEdit, window.ui->actionUndo); };
    const auto redo = [this] { choose(window.ui->menuEdit, window.ui->actionRedo); };
    using Parts = std::vector<std::pair<float, Ogre::Vector3>>;

    clickRow(a);  // a second click leaves a unselected
    clickRow(b);
    ASSERT_EQ(viewer->selectedNode, b);
    choose(window.ui->menuEdit, window.ui->actionDelete);
    ASSERT_EQ(objects().size(), 1u);
    undo();
    EXPECT_EQ(standing(), (Parts{{12, aMoved}, {30, bAt}}));
    EXPECT_EQ(viewer->statusBar->currentMessage(), "Undone: Delete");
    undo();  // the move before the Delete
    EXPECT_EQ(standing(), (Parts{{12, aStart}, {30, bAt}}));
    redo();
    redo();
    EXPECT_EQ(standing(), (Parts{{12, aMoved}}));

    undo();
    choose(window.ui->menuTools, window.ui->actionSlicerClearPlater);
    ASSERT_TRUE(objects().empty());
    undo();
    EXPECT_EQ(standing(), (Parts{{12, aMoved}, {30, bAt}}));
    EXPECT_EQ(viewer->statusBar->currentMessage(), "Undone: Clear Bed");

    const Parts two = standing();
    for (Ogre::ManualObject* object : objects())
        if (worldBox(object).getSize().x / kScenePerMm < 20)
            clickRow(object->getParentSceneNode());
    ASSERT_NE(viewer->selectedNode, nullptr);
    choose(window.ui->menuEdit, window.ui->actionDuplicate);
    ASSERT_EQ(objects().size(), 3u);
    const Parts three = standing();
    undo();
    EXPECT_EQ(standing(), two);
    EXPECT_EQ(viewer->statusBar->currentMessage(), "Undone: Duplicate");
    redo();
    EXPECT_EQ(standing(), three);

    viewer->undoStack->clear();
    undo();
    EXPECT_EQ(viewer->statusBar->currentMessage(), "Nothing to undo");
}
