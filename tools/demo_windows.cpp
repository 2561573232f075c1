// Shows one of the program's secondary windows with sample contents, so it
// can be looked at or photographed (tests/scripts/screenshot_windows.sh).
// Nothing here leaves the machine: the About box's links and system
// information button are answered by stand-ins.
//
//   kolt_window_demo status|empty|about
#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <cstdio>
#include <cstring>

#include "about/qt/frm_about.h"
#include "app/base/app_state.h"
#include "app/base/clock.h"
#include "app/base/qt/app_resources.h"
#include "app/base/random_source.h"
#include "status/qt/frm_status.h"

using namespace kolt;

namespace {

AppState SampleTally() {
    AppState state;
    for (auto& slot : state.resultTally) slot = TallySlot{-1, "XXX", 0};
    state.resultTally[0] = TallySlot{-1, "A real live computer!", 3};
    state.resultTally[1] = TallySlot{-1, "No one at that IP", 9};
    state.tallyKinds = 2;
    state.tallyTotal = 12;
    state.startTime = QDateTime::currentSecsSinceEpoch() - 754;
    return state;
}

AboutActions OfflineActions() {
    AboutActions actions;
    // No link test: a link says at once that the line is down.
    actions.openInBrowser = [](const std::string&) {};
    actions.openHelp = [] {};
    actions.launchSysInfo = [] { return false; };
    return actions;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(ApplicationIcon());
    const char* which = argc > 1 ? argv[1] : "";

    SystemClock clock;
    TimeSeededRandom random(clock);
    AppState state = std::strcmp(which, "empty") == 0 ? AppState{} : SampleTally();

    QDialog* window = nullptr;
    if (std::strcmp(which, "status") == 0 || std::strcmp(which, "empty") == 0) {
        window = new FrmStatus(state);
    } else if (std::strcmp(which, "about") == 0) {
        window = new FrmAbout(OfflineActions(), random);
    } else {
        std::fprintf(stderr, "usage: %s status|empty|about\n", argv[0]);
        return 2;
    }
    QObject::connect(window, &QObject::destroyed, &app, &QCoreApplication::quit);
    window->show();
    return app.exec();
}
