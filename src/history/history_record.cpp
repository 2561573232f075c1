/*
 * Turns history records into text lines and back. EncodeRecord writes the kind letter, the time
 * and the kind's own fields, then a blank and the CRC-32 of all that as eight lowercase hex
 * digits. DecodeLine checks that CRC before anything else, then holds each kind to an exact field
 * count and parses every number strictly. ParseHistory cuts a file's bytes at newlines and hands
 * each decoded record, with its own line, to a sink; it counts the lines it drops. The small
 * constructors fill the fields each kind writes.
 */
#include "history/history_record.h"

#include <array>
#include <charconv>
#include <vector>

namespace kolt::history {

namespace {

// Built at compile time: entry i is byte i run through eight shift steps, so Crc32 needs one
// lookup per byte.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}();

constexpr char kHexDigits[] = "0123456789abcdef";

// One field, then a blank.
void Put(std::string& line, std::int64_t n) {
    // The blank goes before the number, so every field after the kind letter is led by exactly one
    // separator.
    line += ' ';
    line += NumberText(n);
}

// Whole decimal numbers only: no sign other than a leading '-', no blanks.
std::optional<std::int64_t> ParseNumber(std::string_view text) {
    // std::from_chars takes a leading '-' but no '+' or blank, and it fails on overflow. The
    // end-pointer test rejects trailing text, so "12x" and "" give no number.
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> Fields(std::string_view text) {
    // Splits at every single blank, so "a  b" gives "a", "", "b" and a trailing blank gives an
    // empty last field. The strict counts in DecodeLine therefore reject doubled blanks.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = text.find(' ', start);
        fields.push_back(text.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) return fields;
        start = blank + 1;
    }
}

std::string FieldSafe(const std::string& host) {
    // An empty host becomes "?" so the check line still has a fifth field, which DecodeLine
    // requires. Blanks, control bytes, DEL and every non-ASCII byte become '?', so a host read
    // back can differ from the one written.
    if (host.empty()) return "?";
    std::string out = host;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) c = '?';
    }
    return out;
}

std::optional<RunEndReason> ReasonOf(std::string_view word) {
    // The inverse of ReasonWord, found by trying each of the five reasons.
    for (const RunEndReason r : {RunEndReason::FiveAnswers, RunEndReason::CheckFailed, RunEndReason::NoRightToPing,
                                 RunEndReason::Exit, RunEndReason::Failure}) {
        if (ReasonWord(r) == word) return r;
    }
    return std::nullopt;
}

}  // namespace

std::string NumberText(std::int64_t n) {
    // 24 bytes hold the longest int64 text, 20 characters with its sign, so to_chars cannot run
    // out of room.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, n);
    return std::string(digits, result.ptr);
}

bool Record::HasSteady() const {
    switch (kind) {
        case RecordKind::Session:
        case RecordKind::RunStart:
        case RecordKind::Check:
        case RecordKind::RunEnd:
        case RecordKind::ProgramEnd: return true;
        default: return false;
    }
}

namespace {

Record Stamped(RecordKind kind, Seconds at, std::int64_t steady) {
    Record r;
    r.kind = kind;
    r.at = at;
    r.steady = steady;
    return r;
}

}  // namespace

// A P record starts the session's steady clock, so its own reading is 0.
Record SessionRecord(Seconds at) { return Stamped(RecordKind::Session, at, 0); }

Record RunStartRecord(Seconds at, std::int64_t steady, bool resumed) {
    Record r = Stamped(RecordKind::RunStart, at, steady);
    r.flag = resumed;
    return r;
}

Record CheckRecord(Seconds at, std::int64_t steady, std::string host, bool gotThrough) {
    Record r = Stamped(RecordKind::Check, at, steady);
    r.host = std::move(host);
    r.flag = gotThrough;
    return r;
}

Record RunEndRecord(Seconds at, std::int64_t steady, RunEndReason reason) {
    Record r = Stamped(RecordKind::RunEnd, at, steady);
    r.reason = reason;
    return r;
}

Record ProgramEndRecord(Seconds at, std::int64_t steady) { return Stamped(RecordKind::ProgramEnd, at, steady); }

Record MinuteRecord(Seconds minuteStart, std::int64_t sent, std::int64_t answered) {
    Record r = Stamped(RecordKind::Minute, minuteStart, 0);
    r.sent = sent;
    r.answered = answered;
    return r;
}

std::string_view ReasonWord(RunEndReason reason) {
    switch (reason) {
        case RunEndReason::FiveAnswers: return "streak";
        case RunEndReason::CheckFailed: return "check";
        case RunEndReason::NoRightToPing: return "noright";
        case RunEndReason::Exit: return "exit";
        case RunEndReason::Failure: break;
    }
    // Any value not matched above, Failure included, is written as "failure".
    return "failure";
}

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string EncodeRecord(const Record& r) {
    std::string line(1, static_cast<char>(r.kind));
    Put(line, r.at);
    switch (r.kind) {
        case RecordKind::Session:
        case RecordKind::ProgramEnd: Put(line, r.steady); break;
        case RecordKind::RunStart:
            Put(line, r.steady);
            line += r.flag ? " resume" : " user";
            break;
        case RecordKind::Check:
            Put(line, r.steady);
            line += r.flag ? " + " : " - ";
            line += FieldSafe(r.host);
            break;
        case RecordKind::RunEnd:
            Put(line, r.steady);
            line += ' ';
            line += ReasonWord(r.reason);
            break;
        case RecordKind::Minute:
            Put(line, r.sent);
            Put(line, r.answered);
            break;
        case RecordKind::Hour:
            for (const std::int64_t n : {r.sent, r.answered, r.checksUp, r.checksDown, r.upSeconds, r.downSeconds})
                Put(line, n);
            break;
        case RecordKind::Outage:
            Put(line, r.downSeconds);
            Put(line, r.flag ? 1 : 0);
            break;
        case RecordKind::Folded:
            Put(line, r.flag ? 1 : 0);
            Put(line, r.steady);
            Put(line, r.runStart);
            Put(line, r.downStart);
            break;
    }
    // The CRC covers everything before the blank that precedes it. The hex digits go from the high
    // nibble down and are zero-padded: 0x1A is written "0000001a".
    const std::uint32_t crc = Crc32(line);
    line += ' ';
    for (int shift = 28; shift >= 0; shift -= 4) line += kHexDigits[(crc >> shift) & 0xFu];
    line += '\n';
    return line;
}

// Checks from the outside in. Twelve bytes is the least a record can be: the kind letter, a blank,
// one digit, a blank and eight hex digits.
std::optional<Record> DecodeLine(std::string_view line) {
    // "<payload> <8 hex digits>"
    if (line.size() < 12 || line[line.size() - 9] != ' ') return std::nullopt;
    const std::string_view payload = line.substr(0, line.size() - 9);
    std::uint32_t crc = 0;
    for (const char c : line.substr(line.size() - 8)) {
        // Only the 16 lowercase digits are searched, so an uppercase digit or a NUL byte makes the
        // line damaged.
        const char* at = std::char_traits<char>::find(kHexDigits, 16, c);
        if (at == nullptr) return std::nullopt;
        crc = (crc << 4) | static_cast<std::uint32_t>(at - kHexDigits);
    }
    if (crc != Crc32(payload)) return std::nullopt;

    const std::vector<std::string_view> f = Fields(payload);
    if (f.size() < 2 || f[0].size() != 1) return std::nullopt;
    Record r;
    // Any single character is taken as the kind; one no case below handles falls through to the
    // final nullopt.
    r.kind = static_cast<RecordKind>(f[0][0]);
    const auto at = ParseNumber(f[1]);
    if (!at) return std::nullopt;
    r.at = *at;
    // The numbers after the time, all of them checked.
    const auto numbers = [&f](std::size_t from, std::size_t count, std::initializer_list<std::int64_t*> into) {
        // The field count must be exact, and the targets are filled in the order given. On failure
        // the half-filled record is thrown away.
        if (f.size() != from + count) return false;
        std::size_t i = from;
        for (std::int64_t* target : into) {
            const auto n = ParseNumber(f[i++]);
            if (!n) return false;
            *target = *n;
        }
        return true;
    };
    std::int64_t flag = 0;
    switch (r.kind) {
        case RecordKind::Session:
        case RecordKind::ProgramEnd:
            if (!numbers(2, 1, {&r.steady})) return std::nullopt;
            return r;
        case RecordKind::RunStart:
            if (f.size() != 4 || !ParseNumber(f[2]) || (f[3] != "user" && f[3] != "resume")) return std::nullopt;
            r.steady = *ParseNumber(f[2]);
            r.flag = f[3] == "resume";
            return r;
        case RecordKind::Check:
            if (f.size() != 5 || !ParseNumber(f[2]) || (f[3] != "+" && f[3] != "-") || f[4].empty())
                return std::nullopt;
            r.steady = *ParseNumber(f[2]);
            r.flag = f[3] == "+";
            r.host = std::string(f[4]);
            return r;
        case RecordKind::RunEnd: {
            if (f.size() != 4 || !ParseNumber(f[2])) return std::nullopt;
            const auto reason = ReasonOf(f[3]);
            if (!reason) return std::nullopt;
            r.steady = *ParseNumber(f[2]);
            r.reason = *reason;
            return r;
        }
        case RecordKind::Minute:
            if (!numbers(2, 2, {&r.sent, &r.answered})) return std::nullopt;
            return r;
        case RecordKind::Hour:
            if (!numbers(2, 6, {&r.sent, &r.answered, &r.checksUp, &r.checksDown, &r.upSeconds, &r.downSeconds}))
                return std::nullopt;
            return r;
        case RecordKind::Outage:
            // Any non-zero flag number reads as true.
            if (!numbers(2, 2, {&r.downSeconds, &flag})) return std::nullopt;
            r.flag = flag != 0;
            return r;
        case RecordKind::Folded:
            if (!numbers(2, 4, {&flag, &r.steady, &r.runStart, &r.downStart})) return std::nullopt;
            r.flag = flag != 0;
            return r;
    }
    return std::nullopt;
}

ParseStats ParseHistory(std::string_view bytes, const RecordSink& each) {
    ParseStats stats;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t newline = bytes.find('\n', start);
        if (newline == std::string_view::npos) {
            // A last line with no newline is dropped even if its CRC checks, since a cut may have
            // landed just before the newline.
            ++stats.dropped;  // the last line, cut short
            break;
        }
        const std::string_view line = bytes.substr(start, newline - start);
        // Includes the newline, so CompactHistory can copy a kept line back unchanged.
        const std::string_view whole = bytes.substr(start, newline - start + 1);
        start = newline + 1;
        // Blank lines are skipped and not counted as dropped.
        if (line.empty()) continue;
        if (const auto record = DecodeLine(line)) {
            ++stats.records;
            // With an empty sink the call only counts.
            if (each) each(*record, whole);
        } else {
            ++stats.dropped;
        }
    }
    return stats;
}

}  // namespace kolt::history
