/*
 * Runs the cooling's set-up and dry run on a worker thread while slices are still being planned,
 * then returns the cooling, or the walk's exception, through finish.
 */
#include "slicing/gcode/CoolingAhead.h"

#include "slicing/CommonSlicer.h"
#include "slicing/gcode/Cooling.h"

CoolingAhead::CoolingAhead(std::unique_ptr<Cooling> cooling, CommonSlicer& job)
    : cooling_(std::move(cooling))
{
    thread_ = std::thread([this, &job] {
        const LogHold::Scope held(lines_);
        try {
            cooling_->SetupAndDryRun(job.meshes, job.raftSlices, job.slices,
                                     [this](const SliceLayer& s) { return feed_.await(s); });
        } catch (...) {
            // thrown again on the job's thread, where the cooling step would have thrown it
            failure_ = std::current_exception();
        }
    });
}

CoolingAhead::~CoolingAhead()
{
    // Cancel comes before the join: the walk may be blocked waiting for a slice, and the join
    // would then never return.
    feed_.cancel();
    if (thread_.joinable())
        thread_.join();
    lines_.release();
}

std::unique_ptr<Cooling> CoolingAhead::finish()
{
    feed_.finish();
    if (thread_.joinable())
        thread_.join();
    lines_.release();
    if (failure_)
        std::rethrow_exception(failure_);
    // Ownership moves out, so a second call would return null.
    return std::move(cooling_);
}
