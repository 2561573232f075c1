// Kolt Ruduzo without windows: the same run on Qt's event loop with Qt Core
// and Network only, so it starts where no display exists and maps no X or
// Gui library. `koltpinger --headless` hands over to this program.
#include <QCoreApplication>
#include <QThread>
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/base/qtcore/qt_event_loop.h"
#include "app/headless/headless_program.h"
#include "app/headless/headless_view.h"
#include "app/headless/linux/hand_over.h"
#include "app/headless/linux/line_writer.h"
#include "app/base/linux/signal_pipe.h"
#include "app/linux/least_rights.h"
#include "app/base/qtcore/single_instance.h"
#include "app/run_loop.h"
#include "app/startup.h"
#include "connect/qtnetwork/make_web_opener.h"
#include "ping/system_probe.h"

namespace {

// What is still waiting for standard output or error at the end gets this
// long to go; a reader that does not take it by then loses it.
constexpr int kLastWordsMs = 200;

// Qt's own warnings, and the single-instance channel's, go to standard
// error through the program's writer, never by a write that could wait for
// the reader. One from another thread goes Qt's usual way: it holds that
// thread, not the loop.
class QtMessagesTo {
public:
    explicit QtMessagesTo(kolt::LineWriter& err) {
        writer_ = &err;
        previous_ = qInstallMessageHandler(&QtMessagesTo::Handle);
    }
    ~QtMessagesTo() {
        qInstallMessageHandler(previous_);
        writer_ = nullptr;
    }
    QtMessagesTo(const QtMessagesTo&) = delete;
    QtMessagesTo& operator=(const QtMessagesTo&) = delete;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        const QCoreApplication* app = QCoreApplication::instance();
        if (writer_ == nullptr || app == nullptr || QThread::currentThread() != app->thread()) {
            if (previous_ != nullptr) previous_(type, context, message);
            return;
        }
        writer_->Write(qFormatLogMessage(type, context, message).toStdString());
    }

    static inline kolt::LineWriter* writer_ = nullptr;
    static inline QtMessageHandler previous_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    // A copy given CAP_NET_RAW (setcap) opens its socket and drops every
    // capability before anything else, and takes no plugin folder from its user.
    kolt::StartWithLeastRights(argc, argv);
    // First of all: a signal from now on waits to be answered by the loop
    // instead of ending the program by its default action. One sent while
    // `koltpinger` handed over was blocked there and is caught here.
    kolt::CatchSignals(kolt::kHeadlessSignals);
    // A reader of standard output that has gone for good is the writer's
    // error, not the end of the program.
    std::signal(SIGPIPE, SIG_IGN);

    // Both programs take the same options; this one has no toolkit's own.
    const kolt::StartupAnswer answer = kolt::AnswerCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (answer.exitCode) {
        std::cout << answer.out;
        std::cerr << answer.err;
        return *answer.exitCode;
    }

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("koltpinger"));
    kolt::QtEventLoop loop;
    kolt::LineWriter out(loop, STDOUT_FILENO);
    kolt::LineWriter err(loop, STDERR_FILENO);
    const QtMessagesTo qtMessages(err);

    // One copy per user, with or without windows: the channel is the
    // desktop program's.
    kolt::SingleInstance instance;
    if (!instance.BecomePrimary()) {
        err.Write(kolt::kAlreadyRunningText);
        err.Finish(kLastWordsMs);
        return kolt::kHeadlessExitFailed;
    }

    kolt::Program program(
        loop, answer.commandLine, [](kolt::EventLoop& l) { return kolt::MakeSystemProbe(&l); },
        [](kolt::EventLoop&) { return kolt::MakeWebOpener(); });

    std::unique_ptr<kolt::HeadlessProgram> headless;
    kolt::HeadlessView view(
        loop, [&out](const std::string& line) { out.Write(line); },
        [&err](const std::string& line) { err.Write(line); }, answer.commandLine.log,
        [&headless] { QCoreApplication::exit(headless ? headless->exitCode() : 0); });
    headless = std::make_unique<kolt::HeadlessProgram>(program.state(), view, program.services(), answer.commandLine);

    // A desktop copy started later stands aside for this one; it has no
    // window to bring forward, so it says so here.
    QObject::connect(&instance, &kolt::SingleInstance::activationRequested, [&view] {
        view.WriteError(std::string("Another copy was started and stood aside: ") + kolt::kAlreadyRunningText);
    });

    // Start is pressed from the loop, as by a user once the program is up,
    // and only then are signals answered: one that came while the program
    // started ends a run that has begun, as Exit does, with the exit line
    // in the log.
    std::unique_ptr<kolt::SignalPipe> signalPipe;
    kolt::PendingPtr pressStart = loop.After(0, [&loop, &headless, &signalPipe] {
        headless->Start();
        signalPipe = std::make_unique<kolt::SignalPipe>(loop, [&headless](int signal) {
            switch (signal) {
                case SIGTERM:
                case SIGINT: headless->Stop(); break;
                case SIGHUP: headless->ReloadSettings(); break;
                case SIGUSR1: headless->PrintTally(); break;
                default: break;
            }
        });
    });
    const int code = app.exec();
    kolt::EndRun(headless->context());
    view.Flush();
    out.Finish(kLastWordsMs);
    err.Finish(kLastWordsMs);
    return code;
}
