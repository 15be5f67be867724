#pragma once

#include <vector>

#include <QtGlobal>

class QWidget;

// One configuration set of the detailed slicer: parallel lists with one entry per layer
// range. So far only the three flags that mirror the dialog's profile state; the range
// forms, records and sub-dialogs join them with the per-range storage.
class SliceMeshEntry {
public:
    SliceMeshEntry(QWidget* parent, Qt::WindowFlags flags)
    {
        Q_UNUSED(parent);
        Q_UNUSED(flags);
    }
    SliceMeshEntry(const SliceMeshEntry&) = delete;
    SliceMeshEntry& operator=(const SliceMeshEntry&) = delete;

    // Empties the per-range lists; the three flag lists keep their length.
    void clear() {}

    std::vector<bool> profileLoaded;     // range i holds a stored detailed profile
    std::vector<qulonglong> profilePk;   // its key; all bits set when none
    std::vector<bool> modified;          // range i changed since it was loaded or saved
};
