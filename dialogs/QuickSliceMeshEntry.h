#pragma once
// One configuration set of the quick slicer: a complete quick form with every sub-dialog
// that holds part of a quick configuration.
#include <Qt>
#include <QtGlobal>
#include <vector>

class AdvancedInfillDialog;
class BrimDialog;
class ExtruderDialog;
class GCodePPDialog;
class GPXDialog;
class InfillDialog;
class QDialog;
class QWidget;
class RaftDialog;
class SkirtDialog;
class TravelConfigurationDialog;
class Ui_gCodeSimpleEditor;
class Ui_quickSlice;

// Every dialog is made with the parent and window flags given to the constructor and is
// freed with the entry. The form lives on the hidden `formHost` unless an owner builds it
// again elsewhere. Not copyable: copies go through the dialogs' copy operations.
class QuickSliceMeshEntry {
public:
    // Global: the set of a quick slicer dialog, whose owner builds the form on its own window
    // and makes the skirt, brim, raft, GPX, post-processor and the support and raft infill and
    // extruder dialogs itself; those and the form stay null here until the owner sets them.
    enum class Build { Complete, Global };

    QuickSliceMeshEntry(QWidget* parent, Qt::WindowFlags flags, Build build = Build::Complete);
    ~QuickSliceMeshEntry();
    QuickSliceMeshEntry(const QuickSliceMeshEntry&) = delete;
    QuickSliceMeshEntry& operator=(const QuickSliceMeshEntry&) = delete;

    Ui_quickSlice* ui = nullptr;
    Ui_gCodeSimpleEditor* startGCodeEditor = nullptr;
    Ui_gCodeSimpleEditor* endGCodeEditor = nullptr;
    Ui_gCodeSimpleEditor* startLayerGCodeEditor = nullptr;
    Ui_gCodeSimpleEditor* endLayerGCodeEditor = nullptr;
    AdvancedInfillDialog* advancedInfillDialog = nullptr;  // null until made
    AdvancedInfillDialog* advancedTopDialog = nullptr;
    AdvancedInfillDialog* advancedBottomDialog = nullptr;
    QDialog* formHost = nullptr;
    RaftDialog* raftDialog = nullptr;
    BrimDialog* brimDialog = nullptr;
    SkirtDialog* skirtDialog = nullptr;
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
    GPXDialog* gpxDialog = nullptr;
    GCodePPDialog* gcodePPDialog = nullptr;
    QDialog* startGCodeEditorDialog = nullptr;
    QDialog* endGCodeEditorDialog = nullptr;
    QDialog* startLayerGCodeEditorDialog = nullptr;
    QDialog* endLayerGCodeEditorDialog = nullptr;
    TravelConfigurationDialog* bedTopSupportsInfillsTConfDialog = nullptr;
    TravelConfigurationDialog* objTopSupportsInfillsTConfDialog = nullptr;
    TravelConfigurationDialog* objBottomSupportsInfillsTConfDialog = nullptr;
    TravelConfigurationDialog* bedBottomSupportsInfillsTConfDialog = nullptr;
    InfillDialog* supportBedTopInfillDialog = nullptr;
    InfillDialog* supportBedBottomInfillDialog = nullptr;
    InfillDialog* supportBedPillarsInfillDialog = nullptr;
    InfillDialog* supportObjTopInfillDialog = nullptr;
    InfillDialog* supportObjBottomInfillDialog = nullptr;
    InfillDialog* supportObjPillarsInfillDialog = nullptr;
    InfillDialog* raftThinInfillDialog = nullptr;
    InfillDialog* raftThickInfillDialog = nullptr;
    ExtruderDialog* supportBedTopExtruderDialog = nullptr;
    ExtruderDialog* supportBedBottomExtruderDialog = nullptr;
    ExtruderDialog* supportBedPillarsExtruderDialog = nullptr;
    ExtruderDialog* supportObjTopExtruderDialog = nullptr;
    ExtruderDialog* supportObjBottomExtruderDialog = nullptr;
    ExtruderDialog* supportObjPillarsExtruderDialog = nullptr;
    ExtruderDialog* raftPerimeterExtruderDialog = nullptr;
    ExtruderDialog* raftThinExtruderDialog = nullptr;
    ExtruderDialog* raftThickExtruderDialog = nullptr;
    ExtruderDialog* defaultExtruderDialog = nullptr;
    std::vector<ExtruderDialog*> insetExtruderDialogs;  // one per row of the inset widths table
    bool profileStored = false;
    quint64 profilePk = quint64(-1);
    bool modified = false;

    // Deletes every sub-dialog, form and host the entry points at and clears the pointers;
    // widgets an owner built the form on are the owner's.
    void deleteDialogs();

    // The 18 travel dialogs in travel-table order.
    std::vector<TravelConfigurationDialog**> travelDialogs();
    // The six support places then raft thin and thick: infill and extruder of each place.
    struct InfillPlace {
        InfillDialog** infill;
        ExtruderDialog** extruder;
    };
    std::vector<InfillPlace> infillPlaces();
    // The nine support and raft extruders: six support places, raft perimeter, thin, thick.
    std::vector<ExtruderDialog**> placeExtruders();

    // The titles of the sub-dialogs made per place; the owner uses them when it makes them anew.
    static const char* const infillTitles[8];
    static const char* const extruderTitles[9];
    static const char* const travelNames[18];
    static const char* const defaultExtruderTitle;

    // Makes an infill or extruder dialog of a place, titled; the pair of a place are linked.
    static InfillDialog* makeInfill(int place, QWidget* parent, Qt::WindowFlags flags);
    static ExtruderDialog* makeExtruder(int place, QWidget* parent);
    static void link(InfillDialog* infill, ExtruderDialog* extruder);
};
