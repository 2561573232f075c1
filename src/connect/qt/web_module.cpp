#include "connect/qt/web_module.h"

#include <QCoreApplication>
#include <QLibrary>
#include <cstdio>
#include <utility>

namespace kolt {

std::vector<std::string> WebModulePlaces() {
    const std::string here = QCoreApplication::applicationDirPath().toStdString();
    return {here + "/" + kWebModuleName, here + "/" KOLT_WEB_MODULE_FROM_BINDIR "/" + kWebModuleName};
}

namespace {

class ModuleWebOpener final : public WebOpener {
public:
    ModuleWebOpener(EventLoop& loop, std::vector<std::string> places, int timeoutMs)
        : loop_(loop), places_(std::move(places)), timeoutMs_(timeoutMs) {}

    PendingPtr StartOpen(const std::string& url, OpenDone done) override {
        if (!real_ && !triedToLoad_) Load();
        if (real_) return real_->StartOpen(url, std::move(done));
        // Answered from the loop, as every open is.
        return loop_.After(0, [done = std::move(done)] { done(OpenResult::SessionFailed); });
    }

private:
    void Load() {
        triedToLoad_ = true;
        std::string why;
        for (const std::string& place : places_) {
            QLibrary module(QString::fromStdString(place));
            // Not unloaded when `module` goes: the opener's code lives there.
            if (!module.load()) {
                why += "\n  " + module.errorString().toStdString();
                continue;
            }
            if (const auto make = reinterpret_cast<KoltMakeWebOpenerFn>(module.resolve(KOLT_WEB_MODULE_ENTRY))) {
                real_.reset(make(timeoutMs_));
                return;
            }
            why += "\n  " + place + " has no " KOLT_WEB_MODULE_ENTRY;
        }
        std::fprintf(stderr, "koltpinger: the web check's module %s could not be loaded, so every web check fails:%s\n",
                     kWebModuleName, why.c_str());
    }

    EventLoop& loop_;
    std::vector<std::string> places_;
    int timeoutMs_;
    bool triedToLoad_ = false;
    std::unique_ptr<WebOpener> real_;
};

}  // namespace

std::unique_ptr<WebOpener> MakeModuleWebOpener(EventLoop& loop, std::vector<std::string> places, int timeoutMs) {
    return std::make_unique<ModuleWebOpener>(loop, std::move(places), timeoutMs);
}

}  // namespace kolt
