/*
 * Paints the History timeline with Qt from the geometry that the shared model computes for this
 * widget's current size and font, adding no shapes of its own. Geometry passes the model the pixel
 * size, the font's line height and the width of a "0". paintEvent then draws the result in three
 * passes: filled rectangles, then anti-aliased lines, then texts.
 */
#include "history/qt/timeline_plot.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include "app/base/qt/qt_colour.h"
#include "app/base/qt/twips_layout.h"

namespace kolt {

TimelinePlot::TimelinePlot(const history::HistoryWindowModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    // Tells Qt that the widget paints its own pixels, so no background is erased before paintEvent
    // runs.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

history::PlotGeometry TimelinePlot::Geometry() const {
    const QFontMetrics metrics(font());
    return model_.Timeline(width(), height(), {metrics.height(), metrics.horizontalAdvance(QLatin1Char('0'))});
}

void TimelinePlot::paintEvent(QPaintEvent*) {
    const history::PlotGeometry g = Geometry();
    QPainter painter(this);
    for (const history::PlotRect& r : g.rects) painter.fillRect(r.left, r.top, r.width, r.height, ToQColor(r.colour));
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const history::PlotLine& line : g.lines) {
        painter.setPen(QPen(ToQColor(line.colour), line.width));
        QPolygon points;
        for (const history::PlotPoint& p : line.points) points << QPoint(p.x, p.y);
        // A one-point line is drawn as a single dot, because a polyline needs two points to show
        // anything.
        if (points.size() == 1) {
            painter.drawPoint(points[0]);
        } else {
            painter.drawPolyline(points);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics metrics(font());
    for (const history::PlotText& t : g.texts) {
        painter.setPen(ToQColor(t.colour));
        const QString text = QtText(t.text);
        const int w = metrics.horizontalAdvance(text);
        // Left keeps x as the text's left edge, Right makes the text end at x, and any other value
        // centres it. For a 40-pixel label at x = 100, left is 100, 60 or 80 respectively.
        const int left = t.align == layout::Align::Left ? t.x : t.align == layout::Align::Right ? t.x - w : t.x - w / 2;
        // The text is top-aligned in a box one line high, so t.y is the text's top edge.
        painter.drawText(QRect(left, t.y, w + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

}  // namespace kolt
