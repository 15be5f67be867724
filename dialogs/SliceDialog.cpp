/*
 * Builds and runs the detailed slicer window: createWindow() makes the form and wires its widgets
 * by object name, createDialogs() adds the sub-dialogs, setCore() adds the profile tables, and
 * showSliceDialog() loads a profile and shows the result. `form` holds the one set of widgets the
 * user sees, while a SliceMeshEntry holds parallel lists with one slot per layer range;
 * form.shownRange says which global range the form stands for, or -1 for none. createWindow() has
 * to come first, because form.window is the Qt parent of the range windows and sub-dialogs. Range
 * lists are resized, filled and erased by index, so changes to them go through the functions here
 * that treat the lists together.
 */
#include "dialogs/SliceDialog.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTreeWidget>

#include "app/GCodePPDialog.h"
#include "app/GCodePPRunner.h"
#include "app/GPXDialog.h"
#include "app/ProcessDetailsDialog.h"
#include "app/SlicerMain.h"
#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"
#include "app/WindowRaise.h"
#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/DeferredPolish.h"
#include "dialogs/ExtruderDialog.h"
#include "geometry/Log.h"
#include "projects/ImportQuickSlicerToSlicer.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/ReadOnlySummary.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SlicerSubWindows.h"
#include "dialogs/SplitSliceIntervalDialog.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "ui_gCodeSimpleEditor.h"
#include "slicing/DetailedJobAssembly.h"
#include "slicing/Slicer.h"
#include "slicing/SlicerProject.h"
#include "store/DAODefaultProfile.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tables/TableFrame.h"
#include "viewer/OgreViewer.h"

namespace {

// The connections createWindow makes, in its order; the receiver is the dialog.
struct Connection {
    const char* sender;  // object name in the form
    // Text made by the SIGNAL() and SLOT() macros, so a misspelt or mismatched signature is not
    // found by the compiler; the connect fails at run time with a Qt warning.
    const char* signal;
    const char* slot;
};

// The order counts: createWindow() numbers these entries from 1 and uses the number to decide
// where a menu policy is set (kMenuPolicies) and where the travel tree is filled, just before
// entry 37. Adding or removing an entry in front of one of those points shifts it, so the numbers
// there have to follow. The trailing comments carry the same numbers.
const Connection kConnections[] = {
    {"LoadProfile", SIGNAL(released()), SLOT(SliceLoadProfile())},  // 1
    {"SaveProfile", SIGNAL(released()), SLOT(SliceSaveProfile())},  // 2
    {"pushButtonEditStartGCode", SIGNAL(released()), SLOT(onSliceEditStartGCode())},  // 3
    {"pushButtonEditEndGCode", SIGNAL(released()), SLOT(onSliceEditEndGCode())},  // 4
    {"pushButtonEditStartLayerGCode", SIGNAL(released()), SLOT(onSliceEditStartLayerGCode())},  // 5
    {"pushButtonEditEndLayerGCode", SIGNAL(released()), SLOT(onSliceEditEndLayerGCode())},  // 6
    {"InsetsCount", SIGNAL(editingFinished()), SLOT(onSliceEditUpdateLayersInMM())},  // 7
    {"TopLayers", SIGNAL(editingFinished()), SLOT(onSliceEditUpdateLayersInMM())},  // 8
    {"BottomLayers", SIGNAL(editingFinished()), SLOT(onSliceEditUpdateLayersInMM())},  // 9
    {"ZTopShell", SIGNAL(editingFinished()), SLOT(onSliceEditUpdateLayersInAmount())},  // 10
    {"ZBottomShell", SIGNAL(editingFinished()), SLOT(onSliceEditUpdateLayersInAmount())},  // 11
    {"SkirtButton", SIGNAL(released()), SLOT(showSkirtConfiguration())},  // 12
    {"BrimButton", SIGNAL(released()), SLOT(showBrimConfiguration())},  // 13
    {"RaftButton", SIGNAL(released()), SLOT(showRaftConfiguration())},  // 14
    {"pushButtonSlice", SIGNAL(released()), SLOT(runSlice())},  // 15
    {"SchedulingInsets", SIGNAL(released()), SLOT(showInsetsTConfDialog())},  // 16
    {"SchedulingInfills", SIGNAL(released()), SLOT(showInfillsTConfDialog())},  // 17
    {"SchedulingTop", SIGNAL(released()), SLOT(showTopTConfDialog())},  // 18
    {"SchedulingBottom", SIGNAL(released()), SLOT(showBottomTConfDialog())},  // 19
    {"SchedulingBedSupportsInsets", SIGNAL(released()), SLOT(showBedSupportsInsetsTConfDialog())},  // 20
    {"SchedulingBedSupportsInfills", SIGNAL(released()), SLOT(showBedSupportsInfillsTConfDialog())},  // 21
    {"SchedulingObjectSupportsInsets", SIGNAL(released()), SLOT(showObjSupportsInsetsTConfDialog())},  // 22
    {"SchedulingObjectSupportsInfills", SIGNAL(released()), SLOT(showObjSupportsInfillsTConfDialog())},  // 23
    {"SchedulingSkirtInsets", SIGNAL(released()), SLOT(showSkirtInsetsTConfDialog())},  // 24
    {"SchedulingBrimInsets", SIGNAL(released()), SLOT(showBrimInsetsTConfDialog())},  // 25
    {"SchedulingRaftInsets", SIGNAL(released()), SLOT(showRaftInsetsTConfDialog())},  // 26
    {"SchedulingRaftInfills", SIGNAL(released()), SLOT(showRaftInfillsTConfDialog())},  // 27
    {"SchedulingRaftThinInfills", SIGNAL(released()), SLOT(showRaftThinInfillsTConfDialog())},  // 28
    {"SchedulingRaftThickInfills", SIGNAL(released()), SLOT(showRaftThickInfillsTConfDialog())},  // 29
    {"SchedulingBedTopSupportsInfills", SIGNAL(released()), SLOT(showBedTopSupportsInfillsTConfDialog())},  // 30
    {"SchedulingObjectTopSupportsInfills", SIGNAL(released()), SLOT(showObjTopSupportsInfillsTConfDialog())},  // 31
    {"SchedulingObjectBottomSupportsInfills", SIGNAL(released()), SLOT(showObjBottomSupportsInfillsTConfDialog())},  // 32
    {"SchedulingBedBottomSupportsInfills", SIGNAL(released()), SLOT(showBedBottomSupportsInfillsTConfDialog())},  // 33
    {"SchedulingTravel", SIGNAL(customContextMenuRequested(const QPoint &)), SLOT(schedulingTravelContextMenu(const QPoint&))},  // 34
    {"InsetsExtrusionWidths", SIGNAL(customContextMenuRequested(const QPoint &)), SLOT(insetsExtrusionWidthsContextMenu(const QPoint&))},  // 35
    {"layerWidget", SIGNAL(customContextMenuRequested(const QPoint &)), SLOT(layersContextMenu(const QPoint&))},  // 36
    {"infillInfillConfiguration", SIGNAL(released()), SLOT(showInfillInfillConfiguration())},  // 37
    {"topInfillConfiguration", SIGNAL(released()), SLOT(showTopInfillConfiguration())},  // 38
    {"bottomInfillConfiguration", SIGNAL(released()), SLOT(showBottomInfillConfiguration())},  // 39
    {"SupportBedPillarsInfillConfiguration", SIGNAL(released()), SLOT(showSupportBedPillarsInfillConfiguration())},  // 40
    {"SupportObjPillarsInfillConfiguration", SIGNAL(released()), SLOT(showSupportObjPillarsInfillConfiguration())},  // 41
    {"raftThickInfillConfiguration", SIGNAL(released()), SLOT(showRaftThickInfillConfiguration())},  // 42
    {"raftThinInfillConfiguration", SIGNAL(released()), SLOT(showRaftThinInfillConfiguration())},  // 43
    {"SupportBedTopInfillConfiguration", SIGNAL(released()), SLOT(showSupportBedTopInfillConfiguration())},  // 44
    {"SupportObjTopInfillConfiguration", SIGNAL(released()), SLOT(showSupportObjTopInfillConfiguration())},  // 45
    {"SupportObjBottomInfillConfiguration", SIGNAL(released()), SLOT(showSupportObjBottomInfillConfiguration())},  // 46
    {"SupportBedBottomInfillConfiguration", SIGNAL(released()), SLOT(showSupportBedBottomInfillConfiguration())},  // 47
    {"insetsExtruderConfiguration", SIGNAL(released()), SLOT(showInsetsExtruderConfiguration())},  // 48
    {"infillExtruderConfiguration", SIGNAL(released()), SLOT(showInfillExtruderConfiguration())},  // 49
    {"topExtruderConfiguration", SIGNAL(released()), SLOT(showTopExtruderConfiguration())},  // 50
    {"bottomExtruderConfiguration", SIGNAL(released()), SLOT(showBottomExtruderConfiguration())},  // 51
    {"skirtExtruderConfiguration", SIGNAL(released()), SLOT(showSkirtExtruderConfiguration())},  // 52
    {"raftThinExtruderConfiguration", SIGNAL(released()), SLOT(showRaftThinExtruderConfiguration())},  // 53
    {"raftThickExtruderConfiguration", SIGNAL(released()), SLOT(showRaftThickExtruderConfiguration())},  // 54
    {"raftPerimeterExtruderConfiguration", SIGNAL(released()), SLOT(showRaftPerimeterExtruderConfiguration())},  // 55
    {"brimExtruderConfiguration", SIGNAL(released()), SLOT(showBrimExtruderConfiguration())},  // 56
    {"SupportBedPillarsInfillExtruderConfiguration", SIGNAL(released()), SLOT(showSupportBedExtruderConfiguration())},  // 57
    {"SupportObjPillarsInfillExtruderConfiguration", SIGNAL(released()), SLOT(showSupportObjExtruderConfiguration())},  // 58
    {"SupportBedTopInfillExtruderConfiguration", SIGNAL(released()), SLOT(showSupportBedTopExtruderConfiguration())},  // 59
    {"SupportObjTopInfillExtruderConfiguration", SIGNAL(released()), SLOT(showSupportObjTopExtruderConfiguration())},  // 60
    {"SupportObjBottomInfillExtruderConfiguration", SIGNAL(released()), SLOT(showSupportObjBottomExtruderConfiguration())},  // 61
    {"SupportBedBottomInfillExtruderConfiguration", SIGNAL(released()), SLOT(showSupportBedBottomExtruderConfiguration())},  // 62
    {"InsetsExtrusionWidths", SIGNAL(cellChanged(int, int)), SLOT(InsetsExtrusionWidthsCellChanged(int, int))},  // 63
    {"setLayerRange", SIGNAL(released()), SLOT(setLayerRange())},  // 64
    {"setAllLayers", SIGNAL(released()), SLOT(setAllLayers())},  // 65
    {"LayersLoadQuickSliceProfile", SIGNAL(released()), SLOT(onLoadQuickSlice())},  // 66
    {"layerWidget", SIGNAL(cellChanged(int, int)), SLOT(layersCellChanged(int, int))},  // 67
    {"SetAdvancedInfill", SIGNAL(released()), SLOT(showAdvancedInfillDialog())},  // 68
    {"SetAdvancedTopInfill", SIGNAL(released()), SLOT(showAdvancedTopInfillDialog())},  // 69
    {"SetAdvancedBottomInfill", SIGNAL(released()), SLOT(showAdvancedBottomInfillDialog())},  // 70
    {"MergeTopAndBottomSurfaces", SIGNAL(stateChanged(int)), SLOT(onSliceMergeTopAndBottomSurfaces(int))},  // 71
    {"VaseMode", SIGNAL(stateChanged(int)), SLOT(onSliceVaseMode(int))},  // 72
    {"applyCfgAllMeshes", SIGNAL(stateChanged(int)), SLOT(UseCfgPerModel(int))},  // 73
    {"cfgTreeMeshes", SIGNAL(customContextMenuRequested(const QPoint &)), SLOT(cfgTreeMeshContextMenu(const QPoint&))},  // 74
    {"cfgTreeMeshes", SIGNAL(currentItemChanged(QTreeWidgetItem*, QTreeWidgetItem*)), SLOT(cfgTreeMeshChangeSelectedItem(QTreeWidgetItem*, QTreeWidgetItem*))},  // 75
    {"CoolUnitmmmin", SIGNAL(toggled(bool)), SLOT(onSliceCoolingChangeSpeedUnitmmmin(bool))},  // 76
    {"CoolUnitmms", SIGNAL(toggled(bool)), SLOT(onSliceCoolingChangeSpeedUnitmms(bool))},  // 77
    {"LayersEditDefaultExtruder", SIGNAL(released()), SLOT(showDefaultExtruder())},  // 78
    {"LayersUseDefaultExtruder", SIGNAL(released()), SLOT(onLayersUseDefaultExtruder())},  // 79
    {"CurrentRangeUseDefaultExtruder", SIGNAL(released()), SLOT(onCurrentRangeUseDefaultExtruder())},  // 80
    {"InsetsUseDefaultExtruder", SIGNAL(released()), SLOT(onInsetsUseDefaultExtruder())},  // 81
    {"InsetsUseDefaultExtruderAll", SIGNAL(released()), SLOT(onInsetsUseDefaultExtruderAll())},  // 82
    {"InfillUseDefaultExtruder", SIGNAL(released()), SLOT(onInfillUseDefaultExtruder())},  // 83
    {"TopUseDefaultExtruder", SIGNAL(released()), SLOT(onTopUseDefaultExtruder())},  // 84
    {"BottomUseDefaultExtruder", SIGNAL(released()), SLOT(onBottomUseDefaultExtruder())},  // 85
    {"SupportsUseDefaultExtruder", SIGNAL(released()), SLOT(onSupportUseDefaultExtruder())},  // 86
    {"SkirtDftExtruderConfiguration", SIGNAL(released()), SLOT(onSkirtUseDefaultExtruder())},  // 87
    {"BrimDftExtruderConfiguration", SIGNAL(released()), SLOT(onBrimUseDefaultExtruder())},  // 88
    {"raftThinDftExtruderConfiguration", SIGNAL(released()), SLOT(onRaftThinUseDefaultExtruder())},  // 89
    {"raftThickDftExtruderConfiguration", SIGNAL(released()), SLOT(onRaftThickUseDefaultExtruder())},  // 90
    {"raftPerimeterDftExtruderConfiguration", SIGNAL(released()), SLOT(onRaftPerimeterUseDefaultExtruder())},  // 91
    {"raftDftExtruderAll", SIGNAL(released()), SLOT(onRaftUseDefaultExtruder())},  // 92
    {"SupportBedTopInfillDftExtruderConfiguration", SIGNAL(released()), SLOT(onSupportBedTopUseDefaultExtruder())},  // 93
    {"SupportBedBottomInfillDftExtruderConfiguration", SIGNAL(released()), SLOT(onSupportBedBottomUseDefaultExtruder())},  // 94
    {"SupportBedPillarsInfillDftExtruderConfiguration", SIGNAL(released()), SLOT(onSupportBedUseDefaultExtruder())},  // 95
    {"SupportObjTopInfillDftExtruderConfiguration", SIGNAL(released()), SLOT(onSupportObjTopUseDefaultExtruder())},  // 96
    {"SupportObjBottomInfillDftExtruderConfiguration", SIGNAL(released()), SLOT(onSupportObjBottomUseDefaultExtruder())},  // 97
    {"SupportObjPillarsInfillDftExtruderConfiguration", SIGNAL(released()), SLOT(onSupportObjUseDefaultExtruder())},  // 98
    {"FanSpeed", SIGNAL(editingFinished()), SLOT(onFanSpeedChange())},  // 99
    {"FanPercentage", SIGNAL(editingFinished()), SLOT(onFanPercentageChange())},  // 100
    {"CoolingMaximumSpeed", SIGNAL(editingFinished()), SLOT(onFanCoolingSpeedChange())},  // 101
    {"CoolingMaximumSpeedPercentage", SIGNAL(editingFinished()), SLOT(onFanCoolingPercentageChange())},  // 102
};

// Where createWindow sets a context-menu policy: before these connections (numbered from 1).
struct MenuPolicy {
    // A position in kConnections counted from 1, not an array index: 34 is the SchedulingTravel
    // menu signal, which sits at kConnections[33].
    int beforeConnection;
    const char* widget;
};
// A widget emits customContextMenuRequested only under Qt::CustomContextMenu, so a widget whose
// menu signal is listed in kConnections needs an entry here, or its menu slot would not run.
const MenuPolicy kMenuPolicies[] = {{34, "SchedulingTravel"}, {35, "InsetsExtrusionWidths"}, {36, "layerWidget"},
                                    {74, "cfgTreeMeshes"}};

// The editing signals that mark the profile modified.
const char* const kModifiedLineEdits[] = {
    "layerHeight", "layerStart", "layerEnd", "InsetsCount", "InsetsXYShellThickness", "InsetsCleanupMinimumLength",
    "InsetsCleanupMinimumArea", "offsetMiterLimit", "TopLayers", "ZTopShell", "BottomLayers", "ZBottomShell",
    "PlaterTemperature", "FanSpeed", "FanPercentage", "overhangsAngle", "SupportAirGapLayers",
    "SupportBedTopThickness", "SupportBedTopOffsetDistance", "SupportBedTopEnlargeSmallSurfaceTo",
    "SupportBedBottomThickness", "SupportBedBottomOffsetDistance", "SupportBedBottomEnlargeSmallSurfaceTo",
    "SupportBedClearance", "SupportBedOffsetDistance", "SupportBedEnlargeFromLayer", "coneOverhangsAngle",
    "SupportObjTopAirGap", "SupportObjTopThickness", "SupportObjTopOffsetDistance",
    "SupportObjTopEnlargeSmallSurfaceTo", "SupportObjBottomAirGap", "SupportObjBottomThickness",
    "SupportObjBottomOffsetDistance", "SupportObjBottomEnlargeSmallSurfaceTo", "SupportObjClearance",
    "SupportObjOffsetDistance", "SupportObjEnlargeSmallSurfaceTo", "SupportObjConicBottomHeight",
    "SupportObjConeAngle", "SupportMinLayerHeightThreshold", "SupportMaxLayerHeightThreshold",
    "SupportOffsetInOutDistance", "CoolingMinimumXYMoveSpeed", "CoolingMinimumPrintSpeed",
    "CoolingThresholdSpeedLayerTime", "CoolingMaximumSpeed", "CoolingMaximumSpeedPercentage",
    "CoolingThresholdFanLayerTime", "CoolingFwdMaxSpeedRatio", "CoolingBwdMaxSpeedRatio", "OriginX", "OriginY",
    "OriginZ", "FirmwareRetraction", "FirmwareDeRetraction", "GCodeXYPrecision", "GCodeEPrecision",
    "GCodeZPrecision", "sequentialPrintingHeightClearance", "sequentialPrintingClearance", "polygonCleanDistance"};
const char* const kModifiedCheckBoxes[] = {
    "InsetsEnableExtrusionOverlaps", "InsetsMergeThinWalls", "InsetsDebug", "UseAdvancedInfill", "VaseMode",
    "InfillDebug", "MergeTopAndBottomSurfaces", "UseAdvancedTopInfill", "UseAdvancedBottomInfill", "Skirt", "Raft",
    "Brim", "SupportGenerateSupports", "SupportGenerateBedSupports", "SupportGenerateObjectSupports",
    "SupportUserFiltering", "SupportUserGeneration", "SupportBedConicBase", "SupportObjConicBase", "SupportDebug",
    "CoolingSpeedOverrides", "CoolingFanOverrides", "CoolingFwdSliceSpeedSmoothing",
    "CoolingBwdSliceSpeedSmoothing", "ResetExtruderEachLayer", "ResetExtruderEachToolChange",
    "HasIndividualObjects", "UseFirmwareRetraction", "SliceFromBed", "AvoidBurningPrintSurface", "UseGPX",
    "GCodeVerbose", "GCodeDebug", "TravelDebug", "PerformPolygonsUnion", "KeepOnlyPolygonShells", "DebugPolygons"};
// Connected to pressed(), which comes from a press on the button and not from setChecked(), so
// choosing a mode from code does not mark the profile modified.
const char* const kModifiedRadios[] = {
    "continuousPrintingMode", "sequentialFilesPrintingMode", "sequentialPrintingMode"};
// Groups of three, one per infill feature: kind combo, density field, overlap field. The callback
// functions work out the role from the index modulo 3, so index 3 (TopInfillType) is a combo while
// 4 and 5 are its line edits. A name added or removed alone would shift the groups behind it and
// connect signals their widgets do not have.
const char* const kInfillSummaries[] = {
    "InfillInfillType", "InfillDensity", "InfillInfillOverlap", "TopInfillType", "TopDensity", "TopInfillOverlap",
    "BottomInfillType", "BottomDensity", "BottomInfillOverlap", "RaftThinInfillType", "RaftThinInfillDensity",
    "RaftThinInfillOverlap", "RaftThickInfillType", "RaftThickInfillDensity", "RaftThickInfillOverlap",
    "SupportBedTopInfillType", "SupportBedTopInfillDensity", "SupportBedTopInfillOverlap",
    "SupportBedBottomInfillType", "SupportBedBottomInfillDensity", "SupportBedBottomInfillOverlap",
    "SupportBedInfillType", "SupportBedInfillPercentage", "SupportBedInfillOverlap", "SupportObjTopInfillType",
    "SupportObjTopInfillDensity", "SupportObjTopInfillOverlap", "SupportObjBottomInfillType",
    "SupportObjBottomInfillDensity", "SupportObjBottomInfillOverlap", "SupportObjInfillType",
    "SupportObjInfillPercentage", "SupportObjInfillOverlap"};

const char* const kTimeEvaluationFields[] = {
    "TEMinimumPlannerSpeed", "TEMinimumFeedRate", "TEAcceleration", "TEMaxXYJerk", "TEMaxZJerk", "TEMaxEJerk",
    "TEMaxFeedRateX", "TEMaxFeedRateY", "TEMaxFeedRateZ", "TEMaxFeedRateE", "TEMaxAccelerationX",
    "TEMaxAccelerationY", "TEMaxAccelerationZ", "TEMaxAccelerationE"};

// Finds the sender by object name anywhere below the window, which lets the tables above stay
// plain text. A name that is not found is logged and skipped, and the caller goes on with its
// remaining connections.
void connectNamed(QWidget* window, const char* sender, const char* signal, QObject* receiver, const char* slot)
{
    QObject* from = window->findChild<QObject*>(QLatin1String(sender));
    if (from == nullptr) {
        SLOG_ERROR(Window) << "createWindow" << " : no widget " << sender;
        return;
    }
    QObject::connect(from, signal, receiver, slot);
}

// Stays silent on an unknown name; connectNamed() logs the same name a moment later, when it comes
// to that widget's menu signal.
void setMenuPolicy(QWidget* window, const char* name)
{
    if (auto* w = window->findChild<QWidget*>(QLatin1String(name)))
        w->setContextMenuPolicy(Qt::CustomContextMenu);
}

// Takes the pointer by reference so that the caller's own slot becomes null. Deleting null does
// nothing in C++, so slots that were never filled need no test, and a second pass over the same
// slot has no effect.
template <class Pointer>
void deleteAndNull(Pointer*& p)
{
    delete p;
    p = nullptr;
}

}  // namespace

// Forgets the pointers without deleting anything. It serves the case where Qt has already
// destroyed the widgets with the window's parent, and it is the last step of deleteDialogs(),
// which has freed its share by then.
void SliceRangeForm::reset()
{
    window = nullptr;
    skirtDialog = nullptr;
    brimDialog = nullptr;
    raftDialog = nullptr;
    travelDialogs.fill(nullptr);
    infillDialogs.fill(nullptr);
    extruderDialogs.fill(nullptr);
    gcodeEditorDialogs.fill(nullptr);
    gpxDialog = nullptr;
    gcodePPDialog = nullptr;
    advancedInfillDialogs.fill(nullptr);
    defaultExtruderDialog = nullptr;
    rangeProfileLoaded = false;
    // The cast wraps -1 to the largest unsigned value, 18446744073709551615. allocateLayerRanges()
    // gives the same key to a range without a loaded profile, and the loaded flag beside it is
    // false in both places.
    rangeProfilePk = qulonglong(-1);
    modified = false;
    shownRange = 0;
    boundsEdited = false;
}

// Needs the window alive: the dialogs are its children, so once Qt has destroyed it these pointers
// dangle, and ~SliceDialog() then calls reset() instead. A child deleted here first takes itself
// off its parent's list, so the window does not delete it a second time.
void SliceRangeForm::deleteDialogs()
{
    // The window, the 14 feature extruders and the inset extruders go with their Qt parents.
    deleteAndNull(skirtDialog);
    deleteAndNull(brimDialog);
    deleteAndNull(raftDialog);
    for (TravelConfigurationDialog*& d : travelDialogs)
        deleteAndNull(d);
    for (InfillDialog*& d : infillDialogs)
        deleteAndNull(d);
    for (QDialog*& d : gcodeEditorDialogs)
        deleteAndNull(d);
    deleteAndNull(gpxDialog);
    deleteAndNull(gcodePPDialog);
    for (AdvancedInfillDialog*& d : advancedInfillDialogs)
        deleteAndNull(d);
    // Goes after the advanced infill dialogs, which hold a pointer to this one.
    deleteAndNull(defaultExtruderDialog);
    reset();
}

// Makes nothing of the slicer window itself; createWindow() and then createDialogs() do that.
SliceDialog::SliceDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), globalEntry(parent, flags)
{
}

// Takes one of two paths, depending on whether the window still exists. While it does, unsaved
// edits can be offered for saving and the dialogs are deleted here. Once it has gone with its
// parent, the pointers to its children must be dropped without a delete. What this object owns
// itself, such as the mesh sets, the job settings and the slicer, is released on both paths.
SliceDialog::~SliceDialog()
{
    delete quickImporter;  // an import still open goes with its quick dialog
    if (window_ != nullptr) {
        const bool anyRange =
            std::find(globalEntry.modified.begin(), globalEntry.modified.end(), true) != globalEntry.modified.end();
        // Asked before any deletion below, because saving has to read the form, its sub-dialogs
        // and the profile tables. One modified global range is enough for the question, even when
        // the form's own flag is clear.
        if (form.modified || anyRange) {
            const QMessageBox::StandardButton answer =
                QMessageBox::question(form.window, tr("Slice"), tr("Do you want to save the modified profile ?"),
                                      QMessageBox::Yes | QMessageBox::No);
            if (answer == QMessageBox::Yes) {
                showRaiseActivate(form.window);
                SliceSaveProfile();
            }
        }
        delete splitDialog;
        splitDialog = nullptr;
        form.deleteDialogs();
    } else {
        // The window's parent went first and took everything on the window with it: the
        // sub-dialogs and the profile tables of its Profile page.
        form.reset();
        // These were children of the window or of its Profile page. Clearing them makes the
        // deletes further down see null instead of freeing the same objects twice.
        splitDialog = nullptr;
        gcodePPRunner = nullptr;
        gpxProcess = nullptr;
        gcodePPDialogMain = nullptr;
        printerTable = nullptr;
        printerConfTable = nullptr;
        detailedProfileTable = nullptr;
    }
    // The per-mesh sets are owned here like the global one.
    for (auto& entry : meshEntries) {
        if (entry.second == nullptr)
            continue;
        // The dialogs of this set were children of the vanished window as well, so the set has to
        // forget them before it is deleted, or it could free them again.
        if (window_ == nullptr)
            entry.second->forgetWindowObjects();
        delete entry.second;
    }
    // The global set is a member and not a heap object, so it is emptied and not deleted: clear()
    // while its windows exist, forgetWindowObjects() once Qt has taken them.
    if (window_ != nullptr)
        globalEntry.clear();
    else
        globalEntry.forgetWindowObjects();
    meshEntries.clear();
    instanceItems.clear();
    itemInstances.clear();
    meshItems.clear();
    // With the window alive the tables are still children of its Profile page; deleting them here
    // takes them off the page. On the other path they were set to null above.
    deleteAndNull(printerTable);
    deleteAndNull(printerConfTable);
    deleteAndNull(detailedProfileTable);
    deleteAndNull(jobSettings);
    releaseProject();
    slicer.reset();
    deleteAndNull(gcodePPRunner);
}

// Makes the window, wires it and gives the global set its first range. setupUi() has to run before
// any wiring, as the connections find their widgets by object name. createDialogs() and setCore()
// come later and test the form.window set here.
void SliceDialog::createWindow(QWidget* parent)
{
    form.window = new QDialog(parent);
    // The second pointer is the one ~SliceDialog() tests to learn whether Qt has already deleted
    // the window together with its parent.
    window_ = form.window;
    form.ui.setupUi(form.window);
    int number = 1;
    for (const Connection& c : kConnections) {
        for (const MenuPolicy& p : kMenuPolicies) {
            if (p.beforeConnection == number)
                setMenuPolicy(form.window, p.widget);
        }
        // The travel tree is filled at this point of the sequence, after its context menu (entry
        // 34) has been wired.
        if (number == 37)
            buildDefaultSchedulingTree(form.ui.SchedulingTravel);
        connectNamed(form.window, c.sender, c.signal, this, c.slot);
        ++number;
    }
    // The lists get one slot per table row; the next call puts the windows and records into slot
    // 0. Without it the Base range would exist only as null pointers.
    resizeLayerRanges(&globalEntry, form.ui.layerWidget->rowCount());  // the form's one row, "Base"
    allocateLayerRanges(&globalEntry, 0, 1);
    // Has to follow resizeLayerRanges(), which sets shownRange to -1 for the global set.
    form.shownRange = 0;  // the form is the Base row's range
    setModifiedCallbacks();
    setReadOnlyCallbacks();
    // a bound typed into the form counts as the shown range's, as its Set would make it
    for (QLineEdit* bound : {form.ui.layerHeight, form.ui.layerStart, form.ui.layerEnd})
        connect(bound, &QLineEdit::textEdited, this, [this] { form.boundsEdited = true; });
}

// Brings the parallel lists to n slots; a negative n counts as 0. It deletes no objects: shrinking
// only drops the pointers in the cut slots, so what they point to has to be freed first, as
// copyMeshEntry() does with deleteLayerRangeDialogs(). Added slots have no windows until
// allocateLayerRanges() has filled them.
void SliceDialog::resizeLayerRanges(SliceMeshEntry* set, int n)
{
    // new pointer slots are null, new records default, new flags false and keys 0
    const size_t count = size_t(std::max(n, 0));
    set->forEachList([count](auto& list) { list.resize(count); });
    if (set == &globalEntry)
        form.shownRange = -1;  // the ranges are replaced: the form is none of them until one is shown
}

namespace {
// A range's windows stay hidden; they are polished and laid out when shown. Left queued,
// the requests of their some 700 widgets would be delivered at the next turn of the event
// loop, and every deletion would scan them: both grow with the number of ranges.
void dropPendingPolish(QWidget* window)
{
    const auto drop = [](QWidget* w) {
        QCoreApplication::removePostedEvents(w, QEvent::PolishRequest);
        QCoreApplication::removePostedEvents(w, QEvent::LayoutRequest);
    };
    // findChildren() does not return the window itself, so it is handled on its own.
    drop(window);
    for (QWidget* w : window->findChildren<QWidget*>())
        drop(w);
}
}  // namespace

// Fills the slots from `from` up to but not including `to` with new windows, dialogs and default
// records. A negative start counts as 0 and the end is cut at the list length, so the slots must
// have been made before: with 3 slots, from 1 and to 5 fills slots 1 and 2. Whatever a slot held
// is deleted first, so ranges that are to survive must not lie inside the span.
void SliceDialog::allocateLayerRanges(SliceMeshEntry* set, int from, int to)
{
    if (form.window == nullptr) {
        SLOG_ERROR(Window) << "allocateLayerRanges" << " : no window, createWindow first";
        return;
    }
    QDialog* const parent = form.window;
    // a fresh range's features print with the default extruder, as its inset rows do
    ExtruderModel fresh;
    // Null while createWindow() runs, since the default extruder dialog is made later.
    // createExtruderDialogs() then corrects the records of the ranges made in the meantime.
    if (form.defaultExtruderDialog != nullptr)
        fresh.copyMainAndRetraction(form.defaultExtruderDialog->getModel());
    for (int r = std::max(from, 0); r < to && size_t(r) < set->rangeForms.size(); ++r) {
        const size_t i = size_t(r);
        // a range allocated again (the split's old last range) must not leave orphans
        set->deleteRangeObjects(i);
        set->rangeWindows[i] = new QDialog(parent);
        // Ownership is split: the window is a child of form.window and dies with it, but this form
        // struct is no QObject and has no Qt parent, so the set has to delete it. The same holds
        // for the G-code editor forms below.
        set->rangeForms[i] = new Ui_slice;
        set->rangeForms[i]->setupUi(set->rangeWindows[i]);
        set->polygonConfs[i] = DAOPolygonConfData();
        set->skirtDialogs[i] = new SkirtDialog(parent);
        set->brimDialogs[i] = new BrimDialog(parent);
        set->raftDialogs[i] = new RaftDialog(parent);
        set->insetsExtruders[i].clear();
        for (auto& list : set->extruders)
            list[i] = fresh;
        for (auto& list : set->infillModels)
            list[i] = DAOInfillModel();
        for (auto& list : set->tConfs)
            list[i] = DAOTConfData();
        // Pairs each list of editor forms with the list of windows they are set up on, so one loop
        // serves the four kinds. Form i and window i of a pair belong together.
        const std::array<std::pair<std::vector<Ui_gCodeSimpleEditor*>*, std::vector<QDialog*>*>, 4> editors = {
            {{&set->startLayerGCodeEditors, &set->startLayerGCodeWindows},
             {&set->endLayerGCodeEditors, &set->endLayerGCodeWindows},
             {&set->startGCodeEditors, &set->startGCodeWindows},
             {&set->endGCodeEditors, &set->endGCodeWindows}}};
        for (const auto& [editorForms, editorWindows] : editors) {
            (*editorForms)[i] = new Ui_gCodeSimpleEditor;
            (*editorWindows)[i] = new QDialog(parent);
            (*editorForms)[i]->setupUi((*editorWindows)[i]);
        }
        set->gpxDialogs[i] = new GPXDialog(parent);
        set->gcodePPDialogs[i] = new GCodePPDialog(parent);
        // Runs after the range's widgets have been made, because a widget added later would post
        // new requests.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 set->rangeWindows[i], set->skirtDialogs[i], set->brimDialogs[i], set->raftDialogs[i],
                 set->startLayerGCodeWindows[i], set->endLayerGCodeWindows[i], set->startGCodeWindows[i],
                 set->endGCodeWindows[i], set->gpxDialogs[i], set->gcodePPDialogs[i]})
            dropPendingPolish(w);
        set->profileLoaded[i] = false;
        set->profilePk[i] = qulonglong(-1);
        set->modified[i] = false;
    }
}

// Frees the windows, dialogs and form structs of all ranges in the set but keeps the lists at
// their length, with null in the slots. Plain records such as the extruder models and travel
// records are left as they are. Before a range is used again, its slot has to go through
// allocateLayerRanges().
void SliceDialog::deleteLayerRangeDialogs(SliceMeshEntry* set)
{
    // The global ranges lose their windows, so the form no longer stands for one of them.
    if (set == &globalEntry)
        form.shownRange = -1;
    // A form struct only points to widgets that belong to its window. Deleting it therefore frees
    // no widget, and the window takes care of them afterwards.
    deleteAllKeepSlots(set->rangeForms);
    deleteAllKeepSlots(set->rangeWindows);
    deleteAllKeepSlots(set->skirtDialogs);
    deleteAllKeepSlots(set->brimDialogs);
    deleteAllKeepSlots(set->raftDialogs);
    deleteAllKeepSlots(set->startLayerGCodeEditors);
    deleteAllKeepSlots(set->endLayerGCodeEditors);
    deleteAllKeepSlots(set->startLayerGCodeWindows);
    deleteAllKeepSlots(set->endLayerGCodeWindows);
    deleteAllKeepSlots(set->startGCodeEditors);
    deleteAllKeepSlots(set->endGCodeEditors);
    deleteAllKeepSlots(set->startGCodeWindows);
    deleteAllKeepSlots(set->endGCodeWindows);
    deleteAllKeepSlots(set->gpxDialogs);
    deleteAllKeepSlots(set->gcodePPDialogs);
}

// Turns the target into a copy of the source, range by range: the target's old objects are freed,
// its lists take the source's length, and copyLayerRange() then fills each slot. Copying a set
// onto itself returns at once, because the first step would otherwise delete the very data to be
// copied.
void SliceDialog::copyMeshEntry(SliceMeshEntry* source, SliceMeshEntry* target)
{
    if (source == target)
        return;
    deleteLayerRangeDialogs(target);
    const int n = int(source->rangeForms.size());
    resizeLayerRanges(target, n);
    for (int i = 0; i < n; ++i) {
        // Slots left from before are null after the deletion and added ones start as null, so a
        // range gets its windows here before values are written into them.
        if (target->rangeForms[size_t(i)] == nullptr)
            allocateLayerRanges(target, i, i + 1);
        target->copyLayerRange(form.window, source, i, form);
    }
}

// Opens `count` slots in front of range `at` and fills them with fresh ranges; `at` equal to the
// number of ranges appends. A position outside that span or a count below 1 changes nothing. Later
// ranges keep their objects and only move: with 4 ranges, at 1 and count 2, the old ranges 1 to 3
// become 3 to 5.
void SliceDialog::insertLayerRanges(SliceMeshEntry* set, int at, int count)
{
    const size_t n = set->rangeForms.size();
    if (at < 0 || size_t(at) > n || count <= 0)
        return;
    // Entry is the element type of the list at hand, so one lambda inserts null pointers, default
    // records and false flags alike.
    set->forEachList([at, count](auto& list) {
        using Entry = typename std::decay_t<decltype(list)>::value_type;
        // Limited by the list's own length, since inserting past the end of a vector is undefined;
        // a shorter list gets the new slots at its end.
        const size_t place = std::min(size_t(at), list.size());
        list.insert(list.begin() + std::ptrdiff_t(place), size_t(count), Entry());
    });
    // Has to come after the slots are opened. allocateLayerRanges() first deletes what a slot
    // holds, which would destroy the existing ranges at these positions.
    allocateLayerRanges(set, at, at + count);
    // The shown range moves with the others: shown 2 becomes 4 when two ranges are inserted at 1.
    // A shown range in front of `at` stays, and so does -1, because `at` is not negative here.
    if (set == &globalEntry && form.shownRange >= at)
        form.shownRange += count;
}

// Removes the ranges from `at` on and closes the gap in the lists. The count is cut at the end:
// with 5 ranges, at 3 and count 10 removes ranges 3 and 4. A position outside the set or a count
// below 1 changes nothing.
void SliceDialog::eraseLayerRanges(SliceMeshEntry* set, int at, int count)
{
    const size_t n = set->rangeForms.size();
    if (at < 0 || size_t(at) >= n || count <= 0)
        return;
    const size_t last = std::min(n, size_t(at) + size_t(count));
    // The objects go before the slots, because the lists hold plain pointers and erasing those
    // deletes nothing.
    for (size_t i = size_t(at); i < last; ++i)
        set->deleteRangeObjects(i);
    set->forEachList([at, last](auto& list) {
        const size_t first = std::min(size_t(at), list.size());
        list.erase(list.begin() + std::ptrdiff_t(first), list.begin() + std::ptrdiff_t(std::min(last, list.size())));
    });
    // the form keeps showing a range that went, but it is no range of the set any more
    if (set == &globalEntry && form.shownRange >= at)
        form.shownRange = size_t(form.shownRange) < last ? -1 : form.shownRange - int(last - size_t(at));
}

namespace {
// The travel phases' names in their titles, in the order of form.travelDialogs.
const char* const kTravelNames[18] = {
    "Insets", "Infills", "Top", "Bottom", "Bed Pillars Supports Insets", "Bed Pillars Supports Infills",
    "Object Pillars Supports Insets", "Object Pillars Supports Infills", "Skirt Insets", "Brim Insets",
    "Raft Insets", "Raft Infills", "Raft Thin Infills", "Raft Thick Infills", "Bed Top Supports Infills",
    "Object Top Supports Infills", "Object Bottom Supports Infills", "Bed Bottom Supports Infills"};

// The 14 feature extruders in the order of form.extruderDialogs (the range lists' order, which
// the store and load of a range use), then the default one.
const char* const kExtruderTitles[15] = {
    QT_TRANSLATE_NOOP("QObject", "Extruder Configuration: Infill [*]"),
    QT_TRANSLATE_NOOP("QObject", "Extruder Configuration: Top [*]"),
    QT_TRANSLATE_NOOP("QObject", "Extruder Configuration: Bottom [*]"),
    QT_TRANSLATE_NOOP("QObject", "Extruder Configuration: Brim [*]"),
    QT_TRANSLATE_NOOP("QObject", "Extruder Configuration: Skirt [*]"),
    QT_TRANSLATE_NOOP("QObject", "Extruder Configuration: Raft Inset [*]"),
    QT_TRANSLATE_NOOP("QObject", "Extruder Configuration: Raft Thin [*]"),
    QT_TRANSLATE_NOOP("QObject", "Extruder Configuration: Raft Thick [*]"),
    QT_TRANSLATE_NOOP("QObject", "Extruder Configuration: Support Bed Pillars [*]"),
    QT_TRANSLATE_NOOP("QObject", "Extruder Configuration: Support Object Pillars [*]"),
    QT_TRANSLATE_NOOP("QObject", "Extruder Configuration: Support Bed Top [*]"),
    QT_TRANSLATE_NOOP("QObject", "Extruder Configuration: Support Object Top [*]"),
    QT_TRANSLATE_NOOP("QObject", "Extruder Configuration: Support Object Bottom [*]"),
    QT_TRANSLATE_NOOP("QObject", "Extruder Configuration: Support Bed Bottom [*]"),
    QT_TRANSLATE_NOOP("QObject", "Extruder Configuration: Default Extruder [*]")};

// One infill feature: its title, its three form widgets, its extruder (index into
// form.extruderDialogs) and its close slot.
struct InfillFeature {
    // Only marked for translation here; createInfillDialogs() translates it when it sets the
    // window title. Qt replaces the [*] with the modified mark.
    const char* title;
    const char* kind;
    const char* density;
    const char* overlap;
    int extruder;
    // Slot text from SLOT(), connected to both the OK and the Cancel side of the dialog's button
    // box.
    const char* closeSlot;
};
// Row k describes form.infillDialogs[k], and the show and close slots pass the same k as fixed
// numbers, so moving a row means changing those calls too. The extruder column follows a different
// order: row 3, the bed pillars, uses extruder 8, while row 5, the thin raft, uses extruder 6.
const InfillFeature kInfillFeatures[11] = {
    {QT_TRANSLATE_NOOP("QObject", "Infill Configuration: Infill [*]"), "InfillInfillType", "InfillDensity",
     "InfillInfillOverlap", 0, SLOT(onCloseInfillInfillConfiguration())},
    {QT_TRANSLATE_NOOP("QObject", "Infill Configuration: Top [*]"), "TopInfillType", "TopDensity", "TopInfillOverlap",
     1, SLOT(onCloseTopInfillConfiguration())},
    {QT_TRANSLATE_NOOP("QObject", "Infill Configuration: Bottom [*]"), "BottomInfillType", "BottomDensity",
     "BottomInfillOverlap", 2, SLOT(onCloseBottomInfillConfiguration())},
    {QT_TRANSLATE_NOOP("QObject", "Infill Configuration: Support Bed Pillars [*]"), "SupportBedInfillType",
     "SupportBedInfillPercentage", "SupportBedInfillOverlap", 8, SLOT(onCloseSupportBedPillarsInfillConfiguration())},
    {QT_TRANSLATE_NOOP("QObject", "Infill Configuration: Support Object Pillars [*]"), "SupportObjInfillType",
     "SupportObjInfillPercentage", "SupportObjInfillOverlap", 9, SLOT(onCloseSupportObjPillarsInfillConfiguration())},
    {QT_TRANSLATE_NOOP("QObject", "Infill Configuration: Raft Thin [*]"), "RaftThinInfillType",
     "RaftThinInfillDensity", "RaftThinInfillOverlap", 6, SLOT(onCloseRaftThinInfillConfiguration())},
    {QT_TRANSLATE_NOOP("QObject", "Infill Configuration: Raft Thick [*]"), "RaftThickInfillType",
     "RaftThickInfillDensity", "RaftThickInfillOverlap", 7, SLOT(onCloseRaftThickInfillConfiguration())},
    {QT_TRANSLATE_NOOP("QObject", "Infill Configuration: Support Bed Top [*]"), "SupportBedTopInfillType",
     "SupportBedTopInfillDensity", "SupportBedTopInfillOverlap", 10, SLOT(onCloseSupportBedTopInfillConfiguration())},
    {QT_TRANSLATE_NOOP("QObject", "Infill Configuration: Support Object Top [*]"), "SupportObjTopInfillType",
     "SupportObjTopInfillDensity", "SupportObjTopInfillOverlap", 11, SLOT(onCloseSupportObjTopInfillConfiguration())},
    {QT_TRANSLATE_NOOP("QObject", "Infill Configuration: Support Object Bottom [*]"), "SupportObjBottomInfillType",
     "SupportObjBottomInfillDensity", "SupportObjBottomInfillOverlap", 12,
     SLOT(onCloseSupportObjBottomInfillConfiguration())},
    {QT_TRANSLATE_NOOP("QObject", "Infill Configuration: Support Bed Bottom [*]"), "SupportBedBottomInfillType",
     "SupportBedBottomInfillDensity", "SupportBedBottomInfillOverlap", 13,
     SLOT(onCloseSupportBedBottomInfillConfiguration())}};

// The switches of the three advanced-infill dialogs: infill, top, bottom.
const char* const kAdvancedSwitches[3] = {"UseAdvancedInfill", "UseAdvancedTopInfill", "UseAdvancedBottomInfill"};
}  // namespace

// Makes the sub-dialogs in an order in which each step finds what it needs: the extruder dialogs
// come before the infill dialogs that link to them and before the advanced infill dialogs that
// point to the default extruder, and watchSubDialogChanges() runs once the dialogs exist. It is
// meant to run once per window, since a second run would overwrite the pointers without freeing
// the earlier dialogs.
void SliceDialog::createDialogs()
{
    if (form.window == nullptr) {
        SLOG_ERROR(Window) << "createDialogs" << " : no window, createWindow first";
        return;
    }
    QDialog* const parent = form.window;
    createStatDialog();
    createStatusReportDialog();
    createSkirtDialog(parent);
    createBrimDialog(parent);
    createRaftDialog(parent);
    createTravelConfigurationDialogs(parent);
    createExtruderDialogs(parent);
    createInfillDialogs(parent);
    createGCodeEditors(parent);
    splitDialog = new SplitSliceIntervalDialog(parent);
    // Set by hand, because the Qt parent of the split dialog is form.window and not this object.
    splitDialog->sliceDialog = this;
    createAdvancedInfillDialog(parent);
    createAdvancedTopInfillDialog(parent);
    createAdvancedBottomInfillDialog(parent);
    createGPXDialog(parent);
    createGPXGCodeProcess(parent);
    createGCodePPDialog(parent);
    createGCodePPRunner(parent);
    watchSubDialogChanges();
    dropPendingPolishRequests();
}

// Without a viewer (a short-lived dialog) the window holds the two statistics windows.
void SliceDialog::createStatDialog()
{
    // The parent is chosen at this moment, so `viewer` has to be set before createDialogs() if the
    // viewer is to hold the statistics window. The cast gives both sides of the conditional one
    // common pointer type.
    statDialog = new StatDialog(viewer != nullptr ? static_cast<QWidget*>(viewer) : form.window);
}

void SliceDialog::createStatusReportDialog()
{
    statusReportDialog = new StatusReportDialog(viewer != nullptr ? static_cast<QWidget*>(viewer) : form.window);
}

void SliceDialog::createSkirtDialog(QWidget* parent)
{
    form.skirtDialog = new SkirtDialog(parent);
    // The skirt dialog holds back an edit until OK, so a cancelled change does not reach
    // setModified() this way.
    connect(form.skirtDialog, SIGNAL(modified()), this, SLOT(setModified()));
}

void SliceDialog::createBrimDialog(QWidget* parent)
{
    form.brimDialog = new BrimDialog(parent);
    connect(form.brimDialog, SIGNAL(modified()), this, SLOT(setModified()));
}

void SliceDialog::createRaftDialog(QWidget* parent)
{
    form.raftDialog = new RaftDialog(parent);
    connect(form.raftDialog, SIGNAL(modified()), this, SLOT(setModified()));
}

void SliceDialog::createTravelConfigurationDialogs(QWidget* parent)
{
    // Position k ties together the title in kTravelNames, the dialog and the show slot that opens
    // it: 8, for example, is "Skirt Insets" and is opened by showSkirtInsetsTConfDialog(). The
    // three have to stay in step.
    for (size_t k = 0; k < form.travelDialogs.size(); ++k) {
        form.travelDialogs[k] = new TravelConfigurationDialog(parent);
        form.travelDialogs[k]->setNameDesc(QString::fromLatin1(kTravelNames[k]), QString());
    }
}

void SliceDialog::createExtruderDialogs(QWidget* parent)
{
    for (size_t k = 0; k < form.extruderDialogs.size(); ++k) {
        form.extruderDialogs[k] = new ExtruderDialog(parent);
        form.extruderDialogs[k]->setWindowTitle(QObject::tr(kExtruderTitles[k]));
    }
    // Kept apart from the 14 feature dialogs and titled with entry 14, the last one.
    // form.deleteDialogs() frees it explicitly, while the feature dialogs are left to their Qt
    // parent.
    form.defaultExtruderDialog = new ExtruderDialog(parent);
    form.defaultExtruderDialog->setWindowTitle(QObject::tr(kExtruderTitles[14]));
    // the ranges made with the window, before this extruder, start from it as later ones do
    ExtruderModel fresh;
    fresh.copyMainAndRetraction(form.defaultExtruderDialog->getModel());
    SliceMeshEntry& set = globalEntry;
    // A range with a loaded profile keeps its stored extruders. The others are overwritten,
    // because they were allocated when there was no default extruder to copy from. The size tests
    // keep the index inside each list.
    for (size_t i = 0; i < set.rangeForms.size() && i < set.profileLoaded.size(); ++i)
        if (!set.profileLoaded[i])
            for (auto& list : set.extruders)
                if (i < list.size())
                    list[i] = fresh;
}

// Links each infill dialog with its three summary widgets on the form and with its extruder
// dialog, then refreshes the dialogs and finally their records. createExtruderDialogs() must have
// run, since the extruder pointers are dereferenced here.
void SliceDialog::createInfillDialogs(QWidget* parent)
{
    for (size_t k = 0; k < form.infillDialogs.size(); ++k) {
        const InfillFeature& f = kInfillFeatures[k];
        auto* dialog = new InfillDialog(parent);
        form.infillDialogs[k] = dialog;
        dialog->setWindowTitle(QObject::tr(f.title));
        dialog->kindComboBox = form.window->findChild<QComboBox*>(QString::fromLatin1(f.kind));
        dialog->setOptionalLineEdit(form.window->findChild<QLineEdit*>(QString::fromLatin1(f.density)));
        dialog->setOptionalLineEditOverlap(form.window->findChild<QLineEdit*>(QString::fromLatin1(f.overlap)));
        // A local copy, so that the lambda captures the pointer itself. The text is a string
        // literal and outlives any later call of the lambda.
        const char* const closeSlot = f.closeSlot;
        // The button box belongs to the dialog's form, so the connections wait until that form has
        // been made.
        dialog->whenFormMade(this, [this, dialog, closeSlot] {
            connect(dialog->form()->buttonBox, SIGNAL(accepted()), this, closeSlot);
            connect(dialog->form()->buttonBox, SIGNAL(rejected()), this, closeSlot);
        });
        ExtruderDialog* extruder = form.extruderDialogs[size_t(f.extruder)];
        dialog->setExtruderDialog(extruder);
        // The link runs both ways and neither side owns the other. Each extruder index occurs once
        // in kInfillFeatures, so no dialog overwrites the link of an earlier one.
        extruder->infillDialog = dialog;
    }
    // A pass of its own, so that the first refresh finds all the dialogs already linked to their
    // extruders and form fields.
    for (InfillDialog* d : form.infillDialogs)
        d->onUpdate();
    // the fresh records take the extruders' width the pages now show, not the empty field's 0
    for (InfillDialog* d : form.infillDialogs) {
        d->updateExtrusionWidthFromEDialog();
        d->setModelFromGUI();
    }
}

void SliceDialog::createGCodeEditors(QWidget* parent)
{
    // The editor form at k is kept by value beside its window at k, so unlike the editor forms of
    // the ranges it needs no delete.
    for (size_t k = 0; k < form.gcodeEditorDialogs.size(); ++k) {
        form.gcodeEditorDialogs[k] = new QDialog(parent);
        form.gcodeEditors[k].setupUi(form.gcodeEditorDialogs[k]);
    }
}

// Shared by the three makers below; k selects both the dialog slot and the name of its switch, 0
// for infill, 1 for top and 2 for bottom. The default extruder's pointer is copied here once, so a
// dialog made before createExtruderDialogs() would keep whatever the form held at that time.
void SliceDialog::createAdvancedInfillFeature(QWidget* parent, size_t k)
{
    auto* dialog = new AdvancedInfillDialog(parent);
    form.advancedInfillDialogs[k] = dialog;
    dialog->advancedInfillCheckBox = form.window->findChild<QCheckBox*>(QString::fromLatin1(kAdvancedSwitches[k]));
    dialog->defaultExtruderDialog = form.defaultExtruderDialog;
}

void SliceDialog::createAdvancedInfillDialog(QWidget* parent) { createAdvancedInfillFeature(parent, 0); }
void SliceDialog::createAdvancedTopInfillDialog(QWidget* parent) { createAdvancedInfillFeature(parent, 1); }
void SliceDialog::createAdvancedBottomInfillDialog(QWidget* parent) { createAdvancedInfillFeature(parent, 2); }

void SliceDialog::createGPXDialog(QWidget* parent)
{
    form.gpxDialog = new GPXDialog(parent);
    connect(form.gpxDialog, SIGNAL(modified()), this, SLOT(setModified()));
    // Wired here and not in kConnections, so the button starts to answer only when the dialog it
    // opens has been made.
    connect(form.ui.pushButtonGPXSettings, SIGNAL(released()), this, SLOT(showGPXGCodeDialog()));
}

void SliceDialog::createGPXGCodeProcess(QWidget* parent) { gpxProcess = new GPXGCodeProcess(parent); }

void SliceDialog::createGCodePPDialog(QWidget* parent)
{
    form.gcodePPDialog = new GCodePPDialog(parent);
    connect(form.gcodePPDialog, SIGNAL(modified()), this, SLOT(setModified()));
    connect(form.ui.gcodePostProcessing, SIGNAL(released()), this, SLOT(showGCodePPDialog()));
    // A second pointer to the same dialog, used by showGCodePPDialog(). It owns nothing;
    // form.deleteDialogs() frees the dialog through the form's own pointer.
    gcodePPDialogMain = form.gcodePPDialog;
}

void SliceDialog::createGCodePPRunner(QWidget* parent) { gcodePPRunner = new GCodePPRunner(parent); }

// Puts three tables on the Profile page and chains them: a changed printer row sets the master
// record of the configurations, and a changed configuration row sets that of the detailed
// profiles. The links are made before the first records are passed on, so an update at the top can
// run down the chain. Without a database or a window it logs a warning and makes no tables.
void SliceDialog::setCore(bool noDefaultProfile)
{
    if (database == nullptr || form.window == nullptr) {
        SLOG_WARNING(Window) << "setCore" << " : no database or no window, no profile tables";
        return;
    }
    QWidget* page = form.ui.tab_6;
    printerTable = new PrinterTable(database, nullptr, page);
    printerTable->followPrinterChanges();
    // Both signals lead to the same slot: clicked covers the single mouse click, activated the
    // platform's way of opening a row, such as the Enter key.
    connect(printerTable, SIGNAL(activated(const QModelIndex&)), printerTable,
            SLOT(printerTableChanged(const QModelIndex&)));
    connect(printerTable, SIGNAL(clicked(const QModelIndex&)), printerTable,
            SLOT(printerTableChanged(const QModelIndex&)));
    printerTable->connectBedParametersDialog(viewer);
    printerTable->hostFlags = TableHost::DetailedSlicer;
    form.ui.formLayout_7->setWidget(0, QFormLayout::FieldRole, printerTable);

    printerConfTable = new PrinterConfTable(*database, QSqlRecord(), nullptr, page);
    connect(printerConfTable, SIGNAL(activated(const QModelIndex&)), printerConfTable,
            SLOT(printerConfTableChanged(const QModelIndex&)));
    connect(printerConfTable, SIGNAL(clicked(const QModelIndex&)), printerConfTable,
            SLOT(printerConfTableChanged(const QModelIndex&)));
    connect(printerTable, SIGNAL(printerRowChanged(const QSqlRecord&)), printerConfTable,
            SLOT(updateMasterRecord(const QSqlRecord&)));
    printerConfTable->hostFlags = TableHost::DetailedSlicer;
    printerConfTable->viewer = viewer;
    form.ui.formLayout_7->setWidget(1, QFormLayout::FieldRole, printerConfTable);

    detailedProfileTable = new DetailedProfileTable(*database, QSqlRecord(), nullptr, page);
    connect(printerConfTable, SIGNAL(printerConfRowChanged(const QSqlRecord&)), detailedProfileTable,
            SLOT(updateMasterRecord(const QSqlRecord&)));
    detailedProfileTable->viewer = viewer;
    form.ui.formLayout_7->setWidget(2, QFormLayout::FieldRole, detailedProfileTable);

    // an absent row gives the bare field names, which is no record
    const QSqlRecord printer = printerTable->model->rowCount() > 0 ? printerTable->model->record(0) : QSqlRecord();
    // Without a printer the configuration table keeps the empty master record it was built with,
    // and only the warning tells about it.
    if (printer.isEmpty())
        SLOG_WARNING(Window) << "setCore" << " : Empty ";
    else
        printerConfTable->updateMasterRecord(printer);
    // Read only after the printer's record has been passed on, because that record decides which
    // configurations the table holds.
    const QSqlRecord configuration =
        printerConfTable->model->rowCount() > 0 ? printerConfTable->model->record(0) : QSqlRecord();
    if (configuration.isEmpty())
        SLOG_WARNING(Window) << "setCore" << " : Empty ";
    else
        detailedProfileTable->updateMasterRecord(configuration);

    // A caller passing true keeps the first printer and first configuration taken above; otherwise
    // the stored default is looked up next.
    if (noDefaultProfile)
        return;
    // the stored default is only read: no write transaction, nothing to lock
    if (DAODefaultProfile::LoadDefaultProfile_Printer(printerTable, printerConfTable, detailedProfileTable, database)
        != 0) {
        // Any result other than 0 is treated as having no stored default, which is a normal state
        // and therefore logged at debug level only.
        SLOG_DEBUG(Window) << "setCore" << " No default profile ";
    }
}

// Loads a profile before the first showing only. defaultProfileShown then stays set until
// disableCurrentPk() clears it, so closing and showing the window again keeps what the user has
// typed. Without a window it does nothing.
void SliceDialog::showSliceDialog()
{
    if (form.window == nullptr)
        return;
    if (!defaultProfileShown)
        SliceLoadProfile(true);
    showRaiseActivate(form.window);
    defaultProfileShown = true;
}

// Sets or clears the mark in three places that have to agree: the window's modified state, which
// Qt shows in the title, the form's flag and the flags of the global ranges. The destructor reads
// the last two to decide whether to offer a save.
void SliceDialog::setModified(bool value)
{
    if (form.window != nullptr)
        form.window->setWindowModified(value);
    form.modified = value;
    for (size_t i = 0; i < globalEntry.modified.size(); ++i)
        globalEntry.modified[i] = value;
}

// The signals differ in when they fire. textEdited comes from typing and not from setText(), so
// filling a field from code leaves the profile unmarked; stateChanged and currentIndexChanged also
// fire when code changes a check box or the dialect. Code that fills the form and wants it to
// count as unmodified therefore has to clear the mark afterwards.
void SliceDialog::setModifiedCallbacks()
{
    for (const char* name : kModifiedLineEdits)
        connectNamed(form.window, name, SIGNAL(textEdited(const QString&)), this, SLOT(setModified()));
    // The slot is named without a parameter, so Qt drops the signal's int. Unticking a box sends
    // state 0, and that still marks the profile modified instead of being taken as the new value.
    for (const char* name : kModifiedCheckBoxes)
        connectNamed(form.window, name, SIGNAL(stateChanged(int)), this, SLOT(setModified()));
    connectNamed(form.window, "gcodeDialect", SIGNAL(currentIndexChanged(int)), this, SLOT(setModified()));
    for (const char* name : kModifiedRadios)
        connectNamed(form.window, name, SIGNAL(pressed()), this, SLOT(setModified()));
    // Every other stored value: the time evaluation fields, the infill summaries (a kind
    // combo by a user's choice only), the cooling speed unit.
    for (const char* name : kTimeEvaluationFields)
        connectNamed(form.window, name, SIGNAL(textEdited(const QString&)), this, SLOT(setModified()));
    for (size_t i = 0; i < std::size(kInfillSummaries); ++i) {
        const char* signal = i % 3 == 0 ? SIGNAL(activated(int)) : SIGNAL(textEdited(const QString&));
        connectNamed(form.window, kInfillSummaries[i], signal, this, SLOT(setModified()));
    }
    for (const char* name : {"CoolUnitmmmin", "CoolUnitmms"})
        connectNamed(form.window, name, SIGNAL(pressed()), this, SLOT(setModified()));
}

// Does two things to the infill summaries: a change in one refreshes the infill dialogs through
// setReadOnly(), and each group of three is then made read-only for the user.
void SliceDialog::setReadOnlyCallbacks()
{
    for (size_t i = 0; i < std::size(kInfillSummaries); ++i) {
        // The combo is followed by currentIndexChanged here and not by activated as in
        // setModifiedCallbacks(), so a kind set by code refreshes the infill dialogs as well.
        const char* signal = i % 3 == 0 ? SIGNAL(currentIndexChanged(int)) : SIGNAL(textEdited(const QString&));
        connectNamed(form.window, kInfillSummaries[i], signal, this, SLOT(setReadOnly()));
    }
    // The summaries change only through their infill dialogs (the button beside each): a
    // pick or a text taken here would be written over by the dialog at once.
    const auto named = [this](const char* name) { return form.window->findChild<QWidget*>(QLatin1String(name)); };
    // The condition i + 2 keeps all three lookups inside the array: with 33 names the last turn is
    // i = 30 and reads 30, 31 and 32. qobject_cast gives null when a name is not found or belongs
    // to another kind of widget.
    for (size_t i = 0; i + 2 < std::size(kInfillSummaries); i += 3)
        ReadOnlySummary::apply(qobject_cast<QComboBox*>(named(kInfillSummaries[i])),
                               qobject_cast<QLineEdit*>(named(kInfillSummaries[i + 1])),
                               qobject_cast<QLineEdit*>(named(kInfillSummaries[i + 2])));
}

// Refreshes all the infill dialogs, whichever summary has changed. The null test is needed because
// createWindow() makes these connections before createInfillDialogs() fills the array, so a signal
// can arrive in between.
void SliceDialog::setReadOnly()
{
    for (InfillDialog* d : form.infillDialogs) {
        if (d != nullptr)
            d->onUpdate();
    }
}

bool SliceDialog::checkCurrentModified() { return form.modified; }

// Clearing defaultProfileShown as well makes the next showSliceDialog() load a profile again
// instead of showing the fields left from the key that no longer holds.
void SliceDialog::disableCurrentPk()
{
    currentPkValid = false;
    defaultProfileShown = false;
}

// Adds the profile's path only when printer, configuration and profile all have a name, giving
// "Detailed Slicer : Brand Printer/Configuration/Profile[*]". Before setCore() has made the
// tables, or while one of the names is empty, the text is the plain title, with the read-only note
// where it applies.
QString SliceDialog::windowTitleText()
{
    QString title = tr("Detailed Slicer");
    if (readOnly)
        title += tr(" - read only mode");
    if (printerTable != nullptr && printerConfTable != nullptr && detailedProfileTable != nullptr) {
        const QString printer = printerTable->getCurrentName();
        const QString configuration = printerConfTable->getCurrentName();
        // No selected profile has no name, whatever text the table gives for none.
        const QString profile = TableFrame::firstSelectedRow(detailedProfileTable) < 0
                                    ? QString()
                                    : detailedProfileTable->getCurrentName();
        if (!printer.isEmpty() && !configuration.isEmpty() && !profile.isEmpty())
            title += " : " + printerTable->getCurrentBrand() + " " + printer + "/" + configuration + "/" + profile;
    }
    // Qt needs this placeholder in the title to show the state given to setWindowModified(); it is
    // hidden while the window is unmodified.
    return title + "[*]";
}

void SliceDialog::updateWindowTitle()
{
    if (form.window != nullptr)
        form.window->setWindowTitle(windowTitleText());
}

// The windows opened by this group of slots are made in createDialogs(), so they are meant to be
// used only after it has run.
void SliceDialog::showGCodePPDialog() { showRaiseActivate(gcodePPDialogMain); }
void SliceDialog::showGCodePPRDialog() { showRaiseActivate(gcodePPRunner); }
void SliceDialog::showGPXGCodeDialog() { showRaiseActivate(form.gpxDialog); }
void SliceDialog::showGPXGCodeProcessDialog() { showRaiseActivate(gpxProcess); }
void SliceDialog::ShowStatistics() { showRaiseActivate(statDialog); }
void SliceDialog::ShowStatusReports() { showRaiseActivate(statusReportDialog); }

// The slots whose bodies come with the layer ranges, the checks, the sub-dialogs, the
// default extruders, the scheduling tree and the inset table.
namespace {
// A travel dialog opens only when hidden, then checks its fields; an open one stays put.
void showTravel(TravelConfigurationDialog* dialog)
{
    // Leaving an open dialog alone also means that its fields are not checked again when the
    // button is pressed a second time.
    if (dialog == nullptr || !dialog->isHidden())
        return;
    showRaiseActivate(dialog);
    // Checked after showing, so that whatever the check reports refers to a dialog the user can
    // already see.
    dialog->checkValues();
}
// Runs no check of its own; the skirt dialog, for one, checks its fields when OK is pressed.
void showWhenHidden(QWidget* dialog)
{
    if (dialog != nullptr && dialog->isHidden())
        showRaiseActivate(dialog);
}
// Always shown, raised and checked again.
void showExtruder(ExtruderDialog* dialog)
{
    if (dialog == nullptr)
        return;
    showRaiseActivate(dialog);
    dialog->checkValues();
}
// Brings an already open window to the front again, unlike showWhenHidden().
void showAlways(QWidget* dialog)
{
    if (dialog != nullptr)
        showRaiseActivate(dialog);
}
}  // namespace

// Infill dialog k: refreshed, the extruder's width taken, shown, checked; but for Top and
// Bottom the form's density field then shows the dialog's percentage.
void SliceDialog::showInfillFeature(size_t k)
{
    InfillDialog* dialog = form.infillDialogs[k];
    if (dialog == nullptr)
        return;
    // The refresh and the extruder's width come before showing, so that the user sees current
    // values and checkValues() tests the same ones.
    dialog->onUpdate();
    dialog->updateExtrusionWidthFromEDialog();
    showRaiseActivate(dialog);
    dialog->checkValues();
    if (k == SliceMeshEntry::TopI || k == SliceMeshEntry::BottomI)
        return;
    // For k = 5 this finds RaftThinInfillDensity and writes the dialog's percentage into it.
    // setText() raises no textEdited, so merely opening the dialog neither marks the profile
    // modified through this field nor runs setReadOnly().
    if (auto* density = form.window->findChild<QLineEdit*>(QString::fromLatin1(kInfillFeatures[k].density)))
        density->setText(dialog->getCurrentPercentage());
}

// Runs for OK and Cancel alike, as both buttons are connected to the same close slot.
void SliceDialog::closeInfillFeature(size_t k)
{
    if (form.infillDialogs[k] != nullptr)
        form.infillDialogs[k]->onUpdate();
}

void SliceDialog::showSkirtConfiguration() { showWhenHidden(form.skirtDialog); }
void SliceDialog::showBrimConfiguration() { showWhenHidden(form.brimDialog); }
void SliceDialog::showRaftConfiguration() { showWhenHidden(form.raftDialog); }
// The travel slots differ only in a fixed index into form.travelDialogs, counted as in
// kTravelNames. The compiler cannot check a slot's name against its number, so a change of that
// order has to be carried through here by hand.
void SliceDialog::showInsetsTConfDialog() { showTravel(form.travelDialogs[0]); }
void SliceDialog::showInfillsTConfDialog() { showTravel(form.travelDialogs[1]); }
void SliceDialog::showTopTConfDialog() { showTravel(form.travelDialogs[2]); }
void SliceDialog::showBottomTConfDialog() { showTravel(form.travelDialogs[3]); }
void SliceDialog::showBedSupportsInsetsTConfDialog() { showTravel(form.travelDialogs[4]); }
void SliceDialog::showBedSupportsInfillsTConfDialog() { showTravel(form.travelDialogs[5]); }
void SliceDialog::showObjSupportsInsetsTConfDialog() { showTravel(form.travelDialogs[6]); }
void SliceDialog::showObjSupportsInfillsTConfDialog() { showTravel(form.travelDialogs[7]); }
void SliceDialog::showSkirtInsetsTConfDialog() { showTravel(form.travelDialogs[8]); }
void SliceDialog::showBrimInsetsTConfDialog() { showTravel(form.travelDialogs[9]); }
void SliceDialog::showRaftInsetsTConfDialog() { showTravel(form.travelDialogs[10]); }
void SliceDialog::showRaftInfillsTConfDialog() { showTravel(form.travelDialogs[11]); }
void SliceDialog::showRaftThinInfillsTConfDialog() { showTravel(form.travelDialogs[12]); }
void SliceDialog::showRaftThickInfillsTConfDialog() { showTravel(form.travelDialogs[13]); }
void SliceDialog::showBedTopSupportsInfillsTConfDialog() { showTravel(form.travelDialogs[14]); }
void SliceDialog::showObjTopSupportsInfillsTConfDialog() { showTravel(form.travelDialogs[15]); }
void SliceDialog::showObjBottomSupportsInfillsTConfDialog() { showTravel(form.travelDialogs[16]); }
void SliceDialog::showBedBottomSupportsInfillsTConfDialog() { showTravel(form.travelDialogs[17]); }
// These numbers are rows of kInfillFeatures and not extruder indices: the thin raft is 5 here,
// while its extruder is opened with 6 further down.
void SliceDialog::showInfillInfillConfiguration() { showInfillFeature(0); }
void SliceDialog::showTopInfillConfiguration() { showInfillFeature(1); }
void SliceDialog::showBottomInfillConfiguration() { showInfillFeature(2); }
void SliceDialog::showSupportBedPillarsInfillConfiguration() { showInfillFeature(3); }
void SliceDialog::showSupportObjPillarsInfillConfiguration() { showInfillFeature(4); }
void SliceDialog::showRaftThinInfillConfiguration() { showInfillFeature(5); }
void SliceDialog::showRaftThickInfillConfiguration() { showInfillFeature(6); }
void SliceDialog::showSupportBedTopInfillConfiguration() { showInfillFeature(7); }
void SliceDialog::showSupportObjTopInfillConfiguration() { showInfillFeature(8); }
void SliceDialog::showSupportObjBottomInfillConfiguration() { showInfillFeature(9); }
void SliceDialog::showSupportBedBottomInfillConfiguration() { showInfillFeature(10); }
// The close slots are named as text in kInfillFeatures, so renaming one needs the same change
// there; otherwise the connect fails at run time and the dialog is no longer refreshed on closing.
void SliceDialog::onCloseInfillInfillConfiguration() { closeInfillFeature(0); }
void SliceDialog::onCloseTopInfillConfiguration() { closeInfillFeature(1); }
void SliceDialog::onCloseBottomInfillConfiguration() { closeInfillFeature(2); }
void SliceDialog::onCloseSupportBedPillarsInfillConfiguration() { closeInfillFeature(3); }
void SliceDialog::onCloseSupportObjPillarsInfillConfiguration() { closeInfillFeature(4); }
void SliceDialog::onCloseRaftThinInfillConfiguration() { closeInfillFeature(5); }
void SliceDialog::onCloseRaftThickInfillConfiguration() { closeInfillFeature(6); }
void SliceDialog::onCloseSupportBedTopInfillConfiguration() { closeInfillFeature(7); }
void SliceDialog::onCloseSupportObjTopInfillConfiguration() { closeInfillFeature(8); }
void SliceDialog::onCloseSupportObjBottomInfillConfiguration() { closeInfillFeature(9); }
void SliceDialog::onCloseSupportBedBottomInfillConfiguration() { closeInfillFeature(10); }
// The numbers follow kExtruderTitles, though the slots are not listed in that order: the raft
// perimeter opens 5, titled "Raft Inset", the skirt opens 4 and the brim 3.
void SliceDialog::showInfillExtruderConfiguration() { showExtruder(form.extruderDialogs[0]); }
void SliceDialog::showTopExtruderConfiguration() { showExtruder(form.extruderDialogs[1]); }
void SliceDialog::showBottomExtruderConfiguration() { showExtruder(form.extruderDialogs[2]); }
void SliceDialog::showBrimExtruderConfiguration() { showExtruder(form.extruderDialogs[3]); }
void SliceDialog::showRaftThinExtruderConfiguration() { showExtruder(form.extruderDialogs[6]); }
void SliceDialog::showRaftThickExtruderConfiguration() { showExtruder(form.extruderDialogs[7]); }
void SliceDialog::showRaftPerimeterExtruderConfiguration() { showExtruder(form.extruderDialogs[5]); }
void SliceDialog::showSkirtExtruderConfiguration() { showExtruder(form.extruderDialogs[4]); }
void SliceDialog::showSupportBedExtruderConfiguration() { showExtruder(form.extruderDialogs[8]); }
void SliceDialog::showSupportObjExtruderConfiguration() { showExtruder(form.extruderDialogs[9]); }
void SliceDialog::showSupportBedTopExtruderConfiguration() { showExtruder(form.extruderDialogs[10]); }
void SliceDialog::showSupportObjTopExtruderConfiguration() { showExtruder(form.extruderDialogs[11]); }
void SliceDialog::showSupportObjBottomExtruderConfiguration() { showExtruder(form.extruderDialogs[12]); }
void SliceDialog::showSupportBedBottomExtruderConfiguration() { showExtruder(form.extruderDialogs[13]); }
// The window to show is a member of the dialog object, so the object is tested before the member
// is read; showAlways() then tests the window pointer itself.
void SliceDialog::showAdvancedInfillDialog()
{
    if (form.advancedInfillDialogs[0] != nullptr)
        showAlways(form.advancedInfillDialogs[0]->window);
}
void SliceDialog::showAdvancedTopInfillDialog()
{
    if (form.advancedInfillDialogs[1] != nullptr)
        showAlways(form.advancedInfillDialogs[1]->window);
}
void SliceDialog::showAdvancedBottomInfillDialog()
{
    if (form.advancedInfillDialogs[2] != nullptr)
        showAlways(form.advancedInfillDialogs[2]->window);
}
// The editor array holds the two layer texts at 0 and 1 and the start and end G-code at 2 and 3,
// which is why these numbers do not follow the order of the slots.
void SliceDialog::onSliceEditStartGCode() { showAlways(form.gcodeEditorDialogs[2]); }
void SliceDialog::onSliceEditEndGCode() { showAlways(form.gcodeEditorDialogs[3]); }
void SliceDialog::onSliceEditStartLayerGCode() { showAlways(form.gcodeEditorDialogs[0]); }
void SliceDialog::onSliceEditEndLayerGCode() { showAlways(form.gcodeEditorDialogs[1]); }
void SliceDialog::showDefaultExtruder() { showExtruder(form.defaultExtruderDialog); }
