#include "dialogs/ExtruderDialog.h"

#include "app/FieldChecks.h"
#include "dialogs/InfillDialog.h"
#include "store/DAOGCode.h"
#include "ui_extruderConfiguration.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextDocument>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Form = Ui_extruderConfiguration;

const char* const kNumberExpected = "A number is expected, please correct  highlighted fields.";
const char* const kTitle = "Extruder";
constexpr double kFanTop = 255.0;  // M106's full speed

// The seven speed fields in the order the unit switch converts them.
QLineEdit* Form::*const kSpeeds[] = {&Form::PrintSpeed,          &Form::XYMoveSpeed,
                                     &Form::ZMoveSpeed,          &Form::RetractionSpeed,
                                     &Form::overSpeedPrintSpeed, &Form::XYAvoidCrossingPerimetersSpeed,
                                     &Form::RetractionRestartSpeed};

// What a field's value in mm/min must fit once stored: the store cuts the five main
// speeds to 64 bits and the two retraction speeds to 32 bits.
enum class Range { Any, Int32Speed, Int64Speed };

struct CheckedField {
    QLineEdit* Form::*field;
    Range range;
};

// Tested always, in this order.
const CheckedField kAlwaysChecked[] = {
    {&Form::NozzleDiameter, Range::Any},
    {&Form::ExtrusionWidth, Range::Any},
    {&Form::FilamentDiameter, Range::Any},
    {&Form::ExtrusionFlow, Range::Any},
    {&Form::FilamentDensity, Range::Any},
    {&Form::FilamentCost, Range::Any},
    {&Form::RetractionDistance, Range::Any},
    {&Form::RetractionRestartDistance, Range::Any},
    {&Form::RetractionLiftZ, Range::Any},
    {&Form::RetractionMinimumTravelDistance, Range::Any},
    {&Form::RetractionMinimumExtrusionDistance, Range::Any},
    {&Form::PrintSpeed, Range::Int64Speed},
    {&Form::XYMoveSpeed, Range::Int64Speed},
    {&Form::ZMoveSpeed, Range::Int64Speed},
    {&Form::RetractionSpeed, Range::Int32Speed},
    {&Form::overSpeedDistance, Range::Any},
    {&Form::overSpeedPrintSpeed, Range::Int64Speed},
    {&Form::XYAvoidCrossingPerimetersSpeed, Range::Int64Speed},
    {&Form::RetractionRestartSpeed, Range::Int32Speed},
    {&Form::temperature, Range::Any},
    {&Form::standbyTemperature, Range::Any},
    {&Form::offsetX, Range::Any},
    {&Form::offsetY, Range::Any},
    {&Form::offsetZ, Range::Any},
};

// An override: the value and its box.
struct Override {
    QCheckBox* Form::*box;
    QLineEdit* Form::*value;
    int ExtruderModel::*modelFlag;
    double ExtruderModel::*modelValue;
    bool GCodeExtruder::*slicerFlag;
    double GCodeExtruder::*slicerValue;
};

// In the order checkValues tests them (the fan last, it differs elsewhere).
const Override kOverrides[] = {
    {&Form::hasPrintAcceleration, &Form::printAcceleration, &ExtruderModel::hasPrintAcceleration,
     &ExtruderModel::printAcceleration, &GCodeExtruder::hasPrintAcceleration, &GCodeExtruder::printAcceleration},
    {&Form::hasRetractAcceleration, &Form::retractAcceleration, &ExtruderModel::hasRetractAcceleration,
     &ExtruderModel::retractAcceleration, &GCodeExtruder::hasRetractAcceleration,
     &GCodeExtruder::retractAcceleration},
    {&Form::hasTravelAcceleration, &Form::travelAcceleration, &ExtruderModel::hasTravelAcceleration,
     &ExtruderModel::travelAcceleration, &GCodeExtruder::hasTravelAcceleration, &GCodeExtruder::travelAcceleration},
    {&Form::hasXJerk, &Form::XJerk, &ExtruderModel::hasXJerk, &ExtruderModel::XJerk, &GCodeExtruder::hasXJerk,
     &GCodeExtruder::XJerk},
    {&Form::hasYJerk, &Form::YJerk, &ExtruderModel::hasYJerk, &ExtruderModel::YJerk, &GCodeExtruder::hasYJerk,
     &GCodeExtruder::YJerk},
    {&Form::hasZJerk, &Form::ZJerk, &ExtruderModel::hasZJerk, &ExtruderModel::ZJerk, &GCodeExtruder::hasZJerk,
     &GCodeExtruder::ZJerk},
    {&Form::hasEJerk, &Form::EJerk, &ExtruderModel::hasEJerk, &ExtruderModel::EJerk, &GCodeExtruder::hasEJerk,
     &GCodeExtruder::EJerk},
    {&Form::hasJunctionDeviation, &Form::JunctionDeviation, &ExtruderModel::hasJunctionDeviation,
     &ExtruderModel::JunctionDeviation, &GCodeExtruder::hasJunctionDeviation, &GCodeExtruder::JunctionDeviation},
};

double number(const QLineEdit* field)
{
    return field->text().toDouble();
}

QString text(double value)
{
    return QString::number(value, 'g', 6);
}

int flag(const QCheckBox* box)
{
    return box->checkState() != Qt::Unchecked ? 1 : 0;
}

// Cut toward zero to 32 bits; a value checkValues would refuse saturates instead of
// being undefined. A value converted from mm/s (unit 60) is rounded to the nearest
// whole instead, as its text only carries six digits (33.3333 mm/s is 2000 mm/min).
int wholeInt32(double value, double unit = 1.0)
{
    if (std::isnan(value))
        return 0;
    const double whole = unit != 1.0 ? std::round(value) : std::trunc(value);
    if (whole <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (whole >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(whole);
}

bool fits(double mmPerMin, Range range)
{
    const double whole = std::trunc(mmPerMin);  // false below for NaN
    switch (range) {
    case Range::Int32Speed:
        return whole >= double(std::numeric_limits<int>::min()) && whole <= double(std::numeric_limits<int>::max());
    case Range::Int64Speed:
        return whole >= -0x1p63 && whole < 0x1p63;  // 2^63 itself does not fit
    case Range::Any:
        break;
    }
    return true;
}

// Blocks the signals of every object given and restores each one's previous state.
class SignalsBlocked
{
public:
    explicit SignalsBlocked(const std::vector<QObject*>& objects)
    {
        for (QObject* o : objects)
            previous_.emplace_back(o, o->blockSignals(true));
    }
    ~SignalsBlocked()
    {
        for (auto it = previous_.rbegin(); it != previous_.rend(); ++it)
            it->first->blockSignals(it->second);
    }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    std::vector<std::pair<QObject*, bool>> previous_;
};

void writeWidthCell(QTableWidget* table, int row, const QString& width)
{
    if (QTableWidgetItem* cell = table->item(row, 0))
        cell->setText(width);
}

using ShownMmPerSec = std::map<const QLineEdit*, std::pair<QString, double>>;

// A speed field's value in mm/min; from mm/s, the value it was converted from while its
// text is untouched, so a round trip through mm/s changes nothing.
double speedOf(const QLineEdit* field, bool inMmPerSec, const ShownMmPerSec& shown)
{
    if (!inMmPerSec)
        return number(field);
    const auto it = shown.find(field);
    if (it != shown.end() && it->second.first == field->text())
        return it->second.second;
    return number(field) * 60.0;
}

// 0 disables the restart speed, which then takes the retraction speed's text.
void showRestartSpeed(Form& f, int state)
{
    const bool enabled = state != 0;
    f.label_27->setEnabled(enabled);
    f.RetractionRestartSpeed->setEnabled(enabled);
    if (!enabled)
        f.RetractionRestartSpeed->setText(f.RetractionSpeed->text());
}

// The form over `kept`: Name and Description empty, order and layer thickness kept, speeds
// in mm/min.
ExtruderModel modelOfForm(const Form& f, const ShownMmPerSec& shown, const ExtruderModel& kept)
{
    const bool inMmPerSec = f.SpeedUnitmms->isChecked();
    const double unit = inMmPerSec ? 60.0 : 1.0;
    const auto speed = [&](const QLineEdit* field) { return speedOf(field, inMmPerSec, shown); };
    ExtruderModel m;
    // no field of their own: kept
    m.order = kept.order;
    m.layerThickness = kept.layerThickness;
    m.nozzleSize = number(f.NozzleDiameter);
    m.lineWidth = number(f.ExtrusionWidth);
    m.filamentDiameter = number(f.FilamentDiameter);
    m.flow = number(f.ExtrusionFlow);
    m.useFirmwareRetraction = flag(f.UseFirmwareRetraction);
    m.moveSpeed = speed(f.XYMoveSpeed);
    m.writeSpeed = speed(f.PrintSpeed);
    m.zMoveSpeed = speed(f.ZMoveSpeed);
    m.temperature = number(f.temperature);
    m.standbyTemperature = number(f.standbyTemperature);
    m.blockUntilStandbyTemperature = flag(f.BlockUntilStandbyTemperature);
    m.useStandbyTemperatureOnTC = flag(f.UseStandbyTemperatureTC);
    m.overspeed = speed(f.overSpeedPrintSpeed);
    m.overspeedDistance = number(f.overSpeedDistance);
    m.enableOverspeed = flag(f.checkBoxEnableOverSpeed);
    m.offsetX = number(f.offsetX);
    m.offsetY = number(f.offsetY);
    m.offsetZ = number(f.offsetZ);
    m.toolChange = f.toolChange->toPlainText();
    m.postToolChange = f.postToolChange->toPlainText();
    m.tool = f.tool->text();
    m.filamentCost = number(f.FilamentCost);
    m.filamentDensity = number(f.FilamentDensity);
    m.avoidCrossingPerimetersMoveSpeed = speed(f.XYAvoidCrossingPerimetersSpeed);
    m.firmwareRetraction = f.FirmwareRetraction->text();
    m.firmwareDeRetraction = f.FirmwareDeRetraction->text();
    for (const Override& o : kOverrides) {
        const bool on = flag(f.*o.box) != 0;
        m.*o.modelFlag = on ? 1 : 0;
        m.*o.modelValue = on ? number(f.*o.value) : 0.0;
    }
    m.hasFan = flag(f.FanOverride);
    m.fanSpeed = number(f.FanSpeed);

    RetractionModel& r = m.retraction;
    r = RetractionModel();
    r.enabled = flag(f.RetractionEnabled);
    r.minimumTravelDistance = number(f.RetractionMinimumTravelDistance);
    r.minimumExtrusionDistance = number(f.RetractionMinimumExtrusionDistance);
    r.liftZ = number(f.RetractionLiftZ);
    r.retractionSpeed = wholeInt32(speed(f.RetractionSpeed), unit);
    r.retractionDistance = number(f.RetractionDistance);
    r.retractionRestartDistance = number(f.RetractionRestartDistance);
    r.toolchangeDistance = number(f.RetractionToolChangeDistance);
    r.toolchangeRestartDistance = number(f.RetractionToolChangeRestartDistance);
    r.enableRetractionRestartSpeed = flag(f.UseRetractionRestartSpeed);
    r.retractionRestartSpeed = wholeInt32(speed(f.RetractionRestartSpeed), unit);
    return m;
}

// What a line edit and a text edit hold once given a text, worked out without them.
QString lineEditText(const QString& given)
{
    constexpr int kLineEditMaxLength = 32767;  // QLineEdit's own limit: the form sets none
    return given.left(kLineEditMaxLength);
}

QString textEditText(const QString& given)
{
    if (given.isEmpty())
        return given;
    QTextDocument document;
    document.setPlainText(given);
    return document.toPlainText();
}

// What modelOfForm reads from a form showRecord wrote `m` into, worked out without the form:
// numbers through their 'g' 6 texts, speeds in mm/min, flags as boxes hold them.
ExtruderModel modelOfShownRecord(const ExtruderModel& m, const ExtruderModel& kept)
{
    const auto shown = [](double value) { return text(value).toDouble(); };
    const auto box = [](int value) { return value > 0 ? 1 : 0; };
    ExtruderModel r;
    r.order = kept.order;
    r.layerThickness = kept.layerThickness;
    r.nozzleSize = shown(m.nozzleSize);
    r.lineWidth = shown(m.lineWidth);
    r.filamentDiameter = shown(m.filamentDiameter);
    r.flow = shown(m.flow);
    r.useFirmwareRetraction = box(m.useFirmwareRetraction);
    r.moveSpeed = shown(m.moveSpeed);
    r.writeSpeed = shown(m.writeSpeed);
    r.zMoveSpeed = shown(m.zMoveSpeed);
    r.temperature = shown(m.temperature);
    r.standbyTemperature = shown(m.standbyTemperature);
    r.blockUntilStandbyTemperature = box(m.blockUntilStandbyTemperature);
    r.useStandbyTemperatureOnTC = box(m.useStandbyTemperatureOnTC);
    r.overspeed = shown(m.overspeed);
    r.overspeedDistance = shown(m.overspeedDistance);
    r.enableOverspeed = box(m.enableOverspeed);
    r.offsetX = shown(m.offsetX);
    r.offsetY = shown(m.offsetY);
    r.offsetZ = shown(m.offsetZ);
    r.toolChange = textEditText(m.toolChange);
    r.postToolChange = textEditText(m.postToolChange);
    r.tool = lineEditText(m.tool);
    r.filamentCost = shown(m.filamentCost);
    r.filamentDensity = shown(m.filamentDensity);
    r.avoidCrossingPerimetersMoveSpeed = shown(m.avoidCrossingPerimetersMoveSpeed);
    r.firmwareRetraction = lineEditText(m.firmwareRetraction);
    r.firmwareDeRetraction = lineEditText(m.firmwareDeRetraction);
    for (const Override& o : kOverrides) {
        const bool on = box(m.*o.modelFlag) != 0;
        r.*o.modelFlag = on ? 1 : 0;
        r.*o.modelValue = on ? shown(m.*o.modelValue) : 0.0;
    }
    r.hasFan = box(m.hasFan);
    r.fanSpeed = shown(m.fanSpeed);

    const RetractionModel& from = m.retraction;
    RetractionModel& to = r.retraction;
    to.enabled = box(from.enabled);
    to.minimumTravelDistance = shown(from.minimumTravelDistance);
    to.minimumExtrusionDistance = shown(from.minimumExtrusionDistance);
    to.liftZ = shown(from.liftZ);
    to.retractionSpeed = from.retractionSpeed;  // a whole number's text reads back as itself
    to.retractionDistance = shown(from.retractionDistance);
    to.retractionRestartDistance = shown(from.retractionRestartDistance);
    to.toolchangeDistance = shown(from.toolchangeDistance);
    to.toolchangeRestartDistance = shown(from.toolchangeRestartDistance);
    to.enableRetractionRestartSpeed = box(from.enableRetractionRestartSpeed);
    to.retractionRestartSpeed = from.retractionRestartSpeed;
    return r;
}

// What every new dialog's form holds, read once from a form made for it.
struct FreshForm {
    ExtruderModel model;  // as setModelFromGUI reads the new form
    QString width;        // ExtrusionWidth's text
    QString nozzle;       // NozzleDiameter's text
};

const FreshForm& freshForm()
{
    static const FreshForm fresh = [] {
        QDialog host;
        Form f;
        f.setupUi(&host);
        showRestartSpeed(f, 0);
        return FreshForm{modelOfForm(f, {}, ExtruderModel()), f.ExtrusionWidth->text(), f.NozzleDiameter->text()};
    }();
    return fresh;
}

} // namespace

// The dialog carries the form's name, title and icon from the start, and the record the
// new form would give; the form itself is made on first use.
ExtruderDialog::ExtruderDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QStringLiteral("extruderConfiguration"));
    setWindowTitle(QCoreApplication::translate("extruderConfiguration", "Extruder Configuration", nullptr));
    setWindowIcon(QIcon(QStringLiteral(":/icons/3d36.png")));
    // the record starts as the form shows it, so a never-accepted dialog still hands out
    // a usable extruder
    extruderModel.copyMainAndRetraction(freshForm().model);
}

Ui_extruderConfiguration* ExtruderDialog::form() const
{
    if (!ui)
        const_cast<ExtruderDialog*>(this)->buildForm();
    return ui.get();
}

void ExtruderDialog::setVisible(bool visible)
{
    if (visible)
        form();
    QDialog::setVisible(visible);
}

void ExtruderDialog::whenFormMade(QObject* context, std::function<void()> step)
{
    formSteps_.add(ui != nullptr, context, std::move(step));
}

void ExtruderDialog::watchOk(QObject* context, std::function<void()> check)
{
    whenFormMade(context, [this, context, check = std::move(check)] {
        connect(ui->buttonBox, &QDialogButtonBox::accepted, context, check);
    });
}

QString ExtruderDialog::extrusionWidthText() const
{
    if (ui)
        return ui->ExtrusionWidth->text();
    if (keptWidth_)
        return *keptWidth_;
    if (shownModel_)
        return text(shownModel_->lineWidth);
    return freshForm().width;
}

QString ExtruderDialog::nozzleDiameterText() const
{
    if (ui)
        return ui->NozzleDiameter->text();
    if (shownModel_)
        return text(shownModel_->nozzleSize);
    return freshForm().nozzle;
}

bool ExtruderDialog::firmwareRetractionChecked() const
{
    if (ui)
        return ui->UseFirmwareRetraction->checkState() != Qt::Unchecked;
    return (shownModel_ ? shownModel_->useFirmwareRetraction : freshForm().model.useFirmwareRetraction) > 0;
}

QString ExtruderDialog::toolText() const
{
    if (ui)
        return ui->tool->text();
    return shownModel_ ? lineEditText(shownModel_->tool) : freshForm().model.tool;
}

QString ExtruderDialog::toolChangeText() const
{
    if (ui)
        return ui->toolChange->toPlainText();
    return shownModel_ ? textEditText(shownModel_->toolChange) : freshForm().model.toolChange;
}

void ExtruderDialog::setExtrusionWidthText(const QString& width)
{
    if (ui)
        ui->ExtrusionWidth->setText(width);
    else
        keptWidth_ = width;
}

ExtruderModel ExtruderDialog::keptFormModel() const
{
    ExtruderModel m;
    if (shownModel_) {
        m = modelOfShownRecord(*shownModel_, extruderModel);
    } else {
        m = freshForm().model;
        m.order = extruderModel.order;
        m.layerThickness = extruderModel.layerThickness;
    }
    if (keptWidth_)
        m.lineWidth = keptWidth_->toDouble();
    return m;
}

// The form as it would be had it been made with the dialog: the title and a size given
// since are kept, what setGUIFromModel put in is shown, then the owners' steps run.
void ExtruderDialog::buildForm()
{
    const QString title = windowTitle();
    const bool resized = testAttribute(Qt::WA_Resized);
    const QSize size = this->size();
    ui.reset(new Ui_extruderConfiguration);
    ui->setupUi(this);

    connect(ui->SpeedUnitmmmin, &QRadioButton::toggled, this, &ExtruderDialog::changeSpeedmmmin);
    connect(ui->SpeedUnitmms, &QRadioButton::toggled, this, &ExtruderDialog::changeSpeedmms);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ExtruderDialog::onAccept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &ExtruderDialog::onReject);
    onUseRetractionRestartSpeed(0);

    // only a user's edit marks the extruder modified, never a text written here
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textEdited, this, &ExtruderDialog::setModified);
    for (QCheckBox* b : findChildren<QCheckBox*>())
        connect(b, &QCheckBox::stateChanged, this, &ExtruderDialog::setModified);
    connect(ui->toolChange, &QTextEdit::textChanged, this, &ExtruderDialog::setModified);
    connect(ui->postToolChange, &QTextEdit::textChanged, this, &ExtruderDialog::setModified);
    connect(ui->FanSpeed, &QLineEdit::textEdited, this, &ExtruderDialog::updateFanSpeed);
    connect(ui->FanSpeedPercentage, &QLineEdit::textEdited, this, &ExtruderDialog::updateFanSpeedPercentage);
    connect(ui->UseRetractionRestartSpeed, &QCheckBox::stateChanged, this,
            &ExtruderDialog::onUseRetractionRestartSpeed);

    if (shownModel_) {
        const ExtruderModel shown = *shownModel_;
        shownModel_.reset();
        showRecord(shown);
    }
    if (keptWidth_) {
        ui->ExtrusionWidth->setText(*keptWidth_);
        keptWidth_.reset();
    }
    setWindowTitle(title);
    if (resized)
        resize(size);
    formSteps_.runKept();
}

ExtruderDialog::~ExtruderDialog() = default;

void ExtruderDialog::changeSpeedmmmin(bool checked)
{
    if (checked)
        changeSpeed(2);
}

void ExtruderDialog::changeSpeedmms(bool checked)
{
    if (checked)
        changeSpeed(0);
}

void ExtruderDialog::changeSpeed(int state)
{
    form();
    for (QLineEdit* Form::*speed : kSpeeds) {
        QLineEdit* field = ui.get()->*speed;
        if (state != 0) {
            field->setText(text(speedMmPerMin(field, true)));
        } else {
            const double value = number(field);
            const QString shown = text(value / 60.0);
            shownMmPerSec[field] = {shown, value};
            field->setText(shown);
        }
    }
    if (state != 0)
        shownMmPerSec.clear();
}

double ExtruderDialog::speedMmPerMin(const QLineEdit* field, bool inMmPerSec) const
{
    return speedOf(field, inMmPerSec, shownMmPerSec);
}

void ExtruderDialog::updateSliceDialog()
{
    if (sliceForm)
        writeWidthCell(sliceForm->InsetsExtrusionWidths, row, extrusionWidthText());
}

void ExtruderDialog::updateQuickSliceDialog()
{
    if (quickSliceForm)
        writeWidthCell(quickSliceForm->InsetsExtrusionWidths, row, extrusionWidthText());
}

void ExtruderDialog::updateInfillDialog()
{
    if (infillDialog)
        infillDialog->updateExtrusionWidthFromEDialog();
}

void ExtruderDialog::updateFanSpeed()
{
    form();
    const QSignalBlocker block(ui->FanSpeed);
    if (number(ui->FanSpeed) < 0.0)
        ui->FanSpeed->setText(QStringLiteral("0"));
    if (number(ui->FanSpeed) > kFanTop)
        ui->FanSpeed->setText(QStringLiteral("255"));
    showFanPercentage();
}

void ExtruderDialog::updateFanSpeedPercentage()
{
    form();
    const QSignalBlocker block(ui->FanSpeedPercentage);
    if (number(ui->FanSpeedPercentage) < 0.0)
        ui->FanSpeedPercentage->setText(QStringLiteral("0"));
    if (number(ui->FanSpeedPercentage) > 100.0)
        ui->FanSpeedPercentage->setText(QStringLiteral("100"));
    int speed = 0;
    if (fanSpeedOfPercentage(ui->FanSpeedPercentage->text(), speed))
        ui->FanSpeed->setText(QString::number(speed));
}

void ExtruderDialog::showFanPercentage()
{
    form();
    QString shown;
    if (fanPercentageOfSpeed(ui->FanSpeed->text(), shown))
        ui->FanSpeedPercentage->setText(shown);
}

void ExtruderDialog::SetFromExtruderConfiguration(GCodeExtruder e)
{
    Form& f = *form();
    f.NozzleDiameter->setText(text(e.nozzleSize));
    f.ExtrusionWidth->setText(text(e.lineWidth));
    f.FilamentDiameter->setText(text(e.filamentDiameter));
    f.FilamentCost->setText(text(e.filamentCost));
    f.FilamentDensity->setText(text(e.filamentDensity));
    f.ExtrusionFlow->setText(text(e.flow));
    // from mm/s this converts the old texts first; they are overwritten next
    f.SpeedUnitmmmin->setChecked(true);
    f.SpeedUnitmms->setChecked(false);
    f.PrintSpeed->setText(QString::number(e.writeSpeed));
    f.XYMoveSpeed->setText(QString::number(e.moveSpeed));
    f.ZMoveSpeed->setText(QString::number(e.zMoveSpeed));
    f.checkBoxEnableOverSpeed->setChecked(e.enableOverspeed);
    f.overSpeedDistance->setText(text(e.overspeedDistance));
    f.overSpeedPrintSpeed->setText(QString::number(e.overspeed));
    f.XYAvoidCrossingPerimetersSpeed->setText(QString::number(e.avoidCrossingPerimetersMoveSpeed));
    f.temperature->setText(text(e.temperature));
    f.standbyTemperature->setText(text(e.standbyTemperature));
    f.UseStandbyTemperatureTC->setChecked(e.useStandbyTemperatureOnTC);
    f.BlockUntilStandbyTemperature->setChecked(e.blockUntilStandbyTemperature);
    f.tool->setText(QString::fromStdString(e.tool));
    f.toolChange->setPlainText(QString::fromStdString(e.toolChange));
    f.postToolChange->setPlainText(QString::fromStdString(e.postToolChange));
    f.offsetX->setText(text(e.offsetX));
    f.offsetY->setText(text(e.offsetY));
    f.offsetZ->setText(text(e.offsetZ));
    f.UseFirmwareRetraction->setChecked(e.useFirmwareRetraction);
    f.FirmwareRetraction->setText(QString::fromStdString(e.firmwareRetraction));
    f.FirmwareDeRetraction->setText(QString::fromStdString(e.firmwareDeRetraction));

    const GCodeExtruderRetraction& r = e.retraction;
    f.RetractionEnabled->setChecked(r.enabled);
    f.RetractionDistance->setText(text(r.retractionDistance));
    f.RetractionRestartDistance->setText(text(r.retractionRestartDistance));
    f.RetractionSpeed->setText(QString::number(r.retractionSpeed));
    f.RetractionLiftZ->setText(text(r.liftZ));
    f.RetractionMinimumTravelDistance->setText(text(r.minimumTravelDistance));
    f.RetractionMinimumExtrusionDistance->setText(text(r.minimumExtrusionDistance));
    f.RetractionToolChangeDistance->setText(text(r.toolchangeDistance));
    f.RetractionToolChangeRestartDistance->setText(text(r.toolchangeRestartDistance));
    f.UseRetractionRestartSpeed->setChecked(r.enableRetractionRestartSpeed);
    f.RetractionRestartSpeed->setText(QString::number(r.retractionRestartSpeed));

    for (const Override& o : kOverrides) {
        const bool on = e.*o.slicerFlag;
        (f.*o.box)->setChecked(on);
        (f.*o.value)->setText(on ? text(e.*o.slicerValue) : QString());
    }
    f.FanOverride->setChecked(e.hasFan);
    f.FanSpeed->setText(text(e.fanSpeed));
    showFanPercentage();
}

void ExtruderDialog::SetExtruderConfiguration(GCodeExtruder* extruder, double layerThickness)
{
    extruderModel.SetExtruderConfiguration(*extruder, layerThickness);
}

bool ExtruderDialog::checkValues()
{
    form();
    beginFieldCheck();
    const double unit = ui->SpeedUnitmms->isChecked() ? 60.0 : 1.0;
    errorValue = false;
    const auto test = [this](QLineEdit* field, Range range, double unitToMmPerMin) {
        bool failed = false;
        checkDoubleField(field, failed);
        if (!failed && !fits(number(field) * unitToMmPerMin, range)) {
            // a number, but its stored speed would be cut out of range
            failed = true;
            field->selectAll();
            field->setFocus(Qt::OtherFocusReason);
        }
        errorValue = errorValue || failed;
    };
    for (const CheckedField& c : kAlwaysChecked)
        test(ui.get()->*c.field, c.range, unit);
    for (const Override& o : kOverrides) {
        if ((ui.get()->*o.box)->isChecked())
            test(ui.get()->*o.value, Range::Any, 1.0);
    }
    if (ui->FanOverride->isChecked()) {
        test(ui->FanSpeed, Range::Any, 1.0);
    } else {
        // the model keeps the speed without its override too: only nan and inf are refused
        bool failed = false;
        checkFiniteIfNumber(ui->FanSpeed, failed);
        errorValue = errorValue || failed;
    }

    if (errorValue) {
        show();
        raise();
        activateWindow();
        QMessageBox::critical(this, tr(kTitle), tr(kNumberExpected));
        return true;
    }
    if (number(ui->NozzleDiameter) > number(ui->ExtrusionWidth) + 4.440892098500626e-16) {
        show();
        raise();
        activateWindow();
        QMessageBox::warning(this, tr(kTitle), tr("Extrusion Width is less than the Nozzle Diameter"));
    }
    checkToolChangeValues();
    return errorValue;
}

void ExtruderDialog::checkToolChangeValues()
{
    form();
    errorValue = false;
    for (QLineEdit* field : {ui->RetractionToolChangeDistance, ui->RetractionToolChangeRestartDistance}) {
        bool failed = false;
        checkDoubleField(field, failed);
        errorValue = errorValue || failed;
    }
    if (errorValue) {
        show();
        raise();
        activateWindow();
        QMessageBox::critical(this, tr(kTitle), tr(kNumberExpected));
    }
}

bool ExtruderDialog::getErrorValue()
{
    return errorValue;
}

void ExtruderDialog::updateExtrusionWidth()
{
    if (widthCell)
        widthCell->setText(extrusionWidthText());
}

void ExtruderDialog::setModified()
{
    emit modified();
}

void ExtruderDialog::onUseRetractionRestartSpeed(int state)
{
    showRestartSpeed(*form(), state);
}

void ExtruderDialog::setModel(ExtruderModel model)
{
    extruderModel.copyMainAndRetraction(model);
}

ExtruderModel ExtruderDialog::getModel() const
{
    return extruderModel;
}

void ExtruderDialog::setModelFromGUI()
{
    extruderModel.copyMainAndRetraction(ui ? modelOfForm(*ui, shownMmPerSec, extruderModel) : keptFormModel());
}

void ExtruderDialog::setGUIFromModel()
{
    if (ui) {
        showRecord(extruderModel);
    } else {  // shown once the form is made
        shownModel_ = extruderModel;
        keptWidth_.reset();
    }
}

void ExtruderDialog::showRecord(const ExtruderModel& m)
{
    std::vector<QObject*> blocked{this};
    for (QWidget* w : findChildren<QWidget*>())
        blocked.push_back(w);
    const SignalsBlocked block(blocked);

    Form& f = *ui;
    const auto box = [](QCheckBox* b, int value) { b->setChecked(value > 0); };
    f.NozzleDiameter->setText(text(m.nozzleSize));
    f.ExtrusionWidth->setText(text(m.lineWidth));
    f.FilamentDiameter->setText(text(m.filamentDiameter));
    f.ExtrusionFlow->setText(text(m.flow));
    f.FilamentDensity->setText(text(m.filamentDensity));
    f.FilamentCost->setText(text(m.filamentCost));
    box(f.UseFirmwareRetraction, m.useFirmwareRetraction);
    f.FirmwareRetraction->setText(m.firmwareRetraction);
    f.FirmwareDeRetraction->setText(m.firmwareDeRetraction);
    // the model holds mm/min: shown so, without converting
    f.SpeedUnitmmmin->setChecked(true);
    f.SpeedUnitmms->setChecked(false);
    shownMmPerSec.clear();
    f.PrintSpeed->setText(text(m.writeSpeed));
    f.XYMoveSpeed->setText(text(m.moveSpeed));
    f.ZMoveSpeed->setText(text(m.zMoveSpeed));
    f.XYAvoidCrossingPerimetersSpeed->setText(text(m.avoidCrossingPerimetersMoveSpeed));
    box(f.checkBoxEnableOverSpeed, m.enableOverspeed);
    f.overSpeedDistance->setText(text(m.overspeedDistance));
    f.overSpeedPrintSpeed->setText(text(m.overspeed));
    f.temperature->setText(text(m.temperature));
    f.standbyTemperature->setText(text(m.standbyTemperature));
    box(f.UseStandbyTemperatureTC, m.useStandbyTemperatureOnTC);
    box(f.BlockUntilStandbyTemperature, m.blockUntilStandbyTemperature);
    f.offsetX->setText(text(m.offsetX));
    f.offsetY->setText(text(m.offsetY));
    f.offsetZ->setText(text(m.offsetZ));
    f.tool->setText(m.tool);
    f.toolChange->setPlainText(m.toolChange);
    f.postToolChange->setPlainText(m.postToolChange);
    for (const Override& o : kOverrides) {
        box(f.*o.box, m.*o.modelFlag);
        (f.*o.value)->setText(text(m.*o.modelValue));
    }
    box(f.FanOverride, m.hasFan);
    f.FanSpeed->setText(text(m.fanSpeed));

    const RetractionModel& r = m.retraction;
    box(f.RetractionEnabled, r.enabled);
    f.RetractionDistance->setText(text(r.retractionDistance));
    f.RetractionRestartDistance->setText(text(r.retractionRestartDistance));
    f.RetractionLiftZ->setText(text(r.liftZ));
    f.RetractionMinimumTravelDistance->setText(text(r.minimumTravelDistance));
    f.RetractionMinimumExtrusionDistance->setText(text(r.minimumExtrusionDistance));
    f.RetractionToolChangeDistance->setText(text(r.toolchangeDistance));
    f.RetractionToolChangeRestartDistance->setText(text(r.toolchangeRestartDistance));
    f.RetractionSpeed->setText(QString::number(r.retractionSpeed));
    box(f.UseRetractionRestartSpeed, r.enableRetractionRestartSpeed);
    f.RetractionRestartSpeed->setText(QString::number(r.retractionRestartSpeed));

    // the derived views follow the loaded values; no slot ran to do it
    showFanPercentage();
    f.label_27->setEnabled(r.enableRetractionRestartSpeed > 0);
    f.RetractionRestartSpeed->setEnabled(r.enableRetractionRestartSpeed > 0);
}

void ExtruderDialog::onReject()
{
    setGUIFromModel();
    hide();
}

void ExtruderDialog::onAccept()
{
    if (checkValues())
        return;
    setModelFromGUI();
    hide();
    updateSliceDialog();
    updateQuickSliceDialog();
}

int ExtruderDialog::saveModelToDB(ExtruderDialog* other, QSqlDatabase* db, qlonglong gcodeKey, const QString& name,
                                  const QString& description, int order, double layerThickness,
                                  int* useFirmwareRetraction, QCryptographicHash* hash)
{
    extruderModel.Name = name;
    extruderModel.Description = description;
    if (useFirmwareRetraction)
        extruderModel.useFirmwareRetraction = *useFirmwareRetraction != 0 ? 1 : 0;
    else
        extruderModel.useFirmwareRetraction =
            other && other->firmwareRetractionChecked() ? 1 : 0;
    extruderModel.layerThickness = layerThickness;
    extruderModel.order = order;
    qlonglong key = -1;
    return DAOGCode::SaveProfile_GCodeExtruder(*db, gcodeKey, extruderModel, key, extruderModel.retraction, hash);
}
