// A program given CAP_NET_RAW by its file (setcap) keeps it no longer than
// ping(8) does: it opens its ICMP socket, drops every capability, and while
// it runs with more rights than its user, takes no code from where that
// user points it.
#pragma once

#include <string>
#include <vector>

namespace kolt {

// Call first thing in main, before any toolkit exists and while the process
// has one thread. Where the process holds rights beyond its user's: opens
// the ICMP socket its probes will send through, drops every capability (or
// ends the program, saying so, when it cannot), and in secure execution
// removes from the environment and from argc/argv whatever would make the
// toolkit or its libraries load code from a place the caller chose,
// `toolkitPathOptions` being the toolkit's own command-line options of that
// kind; one line on standard error names what was ignored. Where it holds
// none, nothing happens.
void StartWithLeastRights(int& argc, char** argv, const std::vector<std::string>& toolkitPathOptions = {});

}  // namespace kolt
