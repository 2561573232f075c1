// The shape of a window as plain data: its controls with kind, caption,
// place in twips, font, tooltip, tab order and colours. Each window has one
// table; every front end builds its widgets from it, so the front ends can
// only differ by a fault in one of them.
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/base/app_state.h"

namespace kolt::layout {

enum class Kind {
    Label,
    Link,           // a label that is clicked like a button
    TextBox,        // one line
    MessageBox,     // many lines, read-only, vertical scroll bar
    Button,
    CheckBox,
    Option,         // one of a group of choices (a radio button)
    Grid,
    Picture,
};

enum class Align { Left, Centre, Right };

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
};

// An empty face means the system's default dialog font at its own size.
struct Font {
    std::string_view face;
    double points = 0;
    bool bold = false;
    bool underline = false;
    constexpr bool IsSystemDefault() const { return face.empty(); }
};

inline constexpr Font kSystemFont{};
constexpr Font Arial(double points, bool bold = false, bool underline = false) {
    return {"Arial", points, bold, underline};
}

inline constexpr int kNoTab = -1;

struct Control {
    std::string_view name;
    Kind kind = Kind::Label;
    std::string_view caption;  // "&" marks the access key
    TwipsRect rect;
    std::optional<Font> font;  // none: the window's own font
    std::string_view tooltip;
    int tab = kNoTab;          // position in the tab order, kNoTab: never focused
    Align align = Align::Left;
    std::optional<Rgb> textColour;
    bool statusColoured = false;  // takes the window's status colour as background
    bool isDefault = false;       // Enter presses it
    bool isCancel = false;        // Esc presses it
};

struct Window {
    std::string_view name;
    std::string_view caption;  // empty: the window computes its caption
    int width = 0;             // twips
    int height = 0;
    // True: width and height are the whole window, frame and title included;
    // false: they are the client area.
    bool outerSize = false;
    Font font;
    std::span<const Control> controls;
};

// The control of that name; nullptr when the window has none.
const Control* Find(const Window& window, std::string_view name);

// A window's controls are named in code by an enum (its `Ctl`) whose values
// index the window's table in order, its last value `Count`; the window's
// header ties the enum to its table with a `TableOf(Ctl)` overload. A
// misspelt control, or one of another window, does not compile.
template <class Id>
concept ControlId = std::is_enum_v<Id> && requires(Id id) {
    { TableOf(id) } -> std::same_as<const Window&>;
};

template <ControlId Id>
constexpr std::size_t IndexOf(Id id) {
    return static_cast<std::size_t>(id);
}

// The table's entry for that control.
template <ControlId Id>
constexpr const Control& ControlOf(Id id) {
    return TableOf(id).controls[IndexOf(id)];
}

// The controls in tab order, labels included (they hand the focus on).
std::vector<const Control*> TabOrder(const Window& window);

// The letter after a single "&" in a caption, upper-cased; 0 when none
// ("&&" is a literal ampersand).
char AccessKey(std::string_view caption);

// The caption without its access-key marks ("&&" stays one "&").
std::string PlainCaption(std::string_view caption);

// The smallest client area, from the top-left corner, that holds every
// control whole. A front end whose frame, title and menu bar take more room
// than the design allowed for grows the window to this.
struct TwipsSize {
    int width = 0;
    int height = 0;
};
TwipsSize ControlsExtent(const Window& window);

// A one-line caption wider than its label, as a screen's fonts measure it:
// the label grows on the side away from its alignment (both sides when
// centred), so the text keeps its anchor and shows whole. A caption that
// fits leaves the label as designed.
TwipsRect GrowToFit(const TwipsRect& rect, Align align, int textWidth);

}  // namespace kolt::layout
