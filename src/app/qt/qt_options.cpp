#include "app/qt/qt_options.h"

namespace kolt {

// Those QGuiApplication and QApplication document, with the X11 platform's
// -display, -name and the short forms it accepts. Qt ignores the ones that
// do not apply to the platform in use, so listing them all is harmless; an
// option missing here would be refused as unknown before Qt could see it.
ToolkitOptions QtOwnOptions() {
    return ToolkitOptions{
        {"-reverse", "-widgetcount", "-sync", "-nograb", "-dograb", "-testability", "-qmljsdebugger=",
         "-style=", "-stylesheet=", "-session="},
        {"-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowicon",
         "-qwindowtitle", "-session", "-style", "-stylesheet", "-display", "-name", "-geometry", "-title",
         "-icon"},
    };
}

std::vector<std::string> QtPluginPathOptions() { return {"-platformpluginpath"}; }

}  // namespace kolt
