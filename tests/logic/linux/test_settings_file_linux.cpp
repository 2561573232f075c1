// Hostile things at the settings path, through the load step and Start as
// the program runs them: the file is kept byte for byte and mode for mode,
// nothing blocks, and the default name is used with one notice.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "app/lifecycle.h"
#include "app/troubles.h"
#include "app/run_loop.h"
#include "app/base/settings_file.h"
#include "fakes.h"
#include "occurrences.h"

namespace kolt::test {
namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

// What is at a path, as far as it can be seen without blocking: any
// rewrite, replacement or change of mode shows.
struct Snapshot {
    mode_t mode = 0;
    ino_t inode = 0;
    timespec modified{};
    std::string linkTarget;
    std::string bytes;       // of a regular file
    std::string targetBytes; // of what a link leads to, when a regular file
    mode_t targetMode = 0;

    static Snapshot Of(const std::string& path) {
        Snapshot s;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) return s;
        s.mode = st.st_mode;
        s.inode = st.st_ino;
        s.modified = st.st_mtim;
        if (S_ISREG(st.st_mode)) s.bytes = ReadBytes(path);
        if (S_ISLNK(st.st_mode)) {
            s.linkTarget = fs::read_symlink(path).string();
            struct stat target {};
            if (stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
                s.targetBytes = ReadBytes(path);
                s.targetMode = target.st_mode;
            }
        }
        return s;
    }
    bool operator==(const Snapshot& o) const {
        return mode == o.mode && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && linkTarget == o.linkTarget && bytes == o.bytes &&
               targetBytes == o.targetBytes && targetMode == o.targetMode;
    }
};

platform::FileContent Refused(int error) {
    platform::FileContent c;
    c.state = platform::FileContent::State::Unreadable;
    c.reason = std::strerror(error);
    return c;
}

struct HostileCase {
    const char* what;
    // Prepares the settings path in the folder; may set a reader.
    std::function<void(const std::string& path, std::optional<SettingsReader>& reader)> prepare;
    std::string name;  // the name the window shows after the load
    bool unreadable;   // the file cannot be read whole: a notice, never a write
};

const std::string kStored = "; mine\r\n[Ruduzo]\r\nHumanName=Bob\r\nTheme=dark\r\n";

std::vector<HostileCase> Cases() {
    return {
        {"unreadable for its user (mode 000)",
         [](const std::string& path, std::optional<SettingsReader>& reader) {
             Write(path, kStored, 0000);
             // Root reads anything: refuse as the kernel does an ordinary user.
             if (geteuid() == 0) reader = [](const std::string&) { return Refused(EACCES); };
         },
         kDefaultName, true},
        {"a read that fails part-way",
         [](const std::string& path, std::optional<SettingsReader>& reader) {
             Write(path, kStored + std::string(6000, ';'), 0640);
             reader = [](const std::string&) { return Refused(EIO); };
         },
         kDefaultName, true},
        {"a FIFO nobody writes to",
         [](const std::string& path, std::optional<SettingsReader>&) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         kDefaultName, true},
        {"a link to /dev/zero",
         [](const std::string& path, std::optional<SettingsReader>&) { fs::create_symlink("/dev/zero", path); },
         kDefaultName, true},
        {"a folder", [](const std::string& path, std::optional<SettingsReader>&) { fs::create_directory(path); },
         kDefaultName, true},
        {"a file larger than 1 MiB",
         [](const std::string& path, std::optional<SettingsReader>&) {
             Write(path, kStored + std::string(kMaxSettingsBytes, ';'), 0600);
         },
         kDefaultName, true},
        {"a link to the user's own file",
         [](const std::string& path, std::optional<SettingsReader>&) {
             Write(path + ".real", kStored, 0640);
             fs::create_symlink(fs::path(path + ".real").filename(), path);
         },
         "Bob", false},
        {"a name in the older single-byte code page",
         [](const std::string& path, std::optional<SettingsReader>&) {
             Write(path, "[Ruduzo]\r\nHumanName=Jos\xE9\r\n", 0640);
         },
         "Jos\xC3\xA9", false},
    };
}

TEST(SettingsFileHostile, TheFileIsKeptAndTheProgramGoesOnWithTheDefaultName) {
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        Harness h;
        const std::string path = h.svc.settingsPath;
        std::optional<SettingsReader> reader;
        c.prepare(path, reader);
        if (reader) h.svc.readSettings = *reader;
        const Snapshot before = Snapshot::Of(path);

        alarm(20);  // a load that blocks ends the test here rather than never
        FormLoad(h.ctx);
        alarm(0);
        EXPECT_EQ(h.state.humanName, c.name);
        EXPECT_EQ(h.view.name, c.name);
        EXPECT_TRUE(Snapshot::Of(path) == before) << "changed at load";
        const std::string readNotice = "The settings file could not be read:\r\n" + path + "\r\n";
        EXPECT_EQ(Occurrences(h.view.text, readNotice), c.unreadable ? 1 : 0) << h.view.text;

        // Start with the name as shown: nothing to store.
        h.web.results = {OpenResult::Failed};
        h.StartAndFinish();
        EXPECT_TRUE(Snapshot::Of(path) == before) << "changed by a Start with the same name";
        EXPECT_EQ(Occurrences(h.view.text, "could not be"), 0) << "the notice was given again: " << h.view.text;

        if (!c.unreadable) continue;
        // A new name cannot be stored in a file that cannot be read whole:
        // the name is kept for the run, the file as it is, and that is said.
        h.view.name = "Ann";
        h.web.results = {OpenResult::Failed};
        h.StartAndFinish();
        EXPECT_EQ(h.state.humanName, "Ann");
        EXPECT_TRUE(Snapshot::Of(path) == before) << "changed by a Start with a new name";
        EXPECT_EQ(Occurrences(h.view.text, "The settings file could not be saved:\r\n" + path + "\r\n"), 1) << h.view.text;
        EXPECT_FALSE(fs::exists(path + ".tmp"));
    }
}

TEST(SettingsFileHostile, ASaveThroughALinkReplacesTheTargetAndKeepsItsMode) {
    TempDir dir;
    const std::string real = dir.File("real.ini");
    const std::string link = dir.File("koltpinger.ini");
    Write(real, kStored, 0640);
    fs::create_symlink("real.ini", link);
    std::string whyNot;
    ASSERT_TRUE(WriteIniValue(link, "Ruduzo", "HumanName", "Ann", whyNot)) << whyNot;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real.ini");
    EXPECT_EQ(ReadBytes(real), "; mine\r\n[Ruduzo]\r\nHumanName=Ann\r\nTheme=dark\r\n");
    struct stat st {};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(fs::exists(real + ".tmp"));
}

TEST(SettingsFileHostile, ANewFileIsTheUsersOnlyAndAKeptFileKeepsItsMode) {
    // A read-only file is kept (its mode too) where its user may still open
    // it for writing (root); anyone else is refused it, as the file says.
    for (const mode_t mode : {mode_t(0600), mode_t(0644), mode_t(0660), mode_t(0400)}) {
        TempDir dir;
        const std::string ini = dir.File("koltpinger.ini");
        Write(ini, kStored, mode);
        std::string whyNot;
        const bool writable = (mode & 0200) != 0 || geteuid() == 0;
        ASSERT_EQ(WriteIniValue(ini, "Ruduzo", "HumanName", "Ann", whyNot), writable) << whyNot;
        EXPECT_EQ(ReadBytes(ini), writable ? "; mine\r\n[Ruduzo]\r\nHumanName=Ann\r\nTheme=dark\r\n" : kStored);
        struct stat st {};
        ASSERT_EQ(stat(ini.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
    TempDir dir;
    const std::string fresh = dir.File("koltpinger.ini");
    ASSERT_TRUE(WriteIniValue(fresh, "Ruduzo", "HumanName", "Ann"));
    struct stat st {};
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A save that cannot happen is said once, with the path, and the file (or
// the folder in its place) stays as it was.
TEST(SettingsFileHostile, AFailedSaveIsSaidOnceWithThePath) {
    Harness h;
    fs::create_directory(h.dir.File("ro"));
    // Root writes into any folder: for root, a name so long that no
    // temporary file fits beside it.
    const std::string path =
        h.dir.File(geteuid() == 0 ? "ro/" + std::string(246, 'k') + ".ini" : "ro/koltpinger.ini");
    h.svc.settingsPath = path;
    if (geteuid() != 0) ASSERT_EQ(chmod(h.dir.File("ro").c_str(), 0500), 0);
    FormLoad(h.ctx);
    EXPECT_EQ(h.state.humanName, kDefaultName);
    EXPECT_EQ(Occurrences(h.view.text, "The settings file could not be saved:\r\n" + path + "\r\n"), 1) << h.view.text;
    h.view.name = "Ann";
    h.web.results = {OpenResult::Failed};
    h.StartAndFinish();
    EXPECT_EQ(Occurrences(h.view.text, "could not be saved"), 0) << "said twice: " << h.view.text;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::is_empty(h.dir.File("ro")));
    chmod(h.dir.File("ro").c_str(), 0700);
}

// Another user's file, through a link, in a folder where everyone may
// create files: not replaced, and said once with the path.
TEST(SettingsFileHostile, AFileTheUserMayNotWriteIsNotReplacedAndThatIsSaidOnce) {
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() == 0 && nobody == nullptr) GTEST_SKIP() << "root may write any file, and there is no user 'nobody'";
    TempDir shared;
    ASSERT_EQ(chmod(shared.path().c_str(), 0777), 0);
    const std::string theirs = shared.File("koltpinger.ini");
    Write(theirs, kStored, 0444);
    const Snapshot before = Snapshot::Of(theirs);
    const pid_t pid = fork();
    if (pid == 0) {
        // As the user 'nobody' where root runs the test; it is then root's file.
        if (geteuid() == 0 && (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)) _exit(2);
        {
        Harness h;
        fs::create_symlink(theirs, h.svc.settingsPath);
        FormLoad(h.ctx);
        EXPECT_EQ(h.state.humanName, "Bob");
        h.view.name = "Ann";
        h.web.results = {OpenResult::Failed};
        h.StartAndFinish();
        EXPECT_EQ(h.state.humanName, "Ann");
        EXPECT_EQ(Occurrences(h.view.text, "The settings file could not be saved:\r\n" + h.svc.settingsPath +
                                         "\r\n(you may not write to it)\r\n"),
                  1)
            << h.view.text;
        // A second refused save is not said again (the box's text is new).
        h.view.name = "Cleo";
        h.web.results = {OpenResult::Failed};
        h.StartAndFinish();
        EXPECT_EQ(h.state.humanName, "Cleo");
        EXPECT_EQ(Occurrences(h.view.text, "could not be saved"), 0) << "said twice: " << h.view.text;
        EXPECT_TRUE(fs::is_symlink(h.svc.settingsPath));
        }  // the harness's folder goes before the child ends
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(Snapshot::Of(theirs) == before);
}

}  // namespace
}  // namespace kolt::test
