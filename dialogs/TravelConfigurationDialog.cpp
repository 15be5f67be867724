#include "dialogs/TravelConfigurationDialog.h"

#include <cmath>
#include <limits>
#include <vector>

#include <QMessageBox>
#include <QSignalBlocker>

#include "dialogs/DialogFieldChecks.h"

namespace {

bool on(int state)
{
    return state != Qt::Unchecked;
}

bool flag(const QCheckBox* box)
{
    return on(box->checkState());
}

void setFlag(QCheckBox* box, bool value)
{
    box->setCheckState(value ? Qt::Checked : Qt::Unchecked);
}

void enableAll(std::initializer_list<QWidget*> widgets, bool enable)
{
    for (QWidget* w : widgets)
        w->setEnabled(enable);
}

// Truncated toward zero; the checks refuse values outside the range, clamped here so that
// a direct read of an unchecked form stays defined.
int truncatedInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (!dialogfieldchecks::fitsInt32(value))
        return value < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// A text that is not a number reads as 0; so do "nan" and "inf", which Qt accepts.
double decimal(const QLineEdit* field)
{
    const double value = field->text().toDouble();
    return std::isfinite(value) ? value : 0.0;
}

int micrometres(const QLineEdit* millimetres)
{
    return truncatedInt32(decimal(millimetres) * 1000.0);
}

QString millimetres(int micrometres)
{
    return QString::number(micrometres / 1000.0, 'g', 6);
}

QString decimalText(double value)
{
    return QString::number(value, 'g', 6);
}

}  // namespace

TravelConfigurationDialog::TravelConfigurationDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // the model starts as a default record: empty name and description, every value 0
    ui.setupUi(this);

    connect(ui.UseLocalMoveMatrix, SIGNAL(stateChanged(int)), this, SLOT(onUseLocalMoveMatrix(int)));
    connect(ui.UseGridMoveMatrix, SIGNAL(stateChanged(int)), this, SLOT(onUseGridMoveMatrix(int)));
    connect(ui.AvoidCrossingPerimeters, SIGNAL(stateChanged(int)), this,
            SLOT(onAvoidCrossingPerimeters(int)));
    connect(ui.ACPShortestOne, SIGNAL(stateChanged(int)), this, SLOT(onACPShortestOne(int)));
    connect(ui.ACPFollowPerimetersDirection, SIGNAL(stateChanged(int)), this,
            SLOT(onACPFollowPerimetersDirection(int)));
    connect(this, SIGNAL(accepted()), this, SLOT(onAccept()));
    connect(this, SIGNAL(rejected()), this, SLOT(onReject()));

    // Every input but the mode marks the dialog modified, in the order of the field table;
    // a helicoidal box's own slot comes after that.
    using dialogfieldchecks::connectToSetModified;
    for (const FieldRow& row : fieldRows()) {
        QWidget* input = row.box != nullptr ? static_cast<QWidget*>(row.box) : row.edit;
        connectToSetModified(this, {input});
        if (input == ui.helicoidalLayerChange)
            connect(input, SIGNAL(stateChanged(int)), this, SLOT(onHelicoidalLayerChange(int)));
        else if (input == ui.helicoidalAdditionalOffset)
            connect(input, SIGNAL(stateChanged(int)), this, SLOT(onHelicoidalAdditionalOffset(int)));
        else if (input == ui.helicoidalOverrideXYSpeed)
            connect(input, SIGNAL(stateChanged(int)), this, SLOT(onHelicoidalOverrideXYSpeed(int)));
    }
    connectToSetModified(this, {ui.helicoidalXYSpeed, ui.helicoidalUnitMmMin});
    connect(ui.helicoidalUnitMmMin, SIGNAL(toggled(bool)), this, SLOT(onHelicoidalUnitMmMin(bool)));
    connectToSetModified(this, {ui.helicoidalUnitMms});
    connect(ui.helicoidalUnitMms, SIGNAL(toggled(bool)), this, SLOT(onHelicoidalUnitMms(bool)));
}

TravelConfigurationDialog::~TravelConfigurationDialog() = default;

void TravelConfigurationDialog::enableGridMoveMatrixFields(bool enable, bool stop)
{
    enableAll({ui.label_8, ui.GridGranularity, ui.label_9, ui.GridNeighbourLevels}, enable);
    const QSignalBlocker block(ui.UseLocalMoveMatrix);
    if (stop)
        return;
    setFlag(ui.UseLocalMoveMatrix, !enable);
    enableLocalMoveMatrixFields(!enable, false);
}

void TravelConfigurationDialog::enableLocalMoveMatrixFields(bool enable, bool stop)
{
    enableAll({ui.label, ui.BucketSize}, enable);
    const QSignalBlocker block(ui.UseGridMoveMatrix);
    if (stop)
        return;
    setFlag(ui.UseGridMoveMatrix, !enable);
    enableGridMoveMatrixFields(!enable, true);
}

void TravelConfigurationDialog::onUseLocalMoveMatrix(int state)
{
    enableGridMoveMatrixFields(!on(state), false);
}

void TravelConfigurationDialog::onUseGridMoveMatrix(int state)
{
    enableGridMoveMatrixFields(on(state), false);
}

void TravelConfigurationDialog::onAvoidCrossingPerimeters(int state)
{
    enableAll({ui.ACPAdditionalOffset, ui.label_10, ui.ACPShortestOne,
                ui.ACPFollowPerimetersDirection, ui.ACPAdditionalOffsetDistance},
               on(state));
}

void TravelConfigurationDialog::onACPShortestOne(int state)
{
    const QSignalBlocker block(ui.ACPFollowPerimetersDirection);
    setFlag(ui.ACPFollowPerimetersDirection, !on(state));
}

void TravelConfigurationDialog::onACPFollowPerimetersDirection(int state)
{
    const QSignalBlocker block(ui.ACPShortestOne);
    setFlag(ui.ACPShortestOne, !on(state));
}

void TravelConfigurationDialog::onHelicoidalLayerChange(int state)
{
    enableAll({ui.label_11, ui.helicoidalXYDistance, ui.helicoidalAdditionalOffset,
                ui.helicoidalOverrideXYSpeed, ui.helicoidalUnitMmMin, ui.helicoidalUnitMms,
                ui.label_14, ui.helicoidalMode},
               on(state));
    // switched on, the offset and the speed wait for their own boxes' next change
    if (!on(state))
        enableAll({ui.label_13, ui.helicoidalOffset, ui.label_12, ui.helicoidalXYSpeed}, false);
}

void TravelConfigurationDialog::onHelicoidalAdditionalOffset(int state)
{
    enableAll({ui.label_13, ui.helicoidalOffset}, on(state));
}

void TravelConfigurationDialog::onHelicoidalOverrideXYSpeed(int state)
{
    enableAll({ui.label_12, ui.helicoidalXYSpeed, ui.helicoidalUnitMmMin, ui.helicoidalUnitMms},
               on(state));
}

void TravelConfigurationDialog::convertHelicoidalXYSpeed(bool toMmPerSecond)
{
    const double speed = decimal(ui.helicoidalXYSpeed);
    ui.helicoidalXYSpeed->setText(decimalText(toMmPerSecond ? speed / 60.0 : speed * 60.0));
}

void TravelConfigurationDialog::onHelicoidalUnitMmMin(bool checked)
{
    if (checked)
        convertHelicoidalXYSpeed(false);
}

void TravelConfigurationDialog::onHelicoidalUnitMms(bool checked)
{
    if (checked)
        convertHelicoidalXYSpeed(true);
}

bool TravelConfigurationDialog::checkValues()
{
    using dialogfieldchecks::NumberKind;
    const double speedScale = ui.helicoidalUnitMmMin->isChecked() ? 1.0 : 60.0;
    const bool bad = dialogfieldchecks::anyBadNumber({
        {ui.BucketSize, NumberKind::Whole},
        {ui.GridGranularity, NumberKind::Whole},
        {ui.GridNeighbourLevels, NumberKind::Whole},
        {ui.FollowDirectionWeight, NumberKind::Whole},
        {ui.CutExtrusionBeforeMoveDistance, NumberKind::ScaledToInt32, 1000.0},
        {ui.MaximumNonRetractionMoveDistance, NumberKind::ScaledToInt32, 1000.0},
        {ui.WipeBeforeRetractionDistance, NumberKind::ScaledToInt32, 1000.0},
        {ui.WipeAfterRetractionDistance, NumberKind::ScaledToInt32, 1000.0},
        {ui.WipeBeforeDeRetractionDistance, NumberKind::ScaledToInt32, 1000.0},
        {ui.ACPAdditionalOffsetDistance, NumberKind::ScaledToInt32, 1000.0},
        {ui.helicoidalXYDistance, NumberKind::Decimal},
        {ui.helicoidalOffset, NumberKind::Decimal},
        {ui.helicoidalXYSpeed, NumberKind::ScaledToInt32, speedScale},
    });
    if (bad)
        QMessageBox::critical(this, tr("Travel Configuration"),
                              tr("A number is expected, please correct highlighted fields."));
    return bad;
}

void TravelConfigurationDialog::setModified()
{
    setWindowModified(true);
    emit modified();
}

void TravelConfigurationDialog::setUnModified()
{
    setWindowModified(false);
}

void TravelConfigurationDialog::setNameDesc(const QString& name, const QString& description)
{
    model_.Name = name;
    model_.Description = description;
    setWindowTitle(QObject::tr("Travel Configuration: ") + name + QStringLiteral("[*]"));
}

void TravelConfigurationDialog::setModel(const DAOTConfData& model)
{
    DAOTConf::copyTravelConf(model_, model);
}

DAOTConfData TravelConfigurationDialog::getModel() const
{
    return model_;
}

// The form's widgets and the model's fields, in the order both directions take them; the
// XY speed with its units and the mode follow the table.
std::vector<TravelConfigurationDialog::FieldRow> TravelConfigurationDialog::fieldRows()
{
    using M = DAOTConfData;
    const auto flagRow = [](QCheckBox* box, bool M::*field) {
        return FieldRow{box, nullptr, field, nullptr, nullptr, false};
    };
    const auto wholeRow = [](QLineEdit* edit, int M::*field) {
        return FieldRow{nullptr, edit, nullptr, field, nullptr, false};
    };
    const auto mmRow = [](QLineEdit* edit, int M::*field) {
        return FieldRow{nullptr, edit, nullptr, field, nullptr, true};
    };
    const auto realRow = [](QLineEdit* edit, double M::*field) {
        return FieldRow{nullptr, edit, nullptr, nullptr, field, false};
    };
    return {
        flagRow(ui.UseLocalMoveMatrix, &M::useLocalMoveMatrix),
        wholeRow(ui.BucketSize, &M::bucketSize),
        flagRow(ui.UseChebyshevDistance, &M::useChebyshevDistance),
        flagRow(ui.UseFollowDirection, &M::useFollowDirection),
        wholeRow(ui.FollowDirectionWeight, &M::followDirectionWeight),
        flagRow(ui.MinimizeRetractions, &M::minimizeRetraction),
        flagRow(ui.CutExtrusionBeforeMove, &M::enableCutExtrusionBeforeMove),
        mmRow(ui.CutExtrusionBeforeMoveDistance, &M::cutExtrusionBeforeMoveDistance),
        flagRow(ui.WipeBeforeRetraction, &M::enableWipeBeforeRetraction),
        mmRow(ui.WipeBeforeRetractionDistance, &M::wipeBeforeRetractionDistance),
        flagRow(ui.WipeAfterRetraction, &M::enableWipeAfterRetraction),
        mmRow(ui.WipeAfterRetractionDistance, &M::wipeAfterRetractionDistance),
        flagRow(ui.RetractBetweenLayers, &M::retractBetweenLayers),
        flagRow(ui.ForceRetractionBetweenSeqIslands, &M::forceRetractionBetweenSeqIslands),
        flagRow(ui.ForceRetractionsAboveDistance, &M::forceRetractionAboveDistance),
        mmRow(ui.MaximumNonRetractionMoveDistance, &M::maxNonRetractionMoveDistance),
        flagRow(ui.NonStationaryRetraction, &M::nonStationaryRetraction),
        flagRow(ui.NonStationaryDeRetraction, &M::nonStationaryDeRetraction),
        flagRow(ui.WipeBeforeDeRetraction, &M::enableWipeBeforeDeRetraction),
        mmRow(ui.WipeBeforeDeRetractionDistance, &M::wipeBeforeDeRetractionDistance),
        flagRow(ui.UseGridMoveMatrix, &M::useGridMoveMatrix),
        wholeRow(ui.GridGranularity, &M::gridGranularity),
        wholeRow(ui.GridNeighbourLevels, &M::gridNeighbourLevels),
        flagRow(ui.AvoidCrossingPerimeters, &M::avoidCrossingPerimeters),
        flagRow(ui.ACPAdditionalOffset, &M::additionalOffset),
        mmRow(ui.ACPAdditionalOffsetDistance, &M::additionalOffsetDistance),
        flagRow(ui.ACPShortestOne, &M::acpShortestOne),
        flagRow(ui.ACPFollowPerimetersDirection, &M::acpFollowPerimetersDirection),
        flagRow(ui.AvoidCrossingPerimetersSecondStage, &M::avoidCrossingPerimetersSecondStage),
        flagRow(ui.helicoidalLayerChange, &M::hasHelicoidalLayerChange),
        realRow(ui.helicoidalXYDistance, &M::helicoidalDistance),
        flagRow(ui.helicoidalAdditionalOffset, &M::hasHelicoidalOffset),
        realRow(ui.helicoidalOffset, &M::helicoidalOffset),
        flagRow(ui.helicoidalOverrideXYSpeed, &M::hasHelicoidalOverrideSpeed),
    };
}

void TravelConfigurationDialog::setModelFromGUI()
{
    DAOTConfData& m = model_;
    for (const FieldRow& row : fieldRows()) {
        if (row.box != nullptr)
            m.*row.flag = flag(row.box);
        else if (row.real != nullptr)
            m.*row.real = decimal(row.edit);
        else if (row.millimetres)
            m.*row.whole = micrometres(row.edit);
        else  // a fraction or a text that is not a whole number reads as 0
            m.*row.whole = row.edit->text().toInt(nullptr, 10);
    }
    // mm/s unless "Unit mm/min" is checked, also when neither is
    const double speed = decimal(ui.helicoidalXYSpeed);
    m.helicoidalXYSpeed = truncatedInt32(ui.helicoidalUnitMmMin->isChecked() ? speed : speed * 60.0);
    m.helicoidalMode = ui.helicoidalMode->currentIndex();
}

void TravelConfigurationDialog::setGUIFromModel()
{
    // Line edits report only user edits: their texts need no blocking.
    std::vector<QSignalBlocker> blocked;
    blocked.emplace_back(this);
    for (QCheckBox* box : findChildren<QCheckBox*>())
        blocked.emplace_back(box);
    blocked.emplace_back(ui.helicoidalUnitMmMin);
    blocked.emplace_back(ui.helicoidalUnitMms);
    blocked.emplace_back(ui.helicoidalMode);

    const DAOTConfData& m = model_;
    setWindowTitle(QObject::tr("Travel Configuration: ") + m.Name + QStringLiteral("[*]"));
    for (const FieldRow& row : fieldRows()) {
        if (row.box != nullptr)
            setFlag(row.box, m.*row.flag);
        else if (row.real != nullptr)
            row.edit->setText(decimalText(m.*row.real));
        else if (row.millimetres)
            row.edit->setText(millimetres(m.*row.whole));
        else
            row.edit->setText(QString::number(m.*row.whole));
    }
    ui.helicoidalXYSpeed->setText(QString::number(m.helicoidalXYSpeed));
    ui.helicoidalUnitMmMin->setChecked(true);
    ui.helicoidalMode->setCurrentIndex(m.helicoidalMode);
}

void TravelConfigurationDialog::onReject()
{
    setGUIFromModel();
    setUnModified();
}

void TravelConfigurationDialog::onAccept()
{
    if (checkValues())
        return;
    setModelFromGUI();
}
