#include "app/secure_mode.h"

#include <algorithm>
#include <string_view>

#include "app/version.h"

namespace kolt {

namespace {

// The variables that make the toolkit, or a library its platform plugins
// load, take code from a folder or file the caller names. The C library
// already leaves out its own (LD_PRELOAD, LD_LIBRARY_PATH, GCONV_PATH, ...)
// in secure execution, and libraries that read their variables with
// secure_getenv (Vulkan's loader, xkbcommon) or check the secure flag
// themselves (GLib) need nothing here. Those below check at most that the
// user and effective user are one, which a capability does not change.
// A driver or vendor "name" is on the list too: it is made into a path.
constexpr std::string_view kCodeLoadingVariables[] = {
    // Qt: the plugin folders, and the Vulkan library it opens by path.
    "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_VULKAN_LIB",
    // OpenGL, EGL and GBM (glvnd and Mesa), which xcb's GL integration,
    // Wayland's EGL buffers and eglfs load.
    "LIBGL_DRIVERS_PATH", "LIBGL_DRIVERS_DIR", "MESA_LOADER_DRIVER_OVERRIDE", "GBM_BACKENDS_PATH",
    "GBM_DRIVERS_PATH", "GBM_BACKEND", "__GLX_VENDOR_LIBRARY_NAME", "__EGL_VENDOR_LIBRARY_DIRS",
    "__EGL_VENDOR_LIBRARY_FILENAMES",
    // Xlib's locale modules.
    "XLOCALEDIR", "XLOCALELIBDIR",
    // GIO's and GTK's modules, which a GTK platform theme brings in.
    "GIO_EXTRA_MODULES", "GIO_MODULE_DIR", "GTK_PATH", "GTK_MODULES", "GTK3_MODULES", "GTK_IM_MODULE_FILE",
    "GTK_EXE_PREFIX", "GDK_PIXBUF_MODULE_FILE", "GDK_PIXBUF_MODULEDIR",
};

bool LoadsCode(std::string_view name) {
    return std::find(std::begin(kCodeLoadingVariables), std::end(kCodeLoadingVariables), name) !=
           std::end(kCodeLoadingVariables);
}

void AddOnce(std::vector<std::string>& list, std::string_view item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.emplace_back(item);
}

bool IsPathOption(const std::string& arg, const std::vector<std::string>& pathOptions) {
    // Qt reads "--option" as "-option".
    const std::string_view single = arg.rfind("--", 0) == 0 ? std::string_view(arg).substr(1) : arg;
    return std::find(pathOptions.begin(), pathOptions.end(), single) != pathOptions.end();
}

std::string Joined(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    std::string out;
    for (const auto* list : {&first, &second})
        for (const std::string& item : *list) out += (out.empty() ? "" : ", ") + item;
    return out;
}

}  // namespace

CallerChosenCode FindCallerChosenCode(const std::vector<std::string>& args,
                                      const std::vector<std::string>& environment,
                                      const std::vector<std::string>& pathOptions) {
    CallerChosenCode found;
    for (const std::string& entry : environment) {
        const std::string_view name = std::string_view(entry).substr(0, entry.find('='));
        if (LoadsCode(name)) AddOnce(found.variables, name);
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (IsPathOption(args[i], pathOptions)) {
            AddOnce(found.options, args[i]);
            ++i;  // its value
        } else {
            found.keptArgs.push_back(i);
        }
    }
    return found;
}

std::string IgnoredCodeNotice(const CallerChosenCode& found) {
    if (found.empty()) return {};
    return std::string(kProgramName) + ": started with more rights than its user, so it ignores " +
           Joined(found.variables, found.options) + ": plugins load only from the system's folders\n";
}

}  // namespace kolt
