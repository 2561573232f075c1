/*
 * Makes a web opener that defers to a real one loaded on demand: the first open tries each place
 * in order, resolves the module's entry function and keeps the opener it makes for every later
 * open. The load is attempted once; after a failure every open answers SessionFailed through the
 * loop, and the collected reasons go to standard error and the trouble callback.
 */
#include "connect/qt/web_module.h"

#include <QCoreApplication>
#include <QLibrary>
#include <cstdio>
#include <utility>

namespace kolt {

std::vector<std::string> WebModulePlaces() {
    const std::string here = QCoreApplication::applicationDirPath().toStdString();
    // Two candidates, tried in this order by Load: beside the program, then under the folder the
    // build names relative to it.
    return {here + "/" + kWebModuleName, here + "/" KOLT_WEB_MODULE_FROM_BINDIR "/" + kWebModuleName};
}

namespace {

class ModuleWebOpener final : public WebOpener {
public:
    ModuleWebOpener(EventLoop& loop, std::vector<std::string> places, WebModuleTrouble tellTrouble, int timeoutMs)
        : loop_(loop), places_(std::move(places)), tellTrouble_(std::move(tellTrouble)), timeoutMs_(timeoutMs) {}

    PendingPtr StartOpen(const std::string& url, OpenDone done) override {
        // triedToLoad_ keeps a failed load from being retried at every open.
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
                // Each place's error is joined with "; ", so the one reported line names every
                // place tried.
                why += (why.empty() ? "" : "; ") + module.errorString().toStdString();
                continue;
            }
            if (const auto make = reinterpret_cast<KoltMakeWebOpenerFn>(module.resolve(KOLT_WEB_MODULE_ENTRY))) {
                // real_ owns the opener the module makes, and Load stops at the first place that
                // yields one.
                real_.reset(make(timeoutMs_));
                return;
            }
            why += (why.empty() ? "" : "; ") + place + " has no " KOLT_WEB_MODULE_ENTRY;
        }
        // One line, as the log has one line for each event.
        const std::string reason = std::string("The web check's module ") + kWebModuleName +
                                   " could not be loaded, so every web check fails: " + why;
        std::fprintf(stderr, "koltpinger: %s\n", reason.c_str());
        if (tellTrouble_) tellTrouble_(reason);
    }

    EventLoop& loop_;
    std::vector<std::string> places_;
    WebModuleTrouble tellTrouble_;
    int timeoutMs_;
    bool triedToLoad_ = false;
    std::unique_ptr<WebOpener> real_;
};

}  // namespace

std::unique_ptr<WebOpener> MakeModuleWebOpener(EventLoop& loop, std::vector<std::string> places,
                                               WebModuleTrouble tellTrouble, int timeoutMs) {
    return std::make_unique<ModuleWebOpener>(loop, std::move(places), std::move(tellTrouble), timeoutMs);
}

}  // namespace kolt
