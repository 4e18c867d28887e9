// SPDX-License-Identifier: MIT
// Fast scans over 16-bit text for the few characters the knot reader and writers stop at.
#pragma once

#include <QChar>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace corvina {

// The first character at or after P whose code is at most UpTo or that is A or B; End when
// there is none. Eight characters are compared at a time where SSE2 is there: values make
// up most of a document.
template <char16_t UpTo, char16_t A, char16_t B>
inline const QChar *FindAtMostOr(const QChar *P, const QChar *End) {
#ifdef __SSE2__
  const __m128i upTo = _mm_set1_epi16(short(UpTo));
  const __m128i a = _mm_set1_epi16(short(A));
  const __m128i b = _mm_set1_epi16(short(B));
  const __m128i zero = _mm_setzero_si128();
  for (; End - P >= 8; P += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(P));
    __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(v, upTo), zero);
    __m128i marks = _mm_or_si128(low, _mm_or_si128(_mm_cmpeq_epi16(v, a), _mm_cmpeq_epi16(v, b)));
    if (int mask = _mm_movemask_epi8(marks)) return P + __builtin_ctz(unsigned(mask)) / 2;
  }
#endif
  for (; P < End; ++P) {
    char16_t c = P->unicode();
    if (c <= UpTo || c == A || c == B) return P;
  }
  return End;
}

}  // namespace corvina
