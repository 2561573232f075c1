/*
 * Checks for an internet connection by opening a web address through the web service, and reports
 * the answer in the view and the log. TryOpenUrl awaits the service's asynchronous open and maps
 * its three results. Only Failed shows the offline error and closes the secondary windows and the
 * tray icon; SessionFailed returns false without a word. CheckConnection picks a host, records the
 * outcome in the history and in state.connectionDown, and colours the status. StartLinkCheck runs
 * the same open as a job that reports to a callback.
 */
#include "connect/connection_check.h"

#include <algorithm>
#include <exception>

#include "app/base/failure_text.h"
#include "app/base/text.h"
#include "connect/web_hosts.h"
#include "connect/web_opener.h"
#include "ping/display_message.h"

namespace kolt {

std::string NoConnectionNotice() {
    return "\r\nThere is no active internet connection."
           "\r\n    Either:"
           "\r\n       1. Connect to the internet, and"
           "\r\n            then push the start button, or"
           "\r\n       2. Push the EXIT button to close the pinger";
}

Task<bool> TryOpenUrl(Context& ctx, std::string scheme, std::string host) {
    const std::string url = scheme + host;
    const OpenResult result = co_await Await<OpenResult>([&ctx, &url](Await<OpenResult>::Report done) {
        return ctx.svc.web.StartOpen(url, std::move(done));
    });
    switch (result) {
        case OpenResult::Opened:
            co_return true;
        case OpenResult::SessionFailed:
            co_return false;
        case OpenResult::Failed:
            break;
    }
    // Reached only for Failed; the view is torn down and the result is still false.
    DisplayError(ctx, UpperAscii(host) + " IS OFFLINE.  Please report this to " + kMakerSite);
    ctx.view.CloseSecondaryWindows();
    ctx.view.RemoveTrayIcon();
    co_return false;
}

namespace {

// Scheme and host are taken by value, so the coroutine frame keeps its own copies after
// StartLinkCheck's references are gone. An empty `done` drops the answer.
Task<void> LinkCheck(Context& ctx, std::string scheme, std::string host, std::function<void(bool)> done) {
    const bool opened = co_await TryOpenUrl(ctx, std::move(scheme), std::move(host));
    if (done) done(opened);
}

}  // namespace

JobPtr StartLinkCheck(Context& ctx, const std::string& scheme, const std::string& host,
                      std::function<void(bool)> done) {
    return StartJob(LinkCheck(ctx, scheme, host, std::move(done)));
}

Task<bool> CheckConnection(Context& ctx) {
    // Filled in the handler and shown after the try, because a catch handler cannot contain
    // co_await.
    std::string failure;
    try {
        ctx.view.SetStatusColour(colours::checking);
        ctx.view.SetMessageText("Are you connected to the internet?");
        const std::string host = PickWebHost(ctx.state, ctx.svc.clock, ctx.svc.random);
        const bool opened = co_await TryOpenUrl(ctx, "http://", host);
        // Recorded for both outcomes, before either branch changes the view.
        HistoryOf(ctx).Checked(host, opened);
        if (opened) {
            ctx.view.SetStatusColour(colours::running);
            ctx.view.AppendMessageText("  Yes");
            LogLine(ctx, "- Connected = True");
            ctx.state.connectionDown = false;
            co_return true;
        }
        ctx.state.connectionDown = true;
        LogLine(ctx, "- Connected = FALSE");
        ctx.view.SetStatusColour(colours::idle);
        ctx.view.AppendMessageText("  No");
        ctx.view.AppendMessageText(NoConnectionNotice());
        co_return false;
    } catch (const std::exception& e) {
        failure = FailureText("Get message failed: ", e);
    }
    co_await AskMessageBox(ctx, failure, kAppTitle, mb::kOk);
    co_return false;
}

}  // namespace kolt
