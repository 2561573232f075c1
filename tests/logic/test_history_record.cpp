// The history file's lines: every kind of record read back as written, and
// a damaged or cut-short line dropped without losing the lines before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/history_record.h"

namespace kolt::history {
namespace {

// Every counter is non-zero and distinct, so a swapped field in encoding or decoding shows up in
// ExpectSame.
Record Hour() {
    Record r;
    r.kind = RecordKind::Hour;
    r.at = 1'700'000'400;
    r.sent = 900;
    r.answered = 81;
    r.checksUp = 44;
    r.checksDown = 1;
    r.upSeconds = 3500;
    r.downSeconds = 100;
    return r;
}

Record Folded() {
    Record r;
    r.kind = RecordKind::Folded;
    r.at = 1'700'000'000;
    r.flag = true;
    r.steady = 4321;
    r.runStart = 1'699'990'000;
    // Sets downStart to kNone, so the round trip also carries the "none" value, not only real
    // times.
    r.downStart = kNone;
    return r;
}

Record Outage() {
    Record r;
    r.kind = RecordKind::Outage;
    r.at = 1'700'000'000;
    r.downSeconds = 187;
    r.flag = true;
    return r;
}

// Covers each record kind, every RunEndReason and both values of RunStart's flag.
std::vector<Record> EveryKind() {
    return {SessionRecord(1'700'000'000),
            RunStartRecord(1'700'000'001, 1, false),
            RunStartRecord(1'700'000'001, 1, true),
            CheckRecord(1'700'000'002, 2, "www.example.com:8080", true),
            CheckRecord(1'700'000'090, 90, "127.0.0.1", false),
            RunEndRecord(1'700'000'091, 91, RunEndReason::FiveAnswers),
            RunEndRecord(1'700'000'091, 91, RunEndReason::CheckFailed),
            RunEndRecord(1'700'000'091, 91, RunEndReason::NoRightToPing),
            RunEndRecord(1'700'000'091, 91, RunEndReason::Exit),
            RunEndRecord(1'700'000'091, 91, RunEndReason::Failure),
            ProgramEndRecord(1'700'000'095, 95),
            MinuteRecord(1'700'000'040, 14, 3),
            Hour(),
            Outage(),
            Folded()};
}

void ExpectSame(const Record& a, const Record& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.at, b.at);
    EXPECT_EQ(a.steady, b.steady);
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.host, b.host);
    EXPECT_EQ(a.sent, b.sent);
    EXPECT_EQ(a.answered, b.answered);
    EXPECT_EQ(a.checksUp, b.checksUp);
    EXPECT_EQ(a.checksDown, b.checksDown);
    EXPECT_EQ(a.upSeconds, b.upSeconds);
    EXPECT_EQ(a.downSeconds, b.downSeconds);
    EXPECT_EQ(a.runStart, b.runStart);
    EXPECT_EQ(a.downStart, b.downStart);
    // reason is compared only for RunEnd records, so other kinds need not carry it through the
    // line.
    if (a.kind == RecordKind::RunEnd) EXPECT_EQ(a.reason, b.reason);
}

TEST(HistoryRecord, Crc32IsTheCommonOne) {
    // The empty input gives 0, and the test guards that case along with the usual check string.
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
}

TEST(HistoryRecord, EveryKindReadsBackAsWritten) {
    for (const Record& r : EveryKind()) {
        const std::string line = EncodeRecord(r);
        SCOPED_TRACE(line);
        ASSERT_EQ(line.back(), '\n');
        // Exactly one newline, at the end, so one record never spans two lines. DecodeLine is
        // given the line without it.
        ASSERT_EQ(line.find('\n'), line.size() - 1);
        const auto back = DecodeLine(std::string_view(line).substr(0, line.size() - 1));
        ASSERT_TRUE(back.has_value());
        ExpectSame(r, *back);
    }
}

TEST(HistoryRecord, LinesAreReadableText) {
    EXPECT_EQ(EncodeRecord(CheckRecord(1'700'000'002, 2, "www.example.com", true)).substr(0, 33),
              "C 1700000002 2 + www.example.com ");
    EXPECT_EQ(EncodeRecord(MinuteRecord(1'700'000'040, 14, 3)).substr(0, 18), "M 1700000040 14 3 ");
    EXPECT_EQ(EncodeRecord(RunEndRecord(5, 1, RunEndReason::FiveAnswers)).substr(0, 12), "E 5 1 streak");
}

TEST(HistoryRecord, AHostWithBlanksOrControlsStaysOneField) {
    const std::string line = EncodeRecord(CheckRecord(7, 1, "evil host\nX 1 1", false));
    const auto back = DecodeLine(std::string_view(line).substr(0, line.size() - 1));
    ASSERT_TRUE(back.has_value());
    // Blanks and controls become '?', so the '\n' cannot end the line and make "X 1 1" read as a
    // record of its own.
    EXPECT_EQ(back->host, "evil?host?X?1?1");
}

TEST(HistoryRecord, EveryChangedByteIsCaught) {
    const std::string line = EncodeRecord(CheckRecord(1'700'000'002, 2, "www.example.com", true));
    const std::string body = line.substr(0, line.size() - 1);
    for (std::size_t i = 0; i < body.size(); ++i) {
        std::string damaged = body;
        // Flipping the lowest bit of every byte, checksum digits included, must make each line
        // fail to decode.
        damaged[i] = static_cast<char>(damaged[i] ^ 0x01);
        EXPECT_FALSE(DecodeLine(damaged).has_value()) << "byte " << i;
    }
}

TEST(HistoryRecord, ARecordTornAtEveryByteIsDroppedAndTheOnesBeforeStay) {
    std::string whole;
    for (const Record& r : EveryKind()) whole += EncodeRecord(r);
    const std::string last = EncodeRecord(CheckRecord(1'700'000'200, 200, "www.example.org", false));
    const std::size_t before = EveryKind().size();
    // Cut 0 adds nothing, so nothing is dropped. Any other cut leaves a partial line without its
    // '\n', which counts as exactly 1 dropped while the earlier records all arrive.
    for (std::size_t cut = 0; cut < last.size(); ++cut) {
        const std::string file = whole + last.substr(0, cut);
        std::size_t seen = 0;
        const ParseStats stats = ParseHistory(file, [&seen](const Record&, std::string_view) { ++seen; });
        EXPECT_EQ(seen, before) << "cut after " << cut << " bytes";
        EXPECT_EQ(stats.records, before);
        EXPECT_EQ(stats.dropped, cut == 0 ? 0u : 1u);
    }
    // Whole, it is read.
    EXPECT_EQ(ParseHistory(whole + last, nullptr).records, before + 1);
}

TEST(HistoryRecord, ADamagedLineInTheMiddleCostsOnlyItself) {
    const std::string a = EncodeRecord(MinuteRecord(60, 10, 1));
    std::string b = EncodeRecord(MinuteRecord(120, 11, 2));
    // Index 3 is the '2' of "120", so the time becomes 190 and the checksum no longer matches.
    b[3] = '9';
    const std::string c = EncodeRecord(MinuteRecord(180, 12, 3));
    std::vector<Seconds> at;
    // Worked case: a and c decode, giving times 60 and 180. b and "garbage" are dropped, 2 in all,
    // so the empty line between them is not counted as dropped.
    const ParseStats stats = ParseHistory(a + b + c + "\n" + "garbage\n", [&at](const Record& r, std::string_view) {
        at.push_back(r.at);
    });
    EXPECT_EQ(at, (std::vector<Seconds>{60, 180}));
    EXPECT_EQ(stats.dropped, 2u);
}

TEST(HistoryRecord, LinesThatAreNotRecordsAreRefused) {
    // Each text is malformed: an empty line, an unknown kind, too few or too many fields, an
    // unknown flag or reason word, a non-integer number. A valid checksum is appended, so only
    // field parsing can refuse them.
    for (const std::string text : {"", "P", "Z 1 2", "M 1 2", "M 1 2 3 4", "S 1 1 somebody", "C 1 1 * host",
                                   "E 1 1 bored", "M x 2 3", "M 1 2 3.5"}) {
        // Even with a right checksum.
        const std::string withCrc = text + " " + [&text] {
            static const char* hex = "0123456789abcdef";
            std::string out;
            const std::uint32_t crc = Crc32(text);
            // Builds 8 lowercase hex digits, the most significant nibble first, shifting from 28
            // down to 0.
            for (int shift = 28; shift >= 0; shift -= 4) out += hex[(crc >> shift) & 0xF];
            return out;
        }();
        EXPECT_FALSE(DecodeLine(withCrc).has_value()) << text;
    }
}

}  // namespace
}  // namespace kolt::history
