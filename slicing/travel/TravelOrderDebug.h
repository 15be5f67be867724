#pragma once

#include <string>

#include <clipper.hpp>

class TravelOrderItem;

// Every tour of a computed tree, then the overlay paths in green, appended to
// "output/" + name + ".svg". A file that cannot be opened is not written.
void debugCompute(const TravelOrderItem& root, const std::string& name,
                  const ClipperLib::Paths& overlay);
