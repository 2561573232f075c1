#include "app/base/qt/outer_size.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "app/base/qt/window_system.h"

namespace kolt {

QSize InsideSizeFor(const QWidget& window, QSize outer, QSize content) {
    // The compositor's frame is out of sight (or Qt's own, of another size
    // than any window manager's): the window takes the inside it takes
    // under the frames of X11, just enough for its controls.
    if (CompositorOwnsWindows()) return content;
    const QSize frame = window.frameGeometry().size() - window.size();
    return {std::max(outer.width() - frame.width(), content.width()),
            std::max(outer.height() - frame.height(), content.height())};
}

OuterSizeKeeper::OuterSizeKeeper(QWidget* window, std::function<void()> apply)
    : QObject(window), apply_(std::move(apply)) {
    window->installEventFilter(this);
}

bool OuterSizeKeeper::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowActivate:
        case QEvent::Move:
            // A new frame arrives as a move of the inside; applying the size
            // can itself move the window, so no second round from in here.
            if (!applying_) {
                applying_ = true;
                apply_();
                applying_ = false;
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void KeepOnScreen(QWidget* window) {
    if (CompositorOwnsWindows()) return;  // the compositor keeps it there
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const int left = std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int top = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top()) window->move(left, top);
}

}  // namespace kolt
