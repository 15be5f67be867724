// The status dialog of a preview and the overlay label over its view: the fields it shows
// at the playback position, the label's names and states, and the print-time text shown in
// its own view only.
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include <Ogre.h>
#include <OgreFontManager.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "slicing/gcode/MultimaterialScheduling.h"
#include "support/PopupMenus.h"
#include "support/ViewerTestTools.h"
#include "tests/toolpath/ToolpathFixtures.h"
#include "toolpath/OgreTextDisplay.h"
#include "toolpath/ToolpathStatusDialog.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/CameraDialog.h"

using namespace toolpathfixtures;

namespace {

// Checks the status dialog on its own, then inside a preview, and after that the overlay label
// over the view. The dialog tests hand it items and extruders and read its fields back as strings;
// the preview test runs a tube pass up to a piece limit and looks at which extruder the dialog was
// left with. The label tests cover names, layering, the print-time text and, through rendered
// frames, the view it appears in. Overlays and fonts live in Ogre's global managers and are found
// by name, so the order in which previews, labels and the font are removed matters.
struct Fields {
    // Kept as the text of the line edits, so the number format is compared along with the value.
    std::string phase, tool, print, move, retraction, temperature;
};

Fields fieldsOf(const ToolpathStatusDialog& d)
{
    // Aggregate initialisation goes by position: the order here has to match the members of
    // Fields, or the wrong fields are compared without any compile error.
    return {d.ui.printingPhase->text().toStdString(),   d.ui.tool->text().toStdString(),
            d.ui.printSpeed->text().toStdString(),      d.ui.xyMoveSpeed->text().toStdString(),
            d.ui.retractionSpeed->text().toStdString(), d.ui.temperature->text().toStdString()};
}

// Sets the five values that reach the dialog's fields. The first three are whole numbers in a row,
// so a swapped argument compiles; the order is print, move, retraction.
GCodeExtruder extruderWith(int64_t write, int64_t move, int64_t retraction, double temperature, const char* tool)
{
    GCodeExtruder e;
    e.writeSpeed = write;
    e.moveSpeed = move;
    e.retraction.retractionSpeed = retraction;
    e.temperature = temperature;
    e.tool = tool;
    return e;
}

// These tests need no preview window, but Qt widgets cannot be created without an application
// object, so one is ensured before each test.
class StatusDialogAlone : public testing::Test {
protected:
    void SetUp() override { ensureGuiApp(); }
};

TEST_F(StatusDialogAlone, FormAsDesigned)
{
    ToolpathStatusDialog dialog;
    EXPECT_EQ(dialog.objectName(), "pathViewerExtruder");
    EXPECT_EQ(dialog.windowTitle(), "Toolpath status");
    EXPECT_EQ(dialog.size(), QSize(389, 248));
    EXPECT_TRUE(dialog.ui.checkBoxSpeedUnit->isChecked());
    EXPECT_EQ(dialog.ui.checkBoxSpeedUnit->text(), "Unit  mm/min");
    EXPECT_EQ(dialog.ui.checkBoxSpeedUnit->toolTip(),
              "<html><head/><body><p>This flag sets the unit of speed either in mm/min or in mm/s</p></body></html>");
    ASSERT_EQ(dialog.ui.formLayout->rowCount(), 7);
    const char* labels[] = {"Printing Phase:", "Tool:", "Print Speed:", "XY Move Speed:", "Retraction Speed:",
                            nullptr, "Temperature (C):"};
    for (int row = 0; row < 7; ++row) {
        // The sixth row has no text to compare; skipping it also avoids using a label item that
        // may not exist there.
        if (labels[row] == nullptr)
            continue;
        // qobject_cast gives null for a widget of another class, so the assertion after it stops
        // the test before the pointer is used.
        auto* label = qobject_cast<QLabel*>(dialog.ui.formLayout->itemAt(row, QFormLayout::LabelRole)->widget());
        ASSERT_NE(label, nullptr) << row;
        EXPECT_EQ(label->text().toStdString(), labels[row]);
        auto* edit = qobject_cast<QLineEdit*>(dialog.ui.formLayout->itemAt(row, QFormLayout::FieldRole)->widget());
        ASSERT_NE(edit, nullptr) << row;
        // The fields accept typing, which is why another test checks that an update replaces typed
        // text.
        EXPECT_FALSE(edit->isReadOnly());
        EXPECT_TRUE(edit->text().isEmpty());
    }
    // With no extruder held, a change of the unit box has nothing to convert.
    EXPECT_EQ(dialog.currentExtruder, nullptr);
    EXPECT_EQ(dialog.currentItem, nullptr);
    EXPECT_EQ(dialog.findChildren<QDialogButtonBox*>().size(), 0);
}

TEST_F(StatusDialogAlone, SpeedsInEitherUnitTemperatureAsIs)
{
    struct Case {
        GCodeExtruder extruder;
        Fields checked;    // phase left out
        Fields unchecked;
    };
    // A checked box shows the stored speed divided by 60, an unchecked one the stored number, both
    // with six significant digits: 1000 / 60 gives 16.6667, 1234567 / 60 gives 20576.1, and
    // 1234567 itself becomes 1.23457e+06. The two bytes before the T are one accented letter in
    // UTF-8, so the tool name must survive the conversion to and from QString.
    const Case cases[] = {
        {extruderWith(3000, 12000, 1800, 210.0, "T0"), {"", "T0", "50", "200", "30", "210"},
         {"", "T0", "3000", "12000", "1800", "210"}},
        {extruderWith(3000, 1000, 1800, 205.5, "T1"), {"", "T1", "50", "16.6667", "30", "205.5"},
         {"", "T1", "3000", "1000", "1800", "205.5"}},
        {extruderWith(1234567, 12000, 60, 210.0, "\xC3\xA9T"), {"", "\xC3\xA9T", "20576.1", "200", "1", "210"},
         {"", "\xC3\xA9T", "1.23457e+06", "12000", "60", "210"}},
    };
    for (const Case& c : cases) {
        ToolpathStatusDialog dialog;
        // The dialog keeps the pointer and reads through it again when the box is toggled, so this
        // copy has to live until the last check of the round.
        GCodeExtruder extruder = c.extruder;
        dialog.updateExtruderData(&extruder);
        Fields f = fieldsOf(dialog);
        EXPECT_EQ(f.tool, c.checked.tool);
        EXPECT_EQ(f.print, c.checked.print);
        EXPECT_EQ(f.move, c.checked.move);
        EXPECT_EQ(f.retraction, c.checked.retraction);
        EXPECT_EQ(f.temperature, c.checked.temperature);
        // The toggle alone rewrites the three speeds from the kept extruder, without another
        // update call. The temperature has no part in the unit and must stay.
        dialog.ui.checkBoxSpeedUnit->setChecked(false);
        f = fieldsOf(dialog);
        EXPECT_EQ(f.print, c.unchecked.print);
        EXPECT_EQ(f.move, c.unchecked.move);
        EXPECT_EQ(f.retraction, c.unchecked.retraction);
        EXPECT_EQ(f.temperature, c.unchecked.temperature);
        EXPECT_EQ(dialog.ui.checkBoxSpeedUnit->text(), "Unit  mm/min");
    }
}

TEST_F(StatusDialogAlone, NullsKeepTheFieldsAndTypedTextIsOverwritten)
{
    ToolpathStatusDialog dialog;
    // a toggle before any update shows nothing
    dialog.ui.checkBoxSpeedUnit->setChecked(false);
    // Toggled both ways, so the box ends up checked and the updates below show speeds divided by
    // 60.
    dialog.ui.checkBoxSpeedUnit->setChecked(true);
    EXPECT_EQ(fieldsOf(dialog).print, "");
    EXPECT_EQ(fieldsOf(dialog).phase, "");

    TravelOrderItem insets;
    insets.name = "Insets";
    TravelOrderItem infills;
    infills.name = "Infills";
    GCodeExtruder extruder = extruderWith(3000, 12000, 1800, 210.0, "T0");
    // One call fills the phase from the item and the other fields from the extruder; 3000 / 60
    // shows as 50.
    dialog.updateData(&insets, &extruder);
    EXPECT_EQ(fieldsOf(dialog).phase, "Insets");
    EXPECT_EQ(fieldsOf(dialog).print, "50");

    // A null extruder clears the kept pointer but leaves its fields as they were, while the phase
    // still follows the new item.
    dialog.updateData(&infills, nullptr);
    EXPECT_EQ(dialog.currentExtruder, nullptr);
    Fields f = fieldsOf(dialog);
    EXPECT_EQ(f.phase, "Infills");
    EXPECT_EQ(f.tool, "T0");
    EXPECT_EQ(f.print, "50");
    EXPECT_EQ(f.temperature, "210");
    // the extruder is forgotten: a toggle changes nothing
    dialog.ui.checkBoxSpeedUnit->setChecked(false);
    EXPECT_EQ(fieldsOf(dialog).print, "50");

    // typed text lasts until the next update
    dialog.ui.printSpeed->setText("typed");
    dialog.ui.printingPhase->setText("typed");
    // The box was left unchecked above, so the print speed comes back as 3000 and not as 50.
    dialog.updateData(&insets, &extruder);
    f = fieldsOf(dialog);
    EXPECT_EQ(f.print, "3000");
    EXPECT_EQ(f.phase, "Insets");
}

TEST_F(StatusDialogAlone, PictureOfTheDialog)
{
    ToolpathStatusDialog dialog;
    TravelOrderItem item;
    item.name = "Insets";
    GCodeExtruder extruder = extruderWith(3000, 12000, 1800, 210.0, "T0");
    dialog.updateData(&item, &extruder);
    dialog.show();
    const QImage image = saveWindowPng(&dialog, "toolpath-status-dialog");
    ASSERT_FALSE(image.isNull());
    // A picture of a single colour would mean that nothing was painted.
    EXPECT_FALSE(isUniform(image));
}

class StatusAndLabelTest : public ToolpathWindowTest {
protected:
    // The view's frame as its render window holds it.
    QImage frameOf(OgrePathViewer* p, const std::string& name)
    {
        // Gives pending Qt events, such as a changed geometry, time to reach the view before its
        // frame is drawn.
        processEventsFor(50);
        Ogre::RenderWindow* window = p->ogreWidget->getRenderWindow();
        // The false argument renders without swapping buffers. The frame is written to the file
        // first and swapped afterwards, so the file holds the frame just drawn.
        window->update(false);
        const std::filesystem::path dir = std::filesystem::path(SLICER_BUILD_DIR) / "test-screens";
        std::filesystem::create_directories(dir);
        const std::string file = (dir / (name + ".png")).string();
        window->writeContentsToFile(file);
        window->swapBuffers();
        return QImage(QString::fromStdString(file));
    }

    // Pixels differing in the label's corner: the view's top left.
    static int changedInLabelArea(const QImage& a, const QImage& b)
    {
        // A negative result fails both kinds of check made on it, equal to 0 and greater than 100,
        // so a resized view cannot pass as an unchanged one.
        if (a.size() != b.size())
            return -1;
        int changed = 0;
        // Limited to 170 rows and 250 columns, or to the image where it is smaller, so no pixel
        // outside it is read.
        for (int y = 0; y < std::min(a.height(), 170); ++y)
            for (int x = 0; x < std::min(a.width(), 250); ++x)
                changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return changed;
    }

    // Chooses "Show Statistics" in the view's context menu.
    void showStatistics(OgrePathViewer* p)
    {
        // The entry is a toggle: the first call shows the label with the print time, the next one
        // hides it again.
        popup::withMenu([&] { p->ogreShowContextMenu(QPoint(20, 20)); }, [](QMenu*) {}, "Show Statistics");
    }
};

TEST_F(StatusAndLabelTest, PlaybackLeavesTheNextOpenPathsExtruderInTheDialog)
{
    open(JobShape());
    ASSERT_NE(preview->statusDialog, nullptr);
    EXPECT_EQ(preview->statusDialog->parent(), preview);
    EXPECT_EQ(preview->statusDialog->pathViewer, preview);
    // The dialog is made together with the preview but stays hidden until its menu entry is
    // chosen.
    EXPECT_FALSE(preview->statusDialog->isVisible());
    preview->shownItems[1] = false;  // the job's own paths stay out
    build(0, 20);

    GCodeExtruder first = extruderWith(3000, 12000, 1800, 210.0, "T0");
    GCodeExtruder second = extruderWith(1200, 6000, 600, 230.0, "T0");
    // One extruder for each path, by index. Both carry the tool name T0, so only the speeds and
    // the temperature tell which of them the dialog shows.
    ExtruderList extruders{&first, &second};
    TourList paths(2);
    // Six points make five pieces, so there are five flags, one for each segment.
    setTour(paths[0], {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}, {4000, 0}, {5000, 0}},
            {true, true, true, true, true});
    setTour(paths[1], {{0, 1000}, {1000, 1000}, {2000, 1000}}, {true, true});
    TravelOrderItem node;
    node.name = "Insets";
    node.node.type = TravelOrderItemInset;
    node.node.OutsideToInsidePerimeters = true;
    uint32_t counter = 0;
    MultimaterialScheduling schedule;
    uint8_t stop = 0;
    TravelBits done;
    ToolStatePtr holder;
    // Five pieces use up the first path exactly. The pass has then already opened the second path,
    // and its extruder is the one in the dialog although none of its pieces is counted: 1200 / 60
    // gives 20, at 230 degrees.
    preview->playbackLimit = 5;
    // Counting starts from 0 here, so the limit applies to this pass alone and not to pieces
    // counted by the build above.
    preview->pieceCounter = 0;
    // The dialog stores the addresses of the item and the extruder passed in here; the checks
    // below compare those addresses, not copies.
    preview->runTubePass({&counter, &paths, &extruders, true, 1.0, 0.2, true, &node.name, &node, &schedule, &stop,
                          &done, &holder, "Templates/RadioactiveGreen", 2, nullptr});
    endTubeObjects();
    EXPECT_EQ(preview->pieceCounter, 5);
    EXPECT_EQ(preview->statusDialog->currentItem, &node);
    EXPECT_EQ(preview->statusDialog->currentExtruder, &second);
    const Fields f = fieldsOf(*preview->statusDialog);
    EXPECT_EQ(f.phase, "Insets");
    EXPECT_EQ(f.print, "20");
    EXPECT_EQ(f.temperature, "230");

    // the context menu entry shows it
    popup::withMenu([&] { preview->ogreShowContextMenu(QPoint(20, 20)); }, [](QMenu*) {}, "Toolpath Status");
    EXPECT_TRUE(preview->statusDialog->isVisible());
}

TEST_F(StatusAndLabelTest, LabelsNamesAndStates)
{
    open(JobShape());
    ASSERT_NE(preview->overlayLabel, nullptr);
    // A new preview has its label ready but disabled, with a first text that the statistics
    // replace later.
    EXPECT_FALSE(preview->overlayLabel->isEnabled());
    EXPECT_EQ(preview->overlayLabel->getText(), "XYZ Cross");
    EXPECT_EQ(preview->overlayLabel->getTextArea()->getCaption(), "XYZ Cross");

    // Two scene managers may each hold an object of the same name, while overlays and their
    // elements share one global set of names. The counter at the end of a label's names is what
    // keeps the two apart.
    Ogre::ManualObject* a = preview->sceneManager->createManualObject("Same");
    Ogre::SceneManager* other = window.ogreCommon->mRoot->createSceneManager();
    Ogre::ManualObject* b = other->createManualObject("Same");
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    {
        OgreTextDisplay first(a);
        // Read after the first label was made, so n is the number in that label's own names. If it
        // is 3, the first label's names end in _3 and the second's in _4.
        const int n = OgreTextDisplay::instanceCounter;
        // Held by pointer so that it can be destroyed inside the block while the first label lives
        // on.
        auto second = std::make_unique<OgreTextDisplay>(b);
        EXPECT_EQ(OgreTextDisplay::instanceCounter, n + 1);
        const std::string s1 = "_" + std::to_string(n);
        const std::string s2 = "_" + std::to_string(n + 1);
        for (const std::string& suffix : {s1, s2}) {
            EXPECT_NE(overlays.getByName("floatingTextOverlay" + suffix), nullptr) << suffix;
            EXPECT_TRUE(overlays.hasOverlayElement("c_Same" + suffix)) << suffix;
            EXPECT_TRUE(overlays.hasOverlayElement("ct_Same" + suffix)) << suffix;
        }
        EXPECT_TRUE(first.getOverlay()->isVisible());
        Ogre::OverlayElement* area = overlays.getOverlayElement("ct_Same" + s2);
        // In pixel metrics the offsets and the character height are pixels, so the text keeps its
        // size when the view is resized.
        EXPECT_EQ(area->getMetricsMode(), Ogre::GMM_PIXELS);
        EXPECT_EQ(area->getParameter("font_name"), "BlueHighway");
        EXPECT_EQ(area->getParameter("char_height"), "32");
        // from the view's top left corner, inside it
        EXPECT_EQ(area->getParameter("horz_align"), "left");
        EXPECT_GE(area->getLeft(), 5.0f);
        EXPECT_GE(area->getTop(), 5.0f);
        EXPECT_EQ(area->getParent(), second->getPanel());
        // a black copy under the white text keeps it readable over a light view
        for (const std::string& suffix : {s1, s2})
            EXPECT_TRUE(overlays.hasOverlayElement("cs_Same" + suffix)) << suffix;
        Ogre::OverlayElement* shadow = second->getShadowArea();
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(shadow->getParent(), second->getPanel());
        EXPECT_EQ(shadow->getColour(), Ogre::ColourValue::Black);
        EXPECT_EQ(area->getColour(), Ogre::ColourValue::White);
        // The shadow lies 2 pixels to the right of the text and 2 below it, so text at 5 has its
        // shadow at 7. Its lower z-order makes the white text draw over it and not the other way
        // round.
        EXPECT_EQ(shadow->getLeft(), area->getLeft() + 2.0f);
        EXPECT_EQ(shadow->getTop(), area->getTop() + 2.0f);
        EXPECT_EQ(shadow->getParameter("char_height"), "32");
        EXPECT_LT(shadow->getZOrder(), area->getZOrder());

        EXPECT_FALSE(first.isEnabled());
        EXPECT_TRUE(first.getPanel()->isVisible());
        // States are repeated on purpose: enabling twice must not act as a toggle. The first false
        // also has to hide the panel, which is visible until then.
        for (bool state : {false, false, true, true, false}) {
            first.enable(state);
            EXPECT_EQ(first.isEnabled(), state);
            EXPECT_EQ(first.getPanel()->isVisible(), state);
        }
        // An empty text is accepted and reaches the caption, so no earlier text is left on the
        // screen.
        first.setText("");
        EXPECT_EQ(first.getText(), "");
        EXPECT_EQ(first.getTextArea()->getCaption(), "");
        // A new text replaces the old one. The shadow's caption has to follow, or the old words
        // would show beneath the new ones.
        first.setText("one\ntwo");
        first.setText("three");
        EXPECT_EQ(first.getTextArea()->getCaption(), "three");
        EXPECT_EQ(first.getShadowArea()->getCaption(), "three");
        // the overlay goes with the label, after its elements
        second.reset();
        // Looking up an unknown overlay gives null. Elements are checked with hasOverlayElement,
        // because fetching a missing element throws in Ogre.
        EXPECT_EQ(overlays.getByName("floatingTextOverlay" + s2), nullptr);
        EXPECT_FALSE(overlays.hasOverlayElement("ct_Same" + s2));
        EXPECT_FALSE(overlays.hasOverlayElement("cs_Same" + s2));
        EXPECT_FALSE(overlays.hasOverlayElement("c_Same" + s2));
    }
    // Done after the block, so the label made for the object in this scene is gone before the
    // object itself.
    window.ogreCommon->mRoot->destroySceneManager(other);
}

TEST_F(StatusAndLabelTest, ShowStatisticsTogglesThePrintTime)
{
    job = buildJob(JobShape());
    // The total is 90000 + 60 + 1 + 0.5 = 90061.5 seconds. One day takes 86400, and the 3661.5
    // left over are 01:01:01 with the fraction dropped.
    job->statistics.moveTime = 90000.0;
    job->statistics.writeTime = 60.0;
    job->statistics.liftZTime = 1.0;
    job->statistics.retractTime = 0.5;
    preview = openPreview(job, window.ogreCommon, &window);
    ASSERT_NE(preview->overlayLabel, nullptr);
    EXPECT_EQ(preview->overlayLabel->getText(), "XYZ Cross");
    showStatistics(preview);
    EXPECT_TRUE(preview->overlayLabel->isEnabled());
    EXPECT_EQ(preview->overlayLabel->getText(), "Total time\n1 d 01:01:01");
    EXPECT_EQ(preview->overlayLabel->getTextArea()->getCaption(), preview->overlayLabel->getText());
    showStatistics(preview);
    EXPECT_FALSE(preview->overlayLabel->isEnabled());
    EXPECT_FALSE(preview->overlayLabel->getPanel()->isVisible());

    struct Case {
        double moveSeconds;
        const char* text;
    };
    // Seconds are cut off, not rounded, so 59.9 reads 00:00:59. A total of 23 hours and 61 seconds
    // reads 23:01:01 without a day part, which appears once a full day is reached. Negative, NaN
    // and infinite totals have no clock form and read as unknown.
    const Case cases[] = {
        {59.9, "Total time\n00:00:59"},
        {3600.0 * 23 + 61, "Total time\n23:01:01"},
        // the whole total: a calendar's day of the year would start again at 0
        {86400.0 * 400 + 5, "Total time\n400 d 00:00:05"},
        {-1.0, "Total time\nunknown"},
        {std::nan(""), "Total time\nunknown"},
        {std::numeric_limits<double>::infinity(), "Total time\nunknown"},
    };
    for (const Case& c : cases) {
        // The preview works on the same job, so the new time is picked up the next time the label
        // is shown. The other three times are zeroed to make the total equal to the move time.
        job->statistics.moveTime = c.moveSeconds;
        job->statistics.writeTime = job->statistics.liftZTime = job->statistics.retractTime = 0.0;
        showStatistics(preview);
        ASSERT_TRUE(preview->overlayLabel->isEnabled());
        EXPECT_EQ(preview->overlayLabel->getText(), c.text) << c.moveSeconds;
        // Switches the label off again; otherwise the next round's call would hide it instead of
        // showing the new text.
        showStatistics(preview);
    }
}

TEST_F(StatusAndLabelTest, TheLabelShowsInItsOwnViewOnly)
{
    open(JobShape());
    OgrePathViewer* first = preview;
    OgrePathViewer* second = nullptr;
    second = openPreview(job, window.ogreCommon, &window, "OgrePathViewer_second");
    // The views stand side by side, the first on columns 0 to 599 and the second from 620, so
    // neither covers the other.
    first->setGeometry(0, 0, 600, 500);
    second->setGeometry(620, 0, 600, 500);
    first->raise();
    second->raise();
    // Copied as a string because the overlay is looked up by this name after its preview is
    // deleted. A missing label gives an empty name, and the assertion stops the test before the
    // label is used.
    const std::string overlayName =
        first->overlayLabel != nullptr ? first->overlayLabel->getOverlay()->getName() : std::string();
    ASSERT_FALSE(overlayName.empty());

    // Both views are captured before the toggle, so a later difference shows what the toggle
    // changed in each of them.
    const QImage firstBefore = frameOf(first, "toolpath-label-first-before");
    const QImage secondBefore = frameOf(second, "toolpath-label-second-before");
    showStatistics(first);
    ASSERT_TRUE(first->overlayLabel->isEnabled());
    const QImage firstAfter = frameOf(first, "toolpath-label-shown");
    const QImage secondAfter = frameOf(second, "toolpath-label-second-after");
    ASSERT_FALSE(firstAfter.isNull());
    EXPECT_FALSE(isUniform(firstAfter));
    EXPECT_GT(changedInLabelArea(firstBefore, firstAfter), 100);
    // Must be exactly 0: even one changed pixel in the corner would mean that the label reaches
    // the other view.
    EXPECT_EQ(changedInLabelArea(secondBefore, secondAfter), 0);
    // the whole text inside the view, off its edges: nothing of it is cut
    QRect changed;
    // Joining a one-pixel rectangle for each difference gives the bounds of the change: pixels (7,
    // 9) and (40, 20) give left 7 and right 40. The null rectangle at the start adds nothing to
    // the union.
    for (int y = 0; y < firstAfter.height(); ++y)
        for (int x = 0; x < firstAfter.width(); ++x)
            if (firstBefore.pixel(x, y) != firstAfter.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_GE(changed.left(), 5);
    EXPECT_GE(changed.top(), 5);
    // QRect::right() is the last column inside the rectangle. In a frame 600 wide the text may
    // reach column 595, which leaves four columns free.
    EXPECT_LE(changed.right(), firstAfter.width() - 5);
    EXPECT_LT(changed.bottom(), 170);

    // closing the first preview takes its overlay along
    preview = second;
    // The fixture's pointer was moved to the second preview first, so it does not refer to the
    // deleted one.
    delete first;
    EXPECT_EQ(Ogre::OverlayManager::getSingleton().getByName(overlayName), nullptr);
}

TEST_F(StatusAndLabelTest, WithoutTheFontThereIsNoLabel)
{
    Ogre::FontManager& fonts = Ogre::FontManager::getSingleton();
    // If the font were not there to begin with, removing it would prove nothing.
    ASSERT_TRUE(fonts.resourceExists("BlueHighway", "Popular"));
    // Has to come before the preview is opened, because the label is made at that time.
    fonts.remove("BlueHighway", "Popular");
    open(JobShape());
    EXPECT_EQ(preview->overlayLabel, nullptr);
    preview->showTextStatistics(true);  // nothing to show, nothing breaks
    delete preview;
    // Cleared so that the fixture is not left with a pointer to the deleted preview.
    preview = nullptr;
    // the font's glyph texture goes with it, or the font cannot be made again
    Ogre::TextureManager::getSingleton().remove("BlueHighwayTexture", "Popular");
    // The font manager is shared by the whole process, so the font is put back under the same name
    // and group for tests that run later. Its size of 32 equals the character height of the
    // labels.
    Ogre::FontPtr font = fonts.create("BlueHighway", "Popular");
    font->setType(Ogre::FT_TRUETYPE);
    font->setSource("bluehigh.ttf");
    font->setTrueTypeSize(32);
    font->load();
}

}  // namespace
