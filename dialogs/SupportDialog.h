#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <QDialog>

#include "dialogs/MeshInstanceSupport.h"

class OgreViewer;
class PolygonRayCaster;
class QCheckBox;
class QPoint;

namespace Ui {
class supportsDialog;
}

// The face-based supports of the instance selected on the plate: grid settings and
// Z-height filters, the surface and pillar displays, single pillars, painted faces and the
// instance's stored configurations. Every state it edits is the instance's
// MeshInstanceSupport, looked up through the viewer's mesh list on each use; the dialog
// keeps the selection, the viewer, the display materials and the pillar pick map.
class SupportDialog : public QDialog {
    Q_OBJECT
public:
    explicit SupportDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SupportDialog() override;

    enum MaterialIndex { ModelPillar = 0, BedPillar, Surface, ReverseSurface, FaceAngle };
    // Material names of the displays; the viewer sets the two pillar ones.
    std::array<std::string, 5> supportMaterials{
        {"green_widget", "yellow_widget", "Voxel/Default", "Voxel/Default", "Voxel/Default"}};
    Ui::supportsDialog* ui = nullptr;  // owned
    // Entry index and instance index in the viewer's mesh list; none until the first
    // setSelectedMesh.
    std::unique_ptr<std::pair<uint32_t, uint32_t>> selectedMesh;
    // The displayed pillar objects and the pillars they stand for, filled by the pillar
    // display; shared with the records so that a record's own cleanup forgets its objects.
    std::shared_ptr<PillarPickMap> pickMap = std::make_shared<PillarPickMap>();
    // The form's settings differ from those the current grid was computed with.
    bool modifiedFlag = false;
    bool valuesRejected = false;  // the last checkValues flagged a field

    void setViewer(OgreViewer* viewer) { viewer_ = viewer; }
    OgreViewer* viewer() const { return viewer_; }
    void setPicker(PolygonRayCaster* picker) { picker_ = picker; }
    PolygonRayCaster* picker() const { return picker_; }
    void setSelectedMesh(std::pair<uint32_t, uint32_t> indexes);
    // The record of the selected instance, bounds checked; null without one.
    MeshInstanceSupport* selectedSupport() const;

    void selectGridCell(const PillarReference& ref);
    void enablePillar(const PillarReference& ref);
    void disablePillar(const PillarReference& ref);

signals:
    void modified();

public slots:
    void setModified(bool value = true);
    void onShowSupportsSurfaces(int state);
    void onShowPillarSupportsSurfaces(int state);
    void onShowReverseSupportsSurfaces(int state);
    void onShowBedPillars(int state);
    void onShowObjPillars(int state);
    void onShowNormalValues(int state);
    void cleanupPillars();
    // `allPillars`: every pillar, else the bed pillars only; `resetEnabled` is not read.
    void generatePillarsFromSupportSurfaces(bool allPillars = true, bool resetEnabled = true);
    void generateOnlyPlaterPillarsFromSupportSurfaces();
    void clearAllPillars();
    void clearPillars();
    void clearFaces();
    void meshConfigurationUpdateFromGUI();
    void showPillars();
    void showPillarsOnExit();
    void hidePillarsOnExit();
    void usePaintedFaces();
    void clearPaintedFaces();
    void checkMinSupportSurfaceArea();
    void selectionGridX(int index);
    void selectionGridY(int index);
    void updateSelectionGridXGridY();
    void updateSelectionTab();
    void customMenuSelectionTab(QPoint pos);
    // --- the configurations page (SupportDialogConfigurations.cpp) ---
    void load();
    void save();
    void deleteConfiguration();
    void editConfiguration();
    void customMenuConfigurationsTab(QPoint pos);
    // --- end of the configurations page ---
    // Flags each field that is not a number, or a pillar width or length giving a step
    // below one micrometre, and shows one message; the outcome goes to valuesRejected.
    void checkValues();

private:
    enum class Display { SupportSurface, BedSurfaces, ReverseSurfaces, NormalValues };
    // The form's numbers and show boxes into the record's settings.
    void updateConfigurationFromGUI(MeshInstanceSupport* support);
    // The record's settings and configurations into the form; the show boxes' slots run.
    void updateGUIFromConfiguration(MeshInstanceSupport* support);
    // Sets the show boxes from a copy of `flags`, so that the slots run by one box do not
    // change what the next box takes. A loaded configuration sets showSupportsSurfaces and
    // leaves showNormalValues; the record's settings do the reverse.
    void setShowBoxes(const GridSupportSettings& flags, bool loaded);
    // Without a selected record: `box` unchecked with its signals blocked and the warning
    // under `title`; true then.
    bool resetWithoutSelection(QCheckBox* box, const QString& title);
    void showDisplay(QCheckBox* box, int state, const QString& title, Display display);
    void showPillarsOf(QCheckBox* box, const QString& title, bool GridSupportSettings::*flag);
    // Regenerates the grid when there is none or the form was modified; true when it did.
    bool regenerateIfNeeded(MeshInstanceSupport* support);
    // Runs a painted-faces operation of the record with the viewer's caster (a grid made
    // first when there is none), then refreshes the shown pillars.
    void withPaintedFaces(void (MeshInstanceSupport::*operation)(PolygonRayCaster*));
    // Switches pillar (row, cell, pillar) of `ref` on or off with its node.
    void switchPillar(const PillarReference& ref, bool on);
    void repaint();
    // The table's current row, or -1 without a current item.
    int currentConfigurationRow() const;

    OgreViewer* viewer_ = nullptr;      // not owned
    PolygonRayCaster* picker_ = nullptr;  // not owned
};
