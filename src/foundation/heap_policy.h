// SPDX-License-Identifier: MIT
// How the program's heap hands memory back to the system.
#pragma once

namespace corvina {

// Keeps up to 128 MiB of freed memory for reuse instead of handing it back to the system at
// once, and serves blocks under 32 MiB from the heap. A document of 100,000 records frees and
// makes that many elements whenever a structure change, an undo or a reopening rebuilds them;
// handing the memory back in between makes the system clear every page again on the next
// touch. Call once at start, before the first document.
void KeepFreedMemoryForReuse();

// Hands the free memory the heap keeps back to the system (after a large document closed).
void ReturnFreedMemory();

}  // namespace corvina
