/*
 * Turns the step timings a job has collected into comma-separated text, kept in the job and
 * written to a file, or into table rows, and joins an argument list into text.
 */
#include <ctime>
#include <fstream>
#include <sstream>

#include "slicing/CommonSlicer.h"
#include "slicing/JobSteps.h"
#include "slicing/SlicingStatTable.h"
#include "slicing/gcode/StatisticsOutput.h"

std::string argumentsText(int argumentCount, const char* const* arguments)
{
    std::ostringstream text;
    text << "Arguments:" << "\n";
    // Arguments "a" and "b" give "a b " on the second line; a null entry stops here without the
    // closing line feed.
    for (int i = 0; i < argumentCount; ++i) {
        if (!arguments || !arguments[i])
            return text.str(); // a missing argument ends the text
        text << arguments[i] << " ";
    }
    text << "\n";
    return text.str();
}

void getRunTimeReport(CommonSlicer& job, const std::string& fileName, const std::string& head,
                      const std::string& tail)
{
    std::ostringstream text;
    text << head << "Run time on: ";
    const std::time_t now = std::time(nullptr);
    const char* date = std::ctime(&now); // ends with a line feed
    if (date) {
        // With the date's own line feed, this one leaves a blank line above the column heads.
        text << date << "\n";
        text << "Name" << "," << "Time (s)" << "\n";
        for (const StepTiming& timing : job.stepTimings)
            text << timing.name << "," << timing.seconds() << "\n";
        text << "\n" << tail;
    }
    // Stored before the file is opened, so the job holds the text whatever happens to the file.
    job.runTimeReport = text.str();

    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    file << job.runTimeReport;
}

void fillSlicerStatTable(CommonSlicer& job, SlicingStatTable* table)
{
    if (!table)
        return;
    for (const StepTiming& timing : job.stepTimings)
        table->appendRow("Slicer stat:" + timing.name, "second", statNumber(timing.seconds()));
    table->fitToContents();
}
