/*
 * Creates the raft form's input widgets on a given widget and keeps plain pointers to them. The
 * pointers are null until setupUi() has run, so it must come before any use of a field. The
 * numbers are held as text; RaftDialog::checkValues() decides whether they are valid.
 */
#pragma once

// Stand-in for the raft dialog's generated form: the widgets the stores read and
// write, with the form's initial texts; no box starts checked.
#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

// Owns none of the widgets: they are children of the widget passed to setupUi(), which deletes
// them. The pointers must not be used after that.
class Ui_dialogRaft
{
public:
    // RaftDialog checks the distance, layer heights, separation and minimums as decimals, and the
    // perimeter and slice counts as whole numbers.
    QLineEdit* Distance = nullptr;
    QLineEdit* Perimeters = nullptr;
    QLineEdit* ThickSliceLayerHeight = nullptr;
    QLineEdit* ThickSlices = nullptr;
    QLineEdit* ThinSliceLayerHeight = nullptr;
    QLineEdit* ThinSlices = nullptr;
    QLineEdit* Slices = nullptr;
    QLineEdit* AdditionalSlices = nullptr;
    QLineEdit* Separation = nullptr;
    QLineEdit* PerimeterMinimumLength = nullptr;
    QLineEdit* PerimeterMinimumArea = nullptr;
    QCheckBox* Debug = nullptr;

    // Needs a non-null widget and is meant for one call per form: a second call would add another
    // set of children and point the fields at those.
    void setupUi(QWidget* w)
    {
        // Renames the widget passed in. Each child below is named after its field, so findChild()
        // can locate it by that name.
        w->setObjectName(QStringLiteral("dialogRaft"));
        Distance = new QLineEdit(QStringLiteral("5"), w);
        Distance->setObjectName(QStringLiteral("Distance"));
        Perimeters = new QLineEdit(QStringLiteral("1"), w);
        Perimeters->setObjectName(QStringLiteral("Perimeters"));
        ThickSliceLayerHeight = new QLineEdit(QStringLiteral("0.2"), w);
        ThickSliceLayerHeight->setObjectName(QStringLiteral("ThickSliceLayerHeight"));
        ThickSlices = new QLineEdit(QStringLiteral("1"), w);
        ThickSlices->setObjectName(QStringLiteral("ThickSlices"));
        ThinSliceLayerHeight = new QLineEdit(QStringLiteral("0.1"), w);
        ThinSliceLayerHeight->setObjectName(QStringLiteral("ThinSliceLayerHeight"));
        ThinSlices = new QLineEdit(QStringLiteral("1"), w);
        ThinSlices->setObjectName(QStringLiteral("ThinSlices"));
        Slices = new QLineEdit(QStringLiteral("5"), w);
        Slices->setObjectName(QStringLiteral("Slices"));
        AdditionalSlices = new QLineEdit(QStringLiteral("20"), w);
        AdditionalSlices->setObjectName(QStringLiteral("AdditionalSlices"));
        // Initial decimals are written with a point whatever the locale.
        Separation = new QLineEdit(QStringLiteral("0.14"), w);
        Separation->setObjectName(QStringLiteral("Separation"));
        PerimeterMinimumLength = new QLineEdit(QStringLiteral("1"), w);
        PerimeterMinimumLength->setObjectName(QStringLiteral("PerimeterMinimumLength"));
        PerimeterMinimumArea = new QLineEdit(QStringLiteral("1"), w);
        PerimeterMinimumArea->setObjectName(QStringLiteral("PerimeterMinimumArea"));
        Debug = new QCheckBox(QStringLiteral("Debug"), w);
        Debug->setObjectName(QStringLiteral("Debug"));
    }
};
