#pragma once

#include <optional>
#include <string>
#include <utility>

#include <QDialog>

class OgreViewer;
class PolygonRayCaster;
class QCheckBox;
class QPushButton;

// The support grid of the selected mesh instance. The viewer switches its manual-selection
// and painting modes through the dialog's three buttons; the grid and pillar display grow
// with the support tools.
class SupportDialog : public QDialog {
    Q_OBJECT
public:
    explicit SupportDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void setViewer(OgreViewer* viewer) { viewer_ = viewer; }
    OgreViewer* viewer() const { return viewer_; }
    void setPicker(PolygonRayCaster* picker) { picker_ = picker; }
    PolygonRayCaster* picker() const { return picker_; }

    // Entry index and instance index in the viewer's mesh list.
    void setSelectedMesh(std::pair<uint32_t, uint32_t> indexes) { selectedMesh = indexes; }

    void clearPillars() { pillarsShown = false; }
    void showPillars() { pillarsShown = selectedMesh.has_value(); }
    void showPillarsOnExit() { pillarsOnExitShown = true; }
    void hidePillarsOnExit() { pillarsOnExitShown = false; }
    void clearPaintedFaces() { ++paintedFacesCleared; }

    QPushButton* manualSupports = nullptr;
    QPushButton* paintSupports = nullptr;
    QPushButton* clearPaintedSupports = nullptr;
    QCheckBox* showSupportsSurfaces = nullptr;

    std::string pillarMaterial, platerPillarMaterial, selectedPillarMaterial;
    std::string faceMaterial, platerFaceMaterial;

    std::optional<std::pair<uint32_t, uint32_t>> selectedMesh;
    bool pillarsShown = false;        // the selected mesh's pillars while the dialog is open
    bool pillarsOnExitShown = false;  // the pillars kept on the plate after closing
    int paintedFacesCleared = 0;

signals:
    void modified();

private:
    OgreViewer* viewer_ = nullptr;
    PolygonRayCaster* picker_ = nullptr;
};
