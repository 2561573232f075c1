// Kolt Ruduzo without windows: the same run on Qt's event loop with Qt Core
// and Network only, so it starts where no display exists and maps no X or
// Gui library. `koltpinger --headless` hands over to this program.
#include <QCoreApplication>
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/base/qt/qt_event_loop.h"
#include "app/headless/headless_program.h"
#include "app/headless/headless_view.h"
#include "app/base/linux/signal_pipe.h"
#include "app/headless/stream_lines.h"
#include "app/qt/single_instance.h"
#include "app/run_loop.h"
#include "app/startup.h"
#include "connect/qt/make_web_opener.h"
#include "ping/system_probe.h"

int main(int argc, char** argv) {
    // Both programs take the same options; this one has no toolkit's own.
    const kolt::StartupAnswer answer = kolt::AnswerCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (answer.exitCode) {
        std::cout << answer.out;
        std::cerr << answer.err;
        return *answer.exitCode;
    }

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("koltpinger"));

    // One copy per user, with or without windows: the channel is the
    // desktop program's.
    kolt::SingleInstance instance;
    if (!instance.BecomePrimary()) {
        std::cerr << kolt::kAlreadyRunningText << std::endl;
        return kolt::kHeadlessExitFailed;
    }

    kolt::QtEventLoop loop;
    kolt::Program program(
        loop, answer.commandLine, [](kolt::EventLoop& l) { return kolt::MakeSystemProbe(&l); },
        [](kolt::EventLoop&) { return kolt::MakeWebOpener(); });

    std::unique_ptr<kolt::HeadlessProgram> headless;
    kolt::HeadlessView view(loop, kolt::LinesTo(std::cout), kolt::LinesTo(std::cerr), answer.commandLine.log,
                            [&headless] { QCoreApplication::exit(headless ? headless->exitCode() : 0); });
    headless = std::make_unique<kolt::HeadlessProgram>(program.state(), view, program.services(), answer.commandLine);

    // A desktop copy started later stands aside for this one; it has no
    // window to bring forward, so it says so here.
    QObject::connect(&instance, &kolt::SingleInstance::activationRequested, [&view] {
        view.WriteError(std::string("Another copy was started and stood aside: ") + kolt::kAlreadyRunningText);
    });

    kolt::SignalPipe signalPipe(loop, {SIGTERM, SIGINT, SIGHUP, SIGUSR1}, [&headless](int signal) {
        switch (signal) {
            case SIGTERM:
            case SIGINT: headless->Stop(); break;
            case SIGHUP: headless->ReloadSettings(); break;
            case SIGUSR1: headless->PrintTally(); break;
            default: break;
        }
    });

    // Start is pressed from the loop, as by a user once the program is up.
    kolt::PendingPtr pressStart = loop.After(0, [&headless] { headless->Start(); });
    const int code = app.exec();
    kolt::EndRun(headless->context());
    return code;
}
