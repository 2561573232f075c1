// Linux: the web check goes through Qt Network.
#include "connect/qt/make_web_opener.h"

#include "connect/qt/qt_web_opener.h"

namespace kolt {

std::unique_ptr<WebOpener> MakeWebOpener(int timeoutMs) {
    return std::make_unique<QtWebOpener>(timeoutMs);
}

}  // namespace kolt
