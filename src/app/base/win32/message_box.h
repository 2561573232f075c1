// The program's message boxes: the logic's mb:: flags mapped onto the
// system's box in this one place. Tests can answer the next box instead of
// a person.
#pragma once

#include "app/base/win32/windows_api.h"

#include <optional>
#include <string>

namespace kolt::win32 {

// Shows the box, owned by `owner` (may be null), and returns the answer as
// the logic counts it (answer::kOk, ...).
int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, int flags);

// The system's flags for the logic's flags.
UINT SystemFlags(int flags);

struct ShownBox {
    std::string text;
    std::string caption;
    int flags = 0;
};

// For tests: the next box is not shown but answered with `answer`, and
// remembered.
void AnswerNextBox(int answer);
std::optional<ShownBox> LastAnsweredBox();

// For the boxes of this layer: the answer a test gave for the next box, if
// it gave one; the box is then remembered as answered.
std::optional<int> TakeTestAnswer(const std::string& text, const std::string& caption, int flags);

}  // namespace kolt::win32
