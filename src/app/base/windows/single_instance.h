// One copy per desktop session: a named mutex in the session's own
// namespace says whether a copy runs, and a private channel asks it to come
// forward. No window is looked up by its title, which any program can copy.
#pragma once

#include <windows.h>

namespace kolt {

class SingleInstance {
public:
    // The class of the main window that a later copy asks to come forward
    // (the Win32 front end registers its window under it): the request is
    // posted only to a window of this class in the first copy's process.
    static constexpr const wchar_t* kMainWindowClass = L"KoltRuduzoForm1";

    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // True: this is the first copy. False: another copy runs and has been
    // asked to bring its window forward; this copy should end at once.
    // Where the mutex cannot be made at all, the copy runs on its own.
    bool BecomePrimary();

    // Tells later copies which window to bring forward.
    void Publish(HWND mainWindow);

    // The message a later copy posts to the first copy's main window.
    static UINT ComeForwardMessage();

private:
    HANDLE mutex_ = nullptr;
    HANDLE mapping_ = nullptr;
};

}  // namespace kolt
