// The entry of koltpinger-web.so, the module the desktop program loads at
// its first web check (see connect/qt/web_module.h).
#include <QtGlobal>
#include <type_traits>

#include "connect/qtnetwork/qt_web_opener.h"
#include "connect/qtnetwork/web_module_entry.h"

extern "C" Q_DECL_EXPORT kolt::WebOpener* KoltMakeWebOpener(int timeoutMs) {
    return new kolt::QtWebOpener(timeoutMs);
}

static_assert(std::is_same_v<decltype(&KoltMakeWebOpener), kolt::KoltMakeWebOpenerFn>);
