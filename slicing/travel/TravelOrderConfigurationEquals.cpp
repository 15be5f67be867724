/*
 * Compares two nodes and logs the outcome at debug level. The single flags are filled first, the
 * combined flag is built from them, and the result from that. Children and extruders take no part,
 * so nodes with different subtrees can still be equal.
 */
#include "slicing/travel/TravelOrderConfiguration.h"
#include "slicing/travel/TravelOrderConfigurationDiff.h"

#include "geometry/Log.h"

bool TravelOrderConfiguration::Equals(const TravelOrderConfiguration& other, TravelOrderConfigurationDiff& diff) const
{
    diff.dName = Name != other.Name;
    diff.dDebug = Debug != other.Debug;
    diff.dType = Type != other.Type;
    diff.dOutsideToInsidePerimeters = OutsideToInsidePerimeters != other.OutsideToInsidePerimeters;
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide.
    diff.dConfiguration = ::Equals(Configuration, other.Configuration, diff.configuration);
    // True means equal here, so the two "differs" flags are negated: same type and order but
    // another bucketSize gives false.
    diff.dData = !diff.dType && !diff.dOutsideToInsidePerimeters && diff.dConfiguration;

    // one entry of several lines
    SLOG_DEBUG(Travel) << "Equals" << " DEBUG BEGIN() " << "\n"
                       << "diff.dType = " << diff.dType << "\n"
                       << "diff.dOutsideToInsidePerimeters = " << diff.dOutsideToInsidePerimeters
                       << "\n"
                       << "diff.dConfiguration = " << diff.dConfiguration << "\n"
                       << "Equals" << " DEBUG END() " << "\n"
                       << "TravelOrderConfiguration" << "Equals" << " DEBUG BEGIN() " << "\n"
                       << "diff.dName = " << diff.dName << "\n"
                       << "diff.dDebug = " << diff.dDebug << "\n"
                       << "diff.dData = " << diff.dData << "\n"
                       << "TravelOrderConfiguration" << "Equals" << " DEBUG END() ";
    return !diff.dName && !diff.dDebug && diff.dData;
}
