#pragma once

#include <QWidget>

#include "ui_quickSlice.h"

// The quick slicer's form on a page of its own.
struct QuickForm {
    QWidget page;
    Ui_quickSlice ui;
    QuickForm() { ui.setupUi(&page); }
};
