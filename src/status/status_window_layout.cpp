#include "status/status_window_layout.h"

#include "status/status_tally.h"

namespace kolt {

StatusWindowPlan PlanStatusWindow(int rows) {
    using namespace frm_status;
    StatusWindowPlan plan;
    const auto designed = [](std::string_view name) { return layout::Find(kStatusWindowLayout, name)->rect; };
    if (rows <= 0) {
        plan.empty = true;
        plan.width = kEmptyWidth;
        plan.height = kEmptyHeight;
        plan.lblStarted = kEmptyLabel;
        plan.btnExit = kEmptyButton;
        plan.inside = {plan.width - kDesignedFrameWidth, plan.height - kDesignedFrameHeight};
        return plan;
    }
    const StatusLayout sizes = StatusLayoutFor(rows);
    plan.width = kStatusWindowLayout.width;
    plan.height = sizes.windowHeight;
    plan.lblStarted = designed("lblStarted");
    plan.ctlStarted = designed("ctlStarted");
    plan.grid = {kGridLeft, designed("ctlGrid").top, kGridWidth, sizes.gridHeight};
    plan.btnExit = designed("btnExit");
    plan.btnExit.top = sizes.exitButtonTop;
    plan.inside = {plan.width, plan.height - kDesignedFrameHeight};
    return plan;
}

}  // namespace kolt
