// ICMP echo on Linux: an unprivileged ICMP datagram socket where the
// system allows one, a raw socket otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/base/event_loop.h"
#include "ping/icmp_packet.h"
#include "ping/icmp_probe.h"
#include "ping/linux/icmp_sockets.h"

namespace kolt {

class LinuxIcmpProbe final : public IcmpProbe {
public:
    using SocketKind = IcmpSocketKind;

    // `loop` watches the socket while an echo waits; without one an echo
    // waits in the call.
    explicit LinuxIcmpProbe(EventLoop* loop = nullptr);
    ~LinuxIcmpProbe() override;
    LinuxIcmpProbe(const LinuxIcmpProbe&) = delete;
    LinuxIcmpProbe& operator=(const LinuxIcmpProbe&) = delete;

    bool StartNetwork() override;
    bool StopNetwork() override;
    // Kept, the socket stays open from cycle to cycle: a run's ping then
    // costs the system no socket made, set up and closed.
    void KeepNetwork(bool keep) override;
    PendingPtr StartEcho(std::uint32_t address, const std::string& payload, int timeoutMs, EchoDone done) override;
    std::int32_t Echo(std::uint32_t address, const std::string& payload, int timeoutMs) override;
    std::optional<std::string> AccessProblem() const override { return accessProblem_; }

    SocketKind kind() const { return kind_; }

private:
    bool OpenDatagramSocket(int& error);
    bool OpenRawSocket(int& error);
    void Use(const IcmpSocket& socket, bool early);
    // The status when sending failed; nothing when the request is out.
    std::optional<std::int32_t> Send(const EchoKey& key, const std::string& payload);
    // What has arrived for `key`, if it decides the echo.
    std::optional<std::int32_t> Collect(const EchoKey& key, bool errorQueued);
    // Waits in the call, at most `timeoutMs`, for what decides the echo sent.
    std::int32_t AwaitAnswer(const EchoKey& key, int timeoutMs);
    std::optional<std::int32_t> ReadAnswers(const EchoKey& key);
    std::optional<std::int32_t> ReadQueuedErrors(const EchoKey& key);

    EventLoop* loop_;
    int fd_ = -1;
    SocketKind kind_ = SocketKind::None;
    SocketKind lastOpened_ = SocketKind::None;  // tried first by the next set-up
    bool early_ = false;                        // the process's early socket: never closed
    bool keep_ = false;
    const std::uint16_t rawIdentifier_;  // ours on a raw socket
    std::uint16_t identifier_ = 0;       // the one of the open socket
    std::uint16_t sequence_ = 0;
    std::optional<std::string> accessProblem_;
};

}  // namespace kolt
