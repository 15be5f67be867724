/*
 * Checks how a job's step timings become a report. getRunTimeReport builds the text after a given
 * head, stores it on the job and writes it to a file; fillSlicerStatTable shows the same timings
 * as table rows. The single test uses one job throughout: first without timings, then with two,
 * then with a third and a path that cannot be written, so each stage builds on the timings left by
 * the one before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "slicing/JobSteps.h"
#include "geometry/PerfTimer.h"
#include "slicing/QuickSlicer.h"
#include "slicing/SlicingStatTable.h"
#include "support/TestPaths.h"

namespace {

// Builds a step that lasts the given seconds in timer ticks. Adding 0.5 before the cast rounds to
// the nearest tick: at 10,000,000 ticks a second, 0.1234567 gives 1234567. The start of 1000 is
// arbitrary, as only the difference counts.
StepTiming timing(const std::string& name, double seconds)
{
    StepTiming t;
    t.name = name;
    t.start = 1000;
    t.end = 1000 + int64_t(seconds * double(PerfTimer::frequency()) + 0.5);
    return t;
}

struct Rows : SlicingStatTable {
    void appendRow(const std::string& label, const std::string& unit,
                   const std::string& value) override
    {
        rows.push_back({label, unit, value});
    }
    void fitToContents() override { ++fits; }
    std::vector<std::vector<std::string>> rows;
    int fits = 0;
};

// Everything after the date line of a report.
std::string afterDate(const std::string& report, const std::string& head)
{
    EXPECT_EQ(report.rfind(head + "Run time on: ", 0), 0u);
    // The search starts behind head, which has line breaks of its own, so the break found is the
    // one that ends the date line.
    const size_t date = report.find('\n', head.size());
    return date == std::string::npos ? std::string() : report.substr(date + 1);
}

TEST(RunTimeReport, ReportTableAndBenchFile)
{
    const std::string dir = scratchDir("RunTimeReport");
    const std::string file = dir + "/bench_stats.csv";
    const std::string head = argumentsText(0, nullptr);
    EXPECT_EQ(head, "Arguments:\n\n");

    QuickSlicer job;
    getRunTimeReport(job, file, head, "tail\n");
    EXPECT_EQ(afterDate(job.runTimeReport, head), "\nName,Time (s)\n\ntail\n");
    EXPECT_EQ(readFileBytes(file), job.runTimeReport);

    job.stepTimings = {timing("Projection", 0.1234567), timing("Complete", 2.5)};
    getRunTimeReport(job, file, head, "");
    EXPECT_EQ(afterDate(job.runTimeReport, head),
              "\nName,Time (s)\nProjection,0.123457\nComplete,2.5\n\n");
    EXPECT_EQ(readFileBytes(file), job.runTimeReport); // the first run's file is gone

    Rows table;
    // This row must survive: filling appends, so the two steps make three rows.
    table.rows.push_back({"earlier", "", ""});
    fillSlicerStatTable(job, &table);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[1], (std::vector<std::string>{"Slicer stat:Projection", "second",
                                                       "0.123457"}));
    EXPECT_EQ(table.rows[2][0], "Slicer stat:Complete");
    EXPECT_EQ(table.fits, 1);
    fillSlicerStatTable(job, nullptr); // no table, no rows

    // a bench file that cannot be written keeps the stored report
    const std::string before = job.runTimeReport;
    job.stepTimings.push_back(timing("Cooling", 1.0));
    getRunTimeReport(job, dir + "/no/such/folder/bench_stats.csv", head, "");
    EXPECT_NE(job.runTimeReport, before);
    EXPECT_NE(job.runTimeReport.find("\nCooling,1\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir + "/no"));
}

} // namespace
