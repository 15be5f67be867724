/*
 * Creates the widgets of the extruder form and publishes each through a pointer member. The
 * pointers are null until setupUi runs, and afterwards every widget is owned by the widget passed
 * in, so this class frees nothing. Object names equal the member names, which lets a lookup by
 * name and a member access reach the same widget. No layout, validator or signal connection is
 * made here; values, units and dependencies between fields are left to the code using the form.
 */
#pragma once

// Stand-in for the extruder dialog's generated form: the widgets the stores read, under
// their object names. The dialog's real form replaces this header when it is built.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

// A plain holder of pointers: destroying it leaves the widgets alive, and destroying their parent
// leaves these pointers dangling, so the two should end together.
class Ui_extruderConfiguration
{
public:
    QLineEdit *NozzleDiameter = nullptr, *ExtrusionWidth = nullptr, *FilamentDiameter = nullptr,
              *ExtrusionFlow = nullptr;
    // These texts carry no unit of their own. The radio buttons below give it: 3000 in mm/min and
    // 50 in mm/s are the same speed.
    QLineEdit *XYMoveSpeed = nullptr, *PrintSpeed = nullptr, *ZMoveSpeed = nullptr, *overSpeedPrintSpeed = nullptr,
              *XYAvoidCrossingPerimetersSpeed = nullptr;
    QRadioButton *SpeedUnitmmmin = nullptr, *SpeedUnitmms = nullptr;
    QLineEdit *temperature = nullptr, *standbyTemperature = nullptr;
    QCheckBox *UseStandbyTemperatureTC = nullptr, *BlockUntilStandbyTemperature = nullptr,
              *checkBoxEnableOverSpeed = nullptr;
    QLineEdit* overSpeedDistance = nullptr;
    QLineEdit *offsetX = nullptr, *offsetY = nullptr, *offsetZ = nullptr;
    QTextEdit *toolChange = nullptr, *postToolChange = nullptr;
    QLineEdit* tool = nullptr;
    QLineEdit *FilamentCost = nullptr, *FilamentDensity = nullptr;
    QLineEdit *FirmwareRetraction = nullptr, *FirmwareDeRetraction = nullptr;
    QCheckBox* UseFirmwareRetraction = nullptr;
    QCheckBox *hasXJerk = nullptr, *hasYJerk = nullptr, *hasZJerk = nullptr, *hasEJerk = nullptr,
              *hasJunctionDeviation = nullptr, *hasPrintAcceleration = nullptr, *hasRetractAcceleration = nullptr,
              *hasTravelAcceleration = nullptr, *FanOverride = nullptr;
    QLineEdit *XJerk = nullptr, *YJerk = nullptr, *ZJerk = nullptr, *EJerk = nullptr, *JunctionDeviation = nullptr,
              *printAcceleration = nullptr, *retractAcceleration = nullptr, *travelAcceleration = nullptr,
              *FanSpeed = nullptr;
    QCheckBox *RetractionEnabled = nullptr, *UseRetractionRestartSpeed = nullptr;
    QLineEdit *RetractionMinimumTravelDistance = nullptr, *RetractionMinimumExtrusionDistance = nullptr,
              *RetractionLiftZ = nullptr, *RetractionDistance = nullptr, *RetractionRestartDistance = nullptr,
              *RetractionToolChangeDistance = nullptr, *RetractionToolChangeRestartDistance = nullptr;
    QLineEdit *RetractionSpeed = nullptr, *RetractionRestartSpeed = nullptr;

    // Call once per object, with a non-null w. A second call would add a second set of children to
    // w and repoint the members, leaving the first set alive but unreachable through them.
    void setupUi(QWidget* w)
    {
        w->setObjectName(QStringLiteral("extruderConfiguration"));
        // The pointer is taken by reference so that the member itself is assigned, not a copy of
        // it.
        const auto line = [w](QLineEdit*& edit, const char* name) {
            edit = new QLineEdit(w);
            edit->setObjectName(QLatin1String(name));
        };
        const auto box = [w](QCheckBox*& check, const char* name) {
            check = new QCheckBox(w);
            check->setObjectName(QLatin1String(name));
            // Allows Qt::PartiallyChecked beside the two usual states, so clicks cycle through 0,
            // 1 and 2. Code reading a box must decide what 1 means; testing for "not unchecked"
            // counts it as on.
            check->setTristate(true);
        };
        const auto text = [w](QTextEdit*& edit, const char* name) {
            edit = new QTextEdit(w);
            edit->setObjectName(QLatin1String(name));
        };
        line(NozzleDiameter, "NozzleDiameter");
        line(ExtrusionWidth, "ExtrusionWidth");
        line(FilamentDiameter, "FilamentDiameter");
        line(ExtrusionFlow, "ExtrusionFlow");
        line(XYMoveSpeed, "XYMoveSpeed");
        line(PrintSpeed, "PrintSpeed");
        line(ZMoveSpeed, "ZMoveSpeed");
        line(overSpeedPrintSpeed, "overSpeedPrintSpeed");
        line(XYAvoidCrossingPerimetersSpeed, "XYAvoidCrossingPerimetersSpeed");
        // Radio buttons exclude each other among siblings of one parent. Their own container keeps
        // this pair independent of any other radio button placed directly in w.
        auto* unitGroup = new QWidget(w);
        SpeedUnitmmmin = new QRadioButton(QStringLiteral("mm/min"), unitGroup);
        SpeedUnitmmmin->setObjectName(QStringLiteral("SpeedUnitmmmin"));
        SpeedUnitmms = new QRadioButton(QStringLiteral("mm/s"), unitGroup);
        SpeedUnitmms->setObjectName(QStringLiteral("SpeedUnitmms"));
        // New radio buttons both start unchecked, so this gives the form a definite unit from the
        // beginning. Checking SpeedUnitmms later unchecks this one.
        SpeedUnitmmmin->setChecked(true);
        line(temperature, "temperature");
        line(standbyTemperature, "standbyTemperature");
        box(UseStandbyTemperatureTC, "UseStandbyTemperatureTC");
        box(BlockUntilStandbyTemperature, "BlockUntilStandbyTemperature");
        box(checkBoxEnableOverSpeed, "checkBoxEnableOverSpeed");
        line(overSpeedDistance, "overSpeedDistance");
        line(offsetX, "offsetX");
        line(offsetY, "offsetY");
        line(offsetZ, "offsetZ");
        // Both editors can hold rich text, so G-code should be read with toPlainText.
        text(toolChange, "toolChange");
        text(postToolChange, "postToolChange");
        line(tool, "tool");
        line(FilamentCost, "FilamentCost");
        line(FilamentDensity, "FilamentDensity");
        line(FirmwareRetraction, "FirmwareRetraction");
        line(FirmwareDeRetraction, "FirmwareDeRetraction");
        box(UseFirmwareRetraction, "UseFirmwareRetraction");
        box(hasXJerk, "hasXJerk");
        box(hasYJerk, "hasYJerk");
        box(hasZJerk, "hasZJerk");
        box(hasEJerk, "hasEJerk");
        box(hasJunctionDeviation, "hasJunctionDeviation");
        box(hasPrintAcceleration, "hasPrintAcceleration");
        box(hasRetractAcceleration, "hasRetractAcceleration");
        box(hasTravelAcceleration, "hasTravelAcceleration");
        box(FanOverride, "FanOverride");
        // Fields start empty and accept any text. An empty text is not the number 0, so a
        // conversion has to check its ok flag to tell them apart.
        line(XJerk, "XJerk");
        line(YJerk, "YJerk");
        line(ZJerk, "ZJerk");
        line(EJerk, "EJerk");
        line(JunctionDeviation, "JunctionDeviation");
        line(printAcceleration, "printAcceleration");
        line(retractAcceleration, "retractAcceleration");
        line(travelAcceleration, "travelAcceleration");
        line(FanSpeed, "FanSpeed");
        box(RetractionEnabled, "RetractionEnabled");
        box(UseRetractionRestartSpeed, "UseRetractionRestartSpeed");
        line(RetractionMinimumTravelDistance, "RetractionMinimumTravelDistance");
        line(RetractionMinimumExtrusionDistance, "RetractionMinimumExtrusionDistance");
        line(RetractionLiftZ, "RetractionLiftZ");
        line(RetractionDistance, "RetractionDistance");
        line(RetractionRestartDistance, "RetractionRestartDistance");
        line(RetractionToolChangeDistance, "RetractionToolChangeDistance");
        line(RetractionToolChangeRestartDistance, "RetractionToolChangeRestartDistance");
        line(RetractionSpeed, "RetractionSpeed");
        // Starts enabled although UseRetractionRestartSpeed starts unchecked, since nothing here
        // ties the two.
        line(RetractionRestartSpeed, "RetractionRestartSpeed");
    }
};
