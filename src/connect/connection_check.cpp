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

bool TryOpenUrl(Context& ctx, const std::string& scheme, const std::string& host) {
    const OpenResult result = ctx.svc.web.Open(scheme + host);
    if (ctx.state.unloading) return false;  // Exit came while the site was asked
    switch (result) {
        case OpenResult::Opened:
            return true;
        case OpenResult::SessionFailed:
            return false;
        case OpenResult::Failed:
            break;
    }
    DisplayNotice(ctx, UpperAscii(host) + " IS OFFLINE.  Please report this to " + kMakerSite);
    ctx.view.CloseSecondaryWindows();
    ctx.view.RemoveTrayIcon();
    return false;
}

bool CheckConnection(Context& ctx) {
    try {
        ctx.view.SetStatusColour(colours::checking);
        ctx.view.SetMessageText("Are you connected to the internet?");
        Yield(ctx);
        const std::string host = PickWebHost(ctx.state, ctx.svc.clock, ctx.svc.random);
        if (TryOpenUrl(ctx, "http://", host)) {
            ctx.view.SetStatusColour(colours::running);
            ctx.view.AppendMessageText("  Yes");
            LogLine(ctx, "- Connected = True");
            ctx.state.connectionDown = false;
            return true;
        }
        if (ctx.state.unloading) throw RunAborted{};
        ctx.state.connectionDown = true;
        LogLine(ctx, "- Connected = FALSE");
        ctx.view.SetStatusColour(colours::idle);
        ctx.view.AppendMessageText("  No");
        ctx.view.AppendMessageText(NoConnectionNotice());
        return false;
    } catch (const std::exception& e) {
        ctx.view.ShowMessageBox(FailureText("Get message failed: ", e), kAppTitle, mb::kOk);
        return false;
    }
}

}  // namespace kolt
