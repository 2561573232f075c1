/*
 * Builds the About box's two long texts from fixed tables. The command summary puts a separator
 * only between lines, while the disclaimer indents each paragraph and closes it with a blank line.
 */
#include "about/about_texts.h"

#include <array>

namespace kolt {

std::string CommandSummary() {
    static constexpr std::array<const char*, 5> kLines = {
        "START     - start the pinger",
        "STATUS   - display the number of pings",
        "HELP         - online help",
        "RESTORE - display the main pinger screen",
        "EXIT          - stops the pinger",
    };
    std::string text;
    for (const char* line : kLines) {
        // The CR goes only between lines, so five lines give four separators and no trailing
        // break.
        if (!text.empty()) text += '\r';
        text += line;
    }
    return text;
}

std::string DisclaimerText() {
    static constexpr std::array<const char*, 4> kParagraphs = {
        // Who owns it and what others may do with it, as LICENSE (MIT) says.
        "Ruduzo was written by Orvenna. Copyright (c) 2026 Kolt Ruduzo developers. The program is "
        "free software under the MIT License.",
        "You may use, copy, change, merge, publish, pass on, sublicense and sell copies of the "
        "program, free of charge or not, as long as the copyright notice and this permission go "
        "along with every copy or substantial part of it.",
        "The program comes as it is, without a warranty of any kind, spoken or implied. Whatever "
        "harm its use may do to your computer, your data or your connection is yours alone to "
        "answer for.",
        "Keeping or using this program means that you accept this disclaimer.",
    };
    std::string text;
    for (const char* paragraph : kParagraphs) {
        // Every paragraph, the last included, gets the indent and the closing CR LF CR LF, so the
        // text ends with an empty line after the fourth paragraph.
        text += "    ";
        text += paragraph;
        text += "\r\n\r\n";
    }
    return text;
}

}  // namespace kolt
