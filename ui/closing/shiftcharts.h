#pragma once
// The charts of the shift account, built from its series (closing/shiftaccount.h):
// the turnover a month per worker (stacked bars), the stock shortage value a
// month per worker (bars), one product's consumption and shortage over the
// year (lines). Hungarian month names and number forms, in the colours of
// the window. The series hold the values, in forints or quantities.

#include "closing/shiftaccount.h"
#include "export/table.h"

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

class QChart;
class QPaintDevice;
class QWidget;

namespace pultavo::ui {

enum class ShiftChartKind { Turnover, Shortage, Product };
// The captions of the chart chooser, in the order of ShiftChartKind.
QStringList shiftChartNames();

// A new chart (the caller owns it) of the year, for one worker or everyone
// (an empty name), and the product for ShiftChartKind::Product.
QChart* buildShiftChart(ShiftChartKind kind, const closing::ShiftYear& year, const QString& worker, const QString& product,
              const QColor& background);

// The figures a chart draws, a month a row and a series a column (forints
// for the workers' charts, quantities for a product), under the chart's
// title; no columns but the month where the chart has nothing to draw (no
// closing of anybody, no product chosen).
exporting::Table shiftChartTable(ShiftChartKind kind, const closing::ShiftYear& year, const QString& worker,
                                 const QString& product);

// The month captions of the axis: "jan." … "dec.".
QStringList chartMonthCaptions();

// The chart on paper: drawn on white at `size` (in pixels of the screen's
// resolution), recorded as a picture for the printouts (ReportDevice::picture).
inline constexpr QSize ShiftChartPaperSize{840, 620};
QByteArray shiftChartDrawing(ShiftChartKind kind, const closing::ShiftYear& year, const QString& worker, const QString& product,
                   QSize size = ShiftChartPaperSize);

// Draws a widget (the chart's view) scaled to fit a page of the device,
// keeping its shape; false when the device cannot be painted on.
bool renderChart(QWidget& view, QPaintDevice& device);
// Writes the view as a PNG picture or an A4 landscape PDF page; false when the file cannot be written.
bool saveChartPng(QWidget& view, const QString& path);
bool saveChartPdf(QWidget& view, const QString& path);

} // namespace pultavo::ui
