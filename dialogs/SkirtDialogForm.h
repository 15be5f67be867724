/*
 * Builds the nine widgets of the skirt form and gives each an object name equal to its member
 * name, so lookups by name and by pointer reach the same widget. The pointers are null until
 * setupUi() runs; after that the widget passed in owns the children and deletes them, and this
 * class frees nothing.
 */
#pragma once

// Stand-in for the skirt dialog's generated form: the widgets the stores read and
// write, with the form's initial texts; no box starts checked.
#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

class Ui_dialogSkirt
{
public:
    QLineEdit* Distance = nullptr;
    QLineEdit* Perimeters = nullptr;
    QLineEdit* Slices = nullptr;
    QLineEdit* AdditionalSlices = nullptr;
    QCheckBox* Simplification = nullptr;
    QLineEdit* SimplificationDistance = nullptr;
    QLineEdit* PolygonMinimumLength = nullptr;
    QLineEdit* ExtrusionWidth = nullptr;
    QCheckBox* Debug = nullptr;

    // Call it once per object: a second call would point the members at new widgets and leave the
    // earlier ones as children of their window.
    void setupUi(QWidget* w)
    {
        w->setObjectName(QStringLiteral("dialogSkirt"));
        Distance = new QLineEdit(QStringLiteral("5"), w);
        Distance->setObjectName(QStringLiteral("Distance"));
        Perimeters = new QLineEdit(QStringLiteral("2"), w);
        Perimeters->setObjectName(QStringLiteral("Perimeters"));
        Slices = new QLineEdit(QStringLiteral("1"), w);
        Slices->setObjectName(QStringLiteral("Slices"));
        AdditionalSlices = new QLineEdit(QStringLiteral("2"), w);
        AdditionalSlices->setObjectName(QStringLiteral("AdditionalSlices"));
        Simplification = new QCheckBox(QStringLiteral("Polygon Simplification"), w);
        Simplification->setObjectName(QStringLiteral("Simplification"));
        SimplificationDistance = new QLineEdit(QStringLiteral("0.4"), w);
        SimplificationDistance->setObjectName(QStringLiteral("SimplificationDistance"));
        PolygonMinimumLength = new QLineEdit(QStringLiteral("10"), w);
        PolygonMinimumLength->setObjectName(QStringLiteral("PolygonMinimumLength"));
        // The text has no leading zero; Qt's number conversion still reads it as 0.4.
        ExtrusionWidth = new QLineEdit(QStringLiteral(".4"), w);
        ExtrusionWidth->setObjectName(QStringLiteral("ExtrusionWidth"));
        Debug = new QCheckBox(QStringLiteral("Debug"), w);
        Debug->setObjectName(QStringLiteral("Debug"));
    }
};
