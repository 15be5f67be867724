/*
 * Edits one travel configuration record through a form that is built only when first needed. The
 * record is model_: setModel and setNameDesc change it, setGUIFromModel shows it, accepting the
 * dialog checks the form and reads it back, and rejecting shows the record again. Until the form
 * exists, a record to be shown and the OK watchers are kept aside, and buildForm then applies
 * them. Filling, reading and marking as modified all go through the table of fieldRows, which
 * pairs widgets with record fields. Millimetre rows are whole micrometres in the record, and the
 * helicoidal speed is held there in mm/min.
 */
#include "dialogs/TravelConfigurationDialog.h"

#include <cmath>
#include <limits>
#include <vector>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QSignalBlocker>

#include "dialogs/DialogFieldChecks.h"

namespace {

// A partially checked state counts as on.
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
    // Also catches an infinite product of two finite numbers. For example, 3000000 mm times 1000
    // is 3000000000, above the largest int, and gives 2147483647.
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

// The fraction of a micrometre is dropped, not rounded: 1.2345 mm becomes 1234.
int micrometres(const QLineEdit* millimetres)
{
    return truncatedInt32(decimal(millimetres) * 1000.0);
}

// Six significant digits without trailing zeros: 200 becomes "0.2" and 1234 becomes "1.234".
QString millimetres(int micrometres)
{
    return QString::number(micrometres / 1000.0, 'g', 6);
}

QString decimalText(double value)
{
    return QString::number(value, 'g', 6);
}

}  // namespace

// The model starts as a default record: empty name and description, every value 0. The
// dialog carries the form's name and title from the start; the form itself is made on
// first use.
TravelConfigurationDialog::TravelConfigurationDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QStringLiteral("TravelConfiguration"));
    setWindowTitle(QCoreApplication::translate("TravelConfiguration", "Travel Configuration"));
    // Connected here, ahead of anything a caller connects to accepted() later, and Qt runs slots
    // in the order of connection. A caller's slot therefore runs after the form has been read into
    // the record.
    connect(this, SIGNAL(accepted()), this, SLOT(onAccept()));
    connect(this, SIGNAL(rejected()), this, SLOT(onReject()));
}

// Access to the widgets for code that may run before the dialog was ever shown. Until the first
// call the members of ui_ point to nothing usable.
Ui_TravelConfiguration& TravelConfigurationDialog::form()
{
    if (!built_)
        buildForm();
    return ui_;
}

// Registers a check to run when OK is pressed. Before the form exists there is no button box to
// connect to, so the check waits in okWatchers_. In both cases it is connected after the box's own
// link to accept(), so it runs once accepting is done.
void TravelConfigurationDialog::watchOk(QObject* context, std::function<void()> check)
{
    if (built_)
        connect(ui_.buttonBox, &QDialogButtonBox::accepted, context, std::move(check));
    else
        okWatchers_.emplace_back(context, std::move(check));
}

// show() and exec() both arrive here, which makes it the one place to build the form before it
// appears. Hiding a dialog that was never shown builds nothing.
void TravelConfigurationDialog::setVisible(bool visible)
{
    if (visible)
        form();
    QDialog::setVisible(visible);
}

// The form as it would be had it been made with the dialog: the title and a size given
// since are kept, and what setGUIFromModel put in is shown.
void TravelConfigurationDialog::buildForm()
{
    // Set before the work, so that a call to form() during the building returns ui_ instead of
    // setting up a second set of widgets.
    built_ = true;
    const QString title = windowTitle();
    // Read before setupUi, which sets a size of its own and would make the dialog look as if a
    // caller had resized it.
    const bool resized = testAttribute(Qt::WA_Resized);
    const QSize size = this->size();
    ui_.setupUi(this);

    // The slots are connected after setupUi, so the initial states it gives the boxes do not run
    // them.
    connect(ui_.UseLocalMoveMatrix, SIGNAL(stateChanged(int)), this, SLOT(onUseLocalMoveMatrix(int)));
    connect(ui_.UseGridMoveMatrix, SIGNAL(stateChanged(int)), this, SLOT(onUseGridMoveMatrix(int)));
    connect(ui_.AvoidCrossingPerimeters, SIGNAL(stateChanged(int)), this,
            SLOT(onAvoidCrossingPerimeters(int)));
    connect(ui_.ACPShortestOne, SIGNAL(stateChanged(int)), this, SLOT(onACPShortestOne(int)));
    connect(ui_.ACPFollowPerimetersDirection, SIGNAL(stateChanged(int)), this,
            SLOT(onACPFollowPerimetersDirection(int)));
    // Every input but the mode marks the dialog modified, in the order of the field table;
    // a helicoidal box's own slot comes after that.
    using dialogfieldchecks::connectToSetModified;
    for (const FieldRow& row : fieldRows()) {
        // A row has either a box or an edit, the other being null.
        QWidget* input = row.box != nullptr ? static_cast<QWidget*>(row.box) : row.edit;
        connectToSetModified(this, {input});
        if (input == ui_.helicoidalLayerChange)
            connect(input, SIGNAL(stateChanged(int)), this, SLOT(onHelicoidalLayerChange(int)));
        else if (input == ui_.helicoidalAdditionalOffset)
            connect(input, SIGNAL(stateChanged(int)), this, SLOT(onHelicoidalAdditionalOffset(int)));
        else if (input == ui_.helicoidalOverrideXYSpeed)
            connect(input, SIGNAL(stateChanged(int)), this, SLOT(onHelicoidalOverrideXYSpeed(int)));
    }
    // The units are handled like the helicoidal boxes: first the connection that marks the dialog
    // modified, then the conversion slot.
    connectToSetModified(this, {ui_.helicoidalXYSpeed, ui_.helicoidalUnitMmMin});
    connect(ui_.helicoidalUnitMmMin, SIGNAL(toggled(bool)), this, SLOT(onHelicoidalUnitMmMin(bool)));
    connectToSetModified(this, {ui_.helicoidalUnitMms});
    connect(ui_.helicoidalUnitMms, SIGNAL(toggled(bool)), this, SLOT(onHelicoidalUnitMms(bool)));
    // after the box's own connection to accept()
    for (auto& [context, check] : okWatchers_)
        if (context != nullptr)
            connect(ui_.buttonBox, &QDialogButtonBox::accepted, context, std::move(check));
    okWatchers_.clear();
    // Shown last, once the widgets exist, and then dropped, since later records go straight to the
    // form.
    if (shownModel_) {
        showRecord(*shownModel_);
        shownModel_.reset();
    }
    // Put back because setupUi overwrites the title, which may already carry the configuration's
    // name.
    setWindowTitle(title);
    if (resized)
        resize(size);
}

TravelConfigurationDialog::~TravelConfigurationDialog() = default;

// Keeps the grid and local boxes opposite, together with enableLocalMoveMatrixFields. Checking the
// local box calls this with (false, false): the grid fields go off, the local box stays on, the
// other method enables the local fields and unchecks the grid box, then calls back with (false,
// true). That last call only sets the fields again; without `stop` the two methods would call each
// other endlessly.
void TravelConfigurationDialog::enableGridMoveMatrixFields(bool enable, bool stop)
{
    enableAll({ui_.label_8, ui_.GridGranularity, ui_.label_9, ui_.GridNeighbourLevels}, enable);
    // Keeps the local box's slot from running when the box is set below. A nested blocker restores
    // the state it found, so the inner call does not unblock a box the outer one still holds.
    const QSignalBlocker block(ui_.UseLocalMoveMatrix);
    if (stop)
        return;
    setFlag(ui_.UseLocalMoveMatrix, !enable);
    enableLocalMoveMatrixFields(!enable, false);
}

// The mirror of enableGridMoveMatrixFields for the bucket size and the grid box.
void TravelConfigurationDialog::enableLocalMoveMatrixFields(bool enable, bool stop)
{
    enableAll({ui_.label, ui_.BucketSize}, enable);
    const QSignalBlocker block(ui_.UseGridMoveMatrix);
    if (stop)
        return;
    setFlag(ui_.UseGridMoveMatrix, !enable);
    enableGridMoveMatrixFields(!enable, true);
}

// Passes the inverted state, because the shared method is expressed in terms of the grid: local on
// means grid off, and local off turns the grid on.
void TravelConfigurationDialog::onUseLocalMoveMatrix(int state)
{
    enableGridMoveMatrixFields(!on(state), false);
}

void TravelConfigurationDialog::onUseGridMoveMatrix(int state)
{
    enableGridMoveMatrixFields(on(state), false);
}

// Only greys the fields. Their values stay, and setModelFromGUI reads them whether they are
// enabled or not.
void TravelConfigurationDialog::onAvoidCrossingPerimeters(int state)
{
    enableAll({ui_.ACPAdditionalOffset, ui_.label_10, ui_.ACPShortestOne,
                ui_.ACPFollowPerimetersDirection, ui_.ACPAdditionalOffsetDistance},
               on(state));
}

// This box and ACPFollowPerimetersDirection are kept opposite: unchecking one checks the other.
// The blocker keeps the partner's slot from answering.
void TravelConfigurationDialog::onACPShortestOne(int state)
{
    const QSignalBlocker block(ui_.ACPFollowPerimetersDirection);
    setFlag(ui_.ACPFollowPerimetersDirection, !on(state));
}

void TravelConfigurationDialog::onACPFollowPerimetersDirection(int state)
{
    const QSignalBlocker block(ui_.ACPShortestOne);
    setFlag(ui_.ACPShortestOne, !on(state));
}

// Switching off also disables the offset and speed fields, while their own boxes keep their check
// marks.
void TravelConfigurationDialog::onHelicoidalLayerChange(int state)
{
    enableAll({ui_.label_11, ui_.helicoidalXYDistance, ui_.helicoidalAdditionalOffset,
                ui_.helicoidalOverrideXYSpeed, ui_.helicoidalUnitMmMin, ui_.helicoidalUnitMms,
                ui_.label_14, ui_.helicoidalMode},
               on(state));
    // switched on, the offset and the speed wait for their own boxes' next change
    if (!on(state))
        enableAll({ui_.label_13, ui_.helicoidalOffset, ui_.label_12, ui_.helicoidalXYSpeed}, false);
}

void TravelConfigurationDialog::onHelicoidalAdditionalOffset(int state)
{
    enableAll({ui_.label_13, ui_.helicoidalOffset}, on(state));
}

void TravelConfigurationDialog::onHelicoidalOverrideXYSpeed(int state)
{
    enableAll({ui_.label_12, ui_.helicoidalXYSpeed, ui_.helicoidalUnitMmMin, ui_.helicoidalUnitMms},
               on(state));
}

// Rewrites the shown number so that the speed stays the same in the new unit: 3000 mm/min becomes
// 50 mm/s, and 50 mm/s becomes 3000 again. A text that is not a number becomes "0".
void TravelConfigurationDialog::convertHelicoidalXYSpeed(bool toMmPerSecond)
{
    const double speed = decimal(ui_.helicoidalXYSpeed);
    ui_.helicoidalXYSpeed->setText(decimalText(toMmPerSecond ? speed / 60.0 : speed * 60.0));
}

// A unit change toggles both buttons. Acting only on the one that became checked converts the
// number once instead of there and back.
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

// Returns true when something is wrong, and has then shown the message. It builds the form if
// needed, since the fields have to exist.
bool TravelConfigurationDialog::checkValues()
{
    form();
    using dialogfieldchecks::NumberKind;
    // The same factor setModelFromGUI applies, so the range is checked on the number that will be
    // stored: 50 mm/s is checked as 3000, while in mm/min the number is taken as it is.
    const double speedScale = ui_.helicoidalUnitMmMin->isChecked() ? 1.0 : 60.0;
    const bool bad = dialogfieldchecks::anyBadNumber({
        {ui_.BucketSize, NumberKind::Whole},
        {ui_.GridGranularity, NumberKind::Whole},
        {ui_.GridNeighbourLevels, NumberKind::Whole},
        {ui_.FollowDirectionWeight, NumberKind::Whole},
        {ui_.CutExtrusionBeforeMoveDistance, NumberKind::ScaledToInt32, 1000.0},
        {ui_.MaximumNonRetractionMoveDistance, NumberKind::ScaledToInt32, 1000.0},
        {ui_.WipeBeforeRetractionDistance, NumberKind::ScaledToInt32, 1000.0},
        {ui_.WipeAfterRetractionDistance, NumberKind::ScaledToInt32, 1000.0},
        {ui_.WipeBeforeDeRetractionDistance, NumberKind::ScaledToInt32, 1000.0},
        {ui_.ACPAdditionalOffsetDistance, NumberKind::ScaledToInt32, 1000.0},
        {ui_.helicoidalXYDistance, NumberKind::Decimal},
        {ui_.helicoidalOffset, NumberKind::Decimal},
        {ui_.helicoidalXYSpeed, NumberKind::ScaledToInt32, speedScale},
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

// Changes the record and the title only, so it works without the form. Qt shows its modified mark
// at "[*]" in the title.
void TravelConfigurationDialog::setNameDesc(const QString& name, const QString& description)
{
    model_.Name = name;
    model_.Description = description;
    setWindowTitle(QObject::tr("Travel Configuration: ") + name + QStringLiteral("[*]"));
}

// Leaves the form as it is; setGUIFromModel has to follow for the new values to be seen.
void TravelConfigurationDialog::setModel(const DAOTConfData& model)
{
    DAOTConf::copyTravelConf(model_, model);
}

// Returns a copy of the record, not of the form: edits appear in it only after setModelFromGUI has
// run.
DAOTConfData TravelConfigurationDialog::getModel() const
{
    return model_;
}

// The form's widgets and the model's fields, in the order both directions take them; the
// XY speed with its units and the mode follow the table.
std::vector<TravelConfigurationDialog::FieldRow> TravelConfigurationDialog::fieldRows()
{
    using M = DAOTConfData;
    // Each helper fills one kind of row. The readers tell them apart by the box first, then by a
    // set `real` member, then by `millimetres`, and what remains is a plain whole number. A new
    // field added to the table is thereby shown, read and watched for changes.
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
    // The rows hold widget pointers taken from ui_, so the table can be made only after setupUi.
    return {
        flagRow(ui_.UseLocalMoveMatrix, &M::useLocalMoveMatrix),
        wholeRow(ui_.BucketSize, &M::bucketSize),
        flagRow(ui_.UseChebyshevDistance, &M::useChebyshevDistance),
        flagRow(ui_.UseFollowDirection, &M::useFollowDirection),
        wholeRow(ui_.FollowDirectionWeight, &M::followDirectionWeight),
        flagRow(ui_.MinimizeRetractions, &M::minimizeRetraction),
        flagRow(ui_.CutExtrusionBeforeMove, &M::enableCutExtrusionBeforeMove),
        mmRow(ui_.CutExtrusionBeforeMoveDistance, &M::cutExtrusionBeforeMoveDistance),
        flagRow(ui_.WipeBeforeRetraction, &M::enableWipeBeforeRetraction),
        mmRow(ui_.WipeBeforeRetractionDistance, &M::wipeBeforeRetractionDistance),
        flagRow(ui_.WipeAfterRetraction, &M::enableWipeAfterRetraction),
        mmRow(ui_.WipeAfterRetractionDistance, &M::wipeAfterRetractionDistance),
        flagRow(ui_.RetractBetweenLayers, &M::retractBetweenLayers),
        flagRow(ui_.ForceRetractionBetweenSeqIslands, &M::forceRetractionBetweenSeqIslands),
        flagRow(ui_.ForceRetractionsAboveDistance, &M::forceRetractionAboveDistance),
        mmRow(ui_.MaximumNonRetractionMoveDistance, &M::maxNonRetractionMoveDistance),
        flagRow(ui_.NonStationaryRetraction, &M::nonStationaryRetraction),
        flagRow(ui_.NonStationaryDeRetraction, &M::nonStationaryDeRetraction),
        flagRow(ui_.WipeBeforeDeRetraction, &M::enableWipeBeforeDeRetraction),
        mmRow(ui_.WipeBeforeDeRetractionDistance, &M::wipeBeforeDeRetractionDistance),
        flagRow(ui_.UseGridMoveMatrix, &M::useGridMoveMatrix),
        wholeRow(ui_.GridGranularity, &M::gridGranularity),
        wholeRow(ui_.GridNeighbourLevels, &M::gridNeighbourLevels),
        flagRow(ui_.AvoidCrossingPerimeters, &M::avoidCrossingPerimeters),
        flagRow(ui_.ACPAdditionalOffset, &M::additionalOffset),
        mmRow(ui_.ACPAdditionalOffsetDistance, &M::additionalOffsetDistance),
        flagRow(ui_.ACPShortestOne, &M::acpShortestOne),
        flagRow(ui_.ACPFollowPerimetersDirection, &M::acpFollowPerimetersDirection),
        flagRow(ui_.AvoidCrossingPerimetersSecondStage, &M::avoidCrossingPerimetersSecondStage),
        flagRow(ui_.helicoidalLayerChange, &M::hasHelicoidalLayerChange),
        realRow(ui_.helicoidalXYDistance, &M::helicoidalDistance),
        flagRow(ui_.helicoidalAdditionalOffset, &M::hasHelicoidalOffset),
        realRow(ui_.helicoidalOffset, &M::helicoidalOffset),
        flagRow(ui_.helicoidalOverrideXYSpeed, &M::hasHelicoidalOverrideSpeed),
    };
}

// Reads without checking, so bad texts become 0 and too large values are clamped; onAccept
// therefore calls checkValues first. If the form is built by this call, a waiting record is shown
// in it before the reading.
void TravelConfigurationDialog::setModelFromGUI()
{
    form();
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
    const double speed = decimal(ui_.helicoidalXYSpeed);
    // The record holds mm/min as a whole number: 50 with mm/s selected is stored as 3000, and 3000
    // with mm/min selected stays 3000.
    m.helicoidalXYSpeed = truncatedInt32(ui_.helicoidalUnitMmMin->isChecked() ? speed : speed * 60.0);
    m.helicoidalMode = ui_.helicoidalMode->currentIndex();
}

// Without a form a copy of the record is kept, so later changes to model_ do not reach it until
// this is called again.
void TravelConfigurationDialog::setGUIFromModel()
{
    setWindowTitle(QObject::tr("Travel Configuration: ") + model_.Name + QStringLiteral("[*]"));
    if (built_)
        showRecord(model_);
    else  // shown once the form is made
        shownModel_ = model_;
}

void TravelConfigurationDialog::showRecord(const DAOTConfData& m)
{
    // Line edits report only user edits: their texts need no blocking.
    std::vector<QSignalBlocker> blocked;
    // With the dialog and these inputs blocked, filling the form neither marks it modified nor
    // lets one box flip its partner before the table reaches it.
    blocked.emplace_back(this);
    for (QCheckBox* box : findChildren<QCheckBox*>())
        blocked.emplace_back(box);
    blocked.emplace_back(ui_.helicoidalUnitMmMin);
    blocked.emplace_back(ui_.helicoidalUnitMms);
    blocked.emplace_back(ui_.helicoidalMode);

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
    // The number goes in as mm/min, so that unit has to be selected with it. If mm/s was selected
    // before, an unblocked button would run the conversion and turn 3000 into 180000.
    ui_.helicoidalXYSpeed->setText(QString::number(m.helicoidalXYSpeed));
    ui_.helicoidalUnitMmMin->setChecked(true);
    ui_.helicoidalMode->setCurrentIndex(m.helicoidalMode);
}

// Drops the edits by showing the record again, then clears the modified mark.
void TravelConfigurationDialog::onReject()
{
    setGUIFromModel();
    setUnModified();
}

// A form with a bad number is not read, so the record keeps its previous values.
void TravelConfigurationDialog::onAccept()
{
    if (checkValues())
        return;
    setModelFromGUI();
}
