#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <qwt_plot_barchart.h>

// A bar chart whose bars carry their own colour and legend text (bar i: entry i of
// barColors and barLabels). Bars outside the lists are white and untitled.
class ExtrusionChartItem : public QwtPlotBarChart {
public:
    ExtrusionChartItem();

    // A new raised box symbol in the bar's colour; Qwt deletes it.
    QwtColumnSymbol* specialSymbol(int sampleIndex, const QPointF& point) const override;
    QwtText barTitle(int sampleIndex) const override;

    QList<QColor> barColors;
    QList<QString> barLabels;
};
