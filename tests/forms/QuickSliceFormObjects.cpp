#include "tests/forms/QuickSliceFormObjects.h"

#include "ui_quickSlice.h"

namespace quickformtest {

const QString anyTip = QStringLiteral("<any rich text>");

namespace {

QuickFormObject at(const char* name, const char* className, const char* page, const char* layout, int row,
                   int column)
{
    QuickFormObject o;
    o.name = name;
    o.className = className;
    o.page = page;
    o.layout = layout;
    o.row = row;
    o.column = column;
    return o;
}

QuickFormObject label(const char* name, const char* page, const char* layout, int row, const char* text,
                      const QString& tooltip = QString())
{
    QuickFormObject o = at(name, "QLabel", page, layout, row, 0);
    o.text = text;
    o.tooltip = tooltip;
    return o;
}

// A text field in the field column; `byDefault` nullptr: retranslateUi writes no text.
QuickFormObject field(const char* name, const char* page, const char* layout, int row, const char* byDefault,
                      const QString& tooltip = QString())
{
    QuickFormObject o = at(name, "QLineEdit", page, layout, row, 1);
    o.text = byDefault != nullptr ? byDefault : "";
    o.retranslated = byDefault != nullptr;
    o.tooltip = tooltip;
    return o;
}

QuickFormObject button(const char* className, const char* name, const char* page, const char* layout, int row,
                       int column, const char* text, const QString& tooltip = QString(), bool checked = false)
{
    QuickFormObject o = at(name, className, page, layout, row, column);
    o.text = text;
    o.tooltip = tooltip;
    o.checked = checked;
    return o;
}

QuickFormObject check(const char* name, const char* page, const char* layout, int row, int column,
                      const char* text, const QString& tooltip = QString(), bool checked = false)
{
    return button("QCheckBox", name, page, layout, row, column, text, tooltip, checked);
}

QuickFormObject radio(const char* name, const char* page, const char* layout, int row, int column,
                      const char* text, bool checked)
{
    return button("QRadioButton", name, page, layout, row, column, text, QString(), checked);
}

// The window, the "Profile" and "Models" pages.
void frame(std::vector<QuickFormObject>& t)
{
    QuickFormObject tabs = at("tabWidget", "QTabWidget", "", "verticalLayout_3", 0, -1);
    tabs.tooltip = rich({""});
    t.push_back(tabs);
    QuickFormObject bar = at("progressBar", "QProgressBar", "", "verticalLayout_3", 1, -1);
    bar.enabled = false;
    t.push_back(bar);
    t.push_back(at("pushButtonSlice", "QPushButton", "", "verticalLayout_3", 2, -1));

    t.push_back(label("label_18", "tab_6", "formLayout_7", 0, "Printer:", anyTip));
    t.push_back(label("label_19", "tab_6", "formLayout_7", 1, "Bundle:", anyTip));
    t.push_back(label("label_20", "tab_6", "formLayout_7", 2, "Profile:", anyTip));
    QuickFormObject load = button("QPushButton", "LoadProfile", "tab_6", "horizontalLayout_2", 0, -1, "Load", anyTip);
    load.icon = ":/icons/upload119.png";
    t.push_back(load);
    QuickFormObject save = button("QPushButton", "SaveProfile", "tab_6", "horizontalLayout_2", 1, -1, "Save", anyTip);
    save.icon = ":/icons/download164.png";
    t.push_back(save);

    t.push_back(check("applyCfgAllMeshes", "tab_13", "verticalLayout_9", 0, -1,
                      "Apply current configuration to all models",
                      rich({"When selected apply the current configuration to all models on the bed."}), true));
    QuickFormObject tree = at("cfgTreeMeshes", "QTreeWidget", "tab_13", "verticalLayout_9", 1, -1);
    tree.enabled = false;
    t.push_back(tree);
}

void temperatures(std::vector<QuickFormObject>& t)
{
    const char* p = "tab_2";
    const char* l = "formLayout_2";
    const QString a = rich({"The bed temperature is set according to the material you want to print. For instance "
                            "on PLA it will be set around 45/60 degrees, PETG 60/80 degrees, ABS around 90/120 "
                            "degrees."});
    const QString b = rich({"The extruder temperature is set according to the material you want to print. For "
                            "instance on PLA it will be set around 180/230 degrees, PETG 210/250 degrees, ABS around "
                            "210/260 degrees, Nylon around 230/260 degrees."});
    const QString c = rich({"Set the speed of the fan in general between 0 (off) and 256 (full blast)."});
    const QString e = rich({"Temperature when the extruder is not used after a Tool Change is performed."});
    t.push_back(label("label_6", p, l, 0, "Bed Temperature (C):", a));
    t.push_back(field("PlaterTemperature", p, l, 0, nullptr, a));
    t.push_back(label("label_7", p, l, 1, "Extruder Temperature (C):", b));
    t.push_back(field("ExtruderTemperature", p, l, 1, nullptr, b));
    t.push_back(label("label_41", p, l, 2, "Fan Speed:", c));
    t.push_back(field("FanSpeed", p, l, 2, nullptr, c));
    t.push_back(label("label_142", p, l, 3, "Fan Percentage (%):"));
    t.push_back(field("FanPercentage", p, l, 3, nullptr));
    t.push_back(check("UseStandbyTemperatureTC", p, l, 4, 0, "Use Standby Temperature on Tool Change",
                      rich({"The provided standby temperature will be used on Tool Change to reduce oozing."})));
    t.push_back(label("label_153", p, l, 5, "Standby Temperature (C):", e));
    t.push_back(field("StandbyTemperature", p, l, 5, nullptr, e));
    t.push_back(check("BlockUntilStandbyTemperature", p, l, 6, 1, "Block Until Standby Temperature is Reached",
                      rich({"When the Tool Change is performed, we block until the standby temperature is reached "
                            "(typically on a wipetower)"})));
}

void speeds(std::vector<QuickFormObject>& t)
{
    const char* p = "tab_3";
    const char* l = "formLayout_3";
    const QString g = rich({"This sets all print speed for insets, infill, top/bottom ...etc..."});
    const QString i = rich({"Specifies the speed of the external inset. In general, you can improve the surface "
                            "finish by lowering down this speed."});
    t.push_back(label("label_8", p, l, 1, "All Print Speeds:", g));
    t.push_back(field("AllPrintSpeed", p, l, 1, nullptr, g));
    t.push_back(label("label_9", p, l, 2, "XY Move Speed :", anyTip));
    t.push_back(field("XYMoveSpeed", p, l, 2, nullptr, anyTip));
    t.push_back(label("label_62", p, l, 3, "Z Move Speed:", anyTip));
    t.push_back(field("ZMoveSpeed", p, l, 3, nullptr));
    t.push_back(label("label_16", p, l, 4, "Retraction Speed :", anyTip));
    t.push_back(field("RetractionSpeed", p, l, 4, nullptr, anyTip));
    t.push_back(check("UseRetractionRestartSpeed", p, l, 5, 0, "Use Retraction Restart Speed"));
    t.push_back(label("label_155", p, l, 6, "Retraction Restart Speed:"));
    t.push_back(field("RetractionRestartSpeed", p, l, 6, nullptr));
    t.push_back(label("label_106", p, l, 7, "XY  Avoid Crossing Perimeters Speed:", anyTip));
    t.push_back(field("XYAvoidCrossingPerimetersSpeed", p, l, 7, nullptr, anyTip));
    t.push_back(check("DetailedPrintSpeeds", p, l, 8, 0, "Detailed Print Speeds",
                      rich({"This flag enables/disables detailed print speed for inset,infill,top/bottom ..."})));
    t.push_back(label("label_13", p, l, 9, "Inset Print Speed :", anyTip));
    t.push_back(field("InsetSpeed", p, l, 9, nullptr, anyTip));
    t.push_back(label("label_118", p, l, 10, "External Inset Print Speed:", i));
    t.push_back(field("LastInsetSpeed", p, l, 10, nullptr, i));
    t.push_back(label("label_14", p, l, 11, "Infill Print Speed :", anyTip));
    t.push_back(field("InfillSpeed", p, l, 11, nullptr, anyTip));
    t.push_back(label("label_15", p, l, 12, "Top Print Speed :", anyTip));
    t.push_back(field("TopSpeed", p, l, 12, nullptr, anyTip));
    t.push_back(label("label_3", p, l, 13, "Bottom Print Speed :", anyTip));
    t.push_back(field("BottomSpeed", p, l, 13, nullptr, anyTip));
    t.push_back(radio("SpeedUnitmmmin", p, l, 14, 0, "Unit mm/min", true));
    t.push_back(radio("SpeedUnitmms", p, l, 14, 1, "Unit mm/s", false));
}

void acceleration(std::vector<QuickFormObject>& t)
{
    struct Override {
        const char* box;
        const char* text;
        const char* value;
    };
    const Override rows[] = {{"hasPrintAcceleration", "Print Accel. Override", "printAcceleration"},
                             {"hasRetractAcceleration", "Retract Accel. Override", "retractAcceleration"},
                             {"hasTravelAcceleration", "Travel Accel. Override", "travelAcceleration"},
                             {"hasXJerk", "X Jerk Override", "XJerk"},
                             {"hasYJerk", "Y Jerk Override", "YJerk"},
                             {"hasZJerk", "Z Jerk Override", "ZJerk"},
                             {"hasEJerk", "E Jerk Override", "EJerk"},
                             {"hasJunctionDeviation", "Junction Deviation Override", "JunctionDeviation"}};
    int row = 0;
    for (const Override& o : rows) {
        t.push_back(check(o.box, "tab_36", "formLayout_36", row, 0, o.text));
        t.push_back(field(o.value, "tab_36", "formLayout_36", row, nullptr));
        ++row;
    }
}

void retraction(std::vector<QuickFormObject>& t)
{
    const char* p = "tab_4";
    const char* l = "formLayout_5";
    struct Distance {
        const char* label;
        const char* text;
        const char* field;
        const char* byDefault;
        const char* tooltip;
    };
    const Distance rows[] = {
        {"label_17", "Distance (mm):", "RetractionDistance", "2.0",
         "The distance to retract in mm. For a Direct Drive extruder, usually 0.4 to 2.5mm is good start. For a "
         "Bowden extruder, 4 to 8.5mm works in general."},
        {"label_57", "Restart Distance (mm):", "RetractionRestartDistance", "2.0",
         "This is the restart distance after the retraction. You can put the same value as the retraction distance. "
         "For instance, if you have small blobs at the starting points, you can reduce it a bit with respect to the "
         "retraction distance to reduce those blobs."},
        {"label_60", "Lift Z (mm):", "RetractionLiftZ", "0.0",
         "Lift the nozzle after the retraction is performed. It increases the reliability of the print when you have "
         "a lot of supports or islands: it avoids to have the nozzle scrapping parts, shift layers or worst shift a "
         "part. A good value to start is 0.5mm, check also that your Z move speed is not too high."},
        {"label_58", "Minimum Travel Distance (mm):", "RetractionMinimumTravelDistance", "2.0",
         "The minimum travel distance in mm to allow the retraction to be performed."},
        {"label_59", "Minimum Extrusion Distance (mm):", "RetractionMinimumExtrusionDistance", "0.5",
         "The minimum extrusion distance in mm to allow the retraction to be performed."},
        {"label_151", "ToolChange Distance (mm):", "RetractionToolChangeDistance", "12",
         "The distance to retract the filament when another tool is used"},
        {"label_152", "ToolChange Restart Distance (mm):", "RetractionToolChangeRestartDistance", "12",
         "The distance to reprime the filament when the tool is used"},
    };
    t.push_back(check("RetractionEnabled", p, l, 0, 0, "Enabled",
                      rich({"This flag enables/disables the retraction on the extruder. It depends on the matrial "
                            "used, for most common thermoplastic this should be enabled."}),
                      true));
    int row = 1;
    for (const Distance& d : rows) {
        t.push_back(label(d.label, p, l, row, d.text, rich({d.tooltip})));
        t.push_back(field(d.field, p, l, row, d.byDefault, rich({d.tooltip})));
        ++row;
    }
}

void firstLayer(std::vector<QuickFormObject>& t)
{
    const char* p = "tab_12";
    const char* l = "formLayout_9";
    const QString i = rich({"This sets all print speed for insets, infill, top/bottom ...etc... for the first layer."});
    t.push_back(label("label_40", p, l, 0, "Layer Height (mm):", anyTip));
    t.push_back(field("FirstLayerIncrement", p, l, 0, "0.2", anyTip));
    t.push_back(label("label_35", p, l, 1, "Filament/Extruder Flow (%):", anyTip));
    t.push_back(field("FirstLayerExtruderFlow", p, l, 1, "100", anyTip));
    t.push_back(label("label_36", p, l, 2, "Bed Temperature (C):", anyTip));
    t.push_back(field("FirstLayerPlaterTemperature", p, l, 2, "55", anyTip));
    t.push_back(label("label_33", p, l, 3, "Extruder Temperature (C):", anyTip));
    t.push_back(field("FirstLayerExtruderTemperature", p, l, 3, "210", anyTip));
    t.push_back(label("label_42", p, l, 4, "Fan Speed:", anyTip));
    t.push_back(field("FirstLayerFanSpeed", p, l, 4, "0", anyTip));
    t.push_back(label("label_144", p, l, 5, "Fan Speed Percentage (%):"));
    t.push_back(field("FirstLayerFanSpeedPercentage", p, l, 5, nullptr));
    t.push_back(label("label_34", p, l, 6, "All Print Speeds:", i));
    t.push_back(field("FirstLayerAllPrintSpeed", p, l, 6, "1500", i));
    t.push_back(check("FirstLayerDetailedPrintSpeeds", p, l, 7, 0, "Detailed Print Speeds",
                      rich({"This flag enables/disables detailed print speed for inset,infill,top/bottom ... during "
                            "the first layer."})));
    t.push_back(label("label_37", p, l, 8, "Inset Print Speed:", anyTip));
    t.push_back(field("FirstLayerInsetPrintSpeed", p, l, 8, "1500", anyTip));
    t.push_back(label("label_119", p, l, 9, "External Inset Print Speed:"));
    t.push_back(field("FirstLayerLastInsetPrintSpeed", p, l, 9, nullptr));
    t.push_back(label("label_38", p, l, 10, "Infilll Print Speed:", anyTip));
    t.push_back(field("FirstLayerInfillPrintSpeed", p, l, 10, "1500", anyTip));
    t.push_back(label("label_39", p, l, 11, "Top Print Speed:", anyTip));
    t.push_back(field("FirstLayerTopPrintSpeed", p, l, 11, "1500", anyTip));
    t.push_back(label("label_129", p, l, 12, "Bottom Print Speed:"));
    t.push_back(field("FirstLayerBottomPrintSpeed", p, l, 12, "1500"));
    t.push_back(radio("FSpeedUnitmmmin", p, l, 13, 0, "Unit mm/min", true));
    t.push_back(radio("FSpeedUnitmms", p, l, 13, 1, "Unit mm/s", false));
}

}  // namespace

const std::vector<QuickFormObject>& quickFormObjects()
{
    static const std::vector<QuickFormObject> table = [] {
        std::vector<QuickFormObject> t;
        frame(t);
        temperatures(t);
        speeds(t);
        acceleration(t);
        retraction(t);
        firstLayer(t);
        return t;
    }();
    return table;
}

const std::vector<QuickFormPage>& quickFormPages()
{
    static const std::vector<QuickFormPage> table{
        {"tab_6", "tabWidget", 0, "Profile", ":/icons/data storage1.png", "verticalLayout", "QVBoxLayout"},
        {"tab_13", "tabWidget", 1, "Models", "", "verticalLayout_9", "QVBoxLayout"},
        {"tab", "tabWidget", 2, "Core", ":/icons/data2.png", "verticalLayout_2", "QVBoxLayout"},
        {"tab_2", "tabWidget", 3, "Temperatures", ":/icons/thermometer73.png", "verticalLayout_4", "QVBoxLayout"},
        {"tab_3", "tabWidget", 4, "Speeds", ":/icons/car15.png", "verticalLayout_5", "QVBoxLayout"},
        {"tab_36", "tabWidget", 5, "Acceleration", ":/icons/rocket9.png", "formLayout_36", "QFormLayout"},
        {"tab_4", "tabWidget", 6, "Retraction", ":/icons/3d34.png", "verticalLayout_6", "QVBoxLayout"},
        {"tab_12", "tabWidget", 7, "First Layer", "", "verticalLayout_12", "QVBoxLayout"},
        {"tab_5", "tabWidget", 8, "Adhesion", ":/icons/alu-heatbed-dual-power.jpg", "horizontalLayout", "QHBoxLayout"},
        {"tab_8", "tabWidget", 9, "Support", ":/icons/house67.png", "verticalLayout_16", "QVBoxLayout"},
        {"tab_14", "tabWidget", 10, "Cooling", ":/icons/mercury-thermometer-and-a-snowflake.png", "formLayout_13",
         "QFormLayout"},
        {"tab_7", "tabWidget", 11, "GCode", "", "verticalLayout_8", "QVBoxLayout"},
        {"tab_9", "tabWidget", 12, "Scheduling", ":/icons/web64.png", "verticalLayout_7", "QVBoxLayout"},
        {"tab_10", "tabWidget", 13, "Travel", "", "verticalLayout_11", "QVBoxLayout"},
        {"tab_11", "tabWidget", 14, "Time Evaluation", "", "horizontalLayout_5", "QHBoxLayout"},
        // "Core"
        {"tab_29", "tabWidget_5", 0, "General", "", "formLayout", "QFormLayout"},
        {"tab_44", "tabWidget_5", 1, "Insets", "", "formLayout_37", "QFormLayout"},
        {"tab_33", "tabWidget_5", 2, "Top/Bottom", "", "formLayout_28", "QFormLayout"},
        {"tab_30", "tabWidget_5", 3, "Infill", "", "formLayout_25", "QFormLayout"},
        {"tab_31", "tabWidget_5", 4, "Filament", "", "formLayout_26", "QFormLayout"},
        {"tab_32", "tabWidget_5", 5, "Advanced", "", "formLayout_27", "QFormLayout"},
        // "Adhesion" and its "Raft"
        {"tab_35", "tabWidget_6", 0, "Skirt and Brim", "", "formLayout_6", "QFormLayout"},
        {"tab_24", "tabWidget_6", 1, "Raft", "", "verticalLayout_19", "QVBoxLayout"},
        {"tab_41", "tabWidget_8", 0, "Core", "", "formLayout_30", "QFormLayout"},
        {"tab_42", "tabWidget_8", 1, "Thin Infill", "", "formLayout_31", "QFormLayout"},
        {"tab_43", "tabWidget_8", 2, "Thick Infill", "", "formLayout_34", "QFormLayout"},
        // "Support"
        {"tab_15", "tabWidget_2", 0, "General", "", "formLayout_8", "QFormLayout"},
        {"tab_16", "tabWidget_2", 1, "Bed Top", "", "verticalLayout_10", "QVBoxLayout"},
        {"tab_22", "tabWidget_2", 2, "Bed Bottom", "", "verticalLayout_18", "QVBoxLayout"},
        {"tab_17", "tabWidget_2", 3, "Bed Pillars", "", "verticalLayout_13", "QVBoxLayout"},
        {"tab_18", "tabWidget_2", 4, "Object Top", "", "verticalLayout_14", "QVBoxLayout"},
        {"tab_19", "tabWidget_2", 5, "Object Bottom", "", "verticalLayout_15", "QVBoxLayout"},
        {"tab_20", "tabWidget_2", 6, "Object Pillars", "", "verticalLayout_17", "QVBoxLayout"},
        {"tab_21", "tabWidget_2", 7, "Advanced", "", "formLayout_19", "QFormLayout"},
        // "GCode" and its "Tool"
        {"tab_23", "tabWidget_3", 0, "General", "", "formLayout_4", "QFormLayout"},
        {"tab_37", "tabWidget_3", 1, "Tool", "", "verticalLayout_20", "QVBoxLayout"},
        {"tab_25", "tabWidget_3", 2, "Post Processing", "", "formLayout_22", "QFormLayout"},
        {"tab_34", "tabWidget_3", 3, "Advanced", "", "formLayout_29", "QFormLayout"},
        {"tab_38", "tabWidget_7", 0, "Core", "", "formLayout_20", "QFormLayout"},
        {"tab_39", "tabWidget_7", 1, "Tool Change", "", "formLayout_32", "QFormLayout"},
        {"tab_40", "tabWidget_7", 2, "Post Tool Change", "", "formLayout_33", "QFormLayout"},
        // "Travel"
        {"tab_26", "tabWidget_4", 0, "General", "", "formLayout_10", "QFormLayout"},
        {"tab_28", "tabWidget_4", 1, "Adhesion", "", "formLayout_24", "QFormLayout"},
        {"tab_27", "tabWidget_4", 2, "Supports", "", "formLayout_23", "QFormLayout"},
    };
    return table;
}

}  // namespace quickformtest
