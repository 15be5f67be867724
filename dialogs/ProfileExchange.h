#pragma once

class OgreViewer;

// Profile exchange with other database files: the exports of one profile, of a printer
// configuration's ("bundle") profiles and of a printer's profiles, and the pickers of a
// file to import from. Each takes the plate viewer whose slicer dialogs hold the choice and
// returns 0, or non-zero after a failure it has already shown.
// Not built yet: every operation logs that it is missing and returns 0. Callers reach it
// through instance(), which tests replace with a double.
class ProfileExchange {
public:
    virtual ~ProfileExchange() = default;

    virtual int ExportDBQuickSlicerProfile(OgreViewer* viewer);
    virtual int ExportDBSlicerProfile(OgreViewer* viewer);
    virtual int ExportDBQuickSlicerProfileFullBundle(OgreViewer* viewer);
    virtual int ExportDBSlicerProfileFullBundle(OgreViewer* viewer);
    virtual int ExportDBQuickSlicerProfileFullPrinter(OgreViewer* viewer);
    virtual int ExportDBSlicerProfileFullPrinter(OgreViewer* viewer);
    virtual int ImportDBQuickSlicerProfile(OgreViewer* viewer);
    virtual int ImportDBSlicerProfile(OgreViewer* viewer);

    // The instance every caller uses: the program's own unless replaced.
    static ProfileExchange& instance();
    // Replaces it (not owned; it must outlive its use); null gives the program's own back.
    static void setInstance(ProfileExchange* replacement);
};
