/*
 * Turns an IP status into the remark that is shown and logged for one ping. GetStatusRemark asks
 * RemarkFor, which picks a fixed text for each status. The unreachable statuses and most time-outs
 * instead get a quip from GetQuip, which is handed the shared state, clock and random source.
 */
#include "ping/result_remarks.h"

#include "ping/icmp_probe.h"
#include "ping/result_kinds.h"
#include "remarks/quips.h"

namespace kolt {

namespace {

// Codes outside the probe's list that still have remarks of their own.
constexpr std::int32_t kUnnamedStatus257 = 257;
constexpr std::int32_t kUnnamedStatus500 = 500;
constexpr std::int32_t kMtuChangeRequested = 11020;
constexpr std::int32_t kMtuChanged = 11021;
constexpr std::int32_t kUnload = 11022;
constexpr std::int32_t kAddrAdded = 11023;

std::string Quip(Context& ctx) {
    return GetQuip(ctx.state, ctx.svc.clock, ctx.svc.random);
}

// A time-out is answered by the second of the minute, so one in twelve
// tells a story instead of a quip.
std::string TimeOutRemark(Context& ctx) {
    const int second = ctx.svc.clock.local(ctx.svc.clock.now()).second;
    // Worked through: seconds 3, 4 and 5 give the first anecdote and 7 and 8 the second. Second 6
    // and the other minutes' seconds fall through to a quip.
    if (second >= 3 && second <= 5) return std::string(kFirstTimeOutAnecdote);
    if (second == 7 || second == 8) return std::string(kSecondTimeOutAnecdote);
    return Quip(ctx);
}

// Statuses that share a text fall through to one return. Any status not listed, including any
// negative code other than the bad-address one, gets the default line.
std::string RemarkFor(Context& ctx, std::int32_t status) {
    switch (status) {
        case ipstatus::kSuccess:
            // This must match kSuccessRemark's role in result_kinds.h. The streak compares its
            // upper-cased tail after seven characters, and the tally its upper-cased whole, so
            // changing this text changes what counts as a success there.
            return kSuccessRemark;
        case ipstatus::kBadAddress:
            return "Bad packet format";
        case kUnnamedStatus257:
            return "NO! Campy is NOT compatible with Dura-Ace";
        case kUnnamedStatus500:
            return "That ping went into Web Never-Never Land";
        case ipstatus::kBufTooSmall:
            return "The buffer is too small";
        case ipstatus::kDestNetUnreachable:
        case ipstatus::kDestHostUnreachable:
        case ipstatus::kDestProtUnreachable:
        case ipstatus::kDestPortUnreachable:
            return Quip(ctx);
        case ipstatus::kNoResources:
            return "You aren't paying me enough to do this";
        case ipstatus::kBadOption:
            return "Bad parameter, ping died";
        case ipstatus::kHwError:
            return "Possible hardware problem";
        case ipstatus::kPacketTooBig:
            return "That ping went on vacation";
        case ipstatus::kReqTimedOut:
            return TimeOutRemark(ctx);
        case ipstatus::kBadReq:
        case ipstatus::kBadRoute:
            return "Are mountains where maps are folded?";
        case ipstatus::kTtlExpiredTransit:
        case ipstatus::kTtlExpiredReassem:
            return "TCP/IP packet did not reach destination IP because it did not know it's ABC's, "
                   "Special K's, or the meaning of 'XZZY'";
        case ipstatus::kParamProblem:
            return "What?    NO.    I am NOT going THERE";
        case ipstatus::kSourceQuench:
            return "OOPS, missed my feed in the marrowick";
        case kMtuChangeRequested:
        case kMtuChanged:
            return "Mom! my MTU changed";
        case kUnload:
        case kAddrAdded:
            // This starts like the success remark, but its upper-cased tail from the eighth
            // character is not kStreakMark, so the streak never counts it.
            return "Ping - WELL, THAT DIDN'T WORK";
        case ipstatus::kGeneralFailure:
            return "AAAAHH!!! I am getting dropped while spun out in a 54x11";
        case ipstatus::kPending:
            return "OKAY!!  HI!   I am... WAITING!!!";
        default:
            return "Looks like that little piggy went to market";
    }
}

}  // namespace

std::string GetStatusRemark(Context& ctx, std::int32_t status) {
    std::string remark = RemarkFor(ctx, status);
    // An empty remark, which only a quip could produce, becomes one space, so callers never
    // receive an empty string.
    if (remark.empty()) return " ";
    return remark;
}

}  // namespace kolt
