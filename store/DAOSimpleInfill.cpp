// The quick slicer's infills stored as the patterns the quick slicer generates.
#include "store/DAOInfill.h"

#include "slicing/infill/ConcentricInfill.h"
#include "slicing/infill/GridLineInfill.h"
#include "slicing/infill/HexInfill.h"
#include "slicing/infill/InfillFactory.h"
#include "slicing/infill/ParallelLineInfill.h"
#include "slicing/infill/TriangleLineInfill.h"
#include "slicing/infill/ZigZagInfill.h"

#include <memory>

namespace {

double mm(double micrometres)
{
    return micrometres / 1000.0;
}

// One line row of a line set, its distance added once the insert succeeded.
int insertLineSet(QSqlDatabase* db, qlonglong fkBase, const ParallelLineInfill& line, qlonglong& key,
                  QCryptographicHash* sha1)
{
    double distance = mm(line.getDistance());
    const int r = DAOInfill::SaveProfile_InsertLinearInfill(db, fkBase, distance, key);
    if (r == 0)
        DAOInfill::Sha1_LineDistance(distance, sha1);
    return r;
}

} // namespace

int DAOInfill::SaveProfile_SimpleInfill(QSqlDatabase* db, uint32_t kind, qlonglong fkBase, double widthMm,
                                        double density, QCryptographicHash* sha1)
{
    if (kind < 1 || kind > 8)
        return 0;
    const double width = widthMm * 1000.0;
    std::unique_ptr<InfillBase2D> pattern;
    switch (kind) {
    case 1: pattern.reset(InfillFactory::generateParallelLine(width, density, 45.0)); break;
    case 2: pattern.reset(InfillFactory::generateGridLine(width, density)); break;
    case 3: pattern.reset(InfillFactory::generateTriangleLine(width, density)); break;
    case 4: pattern.reset(InfillFactory::generateConcentric(width, density)); break;
    case 5: pattern.reset(InfillFactory::generateHex(width, density)); break;
    case 6: pattern.reset(InfillFactory::generateZigZag(width, density, 45.0)); break;
    case 7: pattern.reset(InfillFactory::generateStrongHex(width, density)); break;
    default: pattern.reset(InfillFactory::generateRoundZigZag(width, density, 45.0)); break;
    }
    if (!pattern)
        return -1;

    qlonglong key = -1;
    switch (kind) {
    case 1:
        return insertLineSet(db, fkBase, *static_cast<ParallelLineInfill*>(pattern.get()), key, sha1);
    case 2: {
        auto* grid = static_cast<GridLineInfill*>(pattern.get());
        qlonglong h = -1, v = -1;
        int r = insertLineSet(db, fkBase, grid->horizontalLines(), h, sha1);
        if (r == 0)
            r = insertLineSet(db, fkBase, grid->verticalLines(), v, sha1);
        if (r == 0)
            r = SaveProfile_InsertGridInfill(db, fkBase, h, v, mm(grid->getDistance()), key, sha1);
        return r;
    }
    case 3: {
        auto* triangle = static_cast<TriangleLineInfill*>(pattern.get());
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
    case 4:
        return SaveProfile_InsertConcentricInfill(db, fkBase, mm(static_cast<ConcentricInfill*>(pattern.get())->getDistance()),
                                                  key, sha1);
    case 5:
        return SaveProfile_InsertHexInfill(db, fkBase, mm(static_cast<HexInfill*>(pattern.get())->getRadius()), key,
                                           sha1);
    case 6:
        return SaveProfile_InsertZigZagInfill(db, fkBase, mm(static_cast<ZigZagInfill*>(pattern.get())->getDistance()),
                                              key, sha1);
    case 7:
        return SaveProfile_InsertStrongHexInfill(db, fkBase, mm(static_cast<HexInfill*>(pattern.get())->getRadius()),
                                                 key, sha1);
    default:
        return SaveProfile_InsertRoundZigZagInfill(db, fkBase,
                                                   mm(static_cast<ZigZagInfill*>(pattern.get())->getDistance()), key,
                                                   sha1);
    }
}
