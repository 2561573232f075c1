/*
 * Queues the trouble texts the user must see, one per kind, and flushes them to the message box
 * together with the event log's own troubles. Each kind owns one bit of troublesTold; the text
 * builders return lines separated by CR LF for the box.
 */
#include "app/troubles.h"

namespace kolt {

void QueueTrouble(Context& ctx, TroubleKind kind, const std::string& text) {
    // Kind n is bit 1 << n, so the kinds must stay fewer than the bits of unsigned; a kind whose
    // bit is already set is dropped, even with a different text.
    const auto bit = 1u << static_cast<unsigned>(kind);
    if ((ctx.state.troublesTold & bit) != 0) return;
    ctx.state.troublesTold |= bit;
    ctx.state.pendingTroubles.push_back(text);
}

void ShowTroubles(Context& ctx) {
    for (const LogTrouble& trouble : ctx.svc.log.TakeTroubles()) {
        // Any log trouble other than NotWritten counts as LogNotMovedAside.
        const TroubleKind kind = trouble.kind == LogTroubleKind::NotWritten ? TroubleKind::LogNotWritten
                                                                            : TroubleKind::LogNotMovedAside;
        QueueTrouble(ctx, kind, LogTroubleText(ctx.svc.logPath, trouble));
    }
    auto& pending = ctx.state.pendingTroubles;
    // Shown newest first, so if each text goes on top of the box the oldest ends up highest; the
    // list is cleared after, so no text is shown twice.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) ctx.view.ShowTrouble(*it);
    pending.clear();
}

// Each trouble in short lines, the path on one of its own, so that nothing
// of it is cut at the box's edge.
std::string SettingsUnreadableText(const std::string& path, const std::string& reason) {
    return "The settings file could not be read:\r\n" + path + "\r\n(" + reason +
           ")\r\nIt is left as it is; the name " + kDefaultName + " is used.";
}

std::string SettingsNotSavedText(const std::string& path, const std::string& reason) {
    return "The settings file could not be saved:\r\n" + path + "\r\n(" + reason +
           ")\r\nThe name is kept for this run only.";
}

std::string NoHomeFolderText() {
    return "There is no home folder: the settings are kept in memory only.";
}

std::string LogNotOpenedText(const std::string& path, const std::string& reason) {
    // An empty path leaves out its line instead of leaving an empty one.
    return "The event log could not be opened:\r\n" + (path.empty() ? std::string() : path + "\r\n") + "(" +
           reason + ")\r\nNo events are logged.";
}

std::string LogTroubleText(const std::string& path, const LogTrouble& trouble) {
    if (trouble.kind == LogTroubleKind::NotMovedAside) {
        return "The event log could not be moved aside at its bound:\r\n" + path + "\r\n(" + trouble.reason +
               ")\r\nIt was started again in its place.";
    }
    return "The event log could not be written:\r\n" + path + "\r\n(" + trouble.reason +
           ")\r\nEvents are missing from it until it can be.";
}

}  // namespace kolt
