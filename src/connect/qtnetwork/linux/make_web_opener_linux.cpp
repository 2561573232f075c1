// Linux: the web check goes through Qt Network.
#include "connect/qtnetwork/make_web_opener.h"

#include "connect/qtnetwork/qt_web_opener.h"

namespace kolt {

std::unique_ptr<WebOpener> MakeWebOpener(int timeoutMs) {
    return std::make_unique<QtWebOpener>(timeoutMs);
}

}  // namespace kolt
