#include "slicing/travel/TravelOrderConfiguration.h"
#include "slicing/travel/TravelOrderConfigurationDiff.h"

#include <iostream>

bool TravelOrderConfiguration::Equals(const TravelOrderConfiguration& other, TravelOrderConfigurationDiff& diff) const
{
    diff.dName = Name != other.Name;
    diff.dDebug = Debug != other.Debug;
    diff.dType = Type != other.Type;
    diff.dOutsideToInsidePerimeters = OutsideToInsidePerimeters != other.OutsideToInsidePerimeters;
    diff.dConfiguration = ::Equals(Configuration, other.Configuration, diff.configuration);
    diff.dData = !diff.dType && !diff.dOutsideToInsidePerimeters && diff.dConfiguration;

    std::cout << "Equals" << " DEBUG BEGIN() " << "\n";
    std::cout << "diff.dType = " << diff.dType << "\n";
    std::cout << "diff.dOutsideToInsidePerimeters = " << diff.dOutsideToInsidePerimeters << "\n";
    std::cout << "diff.dConfiguration = " << diff.dConfiguration << "\n";
    std::cout << "Equals" << " DEBUG END() " << "\n";
    std::cout << "TravelOrderConfiguration" << "Equals" << " DEBUG BEGIN() " << "\n";
    std::cout << "diff.dName = " << diff.dName << "\n";
    std::cout << "diff.dDebug = " << diff.dDebug << "\n";
    std::cout << "diff.dData = " << diff.dData << "\n";
    std::cout << "TravelOrderConfiguration" << "Equals" << " DEBUG END() " << std::endl;
    return !diff.dName && !diff.dDebug && diff.dData;
}
