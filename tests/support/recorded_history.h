// A connection history recorded on the fake clock (UTC), for the History
// window's tests on both systems: a run from 08:00 on 09/09/2001 whose
// check fails at 10:00, a resumed run from 10:12 on, pinging every 4
// seconds (a check every 80) until 11:30, where the clock stays.
#pragma once

#include <string>

#include "fakes.h"
#include "history/file_recorder.h"

namespace kolt::test {

struct RecordedMorning {
    TempDir dir;
    FakeClock clock;
    std::string path = dir.File("koltpinger.history");
    history::FileRecorder recorder{path, clock, [this] { return clock.nowMs(); }};

    RecordedMorning() {
        clock.Set(2001, 9, 9, 8, 0, 0);
        recorder.RunStarted(false);
        recorder.Checked("www.example.com", true);
        PingFor(2 * 3600);
        recorder.Checked("www.example.com", false);
        recorder.RunEnded(RunEndReason::CheckFailed);
        clock.Advance(12 * 60);
        recorder.RunStarted(true);
        recorder.Checked("www.example.com", true);
        PingFor(78 * 60);
    }
    // One ping in ten answered in the first hour, one in twenty later, so
    // the share's line moves.
    void PingFor(Seconds seconds) {
        for (Seconds done = 0; done < seconds; done += 4) {
            clock.Advance(4);
            if (done % 80 == 76) recorder.Checked("www.example.com", true);
            const int every = clock.local(clock.now()).hour < 9 ? 10 : 20;
            recorder.Pinged((done / 4) % every == 0);
        }
    }
};

}  // namespace kolt::test
