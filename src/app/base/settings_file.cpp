#include "app/base/settings_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/base/platform.h"
#include "app/base/text.h"

namespace kolt {

namespace {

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

std::vector<std::string> ReadLines(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::string ReadIniValue(const std::string& file, const std::string& section,
                         const std::string& key) {
    bool inSection = false;
    for (const std::string& line : ReadLines(file)) {
        std::string name;
        if (SectionName(line, name)) {
            if (inSection) break;
            inSection = SameText(name, section);
            continue;
        }
        std::string k;
        std::string v;
        if (inSection && KeyOf(line, k, v) && SameText(k, key)) return CutToChars(v, kMaxIniValueChars);
    }
    return {};
}

bool WriteIniValue(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) {
    const std::string cleanSection = WithoutControlChars(section);
    const std::string cleanKey = WithoutControlChars(key);
    const std::string entry = cleanKey + "=" + WithoutControlChars(value);

    std::vector<std::string> lines = ReadLines(file);
    std::ptrdiff_t sectionAt = -1;
    std::ptrdiff_t lastEntryOfSection = -1;
    bool written = false;
    for (std::size_t i = 0; i < lines.size() && !written; ++i) {
        std::string name;
        if (SectionName(lines[i], name)) {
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
        if (KeyOf(lines[i], k, v)) {
            if (SameText(k, cleanKey)) {
                lines[i] = entry;
                written = true;
            }
            lastEntryOfSection = static_cast<std::ptrdiff_t>(i);
        } else if (!Trim(lines[i]).empty()) {
            lastEntryOfSection = static_cast<std::ptrdiff_t>(i);
        }
    }
    if (!written) {
        if (sectionAt >= 0) {
            lines.insert(lines.begin() + lastEntryOfSection + 1, entry);
        } else {
            lines.push_back("[" + cleanSection + "]");
            lines.push_back(entry);
        }
    }

    std::ostringstream text;
    for (const std::string& line : lines) text << line << "\n";
    const std::string temporary = file + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);  // text mode: CR LF on Windows
        if (!out) return false;
        out << text.str();
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (!platform::ReplaceWholeFile(temporary, file)) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace kolt
