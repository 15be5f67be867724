#pragma once

// The quick slicer's first-layer block (speeds in mm/min). The job points at the block
// of its InfillFactory; `layerIncrement` is the first layer's height in mm.
struct FirstLayerSettings {
    double layerIncrement = 0.2;
    double extruderFlow = 100.0;         // percent
    double platerTemperature = 50.0;     // degrees Celsius
    double extruderTemperature = -210.0; // degrees Celsius; negative: not set
    double fanSpeed = -100.0;            // percent; negative: not set
    double allPrintSpeed = 1800.0;
    bool onePrintSpeed = true; // true: allPrintSpeed for every feature
    double insetPrintSpeed = 1800.0;
    double lastInsetPrintSpeed = 1800.0;
    double infillPrintSpeed = 1800.0;
    double topPrintSpeed = 1800.0;
    double bottomPrintSpeed = 1800.0;
};
