#pragma once

// Stand-in for the brim dialog's generated form: the widgets the stores read and
// write, with the form's initial texts; no box starts checked.
#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

class Ui_dialogBrim
{
public:
    QLineEdit* Distance = nullptr;
    QLineEdit* Perimeters = nullptr;
    QLineEdit* Slices = nullptr;
    QLineEdit* AdditionalSlices = nullptr;
    QLineEdit* ExtrusionWidth = nullptr;
    QCheckBox* Debug = nullptr;

    void setupUi(QWidget* w)
    {
        w->setObjectName(QStringLiteral("dialogBrim"));
        Distance = new QLineEdit(QStringLiteral("0.5"), w);
        Distance->setObjectName(QStringLiteral("Distance"));
        Perimeters = new QLineEdit(QStringLiteral("10"), w);
        Perimeters->setObjectName(QStringLiteral("Perimeters"));
        Slices = new QLineEdit(QStringLiteral("1"), w);
        Slices->setObjectName(QStringLiteral("Slices"));
        AdditionalSlices = new QLineEdit(QStringLiteral("5"), w);
        AdditionalSlices->setObjectName(QStringLiteral("AdditionalSlices"));
        ExtrusionWidth = new QLineEdit(QStringLiteral(".4"), w);
        ExtrusionWidth->setObjectName(QStringLiteral("ExtrusionWidth"));
        Debug = new QCheckBox(QStringLiteral("Debug"), w);
        Debug->setObjectName(QStringLiteral("Debug"));
    }
};
