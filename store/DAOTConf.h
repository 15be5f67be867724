#pragma once

#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelOrderConfigurationDiff.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QCryptographicHash;
class QSqlDatabase;
class QSqlQuery;
class QTreeWidget;
class QTreeWidgetItem;
class TravelConfigurationDialog;
class TravelOrderConfiguration;
class Ui_quickSlice;
class Ui_slice;

// The travel settings of one print feature: one travelconf row. No defaults of its own:
// every record is copied, read from a row or read from a travel dialog.
class DAOTConfData
{
public:
    DAOTConfData() = default;
    DAOTConfData(const DAOTConfData&) = default;
    DAOTConfData& operator=(const DAOTConfData&) = default;
    // Exchanges the two texts with the source and copies the other fields.
    DAOTConfData& operator=(DAOTConfData&& other) noexcept;

    QString Name;
    QString Description;
    bool useLocalMoveMatrix = false;
    int bucketSize = 0;
    bool useChebyshevDistance = false;
    bool useFollowDirection = false;
    int followDirectionWeight = 0;
    bool minimizeRetraction = false;
    bool enableCutExtrusionBeforeMove = false;
    int cutExtrusionBeforeMoveDistance = 0; // micrometres
    bool enableWipeBeforeRetraction = false;
    int wipeBeforeRetractionDistance = 0; // micrometres
    bool enableWipeAfterRetraction = false;
    int wipeAfterRetractionDistance = 0; // micrometres
    bool retractBetweenLayers = false;
    bool forceRetractionBetweenSeqIslands = false;
    bool forceRetractionAboveDistance = false;
    int maxNonRetractionMoveDistance = 0; // micrometres
    bool nonStationaryRetraction = false;
    bool nonStationaryDeRetraction = false;
    bool enableWipeBeforeDeRetraction = false;
    int wipeBeforeDeRetractionDistance = 0; // micrometres
    bool useGridMoveMatrix = false;
    int gridGranularity = 0;
    int gridNeighbourLevels = 0;
    bool avoidCrossingPerimeters = false;
    bool additionalOffset = false;
    int additionalOffsetDistance = 0; // micrometres
    bool acpShortestOne = false;
    bool acpFollowPerimetersDirection = false;
    bool avoidCrossingPerimetersSecondStage = false;
    bool hasHelicoidalLayerChange = false;
    double helicoidalDistance = 0.0;
    bool hasHelicoidalOffset = false;
    double helicoidalOffset = 0.0;
    bool hasHelicoidalOverrideSpeed = false;
    int helicoidalXYSpeed = 0; // mm/min
    int helicoidalMode = 0;
};

// One travelorderconf row.
class DAOTOrderConfData
{
public:
    QString name;
    QString inset; // print-order text
    int debug = 0;
    int type = 0; // TravelOrderItemType
};

// The comparison of two computations' travel rows, both sides read in name order.
class TConfDiff
{
public:
    std::vector<TravelConf> srcCfgs;
    std::vector<TravelConf> tgtCfgs;
    QStringList srcNames;
    QStringList tgtNames;
    QList<bool> names;                                    // true where the names agree
    std::vector<std::pair<bool, TravelConfDiff>> configs; // per index: equal, field flags
};

// The comparison of two stored print-order trees. Owns every node it holds.
class TOrderDiff
{
public:
    using Node = std::unique_ptr<TravelOrderConfiguration>;
    TOrderDiff();
    ~TOrderDiff();
    TOrderDiff(const TOrderDiff&) = delete;
    TOrderDiff& operator=(const TOrderDiff&) = delete;

    std::vector<Node> srcTops;
    std::vector<Node> tgtTops;
    std::vector<std::vector<Node>> srcVisit; // the descendants of each top node, pre-order
    std::vector<std::vector<Node>> tgtVisit;
    std::vector<std::vector<std::pair<bool, TravelOrderConfigurationDiff>>> results;
};

// The travel computation section: a travelcomputationconf row, one travelconf row per print
// feature and the print-order tree in travelorderconf. 0 on success, -1 on failure. The
// operations taking forms, trees or dialogs are built into the GUI library.
class DAOTConf
{
public:
    static constexpr int kFeatureCount = 18;
    // The feature keys in feature list order (the order of the dialogs and records).
    static const QStringList& featureKeys();
    // The order in which the quick profile save writes them.
    static const QStringList& quickSaveOrder();

    // Name, Description, fields 3 to 31 in decimal; the helicoidal seven only when that
    // change is on.
    static void Sha1_TConf(const DAOTConfData& record, QCryptographicHash* sha1);
    static int SaveProfile_TConf(QSqlDatabase* db, const QString& name, const QString& description,
                                 const DAOTConfData& record, qlonglong fkTravelComputation, QCryptographicHash* sha1);
    static int SaveProfile_TravelComputation(QSqlDatabase* db, qlonglong fkPrinterConf, const QString& name,
                                             const QString& description, int debug, qlonglong* outKey,
                                             QCryptographicHash* sha1);
    // dialogs: the quick form's kFeatureCount travel dialogs in feature list order.
    static int SaveProfile_TravelComputationQuickSlice(QSqlDatabase* db, qlonglong fkPrinterConf, const QString& name,
                                                       const QString& description, int debug, Ui_quickSlice* form,
                                                       TravelConfigurationDialog* const* dialogs, qlonglong* outKey,
                                                       QCryptographicHash* sha1);

    // The current row of a travel row query (Name, Description, the 36 settings).
    static int LoadProfile_TConf(DAOTConfData& record, const QSqlQuery& query, QCryptographicHash* sha1);
    static int LoadProfile_TConfQuickSlice(TravelConfigurationDialog* dialog, const QSqlQuery& query,
                                           QCryptographicHash* sha1);
    static int LoadProfile_TravelComputationQuickSlice(QSqlDatabase* db, qlonglong key, Ui_quickSlice* form,
                                                       TravelConfigurationDialog* const* dialogs,
                                                       QCryptographicHash* sha1);
    // records: kFeatureCount records of one layer range, in feature list order.
    static int LoadProfile_TravelComputation(QSqlDatabase* db, qlonglong key, Ui_slice* form, DAOTConfData* records,
                                             QCryptographicHash* sha1);
    // The computation row and its travel rows; read(position, query) takes each row of a
    // feature key (position in feature list order). The tree is not read here.
    static int loadTravelRows(QSqlDatabase* db, qlonglong key, bool quick, QCryptographicHash* sha1,
                              const std::function<int(int, const QSqlQuery&)>& read);

    static bool Equals_TConf(QSqlDatabase* dbA, QSqlDatabase* dbB, qlonglong keyA, qlonglong keyB, TConfDiff& diff);

    static void copyTravelConf(DAOTConfData& target, const DAOTConfData& source);
    static void dump(const DAOTConfData& record);

    // Fills `record` from values and widgets, one per field in declaration order: a flag is set
    // when its box's check state is not unchecked; `additionalOffsetDistance` is the text in
    // mm times 1000, towards zero; `helicoidalXYSpeed` the text times 60 (towards zero) unless
    // `speedInMmPerMin`; `helicoidalMode` the list's current index. Any widget type with
    // checkState(), text() or currentIndex() will do, so the core needs no widget header.
    // A text that is no number reads 0; one that is nan or inf is refused: the field gets 0,
    // a line names it, and the result is -1 (0 when every text was a finite number).
    template <class CheckBox, class LineEdit, class ListBox>
    static int SetTConfFromGUI(
        DAOTConfData& record, const QString& name, const QString& description,
        const CheckBox* useLocalMoveMatrix, int bucketSize, const CheckBox* useChebyshevDistance,
        const CheckBox* useFollowDirection, int followDirectionWeight, const CheckBox* minimizeRetraction,
        const CheckBox* enableCutExtrusionBeforeMove, int cutExtrusionBeforeMoveDistance,
        const CheckBox* enableWipeBeforeRetraction, int wipeBeforeRetractionDistance,
        const CheckBox* enableWipeAfterRetraction, int wipeAfterRetractionDistance,
        const CheckBox* retractBetweenLayers, const CheckBox* forceRetractionBetweenSeqIslands,
        const CheckBox* forceRetractionAboveDistance, int maxNonRetractionMoveDistance,
        const CheckBox* nonStationaryRetraction, const CheckBox* nonStationaryDeRetraction,
        const CheckBox* enableWipeBeforeDeRetraction, int wipeBeforeDeRetractionDistance,
        const CheckBox* useGridMoveMatrix, int gridGranularity, int gridNeighbourLevels,
        const CheckBox* avoidCrossingPerimeters, const CheckBox* additionalOffset,
        const LineEdit* additionalOffsetDistance, const CheckBox* acpShortestOne,
        const CheckBox* acpFollowPerimetersDirection, const CheckBox* avoidCrossingPerimetersSecondStage,
        const CheckBox* hasHelicoidalLayerChange, const LineEdit* helicoidalDistance,
        const CheckBox* hasHelicoidalOffset, const LineEdit* helicoidalOffset,
        const CheckBox* hasHelicoidalOverrideSpeed, const LineEdit* helicoidalXYSpeed, bool speedInMmPerMin,
        const ListBox* helicoidalMode)
    {
        const auto on = [](const CheckBox* box) { return box->checkState() != Qt::Unchecked; };
        bool refused = false;
        record.Name = name;
        record.Description = description;
        record.useLocalMoveMatrix = on(useLocalMoveMatrix);
        record.bucketSize = bucketSize;
        record.useChebyshevDistance = on(useChebyshevDistance);
        record.useFollowDirection = on(useFollowDirection);
        record.followDirectionWeight = followDirectionWeight;
        record.minimizeRetraction = on(minimizeRetraction);
        record.enableCutExtrusionBeforeMove = on(enableCutExtrusionBeforeMove);
        record.cutExtrusionBeforeMoveDistance = cutExtrusionBeforeMoveDistance;
        record.enableWipeBeforeRetraction = on(enableWipeBeforeRetraction);
        record.wipeBeforeRetractionDistance = wipeBeforeRetractionDistance;
        record.enableWipeAfterRetraction = on(enableWipeAfterRetraction);
        record.wipeAfterRetractionDistance = wipeAfterRetractionDistance;
        record.retractBetweenLayers = on(retractBetweenLayers);
        record.forceRetractionBetweenSeqIslands = on(forceRetractionBetweenSeqIslands);
        record.forceRetractionAboveDistance = on(forceRetractionAboveDistance);
        record.maxNonRetractionMoveDistance = maxNonRetractionMoveDistance;
        record.nonStationaryRetraction = on(nonStationaryRetraction);
        record.nonStationaryDeRetraction = on(nonStationaryDeRetraction);
        record.enableWipeBeforeDeRetraction = on(enableWipeBeforeDeRetraction);
        record.wipeBeforeDeRetractionDistance = wipeBeforeDeRetractionDistance;
        record.useGridMoveMatrix = on(useGridMoveMatrix);
        record.gridGranularity = gridGranularity;
        record.gridNeighbourLevels = gridNeighbourLevels;
        record.avoidCrossingPerimeters = on(avoidCrossingPerimeters);
        record.additionalOffset = on(additionalOffset);
        record.additionalOffsetDistance =
            textToWhole(additionalOffsetDistance->text(), 1000.0, "additionalOffsetDistance", refused);
        record.acpShortestOne = on(acpShortestOne);
        record.acpFollowPerimetersDirection = on(acpFollowPerimetersDirection);
        record.avoidCrossingPerimetersSecondStage = on(avoidCrossingPerimetersSecondStage);
        record.hasHelicoidalLayerChange = on(hasHelicoidalLayerChange);
        record.helicoidalDistance = textToDouble(helicoidalDistance->text(), "helicoidalDistance", refused);
        record.hasHelicoidalOffset = on(hasHelicoidalOffset);
        record.helicoidalOffset = textToDouble(helicoidalOffset->text(), "helicoidalOffset", refused);
        record.hasHelicoidalOverrideSpeed = on(hasHelicoidalOverrideSpeed);
        record.helicoidalXYSpeed = textToWhole(helicoidalXYSpeed->text(), speedInMmPerMin ? 1.0 : 60.0,
                                               "helicoidalXYSpeed", refused);
        record.helicoidalMode = helicoidalMode->currentIndex();
        return refused ? -1 : 0;
    }
    // The number a field's text holds, 0 for no number; nan and inf give 0, a line naming
    // `field` and `refused` set.
    static double textToDouble(const QString& text, const char* field, bool& refused);
    // The same times `factor`, towards zero and held to the range of an int.
    static int textToWhole(const QString& text, double factor, const char* field, bool& refused);

    // The print-order tree.
    static void Sha1_TOrder(const DAOTOrderConfData& row, QCryptographicHash* sha1);
    static void dump(const DAOTOrderConfData& row);
    static int SaveProfile_TOrder(QSqlDatabase* db, qlonglong fk, QTreeWidget* tree, QCryptographicHash* sha1);
    static int SaveProfile_TOrder_rec(QSqlDatabase* db, qlonglong fk, qlonglong parentKey, QTreeWidgetItem* item,
                                      QCryptographicHash* sha1);
    static int LoadProfile_TOrder(QSqlDatabase* db, qlonglong fk, Ui_quickSlice* form, QCryptographicHash* sha1);
    static int LoadProfile_TOrderDetailedSlice(QSqlDatabase* db, qlonglong fk, Ui_slice* form,
                                               QCryptographicHash* sha1);
    static int LoadProfile_TOrder_rec(QSqlDatabase* db, qlonglong fk, qlonglong parentKey, QTreeWidgetItem* parentItem,
                                      QTreeWidgetItem*& top, QTreeWidgetItem*& bottom, QTreeWidgetItem*& topBottom,
                                      QTreeWidgetItem*& raftThin, QTreeWidgetItem*& raftThick,
                                      QCryptographicHash* sha1);
    static bool Equals_Order(QSqlDatabase* dbA, QSqlDatabase* dbB, qlonglong keyA, qlonglong keyB, TOrderDiff& diff);
    static int Equals_Order_rec(QSqlDatabase* db, qlonglong fk, qlonglong parentKey, TravelOrderConfiguration* parentNode,
                                std::vector<TOrderDiff::Node>& visit);
};
