#pragma once

#include <exception>
#include <memory>
#include <thread>

#include "geometry/Log.h"
#include "slicing/travel/PlannedSliceFeed.h"

class Cooling;
class CommonSlicer;

// The cooling's set-up and dry run on a thread of their own, slice by slice behind the
// second travel pass: a slice's walk reads only its own finished tree and what the walk
// carries from the slice before, and the pass reads nothing the walk writes once it is
// done with a slice (see `PlannedSliceFeed`); its log lines wait until `finish`. The rest of the cooling needs every layer's
// time and runs after `finish`. The job and its slice tables must outlive the object.
class CoolingAhead {
public:
    // Starts the thread; it waits on `feed()` for each slice.
    CoolingAhead(std::unique_ptr<Cooling> cooling, CommonSlicer& job);
    CoolingAhead(const CoolingAhead&) = delete;
    CoolingAhead& operator=(const CoolingAhead&) = delete;
    // Stops the walk at its next slice and joins the thread.
    ~CoolingAhead();

    PlannedSliceFeed* feed() { return &feed_; }

    // Called once the pass is over: waits for the walk and hands back the cooling, every
    // slice set up and walked. Rethrows what the walk threw.
    std::unique_ptr<Cooling> finish();

private:
    PlannedSliceFeed feed_;
    std::unique_ptr<Cooling> cooling_;
    std::exception_ptr failure_;
    LogHold lines_; // the walk's lines, sent on the job's thread once it is over
    std::thread thread_;
};
