// SPDX-License-Identifier: MIT
// The heap policy: how much freed memory the allocator keeps.
#include "foundation/heap_policy.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvina {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  // Setting one threshold turns off the allocator's own adjustment of both, so both are set:
  // the mapping threshold to the largest value the adjustment would reach.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace corvina
