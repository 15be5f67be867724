#pragma once

#include "slicing/infill/InfillBase2D.h"

#include <vector>

// Chords `distance` apart (kind 6), joined alternately at their right and left ends by the
// region's own boundary. Built in a frame turned by `rotation`, where the chords are
// horizontal; returned as two-point segments without reversed duplicates.
class ZigZagInfill : public InfillBase2D {
public:
    // One band of the ladder: bottom and top line, micrometres; band 0 is the highest.
    struct Band {
        int64_t bottom = 0;
        int64_t top = 0;
    };
    // The points of a piece with the smallest and largest x on its band's top and bottom.
    struct Extremes {
        ClipperLib::IntPoint topMin, topMax, bottomMin, bottomMax;
    };

    ZigZagInfill() = default;

    ClipperLib::Paths getInfill(const ClipperLib::Paths& region,
                                const SlicerProjectInstance* instance,
                                int32_t frameScale) override;
    std::unique_ptr<InfillBase2D> clone() const override;
    ~ZigZagInfill() override = default;
    void setAngle(double degrees) override { rotation = degrees; }

    // Extremes of a piece on the band's lines and its outline walk from bottomMax; failed
    // (and an empty walk) when a line holds no point of the piece.
    static void retrieveZigZag(const ClipperLib::Path& piece, int32_t band,
                               const std::vector<Band>& bands, Extremes& extremes, bool& failed,
                               ClipperLib::Path& walk);
    // The kept part of the walk: right side and top chord for an even band, top chord, left
    // side and bottom for an odd one. Nothing after a failed retrieval.
    static void buildZigZag(const Extremes& extremes, bool even, bool failed,
                            const ClipperLib::Path& walk, ClipperLib::Paths& out);

    // Two-point segments of every part in order, without any segment whose reverse came
    // earlier (kept or itself dropped).
    static ClipperLib::Paths segmentsWithoutReversedDuplicates(const ClipperLib::Paths& parts);

    int32_t getDistance() const { return distance; }
    void setDistance(int32_t value) { distance = value; }

protected:
    // The region cut into the bands of the turned frame.
    struct BandCut {
        PatternFrame pivot;         // turns happen about its centre
        std::vector<Band> bands;    // band k is (T - k d, T - k d + d)
        ClipperLib::Paths pieces;   // intersection of the strips with the turned region
        int64_t top = 0;            // T: top line of the band box, bottom of band 0
    };

    // false (with a log line from `caller`) when the distance cannot make bands.
    bool distanceUsable(const char* caller) const;
    // exactStrips: rectangles instead of strips whose upper corners sit 1 µm to the left;
    // lowerPivotTop: the pivot's top is reduced by the offset as well.
    void cutBands(const ClipperLib::Paths& region, const SlicerProjectInstance* instance,
                  int32_t frameScale, bool exactStrips, bool lowerPivotTop, BandCut& cut) const;
    // The band with the most points of the piece on its lines (and, with countInside, also
    // between them); the highest band wins ties. -1 with the warning when none.
    static int32_t bandOfPiece(const ClipperLib::Path& piece, const BandCut& cut, int64_t d,
                               bool countInside);

    int32_t distance = 0;  // micrometres: chord spacing and band height
};
