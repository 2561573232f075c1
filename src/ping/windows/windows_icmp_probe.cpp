// ICMP echo on Windows through the system's ICMP helper library, which needs
// no special rights.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ping/system_probe.h"

namespace kolt {

namespace {

constexpr WORD kSocketsVersion = MAKEWORD(1, 1);

// Room for the reply header, the echoed data, and the quoted header and eight
// bytes an ICMP error brings along, with some to spare.
constexpr std::size_t kReplySpare = 250;

// Why an echo brought no reply record: the library's own status when it gave
// one, the unreachable code of a local routing error, and a general failure
// for everything else, never success.
std::int32_t StatusOfEchoWithoutReply(DWORD error, std::int32_t recorded) {
    if (error > IP_STATUS_BASE && error <= IP_PENDING) return static_cast<std::int32_t>(error);
    if (error == ERROR_NETWORK_UNREACHABLE) return ipstatus::kDestNetUnreachable;
    if (error == ERROR_HOST_UNREACHABLE) return ipstatus::kDestHostUnreachable;
    return recorded != ipstatus::kSuccess ? recorded : ipstatus::kGeneralFailure;
}

class WindowsIcmpProbe final : public IcmpProbe {
public:
    ~WindowsIcmpProbe() override { StopNetwork(); }

    bool StartNetwork() override {
        if (started_) return true;
        WSADATA description{};
        started_ = WSAStartup(kSocketsVersion, &description) == 0;
        return started_;
    }

    bool StopNetwork() override {
        if (!started_) return true;
        started_ = false;
        return WSACleanup() == 0;
    }

    std::int32_t Echo(std::uint32_t address, const std::string& payload, int timeoutMs) override {
        const HANDLE icmp = IcmpCreateFile();
        if (icmp == INVALID_HANDLE_VALUE || icmp == nullptr) return ipstatus::kGeneralFailure;

        std::vector<unsigned char> reply(sizeof(ICMP_ECHO_REPLY) + payload.size() + kReplySpare, 0);
        // A record the library leaves untouched must not read as success.
        ICMP_ECHO_REPLY record{};
        record.Status = static_cast<ULONG>(ipstatus::kGeneralFailure);
        std::memcpy(reply.data(), &record, sizeof record);

        std::vector<char> data(payload.begin(), payload.end());
        const DWORD replies = IcmpSendEcho(icmp, htonl(address), data.data(), static_cast<WORD>(data.size()),
                                           nullptr, reply.data(), static_cast<DWORD>(reply.size()),
                                           static_cast<DWORD>(timeoutMs));
        const DWORD error = replies == 0 ? GetLastError() : ERROR_SUCCESS;
        IcmpCloseHandle(icmp);

        std::memcpy(&record, reply.data(), sizeof record);
        if (replies > 0) return static_cast<std::int32_t>(record.Status);
        return StatusOfEchoWithoutReply(error, static_cast<std::int32_t>(record.Status));
    }

private:
    bool started_ = false;
};

}  // namespace

std::unique_ptr<IcmpProbe> MakeSystemProbe() { return std::make_unique<WindowsIcmpProbe>(); }

}  // namespace kolt
