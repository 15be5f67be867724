// The dock and the transform dialogs on a shown viewer: what they show of the selection,
// what their buttons, boxes and lists drive, the uniform-scale state and the typed rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QAction>
#include <QTreeWidget>
#include <QUndoStack>

#include "app/SlicerMain.h"
#include "ui_MainWindow.h"
#include "support/ProjectWindowTest.h"
#include "ui_combinedTRS.h"
#include "ui_mirrorDialog.h"
#include "ui_rotateDialog.h"
#include "ui_scaleDialog.h"
#include "ui_translateDialog.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"

namespace {

// Runs each transform test on one viewer window: import makes STL boxes or cubes into scene nodes,
// select picks one through the object tree, and the test then reads or drives the dialogs and the
// dock. The separate dialogs, the combined dialog and the dock are different views of the same
// node, so most tests check one effect in several of them. Setting a node directly bypasses the
// viewer, so a test must select the node afterwards or call an update method before it reads the
// fields.
class TransformViewsTest : public CubeWindowTest {
protected:
    TransformViewsTest() : CubeWindowTest("transformviews") {}

    // Imports one file per path; returns the new instance nodes in order.
    std::vector<Ogre::SceneNode*> import(const std::vector<std::string>& paths)
    {
        // The node count taken before the import marks where the new ones start, so the returned
        // tail is right only while new instances land behind the existing ones in the mesh list.
        // With two nodes present and two paths given, elements 2 and 3 come back.
        QStringList files;
        for (const std::string& p : paths)
            files << QString::fromStdString(p);
        const size_t before = nodes().size();
        viewer->onImport(&files);
        std::vector<Ogre::SceneNode*> all = nodes();
        return std::vector<Ogre::SceneNode*>(all.begin() + long(before), all.end());
    }
    // Walks the entries in list order and skips null instance slots, so the result can be shorter
    // than the sum of the instance lists.
    std::vector<Ogre::SceneNode*> nodes()
    {
        std::vector<Ogre::SceneNode*> result;
        for (const ProjectMeshEntry& e : viewer->meshList.entries)
            for (Ogre::ManualObject* o : e.instances)
                if (o != nullptr)
                    result.push_back(o->getParentSceneNode());
        return result;
    }
    // The file name uses the sizes cut to whole numbers: 10, 20, 5 gives box10x20x5.stl. Two boxes
    // that differ only in their fractions would share one file, the later overwriting the earlier.
    std::string box(float sx, float sy, float sz)
    {
        const std::string path = env.work + "/box" + std::to_string(int(sx)) + "x" + std::to_string(int(sy)) + "x" +
                                 std::to_string(int(sz)) + ".stl";
        writeBoxesStl(path, {{0, 0, 0, sx, sy, sz}}, "box");
        return path;
    }
    // Goes through the tree items, as a user's selection does, rather than setting selectedNode.
    // The old selection is cleared first, because a second selected item would make this a
    // multiple selection, which the typed rotation ignores.
    void select(Ogre::SceneNode* node)
    {
        viewer->ui->treeWidget->clearSelection();
        for (auto& [object, item] : viewer->objectTreeItems)
            if (object->getParentSceneNode() == node)
                item->setSelected(true);
    }
    // Every position, rotation and scale field of the views that show them.
    std::vector<QLineEdit*> valueFields()
    {
        // The combined dialog and the dock each give one position, one angle, one scale factor and
        // one size field, on differing axes; the translate and rotate dialogs give all three of
        // theirs.
        Ui::viewerMainWindow* d = viewer->ui;
        Ui_combinedTRS* c = viewer->trsForm;
        return {viewer->translateForm->lineEditX, viewer->translateForm->lineEditY, viewer->translateForm->lineEditZ,
                viewer->rotateForm->lineEditX, viewer->rotateForm->lineEditY, viewer->rotateForm->lineEditZ,
                viewer->scaleForm->lineEditScaleX, viewer->scaleForm->lineEditScale, viewer->scaleForm->lineEditWidth,
                c->lineEditXT, c->lineEditYR, c->lineEditScaleZ, c->lineEditHeight,
                d->lineEditXT, d->lineEditZR, d->lineEditScaleY, d->lineEditLength};
    }
};

}  // namespace

TEST_F(TransformViewsTest, TheViewsShowTheSelectedNode)
{
    const std::vector<Ogre::SceneNode*> n = import({box(10, 20, 5)});
    ASSERT_EQ(n.size(), 1u);
    Ogre::SceneNode* node = n[0];

    // nothing selected: no field shows the numbers of another mesh
    viewer->ui->treeWidget->clearSelection();
    // Filling the fields first makes the check meaningful: a handler that merely left them alone
    // would leave "stale" behind instead of an empty text.
    for (QLineEdit* e : valueFields())
        e->setText("stale");
    emit viewer->selectedSceneNodeChanged();
    for (QLineEdit* e : valueFields())
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();

    // The fields show a tenth of the node's position with six significant digits, so 12345670
    // becomes 1234567 and is shown as 1.23457e+06. The large and the tiny value both force the
    // exponent form.
    node->setPosition(12345670.0f, 0.0001f, 125.0f);  // mm: 1234567, 0.00001, 12.5
    node->setScale(2, 1, 1);
    node->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Z));
    // Selecting comes after the node is changed, since it is the selection that fills the fields
    // here.
    select(node);
    ASSERT_EQ(viewer->selectedNode, node);
    struct Row {
        QLineEdit* field;
        const char* text;
    };
    Ui::viewerMainWindow* d = viewer->ui;
    Ui_combinedTRS* c = viewer->trsForm;
    Ui_translateDialog* t = viewer->translateForm;
    Ui_rotateDialog* r = viewer->rotateForm;
    Ui_scaleDialog* s = viewer->scaleForm;
    // Sizes, unlike positions, are not divided by ten: width is 10 * 2 = 20, length 20 * 1 = 20
    // and height 5 * 1 = 5. The overall factor shows 2 for the scale (2, 1, 1).
    const Row rows[] = {
        {t->lineEditX, "1.23457e+06"}, {t->lineEditY, "1e-05"}, {t->lineEditZ, "12.5"},
        {c->lineEditXT, "1.23457e+06"}, {c->lineEditYT, "1e-05"}, {c->lineEditZT, "12.5"},
        {d->lineEditXT, "1.23457e+06"}, {d->lineEditYT, "1e-05"}, {d->lineEditZT, "12.5"},
        {r->lineEditX, "0"}, {r->lineEditY, "0"}, {r->lineEditZ, "90"},
        {c->lineEditXR, "0"}, {c->lineEditYR, "0"}, {c->lineEditZR, "90"},
        {d->lineEditXR, "0"}, {d->lineEditYR, "0"}, {d->lineEditZR, "90"},
        // turned 90° about Z, the sizes are still the unrotated mesh's times the scale
        {s->lineEditScaleX, "2"}, {s->lineEditScaleY, "1"}, {s->lineEditScale, "2"},
        {s->lineEditWidth, "20"}, {s->lineEditLength, "20"}, {s->lineEditHeight, "5"},
        {c->lineEditScaleX, "2"}, {c->lineEditScale, "2"}, {c->lineEditWidth, "20"}, {c->lineEditHeight, "5"},
        {d->lineEditScaleZ, "1"}, {d->lineEditScale, "2"}, {d->lineEditWidth, "20"}, {d->lineEditLength, "20"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.field->text().toStdString(), row.text) << row.field->objectName().toStdString();

    // the overall factor only while its view scales uniformly
    d->checkBoxNonUniform->setChecked(true);
    // The marker text tells an untouched field from one rewritten with a number.
    for (QLineEdit* e : {s->lineEditScale, c->lineEditScale, d->lineEditScale})
        e->setText("kept");
    // This scale is set behind the viewer's back, so the three refreshes are called by hand.
    node->setScale(3, 1, 1);
    viewer->updateScalingDialog();
    viewer->updateTRSDialog();
    viewer->updateTRSDock();
    for (QLineEdit* e : {s->lineEditScale, c->lineEditScale, d->lineEditScale})
        EXPECT_EQ(e->text(), "kept");
    // Proves that the dock refresh did run, so "kept" above means the overall field was skipped
    // and not that nothing happened.
    EXPECT_EQ(d->lineEditScaleX->text(), "3");
}

TEST_F(TransformViewsTest, SizesComeFromTheFirstManualObjectAttached)
{
    Ogre::SceneNode* node = import({box(10, 20, 5)})[0];
    auto* mesh = static_cast<Ogre::ManualObject*>(node->getAttachedObject(0));
    Ogre::ManualObject* stranger = viewer->sceneManager->createManualObject("stranger");
    // Detaching does not destroy the mesh object, so the pointer taken above stays valid and can
    // be attached again behind the stranger.
    node->detachAllObjects();
    node->attachObject(stranger);
    node->attachObject(mesh);
    select(node);
    Ui::viewerMainWindow* d = viewer->ui;
    // The marker shows whether the refresh writes the width at all. The scale field needs only the
    // node, so it is filled even when no size can be found.
    d->lineEditWidth->setText("kept");
    viewer->updateTRSDock();
    EXPECT_EQ(d->lineEditWidth->text(), "kept");  // the first one is in no entry
    EXPECT_EQ(d->lineEditScaleX->text(), "1");
    node->detachObject(stranger);
    viewer->updateTRSDock();
    // With the stranger gone the mesh is the first object again, and its width is 10 * 1 = 10.
    EXPECT_EQ(d->lineEditWidth->text(), "10");
    viewer->sceneManager->destroyManualObject(stranger);
}

TEST_F(TransformViewsTest, ResetsMirrorsDoneButtonsAndMaterialListsAct)
{
    Ogre::SceneNode* node = import({cube})[0];
    select(node);
    Ui::viewerMainWindow* d = viewer->ui;
    Ui_combinedTRS* c = viewer->trsForm;
    // One button under test: before puts the node in a state the button must change, and acted
    // reads the node back after the click. As before runs for each row, no row depends on what the
    // previous one left.
    struct Row {
        const char* what;
        QPushButton* button;
        std::function<void()> before;
        std::function<bool()> acted;
    };
    auto moved = [node] { node->setPosition(50, 60, 70); };
    auto atOrigin = [node] { return node->getPosition() == Ogre::Vector3::ZERO; };
    auto turned = [node] { node->setOrientation(Ogre::Quaternion(Ogre::Degree(40), Ogre::Vector3::UNIT_X)); };
    // Compared within 0.01 degrees, while position and scale must match exactly.
    auto unturned = [node] { return node->getOrientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(0.01f)); };
    auto scaled = [node] { node->setScale(2, 3, 4); };
    auto unscaled = [node] { return node->getScale() == Ogre::Vector3::UNIT_SCALE; };
    // Mirror rows start from the unit scale, so the expected vector is just the signs: mirroring X
    // turns (1, 1, 1) into (-1, 1, 1).
    auto plain = [node] { node->setScale(1, 1, 1); };
    // Builds the check for one expected scale; the inner lambda copies the three numbers because
    // it outlives this call.
    auto flipped = [node](float x, float y, float z) {
        return [node, x, y, z] { return node->getScale() == Ogre::Vector3(x, y, z); };
    };
    // The mirror resets start from (2, 3, 4) and must end at (1, 1, 1), so they drop the size
    // factors as well as the signs. The plain Mirror buttons flip all three axes at once.
    const Row rows[] = {
        {"translate Reset", viewer->translateForm->pushButtonReset, moved, atOrigin},
        {"combined ResetT", c->pushButtonResetT, moved, atOrigin},
        {"dock ResetT", d->pushButtonResetT, moved, atOrigin},
        {"rotate Reset", viewer->rotateForm->pushButtonReset, turned, unturned},
        {"combined ResetR", c->pushButtonResetR, turned, unturned},
        {"dock ResetR", d->pushButtonResetR, turned, unturned},
        {"scale Reset", viewer->scaleForm->pushButtonReset, scaled, unscaled},
        {"combined ResetS", c->pushButtonResetS, scaled, unscaled},
        {"dock ResetS", d->pushButtonResetS, scaled, unscaled},
        {"mirror Reset", viewer->mirrorForm->pushButtonReset, scaled, unscaled},
        {"combined ResetM", c->pushButtonResetM, scaled, unscaled},
        {"dock ResetM", d->pushButtonResetM, scaled, unscaled},
        {"mirror Mirror", viewer->mirrorForm->pushButtonMirror, plain, flipped(-1, -1, -1)},
        {"combined MirrorX", c->pushButtonMirrorX, plain, flipped(-1, 1, 1)},
        {"dock MirrorY", d->pushButtonMirrorY, plain, flipped(1, -1, 1)},
        {"mirror MirrorZ", viewer->mirrorForm->pushButtonMirrorZ, plain, flipped(1, 1, -1)},
        {"dock Mirror", d->pushButtonMirror, plain, flipped(-1, -1, -1)},
        {"combined MirrorZ", c->pushButtonMirrorZ, plain, flipped(1, 1, -1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.before();
        row.button->click();
        EXPECT_TRUE(row.acted());
    }

    // Done: the dialog goes and select mode comes back; only the mirror's leaves the tool bar
    struct Done {
        const char* what;
        QDialog* dialog;
        QPushButton* button;
        bool toolbarFollows;
    };
    const Done dones[] = {{"translate", viewer->translationDialog, viewer->translateForm->pushButtonFinishTranslation, true},
                          {"rotate", viewer->rotationDialog, viewer->rotateForm->pushButtonFinishRotation, true},
                          {"scale", viewer->scalingDialog, viewer->scaleForm->pushButtonFinishScaling, true},
                          {"mirror", viewer->mirrorDialog, viewer->mirrorForm->pushButtonFinishMirror, false}};
    for (const Done& done : dones) {
        SCOPED_TRACE(done.what);
        // Writing the mode does not move the tool bar by itself, so the sync must follow. Mode 2
        // goes with the Translate action and mode 1 with Select.
        viewer->selectionMode = 2;
        viewer->syncToolbarState();
        ASSERT_TRUE(window.ui->actionTranslate->isChecked());
        done.dialog->show();
        done.button->click();
        EXPECT_FALSE(done.dialog->isVisible());
        EXPECT_EQ(viewer->selectionMode, 1);
        // For the mirror dialog the mode is back at 1 while the tool bar still has Translate
        // checked.
        EXPECT_EQ(window.ui->actionSelect->isChecked(), done.toolbarFollows);
        EXPECT_EQ(window.ui->actionTranslate->isChecked(), !done.toolbarFollows);
    }

    // the material lists: filled once, a click gives the selection the item's material
    Ogre::MaterialManager::getSingleton().create("made after the viewer",
                                                 Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    auto* object = static_cast<Ogre::ManualObject*>(node->getAttachedObject(0));
    for (QListWidget* list : {c->materialListWidget, d->materialListWidget}) {
        SCOPED_TRACE(list->parentWidget()->objectName().toStdString());
        ASSERT_GT(list->count(), 1);
        EXPECT_TRUE(list->findItems("made after the viewer", Qt::MatchExactly).isEmpty());
        QListWidgetItem* item = list->findItems("KV/Metal1", Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        // Put back for each list, otherwise the second pass would find KV/Metal1 already set by
        // the first and prove nothing.
        object->setMaterialName(0, "BaseWhite");
        emit list->itemClicked(item);
        EXPECT_EQ(object->getSection(0)->getMaterialName(), "KV/Metal1");
    }
}

// A mirrored mesh (button or typed factor -1) keeps its bottom on the bed, also through Reset.
TEST_F(TransformViewsTest, MirroredMeshesStayOnTheBedThroughReset)
{
    Ogre::SceneNode* node = import({box(10, 10, 30)})[0];
    select(node);
    Ui::viewerMainWindow* d = viewer->ui;
    // The forced update brings the node's derived transform and bounds up to date with the scale
    // and position just set; without it the box could still be that of an earlier state.
    auto bottom = [node] {
        node->_update(true, false);
        return node->_getWorldAABB().getMinimum().z;
    };
    // Taken before the first flip and used as the reference throughout, so the test does not
    // assume at which height the bed lies.
    const float onBed = bottom();
    // The per-axis fields are disabled while scaling is uniform, so the box is clicked first, but
    // only if it is off, as a second click would switch it back. Selecting all makes the typed
    // text replace the old factor, and Return commits it.
    auto typeScaleZ = [&](const char* text) {
        if (!d->checkBoxNonUniform->isChecked())
            d->checkBoxNonUniform->click();
        d->lineEditScaleZ->selectAll();
        QTest::keyClicks(d->lineEditScaleZ, text);
        QTest::keyClick(d->lineEditScaleZ, Qt::Key_Return);
    };
    struct Row {
        const char* what;
        std::function<void()> flip;
    };
    const Row rows[] = {
        {"Mirror Z", [&] { d->pushButtonMirrorZ->click(); }},
        {"typed -1", [&] { typeScaleZ("-1"); }},
        {"Mirror", [&] { d->pushButtonMirror->click(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.flip();
        // Asserted, since without a negative Z factor the checks that follow would test nothing.
        ASSERT_LT(node->getScale().z, 0.0f);
        EXPECT_NEAR(bottom(), onBed, 1e-3f);
        d->pushButtonResetS->click();
        EXPECT_EQ(node->getScale(), Ogre::Vector3::UNIT_SCALE);
        EXPECT_NEAR(bottom(), onBed, 1e-3f);
        // The reset leaves two commands on the undo stack, so it takes two undos to get back to
        // the mirrored mesh standing on the bed.
        viewer->undoStack->undo();  // the Scale back, then its height shift
        viewer->undoStack->undo();
        EXPECT_LT(node->getScale().z, 0.0f);
        EXPECT_NEAR(bottom(), onBed, 1e-3f);
        // Leaves the node unmirrored for the next row. From a Z factor of -1 a Mirror click would
        // give +1 and the assertion on the sign would fail.
        d->pushButtonResetS->click();
    }
}

// Deleting the selected mesh leaves the translate dialog with no position of it.
TEST_F(TransformViewsTest, DeleteEmptiesTheTranslateDialog)
{
    const std::vector<Ogre::SceneNode*> n = import({cube, cube});
    ASSERT_EQ(n.size(), 2u);
    select(n[0]);
    // Position 120 is shown as 12, which confirms that the dialog held this mesh's numbers before
    // the delete.
    viewer->onPerformAbsTranslation(n[0], Ogre::Vector3(120, 340, 50), true);
    viewer->translationDialog->show();
    Ui_translateDialog* f = viewer->translateForm;
    ASSERT_EQ(f->lineEditX->text(), "12");
    window.ui->actionDelete->trigger();
    ASSERT_EQ(viewer->selectedNode, nullptr);
    for (QLineEdit* field : {f->lineEditX, f->lineEditY, f->lineEditZ})
        EXPECT_EQ(field->text(), "") << field->objectName().toStdString();
    select(n[1]);  // the next selection shows its own
    // Repeats the dialog's own conversion, a tenth of the position with six significant digits,
    // because the place the import gave the second cube is not fixed here.
    EXPECT_EQ(f->lineEditX->text(), QString::number(double(n[1]->getPosition().x) / 10.0, 'g', 6));
}

TEST_F(TransformViewsTest, UniformScaleStateIsSharedByTheThreeScaleViews)
{
    Ui::viewerMainWindow* d = viewer->ui;
    // Generic lambdas, because the three form classes are unrelated types that merely use the same
    // member names.
    auto axisWidgets = [](auto* f) {
        return std::vector<QWidget*>{f->pushButtonScaleXUp,   f->pushButtonScaleYUp,   f->pushButtonScaleZUp,
                                     f->pushButtonScaleXDown, f->pushButtonScaleYDown, f->pushButtonScaleZDown,
                                     f->lineEditScaleX,       f->lineEditScaleY,       f->lineEditScaleZ};
    };
    auto uniformWidgets = [](auto* f) {
        return std::vector<QWidget*>{f->pushButtonScaleUp, f->pushButtonScaleDown, f->lineEditScale};
    };
    // Checks all three views for one state: the nine per-axis widgets and the three overall ones
    // must be enabled in opposition, and the check box must agree. The width field stays enabled
    // in both states.
    auto expectState = [&](bool perAxis) {
        auto check = [&](auto* f) {
            for (QWidget* w : axisWidgets(f))
                EXPECT_EQ(w->isEnabled(), perAxis) << w->objectName().toStdString();
            for (QWidget* w : uniformWidgets(f))
                EXPECT_EQ(w->isEnabled(), !perAxis) << w->objectName().toStdString();
            EXPECT_EQ(f->checkBoxNonUniform->isChecked(), perAxis);
            EXPECT_TRUE(f->lineEditWidth->isEnabled());
        };
        check(viewer->scaleForm);
        check(viewer->trsForm);
        check(d);
    };
    expectState(false);
    // Starting on another tab makes the jump to the scale tab, index 2, visible.
    d->tabWidget->setCurrentIndex(0);
    d->checkBoxNonUniform->click();  // a user's click in the dock
    expectState(true);
    EXPECT_EQ(d->tabWidget->currentIndex(), 2);
    // The argument is a number rather than a bool: 0 means uniform, 1 and 2 mean per axis, and 3
    // leaves the widgets as they are but still brings the scale tab forward.
    viewer->onScaleUniformScale(0);
    expectState(false);
    viewer->onScaleUniformScale(1);  // as 2
    expectState(true);
    viewer->onScaleUniformScale(0);
    d->tabWidget->setCurrentIndex(0);
    viewer->onScaleUniformScale(3);  // no widget changes, the tab still does
    expectState(false);
    EXPECT_EQ(d->tabWidget->currentWidget(), d->scale);
    // A click in the combined dialog must reach the other two views just as one in the dock does.
    viewer->trsForm->checkBoxNonUniform->click();
    expectState(true);
}

TEST_F(TransformViewsTest, TypedRotationSetsTheOneSelectedMesh)
{
    const std::vector<Ogre::SceneNode*> n = import({cube, cube});
    ASSERT_EQ(n.size(), 2u);
    Ogre::SceneNode* node = n[0];
    select(node);
    // Free-standing fields, since the handler reads whichever three it is given and not a
    // particular form's.
    QLineEdit x, y, z;
    // Returns the orientation by value, so two calls can be compared although both write to the
    // same node.
    auto typed = [&](const char* a, const char* b, const char* c) {
        x.setText(a);
        y.setText(b);
        z.setText(c);
        viewer->onLineEditRotateMesh(&x, &y, &z, true);
        return node->getOrientation();
    };
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between the two, so this limit allows about 0.16
    // degrees.
    auto same = [](const Ogre::Quaternion& a, const Ogre::Quaternion& b) {
        return std::abs(a.Dot(b)) > 1 - 1e-6;
    };
    // Angles wrap at a full turn: 370 - 360 = 10, and -350 + 360 = 10 in the next check.
    EXPECT_TRUE(same(typed("370", "0", "0"), typed("10", "0", "0")));
    EXPECT_TRUE(same(typed("-350", "0", "0"), Ogre::Quaternion(Ogre::Degree(10), Ogre::Vector3::UNIT_X)));
    // Text that is no number counts as 0. The node was turned before this call, so ending at
    // identity also shows that typed angles replace the rotation and are not added to it.
    EXPECT_TRUE(same(typed("abc", "0", "0"), Ogre::Quaternion::IDENTITY));
    // composed (qy * qx) * qz
    const Ogre::Quaternion q = typed("20", "30", "40");
    // The order matters because rotations do not commute: applied to a point, this product turns
    // about Z first, then X, then Y.
    const Ogre::Quaternion expected = (Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y) *
                                       Ogre::Quaternion(Ogre::Degree(20), Ogre::Vector3::UNIT_X)) *
                                      Ogre::Quaternion(Ogre::Degree(40), Ogre::Vector3::UNIT_Z);
    EXPECT_TRUE(same(q, expected));
    // One typed rotation must add exactly one undo command, even though it sets three angles.
    const int commands = viewer->undoStack->count();
    typed("5", "0", "0");
    EXPECT_EQ(viewer->undoStack->count(), commands + 1);

    // two selected: nothing
    for (auto& [object, item] : viewer->objectTreeItems)
        item->setSelected(true);
    ASSERT_FALSE(viewer->selectionList.empty());
    // Read after the second mesh joins the selection, so the comparison covers only the typed
    // call: the node must stay at its 5 degrees about X and not go to 90.
    const Ogre::Quaternion before = node->getOrientation();
    typed("90", "0", "0");
    EXPECT_TRUE(same(node->getOrientation(), before));
}

// A round trip: the dock turns the orientation into three angle texts, and the handler turns these
// texts back into an orientation. It holds only while both sides use the same axis order.
TEST_F(TransformViewsTest, SetWithTheShownAnglesKeepsTheOrientation)
{
    Ogre::SceneNode* node = import({cube})[0];
    select(node);
    Ui::viewerMainWindow* d = viewer->ui;
    struct Case {
        const char* what;
        Ogre::Quaternion orientation;
    };
    // Matches the handler's order with no Z turn, so the angles 40, 30, 0 describe it.
    const Ogre::Quaternion yawThenPitch = Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y) *
                                          Ogre::Quaternion(Ogre::Degree(40), Ogre::Vector3::UNIT_X);
    const Case cases[] = {
        {"yaw 30 then pitch 40", yawThenPitch},
        {"roll 120", Ogre::Quaternion(Ogre::Degree(120), Ogre::Vector3::UNIT_Z)},
        {"pitch 120", Ogre::Quaternion(Ogre::Degree(120), Ogre::Vector3::UNIT_X)},
        {"all three", Ogre::Quaternion(Ogre::Degree(70), Ogre::Vector3(1, 2, 3).normalisedCopy())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        node->setOrientation(c.orientation);
        // Needed before the handler is called, since the fields would otherwise still hold the
        // previous case's angles and turn the node to those.
        viewer->updateTRSDock();
        viewer->onLineEditRotateMesh(d->lineEditXR, d->lineEditYR, d->lineEditZR, false);
        const Ogre::Quaternion q = node->getOrientation();
        // The limit is looser than in the typed test because the angles pass through rounded text;
        // 1e-4 on the dot product is about 1.6 degrees.
        EXPECT_NEAR(std::abs(q.Dot(c.orientation)), 1.0, 1e-4)
            << d->lineEditXR->text().toStdString() << " " << d->lineEditYR->text().toStdString() << " "
            << d->lineEditZR->text().toStdString();
    }
    // past 90° the fields show an equivalent triple
    node->setOrientation(Ogre::Quaternion(Ogre::Degree(120), Ogre::Vector3::UNIT_X));
    viewer->updateTRSDock();
    // Turning 180 about Z, 60 about X and 180 about Y gives the same result as 120 about X alone.
    // The sign of the two 180s is left open, as +180 and -180 are the same turn.
    EXPECT_EQ(d->lineEditXR->text(), "60");
    EXPECT_EQ(std::abs(d->lineEditYR->text().toDouble()), 180);
    EXPECT_EQ(std::abs(d->lineEditZR->text().toDouble()), 180);
}

TEST_F(TransformViewsTest, PictureOfTheDock)
{
    select(import({cube})[0]);
    // The picture is written out under this name for viewing; the check itself asks only that it
    // is not one flat colour, so it does not notice a changed layout.
    const QImage image = saveWindowPng(viewer->ui->dockWidgetTRS, "transform-views-dock");
    EXPECT_FALSE(isUniform(image));
}
