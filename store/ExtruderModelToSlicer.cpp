// Stored extruders and advanced-infill templates handed to the slicer.
#include "store/AdvancedInfillModel.h"
#include "slicing/travel/ExtruderModel.h"
#include "store/DAONumbers.h"

#include "slicing/AdvancedInfillConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/infill/InfillBase2D.h"

// Writes only the nested retraction part of the slicer's extruder. The stored switches become
// bools by a test against zero, so any non-zero number turns them on.
void RetractionModel::SetExtruderConfiguration(GCodeExtruder& e) const
{
    e.retraction.enabled = enabled != 0;
    e.retraction.minimumTravelDistance = minimumTravelDistance;
    e.retraction.minimumExtrusionDistance = minimumExtrusionDistance;
    e.retraction.liftZ = liftZ;
    e.retraction.retractionSpeed = retractionSpeed;
    e.retraction.retractionDistance = retractionDistance;
    e.retraction.retractionRestartDistance = retractionRestartDistance;
    e.retraction.toolchangeDistance = toolchangeDistance;
    e.retraction.toolchangeRestartDistance = toolchangeRestartDistance;
    e.retraction.enableRetractionRestartSpeed = enableRetractionRestartSpeed != 0;
    e.retraction.retractionRestartSpeed = retractionRestartSpeed;
}

// Fills everything but the retraction, which keeps what the target already holds. Texts change
// from QString to UTF-8 std::string.
void ExtruderModel::SetExtruderConfigurationMain(GCodeExtruder& e) const
{
    e.Name = Name.toStdString();
    e.Description = Description.toStdString();
    e.nozzleSize = nozzleSize;
    e.lineWidth = lineWidth;
    e.layerThickness = layerThickness;
    e.filamentDiameter = filamentDiameter;
    e.flow = flow;
    e.useFirmwareRetraction = useFirmwareRetraction != 0;
    e.firmwareRetraction = firmwareRetraction.toStdString();
    e.firmwareDeRetraction = firmwareDeRetraction.toStdString();
    // This speed, the three after it and overspeed go over as int64_t, so a fraction held by the
    // model does not reach the slicer. The retraction speeds are assigned without this helper.
    e.moveSpeed = daonumbers::truncated<int64_t>(moveSpeed);
    e.writeSpeed = daonumbers::truncated<int64_t>(writeSpeed);
    e.zMoveSpeed = daonumbers::truncated<int64_t>(zMoveSpeed);
    e.avoidCrossingPerimetersMoveSpeed = daonumbers::truncated<int64_t>(avoidCrossingPerimetersMoveSpeed);
    e.temperature = temperature;
    e.standbyTemperature = standbyTemperature;
    e.blockUntilStandbyTemperature = blockUntilStandbyTemperature != 0;
    e.useStandbyTemperatureOnTC = useStandbyTemperatureOnTC != 0;
    e.overspeed = daonumbers::truncated<int64_t>(overspeed);
    e.overspeedDistance = overspeedDistance;
    e.enableOverspeed = enableOverspeed != 0;
    e.offsetX = offsetX;
    e.offsetY = offsetY;
    e.offsetZ = offsetZ;
    e.toolChange = toolChange.toStdString();
    e.postToolChange = postToolChange.toStdString();
    e.tool = tool.toStdString();
    e.filamentCost = filamentCost;
    e.filamentDensity = filamentDensity;
    e.hasPrintAcceleration = hasPrintAcceleration != 0;
    e.printAcceleration = printAcceleration;
    e.hasRetractAcceleration = hasRetractAcceleration != 0;
    e.retractAcceleration = retractAcceleration;
    e.hasTravelAcceleration = hasTravelAcceleration != 0;
    e.travelAcceleration = travelAcceleration;
    e.hasXJerk = hasXJerk != 0;
    e.XJerk = XJerk;
    e.hasYJerk = hasYJerk != 0;
    e.YJerk = YJerk;
    e.hasZJerk = hasZJerk != 0;
    e.ZJerk = ZJerk;
    e.hasEJerk = hasEJerk != 0;
    e.EJerk = EJerk;
    e.hasJunctionDeviation = hasJunctionDeviation != 0;
    e.JunctionDeviation = JunctionDeviation;
    e.hasFan = hasFan != 0;
    e.fanSpeed = fanSpeed;
}

// Fills a complete slicer extruder from the main settings and the retraction, for the layer
// thickness of the caller rather than the stored one.
void ExtruderModel::SetExtruderConfiguration(GCodeExtruder& e, double layerThicknessMm) const
{
    SetExtruderConfigurationMain(e);
    retraction.SetExtruderConfiguration(e);
    // Has to follow SetExtruderConfigurationMain, which writes the stored thickness: with 0.2 in
    // the model and 0.3 passed in, the slicer gets 0.3, and the reverse order would leave 0.2.
    e.layerThickness = layerThicknessMm;
}

// Rebuilds both lists of the configuration in model order, so an index means the same position as
// in the template. The two loops run independently: the lists come out equally long only when the
// model's own lists are.
void AdvancedInfillModel::SetSlicerConfiguration(AdvancedInfillConfiguration& configuration,
                                                 double layerThicknessMm) const
{
    // Clearing first lets the same configuration be filled again without the earlier entries
    // staying in front.
    configuration.infills.clear();
    configuration.extruders.clear();
    for (const DAOInfillModel& model : infillModels) {
        uint32_t kind = 0;
        // Declared anew for each model, so a model that sets no pattern yields null and not the
        // pattern of the model before.
        InfillBase2D* object = nullptr;
        model.SetSlicerConfiguration(kind, object);
        // With three models of which the second gives no pattern, the list becomes pattern, null,
        // pattern, and the third is still at index 2.
        configuration.infills.emplace_back(object); // null keeps the two lists aligned
    }
    for (const ExtruderModel& model : extruderModels) {
        // Each model gets an extruder object of its own, so a later change to one entry does not
        // show in another.
        auto extruder = std::make_shared<GCodeExtruder>();
        model.SetExtruderConfiguration(*extruder, layerThicknessMm);
        configuration.extruders.push_back(std::move(extruder));
    }
}
