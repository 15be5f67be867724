#pragma once

// The statistics store's exchange with a slicing job's per-slice statistics records. The job
// keeps them as texts (the window turns them into table items when it shows a slice):
//   job.sliceStatEntries   a vector of owning pointers to SliceStatEntry, in slice order;
//   SliceStatEntry         label, groups (one ExtruderStatRows per extruder), timeRows[6];
//   ExtruderStatRows       name, rows[6];  a row: label, unit, value.
// Written against those names so that any job type holding them can be used.

#include "store/DAOLog.h"
#include "store/DAOStats.h"

#include <QString>

#include <memory>
#include <string>

namespace daostats_detail {

inline void assign(std::string& to, const QString& from) { to = from.toStdString(); }
inline void assign(QString& to, const QString& from) { to = from; }
inline QString text(const std::string& from) { return QString::fromStdString(from); }
inline QString text(const QString& from) { return from; }

template <class Row>
void setRow(Row& row, const DAOStats::StatMetric& m)
{
    assign(row.label, m.metric);
    assign(row.unit, m.unit);
    assign(row.value, m.value);
}

template <class Row>
DAOStats::StatMetric metricOf(const Row& row)
{
    return {text(row.label), text(row.unit), text(row.value)};
}

} // namespace daostats_detail

// Rebuilds the job's records from stored slices: at most six total rows and five rows per
// extruder are placed; each row beyond is reported on its own line and skipped.
template <class Job>
int SetSlicerFromStatSliceEntry(const QVector<DAOStats::StatSlice>& slices, Job* job)
{
    using namespace daostats_detail;
    auto& records = job->sliceStatEntries;
    using Owner = typename std::decay_t<decltype(records)>::value_type;
    using Record = typename std::pointer_traits<Owner>::element_type;
    records.resize(static_cast<size_t>(slices.size()));
    for (int i = 0; i < slices.size(); ++i) {
        const DAOStats::StatSlice& slice = slices[i];
        records[static_cast<size_t>(i)] = Owner(new Record());
        Record& record = *records[static_cast<size_t>(i)];
        for (int j = 0; j < slice.totals.size(); ++j) {
            if (j < 6)
                setRow(record.timeRows[j], slice.totals[j]);
            else
                DAOLog::line(QStringLiteral("SetSlicerFromStatSliceEntry Unhandled case @ Total "));
        }
        record.groups.resize(static_cast<size_t>(slice.extruders.size()));
        for (int k = 0; k < slice.extruders.size(); ++k) {
            auto& group = record.groups[static_cast<size_t>(k)];
            assign(group.name, slice.extruders[k].name);
            const QVector<DAOStats::StatMetric>& rows = slice.extruders[k].metrics;
            for (int m = 0; m < rows.size(); ++m) {
                if (m < 5)
                    setRow(group.rows[m], rows[m]);
                else
                    DAOLog::line(QStringLiteral("SetSlicerFromStatSliceEntry Unhandled case @ extruder "));
            }
        }
    }
    return 0;
}

// Stores the job's records as the entry's slice rows: "Slice <i>" from 0, the first four
// total rows, each extruder's name and first five rows. A null job stores nothing.
template <class Job>
int SaveStats_SliceEntriesFromSlicer(QSqlDatabase* db, qulonglong entryKey, const Job* job)
{
    using namespace daostats_detail;
    if (!job)
        return 0;
    QVector<DAOStats::StatSlice> slices;
    int i = 0;
    for (const auto& record : job->sliceStatEntries) {
        DAOStats::StatSlice slice;
        slice.slice = QStringLiteral("Slice ") + QString::number(i++);
        if (record) {
            for (int j = 0; j < 4; ++j)
                slice.totals.append(metricOf(record->timeRows[j]));
            for (const auto& group : record->groups) {
                DAOStats::StatExtruder extruder;
                extruder.name = text(group.name);
                for (int m = 0; m < 5; ++m)
                    extruder.metrics.append(metricOf(group.rows[m]));
                slice.extruders.append(extruder);
            }
        }
        slices.append(slice);
    }
    return DAOStats::Save_SliceEntries(db, entryKey, slices);
}
