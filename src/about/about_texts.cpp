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
        if (!text.empty()) text += '\r';
        text += line;
    }
    return text;
}

std::string DisclaimerText() {
    static constexpr std::array<const char*, 4> kParagraphs = {
        "Ruduzo was written by Orvenna and belongs to Orvenna. Every right in the program, "
        "its pictures and its words stays with its owner.",
        "You may copy the program and hand it on to anyone, as long as you ask nothing for it "
        "and pass it on whole. You may not change it, take it apart or reverse-assemble it.",
        "The program comes as it is, without a warranty of any kind, spoken or implied. Whatever "
        "harm its use may do to your computer, your data or your connection is yours alone to "
        "answer for.",
        "Keeping or using this program means that you accept this disclaimer.",
    };
    std::string text;
    for (const char* paragraph : kParagraphs) {
        text += "    ";
        text += paragraph;
        text += "\r\n\r\n";
    }
    return text;
}

}  // namespace kolt
