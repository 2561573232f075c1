// Messages in the main window: the message box shows the text on red and the
// log keeps it.
#pragma once

#include <optional>
#include <string>

#include "app/base/context.h"

namespace kolt {

// The buttons and icon of the box shown when the display itself fails.
int DisplayMessageBoxFlags(int style);

// Replaces the message box text with the message, paints the box red and
// logs the message. Tidies the caller's arguments: an empty title becomes
// "<< TITLE >>", a missing or empty message a warning text, and a kind
// letter outside E W I Q 1 2 3 4 becomes "E".
void DisplayMessage(Context& ctx, std::string& kind, std::string& title,
                    std::optional<std::string>& message, int style);

// The usual call: kind "E", title " ", style 1.
void DisplayError(Context& ctx, const std::string& text);

}  // namespace kolt
