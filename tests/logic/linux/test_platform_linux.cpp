// Where the files live when the environment says nothing: the home folder
// of the user database, never a shared folder, and nowhere when there is
// none.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/base/platform.h"

namespace kolt::test {
namespace {

// The two paths as a process of the given user sees them with HOME and
// every XDG variable unset; run in a child, since the user is changed for
// good.
std::string PathsAs(uid_t uid, gid_t gid) {
    int out[2];
    if (pipe(out) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) unsetenv(name);
        if (setgid(gid) != 0 || setuid(uid) != 0) _exit(1);
        const std::string text = platform::SettingsFilePath() + "|" + platform::EventLogPath();
        if (write(out[1], text.data(), text.size()) < 0) _exit(1);
        _exit(0);
    }
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "the child failed";
}

TEST(PlatformLinux, WithoutHomeTheFilesGoToTheHomeOfTheUserDatabaseOrNowhere) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run as other users";
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user 'nobody'";
    const std::string home = nobody->pw_dir;
    EXPECT_EQ(PathsAs(nobody->pw_uid, nobody->pw_gid),
              home + "/.config/koltpinger.ini|" + home + "/.local/state/KoltPinger.log");
    // A user the database does not know has no home: nothing on disk.
    uid_t unknown = 54321;
    while (getpwuid(unknown) != nullptr) ++unknown;
    EXPECT_EQ(PathsAs(unknown, unknown), "|");
}

}  // namespace
}  // namespace kolt::test
