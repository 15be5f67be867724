// The last check of the run: wipe towers that overlap each other, or overlap what a
// slice prints, are reported; nothing is changed.
#include <QCoreApplication>

#include "slicing/CommonSlicer.h"
#include "slicing/JobSteps.h"
#include "slicing/MultiMaterialRecord.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicingReport.h"
#include "slicing/supports/SupportSlices.h"
#include "slicing/supports/BrimGenerator.h"
#include "slicing/supports/SkirtGenerator.h"

namespace {

// The source text is the lookup key in the "QObject" context, so a changed wording no longer finds
// its translation; without one the text comes back as it is.
std::string tr(const char* text)
{
    return QCoreApplication::translate("QObject", text).toStdString();
}

// Adds closed paths as clip paths only. A union counts clip paths like subjects, so
// towersOverlapPrint needs no subject for it.
void addClips(ClipperLib::Clipper& clipper, const std::vector<TravelOrderPath>& sets)
{
    for (const TravelOrderPath& set : sets)
        clipper.AddPaths(set.paths, ClipperLib::ptClip, true);
}

// The first tower outline met at layer k, in instance order, against the even-odd
// combination of the others. A plate's tower stands in the record of every instance: an
// outline met again is the same tower, not another one on it.
bool towersOverlapAt(const CommonSlicer& job, size_t k, bool& slicesSeen)
{
    ClipperLib::Clipper clipper;
    bool first = true;
    slicesSeen = false;
    std::vector<const ClipperLib::Paths*> met;
    for (const SliceTable& table : job.slices) {
        // Instances may differ in height. `slicesSeen` stays false only when no table reaches
        // layer k, which ends the caller's loop.
        if (table.size() <= k)
            continue;
        slicesSeen = true;
        if (const MultiMaterialRecord* towers = table[k]->multiMaterial)
            for (const ClipperLib::Paths& outline : towers->footprints) {
                bool again = false;
                // Compares the outlines by content, point for point, not by address. Without this,
                // a tower recorded by two instances would intersect itself and be reported.
                for (const ClipperLib::Paths* before : met)
                    again = again || *before == outline;
                if (again)
                    continue;
                met.push_back(&outline);
                clipper.AddPaths(outline, first ? ClipperLib::ptSubject : ClipperLib::ptClip,
                                 true);
                first = false;
            }
    }
    ClipperLib::Paths overlap;
    // With fewer than two different outlines there is nothing to clip against and the result is
    // empty.
    clipper.Execute(ClipperLib::ctIntersection, overlap, ClipperLib::pftEvenOdd,
                    ClipperLib::pftEvenOdd);
    return !overlap.empty();
}

// Needs a slice with a multi-material record: `multiMaterial` is dereferenced without a test, and
// the caller checks it first.
bool towersOverlapPrint(const SliceLayer& slice)
{
    ClipperLib::Clipper united;
    addClips(united, slice.islands.insets);
    for (const SupportSlices* record :
         {slice.bedSupports, slice.objectSupports, slice.bedSupports2, slice.bedSupports3,
          slice.objectSupports2, slice.objectSupports3})
        if (record)
            addClips(united, record->support);
    if (slice.skirt)
        addClips(united, slice.skirt->output);
    if (slice.brim)
        addClips(united, slice.brim->rings);
    ClipperLib::Paths printed;
    // The non-zero union comes first because the intersection below fills even-odd: where an inset
    // and a support overlap, two layers of outline would cancel out and a tower standing there
    // would be missed.
    united.Execute(ClipperLib::ctUnion, printed, ClipperLib::pftNonZero, ClipperLib::pftNonZero);

    ClipperLib::Clipper clipper;
    clipper.AddPaths(printed, ClipperLib::ptSubject, true);
    for (const ClipperLib::Paths& outline : slice.multiMaterial->footprints)
        clipper.AddPaths(outline, ClipperLib::ptClip, true);
    ClipperLib::Paths overlap;
    clipper.Execute(ClipperLib::ctIntersection, overlap, ClipperLib::pftEvenOdd,
                    ClipperLib::pftEvenOdd);
    return !overlap.empty();
}

} // namespace

void checkWipeTowersPlacement(CommonSlicer& job, SlicingReport* report)
{
    std::string message;
    bool slicesSeen = true;
    // Runs one layer past the tallest table: with tables of 3 and 5 slices, k = 5 finds none and
    // the loop stops. The first overlap ends it too, so this message appears at most once.
    for (size_t k = 0; slicesSeen; ++k)
        if (towersOverlapAt(job, k, slicesSeen)) {
            message +=
                tr("<h3>Wipe Towers</h3>Please check the placement of wipe towers, an "
                   "intersection from a wipe tower to another one has been found");
            break;
        }

    for (const SliceTable& table : job.slices)
        for (size_t k = 0; k < table.size(); ++k) {
            // The order of the two tests keeps towersOverlapPrint away from slices without a
            // record.
            if (!table[k]->multiMaterial || !towersOverlapPrint(*table[k]))
                continue;
            // The index counts from 0 within the instance's table. The break limits the report to
            // the lowest affected layer of each instance.
            message += tr("<h3>Wipe Towers</h3>Please check the placement of wipe towers, it "
                          "intersects with at least a printing phase. Check at the print "
                          "preview, layer index =") +
                       std::to_string(k);
            break;
        }

    if (report)
        report->appendCritical(message);
}
