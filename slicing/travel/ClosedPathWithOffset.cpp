#include "slicing/travel/ClosedPathWithOffset.h"

ClosedPathWithOffset::ClosedPathWithOffset(double zRise, const ClipperLib::Path& path)
    : _path(path), _zRise(zRise)
{
}
