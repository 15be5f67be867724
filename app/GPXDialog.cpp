/*
 * Keeps a set of option widgets and a composed command line in step. A finished edit, a click or a
 * new machine type calls updateDialog, which builds the line from the widgets' present values,
 * while setModified passes changes on as the modified signal. No copy of the options is held
 * outside the widgets, so the line is composed from scratch each time.
 */
#include "app/GPXDialog.h"

#include <array>

GPXDialog::GPXDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    ui.setupUi(this);

    // setupUi has already filled the list, so its first selection reaches neither slot.
    connect(ui.machineType, qOverload<int>(&QComboBox::currentIndexChanged), this, &GPXDialog::updateDialog);
    connect(ui.machineType, qOverload<int>(&QComboBox::currentIndexChanged), this, &GPXDialog::setModified);
    // typing reports a change at once; the line is composed when the edit is finished
    for (QLineEdit* edit : {ui.customMachineType, ui.XAxisOffset, ui.YAxisOffset, ui.ZAxisOffset, ui.gpxPath,
                            ui.gpxFilename, ui.customMachineDef, ui.eepromSettings, ui.outputPath,
                            ui.outputFilename}) {
        // setText sends neither of these two signals, so code that fills the fields must call
        // updateDialog itself.
        connect(edit, &QLineEdit::editingFinished, this, &GPXDialog::updateDialog);
        connect(edit, &QLineEdit::textEdited, this, &GPXDialog::setModified);
    }
    for (QCheckBox* box : {ui.quiet, ui.verbose, ui.logToFile, ui.reprapGCodeFlavor, ui.makerbotGCodeFlavor,
                           ui.rewrite5dExtrusionValue, ui.truncateFilename, ui.overrideBuildPercentage}) {
        connect(box, &QAbstractButton::released, this, &GPXDialog::updateDialog);
        connect(box, &QCheckBox::stateChanged, this, &GPXDialog::setModified);
    }
    connect(ui.customCmdLine, &QPlainTextEdit::textChanged, this, &GPXDialog::updateDialog);
    connect(ui.customCmdLine, &QPlainTextEdit::textChanged, this, &GPXDialog::setModified);
}

GPXDialog::~GPXDialog() = default;

// The order has to match the first twelve entries of Ui_gpxOutputDialog::machineTypes. Its
// thirteenth, index 12, and the -1 of an empty selection give an empty string.
QString GPXDialog::machineCode(int index)
{
    // fixed codes: the item texts are translated and may not start with them
    static const std::array<const char*, 12> codes = {"c3", "c4",  "cp4", "cpp", "t6",  "t7",
                                                      "t7d", "r1", "r1d", "r2",  "r2h", "r2x"};
    if (index < 0 || index >= int(codes.size()))
        return QString();
    return QLatin1String(codes[size_t(index)]);
}

void GPXDialog::setModified() { emit modified(); }

void GPXDialog::updateDialog()
{
    // Any text here, even a single blank, replaces the composed line.
    const QString custom = ui.customCmdLine->toPlainText();
    if (!custom.isEmpty()) {
        ui.generatedCmdLine->setPlainText(custom);
        return;
    }
    // Index 12 is the custom entry: the typed code is taken instead.
    const int index = ui.machineType->currentIndex();
    const QString machine = index >= 0 && index < 12 ? machineCode(index) : ui.customMachineType->text();

    // With the form's untranslated initial values the result is gpx -c gpx.ini -m c3, each part
    // followed by a blank, the last one too.
    QString line;
    if (!ui.gpxPath->text().isEmpty())
        line += ui.gpxPath->text() + QLatin1Char('/');
    if (!ui.gpxFilename->text().isEmpty())
        line += ui.gpxFilename->text() + QLatin1Char(' ');
    else
        line += QLatin1String("./gpx ");
    if (!ui.customMachineDef->text().isEmpty())
        line += QLatin1String("-c ") + ui.customMachineDef->text() + QLatin1Char(' ');
    if (!ui.eepromSettings->text().isEmpty())
        line += QLatin1String("-e ") + ui.eepromSettings->text() + QLatin1Char(' ');
    const std::array<std::pair<const QCheckBox*, const char*>, 8> options = {{{ui.verbose, "-v"},
                                                                              {ui.quiet, "-q"},
                                                                              {ui.makerbotGCodeFlavor, "-g"},
                                                                              {ui.reprapGCodeFlavor, "-r"},
                                                                              {ui.logToFile, "-l"},
                                                                              {ui.overrideBuildPercentage, "-p"},
                                                                              {ui.truncateFilename, "-t"},
                                                                              {ui.rewrite5dExtrusionValue, "-w"}}};
    // Switches come out in the order of the array, whatever the order on the form.
    for (const auto& [box, option] : options)
        if (box->checkState() == Qt::Checked)
            line += QLatin1String(option) + QLatin1Char(' ');
    line += QLatin1String("-m ") + machine + QLatin1Char(' ');
    ui.generatedCmdLine->setPlainText(line);
}
