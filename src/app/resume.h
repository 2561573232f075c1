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

// Why a run ended.
enum class LossReason {
    CheckFailed,    // a connection check opened no web site
    SuccessStreak,  // five pings in a row were answered
};

// The stored option.
bool ReadResumeWhenBack(const std::string& settingsPath);

// The File menu item: keeps the choice in the settings file; switching it
// off ends any waiting at once.
void SetResumeWhenBack(Context& ctx, bool on);

// The run loop's end of a run whose connection is presumed lost, after the
// end-of-run notice is shown: with the option on, one more line says when
// the next check comes and the check is scheduled. A desktop notice tells
// the reason unless the window was in front when the run ended.
void AfterRunLost(Context& ctx, LossReason reason, bool windowWasInFront);

// A run that started by itself has passed its check and is in the tray.
void AfterRunResumed(Context& ctx, bool windowWasInFront);

// The scheduled time has come: start a run by itself; when its check finds
// the line still down, schedule the next check.
void ResumeCheckDue(Context& ctx);

// No more waiting (Start pressed, the option off, the program ending).
void StopResumeWaiting(Context& ctx);

// Texts.
std::string NextCheckLine(const Context& ctx, Seconds at);
inline constexpr const char* kLostSummary = "Connection lost";
inline constexpr const char* kBackSummary = "Connection back";
std::string LostNoticeBody(LossReason reason);
inline constexpr const char* kBackNoticeBody =
    "A web site answered the connection check again, so pinging has started again.";
inline constexpr const char* kResumeOffLine = "Resume When Back is off: no further checks.";

}  // namespace kolt
