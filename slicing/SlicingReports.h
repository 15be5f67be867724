#pragma once

class CommonSlicer;
class SlicingReport;

// Appends to the report's critical text one entry per slice whose contours have the open
// polygon issue, under a heading; appends nothing visible when there is none. Null report:
// nothing is written.
void polygonIssueReport(const CommonSlicer& job, SlicingReport* report);
