// The rights a process may hold beyond those of its user: capabilities given
// to its file (setcap) or handed down to it as ambient ones.
#pragma once

namespace kolt {

// True when the process may do more than its user: the kernel marked its
// start as secure execution (a file that grants capabilities), or it holds
// capabilities while running as someone other than root. Root's own rights
// are its user's.
bool HoldsRightsBeyondItsUser();

// True when the kernel marked this start as secure execution (AT_SECURE):
// the program got more rights than whoever started it, so nothing that user
// set in the environment or on the command line may choose code to load.
bool StartedInSecureMode();

// Makes `capability` (CAP_NET_RAW, ...) effective when it is permitted;
// false when it is not or cannot be.
bool RaiseCapability(int capability);

// Drops every capability for good: the bounding set as far as the process
// may (it needs CAP_SETPCAP for that), the ambient set, and the permitted,
// effective and inheritable sets. The process stays as the kernel left it
// otherwise: in particular not dumpable after a start that granted rights,
// so its user cannot trace it to take what it opened with them. Other
// threads keep their own capabilities: call while there is only one. False
// when the process still holds some.
bool DropEveryCapability();

}  // namespace kolt
