#pragma once

#include <QStringList>

class GCodePPDialog;
class GPXDialog;
class QCheckBox;
class QuickSliceMeshEntry;
class SliceMeshEntry;
class QWidget;

// The commands an imported profile brings along: its enabled post-processing rows and its
// GPX conversion. They run after every slice, so the user decides whether an import keeps
// them enabled. GUI thread only.
class ImportedCommands {
public:
    // One line per post-processing row of `pp` that the runner runs ("Name: CmdLine"), then the GPX
    // command line when `useGpx` is checked. Null arguments give nothing.
    static QStringList enabledOf(const GCodePPDialog* pp, const QCheckBox* useGpx, const GPXDialog* gpx);
    // "Imported commands": the list and the question whether to keep them enabled; an empty
    // list is kept without a box. A close counts as No.
    static bool askKeep(QWidget* parent, const QStringList& commands);
    // Every post-processing row's Enabled becomes "N" and `useGpx` is cleared.
    static void disable(GCodePPDialog* pp, QCheckBox* useGpx);
    // The question over the commands of a loaded profile's set (a detailed one: every range's),
    // its commands disabled on No. Before anything of the profile is stored.
    static void askAndApply(QWidget* parent, QuickSliceMeshEntry& entry);
    static void askAndApply(QWidget* parent, SliceMeshEntry& entry);
};
