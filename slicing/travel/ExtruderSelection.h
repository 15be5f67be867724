#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GCodeExtruder;

using ExtruderList = std::vector<GCodeExtruder*>;

// The extruders that print one node of the print-order tree. Owns every extruder and
// list it points to, except those it borrows from a shared block (`borrow`): the slices of
// a job read one block until a slice that writes its extruders takes its own copies
// (`own`). A copy is deep and owns all. Any pointer may be null; a pointer set from
// outside is owned.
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
    // Diagnostic dump, a debug line of the log.
    void dump() const;

    // A deep copy of `source` that selections can borrow.
    static std::shared_ptr<const ExtruderSelection> makeShared(const ExtruderSelection& source);
    // Frees what the selection owns and points at the block's extruders and lists.
    void borrow(std::shared_ptr<const ExtruderSelection> block);
    // True while any pointer still refers to the borrowed block.
    bool borrows() const;
    // Told of each borrowed extruder and the copy that replaces it, while the block still
    // lives (it may be freed once the selection stops borrowing).
    using CopyNotice = std::function<void(const GCodeExtruder* borrowed, GCodeExtruder* copy)>;
    // Copies every borrowed extruder and list, so that the selection may write them;
    // `copied` (may be empty) hears of each copy and must not throw.
    void own(const CopyNotice& copied = nullptr);
    // Copies the extruder that prints perimeter level `level` only (a short list gives its
    // last entry, an empty one the infill extruder); the other levels stay borrowed.
    void ownPerimeterLevel(size_t level);

    GCodeExtruder* infillExtruder = nullptr;
    ExtruderList* perimetersExtruder = nullptr;     // level k uses entry k
    ExtruderList* advancedInfillExtruder = nullptr; // used cyclically
    int32_t selectionIndex = -1;

private:
    // Entry `i` of `list` is the block's own entry of `shared`.
    static bool borrowedEntry(const ExtruderList* list, const ExtruderList* shared, size_t i);
    std::shared_ptr<const ExtruderSelection> shared_;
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
