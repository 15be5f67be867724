/*
 * Manages the storage, teardown and tour collection of tree items. Deleting a child runs its
 * destructor, which clears that child in turn, so a whole subtree goes with its top item.
 */
#include "slicing/travel/TravelOrderItem.h"

#include "slicing/travel/BlockRoom.h"

void* TravelOrderItem::operator new(size_t size)
{
    return takeRoom<TravelOrderItem>(size);
}

void TravelOrderItem::operator delete(void* room, size_t size) noexcept
{
    giveRoom<TravelOrderItem>(room, size);
}

TravelOrderItem::~TravelOrderItem() { clear(); }

void TravelOrderItem::clear()
{
    for (TravelOrderItem*& child : children) {
        delete child;
        child = nullptr;
    }
    children.clear();
    parent = nullptr;
    // These pointers lead into the node's tours, so the list is emptied before the node frees
    // them.
    tours.clear();
    usedTools.clear();
    name.clear();
    node.release();
}

std::vector<TravelTSP*> TravelOrderItem::allTours() const
{
    std::vector<TravelTSP*> result;
    for (const TravelOrderItem* child : children) {
        // The recursion returns a subtree's tours in finished order. A root with own tour R and
        // children holding A and B gives A, B, R.
        const std::vector<TravelTSP*> below = child->allTours();
        result.insert(result.end(), below.begin(), below.end());
    }
    result.insert(result.end(), tours.begin(), tours.end());
    return result;
}
