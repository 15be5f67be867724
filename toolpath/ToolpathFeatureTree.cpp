// The materials of each feature and piece kind, the feature tree of the "Filter" tab that
// shows and hides print-order items, and the material pickers it opens.
#include <tbb/concurrent_vector.h>

#include "toolpath/OgrePathViewer.h"

#include <QListWidgetItem>
#include <QMenu>
#include <QTreeWidget>

#include "app/WindowRaise.h"
#include "geometry/Log.h"
#include "slicing/CommonSlicer.h"
#include "slicing/MultiMaterialRecord.h"
#include "slicing/SliceLayer.h"
#include "slicing/travel/TravelOrderItem.h"
#include "ui_toolpathMainWindow.h"
#include "viewer/tools/MaterialDialog.h"

namespace {

// Fills the material tables, builds the tree of print-order items, and lets the user hide items or
// pick materials for them. Entries are numbered depth first from 1, and that number is the key
// shared by the tree, treeIndexByName and shownItems, so the walk that draws the items has to
// count in the same order. A changed check box writes shownItems. The context menu opens one of
// eight dialogs, whose clicks and closing reach that dialog's table through previewMaterial and
// closeMaterial, keyed by the name in the tree's first column.
constexpr int kTreeItemType = 10;
// Column 0 holds the name and column 1 the check box; the entry's number is user data in column 2
// and is not shown as text.
constexpr int kIndexColumn = 2;

// Whether a slice of the job stands beside wipe towers.
bool hasTowers(const CommonSlicer* job) {
    if (job == nullptr) return false;
    // Rafts and ordinary slices are both searched, and the first slice with a planned or a forced
    // tower settles the answer.
    for (const std::vector<SliceTable>* tables : {&job->raftSlices, &job->slices})
        for (const SliceTable& table : *tables)
            for (const SliceLayer* slice : table)
                if (slice != nullptr &&
                    ((slice->multiMaterial != nullptr && !slice->multiMaterial->towers.empty()) ||
                     !slice->forcedWipeTowers.empty()))
                    return true;
    return false;
}

}  // namespace

// Gives each named feature its write, move and retraction material, replacing earlier picks. The
// other five tables are not touched, and an empty entry there makes the tube pass use the default
// of the piece kind.
void OgrePathViewer::initFeatureMaterials()
{
    // The names are lookup keys: the tube pass searches the tables by item name, so a row spelled
    // differently from its item has no effect on it. The strings are reached by pointer and read
    // when the loop runs.
    const std::pair<const char*, const std::string*> rows[] = {
        {"Insets", &insetsMaterial},
        {"Infills", &infillMaterial},
        {"Top/Bottom", &topBottomMaterial},
        {"Raft Insets", &raftInsetsMaterial},
        {"Raft Infills", &raftInfillMaterial},
        {"Brim Insets", &brimInsetsMaterial},
        {"Skirt Insets", &skirtInsetsMaterial},
        {"Supports Bed Insets", &supportBedInsetsMaterial},
        {"Supports Bed Infills", &supportBedInfillMaterial},
        {"Supports Object Insets", &supportObjectInsetsMaterial},
        {"Supports Object Infills", &supportObjectInfillMaterial},
        {"Supports Bed Top Infills", &supportBedTopInfillsMaterial},
        {"Supports Object Top Infills", &supportObjectTopInfillsMaterial},
        {"Supports Object Bottom Infills", &supportObjectBottomInfillsMaterial},
        {"Top", &topMaterial},
        {"Bottom", &bottomMaterial},
    };
    for (const auto& [feature, material] : rows) {
        writeMaterials[feature] = *material;
        moveMaterials[feature] = "blue_widget";
        retractionMaterials[feature] = "red_widget";
    }
}

// Adds one item and then its children, depth first. The names stack is the path from the root, so
// its size is the depth of the current item. Null items return before the counter moves, just as
// the drawing walk leaves them out of its count.
void OgrePathViewer::createToolpathDialogTree_rec(std::vector<std::string>& names, const TravelOrderItem* item,
                                                  int& counter, QTreeWidgetItem* parent)
{
    // 1. - 3.
    if (item == nullptr)
        return;
    names.push_back(item->name);
    auto* treeItem = new QTreeWidgetItem(kTreeItemType);
    treeItem->setText(0, QString::fromStdString(item->name));
    treeItem->setText(1, tr("Show"));
    treeItem->setCheckState(1, Qt::Checked);
    // Raised before use, so the root gets 1 and 0 stays free to mean no entry.
    ++counter;
    treeItem->setData(kIndexColumn, Qt::UserRole, counter);
    // emplace keeps the first number when several items share a name.
    treeIndexByName.emplace(item->name, counter);
    // 4.
    if (names.size() == 1) {
        ui->treeWidget->addTopLevelItem(treeItem);
    } else {
        // Below the root, parent is the tree item made one call up, so it is not null. Adding the
        // child hands its ownership to the parent.
        parent->addChild(treeItem);
        parent->setExpanded(true);
    }
    // 5. - 6.
    for (const TravelOrderItem* child : item->children)
        createToolpathDialogTree_rec(names, child, counter, treeItem);
    if (!treeItem->isExpanded())
        treeItem->setExpanded(true);
    // Undoes the push above, so that the next sibling sees the right depth.
    names.pop_back();
}

// Clears the tree, which deletes its items, and builds it again from the first print-order root.
// No shownItems entry is written for the print-order items here; one that is absent reads as
// hidden in the drawing walk.
void OgrePathViewer::createFeatureTree()
{
    QTreeWidget* tree = ui->treeWidget;
    tree->clear();
    std::vector<std::string> names;
    int counter = 0;
    createToolpathDialogTree_rec(names, firstPrintOrderRoot, counter, nullptr);
    // the towers belong to no print-order item: an entry of their own, after the items
    towerFilterIndex = 0;
    // Without this entry towerFilterIndex stays 0, which the tower pass takes as shown.
    if (firstPrintOrderRoot != nullptr && hasTowers(slicer.get())) {
        auto* towers = new QTreeWidgetItem(kTreeItemType);
        towers->setText(0, tr("Wipe Towers"));
        towers->setText(1, tr("Show"));
        towers->setCheckState(1, Qt::Checked);
        // Continues the item numbers: after twelve items the towers get 13, a number the walk does
        // not give to an item.
        towerFilterIndex = ++counter;
        towers->setData(kIndexColumn, Qt::UserRole, counter);
        // Set directly, because the check state given above reaches no slot of this build.
        shownItems[counter] = true;
        tree->addTopLevelItem(towers);
    }
    // connected once built: every item made would rebuild the toolpath otherwise
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QWidget::customContextMenuRequested, this, &OgrePathViewer::toolpathDialogContextMenu);
    connect(tree, &QTreeWidget::itemChanged, this, &OgrePathViewer::toolpathDialogItemChanged);
    tree->resizeColumnToContents(0);
    tree->resizeColumnToContents(1);
}

// Ties each dialog to its pair of slots: a click on a material previews it, OK closes with true
// and Cancel with false. The dialogs must exist by now, since QObject::connect refuses a null
// sender.
void OgrePathViewer::connectMaterialDialogs()
{
    struct Kind {
        MaterialDialog* dialog;
        void (OgrePathViewer::*preview)(QListWidgetItem*);
        void (OgrePathViewer::*close)(bool);
    };
    const Kind kinds[] = {
        {materialDialog, &OgrePathViewer::onChangeMaterial, &OgrePathViewer::onCloseMaterialDialog},
        {materialMDialog, &OgrePathViewer::onChangeMMaterial, &OgrePathViewer::onCloseMaterialMDialog},
        {materialRDialog, &OgrePathViewer::onChangeRMaterial, &OgrePathViewer::onCloseMaterialRDialog},
        {materialWBRDialog, &OgrePathViewer::onChangeWBRMaterial, &OgrePathViewer::onCloseMaterialWBRDialog},
        {materialWARDialog, &OgrePathViewer::onChangeWARMaterial, &OgrePathViewer::onCloseMaterialWARDialog},
        {materialCADDialog, &OgrePathViewer::onChangeCADMaterial, &OgrePathViewer::onCloseMaterialCADDialog},
        {materialWBDRDialog, &OgrePathViewer::onChangeWBDRMaterial, &OgrePathViewer::onCloseMaterialWBDRDialog},
        {materialACPDialog, &OgrePathViewer::onChangeACPMaterial, &OgrePathViewer::onCloseMaterialACPDialog},
    };
    for (const Kind& kind : kinds) {
        connect(kind.dialog, &MaterialDialog::itemClicked, this, kind.preview);
        // Copied so that the lambdas own the member pointer; the table it comes from is gone when
        // the signals arrive.
        const auto close = kind.close;
        connect(kind.dialog, &MaterialDialog::OK, this, [this, close] { (this->*close)(true); });
        connect(kind.dialog, &MaterialDialog::Cancel, this, [this, close] { (this->*close)(false); });
    }
}

void OgrePathViewer::toolpathDialogItemChanged(QTreeWidgetItem* item, int column)
{
    if (item == nullptr)
        return;
    const int state = int(item->checkState(column));
    const int index = item->data(kIndexColumn, Qt::UserRole).toInt();
    // Just this entry changes. The drawing walk skips everything below a hidden item, so
    // unchecking a parent hides its children while their own boxes stay as they are.
    shownItems[index] = state == Qt::Checked;
    updateToolpath(true);
}

namespace {

// The one selected tree item's feature; false without exactly one.
bool selectedFeature(const QTreeWidget* tree, std::string& feature)
{
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    // On failure feature is left untouched, so callers must test the result before they use it.
    if (selected.size() != 1)
        return false;
    feature = selected.front()->text(0).toStdString();
    return true;
}

}  // namespace

void OgrePathViewer::toolpathDialogContextMenu(const QPoint& pos)
{
    // The text is marked for translation here and translated when the menu is built.
    struct Entry {
        const char* text;
        MaterialDialog* dialog;
        std::map<std::string, std::string>* table;
    };
    const Entry entries[] = {
        {QT_TR_NOOP("Set Write Material"), materialDialog, &writeMaterials},
        {QT_TR_NOOP("Set Move Material"), materialMDialog, &moveMaterials},
        {QT_TR_NOOP("Set Retraction Material"), materialRDialog, &retractionMaterials},
        {QT_TR_NOOP("Set Wipe Before Retraction Material"), materialWBRDialog, &wipeBeforeRetractionMaterials},
        {QT_TR_NOOP("Set Wipe After Retraction Material"), materialWARDialog, &wipeAfterRetractionMaterials},
        {QT_TR_NOOP("Set Cut At Distance Material"), materialCADDialog, &cutAtDistanceMaterials},
        {QT_TR_NOOP("Set Wipe Before DeRetraction Material"), materialWBDRDialog, &wipeBeforeDeRetractionMaterials},
        {QT_TR_NOOP("Set Avoid Crossing Perimeters Material"), materialACPDialog,
         &avoidCrossingPerimetersMaterials},
    };
    QMenu menu(this);
    // Filled in the order of entries, so actions[k] and entries[k] describe the same choice.
    std::vector<QAction*> actions;
    for (const Entry& entry : entries)
        actions.push_back(menu.addAction(tr(entry.text)));
    // exec blocks until the menu closes and returns null when nothing was picked. The position
    // arrives in widget coordinates and has to be made global.
    QAction* chosen = menu.exec(ui->treeWidget->mapToGlobal(pos));
    if (chosen == nullptr)
        return;
    for (size_t k = 0; k < actions.size(); ++k) {
        if (actions[k] != chosen)
            continue;
        MaterialDialog* dialog = entries[k].dialog;
        if (dialog == nullptr)
            return;
        showRaiseActivate(dialog);
        std::string feature;
        if (selectedFeature(ui->treeWidget, feature)) {
            // A feature without a material gets an empty entry here, which counts as unset.
            const QString material = QString::fromStdString((*entries[k].table)[feature]);
            // The present material goes in both as the one for Cancel and as the current one, so
            // there is something to return to after previews.
            dialog->onSetCancelMaterial(material);
            dialog->onSetMaterial(material);
            dialog->onOK();
        }
        updateToolpath(true);
        return;
    }
}

// Writes a clicked material into the table at once, before the dialog is closed, and rebuilds so
// that the choice is visible. Without exactly one selected feature nothing changes.
void OgrePathViewer::previewMaterial(std::map<std::string, std::string>& table, QListWidgetItem* item)
{
    if (item == nullptr)
        return;
    std::string feature;
    if (!selectedFeature(ui->treeWidget, feature))
        return;
    table[feature] = item->text().toStdString();
    updateToolpath(true);
}

// Settles an entry when its dialog closes. With keepsPreview a non-empty result is stored, so
// Cancel puts an earlier material back, and an empty result leaves the entry alone. Without it an
// empty result clears the entry, so the default applies again, and a non-empty one leaves what the
// preview wrote. No rebuild is asked for here.
void OgrePathViewer::closeMaterial(const char* slot, MaterialDialog* dialog, std::map<std::string, std::string>& table,
                                   bool ok, bool keepsPreview)
{
    SLOG_DEBUG(View) << slot;
    if (dialog == nullptr)
        return;
    const std::string result = (ok ? dialog->getMaterial() : dialog->getCancelMaterial()).toStdString();
    std::string feature;
    if (!selectedFeature(ui->treeWidget, feature))
        return;
    if (keepsPreview) {
        if (!result.empty())
            table[feature] = result;
    } else if (result.empty()) {
        table[feature].clear();
    }
}

// These slots differ just in the table they hand to previewMaterial.
void OgrePathViewer::onChangeMaterial(QListWidgetItem* item) { previewMaterial(writeMaterials, item); }
void OgrePathViewer::onChangeMMaterial(QListWidgetItem* item) { previewMaterial(moveMaterials, item); }
void OgrePathViewer::onChangeRMaterial(QListWidgetItem* item) { previewMaterial(retractionMaterials, item); }
void OgrePathViewer::onChangeWBRMaterial(QListWidgetItem* item)
{
    previewMaterial(wipeBeforeRetractionMaterials, item);
}
void OgrePathViewer::onChangeWARMaterial(QListWidgetItem* item) { previewMaterial(wipeAfterRetractionMaterials, item); }
void OgrePathViewer::onChangeCADMaterial(QListWidgetItem* item) { previewMaterial(cutAtDistanceMaterials, item); }
void OgrePathViewer::onChangeWBDRMaterial(QListWidgetItem* item)
{
    previewMaterial(wipeBeforeDeRetractionMaterials, item);
}
void OgrePathViewer::onChangeACPMaterial(QListWidgetItem* item)
{
    previewMaterial(avoidCrossingPerimetersMaterials, item);
}

// Write and move materials pass true for keepsPreview; the six slots from onCloseMaterialRDialog
// on pass false.
void OgrePathViewer::onCloseMaterialDialog(bool ok)
{
    closeMaterial("onCloseMaterialDialog", materialDialog, writeMaterials, ok, true);
}
void OgrePathViewer::onCloseMaterialMDialog(bool ok)
{
    closeMaterial("onCloseMaterialMDialog", materialMDialog, moveMaterials, ok, true);
}
void OgrePathViewer::onCloseMaterialRDialog(bool ok)
{
    closeMaterial("onCloseMaterialRDialog", materialRDialog, retractionMaterials, ok, false);
}
void OgrePathViewer::onCloseMaterialWBRDialog(bool ok)
{
    closeMaterial("onCloseMaterialWBRDialog", materialWBRDialog, wipeBeforeRetractionMaterials, ok, false);
}
void OgrePathViewer::onCloseMaterialWARDialog(bool ok)
{
    closeMaterial("onCloseMaterialWARDialog", materialWARDialog, wipeAfterRetractionMaterials, ok, false);
}
void OgrePathViewer::onCloseMaterialCADDialog(bool ok)
{
    closeMaterial("onCloseMaterialCADDialog", materialCADDialog, cutAtDistanceMaterials, ok, false);
}
void OgrePathViewer::onCloseMaterialWBDRDialog(bool ok)
{
    closeMaterial("onCloseMaterialWBDRDialog", materialWBDRDialog, wipeBeforeDeRetractionMaterials, ok, false);
}
void OgrePathViewer::onCloseMaterialACPDialog(bool ok)
{
    closeMaterial("onCloseMaterialACPDialog", materialACPDialog, avoidCrossingPerimetersMaterials, ok, false);
}
