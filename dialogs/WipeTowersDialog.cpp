/*
 * Turns a form into wipe towers, each made of a record, a table row and, when a scene exists, one
 * or more 3D objects. Five maps tie key, object, table item and record together, and every step
 * that adds, replaces or removes a tower has to keep them in agreement. Creation runs from the
 * form check through the record and the scene objects to the row; replacing a tower is a delete
 * followed by a create. The slicer's side reads the rows back as copies, and once a job exists the
 * towers are rebuilt at the height their tool needs. Check results travel in errorValue, so it is
 * read right after checkValues.
 */
#include "dialogs/WipeTowersDialog.h"

#include "app/WindowRaise.h"
#include "dialogs/DialogFieldChecks.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/FormCopy.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "geometry/Log.h"
#include "store/WipeTowerData.h"
#include "app/StatusReportDialog.h"
#include "slicing/CommonSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/WipeTowerConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/WipeTowerPropagation.h"
#include "slicing/travel/ToolTracking.h"
#include "slicing/travel/TravelOrder.h"
#include "slicing/infill/InfillBase2D.h"
#include "ui_extruderConfiguration.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"
#include "viewer/TreeItemKind.h"

#include <Ogre.h>

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Numbers the names of new towers. It only grows, so a deleted tower's name is not used again;
// Ogre refuses a second scene node or object with a name it already holds.
int WipeTowersDialog::nodeCounter = 0;
// Numbers the objects of height rebuilds. They are made while the old object still exists in the
// scene manager, so they need names of their own.
int WipeTowersDialog::rebuildCounter = 0;

namespace {

constexpr double DisplayHeight = 200.0;  // millimetres at a display scale of 10
constexpr int CylinderSegments = 600;

QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

// Key texts with their numbers compared as numbers: "T2__" before "T10__", "T0__9" before "T0__10".
bool numberedTextLess(const std::string& a, const std::string& b)
{
    // Two cursors walk the texts together; at the top of each round everything before them is
    // identical in both.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // The cast matters: std::isdigit is undefined for negative values, which a plain char can
        // hold for bytes of UTF-8 text.
        const bool digitA = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
        const bool digitB = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
        // At least one side is no digit here, so the bytes are compared as they are. A digit
        // against a non-digit is never equal and returns at once; equal bytes move both cursors
        // on.
        if (!digitA || !digitB) {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
            continue;
        }
        // From here both cursors stand on a digit; each end is moved just past its run of digits.
        size_t endA = i, endB = j;
        while (endA < a.size() && std::isdigit(static_cast<unsigned char>(a[endA])) != 0)
            ++endA;
        while (endB < b.size() && std::isdigit(static_cast<unsigned char>(b[endB])) != 0)
            ++endB;
        // leading zeros do not count; a longer number is larger, equal lengths compare digit by digit
        size_t startA = i, startB = j;
        // The last digit is left standing, so "000" shrinks to "0" and not to an empty run.
        while (startA + 1 < endA && a[startA] == '0')
            ++startA;
        while (startB + 1 < endB && b[startB] == '0')
            ++startB;
        // "T2__" against "T10__": the runs are "2" and "10", lengths 1 and 2, so T2 comes first.
        // "007" counts as length 1.
        if (endA - startA != endB - startB)
            return endA - startA < endB - startB;
        // The digits are compared as text and not converted, so a number of any length works
        // without overflow.
        const int digits = a.compare(startA, endA - startA, b, startB, endB - startB);
        if (digits != 0)
            return digits < 0;
        // Equal numbers written differently still need an order, otherwise two distinct keys would
        // count as equivalent. "01" and "1" compare as text here, which puts "01" first whatever
        // follows.
        if (endA - i != endB - j)  // "01" and "1": the text decides
            return a.compare(i, endA - i, b, j, endB - j) < 0;
        i = endA;
        j = endB;
    }
    // At least one text is used up, so the one with nothing left comes first: "T1" before "T1__".
    // Identical texts give false, as std::sort demands of its comparison.
    return a.size() - i < b.size() - j;
}

}  // namespace

WipeTowersDialog::WipeTowersDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), materialName("blue_widget")
{
    ui.setupUi(this);
    // These connections are matched by name at run time. Renaming a slot still compiles, but the
    // button then does nothing apart from a warning in the log.
    connect(ui.create, SIGNAL(released()), this, SLOT(createWipeTower()));
    connect(ui.set, SIGNAL(released()), this, SLOT(setWipeTower()));
    connect(ui.setExtruder, SIGNAL(released()), this, SLOT(showExtruderDialog()));
    connect(ui.setInfill, SIGNAL(released()), this, SLOT(showInfillDialog()));
    connect(ui.tableWidget, SIGNAL(cellClicked(int, int)), this, SLOT(itemSelected(int, int)));
    // Qt emits customContextMenuRequested only under this policy.
    ui.tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui.tableWidget, SIGNAL(customContextMenuRequested(const QPoint&)), this,
            SLOT(showContextMenu(QPoint)));

    // Both sub-dialogs must exist before they are linked, since each gets a pointer to the other.
    // The infill dialog is also given this form's density, overlap and pattern widgets.
    extruderDialog = new ExtruderDialog(this);
    infillDialog = new InfillDialog(this);
    infillDialog->setOptionalLineEdit(ui.infillDensity);
    infillDialog->setOptionalLineEditOverlap(ui.infillOverlap);
    infillDialog->kindComboBox = ui.InfillType;
    infillDialog->setExtruderDialog(extruderDialog);
    extruderDialog->infillDialog = infillDialog;

    connect(ui.useQuickSlicerDftExtruder, SIGNAL(released()), this, SLOT(useQuickSlicerDefaultExtruder()));
    connect(ui.useSlicerDftExtruder, SIGNAL(released()), this, SLOT(useSlicerDefaultExtruder()));
}

WipeTowersDialog::~WipeTowersDialog()
{
    // Deleting a child dialog by hand takes it off its Qt parent's list, so the parent does not
    // delete it again. The records have no Qt parent and are freed through rowToData, where
    // entries of removed towers are null. Scene objects are left alone; destroyTowerObjects
    // handles those.
    delete extruderDialog;
    extruderDialog = nullptr;
    delete infillDialog;
    infillDialog = nullptr;
    for (auto& entry : rowToData)
        deleteRecord(entry.second);
}

void WipeTowersDialog::setViewer(OgreViewer* owner)
{
    // The viewer is borrowed, not owned, and may be null: towers then get a row and a record but
    // no scene object.
    viewer = owner;
}

void WipeTowersDialog::deleteRecord(WipeTowerData* record)
{
    // A record owns its extruder and its infill pattern, so they go with it. The map entry that
    // pointed to the record has to be cleared or dropped by the caller, or a later cleanup would
    // free it twice.
    if (record == nullptr)
        return;
    delete record->extruder;
    delete record->infill;
    delete record;
}

void WipeTowersDialog::setModified(bool value)
{
    // False does nothing: there is no stored flag to clear, just a signal to raise.
    if (value)
        emit modified();
}

WipeTowerId WipeTowersDialog::keyFromForm() const
{
    // The three texts are taken as typed, without trimming, so "T0" and "T0 " make different keys.
    // Phase and mesh may stay empty.
    WipeTowerId id;
    id.tool = ui.tool->text().toUtf8().toStdString();
    id.printingPhase = ui.printingPhase->text().toUtf8().toStdString();
    id.mesh = ui.mesh->text().toUtf8().toStdString();
    return id;
}

// --- checks ------------------------------------------------------------------------------

void WipeTowersDialog::checkValues()
{
    using dialogfieldchecks::NumberKind;
    // The checks run from the form's numbers to the tool and then the sub-dialogs. The first
    // failure shows its message, sets errorValue and ends the run, so the user sees one message at
    // a time.
    if (dialogfieldchecks::anyBadNumber({{ui.width, NumberKind::Decimal},
                                         {ui.length, NumberKind::Decimal},
                                         {ui.defaultLayerHeight, NumberKind::Decimal}})) {
        QMessageBox::critical(this, tr("Wipe Towers"), tr("A number is expected, please correct highlighted fields."));
        errorValue = true;
        return;
    }
    if (dialogfieldchecks::anyBadNumber({{ui.insets, NumberKind::Whole}})) {
        QMessageBox::critical(this, tr("Wipe Towers"), tr("An integer is expected, please correct highlighted field."));
        errorValue = true;
        return;
    }
    // The tool may not be empty, because removeWipeTower takes a key with an empty tool to mean
    // "no tower".
    if (ui.tool->text().isEmpty()) {
        ui.tool->selectAll();
        ui.tool->setFocus();
        QMessageBox::critical(this, tr("Wipe Towers"), tr("A tool must be set at least to create a wipe tower."));
        errorValue = true;
        return;
    }
    // Clears the result of an earlier failed run before the sub-dialogs are asked; they may set it
    // again.
    errorValue = false;
    checkValuesDeeper();
}

void WipeTowersDialog::showEvent(QShowEvent* event) {
    // Runs at every show, not just the first. The lines after it fill empty fields only, so what
    // the user typed survives closing and reopening the dialog.
    startFromProfile();
    // what a tower needs, so that a first Create makes one
    for (QLineEdit* size : {ui.width, ui.length})
        if (size->text().trimmed().isEmpty()) size->setText(QStringLiteral("10"));
    if (ui.tool->text().trimmed().isEmpty()) ui.tool->setText(firstFreeTool());
    QDialog::showEvent(event);
}

void WipeTowersDialog::startFromProfile() {
    // only a slicer that loaded a profile holds it; until one does, the form stays
    QuickSliceDialog* quick = viewer != nullptr ? viewer->quickSliceDialog.existing() : nullptr;
    // The flag is set only when a slicer with a loaded profile was found. Until then each show and
    // each Create from the form tries again; afterwards the user's own extruder settings are no
    // longer overwritten from here.
    if (!startedFromProfile && extruderDialog != nullptr && quick != nullptr &&
        (quick->initialProfileLoaded || quick->profileLoaded)) {
        startedFromProfile = true;
        quick->setExtruderDialogFromDefaultExtruder(extruderDialog);
        extruderDialog->setModelFromGUI();
    }
}

void WipeTowersDialog::followTowerTool() {
    if (extruderDialog == nullptr || ui.tool->text().isEmpty()) return;
    Ui_extruderConfiguration* form = extruderDialog->form();
    // Read before the tool field is rewritten below, because the test on the tool change text
    // needs the previous tool.
    const QString old = form->tool->text();
    const QString change = form->toolChange->toPlainText().trimmed();
    form->tool->setText(ui.tool->text());
    // A tool change text that was empty or just repeated the old tool follows the new one; a text
    // of the user's own stays. With tool T0 and change text "T0", a tower for T2 sets both to T2,
    // while a longer change script is kept.
    if (change.isEmpty() || change == old) form->toolChange->setPlainText(ui.tool->text());
    // a tower takes the dialog's record, as after its OK
    extruderDialog->setModelFromGUI();
}

QString WipeTowersDialog::firstFreeTool() const {
    // Counts up from T0 and returns the first number no tower uses: with T0 and T2 taken it gives
    // "T1". The map is finite, so the loop ends.
    for (int n = 0;; ++n) {
        const std::string tool = "T" + std::to_string(n);
        bool taken = false;
        // Only the tool is compared, so a tower for T0 in any phase or mesh takes T0. Null entries
        // do not count: removal sets them, and a lookup of an unknown key leaves one behind.
        for (const auto& entry : idToObject)
            taken = taken || (entry.second != nullptr && entry.first.tool == tool);
        if (!taken) return QString::fromStdString(tool);
    }
}

void WipeTowersDialog::checkValuesDeeper()
{
    // The infill dialog comes first and a failure there returns at once, because the extruder
    // check below assigns errorValue anew and would wipe the failure out.
    if (infillDialog != nullptr) {
        infillDialog->checkValues();
        if (infillDialog->getErrorValue()) {
            errorValue = true;
            return;
        }
    }
    if (extruderDialog != nullptr) {
        extruderDialog->checkValues();
        errorValue = extruderDialog->getErrorValue();
    } else {
        errorValue = false;
    }
}

bool WipeTowersDialog::getErrorValue()
{
    // The result of the last checkValues run; nothing is checked here.
    return errorValue;
}

// --- record and form ---------------------------------------------------------------------

void WipeTowersDialog::updateDataFromGUI(WipeTowerData* data)
{
    if (data == nullptr)
        return;
    // A text that is no number converts to 0, so checkValues has to pass before the form is read
    // into a record.
    data->width = ui.width->text().toDouble();
    data->length = ui.length->text().toDouble();
    data->id = keyFromForm();
    data->rectangular = ui.rectangular->isChecked();
    // An extruder the record already has is filled again in place, so pointers to it stay valid.
    if (data->extruder == nullptr)
        data->extruder = new GCodeExtruder();
    const double layerHeight = ui.defaultLayerHeight->text().toDouble();
    if (extruderDialog != nullptr)
        extruderDialog->SetExtruderConfiguration(data->extruder, layerHeight);
    data->defaultLayerHeight = layerHeight;
    data->insets = ui.insets->text().toInt(nullptr, 10);
    if (infillDialog != nullptr) {
        // The infill dialog hands back a pattern and its kind through these two. The record takes
        // the pattern over, and if none comes back it simply has none, which getConfiguration
        // allows for.
        int kind = 0;
        InfillBase2D* pattern = nullptr;
        infillDialog->SetSlicerConfiguration(kind, pattern);
        delete data->infill;  // the record owns its pattern
        data->infill = pattern;
        data->infillKind = static_cast<InfillKind>(kind);
    }
    // A partly checked box counts as on.
    data->reuseCurrentTool = ui.ReuseCurrentToolForForcedWipeTowers->checkState() != Qt::Unchecked;
}

void WipeTowersDialog::updateGUIFromData(WipeTowerData* data)
{
    if (data == nullptr)
        return;
    // Fills the form and leaves the record unchanged. createFromData depends on this:
    // createWipeTower takes key and sizes from the form even when it is given a record.
    ui.width->setText(numberText(data->width));
    ui.length->setText(numberText(data->length));
    ui.tool->setText(QString::fromUtf8(data->id.tool.c_str()));
    ui.printingPhase->setText(QString::fromUtf8(data->id.printingPhase.c_str()));
    ui.mesh->setText(QString::fromUtf8(data->id.mesh.c_str()));
    // Both are cleared and then one is set, so exactly one shape ends up checked whatever the form
    // showed before.
    ui.rectangular->setChecked(false);
    ui.cylinder->setChecked(false);
    (data->rectangular ? ui.rectangular : ui.cylinder)->setChecked(true);
    if (data->extruder != nullptr && extruderDialog != nullptr)
        extruderDialog->SetFromExtruderConfiguration(*data->extruder);
    ui.defaultLayerHeight->setText(numberText(data->defaultLayerHeight));
    ui.insets->setText(QString::number(data->insets));
    if (data->infill != nullptr && infillDialog != nullptr) {
        infillDialog->SetFromSlicerConfiguration(int(data->infillKind), data->infill);
        infillDialog->updateSliceDialog();
    }
    ui.ReuseCurrentToolForForcedWipeTowers->setChecked(false);
    if (data->reuseCurrentTool)
        ui.ReuseCurrentToolForForcedWipeTowers->setChecked(true);
}

// --- creation ----------------------------------------------------------------------------

void WipeTowersDialog::tellKeyTaken(const WipeTowerId& key)
{
    QMessageBox::information(viewer != nullptr ? static_cast<QWidget*>(viewer) : this, tr("Wipe Towers"),
                             tr("You already set a wipe tower for this tool: %1")
                                 .arg(QString::fromUtf8(key.toString().c_str())));
}

void WipeTowersDialog::buildSceneObjects(const std::string& name, Ogre::ManualObject*& main,
                                         Ogre::ManualObject*& top, Ogre::ManualObject*& bottom)
{
    // Sizes come from the form, not from a record. At a display scale of 10, a width of 20 gives
    // the box 20 and the cylinder a radius of 20 * 10 * 0.5 = 100; the height is 200 for the box
    // and 200 * 10 = 2000 for the cylinder. The cylinder takes the width as its diameter and
    // ignores the length.
    const double s = viewer->displayScale;
    const double w = ui.width->text().toDouble();
    const double l = ui.length->text().toDouble();
    const double h = DisplayHeight * s / 10.0;
    // A box has no separate discs, so these stay null and whoever uses them has to test for that.
    top = bottom = nullptr;
    if (ui.rectangular->isChecked()) {
        // millimetres: the builder multiplies them by the scene scale
        main = viewer->ogreCommon->createPillar(viewer->sceneManager, name, int(w * s / 10.0), int(l * s / 10.0),
                                                int(h));
    } else {
        viewer->ogreCommon->createCylinder(viewer->sceneManager, materialName, name, (w * s / 10.0) * s * 0.5,
                                           CylinderSegments, h * s, bottom, top, main);
    }
    for (Ogre::ManualObject* object : {main, top, bottom}) {
        if (object == nullptr)
            continue;
        // Ogre's scene queries find an object only if their mask shares a bit with these flags.
        object->setQueryFlags(1);
        object->setMaterialName(0, materialName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        // The material is also noted by object, because a height rebuild looks it up there to
        // dress the new object like the old one.
        viewer->objectMaterials[object] = materialName;
    }
}

void WipeTowersDialog::createWipeTower(WipeTowerData* data)
{
    // the user's own tower (not one a project holds): from the profile, at a free place
    const bool fromForm = data == nullptr;
    if (fromForm) {
        // The profile goes in first, because it fills the whole extruder form; the tower's tool is
        // then written over the profile's. Both come before the check, so what is checked is what
        // the tower will use.
        startFromProfile();
        followTowerTool();
    }
    checkValues();
    if (errorValue)
        return;
    const WipeTowerId key = keyFromForm();
    // Looking up an unknown key adds a null entry, and null means free.
    if (idToObject[key] != nullptr) {
        tellKeyTaken(key);
        return;
    }
    if (data == nullptr) {
        data = new WipeTowerData();
        updateDataFromGUI(data);
    }
    ++nodeCounter;
    const std::string name = "wipeTower_" + std::to_string(nodeCounter);

    Ogre::ManualObject* main = nullptr;
    Ogre::ManualObject* top = nullptr;
    Ogre::ManualObject* bottom = nullptr;
    // All three are needed for a scene object. Without them main stays null and the tower is only
    // a row with its record.
    if (viewer != nullptr && viewer->sceneManager != nullptr && viewer->ogreCommon != nullptr) {
        buildSceneObjects(name, main, top, bottom);
        Ogre::SceneNode* node = viewer->sceneManager->getRootSceneNode()->createChildSceneNode(name);
        node->attachObject(main);
        if (top != nullptr)
            node->attachObject(top);
        if (bottom != nullptr)
            node->attachObject(bottom);
        node->setVisible(true, true);
        // A replacement gets the old tower's position from setWipeTower afterwards, and a
        // project's towers are placed by setMeshes, so a free place is looked for only for a new
        // tower of the user's.
        if (fromForm && !replacing) {
            // clear of the models and of the other towers, on the bed
            const std::vector<Ogre::Vector3> places = viewer->placesForCopies(node, 1);
            if (!places.empty()) node->setPosition(places.front());
        }
        viewer->updateOgreWidget();

        const QString treeText = QString("WipeTower_%1_%2_%3").arg(ui.tool->text(), ui.printingPhase->text(),
                                                                  ui.mesh->text());
        auto* treeItem = new QTreeWidgetItem(viewer->ui->treeWidget, QStringList(treeText), TreeItemWipeTower);
        treeItem->setExpanded(true);
        // The tree and the scene find each other through this pair of maps, so both directions are
        // set together.
        viewer->objectTreeItems[main] = treeItem;
        viewer->treeItemObjects[treeItem] = main;
    }
    // Only the main object stands for the tower in the maps; the cylinder's discs do not.
    if (main != nullptr)
        objectToId[main] = key;
    // the discs are in no map; a destroyed tower's entries must not speak for them
    for (Ogre::ManualObject* disc : {top, bottom}) {
        if (disc != nullptr) {
            objectToId.erase(disc);
            objectToRow.erase(disc);
        }
    }
    // without a scene the row and the record stand alone, and the key stays free
    idToObject[key] = main;

    const int row = ui.tableWidget->rowCount();
    ui.tableWidget->setRowCount(row + 1);
    // The row's text is the key as text, and removeWipeTower finds the row by exactly this text.
    auto* item = new QTableWidgetItem(QString::fromUtf8(key.toString().c_str()));
    ui.tableWidget->setItem(row, 0, item);
    // A null object gets no entry here, since all towers without a scene would share it.
    if (main != nullptr)
        objectToRow[main] = item;
    rowToObject[item] = main;
    rowToData[item] = data;
    // setWipeTower finds the tower it has just made through this selection.
    item->setSelected(true);
    emit modified();
}

void WipeTowersDialog::createFromData(std::vector<WipeTowerData*> data)
{
    // Takes over every record in the list: a record is either stored in the maps or deleted here.
    // The form is overwritten for each one and ends up showing the last.
    for (WipeTowerData* record : data) {
        if (record == nullptr)
            continue;
        // createWipeTower returns nothing, so a refusal is recognised by the row count not having
        // grown.
        const int rows = ui.tableWidget->rowCount();
        updateGUIFromData(record);
        createWipeTower(record);
        if (ui.tableWidget->rowCount() == rows)
            deleteRecord(record);  // refused: no map holds it
    }
}

void WipeTowersDialog::setMeshes(std::vector<DAOWipeTowers::DAOWTMI> instances)
{
    // Row n takes placement n, so the list has to be in the table's order and the rows must
    // already exist. Surplus entries on either side are left out.
    const int rows = std::min(ui.tableWidget->rowCount(), int(instances.size()));
    for (int row = 0; row < rows; ++row) {
        Ogre::ManualObject* object = rowToObject[ui.tableWidget->item(row, 0)];
        if (object == nullptr)
            continue;
        const DAOWipeTowers::DAOWTMI& m = instances[size_t(row)];
        if (Ogre::SceneNode* node = object->getParentSceneNode()) {
            node->setScale(float(m.ScaleX), float(m.ScaleY), float(m.ScaleZ));
            // Ogre expects w first, then x, y, z.
            node->setOrientation(float(m.RotationW), float(m.RotationX), float(m.RotationY), float(m.RotationZ));
            node->setPosition(float(m.TranslationX), float(m.TranslationY), float(m.TranslationZ));
        }
        const std::string material = m.MaterialName.toUtf8().toStdString();
        object->setMaterialName(0, material, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        if (viewer != nullptr)
            viewer->objectMaterials[object] = material;
    }
}

// --- selection ---------------------------------------------------------------------------

void WipeTowersDialog::itemSelected(int row, int column)
{
    if (row >= ui.tableWidget->rowCount() || column != 0)
        return;
    // The table's signals are held back while its selection is changed from code.
    const QSignalBlocker block(ui.tableWidget);
    QTableWidgetItem* item = ui.tableWidget->item(row, 0);
    Ogre::ManualObject* object = item != nullptr ? rowToObject[item] : nullptr;
    // A row without a scene object is neither selected in the viewer nor loaded into the form; the
    // view is just redrawn.
    if (object != nullptr) {
        if (viewer != nullptr) {
            viewer->onDeselectAll();
            viewer->selectionJob_OBJECT_ManualObject(object);
        }
        // The row is marked again after the viewer has dropped its selection and selected the
        // tower's object.
        item->setSelected(true);
        updateGUIFromData(rowToData[item]);
    }
    if (viewer != nullptr)
        viewer->updateOgreWidget();
}

void WipeTowersDialog::itemMeshSelected(Ogre::ManualObject* object)
{
    if (object == nullptr)
        return;
    // The way back from a click in the scene to the table. An object that is no tower, a
    // cylinder's disc included, yields null and ends here.
    QTableWidgetItem* item = objectToRow[object];
    if (item == nullptr)
        return;
    // An item that is currently out of the table has no table widget and cannot be selected.
    if (item->tableWidget() != nullptr)
        item->setSelected(true);
    updateWipeTowerTab(item);
}

void WipeTowersDialog::updateWipeTowerTab(QTableWidgetItem* item)
{
    if (item == nullptr)
        return;
    if (WipeTowerData* record = rowToData[item])
        updateGUIFromData(record);
}

void WipeTowersDialog::unselectAllItems()
{
    for (int row = 0; row < ui.tableWidget->rowCount(); ++row)
        if (QTableWidgetItem* item = ui.tableWidget->item(row, 0))
            item->setSelected(false);
}

void WipeTowersDialog::getTRS(Ogre::ManualObject* object, Ogre::Vector3& position, Ogre::Vector3& scale,
                              Ogre::Quaternion& orientation)
{
    Ogre::SceneNode* node = object != nullptr ? object->getParentSceneNode() : nullptr;
    // Without a node the three outputs stay as they were, so callers set them to zero position,
    // unit scale and identity rotation beforehand.
    if (node == nullptr)
        return;
    position = node->getPosition();
    scale = node->getScale();
    orientation = node->getOrientation();
}

// --- replacing and removing --------------------------------------------------------------

void WipeTowersDialog::setWipeTower()
{
    // Replaces the one selected tower by what the form says now. With none selected nothing
    // happens; with several, the user is asked to choose.
    const QList<QTableWidgetItem*> selected = ui.tableWidget->selectedItems();
    if (selected.size() > 1) {
        QMessageBox::critical(this, tr("Wipe Towers"), tr("Please select only one wipe tower"));
        return;
    }
    if (selected.isEmpty())
        return;
    // createWipeTower does this and the check again, but by then the old tower is gone. Checking
    // here first means a bad form leaves the old tower standing.
    followTowerTool();
    checkValues();
    if (errorValue)
        return;
    Ogre::ManualObject* object = rowToObject[selected.front()];
    if (object == nullptr)
        return;
    // a key that another tower holds refuses the replacement before anything is deleted
    const WipeTowerId key = keyFromForm();
    // Null means the key is free, so the tower may change its tool, phase or mesh; the same object
    // means the key is unchanged. Only another tower's key is refused.
    Ogre::ManualObject* holder = idToObject[key];
    if (holder != nullptr && holder != object) {
        tellKeyTaken(key);
        return;
    }
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    // Read before the deletion, because the node holding the placement goes with the tower.
    getTRS(object, position, scale, orientation);

    // The old tower has to go first: if the key is unchanged, createWipeTower would refuse it as
    // taken.
    deleteHelper();
    replacing = true;
    createWipeTower();
    replacing = false;

    Ogre::SceneNode* node = nullptr;
    // The new tower is the selected one. Without a scene there is no node, and the saved placement
    // is dropped.
    for (QTableWidgetItem* item : ui.tableWidget->selectedItems())
        if (Ogre::ManualObject* made = rowToObject[item])
            if (made->getParentSceneNode() != nullptr)
                node = made->getParentSceneNode();
    if (node != nullptr) {
        node->setPosition(position);
        node->setScale(scale);
        node->setOrientation(orientation);
    }
}

void WipeTowersDialog::deleteHelper()
{
    // The list is fetched once up front, because removeWipeTower takes every item out of the table
    // and puts the rest back, which loses the selection.
    const QList<QTableWidgetItem*> selected = ui.tableWidget->selectedItems();
    for (QTableWidgetItem* item : selected) {
        Ogre::ManualObject* object = rowToObject[item];
        if (object == nullptr) {
            const int row = item->row();
            if (row >= 0)
                delete ui.tableWidget->takeItem(row, 0);
            continue;
        }
        // The maps are cleared while the object still exists. The viewer's deletion of the node
        // reports its objects to removeWipeTower again, which then finds no row left to remove.
        removeWipeTower(object);  // deletes the item
        if (viewer != nullptr && object->getParentSceneNode() != nullptr) {
            const QSignalBlocker block(viewer->ui->treeWidget);
            viewer->onDeleteHelper(object->getParentSceneNode());
            // The viewer must not keep a pointer to the node whose deletion was just asked for.
            viewer->selectedNode = nullptr;
        }
    }
    // Taking an item out leaves an empty row behind; this round trip closes such gaps.
    putItemsBack(takeItems());
    if (viewer != nullptr)
        viewer->updateOgreWidget();
    emit modified();
}

std::vector<QTableWidgetItem*> WipeTowersDialog::takeItems()
{
    // takeItem hands the item over without deleting it, so the caller owns the items until they
    // are put back or deleted. The row count is unchanged and the order is kept.
    std::vector<QTableWidgetItem*> items;
    for (int row = 0; row < ui.tableWidget->rowCount(); ++row)
        if (QTableWidgetItem* item = ui.tableWidget->takeItem(row, 0))
            items.push_back(item);
    return items;
}

void WipeTowersDialog::putItemsBack(const std::vector<QTableWidgetItem*>& items)
{
    // The cells are empty at this point, so shrinking the table deletes no item. The same item
    // pointers return, which keeps the maps keyed by them valid: of three items with one dropped,
    // two rows remain.
    ui.tableWidget->setRowCount(int(items.size()));
    for (size_t row = 0; row < items.size(); ++row)
        ui.tableWidget->setItem(int(row), 0, items[row]);
}

void WipeTowersDialog::removeWipeTower(Ogre::ManualObject* object)
{
    // Copied, not referenced. An unknown object gets a default key here, and its empty tool marks
    // it as no tower.
    const WipeTowerId key = objectToId[object];
    Ogre::ManualObject* holder = key.tool.empty() ? nullptr : idToObject[key];
    // no tower, or the address of a destroyed tower's object taken by a new object while
    // another tower holds the key
    if (key.tool.empty() || (holder != nullptr && holder != object)) {
        emit modified();
        return;
    }
    // The key is free again from here, so firstFreeTool and createWipeTower can hand it out.
    idToObject[key] = nullptr;
    const QString keyText = QString::fromUtf8(key.toString().c_str());
    std::vector<QTableWidgetItem*> kept;
    for (QTableWidgetItem* item : takeItems()) {
        if (item->text() != keyText) {
            kept.push_back(item);
            continue;
        }
        rowToObject[item] = nullptr;
        objectToRow[object] = nullptr;
        // Freed and then set to null, so that removeAll and the destructor, which delete every
        // record in the map, do not free it a second time.
        deleteRecord(rowToData[item]);
        rowToData[item] = nullptr;
        delete item;
    }
    putItemsBack(kept);
    emit modified();
}

void WipeTowersDialog::removeAll()
{
    // Empties maps, records and rows but leaves the scene objects. destroyTowerObjects finds them
    // through rowToObject, so it has to run before this if they are to go as well.
    objectToId.clear();
    idToObject.clear();
    rowToObject.clear();
    objectToRow.clear();
    for (auto& entry : rowToData)
        deleteRecord(entry.second);
    rowToData.clear();
    for (QTableWidgetItem* item : takeItems())
        delete item;
    ui.tableWidget->setRowCount(0);
    emit modified();
}

void WipeTowersDialog::destroyTowerObjects()
{
    if (viewer == nullptr || viewer->sceneManager == nullptr)
        return;
    // The nodes are collected first, because deleting one leads back into removeWipeTower, which
    // writes to the map being read here.
    std::vector<Ogre::SceneNode*> nodes;
    for (const auto& entry : rowToObject)
        if (entry.second != nullptr && entry.second->getParentSceneNode() != nullptr)
            nodes.push_back(entry.second->getParentSceneNode());
    for (Ogre::SceneNode* node : nodes)
        viewer->onDeleteHelper(node);  // tells removeWipeTower of each of its objects
}

// --- menus and sub-dialogs ---------------------------------------------------------------

void WipeTowersDialog::showContextMenu(QPoint position)
{
    QMenu menu(this);
    QAction* remove = menu.addAction(tr("Delete"));
    // The position is relative to the table's viewport, not to the dialog. exec waits for the
    // choice and returns null when the menu is dismissed.
    QAction* chosen = menu.exec(ui.tableWidget->viewport()->mapToGlobal(position));
    if (chosen == nullptr)
        return;
    // Deletes the selected rows; the position serves only to place the menu.
    if (chosen == remove)
        deleteHelper();
    else
        SLOG_WARNING(Window) << "showContextMenu" << " : no such menu entry ";
}

void WipeTowersDialog::showExtruderDialog()
{
    if (extruderDialog != nullptr)
        showRaiseActivate(extruderDialog);
}

void WipeTowersDialog::showInfillDialog()
{
    if (infillDialog != nullptr)
        showRaiseActivate(infillDialog);
}

bool WipeTowersDialog::replaceExtruderAsked(const QString& source)
{
    // Only Yes counts; closing the box leaves the extruder as it is.
    return QMessageBox::question(
               this, tr("Wipe Towers"),
               tr("Do you want to replace existing extruder configurations with the default extruder from %1 ?")
                   .arg(source),
               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void WipeTowersDialog::useQuickSlicerDefaultExtruder()
{
    // The question stands last in the condition, so the user is not asked when there is no source
    // to copy from.
    if (viewer == nullptr || viewer->quickSliceDialog == nullptr || !replaceExtruderAsked("Quick Slicer"))
        return;
    viewer->quickSliceDialog->setExtruderDialogFromDefaultExtruder(extruderDialog);
    // the copy fills the form only; a tower takes the dialog's record, as after its OK
    if (extruderDialog != nullptr)
        extruderDialog->setModelFromGUI();
    // Applies the new extruder to the selected tower and sets its tool back to the tower's. With
    // no tower selected, the settings just stay in the extruder dialog for the next one.
    setWipeTower();
}

void WipeTowersDialog::useSlicerDefaultExtruder()
{
    if (viewer == nullptr || viewer->sliceDialog == nullptr || !replaceExtruderAsked("Slicer"))
        return;
    // the detailed slicer's default extruder as last accepted there
    ExtruderDialog* source = viewer->sliceDialog->form.defaultExtruderDialog;
    if (source != nullptr && extruderDialog != nullptr)
        copyExtruderDialog(source, extruderDialog);
    setWipeTower();
}

// --- the slicer's side ------------------------------------------------------------------

void WipeTowersDialog::getConfiguration(WipeTowerConfiguration* configuration)
{
    if (configuration == nullptr)
        return;
    // entries hold copies of the extruder and pattern: a job outlives the rows it came from
    configuration->towers.clear();
    // Entries follow the table's order. Rows without a scene object or record are left out, as a
    // tower that stands nowhere has no position to print at.
    for (int row = 0; row < ui.tableWidget->rowCount(); ++row) {
        QTableWidgetItem* item = ui.tableWidget->item(row, 0);
        // find is used because the subscript would add an entry for every unknown item; a null
        // item is harmless here and sorted out by the next test.
        const auto object = rowToObject.find(item);
        if (item == nullptr || object == rowToObject.end() || object->second == nullptr)
            continue;
        const auto record = rowToData.find(item);
        if (record == rowToData.end() || record->second == nullptr)
            continue;
        const WipeTowerData& data = *record->second;
        WipeTowerConfigurationEntry entry;
        entry.width = data.width;
        entry.length = data.length;
        entry.id = data.id;
        entry.rectangular = data.rectangular;
        entry.extruder = data.extruder != nullptr ? std::make_shared<GCodeExtruder>(*data.extruder) : nullptr;
        entry.defaultLayerHeight = data.defaultLayerHeight;
        entry.insetsCount = uint32_t(data.insets);
        entry.infillKind = static_cast<InfillKind>(data.infillKind);
        entry.infill = data.infill != nullptr ? data.infill->clone() : nullptr;
        entry.reuseCurrentTool = data.reuseCurrentTool;
        // Values for an object without a node, which getTRS leaves untouched.
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
        Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
        // The placement is read from the scene at the time of the call, not from the record, so a
        // tower moved in the viewer is printed where it stands now.
        getTRS(object->second, position, scale, orientation);
        entry.positionX = double(position.x);
        entry.positionY = double(position.y);
        entry.positionZ = double(position.z);
        entry.scaleX = double(scale.x);
        entry.scaleY = double(scale.y);
        entry.scaleZ = double(scale.z);
        entry.orientationW = double(orientation.w);
        entry.orientationX = double(orientation.x);
        entry.orientationY = double(orientation.y);
        entry.orientationZ = double(orientation.z);
        configuration->towers.push_back(entry);
    }
}

bool WipeTowersDialog::towerOf(const WipeTowerId& id, Ogre::ManualObject*& object, QTableWidgetItem*& row) const
{
    // True only if key, object, row and record are all there. On false, object and row may be
    // partly set or untouched, so callers start them as null and rely on the result.
    const auto byId = idToObject.find(id);
    object = byId != idToObject.end() ? byId->second : nullptr;
    if (object == nullptr)
        return false;
    const auto byObject = objectToRow.find(object);
    row = byObject != objectToRow.end() ? byObject->second : nullptr;
    if (row == nullptr)
        return false;
    const auto record = rowToData.find(row);
    return record != rowToData.end() && record->second != nullptr;
}

void WipeTowersDialog::updateHeightsFromSlicer_Update(WipeTowerId id, double height)
{
    Ogre::ManualObject* old = nullptr;
    QTableWidgetItem* row = nullptr;
    if (!towerOf(id, old, row))
        return;
    if (viewer == nullptr || viewer->sceneManager == nullptr || viewer->ogreCommon == nullptr)
        return;
    // The sizes come from the record, not from the form, which may be showing another tower.
    const WipeTowerData& data = *rowToData[row];
    ++rebuildCounter;
    const std::string name = "wipeTowerZ_" + std::to_string(rebuildCounter);

    const double s = viewer->displayScale;
    // For a height of 35 at a display scale of 10, the box gets 35 and the cylinder 35 * 10 = 350,
    // the same units as in buildSceneObjects.
    const double h = height * s / 10.0;
    Ogre::ManualObject* main = nullptr;
    Ogre::ManualObject* top = nullptr;
    Ogre::ManualObject* bottom = nullptr;
    if (data.rectangular) {
        main = viewer->ogreCommon->createPillar(viewer->sceneManager, name, int(data.width * s / 10.0),
                                                int(data.length * s / 10.0), int(h));
    } else {
        viewer->ogreCommon->createCylinder(viewer->sceneManager, materialName, name,
                                           (data.width * s / 10.0) * s * 0.5, CylinderSegments, h * s, bottom,
                                           top, main);
        for (Ogre::ManualObject* disc : {top, bottom}) {
            if (disc == nullptr)
                continue;
            disc->setQueryFlags(1);
            disc->setMaterialName(0, materialName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
            viewer->objectMaterials[disc] = materialName;
        }
    }
    // Nothing of the old tower has been touched up to here, so it stays in place if no new object
    // was made.
    if (main == nullptr)
        return;
    main->setQueryFlags(1);
    const auto material = viewer->objectMaterials.find(old);
    // Keeps the material the tower had, such as one set by setMeshes; without an entry the default
    // is used.
    const std::string kept = material != viewer->objectMaterials.end() ? material->second : materialName;
    main->setMaterialName(0, kept, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    viewer->objectMaterials[main] = kept;

    // the old objects (box, or side wall and discs) are destroyed, and their addresses leave
    // every map, so a later object at one of them is no tower
    std::vector<Ogre::MovableObject*> previous;
    // The node itself stays and only its objects are exchanged, so position, scale and rotation
    // carry over. The old objects are listed before they are detached, as the node no longer knows
    // them afterwards.
    if (Ogre::SceneNode* node = old->getParentSceneNode()) {
        for (unsigned short i = 0; i < node->numAttachedObjects(); ++i)
            previous.push_back(node->getAttachedObject(i));
        node->detachAllObjects();
        node->attachObject(main);
        if (top != nullptr)
            node->attachObject(top);
        if (bottom != nullptr)
            node->attachObject(bottom);
    } else {
        previous.push_back(old);
    }

    // The old object leaves the maps and the new one takes over its key and row. rowToData needs
    // no change, because the record belongs to the row and not to the object.
    objectToRow.erase(old);
    objectToId.erase(old);
    objectToRow[main] = row;
    rowToObject[row] = main;
    idToObject[id] = main;
    objectToId[main] = id;
    const auto treeItem = viewer->objectTreeItems.find(old);
    if (treeItem != viewer->objectTreeItems.end()) {
        // The tree item is read before the entry is erased, then tied to the new object, so the
        // tree keeps its entry for the tower.
        QTreeWidgetItem* item = treeItem->second;
        viewer->objectTreeItems.erase(treeItem);
        if (item != nullptr) {
            viewer->objectTreeItems[main] = item;
            viewer->treeItemObjects[item] = main;
        }
    }
    // Destruction comes last, after the lookups that needed the old address. The new object is not
    // in this list, so the entries just made for it survive.
    for (Ogre::MovableObject* object : previous) {
        viewer->objectMaterials.erase(object);
        if (auto* manual = dynamic_cast<Ogre::ManualObject*>(object)) {
            objectToRow.erase(manual);
            objectToId.erase(manual);
            viewer->objectTreeItems.erase(manual);
        }
        viewer->sceneManager->destroyMovableObject(object);
    }
}

void WipeTowersDialog::updateHeightsFromSlicer()
{
    // The scheduling and reuse reports go out first, before any tower is rebuilt.
    wipeTowersStatus();
    // The job is held weakly; locking it keeps it alive to the end of this method.
    const std::shared_ptr<CommonSlicer> job = slicer.lock();
    if (job == nullptr)
        return;
    std::vector<ToolIntervals> intervals;
    computeMaxWipeTowerForEachMesh(*job, intervals);

    // Counts in how many instances each tool appears. With T0 and T1 in the first and T1 in the
    // second, T0 has 1 and T1 has 2: T0 gets one tower without a mesh, T1 one for each mesh.
    std::map<std::string, int> users;  // instances per tool
    for (const ToolIntervals& perInstance : intervals)
        for (const auto& entry : perInstance)
            ++users[entry.first];
    // the top of the instance's model slice at `index`; 0 without one
    auto heightAt = [&job](size_t instance, uint32_t index) {
        if (instance >= job->slices.size() || index >= job->slices[instance].size())
            return 0.0;
        const SliceLayer* slice = job->slices[instance][index];
        return slice != nullptr ? slice->accZHeight : 0.0;
    };
    // a job printed with one tool changes no tool, so no tower is ever printed: listing one
    // as missing would report a critical issue for every single-tool print
    const bool severalTools = users.size() > 1;
    // A tower that exists is brought to the new height; one that does not is listed, provided the
    // job changes tools at all.
    auto rebuildOrList = [this, severalTools](const WipeTowerId& key, double height,
                                              std::vector<WipeTowerId>& missing) {
        Ogre::ManualObject* object = nullptr;
        QTableWidgetItem* row = nullptr;
        if (towerOf(key, object, row))
            updateHeightsFromSlicer_Update(key, height);
        else if (severalTools)
            missing.push_back(key);
    };

    std::vector<WipeTowerId> missingUnique;
    for (const auto& [tool, count] : users) {
        if (count != 1)
            continue;
        // Exactly one instance uses this tool; its last slice with the tool gives the tower's
        // height.
        for (size_t i = 0; i < intervals.size(); ++i) {
            const auto found = intervals[i].find(tool);
            if (found == intervals[i].end())
                continue;
            rebuildOrList(WipeTowerId{tool, "", ""}, heightAt(i, found->second.last), missingUnique);
            break;
        }
    }

    // A tool shared by several instances needs a tower for each, keyed by the instance's number as
    // mesh text. In the example above T1 gives mesh "0" and mesh "1", so a tower for T1 with an
    // empty mesh does not match and both are listed as missing.
    std::map<WipeTowerId, ToolInterval> meshSpecific;
    for (size_t i = 0; i < intervals.size(); ++i)
        for (const auto& [tool, interval] : intervals[i])
            if (users[tool] >= 2)
                meshSpecific[WipeTowerId{tool, "", std::to_string(i)}] = interval;
    std::vector<WipeTowerId> missingMesh;
    for (const auto& [key, interval] : meshSpecific) {
        // The text was made by std::to_string just above, so the conversion cannot fail.
        const size_t instance = size_t(std::stoul(key.mesh));
        rebuildOrList(key, heightAt(instance, interval.last), missingMesh);
    }

    QString report;
    auto list = [&report](const QString& heading, const std::vector<WipeTowerId>& keys) {
        if (keys.empty())
            return;
        report += "<h1>" + heading + "</h1><ul>";
        for (const WipeTowerId& key : keys)
            report += "<li>" + QString::fromUtf8(key.toString().c_str()) + "</li>";
        report += "</ul>";
    };
    list(tr("Missing unique wipe towers"), missingUnique);
    list(tr("Missing mesh specific wipe towers"), missingMesh);
    // The report is added after what the page already shows, so the messages from wipeTowersStatus
    // stay.
    if (!report.isEmpty() && statusReport != nullptr && statusReport->criticalTextEdit != nullptr)
        statusReport->criticalTextEdit->setHtml(statusReport->criticalTextEdit->toHtml() + report);
}

bool WipeTowersDialog::singleToolChangeForEachMesh()
{
    const std::shared_ptr<CommonSlicer> job = slicer.lock();
    // Without a job there is nothing that changes tools, hence true.
    if (job == nullptr)
        return true;
    // The longer of the two lists, so the index of a raft table or a model table fits either way.
    const size_t instances = std::max(job->slices.size(), job->raftSlices.size());
    // One tool per instance, shared by its raft and its model, and empty until the first layer
    // with a tool. Layers T0, none, T0 pass; a raft with T0 under a model with T1 fails, as two
    // tools within one layer do.
    std::vector<std::string> remembered(instances);
    for (const std::vector<SliceTable>* tables : {&job->raftSlices, &job->slices}) {
        for (size_t i = 0; i < tables->size(); ++i) {
            for (const SliceLayer* slice : (*tables)[i]) {
                if (slice == nullptr)
                    continue;
                std::vector<std::string> tools;
                getRawTools(slice->travelOrder, tools, true);
                if (tools.size() > 1) {
                    // The text is put together only when debug logging will take it, which spares
                    // the work for a large job.
                    if (logging::enabled(LogLevel::Debug, LogCategory::Window)) {
                        std::ostringstream found;
                        found << "singleToolChangeForEachMesh" << " Error detected more than one tool ";
                        for (size_t k = 0; k < tools.size(); ++k)
                            found << "\n" << "singleToolChangeForEachMesh" << " tools[ " << k << " ] = " << tools[k];
                        SLOG_DEBUG(Window) << found.str();
                    }
                    return false;
                }
                if (tools.size() == 1) {
                    if (remembered[i].empty()) {
                        remembered[i] = tools[0];
                    } else if (remembered[i] != tools[0]) {
                        SLOG_DEBUG(Window) << "singleToolChangeForEachMesh"
                                           << " Error different tool at a given layer ";
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

void WipeTowersDialog::wipeTowersStatus()
{
    if (slicer.expired())
        return;
    const bool single = singleToolChangeForEachMesh();
    if (statusReport != nullptr && statusReport->infoTextEdit != nullptr) {
        const QString sentence =
            single ? tr("Single Tool Change for each mesh: scheduling can be continuous, or one mesh after each if "
                        "there is no mesh intersection")
                   : tr("At least a mesh is having more than one Tool Change: scheduling can be continuous");
        statusReport->infoTextEdit->setHtml(statusReport->infoTextEdit->toHtml() + "<h1>"
                                            + tr("Wipe Towers Scheduling Status") + "</h1>" + sentence);
    }
    QString report;
    // The check comes first in the condition because it fills the report. The text contains
    // headings even when nothing is wrong, so it is the result that decides whether to show it.
    if (checkReuseWipeTowerErrors(report) && statusReport != nullptr && statusReport->criticalTextEdit != nullptr)
        statusReport->criticalTextEdit->setHtml(statusReport->criticalTextEdit->toHtml() + report);
}

bool WipeTowersDialog::checkReuseWipeTowerErrors(QString& report)
{
    const std::shared_ptr<CommonSlicer> job = slicer.lock();
    if (job == nullptr)
        return false;
    bool any = false;
    QString collected;
    for (size_t n = 0; n < job->slices.size(); ++n) {
        // Each mesh gets its heading and list whether or not it has errors; `any` records whether
        // an entry was really added.
        collected += tr("<h2>Problem at Mesh") + QString::number(n) + tr("</h2>") + "<ul>";
        const SliceTable& table = job->slices[n];
        for (size_t k = 0; k < table.size(); ++k) {
            const SliceLayer* slice = table[k];
            if (slice == nullptr)
                continue;
            // the planner keys its reuse errors by the towers' key texts; listed in the
            // order of their tool and mesh numbers, not of the texts
            std::vector<std::string> keys;
            keys.reserve(slice->auxiliaryMap.size());
            for (const auto& error : slice->auxiliaryMap)
                keys.push_back(error.first);
            // Sorted as numbers, so the entry for T2 stands above the one for T10 within a slice.
            std::sort(keys.begin(), keys.end(), numberedTextLess);
            for (const std::string& key : keys) {
                collected += "<li>" + tr(" Slice Index:") + QString::number(k) + tr(" Id :")
                             + QString::fromUtf8(key.c_str()) + "</li>";
                any = true;
            }
        }
        collected += "</ul>";
    }
    // Added to the caller's text even when no error was found; callers go by the returned value.
    report += tr("<h1>Wipe Towers Reuse Errors</h1>")
              + tr("Please check the wipe towers for those that are missing, or check the scheduling parameters")
              + collected;
    return any;
}
