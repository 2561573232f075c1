/*
 * Turns the run's state into the tray's status and its tooltip. CurrentTrayStatus reads the last
 * ping and the ping count, TrayTooltip lays the status out in lines within a character limit, and
 * ShowTray hands the status to the view.
 */
#include "app/tray_status.h"

#include "app/base/text.h"

namespace kolt {

namespace {

std::size_t CharCount(const std::string& text) {
    std::size_t n = 0;
    // Counts UTF-8 code points: continuation bytes (10xxxxxx) add nothing, so a multi-byte
    // character counts once.
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

}  // namespace

TrayStatus CurrentTrayStatus(const Context& ctx, bool checking) {
    const AppState& s = ctx.state;
    TrayStatus status;
    status.pings = s.pingsSinceStart;
    if (s.lastPing) {
        const LocalDateTime t = ctx.svc.clock.local(s.lastPing->at);
        const std::string& sep = ctx.svc.separators.time;
        status.hasLastPing = true;
        status.lastTime = TwoDigits(t.hour) + sep + TwoDigits(t.minute) + sep + TwoDigits(t.second);
        status.lastAddress = s.lastPing->address;
        status.lastRemark = s.lastPing->remark;
        status.state = s.lastPing->answered ? TrayState::Answered : TrayState::Unanswered;
    }
    // A running check outranks the last ping's answer; with no last ping the state stays at
    // TrayStatus's default.
    if (checking) status.state = TrayState::Checking;
    return status;
}

std::string TrayTooltip(const TrayStatus& status, std::size_t maxChars) {
    std::string text = "Pinging";
    const std::string count =
        std::to_string(status.pings) + (status.pings == 1 ? " ping" : " pings") + " since Start";
    if (status.hasLastPing) {
        const std::string head = status.lastTime + " - " + status.lastAddress;
        // Room left for the last ping's line once the first and the count
        // lines and the two line breaks are counted.
        const std::size_t fixed = CharCount(text) + CharCount(count) + 2;
        // With 3 pings the count line has 19 characters, so fixed = 7 + 19 + 2 = 28 and room = 127
        // - 28 = 99; a limit below fixed gives room 0 instead of wrapping around.
        const std::size_t room = maxChars > fixed ? maxChars - fixed : 0;
        std::string line = status.lastRemark.empty() ? head : head + " - " + status.lastRemark;
        if (CharCount(line) > room) {
            const std::string ellipsis = "...";
            // The remark is cut to end in "..." only while the head, " - " and "..." fit with one
            // character to spare; otherwise the head alone is cut to room, and room 0 leaves the
            // line empty so it is left out.
            line = room > CharCount(head) + 3 + ellipsis.size()
                       ? CutToChars(line, room - ellipsis.size()) + ellipsis
                       : CutToChars(head, room);
        }
        if (!line.empty()) text += "\n" + line;
    }
    text += "\n" + count;
    // Bounds the text even when the fixed lines alone already exceed maxChars.
    return CutToChars(text, maxChars);
}

void ShowTray(Context& ctx, bool checking) { ctx.view.ShowTrayStatus(CurrentTrayStatus(ctx, checking)); }

}  // namespace kolt
