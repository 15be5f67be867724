/*
 * Frees a subtree recursively, as each child's destructor calls clear again.
 */
#include "slicing/TravelOrderItem.h"

TravelOrderItem::~TravelOrderItem() { clear(); }

void TravelOrderItem::clear()
{
    for (TravelOrderItem* child : children)
        delete child;
    children.clear();
}
