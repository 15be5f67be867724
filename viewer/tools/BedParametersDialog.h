#pragma once

#include <QDialog>
#include <QString>

class OgrePathViewer;
class OgreViewer;
class QCheckBox;
class QComboBox;
class OgreBed;
class QLineEdit;

// Bed shape, volume, grid and bed model of one plate viewer. "Apply" rebuilds the plate
// display of the viewer from the fields and hands the bed to the viewer's preferences form.
class BedParametersDialog : public QDialog {
    Q_OBJECT
public:
    BedParametersDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void updateProperties(double volumeX, double volumeY, double volumeZ, double gridX, double gridY,
                          int shapeType);
    void updateModelProperties(bool enable, const QString& file, const QString& material, const QString& positionX,
                               const QString& positionY, const QString& positionZ);

    OgreViewer* viewer = nullptr;  // borrowed
    OgrePathViewer* pathViewer = nullptr;  // borrowed; when set, the dialog serves this preview
    QLineEdit* volumeX = nullptr;
    QLineEdit* volumeY = nullptr;
    QLineEdit* volumeZ = nullptr;
    QLineEdit* gridX = nullptr;
    QLineEdit* gridY = nullptr;
    QComboBox* shapeType = nullptr;  // rectangle, circle, hexagon
    QCheckBox* enableModel = nullptr;
    QLineEdit* modelFile = nullptr;
    QLineEdit* modelMaterial = nullptr;
    QLineEdit* modelPositionX = nullptr;
    QLineEdit* modelPositionY = nullptr;
    QLineEdit* modelPositionZ = nullptr;

public slots:
    // Takes the fields into the served view's bed and rebuilds its floor, grid and round
    // plates. Fields that are not numbers keep the bed's value.
    void onBedParameters();

private:
    void readFields(OgreBed& bed) const;
};
