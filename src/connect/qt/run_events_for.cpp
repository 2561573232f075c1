#include "connect/qt/make_web_opener.h"

#include <QEventLoop>
#include <QTimer>

namespace kolt {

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
