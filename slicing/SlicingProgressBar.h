#pragma once

// The slicer dialog's progress bar; its maximum is the dialog's business. Null allowed.
class SlicingProgressBar {
public:
    virtual ~SlicingProgressBar() = default;
    virtual void setValue(int value) = 0;
};
