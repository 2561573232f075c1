#include "connect/windows/wininet_opener.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <utility>

namespace kolt {

namespace {

constexpr DWORD kUrlFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION;

// How long to wait for the worker once its session has been closed under
// it; WinINet ends a blocked call then, but the window must not hang if it
// does not.
constexpr DWORD kCancelGraceMs = 2000;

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
    const DWORD timeout = static_cast<DWORD>(timeoutMs_);
    SetTimeout(request->session, INTERNET_OPTION_CONNECT_TIMEOUT, timeout);
    SetTimeout(request->session, INTERNET_OPTION_SEND_TIMEOUT, timeout);
    SetTimeout(request->session, INTERNET_OPTION_RECEIVE_TIMEOUT, timeout);

    // The call blocks, so it runs on a worker while this thread keeps the
    // window going.
    auto* workerShare = new std::shared_ptr<UrlRequest>(request);
    HANDLE worker = CreateThread(nullptr, 0, OpenUrlWorker, workerShare, 0, nullptr);
    bool done = true;
    if (worker == nullptr) {
        OpenUrlWorker(workerShare);
    } else {
        const ULONGLONG deadline = GetTickCount64() + timeout;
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
        done = WaitForSingleObject(worker, kCancelGraceMs) == WAIT_OBJECT_0;
        if (done && request->urlHandle != nullptr) InternetCloseHandle(request->urlHandle);
        CloseHandle(worker);
        // A worker still stuck keeps its share of the request and ends on its own.
        return OpenResult::Failed;
    }
    if (worker != nullptr) CloseHandle(worker);

    const bool opened = request->urlHandle != nullptr;
    if (opened) InternetCloseHandle(request->urlHandle);
    InternetCloseHandle(request->session);
    return opened ? OpenResult::Opened : OpenResult::Failed;
}

}  // namespace kolt
