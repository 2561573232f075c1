#include "connect/windows/wininet_opener.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/base/windows/slim_lock.h"
#include "connect/http_answer_head.h"
#include "connect/redirect_rule.h"

namespace kolt {

namespace {

// Redirects are followed by hand (OpenFollowing), so that none leads the
// check out of the space its host is in.
constexpr DWORD kUrlFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION |
                            INTERNET_FLAG_NO_AUTO_REDIRECT;

// How long a worker whose session was closed under it (WinINet ends a
// blocked call then) is waited for where someone must wait: the blocking
// open and a program that is quitting. A worker still stuck after that is
// left behind.
DWORD CancelGraceMs(DWORD timeout) { return std::min<DWORD>(500, timeout / 4); }

// A URL handle stands for an answer only when a status line came back:
// WinINet hands one out also for a connection closed before any byte, or
// for bytes without a status line, with no status code (or its own) and no
// raw headers.
bool HasStatusLine(HINTERNET url) {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!HttpQueryInfoW(url, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status < 100) {
        return false;
    }
    wchar_t head[16] = {};
    size = sizeof head;
    // Only the start is wanted: a buffer too small for the rest still
    // reports it as too small, so read the whole block when needed.
    if (!HttpQueryInfoW(url, HTTP_QUERY_RAW_HEADERS_CRLF, head, &size, nullptr)) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
        std::wstring all(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>(all.size() * sizeof(wchar_t));
        if (!HttpQueryInfoW(url, HTTP_QUERY_RAW_HEADERS_CRLF, all.data(), &size, nullptr)) return false;
        return std::wcsncmp(all.c_str(), L"HTTP/", 5) == 0;
    }
    return std::wcsncmp(head, L"HTTP/", 5) == 0;
}

// A header's text; empty when the answer has none.
std::wstring HeaderText(HINTERNET url, DWORD which) {
    std::wstring text(256, L'\0');
    DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (!HttpQueryInfoW(url, which, text.data(), &size, nullptr)) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return {};
        text.assign(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        if (!HttpQueryInfoW(url, which, text.data(), &size, nullptr)) return {};
    }
    text.resize(size / sizeof(wchar_t));
    return text;
}

// The plain HTTP address a redirect answer leads to (its Location read from
// the address it came from); empty for any other answer, and for a
// redirect elsewhere (a secure address, another scheme), which is then the
// answer itself, as the Qt opener has it.
std::wstring RedirectTarget(HINTERNET url, const std::wstring& from) {
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!HttpQueryInfoW(url, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        !IsFollowedRedirect(static_cast<int>(status)))
        return {};
    const std::wstring location = HeaderText(url, HTTP_QUERY_LOCATION);
    if (location.empty()) return {};
    std::wstring next(2048, L'\0');
    DWORD length = static_cast<DWORD>(next.size());
    if (!InternetCombineUrlW(from.c_str(), location.c_str(), next.data(), &length, ICU_NO_ENCODE)) return {};
    next.resize(length);
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = 1;
    if (!InternetCrackUrlW(next.c_str(), 0, 0, &parts) || parts.nScheme != INTERNET_SCHEME_HTTP ||
        parts.dwHostNameLength == 0)
        return {};
    return next;
}

// The spaces of the addresses the address's host has, as the system's
// resolver gives them (WinINet asks the same one); none when it has none.
std::vector<AddressSpace> HostSpaces(const std::wstring& url) {
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = 1;
    if (!InternetCrackUrlW(url.c_str(), 0, 0, &parts) || parts.dwHostNameLength == 0) return {};
    std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    if (host.size() > 2 && host.front() == L'[' && host.back() == L']') host = host.substr(1, host.size() - 2);
    std::vector<AddressSpace> spaces;
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return spaces;
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    ADDRINFOW* found = nullptr;
    if (GetAddrInfoW(host.c_str(), nullptr, &hints, &found) == 0) {
        for (const ADDRINFOW* a = found; a != nullptr; a = a->ai_next) {
            if (a->ai_family == AF_INET) {
                const auto* v4 = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
                spaces.push_back(SpaceOfIpv4(ntohl(v4->sin_addr.s_addr)));
            } else if (a->ai_family == AF_INET6) {
                const auto* v6 = reinterpret_cast<const sockaddr_in6*>(a->ai_addr);
                std::array<std::uint8_t, 16> bytes{};
                std::copy(std::begin(v6->sin6_addr.s6_addr), std::end(v6->sin6_addr.s6_addr), bytes.begin());
                spaces.push_back(SpaceOfIpv6(bytes));
            }
        }
        FreeAddrInfoW(found);
    }
    WSACleanup();
    return spaces;
}

// Through a proxy the check cannot tell where an address leads.
bool ThroughProxy(HINTERNET session) {
    DWORD size = 0;
    InternetQueryOptionW(session, INTERNET_OPTION_PROXY, nullptr, &size);
    if (size < sizeof(INTERNET_PROXY_INFO)) return true;
    std::vector<unsigned char> buffer(size);
    if (!InternetQueryOptionW(session, INTERNET_OPTION_PROXY, buffer.data(), &size)) return true;
    const auto* info = reinterpret_cast<const INTERNET_PROXY_INFO*>(buffer.data());
    const auto* proxy = reinterpret_cast<const wchar_t*>(info->lpszProxy);
    return info->dwAccessType != INTERNET_OPEN_TYPE_DIRECT && proxy != nullptr && proxy[0] != L'\0';
}

// Opens the address and follows its redirects one by one, as WinINet
// would, but only while they stay in the space the check's host is in
// (redirect_rule.h): a redirect that is not followed is the answer. A
// chain longer than kMaxRedirectsFollowed is a loop, and no answer.
// `givenUp` tells that the open was given up between two requests.
bool OpenFollowing(HINTERNET session, std::wstring url, const std::function<bool()>& givenUp) {
    std::vector<AddressSpace> hostSpaces;
    for (int followed = 0;; ++followed) {
        if (followed > 0 && givenUp()) return false;
        HINTERNET handle = InternetOpenUrlW(session, url.c_str(), nullptr, 0, kUrlFlags, 0);
        if (handle == nullptr) return false;
        const bool answered = HasStatusLine(handle);
        const std::wstring next = answered ? RedirectTarget(handle, url) : std::wstring();
        InternetCloseHandle(handle);
        if (!answered) return false;
        if (next.empty()) return true;
        if (followed == 0) hostSpaces = HostSpaces(url);
        if (ThroughProxy(session) || !MayFollowRedirect(hostSpaces, HostSpaces(next))) return true;
        if (followed == kMaxRedirectsFollowed) return false;
        url = next;
    }
}

std::wstring Utf16(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

void SetTimeout(HINTERNET session, DWORD option, DWORD ms) {
    InternetSetOptionW(session, option, &ms, sizeof ms);
}

}  // namespace

// Shared by the opener, the Pending and the worker, so a worker left behind
// after a cancel still has valid memory.
struct WinInetOpener::Request {
    std::wstring url;
    HANDLE worker = nullptr;
    DWORD timeout = 0;  // WinINet's own time-outs, and the deadline
    DWORD grace = 0;    // what a cancelled worker gets to end

    SlimLock mutex;
    HINTERNET session = nullptr;  // closed by whoever is first: the worker, or a cancel
    EventLoop* loop = nullptr;    // null once nobody waits for the answer
    OpenResult result = OpenResult::Failed;
    bool over = false;

    // Loop thread only: who gets the answer.
    OpenDone done;

    ~Request() {
        if (worker != nullptr) CloseHandle(worker);
    }

    void CloseSession() {
        if (session != nullptr) InternetCloseHandle(session);
        session = nullptr;
    }

    // Nobody waits for the answer any more; closing the session ends the
    // call the worker is blocked in.
    void Abandon() {
        const std::lock_guard<SlimLock> lock(mutex);
        loop = nullptr;
        CloseSession();
    }

    // The worker's whole job: the blocking call, then the answer handed back.
    static DWORD WINAPI Work(void* param) {
        const std::unique_ptr<std::shared_ptr<Request>> owner(static_cast<std::shared_ptr<Request>*>(param));
        const std::shared_ptr<Request>& self = *owner;
        HINTERNET session = nullptr;
        {
            const std::lock_guard<SlimLock> lock(self->mutex);
            session = self->session;
        }
        const bool opened = session != nullptr && OpenFollowing(session, self->url, [&self] {
                                const std::lock_guard<SlimLock> lock(self->mutex);
                                return self->session == nullptr;
                            });
        const std::lock_guard<SlimLock> lock(self->mutex);
        self->CloseSession();
        self->result = opened ? OpenResult::Opened : OpenResult::Failed;
        self->over = true;
        if (self->loop != nullptr) {
            self->loop->Post([self] { self->Deliver(self->result); });
        }
        return 0;
    }

    void Deliver(OpenResult answer) {
        // The Pending may be destroyed from inside: nothing is touched after.
        const OpenDone report = std::move(done);
        done = nullptr;
        if (report) report(answer);
    }
};

namespace {

class OpenPending final : public Pending {
public:
    OpenPending(std::shared_ptr<WinInetOpener::Request> request, EventLoop& loop)
        : request_(std::move(request)) {
        // Bounds the open where WinINet's own time-outs are not honoured.
        deadline_ = loop.After(request_->timeout, [request = request_] {
            request->Abandon();
            request->Deliver(OpenResult::Failed);
        });
    }
    ~OpenPending() override {
        request_->done = nullptr;
        request_->Abandon();
    }

private:
    std::shared_ptr<WinInetOpener::Request> request_;
    PendingPtr deadline_;
};

}  // namespace

WinInetOpener::WinInetOpener(EventLoop* loop, int timeoutMs)
    : loop_(loop), timeoutMs_(std::clamp(timeoutMs, 1, kMaxTimeoutMs)) {}

WinInetOpener::~WinInetOpener() {
    std::vector<HANDLE> workers;
    for (const auto& request : launched_) {
        request->Abandon();
        if (request->worker != nullptr) workers.push_back(request->worker);
    }
    const DWORD timeout = static_cast<DWORD>(timeoutMs_);
    const ULONGLONG end = GetTickCount64() + CancelGraceMs(timeout);
    for (HANDLE worker : workers) {
        const ULONGLONG now = GetTickCount64();
        WaitForSingleObject(worker, now < end ? static_cast<DWORD>(end - now) : 0);
    }
}

std::shared_ptr<WinInetOpener::Request> WinInetOpener::Launch(const std::string& url) {
    // Workers that have ended need no more looking after.
    std::erase_if(launched_, [](const std::shared_ptr<Request>& r) {
        const std::lock_guard<SlimLock> lock(r->mutex);
        return r->over;
    });
    auto request = std::make_shared<Request>();
    request->url = Utf16(url);
    request->session = InternetOpenW(request->url.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (request->session == nullptr) return nullptr;

    // WinINet's own time-outs bound the call; the request's deadline bounds
    // it where they are not honoured.
    request->timeout = static_cast<DWORD>(timeoutMs_);
    request->grace = CancelGraceMs(request->timeout);
    SetTimeout(request->session, INTERNET_OPTION_CONNECT_TIMEOUT, request->timeout);
    SetTimeout(request->session, INTERNET_OPTION_SEND_TIMEOUT, request->timeout);
    SetTimeout(request->session, INTERNET_OPTION_RECEIVE_TIMEOUT, request->timeout);
    request->loop = loop_;

    auto* workerShare = new std::shared_ptr<Request>(request);
    request->worker = CreateThread(nullptr, 0, &Request::Work, workerShare, 0, nullptr);
    if (request->worker == nullptr) {
        // No thread to be had: the call is made here, bounded by WinINet alone.
        Request::Work(workerShare);
    } else {
        launched_.push_back(request);
    }
    return request;
}

PendingPtr WinInetOpener::StartOpen(const std::string& url, OpenDone done) {
    if (loop_ == nullptr) {
        done(Open(url));
        return nullptr;
    }
    const std::shared_ptr<Request> request = Launch(url);
    if (request == nullptr) {
        return loop_->After(0, [done = std::move(done)] { done(OpenResult::SessionFailed); });
    }
    // Set before the answer can be handled: that happens on this thread.
    request->done = std::move(done);
    return std::make_unique<OpenPending>(request, *loop_);
}

OpenResult WinInetOpener::Open(const std::string& url) {
    EventLoop* const loop = std::exchange(loop_, nullptr);  // nothing is handed back
    const std::shared_ptr<Request> request = Launch(url);
    loop_ = loop;
    if (request == nullptr) return OpenResult::SessionFailed;
    if (request->worker != nullptr && WaitForSingleObject(request->worker, request->timeout) != WAIT_OBJECT_0) {
        request->Abandon();
        WaitForSingleObject(request->worker, request->grace);
        return OpenResult::Failed;
    }
    const std::lock_guard<SlimLock> lock(request->mutex);
    return request->result;
}

}  // namespace kolt
