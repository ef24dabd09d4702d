#pragma once
// A check sum of bytes read, to tell later whether the same place of a file still holds them: two
// running sums of 64-bit words, the second of the first, so that changed, moved and swapped bytes
// all show. Cheap next to parsing the bytes; no defence against a file made to collide.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Reader_Internals {

struct Text_Hash {
  uint64_t sum = 0, sum_of_sums = 0;
  bool operator==(const Text_Hash&) const = default;
};

inline Text_Hash Hash_Bytes(const char* bytes, size_t size) {
  uint64_t s1[2] = {0, 0}, s2[2] = {0, 0};
  const size_t whole = size / 16 * 16;
#if defined(__SSE2__)
  __m128i a = _mm_setzero_si128(), b = _mm_setzero_si128();
  for (size_t i = 0; i < whole; i += 16) {
    a = _mm_add_epi64(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
    b = _mm_add_epi64(b, a);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(s1), a);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(s2), b);
#else
  for (size_t i = 0; i < whole; i += 16) {
    uint64_t w[2];
    std::memcpy(w, bytes + i, 16);
    s1[0] += w[0];
    s1[1] += w[1];
    s2[0] += s1[0];
    s2[1] += s1[1];
  }
#endif
  if (whole != size) {
    // The last bytes as one more block, zeros after them; the length tells them from real zeros.
    uint64_t w[2] = {0, 0};
    std::memcpy(w, bytes + whole, size - whole);
    s1[0] += w[0];
    s1[1] += w[1];
    s2[0] += s1[0];
    s2[1] += s1[1];
  }
  const uint64_t mix = 0x9E3779B97F4A7C15ULL;
  return {(s1[0] * mix) ^ s1[1] ^ size, (s2[0] * mix) ^ (s2[1] + (s1[1] >> 7))};
}

}  // namespace Reader_Internals
