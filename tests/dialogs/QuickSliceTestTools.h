#pragma once
// The quick slicer dialog as the plate viewer makes it, without a viewer.
#include <memory>

#include "dialogs/QuickSliceDialog.h"

inline std::unique_ptr<QuickSliceDialog> makeQuickSliceDialog()
{
    auto dialog = std::make_unique<QuickSliceDialog>(nullptr, Qt::WindowFlags());
    dialog->createWindow(nullptr);
    dialog->createDialogs();
    dialog->SetCore(false);
    return dialog;
}
