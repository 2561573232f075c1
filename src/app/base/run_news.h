// What a run tells whoever follows it: that it has started, that it has
// passed its first check and gone to the tray, and why it ended. The run
// only says; what follows (Resume When Back, the desktop notifications, the
// end of a program nobody watches) is decided from this by the one follower
// the program sets (AppState).
#pragma once

namespace kolt {

// Who started a run: the user (Start, the File menu, --start), or "Resume
// When Back" after a check.
enum class StartKind { User, Resume };

// Why a run ended.
enum class RunEnd {
    FirstCheckFailed,  // the check at Start found no connection
    CheckFailed,       // a re-check during the run found none
    FiveAnswered,      // five pings in a row were answered: the line is presumed gone
    NoRightToPing,     // the system allows this user no ICMP, at Start or since
    Exit,              // ended from outside: the program is leaving
    Failed,            // a failure was trapped (its box has been shown)
};

struct RunNews {
    enum class Stage { Started, InTray, Ended };
    StartKind kind = StartKind::User;
    Stage stage = Stage::Ended;
    RunEnd end = RunEnd::Failed;  // once ended
    // Whether the user was looking at the main window, judged before it
    // went to the tray or came back from it: a notification is then not needed.
    bool windowWasInFront = false;
};

}  // namespace kolt
