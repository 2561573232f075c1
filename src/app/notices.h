// Troubles with the user's files that the user must hear of, each once per
// process: said in the message box at the next moment its text stays in view
// (a check of the connection replaces the whole text, so a notice given
// before one waits until it is over).
#pragma once

#include <string>

#include "app/base/context.h"

namespace kolt {

enum class NoticeKind {
    SettingsUnreadable,
    SettingsNotSaved,
    NoHomeFolder,
    LogNotOpened,
    NoRightToPing,
    LogNotWritten,
    LogNotMovedAside,
};

// Keeps the notice for ShowNotices, unless one of its kind was given before.
void QueueNotice(Context& ctx, NoticeKind kind, const std::string& text);

// Puts the kept notices on top of the message box, oldest first, with the
// troubles the event log has met since (a line not written, a file not
// moved aside at its bound).
void ShowNotices(Context& ctx);

// The texts, in lines separated by CR LF; each names the path.
std::string SettingsUnreadableText(const std::string& path, const std::string& reason);
std::string SettingsNotSavedText(const std::string& path, const std::string& reason);
std::string NoHomeFolderText();
std::string LogNotOpenedText(const std::string& path, const std::string& reason);
std::string LogTroubleText(const std::string& path, const LogTrouble& trouble);

}  // namespace kolt
