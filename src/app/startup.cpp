/*
 * AnswerCommandLine decides, before any window exists, whether the program ends at once with help,
 * version, a history report or a usage error. Program builds the probe and web opener through the
 * front end's factories and wires them into Services with the clock, random source, log and
 * platform paths.
 */
#include "app/startup.h"

#include <variant>

#include "app/base/platform.h"
#include "history/file_recorder.h"
#include "history/history_report.h"

namespace kolt {

StartupAnswer AnswerCommandLine(const std::vector<std::string>& args, const ToolkitOptions& toolkit) {
    StartupAnswer answer;
    const auto parsed = ParseCommandLine(args, toolkit);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        // A wrong argument exits with 2 and sends its message and the --help hint to standard
        // error.
        answer.exitCode = 2;
        answer.err = "koltpinger: " + *error + "\nTry 'koltpinger --help'.\n";
        return answer;
    }
    answer.commandLine = std::get<CommandLine>(parsed);
    if (answer.commandLine.showHelp) {
        answer.exitCode = 0;
        answer.out = UsageText();
    } else if (answer.commandLine.showVersion) {
        answer.exitCode = 0;
        answer.out = VersionText();
    } else if (answer.commandLine.history) {
        const history::HistoryAnswer shown = history::AnswerHistory(
            platform::HistoryFilePath(), answer.commandLine.historyDays, answer.commandLine.historyCsv);
        answer.exitCode = shown.exitCode;
        answer.out = shown.out;
        answer.err = shown.err;
    }
    // This is set on every successful parse, including when exitCode already ends the program.
    answer.commandLine.options.resumeMinuteSeconds = TestMinuteSeconds();
    return answer;
}

// Members start in declaration order, so clock_, random_, log_, probe_ and web_ exist before
// services_ takes them.
Program::Program(EventLoop& loop, const CommandLine& commandLine, const MakeProbe& makeProbe, const MakeWeb& makeWeb)
    : probe_(makeProbe(loop)),
      web_(makeWeb(loop)),
      services_{loop,
                clock_,
                random_,
                *probe_,
                *web_,
                log_,
                platform::SettingsFilePath(),
                platform::EventLogPath(),
                platform::LocaleSeparators(),
                commandLine.options},
      history_(std::make_unique<history::FileRecorder>(platform::HistoryFilePath(), clock_)) {
    // history_ is built after services_, so its pointer can only be stored here.
    services_.history = history_.get();
}

}  // namespace kolt
