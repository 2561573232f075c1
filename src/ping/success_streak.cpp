/*
 * Keeps a ring of the last five cycle remarks in AppState and sets connectionDown while all five
 * match the success mark. It logs the finding each time that holds, and reports any exception in a
 * message box.
 */
#include "ping/success_streak.h"

#include <algorithm>
#include <exception>

#include "app/base/failure_text.h"
#include "app/base/text.h"
#include "ping/result_kinds.h"

namespace kolt {

bool CheckSuccessStreak(Context& ctx, const std::optional<std::string>& remark) {
    AppState& s = ctx.state;
    try {
        // The position runs 1 to 5 and wraps. After slot 5, the next call writes slot 1, and slot
        // 0 is left out of the check below.
        s.streakPos += 1;
        if (s.streakPos > 5) s.streakPos = 1;
        // A missing remark, or one shorter than seven characters, leaves the slot's earlier text
        // in place.
        if (remark && remark->size() >= kStreakMarkOffset)
            s.streakRing[s.streakPos] = UpperAscii(remark->substr(kStreakMarkOffset));

        // For example, five slots each holding HELLO! set the flag, while one time-out quip in any
        // slot clears it.
        const bool allSuccess = std::all_of(s.streakRing.begin() + 1, s.streakRing.end(),
                                            [](const std::string& t) { return t == kStreakMark; });
        if (allSuccess) {
            LogLine(ctx, "-5 successful pings in a row usually means the connection has been terminated.");
            s.connectionDown = true;
        } else {
            s.connectionDown = false;
        }
        return true;
    } catch (const std::exception& e) {
        ctx.view.ShowMessageBox(FailureText("Check Status: ", e), kAppTitle, mb::kOk);
        return false;
    }
}

}  // namespace kolt
