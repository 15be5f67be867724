/*
 * Draws each bar in its own colour and gives it its own legend entry. Qwt calls the two overrides
 * with a bar's index while drawing and building the legend; both look it up in the public lists
 * and check the bounds first, so lists shorter than the samples do no harm.
 */
#include "app/ExtrusionChartItem.h"

#include <QCoreApplication>
#include <QPalette>

#include <qwt_column_symbol.h>
#include <qwt_text.h>

ExtrusionChartItem::ExtrusionChartItem()
    : QwtPlotBarChart(QCoreApplication::translate("ExtrusionChartItem", "Extrusion Length"))
{
    setLegendMode(QwtPlotBarChart::LegendBarTitles);
    setLegendIconSize(QSize(10, 14));
    // Bar widths follow from the canvas width and the number of samples; the hint below is then
    // the minimum width.
    setLayoutPolicy(AutoAdjustSamples);
    setLayoutHint(4.0);
    setSpacing(10);
}

QwtColumnSymbol* ExtrusionChartItem::specialSymbol(int sampleIndex, const QPointF&) const
{
    auto* symbol = new QwtColumnSymbol(QwtColumnSymbol::Box);
    symbol->setLineWidth(2);
    symbol->setFrameStyle(QwtColumnSymbol::Raised);
    const bool inside = sampleIndex >= 0 && sampleIndex < barColors.size();
    symbol->setPalette(QPalette(inside ? barColors[sampleIndex] : QColor(Qt::white)));
    return symbol;
}

QwtText ExtrusionChartItem::barTitle(int sampleIndex) const
{
    if (sampleIndex >= 0 && sampleIndex < barLabels.size())
        return QwtText(barLabels[sampleIndex]);
    return QwtText();
}
