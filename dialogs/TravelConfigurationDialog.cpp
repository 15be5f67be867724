#include "dialogs/TravelConfigurationDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>

#include <vector>

namespace {

template <typename W>
W* named(QWidget* parent, QFormLayout* layout, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    layout->addRow(QLatin1String(name), w);
    return w;
}

void setFlag(QCheckBox* box, bool on)
{
    box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QString millimetres(int micrometres)
{
    return QString::number(micrometres / 1000.0, 'g', 6);
}

} // namespace

TravelConfigurationDialog::TravelConfigurationDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TravelConfigurationDialog"));
    auto* l = new QFormLayout(this);
    UseLocalMoveMatrix = named<QCheckBox>(this, l, "UseLocalMoveMatrix");
    BucketSize = named<QLineEdit>(this, l, "BucketSize");
    UseChebyshevDistance = named<QCheckBox>(this, l, "UseChebyshevDistance");
    UseFollowDirection = named<QCheckBox>(this, l, "UseFollowDirection");
    FollowDirectionWeight = named<QLineEdit>(this, l, "FollowDirectionWeight");
    MinimizeRetractions = named<QCheckBox>(this, l, "MinimizeRetractions");
    CutExtrusionBeforeMove = named<QCheckBox>(this, l, "CutExtrusionBeforeMove");
    CutExtrusionBeforeMoveDistance = named<QLineEdit>(this, l, "CutExtrusionBeforeMoveDistance");
    WipeBeforeRetraction = named<QCheckBox>(this, l, "WipeBeforeRetraction");
    WipeBeforeRetractionDistance = named<QLineEdit>(this, l, "WipeBeforeRetractionDistance");
    WipeAfterRetraction = named<QCheckBox>(this, l, "WipeAfterRetraction");
    WipeAfterRetractionDistance = named<QLineEdit>(this, l, "WipeAfterRetractionDistance");
    RetractBetweenLayers = named<QCheckBox>(this, l, "RetractBetweenLayers");
    ForceRetractionBetweenSeqIslands = named<QCheckBox>(this, l, "ForceRetractionBetweenSeqIslands");
    ForceRetractionsAboveDistance = named<QCheckBox>(this, l, "ForceRetractionsAboveDistance");
    MaximumNonRetractionMoveDistance = named<QLineEdit>(this, l, "MaximumNonRetractionMoveDistance");
    NonStationaryRetraction = named<QCheckBox>(this, l, "NonStationaryRetraction");
    NonStationaryDeRetraction = named<QCheckBox>(this, l, "NonStationaryDeRetraction");
    WipeBeforeDeRetraction = named<QCheckBox>(this, l, "WipeBeforeDeRetraction");
    WipeBeforeDeRetractionDistance = named<QLineEdit>(this, l, "WipeBeforeDeRetractionDistance");
    UseGridMoveMatrix = named<QCheckBox>(this, l, "UseGridMoveMatrix");
    GridGranularity = named<QLineEdit>(this, l, "GridGranularity");
    GridNeighbourLevels = named<QLineEdit>(this, l, "GridNeighbourLevels");
    AvoidCrossingPerimeters = named<QCheckBox>(this, l, "AvoidCrossingPerimeters");
    ACPAdditionalOffset = named<QCheckBox>(this, l, "ACPAdditionalOffset");
    ACPAdditionalOffsetDistance = named<QLineEdit>(this, l, "ACPAdditionalOffsetDistance");
    ACPShortestOne = named<QCheckBox>(this, l, "ACPShortestOne");
    ACPFollowPerimetersDirection = named<QCheckBox>(this, l, "ACPFollowPerimetersDirection");
    AvoidCrossingPerimetersSecondStage = named<QCheckBox>(this, l, "AvoidCrossingPerimetersSecondStage");
    helicoidalLayerChange = named<QCheckBox>(this, l, "helicoidalLayerChange");
    helicoidalXYDistance = named<QLineEdit>(this, l, "helicoidalXYDistance");
    helicoidalAdditionalOffset = named<QCheckBox>(this, l, "helicoidalAdditionalOffset");
    helicoidalOffset = named<QLineEdit>(this, l, "helicoidalOffset");
    helicoidalOverrideXYSpeed = named<QCheckBox>(this, l, "helicoidalOverrideXYSpeed");
    helicoidalXYSpeed = named<QLineEdit>(this, l, "helicoidalXYSpeed");
    helicoidalUnitMmMin = named<QRadioButton>(this, l, "helicoidalUnitMmMin");
    helicoidalUnitMmS = named<QRadioButton>(this, l, "helicoidalUnitMmS");
    helicoidalMode = named<QComboBox>(this, l, "helicoidalMode");
    helicoidalMode->addItems({"0", "1", "2"});
    helicoidalUnitMmMin->setChecked(true);
}

void TravelConfigurationDialog::setUnModified()
{
    setWindowModified(false);
}

void TravelConfigurationDialog::setModel(const DAOTConfData& model)
{
    DAOTConf::copyTravelConf(model_, model);
}

DAOTConfData TravelConfigurationDialog::getModel() const
{
    return model_;
}

void TravelConfigurationDialog::setGUIFromModel()
{
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    std::vector<bool> blocked;
    blocked.reserve(widgets.size());
    for (QWidget* w : widgets)
        blocked.push_back(w->blockSignals(true));

    const DAOTConfData& m = model_;
    setWindowTitle(QStringLiteral("Travel Configuration: ") + m.Name + QStringLiteral("[*]"));
    setFlag(UseLocalMoveMatrix, m.useLocalMoveMatrix);
    BucketSize->setText(QString::number(m.bucketSize));
    setFlag(UseChebyshevDistance, m.useChebyshevDistance);
    setFlag(UseFollowDirection, m.useFollowDirection);
    FollowDirectionWeight->setText(QString::number(m.followDirectionWeight));
    setFlag(MinimizeRetractions, m.minimizeRetraction);
    setFlag(CutExtrusionBeforeMove, m.enableCutExtrusionBeforeMove);
    CutExtrusionBeforeMoveDistance->setText(millimetres(m.cutExtrusionBeforeMoveDistance));
    setFlag(WipeBeforeRetraction, m.enableWipeBeforeRetraction);
    WipeBeforeRetractionDistance->setText(millimetres(m.wipeBeforeRetractionDistance));
    setFlag(WipeAfterRetraction, m.enableWipeAfterRetraction);
    WipeAfterRetractionDistance->setText(millimetres(m.wipeAfterRetractionDistance));
    setFlag(RetractBetweenLayers, m.retractBetweenLayers);
    setFlag(ForceRetractionBetweenSeqIslands, m.forceRetractionBetweenSeqIslands);
    setFlag(ForceRetractionsAboveDistance, m.forceRetractionAboveDistance);
    MaximumNonRetractionMoveDistance->setText(millimetres(m.maxNonRetractionMoveDistance));
    setFlag(NonStationaryRetraction, m.nonStationaryRetraction);
    setFlag(NonStationaryDeRetraction, m.nonStationaryDeRetraction);
    setFlag(WipeBeforeDeRetraction, m.enableWipeBeforeDeRetraction);
    WipeBeforeDeRetractionDistance->setText(millimetres(m.wipeBeforeDeRetractionDistance));
    setFlag(UseGridMoveMatrix, m.useGridMoveMatrix);
    GridGranularity->setText(QString::number(m.gridGranularity));
    GridNeighbourLevels->setText(QString::number(m.gridNeighbourLevels));
    setFlag(AvoidCrossingPerimeters, m.avoidCrossingPerimeters);
    setFlag(ACPAdditionalOffset, m.additionalOffset);
    ACPAdditionalOffsetDistance->setText(millimetres(m.additionalOffsetDistance));
    setFlag(ACPShortestOne, m.acpShortestOne);
    setFlag(ACPFollowPerimetersDirection, m.acpFollowPerimetersDirection);
    setFlag(AvoidCrossingPerimetersSecondStage, m.avoidCrossingPerimetersSecondStage);
    setFlag(helicoidalLayerChange, m.hasHelicoidalLayerChange);
    helicoidalXYDistance->setText(QString::number(m.helicoidalDistance, 'g', 6));
    setFlag(helicoidalAdditionalOffset, m.hasHelicoidalOffset);
    helicoidalOffset->setText(QString::number(m.helicoidalOffset, 'g', 6));
    setFlag(helicoidalOverrideXYSpeed, m.hasHelicoidalOverrideSpeed);
    helicoidalXYSpeed->setText(QString::number(m.helicoidalXYSpeed));
    helicoidalUnitMmMin->setChecked(true);
    helicoidalMode->setCurrentIndex(m.helicoidalMode);

    for (int i = 0; i < widgets.size(); ++i)
        widgets[i]->blockSignals(blocked[i]);
}
