/*
 * Picks the byte scans once, during static initialization: the processor's feature bits set one
 * flag, and the flag points both function pointers at either the SSE2 scans or portable loops
 * covering the same 32 bytes.
 */
#include "byte_scan-x86.h"

#include <cpuid.h>
#include <cstring>

#include "byte_scan-portable.h"
#include "byte_scan-sse2.h"

unsigned processor_features() {
  unsigned eax, ebx, ecx, edx;
  // A zero return leaves edx unset, so it is read only on success.
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 ? edx : 0;
}

bool shows_sse2(unsigned features) { return (features & bit_SSE2) != 0; }

// Whole portable scans, the last one moved back to end at the 32nd byte: the
// bytes it looks at twice held nothing below the limit.
unsigned portable_wide_bytes_before_below(const void* at, unsigned limit) {
  const unsigned char* bytes = static_cast<const unsigned char*>(at);
  for (unsigned done = 0;; done += portable_scan_span) {
    // With a span of 5, the step to 30 would read past 32, so it becomes 27; a span that divides
    // 32 never moves back.
    if (done + portable_scan_span > x86_scan_span)
      done = x86_scan_span - portable_scan_span;
    unsigned found = portable_bytes_before_below(bytes + done, limit);
    if (found < portable_scan_span)
      return done + found;
    if (done + portable_scan_span == x86_scan_span)
      return x86_scan_span;
  }
}

unsigned portable_wide_copy_before_below(void* to, const void* from,
                                         unsigned limit) {
  std::memcpy(to, from, x86_scan_span);
  return portable_wide_bytes_before_below(from, limit);
}

namespace {
// Must stay above the two pointers: initializers here run in order, and theirs read it.
const bool has_sse2 = shows_sse2(processor_features());
}

bool sse2_chosen() { return has_sse2; }

unsigned (*const chosen_bytes_before_below)(const void*, unsigned) =
    has_sse2 ? sse2_bytes_before_below : portable_wide_bytes_before_below;
unsigned (*const chosen_copy_before_below)(void*, const void*, unsigned) =
    has_sse2 ? sse2_copy_before_below : portable_wide_copy_before_below;
