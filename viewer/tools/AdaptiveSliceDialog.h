#pragma once

#include <string>

#include <QDialog>

class OgreViewer;
class QSqlDatabase;

// Variable layer heights over the plate; the viewer shows its ranges as boxes.
class AdaptiveSliceDialog : public QDialog {
    Q_OBJECT
public:
    explicit AdaptiveSliceDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void createSliceDialog();
    void setRangeMaterial(const QString& material) { rangeMaterial = material.toStdString(); }

    OgreViewer* viewer = nullptr;
    QSqlDatabase* database = nullptr;
    std::string rangeMaterial;

public slots:
    void showSliceDialog();
};
