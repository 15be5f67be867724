#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "dialogs/SliceMeshEntry.h"
#include "slicing/infill/InfillKind.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_slice.h"

class AdvancedInfillDialog;
class BrimDialog;
class DAODetailedProfileData;
class DAOInfillModel;
class QCryptographicHash;
class CheckValueToolChange;
class DetailedJobSettings;
class DetailedProfileTable;
class ExtruderDialog;
class GCodePPDialog;
class GCodePPRunner;
class GPXDialog;
class GPXGCodeProcess;
class ImportQuickSlicerToSlicer;
class InfillBase2D;
class InfillDialog;
class MeshModel;
class OgreViewer;
class PrinterConfTable;
class PrinterTable;

class QComboBox;
class QDialogButtonBox;
class QSqlDatabase;
class QTreeWidget;
class QTreeWidgetItem;
class RaftDialog;
class SkirtDialog;
class Slicer;
class SlicerConfiguration;
class SlicerProject;
class SlicerProjectInstance;
class SplitSliceIntervalDialog;
class StatDialog;
class StatusReportDialog;
class TravelConfigurationDialog;
class Ui_TravelConfiguration;
struct RangeField;
struct TravelConf;

namespace Ogre {
class ManualObject;
}

// The form of the detailed slicer and the dialogs of the layer range it shows. The window
// belongs to the widget given to createWindow; the dialogs listed by deleteDialogs belong
// to this record, the 14 feature extruders and the inset extruders to the window.
struct SliceRangeForm {
    SliceRangeForm() { reset(); }
    ~SliceRangeForm() { deleteDialogs(); }
    SliceRangeForm(const SliceRangeForm&) = delete;
    SliceRangeForm& operator=(const SliceRangeForm&) = delete;

    // Every pointer null, no stored profile, not modified; the forms and the inset list stay.
    void reset();
    // Deletes the dialogs it owns (each when set), then reset.
    void deleteDialogs();

    Ui_slice ui;
    QDialog* window;
    SkirtDialog* skirtDialog;
    BrimDialog* brimDialog;
    RaftDialog* raftDialog;
    // Insets, Infills, Top, Bottom, bed and object pillar insets and infills, skirt, brim,
    // the four raft phases, then the bed top, object top, object bottom and bed bottom supports.
    std::array<TravelConfigurationDialog*, 18> travelDialogs;
    // Infill, Top, Bottom, the two pillar supports, raft thin and thick, then the bed top,
    // object top, object bottom and bed bottom supports.
    std::array<InfillDialog*, 11> infillDialogs;
    std::vector<ExtruderDialog*> insetExtruderDialogs;  // one per row of InsetsExtrusionWidths
    std::array<ExtruderDialog*, 14> extruderDialogs;
    // layer start, layer end, file start, file end
    std::array<Ui_gCodeSimpleEditor, 4> gcodeEditors;
    std::array<QDialog*, 4> gcodeEditorDialogs;
    GPXDialog* gpxDialog;
    GCodePPDialog* gcodePPDialog;
    std::array<AdvancedInfillDialog*, 3> advancedInfillDialogs;  // infill, top, bottom
    ExtruderDialog* defaultExtruderDialog;
    bool rangeProfileLoaded;
    qulonglong rangeProfilePk;  // all bits set when none
    bool modified;
    int shownRange;     // the range of the dialog's global set the form shows; -1 when none
    bool boundsEdited;  // layerHeight, layerStart or layerEnd typed since that range was shown
};

// The detailed slicer dialog of one plate. The object itself is never shown: form.window
// carries the form. The plate viewer builds it with createWindow, createDialogs and setCore
// and keeps it for its life. The result of the last run is shared, so a toolpath view that
// shows it keeps it alive. GUI thread only.
class SliceDialog : public QDialog {
    Q_OBJECT
public:
    // Creates no widget.
    SliceDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // Offers to save a modified profile (only while the window lives), then frees what
    // the dialog owns.
    ~SliceDialog() override;

    OgreViewer* viewer = nullptr;      // not owned; parent of the statistics windows
    QSqlDatabase* database = nullptr;  // not owned
    PrinterTable* printerTable = nullptr;                  // owned, made by setCore
    PrinterConfTable* printerConfTable = nullptr;          // owned, made by setCore
    DetailedProfileTable* detailedProfileTable = nullptr;  // owned, made by setCore
    SliceRangeForm form;
    bool readOnly = false;
    StatDialog* statDialog = nullptr;                  // child of viewer
    StatusReportDialog* statusReportDialog = nullptr;  // child of viewer
    SplitSliceIntervalDialog* splitDialog = nullptr;
    GCodePPDialog* gcodePPDialogMain = nullptr;  // the one showGCodePPDialog shows
    GPXGCodeProcess* gpxProcess = nullptr;       // child of form.window
    bool currentPkValid = false;
    qulonglong currentPk = 0;
    QString currentProfileName;
    QString loadedProfileSha1;  // lowercase hex checksum of the last load or save
    bool defaultProfileShown = false;
    qulonglong statEntryPk = 0;
    GCodePPRunner* gcodePPRunner = nullptr;  // child of form.window
    SliceMeshEntry globalEntry;
    std::map<QTreeWidgetItem*, SliceMeshEntry*> meshEntries;
    // The model whose set the form shows and edits: the last instance of an adaptive
    // hand-over; null for none (then a model's set changes by "Use Current Configuration"
    // only). A slice or a save stores the form's set into it.
    QTreeWidgetItem* editedModel = nullptr;
    // Links between the plate's instance objects and their items of cfgTreeMeshes.
    std::map<Ogre::ManualObject*, QTreeWidgetItem*> instanceItems;
    std::map<QTreeWidgetItem*, Ogre::ManualObject*> itemInstances;
    std::map<const MeshModel*, QTreeWidgetItem*> meshItems;  // the mesh items of cfgTreeMeshes
    SlicerProject* project = nullptr;  // owned with its mesh records
    // The model item and set of each mesh record of `project`, in its order; valid only
    // while the sets stay.
    std::vector<std::pair<QTreeWidgetItem*, SliceMeshEntry*>> projectItems;
    std::shared_ptr<Slicer> slicer;  // null before the first run; a preview may share it
    DetailedJobSettings* jobSettings = nullptr;  // owned
    // Statistics of the current result stored under the current profile: their mapping
    // row (all bits set when none).
    bool statsStored = false;
    qulonglong statsLinkKey = qulonglong(-1);
    QPointer<ImportQuickSlicerToSlicer> quickImporter;  // owned; the open quick-profile import

    // Builds form.window on `parent` with the form and every connection of its widgets.
    void createWindow(QWidget* parent);
    // The sub-windows; createWindow first. Its steps, in the order it runs them: the two
    // statistics windows on the viewer (the window without one), then each sub-dialog on
    // `parent` (form.window) with its connections; the infill dialogs need the extruder
    // dialogs, the advanced infill dialogs the default extruder.
    void createDialogs();
    void createStatDialog();
    void createStatusReportDialog();
    void createSkirtDialog(QWidget* parent);
    void createBrimDialog(QWidget* parent);
    void createRaftDialog(QWidget* parent);
    void createTravelConfigurationDialogs(QWidget* parent);
    void createExtruderDialogs(QWidget* parent);
    void createInfillDialogs(QWidget* parent);
    void createGCodeEditors(QWidget* parent);
    void createAdvancedInfillDialog(QWidget* parent);
    void createAdvancedTopInfillDialog(QWidget* parent);
    void createAdvancedBottomInfillDialog(QWidget* parent);
    void createGPXDialog(QWidget* parent);
    void createGPXGCodeProcess(QWidget* parent);
    void createGCodePPDialog(QWidget* parent);
    void createGCodePPRunner(QWidget* parent);
    // Appends the 19 default print phases to `tree` and sizes its two columns.
    static void buildDefaultSchedulingTree(QTreeWidget* tree);
    void updateWindowTitle();
    QString windowTitleText();
    // Gives every per-range list of `set` exactly n entries; creates and deletes nothing.
    void resizeLayerRanges(SliceMeshEntry* set, int n);
    // Gives ranges from .. to - 1 of `set` new hidden objects on form.window (an object a
    // slot still held is deleted first) and resets their records and flags; the slicer and
    // inset records and the advanced infill models stay. Lists sized first; nothing when
    // from >= to.
    void allocateLayerRanges(SliceMeshEntry* set, int from, int to);
    // Deletes every range object of `set`; lengths, records and flags stay.
    void deleteLayerRangeDialogs(SliceMeshEntry* set);
    // Makes `target` a copy of `source` (every range allocated) with objects of its own.
    void copyMeshEntry(SliceMeshEntry* source, SliceMeshEntry* target);
    // Inserts `count` allocated ranges with default records before range `at` of every list.
    void insertLayerRanges(SliceMeshEntry* set, int at, int count);
    // Removes ranges at .. at + count - 1 of every list, their objects deleted.
    void eraseLayerRanges(SliceMeshEntry* set, int at, int count);

    // A new inset extruder dialog on `parent` for `row` of InsetsExtrusionWidths, linked to
    // the row's Width cell and the form; its OK writes the width cell and, when it changed
    // the dialog, marks the profile modified. Titled "... Inset @ row", with "[*]" when asked.
    ExtruderDialog* createInsetExtruderDialog(QWidget* parent, int row, bool titleMark);
    // Passes every range of globalEntry through the form so that its bounds are its row's.
    void storeAllLayerRanges();
    // What a slice or a save uses is what the window shows: the form goes into the range it
    // shows, as "Set Current Layer Range" stores it (its bounds into the row when they were
    // typed), then every row of layerWidget gives its range's bounds, an empty Layers cell
    // derived, and the rows are checked as one contiguous stack. The form's dialect becomes
    // every range's (a file has one), and the set goes on to the model the form edits
    // (`editedModel`). False after one box naming the row when a row cannot be used; asks
    // nothing.
    bool storeShownRanges();
    // Every row of layerWidget with its three bounds and no Layers text gets the count of
    // layers its bounds hold; its cell changes stay quiet.
    void deriveLayerCounts();

    // The plate was cleared: the tree, its maps and the models' sets go.
    void clearPlater();
    // A model leaves the plate: its set goes, before its item does.
    void releaseModelConfiguration(Ogre::ManualObject* object);
    // The mesh file's item of cfgTreeMeshes, or null (an unknown mesh is entered with null).
    QTreeWidgetItem* meshTreeItem(const MeshModel* mesh);
    void showGCodePPRDialog();
    void showGPXGCodeProcessDialog();

    // Fills `project` (made by the caller) from the models' sets, each model item in tree
    // order a mesh record of its own, and makes new job settings; `error` when a range
    // cannot be built. No model to slice: a warning, no mesh records.
    void SetSlicerProjectFromSliceDialog(bool& error);
    // One configuration per range of `set` for `instance`, with the job values into
    // `settings`; stops at the first range that fails, with `error`.
    void SetSlicerConfigurationFromGUI(SliceMeshEntry* set, SlicerProjectInstance* instance,
                                       DetailedJobSettings* settings, bool& error);
    // The launch of `project` on the plate of `plateViewer`: the tool checks, the question
    // about the current result, the run, the statistics and the windows.
    void launchSlice(OgreViewer* plateViewer);
    // Frees the project with its mesh records (a launched job has its own).
    void releaseProject();

    // One slicing configuration shown in the visible form, its current skirt, brim, raft,
    // travel and infill dialogs and its layer G-code editors, with every signal held back:
    // no slot runs and nothing is marked modified. Lengths the form holds in millimetres
    // are written as the form's readers take them back. What the form cannot show (the
    // slice range, advanced infills, wipe towers, the print-order tree, the default
    // extruder, the overhang angle, the raft's extrusion width and the support layer-height
    // thresholds) is left as it is; so is every support field when the configuration has
    // no supports, but for SupportGenerateSupports, which is cleared. The sub-dialogs'
    // stored records are not changed: their forms show the values, as a user's edit does.
    void SetGUIFromSlicerConfiguration(const SlicerConfiguration& configuration);
    // Kinds 0 to 8 make the box's current index the kind; another kind leaves the box and
    // logs one line.
    static void SetInfillType(uint32_t kind, QComboBox* combo);
    // The flags, counts and distances (micrometres shown in millimetres) of one travel
    // phase into a travel dialog's form, its check boxes' signals held back; the grid
    // move matrix and helicoidal fields stay.
    static void SetTravelGUIFromTravelConf(Ui_TravelConfiguration* travelForm, const TravelConf& travelConf);
    // The pattern (not owned; may be null for kind 0) into the infill dialog's form.
    static void SetInfillDialogFromSlicerConfiguration(InfillDialog* infillDialog, uint32_t kind,
                                                       InfillBase2D* pattern);

    // Detailed profiles. Each returns 0 or the failing step's code after its "DB Issue" box;
    // none opens or ends a transaction, and every record written or read feeds `hash` in
    // the profile checksum's order. The saves write the ranges of globalEntry, one per row
    // of layerWidget.
    // The profile record of the form: `name`, `description`, the start and end G-code and the
    // home offsets.
    DAODetailedProfileData profileRecordFromForm(const QString& name, const QString& description) const;
    int SaveProfile_Insert(QSqlDatabase& db, DAODetailedProfileData& profile, qulonglong printerConfKey,
                           qulonglong& profileKey, QCryptographicHash& hash);
    int SaveProfile_InsertRange(int range, QSqlDatabase& db, const QString& name, double layerHeight,
                                qulonglong printerConfKey, qulonglong& slicerKey, QCryptographicHash& hash);
    int SaveProfile_TravelComputation(int range, QSqlDatabase& db, qulonglong printerConfKey, qulonglong& travelKey,
                                      QCryptographicHash& hash);
    // A section not stored leaves its key at all bits set; the support key is always set.
    int SaveProfile_InsertOptional(int range, QSqlDatabase& db, qulonglong printerConfKey, qulonglong& skirtKey,
                                   qulonglong& brimKey, qulonglong& raftKey, qulonglong& supportKey,
                                   QCryptographicHash& hash);
    // Replaces every range of globalEntry and the layers table with the profile's.
    int LoadProfile(QSqlDatabase& db, qulonglong profileKey, QCryptographicHash& hash);
    int LoadProfile_MapDetailedSlice(QSqlDatabase& db, qulonglong profileKey, QCryptographicHash& hash);
    // supportModels: bed top, bed pillars, object top, object bottom, object pillars, bed bottom.
    int LoadProfile_Optional(QSqlDatabase& db, bool hasSkirt, qulonglong skirtKey, bool hasBrim, qulonglong brimKey,
                             bool hasRaft, qulonglong raftKey, bool hasSupport, qulonglong supportKey,
                             Ui_slice* rangeForm, SkirtDialog* skirt, BrimDialog* brim, RaftDialog* raft,
                             DAOInfillModel& raftThin, DAOInfillModel& raftThick, DAOInfillModel* const* supportModels,
                             QCryptographicHash& hash);
    // The Load button's load without its question and boxes: LoadProfile, then the ranges
    // rebuilt from the layers table; `profileKey` (named `name`) is then the current profile
    // with this load's checksum and the dialog is unmodified. A failed load leaves no profile
    // current and the ranges to be rebuilt by the caller. LoadProfile's result.
    int loadStoredProfile(QSqlDatabase& db, qulonglong profileKey, const QString& name, QCryptographicHash& hash);

    // Every range's values that have a range (bed temperature, fans, the printing features'
    // temperatures, the layer height against the nozzle, From within the bed's height), in
    // one box naming each bad field; false then. Run on the stored ranges.
    bool rangeValuesPass();
    // The fields of one range's form that have a range, with the limits rangeValuesPass
    // applies to them; a load checks its ranges with the same.
    static std::vector<RangeField> rangeFieldLimits(Ui_slice& range);
    // The rest of rangeValuesPass for range k, each line after `prefix`: the printing
    // features' temperatures, the row's layer height against the nozzle, its From in the bed.
    QStringList rangeRowProblems(int k, const QString& prefix);

public slots:
    void showSliceDialog();
    void setCore(bool noDefaultProfile = false);
    void setModified(bool value = true);
    void setModifiedCallbacks();
    void setReadOnlyCallbacks();
    void setReadOnly();
    bool checkCurrentModified();
    void disableCurrentPk();
    void SliceLoadProfile(bool forceLoading = false);
    void SliceSaveProfile();
    void runSlice();
    void onEditSlice();
    void layersContextMenu(const QPoint& pos);
    void layersCellChanged(int row, int col);
    void onSliceEditUpdateLayersInMM();
    void setLayerRange();
    void setAllLayers();
    void onLoadQuickSlice();
    void onLoadQuickSliceClose(ImportQuickSlicerToSlicer* toClose);
    void cfgTreeMeshContextMenu(const QPoint& point);
    void cfgTreeMeshChangeSelectedItem(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    bool buildMapTreeWidgetItemToDetailedSliceConfiguration(std::map<QTreeWidgetItem*, qulonglong*>& mapTreeWidgetItemToDetailedSliceConfiguration);
    void checkValuesCurrentRange(bool& error);
    void checkValuesInsets(bool& error);
    void checkValuesInfill(bool& error);
    void checkValuesTop(bool& error);
    void checkValuesBottom(bool& error);
    void checkValuesTemperatures(bool& error);
    void checkValuesSkirt(bool& error);
    void checkValuesRaft(bool& error);
    void checkValuesBrim(bool& error);
    void checkValuesSupportGeneral(bool& error);
    void checkValuesSupportBedTop(bool& error);
    void checkValuesSupportBedBottom(bool& error);
    void checkValuesSupportBedPillars(bool& error);
    void checkValuesSupportObjTop(bool& error);
    void checkValuesSupportObjBottom(bool& error);
    void checkValuesSupportObjPillars(bool& error);
    void checkValuesSupportAdvanced(bool& error);
    void checkValuesCooling(bool& error);
    void checkValuesGCodeGeneral(bool& error);
    void checkValuesGCodeAdvanced(bool& error);
    void checkValuesScheduling(bool& error);
    void checkValuesTimeEvaluation(bool& error);
    void checkValuesPolygon(bool& error);
    void checkValues(bool& error);
    void checkAllValues(bool& error);
    bool checkAnyMeshModified();
    void checkMultipleToolsHelper(SliceMeshEntry* currentE, std::map<CheckValueToolChange, bool*>& f1, uint i, bool& error);
    void checkMultipleTools(SliceMeshEntry* currentE, std::map<CheckValueToolChange, bool*>& f, bool& error, bool noMessage);
    void UseCfgPerModel(int state);
    void onSliceCoolingChangeSpeedUnitmmmin(bool v);
    void onSliceCoolingChangeSpeedUnitmms(bool v);
    void onSliceCoolingChangeSpeedUnit(int state);
    void showSkirtConfiguration();
    void showBrimConfiguration();
    void showRaftConfiguration();
    void showInsetsTConfDialog();
    void showInfillsTConfDialog();
    void showTopTConfDialog();
    void showBottomTConfDialog();
    void showBedSupportsInsetsTConfDialog();
    void showBedSupportsInfillsTConfDialog();
    void showObjSupportsInsetsTConfDialog();
    void showObjSupportsInfillsTConfDialog();
    void showSkirtInsetsTConfDialog();
    void showBrimInsetsTConfDialog();
    void showRaftInsetsTConfDialog();
    void showRaftInfillsTConfDialog();
    void showRaftThinInfillsTConfDialog();
    void showRaftThickInfillsTConfDialog();
    void showBedTopSupportsInfillsTConfDialog();
    void showObjTopSupportsInfillsTConfDialog();
    void showObjBottomSupportsInfillsTConfDialog();
    void showBedBottomSupportsInfillsTConfDialog();
    void showInfillInfillConfiguration();
    void showTopInfillConfiguration();
    void showBottomInfillConfiguration();
    void showSupportBedPillarsInfillConfiguration();
    void showSupportObjPillarsInfillConfiguration();
    void showRaftThinInfillConfiguration();
    void showRaftThickInfillConfiguration();
    void showSupportBedTopInfillConfiguration();
    void showSupportObjTopInfillConfiguration();
    void showSupportObjBottomInfillConfiguration();
    void showSupportBedBottomInfillConfiguration();
    void onCloseInfillInfillConfiguration();
    void onCloseTopInfillConfiguration();
    void onCloseBottomInfillConfiguration();
    void onCloseSupportBedPillarsInfillConfiguration();
    void onCloseSupportObjPillarsInfillConfiguration();
    void onCloseRaftThinInfillConfiguration();
    void onCloseRaftThickInfillConfiguration();
    void onCloseSupportBedTopInfillConfiguration();
    void onCloseSupportObjTopInfillConfiguration();
    void onCloseSupportObjBottomInfillConfiguration();
    void onCloseSupportBedBottomInfillConfiguration();
    void showInsetsExtruderConfiguration();
    void showInfillExtruderConfiguration();
    void showTopExtruderConfiguration();
    void showBottomExtruderConfiguration();
    void showBrimExtruderConfiguration();
    void showRaftThinExtruderConfiguration();
    void showRaftThickExtruderConfiguration();
    void showRaftPerimeterExtruderConfiguration();
    void showSkirtExtruderConfiguration();
    void showSupportBedExtruderConfiguration();
    void showSupportObjExtruderConfiguration();
    void showSupportBedTopExtruderConfiguration();
    void showSupportObjTopExtruderConfiguration();
    void showSupportObjBottomExtruderConfiguration();
    void showSupportBedBottomExtruderConfiguration();
    void showAdvancedInfillDialog();
    void showAdvancedTopInfillDialog();
    void showAdvancedBottomInfillDialog();
    void showGPXGCodeDialog();
    void showGCodePPDialog();
    void onSliceEditStartGCode();
    void onSliceEditEndGCode();
    void onSliceEditStartLayerGCode();
    void onSliceEditEndLayerGCode();
    void ShowStatistics();
    void ShowStatusReports();
    void onLayersUseDefaultExtruder();
    void showDefaultExtruder();
    void onCurrentRangeUseDefaultExtruder(bool showWarning = true);
    void onInsetsUseDefaultExtruder(bool showWarning = true);
    void onInsetsUseDefaultExtruderAll(bool showWarning = true);
    void onInfillUseDefaultExtruder(bool showWarning = true);
    void onTopUseDefaultExtruder(bool showWarning = true);
    void onBottomUseDefaultExtruder(bool showWarning = true);
    void onSupportUseDefaultExtruder(bool showWarning = true);
    void onAdhesionUseDefaultExtruder(bool showWarning = true);
    void onRaftThinUseDefaultExtruder(bool showWarning = true);
    void onRaftThickUseDefaultExtruder(bool showWarning = true);
    void onRaftPerimeterUseDefaultExtruder(bool showWarning = true);
    void onRaftUseDefaultExtruder(bool showWarning = true);
    void onBrimUseDefaultExtruder(bool showWarning = true);
    void onSkirtUseDefaultExtruder(bool showWarning = true);
    void onSupportBedUseDefaultExtruder(bool showWarning = true);
    void onSupportBedTopUseDefaultExtruder(bool showWarning = true);
    void onSupportBedBottomUseDefaultExtruder(bool showWarning = true);
    void onSupportObjUseDefaultExtruder(bool showWarning = true);
    void onSupportObjTopUseDefaultExtruder(bool showWarning = true);
    void onSupportObjBottomUseDefaultExtruder(bool showWarning = true);
    void onFanSpeedChange();
    void onFanPercentageChange();
    void onFanCoolingSpeedChange();
    void onFanCoolingPercentageChange();
    void onSliceMergeTopAndBottomSurfaces(int state);
    void onSliceVaseMode(int state);
    void onSliceEditUpdateLayersInAmount();
    void schedulingTravelContextMenu(const QPoint& pos);
    void updateInsetCounts();
    void InsetsExtrusionWidthsCellChanged(int row, int column);
    void insetsExtrusionWidthsContextMenu(const QPoint& pos);

private:
    // The tree menu's two actions on a model item.
    void useCurrentConfiguration(QTreeWidgetItem* item);
    void editConfiguration(QTreeWidgetItem* item);
    // The layers table rebuilt from globalEntry, range 0 loaded into the form.
    void showGlobalRanges();
    // Every range came from a stored profile and none changed since.
    static bool isSetSaved(const SliceMeshEntry& set);
    // The layers table's menu actions.
    void splitLayerRange();
    void joinLayerRanges();
    void showLayerRanges();
    // The distinct rows of the selected cells of layerWidget, ascending.
    std::vector<int> selectedLayerRows() const;
    // The scheduling menu's actions on SchedulingTravel's current item or selection.
    void schedulingMove(bool up);
    void schedulingMerge();
    void schedulingSequential(int kind);
    void schedulingSplit();
    void schedulingInsetDirection(const QString& direction);
    // The check run after an OK of `shown`: the profile is modified when what the dialog
    // shows differs from what it showed as it was shown.
    std::function<void()> shownStateCheck(QWidget* shown);
    // An OK of `box` marks the profile modified when `shown` then differs from when it was
    // last shown; an unchanged OK or a Cancel does not.
    void watchChangedAccept(QWidget* shown, QDialogButtonBox* box);
    void watchExtruderDialog(ExtruderDialog* dialog);
    // The travel, extruder, infill and advanced-infill dialogs and the G-code editors.
    void watchSubDialogChanges();
    void showInfillFeature(size_t k);
    // The default extruder into the inset dialog of `row` (its width the default width text)
    // and that text and "0" into the row's cells (made when missing); the counts follow.
    void useDefaultExtruderInInsetRow(int row);
    void closeInfillFeature(size_t k);
    // Advanced infill dialog k (infill, top, bottom) with its switch and the default extruder.
    void createAdvancedInfillFeature(QWidget* parent, size_t k);
    // Whether a field of a range form that its tab check reads is no number (the form's
    // read-only summaries aside). Marks nothing visible, shows nothing.
    bool rangeNumbersBad(Ui_slice& range);
    // The raft's thin and thick infill overlaps, a step of checkValues whose box names the field.
    void checkValuesRaftInfill(bool& error);
    // Every range of globalEntry but the shown one through the tab checks; a failing one
    // is shown in the form and its tab's box names it. False then.
    bool storedRangesPassChecks();
    int checkedRange_ = -1;  // the range a tab check's box names; -1: none named
    // The window given to createWindow, gone when its parent went first.
    QPointer<QDialog> window_;
    QObject* shownStates_ = nullptr;  // child; keeps what a watched window showed
};

// Records the tools of range `i` of a set, feature by feature, into each map (the keys of
// the multi-tool checks).
void recordRangeTools(const SliceMeshEntry& set, size_t i,
                      const std::vector<std::map<CheckValueToolChange, bool*>*>& maps);
