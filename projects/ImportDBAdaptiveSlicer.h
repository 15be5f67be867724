#pragma once

#include <vector>

#include <QPointer>
#include <QString>
#include <QVector>

#include "projects/ImportDBFrame.h"

class AdaptiveSliceDialog;
class DAOQuickProfileData;
class QSqlRecord;

// The keys of one quick profile as an adaptive profile names it (its first layer or a range).
struct QProfileTriplet {
    qulonglong printerKey = 0;       // printercore PK
    qulonglong bundleKey = 0;        // printerconf PK
    qulonglong quickProfileKey = 0;  // quickslicerprofile PK
    qint32 index = 0;                // position in the distinct list while keys are translated
};

// The import of adaptive profiles from another database file into the bundle selected in the
// plate viewer's own adaptive dialog (the target). The quick profiles a profile names come
// first, with their printer and bundle (matched by name, else copied), and the profile is
// saved from the target with their keys in the working file. One action is one transaction
// on the working file. The chooser stays open after a single import; Cancel, its title-bar
// close and a bundle or printer import that ends release everything.
// It has no parent object and runs on its own; the caller keeps no pointer. GUI thread only.
class ImportDBAdaptiveSlicer : public ImportDBFrame {
    Q_OBJECT
public:
    ImportDBAdaptiveSlicer(const QString& fileName, OgreViewer* viewer);
    ~ImportDBAdaptiveSlicer() override;

    // owned until the release; its parent, the viewer, may take it first
    QPointer<AdaptiveSliceDialog> chooser;

    QDialog* chooserWindow() const override;

public slots:
    // The single import; whatever its result, the chooser stays open.
    void accept() override;
    int importSingleProfileFromDB(bool createPrinter, bool createBundle, bool noDuplicate) override;
    int importBundleProfilesFromDB(bool createPrinter, bool createBundle, bool noDuplicate) override;
    int importPrinterProfilesFromDB(bool createPrinter, bool createBundle, bool noDuplicate) override;
    // The saving step: the profile loaded in the chooser (and selected in its table) saved
    // from the target with the mapped keys. The first three lists are carried along only.
    // `displayMessage`: the run is committed, the success shown and the new profile selected.
    int importSingleProfileFromDB(bool createPrinter, bool createBundle, bool noDuplicate,
                                  const std::vector<QProfileTriplet>& firstLayerProfile,
                                  const std::vector<QProfileTriplet>& topProfiles,
                                  const std::vector<QProfileTriplet>& bottomProfiles,
                                  const std::vector<QProfileTriplet>& mappedFirstProfile,
                                  const std::vector<QProfileTriplet>& mappedTopProfiles,
                                  const std::vector<QProfileTriplet>& mappedBottomProfiles, bool displayMessage);

protected:
    void deleteChooser() override;

private:
    // The three key lists of the keys mapped into the working file.
    struct Mapped {
        std::vector<QProfileTriplet> first, top, bottom;
        // the profile in the other file, whose first-layer row is compared
        qlonglong sourceKey = -1;
    };
    // Where one quick profile of the other file is, or goes, in the working file.
    struct QuickPlace {
        qlonglong printerKey = -1;
        qlonglong bundleKey = -1;
        qlonglong quickKey = -1;  // -1: no equal profile there
        bool printerFound = false;
        bool bundleFound = false;
    };

    AdaptiveSliceDialog* target() const;
    QSqlDatabase* working() const;
    void setImportMenus();
    bool beginRun(bool noDuplicate);
    int rollbackRun(int result);
    int load(qulonglong key);
    bool targetBundleSelected();
    int readTargetChecksums(QVector<qlonglong>& keys, QStringList& sha1s);

    static int getProfileTriplets(AdaptiveSliceDialog* dialog, std::vector<QProfileTriplet>& firstLayer,
                                  std::vector<QProfileTriplet>& top, std::vector<QProfileTriplet>& bottom);
    static int setProfileTriplets(const std::vector<QProfileTriplet>& mappedFirstLayer,
                                  const std::vector<QProfileTriplet>& mappedTop,
                                  const std::vector<QProfileTriplet>& mappedBottom, AdaptiveSliceDialog* dialog);
    int mapQuickProfiles(QSqlDatabase& from, const std::vector<QProfileTriplet>& firstLayer,
                         const std::vector<QProfileTriplet>& top, const std::vector<QProfileTriplet>& bottom,
                         QSqlDatabase& to, std::vector<QProfileTriplet>& mappedFirstLayer,
                         std::vector<QProfileTriplet>& mappedTop, std::vector<QProfileTriplet>& mappedBottom);
    int importQuickProfiles(QSqlDatabase& from, const std::vector<QProfileTriplet>& distinct, QSqlDatabase& to,
                            std::vector<QProfileTriplet>& mapped);
    // `insert`: a missing printer or bundle is copied. `record` gets the stored quick profile.
    static int placeQuickProfile(QSqlDatabase& from, qulonglong quickKey, QSqlDatabase& to, bool insert,
                                 QuickPlace& place, DAOQuickProfileData& record);
    // The keys profile `key` of the other file would have in the working file, when every
    // quick profile it names is there already; false otherwise.
    bool workingKeysOf(qulonglong key, Mapped& keys);
    // The first listed profile with the checksum text `sha1` whose first layer and ranges
    // name the quick profiles of `keys` and whose first-layer height is that of the other
    // file's profile `keys.sourceKey`; -1 when none.
    qlonglong equalProfile(const QVector<qlonglong>& listKeys, const QStringList& listSha1s, const QString& sha1,
                           const Mapped& keys);
    int importRecord(const QSqlRecord& record, int& examined);
    int readRunChecksums();
    // -1 after the first record that fails.
    int importRecords(const std::vector<QSqlRecord>& records, int& examined);
    // The run's count of imported profiles and its summary box titled `title`.
    void reportRun(const QString& title, int examined);

    Run run_;
    QVector<qlonglong> runKeys_;  // the target's checksums, read once per bundle or printer run
    QStringList runSha1s_;
};
