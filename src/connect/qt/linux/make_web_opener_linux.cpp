// Linux: the web check goes through Qt Network, loaded from its module at
// the first open rather than at start-up.
#include "connect/qt/make_web_opener.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

#include "connect/qt/module/web_opener_module.h"

namespace kolt {

namespace {

// Beside the program (the build tree), where the package puts it, then
// where this build made it (the tests, which run from a folder of their own).
QStringList ModulePlaces() {
    const QString here = QCoreApplication::applicationDirPath();
    return {here + QStringLiteral("/" KOLT_WEB_MODULE_NAME),
            here + QStringLiteral("/" KOLT_WEB_MODULE_FROM_BINDIR),
            QStringLiteral(KOLT_WEB_MODULE_BUILT)};
}

class LazyWebOpener final : public WebOpener {
public:
    explicit LazyWebOpener(int timeoutMs) : timeoutMs_(timeoutMs) {}

    OpenResult Open(const std::string& url) override {
        if (!real_ && !triedToLoad_) Load();
        return real_ ? real_->Open(url) : OpenResult::SessionFailed;
    }

private:
    void Load() {
        triedToLoad_ = true;
        for (const QString& place : ModulePlaces()) {
            QLibrary module(place);
            // Stays loaded for the rest of the process, as the opener's code
            // lives there.
            if (!module.load()) continue;
            if (const auto make = reinterpret_cast<KoltMakeWebOpenerFn>(module.resolve(KOLT_WEB_OPENER_ENTRY))) {
                real_.reset(make(timeoutMs_));
                return;
            }
        }
        qWarning("The web check's module (%s) cannot be loaded; every check fails", KOLT_WEB_MODULE_NAME);
    }

    int timeoutMs_;
    bool triedToLoad_ = false;
    std::unique_ptr<WebOpener> real_;
};

}  // namespace

std::unique_ptr<WebOpener> MakeWebOpener(int timeoutMs) {
    return std::make_unique<LazyWebOpener>(timeoutMs);
}

}  // namespace kolt
