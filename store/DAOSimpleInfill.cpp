// The quick slicer's infills stored as the patterns the quick slicer generates.
#include "store/DAOInfill.h"

#include "slicing/infill/ConcentricInfill.h"
#include "slicing/infill/GridLineInfill.h"
#include "slicing/infill/HexInfill.h"
#include "slicing/infill/InfillFactory.h"
#include "slicing/infill/InfillKind.h"
#include "slicing/infill/ParallelLineInfill.h"
#include "slicing/infill/TriangleLineInfill.h"
#include "slicing/infill/ZigZagInfill.h"

#include <memory>
#include <optional>

namespace {

// The generators work in micrometres and the infill rows hold millimetres, so each distance or
// radius read from a pattern passes through here before it is stored: 400.0 becomes 0.4.
double mm(double micrometres)
{
    return micrometres / 1000.0;
}

// One line row of a line set, its distance added once the insert succeeded.
int insertLineSet(QSqlDatabase* db, qlonglong fkBase, const ParallelLineInfill& line, qlonglong& key,
                  QCryptographicHash* sha1)
{
    // The same variable goes to the insert and to the checksum, so both work from the value in
    // millimetres.
    double distance = mm(line.getDistance());
    const int r = DAOInfill::SaveProfile_InsertLinearInfill(db, fkBase, distance, key);
    // A failed insert adds nothing to the checksum, and its code goes back to the caller, which
    // then skips the rows that depend on this key.
    if (r == 0)
        DAOInfill::Sha1_LineDistance(distance, sha1);
    return r;
}

} // namespace

// Generates the pattern only to learn its spacing, then stores that spacing under fkBase. No
// transaction is opened or rolled back here, so after -1 the rows already inserted are left to the
// caller.
int DAOInfill::SaveProfile_SimpleInfill(QSqlDatabase* db, uint32_t kind, qlonglong fkBase, double widthMm,
                                        double density, QCryptographicHash* sha1)
{
    // An unknown kind and the "none" kind both count as success: no row is written and the
    // checksum stays as it was.
    const std::optional<InfillKind> known = infillKindOf(kind);
    if (!known || *known == InfillKindNone)
        return 0;
    // Millimetres to the generators' micrometres, so a width of 0.4 is passed on as 400.
    const double width = widthMm * 1000.0;
    std::unique_ptr<InfillBase2D> pattern;
    switch (*known) {
    case InfillKindParallelLine: pattern.reset(InfillFactory::generateParallelLine(width, density, 45.0)); break;
    case InfillKindGridLine: pattern.reset(InfillFactory::generateGridLine(width, density)); break;
    case InfillKindTriangleLine: pattern.reset(InfillFactory::generateTriangleLine(width, density)); break;
    case InfillKindConcentric: pattern.reset(InfillFactory::generateConcentric(width, density)); break;
    case InfillKindHex: pattern.reset(InfillFactory::generateHex(width, density)); break;
    case InfillKindZigZag: pattern.reset(InfillFactory::generateZigZag(width, density, 45.0)); break;
    case InfillKindStrongHex: pattern.reset(InfillFactory::generateStrongHex(width, density)); break;
    // The class built here must match the static_cast under the same label in the second switch,
    // because that cast checks nothing at run time. A new kind needs a case in both.
    default: pattern.reset(InfillFactory::generateRoundZigZag(width, density, 45.0)); break;
    }
    if (!pattern)
        return -1;

    // Receives the key of the pattern's own row; it is not handed to the caller.
    qlonglong key = -1;
    switch (*known) {
    case InfillKindParallelLine:
        return insertLineSet(db, fkBase, *static_cast<ParallelLineInfill*>(pattern.get()), key, sha1);
    case InfillKindGridLine: {
        auto* grid = static_cast<GridLineInfill*>(pattern.get());
        // The line rows go in first because the grid row refers to their keys. This order also
        // fixes the order of the checksum, so swapping the two sets would change the hash.
        qlonglong h = -1, v = -1;
        int r = insertLineSet(db, fkBase, grid->horizontalLines(), h, sha1);
        if (r == 0)
            r = insertLineSet(db, fkBase, grid->verticalLines(), v, sha1);
        if (r == 0)
            r = SaveProfile_InsertGridInfill(db, fkBase, h, v, mm(grid->getDistance()), key, sha1);
        return r;
    }
    case InfillKindTriangleLine: {
        auto* triangle = static_cast<TriangleLineInfill*>(pattern.get());
        // As for the grid, with a third line set: the triangle row is written only once h, v and c
        // all hold keys.
        qlonglong h = -1, v = -1, c = -1;
        int r = insertLineSet(db, fkBase, triangle->horizontalLines(), h, sha1);
        if (r == 0)
            r = insertLineSet(db, fkBase, triangle->verticalLines(), v, sha1);
        if (r == 0)
            r = insertLineSet(db, fkBase, triangle->closingLines(), c, sha1);
        if (r == 0)
            r = SaveProfile_InsertTriangleInfill(db, fkBase, h, v, c, mm(triangle->getDistance()), key, sha1);
        return r;
    }
    case InfillKindConcentric:
        return SaveProfile_InsertConcentricInfill(db, fkBase, mm(static_cast<ConcentricInfill*>(pattern.get())->getDistance()),
                                                  key, sha1);
    case InfillKindHex:
        // A hexagon pattern is stored by its radius, where the other kinds store a distance.
        return SaveProfile_InsertHexInfill(db, fkBase, mm(static_cast<HexInfill*>(pattern.get())->getRadius()), key,
                                           sha1);
    case InfillKindZigZag:
        return SaveProfile_InsertZigZagInfill(db, fkBase, mm(static_cast<ZigZagInfill*>(pattern.get())->getDistance()),
                                              key, sha1);
    case InfillKindStrongHex:
        // The strong variant is read through the same HexInfill class and differs only in the
        // insert it uses.
        return SaveProfile_InsertStrongHexInfill(db, fkBase, mm(static_cast<HexInfill*>(pattern.get())->getRadius()),
                                                 key, sha1);
    default:
        return SaveProfile_InsertRoundZigZagInfill(db, fkBase,
                                                   mm(static_cast<ZigZagInfill*>(pattern.get())->getDistance()), key,
                                                   sha1);
    }
}
