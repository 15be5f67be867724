#pragma once

// A detailed slicer dialog whose window is built on an owner widget, as the plate viewer
// builds it, without a viewer or a database.
#include <gtest/gtest.h>

#include <memory>

#include <QWidget>

#include "dialogs/SliceDialog.h"
#include "support/GuiTestEnv.h"

class SliceDialogWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureGuiApp();
        owner = std::make_unique<QWidget>();
        dialog = std::make_unique<SliceDialog>();
        dialog->createWindow(owner.get());
    }
    void TearDown() override
    {
        dialog.reset();
        owner.reset();
    }

    std::unique_ptr<QWidget> owner;
    std::unique_ptr<SliceDialog> dialog;
};
