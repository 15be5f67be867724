/*
 * Builds the quick-slice form, wires its widgets to slots, makes the sub-dialogs the buttons open,
 * and takes everything down in an order that frees nothing twice. The controller is itself a
 * QDialog, but createWindow makes a separate window for the form and keeps the controller as the
 * receiver of its signals. createDialogs comes next, since its dialogs are children of that
 * window, and the show slots work only after it. globalEntry holds the form and the global set of
 * dialogs; members such as skirtDialog are plain copies of its pointers and must be refreshed
 * whenever the set changes.
 */
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SlicerSubWindows.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QTreeWidget>

#include "app/SlicerMain.h"
#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/DeferredPolish.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "slicing/QuickSlicer.h"
#include "slicing/SlicerProject.h"
#include "slicing/infill/InfillFactory.h"
#include "ui_quickSlice.h"
#include "viewer/OgreViewer.h"
#include "geometry/Log.h"

using slicersubwindows::showRaiseActivate;

namespace {

// One string-based connection of the shown form: sender's object name, signal, slot.
struct FormConnection {
    // Looked up with findChild, so it must match the object name that setupUi gives the widget. A
    // renamed widget is noticed only at run time, in the log.
    const char* sender;
    // Bare signature with argument types and no names, as the string-based connect wants it;
    // signalText adds the prefix.
    const char* signal;
    // A slot of QuickSliceDialog, not of the form's window. Its arguments must match the signal's
    // or be fewer.
    const char* slot;
};

// In order; a null signal marks where the scheduling items are made.
const FormConnection formConnections[] = {
    {"LoadProfile", "released()", "LoadProfile()"},
    {"SaveProfile", "released()", "SaveProfile()"},
    {"pushButtonEditStartGCode", "released()", "onQuickSliceEditStartGCode()"},
    {"pushButtonEditEndGCode", "released()", "onQuickSliceEditEndGCode()"},
    {"pushButtonEditStartLayerGCode", "released()", "onQuickSliceEditStartLayerGCode()"},
    {"pushButtonEditEndLayerGCode", "released()", "onQuickSliceEditEndLayerGCode()"},
    {"SpeedUnitmmmin", "toggled(bool)", "onQuickSliceChangeSpeedUnitmmmin(bool)"},
    {"SpeedUnitmms", "toggled(bool)", "onQuickSliceChangeSpeedUnitmms(bool)"},
    {"FSpeedUnitmmmin", "toggled(bool)", "onQuickSliceFLChangeSpeedUnitmmmin(bool)"},
    {"FSpeedUnitmms", "toggled(bool)", "onQuickSliceFLChangeSpeedUnitmms(bool)"},
    {"DetailedPrintSpeeds", "stateChanged(int)", "onQuickSliceDetailedSpeeds(int)"},
    {"FirstLayerDetailedPrintSpeeds", "stateChanged(int)", "onQuickSliceFLDetailedSpeeds(int)"},
    {"AllPrintSpeed", "editingFinished()", "onQuickSliceEditAllPrintSpeed()"},
    {"FirstLayerAllPrintSpeed", "editingFinished()", "onQuickSliceEditFLAllPrintSpeed()"},
    {"InsetsCount", "editingFinished()", "onQuickSliceEditUpdateLayersInMM()"},
    {"TopLayers", "editingFinished()", "onQuickSliceEditUpdateLayersInMM()"},
    {"BottomLayers", "editingFinished()", "onQuickSliceEditUpdateLayersInMM()"},
    {"XYShellThickness", "editingFinished()", "onQuickSliceEditUpdateLayersInAmount()"},
    {"ZTopShellThickness", "editingFinished()", "onQuickSliceEditUpdateLayersInAmount()"},
    {"ZBottomShellThickness", "editingFinished()", "onQuickSliceEditUpdateLayersInAmount()"},
    {"InsetsExtrusionWidths", "customContextMenuRequested(const QPoint &)", "insetsExtrusionWidthsContextMenu(const QPoint&)"},
    {"InsetsUseDefaultExtruder", "released()", "onInsetsUseDefaultExtruder()"},
    {"InsetsUseDefaultExtruderAll", "released()", "onInsetsUseDefaultExtruderAll()"},
    {"insetsExtruderConfiguration", "released()", "showInsetsExtruderConfiguration()"},
    {"InsetsExtrusionWidths", "cellChanged(int, int)", "InsetsExtrusionWidthsCellChanged(int, int)"},
    {"MergeTopAndBottomSurfaces", "stateChanged(int)", "onQuickSliceMergeTopAndBottomSurfaces(int)"},
    {"VaseMode", "stateChanged(int)", "onQuickSliceVaseMode(int)"},
    {"UseAdvancedInsets", "stateChanged(int)", "onQuickSliceUseAdvancedInsets(int)"},
    {"FanSpeed", "editingFinished()", "onFanSpeedChange()"},
    {"FanPercentage", "editingFinished()", "onFanPercentageChange()"},
    {"CoolingMaximumSpeed", "editingFinished()", "onFanCoolingSpeedChange()"},
    {"CoolingMaximumSpeedPercentage", "editingFinished()", "onFanCoolingPercentageChange()"},
    {"FirstLayerFanSpeed", "editingFinished()", "onFanFirstLayerSpeedChange()"},
    {"FirstLayerFanSpeedPercentage", "editingFinished()", "onFanFirstLayerPercentageChange()"},
    {"SkirtButton", "released()", "showSkirtConfiguration()"},
    {"BrimButton", "released()", "showBrimConfiguration()"},
    {"RaftButton", "released()", "showRaftConfiguration()"},
    {"raftThinInfillConfiguration", "released()", "showRaftThinInfillConfiguration()"},
    {"raftThickInfillConfiguration", "released()", "showRaftThickInfillConfiguration()"},
    {"raftThinExtruderConfiguration", "released()", "showRaftThinExtruderConfiguration()"},
    {"raftThickExtruderConfiguration", "released()", "showRaftThickExtruderConfiguration()"},
    {"raftPerimeterExtruderConfiguration", "released()", "showRaftPerimeterExtruderConfiguration()"},
    {"raftThinDftExtruderConfiguration", "released()", "onRaftThinUseDefaultExtruder()"},
    {"raftThickDftExtruderConfiguration", "released()", "onRaftThickUseDefaultExtruder()"},
    {"raftPerimeterDftExtruderConfiguration", "released()", "onRaftPerimeterUseDefaultExtruder()"},
    {"raftDftExtruderAll", "released()", "onRaftUseDefaultExtruder()"},
    {"pushButtonSlice", "released()", "runQuickSlice()"},
    {"SchedulingInsets", "released()", "showInsetsTConfDialog()"},
    {"SchedulingInfills", "released()", "showInfillsTConfDialog()"},
    {"SchedulingTop", "released()", "showTopTConfDialog()"},
    {"SchedulingBottom", "released()", "showBottomTConfDialog()"},
    {"SchedulingBedPillarsSupportsInsets", "released()", "showBedSupportsInsetsTConfDialog()"},
    {"SchedulingBedPillarsSupportsInfills", "released()", "showBedSupportsInfillsTConfDialog()"},
    {"SchedulingObjectPillarsSupportsInsets", "released()", "showObjSupportsInsetsTConfDialog()"},
    {"SchedulingObjectPillarsSupportsInfills", "released()", "showObjSupportsInfillsTConfDialog()"},
    {"SchedulingSkirtInsets", "released()", "showSkirtInsetsTConfDialog()"},
    {"SchedulingBrimInsets", "released()", "showBrimInsetsTConfDialog()"},
    {"SchedulingRaftInsets", "released()", "showRaftInsetsTConfDialog()"},
    {"SchedulingRaftInfills", "released()", "showRaftInfillsTConfDialog()"},
    {"SchedulingRaftThinInfills", "released()", "showRaftThinInfillsTConfDialog()"},
    {"SchedulingRaftThickInfills", "released()", "showRaftThickInfillsTConfDialog()"},
    {"SchedulingBedTopSupportsInfills", "released()", "showBedTopSupportsInfillsTConfDialog()"},
    {"SchedulingObjectTopSupportsInfills", "released()", "showObjTopSupportsInfillsTConfDialog()"},
    {"SchedulingObjectBottomSupportsInfills", "released()", "showObjBottomSupportsInfillsTConfDialog()"},
    {"SchedulingBedBottomSupportsInfills", "released()", "showBedBottomSupportsInfillsTConfDialog()"},
    {"SupportsUseDefaultExtruder", "released()", "onSupportsUseDefaultExtruder()"},
    {"SupportBedPillarsInfillDftExtruderConfiguration", "released()", "onSupportBedUseDefaultExtruder()"},
    {"SupportBedTopInfillDftExtruderConfiguration", "released()", "onSupportBedTopUseDefaultExtruder()"},
    {"SupportBedBottomInfillDftExtruderConfiguration", "released()", "onSupportBedBottomUseDefaultExtruder()"},
    {"SupportObjPillarsInfillDftExtruderConfiguration", "released()", "onSupportObjUseDefaultExtruder()"},
    {"SupportObjTopInfillDftExtruderConfiguration", "released()", "onSupportObjTopUseDefaultExtruder()"},
    {"SupportObjBottomInfillDftExtruderConfiguration", "released()", "onSupportObjBottomUseDefaultExtruder()"},
    {"CoreUseDefaultExtruder", "released()", "onUseDefaultExtruder()"},
    {"SchedulingTravel", "customContextMenuRequested(const QPoint &)", "schedulingTravelContextMenu(const QPoint&)"},
    {"SchedulingTravel", nullptr, nullptr},
    {"gcodePostProcessing", "released()", "showGCodePPDialog()"},
    {"pushButtonGPXSettings", "released()", "showGPXGCodeDialog()"},
    {"SetAdvancedInfill", "released()", "showAdvancedInfillDialog()"},
    {"SetAdvancedTopInfill", "released()", "showAdvancedTopDialog()"},
    {"SetAdvancedBottomInfill", "released()", "showAdvancedBottomDialog()"},
    {"applyCfgAllMeshes", "stateChanged(int)", "UseCfgPerModel(int)"},
    {"cfgTreeMeshes", "customContextMenuRequested(const QPoint &)", "cfgTreeMeshContextMenu(const QPoint&)"},
    {"cfgTreeMeshes", "currentItemChanged(QTreeWidgetItem *, QTreeWidgetItem *)",
     "cfgTreeMeshChangeSelectedItem(QTreeWidgetItem*, QTreeWidgetItem*)"},
    {"CoolUnitmmmin", "toggled(bool)", "onQuickSliceCoolingChangeSpeedUnitmmmin(bool)"},
    {"CoolUnitmms", "toggled(bool)", "onQuickSliceCoolingChangeSpeedUnitmms(bool)"},
    {"SupportBedTopInfillConfiguration", "released()", "showSupportBedTopInfillConfiguration()"},
    {"SupportBedPillarsInfillConfiguration", "released()", "showSupportBedPillarsInfillConfiguration()"},
    {"SupportBedBottomInfillConfiguration", "released()", "showSupportBedBottomInfillConfiguration()"},
    {"SupportObjTopInfillConfiguration", "released()", "showSupportObjTopInfillConfiguration()"},
    {"SupportObjBottomInfillConfiguration", "released()", "showSupportObjBottomInfillConfiguration()"},
    {"SupportObjPillarsInfillConfiguration", "released()", "showSupportObjPillarsInfillConfiguration()"},
    {"SupportBedTopInfillExtruderConfiguration", "released()", "showSupportBedTopExtruderConfiguration()"},
    {"SupportBedPillarsInfillExtruderConfiguration", "released()", "showSupportBedPillarsExtruderConfiguration()"},
    {"SupportBedBottomInfillExtruderConfiguration", "released()", "showSupportBedBottomExtruderConfiguration()"},
    {"SupportObjTopInfillExtruderConfiguration", "released()", "showSupportObjTopExtruderConfiguration()"},
    {"SupportObjBottomInfillExtruderConfiguration", "released()", "showSupportObjBottomExtruderConfiguration()"},
    {"SupportObjPillarsInfillExtruderConfiguration", "released()", "showSupportObjPillarsExtruderConfiguration()"},
};

// The print-order items: item type (1 inset, 2 infill), feature, order.
struct SchedulingItem {
    // Becomes the tree item's type(), so code holding an item can tell insets from infills without
    // reading its translated text.
    int type;
    // English source text, translated in the "quickSlice" context when the item is made.
    const char* feature;
    // Every infill row has "NA". The inset rows run inside to outside, except the skirt, which
    // starts from the outside.
    const char* order;
};

// The order here is the order of the rows in the tree, because each new item is appended at the
// end.
const SchedulingItem schedulingItems[] = {
    {1, "Raft Insets", "Inside to Outside"},
    {2, "Raft Infills", "NA"},
    {1, "Brim Insets", "Inside to Outside"},
    {1, "Skirt Insets", "Outside to Inside"},
    {1, "Supports Bed Insets", "Inside to Outside"},
    {2, "Supports Bed Infills", "NA"},
    {1, "Supports Object Insets", "Inside to Outside"},
    {2, "Supports Object Infills", "NA"},
    {2, "Supports Bed Top Infills", "NA"},
    {2, "Supports Bed Bottom Infills", "NA"},
    {2, "Supports Object Top Infills", "NA"},
    {2, "Supports Object Bottom Infills", "NA"},
    {1, "Insets", "Inside to Outside"},
    {2, "Infills", "NA"},
    {2, "Top", "NA"},
    {2, "Bottom", "NA"},
    {2, "Top/Bottom", "NA"},
    {2, "Raft Thin Infills", "NA"},
    {2, "Raft Thick Infills", "NA"},
};

// The string form of SIGNAL() and SLOT() for texts held in a table.
QByteArray signalText(const char* s) { return QByteArray("2") + s; }
// SIGNAL() and SLOT() put a digit before the signature, and connect tells the two kinds apart by
// it: "SaveProfile()" becomes "1SaveProfile()", while signalText turns "released()" into
// "2released()". The macros work only on literal source text, hence these helpers.
QByteArray slotText(const char* s) { return QByteArray("1") + s; }

// Replaces a dialog the set made for a role by a new one; the old one goes.
template <class T>
void replace(T*& slot, T* dialog)
{
    // Deleting null does nothing, so the first call for a role works like the later ones. The new
    // dialog is built before this call begins, so both exist for a moment. Any other copy of the
    // old pointer is stale from here on and has to be read again from the slot.
    delete slot;
    slot = dialog;
}

}  // namespace

// Makes only the controller and the global entry. The form comes with createWindow or, without a
// separate window, with createDialogs.
QuickSliceDialog::QuickSliceDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), globalEntry(parent, flags, QuickSliceMeshEntry::Build::Global)
{
    setObjectName("quickSliceController");
    // Stands until createWindow puts a dialog of its own here. The destructor compares window with
    // this to know whether there is a separate window to delete.
    window = this;
    globalEntry.profilePk = quint64(-1);
}

// Lays the form out on whatever window points to at the time, so createWindow must set window
// before calling it. createDialogs calls it only when no form has been made, and the widgets then
// land on the controller itself.
void QuickSliceDialog::buildForm()
{
    // An Ui_quickSlice already in the entry is used again; setupUi then overwrites its widget
    // pointers.
    if (globalEntry.ui == nullptr)
        globalEntry.ui = new Ui_quickSlice;
    globalEntry.ui->setupUi(window);
    // A shortcut to a widget the form owns. It is valid only as long as the window lives.
    cfgTreeMeshes = globalEntry.ui->cfgTreeMeshes;
    globalEntry.ui->SchedulingTravel->expandAll();
}

// The order matters: first the question about unsaved changes, while the form still exists to be
// saved from, then hiding, then the dialogs, the slicing data and the mesh entries, and the window
// last because it is the parent of many of them.
QuickSliceDialog::~QuickSliceDialog()
{
    // A read-only profile is never asked about, even when its modified flag is set.
    if (modified && !readOnly) {
        const QMessageBox::StandardButton answer =
            QMessageBox::question(window, tr("Quick Slice"), tr("Do you want to save the modified profile ?"),
                                  QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            // The form is brought to the front first, so the user sees what is being saved and any
            // message has a visible window behind it.
            showRaiseActivate(window);
            SaveProfile();
        }
    }
    // Hidden while its form lives: hiding ends an edit, whose slots read the form.
    if (window != nullptr)
        window->hide();
    // The controller's sub-dialogs are the global set's: they go once, through the set.
    delete gpxProcess;
    // This one and gcodePPRunner belong to the controller and not to globalEntry, so deleteDialogs
    // would not reach them. Deleting a child also takes it off its Qt parent's list, so the window
    // does not delete it again.
    gpxProcess = nullptr;
    delete gcodePPRunner;
    gcodePPRunner = nullptr;
    // Copies of pointers owned by globalEntry: they are only nulled here, and the dialogs
    // themselves go in deleteDialogs below. Deleting them here as well would free them twice.
    skirtDialog = nullptr;
    brimDialog = nullptr;
    raftDialog = nullptr;
    gpxDialog = nullptr;
    gcodePPDialog = nullptr;
    // The list holds the addresses of the members, so the loop nulls the members themselves and
    // not copies. A travel dialog member added to the class and filled in createDialogs belongs in
    // this list too.
    for (TravelConfigurationDialog** t :
         {&insetsTConfDialog, &infillsTConfDialog, &topTConfDialog, &bottomTConfDialog,
          &bedSupportsInsetsTConfDialog, &bedSupportsInfillsTConfDialog, &objSupportsInsetsTConfDialog,
          &objSupportsInfillsTConfDialog, &skirtInsetsTConfDialog, &brimInsetsTConfDialog, &raftInsetsTConfDialog,
          &raftInfillsTConfDialog, &raftThinInfillsTConfDialog, &raftThickInfillsTConfDialog,
          &bedTopSupportsInfillsTConfDialog, &objTopSupportsInfillsTConfDialog,
          &objBottomSupportsInfillsTConfDialog, &bedBottomSupportsInfillsTConfDialog})
        *t = nullptr;
    // Must come before the window is deleted. The dialogs made in createDialogs are the window's
    // children, and Qt would delete them with it, leaving the set with pointers to freed objects.
    globalEntry.deleteDialogs();

    releaseSlicerProject();
    quickSlicer.reset();

    releaseMeshEntries();
    objectItems.clear();
    itemObjects.clear();
    meshItems.clear();
    // This dialog and the status reports have the viewer as parent, or none, so deleting the
    // window would not take them along.
    delete statDialog;
    statDialog = nullptr;
    delete statusReportDialog;
    statusReportDialog = nullptr;
    // When createWindow was never called, window is the controller itself, and deleting it here
    // would enter this destructor again.
    if (window != this)
        delete window;
    window = nullptr;
}

// The map owns its entries through raw pointers, so they are deleted by hand before the clear.
// With an empty map it does nothing.
void QuickSliceDialog::releaseMeshEntries()
{
    for (auto& entry : meshEntries)
        delete entry.second;
    meshEntries.clear();
}

// Drops the entry of one mesh item. The item serves only as a key and is not dereferenced; one
// without an entry, null included, is ignored. The tree item itself stays.
void QuickSliceDialog::releaseMeshEntry(QTreeWidgetItem* item)
{
    const auto found = meshEntries.find(item);
    if (found == meshEntries.end())
        return;
    delete found->second;
    // Erasing through the iterator avoids a second search, and it is needed: left in the map, the
    // deleted entry would be freed again by releaseMeshEntries.
    meshEntries.erase(found);
}

// Empties the plate while the window, the form and the global dialogs stay, so work can go on with
// the next objects. Repeating it on an empty plate changes nothing.
void QuickSliceDialog::clearPlater()
{
    releaseSlicerProject();
    quickSlicer.reset();
    // Goes before the tree is cleared, because the map's keys are tree items that clear() deletes.
    releaseMeshEntries();
    // There is no tree before buildForm has run. Clearing can change the current item, so
    // cfgTreeMeshChangeSelectedItem may be called from here and then finds meshEntries already
    // empty.
    if (cfgTreeMeshes != nullptr)
        cfgTreeMeshes->clear();
    objectItems.clear();
    itemObjects.clear();
    meshItems.clear();
}

// Makes the separate window with its form, fills the scheduling tree and connects the widgets.
// Call it before createDialogs, which would otherwise build the form on the controller and parent
// its dialogs there.
void QuickSliceDialog::createWindow(QWidget* parent)
{
    window = new QDialog(parent);
    buildForm();
    Ui_quickSlice* ui = globalEntry.ui;
    // Called by hand with 0, the unchecked state, so the restart speed starts disabled and equal
    // to the retraction speed. The connections of the table do not exist yet, so the text change
    // reaches none of those slots.
    onUseRetractionRestartSpeed(0);
    for (const FormConnection& c : formConnections) {
        auto* sender = window->findChild<QWidget*>(QString::fromLatin1(c.sender));
        // One missing widget costs only its own row of the table; the loop goes on with the rest,
        // and the form stays usable.
        if (sender == nullptr) {
            SLOG_ERROR(Window) << "QuickSliceDialog::createWindow: no widget " << c.sender << ". Not connected.";
            continue;
        }
        // The marker row passes the same lookup as the others, so the items are made only when the
        // tree was found.
        if (c.signal == nullptr) {
            for (const SchedulingItem& s : schedulingItems) {
                // Giving the tree as parent both appends the item and hands over its ownership, so
                // nothing here has to delete it.
                auto* item = new QTreeWidgetItem(ui->SchedulingTravel, s.type);
                // Without a translation for the current language, translate returns the English
                // text unchanged.
                item->setText(0, QCoreApplication::translate("quickSlice", s.feature));
                item->setText(1, QCoreApplication::translate("quickSlice", s.order));
            }
            // Done once all rows are in, so that the widths fit the longest texts.
            ui->SchedulingTravel->resizeColumnToContents(0);
            ui->SchedulingTravel->resizeColumnToContents(1);
            continue;
        }
        // Qt sends this signal only under the CustomContextMenu policy; with the default one the
        // widget handles the request itself and the slot would never run. The rows concerned are
        // the inset widths table, the scheduling tree and the mesh tree.
        if (QByteArray(c.signal).startsWith("customContextMenuRequested"))
            sender->setContextMenuPolicy(Qt::CustomContextMenu);
        // The first row ends up as connect(sender, "2released()", this, "1LoadProfile()"). The
        // names are resolved at run time: a misspelt one compiles, and Qt only prints a warning.
        // The temporary byte arrays live to the end of the statement, which is long enough for
        // connect.
        connect(sender, signalText(c.signal).constData(), this, slotText(c.slot).constData());
    }
    setModifiedCallbacks();
    setReadOnlyCallbacks();
    watchInsetEdits();
}

// Makes the sub-dialogs and ties them to the form. The order is fixed by what each step needs: the
// form first for its check boxes and fields, then the extruder dialogs, then the infill dialogs
// that link to them, and the first infill update only when all links are set.
void QuickSliceDialog::createDialogs()
{
    if (globalEntry.ui == nullptr)  // made without a window of its own
        buildForm();
    QWidget* runParent = viewer != nullptr ? static_cast<QWidget*>(viewer) : nullptr;
    // Kept if it already exists, as is the status report dialog, whereas the dialogs that go
    // through replace are made anew on each call.
    if (statDialog == nullptr)
        statDialog = new StatDialog(runParent);
    if (statusReportDialog == nullptr)
        statusReportDialog = new StatusReportDialog(runParent);

    // OK only: the dialog has checked its fields and shown the message by then, and Cancel
    // closes whatever the fields hold (the slice checks them again)
    replace(globalEntry.skirtDialog, new SkirtDialog(window));
    // Read again after replace, which has deleted the dialog this member pointed to before.
    skirtDialog = globalEntry.skirtDialog;
    // Qt calls slots in the order they were connected, so a check that the dialog connects in its
    // own constructor has run, and set error, before onCloseSkirtDialog reads it.
    connect(skirtDialog->ui.buttonBox, SIGNAL(accepted()), this, SLOT(onCloseSkirtDialog()));
    connect(skirtDialog, SIGNAL(modified()), this, SLOT(setModified()));
    replace(globalEntry.brimDialog, new BrimDialog(window));
    brimDialog = globalEntry.brimDialog;
    connect(brimDialog->ui.buttonBox, SIGNAL(accepted()), this, SLOT(onCloseBrimDialog()));
    connect(brimDialog, SIGNAL(modified()), this, SLOT(setModified()));
    replace(globalEntry.raftDialog, new RaftDialog(window));
    raftDialog = globalEntry.raftDialog;
    connect(raftDialog->ui.buttonBox, SIGNAL(accepted()), this, SLOT(onCloseRaftDialog()));
    connect(raftDialog, SIGNAL(modified()), this, SLOT(setModified()));

    // The travel dialogs are not made here; their pointers are only copied, so globalEntry must
    // have them already. The show slots use these copies with no null test, and a dialog replaced
    // in the set later must be copied again.
    insetsTConfDialog = globalEntry.insetsTConfDialog;
    infillsTConfDialog = globalEntry.infillsTConfDialog;
    topTConfDialog = globalEntry.topTConfDialog;
    bottomTConfDialog = globalEntry.bottomTConfDialog;
    bedSupportsInsetsTConfDialog = globalEntry.bedSupportsInsetsTConfDialog;
    bedSupportsInfillsTConfDialog = globalEntry.bedSupportsInfillsTConfDialog;
    objSupportsInsetsTConfDialog = globalEntry.objSupportsInsetsTConfDialog;
    objSupportsInfillsTConfDialog = globalEntry.objSupportsInfillsTConfDialog;
    skirtInsetsTConfDialog = globalEntry.skirtInsetsTConfDialog;
    brimInsetsTConfDialog = globalEntry.brimInsetsTConfDialog;
    raftInsetsTConfDialog = globalEntry.raftInsetsTConfDialog;
    raftInfillsTConfDialog = globalEntry.raftInfillsTConfDialog;
    raftThinInfillsTConfDialog = globalEntry.raftThinInfillsTConfDialog;
    raftThickInfillsTConfDialog = globalEntry.raftThickInfillsTConfDialog;
    bedTopSupportsInfillsTConfDialog = globalEntry.bedTopSupportsInfillsTConfDialog;
    objTopSupportsInfillsTConfDialog = globalEntry.objTopSupportsInfillsTConfDialog;
    objBottomSupportsInfillsTConfDialog = globalEntry.objBottomSupportsInfillsTConfDialog;
    bedBottomSupportsInfillsTConfDialog = globalEntry.bedBottomSupportsInfillsTConfDialog;

    replace(globalEntry.gpxDialog, new GPXDialog(window));
    gpxDialog = globalEntry.gpxDialog;
    connect(gpxDialog, SIGNAL(modified()), this, SLOT(setModified()));
    gpxProcess = new GPXGCodeProcess(window);
    replace(globalEntry.gcodePPDialog, new GCodePPDialog(window));
    gcodePPDialog = globalEntry.gcodePPDialog;
    connect(gcodePPDialog, SIGNAL(modified()), this, SLOT(setModified()));
    gcodePPRunner = new GCodePPRunner(window);
    connect(gcodePPRunner->tableWidget, SIGNAL(customContextMenuRequested(const QPoint&)), this,
            SLOT(gcodePPRContextMenu(const QPoint&)));

    Ui_quickSlice* ui = globalEntry.ui;
    // Pairs the address of each slot in the set with the form's check box for it. The address is
    // needed because replace writes the new dialog into the slot.
    const std::pair<AdvancedInfillDialog**, QCheckBox*> advanced[] = {
        {&globalEntry.advancedInfillDialog, ui->UseAdvancedInfill},
        {&globalEntry.advancedTopDialog, ui->UseAdvancedTopInfill},
        {&globalEntry.advancedBottomDialog, ui->UseAdvancedBottomInfill}};
    for (const auto& a : advanced) {
        replace(*a.first, new AdvancedInfillDialog(window));
        (*a.first)->advancedInfillCheckBox = a.second;
        (*a.first)->defaultExtruderDialog = globalEntry.defaultExtruderDialog;
        setExtruderDialogFromDefaultExtruder(globalEntry.defaultExtruderDialog);
        connect(*a.first, SIGNAL(modified()), this, SLOT(setModified()));
    }

    const std::vector<ExtruderDialog**> extruders = globalEntry.placeExtruders();
    // The index doubles as the place number given to makeExtruder, so the order of placeExtruders
    // and the numbering in makeExtruder have to agree. Inserting a place in only one of them gives
    // later places the wrong dialog.
    for (size_t i = 0; i < extruders.size(); ++i) {
        replace(*extruders[i], QuickSliceMeshEntry::makeExtruder(int(i), window));
        connect(*extruders[i], SIGNAL(modified()), this, SLOT(setModified()));
    }

    const std::vector<InfillSummary> fields = infillSummaries();
    const std::vector<QuickSliceMeshEntry::InfillPlace> places = globalEntry.infillPlaces();
    // Two lists are walked with one index: fields[i] must describe the same place as places[i],
    // and infillSummaries must return at least as many entries as infillPlaces. The same index
    // also tells makeInfill which dialog to build.
    for (size_t i = 0; i < places.size(); ++i) {
        InfillDialog* infill = QuickSliceMeshEntry::makeInfill(int(i), window, Qt::WindowFlags());
        replace(*places[i].infill, infill);
        // The dialog gets the form's own widgets for type, density and overlap, so it works on the
        // main form and not on copies. They are set before the first onUpdate below.
        infill->kindComboBox = fields[i].type;
        infill->setOptionalLineEdit(fields[i].density);
        infill->setOptionalLineEditOverlap(fields[i].overlap);
        // Reads the extruder slot now, after the loop above has filled it. Linking earlier would
        // bind the infill dialog to an extruder dialog that replace then deletes.
        QuickSliceMeshEntry::link(infill, *places[i].extruder);
    }
    // A second pass, so that no dialog updates before all of them are linked. Each one is
    // connected only after its own onUpdate, so a modified() sent during that first update does
    // not mark the profile as changed.
    for (const QuickSliceMeshEntry::InfillPlace& p : places) {
        (*p.infill)->onUpdate();
        connect(*p.infill, SIGNAL(modified()), this, SLOT(setModified()));
    }
    dropPendingPolishRequests();
}

// Shows first and checks afterwards, so anything the check reports appears with the dialog already
// open. The slots made by QUICK_TRAVEL_SHOW call it only for a hidden dialog.
void QuickSliceDialog::showTravelDialog(TravelConfigurationDialog* dialog)
{
    showRaiseActivate(dialog);
    dialog->checkValues();
}

// OK has already closed the dialog when this runs, so a failed check has to show it again. It is
// the same object, and its fields still hold what the user typed.
void QuickSliceDialog::reopenOnError(QDialog* dialog, bool error)
{
    if (error)
        showRaiseActivate(dialog);
}

// The percentages are refreshed on every press, even with the dialog open, since the form may have
// changed meanwhile. Showing and checking happen only for a hidden one.
void QuickSliceDialog::showInfillOfPlace(InfillDialog* dialog)
{
    dialog->updateLinePercentage();
    dialog->updateHexPercentage();
    if (!dialog->isVisible()) {
        showRaiseActivate(dialog);
        dialog->checkValues();
    }
}

// An open dialog is left entirely alone: neither raised nor checked again.
void QuickSliceDialog::showExtruderOfPlace(ExtruderDialog* dialog)
{
    if (!dialog->isVisible()) {
        showRaiseActivate(dialog);
        dialog->checkValues();
    }
}

// Refreshes the default extruder dialog on each opening, because the advanced dialogs hold a
// pointer to it. What is shown is the dialog's window member, not the dialog object, and the null
// test covers only the dialog.
void QuickSliceDialog::showAdvanced(AdvancedInfillDialog* dialog)
{
    setExtruderDialogFromDefaultExtruder(globalEntry.defaultExtruderDialog);
    if (dialog != nullptr)
        showRaiseActivate(dialog->window);
}

// ---- slots ----------------------------------------------------------------------------

void QuickSliceDialog::ShowStatistics() { showRaiseActivate(statDialog); }
// Raised even when already open, so pressing again brings a covered window to the front. The
// configuration slots below instead do nothing for a visible dialog.
void QuickSliceDialog::ShowStatusReports() { showRaiseActivate(statusReportDialog); }

void QuickSliceDialog::showSkirtConfiguration()
{
    if (!skirtDialog->isVisible())
        showRaiseActivate(skirtDialog);
}

void QuickSliceDialog::showBrimConfiguration()
{
    if (!brimDialog->isVisible())
        showRaiseActivate(brimDialog);
}

void QuickSliceDialog::showRaftConfiguration()
{
    if (!raftDialog->isVisible())
        showRaiseActivate(raftDialog);
}


// Writes one slot per travel dialog. The member is read on each press, so the slot follows a
// dialog that createDialogs has copied anew. The class still has to declare every slot by name, as
// the connection table finds it through that declaration.
#define QUICK_TRAVEL_SHOW(slot, member)         \
    void QuickSliceDialog::slot()               \
    {                                           \
        if (!member->isVisible())               \
            showTravelDialog(member);           \
    }
QUICK_TRAVEL_SHOW(showInsetsTConfDialog, insetsTConfDialog)
QUICK_TRAVEL_SHOW(showInfillsTConfDialog, infillsTConfDialog)
QUICK_TRAVEL_SHOW(showTopTConfDialog, topTConfDialog)
QUICK_TRAVEL_SHOW(showBottomTConfDialog, bottomTConfDialog)
QUICK_TRAVEL_SHOW(showBedSupportsInsetsTConfDialog, bedSupportsInsetsTConfDialog)
QUICK_TRAVEL_SHOW(showBedSupportsInfillsTConfDialog, bedSupportsInfillsTConfDialog)
QUICK_TRAVEL_SHOW(showObjSupportsInsetsTConfDialog, objSupportsInsetsTConfDialog)
QUICK_TRAVEL_SHOW(showObjSupportsInfillsTConfDialog, objSupportsInfillsTConfDialog)
QUICK_TRAVEL_SHOW(showSkirtInsetsTConfDialog, skirtInsetsTConfDialog)
QUICK_TRAVEL_SHOW(showBrimInsetsTConfDialog, brimInsetsTConfDialog)
QUICK_TRAVEL_SHOW(showRaftInsetsTConfDialog, raftInsetsTConfDialog)
QUICK_TRAVEL_SHOW(showRaftInfillsTConfDialog, raftInfillsTConfDialog)
QUICK_TRAVEL_SHOW(showRaftThinInfillsTConfDialog, raftThinInfillsTConfDialog)
QUICK_TRAVEL_SHOW(showRaftThickInfillsTConfDialog, raftThickInfillsTConfDialog)
QUICK_TRAVEL_SHOW(showBedTopSupportsInfillsTConfDialog, bedTopSupportsInfillsTConfDialog)
QUICK_TRAVEL_SHOW(showObjTopSupportsInfillsTConfDialog, objTopSupportsInfillsTConfDialog)
QUICK_TRAVEL_SHOW(showObjBottomSupportsInfillsTConfDialog, objBottomSupportsInfillsTConfDialog)
QUICK_TRAVEL_SHOW(showBedBottomSupportsInfillsTConfDialog, bedBottomSupportsInfillsTConfDialog)
#undef QUICK_TRAVEL_SHOW

void QuickSliceDialog::showGPXGCodeDialog() { showRaiseActivate(gpxDialog); }
void QuickSliceDialog::showGPXGCodeProcessDialog() { showRaiseActivate(gpxProcess); }
void QuickSliceDialog::showGCodePPDialog() { showRaiseActivate(gcodePPDialog); }
void QuickSliceDialog::showGCodePPRDialog() { showRaiseActivate(gcodePPRunner); }

// These slots open the dialogs of the global set, never those of an entry in meshEntries.
void QuickSliceDialog::showSupportBedTopInfillConfiguration() { showInfillOfPlace(globalEntry.supportBedTopInfillDialog); }
void QuickSliceDialog::showSupportBedBottomInfillConfiguration() { showInfillOfPlace(globalEntry.supportBedBottomInfillDialog); }
void QuickSliceDialog::showSupportBedPillarsInfillConfiguration() { showInfillOfPlace(globalEntry.supportBedPillarsInfillDialog); }
void QuickSliceDialog::showSupportObjTopInfillConfiguration() { showInfillOfPlace(globalEntry.supportObjTopInfillDialog); }
void QuickSliceDialog::showSupportObjBottomInfillConfiguration() { showInfillOfPlace(globalEntry.supportObjBottomInfillDialog); }
void QuickSliceDialog::showSupportObjPillarsInfillConfiguration() { showInfillOfPlace(globalEntry.supportObjPillarsInfillDialog); }
void QuickSliceDialog::showRaftThinInfillConfiguration() { showInfillOfPlace(globalEntry.raftThinInfillDialog); }
void QuickSliceDialog::showRaftThickInfillConfiguration() { showInfillOfPlace(globalEntry.raftThickInfillDialog); }

void QuickSliceDialog::showSupportBedTopExtruderConfiguration() { showExtruderOfPlace(globalEntry.supportBedTopExtruderDialog); }
void QuickSliceDialog::showSupportBedBottomExtruderConfiguration() { showExtruderOfPlace(globalEntry.supportBedBottomExtruderDialog); }
void QuickSliceDialog::showSupportBedPillarsExtruderConfiguration() { showExtruderOfPlace(globalEntry.supportBedPillarsExtruderDialog); }
void QuickSliceDialog::showSupportObjTopExtruderConfiguration() { showExtruderOfPlace(globalEntry.supportObjTopExtruderDialog); }
void QuickSliceDialog::showSupportObjBottomExtruderConfiguration() { showExtruderOfPlace(globalEntry.supportObjBottomExtruderDialog); }
void QuickSliceDialog::showSupportObjPillarsExtruderConfiguration() { showExtruderOfPlace(globalEntry.supportObjPillarsExtruderDialog); }
void QuickSliceDialog::showRaftPerimeterExtruderConfiguration() { showExtruderOfPlace(globalEntry.raftPerimeterExtruderDialog); }
void QuickSliceDialog::showRaftThinExtruderConfiguration() { showExtruderOfPlace(globalEntry.raftThinExtruderDialog); }
void QuickSliceDialog::showRaftThickExtruderConfiguration() { showExtruderOfPlace(globalEntry.raftThickExtruderDialog); }

// Connected to OK alone. While error stays set, each OK brings the dialog back; the user gets out
// by correcting the fields or with Cancel.
void QuickSliceDialog::onCloseSkirtDialog()
{
    reopenOnError(skirtDialog, skirtDialog->error);
}

void QuickSliceDialog::onCloseBrimDialog()
{
    reopenOnError(brimDialog, brimDialog->error);
}

void QuickSliceDialog::onCloseRaftDialog()
{
    reopenOnError(raftDialog, raftDialog->error);
}

void QuickSliceDialog::showAdvancedInfillDialog() { showAdvanced(globalEntry.advancedInfillDialog); }
void QuickSliceDialog::showAdvancedTopDialog() { showAdvanced(globalEntry.advancedTopDialog); }
void QuickSliceDialog::showAdvancedBottomDialog() { showAdvanced(globalEntry.advancedBottomDialog); }

// Ignores its argument and reads the check box, so it can also be called directly to bring the
// tree in line with the form.
void QuickSliceDialog::UseCfgPerModel(int)
{
    if (globalEntry.ui->applyCfgAllMeshes->isChecked()) {
        cfgTreeMeshes->setEnabled(false);
        // Removes the highlight but keeps the current item, so currentItemChanged is not sent and
        // the selection slot does not run. Unticking the box enables the tree without bringing the
        // old selection back.
        cfgTreeMeshes->clearSelection();
    } else {
        cfgTreeMeshes->setEnabled(true);
    }
}


// Takes a check state: 0 is off, while 1 (partly checked) and 2 (checked) both count as on.
void QuickSliceDialog::onUseRetractionRestartSpeed(int state)
{
    Ui_quickSlice* ui = globalEntry.ui;
    const bool on = state != 0;
    ui->label_155->setEnabled(on);
    ui->RetractionRestartSpeed->setEnabled(on);
    // With a retraction speed of 40 and a restart speed of 25, switching off leaves 40 in both.
    // The 25 is not kept, so switching on again starts from 40. The copy is made once per call;
    // later edits of the retraction speed are not followed here.
    if (!on)
        ui->RetractionRestartSpeed->setText(ui->RetractionSpeed->text());
}

// Keeps three marks in step: the window's flag, which Qt shows at the [*] of a title, modified,
// which the destructor tests, and the global entry's flag, which checkCurrentModified returns.
// Setting one of them alone would let the closing question and that check disagree.
void QuickSliceDialog::setModified(bool value)
{
    window->setWindowModified(value);
    modified = value;
    globalEntry.modified = value;
}


// Answers from the global entry and not from the controller's own flag; the two agree as long as
// changes go through setModified.
bool QuickSliceDialog::checkCurrentModified() { return globalEntry.modified; }

// Clears only the two loaded flags. The key in globalEntry.profilePk and the modified marks keep
// their values, so the flags, not the key, tell that no profile counts as loaded.
void QuickSliceDialog::disableCurrentPk()
{
    profileLoaded = false;
    initialProfileLoaded = false;
}
