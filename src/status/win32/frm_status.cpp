#include "status/win32/frm_status.h"

#include "app/base/platform.h"
#include "app/base/twips.h"
#include "app/base/win32/win32_text.h"
#include "status/grid_ops.h"
#include "status/status_tally.h"
#include "status/status_window_layout.h"
#include "status/win32/status_grid.h"

namespace kolt::win32 {

namespace {

std::wstring LocaleText(LCTYPE what, const wchar_t* fallback) {
    wchar_t buffer[16] = {};
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, what, buffer, 16) > 1 ? std::wstring(buffer) : fallback;
}

// The date and time as the user's regional settings write them.
std::wstring GeneralDateTime(Seconds t) {
    const LocalDateTime local = platform::LocalTimeOf(t);
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(local.year);
    st.wMonth = static_cast<WORD>(local.month);
    st.wDay = static_cast<WORD>(local.day);
    st.wHour = static_cast<WORD>(local.hour);
    st.wMinute = static_cast<WORD>(local.minute);
    st.wSecond = static_cast<WORD>(local.second);
    wchar_t date[64] = {};
    wchar_t time[64] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 64);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, 64);
    return std::wstring(date) + L" " + time;
}

}  // namespace

FrmStatus::FrmStatus(HWND owner, AppState& state, HICON icon) {
    RegisterStatusGridClass();
    Create(owner, kStatusWindowLayout, L"KoltRuduzoStatus", icon);
    if (hwnd() == nullptr) return;
    SendMessageW(controls_.Get(frm_status::Ctl::ctlStarted), EM_SETREADONLY, TRUE, 0);
    FormLoad(state);
}

void FrmStatus::FormLoad(AppState& state) {
    if (state.startTime) SetWindowTextW(controls_.Get(frm_status::Ctl::ctlStarted), GeneralDateTime(*state.startTime).c_str());

    const int n = TallyRowsInUse(state);
    if (GridOps* grid = GridOf(controls_.Get(frm_status::Ctl::ctlGrid)); grid != nullptr && n > 0) {
        FillStatusGrid(*grid, state, Narrow(LocaleText(LOCALE_SDECIMAL, L".")));
    }

    const StatusWindowPlan plan = PlanStatusWindow(n);
    if (plan.empty) {
        ShowWindow(controls_.Get(frm_status::Ctl::ctlGrid), SW_HIDE);
        ShowWindow(controls_.Get(frm_status::Ctl::ctlStarted), SW_HIDE);
        HWND label = controls_.Get(frm_status::Ctl::lblStarted);
        controls_.SetCaption(frm_status::Ctl::lblStarted, Widen(kNoPingsYet));
        SetWindowLongPtrW(label, GWL_STYLE, (GetWindowLongPtrW(label, GWL_STYLE) & ~SS_TYPEMASK) | SS_CENTER);
    }
    controls_.Place(frm_status::Ctl::lblStarted, plan.lblStarted);
    controls_.Place(frm_status::Ctl::btnExit, plan.btnExit);
    if (!plan.empty) {
        controls_.Place(frm_status::Ctl::ctlStarted, plan.ctlStarted);
        // One pixel more than the rows, for the closing hairline below them.
        layout::TwipsRect grid = plan.grid;
        grid.height += PixelsToTwipsAt(1, controls_.dpi()) + 1;
        controls_.Place(frm_status::Ctl::ctlGrid, grid);
    }
    SetClientSize(plan.inside.width, plan.inside.height);
}

void FrmStatus::OnCommand(int id, int notification) {
    if (id == controls_.IdOf(frm_status::Ctl::btnExit) && notification == BN_CLICKED) Close();
}

}  // namespace kolt::win32
