#pragma once

// Stand-ins for the slicer dialogs' generated forms, holding exactly the widgets the
// stores read and fill, under the forms' own object names. The dialogs' real forms
// replace this header when they are built.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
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
    }
};
