// Generating the face mapping from the range tables and the placed instances of the plate,
// and the "Slice !" button that hands it to the detailed slicer.
#include <Ogre.h>

#include <exception>
#include <memory>
#include <vector>

#include <QMessageBox>
#include <QTableWidget>

#include "adaptive/AdaptiveSliceDialog.h"
#include "adaptive/FaceMapping.h"
#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "viewer/OgreViewer.h"

namespace {

double cellNumber(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text().toDouble() : 0.0;  // no number reads 0
}

std::vector<SlopeRange> readRanges(const QTableWidget* table)
{
    std::vector<SlopeRange> ranges;
    for (int row = 0; row < table->rowCount(); ++row)
        ranges.push_back({cellNumber(table, row, 0), cellNumber(table, row, 1), cellNumber(table, row, 2)});
    return ranges;
}

}  // namespace

void AdaptiveSliceDialog::onGenerateDetailedSlicerProfile()
try {
    setModified(true);
    // no mapping from here until this generation completes
    faceMapping.reset();
    if (!checkAll())
        return;
    if (!ui.applyCfgAllMeshes->isChecked()) {
        QMessageBox::critical(this, tr("Adaptive Slicer"), tr("Sorry, custom mesh parameters are not supported for the moment."),
                              QMessageBox::Ok);
        return;
    }
    // a first layer typed as no height would be read as 0 (before a first-layer profile is
    // chosen the field is empty, and the generation below asks for the profile)
    if (firstLayerProfileSet && !checkFirstLayerHeight())
        return;
    const std::vector<SlopeRange> top = readRanges(ui.topRanges);
    const std::vector<SlopeRange> bottom = readRanges(ui.bottomRanges);
    const double firstLayerHeight = ui.firstLayerHeight->text().toDouble();  // mm

    std::vector<FaceMappingEntry> entries;
    if (viewer != nullptr) {
        const std::vector<ProjectMeshEntry>& meshes = viewer->meshList.entries;
        for (size_t m = 0; m < meshes.size(); ++m) {
            const ProjectMeshEntry& mesh = meshes[m];
            for (size_t i = 0; i < mesh.instances.size(); ++i) {
                const Ogre::ManualObject* object = mesh.instances[i];
                if (object == nullptr || mesh.mesh == nullptr)
                    continue;  // a removed copy keeps its slot
                Ogre::Matrix4 transform = Ogre::Matrix4::IDENTITY;
                viewer->meshList.nodeTransform(transform, object);
                double matrix[16];
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                        matrix[r * 4 + c] = double(transform[r][c]);
                std::unique_ptr<MeshModel> placed(mesh.mesh->transformedCopy(matrix));
                if (!firstLayerProfileSet) {
                    QMessageBox::critical(this, tr("Adaptive Slicer"), tr("Please set the first layer profile."),
                                          QMessageBox::Ok);
                    return;  // the copies made so far go with `entries`
                }
                FaceMappingEntry entry;
                entry.meshIndex = uint32_t(m);
                entry.instanceIndex = uint32_t(i);
                entry.triangles = std::move(placed);
                entry.topRanges = top;
                entry.bottomRanges = bottom;
                entry.firstLayer = std::make_unique<SlopeRange>(SlopeRange{0.0, firstLayerHeight, firstLayerHeight});
                entries.push_back(std::move(entry));
            }
        }
    }
    faceMapping = std::make_unique<FaceMapping>(std::move(entries));
    faceMapping->compute();

    onDebugBottomFaces(ui.DebugBottomFaces->checkState());
    onDebugTopFaces(ui.DebugTopFaces->checkState());
    onDebugTopRanges(ui.DebugTopRanges->checkState());
    onDebugBottomRanges(ui.DebugBottomRanges->checkState());
    onShowRanges(ui.ShowRanges->checkState());
} catch (const std::exception& e) {
    faceMapping.reset();  // no half-made mapping
    SLOG_ERROR(Window) << "onGenerateDetailedSlicerProfile" << " : " << e.what() << ". Stopped.";
}

void AdaptiveSliceDialog::onSlice()
{
    if (!faceMapping) {
        QMessageBox::critical(this, tr("Adaptive Slicer"), tr("Please click on generate detailed slicer profile before."),
                              QMessageBox::Ok);
        return;
    }
    if (viewer != nullptr)
        viewer->showSliceDialog();
    onGenerateDetailedSlicerProfile();
    attachDetailedSlicerProfiles2();
}
