// One record of the connection history and its line in the history file.
//
// The file is plain text, one record per line, appended as things happen.
// Each line ends in the CRC-32 of the rest of it, so a line a kill cut
// short (or a disk that lost the tail of the file) is recognised and
// dropped on reading, and everything before it stays.
//
//   P t u                       the program began recording (a session)
//   S t u user|resume           a run began
//   C t u +|- host              a connection check got through (+) or not
//   E t u streak|check|noright|exit|failure
//                               a run ended, and why
//   X t u                       the program ended
//   M t sent answered           the pings of the minute that began at t
//   H t sent answered up down upSeconds downSeconds
//                               an hour folded from older minutes and
//                               checks (up/down: checks that got through or not)
//   O t seconds seen            a folded outage from t; seen 0: its end went unseen
//   F t session lastU runStart downStart
//                               everything before t is folded into H and O
//                               records; the rest carries on from this state
//
// t is the wall clock in seconds since the epoch; u the seconds on the
// session's steady clock since its P record, which shows where the wall
// clock jumped (or the machine slept) between two records.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/base/app_state.h"
#include "app/base/history_recorder.h"

namespace kolt::history {

enum class RecordKind : char {
    Session = 'P',
    RunStart = 'S',
    Check = 'C',
    RunEnd = 'E',
    ProgramEnd = 'X',
    Minute = 'M',
    Hour = 'H',
    Outage = 'O',
    Folded = 'F',
};

inline constexpr Seconds kNone = -1;  // no time (an F record's run or outage not open)

struct Record {
    RecordKind kind = RecordKind::Session;
    Seconds at = 0;
    std::int64_t steady = 0;     // P S C E X F
    bool flag = false;           // S: resumed; C: got through; O: end seen; F: in a session
    RunEndReason reason = RunEndReason::Failure;  // E
    std::string host;            // C
    std::int64_t sent = 0;       // M H
    std::int64_t answered = 0;   // M H
    std::int64_t checksUp = 0;   // H
    std::int64_t checksDown = 0; // H
    std::int64_t upSeconds = 0;  // H
    std::int64_t downSeconds = 0;  // H; O: the outage's length
    Seconds runStart = kNone;    // F
    Seconds downStart = kNone;   // F

    // Whether the record carries the session's steady clock.
    bool HasSteady() const;
};

// Constructors for the records the program writes as it runs.
Record SessionRecord(Seconds at);
Record RunStartRecord(Seconds at, std::int64_t steady, bool resumed);
Record CheckRecord(Seconds at, std::int64_t steady, std::string host, bool gotThrough);
Record RunEndRecord(Seconds at, std::int64_t steady, RunEndReason reason);
Record ProgramEndRecord(Seconds at, std::int64_t steady);
Record MinuteRecord(Seconds minuteStart, std::int64_t sent, std::int64_t answered);

// The record's line, newline included. A host is written without blanks
// or control characters ('?' in their place), so it stays one field.
std::string EncodeRecord(const Record& record);

// The record of one line (without its newline); none when the line is
// damaged, cut short or not a record.
std::optional<Record> DecodeLine(std::string_view line);

// A whole number in decimal (no printf: on Windows that would link the
// run-time's whole formatting machinery).
std::string NumberText(std::int64_t n);

// CRC-32 (the one of zip and PNG).
std::uint32_t Crc32(std::string_view bytes);

// The words for an end reason in the file and in CSV.
std::string_view ReasonWord(RunEndReason reason);

struct ParseStats {
    std::size_t records = 0;
    std::size_t dropped = 0;  // damaged or cut-short lines
};
// Calls `each` with every whole record of the file's bytes, in file order,
// with the line it came from (newline included).
using RecordSink = std::function<void(const Record& record, std::string_view line)>;
ParseStats ParseHistory(std::string_view bytes, const RecordSink& each);

}  // namespace kolt::history
