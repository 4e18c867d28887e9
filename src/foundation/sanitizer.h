// SPDX-License-Identifier: MIT
// Whether the address sanitizer is on, and marking memory a program keeps for reuse as freed.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define CORVINA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVINA_ASAN 1
#endif
#endif

// Memory kept for reuse (a pool's free blocks, a recycler's knots) is poisoned while kept, so
// that a use after free is still reported; without the sanitizer both do nothing.
#ifdef CORVINA_ASAN
#include <sanitizer/asan_interface.h>
#define CORVINA_POISON(Address, Size) ASAN_POISON_MEMORY_REGION(Address, Size)
#define CORVINA_UNPOISON(Address, Size) ASAN_UNPOISON_MEMORY_REGION(Address, Size)
#else
#define CORVINA_POISON(Address, Size) ((void)(Address), (void)(Size))
#define CORVINA_UNPOISON(Address, Size) ((void)(Address), (void)(Size))
#endif
