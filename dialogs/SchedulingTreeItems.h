#pragma once

// What the print-order builders read from a slicer dialog: its scheduling tree as plain items,
// and on the quick side its form's extruder fields and its extruder dialogs' models.
#include <vector>

#include "slicing/travel/SchedulingConfiguration.h"

class QTreeWidget;
class QuickSliceMeshEntry;
class Ui_quickSlice;

// The tree's items with their two column texts (UTF-8) at every level. Expands the top-level
// items and their direct children in the view, as a build does; deeper items stay as they are.
std::vector<SchedulingTreeItem> schedulingTreeItems(QTreeWidget* tree);

// The quick form's extruder and speed fields, numbers as typed.
QuickExtruderFields quickExtruderFields(const Ui_quickSlice* form);

// The form fields, the models of the entry's per-inset, support and raft extruder dialogs,
// its advanced-infill entries with their form switches, and its raft layer heights. A
// sub-dialog the entry does not have reads as a new model (or no entries).
QuickSchedulingSources quickSchedulingSources(QuickSliceMeshEntry& entry);
