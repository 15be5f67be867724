#pragma once

#include <string>

#include "slicing/CommonSlicer.h"

// The quick slicer's job: one profile over every mesh, with its own first layer.
class QuickSlicer : public CommonSlicer {
public:
    void slice(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar) override;
    ~QuickSlicer() override;

    std::string layerStartGCode; // copied by the launcher; the run reads neither
    std::string layerEndGCode;
};
