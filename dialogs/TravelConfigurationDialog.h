#pragma once

#include "store/DAOTConf.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The travel settings of one print feature. Holds one record as its model; the widgets
// show it after setGUIFromModel. Editing and reading back the widgets come with the
// dialog's full form.
class TravelConfigurationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TravelConfigurationDialog(QWidget* parent = nullptr);

    // Clears the window-modified state; nothing else.
    void setUnModified();
    // A copy of the whole record, texts included; widgets and title untouched.
    void setModel(const DAOTConfData& model);
    DAOTConfData getModel() const;
    // Title "Travel Configuration: " + name + "[*]", then every field into its widget, with
    // the widgets' signals blocked.
    void setGUIFromModel();

    QCheckBox* UseLocalMoveMatrix;
    QLineEdit* BucketSize;
    QCheckBox* UseChebyshevDistance;
    QCheckBox* UseFollowDirection;
    QLineEdit* FollowDirectionWeight;
    QCheckBox* MinimizeRetractions;
    QCheckBox* CutExtrusionBeforeMove;
    QLineEdit* CutExtrusionBeforeMoveDistance; // mm
    QCheckBox* WipeBeforeRetraction;
    QLineEdit* WipeBeforeRetractionDistance; // mm
    QCheckBox* WipeAfterRetraction;
    QLineEdit* WipeAfterRetractionDistance; // mm
    QCheckBox* RetractBetweenLayers;
    QCheckBox* ForceRetractionBetweenSeqIslands;
    QCheckBox* ForceRetractionsAboveDistance;
    QLineEdit* MaximumNonRetractionMoveDistance; // mm
    QCheckBox* NonStationaryRetraction;
    QCheckBox* NonStationaryDeRetraction;
    QCheckBox* WipeBeforeDeRetraction;
    QLineEdit* WipeBeforeDeRetractionDistance; // mm
    QCheckBox* UseGridMoveMatrix;
    QLineEdit* GridGranularity;
    QLineEdit* GridNeighbourLevels;
    QCheckBox* AvoidCrossingPerimeters;
    QCheckBox* ACPAdditionalOffset;
    QLineEdit* ACPAdditionalOffsetDistance; // mm
    QCheckBox* ACPShortestOne;
    QCheckBox* ACPFollowPerimetersDirection;
    QCheckBox* AvoidCrossingPerimetersSecondStage;
    QCheckBox* helicoidalLayerChange;
    QLineEdit* helicoidalXYDistance;
    QCheckBox* helicoidalAdditionalOffset;
    QLineEdit* helicoidalOffset;
    QCheckBox* helicoidalOverrideXYSpeed;
    QLineEdit* helicoidalXYSpeed;
    QRadioButton* helicoidalUnitMmMin;
    QRadioButton* helicoidalUnitMmS;
    QComboBox* helicoidalMode;

private:
    DAOTConfData model_;
};
