#pragma once

#include "slicing/CommonSlicer.h"

// The detailed slicer's job: layer ranges with a configuration each.
class Slicer : public CommonSlicer {
public:
    void slice(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar) override;
    ~Slicer() override;
    const char* benchFileName() const override { return "slicerbench_stats.csv"; }
};
