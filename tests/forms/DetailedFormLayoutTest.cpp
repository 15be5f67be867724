// The detailed slicer form's layout: every widget in its form-layout row and column, the
// box layouts' order, the line edits' size policies, the start states the layout Parts
// give, and the hidden per-range copy built like the visible form.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "support/GuiTestEnv.h"
#include "ui_slice.h"

namespace {

// A cell left as {} keeps both pointers null, which the row check reads as a claim that the column
// must be empty, not as "don't care". The class name is compared exactly with the meta-object's
// name, so a subclass of the listed class would not match.
struct DetailedCell {
    const char* name = nullptr; // null: nothing in that column
    const char* className = nullptr;
};

// One described row. A row that should be empty gets no entry at all; detailedExpectRows turns
// each absent index into two empty cells and checks them too.
struct DetailedRow {
    int row;
    DetailedCell label, field;
};

// Expected content of one QFormLayout, found by its object name. In "formLayout_9" the count is 14
// but rows 6, 9, 10 and 12 have no entry, so the test demands that these four exist and hold
// nothing. Every row index must stay below rowCount.
struct DetailedFormLayout {
    const char* layout;
    int rowCount; // the last row + 1: skipped indexes are empty rows
    std::vector<DetailedRow> rows;
};

// Table that both the visible form and the range copy are checked against. Its size is also
// compared with the number of form layouts found in the dialog, so a form layout added to the form
// needs an entry here.
const std::vector<DetailedFormLayout>& detailedFormLayouts()
{
    // Built on the first call and kept for the whole run, so callers can hold the returned
    // reference and loop over it without a copy. The strings are literals, so the pointers stay
    // valid as well.
    static const std::vector<DetailedFormLayout> table = {
        {"formLayout_7", 3, {
            {0, {"label_18", "QLabel"}, {}},
            {1, {"label_19", "QLabel"}, {}},
            {2, {"label_20", "QLabel"}, {}},
        }},
        {"formLayout_5", 6, {
            {0, {"label_16", "QLabel"}, {"layerHeight", "QLineEdit"}},
            {1, {"label_17", "QLabel"}, {"layerStart", "QLineEdit"}},
            {2, {"label_22", "QLabel"}, {"layerEnd", "QLineEdit"}},
            {3, {}, {"setLayerRange", "QPushButton"}},
            {4, {}, {"setAllLayers", "QPushButton"}},
            {5, {"CurrentRangeUseDefaultExtruder", "QPushButton"}, {}},
        }},
        {"formLayout_9", 14, {
            {0, {"label_33", "QLabel"}, {"InsetsCount", "QLineEdit"}},
            {1, {"label_34", "QLabel"}, {"InsetsXYShellThickness", "QLineEdit"}},
            {2, {"label_4", "QLabel"}, {"InsetsCleanupMinimumLength", "QLineEdit"}},
            {3, {"label_7", "QLabel"}, {"InsetsCleanupMinimumArea", "QLineEdit"}},
            {4, {"label_51", "QLabel"}, {"offsetMiterLimit", "QLineEdit"}},
            {5, {"label_10", "QLabel"}, {"InsetsExtrusionWidths", "QTableWidget"}},
            {7, {"InsetsEnableExtrusionOverlaps", "QCheckBox"}, {"insetsExtruderConfiguration", "QPushButton"}},
            {8, {"InsetsUseDefaultExtruderAll", "QPushButton"}, {"InsetsUseDefaultExtruder", "QPushButton"}},
            {11, {"InsetsMergeThinWalls", "QCheckBox"}, {}},
            {13, {"InsetsDebug", "QCheckBox"}, {}},
        }},
        {"formLayout_12", 9, {
            {0, {"label_3", "QLabel"}, {"InfillInfillType", "QComboBox"}},
            {1, {"label_5", "QLabel"}, {"InfillDensity", "QLineEdit"}},
            {2, {"label_12", "QLabel"}, {"InfillInfillOverlap", "QLineEdit"}},
            {3, {}, {"infillInfillConfiguration", "QPushButton"}},
            {4, {}, {"infillExtruderConfiguration", "QPushButton"}},
            {5, {"UseAdvancedInfill", "QCheckBox"}, {"SetAdvancedInfill", "QPushButton"}},
            {6, {"VaseMode", "QCheckBox"}, {}},
            {7, {"InfillUseDefaultExtruder", "QPushButton"}, {}},
            {8, {"InfillDebug", "QCheckBox"}, {}},
        }},
        {"formLayout_11", 10, {
            {0, {"MergeTopAndBottomSurfaces", "QCheckBox"}, {}},
            {1, {"label_2", "QLabel"}, {"TopLayers", "QLineEdit"}},
            {2, {"label_13", "QLabel"}, {"ZTopShell", "QLineEdit"}},
            {3, {"label_11", "QLabel"}, {"TopInfillType", "QComboBox"}},
            {4, {"label_36", "QLabel"}, {"TopDensity", "QLineEdit"}},
            {5, {"label_55", "QLabel"}, {"TopInfillOverlap", "QLineEdit"}},
            {6, {}, {"topInfillConfiguration", "QPushButton"}},
            {7, {}, {"topExtruderConfiguration", "QPushButton"}},
            {8, {"UseAdvancedTopInfill", "QCheckBox"}, {"SetAdvancedTopInfill", "QPushButton"}},
            {9, {"TopUseDefaultExtruder", "QPushButton"}, {}},
        }},
        {"formLayout_26", 9, {
            {0, {"label_21", "QLabel"}, {"BottomLayers", "QLineEdit"}},
            {1, {"label_14", "QLabel"}, {"ZBottomShell", "QLineEdit"}},
            {2, {"label_15", "QLabel"}, {"BottomInfillType", "QComboBox"}},
            {3, {"label_37", "QLabel"}, {"BottomDensity", "QLineEdit"}},
            {4, {"label_56", "QLabel"}, {"BottomInfillOverlap", "QLineEdit"}},
            {5, {}, {"bottomInfillConfiguration", "QPushButton"}},
            {6, {}, {"bottomExtruderConfiguration", "QPushButton"}},
            {7, {"UseAdvancedBottomInfill", "QCheckBox"}, {"SetAdvancedBottomInfill", "QPushButton"}},
            {8, {"BottomUseDefaultExtruder", "QPushButton"}, {}},
        }},
        {"formLayout_2", 3, {
            {0, {"label_6", "QLabel"}, {"PlaterTemperature", "QLineEdit"}},
            {1, {"label_41", "QLabel"}, {"FanSpeed", "QLineEdit"}},
            {2, {"label_105", "QLabel"}, {"FanPercentage", "QLineEdit"}},
        }},
        {"formLayout_3", 3, {
            {0, {"Skirt", "QCheckBox"}, {"SkirtButton", "QPushButton"}},
            {1, {}, {"skirtExtruderConfiguration", "QPushButton"}},
            {2, {}, {"SkirtDftExtruderConfiguration", "QPushButton"}},
        }},
        {"formLayout_4", 4, {
            {0, {"Raft", "QCheckBox"}, {"RaftButton", "QPushButton"}},
            {1, {"raftPerimeterDftExtruderConfiguration", "QPushButton"}, {"raftPerimeterExtruderConfiguration", "QPushButton"}},
            {3, {}, {"raftDftExtruderAll", "QPushButton"}},
        }},
        {"formLayout_30", 5, {
            {0, {"label_8", "QLabel"}, {"RaftThinInfillType", "QComboBox"}},
            {1, {"label_38", "QLabel"}, {"RaftThinInfillDensity", "QLineEdit"}},
            {2, {"label_63", "QLabel"}, {"RaftThinInfillOverlap", "QLineEdit"}},
            {3, {"raftThinInfillConfiguration", "QPushButton"}, {"raftThinExtruderConfiguration", "QPushButton"}},
            {4, {}, {"raftThinDftExtruderConfiguration", "QPushButton"}},
        }},
        {"formLayout_31", 5, {
            {0, {"label_9", "QLabel"}, {"RaftThickInfillType", "QComboBox"}},
            {1, {"label_39", "QLabel"}, {"RaftThickInfillDensity", "QLineEdit"}},
            {2, {"label_64", "QLabel"}, {"RaftThickInfillOverlap", "QLineEdit"}},
            {3, {"raftThickInfillConfiguration", "QPushButton"}, {"raftThickExtruderConfiguration", "QPushButton"}},
            {4, {}, {"raftThickDftExtruderConfiguration", "QPushButton"}},
        }},
        {"formLayout_25", 3, {
            {0, {"Brim", "QCheckBox"}, {"BrimButton", "QPushButton"}},
            {1, {}, {"brimExtruderConfiguration", "QPushButton"}},
            {2, {}, {"BrimDftExtruderConfiguration", "QPushButton"}},
        }},
        {"formLayout_8", 7, {
            {0, {"SupportGenerateSupports", "QCheckBox"}, {}},
            {1, {"label_26", "QLabel"}, {"overhangsAngle", "QLineEdit"}},
            {2, {"SupportGenerateBedSupports", "QCheckBox"}, {}},
            {3, {"SupportGenerateObjectSupports", "QCheckBox"}, {}},
            {4, {"SupportUserFiltering", "QCheckBox"}, {}},
            {5, {"SupportUserGeneration", "QCheckBox"}, {}},
            {6, {"SupportsUseDefaultExtruder", "QPushButton"}, {}},
        }},
        {"formLayout_15", 9, {
            {0, {"label_27", "QLabel"}, {"SupportAirGapLayers", "QLineEdit"}},
            {1, {"label_30", "QLabel"}, {"SupportBedTopThickness", "QLineEdit"}},
            {2, {"label_35", "QLabel"}, {"SupportBedTopOffsetDistance", "QLineEdit"}},
            {3, {"label_47", "QLabel"}, {"SupportBedTopEnlargeSmallSurfaceTo", "QLineEdit"}},
            {4, {"label_28", "QLabel"}, {"SupportBedTopInfillType", "QComboBox"}},
            {5, {"label_29", "QLabel"}, {"SupportBedTopInfillDensity", "QLineEdit"}},
            {6, {"label_57", "QLabel"}, {"SupportBedTopInfillOverlap", "QLineEdit"}},
            {7, {"SupportBedTopInfillConfiguration", "QPushButton"}, {"SupportBedTopInfillExtruderConfiguration", "QPushButton"}},
            {8, {}, {"SupportBedTopInfillDftExtruderConfiguration", "QPushButton"}},
        }},
        {"formLayout_21", 8, {
            {0, {"label_113", "QLabel"}, {"SupportBedBottomThickness", "QLineEdit"}},
            {1, {"label_40", "QLabel"}, {"SupportBedBottomOffsetDistance", "QLineEdit"}},
            {2, {"label_48", "QLabel"}, {"SupportBedBottomEnlargeSmallSurfaceTo", "QLineEdit"}},
            {3, {"label_114", "QLabel"}, {"SupportBedBottomInfillType", "QComboBox"}},
            {4, {"label_115", "QLabel"}, {"SupportBedBottomInfillDensity", "QLineEdit"}},
            {5, {"label_58", "QLabel"}, {"SupportBedBottomInfillOverlap", "QLineEdit"}},
            {6, {"SupportBedBottomInfillConfiguration", "QPushButton"}, {"SupportBedBottomInfillExtruderConfiguration", "QPushButton"}},
            {7, {}, {"SupportBedBottomInfillDftExtruderConfiguration", "QPushButton"}},
        }},
        {"formLayout_16", 11, {
            {0, {"label_79", "QLabel"}, {"SupportBedClearance", "QLineEdit"}},
            {1, {"label_43", "QLabel"}, {"SupportBedOffsetDistance", "QLineEdit"}},
            {2, {"label_49", "QLabel"}, {"SupportBedEnlargeSmallSurfaceTo", "QLineEdit"}},
            {3, {"label_31", "QLabel"}, {"SupportBedInfillType", "QComboBox"}},
            {4, {"label_32", "QLabel"}, {"SupportBedInfillPercentage", "QLineEdit"}},
            {5, {"label_59", "QLabel"}, {"SupportBedInfillOverlap", "QLineEdit"}},
            {6, {"SupportBedPillarsInfillConfiguration", "QPushButton"}, {"SupportBedPillarsInfillExtruderConfiguration", "QPushButton"}},
            {7, {}, {"SupportBedPillarsInfillDftExtruderConfiguration", "QPushButton"}},
            {8, {"SupportBedConicBase", "QCheckBox"}, {}},
            {9, {"label_80", "QLabel"}, {"SupportBedEnlargeFromLayer", "QLineEdit"}},
            {10, {"label_81", "QLabel"}, {"coneOverhangsAngle", "QLineEdit"}},
        }},
        {"formLayout_17", 9, {
            {0, {"label_82", "QLabel"}, {"SupportObjTopAirGap", "QLineEdit"}},
            {1, {"label_92", "QLabel"}, {"SupportObjTopThickness", "QLineEdit"}},
            {2, {"label_44", "QLabel"}, {"SupportObjTopOffsetDistance", "QLineEdit"}},
            {3, {"label_50", "QLabel"}, {"SupportObjTopEnlargeSmallSurfaceTo", "QLineEdit"}},
            {4, {"label_93", "QLabel"}, {"SupportObjTopInfillType", "QComboBox"}},
            {5, {"label_94", "QLabel"}, {"SupportObjTopInfillDensity", "QLineEdit"}},
            {6, {"label_60", "QLabel"}, {"SupportObjTopInfillOverlap", "QLineEdit"}},
            {7, {"SupportObjTopInfillConfiguration", "QPushButton"}, {"SupportObjTopInfillExtruderConfiguration", "QPushButton"}},
            {8, {}, {"SupportObjTopInfillDftExtruderConfiguration", "QPushButton"}},
        }},
        {"formLayout_18", 9, {
            {0, {"label_95", "QLabel"}, {"SupportObjBottomAirGap", "QLineEdit"}},
            {1, {"label_98", "QLabel"}, {"SupportObjBottomThickness", "QLineEdit"}},
            {2, {"label_45", "QLabel"}, {"SupportObjBottomOffsetDistance", "QLineEdit"}},
            {3, {"label_52", "QLabel"}, {"SupportObjBottomEnlargeSmallSurfaceTo", "QLineEdit"}},
            {4, {"label_96", "QLabel"}, {"SupportObjBottomInfillType", "QComboBox"}},
            {5, {"label_97", "QLabel"}, {"SupportObjBottomInfillDensity", "QLineEdit"}},
            {6, {"label_61", "QLabel"}, {"SupportObjBottomInfillOverlap", "QLineEdit"}},
            {7, {"SupportObjBottomInfillConfiguration", "QPushButton"}, {"SupportObjBottomInfillExtruderConfiguration", "QPushButton"}},
            {8, {}, {"SupportObjBottomInfillDftExtruderConfiguration", "QPushButton"}},
        }},
        {"formLayout_19", 11, {
            {0, {"label_101", "QLabel"}, {"SupportObjClearance", "QLineEdit"}},
            {1, {"label_46", "QLabel"}, {"SupportObjOffsetDistance", "QLineEdit"}},
            {2, {"label_53", "QLabel"}, {"SupportObjEnlargeSmallSurfaceTo", "QLineEdit"}},
            {3, {"label_99", "QLabel"}, {"SupportObjInfillType", "QComboBox"}},
            {4, {"label_100", "QLabel"}, {"SupportObjInfillPercentage", "QLineEdit"}},
            {5, {"label_62", "QLabel"}, {"SupportObjInfillOverlap", "QLineEdit"}},
            {6, {"SupportObjPillarsInfillConfiguration", "QPushButton"}, {"SupportObjPillarsInfillExtruderConfiguration", "QPushButton"}},
            {7, {}, {"SupportObjPillarsInfillDftExtruderConfiguration", "QPushButton"}},
            {8, {"SupportObjConicBase", "QCheckBox"}, {}},
            {9, {"label_102", "QLabel"}, {"SupportObjConicBottomHeight", "QLineEdit"}},
            {10, {"label_103", "QLabel"}, {"SupportObjConeAngle", "QLineEdit"}},
        }},
        {"formLayout_20", 5, {
            {1, {"label_137", "QLabel"}, {"SupportMinLayerHeightThreshold", "QLineEdit"}},
            {2, {"label_138", "QLabel"}, {"SupportMaxLayerHeightThreshold", "QLineEdit"}},
            {3, {"label_104", "QLabel"}, {"SupportOffsetInOutDistance", "QLineEdit"}},
            {4, {"SupportDebug", "QCheckBox"}, {}},
        }},
        {"formLayout_14", 20, {
            {0, {"CoolingSpeedOverrides", "QCheckBox"}, {}},
            {1, {"label_86", "QLabel"}, {"CoolingMinimumXYMoveSpeed", "QLineEdit"}},
            {3, {"label_88", "QLabel"}, {"CoolingMinimumPrintSpeed", "QLineEdit"}},
            {5, {"label_87", "QLabel"}, {"CoolingThresholdSpeedLayerTime", "QLineEdit"}},
            {7, {"CoolingFanOverrides", "QCheckBox"}, {}},
            {8, {"label_89", "QLabel"}, {"CoolingMaximumSpeed", "QLineEdit"}},
            {10, {"label_106", "QLabel"}, {"CoolingMaximumSpeedPercentage", "QLineEdit"}},
            {11, {"label_90", "QLabel"}, {"CoolingThresholdFanLayerTime", "QLineEdit"}},
            {14, {"CoolingFwdSliceSpeedSmoothing", "QCheckBox"}, {}},
            {16, {"label_116", "QLabel"}, {"CoolingFwdMaxSpeedRatio", "QLineEdit"}},
            {17, {"CoolingBwdSliceSpeedSmoothing", "QCheckBox"}, {}},
            {18, {"label_117", "QLabel"}, {"CoolingBwdMaxSpeedRatio", "QLineEdit"}},
            {19, {"CoolUnitmmmin", "QRadioButton"}, {"CoolUnitmms", "QRadioButton"}},
        }},
        {"formLayout_28", 12, {
            {0, {"pushButtonEditStartGCode", "QPushButton"}, {"pushButtonEditEndGCode", "QPushButton"}},
            {1, {"pushButtonEditStartLayerGCode", "QPushButton"}, {"pushButtonEditEndLayerGCode", "QPushButton"}},
            {2, {"label_23", "QLabel"}, {"OriginX", "QLineEdit"}},
            {3, {"label_24", "QLabel"}, {"OriginY", "QLineEdit"}},
            {4, {"label_25", "QLabel"}, {"OriginZ", "QLineEdit"}},
            {5, {"label_42", "QLabel"}, {"gcodeDialect", "QComboBox"}},
            {6, {"ResetExtruderEachLayer", "QCheckBox"}, {"ResetExtruderEachToolChange", "QCheckBox"}},
            {7, {"UseFirmwareRetraction", "QCheckBox"}, {}},
            {8, {"label_54", "QLabel"}, {"FirmwareRetraction", "QLineEdit"}},
            {9, {"label_91", "QLabel"}, {"FirmwareDeRetraction", "QLineEdit"}},
            {10, {"SliceFromBed", "QCheckBox"}, {"AvoidBurningPrintSurface", "QCheckBox"}},
            {11, {}, {"HasIndividualObjects", "QCheckBox"}},
        }},
        {"formLayout_22", 2, {
            {0, {}, {"gcodePostProcessing", "QPushButton"}},
            {1, {"UseGPX", "QCheckBox"}, {"pushButtonGPXSettings", "QPushButton"}},
        }},
        {"formLayout_29", 5, {
            {0, {"label_139", "QLabel"}, {"GCodeXYPrecision", "QLineEdit"}},
            {1, {"label_140", "QLabel"}, {"GCodeEPrecision", "QLineEdit"}},
            {2, {"label_85", "QLabel"}, {"GCodeZPrecision", "QLineEdit"}},
            {3, {"GCodeVerbose", "QCheckBox"}, {}},
            {4, {"GCodeDebug", "QCheckBox"}, {}},
        }},
        {"formLayout_27", 5, {
            {0, {"continuousPrintingMode", "QRadioButton"}, {}},
            {1, {"sequentialFilesPrintingMode", "QRadioButton"}, {}},
            {2, {"sequentialPrintingMode", "QRadioButton"}, {}},
            {3, {"label_83", "QLabel"}, {"sequentialPrintingHeightClearance", "QLineEdit"}},
            {4, {"label_84", "QLabel"}, {"sequentialPrintingClearance", "QLineEdit"}},
        }},
        {"formLayout_10", 3, {
            {0, {"SchedulingInsets", "QPushButton"}, {"SchedulingInfills", "QPushButton"}},
            {1, {"SchedulingTop", "QPushButton"}, {"SchedulingBottom", "QPushButton"}},
            {2, {"TravelDebug", "QCheckBox"}, {}},
        }},
        {"formLayout_23", 4, {
            {0, {"SchedulingBedSupportsInsets", "QPushButton"}, {"SchedulingBedSupportsInfills", "QPushButton"}},
            {1, {"SchedulingBedTopSupportsInfills", "QPushButton"}, {"SchedulingBedBottomSupportsInfills", "QPushButton"}},
            {2, {"SchedulingObjectSupportsInsets", "QPushButton"}, {"SchedulingObjectSupportsInfills", "QPushButton"}},
            {3, {"SchedulingObjectTopSupportsInfills", "QPushButton"}, {"SchedulingObjectBottomSupportsInfills", "QPushButton"}},
        }},
        {"formLayout_24", 3, {
            {0, {"SchedulingSkirtInsets", "QPushButton"}, {"SchedulingBrimInsets", "QPushButton"}},
            {1, {"SchedulingRaftInsets", "QPushButton"}, {"SchedulingRaftInfills", "QPushButton"}},
            {2, {"SchedulingRaftThinInfills", "QPushButton"}, {"SchedulingRaftThickInfills", "QPushButton"}},
        }},
        {"formLayout_6", 6, {
            {0, {"label_65", "QLabel"}, {"TEMinimumPlannerSpeed", "QLineEdit"}},
            {1, {"label_66", "QLabel"}, {"TEMinimumFeedRate", "QLineEdit"}},
            {2, {"label_67", "QLabel"}, {"TEAcceleration", "QLineEdit"}},
            {3, {"label_68", "QLabel"}, {"TEMaxXYJerk", "QLineEdit"}},
            {4, {"label_69", "QLabel"}, {"TEMaxZJerk", "QLineEdit"}},
            {5, {"label_70", "QLabel"}, {"TEMaxEJerk", "QLineEdit"}},
        }},
        {"formLayout_13", 8, {
            {0, {"label_71", "QLabel"}, {"TEMaxFeedRateX", "QLineEdit"}},
            {1, {"label_72", "QLabel"}, {"TEMaxFeedRateY", "QLineEdit"}},
            {2, {"label_73", "QLabel"}, {"TEMaxFeedRateZ", "QLineEdit"}},
            {3, {"label_74", "QLabel"}, {"TEMaxFeedRateE", "QLineEdit"}},
            {4, {"label_75", "QLabel"}, {"TEMaxAccelerationX", "QLineEdit"}},
            {5, {"label_76", "QLabel"}, {"TEMaxAccelerationY", "QLineEdit"}},
            {6, {"label_77", "QLabel"}, {"TEMaxAccelerationZ", "QLineEdit"}},
            {7, {"label_78", "QLabel"}, {"TEMaxAccelerationE", "QLineEdit"}},
        }},
        {"formLayout", 4, {
            {0, {"label", "QLabel"}, {"polygonCleanDistance", "QLineEdit"}},
            {1, {"PerformPolygonsUnion", "QCheckBox"}, {}},
            {2, {"KeepOnlyPolygonShells", "QCheckBox"}, {}},
            {3, {"DebugPolygons", "QCheckBox"}, {}},
        }},
    };
    return table;
}

// Box layouts and the layout each page, group box and the window sets, by object name.
struct DetailedBox {
    // Object name used to find the layout; the name must fit the vertical/horizontal pattern in
    // the box test, or the count taken there no longer agrees with this table.
    const char* layout;
    // Tells a vertical from a horizontal box, since the lookup by QBoxLayout accepts both.
    const char* className;
    // Position in this list is the item index in the layout. A nested layout is listed by its own
    // object name, just like a widget: "verticalLayout" holds "formLayout_7" at 0 and
    // "horizontalLayout_2" at 1.
    std::vector<const char*> children; // widgets or layouts, in order
};

// Expected box layouts. The number of entries must equal the number of box layouts in the form
// that carry a generated-style name, so entries and form have to change together.
const std::vector<DetailedBox>& detailedBoxes()
{
    // Shared by all callers and built once, like the form layout table.
    static const std::vector<DetailedBox> table = {
        {"verticalLayout_3", "QVBoxLayout", {"tabWidget", "progressBar", "pushButtonSlice"}},
        {"verticalLayout", "QVBoxLayout", {"formLayout_7", "horizontalLayout_2"}},
        {"horizontalLayout_2", "QHBoxLayout", {"LoadProfile", "SaveProfile"}},
        {"verticalLayout_7", "QVBoxLayout", {"applyCfgAllMeshes", "cfgTreeMeshes"}},
        {"verticalLayout_2", "QVBoxLayout", {"layerWidget", "horizontalLayout_3"}},
        {"horizontalLayout_3", "QHBoxLayout",
         {"LayersUseDefaultExtruder", "LayersEditDefaultExtruder", "LayersLoadQuickSliceProfile"}},
        {"verticalLayout_5", "QVBoxLayout", {"formLayout_5"}},
        {"verticalLayout_9", "QVBoxLayout", {"formLayout_9"}},
        {"verticalLayout_14", "QVBoxLayout", {"formLayout_12"}},
        {"verticalLayout_4", "QVBoxLayout", {"formLayout_2"}},
        {"verticalLayout_19", "QVBoxLayout", {"tabWidget_5"}},
        {"verticalLayout_20", "QVBoxLayout", {"tabWidget_6"}},
        {"verticalLayout_6", "QVBoxLayout", {"tabWidget_2"}},
        {"verticalLayout_10", "QVBoxLayout", {"groupBox_6"}},
        {"verticalLayout_8", "QVBoxLayout", {"groupBox_9"}},
        {"verticalLayout_13", "QVBoxLayout", {"groupBox_2"}},
        {"verticalLayout_15", "QVBoxLayout", {"groupBox_7"}},
        {"verticalLayout_16", "QVBoxLayout", {"groupBox_8"}},
        {"verticalLayout_17", "QVBoxLayout", {"groupBox_3"}},
        {"verticalLayout_11", "QVBoxLayout", {"tabWidget_3"}},
        {"verticalLayout_21", "QVBoxLayout", {"SchedulingTravel", "formLayout_27"}},
        {"verticalLayout_18", "QVBoxLayout", {"tabWidget_4"}},
        {"horizontalLayout", "QHBoxLayout", {"formLayout_6", "formLayout_13"}},
        {"verticalLayout_12", "QVBoxLayout", {"formLayout"}},
    };
    return table;
}

// Pairs a widget with the layout installed on it, which is the outermost one. A layout nested in
// another is not listed here but among the children of its box: tab_6 has "verticalLayout", and
// "formLayout_7" appears only inside that one.
struct DetailedHolder {
    const char* widget;
    const char* layout;
};

// Pages, group boxes and the window with their top layouts. Some pages carry a form layout
// directly, such as tab_13 with "formLayout_11", while others wrap it in a box. The size of this
// table is not compared with the form, so a page is checked only when it has an entry.
const std::vector<DetailedHolder>& detailedHolders()
{
    // The "slice" entry is the dialog itself, which DetailedForm::find resolves without searching
    // the children.
    static const std::vector<DetailedHolder> table = {
        {"slice", "verticalLayout_3"},      {"tab_6", "verticalLayout"},      {"tab_16", "verticalLayout_7"},
        {"tab_14", "verticalLayout_2"},     {"tab_3", "verticalLayout_5"},    {"tab_9", "verticalLayout_9"},
        {"tab_12", "verticalLayout_14"},    {"tab_13", "formLayout_11"},      {"tab_33", "formLayout_26"},
        {"tab_2", "verticalLayout_4"},      {"tab_5", "verticalLayout_19"},   {"tab_30", "formLayout_3"},
        {"tab_35", "verticalLayout_20"},    {"tab_36", "formLayout_4"},       {"tab_37", "formLayout_30"},
        {"tab_38", "formLayout_31"},        {"tab_32", "formLayout_25"},      {"tab_8", "verticalLayout_6"},
        {"tab_17", "formLayout_8"},         {"tab_18", "verticalLayout_10"},  {"groupBox_6", "formLayout_15"},
        {"tab_24", "verticalLayout_8"},     {"groupBox_9", "formLayout_21"},  {"tab_19", "verticalLayout_13"},
        {"groupBox_2", "formLayout_16"},    {"tab_20", "verticalLayout_15"},  {"groupBox_7", "formLayout_17"},
        {"tab_21", "verticalLayout_16"},    {"groupBox_8", "formLayout_18"},  {"tab_22", "verticalLayout_17"},
        {"groupBox_3", "formLayout_19"},    {"tab_23", "formLayout_20"},      {"tab_15", "formLayout_14"},
        {"tab_7", "verticalLayout_11"},     {"tab_25", "formLayout_28"},      {"tab_26", "formLayout_22"},
        {"tab_34", "formLayout_29"},        {"tab_4", "verticalLayout_21"},   {"tab_10", "verticalLayout_18"},
        {"tab_27", "formLayout_10"},        {"tab_28", "formLayout_23"},      {"tab_29", "formLayout_24"},
        {"tab_11", "horizontalLayout"},     {"tab", "verticalLayout_12"},
    };
    return table;
}

// Gives one comparable name for whatever a layout holds, so widgets, nested layouts and spacers
// can be checked against plain strings in the same way.
QString detailedNameOf(QLayoutItem* item)
{
    // An empty form cell comes in as null and becomes an empty string; detailedTree relies on this
    // to print unfilled columns.
    if (item == nullptr)
        return QString();
    // A layout item wraps either a widget, a layout or blank space, and the accessors for the
    // other kinds return null, so the kinds are tried in turn.
    if (item->widget())
        return item->widget()->objectName();
    if (item->layout())
        return item->layout()->objectName();
    // A visible marker instead of an empty string, so that a stray spacer shows up in a failure
    // message and can't be taken for an empty cell.
    return QStringLiteral("(spacer)");
}

// One form set up on a dialog: the visible window, or a hidden range copy parented to it.
struct DetailedForm {
    // Set only for a dialog without a parent. With a parent, Qt's object tree deletes the dialog,
    // and a second owner here could delete it again if the parent went first.
    std::unique_ptr<QDialog> owned;
    // Valid in both ownership cases, so the tests use this pointer and never need to ask who owns
    // the dialog.
    QDialog* dialog = nullptr;
    // Its members point at widgets inside the dialog, so they must not be used after the dialog is
    // gone.
    Ui_slice ui;
    // Builds a complete form at once. Nothing here shows the dialog, so it stays hidden until a
    // test calls show().
    explicit DetailedForm(QWidget* parent = nullptr)
    {
        // Allocated on the heap because a dialog with a parent has to outlive this struct and be
        // deleted by that parent.
        dialog = new QDialog(parent);
        if (parent == nullptr)
            owned.reset(dialog);
        // Runs on a dialog without an object name, which is why setupUi names it "slice" and the
        // tables can use that name for the window.
        ui.setupUi(dialog);
    }
    // Looks up a widget or layout by object name and type at any depth below this form's dialog.
    // The result is null when no object has the name, and also when the object with that name is
    // not a T, so callers assert on it before use.
    template <class T = QWidget>
    T* find(const char* name) const
    {
        // findChild searches only descendants and would never return the dialog itself, so its
        // name is handled first. Wrapping the name in std::string compares the text; comparing two
        // char pointers would compare addresses.
        if (std::string(name) == "slice")
            return qobject_cast<T*>(dialog);
        return dialog->findChild<T*>(QString::fromUtf8(name));
    }
};

// Every test gets its own fresh form. Tests that click buttons, type or show the window therefore
// can't change the start states another test reads.
class DetailedFormLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the form is built, because Qt doesn't allow a widget to be created
        // without an application object. For the same reason the form is made here and not in a
        // member initializer.
        ensureGuiApp();
        form = std::make_unique<DetailedForm>();
    }
    // Released with the fixture, after the locals of the test body are gone. A DetailedForm that a
    // test parents to this dialog is thus destroyed first, while its dialog lives on until this
    // one is deleted.
    std::unique_ptr<DetailedForm> form;
};

// Each widget at its row in its column, every other place of the row empty, no span.
void detailedExpectRows(const DetailedForm& f, const DetailedFormLayout& l)
{
    // Both forms and all layouts go through this function, so the layout name has to be attached
    // to each failure to tell them apart.
    SCOPED_TRACE(l.layout);
    auto* layout = f.find<QFormLayout>(l.layout);
    // A fatal assertion leaves only this function, not the test that called it, so the caller's
    // loop goes on with the next layout.
    ASSERT_NE(layout, nullptr);
    // Not fatal: with a wrong count the loop below still runs over the expected rows and shows
    // which of them differ. Asking the layout for a row it doesn't have yields null.
    EXPECT_EQ(layout->rowCount(), l.rowCount);
    // Index from row number to table entry, null where the table says nothing about a row.
    std::vector<const DetailedRow*> byRow(size_t(l.rowCount), nullptr);
    // at() throws when an entry's row is not below rowCount, so a slip in the table ends in a test
    // failure instead of a write past the vector. If two entries named the same row, the later
    // would replace the earlier.
    for (const DetailedRow& r : l.rows)
        byRow.at(size_t(r.row)) = &r;
    for (int row = 0; row < l.rowCount; ++row) {
        SCOPED_TRACE(row);
        const DetailedRow* r = byRow[size_t(row)];
        // Stands in for both columns of a row without an entry. For row 6 of "formLayout_9" byRow
        // holds null, both roles below point here, and both columns are then required to be empty.
        const DetailedCell none;
        // Pairs each column with its expectation so that one loop body covers both. The pointers
        // refer to the table or to the local cell above, which outlives the array.
        const std::pair<QFormLayout::ItemRole, const DetailedCell*> roles[] = {
            {QFormLayout::LabelRole, r ? &r->label : &none}, {QFormLayout::FieldRole, r ? &r->field : &none}};
        for (const auto& [role, cell] : roles) {
            QLayoutItem* item = layout->itemAt(row, role);
            if (cell->name == nullptr) {
                // The message is built only on failure, when the item is not null, and names the
                // widget that took the place.
                EXPECT_EQ(item, nullptr) << "role " << role << " holds " << detailedNameOf(item).toStdString();
                continue;
            }
            // Fatal because the next lines dereference the item. The rest of this layout's rows
            // are then skipped.
            ASSERT_NE(item, nullptr) << cell->name;
            // The item could also hold a nested layout or a spacer, which have no widget and would
            // crash the name check.
            ASSERT_NE(item->widget(), nullptr) << cell->name;
            EXPECT_EQ(item->widget()->objectName(), cell->name);
            // Compares the characters, as className() returns a plain char pointer, and wants the
            // exact class. A QLineEdit subclass under the right name would fail here.
            EXPECT_STREQ(item->widget()->metaObject()->className(), cell->className);
        }
        // The label and field checks alone don't tell whether an item was added to span the row,
        // so that role is asked for separately.
        EXPECT_EQ(layout->itemAt(row, QFormLayout::SpanningRole), nullptr);
    }
}

// Checks in two directions: each table entry must be found in the form, and the count at the end
// shows that the form has no further form layouts.
TEST_F(DetailedFormLayoutTest, EveryFormRowHoldsItsWidgetsInTheirColumns)
{
    for (const DetailedFormLayout& l : detailedFormLayouts())
        detailedExpectRows(*form, l);
    // every form layout of the form is in the table
    EXPECT_EQ(form->dialog->findChildren<QFormLayout*>().size(), int(detailedFormLayouts().size()));
}

// Covers what the form layout table doesn't: the boxes around the form layouts, and which layout
// each page carries. The assertions stand in the test body itself, so the first missing box ends
// the test, including the page checks further down.
TEST_F(DetailedFormLayoutTest, BoxLayoutsHoldTheirChildrenInOrder)
{
    for (const DetailedBox& b : detailedBoxes()) {
        SCOPED_TRACE(b.layout);
        // QBoxLayout is the common base of the vertical and horizontal classes, so one lookup
        // serves both; the class name check below then settles the direction.
        auto* box = form->find<QBoxLayout>(b.layout);
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->metaObject()->className(), b.className);
        // Fatal because the loop uses the layout's count to index the expected list. With unequal
        // sizes it could read past the end of that list.
        ASSERT_EQ(box->count(), int(b.children.size()));
        // Position matters, not just presence: in "verticalLayout_3" item 0 must be "tabWidget",
        // item 1 "progressBar" and item 2 "pushButtonSlice".
        for (int i = 0; i < box->count(); ++i)
            EXPECT_EQ(detailedNameOf(box->itemAt(i)), b.children[size_t(i)]) << i;
    }
    int named = 0; // beside the box layouts Qt's own widgets make inside them
    // The pattern accepts the bare name or one with a numeric suffix, such as "verticalLayout" or
    // "horizontalLayout_3", and leaves out unnamed or differently named layouts. Each match adds
    // 1, since the bool converts to an int.
    for (QBoxLayout* box : form->dialog->findChildren<QBoxLayout*>())
        named += box->objectName().contains(QRegularExpression("^(vertical|horizontal)Layout(_\\d+)?$"));
    // Every entry was found above, so an equal count means that no box layout named this way is
    // absent from the table.
    EXPECT_EQ(named, int(detailedBoxes().size()));
    for (const DetailedHolder& h : detailedHolders()) {
        SCOPED_TRACE(h.widget);
        // Called without a type, so pages, group boxes and the dialog itself are all found as
        // plain widgets.
        QWidget* w = form->find(h.widget);
        ASSERT_NE(w, nullptr);
        // A widget without an installed layout returns null here, and the name check would
        // dereference it.
        ASSERT_NE(w->layout(), nullptr);
        EXPECT_EQ(w->layout()->objectName(), h.layout);
    }
}

// Walks the edits found in the dialog instead of a fixed list, so a line edit added later is held
// to the same rules without any change here.
TEST_F(DetailedFormLayoutTest, LineEditsArePlainWithTheirSizePolicies)
{
    // Supplies the defaults of the Qt in use, so the expected policy doesn't have to be written
    // out as numbers.
    const QLineEdit fresh;
    const QList<QLineEdit*> edits = form->dialog->findChildren<QLineEdit*>();
    int timeEvaluation = 0;
    for (QLineEdit* edit : edits) {
        const std::string name = edit->objectName().toStdString();
        SCOPED_TRACE(name);
        ASSERT_FALSE(edit->objectName().isEmpty()); // not a combo box's own editor
        EXPECT_EQ(edit->validator(), nullptr);
        EXPECT_TRUE(edit->inputMask().isEmpty());
        // 32767 is QLineEdit's own default, so this shows that no shorter limit was set on the
        // field.
        EXPECT_EQ(edit->maxLength(), 32767);
        const QSizePolicy policy = edit->sizePolicy();
        // The page tab_11 is the exception: its edits keep Qt's default policy, while the edits
        // elsewhere in the form get Minimum by Fixed. The check goes by ancestry, so it holds
        // however deep the edit sits in the page.
        if (form->ui.tab_11->isAncestorOf(edit)) {
            ++timeEvaluation;
            EXPECT_EQ(policy, fresh.sizePolicy());
            continue;
        }
        EXPECT_EQ(policy.horizontalPolicy(), QSizePolicy::Minimum);
        EXPECT_EQ(policy.verticalPolicy(), QSizePolicy::Fixed);
        EXPECT_EQ(policy.horizontalStretch(), 0);
        EXPECT_EQ(policy.verticalStretch(), 0);
        // Compared with a fresh edit rather than with a fixed value, because this flag is expected
        // to be carried over from the widget's own policy.
        EXPECT_EQ(policy.hasHeightForWidth(), fresh.sizePolicy().hasHeightForWidth());
    }
    // 6 edits from "formLayout_6" plus 8 from "formLayout_13", the two layouts side by side on
    // that page. Without this count the branch above could match nothing and the test would still
    // pass.
    EXPECT_EQ(timeEvaluation, 14);
    // Numbers are entered through line edits throughout the form, so a spin box would also escape
    // the checks above.
    EXPECT_TRUE(form->dialog->findChildren<QAbstractSpinBox*>().isEmpty());
}

// Separates what the form sets on purpose from what it leaves to Qt. Fixed values are written out,
// and defaults that may depend on the style are read from a fresh widget.
TEST_F(DetailedFormLayoutTest, TheFrameAndTablesKeepQtsDefaultsBesideWhatTheyName)
{
    QDialog& d = *form->dialog;
    Ui_slice& ui = form->ui;
    // Read without ever showing the dialog, so this is the size setupUi gave it and not one a
    // window system has adjusted.
    EXPECT_EQ(d.size(), QSize(747, 687));
    // Zero by zero means that no explicit minimum was set on the window.
    EXPECT_EQ(d.minimumSize(), QSize(0, 0));
    EXPECT_EQ(ui.tabWidget->tabPosition(), QTabWidget::North);
    EXPECT_FALSE(ui.progressBar->isEnabled());
    EXPECT_EQ(ui.progressBar->minimum(), 0);
    EXPECT_EQ(ui.progressBar->maximum(), 10);
    EXPECT_EQ(ui.progressBar->value(), 0);
    // %p stands for the percentage done and the last sign is literal, so with the range of 0 to 10
    // a value of 4 would read "40%".
    EXPECT_EQ(ui.progressBar->format(), "%p%");
    EXPECT_EQ(ui.pushButtonSlice->font().pointSize(), 11);
    EXPECT_TRUE(ui.pushButtonSlice->font().bold());

    QTreeWidget* tree = ui.SchedulingTravel;
    EXPECT_EQ(tree->columnCount(), 2);
    // Several rows can be selected together, yet dragging is off, so the order can't be changed by
    // dragging rows in this view.
    EXPECT_EQ(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(tree->dragEnabled());
    EXPECT_EQ(tree->dragDropMode(), QAbstractItemView::NoDragDrop);
    // With this policy the widget emits customContextMenuRequested instead of handling the menu
    // event itself. Code that opens a menu from that signal would stop working if the policy fell
    // back to the default.
    EXPECT_EQ(tree->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(ui.InsetsExtrusionWidths->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(ui.InsetsExtrusionWidths->columnCount(), 2);
    EXPECT_EQ(ui.cfgTreeMeshes->columnCount(), 2);
    // the dialog sets these two itself
    EXPECT_EQ(ui.layerWidget->contextMenuPolicy(), Qt::DefaultContextMenu);
    // setupUi must leave the default in place here; the tree and the widths table above get their
    // custom policy from setupUi directly.
    EXPECT_EQ(ui.cfgTreeMeshes->contextMenuPolicy(), Qt::DefaultContextMenu);

    // Header section sizes can vary with style and font, so they are compared with a table made
    // under the same conditions instead of with pixel numbers.
    const QTableWidget freshTable;
    for (QTableWidget* t : {ui.layerWidget, ui.InsetsExtrusionWidths}) {
        SCOPED_TRACE(t->objectName().toStdString());
        EXPECT_EQ(t->horizontalHeader()->defaultSectionSize(), freshTable.horizontalHeader()->defaultSectionSize());
        EXPECT_EQ(t->verticalHeader()->defaultSectionSize(), freshTable.verticalHeader()->defaultSectionSize());
        EXPECT_EQ(t->minimumSize(), freshTable.minimumSize());
        // The default section size alone wouldn't reveal a single resized column, so each column's
        // real width is checked as well.
        for (int c = 0; c < t->columnCount(); ++c)
            EXPECT_EQ(t->columnWidth(c), freshTable.horizontalHeader()->defaultSectionSize()) << c;
    }
}

TEST_F(DetailedFormLayoutTest, IconsStandOnTheirPagesButtonsAndItems)
{
    Ui_slice& ui = form->ui;
    // Indexes of the top-level pages that carry an icon. Inserting or moving a page shifts the
    // ones after it, and this list has to follow.
    const std::vector<int> withIcon = {0, 2, 8, 9, 10, 11, 13};
    for (int i = 0; i < ui.tabWidget->count(); ++i) {
        // Both outcomes are tested: page 2 is in the list and must have an icon, page 1 is not and
        // must have none.
        const bool expected = std::find(withIcon.begin(), withIcon.end(), i) != withIcon.end();
        EXPECT_EQ(!ui.tabWidget->tabIcon(i).isNull(), expected) << i;
    }
    for (QTabWidget* nested : {ui.tabWidget_2, ui.tabWidget_3, ui.tabWidget_4, ui.tabWidget_5, ui.tabWidget_6})
        for (int i = 0; i < nested->count(); ++i)
            EXPECT_TRUE(nested->tabIcon(i).isNull()) << nested->objectName().toStdString() << " " << i;
    // The element type is written out because the list mixes push buttons and check boxes, from
    // which the compiler couldn't deduce a common pointer type.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             ui.LoadProfile, ui.SaveProfile, ui.pushButtonSlice, ui.CoolingSpeedOverrides, ui.CoolingFanOverrides})
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    // Kept as the counterpart to the two cooling override boxes above, which do have icons.
    EXPECT_TRUE(ui.CoolingFwdSliceSpeedSmoothing->icon().isNull());
    // items 1 to 5 and 7 carry an icon, "None", "ZigZag" and "RoundZigZag" none
    for (QComboBox* box : {ui.InfillInfillType, ui.BottomInfillType, ui.RaftThickInfillType, ui.SupportObjInfillType})
        for (int i = 0; i < box->count(); ++i)
            EXPECT_EQ(!box->itemIcon(i).isNull(), i != 0 && i != 6 && i != 8)
                << box->objectName().toStdString() << " " << i;
    for (int i = 0; i < ui.gcodeDialect->count(); ++i)
        EXPECT_TRUE(ui.gcodeDialect->itemIcon(i).isNull());
}

// Pins the state right after setupUi, before any settings are loaded into the widgets. The clicks
// come last, since they change the radio buttons that the earlier checks read.
TEST_F(DetailedFormLayoutTest, AFreshFormStartsInTheStatesTheTablesGive)
{
    Ui_slice& ui = form->ui;
    // Zero-based, so the form opens on the third page, while each nested tab widget opens on its
    // first.
    EXPECT_EQ(ui.tabWidget->currentIndex(), 2);
    for (QTabWidget* nested : {ui.tabWidget_2, ui.tabWidget_3, ui.tabWidget_4, ui.tabWidget_5, ui.tabWidget_6})
        EXPECT_EQ(nested->currentIndex(), 0) << nested->objectName().toStdString();

    // "Bottom": rows 0 and 1 enabled, every widget of rows 2 to 8 disabled
    for (int row = 0; row < ui.formLayout_26->rowCount(); ++row)
        for (auto role : {QFormLayout::LabelRole, QFormLayout::FieldRole})
            if (QLayoutItem* item = ui.formLayout_26->itemAt(row, role)) {
                // Cells without an item are skipped, such as the label column of row 5. Row 1
                // gives 1 < 2 and must be enabled, row 2 gives false and must be disabled.
                // isEnabled() also depends on the ancestors, so the first two rows passing shows
                // that the page is enabled too.
                EXPECT_EQ(item->widget()->isEnabled(), row < 2) << item->widget()->objectName().toStdString();
            }
    EXPECT_FALSE(ui.cfgTreeMeshes->isEnabled());

    // of the support densities only the bed bottom one is read-only; every overlap is
    struct Field {
        QLineEdit* edit;
        // The expected state. Read-only is separate from disabled: such a field can keep focus and
        // selection but refuses typing.
        bool readOnly;
    };
    // The raft fields run the other way round from most of the support ones: their densities are
    // read-only and their overlaps can be edited.
    const Field fields[] = {
        {ui.SupportBedTopInfillDensity, false},   {ui.SupportBedBottomInfillDensity, true},
        {ui.SupportBedInfillPercentage, false},   {ui.SupportObjTopInfillDensity, false},
        {ui.SupportObjBottomInfillDensity, false}, {ui.SupportObjInfillPercentage, false},
        {ui.SupportBedTopInfillOverlap, true},    {ui.SupportBedBottomInfillOverlap, true},
        {ui.SupportBedInfillOverlap, true},       {ui.SupportObjTopInfillOverlap, true},
        {ui.SupportObjBottomInfillOverlap, true}, {ui.SupportObjInfillOverlap, true},
        {ui.RaftThinInfillDensity, true},         {ui.RaftThickInfillDensity, true},
        {ui.RaftThinInfillOverlap, false},        {ui.RaftThickInfillOverlap, false},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.edit->isReadOnly(), f.readOnly) << f.edit->objectName().toStdString();

    // the twelve offset and enlarge fields and their labels: disabled, with their defaults
    const std::pair<QLabel*, QLineEdit*> offsets[] = {
        {ui.label_35, ui.SupportBedTopOffsetDistance},    {ui.label_47, ui.SupportBedTopEnlargeSmallSurfaceTo},
        {ui.label_40, ui.SupportBedBottomOffsetDistance}, {ui.label_48, ui.SupportBedBottomEnlargeSmallSurfaceTo},
        {ui.label_43, ui.SupportBedOffsetDistance},       {ui.label_49, ui.SupportBedEnlargeSmallSurfaceTo},
        {ui.label_44, ui.SupportObjTopOffsetDistance},    {ui.label_50, ui.SupportObjTopEnlargeSmallSurfaceTo},
        {ui.label_45, ui.SupportObjBottomOffsetDistance}, {ui.label_52, ui.SupportObjBottomEnlargeSmallSurfaceTo},
        {ui.label_46, ui.SupportObjOffsetDistance},       {ui.label_53, ui.SupportObjEnlargeSmallSurfaceTo},
    };
    // Runs by index because the parity of the position carries meaning: each support region
    // contributes its offset pair first and its enlarge pair second.
    for (size_t i = 0; i < std::size(offsets); ++i) {
        const auto& [label, edit] = offsets[i];
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_FALSE(label->isEnabled());
        EXPECT_FALSE(edit->isEnabled());
        // Index 0, SupportBedTopOffsetDistance, expects "0.0" and index 1,
        // SupportBedTopEnlargeSmallSurfaceTo, expects "4.0". A pair inserted out of this
        // alternation would shift the expected texts of those after it.
        EXPECT_EQ(edit->text(), i % 2 == 0 ? "0.0" : "4.0");
    }

    // cooling, G-code and print-mode switches
    EXPECT_TRUE(ui.CoolUnitmmmin->isChecked());
    EXPECT_FALSE(ui.CoolUnitmms->isChecked());
    EXPECT_TRUE(ui.continuousPrintingMode->isChecked());
    EXPECT_FALSE(ui.sequentialPrintingMode->isChecked());
    EXPECT_FALSE(ui.sequentialFilesPrintingMode->isChecked());
    for (QCheckBox* box : {ui.SliceFromBed, ui.PerformPolygonsUnion, ui.CoolingSpeedOverrides, ui.CoolingFanOverrides,
                           ui.CoolingFwdSliceSpeedSmoothing})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(ui.CoolingBwdSliceSpeedSmoothing->isChecked());
    EXPECT_EQ(ui.gcodeDialect->currentText(), "RepRap");
    // These fields start without any text, so code that reads them from a fresh form gets an empty
    // string and not a number.
    for (QLineEdit* edit : {ui.polygonCleanDistance, ui.CoolingMinimumXYMoveSpeed, ui.CoolingMinimumPrintSpeed,
                            ui.CoolingMaximumSpeed, ui.CoolingMaximumSpeedPercentage})
        EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    // the head clearance of the sequential modes is the user's to set
    EXPECT_TRUE(ui.label_84->isEnabled());
    EXPECT_TRUE(ui.sequentialPrintingClearance->isEnabled());
    EXPECT_TRUE(ui.sequentialPrintingHeightClearance->isEnabled());
    // The page is enabled while everything on it is disabled, so its direct children were disabled
    // one by one. Enabling the page again would therefore not bring them back.
    EXPECT_TRUE(ui.tab_11->isEnabled());
    for (QWidget* w : ui.tab_11->findChildren<QWidget*>())
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // A disabled field still carries its default text, which code can read.
    EXPECT_EQ(ui.TEMaxAccelerationE->text(), "10000");
    EXPECT_EQ(ui.SchedulingTravel->topLevelItemCount(), 0);

    // radio buttons: the cooling pair and the print modes are two groups of siblings
    ui.CoolUnitmms->click();
    // Radio buttons under the same parent exclude each other by default, so checking CoolUnitmms
    // clears its partner. click() works although the page isn't shown, as it only needs the button
    // to be enabled.
    EXPECT_FALSE(ui.CoolUnitmmmin->isChecked());
    // The print modes sit on another page and so have another parent; the click on the cooling
    // unit must leave them alone.
    EXPECT_TRUE(ui.continuousPrintingMode->isChecked());
    ui.sequentialPrintingMode->click();
    EXPECT_FALSE(ui.continuousPrintingMode->isChecked());
    // The same independence seen from the other side: changing the print mode keeps the cooling
    // unit chosen just before.
    EXPECT_TRUE(ui.CoolUnitmms->isChecked());
}

// Needs a dialog that is named before setupUi runs, which the fixture can't offer because
// DetailedForm does both steps at once. It therefore also has to ensure the application object
// itself.
TEST(DetailedFormSetUp, APresetObjectNameIsKeptAndTheTitleSet)
{
    ensureGuiApp();
    for (const char* preset : {"", "x"}) {
        QDialog dialog;
        // Has to precede setupUi, which fills in its own name only when it finds none.
        dialog.setObjectName(preset);
        Ui_slice ui;
        ui.setupUi(&dialog);
        // The first character of "" is the terminator, so that case expects "slice"; "x" must come
        // through unchanged. The default matters to the other tests, which address the window by
        // that name.
        EXPECT_EQ(dialog.objectName(), *preset ? preset : "slice");
        EXPECT_EQ(dialog.windowTitle(), "Detailed Slicer");
    }
}

// Shows that read-only stops the keyboard but not the program, so code can still write values into
// these fields. InsetsCount is the editable control case, which proves that the simulated keys do
// arrive.
TEST_F(DetailedFormLayoutTest, AReadOnlyFieldRefusesTypingAndTakesTextFromCode)
{
    form->dialog->show();
    struct Case {
        QLineEdit* edit;
        bool readOnly;
    };
    for (const Case& c : {Case{form->ui.InfillDensity, true}, Case{form->ui.InsetsXYShellThickness, true},
                          Case{form->ui.InsetsCount, false}}) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        // Kept so that the test doesn't depend on the default text of the field.
        const QString before = c.edit->text();
        c.edit->setFocus();
        // Puts the cursor at the end and drops any selection. Otherwise the digits could land in
        // the middle of the text or replace it, and the expected result would be wrong.
        c.edit->end(false);
        for (const char* key : {"4", "2"}) {
            // For digits the Qt key code equals the character code, so key[0] serves as the key.
            // The last argument is the text that the line edit inserts.
            QKeyEvent press(QEvent::KeyPress, key[0], Qt::NoModifier, QString::fromLatin1(key));
            QKeyEvent release(QEvent::KeyRelease, key[0], Qt::NoModifier, QString::fromLatin1(key));
            // Delivered directly to the edit and handled before the call returns. The result
            // doesn't hinge on the window system granting focus, and the event can live on the
            // stack.
            QApplication::sendEvent(c.edit, &press);
            QApplication::sendEvent(c.edit, &release);
        }
        // With a start text of "3", the editable field would now read "342" and a read-only one
        // still "3".
        EXPECT_EQ(c.edit->text(), c.readOnly ? before : before + "42");
        c.edit->setText("12.5");
        EXPECT_EQ(c.edit->text(), "12.5");
    }
}

// The same widgets and layouts under the same names, in the same rows and roles.
std::vector<std::string> detailedTree(const DetailedForm& f)
{
    // One line of text per named widget or layout, in the order findChildren returns them.
    // Comparing two such lists therefore also compares the order of the objects and not just their
    // presence.
    std::vector<std::string> out;
    for (QObject* o : f.dialog->findChildren<QObject*>()) {
        // the form's own objects, not the inner ones of Qt's widgets (some made when shown)
        const QString name = o->objectName();
        // Both the type and the name decide. Unnamed objects, names with Qt's internal prefix and
        // the tab bar's scroll buttons are dropped; otherwise a shown form would list more than a
        // hidden one.
        if ((!qobject_cast<QWidget*>(o) && !qobject_cast<QLayout*>(o)) || name.isEmpty() || name.startsWith("qt_") ||
            name == "ScrollLeftButton" || name == "ScrollRightButton")
            continue;
        // Gives lines such as "QVBoxLayout verticalLayout_3 <- slice". A nested layout has the
        // outer layout as its parent, so "formLayout_7" points to "verticalLayout". Direct
        // children get a fixed parent name, so the dialog's own name can't cause a difference.
        QString line = QString("%1 %2 <- %3")
                           .arg(o->metaObject()->className(), o->objectName(),
                                o->parent() == f.dialog ? QStringLiteral("slice") : o->parent()->objectName());
        // Form layouts also list each row, since the parent alone wouldn't reveal a widget that
        // moved. "formLayout_22" adds " [0:  | gcodePostProcessing] [1: UseGPX |
        // pushButtonGPXSettings]", where the gap after "0:" is the empty label cell.
        if (auto* form = qobject_cast<QFormLayout*>(o))
            for (int row = 0; row < form->rowCount(); ++row)
                line += QString(" [%1: %2 | %3]")
                            .arg(row)
                            .arg(detailedNameOf(form->itemAt(row, QFormLayout::LabelRole)),
                                 detailedNameOf(form->itemAt(row, QFormLayout::FieldRole)));
        out.push_back(line.toStdString());
    }
    return out;
}

TEST_F(DetailedFormLayoutTest, AHiddenRangeCopyCarriesTheSameWidgetsAtTheSamePlaces)
{
    form->dialog->show();
    // Must be taken before the copy exists. The copy's dialog becomes a child of this one, so a
    // later search would return the objects of both forms.
    const std::vector<std::string> visible = detailedTree(*form);
    DetailedForm range(form->dialog); // a layer range's copy, as the dialog allocates it
    // A dialog is a window of its own, so a visible parent doesn't make it appear; it stays hidden
    // until shown.
    EXPECT_FALSE(range.dialog->isVisible());
    EXPECT_EQ(range.dialog->parentWidget(), form->dialog);
    // One list comes from a shown form and the other from one never shown, which works because
    // detailedTree leaves out the inner widgets Qt adds.
    EXPECT_EQ(detailedTree(range), visible);
    EXPECT_EQ(visible.size(), 461u); // one per member of the form
    // Equal trees alone would let both forms be wrong in the same way, so the copy is also held to
    // the table. The lookup starts at the copy's own dialog and can't pick up the visible form's
    // widgets of the same names.
    for (const DetailedFormLayout& l : detailedFormLayouts())
        detailedExpectRows(range, l);
}

} // namespace
