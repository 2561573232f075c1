#include "connect/windows/wininet_opener.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <memory>
#include <string>
#include <utility>

namespace kolt {

namespace {

constexpr DWORD kUrlFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION;

// The whole open, its cancel included, ends within the time-out: the
// request gets the time-out less this share, and the wait for the worker
// once its session has been closed under it (WinINet ends a blocked call
// then) gets the rest; a worker still stuck after that is left behind.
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

std::wstring Utf16(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

// Shared by Open and the worker thread, so a worker left behind after a
// cancel that did not take still has valid memory.
struct UrlRequest {
    HINTERNET session = nullptr;
    std::wstring url;
    HINTERNET urlHandle = nullptr;  // written by the worker before it ends
    std::atomic<bool> abandoned{false};  // Open no longer waits for the answer
};

DWORD WINAPI OpenUrlWorker(void* param) {
    const std::unique_ptr<std::shared_ptr<UrlRequest>> owner(static_cast<std::shared_ptr<UrlRequest>*>(param));
    UrlRequest& r = **owner;
    HINTERNET handle = InternetOpenUrlW(r.session, r.url.c_str(), nullptr, 0, kUrlFlags, 0);
    if (r.abandoned.load() && handle != nullptr) {
        InternetCloseHandle(handle);  // nobody else will
        handle = nullptr;
    }
    r.urlHandle = handle;
    return 0;
}

void SetTimeout(HINTERNET session, DWORD option, DWORD ms) {
    InternetSetOptionW(session, option, &ms, sizeof ms);
}

}  // namespace

WinInetOpener::WinInetOpener(int timeoutMs, WhileWaiting whileWaiting)
    : timeoutMs_(std::clamp(timeoutMs, 1, kMaxTimeoutMs)), whileWaiting_(std::move(whileWaiting)) {}

OpenResult WinInetOpener::Open(const std::string& url) {
    auto request = std::make_shared<UrlRequest>();
    request->url = Utf16(url);
    request->session =
        InternetOpenW(request->url.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (request->session == nullptr) return OpenResult::SessionFailed;

    // WinINet's own time-outs bound the call even where no thread can be
    // had; the deadline below bounds it where they are not honoured.
    const ULONGLONG started = GetTickCount64();
    const DWORD timeout = static_cast<DWORD>(timeoutMs_);
    const DWORD requestTime = std::max<DWORD>(1, timeout - CancelGraceMs(timeout));
    SetTimeout(request->session, INTERNET_OPTION_CONNECT_TIMEOUT, requestTime);
    SetTimeout(request->session, INTERNET_OPTION_SEND_TIMEOUT, requestTime);
    SetTimeout(request->session, INTERNET_OPTION_RECEIVE_TIMEOUT, requestTime);

    // The call blocks, so it runs on a worker while this thread keeps the
    // window going.
    auto* workerShare = new std::shared_ptr<UrlRequest>(request);
    HANDLE worker = CreateThread(nullptr, 0, OpenUrlWorker, workerShare, 0, nullptr);
    bool done = true;
    if (worker == nullptr) {
        OpenUrlWorker(workerShare);
    } else {
        const ULONGLONG deadline = started + requestTime;
        for (;;) {
            const ULONGLONG now = GetTickCount64();
            if (now >= deadline) {
                done = false;
                break;
            }
            const ULONGLONG left = deadline - now;
            const DWORD slice = static_cast<DWORD>(whileWaiting_ ? std::min<ULONGLONG>(left, kWebOpenEventSliceMs) : left);
            if (WaitForSingleObject(worker, slice) == WAIT_OBJECT_0) break;
            if (whileWaiting_ && !whileWaiting_()) {
                done = false;
                break;
            }
        }
    }

    if (!done) {
        // Closing the session ends the call the worker is blocked in.
        request->abandoned.store(true);
        InternetCloseHandle(request->session);
        request->session = nullptr;
        // The worker gets the cancel grace at most, and never past the
        // time-out: a program that is quitting must not wait out a long one.
        const ULONGLONG end = started + timeout;
        const ULONGLONG now = GetTickCount64();
        const DWORD grace = static_cast<DWORD>(std::min<ULONGLONG>(now < end ? end - now : 0, CancelGraceMs(timeout)));
        done = WaitForSingleObject(worker, grace) == WAIT_OBJECT_0;
        if (done && request->urlHandle != nullptr) InternetCloseHandle(request->urlHandle);
        CloseHandle(worker);
        // A worker still stuck keeps its share of the request and ends on its own.
        return OpenResult::Failed;
    }
    if (worker != nullptr) CloseHandle(worker);

    const bool opened = request->urlHandle != nullptr && HasStatusLine(request->urlHandle);
    if (request->urlHandle != nullptr) InternetCloseHandle(request->urlHandle);
    InternetCloseHandle(request->session);
    return opened ? OpenResult::Opened : OpenResult::Failed;
}

}  // namespace kolt
