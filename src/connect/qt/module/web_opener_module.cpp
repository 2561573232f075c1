/*
 * Exports the factory the program looks up by name after loading this module.
 */
#include "connect/qt/module/web_opener_module.h"

#include <QtGlobal>

#include "connect/qt/qt_web_opener.h"

extern "C" Q_DECL_EXPORT kolt::WebOpener* KoltMakeWebOpener(int timeoutMs) {
    return new kolt::QtWebOpener(timeoutMs);
}
