/*
 * Manages sets of extruder pointers that may be owned or borrowed from a shared block, and copies
 * borrowed ones when they are to be written. Ownership is not stored: a pointer is borrowed when
 * it equals the one at the same place in the block held by shared_, so release(), borrows(), own()
 * and ownPerimeterLevel() compare against that block. The pointers and shared_ therefore have to
 * move together, and the block is let go last. A selection goes from borrow(), perhaps through
 * ownPerimeterLevel() for single levels, to own(), after which it holds no block.
 */
#include "slicing/travel/ExtruderSelection.h"

#include <utility>

#include "geometry/Log.h"
#include "slicing/gcode/GCodeExtruder.h"

GCodeExtruder* pathSetExtruder(const ExtruderSelection* selection, bool perimeter, size_t index)
{
    if (!selection)
        return nullptr;
    if (perimeter)
        return selection->perimetersExtruder && index < selection->perimetersExtruder->size()
                   ? (*selection->perimetersExtruder)[index]
                   : nullptr;
    // An advanced list decides alone once it is set: an index past its end gives null, not the
    // infill extruder. The index is not wrapped here, so with three entries index 3 gives null.
    if (selection->advancedInfillExtruder)
        return index < selection->advancedInfillExtruder->size()
                   ? (*selection->advancedInfillExtruder)[index]
                   : nullptr;
    return selection->infillExtruder;
}

GCodeExtruder* cloneExtruder(const GCodeExtruder* source)
{
    return source ? source->clone() : nullptr;
}

ExtruderList* cloneExtruderList(const ExtruderList* source)
{
    if (!source)
        return nullptr;
    auto* list = new ExtruderList();
    list->reserve(source->size());
    try {
        for (const GCodeExtruder* extruder : *source)
            list->push_back(cloneExtruder(extruder));
    } catch (...) {
        // The room reserved above keeps push_back from allocating, so a clone is in the list as
        // soon as it is made. If a later clone throws, the earlier ones are freed here.
        freeExtruderList(list);
        throw;
    }
    return list;
}

void freeExtruderList(ExtruderList* list)
{
    if (!list)
        return;
    // Deletes each entry without asking who owns it, so a list that still holds borrowed entries
    // has to go through freeOwnedList() instead.
    for (GCodeExtruder* extruder : *list)
        delete extruder;
    delete list;
}

// shared_ stays empty even when `other` borrows, so the new selection owns its clones and does not
// depend on the block.
ExtruderSelection::ExtruderSelection(const ExtruderSelection& other)
{
    try {
        infillExtruder = cloneExtruder(other.infillExtruder);
        perimetersExtruder = cloneExtruderList(other.perimetersExtruder);
        advancedInfillExtruder = cloneExtruderList(other.advancedInfillExtruder);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the clones made so far are freed
        // here. Pointers not reached yet are still null from their initializers.
        release();
        throw;
    }
    selectionIndex = other.selectionIndex;
}

// The block moves along with the pointers: a borrowed pointer without its block would be taken for
// an owned one and deleted. `other` keeps null pointers, so its destructor frees nothing.
ExtruderSelection::ExtruderSelection(ExtruderSelection&& other) noexcept
    : infillExtruder(std::exchange(other.infillExtruder, nullptr)),
      perimetersExtruder(std::exchange(other.perimetersExtruder, nullptr)),
      advancedInfillExtruder(std::exchange(other.advancedInfillExtruder, nullptr)),
      selectionIndex(std::exchange(other.selectionIndex, -1)),
      shared_(std::move(other.shared_))
{
}

ExtruderSelection& ExtruderSelection::operator=(const ExtruderSelection& other)
{
    if (this != &other) {
        // The clones go into a local first, so a throw leaves this selection unchanged; the move
        // after it cannot throw.
        ExtruderSelection copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ExtruderSelection& ExtruderSelection::operator=(ExtruderSelection&& other) noexcept
{
    if (this != &other) {
        // Has to run before shared_ is replaced, because the old block tells which of the old
        // pointers may be deleted.
        release();
        infillExtruder = std::exchange(other.infillExtruder, nullptr);
        perimetersExtruder = std::exchange(other.perimetersExtruder, nullptr);
        advancedInfillExtruder = std::exchange(other.advancedInfillExtruder, nullptr);
        selectionIndex = std::exchange(other.selectionIndex, -1);
        shared_ = std::move(other.shared_);
    }
    return *this;
}

ExtruderSelection::~ExtruderSelection() { release(); }

bool ExtruderSelection::borrowedEntry(const ExtruderList* list, const ExtruderList* shared,
                                      size_t i)
{
    // Compared at the same index only, since a list copied from the block keeps its order. A null
    // entry does not count as borrowed: there is nothing to copy.
    return list && shared && i < list->size() && i < shared->size() && (*list)[i] &&
           (*list)[i] == (*shared)[i];
}

namespace {

// Frees an owned list: its own entries, not those it still borrows from `shared`.
void freeOwnedList(ExtruderList* list, const ExtruderList* shared)
{
    if (!list)
        return;
    // With list [A2, B] and shared [A, B], entry 0 differs and is deleted, while entry 1 is the
    // block's and stays. Entries past the end of `shared` are owned.
    for (size_t i = 0; i < list->size(); ++i)
        if (!(shared && i < shared->size() && (*list)[i] == (*shared)[i]))
            delete (*list)[i];
    delete list;
}

} // namespace

void ExtruderSelection::release()
{
    // Stays valid through the comparisons because shared_ is reset only at the end; that reset may
    // free the block and the extruders compared here.
    const ExtruderSelection* block = shared_.get();
    if (!block || infillExtruder != block->infillExtruder)
        delete infillExtruder;
    infillExtruder = nullptr;
    // The block's own list is left whole. Any other list is owned but may still hold some of the
    // block's extruders, so the block's list goes along for the check.
    if (!block || perimetersExtruder != block->perimetersExtruder)
        freeOwnedList(perimetersExtruder, block ? block->perimetersExtruder : nullptr);
    perimetersExtruder = nullptr;
    if (!block || advancedInfillExtruder != block->advancedInfillExtruder)
        freeOwnedList(advancedInfillExtruder, block ? block->advancedInfillExtruder : nullptr);
    advancedInfillExtruder = nullptr;
    shared_.reset();
}

std::shared_ptr<const ExtruderSelection>
ExtruderSelection::makeShared(const ExtruderSelection& source)
{
    // The copy constructor clones, so the block borrows nothing itself and frees its extruders
    // when the last holder lets go.
    return std::make_shared<const ExtruderSelection>(source);
}

void ExtruderSelection::borrow(std::shared_ptr<const ExtruderSelection> block)
{
    // `block` holds its own reference, so borrowing the same block again works: release() cannot
    // free it. With a null block the pointers end up null and selectionIndex keeps its value.
    release();
    if (!block)
        return;
    infillExtruder = block->infillExtruder;
    perimetersExtruder = block->perimetersExtruder;
    advancedInfillExtruder = block->advancedInfillExtruder;
    selectionIndex = block->selectionIndex;
    shared_ = std::move(block);
}

bool ExtruderSelection::borrows() const
{
    const ExtruderSelection* block = shared_.get();
    if (!block)
        return false;
    if ((infillExtruder && infillExtruder == block->infillExtruder) ||
        (perimetersExtruder && perimetersExtruder == block->perimetersExtruder) ||
        (advancedInfillExtruder && advancedInfillExtruder == block->advancedInfillExtruder))
        return true;
    // ownPerimeterLevel() leaves an owned list whose other entries are still the block's, so
    // comparing the list pointers is not enough.
    for (const auto& [list, shared] :
         {std::pair{perimetersExtruder, block->perimetersExtruder},
          std::pair{advancedInfillExtruder, block->advancedInfillExtruder}})
        if (list)
            for (size_t i = 0; i < list->size(); ++i)
                if (borrowedEntry(list, shared, i))
                    return true;
    return false;
}

void ExtruderSelection::ownPerimeterLevel(size_t level)
{
    const ExtruderSelection* block = shared_.get();
    if (!block)
        return;
    // the entry a short list gives for the level: its last one, else the infill extruder
    if (perimetersExtruder && (level >= perimetersExtruder->size() || !(*perimetersExtruder)[level]))
        level = perimetersExtruder->empty() || !perimetersExtruder->back()
                    ? perimetersExtruder->size()
                    : perimetersExtruder->size() - 1;
    // The level is now a valid entry, or the list size as the mark for the infill extruder. In a
    // list of three, level 5 becomes 2; if the last entry is null it becomes 3 and ends here.
    if (!perimetersExtruder || level >= perimetersExtruder->size()) {
        if (infillExtruder && infillExtruder == block->infillExtruder)
            infillExtruder = cloneExtruder(infillExtruder);
        return;
    }
    // Other selections may read the block's list, so the new pointer goes into a separate list. If
    // the clone below throws, the old entry is still in place and release() leaves it to the
    // block.
    if (perimetersExtruder == block->perimetersExtruder)
        perimetersExtruder = new ExtruderList(*block->perimetersExtruder); // entries borrowed
    if (borrowedEntry(perimetersExtruder, block->perimetersExtruder, level))
        (*perimetersExtruder)[level] = cloneExtruder((*perimetersExtruder)[level]);
}

void ExtruderSelection::own(const CopyNotice& copied)
{
    const ExtruderSelection* block = shared_.get();
    if (!block)
        return;
    // the copies are made before anything is replaced, so a failure leaves it borrowing
    std::unique_ptr<GCodeExtruder> infill(
        infillExtruder == block->infillExtruder ? cloneExtruder(infillExtruder) : nullptr);
    std::unique_ptr<ExtruderList, void (*)(ExtruderList*)> perimeters(
        perimetersExtruder == block->perimetersExtruder ? cloneExtruderList(perimetersExtruder)
                                                        : nullptr,
        freeExtruderList);
    std::unique_ptr<ExtruderList, void (*)(ExtruderList*)> advanced(
        advancedInfillExtruder == block->advancedInfillExtruder
            ? cloneExtruderList(advancedInfillExtruder)
            : nullptr,
        freeExtruderList);
    // lists owned already may still hold borrowed entries
    std::vector<std::pair<GCodeExtruder**, GCodeExtruder*>> entries;
    // who holds a borrowed pointer hears of its copy before the block may go
    std::vector<std::pair<const GCodeExtruder*, GCodeExtruder*>> copies;
    try {
        // The slot is added with null before its clone is made, so the handler below can delete
        // each clone after a throw. The stored addresses stay valid because the lists are not
        // resized meanwhile.
        for (const auto& [list, shared] :
             {std::pair{perimetersExtruder, block->perimetersExtruder},
              std::pair{advancedInfillExtruder, block->advancedInfillExtruder}})
            if (list && list != shared)
                for (size_t i = 0; i < list->size(); ++i)
                    if (borrowedEntry(list, shared, i))
                        entries.emplace_back(&(*list)[i], nullptr),
                            entries.back().second = cloneExtruder((*list)[i]);
        // sized here, so nothing fails once the pointers change
        if (copied)
            copies.reserve(entries.size() + 1 + (perimeters ? perimeters->size() : 0) +
                           (advanced ? advanced->size() : 0));
    } catch (...) {
        // These copies are raw pointers and need freeing by hand; `infill`, `perimeters` and
        // `advanced` clean up after themselves.
        for (auto& entry : entries)
            delete entry.second;
        throw;
    }
    auto note = [&](const GCodeExtruder* borrowed, GCodeExtruder* copy) {
        if (copied && borrowed)
            copies.emplace_back(borrowed, copy);
    };
    auto noteList = [&](const ExtruderList* from, const ExtruderList* to) {
        for (size_t i = 0; from && to && i < from->size() && i < to->size(); ++i)
            note((*from)[i], (*to)[i]);
    };
    // The old pointers belong to the block, so they are overwritten and not deleted.
    for (auto& entry : entries) {
        note(*entry.first, entry.second);
        *entry.first = entry.second;
    }
    // Null on both sides passes this test too; the copy is then null and note() skips it.
    if (infillExtruder == block->infillExtruder) {
        note(infillExtruder, infill.get());
        infillExtruder = infill.release();
    }
    if (perimetersExtruder == block->perimetersExtruder) {
        noteList(perimetersExtruder, perimeters.get());
        perimetersExtruder = perimeters.release();
    }
    if (advancedInfillExtruder == block->advancedInfillExtruder) {
        noteList(advancedInfillExtruder, advanced.get());
        advancedInfillExtruder = advanced.release();
    }
    for (const auto& [borrowed, copy] : copies)
        copied(borrowed, copy);
    // Without a block, release() treats each pointer as owned, which is right only now that the
    // borrowed ones are replaced.
    shared_.reset();
}

void ExtruderSelection::dump() const
{
    // Leaves before the extruders are walked, so their dump() calls cost nothing while travel
    // debug logging is off.
    if (!logging::enabled(LogLevel::Debug, LogCategory::Travel))
        return;
    SLOG_DEBUG(Travel) << "debug" << " begin ";
    if (infillExtruder) {
        SLOG_DEBUG(Travel) << " Infill Extruder = " << infillExtruder->dump();
    }
    if (perimetersExtruder) {
        SLOG_DEBUG(Travel) << " perimetersExtruder->size() " << perimetersExtruder->size();
        for (size_t i = 0; i < perimetersExtruder->size(); ++i) {
            SLOG_DEBUG(Travel) << "perimetersExtruder->at(" << i << ") = "
                               << (perimetersExtruder->at(i) ? perimetersExtruder->at(i)->dump()
                                                             : "");
        }
    }
    if (advancedInfillExtruder) {
        SLOG_DEBUG(Travel) << " advancedInfillExtruder->size() " << advancedInfillExtruder->size();
        for (size_t i = 0; i < advancedInfillExtruder->size(); ++i) {
            SLOG_DEBUG(Travel) << "advancedInfillExtruder->at(" << i << ") = "
                               << (advancedInfillExtruder->at(i)
                                       ? advancedInfillExtruder->at(i)->dump()
                                       : "");
        }
    }
    SLOG_DEBUG(Travel) << "selectionIndex = " << selectionIndex;
    SLOG_DEBUG(Travel) << "debug" << " end ";
}
