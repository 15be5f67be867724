/*
 * Frees and empties a set's per-range lists, and builds its extruder dialog on demand. Which
 * teardown applies depends on the window that parents the dialogs: clear deletes them while it
 * lives, forgetWindowObjects drops pointers that died with it. deleteRangeObjects frees one range
 * and keeps the slots, so the lists stay aligned. Nulling freed slots is what lets these calls
 * follow one another, ending in the destructor's clear.
 */
#include "dialogs/SliceMeshEntry.h"

#include <QCheckBox>
#include <QDialog>

#include "app/GCodePPDialog.h"
#include "app/GPXDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_slice.h"

namespace {
// An index past the end is ignored, as the lists may differ in length.
template <class T>
void deleteSlot(std::vector<T*>& list, size_t i)
{
    if (i < list.size()) {
        delete list[i];
        list[i] = nullptr;
    }
}

// Empties a list of values; lists of owning pointers go through deleteAllAndClear.
template <class T>
void clearValues(std::vector<T>& list)
{
    list.clear();
}
}  // namespace

SliceMeshEntry::SliceMeshEntry(QWidget* parent, Qt::WindowFlags flags)
    : extruderDialogParent_(parent), extruderDialogFlags_(flags)
{
}

// The dialog may already have been deleted by its parent; the QPointer is then null and the delete
// does nothing.
SliceMeshEntry::~SliceMeshEntry()
{
    clear();
    delete extruderDialog_.data();
}

// Builds the dialog again if its parent destroyed the earlier one, because the QPointer reads null
// by then.
ExtruderDialog* SliceMeshEntry::extruderDialog()
{
    if (extruderDialog_ == nullptr)
        extruderDialog_ = new ExtruderDialog(extruderDialogParent_.data(), extruderDialogFlags_);
    return extruderDialog_.data();
}

void SliceMeshEntry::clear()
{
    deleteAllAndClear(rangeForms);
    deleteAllAndClear(rangeWindows);
    clearValues(slicerConfs);
    clearValues(polygonConfs);
    clearValues(insetConfs);
    deleteAllAndClear(skirtDialogs);
    deleteAllAndClear(brimDialogs);
    deleteAllAndClear(raftDialogs);
    // The outer array has a fixed size; only the list of each phase is emptied.
    for (auto& list : tConfs)
        clearValues(list);
    for (auto& list : infillModels)
        clearValues(list);
    clearValues(insetsExtruders);
    for (auto& list : extruders)
        clearValues(list);
    deleteAllAndClear(startLayerGCodeEditors);
    deleteAllAndClear(endLayerGCodeEditors);
    deleteAllAndClear(startGCodeEditors);
    deleteAllAndClear(endGCodeEditors);
    deleteAllAndClear(startLayerGCodeWindows);
    deleteAllAndClear(endLayerGCodeWindows);
    deleteAllAndClear(startGCodeWindows);
    deleteAllAndClear(endGCodeWindows);
    deleteAllAndClear(gpxDialogs);
    deleteAllAndClear(gcodePPDialogs);
    clearValues(advancedInfillModels);
    clearValues(advancedTopInfillModels);
    clearValues(advancedBottomInfillModels);
}

void SliceMeshEntry::forgetWindowObjects()
{
    // The forms are not QObjects, so the window did not take them along and they must be freed
    // here.
    deleteAllKeepSlots(rangeForms);
    deleteAllKeepSlots(startLayerGCodeEditors);
    deleteAllKeepSlots(endLayerGCodeEditors);
    deleteAllKeepSlots(startGCodeEditors);
    deleteAllKeepSlots(endGCodeEditors);
    // Only nulls the slots: these objects were deleted with their window, and the clear below
    // would otherwise delete them twice.
    auto forget = [](auto& list) {
        for (auto*& p : list)
            p = nullptr;
    };
    forget(rangeWindows);
    forget(skirtDialogs);
    forget(brimDialogs);
    forget(raftDialogs);
    forget(startLayerGCodeWindows);
    forget(endLayerGCodeWindows);
    forget(startGCodeWindows);
    forget(endGCodeWindows);
    forget(gpxDialogs);
    forget(gcodePPDialogs);
    clear();
}

void SliceMeshEntry::deleteRangeObjects(size_t i)
{
    deleteSlot(rangeForms, i);
    deleteSlot(rangeWindows, i);
    deleteSlot(skirtDialogs, i);
    deleteSlot(brimDialogs, i);
    deleteSlot(raftDialogs, i);
    deleteSlot(startLayerGCodeEditors, i);
    deleteSlot(endLayerGCodeEditors, i);
    deleteSlot(startLayerGCodeWindows, i);
    deleteSlot(endLayerGCodeWindows, i);
    deleteSlot(startGCodeEditors, i);
    deleteSlot(endGCodeEditors, i);
    deleteSlot(startGCodeWindows, i);
    deleteSlot(endGCodeWindows, i);
    deleteSlot(gpxDialogs, i);
    deleteSlot(gcodePPDialogs, i);
}
