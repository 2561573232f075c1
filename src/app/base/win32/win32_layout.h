// Builds a window's controls from its layout table (app/base/window_layout.h) at
// the display's real density, and keeps them placed when it changes.
#pragma once

#include "app/base/win32/windows_api.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/base/window_layout.h"

namespace kolt::win32 {

// Dots per inch of the monitor the window is on (of the system before the
// window exists).
int DpiOf(HWND window);

RECT ToPixels(const layout::TwipsRect& r, int dpi);

// Fonts by description and density, deleted with the cache.
class FontCache {
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();
    HFONT Get(const layout::Font& font, int dpi);
    void Clear();

private:
    std::map<std::wstring, HFONT> fonts_;
};

// The outer size that gives a client area of the given twips, with the
// window's frame, title and menu bar at that density.
SIZE OuterForClient(int clientWidthTwips, int clientHeightTwips, DWORD style, DWORD exStyle, bool hasMenu, int dpi);

// Paints a control of kind Link (owner-drawn, so it is drawn exactly as
// its caption was measured): its text in `colour` on the dialog face.
void DrawLink(const DRAWITEMSTRUCT& item, HFONT font, COLORREF colour, layout::Align align);

// The controls of one window, made from its table.
class BuiltWindow {
public:
    // Window class of the controls of kind Grid (registered by their owner).
    static constexpr const wchar_t* kGridClass = L"KoltRuduzoGrid";

    BuiltWindow() = default;
    BuiltWindow(const BuiltWindow&) = delete;
    BuiltWindow& operator=(const BuiltWindow&) = delete;

    // Creates every control as a child of `parent`, in tab order so that
    // Tab and the access keys follow it, with its caption, font, tooltip and
    // place. Control ids start at `firstId` in table order.
    void Build(HWND parent, const layout::Window& table, int firstId);

    // A control of the built table (null before Build).
    template <layout::ControlId Id>
    HWND Get(Id control) const {
        const Entry* e = EntryOf(control);
        return e != nullptr ? e->hwnd : nullptr;
    }
    template <layout::ControlId Id>
    int IdOf(Id control) const {
        const Entry* e = EntryOf(control);
        return e != nullptr ? e->id : 0;
    }
    // The control made for that entry of the table, for code that walks
    // the table; null for an entry of another table.
    HWND HandleOf(const layout::Control& control) const;
    const layout::Control* ControlOf(HWND control) const;
    const layout::Window& table() const { return *table_; }
    int dpi() const { return dpi_; }

    // Moves a control (twips), remembered for a change of density.
    template <layout::ControlId Id>
    void Place(Id control, const layout::TwipsRect& rect) {
        if (Entry* e = EntryOf(control)) Place(*e, rect);
    }

    // Sets a label's caption; a one-line caption wider than the label
    // makes it grow (layout::GrowToFit), as fonts differ between systems.
    template <layout::ControlId Id>
    void SetCaption(Id control, const std::wstring& text) {
        if (Entry* e = EntryOf(control)) SetCaption(*e, text);
    }

    // After WM_DPICHANGED: new fonts, every control placed afresh.
    void Rescale(int dpi);

    HFONT FontFor(const layout::Control& control);

private:
    struct Entry {
        const layout::Control* entry;
        HWND hwnd;
        int id;
        layout::TwipsRect place;
        layout::TwipsRect designed;  // the place before any fitting
    };
    // Entries are in the table's order; none for another window's control.
    template <layout::ControlId Id>
    const Entry* EntryOf(Id control) const {
        const std::size_t i = layout::IndexOf(control);
        return table_ == &TableOf(control) && i < entries_.size() ? &entries_[i] : nullptr;
    }
    template <layout::ControlId Id>
    Entry* EntryOf(Id control) {
        return const_cast<Entry*>(std::as_const(*this).EntryOf(control));
    }
    void Place(Entry& e, const layout::TwipsRect& rect);
    void SetCaption(Entry& e, const std::wstring& text);
    void ApplyFont(const Entry& e);
    void FitCaption(Entry& e);

    HWND parent_ = nullptr;
    const layout::Window* table_ = nullptr;
    int dpi_ = 96;
    std::vector<Entry> entries_;
    HWND tooltip_ = nullptr;
    FontCache fonts_;
};

}  // namespace kolt::win32
