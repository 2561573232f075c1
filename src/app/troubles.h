// Troubles the user must hear of (with the user's files, or no right to
// ping), each once per process: said in the message box at the next moment
// its text stays in view (a check of the connection replaces the whole
// text, so a trouble met before one waits until it is over).
#pragma once

#include <string>

#include "app/base/context.h"

namespace kolt {

enum class TroubleKind {
    SettingsUnreadable,
    SettingsNotSaved,
    NoHomeFolder,
    LogNotOpened,
    NoRightToPing,
    LogNotWritten,
    LogNotMovedAside,
};

// Keeps the trouble for ShowTroubles, unless one of its kind was told before.
void QueueTrouble(Context& ctx, TroubleKind kind, const std::string& text);

// Puts the kept troubles on top of the message box, oldest first, with the
// troubles the event log has met since (a line not written, a file not
// moved aside at its bound).
void ShowTroubles(Context& ctx);

// The texts, in lines separated by CR LF; each names the path.
std::string SettingsUnreadableText(const std::string& path, const std::string& reason);
std::string SettingsNotSavedText(const std::string& path, const std::string& reason);
std::string NoHomeFolderText();
std::string LogNotOpenedText(const std::string& path, const std::string& reason);
std::string LogTroubleText(const std::string& path, const LogTrouble& trouble);

}  // namespace kolt
