#pragma once
// Layer ranges given to a detailed slicer dialog as a user sets them: the rows of the layers
// table and, for each, the form's values stored into its range.

#include <cmath>
#include <vector>

#include <QSignalBlocker>
#include <QString>
#include <QTableWidget>

#include "dialogs/SliceDialog.h"
#include "ui_slice.h"

namespace detailedranges {

// One layer range, with a value of its own in each section.
struct Range {
    const char* height;
    const char* from;
    const char* to;
    const char* name;
    bool skirt, brim, raft;
};

const std::vector<Range> kThreeRanges = {
    {"0.2", "0", "1", "first", false, false, true},
    {"0.25", "1", "2", "second", true, true, false},
    {"0.3", "2", "4", "third", false, false, false},
};

// The ranges in the layers table and in the configuration for all models; range r gets
// section values made from r.
inline void giveRanges(SliceDialog& d, const std::vector<Range>& ranges)
{
    SliceMeshEntry& set = d.globalEntry;
    const int n = int(ranges.size());
    const int had = int(set.rangeForms.size());
    if (had > n)
        d.eraseLayerRanges(&set, n, had - n);  // a shorter list frees what it drops
    d.resizeLayerRanges(&set, n);
    d.allocateLayerRanges(&set, 0, n);
    Ui_slice& u = d.form.ui;
    {
        const QSignalBlocker block(u.layerWidget);
        u.layerWidget->clearContents();
        u.layerWidget->setRowCount(n);
        for (int r = 0; r < n; ++r) {
            const Range& g = ranges[size_t(r)];
            const QString layers = QString::number(
                std::ceil((QString(g.to).toDouble() - QString(g.from).toDouble()) / QString(g.height).toDouble()));
            const QString cells[5] = {g.height, g.from, g.to, layers, g.name};
            for (int c = 0; c < 5; ++c)
                u.layerWidget->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
    }
    for (int r = 0; r < n; ++r) {
        const Range& g = ranges[size_t(r)];
        u.layerHeight->setText(g.height);
        u.layerStart->setText(g.from);
        u.layerEnd->setText(g.to);
        u.polygonCleanDistance->setText(QString::number(0.01 * (r + 1)));
        u.offsetMiterLimit->setText(QString::number(2 + r));
        u.TopLayers->setText(QString::number(3 + r));
        u.PlaterTemperature->setText(QString::number(60 + r));
        u.CoolingThresholdSpeedLayerTime->setText(QString::number(5 + r));
        u.overhangsAngle->setText(QString::number(40 + r));
        u.Skirt->setChecked(g.skirt);
        u.Brim->setChecked(g.brim);
        u.Raft->setChecked(g.raft);
        set.storeLayerRangeFromUI(d.form.window, d.form, r);
    }
}

}  // namespace detailedranges
