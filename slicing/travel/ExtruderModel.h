#pragma once

#include <QString>

class ExtruderDialog;
class QTableWidgetItem;
class Ui_slice;
class GCodeExtruder;
class QCryptographicHash;

// One stored retraction setting (gcodeextruderretractionconf), with its stored defaults.
class RetractionModel
{
public:
    int enabled = 0;                       // 0 or 1
    double minimumTravelDistance = 1.0;    // mm
    double minimumExtrusionDistance = 0.5; // mm
    double liftZ = 0.0;                    // mm
    int retractionSpeed = 1000;            // mm/min
    double retractionDistance = 0.5;       // mm
    double retractionRestartDistance = 0.5; // mm
    double toolchangeDistance = 1.0;       // mm
    double toolchangeRestartDistance = 1.0; // mm
    int enableRetractionRestartSpeed = 0;  // 0 or 1
    int retractionRestartSpeed = 1000;     // mm/min

    void copy(const RetractionModel& other) { *this = other; }
    // Every field: distances compared in thousandths of a millimetre, the rest exactly.
    bool Equals(const RetractionModel& other) const;
    // The eleven fields in declaration order.
    void Sha1(QCryptographicHash* sha1) const;
    void SetExtruderConfiguration(GCodeExtruder& extruder) const;
};

// One stored extruder configuration (gcodeextruderconf) with its retraction part. Speeds
// in mm/min, lengths in mm; flags 0 or 1. Numbers start at zero.
class ExtruderModel
{
public:
    QString Name;
    QString Description;
    double nozzleSize = 0;
    int order = 0;
    double lineWidth = 0;
    double layerThickness = 0;
    double filamentDiameter = 0;
    double flow = 0; // percent
    int useFirmwareRetraction = 0;
    double moveSpeed = 0;
    double writeSpeed = 0;
    double zMoveSpeed = 0;
    double temperature = 0;
    double standbyTemperature = 0;
    int blockUntilStandbyTemperature = 0;
    int useStandbyTemperatureOnTC = 0;
    double overspeed = 0;
    double overspeedDistance = 0;
    int enableOverspeed = 0;
    double offsetX = 0, offsetY = 0, offsetZ = 0;
    QString toolChange;
    QString postToolChange;
    QString tool;
    double filamentCost = 0;
    double filamentDensity = 0;
    double avoidCrossingPerimetersMoveSpeed = 0;
    QString firmwareRetraction;
    QString firmwareDeRetraction;
    int hasPrintAcceleration = 0;
    double printAcceleration = 0;
    int hasRetractAcceleration = 0;
    double retractAcceleration = 0;
    int hasTravelAcceleration = 0;
    double travelAcceleration = 0;
    int hasXJerk = 0;
    double XJerk = 0;
    int hasYJerk = 0;
    double YJerk = 0;
    int hasZJerk = 0;
    double ZJerk = 0;
    int hasEJerk = 0;
    double EJerk = 0;
    int hasJunctionDeviation = 0;
    double JunctionDeviation = 0;
    int hasFan = 0;
    double fanSpeed = 0;
    RetractionModel retraction;
    // Links of an inset's extruder to the slicer form; never stored, hashed or compared.
    int insetNumber = 0;
    Ui_slice* sliceForm = nullptr;
    QTableWidgetItem* widthCell = nullptr;  // may be null

    // Fields 1 to 48; the retraction part stays.
    void copyMain(const ExtruderModel& other);
    // Every stored field, the retraction part included; this model's links stay.
    void copyMainAndRetraction(const ExtruderModel& other)
    {
        const int number = insetNumber;
        Ui_slice* const form = sliceForm;
        QTableWidgetItem* const cell = widthCell;
        *this = other;
        insetNumber = number;
        sliceForm = form;
        widthCell = cell;
    }
    // The dialog's model, main and retraction parts (GUI library).
    void copyFromDialog(const ExtruderDialog& dialog);
    // Every field of both parts: numbers in thousandths, texts and flags exactly.
    bool Equals(const ExtruderModel& other) const;
    // The main part alone, fields 1 to 48.
    bool EqualsMain(const ExtruderModel& other) const;
    void SetExtruderConfigurationMain(GCodeExtruder& extruder) const;
    // Main part, retraction part, then the layer thickness given.
    void SetExtruderConfiguration(GCodeExtruder& extruder, double layerThicknessMm) const;
};
