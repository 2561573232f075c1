/*
 * Records notices once per kind through a bit mask in the shared state, keeps their texts until
 * ShowNotices puts them on top of the message box and empties the queue, and builds the texts,
 * each naming the file and the reason.
 */
#include "app/notices.h"

namespace kolt {

void QueueNotice(Context& ctx, NoticeKind kind, const std::string& text) {
    // One bit per kind, by enumerator position: LogNotOpened is 3, so its bit is 8.
    const auto bit = 1u << static_cast<unsigned>(kind);
    if ((ctx.state.noticesGiven & bit) != 0) return;
    ctx.state.noticesGiven |= bit;
    ctx.state.pendingNotices.push_back(text);
}

void ShowNotices(Context& ctx) {
    auto& pending = ctx.state.pendingNotices;
    // Newest is prepended first, so for kept [A, B] the box reads A above B.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) ctx.view.PrependMessageLine(*it);
    pending.clear();
}

std::string SettingsUnreadableText(const std::string& path, const std::string& reason) {
    return "The settings file " + path + " could not be read (" + reason +
           "). It is left as it is; the name " + kDefaultName + " is used.";
}

std::string SettingsNotSavedText(const std::string& path, const std::string& reason) {
    return "The settings file " + path + " could not be saved (" + reason +
           "). The name is kept for this run only.";
}

std::string NoHomeFolderText() {
    return "There is no home folder: the settings are kept in memory only.";
}

std::string LogNotOpenedText(const std::string& path, const std::string& reason) {
    // An empty path leaves just "The event log could not be opened".
    return (path.empty() ? std::string("The event log") : "The event log " + path) + " could not be opened (" +
           reason + "). No events are logged.";
}

}  // namespace kolt
