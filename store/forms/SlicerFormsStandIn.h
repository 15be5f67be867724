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
#include <QWidget>

namespace slicerformsstandin {

inline QStringList infillTypeEntries()
{
    return {"None", "Linear", "Grid", "Triangle", "Concentric", "Hex", "ZigZag", "StrongHex", "RoundZigZag"};
}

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
    w->setTristate(true);
    return w;
}

inline QComboBox* typeBox(QWidget* parent, const char* name)
{
    auto* w = new QComboBox(parent);
    w->setObjectName(QLatin1String(name));
    w->addItems(infillTypeEntries());
    return w;
}

inline QTableWidget* widthTable(QWidget* parent)
{
    auto* w = new QTableWidget(0, 2, parent);
    w->setObjectName(QStringLiteral("InsetsExtrusionWidths"));
    w->setHorizontalHeaderLabels({"Width", "Overlap"});
    return w;
}

inline QTreeWidget* schedulingTree(QWidget* parent)
{
    auto* w = new QTreeWidget(parent);
    w->setObjectName(QStringLiteral("SchedulingTravel"));
    w->setColumnCount(2);
    return w;
}

} // namespace slicerformsstandin

// The quick slicer dialog's global configuration form.
class Ui_quickSlice
{
public:
    QLineEdit* polygonCleanDistance = nullptr;
    QLineEdit* TopLayers = nullptr;
    QLineEdit* BottomLayers = nullptr;
    QLineEdit* InfillOverlap = nullptr;
    QLineEdit* TopInfillOverlap = nullptr;
    QLineEdit* BottomInfillOverlap = nullptr;
    QLineEdit* PlaterTemperature = nullptr;
    QLineEdit* FanSpeed = nullptr;
    QLineEdit* GCodeXYPrecision = nullptr;
    QLineEdit* GCodeZPrecision = nullptr;
    QLineEdit* GCodeEPrecision = nullptr;
    QCheckBox* PerformPolygonsUnion = nullptr;
    QCheckBox* KeepOnlyPolygonShells = nullptr;
    QCheckBox* VaseMode = nullptr;
    QCheckBox* MergeTopAndBottomSurfaces = nullptr;
    QCheckBox* UseAdvancedInfill = nullptr;
    QCheckBox* UseAdvancedTopInfill = nullptr;
    QCheckBox* UseAdvancedBottomInfill = nullptr;
    QCheckBox* SliceFromBed = nullptr;
    QCheckBox* ResetExtruderEachLayer = nullptr;
    QCheckBox* ResetExtruderEachToolChange = nullptr;
    QCheckBox* GCodeVerbose = nullptr;
    QCheckBox* AvoidBurningPrintSurface = nullptr;
    QCheckBox* HasIndividualObjects = nullptr;
    QComboBox* InfillType = nullptr;
    QComboBox* TopInfillType = nullptr;
    QComboBox* BottomInfillType = nullptr;
    QComboBox* gcodeDialect = nullptr;
    QLineEdit* ExtruderNozzleSize = nullptr;
    QLineEdit* InsetsCount = nullptr;
    QLineEdit* InsetsCleanupMinimumLength = nullptr;
    QLineEdit* InsetsCleanupMinimumArea = nullptr;
    QLineEdit* offsetMiterLimit = nullptr;
    QCheckBox* UseAdvancedInsets = nullptr;
    QTableWidget* InsetsExtrusionWidths = nullptr;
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
    QRadioButton* CoolUnitmmmin = nullptr;
    QRadioButton* CoolUnitmms = nullptr;
    QCheckBox* Skirt = nullptr;
    QCheckBox* Brim = nullptr;
    QCheckBox* Raft = nullptr;
    QComboBox* RaftThinInfillType = nullptr;
    QComboBox* RaftThickInfillType = nullptr;
    QLineEdit* RaftThinInfillOverlap = nullptr;
    QLineEdit* RaftThickInfillOverlap = nullptr;

    void setupUi(QWidget* w)
    {
        using namespace slicerformsstandin;
        w->setObjectName(QStringLiteral("quickSlice"));
        polygonCleanDistance = lineEdit(w, "polygonCleanDistance");
        TopLayers = lineEdit(w, "TopLayers");
        BottomLayers = lineEdit(w, "BottomLayers");
        InfillOverlap = lineEdit(w, "InfillOverlap");
        TopInfillOverlap = lineEdit(w, "TopInfillOverlap");
        BottomInfillOverlap = lineEdit(w, "BottomInfillOverlap");
        PlaterTemperature = lineEdit(w, "PlaterTemperature");
        FanSpeed = lineEdit(w, "FanSpeed");
        GCodeXYPrecision = lineEdit(w, "GCodeXYPrecision");
        GCodeZPrecision = lineEdit(w, "GCodeZPrecision");
        GCodeEPrecision = lineEdit(w, "GCodeEPrecision");
        PerformPolygonsUnion = checkBox(w, "PerformPolygonsUnion");
        KeepOnlyPolygonShells = checkBox(w, "KeepOnlyPolygonShells");
        VaseMode = checkBox(w, "VaseMode");
        MergeTopAndBottomSurfaces = checkBox(w, "MergeTopAndBottomSurfaces");
        UseAdvancedInfill = checkBox(w, "UseAdvancedInfill");
        UseAdvancedTopInfill = checkBox(w, "UseAdvancedTopInfill");
        UseAdvancedBottomInfill = checkBox(w, "UseAdvancedBottomInfill");
        SliceFromBed = checkBox(w, "SliceFromBed");
        ResetExtruderEachLayer = checkBox(w, "ResetExtruderEachLayer");
        ResetExtruderEachToolChange = checkBox(w, "ResetExtruderEachToolChange");
        GCodeVerbose = checkBox(w, "GCodeVerbose");
        AvoidBurningPrintSurface = checkBox(w, "AvoidBurningPrintSurface");
        HasIndividualObjects = checkBox(w, "HasIndividualObjects");
        InfillType = typeBox(w, "InfillType");
        TopInfillType = typeBox(w, "TopInfillType");
        BottomInfillType = typeBox(w, "BottomInfillType");
        gcodeDialect = new QComboBox(w);
        gcodeDialect->setObjectName(QStringLiteral("gcodeDialect"));
        gcodeDialect->addItems({"RepRap", "Makerbot", "UltiGCode", "Griffin"});
        ExtruderNozzleSize = lineEdit(w, "ExtruderNozzleSize");
        InsetsCount = lineEdit(w, "InsetsCount");
        InsetsCleanupMinimumLength = lineEdit(w, "InsetsCleanupMinimumLength");
        InsetsCleanupMinimumArea = lineEdit(w, "InsetsCleanupMinimumArea");
        offsetMiterLimit = lineEdit(w, "offsetMiterLimit");
        UseAdvancedInsets = checkBox(w, "UseAdvancedInsets");
        InsetsExtrusionWidths = widthTable(w);
        SchedulingTravel = schedulingTree(w);
        CoolingSpeedOverrides = checkBox(w, "CoolingSpeedOverrides");
        CoolingMinimumXYMoveSpeed = lineEdit(w, "CoolingMinimumXYMoveSpeed");
        CoolingMinimumPrintSpeed = lineEdit(w, "CoolingMinimumPrintSpeed");
        CoolingThresholdSpeedLayerTime = lineEdit(w, "CoolingThresholdSpeedLayerTime");
        CoolingFanOverrides = checkBox(w, "CoolingFanOverrides");
        CoolingMaximumSpeed = lineEdit(w, "CoolingMaximumSpeed");
        CoolingMaximumSpeedPercentage = lineEdit(w, "CoolingMaximumSpeedPercentage");
        CoolingThresholdFanLayerTime = lineEdit(w, "CoolingThresholdFanLayerTime");
        CoolingFwdSliceSpeedSmoothing = checkBox(w, "CoolingFwdSliceSpeedSmoothing");
        CoolingFwdMaxSpeedRatio = lineEdit(w, "CoolingFwdMaxSpeedRatio");
        CoolingBwdSliceSpeedSmoothing = checkBox(w, "CoolingBwdSliceSpeedSmoothing");
        CoolingBwdMaxSpeedRatio = lineEdit(w, "CoolingBwdMaxSpeedRatio");
        {
            // the two unit buttons form a group of their own
            auto* coolUnits = new QWidget(w);
            CoolUnitmmmin = new QRadioButton(QStringLiteral("Unit mm/min"), coolUnits);
            CoolUnitmmmin->setObjectName(QStringLiteral("CoolUnitmmmin"));
            CoolUnitmms = new QRadioButton(QStringLiteral("Unit mm/s"), coolUnits);
            CoolUnitmms->setObjectName(QStringLiteral("CoolUnitmms"));
            CoolUnitmmmin->setChecked(true);
        }
        Skirt = checkBox(w, "Skirt");
        Brim = checkBox(w, "Brim");
        Raft = checkBox(w, "Raft");
        RaftThinInfillType = typeBox(w, "RaftThinInfillType");
        RaftThickInfillType = typeBox(w, "RaftThickInfillType");
        RaftThinInfillOverlap = lineEdit(w, "RaftThinInfillOverlap");
        RaftThickInfillOverlap = lineEdit(w, "RaftThickInfillOverlap");
    }
};

// The detailed slicer dialog's form of one layer range.
class Ui_slice
{
public:
    QLineEdit* TopLayers = nullptr;
    QLineEdit* BottomLayers = nullptr;
    QLineEdit* InfillInfillOverlap = nullptr;
    QLineEdit* TopInfillOverlap = nullptr;
    QLineEdit* BottomInfillOverlap = nullptr;
    QCheckBox* VaseMode = nullptr;
    QCheckBox* InfillDebug = nullptr;
    QCheckBox* MergeTopAndBottomSurfaces = nullptr;
    QCheckBox* UseAdvancedInfill = nullptr;
    QCheckBox* UseAdvancedTopInfill = nullptr;
    QCheckBox* UseAdvancedBottomInfill = nullptr;
    QComboBox* InfillInfillType = nullptr;
    QComboBox* TopInfillType = nullptr;
    QComboBox* BottomInfillType = nullptr;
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
    QRadioButton* CoolUnitmmmin = nullptr;
    QRadioButton* CoolUnitmms = nullptr;
    QCheckBox* Skirt = nullptr;
    QCheckBox* Brim = nullptr;
    QCheckBox* Raft = nullptr;
    QComboBox* RaftThinInfillType = nullptr;
    QComboBox* RaftThickInfillType = nullptr;
    QLineEdit* RaftThinInfillOverlap = nullptr;
    QLineEdit* RaftThickInfillOverlap = nullptr;

    void setupUi(QWidget* w)
    {
        using namespace slicerformsstandin;
        w->setObjectName(QStringLiteral("slice"));
        TopLayers = lineEdit(w, "TopLayers");
        BottomLayers = lineEdit(w, "BottomLayers");
        InfillInfillOverlap = lineEdit(w, "InfillInfillOverlap");
        TopInfillOverlap = lineEdit(w, "TopInfillOverlap");
        BottomInfillOverlap = lineEdit(w, "BottomInfillOverlap");
        VaseMode = checkBox(w, "VaseMode");
        InfillDebug = checkBox(w, "InfillDebug");
        MergeTopAndBottomSurfaces = checkBox(w, "MergeTopAndBottomSurfaces");
        UseAdvancedInfill = checkBox(w, "UseAdvancedInfill");
        UseAdvancedTopInfill = checkBox(w, "UseAdvancedTopInfill");
        UseAdvancedBottomInfill = checkBox(w, "UseAdvancedBottomInfill");
        InfillInfillType = typeBox(w, "InfillInfillType");
        TopInfillType = typeBox(w, "TopInfillType");
        BottomInfillType = typeBox(w, "BottomInfillType");
        SchedulingTravel = schedulingTree(w);
        CoolingSpeedOverrides = checkBox(w, "CoolingSpeedOverrides");
        CoolingMinimumXYMoveSpeed = lineEdit(w, "CoolingMinimumXYMoveSpeed");
        CoolingMinimumPrintSpeed = lineEdit(w, "CoolingMinimumPrintSpeed");
        CoolingThresholdSpeedLayerTime = lineEdit(w, "CoolingThresholdSpeedLayerTime");
        CoolingFanOverrides = checkBox(w, "CoolingFanOverrides");
        CoolingMaximumSpeed = lineEdit(w, "CoolingMaximumSpeed");
        CoolingMaximumSpeedPercentage = lineEdit(w, "CoolingMaximumSpeedPercentage");
        CoolingThresholdFanLayerTime = lineEdit(w, "CoolingThresholdFanLayerTime");
        CoolingFwdSliceSpeedSmoothing = checkBox(w, "CoolingFwdSliceSpeedSmoothing");
        CoolingFwdMaxSpeedRatio = lineEdit(w, "CoolingFwdMaxSpeedRatio");
        CoolingBwdSliceSpeedSmoothing = checkBox(w, "CoolingBwdSliceSpeedSmoothing");
        CoolingBwdMaxSpeedRatio = lineEdit(w, "CoolingBwdMaxSpeedRatio");
        {
            // the two unit buttons form a group of their own
            auto* coolUnits = new QWidget(w);
            CoolUnitmmmin = new QRadioButton(QStringLiteral("Unit mm/min"), coolUnits);
            CoolUnitmmmin->setObjectName(QStringLiteral("CoolUnitmmmin"));
            CoolUnitmms = new QRadioButton(QStringLiteral("Unit mm/s"), coolUnits);
            CoolUnitmms->setObjectName(QStringLiteral("CoolUnitmms"));
            CoolUnitmmmin->setChecked(true);
        }
        Skirt = checkBox(w, "Skirt");
        Brim = checkBox(w, "Brim");
        Raft = checkBox(w, "Raft");
        RaftThinInfillType = typeBox(w, "RaftThinInfillType");
        RaftThickInfillType = typeBox(w, "RaftThickInfillType");
        RaftThinInfillOverlap = lineEdit(w, "RaftThinInfillOverlap");
        RaftThickInfillOverlap = lineEdit(w, "RaftThickInfillOverlap");
    }
};
