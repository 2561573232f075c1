#include "app/base/linux/heap_tuning.h"

#include <malloc.h>

namespace kolt {

void KeepLargeBuffersOutOfTheHeap() {
#if defined(__GLIBC__)
    // Setting it also stops glibc from moving it (and the trim threshold)
    // by itself.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace kolt
