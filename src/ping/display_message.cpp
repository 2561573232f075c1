/*
 * Shows a message in the main window's message area on the alarm colour and logs it, after tidying
 * the caller's kind, title and message in place. Any exception along the way is logged with its
 * failure number and shown in a message box whose buttons and icon come from the style.
 */
#include "ping/display_message.h"

#include <array>
#include <exception>

#include "app/base/failure_text.h"

namespace kolt {

// Style 1, and any style not listed, falls to a plain OK box with the information icon.
int DisplayMessageBoxFlags(int style) {
    switch (style) {
        case 2: return mb::kYesNo | mb::kIconQuestion | mb::kDefButton2;
        case 3: return mb::kOk | mb::kIconExclamation;
        case 4: return mb::kYesNoCancel | mb::kDefButton2 | mb::kSystemModal;
        case 6: return mb::kYesNo | mb::kIconQuestion;
        case 9: return mb::kOkCancel | mb::kIconHand | mb::kDefButton2;
        default: return mb::kOk | mb::kIconInformation;
    }
}

namespace {
bool AcceptedKind(const std::string& kind) {
    static const std::array<const char*, 8> kinds{"E", "W", "I", "Q", "1", "2", "3", "4"};
    for (const char* k : kinds) {
        if (kind == k) return true;
    }
    return false;
}
}  // namespace

void DisplayMessage(Context& ctx, std::string& kind, std::string& title,
                    std::optional<std::string>& message, int style) {
    int flags = 0;
    try {
        if (title.empty()) title = "<< TITLE >>";
        if (!message || message->empty()) message = "<<Display Message Warning>> Message is Null";
        if (!AcceptedKind(kind)) kind = "E";
        // flags is set before the log and view steps, so a failure in those still shows a box with
        // the style's buttons; a failure before this point leaves flags at 0.
        flags = DisplayMessageBoxFlags(style);
        LogLine(ctx, "-" + *message);
        ctx.view.SetMessageText(*message);
        ctx.view.SetMessageBackground(colours::alarm);
    } catch (const std::exception& e) {
        // The box text is the failure number, a dash, and the exception's own text.
        const std::string error = std::to_string(FailureNumber(e)) + "-" + e.what();
        LogLine(ctx, "-" + error);
        ctx.view.ShowMessageBox(error, "Display Msg ERROR", flags);
    }
}

void DisplayError(Context& ctx, const std::string& text) {
    std::string kind = "E";
    std::string title = " ";
    std::optional<std::string> message = text;
    // Style 1 reaches the default case of DisplayMessageBoxFlags.
    DisplayMessage(ctx, kind, title, message, 1);
}

}  // namespace kolt
