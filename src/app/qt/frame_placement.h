// Puts the main window's frame where the load step and every activation
// say, by the frame's real size. The window manager tells that size only
// once it has framed the window on screen, and on some (jwm) a window that
// comes back from the tray is first put where its inside was; so a place
// decided before then is kept pending and applied again each time the
// window settles, until the window is activated.
#pragma once

#include <QRect>
#include <functional>

class QWidget;

namespace kolt {

class FramePlacement {
public:
    // `screen`: the screen's rectangle, in the window's pixels.
    FramePlacement(QWidget& window, std::function<QRect()> screen);

    // The load step: the lower right corner, 200 twips from the right and
    // 900 from the bottom of the screen.
    void PlaceAtLoad();
    // Activation: 100 twips from the right; the top stays where it is (or
    // where it was meant to be, while a place is pending).
    void Activate();
    // The window is about to go to the tray: it comes back with this top.
    void KeepTopForReturn();
    // The window was shown, moved or framed: apply a pending place.
    void Settle();

private:
    enum class Pending { None, LoadCorner, KeptTop };
    void MoveFrameTo(int left, int top);
    QPoint LoadCorner() const;

    QWidget& window_;
    std::function<QRect()> screen_;
    Pending pending_ = Pending::None;
    int keptTop_ = 0;
};

}  // namespace kolt
