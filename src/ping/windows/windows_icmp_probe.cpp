// ICMP echo on Windows through the system's ICMP helper library, which needs
// no special rights. The run's echoes use the library's event-signalling
// form: the request is sent at once and its event is watched by the event
// loop, so the window's thread never waits for an answer.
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
#include <map>
#include <memory>
#include <utility>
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

// Reply room for `payload`, with a record that reads as a general failure
// until the library fills it in: one it leaves untouched is no success.
std::vector<unsigned char> ReplyBuffer(const std::string& payload) {
    std::vector<unsigned char> reply(sizeof(ICMP_ECHO_REPLY) + payload.size() + kReplySpare, 0);
    ICMP_ECHO_REPLY record{};
    record.Status = static_cast<ULONG>(ipstatus::kGeneralFailure);
    std::memcpy(reply.data(), &record, sizeof record);
    return reply;
}

// The status an echo ended with: the reply record's when there is one.
std::int32_t StatusOf(DWORD replies, DWORD error, const std::vector<unsigned char>& reply) {
    ICMP_ECHO_REPLY record{};
    std::memcpy(&record, reply.data(), sizeof record);
    if (replies > 0) return static_cast<std::int32_t>(record.Status);
    return StatusOfEchoWithoutReply(error, static_cast<std::int32_t>(record.Status));
}

// One echo in flight: the library writes into its buffers until its event
// is set, so they live as long as the request, even past a cancel.
struct EchoRequest {
    HANDLE icmp = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;
    std::vector<char> data;
    std::vector<unsigned char> reply;

    EchoRequest() = default;
    EchoRequest(const EchoRequest&) = delete;
    EchoRequest& operator=(const EchoRequest&) = delete;
    ~EchoRequest() {
        if (icmp != INVALID_HANDLE_VALUE && icmp != nullptr) IcmpCloseHandle(icmp);
        if (event != nullptr) CloseHandle(event);
    }

    std::int32_t Result() {
        const DWORD replies = IcmpParseReplies(reply.data(), static_cast<DWORD>(reply.size()));
        return StatusOf(replies, replies == 0 ? GetLastError() : ERROR_SUCCESS, reply);
    }
};

class WindowsIcmpProbe;

class EchoPending final : public Pending {
public:
    EchoPending(WindowsIcmpProbe& probe, std::unique_ptr<EchoRequest> request, IcmpProbe::EchoDone done)
        : probe_(probe), request_(std::move(request)), done_(std::move(done)) {}
    ~EchoPending() override;

    void Watch(EventLoop& loop, int timeoutMs) {
        watch_ = loop.Watch(reinterpret_cast<std::intptr_t>(request_->event), [this] { Finish(request_->Result()); });
        // The library's own time-out sets the event; this one bounds the
        // echo where it does not, or where the watch is not looked at (a
        // menu of the system's is open).
        timeout_ = loop.After(timeoutMs, [this] {
            Finish(WaitForSingleObject(request_->event, 0) == WAIT_OBJECT_0 ? request_->Result()
                                                                            : ipstatus::kReqTimedOut);
        });
    }

private:
    void Finish(std::int32_t status) {
        watch_.reset();
        timeout_.reset();
        finished_ = WaitForSingleObject(request_->event, 0) == WAIT_OBJECT_0 || finished_;
        // The run may destroy this from inside: nothing of it is touched after.
        const IcmpProbe::EchoDone done = std::move(done_);
        if (done) done(status);
    }

    WindowsIcmpProbe& probe_;
    std::unique_ptr<EchoRequest> request_;
    IcmpProbe::EchoDone done_;
    PendingPtr watch_;
    PendingPtr timeout_;
    bool finished_ = false;  // the library is done with the request
};

class WindowsIcmpProbe final : public IcmpProbe {
public:
    explicit WindowsIcmpProbe(EventLoop* loop) : loop_(loop) {}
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
        std::vector<unsigned char> reply = ReplyBuffer(payload);
        std::vector<char> data(payload.begin(), payload.end());
        const DWORD replies = IcmpSendEcho(icmp, htonl(address), data.data(), static_cast<WORD>(data.size()),
                                           nullptr, reply.data(), static_cast<DWORD>(reply.size()),
                                           static_cast<DWORD>(timeoutMs));
        const DWORD error = replies == 0 ? GetLastError() : ERROR_SUCCESS;
        IcmpCloseHandle(icmp);
        return StatusOf(replies, error, reply);
    }

    PendingPtr StartEcho(std::uint32_t address, const std::string& payload, int timeoutMs, EchoDone done) override {
        if (loop_ == nullptr) {
            done(Echo(address, payload, timeoutMs));
            return nullptr;
        }
        auto request = std::make_unique<EchoRequest>();
        request->icmp = IcmpCreateFile();
        request->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::int32_t failed = ipstatus::kSuccess;
        if (request->icmp == INVALID_HANDLE_VALUE || request->icmp == nullptr || request->event == nullptr) {
            failed = ipstatus::kGeneralFailure;
        } else {
            request->data.assign(payload.begin(), payload.end());
            request->reply = ReplyBuffer(payload);
            const DWORD replies = IcmpSendEcho2(request->icmp, request->event, nullptr, nullptr, htonl(address),
                                                request->data.data(), static_cast<WORD>(request->data.size()),
                                                nullptr, request->reply.data(),
                                                static_cast<DWORD>(request->reply.size()),
                                                static_cast<DWORD>(timeoutMs));
            const DWORD error = replies == 0 ? GetLastError() : ERROR_SUCCESS;
            // Under way (the usual answer), or over already: either way the
            // event tells. Any other failure is the answer itself.
            if (replies == 0 && error != ERROR_IO_PENDING) failed = StatusOf(0, error, request->reply);
            if (replies > 0) SetEvent(request->event);
        }
        if (failed != ipstatus::kSuccess) {
            // Reported from the loop, like every other answer.
            return loop_->After(0, [done = std::move(done), failed] { done(failed); });
        }
        auto pending = std::make_unique<EchoPending>(*this, std::move(request), std::move(done));
        pending->Watch(*loop_, timeoutMs);
        return pending;
    }

    // A request given up before the library was done with it: kept until
    // its event says the buffers are free.
    void Retire(std::unique_ptr<EchoRequest> request) {
        if (loop_ == nullptr) return;  // never made without a loop
        EchoRequest* key = request.get();
        const auto event = reinterpret_cast<std::intptr_t>(key->event);
        Retired& entry = retired_[key];
        entry.request = std::move(request);
        entry.watch = loop_->Watch(event, [this, key] { retired_.erase(key); });
    }

private:
    struct Retired {
        std::unique_ptr<EchoRequest> request;
        PendingPtr watch;
    };

    EventLoop* loop_;
    bool started_ = false;
    std::map<EchoRequest*, Retired> retired_;
};

EchoPending::~EchoPending() {
    watch_.reset();
    timeout_.reset();
    if (!finished_ && WaitForSingleObject(request_->event, 0) != WAIT_OBJECT_0) probe_.Retire(std::move(request_));
}

}  // namespace

std::unique_ptr<IcmpProbe> MakeSystemProbe(EventLoop* loop) { return std::make_unique<WindowsIcmpProbe>(loop); }

}  // namespace kolt
