/*
 * Table-driven tests of ParseCommandLine, which returns a variant holding either a CommandLine or
 * an error string. Each parameterised suite pairs an argument list with the fields expected on
 * success, or with a fragment the error text must contain. Those fields cover web hosts, target
 * range, help, version and start flags, and the history and headless options. One suite passes
 * ToolkitOptions so that a toolkit's own single-dash flags, and their values, are skipped while
 * other single-dash words are still refused. The last tests check UsageText in both layouts and
 * VersionText's single line.
 */
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <sstream>

#include "app/command_line.h"

namespace kolt {
namespace {

// Fields after args are filled by position in the table, so a row that sets start must also spell
// out help and version; a missing targets means no --targets was given.
struct Accepted {
    std::vector<std::string> args;
    std::vector<std::string> webHosts;
    std::optional<std::pair<std::uint32_t, int>> targets;  // network, prefix
    bool help = false;
    bool version = false;
    bool start = false;
};

// Packs four octets with the first in the top byte, the form the parsed network is compared in;
// Ip(10, 1, 0, 0) is 0x0A010000.
constexpr std::uint32_t Ip(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return a << 24 | b << 16 | c << 8 | d;
}

class CommandLineAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(CommandLineAccepts, Options) {
    const auto& c = GetParam();
    const auto parsed = ParseCommandLine(c.args);
    // The streamed message is evaluated only when the check fails, so std::get<std::string> runs
    // only when the variant holds the error.
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << std::get<std::string>(parsed);
    const auto& line = std::get<CommandLine>(parsed);
    EXPECT_EQ(line.options.webHosts, c.webHosts);
    EXPECT_EQ(line.showHelp, c.help);
    EXPECT_EQ(line.showVersion, c.version);
    EXPECT_EQ(line.pressStart, c.start);
    // Asserted so that targets is dereferenced below only when both sides have a value.
    ASSERT_EQ(line.options.targets.has_value(), c.targets.has_value());
    if (c.targets) {
        EXPECT_EQ(line.options.targets->network, c.targets->first);
        EXPECT_EQ(line.options.targets->prefixLength, c.targets->second);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineAccepts,
    testing::Values(
        Accepted{{}, {}, std::nullopt},
        Accepted{{"--web-host", "localhost"}, {"localhost"}, std::nullopt},
        Accepted{{"--web-host", "127.0.0.1:8080", "--web-host=www.example_1-a.org"},
                 {"127.0.0.1:8080", "www.example_1-a.org"}, std::nullopt},
        Accepted{{"--web-host", "h:1", "--web-host", "h:65535"}, {"h:1", "h:65535"}, std::nullopt},
        Accepted{{"--targets", "127.0.0.0/8"}, {}, std::pair{Ip(127, 0, 0, 0), 8}},
        Accepted{{"--targets=10.1.2.3/16"}, {}, std::pair{Ip(10, 1, 0, 0), 16}},  // host bits cleared
        Accepted{{"--targets", "255.255.255.255/0"}, {}, std::pair{0u, 0}},
        Accepted{{"--targets", "203.0.113.7/32"}, {}, std::pair{Ip(203, 0, 113, 7), 32}},
        Accepted{{"-h"}, {}, std::nullopt, true},
        Accepted{{"--version"}, {}, std::nullopt, false, true},
        Accepted{{"--start"}, {}, std::nullopt, false, false, true},
        Accepted{{"--targets", "127.0.0.0/8", "--start"}, {}, std::pair{Ip(127, 0, 0, 0), 8}, false, false, true},
        Accepted{{"--targets", "127.0.0.0/8", "--help", "--web-host", "a.b"},
                 {"a.b"}, std::pair{Ip(127, 0, 0, 0), 8}, true}));

struct Rejected {
    std::vector<std::string> args;
    std::string errorPart;  // the error text must contain this
};

class CommandLineRejects : public testing::TestWithParam<Rejected> {};

TEST_P(CommandLineRejects, WithAClearError) {
    const auto& c = GetParam();
    const auto parsed = ParseCommandLine(c.args);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    // A substring match lets a row pin just the quoted argument or a phrase; control characters
    // are expected escaped as upper-case \xHH, as the \x1B, \x0A and \x09 rows show.
    EXPECT_NE(std::get<std::string>(parsed).find(c.errorPart), std::string::npos)
        << std::get<std::string>(parsed);
}

// Rows cover lone flags, flags given an =value they do not take, and missing values. They also
// cover malformed hosts, ports outside 1 to 65535, and ranges that are not four plain decimal
// octets with a prefix of 0 to 32. The rest are options given twice, and options allowed only
// beside --headless or --history.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRejects,
    testing::Values(
        Rejected{{"--verbose"}, "unknown argument \"--verbose\""},
        Rejected{{"stray"}, "unknown argument \"stray\""},
        Rejected{{"--help=yes"}, "unknown argument"},
        Rejected{{"--start=1"}, "--start takes no value"},
        Rejected{{"--version=2"}, "unknown argument"},
        Rejected{{"-x"}, "unknown argument \"-x\""},
        Rejected{{"-platform", "offscreen"}, "unknown argument \"-platform\""},  // no toolkit named
        Rejected{{"--web-host"}, "--web-host needs a value"},
        Rejected{{"--targets"}, "--targets needs a value"},
        Rejected{{"--web-host", ""}, "\"\" is not a host name"},
        Rejected{{"--web-host", "a b"}, "\"a b\" is not a host name"},
        Rejected{{"--web-host", "user@host"}, "is not a host name"},
        Rejected{{"--web-host", "host/path"}, "is not a host name"},
        Rejected{{"--web-host", "http://host"}, "\"//host\" is not a port number"},
        Rejected{{"--web-host", "a..b"}, "is not a host name"},
        Rejected{{"--web-host", "-a.b"}, "is not a host name"},
        Rejected{{"--web-host", "1.2.3"}, "is not a host name"},
        Rejected{{"--web-host", "1.2.3.256"}, "is not a host name"},
        Rejected{{"--web-host", "010.0.0.1"}, "is not a host name"},  // octal to other tools
        Rejected{{"--web-host", "[::1]:80"}, "is not a host name"},
        Rejected{{"--web-host", "evil\x1b[2Jhost"}, "\"evil\\x1B[2Jhost\""},
        Rejected{{"--web-host", "host\nsecond"}, "\"host\\x0Asecond\""},
        Rejected{{"--web-host", "host:"}, "\"\" is not a port number"},
        Rejected{{"--web-host", "host:0"}, "\"0\" is not a port number"},
        Rejected{{"--web-host", "host:65536"}, "\"65536\" is not a port number"},
        Rejected{{"--web-host", "host:+80"}, "is not a port number"},
        Rejected{{"--web-host", "host:80:81"}, "is not a port number"},
        Rejected{{"--targets", "127.0.0.0"}, "\"127.0.0.0\" is not an IPv4 range"},
        Rejected{{"--targets", "127.0.0.0/33"}, "is not an IPv4 range"},
        Rejected{{"--targets", "127.0.0.0/"}, "is not an IPv4 range"},
        Rejected{{"--targets", "127.0.0/8"}, "is not an IPv4 range"},
        Rejected{{"--targets", "256.0.0.0/8"}, "is not an IPv4 range"},
        Rejected{{"--targets", "010.0.0.1/8"}, "is not an IPv4 range"},
        Rejected{{"--targets", "10.0.0.0/-1"}, "is not an IPv4 range"},
        Rejected{{"--targets", "1.2.3.4/8", "--targets", "1.2.3.4/8"}, "only once"},
        Rejected{{"--web-host", "ok", "--bogus"}, "unknown argument \"--bogus\""},
        Rejected{{"--headless=1"}, "--headless takes no value"},
        Rejected{{"--headless", "--log=yes"}, "--log takes no value"},
        Rejected{{"--log"}, "--log is only for --headless"},
        Rejected{{"--name", "Ann"}, "--name is only for --headless"},
        Rejected{{"--headless", "--name"}, "--name needs a value"},
        Rejected{{"--headless", "--name", ""}, "\"\" is not a name"},
        Rejected{{"--headless", "--name", "A\tB"}, "\"A\\x09B\" is not a name"},
        Rejected{{"--headless", "--name", "A", "--name=B"}, "--name may be given only once"},
        Rejected{{"--history=1"}, "--history takes no value"},
        Rejected{{"--csv"}, "--csv is only for --history"},
        Rejected{{"--days", "3"}, "--days is only for --history"},
        Rejected{{"--history", "--days", "0"}, "\"0\" is not a number of days"},
        Rejected{{"--history", "--days=3661"}, "is not a number of days"},
        Rejected{{"--history", "--days", "-1"}, "is not a number of days"},
        Rejected{{"--history", "--days"}, "--days needs a value"},
        Rejected{{"--history", "--headless"}, "--history prints and ends: not with --headless"},
        Rejected{{"--start", "--history"}, "not with --start"}));

// --history and what goes with it.
struct History {
    std::vector<std::string> args;
    bool csv = false;
    // Seven is the value expected when --days is absent; the tables accept 1 and 3660 and refuse 0
    // and 3661.
    int days = 7;
};

class CommandLineHistory : public testing::TestWithParam<History> {};

TEST_P(CommandLineHistory, Options) {
    const auto& c = GetParam();
    const auto parsed = ParseCommandLine(c.args);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << std::get<std::string>(parsed);
    const auto& line = std::get<CommandLine>(parsed);
    EXPECT_TRUE(line.history);
    EXPECT_EQ(line.historyCsv, c.csv);
    EXPECT_EQ(line.historyDays, c.days);
}

// --csv and --days may come before --history, so the only-for-history check cannot be made as each
// word is read.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineHistory,
                         testing::Values(History{{"--history"}}, History{{"--csv", "--history"}, true},
                                         History{{"--history", "--days", "30"}, false, 30},
                                         History{{"--days=1", "--history", "--csv"}, true, 1},
                                         History{{"--history", "--days", "3660"}, false, 3660}));

// The program without windows and what only it takes.
struct Headless {
    std::vector<std::string> args;
    bool log = false;
    std::optional<std::string> name;
};

class CommandLineHeadless : public testing::TestWithParam<Headless> {};

TEST_P(CommandLineHeadless, Options) {
    const auto& c = GetParam();
    const auto parsed = ParseCommandLine(c.args);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << std::get<std::string>(parsed);
    const auto& line = std::get<CommandLine>(parsed);
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.log, c.log);
    // A service manager restarts it after a failure: its log keeps the
    // lines before.
    EXPECT_EQ(line.options.logKeepsEarlier, c.log);
    EXPECT_EQ(line.name, c.name);
}

// --name=--log sets the name to the text --log rather than turning logging on. A name with a space
// or a non-ASCII letter is accepted, while a tab is refused in the rejection table.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineHeadless,
    testing::Values(Headless{{"--headless"}},
                    Headless{{"--log", "--headless"}, true},
                    Headless{{"--headless", "--name", "Ann Lee"}, false, "Ann Lee"},
                    Headless{{"--name=--log", "--headless"}, false, "--log"},
                    Headless{{"--headless", "--log", "--name", "Zoë", "--targets", "127.0.0.0/8"}, true, "Zoë"}));

TEST(CommandLineHeadless, IsOffUnlessAsked) {
    const auto parsed = ParseCommandLine({"--start"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
    EXPECT_FALSE(std::get<CommandLine>(parsed).headless);
    EXPECT_FALSE(std::get<CommandLine>(parsed).log);
    EXPECT_FALSE(std::get<CommandLine>(parsed).options.logKeepsEarlier) << "the window's log starts afresh";
    // name is an optional, so this checks that it holds no value.
    EXPECT_FALSE(std::get<CommandLine>(parsed).name);
}

// A toolkit's own options are left to it, values included; anything else
// with a single dash is still refused.
struct WithToolkit {
    std::vector<std::string> args;
    std::string errorPart;  // empty: accepted
    bool help = false;
};

class CommandLineWithToolkit : public testing::TestWithParam<WithToolkit> {};

TEST_P(CommandLineWithToolkit, LeavesTheToolkitsOptions) {
    // The first list holds words accepted on their own, -style= covering -style=fusion. The second
    // holds words whose value is the next argument, consumed even when it reads like --help.
    // -reverse=1 and -stylesheet are still refused.
    const ToolkitOptions toolkit{{"-reverse", "-style="}, {"-platform", "-style"}};
    const auto& c = GetParam();
    const auto parsed = ParseCommandLine(c.args, toolkit);
    if (c.errorPart.empty()) {
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<CommandLine>(parsed).showHelp, c.help);
    } else {
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_NE(std::get<std::string>(parsed).find(c.errorPart), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineWithToolkit,
    testing::Values(
        WithToolkit{{"-platform", "offscreen", "-reverse", "-style=fusion", "-style", "x", "--help"}, "", true},
        WithToolkit{{"-platform", "--help"}, "", false},  // the toolkit's value, not ours
        WithToolkit{{"-platform"}, "-platform needs a value"},
        WithToolkit{{"-platform", "offscreen", "-x"}, "unknown argument \"-x\""},
        WithToolkit{{"-reverse=1"}, "unknown argument \"-reverse=1\""},
        WithToolkit{{"-stylesheet", "a.qss"}, "unknown argument \"-stylesheet\""}));

// Besides each option, the usage must name the signals the program reacts to; only presence is
// checked, not order.
TEST(CommandLineUsage, NamesTheOptionsAndWhatTheProgramDoes) {
    const std::string usage = UsageText();
    for (const char* part :
         {"--web-host HOST[:PORT]", "--targets CIDR", "--start", "--headless", "--log", "--name NAME", "--history",
          "--csv", "--days N", "SIGTERM",
          "SIGHUP", "SIGUSR1", "--help", "--version", "off by default", "ping"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

// The words in order, whatever the spacing and line breaks.
std::string Words(const std::string& text) {
    // Runs of spaces and newlines collapse to one space and leading ones are dropped, but a
    // trailing run still leaves one space, so both texts must end alike to compare equal.
    std::string words;
    for (const char c : text) {
        if (c == ' ' || c == '\n') {
            if (!words.empty() && words.back() != ' ') words += ' ';
        } else {
            words += c;
        }
    }
    return words;
}

TEST(CommandLineUsage, ConsoleAndMessageBoxSayTheSameLaidOutForEach) {
    const std::string console = UsageText(UsageLayout::Console);
    const std::string box = UsageText(UsageLayout::MessageBox);
    EXPECT_EQ(UsageText(), console);
    EXPECT_EQ(Words(box), Words(console));
    // The console's lines fit 80 columns and its descriptions one column.
    std::istringstream lines(console);
    std::size_t wrapped = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        // A line that starts with 26 spaces is a description carried on under the description
        // column; rfind at position 0 tests only that prefix.
        if (line.rfind(std::string(26, ' '), 0) == 0) ++wrapped;
    }
    EXPECT_GT(wrapped, 0u) << "no description goes on to a second line";
    // In the box every paragraph is one line for the box to wrap, and each
    // option's name stands on a line of its own above its whole text.
    EXPECT_EQ(box.find("  "), std::string::npos) << "column padding in the box";
    // The first string shows the whole description on one line straight after the option's name;
    // the second needs -h to begin a line and its text to follow on the next.
    for (const char* option : {"--web-host HOST[:PORT]\ncheck the connection by opening http://HOST[:PORT] "
                                     "instead of the built-in list of web sites; may be given more than once\n",
                                     "\n-h, --help\nshow this text and exit\n"}) {
        EXPECT_NE(box.find(option), std::string::npos) << option;
    }
}

TEST(CommandLineVersion, IsOneLineWithTheProgramsNameAndVersion) {
    const std::string version = VersionText();
    // regex_match spans the whole string, so exactly one trailing newline is allowed and the
    // version must be three dot-separated numbers.
    EXPECT_TRUE(std::regex_match(version, std::regex("koltpinger \\(Kolt Ruduzo\\) [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version;
}

}  // namespace
}  // namespace kolt
