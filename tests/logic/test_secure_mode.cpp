// What a copy started with more rights than its user leaves out of its
// command line and environment: every way of pointing it at code to load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/secure_mode.h"

namespace kolt {
namespace {

// Path options passed to FindCallerChosenCode for a Qt program. The last row of the table passes
// an empty list instead, and then no argument is dropped, even one spelled like the option.
const std::vector<std::string> kQtPathOptions{"-platformpluginpath"};

// One row of the table. The inputs are args, environment ("NAME=value" entries) and pathOptions.
// The expected outputs are the arguments that stay, in order, and each variable and option named
// once, in order of first appearance, as spelled where it was found; "--platformpluginpath" is
// reported with its two dashes.
struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    std::vector<std::string> pathOptions;
    std::vector<std::string> keptArgs;
    std::vector<std::string> variables;
    std::vector<std::string> options;
};

// Parameterised fixture: each Case in the Table instance runs LeavesOutWhatPointsAtCode once.
class SecureMode : public testing::TestWithParam<Case> {};

TEST_P(SecureMode, LeavesOutWhatPointsAtCode) {
    const Case& c = GetParam();
    // found.keptArgs holds indices into c.args, not strings. The loop maps them back so rows can
    // list kept text, and ASSERT_LT stops the test before an index past the end would be read.
    const CallerChosenCode found = FindCallerChosenCode(c.args, c.environment, c.pathOptions);
    std::vector<std::string> kept;
    for (const std::size_t index : found.keptArgs) {
        ASSERT_LT(index, c.args.size());
        kept.push_back(c.args[index]);
    }
    EXPECT_EQ(kept, c.keptArgs) << c.what;
    EXPECT_EQ(found.variables, c.variables) << c.what;
    EXPECT_EQ(found.options, c.options) << c.what;
    // empty() must be true exactly when no variable and no option is named; kept arguments do not
    // count, so both "nothing given" and the row of harmless variables expect it true.
    EXPECT_EQ(found.empty(), c.variables.empty() && c.options.empty()) << c.what;
    // Whatever the toolkit would read as a path option is gone.
    for (const std::string& arg : kept)
        for (const std::string& option : c.pathOptions) EXPECT_TRUE(arg != option && arg != "-" + option) << c.what;
}

// Traced example: for {"--start", "-platformpluginpath", "/home/a/p", "-platform", "xcb"} the
// indices kept are 0, 3 and 4. In the "-qwindowtitle" row, index 1 goes as the option and index 2
// goes as its value, though it is the option's own name; "/a" at index 3 then stays.
INSTANTIATE_TEST_SUITE_P(
    Table, SecureMode,
    testing::Values(
        Case{"nothing given", {}, {}, kQtPathOptions, {}, {}, {}},
        Case{"the program's own options and harmless variables stay",
             {"--start", "--targets", "127.0.0.0/8"},
             {"HOME=/home/a", "DISPLAY=:0", "PATH=/usr/bin"},
             kQtPathOptions,
             {"--start", "--targets", "127.0.0.0/8"},
             {},
             {}},
        Case{"the plugin folders of Qt's environment",
             {},
             {"QT_PLUGIN_PATH=/home/a/p", "HOME=/home/a", "QT_QPA_PLATFORM_PLUGIN_PATH=/home/a/q"},
             kQtPathOptions,
             {},
             {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH"},
             {}},
        Case{"an empty value and an entry without '=' count too",
             {},
             {"QT_PLUGIN_PATH=", "QT_VULKAN_LIB"},
             kQtPathOptions,
             {},
             {"QT_PLUGIN_PATH", "QT_VULKAN_LIB"},
             {}},
        Case{"a variable given twice is named once",
             {},
             {"LIBGL_DRIVERS_PATH=/a", "LIBGL_DRIVERS_PATH=/b"},
             kQtPathOptions,
             {},
             {"LIBGL_DRIVERS_PATH"},
             {}},
        Case{"the libraries' folders and names that become paths",
             {},
             {"__EGL_VENDOR_LIBRARY_DIRS=/a", "MESA_LOADER_DRIVER_OVERRIDE=../../a", "GTK_MODULES=/a/m.so",
              "GIO_EXTRA_MODULES=/a", "XLOCALEDIR=/a", "__GLX_VENDOR_LIBRARY_NAME=x/../../a"},
             kQtPathOptions,
             {},
             {"__EGL_VENDOR_LIBRARY_DIRS", "MESA_LOADER_DRIVER_OVERRIDE", "GTK_MODULES", "GIO_EXTRA_MODULES",
              "XLOCALEDIR", "__GLX_VENDOR_LIBRARY_NAME"},
             {}},
        Case{"plugin names stay: they are looked for in the system's folders",
             {"-platform", "xcb", "-platformtheme", "gtk3", "-style", "fusion", "-plugin", "evdevmouse"},
             {"QT_QPA_PLATFORM=hostile;xcb", "QT_QPA_PLATFORMTHEME=gtk3", "QT_STYLE_OVERRIDE=fusion",
              "QT_QPA_GENERIC_PLUGINS=evdevmouse", "QT_IM_MODULE=ibus", "QT_XCB_GL_INTEGRATION=xcb_egl"},
             kQtPathOptions,
             {"-platform", "xcb", "-platformtheme", "gtk3", "-style", "fusion", "-plugin", "evdevmouse"},
             {},
             {}},
        Case{"names that only begin or end like a listed one, or differ in case, stay",
             {},
             {"QT_PLUGIN_PATHS=/a", "MY_QT_PLUGIN_PATH=/a", "qt_plugin_path=/a"},
             kQtPathOptions,
             {},
             {},
             {}},
        Case{"the path option goes with its value",
             {"--start", "-platformpluginpath", "/home/a/p", "-platform", "xcb"},
             {},
             kQtPathOptions,
             {"--start", "-platform", "xcb"},
             {},
             {"-platformpluginpath"}},
        Case{"Qt reads it with two dashes too",
             {"--platformpluginpath", "/home/a/p", "--start"},
             {},
             kQtPathOptions,
             {"--start"},
             {},
             {"--platformpluginpath"}},
        Case{"given twice, both go, named once",
             {"-platformpluginpath", "/a", "-platformpluginpath", "/b"},
             {},
             kQtPathOptions,
             {},
             {},
             {"-platformpluginpath"}},
        Case{"last, without a value",
             {"--start", "-platformpluginpath"},
             {},
             kQtPathOptions,
             {"--start"},
             {},
             {"-platformpluginpath"}},
        Case{"where another option would take it as its value it goes all the same; the value after it too",
             {"-qwindowtitle", "-platformpluginpath", "-platformpluginpath", "/a"},
             {},
             kQtPathOptions,
             {"-qwindowtitle", "/a"},
             {},
             {"-platformpluginpath"}},
        Case{"a form Qt does not read stays, for the command line to refuse",
             {"-platformpluginpath=/a", "---platformpluginpath", "/b"},
             {},
             kQtPathOptions,
             {"-platformpluginpath=/a", "---platformpluginpath", "/b"},
             {},
             {}},
        Case{"a program whose toolkit reads no command line keeps its arguments",
             {"-platformpluginpath", "/a"},
             {"QT_PLUGIN_PATH=/a"},
             {},
             {"-platformpluginpath", "/a"},
             {"QT_PLUGIN_PATH"},
             {}}));

// The notice names variables before options, each in the order found, on one newline-ended line.
TEST(SecureMode, OneLineNamesWhatWasIgnored) {
    const CallerChosenCode found = FindCallerChosenCode(
        {"-platformpluginpath", "/a"}, {"QT_QPA_PLATFORM_PLUGIN_PATH=/a", "QT_PLUGIN_PATH=/a"}, kQtPathOptions);
    EXPECT_EQ(IgnoredCodeNotice(found),
              "koltpinger: started with more rights than its user, so it ignores QT_QPA_PLATFORM_PLUGIN_PATH, "
              "QT_PLUGIN_PATH, -platformpluginpath: plugins load only from the system's folders\n");
    // When nothing was found the notice is empty, so nothing needs to be printed.
    EXPECT_EQ(IgnoredCodeNotice(FindCallerChosenCode({"--start"}, {"HOME=/a"}, kQtPathOptions)), "");
}

}  // namespace
}  // namespace kolt
