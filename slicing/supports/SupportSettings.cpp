#include "slicing/supports/SupportSettings.h"

#include <iostream>

void SupportSettings::sizePerSlice(size_t sliceCount)
{
    for (SupportKindSettings* kind : {&topBedSupports, &topObjectSupports, &bottomBedSupports,
                                      &bottomObjectSupports, &pillarBedSupports,
                                      &pillarObjectSupports}) {
        kind->areas.resize(sliceCount);
        kind->infills.resize(sliceCount);
    }
}

void SupportEnlarger::compute(SupportEnlarger& enlarger, SupportSettings&, double)
{
    if (!enlarger.enabled)
        return;
    if (enlarger.enlargeFromIndex < 0) {
        std::cout << "compute" << " Broken invariant : enlargeFromIndex < 0 " << std::endl;
        return;
    }
}
