// The feature materials of a new preview, the feature tree of its "Filter" tab, the
// shown flags it sets, and the exchange with the material pickers it opens.
#include <algorithm>
#include <string>
#include <vector>

#include <Ogre.h>

#include <QHeaderView>
#include <QImage>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "tests/toolpath/ToolpathFixtures.h"
#include "ui_toolpathMainWindow.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/MaterialDialog.h"
#include "support/LogCapture.h"

using namespace toolpathfixtures;

namespace {

class FeatureTreeTest : public ToolpathWindowTest {
protected:
    QTreeWidget* tree() const { return preview->ui->treeWidget; }

    QTreeWidgetItem* itemNamed(const QString& name) const
    {
        const QList<QTreeWidgetItem*> found = tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.isEmpty() ? nullptr : found.front();
    }

    void select(const QString& name)
    {
        tree()->clearSelection();
        if (QTreeWidgetItem* item = itemNamed(name))
            item->setSelected(true);
    }

    // Chooses `entry` of the tree's context menu; returns what was logged.
    std::string chooseInTreeMenu(const QString& entry, QStringList* entries = nullptr)
    {
        captureLog();
        popup::withMenu([&] { preview->toolpathDialogContextMenu(QPoint(5, 5)); },
                        [&](QMenu* menu) {
                            if (entries != nullptr)
                                *entries = popup::entries(menu);
                        },
                        entry);
        return capturedLog();
    }

    // Clicks the entry `name` of a picker as a user would.
    static void click(MaterialDialog* dialog, const QString& name)
    {
        const QList<QListWidgetItem*> found = dialog->materialListWidget->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        dialog->materialListWidget->setCurrentItem(found.front());
        emit dialog->materialListWidget->itemClicked(found.front());
    }

    // Vertices drawn for `feature` by all kinds.
    size_t writeVertices(const std::string& feature) const
    {
        const Ogre::ManualObject* object = writeObject(feature);
        return object == nullptr ? 0 : readSectionVertices(object).size();
    }
};

TEST_F(FeatureTreeTest, ANewPreviewsFeatureMaterials)
{
    job = buildJob(JobShape());
    std::vector<std::string> m;
    for (int i = 0; i < 17; ++i)
        m.push_back("pref" + std::to_string(i));
    preview = new OgrePathViewer(job, m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12],
                                 m[13], m[14], m[15], m[16], window.ogreCommon, "OgrePathViewer_prefs", nullptr,
                                 &window);
    const std::pair<const char*, int> rows[] = {
        {"Insets", 1},
        {"Infills", 2},
        {"Top/Bottom", 3},
        {"Raft Insets", 4},
        {"Raft Infills", 5},
        {"Brim Insets", 6},
        {"Skirt Insets", 7},
        {"Supports Bed Insets", 8},
        {"Supports Bed Infills", 9},
        {"Supports Object Insets", 10},
        {"Supports Object Infills", 11},
        {"Top", 12},
        {"Bottom", 13},
        {"Supports Bed Top Infills", 14},
        {"Supports Object Top Infills", 15},
        {"Supports Object Bottom Infills", 16},
    };
    for (const auto& [feature, preference] : rows) {
        SCOPED_TRACE(feature);
        EXPECT_EQ(preview->writeMaterials[feature], m[size_t(preference)]);
        EXPECT_EQ(preview->moveMaterials[feature], "blue_widget");
        EXPECT_EQ(preview->retractionMaterials[feature], "red_widget");
    }
    for (const char* feature : {"Insets", "Supports Bed Bottom Infills", "Raft Thin Infills", "Raft Thick Infills"})
        for (auto* table : {&preview->wipeBeforeRetractionMaterials, &preview->wipeAfterRetractionMaterials,
                            &preview->cutAtDistanceMaterials, &preview->wipeBeforeDeRetractionMaterials,
                            &preview->avoidCrossingPerimetersMaterials})
            EXPECT_EQ((*table)[feature], "") << feature;
    for (const char* feature : {"Supports Bed Bottom Infills", "Raft Thin Infills", "Raft Thick Infills"}) {
        EXPECT_EQ(preview->writeMaterials[feature], "") << feature;
        EXPECT_EQ(preview->moveMaterials[feature], "") << feature;
        EXPECT_EQ(preview->retractionMaterials[feature], "") << feature;
    }
    // eight pickers, children of the preview
    for (MaterialDialog* dialog : {preview->materialDialog, preview->materialMDialog, preview->materialRDialog,
                                   preview->materialWBRDialog, preview->materialWARDialog, preview->materialCADDialog,
                                   preview->materialWBDRDialog, preview->materialACPDialog}) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parent(), preview);
        EXPECT_FALSE(dialog->isModal());
    }
}

TEST_F(FeatureTreeTest, TheTreeMirrorsSliceZeroInPreOrder)
{
    open(JobShape());
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    const std::vector<std::pair<QTreeWidgetItem*, std::pair<QString, int>>> expected = {
        {root, {"Sequential Layer", 1}}, {root->child(0), {"Insets", 2}}, {root->child(1), {"Infills", 3}}};
    for (const auto& [item, want] : expected) {
        SCOPED_TRACE(want.first.toStdString());
        EXPECT_EQ(item->type(), 10);
        EXPECT_EQ(item->text(0), want.first);
        EXPECT_EQ(item->text(1), "Show");
        EXPECT_EQ(item->checkState(1), Qt::Checked);
        EXPECT_EQ(item->data(2, Qt::UserRole).toInt(), want.second);
        EXPECT_TRUE(item->isExpanded());
        EXPECT_EQ(preview->treeIndexByName[want.first.toStdString()], want.second);
    }
    EXPECT_EQ(tree()->header()->count(), 2);
    EXPECT_EQ(tree()->contextMenuPolicy(), Qt::CustomContextMenu);
}

// A job with towers: they belong to no print-order item, so they get an entry of their own
// after the items, which hides them and nothing else.
TEST_F(FeatureTreeTest, TheTowersHaveAnEntryOfTheirOwn) {
    JobShape shape;
    shape.insetTool = "T0";
    shape.infillTool = "T1";
    shape.towerTool = "T1";
    open(shape);
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    QTreeWidgetItem* towers = tree()->topLevelItem(1);
    EXPECT_EQ(towers->text(0), "Wipe Towers");
    EXPECT_EQ(towers->checkState(1), Qt::Checked);
    EXPECT_EQ(towers->data(2, Qt::UserRole).toInt(), 4);  // after the three items
    preview->sliceStart = 0;
    preview->maximumSlices = 5;
    build(0, 5);
    const std::string towerKey = "Insets_0_ForcedWipeTower";
    ASSERT_FALSE(drawn(towerKey).empty());
    const size_t insets = drawn("Insets").size();
    towers->setCheckState(1, Qt::Unchecked);
    EXPECT_TRUE(drawn(towerKey).empty());
    EXPECT_EQ(drawn("Insets").size(), insets);
    EXPECT_FALSE(drawn("Infills").empty());
    towers->setCheckState(1, Qt::Checked);
    EXPECT_FALSE(drawn(towerKey).empty());

    // without towers, no entry
    open(JobShape());
    EXPECT_EQ(tree()->topLevelItemCount(), 1);
}

TEST_F(FeatureTreeTest, UncheckingHidesAnItemAndItsSubtreeInEveryLayer)
{
    open(JobShape());
    build(0, 5);
    ASSERT_EQ(drawn("Insets").size(), 5u);
    ASSERT_EQ(drawn("Infills").size(), 5u);
    preview->sliceStart = 0;
    preview->maximumSlices = 5;
    // a leaf hides only itself
    itemNamed("Insets")->setCheckState(1, Qt::Unchecked);
    EXPECT_FALSE(preview->shownItems[2]);
    EXPECT_EQ(writeObject("Insets"), nullptr);
    EXPECT_EQ(drawn("Infills").size(), 5u);
    itemNamed("Insets")->setCheckState(1, Qt::Checked);
    EXPECT_EQ(drawn("Insets").size(), 5u);
    // the root hides everything below; the children keep their ticks
    itemNamed("Sequential Layer")->setCheckState(1, Qt::Unchecked);
    EXPECT_EQ(writeObject("Insets"), nullptr);
    EXPECT_EQ(writeObject("Infills"), nullptr);
    EXPECT_EQ(itemNamed("Insets")->checkState(1), Qt::Checked);
    EXPECT_TRUE(preview->shownItems[2]);
    itemNamed("Sequential Layer")->setCheckState(1, Qt::Checked);
    EXPECT_EQ(drawn("Insets").size(), 5u);
    EXPECT_EQ(drawn("Infills").size(), 5u);
}

// Groups whose children the walk draws itself (merged paths, sequential islands) keep the
// tree's indices for the items after them: each box hides its own feature.
TEST_F(FeatureTreeTest, BoxesAfterGroupsHideTheirOwnFeature)
{
    JobShape shape;
    shape.modelSlices = 1;
    delete preview;
    preview = nullptr;
    job = buildJob(shape);
    TravelOrderItem& root = job->slices[0][0]->travelOrder.root();
    const auto square = [](TourList& tours, int64_t x0) {
        tours.resize(1);
        setTour(tours[0], {{x0, 0}, {x0 + 1000, 0}, {x0 + 1000, 1000}, {x0, 1000}, {x0, 0}},
                {true, true, true, true});
    };
    const auto insetItem = [&](TravelOrderItem& parent, uint32_t type, const std::string& name, int64_t x0) {
        TravelOrderItem* item = addItem(parent, type, name);
        item->node.subtype = 1;  // merged insets
        item->node.insetTours = std::make_unique<TourList>();
        square(*item->node.insetTours, x0);
        item->node.extruders.perimetersExtruder = new ExtruderList{extruderOfTool("T0")};
        return item;
    };
    // root 1, Insets 2, Infills 3, Merged 4 (its part 5), Islands 6 (its inset 7), After 8
    TravelOrderItem* merged = insetItem(root, TravelOrderItemMergePaths, "Merged", 20000);
    insetItem(*merged, TravelOrderItemInset, "Merged part", 30000);
    TravelOrderItem* islands = addItem(root, TravelOrderItemSequentialIsland, "Islands");
    addItem(*islands, TravelOrderItemInset, "Island inset");
    islands->node.islandExtruders = std::make_unique<IslandExtruderRows>(1);
    islands->node.islandExtruders->front().resize(1);
    islands->node.islandExtruders->front()[0].perimetersExtruder = new ExtruderList{extruderOfTool("T0")};
    islands->node.islandTours.resize(1);
    islands->node.islandTours[0].resize(1);
    square(islands->node.islandTours[0][0], 40000);
    islands->node.islandOrder.push_back(0);
    insetItem(root, TravelOrderItemInset, "After", 50000);
    preview = openPreview(job, window.ogreCommon, &window);
    ASSERT_NE(itemNamed("After"), nullptr);
    ASSERT_EQ(itemNamed("After")->data(2, Qt::UserRole).toInt(), 8);
    build(0, 1);
    preview->sliceStart = 0;
    preview->maximumSlices = 1;

    const std::vector<std::string> features = {"Insets", "Merged", "Island inset", "After"};
    struct Row {
        const char* box;
        std::vector<std::string> hidden;
    };
    const Row rows[] = {
        {"After", {"After"}},
        {"Merged part", {}},
        {"Island inset", {"Island inset"}},
        {"Islands", {"Island inset"}},
        {"Merged", {"Merged"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.box);
        itemNamed(row.box)->setCheckState(1, Qt::Unchecked);
        for (const std::string& feature : features) {
            const bool hidden = std::find(row.hidden.begin(), row.hidden.end(), feature) != row.hidden.end();
            EXPECT_EQ(writeObject(feature) == nullptr, hidden) << feature;
        }
        itemNamed(row.box)->setCheckState(1, Qt::Checked);
        for (const std::string& feature : features)
            EXPECT_NE(writeObject(feature), nullptr) << feature;
    }
}

TEST_F(FeatureTreeTest, AResultWithoutSlicesHasAnEmptyTreeAndTheMenuStillWorks)
{
    JobShape shape;
    shape.modelSlices = 0;
    open(shape);
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    QStringList entries;
    chooseInTreeMenu("Set Cut At Distance Material", &entries);
    const QStringList expected = {"Set Write Material",
                                  "Set Move Material",
                                  "Set Retraction Material",
                                  "Set Wipe Before Retraction Material",
                                  "Set Wipe After Retraction Material",
                                  "Set Cut At Distance Material",
                                  "Set Wipe Before DeRetraction Material",
                                  "Set Avoid Crossing Perimeters Material"};
    EXPECT_EQ(entries, expected);
    EXPECT_TRUE(preview->materialCADDialog->isVisible());
    preview->materialCADDialog->hide();
}

TEST_F(FeatureTreeTest, PicksPreviewOkKeepsCancelRestores)
{
    open(JobShape());
    build(0, 1);
    select("Insets");
    // opened on the feature: its current material committed as it stands
    std::string out = chooseInTreeMenu("Set Write Material");
    MaterialDialog* write = preview->materialDialog;
    EXPECT_TRUE(write->isVisible());
    // a never-used picker has no current entry: nothing is committed
    EXPECT_EQ(out.find("onCloseMaterialDialog"), std::string::npos) << out;
    EXPECT_EQ(preview->writeMaterials["Insets"], "");  // the fixture's empty preference

    // a pick previews at once, on the selected feature
    click(write, "red_widget");
    EXPECT_EQ(preview->writeMaterials["Insets"], "red_widget");
    ASSERT_NE(writeObject("Insets"), nullptr);
    EXPECT_EQ(writeObject("Insets")->getSection(0)->getMaterialName(), "red_widget");
    // Cancel of the write kind: the opening material is empty, the preview stays
    captureLog();
    write->onCancel();
    out = capturedLog();
    EXPECT_NE(out.find("onCloseMaterialDialog\n"), std::string::npos);
    EXPECT_EQ(preview->writeMaterials["Insets"], "red_widget");

    // the retraction kind: opened on "red_widget", previews, Cancel restores it
    chooseInTreeMenu("Set Retraction Material");
    MaterialDialog* retraction = preview->materialRDialog;
    captureLog();
    click(retraction, "green_widget");
    click(retraction, "yellow_widget");
    EXPECT_EQ(preview->retractionMaterials["Insets"], "yellow_widget");
    retraction->onCancel();
    out = capturedLog();
    EXPECT_NE(out.find("onCloseMaterialRDialog\n"), std::string::npos);
    EXPECT_EQ(preview->retractionMaterials["Insets"], "red_widget");

    // a kind the feature has no material of: Cancel clears the preview from the table
    chooseInTreeMenu("Set Wipe After Retraction Material");
    MaterialDialog* wipe = preview->materialWARDialog;
    click(wipe, "green_widget");
    EXPECT_EQ(preview->wipeAfterRetractionMaterials["Insets"], "green_widget");
    wipe->onCancel();
    EXPECT_EQ(preview->wipeAfterRetractionMaterials["Insets"], "");

    // reused on a feature without that kind: the entry still current is committed
    select("Infills");
    chooseInTreeMenu("Set Wipe After Retraction Material");
    EXPECT_EQ(preview->wipeAfterRetractionMaterials["Infills"], "green_widget");
    click(wipe, "blue_widget");
    wipe->onOK();
    EXPECT_EQ(preview->wipeAfterRetractionMaterials["Infills"], "blue_widget");
    select("Insets");
    chooseInTreeMenu("Set Wipe After Retraction Material");
    EXPECT_EQ(preview->wipeAfterRetractionMaterials["Insets"], "blue_widget");

    // another tree item selected meanwhile takes the next pick; none selected: nothing
    select("Infills");
    click(write, "green_widget");
    EXPECT_EQ(preview->writeMaterials["Infills"], "green_widget");
    EXPECT_EQ(preview->writeMaterials["Insets"], "red_widget");
    tree()->clearSelection();
    click(write, "yellow_widget");
    EXPECT_EQ(preview->writeMaterials["Infills"], "green_widget");
    for (MaterialDialog* d : {write, retraction, wipe})
        d->hide();
}

TEST_F(FeatureTreeTest, PictureOfTheFilterTab)
{
    open(JobShape());
    preview->ui->tabWidget->setCurrentIndex(preview->ui->tabWidget->indexOf(preview->ui->tab_2));
    const QImage image = saveWindowPng(&window, "toolpath-filter-tab");
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(isUniform(image));
}

// The Filter tab as a user sees it in the main window: clicking an item's box hides its
// feature, and the box looks different checked and unchecked.
TEST_F(FeatureTreeTest, AClickedBoxShowsItsStateOnTheFilterTab)
{
    open(JobShape());
    build(0, 5);
    preview->ui->tabWidget->setCurrentIndex(preview->ui->tabWidget->indexOf(preview->ui->tab_2));
    ASSERT_FALSE(window.styleSheet().isEmpty());
    ASSERT_TRUE(window.isAncestorOf(tree()));
    QTreeWidgetItem* insets = itemNamed("Insets");
    ASSERT_NE(insets, nullptr);
    processEventsFor(50);

    // where the view's delegate looks for a click on the box
    const QRect row = tree()->visualItemRect(insets);
    const QRect cell(tree()->header()->sectionViewportPosition(1), row.top(), tree()->header()->sectionSize(1),
                     row.height());
    QStyleOptionViewItem option;
    option.initFrom(tree());
    option.rect = cell;
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.checkState = insets->checkState(1);
    option.text = insets->text(1);
    const QRect box = tree()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree());
    ASSERT_TRUE(cell.contains(box)) << box.x() << "," << box.y() << " in " << cell.x() << "," << cell.y();

    // the tree's own picture (it holds no 3D view), kept among the test pictures
    auto boxPicture = [&](const std::string& name) {
        const QPoint offset = tree()->viewport()->mapTo(tree(), QPoint(0, 0));
        return saveWindowPng(tree(), name).copy(box.translated(offset));
    };
    auto differing = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 60)
                    ++count;
            }
        return count;
    };
    const QImage checked = boxPicture("toolpath-filter-box-checked");
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    ASSERT_EQ(insets->checkState(1), Qt::Unchecked);
    EXPECT_FALSE(preview->shownItems[2]);
    EXPECT_EQ(writeObject("Insets"), nullptr);
    const QImage unchecked = boxPicture("toolpath-filter-box-unchecked");
    // a quarter of the box at least
    EXPECT_GE(differing(checked, unchecked), box.width() * box.height() / 4);
}

// On the screen: an inset tube seen from the top takes the write material picked for
// "Insets" (the view coloured by phases).
TEST_F(FeatureTreeTest, PictureOfAnInsetTubeTurningRed)
{
    openWideWall("inset picture", 0);
    ASSERT_NE(writeObject("Insets"), nullptr);
    // the moves between layers run along the wall's top in their own colour
    for (const auto& [key, moves] : preview->tubeMoveObjects)
        if (moves != nullptr)
            moves->setVisible(false);
    preview->cameraDialog->onCameraTop();
    auto centrePixel = [&](const std::string& name) {
        const QImage image = saveWindowPng(&window, name);
        const QPoint centre = preview->ogreWidget->mapTo(&window, preview->ogreWidget->rect().center());
        return image.rect().contains(centre) ? image.pixelColor(centre) : QColor();
    };
    const QColor before = centrePixel("toolpath-inset-before-pick");
    ASSERT_TRUE(before.isValid());

    select("Insets");
    chooseInTreeMenu("Set Write Material");
    click(preview->materialDialog, "red_widget");
    preview->materialDialog->onOK();
    preview->materialDialog->hide();  // off the view's centre
    ASSERT_EQ(writeObject("Insets")->getSection(0)->getMaterialName(), "red_widget");

    // the top face under the camera's and the scene's lights is washed out towards white,
    // so only the change is asserted, and that red stays full
    const QColor after = centrePixel("toolpath-inset-red");
    EXPECT_NE(after, before) << before.name().toStdString() << " " << after.name().toStdString();
    EXPECT_GE(after.red(), before.red()) << after.name().toStdString();
}

}  // namespace
