#pragma once

#include "store/DAOInfillModel.h"
#include "slicing/travel/ExtruderModel.h"

#include <QList>

class AdvancedInfillConfiguration;

// A feature's advanced-infill templates: entry i of both lists is template i.
class AdvancedInfillModel
{
public:
    QList<DAOInfillModel> infillModels;
    QList<ExtruderModel> extruderModels;

    // Every template extruder becomes a full copy of the given one, names included.
    void setAllExtruders(const ExtruderModel& extruder);
    // Empties and refills both lists of the configuration, one new pattern object (null
    // for an unknown kind) and one new extruder per template; deletes nothing, the
    // configuration's holder owns the objects.
    void SetSlicerConfiguration(AdvancedInfillConfiguration& configuration, double layerThicknessMm) const;
};
