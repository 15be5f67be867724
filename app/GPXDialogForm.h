/*
 * Builds the widgets of a converter settings dialog and holds pointers to them. setupUi creates
 * four tabs, mostly through small helper lambdas that store a new widget in its member, name it
 * and add it to the tab's layout, then puts the buttons below. Qt's parent links own the widgets,
 * so the class deletes nothing. The pointers are null until setupUi has run, and the owner
 * connects its own slots after that.
 */
#pragma once

// The GPX dialog's form: the converter's options on four tabs over OK and Cancel.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

// A plain class and no QObject: texts go through QDialog::tr and so are looked up in the QDialog
// translation context.
class Ui_gpxOutputDialog
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget *coreTab = nullptr, *optionsTab = nullptr, *pathsTab = nullptr, *cmdLineTab = nullptr;
    // Its item index, not its text, selects the code in GPXDialog::machineCode.
    QComboBox* machineType = nullptr;
    QLineEdit* customMachineType = nullptr;
    QLineEdit *XAxisOffset = nullptr, *YAxisOffset = nullptr, *ZAxisOffset = nullptr;
    QCheckBox *quiet = nullptr, *verbose = nullptr, *logToFile = nullptr;
    QCheckBox *reprapGCodeFlavor = nullptr, *makerbotGCodeFlavor = nullptr;
    QCheckBox *rewrite5dExtrusionValue = nullptr, *truncateFilename = nullptr, *overrideBuildPercentage = nullptr;
    QLineEdit *gpxPath = nullptr, *gpxFilename = nullptr;
    QLineEdit *customMachineDef = nullptr, *eepromSettings = nullptr;
    QLineEdit *outputPath = nullptr, *outputFilename = nullptr;
    // Filled by GPXDialog::updateDialog, which takes the text of customCmdLine when there is any.
    QPlainTextEdit* generatedCmdLine = nullptr;
    QPlainTextEdit* customCmdLine = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    // GPXDialog pairs these with its codes by position: index 0 is c3, index 11 is r2x, and index
    // 12 means that customMachineType supplies the code. A new machine goes before the last entry,
    // together with a new code and a higher bound than 12 in updateDialog.
    static QStringList machineTypes()
    {
        return {QDialog::tr("c3 = Cupcake Gen3 XYZ, Mk5/6 + Gen4 Extruder"),
                QDialog::tr("c4 = Cupcake Gen4 XYZ, Mk5/6 + Gen4 Extruder"),
                QDialog::tr("cp4 = Cupcake Pololu XYZ, Mk5/6 + Gen4 Extruder"),
                QDialog::tr("cpp = Cupcake Pololu XYZ, Mk5/6 + Polulu Extruder"),
                QDialog::tr("t6 = Tom Mk6 - single extruder"),
                QDialog::tr("t7 = Tom Mk7 - single extruder"),
                QDialog::tr("t7d = Tom Mk7 - dual extruder"),
                QDialog::tr("r1 = Replicator 1 - single extruder"),
                QDialog::tr("r1d = Replicator 1 - dual extruder"),
                QDialog::tr("r2 = Replicator 2"),
                QDialog::tr("r2h = Replicator 2 with HBP"),
                QDialog::tr("r2x = Replicator 2X"),
                QDialog::tr("Custom Machine Type")};
    }

    // To be called once per dialog: a second call would overwrite the pointers and build a second
    // set of widgets.
    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("gpxOutputDialog"));
        dialog->resize(643, 376);
        verticalLayout = new QVBoxLayout(dialog);
        tabWidget = new QTabWidget(dialog);
        tabWidget->setObjectName(QStringLiteral("tabWidget"));
        verticalLayout->addWidget(tabWidget);

        // tab is a reference to the member pointer, which this sets. The page starts without a
        // parent; addTab gives it one, and the returned layout belongs to the page.
        const auto page = [this](QWidget*& tab, const char* name, const QString& title) {
            tab = new QWidget;
            tab->setObjectName(QLatin1String(name));
            tabWidget->addTab(tab, title);
            return new QFormLayout(tab);
        };
        // addRow gives the edit a parent, as the layout already belongs to a page. text is the
        // initial content, empty if left out.
        const auto line = [](QFormLayout* form, QLineEdit*& edit, const char* name, const QString& label,
                             const QString& text = QString()) {
            edit = new QLineEdit(text);
            edit->setObjectName(QLatin1String(name));
            form->addRow(label, edit);
        };
        // A row of one widget spans both columns, since a check box carries its own label.
        const auto box = [](QFormLayout* form, QCheckBox*& check, const char* name, const QString& label) {
            check = new QCheckBox(label);
            check->setObjectName(QLatin1String(name));
            form->addRow(check);
        };
        // Label and editor take a full row each, which gives the editor the whole width.
        const auto plain = [](QFormLayout* form, QPlainTextEdit*& edit, const char* name, const QString& label) {
            edit = new QPlainTextEdit;
            edit->setObjectName(QLatin1String(name));
            form->addRow(new QLabel(label));
            form->addRow(edit);
        };

        QFormLayout* core = page(coreTab, "coreTab", QDialog::tr("Core"));
        machineType = new QComboBox;
        machineType->setObjectName(QStringLiteral("machineType"));
        // Filling the empty box selects index 0, so the dialog opens on c3.
        machineType->addItems(machineTypes());
        core->addRow(QDialog::tr("Machine Type:"), machineType);
        line(core, customMachineType, "customMachineType", QDialog::tr("Custom Machine Type:"));
        line(core, XAxisOffset, "XAxisOffset", QDialog::tr("X Axis Offset:"));
        line(core, YAxisOffset, "YAxisOffset", QDialog::tr("Y Axis Offset:"));
        line(core, ZAxisOffset, "ZAxisOffset", QDialog::tr("Z Axis Offset:"));

        QFormLayout* options = page(optionsTab, "optionsTab", QDialog::tr("Options"));
        box(options, quiet, "quiet", QDialog::tr("Quiet"));
        box(options, verbose, "verbose", QDialog::tr("Verbose"));
        box(options, logToFile, "logToFile", QDialog::tr("Log to File"));
        box(options, reprapGCodeFlavor, "reprapGCodeFlavor", QDialog::tr("Reprap GCode flavor"));
        box(options, makerbotGCodeFlavor, "makerbotGCodeFlavor", QDialog::tr("Makerbot/ReplicatorG GCode Flavor"));
        box(options, rewrite5dExtrusionValue, "rewrite5dExtrusionValue", QDialog::tr("Rewrite 5d extrusion value"));
        box(options, truncateFilename, "truncateFilename", QDialog::tr("Truncate filename  (DOS 8.3 format)"));
        box(options, overrideBuildPercentage, "overrideBuildPercentage", QDialog::tr("Override build percentage"));

        QFormLayout* paths = page(pathsTab, "pathsTab", QDialog::tr("Paths and Filenames"));
        line(paths, gpxPath, "gpxPath", QDialog::tr("GPX Path:"));
        // A non-empty start value: updateDialog falls back to ./gpx only when this field is empty.
        line(paths, gpxFilename, "gpxFilename", QDialog::tr("GPX Filename:"), QDialog::tr("gpx"));
        line(paths, customMachineDef, "customMachineDef", QDialog::tr("Custom Machine File Definition:"),
             QDialog::tr("gpx.ini"));
        // Starts empty, which keeps -e out of the composed line.
        line(paths, eepromSettings, "eepromSettings", QDialog::tr("EEPROM Setting Definition:"));
        line(paths, outputPath, "outputPath", QDialog::tr("Output Path:"));
        line(paths, outputFilename, "outputFilename", QDialog::tr("Output Filename:"));

        QFormLayout* cmdLine = page(cmdLineTab, "cmdLineTab", QDialog::tr("Command Line"));
        plain(cmdLine, generatedCmdLine, "generatedCmdLine", QDialog::tr("Generated GPX Cmd Line:"));
        // Blocks typing only; setPlainText from code still works.
        generatedCmdLine->setReadOnly(true);
        plain(cmdLine, customCmdLine, "customCmdLine", QDialog::tr("Custom GPX Cmd Line:"));

        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
        // Added after the tabs, so it sits beneath them.
        verticalLayout->addWidget(buttonBox);

        dialog->setWindowTitle(QDialog::tr("GPX GCode Output"));
        tabWidget->setCurrentIndex(0);
        // Both just close the dialog with a result code; the widgets keep what was typed, after
        // Cancel too.
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    }
};
