#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

class QCryptographicHash;
class QSqlDatabase;
class WipeTowerData;
class WipeTowersDialog;

// A project's wipe towers: per tower a wipetower row, its extruder (a "Wipe Tower GCode"
// gcodeconf row holding one "Wipe Tower Infills" extruder), its infill configuration ("Wipe
// Tower Infill") and its scene placement. The inserts add each value to the checksum while
// binding it. Nothing is undone on failure. The dialog variants are built into the GUI library.
class DAOWipeTowers
{
public:
    // The placement of one stored tower's scene node and its material.
    class DAOWTMI
    {
    public:
        double TranslationX = 0.0, TranslationY = 0.0, TranslationZ = 0.0; // scene units
        double ScaleX = 1.0, ScaleY = 1.0, ScaleZ = 1.0;
        double RotationW = 1.0, RotationX = 0.0, RotationY = 0.0, RotationZ = 0.0;
        QString MaterialName;
    };

    // Every tower of the dialog, then their placements in row order.
    static int SaveProfile(QSqlDatabase* db, qulonglong projectKey, WipeTowersDialog* dialog, QCryptographicHash* sha1);
    // towerKeys is cleared and receives the new keys in list order.
    static int SaveProfile(QSqlDatabase* db, qulonglong projectKey, const std::vector<WipeTowerData*>& towers,
                           std::vector<qulonglong>& towerKeys, QCryptographicHash* sha1);
    static int SaveExtruder(QSqlDatabase* db, const WipeTowerData* tower, qulonglong towerKey, QCryptographicHash* sha1);
    static int SaveInfill(QSqlDatabase* db, const WipeTowerData* tower, qulonglong towerKey, QCryptographicHash* sha1);
    static int SaveMeshInstances(QSqlDatabase* db, const std::vector<qulonglong>& towerKeys,
                                 const std::vector<DAOWTMI>& instances, QCryptographicHash* sha1);

    // Replaces the dialog's towers by the project's; a failed record load leaves the dialog
    // as it was. The dialog's signals are blocked meanwhile.
    static int LoadProfile(QSqlDatabase* db, qulonglong projectKey, WipeTowersDialog* dialog);
    // Both lists are cleared first; the records (with their extruder and pattern) belong to
    // the caller, also those read before a failure.
    static int LoadProfile(QSqlDatabase* db, qulonglong projectKey, std::vector<WipeTowerData*>& towers,
                           std::vector<qulonglong>& towerKeys);
    static int LoadExtruder(QSqlDatabase* db, qulonglong towerKey, WipeTowerData* tower);
    static int LoadInfill(QSqlDatabase* db, qulonglong towerKey, WipeTowerData* tower);
    static int LoadMeshInstances(QSqlDatabase* db, const std::vector<qulonglong>& towerKeys,
                                 std::vector<DAOWTMI>& instances);

    // Adds the tower's mesh column to a file made without it; silent, never an error.
    static void ensureMeshColumn(QSqlDatabase* db);
    static bool hasMeshColumn(QSqlDatabase* db);
};
