#include "app/startup.h"

#include <variant>

#include "app/base/platform.h"

namespace kolt {

StartupAnswer AnswerCommandLine(const std::vector<std::string>& args, const ToolkitOptions& toolkit) {
    StartupAnswer answer;
    const auto parsed = ParseCommandLine(args, toolkit);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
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
    }
    answer.commandLine.options.resumeMinuteSeconds = TestMinuteSeconds();
    return answer;
}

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
                commandLine.options} {}

}  // namespace kolt
