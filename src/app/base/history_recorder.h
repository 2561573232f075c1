// What the run tells the connection history as it goes (history/ keeps it
// in a file; tests keep it in memory). Each call is one fact, told at the
// step of the run where it happens, so recording adds no wakeup of its own.
// This class records nothing: it stands in where no history is kept.
#pragma once

#include <string>

namespace kolt {

// Why a run ended, as the history keeps it.
enum class RunEndReason {
    FiveAnswers,    // five pings in a row answered: the line is taken for gone
    CheckFailed,    // a connection check reached no web site
    NoRightToPing,  // the system allows this user no ICMP
    Exit,           // the user ended the program
    Failure,        // a failure was trapped
};

class HistoryRecorder {
public:
    virtual ~HistoryRecorder() = default;
    // A run began (Start, or "Resume When Back" after its wait).
    virtual void RunStarted(bool /*resumed*/) {}
    // A connection check asked `host`; true when the page opened.
    virtual void Checked(const std::string& /*host*/, bool /*gotThrough*/) {}
    // One ping went out; true when it was answered.
    virtual void Pinged(bool /*answered*/) {}
    // The run under way ended; told again for the same run, it is ignored.
    virtual void RunEnded(RunEndReason /*reason*/) {}
    // The program is ending (a run under way ends with it).
    virtual void ProgramEnding() {}
};

}  // namespace kolt
