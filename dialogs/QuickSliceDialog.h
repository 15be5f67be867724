#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "dialogs/QuickSliceMeshEntry.h"
#include "slicing/QuickJobAssembly.h"

struct RangeField;
class BrimDialog;
class CheckValueToolChange;
class ExtruderDialog;
class GCodePPDialog;
class GCodePPRunner;
class GPXDialog;
class GPXGCodeProcess;
class InfillBase2D;
class InfillFactory;
class QComboBox;
class QLineEdit;
class MeshModel;
class OgreViewer;
class PrinterConfTable;
class PrinterTable;
class QCryptographicHash;
class QSqlDatabase;
class QTreeWidget;
class QTreeWidgetItem;
class QuickProfileTable;
class QuickSlicer;
class RaftDialog;
class SkirtDialog;
class SlicerConfiguration;
class SlicerProject;
class StatDialog;
class StatusReportDialog;
class TravelConfigurationDialog;
class Ui_quickSlice;

namespace Ogre {
class ManualObject;
}

// The quick slicer of one plate. The object itself is never shown: `window` carries the
// global configuration set's form, and every signal of that form and of the sub-dialogs
// comes here. Creators follow one protocol: construct, set `viewer` and `db`,
// createWindow(parent), createDialogs(), SetCore(noDefaultProfile).
//
// The meta-object holds exactly the dialog's slots, in their fixed order, and no signal.
class QuickSliceDialog : public QDialog {
    Q_OBJECT
public:
    QuickSliceDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QuickSliceDialog() override;

    OgreViewer* viewer = nullptr;
    QDialog* window = nullptr;  // the shown window; the dialog itself until createWindow
    SkirtDialog* skirtDialog = nullptr;
    BrimDialog* brimDialog = nullptr;
    RaftDialog* raftDialog = nullptr;
    // the global set's travel dialogs, set by createDialogs
    TravelConfigurationDialog* insetsTConfDialog = nullptr;
    TravelConfigurationDialog* infillsTConfDialog = nullptr;
    TravelConfigurationDialog* topTConfDialog = nullptr;
    TravelConfigurationDialog* bottomTConfDialog = nullptr;
    TravelConfigurationDialog* bedSupportsInsetsTConfDialog = nullptr;
    TravelConfigurationDialog* bedSupportsInfillsTConfDialog = nullptr;
    TravelConfigurationDialog* objSupportsInsetsTConfDialog = nullptr;
    TravelConfigurationDialog* objSupportsInfillsTConfDialog = nullptr;
    TravelConfigurationDialog* skirtInsetsTConfDialog = nullptr;
    TravelConfigurationDialog* brimInsetsTConfDialog = nullptr;
    TravelConfigurationDialog* raftInsetsTConfDialog = nullptr;
    TravelConfigurationDialog* raftInfillsTConfDialog = nullptr;
    TravelConfigurationDialog* raftThinInfillsTConfDialog = nullptr;
    TravelConfigurationDialog* raftThickInfillsTConfDialog = nullptr;
    TravelConfigurationDialog* bedTopSupportsInfillsTConfDialog = nullptr;
    TravelConfigurationDialog* objTopSupportsInfillsTConfDialog = nullptr;
    TravelConfigurationDialog* objBottomSupportsInfillsTConfDialog = nullptr;
    TravelConfigurationDialog* bedBottomSupportsInfillsTConfDialog = nullptr;
    GPXDialog* gpxDialog = nullptr;
    GPXGCodeProcess* gpxProcess = nullptr;  // runs the converter; child of window
    GCodePPDialog* gcodePPDialog = nullptr;
    GCodePPRunner* gcodePPRunner = nullptr;  // child of window
    QuickSliceMeshEntry globalEntry;          // the set shown in window
    SlicerProject* slicerProject = nullptr;  // owned
    std::shared_ptr<QuickSlicer> quickSlicer;  // null before the first run; previews share it
    InfillFactory* infillFactory = nullptr;  // owned
    QSqlDatabase* db = nullptr;              // not owned
    quint64 loadedProfilePk = quint64(-1);
    QString loadedProfileSha1;
    bool profileLoaded = false;
    bool modified = false;
    bool initialProfileLoaded = false;
    bool readOnly = false;
    bool formFilled = false;  // the form was filled from a first project's configuration
    PrinterTable* printerTable = nullptr;  // children of the form
    PrinterConfTable* printerConfTable = nullptr;
    QuickProfileTable* quickProfileTable = nullptr;
    // instance item of cfgTreeMeshes to its own set (null: none); the entries are owned
    std::map<QTreeWidgetItem*, QuickSliceMeshEntry*> meshEntries;
    // Links between the instance objects and their instance items of cfgTreeMeshes.
    std::map<Ogre::ManualObject*, QTreeWidgetItem*> objectItems;
    std::map<QTreeWidgetItem*, Ogre::ManualObject*> itemObjects;
    // a plate mesh (the list entry's mesh, which never moves) to its top-level item
    std::map<const MeshModel*, QTreeWidgetItem*> meshItems;
    StatDialog* statDialog = nullptr;
    StatusReportDialog* statusReportDialog = nullptr;
    QTreeWidget* cfgTreeMeshes = nullptr;  // the tree of the shown form; null before it is built

    // Builds the global form again on a new window and makes the form's connections.
    void createWindow(QWidget* parent);
    void createDialogs();
    // Shows, raises and activates a travel dialog, then runs its check.
    void showTravelDialog(TravelConfigurationDialog* dialog);
    // The plate was cleared: the project, its job settings, the per-mesh sets, the trees and
    // their maps and the last result go.
    void clearPlater();
    // The job values of the last assembly; each launch gives its job a copy of its own.
    QuickJobValues jobValues;
    // Set when the statistics of the current result were stored, with their mapping row.
    bool statsStored = false;
    qulonglong statsLinkKey = qulonglong(-1);

    // The checked entries into the project's configurations; `error` true: no launch.
    void SetSlicerProjectFromQuickSliceDialog(QuickSliceMeshEntry& entry, SlicerProject& project,
                                              InfillFactory& jobSettings, bool& error);
    void SetSlicerProjectFromQuickSliceDialogWithMeshes(SlicerProject& project,
                                                        InfillFactory& jobSettings, bool& error);
    // The print-order tree of `configuration` from a form's scheduling tree and the entry's
    // extruder models.
    void SetSchedulingConfiguration(SlicerConfiguration& configuration, QTreeWidget* tree,
                                    QuickSliceMeshEntry& entry);
    // A new job from the assembled project, run with the viewer's status bar (null viewer:
    // none) and the form's progress bar; it becomes the dialog's result. The window is hidden.
    void launchQuickSlice(OgreViewer* plateViewer);
    // The launch's run and completion for a job already filled (tests hand one in); the
    // status bar is `plateViewer`'s (null: none).
    void runLaunchedJob(std::shared_ptr<QuickSlicer> job, OgreViewer* plateViewer);

    // Fills `form` from a configuration (speeds in mm/min, shown in the form's checked units)
    // and the quick job settings `record` (null: its defaults). Marks nothing modified.
    void SetQuickSliceUIFromConf(Ui_quickSlice* form, SlicerConfiguration* configuration, InfillFactory* record);
    // One infill trio of a form into its kind (always written) and a new pattern owned by the
    // caller (written only when one is built). `overlap` may be null.
    // The plate's meshes into the project, by position: built into an empty project, else
    // brought up to date (meshes, models, instances, transforms, support grids). A grid whose
    // instance was rotated or scaled is reset when no pillar is on, else kept and warned about.
    SlicerProject* buildSlicerProject();
    void updateSlicerProject(SlicerProject* project);
    void buildSlicerProjectMeshes(SlicerProject* project);
    void updateSlicerProjectMeshes(SlicerProject* project);
    // "Supports": a transformed instance's grid has pillars on and must be redone.
    void warnTransformedSupports();
    // The job settings bound to the project; the form filled from the first instance's first
    // configuration at the first build only.
    void prepareDialogState(Ui_quickSlice* form, SlicerProject* project, InfillFactory* record);
    // The checked fields that neither the form nor the first fill gives a text.
    void fillEmptyCheckedFields(Ui_quickSlice* form, const InfillFactory* record);
    // The top-level item of a plate mesh; a null entry is made for one not seen yet.
    QTreeWidgetItem* meshTreeItem(const MeshModel* mesh);
    // Frees the per-mesh set of an instance item that leaves the tree and forgets the item.
    void releaseMeshEntry(QTreeWidgetItem* item);
    // One configuration set into another: widgets through their setters (the unit pairs with
    // their signals blocked), sub-dialogs through their copy operations, then the flags.
    void copyMeshEntry(QuickSliceMeshEntry* from, QuickSliceMeshEntry* to);
    // The default extruder fields of `form` into an extruder dialog (null: nothing).
    void copyDefaultExtruderFromForm(const Ui_quickSlice* form, ExtruderDialog* e);
    void setInfillConfigurationFromGUI(unsigned* kind, InfillBase2D** pattern, QComboBox* type, QLineEdit* density,
                                       double extrusionWidthMm, QLineEdit* overlap);
    // "Quick Slicer", the read-only mark, " : brand name/bundle/profile" for a full choice, "[*]".
    QString windowTitleText();
    void updateWindowTitle();

public slots:
    void ShowStatistics();
    void ShowStatusReports();
    void showSkirtConfiguration();
    void showBrimConfiguration();
    void showRaftConfiguration();
    void showQuickSliceDialog(bool readOnly = false);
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
    void showGPXGCodeDialog();
    void showGPXGCodeProcessDialog();
    void showGCodePPDialog();
    void showGCodePPRDialog();
    void gcodePPRContextMenu(QPoint pos);
    void schedulingTravelContextMenu(QPoint pos);
    void runQuickSlice();
    void showSupportBedTopInfillConfiguration();
    void showSupportBedBottomInfillConfiguration();
    void showSupportBedPillarsInfillConfiguration();
    void showSupportObjTopInfillConfiguration();
    void showSupportObjBottomInfillConfiguration();
    void showSupportObjPillarsInfillConfiguration();
    void showRaftThinInfillConfiguration();
    void showRaftThickInfillConfiguration();
    void showSupportBedTopExtruderConfiguration();
    void showSupportBedBottomExtruderConfiguration();
    void showSupportBedPillarsExtruderConfiguration();
    void showSupportObjTopExtruderConfiguration();
    void showSupportObjBottomExtruderConfiguration();
    void showSupportObjPillarsExtruderConfiguration();
    void showRaftPerimeterExtruderConfiguration();
    void showRaftThinExtruderConfiguration();
    void showRaftThickExtruderConfiguration();
    void setExtruderDialogFromDefaultExtruder(ExtruderDialog* e);
    void onSupportsUseDefaultExtruder();
    void onSupportBedUseDefaultExtruder(bool showWarning = true);
    void onSupportBedTopUseDefaultExtruder(bool showWarning = true);
    void onSupportBedBottomUseDefaultExtruder(bool showWarning = true);
    void onSupportObjUseDefaultExtruder(bool showWarning = true);
    void onSupportObjTopUseDefaultExtruder(bool showWarning = true);
    void onSupportObjBottomUseDefaultExtruder(bool showWarning = true);
    void onRaftThinUseDefaultExtruder(bool showWarning = true);
    void onRaftThickUseDefaultExtruder(bool showWarning = true);
    void onRaftPerimeterUseDefaultExtruder(bool showWarning = true);
    void onRaftUseDefaultExtruder(bool showWarning = true);
    void onUseDefaultExtruder();
    void onCloseSkirtDialog();
    void onCloseBrimDialog();
    void onCloseRaftDialog();
    void onQuickSliceEditStartGCode();
    void onQuickSliceEditEndGCode();
    void onQuickSliceEditStartLayerGCode();
    void onQuickSliceEditEndLayerGCode();
    void onQuickSliceChangeSpeedUnitmmmin(bool v);
    void onQuickSliceChangeSpeedUnitmms(bool v);
    void onQuickSliceChangeSpeedUnit(int state);
    void onQuickSliceFLChangeSpeedUnitmmmin(bool v);
    void onQuickSliceFLChangeSpeedUnitmms(bool v);
    void onQuickSliceFLChangeSpeedUnit(int state);
    void onQuickSliceDetailedSpeeds(int state);
    void onQuickSliceFLDetailedSpeeds(int state);
    void onQuickSliceEditAllPrintSpeed();
    void onQuickSliceEditFLAllPrintSpeed();
    void onQuickSliceEditUpdateLayersInMM();
    void onQuickSliceEditUpdateLayersInAmount();
    void onQuickSliceCoolingChangeSpeedUnitmmmin(bool v);
    void onQuickSliceCoolingChangeSpeedUnitmms(bool v);
    void onQuickSliceCoolingChangeSpeedUnit(int state);
    void onQuickSliceMergeTopAndBottomSurfaces(int state);
    void onQuickSliceVaseMode(int state);
    void onQuickSliceUseAdvancedInsets(int state);
    void SetCore(bool noDefaultProfile = false);
    void SwitchToDB(QSqlDatabase* newDB);
    void LoadProfile(bool forceLoading = false);
    int Profile_Load(QSqlDatabase& myDB, qulonglong fk, QCryptographicHash& loadSha1, bool checkSumChange);
    int LoadProfile_Optional(QSqlDatabase& myDB, bool hasSkirt, qulonglong fk_skirtconf, bool hasBrim,
                             qulonglong fk_brimconf, bool hasRaft, qulonglong fk_raftconf, bool hasSupport,
                             qulonglong fk_supportconf, QCryptographicHash& loadSha1);
    void SaveProfile();
    void SaveProfile_Delete();
    int SaveProfile_Insert(QSqlDatabase& myDB, QString name, QString description, qulonglong fk_printerconf,
                           qulonglong& pk_quickconf, QCryptographicHash& sha1);
    int SaveProfile_InsertOptional(QSqlDatabase& myDB, qulonglong fk_printerconf, qulonglong& pk_skirt,
                                   qulonglong& pk_brim, qulonglong& pk_raft, qulonglong& pk_support,
                                   QCryptographicHash& sha1);
    void showAdvancedInfillDialog();
    void showAdvancedTopDialog();
    void showAdvancedBottomDialog();
    void UseCfgPerModel(int state);
    void cfgTreeMeshContextMenu(QPoint point);
    void cfgTreeMeshChangeSelectedItem(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void checkValuesCoreGeneral(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesCoreTopBottom(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesCoreInfill(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesCoreFilament(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesCoreAdvanced(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesTemperatures(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesSpeeds(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesAccelerations(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesRetraction(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesFirstLayer(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesSupportGeneral(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesSupportBedTop(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesSupportBedBottom(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesSupportBedPillars(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesSupportObjTop(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesSupportObjBottom(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesSupportObjPillars(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesSupportAdvanced(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesCooling(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesGCodeGeneral(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesGCodeTool(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesGCodeAdvanced(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesScheduling(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesTimeEvaluation(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesSkirt(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesRaft(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesBrim(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesMultipleTools(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValues(QuickSliceMeshEntry* currentEntry, bool& error);
    void checkValuesGlobal(std::vector<QuickSliceMeshEntry*> currentEntries, bool& error);
    void checkValuesGlobalMultipleTools(std::vector<QuickSliceMeshEntry*> currentEntries, bool& error);
    void checkValuesMultipleToolsHelper(QuickSliceMeshEntry* _currentEntry, bool& error,
                                        std::map<CheckValueToolChange, bool*>& f);
    void onFanSpeedChange();
    void onFanPercentageChange();
    void onFanCoolingSpeedChange();
    void onFanCoolingPercentageChange();
    void onFanFirstLayerSpeedChange();
    void onFanFirstLayerPercentageChange();
    void onUseRetractionRestartSpeed(int state);
    void setModified(bool value = true);
    void setModifiedCallbacks();
    void setReadOnlyCallbacks();
    void setReadOnly();
    bool checkCurrentModified();
    void disableCurrentPk();
    bool checkAnyMeshModified();
    bool buildMapTreeWidgetItemToQuickSliceConfiguration(
        std::map<QTreeWidgetItem*, qulonglong*>& mapTreeWidgetItemToQuickSliceConfiguration);
    void insetsExtrusionWidthsContextMenu(QPoint pos);
    void onInsetsUseDefaultExtruder(bool showWarning = true);
    void onInsetsUseDefaultExtruderAll(bool showWarning = true);
    void showInsetsExtruderConfiguration();
    void InsetsExtrusionWidthsCellChanged(int row, int column);

private:
    // One extruder dialog per row of the inset widths table, titled by row: a row's
    // dialog is kept, a new row gets a new one, the dialogs of rows gone are deleted.
    void rebuildInsetExtruderDialogs();
    // The inset table's editor, which keeps a cell's text from before an edit.
    void watchInsetEdits();
    // The raft infill overlaps the slice reads, refused when not finite.
    void checkValuesRaftOverlaps(QuickSliceMeshEntry* currentEntry, bool& error);
    // The value checks of one set in their order, the printable step only when asked.
    void runValueChecks(QuickSliceMeshEntry* currentEntry, bool& error, bool printable);
    // Row's dialog replaced by a new one, the old deleted.
    void renewInsetExtruderDialog(int row);
    // The global set's form on window, the first time.
    void buildForm();
    void showInfillOfPlace(InfillDialog* dialog);
    void showExtruderOfPlace(ExtruderDialog* dialog);
    void showAdvanced(AdvancedInfillDialog* dialog);
    void reopenOnError(QDialog* dialog, bool error);
    void releaseMeshEntries();
    // The form's summary fields of the eight support and raft infill places, in place order.
    struct InfillSummary {
        QComboBox* type;
        QLineEdit* density;
        QLineEdit* overlap;
    };
    std::vector<InfillSummary> infillSummaries() const;
    // The project with its mesh and instance records, and its job settings.
    void releaseSlicerProject();
    // The two entries of the tree's context menu.
    void useCurrentConfiguration();
    void editConfiguration();
    // Asks when `showWarning` (false on No), then copies the default extruder into each target.
    bool useDefaultExtruderIn(bool showWarning, const QString& title, const QString& question,
                              std::initializer_list<ExtruderDialog*> targets);
    // The default extruder into the inset row's dialog; its cells take the default width and "0".
    void useDefaultExtruderInRow(int row);
    // The inset table's menu actions: a row after the current one, or the current row removed
    // (false without one); one dialog per row, titled by row.
    void insertInsetRow();
    bool deleteInsetRow();
    // Thicknesses from the counts: XY from the inset count or the widths table, Z from layers.
    void writeXYShellFromCount();
    void writeZShellsFromCounts();
    // The G-code texts of the global set's four editors into `jobValues`.
    void readJobTexts();
    // The scheduling menu's actions on the global form's tree; refusals warn over the tree
    // and change nothing.
    void schedulingMove(QTreeWidget* tree, bool up);
    // Merge paths (kind 3) or a sequential group (kind 4 or 5) of the selected top-level
    // items, at the topmost one's place, in selection order.
    void schedulingGroup(QTreeWidget* tree, int kind);
    // The current group's members (copies) back at its place, in their order.
    void schedulingSplit(QTreeWidget* tree);
    void schedulingInsetOrder(QTreeWidget* tree, const QString& order);

public:
    enum class GCodeText { Start, End, LayerStart, LayerEnd };
    // The four texts of a new settings record from the global set's hidden editors.
    void takeGCodeTextsFromEditors(InfillFactory* record);
    // What keeps the set's job from printing, every problem in one box.
    void checkValuesPrintable(QuickSliceMeshEntry* currentEntry, bool& error);
    // Those problems, one line each; none for a set without a form.
    QStringList printableProblems(QuickSliceMeshEntry* currentEntry);
    // Every shown value that has a range (temperatures, fans, layer heights against the
    // nozzle, the slice range against the bed's height), all in one box naming each bad field.
    void checkValuesRanges(QuickSliceMeshEntry* currentEntry, bool& error);
    QStringList rangeProblemsOf(QuickSliceMeshEntry* currentEntry);
    // Those fields with their limits; a load checks the form with the same.
    std::vector<RangeField> rangeFieldsOf(QuickSliceMeshEntry* currentEntry);

private:
    // The modal editor of one text: opens on the record's text (the hidden editor's without a
    // record); Ok keeps the text in the hidden editor, in the record when there is one, and
    // marks the configuration modified.
    void editGCodeText(GCodeText which);
};
