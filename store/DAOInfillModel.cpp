/*
 * Converts infill settings between the model's fields, held in millimetres, and the slicer's
 * pattern objects, which work in microns. In one direction the stored kind picks a pattern class,
 * and a new object is filled and handed to the caller; in the other, the object's class is checked
 * against the given kind before its values are copied into the fields for that kind. Both
 * directions share small helpers for the general settings, and grids and triangles apply them to
 * each of their line sets. A kind that is not recognised is logged and nothing is converted.
 */
#include "store/DAOInfillModel.h"

#include "store/DAOLog.h"

#include "slicing/infill/ConcentricInfill.h"
#include "slicing/infill/GridLineInfill.h"
#include "slicing/infill/HexInfill.h"
#include "slicing/infill/InfillKind.h"
#include "slicing/infill/ParallelLineInfill.h"
#include "slicing/infill/RoundZigZagInfill.h"
#include "slicing/infill/StrongHexInfill.h"
#include "slicing/infill/TriangleLineInfill.h"
#include "slicing/infill/ZigZagInfill.h"

#include "store/DAONumbers.h"

#include <algorithm>

// Truncates to whole microns after a tiny relative lift, which keeps a product just below a whole
// number from losing a micron. 1.005 * 1000.0 gives 1004.9999999999999 and would be cut to 1004;
// the factor raises it to about 1005.000001, which is cut to 1005. Negative values are moved away
// from zero in the same way.
int32_t DAOInfillModel::toMicrons(double millimetres)
{
    // a damaged row may hold any value: held to the 32-bit range before the cast
    return daonumbers::truncated<int32_t>(millimetres * 1000.0 * (1.0 + 1e-9));
}

namespace {

// The 64-bit parameter takes signed offsets as well as unsigned widths and distances without loss.
// 400 becomes 0.4, which toMicrons turns back into 400.
double toMillimetres(int64_t micrometres)
{
    return double(micrometres) / 1000.0;
}

// Overlap (truncated, not scaled), offset and width of a base into any pattern object.
void applyBase(InfillBase2D& object, const DAOInfillBaseConfData& base)
{
    // The overlap passes through int32_t so that a negative value survives the unsigned setter: -5
    // is stored as 4294967291, and readBase casts it back to -5. A fraction is dropped, so 15.7
    // becomes 15.
    object.setOverlap(static_cast<uint32_t>(daonumbers::truncated<int32_t>(base.overlap)));
    object.setOffset(DAOInfillModel::toMicrons(base.offset));
    object.setAngle(base.rotation);
    object.setExtrusionWidth(static_cast<uint32_t>(DAOInfillModel::toMicrons(base.extrusionWidth)));
}

// Undoes applyBase, apart from what truncation removed: a width of 0.4005 mm went in as 400 and
// comes back as 0.4. base.kind is not touched.
void readBase(const InfillBase2D& object, DAOInfillBaseConfData& base)
{
    base.offset = toMillimetres(object.getOffset());
    base.overlap = double(static_cast<int32_t>(object.getOverlap()));
    base.rotation = object.getRotation();
    base.extrusionWidth = toMillimetres(object.getExtrusionWidth());
}

// A line set of a grid or triangle: the line class's own setAngle, through applyBase.
void applyLine(ParallelLineInfill& line, const DAOInfillBaseConfData& base, double distance)
{
    line.setDistance(static_cast<uint32_t>(DAOInfillModel::toMicrons(distance)));
    applyBase(line, base);
}

void readLine(const ParallelLineInfill& line, DAOInfillBaseConfData& base, double& distance)
{
    readBase(line, base);
    distance = toMillimetres(line.getDistance());
}

} // namespace

// Creates the object with new and keeps no pointer to it, so the caller must take ownership. Both
// outputs are written only at the end and stay unchanged when there is no pattern, so the caller
// should initialise them. An earlier pointer in objectOut is overwritten without being freed.
void DAOInfillModel::SetSlicerConfiguration(uint32_t& kindOut, InfillBase2D*& objectOut) const
{
    InfillBase2D* made = nullptr;
    // no pattern and a number outside the kinds both make nothing
    const InfillKind kind = infillKindOf(base.kind).value_or(InfillKindNone);
    switch (kind) {
    case InfillKindParallelLine: {
        auto* p = new ParallelLineInfill();
        p->setDistance(static_cast<uint32_t>(toMicrons(lineDistance)));
        applyBase(*p, base);
        made = p;
        break;
    }
    case InfillKindConcentric: {
        auto* p = new ConcentricInfill();
        p->setDistance(static_cast<uint32_t>(toMicrons(concentricDistance)));
        applyBase(*p, base);
        made = p;
        break;
    }
    case InfillKindZigZag: {
        auto* p = new ZigZagInfill();
        p->setDistance(toMicrons(zigZagDistance));
        applyBase(*p, base);
        made = p;
        break;
    }
    case InfillKindRoundZigZag: {
        auto* p = new RoundZigZagInfill();
        p->setDistance(toMicrons(roundZigZagDistance));
        applyBase(*p, base);
        made = p;
        break;
    }
    case InfillKindHex:
    case InfillKindStrongHex: {
        // One branch can serve both kinds because StrongHexInfill derives from HexInfill; the flag
        // picks the class and the matching radius field.
        const bool hex = kind == InfillKindHex;
        HexInfill* p = hex ? new HexInfill() : new StrongHexInfill();
        // The radius is scaled as a double and bypasses toMicrons, so neither its truncation nor
        // its 32-bit limit applies: 2.5005 mm is passed as about 2500.5.
        p->setRadius((hex ? hexRadius : strongHexRadius) * 1000.0);
        applyBase(*p, base);
        made = p;
        break;
    }
    case InfillKindGridLine: {
        auto* p = new GridLineInfill();
        // Each line set has its own overlap, offset, rotation and width. The model's own base
        // supplies only the kind here.
        applyLine(p->horizontalLines(), gridHorizontal, gridHorizontalDistance);
        applyLine(p->verticalLines(), gridVertical, gridVerticalDistance);
        // The grid as a whole takes the wider of its two line widths, so the line sets must be
        // filled first. Widths of 400 and 600 give 600.
        p->setExtrusionWidth(
            std::max(p->horizontalLines().getExtrusionWidth(), p->verticalLines().getExtrusionWidth()));
        made = p;
        break;
    }
    case InfillKindTriangleLine: {
        auto* p = new TriangleLineInfill();
        applyLine(p->horizontalLines(), triangleHorizontal, triangleHorizontalDistance);
        applyLine(p->verticalLines(), triangleVertical, triangleVerticalDistance);
        applyLine(p->closingLines(), triangleClosing, triangleClosingDistance);
        // The same rule over three line sets, taken in two steps: 400 and 450 give 450, and a
        // closing width of 420 leaves it there.
        const uint32_t widest =
            std::max(p->verticalLines().getExtrusionWidth(), p->horizontalLines().getExtrusionWidth());
        p->setExtrusionWidth(std::max(widest, p->closingLines().getExtrusionWidth()));
        made = p;
        break;
    }
    case InfillKindNone:
        DAOLog::line(QStringLiteral("SetSlicerConfiguration") + QStringLiteral(" : unknown kind of infill "),
                     LogLevel::Warning);
        return;
    }
    kindOut = kind;
    objectOut = made;
}

// Copies only the fields that belong to the given kind; the values of the other patterns stay as
// they were. The object is only read and remains the caller's.
void DAOInfillModel::SetFromSlicerConfiguration(uint32_t& kind, InfillBase2D* object)
{
    const std::optional<InfillKind> known = infillKindOf(kind);
    // An empty optional does not equal InfillKindNone, so an unknown number passes this test and
    // reaches the warning below. For no pattern the object is never looked at and may be null.
    if (known == InfillKindNone) {
        isSet = true;
        base.kind = InfillKindNone;
        return;
    }
    if (!known) {
        DAOLog::line(QStringLiteral("SetFromSlicerConfiguration") + QStringLiteral(" : unknown kind of infill "),
                     LogLevel::Warning);
        return;
    }
    base.kind = *known;
    // Indexed by the number of the kind, so the entries must follow the numeric order of
    // InfillKind, and a new kind needs an entry of its own.
    static const char* const mismatch[] = {
        "", " Error in ParallelLineInfill ", " Error in GridLineInfill ", " Error in TriangleLineInfill ",
        " Error in ConcentricLineInfill ", " Error in HexInfill", " Error in ZigZagInfill ",
        " Error in StrongHexInfill", " Error in RoundZigZagInfill "};
    bool matches = false;
    // dynamic_cast yields null for a null object as well as for a wrong class, so both end in the
    // mismatch warning.
    switch (*known) {
    case InfillKindParallelLine: matches = dynamic_cast<ParallelLineInfill*>(object) != nullptr; break;
    case InfillKindGridLine: matches = dynamic_cast<GridLineInfill*>(object) != nullptr; break;
    case InfillKindTriangleLine: matches = dynamic_cast<TriangleLineInfill*>(object) != nullptr; break;
    case InfillKindConcentric: matches = dynamic_cast<ConcentricInfill*>(object) != nullptr; break;
    // A StrongHexInfill passes this test too, being derived from HexInfill; the kind, not the
    // class, then decides that the radius goes to hexRadius.
    case InfillKindHex: matches = dynamic_cast<HexInfill*>(object) != nullptr; break;
    case InfillKindZigZag: matches = dynamic_cast<ZigZagInfill*>(object) != nullptr; break;
    case InfillKindStrongHex: matches = dynamic_cast<StrongHexInfill*>(object) != nullptr; break;
    case InfillKindRoundZigZag: matches = dynamic_cast<RoundZigZagInfill*>(object) != nullptr; break;
    case InfillKindNone: break;
    }
    if (!matches) {
        DAOLog::line(QStringLiteral("SetFromSlicerConfiguration") + QLatin1String(mismatch[*known]), LogLevel::Warning);
        return;
    }
    // The static_casts below rely on the class check above, so the two switches must name the same
    // class for each kind.
    switch (*known) {
    case InfillKindParallelLine:
        readBase(*object, base);
        lineDistance = toMillimetres(static_cast<ParallelLineInfill*>(object)->getDistance());
        break;
    case InfillKindConcentric:
        readBase(*object, base);
        concentricDistance = toMillimetres(static_cast<ConcentricInfill*>(object)->getDistance());
        break;
    case InfillKindHex:
        readBase(*object, base);
        hexRadius = static_cast<HexInfill*>(object)->getRadius() / 1000.0;
        break;
    case InfillKindZigZag:
        readBase(*object, base);
        zigZagDistance = toMillimetres(static_cast<ZigZagInfill*>(object)->getDistance());
        break;
    case InfillKindStrongHex:
        readBase(*object, base);
        strongHexRadius = static_cast<StrongHexInfill*>(object)->getRadius() / 1000.0;
        break;
    case InfillKindRoundZigZag:
        readBase(*object, base);
        roundZigZagDistance = toMillimetres(static_cast<RoundZigZagInfill*>(object)->getDistance());
        break;
    // Only the line sets are read back. The width of the whole grid was derived from them, and the
    // general fields in base keep their values.
    case InfillKindGridLine: {
        auto* grid = static_cast<GridLineInfill*>(object);
        readLine(grid->horizontalLines(), gridHorizontal, gridHorizontalDistance);
        readLine(grid->verticalLines(), gridVertical, gridVerticalDistance);
        break;
    }
    case InfillKindTriangleLine: {
        auto* triangle = static_cast<TriangleLineInfill*>(object);
        readLine(triangle->horizontalLines(), triangleHorizontal, triangleHorizontalDistance);
        readLine(triangle->verticalLines(), triangleVertical, triangleVerticalDistance);
        readLine(triangle->closingLines(), triangleClosing, triangleClosingDistance);
        break;
    }
    case InfillKindNone:
        break;
    }
}
