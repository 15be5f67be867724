#pragma once

// Stand-in for the GPX dialog's generated form: the widgets the stores read and write,
// under their object names, with the form's initial texts.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

class Ui_gpxOutputDialog
{
public:
    QComboBox* machineType = nullptr;
    QLineEdit* customMachineType = nullptr;
    QLineEdit *XAxisOffset = nullptr, *YAxisOffset = nullptr, *ZAxisOffset = nullptr;
    QCheckBox *quiet = nullptr, *verbose = nullptr, *logToFile = nullptr;
    QCheckBox *reprapGCodeFlavor = nullptr, *makerbotGCodeFlavor = nullptr;
    QCheckBox *rewrite5dExtrusionValue = nullptr, *truncateFilename = nullptr, *overrideBuildPercentage = nullptr;
    QLineEdit *gpxPath = nullptr, *gpxFilename = nullptr;
    QLineEdit *customMachineDef = nullptr, *eepromSettings = nullptr;
    QLineEdit *outputPath = nullptr, *outputFilename = nullptr;
    QPlainTextEdit* generatedCmdLine = nullptr;
    QPlainTextEdit* customCmdLine = nullptr;

    static QStringList machineTypes()
    {
        return {"c3 = Cupcake Gen3 XYZ, Mk5/6 + Gen4 Extruder",
                "c4 = Cupcake Gen4 XYZ, Mk5/6 + Gen4 Extruder",
                "cp4 = Cupcake Pololu XYZ, Mk5/6 + Gen4 Extruder",
                "cpp = Cupcake Pololu XYZ, Mk5/6 + Polulu Extruder",
                "t6 = Tom Mk6 - single extruder",
                "t7 = Tom Mk7 - single extruder",
                "t7d = Tom Mk7 - dual extruder",
                "r1 = Replicator 1 - single extruder",
                "r1d = Replicator 1 - dual extruder",
                "r2 = Replicator 2",
                "r2h = Replicator 2 with HBP",
                "r2x = Replicator 2X",
                "Custom Machine Type"};
    }

    void setupUi(QWidget* w)
    {
        w->setObjectName(QStringLiteral("gpxOutputDialog"));
        w->setWindowTitle(QStringLiteral("GPX GCode Output"));
        const auto line = [w](QLineEdit*& edit, const char* name, const QString& text = QString()) {
            edit = new QLineEdit(text, w);
            edit->setObjectName(QLatin1String(name));
        };
        const auto box = [w](QCheckBox*& check, const char* name, const char* label) {
            check = new QCheckBox(QString::fromUtf8(label), w);
            check->setObjectName(QLatin1String(name));
        };
        const auto plain = [w](QPlainTextEdit*& edit, const char* name) {
            edit = new QPlainTextEdit(w);
            edit->setObjectName(QLatin1String(name));
        };
        machineType = new QComboBox(w);
        machineType->setObjectName(QStringLiteral("machineType"));
        machineType->addItems(machineTypes());
        line(customMachineType, "customMachineType");
        line(XAxisOffset, "XAxisOffset");
        line(YAxisOffset, "YAxisOffset");
        line(ZAxisOffset, "ZAxisOffset");
        box(quiet, "quiet", "Quiet");
        box(verbose, "verbose", "Verbose");
        box(logToFile, "logToFile", "Log to File");
        box(reprapGCodeFlavor, "reprapGCodeFlavor", "Reprap GCode flavor");
        box(makerbotGCodeFlavor, "makerbotGCodeFlavor", "Makerbot/ReplicatorG GCode Flavor");
        box(rewrite5dExtrusionValue, "rewrite5dExtrusionValue", "Rewrite 5d extrusion value");
        box(truncateFilename, "truncateFilename", "Truncate filename  (DOS 8.3 format)");
        box(overrideBuildPercentage, "overrideBuildPercentage", "Override build percentage");
        line(gpxPath, "gpxPath");
        line(gpxFilename, "gpxFilename", QStringLiteral("gpx"));
        line(customMachineDef, "customMachineDef", QStringLiteral("gpx.ini"));
        line(eepromSettings, "eepromSettings");
        line(outputPath, "outputPath");
        line(outputFilename, "outputFilename");
        plain(generatedCmdLine, "generatedCmdLine");
        generatedCmdLine->setReadOnly(true);
        plain(customCmdLine, "customCmdLine");
    }
};
