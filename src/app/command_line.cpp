/*
 * Turns the program's arguments into a CommandLine or a one-line error, and produces the --help
 * and --version texts. ParseCommandLine walks the arguments once. At each one it lets the toolkit
 * claim its own first, then splits --option=value, then checks each value with the small parsers
 * above it (Decimal, IsHost, ParseTargets). The first problem found ends the walk with its text.
 * Combinations of options are checked only after every argument has been read. The help text lives
 * once in kOptionHelp and is laid out either in columns for a console or as one paragraph per line
 * for a message box.
 */
#include "app/command_line.h"

#include "app/start_at_login.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "app/base/dotted_quad.h"
#include "app/base/text.h"
#include "app/version.h"

namespace kolt {

namespace {

constexpr const char* kWebHostOption = "--web-host";
constexpr const char* kTargetsOption = "--targets";
constexpr const char* kHeadlessOption = "--headless";
constexpr const char* kLogOption = "--log";
constexpr const char* kNameOption = "--name";
constexpr const char* kHistoryOption = "--history";
constexpr const char* kCsvOption = "--csv";
constexpr const char* kDaysOption = "--days";

// Error texts end up on a terminal: show anything that is not printable
// ASCII as \xNN, so an argument cannot carry escape sequences through.
std::string Shown(const std::string& text) {
    // Quotes the text and writes every byte outside 0x20..0x7E, and also the backslash and the
    // double quote, as \xNN. An ESC byte becomes \x1B and a quote becomes \x22, so the quotes
    // around the result always end it unambiguously.
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            // High nibble then low nibble: byte 0xE9 gives 'E' then '9'.
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out + "\"";
}

// A decimal number of 1 to `maxDigits` digits, no sign, no blanks.
std::optional<std::uint32_t> Decimal(const std::string& text, std::size_t maxDigits) {
    // The digit limit keeps the value within 32 bits: callers allow 5, 4 or 2 digits, so 99999 is
    // the largest value ever built. A leading '+', '-' or blank fails the digit test.
    if (text.empty() || text.size() > maxDigits || !std::all_of(text.begin(), text.end(), IsAsciiDigit))
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) value = value * 10 + static_cast<std::uint32_t>(c - '0');
    return value;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        // Each separator yields a split, so empty pieces are kept: "a..b" gives "a", "", "b", and
        // "" gives one empty piece. The last piece is taken with npos as its end, which substr
        // clips to the end of the text.
        const auto at = text.find(separator, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

bool IsHostLabel(const std::string& label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    return std::all_of(label.begin(), label.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsAsciiDigit(c) || c == '-' || c == '_';
    });
}

// A DNS name or an IPv4 literal. Something made only of digits and dots is
// taken as an address and must be a complete one.
bool IsHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    // Text made only of digits and dots, such as "1.2.3", must parse as a dotted quad, so a name
    // can never look numeric.
    if (std::all_of(host.begin(), host.end(), [](char c) { return IsAsciiDigit(c) || c == '.'; }))
        return ParseDottedQuad(host).has_value();
    // Empty labels fail IsHostLabel, so a leading, trailing or doubled dot rejects the host:
    // "example.com." is refused.
    const auto labels = Split(host, '.');
    return std::all_of(labels.begin(), labels.end(), IsHostLabel);
}

std::optional<std::string> WebHostError(const std::string& value) {
    // Only the first colon splits: "example.org:8080" gives host "example.org" and port text
    // "8080". Without a colon the whole value is the host and no port is checked.
    const auto colon = value.find(':');
    const std::string host = value.substr(0, colon);
    if (!IsHost(host))
        return std::string(kWebHostOption) + ": " + Shown(host) + " is not a host name or IPv4 address";
    if (colon != std::string::npos) {
        const std::string portText = value.substr(colon + 1);
        // At most five digits, then 1..65535: "0", "65536" and the empty text after a trailing
        // colon are all refused.
        const auto port = Decimal(portText, 5);
        if (!port || *port < 1 || *port > 65535)
            return std::string(kWebHostOption) + ": " + Shown(portText) + " is not a port number (1-65535)";
    }
    return std::nullopt;
}

std::variant<TargetRange, std::string> ParseTargets(const std::string& value) {
    const auto slash = value.find('/');
    const auto address = ParseDottedQuad(value.substr(0, slash));
    // The length parsed only where there is one: GCC takes an empty optional
    // from a conditional expression for a read of uninitialised memory.
    const auto length = Decimal(slash == std::string::npos ? std::string() : value.substr(slash + 1), 2);
    // Without a slash, the empty text fails Decimal, so a bare address without /len is refused.
    if (!address || !length || *length > 32)
        return std::string(kTargetsOption) + ": " + Shown(value) +
               " is not an IPv4 range a.b.c.d/len with len 0-32";
    const std::uint32_t mask = *length == 0 ? 0 : ~std::uint32_t{0} << (32 - *length);
    return TargetRange{*address & mask, static_cast<int>(*length)};
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

enum class ToolkitArg { NotTheToolkits, Taken, LacksItsValue };

// Whether args[i] is the toolkit's; steps i onto its value when it takes one.
ToolkitArg TakeToolkitOption(const std::vector<std::string>& args, std::size_t& i,
                             const ToolkitOptions& toolkit) {
    const std::string& arg = args[i];
    if (Contains(toolkit.withValue, arg)) {
        // A value-taking toolkit option given as the last argument is reported as an error instead
        // of being passed to the toolkit.
        if (i + 1 >= args.size()) return ToolkitArg::LacksItsValue;
        ++i;
        return ToolkitArg::Taken;
    }
    const bool isFlag = std::any_of(toolkit.flags.begin(), toolkit.flags.end(), [&arg](const std::string& flag) {
        // An entry ending in '=' matches by prefix (rfind at position 0 is a starts-with test);
        // any other entry matches only exactly.
        return !flag.empty() && flag.back() == '=' ? arg.rfind(flag, 0) == 0 : arg == flag;
    });
    return isFlag ? ToolkitArg::Taken : ToolkitArg::NotTheToolkits;
}

}  // namespace

std::variant<CommandLine, std::string> ParseCommandLine(const std::vector<std::string>& args,
                                                        const ToolkitOptions& toolkit) {
    CommandLine result;
    bool daysGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The toolkit gets the first look, before any --option=value splitting, so an argument it
        // names is never read as one of ours.
        switch (TakeToolkitOption(args, i, toolkit)) {
            case ToolkitArg::Taken: continue;
            case ToolkitArg::LacksItsValue: return args[i] + " needs a value";
            case ToolkitArg::NotTheToolkits: break;
        }
        std::string name = args[i];
        std::optional<std::string> value;
        // Only double-dash arguments are split, at their first '='; "-h=x" stays whole and is then
        // reported as unknown.
        if (name.rfind("--", 0) == 0) {
            if (const auto eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name.erase(eq);
            }
        }

        // --help or --version with an attached value is not matched here and ends up below as an
        // unknown argument.
        if ((name == "--help" || name == "-h") && !value) {
            result.showHelp = true;
            continue;
        }
        if (name == "--version" && !value) {
            result.showVersion = true;
            continue;
        }
        if (name == kStartOption) {
            if (value) return std::string(kStartOption) + " takes no value";
            result.pressStart = true;
            continue;
        }
        // The conditional chooses which member the single assignment sets; any of these four flags
        // given with "=value" is refused first.
        if (name == kHeadlessOption || name == kLogOption || name == kHistoryOption || name == kCsvOption) {
            if (value) return name + " takes no value";
            (name == kHeadlessOption ? result.headless
             : name == kLogOption    ? result.log
             : name == kCsvOption    ? result.historyCsv
                                     : result.history) = true;
            continue;
        }
        // From here on only the four value-taking options remain; anything else is reported with
        // its raw text, escaped by Shown.
        if (name != kWebHostOption && name != kTargetsOption && name != kNameOption && name != kDaysOption)
            return "unknown argument " + Shown(args[i]);
        if (!value) {
            // The next argument is taken as the value whatever it looks like, so "--name
            // --headless" names the run "--headless".
            if (i + 1 >= args.size()) return name + " needs a value";
            value = args[++i];
        }

        if (name == kDaysOption) {
            // --days may be repeated; the last valid value wins.
            const auto days = Decimal(*value, 4);
            if (!days || *days < 1 || *days > 3660)
                return name + ": " + Shown(*value) + " is not a number of days (1-3660)";
            result.historyDays = static_cast<int>(*days);
            daysGiven = true;
        } else if (name == kNameOption) {
            if (result.name) return name + " may be given only once";
            // Bytes from 0x80 up pass, so UTF-8 names are kept; only bytes below 0x20 and DEL are
            // refused.
            const bool printable = std::all_of(value->begin(), value->end(),
                                               [](unsigned char c) { return c >= 0x20 && c != 0x7f; });
            if (value->empty() || !printable)
                return name + ": " + Shown(*value) + " is not a name (not empty, no control characters)";
            result.name = *value;
        } else if (name == kWebHostOption) {
            if (auto error = WebHostError(*value)) return *error;
            // Stored as given, host and port together; each repetition adds one more host.
            result.options.webHosts.push_back(*value);
        } else {
            if (result.options.targets) return name + " may be given only once";
            auto range = ParseTargets(*value);
            if (auto* error = std::get_if<std::string>(&range)) return *error;
            result.options.targets = std::get<TargetRange>(range);
        }
    }
    // These checks run only after the whole walk, so the options may come in any order: "--csv
    // --history" is accepted.
    if (!result.history && (result.historyCsv || daysGiven))
        return std::string(result.historyCsv ? kCsvOption : kDaysOption) + " is only for " + kHistoryOption;
    if (result.history && (result.headless || result.pressStart))
        return std::string(kHistoryOption) + " prints and ends: not with " +
               (result.headless ? kHeadlessOption : kStartOption);
    // The window has its own box and its own log switch for these.
    if (!result.headless && (result.log || result.name))
        return std::string(result.log ? kLogOption : kNameOption) + " is only for " + kHeadlessOption;
    // --log also sets logKeepsEarlier, the run option behind "after what earlier runs logged" in
    // the help text.
    result.options.logKeepsEarlier = result.log;
    return result;
}

namespace {

// The one text of --help, laid out two ways below.
constexpr std::string_view kUsageLine = "Usage: koltpinger [OPTION]...";
constexpr std::string_view kAbout =
    "Kolt Ruduzo keeps an idle internet connection from being dropped: after Start it pings a random "
    "internet address every one to seven seconds, comments on every answer, and checks over HTTP now and "
    "then that the connection is still there.";
constexpr std::string_view kOptionsHeading = "Options (all off by default):";
struct OptionHelp {
    std::string_view names;
    std::string_view text;
};
constexpr OptionHelp kOptionHelp[] = {
    {"--web-host HOST[:PORT]",
     "check the connection by opening http://HOST[:PORT] instead of the built-in list of web sites; may be "
     "given more than once"},
    {"--targets CIDR",
     "draw the addresses to ping from this IPv4 range, for example 127.0.0.0/8, instead of from the whole "
     "internet"},
    {"--start", "press Start as soon as the window has loaded"},
    {"--headless",
     "run without a window, a tray or a display: press Start at once, write the message box's lines to "
     "standard output and notices to standard error, and check again by itself after a lost connection; "
     "SIGTERM or SIGINT ends it, SIGHUP reads the settings file again, SIGUSR1 prints the tally"},
    {"--log", "with --headless: log events, as \"Log Events?\" does, but after what earlier runs logged"},
    {"--name NAME", "with --headless: use NAME for this run (not saved)"},
    {"--history",
     "print when the connection was down (the outages) and the share of each day it was up, for the last 7 "
     "days, and exit; works while another copy runs"},
    {"--csv", "with --history: print the recorded checks, runs and pings as CSV instead"},
    {"--days N", "with --history: the last N days instead of 7"},
    {"-h, --help", "show this text and exit"},
    {"--version", "show the program's name and version and exit"},
};

// Console layout: 80 columns, the descriptions in a column of their own.
constexpr std::size_t kConsoleWidth = 80;
// Option names fill the first 26 columns, and the descriptions wrap in the remaining 54.
constexpr std::size_t kTextColumn = 26;

// The words of `text` in lines of at most `width` characters (a longer
// word stands alone), each line after `indent` and ending in a newline.
std::string Wrapped(std::string_view text, std::size_t width, std::string_view firstIndent,
                    std::string_view indent) {
    // Splits only at single blanks and drops empty words, so runs of blanks collapse to one.
    // firstIndent goes before the first emitted line only, chosen by whether `out` is still empty.
    std::string out;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        // A line is closed when a blank plus the next word would pass `width`. With width 10 and
        // "aaaa bbbb cc", "aaaa bbbb" is 9 long, 9+1+2 = 12 > 10, so "cc" starts the next line.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += std::string(out.empty() ? firstIndent : indent) + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + std::string(word);
    }
    if (!line.empty()) out += std::string(out.empty() ? firstIndent : indent) + line + "\n";
    return out;
}

std::string ConsoleUsage() {
    // The about paragraph is wrapped at 72 columns with no indent; the options heading follows
    // after a blank line.
    std::string out = std::string(kUsageLine) + "\n\n" + Wrapped(kAbout, 72, "", "") + "\n" +
                      std::string(kOptionsHeading) + "\n";
    for (const OptionHelp& option : kOptionHelp) {
        std::string names = "  " + std::string(option.names);
        // Pads the names with blanks to column 26 so the first description line starts there;
        // resize would also cut off any longer name.
        names.resize(kTextColumn, ' ');
        // Continuation lines get 26 blanks so they line up under the first description line.
        out += Wrapped(option.text, kConsoleWidth - kTextColumn, names, std::string(kTextColumn, ' '));
    }
    return out;
}

// A message box wraps its lines itself, in a proportional font: every
// paragraph is one line, each option's name above its description.
std::string BoxUsage() {
    // Nothing is wrapped here: each paragraph is one line, and blank lines separate them, leaving
    // the breaking to the box.
    std::string out = std::string(kUsageLine) + "\n\n" + std::string(kAbout) + "\n\n" +
                      std::string(kOptionsHeading) + "\n";
    for (const OptionHelp& option : kOptionHelp) {
        out += "\n" + std::string(option.names) + "\n" + std::string(option.text) + "\n";
    }
    return out;
}

}  // namespace

std::string UsageText(UsageLayout layout) { return layout == UsageLayout::MessageBox ? BoxUsage() : ConsoleUsage(); }

std::string VersionText() {
    return std::string(kProgramName) + " (Kolt Ruduzo) " + kProgramVersion + "\n";
}

std::int64_t TestMinuteSeconds() {
    // Unset gives the real 60 seconds, and so does any text that is not a whole number from 1 to
    // 60: "abc", "5s", "0" and "61" all fall back to 60. strtol skips leading blanks and accepts a
    // sign, so " 5" and "+5" both give 5.
    const char* value = std::getenv("KOLTPINGER_TEST_MINUTE_SECONDS");
    if (value == nullptr) return 60;
    char* end = nullptr;
    const long seconds = std::strtol(value, &end, 10);
    return end != value && *end == '\0' && seconds >= 1 && seconds <= 60 ? seconds : 60;
}

}  // namespace kolt
