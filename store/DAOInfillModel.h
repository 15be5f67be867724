#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>

class InfillBase2D;

// One infillbaseconf row without its keys. Millimetres, percent and degrees.
class DAOInfillBaseConfData
{
public:
    QString Name;
    QString Description;      // a NULL column loads as an empty text
    double offset = 0.0;      // mm
    double overlap = 0.0;     // percent of the perimeters
    double rotation = 0.0;    // degrees
    double extrusionWidth = 0.0; // mm
    qlonglong kind = 0;       // InfillKind, stored as FK_infilltype
};

// The grid kind's two line sets, copied as a unit.
class DAOInfillGridPart
{
public:
    DAOInfillBaseConfData gridHorizontal;
    double gridHorizontalDistance = 0.0; // mm
    DAOInfillBaseConfData gridVertical;
    double gridVerticalDistance = 0.0; // mm
};

// The triangle kind's three line sets, copied as a unit.
class DAOInfillTrianglePart
{
public:
    DAOInfillBaseConfData triangleHorizontal;
    double triangleHorizontalDistance = 0.0; // mm
    DAOInfillBaseConfData triangleVertical;
    double triangleVerticalDistance = 0.0; // mm
    DAOInfillBaseConfData triangleClosing;
    double triangleClosingDistance = 0.0; // mm
};

// Everything of a configuration but its own base: which fields mean something depends on
// the base's kind. Copied as a unit (copyInfillRecord).
class DAOInfillPatternPart : public DAOInfillGridPart, public DAOInfillTrianglePart
{
public:
    bool isSet = false;               // set by the producers; read by no store
    double lineDistance = 0.0;        // kind 1, mm
    double zigZagDistance = 0.0;      // kind 6, mm
    double concentricDistance = 0.0;  // kind 4, mm
    double roundZigZagDistance = 0.0; // kind 8, mm
    double hexRadius = 0.0;           // kind 5, mm
    double strongHexRadius = 0.0;     // kind 7, mm

    DAOInfillGridPart& gridPart() { return *this; }
    DAOInfillTrianglePart& trianglePart() { return *this; }
};

// One complete infill configuration: its own base and its pattern part. A value owned by
// its holder; copying copies every field.
class DAOInfillModel : public DAOInfillPatternPart
{
public:
    DAOInfillBaseConfData base;

    DAOInfillPatternPart& patternPart() { return *this; }
    const DAOInfillPatternPart& patternPart() const { return *this; }
    // Stores another record's pattern part into this one.
    void copyInfillRecord(const DAOInfillPatternPart& from) { patternPart() = from; }

    // A new pattern object of the record's kind, in micrometres; the caller owns it.
    // Kinds 0 and above 8 create nothing and leave both out-arguments as they are.
    void SetSlicerConfiguration(uint32_t& kindOut, InfillBase2D*& objectOut) const;
    // Fills the record from a pattern object of that kind (null or another class: the kind
    // alone changes). Kind 0 marks the record set with no pattern. Names never change.
    void SetFromSlicerConfiguration(uint32_t& kind, InfillBase2D* object);

    // Millimetres to whole micrometres, truncated toward zero; the tiny factor keeps
    // values such as 1.005 mm (1004.9999... in double) at 1005.
    static int32_t toMicrons(double millimetres);
};
