#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class DAOSlicerConfDiff;
class QCryptographicHash;
class QSqlDatabase;

// One detailedslicerprofile row without its keys and checksum.
class DAODetailedProfileData
{
public:
    QString Name;
    QString Description;
    QString CreationDate; // "dd.MM.yyyy hh:mm:ss.zzz", UTC in the file, local time once loaded
    QString gcodePrefix;
    QString gcodeSuffix;
    double homeOffsetX = 0.0; // mm
    double homeOffsetY = 0.0; // mm
    double homeOffsetZ = 0.0; // mm
};

// The detailed profile row and the reader of its layer-range map. 0 on success, -1 on
// failure.
class DAODetailedSlicer
{
public:
    // Prefix, suffix and the three offsets; name, description and date stay out.
    static void Sha1_DetailedSlice(const DAODetailedProfileData& record, QCryptographicHash* sha1);
    // A key without a row fails with three lines and leaves the record.
    static int LoadProfile_DetailedSlice(QSqlDatabase* db, qlonglong key, DAODetailedProfileData& record);
    // Stamps the record's CreationDate with the current time in UTC.
    static int SaveProfile_DetailedSlice(QSqlDatabase* db, DAODetailedProfileData& record, qlonglong fkPrinterConf,
                                         qlonglong& outKey);
    // The stored checksum, or the empty text for no row or NULL.
    static int LoadSha1(QSqlDatabase* db, qlonglong key, QString& sha1);
    static int UpdateProfile_DetailedSlice(QSqlDatabase* db, qlonglong key, QCryptographicHash* sha1);
    // An overwritten profile's place goes to its successor: the project, mesh-instance and
    // statistics links and the "Slice_DefaultPrinter" default move from oldKey to newKey;
    // the old profile's range links, printer mode link and default-extruder link go. The
    // caller's transaction holds it together with the deletion and the new profile.
    static int RepointProfile(QSqlDatabase* db, qlonglong oldKey, qlonglong newKey);
    static int LoadParentPrinterConf(QSqlDatabase* db, qlonglong key, qlonglong& fkPrinterConf);
    // The layer ranges' slicer configurations, ascending.
    static int LoadProfile_MapDetailedSlice(QSqlDatabase* db, qlonglong key, QList<qlonglong>& slicerKeys);
    // Appends every profile of the printer configuration with its checksum.
    static int LoadAll(QSqlDatabase* db, qlonglong fkPrinterConf, QList<qlonglong>& keys, QStringList& sha1s);
    // Two profiles' ranges paired by position; each range's record is appended to diffs.
    // Different range counts: false with nothing appended.
    static bool Equals(QSqlDatabase* dbA, QSqlDatabase* dbB, qlonglong keyA, qlonglong keyB,
                       std::vector<DAOSlicerConfDiff>& diffs);
};
