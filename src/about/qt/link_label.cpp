/*
 * Turns raw mouse events into pressed, released, moved and clicked signals, and keeps the text
 * colour in the palette.
 */
#include "about/qt/link_label.h"

#include <QMouseEvent>

namespace kolt {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    // Moves count without a button held, too.
    setMouseTracking(true);
}

void LinkLabel::SetTextColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

QColor LinkLabel::TextColour() const { return palette().color(QPalette::WindowText); }

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    pressedInside_ = true;
    event->accept();
    emit pressed();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs the press to have landed here and the release point still inside the label;
    // dragging off before letting go gives released without clicked.
    const bool click = pressedInside_ && rect().contains(event->position().toPoint());
    pressedInside_ = false;
    event->accept();
    emit released();
    if (click) emit clicked();
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit moved();
}

}  // namespace kolt
