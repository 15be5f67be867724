/*
 * Builds the HTML warnings about a job's slices and maps a height to a slice index. The slice
 * tables lie in one flat list, one per instance, mesh after mesh, so the functions that walk the
 * meshes count instances alongside to find the matching table. A table may be absent or hold null
 * slices.
 */
#include "slicing/SlicingReports.h"

#include <QCoreApplication>
#include <QString>

#include "slicing/CommonSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SlicingReport.h"

namespace {

QString tr(const char* text) { return QCoreApplication::translate("QObject", text); }

}  // namespace

void polygonIssueReport(const CommonSlicer& job, SlicingReport* report) {
    if (!report) return;
    QString entries;
    // Runs on across meshes: with two instances in the first mesh, the second mesh's first
    // instance has flat index 2.
    size_t flat = 0;
    for (size_t m = 0; m < job.meshes.size(); ++m) {
        const SlicerProjectMesh* mesh = job.meshes[m];
        for (size_t i = 0; i < mesh->instances.size(); ++i, ++flat) {
            // The loop header still advances both counters, so later instances keep their own
            // tables.
            if (flat >= job.slices.size()) continue;
            const SliceTable& table = job.slices[flat];
            for (size_t s = 0; s < table.size(); ++s) {
                if (!table[s] || !table[s]->contours.openPolygonIssue) continue;
                entries += tr("<h3>Polygon issue") + tr("Meshes[") + QString::number(m) +
                           tr("][") + QString::number(i) + tr("]") + "\n" + "Slices[" +
                           QString::number(s) + tr("]") +
                           tr("Empty closed polygons with existing open polygons </h3>");
            }
        }
    }
    // Stays empty without an issue, and the append then leaves the critical text as it was.
    QString text;
    if (!entries.isEmpty())
        text = tr("<h1> No closed polygon have been found on at least a slice on a mesh </h1> "
                  "<h2> Please check provided files for holes, manifold, watertight and wall "
                  "thickness. </h2> \n") +
               entries;
    report->appendCritical(text.toStdString());
}

void CommonSlicer::noSliceReport(SlicingReport* report) {
    if (!report) return;
    QString text;
    // The number reported is the flat instance index, which equals the mesh index only while each
    // mesh before it has one instance.
    for (size_t n = 0; n < slices.size(); ++n)
        if (slices[n].empty())
            text += tr("<h3>No slice for mesh @ index:") + QString::number(n) + tr("</h3>");
    if (!text.isEmpty())
        text = tr("<h2>At least a mesh is not sliced ! Check your slicing parameters.</h2>") + text;
    report->appendCritical(text.toStdString());
}

uint32_t CommonSlicer::getNumberOfMeshInstances() const {
    uint32_t count = 0;
    for (const SlicerProjectMesh* mesh : meshes)
        count += static_cast<uint32_t>(mesh->instances.size());
    return count;
}

// Each slice is stacked with its own thickness: the first configuration's increment is
// wrong for every slice of a quick first layer or of a later layer range.
uint32_t CommonSlicer::getPartialSequentialSliceIndex(double height) const {
    // Stands for -1 in unsigned arithmetic, so the additions below wrap round to zero-based
    // indexes. It comes back unchanged when there are no slices or the height is zero or less.
    uint32_t result = 0xFFFFFFFFu;
    if (meshes.empty()) return result;
    double stacked = 0.0;
    size_t flat = 0;
    for (const SlicerProjectMesh* mesh : meshes)
        for (size_t i = 0; i < mesh->instances.size(); ++i, ++flat) {
            if (flat >= slices.size()) continue;
            const SliceTable& table = slices[flat];
            for (size_t s = 0; s < table.size(); ++s) {
                // `stacked` is the bottom of slice s, so the height lies in the slice before. With
                // slices of 0.25 and height 0.3, the test first holds at s = 2 (stacked 0.5) and
                // gives -1 + 2 = 1.
                if (height <= stacked) return result + static_cast<uint32_t>(s);
                stacked += table[s] ? table[s]->zHeight : 0.0;
            }
            // Now the index of this table's last slice; the next table continues from it, and
            // `stacked` is not reset either.
            result += static_cast<uint32_t>(table.size());
        }
    return result;
}
