// "Resume When Back": after a run ends because the connection is presumed
// lost, check the line again now and then (see resume_backoff.h) and start
// a new run by itself once a check succeeds. Off unless the user turns it on.
#pragma once

#include <string>

#include "app/base/context.h"

namespace kolt {

// The option's key in the [Ruduzo] section; "1" is on, anything else or no
// key at all is off, so settings files from before the option read as off.
inline constexpr const char* kResumeKey = "ResumeWhenBack";

// Why the line is presumed lost.
enum class LossReason {
    CheckFailed,    // a connection check opened no web site
    SuccessStreak,  // five pings in a row were answered
};

// The stored option.
bool ReadResumeWhenBack(const std::string& settingsPath);

// The File menu item: keeps the choice in the settings file; switching it
// off ends any waiting at once.
void SetResumeWhenBack(Context& ctx, bool on);

// What follows a run, decided here once for every run whoever started it
// and whichever front end shows it (FormLoad makes it the state's
// follower). A user's Start stops the waiting; a run started by itself that
// reaches the tray says the line is back. A run that lost the line says so
// in a desktop notification unless the window was in front, and with the
// option on the message box says when the next check comes and it is scheduled;
// a first check that fails at a resume schedules the next one (and, where
// nobody watches, at any Start). Nothing follows a run that ended without
// the right to ping, through Exit or a trapped failure, nor anything once
// the program is leaving.
void FollowRun(Context& ctx, const RunNews& news);

// The scheduled time has come: start a run by itself; when its check finds
// the line still down, schedule the next check.
void ResumeCheckDue(Context& ctx);

// No more waiting (Start pressed, the option off, the program ending).
void StopResumeWaiting(Context& ctx);

// Texts.
std::string NextCheckLine(const Context& ctx, Seconds at);
inline constexpr const char* kLostSummary = "Connection lost";
inline constexpr const char* kBackSummary = "Connection back";
std::string LostNotificationBody(LossReason reason);
inline constexpr const char* kBackNotificationBody =
    "A web site answered the connection check again, so pinging has started again.";
inline constexpr const char* kResumeOffLine = "Resume When Back is off: no further checks.";

}  // namespace kolt
