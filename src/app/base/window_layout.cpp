/*
 * Reads a window's layout table without changing it. It looks up a control by name, gives the
 * order Tab visits, finds access keys, measures the area the controls span, and works out how wide
 * a label grows for its caption.
 */
#include "app/base/window_layout.h"

#include <algorithm>
#include <vector>

namespace kolt::layout {

const Control* Find(const Window& window, std::string_view name) {
    for (const Control& c : window.controls) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

std::vector<const Control*> TabOrder(const Window& window) {
    std::vector<const Control*> order;
    for (const Control& c : window.controls) {
        if (c.tab != kNoTab) order.push_back(&c);
    }
    // A stable sort keeps controls that share a tab position in their table order.
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) { return a->tab < b->tab; });
    return order;
}

char AccessKey(std::string_view caption) {
    // The loop stops one short of the end, so a trailing "&" marks no key.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        const char c = caption[i + 1];
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return 0;
}

std::string PlainCaption(std::string_view caption) {
    std::string plain;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // For "&&x", the skip lands on the second "&", which is kept, giving "&x"; a lone "&" at
        // the end is kept as it stands.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        plain += caption[i];
    }
    return plain;
}

TwipsSize ControlsExtent(const Window& window) {
    TwipsSize extent;
    for (const Control& c : window.controls) {
        extent.width = std::max(extent.width, c.rect.right());
        extent.height = std::max(extent.height, c.rect.bottom());
    }
    return extent;
}

TwipsRect GrowToFit(const TwipsRect& rect, Align align, int textWidth) {
    if (textWidth <= rect.width) return rect;
    const int extra = textWidth - rect.width;
    TwipsRect grown = rect;
    grown.width = textWidth;
    switch (align) {
        case Align::Left: break;
        case Align::Right: grown.left -= extra; break;
        // With an odd extra, the right side takes the larger half: growing width 100 to 103 moves
        // left by 1 and right by 2.
        case Align::Centre: grown.left -= extra / 2; break;
    }
    return grown;
}

}  // namespace kolt::layout
