#include "app/qt/frame_placement.h"

#include <QWidget>

#include "app/base/qt/window_system.h"
#include "app/base/twips.h"
#include "app/lifecycle.h"

namespace kolt {

FramePlacement::FramePlacement(QWidget& window, std::function<QRect()> screen)
    : window_(window), screen_(std::move(screen)) {}

QPoint FramePlacement::LoadCorner() const {
    const QRect screen = screen_();
    const QSize frame = window_.frameGeometry().size();
    const Placement at = LoadPlacement(screen.width() * kTwipsPerPixel, screen.height() * kTwipsPerPixel,
                                       frame.width() * kTwipsPerPixel, frame.height() * kTwipsPerPixel);
    return {screen.left() + TwipsToPixels(at.left), screen.top() + TwipsToPixels(at.top)};
}

void FramePlacement::PlaceAtLoad() {
    pending_ = Pending::LoadCorner;
    Settle();
}

void FramePlacement::Activate() {
    const QRect screen = screen_();
    const int left = ActivationLeft(screen.width() * kTwipsPerPixel, window_.frameGeometry().width() * kTwipsPerPixel);
    int top = window_.frameGeometry().top();
    if (pending_ == Pending::LoadCorner) top = LoadCorner().y();
    if (pending_ == Pending::KeptTop) top = keptTop_;
    // An activation of the window on screen means the window manager has
    // framed and placed it: from here on its top is what it is. (Before the
    // move, whose own Move event would otherwise apply the pending place.)
    if (window_.isVisible()) pending_ = Pending::None;
    MoveFrameTo(screen.left() + TwipsToPixels(left), top);
}

void FramePlacement::KeepTopForReturn() {
    // A window sent away before it ever settled (--start) still has its
    // load corner to go to.
    if (pending_ == Pending::LoadCorner) return;
    keptTop_ = window_.frameGeometry().top();
    pending_ = Pending::KeptTop;
}

void FramePlacement::Settle() {
    switch (pending_) {
        case Pending::None:
            return;
        case Pending::LoadCorner: {
            const QPoint corner = LoadCorner();
            MoveFrameTo(corner.x(), corner.y());
            return;
        }
        case Pending::KeptTop:
            MoveFrameTo(window_.frameGeometry().left(), keptTop_);
            return;
    }
}

void FramePlacement::MoveFrameTo(int left, int top) {
    // move() places the frame of a top-level window, once the frame is known.
    // A compositor places windows itself, and where the user wants them.
    if (CompositorOwnsWindows()) return;
    if (window_.frameGeometry().topLeft() != QPoint(left, top)) window_.move(left, top);
}

}  // namespace kolt
