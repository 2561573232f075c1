// Kolt Ruduzo: keeps an idle internet connection from being dropped.
#include <QApplication>
#include <QTimer>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "about/qt/frm_about.h"
#include "app/command_line.h"
#include "app/base/context.h"
#include "app/base/qt/app_resources.h"
#include "app/qt/form1.h"
#include "app/qt/qt_options.h"
#include "app/qt/single_instance.h"
#include "connect/connection_check.h"
#include "connect/qt/make_web_opener.h"
#include "ping/system_probe.h"
#include "status/qt/frm_status.h"

namespace {

// Prints the help, the version or the error; nullopt when the program should go on.
std::optional<int> AnswerCommandLine(const std::variant<kolt::CommandLine, std::string>& parsed) {
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "koltpinger: " << *error << "\nTry 'koltpinger --help'.\n";
        return 2;
    }
    const auto& commandLine = std::get<kolt::CommandLine>(parsed);
    if (commandLine.showHelp) {
        std::cout << kolt::UsageText();
        return 0;
    }
    if (commandLine.showVersion) {
        std::cout << kolt::VersionText();
        return 0;
    }
    return std::nullopt;
}


}  // namespace

int main(int argc, char** argv) {
    // The command line is answered before any window system is touched, so
    // --help, --version and a wrong argument work even without a display;
    // Qt's own options are left for QApplication to take.
    const auto parsed = kolt::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), kolt::QtOwnOptions());
    if (const auto code = AnswerCommandLine(parsed)) return *code;
    kolt::CommandLine commandLine = std::get<kolt::CommandLine>(parsed);
    commandLine.options.resumeMinuteSeconds = kolt::TestMinuteSeconds();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("koltpinger"));
    QApplication::setDesktopFileName(QStringLiteral("koltpinger"));
    // The window spends most of its life hidden in the tray: only Exit ends
    // the program, never the closing of a last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    kolt::SearchNoMorePlugins();

    kolt::SingleInstance instance;
    if (!instance.BecomePrimary()) return 0;  // the running copy comes to the front

    kolt::SystemClock clock;
    kolt::TimeSeededRandom random(clock);
    std::unique_ptr<kolt::IcmpProbe> probe = kolt::MakeSystemProbe();
    std::unique_ptr<kolt::WebOpener> web = kolt::MakeWebOpener();
    kolt::EventLog log;
    kolt::Services services{clock,
                            random,
                            *probe,
                            *web,
                            log,
                            kolt::platform::SettingsFilePath(),
                            kolt::platform::EventLogPath(),
                            kolt::platform::LocaleSeparators(),
                            commandLine.options};
    kolt::AppState state;

    kolt::Form1* form = nullptr;
    kolt::Form1Hooks hooks;
    hooks.makeStatusWindow = [&state](QWidget* parent) { return new kolt::FrmStatus(state, parent); };
    hooks.makeAboutBox = [&form, &random](QWidget* parent) {
        kolt::AboutActions actions;
        actions.tryOpenUrl = [&form](const std::string& scheme, const std::string& host) {
            return kolt::TryOpenUrl(form->context(), scheme, host);
        };
        actions.openHelp = [&form] { form->OpenHelp(); };
        return new kolt::FrmAbout(std::move(actions), random, parent);
    };
    kolt::Form1 mainWindow(state, services, std::move(hooks));
    form = &mainWindow;
    QObject::connect(&instance, &kolt::SingleInstance::activationRequested, &mainWindow,
                     [&mainWindow] { mainWindow.BringToFront(); });

    mainWindow.Form_Load();
    mainWindow.show();
    // --start: Start is pressed once the window has loaded and is shown, as
    // by the user, from the event loop.
    if (commandLine.pressStart) QTimer::singleShot(0, &mainWindow, [&mainWindow] { mainWindow.btnStart_Click(); });
    return app.exec();
}
