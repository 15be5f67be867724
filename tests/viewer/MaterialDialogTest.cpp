// The material picker: what it lists, what it reports for a set name, a click, OK, Cancel
// and Escape, and its declared signals and slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Ogre.h>

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "support/DeclaredMethods.h"
#include "support/ProjectWindowTest.h"
#include "viewer/tools/MaterialDialog.h"

namespace {

using namespace declaredmethods;

// What the dialog told, in order, and whether it was visible at each signal.
struct Told {
    // Both vectors grow and empty together, so index i in each describes the same signal; a method
    // that touches one must touch the other.
    std::vector<std::string> events;
    std::vector<bool> visible;

    // The lambdas keep a raw pointer to this object and have no receiver that would end the
    // connection earlier, so a Told must live as long as the dialog can emit. They run directly
    // inside the emit, which lets add() see the dialog's state at that very moment.
    void watch(MaterialDialog* dialog)
    {
        QObject::connect(dialog, &MaterialDialog::itemClicked, [this, dialog](QListWidgetItem* item) {
            // The text is copied out at once; no item pointer is kept, so later changes to the
            // list cannot disturb the record.
            add(dialog, "itemClicked " + item->text().toStdString());
        });
        QObject::connect(dialog, &MaterialDialog::materialChanged, [this, dialog](const QString& name) {
            add(dialog, "materialChanged " + name.toStdString());
        });
        QObject::connect(dialog, &MaterialDialog::OK, [this, dialog] { add(dialog, "OK"); });
        QObject::connect(dialog, &MaterialDialog::Cancel, [this, dialog] { add(dialog, "Cancel"); });
    }
    void add(MaterialDialog* dialog, const std::string& event)
    {
        events.push_back(event);
        // Sampled during the signal, since afterwards it would be too late to tell whether hiding
        // came before or after the report.
        visible.push_back(dialog->isVisible());
    }
    void clear()
    {
        events.clear();
        visible.clear();
    }
};

// The events one selection must give, in this order. For "Ogre/Tusks": "itemClicked Ogre/Tusks",
// then "materialChanged Ogre/Tusks".
std::vector<std::string> picked(const std::string& name)
{
    return {"itemClicked " + name, "materialChanged " + name};
}

// Gives each test a dialog that is a child of the window and is watched from its making, before
// any name is set.
class MaterialDialogTest : public ProjectWindowTest {
protected:
    MaterialDialogTest() : ProjectWindowTest("material-dialog") {}

    void SetUp() override
    {
        // A fatal assertion only returns from the function it stands in, so without this wrapper a
        // failed base set-up would be followed by the lines below.
        ASSERT_NO_FATAL_FAILURE(ProjectWindowTest::SetUp());
        // The pointer form can be tested for null before anything relies on the material manager.
        ASSERT_NE(Ogre::MaterialManager::getSingletonPtr(), nullptr);
        dialog = new MaterialDialog(&window);
        told.watch(dialog);
    }
    // Runs before the fixture's members are destroyed, so told is still there if the dialog emits.
    // Deleting a child also takes it off its parent, which therefore does not delete it again.
    // After a set-up that stopped early the pointer is null and the delete does nothing.
    void TearDown() override { delete dialog; }

    // Looks an entry up by its whole text. Null means no match or more than one, so a name listed
    // twice fails a test just as a missing one does.
    QListWidgetItem* entry(const char* name)
    {
        const QList<QListWidgetItem*> found = dialog->materialListWidget->findItems(name, Qt::MatchExactly);
        return found.size() == 1 ? found[0] : nullptr;
    }
    // A real mouse click on the entry.
    void click(QListWidgetItem* item)
    {
        QListWidget* list = dialog->materialListWidget;
        // Must come before the rectangle is read: an entry scrolled out of sight has a rectangle
        // outside the viewport, and the click would miss it.
        list->scrollToItem(item);
        // Item views take mouse input on their viewport, and visualItemRect() is in viewport
        // coordinates, so the two fit without conversion.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    QPushButton* button(QDialogButtonBox::StandardButton which) { return dialog->buttonBox->button(which); }
    void open()
    {
        dialog->show();
        // Waits until the window is really on screen, so that later clicks reach it. The assertion
        // leaves only this helper, which is why callers wrap open() in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }

    // Owned by the fixture. A test may delete it and put another in its place, but told hears the
    // new one only after another watch().
    MaterialDialog* dialog = nullptr;
    Told told;
};

}  // namespace

// Needs no fixture: the static meta-object can be read without a dialog, a window or the engine.
TEST(MaterialDialogInterfaceTest, DeclaresItsSignalsAndSlotsInOrder)
{
    // Signals are numbered ahead of slots, so the four signals take 0 to 3 and the first slot
    // starts at 4. Adding or moving a declaration shifts the numbers after it.
    expectDeclaredMethods(MaterialDialog::staticMetaObject,
                          {{0, Signal, "void", "materialChanged(QString)", "material"},
                           {1, Signal, "void", "itemClicked(QListWidgetItem*)", "item"},
                           {2, Signal, "void", "OK()", ""},
                           {3, Signal, "void", "Cancel()", ""},
                           {4, Slot, "void", "onOK()", ""},
                           {5, Slot, "void", "onCancel()", ""},
                           {6, Slot, "void", "onSetMaterial(QString)", "name"},
                           {7, Slot, "void", "onSetCancelMaterial(QString)", "name"},
                           {8, Slot, "void", "onChangeMaterial(QListWidgetItem*)", "item"}});
    EXPECT_STREQ(MaterialDialog::staticMetaObject.superClass()->className(), "QDialog");
}

TEST_F(MaterialDialogTest, ListsTheEngineMaterialsInCreationOrderWithNoneCurrent)
{
    // made after the viewer's: they come last, in this order, not sorted
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // The names run against the alphabet, so a sorted list would put "aa/FirstByName" before
    // "zz/LastByName" and fail. The middle one has non-ASCII letters, to check that text survives
    // the trip from engine to list.
    const std::vector<std::string> added = {"zz/LastByName", u8"Matériau/Grün", "aa/FirstByName"};
    for (const std::string& name : added)
        materials.create(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    // The dialog made in SetUp() predates these materials and would not show them, as the later
    // part of this test confirms.
    delete dialog;
    dialog = new MaterialDialog(&window);

    std::vector<std::string> expected;
    // The engine's own iteration is the reference: the list has to match it name for name, not
    // merely contain the same names.
    Ogre::ResourceManager::ResourceMapIterator it = materials.getResourceIterator();
    while (it.hasMoreElements())
        expected.push_back(it.getNext()->getName());
    // Also guards the next line, where expected.end() - added.size() would otherwise point before
    // the beginning.
    ASSERT_GT(expected.size(), added.size());
    EXPECT_TRUE(std::equal(added.begin(), added.end(), expected.end() - added.size()));
    std::vector<std::string> listed;
    // Converted through UTF-8 explicitly, so the bytes can be compared with the engine's names.
    for (int row = 0; row < dialog->materialListWidget->count(); ++row)
        listed.push_back(dialog->materialListWidget->item(row)->text().toUtf8().toStdString());
    EXPECT_EQ(listed, expected);
    EXPECT_NE(entry("Template/Grey10"), nullptr);

    EXPECT_EQ(dialog->materialListWidget->currentItem(), nullptr);
    EXPECT_TRUE(dialog->materialListWidget->selectedItems().isEmpty());
    EXPECT_TRUE(dialog->getMaterial().isEmpty());
    EXPECT_TRUE(dialog->getCancelMaterial().isEmpty());
    EXPECT_FALSE(dialog->isVisible());

    // the form
    EXPECT_EQ(dialog->objectName(), "materialDialog");
    EXPECT_EQ(dialog->windowTitle(), "Select Material");
    EXPECT_EQ(dialog->size(), QSize(400, 300));
    // The public members and the children found by object name must be the same objects.
    EXPECT_EQ(dialog->verticalLayout, dialog->findChild<QVBoxLayout*>("verticalLayout"));
    EXPECT_EQ(dialog->materialListWidget, dialog->findChild<QListWidget*>("materialListWidget"));
    EXPECT_EQ(dialog->buttonBox, dialog->findChild<QDialogButtonBox*>("buttonBox"));
    EXPECT_EQ(dialog->layout(), dialog->verticalLayout);
    EXPECT_EQ(dialog->verticalLayout->indexOf(dialog->materialListWidget), 0);
    EXPECT_EQ(dialog->verticalLayout->indexOf(dialog->buttonBox), 1);
    EXPECT_EQ(dialog->materialListWidget->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(dialog->buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    // a material the engine makes later is not listed
    const int count = dialog->materialListWidget->count();
    materials.create("zz/MadeLater", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    EXPECT_EQ(dialog->materialListWidget->count(), count);
    EXPECT_EQ(entry("zz/MadeLater"), nullptr);
    // and one it removes stays listed
    materials.remove("zz/LastByName", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    EXPECT_NE(entry("zz/LastByName"), nullptr);
    // The first added name is already removed, so just the other two and the late one are left to
    // take out of the shared manager.
    for (const std::string& name : {added[1], added[2], std::string("zz/MadeLater")})
        materials.remove(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
}

TEST_F(MaterialDialogTest, SetMaterialSelectsAListedNameAndKeepsAnyName)
{
    struct Case {
        const char* name;
        bool listed;
    };
    // The order matters, because one dialog serves all rows: the second leaves "Ogre/Tusks"
    // current, and the unlisted names after it must not move that.
    const Case cases[] = {
        {"Template/Grey10", true},
        {"Ogre/Tusks", true},
        {"template/grey10", false},  // the comparison is case-sensitive
        {"No/SuchMaterial", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        QListWidgetItem* before = dialog->materialListWidget->currentItem();
        dialog->onSetMaterial(c.name);
        EXPECT_EQ(dialog->getMaterial(), c.name);
        if (c.listed) {
            ASSERT_NE(entry(c.name), nullptr);
            EXPECT_EQ(dialog->materialListWidget->currentItem(), entry(c.name));
            // Setting a listed name from code reports the same two signals as a mouse click.
            EXPECT_EQ(told.events, picked(c.name));
        } else {
            EXPECT_EQ(dialog->materialListWidget->currentItem(), before);
            EXPECT_TRUE(told.events.empty());
        }
    }

    // the cancel material is only remembered
    told.clear();
    QListWidgetItem* before = dialog->materialListWidget->currentItem();
    dialog->onSetCancelMaterial("Ogre/Tusks");
    EXPECT_EQ(dialog->getCancelMaterial(), "Ogre/Tusks");
    // Still the empty name from the last row, so remembering a cancel material has not touched the
    // material itself.
    EXPECT_EQ(dialog->getMaterial(), "");
    EXPECT_EQ(dialog->materialListWidget->currentItem(), before);
    EXPECT_TRUE(told.events.empty());
}

TEST_F(MaterialDialogTest, ClickReportsAndOkCommitsAfterHiding)
{
    ASSERT_NE(entry("Ogre/Tusks"), nullptr);
    // Both names start as "Template/Grey10", so "Ogre/Tusks" can turn up below only through the
    // click.
    dialog->onSetCancelMaterial("Template/Grey10");
    dialog->onSetMaterial("Template/Grey10");
    ASSERT_NO_FATAL_FAILURE(open());
    // Drops the two events that onSetMaterial() has just caused.
    told.clear();

    click(entry("Ogre/Tusks"));
    EXPECT_EQ(told.events, picked("Ogre/Tusks"));
    EXPECT_EQ(dialog->materialListWidget->currentItem(), entry("Ogre/Tusks"));
    EXPECT_EQ(dialog->getMaterial(), "Template/Grey10");  // a pick alone commits nothing

    told.clear();
    button(QDialogButtonBox::Ok)->click();
    // OK reports the current entry once more before its own signal, which makes three events
    // although the click already told the first two.
    std::vector<std::string> expected = picked("Ogre/Tusks");
    expected.push_back("OK");
    EXPECT_EQ(told.events, expected);
    // accept() ran first: hidden before the picker tells anything
    EXPECT_EQ(told.visible, std::vector<bool>(expected.size(), false));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->getMaterial(), "Ogre/Tusks");
    EXPECT_EQ(dialog->getCancelMaterial(), "Template/Grey10");
}

TEST_F(MaterialDialogTest, OkWithoutACurrentEntryOnlyHides)
{
    // On a fresh dialog an unlisted name leaves no entry current, which is the state this test
    // needs.
    dialog->onSetMaterial("No/SuchMaterial");
    ASSERT_NO_FATAL_FAILURE(open());
    told.clear();
    button(QDialogButtonBox::Ok)->click();
    // Not even the OK signal is sent when there is nothing to commit.
    EXPECT_TRUE(told.events.empty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->getMaterial(), "No/SuchMaterial");

    // the current entry survives hiding: a later OK commits it though the new name is unlisted
    dialog->onSetMaterial("Ogre/Tusks");
    // Now the two disagree: getMaterial() gives "No/SuchMaterial" while the current entry is still
    // "Ogre/Tusks".
    dialog->onSetMaterial("No/SuchMaterial");
    told.clear();
    // Called as a slot while the dialog is already hidden; the commit does not depend on it being
    // open.
    dialog->onOK();
    std::vector<std::string> expected = picked("Ogre/Tusks");
    expected.push_back("OK");
    EXPECT_EQ(told.events, expected);
    EXPECT_EQ(dialog->getMaterial(), "Ogre/Tusks");
}

TEST_F(MaterialDialogTest, CancelReselectsTheRememberedMaterialAfterHiding)
{
    struct Case {
        const char* cancelMaterial;
        bool listed;
    };
    // Both rows use the same dialog, so the second one also shows that it can be opened again
    // after a Cancel.
    for (const Case& c : {Case{"Template/Grey10", true}, Case{"No/SuchMaterial", false}}) {
        SCOPED_TRACE(c.cancelMaterial);
        dialog->onSetCancelMaterial(c.cancelMaterial);
        dialog->onSetMaterial(c.cancelMaterial);
        ASSERT_NO_FATAL_FAILURE(open());
        click(entry("Ogre/Tusks"));
        // "KV/Metal1" may be absent, and then "Template/Grey10" serves as the entry in between.
        // Either way the next click moves the current entry back to "Ogre/Tusks".
        click(entry("KV/Metal1") != nullptr ? entry("KV/Metal1") : entry("Template/Grey10"));
        click(entry("Ogre/Tusks"));
        told.clear();

        button(QDialogButtonBox::Cancel)->click();
        std::vector<std::string> expected;
        // With the listed name three events are expected, the re-selection pair and then "Cancel";
        // with the unlisted one just "Cancel".
        if (c.listed)
            expected = picked(c.cancelMaterial);
        expected.push_back("Cancel");
        EXPECT_EQ(told.events, expected);
        EXPECT_EQ(told.visible, std::vector<bool>(expected.size(), false));
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        // Holds for the unlisted name too: the material goes by the remembered name, not by what
        // could be selected.
        EXPECT_EQ(dialog->getMaterial(), c.cancelMaterial);
        if (c.listed)
            EXPECT_EQ(dialog->materialListWidget->currentItem(), entry(c.cancelMaterial));
        else
            EXPECT_EQ(dialog->materialListWidget->currentItem(), entry("Ogre/Tusks"));
    }
}

TEST_F(MaterialDialogTest, EscapeAndTheCloseButtonOnlyHide)
{
    dialog->onSetCancelMaterial("Template/Grey10");
    dialog->onSetMaterial("Template/Grey10");
    for (const char* how : {"Escape", "close"}) {
        SCOPED_TRACE(how);
        ASSERT_NO_FATAL_FAILURE(open());
        click(entry("Ogre/Tusks"));
        told.clear();
        // Made anew in each pass, so its count starts at zero and the one rejection belongs to
        // this way of closing.
        QSignalSpy rejected(dialog, &QDialog::rejected);
        if (std::string(how) == "Escape")
            QTest::keyClick(dialog->materialListWidget, Qt::Key_Escape);
        else
            dialog->close();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(rejected.count(), 1);
        EXPECT_TRUE(told.events.empty());  // no Cancel(), no re-selection
        // Unlike the Cancel button, these leave the last pick current, so the second pass opens
        // with "Ogre/Tusks" already selected.
        EXPECT_EQ(dialog->materialListWidget->currentItem(), entry("Ogre/Tusks"));
        EXPECT_EQ(dialog->getMaterial(), "Template/Grey10");
    }
}

TEST_F(MaterialDialogTest, PictureOfThePicker)
{
    // Gives the picture a selected row.
    dialog->onSetMaterial("Template/Grey10");
    ASSERT_NO_FATAL_FAILURE(open());
    const QImage image = saveWindowPng(dialog, "material-dialog");
    // Stops here on a null image, so the next check has real pixels to look at.
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(isUniform(image));
    dialog->hide();
}
