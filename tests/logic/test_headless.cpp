// The program without windows: how the message box's texts become lines on
// standard output, notices lines on standard error, and how the program
// starts, keeps checking after a lost line, and answers its signals.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/headless_program.h"
#include "app/headless/headless_text.h"
#include "app/headless/headless_view.h"
#include "app/headless/stream_lines.h"
#include "app/troubles.h"
#include "fakes.h"
#include "ping/result_kinds.h"
#include "status/status_tally.h"

namespace kolt {
namespace {

using namespace test;

std::vector<std::string> Lines(const std::ostringstream& stream) {
    std::vector<std::string> lines;
    std::istringstream in(stream.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool HasLineStartingWith(const std::vector<std::string>& lines, const std::string& start) {
    for (const auto& line : lines)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

// What the box is told, step by step, and what standard output holds after
// each step of the loop (Step: the loop's current step is over).
enum class Op { Set, Append, Prepend, Step, Checking, Running };
struct Call {
    Op op;
    std::string text;
};
struct LinesCase {
    const char* name;
    std::vector<Call> calls;
    std::vector<std::string> out;
    std::vector<std::string> outBeforeLastStep;  // what was out before the last Step
};

class HeadlessLines : public testing::TestWithParam<LinesCase> {};

TEST_P(HeadlessLines, GoOutOneLineEachOldestFirst) {
    const auto& c = GetParam();
    FakeClock clock;
    FakeLoop loop(clock);
    std::ostringstream out, err;
    HeadlessView view(loop, LinesTo(out), LinesTo(err), false, {});
    std::vector<std::string> before;
    for (const Call& call : c.calls) {
        switch (call.op) {
            case Op::Set: view.SetMessageText(call.text); break;
            case Op::Append: view.AppendMessageText(call.text); break;
            case Op::Prepend: view.PrependMessageLine(call.text); break;
            case Op::Checking: view.SetStatusColour(colours::checking); break;
            case Op::Running: view.SetStatusColour(colours::running); break;
            case Op::Step:
                before = Lines(out);
                while (loop.Step()) {}
                break;
        }
    }
    EXPECT_EQ(before, c.outBeforeLastStep);
    EXPECT_EQ(Lines(out), c.out);
    EXPECT_TRUE(err.str().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessLines,
    testing::Values(
        // The check's question and its answer, steps apart: one line, once
        // answered.
        LinesCase{"QuestionAndAnswer",
                  {{Op::Checking, ""}, {Op::Set, "Are you connected to the internet?"}, {Op::Step, ""},
                   {Op::Running, ""}, {Op::Append, "  Yes"}, {Op::Step, ""}},
                  {"Are you connected to the internet?  Yes"}, {}},
        // Outside a check a line set alone goes once the step is over.
        LinesCase{"LineAloneOutsideACheck",
                  {{Op::Running, ""}, {Op::Set, "12/13/2026 10:00:00-Started"}, {Op::Step, ""}},
                  {"12/13/2026 10:00:00-Started"}, {}},
        // Set and appended in one step: written once the step is over.
        LinesCase{"BlockAfterTheStep",
                  {{Op::Set, "a\r\nb"}, {Op::Append, "c\r\nd"}, {Op::Step, ""}},
                  {"a", "bc", "d"}, {}},
        // A held line goes before a ping line, which is newer.
        LinesCase{"HeldLineBeforeAPing",
                  {{Op::Set, "12/13/2026 10:00:00-Started"},
                   {Op::Prepend, "12/13/2026 10:00:03 - 127.0.0.9 - Ping - Hello!"}, {Op::Step, ""}},
                  {"12/13/2026 10:00:00-Started", "12/13/2026 10:00:03 - 127.0.0.9 - Ping - Hello!"},
                  {"12/13/2026 10:00:00-Started", "12/13/2026 10:00:03 - 127.0.0.9 - Ping - Hello!"}},
        // A check that ends without an answer lets its question go.
        LinesCase{"QuestionWithoutAnswer",
                  {{Op::Checking, ""}, {Op::Set, "Are you connected to the internet?"}, {Op::Step, ""},
                   {Op::Running, ""}, {Op::Step, ""}},
                  {"Are you connected to the internet?"}, {}},
        // A prepended line goes out at once, after what was held.
        LinesCase{"PrependAtOnce",
                  {{Op::Set, "x"}, {Op::Append, "y"}, {Op::Prepend, "p1"}, {Op::Prepend, "p2"}, {Op::Step, ""}},
                  {"xy", "p1", "p2"}, {"xy", "p1", "p2"}},
        // The box's blank spacer lines are left out; indentation stays.
        LinesCase{"BlankLinesLeftOut",
                  {{Op::Set, " \r\n"}, {Op::Append, "\r\nNone.\r\n    Either:\r\n\r\n"}, {Op::Step, ""}},
                  {"None.", "    Either:"}, {}},
        // An appended line after the block went out: a line of its own.
        LinesCase{"AppendAfterTheBlockWentOut",
                  {{Op::Set, "a\r\nb"}, {Op::Step, ""}, {Op::Append, "\r\nThe next check."}, {Op::Step, ""}},
                  {"a", "b", "The next check."}, {"a", "b"}},
        // A new text writes the old one first, held or not.
        LinesCase{"SetWritesWhatWasHeld",
                  {{Op::Checking, ""}, {Op::Set, "Are you connected to the internet?"}, {Op::Step, ""},
                   {Op::Set, "Bye"},
                   {Op::Step, ""}},
                  {"Are you connected to the internet?"}, {"Are you connected to the internet?"}}),
    [](const testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

TEST(HeadlessView, WritesWhatIsHeldAtTheEnd) {
    FakeClock clock;
    FakeLoop loop(clock);
    std::ostringstream out, err;
    int ended = 0;
    HeadlessView view(loop, LinesTo(out), LinesTo(err), false, [&ended] { ++ended; });
    view.SetMessageText("Are you connected to the internet?");
    view.EndProcess();
    EXPECT_EQ(Lines(out), std::vector<std::string>{"Are you connected to the internet?"});
    EXPECT_EQ(ended, 1);
}

struct BoxCase {
    int flags;
    int answer;
};

class HeadlessMessageBox : public testing::TestWithParam<BoxCase> {};

TEST_P(HeadlessMessageBox, IsOneLineOnStandardErrorAnsweredByDefault) {
    FakeClock clock;
    FakeLoop loop(clock);
    std::ostringstream out, err;
    HeadlessView view(loop, LinesTo(out), LinesTo(err), false, {});
    view.SetMessageText("held");
    EXPECT_EQ(view.ShowMessageBox("First line\r\n  second line\r\n\r\n", "Kolt Ruduzo", GetParam().flags),
              GetParam().answer);
    EXPECT_EQ(err.str(), "Kolt Ruduzo: First line second line\n");
    EXPECT_EQ(out.str(), "held\n");  // what the box held came first
}

INSTANTIATE_TEST_SUITE_P(Table, HeadlessMessageBox,
                         testing::Values(BoxCase{mb::kOk, answer::kOk},
                                         BoxCase{mb::kOk | mb::kIconExclamation, answer::kOk},
                                         BoxCase{mb::kOkCancel | mb::kDefButton2, answer::kOk},
                                         BoxCase{mb::kYesNo | mb::kIconQuestion, answer::kYes},
                                         BoxCase{mb::kYesNo | mb::kDefButton2, answer::kNo},
                                         BoxCase{mb::kYesNoCancel | mb::kDefButton2, answer::kNo}));

TEST(HeadlessView, AsksFromTheLoopNotInTheCall) {
    FakeClock clock;
    FakeLoop loop(clock);
    std::ostringstream out, err;
    HeadlessView view(loop, LinesTo(out), LinesTo(err), false, {});
    int answered = 0;
    PendingPtr box = view.AskMessageBox("text", "caption", mb::kOk, [&answered](int a) { answered = a; });
    EXPECT_EQ(err.str(), "caption: text\n");
    EXPECT_EQ(answered, 0);
    while (loop.Step()) {}
    EXPECT_EQ(answered, answer::kOk);
}

TEST(HeadlessView, DesktopNoticeIsOneLineOnStandardError) {
    FakeClock clock;
    FakeLoop loop(clock);
    std::ostringstream out, err;
    HeadlessView view(loop, LinesTo(out), LinesTo(err), false, {});
    EXPECT_FALSE(view.MainWindowInFront());
    view.ShowDesktopNotification("Connection lost", "No web site.\nThe connection will be checked again at 10:01:00.");
    EXPECT_EQ(err.str(), "Connection lost: No web site. The connection will be checked again at 10:01:00.\n");
}

TEST(HeadlessView, FileNoticeIsOneLineOnStandardError) {
    FakeClock clock;
    FakeLoop loop(clock);
    std::ostringstream out, err;
    HeadlessView view(loop, LinesTo(out), LinesTo(err), false, {});
    view.ShowTrouble(SettingsNotSavedText("/home/a/koltpinger.ini", "Permission denied"));
    EXPECT_EQ(err.str(),
              "The settings file could not be saved: /home/a/koltpinger.ini (Permission denied) "
              "The name is kept for this run only.\n");
    EXPECT_TRUE(out.str().empty());
}

TEST(HeadlessTally, IsTheStatusWindowsRowsWithTheStartTime) {
    AppState state;
    EXPECT_EQ(TallyText(state, ""), "Ruduzo Status\nNo Pings Yet\n");
    state.resultTally[0].text = kLiveKind;
    state.resultTally[0].count = 1;
    state.resultTally[1].text = "Destination Host Unreachable";
    state.resultTally[1].count = 3;
    state.tallyKinds = 2;
    state.tallyTotal = 4;
    state.startTime = 100;
    const std::string text = TallyText(state, "12/13/2026 10:00:00");
    EXPECT_EQ(text,
              "Ruduzo Status\n"
              "Started: 12/13/2026 10:00:00\n"
              "Destination Host Unreachable  3  75.00%\n"
              "Number of real IPs pinged     1  25.00%\n");
}

// The program itself over the test doubles.
struct HeadlessHarness : Harness {
    std::ostringstream out, err;
    int ended = 0;
    HeadlessView headlessView{loop, LinesTo(out), LinesTo(err), true, [this] { ++ended; }};
    std::unique_ptr<HeadlessProgram> program;

    explicit HeadlessHarness(CommandLine commandLine = {}) {
        svc.options.webHosts = {"127.0.0.1:8080"};
        program = std::make_unique<HeadlessProgram>(state, headlessView, svc, commandLine);
    }
    ~HeadlessHarness() { EndRun(program->context()); }
    std::string Settings() const {
        std::ifstream in(svc.settingsPath);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST(HeadlessProgram, AFirstCheckThatFailsIsCheckedAgainAndResumesByItself) {
    HeadlessHarness h;
    h.web.results = {OpenResult::SessionFailed, OpenResult::SessionFailed};
    h.program->Start();
    h.loop.RunUntil([&h] { return h.err.str().find("Connection lost") != std::string::npos; });
    EXPECT_TRUE(HasLineStartingWith(Lines(h.out), "Are you connected to the internet?  No"));
    EXPECT_TRUE(HasLineStartingWith(Lines(h.out), "The connection will be checked again at "));
    EXPECT_TRUE(HasLineStartingWith(Lines(h.err),
                                    "Connection lost: The connection check reached no web site"));
    // The second check fails too; the third finds the line back.
    h.loop.RunUntil([&h] { return h.err.str().find("Connection back") != std::string::npos; });
    EXPECT_EQ(h.web.urls.size(), 3u);
    EXPECT_TRUE(h.state.run);
    EXPECT_TRUE(HasLineStartingWith(Lines(h.out), "Are you connected to the internet?  Yes"));
    // The stored option is the user's: the program never writes it.
    EXPECT_EQ(h.Settings().find("ResumeWhenBack"), std::string::npos);
    EXPECT_EQ(h.ended, 0);
}

TEST(HeadlessProgram, WithoutTheRightToPingSaysWhyAndEndsWithStatus2) {
    HeadlessHarness h;
    h.probe.startOk = false;
    h.probe.accessProblem = "No right to ping.\nFix one\nFix two";
    h.program->Start();
    h.loop.RunUntil([&h] { return h.ended > 0; });
    EXPECT_EQ(h.program->exitCode(), kHeadlessExitNoRightToPing);
    EXPECT_NE(h.err.str().find("No right to ping. Fix one Fix two\n"), std::string::npos) << h.err.str();
    EXPECT_TRUE(h.web.urls.empty());
}

TEST(HeadlessProgram, StopEndsAsExitDoesWithTheExitLineLogged) {
    HeadlessHarness h;
    h.program->Start();
    h.loop.RunUntil([&h] { return h.state.pingsSinceStart >= 2; });
    h.program->Stop();
    EXPECT_EQ(h.ended, 1);
    EXPECT_EQ(h.program->exitCode(), kHeadlessExitOk);
    EXPECT_FALSE(h.state.run);
    ASSERT_FALSE(h.log.lines.empty());
    EXPECT_NE(h.log.lines.back().find("-User ended the pinger process"), std::string::npos);
}

// A run that Resume When Back started, ended each way: the program goes on
// waiting for the line, or ends with its status; it never stays alive with
// nothing armed.
TEST(HeadlessProgram, AfterAResumedRunEndsItResumesOrEndsWithItsStatus) {
    struct Case {
        const char* how;
        std::function<void(HeadlessHarness&)> endTheRun;  // the resumed run is in the tray
        std::optional<int> exitCode;                      // none: it goes on, a check armed
    };
    const std::vector<Case> cases{
        {"five answers", [](HeadlessHarness& h) { h.probe.statuses.clear(); }, std::nullopt},
        {"a failed re-check",
         [](HeadlessHarness& h) {
             h.probe.statuses.assign(100, ipstatus::kReqTimedOut);
             h.web.results = {OpenResult::SessionFailed};
         },
         std::nullopt},
        {"the right to ping lost",
         [](HeadlessHarness& h) {
             h.probe.startOk = false;
             h.probe.accessProblem = "No right to ping.";
         },
         kHeadlessExitNoRightToPing},
        {"a trapped failure", [](HeadlessHarness& h) { h.loop.refuseTimers = true; }, kHeadlessExitFailed},
        {"a signal", [](HeadlessHarness& h) { h.program->Stop(); }, kHeadlessExitOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        HeadlessHarness h;
        h.web.results = {OpenResult::SessionFailed};  // the first check: the line is down
        h.probe.statuses.assign(100, ipstatus::kReqTimedOut);
        h.program->Start();
        h.loop.RunUntil([&h] { return !h.state.run && h.state.resumeTimer; });
        h.loop.RunUntil([&h] { return h.state.run && h.state.pingsSinceStart >= 1; });
        ASSERT_EQ(h.state.runKind, StartKind::Resume);
        c.endTheRun(h);
        h.loop.RunUntil([&h] { return !h.state.run; });
        if (c.exitCode) {
            EXPECT_EQ(h.ended, 1);
            EXPECT_EQ(h.program->exitCode(), *c.exitCode);
        } else {
            EXPECT_EQ(h.ended, 0);
            EXPECT_TRUE(h.state.resumeTimer);
        }
    }
}

TEST(HeadlessProgram, ANameGivenIsForThisRunOnlyAndSurvivesAReload) {
    CommandLine commandLine;
    commandLine.name = "Ann";
    HeadlessHarness h(commandLine);
    h.program->Start();
    h.loop.RunUntil([&h] { return h.state.pingsSinceStart >= 1; });
    EXPECT_EQ(h.state.humanName, "Ann");
    EXPECT_EQ(h.Settings().find("Ann"), std::string::npos);
    h.program->ReloadSettings();
    EXPECT_EQ(h.state.humanName, "Ann");
}

TEST(HeadlessProgram, AReloadReadsTheStoredName) {
    HeadlessHarness h;
    h.program->Start();
    h.loop.RunUntil([&h] { return h.state.pingsSinceStart >= 1; });
    std::ofstream(h.svc.settingsPath) << "[Ruduzo]\r\nHumanName=Bob\r\n";
    h.program->ReloadSettings();
    EXPECT_EQ(h.state.humanName, "Bob");
    EXPECT_EQ(h.headlessView.NameText(), "Bob");
    EXPECT_TRUE(HasLineStartingWith(Lines(h.out), "Settings read again from "));
}

// Bytes a terminal would obey: C0 controls, DEL, C1 (as UTF-8 or alone).
bool HasControl(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') continue;  // the lines' own ends
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F && (i == 0 || static_cast<unsigned char>(text[i - 1]) != 0xC2)))
            return true;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

// A settings file with terminal commands in its name: the name is taken
// without them, and no line on either stream carries one, whatever the
// line holds (a path of a Linux folder may hold them too).
TEST(HeadlessProgram, NothingFromOutsideReachesATerminalAsACommand) {
    HeadlessHarness h;
    std::ofstream(h.svc.settingsPath) << "[Ruduzo]\r\nHumanName=\x1B]2;owned\x07\x1B[2JAnn\xC2\x9B" "1m\r\n";
    h.program->Start();
    h.loop.RunUntil([&h] { return h.state.pingsSinceStart >= 2; });
    EXPECT_EQ(h.state.humanName, "]2;owned[2JAnn1m");
    EXPECT_EQ(h.headlessView.NameText(), h.state.humanName);
    h.program->ReloadSettings();
    EXPECT_EQ(h.state.humanName, "]2;owned[2JAnn1m");
    h.program->PrintTally();
    h.headlessView.WriteLine("Settings read again from /home/\x1B[2J/koltpinger.ini.");
    h.headlessView.ShowTrouble("Cannot read /home/\x1B]2;x\x07/koltpinger.ini");
    EXPECT_TRUE(HasLineStartingWith(Lines(h.out), "Settings read again from /home/[2J/koltpinger.ini."));
    EXPECT_FALSE(HasControl(h.out.str())) << h.out.str();
    EXPECT_FALSE(HasControl(h.err.str())) << h.err.str();
    // The file keeps what it holds.
    EXPECT_NE(h.Settings().find("\x1B]2;owned"), std::string::npos);
}

TEST(HeadlessProgram, ANameGivenWithTerminalCommandsIsTakenWithoutThem) {
    CommandLine commandLine;
    commandLine.name = "\x1B[31mAnn\x1B[0m";
    HeadlessHarness h(commandLine);
    h.program->Start();
    EXPECT_EQ(h.state.humanName, "[31mAnn[0m");
}

TEST(HeadlessProgram, PrintsTheTallyOnStandardOutput) {
    HeadlessHarness h;
    h.program->Start();
    h.loop.RunUntil([&h] { return h.state.pingsSinceStart >= 3; });
    h.program->PrintTally();
    const auto lines = Lines(h.out);
    EXPECT_TRUE(HasLineStartingWith(lines, "Ruduzo Status"));
    EXPECT_TRUE(HasLineStartingWith(lines, "Started: "));
    EXPECT_TRUE(HasLineStartingWith(lines, std::string(kAnsweredRowText) + "  3  100.00%"));
}

}  // namespace
}  // namespace kolt
