// Placing Qt widgets by twips and giving them the windows' one typeface:
// shared by the main window, the status window and the About box, so the
// three cannot drift apart.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include "app/base/twips.h"

namespace kolt {

inline void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

struct FontStyle {
    bool bold = false;
    bool underline = false;
};

// Arial at `points`. Fontconfig puts the metric-compatible Liberation Sans
// in Arial's place where Arial itself is missing; the sans-serif hint keeps
// a sans-serif face where neither is installed, so the twips layouts, which
// were measured with Arial, still fit.
inline QFont ArialFont(qreal points, FontStyle style = {}) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(style.bold);
    font.setUnderline(style.underline);
    return font;
}

}  // namespace kolt
