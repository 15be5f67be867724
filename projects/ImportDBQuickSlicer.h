#pragma once

#include <QPointer>
#include <QString>

#include "projects/ImportDBFrame.h"

class QSqlRecord;
class QuickSliceDialog;

// The import of quick profiles from another database file into the bundle selected in the
// plate viewer's own quick slicer dialog (the target): each profile is loaded into the
// read-only chooser and saved again through the target, so every section is written anew.
// It has no parent object and runs on its own; the caller keeps no pointer.
class ImportDBQuickSlicer : public ImportDBFrame {
    Q_OBJECT
public:
    ImportDBQuickSlicer(const QString& fileName, OgreViewer* viewer);
    ~ImportDBQuickSlicer() override;

    // owned until the release; its parent, the viewer, may take it first
    QPointer<QuickSliceDialog> chooser;

    QDialog* chooserWindow() const override;

public slots:
    int importSingleProfileFromDB(bool createPrinter, bool createBundle, bool noDuplicate) override;
    int importBundleProfilesFromDB(bool createPrinter, bool createBundle, bool noDuplicate) override;
    int importPrinterProfilesFromDB(bool createPrinter, bool createBundle, bool noDuplicate) override;

protected:
    void deleteChooser() override;

private:
    QuickSliceDialog* target() const;
    int load(qulonglong key);
    int transfer(Run& run, const QString& name, const QString& description);
    int importRows(Run& run);
    int finishRun(Run& run, const QString& title);
    // The target bundle into `run` and, with duplicates refused, its profiles' checksums.
    int readDuplicates(Run& run);
};
