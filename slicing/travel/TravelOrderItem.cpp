#include "slicing/travel/TravelOrderItem.h"

#include "slicing/travel/BlockRoom.h"

namespace {

// Never destroyed: items of records that outlive the program's statics still go back.
BlockRoom& itemRoom()
{
    static BlockRoom* const room =
        new BlockRoom(sizeof(TravelOrderItem), alignof(TravelOrderItem));
    return *room;
}

} // namespace

void* TravelOrderItem::operator new(size_t size)
{
    return takeRoom(itemRoom(), sizeof(TravelOrderItem), size);
}

void TravelOrderItem::operator delete(void* room, size_t size) noexcept
{
    giveRoom(itemRoom(), sizeof(TravelOrderItem), room, size);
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
    tours.clear();
    usedTools.clear();
    name.clear();
    node.release();
}

std::vector<TravelTSP*> TravelOrderItem::allTours() const
{
    std::vector<TravelTSP*> result;
    for (const TravelOrderItem* child : children) {
        const std::vector<TravelTSP*> below = child->allTours();
        result.insert(result.end(), below.begin(), below.end());
    }
    result.insert(result.end(), tours.begin(), tours.end());
    return result;
}
