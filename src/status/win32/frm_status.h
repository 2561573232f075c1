// The status window on Windows: the result tally as a grid, biggest first,
// and the time the pinging started; built from the status window's table.
#pragma once

#include "app/base/app_state.h"
#include "app/base/win32/table_window.h"

namespace kolt::win32 {

// A snapshot: filled once, when made; filling it sorts the tally in place.
class FrmStatus final : public TableWindow {
public:
    FrmStatus(HWND owner, AppState& state, HICON icon);

private:
    void FormLoad(AppState& state);
    void OnCommand(int id, int notification) override;
};

}  // namespace kolt::win32
