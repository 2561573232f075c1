// The run's ends as the connection history keeps them (see
// app/base/history_recorder.h); the other facts are told where they happen.
#pragma once

#include "app/base/context.h"
#include "app/resume.h"
#include "app/run_loop.h"

namespace kolt {

// A run that ended because the line looks gone, and why.
void RecordLoss(Context& ctx, LossReason reason);

// Any other end of a run, once its trap has had its say (a loss already
// recorded is not recorded again).
void RecordRunEnd(Context& ctx, RunEnd end, bool trapped);

}  // namespace kolt
