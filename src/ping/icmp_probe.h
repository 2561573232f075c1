// The socket layer and one ICMP echo, behind a small interface so the ping
// engine runs in tests with a fake.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/base/pending.h"

namespace kolt {

// IP status codes: the numbers of the Windows ICMP library's reply record
// (IP_SUCCESS = 0, IP_REQ_TIMED_OUT = 11010, ...). The Windows probe passes
// them on as they come; the Linux probe maps its ICMP answers onto them, so
// the remarks and the tally have one set of codes on both systems.
namespace ipstatus {
inline constexpr std::int32_t kSuccess = 0;
inline constexpr std::int32_t kBadAddress = -1;  // the address text did not parse
inline constexpr std::int32_t kBufTooSmall = 11001;
inline constexpr std::int32_t kDestNetUnreachable = 11002;
inline constexpr std::int32_t kDestHostUnreachable = 11003;
inline constexpr std::int32_t kDestProtUnreachable = 11004;
inline constexpr std::int32_t kDestPortUnreachable = 11005;
inline constexpr std::int32_t kNoResources = 11006;
inline constexpr std::int32_t kBadOption = 11007;
inline constexpr std::int32_t kHwError = 11008;
inline constexpr std::int32_t kPacketTooBig = 11009;
inline constexpr std::int32_t kReqTimedOut = 11010;
inline constexpr std::int32_t kBadReq = 11011;
inline constexpr std::int32_t kBadRoute = 11012;
inline constexpr std::int32_t kTtlExpiredTransit = 11013;
inline constexpr std::int32_t kTtlExpiredReassem = 11014;
inline constexpr std::int32_t kParamProblem = 11015;
inline constexpr std::int32_t kSourceQuench = 11016;
inline constexpr std::int32_t kGeneralFailure = 11050;
inline constexpr std::int32_t kPending = 11255;
}  // namespace ipstatus

class IcmpProbe {
public:
    virtual ~IcmpProbe() = default;
    // Starts the socket layer for one cycle; true when a probe can be sent.
    virtual bool StartNetwork() = 0;
    // Stops it again; false when the clean-up failed.
    virtual bool StopNetwork() = 0;
    // While a run lasts, a probe may keep what StartNetwork set up from one
    // cycle to the next instead of setting it up for every ping; false lets
    // go of it. Probes with nothing worth keeping ignore it.
    virtual void KeepNetwork(bool /*keep*/) {}
    // Sends exactly one echo request carrying `payload` to `address` (host
    // byte order) and reports its IP status through `done`, called from the
    // event loop at most `timeoutMs` later (a time-out is a status too).
    // The window's thread never blocks meanwhile.
    using EchoDone = std::function<void(std::int32_t)>;
    virtual PendingPtr StartEcho(std::uint32_t address, const std::string& payload, int timeoutMs,
                                 EchoDone done) = 0;
    // The same echo, waiting for the answer in the call: for tests,
    // benchmarks and a worker thread, never for the window's thread.
    virtual std::int32_t Echo(std::uint32_t address, const std::string& payload, int timeoutMs) = 0;
    // When the process has no right to send ICMP at all: a message for the
    // user that names the fix. Empty otherwise.
    virtual std::optional<std::string> AccessProblem() const { return std::nullopt; }
};

}  // namespace kolt
