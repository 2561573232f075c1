/*
 * Shows a blocking system message box: SystemFlags turns the logic's mb:: bits into MessageBoxW
 * style bits, and ShowMessageBox adds foreground and modality bits by owner, widens both strings
 * and maps the pressed button back to an answer:: code.
 */
#include "app/base/win32/message_box.h"

#include "app/base/main_view.h"
#include "app/base/win32/win32_text.h"

namespace kolt::win32 {

UINT SystemFlags(int flags) {
    UINT system = 0;
    // The low four bits choose the button set; an unlisted value, zero included, gives a lone OK.
    switch (flags & 0x0F) {
        case mb::kOkCancel: system |= MB_OKCANCEL; break;
        case mb::kYesNoCancel: system |= MB_YESNOCANCEL; break;
        case mb::kYesNo: system |= MB_YESNO; break;
        default: system |= MB_OK; break;
    }
    // The next four bits choose one icon; an unlisted value gives none.
    switch (flags & 0xF0) {
        case mb::kIconHand: system |= MB_ICONHAND; break;
        case mb::kIconQuestion: system |= MB_ICONQUESTION; break;
        case mb::kIconExclamation: system |= MB_ICONEXCLAMATION; break;
        case mb::kIconInformation: system |= MB_ICONINFORMATION; break;
        default: break;
    }
    if ((flags & mb::kDefButton2) != 0) system |= MB_DEFBUTTON2;
    if ((flags & mb::kSystemModal) != 0) system |= MB_SYSTEMMODAL;
    return system;
}

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, int flags) {
    UINT system = SystemFlags(flags);
    // A box whose owner hides in the tray would open behind other programs.
    if (owner == nullptr || !IsWindowVisible(owner)) system |= MB_SETFOREGROUND | MB_TOPMOST;
    // With no owner, MB_TASKMODAL makes the box modal to this thread's top-level windows.
    if (owner == nullptr) system |= MB_TASKMODAL;
    const std::wstring wideText = Widen(text);
    const std::wstring wideCaption = Widen(caption);
    switch (MessageBoxW(owner, wideText.c_str(), wideCaption.c_str(), system)) {
        case IDCANCEL: return answer::kCancel;
        case IDYES: return answer::kYes;
        case IDNO: return answer::kNo;
        default: return answer::kOk;
    }
}

}  // namespace kolt::win32
