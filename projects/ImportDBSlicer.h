#pragma once

#include <QPointer>
#include <QString>

#include "projects/ImportDBFrame.h"

class DAODetailedProfileData;
class QCryptographicHash;
class QSqlRecord;
class SliceDialog;

// The import of detailed profiles from another database file into the bundle selected in
// the plate viewer's own detailed slicer dialog (the target): each profile is loaded into
// the read-only chooser, its layer ranges copied into the target and saved again there.
// It has no parent object and runs on its own; the caller keeps no pointer.
class ImportDBSlicer : public ImportDBFrame {
    Q_OBJECT
public:
    ImportDBSlicer(const QString& fileName, OgreViewer* viewer);
    ~ImportDBSlicer() override;

    // owned until the release; its parent, the viewer, may take it first
    QPointer<SliceDialog> chooser;

    QDialog* chooserWindow() const override;

public slots:
    int importSingleProfileFromDB(bool createPrinter, bool createBundle, bool noDuplicate) override;
    int importBundleProfilesFromDB(bool createPrinter, bool createBundle, bool noDuplicate) override;
    int importPrinterProfilesFromDB(bool createPrinter, bool createBundle, bool noDuplicate) override;

protected:
    // Builds and shows the chooser; the constructor calls it, a derived class's
    // constructor again when the dialogs' own load and save are replaced.
    explicit ImportDBSlicer(OgreViewer* viewer);
    void start(const QString& fileName);
    void deleteChooser() override;
    // The detailed dialog's own load of a profile of the other file into the chooser and
    // save of the target's form into the working database (neither opens a transaction).
    virtual int loadProfile(SliceDialog* from, QSqlDatabase& source, qulonglong key, QCryptographicHash& hash);
    virtual int saveProfile(SliceDialog* to, QSqlDatabase& target, const DAODetailedProfileData& profile,
                            qulonglong printerConfKey, qulonglong& key, QCryptographicHash& hash);

private:
    SliceDialog* target() const;
    int load(qulonglong key);
    int transfer(Run& run, const DAODetailedProfileData& profile);
    int importRows(Run& run);
    int readDuplicates(Run& run);
};
