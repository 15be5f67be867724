#pragma once

#include <QString>

class DAODetailedProfileData;
class DAOPrinterCoreData;
class OgreViewer;
class QCryptographicHash;
class QSqlDatabase;
class SliceDialog;

// Profile exchange with other database files: the exports of one profile, of a printer
// configuration's ("bundle") profiles and of a printer's profiles, and the pickers of a
// file to import from. Each takes the plate viewer whose slicer dialogs hold the choice and
// returns 0 (done, or left by the user), or -1 after a failure it has already shown.
// Every export writes through the owning slicer dialog's own profile load and save, in one
// transaction on a connection of its own named after its title. GUI thread only.
// Callers reach it through instance(), which tests replace with a double.
class ProfileExchange {
public:
    virtual ~ProfileExchange() = default;

    virtual int ExportDBQuickSlicerProfile(OgreViewer* viewer);
    virtual int ExportDBSlicerProfile(OgreViewer* viewer);
    virtual int ExportDBQuickSlicerProfileFullBundle(OgreViewer* viewer);
    virtual int ExportDBSlicerProfileFullBundle(OgreViewer* viewer);
    virtual int ExportDBQuickSlicerProfileFullPrinter(OgreViewer* viewer);
    virtual int ExportDBSlicerProfileFullPrinter(OgreViewer* viewer);
    // Ask for a file and hand it to a new import object, which runs on its own; always 0.
    virtual int ImportDBQuickSlicerProfile(OgreViewer* viewer);
    virtual int ImportDBSlicerProfile(OgreViewer* viewer);
    virtual int ImportDBAdaptiveSlicerProfile(OgreViewer* viewer);

    // The printer of `record` in `target` by Brand and Name (the newest match); none and
    // `insertIfMissing`: a copy inserted. `existed` tells whether it was there. 0 or -1.
    static int exportPrinterCore(const DAOPrinterCoreData& record, QSqlDatabase* target, bool& existed,
                                 qlonglong& key, bool insertIfMissing);
    // The same for a printer configuration by Name under `printerCoreKey`.
    static int exportPrinterConf(qlonglong printerCoreKey, const QString& name, const QString& description,
                                 QSqlDatabase* target, bool& existed, qlonglong& key, bool insertIfMissing);

    // The instance every caller uses: the program's own unless replaced.
    static ProfileExchange& instance();
    // Replaces it (not owned; it must outlive its use); null gives the program's own back.
    static void setInstance(ProfileExchange* replacement);

protected:
    // The detailed dialog's own profile load into its form (the profile `name` then current,
    // as its Load leaves it) and save of its form into `target` (both open no transaction);
    // tests put doubles in their place.
    virtual int loadDetailedProfile(SliceDialog* dialog, QSqlDatabase& source, qulonglong key, const QString& name,
                                    QCryptographicHash& hash);
    virtual int saveDetailedProfile(SliceDialog* dialog, QSqlDatabase& target, const DAODetailedProfileData& profile,
                                    qulonglong printerConfKey, qulonglong& key, QCryptographicHash& hash);
    // The checksum text of the profile loaded in the detailed dialog.
    virtual QString loadedDetailedChecksum(SliceDialog* dialog);

private:
    struct Road;
    int exportSingle(OgreViewer* viewer, bool quick);
    int exportBundle(OgreViewer* viewer, bool quick);
    int exportPrinter(OgreViewer* viewer, bool quick);
};
