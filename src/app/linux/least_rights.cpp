/*
 * Where the process holds more rights than its user, opens the ICMP socket while it still can,
 * then drops every capability or exits with status 1. In secure execution it also removes the
 * environment variables and arguments that would let the caller choose code to load, and says on
 * standard error what it left out.
 */
#include "app/linux/least_rights.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/base/linux/process_rights.h"
#include "app/secure_mode.h"
#include "ping/linux/early_icmp_socket.h"

namespace kolt {

namespace {

void LeaveOutCallerChosenCode(int& argc, char** argv, const std::vector<std::string>& toolkitPathOptions) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    const CallerChosenCode found = FindCallerChosenCode(std::vector<std::string>(argv + 1, argv + argc),
                                                        environment, toolkitPathOptions);
    if (found.empty()) return;
    for (const std::string& name : found.variables) unsetenv(name.c_str());
    int kept = 1;
    // keptArgs index the list built from argv + 1, hence the + 1; argv[0] stays in place.
    for (const std::size_t index : found.keptArgs) argv[kept++] = argv[index + 1];
    // The array stays null-terminated at the new argc, as argv must be.
    argv[kept] = nullptr;
    argc = kept;
    std::fputs(IgnoredCodeNotice(found).c_str(), stderr);
}

}  // namespace

void StartWithLeastRights(int& argc, char** argv, const std::vector<std::string>& toolkitPathOptions) {
    if (!HoldsRightsBeyondItsUser()) return;
    // Opened before the drop, since the socket needs the capability that the next step removes.
    OpenIcmpSocketWhileCapable();
    if (!DropEveryCapability()) {
        std::fputs("koltpinger: cannot drop the capabilities it was started with, so it does not run\n", stderr);
        std::exit(1);
    }
    if (StartedInSecureMode()) LeaveOutCallerChosenCode(argc, argv, toolkitPathOptions);
}

}  // namespace kolt
