#include "app/headless/linux/hand_over.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "app/base/linux/signal_pipe.h"

namespace kolt {

bool AsksForHeadless(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0) return true;
    return false;
}

int HandOverToHeadless(char** argv) {
    BlockSignals(kHeadlessSignals);
    // Beside the program that runs, wherever it was started from.
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path;
    if (n > 0) {
        self[n] = '\0';
        path = self;
        path.erase(path.find_last_of('/') + 1);
    }
    path += kHeadlessProgramName;
    ::execv(path.c_str(), argv);
    // C's stream: the windowed program that runs this never builds C++'s.
    std::fprintf(stderr, "koltpinger: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
    return 1;
}

}  // namespace kolt
