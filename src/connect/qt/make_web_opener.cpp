#include "connect/qt/make_web_opener.h"

#include <QEventLoop>
#include <QTimer>

#ifdef Q_OS_WIN
#include "connect/windows/wininet_opener.h"
#else
#include "connect/qt/qt_web_opener.h"
#endif

namespace kolt {

std::unique_ptr<WebOpener> MakeWebOpener(int timeoutMs) {
#ifdef Q_OS_WIN
    return std::make_unique<WinInetOpener>(timeoutMs, [] { return RunEventsFor(15); });
#else
    return std::make_unique<QtWebOpener>(timeoutMs);
#endif
}

bool RunEventsFor(int ms) {
    // A loop of our own rather than processEvents: it sleeps while nothing
    // happens, and QCoreApplication::exit ends it (or it never starts),
    // which is how a quit is told apart from the time running out.
    QEventLoop loop;
    bool timeUp = false;
    QTimer::singleShot(ms, &loop, [&] {
        timeUp = true;
        loop.quit();
    });
    loop.exec();
    return timeUp;
}

}  // namespace kolt
