/*
 * Creates in code the settings widgets that the slicer forms have in common and hands them out
 * through named pointers. Small factory functions each make one widget with a parent and an object
 * name, and setupSharedSettings calls them to fill every pointer that SharedSettingsWidgets
 * declares. The Qt parent owns the widgets, so nothing is deleted here and the pointers are valid
 * only as long as that parent lives. Each object name equals the member name, which lets a widget
 * be reached through the form or through findChild. A new setting therefore needs a member and a
 * matching setup line.
 */
#pragma once

// Stand-ins for the slicer dialogs' generated forms, holding exactly the widgets the
// stores read and fill, under the forms' own object names. The dialogs' real forms
// replace this header when they are built.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTextEdit>
#include <QWidget>

namespace slicerformsstandin {

// The position in this list is the combo box index: "None" is 0, "Hex" is 5 and "RoundZigZag" is
// 8. Inserting or reordering entries changes the index of those that follow, for every box made by
// typeBox.
inline QStringList infillTypeEntries()
{
    return {"None", "Linear", "Grid", "Triangle", "Concentric", "Hex", "ZigZag", "StrongHex", "RoundZigZag"};
}

// The name is copied into the widget, so the char pointer need not outlive the call.
// LoadedValueChecks falls back to this name when it finds no label for the field.
inline QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* w = new QLineEdit(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

inline QCheckBox* checkBox(QWidget* parent, const char* name)
{
    auto* w = new QCheckBox(parent);
    w->setObjectName(QLatin1String(name));
    // The third state lets a box show "partially checked" as well as on and off. isChecked() is
    // true for that state too, so code that must tell the three apart has to read checkState().
    w->setTristate(true);
    return w;
}

// Adding entries to an empty box selects the first, so a new box stands at "None" until something
// is loaded or chosen.
inline QComboBox* typeBox(QWidget* parent, const char* name)
{
    auto* w = new QComboBox(parent);
    w->setObjectName(QLatin1String(name));
    w->addItems(infillTypeEntries());
    return w;
}

inline QTableWidget* widthTable(QWidget* parent)
{
    // Starts with two columns and no rows; whoever fills it adds the rows and their items. The
    // columns must exist before the header labels are set, because labels beyond the column count
    // are dropped.
    auto* w = new QTableWidget(0, 2, parent);
    // The object name is fixed, so a form should hold only one such table, or a search by name
    // becomes ambiguous.
    w->setObjectName(QStringLiteral("InsetsExtrusionWidths"));
    w->setHorizontalHeaderLabels({"Width", "Overlap"});
    return w;
}

inline QTreeWidget* schedulingTree(QWidget* parent)
{
    auto* w = new QTreeWidget(parent);
    w->setObjectName(QStringLiteral("SchedulingTravel"));
    // A tree widget has one column by default. The order store keeps the name in column 0 and the
    // inset text in column 1, and the second would not be shown without this.
    w->setColumnCount(2);
    return w;
}

// Radio buttons of one group share a parent of their own, as in a group box, so the
// groups of a form stay independent of each other.
inline QRadioButton* radioButton(QWidget* group, const char* name, const QString& label = QString())
{
    // Radio buttons exclude each other among siblings of the same parent. Pass a widget from
    // radioGroup here; with the form itself as parent, buttons of unrelated settings would switch
    // each other off.
    auto* w = new QRadioButton(label, group);
    w->setObjectName(QLatin1String(name));
    return w;
}

// Each call makes a new, separate group, so call it once per setting and give the result to all
// buttons of that setting. The plain widget has no object name and is owned by parent.
inline QWidget* radioGroup(QWidget* parent)
{
    return new QWidget(parent);
}

inline QTextEdit* textEdit(QWidget* parent, const char* name)
{
    auto* w = new QTextEdit(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// Widgets both slicer forms carry under the same names.
struct SharedSettingsWidgets {
    // All pointers are null until setupSharedSettings has run, so no store may read or fill the
    // form before that. This tree holds the print order: its nesting and the order of siblings are
    // what DAOTConf saves and rebuilds.
    QTreeWidget* SchedulingTravel = nullptr;
    QCheckBox* CoolingSpeedOverrides = nullptr;
    QLineEdit* CoolingMinimumXYMoveSpeed = nullptr;
    QLineEdit* CoolingMinimumPrintSpeed = nullptr;
    QLineEdit* CoolingThresholdSpeedLayerTime = nullptr;
    QCheckBox* CoolingFanOverrides = nullptr;
    QLineEdit* CoolingMaximumSpeed = nullptr;
    QLineEdit* CoolingMaximumSpeedPercentage = nullptr;
    QLineEdit* CoolingThresholdFanLayerTime = nullptr;
    QCheckBox* CoolingFwdSliceSpeedSmoothing = nullptr;
    QLineEdit* CoolingFwdMaxSpeedRatio = nullptr;
    QCheckBox* CoolingBwdSliceSpeedSmoothing = nullptr;
    QLineEdit* CoolingBwdMaxSpeedRatio = nullptr;
    // One choice in two buttons: exactly one is on after setup, and reading either of them is
    // enough to know the unit.
    QRadioButton* CoolUnitmmmin = nullptr;
    QRadioButton* CoolUnitmms = nullptr;
    QCheckBox* Skirt = nullptr;
    QCheckBox* Brim = nullptr;
    QCheckBox* Raft = nullptr;
    // Each infill type box has an overlap field whose name differs only in the ending, Type or
    // Overlap. This holds for the two raft entries and for the six support entries further down.
    QComboBox* RaftThinInfillType = nullptr;
    QComboBox* RaftThickInfillType = nullptr;
    QLineEdit* RaftThinInfillOverlap = nullptr;
    QLineEdit* RaftThickInfillOverlap = nullptr;
    QCheckBox* SupportGenerateSupports = nullptr;
    QCheckBox* SupportGenerateBedSupports = nullptr;
    QCheckBox* SupportGenerateObjectSupports = nullptr;
    QCheckBox* SupportUserFiltering = nullptr;
    QCheckBox* SupportUserGeneration = nullptr;
    QCheckBox* SupportDebug = nullptr;
    QCheckBox* SupportBedConicBase = nullptr;
    QCheckBox* SupportObjConicBase = nullptr;
    // This name and coneOverhangsAngle begin with a small letter, unlike the other members.
    // findChild compares names with case, so they have to be written exactly like this.
    QLineEdit* overhangsAngle = nullptr;
    QLineEdit* SupportOffsetInOutDistance = nullptr;
    QLineEdit* SupportMinLayerHeightThreshold = nullptr;
    QLineEdit* SupportMaxLayerHeightThreshold = nullptr;
    QLineEdit* SupportAirGapLayers = nullptr;
    // The SupportBed and SupportObj members run in parallel only in part. The top and bottom air
    // gaps exist for Obj alone and EnlargeFromLayer for Bed alone, so code for one set cannot be
    // turned into code for the other by swapping the prefix.
    QLineEdit* SupportBedTopThickness = nullptr;
    QLineEdit* SupportBedTopOffsetDistance = nullptr;
    QLineEdit* SupportBedTopEnlargeSmallSurfaceTo = nullptr;
    QLineEdit* SupportBedBottomThickness = nullptr;
    QLineEdit* SupportBedBottomOffsetDistance = nullptr;
    QLineEdit* SupportBedBottomEnlargeSmallSurfaceTo = nullptr;
    QLineEdit* SupportBedClearance = nullptr;
    QLineEdit* SupportBedOffsetDistance = nullptr;
    QLineEdit* SupportBedEnlargeSmallSurfaceTo = nullptr;
    QLineEdit* SupportBedEnlargeFromLayer = nullptr;
    QLineEdit* coneOverhangsAngle = nullptr;
    QLineEdit* SupportObjTopAirGap = nullptr;
    QLineEdit* SupportObjTopThickness = nullptr;
    QLineEdit* SupportObjTopOffsetDistance = nullptr;
    QLineEdit* SupportObjTopEnlargeSmallSurfaceTo = nullptr;
    QLineEdit* SupportObjBottomAirGap = nullptr;
    QLineEdit* SupportObjBottomThickness = nullptr;
    QLineEdit* SupportObjBottomOffsetDistance = nullptr;
    QLineEdit* SupportObjBottomEnlargeSmallSurfaceTo = nullptr;
    QLineEdit* SupportObjClearance = nullptr;
    QLineEdit* SupportObjOffsetDistance = nullptr;
    QLineEdit* SupportObjEnlargeSmallSurfaceTo = nullptr;
    QLineEdit* SupportObjConicBottomHeight = nullptr;
    QLineEdit* SupportObjConeAngle = nullptr;
    QLineEdit* SupportBedTopInfillOverlap = nullptr;
    QLineEdit* SupportBedBottomInfillOverlap = nullptr;
    QLineEdit* SupportBedInfillOverlap = nullptr;
    QLineEdit* SupportObjTopInfillOverlap = nullptr;
    QLineEdit* SupportObjBottomInfillOverlap = nullptr;
    QLineEdit* SupportObjInfillOverlap = nullptr;
    QComboBox* SupportBedTopInfillType = nullptr;
    QComboBox* SupportBedBottomInfillType = nullptr;
    QComboBox* SupportBedInfillType = nullptr;
    QComboBox* SupportObjTopInfillType = nullptr;
    QComboBox* SupportObjBottomInfillType = nullptr;
    QComboBox* SupportObjInfillType = nullptr;
};

// Widgets both slicer forms carry under the same names, made in the same order.
template <class Form>
void setupSharedSettings(Form* f, QWidget* w)
{
    // Form may be any type that has these members with fitting pointer types, whether inherited
    // from SharedSettingsWidgets or declared by itself. Call it once per form: a second call would
    // add another set of widgets with the same names under w and leave the first set there without
    // pointers to it.
    f->SchedulingTravel = schedulingTree(w);
    // The compiler checks the member but not the string beside it. A slip in the string still
    // builds and shows up only when a search by object name fails.
    f->CoolingSpeedOverrides = checkBox(w, "CoolingSpeedOverrides");
    f->CoolingMinimumXYMoveSpeed = lineEdit(w, "CoolingMinimumXYMoveSpeed");
    f->CoolingMinimumPrintSpeed = lineEdit(w, "CoolingMinimumPrintSpeed");
    f->CoolingThresholdSpeedLayerTime = lineEdit(w, "CoolingThresholdSpeedLayerTime");
    f->CoolingFanOverrides = checkBox(w, "CoolingFanOverrides");
    f->CoolingMaximumSpeed = lineEdit(w, "CoolingMaximumSpeed");
    f->CoolingMaximumSpeedPercentage = lineEdit(w, "CoolingMaximumSpeedPercentage");
    f->CoolingThresholdFanLayerTime = lineEdit(w, "CoolingThresholdFanLayerTime");
    f->CoolingFwdSliceSpeedSmoothing = checkBox(w, "CoolingFwdSliceSpeedSmoothing");
    f->CoolingFwdMaxSpeedRatio = lineEdit(w, "CoolingFwdMaxSpeedRatio");
    f->CoolingBwdSliceSpeedSmoothing = checkBox(w, "CoolingBwdSliceSpeedSmoothing");
    f->CoolingBwdMaxSpeedRatio = lineEdit(w, "CoolingBwdMaxSpeedRatio");
    {
        // the two unit buttons form a group of their own
        auto* coolUnits = new QWidget(w);
        // These buttons are grandchildren of w, not children. A recursive findChild, which is the
        // default, reaches them; a search limited to direct children does not.
        f->CoolUnitmmmin = new QRadioButton(QStringLiteral("Unit mm/min"), coolUnits);
        f->CoolUnitmmmin->setObjectName(QStringLiteral("CoolUnitmmmin"));
        f->CoolUnitmms = new QRadioButton(QStringLiteral("Unit mm/s"), coolUnits);
        f->CoolUnitmms->setObjectName(QStringLiteral("CoolUnitmms"));
        // Gives the pair a defined state before any profile is loaded. To switch the unit, check
        // the other button: Qt ignores setChecked(false) on the checked button of an exclusive
        // group.
        f->CoolUnitmmmin->setChecked(true);
    }
    // Check boxes start unchecked, so these settings are off until a profile or the user turns
    // them on.
    f->Skirt = checkBox(w, "Skirt");
    f->Brim = checkBox(w, "Brim");
    f->Raft = checkBox(w, "Raft");
    f->RaftThinInfillType = typeBox(w, "RaftThinInfillType");
    f->RaftThickInfillType = typeBox(w, "RaftThickInfillType");
    f->RaftThinInfillOverlap = lineEdit(w, "RaftThinInfillOverlap");
    f->RaftThickInfillOverlap = lineEdit(w, "RaftThickInfillOverlap");
    f->SupportGenerateSupports = checkBox(w, "SupportGenerateSupports");
    f->SupportGenerateBedSupports = checkBox(w, "SupportGenerateBedSupports");
    f->SupportGenerateObjectSupports = checkBox(w, "SupportGenerateObjectSupports");
    f->SupportUserFiltering = checkBox(w, "SupportUserFiltering");
    f->SupportUserGeneration = checkBox(w, "SupportUserGeneration");
    f->SupportDebug = checkBox(w, "SupportDebug");
    f->SupportBedConicBase = checkBox(w, "SupportBedConicBase");
    f->SupportObjConicBase = checkBox(w, "SupportObjConicBase");
    // Text fields start empty, with no default number. nonFiniteFields passes an empty field, so a
    // form fresh from this setup reports no such fault.
    f->overhangsAngle = lineEdit(w, "overhangsAngle");
    f->SupportOffsetInOutDistance = lineEdit(w, "SupportOffsetInOutDistance");
    f->SupportMinLayerHeightThreshold = lineEdit(w, "SupportMinLayerHeightThreshold");
    f->SupportMaxLayerHeightThreshold = lineEdit(w, "SupportMaxLayerHeightThreshold");
    f->SupportAirGapLayers = lineEdit(w, "SupportAirGapLayers");
    f->SupportBedTopThickness = lineEdit(w, "SupportBedTopThickness");
    f->SupportBedTopOffsetDistance = lineEdit(w, "SupportBedTopOffsetDistance");
    f->SupportBedTopEnlargeSmallSurfaceTo = lineEdit(w, "SupportBedTopEnlargeSmallSurfaceTo");
    f->SupportBedBottomThickness = lineEdit(w, "SupportBedBottomThickness");
    f->SupportBedBottomOffsetDistance = lineEdit(w, "SupportBedBottomOffsetDistance");
    f->SupportBedBottomEnlargeSmallSurfaceTo = lineEdit(w, "SupportBedBottomEnlargeSmallSurfaceTo");
    f->SupportBedClearance = lineEdit(w, "SupportBedClearance");
    f->SupportBedOffsetDistance = lineEdit(w, "SupportBedOffsetDistance");
    f->SupportBedEnlargeSmallSurfaceTo = lineEdit(w, "SupportBedEnlargeSmallSurfaceTo");
    f->SupportBedEnlargeFromLayer = lineEdit(w, "SupportBedEnlargeFromLayer");
    f->coneOverhangsAngle = lineEdit(w, "coneOverhangsAngle");
    f->SupportObjTopAirGap = lineEdit(w, "SupportObjTopAirGap");
    f->SupportObjTopThickness = lineEdit(w, "SupportObjTopThickness");
    f->SupportObjTopOffsetDistance = lineEdit(w, "SupportObjTopOffsetDistance");
    f->SupportObjTopEnlargeSmallSurfaceTo = lineEdit(w, "SupportObjTopEnlargeSmallSurfaceTo");
    f->SupportObjBottomAirGap = lineEdit(w, "SupportObjBottomAirGap");
    f->SupportObjBottomThickness = lineEdit(w, "SupportObjBottomThickness");
    f->SupportObjBottomOffsetDistance = lineEdit(w, "SupportObjBottomOffsetDistance");
    f->SupportObjBottomEnlargeSmallSurfaceTo = lineEdit(w, "SupportObjBottomEnlargeSmallSurfaceTo");
    f->SupportObjClearance = lineEdit(w, "SupportObjClearance");
    f->SupportObjOffsetDistance = lineEdit(w, "SupportObjOffsetDistance");
    f->SupportObjEnlargeSmallSurfaceTo = lineEdit(w, "SupportObjEnlargeSmallSurfaceTo");
    f->SupportObjConicBottomHeight = lineEdit(w, "SupportObjConicBottomHeight");
    f->SupportObjConeAngle = lineEdit(w, "SupportObjConeAngle");
    f->SupportBedTopInfillOverlap = lineEdit(w, "SupportBedTopInfillOverlap");
    f->SupportBedBottomInfillOverlap = lineEdit(w, "SupportBedBottomInfillOverlap");
    f->SupportBedInfillOverlap = lineEdit(w, "SupportBedInfillOverlap");
    f->SupportObjTopInfillOverlap = lineEdit(w, "SupportObjTopInfillOverlap");
    f->SupportObjBottomInfillOverlap = lineEdit(w, "SupportObjBottomInfillOverlap");
    f->SupportObjInfillOverlap = lineEdit(w, "SupportObjInfillOverlap");
    // Creation order is also the order in which findChildren returns the widgets of w, and with it
    // the order of the faults in nonFiniteFields. Moving lines in this function changes that
    // order, though not the widgets themselves.
    f->SupportBedTopInfillType = typeBox(w, "SupportBedTopInfillType");
    f->SupportBedBottomInfillType = typeBox(w, "SupportBedBottomInfillType");
    f->SupportBedInfillType = typeBox(w, "SupportBedInfillType");
    f->SupportObjTopInfillType = typeBox(w, "SupportObjTopInfillType");
    f->SupportObjBottomInfillType = typeBox(w, "SupportObjBottomInfillType");
    f->SupportObjInfillType = typeBox(w, "SupportObjInfillType");
}

} // namespace slicerformsstandin

// The quick slicer dialog's form is built (ui_quickSlice.h), so it has no stand-in here.

// The G-code editor form: one text per editor window.
// Its designer form is built (ui_gCodeSimpleEditor.h), so it has no stand-in here.
