#pragma once

// The first-layer block of a quick profile (speeds in mm/min). The job points at the
// block of its InfillFactory; `layerIncrement` is the first layer's height in mm. The
// values apply as they stand to the extruders of the first layer, except a temperature or
// fan speed below zero (the defaults), which means "no override".
struct FirstLayerSettings {
    double layerIncrement = 0.2;
    double extruderFlow = 100.0;         // percent
    double bedTemperature = 50.0;        // degrees Celsius
    double extruderTemperature = -210.0; // degrees Celsius
    double fanSpeed = -100.0;
    double allPrintSpeed = 1800.0;
    bool enableAllPrintSpeed = true; // true: allPrintSpeed for every phase
    double insetPrintSpeed = 1800.0;
    double lastInsetPrintSpeed = 1800.0;
    double infillPrintSpeed = 1800.0;
    double topPrintSpeed = 1800.0;
    double bottomPrintSpeed = 1800.0;
};
