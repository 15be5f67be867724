/*
 * Saves, loads, hashes and compares the travel settings of a print profile, and reads its stored
 * print-order trees for comparison. The member-pointer table kFields drives the insert, the load,
 * the checksum, the dump and the move assignment, so its order is shared by all of them. A
 * computation row is saved before its travel rows, because its new key is the foreign key they
 * carry. Loading and saving feed a row to the checksum in the same sequence, texts first and then
 * settings. The comparisons read both sides into a diff object and then walk the two sides index
 * by index.
 */
#include "store/DAOTConf.h"

#include "geometry/Log.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "store/DAOChecksum.h"
#include "store/DAOFinite.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "store/DAONumbers.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <sstream>

namespace {

using D = DAOTConfData;

// Settings 3 to 38 in column order; exactly one of the three members is set.
struct Field {
    // Also the name of the bind placeholder in SaveProfile_TConf, after a colon, with one
    // exception handled there.
    const char* column;
    bool D::*flag;
    int D::*integer;
    double D::*real;
};

// The macros turn the member name into the column text, so renaming a member of DAOTConfData also
// changes the placeholder that the insert binds.
#define FLAG(f) {#f, &D::f, nullptr, nullptr}
#define INT(f) {#f, nullptr, &D::f, nullptr}
#define REAL(f) {#f, nullptr, nullptr, &D::f}
// The position in this table is a contract: entry i is read from select column i + 2, hashed as
// the i-th setting and printed with label i. bucketSize, for instance, is entry 1 and comes from
// column 3. A new setting needs an entry here, the new count in the array and the loops, a label
// in dump and a place in the SQL texts. An entry left out would be filled with null pointers and
// end up in the real branch, dereferencing a null member pointer.
const Field kFields[36] = {
    FLAG(useLocalMoveMatrix), INT(bucketSize), FLAG(useChebyshevDistance), FLAG(useFollowDirection),
    INT(followDirectionWeight), FLAG(minimizeRetraction), FLAG(enableCutExtrusionBeforeMove),
    INT(cutExtrusionBeforeMoveDistance), FLAG(enableWipeBeforeRetraction), INT(wipeBeforeRetractionDistance),
    FLAG(enableWipeAfterRetraction), INT(wipeAfterRetractionDistance), FLAG(retractBetweenLayers),
    FLAG(forceRetractionBetweenSeqIslands), FLAG(forceRetractionAboveDistance), INT(maxNonRetractionMoveDistance),
    FLAG(nonStationaryRetraction), FLAG(nonStationaryDeRetraction), FLAG(enableWipeBeforeDeRetraction),
    INT(wipeBeforeDeRetractionDistance), FLAG(useGridMoveMatrix), INT(gridGranularity), INT(gridNeighbourLevels),
    FLAG(avoidCrossingPerimeters), FLAG(additionalOffset), INT(additionalOffsetDistance), FLAG(acpShortestOne),
    FLAG(acpFollowPerimetersDirection), FLAG(avoidCrossingPerimetersSecondStage), FLAG(hasHelicoidalLayerChange),
    REAL(helicoidalDistance), FLAG(hasHelicoidalOffset), REAL(helicoidalOffset), FLAG(hasHelicoidalOverrideSpeed),
    INT(helicoidalXYSpeed), INT(helicoidalMode),
};
#undef FLAG
#undef INT
#undef REAL
// Entries 29 to 35 are the seven helicoidal settings, so they must stay together at the end of the
// table, with their switch first.
constexpr int kHelicoidalFirst = 29; // hasHelicoidalLayerChange

// Adds one setting to the checksum, choosing the encoding by which member pointer is set.
void addField(const D& r, const Field& f, QCryptographicHash* sha1)
{
    // Testing the flag and then the integer is enough: the real pointer is the one left when both
    // are null.
    if (f.flag)
        DAOChecksum::addFlag(sha1, r.*f.flag);
    else if (f.integer)
        DAOChecksum::addInt(sha1, r.*f.integer);
    else
        DAOChecksum::addDouble(sha1, r.*f.real);
}

// Hashes the settings in table order. With the helicoidal change off, 29 values go in; with it on,
// all 36.
void addSettings(const D& r, QCryptographicHash* sha1)
{
    for (int i = 0; i < kHelicoidalFirst; ++i)
        addField(r, kFields[i], sha1);
    // The switch itself is left out of the digest when it is off, along with the six values behind
    // it. Two records that differ only in helicoidalOffset therefore hash alike while the change
    // is off.
    if (!r.hasHelicoidalLayerChange)
        return;
    // Starts at the switch again, so an enabled change adds its own flag before its values.
    for (int i = kHelicoidalFirst; i < 36; ++i)
        addField(r, kFields[i], sha1);
}

// The placeholder for useChebyshevDistance is spelled :useChebishevDistance, unlike its column.
// SaveProfile_TConf maps that one name, so the two places have to change together.
const QString kInsertTConf = QStringLiteral(
    "INSERT INTO travelconf(Name, Description, useLocalMoveMatrix, bucketSize, useChebyshevDistance, "
    "useFollowDirection, followDirectionWeight, minimizeRetraction, enableCutExtrusionBeforeMove, "
    "cutExtrusionBeforeMoveDistance, enableWipeBeforeRetraction, wipeBeforeRetractionDistance, "
    "enableWipeAfterRetraction, wipeAfterRetractionDistance, retractBetweenLayers, forceRetractionBetweenSeqIslands, "
    "forceRetractionAboveDistance, maxNonRetractionMoveDistance, nonStationaryRetraction, nonStationaryDeRetraction, "
    "enableWipeBeforeDeRetraction, wipeBeforeDeRetractionDistance, useGridMoveMatrix, gridGranularity, "
    "gridNeighbourLevels, avoidCrossingPerimeters, additionalOffset, additionalOffsetDistance, acpShortestOne, "
    "acpFollowPerimetersDirection, avoidCrossingPerimetersSecondStage, hasHelicoidalLayerChange, helicoidalDistance, "
    "hasHelicoidalOffset, helicoidalOffset, hasHelicoidalOverrideSpeed, helicoidalXYSpeed, helicoidalMode, "
    "fk_travelcomputation) VALUES (:Name, :Description, :useLocalMoveMatrix, :bucketSize, :useChebishevDistance, "
    ":useFollowDirection, :followDirectionWeight, :minimizeRetraction, :enableCutExtrusionBeforeMove, "
    ":cutExtrusionBeforeMoveDistance, :enableWipeBeforeRetraction, :wipeBeforeRetractionDistance, "
    ":enableWipeAfterRetraction, :wipeAfterRetractionDistance, :retractBetweenLayers, "
    ":forceRetractionBetweenSeqIslands, :forceRetractionAboveDistance, :maxNonRetractionMoveDistance, "
    ":nonStationaryRetraction, :nonStationaryDeRetraction, :enableWipeBeforeDeRetraction, "
    ":wipeBeforeDeRetractionDistance, :useGridMoveMatrix, :gridGranularity, :gridNeighbourLevels, "
    ":avoidCrossingPerimeters, :additionalOffset, :additionalOffsetDistance, :acpShortestOne, "
    ":acpFollowPerimetersDirection, :avoidCrossingPerimetersSecondStage,  :hasHelicoidalLayerChange, "
    ":helicoidalDistance, :hasHelicoidalOffset, :helicoidalOffset, :hasHelicoidalOverrideSpeed, :helicoidalXYSpeed, "
    ":helicoidalMode, :fk_travelcomputation )");

// Selects the travel rows of one computation, Name and Description first and then the settings in
// kFields order, because LoadProfile_TConf reads them by position. The quick form differs by a
// single extra space and gives the same columns. Ordering by PK makes the order of the rows, and
// so of whatever the reader hashes, repeatable.
QString travelRowQuery(bool quick)
{
    return QStringLiteral(
               "SELECT Name, Description, useLocalMoveMatrix, bucketSize, useChebyshevDistance, useFollowDirection, "
               "followDirectionWeight, minimizeRetraction, enableCutExtrusionBeforeMove, "
               "cutExtrusionBeforeMoveDistance, enableWipeBeforeRetraction, wipeBeforeRetractionDistance, "
               "enableWipeAfterRetraction, wipeAfterRetractionDistance, retractBetweenLayers, "
               "forceRetractionBetweenSeqIslands, forceRetractionAboveDistance, maxNonRetractionMoveDistance, "
               "nonStationaryRetraction, nonStationaryDeRetraction, enableWipeBeforeDeRetraction, "
               "wipeBeforeDeRetractionDistance, useGridMoveMatrix, gridGranularity, gridNeighbourLevels, "
               "avoidCrossingPerimeters, additionalOffset, additionalOffsetDistance, acpShortestOne, "
               "acpFollowPerimetersDirection, avoidCrossingPerimetersSecondStage,")
           + (quick ? QStringLiteral("  ") : QStringLiteral(" "))
           + QStringLiteral("hasHelicoidalLayerChange, helicoidalDistance, hasHelicoidalOffset, helicoidalOffset, "
                            "hasHelicoidalOverrideSpeed, helicoidalXYSpeed, helicoidalMode FROM travelconf WHERE "
                            "fk_travelcomputation = :fk_travelcomputationconf ORDER BY PK ASC");
}

// The stored columns of one travelconf row into the slicer's record, by column name.
TravelConf travelConfOf(const QSqlQuery& q)
{
    // Reading by name keeps this independent of column order, which matters because kEqualsQuery
    // places avoidCrossingPerimetersSecondStage before additionalOffset, unlike kFields.
    TravelConf c;
    auto flag = [&q](const char* column) { return q.value(QLatin1String(column)).toInt() != 0; };
    // Goes through a 64-bit integer so that values above 2147483647 survive. A negative value
    // wraps: -1 becomes 4294967295.
    auto u32 = [&q](const char* column) { return static_cast<uint32_t>(q.value(QLatin1String(column)).toLongLong()); };
    auto i64 = [&q](const char* column) { return static_cast<int64_t>(q.value(QLatin1String(column)).toLongLong()); };
    auto real = [&q](const char* column) { return q.value(QLatin1String(column)).toDouble(); };
    c.useLocalMoveMatrix = flag("useLocalMoveMatrix");
    c.bucketSize = u32("bucketSize");
    c.useChebyshevDistance = flag("useChebyshevDistance");
    c.useFollowDirection = flag("useFollowDirection");
    c.followDirectionWeight = u32("followDirectionWeight");
    c.minimizeRetraction = flag("minimizeRetraction");
    c.enableCutExtrusionBeforeMove = flag("enableCutExtrusionBeforeMove");
    c.cutExtrusionBeforeMoveDistance = i64("cutExtrusionBeforeMoveDistance");
    c.enableWipeBeforeRetraction = flag("enableWipeBeforeRetraction");
    c.wipeBeforeRetractionDistance = i64("wipeBeforeRetractionDistance");
    c.enableWipeAfterRetraction = flag("enableWipeAfterRetraction");
    c.wipeAfterRetractionDistance = i64("wipeAfterRetractionDistance");
    c.retractBetweenLayers = flag("retractBetweenLayers");
    c.forceRetractionBetweenSeqIslands = flag("forceRetractionBetweenSeqIslands");
    c.forceRetractionAboveDistance = flag("forceRetractionAboveDistance");
    c.maxNonRetractionMoveDistance = i64("maxNonRetractionMoveDistance");
    c.nonStationaryRetraction = flag("nonStationaryRetraction");
    c.nonStationaryDeRetraction = flag("nonStationaryDeRetraction");
    c.enableWipeBeforeDeRetraction = flag("enableWipeBeforeDeRetraction");
    c.wipeBeforeDeRetractionDistance = i64("wipeBeforeDeRetractionDistance");
    c.useGridMoveMatrix = flag("useGridMoveMatrix");
    c.gridGranularity = u32("gridGranularity");
    c.gridNeighbourLevels = u32("gridNeighbourLevels");
    c.avoidCrossingPerimeters = flag("avoidCrossingPerimeters");
    c.avoidCrossingPerimetersSecondStage = flag("avoidCrossingPerimetersSecondStage");
    c.additionalOffset = flag("additionalOffset");
    c.additionalOffsetDistance = u32("additionalOffsetDistance");
    c.acpShortestOne = flag("acpShortestOne");
    c.acpFollowPerimetersDirection = flag("acpFollowPerimetersDirection");
    c.hasHelicoidalLayerChange = flag("hasHelicoidalLayerChange");
    c.helicoidalDistance = real("helicoidalDistance");
    c.hasHelicoidalOffset = flag("hasHelicoidalOffset");
    c.helicoidalOffset = real("helicoidalOffset");
    c.hasHelicoidalOverrideSpeed = flag("hasHelicoidalOverrideSpeed");
    // Read as a floating-point value here, although DAOTConfData holds the same column as an int.
    c.helicoidalXYSpeed = real("helicoidalXYSpeed");
    c.helicoidalMode = u32("helicoidalMode");
    return c;
}

// retractBetweenLayers is compared too: a difference there changes the print.
const QString kEqualsQuery = QStringLiteral(
    "SELECT Name, Description, useLocalMoveMatrix, bucketSize, useChebyshevDistance, useFollowDirection, "
    "followDirectionWeight, minimizeRetraction, enableCutExtrusionBeforeMove, cutExtrusionBeforeMoveDistance, "
    "enableWipeBeforeRetraction, wipeBeforeRetractionDistance, enableWipeAfterRetraction, "
    "wipeAfterRetractionDistance, retractBetweenLayers, forceRetractionBetweenSeqIslands, "
    "forceRetractionAboveDistance, maxNonRetractionMoveDistance, nonStationaryRetraction, nonStationaryDeRetraction, "
    "enableWipeBeforeDeRetraction, wipeBeforeDeRetractionDistance, useGridMoveMatrix, gridGranularity, "
    "gridNeighbourLevels, avoidCrossingPerimeters, avoidCrossingPerimetersSecondStage, additionalOffset, "
    "additionalOffsetDistance, acpShortestOne, acpFollowPerimetersDirection, hasHelicoidalLayerChange, "
    "helicoidalDistance, hasHelicoidalOffset, helicoidalOffset, hasHelicoidalOverrideSpeed, helicoidalXYSpeed, "
    "helicoidalMode FROM travelconf WHERE fk_travelcomputation = :fk_travelcomputationconf ORDER BY Name ASC");

// Appends one name and one configuration per row, so the two lists stay parallel and index i means
// the same row in both. Nothing is cleared first: the caller passes empty lists.
void readTConfSide(QSqlDatabase* db, qlonglong key, QStringList& names, std::vector<TravelConf>& cfgs)
{
    QSqlQuery q(*db);
    q.prepare(kEqualsQuery);
    q.bindValue(QStringLiteral(":fk_travelcomputationconf"), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("Equals_TConf") + QStringLiteral("Error"), LogLevel::Error);
        return;
    }
    while (q.next()) {
        names.append(q.value(0).toString());
        cfgs.push_back(travelConfOf(q));
    }
}

// Top nodes are the rows without a parent. The column order name, inset, type, debug, PK is shared
// with the query in Equals_Order_rec, since orderNode and both callers read by position.
const QString kOrderTopQuery = QStringLiteral("SELECT name, inset, type, debug, PK FROM travelorderconf where "
                                              "FK_travelcomputationconf = :fk AND FK_parent IS NULL ORDER BY PK ASC");

// Builds a node from the current row. The parent is a plain pointer without ownership, null for a
// top node, and must outlive the node's use of it.
TOrderDiff::Node orderNode(const QSqlQuery& q, TravelOrderConfiguration* parent)
{
    TOrderDiff::Node n(new TravelOrderConfiguration(q.value(0).toString().toStdString()));
    n->parent = parent;
    n->Debug = q.value(3).toInt() != 0;
    n->Type = static_cast<uint32_t>(q.value(2).toInt());
    const QString inset = q.value(1).toString();
    // The direction is taken from the text. "Inside to Outside" is tested first and wins if both
    // phrases occur; a text with neither phrase also gives false, so only "Outside to Inside"
    // alone gives true.
    if (inset.contains(QLatin1String("Inside to Outside")))
        n->OutsideToInsidePerimeters = false;
    else
        n->OutsideToInsidePerimeters = inset.contains(QLatin1String("Outside to Inside"));
    return n;
}

// Fills two parallel lists: visits[i] holds all the descendants of tops[i] and is empty for a top
// node without children.
void readOrderSide(QSqlDatabase* db, qlonglong key, std::vector<TOrderDiff::Node>& tops,
                   std::vector<std::vector<TOrderDiff::Node>>& visits)
{
    QSqlQuery q(*db);
    q.prepare(kOrderTopQuery);
    q.bindValue(QStringLiteral(":fk"), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("Equals_Order") + QStringLiteral("Error"), LogLevel::Error);
        return;
    }
    while (q.next()) {
        tops.push_back(orderNode(q, nullptr));
        std::vector<TOrderDiff::Node> visit;
        // The children keep the raw address of the top node. It stays valid when tops grows,
        // because the vector then moves the unique_ptr and not the node it owns.
        DAOTConf::Equals_Order_rec(db, key, q.value(4).toLongLong(), tops.back().get(), visit);
        visits.push_back(std::move(visit));
    }
}

} // namespace

// After the call the source holds the target's former texts and still has its own settings, so it
// must not be expected to be empty.
DAOTConfData& DAOTConfData::operator=(DAOTConfData&& other) noexcept
{
    if (this == &other)
        return *this;
    Name.swap(other.Name);
    Description.swap(other.Description);
    // A setting missing from kFields would silently keep its old value here, while the defaulted
    // copy assignment would still carry it over.
    for (const Field& f : kFields) {
        if (f.flag)
            this->*f.flag = other.*f.flag;
        else if (f.integer)
            this->*f.integer = other.*f.integer;
        else
            this->*f.real = other.*f.real;
    }
    return *this;
}

// Defined here and not in the header, where TravelOrderConfiguration is only declared: destroying
// a unique_ptr needs the complete type.
TOrderDiff::TOrderDiff() = default;
TOrderDiff::~TOrderDiff() = default;

// The index in this list is the position that loadTravelRows hands to its reader, so reordering it
// would send rows to the wrong record or dialog. Positions 2 and 3, Top and Bottom, are also
// written as numbers there.
const QStringList& DAOTConf::featureKeys()
{
    static const QStringList keys = {
        "Insets", "Infills", "Top", "Bottom", "BedPillarsSupportsInsets", "BedPillarsSupportsInfills",
        "ObjPillarsSupportsInsets", "ObjPillarsSupportsInfills", "SkirtInsets", "BrimInsets", "RaftInsets",
        "RaftInfills", "BedTopSupportsInfills", "ObjTopSupportsInfills", "ObjBottomSupportsInfills",
        "BedBottomSupportsInfills", "RaftThinInfills", "RaftThickInfills"};
    return keys;
}

// Holds the same 18 keys as featureKeys in another sequence: the supports' top and bottom infills
// come before the skirt, brim and raft here. An index into one list is not valid for the other.
const QStringList& DAOTConf::quickSaveOrder()
{
    static const QStringList keys = {
        "Insets", "Infills", "Top", "Bottom", "BedPillarsSupportsInsets", "BedPillarsSupportsInfills",
        "ObjPillarsSupportsInsets", "ObjPillarsSupportsInfills", "BedTopSupportsInfills", "BedBottomSupportsInfills",
        "ObjTopSupportsInfills", "ObjBottomSupportsInfills", "SkirtInsets", "BrimInsets", "RaftInsets",
        "RaftInfills", "RaftThinInfills", "RaftThickInfills"};
    return keys;
}

// SaveProfile_TConf repeats this sequence with its own name and description arguments, so a change
// to the order here has to be made there as well.
void DAOTConf::Sha1_TConf(const DAOTConfData& r, QCryptographicHash* sha1)
{
    DAOChecksum::addText(sha1, r.Name);
    DAOChecksum::addText(sha1, r.Description);
    addSettings(r, sha1);
}

// Inserts one travelconf row. The name and description come from the arguments, and r.Name and
// r.Description are ignored. The checksum is fed only after the insert has succeeded, so a failed
// row leaves it unchanged.
int DAOTConf::SaveProfile_TConf(QSqlDatabase* db, const QString& name, const QString& description,
                                const DAOTConfData& r, qlonglong fkTravelComputation, QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(kInsertTConf);
    q.bindValue(QStringLiteral(":Name"), name);
    q.bindValue(QStringLiteral(":Description"), description);
    for (const Field& f : kFields) {
        // Builds the placeholder from the column name, for example :bucketSize, and swaps in the
        // different spelling that kInsertTConf uses for the Chebyshev flag.
        const QString placeholder = QStringLiteral(":")
                                    + (f.flag == &D::useChebyshevDistance ? QStringLiteral("useChebishevDistance")
                                                                          : QLatin1String(f.column));
        // Flags are stored as 1 or 0; the readers take any value other than 0 as set.
        if (f.flag)
            q.bindValue(placeholder, r.*f.flag ? 1 : 0);
        else if (f.integer)
            q.bindValue(placeholder, r.*f.integer);
        else
            q.bindValue(placeholder, r.*f.real);
    }
    q.bindValue(QStringLiteral(":fk_travelcomputation"), DAOKey::bind(fkTravelComputation));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_TConf"));
        DAOLog::statementReport(q);
        return -1;
    }
    DAOChecksum::addText(sha1, name);
    DAOChecksum::addText(sha1, description);
    addSettings(r, sha1);
    return 0;
}

// Inserts the parent row and returns its new key through outKey, which is written only on success
// and is what the travel rows need as fkTravelComputation. Name, description and debug are hashed
// in the order in which loadTravelRows hashes them on the way back.
int DAOTConf::SaveProfile_TravelComputation(QSqlDatabase* db, qlonglong fkPrinterConf, const QString& name,
                                            const QString& description, int debug, qlonglong* outKey,
                                            QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO travelcomputationconf(Name, Description, debug, FK_printerconf) VALUES "
                             "(:Name, :Description, :debug, :FK_printerconf)"));
    q.bindValue(QStringLiteral(":Name"), name);
    DAOChecksum::addText(sha1, name);
    q.bindValue(QStringLiteral(":Description"), description);
    DAOChecksum::addText(sha1, description);
    q.bindValue(QStringLiteral(":debug"), debug);
    DAOChecksum::addInt(sha1, debug);
    q.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(fkPrinterConf));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("SaveProfile_TravelComputation") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    *outKey = q.lastInsertId().toLongLong();
    return 0;
}

// Fills the record from the query's current row, so the caller must already have stepped onto one.
// When it returns -1 the record has been overwritten all the same and should not be used.
int DAOTConf::LoadProfile_TConf(DAOTConfData& r, const QSqlQuery& q, QCryptographicHash* sha1)
{
    r.Name = q.value(0).toString();
    r.Description = q.value(1).toString();
    bool bad = false;
    for (int i = 0; i < 36; ++i) {
        // Columns 0 and 1 are the two texts, which shifts the settings by two: entry 35,
        // helicoidalMode, is column 37.
        const QVariant v = q.value(i + 2);
        const Field& f = kFields[i];
        // One flag collects the outcome for all real columns, so the loop runs to the end and the
        // decision is made once, after it.
        if (f.flag)
            r.*f.flag = v.toInt() != 0;
        else if (f.integer)
            r.*f.integer = v.toInt();
        else
            r.*f.real = DAOFinite::value(q, i + 2, bad);
    }
    // a nan or inf is no setting: the load fails, the checksum untouched
    if (bad)
        return -1;
    // Hashes the values as converted into the record, not the raw columns: a flag stored as 5
    // counts as set, just like 1.
    Sha1_TConf(r, sha1);
    return 0;
}

// Hashes the computation row and then hands each recognised travel row to read, which does its own
// storing and hashing. The first non-zero result of read ends the loop and is returned as it is.
// The quick argument affects only the spacing of the query and the wording of the warning.
int DAOTConf::loadTravelRows(QSqlDatabase* db, qlonglong key, bool quick, QCryptographicHash* sha1,
                             const std::function<int(int, const QSqlQuery&)>& read)
{
    QSqlQuery c(*db);
    c.prepare(QStringLiteral("SELECT Name, Description, debug FROM travelcomputationconf WHERE PK = :pk"));
    c.bindValue(QStringLiteral(":pk"), DAOKey::bind(key));
    if (!c.exec()) {
        DAOLog::line(QStringLiteral("LoadProfile_TravelComputation") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    // A key without a computation row is a failure, not an empty profile.
    if (!c.next()) {
        DAOLog::statementReport(c);
        return -1;
    }
    DAOChecksum::addText(sha1, c.value(0).toString());
    DAOChecksum::addText(sha1, c.value(1).toString());
    DAOChecksum::addInt(sha1, c.value(2).toInt());

    QSqlQuery q(*db);
    q.prepare(travelRowQuery(quick));
    q.bindValue(QStringLiteral(":fk_travelcomputationconf"), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("LoadProfile_TravelComputation") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    bool any = false;
    while (q.next()) {
        any = true;
        const QString name = q.value(0).toString();
        // A row is placed by its name and not by its sequence: "SkirtInsets" goes to position 8
        // wherever it stands. A name that occurs twice calls read twice with the same position.
        const int position = featureKeys().indexOf(name);
        if (position >= 0) {
            if (const int r = read(position, q))
                return r;
        } else if (name == QLatin1String("TopBottom")) {
            // One combined row serves both features, so read gets the same row for Top (2) and
            // then Bottom (3). A reader that hashes its row therefore adds it twice.
            if (const int r = read(2, q))
                return r;
            if (const int r = read(3, q))
                return r;
        } else {
            // An unknown name is skipped with a warning and never reaches read, but it still
            // counts as a row for the check after the loop.
            DAOLog::line(QStringLiteral("LoadProfile_TravelComputation")
                         + (quick ? QStringLiteral(" unknown kind of travelconf :")
                                  : QStringLiteral(" unknown kind of travelconf "))
                         + name, LogLevel::Warning);
        }
    }
    // A computation must have at least one travel row; none at all is reported as a failure.
    if (!any) {
        DAOLog::statementReport(q);
        return -1;
    }
    return 0;
}

// Rows are paired by index after sorting by name, since keys from two databases need not
// correspond. True means equal row counts, equal names and equal settings. Pass a fresh diff,
// because the lists in it are appended to.
bool DAOTConf::Equals_TConf(QSqlDatabase* dbA, QSqlDatabase* dbB, qlonglong keyA, qlonglong keyB, TConfDiff& diff)
{
    readTConfSide(dbA, keyA, diff.srcNames, diff.srcCfgs);
    readTConfSide(dbB, keyB, diff.tgtNames, diff.tgtCfgs);
    DAOLog::line(QStringLiteral("Equals_TConf") + QStringLiteral(" DEBUG BEGIN()"));
    // With different row counts an index no longer pairs the same feature, so nothing is compared
    // and names and configs stay empty.
    const bool dSize = diff.srcCfgs.size() != diff.tgtCfgs.size();
    bool atLeastADiff = false;
    if (!dSize) {
        for (size_t i = 0; i < diff.srcCfgs.size(); ++i) {
            const int n = static_cast<int>(i);
            if (diff.tgtNames[n] != diff.srcNames[n]) {
                diff.names.append(false);
                DAOLog::line(QStringLiteral("dDiff.tgtNames[i] = ") + diff.tgtNames[n]
                             + QStringLiteral("dDiff.srcNames[i] = ") + diff.srcNames[n]);
                atLeastADiff = true;
            } else {
                diff.names.append(true);
            }
            // The settings are compared even when the names differ, and the bool stored in configs
            // speaks for the settings alone. The loop does not stop at a difference, so both
            // result lists get an entry for every index.
            TravelConfDiff flags;
            const bool same = Equals(diff.srcCfgs[i], diff.tgtCfgs[i], flags);
            if (!same) {
                DAOLog::line(QStringLiteral(" dDiff.srcCfgs[i] = ") + diff.srcNames[n]
                             + QStringLiteral(" dDiff.tgtCfgs[i] = ") + diff.tgtNames[n]);
                atLeastADiff = true;
            }
            diff.configs.emplace_back(same, flags);
        }
    }
    DAOLog::line(QStringLiteral(" dSize = ") + QString::number(dSize ? 1 : 0));
    DAOLog::line(QStringLiteral(" atLeastADiff = ") + QString::number(atLeastADiff ? 1 : 0));
    DAOLog::line(QStringLiteral("Equals_TConf") + QStringLiteral(" DEBUG END()"));
    return !dSize && !atLeastADiff;
}

void DAOTConf::copyTravelConf(DAOTConfData& target, const DAOTConfData& source)
{
    // The source is const, so this selects the copying assignment and not the one that exchanges
    // the texts.
    target = source;
}

double DAOTConf::textToDouble(const QString& text, const char* field, bool& refused)
{
    bool number = false;
    // Finiteness is tested before the number flag, since an overflowing text would otherwise pass
    // for ordinary non-numeric input and be read as 0 without a warning.
    const double value = text.trimmed().toDouble(&number);
    // (an overflow such as "1e999" is no number to Qt, yet comes back as inf)
    if (!std::isfinite(value)) {
        // Both values go into one arg call, so a percent sequence typed into the field is not
        // taken for a placeholder.
        DAOLog::line(QStringLiteral("SetTConfFromGUI %1 is not a finite number: %2. Read as 0.")
                         .arg(QLatin1String(field), text), LogLevel::Warning);
        refused = true;
        return 0.0;
    }
    return number ? value : 0.0;
}

// The factor is applied before the fraction is dropped, which keeps the digits after the point:
// "0.25" with factor 1000 gives 250, and "0.0015" gives 1.
int DAOTConf::textToWhole(const QString& text, double factor, const char* field, bool& refused)
{
    return daonumbers::truncated<int>(textToDouble(text, field, refused) * factor);
}

void DAOTConf::dump(const DAOTConfData& r)
{
    // Parallel to kFields by index. The labels are spelled out because several differ from the
    // column name, such as ACPShortestOne for acpShortestOne.
    static const char* const labels[36] = {
        "useLocalMoveMatrix = ", "bucketSize = ", "useChebyshevDistance = ", "useFollowDirection = ",
        "followDirectionWeight = ", "minimizeRetraction = ", "enableCutExtrusionBeforeMove = ",
        "cutExtrusionBeforeMoveDistance = ", "enableWipeBeforeRetraction = ", "wipeBeforeRetractionDistance = ",
        "enableWipeAfterRetraction = ", "wipeAfterRetractionDistance = ", "retractBetweenLayers = ",
        "forceRetractionBetweenSeqIslands = ", "forceRetractionAboveDistance = ", "maxNonRetractionMoveDistance = ",
        "nonStationaryRetraction = ", "nonStationaryDeRetraction = ", "enableWipeBeforeDeRetraction = ",
        "wipeBeforeDeRetractionDistance = ", "useGridMoveMatrix = ", "GridGranularity = ", "GridNeighbourLevels = ",
        "avoidCrossingPerimeters = ", "ACPAdditionalOffset = ", "ACPAdditionalOffsetDistance = ", "ACPShortestOne = ",
        "ACPFollowPerimetersDirection = ", "avoidCrossingPerimetersSecondStage = ", "hasHelicoidalChange = ",
        "helicoidalDistance = ", "hasHelicoidalOffset = ", "helicoidalOffset = ", "helicoidalOverrideSpeed = ",
        "helicoidalXYSpeed = ", "helicoidalMode = "};
    // Checked before the text is built, so a disabled debug level costs no formatting.
    if (!logging::enabled(LogLevel::Debug, LogCategory::Store))
        return;
    std::ostringstream text;
    text << "Name = " << r.Name.toUtf8().constData() << "\n";
    text << "Desc = " << r.Description.toUtf8().constData();
    for (int i = 0; i < 36; ++i) {
        const Field& f = kFields[i];
        text << "\n" << labels[i];
        if (f.flag)
            text << (r.*f.flag ? 1 : 0);
        else if (f.integer)
            text << r.*f.integer;
        else
            text << r.*f.real;
    }
    // The whole record goes out as one message, which keeps its lines together in the log.
    logging::write(LogLevel::Debug, LogCategory::Store, text.str());
}

// The node's keys are not part of the digest: neither PK nor the parent enters it, only the row's
// own four values.
void DAOTConf::Sha1_TOrder(const DAOTOrderConfData& row, QCryptographicHash* sha1)
{
    DAOChecksum::addText(sha1, row.name);
    DAOChecksum::addText(sha1, row.inset);
    DAOChecksum::addInt(sha1, row.debug);
    DAOChecksum::addInt(sha1, row.type);
}

void DAOTConf::dump(const DAOTOrderConfData& row)
{
    SLOG_DEBUG(Store) << " name = " << row.name.toUtf8().constData() << " inset = " << row.inset.toUtf8().constData()
                      << " debug = " << row.debug << " type = " << row.type;
}

// Appends all descendants of parentKey in pre-order, siblings by ascending PK. If the parent has
// children B and C, and B has child D, visit receives B, D, C. A failure at any depth returns -1
// through all levels and leaves the nodes read so far in visit.
int DAOTConf::Equals_Order_rec(QSqlDatabase* db, qlonglong fk, qlonglong parentKey,
                               TravelOrderConfiguration* parentNode, std::vector<TOrderDiff::Node>& visit)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT name, inset, type, debug, PK FROM travelorderconf where "
                             "FK_travelcomputationconf = :fk AND FK_parent = :fk_parent ORDER BY PK ASC"));
    q.bindValue(QStringLiteral(":fk"), DAOKey::bind(fk));
    q.bindValue(QStringLiteral(":fk_parent"), DAOKey::bind(parentKey));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("Equals_Order_rec") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    while (q.next()) {
        visit.push_back(orderNode(q, parentNode));
        // The address is taken before recursing, because the deeper calls append to the same
        // vector and may reallocate it. The node itself does not move, so the pointer remains good
        // as the children's parent.
        TravelOrderConfiguration* node = visit.back().get();
        if (Equals_Order_rec(db, fk, q.value(4).toLongLong(), node, visit) != 0)
            return -1;
    }
    return 0;
}

// Compares in stages: the number of top nodes, the top nodes pairwise, then the descendants of
// each pair. results is filled only in the last stage, so it stays empty when the top level
// already differs. The diff must be fresh, as both sides are appended to it.
bool DAOTConf::Equals_Order(QSqlDatabase* dbA, QSqlDatabase* dbB, qlonglong keyA, qlonglong keyB, TOrderDiff& diff)
{
    readOrderSide(dbA, keyA, diff.srcTops, diff.srcVisit);
    readOrderSide(dbB, keyB, diff.tgtTops, diff.tgtVisit);
    DAOLog::line(QStringLiteral("Equals_Order") + QStringLiteral(" DEBUG BEGIN()"));
    if (diff.srcTops.size() != diff.tgtTops.size()) {
        DAOLog::line(QStringLiteral("dDiff.srcTops dDiff.tgtTops") + QString::number(1));
        return false;
    }
    bool topDiff = false;
    // Runs through all top nodes even after a mismatch, so each one is logged; the detailed flags
    // in d are not kept.
    for (size_t i = 0; i < diff.srcTops.size(); ++i) {
        TravelOrderConfigurationDiff d;
        if (!diff.srcTops[i]->Equals(*diff.tgtTops[i], d)) {
            DAOLog::line(QStringLiteral("Equals_Order") + QStringLiteral(" atLeastOneDiff [1] = true "));
            topDiff = true;
        }
    }
    if (topDiff)
        return false;
    if (diff.srcVisit.size() != diff.tgtVisit.size()) {
        DAOLog::line(QStringLiteral("dDiff.srcVisit.size() != dDiff.tgtVisit.size()"));
        DAOLog::line(QStringLiteral("Equals_Order") + QStringLiteral(" DEBUG END() "));
        return false;
    }
    bool same = true;
    diff.results.resize(diff.srcVisit.size());
    for (size_t p = 0; p < diff.srcVisit.size(); ++p) {
        const auto& src = diff.srcVisit[p];
        const auto& tgt = diff.tgtVisit[p];
        // Walks the common length of the two lists, so the shared part still gets results when one
        // side has more nodes. With 5 nodes against 3, three entries are recorded before the
        // difference in size ends the comparison and leaves the remaining top nodes without
        // results.
        for (size_t i = 0; i < src.size() && i < tgt.size(); ++i) {
            TravelOrderConfigurationDiff d;
            const bool equal = src[i]->Equals(*tgt[i], d);
            diff.results[p].emplace_back(equal, d);
            if (!equal) {
                DAOLog::line(QStringLiteral("Equals_Order") + QStringLiteral(" atLeastOneDiff [2] = true "));
                same = false;
            }
        }
        // a node present on one side only is a difference, whichever side has more
        if (src.size() != tgt.size())
            return false;
    }
    return same;
}
