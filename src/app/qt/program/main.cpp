// Kolt Ruduzo: keeps an idle internet connection from being dropped.
#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "about/qt/frm_about.h"
#include "app/base/linux/heap_tuning.h"
#include "app/base/qtcore/qt_event_loop.h"
#include "app/qt/desktop_notifier.h"
#include "app/headless/linux/hand_over.h"
#include "app/linux/least_rights.h"
#include "app/base/qt/app_resources.h"
#include "app/qt/form1.h"
#include "app/qt/no_display.h"
#include "app/qt/qt_options.h"
#include "app/base/qtcore/single_instance.h"
#include "app/qt/session_end.h"
#include "app/run_loop.h"
#include "app/startup.h"
#include "connect/connection_check.h"
#include "connect/qt/web_module.h"
#include "ping/system_probe.h"
#include "history/qt/frm_history.h"
#include "status/qt/frm_status.h"

int main(int argc, char** argv) {
    // A copy given CAP_NET_RAW (setcap) opens its socket and drops every
    // capability before anything else, and takes no plugin folder from its user.
    kolt::StartWithLeastRights(argc, argv, kolt::QtPluginPathOptions());

    // Without windows this program is another, smaller one: no window
    // system library is loaded at all.
    if (kolt::AsksForHeadless(argc, argv)) return kolt::HandOverToHeadless(argv);

    // The command line is answered before any window system is touched, so
    // --help, --version and a wrong argument work even without a display;
    // Qt's own options are left for QApplication to take.
    const kolt::StartupAnswer answer =
        kolt::AnswerCommandLine(std::vector<std::string>(argv + 1, argv + argc), kolt::QtOwnOptions());
    if (answer.exitCode) {
        // C's streams, not C++'s: the window's start-up never builds the
        // C++ stream locale (over half a megabyte it would keep).
        std::fputs(answer.out.c_str(), stdout);
        std::fputs(answer.err.c_str(), stderr);
        return *answer.exitCode;
    }

    kolt::KeepLargeBuffersOutOfTheHeap();
    kolt::StayOffAbsentSessionBus();
    kolt::SayWhenNoDisplay();
    const kolt::LaunchTokens launch = kolt::LaunchTokens::FromEnvironment();
    QApplication app(argc, argv);
    // The name people read: a tray host that speaks StatusNotifierItem shows
    // it as the icon's title, and X11 desktops read it as the windows' class.
    // The system knows the program by its file name: the desktop entry, which
    // also names the windows on Wayland.
    QApplication::setApplicationName(QString::fromLatin1(kolt::kAppTitle));
    QApplication::setDesktopFileName(QStringLiteral("koltpinger"));
    // The window spends most of its life hidden in the tray: only Exit ends
    // the program, never the closing of a last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    kolt::SearchNoMorePlugins();

    kolt::SingleInstance instance;
    if (!instance.BecomePrimary(launch)) {
        // The running copy comes to the front (a headless one says so).
        std::fprintf(stderr, "%s\n", kolt::kAlreadyRunningText);
        return 0;
    }

    // Everything the program does waits on this one loop: Qt's own.
    kolt::QtEventLoop loop;
    kolt::Form1* form = nullptr;
    // A web module that cannot be loaded is told in the log, where the
    // failed check that follows is.
    const kolt::WebModuleTrouble logTrouble = [&form](const std::string& reason) {
        if (form != nullptr) kolt::LogLine(form->context(), "- " + reason);
    };
    kolt::Program program(
        loop, answer.commandLine, [](kolt::EventLoop& l) { return kolt::MakeSystemProbe(&l); },
        [&logTrouble](kolt::EventLoop& l) {
            return kolt::MakeModuleWebOpener(l, kolt::WebModulePlaces(), logTrouble);
        });

    kolt::Form1Hooks hooks;
    hooks.makeStatusWindow = [&program](QWidget* parent) { return new kolt::FrmStatus(program.state(), parent); };
    hooks.makeAboutBox = [&form, &program](QWidget* parent) {
        kolt::AboutActions actions;
        actions.startLinkCheck = kolt::LinkCheckOn(form->context());
        actions.openHelp = [&form] { form->OpenHelp(); };
        return new kolt::FrmAbout(std::move(actions), program.random(), parent);
    };
    hooks.makeHistoryWindow = [&program](QWidget*) {
        return new kolt::FrmHistory(&program.history(), program.history().path(), program.services().clock);
    };
    kolt::Form1 mainWindow(program.state(), program.services(), std::move(hooks));
    form = &mainWindow;
    QObject::connect(&instance, &kolt::SingleInstance::activationRequested, &mainWindow,
                     [&mainWindow](const kolt::LaunchTokens& tokens) { mainWindow.BringToFront(tokens); });

    mainWindow.Form_Load();
    const kolt::SessionEnd sessionEnd(loop, mainWindow.context());
    mainWindow.show();
    kolt::SearchNoMorePluginsOnceShown(mainWindow);
    // --start: Start is pressed once the window has loaded and is shown, as
    // by the user, from the event loop.
    kolt::PendingPtr pressStart;
    if (answer.commandLine.pressStart) pressStart = loop.After(0, [&mainWindow] { mainWindow.btnStart_Click(); });
    const int code = app.exec();
    // A run still there ends before the window and the services go.
    kolt::EndRun(mainWindow.context());
    return code;
}
