/*
 * Builds, titles, links and frees the dialogs of one quick slicer configuration. Three functions
 * return lists of field addresses; the constructor walks them to fill the fields and
 * deleteDialogs() walks them again to delete and null the same fields. A Complete build makes the
 * form and its sub-dialogs, while a Global build makes just the travel dialogs, the G-code editors
 * and the default extruder. Whatever an owner later stores in the fields is deleted with the entry
 * as well, so the owner must not delete it a second time.
 */
#include "dialogs/QuickSliceMeshEntry.h"

#include <QDialog>
#include <QTreeWidget>

#include "app/GCodePPDialog.h"
#include "app/GPXDialog.h"
#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/DeferredPolish.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_quickSlice.h"

namespace {
// Takes the pointer by reference, so the member itself becomes null and a second call does
// nothing. T must be a complete type here for its destructor to run; the header only forward
// declares these classes, which is why their headers are included above.
template <class T>
void deleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}
}  // namespace

// Indexed like infillPlaces(). The "[*]" is Qt's placeholder for the modified mark: Qt shows an
// asterisk there while the window's modified flag is set and removes it otherwise.
const char* const QuickSliceMeshEntry::infillTitles[8] = {
    "Infill Configuration: Support Bed Top [*]",      "Infill Configuration: Support Bed Bottom [*]",
    "Infill Configuration: Support Bed Pillars [*]",  "Infill Configuration: Support Object Top [*]",
    "Infill Configuration: Support Object Bottom [*]", "Infill Configuration: Support Object Pillars [*]",
    "Infill Configuration: Raft Thin [*]",            "Infill Configuration: Raft Thick [*]"};

// Indexed like placeExtruders(), which has one entry more than the infill list. Index 6 is the
// raft perimeter here but raft thin in infillTitles, so raft indexes cannot be swapped between the
// two.
const char* const QuickSliceMeshEntry::extruderTitles[9] = {
    "Extruder Configuration: Support Bed Top [*]",      "Extruder Configuration: Support Bed Bottom [*]",
    "Extruder Configuration: Support Bed Pillars [*]",  "Extruder Configuration: Support Object Top [*]",
    "Extruder Configuration: Support Object Bottom [*]", "Extruder Configuration: Support Object Pillars [*]",
    "Extruder Configuration: Raft Perimeter [*]",       "Extruder Configuration: Raft Thin Infill [*]",
    "Extruder Configuration: Raft Thick Infill [*]"};

// Entry i names the dialog at position i of travelDialogs(), so both lists must change together.
// For example, index 16 is "Object Bottom Supports Infills" and
// objBottomSupportsInfillsTConfDialog.
const char* const QuickSliceMeshEntry::travelNames[18] = {
    "Insets", "Infills", "Top", "Bottom", "Bed Pillars Supports Insets", "Bed Pillars Supports Infills",
    "Object Pillars Supports Insets", "Object Pillars Supports Infills", "Skirt Insets", "Brim Insets",
    "Raft Insets", "Raft Infills", "Raft Thin Infills", "Raft Thick Infills", "Bed Top Supports Infills",
    "Object Top Supports Infills", "Object Bottom Supports Infills", "Bed Bottom Supports Infills"};

const char* const QuickSliceMeshEntry::defaultExtruderTitle = "Extruder Configuration: Default Extruder [*]";

// Returns the addresses of the fields, not the dialogs, so callers can both set and clear them.
// The addresses point into this entry and are valid only while it lives.
std::vector<TravelConfigurationDialog**> QuickSliceMeshEntry::travelDialogs()
{
    return {&insetsTConfDialog,          &infillsTConfDialog,
            &topTConfDialog,             &bottomTConfDialog,
            &bedSupportsInsetsTConfDialog, &bedSupportsInfillsTConfDialog,
            &objSupportsInsetsTConfDialog, &objSupportsInfillsTConfDialog,
            &skirtInsetsTConfDialog,     &brimInsetsTConfDialog,
            &raftInsetsTConfDialog,      &raftInfillsTConfDialog,
            &raftThinInfillsTConfDialog, &raftThickInfillsTConfDialog,
            &bedTopSupportsInfillsTConfDialog, &objTopSupportsInfillsTConfDialog,
            &objBottomSupportsInfillsTConfDialog, &bedBottomSupportsInfillsTConfDialog};
}

// Pairs each infill field with the extruder field it is linked to. The raft perimeter extruder has
// no infill and is therefore absent.
std::vector<QuickSliceMeshEntry::InfillPlace> QuickSliceMeshEntry::infillPlaces()
{
    return {{&supportBedTopInfillDialog, &supportBedTopExtruderDialog},
            {&supportBedBottomInfillDialog, &supportBedBottomExtruderDialog},
            {&supportBedPillarsInfillDialog, &supportBedPillarsExtruderDialog},
            {&supportObjTopInfillDialog, &supportObjTopExtruderDialog},
            {&supportObjBottomInfillDialog, &supportObjBottomExtruderDialog},
            {&supportObjPillarsInfillDialog, &supportObjPillarsExtruderDialog},
            {&raftThinInfillDialog, &raftThinExtruderDialog},
            {&raftThickInfillDialog, &raftThickExtruderDialog}};
}

std::vector<ExtruderDialog**> QuickSliceMeshEntry::placeExtruders()
{
    return {&supportBedTopExtruderDialog,    &supportBedBottomExtruderDialog, &supportBedPillarsExtruderDialog,
            &supportObjTopExtruderDialog,    &supportObjBottomExtruderDialog, &supportObjPillarsExtruderDialog,
            &raftPerimeterExtruderDialog,    &raftThinExtruderDialog,         &raftThickExtruderDialog};
}

// `place` must be 0 to 7, as it is not checked. The title is translated at run time in the
// "QObject" context.
InfillDialog* QuickSliceMeshEntry::makeInfill(int place, QWidget* parent, Qt::WindowFlags flags)
{
    auto* dialog = new InfillDialog(parent, flags);
    dialog->setWindowTitle(QObject::tr(infillTitles[place]));
    return dialog;
}

// A negative place selects the default extruder's title; otherwise it must be 0 to 8. Place 6
// gives the raft perimeter and place 7 raft thin.
ExtruderDialog* QuickSliceMeshEntry::makeExtruder(int place, QWidget* parent)
{
    auto* dialog = new ExtruderDialog(parent);
    dialog->setWindowTitle(QObject::tr(place < 0 ? defaultExtruderTitle : extruderTitles[place]));
    return dialog;
}

// Sets both directions, so each dialog can reach the other. Both arguments must exist already,
// since the extruder is dereferenced.
void QuickSliceMeshEntry::link(InfillDialog* infill, ExtruderDialog* extruder)
{
    infill->setExtruderDialog(extruder);
    extruder->infillDialog = infill;
}

QuickSliceMeshEntry::QuickSliceMeshEntry(QWidget* parent, Qt::WindowFlags flags, Build build)
{
    const bool complete = build == Build::Complete;
    if (complete) {
        // Must exist before setupUi() below, which builds the form's widgets on it.
        formHost = new QDialog(parent, flags);
        skirtDialog = new SkirtDialog(parent, flags);
        brimDialog = new BrimDialog(parent, flags);
        raftDialog = new RaftDialog(parent, flags);
    }
    const std::vector<TravelConfigurationDialog**> travel = travelDialogs();
    // Creates travel dialog i and gives it the matching name with an empty description. The name
    // is used as it stands, not translated.
    auto makeTravel = [&](size_t i) {
        *travel[i] = new TravelConfigurationDialog(parent, flags);
        (*travel[i])->setNameDesc(QString::fromUtf8(travelNames[i]), QString());
    };
    for (size_t i = 0; i < 14; ++i)
        makeTravel(i);
    if (complete) {
        gpxDialog = new GPXDialog(parent, flags);
        gcodePPDialog = new GCodePPDialog(parent, flags);
    }
    // Made in both builds, because the four editor forms below are always set up on these hosts.
    for (QDialog** host : {&startGCodeEditorDialog, &endGCodeEditorDialog, &startLayerGCodeEditorDialog,
                           &endLayerGCodeEditorDialog})
        *host = new QDialog(parent, flags);
    // The last four travel dialogs, from "Bed Top Supports Infills" (14) to "Bed Bottom Supports
    // Infills" (17). Together with the first loop this covers all 18 positions once.
    for (size_t i = 14; i < 18; ++i)
        makeTravel(i);
    if (complete) {
        const std::vector<InfillPlace> places = infillPlaces();
        const std::vector<ExtruderDialog**> extruders = placeExtruders();
        for (int i = 0; i < 6; ++i)
            *extruders[size_t(i)] = makeExtruder(i, parent);
        for (int i = 0; i < 6; ++i)
            *places[size_t(i)].infill = makeInfill(i, parent, flags);
        // Linking waits until both loops above have run, as the fields are null before that. For
        // these six places the infill and extruder indexes agree.
        for (int i = 0; i < 6; ++i)
            link(*places[size_t(i)].infill, *places[size_t(i)].extruder);
        // All three raft extruders are made before any raft link, because the indexes shift by
        // one: places[6] pairs raft thin infill with the dialog made as extruder 7, and places[7]
        // pairs raft thick with extruder 8.
        for (int i = 6; i < 9; ++i)
            *extruders[size_t(i)] = makeExtruder(i, parent);
        for (int i = 6; i < 8; ++i) {
            *places[size_t(i)].infill = makeInfill(i, parent, flags);
            link(*places[size_t(i)].infill, *places[size_t(i)].extruder);
        }
    }
    defaultExtruderDialog = makeExtruder(-1, parent);
    if (complete) {
        ui = new Ui_quickSlice;
        ui->setupUi(formHost);
        // Expands only the items present now, so it has to follow setupUi(), which fills the tree.
        ui->SchedulingTravel->expandAll();
    }
    startGCodeEditor = new Ui_gCodeSimpleEditor;
    endGCodeEditor = new Ui_gCodeSimpleEditor;
    startLayerGCodeEditor = new Ui_gCodeSimpleEditor;
    endLayerGCodeEditor = new Ui_gCodeSimpleEditor;
    startGCodeEditor->setupUi(startGCodeEditorDialog);
    endGCodeEditor->setupUi(endGCodeEditorDialog);
    startLayerGCodeEditor->setupUi(startLayerGCodeEditorDialog);
    endLayerGCodeEditor->setupUi(endLayerGCodeEditorDialog);
    // Set after the forms are built, so no change made to these fields during the building
    // outlasts it.
    profileStored = false;
    profilePk = quint64(-1);
    modified = false;
    dropPendingPolishRequests();
}

QuickSliceMeshEntry::~QuickSliceMeshEntry() { deleteDialogs(); }

// Can be called before the destructor, which then finds only null pointers and an empty list. The
// plain QDialog hosts are also Qt children of the constructor's parent, so this must run while
// that parent still exists; otherwise Qt has already deleted them.
void QuickSliceMeshEntry::deleteDialogs()
{
    for (AdvancedInfillDialog** a : {&advancedInfillDialog, &advancedTopDialog, &advancedBottomDialog}) {
        delete *a;
        *a = nullptr;
    }
    // The constructor adds nothing to this list, but the entry owns what others put in it. Each
    // pointer may occur only once, or it would be deleted twice.
    for (ExtruderDialog* e : insetExtruderDialogs)
        delete e;
    insetExtruderDialogs.clear();
    // A place's infill dialog goes before its linked extruder, so the extruder still exists while
    // the infill is destroyed.
    for (const InfillPlace& p : infillPlaces()) {
        delete *p.infill;
        *p.infill = nullptr;
    }
    for (ExtruderDialog** e : placeExtruders()) {
        delete *e;
        *e = nullptr;
    }
    delete defaultExtruderDialog;
    defaultExtruderDialog = nullptr;
    for (TravelConfigurationDialog** t : travelDialogs()) {
        delete *t;
        *t = nullptr;
    }
    deleteAndClear(skirtDialog);
    deleteAndClear(brimDialog);
    deleteAndClear(raftDialog);
    deleteAndClear(gpxDialog);
    deleteAndClear(gcodePPDialog);
    // Deleting a host also deletes the widgets built on it; the form objects that point to those
    // widgets follow below.
    deleteAndClear(startGCodeEditorDialog);
    deleteAndClear(endGCodeEditorDialog);
    deleteAndClear(startLayerGCodeEditorDialog);
    deleteAndClear(endLayerGCodeEditorDialog);
    deleteAndClear(formHost);
    deleteAndClear(ui);
    deleteAndClear(startGCodeEditor);
    deleteAndClear(endGCodeEditor);
    deleteAndClear(startLayerGCodeEditor);
    deleteAndClear(endLayerGCodeEditor);
}
