// Standard output as the headless program writes it, over a real pipe that
// nobody reads: a write never waits, the lines a full pipe cannot take wait
// in the queue or are lost and counted, and once the reader takes again
// they go out, the loss told once. The descriptor given keeps its flags.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <string>

#include "app/headless/linux/line_writer.h"
#include "fakes.h"

namespace kolt::test {
namespace {

// A loop whose one watch the test fires by hand, as the real loop does once
// the handle is ready.
class WatchLoop : public FakeLoop {
public:
    using FakeLoop::FakeLoop;
    PendingPtr Watch(std::intptr_t, Callback fn) override {
        auto slot = std::make_shared<Callback>(std::move(fn));
        watch_ = slot;
        struct Watching final : Pending {
            std::shared_ptr<Callback> slot;
            ~Watching() override { *slot = nullptr; }
        };
        auto pending = std::make_unique<Watching>();
        pending->slot = slot;
        return pending;
    }
    bool Watching() const { return watch_ && *watch_; }
    void Fire() {
        const Callback call = *watch_;
        call();
    }

private:
    std::shared_ptr<Callback> watch_;
};

class Pipe {
public:
    Pipe() {
        if (::pipe2(ends_, O_CLOEXEC) != 0) return;
        // The smallest pipe: a page.
        ::fcntl(ends_[1], F_SETPIPE_SZ, 4096);
    }
    ~Pipe() {
        for (const int fd : ends_)
            if (fd >= 0) ::close(fd);
    }
    int reader() const { return ends_[0]; }
    int writer() const { return ends_[1]; }
    // Fills it as a reader that stopped reading leaves it.
    void Fill() {
        SetNonBlocking(ends_[1], true);
        const std::string block(512, '.');
        while (::write(ends_[1], block.data(), block.size()) > 0) {}
        SetNonBlocking(ends_[1], false);
    }
    std::string ReadAll() {
        SetNonBlocking(ends_[0], true);
        std::string all;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(ends_[0], buffer, sizeof buffer)) > 0) all.append(buffer, std::size_t(n));
        SetNonBlocking(ends_[0], false);
        return all;
    }
    void CloseReader() {
        ::close(ends_[0]);
        ends_[0] = -1;
    }
    static void SetNonBlocking(int fd, bool on) {
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
    }

private:
    int ends_[2] = {-1, -1};
};

std::string Without(std::string text, char c) {
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
    return text;
}

// A pipe of one page (filled when a test wants a reader that stopped) and
// a loop whose watch the test fires. A reader gone makes a write fail
// instead of ending the test (SIGPIPE ignored, as the program does).
class LineWriterLinux : public testing::Test {
protected:
    LineWriterLinux() { std::signal(SIGPIPE, SIG_IGN); }
    FakeClock clock;
    WatchLoop loop{clock};
    Pipe pipe;
};

TEST_F(LineWriterLinux, AFullPipeNeverHoldsTheWriterAndIsToldOnceItReadsAgain) {
    pipe.Fill();
    LineWriter writer(loop, pipe.writer(), 4, 4096);
    for (int i = 0; i < 10; ++i) writer.Write("line " + std::to_string(i));
    // Three wait (one place is kept for the notice), seven are lost.
    EXPECT_EQ(writer.queue().waitingLines(), 3u);
    EXPECT_EQ(writer.queue().lost(), 7u);
    ASSERT_TRUE(loop.Watching());
    // The descriptor everyone shares is left blocking.
    EXPECT_EQ(::fcntl(pipe.writer(), F_GETFL) & O_NONBLOCK, 0);

    // The reader takes again: what waited, the loss told once, then the new.
    EXPECT_EQ(Without(pipe.ReadAll(), '.'), "");
    loop.Fire();
    EXPECT_FALSE(loop.Watching());
    writer.Write("line 10");
    EXPECT_EQ(Without(pipe.ReadAll(), '.'),
              "line 0\nline 1\nline 2\n7 lines not shown (output not read in time)\nline 10\n");
    EXPECT_FALSE(loop.Watching());
}

TEST_F(LineWriterLinux, AReaderThatKeepsUpGetsEveryLineAtOnce) {
    LineWriter writer(loop, pipe.writer());
    std::string all;
    for (int i = 0; i < 2000; ++i) {
        writer.Write("line " + std::to_string(i));
        if (i % 50 == 49) all += pipe.ReadAll();
    }
    all += pipe.ReadAll();
    EXPECT_FALSE(loop.Watching());
    EXPECT_EQ(writer.queue().lost(), 0u);
    std::string want;
    for (int i = 0; i < 2000; ++i) want += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(all, want);
}

TEST_F(LineWriterLinux, AReaderGoneForGoodEndsNothing) {
    pipe.Fill();
    LineWriter writer(loop, pipe.writer(), 4, 4096);
    writer.Write("waits");
    ASSERT_TRUE(loop.Watching());
    pipe.CloseReader();
    loop.Fire();
    EXPECT_FALSE(loop.Watching());
    writer.Write("nobody reads this");
    EXPECT_TRUE(writer.queue().empty());
    EXPECT_FALSE(loop.Watching());
    writer.Finish(1000);
}

TEST_F(LineWriterLinux, AtTheEndAFullPipeIsLeftAsItIs) {
    pipe.Fill();
    LineWriter writer(loop, pipe.writer());
    writer.Write("the last line");
    writer.Finish(50);  // returns: the reader never took it
    EXPECT_FALSE(loop.Watching());
    EXPECT_EQ(Without(pipe.ReadAll(), '.'), "");
}

}  // namespace
}  // namespace kolt::test
