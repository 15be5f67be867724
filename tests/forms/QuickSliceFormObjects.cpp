/*
 * Holds the expected start state of the quick slicer's form as data, one record per listed widget
 * and one per tab page, for the tests to compare with the live form. Small builders fill in a
 * record, wrappers such as disabled() adjust it, and one function per group of pages appends its
 * records to a shared vector. The two accessors build their tables on the first call and return
 * the same ones afterwards. Names and texts are kept as plain pointers, so they have to be string
 * literals. expectPagesDrawn works on the live form instead and photographs its pages.
 */
#include "tests/forms/QuickSliceFormObjects.h"

#include <QByteArray>

#include "tests/forms/QuickFormTestTools.h"

#include "ui_quickSlice.h"

namespace quickformtest {

// Goes into a record where some rich-text tooltip is expected but its wording is not pinned; a
// record built with rich() pins the exact text instead. This value is set up during static
// initialisation, so the object table must not be asked for from another file's static
// initialiser: the records could then copy a tooltip that is still empty.
const QString anyTip = QStringLiteral("<any rich text>");

namespace {

// Fills in identity and place and leaves text, tooltip, flags, icon and group at the values the
// struct starts with, so callers set just what differs. Row and column mean what placeIn returns:
// in a form layout column 0 is the label side and 1 the field side; in a box layout the row is the
// index and the column is -1.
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

// Puts the label in column 0 of its row. Without a tooltip argument the record expects an empty
// tooltip, which is a stricter statement than anyTip.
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
    // Both nullptr and "" expect an empty field at the start, but they differ at the next
    // retranslateUi. TopLayers passes "", so a typed 5 is wiped; BottomLayers passes nullptr, so
    // its 5 stays. The flag below keeps that difference, which the text alone would lose.
    o.text = byDefault != nullptr ? byDefault : "";
    o.retranslated = byDefault != nullptr;
    o.tooltip = tooltip;
    return o;
}

// Serves push buttons, check boxes and radio buttons, hence the class name as a parameter. Mind
// the order: the class comes before the name here, while at() takes the name first. Both are plain
// strings, so swapping them compiles and shows up only when a test looks for the widget.
QuickFormObject button(const char* className, const char* name, const char* page, const char* layout, int row,
                       int column, const char* text, const QString& tooltip = QString(), bool checked = false)
{
    QuickFormObject o = at(name, className, page, layout, row, column);
    o.text = text;
    o.tooltip = tooltip;
    o.checked = checked;
    return o;
}

// Takes the column as an argument because check boxes stand on either side of a row: most head it
// in column 0, but a few, such as BlockUntilStandbyTemperature, stand in the field column 1.
QuickFormObject check(const char* name, const char* page, const char* layout, int row, int column,
                      const char* text, const QString& tooltip = QString(), bool checked = false)
{
    return button("QCheckBox", name, page, layout, row, column, text, tooltip, checked);
}

// Has no tooltip parameter, and the checked state has no default value, so each call says which
// button of its set starts checked. The scheduling page adds its tooltips to the finished records
// afterwards.
QuickFormObject radio(const char* name, const char* page, const char* layout, int row, int column,
                      const char* text, bool checked)
{
    return button("QRadioButton", name, page, layout, row, column, text, QString(), checked);
}

// An infill-kind combo box in the field column, showing "None"; `selectedAgain`: the one
// that retranslateUi selects "None" in again.
QuickFormObject kinds(const char* name, const char* page, const char* layout, int row, const QString& tooltip,
                      bool selectedAgain)
{
    // The text is the item shown at the start. The items themselves, their order and their icons
    // are not part of the record.
    QuickFormObject o = at(name, "QComboBox", page, layout, row, 1);
    o.text = "None";
    o.retranslated = selectedAgain;
    o.tooltip = tooltip;
    return o;
}

// Takes the record by value and returns it changed, so it can wrap the result of any builder, and
// of readOnly() too. The flag describes the widget's own setting and not one inherited from a
// disabled parent: the retranslate test compares it with WA_ForceDisabled.
QuickFormObject disabled(QuickFormObject o)
{
    o.enabled = false;
    return o;
}

// Not the same as disabled(): a read-only field stays enabled and can take the focus and a
// setText, but typing doesn't change it. The raft densities and the densities and overlaps of the
// support pages use this.
QuickFormObject readOnly(QuickFormObject o)
{
    o.readOnly = true;
    return o;
}

// The window, the "Profile" and "Models" pages.
void frame(std::vector<QuickFormObject>& t)
{
    // An empty page name marks a widget that stands on no tab page. The tab widget, the progress
    // bar and the slice button are stacked in one vertical layout at the indexes 0, 1 and 2, so
    // the column is -1 for each.
    QuickFormObject tabs = at("tabWidget", "QTabWidget", "", "verticalLayout_3", 0, -1);
    // One empty paragraph is not the same as no tooltip: rich() turns it into a paragraph that
    // holds a line break, and the form is expected to carry exactly that markup.
    tabs.tooltip = rich({""});
    t.push_back(tabs);
    QuickFormObject bar = at("progressBar", "QProgressBar", "", "verticalLayout_3", 1, -1);
    bar.enabled = false;
    t.push_back(bar);
    QuickFormObject slice = button("QPushButton", "pushButtonSlice", "", "verticalLayout_3", 2, -1, "Slice !",
                                   "<html><head/><body><p><span style=\" font-weight:400;\">Slice it !</span></p>"
                                   "</body></html>");
    slice.icon = ":/icons/Meat_cleaver_128.png";
    t.push_back(slice);

    t.push_back(label("label_18", "tab_6", "formLayout_7", 0, "Printer:", anyTip));
    t.push_back(label("label_19", "tab_6", "formLayout_7", 1, "Bundle:", anyTip));
    t.push_back(label("label_20", "tab_6", "formLayout_7", 2, "Profile:", anyTip));
    // The two buttons share a horizontal layout of their own, so 0 and 1 are their positions in it
    // from the start, not rows of the page's form layout.
    QuickFormObject load = button("QPushButton", "LoadProfile", "tab_6", "horizontalLayout_2", 0, -1, "Load", anyTip);
    load.icon = ":/icons/upload119.png";
    t.push_back(load);
    QuickFormObject save = button("QPushButton", "SaveProfile", "tab_6", "horizontalLayout_2", 1, -1, "Save", anyTip);
    save.icon = ":/icons/download164.png";
    t.push_back(save);

    // This box starts checked and the tree of models below starts disabled. The two states belong
    // together: while the configuration goes to all models, there is no model to choose.
    t.push_back(check("applyCfgAllMeshes", "tab_13", "verticalLayout_9", 0, -1,
                      "Apply current configuration to all models",
                      rich({"When selected apply the current configuration to all models on the bed."}), true));
    QuickFormObject tree = at("cfgTreeMeshes", "QTreeWidget", "tab_13", "verticalLayout_9", 1, -1);
    tree.enabled = false;
    t.push_back(tree);
}

void temperatures(std::vector<QuickFormObject>& t)
{
    // The page and layout names repeat in each record, so they get short local names. Only the
    // pointers are copied into the records, which works because they point to string literals.
    const char* p = "tab_2";
    const char* l = "formLayout_2";
    // The tooltips that a label shares with its field are built once and passed to both, so the
    // two can't drift apart. The check boxes on this page have no partner and get theirs in place.
    const QString a = rich({"The bed temperature is set according to the material you want to print. For instance "
                            "on PLA it will be set around 45/60 degrees, PETG 60/80 degrees, ABS around 90/120 "
                            "degrees."});
    const QString b = rich({"The extruder temperature is set according to the material you want to print. For "
                            "instance on PLA it will be set around 180/230 degrees, PETG 210/250 degrees, ABS around "
                            "210/260 degrees, Nylon around 230/260 degrees."});
    const QString c = rich({"Set the speed of the fan in general between 0 (off) and 256 (full blast)."});
    const QString e = rich({"Temperature when the extruder is not used after a Tool Change is performed."});
    t.push_back(label("label_6", p, l, 0, "Bed Temperature (C):", a));
    // The fields of this page pass nullptr: the form gives them no text, and whatever the user has
    // typed survives a second retranslateUi. The actual temperatures come from the code that uses
    // the form.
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
    // Stands in the field column, under the temperature it refers to, whereas the check box that
    // opens the block is in the label column of row 4.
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
    // The records start at row 1 of the layout, not 0. The rows are written as literal numbers on
    // this page, so inserting one in the middle means renumbering those after it.
    t.push_back(label("label_8", p, l, 1, "All Print Speeds:", g));
    t.push_back(field("AllPrintSpeed", p, l, 1, nullptr, g));
    t.push_back(label("label_9", p, l, 2, "XY Move Speed :", anyTip));
    t.push_back(field("XYMoveSpeed", p, l, 2, nullptr, anyTip));
    t.push_back(label("label_62", p, l, 3, "Z Move Speed:", anyTip));
    // The label has a tooltip but the field expects none, so anyTip must not be added here for the
    // sake of symmetry.
    t.push_back(field("ZMoveSpeed", p, l, 3, nullptr));
    t.push_back(label("label_16", p, l, 4, "Retraction Speed :", anyTip));
    t.push_back(field("RetractionSpeed", p, l, 4, nullptr, anyTip));
    t.push_back(check("UseRetractionRestartSpeed", p, l, 5, 0, "Use Retraction Restart Speed"));
    t.push_back(label("label_155", p, l, 6, "Retraction Restart Speed:"));
    t.push_back(field("RetractionRestartSpeed", p, l, 6, nullptr));
    t.push_back(label("label_106", p, l, 7, "XY  Avoid Crossing Perimeters Speed:", anyTip));
    t.push_back(field("XYAvoidCrossingPerimetersSpeed", p, l, 7, nullptr, anyTip));
    // Introduces the single speeds of rows 9 to 13. They are not disabled at the start although
    // this box is unchecked, so their records are left unwrapped.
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
    // The mm/min button has to be pushed before its partner, because the retranslate test flips
    // both in table order. Unchecking mm/min is refused by Qt, then checking mm/s switches the
    // pair, and the test expects mm/s. In the reverse order, mm/s would be checked first and
    // mm/min would then take the pair back.
    t.push_back(radio("SpeedUnitmmmin", p, l, 14, 0, "Unit mm/min", true));
    t.push_back(radio("SpeedUnitmms", p, l, 14, 1, "Unit mm/s", false));
}

void acceleration(std::vector<QuickFormObject>& t)
{
    // One row of the page: a check box in the label column that switches an override on, and the
    // field for its value next to it.
    struct Override {
        const char* box;
        const char* text;
        const char* value;
    };
    // The position in this array is the row in the layout, from 0 for the print acceleration to 7
    // for the junction deviation. A new override therefore has to be inserted where the form shows
    // it, or the rows after it are expected one off.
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
        // The value fields have neither a default nor a tooltip, and they are enabled although
        // their check boxes start unchecked.
        t.push_back(field(o.value, "tab_36", "formLayout_36", row, nullptr));
        ++row;
    }
}

void retraction(std::vector<QuickFormObject>& t)
{
    const char* p = "tab_4";
    const char* l = "formLayout_5";
    // One labelled distance; the tooltip is a single paragraph that label and field share.
    struct Distance {
        const char* label;
        const char* text;
        const char* field;
        const char* byDefault;
        const char* tooltip;
    };
    // Unlike on the pages before, each distance has a default that retranslateUi writes again.
    // Defaults are compared as texts and not as numbers, so the form's spelling counts: "12" would
    // not match "12.0", nor "2.0" a plain "2".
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
    // Checked at the start, as its last argument says. A second retranslateUi must leave the check
    // state alone, even though it rewrites the distance below.
    t.push_back(check("RetractionEnabled", p, l, 0, 0, "Enabled",
                      rich({"This flag enables/disables the retraction on the extruder. It depends on the matrial "
                            "used, for most common thermoplastic this should be enabled."}),
                      true));
    // Row 0 belongs to the check box, so the seven distances take the rows 1 to 7.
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
    // Most fields here carry a default, unlike their namesakes on the Temperatures and Speeds
    // pages, so a second retranslateUi overwrites what the user typed in them.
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
    // One of two fields on this page without a default, the other being the external inset speed
    // in row 9. A typed 50 stays after a second retranslateUi, as the behaviour tests check.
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
    // The texts are looked up letter by letter as translation sources, so the spelling here has to
    // follow the form, the three l's included. Changing it on this side alone makes the
    // translation test fail.
    t.push_back(label("label_38", p, l, 10, "Infilll Print Speed:", anyTip));
    t.push_back(field("FirstLayerInfillPrintSpeed", p, l, 10, "1500", anyTip));
    t.push_back(label("label_39", p, l, 11, "Top Print Speed:", anyTip));
    t.push_back(field("FirstLayerTopPrintSpeed", p, l, 11, "1500", anyTip));
    t.push_back(label("label_129", p, l, 12, "Bottom Print Speed:"));
    t.push_back(field("FirstLayerBottomPrintSpeed", p, l, 12, "1500"));
    // As on the Speeds page, mm/min comes first so that the flip in the retranslate test ends on
    // mm/s. This pair sits on its own page and does not exclude the other one.
    t.push_back(radio("FSpeedUnitmmmin", p, l, 13, 0, "Unit mm/min", true));
    t.push_back(radio("FSpeedUnitmms", p, l, 13, 1, "Unit mm/s", false));
}

// Builds the eight paragraphs that the tooltips of the infill-kind combos share; the closing one
// depends on the page and comes in as the argument. Neighbouring string literals without a comma
// between them join into one paragraph, as in the one on the triangle infill, so a comma added or
// lost there changes the markup.
QString kindsTip(const char* last)
{
    return rich({"There are different kind of infills to balance between print speed and solid part.",
                 "The line infill is the fastest to print, but the less solid one.",
                 "The grid infill is combining 2 line infills on the same layer, it is slower to print but more solid.",
                 "The triangle infill is based on 3 line infills on the same layer, it is slower to print than the "
                 "grid infill but stronger.",
                 "The hex infill is slower to print than the previous one, but stronger too.",
                 "The concentric infill is in general slower to print and in general not solid.",
                 "The infill density is the next major parameter to set a strong infill on your model.", last});
}

void coreGeneral(std::vector<QuickFormObject>& t)
{
    const char* p = "tab_29";
    const char* l = "formLayout";
    // Two list entries give two paragraphs; the line breaks inside an entry are only in the
    // source.
    const QString a = rich({"This is the extruder nozzle size specified in mm. This parameter is to set the print width "
                            "for insets, sparse infills and top/bottom infills. This parameter is also used for the "
                            "insets count.",
                            "If you need to specify individual print width for insets, sparse infills and top/bottom "
                            "infill, you can set such print widths in the detailed slicer."});
    // A template, since label and field have the same wording except for the blanks after
    // "height". The percent sign in "50% of" is left alone by arg(), because no digit follows it.
    const char* height = "The layer height%1in mm is the main parameter for the print quality and the time spent during "
                         "slicing and printing. The layer height should be in general strictly less than the extruder "
                         "nozzle size, for strong parts at most 50% of the nozzle diameter.";
    const QString c = rich({"The insets count specifies the number of perimeters that will create the shell during the "
                            "print. In the Quick Slice mode, the thickness will be equal to the number of insets count "
                            "multiplied by the extruder nozzle size. For instance, if you have 0.4 mm for the extruder "
                            "nozzle size and 3 insets counts, the shell thickness will be 1.2mm. If you need to specify, "
                            "the number and the width of each inset, this can be set in the Detailed Slicer."});
    const QString d = rich({"The XY Shell Thickness is derived from the Insets Count and the Extruder Nozzle size."});
    const QString e = rich({"The Z Shell Thickness is derived from the Top Layers and the Layer Height."});
    const QString f = rich({"The Z Bottom Shell Thickness is derived from the Bottom Layers and the Layer Height."});
    t.push_back(label("label_12", p, l, 0, "Extruder Nozzle size (mm):", a));
    t.push_back(field("ExtruderNozzleSize", p, l, 0, nullptr, a));
    // the label's wording has two blanks after "height"
    const QByteArray onLabel = QString(height).arg("  ").toUtf8();
    const QByteArray onField = QString(height).arg(" ").toUtf8();
    t.push_back(label("label", p, l, 1, "Layer Height (mm):", rich({onLabel.constData()})));
    t.push_back(field("LayerIncrement", p, l, 1, nullptr, rich({onField.constData()})));
    t.push_back(label("label_2", p, l, 2, "Insets Count:", c));
    t.push_back(field("InsetsCount", p, l, 2, nullptr, c));
    t.push_back(label("label_21", p, l, 3, "XY Shell Thickness (mm):", d));
    // The three shell thicknesses are derived values according to their tooltips, yet the form
    // itself marks them neither read-only nor disabled.
    t.push_back(field("XYShellThickness", p, l, 3, nullptr, d));
    t.push_back(label("label_22", p, l, 4, "Z Top Shell Thickness (mm):", e));
    t.push_back(field("ZTopShellThickness", p, l, 4, nullptr, e));
    t.push_back(label("label_130", p, l, 5, "Z Bottom Shell Thickness (mm):", f));
    t.push_back(field("ZBottomShellThickness", p, l, 5, nullptr, f));
    // A push button on the label side of the row; nothing is recorded for the field side. The same
    // goes for the check box in row 7.
    t.push_back(button("QPushButton", "CoreUseDefaultExtruder", p, l, 6, 0, "Use Default Extruder",
                       rich({"Use the Default Extruder for all printing phases"})));
    t.push_back(check("VaseMode", p, l, 7, 0, "Vase Mode", anyTip));
}

void coreInsets(std::vector<QuickFormObject>& t)
{
    const char* p = "tab_44";
    const char* l = "formLayout_37";
    const QString h = rich({"Cleanup Minimum Length is used to filter out features that are too small to print "
                            "according to the length of their perimeter."});
    const QString i = rich({"Cleanup Minimum Area is used to filter out features that are too small to print according "
                            "to their area."});
    const QString j = rich({"Miter Limit used for Inset Offsetting"});
    // The micro sign and the superscript two take several bytes in UTF-8, and the translation test
    // decodes the table's texts with fromUtf8. This source therefore has to be stored and compiled
    // as UTF-8, or the lookups won't match.
    t.push_back(label("label_110", p, l, 0, "Cleanup Maximum Length (µm):", h));
    t.push_back(field("InsetsCleanupMinimumLength", p, l, 0, "400", h));
    t.push_back(label("label_111", p, l, 1, "Cleanup Maximum Area (µm²):", i));
    t.push_back(field("InsetsCleanupMinimumArea", p, l, 1, "2400", i));
    t.push_back(label("label_112", p, l, 2, "Offset Miter Limit:", j));
    // The defaults on this page are three of the six that
    // SixCoreFieldsHoldDefaultsAndTheRestAreEmpty lists by name. A changed default has to be
    // entered there too.
    t.push_back(field("offsetMiterLimit", p, l, 2, "5.0", j));
    t.push_back(check("UseAdvancedInsets", p, l, 3, 0, "Use Advanced Insets"));
    // The rows under the unchecked "Use Advanced Insets" box start disabled, six widgets from here
    // on. The test of the disabled start states names the same six, so a widget added or freed
    // here has to change there as well.
    t.push_back(disabled(label("label_156", p, l, 4, "Extrusion Width")));
    // No builder exists for a table, so the record is made with at() and completed by hand. Header
    // texts and the row count are not recorded; the test of the insets table checks them directly.
    QuickFormObject widths = at("InsetsExtrusionWidths", "QTableWidget", p, l, 4, 1);
    widths.tooltip = rich({"Specifies the extrusion width associated to each inset, the order is from outside to inside."});
    t.push_back(disabled(widths));
    t.push_back(disabled(check("InsetsEnableExtrusionOverlaps", p, l, 5, 0, "Enable Extrusion Overlaps")));
    t.push_back(disabled(button("QPushButton", "insetsExtruderConfiguration", p, l, 5, 1, "Extruder Configuration",
                                rich({"Sets the extruder associated to the selected extrusion width."}))));
    t.push_back(disabled(button("QPushButton", "InsetsUseDefaultExtruderAll", p, l, 6, 0, "Use Default Extruder for All")));
    t.push_back(disabled(button("QPushButton", "InsetsUseDefaultExtruder", p, l, 6, 1, "Use Default Extruder")));
}

// The first two paragraphs of the density tooltips. A third one about the infill width follows at
// each use and differs between the pages, which is why it is not in the array.
const char* const densityParagraphs[] = {
    "The infill density is the next major parameter to set a strong infill on your model.",
    "It can also strongly affects the speed of the print especially for large models."};
// Neighbouring literals join into one paragraph; the blanks at the end of the source lines are
// part of the text.
const char* const overlapTip = "This sets the overlap between the infill and insets to bound them together, too "
                               "small and the print will not be strong enough, too high and there will be accuracy "
                               "issues.";
// Closes the tooltips of the "Top/Bottom" page.
const char* const quickSlicerWidth = "In the Quick Slicer mode, the width of the infill is set as the extruder nozzle "
                                     "size, you can use an Advanced Infill to customize it, or you can use the "
                                     "Detailed Slicer.";
// Closes the tooltips of the "Infill" page and of the two raft infill combos. It says "Quick
// Slice" where the other text says "Quick Slicer", and it continues differently, so the two can't
// be merged without breaking exact comparisons.
const char* const quickSliceWidth = "In the Quick Slice mode, the width of the infill is set as the extruder nozzle "
                                    "size, this can be set in the general slicing mode.";

void coreTopBottom(std::vector<QuickFormObject>& t)
{
    const char* p = "tab_33";
    const char* l = "formLayout_28";
    // The combo for the top and the one for the bottom share this tooltip, as do their labels;
    // density and overlap are handled the same way with the next two.
    const QString a = kindsTip(quickSlicerWidth);
    const QString n = rich({densityParagraphs[0], densityParagraphs[1], quickSlicerWidth});
    const QString o = rich({overlapTip});
    // The records start at row 1, and this box starts checked. Merged surfaces use the same infill
    // settings, which fits the disabled bottom rows further down.
    t.push_back(check("MergeTopAndBottomSurfaces", p, l, 1, 0, "Merge Top And Bottom Surfaces",
                      rich({"Merge Top and Bottom Surfaces to use the same infill parameters"}), true));
    t.push_back(label("label_127", p, l, 2, "Top Layers:", anyTip));
    // An empty default, not an absent one: retranslateUi writes the empty text again. The density
    // and overlap fields of this page behave the same, so a typed value is wiped there too.
    t.push_back(field("TopLayers", p, l, 2, "", anyTip));
    t.push_back(label("label_121", p, l, 3, "Top Infilll Type:", a));
    t.push_back(kinds("TopInfillType", p, l, 3, a, true));
    t.push_back(label("label_123", p, l, 4, "Infill  Density (%):", n));
    t.push_back(field("TopInfillDensity", p, l, 4, "", n));
    t.push_back(label("label_125", p, l, 5, "Infilll Overlap (%):", o));
    t.push_back(field("TopInfillOverlap", p, l, 5, "", o));
    t.push_back(check("UseAdvancedTopInfill", p, l, 6, 0, "Use Advanced Top Infill", anyTip));
    t.push_back(button("QPushButton", "SetAdvancedTopInfill", p, l, 6, 1, "Set Advanced Top Infill", anyTip));
    t.push_back(label("label_128", p, l, 7, "Bottom Layers:", anyTip));
    // The exception on this page: no default, so a typed layer count is kept. It also stays
    // enabled with its label, because the number of bottom layers is still needed when the infill
    // settings are merged.
    t.push_back(field("BottomLayers", p, l, 7, nullptr, anyTip));
    // From here to the end of the page the widgets start disabled, eight in all, the same eight
    // that the test of the disabled start states lists for this page.
    t.push_back(disabled(label("label_122", p, l, 8, "Bottom Infilll Type:", a)));
    // Disabled and yet reset: retranslateUi selects "None" again whether or not the combo is
    // enabled. The two properties are independent, so the wrapper goes around a record that still
    // says true.
    t.push_back(disabled(kinds("BottomInfillType", p, l, 8, a, true)));
    t.push_back(disabled(label("label_124", p, l, 9, "Infill  Density (%):", n)));
    t.push_back(disabled(field("BottomInfillDensity", p, l, 9, "", n)));
    t.push_back(disabled(label("label_126", p, l, 10, "Infill Overlap (%):", o)));
    t.push_back(disabled(field("BottomInfillOverlap", p, l, 10, "", o)));
    t.push_back(disabled(check("UseAdvancedBottomInfill", p, l, 11, 0, "Use Advanced Bottom Infill", anyTip)));
    t.push_back(disabled(button("QPushButton", "SetAdvancedBottomInfill", p, l, 11, 1, "Set Advanced Bottom Infill",
                                anyTip)));
}

void coreInfillFilamentAdvanced(std::vector<QuickFormObject>& t)
{
    // The page names are written out in the records of the first two pages; the local names p and
    // l appear only for the third, where the rows are more numerous.
    const QString b = kindsTip(quickSliceWidth);
    const QString o = rich({densityParagraphs[0], densityParagraphs[1], quickSliceWidth});
    t.push_back(label("label_4", "tab_30", "formLayout_25", 0, "Infilll Type:", b));
    t.push_back(kinds("InfillType", "tab_30", "formLayout_25", 0, b, true));
    t.push_back(label("label_5", "tab_30", "formLayout_25", 1, "Infill  Density (%):", o));
    // No default here, in contrast to the density fields for top and bottom: what the user typed
    // stays.
    t.push_back(field("InfillDensity", "tab_30", "formLayout_25", 1, nullptr, o));
    t.push_back(label("label_91", "tab_30", "formLayout_25", 2, "Infilll Overlap (%):", rich({overlapTip})));
    // The overlap tooltip is on the label alone; the field expects none.
    t.push_back(field("InfillOverlap", "tab_30", "formLayout_25", 2, nullptr));
    t.push_back(check("UseAdvancedInfill", "tab_30", "formLayout_25", 3, 0, "Use Advanced Infill", anyTip));
    t.push_back(button("QPushButton", "SetAdvancedInfill", "tab_30", "formLayout_25", 3, 1, "Set Advanced Infill",
                       anyTip));

    // The fields of the filament page have no defaults, so they are empty until the code that uses
    // the form fills them.
    const QString r = rich({"This is the diameter of your filament, measure it as accuratly as you can on about one "
                            "meter. Bigger mean more extrusion, smaller less extrusion. For fine tuning please use the "
                            "Filament/Extruder flow parameter."});
    const QString q = rich({"This parameter allows to fine tune the extrusion flow. The amount of material extruded is "
                            "multiplied by this parameter."});
    t.push_back(label("label_10", "tab_31", "formLayout_26", 0, "Filament Diameter (mm):", r));
    t.push_back(field("FilamentDiameter", "tab_31", "formLayout_26", 0, nullptr, r));
    t.push_back(label("label_11", "tab_31", "formLayout_26", 1, "Filament/Extruder Flow (%):", q));
    t.push_back(field("FilamentExtruderFlow", "tab_31", "formLayout_26", 1, nullptr, q));
    t.push_back(label("label_63", "tab_31", "formLayout_26", 2, "Filament Density (g.cm-3):", anyTip));
    t.push_back(field("FilamentDensity", "tab_31", "formLayout_26", 2, nullptr, anyTip));
    t.push_back(label("label_64", "tab_31", "formLayout_26", 3, "Filament Cost (Money/Kg):", anyTip));
    t.push_back(field("FilamentCost", "tab_31", "formLayout_26", 3, nullptr, anyTip));

    const char* p = "tab_32";
    const char* l = "formLayout_27";
    // The empty string at the end is a paragraph of its own, which rich() turns into one with a
    // line break. It belongs to the expected markup, so dropping it would make the exact
    // comparison fail. The blank before the closing quote in the next tooltip counts in the same
    // way.
    const QString s = rich({"This is the polygon clean distance enabling polygon simplification.",
                            "For desktop FDM printer with a 0.4mm nozzle it works well with the default settings of 10.0.",
                            "If you have a very high precision printer, SLA or SLS style you can set it to 0.0 to have "
                            "all the details.",
                            "For a large FDM printer you can increase the value above 10.0, this allows to reduce the "
                            "number of line segments that can be a bottleneck.",
                            ""});
    const QString v = rich({"When enabled Slice From the given Z Height. ",
                            "Do not forget to disable Slice From Bed in the GCode tab."});
    t.push_back(label("label_120", p, l, 0, "Polygon Clean Distance:", s));
    t.push_back(field("polygonCleanDistance", p, l, 0, "10.0", s));
    t.push_back(check("PerformPolygonsUnion", p, l, 1, 0, "Perform Polygons Union",
                      rich({"When enabled Perform Polygons Union during the vectorization stage. Enabled by default.",
                            ""}),
                      true));
    // Starts unchecked, while the union box above it starts checked. That box and the merge box of
    // the "Top/Bottom" page are the two checked ones under "Core", which a test pins as a set.
    t.push_back(check("KeepOnlyPolygonShells", p, l, 2, 0, "Keep Only Polygon Shells",
                      rich({"When Enabled Keep Only Polygon Shells.",
                            "This is useful if you have holes in a part that you want to remove, or an hallowed part "
                            "that you want to turn in a solid."})));
    // The check box and the field beside it have names that differ in the first letter's case
    // only. Object names are compared with case, so they are two separate widgets, and the record
    // has to keep the case right; the next row has the same pairing.
    t.push_back(check("SliceFrom", p, l, 3, 0, "Slice From (mm):", v));
    t.push_back(field("sliceFrom", p, l, 3, "0.0", v));
    t.push_back(check("SliceTo", p, l, 4, 0, "Slice To (mm):", anyTip));
    t.push_back(field("sliceTo", p, l, 4, "0.0", anyTip));
}

void adhesion(std::vector<QuickFormObject>& t)
{
    const char* p = "tab_35";
    const char* l = "formLayout_6";
    // Each feature has its check box on the label side and its "Configure" button on the field
    // side. The button is enabled although the box starts unchecked.
    t.push_back(check("Skirt", p, l, 0, 0, "Skirt",
                      rich({"This flag enables/disables the Skirt feature.",
                            "This creates a skirt of a given height around the object in order to avoid warping.",
                            "This can also be used to purge old filament before printing when set to one layer for "
                            "instance."})));
    t.push_back(button("QPushButton", "SkirtButton", p, l, 0, 1, "Configure"));
    t.push_back(check("Brim", p, l, 1, 0, "Brim",
                      rich({"The brim is extending outwards your object to improve its adhesion to the plater. It is "
                            "less strong than the raft and it uses less material."})));
    t.push_back(button("QPushButton", "BrimButton", p, l, 1, 1, "Configure"));

    // From here on the records belong to the first raft page. The records already pushed hold
    // copies of the old pointers, so reassigning p and l does not move them.
    p = "tab_41";
    l = "formLayout_30";
    t.push_back(check("Raft", p, l, 0, 0, "Raft",
                      rich({"A raft is used to ensure a strong adhesion of your object to the plater, it creates "
                            "several layers where your object will sit onto."})));
    t.push_back(button("QPushButton", "RaftButton", p, l, 0, 1, "Configure"));
    t.push_back(button("QPushButton", "raftPerimeterDftExtruderConfiguration", p, l, 1, 0, "Use Default Extruder",
                       rich({"Use the Default Extruder for perimeters"})));
    t.push_back(button("QPushButton", "raftPerimeterExtruderConfiguration", p, l, 1, 1,
                       "Perimeter Extruder Configuration",
                       rich({"Open the dialog to configure the Perimeter Extruder for the Raft"})));
    // Stands on the field side of row 2; no record is made for the label side.
    t.push_back(button("QPushButton", "raftDftExtruderAll", p, l, 2, 1, "Use Default Extruder for All",
                       rich({"Use the Default Extruder for all extruders of this print phase"})));

    // The thin and the thick raft layer have pages of the same build, so one struct holds the
    // names and texts that differ. Its members are all plain strings filled by position: two
    // swapped entries compile without complaint and surface only as a failing test.
    struct Raft {
        const char* page;
        const char* layout;
        const char* typeLabel;
        const char* typeText;
        const char* typeTip;
        const char* type;
        const char* densityLabel;
        const char* densityText;
        const char* density;
        const char* overlapLabel;
        const char* overlapText;
        const char* overlap;
        const char* infillButton;
        const char* infillText;
        const char* infillTip;
        const char* extruderButton;
        const char* extruderText;
        const char* extruderTip;
        const char* defaultButton;
    };
    // The label names follow no scheme. The density label, for example, is label_149 on the thin
    // page and label_146 on the thick one, so they can't be derived and are spelled out.
    const Raft layers[] = {
        {"tab_42", "formLayout_31", "label_147", "Thin Infill Type:",
         "Sets the infill used for the Thin Interface Layer of the Raft.", "RaftThinInfillType", "label_149",
         "Thin Infill Density (%):", "RaftThinInfillDensity", "label_148", "Thin Infill Overlap (%):",
         "RaftThinInfillOverlap", "raftThinInfillConfiguration", "Thin Infill Configuration",
         "Open the infill dialog to configure the Thin Infill", "raftThinExtruderConfiguration",
         "Thin Extruder Configuration", "Open the dialog to configure the Extruder used for the Thin Infill",
         "raftThinDftExtruderConfiguration"},
        {"tab_43", "formLayout_34", "label_145", "Thick Infill Type:",
         "Sets the infill used for the Thick Interface Layer of the Raft.", "RaftThickInfillType", "label_146",
         "Thick Infill Density (%):", "RaftThickInfillDensity", "label_150", "Thick Infill Overlap (%):",
         "RaftThickInfillOverlap", "raftThickInfillConfiguration", "Thick Infill Configuration",
         "Open the infill dialog to configure the Thick Infill", "raftThickExtruderConfiguration",
         "Thick Extruder Configuration", "Open the dialog to configure the Extruder used for the Thick Infill",
         "raftThickDftExtruderConfiguration"},
    };
    for (const Raft& r : layers) {
        t.push_back(label(r.typeLabel, r.page, r.layout, 0, r.typeText, rich({r.typeTip})));
        // False, because the form does not select an item again in these two combos: an index of 3
        // set on the thin one is still 3 after a second retranslateUi, while the combos under
        // "Core" go back to 0.
        t.push_back(kinds(r.type, r.page, r.layout, 0, kindsTip(quickSliceWidth), false));
        t.push_back(label(r.densityLabel, r.page, r.layout, 1, r.densityText));
        // Read-only but without a default: the user can't type a density, code can set one, and a
        // second retranslateUi does not clear it. The overlap two lines down is an ordinary field
        // that takes typing.
        t.push_back(readOnly(field(r.density, r.page, r.layout, 1, nullptr)));
        t.push_back(label(r.overlapLabel, r.page, r.layout, 2, r.overlapText));
        t.push_back(field(r.overlap, r.page, r.layout, 2, nullptr));
        t.push_back(button("QPushButton", r.infillButton, r.page, r.layout, 3, 0, r.infillText, rich({r.infillTip})));
        t.push_back(button("QPushButton", r.extruderButton, r.page, r.layout, 3, 1, r.extruderText,
                           rich({r.extruderTip})));
        // The only recorded widget of row 4, on the field side, below the extruder button that it
        // belongs to.
        t.push_back(button("QPushButton", r.defaultButton, r.page, r.layout, 4, 1, "Use Default Extruder",
                           rich({"Use the Default Extruder for this extruder"})));
    }
}

// Adds the name of the group box that surrounds a widget and keeps page and layout as they are.
// Works on a copy, like the other wrappers.
QuickFormObject inGroup(QuickFormObject o, const char* group)
{
    o.group = group;
    return o;
}

void supportGeneral(std::vector<QuickFormObject>& t)
{
    const char* p = "tab_15";
    const char* l = "formLayout_8";
    t.push_back(check("SupportGenerateSupports", p, l, 0, 0, "Generate Supports", anyTip));
    t.push_back(label("label_26", p, l, 1, "Overhangs Angle (deg.):", anyTip));
    // The one field of this page, with a default that is written again; the check boxes around it
    // start unchecked.
    t.push_back(field("overhangsAngle", p, l, 1, "45", anyTip));
    t.push_back(check("SupportGenerateBedSupports", p, l, 2, 0, "Generate Bed Supports", anyTip));
    t.push_back(check("SupportGenerateObjectSupports", p, l, 3, 0, "Generate Object Supports", anyTip));
    t.push_back(check("SupportUserFiltering", p, l, 4, 0, "Filter according to user selection", anyTip));
    t.push_back(check("SupportUserGeneration", p, l, 5, 0, "Generate based on user selection", anyTip));
    t.push_back(button("QPushButton", "SupportsUseDefaultExtruder", p, l, 6, 0, "Use Default Extruder", anyTip));

    // Switches to the "Advanced" support page. The rows begin at 0 again because the layout is
    // another one.
    p = "tab_21";
    l = "formLayout_19";
    const QString a = rich({"Minimum Layer Height that can be used for a support to match the air gap"});
    const QString b = rich({"Maximum Layer Height that can be used for a support to match the air gap"});
    // The first argument consists of two joined literals and is one paragraph, so this tooltip has
    // three paragraphs in all.
    const QString c = rich({"This parameter is used to merge more/less polygons together through an offset "
                            "out/union/offset in",
                            "If the value is small, it will reduce the area of polygons but increase slightly the "
                            "number of islands: more time to compute the supports. If the surface is too small, "
                            "supports will be too weak.",
                            "Similarly, if the value is big, it increases the area of polygons and it reduces the "
                            "number of islands. It takes more material and more time to print supports."});
    t.push_back(label("label_137", p, l, 0, "Minimum Layer Height Threshold (µm) :", a));
    // Neither height threshold has a default, while the offset distance below starts with "4" and
    // gets it back at each retranslateUi.
    t.push_back(field("SupportMinLayerHeightThreshold", p, l, 0, nullptr, a));
    t.push_back(label("label_138", p, l, 1, "Maximum Layer Height Threshold (µm) :", b));
    t.push_back(field("SupportMaxLayerHeightThreshold", p, l, 1, nullptr, b));
    t.push_back(label("label_104", p, l, 2, "Offset In/Out Distance (mm):", c));
    t.push_back(field("SupportOffsetInOutDistance", p, l, 2, "4", c));
    t.push_back(check("SupportDebug", p, l, 3, 0, "Debug", anyTip));
}

// The six feature pages: a group box holding its form layout; the interface pages open
// with an air gap (but "Bed Bottom"), the pillar pages close with their conic bottom.
void supportFeatures(std::vector<QuickFormObject>& t)
{
    // What differs between the six pages. The entries are filled by position and nearly all are
    // strings, so their order has to follow the members exactly. A nullptr in airGap or conicBox
    // leaves out the whole block of rows that belongs to it.
    struct Feature {
        const char* page;
        const char* pageLayout;
        const char* group;
        const char* title;
        const char* layout;
        const char* airGapLabel;  // nullptr: no air-gap row
        const char* airGap;
        const char* firstLabel;
        const char* firstText;
        const char* first;
        const char* offsetLabel;
        const char* offset;
        const char* enlargeLabel;
        const char* enlarge;
        const char* typeLabel;
        const char* type;
        const char* densityLabel;
        const char* density;
        const char* overlapLabel;
        const char* overlapText;
        const char* overlap;
        // Given explicitly, since it can't be counted from the rows above. With an air gap the
        // overlap is in row 6 and the buttons in 7; without one these are 5 and 6. "Bed Pillars"
        // has no air gap but still puts its buttons in row 7.
        int buttonsRow;
        const char* infillButton;
        const char* extruderButton;
        const char* extruderText;
        const char* defaultButton;
        const char* conicBox;  // nullptr: no conic bottom
        const char* heightLabel;
        const char* height;
        const char* angleLabel;
        const char* angle;
    };
    const char* infillExtruder = "Infill Extruder Configuration";
    // The blank at the front belongs to the text of the pillar pages' buttons and is compared with
    // the rest.
    const char* pillarsExtruder = " Infill Extruder Configuration";
    const Feature features[] = {
        {"tab_16", "verticalLayout_10", "groupBox_6", "Top Interface Layers", "formLayout_14", "label_27",
         "SupportAirGapLayers", "label_30", "Thickness (mm):", "SupportBedTopThickness", "label_43",
         "SupportBedTopOffsetDistance", "label_49", "SupportBedTopEnlargeSmallSurfaceTo", "label_28",
         "SupportBedTopInfillType", "label_29", "SupportBedTopInfillDensity", "label_131", "Infill Overlap (%):",
         "SupportBedTopInfillOverlap", 7, "SupportBedTopInfillConfiguration",
         "SupportBedTopInfillExtruderConfiguration", infillExtruder, "SupportBedTopInfillDftExtruderConfiguration",
         nullptr, nullptr, nullptr, nullptr, nullptr},
        {"tab_22", "verticalLayout_18", "groupBox_9", "Bottom Interface Layers", "formLayout_21", nullptr, nullptr,
         "label_113", "Thickness (mm):", "SupportBedBottomThickness", "label_44", "SupportBedBottomOffsetDistance",
         "label_50", "SupportBedBottomEnlargeSmallSurfaceTo", "label_114", "SupportBedBottomInfillType", "label_115",
         "SupportBedBottomInfillDensity", "label_132", "Infill Overlap (%):", "SupportBedBottomInfillOverlap", 6,
         "SupportBedBottomInfillConfiguration", "SupportBedBottomInfillExtruderConfiguration", infillExtruder,
         "SupportBedBottomInfillDftExtruderConfiguration", nullptr, nullptr, nullptr, nullptr, nullptr},
        // row 6 stays empty
        {"tab_17", "verticalLayout_13", "groupBox_2", "Pillars", "formLayout_15", nullptr, nullptr, "label_79",
         "Clearance Distance (mm):", "SupportBedClearance", "label_45", "SupportBedOffsetDistance", "label_52",
         "SupportBedEnlargeSmallSurfaceTo", "label_31", "SupportBedInfillType", "label_32",
         "SupportBedInfillPercentage", "label_133", "Infilll Overlap (%):", "SupportBedInfillOverlap", 7,
         "SupportBedPillarsInfillConfiguration", "SupportBedPillarsInfillExtruderConfiguration", pillarsExtruder,
         "SupportBedPillarsInfillDftExtruderConfiguration", "SupportBedConicBase", "label_80",
         "SupportBedEnlargeFromLayer", "label_81", "coneOverhangsAngle"},
        {"tab_18", "verticalLayout_14", "groupBox_7", "Top Interface Layers", "formLayout_16", "label_82",
         "SupportObjTopAirGap", "label_92", "Thickness (mm):", "SupportObjTopThickness", "label_46",
         "SupportObjTopOffsetDistance", "label_53", "SupportObjTopEnlargeSmallSurfaceTo", "label_93",
         "SupportObjTopInfillType", "label_94", "SupportObjTopInfillDensity", "label_135", "Infill Overlap (%):",
         "SupportObjTopInfillOverlap", 7, "SupportObjTopInfillConfiguration",
         "SupportObjTopInfillExtruderConfiguration", infillExtruder, "SupportObjTopInfillDftExtruderConfiguration",
         nullptr, nullptr, nullptr, nullptr, nullptr},
        {"tab_19", "verticalLayout_15", "groupBox_8", "Bottom Interface Layers", "formLayout_17", "label_95",
         "SupportObjBottomAirGap", "label_98", "Thickness (mm):", "SupportObjBottomThickness", "label_47",
         "SupportObjBottomOffsetDistance", "label_54", "SupportObjBottomEnlargeSmallSurfaceTo", "label_96",
         "SupportObjBottomInfillType", "label_97", "SupportObjBottomInfillDensity", "label_136",
         "Infill Overlap (%):", "SupportObjBottomInfillOverlap", 7, "SupportObjBottomInfillConfiguration",
         "SupportObjBottomInfillExtruderConfiguration", infillExtruder,
         "SupportObjBottomInfillDftExtruderConfiguration", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"tab_20", "verticalLayout_17", "groupBox_3", "Pillars", "formLayout_18", nullptr, nullptr, "label_101",
         "Clearance Distance (mm):", "SupportObjClearance", "label_48", "SupportObjOffsetDistance", "label_105",
         "SupportObjEnlargeSmallSurfaceTo", "label_99", "SupportObjInfillType", "label_100",
         "SupportObjInfillPercentage", "label_134", "Infill Overlap (%):", "SupportObjInfillOverlap", 6,
         "SupportObjPillarsInfillConfiguration", "SupportObjPillarsInfillExtruderConfiguration", pillarsExtruder,
         "SupportObjPillarsInfillDftExtruderConfiguration", "SupportObjConicBase", "label_102",
         "SupportObjConicBottomHeight", "label_103", "SupportObjConeAngle"},
    };
    const QString typeTip = rich({"Type of infill used"});
    for (const Feature& f : features) {
        // The group box is the first item in the page's own layout and is pushed directly, without
        // a group, because it does not stand inside itself. Its title goes into the record's text.
        QuickFormObject box = at(f.group, "QGroupBox", f.page, f.pageLayout, 0, -1);
        box.text = f.title;
        t.push_back(box);
        // The contents of the box are gathered here first, so that the group name is added in one
        // place at the end and no single row can lack it.
        std::vector<QuickFormObject> rows;
        const char* p = f.page;
        const char* l = f.layout;
        int row = 0;
        if (f.airGap != nullptr) {
            rows.push_back(label(f.airGapLabel, p, l, row, "Air Gap (mm):", anyTip));
            // The field advances the row, its label in the statement before does not, so both get
            // the same number. Each pair below keeps this order; an increment on the label would
            // move the field one row down.
            rows.push_back(field(f.airGap, p, l, row++, "0.2", anyTip));
        }
        rows.push_back(label(f.firstLabel, p, l, row, f.firstText, anyTip));
        // The first value is a thickness on the interface pages and a clearance on the pillar
        // pages. The default is 0.4 for either, so only label and names vary.
        rows.push_back(field(f.first, p, l, row++, "0.4", anyTip));
        // The offset and the enlargement, each with its label, start disabled on all six pages,
        // but their defaults are still expected in the fields.
        rows.push_back(disabled(label(f.offsetLabel, p, l, row, "Offset Distance (mm):", anyTip)));
        rows.push_back(disabled(field(f.offset, p, l, row++, "0.0", anyTip)));
        rows.push_back(disabled(label(f.enlargeLabel, p, l, row, "Enlarge small surface to (mm²):")));
        rows.push_back(disabled(field(f.enlarge, p, l, row++, "4.0")));
        rows.push_back(label(f.typeLabel, p, l, row, "Infill Type:", typeTip));
        // True on all six pages: a second retranslateUi selects "None" again, as for the combos
        // under "Core" and unlike the two of the raft.
        rows.push_back(kinds(f.type, p, l, row++, typeTip, true));
        rows.push_back(label(f.densityLabel, p, l, row, "Infill Density (%):", anyTip));
        // Density and overlap can't be typed into here, and unlike the raft densities they do have
        // defaults, 30 and 15, which retranslateUi writes again.
        rows.push_back(readOnly(field(f.density, p, l, row++, "30", anyTip)));
        rows.push_back(label(f.overlapLabel, p, l, row, f.overlapText));
        // No increment after the overlap, because the next line sets the row anew.
        rows.push_back(readOnly(field(f.overlap, p, l, row, "15")));
        // Two buttons share this row and the third goes under them. On "Bed Pillars" the buttons
        // take the rows 7 and 8, the conic box 9, the height 10 and the angle 11; on "Object
        // Pillars" each of these is one less.
        row = f.buttonsRow;
        rows.push_back(button("QPushButton", f.infillButton, p, l, row, 0, "Infill Configuration", anyTip));
        rows.push_back(button("QPushButton", f.extruderButton, p, l, row++, 1, f.extruderText, anyTip));
        rows.push_back(button("QPushButton", f.defaultButton, p, l, row++, 1, "Use Default Extruder", anyTip));
        if (f.conicBox != nullptr) {
            rows.push_back(check(f.conicBox, p, l, row++, 0, "Conic Bottom", anyTip));
            rows.push_back(label(f.heightLabel, p, l, row, "Conic Bottom Height (mm):", anyTip));
            rows.push_back(field(f.height, p, l, row++, "10", anyTip));
            rows.push_back(label(f.angleLabel, p, l, row, "Cone Angle (deg.):", anyTip));
            rows.push_back(field(f.angle, p, l, row, "30", anyTip));
        }
        // Each record is copied with the group name filled in; page and layout already name the
        // places inside the box.
        for (const QuickFormObject& o : rows)
            t.push_back(inGroup(o, f.group));
    }
}

void cooling(std::vector<QuickFormObject>& t)
{
    const char* p = "tab_14";
    const char* l = "formLayout_13";
    // A closing remark that both smoothing tooltips share. It begins with a blank because it is
    // appended straight after the full stop of the text before it.
    const char* nb = " <span style=\" font-weight:600;\">NB:</span> All extrusion flow rates between printing phases "
                     "inside each slice are not modified.";
    // Kept as a QByteArray because joining the two parts needs storage of its own, while rich()
    // takes plain pointers. The variable lives until the function ends, so constData() is valid
    // where the record is made.
    const QByteArray fwd = QByteArray(
        "Forward Slice Smoothing reduces uniformally speeds from one layer to the next layer if the speed difference "
        "is above the ratio. Forward Slice Smoothing can be used to prevent cold or under-extrusion when moving "
        "forward from a slow speed slice to a higher speed one (typically from the first layer to the next ones), "
        "this helps the hotend to build up progressively the temperature.") + nb;
    const QByteArray bwd = QByteArray(
        "Backward Slice Smoothing reduces uniformally speeds from one layer to the previous layer if the speed "
        "difference is above the given ratio. Backward Slice Smoothing can be used to prevent hot or over-extrusion "
        "when moving from a fast speed slice to a slow speed one (typically from a large surface area to a layer "
        "where a small area is printed with some details), this helps the hotend to reduce progressively the "
        "temperature.") + nb;
    // One sentence for both directions: arg() puts in "previous" for the forward ratio and "next"
    // for the backward one.
    const QString ratio = QStringLiteral("This is the maximum ratio that should be strictly greater or equal to 1.0, any "
                                         "speed for a given printing phase above this is clamped to the speed of the "
                                         "%1 slice multiplied by this ratio.");
    const QByteArray previous = ratio.arg("previous").toUtf8();
    const QByteArray next = ratio.arg("next").toUtf8();

    // The builder has no parameter for an icon, so the record is completed in a variable before it
    // is pushed; the fan box below is handled the same way. Both override boxes start checked.
    QuickFormObject speed = check("CoolingSpeedOverrides", p, l, 0, 0, "Speed  Overrides", anyTip, true);
    speed.icon = ":/icons/car15.png";
    t.push_back(speed);
    t.push_back(label("label_86", p, l, 1, "Minimum XY Move Speed:", anyTip));
    // The label has a tooltip and the field has none, which holds for the plain limits and
    // thresholds of this page. Just the two ratio fields carry the tooltip of their label.
    t.push_back(field("CoolingMinimumXYMoveSpeed", p, l, 1, nullptr));
    t.push_back(label("label_88", p, l, 2, "Minimum Print Speed:", anyTip));
    t.push_back(field("CoolingMinimumPrintSpeed", p, l, 2, nullptr));
    t.push_back(label("label_87", p, l, 3, "Threshold Layer Time (s):", anyTip));
    t.push_back(field("CoolingThresholdSpeedLayerTime", p, l, 3, "30"));
    QuickFormObject fan = check("CoolingFanOverrides", p, l, 4, 0, "Fan Overrides", anyTip, true);
    fan.icon = ":/icons/computer124.png";
    t.push_back(fan);
    t.push_back(label("label_89", p, l, 5, "Maximum Speed:", anyTip));
    t.push_back(field("CoolingMaximumSpeed", p, l, 5, nullptr));
    t.push_back(label("label_143", p, l, 6, "Maximum Speed Percentage (%):"));
    t.push_back(field("CoolingMaximumSpeedPercentage", p, l, 6, nullptr));
    t.push_back(label("label_90", p, l, 7, "Threshold Layer Time (s):", anyTip));
    t.push_back(field("CoolingThresholdFanLayerTime", p, l, 7, "30"));
    // The rows jump from 7 to 10. Forward smoothing starts checked and the backward one in row 12
    // doesn't, so the two records differ in their last argument.
    t.push_back(check("CoolingFwdSliceSpeedSmoothing", p, l, 10, 0, "Fwd Slice Speed Smoothing",
                      rich({fwd.constData()}), true));
    t.push_back(label("label_116", p, l, 11, "Fwd Max Speed Ratio:", rich({previous.constData()})));
    // The ratio is written with two decimals in the form and compared as text, so "1.3" would not
    // do.
    t.push_back(field("CoolingFwdMaxSpeedRatio", p, l, 11, "1.30", rich({previous.constData()})));
    t.push_back(check("CoolingBwdSliceSpeedSmoothing", p, l, 12, 0, "Bwd Slice Speed Smoothing",
                      rich({bwd.constData()})));
    t.push_back(label("label_117", p, l, 13, "Bwd Max Speed Ratio:", rich({next.constData()})));
    t.push_back(field("CoolingBwdMaxSpeedRatio", p, l, 13, "2.00", rich({next.constData()})));
    // The third unit pair, again with mm/min first: the retranslate test flips the buttons in this
    // order and expects mm/s to end up checked.
    t.push_back(radio("CoolUnitmmmin", p, l, 14, 0, "Unit mm/min", true));
    t.push_back(radio("CoolUnitmms", p, l, 14, 1, "Unit mm/s", false));
}

void gcode(std::vector<QuickFormObject>& t)
{
    const char* p = "tab_23";
    const char* l = "formLayout_4";
    const QString origin = QStringLiteral("This sets the Origin on your %1 Axis according to the Home on your printer.");
    // Each entry holds the object name, the button's text and the end of its tooltip. The order
    // matters, because the place in the layout is computed from the index.
    const char* edits[][3] = {{"pushButtonEditStartGCode", "Edit Start GCode", "start of the GCode file"},
                              {"pushButtonEditEndGCode", "Edit End GCode", "end of the GCode file"},
                              {"pushButtonEditStartLayerGCode", "Edit Layer Start GCode", "start of the layer"},
                              {"pushButtonEditEndLayerGCode", "Edit Layer End GCode", "end of the layer"}};
    for (int i = 0; i < 4; ++i) {
        const QByteArray tip = QByteArray("This sets the GCode commands at the ") + edits[i][2];
        // Lays the four buttons out two by two: index 2, the layer start, gives row 2 / 2 = 1 and
        // column 2 % 2 = 0; index 3 stands beside it in column 1.
        t.push_back(button("QPushButton", edits[i][0], p, l, i / 2, i % 2, edits[i][1], rich({tip.constData()})));
    }
    const char* origins[][3] = {{"label_23", "Origin X (mm):", "OriginX"},
                                {"label_24", "Origin Y (mm):", "OriginY"},
                                {"label_25", "Origin Z (mm):", "OriginZ"}};
    for (int i = 0; i < 3; ++i) {
        // The axis letter is counted up from X, so i = 1 gives Y and i = 2 gives Z. This ties the
        // loop to the order of the array above. The rows start at 3, under the two rows of buttons
        // and the gap in row 2.
        const QByteArray tip = origin.arg(QChar('X' + i)).toUtf8();
        t.push_back(label(origins[i][0], p, l, 3 + i, origins[i][1], rich({tip.constData()})));
        t.push_back(field(origins[i][2], p, l, 3 + i, "0.0", rich({tip.constData()})));
    }
    t.push_back(label("label_109", p, l, 6, "Dialect:", anyTip));
    // Made with at() and not with kinds(), since its items are dialects and not infill kinds, and
    // it shows "RepRap" instead of "None" at the start.
    QuickFormObject dialect = at("gcodeDialect", "QComboBox", p, l, 6, 1);
    dialect.text = "RepRap";
    dialect.tooltip = anyTip;
    t.push_back(dialect);
    t.push_back(check("ResetExtruderEachLayer", p, l, 7, 0, "Reset Extruder for each Layer"));
    t.push_back(check("UseFirmwareRetraction", p, l, 8, 0, "Use Firmware Retraction",
                      rich({"When enabled use the firmware retraction, you have to supply the custom gcode for the "
                            "retraction and deretraction.",
                            ""})));
    t.push_back(label("label_107", p, l, 9, "Firmware Retraction:", anyTip));
    t.push_back(field("FirmwareRetraction", p, l, 9, nullptr, anyTip));
    t.push_back(label("label_108", p, l, 10, "Firmware DeRetraction:", anyTip));
    t.push_back(field("FirmwareDeRetraction", p, l, 10, nullptr, anyTip));
    // Rows 11 has a check box on each side, so the one on the right needs column 1. This one
    // starts checked, which its tooltip relates to "Slice From" on another page.
    t.push_back(check("SliceFromBed", p, l, 11, 0, "Slice from the Bed",
                      rich({"Force slicing from the bed, moving down parts to touch the bed.",
                            "If you enabled Slice From you will probably need to turn it off."}),
                      true));
    t.push_back(check("AvoidBurningPrintSurface", p, l, 11, 1, "Avoid Burning Print Surface",
                      rich({"Raise by 15mm the hotend to avoid damaging the print surface while blocked waiting for "
                            "the hotend temperature to be reached"})));
    // Stands in the field column with no record for the label side of row 12.
    t.push_back(check("HasIndividualObjects", p, l, 12, 1, "Has Individual Objects"));

    // The quotation marks around "real" are written as entities because the tooltip is compared as
    // markup and not as displayed text.
    const QString tool = rich({"The name of the tool. It can be anything meaningful for you from a configuration point "
                               "of view.",
                               "The &quot;real&quot; tool must be set in the Tool Change."});
    t.push_back(label("label_61", "tab_38", "formLayout_20", 0, "Tool:", tool));
    t.push_back(field("gCodeTool", "tab_38", "formLayout_20", 0, "T0", tool));
    const char* offsets[][3] = {{"label_51", "Tool Offset X (mm):", "gCodeOffsetX"},
                                {"label_55", "Tool Offset Y (mm):", "gCodeOffsetY"},
                                {"label_56", "Tool Offset Z (mm):", "gCodeOffsetZ"}};
    for (int i = 0; i < 3; ++i) {
        // Row 0 holds the tool's name, so the three offsets go into the rows 1 to 3.
        t.push_back(label(offsets[i][0], "tab_38", "formLayout_20", 1 + i, offsets[i][1], anyTip));
        t.push_back(field(offsets[i][2], "tab_38", "formLayout_20", 1 + i, "0.0", anyTip));
    }
    const QString change = rich({"This the GCode script executed to perform the Tool Change. Typically, it should "
                                 "contain at least the gcode tool command, for instance: T0.",
                                 "If you want to perform any specific action after the temperature has been raised and "
                                 "the needed priming performed, you must put it in the Post Tool Change.",
                                 ""});
    t.push_back(label("label_85", "tab_39", "formLayout_32", 0, "Tool Change:", change));
    // A multi-line editor, so field() does not fit: it would expect a QLineEdit. The retranslate
    // test writes its "edited" text into line edits only and leaves the two script editors alone.
    QuickFormObject script = at("gCodeToolChange", "QTextEdit", "tab_39", "formLayout_32", 0, 1);
    script.tooltip = change;
    t.push_back(script);
    t.push_back(check("ResetExtruderEachToolChange", "tab_39", "formLayout_32", 1, 1,
                      "Reset Extruder for each Tool Change"));
    const QString post = rich({"You can set an optional script after the temperature of the tool has been set and the "
                               "nozzle primed."});
    t.push_back(label("label_154", "tab_40", "formLayout_33", 0, "Post Tool Change:", post));
    QuickFormObject postScript = at("gCodePostToolChange", "QTextEdit", "tab_40", "formLayout_33", 0, 1);
    postScript.tooltip = post;
    t.push_back(postScript);

    // On the field side of row 0 without a label. The row below has the check box for GPX on the
    // left and its settings button on the right.
    t.push_back(button("QPushButton", "gcodePostProcessing", "tab_25", "formLayout_22", 0, 1, "Post Processing",
                       anyTip));
    t.push_back(check("UseGPX", "tab_25", "formLayout_22", 1, 0, "Use GPX", anyTip));
    t.push_back(button("QPushButton", "pushButtonGPXSettings", "tab_25", "formLayout_22", 1, 1, "GPX Settings",
                       anyTip));

    // Last page of this group. Its three precisions have defaults but no tooltips, so the records
    // end after the default value.
    p = "tab_34";
    l = "formLayout_29";
    t.push_back(label("label_139", p, l, 0, "X/Y Precision:"));
    t.push_back(field("GCodeXYPrecision", p, l, 0, "3"));
    t.push_back(label("label_140", p, l, 1, "E Precision:"));
    t.push_back(field("GCodeEPrecision", p, l, 1, "6"));
    t.push_back(label("label_141", p, l, 2, "Z Precision:"));
    t.push_back(field("GCodeZPrecision", p, l, 2, "3"));
    t.push_back(check("GCodeVerbose", p, l, 3, 0, "Verbose"));
}

void scheduling(std::vector<QuickFormObject>& t)
{
    const char* p = "tab_9";
    const char* l = "formLayout_35";
    // The tree stands directly in the page's vertical layout, hence index 0 and column -1. The
    // widgets that follow are on the same page but in a form layout with rows of its own.
    t.push_back(at("SchedulingTravel", "QTreeWidget", p, "verticalLayout_7", 0, -1));
    // Three radio buttons form one set here, and just the first starts checked. They stand in one
    // column of three rows, unlike the unit pairs that share a row.
    t.push_back(radio("continuousPrintingMode", p, l, 0, 0, "Continuous printing mode: layer by layer for all models",
                      true));
    // radio() takes no tooltip, so it is set on the record just pushed. Each such assignment has
    // to follow its own push_back directly; a record pushed in between would receive the tooltip
    // instead.
    t.back().tooltip = rich(
        {"This is the default printing mode that should be used if you are not sure if your printer has enough "
         "clearance to enable the sequential printing mode.",
         "For each layer, all models belonging to such layer are printed until the work is done.",
         "If there is one failure it can fully ruin the whole print. Note that there are more retractions with this "
         "setting, that may decrease the quality of the print and it will take more time to print due to more XY "
         "movements.<br/>"});
    t.push_back(radio("sequentialFilesPrintingMode", p, l, 1, 0, "Sequential files: one file for each model", false));
    t.back().tooltip = rich({"For each model a GCode file is generated.",
                             "Since there is only one model printed at a time, there is no retraction in between "
                             "models.",
                             "In case of a failure, this mode enables to just reprint the failed model and to avoid to "
                             "slice it again.",
                             ""});
    t.push_back(radio("sequentialPrintingMode", p, l, 2, 0, "Sequential printing mode: one model after the other",
                      false));
    t.back().tooltip = rich(
        {"If you have enough height clearance, this should be the default printing mode used for your printer.",
         "For an amount of layers until reaching the height clearance (or the height of the model), several layers are "
         "printed printed sequentially then the tool move to the next model to be printed, until the print is "
         "finished.",
         "If there is one failure it is less likely to fully ruin the whole print. Note that there are less "
         "retractions with this setting in between models, it may help to improve the quality of the print and also "
         "it takes less time to print due to less XY movements in between models.",
         ""});
    const QString height = rich({"This is height clearance in millimiters used for the sequential printing mode."});
    t.push_back(label("label_83", p, l, 3, "Height Clearance (mm):", height));
    t.push_back(field("sequentialPrintingHeightClearance", p, l, 3, "0.0", height));
    // the head clearance the sequential modes keep between instances: the user sets it
    t.push_back(label("label_84", p, l, 4, "Clearance (mm):"));
    // Has a default that retranslateUi writes again, like the height clearance above it, but no
    // tooltip on label or field.
    t.push_back(field("sequentialPrintingClearance", p, l, 4, "0.0"));
}

void travel(std::vector<QuickFormObject>& t)
{
    // One row with two push buttons, one on the label side and one on the field side.
    struct Row {
        const char* page;
        const char* layout;
        int row;
        const char* left;
        const char* leftText;
        const char* right;
        const char* rightText;
    };
    // The rows are given as numbers and not counted, because the support page begins at row 1
    // while the other two begin at 0.
    const Row rows[] = {
        {"tab_26", "formLayout_10", 0, "SchedulingInsets", "Insets Configuration", "SchedulingInfills",
         "Infills Configuration"},
        {"tab_26", "formLayout_10", 1, "SchedulingTop", "Top Configuration", "SchedulingBottom",
         "Bottom Configuration"},
        {"tab_28", "formLayout_24", 0, "SchedulingSkirtInsets", "Skirt Insets Configuration", "SchedulingBrimInsets",
         "Brim Insets Configuration"},
        {"tab_28", "formLayout_24", 1, "SchedulingRaftInsets", "Raft Insets Configuration", "SchedulingRaftInfills",
         "Raft Infills Configuration"},
        {"tab_28", "formLayout_24", 2, "SchedulingRaftThinInfills", "Raft Thin Infills Configuration",
         "SchedulingRaftThickInfills", "Raft Thick Infills Configuration"},
        // "Supports" leaves row 0 empty
        {"tab_27", "formLayout_23", 1, "SchedulingBedPillarsSupportsInsets", "Bed Pillars Supports Insets Configuration",
         "SchedulingBedPillarsSupportsInfills", "Bed Pillars Supports Infills Configuration"},
        {"tab_27", "formLayout_23", 2, "SchedulingBedTopSupportsInfills", "Bed Top Supports Infills Configuration",
         "SchedulingBedBottomSupportsInfills", "Bed Bottom Supports Infills Configuration"},
        {"tab_27", "formLayout_23", 3, "SchedulingObjectPillarsSupportsInsets",
         "Object Pillars Supports Insets Configuration", "SchedulingObjectPillarsSupportsInfills",
         "Object Pillars Supports Infills Configuration"},
        {"tab_27", "formLayout_23", 4, "SchedulingObjectTopSupportsInfills", "Object Top Supports Infills Configuration",
         "SchedulingObjectBottomSupportsInfills", "Object Bottom Supports Infills Configuration"},
    };
    // Nine rows give eighteen buttons. They pass no tooltip, so an empty one is expected.
    for (const Row& r : rows) {
        t.push_back(button("QPushButton", r.left, r.page, r.layout, r.row, 0, r.leftText));
        t.push_back(button("QPushButton", r.right, r.page, r.layout, r.row, 1, r.rightText));
    }
}

void timeEvaluation(std::vector<QuickFormObject>& t)
{
    // A labelled field with its default. The page name is left out because the whole list stands
    // on tab_11, in two form layouts side by side.
    struct Row {
        const char* layout;
        int row;
        const char* label;
        const char* text;
        const char* field;
        const char* byDefault;
    };
    // The row numbers start again at 0 with the second layout. Texts are taken literally,
    // including the superscript two in the acceleration units, which needs UTF-8 here as on the
    // "Insets" page.
    const Row rows[] = {
        {"formLayout_12", 0, "label_65", "Minimum Planner Speed (mm/sec):", "TEMinimumPlannerSpeed", "0.05"},
        {"formLayout_12", 1, "label_66", "Minimum Feed Rate (mm/sec):", "TEMinimumFeedRate", "0.01"},
        {"formLayout_12", 2, "label_67", "Acceleration (mm/sec²):", "TEAcceleration", "1000"},
        {"formLayout_12", 3, "label_68", "Max XY Jerk (mm/sec):", "TEMaxXYJerk", "20.0"},
        {"formLayout_12", 4, "label_69", "Max Z Jerk (mm/sec):", "TEMaxZJerk", "0.4"},
        {"formLayout_12", 5, "label_70", "Max E Jerk (mm/sec):", "TEMaxEJerk", "5.0"},
        {"formLayout_11", 0, "label_71", "Max FeedRate X (mm/sec):", "TEMaxFeedRateX", "500"},
        {"formLayout_11", 1, "label_72", "Max FeedRate Y (mm/sec):", "TEMaxFeedRateY", "500"},
        {"formLayout_11", 2, "label_73", "Max FeedRate Z (mm/sec):", "TEMaxFeedRateZ", "50"},
        {"formLayout_11", 3, "label_74", "Max FeedRate E (mm/sec): ", "TEMaxFeedRateE", "500"},  // trailing blank
        {"formLayout_11", 4, "label_75", "Max Acceleration X (mm/sec²):", "TEMaxAccelerationX", "9000"},
        {"formLayout_11", 5, "label_76", "Max Acceleration Y (mm/sec²):", "TEMaxAccelerationY", "9000"},
        {"formLayout_11", 6, "label_77", "Max Acceleration Z (mm/sec²):", "TEMaxAccelerationZ", "100"},
        {"formLayout_11", 7, "label_78", "Max Acceleration E (mm/sec²):", "TEMaxAccelerationE", "10000"},
    };
    for (const Row& r : rows) {
        // Labels and fields alike start disabled but are already filled with their defaults. A
        // second retranslateUi writes these texts again and leaves the enabled state as it finds
        // it.
        t.push_back(disabled(label(r.label, "tab_11", r.layout, r.row, r.text)));
        t.push_back(disabled(field(r.field, "tab_11", r.layout, r.row, r.byDefault)));
    }
}

}  // namespace

// Returns a reference to a table that lives until the program ends, so callers may keep pointers
// into it. It describes the form right after setupUi; tests that change a form compare against it
// but never alter it.
const std::vector<QuickFormObject>& quickFormObjects()
{
    // The lambda lets the vector be filled step by step and still be const. It runs once, on the
    // first call, and needs no application object for its strings and plain values.
    static const std::vector<QuickFormObject> table = [] {
        std::vector<QuickFormObject> t;
        // Each function appends to the same vector, so a new one has to be called here to take
        // effect. Loops over the table visit the widgets in this order; the retranslate test
        // depends on it just within a set of radio buttons, which one function pushes as a whole.
        frame(t);
        coreGeneral(t);
        coreInsets(t);
        coreTopBottom(t);
        coreInfillFilamentAdvanced(t);
        adhesion(t);
        temperatures(t);
        speeds(t);
        acceleration(t);
        retraction(t);
        firstLayer(t);
        supportGeneral(t);
        supportFeatures(t);
        cooling(t);
        gcode(t);
        scheduling(t);
        travel(t);
        timeEvaluation(t);
        return t;
    }();
    return table;
}

// Companion table for the tab pages, likewise built once and shared. Titles repeat, "General" and
// "Core" among them, so a page has to be identified by its object name and not by its title.
const std::vector<QuickFormPage>& quickFormPages()
{
    // Each entry gives the page, the tab widget that holds it, its index there, title, icon, and
    // the name and class of the page's own layout. Indexes start at 0 in each tab widget. An empty
    // string stands for a tab without an icon. Moving a tab in the form means renumbering its
    // neighbours here.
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

// Takes the form by reference and leaves it shown, with the last page of the list current. The
// pages are the caller's choice, and each path has to lead to its page, since nothing here derives
// one from the other.
void expectPagesDrawn(QuickSliceForm& f, const std::vector<PageShot>& shots)
{
    // Shown once before the loop; after that, switching tabs is enough to bring each page up.
    f.top.show();
    for (const PageShot& s : shots) {
        SCOPED_TRACE(s.page->objectName().toStdString());
        // Makes one page current per level. The last step has to select the page to photograph,
        // otherwise the picture shows another page under this one's name.
        for (const auto& [tabs, page] : s.path)
            tabs->setCurrentWidget(page);
        const QImage shot = saveWindowPng(&f.top, "quickSlice-" + s.page->objectName().toStdString());
        // A failed assertion leaves this function but not the test that called it, and the
        // remaining pages are then not photographed. A blank page, by contrast, fails an
        // expectation and the loop goes on.
        ASSERT_FALSE(shot.isNull());
        // Samples every third pixel in both directions and stops counting at 16, so a drawn page
        // returns exactly 16 and a lower result means that the whole grid held fewer colours.
        EXPECT_GE(formtesttools::colourCount(shot, 3, 16), 16u) << "the page looks blank";
    }
}

}  // namespace quickformtest
