// Placing Qt widgets by twips and giving them the windows' one typeface:
// shared by the main window, the status window and the About box, so the
// three cannot drift apart.
#pragma once

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <string_view>
#include <vector>

#include "app/base/twips.h"
#include "app/base/window_layout.h"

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

inline void PlaceTwips(QWidget* w, const layout::TwipsRect& r) { PlaceTwips(w, r.left, r.top, r.width, r.height); }

// A font of a window's table; the system's default font where the table
// names none.
inline QFont FontOf(const layout::Font& font) {
    if (font.IsSystemDefault()) return QApplication::font();
    return ArialFont(font.points, {.bold = font.bold, .underline = font.underline});
}

inline QString QtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Gives a widget made for a control of the table its name, place, font,
// tooltip and text colour.
inline void ApplyControl(QWidget* w, const layout::Control& c) {
    w->setObjectName(QtText(c.name));
    PlaceTwips(w, c.rect);
    if (c.font) w->setFont(FontOf(*c.font));
    if (!c.tooltip.empty()) w->setToolTip(QtText(c.tooltip));
    if (c.textColour) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, QColor(c.textColour->r, c.textColour->g, c.textColour->b));
        w->setPalette(p);
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const Qt::Alignment horizontal = c.align == layout::Align::Centre  ? Qt::AlignHCenter
                                         : c.align == layout::Align::Right ? Qt::AlignRight
                                                                           : Qt::AlignLeft;
        label->setAlignment(horizontal | Qt::AlignTop);
    }
}

// Chains the focus of the window's widgets in the table's tab order;
// labels hand it on and are left out.
inline void ApplyTabOrder(QWidget* window, const layout::Window& table) {
    QWidget* previous = nullptr;
    for (const layout::Control* c : layout::TabOrder(table)) {
        if (c->kind == layout::Kind::Label) continue;
        QWidget* w = window->findChild<QWidget*>(QtText(c->name));
        if (w == nullptr) continue;
        if (previous != nullptr) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}  // namespace kolt
