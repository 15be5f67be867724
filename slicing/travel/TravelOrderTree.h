#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include <clipper.hpp>

#include "slicing/travel/PrintPhase.h"

class ExtruderSelection;
class TravelOrder;
class TravelOrderConfiguration;
class TravelOrderItem;

// Hands the phase data to the item and every descendant (pre-order) by name: the first
// phase name that equals the item's decides; "Raft Infills" gets no data; other names
// keep theirs. Sets `firstPass` everywhere.
void setPhaseData(TravelOrderItem& item, const PhaseData& data, bool firstPass);
// Copies the item's slice into every descendant.
void propagateSlice(TravelOrderItem& item);
// A direct child of type Inset, or a Merge Paths child that has one.
bool hasInsetChild(const TravelOrderItem& item);
// `resetDone` on the node of the item and of every descendant.
void resetPathsDone(TravelOrderItem& item);

// Rebuilds the tree of `order` from a stored configuration root: the root takes the
// name, type, inset order and settings; every configuration child becomes an item with
// its settings and clones of its extruders, below the parent's layer and mesh index.
// With `blocks`, the items borrow one shared copy of each configuration node's extruders,
// made the first time the node is met (the trees of one configuration share them).
using SharedExtruderBlocks =
    std::unordered_map<const ExtruderSelection*, std::shared_ptr<const ExtruderSelection>>;
void buildTravelOrderTree(TravelOrder& order, const TravelOrderConfiguration& root,
                          SharedExtruderBlocks* blocks = nullptr);

// Debug output, debug lines of the log.
void debugOrder(const TravelOrderItem& item);
void dumpTree(const TravelOrderItem& item);
void debugRetractions(const TravelOrderItem& item);
void debugWipeRetractions(const TravelOrderItem& item);

// The three pictures below add their elements to the file's one SVG root element (made
// when the file is new), so several calls build one well-formed picture.
// "output/" + name + ".svg": the island groups of the item, coloured by island.
// Returns false when the file cannot be opened.
bool writeIslandPicture(const TravelOrderItem& item, const std::string& name);
// "output/" + name + ".svg": every non-empty path as a closed black path. Returns false when
// the file cannot be opened.
bool writePathsPicture(const ClipperLib::Paths& paths, const std::string& name);
// "output/" + name + ".svg": path i under the comment "<!-- Island = i -->" as the closed
// path "Order_" + i with its number laid along it. Returns false when the file cannot be
// opened, or holds something other than such a picture.
bool writeOrderPicture(const ClipperLib::Paths& paths, const std::string& name);
