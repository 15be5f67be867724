/*
 * Ties the supports form to the record of one chosen model instance and draws its support surfaces
 * and pillars in the viewer. setSelectedMesh picks the instance; the other methods look it up
 * again through selectedSupport. The form holds millimetres, the record micrometres. An edit
 * copies the form into the record and sets modifiedFlag, and the next generation or display
 * switched on generates the supports again and clears it. Check boxes draw through their slots,
 * also when code sets them, so the order of filling the form matters. The selection page lists one
 * cell of the grid: gridY picks the row, gridX the cell in it.
 */
#include "dialogs/SupportDialog.h"

#include <cmath>

#include <Ogre.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTableWidget>

#include "app/FieldChecks.h"
#include "geometry/Log.h"
#include "slicing/supports/FaceSupports.h"
#include "ui_supportsDialog.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"

namespace {

// Truncation toward zero of a millimetre text into micrometres (times `scale` more).
int64_t micrometres(const QLineEdit* field, double scale = 1000.0)
{
    return int64_t(std::trunc(field->text().toDouble() * scale));
}

// Six significant digits without trailing zeros: 0.4 stays "0.4", 1234.5678 becomes "1234.57", and
// from a million on the text takes an exponent, as in "1e+06".
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// Makes a table cell the user can select but not type into. The caller hands the item to setItem,
// and the table owns it from then on.
QTableWidgetItem* fixedItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace

// setupUi has to run before the connections, since it creates the widgets they name. The check
// boxes use stateChanged, which also fires when code changes the state, so setShowBoxes and the
// generation set off the same slots as a click.
SupportDialog::SupportDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(new Ui::supportsDialog)
{
    ui->setupUi(this);
    connect(ui->showSupportsSurfaces, &QCheckBox::stateChanged, this, &SupportDialog::onShowSupportsSurfaces);
    connect(ui->showPillarSupportsSurfaces, &QCheckBox::stateChanged, this,
            &SupportDialog::onShowPillarSupportsSurfaces);
    connect(ui->showReverseSupportsSurfaces, &QCheckBox::stateChanged, this,
            &SupportDialog::onShowReverseSupportsSurfaces);
    connect(ui->showBedPillars, &QCheckBox::stateChanged, this, &SupportDialog::onShowBedPillars);
    connect(ui->showObjPillars, &QCheckBox::stateChanged, this, &SupportDialog::onShowObjPillars);
    connect(ui->showNormalValues, &QCheckBox::stateChanged, this, &SupportDialog::onShowNormalValues);
    connect(ui->clearSupports, &QPushButton::released, this, &SupportDialog::cleanupPillars);
    // The lambda calls the generator with its default arguments, as released carries none that
    // could choose the pillars.
    connect(ui->generateSupportsSurface, &QPushButton::released, this,
            [this] { generatePillarsFromSupportSurfaces(); });
    connect(ui->generateOnlyBedSupportsSurface, &QPushButton::released, this,
            &SupportDialog::generateOnlyPlaterPillarsFromSupportSurfaces);
    connect(ui->usePaintedSupports, &QPushButton::released, this, &SupportDialog::usePaintedFaces);
    for (QLineEdit* field : {ui->overhangsAngle, ui->width, ui->length, ui->bedMinimumZHeight,
                             ui->modelMinimumZHeight, ui->mergePillarsMaxZHeight, ui->minSupportSurfaceArea})
        connect(field, &QLineEdit::editingFinished, this, &SupportDialog::meshConfigurationUpdateFromGUI);
    // These three fields get a second slot. Slots run in the order of connection, so the record is
    // updated before the area is compared with the pillar's surface.
    for (QLineEdit* field : {ui->width, ui->length, ui->minSupportSurfaceArea})
        connect(field, &QLineEdit::editingFinished, this, &SupportDialog::checkMinSupportSurfaceArea);
    // activated reports a user's pick even of the entry already shown; currentIndexChanged also
    // reports changes made by code, on which updateSelectionGridXGridY, selectGridCell and the
    // context menu rely to refill the pillar table.
    connect(ui->gridX, qOverload<int>(&QComboBox::activated), this, &SupportDialog::selectionGridX);
    connect(ui->gridX, qOverload<int>(&QComboBox::currentIndexChanged), this, &SupportDialog::selectionGridX);
    connect(ui->gridY, qOverload<int>(&QComboBox::activated), this, &SupportDialog::selectionGridY);
    connect(ui->gridY, qOverload<int>(&QComboBox::currentIndexChanged), this, &SupportDialog::selectionGridY);
    connect(ui->tablePillars, &QWidget::customContextMenuRequested, this, &SupportDialog::customMenuSelectionTab);
    connect(ui->load, &QPushButton::released, this, &SupportDialog::load);
    connect(ui->save, &QPushButton::released, this, &SupportDialog::save);
    connect(ui->tableWidget, &QWidget::customContextMenuRequested, this,
            &SupportDialog::customMenuConfigurationsTab);
}

SupportDialog::~SupportDialog()
{
    // Frees just the struct of pointers; the widgets are children of the dialog and go with it in
    // the base class destructor.
    delete ui;
}

// Looks up the pair (entry, instance) in the viewer's list at each call instead of keeping a
// pointer, so indexes that are out of range after the list shrinks give null. Null also stands for
// no viewer and no selection yet; callers have to test it.
MeshInstanceSupport* SupportDialog::selectedSupport() const
{
    if (viewer_ == nullptr || selectedMesh == nullptr)
        return nullptr;
    const auto& entries = viewer_->meshList.entries;
    if (selectedMesh->first >= entries.size())
        return nullptr;
    const auto& supports = entries[selectedMesh->first].supports;
    return selectedMesh->second < supports.size() ? supports[selectedMesh->second] : nullptr;
}

// Asks the 3D view for a new frame. It hides QWidget::repaint, so an unqualified call in this
// class does not redraw the dialog itself.
void SupportDialog::repaint()
{
    if (viewer_ != nullptr && viewer_->ogreWidget != nullptr)
        viewer_->ogreWidget->requestRender();
}

// The signal goes out with each true, even if the flag was already set, and not with false. The
// generating methods clear modifiedFlag directly.
void SupportDialog::setModified(bool value)
{
    modifiedFlag = value;
    if (value)
        emit modified();
}

// --- form and record ---------------------------------------------------------------------

void SupportDialog::updateConfigurationFromGUI(MeshInstanceSupport* support)
{
    // A reference, so the assignments below change the instance's own record at once. Each field
    // is taken over, whichever one was edited.
    GridSupportSettings& c = support->uiConf;
    c.gridXInc = micrometres(ui->width);
    c.gridYInc = micrometres(ui->length);
    c.supportAngle = ui->overhangsAngle->text().toDouble();
    c.bedMinimumZHeight = micrometres(ui->bedMinimumZHeight);
    c.modelMinimumZHeight = micrometres(ui->modelMinimumZHeight);
    c.mergeMaximumZHeight = micrometres(ui->mergePillarsMaxZHeight);
    // An area needs the factor twice: 2.5 square millimetres become 2500000 square micrometres.
    // updateGUIFromConfiguration divides by the same 1000000.
    c.minSupportSurfaceArea = micrometres(ui->minSupportSurfaceArea, 1000.0 * 1000.0);
    // partially checked counts as checked
    c.showPillarSupportsSurfaces = ui->showPillarSupportsSurfaces->checkState() != Qt::Unchecked;
    c.showReverseSupportsSurfaces = ui->showReverseSupportsSurfaces->checkState() != Qt::Unchecked;
    c.showSupportsSurfaces = ui->showSupportsSurfaces->checkState() != Qt::Unchecked;
    c.showBedPillars = ui->showBedPillars->checkState() != Qt::Unchecked;
    c.showObjPillars = ui->showObjPillars->checkState() != Qt::Unchecked;
    c.showNormalValues = ui->showNormalValues->checkState() != Qt::Unchecked;
    SLOG_DEBUG(Supports) << "updateConfigurationFromGUI" << " gridXInc = " << c.gridXInc << " gridYInc = " << c.gridYInc
                         << " supportAngle = " << c.supportAngle << " bedMinimumZHeight = " << c.bedMinimumZHeight
                         << " modelMinimumZHeight = " << c.modelMinimumZHeight
                         << " mergeMaximumZHeight = " << c.mergeMaximumZHeight
                         << " minSupportSurfaceArea = " << c.minSupportSurfaceArea
                         << " showPillarSupportsSurfaces = " << c.showPillarSupportsSurfaces
                         << " showReverseSupportsSurfaces = " << c.showReverseSupportsSurfaces;
}

// Sets the boxes from the record's flags, and a box whose state changes runs its display slot.
// With `loaded` the support surface box follows the record and the normal values box is left as it
// stands; without it, the other way round.
void SupportDialog::setShowBoxes(const GridSupportSettings& flags, bool loaded)
{
    const GridSupportSettings copy = flags;  // each box's slot rewrites the record's flags
    auto state = [](bool on) { return on ? Qt::Checked : Qt::Unchecked; };
    ui->showPillarSupportsSurfaces->setCheckState(state(copy.showPillarSupportsSurfaces));
    ui->showReverseSupportsSurfaces->setCheckState(state(copy.showReverseSupportsSurfaces));
    if (loaded)
        ui->showSupportsSurfaces->setCheckState(state(copy.showSupportsSurfaces));
    ui->showBedPillars->setCheckState(state(copy.showBedPillars));
    ui->showObjPillars->setCheckState(state(copy.showObjPillars));
    if (!loaded)
        ui->showNormalValues->setCheckState(state(copy.showNormalValues));
}

// Fills the form and the table of configurations from the record. setText does not emit
// editingFinished, so filling the text fields neither rewrites the record nor sets modifiedFlag.
void SupportDialog::updateGUIFromConfiguration(MeshInstanceSupport* support)
{
    const GridSupportSettings& c = support->uiConf;
    ui->width->setText(number(double(c.gridXInc) / 1000.0));
    ui->length->setText(number(double(c.gridYInc) / 1000.0));
    ui->overhangsAngle->setText(number(c.supportAngle));
    ui->bedMinimumZHeight->setText(number(double(c.bedMinimumZHeight) / 1000.0));
    ui->modelMinimumZHeight->setText(number(double(c.modelMinimumZHeight) / 1000.0));
    ui->mergePillarsMaxZHeight->setText(number(double(c.mergeMaximumZHeight) / 1000.0));
    ui->minSupportSurfaceArea->setText(number(double(c.minSupportSurfaceArea) / 1000000.0));
    // Has to follow the text fields. A box that changes state ends its slot with
    // updateConfigurationFromGUI, which reads the whole form back; done earlier, it would write
    // the texts of the formerly selected instance into this record.
    setShowBoxes(c, false);

    // One read-only row per stored configuration, lengths turned back into millimetres: a step of
    // 2500 shows as "2.5".
    const QVector<GridSupportConfiguration>& list = support->configurations->configurations;
    QTableWidget* table = ui->tableWidget;
    table->clearContents();
    table->setColumnCount(6);
    table->setRowCount(list.size());
    for (int row = 0; row < list.size(); ++row) {
        const GridSupportConfiguration& k = list[row];
        table->setItem(row, 0, fixedItem(k.isDefault ? QStringLiteral("Y") : QStringLiteral("N")));
        table->setItem(row, 1, fixedItem(k.Name));
        table->setItem(row, 2, fixedItem(k.Description));
        table->setItem(row, 3, fixedItem(number(k.supportAngle)));
        table->setItem(row, 4, fixedItem(number(double(k.gridXInc) / 1000.0)));
        table->setItem(row, 5, fixedItem(number(double(k.gridYInc) / 1000.0)));
    }
}

void SupportDialog::setSelectedMesh(std::pair<uint32_t, uint32_t> indexes)
{
    // The indexes are stored before anything else because selectedSupport reads them, here and in
    // the slots that filling the form sets off. Indexes that match no instance stay stored, and
    // the form then keeps its former contents.
    if (selectedMesh == nullptr)
        selectedMesh = std::make_unique<std::pair<uint32_t, uint32_t>>();
    *selectedMesh = indexes;
    MeshInstanceSupport* support = selectedSupport();
    if (support == nullptr)
        return;
    updateGUIFromConfiguration(support);
    support->updateGridPosition();
    // The warning needs all three: a transformed model, a visible dialog and at least one enabled
    // pillar. A selection made while the dialog is hidden therefore opens no box.
    if (support->isTransformed() && isVisible() && support->hasEnabledPillars())
        QMessageBox::warning(this, tr("Supports"),
                             tr("The model has been transformed, the support configuration is not correct anymore "
                                "and need to be updated."));
    // Needed even though the display slots refill the lists too: when no box changed its state
    // above, no slot ran and the lists would still describe the former instance.
    updateSelectionGridXGridY();
    SLOG_DEBUG(Supports) << "setSelectedMesh" << " called ";
    SLOG_DEBUG(Supports) << "setSelectedMesh" << " m->uiConf.showPillarSupportsSurfaces = "
                         << support->uiConf.showPillarSupportsSurfaces;
}

// --- show slots --------------------------------------------------------------------------

bool SupportDialog::resetWithoutSelection(QCheckBox* box, const QString& title)
{
    // Returns true when there is no instance, which tells the caller to stop.
    if (selectedSupport() != nullptr)
        return false;
    {
        // Without the blocker, unchecking the box would emit stateChanged, enter the same slot
        // again and show the warning a second time.
        const QSignalBlocker block(box);
        box->setCheckState(Qt::Unchecked);
    }
    QMessageBox::warning(this, title, tr("Please select first a model"));
    return true;
}

// Generates when there is no grid yet or the form was edited since the last generation, and
// returns whether it did, so that the caller can drop displays drawn from the former supports.
bool SupportDialog::regenerateIfNeeded(MeshInstanceSupport* support)
{
    if (support->cGrid != nullptr && !modifiedFlag)
        return false;
    support->generateFacesSupports(false);
    modifiedFlag = false;
    return true;
}

// Common path of the four surface and value displays: drop the old display, build a new one if the
// box is on, then bring the record and the grid lists up to date. A partially checked box counts
// as on, since just Qt::Unchecked is tested.
void SupportDialog::showDisplay(QCheckBox* box, int state, const QString& title, Display display)
{
    if (resetWithoutSelection(box, title))
        return;
    MeshInstanceSupport* support = selectedSupport();
    GridSupportSettings& c = support->uiConf;
    // The old display goes in both cases, so switching on a display that is already there replaces
    // it instead of adding a second one.
    switch (display) {
    case Display::SupportSurface: support->destroySupportSurface(); break;
    case Display::BedSurfaces: support->destroyBedSupportSurfaces(); break;
    case Display::ReverseSurfaces: support->destroyReverseSupportSurfaces(); break;
    case Display::NormalValues: support->destroyNormalValues(); break;
    }
    if (state == Qt::Unchecked) {
        // The bed surfaces have no branch here or in the switch below; their flag reaches the
        // record through updateConfigurationFromGUI at the end, which reads it from the box.
        if (display == Display::SupportSurface)
            c.showSupportsSurfaces = false;
        else if (display == Display::ReverseSurfaces)
            c.showReverseSupportsSurfaces = false;
        else if (display == Display::NormalValues)
            c.showNormalValues = false;
    } else {
        // regenerateIfNeeded stands first in the condition so that it runs for each kind of
        // display. With the operands swapped, the support surface and the normal values would be
        // built without it.
        if (regenerateIfNeeded(support) &&
            (display == Display::BedSurfaces || display == Display::ReverseSurfaces))
            clearAllPillars();
        switch (display) {
        case Display::SupportSurface:
            c.showSupportsSurfaces = true;
            support->buildSupportSurfaceDisplay(supportMaterials[Surface]);
            break;
        case Display::BedSurfaces:
            support->showBedSupportSurfaces(supportMaterials[Surface]);
            break;
        case Display::ReverseSurfaces:
            c.showReverseSupportsSurfaces = true;
            support->showReverseSupportSurfaces(supportMaterials[ReverseSurface]);
            break;
        case Display::NormalValues:
            c.showNormalValues = true;
            support->buildNormalValuesDisplay(supportMaterials[FaceAngle]);
            break;
        }
    }
    updateConfigurationFromGUI(support);
    // A generation above may have changed the grid, so the lists are filled again; this puts the
    // selection page back on cell 0, 0.
    updateSelectionGridXGridY();
    repaint();
}

void SupportDialog::onShowSupportsSurfaces(int state)
{
    showDisplay(ui->showSupportsSurfaces, state, tr("Show Supports Surfaces"), Display::SupportSurface);
}

void SupportDialog::onShowPillarSupportsSurfaces(int state)
{
    showDisplay(ui->showPillarSupportsSurfaces, state, tr("Show Pillar Supports Surfaces"), Display::BedSurfaces);
}

void SupportDialog::onShowReverseSupportsSurfaces(int state)
{
    showDisplay(ui->showReverseSupportsSurfaces, state, tr("Show Reverse Supports Surfaces"),
                Display::ReverseSurfaces);
}

void SupportDialog::onShowNormalValues(int state)
{
    showDisplay(ui->showNormalValues, state, tr("Show Normal Values"), Display::NormalValues);
}

// Shared by the two pillar boxes; `flag` names the record's member that belongs to `box`.
void SupportDialog::showPillarsOf(QCheckBox* box, const QString& title, bool GridSupportSettings::*flag)
{
    if (resetWithoutSelection(box, title))
        return;
    MeshInstanceSupport* support = selectedSupport();
    support->destroyPillarDisplay();
    // Either box is enough to need a grid. If the object box was just cleared while the bed box is
    // on, this branch runs, stores false for the object pillars, and showPillars draws the bed
    // pillars alone.
    if (ui->showBedPillars->isChecked() || ui->showObjPillars->isChecked()) {
        regenerateIfNeeded(support);
        support->uiConf.*flag = box->isChecked();
    } else {
        support->uiConf.*flag = false;
    }
    showPillars();
    updateConfigurationFromGUI(support);
    updateSelectionGridXGridY();
    repaint();
}

// The state argument is ignored and the box itself is read, which lets withPaintedFaces call this
// slot directly.
void SupportDialog::onShowBedPillars(int)
{
    showPillarsOf(ui->showBedPillars, tr("Show Bed Pillars"), &GridSupportSettings::showBedPillars);
}

void SupportDialog::onShowObjPillars(int)
{
    showPillarsOf(ui->showObjPillars, tr("Show Object Pillars"), &GridSupportSettings::showObjPillars);
}

// --- generation and pillars ----------------------------------------------------------------

void SupportDialog::cleanupPillars()
{
    MeshInstanceSupport* support = selectedSupport();
    if (support == nullptr)
        return;
    // Escape counts as No, being the one button of that role in the box.
    if (QMessageBox::question(this, tr("Clear Supports"),
                              tr("Are you sure you want to clear supports in this support configuration ?"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
        return;
    // Clears the instance's pillars themselves, unlike clearAllPillars, which removes their
    // display. showPillars then redraws from what is left.
    support->clearPillars();
    support->saveTransform();
    showPillars();
}

// Checks the form, asks before existing pillars are overwritten, generates if needed, then keeps
// the bed pillars alone or restores the full set, and draws. checkValues has to run first, as it
// sets valuesRejected.
void SupportDialog::generatePillarsFromSupportSurfaces(bool allPillars, bool)
{
    const bool all = allPillars;
    checkValues();
    if (valuesRejected)
        return;  // a step of 0 or a text read as 0 would build no grid at all
    MeshInstanceSupport* support = selectedSupport();
    if (support == nullptr)
        return;
    bool regenerate = false;
    // The question comes up just when pillars exist and the form was edited. Answering No
    // generates nothing and fills the form again from the record.
    if (!support->pillarObjects.empty() && modifiedFlag) {
        if (QMessageBox::question(this, tr("Generate Supports"),
                                  tr("Are you sure you want to regenerate supports it will overwrite existing "
                                     "supports configuration ?"),
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::No) {
            updateGUIFromConfiguration(support);
            return;
        }
        regenerate = true;
    } else {
        // Without an edit an existing grid is reused. Pressing the bed-only button and then the
        // full one therefore generates nothing new: keepOnlyBedPillars and restorePillars work on
        // the same supports.
        regenerate = support->cGrid == nullptr || modifiedFlag;
    }
    if (regenerate) {
        support->generateFacesSupports(true);
        // Cleared before the boxes change below: their slots call regenerateIfNeeded, which would
        // generate a second time if the flag were still set.
        modifiedFlag = false;
        support->saveTransform();
        // Surfaces are shown again where their object list is not empty, now from the newly
        // generated supports.
        if (!support->bedSupportSurfaceObjects.empty())
            support->showBedSupportSurfaces(supportMaterials[Surface]);
        if (!support->reverseSupportSurfaceObjects.empty())
            support->showReverseSupportSurfaces(supportMaterials[ReverseSurface]);
    }
    if (!all) {
        SLOG_DEBUG(Supports) << "generatePillarsFromSupportSurfaces" << " Only Plater Pillars ";
        // The pillars are reduced before the boxes are set, because a box that changes state draws
        // them at once from its slot.
        support->keepOnlyBedPillars();
        ui->showBedPillars->setCheckState(Qt::Checked);
        ui->showObjPillars->setCheckState(Qt::Unchecked);
    } else {
        support->restorePillars();
        ui->showBedPillars->setCheckState(Qt::Checked);
        ui->showObjPillars->setCheckState(Qt::Checked);
    }
    // Still needed after the boxes: one that already had the wanted state emits nothing, so no
    // slot would have drawn the new pillars.
    showPillars();
}

void SupportDialog::generateOnlyPlaterPillarsFromSupportSurfaces()
{
    generatePillarsFromSupportSurfaces(false);
}

// Removes the drawn pillars and leaves the pillar data, from which showPillars can draw again. The
// viewer's two node pointers are reset first so that they never point at destroyed nodes.
void SupportDialog::clearAllPillars()
{
    MeshInstanceSupport* support = selectedSupport();
    if (support == nullptr)
        return;
    if (viewer_ != nullptr) {  // their nodes go now
        viewer_->pickedPillarNode = nullptr;
        viewer_->hoveredPillarNode = nullptr;
    }
    support->destroyPillarDisplay();
}

void SupportDialog::clearPillars()
{
    clearAllPillars();
}

// Takes the surfaces out of the view without touching the check boxes or the record's show flags.
void SupportDialog::clearFaces()
{
    if (MeshInstanceSupport* support = selectedSupport()) {
        support->destroyBedSupportSurfaces();
        support->destroyReverseSupportSurfaces();
    }
}

void SupportDialog::meshConfigurationUpdateFromGUI()
{
    MeshInstanceSupport* support = selectedSupport();
    if (support == nullptr)
        return;
    updateConfigurationFromGUI(support);
    updateSelectionGridXGridY();
    // Set without comparing old and new values: a finished edit that leaves the same number still
    // leads to a new generation at the next display or Generate.
    setModified(true);
}

// Draws the pillars anew as the two boxes stand. It reads the boxes and not the record's flags, so
// showPillarsOf can call it before the record is updated.
void SupportDialog::showPillars()
{
    MeshInstanceSupport* support = selectedSupport();
    if (support == nullptr)
        return;
    clearAllPillars();
    support->buildPillarDisplay(supportMaterials[ModelPillar], ui->showObjPillars->isChecked(),
                                supportMaterials[BedPillar], ui->showBedPillars->isChecked(), pickMap);
    updateSelectionGridXGridY();
    repaint();
}

void SupportDialog::showPillarsOnExit()
{
    MeshInstanceSupport* support = selectedSupport();
    if (support == nullptr || viewer_ == nullptr)
        return;
    // The order differs from buildPillarDisplay: here bed comes before object, in the flags and in
    // the materials, while there each material is followed by its flag and the object pillars come
    // first.
    support->showPillarsOnExit(viewer_, ui->showBedPillars->isChecked(), ui->showObjPillars->isChecked(),
                               supportMaterials[BedPillar], supportMaterials[ModelPillar]);
    repaint();
}

void SupportDialog::hidePillarsOnExit()
{
    MeshInstanceSupport* support = selectedSupport();
    if (support == nullptr)
        return;
    // Removes the pillars that showPillarsOnExit put up; the dialog's own pillar display is
    // cleared separately by clearAllPillars.
    support->destroyExitPillars();
    repaint();
}

// Runs `operation` with the viewer's ray caster on the selected instance, then redraws the pillars
// that are switched on.
void SupportDialog::withPaintedFaces(void (MeshInstanceSupport::*operation)(PolygonRayCaster*))
{
    MeshInstanceSupport* support = selectedSupport();
    if (support == nullptr)
        return;
    // The operation works on generated pillars, so a missing grid is built first. An edit of the
    // form alone does not cause a generation here.
    if (support->cGrid == nullptr) {
        support->generateFacesSupports(true);
        modifiedFlag = false;
    }
    (support->*operation)(picker_);
    // The slots are called by hand: the boxes keep their state, so no signal would come to redraw
    // the pillars.
    if (ui->showBedPillars->isChecked())
        onShowBedPillars(ui->showBedPillars->checkState());
    if (ui->showObjPillars->isChecked())
        onShowObjPillars(ui->showObjPillars->checkState());
    repaint();
}

void SupportDialog::usePaintedFaces()
{
    withPaintedFaces(&MeshInstanceSupport::enablePillarsUnderPaintedFaces);
}

void SupportDialog::clearPaintedFaces()
{
    withPaintedFaces(&MeshInstanceSupport::clearPaintedFaces);
}

// --- checks ------------------------------------------------------------------------------

void SupportDialog::checkValues()
{
    beginFieldCheck();
    bool any = false;
    for (QLineEdit* field : {ui->overhangsAngle, ui->width, ui->length, ui->mergePillarsMaxZHeight,
                             ui->bedMinimumZHeight, ui->modelMinimumZHeight, ui->minSupportSurfaceArea}) {
        bool error = false;
        checkDoubleField(field, error);
        // a pillar step below one micrometre builds no grid
        if (!error && (field == ui->width || field == ui->length) && micrometres(field) < 1) {
            // For example 0.0004 mm is 0.4 micrometres, truncated to 0, and is refused; 0.001 mm
            // gives 1 and passes. Negative steps are refused as well.
            error = true;
            field->selectAll();
            field->setFocus(Qt::OtherFocusReason);
        }
        // The loop goes on after a bad field, so one message at the end covers them all.
        any = any || error;
    }
    // generatePillarsFromSupportSurfaces reads this right after the call and stops if it is set.
    valuesRejected = any;
    if (any)
        QMessageBox::critical(this, tr("Support"), tr("A number is expected, please correct  highlighted fields."));
}

void SupportDialog::checkMinSupportSurfaceArea()
{
    // a field that holds no number is named by the generation's check; read as 0 here it
    // would give a wrong warning, and a box opened while the focus leaves for Generate
    // takes that click
    double area = 0.0, width = 0.0, length = 0.0;
    if (!readFiniteNumber(ui->minSupportSurfaceArea->text(), area) || !readFiniteNumber(ui->width->text(), width) ||
        !readFiniteNumber(ui->length->text(), length))
        return;
    // Compared in square millimetres as typed. A pillar of 0.5 by 0.5 has 0.25: an area of 0.3
    // brings the warning, 0.25 does not. It is a warning alone; the value stays in the field and
    // in the record.
    if (area > width * length)
        QMessageBox::critical(this, tr("Support"),
                              tr("Warning ! Minimum Support Surface Area is greater than the surface of pillars, "
                                 "please reduce it otherwise you will have no supports."));
}

// --- the selection page ------------------------------------------------------------------

void SupportDialog::selectionGridX(int)
{
    // The index argument is not needed, as the table depends on both lists and updateSelectionTab
    // reads them itself.
    updateSelectionTab();
}

void SupportDialog::selectionGridY(int)
{
    updateSelectionTab();
}

// Clearing a list sets its index to -1 and empties the pillar table through the signal. The first
// entry added to each list makes it current, so once gridX gets its entry both stand at 0 and the
// table shows cell 0, 0.
void SupportDialog::updateSelectionGridXGridY()
{
    ui->gridX->clear();
    ui->gridY->clear();
    MeshInstanceSupport* support = selectedSupport();
    if (support == nullptr || support->cGrid == nullptr)
        return;
    // The outer index is the row. With 3 rows of 4 cells gridY gets 0 to 2 and gridX 0 to 3, the
    // width being taken from row 0.
    const auto& grid = support->cGrid->grid;
    for (size_t r = 0; r < grid.size(); ++r)
        ui->gridY->addItem(QString::number(r));
    if (!grid.empty())
        for (size_t c = 0; c < grid[0].size(); ++c)
            ui->gridX->addItem(QString::number(c));
}

void SupportDialog::updateSelectionTab()
{
    const int x = ui->gridX->currentIndex(), y = ui->gridY->currentIndex();
    QTableWidget* table = ui->tablePillars;
    table->clearContents();
    table->setRowCount(0);
    MeshInstanceSupport* support = selectedSupport();
    // An index of -1 is normal here, since the lists are refilled one after the other and each
    // change calls this method.
    if (support == nullptr || support->cGrid == nullptr || x < 0 || y < 0)
        return;
    const auto& grid = support->cGrid->grid;
    if (size_t(y) >= grid.size() || size_t(x) >= grid[size_t(y)].size())
        return;
    const std::vector<SupportPillar>& pillars = grid[size_t(y)][size_t(x)].pillars;
    table->setRowCount(int(pillars.size()));
    for (size_t k = 0; k < pillars.size(); ++k) {
        // Row k of the table is pillar k of the cell; selectGridCell and the context menu rely on
        // this order. switchPillar rewrites the text in column 0.
        table->setItem(int(k), 0, fixedItem(pillars[k].enabled ? QStringLiteral("Y") : QStringLiteral("N")));
        table->setItem(int(k), 1, fixedItem(number(double(pillars[k].startZ) / 1000.0)));
        table->setItem(int(k), 2, fixedItem(number(double(pillars[k].endZ) / 1000.0)));
    }
}

void SupportDialog::selectGridCell(const PillarReference& ref)
{
    if (selectedSupport() == nullptr)
        return;
    ui->gridX->setCurrentIndex(int(ref.cell));
    ui->gridY->setCurrentIndex(int(ref.row));
    // Comes last, because changing either list rebuilds the table and would lose a current cell
    // set before.
    ui->tablePillars->setCurrentCell(int(ref.pillar), 0);
}

// Changes the pillar's enabled mark and, for the selected instance, its table row. It does not
// touch the drawn node; the context menu does that through showPillarNode.
void SupportDialog::switchPillar(const PillarReference& ref, bool on)
{
    // the pillar's own instance, which need not be the selected one
    if (viewer_ == nullptr)
        return;
    const auto& entries = viewer_->meshList.entries;
    if (ref.entry >= entries.size() || ref.instance >= entries[ref.entry].supports.size())
        return;
    MeshInstanceSupport* support = entries[ref.entry].supports[ref.instance];
    if (support == nullptr || support->cGrid == nullptr)
        return;
    auto& grid = support->cGrid->grid;
    if (ref.row >= grid.size() || ref.cell >= grid[ref.row].size() ||
        ref.pillar >= grid[ref.row][ref.cell].pillars.size())
        return;
    grid[ref.row][ref.cell].pillars[ref.pillar].enabled = on ? 1 : 0;
    if (support != selectedSupport())
        return;  // the table shows the selected instance's cells only
    selectGridCell(ref);
    // The text is set by hand because the table is not rebuilt when the lists already stood at
    // this cell. The item is null if the table has no such row.
    if (QTableWidgetItem* item = ui->tablePillars->item(int(ref.pillar), 0)) {
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setText(on ? QStringLiteral("Y") : QStringLiteral("N"));
    }
}

void SupportDialog::enablePillar(const PillarReference& ref)
{
    switchPillar(ref, true);
}

void SupportDialog::disablePillar(const PillarReference& ref)
{
    switchPillar(ref, false);
}

void SupportDialog::customMenuSelectionTab(QPoint pos)
{
    MeshInstanceSupport* support = selectedSupport();
    QTableWidget* table = ui->tablePillars;
    if (support == nullptr || ui->gridX->currentIndex() < 0 || ui->gridY->currentIndex() < 0 ||
        table->currentRow() < 0)
        return;
    QMenu menu(this);
    QAction* enable = menu.addAction(tr("Enable"));
    QAction* disable = menu.addAction(tr("Disable"));
    menu.addSeparator();
    QAction* enableAll = menu.addAction(tr("Enable All"));
    QAction* disableAll = menu.addAction(tr("Disable All"));
    menu.addSeparator();
    QAction* enableX = menu.addAction(tr("Enable All on X Axis"));
    QAction* disableX = menu.addAction(tr("Disable All on X Axis"));
    QAction* enableY = menu.addAction(tr("Enable All on Y Axis"));
    QAction* disableY = menu.addAction(tr("Disable All on Y Axis"));
    // Waits for the user's choice. A menu closed without one returns null, which matches no action
    // below, so no pillar changes.
    QAction* chosen = menu.exec(table->viewport()->mapToGlobal(pos));

    // Reads the lists at the time of the call, not when the menu opens, so the same lambda
    // addresses each new cell while overAxis moves along an axis.
    const auto pillarAt = [&](int row) {
        return PillarReference{selectedMesh->first, selectedMesh->second, uint32_t(ui->gridY->currentIndex()),
                               uint32_t(ui->gridX->currentIndex()), uint32_t(row)};
    };
    // Updates both sides, the node in the view and the pillar's mark, so that they agree.
    const auto set = [&](const PillarReference& ref, bool on) {
        support->showPillarNode(ref.row, ref.cell, ref.pillar, on);
        switchPillar(ref, on);
    };
    // The table keeps its rows during the loop: selectGridCell sets the lists to the values they
    // already have, which emits no change and causes no refill.
    const auto setAllRows = [&](bool on) {
        for (int row = 0; row < table->rowCount(); ++row)
            set(pillarAt(row), on);
    };
    // Each step moves the list, whose signal refills the table with that cell's pillars for
    // setAllRows to go through. The other list stays put: with gridY at 2 and four entries in
    // gridX, cells 0 to 3 of row 2 are switched. The former cell is shown again afterwards.
    const auto overAxis = [&](QComboBox* axis, bool on) {
        const int former = axis->currentIndex();
        for (int i = 0; i < axis->count(); ++i) {
            axis->setCurrentIndex(i);
            setAllRows(on);
        }
        axis->setCurrentIndex(former);
    };
    if (chosen == enable || chosen == disable)
        set(pillarAt(table->currentRow()), chosen == enable);
    else if (chosen == enableAll || chosen == disableAll)
        setAllRows(chosen == enableAll);
    else if (chosen == enableX || chosen == disableX)
        overAxis(ui->gridX, chosen == enableX);
    else if (chosen == enableY || chosen == disableY)
        overAxis(ui->gridY, chosen == enableY);
    else
        SLOG_ERROR(Supports) << "Error unmapped menu entry ... ";
    repaint();
}
