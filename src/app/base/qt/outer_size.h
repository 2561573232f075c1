// Windows are laid out by their outer size, title bar and borders included,
// as they always were. A window manager with a taller title bar or wider
// borders than that size allows for would cut the bottom row of controls
// off; there the window grows just enough to keep every control whole.
#pragma once

#include <QObject>
#include <QSize>
#include <functional>

class QWidget;

namespace kolt {

// The inside size for a window that should be `outer` pixels on screen and
// needs at least `content` pixels inside for its controls. Before the
// window manager has framed the window its frame counts as nothing.
QSize InsideSizeFor(const QWidget& window, QSize outer, QSize content);

// Calls `apply` again whenever the window is shown or activated, or its
// frame changes: the window manager tells the frame's size only once the
// window is on screen.
class OuterSizeKeeper : public QObject {
public:
    OuterSizeKeeper(QWidget* window, std::function<void()> apply);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> apply_;
    bool applying_ = false;
};

// Moves a top-level window, frame included, inside the available area of
// its screen, keeping it where it is when it already fits.
void KeepOnScreen(QWidget* window);

}  // namespace kolt
