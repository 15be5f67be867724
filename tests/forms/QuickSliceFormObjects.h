#pragma once

#include <vector>

#include <QString>

#include "tests/forms/QuickSliceFormFixture.h"

namespace quickformtest {

// Tooltip marker of the table: any non-empty tooltip in the form's rich text.
extern const QString anyTip;

// One object of the quick form as it stands after set-up.
struct QuickFormObject {
    const char* name = "";
    const char* className = "";
    const char* page = "";     // the tab page it stands on, "" for the window's own widgets
    const char* layout = "";   // the layout that holds it
    const char* group = "";    // the group box it stands in, "" for none
    int row = -1;              // form-layout row, or index in a box layout
    int column = -1;           // 0 label column, 1 field column, -1 in a box layout
    const char* text = nullptr;  // caption, or a field's text after set-up; nullptr: not checked
    bool retranslated = false;   // a field whose default text retranslateUi writes
    QString tooltip;             // exact text, anyTip, or empty for none
    const char* icon = "";       // resource path of a button's icon, "" for none
    bool enabled = true;
    bool checked = false;
    bool readOnly = false;
};

// The window's own widgets and every object of the pages built so far.
const std::vector<QuickFormObject>& quickFormObjects();

// Every page of every tab widget of the form.
struct QuickFormPage {
    const char* page;
    const char* tabWidget;
    int index;
    const char* title;
    const char* icon;  // resource path, "" for none
    const char* layout;
    const char* layoutClass;
};
const std::vector<QuickFormPage>& quickFormPages();

}  // namespace quickformtest
