#include "dialogs/InfillDialog.h"

#include "slicing/infill/HexInfill.h"
#include "slicing/infill/StrongHexInfill.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <iostream>
#include <memory>
#include <vector>

namespace {

QLineEdit* field(QWidget* page, QFormLayout* layout, const QString& label, const QString& name, const char* text)
{
    auto* w = new QLineEdit(QLatin1String(text), page);
    w->setObjectName(name);
    layout->addRow(label, w);
    return w;
}

InfillDialog::PageFields singlePage(QStackedWidget* stack, const char* pageName, const QString& prefix,
                                    const QString& distanceName, const QString& densityName, const char* rotation,
                                    const char* distance, bool hexagon)
{
    auto* page = new QWidget(stack);
    page->setObjectName(QLatin1String(pageName));
    auto* l = new QFormLayout(page);
    InfillDialog::PageFields f;
    f.overlap = field(page, l, QStringLiteral("Overlap (%):"), prefix + QStringLiteral("Overlap"), "15");
    f.offset = field(page, l, QStringLiteral("Offset (mm):"), prefix + QStringLiteral("Offset"), "0");
    f.rotation = field(page, l, QStringLiteral("Rotation (Deg):"), prefix + QStringLiteral("Rotation"), rotation);
    f.extrusionWidth =
        field(page, l, QStringLiteral("Extrusion Width (mm):"), prefix + QStringLiteral("ExtrusionWidth"), ".4");
    f.distance = field(page, l, hexagon ? QStringLiteral("Radius (mm):") : QStringLiteral("Distance (mm):"),
                       distanceName, distance);
    f.density = field(page, l, QStringLiteral("Density (%):"), densityName, "100");
    stack->addWidget(page);
    return f;
}

InfillDialog::LineFields lineWindow(QWidget* owner)
{
    InfillDialog::LineFields f;
    f.window = new QDialog(owner);
    f.window->setObjectName(QStringLiteral("lineInfillDialog"));
    f.window->setWindowTitle(QStringLiteral("Line Infill"));
    auto* l = new QFormLayout(f.window);
    f.overlap = field(f.window, l, QStringLiteral("Overlap:"), QStringLiteral("overlap"), "15");
    f.offset = field(f.window, l, QStringLiteral("Offset (mm):"), QStringLiteral("offset"), "0");
    f.rotation = field(f.window, l, QStringLiteral("Rotation (Deg):"), QStringLiteral("rotation"), "0");
    f.extrusionWidth =
        field(f.window, l, QStringLiteral("Extrusion Width (mm):"), QStringLiteral("extrusionWidth"), ".4");
    f.distance = field(f.window, l, QStringLiteral("Distance (mm):"), QStringLiteral("distance"), "1");
    f.percentage = field(f.window, l, QStringLiteral("Density (%):"), QStringLiteral("percentage"), "");
    return f;
}

QString text(double value)
{
    return QString::number(value, 'g', 6);
}

void showBase(const InfillDialog::PageFields& f, const DAOInfillBaseConfData& base)
{
    f.overlap->setText(text(base.overlap));
    f.offset->setText(text(base.offset));
    f.rotation->setText(text(base.rotation));
    f.extrusionWidth->setText(text(base.extrusionWidth));
}

// Writes one line set and returns its density.
double showLine(const InfillDialog::LineFields& f, const DAOInfillBaseConfData& base, double distance)
{
    f.overlap->setText(text(base.overlap));
    f.offset->setText(text(base.offset));
    f.rotation->setText(text(base.rotation));
    f.extrusionWidth->setText(text(base.extrusionWidth));
    f.distance->setText(text(distance));
    const double percentage = 100.0 * base.extrusionWidth / distance;
    f.percentage->setText(text(percentage));
    return percentage;
}

void showLinePage(const InfillDialog::PageFields& f, const DAOInfillBaseConfData& base, double distance)
{
    showBase(f, base);
    f.distance->setText(text(distance));
    f.density->setText(text(100.0 * base.extrusionWidth / distance));
}

} // namespace

InfillDialog::InfillDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("infillConfiguration"));
    setWindowTitle(QStringLiteral("Infill Configuration [*]"));
    auto* layout = new QVBoxLayout(this);
    comboBox = new QComboBox(this);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->addItems({"Line", "Grid", "Triangle", "Hex", "Concentric", "ZigZag", "Strong Hex", "Round ZigZag"});
    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    layout->addWidget(comboBox);
    layout->addWidget(stackedWidget);

    line = singlePage(stackedWidget, "line", "Line", "LineDistance", "LinePercentage", "45", ".4", false);
    {
        auto* grid = new QWidget(stackedWidget);
        grid->setObjectName(QStringLiteral("grid"));
        auto* l = new QFormLayout(grid);
        GridPercentage = field(grid, l, QStringLiteral("Density (%):"), QStringLiteral("GridPercentage"), "100");
        stackedWidget->addWidget(grid);
        auto* triangle = new QWidget(stackedWidget);
        triangle->setObjectName(QStringLiteral("triangle"));
        auto* t = new QFormLayout(triangle);
        TrianglePercentage =
            field(triangle, t, QStringLiteral("Density (%):"), QStringLiteral("TrianglePercentage"), "100");
        stackedWidget->addWidget(triangle);
    }
    hex = singlePage(stackedWidget, "hex", "Hex", "RadiusDistance", "HexDensity", "0", "3", true);
    concentric = singlePage(stackedWidget, "concentric", "Concentric", "ConcentricDistance", "ConcentricPercentage",
                            "0", ".4", false);
    zigzag = singlePage(stackedWidget, "zigzag", "ZigZag", "ZigZagDistance", "ZigZagPercentage", "45", ".4", false);
    stronghex = singlePage(stackedWidget, "stronghex", "StrongHex", "StrongRadiusDistance", "StrongHexDensity", "0",
                           "4", true);
    roundzigzag = singlePage(stackedWidget, "roundzigzag", "RoundZigZag", "RoundZigZagDistance",
                             "RoundZigZagPercentage", "45", "2", false);
    gridHorizontal = lineWindow(this);
    gridVertical = lineWindow(this);
    triangleHorizontal = lineWindow(this);
    triangleVertical = lineWindow(this);
    triangleClosing = lineWindow(this);

    connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), stackedWidget,
            &QStackedWidget::setCurrentIndex);
    connect(stackedWidget, &QStackedWidget::currentChanged, comboBox, &QComboBox::setCurrentIndex);
}

int InfillDialog::pageOfKind(qlonglong kind)
{
    switch (kind) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 5: return 3;
    case 4: return 4;
    case 6: return 5;
    case 7: return 6;
    case 8: return 7;
    default: return -1;
    }
}

DAOInfillModel InfillDialog::getModel() const
{
    return infillModel;
}

void InfillDialog::setModel(const DAOInfillModel& model)
{
    infillModel = model;
}

void InfillDialog::setGUIFromModel()
{
    const DAOInfillModel& m = infillModel;
    const qlonglong kind = m.base.kind;
    if (kind == 0)
        return;
    const int page = pageOfKind(kind);
    if (page < 0) {
        std::cout << "setGUIFromModel" << " : unknown kind of infill " << std::endl;
        return;
    }
    std::vector<std::unique_ptr<QSignalBlocker>> blocked;
    for (QLineEdit* e : findChildren<QLineEdit*>())
        blocked.emplace_back(new QSignalBlocker(e));
    stackedWidget->setCurrentIndex(page);
    switch (kind) {
    case 1:
        showLinePage(line, m.base, m.lineDistance);
        break;
    case 2:
        GridPercentage->setText(text(showLine(gridHorizontal, m.gridHorizontal, m.gridHorizontalDistance)
                                     + showLine(gridVertical, m.gridVertical, m.gridVerticalDistance)));
        break;
    case 3:
        TrianglePercentage->setText(
            text(showLine(triangleHorizontal, m.triangleHorizontal, m.triangleHorizontalDistance)
                 + showLine(triangleVertical, m.triangleVertical, m.triangleVerticalDistance)
                 + showLine(triangleClosing, m.triangleClosing, m.triangleClosingDistance)));
        break;
    case 4:
        showLinePage(concentric, m.base, m.concentricDistance);
        break;
    case 5:
        showBase(hex, m.base);
        hex.distance->setText(text(m.hexRadius));
        hex.density->setText(text(HexInfill::densityFromRadius(m.hexRadius, m.base.extrusionWidth)));
        break;
    case 6:
        showLinePage(zigzag, m.base, m.zigZagDistance);
        break;
    case 7:
        showBase(stronghex, m.base);
        stronghex.distance->setText(text(m.strongHexRadius));
        stronghex.density->setText(text(StrongHexInfill::densityFromRadius(m.strongHexRadius, m.base.extrusionWidth)));
        break;
    case 8:
        showLinePage(roundzigzag, m.base, m.roundZigZagDistance);
        break;
    }
}
