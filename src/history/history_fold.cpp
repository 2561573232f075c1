/*
 * Rewrites the history file so it stays bounded. CompactHistory folds the leading records older
 * than FoldLine into H records (one per hour) and O records (one per outage), headed by one F
 * record holding the OutageDetector state where folding stopped. Every later line is kept byte for
 * byte. FoldCheck is fed each record and the damaged-line count while a file is read, and Needed
 * says whether compacting would change anything.
 */
#include "history/history_fold.h"

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "history/outage_detector.h"

namespace kolt::history {

namespace {

constexpr Seconds kHour = 3600;

// Rounds down for negative t too, where plain division rounds toward zero: Floor(7300, 3600) is
// 7200 and Floor(-1, 3600) is -3600.
Seconds Floor(Seconds t, Seconds unit) { return (t >= 0 ? t : t - unit + 1) / unit * unit; }

bool IsFoldedKind(RecordKind kind) {
    return kind == RecordKind::Hour || kind == RecordKind::Outage || kind == RecordKind::Folded;
}

// Adds the seconds of [from, to) to the hours they fall in.
void SpreadOverHours(std::map<Seconds, Record>& hours, Seconds from, Seconds to, bool down) {
    // Splits the span at hour boundaries: from 3500 to 7300 gives 100 s to hour 0, 3600 s to hour
    // 3600 and 100 s to hour 7200. An empty or reversed span adds nothing.
    for (Seconds t = from; t < to;) {
        const Seconds hour = Floor(t, kHour);
        const Seconds until = std::min(to, hour + kHour);
        Record& h = hours[hour];
        (down ? h.downSeconds : h.upSeconds) += until - t;
        t = until;
    }
}

}  // namespace

// Ninety days before now, floored to a multiple of kDay seconds since the epoch.
Seconds FoldLine(Seconds now) { return Floor(now - kMinutesKeptFor, kDay); }

void FoldCheck::Note(const Record& r) {
    if (IsFoldedKind(r.kind)) {
        // Only H and O records set the oldest folded time; an F record on its own never makes the
        // file count as folded.
        if (r.kind != RecordKind::Folded && (!seenFolded_ || r.at < oldestFolded_)) oldestFolded_ = r.at;
        seenFolded_ = seenFolded_ || r.kind != RecordKind::Folded;
        return;
    }
    if (!seenDetail_) firstDetail_ = r.at;
    seenDetail_ = true;
}

bool FoldCheck::Needed(Seconds now) const {
    return damaged_ || (seenDetail_ && firstDetail_ < FoldLine(now)) ||
           (seenFolded_ && oldestFolded_ < now - kHoursKeptFor);
}

std::string CompactHistory(std::string_view bytes, Seconds now) {
    const Seconds line = FoldLine(now);
    const Seconds dropBefore = now - kHoursKeptFor;

    // The folded part: the leading records older than the line (and the
    // folded records of earlier compactions); the rest is kept as written.
    OutageDetector detector;
    std::map<Seconds, Record> hours;
    std::vector<Record> outages;
    Seconds earlierFold = std::numeric_limits<Seconds>::min();
    bool folding = true;
    bool foldedAny = false;
    std::string kept;
    ParseHistory(bytes, [&](const Record& r, std::string_view text) {
        // Once one detail record at or past the line is met, folding stops for good, and every
        // later record is kept as written, even an older one.
        if (folding && !IsFoldedKind(r.kind) && r.at >= line) folding = false;
        if (!folding) {
            kept.append(text);
            return;
        }
        foldedAny = true;
        switch (r.kind) {
            case RecordKind::Hour: {
                Record& h = hours[r.at];
                h.sent += r.sent;
                h.answered += r.answered;
                h.checksUp += r.checksUp;
                h.checksDown += r.checksDown;
                h.upSeconds += r.upSeconds;
                h.downSeconds += r.downSeconds;
                return;
            }
            case RecordKind::Outage: outages.push_back(r); return;
            case RecordKind::Folded: earlierFold = std::max(earlierFold, r.at); break;
            // Minutes add only their ping counts and skip the detector. Checks add to their hour
            // and, like F, P, S, E and X records, go on to detector.Feed.
            case RecordKind::Minute: {
                Record& h = hours[Floor(r.at, kHour)];
                h.sent += r.sent;
                h.answered += r.answered;
                return;
            }
            case RecordKind::Check: {
                Record& h = hours[Floor(r.at, kHour)];
                ++(r.flag ? h.checksUp : h.checksDown);
                break;
            }
            default: break;
        }
        detector.Feed(r);
    });

    // The time up and down of the folded part, from where the earlier
    // compaction left off; spans still open go on in the kept records.
    const OutageDetector::State& state = detector.state();
    const Seconds foldedTo = state.lastAt;
    const Timeline timeline = detector.At(foldedTo);
    // The seconds before earlierFold are already in earlier H records, so each span counts only
    // from there on and is never counted twice.
    for (const Span& run : timeline.runs) SpreadOverHours(hours, std::max(run.start, earlierFold), run.end, false);
    for (std::size_t i = 0; i < timeline.outages.size(); ++i) {
        const Span& outage = timeline.outages[i];
        SpreadOverHours(hours, std::max(outage.start, earlierFold), outage.end, true);
        // The one still open (last) is listed once it ends, from the F record's state.
        if (state.downStart && i + 1 == timeline.outages.size()) continue;
        Record o;
        o.kind = RecordKind::Outage;
        o.at = outage.start;
        o.downSeconds = outage.Length();
        o.flag = outage.endSeen;
        outages.push_back(o);
    }

    std::string out;
    // ParseHistory passes only whole records, so with nothing folded the kept text is the file
    // minus its damaged lines.
    if (!foldedAny) return kept;  // only damaged lines to drop
    Record fold;
    fold.kind = RecordKind::Folded;
    fold.at = foldedTo;
    fold.flag = state.inSession;
    fold.steady = state.lastSteady;
    fold.runStart = state.runStart.value_or(kNone);
    fold.downStart = state.downStart.value_or(kNone);
    out += EncodeRecord(fold);
    for (auto& [at, h] : hours) {
        if (at < dropBefore) continue;
        h.kind = RecordKind::Hour;
        h.at = at;
        out += EncodeRecord(h);
    }
    // Outages from earlier O records and from this fold are mixed, so they are sorted by start.
    // One is kept while its end reaches dropBefore.
    std::sort(outages.begin(), outages.end(), [](const Record& a, const Record& b) { return a.at < b.at; });
    for (const Record& o : outages) {
        if (o.at + o.downSeconds >= dropBefore) out += EncodeRecord(o);
    }
    out += kept;
    return out;
}

}  // namespace kolt::history
