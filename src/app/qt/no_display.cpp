#include "app/qt/no_display.h"

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kolt {

namespace {

QtMessageHandler gPassOn = nullptr;

// What the platform plugins said while none was up yet: a failed display
// comes with a warning of its own before the fatal message, and a later
// plugin may still open one.
struct Held {
    QtMsgType type;
    std::string category;
    QString message;
};
std::vector<Held>& HeldMessages() {
    static std::vector<Held> held;
    return held;
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool noPlatformYet = QGuiApplication::platformName().isEmpty();
    if (noPlatformYet && type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", kNoDisplayText);
        std::_Exit(1);
    }
    const std::string category = context.category != nullptr ? context.category : "";
    if (noPlatformYet && category.rfind("qt.qpa", 0) == 0) {
        HeldMessages().push_back({type, category, message});
        return;
    }
    // A platform is up: what was held is said after all, first.
    for (const Held& held : HeldMessages()) {
        const QMessageLogContext heldContext(nullptr, 0, nullptr, held.category.c_str());
        gPassOn(held.type, heldContext, held.message);
    }
    HeldMessages().clear();
    gPassOn(type, context, message);
}

}  // namespace

void SayWhenNoDisplay() { gPassOn = qInstallMessageHandler(OnMessage); }

}  // namespace kolt
