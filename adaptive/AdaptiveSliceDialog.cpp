/*
 * Builds the adaptive slicing form and runs its editable parts: the slope range tables, the
 * first-layer profile text, the title, the material choice and the box drawn for a chosen layer
 * range. createSliceDialog links three tables in a chain, printer to configuration to adaptive
 * profile, where a row change in one refilters the next. The viewer and database must be set
 * before that call, because the tables receive both pointers there. Adding or removing a range
 * sets the modified flag, which drives the title marker and the question asked on destruction.
 * Closing, hiding or destroying the dialog clears its scene objects.
 */
#include "adaptive/AdaptiveSliceDialog.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QListWidgetItem>
#include <QMenu>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlTableModel>

#include "adaptive/AdaptiveProfileTable.h"
#include "adaptive/AdaptiveRangeDialog.h"
#include "adaptive/FaceMapping.h"
#include "adaptive/SetFirstLayerToAdaptive.h"
#include "adaptive/SetQuickSlicerToAdaptive.h"
#include "geometry/Log.h"
#include "store/DAODefaultProfile.h"
#include "store/DAOQuickSlicer.h"
#include "tables/ProfileTables.h"
#include "tables/TableFrame.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/MaterialDialog.h"

namespace {

// The header initialises rangeMaterial_ with the same literal, so the two must change together.
const char* const kDefaultRangeMaterial = "Template/Grey30";

// Six significant digits without trailing zeros: 45.0 becomes 45 and 0.2 / 3 becomes 0.0666667.
QString formatRangeValue(double value) { return QString::number(value, 'g', 6); }

// The first record of a view's model; an absent row gives the bare field names, no record.
QSqlRecord firstRecord(QSqlTableModel* model)
{
    return model != nullptr && model->rowCount() > 0 ? model->record(0) : QSqlRecord();
}

}  // namespace

AdaptiveSliceDialog::AdaptiveSliceDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // Made here and not in createSliceDialog, unlike rangeDialog. A click in the list previews a
    // material at once, OK takes the chosen one, and Cancel goes back to the one stored by
    // onSetRangeMaterial.
    materialDialog = new MaterialDialog(this);
    connect(materialDialog, SIGNAL(itemClicked(QListWidgetItem*)), this,
            SLOT(onMaterialChangeMaterial(QListWidgetItem*)));
    connect(materialDialog, SIGNAL(OK()), this, SLOT(onMaterialOK()));
    connect(materialDialog, SIGNAL(Cancel()), this, SLOT(onMaterialCancel()));
}

AdaptiveSliceDialog::~AdaptiveSliceDialog()
{
    if (modified
        && QMessageBox::question(this, tr("Adaptive Slicer"), tr("Do you want to save the modified profile ?"),
                                 QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes) {
        // The dialog may be hidden when it is destroyed, so it is brought to the front before the
        // save starts.
        show();
        raise();
        activateWindow();
        onSaveProfile();
    }
    faceMapping.reset();
    clearSceneObjects();
    // Deleted here and not left to Qt's child cleanup: the range dialog's destructor reads viewer
    // through its owner pointer, and the members of this class no longer exist when the QDialog
    // base deletes its children. The pointer is null if the form was never built, which delete
    // accepts.
    delete rangeDialog;
    rangeDialog = nullptr;
    delete materialDialog;
    materialDialog = nullptr;
}

void AdaptiveSliceDialog::closeEvent(QCloseEvent* event)
{
    // Closing a visible dialog also hides it, so the clearing runs again in hideEvent and then
    // finds empty lists.
    clearSceneObjects();
    QDialog::closeEvent(event);
}

void AdaptiveSliceDialog::hideEvent(QHideEvent* event)
{
    clearSceneObjects();
    QDialog::hideEvent(event);
}

void AdaptiveSliceDialog::setRangeMaterial(std::string name)
{
    rangeMaterial_ = name.empty() ? std::string(kDefaultRangeMaterial) : std::move(name);
}

void AdaptiveSliceDialog::setFaceMapping(std::unique_ptr<FaceMapping> mapping) { faceMapping = std::move(mapping); }

std::string AdaptiveSliceDialog::sceneNameSuffix()
{
    // The counter is shared by all dialogs of the process, while the suffix is drawn once per
    // dialog and kept. The first read-only dialog to ask gets _readOnly1 and the next _readOnly2,
    // and each repeats its own on later calls. The increment is not synchronised, so this stays on
    // the GUI thread.
    static int readOnlyDialogs = 0;
    if (readOnly && sceneNameSuffix_.empty())
        sceneNameSuffix_ = "_readOnly" + std::to_string(++readOnlyDialogs);
    return readOnly ? sceneNameSuffix_ : std::string();
}

void AdaptiveSliceDialog::setModified(bool value)
{
    // Qt shows the modified state only where the title holds the [*] placeholder, which
    // createAdaptiveSliceDialogTitle appends.
    setWindowModified(value);
    modified = value;
}

void AdaptiveSliceDialog::setModified() { setModified(true); }

void AdaptiveSliceDialog::createSliceDialog()
{
    // The form is built once. The flag is set before the work, so a call that ended early for want
    // of a database is not resumed by a second call.
    if (formBuilt_)
        return;
    formBuilt_ = true;
    ui.setupUi(this);
    // The key columns are hidden and not left out, because duplicateRange copies them along with
    // the visible cells.
    for (QTableWidget* table : {ui.topRanges, ui.bottomRanges})
        for (int column = 4; column <= 6; ++column)
            table->hideColumn(column);
    // Has to follow setupUi, which creates the widgets that are connected here.
    createActions();

    // The first argument is the owner whose boxes get cleared, the second the Qt parent.
    rangeDialog = new AdaptiveRangeDialog(this, this);
    rangeUi.setupUi(rangeDialog);
    connect(rangeUi.tableMeshes, SIGNAL(itemSelectionChanged()), this, SLOT(updateShowRanges()));
    connect(rangeUi.tableRanges, SIGNAL(itemSelectionChanged()), this, SLOT(updateRangesLayerPlanes()));
    connect(rangeUi.setRangeMaterial, SIGNAL(clicked()), this, SLOT(onSetRangeMaterial()));

    // Without a database the form still opens, but the three table pointers stay null; code that
    // reads them, such as the title, has to test for that.
    if (database == nullptr) {
        SLOG_WARNING(Window) << "createSliceDialog" << " : no database, no profile tables";
        updateAdaptiveSliceDialogTitle();
        return;
    }
    QWidget* page = ui.tabProfile;
    printerTable = new PrinterTable(database, nullptr, page);
    printerTable->followPrinterChanges();
    // The Enter key arrives as activated and a mouse click as clicked, so both lead to the same
    // slot.
    connect(printerTable, SIGNAL(activated(const QModelIndex&)), printerTable,
            SLOT(printerTableChanged(const QModelIndex&)));
    connect(printerTable, SIGNAL(clicked(const QModelIndex&)), printerTable,
            SLOT(printerTableChanged(const QModelIndex&)));
    printerTable->viewer = viewer;
    printerTable->hostFlags = TableHost::AdaptiveSlicer;
    ui.profileFormLayout->setWidget(0, QFormLayout::FieldRole, printerTable);

    printerConfTable = new PrinterConfTable(*database, QSqlRecord(), nullptr, page);
    connect(printerConfTable, SIGNAL(activated(const QModelIndex&)), printerConfTable,
            SLOT(printerConfTableChanged(const QModelIndex&)));
    connect(printerConfTable, SIGNAL(clicked(const QModelIndex&)), printerConfTable,
            SLOT(printerConfTableChanged(const QModelIndex&)));
    // First link of the chain: a new printer row becomes the master record that filters the
    // configurations.
    connect(printerTable, SIGNAL(printerRowChanged(const QSqlRecord&)), printerConfTable,
            SLOT(updateMasterRecord(const QSqlRecord&)));
    printerConfTable->viewer = viewer;
    printerConfTable->hostFlags = TableHost::AdaptiveSlicer;
    ui.profileFormLayout->setWidget(1, QFormLayout::FieldRole, printerConfTable);

    // Starts with an empty master, so masterPk has all bits set until a configuration arrives
    // through the connection below or the direct call further down.
    adaptiveProfileTable = new AdaptiveProfileTable(*database, QSqlRecord(), nullptr, page);
    connect(printerConfTable, SIGNAL(printerConfRowChanged(const QSqlRecord&)), adaptiveProfileTable,
            SLOT(updateMasterRecord(const QSqlRecord&)));
    // ShowContextMenu casts this widget to OgreViewer for the import; a widget of another class
    // would give null there.
    adaptiveProfileTable->importParent = viewer;
    ui.profileFormLayout->setWidget(2, QFormLayout::FieldRole, adaptiveProfileTable);

    // The first rows are passed down by hand, as no click has set the chain going yet. The order
    // counts: the configuration is read from a model that the printer has just refiltered.
    const QSqlRecord printer = firstRecord(printerTable->model);
    if (printer.isEmpty())
        SLOG_WARNING(Window) << "createSliceDialog" << " : Empty ";
    else
        printerConfTable->updateMasterRecord(printer);
    const QSqlRecord configuration = firstRecord(printerConfTable->model);
    if (configuration.isEmpty())
        SLOG_WARNING(Window) << "createSliceDialog" << " : Empty ";
    else
        adaptiveProfileTable->updateMasterRecord(configuration);

    // the stored default is only read: no write transaction, nothing to lock
    if (DAODefaultProfile::LoadDefaultProfile_PrinterAdaptativeSlice(printerTable, printerConfTable,
                                                                     adaptiveProfileTable, database)
        != 0) {
        // A nonzero result is no failure of the dialog: the tables keep their first-row filters
        // and no profile is loaded.
        SLOG_DEBUG(Window) << "createSliceDialog" << " No default profile ";
    } else {
        onLoadProfile();
    }
    updateAdaptiveSliceDialogTitle();
}

void AdaptiveSliceDialog::showSliceDialog()
{
    show();
    raise();
    activateWindow();
}

void AdaptiveSliceDialog::createActions()
{
    connect(ui.setFirstLayerProfile, SIGNAL(released()), this, SLOT(onSetFirstLayerProfile()));
    connect(ui.LoadProfile, SIGNAL(released()), this, SLOT(onLoadProfile()));
    connect(ui.SaveProfile, SIGNAL(released()), this, SLOT(onSaveProfile()));
    connect(ui.GenerateDetailedSlicerProfile, SIGNAL(released()), this, SLOT(onGenerateDetailedSlicerProfile()));
    ui.topRanges->setContextMenuPolicy(Qt::CustomContextMenu);
    ui.bottomRanges->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal is emitted only under the CustomContextMenu policy set just above.
    connect(ui.topRanges, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(topRangesContextMenu(QPoint)));
    connect(ui.bottomRanges, SIGNAL(customContextMenuRequested(QPoint)), this,
            SLOT(bottomRangesContextMenu(QPoint)));
    connect(ui.Slice, SIGNAL(released()), this, SLOT(onSlice()));
    connect(ui.DebugTopFaces, SIGNAL(stateChanged(int)), this, SLOT(onDebugTopFaces(int)));
    connect(ui.DebugBottomFaces, SIGNAL(stateChanged(int)), this, SLOT(onDebugBottomFaces(int)));
    connect(ui.DebugTopRanges, SIGNAL(stateChanged(int)), this, SLOT(onDebugTopRanges(int)));
    connect(ui.DebugBottomRanges, SIGNAL(stateChanged(int)), this, SLOT(onDebugBottomRanges(int)));
    connect(ui.ShowRanges, SIGNAL(stateChanged(int)), this, SLOT(onShowRanges(int)));
}

QString AdaptiveSliceDialog::createAdaptiveSliceDialogTitle()
{
    QString title = tr("Adaptive Slicer");
    if (readOnly)
        title += tr(" - read only mode");
    // The names appear only when all three are known, for example Adaptive Slicer : BrandA
    // P1/Fast/Slopes[*]; a partial choice shows the plain title.
    if (printerTable != nullptr && printerConfTable != nullptr && adaptiveProfileTable != nullptr) {
        const QString printer = printerTable->getCurrentName();
        const QString configuration = printerConfTable->getCurrentName();
        const QString profile = adaptiveProfileTable->getCurrentName();
        if (!printer.isEmpty() && !configuration.isEmpty() && !profile.isEmpty())
            title += QStringLiteral(" : ") + printerTable->getCurrentBrand() + QStringLiteral(" ") + printer
                     + QStringLiteral("/") + configuration + QStringLiteral("/") + profile;
    }
    return title + QStringLiteral("[*]");
}

void AdaptiveSliceDialog::updateAdaptiveSliceDialogTitle() { setWindowTitle(createAdaptiveSliceDialogTitle()); }

// Sets the text as given, so a caller who wants the modified marker must include [*] in it.
void AdaptiveSliceDialog::updateAdaptiveSliceDialogTitle(QString title) { setWindowTitle(title); }

// ---- range tables ----

void AdaptiveSliceDialog::add(QTableWidget* table)
{
    if (table == nullptr)
        return;
    const int current = table->currentRow();
    // With no current row the new one starts from these defaults: 0 to 45 degrees at 0.2 mm.
    double from = 0.0, to = 45.0, layerHeight = 0.2;
    if (current >= 0) {
        QTableWidgetItem* toItem = table->item(current, 1);
        QTableWidgetItem* heightItem = table->item(current, 2);
        // The new row continues the current one: it starts at that row's To, spans 10 degrees and
        // halves the height. A current row of 0 to 45 at 0.2 gives 45 to 55 at 0.1. Without a To
        // cell it becomes 0 to 10, and without a height cell it gets 0.1.
        from = toItem != nullptr ? toItem->text().toDouble() : 0.0;
        to = toItem != nullptr ? from + 10.0 : 10.0;
        layerHeight = heightItem != nullptr ? heightItem->text().toDouble() / 2.0 : 0.1;
    }
    // Directly below the current row, which keeps the intervals in ascending order when the last
    // row is current; otherwise at the top.
    const int row = current >= 0 ? current + 1 : 0;
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(formatRangeValue(from)));
    table->setItem(row, 1, new QTableWidgetItem(formatRangeValue(to)));
    // Columns 3 to 6 get no items here, so item() returns null for them until a quick profile is
    // set, and readers have to allow for it.
    table->setItem(row, 2, new QTableWidgetItem(formatRangeValue(layerHeight)));
    setModified(true);
}

void AdaptiveSliceDialog::remove(QTableWidget* table)
{
    if (table != nullptr && table->currentRow() >= 0)
        table->removeRow(table->currentRow());
    setModified(true);
}

void AdaptiveSliceDialog::duplicateRange(QTableWidget* source, QTableWidget* target)
{
    if (source == nullptr || target == nullptr || source == target)
        return;
    if (QMessageBox::question(this, tr("Adaptive Slice"),
                              tr("Are you sure you want to duplicate the whole range, it will overwrite the existing "
                                 "configuration ?"),
                              QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::No)
        return;
    // Surplus target rows go and lacking ones are added empty, so each source row has a
    // counterpart in the loop.
    target->setRowCount(source->rowCount());
    for (int row = 0; row < source->rowCount(); ++row)
        for (int column = 0; column < 7; ++column) {
            QTableWidgetItem* from = source->item(row, column);
            if (from == nullptr) {
                // takeItem hands the item over to the caller, so it must be deleted here. An empty
                // source cell thus empties the target cell too, and no old profile key survives
                // beside new values.
                delete target->takeItem(row, column);
                continue;
            }
            // An existing item is reused and only its text replaced; a fresh one belongs to the
            // table after setItem.
            QTableWidgetItem* to = target->item(row, column);
            if (to == nullptr) {
                to = new QTableWidgetItem;
                target->setItem(row, column, to);
            }
            to->setData(Qt::DisplayRole, from->data(Qt::DisplayRole).toString());
        }
}

void AdaptiveSliceDialog::topRangesContextMenu(QPoint pos)
{
    rangesContextMenu(ui.topRanges, true, pos, "topRangesContextMenu");
}

void AdaptiveSliceDialog::bottomRangesContextMenu(QPoint pos)
{
    rangesContextMenu(ui.bottomRanges, false, pos, "bottomRangesContextMenu");
}

void AdaptiveSliceDialog::rangesContextMenu(QTableWidget* table, bool top, const QPoint& pos, const char* slotName)
{
    QMenu menu(this);
    QAction* addAction = menu.addAction(tr("Add"));
    QAction* removeAction = menu.addAction(tr("Remove"));
    QAction* checkAction = menu.addAction(tr("Check"));
    QAction* allBoth = menu.addAction(tr("Set QuickProfile for All Top and Bottom Entries"));
    QAction* allOwn = menu.addAction(top ? tr("Set QuickProfile for All Top Entries")
                                         : tr("Set QuickProfile for All Bottom Entries"));
    QAction* thisEntry = menu.addAction(tr("Set QuickProfile for This Entry"));
    // Named after the source; the clicked table is the target. The top menu therefore copies the
    // bottom ranges over the top ones.
    QAction* duplicate = menu.addAction(top ? tr("Duplicate Bottom Range") : tr("Duplicate Top Range"));
    // For a scroll area such as this table the requested position is relative to the viewport, not
    // to the widget with its headers.
    QAction* chosen = menu.exec(table->viewport()->mapToGlobal(pos));
    if (chosen == nullptr)
        return;
    if (chosen == addAction)
        add(table);
    else if (chosen == removeAction)
        remove(table);
    else if (chosen == checkAction)
        check(table);
    else if (chosen == allBoth)
        openQuickProfileChooser(top, false, true);
    else if (chosen == allOwn)
        openQuickProfileChooser(top, false, false);
    else if (chosen == thisEntry)
        openQuickProfileChooser(top, true, false);
    else if (chosen == duplicate)
        duplicateRange(top ? ui.bottomRanges : ui.topRanges, table);
    else
        SLOG_DEBUG(Window) << slotName << " No match for the menu item";
}

void AdaptiveSliceDialog::openQuickProfileChooser(bool top, bool thisRowOnly, bool bothTables)
{
    // The scope is assigned after construction, so the chooser's constructor cannot rely on these
    // three fields. The chooser is a child of this dialog and no pointer to it is kept.
    auto* chooser = new SetQuickSlicerToAdaptive(this);
    chooser->topTable = top;
    chooser->thisRowOnly = thisRowOnly;
    chooser->bothTables = bothTables;
}

// ---- first layer ----

void AdaptiveSliceDialog::onSetFirstLayerProfile() { new SetFirstLayerToAdaptive(this); }

void AdaptiveSliceDialog::onUpdateFirstLayerProfile()
{
    // Until a first-layer profile has been chosen the keys are still 0, so nothing is looked up
    // and the text stays.
    if (!firstLayerProfileSet)
        return;
    QString text;
    // A missing database is handled like a failed load: the || stops before the pointer is
    // dereferenced, and the field is emptied so that it cannot show the text of an earlier
    // profile.
    if (database == nullptr
        || DAOQuickSlicer::LoadProfileWithPrinter(*database, qlonglong(firstLayerPrinterPk),
                                                  qlonglong(firstLayerPrinterConfPk),
                                                  qlonglong(firstLayerQuickProfilePk), text)
               != 0) {
        text.clear();
        SLOG_ERROR(Window) << "onUpdateFirstLayerProfile" << " Error ";
    }
    ui.firstLayerProfile->setText(text);
}

// ---- range material and boxes ----

void AdaptiveSliceDialog::onSetRangeMaterial()
{
    // The present material is stored both as the selection and as the one to return to, so Cancel
    // undoes any previews made by clicks in the list.
    const QString current = QString::fromStdString(rangeMaterial_);
    materialDialog->onSetMaterial(current);
    materialDialog->onSetCancelMaterial(current);
    materialDialog->show();
}

void AdaptiveSliceDialog::onMaterialChangeMaterial(QListWidgetItem* item)
{
    // Cleared here as well, because updateRangesLayerPlanes returns before its own clearing when
    // no range row is current, and a box in the old material would remain.
    if (viewer != nullptr && viewer->sceneManager != nullptr)
        viewer->clearLayersRanges();
    // A null item gives an empty name, which setRangeMaterial turns into the default.
    setRangeMaterial(item != nullptr ? item->text().toStdString() : std::string());
    updateRangesLayerPlanes();
}

void AdaptiveSliceDialog::onMaterialOK()
{
    if (viewer != nullptr && viewer->sceneManager != nullptr)
        viewer->clearLayersRanges();
    setRangeMaterial(materialDialog->getMaterial().toStdString());
    updateRangesLayerPlanes();
}

void AdaptiveSliceDialog::onMaterialCancel()
{
    if (viewer != nullptr && viewer->sceneManager != nullptr)
        viewer->clearLayersRanges();
    setRangeMaterial(materialDialog->getCancelMaterial().toStdString());
    updateRangesLayerPlanes();
}

void AdaptiveSliceDialog::updateRangesLayerPlanes()
{
    if (!faceMapping || rangeDialog == nullptr || viewer == nullptr || viewer->sceneManager == nullptr)
        return;
    // No current row leaves the boxes as they are; removing them is up to the callers.
    const int row = rangeUi.tableRanges->currentRow();
    if (row < 0)
        return;
    // Clearing before adding means one box at a time, that of the current row.
    viewer->clearLayersRanges();
    QTableWidgetItem* from = rangeUi.tableRanges->item(row, 0);
    QTableWidgetItem* to = rangeUi.tableRanges->item(row, 1);
    // The heights are read back from the cell text, so the box has the six digits shown and not
    // the mapping's full precision.
    if (from != nullptr && to != nullptr)
        viewer->addLayerRange(from->text().toDouble(), to->text().toDouble(), rangeMaterial_);
    // Runs even if a cell was missing, so that the removal of the old box becomes visible.
    viewer->updateOgreWidget();
}

void AdaptiveSliceDialog::showRangeDialog()
{
    if (rangeDialog == nullptr)
        return;
    rangeDialog->show();
    rangeDialog->raise();
    rangeDialog->activateWindow();
}
