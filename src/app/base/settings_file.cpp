#include "app/base/settings_file.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "app/base/text.h"

namespace kolt {

namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// One line of the file as found: its text and the end it had ("\n",
// "\r\n", or nothing on a last line without one).
struct Line {
    std::string text;
    std::string end;
};

std::vector<Line> SplitLines(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back({bytes.substr(start), ""});
            break;
        }
        const bool crlf = lf > start && bytes[lf - 1] == '\r';
        lines.push_back({bytes.substr(start, lf - start - (crlf ? 1 : 0)), crlf ? "\r\n" : "\n"});
        start = lf + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& line : lines) out += line.text + line.end;
    return out;
}

// The end the file's lines have, for lines added to it.
std::string LineEndOf(const std::vector<Line>& lines) {
    for (const Line& line : lines)
        if (!line.end.empty()) return line.end;
    return platform::NativeLineEnd();
}

// A line's text as the parser sees it: without a byte order mark.
std::string Parsed(const std::vector<Line>& lines, std::size_t i) {
    const std::string& t = lines[i].text;
    return (i == 0 && t.rfind(kByteOrderMark, 0) == 0) ? t.substr(3) : t;
}

std::string Trim(const std::string& s) {
    const auto notBlank = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\r'; };
    const auto b = std::find_if(s.begin(), s.end(), notBlank);
    const auto e = std::find_if(s.rbegin(), s.rend(), notBlank).base();
    return b < e ? std::string(b, e) : std::string();
}

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// "[name]" -> name; anything else -> nothing.
bool SectionName(const std::string& line, std::string& name) {
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return false;
    const auto close = t.find(']');
    if (close == std::string::npos) return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

bool KeyOf(const std::string& line, std::string& key, std::string& value) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    return !key.empty();
}

// A section or key name as both the reader and the writer use it: without
// control characters and surrounding blanks, as a line of the file holds it.
std::string NameAsStored(const std::string& name) { return Trim(WithoutControlChars(name)); }

// Why a section or key (as stored) cannot be written so that it reads back
// as itself; empty when it can. A name the writer refuses is never found by
// the reader either.
std::string NameProblem(const std::string& section, const std::string& key) {
    if (section.empty()) return "the section name is empty";
    if (section.find(']') != std::string::npos) return "the section name holds \"]\"";
    if (key.empty()) return "the key is empty";
    if (key.find('=') != std::string::npos) return "the key holds \"=\"";
    if (key.front() == '[') return "the key starts with \"[\"";
    return {};
}

}  // namespace

platform::FileContent ReadSettingsFile(const std::string& path) {
    return platform::ReadWholeFile(path, kMaxSettingsBytes);
}

std::string IniValueIn(const std::string& fileBytes, const std::string& sectionName, const std::string& keyName) {
    const std::string section = NameAsStored(sectionName);
    const std::string key = NameAsStored(keyName);
    if (!NameProblem(section, key).empty()) return {};
    const std::vector<Line> lines = SplitLines(fileBytes);
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = Parsed(lines, i);
        std::string name;
        if (SectionName(line, name)) {
            if (inSection) break;
            inSection = SameText(name, section);
            continue;
        }
        std::string k;
        std::string v;
        if (inSection && KeyOf(line, k, v) && SameText(k, key))
            return CutToChars(Utf8FromStoredText(v), kMaxIniValueChars);
    }
    return {};
}

std::string ReadIniValue(const std::string& file, const std::string& section,
                         const std::string& key) {
    const platform::FileContent content = ReadSettingsFile(file);
    if (content.state != platform::FileContent::State::Read) return {};
    return IniValueIn(content.bytes, section, key);
}

bool WriteIniValue(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value, std::string& whyNot, const SettingsReader& read) {
    const std::string cleanSection = NameAsStored(section);
    const std::string cleanKey = NameAsStored(key);
    whyNot = NameProblem(cleanSection, cleanKey);
    if (!whyNot.empty()) return false;

    // What cannot be read whole cannot be rewritten without losing the rest.
    const platform::FileContent content = read(file);
    if (content.state == platform::FileContent::State::Unreadable) {
        whyNot = "it could not be read: " + content.reason;
        return false;
    }
    std::vector<Line> lines = SplitLines(content.bytes);
    const std::string lineEnd = LineEndOf(lines);
    const std::string entry = cleanKey + "=" + WithoutControlChars(value);

    std::ptrdiff_t sectionAt = -1;
    std::ptrdiff_t lastEntryOfSection = -1;
    bool written = false;
    for (std::size_t i = 0; i < lines.size() && !written; ++i) {
        const std::string line = Parsed(lines, i);
        std::string name;
        if (SectionName(line, name)) {
            if (sectionAt >= 0) break;
            if (SameText(name, cleanSection)) {
                sectionAt = static_cast<std::ptrdiff_t>(i);
                lastEntryOfSection = sectionAt;
            }
            continue;
        }
        if (sectionAt < 0) continue;
        std::string k;
        std::string v;
        if (KeyOf(line, k, v)) {
            if (SameText(k, cleanKey)) {
                lines[i].text = entry;  // its line end stays
                written = true;
            }
            lastEntryOfSection = static_cast<std::ptrdiff_t>(i);
        } else if (!Trim(line).empty()) {
            lastEntryOfSection = static_cast<std::ptrdiff_t>(i);
        }
    }
    if (!written) {
        if (sectionAt >= 0) {
            // The new line takes the place of the file's end after the
            // section's last line: a file without a final line end keeps
            // having none.
            Line& before = lines[static_cast<std::size_t>(lastEntryOfSection)];
            Line added{entry, before.end.empty() ? std::string() : lineEnd};
            if (before.end.empty()) before.end = lineEnd;
            lines.insert(lines.begin() + lastEntryOfSection + 1, added);
        } else {
            if (!lines.empty() && lines.back().end.empty()) lines.back().end = lineEnd;
            lines.push_back({"[" + cleanSection + "]", lineEnd});
            lines.push_back({entry, lineEnd});
        }
    }
    return platform::ReplaceFileContent(file, JoinLines(lines), whyNot);
}

bool WriteIniValue(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) {
    std::string whyNot;
    return WriteIniValue(file, section, key, value, whyNot);
}

}  // namespace kolt
