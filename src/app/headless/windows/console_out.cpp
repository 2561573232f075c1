#include "app/headless/windows/console_out.h"

#include <string>

#include "app/base/win32/win32_text.h"
#include "app/headless/line_queue.h"

namespace kolt::win32 {

namespace {

bool Usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// Lines that wait for the reader; the program goes on meanwhile.
constexpr std::size_t kMostLines = 512;
constexpr std::size_t kMostBytes = 64 * 1024;

}  // namespace

struct ConsoleOut::Shared {
    explicit Shared(HANDLE h) : handle(h) {
        DWORD mode = 0;
        console = GetConsoleMode(handle, &mode) != 0;
    }

    // Writes `text` through: true when the reader took it, with how many
    // bytes in `taken`.
    bool Write(const std::string& text, std::size_t& taken) const {
        DWORD written = 0;
        if (console) {
            // A console shows UTF-16 as it is; bytes would go through its code page.
            const std::wstring wide = Widen(text);
            taken = text.size();
            return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
        }
        const bool ok = WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
        taken = written;
        return ok && written > 0;
    }

    void Release() {
        if (InterlockedDecrement(&references) == 0) delete this;
    }

    HANDLE handle;
    bool console = false;  // a console takes UTF-16; a pipe or a file gets UTF-8
    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;  // a line came, or one went
    LineQueue queue{kMostLines, kMostBytes};
    bool ending = false;
    LONG references = 2;  // the program's ConsoleOut and the writing thread
};

DWORD WINAPI ConsoleOut::WriteLines(void* parameter) {
    auto* shared = static_cast<Shared*>(parameter);
    AcquireSRWLockExclusive(&shared->lock);
    for (;;) {
        while (shared->queue.empty() && !shared->ending)
            SleepConditionVariableSRW(&shared->changed, &shared->lock, INFINITE, 0);
        if (shared->queue.empty()) break;
        const std::string piece(shared->queue.Next());
        // The reader may keep the write waiting for as long as it likes:
        // the program meanwhile queues, or loses and counts, lines.
        ReleaseSRWLockExclusive(&shared->lock);
        std::size_t taken = 0;
        const bool ok = shared->Write(piece, taken);
        AcquireSRWLockExclusive(&shared->lock);
        if (ok) {
            shared->queue.Taken(taken);
        } else {
            shared->queue.Drop();  // a reader gone for good, or a broken handle
        }
        WakeAllConditionVariable(&shared->changed);
    }
    ReleaseSRWLockExclusive(&shared->lock);
    shared->Release();
    return 0;
}

ConsoleOut::ConsoleOut(HANDLE handle) {
    if (!Usable(handle)) return;
    shared_ = new Shared(handle);
    HANDLE thread = CreateThread(nullptr, 64 * 1024, WriteLines, shared_, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) {
        delete shared_;
        shared_ = nullptr;
        return;
    }
    CloseHandle(thread);
}

ConsoleOut::~ConsoleOut() {
    if (shared_ == nullptr) return;
    AcquireSRWLockExclusive(&shared_->lock);
    shared_->ending = true;
    WakeAllConditionVariable(&shared_->changed);
    ReleaseSRWLockExclusive(&shared_->lock);
    shared_->Release();
}

void ConsoleOut::WriteLine(const std::string& line) {
    if (shared_ == nullptr) return;
    AcquireSRWLockExclusive(&shared_->lock);
    shared_->queue.Push(line);
    WakeAllConditionVariable(&shared_->changed);
    ReleaseSRWLockExclusive(&shared_->lock);
}

void ConsoleOut::Finish(DWORD ms) {
    if (shared_ == nullptr) return;
    const ULONGLONG deadline = GetTickCount64() + ms;
    AcquireSRWLockExclusive(&shared_->lock);
    for (ULONGLONG now = GetTickCount64(); !shared_->queue.empty() && now < deadline; now = GetTickCount64())
        SleepConditionVariableSRW(&shared_->changed, &shared_->lock, static_cast<DWORD>(deadline - now), 0);
    ReleaseSRWLockExclusive(&shared_->lock);
}

bool AttachParentConsole() {
    static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    return attached;
}

HANDLE StandardHandle(bool error) {
    HANDLE handle = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (Usable(handle)) return handle;
    if (!AttachParentConsole()) return nullptr;
    static const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    return console;
}

}  // namespace kolt::win32
