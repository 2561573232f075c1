// How the C library's heap hands memory back to the system.
#pragma once

namespace kolt {

// The message box's document keeps one text buffer of up to a few hundred
// kilobytes that grows and is rebuilt as lines come and go. glibc serves
// the first such buffer from a mapping of its own, but once one is freed it
// raises its mapping threshold past that size for good, and the next
// buffers land in the main heap, where the holes they leave are never given
// back: a shown box that has been full a while then held about 2 MB more
// than it uses. With the threshold fixed at glibc's own start value,
// buffers that large always get a mapping, returned the moment they are
// freed. Call once, first thing in main.
void KeepLargeBuffersOutOfTheHeap();

}  // namespace kolt
