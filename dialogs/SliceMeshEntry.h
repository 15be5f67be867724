#pragma once

#include <array>
#include <vector>

#include <QPointer>
#include <QtGlobal>

#include "store/AdvancedInfillModel.h"
#include "store/DAOInfillModel.h"
#include "store/DAOInset.h"
#include "store/DAOPolygon.h"
#include "store/DAOSlicerConf.h"
#include "store/DAOTConf.h"
#include "slicing/travel/ExtruderModel.h"

class BrimDialog;
class ExtruderDialog;
class GCodePPDialog;
class GPXDialog;
class QDialog;
class QWidget;
class RaftDialog;
class SkirtDialog;
class SliceDialog;
class Ui_gCodeSimpleEditor;
class Ui_slice;
struct SliceRangeForm;

// Deletes the object of every slot (through its virtual destructor where it has one), then
// empties the list.
template <class T>
void deleteAllAndClear(std::vector<T*>& list)
{
    for (T*& p : list) {
        delete p;
        p = nullptr;
    }
    list.clear();
}

// Deletes the object of every non-null slot and nulls the slot; the length stays.
template <class T>
void deleteAllKeepSlots(std::vector<T*>& list)
{
    for (T*& p : list) {
        if (p != nullptr) {
            delete p;
            p = nullptr;
        }
    }
}

// One configuration set of the detailed slicer: parallel lists, entry i of every list
// belonging to layer range i. The windows and dialogs of a range are children of the slicer
// dialog's window but owned here: the set deletes them while that window lives. The range
// forms and editor forms are plain objects whose widgets live on their windows.
class SliceMeshEntry {
public:
    // The travel phases, in list order.
    enum Travel {
        InsetsT, InfillsT, TopT, BottomT, BedSupportsInsetsT, BedSupportsInfillsT, ObjSupportsInsetsT,
        ObjSupportsInfillsT, SkirtInsetsT, BrimInsetsT, RaftInsetsT, RaftInfillsT, RaftThinInfillsT,
        RaftThickInfillsT, BedTopSupportsInfillsT, ObjTopSupportsInfillsT, ObjBottomSupportsInfillsT,
        BedBottomSupportsInfillsT, TravelCount
    };
    // The infill features, in list order.
    enum Infill {
        InfillI, TopI, BottomI, SupportBedPillarsI, SupportObjPillarsI, RaftThinI, RaftThickI, SupportBedTopI,
        SupportObjTopI, SupportObjBottomI, SupportBedBottomI, InfillCount
    };
    // The feature extruders, in list order.
    enum Extruder {
        InfillE, TopE, BottomE, BrimE, SkirtE, RaftPerimeterE, RaftThinE, RaftThickE, SupportBedE, SupportObjE,
        SupportBedTopE, SupportObjTopE, SupportObjBottomE, SupportBedBottomE, ExtruderCount
    };

    // No ranges; the parent and flags are kept for extruderDialog.
    SliceMeshEntry(QWidget* parent, Qt::WindowFlags flags);
    ~SliceMeshEntry();
    SliceMeshEntry(const SliceMeshEntry&) = delete;
    SliceMeshEntry& operator=(const SliceMeshEntry&) = delete;

    // Deletes every range object and empties every list but the three flag lists.
    void clear();
    // The window that carried the objects went first: frees the plain forms, forgets the
    // rest, then clears as clear does.
    void forgetWindowObjects();
    // Deletes the objects of range i (the order of deleteLayerRangeDialogs) and nulls its slots.
    void deleteRangeObjects(size_t i);
    // Copies range j of `source` into range j of this set; both allocated. The window and
    // the form are not used.
    void copyLayerRange(QWidget* window, SliceMeshEntry* source, int j, SliceRangeForm& form);
    // Stores the dialog's form, its sub-dialogs and its three range values into range i
    // (allocated). The window is not used.
    void storeLayerRangeFromUI(QWidget* window, SliceRangeForm& form, int i);
    // Loads range i (allocated) into the dialog's form and sub-dialogs.
    void loadLayerRangeToUI(int i, SliceDialog* dialog);
    // Built on first use with the constructor's parent and flags; nothing shows or reads it.
    ExtruderDialog* extruderDialog();

    // Calls f on every per-range list, in declaration order, the flag lists last.
    template <class F>
    void forEachList(F&& f)
    {
        f(rangeForms);
        f(rangeWindows);
        f(slicerConfs);
        f(polygonConfs);
        f(insetConfs);
        f(skirtDialogs);
        f(brimDialogs);
        f(raftDialogs);
        for (auto& list : tConfs)
            f(list);
        for (auto& list : infillModels)
            f(list);
        f(insetsExtruders);
        for (auto& list : extruders)
            f(list);
        f(startLayerGCodeEditors);
        f(endLayerGCodeEditors);
        f(startGCodeEditors);
        f(endGCodeEditors);
        f(startLayerGCodeWindows);
        f(endLayerGCodeWindows);
        f(startGCodeWindows);
        f(endGCodeWindows);
        f(gpxDialogs);
        f(gcodePPDialogs);
        f(advancedInfillModels);
        f(advancedTopInfillModels);
        f(advancedBottomInfillModels);
        f(profileLoaded);
        f(profilePk);
        f(modified);
    }

    std::vector<Ui_slice*> rangeForms;
    std::vector<QDialog*> rangeWindows;
    std::vector<DAOSlicerConfData> slicerConfs;
    std::vector<DAOPolygonConfData> polygonConfs;
    std::vector<DAOInsetConfData> insetConfs;
    std::vector<SkirtDialog*> skirtDialogs;
    std::vector<BrimDialog*> brimDialogs;
    std::vector<RaftDialog*> raftDialogs;
    std::array<std::vector<DAOTConfData>, TravelCount> tConfs;          // by Travel
    std::array<std::vector<DAOInfillModel>, InfillCount> infillModels;  // by Infill
    std::vector<std::vector<ExtruderModel>> insetsExtruders;            // one per inset
    std::array<std::vector<ExtruderModel>, ExtruderCount> extruders;    // by Extruder
    std::vector<Ui_gCodeSimpleEditor*> startLayerGCodeEditors;
    std::vector<Ui_gCodeSimpleEditor*> endLayerGCodeEditors;
    std::vector<Ui_gCodeSimpleEditor*> startGCodeEditors;
    std::vector<Ui_gCodeSimpleEditor*> endGCodeEditors;
    std::vector<QDialog*> startLayerGCodeWindows;
    std::vector<QDialog*> endLayerGCodeWindows;
    std::vector<QDialog*> startGCodeWindows;
    std::vector<QDialog*> endGCodeWindows;
    std::vector<GPXDialog*> gpxDialogs;
    std::vector<GCodePPDialog*> gcodePPDialogs;
    std::vector<AdvancedInfillModel> advancedInfillModels;
    std::vector<AdvancedInfillModel> advancedTopInfillModels;
    std::vector<AdvancedInfillModel> advancedBottomInfillModels;
    std::vector<bool> profileLoaded;     // range i holds a stored detailed profile
    std::vector<qulonglong> profilePk;   // its key; all bits set when none
    std::vector<bool> modified;          // range i changed since it was loaded or saved

private:
    QPointer<QWidget> extruderDialogParent_;
    Qt::WindowFlags extruderDialogFlags_;
    QPointer<ExtruderDialog> extruderDialog_;
};
