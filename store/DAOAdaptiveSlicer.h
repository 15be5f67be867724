#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

class QCryptographicHash;
class QSqlDatabase;

// Slope ranges of surfaces that face up (top) or down (bottom).
// The first-layer row (from 0 to h, layer height h, the keys of the first-layer quick profile)
// holds the first-layer height the profile was saved with; a profile saved before it has none.
// Like the first-layer keys, it is not part of the checksum.
enum AdaptiveRangeKind { AdaptiveTopRange = 0, AdaptiveBottomRange = 1, AdaptiveFirstLayerRange = 2 };

// One adaptativesliceprofile row. Keys are held signed: -1 means none.
class DAOAdaptiveProfileData
{
public:
    QString name;
    QString description;
    QString date; // "dd.MM.yyyy hh:mm:ss.zzz", UTC in the file, local time once loaded
    QString sha1; // lower-case hex digest
    qlonglong PK = -1;
    qlonglong FK_printer = -1;
    qlonglong FK_printerconf = -1;
    qlonglong PK_firstlayer_quickprofile = -1; // the quick profile giving the first layer, -1 for none
    void dump() const;
};

// One adaptativesliceprofilerange row.
class DAOAdaptiveRangeData
{
public:
    qlonglong PK = -1;
    qlonglong FK_adaptativeslicerprofile = -1;
    int type = AdaptiveTopRange; // AdaptiveRangeKind
    double from = 0.0;           // degrees
    double to = 0.0;             // degrees
    double layerHeight = 0.0;    // mm
    qlonglong FK_printer = -1;
    qlonglong FK_printerconf = -1;
    qlonglong FK_quickslicerprofile = -1;
    void dump() const;
};

using DAOAdaptiveRanges = std::vector<DAOAdaptiveRangeData>;

// Adaptive profiles: the profile row and its ranges, top ranges first. The checksum covers
// the ranges only. 0 on success, -1 on failure.
class DAOAdaptiveSlicer
{
public:
    static int SaveProfile_AdaptiveSlice(QSqlDatabase* db, const DAOAdaptiveProfileData& profile,
                                         DAOAdaptiveRanges& top, DAOAdaptiveRanges& bottom, qlonglong& outKey,
                                         QCryptographicHash* sha1);
    // A profile without ranges of either kind loads with that list empty.
    static int LoadProfile_AdaptiveSlice(QSqlDatabase* db, qlonglong key, DAOAdaptiveProfileData& profile,
                                         DAOAdaptiveRanges& top, DAOAdaptiveRanges& bottom, bool& found,
                                         QCryptographicHash* sha1);
    static int UpdateSha1(QSqlDatabase* db, qlonglong key, QCryptographicHash* sha1);
    // Appends every profile of the printer configuration with its digest.
    static int LoadAll(QSqlDatabase* db, qlonglong fkPrinterConf, QVector<qlonglong>& keys, QStringList& sha1s);
    // The date is stored as the record holds it.
    static int InsertAdaptiveProfile(QSqlDatabase* db, const DAOAdaptiveProfileData& profile, qlonglong& outKey);
    static int InsertAdaptiveRange(QSqlDatabase* db, const DAOAdaptiveRangeData& range);
    // Gives every range the profile key, then inserts top then bottom ranges.
    static int InsertAdaptiveRanges(QSqlDatabase* db, qlonglong key, DAOAdaptiveRanges& top,
                                    DAOAdaptiveRanges& bottom);
    static int LoadAdaptiveProfile(QSqlDatabase* db, qlonglong key, DAOAdaptiveProfileData& profile, bool& found);
    // Appends to both lists; found tells whether any range came.
    static int LoadAdaptiveRanges(QSqlDatabase* db, qlonglong key, DAOAdaptiveRanges& top, DAOAdaptiveRanges& bottom,
                                  bool& found);
    // The first-layer row of the profile; found false (and 0) when it has none.
    static int LoadFirstLayerRange(QSqlDatabase* db, qlonglong key, DAOAdaptiveRangeData& range, bool& found);
    // Per range, top ranges first: kind, from, to, layer height.
    static void Sha1_AdaptiveRanges(const DAOAdaptiveRanges& top, const DAOAdaptiveRanges& bottom,
                                    QCryptographicHash* sha1);
};
