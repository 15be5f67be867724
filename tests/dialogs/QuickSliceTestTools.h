#pragma once
// The quick slicer dialog as the plate viewer makes it, without a viewer.
#include <memory>

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <utility>
#include <vector>

#include "dialogs/ExtruderDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "slicing/SlicerConfiguration.h"
#include "ui_extruderConfiguration.h"
#include "ui_quickSlice.h"

inline std::unique_ptr<QuickSliceDialog> makeQuickSliceDialog()
{
    auto dialog = std::make_unique<QuickSliceDialog>(nullptr, Qt::WindowFlags());
    dialog->createWindow(nullptr);
    dialog->createDialogs();
    dialog->SetCore(false);
    return dialog;
}

// The global form as the first opening fills it, every feature on one tool: the value checks
// of a slice pass without a box.
inline void fillAsFirstOpening(QuickSliceDialog& dialog)
{
    Ui_quickSlice* ui = dialog.globalEntry.ui;
    SlicerConfiguration defaults;
    dialog.SetQuickSliceUIFromConf(ui, &defaults, nullptr);
    dialog.fillEmptyCheckedFields(ui, nullptr);
    dialog.onQuickSliceEditUpdateLayersInMM();
    for (QLineEdit* field : ui->tabWidget->findChildren<QLineEdit*>())
        if (field->text().isEmpty())
            field->setText("0");  // what the road read an empty field as
    for (ExtruderDialog** d : dialog.globalEntry.placeExtruders()) {
        // the record as the form reads it, with the tool; no form is made for it
        (*d)->setModelFromGUI();
        ExtruderModel m = (*d)->getModel();
        m.tool = "T0";
        (*d)->setModel(m);
        (*d)->setGUIFromModel();  // the copies of the per-mesh sets take the model
    }
    ui->gCodeTool->setText("T0");
}

