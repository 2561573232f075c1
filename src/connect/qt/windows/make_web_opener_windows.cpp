// Windows: the web check goes through WinINet, the system's own HTTP stack,
// which honours the user's dial-up and proxy settings.
#include "connect/qt/make_web_opener.h"

#include "connect/windows/wininet_opener.h"

namespace kolt {

std::unique_ptr<WebOpener> MakeWebOpener(int timeoutMs) {
    return std::make_unique<WinInetOpener>(timeoutMs, [] { return RunEventsFor(kWebOpenEventSliceMs); });
}

}  // namespace kolt
