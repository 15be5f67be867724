#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class GCodeExtruder;

using ExtruderList = std::vector<GCodeExtruder*>;

// The extruders that print one node of the print-order tree. Owns every extruder and
// list it points to; a copy is deep. Any pointer may be null.
class ExtruderSelection {
public:
    ExtruderSelection() = default;
    ExtruderSelection(const ExtruderSelection& other);
    ExtruderSelection(ExtruderSelection&& other) noexcept;
    ExtruderSelection& operator=(const ExtruderSelection& other);
    ExtruderSelection& operator=(ExtruderSelection&& other) noexcept;
    ~ExtruderSelection();

    // Frees every extruder and list; the pointers become null.
    void release();
    // Diagnostic dump to standard output.
    void dump() const;

    GCodeExtruder* infillExtruder = nullptr;
    ExtruderList* perimetersExtruder = nullptr;     // level k uses entry k
    ExtruderList* advancedInfillExtruder = nullptr; // used cyclically
    int32_t selectionIndex = -1;
};

// A new list holding a copy of every extruder of `source` in order (null stays null).
ExtruderList* cloneExtruderList(const ExtruderList* source);
// A new copy of one extruder, null for null.
GCodeExtruder* cloneExtruder(const GCodeExtruder* source);
// Frees every extruder of the list, then the list.
void freeExtruderList(ExtruderList* list);
// The extruder of path set `index` of a part: entry `index` of the perimeter list for a
// perimeter set; for an infill set, entry `index` of the advanced list when there is one,
// else the infill extruder. Null when `selection` is null or the entry is missing.
GCodeExtruder* pathSetExtruder(const ExtruderSelection* selection, bool perimeter, size_t index);
